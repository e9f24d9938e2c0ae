/*
 * Turns the rows of a sweep into CSV text, appended to a string the caller owns. Header and rows
 * must be given the same shown inputs, or their columns no longer line up.
 */
#include "cli/sweep_csv.h"

#include <charconv>
#include <cmath>

#include "report/number_text.h"

namespace rollcoater {

std::string SweepCsvHeader(const TShownInputs& shown) {
  std::string out;
  for (std::size_t i = 0; i < SweepColumns.size(); ++i) {
    // The inputs lead SweepColumns, so an index below shown.size() is an input that may be hidden;
    // later columns are kept.
    if (i < shown.size() && !shown[i]) continue;
    if (!out.empty()) out += ',';
    out += SweepColumns[i];
  }
  out += '\n';
  return out;
}

void AppendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char ch : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

void AppendCsvNumber(std::string& out, double v) { AppendShortest(out, v, '.'); }

namespace {

void AppendCsvInteger(std::string& out, int n) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

}  // namespace

void AppendCsvRow(std::string& out, const TSweepRow& row, const TShownInputs& shown) {
  for (std::size_t i = 0; i < row.Inputs.size(); ++i) {
    if (!shown[i]) continue;
    // A target solve without a result leaves its input empty.
    if (!std::isnan(row.Inputs[i])) AppendCsvNumber(out, row.Inputs[i]);
    out += ',';
  }
  out += SweepStatusText(row.Status);
  out += ',';
  AppendCsvText(out, row.Message);
  if (!row.Complete()) {
    // This count must equal trials, N and the result numbers below together, or incomplete rows
    // would have fewer or more fields.
    out.append(Results.size(), ',');  // every result empty
    out += '\n';
    return;
  }
  out += ',';
  AppendCsvInteger(out, row.Trials);
  out += ',';
  AppendCsvInteger(out, row.N);
  for (const double v : row.ResultNumbers()) {
    out += ',';
    AppendCsvNumber(out, v);
  }
  out += '\n';
}

}  // namespace rollcoater
