#pragma once
// A case the viewer computes itself: the ranges of its sliders, one
// calculation with the window's input rules, what the page shows of it at
// full precision, and its results file. No toolkit involved.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/target_solve.h"
#include "model/coater_case.h"
#include "model/gap_summary.h"
#include "model/solution_grid.h"
#include "report/results_reader.h"
#include "viewer/key_figures.h"

namespace rollcoater {

// The seven inputs in the order R1, R2, U1, U2, H0, X2, Mu.
inline constexpr std::array<std::string_view, 7> LiveInputNames = {"R1", "R2", "U1", "U2", "H0", "X2", "Mu"};
inline constexpr std::array<std::string_view, 7> LiveInputUnits = {"cm", "cm", "cm/s", "cm/s", "cm", "cm", "Pa.s"};
// The initial texts of the main window's fields.
inline constexpr std::array<std::string_view, 7> LiveDefaultTexts = {"10.0", "5.0", "50.0", "-10.0",
                                                                     "0.25", "-4.0", "0.05"};

double& LiveInput(TCoaterCase& c, int input);
double LiveInput(const TCoaterCase& c, int input);

// The shortest text that reads back to `v`, with "." as decimal mark: what a
// field shows of a value the viewer sets.
std::string LiveNumberText(double v);

// A slider's span: evenly divided, or on a logarithmic scale.
struct TSliderRange {
  double Lo = 0, Hi = 1;
  bool Log = false;
};
inline constexpr int SliderSteps = 1000;

// R1, R2 0.5..100 cm; U1 0..500 cm/s; U2 -500..0 cm/s; H0 0.01..2 cm and Mu
// 0.001..10 Pa.s logarithmic; X2 from -min(R1, R2) to -0.01 cm.
TSliderRange LiveSliderRange(int input, const TCoaterCase& c);
// The position (0..SliderSteps) nearest to `v`, clamped to the range.
int SliderPosition(double v, const TSliderRange& r);
// The value at a position, rounded to four significant digits so that a
// dragged value reads well in its field.
double SliderValue(int position, const TSliderRange& r);

// The bracket a target solve of `v` starts from when the user gives none:
// the input's slider range, kept inside the input rules (U1 > |U2| > 0,
// X2 < 0) and off the radius of the smaller roll.
std::pair<double, double> LiveTargetBracket(TVariedInput v, const TCoaterCase& c);

// What one calculation of a live case gave.
struct TLiveResult {
  TCoaterCase Case;
  std::string Failure;  // the program's message when the case did not complete
  std::shared_ptr<const TResultsData> Data;  // complete: the solution at full precision
  TGapSummary Summary;
  int Trials = 0;
  bool Complete() const { return Failure.empty(); }
};

// Applies the window's input rules, then calculates on `g`.
TLiveResult ComputeLiveCase(const TCoaterCase& c, TSolutionGrid& g);

// The solution as the page reads a results file, but with every number as
// the calculation stored it.
TResultsData LiveResultsData(const TCoaterCase& c, const TSolutionGrid& g);

// The key figures of a complete live case: the inputs, then the design
// quantities Pmax, xPmax, Pmin, xPmin, F, Q, Tau1max, Tau2max, X1, H1, Qr, Hr,
// trials and N, each number in its shortest exact form.
std::vector<TKeyFigure> LiveKeyFigures(const TLiveResult& r);

// The bytes of the results file of `c`: the same bytes the command-line tool
// writes. Empty when the case breaks a rule or does not complete; `failure`
// then gets the message.
std::string LiveResultsFileBytes(const TCoaterCase& c, char mark, std::string* failure = nullptr);

}  // namespace rollcoater
