// Layout of the results file and its three writing stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/run_error.h"
#include "report/number_text.h"
#include "report/results_file.h"
#include "small_file_system.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

// Pins the text of the results file, then how it reaches the disk. The first tests compare the
// strings of the three section functions with expected lines, partly on a grid filled by hand so
// that no solver is involved. The later ones go through WriteInputData, WriteResultsHeader and
// WriteResults, which must run in that order: the first creates or truncates the file, the others
// only append to an existing one. False means the file could not be opened, a TWriteError that the
// writing itself failed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // The loop drops whatever follows the last CR LF, so an unterminated last line would vanish
  // unnoticed without this check. Empty text passes and gives no lines.
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

TEST(InputSection, DefaultCaseBytes) {
  // No line for n is expected, since the default case has n = 1 and the section names n only for
  // other values.
  EXPECT_EQ(InputSectionText(DefaultCase(), '.'),
            "\r\n[INPUT DATA]\r\n"
            "  Roll Radius R1 (cm)             = 10.000\r\n"
            "  Roll Radius R2 (cm)             = 5.000\r\n"
            "  Roll Speed U1 (cm/s)            = 50.000\r\n"
            "  Roll Speed U2 (cm/s)            = -10.000\r\n"
            "  Minimum Gap H0 (cm)             = 0.2500\r\n"
            "  Inlet Stagnation Point X2 (cm)  = -4.0000\r\n"
            "  Viscosity \x83\xCA(Pa.s)              = 0.0500\r\n"
            "\r\n");
}

TEST(InputSection, ValuesStartInColumn37WithTheDecimalMark) {
  const auto lines = Lines(InputSectionText(DefaultCase(), ','));
  // An empty line, the section title, seven values and the closing empty line make ten, so the
  // values are at indexes 2 to 8.
  ASSERT_EQ(lines.size(), 10u);
  for (int i = 2; i <= 8; ++i) {
    EXPECT_EQ(lines[i].substr(34, 2), "= ") << lines[i];
    EXPECT_NE(lines[i].find(','), std::string::npos) << lines[i];
  }
}

// The n line carries as many decimals as n needs to read back exactly, at least three.
TEST(InputSection, FlowIndexReadsBackExactly) {
  struct Row {
    double n;
    char mark;
    const char* text;
  };
  // 0.2 is padded to three decimals, while 0.1 + 0.2 is a different double from 0.3 and needs 17
  // digits to read back.
  const Row rows[] = {
      {0.6, '.', "0.600"},     {0.6, ',', "0,600"},       {1.0004, '.', "1.0004"}, {0.2004, '.', "0.2004"},
      {2, '.', "2.000"},       {0.2, '.', "0.200"},       {1.25, '.', "1.250"},    {0.1 + 0.2, '.', "0.30000000000000004"},
      {1.0000000000000002, '.', "1.0000000000000002"},    {0.6000000000000001, '.', "0.6000000000000001"},
  };
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.n = r.n;
    const std::string text = InputSectionText(c, r.mark);
    // The empty line is part of the search, so the n line must also be the last of its section.
    EXPECT_NE(text.find("  Flow Behaviour Index n          = " + std::string(r.text) + "\r\n\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(ParseNumber(r.text, r.mark), r.n) << r.text;
  }
}

TEST(ResultsHeader, Lines) {
  const auto lines = Lines(ResultsHeaderText());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[SIMULATION RESULTS]");
  EXPECT_EQ(lines[1].size(), 109u);
  // 111 is also the width of a table row whose values all fit their columns, trailing space
  // included.
  EXPECT_EQ(lines[2].size(), 111u);
  EXPECT_EQ(lines[2].back(), ' ');
}

// A two-point grid by hand, with values that exercise the layout rules.
class ResultsLayout : public testing::Test {
protected:
  void SetUp() override {
    g = NewGrid();
    // N is the last index, not the count: N = 1 gives rows 0 and 1.
    g->N = 1;
    g->X[0] = -4.0;
    g->X[1] = 0.59;
    g->P[0] = -2.91e-7;
    g->P[1] = 0;
    g->DP[0] = 1.14;
    g->DP[1] = -0.0;
    g->H[0] = 3.0766;
    g->H[1] = 0.301;
    // U falls from 50 to -10 in steps of 3 over 21 points. The table prints every second point
    // (50, 44, 38 and so on, 11 columns), the inlet profile all of them.
    for (int j = 0; j <= 20; ++j) g->U[0][j] = g->U[1][j] = 50 - 3 * j;
    g->Qr = 6.3148;
    g->Hr = 0.1263;
  }
  std::unique_ptr<TSolutionGrid> g;
};

TEST_F(ResultsLayout, TableRowsAndTail) {
  const auto lines = Lines(ResultsText(*g, '.'));
  // Two table rows, an empty line, three heading lines, 21 profile lines, an empty line, then Qr
  // and Hr: 30 in all. Profile line j is therefore at index 6 + j.
  ASSERT_EQ(lines.size(), 2u + 1 + 3 + 21 + 1 + 2);
  EXPECT_EQ(lines[0],
            "-4.00 -2.91E-07  1.14E+00  3.077   50.00  44.00  38.00  32.00  26.00  20.00  14.00   8.00   2.00  -4.00 "
            "-10.00 ");
  EXPECT_EQ(lines[1].substr(0, 26), " 0.59  0.00E+00  0.00E+00 ");  // -0 counts as not negative
  EXPECT_EQ(lines[0].size(), 111u);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "[Velocity Distribution at Inlet]");
  EXPECT_EQ(lines[4], "         Y           U");
  EXPECT_EQ(lines[5], "       (cm)        (cm/s)");
  EXPECT_EQ(lines[6], " 0   0.000E+00     50.00");
  EXPECT_EQ(lines[7], " 1   1.538E-01     47.00");   // 3.0766/20 = 0.15383
  EXPECT_EQ(lines[26], "20   3.077E+00    -10.00");
  EXPECT_EQ(lines[27], "");
  EXPECT_EQ(lines[28], "Carried Over Flow Rate Qr (cm3/s.cm)          =  6.3148");
  EXPECT_EQ(lines[29], "Carried Over Film Thickness Hr (cm)           =  0.12630");
}

TEST_F(ResultsLayout, InletHeightsComeFromTheExtendedQuotient) {
  // (2.001/20) x 1 is 0.10004999... at extended precision but 0.10005000...
  // once rounded to double: the file shows the extended value's digits.
  g->H[0] = 2.001;
  const auto lines = Lines(ResultsText(*g, '.'));
  // The two quotients lie on either side of the step between 1.000E-01 and 1.001E-01, so rounding
  // to double too early would change the last digit.
  EXPECT_EQ(lines[7], " 1   1.000E-01     47.00");
}

TEST_F(ResultsLayout, TooWideValuesPushTheRowRight) {
  g->X[0] = -12.34;
  g->U[0][2] = -100.0;
  const auto lines = Lines(ResultsText(*g, '.'));
  EXPECT_EQ(lines[0].substr(0, 7), "-12.34 ");
  // Each of the two values is one character wider than its column, so the row grows from 111 to
  // 113 instead of losing digits.
  EXPECT_EQ(lines[0].size(), 113u);
  EXPECT_NE(lines[0].find("  50.00 -100.00  38.00 "), std::string::npos) << lines[0];
}

class ResultsFile : public testing::Test {
protected:
  void SetUp() override { c.FileName = (dir / "result.txt").string(); }
  const TTempFolder folder{"rollcoater-results"};
  // A reference into folder, so folder has to be declared, and thus constructed, before it.
  const fs::path& dir = folder.Path();
  TCoaterCase c = DefaultCase();
};

// The descriptors this process holds open.
std::size_t OpenDescriptors() {
  std::size_t n = 0;
  // The iterator's own descriptor is counted too. It adds the same to each call, so only
  // differences between two counts mean anything.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(ResultsFile, InputDataTruncatesAndAppendsFollow) {
  // The old content is longer than the input section, so a missing truncation would leave a tail
  // of x behind.
  std::ofstream(c.FileName) << std::string(5000, 'x');
  ASSERT_TRUE(WriteInputData(c, '.'));
  EXPECT_EQ(ReadFile(c.FileName), InputSectionText(c, '.'));
  ASSERT_TRUE(WriteResultsHeader(c));
  EXPECT_EQ(ReadFile(c.FileName), InputSectionText(c, '.') + ResultsHeaderText());
}

TEST_F(ResultsFile, AFileThatCannotBeCreatedWritesNothing) {
  for (std::string name : {std::string(), (dir / "missing" / "result.txt").string()}) {
    c.FileName = name;
    EXPECT_FALSE(WriteInputData(c, '.')) << name;
  }
  // An empty folder also shows that the missing parent was not created on the way.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ResultsFile, AppendingNeverCreatesTheFile) {
  auto g = NewGrid();
  EXPECT_FALSE(WriteResultsHeader(c));
  EXPECT_FALSE(WriteResults(c, *g, '.'));
  EXPECT_FALSE(fs::exists(c.FileName));
}

TEST_F(ResultsFile, AFailedWriteIsAnErrorAndNoPathLeavesTheFileOpen) {
  auto g = NewGrid();
  g->N = 0;
  // Taken before the first write and compared after the successful writes and again after the
  // failed ones, so an exception path that leaks a descriptor is caught.
  const std::size_t before = OpenDescriptors();
  ASSERT_TRUE(WriteInputData(c, '.'));
  ASSERT_TRUE(WriteResultsHeader(c));
  ASSERT_TRUE(WriteResults(c, *g, '.'));
  EXPECT_EQ(OpenDescriptors(), before);

  // A full disk: the input section is refused whole and the old file stays;
  // the appends fail on the file they find there.
  const TSmallFileSystem small(dir / "small", 4096);
  // The skip leaves the test here, but the checks on the successful writes above have already run.
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  c.FileName = (small.Path() / "result.txt").string();
  const std::string old(4096, 'o');  // a whole page: an append needs another
  std::ofstream(c.FileName) << old;
  // The old file must be written and closed before this, while there is still room for its page.
  FillFileSystem(small.Path());
  try {
    WriteInputData(c, '.');
    ADD_FAILURE() << "no error";
  } catch (const TWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Writing the results file \"" + c.FileName + "\" failed: No space left on device");
  }
  // Truncating before the new text was known to fit would have lost the old results here.
  EXPECT_EQ(ReadFile(c.FileName), old);
  EXPECT_THROW(WriteResultsHeader(c), TWriteError);
  EXPECT_THROW(WriteResults(c, *g, '.'), TWriteError);
  EXPECT_EQ(OpenDescriptors(), before);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(small.Path())) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before comparing. Only the filler and
  // the old file may remain, with no temporary file beside them.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".filler", "result.txt"}));
}

// A device, a FIFO or a folder is no results file: the run's file message, and the target as it was.
TEST_F(ResultsFile, WhatIsNoRegularFileCannotBeOpened) {
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/null", dir / "null-link");
  for (const std::string name : {"/dev/null", "folder", "null-link"}) {
    // An absolute right operand replaces the left one, so "/dev/null" stays the device itself
    // while the other two names land inside dir.
    c.FileName = (dir / name).string();
    EXPECT_FALSE(WriteInputData(c, '.')) << name;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir / "null-link"));
  // A link to a results file is written through and stays a link.
  std::ofstream(dir / "real.txt") << "old";
  // The link's target is relative and resolves from the folder of the link, not from the working
  // directory.
  fs::create_symlink("real.txt", dir / "link.txt");
  c.FileName = (dir / "link.txt").string();
  ASSERT_TRUE(WriteInputData(c, '.'));
  ASSERT_TRUE(WriteResultsHeader(c));
  // Replacing the file by renaming a new one over the link's name would fail here and leave
  // real.txt with its old text.
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), InputSectionText(c, '.') + ResultsHeaderText());
}

TEST(PrintableText, EscapesControlCharactersOnly) {
  EXPECT_EQ(PrintableText("result.txt"), "result.txt");
  EXPECT_EQ(PrintableText("a\nb\tc\rd"), "a\\nb\\tc\\rd");
  // The length 7 is passed because the zero byte would otherwise end the string before the z.
  EXPECT_EQ(PrintableText(std::string("\x1b[2J\x7f\x00z", 7)), "\\x1B[2J\\x7F\\x00z");
  EXPECT_EQ(PrintableText("R\xc3\xa9sultat \\ \xff"), "R\xc3\xa9sultat \\ \xff");  // other bytes and "\\" stay
  // Escapes consist of printable characters and a backslash is left alone, so text that passes
  // through twice is not escaped twice.
  EXPECT_EQ(PrintableText(PrintableText("a\nb")), PrintableText("a\nb"));
}

}  // namespace
}  // namespace rollcoater
