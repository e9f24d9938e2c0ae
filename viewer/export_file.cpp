#include "viewer/export_file.h"

#include <QSaveFile>

namespace rollcoater {

QString WriteExportFile(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    return QStringLiteral("%1: %2").arg(path, out.errorString());
  return {};
}

}  // namespace rollcoater
