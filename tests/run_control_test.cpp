// One press of OK: validation, the results file and the services, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "model/run_error.h"
#include "report/decimal_mark.h"
#include "report/number_text.h"
#include "report/results_file.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

// Records what the run asks of the user interface, in order.
class TRecorder final : public TRunServices {
public:
  void ShowMessageBox(std::string_view text) override { calls.push_back("message: " + std::string(text)); }
  void ShowFinishDialog() override { calls.push_back("finish"); }
  void RefreshFileList() override { calls.push_back("refresh"); }
  std::vector<std::string> calls;
};

const TFieldTexts DefaultTexts = {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05"};

class RunCaseTest : public testing::Test {
protected:
  void SetUp() override {
    saved = fs::current_path();
    fs::current_path(folder.Path());
    SetDecimalMark('.');
  }
  void TearDown() override {
    fs::current_path(saved);
    SetDecimalMark('.');
  }
  // A run of the texts with the decimal mark of the settings, on this test's grid.
  TRunResult Run(const TFieldTexts& texts, const std::string& file) { return RunCase(texts, file, ui, DecimalMark(), *grid); }
  const TTempFolder folder{"rollcoater-run"};
  fs::path saved;
  TRecorder ui;
  std::unique_ptr<TSolutionGrid> grid = NewGrid();
};

// The lines of a results file without their CR LF.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
  return lines;
}

// The input section of the golden file (the default case) with the X2 line
// showing `x2` instead of "-4.0000".
std::string GoldenInputSection(const std::string& x2 = "-4.0000") {
  const std::string golden = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  std::string section = golden.substr(0, golden.find("[SIMULATION RESULTS]"));
  section.replace(section.find("= -4.0000"), 9, "= " + x2);
  return section;
}

TEST_F(RunCaseTest, DefaultCaseWritesTheGoldenFileThenFinishesAndRefreshes) {
  const TRunResult run = Run(DefaultTexts, "result.txt");
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"finish", "refresh"}));
  EXPECT_TRUE(run.InputsValid);
  EXPECT_TRUE(run.FileReady);
  EXPECT_EQ(ReadFile("result.txt"), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
}

TEST_F(RunCaseTest, ACaseOnAGridTieWritesItsGoldenFile) {
  // X2 = -2.155: the first trial's (X1 - X2)/0.01 is 275.5 up to the last
  // bits, and only the extended quotient rounds it the right way; the wrong
  // way shifts every table row by a grid interval.
  Run({"49.0", "50.0", "130.0", "-0.95", "0.69", "-2.155", "1.4"}, "result.txt");
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"finish", "refresh"}));
  EXPECT_EQ(ReadFile("result.txt"), ReadFile(ROLLCOATER_GOLDEN_GRID_TIE));
}

TEST(GoldenFile, ShowsWhatAReaderExpects) {
  // The default case's file, checked by its shape independently of the bytes.
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
  for (std::string l; std::getline(in, l);) {
    ASSERT_EQ(l.back(), '\r');
    lines.push_back(l.substr(0, l.size() - 1));
  }
  ASSERT_GT(lines.size(), 400u);
  EXPECT_EQ(lines[12].size(), 111u);
  EXPECT_EQ(lines[13].substr(0, 6), "-4.00 ");
  std::size_t e = 13;
  while (!lines[e].empty()) ASSERT_EQ(lines[e++].size(), 111u);
  EXPECT_EQ(lines[e - 1].substr(5, 20), "  0.00E+00  0.00E+00");
  EXPECT_EQ(lines[e + 1], "[Velocity Distribution at Inlet]");
  EXPECT_EQ(lines[e + 4].substr(0, 16), " 0   0.000E+00  ");
  EXPECT_EQ(lines[e + 4].substr(18), " 50.00");
  EXPECT_EQ(lines[e + 24].substr(0, 2), "20");
  EXPECT_EQ(lines[e + 24].substr(18), "-10.00");
  EXPECT_EQ(lines[e + 26].substr(0, 49), "Carried Over Flow Rate Qr (cm3/s.cm)          =  ");
  EXPECT_EQ(lines[e + 27].substr(0, 49), "Carried Over Film Thickness Hr (cm)           =  ");
  EXPECT_EQ(lines.size(), e + 28);
}

TEST_F(RunCaseTest, RejectedInputShowsOneMessageAndLeavesTheFile) {
  struct Row {
    TFieldTexts texts;
    std::string_view message;
  };
  const Row rows[] = {
      {{"10.0", "5.0", "50.0", "0", "0.25", "-4.0", "0.05"}, MsgImproperValue},
      {{"10.0", "5.0", "50.0", "-0", "0.25", "-4.0", "0.05"}, MsgImproperValue},
      {{"10.0", "5.0", "-1", "-10.0", "0.25", "-4.0", "0.05"}, MsgImproperValue},
      {{"10.0", "5.0", "50.0", "-10.0", "0.25", "0", "0.05"}, MsgImproperValue},
      {{"10.0", "5.0", "50.0", "5", "0.25", "3", "0.05"}, MsgImproperValue},
      {{"10.0", "5.0", "10", "-10.0", "0.25", "-4.0", "0.05"}, MsgU1Larger},
      {{"10.0", "5.0", "0", "-10.0", "0.25", "-4.0", "0.05"}, MsgU1Larger},
      {{"abc", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05"}, MsgInputNotProper},
      {{"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", ""}, MsgInputNotProper},
      {{"10.0", "5,0", "50.0", "0", "0.25", "-4.0", "0.05"}, MsgInputNotProper},  // first failure wins
      {{"10.0", "5.0", "1e400", "-10.0", "0.25", "-4.0", "0.05"}, MsgInputNotProper},
  };
  for (const Row& r : rows) {
    std::ofstream("result.txt") << "earlier";
    ui.calls.clear();
    EXPECT_FALSE(Run(r.texts, "result.txt").InputsValid);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"message: " + std::string(r.message)}) << r.texts[3];
    EXPECT_EQ(ReadFile("result.txt"), "earlier");
  }
}

TEST_F(RunCaseTest, BlanksAroundNumbersAreAccepted) {
  TFieldTexts texts = DefaultTexts;
  texts[1] = " 5.0 ";
  EXPECT_EQ(Run(texts, "result.txt").Case.R2, 5.0);
  EXPECT_EQ(ui.calls.front(), "finish");
}

TEST_F(RunCaseTest, AFileThatCannotBeCreatedEndsTheRun) {
  for (const char* name : {"", "no/such/folder/result.txt"}) {
    ui.calls.clear();
    EXPECT_FALSE(Run(DefaultTexts, name).FileReady);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"message: File can not open!"}) << name;
  }
}

TEST_F(RunCaseTest, AFloatErrorEndsTheRunAfterTheInputSection) {
  TFieldTexts texts = DefaultTexts;
  texts[5] = "-6";
  EXPECT_THROW(Run(texts, "result.txt"), TFloatError);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(ReadFile("result.txt"), GoldenInputSection("-6.0000"));
  EXPECT_EQ(grid->N, -1);
}

TEST_F(RunCaseTest, SearchFailuresShowTheirMessageAfterTheInputSection) {
  struct Row {
    TFieldTexts texts;
    std::string_view message;
  };
  const Row rows[] = {
      {{"10.0", "5.0", "50.0", "-10.0", "0.25", "-65", "0.05"}, MsgRangeTooLong},
      {{"10.0", "5.0", "50.0", "-10.0", "0.25", "-0.001", "0.05"}, MsgSplitNotFound},
      {{"10.0", "5.0", "50.0", "-10.0", "0.25", "-0.017", "0.05"}, MsgSplitNotFound},
  };
  for (const Row& r : rows) {
    Run(DefaultTexts, "result.txt");  // an earlier result
    ui.calls.clear();
    Run(r.texts, "result.txt");
    EXPECT_EQ(ui.calls, std::vector<std::string>{"message: " + std::string(r.message)}) << r.texts[5];
    const double x2 = *ParseNumber(r.texts[5], '.');
    EXPECT_EQ(ReadFile("result.txt"), GoldenInputSection(FormatFixed(x2, 7, 4, '.')));
    EXPECT_EQ(grid->N, -1);
  }
}

TEST_F(RunCaseTest, ALaterShorterRunShowsNoRowsOfTheEarlierOne) {
  Run(DefaultTexts, "result.txt");
  ASSERT_EQ(ReadFile("result.txt"), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
  TFieldTexts texts = DefaultTexts;
  texts[5] = "-1.0";
  Run(texts, "result.txt");
  // The file of the shorter run, read as a reader would: the input section
  // with the new X2, then one table row per grid point from the inlet end
  // near -1.00 to the film split, where P and dP/dx are zero.
  const std::string text = ReadFile("result.txt");
  const std::string input = GoldenInputSection("-1.0000");
  ASSERT_EQ(text.substr(0, input.size()), input);
  const std::vector<std::string> lines = FileLines(text.substr(input.size()));
  ASSERT_GT(lines.size(), 3u);
  std::size_t end = 3;
  while (end < lines.size() && !lines[end].empty()) ++end;
  const std::size_t rows = end - 3;
  const TSolutionGrid& g = *grid;
  EXPECT_EQ(rows, static_cast<std::size_t>(g.N) + 1);
  EXPECT_LT(rows, 200u);
  EXPECT_EQ(lines[3].substr(0, 5), "-1.00");
  EXPECT_EQ(lines[end - 1].substr(0, 25), FormatRight(g.X1, 5, 2, '.') + "  0.00E+00  0.00E+00");
  EXPECT_GT(g.X1, 0.0);
  EXPECT_EQ(lines[end + 1], "[Velocity Distribution at Inlet]");
  EXPECT_EQ(lines.size(), end + 28);  // nothing after the carried-over film
}

TEST_F(RunCaseTest, AFailedRunLeavesNoResult) {
  Run(DefaultTexts, "result.txt");
  ASSERT_GT(grid->N, 0);
  TFieldTexts texts = DefaultTexts;
  texts[0] = "20";
  texts[6] = "oops";  // R1 converts, Mu does not
  EXPECT_FALSE(Run(texts, "result.txt").InputsValid);
  EXPECT_EQ(grid->N, -1);
  EXPECT_EQ(grid->Qr, 0.0);
}

// Every value a run reads it has written first: a grid full of NaNs gives the golden files.
TEST_F(RunCaseTest, AGridThatWasNotClearedGivesTheGoldenFiles) {
  const struct {
    TFieldTexts texts;
    const char* golden;
  } rows[] = {
      {DefaultTexts, ROLLCOATER_GOLDEN_DEFAULT},
      {{"49.0", "50.0", "130.0", "-0.95", "0.69", "-2.155", "1.4"}, ROLLCOATER_GOLDEN_GRID_TIE},
  };
  for (const auto& r : rows) {
    std::memset(static_cast<void*>(grid.get()), 0xFF, sizeof(TSolutionGrid));  // every double a NaN
    ASSERT_TRUE(std::isnan(grid->U[GridCapacity - 1][ProfilePoints - 1]));
    Run(r.texts, "result.txt");
    EXPECT_EQ(ReadFile("result.txt"), ReadFile(r.golden)) << r.golden;
  }
}

TEST_F(RunCaseTest, TheDecimalMarkItIsGivenIsReadAndWritten) {
  RunCase({"10,0", "5,0", "50,0", "-10,0", "0,25", "-4,0", "0,05"}, "result.txt", ui, ',', *grid);
  EXPECT_EQ(ui.calls.front(), "finish");
  const std::string expected = WithCommaMark(ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
  EXPECT_EQ(ReadFile("result.txt"), expected);
}

}  // namespace
}  // namespace rollcoater
