#pragma once
// Run control: one press of OK, from the field texts to the finish dialog.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/case_outcome.h"
#include "model/calculation.h"
#include "model/coater_case.h"
#include "model/inputs.h"
#include "model/solution_grid.h"

namespace rollcoater {

// What a run needs from the user interface. The window, the command-line
// tool and the tests each supply their own.
class TRunServices {
public:
  virtual ~TRunServices() = default;
  // A modal box with the text and one OK button; returns when it is closed.
  virtual void ShowMessageBox(std::string_view text) = 0;
  // The finish dialog, modal; returns when it is closed.
  virtual void ShowFinishDialog() = 0;
  // Re-read the file list so that the results file shows.
  virtual void RefreshFileList() = 0;
};

// Where the three stages of a run put the results: the results file named by
// the case, or another destination such as standard output.
class TResultsSink {
public:
  virtual ~TResultsSink() = default;
  // Begins the results with the input section; false when the destination cannot be opened.
  virtual bool WriteInputSection(const TCoaterCase& c, char mark) = 0;
  // Append the header and then the results; false when the destination cannot be opened.
  virtual bool AppendHeader(const TCoaterCase& c) = 0;
  virtual bool AppendResults(const TCoaterCase& c, const TSolutionGrid& g, char mark) = 0;
};

// The results file c.FileName, relative to the current folder.
class TResultsFileSink final : public TResultsSink {
public:
  bool WriteInputSection(const TCoaterCase& c, char mark) override;
  bool AppendHeader(const TCoaterCase& c) override;
  bool AppendResults(const TCoaterCase& c, const TSolutionGrid& g, char mark) override;
};

// The texts of the window's fields, in the order of Inputs.
using TFieldTexts = std::array<std::string, RequiredInputCount>;
// The texts of the optional inputs that follow them in Inputs (the command
// line's --flow-index); an empty one stands for the input's default.
using TOptionalTexts = std::array<std::optional<std::string>, InputCount - RequiredInputCount>;

// Converts and checks the seven texts (and the optional ones, each its default
// when not given) into the numeric fields of `c`; shows at most one message.
// Returns the new value of InputsValid; `c` changes only when it is true.
bool ReadInputs(const TFieldTexts& fieldTexts, TCoaterCase& c, TRunServices& ui, char mark,
                const TOptionalTexts& optionalTexts = {});

// What a run left: whether its inputs were valid and its results file could
// be begun, and the case it read (only meaningful when InputsValid).
struct TRunResult {
  bool InputsValid = false;
  bool FileReady = false;
  TCoaterCase Case;
};

// The whole run: the texts read with `mark` as decimal separator, the case
// calculated on `grid` (N is -1 afterwards unless the calculation completed)
// and its results sent to `sink`; the optional inputs from their texts (the
// window has none: n = 1). Errors that end the run (TRunError and its
// kinds) propagate to the caller.
TRunResult RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, char mark,
                   TSolutionGrid& grid, TResultsSink& sink, const TOptionalTexts& optionalTexts = {});
// The same run with its results written to the file named by fileNameText.
TRunResult RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, char mark,
                   TSolutionGrid& grid);

}  // namespace rollcoater
