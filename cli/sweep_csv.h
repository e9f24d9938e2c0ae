#pragma once
// The rows of a sweep as CSV: RFC 4180 quoting, LF line ends, "." decimal
// mark, each number the shortest text that reads back to the same double.
#include <string>
#include <string_view>

#include "app/sweep.h"

namespace rollcoater {

// The header row, ending in LF: the shown inputs' names, then the results.
std::string SweepCsvHeader(const TShownInputs& shown = RequiredInputsShown);

// Appends one field, in double quotes when it holds a comma, a quote or a line end.
void AppendCsvText(std::string& out, std::string_view text);

// Appends the shortest text that reads back to `v` ("0.1", "-4", "1e-07").
void AppendCsvNumber(std::string& out, double v);

// Appends one row ending in LF; the columns after the message are empty
// unless the case completed.
void AppendCsvRow(std::string& out, const TSweepRow& row, const TShownInputs& shown = RequiredInputsShown);

}  // namespace rollcoater
