/*
 * Hands bytes to the project's output-file writer and turns its exception into a text, which stays
 * empty on success.
 */
#include "viewer/output_bytes.h"

#include <QFile>

#include "report/output_file.h"

namespace rollcoater {

QString WriteOutputBytes(const QString& path, std::string_view bytes) {
  try {
    // encodeName gives the file system's own encoding of the name.
    WriteOutputFile(QFile::encodeName(path).toStdString(), bytes);
  } catch (const TOutputFileError& e) {
    return QString::fromStdString(e.Cause());
  }
  return {};
}

QString WriteOutputBytes(const QString& path, const QByteArray& bytes) {
  return WriteOutputBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace rollcoater
