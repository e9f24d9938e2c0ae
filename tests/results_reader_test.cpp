// Reading results files back: the golden default file, other marks and line
// ends, wide values, and a table of files that are not (or not yet) complete.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/calculation.h"
#include "model/gap_summary.h"
#include "report/number_text.h"
#include "report/results_file.h"
#include "report/results_reader.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

std::string Golden() { return ReadFile(ROLLCOATER_GOLDEN_DEFAULT); }

// The whole file the program writes for `c`, in its three stages' texts.
std::string WholeFile(const TCoaterCase& c, const TSolutionGrid& g, char mark) {
  return InputSectionText(c, mark) + ResultsHeaderText() + ResultsText(g, mark);
}

std::unique_ptr<TSolutionGrid> Solved(const TCoaterCase& c) {
  auto g = NewGrid();
  EXPECT_TRUE(Calculate(c, *g).Complete());
  return g;
}

// Byte offset of the start of line `line` (1-based) in `text`.
std::size_t LineStart(const std::string& text, int line) {
  std::size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
  return at;
}

TEST(ResultsReader, GoldenDefaultFile) {
  const TResultsData r = ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT);
  EXPECT_EQ(r.Mark, '.');
  EXPECT_EQ(r.Inputs.FileName, ROLLCOATER_GOLDEN_DEFAULT);
  EXPECT_EQ(r.Inputs.R1, 10.0);
  EXPECT_EQ(r.Inputs.R2, 5.0);
  EXPECT_EQ(r.Inputs.U1, 50.0);
  EXPECT_EQ(r.Inputs.U2, -10.0);
  EXPECT_EQ(r.Inputs.H0, 0.25);
  EXPECT_EQ(r.Inputs.X2, -4.0);
  EXPECT_EQ(r.Inputs.Mu, 0.05);

  ASSERT_EQ(r.Rows(), 460u);  // N = 459
  ASSERT_EQ(r.P.size(), 460u);
  ASSERT_EQ(r.DP.size(), 460u);
  ASSERT_EQ(r.H.size(), 460u);
  ASSERT_EQ(r.U.size(), 460u * 11);
  // -4.00 -2.91E-07  1.14E+00  3.077   50.00  34.26  20.69 ... -13.74 -10.00
  EXPECT_EQ(r.X[0], -4.0);
  EXPECT_EQ(r.P[0], -2.91e-7);
  EXPECT_EQ(r.DP[0], 1.14);
  EXPECT_EQ(r.H[0], 3.077);
  EXPECT_EQ(r.Velocity(0, 0), 50.0);
  EXPECT_EQ(r.Velocity(0, 1), 34.26);
  EXPECT_EQ(r.Velocity(0, 9), -13.74);
  EXPECT_EQ(r.Velocity(0, 10), -10.0);
  // 0.59  0.00E+00  0.00E+00  0.303   50.00  44.00 ... -4.00 -10.00
  EXPECT_EQ(r.X.back(), 0.59);
  EXPECT_EQ(r.P.back(), 0.0);
  EXPECT_EQ(r.DP.back(), 0.0);
  EXPECT_EQ(r.H.back(), 0.303);
  EXPECT_EQ(r.Velocity(459, 1), 44.0);
  EXPECT_EQ(r.Velocity(459, 9), -4.0);

  ASSERT_EQ(r.InletJ.size(), 21u);
  ASSERT_EQ(r.InletY.size(), 21u);
  ASSERT_EQ(r.InletU.size(), 21u);
  for (int j = 0; j < 21; ++j) EXPECT_EQ(r.InletJ[j], j);
  EXPECT_EQ(r.InletY[1], 0.1539);
  EXPECT_EQ(r.InletU[1], 41.86);
  EXPECT_EQ(r.InletY[20], 3.077);
  EXPECT_EQ(r.InletU[20], -10.0);
  EXPECT_EQ(r.Qr, 6.3148);
  EXPECT_EQ(r.Hr, 0.1263);
}

// The same run written with either mark, either line end, reads to the same numbers.
TEST(ResultsReader, CommaMarkAndLineFeedOnly) {
  const TCoaterCase c = DefaultCase();
  const auto g = Solved(c);
  const TResultsData dot = ParseResults(WholeFile(c, *g, '.'));
  ASSERT_EQ(WholeFile(c, *g, '.'), Golden());

  const std::string commaText = WholeFile(c, *g, ',');
  ASSERT_NE(commaText.find(" 1,14E+00 "), std::string::npos);
  const TResultsData comma = ParseResults(commaText);
  EXPECT_EQ(comma.Mark, ',');

  std::string lfText = Golden();
  std::erase(lfText, '\r');
  const TResultsData lf = ParseResults(lfText);

  for (const TResultsData* r : {&comma, &lf}) {
    EXPECT_EQ(r->Inputs.Mu, dot.Inputs.Mu);
    EXPECT_EQ(r->X, dot.X);
    EXPECT_EQ(r->P, dot.P);
    EXPECT_EQ(r->DP, dot.DP);
    EXPECT_EQ(r->H, dot.H);
    EXPECT_EQ(r->U, dot.U);
    EXPECT_EQ(r->InletY, dot.InletY);
    EXPECT_EQ(r->InletU, dot.InletU);
    EXPECT_EQ(r->Qr, dot.Qr);
    EXPECT_EQ(r->Hr, dot.Hr);
  }
}

// A power-law run adds the line of n after the viscosity's, in the input
// section's layout; the reader takes it, and n = 1 for a Newtonian file.
TEST(ResultsReader, FlowBehaviourIndexOfAPowerLawRun) {
  TCoaterCase c = DefaultCase();
  c.n = 0.6;
  const auto g = Solved(c);
  for (const char mark : {'.', ','}) {
    const std::string text = WholeFile(c, *g, mark);
    const std::string mu = std::string("  Viscosity \x83\xCA(Pa.s)              = 0") + mark + "0500\r\n";
    const std::string n = std::string("  Flow Behaviour Index n          = 0") + mark + "600\r\n";
    EXPECT_NE(text.find(mu + n + "\r\n[SIMULATION RESULTS]\r\n"), std::string::npos) << text.substr(0, 400);
    const TResultsData r = ParseResults(text);
    EXPECT_EQ(r.Inputs.n, 0.6);
    EXPECT_EQ(r.Inputs.Mu, 0.05);
    EXPECT_EQ(r.Mark, mark);
    EXPECT_EQ(r.Rows(), static_cast<std::size_t>(g->N) + 1);
  }
  EXPECT_EQ(ParseResults(Golden()).Inputs.n, 1.0);
  c.n = 1;
  EXPECT_EQ(InputSectionText(c, '.'), InputSectionText(DefaultCase(), '.'));
  EXPECT_EQ(InputSectionText(c, '.').find("Flow"), std::string::npos);
}

// A long case starts at X = -40.00, six characters in a five-wide column, and
// every row is pushed one column right.
TEST(ResultsReader, ValuesTooWideForTheirColumns) {
  TCoaterCase c = DefaultCase();
  c.R1 = c.R2 = 50;
  c.X2 = -40;
  const auto g = Solved(c);
  const std::string text = WholeFile(c, *g, '.');
  ASSERT_EQ(text.substr(LineStart(text, 14), 7), "-40.00 ");
  const TResultsData r = ParseResults(text);
  ASSERT_EQ(r.Rows(), static_cast<std::size_t>(g->N) + 1);
  EXPECT_EQ(r.X[0], -40.0);
  EXPECT_EQ(r.H[0], std::round(g->H[0] * 1000) / 1000);
  EXPECT_NEAR(r.InletY[20], r.H[0], 0.005);  // four digits against three decimals
}

struct TBrokenFile {
  const char* name;
  std::string text;
  int line;              // the line the error names
  const char* expected;  // part of what it says was expected
  const char* found;     // part of what it says was found
};

std::vector<TBrokenFile> BrokenFiles() {
  const std::string g = Golden();
  auto cutAt = [&](int line, std::size_t extra) { return g.substr(0, LineStart(g, line) + extra); };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = g;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  std::string utf8Mu = replaced("\x83\xCA", "\xCE\xBC");
  return {
      {"empty file", "", 1, "an empty first line", "the end of the file"},
      {"binary bytes", binary, 1, "an empty first line", "\\x"},
      {"another text file", "hello\nworld\n", 1, "an empty first line", "\"hello\""},
      // Not a file being written: that one starts with a line break.
      {"no line break at all", "hello", 1, "a results file", "\"hello\" with no line break at all"},
      {"a lone CR", "\r", 1, "a results file", "no line break at all"},
      {"one long line", std::string(100000, '7'), 1, "a results file", "...\" with no line break at all"},
      {"cut inside the input section", cutAt(5, 20), 5, "the line of U1", "cut short without a line break"},
      {"cut after R2", cutAt(5, 0), 5, "the line of U1", "the end of the file"},
      {"input section only (a failed or unfinished run)", cutAt(11, 0), 11, "[SIMULATION RESULTS]",
       "the end of the file"},
      {"header only", cutAt(14, 0), 14, "the first table row", "the end of the file"},
      {"cut inside the table", cutAt(200, 50), 200, "a table row", "cut short without a line break"},
      {"cut between CR and LF", cutAt(201, 0).substr(0, LineStart(g, 201) - 1), 200, "a table row",
       "cut short"},
      {"cut after a whole table row", cutAt(300, 0), 300, "a table row or the empty line", "the end of the file"},
      {"cut inside the inlet profile", cutAt(490, 0), 490, "line j = 12 of the inlet profile",
       "the end of the file"},
      {"cut after the Qr line", cutAt(501, 0), 501, "the line of Hr", "the end of the file"},
      {"Hr cut inside its number", g.substr(0, g.size() - 4), 501, "the line of Hr", "cut short"},
      {"last line without its line break", g.substr(0, g.size() - 2), 501, "the line of Hr", "cut short"},
      {"damaged pressure gradient", replaced(" 1.14E+00 ", " 1.1#E+00 "), 14, "a number for dP/dx", "\"1.1#E+00\""},
      {"damaged input value", replaced("= 50.000", "= 5O.000"), 5, "a number for U1", "\"5O.000\""},
      {"a comma in a file of points", replaced(" 1.14E+00 ", " 1,14E+00 "), 14, "a number for dP/dx", "1,14E+00"},
      {"a row with a column missing", replaced("  3.077   50.00", "  3.077 "), 14, "15 numbers", "14 fields"},
      {"an empty table", cutAt(14, 0) + "\r\n", 14, "the first table row", "an empty line"},
      {"inlet profile line out of order", replaced("\r\n 3   4.616E-01", "\r\n 4   4.616E-01"), 481,
       "line j = 3 of the inlet profile", "\" 4   4.616E-01"},
      {"the mu in another encoding", utf8Mu, 9, "the line of Mu", "\\xCE\\xBC"},
      {"more after the Hr line", g + "\r\n", 502, "the end of the file after the Hr line", "\"\""},
  };
}

TEST(ResultsReader, BrokenFilesNameTheLineAndWhatWasExpected) {
  for (const TBrokenFile& b : BrokenFiles()) {
    SCOPED_TRACE(b.name);
    try {
      ParseResults(b.text);
      ADD_FAILURE() << "read as complete";
    } catch (const TResultsReadError& e) {
      EXPECT_EQ(e.Line(), b.line) << e.what();
      EXPECT_NE(e.Expected().find(b.expected), std::string::npos) << e.what();
      EXPECT_NE(e.Found().find(b.found), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(b.line) + ": expected ", 0), 0u) << e.what();
      EXPECT_EQ(e.InputSectionOnly(), b.line == 11) << e.what();
      const std::string found = e.Found();
      EXPECT_EQ(e.EndsEarly(), found.find("the end of the file") != std::string::npos ||
                                   found.find("cut short") != std::string::npos)
          << e.what();
    }
  }
}

TEST(ResultsReader, ErrorsOfAFileNameItsPath) {
  const fs::path dir = fs::temp_directory_path() / ("rollcoater-reader-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cut = (dir / "cut.txt").string();
  std::ofstream(cut, std::ios::binary) << Golden().substr(0, 2000);
  struct TCase {
    std::string path;
    int line;
  };
  for (const TCase& t : {TCase{(dir / "missing.txt").string(), 0}, TCase{dir.string(), 0}, TCase{cut, 26}}) {
    try {
      ReadResultsFile(t.path);
      ADD_FAILURE() << t.path << " read as complete";
    } catch (const TResultsReadError& e) {
      EXPECT_EQ(e.Path(), t.path);
      EXPECT_EQ(e.Line(), t.line) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(t.path + ": ", 0), 0u) << e.what();
    }
  }
  fs::remove_all(dir);
}

// Half a unit in the last place of a number written with `digits` significant digits.
double HalfUnit(double v, int digits) {
  if (v == 0) return 0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (digits - 1));
}

// The design quantities from the rows of the read file agree with those of the
// solution grid within what the file's rounding allows.
TEST(ResultsReader, DesignQuantitiesOfTheDefaultFileMatchTheGrid) {
  const auto g = Solved(DefaultCase());
  const TGapSummary grid = SummarizeGap(DefaultCase(), *g);
  const TResultsData r = ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT);
  const TPressureSummary file = SummarizePressure(r.X, r.P);
  ASSERT_EQ(r.Rows(), static_cast<std::size_t>(g->N) + 1);

  EXPECT_NEAR(file.Pmax, grid.Pmax, HalfUnit(grid.Pmax, 3));
  EXPECT_NEAR(file.Pmin, grid.Pmin, HalfUnit(grid.Pmin, 3));
  // Rounded pressures may tie at the extreme: the file's position holds a grid
  // pressure that rounds to the same text, within half a step of a grid point.
  for (auto [x, p] : {std::pair{file.xPmax, file.Pmax}, std::pair{file.xPmin, file.Pmin}}) {
    std::size_t k = 0;
    while (k < r.Rows() && r.X[k] != x) ++k;
    ASSERT_LT(k, r.Rows());
    EXPECT_EQ(FormatExponent(g->P[k], 3, 2, '.'), FormatExponent(p, 3, 2, '.'));
    EXPECT_NEAR(x, g->X[k], 0.005);
  }
  EXPECT_NEAR(file.xPmax, grid.xPmax, 0.1);

  // F: the file's sum differs from the grid's by the pressures' rounding (at
  // most half a unit of the third digit each) over the file's steps, plus the
  // grid's pressures over the difference of the steps.
  long double bound = 0;
  for (std::size_t k = 0; k + 1 < r.Rows(); ++k) {
    const long double dxFile = static_cast<long double>(r.X[k + 1]) - r.X[k];
    const long double dxGrid = static_cast<long double>(g->X[k + 1]) - g->X[k];
    bound += (HalfUnit(r.P[k], 3) + HalfUnit(r.P[k + 1], 3)) / 2 * std::fabs(dxFile);
    bound += (std::fabs(g->P[k]) + std::fabs(g->P[k + 1])) / 2 * std::fabs(dxFile - dxGrid);
  }
  EXPECT_NEAR(file.F, grid.F, static_cast<double>(0.01L * bound));
  EXPECT_GT(std::fabs(grid.F), 10 * static_cast<double>(0.01L * bound)) << "the bound says nothing";
}

}  // namespace
}  // namespace rollcoater
