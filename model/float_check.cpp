#include "model/float_check.h"

#include <charconv>

#include "model/run_error.h"

namespace rollcoater {

void RaiseFloatError(const std::string& where) {
  const int raised = std::fetestexcept(TrappedFloatExceptions);
  ClearFloatFlags();
  const char* kind = (raised & FE_INVALID)     ? "Invalid floating-point operation"
                     : (raised & FE_DIVBYZERO) ? "Floating-point division by zero"
                                               : "Floating-point overflow";
  throw TFloatError(std::string(kind) + ": " + where);
}

std::string PositionText(const char* name, double x) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  if (res.ec != std::errc{}) res = std::to_chars(buf, buf + sizeof buf, x);
  std::string text(buf, res.ptr);
  if (text.find_first_of("123456789") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.00"
  return std::string(name) + " = " + text + " cm";
}

}  // namespace rollcoater
