// The desktop program: the main window, then the hidden finish dialog, then
// the message loop.
#include <QApplication>

#include <signal.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/decimal_mark.h"
#include "ui/art/glyphs.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"
#include "rollcoater_version.h"

namespace {

constexpr std::string_view Usage =
    "usage: rollcoater [--help | --version | Qt options]\n"
    "\n"
    "The desktop calculator for the liquid flow in the gap of a reverse roll\n"
    "coater: enter the roll radii and speeds, the minimum gap, the inlet\n"
    "stagnation point and the viscosity, choose the folder and the name of the\n"
    "results file, and press OK. Needs a graphical session.\n"
    "  --help     this text          --version  the program's version\n";

// Writes `text` to stdout; exit status 0, or 3 when it cannot be written.
int Print(std::string_view text) {
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && ok ? 0 : 3;
}

// Qt would stop with a long plugin message and an abort.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return Print(Usage);
  if (argc == 2 && std::string_view(argv[1]) == "--version")
    return Print("rollcoater " + std::string(rollcoater::Version) + "\n");
  if (!HasDisplay()) {
    std::fputs("rollcoater: needs a graphical session (no DISPLAY); without one, try: xvfb-run rollcoater\n", stderr);
    return 1;
  }
  // Beyond a file-size limit a write fails with EFBIG and goes to the error
  // report like any other failed write, instead of the signal ending the program.
  ::signal(SIGXFSZ, SIG_IGN);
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
