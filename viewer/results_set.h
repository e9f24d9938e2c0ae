#pragma once
// The results files the viewer has open, each in its own colour, followed on
// disk: a rewritten file is read again once it is complete, and until then
// the last complete reading stays; a file that disappears stays too, marked.
#include <QColor>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "report/results_reader.h"
#include "viewer/key_figures.h"

namespace rollcoater {

enum class TFileState {
  Complete,  // Data is the file as it is on disk
  Waiting,   // the file is incomplete or not a results file now; Data is the last complete reading
  Missing,   // the file has disappeared; Data is the last complete reading
  Failed,    // a live case whose inputs fail now; Data is its last complete result
};

struct TOpenFile {
  QString Path;
  QColor Colour;
  std::shared_ptr<const TResultsData> Data;  // null until the file was once complete
  TFileState State = TFileState::Complete;
  QString Problem;  // the reader's error while Waiting
  // A case the viewer computes itself: Path is its name, and Figures its key
  // figures at full precision (a file's are read from Data).
  bool Live = false;
  std::vector<TKeyFigure> Figures;
  QString Name() const;  // the file name without its folder
  bool Greyed() const { return State == TFileState::Missing || State == TFileState::Failed; }
};

class TResultsSet : public QObject {
  Q_OBJECT
public:
  explicit TResultsSet(QObject* parent = nullptr);

  // Reads `path` and adds it (or reads it again when it is open already).
  // A file that is not a results file is refused with the reader's error in
  // `error`; one that ends early (its run is still being written or failed
  // after the input section) is added and waited for.
  bool Open(const QString& path, QString* error);
  void Close(int index);
  const std::vector<TOpenFile>& Files() const { return files_; }
  int IndexOf(const QString& path) const;

  // One line for the status bar: what is waited for, what has disappeared.
  QString Status() const;

  // How long a change must rest before the file is read again, in ms.
  static constexpr int SettleMs = 150;

signals:
  void Changed();

private:
  void Touched(const QString& path);
  void ReadPending();
  void Reload(TOpenFile& f);
  void Watch(const QString& path);
  QColor FreeColour() const;

  std::vector<TOpenFile> files_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  QSet<QString> pending_;
};

}  // namespace rollcoater
