#pragma once
// Centring a window on its screen by its outer frame, title bar included.
class QWidget;

namespace rollcoater {

// Moves a top-level widget so that its outer frame stands in the middle of
// its screen's available area. A window manager adds the frame only when the
// window first appears: a window not yet on the screen is centred by what is
// known, and centred again when it first appears if its frame turns out
// different. Called when the window is shown.
void CentreOnScreen(QWidget* widget);

}  // namespace rollcoater
