#include "viewer/headless.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#include "report/results_reader.h"
#include "viewer/output_bytes.h"
#include "viewer/results_page.h"
#include "viewer/results_set.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

QString KindError(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png") || suffix == QLatin1String("svg")) return {};
  return QCoreApplication::translate("headless", "%1: the page is written as .png or .svg").arg(path);
}

}  // namespace

QString ExportFigure(const TResultsSet& files, const TResultsPage* like, const TExportOptions& o) {
  if (const QString kind = KindError(o.Path); !kind.isEmpty()) return kind;
  TResultsPage page(files);
  if (like) page.ShowAs(*like);
  page.SetPanels(o.Panels);
  page.SetAnnotations(o.Annotations);
  page.setAttribute(Qt::WA_DontShowOnScreen);
  page.resize(o.Size);
  page.show();
  QCoreApplication::processEvents();
  // The whole figure in memory first: the file is then written whole or not at all.
  QByteArray bytes;
  if (QFileInfo(o.Path).suffix().toLower() == QLatin1String("png")) {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !page.RenderImage(o.Scale).save(&buffer, "PNG"))
      return QCoreApplication::translate("headless", "%1: the picture cannot be made").arg(o.Path);
  } else {
    bytes = page.SvgBytes();
  }
  if (const QString why = WriteOutputBytes(o.Path, bytes); !why.isEmpty()) return QStringLiteral("%1: %2").arg(o.Path, why);
  return {};
}

int ExportPageTo(const QString& out, const QStringList& files, QString* error) {
  *error = KindError(out);
  if (!error->isEmpty()) return 1;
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
  TExportOptions o;
  o.Path = out;
  o.Size = QSize(ExportWidth, ExportHeight);
  *error = ExportFigure(set, nullptr, o);
  return error->isEmpty() ? 0 : 1;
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

void QuietQtMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "rollcoater-view: %s\n", qUtf8Printable(text));
  });
}

}  // namespace rollcoater
