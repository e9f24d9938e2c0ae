#include "ui/windows/calc_finished.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "report/decimal_mark.h"
#include "ui/layout/finish_form_layout.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/keyboard_return.h"
#include "ui/windows/layout_widgets.h"
#include "ui/windows/screen_centring.h"

namespace rollcoater {

TFinishForm::TFinishForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  BuildWindow(this, FinishFormLayout());
  setSizeGripEnabled(false);
  Label2 = Control<QLabel>(this, "Label2");
  Label4 = Control<QLabel>(this, "Label4");
  Panel1 = Control<TBevelPanel>(this, "Panel1");
  Label1 = Control<QLabel>(this, "Label1");
  BitBtn1 = Control<QPushButton>(this, FinishOkButtonName);
  BitBtn1->setFocus();
  connect(BitBtn1, &QPushButton::clicked, this, &TFinishForm::BitBtn1Click);
}

int TFinishForm::ShowModal() {
  const TKeyboardReturn keyboardReturn(parentWidget());
  return exec();
}

void TFinishForm::BitBtn1Click() { accept(); }

// The dialog has no cancel button, so Escape does nothing; every other key
// (Enter for the default button among them) is handled as usual.
void TFinishForm::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The decimal separator follows the regional settings while the program runs.
void TFinishForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReloadDecimalMark();
  QDialog::changeEvent(event);
}

void TFinishForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!ShownBefore) CentreOnScreen(this);  // later showings keep the place
  ShownBefore = true;
}

}  // namespace rollcoater
