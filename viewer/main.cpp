// rollcoater-view: plots results files in a window, or renders them without one.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <clocale>
#include <cmath>
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "rollcoater_version.h"
#include "viewer/headless.h"
#include "viewer/page_painter.h"
#include "viewer/sweep_content.h"
#include "viewer/view_window.h"

namespace {

// The modes that never show a window run without a display; true for them.
bool UseOffscreenWhenHeadless(int argc, char* argv[]) {
  bool headless = false;
  // Only the start of an argument is compared, so "--export=page.svg" counts as well as
  // "--export".
  for (int i = 1; i < argc; ++i)
    for (const char* option : {"--export", "--csv", "--help", "-h", "--version", "-v"})
      headless = headless || std::strncmp(argv[i], option, std::strlen(option)) == 0;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
  // before that. A platform the user chose in the environment is kept.
  if (headless && !display && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return headless;
}

// A whole number's digits, whatever the locale.
std::string Whole(double value) {
  // The longest long long takes 20 characters with its sign, so to_chars cannot run out of room.
  // It writes no closing zero; the string is built from the two pointers. A fraction is cut off,
  // so 8.9 gives "8".
  char digits[24];
  return {digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr};
}

// The usage text, its defaults those of the page and of the sweep's chart.
std::string Usage() {
  const rollcoater::TPageOptions page;
  return "usage: rollcoater-view [FILE...]\n"
         "       rollcoater-view --export OUT.png|OUT.svg|OUT.pdf [--size WxHmm] [--dpi N]\n"
         "                       [--font-pt P] [--panels pressure,gap,velocity,flow,table]\n"
         "                       [--column NAME] FILE...\n"
         "       rollcoater-view --csv OUT.csv FILE\n"
         "\n"
         "Plots results files of the reverse roll coater calculator: pressure, gap,\n"
         "velocity profiles, the flow in the gap and key figures. With --export or\n"
         "--csv it writes without showing a window and needs no display. A FILE\n"
         "ending in .csv (a sweep's CSV or a tolerance table) opens as a chart.\n"
         "  --export <OUT>  draw the page of the FILEs (or the chart of one CSV) to\n"
         "                  OUT, a .png picture or an .svg or .pdf drawing, and exit\n"
         "  --size <WxHmm>  the page's width and height in mm (" + Whole(page.WidthMm) + ", height as the\n"
         "                  panels need; \"" + Whole(page.WidthMm) + "mm\" gives the width alone)\n"
         "  --dpi <N>       a PNG's pixels per inch (" + Whole(page.Dpi) + ")\n"
         "  --font-pt <P>   the text's size in points (" + Whole(page.FontPt) + ", at least " +
         Whole(rollcoater::MinFontPt) + ")\n"
         "  --panels <LIST> the parts of the page (all): pressure,gap,velocity,flow,table\n"
         "  --column <NAME> a CSV's result column (" + std::string(rollcoater::SweepFirstColumn) + ")\n"
         "  --csv <OUT>     write the table of FILE to OUT as CSV and exit\n"
         "  --help          this text        --version  the program's version\n"
         "Exit status: 0 done, 1 a file could not be read or written, 2 usage.\n";
}

int Print(const char* text) {
  const bool ok = std::fputs(text, stdout) >= 0;
  // The text may wait in the C library's buffer, so a full disk behind a redirect can show only at
  // the flush. The flush comes first in the condition and so runs even after a failed fputs.
  return std::fflush(stdout) == 0 && ok ? 0 : 3;
}

void PrintError(const QString& text) { std::fprintf(stderr, "rollcoater-view: %s\n", qUtf8Printable(text)); }

}  // namespace

int main(int argc, char* argv[]) {
  // Beyond a file-size limit (ulimit -f) a write fails with EFBIG and is
  // reported, instead of a signal ending the program with a file cut short.
  std::signal(SIGXFSZ, SIG_IGN);
  // The arguments are read before any window system is touched, so that misuse
  // is status 2 with or without a display, as for the other programs.
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption exportOption(QStringLiteral("export"),
                                        QStringLiteral("Draw the page of FILEs to OUT (.png, .svg or .pdf) and exit."),
                                        QStringLiteral("OUT"));
  const QCommandLineOption csvOption(QStringLiteral("csv"),
                                     QStringLiteral("Write the table of FILE to OUT as CSV and exit."),
                                     QStringLiteral("OUT"));
  const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The page's size in mm: WxHmm."),
                                      QStringLiteral("WxHmm"));
  const QCommandLineOption dpiOption(QStringLiteral("dpi"), QStringLiteral("A PNG's pixels per inch."),
                                     QStringLiteral("N"));
  const QCommandLineOption fontOption(QStringLiteral("font-pt"), QStringLiteral("The text's size in points."),
                                      QStringLiteral("P"));
  const QCommandLineOption panelsOption(QStringLiteral("panels"), QStringLiteral("The parts of the page."),
                                        QStringLiteral("LIST"));
  const QCommandLineOption columnOption(QStringLiteral("column"), QStringLiteral("A CSV's result column."),
                                        QStringLiteral("NAME"));
  parser.addOption(exportOption);
  parser.addOption(csvOption);
  // Options that shape a drawn page, in one list so that they are added here and refused together
  // below when --export is absent.
  const QList<QCommandLineOption> pageOptions = {sizeOption, dpiOption, fontOption, panelsOption, columnOption};
  for (const QCommandLineOption& o : pageOptions) parser.addOption(o);
  QStringList arguments;
  // No application object exists yet to supply the arguments, so they are decoded here from the
  // local encoding. The program's name stays in front, as the parser skips the first entry.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // parse only reports an error, where process would print its own text and end the program with
  // its own status. That leaves the status 2 and the texts of help and version to this function.
  if (!parser.parse(arguments)) {
    PrintError(parser.errorText() + QStringLiteral("\nTry 'rollcoater-view --help' for more."));
    return 2;
  }
  // --help and --version answer before any window system is touched.
  if (parser.isSet(QStringLiteral("help"))) return Print(Usage().c_str());
  if (parser.isSet(QStringLiteral("version")))
    return Print(("rollcoater-view " + std::string(rollcoater::Version) + "\n").c_str());
  const QStringList files = parser.positionalArguments();
  const bool exporting = parser.isSet(exportOption), csv = parser.isSet(csvOption);
  if (exporting && csv) {
    PrintError(QStringLiteral("--export and --csv cannot be combined"));
    return 2;
  }
  if (exporting && files.isEmpty()) {
    PrintError(QStringLiteral("--export needs at least one FILE"));
    return 2;
  }
  if (csv && files.size() != 1) {
    PrintError(QStringLiteral("--csv needs exactly one FILE"));
    return 2;
  }
  // A page option without --export is misuse rather than ignored: "--dpi 300 FILE" ends with
  // status 2 instead of opening a window.
  for (const QCommandLineOption& o : pageOptions)
    if (parser.isSet(o) && !exporting) {
      PrintError(QStringLiteral("--%1 applies to --export").arg(o.names().first()));
      return 2;
    }
  // Begins with the default page, so an option that is not given leaves its value alone.
  rollcoater::THeadlessExport e;
  if (exporting) {
    e.Out = parser.value(exportOption);
    // A HeightMm of 0 lets the layout make the page as high as its panels need.
    if (parser.isSet(sizeOption) &&
        !rollcoater::ParsePageSize(parser.value(sizeOption), &e.Page.WidthMm, &e.Page.HeightMm)) {
      PrintError(QStringLiteral("--size %1: expected WxHmm, as 170x120mm").arg(parser.value(sizeOption)));
      return 2;
    }
    // Read as a double and then tested for being whole, so "300" passes and "300.5" is refused.
    // NaN differs from its own floor and is refused too. The bound of 1e6 keeps the conversion to
    // int within range; the limits for a picture are in PageOptionsProblem.
    double dpi = e.Page.Dpi;
    if (parser.isSet(dpiOption) && (!rollcoater::ParseNumber(parser.value(dpiOption), &dpi) || dpi != std::floor(dpi) ||
                                    dpi < 1 || dpi > 1e6)) {
      PrintError(QStringLiteral("--dpi %1: expected a whole number, as 300").arg(parser.value(dpiOption)));
      return 2;
    }
    e.Page.Dpi = static_cast<int>(dpi);
    // Only the form of the number is checked here; PageOptionsProblem holds the limits of the
    // text's size.
    if (parser.isSet(fontOption) && !rollcoater::ParseNumber(parser.value(fontOption), &e.Page.FontPt)) {
      PrintError(QStringLiteral("--font-pt %1: expected a number of points, as 8").arg(parser.value(fontOption)));
      return 2;
    }
    if (parser.isSet(panelsOption)) {
      // An empty list gives nullopt just as an unknown name does, so a mask accepted here has at
      // least one panel.
      const std::optional<unsigned> panels = rollcoater::ParsePanels(parser.value(panelsOption));
      if (!panels) {
        PrintError(QStringLiteral("--panels %1: expected names from pressure,gap,velocity,flow,table")
                       .arg(parser.value(panelsOption)));
        return 2;
      }
      e.Panels = *panels;
      // Records that the option was given, which the mask alone may not show.
      e.PanelsGiven = true;
    }
    if (parser.isSet(columnOption)) {
      e.Column = parser.value(columnOption).toStdString();
      e.ColumnGiven = true;
    }
    // Asked before QApplication exists, so that these mistakes also end with status 2 where there
    // is no display.
    if (const QString problem = rollcoater::ExportArgumentsProblem(e, files); !problem.isEmpty()) {
      PrintError(problem);
      return 2;
    }
  }

  // Qt's messages are quieted for a headless mode even when a display is there, since the function
  // returns the mode and not whether it changed the platform.
  if (UseOffscreenWhenHeadless(argc, argv)) rollcoater::QuietQtMessages();
  // On Unix the constructor adopts the user's locale for the whole C library, so LC_NUMERIC has to
  // be reset after it. Set earlier, it would be overwritten, and a decimal comma could return.
  QApplication app(argc, argv);
  // Numbers are written by the program's own routines; the C library stays neutral.
  std::setlocale(LC_NUMERIC, "C");
  // A QSettings made without arguments finds its store by the organization and application names,
  // so a change to either would lose settings kept under the old ones.
  QApplication::setOrganizationName(QStringLiteral("rollcoater"));
  QApplication::setApplicationName(QStringLiteral("rollcoater-view"));
  QApplication::setApplicationDisplayName(QStringLiteral("Rollcoater Results"));
  QApplication::setApplicationVersion(QString::fromUtf8(rollcoater::Version.data(), static_cast<qsizetype>(rollcoater::Version.size())));
  // Desktops match a window to its installed .desktop file by this name, which is given without
  // the suffix.
  QApplication::setDesktopFileName(QStringLiteral("rollcoater-view"));
  QIcon icon;
  // With several sizes in one icon, Qt can take the nearest instead of scaling a single picture.
  for (int size : {16, 32, 48, 64, 128}) icon.addFile(QStringLiteral(":/icons/rollcoater-view-%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  // The application object is needed even without a window, because PageStyle takes its font from
  // it. No event loop runs here: the export is done when the call returns.
  if (exporting || csv) {
    QString error;
    const int status = exporting ? rollcoater::ExportPageTo(e, files, &error)
                                 : rollcoater::ExportCsvTo(parser.value(csvOption), files.first(), &error);
    if (status != 0) PrintError(error);
    return status;
  }

  // Declared after the application so that it is destroyed before it, as Qt requires of widgets.
  // The list of files may be empty here.
  rollcoater::TViewWindow window;
  window.OpenFiles(files);
  window.show();
  return QApplication::exec();
}
