#pragma once
// Test support for the windows: the application object, a temporary current
// folder, and a watcher that deals with modal windows while a call runs.
#include <QColor>
#include <QDir>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"

// Readable values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}
QT_END_NAMESPACE

namespace rollcoater::test {

// The process's current folder is a fresh temporary one while this lives.
class TTemporaryCurrentFolder {
public:
  TTemporaryCurrentFolder();
  ~TTemporaryCurrentFolder();
  QString Path() const;
  QString FilePath(const QString& name) const { return QDir(Path()).filePath(name); }

private:
  QTemporaryDir Folder;
  QString Previous;
};

// What a modal window showed when the watcher found it.
struct TSeenModal {
  QString ClassName;
  QString ObjectName;
  QString Title;
  bool MessageBox = false;
  QString Text;        // message boxes only
  int Icon = -1;       // QMessageBox::Icon, message boxes only
  int ButtonCount = 0; // message boxes only
  QRect Frame;
  bool ApplicationModal = false;
};

// Watches for modal windows on a timer while the code under test runs its
// modal loops; for each new one it records what it shows and hands it to the
// handler, which is expected to close it (by default: Enter on the focused
// control). A window that stays open for two seconds is closed by force and
// counted as stuck, so a test fails instead of hanging.
class TModalWatcher {
public:
  using THandler = std::function<void(QWidget* modal)>;
  explicit TModalWatcher(THandler handler = PressEnter);

  const std::vector<TSeenModal>& Seen() const { return SeenModals; }
  int StuckCount() const { return Stuck; }

  static void PressEnter(QWidget* modal);
  static void PressKey(QWidget* modal, int key);

private:
  void Tick();

  THandler Handler;
  QTimer Timer;
  QPointer<QWidget> Current;
  int TicksOpen = 0;
  int Stuck = 0;
  std::vector<TSeenModal> SeenModals;
};

// Makes files and folders below root: a path ending with "/" is a folder,
// any other an empty file; missing folders on the way are made too.
void MakeTree(const QString& root, const QStringList& paths);

// Reads a whole file as bytes; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// The main window and its finish dialog, made as at start-up, in a temporary
// current folder. A test makes its folder tree first, then calls CreateWindows.
class TWindowTest : public testing::Test {
protected:
  void CreateWindows() {
    Form = std::make_unique<TForm1>();
    Finish = std::make_unique<TFinishForm>(Form.get());
    Form->SetFinishForm(Finish.get());
  }
  void TearDown() override {
    Finish.reset();
    Form.reset();
  }

  TTemporaryCurrentFolder Folder;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TFinishForm> Finish;
};

// True when two icon modes give different images at 18 x 18.
bool IconModesDiffer(const QIcon& icon, QIcon::Mode a, QIcon::Mode b);

}  // namespace rollcoater::test
