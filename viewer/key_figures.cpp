#include "viewer/key_figures.h"

#include <charconv>

#include "model/gap_summary.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

// The table's positions have two decimals, its gaps three.
std::string Decimals(double v, int d, char mark) { return FormatFixed(v, 18, d, mark); }

std::string Shortest(double v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::vector<TKeyFigure> KeyFigures(const TResultsData& r) {
  const char m = r.Mark;
  const TCoaterCase& c = r.Inputs;
  std::vector<TKeyFigure> k = {
      {"R1", "cm", FormatFixed(c.R1, 7, 3, m)},    {"R2", "cm", FormatFixed(c.R2, 7, 3, m)},
      {"U1", "cm/s", FormatFixed(c.U1, 6, 3, m)},  {"U2", "cm/s", FormatFixed(c.U2, 6, 3, m)},
      {"H0", "cm", FormatFixed(c.H0, 7, 4, m)},    {"X2", "cm", FormatFixed(c.X2, 7, 4, m)},
      {"Mu", "Pa.s", FormatFixed(c.Mu, 8, 4, m)},
  };
  if (r.Rows() == 0) return k;
  const TPressureSummary s = SummarizePressure(r.X, r.P);
  k.push_back({"N", "", FormatInteger(static_cast<std::int32_t>(r.Rows() - 1))});
  k.push_back({"X1", "cm", Decimals(r.X.back(), 2, m)});
  k.push_back({"H1", "cm", Decimals(r.H.back(), 3, m)});
  k.push_back({"Qr", "cm3/s.cm", FormatFixed(r.Qr, 7, 4, m)});
  k.push_back({"Hr", "cm", FormatFixed(r.Hr, 7, 5, m)});
  k.push_back({"Pmax", "Pa", FormatExponent(s.Pmax, 3, 2, m)});
  k.push_back({"xPmax", "cm", Decimals(s.xPmax, 2, m)});
  k.push_back({"Pmin", "Pa", FormatExponent(s.Pmin, 3, 2, m)});
  k.push_back({"xPmin", "cm", Decimals(s.xPmin, 2, m)});
  // The force sums pressures of three significant digits: it carries no more.
  k.push_back({"F", "N/m", FormatExponent(s.F, 3, 2, m)});
  return k;
}

std::string TableCsv(const TResultsData& r) {
  std::string s = "X (cm),P (Pa),dP/dx (Pa/cm),H (cm)";
  for (int j = 0; j < TableVelocityColumns; ++j) s += ",U" + std::to_string(j) + " (cm/s)";
  s += '\n';
  for (std::size_t k = 0; k < r.Rows(); ++k) {
    s += Shortest(r.X[k]) + ',' + Shortest(r.P[k]) + ',' + Shortest(r.DP[k]) + ',' + Shortest(r.H[k]);
    for (int j = 0; j < TableVelocityColumns; ++j) s += ',' + Shortest(r.Velocity(k, j));
    s += '\n';
  }
  return s;
}

}  // namespace rollcoater
