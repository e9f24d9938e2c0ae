// A sweep's CSV and a tolerance table read back: the rows rollcoater-sweep
// writes, the line over one varied input, histogram counts, the nominal case
// at the inputs' medians, and the errors of malformed or unreadable files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "report/number_text.h"
#include "viewer/sweep_table.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t U1 = 2, U2 = 3;

class SweepFiles : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sweep_table_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The CSV that rollcoater-sweep writes for `args`.
  TSweepTable Sweep(const std::string& args) {
    const std::string out = (dir / "sweep.csv").string();
    const std::string command = std::string(ROLLCOATER_SWEEP) + " " + args + " --quiet -j 2 -o " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadSweepCsvFile(out);
  }

  fs::path dir;
};

TEST_F(SweepFiles, OneVariedInputIsALineInItsOrder) {
  const TSweepTable t = Sweep("U2=-20:-5:5");
  ASSERT_EQ(t.Rows(), 4u);
  EXPECT_EQ(t.Varied(), std::vector<std::size_t>{U2});
  EXPECT_TRUE(OpensAsLine(t));
  const std::optional<TLineData> line = LineOver(t, "Hr");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Input, "U2");
  EXPECT_EQ(line->X, (std::vector<double>{-20, -15, -10, -5}));
  // Each number is the double the sweep calculated, read back exactly.
  TSweepWorkspace w;
  for (std::size_t i = 0; i < line->X.size(); ++i) {
    TSweepInputs in = SweepDefaults;
    in[U2] = line->X[i];
    EXPECT_EQ(line->Y[i], RunSweepCase(in, w).Hr) << i;
  }
  // The nominal case of a plain sweep is its middle row.
  EXPECT_EQ(NominalOf(t).Inputs[U2], -12.5);
}

TEST_F(SweepFiles, SeveralVariedInputsAndFailedRowsOpenAsAHistogram) {
  // U1 = 5 with |U2| >= 5 breaks U1 > |U2|: those rows hold only a status and a message.
  const TSweepTable t = Sweep("U1=5,50 U2=-20:-5:5");
  ASSERT_EQ(t.Rows(), 8u);
  EXPECT_EQ(t.Varied(), (std::vector<std::size_t>{U1, U2}));
  EXPECT_EQ(t.CompleteRows(), 4u);
  EXPECT_FALSE(OpensAsLine(t));
  EXPECT_FALSE(LineOver(t, "Hr"));
  EXPECT_TRUE(std::isnan(t.Column("Hr")[0]));
  EXPECT_EQ(HistogramOf(t, "Hr").Total(), 4u);
}

TEST_F(SweepFiles, TargetRowWithoutItsInputReads) {
  // No U2 in -2...-1 gives Hr = 0.12: a no-target row with the U2 field empty.
  const TSweepTable t = Sweep("--target Hr=0.12 --vary U2=-2:-1");
  ASSERT_EQ(t.Rows(), 1u);
  EXPECT_FALSE(t.Complete[0]);
  EXPECT_TRUE(std::isnan(t.Columns[U2][0]));
}

// Python's float text: repr() keeps ".0" on whole numbers, as pandas' to_csv writes them.
std::string Py(double v) {
  std::string s = ShortestText(v);
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

// A tolerance table as pandas.DataFrame(rollcoater.monte_carlo(...)).to_csv(path, index=False)
// writes it: U2 drawn around -10, every other input fixed.
std::string ToleranceCsv(const std::vector<double>& u2) {
  std::string csv;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i) (csv += i ? "," : "") += SweepColumns[i];
  csv += '\n';
  TSweepWorkspace w;
  for (const double u : u2) {
    TSweepInputs in = SweepDefaults;
    in[U2] = u;
    const TSweepRow r = RunSweepCase(in, w);
    for (const double v : in) csv += Py(v) + ",";
    csv += std::string(SweepStatusText(r.Status)) + ",\"" + r.Message + "\"";
    const TGapSummary& s = r.Summary;
    csv += "," + std::to_string(r.Trials) + "," + std::to_string(r.N);
    for (const double v : {r.X1, r.H1, r.Qr, r.Hr, s.Q, s.Pmax, s.xPmax, s.Pmin, s.xPmin, s.F, s.Tau1max, s.Tau2max})
      csv += "," + (r.Complete() ? Py(v) : std::string());
    csv += '\n';
  }
  return csv;
}

TEST(ToleranceTable, HistogramOfHrAndTheNominalAtTheMedians) {
  // Draws in no order, symmetric about -10; -60 breaks U1 > |U2| and is left out of the counts.
  const std::vector<double> u2 = {-10.1, -9.8, -10.0, -10.3, -9.9, -60.0, -9.7, -10.2, -10.05, -9.95, -10.0};
  const TSweepTable t = ParseSweepCsv(ToleranceCsv(u2));
  ASSERT_EQ(t.Rows(), u2.size());
  EXPECT_EQ(t.CompleteRows(), u2.size() - 1);
  EXPECT_FALSE(OpensAsLine(t));  // one input varies, but not in one direction
  const THistogram h = HistogramOf(t, "Hr");
  EXPECT_EQ(h.Counts.size(), 5u);  // 2 * cbrt(10), rounded up
  EXPECT_EQ(h.Total(), 10u);
  // The median of U2 is -10: the nominal case is the default case.
  const TNominal n = NominalOf(t);
  EXPECT_EQ(n.Inputs, SweepDefaults);
  TSweepWorkspace w;
  EXPECT_EQ(NominalValue(n, "Hr"), RunSweepCase(SweepDefaults, w).Hr);
  EXPECT_EQ(NominalValue(n, "trials"), RunSweepCase(SweepDefaults, w).Trials);
}

TEST(ToleranceTable, BinEdgesAndMedians) {
  TSweepTable t;
  for (auto& c : t.Columns) c.assign(8, 1.0);
  t.Complete.assign(8, true);
  for (std::size_t r = 0; r < 8; ++r) t.Columns[3][r] = -static_cast<double>(r);
  t.Columns[std::find(SweepColumns.begin(), SweepColumns.end(), "Hr") - SweepColumns.begin()] = {7, 0, 6, 1, 5, 2, 4, 3};
  // Four bins of 1.75 from 0: the largest value counts in the last bin.
  const THistogram h = HistogramOf(t, "Hr");
  EXPECT_EQ(h.Lo, 0);
  EXPECT_EQ(h.Width, 1.75);
  EXPECT_EQ(h.Counts, (std::vector<std::size_t>{2, 2, 2, 2}));
  // A constant column is one bin of width 0.
  const THistogram one = HistogramOf(t, "Qr");
  EXPECT_EQ(one.Counts, std::vector<std::size_t>{8});
  EXPECT_EQ(one.Width, 0);
  // An even count's median is the mean of the middle two: U2 = -3.5.
  EXPECT_EQ(NominalOf(t).Inputs[3], -3.5);
}

// Any finite column makes a histogram and an axis: a span wider than the
// largest double, subnormal numbers, two neighbouring subnormals.
TEST(ToleranceTable, HistogramsAndAxesOfExtremeColumns) {
  constexpr double Big = std::numeric_limits<double>::max(), Tiny = std::numeric_limits<double>::denorm_min();
  const std::size_t hr = static_cast<std::size_t>(std::find(SweepColumns.begin(), SweepColumns.end(), "Hr") - SweepColumns.begin());
  struct Row {
    std::vector<double> values;
    std::size_t bins;
  } rows[] = {
      {{-Big, Big, 0, 1e308, -1e308, 5, 7, 9}, 4},
      {{-1e308, 1e308, 0}, 3},
      {{Tiny, 2 * Tiny, 40 * Tiny, 1e-320, 3 * Tiny, 7 * Tiny, 9 * Tiny, 11 * Tiny}, 4},
      {{Tiny, 2 * Tiny, Tiny}, 1},  // one step between them: one bin
      {{-Tiny, Tiny, 0, Tiny}, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.values.front());
    TSweepTable t;
    for (auto& c : t.Columns) c.assign(r.values.size(), 1.0);
    t.Complete.assign(r.values.size(), true);
    t.Columns[hr] = r.values;
    const THistogram h = HistogramOf(t, "Hr");
    EXPECT_EQ(h.Counts.size(), r.bins);
    EXPECT_EQ(h.Total(), r.values.size());
    EXPECT_GT(h.Width, 0);
    const auto [lo, hi] = std::minmax_element(r.values.begin(), r.values.end());
    EXPECT_EQ(h.Edge(0), *lo);
    EXPECT_TRUE(std::isfinite(h.Edge(h.Counts.size())));
    const auto [a, b] = AxisSpan(*lo, *hi);
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(b));
    EXPECT_LE(a, *lo);
    EXPECT_GE(b, *hi);
  }
  EXPECT_EQ(AxisSpan(-Big, Big), std::make_pair(-Big, Big));
  EXPECT_EQ(AxisSpan(0, 100), std::make_pair(-4.0, 104.0));
  EXPECT_EQ(AxisSpan(0, 0), std::make_pair(-1e-12, 1e-12));
}

TEST(SweepCsv, MalformedTextsNameLineAndColumn) {
  // The columns of a sweep that does not vary the optional n.
  std::string header;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i)
    if (i >= InputCount || !Inputs[i].Optional) (header += header.empty() ? "" : ",") += SweepColumns[i];
  const std::string good = "10,5,50,-10,0.25,-4,0.05,ok,,3,400,1,0.3,6,0.12,2,5,1,-3,0.5,100,1,2";
  const std::string failed = "10,5,5,-10,0.25,-4,0.05,input,\"U1 should be larger than |U2| !\",,,,,,,,,,,,,,";
  struct Case {
    std::string text;
    std::size_t line, column;
    std::string what;
  } cases[] = {
      {"", 1, 0, "line 1: expected the header row of a sweep's CSV, found \"\""},
      {"R1,R2,U1\n1,2,3\n", 1, 0, "line 1: expected the header row of a sweep's CSV, found \"R1,R2,U1\""},
      {header + "\n", 2, 0, "line 2: expected a row after the header, found the end of the file"},
      {header + "\n" + good + "\n10,5\n", 3, 0, "line 3: expected 23 fields as in the header, found 2"},
      {header + "\n" + good + ",7\n", 2, 0, "line 2: expected 23 fields as in the header, found 24"},
      {header + "\n10,5,abc" + good.substr(7) + "\n", 2, 3, "line 2, column 3 (U1): expected a finite number, found \"abc\""},
      {header + "\n10,5,50,-10,0.25,-4,0,05,ok\n", 2, 0, "found 9"},
      {header + "\n" + good.substr(0, good.size() - 2) + ",\n", 2, 23,
       "line 2, column 23 (Tau2max): expected a number in a complete row, found an empty field"},
      {header + "\n" + good.substr(0, good.size() - 1) + "1e999\n", 2, 23, "(Tau2max): expected a finite number, found \"1e999\""},
      {header + "\n10,5,50,-10,0.25,-4,0.05,," + std::string(14, ',') + "\n", 2, 8,
       "line 2, column 8 (status): expected a case's status, found an empty field"},
      {header + "\n" + failed + "\n10,5,5,-10,0.25,-4,0.05,input,\"open", 3, 9,
       "line 3, column 9: expected the quote that ends a quoted field, found the end of the file"},
      {header + "\n10,5,5,-10,0.25,-4,0.05,input,\"a\"b,,,,,,,,,,,,,,\n", 2, 9,
       "expected a comma or a line end after a quoted field's closing quote, found \"b\""},
      {header + "\n10,5,5,-10,0.25,-4,0.05,input,a\"b,,,,,,,,,,,,,,\n", 2, 9, "found a quote inside an unquoted field, \"a\"b\""},
      {header + "\r" + good, 1, 23, "expected a line feed after a carriage return, found a carriage return alone"},
      {header + "\n" + failed + "\n1,2,3\n", 3, 0, "found 3"},
      // Cut inside its last number: 15.71930086844973 would read as 15.7193.
      {header + "\n" + good.substr(0, good.size() - 1) + "15.7193", 2, 23,
       "line 2, column 23: expected a line break at the end of every line, found the end of the file after "
       "\"15.7193\" (the file is cut short)"},
      {header + "\n" + good + "\r", 2, 23, "a carriage return alone"},
      {header, 1, 23, "(the file is cut short)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSweepCsv(c.text);
      ADD_FAILURE() << "read without error";
    } catch (const TSweepCsvError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
  // CRLF line ends, and a message with a comma and a quote spanning a line.
  const TSweepTable t = ParseSweepCsv(header + "\r\n" + good + "\r\n10,5,5,-10,0.25,-4,0.05,float-error,\"a, \"\"b\"\"\nc\",,,,,,,,,,,,,,\r\n" + good + "\n");
  EXPECT_EQ(t.Rows(), 3u);
  EXPECT_EQ(t.CompleteRows(), 2u);
  EXPECT_EQ(t.Column("n")[0], 1.0);  // a Newtonian sweep's file leaves n out
  // A sweep that varies n writes its column after Mu.
  std::string withN;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i) (withN += i ? "," : "") += SweepColumns[i];
  const TSweepTable p = ParseSweepCsv(withN + "\n" + good.substr(0, 24) + ",0.6" + good.substr(24) + "\n");
  EXPECT_EQ(p.Column("n")[0], 0.6);
  EXPECT_EQ(p.Column("Hr")[0], t.Column("Hr")[0]);
}

TEST_F(SweepFiles, OnlyBoundedRegularFilesAreRead) {
  const fs::path big = dir / "big.csv";
  { std::ofstream(big) << "R1"; }
  fs::resize_file(big, MaxSweepCsvBytes + 1);  // sparse: refused before anything is read
  const fs::path fifo = dir / "fifo.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path, what;
  } cases[] = {{dir.string(), "not a regular file"},
               {fifo.string(), "not a regular file"},
               {(dir / "missing.csv").string(), "No such file"},
               {big.string(), "larger than the 32 MiB"}};
  for (const auto& c : cases) {
    try {
      ReadSweepCsvFile(c.path);
      ADD_FAILURE() << c.path;
    } catch (const TSweepCsvError& e) {
      EXPECT_EQ(e.Line(), 0u);
      EXPECT_NE(std::string(e.what()).find(c.path + ": " + c.what), std::string::npos) << e.what();
    }
  }
  // A file's error names it once, then the place and what was found there.
  const fs::path bad = dir / "tolerance.csv";
  std::string header;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i)
    if (i >= InputCount || !Inputs[i].Optional) (header += header.empty() ? "" : ",") += SweepColumns[i];
  std::ofstream(bad) << header << "\n10,5,x,-10,0.25,-4,0.05,ok,,3,400,1,0.3,6,0.12,2,5,1,-3,0.5,100,1,2\n";
  try {
    ReadSweepCsvFile(bad.string());
    ADD_FAILURE() << "read";
  } catch (const TSweepCsvError& e) {
    EXPECT_EQ(std::string(e.what()), bad.string() + ": line 2, column 3 (U1): expected a finite number, found \"x\"");
    EXPECT_EQ(e.Line(), 2u);
    EXPECT_EQ(e.Column(), 3u);
  }
}

}  // namespace
}  // namespace rollcoater
