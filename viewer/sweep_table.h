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
#include <vector>

#include "app/sweep.h"
#include "model/run_error.h"

namespace rollcoater {

// The largest CSV the viewer reads, in well under a second: about 110,000 rows
// as pandas writes a tolerance table, 130,000 as the sweep writes them.
inline constexpr std::size_t MaxSweepCsvBytes = 32u << 20;

// A text or file that is not a sweep's CSV. Line() and Column() are 1-based,
// 0 when the whole file failed (cannot be read, too large, not a regular file).
class TSweepCsvError : public TRunError {
public:
  TSweepCsvError(std::size_t line, std::size_t column, const std::string& what, std::string_view name = {});
  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }

private:
  std::size_t line_, column_;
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
// as many fields (RFC 4180 quoting; LF or CRLF line ends; "." decimal mark).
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
// Lo + Width·Counts.size() (Rice's rule: 2·n^(1/3) bins, at most 200);
// a constant column gives one bin of width 0.
struct THistogram {
  double Lo = 0, Width = 0;
  std::vector<std::size_t> Counts;
  std::size_t Total() const;
};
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
