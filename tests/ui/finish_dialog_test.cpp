/*
 * Checks the fixed look of the finish dialog and how it behaves while shown modally. One test
 * builds the form without showing it and compares its window, labels, panel and button with
 * literal values. The other two call ShowModal, which holds the test until the dialog closes, so
 * whatever the user would do runs inside a TModalWatcher callback during that call. The callback
 * also notes the state of the open dialog in local variables, and these are checked once ShowModal
 * has returned. Each callback has to close the form, and the watcher must exist before the showing
 * starts.
 */
#include "ui/windows/calc_finished.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"
#include "ui/windows/bevel_panel.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

// Parent is the object name of the widget that directly holds the label, and At is relative to
// that widget, so the position of Label1 counts from the corner of Panel1 and not of the form.
struct TLabelCase {
  const char* Name;
  const char* Parent;
  QPoint At;
  const char* Text;
  int PixelSize;
  QColor Colour;  // invalid: the window-text colour
};

TEST(FinishDialog, ControlsAndTexts) {
  TFinishForm form;
  EXPECT_EQ(form.objectName(), "FinishForm");
  EXPECT_EQ(form.windowTitle(), "Finsh");
  EXPECT_FALSE(form.isVisible());
  // Size, minimum and maximum are equal, which is what keeps the user from resizing the dialog.
  EXPECT_EQ(form.size(), QSize(305, 202));
  EXPECT_EQ(form.minimumSize(), QSize(305, 202));
  EXPECT_EQ(form.maximumSize(), QSize(305, 202));
  EXPECT_EQ(form.font().pixelSize(), 12);
  EXPECT_EQ(form.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));

  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

  // Rows without a colour of their own are compared with this one, read from the form so that the
  // test holds under whatever palette the desktop supplies.
  const QColor windowText = form.palette().color(QPalette::WindowText);
  const TLabelCase labels[] = {
      {"Label2", "FinishForm", {121, 133}, "2008.8.10", 15, QColor()},
      {"Label4", "FinishForm", {111, 76}, "Version 1.2", 16, QColor(128, 0, 0)},
      {"Label1", "Panel1", {18, 16}, "Calculation is successfully finished !", 16, QColor(0, 0, 255)},
  };
  for (const TLabelCase& c : labels) {
    SCOPED_TRACE(c.Name);
    auto* label = form.findChild<QLabel*>(c.Name);
    // Ends the test at a missing label, since the lines below dereference the pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget()->objectName(), c.Parent);
    EXPECT_EQ(label->pos(), c.At);
    EXPECT_EQ(label->text(), c.Text);
    EXPECT_EQ(label->font().pixelSize(), c.PixelSize);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.Colour.isValid() ? c.Colour : windowText);
    EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
    // QRect::right() is the last column inside the rectangle, x + width - 1, so in the 305 pixel
    // wide form a label may reach column 304.
    EXPECT_LE(label->geometry().right(), label->parentWidget()->width() - 1) << "fits its parent";
  }

  auto* panel = form.findChild<TBevelPanel*>("Panel1");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->geometry(), QRect(16, 16, 273, 49));
  EXPECT_EQ(panel->BevelOuter(), TBevel::Raised);
  EXPECT_EQ(panel->BevelInner(), TBevel::None);
  EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);

  auto* button = form.findChild<QPushButton*>("BitBtn1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), QRect(113, 160, 85, 30));
  EXPECT_EQ(button->text(), "OK");
  EXPECT_TRUE(button->isDefault());
  EXPECT_EQ(button->iconSize(), QSize(18, 18));
  EXPECT_TRUE(test::IconModesDiffer(button->icon(), QIcon::Normal, QIcon::Disabled));
  EXPECT_EQ(button->font().pixelSize(), 12);

  // From top to bottom: the framed message, the version, the date, the button.
  EXPECT_LT(panel->geometry().bottom(), form.findChild<QLabel*>("Label4")->y());
  // bottom() is likewise the last row inside, so a strict comparison rules out overlap: the panel
  // ends at 16 + 49 - 1 = 64, above Label4 at 76.
  EXPECT_LT(form.findChild<QLabel*>("Label4")->geometry().bottom(), form.findChild<QLabel*>("Label2")->y());
  EXPECT_LT(form.findChild<QLabel*>("Label2")->geometry().bottom(), button->y());
}

// Each way of closing ends the modal showing and hides the dialog; Escape,
// tried first every time, does nothing.
TEST(FinishDialog, ClosedByEnterSpaceClickAndCloseBoxButNotEscape) {
  struct TCloseCase {
    const char* Way;
    std::function<void(TFinishForm*)> Close;
  };
  const TCloseCase cases[] = {
      {"Enter on the button", [](TFinishForm* f) { QTest::keyClick(f->BitBtn1, Qt::Key_Return); }},
      {"Enter on the dialog", [](TFinishForm* f) { QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"Space on the button", [](TFinishForm* f) { QTest::keyClick(f->BitBtn1, Qt::Key_Space); }},
      {"click on the button", [](TFinishForm* f) { QTest::mouseClick(f->BitBtn1, Qt::LeftButton); }},
      {"close box", [](TFinishForm* f) { f->close(); }},
  };
  // One form serves all the cases, so each round also shows that the dialog can be opened again
  // after the previous way of closing it.
  TFinishForm form;
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.Way);
    bool stayedOpenOnEscape = false;
    bool focusOnButton = false;
    TModalWatcher watcher([&](QWidget*) {
      // Read before any key is sent, so it tells where the focus is when the dialog opens.
      focusOnButton = form.focusWidget() == form.BitBtn1;
      TModalWatcher::PressKey(&form, Qt::Key_Escape);
      QTest::keyClick(form.BitBtn1, Qt::Key_Escape);
      // Must come before the closing action, after which the form is hidden in either case.
      stayedOpenOnEscape = form.isVisible();
      c.Close(&form);
    });
    form.ShowModal();
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].ObjectName, "FinishForm");
    EXPECT_TRUE(watcher.Seen()[0].ApplicationModal);
    EXPECT_TRUE(stayedOpenOnEscape);
    EXPECT_TRUE(focusOnButton);
    EXPECT_FALSE(form.isVisible());
  }
}

// Shows the same form three times; the position is recorded at the start of each showing.
TEST(FinishDialog, CentredFirstThenWhereTheUserLeftIt) {
  TFinishForm form;
  const QPoint moved(37, 41);
  std::vector<QRect> frames;
  int showing = 0;
  TModalWatcher watcher([&](QWidget*) {
    frames.push_back(form.frameGeometry());
    // The frame of this showing is already stored, so frames[1] still holds the first position and
    // the move appears in frames[2].
    if (++showing == 2) form.move(moved);  // the user drags it away
    QTest::keyClick(form.BitBtn1, Qt::Key_Return);
  });
  for (int i = 0; i < 3; ++i) form.ShowModal();
  ASSERT_EQ(frames.size(), 3u);
  const QPoint centre = form.screen()->availableGeometry().center();
  // Allows one pixel in total, because centring whole-pixel rectangles with an even width or
  // height has to round.
  EXPECT_LE((frames[0].center() - centre).manhattanLength(), 1);
  EXPECT_EQ(frames[1].topLeft(), frames[0].topLeft());
  // For a window, move() places the corner of the frame and not of the client area, so
  // frameGeometry() is the matching value.
  EXPECT_EQ(frames[2].topLeft(), moved);
}

}  // namespace
}  // namespace rollcoater
