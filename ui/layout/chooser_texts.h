#pragma once
// What the error report says when the folder chooser cannot enter a drive or
// a folder (UTF-8 names in, UTF-8 text out).
#include <string>
#include <string_view>

namespace rollcoater {

enum class TCannotEnter { Missing, NotAFolder, AccessDenied, CannotOpen, DriveNotReady };

// "The folder "C:\gone" does not exist." and the like.
std::string CannotEnterText(TCannotEnter why, std::string_view name);

}  // namespace rollcoater
