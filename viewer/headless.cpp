/*
 * Carries out the exports of a run without a window. A request is checked first, then its files
 * are read, turned into page content, rendered and written. A sweep's CSV becomes a single chart
 * handed straight to ExportPage, while results files are gathered in a set and reach it through
 * ExportFigure. Failures travel back as text, an empty text meaning success, and the outer
 * functions derive the exit status from whether that text is empty.
 */
#include "viewer/headless.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <charconv>
#include <cstdio>

#include "report/results_reader.h"
#include "viewer/export_file.h"
#include "viewer/results_page.h"
#include "viewer/results_set.h"
#include "viewer/sweep_charts.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("headless", text); }

}  // namespace

// The format comes from the path before anything is rendered, so an unsuitable name leaves no
// output.
QString ExportPage(const TPageContent& content, const QString& path, const TPageOptions& page) {
  const std::optional<TPageFormat> format = PageFormatOf(path);
  if (!format) return Tr("%1: the page is written as .png, .svg or .pdf").arg(path);
  QString error;
  const QByteArray bytes = RenderPage(content, page, *format, &error);
  if (!error.isEmpty()) return QStringLiteral("%1: %2").arg(path, error);
  return WriteExportFile(path, bytes);
}

// With `like`, both the view and the entries come from that page and `files` is not consulted;
// without it, a default view shows every file of the set. The annotations follow the options in
// both cases.
QString ExportFigure(const TResultsSet& files, const TResultsPage* like, const TExportOptions& o) {
  TResultsView view = like ? like->View() : TResultsView{};
  view.Style.Annotations = o.Annotations;
  const std::vector<TOpenFile> entries = like ? like->Entries() : files.Files();
  return ExportPage(ResultsPageContent(entries, view, o.Panels), o.Path, o.Page);
}

// The number must use up the whole text: "8.5" passes, "8.5x" and "8 " do not, and the fixed
// format refuses "1e3". No range is checked, and `value` may have been overwritten even when the
// answer is false.
bool ParseNumber(const QString& text, double* value) {
  const std::string s = text.toStdString();
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value, std::chars_format::fixed);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// One "mm" is cut from the end only, so "170x120mm" splits into 170 and 120, while "170mmx120mm"
// fails on its first part. "170x" fails too, as its second part is empty.
bool ParsePageSize(const QString& text, double* widthMm, double* heightMm) {
  QString t = text.trimmed();
  if (t.endsWith(QLatin1String("mm"))) t.chop(2);
  const QStringList parts = t.split(QLatin1Char('x'));
  if (parts.size() > 2 || !ParseNumber(parts[0], widthMm)) return false;
  *heightMm = 0;
  return parts.size() == 1 || ParseNumber(parts[1], heightMm);
}

QString ExportArgumentsProblem(const THeadlessExport& e, const QStringList& files) {
  const std::optional<TPageFormat> format = PageFormatOf(e.Out);
  if (!format) return Tr("%1: the page is written as .png, .svg or .pdf").arg(e.Out);
  if (const QString problem = PageOptionsProblem(e.Page, *format); !problem.isEmpty()) return problem;
  // A single CSV among the files makes this a sweep request, so a CSV mixed with results files is
  // refused below.
  const qsizetype csvs = std::count_if(files.begin(), files.end(), [](const QString& f) { return IsSweepCsvName(f); });
  if (csvs > 0) {
    // A sweep's CSV: its window's opening chart.
    if (files.size() != 1) return Tr("--export draws one sweep's CSV, or results files");
    if (e.PanelsGiven) return Tr("--panels applies to results files, not to a sweep's CSV");
    const auto columns = ChartColumns();
    if (std::find(columns.begin(), columns.end(), e.Column) == columns.end())
      return Tr("--column %1: not a result column of a sweep").arg(QString::fromStdString(e.Column));
    return {};
  }
  // The flag decides, not the value: naming the default column explicitly is refused as well.
  if (e.ColumnGiven) return Tr("--column applies to a sweep's CSV, not to results files");
  return {};
}

int ExportPageTo(const THeadlessExport& e, const QStringList& files, QString* error) {
  if (const QString problem = ExportArgumentsProblem(e, files); !problem.isEmpty()) {
    *error = problem;
    return 2;
  }
  // The check above lets a CSV through only when it is the sole file, so looking at the first one
  // is enough here.
  if (files.size() == 1 && IsSweepCsvName(files.first())) {
    try {
      const TSweepTable table = ReadSweepCsvFile(files.first().toStdString());
      TPageContent page;
      page.Charts.push_back(SweepChartContent(table, NominalOf(table), {e.Column, SweepChartKinds(table).front(), {}}));
      *error = ExportPage(page, e.Out, e.Page);
    } catch (const TRunError& x) {
      *error = QString::fromStdString(x.what());
    }
    return error->isEmpty() ? 0 : 1;
  }
  TResultsSet set;
  for (const QString& f : files) {
    // Only complete files: a file still being written is an error here.
    try {
      // Read for its exception alone; the data is dropped and the set opens the file itself.
      ReadResultsFile(f.toStdString());
    } catch (const TResultsReadError& x) {
      *error = QString::fromStdString(x.what());
      return 1;
    }
    if (!set.Open(f, error)) return 1;
  }
  TExportOptions o;
  o.Path = e.Out;
  o.Page = e.Page;
  o.Panels = e.Panels;
  *error = ExportFigure(set, nullptr, o);
  return error->isEmpty() ? 0 : 1;
}

// Reading and writing failures both end as status 1; `error` is overwritten, so a text left from
// an earlier call does not count.
int ExportCsvTo(const QString& out, const QString& file, QString* error) {
  try {
    const TResultsData r = ReadResultsFile(file.toStdString());
    *error = WriteTableCsv(r, out);
  } catch (const TResultsReadError& e) {
    *error = QString::fromStdString(e.what());
  }
  return error->isEmpty() ? 0 : 1;
}

// Replaces the handler of the whole process from this call on, so messages sent earlier are not
// held back. Warnings are dropped along with the notes.
void QuietQtMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "rollcoater-view: %s\n", qUtf8Printable(text));
  });
}

}  // namespace rollcoater
