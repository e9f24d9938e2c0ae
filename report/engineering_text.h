#pragma once
// Numbers as people read them on a chart, in a table or a notebook: the
// viewer and the Python package show every number through this one rule.
#include <string>
#include <string_view>

namespace rollcoater {

// Four significant digits without trailing zeros: plain between 1e-3 and 1e5
// ("28.84", "0.25", "-4"), otherwise a mantissa and an exponent that is a
// multiple of three ("-290.6e-9", "1.235e6"); a space and `unit` follow when
// given. Not a number gives an em dash. "." is the decimal mark.
std::string EngineeringText(double v, std::string_view unit = {});

}  // namespace rollcoater
