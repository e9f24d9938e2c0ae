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
#include <string>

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
      {"", 1, 0, "header is not the sweep's columns"},
      {"R1,R2,U1\n1,2,3\n", 1, 0, "found \"R1,R2,U1\""},
      {header + "\n", 2, 0, "no rows"},
      {header + "\n" + good + "\n10,5\n", 3, 0, "2 fields where the sweep writes 23"},
      {header + "\n" + good + ",7\n", 2, 0, "24 fields"},
      {header + "\n10,5,abc" + good.substr(7) + "\n", 2, 3, "(U1): not a number: \"abc\""},
      {header + "\n10,5,50,-10,0.25,-4,0,05,ok\n", 2, 0, "9 fields"},
      {header + "\n" + good.substr(0, good.size() - 2) + ",\n", 2, 23, "(Tau2max): an empty field in a complete row"},
      {header + "\n" + good.substr(0, good.size() - 1) + "1e999\n", 2, 23, "(Tau2max): not a number: \"1e999\""},
      {header + "\n10,5,50,-10,0.25,-4,0.05,," + std::string(14, ',') + "\n", 2, 8, "(status): an empty status"},
      {header + "\n" + failed + "\n10,5,5,-10,0.25,-4,0.05,input,\"open", 3, 9, "a quoted field that does not end"},
      {header + "\n10,5,5,-10,0.25,-4,0.05,input,\"a\"b,,,,,,,,,,,,,,\n", 2, 9, "text after a quoted field"},
      {header + "\n10,5,5,-10,0.25,-4,0.05,input,a\"b,,,,,,,,,,,,,,\n", 2, 9, "a quote inside an unquoted field"},
      {header + "\r" + good, 1, 23, "carriage return"},
      {header + "\n" + failed + "\n1,2,3", 3, 0, "3 fields"},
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
  // CRLF line ends, a message with a comma and a quote spanning a line, and no final line end read.
  const TSweepTable t = ParseSweepCsv(header + "\r\n" + good + "\r\n10,5,5,-10,0.25,-4,0.05,float-error,\"a, \"\"b\"\"\nc\",,,,,,,,,,,,,,\r\n" + good);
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
}

}  // namespace
}  // namespace rollcoater
