// The sweep engine: VALUES texts and their values, the order of the cases, one case
// as the command-line tool runs it, the ordered parallel runner, CSV rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "app/sweep.h"
#include "cli/sweep_csv.h"
#include "cli/sweep_main.h"
#include "model/gap_summary.h"
#include "report/decimal_mark.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// Reads a range the way the sweep does, through size() and operator[], so the tests below see
// computed values and not the text they came from. It stores every value; the range of 100000000
// values further down is therefore indexed directly instead of being passed through here.
std::vector<double> Values(const TSweepValues& v) {
  std::vector<double> out;
  for (std::uint64_t i = 0; i < v.size(); ++i) out.push_back(v[i]);
  return out;
}

// The comparison is exact, without a tolerance, so the expected numbers also fix the rounding. In
// "0:1:0.3" the last value is 3 * 0.3, which is 0.8999999999999999 as a double and not 0.9; the
// next step would give 1.2, past STOP.
TEST(ParseSweepValues, ValuesInOrder) {
  struct Row {
    const char* valuesText;
    std::vector<double> values;
  } rows[] = {
      {"5", {5}},
      {" -4.0 ", {-4}},
      {"1e-3", {0.001}},
      {"-5,-10,-20", {-5, -10, -20}},
      {"3,1,3", {3, 1, 3}},  // a list keeps its order and repeats
      {"0:1:0.25", {0, 0.25, 0.5, 0.75, 1}},
      {"-8:-1:3", {-8, -5, -2}},  // STEP does not divide the range: STOP is not reached
      {"0:1:0.3", {0, 0.3, 0.6, 0.8999999999999999}},
      {"1:0:-0.25", {1, 0.75, 0.5, 0.25, 0}},
      {"-1:-8:-3", {-1, -4, -7}},
      {"2:2:1", {2}},
      {"2:2:-1", {2}},
      {"0:1/5", {0, 0.25, 0.5, 0.75, 1}},
      {"-2:-8/4", {-2, -4, -6, -8}},
      {"1:0/2", {1, 0}},
      // START = STOP is one value, whatever STEP or COUNT, even one far below the spacing of doubles.
      {"3:3/3", {3}},
      {"3:3/0", {3}},
      {"2:2:0", {2}},
      {"0.05:0.05:1e-40", {0.05}},
      {"-4:-4:-1e-25", {-4}},
      {"1e20:1e20:1", {1e20}},
      // A STEP of exactly the spacing of doubles at STOP: every double in between.
      {"1:1.0000000000000007:2.220446049250313e-16", {1, 1.0000000000000002, 1.0000000000000004, 1.0000000000000007}},
      {"1e20:1.0000000000000004e20/3", {1e20, 1.0000000000000002e20, 1.0000000000000004e20}},
  };
  for (const Row& r : rows) EXPECT_EQ(Values(ParseSweepValues(r.valuesText)), r.values) << r.valuesText;
}

// Every value of a range is a distinct double, known before any case runs:
// near the spacing of doubles the range is either refused or strictly monotone.
TEST(ParseSweepValues, RangeValuesAreDistinctDoubles) {
  // Each entry is a range and a part of the message that refuses it; nullptr marks a range that
  // must be accepted. The accepted one starts at 2^53-1: adding 2 gives the tie 2^53+1, which
  // rounds to 2^53, and adding 4 gives 2^53+3, which rounds to 2^53+4. These are three different
  // doubles.
  const char* const refused[][2] = {
      {"0.05:0.06:1e-30", "STEP is below the spacing of doubles (6.94E-18)"},
      {"1e20:2e20:1", "STEP is below the spacing of doubles (3.28E+04)"},
      {"-4:-5:-1e-25", "STEP is below"},
      {"0:1e-300:1e-320", "STEP is below"},
      {"1:1.0000000000000002/3", "COUNT is too large"},
      {"1e20:1.0000000000000004e20/4", "COUNT is too large"},
      {"0.1:0.10000000000000002/3", "COUNT is too large"},
      // STEP is the spacing at STOP, but START lies half a spacing off its grid:
      // 2^53+3 and 2^53+5 are both ties that round to 2^53+4.
      {"9007199254740991:9007199254740996:2", nullptr},
      {"9007199254740991:9007199254741000:2", "two values round onto one double"},
  };
  // One loop checks both kinds of entry: getting past the parser is right only for a nullptr
  // entry, and an exception only for an entry with a message.
  for (const auto& [text, why] : refused) {
    try {
      const std::vector<double> v = Values(ParseSweepValues(text));
      EXPECT_EQ(why, nullptr) << text << ": accepted";
      // Comparing neighbours is enough, because the values of a range run in one direction and
      // equal ones would stand side by side.
      EXPECT_TRUE(std::adjacent_find(v.begin(), v.end()) == v.end()) << text;
    } catch (const TSweepUsageError& e) {
      // Must be an ASSERT: with an expectation that carries on, the next line would search the
      // message for a null pointer.
      ASSERT_NE(why, nullptr) << text << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << text << ": " << e.what();
    }
  }
  // Ranges a few doubles wide across the edge of a binade, up and down: refused
  // or strictly monotone.
  for (const double m : {1.0, 0x1p52, 0x1p53, 3.0e-310, 0x1p1023}) {
    // The sign mirrors each range, so a range rising away from zero is also tried as one falling
    // below zero, with a negative STEP.
    for (const double sign : {1.0, -1.0}) {
      // The range starts one double on the near side of m and ends two doubles beyond it. For m =
      // 1 that is 1 - 2^-53 to 1 + 2^-51: the spacing is 2^-53 before the edge and 2^-52 after it,
      // so a step that moves by whole doubles on one side can meet ties on the other.
      const double lo = sign * std::nextafter(m, 0.0);
      const double hi = sign * std::nextafter(std::nextafter(m, 4 * m), 4 * m);
      // The spacing is taken at hi, away from zero, where the doubles of this range lie furthest
      // apart. The steps tried go from about this spacing to twice it.
      const double spacing = std::fabs(std::nextafter(hi, 2 * hi) - hi);
      for (const double gap : {spacing, std::nextafter(spacing, 1.0), 1.5 * spacing, 2 * spacing}) {
        // Form 0 builds the range from a step, form 1 from a count of three values. Both go
        // through the factories directly, so no number text is rounded on the way.
        for (int form = 0; form < 2; ++form) {
          try {
            const std::vector<double> v = Values(form == 0 ? TSweepValues::Stepped(lo, hi, sign * gap)
                                                           : TSweepValues::Counted(lo, hi, 3));
            // The factor sign turns a falling range into a rising one, so a single comparison
            // covers both directions. A refusal is an equally good outcome, which is why the catch
            // below is empty.
            for (std::size_t i = 1; i < v.size(); ++i)
              EXPECT_LT(v[i - 1] * sign, v[i] * sign) << m << " " << sign << " " << gap << " " << form;
          } catch (const TSweepUsageError&) {
          }
        }
      }
    }
  }
}

TEST(ParseSweepValues, StepsAreMultipliedNotAdded) {
  // Ten additions of the double 0.1 end below 1 and 1e-9 |STEP| beyond the
  // exact 1 is still "not past STOP": the last value is exactly 1.
  const std::vector<double> v = Values(ParseSweepValues("0:1:0.1"));
  // Eleven values mean that 0.1 * 10 was still counted. With a running sum the end would drift
  // with each addition; a product has one rounding, whatever the index.
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v.back(), 1.0);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], 0.1 * double(i), 1e-15) << i;
  // A STOP a little beyond the last step is not a value of its own.
  EXPECT_EQ(ParseSweepValues("0:1.0000000001:0.5").size(), 3u);
  // STOP is 1e-10 short of the second step, and the allowance is 1e-9 * 0.5 = 5e-10, so the value
  // 1 still belongs to the range.
  EXPECT_EQ(ParseSweepValues("0:0.9999999999:0.5").size(), 3u);  // within 1e-9 |STEP|
  // Here STOP is 1e-6 short, far more than the allowance of 5e-10, so only 0 and 0.5 remain.
  EXPECT_EQ(ParseSweepValues("0:0.999999:0.5").size(), 2u);
}

// START:STOP/COUNT names both ends, so the first and last values are compared exactly, while those
// in between may carry rounding. With 7 values there are 6 steps of 0.1 from 0.1 to 0.7.
TEST(ParseSweepValues, CountFormEndsExactlyAtStop) {
  const std::vector<double> v = Values(ParseSweepValues("0.1:0.7/7"));
  ASSERT_EQ(v.size(), 7u);
  EXPECT_EQ(v.front(), 0.1);
  EXPECT_EQ(v.back(), 0.7);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], 0.1 + 0.1 * double(i), 1e-15) << i;
  const TSweepValues big = ParseSweepValues("-2:-8/100000000");  // the largest range, not stored as a list
  EXPECT_EQ(big.size(), 100000000u);
  EXPECT_EQ(big[99999999], -8);
  // There are 99999999 steps for 100000000 values, so this index lies just beyond the middle: -2 -
  // 6 * 50000000 / 99999999 is about -5.00000003, within the tolerance of 1e-7.
  EXPECT_NEAR(big[50000000], -5, 1e-7);
}

// The message quotes the piece that could not be read, which shows how a text is split. A third
// colon stays in the STEP piece, so "1:2:3:4" complains about '3:4', and a second slash stays in
// COUNT as '3/4'. An empty piece between or after commas is an error and is not skipped, and a
// number too large for a double counts as no number.
TEST(ParseSweepValues, BadValuesSayWhy) {
  struct Row {
    const char* valuesText;
    const char* why;
  } rows[] = {
      {"", "'' is not a number"},
      {"abc", "'abc' is not a number"},
      {"1,,2", "'' is not a number"},
      {"1,", "'' is not a number"},
      {"0,5;", "'5;' is not a number"},
      {"1e400", "'1e400' is not a number"},
      {"0:1", "START:STOP:STEP or START:STOP/COUNT"},
      {"0:1:0", "STEP must not be 0"},
      {"0:1:-0.5", "START lies beyond STOP"},
      {"1:0:0.5", "START lies beyond STOP"},
      {"0:1:x", "'x' is not a number"},
      {"1:2:3:4", "'3:4' is not a number"},
      {"1,2:3", "a range and a list cannot be mixed"},
      {"0:1:1e-9", "more than 100000000 values"},
      {"0:1/1", "COUNT must be at least 2"},
      {"0:1/0", "COUNT must be at least 2"},
      {"0:1/-3", "COUNT '-3' is not a whole number"},
      {"0:1/2.5", "COUNT '2.5' is not a whole number"},
      {"0:1/", "COUNT '' is not a whole number"},
      {"1:2/3/4", "COUNT '3/4' is not a whole number"},
      {"0:1/100000001", "more than 100000000 values"},
      {"0:1/99999999999999999999", "is not a whole number"},
      // The second value lies within 1e-9 STEP of the largest double but rounds to infinity.
      {"7.976931349623157e307:1.7976931348623157e308:1e308", "beyond the range of a double"},
  };
  // ADD_FAILURE does not leave the test, so one text wrongly accepted does not hide the results of
  // the rows after it.
  for (const Row& r : rows) {
    try {
      ParseSweepValues(r.valuesText);
      ADD_FAILURE() << r.valuesText << ": accepted";
    } catch (const TSweepUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(r.why), std::string::npos) << r.valuesText << ": " << e.what();
    }
  }
}

// An argument is checked in a fixed order, and the rows depend on it: "X2=bad" after "X2=-1" is
// reported as given twice, so a repeated name is noticed before its values are read. Names are
// compared with their case. The case limit is checked as each argument arrives: 10000 * 10000
// cases still fit, and H0 with two values is the argument blamed for doubling them.
TEST(SweepPlan, BadArgumentsNameThemselves) {
  struct Row {
    std::vector<const char*> args;
    const char* error;
  } rows[] = {
      {{"x2=1"}, "'x2=1': unknown name 'x2'"},
      {{"MU=1"}, "'MU=1': unknown name 'MU'"},
      {{"=1"}, "'=1': unknown name ''"},
      {{"X2"}, "'X2': not NAME=VALUES"},
      {{"X2=-1", "X2=-2"}, "'X2=-2': X2 given twice"},
      {{"X2=-1", "X2=bad"}, "'X2=bad': X2 given twice"},
      {{"Mu=0:1:0"}, "'Mu=0:1:0': STEP must not be 0"},
      {{"R1=1:2/10000", "R2=1:2/10000", "H0=0.1,0.2"}, "'H0=0.1,0.2': more than 100000000 cases"},
  };
  for (const Row& r : rows) {
    TSweepPlan plan;
    try {
      for (const char* a : r.args) plan.SetFromArgument(a);
      ADD_FAILURE() << r.error << ": accepted";
    } catch (const TSweepUsageError& e) {
      // Only the beginning of the message is compared. It must open with the quoted argument, and
      // the text after the expected part is free.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(r.error).size()), r.error) << e.what();
    }
  }
  TSweepPlan plan;  // exactly the limit is allowed
  plan.SetFromArgument("R1=1:2/10000");
  plan.SetFromArgument("R2=1:2/10000");
  EXPECT_EQ(plan.CaseCount(), MaxSweepCases);
}

// The arguments come as Mu, R1, X2, but the cases follow the order of the inputs, with the later
// input changing faster. There are 2 * 3 * 2 = 12 cases, and case 7 = 1 * 6 + 0 * 2 + 1 has R1 =
// 2, X2 = -1 and Mu = 0.2. A plan without arguments is not empty: it has one case, the defaults.
TEST(SweepPlan, CasesRunWithMuFastestAndDefaultsElsewhere) {
  TSweepPlan plan;
  EXPECT_EQ(plan.CaseCount(), 1u);
  EXPECT_EQ(plan.Case(0), SweepDefaults);
  plan.SetFromArgument("Mu=0.1,0.2");
  plan.SetFromArgument("R1=1,2");
  plan.SetFromArgument("X2=-1:-3:-1");
  ASSERT_EQ(plan.CaseCount(), 12u);
  std::uint64_t i = 0;
  for (double R1 : {1, 2})
    for (double X2 : {-1, -2, -3})
      for (double Mu : {0.1, 0.2}) {
        // All eight inputs by position: the three varied ones stand first, sixth and seventh, and
        // the rest must keep their defaults.
        const TSweepInputs expected = {R1, 5.0, 50.0, -10.0, 0.25, X2, Mu, 1.0};
        EXPECT_EQ(plan.Case(i), expected) << i;
        ++i;
      }
}

// Parts run separately must join up to the whole sweep, so each has to begin where the one before
// it ended, with no case lost or run twice. The values of m above total make some parts empty, and
// those must still report a First that continues the sequence.
TEST(SweepPlan, PartsAreContiguousSlicesOfSizesDifferingByOne) {
  for (const std::uint64_t total : {0u, 1u, 7u, 12u, 100u})
    for (const std::uint64_t m : {1u, 2u, 3u, 5u, 12u, 13u, 250u}) {
      // The starting values are the reverse of what they track, total for the smallest and 0 for
      // the largest, so the first part replaces them whatever its size.
      std::uint64_t next = 0, smallest = total, largest = 0;
      for (std::uint64_t k = 1; k <= m; ++k) {
        const TSweepRange r = SweepPartRange(total, {k, m});
        EXPECT_EQ(r.First, next) << total << " " << k << "/" << m;
        next += r.Count;
        smallest = std::min(smallest, r.Count);
        largest = std::max(largest, r.Count);
      }
      EXPECT_EQ(next, total) << m;
      EXPECT_LE(largest - smallest, 1u) << total << " in " << m;
    }
  // No overflow at the ends of the index range.
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
  // A part number near 2^64 multiplied by the number of cases would not fit in 64 bits, so the
  // bounds cannot be found by a plain product. With more parts than cases, the first MaxSweepCases
  // parts hold one case each and all later ones are empty, starting at the end.
  EXPECT_EQ(SweepPartRange(MaxSweepCases, {big, big}).First, MaxSweepCases);
  EXPECT_EQ(SweepPartRange(MaxSweepCases, {MaxSweepCases, big}).First, MaxSweepCases - 1);
  EXPECT_EQ(SweepPartRange(MaxSweepCases, {MaxSweepCases, big}).Count, 1u);
  EXPECT_EQ(SweepPartRange(MaxSweepCases, {MaxSweepCases + 1, big}).Count, 0u);
  EXPECT_EQ(SweepPartRange(big, {3, 3}).First + SweepPartRange(big, {3, 3}).Count, big);
}

TEST(SweepPlan, APartRunsTheSameCasesAsTheWholePlan) {
  TSweepPlan whole;
  whole.SetFromArgument("Mu=0.1,0.2");
  whole.SetFromArgument("X2=-1:-3/5");
  TSweepPlan part = whole;
  // Ten cases in three parts give 4, 3 and 3, so part 2 covers the cases 4 to 6 of the whole plan.
  // Its own indices start again at 0, while ProductCount still gives the ten of the full product.
  part.SelectPart(ParseSweepPart("2/3"));
  EXPECT_EQ(part.ProductCount(), 10u);
  ASSERT_EQ(part.CaseCount(), 3u);  // 4, 3, 3
  for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(part.Case(i), whole.Case(4 + i)) << i;

  // Part numbers run from 1 to the number of parts, and the text must be exactly two whole numbers
  // around one slash; a blank at either end is refused too. The error has to quote the whole text.
  for (const char* bad : {"0/3", "4/3", "1/0", "1", "1/", "/3", "a/b", "-1/3", "1/3/4", " 1/3", "1/3 ",
                          "1/99999999999999999999"}) {
    try {
      ParseSweepPart(bad);
      ADD_FAILURE() << bad << ": accepted";
    } catch (const TSweepUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos) << e.what();
    }
  }
}

// Cases the model's tests know, one for each outcome of a sweep row.
struct TStatusRow {
  TSweepInputs in;
  TSweepStatus status;
  std::string message;  // or a part of it for floating-point errors
};

// Each row changes only a few inputs of a case known to work, so its outcome belongs to those
// changes. U1 = 10 fails because it must be larger than |U2| = 10, not equal to it. U1 = 0 breaks
// that same rule, while a negative U1 is already an improper value.
std::vector<TStatusRow> StatusRows() {
  const TSweepInputs d = SweepDefaults;
  auto with = [&](std::initializer_list<std::pair<int, double>> changes) {
    TSweepInputs in = d;
    for (auto [i, v] : changes) in[i] = v;
    return in;
  };
  // The enumerators serve as positions in TSweepInputs, so their order must stay that of the
  // inputs. A swapped pair would still compile and change the wrong input.
  enum { R1, R2, U1, U2, H0, X2, Mu };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {
      {d, TSweepStatus::Ok, ""},
      {with({{X2, -1.0}}), TSweepStatus::Ok, ""},
      {with({{U2, 0.0}}), TSweepStatus::Input, std::string(MsgImproperValue)},
      {with({{U2, -0.0}}), TSweepStatus::Input, std::string(MsgImproperValue)},
      {with({{U1, -1.0}}), TSweepStatus::Input, std::string(MsgImproperValue)},
      {with({{X2, 0.0}}), TSweepStatus::Input, std::string(MsgImproperValue)},
      {with({{U2, 5.0}, {X2, 3.0}}), TSweepStatus::Input, std::string(MsgImproperValue)},
      {with({{U1, 10.0}}), TSweepStatus::Input, std::string(MsgU1Larger)},
      {with({{U1, 0.0}}), TSweepStatus::Input, std::string(MsgU1Larger)},
      {with({{Mu, nan}}), TSweepStatus::Input, std::string(MsgInputNotProper)},
      {with({{X2, -0.001}}), TSweepStatus::SplitNotFound, std::string(MsgSplitNotFound)},
      {with({{X2, -0.017}}), TSweepStatus::SplitNotFound, std::string(MsgSplitNotFound)},
      {with({{R1, 100.0}, {R2, 100.0}, {X2, -65.0}}), TSweepStatus::RangeTooLong, std::string(MsgRangeTooLong)},
      {with({{X2, -6.0}}), TSweepStatus::FloatError, "x = -5.01 cm"},
      {with({{R2, 0.5}, {X2, -0.4}}), TSweepStatus::FloatError, "x = 0.60 cm"},
  };
}

TEST(RunSweepCase, EachOutcomeWithItsMessage) {
  TSweepWorkspace w;
  for (const TStatusRow& r : StatusRows()) {
    const TSweepRow row = RunSweepCase(r.in, w);
    const std::string label = std::string(SweepStatusText(r.status)) + " " + r.message;
    // Comparing bytes also tells -0.0 from 0, which == would treat as equal; the row must hand
    // back the inputs as given.
    EXPECT_EQ(std::memcmp(row.Inputs.data(), r.in.data(), sizeof r.in), 0) << label;  // NaN too
    EXPECT_EQ(row.Status, r.status) << label;
    // A floating-point error is known here only by the place it names, so that part is searched
    // for; every other status has one fixed text.
    if (r.status == TSweepStatus::FloatError) {
      EXPECT_NE(row.Message.find(r.message), std::string::npos) << row.Message;
    } else {
      EXPECT_EQ(row.Message, r.message) << label;
    }
    // Holds for each status in the table: a row counts as complete exactly when its N is at least
    // 1, also if the calculation ended early.
    EXPECT_EQ(row.Complete(), row.N >= 1) << label;
  }
}

// The same H0 = -0.25 goes through both sets of rules. Under the default rules it is calculated
// and ends without a split; under the physical ones it is an input error.
TEST(RunSweepCase, PhysicalRulesRefuseWhatTheWindowsRulesWouldCalculate) {
  TSweepWorkspace w;
  TSweepInputs in = SweepDefaults;
  in[4] = -0.25;  // H0
  EXPECT_EQ(RunSweepCase(in, w).Status, TSweepStatus::SplitNotFound);
  const TSweepRow row = RunSweepCase(in, w, TInputRules::Physical);
  EXPECT_EQ(row.Status, TSweepStatus::Input);
  EXPECT_EQ(row.Message, "H0 must be positive");
  EXPECT_EQ(row.Trials, 0);  // refused before any calculation

  // The sweep passes its rules on to every case.
  TSweepOptions options;
  options.Rules = TInputRules::Physical;
  std::vector<TSweepStatus> status;
  // The cases come from a function of the index here: case 0 is the defaults and case 1 the
  // negative H0. If the rules were not passed on, the second status would be SplitNotFound.
  RunSweep(2, [&](std::uint64_t i) { return i == 0 ? SweepDefaults : in; },
           [&](const TSweepRow& r) { status.push_back(r.Status); }, options);
  EXPECT_EQ(status, (std::vector<TSweepStatus>{TSweepStatus::Ok, TSweepStatus::Input}));
}

TEST(RunSweepCase, AReusedWorkspaceGivesWhatAFreshOneGives) {
  // A worker runs many cases on one grid; what an earlier case left in it must
  // not show in a later row.
  const std::vector<TStatusRow> rows = StatusRows();
  TSweepWorkspace shared;
  std::vector<std::string> reused, fresh;
  // The second pass makes the first case follow the last one, a floating-point error, and gives
  // every case a grid already used by all the others. The rows are compared as CSV text, so each
  // column counts and a NaN input does not make equal rows differ.
  for (int pass = 0; pass < 2; ++pass)
    for (const TStatusRow& r : rows) {
      std::string text;
      AppendCsvRow(text, RunSweepCase(r.in, shared));
      reused.push_back(text);
    }
  for (int pass = 0; pass < 2; ++pass)
    for (const TStatusRow& r : rows) {
      TSweepWorkspace w;
      std::string text;
      AppendCsvRow(text, RunSweepCase(r.in, w));
      fresh.push_back(text);
    }
  EXPECT_EQ(reused, fresh);
}

// Accepts every message; the command-line tool's messages are checked above.
class TQuiet final : public TRunServices {
public:
  void ShowMessageBox(std::string_view) override {}
  void ShowFinishDialog() override {}
  void RefreshFileList() override {}
};

TEST(RunSweepCase, CompleteRowsEqualTheCommandLineRun) {
  // The command-line tool is RunCase on the texts of its arguments; a sweep
  // given the same texts must compute bit for bit the same numbers.
  const auto dir = std::filesystem::temp_directory_path() / ("rollcoater-sweep-" + std::to_string(::getpid()));
  // The process id in the name keeps test processes that run at the same time from writing to each
  // other's result file.
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "result.txt").string();
  SetDecimalMark('.');
  const TFieldTexts cases[] = {
      {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05"},
      {"10.0", "5.0", "50.0", "-10.0", "0.25", "-1.0", "0.05"},
      {"10.0", "5.0", "50.0", "-49", "0.25", "-4.0", "0.05"},
      {"20", "20", "100", "-1", "0.1", "-10.0", "1.3"},
      {"50", "50", "50.0", "-10.0", "0.25", "-40", "0.05"},
      {"7.3", "4.1", "33.3", "-0.7", "0.017", "-2.22", "0.003"},
  };
  // The sweep has its own workspace and the command-line run its own grid, so neither can pick up
  // numbers the other has left. Both are reused from case to case.
  TSweepWorkspace w;
  TQuiet ui;
  const auto grid = NewSolutionGrid();
  for (const TFieldTexts& texts : cases) {
    TSweepPlan plan;
    // The texts stand in the order of Inputs, and each is joined to its name to form an argument.
    // The sweep thus parses the same characters as RunCase, and any difference in reading a number
    // would show in the results.
    for (std::size_t i = 0; i < texts.size(); ++i) plan.SetFromArgument(std::string(Inputs[i].Name) + "=" + texts[i]);
    const TSweepRow row = RunSweepCase(plan.Case(0), w);
    // RunCase leaves its solution in the grid, which the next case overwrites, so the comparisons
    // have to be made inside this loop.
    const TRunResult run = RunCase(texts, file, ui, '.', *grid);
    const TSolutionGrid& g = *grid;
    ASSERT_TRUE(row.Complete()) << texts[5] << " " << row.Message;
    EXPECT_EQ(row.N, g.N) << texts[5];
    EXPECT_EQ(row.X1, g.X1) << texts[5];
    EXPECT_EQ(row.H1, g.H1) << texts[5];
    EXPECT_EQ(row.Qr, g.Qr) << texts[5];
    EXPECT_EQ(row.Hr, g.Hr) << texts[5];
    EXPECT_EQ(row.Summary.F, SummarizeGap(run.Case, g).F) << texts[5];
  }
  std::filesystem::remove_all(dir);
}

// A plan that mixes every outcome, with cases of very different cost.
TSweepPlan MixedPlan() {
  // This makes 2 * 3 * 6 * 2 = 72 cases. Those with U2 = 0 are refused without a calculation, so
  // neighbouring cases finish at very different times and a runner with several threads has to put
  // the rows back in order.
  TSweepPlan plan;
  plan.SetFromArgument("R2=5,100");
  plan.SetFromArgument("U2=0,-10,-49");
  plan.SetFromArgument("X2=-0.001,-0.017,-1,-4,-6,-65");
  plan.SetFromArgument("Mu=0.05,0.5");
  return plan;
}

std::string SweepText(const TSweepPlan& plan, unsigned threads) {
  std::string text;
  TSweepOptions options;
  options.Threads = threads;
  // The sink appends to a plain string without a lock. This relies on RunSweep calling it for one
  // row at a time, in case order.
  const std::uint64_t n = RunSweep(plan, [&](const TSweepRow& row) { AppendCsvRow(text, row); }, options);
  EXPECT_EQ(n, plan.CaseCount());
  return text;
}

TEST(RunSweep, RowsComeInCaseOrderWhateverTheThreads) {
  const TSweepPlan plan = MixedPlan();
  std::string sequential;
  TSweepWorkspace w;
  // The reference is built without the runner, by one loop over one workspace, so it does not
  // depend on the threading it is compared with.
  for (std::uint64_t i = 0; i < plan.CaseCount(); ++i) AppendCsvRow(sequential, RunSweepCase(plan.Case(i), w));
  for (unsigned threads : {1u, 2u, 3u, 8u}) EXPECT_EQ(SweepText(plan, threads), sequential) << threads;
  // Makes sure the plan really produces all five outcomes; if the inputs changed, the comparison
  // above could pass while covering fewer of them.
  for (const char* status : {",ok,", ",input,", ",split-not-found,", ",range-too-long,", ",float-error,"})
    EXPECT_NE(sequential.find(status), std::string::npos) << status;

  std::string joined;  // parts, the last ones empty, on their own runners
  // Three more parts than cases: 72 cases in 75 parts give 72 parts of one case and three empty
  // ones, which must add nothing to the text.
  const std::uint64_t m = plan.CaseCount() + 3;
  for (std::uint64_t k = 1; k <= m; ++k) {
    TSweepPlan part = plan;
    part.SelectPart({k, m});
    joined += SweepText(part, 2);
  }
  EXPECT_EQ(joined, sequential);
}

TEST(RunSweep, CasesGivenOneByOneComeInTheirOrder) {
  // The mixed plan's cases backwards, as a list: each row is its case's row.
  const TSweepPlan plan = MixedPlan();
  const std::uint64_t n = plan.CaseCount();
  std::string expected;
  TSweepWorkspace w;
  // The index is unsigned, so it is tested before it is lowered; a condition i >= 0 would always
  // be true. The loop runs from n - 1 down to 0, which matches caseAt below.
  for (std::uint64_t i = n; i-- > 0;) AppendCsvRow(expected, RunSweepCase(plan.Case(i), w));
  for (unsigned threads : {1u, 3u}) {
    std::string text;
    TSweepOptions options;
    options.Threads = threads;
    const auto caseAt = [&](std::uint64_t i) { return plan.Case(n - 1 - i); };
    EXPECT_EQ(RunSweep(n, caseAt, [&](const TSweepRow& row) { AppendCsvRow(text, row); }, options), n);
    EXPECT_EQ(text, expected) << threads;
  }
  // With no cases the sink must not be called at all, and the count returned is 0. The options are
  // left at their defaults.
  EXPECT_EQ(RunSweep(0, [](std::uint64_t) { return SweepDefaults; }, [](const TSweepRow&) { FAIL(); }), 0u);
}

TEST(RunSweep, StopsAtTheFlagWithOnlyWholeRowsDelivered) {
  TSweepPlan plan;
  plan.SetFromArgument("X2=-1:-4/2000");
  // Atomic because the flag is set from the sink while the sweep, with two threads at work, is
  // still reading it.
  std::atomic<bool> stop{false};
  TSweepOptions options;
  options.Threads = 2;
  options.Stop = &stop;
  std::uint64_t seen = 0;
  const std::uint64_t delivered = RunSweep(
      plan,
      [&](const TSweepRow& row) {
        // The row is compared before seen is raised, so seen is the index of the row expected now.
        // A skipped or repeated row would fail here.
        EXPECT_EQ(row.Inputs, plan.Case(seen));
        if (++seen == 50) stop = true;
      },
      options);
  // Exactly 50, although workers may already have finished later cases: once the flag is set
  // within a delivery, rows still waiting are dropped.
  EXPECT_EQ(delivered, 50u);
  EXPECT_EQ(seen, 50u);

  seen = 0;  // a flag set before the start delivers nothing
  EXPECT_EQ(RunSweep(plan, [&](const TSweepRow&) { ++seen; }, options), 0u);
  EXPECT_EQ(seen, 0u);
}

TEST(RunSweep, ASinkThatFailsEndsTheSweep) {
  TSweepPlan plan;
  plan.SetFromArgument("X2=-1:-4/500");
  TSweepOptions options;
  options.Threads = 3;
  std::uint64_t seen = 0;
  // The exception thrown in the sink must come out of the RunSweep call itself, with its type
  // kept. The count after it shows that no row is delivered once the sink has failed.
  EXPECT_THROW(RunSweep(
                   plan,
                   [&](const TSweepRow&) {
                     if (++seen == 7) throw std::runtime_error("disk full");
                   },
                   options),
               std::runtime_error);
  EXPECT_EQ(seen, 7u);
}

TEST(RunSweep, ProgressCountsTheDeliveredRows) {
  TSweepPlan plan;
  plan.SetFromArgument("X2=-1:-2/300");
  std::vector<std::uint64_t> counts;
  std::uint64_t delivered = 0;
  TSweepOptions options;
  options.Threads = 2;
  options.Progress = [&](std::uint64_t n) {
    // Progress may report only rows the sink has already received, so its number must equal the
    // sink's own count at the moment of the call.
    EXPECT_EQ(n, delivered);
    counts.push_back(n);
  };
  RunSweep(plan, [&](const TSweepRow&) { ++delivered; }, options);
  ASSERT_FALSE(counts.empty());
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  // How often progress is reported is left open, but the last report must be the full count, so
  // that a display does not end short of it.
  EXPECT_EQ(counts.back(), 300u);
}

// Each worker costs a grid of 1.2 MB: -j 1024 on a short sweep starts few
// workers, and a worker's grid comes only with its first calculation.
TEST(RunSweep, WorkersAndGridsOnlyWhereCasesNeedThem) {
  // At most four workers per hardware thread, whatever is asked.
  const unsigned most = MostSweepThreads();
  // Up to the limit, one worker is started for every 64 cases or part of them: 64 cases need one,
  // 65 need two, and 2000 / 64 = 31.25 needs 32. The thread count asked for and the hardware limit
  // can only lower this. Four workers need no min(), as the limit is four for even a single
  // hardware thread.
  struct Row {
    unsigned threads;
    std::uint64_t cases;
    unsigned workers;
  } rows[] = {{1, 1, 1},       {1024, 1, 1},   {1024, 64, 1},        {1024, 65, std::min(2u, most)},
              {1024, 2000, std::min(32u, most)}, {4, 2000, 4},  {4096, MaxSweepCases, most}, {0, 1, 1}};
  for (const Row& r : rows) EXPECT_EQ(SweepWorkers(r.threads, r.cases), r.workers) << r.threads << " " << r.cases;
  // Zero threads means that the program chooses; with enough cases the result is the number
  // SweepThreads(0) gives.
  EXPECT_EQ(SweepWorkers(0, MaxSweepCases), SweepThreads(0));

  TSweepWorkspace w;
  TSweepInputs bad = SweepDefaults;
  bad[3] = 0;  // broken input rule: no calculation
  EXPECT_EQ(RunSweepCase(bad, w).Status, TSweepStatus::Input);
  EXPECT_FALSE(w.HasGrid());
  EXPECT_TRUE(RunSweepCase(SweepDefaults, w).Complete());
  EXPECT_TRUE(w.HasGrid());
}

// A field is quoted only if it holds a comma, a quote or a line break, a lone carriage return
// included, and quotes inside it are doubled. Numbers get the fewest digits that read back as the
// same double: 0.1 stays short, but 0.30000000000000004 needs all its digits to differ from 0.3.
// The sign of -0 is kept.
TEST(SweepCsv, FieldsAndNumbers) {
  struct Text {
    const char* in;
    const char* out;
  } texts[] = {{"", ""},
               {"Improper input value !", "Improper input value !"},
               {"a,b", "\"a,b\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"two\nlines", "\"two\nlines\""},
               {"cr\r", "\"cr\r\""}};
  for (const Text& t : texts) {
    std::string out;
    AppendCsvText(out, t.in);
    EXPECT_EQ(out, t.out);
  }
  struct Number {
    double v;
    const char* out;
  } numbers[] = {{0.1, "0.1"},   {-4, "-4"},       {0, "0"},         {-0.0, "-0"},
                 {1e-7, "1e-07"}, {1e21, "1e+21"}, {5e-324, "5e-324"}, {0.30000000000000004, "0.30000000000000004"},
                 {6.314821837579007, "6.314821837579007"}};
  for (const Number& n : numbers) {
    std::string out;
    AppendCsvNumber(out, n.v);
    EXPECT_EQ(out, n.out);
  }
}

TEST(SweepCsv, RowsHaveEveryColumn) {
  EXPECT_EQ(SweepCsvHeader(),
            "R1,R2,U1,U2,H0,X2,Mu,status,message,trials,N,X1,H1,Qr,Hr,Q,Pmax,xPmax,Pmin,xPmin,F,Tau1max,Tau2max\n");
  TSweepWorkspace w;
  std::string ok, failed;
  AppendCsvRow(ok, RunSweepCase(SweepDefaults, w));
  TSweepInputs bad = SweepDefaults;
  bad[3] = 0;
  AppendCsvRow(failed, RunSweepCase(bad, w));
  // Only the first digits of X1 are compared; the text before them fixes the inputs, an empty
  // message, 5 trials and N = 459.
  EXPECT_EQ(ok.substr(0, 44), "10,5,50,-10,0.25,-4,0.05,ok,,5,459,0.5942515");
  // The header has 23 columns, so a row has 22 commas. Counting them is valid because this row has
  // no quoted text that could hold one.
  EXPECT_EQ(std::count(ok.begin(), ok.end(), ','), 22);
  EXPECT_EQ(ok.back(), '\n');
  // A failed row keeps its inputs, status and message and leaves the other 14 columns empty,
  // trials included, so an empty field cannot be mistaken for a calculated 0.
  EXPECT_EQ(failed, "10,5,50,0,0.25,-4,0.05,input,Improper input value !,,,,,,,,,,,,,,\n");
}

TEST(SweepArguments, OptionsAndValues) {
  const TSweepArguments a = ParseSweepArguments({"X2=-8:-1:0.5", "-o", "w.csv", "-j", "3", "--quiet", "U2=-5,-10"});
  EXPECT_EQ(a.Output, "w.csv");
  EXPECT_EQ(a.Threads, 3u);
  EXPECT_TRUE(a.Quiet);
  EXPECT_FALSE(a.Help);
  // X2 has 15 values from -8 to -1 in steps of 0.5 and U2 has two, which gives 30 cases. Options
  // and NAME=VALUES arguments may be mixed in any order.
  EXPECT_EQ(a.Plan.CaseCount(), 30u);
  EXPECT_FALSE(a.NoHeader);
  const TSweepArguments b = ParseSweepArguments({"-j8", "-oout.csv", "--part", "2/7", "--no-header", "U1=1:9/100"});
  EXPECT_EQ(b.Threads, 8u);
  EXPECT_EQ(b.Output, "out.csv");
  EXPECT_TRUE(b.NoHeader);
  EXPECT_EQ(b.Plan.CaseCount(), 15u);  // 100 cases: 15, 15, 14, 14, 14, 14, 14
  // Position 2 is U1. Part 1 holds the values 0 to 14, so the first case of part 2 must take the
  // value with index 15.
  EXPECT_EQ(b.Plan.Case(0)[2], ParseSweepValues("1:9/100")[15]);
  EXPECT_EQ(ParseSweepArguments({"-o", "-"}).Output, "");  // standard output
  EXPECT_EQ(ParseSweepArguments({"-o", "./-j"}).Output, "./-j");
  EXPECT_EQ(ParseSweepArguments({"-o-j"}).Output, "-j");  // joined, FILE is taken as it is
  // An option that stands where a value belongs is taken as a forgotten value and refused, so "-o
  // --quiet" does not write to a file named --quiet. The whole message is compared, and it names
  // both options.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--part", "--no-header"}, {"-o", "--quiet"}, {"-o", "-q"}, {"-j", "--part"}, {"--target", "--vary"}}) {
    try {
      ParseSweepArguments(args);
      ADD_FAILURE() << args[0] << " " << args[1] << ": accepted";
    } catch (const TSweepUsageError& e) {
      EXPECT_EQ(std::string(e.what()), args[0] + " needs a value, not the option '" + args[1] + "'");
    }
  }
}

}  // namespace
}  // namespace rollcoater
