#pragma once
// A panel framed by up to two 1-pixel bevels, outer and inner.
#include <QFrame>

#include "ui/layout/window_layout.h"

namespace rollcoater {

class TBevelPanel : public QFrame {
  Q_OBJECT

public:
  TBevelPanel(TBevel outer, TBevel inner, QWidget* parent);

  TBevel BevelOuter() const { return Outer; }
  TBevel BevelInner() const { return Inner; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TBevel Outer;
  TBevel Inner;
};

}  // namespace rollcoater
