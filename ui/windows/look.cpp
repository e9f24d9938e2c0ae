/*
 * Sets fonts and colours through each widget's own palette, changing only the roles named here.
 * ColourOf's invalid colour makes SetTextLook stop after the font.
 */
#include "ui/windows/look.h"

#include <QPalette>
#include <QWidget>

namespace rollcoater {

void SetTextLook(QWidget* widget, int pixelSize, const QColor& colour) {
  widget->setFont(BaseFont(pixelSize));
  if (!colour.isValid()) return;
  QPalette palette = widget->palette();
  // Labels, edit fields and buttons read their text colour from different roles, so all three are
  // set.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

void UseButtonFaceBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace rollcoater

namespace rollcoater {

QColor ColourOf(TTextColour colour) {
  if (colour == TTextColour::WindowText) return {};
  const TRgb rgb = RgbOf(colour);
  return {rgb.Red, rgb.Green, rgb.Blue};
}

}  // namespace rollcoater
