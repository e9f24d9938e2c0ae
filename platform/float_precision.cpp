#include "platform/float_precision.h"

namespace rollcoater {

#if defined(__i386__) || defined(__x86_64__)

namespace {
// Bits 8 and 9 of the x87 control word: 00 24 bits, 10 53 bits, 11 64 bits.
constexpr unsigned short PrecisionBits = 0x300;
}  // namespace

void UseExtendedPrecision() {
  unsigned short control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>(control | PrecisionBits);
  asm volatile("fldcw %0" : : "m"(control));
}

bool ExtendedPrecisionInUse() {
  unsigned short control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return (control & PrecisionBits) == PrecisionBits;
}

#else

// No x87 unit: long double's precision is fixed by its format.
void UseExtendedPrecision() {}
bool ExtendedPrecisionInUse() { return true; }

#endif

}  // namespace rollcoater
