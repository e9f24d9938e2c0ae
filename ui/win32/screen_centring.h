#pragma once
// Centring a window, frame and title bar included, on its monitor's work area.
#include <windows.h>

namespace rollcoater {

void CentreOnScreen(HWND window);

}  // namespace rollcoater
