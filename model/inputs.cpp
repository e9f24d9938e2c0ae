#include "model/inputs.h"

#include <algorithm>
#include <cmath>

#include "model/power_law.h"
#include "model/solution_grid.h"

namespace rollcoater {

std::string_view InputUnit(const TCoaterCase& c, int input) {
  if (input == InputIndex("Mu") && !IsNewtonian(c)) return "Pa.s^n";
  return Inputs[static_cast<std::size_t>(input)].Unit;
}

TCoaterCase DefaultInputs() {
  TCoaterCase c;
  for (int i = 0; i < InputCount; ++i) InputValue(c, i) = Inputs[static_cast<std::size_t>(i)].Default;
  return c;
}

TSliderRange InputSliderRange(int input, const TCoaterCase& c) {
  TSliderRange s = Inputs[static_cast<std::size_t>(input)].Slider;
  if (input == InputIndex("X2")) {
    // The inlet lies on the smaller roll, and within the grid's reach: 6000
    // steps of 0.01 cm to the film split, which lies less than 10 cm beyond x = 0.
    const double r = std::min(c.R1, c.R2);
    s.Lo = std::isfinite(r) && r > 0.01 ? std::max(-r, -(MaxGridIndex * 0.01 - 10)) : -0.02;
  }
  return s;
}

}  // namespace rollcoater
