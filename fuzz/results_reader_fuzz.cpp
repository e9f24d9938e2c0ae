// The results reader over arbitrary bytes: no crash, an error names a line,
// and what it accepts the writer writes back to numbers that read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "model/solution_grid.h"
#include "report/results_file.h"
#include "report/results_reader.h"

namespace {

using namespace rollcoater;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The writer's text of what was read: the grid holds the table and, in the odd
// profile points of its first row, the inlet velocities the table leaves out.
std::string WrittenBack(const TResultsData& d, TSolutionGrid& g) {
  g.N = static_cast<std::int32_t>(d.Rows()) - 1;
  for (std::size_t k = 0; k < d.Rows(); ++k) {
    g.X[k] = d.X[k];
    g.P[k] = d.P[k];
    g.DP[k] = d.DP[k];
    g.H[k] = d.H[k];
    for (int m = 0; m < TableVelocityColumns; ++m) g.U[k][2 * m] = d.Velocity(k, m);
  }
  for (int j = 1; j < ProfilePoints; j += 2) g.U[0][j] = d.InletU[static_cast<std::size_t>(j)];
  g.Qr = d.Qr;
  g.Hr = d.Hr;
  return ResultsFileText(d.Inputs, g, d.Mark);
}

TResultsData Accepted(std::string_view text) {
  try {
    return ParseResults(text);
  } catch (const TResultsReadError&) {
    std::abort();  // the writer's own text of an accepted file
  }
}

// Every number the file carries; the inlet heights are not, the writer derives
// them from the gap at the inlet. n reads back exactly in the range the
// program writes (0.2 to 2), with as many decimals as it needs.
bool SameNumbers(const TResultsData& a, const TResultsData& b) {
  const TCoaterCase &x = a.Inputs, &y = b.Inputs;
  const bool sameN = !(x.n >= 0.2 && x.n <= 2) || x.n == y.n;
  return x.R1 == y.R1 && x.R2 == y.R2 && x.U1 == y.U1 && x.U2 == y.U2 && x.H0 == y.H0 && x.X2 == y.X2 &&
         x.Mu == y.Mu && sameN && a.X == b.X && a.P == b.P && a.DP == b.DP && a.H == b.H && a.U == b.U &&
         a.InletJ == b.InletJ && a.InletU == b.InletU && a.Qr == b.Qr && a.Hr == b.Hr && a.Mark == b.Mark;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TResultsData read;
  try {
    read = ParseResults(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const TResultsReadError& e) {
    Check(e.Line() >= 1 && !e.Expected().empty() && !e.Found().empty());
    Check(!e.InputSectionOnly() || e.EndsEarly());
    return 0;
  }
  const std::size_t rows = read.Rows();
  Check(rows >= 1 && read.P.size() == rows && read.DP.size() == rows && read.H.size() == rows &&
        read.U.size() == rows * TableVelocityColumns);
  Check(read.InletJ.size() == InletProfileLines && read.InletY.size() == InletProfileLines &&
        read.InletU.size() == InletProfileLines);
  Check(read.Mark == '.' || read.Mark == ',');
  if (rows > static_cast<std::size_t>(GridCapacity)) return 0;  // no grid of the writer holds it

  static const auto grid = std::make_unique<TSolutionGrid>();
  const std::string once = WrittenBack(read, *grid);
  const TResultsData first = Accepted(once);
  Check(first.Rows() == rows && first.Mark == read.Mark);
  const std::string twice = WrittenBack(first, *grid);
  Check(SameNumbers(first, Accepted(twice)));
  return 0;
}
