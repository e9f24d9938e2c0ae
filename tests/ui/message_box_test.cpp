// The two modal boxes on their own: window flags, width, place.
#include "ui/windows/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/qt_test_support.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

struct TBoxSeen {
  Qt::WindowFlags Flags;
  QSize Size;
  QRect Frame;
};

// Shows a box and tells what it looked like while it was open.
TBoxSeen Show(bool error, const QString& title, const QString& text) {
  TBoxSeen seen;
  TModalWatcher watcher([&](QWidget* box) {
    seen.Flags = box->windowFlags();
    seen.Size = box->size();
    seen.Frame = box->frameGeometry();
    TModalWatcher::PressEnter(box);
  });
  QWidget owner;
  owner.show();
  if (error)
    ShowErrorReport(&owner, title, text);
  else
    ShowSimpleMessage(&owner, title, text);
  EXPECT_EQ(watcher.StuckCount(), 0);
  EXPECT_EQ(watcher.Seen().size(), 1u);
  return seen;
}

// Both boxes ask for a title bar with the close box and the system menu, and
// no minimise, maximise or help button.
TEST(MessageBoxes, FlagsWithoutMinimiseOrMaximise) {
  for (bool error : {false, true}) {
    SCOPED_TRACE(error ? "error report" : "simple message");
    const Qt::WindowFlags flags = Show(error, "Rollcoater", "Improper input value !").Flags;
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  }
}

// A short message under a long caption: the box is as wide as the caption
// needs; a long message keeps the width its text asks for.
TEST(MessageBoxes, WideEnoughForTheCaption) {
  const QString longCaption = QStringLiteral("Reverse roll coater calculation with a long caption");
  const QString shortText = QStringLiteral("OK");
  const QString longText = QString(QStringLiteral("The calculation ended. ")).repeated(6);
  struct TCase {
    const char* What;
    QString Caption;
    QString Text;
  };
  const TCase cases[] = {
      {"short caption, short text", "R", shortText},
      {"the program's caption", "Rollcoater", shortText},
      {"long caption, short text", longCaption, shortText},
      {"short caption, long text", "R", longText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    for (bool error : {false, true}) {
      const TBoxSeen seen = Show(error, c.Caption, c.Text);
      // No box is wider than the screen.
      const QRect screen = QApplication::primaryScreen()->availableGeometry();
      EXPECT_GE(seen.Size.width(), std::min(CaptionWidth(c.Caption), screen.width()));
      const QPoint centre = screen.center();
      EXPECT_LE((seen.Frame.center() - centre).manhattanLength(), 1);
    }
  }
  EXPECT_GT(CaptionWidth(longCaption), CaptionWidth("R") + 200);
}

}  // namespace
}  // namespace rollcoater
