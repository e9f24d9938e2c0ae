// The desktop program: the main window, then the hidden finish dialog, then
// the message loop.
#include <QApplication>

#include <clocale>

#include "report/decimal_mark.h"
#include "ui/art/glyphs.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"

int main(int argc, char* argv[]) {
  rollcoater::ReloadDecimalMark();
  QApplication app(argc, argv);
  // Qt takes the user's locale for the C library too; numbers in the results
  // file follow DecimalMark alone.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(rollcoater::ApplicationIcon());

  rollcoater::TForm1 Form1;
  rollcoater::TFinishForm FinishForm(&Form1);
  Form1.SetFinishForm(&FinishForm);
  Form1.show();
  return QApplication::exec();
}
