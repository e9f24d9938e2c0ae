/*
 * Builds the text of a results file in memory, section by section, and puts it on disk in stages.
 * WriteInputData has to come first, because it replaces the file through TOutputFile;
 * WriteResultsHeader and WriteResults then reopen that file by name and append to it. The caller's
 * decimal mark is handed down to the number formatting. A file that cannot be created or opened
 * gives false, while a failure after that becomes a TWriteError with its cause.
 */
#include "report/results_file.h"

#include <fcntl.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "model/run_error.h"
#include "model/inputs.h"
#include "model/power_law.h"
#include "report/number_text.h"
#include "report/output_file.h"
#include "report/posix_file.h"
#include "report/results_labels.h"

namespace rollcoater {
namespace {

constexpr std::string_view Crlf = "\r\n";

std::string WriteFailure(const std::string& fileName, const std::string& cause) {
  return "Writing the results file \"" + PrintableText(fileName) + "\" failed: " + cause;
}

// Writes all of text to the open file and closes it.
void WriteAllAndClose(TFileDescriptor& file, const std::string& text, const std::string& fileName) {
  int err = file.WriteAll(text);
  // Closes even after a failed write, since close can be the first to report an error. The write's
  // own error is kept when both fail.
  const int closeErr = file.Close();
  if (err == 0) err = closeErr;
  if (err != 0) throw TWriteError(WriteFailure(fileName, std::strerror(err)));
}

bool AppendToExisting(const std::string& fileName, const std::string& text) {
  // Without O_CREAT a file that has gone since WriteInputData gives false, instead of a new file
  // that lacks its input section.
  TFileDescriptor file = TFileDescriptor::Open(fileName, O_WRONLY | O_APPEND);
  if (!file.IsOpen()) return false;
  WriteAllAndClose(file, text, fileName);
  return true;
}

void AppendLine(std::string& out, std::string_view label, double v, int P, int D, char mark) {
  out += label;
  AppendFixed(out, v, P, D, mark);
  out += Crlf;
}

// One blank before a negative number, two before any other, so that the first
// digits line up.
void AppendSigned(std::string& out, double v, char mark) {
  out += v >= 0 ? "  " : " ";
  AppendExponent(out, v, 3, 2, mark);
}

}  // namespace

int FlowIndexDecimals(double n, char mark) {
  // n < 10: one digit before the mark, so P = D + 1 digits are enough; 17
  // decimals tell every double of the index's range apart.
  constexpr int MostDecimals = 17;
  // For n = 1.0004 three decimals give 1.000, which reads back as 1, so four are tried and match.
  // For 0.6 the first try, 0.600, already matches.
  for (int d = FlowIndexLine.D; d < MostDecimals; ++d)
    if (ParseNumber(FormatFixed(n, d + 1, d, mark), mark) == n) return d;
  return MostDecimals;
}

std::string InputSectionText(const TCoaterCase& c, char mark) {
  std::string s;
  s += Crlf;
  s += InputDataTitle;
  s += Crlf;
  for (std::size_t i = 0; i < InputLines.size(); ++i) {
    const TInputLine& line = InputLines[i];
    AppendLine(s, line.Label, InputValue(c, static_cast<int>(i)), line.P, line.D, mark);
  }
  if (!IsNewtonian(c)) {
    // Formats with D + 1 and D, the pair the search tested, and not with FlowIndexLine.P, so the
    // exact read-back holds for the text written.
    const int D = FlowIndexDecimals(c.n, mark);
    AppendLine(s, FlowIndexLine.Label, c.n, D + 1, D, mark);
  }
  s += Crlf;
  return s;
}

std::string ResultsHeaderText() {
  std::string s(ResultsTitle);
  s += Crlf;
  s += TableHead;
  s += Crlf;
  s += TableUnits;
  s += Crlf;
  return s;
}

std::string ResultsText(const TSolutionGrid& g, char mark) {
  std::string s;
  s.reserve(static_cast<std::size_t>(g.N + 1) * 113 + 1200);
  for (int k = 0; k <= g.N; ++k) {
    AppendRight(s, g.X[k], 5, 2, mark);
    AppendSigned(s, g.P[k], mark);
    AppendSigned(s, g.DP[k], mark);
    s += "  ";
    AppendRight(s, g.H[k], 5, 3, mark);
    s += "  ";
    // Every second profile point goes into the table, which fills the columns U0 to U10; the inlet
    // profile below lists the points between them too.
    for (int j = 0; j < ProfilePoints; j += 2) {
      AppendRight(s, g.U[k][j], 6, 2, mark);
      s += ' ';
    }
    s += Crlf;
  }
  s += Crlf;
  s += InletTitle;
  s += Crlf;
  s += InletHead;
  s += Crlf;
  s += InletUnits;
  s += Crlf;
  for (int j = 0; j < ProfilePoints; ++j) {
    if (j < 10) s += ' ';
    s += FormatInteger(j);
    s += "   ";
    // The height is formatted from the extended value, not rounded to double.
    AppendExponent(s, (TExtended(g.H[0]) / 20) * j, 4, 2, mark);
    s += "    ";
    AppendRight(s, g.U[0][j], 6, 2, mark);
    s += Crlf;
  }
  s += Crlf;
  AppendLine(s, QrLabel, g.Qr, QrP, QrD, mark);
  AppendLine(s, HrLabel, g.Hr, HrP, HrD, mark);
  return s;
}

std::string ResultsFileText(const TCoaterCase& c, const TSolutionGrid& g, char mark) {
  return InputSectionText(c, mark) + ResultsHeaderText() + ResultsText(g, mark);
}

bool WriteInputData(const TCoaterCase& c, char mark) {
  const std::string text = InputSectionText(c, mark);
  // Optional, so that creation and writing each have their own try block: a refused file returns
  // false, a failed Write or Commit throws.
  std::optional<TOutputFile> file;
  try {
    file.emplace(c.FileName);
  } catch (const TOutputFileError&) {
    return false;
  }
  try {
    file->Write(text);
    file->Commit();
  } catch (const TOutputFileError& e) {
    throw TWriteError(WriteFailure(c.FileName, e.Cause()));
  }
  return true;
}

bool WriteResultsHeader(const TCoaterCase& c) { return AppendToExisting(c.FileName, ResultsHeaderText()); }

bool WriteResults(const TCoaterCase& c, const TSolutionGrid& g, char mark) {
  return AppendToExisting(c.FileName, ResultsText(g, mark));
}

}  // namespace rollcoater
