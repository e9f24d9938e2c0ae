#pragma once
// What the viewer shows of a results file in words and numbers: the key
// figures beside the charts and the table as CSV. No toolkit involved.
#include <limits>
#include <string>
#include <vector>

#include "model/gap_summary.h"
#include "report/results_reader.h"

namespace rollcoater {

struct TKeyFigure {
  std::string Name;  // "Pmax"
  std::string Unit;  // "Pa"; empty for a count
  std::string Text;  // the value at the precision the file carries, in the file's decimal mark
  double Value = std::numeric_limits<double>::quiet_NaN();  // the same value as a number
};

// The seven inputs, N, X1 and H1 (the last table row), Qr and Hr, and the
// pressure extremes, their positions and the separating force computed from
// the rows with the model's own summary.
std::vector<TKeyFigure> KeyFigures(const TResultsData& r);

// The pressure summary of a table as the page shows it. A file keeps three
// digits of P, so its extreme is flat over several rows: the row of that run
// where dP/dx is nearest zero is where the solution has it, as a case with
// the same inputs finds it.
TPressureSummary ShownPressureSummary(const TResultsData& r);

// The value a figure's text reads as: what the file carries of it ("0.59"
// of X1 = 0.5943), so that a case shown beside a file shows equal numbers.
double ShownValue(const TKeyFigure& k);

// The header of the table's velocity column j (0 ... TableVelocityColumns - 1).
std::string VelocityColumn(int j);

// The table as CSV: a header row with units, one line per row, "." as the
// decimal mark, LF line ends, each number the shortest text that reads back
// to the value read from the file.
std::string TableCsv(const TResultsData& r);

}  // namespace rollcoater
