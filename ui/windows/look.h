#pragma once
// The shared look of both windows: fonts, text colours and background.
#include <QColor>

#include "ui/art/base_font.h"

class QWidget;

namespace rollcoater {

// Gives the widget the base face at pixelSize and, when valid, colour for its
// text; an invalid colour keeps the window-text colour.
void SetTextLook(QWidget* widget, int pixelSize, const QColor& colour = QColor());

// The button-face colour as the widget's background.
void UseButtonFaceBackground(QWidget* widget);

inline const QColor ClBlue{0, 0, 255};
inline const QColor ClRed{255, 0, 0};
inline const QColor ClMaroon{128, 0, 0};
inline const QColor ClBlack{0, 0, 0};

}  // namespace rollcoater
