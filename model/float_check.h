#pragma once
// Floating-point errors that end a run: invalid operation, division by zero
// and overflow. Underflow, denormals and inexact results pass. The calculation
// tests the exception flags after each gap, each march step and each
// flow-field point; the flags are cleared at the start of a calculation and
// whenever an error is raised, so a raised flag always belongs to the last step.
#include <cfenv>
#include <string>

namespace rollcoater {

inline constexpr int TrappedFloatExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline bool FloatErrorPending() { return std::fetestexcept(TrappedFloatExceptions) != 0; }

inline void ClearFloatFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

// Throws TFloatError naming the pending error and where it happened; clears the flags.
[[noreturn]] void RaiseFloatError(const std::string& where);

// "x = -5.01 cm": a position for an error description.
std::string PositionText(const char* name, double x);

}  // namespace rollcoater
