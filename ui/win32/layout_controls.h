#pragma once
// The native controls of a window's layout table (ui/layout): group boxes,
// labels, edits, push buttons with glyphs, the drive combo box and the two
// lists, each made, placed, sized and captioned as the table says at the
// window's pixel density. Panels and the picture have no control of their
// own: the window paints them (PaintPanels).
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/layout/window_layout.h"
#include "ui/win32/base_font.h"

namespace rollcoater {

class TLayoutControls {
public:
  explicit TLayoutControls(const TWindowLayout& layout) : Layout(layout) {}
  ~TLayoutControls();
  TLayoutControls(const TLayoutControls&) = delete;
  TLayoutControls& operator=(const TLayoutControls&) = delete;

  // Makes the controls as children of `window`, those in the tab sequence
  // first and in its order, so that the dialog keys walk them in that order.
  void Create(HWND window, int dpi);

  // Places, sizes and sets the fonts and glyphs of every control for `dpi`.
  void Place(int dpi);

  int Dpi() const { return CurrentDpi; }
  // Pixels at 96 dpi to pixels at the present density.
  int Scaled(int pixels) const { return MulDiv(pixels, CurrentDpi, 96); }
  RECT ScaledBounds(std::string_view name) const;

  HWND Handle(std::string_view name) const;
  int Id(std::string_view name) const;
  std::wstring Text(std::string_view name) const;

  // WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT: a control's text colour on its
  // background; nullptr for the system's own colours.
  HBRUSH Colour(HWND control, HDC dc) const;

  // The bevels of the table's panels.
  void PaintPanels(HDC dc, const RECT& client) const;

  HFONT Font(int height) { return Fonts.At(height, CurrentDpi); }

private:
  struct TItem {
    const TControl* Control;
    HWND Handle;
    int Id;
  };
  static LRESULT CALLBACK GroupBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data);
  const TItem* Find(std::string_view name) const;
  void SetGlyph(const TItem& item);

  const TWindowLayout& Layout;
  std::vector<TItem> Items;
  std::vector<HBITMAP> Glyphs;
  TFonts Fonts;
  int CurrentDpi = 96;
};

// The first control's id; the others follow in the table's order.
inline constexpr int FirstControlId = 100;

}  // namespace rollcoater
