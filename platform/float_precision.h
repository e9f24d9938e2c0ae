#pragma once
// The x87 precision control, which decides the significand of every
// extended-precision intermediate of the calculation.

namespace rollcoater {

// Sets this thread's x87 precision control to 64 bits (the extended format).
// Linux starts every thread so; Windows starts threads at 53 bits (double),
// which would round every intermediate of the calculation to double. Every
// thread that calculates calls this first.
void UseExtendedPrecision();

// True when this thread's precision control is at 64 bits.
bool ExtendedPrecisionInUse();

}  // namespace rollcoater
