#pragma once
// Texts of numbers, byte for byte, independent of the process locale.
// Formatters take the exact binary value: 18 significant digits (ties to even),
// then a cut judged by the first dropped digit alone (halves away from zero).
// They never fail and never throw; the decimal mark is a parameter whose
// default is the process-wide DecimalMark().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/extended.h"
#include "report/decimal_mark.h"

namespace rollcoater {

// Fixed form: at most P significant digits (2..18), D decimals (0..18).
// Too large a magnitude gives the short scientific form ("1E007").
std::string FormatFixed(double value, int P, int D, char mark = DecimalMark());

// Exponent form: P mantissa digits (2..18), at least D exponent digits ("1.52E+03").
std::string FormatExponent(double value, int P, int D, char mark = DecimalMark());
std::string FormatExponent(TExtended value, int P, int D, char mark = DecimalMark());

// Fixed form with precision W, right-aligned with blanks to W characters;
// a wider text comes back unpadded and uncut.
std::string FormatRight(double value, int W, int D, char mark = DecimalMark());

// The shortest text that reads back to the same double ("0.1", "-4", "1e-07",
// "inf", "nan"), with `mark` as its decimal separator.
std::string ShortestText(double value, char mark = '.');
void AppendShortest(std::string& out, double value, char mark = '.');

std::string FormatInteger(std::int32_t n);

// Reads a number: blanks around it, one sign, digits with `mark` as the only
// separator, an optional exponent. Empty on any other text or a value beyond
// the range of a double. Never yields an infinity or a NaN.
std::optional<double> ParseNumber(std::string_view text, char mark = DecimalMark());

// Appending forms for the results writer, which builds long texts.
void AppendFixed(std::string& out, double value, int P, int D, char mark);
void AppendExponent(std::string& out, double value, int P, int D, char mark);
void AppendExponent(std::string& out, TExtended value, int P, int D, char mark);
void AppendRight(std::string& out, double value, int W, int D, char mark);

}  // namespace rollcoater
