// The sweep-CSV reader over arbitrary bytes: no crash and no undefined
// behaviour; an error names a line; what it accepts makes a histogram and
// axes for every chart column, whatever finite numbers the columns hold.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/sweep_table.h"

namespace {

using namespace rollcoater;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TSweepTable t;
  try {
    t = ParseSweepCsv(text);
  } catch (const TSweepCsvError& e) {
    Check(e.Line() >= 1 && !e.Expected().empty() && !e.Found().empty());
    return 0;
  }
  // Every line ended with its line break: nothing was cut.
  Check(!text.empty() && text.back() == '\n');
  Check(t.Rows() >= 1);
  for (const std::string_view column : SweepColumns)
    if (column != "status" && column != "message") Check(t.Column(column).size() == t.Rows());
  for (const std::string_view column : ChartColumns()) {
    const THistogram h = HistogramOf(t, column);
    Check(h.Total() == t.CompleteRows());
    Check(h.Counts.size() <= 200);
    Check(std::isfinite(h.Width) && h.Width >= 0 && std::isfinite(h.Edge(h.Counts.size())));
    if (const auto line = LineOver(t, column)) {
      Check(line->X.size() == line->Y.size() && std::is_sorted(line->X.begin(), line->X.end()));
      if (!line->Y.empty()) {
        const auto [lo, hi] = std::minmax_element(line->Y.begin(), line->Y.end());
        const auto [a, b] = AxisSpan(*lo, *hi);
        Check(std::isfinite(a) && std::isfinite(b) && a <= *lo && b >= *hi);
      }
    }
  }
  return 0;
}
