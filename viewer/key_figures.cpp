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
      {"R1", "cm", FormatFixed(c.R1, 7, 3, m), c.R1},    {"R2", "cm", FormatFixed(c.R2, 7, 3, m), c.R2},
      {"U1", "cm/s", FormatFixed(c.U1, 6, 3, m), c.U1},  {"U2", "cm/s", FormatFixed(c.U2, 6, 3, m), c.U2},
      {"H0", "cm", FormatFixed(c.H0, 7, 4, m), c.H0},    {"X2", "cm", FormatFixed(c.X2, 7, 4, m), c.X2},
      {"Mu", "Pa.s", FormatFixed(c.Mu, 8, 4, m), c.Mu},
  };
  if (r.Rows() == 0) return k;
  const TPressureSummary s = SummarizePressure(r.X, r.P);
  k.push_back({"N", "", FormatInteger(static_cast<std::int32_t>(r.Rows() - 1)), static_cast<double>(r.Rows() - 1)});
  k.push_back({"X1", "cm", Decimals(r.X.back(), 2, m), r.X.back()});
  k.push_back({"H1", "cm", Decimals(r.H.back(), 3, m), r.H.back()});
  k.push_back({"Qr", "cm3/s.cm", FormatFixed(r.Qr, 7, 4, m), r.Qr});
  k.push_back({"Hr", "cm", FormatFixed(r.Hr, 7, 5, m), r.Hr});
  k.push_back({"Pmax", "Pa", FormatExponent(s.Pmax, 3, 2, m), s.Pmax});
  k.push_back({"xPmax", "cm", Decimals(s.xPmax, 2, m), s.xPmax});
  k.push_back({"Pmin", "Pa", FormatExponent(s.Pmin, 3, 2, m), s.Pmin});
  k.push_back({"xPmin", "cm", Decimals(s.xPmin, 2, m), s.xPmin});
  // The force sums pressures of three significant digits: it carries no more.
  k.push_back({"F", "N/m", FormatExponent(s.F, 3, 2, m), s.F});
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
