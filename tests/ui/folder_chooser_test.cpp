// The folder chooser of the main window against a folder tree made for each
// test: drive selector, folder list and file list, and where the results file
// goes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/ui/qt_test_support.h"
#include "ui/art/folder_glyphs.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/folder_chooser.h"
#include "ui/folder_chooser/folder_listing.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

// An icon as a screen of the application's pixel density shows it.
QImage IconImage(const QIcon& icon) {
  return icon.pixmap(QSize(ChooserGlyphSize, ChooserGlyphSize), qApp->devicePixelRatio())
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

QImage Glyph(const QImage& glyph) { return glyph.convertToFormat(QImage::Format_ARGB32); }

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

int RowOf(const TDirectoryListBox* list, const QString& folder) {
  for (int row = 0; row < list->count(); ++row)
    if (list->FolderAt(row) == folder) return row;
  return -1;
}

void ClickRow(QListWidget* list, int row, bool twice) {
  ASSERT_NE(list->item(row), nullptr) << row;
  // A double-click comes as press, release, double-click, release.
  list->scrollToItem(list->item(row));
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (twice) {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  }
}

// The main window opened in a fresh folder that holds a small tree.
class FolderChooser : public test::TWindowTest {
protected:
  void SetUp() override {
    test::MakeTree(Folder.Path(), {"beta/", "Alpha/inner/", "Alpha/a.txt", ".cache/", "b.txt",
                                   "A.txt", ".hidden", "c.DAT"});
    CreateWindows();
    Form->show();
  }

  QString Sub(const QString& name) const { return Folder.FilePath(name); }
  TDirectoryListBox* Folders() const { return Form->DirectoryListBox1; }
  TFileListBox* Files() const { return Form->FileListBox1; }

  // Double-clicks the folder's row; it must be in the list.
  void Open(const QString& folder) {
    const int row = RowOf(Folders(), folder);
    ASSERT_GE(row, 0) << folder.toStdString();
    ClickRow(Folders(), row, true);
  }

  // Presses OK; closes whatever box or dialog the run shows and tells what it was.
  QStringList Run() {
    TModalWatcher watcher;
    Form->BitBtn1Click();
    EXPECT_EQ(watcher.StuckCount(), 0);
    QStringList seen;
    for (const test::TSeenModal& modal : watcher.Seen())
      seen << (modal.MessageBox ? modal.Text : modal.ObjectName);
    return seen;
  }

};

TEST_F(FolderChooser, StartsAtTheCurrentFolder) {
  const QString start = Folder.Path();
  // Drive selector: the drive that holds the folder, with its glyph.
  TDriveComboBox* drives = Form->DriveComboBox1;
  ASSERT_GT(drives->count(), 0);
  EXPECT_EQ(drives->itemText(0), "/");
  EXPECT_EQ(drives->SelectedDrive(), DriveOf(drives->Drives(), start));
  EXPECT_EQ(drives->currentText(), drives->SelectedDrive());
  const TDrive& shown = drives->Drives()[drives->currentIndex()];
  const qreal ratio = qApp->devicePixelRatio();
  EXPECT_EQ(IconImage(drives->itemIcon(drives->currentIndex())), Glyph(DriveGlyph(shown.Kind, ratio)));

  // Folder list: the path from the root, then the subfolders one level deeper.
  TDirectoryListBox* folders = Folders();
  const QStringList path = FolderPath(start);
  const QStringList subfolders = {".cache", "Alpha", "beta"};
  ASSERT_EQ(folders->count(), path.size() + subfolders.size());
  EXPECT_EQ(folders->Folder(), start);
  EXPECT_EQ(folders->currentRow(), path.size() - 1);
  EXPECT_EQ(folders->selectedItems().size(), 1);
  for (int row = 0; row < folders->count(); ++row) {
    SCOPED_TRACE(row);
    const bool onPath = row < path.size();
    const QString folder = onPath ? path[row] : Sub(subfolders[row - path.size()]);
    EXPECT_EQ(folders->FolderAt(row), folder);
    EXPECT_EQ(folders->item(row)->text(), row == 0 ? "/" : QFileInfo(folder).fileName());
    EXPECT_EQ(folders->DepthAt(row), onPath ? row : path.size());
    EXPECT_EQ(IconImage(folders->item(row)->icon()), Glyph(FolderGlyph(onPath, ratio)));
    EXPECT_EQ(folders->visualItemRect(folders->item(row)).height(), 16);
  }
  // Each level of depth moves the glyph 8 pixels to the right. The grabbed
  // picture has the screen's pixels; rows and the indent are in the window's.
  const QImage drawn = folders->viewport()->grab().toImage();
  const qreal scale = drawn.devicePixelRatio();
  const auto glyphLeft = [&](int row) {
    const QRect rect = folders->visualItemRect(folders->item(row));
    const QRect device(QPoint(int(std::ceil(rect.left() * scale)), int(std::ceil(rect.top() * scale))),
                       QPoint(int((rect.right() + 1) * scale) - 1, int((rect.bottom() + 1) * scale) - 1));
    for (int x = device.left(); x <= device.right(); ++x)
      for (int y = device.top(); y <= device.bottom(); ++y)
        if (drawn.pixel(x, y) == qRgb(128, 128, 0)) return x / scale;  // the folder's outline
    return -1.0;
  };
  const double rootLeft = glyphLeft(0);
  ASSERT_GE(rootLeft, 0);
  for (int row = 1; row < folders->count(); ++row) {
    if (row != folders->currentRow()) {
      EXPECT_NEAR(glyphLeft(row) - rootLeft, 8 * folders->DepthAt(row), 1 / scale) << row;
    }
  }

  // File list: the ordinary files, by name without regard to case, no glyphs.
  TFileListBox* files = Files();
  EXPECT_EQ(files->Folder(), start);
  EXPECT_EQ(files->Names(), QStringList({"A.txt", "b.txt", "c.DAT"}));
  for (int row = 0; row < files->count(); ++row) {
    EXPECT_TRUE(files->item(row)->icon().isNull());
    EXPECT_EQ(files->visualItemRect(files->item(row)).height(), 12);
  }
}

// A single click only selects; the results file goes where a double-click
// went, and the file list follows.
TEST_F(FolderChooser, DoubleClickMovesTheResultsFile) {
  const QStringList rowsBefore = Rows(Folders());
  ClickRow(Folders(), RowOf(Folders(), Sub("Alpha")), false);
  EXPECT_EQ(Folders()->currentItem()->text(), "Alpha");
  EXPECT_EQ(QDir::currentPath(), Folder.Path());
  EXPECT_EQ(Rows(Folders()), rowsBefore);
  EXPECT_EQ(Files()->Names(), QStringList({"A.txt", "b.txt", "c.DAT"}));
  EXPECT_EQ(Run(), QStringList({"FinishForm"}));
  EXPECT_TRUE(QFile::exists(Sub("result.txt")));
  EXPECT_FALSE(QFile::exists(Sub("Alpha/result.txt")));

  Open(Sub("Alpha"));
  EXPECT_EQ(QDir::currentPath(), Sub("Alpha"));
  EXPECT_EQ(Folders()->Folder(), Sub("Alpha"));
  EXPECT_EQ(Folders()->FolderAt(Folders()->currentRow()), Sub("Alpha"));
  EXPECT_EQ(Folders()->FolderAt(Folders()->count() - 1), Sub("Alpha/inner"));
  EXPECT_EQ(Files()->Names(), QStringList({"a.txt"}));
  EXPECT_EQ(Run(), QStringList({"FinishForm"}));
  EXPECT_TRUE(QFile::exists(Sub("Alpha/result.txt")));
  EXPECT_EQ(Files()->Names(), QStringList({"a.txt", "result.txt"}));
}

// Any row opens its folder: a subfolder, a folder on the path, the current
// folder itself, the root.
TEST_F(FolderChooser, EveryRowOpensItsFolder) {
  struct TCase {
    const char* Row;  // the folder, from the start folder; "/" the root
    const char* What;
    int Subfolders;   // -1: whatever the machine has
  };
  const TCase cases[] = {
      {"Alpha", "a subfolder", 1},
      {"Alpha/inner", "a subfolder without subfolders", 0},
      {"Alpha", "a folder on the path", 1},
      {"Alpha", "the current folder itself", 1},
      {"", "the start folder, on the path", 3},
      {"/", "the root", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QString folder = QString(c.Row) == "/" ? QStringLiteral("/") : QDir::cleanPath(Sub(c.Row));
    Open(folder);
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(Folders()->Folder(), folder);
    EXPECT_EQ(Folders()->FolderAt(Folders()->currentRow()), folder);
    EXPECT_EQ(Files()->Folder(), folder);
    EXPECT_EQ(Files()->Names(), ListFolderFiles(folder));
    const int pathRows = int(FolderPath(folder).size());
    EXPECT_EQ(Folders()->currentRow(), pathRows - 1);
    if (c.Subfolders >= 0) {
      EXPECT_EQ(Folders()->count(), pathRows + c.Subfolders);
    }
  }
}

// Selecting or double-clicking a file changes nothing else.
TEST_F(FolderChooser, FileRowsOnlySelect) {
  const QStringList folderRows = Rows(Folders());
  for (bool twice : {false, true}) {
    ClickRow(Files(), 1, twice);
    EXPECT_EQ(Files()->currentItem()->text(), "b.txt");
    EXPECT_EQ(Form->Edit11->text(), "result.txt");
    EXPECT_EQ(QDir::currentPath(), Folder.Path());
    EXPECT_EQ(Rows(Folders()), folderRows);
    EXPECT_EQ(Files()->Names(), QStringList({"A.txt", "b.txt", "c.DAT"}));
  }
}

// The file list is re-read after a complete run only: a file made behind its
// back shows after that and not after a run that ends early.
TEST_F(FolderChooser, FileListAfterARun) {
  struct TCase {
    const char* Field;
    const char* Text;
    const char* Seen;  // the one message, "error" for the error report, or the dialog
    bool Refreshed;
  };
  const TCase cases[] = {
      {"Edit4", "0", "Improper input value !", false},
      {"Edit11", "", "File can not open!", false},
      {"Edit6", "-6", "error", false},
      {"Edit6", "-4.0", "FinishForm", true},
  };
  const QStringList before = Files()->Names();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Seen);
    test::MakeTree(Folder.Path(), {"new.txt"});
    auto* field = Form->findChild<QLineEdit*>(c.Field);
    const QString text = field->text();
    field->setText(c.Text);
    TModalWatcher watcher;
    Form->BitBtn1Click();
    field->setText(text);
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const test::TSeenModal& seen = watcher.Seen()[0];
    if (QString(c.Seen) == "error") {
      EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    } else {
      EXPECT_EQ(seen.MessageBox ? seen.Text : seen.ObjectName, c.Seen);
    }
    const QStringList refreshed = {"A.txt", "b.txt", "c.DAT", "new.txt", "result.txt"};
    EXPECT_EQ(Files()->Names(), c.Refreshed ? refreshed : before);
  }
}

// The refresh reads the file list's folder and makes it current again.
TEST_F(FolderChooser, RefreshReturnsToTheListedFolder) {
  QDir::setCurrent(Sub("beta"));
  test::MakeTree(Folder.Path(), {"later.txt"});
  Form->RefreshFileList();
  EXPECT_EQ(QDir::currentPath(), Folder.Path());
  EXPECT_EQ(Files()->Names(), QStringList({"A.txt", "b.txt", "c.DAT", "later.txt"}));
}

// A refresh whose folder has gone shows the default error report and leaves
// the file list as it was.
TEST_F(FolderChooser, RefreshOfAFolderThatHasGoneShowsTheErrorReport) {
  Open(Sub("Alpha"));
  ASSERT_EQ(Files()->Names(), QStringList({"a.txt"}));
  ASSERT_TRUE(QDir::setCurrent(Folder.Path()));
  ASSERT_TRUE(QDir(Sub("Alpha")).removeRecursively());
  TModalWatcher watcher;
  Form->RefreshFileList();
  EXPECT_EQ(watcher.StuckCount(), 0);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(watcher.Seen()[0].Title, Form->Title());
  EXPECT_TRUE(watcher.Seen()[0].Text.contains(Sub("Alpha"))) << watcher.Seen()[0].Text.toStdString();
  EXPECT_EQ(Files()->Names(), QStringList({"a.txt"}));
}

// A folder that cannot be entered is reported and nothing moves.
TEST_F(FolderChooser, FolderThatCannotBeEnteredIsReported) {
  struct TCase {
    const char* What;
    std::function<void(const QString&)> Spoil;
  };
  const TCase cases[] = {
      {"removed", [](const QString& path) { ASSERT_TRUE(QDir(path).removeRecursively()); }},
      {"replaced by a file",
       [](const QString& path) {
         ASSERT_TRUE(QDir(path).removeRecursively());
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    test::MakeTree(Folder.Path(), {"doomed/"});
    Open(Folder.Path());  // the list now shows it
    const QString doomed = Sub("doomed");
    const int row = RowOf(Folders(), doomed);
    ASSERT_GE(row, 0);
    c.Spoil(doomed);
    const QStringList folderRows = Rows(Folders());
    const QStringList files = Files()->Names();
    const QString drive = Form->DriveComboBox1->currentText();

    TModalWatcher watcher;
    ClickRow(Folders(), row, true);
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const test::TSeenModal& box = watcher.Seen()[0];
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Title, Form->Title());
    EXPECT_TRUE(box.Text.contains(doomed)) << box.Text.toStdString();
    EXPECT_EQ(QDir::currentPath(), Folder.Path());
    EXPECT_EQ(Folders()->Folder(), Folder.Path());
    EXPECT_EQ(Rows(Folders()), folderRows);
    EXPECT_EQ(Files()->Names(), files);
    EXPECT_EQ(Form->DriveComboBox1->currentText(), drive);
    QFile::remove(doomed);
  }
}

// The three controls on their own, with two drives: the root and a folder of
// the test that stands for a second mount.
class DriveSelector : public testing::Test {
protected:
  void SetUp() override {
    test::MakeTree(Folder.Path(), {"here/", "disk/sub/"});
    ASSERT_TRUE(QDir::setCurrent(Sub("here")));
    DriveList = {{"/", TDriveKind::Fixed}, {Sub("disk"), TDriveKind::Removable}};
    DriveBox = new TDriveComboBox(&Window);
    Folders = new TDirectoryListBox(&Window);
    Files = new TFileListBox(&Window);
    Chooser = std::make_unique<TFolderChooser>(DriveBox, Folders, Files, DriveList, nullptr);
    QObject::connect(Chooser.get(), &TFolderChooser::CannotEnter,
                     [this](const QString& why) { Reports << why; });
    Window.show();
  }

  QString Sub(const QString& name) const { return Folder.FilePath(name); }

  // The user picks a drive with the arrow keys of the closed drop-down list.
  void Choose(const QString& root) {
    DriveBox->setFocus();
    const int from = DriveBox->currentIndex();
    const int to = DriveBox->findText(root);
    ASSERT_GE(to, 0);
    for (int i = from; i != to; i += to > from ? 1 : -1)
      QTest::keyClick(DriveBox, to > from ? Qt::Key_Down : Qt::Key_Up);
  }

  void ExpectAt(const QString& folder, const QString& drive) {
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(Folders->Folder(), folder);
    EXPECT_EQ(Files->Folder(), folder);
    EXPECT_EQ(DriveBox->SelectedDrive(), drive);
    EXPECT_EQ(DriveBox->currentText(), drive);
  }

  test::TTemporaryCurrentFolder Folder;
  QList<TDrive> DriveList;
  QWidget Window;
  TDriveComboBox* DriveBox = nullptr;
  TDirectoryListBox* Folders = nullptr;
  TFileListBox* Files = nullptr;
  std::unique_ptr<TFolderChooser> Chooser;
  QStringList Reports;
};

TEST_F(DriveSelector, GlyphsOfTheirKind) {
  ASSERT_EQ(DriveBox->count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(DriveBox->itemText(i), DriveList[i].Root);
    EXPECT_EQ(IconImage(DriveBox->itemIcon(i)), Glyph(DriveGlyph(DriveList[i].Kind, qApp->devicePixelRatio())));
  }
}

// Each drive opens at the last folder visited on it, at first its root.
TEST_F(DriveSelector, ChoosingADriveOpensItsLastFolder) {
  ExpectAt(Sub("here"), "/");
  Choose(Sub("disk"));
  ExpectAt(Sub("disk"), Sub("disk"));
  EXPECT_TRUE(Chooser->OpenFolder(Sub("disk/sub")));
  ExpectAt(Sub("disk/sub"), Sub("disk"));
  Choose("/");
  ExpectAt(Sub("here"), "/");
  Choose(Sub("disk"));
  ExpectAt(Sub("disk/sub"), Sub("disk"));
  // Going up out of the drive's root moves the selector too.
  EXPECT_TRUE(Chooser->OpenFolder(Folder.Path()));
  ExpectAt(Folder.Path(), "/");
  EXPECT_TRUE(Reports.isEmpty());
}

// A drive whose last folder has gone opens at its root and forgets that
// folder; a drive that has gone itself is reported, the selector goes back to
// the drive still shown and nothing else moves.
TEST_F(DriveSelector, StaleLastFolderFallsBackToTheRoot) {
  Choose(Sub("disk"));
  EXPECT_TRUE(Chooser->OpenFolder(Sub("disk/sub")));
  Choose("/");
  ASSERT_TRUE(QDir(Sub("disk/sub")).removeRecursively());
  Choose(Sub("disk"));
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join("; ").toStdString();
  ExpectAt(Sub("disk"), Sub("disk"));
  EXPECT_EQ(Chooser->DriveFolder(Sub("disk")), Sub("disk"));
  // Made again, the folder is not remembered any more.
  test::MakeTree(Folder.Path(), {"disk/sub/"});
  Choose("/");
  Choose(Sub("disk"));
  ExpectAt(Sub("disk"), Sub("disk"));
  EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(DriveSelector, DriveThatHasGoneIsReported) {
  Choose(Sub("disk"));
  Choose("/");
  ASSERT_TRUE(QDir(Sub("disk")).removeRecursively());
  Choose(Sub("disk"));
  ASSERT_EQ(Reports.size(), 1);
  EXPECT_TRUE(Reports[0].contains("not ready")) << Reports[0].toStdString();
  ExpectAt(Sub("here"), "/");
}

// The refresh after a run cannot make a folder that has gone current again:
// it says so and leaves the lists as they were.
TEST_F(DriveSelector, RefreshOfAFolderThatHasGoneIsReported) {
  test::MakeTree(Folder.Path(), {"here/one.txt"});
  EXPECT_TRUE(Chooser->RefreshFileList());
  EXPECT_EQ(Files->Names(), QStringList({"one.txt"}));
  ASSERT_TRUE(QDir::setCurrent(Folder.Path()));
  ASSERT_TRUE(QDir(Sub("here")).removeRecursively());
  EXPECT_FALSE(Chooser->RefreshFileList());
  ASSERT_EQ(Reports.size(), 1);
  EXPECT_TRUE(Reports[0].contains(Sub("here"))) << Reports[0].toStdString();
  EXPECT_EQ(Files->Names(), QStringList({"one.txt"}));
  EXPECT_EQ(Files->Folder(), Sub("here"));
  EXPECT_EQ(QDir::currentPath(), Folder.Path());
}

}  // namespace
}  // namespace rollcoater
