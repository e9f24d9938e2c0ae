#include "viewer/headless.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "report/results_reader.h"
#include "viewer/results_page.h"
#include "viewer/results_set.h"
#include "viewer/view_window.h"

namespace rollcoater {

int ExportPageTo(const QString& out, const QStringList& files, QString* error) {
  const QString suffix = QFileInfo(out).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
    *error = QCoreApplication::translate("headless", "%1: the page is written as .png or .svg").arg(out);
    return 1;
  }
  TResultsSet set;
  for (const QString& f : files) {
    // Only complete files: a file still being written is an error here.
    try {
      ReadResultsFile(f.toStdString());
    } catch (const TResultsReadError& e) {
      *error = QString::fromStdString(e.what());
      return 1;
    }
    if (!set.Open(f, error)) return 1;
  }
  TResultsPage page(set);
  page.setAttribute(Qt::WA_DontShowOnScreen);
  page.resize(ExportWidth, ExportHeight);
  page.show();
  QCoreApplication::processEvents();
  const bool ok = suffix == QLatin1String("png") ? page.RenderImage(2).save(out, "PNG") : page.WriteSvg(out);
  if (!ok) {
    *error = QCoreApplication::translate("headless", "%1: cannot be written").arg(out);
    return 1;
  }
  return 0;
}

int ExportCsvTo(const QString& out, const QString& file, QString* error) {
  try {
    const TResultsData r = ReadResultsFile(file.toStdString());
    const QString problem = WriteTableCsv(r, out);
    if (!problem.isEmpty()) {
      *error = QStringLiteral("%1: %2").arg(out, problem);
      return 1;
    }
  } catch (const TResultsReadError& e) {
    *error = QString::fromStdString(e.what());
    return 1;
  }
  return 0;
}

}  // namespace rollcoater
