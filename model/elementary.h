#pragma once
// x^a, e^y - 1 and log(1 + z) in double, computed with the + - * / of the
// extended type (the small tails of the series in double) and exact scalings
// by powers of two, never the C library's pow, expm1 or log1p, whose last bit
// differs between C libraries: the results are the same bits on every platform.
//
// Each is its extended result rounded once to double. That result lies within
// 2^-58 of the value, relatively (Power: (4 + 3|a|) 2^-64, which is that for
// |a| <= 20), so the double is within 0.5 + 2^-5 ulp of it: correctly rounded
// unless the value lies that close to a halfway point between doubles, and
// never more than 1 ulp off (Power: for |a| <= 300). (2^k)^a is exact where
// a k is an integer. Overflow gives infinity (raising overflow), underflow
// zero or a subnormal; NaN propagates.

namespace rollcoater {

// x^a for x >= 0 (-0 counts as 0): 1 for a = 0 or x = 1, even with a NaN; 0^a is +inf
// (raising division by zero) for a < 0; x < 0 is an invalid operation (NaN).
double Power(double x, double a);

// e^y - 1, accurate for small |y| too.
double ExpMinusOne(double y);

// log(1 + z), accurate for small |z| too; z = -1 gives -inf (division by
// zero), z < -1 NaN (invalid operation).
double LogOnePlus(double z);

}  // namespace rollcoater
