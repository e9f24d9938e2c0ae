#pragma once
// The one place where the viewer writes a file it made in memory (a page,
// a table as CSV): complete or not at all.
#include <QByteArray>
#include <QString>

namespace rollcoater {

// Writes `bytes` to `path`; empty on success, else the reason ("x.svg: No space left on device").
QString WriteExportFile(const QString& path, const QByteArray& bytes);

}  // namespace rollcoater
