// The main window worked from the keyboard: the Tab cycle, whole-text
// selection, Enter for OK, the buttons' keys, Alt+C and Escape.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

#include "tests/ui/qt_test_support.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

class Keyboard : public test::TWindowTest {
protected:
  void SetUp() override {
    test::MakeTree(Folder.Path(), {"sub/", "data.txt"});
    CreateWindows();
    Activate();
  }

  // Shows the window and waits until it has the keyboard, as after a closed box.
  void Activate() {
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  QWidget* Focused() const { return QApplication::focusWidget(); }
  QString FocusedName() const { return Focused() != nullptr ? Focused()->objectName() : "none"; }

  // A key as the user types it: to whatever has the focus.
  static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
  }

  // The focus as a mouse click leaves it, without clicking what the control does.
  void ClickFocus(const char* name) {
    QWidget* w = Form->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name;
    Activate();
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(Focused(), w) << name;
  }

  // Types a key with a watcher on the modal windows; tells what the run showed.
  std::vector<test::TSeenModal> TypeAndWatch(Qt::Key key) {
    TModalWatcher watcher;
    Type(key);
    QApplication::processEvents();
    EXPECT_EQ(watcher.StuckCount(), 0);
    return watcher.Seen();
  }

};

// Tab and Shift+Tab go round the enabled fields only, each arriving with its
// whole text selected.
TEST_F(Keyboard, TabCyclesTheEnabledFields) {
  const char* cycle[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit6", "Edit11"};
  const int n = int(std::size(cycle));
  ASSERT_EQ(FocusedName(), "Edit1");
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    const int step = key == Qt::Key_Tab ? 1 : n - 1;
    for (int i = 0, at = 0; i < 2 * n; ++i) {
      Type(key);
      at = (at + step) % n;
      ASSERT_EQ(FocusedName(), cycle[at]) << (key == Qt::Key_Tab ? "Tab " : "Shift+Tab ") << i;
      auto* field = qobject_cast<QLineEdit*>(Focused());
      EXPECT_EQ(field->selectedText(), field->text()) << cycle[at];
    }
  }
}

// From a control that took the focus by a click, Tab goes on to a field.
TEST_F(Keyboard, TabLeavesClickedControlsForAField) {
  const std::pair<const char*, const char*> cases[] = {
      {"BitBtn4", "Edit11"}, {"DriveComboBox1", "Edit11"}, {"FileListBox1", "Edit11"},
      {"DirectoryListBox1", "Edit11"}, {"BitBtn1", "Edit1"},
  };
  for (const auto& [from, to] : cases) {
    ClickFocus(from);
    Type(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), to) << "from " << from;
  }
}

// A mouse click in a field only places the caret.
TEST_F(Keyboard, ClickPlacesTheCaretOnly) {
  Type(Qt::Key_Tab);
  ASSERT_EQ(Form->Edit2->selectedText(), "5.0");
  QTest::mouseClick(Form->Edit3, Qt::LeftButton, {}, QPoint(2, Form->Edit3->height() / 2));
  EXPECT_EQ(Focused(), Form->Edit3);
  EXPECT_FALSE(Form->Edit3->hasSelectedText());
  EXPECT_EQ(Form->Edit3->cursorPosition(), 0);
}

// Enter presses OK wherever the focus is, short of a button: the run shows
// its message. In the folder list it does not open the selected folder.
TEST_F(Keyboard, EnterPressesOk) {
  Form->Edit4->setText("0");
  const int subRow = Form->DirectoryListBox1->count() - 1;
  ASSERT_EQ(Form->DirectoryListBox1->FolderAt(subRow), Folder.FilePath("sub"));
  const char* places[] = {"Edit1", "Edit6", "Edit11", "DirectoryListBox1", "FileListBox1",
                          "DriveComboBox1"};
  for (const char* place : places) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(place) + (key == Qt::Key_Return ? " Return" : " Enter"));
      ClickFocus(place);
      Form->DirectoryListBox1->setCurrentRow(subRow);
      const auto seen = TypeAndWatch(key);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].Text, "Improper input value !");
      EXPECT_EQ(QDir::currentPath(), Folder.Path());
      EXPECT_EQ(Form->DirectoryListBox1->Folder(), Folder.Path());
    }
  }
}

// With the drive selector's list open, Enter picks from the list and does not
// press OK.
TEST_F(Keyboard, EnterInTheOpenDriveListDoesNotPressOk) {
  Form->Edit4->setText("0");
  ClickFocus("DriveComboBox1");
  Form->DriveComboBox1->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
  const auto seen = TypeAndWatch(Qt::Key_Return);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QDir::currentPath(), Folder.Path());
}

// Enter and Space press a focused button: OK runs, Close closes.
TEST_F(Keyboard, EnterAndSpacePressAFocusedButton) {
  Form->Edit4->setText("0");
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
    ClickFocus("BitBtn1");
    const auto seen = TypeAndWatch(key);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Text, "Improper input value !");

    ClickFocus("BitBtn4");
    EXPECT_TRUE(TypeAndWatch(key).empty());
    EXPECT_FALSE(Form->isVisible());
  }
}

// After every kind of box a run shows, the window has the keyboard again,
// the focus where it was: Tab goes on from there and selects the next field.
TEST_F(Keyboard, KeyboardBackAfterEveryBox) {
  struct TCase {
    const char* Box;
    const char* R2;
    const char* U2;
    const char* X2;
    const char* Seen;  // the message, the dialog, or "" for the error report
  };
  const TCase cases[] = {
      {"message box", "5.0", "0", "-4.0", "Improper input value !"},
      {"error report", "5", "-10.0", "-6", ""},
      {"finish dialog", "5.0", "-10.0", "-4.0", "FinishForm"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Box);
    Form->Edit2->setText(c.R2);
    Form->Edit4->setText(c.U2);
    Form->Edit6->setText(c.X2);
    Activate();
    Form->Edit6->setFocus(Qt::TabFocusReason);
    TModalWatcher watcher;
    Type(Qt::Key_Return);
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const test::TSeenModal& seen = watcher.Seen()[0];
    if (*c.Seen == '\0') {
      EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    } else {
      EXPECT_EQ(seen.MessageBox ? seen.Text : seen.ObjectName, c.Seen);
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    EXPECT_EQ(FocusedName(), "Edit6");
    Type(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "Edit11");
    EXPECT_EQ(Form->Edit11->selectedText(), "result.txt");
  }
}

// The default button's frame marks what Enter presses: a button with the
// focus has it, and OK has it again when the focus leaves the buttons.
TEST_F(Keyboard, DefaultFrameFollowsTheFocusedButton) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // focus, OK framed, Close framed
      {"Edit1", true, false},      {"BitBtn4", false, true},          {"Edit6", true, false},
      {"BitBtn4", false, true},    {"DirectoryListBox1", true, false}, {"BitBtn1", true, false},
      {"BitBtn4", false, true},    {"BitBtn1", true, false},
  };
  for (const auto& [focus, ok, close] : cases) {
    SCOPED_TRACE(focus);
    ClickFocus(focus);
    EXPECT_EQ(Form->BitBtn1->isDefault(), ok);
    EXPECT_EQ(Form->BitBtn4->isDefault(), close);
  }
  // Another window taking the keyboard leaves the frame where it is.
  ClickFocus("BitBtn4");
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_TRUE(Form->BitBtn4->isDefault());
  EXPECT_FALSE(Form->BitBtn1->isDefault());
}

// Escape does nothing anywhere: no run, no close, nothing moves.
TEST_F(Keyboard, EscapeDoesNothing) {
  for (const char* place : {"Edit1", "Edit11", "DirectoryListBox1", "FileListBox1",
                            "DriveComboBox1", "BitBtn1"}) {
    SCOPED_TRACE(place);
    ClickFocus(place);
    EXPECT_TRUE(TypeAndWatch(Qt::Key_Escape).empty());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(FocusedName(), place);
    EXPECT_EQ(QDir::currentPath(), Folder.Path());
    EXPECT_EQ(Form->Edit1->text(), "10.0");
  }
}

TEST_F(Keyboard, AltCCloses) {
  for (const char* place : {"Edit4", "DirectoryListBox1"}) {
    SCOPED_TRACE(place);
    ClickFocus(place);
    TModalWatcher watcher;
    Type(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->isVisible(); }, 2000));
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_EQ(Form->Edit4->text(), "-10.0") << "no letter typed";
  }
}

}  // namespace
}  // namespace rollcoater
