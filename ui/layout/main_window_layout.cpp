/*
 * Lays out the main window as constant data: a table of controls and a window record that refers
 * to it, returned by MainWindowLayout. InputLabel and InputField build the seven label and field
 * pairs of the input group, taking names and texts from shared tables by input index. All of it is
 * worked out while compiling, so nothing has to be set up before MainWindowLayout is called.
 */
#include "ui/layout/main_window_layout.h"

namespace rollcoater {

namespace {

using K = TControlKind;
using C = TTextColour;

// A label of the input group: blue, height 13, as large as its text.
constexpr TControl InputLabel(std::string_view name, int input, int left, int top) {
  // The bounds give only the position; the size is 0 x 0 because SizedToText leaves it to the
  // text.
  return {.Name = name, .Kind = K::Label, .Parent = "GroupBox1", .Bounds = {left, top, 0, 0},
          .Text = Inputs[static_cast<std::size_t>(input)].WindowLabel, .FontHeight = 13,
          .Colour = C::Blue, .SizedToText = true};
}

// A field of the input group: 60 x 21 in the group's font.
constexpr TControl InputField(int input, int left, int top, bool enabled) {
  // The input index is also the tab order, so the fields follow one another as in Inputs, and a
  // disabled field is no tab stop either. An index past the end of a table stops the build,
  // because these calls are evaluated as constants.
  return {.Name = InputFieldNames[static_cast<std::size_t>(input)], .Kind = K::Edit, .Parent = "GroupBox1",
          .Bounds = {left, top, 60, 21}, .TabOrder = input, .TabStop = enabled,
          .Text = Inputs[static_cast<std::size_t>(input)].InitialText, .FontHeight = 13, .Enabled = enabled};
}

// Bounds count from the parent's corner, not the window's: the first field has left 228 although
// its GroupBox1 starts at 317, and it ends at 228 + 60 = 288, inside the group's width of 311.
// TabOrder starts again at 0 inside GroupBox1 and GroupBox5. A parent stands above its children in
// the table.
constexpr TControl MainControls[] = {
    {.Name = "Panel1", .Kind = K::Panel, .Bounds = {0, 0, 635, 447}, .TabOrder = 0, .FillsParent = true,
     .Outer = TBevel::Raised, .Inner = TBevel::Lowered},
    {.Name = "GroupBox1", .Kind = K::GroupBox, .Parent = "Panel1", .Bounds = {317, 12, 311, 172}, .TabOrder = 0,
     .Text = "Input Data", .FontHeight = 13},
    InputLabel("Label4", 0, 12, 16),
    InputField(0, 228, 16, true),
    InputLabel("Label1", 1, 13, 39),
    InputField(1, 228, 38, true),
    InputLabel("Label6", 2, 13, 62),
    InputField(2, 229, 58, true),
    InputLabel("Label2", 3, 12, 82),
    InputField(3, 230, 77, true),
    InputLabel("Label5", 4, 13, 102),
    InputField(4, 231, 100, false),  // H0 stays 0.25
    InputLabel("Label7", 5, 14, 122),
    InputField(5, 231, 120, true),
    InputLabel("Label9", 6, 14, 144),
    InputField(6, 231, 141, false),  // the viscosity stays 0.05
    {.Name = "Panel2", .Kind = K::Panel, .Parent = "Panel1", .Bounds = {22, 33, 273, 328}, .TabOrder = 1,
     .Outer = TBevel::Raised, .Inner = TBevel::Lowered},
    {.Name = "Image1", .Kind = K::Picture, .Parent = "Panel2", .Bounds = {2, 2, 269, 324}, .FillsParent = true},
    {.Name = "BitBtn4", .Kind = K::GlyphButton, .Parent = "Panel1", .Bounds = {185, 389, 100, 40}, .TabOrder = 2,
     .Text = "Close(&C)", .FontHeight = 16, .Glyph = TGlyph::Close},
    {.Name = "DriveComboBox1", .Kind = K::DriveComboBox, .Parent = "Panel1", .Bounds = {320, 203, 144, 18},
     .TabOrder = 3},
    {.Name = "FileListBox1", .Kind = K::FileListBox, .Parent = "Panel1", .Bounds = {482, 201, 144, 177},
     .TabOrder = 4, .RowHeight = FileRowHeight},
    {.Name = "DirectoryListBox1", .Kind = K::DirectoryListBox, .Parent = "Panel1", .Bounds = {320, 237, 144, 139},
     .TabOrder = 5, .RowHeight = FolderRowHeight},
    {.Name = "GroupBox5", .Kind = K::GroupBox, .Parent = "Panel1", .Bounds = {322, 392, 141, 49}, .TabOrder = 6,
     .Text = "Save File Name", .FontHeight = 13, .Colour = C::Red},
    {.Name = "Edit11", .Kind = K::Edit, .Parent = "GroupBox5", .Bounds = {20, 16, 101, 20}, .TabOrder = 0,
     .TabStop = true, .Text = "result.txt", .FontHeight = 12, .Colour = C::Black},
    {.Name = "BitBtn1", .Kind = K::GlyphButton, .Parent = "Panel1", .Bounds = {50, 388, 100, 40}, .TabOrder = 7,
     .Text = "OK", .FontHeight = 16, .Default = true, .Glyph = TGlyph::Ok},
};

// The client size repeats the 635 x 447 of Panel1, which fills the window, so the two have to
// change together.
constexpr TWindowLayout MainWindow = {.Name = "Form1", .Caption = "Reverse Roll Coater", .ClientWidth = 635,
                                      .ClientHeight = 447, .Sizeable = true, .FontHeight = 12,
                                      .Controls = MainControls};

}  // namespace

const TWindowLayout& MainWindowLayout() { return MainWindow; }

}  // namespace rollcoater
