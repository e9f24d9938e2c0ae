/*
 * Gives the window tests one QApplication, a temporary current folder and timed answers to modal
 * windows. A modal call holds the test in a nested event loop, so a watcher must exist before that
 * call; the loop then delivers the ticks that record the window, hand it over and, if need be,
 * force it shut. The current folder is process-wide state, restored by the guard's destructor.
 */
#include "tests/ui/qt_test_support.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace rollcoater::test {

namespace {

// One application object for the whole test program.
class TQtEnvironment : public testing::Environment {
public:
  void SetUp() override {
    // QApplication keeps referring to argc and argv while it lives, so they must outlast SetUp.
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    App = new QApplication(argc, argv);
    // Closing a main window in one test must not end the event loops of the next.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    delete App;
    App = nullptr;
  }

private:
  QApplication* App = nullptr;
};

// Registered during static initialisation, so SetUp runs before the first test; gtest owns and
// deletes the object.
[[maybe_unused]] testing::Environment* const QtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

constexpr int TickMs = 10;
// 200 ticks of 10 ms: the 201st tick after the one that found the window forces it shut.
constexpr int StuckTicks = 200;

}  // namespace

TTemporaryCurrentFolder::TTemporaryCurrentFolder() : Previous(QDir::currentPath()) {
  EXPECT_TRUE(Folder.isValid());
  EXPECT_TRUE(QDir::setCurrent(Folder.path()));
}

// This body runs before Folder is destroyed, so the process has left the temporary folder when it
// is removed.
TTemporaryCurrentFolder::~TTemporaryCurrentFolder() { QDir::setCurrent(Previous); }

QString TTemporaryCurrentFolder::Path() const { return QFileInfo(Folder.path()).canonicalFilePath(); }

TModalWatcher::TModalWatcher(THandler handler) : Handler(std::move(handler)) {
  QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
  Timer.start(TickMs);
}

void TModalWatcher::Tick() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    Current = nullptr;
    return;
  }
  if (modal == Current) {
    if (++TicksOpen > StuckTicks) {
      ++Stuck;
      modal->close();
      // Ends the dialog's exec() even if it ignored the close event.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
      Current = nullptr;
    }
    return;
  }
  TSeenModal seen;
  seen.ClassName = QString::fromLatin1(modal->metaObject()->className());
  seen.ObjectName = modal->objectName();
  seen.Title = modal->windowTitle();
  seen.Frame = modal->frameGeometry();
  seen.ApplicationModal = modal->windowModality() == Qt::ApplicationModal;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    seen.MessageBox = true;
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.ButtonCount = int(box->buttons().size());
  }
  SeenModals.push_back(seen);
  TicksOpen = 0;
  Current = modal;
  Handler(modal);
  // Forgets a window the handler closed, so the same object shown again before the next tick
  // counts as new.
  if (Current != nullptr && !Current->isVisible()) Current = nullptr;
}

void TModalWatcher::PressKey(QWidget* modal, int key) {
  QWidget* target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
  QTest::keyClick(target, Qt::Key(key));
}

void TModalWatcher::PressEnter(QWidget* modal) { PressKey(modal, Qt::Key_Return); }

void MakeTree(const QString& root, const QStringList& paths) {
  const QDir dir(root);
  for (const QString& path : paths) {
    if (path.endsWith(QLatin1Char('/'))) {
      ASSERT_TRUE(dir.mkpath(path)) << path.toStdString();
      continue;
    }
    // For "a/b.txt" this makes "a"; a bare file name gives ".", the root itself.
    ASSERT_TRUE(dir.mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(dir.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  }
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool IconModesDiffer(const QIcon& icon, QIcon::Mode a, QIcon::Mode b) {
  return icon.pixmap(QSize(18, 18), a).toImage() != icon.pixmap(QSize(18, 18), b).toImage();
}

}  // namespace rollcoater::test
