#pragma once
// Form1, the main window: the seven inputs, the gap picture, the folder
// chooser, the file name and the OK and Close buttons.
#include <array>
#include <string_view>

#include "model/inputs.h"
#include "ui/layout/window_layout.h"

namespace rollcoater {

const TWindowLayout& MainWindowLayout();

// The fields of the inputs, in the order of Inputs (and of the run's texts).
inline constexpr std::array<std::string_view, RequiredInputCount> InputFieldNames = {
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
// Their labels, in the same order.
inline constexpr std::array<std::string_view, RequiredInputCount> InputLabelNames = {
    "Label4", "Label1", "Label6", "Label2", "Label5", "Label7", "Label9"};

inline constexpr std::string_view FileNameFieldName = "Edit11";
inline constexpr std::string_view OkButtonName = "BitBtn1";
inline constexpr std::string_view CloseButtonName = "BitBtn4";
inline constexpr std::string_view PictureName = "Image1";

// The error report's text for an error that ended a run without a description.
inline constexpr std::string_view UnknownRunError = "The calculation ended with an unknown error.";

// The folder chooser's lists: rows of the folder list indented by depth.
inline constexpr int FolderRowHeight = 16;
inline constexpr int FileRowHeight = 12;
inline constexpr int FolderIndentPerDepth = 8;

}  // namespace rollcoater
