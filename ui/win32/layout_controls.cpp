/*
 * Turns a window's layout table into native controls and fits them to the pixel density. Create
 * makes the windows without a size and records them in Items; Place then gives them fonts, bounds
 * and glyphs, and can be run again whenever the density or the system colours change. Lookups by
 * name, text colours and the painting of group boxes all search Items. Its entries point into the
 * layout table, so the table must outlive this object and its list of controls must not be
 * changed.
 */
#include "ui/win32/layout_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/layout/pixel_art.h"
#include "ui/win32/art_bitmaps.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

namespace {

// The drop-down list of the drive combo box shows this many rows.
constexpr int DriveRowsShown = 8;

// What CreateWindowExW needs for a kind of control; a null Name marks a kind that gets no window.
struct TClass {
  const wchar_t* Name;
  DWORD Style;
  DWORD ExStyle;
};

TClass ClassOf(const TControl& c) {
  switch (c.Kind) {
    case TControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX, 0};
    case TControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case TControlKind::Edit: return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    // Neither BS_BITMAP nor BS_ICON is set, because with either the button would show its image
    // without the caption.
    case TControlKind::GlyphButton: return {L"BUTTON", DWORD(c.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
    case TControlKind::DriveComboBox:
      return {L"COMBOBOX", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, 0};
    case TControlKind::FileListBox:
      return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE};
    case TControlKind::DirectoryListBox:
      return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL,
              WS_EX_CLIENTEDGE};
    case TControlKind::Panel:
    case TControlKind::Picture: break;
  }
  return {nullptr, 0, 0};
}

// Four strips are filled inside `r`, each `width` pixels thick. The bottom and right ones come
// last and so take the corners they share with the other two.
void Bevel(HDC dc, RECT r, TBevel bevel, int width) {
  if (bevel == TBevel::None) return;
  HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT), dark = GetSysColorBrush(COLOR_BTNSHADOW);
  HBRUSH topLeft = bevel == TBevel::Raised ? light : dark, bottomRight = bevel == TBevel::Raised ? dark : light;
  const RECT top{r.left, r.top, r.right, r.top + width}, left{r.left, r.top, r.left + width, r.bottom};
  const RECT bottom{r.left, r.bottom - width, r.right, r.bottom}, right{r.right - width, r.top, r.right, r.bottom};
  FillRect(dc, &top, topLeft);
  FillRect(dc, &left, topLeft);
  FillRect(dc, &bottom, bottomRight);
  FillRect(dc, &right, bottomRight);
}

// The glyph on the button face, with room at its right for the space
// between it and the caption: the button centres the two together. Buttons
// of every version draw it so; not all of them blend an alpha channel.
TArgbImage OnButtonFace(const TArgbImage& glyph, int spacing) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const TArgb background = Argb(GetRValue(face), GetGValue(face), GetBValue(face));
  // A glyph 16 pixels wide with a spacing of 4 gives an image 20 wide, whose last 4 columns keep
  // this background.
  TArgbImage out{glyph.Width + spacing, glyph.Height,
                 std::vector<TArgb>(std::size_t(glyph.Width + spacing) * std::size_t(glyph.Height), background)};
  // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 is 38427 / 255, which gives
  // 150. Alpha 0 gives `under` and alpha 255 gives `over` exactly.
  const auto mix = [](int over, int under, int alpha) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
  for (int y = 0; y < glyph.Height; ++y)
    for (int x = 0; x < glyph.Width; ++x) {
      const TArgb c = glyph.At(x, y);
      const int a = AlphaOf(c);
      out.At(x, y) = Argb(mix(RedOf(c), RedOf(background), a), mix(GreenOf(c), GreenOf(background), a),
                          mix(BlueOf(c), BlueOf(background), a));
    }
  return out;
}

}  // namespace

// A group box as the windows were designed with, in any theme: an etched
// frame whose top line runs at half the caption's height, the caption in the
// table's colour on that line at 8 pixels from the left. The inside is left
// to the window, which paints the controls standing there.
LRESULT CALLBACK TLayoutControls::GroupBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                                    UINT_PTR, DWORD_PTR data) {
  // Create passed `this` as the subclass data, so the object has to stay at the same address while
  // its group boxes exist.
  auto* self = reinterpret_cast<TLayoutControls*>(data);
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefSubclassProc(box, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(box, &paint);
  // Place sent this font with WM_SETFONT; it must be selected before the measuring below, since
  // both the frame's top and the caption's strip depend on it.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame;
  GetClientRect(box, &frame);
  frame.top += GroupBoxFrameTop(metrics.tmHeight);
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::wstring caption(std::size_t(GetWindowTextLengthW(box)) + 1, L'\0');
  // The length asked for beforehand may be larger than the text, so the string is cut to what was
  // really copied, which also drops the terminator.
  caption.resize(std::size_t(GetWindowTextW(box, caption.data(), int(caption.size()))));
  if (!caption.empty()) {
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
    const int left = self->Scaled(GroupBoxCaptionLeft);
    const RECT behind{left, 0, left + size.cx, size.cy};
    // Painted after the frame, so that the etched line is interrupted behind the caption.
    FillRect(dc, &behind, GetSysColorBrush(COLOR_BTNFACE));
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    for (const TItem& item : self->Items)
      if (item.Handle == box && item.Control->Colour != TTextColour::WindowText) {
        const TRgb rgb = RgbOf(item.Control->Colour);
        colour = RGB(rgb.Red, rgb.Green, rgb.Blue);
      }
    SetTextColor(dc, IsWindowEnabled(box) ? colour : GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, left, 0, caption.c_str(), int(caption.size()));
  }
  // The font belongs to Fonts and may not stay selected in the paint DC when that is released.
  SelectObject(dc, old);
  EndPaint(box, &paint);
  return 0;
}

TLayoutControls::~TLayoutControls() {
  // A button does not delete the bitmap it was given, so they are deleted here.
  for (HBITMAP glyph : Glyphs) DeleteObject(glyph);
}

void TLayoutControls::Create(HWND window, int dpi) {
  CurrentDpi = dpi;
  std::vector<const TControl*> order = TabSequence(Layout);
  for (const TControl& c : Layout.Controls)
    if (std::find(order.begin(), order.end(), &c) == order.end()) order.push_back(&c);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  for (const TControl* c : order) {
    const TClass cls = ClassOf(*c);
    if (cls.Name == nullptr) continue;
    // The id comes from the place in the table and not from the order of making: the control at
    // index 3 gets 103 even if it is made first. Kinds without a window use up their number too.
    const int id = FirstControlId + int(c - Layout.Controls.data());
    DWORD style = WS_CHILD | WS_VISIBLE | cls.Style;
    if (c->TabStop) style |= WS_TABSTOP;
    if (!c->Enabled) style |= WS_DISABLED;
    const std::wstring text = Wide(c->Text);
    // The size stays zero here because Place, called at the end, sets the bounds. For a child
    // window the menu argument carries the id.
    HWND handle = CreateWindowExW(cls.ExStyle, cls.Name, text.c_str(), style, 0, 0, 0, 0, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (c->Kind == TControlKind::GroupBox)
      SetWindowSubclass(handle, GroupBoxProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    Items.push_back({c, handle, id});
  }
  Place(dpi);
}

void TLayoutControls::Place(int dpi) {
  // Set before anything else, as Font, Scaled and ScaledBounds all work from it.
  CurrentDpi = dpi;
  for (HBITMAP glyph : Glyphs) DeleteObject(glyph);
  Glyphs.clear();
  for (const TItem& item : Items) {
    const TControl& c = *item.Control;
    HFONT font = Font(c.FontHeight);
    SendMessageW(item.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT r = ScaledBounds(c.Name);
    int width = r.right - r.left, height = r.bottom - r.top;
    // Such a control keeps the table's left and top, but takes its size from the text measured in
    // the font just set.
    if (c.SizedToText) {
      HDC dc = GetDC(item.Handle);
      HGDIOBJ old = SelectObject(dc, font);
      const std::wstring text = Wide(c.Text);
      SIZE size{};
      GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
      SelectObject(dc, old);
      ReleaseDC(item.Handle, dc);
      width = size.cx;
      height = size.cy;
    }
    if (c.Kind == TControlKind::DriveComboBox) {
      // The closed box is as high as the table says; the height given to
      // the window is that of the box and its open list.
      const int frame = 2 * GetSystemMetrics(SM_CYEDGE) + 2;
      // Item -1 is the closed box's own field. With a system edge of 2 pixels the frame takes 6,
      // so a box 21 high leaves 15 for the field; at least 1 is kept.
      SendMessageW(item.Handle, CB_SETITEMHEIGHT, WPARAM(-1), std::max(1, height - frame));
      // Item 0 sets the height for all rows of the list, as they are of one fixed height.
      SendMessageW(item.Handle, CB_SETITEMHEIGHT, 0, Scaled(ChooserGlyphSize));
      height += DriveRowsShown * Scaled(ChooserGlyphSize) + 2;
    }
    // Without a row height in the table the list box keeps the one it has.
    if (c.RowHeight > 0) SendMessageW(item.Handle, LB_SETITEMHEIGHT, 0, Scaled(c.RowHeight));
    SetWindowPos(item.Handle, nullptr, r.left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (c.Kind == TControlKind::GlyphButton) SetGlyph(item);
  }
}

void TLayoutControls::SetGlyph(const TItem& item) {
  const int side = Scaled(GlyphSize);
  // The art is brought to its final size first and then blended into the button face, so the
  // bitmap depends on both the density and the system colour and has to be made anew when either
  // changes.
  HBITMAP glyph = ArgbBitmap(
      OnButtonFace(ArtAtSize(ArgbFromPixelArt(GlyphArt(item.Control->Glyph)), side), Scaled(GlyphCaptionSpacing)));
  Glyphs.push_back(glyph);
  SendMessageW(item.Handle, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
}

RECT TLayoutControls::ScaledBounds(std::string_view name) const {
  const TBounds b = BoundsInWindow(Layout, ControlNamed(Layout, name));
  // The right and bottom edges are scaled, not the width and height, so that neighbours still meet
  // after rounding. At 144 dpi a Left of 5 and a Width of 5 give the edges 8 and 15, and a control
  // starting at 10 begins at 15 too.
  return {Scaled(b.Left), Scaled(b.Top), Scaled(b.Left + b.Width), Scaled(b.Top + b.Height)};
}

// Gives nullptr for an unknown name and also for panels and the picture, which have no entry in
// Items.
const TLayoutControls::TItem* TLayoutControls::Find(std::string_view name) const {
  for (const TItem& item : Items)
    if (item.Control->Name == name) return &item;
  return nullptr;
}

HWND TLayoutControls::Handle(std::string_view name) const {
  const TItem* item = Find(name);
  return item != nullptr ? item->Handle : nullptr;
}

// 0 means not found; it lies below FirstControlId, so it is never the id of a control made here.
int TLayoutControls::Id(std::string_view name) const {
  const TItem* item = Find(name);
  return item != nullptr ? item->Id : 0;
}

std::wstring TLayoutControls::Text(std::string_view name) const {
  HWND handle = Handle(name);
  std::wstring text(std::size_t(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(handle, text.data(), int(text.size()))));
  return text;
}

HBRUSH TLayoutControls::Colour(HWND control, HDC dc) const {
  for (const TItem& item : Items) {
    if (item.Handle != control) continue;
    const TControl& c = *item.Control;
    // A disabled edit asks through WM_CTLCOLORSTATIC, so it comes here as well; nullptr makes the
    // window fall back to the default handling.
    if (c.Kind == TControlKind::Edit && !c.Enabled) return nullptr;  // greyed as the system greys
    const bool field = c.Kind == TControlKind::Edit;
    if (c.Colour != TTextColour::WindowText) {
      const TRgb rgb = RgbOf(c.Colour);
      SetTextColor(dc, RGB(rgb.Red, rgb.Green, rgb.Blue));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // The colour behind the letters and the returned brush must match, or the text would stand on
    // a patch of another colour. The brush is the system's and is not to be deleted.
    SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
    return GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE);
  }
  return nullptr;
}

void TLayoutControls::PaintPanels(HDC dc, const RECT& client) const {
  const int width = std::max(1, Scaled(1));
  for (const TControl& c : Layout.Controls) {
    if (c.Kind != TControlKind::Panel) continue;
    // A panel that fills the window takes the real client area and so follows a change of the
    // window's size; the others keep their place from the table.
    RECT r = c.FillsParent && c.Parent.empty() ? client : ScaledBounds(c.Name);
    Bevel(dc, r, c.Outer, width);
    // The inner bevel lies one line further in, even where the outer one is None and draws
    // nothing.
    InflateRect(&r, -width, -width);
    Bevel(dc, r, c.Inner, width);
  }
}

}  // namespace rollcoater
