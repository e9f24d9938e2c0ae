#pragma once
// Floating-point errors that end a run: invalid operation, division by zero
// and overflow. Underflow, denormals and inexact results pass. The calculation
// tests the exception flags after each gap, each march step and each
// flow-field point; the flags are cleared at the start of a calculation and
// whenever an error is raised, so a raised flag always belongs to the last step.
//
// The compiler knows nothing of the flags: it treats the arithmetic as free of
// side effects and may move it past a flag test (x87 values do not live across
// a call, so it likes to), or drop a result nobody reads. FloatErrorIn() first
// forces the results it is given into memory, behind a barrier the optimiser
// keeps in place, and only then reads the flags. Where the extended type is the
// software model, its own flags count with the processor's.
#include <cfenv>
#include <string>

#include "model/extended.h"
#include "model/run_error.h"

namespace rollcoater {

inline constexpr int TrappedFloatExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The value is computed and stored before anything after this call runs.
template <typename T>
inline void SettleFloat(const T& result) {
  asm volatile("" : : "m"(result) : "memory");
}

inline int RaisedFloatExceptions() { return (std::fetestexcept(TrappedFloatExceptions) | ExtendedFlags()) & TrappedFloatExceptions; }

inline bool FloatErrorPending() { return RaisedFloatExceptions() != 0; }

// True when the arithmetic that produced `results` (or anything before it
// since the flags were last cleared) raised a trapped error.
template <typename... T>
inline bool FloatErrorIn(const T&... results) {
  (SettleFloat(results), ...);
  return FloatErrorPending();
}

inline void ClearFloatFlags() {
  std::feclearexcept(FE_ALL_EXCEPT);
  SetExtendedFlags(0);
}

// The fault the flags show now, by the order above.
TFloatFault PendingFloatFault();

// "Floating-point overflow" and so on.
const char* FloatFaultName(TFloatFault fault);

// Throws TFloatError naming the pending fault and where it happened; clears the flags.
[[noreturn]] void RaiseFloatError(const std::string& where);
[[noreturn]] void RaiseFloatError(TFloatFault fault, const std::string& where);

// "x = -5.01 cm": a position for an error description.
std::string PositionText(const char* name, double x);

}  // namespace rollcoater
