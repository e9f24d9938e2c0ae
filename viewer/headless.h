#pragma once
// The viewer without a window: a page of results files or the chart of a
// sweep's CSV written as PNG, SVG or PDF, or one file's table as CSV.
#include <QString>
#include <QStringList>

#include <string>

#include "viewer/export_dialog.h"
#include "viewer/sweep_content.h"

namespace rollcoater {

class TResultsPage;
class TResultsSet;

// Draws the files (and what `like` shows besides: its cases, hidden
// entries, picked x and flow map) as a page, never shown on the screen, and
// writes it to options.Path. An empty text on success, else the reason.
QString ExportFigure(const TResultsSet& files, const TResultsPage* like, const TExportOptions& options);

// The page of `content` rendered and written to `path` in the format of its extension.
QString ExportPage(const TPageContent& content, const QString& path, const TPageOptions& page);

// What --export asks besides the files.
struct THeadlessExport {
  QString Out;
  TPageOptions Page;
  unsigned Panels = PanelAll;  // results files
  std::string Column{SweepFirstColumn};  // a sweep's CSV
  bool PanelsGiven = false, ColumnGiven = false;
};

// Why --export with `e` and `files` makes no page (format, page options, a
// sweep's column, options of the other kind of file); empty when it makes one.
// Reads no file: the arguments are checked before any window system starts.
QString ExportArgumentsProblem(const THeadlessExport& e, const QStringList& files);

// Exit statuses: 0 written; 1 a file could not be read or the output written;
// 2 arguments that make no page (the reason goes to `error`).
int ExportPageTo(const THeadlessExport& e, const QStringList& files, QString* error);
int ExportCsvTo(const QString& out, const QString& file, QString* error);

// "170x120mm", "170mm", "170x120", "170": the page's width and height (0 when
// not given) in millimetres; false for any other text.
bool ParsePageSize(const QString& text, double* widthMm, double* heightMm);
// A plain decimal number ("8", "8.5"); false for any other text.
bool ParseNumber(const QString& text, double* value);

// Qt's notes on the platform (no runtime folder, window hints offscreen) are
// no business of a run without a window: only critical messages reach stderr.
void QuietQtMessages();

}  // namespace rollcoater
