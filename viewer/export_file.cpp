#include "viewer/export_file.h"

#include "viewer/output_bytes.h"

namespace rollcoater {

// Through the project's output-file writer: a temporary file beside the
// target, every write checked, then renamed; devices and folders refused.
QString WriteExportFile(const QString& path, const QByteArray& bytes) {
  if (const QString why = WriteOutputBytes(path, bytes); !why.isEmpty()) return QStringLiteral("%1: %2").arg(path, why);
  return {};
}

}  // namespace rollcoater
