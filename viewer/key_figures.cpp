#include "viewer/key_figures.h"

#include "model/gap_summary.h"
#include "model/inputs.h"
#include "model/power_law.h"
#include "report/number_text.h"
#include "report/results_labels.h"

namespace rollcoater {
namespace {

// The table's positions have two decimals, its gaps three.
std::string Decimals(double v, int d, char mark) { return FormatFixed(v, 18, d, mark); }

}  // namespace

std::vector<TKeyFigure> KeyFigures(const TResultsData& r) {
  const char m = r.Mark;
  std::vector<TKeyFigure> k;
  // The inputs as the file shows them.
  for (std::size_t i = 0; i < InputLines.size(); ++i) {
    const TInputLine& line = InputLines[i];
    const double v = InputValue(r.Inputs, static_cast<int>(i));
    k.push_back({std::string(Inputs[i].Name), std::string(InputUnit(r.Inputs, static_cast<int>(i))),
                 FormatFixed(v, line.P, line.D, m), v});
  }
  // A power-law run's flow behaviour index, as its file shows it.
  if (!IsNewtonian(r.Inputs))
    k.push_back({"n", "", FormatFixed(r.Inputs.n, FlowIndexLine.P, FlowIndexLine.D, m)});
  if (r.Rows() == 0) return k;
  const TPressureSummary s = SummarizePressure(r.X, r.P);
  k.push_back({"N", "", FormatInteger(static_cast<std::int32_t>(r.Rows() - 1)), static_cast<double>(r.Rows() - 1)});
  k.push_back({"X1", "cm", Decimals(r.X.back(), 2, m), r.X.back()});
  k.push_back({"H1", "cm", Decimals(r.H.back(), 3, m), r.H.back()});
  k.push_back({"Qr", "cm3/s.cm", FormatFixed(r.Qr, QrP, QrD, m), r.Qr});
  k.push_back({"Hr", "cm", FormatFixed(r.Hr, HrP, HrD, m), r.Hr});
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
    s += ShortestText(r.X[k]) + ',' + ShortestText(r.P[k]) + ',' + ShortestText(r.DP[k]) + ',' + ShortestText(r.H[k]);
    for (int j = 0; j < TableVelocityColumns; ++j) s += ',' + ShortestText(r.Velocity(k, j));
    s += '\n';
  }
  return s;
}

}  // namespace rollcoater
