// The key figures beside the charts and the CSV of a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "model/inputs.h"
#include "model/result_quantities.h"
#include "report/results_reader.h"
#include "test_cases.h"
#include "viewer/key_figures.h"

namespace rollcoater {
namespace {

std::string Figures(const std::vector<TKeyFigure>& k) {
  std::string s;
  for (const TKeyFigure& f : k) s += f.Name + (f.Unit.empty() ? "" : " (" + f.Unit + ")") + " = " + f.Text + "\n";
  return s;
}

TEST(KeyFigures, OfTheDefaultFile) {
  // The pressure reads 28.8 Pa over ten rows (-0.65 ... -0.56); xPmax is the
  // row among them where dP/dx is nearest zero, -0.60, as the solution has it.
  EXPECT_EQ(Figures(KeyFigures(ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT))),
            "R1 (cm) = 10.000\n"
            "R2 (cm) = 5.000\n"
            "U1 (cm/s) = 50.000\n"
            "U2 (cm/s) = -10.000\n"
            "H0 (cm) = 0.2500\n"
            "X2 (cm) = -4.0000\n"
            "Mu (Pa.s) = 0.0500\n"
            "N = 459\n"
            "X1 (cm) = 0.59\n"
            "H1 (cm) = 0.303\n"
            "Qr (cm\u00b3/s per cm) = 6.3148\n"
            "Hr (cm) = 0.12630\n"
            "Pmax (Pa) = 2.88E+01\n"
            "xPmax (cm) = -0.60\n"
            "Pmin (Pa) = -2.91E-07\n"
            "xPmin (cm) = -4.00\n"
            "F (N/m) = 4.90E-01\n");
}

TEST(KeyFigures, FlowIndexOfAPowerLawFile) {
  // The line of n after the viscosity's: the figure n follows Mu's.
  std::string text = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  const std::string mu = "= 0.0500\r\n";
  text.insert(text.find(mu) + mu.size(), "  Flow Behaviour Index n          = 0.600\r\n");
  const std::string figures = Figures(KeyFigures(ParseResults(text)));
  // Mu holds the consistency K, in Pa.s^n.
  EXPECT_NE(figures.find("Mu (Pa.s^n) = 0.0500\nn = 0.600\nN = 459\n"), std::string::npos) << figures;
}

TEST(KeyFigures, InTheFilesDecimalMark) {
  std::string text = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  std::replace(text.begin(), text.end(), '.', ',');
  // The labels keep their full stops.
  for (const char* label : {"Pa,s", "cm3/s,cm"}) {
    std::string l = label;
    text.replace(text.find(l), l.size(), l.substr(0, l.find(',')) + "." + l.substr(l.find(',') + 1));
  }
  const auto k = KeyFigures(ParseResults(text));
  EXPECT_EQ(k[0].Text, "10,000");
  EXPECT_EQ(k[11].Text, "0,12630");
  EXPECT_EQ(k[12].Text, "2,88E+01");
}

TEST(TableCsv, HeaderWithUnitsPointsAndLineFeeds) {
  const std::string csv = TableCsv(ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT));
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 461);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "X (cm),P (Pa),dP/dx (Pa/cm),H (cm),u(y=0) (cm/s),u(y=0.1H) (cm/s),u(y=0.2H) (cm/s),u(y=0.3H) (cm/s),"
            "u(y=0.4H) (cm/s),u(y=0.5H) (cm/s),u(y=0.6H) (cm/s),u(y=0.7H) (cm/s),u(y=0.8H) (cm/s),u(y=0.9H) (cm/s),"
            "u(y=H) (cm/s)\n");
  EXPECT_NE(csv.find("\n-4,-2.91e-07,1.14,3.077,50,34.26,20.69,9.28,0.04,-7.05,-11.96,-14.72,-15.31,-13.74,-10\n"),
            std::string::npos);
  EXPECT_TRUE(csv.ends_with("\n0.59,0,0,0.303,50,44,38,32,26,20,14,8,2,-4,-10\n"));
}

// The table's columns are named apart from the inputs, letter case aside, so
// that a frame read from the CSV never passes one off as an input.
TEST(TableCsv, NoColumnIsNamedAsAnInput) {
  const std::string csv = TableCsv(ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT));
  auto folded = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  std::string header = csv.substr(0, csv.find('\n')) + ",";
  for (std::size_t start = 0, comma; (comma = header.find(',', start)) != std::string::npos; start = comma + 1) {
    const std::string column = header.substr(start, comma - start);
    const std::string name = folded(column.substr(0, column.find(' ')));
    for (const TInputInfo& in : Inputs) EXPECT_NE(name, folded(std::string(in.Name))) << column;
  }
}

// Every figure's name and unit is the one the table of inputs or of results gives.
TEST(KeyFigures, NamesAndUnitsComeFromTheTables) {
  for (const TKeyFigure& f : KeyFigures(ReadResultsFile(ROLLCOATER_GOLDEN_DEFAULT))) {
    if (const int r = ResultIndex(f.Name); r >= 0) {
      EXPECT_EQ(f.Unit, Results[static_cast<std::size_t>(r)].Unit) << f.Name;
    } else {
      ASSERT_GE(InputIndex(f.Name), 0) << f.Name;
      EXPECT_EQ(f.Unit, Inputs[static_cast<std::size_t>(InputIndex(f.Name))].Unit) << f.Name;
    }
  }
}

}  // namespace
}  // namespace rollcoater
