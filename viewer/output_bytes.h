#pragma once
// Every file the viewer writes (a table as CSV, a results file, an exported
// figure) is made in memory and handed whole to the project's output-file
// writer (report/output_file.h): the file is then whole or not there at all.
#include <QByteArray>
#include <QString>

#include <string_view>

namespace rollcoater {

// An empty text when `bytes` is now the file `path`, else why not
// ("No space left on device", "not a regular file ...").
QString WriteOutputBytes(const QString& path, std::string_view bytes);
QString WriteOutputBytes(const QString& path, const QByteArray& bytes);

}  // namespace rollcoater
