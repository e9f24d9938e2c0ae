#pragma once
// The inputs of a case, once: name, unit, description, default, the window's label and
// initial text, the live case's slider, and the field of TCoaterCase each sets.
// Everything that names, orders, defaults, parses or indexes inputs reads it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "model/coater_case.h"

namespace rollcoater {

// A slider's span: evenly divided, or on a logarithmic scale.
struct TSliderRange {
  double Lo = 0, Hi = 1;
  bool Log = false;
};

struct TInputInfo {
  std::string_view Name;         // "R1": in arguments, columns, keywords and messages
  std::string_view Unit;         // "cm"
  std::string_view Description;  // "radius of roll 1": for people, without the unit
  std::string_view WindowLabel;  // the label of the window's field (UTF-8)
  std::string_view InitialText;  // the window's field before any edit
  double Default = 0;            // the value of InitialText
  TSliderRange Slider;           // the live case's slider (X2: see InputSliderRange)
  double TCoaterCase::*Field = nullptr;
  bool Positive = false;  // only a value > 0 has a physical meaning (the physical input rules)
  // Not in the window, not a positional argument of the command-line tool and
  // not a column of a sweep that does not give it; such inputs follow the others.
  bool Optional = false;
};

// The valid flow behaviour indices n of a power-law liquid.
inline constexpr double MinFlowIndex = 0.2;
inline constexpr double MaxFlowIndex = 2.0;

// In the order of the window, the command-line arguments and a sweep's columns.
inline constexpr std::array<TInputInfo, 8> Inputs = {{
    {"R1", "cm", "radius of roll 1", "Roll Radius R1 (cm) ", "10.0", 10.0, {0.5, 100.0, true}, &TCoaterCase::R1, true},
    {"R2", "cm", "radius of roll 2", "Roll Radius R2 (cm) ", "5.0", 5.0, {0.5, 100.0, true}, &TCoaterCase::R2, true},
    {"U1", "cm/s", "surface speed of roll 1", "Roll Speed U1 (cm/s) ", "50.0", 50.0, {0.0, 500.0, false}, &TCoaterCase::U1},
    {"U2", "cm/s", "surface speed of roll 2", "Roll Speed U2 (cm/s) ", "-10.0", -10.0, {-500.0, 0.0, false}, &TCoaterCase::U2},
    {"H0", "cm", "minimum gap", "Minimum Gap H0 (cm) ", "0.25", 0.25, {0.01, 2.0, true}, &TCoaterCase::H0, true},
    {"X2", "cm", "inlet stagnation point", "Inlet Stagnation Point X2 (cm) ", "-4.0", -4.0, {-5.0, -0.01, false}, &TCoaterCase::X2},
    {"Mu", "Pa.s", "viscosity, or the consistency K of a power-law liquid (n != 1)", "Viscosity \u03bc(Pa.s) ", "0.05", 0.05, {0.001, 10.0, true}, &TCoaterCase::Mu, true},
    // The power-law liquid's flow behaviour index (model/power_law.h); Mu is then its consistency K.
    {"n", "", "flow behaviour index of a power-law liquid (1: Newtonian)", "", "1.0", 1.0, {MinFlowIndex, MaxFlowIndex, true}, &TCoaterCase::n, false, true},
}};
inline constexpr int InputCount = static_cast<int>(Inputs.size());

// The inputs every case has: the window's fields, the positional arguments.
inline constexpr int RequiredInputCount =
    static_cast<int>(std::count_if(Inputs.begin(), Inputs.end(), [](const TInputInfo& i) { return !i.Optional; }));
static_assert(std::all_of(Inputs.begin() + RequiredInputCount, Inputs.end(), [](const TInputInfo& i) { return i.Optional; }),
              "optional inputs come after the required ones");

// The position of an input's name in Inputs, or -1 for a name that is not one.
constexpr int InputIndex(std::string_view name) {
  for (int i = 0; i < InputCount; ++i)
    if (Inputs[static_cast<std::size_t>(i)].Name == name) return i;
  return -1;
}

inline double& InputValue(TCoaterCase& c, int input) { return c.*Inputs[static_cast<std::size_t>(input)].Field; }
inline double InputValue(const TCoaterCase& c, int input) { return c.*Inputs[static_cast<std::size_t>(input)].Field; }

// The unit of an input's value in the case `c`: Mu of a power-law liquid
// (n not 1) is its consistency K, in Pa.s^n.
std::string_view InputUnit(const TCoaterCase& c, int input);

// The case of the defaults (FileName empty).
TCoaterCase DefaultInputs();

// An input's slider in the case `c`: X2 runs from -min(R1, R2), but no
// farther than -50 cm (the grid's reach), to -0.01 cm; the others are fixed.
TSliderRange InputSliderRange(int input, const TCoaterCase& c);

}  // namespace rollcoater
