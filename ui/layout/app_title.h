#pragma once
// The application title that captions the message boxes.
#include <functional>
#include <string>
#include <string_view>

namespace rollcoater {

// Lower-cases UTF-16 text as the toolkit does.
using TLowerCase = std::function<std::u16string(std::u16string_view)>;

// The program file's name (without its folder) up to its first full stop, the
// first letter as it is and every later one lower-case: "RollCoater.exe"
// gives "Rollcoater", "rollcoater" gives "rollcoater".
std::u16string ApplicationTitle(std::u16string_view programFileName, const TLowerCase& lower);

}  // namespace rollcoater
