#pragma once
// The results of a case, once: name, unit, description, how to read the value,
// whether a target solve may aim at it and in which inputs it is smooth.
// Everything that names, orders, labels or reads results reads it; the results
// file keeps its own labels (report/results_labels.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/gap_summary.h"
#include "model/inputs.h"

namespace rollcoater {

// What a complete run gives: the search, the film split, the carried-over
// film and the design quantities.
struct TCaseResults {
  int Trials = 0;  // pressure marches of the film-split search
  int N = -1;      // index of the last grid point; -1 when the run did not complete
  double X1 = 0, H1 = 0, Qr = 0, Hr = 0;
  TGapSummary Summary;
};

// A set of inputs, one bit per position in Inputs.
using TInputSet = std::uint32_t;
constexpr TInputSet InputBit(std::string_view name) { return TInputSet{1} << InputIndex(name); }

struct TResultInfo {
  std::string_view Name;         // "Qr": in columns, attributes, targets and messages
  std::string_view Unit;         // "cm³/s per cm" (UTF-8); empty for a count
  std::string_view AsciiUnit;    // "cm3/s per cm": for surfaces that hold ASCII only
  std::string_view Description;  // one line for people, without the unit
  double (*Value)(const TCaseResults&) = nullptr;
  bool Count = false;         // a whole number (trials, N)
  bool FromSummary = false;   // Value reads TCaseResults::Summary, which costs a tenth of a run
  bool Targetable = false;    // a target solve may aim at it
  // The inputs in which it is a smooth function, for a Newtonian liquid (n = 1)
  // and a power-law one. In the others it moves in steps: the film-split search
  // stops at the first trial whose inlet pressure changes sign, so X1 and H1,
  // and every result made from them, step by about 1e-5 cm. Advice for
  // difference quotients; nothing is refused by it.
  TInputSet SmoothNewtonian = 0, SmoothPowerLaw = 0;
};

// Mu (the consistency K) scales every pressure and leaves X1, H1 and the profile
// as they are; for n = 1 X1 and H1 do not depend on the roll speeds, for n != 1
// they depend on U2/U1.
inline constexpr TInputSet SmoothNewtonian = InputBit("U1") | InputBit("U2") | InputBit("Mu");
inline constexpr TInputSet SmoothPowerLaw = InputBit("Mu");

// In the order of a sweep's result columns.
inline constexpr std::array<TResultInfo, 14> Results = {{
    {"trials", "", "", "pressure marches the film-split search made",
     [](const TCaseResults& r) { return double(r.Trials); }, true, false, false, SmoothNewtonian, SmoothPowerLaw},
    {"N", "", "", "index of the last grid point; the grid has N + 1 points",
     [](const TCaseResults& r) { return double(r.N); }, true, false, false, SmoothNewtonian, SmoothPowerLaw},
    {"X1", "cm", "cm", "film-split position", [](const TCaseResults& r) { return r.X1; }, false, false, true,
     SmoothNewtonian, SmoothPowerLaw},
    {"H1", "cm", "cm", "gap at the film split", [](const TCaseResults& r) { return r.H1; }, false, false, true,
     SmoothNewtonian, SmoothPowerLaw},
    {"Qr", "cm\u00b3/s per cm", "cm3/s per cm", "flow rate carried over by roll 1, per width",
     [](const TCaseResults& r) { return r.Qr; }, false, false, true, SmoothNewtonian, SmoothPowerLaw},
    {"Hr", "cm", "cm", "film thickness carried over by roll 1", [](const TCaseResults& r) { return r.Hr; }, false,
     false, true, SmoothNewtonian, SmoothPowerLaw},
    {"Q", "cm\u00b3/s per cm", "cm3/s per cm", "net flow through the gap per width, (U1 + U2) H1 / 2",
     [](const TCaseResults& r) { return r.Summary.Q; }, false, true, false, SmoothNewtonian, SmoothPowerLaw},
    {"Pmax", "Pa", "Pa", "largest pressure", [](const TCaseResults& r) { return r.Summary.Pmax; }, false, true, true,
     SmoothNewtonian, SmoothPowerLaw},
    {"xPmax", "cm", "cm", "first position of the largest pressure",
     [](const TCaseResults& r) { return r.Summary.xPmax; }, false, true, false, SmoothNewtonian, SmoothPowerLaw},
    {"Pmin", "Pa", "Pa", "smallest pressure", [](const TCaseResults& r) { return r.Summary.Pmin; }, false, true,
     false, SmoothNewtonian, SmoothPowerLaw},
    {"xPmin", "cm", "cm", "first position of the smallest pressure",
     [](const TCaseResults& r) { return r.Summary.xPmin; }, false, true, false, SmoothNewtonian, SmoothPowerLaw},
    {"F", "N/m", "N/m", "force that pushes the rolls apart, per width",
     [](const TCaseResults& r) { return r.Summary.F; }, false, true, true, SmoothNewtonian, SmoothPowerLaw},
    {"Tau1max", "Pa", "Pa", "largest shear stress on roll 1 (absolute value)",
     [](const TCaseResults& r) { return r.Summary.Tau1max; }, false, true, false, SmoothNewtonian, SmoothPowerLaw},
    {"Tau2max", "Pa", "Pa", "largest shear stress on roll 2 (absolute value)",
     [](const TCaseResults& r) { return r.Summary.Tau2max; }, false, true, false, SmoothNewtonian, SmoothPowerLaw},
}};
inline constexpr int ResultCount = static_cast<int>(Results.size());

// The counts come first; the numbers of a complete run follow them.
inline constexpr int ResultCountColumns =
    static_cast<int>(std::count_if(Results.begin(), Results.end(), [](const TResultInfo& r) { return r.Count; }));
static_assert(std::all_of(Results.begin(), Results.begin() + ResultCountColumns, [](const TResultInfo& r) { return r.Count; }),
              "the counts come before the numbers");

// The position of a result's name in Results, or -1 for a name that is not one.
constexpr int ResultIndex(std::string_view name) {
  for (int i = 0; i < ResultCount; ++i)
    if (Results[static_cast<std::size_t>(i)].Name == name) return i;
  return -1;
}

// The entry of a result named in the program's code: a misspelt name does not compile.
consteval const TResultInfo& Result(std::string_view name) {
  const int i = ResultIndex(name);
  if (i < 0) throw "not a result's name";
  return Results[static_cast<std::size_t>(i)];
}

// The unit of a name of Results or Inputs, in UTF-8 or in ASCII; empty for a
// count or another name.
std::string_view QuantityUnit(std::string_view name, bool ascii = false);

// Whether result `result` is smooth in input `input` for a liquid of flow index n.
bool SmoothIn(int result, int input, double n);

}  // namespace rollcoater
