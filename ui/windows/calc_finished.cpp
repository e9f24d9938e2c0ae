#include "ui/windows/calc_finished.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "report/decimal_mark.h"
#include "ui/art/glyphs.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/keyboard_return.h"
#include "ui/windows/look.h"
#include "ui/windows/screen_centring.h"

namespace rollcoater {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                  int pixelSize, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  SetTextLook(label, pixelSize, colour);
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

TFinishForm::TFinishForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FinishForm"));
  setWindowTitle(QStringLiteral("Finsh"));
  setFont(BaseFont(12));
  UseButtonFaceBackground(this);
  setFixedSize(305, 202);
  setSizeGripEnabled(false);

  Label2 = MakeLabel(this, "Label2", QStringLiteral("2008.8.10"), {121, 133}, 15, QColor());
  Label4 = MakeLabel(this, "Label4", QStringLiteral("Version 1.2"), {111, 76}, 16, ClMaroon);

  Panel1 = new TBevelPanel(TBevel::Raised, TBevel::None, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(16, 16, 273, 49);
  Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Calculation is successfully finished !"),
                     {18, 16}, 16, ClBlue);

  BitBtn1 = new QPushButton(GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(113, 160, 85, 30);
  BitBtn1->setIconSize(QSize(GlyphSize, GlyphSize));
  BitBtn1->setDefault(true);
  BitBtn1->setFocusPolicy(Qt::StrongFocus);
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
