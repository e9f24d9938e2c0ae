#pragma once
// A group box framed as the windows were designed with: an etched frame
// whose top line runs at half the caption's height, the caption standing on
// that line at 8 pixels from the left, and the whole group in the panel's
// colour. Its controls are placed by position, so the frame leaves them room
// from the caption's half height down.
#include <QGroupBox>

#include "ui/layout/window_layout.h"

namespace rollcoater {

class TGroupBox : public QGroupBox {
  Q_OBJECT

public:
  TGroupBox(const QString& caption, QWidget* parent);

  // The row of the frame's dark top line; the light one runs below it.
  int FrameTop() const;

  // Where the caption stands: left 8, top 0, as wide as its text and as high
  // as the font's lines.
  QRect CaptionRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace rollcoater
