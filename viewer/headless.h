#pragma once
// The viewer without a window: the page rendered to a picture or a drawing,
// or one file's table written as CSV.
#include <QString>
#include <QStringList>

namespace rollcoater {

// Size of the exported page in pixels (the PNG has twice as many in each direction).
inline constexpr int ExportWidth = 1600;
inline constexpr int ExportHeight = 1000;

// Exit statuses: 0 written; 1 a file could not be read or the output written
// (the reason goes to `error`).
int ExportPageTo(const QString& out, const QStringList& files, QString* error);
int ExportCsvTo(const QString& out, const QString& file, QString* error);

}  // namespace rollcoater
