#include "viewer/key_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/gap_summary.h"
#include "model/inputs.h"
#include "model/power_law.h"
#include "model/result_quantities.h"
#include "report/number_text.h"
#include "report/results_labels.h"

namespace rollcoater {
namespace {

// The table's positions have two decimals, its gaps three.
std::string Decimals(double v, int d, char mark) { return FormatFixed(v, 18, d, mark); }

// Of the rows around `at` whose P equals P[at], the one where |dP/dx| is least.
double StationaryX(const TResultsData& r, std::size_t at) {
  std::size_t lo = at, hi = at;
  while (lo > 0 && r.P[lo - 1] == r.P[at]) --lo;
  while (hi + 1 < r.Rows() && r.P[hi + 1] == r.P[at]) ++hi;
  std::size_t best = at;
  for (std::size_t k = lo; k <= hi; ++k)
    if (std::fabs(r.DP[k]) < std::fabs(r.DP[best])) best = k;
  return r.X[best];
}

}  // namespace

TPressureSummary ShownPressureSummary(const TResultsData& r) {
  TPressureSummary s = SummarizePressure(r.X, r.P);
  if (r.Rows() == 0 || r.DP.size() != r.Rows()) return s;
  const auto index = [&](double x) {
    return static_cast<std::size_t>(std::find(r.X.begin(), r.X.end(), x) - r.X.begin());
  };
  s.xPmax = StationaryX(r, index(s.xPmax));
  s.xPmin = StationaryX(r, index(s.xPmin));
  return s;
}

double ShownValue(const TKeyFigure& k) {
  std::string t = k.Text;
  std::replace(t.begin(), t.end(), ',', '.');
  const std::size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return k.Value;
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data() + start, t.data() + t.size(), v);
  return ec == std::errc() ? v : k.Value;
}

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
  const TPressureSummary s = ShownPressureSummary(r);
  // Names and units from the table of results, numbers as the file carries them.
  auto figure = [&k](const TResultInfo& q, std::string text, double v) {
    k.push_back({std::string(q.Name), std::string(q.Unit), std::move(text), v});
  };
  figure(Result("N"), FormatInteger(static_cast<std::int32_t>(r.Rows() - 1)), static_cast<double>(r.Rows() - 1));
  figure(Result("X1"), Decimals(r.X.back(), 2, m), r.X.back());
  figure(Result("H1"), Decimals(r.H.back(), 3, m), r.H.back());
  figure(Result("Qr"), FormatFixed(r.Qr, QrP, QrD, m), r.Qr);
  figure(Result("Hr"), FormatFixed(r.Hr, HrP, HrD, m), r.Hr);
  figure(Result("Pmax"), FormatExponent(s.Pmax, 3, 2, m), s.Pmax);
  figure(Result("xPmax"), Decimals(s.xPmax, 2, m), s.xPmax);
  figure(Result("Pmin"), FormatExponent(s.Pmin, 3, 2, m), s.Pmin);
  figure(Result("xPmin"), Decimals(s.xPmin, 2, m), s.xPmin);
  // The force sums pressures of three significant digits: it carries no more.
  figure(Result("F"), FormatExponent(s.F, 3, 2, m), s.F);
  return k;
}

// "u(y=0) (cm/s)", "u(y=0.1H) (cm/s)", ..., "u(y=H) (cm/s)": the velocity at
// y = H j / 10, named apart from the roll speeds U1 and U2.
std::string VelocityColumn(int j) {
  const std::string y = j == 0 ? "0" : j == TableVelocityColumns - 1 ? "H" : "0." + std::to_string(j) + "H";
  return "u(y=" + y + ") (" + std::string(Inputs[InputIndex("U1")].Unit) + ")";
}

std::string TableCsv(const TResultsData& r) {
  std::string s = "X (cm),P (Pa),dP/dx (Pa/cm),H (cm)";
  for (int j = 0; j < TableVelocityColumns; ++j) s += "," + VelocityColumn(j);
  s += '\n';
  for (std::size_t k = 0; k < r.Rows(); ++k) {
    s += ShortestText(r.X[k]) + ',' + ShortestText(r.P[k]) + ',' + ShortestText(r.DP[k]) + ',' + ShortestText(r.H[k]);
    for (int j = 0; j < TableVelocityColumns; ++j) s += ',' + ShortestText(r.Velocity(k, j));
    s += '\n';
  }
  return s;
}

}  // namespace rollcoater
