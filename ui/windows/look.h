#pragma once
// The shared look of both windows: fonts, text colours and background.
#include <QColor>

#include "ui/art/base_font.h"
#include "ui/layout/window_layout.h"

class QWidget;

namespace rollcoater {

// Gives the widget the base face at pixelSize and, when valid, colour for its
// text; an invalid colour keeps the window-text colour.
void SetTextLook(QWidget* widget, int pixelSize, const QColor& colour = QColor());

// The button-face colour as the widget's background.
void UseButtonFaceBackground(QWidget* widget);

// A text colour of the layout; the window-text colour as an invalid colour.
QColor ColourOf(TTextColour colour);

}  // namespace rollcoater
