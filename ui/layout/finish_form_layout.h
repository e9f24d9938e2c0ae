#pragma once
// FinishForm, the dialog that reports a complete run. Its texts never change.
#include <string_view>

#include "ui/layout/window_layout.h"

namespace rollcoater {

const TWindowLayout& FinishFormLayout();

inline constexpr std::string_view FinishOkButtonName = "BitBtn1";

}  // namespace rollcoater
