// Following open files on disk: a rewrite in the writer's three stages shows
// only the complete file; a file that disappears stays, marked.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/calculation.h"
#include "report/results_file.h"
#include "test_cases.h"
#include "viewer/results_set.h"

namespace rollcoater {
namespace {

// Each test starts with a complete result.txt for U1 = 50 on disk that the set has not opened yet.
// `second` is the same case with U1 = 40 under the same file name, so writing it is a rewrite, and
// the U1 read back tells which version the set is showing: 50 for the old one, 40 for the new.
class Following : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    first.FileName = dir.filePath(QStringLiteral("result.txt")).toStdString();
    // Copied only after FileName is set, so that both cases write to one path.
    second = first;
    second.U1 = 40.0;
    Write(first, *grid);
  }

  // The three stages of one run, as the program writes them.
  static void Stage1(const TCoaterCase& c) { ASSERT_TRUE(WriteInputData(c, '.')); }
  static void Stage2(const TCoaterCase& c) { ASSERT_TRUE(WriteResultsHeader(c)); }
  // Calculates into g before writing, so the caller's grid afterwards holds the case now on disk.
  static void Stage3(const TCoaterCase& c, TSolutionGrid& g) {
    ASSERT_TRUE(Calculate(c, g).Complete());
    ASSERT_TRUE(WriteResults(c, g, '.'));
  }
  static void Write(const TCoaterCase& c, TSolutionGrid& g) {
    Stage1(c);
    Stage2(c);
    Stage3(c, g);
  }

  // Waits for the set to have read the file again.
  void WaitForReading(QSignalSpy& spy) {
    // The count is taken before the event loop runs. Call this right after a single change to the
    // file: the check below allows exactly one signal per change, and a signal that arrived
    // earlier would not end the wait.
    const qsizetype before = spy.count();
    ASSERT_TRUE(spy.wait(5000)) << "the change was not noticed";
    EXPECT_EQ(spy.count(), before + 1);
  }

  const TOpenFile& File() const { return set.Files().at(0); }

  QTemporaryDir dir;
  TCoaterCase first = DefaultCase();
  TCoaterCase second;
  std::unique_ptr<TSolutionGrid> grid = NewGrid();
  // Declared after dir, so it is destroyed first and no longer follows the files when the folder
  // is removed.
  TResultsSet set;
};

TEST_F(Following, ARewriteShowsOnlyTheCompleteFile) {
  QString error;
  ASSERT_TRUE(set.Open(QString::fromStdString(first.FileName), &error)) << error.toStdString();
  ASSERT_EQ(set.Files().size(), 1u);
  ASSERT_TRUE(File().Data);
  EXPECT_EQ(File().Data->Inputs.U1, 50.0);
  const std::size_t firstRows = File().Data->Rows();
  // Attached after Open, so only signals from later changes are counted.
  QSignalSpy changed(&set, &TResultsSet::Changed);

  Stage1(second);  // the input section alone
  WaitForReading(changed);
  EXPECT_EQ(File().State, TFileState::Waiting);
  // While waiting, the data of the last complete reading stays, although the file on disk already
  // says 40.
  EXPECT_EQ(File().Data->Inputs.U1, 50.0);
  EXPECT_EQ(File().Data->Rows(), firstRows);
  EXPECT_TRUE(set.Status().contains(QStringLiteral("Waiting for a complete file: result.txt")))
      << set.Status().toStdString();
  EXPECT_TRUE(File().Problem.contains(QStringLiteral("line 11"))) << File().Problem.toStdString();

  Stage2(second);  // and the table's heads
  WaitForReading(changed);
  EXPECT_EQ(File().State, TFileState::Waiting);
  EXPECT_EQ(File().Data->Inputs.U1, 50.0);
  EXPECT_TRUE(File().Problem.contains(QStringLiteral("line 14"))) << File().Problem.toStdString();

  Stage3(second, *grid);  // complete again
  WaitForReading(changed);
  EXPECT_EQ(File().State, TFileState::Complete);
  EXPECT_EQ(File().Data->Inputs.U1, 40.0);
  // A grid of N steps has N + 1 points, one row each; Stage3 has just filled it with the second
  // case.
  EXPECT_EQ(File().Data->Rows(), static_cast<std::size_t>(grid->N) + 1);
  EXPECT_EQ(set.Status(), QStringLiteral("1 file(s) open"));
}

TEST_F(Following, AQuickRewriteIsReadOnceWhenItRests) {
  QString error;
  ASSERT_TRUE(set.Open(QString::fromStdString(first.FileName), &error));
  QSignalSpy changed(&set, &TResultsSet::Changed);
  // All three stages are written before the event loop runs again, so the set can only react to
  // the finished file.
  Write(second, *grid);
  ASSERT_TRUE(changed.wait(5000));
  // Here a timeout is the success: no second signal within three settling times.
  EXPECT_FALSE(changed.wait(3 * TResultsSet::SettleMs)) << "read more than once";
  EXPECT_EQ(File().State, TFileState::Complete);
  EXPECT_EQ(File().Data->Inputs.U1, 40.0);
}

TEST_F(Following, AFileThatDisappearsStaysMarkedAndComesBack) {
  QString error;
  ASSERT_TRUE(set.Open(QString::fromStdString(first.FileName), &error));
  QSignalSpy changed(&set, &TResultsSet::Changed);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(first.FileName)));
  WaitForReading(changed);
  EXPECT_EQ(File().State, TFileState::Missing);
  ASSERT_TRUE(File().Data);
  EXPECT_EQ(File().Data->Inputs.U1, 50.0);
  EXPECT_TRUE(set.Status().contains(QStringLiteral("Disappeared: result.txt"))) << set.Status().toStdString();

  Write(second, *grid);
  ASSERT_TRUE(changed.wait(5000));
  // The first signal may come with the file not yet complete, so one more reading is allowed for.
  if (File().State != TFileState::Complete) {
    ASSERT_TRUE(changed.wait(5000));
  }
  EXPECT_EQ(File().State, TFileState::Complete);
  EXPECT_EQ(File().Data->Inputs.U1, 40.0);
}

TEST_F(Following, OpeningRefusesOtherFilesAndWaitsForUnfinishedOnes) {
  const QString other = dir.filePath(QStringLiteral("notes.txt"));
  QFile f(other);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // This text has a line break, so it is judged by its first line, which must be empty in a
  // results file.
  f.write("10.0\n");
  f.close();
  QString error;
  EXPECT_FALSE(set.Open(other, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("notes.txt: line 1: expected an empty first line"))) << error.toStdString();
  EXPECT_TRUE(set.Files().empty());
  // Bytes with no line break at all are no file being written: refused, not waited for.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("10.0");
  f.close();
  EXPECT_FALSE(set.Open(other, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("with no line break at all"))) << error.toStdString();
  EXPECT_TRUE(set.Files().empty());

  // Replaces the complete result.txt from SetUp, so Open succeeds but has no earlier data to show.
  Stage1(second);  // a run that has only begun
  ASSERT_TRUE(set.Open(QString::fromStdString(second.FileName), &error));
  EXPECT_EQ(File().State, TFileState::Waiting);
  EXPECT_FALSE(File().Data);
  QSignalSpy changed(&set, &TResultsSet::Changed);
  Stage2(second);
  Stage3(second, *grid);
  ASSERT_TRUE(changed.wait(5000));
  EXPECT_EQ(File().State, TFileState::Complete);
}

TEST_F(Following, EachFileHasItsOwnColourAndClosingFreesIt) {
  const QString copy = dir.filePath(QStringLiteral("copy.txt"));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(first.FileName), copy));
  QString error;
  ASSERT_TRUE(set.Open(QString::fromStdString(first.FileName), &error));
  ASSERT_TRUE(set.Open(copy, &error));
  // A file is known by its path: copy.txt has the same contents as result.txt, yet counts as a
  // second file.
  ASSERT_TRUE(set.Open(copy, &error));  // again: read again, not added twice
  ASSERT_EQ(set.Files().size(), 2u);
  EXPECT_NE(set.Files()[0].Colour, set.Files()[1].Colour);
  // Kept as a copy, because Close removes the entry it comes from.
  const QColor firstColour = set.Files()[0].Colour;
  set.Close(0);
  ASSERT_EQ(set.Files().size(), 1u);
  EXPECT_EQ(set.Files()[0].Name(), QStringLiteral("copy.txt"));
  ASSERT_TRUE(set.Open(QString::fromStdString(first.FileName), &error));
  // Closing moved copy.txt to index 0, so the reopened file is at index 1 and takes the colour
  // that was freed.
  EXPECT_EQ(set.Files()[1].Colour, firstColour);
}

}  // namespace
}  // namespace rollcoater
