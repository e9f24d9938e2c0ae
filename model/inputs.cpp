#include "model/inputs.h"

#include <cmath>

namespace rollcoater {

TCoaterCase DefaultInputs() {
  TCoaterCase c;
  for (int i = 0; i < InputCount; ++i) InputValue(c, i) = Inputs[static_cast<std::size_t>(i)].Default;
  return c;
}

TSliderRange InputSliderRange(int input, const TCoaterCase& c) {
  TSliderRange s = Inputs[static_cast<std::size_t>(input)].Slider;
  if (input == InputIndex("X2")) {
    // The inlet lies on the smaller roll.
    const double r = std::min(c.R1, c.R2);
    s.Lo = std::isfinite(r) && r > 0.01 ? -r : -0.02;
  }
  return s;
}

}  // namespace rollcoater
