/*
 * Reads the bytes of a results file back into TResultsData and rejects the first line that differs
 * from what the writer puts there. TParser walks once through the text, in the writer's order, and
 * its methods share the unread rest, the line number and the decimal mark found so far.
 * ReadResultsFile loads the bytes, has them parsed and adds the path to a parse error. A file that
 * stops too soon is flagged apart from one with wrong content, so a caller can tell an unfinished
 * run from a foreign file.
 */
#include "report/results_reader.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "model/inputs.h"
#include "report/number_text.h"
#include "report/posix_file.h"
#include "report/results_labels.h"

namespace rollcoater {
namespace {

// Counts bytes before escaping. Each can grow to the four characters of \xNN, so 48 bytes show as
// at most 192, plus the quotes and the dots.
constexpr std::size_t MaxQuotedBytes = 48;

// In the order of a row's fields, so that the index of a bad field finds its name for the message.
constexpr std::string_view TableNames[15] = {"X",  "P",  "dP/dx", "H",  "U0", "U1", "U2", "U3",
                                             "U4", "U5", "U6",    "U7", "U8", "U9", "U10"};
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A line as it can be shown in a message: printable ASCII kept, other bytes as \xNN, cut short.
std::string Quoted(std::string_view s) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string q = "\"";
  for (std::size_t i = 0; i < s.size() && i < MaxQuotedBytes; ++i) {
    // Unsigned, because a byte such as 0x83 of the Shift_JIS mu could be negative as a char, and
    // the shift below would then index outside Hex.
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      q += static_cast<char>(b);
    } else {
      q += "\\x";
      q += Hex[b >> 4];
      q += Hex[b & 15];
    }
  }
  if (s.size() > MaxQuotedBytes) q += "...";
  return q + "\"";
}

// Splits the bytes into lines and checks each against what belongs there.
class TParser {
public:
  // Keeps only a view: the bytes must outlive the parser.
  explicit TParser(std::string_view bytes) : rest_(bytes) {}

  TResultsData Parse() {
    TResultsData r;
    // Every results file, even one just begun, starts with a line break; an
    // empty file is one just created.
    if (!rest_.empty() && rest_.find('\n') == std::string_view::npos)
      throw TResultsReadError("", 1, "a results file (lines that end with a line break)",
                              Quoted(rest_) + " with no line break at all");
    ExpectLine("", "an empty first line");
    ExpectLine(InputDataTitle, Quoted(InputDataTitle));
    // The loop index ties together the label, the name for messages and the field to fill, so
    // InputLines must stay in the order of Inputs.
    for (std::size_t i = 0; i < InputLines.size(); ++i)
      InputValue(r.Inputs, static_cast<int>(i)) = LabelledNumber(InputLines[i].Label, Inputs[i].Name);
    // A power-law run's index; a Newtonian file has none and n stays 1.
    if (rest_.substr(0, FlowIndexLine.Label.size()) == FlowIndexLine.Label) r.Inputs.n = LabelledNumber(FlowIndexLine.Label, "n");
    ExpectLine("", "the empty line that ends the input section");
    if (rest_.empty()) {
      TResultsReadError e("", line_ + 1, Quoted(ResultsTitle) + " (the file holds only the input section)",
                          "the end of the file");
      e.SetEndsEarly(true);
      throw e;
    }
    ExpectLine(ResultsTitle, Quoted(ResultsTitle));
    ExpectLine(TableHead, "the column heads of the table");
    ExpectLine(TableUnits, "the units of the table");
    ReadTable(r);
    ExpectLine(InletTitle, Quoted(InletTitle));
    ExpectLine(InletHead, "the column heads of the inlet profile");
    ExpectLine(InletUnits, "the units of the inlet profile");
    for (int j = 0; j < InletProfileLines; ++j) ReadInletLine(r, j);
    ExpectLine("", "the empty line after the inlet profile");
    r.Qr = LabelledNumber(QrLabel, "Qr");
    r.Hr = LabelledNumber(HrLabel, "Hr");
    // Anything after the Hr line is an error, even bytes without a line break, for which NextLine
    // also returns true.
    if (NextLine()) Fail("the end of the file after the Hr line", Quoted(current_));
    // The mark is still 0 when no number in the file contained a point or a comma.
    r.Mark = mark_ == 0 ? '.' : mark_;
    return r;
  }

private:
  // Takes the next line; false at the end of the bytes. A last line without
  // its line break is a file cut short: an error whatever it holds.
  bool NextLine() {
    // Counts even when nothing is left, so an error about a missing line carries the number that
    // line would have had.
    ++line_;
    if (rest_.empty()) return false;
    const std::size_t lf = rest_.find('\n');
    if (lf == std::string_view::npos) {
      current_ = rest_;
      rest_ = {};
      unfinished_ = true;
      return true;
    }
    current_ = rest_.substr(0, lf);
    rest_.remove_prefix(lf + 1);
    // Drops the CR of a CR LF, so both kinds of line end give the same text to compare.
    if (!current_.empty() && current_.back() == '\r') current_.remove_suffix(1);
    return true;
  }

  [[noreturn]] void Fail(std::string expected, std::string found) const {
    // The path stays empty because the parser sees only bytes; ReadResultsFile adds it.
    throw TResultsReadError("", line_, std::move(expected), std::move(found));
  }

  // The next line, which must exist and end with a line break.
  std::string_view Take(std::string_view expected) {
    if (!NextLine()) FailEarlyEnd(std::string(expected), "the end of the file");
    if (unfinished_) FailEarlyEnd(std::string(expected), Quoted(current_) + ", cut short without a line break");
    return current_;
  }

  [[noreturn]] void FailEarlyEnd(std::string expected, std::string found) const {
    TResultsReadError e("", line_, std::move(expected), std::move(found));
    // False says that the file got further than a finished input section, or not even that far;
    // Parse sets true itself for the case in between.
    e.SetEndsEarly(false);
    throw e;
  }

  void ExpectLine(std::string_view text, std::string_view expected) {
    const std::string_view s = Take(expected);
    // Trailing blanks are dropped on both sides, because TableUnits itself ends with one.
    if (TrimRight(s) != TrimRight(text)) Fail(std::string(expected), Quoted(s));
  }

  // A number in the file's decimal mark, taken from the first number that has one.
  std::optional<double> Number(std::string_view text) {
    // A number without a mark, such as 5, leaves the question open for the next one. Once set, the
    // mark holds for the rest of the file, so a file cannot mix the two.
    if (mark_ == 0) {
      if (text.find('.') != std::string_view::npos) mark_ = '.';
      else if (text.find(',') != std::string_view::npos) mark_ = ',';
    }
    return ParseNumber(text, mark_ == 0 ? '.' : mark_);
  }

  double LabelledNumber(std::string_view label, std::string_view name) {
    const std::string expected = "the line of " + std::string(name);
    const std::string_view s = Take(expected);
    if (s.substr(0, label.size()) != label) Fail(expected, Quoted(s));
    // The label is cut off before Number looks for the mark, because some labels contain a point
    // of their own, as in (Pa.s) or (cm3/s.cm).
    const std::string_view value = s.substr(label.size());
    const std::optional<double> v = Number(value);
    if (!v) Fail("a number for " + std::string(name), Quoted(value));
    return *v;
  }

  // Fields separated by blanks: a value too wide for its column pushes the
  // rest of its row to the right, so fixed columns cannot be trusted.
  static std::vector<std::string_view> Fields(std::string_view s) {
    std::vector<std::string_view> f;
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && s[i] == ' ') ++i;
      // Trailing blanks, which the writer leaves after the last velocity of a row, must not add an
      // empty field.
      if (i == s.size()) break;
      const std::size_t start = i;
      while (i < s.size() && s[i] != ' ') ++i;
      f.push_back(s.substr(start, i - start));
    }
    return f;
  }

  void ReadTable(TResultsData& r) {
    for (;;) {
      // No row stored yet means this is the first, and a table must have at least one.
      const bool first = r.X.empty();
      const std::string_view s = Take(first ? "the first table row" : "a table row or the empty line after the table");
      // Only a truly empty line ends the table. A line of blanks goes on and fails below with 0
      // fields.
      if (s.empty()) {
        if (first) Fail("the first table row", "an empty line");
        return;
      }
      const auto f = Fields(s);
      if (f.size() != 15) Fail("a table row of 15 numbers (X, P, dP/dx, H, U0..U10)",
                               Quoted(s) + " with " + std::to_string(f.size()) + " fields");
      double v[15];
      for (int i = 0; i < 15; ++i) {
        const std::optional<double> n = Number(f[i]);
        if (!n) Fail("a number for " + std::string(TableNames[i]), Quoted(f[i]));
        v[i] = *n;
      }
      r.X.push_back(v[0]);
      r.P.push_back(v[1]);
      r.DP.push_back(v[2]);
      r.H.push_back(v[3]);
      // Appends the eleven velocities v[4] to v[14], the row-major layout that Velocity() relies
      // on: row 2, column 3 is element 2 * 11 + 3 = 25.
      r.U.insert(r.U.end(), v + 4, v + 15);
    }
  }

  void ReadInletLine(TResultsData& r, int j) {
    const std::string expected = "line j = " + std::to_string(j) + " of the inlet profile";
    const std::string_view s = Take(expected);
    const auto f = Fields(s);
    // The count is tested first, so f[0] exists when it is compared. The index is compared as
    // text, which makes a skipped or repeated line fail at once.
    if (f.size() != 3 || f[0] != FormatInteger(j)) Fail(expected, Quoted(s));
    const std::optional<double> y = Number(f[1]);
    if (!y) Fail("a number for Y", Quoted(f[1]));
    const std::optional<double> u = Number(f[2]);
    if (!u) Fail("a number for U", Quoted(f[2]));
    r.InletJ.push_back(j);
    r.InletY.push_back(*y);
    r.InletU.push_back(*u);
  }

  std::string_view rest_;
  std::string_view current_;
  bool unfinished_ = false;
  int line_ = 0;
  char mark_ = 0;
};

// Leaves out an empty path and a line of 0, so a failure of the file as a whole reads "path:
// expected ..., found ...".
std::string Message(const std::string& path, int line, const std::string& expected, const std::string& found) {
  std::string m = path.empty() ? std::string() : path + ": ";
  if (line > 0) m += "line " + std::to_string(line) + ": ";
  return m + "expected " + expected + ", found " + found;
}

}  // namespace

// The base class is initialised first, so Message reads the strings before the members below move
// them away.
TResultsReadError::TResultsReadError(std::string path, int line, std::string expected, std::string found)
    : TRunError(Message(path, line, expected, found)),
      path_(std::move(path)),
      line_(line),
      expected_(std::move(expected)),
      found_(std::move(found)) {}

TResultsData ParseResults(std::string_view bytes) { return TParser(bytes).Parse(); }

TResultsReadError::TResultsReadError(std::string path, int err)
    : TResultsReadError(std::move(path), 0, "a readable results file", std::strerror(err)) {
  // Set in the body, since a delegating constructor cannot initialise members in its list.
  errno_ = err;
}

std::string ReadResultsBytes(const std::string& path) {
  std::string bytes;
  switch (const int err = ReadRegularFile(path, MaxResultsFileBytes, bytes)) {
    case 0: return bytes;
    case NotARegularFile: throw TResultsReadError(path, 0, "a results file", "something that is not a regular file");
    case EFBIG: throw TResultsReadError(path, 0, "a results file (at most 16 MiB)", "a larger file");
    default: throw TResultsReadError(path, err);
  }
}

TResultsData ReadResultsFile(const std::string& path) {
  // Outside the try block, because errors from reading already carry the path and perhaps an
  // errno, which the rebuilt error below would lose.
  const std::string bytes = ReadResultsBytes(path);
  try {
    TResultsData r = ParseResults(bytes);
    r.Inputs.FileName = path;
    return r;
  } catch (const TResultsReadError& e) {
    // Built anew, because the message text is composed in the constructor and the path must be
    // part of it. The early-end flags are not constructor arguments and have to be carried over by
    // hand.
    TResultsReadError withPath(path, e.Line(), e.Expected(), e.Found());
    if (e.EndsEarly()) withPath.SetEndsEarly(e.InputSectionOnly());
    throw withPath;
  }
}

}  // namespace rollcoater
