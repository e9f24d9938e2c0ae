// Exact texts of numbers, both ways.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "report/number_text.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// The digits in a column name are the arguments of FormatFixed: f63 holds the text for 6
// significant digits and 3 decimals.
struct FixedRow {
  double value;
  const char* f73;
  const char* f63;
  const char* f74;
  const char* f84;
  const char* f75;
};

// Test names show the value, not the bytes of the row.
void PrintTo(const FixedRow& r, std::ostream* os) { *os << r.value; }

class FixedForm : public testing::TestWithParam<FixedRow> {};

TEST_P(FixedForm, MatchesTable) {
  const FixedRow& r = GetParam();
  EXPECT_EQ(FormatFixed(r.value, 7, 3, '.'), r.f73);
  EXPECT_EQ(FormatFixed(r.value, 6, 3, '.'), r.f63);
  EXPECT_EQ(FormatFixed(r.value, 7, 4, '.'), r.f74);
  EXPECT_EQ(FormatFixed(r.value, 8, 4, '.'), r.f84);
  EXPECT_EQ(FormatFixed(r.value, 7, 5, '.'), r.f75);
}

// The value is first rounded to the significant digits and then filled with zeros to the decimals:
// 1234.5678 at 6 digits is 1234.57, written 1234.570. A whole part with more digits than that
// switches to exponent form, so 10000000 is 1E007 at 7 digits but stays plain at 8. The exponent
// is padded to 3 or 4 digits along with the decimals, yet not at 5. A negative value that rounds
// to zero loses its minus, as -0.0004 does at 3 decimals.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedForm,
    testing::Values(FixedRow{10, "10.000", "10.000", "10.0000", "10.0000", "10.00000"},
                    FixedRow{-10, "-10.000", "-10.000", "-10.0000", "-10.0000", "-10.00000"},
                    FixedRow{0.25, "0.250", "0.250", "0.2500", "0.2500", "0.25000"},
                    FixedRow{-4, "-4.000", "-4.000", "-4.0000", "-4.0000", "-4.00000"},
                    FixedRow{0.05, "0.050", "0.050", "0.0500", "0.0500", "0.05000"},
                    FixedRow{0.0, "0.000", "0.000", "0.0000", "0.0000", "0.00000"},
                    FixedRow{-0.0, "0.000", "0.000", "0.0000", "0.0000", "0.00000"},
                    FixedRow{-0.0004, "0.000", "0.000", "-0.0004", "-0.0004", "-0.00040"},
                    FixedRow{0.0625, "0.063", "0.063", "0.0625", "0.0625", "0.06250"},
                    FixedRow{1234.5678, "1234.568", "1234.570", "1234.5680", "1234.5678", "1234.56800"},
                    FixedRow{12345.678, "12345.680", "12345.700", "12345.6800", "12345.6780", "12345.68000"},
                    FixedRow{10000000, "1E007", "1E007", "1E0007", "10000000.0000", "1E7"},
                    FixedRow{12345678.9, "1.234568E007", "1.23457E007", "1.234568E0007", "12345679.0000",
                             "1.234568E7"}));

// The first digit of a column name is both the number of significant digits and the least width;
// the second is the decimals.
struct RightRow {
  double value;
  const char* w52;
  const char* w53;
  const char* w62;
};

void PrintTo(const RightRow& r, std::ostream* os) { *os << r.value; }

class RightForm : public testing::TestWithParam<RightRow> {};

TEST_P(RightForm, MatchesTable) {
  const RightRow& r = GetParam();
  EXPECT_EQ(FormatRight(r.value, 5, 2, '.'), r.w52);
  EXPECT_EQ(FormatRight(r.value, 5, 3, '.'), r.w53);
  EXPECT_EQ(FormatRight(r.value, 6, 2, '.'), r.w62);
}

// Padding goes on the left, and a text wider than the field is kept whole, as -123.46 in a field
// of 5. At 5 digits 99999.5 rounds up to 100000, which has 6, so it turns into 1E05; at 6 digits
// it fits and stays 99999.50.
INSTANTIATE_TEST_SUITE_P(Table, RightForm,
                         testing::Values(RightRow{-4, "-4.00", "-4.000", " -4.00"},
                                         RightRow{0.6, " 0.60", "0.600", "  0.60"},
                                         RightRow{-0.001, " 0.00", "-0.001", "  0.00"},
                                         RightRow{-0.005, "-0.01", "-0.005", " -0.01"},
                                         RightRow{0.125, " 0.13", "0.125", "  0.13"},
                                         RightRow{0, " 0.00", "0.000", "  0.00"},
                                         RightRow{50, "50.00", "50.000", " 50.00"},
                                         RightRow{-10, "-10.00", "-10.000", "-10.00"},
                                         RightRow{123.456, "123.46", "123.460", "123.46"},
                                         RightRow{-123.456, "-123.46", "-123.460", "-123.46"},
                                         RightRow{1234.5678, "1234.60", "1234.600", "1234.57"},
                                         RightRow{99999.5, " 1E05", "1E005", "99999.50"},
                                         RightRow{-0.0000001, " 0.00", "0.000", "  0.00"},
                                         RightRow{-12.34, "-12.34", "-12.340", "-12.34"}));

struct ExponentRow {
  long double value;
  const char* e32;
  const char* e42;
};

void PrintTo(const ExponentRow& r, std::ostream* os) { *os << static_cast<double>(r.value); }

class ExponentForm : public testing::TestWithParam<ExponentRow> {};

TEST_P(ExponentForm, MatchesTable) {
  const ExponentRow& r = GetParam();
  EXPECT_EQ(FormatExponent(r.value, 3, 2, '.'), r.e32);
  EXPECT_EQ(FormatExponent(r.value, 4, 2, '.'), r.e42);
}

// 9.996 at three digits rounds to 10.0, so the carry must move into the exponent and give
// 1.00E+01. 1225 is an exact tie at three digits and goes away from zero to 1.23E+03, where
// rounding to even would give 1.22E+03. The exponent grows past two digits when it needs to, as
// for 1e100.
INSTANTIATE_TEST_SUITE_P(Table, ExponentForm,
                         testing::Values(ExponentRow{0.0L, "0.00E+00", "0.000E+00"},
                                         ExponentRow{-0.0L, "0.00E+00", "0.000E+00"},
                                         ExponentRow{1523.7, "1.52E+03", "1.524E+03"},
                                         ExponentRow{-1523.7, "-1.52E+03", "-1.524E+03"},
                                         ExponentRow{45678.9, "4.57E+04", "4.568E+04"},
                                         ExponentRow{0.0456, "4.56E-02", "4.560E-02"},
                                         ExponentRow{1225, "1.23E+03", "1.225E+03"},
                                         ExponentRow{0.015625, "1.56E-02", "1.563E-02"},
                                         ExponentRow{9.996, "1.00E+01", "9.996E+00"},
                                         ExponentRow{-0.00000025, "-2.50E-07", "-2.500E-07"},
                                         ExponentRow{1e100, "1.00E+100", "1.000E+100"}));

TEST(NumberText, OnlyTheExactBinaryValueCounts) {
  EXPECT_EQ(FormatFixed(2.675, 7, 2, '.'), "2.67");    // stored a little below 2.675
  EXPECT_EQ(FormatFixed(12.345, 7, 2, '.'), "12.35");  // stored a little above
  // 0.125 is exact in binary, so this is a real tie; it goes away from zero for both signs, while
  // the two values above only look like ties.
  EXPECT_EQ(FormatFixed(0.125, 7, 2, '.'), "0.13");
  EXPECT_EQ(FormatFixed(-0.125, 7, 2, '.'), "-0.13");
}

TEST(NumberText, ExtendedValuesKeepTheirOwnDigits) {
  // 0.1L and 0.1 differ beyond the 17th digit; a cut at digit 18 sees it.
  EXPECT_EQ(FormatExponent(0.1L, 18, 2, '.'), "1.00000000000000000E-01");
  EXPECT_EQ(FormatExponent(0.1, 18, 2, '.'), "1.00000000000000006E-01");
}

TEST(NumberText, PrecisionIsClampedAndNonFiniteValuesHaveWords) {
  // A request for 1 digit is raised to 2 and gives 1.5; a request for 40 is cut to 18 digits.
  EXPECT_EQ(FormatExponent(1523.7, 1, 2, '.'), "1.5E+03");
  EXPECT_EQ(FormatExponent(1523.7, 40, 2, '.'), "1.52370000000000005E+03");
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatFixed(std::nan(""), 7, 3, '.'), "NAN");
  EXPECT_EQ(FormatFixed(inf, 7, 3, '.'), "INF");
  EXPECT_EQ(FormatExponent(-inf, 3, 2, '.'), "-INF");
  EXPECT_EQ(FormatRight(inf, 6, 2, '.'), "   INF");
  EXPECT_EQ(FormatFixed(1e-300, 7, 3, '.'), "0.000");
  EXPECT_EQ(FormatExponent(std::numeric_limits<double>::denorm_min(), 3, 2, '.'), "4.94E-324");
  EXPECT_EQ(FormatFixed(1.7976931348623157e308, 7, 3, '.'), "1.797693E308");
}

TEST(NumberText, Integers) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(9), "9");
  EXPECT_EQ(FormatInteger(20), "20");
  EXPECT_EQ(FormatInteger(-5), "-5");
  // The smallest 32-bit value has no positive counterpart, so a formatter that negated it in 32
  // bits would overflow.
  EXPECT_EQ(FormatInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// The formatters take 18 digits of the exact binary value; they must be the
// library's correctly rounded digits for every double, the ties to even of
// short binary fractions (1 + 2^-18 ends in ...5625 at the 19th digit) included.
TEST(NumberText, EighteenDigitsAreTheLibrarysForEveryKindOfDouble) {
  // Seventeen decimals after the first digit make 18 significant digits, the precision asked of
  // the formatter below. The library rounds exactly, with ties to even: 1.000003814697265625
  // becomes 1.00000381469726562, unlike the shorter forms above, whose ties go away from zero.
  // Only the letter of the exponent has to be changed.
  auto reference = [](double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    std::string s(buf, res.ptr);
    s[s.find('e')] = 'E';
    return s;
  };
  std::vector<double> values = {1 + std::ldexp(1.0, -18), 3 + std::ldexp(1.0, -18), 0.1, 1e17, 1e18, 1e-15, 1e-16,
                                9.999999999999999e17, 99999999999999999.0, 123456789012345678.0, 0.3, 2.0 / 3};
  // The number of digits changes at a power of ten, so these values and their nearest doubles on
  // both sides reveal a decimal exponent that is wrong by one.
  for (int k = -20; k <= 20; ++k) {
    const double p = std::pow(10.0, k);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 5 * p, 9.5 * p});
  }
  // The fixed seed gives the same values in every run, so a failure can be repeated.
  std::mt19937_64 random(18);
  // The shift of 11 to 60 bits leaves m at most 53 to 4 bits long, which a double holds exactly,
  // and setting the lowest bit makes m odd.
  for (int j = 1; j <= 70; ++j)  // short binary fractions: odd m times 2^-j, whose digits end early
    for (int i = 0; i < 200; ++i) values.push_back(std::ldexp(static_cast<double>((random() >> (11 + i % 50)) | 1), -j));
  for (int i = 0; i < 200000; ++i) {  // any bits, with exponents around the exact path's range
    // The mask keeps the sign and the 52 fraction bits and clears the exponent, which is then set
    // to 960 to 1099. With the bias of 1023 these are the powers of two from -63 to 76, so no
    // infinity, NaN or subnormal arises.
    const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFULL) | (std::uint64_t(960 + random() % 140) << 52);
    values.push_back(std::bit_cast<double>(bits));
  }
  for (const double v : values) ASSERT_EQ(FormatExponent(v, 18, 2, '.'), reference(v)) << std::hexfloat << v;
}

// The shortest text that reads back to the same double, in the given decimal mark.
TEST(NumberText, ShortestRoundTrip) {
  const struct {
    double v;
    const char* dot;
    const char* comma;
  } rows[] = {
      {0.1, "0.1", "0,1"},  {-4.0, "-4", "-4"},        {1e-7, "1e-07", "1e-07"},
      {0.0, "0", "0"},      {-0.0, "-0", "-0"},         {2.5e300, "2.5e+300", "2,5e+300"},
      {1.0 / 3, "0.3333333333333333", "0,3333333333333333"},
  };
  for (const auto& r : rows) {
    // Unlike the fixed forms, the shortest text keeps the sign of a negative zero, since dropping
    // it would change the double.
    EXPECT_EQ(ShortestText(r.v), r.dot);
    EXPECT_EQ(ShortestText(r.v, ','), r.comma);
    EXPECT_EQ(ParseNumber(ShortestText(r.v, ','), ','), r.v);
  }
  std::string out = "x=";
  AppendShortest(out, -12.5, ',');
  EXPECT_EQ(out, "x=-12,5");
}

struct ParseRow {
  const char* text;
  double value;
};

void PrintTo(const ParseRow& r, std::ostream* os) { *os << '"' << r.text << '"'; }

class ParseAccepts : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseAccepts, GivesTheValue) {
  const auto v = ParseNumber(GetParam().text, '.');
  ASSERT_TRUE(v.has_value()) << GetParam().text;
  EXPECT_EQ(*v, GetParam().value) << GetParam().text;
}

// Reading is lenient about an unfinished number: an exponent without digits is ignored, so 1e+ is
// 1, and a lone mark is 0. A value too small for a double becomes 0, as 1e-400 does, while one too
// large is refused in the table of rejects.
INSTANTIATE_TEST_SUITE_P(Table, ParseAccepts,
                         testing::Values(ParseRow{"10.0", 10}, ParseRow{" 5.0 ", 5}, ParseRow{"+50", 50},
                                         ParseRow{"-10.", -10}, ParseRow{".25", 0.25}, ParseRow{"5e-2", 0.05},
                                         ParseRow{"0.05E0", 0.05}, ParseRow{"1E+2", 100}, ParseRow{"1e", 1},
                                         ParseRow{"1e+", 1}, ParseRow{"1e0000000005", 100000}, ParseRow{".", 0},
                                         ParseRow{"-.", 0}, ParseRow{"1e-400", 0},
                                         ParseRow{"0.1", 0.1}, ParseRow{"123456789012345678901234567890", 1.2345678901234568e29},
                                         ParseRow{"1.7976931348623157e308", 1.7976931348623157e308},
                                         ParseRow{"4.9406564584124654e-324", 4.9406564584124654e-324}));

class ParseRejects : public testing::TestWithParam<const char*> {};

TEST_P(ParseRejects, Fails) { EXPECT_FALSE(ParseNumber(GetParam(), '.').has_value()) << '"' << GetParam() << '"'; }

// Spaces around a number are accepted, but tabs and inner spaces are not. A sign alone fails
// although -. reads as zero, and 1.8e308 fails because it lies just above the largest double.
INSTANTIATE_TEST_SUITE_P(Table, ParseRejects,
                         testing::Values("", "   ", "+", "-", "- 5", "--5", "1,5", "1 000", "1.2.3", "0x10", "$10",
                                         "INF", "NAN", "5 kg", "1e400", "1e-5000", "\t5", "5\t", "e5", "1.8e308"));

// Zero equals minus zero in a comparison, so only signbit can tell them apart.
TEST(ParseNumber, MinusZeroIsNegativeZero) {
  const auto v = ParseNumber("-0", '.');
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 0.0);
  EXPECT_TRUE(std::signbit(*v));
}

TEST(ParseNumber, LeavesTheFloatingPointFlagsAsItFoundThem) {
  // Overflow, underflow and inexact results on the way to a value or a failure.
  const char* texts[] = {"1e400", "1e-400", "1e-5000", "1e4000", "0.1", "1e308", "12345678901234567890123", "ten"};
  // The starting states cover flags that are clear, all set and partly set: the parser must
  // neither leave a new flag behind nor clear a pending one. The gap check reads these flags, so a
  // stray overflow from reading text would look like a calculation error.
  for (const int before : {0, FE_ALL_EXCEPT, FE_INEXACT, FE_OVERFLOW | FE_INVALID}) {
    for (const char* text : texts) {
      std::feclearexcept(FE_ALL_EXCEPT);
      if (before) std::feraiseexcept(before);
      (void)ParseNumber(text, '.');
      EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before) << text;
    }
  }
  // The last state leaves flags raised, which later tests in this process would inherit.
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(DecimalMark, CommaWritesAndReadsOnlyComma) {
  EXPECT_EQ(ParseNumber("1,5", ','), 1.5);
  EXPECT_FALSE(ParseNumber("1.5", ','));
  EXPECT_EQ(FormatFixed(10, 7, 3, ','), "10,000");
  EXPECT_EQ(FormatExponent(1523.7, 3, 2, ','), "1,52E+03");
  EXPECT_EQ(FormatRight(0.6, 5, 2, ','), " 0,60");
  EXPECT_EQ(FormatFixed(12345678.9, 7, 3, ','), "1,234568E007");
}

// The mark is shared by the whole process, so the old one is put back at the end. EXPECT does not
// leave the test early, so a failed check cannot skip that step.
TEST(DecimalMark, ProcessWideMarkIsTheDefault) {
  const char saved = DecimalMark();
  SetDecimalMark(',');
  EXPECT_EQ(FormatFixed(0.25, 7, 3), "0,250");
  EXPECT_EQ(ParseNumber("0,25"), 0.25);
  SetDecimalMark(saved);
}

TEST(DecimalMark, UserMarkIsReadFromTheEnvironmentWithoutTouchingTheProcessLocale) {
  // A null pointer makes setlocale only report the current name. The text is copied because a
  // later call may overwrite the returned storage.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  {
    TScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(UserDecimalMark(), '.');
  }
  {
    TScopedEnv all("LC_ALL", "no_such_locale.XYZ");
    EXPECT_EQ(UserDecimalMark(), '.');  // unreadable: the default
  }
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
}

TEST(DecimalMark, UserMarkFollowsACommaLocale) {
  // A German locale compiled into a private folder; LOCPATH points glibc at it.
  const TTempFolder folder("rollcoater-locale");
  if (!CompileCommaLocale(folder.Path())) GTEST_SKIP() << "localedef or the de_DE locale source is not available";
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const char saved = DecimalMark();
  {
    TScopedEnv locpath("LOCPATH", folder.Path().string().c_str());
    TScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(UserDecimalMark(), ',');
    // Reloading has to happen inside the block, while the environment still names the comma
    // locale.
    ReloadDecimalMark();
    EXPECT_EQ(DecimalMark(), ',');
  }
  SetDecimalMark(saved);
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));  // the process's own locale is untouched
}

}  // namespace
}  // namespace rollcoater
