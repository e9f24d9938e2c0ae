#include "ui/windows/screen_centring.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace rollcoater {

namespace {

QMargins FrameMargins(const QWidget* widget) {
  const QWindow* window = widget->windowHandle();
  return window != nullptr ? window->frameMargins() : QMargins();
}

// Centres by the frame margins known now; tells which they were.
QMargins Centre(QWidget* widget) {
  const QScreen* screen = widget->screen();
  if (screen == nullptr) return {};
  const QMargins margins = FrameMargins(widget);
  QRect frame(QPoint(0, 0), widget->size().grownBy(margins));
  frame.moveCenter(screen->availableGeometry().center());
  widget->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), widget->size()));
  return margins;
}

// Watches a window until it first appears on the screen, then centres it
// again if the frame the window manager gave it differs from the one it was
// centred by.
class TFirstExposure : public QObject {
public:
  TFirstExposure(QWidget* widget, QMargins centredBy)
      : QObject(widget), Widget(widget), CentredBy(centredBy) {
    widget->windowHandle()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
      window->removeEventFilter(this);
      if (Widget != nullptr && FrameMargins(Widget) != CentredBy) Centre(Widget);
      deleteLater();
    }
    return false;
  }

private:
  QPointer<QWidget> Widget;
  QMargins CentredBy;
};

}  // namespace

void CentreOnScreen(QWidget* widget) {
  const QMargins margins = Centre(widget);
  const QWindow* window = widget->windowHandle();
  if (window != nullptr && !window->isExposed()) new TFirstExposure(widget, margins);
}

}  // namespace rollcoater
