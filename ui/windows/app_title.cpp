/*
 * Cuts the folder from the program's path and leaves the title's form to the shared
 * ApplicationTitle, supplying Qt's lower-casing as a callback.
 */
#include "ui/windows/app_title.h"

#include "ui/layout/app_title.h"

namespace rollcoater {

QString ApplicationTitle(const QString& programPath) {
  const QString name = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1);
  const std::u16string title = ApplicationTitle(name.toStdU16String(), [](std::u16string_view rest) {
    return QString::fromUtf16(rest.data(), qsizetype(rest.size())).toLower().toStdU16String();
  });
  return QString::fromStdU16String(title);
}

}  // namespace rollcoater
