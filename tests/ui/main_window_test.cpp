/*
 * Compares the main window as built and as drawn with fixed tables of positions, texts, fonts and
 * colours, then checks how it resizes, closes and lists files. The fixture builds the windows
 * before each test but does not show them, so tests that need pixels, focus or visibility call
 * show() first. Controls are reached by object name or through the form's members, and drawing is
 * judged from grabbed images, whose pixels are device pixels and not window pixels. The last test
 * calls the folder listing directly and needs no window.
 */
#include "ui/windows/calender_main.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"
#include "ui/art/gap_picture.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/folder_listing.h"
#include "ui/windows/bevel_panel.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/group_box.h"
#include "ui/windows/picture_box.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

// Each test gets a new fixture object and so its own windows: a resize, a close or a changed list
// in one test cannot reach the next.
class MainWindow : public test::TWindowTest {
protected:
  void SetUp() override {
    CreateWindows();
  }

  // The search goes through all levels below the form, so a field inside a group box is found by
  // its name alone. The result is null if no widget has the name.
  QWidget* Control(const char* name) const { return Form->findChild<QWidget*>(name); }

};

// A control of the window: where it sits, what it says, how it looks.
struct TControlCase {
  const char* Name;
  // The class name as the meta-object gives it, namespace included. It must be the widget's own
  // class: a base class name does not match.
  const char* Kind;
  // Object name of the direct parent. The position in Geometry is relative to this parent, not to
  // the window.
  const char* Parent;
  // The position counts even when the size is empty: {12, 16, 0, 0} still demands (12, 16) and
  // takes only the size from sizeHint().
  QRect Geometry;  // an empty size: sized to its text
  const char* Text;
  int PixelSize;
  QColor Colour;  // invalid: the window-text colour
  bool Enabled;
  Qt::FocusPolicy Focus;
};

// Kinds not named here give a null string, which compares equal to the empty text in the table. A
// button's text keeps its ampersand, as in "Close(&C)".
QString TextOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  return {};
}

// Line edits paint their text with another palette role than labels do. The Active group is named
// outright so that a disabled field such as Edit5 is compared by its normal colour, not its greyed
// one.
QColor TextColourOf(QWidget* w) {
  return w->palette().color(QPalette::Active,
                            qobject_cast<QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText);
}

TEST_F(MainWindow, ControlsTable) {
  // A default-constructed QColor is invalid, which makes "none" the mark for the window-text
  // colour.
  const QColor blue(0, 0, 255), red(255, 0, 0), black(0, 0, 0), none;
  constexpr auto no = Qt::NoFocus, click = Qt::ClickFocus, tab = Qt::StrongFocus;
  const TControlCase controls[] = {
      {"Panel1", "rollcoater::TBevelPanel", "Form1", {0, 0, 635, 447}, "", 12, none, true, no},
      {"GroupBox1", "rollcoater::TGroupBox", "Panel1", {317, 12, 311, 172}, "Input Data", 13, none, true, no},
      {"Panel2", "rollcoater::TBevelPanel", "Panel1", {22, 33, 273, 328}, "", 12, none, true, no},
      {"Image1", "rollcoater::TPictureBox", "Panel2", {2, 2, 269, 324}, "", 12, none, true, no},
      {"BitBtn4", "QPushButton", "Panel1", {185, 389, 100, 40}, "Close(&C)", 16, none, true, click},
      {"DriveComboBox1", "rollcoater::TDriveComboBox", "Panel1", {320, 203, 144, 18}, "", 12, none, true, click},
      {"FileListBox1", "rollcoater::TFileListBox", "Panel1", {482, 201, 144, 177}, "", 12, none, true, click},
      {"DirectoryListBox1", "rollcoater::TDirectoryListBox", "Panel1", {320, 237, 144, 139}, "", 12, none, true, click},
      {"GroupBox5", "rollcoater::TGroupBox", "Panel1", {322, 392, 141, 49}, "Save File Name", 13, red, true, no},
      {"Edit11", "QLineEdit", "GroupBox5", {20, 16, 101, 20}, "result.txt", 12, black, true, tab},
      {"BitBtn1", "QPushButton", "Panel1", {50, 388, 100, 40}, "OK", 16, none, true, click},
      {"Label4", "QLabel", "GroupBox1", {12, 16, 0, 0}, "Roll Radius R1 (cm) ", 13, blue, true, no},
      {"Edit1", "QLineEdit", "GroupBox1", {228, 16, 60, 21}, "10.0", 13, none, true, tab},
      {"Label1", "QLabel", "GroupBox1", {13, 39, 0, 0}, "Roll Radius R2 (cm) ", 13, blue, true, no},
      {"Edit2", "QLineEdit", "GroupBox1", {228, 38, 60, 21}, "5.0", 13, none, true, tab},
      {"Label6", "QLabel", "GroupBox1", {13, 62, 0, 0}, "Roll Speed U1 (cm/s) ", 13, blue, true, no},
      {"Edit3", "QLineEdit", "GroupBox1", {229, 58, 60, 21}, "50.0", 13, none, true, tab},
      {"Label2", "QLabel", "GroupBox1", {12, 82, 0, 0}, "Roll Speed U2 (cm/s) ", 13, blue, true, no},
      {"Edit4", "QLineEdit", "GroupBox1", {230, 77, 60, 21}, "-10.0", 13, none, true, tab},
      {"Label5", "QLabel", "GroupBox1", {13, 102, 0, 0}, "Minimum Gap H0 (cm) ", 13, blue, true, no},
      {"Edit5", "QLineEdit", "GroupBox1", {231, 100, 60, 21}, "0.25", 13, none, false, tab},
      {"Label7", "QLabel", "GroupBox1", {14, 122, 0, 0}, "Inlet Stagnation Point X2 (cm) ", 13, blue, true, no},
      {"Edit6", "QLineEdit", "GroupBox1", {231, 120, 60, 21}, "-4.0", 13, none, true, tab},
      {"Label9", "QLabel", "GroupBox1", {14, 144, 0, 0}, "Viscosity \u03bc(Pa.s) ", 13, blue, true, no},
      {"Edit7", "QLineEdit", "GroupBox1", {231, 141, 60, 21}, "0.05", 13, none, false, tab},
  };
  const QColor windowText = Form->palette().color(QPalette::WindowText);
  for (const TControlCase& c : controls) {
    SCOPED_TRACE(c.Name);
    QWidget* w = Control(c.Name);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), c.Kind);
    EXPECT_EQ(w->parentWidget()->objectName(), c.Parent);
    EXPECT_EQ(w->pos(), c.Geometry.topLeft());
    const QSize size = c.Geometry.isEmpty() ? w->sizeHint() : c.Geometry.size();
    EXPECT_EQ(w->size(), size) << (c.Geometry.isEmpty() ? "sized to its text" : "");
    EXPECT_EQ(TextOf(w), QString::fromUtf8(c.Text));
    EXPECT_EQ(w->font().pixelSize(), c.PixelSize);
    // font() returns the family asked for, not the one the system found for it, so this holds on a
    // machine without the font too.
    EXPECT_EQ(w->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_FALSE(w->font().italic());
    EXPECT_FALSE(w->font().bold());
    EXPECT_EQ(TextColourOf(w), c.Colour.isValid() ? c.Colour : windowText);
    EXPECT_EQ(w->isEnabled(), c.Enabled);
    // A disabled field cannot take the focus whatever its policy.
    if (c.Enabled) {
      EXPECT_EQ(w->focusPolicy(), c.Focus);
    }
  }
}

TEST_F(MainWindow, WindowFrameAndLabels) {
  EXPECT_EQ(Form->windowTitle(), "Reverse Roll Coater");
  EXPECT_EQ(Form->size(), QSize(635, 447));
  EXPECT_EQ(Form->font().pixelSize(), 12);
  const Qt::WindowFlags flags = Form->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
  // With no minimum size the window can be made smaller than its design size, which the resizing
  // test relies on when it goes down to 400 by 300.
  EXPECT_EQ(Form->minimumSize(), QSize(0, 0));
  auto* panel = Form->findChild<TBevelPanel*>("Panel1");
  EXPECT_EQ(panel->BevelOuter(), TBevel::Raised);
  EXPECT_EQ(panel->BevelInner(), TBevel::Lowered);
  // Each input label ends before its field starts.
  const std::pair<const char*, const char*> rows[] = {{"Label4", "Edit1"}, {"Label1", "Edit2"},
      {"Label6", "Edit3"}, {"Label2", "Edit4"}, {"Label5", "Edit5"}, {"Label7", "Edit6"},
      {"Label9", "Edit7"}};
  // Label and field share a parent, so their coordinates compare directly. The labels take their
  // width from the text and font, so a wider font could push one into its field.
  for (const auto& [label, field] : rows)
    EXPECT_LT(Control(label)->geometry().right(), Control(field)->x()) << label;
}

// The picture stands at its natural size from the top-left corner, drawn for
// the screen's pixel density, and the box cuts off what does not fit.
TEST_F(MainWindow, PictureAtNaturalSizeFromTopLeft) {
  Form->show();
  auto* image = Form->findChild<TPictureBox*>("Image1");
  ASSERT_NE(image, nullptr);
  const qreal ratio = image->devicePixelRatioF();
  const QImage picture = DrawGapPicture(ratio);
  // Images of different formats never compare equal, so the pixmap's image is first brought to the
  // format DrawGapPicture returns.
  EXPECT_EQ(image->Picture().toImage().convertToFormat(QImage::Format_RGB888), picture);
  // The division by the ratio may leave a fraction: at 1.5 the picture is 428 by 488 device
  // pixels, which is 285.33 by 325.33 and rounds to 285 by 325.
  EXPECT_EQ(image->Picture().deviceIndependentSize().toSize(),
            QSize(GapPictureWidth, GapPictureHeight));
  const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB888);
  const QRect overlap = shown.rect() & picture.rect();
  // Without a minimum overlap the comparison below could pass on a few pixels. The products are
  // rounded down so that a partly covered edge pixel does not count as missing.
  ASSERT_GE(overlap.width(), int(GapPictureShownWidth * ratio));
  ASSERT_GE(overlap.height(), int(GapPictureShownHeight * ratio));
  EXPECT_EQ(shown.copy(overlap), picture.copy(overlap));
}

// The device pixel that shows a window pixel, at the picture's pixel ratio.
QRgb PixelAt(const QImage& image, int x, int y) {
  const qreal r = image.devicePixelRatio();
  // Taking the middle of the window pixel avoids a device pixel shared with its neighbour. At 1.5,
  // window pixel 1 covers 1.5 to 3: its middle gives 2, while its left edge would give 1, which
  // also belongs to window pixel 0.
  return image.pixel(int((x + 0.5) * r), int((y + 0.5) * r));
}

// The group boxes: the caption on the frame's top line, which runs at half the
// caption's height, the frame etched (dark, light below and right), the group
// in the panel's colour, the first rows inside the frame clear of the line.
TEST_F(MainWindow, GroupBoxesFramedOnTheCaption) {
  Form->show();
  const QRgb panel = Form->Panel1->palette().color(QPalette::Window).rgb();
  for (const char* name : {"GroupBox1", "GroupBox5"}) {
    SCOPED_TRACE(name);
    auto* group = Form->findChild<TGroupBox*>(name);
    ASSERT_NE(group, nullptr);
    const QFontMetrics metrics(group->font());
    const int top = group->FrameTop();
    // The etched line is two pixels thick, dark at top and light at top + 1. A caption 16 pixels
    // high puts them at 7 and 8, on either side of its middle.
    EXPECT_EQ(top, metrics.height() / 2 - 1);
    EXPECT_EQ(group->CaptionRect(), QRect(8, 0, metrics.horizontalAdvance(group->title()), metrics.height()));
    // Direct children only, because y() counts from the widget's own parent and deeper widgets
    // would be measured from elsewhere.
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_GT(child->y(), top + 1) << qPrintable(child->objectName());

    const QImage drawn = group->grab().toImage();
    const QRgb dark = group->palette().color(QPalette::Dark).rgb();
    const QRgb light = group->palette().color(QPalette::Light).rgb();
    // Last column and row inside the group: 310 and 171 for GroupBox1, which is 311 by 172.
    const int right = group->width() - 1, bottom = group->height() - 1;
    const int x = right - 10;  // right of the caption
    EXPECT_EQ(PixelAt(drawn, x, top - 1), panel) << "above the line";
    EXPECT_EQ(PixelAt(drawn, x, top), dark);
    EXPECT_EQ(PixelAt(drawn, x, top + 1), light);
    EXPECT_EQ(PixelAt(drawn, 0, bottom / 2), dark);
    EXPECT_EQ(PixelAt(drawn, 1, bottom / 2), light);
    EXPECT_EQ(PixelAt(drawn, right - 1, bottom / 2), dark);
    EXPECT_EQ(PixelAt(drawn, right, bottom / 2), light);
    EXPECT_EQ(PixelAt(drawn, x, bottom - 1), dark);
    EXPECT_EQ(PixelAt(drawn, x, bottom), light);
    EXPECT_EQ(PixelAt(drawn, 4, bottom - 4), panel) << "inside";
    // The caption covers the line: no frame pixels under its middle.
    const QRect caption = group->CaptionRect();
    // A column counts as frame only if it is dark with light right below, since a pixel of the
    // lettering could match one of the two colours by chance.
    int framePixels = 0;
    for (int cx = caption.left() + 2; cx < caption.right() - 2; ++cx)
      framePixels += PixelAt(drawn, cx, top) == dark && PixelAt(drawn, cx, top + 1) == light;
    EXPECT_EQ(framePixels, 0);
  }
}

TEST_F(MainWindow, GlyphButtons) {
  for (const char* name : {"BitBtn1", "BitBtn4"}) {
    SCOPED_TRACE(name);
    auto* button = Form->findChild<QPushButton*>(name);
    EXPECT_EQ(button->iconSize(), QSize(18, 18));
    EXPECT_TRUE(test::IconModesDiffer(button->icon(), QIcon::Normal, QIcon::Disabled));
  }
  // OK is the default from the start, before any control has had the focus.
  EXPECT_TRUE(Form->BitBtn1->isDefault());
  EXPECT_FALSE(Form->BitBtn4->isDefault());
}

// Only the framed background follows the window's size.
TEST_F(MainWindow, ResizingMovesNothingButPanel1) {
  Form->show();
  std::vector<std::pair<QWidget*, QRect>> before;
  for (QWidget* w : Form->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && w != Form->Panel1) before.emplace_back(w, w->geometry());
  // Guards the loop below against passing on an empty or nearly empty list.
  ASSERT_GT(before.size(), 20u);
  // Larger, smaller, then back to the design size. Every step is compared with the geometry from
  // before the first resize, so small shifts cannot add up unseen.
  for (QSize size : {QSize(900, 700), QSize(400, 300), QSize(635, 447)}) {
    Form->resize(size);
    QApplication::processEvents();
    EXPECT_EQ(Form->Panel1->geometry(), QRect(QPoint(0, 0), size));
    for (const auto& [w, geometry] : before) EXPECT_EQ(w->geometry(), geometry) << qPrintable(w->objectName());
  }
}

TEST_F(MainWindow, CentredOnScreenWithFocusInEdit1) {
  Form->show();
  Form->activateWindow();
  // The application has no focus widget until one of its windows is active, so the focus checks
  // below must wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  const QPoint centre = Form->screen()->availableGeometry().center();
  // By the outer frame; at a higher pixel density the frame's width in
  // pixels of the window may be a fraction, rounded either way.
  EXPECT_LE((Form->frameGeometry().center() - centre).manhattanLength(), 2);
  // The first focus also selects the field's whole text, so typing replaces the value at once.
  EXPECT_EQ(QApplication::focusWidget(), Form->Edit1);
  EXPECT_EQ(Form->Edit1->selectedText(), "10.0");
}

// Close, like every other way of closing, goes ahead without a question. The
// window is the one whose closing ends the program (the end-to-end test sees
// the program quit).
TEST_F(MainWindow, ClosesWithoutQuestion) {
  EXPECT_TRUE(Form->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_TRUE(Form->isWindow());
  // The second round shows the same form again: closing hides the window but must leave the object
  // alive.
  for (const char* way : {"button", "close box"}) {
    SCOPED_TRACE(way);
    Form->show();
    // Set up before the close, so that a question box opened by it would be recorded.
    TModalWatcher watcher;
    if (QString(way) == "button")
      QTest::mouseClick(Form->BitBtn4, Qt::LeftButton);
    else
      EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(watcher.Seen().empty());
  }
}

TEST_F(MainWindow, FileListShowsTheFolderFiles) {
  // The folder is still empty here. The files made below are expected in the list only after
  // RefreshFileList() has read it.
  EXPECT_EQ(Form->FileListBox1->count(), 0);
  for (const char* name : {"b.txt", "A.txt", ".hidden", "c.DAT"}) {
    QFile file(Folder.FilePath(name));
    // Opening for writing creates the file, and the QFile closes it at the end of each round.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(Folder.Path()).mkdir("sub"));
  Form->RefreshFileList();
  QStringList shown;
  for (int i = 0; i < Form->FileListBox1->count(); ++i) shown << Form->FileListBox1->item(i)->text();
  EXPECT_EQ(shown, QStringList({"A.txt", "b.txt", "c.DAT"}));
}

TEST(FolderFiles, RegularVisibleFilesSortedWithoutRegardToCase) {
  test::TTemporaryCurrentFolder folder;
  // "a.TXT" and "A.txt" differ in case only and need a file system that keeps them apart. They are
  // created in the opposite order to the one expected, so creation order cannot pass for sorting.
  for (const char* name : {"b", "B2", "a.TXT", "A.txt", "_x", ".profile", "Zeta", "alpha"}) {
    QFile file(folder.FilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(folder.Path()).mkdir("Folder"));
  // The link points to a regular file and must still be left out, like the subfolder and the dot
  // file.
  ASSERT_TRUE(QFile::link(folder.FilePath("b"), folder.FilePath("link")));
  // "b" before "B2" shows that case is ignored, as capitals would otherwise come first. "A.txt"
  // before "a.TXT" settles names equal but for case, and "_x" leads because the underscore sorts
  // before small letters, though after capitals.
  EXPECT_EQ(ListFolderFiles(folder.Path()),
            QStringList({"_x", "A.txt", "a.TXT", "alpha", "b", "B2", "Zeta"}));
}

}  // namespace
}  // namespace rollcoater
