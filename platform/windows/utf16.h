#pragma once
// UTF-8, the program's text everywhere, to and from the UTF-16 of the Win32 calls.
#include <string>
#include <string_view>

namespace rollcoater {

// False for text that is not valid UTF-8.
bool ToUtf16(std::string_view utf8, std::wstring& out);

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::wstring_view utf16);

}  // namespace rollcoater
