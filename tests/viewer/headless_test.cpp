// rollcoater-view without a window, run as its own process without a display.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

#include "model/calculation.h"
#include "report/results_file.h"
#include "small_file_system.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// Starts the built rollcoater-view as a child process and checks what a caller of the command line
// sees: the exit status, both output streams and the files left on disk. The fixture first writes
// its input files into a temporary folder; a test then hands arguments to RunViewer, which waits
// for the program to end and returns a TRun, and afterwards opens the output by its path. A TRun's
// status stays -1 if the program gave no exit code of its own, a value that none of the tests
// expects.
struct TRun {
  int status = -1;
  QString out, err;
};

// The program with no display and no platform chosen: it must pick the offscreen one itself.
// `fileSizeLimit` in bytes, as ulimit -f sets it.
TRun RunViewer(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
  QProcess p;
  if (fileSizeLimit != RLIM_INFINITY) {
    // The modifier runs in the child between fork and exec, so the limit binds the viewer alone
    // and the test process can still write files of any size.
    p.setChildProcessModifier([fileSizeLimit] {
      // Soft and hard limit are the same, so the child cannot raise its own again. A write past
      // the limit also raises SIGXFSZ, which ends a process by default; that would come back as
      // -1, so a test expecting status 1 also shows that the viewer outlives the signal.
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  }
  // A copy: the removals below reach the child only, not the environment of the tests.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // No runtime folder either, as in a batch job: Qt notes it, the program must not.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
    env.remove(QString::fromLatin1(name));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(ROLLCOATER_VIEW), args);
  TRun r;
  // False after 60 s, and also if the program could not be started. QProcess collects both streams
  // while it waits, so a long message cannot block the child on a full pipe.
  if (!p.waitForFinished(60000)) {
    p.kill();
    // Waits for the killed child to be gone before p is destroyed. The caller then gets the
    // untouched r: status -1 and empty texts.
    p.waitForFinished();
    return r;
  }
  // exitCode() means something only after a normal exit; a crash is turned into -1 so that it
  // cannot pass for a status.
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// GoogleTest builds a new fixture for each test, so the tests share no output files. Besides the
// golden file they find second.txt, a whole results file of another case, and cut.txt, which stops
// after the inputs.
class Headless : public testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on half-prepared
    // files.
    ASSERT_TRUE(dir.isValid());
    TCoaterCase c = DefaultCase();
    // Differs from the golden file's U1 of 50, so that a figure found in an output can be traced
    // to this file.
    c.U1 = 40;
    c.FileName = Path("second.txt").toStdString();
    auto g = NewGrid();
    ASSERT_TRUE(Calculate(c, *g).Complete());
    // The && keeps the order of input data, header and results, and stops at the first writer that
    // fails.
    ASSERT_TRUE(WriteInputData(c, '.') && WriteResultsHeader(c) && WriteResults(c, *g, '.'));
    cut = Path("cut.txt");
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the input section, so a reader misses the results' heading. The text reaches the disk
    // when f is closed at the end of SetUp, before a viewer is started.
    f.write(QByteArray::fromStdString(InputSectionText(c, '.')));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // Deletes the folder and all in it when the fixture is destroyed.
  QTemporaryDir dir;
  const QString golden = QStringLiteral(ROLLCOATER_GOLDEN_DEFAULT);
  QString cut;
};

// Curves drawn in a colour: a group stroked in it at a curve's width (2 solid,
// 1.5 dashed screen pixels: 15 and 11.25 tenths of a point) holding lines.
// Marks, labels and texts take other pens.
int CurvesIn(const QString& svg, const QString& colour) {
  // [^>]* keeps the match inside one opening tag, and the group's first child must be a polyline
  // or a path, so groups that begin with a text or a rectangle are passed over. What is counted
  // are groups: several lines in one group count once.
  const QRegularExpression curve(
      QStringLiteral("<g fill=\"none\" stroke=\"%1\"[^>]*stroke-width=\"(?:15|11\\.25)\"[^>]*>\\s*<(?:polyline|path) ")
          .arg(colour));
  int n = 0;
  for (auto it = curve.globalMatch(svg); it.hasNext(); it.next()) ++n;
  return n;
}

TEST_F(Headless, TheSvgHoldsEveryCurveAndTheKeyFigures) {
  const QString out = Path("page.svg");
  const TRun r = RunViewer({QStringLiteral("--export"), out, golden, Path("second.txt")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // Both streams must be empty on success, which includes Qt's own note about the missing runtime
  // folder.
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(f.readAll());
  // Per file: P and dP/dx, H, the inlet profile and the legend's line, in the file's colour.
  for (const char* colour : {"#0072b2", "#d55e00"}) EXPECT_EQ(CurvesIn(svg, QString::fromLatin1(colour)), 5) << colour;
  // 6.315 and 0.1263 are the golden file's Qr of 6.3148 and Hr of 0.12630 in four digits. The
  // brackets in >40< ask for a text that is just the second file's U1; a 40 within a coordinate
  // does not match.
  for (const char* text : {"default_result.txt", "second.txt", "Pmax (Pa)", "Pmax 28.8 Pa", "6.315", "0.1263", ">40<",
                           "x (cm)", "P (Pa)", "dP/dx (Pa/cm)", "H (cm)", "u (cm/s)", "H0 0.25 cm"})
    EXPECT_TRUE(svg.contains(QString::fromLatin1(text))) << text;
  // A static figure has nothing to click.
  EXPECT_FALSE(svg.contains(QStringLiteral("click")));
  // The flow map's lines are paths, not pixels: streamlines in their grey,
  // the line u = 0 dashed.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("stroke=\"#464646\"[^>]*>\\s*<path ")).match(svg).hasMatch());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("stroke-dasharray=\"[0-9., ]+\"[^>]*>\\s*<path ")).match(svg).hasMatch());
}

TEST_F(Headless, PagesOfAStatedSizeInMillimetresPointsAndDpi) {
  struct TCase {
    // Placed between the output's name and the input file. Rows without --size or --dpi pin the
    // defaults, 170 mm wide and 300 dpi.
    QStringList options;
    const char* name;
    double widthMm, heightMm;  // 0: as the panels need
    // 0 marks the formats without pixels and sends the row to the SVG or PDF checks.
    int dpi;
  } cases[] = {
      {{}, "page.png", 170, 0, 300},
      {{"--size", "80x60mm", "--dpi", "150"}, "small.png", 80, 60, 150},
      {{"--panels", "pressure", "--font-pt", "10"}, "pressure.png", 170, 0, 300},
      {{"--size", "120mm"}, "page.pdf", 120, 0, 0},
      {{"--size", "100x150"}, "page.svg", 100, 150, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = Path(c.name);
    const TRun r = RunViewer(QStringList{QStringLiteral("--export"), out} + c.options + QStringList{golden});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (c.dpi > 0) {
      const QImage img = QImage::fromData(bytes);
      ASSERT_FALSE(img.isNull());
      // 80 mm at 150 dpi is 80 / 25.4 * 150 = 472.4 pixels; the tolerance of 1 admits rounding
      // either way.
      EXPECT_NEAR(img.width(), c.widthMm / 25.4 * c.dpi, 1);
      if (c.heightMm > 0) {
        EXPECT_NEAR(img.height(), c.heightMm / 25.4 * c.dpi, 1);
      }
      // The resolution stored in the image, which gives the page its size in millimetres when
      // placed in a document: 300 dpi is about 11811 dots per metre.
      EXPECT_NEAR(img.dotsPerMeterX(), c.dpi / 0.0254, 1);
    } else if (QString::fromLatin1(c.name).endsWith(".svg")) {
      // To scale, text as text.
      EXPECT_TRUE(bytes.contains(QStringLiteral("width=\"%1").arg(c.widthMm).toUtf8())) << bytes.left(300).toStdString();
      // The text sought has no closing quote, so a unit may follow the number.
      EXPECT_TRUE(bytes.contains(QStringLiteral("height=\"%1").arg(c.heightMm).toUtf8()));
      EXPECT_TRUE(bytes.contains("<text"));
    } else {
      // 120 mm are 120 / 25.4 * 72 = 340.2 points, sought as 340 with the end left open for
      // decimals and the height.
      EXPECT_TRUE(bytes.startsWith("%PDF-"));
      // The page's width in points: 120 mm.
      EXPECT_TRUE(bytes.contains(QStringLiteral("MediaBox [0 0 %1").arg(std::lround(c.widthMm / 25.4 * 72)).toUtf8()));
    }
  }
}

TEST_F(Headless, CsvOfOneFile) {
  const QString out = Path("table.csv");
  const TRun r = RunViewer({QStringLiteral("--csv"), out, golden});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray csv = f.readAll();
  EXPECT_TRUE(csv.startsWith("X (cm),P (Pa),dP/dx (Pa/cm),H (cm),u(y=0) (cm/s),"));
  // One header line and 460 rows, the grid points 0 to 459 of N = 459.
  EXPECT_EQ(csv.count('\n'), 461);
  // The golden file itself has CR LF line ends; they must not get through to the table.
  EXPECT_FALSE(csv.contains('\r'));
}

TEST_F(Headless, ErrorsAndUsage) {
  struct TCase {
    QStringList args;
    // 1 when a file cannot be read or written, 2 when the arguments are wrong.
    int status;
    const char* err;  // part of stderr
  };
  // Shared by the refused exports, so that one check after the loop covers them.
  const QString svg = Path("x.svg");
  const QString missing = Path("missing.txt");
  const QString fifo = Path("fifo"), oneLine = Path("one-line.txt");
  // A viewer stuck in open() would run into RunViewer's time limit and show up as status -1.
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);  // no writer: open() must not wait for one
  QFile f(oneLine);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("10.0 5.0 50.0");
  // Needed before the runs: until the file is closed its text may still sit in QFile's buffer, and
  // the viewer would read an empty file.
  f.close();
  const TCase cases[] = {
      {{QStringLiteral("--csv"), Path("x.csv"), fifo}, 1, "fifo: expected a results file, found something that is not a regular file"},
      {{QStringLiteral("--csv"), Path("x.csv"), QStringLiteral("/dev/zero")}, 1, "not a regular file"},
      {{QStringLiteral("--export"), svg, oneLine}, 1, "with no line break at all"},
      {{QStringLiteral("--export"), svg, golden, cut}, 1, "cut.txt: line 11: expected \"[SIMULATION RESULTS]\""},
      {{QStringLiteral("--csv"), Path("x.csv"), cut}, 1, "line 11: expected"},
      {{QStringLiteral("--csv"), Path("x.csv"), missing}, 1, "missing.txt: expected a readable results file"},
      {{QStringLiteral("--export"), Path("x.bmp"), golden}, 2, "written as .png, .svg or .pdf"},
      {{QStringLiteral("--export"), Path("no/such/folder/x.svg"), golden}, 1, "x.svg: No such file or directory"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--font-pt"), QStringLiteral("5"), golden}, 2, "from 6 to 24 pt"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--font-pt"), QStringLiteral("8pt"), golden}, 2, "--font-pt 8pt"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--size"), QStringLiteral("wide"), golden}, 2, "--size wide"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--size"), QStringLiteral("5000x10mm"), golden}, 2, "from 40 to 1000 mm"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--dpi"), QStringLiteral("1.5"), golden}, 2, "--dpi 1.5"},
      {{QStringLiteral("--export"), Path("x.png"), QStringLiteral("--dpi"), QStringLiteral("5000"), golden}, 2, "from 50 to 1200 dpi"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--panels"), QStringLiteral("pressure,maps"), golden}, 2, "--panels pressure,maps"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--column"), QStringLiteral("Hr"), golden}, 2, "--column applies to a sweep's CSV"},
      {{QStringLiteral("--csv"), Path("x.csv"), QStringLiteral("--dpi"), QStringLiteral("300"), golden}, 2, "--dpi applies to --export"},
      {{QStringLiteral("--export"), svg}, 2, "needs at least one FILE"},
      {{QStringLiteral("--csv"), Path("x.csv"), golden, golden}, 2, "exactly one FILE"},
      // Every wrong argument is status 2, with the cause and where to read on.
      {{QStringLiteral("--frobnicate"), golden}, 2, "Unknown option 'frobnicate'"},
      {{QStringLiteral("-q"), golden}, 2, "Unknown option 'q'"},
      {{golden, QStringLiteral("--export")}, 2, "Missing value after '--export'"},
      {{QStringLiteral("--csv")}, 2, "Try 'rollcoater-view --help'"},
      {{QStringLiteral("--export"), svg, QStringLiteral("--csv"), Path("x.csv"), golden}, 2, "cannot be combined"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TRun r = RunViewer(c.args);
    // EXPECT, not ASSERT, so that one wrong row does not hide the rows after it.
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(svg));
}

TEST_F(Headless, ASweepsCsvExportsItsWindowsOpeningChart) {
  const QString csv = Path("grid.csv");
  // Zero only if the shell ran and the sweep itself ended with status 0; without its CSV the rows
  // below have nothing to read.
  ASSERT_EQ(std::system(QStringLiteral(ROLLCOATER_SWEEP " U2=-20:-10/3 H0=0.2:0.3/4 --quiet -o %1").arg(csv).toLocal8Bit().constData()), 0);
  struct TCase {
    QStringList options;
    int status;
    const char* text;  // in the SVG, or in stderr when refused
  } cases[] = {
      {{}, 0, "Hr over H0, a curve for each U2"},
      {{"--column", "Pmax"}, 0, "Pmax over H0, a curve for each U2"},
      {{"--column", "U2"}, 2, "--column U2: not a result column of a sweep"},
      {{"--panels", "gap"}, 2, "--panels applies to results files"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    const QString out = Path("chart.svg");
    // The rows share one output name. Without this, a run that wrote nothing could pass on the
    // chart of the row before.
    QFile::remove(out);
    const TRun r = RunViewer(QStringList{QStringLiteral("--export"), out} + c.options + QStringList{csv});
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    if (c.status != 0) {
      EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.text))) << r.err.toStdString();
      continue;
    }
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QString::fromLatin1(c.text)));
  }
  // A CSV beside results files, or two CSVs, is no page.
  EXPECT_EQ(RunViewer({QStringLiteral("--export"), Path("x.svg"), csv, golden}).status, 2);
}

// The names in a folder, to show that no temporary file stayed behind.
QStringList Names(const QString& folder) {
  // Hidden and System are needed to see names with a leading dot and entries that are not regular
  // files. The order by name lets a whole listing be compared.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every output on a full disk and beyond a file-size limit: status 1 with the
// cause, the old file as it was and no temporary file.
TEST_F(Headless, OutputsAreWholeOrAnErrorWithTheOldFileKept) {
  const QStringList outputs[] = {{QStringLiteral("--csv"), QStringLiteral("out.csv")},
                                 {QStringLiteral("--export"), QStringLiteral("out.svg")},
                                 {QStringLiteral("--export"), QStringLiteral("out.png")}};
  for (const QStringList& o : outputs) {
    SCOPED_TRACE(o.join(' ').toStdString());
    const QString out = Path(o[1].toLatin1().constData());
    QFile::remove(out);
    {
      // The inner block closes the file, so "old" is on the disk before the viewer starts.
      QFile old(out);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // 4096 bytes for any one file, less than each of the three outputs needs.
    const TRun limited = RunViewer({o[0], out, golden}, 4096);
    EXPECT_EQ(limited.status, 1);
    EXPECT_TRUE(limited.err.contains(QStringLiteral("File too large"))) << limited.err.toStdString();
    EXPECT_EQ(ReadFile(out.toStdString()), "old");
  }
  EXPECT_FALSE(Names(dir.path()).join(' ').contains(QStringLiteral(".tmp")));

  // 16 << 10 is 16384: room for the three old files, but not for a new output beside them.
  const TSmallFileSystem small(Path("small").toStdString(), 16 << 10);
  // The file-size half has already run by now, and a failure there still counts although the rest
  // is skipped.
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString folder = QString::fromStdString(small.Path().string());
  for (const QStringList& o : outputs) {
    SCOPED_TRACE(o.join(' ').toStdString());
    const QString out = folder + QLatin1Char('/') + o[1];
    {
      QFile old(out);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    const TRun full = RunViewer({o[0], out, golden});
    EXPECT_EQ(full.status, 1);
    // The message must name the output the user asked for, not a temporary file.
    EXPECT_TRUE(full.err.contains(out + QStringLiteral(": No space left on device"))) << full.err.toStdString();
    EXPECT_EQ(ReadFile(out.toStdString()), "old");
  }
  // The complete listing, so a leftover under any name shows. It is sorted by name, hence png
  // before svg, unlike the order of the runs.
  EXPECT_EQ(Names(folder), (QStringList{QStringLiteral("out.csv"), QStringLiteral("out.png"), QStringLiteral("out.svg")}));
}

// A link to a device is refused and the device kept; a link to a file is
// written through and stays a link.
TEST_F(Headless, OutputsGoThroughLinksToFilesOnly) {
  const QString device = Path("device.csv"), link = Path("link.csv"), real = Path("real.csv");
  // QFile::link takes the target first and the link's name second.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
  const TRun refused = RunViewer({QStringLiteral("--csv"), device, golden});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("device.csv: not a regular file"))) << refused.err.toStdString();
  EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
  // Replacing the output by renaming a new file over it would have turned the link into a regular
  // file.
  EXPECT_TRUE(QFileInfo(device).isSymLink());

  {
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_TRUE(QFile::link(real, link));
  const TRun through = RunViewer({QStringLiteral("--csv"), link, golden});
  EXPECT_EQ(through.status, 0) << through.err.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // Read by the target's own name, to show that the table arrived there; "X (cm)," is the first 7
  // characters of the CSV header.
  EXPECT_EQ(ReadFile(real.toStdString()).substr(0, 7), "X (cm),");
}

TEST_F(Headless, HelpAndVersion) {
  const TRun help = RunViewer({QStringLiteral("--help")});
  EXPECT_EQ(help.status, 0);
  // Looked for in standard output, since help that was asked for is a result and not an error.
  for (const char* option : {"--export <OUT>", "--size <WxHmm>", "--dpi <N>", "--font-pt <P>", "--panels <LIST>",
                             "--column <NAME>", "--csv <OUT>", "--version"})
    EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << help.out.toStdString();
  const TRun version = RunViewer({QStringLiteral("--version")});
  EXPECT_EQ(version.status, 0);
  // Asks for the form only, a name and two numbers, so a new version number needs no change here.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^rollcoater-view \\d+\\.\\d+")).match(version.out).hasMatch())
      << version.out.toStdString();
}

}  // namespace
}  // namespace rollcoater
