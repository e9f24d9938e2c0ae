/*
 * Shows modal boxes with a single button and centres windows on their screen. Both public
 * functions go through one helper and differ only in the icon. The box centres itself each time it
 * is shown, with the function that is also open to other windows.
 */
#include "ui/message_boxes.h"

#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace rollcoater {

namespace {

// A message box that stands in the middle of the screen rather than over its
// parent window.
class TCentredMessageBox : public QMessageBox {
public:
  TCentredMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                     QWidget* parent)
      : QMessageBox(icon, title, text, QMessageBox::Ok, parent) {
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
    // Markup characters in a message then appear as they are.
    setTextFormat(Qt::PlainText);
  }

protected:
  void showEvent(QShowEvent* event) override {
    // The base class may place the dialog itself, so the centring has to follow it.
    QMessageBox::showEvent(event);
    CentreOnScreen(this);
  }
};

void ShowBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
  TCentredMessageBox box(icon, title, text, parent);
  // The call returns only once the box is closed, so a local object is enough.
  box.exec();
}

}  // namespace

void ShowSimpleMessage(QWidget* parent, const QString& title, const QString& text) {
  ShowBox(QMessageBox::NoIcon, parent, title, text);
}

void ShowErrorReport(QWidget* parent, const QString& title, const QString& description) {
  ShowBox(QMessageBox::Critical, parent, title, description);
}

void CentreOnScreen(QWidget* widget) {
  const QScreen* screen = widget->screen();
  if (screen == nullptr) return;
  // The frame includes the title bar and borders, and move() places a window by its frame's
  // corner, so both sides match.
  QRect frame = widget->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  widget->move(frame.topLeft());
}

}  // namespace rollcoater
