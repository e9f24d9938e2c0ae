/*
 * Reads units by name and smoothness by index straight from the constant tables, keeping no state.
 */
#include "model/result_quantities.h"

namespace rollcoater {

std::string_view QuantityUnit(std::string_view name, bool ascii) {
  if (const int i = ResultIndex(name); i >= 0) {
    const TResultInfo& r = Results[static_cast<std::size_t>(i)];
    return ascii ? r.AsciiUnit : r.Unit;
  }
  // Inputs carry one unit text, so `ascii` changes nothing here.
  if (const int i = InputIndex(name); i >= 0) return Inputs[static_cast<std::size_t>(i)].Unit;
  return {};
}

bool SmoothIn(int result, int input, double n) {
  const TResultInfo& r = Results[static_cast<std::size_t>(result)];
  // Tests bit `input` of the mask; even n = 1.001 selects the power-law one.
  return ((n == 1 ? r.SmoothNewtonian : r.SmoothPowerLaw) >> input & 1) != 0;
}

}  // namespace rollcoater
