// The table of inputs and the outcome of a checked case: every user of the
// inputs reads them from one table, every way of running a case one outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/case_outcome.h"
#include "app/sweep_plan.h"
#include "model/inputs.h"
#include "report/number_text.h"
#include "report/results_file.h"
#include "report/results_labels.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// The table's order matters, because the rest of this file reaches inputs by index. The names are
// compared as one list, so an added, dropped or moved row fails here.
TEST(Inputs, OrderNamesAndDefaultsOfTheWindow) {
  std::vector<std::string> names;
  for (const TInputInfo& in : Inputs) names.emplace_back(in.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"}));
  EXPECT_EQ(RequiredInputCount, 7);
  // Each default is the value of the window's initial text, and each name finds its own field.
  TCoaterCase c;
  // Each input gets a different number, 100 plus its index, so mixed-up fields cannot cancel out.
  // If H0 and X2 were swapped, index 4 would put 104 into X2, and the comparison with a case
  // filled by field name would find 105 there.
  for (int i = 0; i < InputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    EXPECT_EQ(ParseNumber(in.InitialText, '.'), in.Default) << in.Name;
    EXPECT_EQ(InputIndex(in.Name), i);
    InputValue(c, i) = 100.0 + i;
  }
  // The search is case-sensitive and answers -1 for a name it does not have, so a result must be
  // checked before it serves as an index.
  EXPECT_EQ(InputIndex("r1"), -1);
  EXPECT_EQ(InputIndex(""), -1);
  // Filled by field name and not through InputValue, so that the expected side does not share a
  // mistake in the index mapping.
  const TCoaterCase expected = [] {
    TCoaterCase e;
    e.R1 = 100, e.R2 = 101, e.U1 = 102, e.U2 = 103, e.H0 = 104, e.X2 = 105, e.Mu = 106, e.n = 107;
    return e;
  }();
  for (int i = 0; i < InputCount; ++i) EXPECT_EQ(InputValue(c, i), InputValue(expected, i)) << i;
  EXPECT_EQ(c.X2, 105.0);

  const TCoaterCase d = DefaultInputs();
  const TCoaterCase known = DefaultCase();
  for (int i = 0; i < InputCount; ++i) EXPECT_EQ(InputValue(d, i), InputValue(known, i)) << i;
  EXPECT_EQ(SweepInputsOf(d), SweepDefaults);
  EXPECT_EQ(SweepInputsOf(SweepCase(SweepDefaults)), SweepDefaults);
}

// The lower end is minus the smaller radius, because the gap is not defined beyond it. With the
// default R2 = 5 it is -5; R1 = 3.5 then becomes the smaller roll and moves it to -3.5.
TEST(Inputs, SliderOfX2FollowsTheSmallerRoll) {
  TCoaterCase c = DefaultInputs();
  const int x2 = InputIndex("X2");
  EXPECT_EQ(InputSliderRange(x2, c).Lo, -5.0);
  c.R1 = 3.5;
  EXPECT_EQ(InputSliderRange(x2, c).Lo, -3.5);
  EXPECT_EQ(InputSliderRange(x2, c).Hi, -0.01);
  // A radius that is not a number gives no usable limit, so the range starts at -0.02 instead,
  // still below the upper end of -0.01.
  c.R1 = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(InputSliderRange(x2, c).Lo, -0.02);
  EXPECT_TRUE(InputSliderRange(InputIndex("Mu"), c).Log);
  EXPECT_FALSE(InputSliderRange(InputIndex("U1"), c).Log);
}

// The input section is written from the table of labels and read back by the same table.
TEST(Inputs, ResultsFileLabelsInTheOrderOfTheInputs) {
  TCoaterCase c = DefaultInputs();
  for (int i = 0; i < InputCount; ++i) InputValue(c, i) = i + 1;
  const std::string text = InputSectionText(c, '.');
  for (std::size_t i = 0; i < InputLines.size(); ++i) {
    const std::string line = std::string(InputLines[i].Label) + FormatFixed(double(i + 1), InputLines[i].P, InputLines[i].D, '.');
    EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_NE(InputLines[i].Label.find("(" + std::string(Inputs[i].Unit) + ")"), std::string_view::npos) << Inputs[i].Name;
  }
}

// One row changes the default case and states the outcome. Only an Input outcome names inputs to
// blame; the list stays empty when the calculation itself fails.
struct TRuleCase {
  const char* name;
  std::vector<std::pair<const char*, double>> changes;
  TInputRules rules;
  TOutcomeKind kind;
  std::string message;  // the start of it for floating-point errors
  std::vector<std::string_view> inputs;
};

const double nan = std::numeric_limits<double>::quiet_NaN();

// Rows that break two rules fix the order of the checks: the window's rules, then the range of n,
// then the physical rules. With n = 0.1 and Mu = 0 the message is about n; with n = 5 and U1 = 10
// it is about U1. U1 = 10 fails because it only equals |U2| = 10 and has to be larger.
const TRuleCase RuleCases[] = {
    {"default", {}, TInputRules::Window, TOutcomeKind::Ok, "", {}},
    {"default_physical", {}, TInputRules::Physical, TOutcomeKind::Ok, "", {}},
    {"nan_X2", {{"X2", nan}}, TInputRules::Window, TOutcomeKind::Input, "Input data is not proper, try again!", {"X2"}},
    {"inf_R1_first", {{"Mu", nan}, {"R1", -INFINITY}}, TInputRules::Window, TOutcomeKind::Input,
     "Input data is not proper, try again!", {"R1"}},
    {"U2_zero", {{"U2", 0.0}}, TInputRules::Window, TOutcomeKind::Input, "Improper input value !", {"U2"}},
    {"U1_negative", {{"U1", -1.0}}, TInputRules::Window, TOutcomeKind::Input, "Improper input value !", {"U1"}},
    {"X2_zero", {{"X2", 0.0}}, TInputRules::Window, TOutcomeKind::Input, "Improper input value !", {"X2"}},
    {"U2_before_X2", {{"U2", 5.0}, {"X2", 3.0}}, TInputRules::Window, TOutcomeKind::Input, "Improper input value !", {"U2"}},
    {"U1_not_larger", {{"U1", 10.0}}, TInputRules::Window, TOutcomeKind::Input, "U1 should be larger than |U2| !",
     {"U1", "U2"}},
    // The window lets R1 = 0 and Mu = 0 through to the calculation; the physical rules do not.
    {"R1_zero_window", {{"R1", 0.0}}, TInputRules::Window, TOutcomeKind::FloatError, "", {}},
    {"R1_zero", {{"R1", 0.0}}, TInputRules::Physical, TOutcomeKind::Input, "R1 must be positive", {"R1"}},
    {"R2_negative", {{"R2", -5.0}}, TInputRules::Physical, TOutcomeKind::Input, "R2 must be positive", {"R2"}},
    {"H0_zero", {{"H0", 0.0}}, TInputRules::Physical, TOutcomeKind::Input, "H0 must be positive", {"H0"}},
    {"Mu_zero_window", {{"Mu", 0.0}}, TInputRules::Window, TOutcomeKind::FloatError, "Floating-point division by zero", {}},
    {"Mu_zero", {{"Mu", 0.0}}, TInputRules::Physical, TOutcomeKind::Input, "Mu must be positive", {"Mu"}},
    {"window_rule_first", {{"Mu", 0.0}, {"U2", 1.0}}, TInputRules::Physical, TOutcomeKind::Input,
     "Improper input value !", {"U2"}},
    {"split_not_found", {{"X2", -0.001}}, TInputRules::Physical, TOutcomeKind::SplitNotFound,
     "Film split point can not be found!", {}},
    {"range_too_long", {{"R1", 100.0}, {"R2", 100.0}, {"X2", -65.0}}, TInputRules::Window, TOutcomeKind::RangeTooLong,
     "Calculation range is too long!", {}},
    {"float_error", {{"X2", -6.0}}, TInputRules::Physical, TOutcomeKind::FloatError, "Invalid floating-point operation", {}},
    // The flow behaviour index: 0.2 <= n <= 2, checked after the window's rules.
    {"power_law", {{"n", 0.6}}, TInputRules::Window, TOutcomeKind::Ok, "", {}},
    {"n_low_end", {{"n", 0.2}}, TInputRules::Physical, TOutcomeKind::Ok, "", {}},
    {"n_high_end", {{"n", 2.0}}, TInputRules::Window, TOutcomeKind::Ok, "", {}},
    {"n_below", {{"n", 0.19999}}, TInputRules::Window, TOutcomeKind::Input, "Flow behaviour index n must be between 0.2 and 2 !", {"n"}},
    {"n_above", {{"n", 2.001}}, TInputRules::Physical, TOutcomeKind::Input, "Flow behaviour index n must be between 0.2 and 2 !", {"n"}},
    {"n_nan", {{"n", nan}}, TInputRules::Window, TOutcomeKind::Input, "Input data is not proper, try again!", {"n"}},
    {"window_rule_before_n", {{"n", 5.0}, {"U1", 10.0}}, TInputRules::Window, TOutcomeKind::Input,
     "U1 should be larger than |U2| !", {"U1", "U2"}},
    {"n_before_physical", {{"n", 0.1}, {"Mu", 0.0}}, TInputRules::Physical, TOutcomeKind::Input,
     "Flow behaviour index n must be between 0.2 and 2 !", {"n"}},
};

class CheckAndCalculateTest : public testing::TestWithParam<TRuleCase> {};

TEST_P(CheckAndCalculateTest, KindMessageAndInputsOfTheBrokenRule) {
  const TRuleCase& t = GetParam();
  TCoaterCase c = DefaultInputs();
  for (const auto& [name, v] : t.changes) InputValue(c, InputIndex(name)) = v;
  auto g = NewGrid();
  const TCaseOutcome o = CheckAndCalculate(c, *g, t.rules);
  EXPECT_EQ(o.Kind, t.kind) << o.Message;
  // Only as many characters as the row gives are compared, so an empty expected text accepts any
  // message. The Ok rows are still strict, because an Ok outcome must have an empty message.
  EXPECT_EQ(o.Message.substr(0, t.message.size()), t.message);
  EXPECT_EQ(o.Inputs, t.inputs);
  EXPECT_EQ(o.Ok(), o.Message.empty());
  // A failed run must leave no grid points behind, even when a march had already begun, so that N
  // > 0 can stand for a usable result.
  EXPECT_EQ(o.Ok(), g->N > 0);
  if (o.Kind == TOutcomeKind::Input) {
    EXPECT_EQ(o.Calc.Trials, 0);  // nothing was calculated
    EXPECT_EQ(CheckCase(c, t.rules).Message, o.Message);
  } else {
    if (o.Kind != TOutcomeKind::FloatError) {
      EXPECT_GT(o.Calc.Trials, 0);  // an error may end the first march
    }
    // These failures come from the calculation and not from the rules: X2 = -6 lies beyond the
    // smaller radius of 5, passes the check and only fails once the gap is computed there.
    EXPECT_TRUE(CheckCase(c, t.rules).Ok());
  }
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CheckAndCalculateTest, testing::ValuesIn(RuleCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CheckAndCalculate, KindTexts) {
  EXPECT_EQ(OutcomeKindText(TOutcomeKind::Ok), "ok");
  EXPECT_EQ(OutcomeKindText(TOutcomeKind::Input), "input");
  EXPECT_EQ(OutcomeKindText(TOutcomeKind::SplitNotFound), "split-not-found");
  EXPECT_EQ(OutcomeKindText(TOutcomeKind::RangeTooLong), "range-too-long");
  EXPECT_EQ(OutcomeKindText(TOutcomeKind::FloatError), "float-error");
}

}  // namespace
}  // namespace rollcoater
