#pragma once
// The CSV of rollcoater-sweep (and a tolerance table with the same columns,
// as pandas' to_csv(index=False) writes rollcoater.monte_carlo's table) read
// without Qt, locale or iostreams, and the data of its two charts: a result
// column over the one varied input, and a histogram of a result column.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sweep.h"
#include "model/run_error.h"

namespace rollcoater {

// The largest CSV the viewer reads, in well under a second: about 110,000 rows
// as pandas writes a tolerance table, 130,000 as the sweep writes them.
inline constexpr std::size_t MaxSweepCsvBytes = 32u << 20;

// A text or file that is not a sweep's CSV, in one shape:
// "FILE: line L, column C (NAME): expected WHAT, found WHAT" (the file, the
// column and its name only where known), or "FILE: WHY" for a file that
// cannot be read at all. Line() and Column() are 1-based, 0 when not known.
class TSweepCsvError : public TRunError {
public:
  TSweepCsvError(std::size_t line, std::size_t column, std::string_view name, std::string expected, std::string found);
  // The whole file failed: it cannot be read, is too large or no regular file.
  TSweepCsvError(const std::string& path, const std::string& why);
  // The same error, said of the file `path`.
  TSweepCsvError InFile(const std::string& path) const;
  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }
  const std::string& Expected() const { return expected_; }
  const std::string& Found() const { return found_; }

private:
  TSweepCsvError(const std::string& path, std::size_t line, std::size_t column, std::string_view name,
                 std::string expected, std::string found);
  std::size_t line_, column_;
  std::string name_, expected_, found_;
};

struct TSweepTable {
  // Every column of SweepColumns but status and message, one value a row;
  // NaN where the field is empty (the results of a case that did not complete).
  std::array<std::vector<double>, SweepColumns.size()> Columns;
  std::vector<bool> Complete;  // status "ok"
  std::size_t Rows() const { return Complete.size(); }
  std::size_t CompleteRows() const;
  // The inputs (indices into Inputs) that take more than one value.
  std::vector<std::size_t> Varied() const;
  // The column named `name` (one of SweepColumns); throws std::out_of_range otherwise.
  const std::vector<double>& Column(std::string_view name) const;
};

// True when `bytes` begin with the sweep's header row (how File > Open tells
// a sweep's CSV from a results file).
bool IsSweepCsv(std::string_view bytes);

// Reads the CSV: the header row exactly as the sweep writes it, then rows of
// as many fields (RFC 4180 quoting; LF or CRLF line ends; "." decimal mark),
// every line ending with its line break, so that a file cut short, perhaps
// inside its last number, is refused.
// Inputs are numbers (empty only in a row that did not complete), and so is
// every result of a complete row. Throws TSweepCsvError naming line and column.
TSweepTable ParseSweepCsv(std::string_view text);
// The same for a regular file of at most MaxSweepCsvBytes.
TSweepTable ReadSweepCsvFile(const std::string& path);

// The result columns a chart can show: the numbers after the message.
std::vector<std::string_view> ChartColumns();
// "cm", "Pa", ... for a column of SweepColumns; "" for counts.
std::string_view ColumnUnit(std::string_view name);

// A result column over the one varied input: the complete rows, sorted by the input.
struct TLineData {
  std::string_view Input, Column;
  std::vector<double> X, Y;
};
// Empty unless exactly one input takes more than one value.
std::optional<TLineData> LineOver(const TSweepTable& t, std::string_view column);

// The chart a table opens with: the line when one input varies and its values
// run in one direction in the file (as a sweep writes a range); otherwise,
// random draws of a tolerance study or several varied inputs, the histogram.
bool OpensAsLine(const TSweepTable& t);

// Counts of a result column over the complete rows in equal bins from Lo to
// Lo + Width·Counts.size() (Rice's rule: 2·n^(1/3) bins, at most 200, and no
// more than there are doubles in the range); a constant column gives one bin
// of width 0. Any finite column: a range wider than the largest double or
// one of subnormal numbers.
struct THistogram {
  double Lo = 0, Width = 0;
  std::vector<std::size_t> Counts;
  std::size_t Total() const;
  // Lo + Width·b without overflowing on the way, for b = 0 .. Counts.size().
  double Edge(std::size_t b) const;
};

// An axis range around [lo, hi]: 4 % of the span more on each side, or a
// hundredth of the value (at least 1e-12) when lo = hi; finite for any
// finite lo and hi.
std::pair<double, double> AxisSpan(double lo, double hi);
THistogram HistogramOf(const TSweepTable& t, std::string_view column);

// The nominal case of a tolerance table: each input at the median of its
// column (exact for a fixed input; for a symmetric spread the nominal value
// as the samples grow), calculated as the sweep calculates a case.
struct TNominal {
  TSweepInputs Inputs{};
  TSweepRow Row;
};
TNominal NominalOf(const TSweepTable& t);
// The nominal row's value of `column`, empty when the nominal case did not complete.
std::optional<double> NominalValue(const TNominal& n, std::string_view column);

}  // namespace rollcoater
