#pragma once
// FinishForm: the small modal dialog that reports a complete run.
#include <QDialog>

class QLabel;
class QPushButton;

namespace rollcoater {

class TBevelPanel;

class TFinishForm : public QDialog {
  Q_OBJECT

public:
  // Created once, hidden, right after the main window.
  explicit TFinishForm(QWidget* parent = nullptr);

  // Shows the dialog modally: centred on the screen the first time, where the
  // user left it every later time. Afterwards the window that owns the dialog
  // is active again with the keyboard focus where it was. Returns how the
  // dialog was closed.
  int ShowModal();

  // Click handler of the OK button: closes the dialog.
  void BitBtn1Click();

  QLabel* Label2;
  QLabel* Label4;
  TBevelPanel* Panel1;
  QLabel* Label1;
  QPushButton* BitBtn1;

protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  bool ShownBefore = false;
};

}  // namespace rollcoater
