/*
 * Carries one run from field texts to written results, reporting through the caller's user
 * interface and sink. The stages are strictly ordered: read and check the inputs, begin the
 * output, calculate, append the results. The returned record shows how far the first two got.
 */
#include "app/run_control.h"

#include <optional>

#include "model/calculation.h"
#include "model/run_error.h"
#include "report/number_text.h"
#include "report/results_file.h"

namespace rollcoater {

bool ReadInputs(const TFieldTexts& fieldTexts, TCoaterCase& out, TRunServices& ui, char mark,
                const TOptionalTexts& optionalTexts) {
  // All work is done on a copy, so a bad text halfway through leaves the caller's case untouched.
  TCoaterCase c = out;
  for (int i = 0; i < InputCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Optional texts are indexed from the end of the required ones: the first optional input reads
    // slot 0. A null pointer means not given.
    const std::string* text = i < RequiredInputCount ? &fieldTexts[k]
                              : optionalTexts[k - RequiredInputCount] ? &*optionalTexts[k - RequiredInputCount]
                                                                      : nullptr;
    // The default replaces only an absent text; one that is given but does not parse is refused.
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

TRunResult RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, char mark,
                   TSolutionGrid& grid) {
  TResultsFileSink file;
  return RunCase(fieldTexts, fileNameText, ui, mark, grid, file);
}

TRunResult RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, char mark,
                   TSolutionGrid& grid, TResultsSink& sink, const TOptionalTexts& optionalTexts) {
  TRunResult run;
  ClearResult(grid);  // no result until this run's calculation completes
  run.InputsValid = ReadInputs(fieldTexts, run.Case, ui, mark, optionalTexts);
  if (!run.InputsValid) return run;

  // The file sink finds its file through this name, so it must be set before the first write.
  run.Case.FileName = fileNameText;
  // The input section is written before calculating, so it is already out when the search fails.
  run.FileReady = sink.WriteInputSection(run.Case, mark);
  if (!run.FileReady) {
    ui.ShowMessageBox(MsgFileCanNotOpen);
    return run;
  }

  const TCaseOutcome outcome = CalculationOutcome(Calculate(run.Case, grid));
  // A floating-point error ends the run; the search's failures are messages.
  if (outcome.Kind == TOutcomeKind::FloatError) throw TFloatError(outcome.Calc.Fault, outcome.Message);
  // Both flags are true on this return, so they do not show that the calculation completed; grid.N
  // does.
  if (!outcome.Ok()) {
    ui.ShowMessageBox(outcome.Message);
    return run;
  }

  if (!sink.AppendHeader(run.Case)) ui.ShowMessageBox(MsgFileCanNotOpen);
  if (!sink.AppendResults(run.Case, grid, mark)) ui.ShowMessageBox(MsgFileCanNotOpen);
  ui.ShowFinishDialog();
  ui.RefreshFileList();
  return run;
}

}  // namespace rollcoater
