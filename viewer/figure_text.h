#pragma once
// The tick values of the viewer's axes; numbers for people come from
// report/engineering_text.h. No toolkit involved.
#include <string>
#include <string_view>
#include <vector>

#include "report/engineering_text.h"

namespace rollcoater {

// Axis ticks: a step of 1, 2 or 5 times a power of ten giving at most
// `maxTicks` values over [lo, hi], and the first and last multiples of it at
// or beyond lo and hi.
struct TNiceAxis {
  double Lo = 0, Hi = 1, Step = 1;
  int Ticks() const;  // the number of tick values from Lo to Hi
};
TNiceAxis NiceAxis(double lo, double hi, int maxTicks);

// Two axes on one chart whose zeros sit at the same height: the same number
// of steps below and above zero on both, each range holding its values.
struct TAlignedAxes {
  TNiceAxis A, B;
};
TAlignedAxes ZeroAlignedAxes(double aLo, double aHi, double bLo, double bHi, int maxTicks);

// The tick values of an axis, with an exact 0 where a tick is zero.
std::vector<double> TickValues(const TNiceAxis& a);

// The decimals that ticks `step` apart need, at most `most` (0.25: 2).
int StepDecimals(double step, int most);
// True when an axis's ticks read as plain numbers with StepDecimals(step, 3)
// decimals: below 1e5 and at least 1e-3 apart; else engineering numbers.
bool PlainTicks(const TNiceAxis& a);

}  // namespace rollcoater
