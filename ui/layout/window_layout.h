#pragma once
// The controls of a window as data: kind, parent, place and size in pixels at
// 96 dpi, caption or initial text, font, colour, tab order and glyph. A front
// end walks the table and makes its own controls; it writes no position or
// caption of its own.
#include <span>
#include <string_view>
#include <vector>

#include "ui/layout/glyph_art.h"

namespace rollcoater {

enum class TControlKind { Panel, GroupBox, Label, Edit, Picture, GlyphButton, DriveComboBox, FileListBox, DirectoryListBox };

// A 1-pixel bevel of a panel.
enum class TBevel { None, Raised, Lowered };

// The text colours of the windows; WindowText is the system's.
enum class TTextColour { WindowText, Blue, Red, Maroon, Black };

struct TRgb {
  unsigned char Red = 0, Green = 0, Blue = 0;
  friend constexpr bool operator==(const TRgb&, const TRgb&) = default;
};

// The colour of a named text colour; WindowText has none of its own (black here).
constexpr TRgb RgbOf(TTextColour colour) {
  switch (colour) {
    case TTextColour::Blue: return {0, 0, 255};
    case TTextColour::Red: return {255, 0, 0};
    case TTextColour::Maroon: return {128, 0, 0};
    case TTextColour::Black:
    case TTextColour::WindowText: break;
  }
  return {0, 0, 0};
}

// Left and top within the parent; a label's width and height are those of its
// text (the table gives them at the designed face for reference).
struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend constexpr bool operator==(const TBounds&, const TBounds&) = default;
};

inline constexpr int NoTabOrder = -1;

// A group box's caption stands this far from its left edge, on the frame's
// top line, which runs at half the caption's line height.
inline constexpr int GroupBoxCaptionLeft = 8;
constexpr int GroupBoxFrameTop(int lineHeight) { return lineHeight / 2 - 1; }

struct TControl {
  std::string_view Name = {};    // "Edit1": the name the window was designed with
  TControlKind Kind = TControlKind::Label;
  std::string_view Parent = {};  // the control it stands in; empty: the window
  TBounds Bounds = {};
  int TabOrder = NoTabOrder;     // among the parent's controls
  bool TabStop = false;          // reached by Tab
  std::string_view Text = {};    // caption or initial text (UTF-8); "&C" underlines C, Alt+C presses it
  int FontHeight = 12;           // character height in pixels
  TTextColour Colour = TTextColour::WindowText;
  bool Enabled = true;
  bool SizedToText = false;      // a label: as large as its text
  bool FillsParent = false;      // follows its parent's client area
  bool Default = false;          // the window's default button: Enter presses it
  TGlyph Glyph = TGlyph::Ok;     // a glyph button's glyph
  TBevel Outer = TBevel::None;   // a panel's bevels
  TBevel Inner = TBevel::None;
  int RowHeight = 0;             // a list's rows
};

struct TWindowLayout {
  std::string_view Name = {};    // "Form1"
  std::string_view Caption = {};
  int ClientWidth = 0, ClientHeight = 0;
  bool Sizeable = false;         // else a fixed dialog frame
  int FontHeight = 12;           // the window's base font
  std::span<const TControl> Controls = {};  // in creation order
};

// The control of that name; nullptr when the window has none.
const TControl* FindControl(const TWindowLayout& window, std::string_view name);

// The control of that name, which the window must have.
const TControl& ControlNamed(const TWindowLayout& window, std::string_view name);

// The controls of a parent ("" for the window) in tab order, those without one last.
std::vector<const TControl*> ChildrenInTabOrder(const TWindowLayout& window, std::string_view parent);

// Every control that has a tab order, parents before their own controls, each
// parent's in tab order: the order Tab walks, skipping those it does not stop at.
std::vector<const TControl*> TabSequence(const TWindowLayout& window);

// Where a control stands in the window's client area: its parents' offsets added.
TBounds BoundsInWindow(const TWindowLayout& window, const TControl& control);

}  // namespace rollcoater
