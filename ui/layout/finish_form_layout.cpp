/*
 * Describes the dialog that ends a run as constant data: a table of controls and a window record
 * that refers to it, handed out by FinishFormLayout. Label1 names Panel1 as its parent and stands
 * after it in the table. FinishOkButtonName repeats the name of BitBtn1, so the two have to change
 * together.
 */
#include "ui/layout/finish_form_layout.h"

namespace rollcoater {

namespace {

using K = TControlKind;
using C = TTextColour;

// From top to bottom: the framed message, the version, the date and the button.
constexpr TControl FinishControls[] = {
    {.Name = "Label2", .Kind = K::Label, .Bounds = {121, 133, 62, 15}, .Text = "2008.8.10", .FontHeight = 15,
     .SizedToText = true},
    {.Name = "Label4", .Kind = K::Label, .Bounds = {111, 76, 74, 16}, .Text = "Version 1.2", .FontHeight = 16,
     .Colour = C::Maroon, .SizedToText = true},
    {.Name = "Panel1", .Kind = K::Panel, .Bounds = {16, 16, 273, 49}, .TabOrder = 0, .Outer = TBevel::Raised},
    {.Name = "Label1", .Kind = K::Label, .Parent = "Panel1", .Bounds = {18, 16, 238, 16},
     .Text = "Calculation is successfully finished !", .FontHeight = 16, .Colour = C::Blue, .SizedToText = true},
    {.Name = "BitBtn1", .Kind = K::GlyphButton, .Bounds = {113, 160, 85, 30}, .TabOrder = 1, .TabStop = true,
     .Text = "OK", .FontHeight = 12, .Default = true, .Glyph = TGlyph::Ok},
};

// Panel1 starts at 16 and is 273 wide, so it ends at 289 and leaves 16 on the right of the 305 as
// well.
constexpr TWindowLayout FinishForm = {.Name = "FinishForm", .Caption = "Finsh", .ClientWidth = 305,
                                      .ClientHeight = 202, .Sizeable = false, .FontHeight = 12,
                                      .Controls = FinishControls};

}  // namespace

const TWindowLayout& FinishFormLayout() { return FinishForm; }

}  // namespace rollcoater
