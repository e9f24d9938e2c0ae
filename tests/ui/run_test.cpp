// One press of OK in the main window, from the field texts to what the user
// sees: messages, the error report, the finish dialog and the file list.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "report/decimal_mark.h"
#include "tests/ui/qt_test_support.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/windows/calc_finished.h"
#include "ui/windows/calender_main.h"

namespace rollcoater {
namespace {

using test::TModalWatcher;

class Run : public test::TWindowTest {
protected:
  void SetUp() override {
    CreateWindows();
    Form->show();
  }

  QStringList FileList() const { return Form->FileListBox1->Names(); }
  QByteArray ResultFile() const { return test::ReadFileBytes(Folder.FilePath("result.txt")); }

};

constexpr char InputSectionStart[] = "\r\n[INPUT DATA]\r\n  Roll Radius R1 (cm)             = ";
constexpr char LastLineStart[] = "Carried Over Film Thickness Hr (cm)           =  ";

// Messages the run issues itself: one box each, no icon, one OK button,
// captioned with the application title; nothing written, no finish dialog.
TEST_F(Run, InputMessages) {
  struct TCase {
    const char* Field;
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"Edit4", "0", "Improper input value !"},
      {"Edit1", "ten", "Input data is not proper, try again!"},
      {"Edit3", "10.0", "U1 should be larger than |U2| !"},
      {"Edit11", "", "File can not open!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Field + std::string(" = ") + c.Text);
    auto* field = Form->findChild<QLineEdit*>(c.Field);
    const QString before = field->text();
    field->setText(QString::fromUtf8(c.Text));
    TModalWatcher watcher;
    Form->BitBtn1Click();
    field->setText(before);
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const test::TSeenModal& box = watcher.Seen()[0];
    EXPECT_TRUE(box.MessageBox);
    EXPECT_EQ(box.Text, QString::fromUtf8(c.Message));
    EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.ButtonCount, 1);
    EXPECT_EQ(box.Title, Form->Title());
    EXPECT_TRUE(box.ApplicationModal);
    EXPECT_LE((box.Frame.center() - Form->screen()->availableGeometry().center()).manhattanLength(), 1);
    EXPECT_FALSE(QFile::exists(Folder.FilePath("result.txt")));
    EXPECT_TRUE(FileList().isEmpty()) << "the file list is not re-read";
  }
}

// Enter and Escape both press the one OK button of a message box.
TEST_F(Run, MessageBoxClosedByEnterAndEscape) {
  Form->Edit4->setText("0");
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    TModalWatcher watcher([key](QWidget* box) { TModalWatcher::PressKey(box, key); });
    Form->BitBtn1Click();
    EXPECT_EQ(watcher.StuckCount(), 0) << key;
    EXPECT_EQ(watcher.Seen().size(), 1u) << key;
  }
}

TEST_F(Run, FloatingPointErrorShowsTheErrorReport) {
  Form->Edit2->setText("5");
  Form->Edit6->setText("-6");
  TModalWatcher watcher;
  Form->BitBtn1Click();
  EXPECT_EQ(watcher.StuckCount(), 0);
  ASSERT_EQ(watcher.Seen().size(), 1u) << "the error report and no finish dialog";
  const test::TSeenModal& box = watcher.Seen()[0];
  EXPECT_TRUE(box.MessageBox);
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_EQ(box.ButtonCount, 1);
  EXPECT_EQ(box.Title, Form->Title());
  EXPECT_FALSE(box.Text.isEmpty());
  const QByteArray file = ResultFile();
  EXPECT_TRUE(file.startsWith(InputSectionStart));
  EXPECT_TRUE(file.contains("  Inlet Stagnation Point X2 (cm)  = -6.0000\r\n"));
  EXPECT_FALSE(file.contains("[SIMULATION RESULTS]"));
  EXPECT_TRUE(FileList().isEmpty()) << "the file list is not re-read";
  // The window is usable again, its fields as they were.
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_EQ(Form->Edit6->text(), "-6");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The default case runs to its end: the finish dialog once, modally, then the
// file list shows the results file.
TEST_F(Run, CompleteRunShowsTheFinishDialogOnce) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    QStringList listWhileOpen;
    TModalWatcher watcher([&](QWidget* modal) {
      listWhileOpen = FileList();
      TModalWatcher::PressEnter(modal);
    });
    Form->BitBtn1Click();
    EXPECT_EQ(watcher.StuckCount(), 0);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].ObjectName, "FinishForm");
    EXPECT_EQ(watcher.Seen()[0].Title, "Finsh");
    EXPECT_TRUE(watcher.Seen()[0].ApplicationModal);
    EXPECT_EQ(listWhileOpen.contains("result.txt"), run == 2) << "re-read after the dialog";
    EXPECT_EQ(FileList(), QStringList({"result.txt"}));
    const QByteArray file = ResultFile();
    EXPECT_TRUE(file.startsWith(InputSectionStart));
    const qsizetype last = file.lastIndexOf(LastLineStart);
    ASSERT_GE(last, 0);
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_EQ(file.indexOf("\r\n", last), file.size() - 2) << "the Hr line ends the file";
    EXPECT_FALSE(Finish->isVisible());
  }
}

TEST_F(Run, EnterInAFieldPressesOk) {
  Form->Edit4->setText("0");
  TModalWatcher watcher;
  QTest::keyClick(Form->Edit1, Qt::Key_Return);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].Text, "Improper input value !");
}

// The decimal separator is read again when the regional settings change:
// each window reloads it on the change event that reaches it.
TEST(LocaleChange, ReloadsTheDecimalMark) {
  test::TTemporaryCurrentFolder folder;
  const char before = DecimalMark();
  const char other = UserDecimalMark() == ',' ? '.' : ',';
  const auto changeLocale = [] {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  };
  SetDecimalMark(other);
  changeLocale();
  EXPECT_EQ(DecimalMark(), other) << "nothing reloads without the windows";
  for (const char* window : {"Form1", "FinishForm"}) {
    SCOPED_TRACE(window);
    std::unique_ptr<QWidget> shown;
    if (QString(window) == "Form1")
      shown = std::make_unique<TForm1>();
    else
      shown = std::make_unique<TFinishForm>();
    SetDecimalMark(other);
    changeLocale();
    EXPECT_EQ(DecimalMark(), UserDecimalMark());
  }
  SetDecimalMark(before);
}

}  // namespace
}  // namespace rollcoater
