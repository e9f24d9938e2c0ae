#pragma once
// The results file: an input section written to a new or truncated file, then
// the simulation results appended to it. Lines end with CR LF.
#include <string>

#include "model/coater_case.h"
#include "model/solution_grid.h"

namespace rollcoater {

// The decimals of the n line: the fewest, at least three, with which n reads
// back exactly ("0.600", "1.0004").
int FlowIndexDecimals(double n, char mark);

// The texts of the three stages.
std::string InputSectionText(const TCoaterCase& c, char mark);
std::string ResultsHeaderText();
std::string ResultsText(const TSolutionGrid& g, char mark);
// A whole results file of a complete run: the three stages' texts in turn.
std::string ResultsFileText(const TCoaterCase& c, const TSolutionGrid& g, char mark);

// Replaces c.FileName by a file that holds the input section (an output file,
// report/output_file.h). False when it cannot be created or is refused (a
// folder, a device, a FIFO; nothing is written then). Throws TWriteError when
// a write fails after creation; the file is then as it was before. The error
// messages show the file name with its control characters escaped.
bool WriteInputData(const TCoaterCase& c, char mark);

// Append to the existing file, which they never create: false when it cannot
// be opened. Throw TWriteError when a write fails.
bool WriteResultsHeader(const TCoaterCase& c);
bool WriteResults(const TCoaterCase& c, const TSolutionGrid& g, char mark);

}  // namespace rollcoater
