#include "ui/win32/wide_text.h"

#include "platform/windows/utf16.h"

namespace rollcoater {

std::wstring Wide(std::string_view utf8) {
  std::wstring out;
  ToUtf16(utf8, out);  // the window's texts and names are the program's own UTF-8
  return out;
}

std::string Utf8(std::wstring_view wide) { return ToUtf8(wide); }

}  // namespace rollcoater
