/*
 * Gives widgets their font, text colour and background by changing copies of their settings and
 * setting these back.
 */
#include "ui/look.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace rollcoater {

QFont BaseFont(int pixelSize) {
  QFont font;
  // Qt tries the families in this order; the style hint guides its choice when none is installed.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

void SetTextLook(QWidget* widget, int pixelSize, const QColor& colour) {
  widget->setFont(BaseFont(pixelSize));
  // An invalid colour means that only the font changes.
  if (!colour.isValid()) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

void UseButtonFaceBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  widget->setPalette(palette);
  // Without this a child widget would not paint its Window colour.
  widget->setAutoFillBackground(true);
}

}  // namespace rollcoater
