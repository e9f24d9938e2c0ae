/*
 * Keeps the list of open results files and reads them again when they change on disk. Notices from
 * the watcher gather in pending_ until a single-shot timer runs out; ReadPending then reloads the
 * files concerned and emits Changed once. A file's state and its data are separate: one that is
 * incomplete or gone keeps its last complete reading. Paths are stored in the form Canonical
 * gives, and every comparison relies on that.
 */
#include "viewer/results_set.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace rollcoater {
namespace {

// Colours told apart also by readers with a colour vision deficiency (the
// Okabe-Ito set without its black and its pale yellow, then two darker
// ones), apart from the grey of a missing file and from the cases' colours.
const std::array<QColor, 8> Palette = {QColor(0x00, 0x72, 0xb2), QColor(0xd5, 0x5e, 0x00), QColor(0x00, 0x9e, 0x73),
                                       QColor(0xcc, 0x79, 0xa7), QColor(0xe6, 0x9f, 0x00), QColor(0x56, 0xb4, 0xe9),
                                       QColor(0x88, 0x22, 0x55), QColor(0x66, 0x11, 0x00)};

// Works for a file that does not exist, which a missing file needs to keep its path. Links are not
// resolved, so two links to one file count as two files.
QString Canonical(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QString TOpenFile::Name() const { return Live ? Path : QFileInfo(Path).fileName(); }

TResultsSet::TResultsSet(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(SettleMs);
  connect(&settle_, &QTimer::timeout, this, &TResultsSet::ReadPending);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TResultsSet::Touched);
  // A file that is removed and written anew, or comes back, shows only in its folder.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& dir) {
    // A folder's notice does not name the file, so every open file in it is marked. Touched only
    // notes the path and starts the timer, so files_ does not change under this loop.
    for (const TOpenFile& f : files_)
      if (QFileInfo(f.Path).absolutePath() == dir) Touched(f.Path);
  });
}

int TResultsSet::IndexOf(const QString& path) const {
  const QString p = Canonical(path);
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (files_[i].Path == p) return static_cast<int>(i);
  return -1;
}

// A closed file's colour is free again. Once all eight are taken they repeat by count: the ninth
// file, with eight open, gets index 0.
QColor TResultsSet::FreeColour() const {
  for (const QColor& c : Palette) {
    bool used = false;
    for (const TOpenFile& f : files_) used = used || f.Colour == c;
    if (!used) return c;
  }
  return Palette[files_.size() % Palette.size()];
}

// A path already open is read again instead of added twice. A new file that ends early is accepted
// without data, as its run may still be writing; any other read error leaves the list as it was.
bool TResultsSet::Open(const QString& path, QString* error) {
  const QString p = Canonical(path);
  if (const int i = IndexOf(p); i >= 0) {
    Reload(files_[static_cast<std::size_t>(i)]);
    emit Changed();
    return true;
  }
  TOpenFile f;
  f.Path = p;
  try {
    f.Data = std::make_shared<const TResultsData>(ReadResultsFile(p.toStdString()));
  } catch (const TResultsReadError& e) {
    if (!e.EndsEarly()) {
      if (error) *error = QString::fromStdString(e.what());
      return false;
    }
    f.State = TFileState::Waiting;
    f.Problem = QString::fromStdString(e.what());
  }
  f.Colour = FreeColour();
  files_.push_back(f);
  Watch(p);
  emit Changed();
  return true;
}

void TResultsSet::Close(int index) {
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  // A copy, since the erase below destroys the entry it comes from.
  const QString p = files_[static_cast<std::size_t>(index)].Path;
  files_.erase(files_.begin() + index);
  watcher_.removePath(p);
  pending_.remove(p);
  // The folder stays watched while another open file lives in it.
  const QString dir = QFileInfo(p).absolutePath();
  bool dirUsed = false;
  for (const TOpenFile& f : files_) dirUsed = dirUsed || QFileInfo(f.Path).absolutePath() == dir;
  if (!dirUsed) watcher_.removePath(dir);
  emit Changed();
}

// May be called repeatedly. A file that does not exist cannot be watched itself; its folder then
// tells when it appears.
void TResultsSet::Watch(const QString& path) {
  if (QFileInfo::exists(path) && !watcher_.files().contains(path)) watcher_.addPath(path);
  const QString dir = QFileInfo(path).absolutePath();
  if (!watcher_.directories().contains(dir)) watcher_.addPath(dir);
}

// The writer touches a file several times in one run: read it once things rest.
void TResultsSet::Touched(const QString& path) {
  pending_.insert(path);
  // Starting a running timer begins its wait anew, so the interval counts from the last notice,
  // and the set keeps each path once.
  settle_.start();
}

void TResultsSet::ReadPending() {
  const QSet<QString> paths = pending_;
  pending_.clear();
  bool changed = false;
  for (TOpenFile& f : files_) {
    if (!paths.contains(f.Path)) continue;
    Reload(f);
    changed = true;
  }
  // Sent after the loop, so that a listener that opens or closes files does not disturb the
  // iteration.
  if (changed) emit Changed();
}

// Emits nothing; the callers do. Data is replaced only once a reading has succeeded, so a throw
// leaves the previous one in place. Unlike in Open, every read error here means Waiting.
void TResultsSet::Reload(TOpenFile& f) {
  if (!QFileInfo::exists(f.Path)) {
    f.State = TFileState::Missing;
    f.Problem.clear();
    return;
  }
  // The watcher drops a file that was removed or replaced, so it is added again before each
  // reading.
  Watch(f.Path);
  try {
    f.Data = std::make_shared<const TResultsData>(ReadResultsFile(f.Path.toStdString()));
    f.State = TFileState::Complete;
    f.Problem.clear();
  } catch (const TResultsReadError& e) {
    f.State = TFileState::Waiting;
    f.Problem = QString::fromStdString(e.what());
  }
}

// Reports problems first, joined into one line; the count of open files appears only when there
// are none.
QString TResultsSet::Status() const {
  QStringList waiting, inputsOnly, missing;
  for (const TOpenFile& f : files_) {
    // A file never read complete has no last reading to show.
    if (f.State == TFileState::Waiting) (f.Data ? waiting : inputsOnly) << f.Name();
    if (f.State == TFileState::Missing) missing << f.Name();
  }
  QStringList parts;
  if (!inputsOnly.isEmpty())
    parts << tr("%1: only the input section so far (its run is still going, or it ended with an error); "
                "shown once it is complete")
                 .arg(inputsOnly.join(", "));
  if (!waiting.isEmpty())
    parts << tr("Waiting for a complete file: %1 (showing the last complete reading)").arg(waiting.join(", "));
  if (!missing.isEmpty()) parts << tr("Disappeared: %1").arg(missing.join(", "));
  if (parts.isEmpty()) {
    if (files_.empty()) return tr("Open a results file with File > Open or drop it here");
    return tr("%n file(s) open", nullptr, static_cast<int>(files_.size()));
  }
  return parts.join(QStringLiteral(" \u2014 "));
}

}  // namespace rollcoater
