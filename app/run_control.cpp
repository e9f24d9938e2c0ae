#include "app/run_control.h"

#include <memory>
#include <optional>

#include "model/calculation.h"
#include "model/run_error.h"
#include "report/decimal_mark.h"
#include "report/number_text.h"
#include "report/results_file.h"

namespace rollcoater {
namespace {

// The single case, run flags and grid of the process; each run overwrites them.
struct TRunState {
  TCoaterCase Case;
  bool InputsValid = false;
  bool FileReady = false;
  TSolutionGrid Grid;
};

TRunState& State() {
  static const std::unique_ptr<TRunState> state = std::make_unique<TRunState>();
  return *state;
}

}  // namespace

bool ReadInputs(const TFieldTexts& fieldTexts, TCoaterCase& out, TRunServices& ui, char mark,
                const TOptionalTexts& optionalTexts) {
  TCoaterCase c = out;
  for (int i = 0; i < InputCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string* text = i < RequiredInputCount ? &fieldTexts[k]
                              : optionalTexts[k - RequiredInputCount] ? &*optionalTexts[k - RequiredInputCount]
                                                                      : nullptr;
    const std::optional<double> v = text ? ParseNumber(*text, mark) : Inputs[k].Default;
    if (!v) {
      ui.ShowMessageBox(MsgInputNotProper);
      return false;
    }
    InputValue(c, i) = *v;
  }
  if (const TCaseOutcome checked = CheckCase(c); !checked.Ok()) {
    ui.ShowMessageBox(checked.Message);
    return false;
  }
  out = c;
  return true;
}

bool TResultsFileSink::WriteInputSection(const TCoaterCase& c, char mark) { return WriteInputData(c, mark); }
bool TResultsFileSink::AppendHeader(const TCoaterCase& c) { return WriteResultsHeader(c); }
bool TResultsFileSink::AppendResults(const TCoaterCase& c, const TSolutionGrid& g, char mark) {
  return WriteResults(c, g, mark);
}

void RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui) {
  TResultsFileSink file;
  RunCase(fieldTexts, fileNameText, ui, file);
}

void RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, TResultsSink& sink,
             const TOptionalTexts& optionalTexts) {
  TRunState& s = State();
  const char mark = DecimalMark();
  s.FileReady = false;
  ClearResult(s.Grid);  // no result until this run's calculation completes
  s.InputsValid = ReadInputs(fieldTexts, s.Case, ui, mark, optionalTexts);
  if (!s.InputsValid) return;

  s.Case.FileName = fileNameText;
  s.FileReady = sink.WriteInputSection(s.Case, mark);
  if (!s.FileReady) {
    ui.ShowMessageBox(MsgFileCanNotOpen);
    return;
  }

  const TCaseOutcome outcome = CalculationOutcome(Calculate(s.Case, s.Grid));
  // A floating-point error ends the run; the search's failures are messages.
  if (outcome.Kind == TOutcomeKind::FloatError) throw TFloatError(outcome.Calc.Fault, outcome.Message);
  if (!outcome.Ok()) {
    ui.ShowMessageBox(outcome.Message);
    return;
  }

  if (!sink.AppendHeader(s.Case)) ui.ShowMessageBox(MsgFileCanNotOpen);
  if (!sink.AppendResults(s.Case, s.Grid, mark)) ui.ShowMessageBox(MsgFileCanNotOpen);
  ui.ShowFinishDialog();
  ui.RefreshFileList();
}

const TCoaterCase& CurrentCase() { return State().Case; }
const TSolutionGrid& CurrentGrid() { return State().Grid; }
bool InputsValid() { return State().InputsValid; }
bool FileReady() { return State().FileReady; }

}  // namespace rollcoater
