#pragma once
// The viewer without a window: the page rendered to a picture or a drawing,
// or one file's table written as CSV.
#include <QString>
#include <QStringList>

#include "viewer/export_dialog.h"

namespace rollcoater {

class TResultsPage;
class TResultsSet;

// Size of the exported page in pixels (the PNG has twice as many in each direction).
inline constexpr int ExportWidth = 1600;
inline constexpr int ExportHeight = 1000;

// Draws the files (and what `like` shows besides: its cases, hidden
// entries, picked x and flow map) as a static figure, never shown on the
// screen. An empty text on success, else the reason.
QString ExportFigure(const TResultsSet& files, const TResultsPage* like, const TExportOptions& options);

// Exit statuses: 0 written; 1 a file could not be read or the output written
// (the reason goes to `error`).
int ExportPageTo(const QString& out, const QStringList& files, QString* error);
int ExportCsvTo(const QString& out, const QString& file, QString* error);

// Qt's notes on the platform (no runtime folder, window hints offscreen) are
// no business of a run without a window: only critical messages reach stderr.
void QuietQtMessages();

}  // namespace rollcoater
