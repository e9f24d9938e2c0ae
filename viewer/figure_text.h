#pragma once
// Numbers as the viewer shows them to people, and the tick values of its
// axes. No toolkit involved.
#include <string>
#include <string_view>
#include <vector>

namespace rollcoater {

// Four significant digits without trailing zeros: plain between 1e-3 and 1e5
// ("28.84", "0.25", "-4"), otherwise a mantissa and an exponent that is a
// multiple of three ("-290.6e-9", "1.235e6"); a space and `unit` follow when
// given. Not a number gives an em dash. "." is the decimal mark.
std::string EngineeringText(double v, std::string_view unit = {});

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

}  // namespace rollcoater
