#include "app/run_control.h"

#include <cmath>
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

std::string_view CheckInputs(const TCoaterCase& c) {
  for (double v : {c.R1, c.R2, c.U1, c.U2, c.H0, c.X2, c.Mu})
    if (!std::isfinite(v)) return MsgInputNotProper;
  // Reverse running with roll 1 faster than roll 2, and the inlet upstream of the nip.
  if (c.U2 >= 0 || c.U1 < 0 || c.X2 >= 0) return MsgImproperValue;
  if (std::fabs(c.U2) >= c.U1) return MsgU1Larger;
  return {};
}

std::string OutcomeMessage(const TCalcOutcome& o) {
  switch (o.Status) {
    case TCalcStatus::Complete: break;
    case TCalcStatus::SplitNotFound: return std::string(MsgSplitNotFound);
    case TCalcStatus::RangeTooLong: return std::string(MsgRangeTooLong);
    case TCalcStatus::FloatError: return o.Description;
  }
  return {};
}

bool ReadInputs(const TFieldTexts& fieldTexts, TCoaterCase& out, TRunServices& ui, char mark) {
  TCoaterCase c = out;
  double* const fields[] = {&c.R1, &c.R2, &c.U1, &c.U2, &c.H0, &c.X2, &c.Mu};
  for (std::size_t i = 0; i < fieldTexts.size(); ++i) {
    const std::optional<double> v = ParseNumber(fieldTexts[i], mark);
    if (!v) {
      ui.ShowMessageBox(MsgInputNotProper);
      return false;
    }
    *fields[i] = *v;
  }
  const std::string_view message = CheckInputs(c);
  if (!message.empty()) {
    ui.ShowMessageBox(message);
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

void RunCase(const TFieldTexts& fieldTexts, const std::string& fileNameText, TRunServices& ui, TResultsSink& sink) {
  TRunState& s = State();
  const char mark = DecimalMark();
  s.FileReady = false;
  ClearResult(s.Grid);  // no result until this run's calculation completes
  s.InputsValid = ReadInputs(fieldTexts, s.Case, ui, mark);
  if (!s.InputsValid) return;

  s.Case.FileName = fileNameText;
  s.FileReady = sink.WriteInputSection(s.Case, mark);
  if (!s.FileReady) {
    ui.ShowMessageBox(MsgFileCanNotOpen);
    return;
  }

  const TCalcOutcome outcome = Calculate(s.Case, s.Grid);
  switch (outcome.Status) {
    case TCalcStatus::Complete: break;
    case TCalcStatus::SplitNotFound: ui.ShowMessageBox(MsgSplitNotFound); return;
    case TCalcStatus::RangeTooLong: ui.ShowMessageBox(MsgRangeTooLong); return;
    case TCalcStatus::FloatError: throw TFloatError(outcome.Fault, outcome.Description);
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
