#include "ui/windows/message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QSpacerItem>

#include "ui/windows/keyboard_return.h"
#include "ui/windows/screen_centring.h"

namespace rollcoater {

namespace {

// Title bars keep about this much beside the caption: the window's icon, the
// close, maximise and minimise buttons and the margins between them.
constexpr int TitleBarFurniture = 120;

// A message box that stands in the middle of the screen rather than over its
// parent window.
class TCentredMessageBox : public QMessageBox {
public:
  TCentredMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                     QWidget* parent)
      : QMessageBox(icon, title, text, QMessageBox::Ok, parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
    setTextFormat(Qt::PlainText);
  }

protected:
  // The box takes its size from its layout whenever it is shown; a row as
  // wide as the caption needs keeps it from being narrower.
  void showEvent(QShowEvent* event) override {
    if (auto* grid = qobject_cast<QGridLayout*>(layout()); grid != nullptr && !Widened) {
      grid->addItem(new QSpacerItem(CaptionWidth(windowTitle()), 0), grid->rowCount(), 0, 1,
                    grid->columnCount());
      Widened = true;
    }
    QMessageBox::showEvent(event);
    CentreOnScreen(this);
  }

private:
  bool Widened = false;
};

void ShowBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
  const TKeyboardReturn keyboardReturn(parent);
  TCentredMessageBox box(icon, title, text, parent);
  box.exec();
}

}  // namespace

void ShowSimpleMessage(QWidget* parent, const QString& title, const QString& text) {
  ShowBox(QMessageBox::NoIcon, parent, title, text);
}

void ShowErrorReport(QWidget* parent, const QString& title, const QString& description) {
  ShowBox(QMessageBox::Critical, parent, title, description);
}

int CaptionWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setPointSize(11);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + TitleBarFurniture;
}

}  // namespace rollcoater
