#pragma once
// UTF-8, the core's text, and UTF-16, the text of the Win32 interface: the
// platform layer's conversions, for the window's own texts.
#include <string>
#include <string_view>

namespace rollcoater {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace rollcoater
