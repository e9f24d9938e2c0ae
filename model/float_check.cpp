/*
 * Turns the raised flags into one named fault and throws it with its place. The raise without a
 * fault reads the flags first, because the other one clears them before it throws; a later flag
 * test then starts clean.
 */
#include "model/float_check.h"

#include <charconv>

namespace rollcoater {

TFloatFault PendingFloatFault() {
  // Several flags can be up at once and the first match wins: division by zero together with
  // overflow is reported as the division.
  const int raised = std::fetestexcept(TrappedFloatExceptions);
  if (raised & FE_DIVBYZERO) return TFloatFault::DivisionByZero;
  if (raised & FE_OVERFLOW) return TFloatFault::Overflow;
  if (raised & FE_INVALID) return TFloatFault::Invalid;
  return TFloatFault::None;
}

const char* FloatFaultName(TFloatFault fault) {
  switch (fault) {
    case TFloatFault::DivisionByZero: return "Floating-point division by zero";
    case TFloatFault::Overflow: return "Floating-point overflow";
    case TFloatFault::Invalid: return "Invalid floating-point operation";
    case TFloatFault::Underflow: return "Floating-point underflow";
    case TFloatFault::None: break;
  }
  return "Floating-point error";
}

void RaiseFloatError(const std::string& where) { RaiseFloatError(PendingFloatFault(), where); }

void RaiseFloatError(TFloatFault fault, const std::string& where) {
  ClearFloatFlags();
  throw TFloatError(fault, std::string(FloatFaultName(fault)) + ": " + where);
}

std::string PositionText(const char* name, double x) {
  // The longest fixed text, a sign, 309 digits, the point and 2 decimals, takes 313 characters.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  if (res.ec != std::errc{}) res = std::to_chars(buf, buf + sizeof buf, x);
  std::string text(buf, res.ptr);
  if (text.find_first_of("123456789") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.00"
  return std::string(name) + " = " + text + " cm";
}

}  // namespace rollcoater
