/*
 * Reads a sweep's CSV into a table of number columns and derives from it what the charts need.
 * ReadSweepCsvFile loads the bytes, ParseSweepCsv checks the header and stores each record that
 * ReadRecord splits off, and an error gets the file's path on the way out. The columns are indexed
 * as in SweepColumns, whichever of the two headers the file has. Failed rows stay in the table,
 * marked in Complete, so LineOver and HistogramOf filter by it, whereas Varied, OpensAsLine and
 * NominalOf look at the inputs of all rows.
 */
#include "viewer/sweep_table.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "model/result_quantities.h"
#include "report/posix_file.h"

namespace rollcoater {
namespace {

// Stands in the table for a number that a failed row does not have.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The order of SweepColumns: the inputs, the two text columns, then the results. The text columns
// get no numbers in the table, and Column refuses them.
constexpr std::size_t StatusColumn = InputCount;
constexpr std::size_t MessageColumn = InputCount + 1;
constexpr std::size_t FirstResultColumn = InputCount + 2;

std::size_t ColumnIndex(std::string_view name) {
  const auto it = std::find(SweepColumns.begin(), SweepColumns.end(), name);
  if (it == SweepColumns.end()) throw std::out_of_range("no sweep column " + std::string(name));
  return static_cast<std::size_t>(it - SweepColumns.begin());
}

// The file's columns: every column of the table, or all but the optional
// inputs (n), as a sweep writes them when it does not vary n.
std::vector<std::size_t> FileColumns(bool withOptional) {
  // The indices ascend, so the k-th field of a record belongs to column c[k]; ParseSweepCsv relies
  // on this.
  std::vector<std::size_t> c;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i)
    if (withOptional || i >= InputCount || !Inputs[i].Optional) c.push_back(i);
  return c;
}

std::string Header(const std::vector<std::size_t>& columns) {
  std::string header;
  for (std::size_t i : columns) (header += header.empty() ? "" : ",") += SweepColumns[i];
  return header;
}

// The header must be followed by a line end or the end of the text, or a file whose last column
// name merely begins like ours would pass.
bool StartsWithHeader(std::string_view bytes, const std::string& header) {
  return bytes.substr(0, header.size()) == header &&
         (bytes.size() == header.size() || bytes[header.size()] == '\n' || bytes[header.size()] == '\r');
}

std::string Quoted(std::string_view s) {
  constexpr std::size_t Shown = 40;
  return "\"" + std::string(s.substr(0, Shown)) + (s.size() > Shown ? "...\"" : "\"");
}

// Splits one record at `pos` into `fields` (views into `text`, or into
// `unquoted` for a quoted field); moves `pos` past its line end and counts the
// lines a quoted field spans.
void ReadRecord(std::string_view text, std::size_t& pos, std::size_t& line, std::vector<std::string_view>& fields,
                std::vector<std::string>& unquoted) {
  fields.clear();
  std::size_t quoted = 0;
  // An unterminated quote runs to the end of the file, so its error names the line where the
  // record began.
  const std::size_t first = line;
  for (;;) {
    if (pos < text.size() && text[pos] == '"') {
      if (unquoted.size() <= quoted) unquoted.emplace_back();
      std::string& field = unquoted[quoted++];
      field.clear();
      ++pos;
      for (;;) {
        // Takes the text up to the next quote; a doubled quote adds one quote and goes on, a
        // single one ends the field. The field "a ""b""" is read as a "b".
        const std::size_t q = text.find('"', pos);
        if (q == std::string_view::npos)
          throw TSweepCsvError(first, fields.size() + 1, {}, "the quote that ends a quoted field", "the end of the file");
        const std::string_view part = text.substr(pos, q - pos);
        // Line breaks inside quotes belong to the field but still count, so that later errors name
        // the right line of the file.
        line += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
        field += part;
        pos = q + 1;
        if (pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
        } else {
          break;
        }
      }
      if (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
        throw TSweepCsvError(line, fields.size() + 1, {}, "a comma or a line end after a quoted field's closing quote",
                             Quoted(text.substr(pos, std::min(text.find_first_of(",\r\n", pos), text.size()) - pos)));
      fields.push_back(field);
    } else {
      // Two commas in a row give an empty field; whether that is allowed is decided by
      // ParseSweepCsv.
      const std::size_t e = std::min(text.find_first_of(",\n\r", pos), text.size());
      const std::string_view field = text.substr(pos, e - pos);
      if (field.find('"') != std::string_view::npos)
        throw TSweepCsvError(line, fields.size() + 1, {}, "a field without quotes or one wholly in quotes",
                             "a quote inside an unquoted field, " + Quoted(field));
      fields.push_back(field);
      pos = e;
    }
    // After a comma the loop always reads another field, so a record ending in a comma has an
    // empty last field.
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      continue;
    }
    // CR LF is accepted as well as LF: this steps onto the LF, which is skipped below.
    if (pos < text.size() && text[pos] == '\r') {
      if (pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      else throw TSweepCsvError(line, fields.size(), {}, "a line feed after a carriage return", "a carriage return alone");
    }
    // A file cut short, perhaps inside its last number, ends without a line break.
    if (pos == text.size())
      throw TSweepCsvError(line, fields.size(), {}, "a line break at the end of every line",
                           "the end of the file after " + Quoted(fields.back()) + " (the file is cut short)");
    ++pos;  // the LF
    ++line;
    return;
  }
}

// A finite number as the sweep and Python write it; exactly the double it came from.
std::optional<double> ReadNumber(std::string_view s) {
  double v = 0;
  // from_chars ignores the locale, so the decimal sign is always a point. The whole field must be
  // used up, which refuses "1.5 " and "1.5x"; "inf" and "nan" are read but fail isfinite.
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (err != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

TSweepCsvError::TSweepCsvError(const std::string& path, std::size_t line, std::size_t column, std::string_view name,
                               std::string expected, std::string found)
    : TRunError([&] {
        std::string s = path.empty() ? std::string() : path + ": ";
        s += "line " + std::to_string(line);
        if (column > 0) s += ", column " + std::to_string(column);
        if (!name.empty()) s += " (" + std::string(name) + ")";
        return s + ": expected " + expected + ", found " + found;
      }()),
      line_(line),
      column_(column),
      name_(name),
      expected_(std::move(expected)),
      found_(std::move(found)) {}

// For the parser, which sees only text and knows no path.
TSweepCsvError::TSweepCsvError(std::size_t line, std::size_t column, std::string_view name, std::string expected,
                               std::string found)
    : TSweepCsvError(std::string(), line, column, name, std::move(expected), std::move(found)) {}

// For a file that could not be read at all: line and column are 0, as no place in the text is to
// blame.
TSweepCsvError::TSweepCsvError(const std::string& path, const std::string& why)
    : TRunError(path + ": " + why), line_(0), column_(0) {}

// Builds a new error, because the message of an existing one is fixed when it is constructed.
TSweepCsvError TSweepCsvError::InFile(const std::string& path) const {
  return TSweepCsvError(path, line_, column_, name_, expected_, found_);
}

std::size_t TSweepTable::CompleteRows() const {
  return static_cast<std::size_t>(std::count(Complete.begin(), Complete.end(), true));
}

// Compares each input's values with the first one present, skipping NaN: 2, NaN, 2 does not vary,
// 2, NaN, 3 does, and a column of NaN alone does not. The indices returned ascend.
std::vector<std::size_t> TSweepTable::Varied() const {
  std::vector<std::size_t> varied;
  for (std::size_t i = 0; i < InputCount; ++i) {
    const std::vector<double>& c = Columns[i];
    const auto first = std::find_if(c.begin(), c.end(), [](double v) { return !std::isnan(v); });
    if (first != c.end() && std::any_of(first, c.end(), [&](double v) { return !std::isnan(v) && v != *first; }))
      varied.push_back(i);
  }
  return varied;
}

// The reference points into the table, so the table must outlive it. An unknown name or a text
// column throws std::out_of_range.
const std::vector<double>& TSweepTable::Column(std::string_view name) const {
  const std::size_t i = ColumnIndex(name);
  if (i == StatusColumn || i == MessageColumn) throw std::out_of_range("not a number column: " + std::string(name));
  return Columns[i];
}

bool IsSweepCsv(std::string_view bytes) {
  return StartsWithHeader(bytes, Header(FileColumns(true))) || StartsWithHeader(bytes, Header(FileColumns(false)));
}

TSweepTable ParseSweepCsv(std::string_view text) {
  if (!IsSweepCsv(text)) {
    const std::string_view first = text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
    throw TSweepCsvError(1, 0, {}, "the header row of a sweep's CSV", Quoted(first));
  }
  // One of the two headers is known to match here, so a mismatch with the full one means the file
  // lacks the optional inputs.
  const std::vector<std::size_t> columns = FileColumns(StartsWithHeader(text, Header(FileColumns(true))));
  TSweepTable t;
  std::size_t pos = 0, line = 1;
  std::vector<std::string_view> fields;
  std::vector<std::string> unquoted;
  // Steps over the header row. A text that ends right after the header, without a line break, is
  // refused here.
  ReadRecord(text, pos, line, fields, unquoted);
  // Only a size to reserve: line breaks inside quoted fields make it larger than the number of
  // rows.
  const auto lines = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), '\n'));
  for (std::vector<double>& c : t.Columns) c.reserve(lines + 1);
  t.Complete.reserve(lines + 1);
  while (pos < text.size()) {
    // Kept because ReadRecord moves line past the record, while the errors below should name the
    // line it starts on.
    const std::size_t at = line;
    ReadRecord(text, pos, line, fields, unquoted);
    if (fields.size() != columns.size())
      throw TSweepCsvError(at, 0, {}, std::to_string(columns.size()) + " fields as in the header",
                           std::to_string(fields.size()));
    // The status and message follow the inputs the file has.
    const std::size_t status = fields.size() - SweepResultColumns.size();
    const bool complete = fields[status] == "ok";
    if (fields[status].empty()) throw TSweepCsvError(at, status + 1, "status", "a case's status", "an empty field");
    std::vector<bool> read(SweepColumns.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::size_t i = columns[k];
      read[i] = true;
      if (i == StatusColumn || i == MessageColumn) continue;
      const std::string_view f = fields[k];
      const std::string_view name = SweepColumns[i];
      double v = NaN;
      // An empty field is NaN in a failed row and an error in a complete one. Text that is no
      // finite number is tolerated only among a failed row's results; the inputs must be readable
      // in every row. Hence a complete row has a finite number in each number column.
      if (f.empty()) {
        if (complete) throw TSweepCsvError(at, k + 1, name, "a number in a complete row", "an empty field");
      } else if (const std::optional<double> n = ReadNumber(f)) {
        v = *n;
      } else if (complete || i < InputCount) {
        throw TSweepCsvError(at, k + 1, name, "a finite number", Quoted(f));
      }
      t.Columns[i].push_back(v);
    }
    // An input the file leaves out (n of a Newtonian sweep) is at its default.
    for (std::size_t i = 0; i < InputCount; ++i)
      if (!read[i]) t.Columns[i].push_back(Inputs[i].Default);
    // By now each number column has received exactly one value for this row, which keeps all of
    // them as long as Complete.
    t.Complete.push_back(complete);
  }
  if (t.Rows() == 0) throw TSweepCsvError(2, 0, {}, "a row after the header", "the end of the file");
  return t;
}

TSweepTable ReadSweepCsvFile(const std::string& path) {
  const auto fail = [&](const std::string& why) { return TSweepCsvError(path, why); };
  std::string bytes;
  switch (const int err = ReadRegularFile(path, MaxSweepCsvBytes, bytes)) {
    case 0: break;
    case EISDIR:
    case NotARegularFile: throw fail("not a regular file");
    // The shift by 20 turns bytes into MiB.
    case EFBIG: throw fail("larger than the " + std::to_string(MaxSweepCsvBytes >> 20) + " MiB a sweep's CSV may hold here");
    default: throw fail(std::strerror(err));
  }
  try {
    return ParseSweepCsv(bytes);
  } catch (const TSweepCsvError& e) {
    throw e.InFile(path);
  }
}

std::vector<std::string_view> ChartColumns() {
  return {SweepColumns.begin() + FirstResultColumn, SweepColumns.end()};
}

std::string_view ColumnUnit(std::string_view name) { return QuantityUnit(name); }

std::optional<TLineData> LineOver(const TSweepTable& t, std::string_view column) {
  const std::vector<std::size_t> varied = t.Varied();
  if (varied.size() != 1) return std::nullopt;
  const std::vector<double>& x = t.Columns[varied[0]];
  const std::vector<double>& y = t.Column(column);
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < t.Rows(); ++r)
    if (t.Complete[r]) rows.push_back(r);
  // Only complete rows are compared, and their inputs are never NaN, so the order is well defined.
  // Rows with equal x keep the order of the file.
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
  TLineData d{Inputs[varied[0]].Name, SweepColumns[ColumnIndex(column)], {}, {}};
  for (const std::size_t r : rows) {
    d.X.push_back(x[r]);
    d.Y.push_back(y[r]);
  }
  return d;
}

bool OpensAsLine(const TSweepTable& t) {
  const std::vector<std::size_t> varied = t.Varied();
  if (varied.size() != 1) return false;
  const std::vector<double>& x = t.Columns[varied[0]];
  // Looks for a neighbouring pair that does not rise, then for one that does not fall. 1, 2, 4
  // opens as a line and so does 4, 2, 1, but 1, 3, 2 and 1, 1, 2 do not.
  const auto up = std::adjacent_find(x.begin(), x.end(), std::greater_equal<>()) == x.end();
  const auto down = std::adjacent_find(x.begin(), x.end(), std::less_equal<>()) == x.end();
  return up || down;
}

std::size_t THistogram::Total() const {
  std::size_t n = 0;
  for (const std::size_t c : Counts) n += c;
  return n;
}

double THistogram::Edge(std::size_t b) const {
  return static_cast<double>(static_cast<long double>(Lo) + static_cast<long double>(Width) * b);
}

THistogram HistogramOf(const TSweepTable& t, std::string_view column) {
  using L = long double;
  const std::vector<double>& y = t.Column(column);
  std::vector<double> v;
  for (std::size_t r = 0; r < t.Rows(); ++r)
    if (t.Complete[r]) v.push_back(y[r]);
  THistogram h;
  // Without a complete row the histogram has no bins.
  if (v.empty()) return h;
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  h.Lo = *lo;
  // A constant column would give a span of 0 to divide by, so all its values go into one bin and
  // Width is not set.
  if (*lo == *hi) {
    h.Counts = {v.size()};
    return h;
  }
  // The extended range holds the span of any two doubles (up to twice the
  // largest) and a subnormal span as a normal number.
  const L span = L(*hi) - *lo;
  // The Rice rule, twice the cube root of the number of values: 100 values give 2 * 4.64 = 9.28,
  // rounded up to 10 bins, and never more than 200.
  const L rice = std::clamp(std::ceil(2.0L * std::cbrt(static_cast<L>(v.size()))), 1.0L, 200.0L);
  // No more bins than there are doubles in the range: a bin is at least the smallest step.
  const L steps = span / std::numeric_limits<double>::denorm_min();
  const auto bins = static_cast<std::size_t>(std::max(1.0L, std::min(rice, std::floor(steps))));
  h.Width = static_cast<double>(span / bins);
  h.Counts.assign(bins, 0);
  for (const double x : v) {
    // The largest value belongs to the last bin, not one past it.
    const L at = (L(x) - *lo) / span * bins;
    // With values from 0 to 10 in 5 bins, 5 gives 2.5 and goes into bin 2; 10 gives 5 and is held
    // back to bin 4.
    ++h.Counts[std::min(static_cast<std::size_t>(at), bins - 1)];
  }
  return h;
}

std::pair<double, double> AxisSpan(double lo, double hi) {
  using L = long double;
  constexpr L Largest = std::numeric_limits<double>::max();
  // 4 % of the range on each side: 0 to 10 becomes -0.4 to 10.4. A single value gets 1 % of its
  // magnitude, so 5 becomes 4.95 to 5.05, and at least 1e-12 so that the span is not empty at 0.
  const L pad = hi > lo ? 0.04L * (L(hi) - lo) : std::max(std::fabs(L(lo)) * 0.01L, 1e-12L);
  return {static_cast<double>(std::max(L(lo) - pad, -Largest)), static_cast<double>(std::min(L(hi) + pad, Largest))};
}

// Takes the median of each input over all rows, failed ones included, and computes that case
// afresh. It need not be a row of the table and may itself fail, which NominalValue reports as
// nullopt.
TNominal NominalOf(const TSweepTable& t) {
  TNominal n;
  for (std::size_t i = 0; i < InputCount; ++i) {
    std::vector<double> c;
    for (const double v : t.Columns[i])
      if (!std::isnan(v)) c.push_back(v);
    if (c.empty()) {
      n.Inputs[i] = SweepDefaults[i];
      continue;
    }
    const auto mid = c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2);
    std::nth_element(c.begin(), mid, c.end());
    double m = *mid;
    // nth_element leaves nothing greater in front of mid, so the largest value there is the lower
    // of the two middle ones. For 1, 2, 3, 10 mid is 3 and the median 0.5 * (3 + 2) = 2.5.
    if (c.size() % 2 == 0) m = 0.5 * (m + *std::max_element(c.begin(), mid));
    n.Inputs[i] = m;
  }
  TSweepWorkspace w;
  n.Row = RunSweepCase(n.Inputs, w);
  return n;
}

std::optional<double> NominalValue(const TNominal& n, std::string_view column) {
  const TSweepRow& r = n.Row;
  if (!r.Complete()) return std::nullopt;
  const std::size_t i = ColumnIndex(column);
  if (i < FirstResultColumn) return std::nullopt;
  // The first two result columns are fields of the row itself, so ResultNumbers starts with the
  // third; hence the 2 subtracted below.
  if (i == FirstResultColumn) return r.Trials;
  if (i == FirstResultColumn + 1) return r.N;
  return r.ResultNumbers()[i - FirstResultColumn - 2];
}

}  // namespace rollcoater
