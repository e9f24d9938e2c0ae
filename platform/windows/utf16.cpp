/*
 * Converts text between UTF-8 and UTF-16, calling Win32 once to measure the result and again to
 * fill it.
 */
#include "platform/windows/utf16.h"

#include <windows.h>

#include <climits>

namespace rollcoater {

bool ToUtf16(std::string_view utf8, std::wstring& out) {
  out.clear();
  if (utf8.empty()) return true;
  if (utf8.size() > INT_MAX) return false;
  const int in = static_cast<int>(utf8.size());
  // With an explicit input length, n counts no terminating zero.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, out.data(), n) == n;
}

std::string ToUtf8(std::wstring_view utf16) {
  // A UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair four for its two), so n fits
  // an int.
  if (utf16.empty() || utf16.size() > INT_MAX / 3) return {};
  const int in = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace rollcoater
