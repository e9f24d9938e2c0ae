#pragma once
// A picture drawn by the program, shown at its natural size from the
// top-left corner and cut off where the box ends. It is drawn anew whenever
// the device pixel ratio of its screen changes, so it is always as sharp as
// the screen.
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace rollcoater {

class TPictureBox : public QWidget {
  Q_OBJECT

public:
  // Draws the picture for a device pixel ratio.
  using TDrawing = std::function<QImage(qreal ratio)>;

  TPictureBox(TDrawing draw, QWidget* parent);

  // The picture as shown at the box's present device pixel ratio.
  const QPixmap& Picture() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TDrawing Draw;
  mutable QPixmap Drawn;
  mutable qreal DrawnRatio = 0;
};

}  // namespace rollcoater
