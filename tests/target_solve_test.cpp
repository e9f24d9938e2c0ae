// Solving for the input that gives a wanted result: targets taken from known
// runs are found again, steps and empty or failing brackets are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/run_control.h"
#include "app/target_solve.h"
#include "model/calculation.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// The case whose H1 is a step function of X2 near X2 = -3.3.
TCoaterCase SteppedCase() {
  TCoaterCase c = DefaultCase();
  c.R1 = 17.5;
  c.U2 = -13.7;
  return c;
}

// The quantity of one complete run of `c`.
double RunValue(TCoaterCase c, TTargetQuantity q, TSolutionGrid& g) {
  const TCalcOutcome o = Calculate(c, g);
  EXPECT_TRUE(o.Complete()) << o.Description;
  return TargetQuantityValue(q, c, g);
}

TTargetRequest Request(const TCoaterCase& fixed, TTargetQuantity q, double target, TVariedInput v, double lo, double hi) {
  TTargetRequest rq;
  rq.Fixed = fixed;
  rq.Quantity = q;
  rq.Target = target;
  rq.Vary = v;
  rq.Lo = lo;
  rq.Hi = hi;
  return rq;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct TKnownRun {
  const char* name;
  TTargetQuantity quantity;
  TVariedInput vary;
  double used;    // the input value of the known run
  double lo, hi;  // the bracket the solve gets
  double inputTolerance;  // relative; the quantity alone decides a piecewise one
};

// Smooth pairs give the run's own input back; over H0 the quantity is smooth
// between small jumps, over X2 it is constant between them.
const TKnownRun KnownRuns[] = {
    {"Hr_over_U2", TTargetQuantity::Hr, TVariedInput::U2, -13.7, -45.0, -1.0, 1e-8},
    {"Qr_over_U1", TTargetQuantity::Qr, TVariedInput::U1, 73.25, 20.0, 400.0, 1e-8},
    {"Pmax_over_U1", TTargetQuantity::Pmax, TVariedInput::U1, 120.5, 400.0, 11.0, 1e-8},
    {"F_over_U2", TTargetQuantity::F, TVariedInput::U2, -31.25, -1.0, -49.0, 1e-8},
    {"Hr_over_H0", TTargetQuantity::Hr, TVariedInput::H0, 0.3, 0.1, 0.6, 1e-4},
    {"H1_over_X2_on_a_plateau", TTargetQuantity::H1, TVariedInput::X2, -3.299, -3.5, -3.1, 1e-2},
};

class KnownRunTest : public testing::TestWithParam<TKnownRun> {};

TEST_P(KnownRunTest, IsFoundAgainFromItsResult) {
  const TKnownRun& k = GetParam();
  const TCoaterCase fixed = k.vary == TVariedInput::X2 ? SteppedCase() : DefaultCase();
  auto g = NewGrid();
  TCoaterCase known = fixed;
  VariedField(known, k.vary) = k.used;
  const double target = RunValue(known, k.quantity, *g);

  const TTargetResult r = SolveForTarget(Request(fixed, k.quantity, target, k.vary, k.lo, k.hi), *g);
  ASSERT_EQ(r.Status, TTargetStatus::Found) << TargetMessage(r);
  EXPECT_LE(std::fabs(r.At.Value - target), TargetTolerance * std::fabs(target));
  EXPECT_NEAR(r.At.Input, k.used, k.inputTolerance * std::fabs(k.used));
  EXPECT_GT(r.Runs, 2);

  // The case carries the found input, and the grid holds that case's complete run.
  TCoaterCase others = r.Case;
  EXPECT_EQ(VariedField(others, k.vary), r.At.Input);
  VariedField(others, k.vary) = k.used;
  EXPECT_EQ(others.R1, known.R1);
  EXPECT_EQ(others.U1, known.U1);
  EXPECT_EQ(others.U2, known.U2);
  EXPECT_EQ(others.X2, known.X2);
  EXPECT_EQ(others.H0, known.H0);
  EXPECT_EQ(TargetQuantityValue(k.quantity, r.Case, *g), r.At.Value);
  EXPECT_EQ(r.Outcome.Status, TCalcStatus::Complete);
  auto fresh = NewGrid();
  EXPECT_EQ(RunValue(r.Case, k.quantity, *fresh), r.At.Value);
  EXPECT_EQ(fresh->N, g->N);
  EXPECT_EQ(fresh->X1, g->X1);
  EXPECT_TRUE(Contains(TargetMessage(r), " gives ")) << TargetMessage(r);
}

INSTANTIATE_TEST_SUITE_P(TargetSolve, KnownRunTest, testing::ValuesIn(KnownRuns),
                         [](const testing::TestParamInfo<TKnownRun>& i) { return std::string(i.param.name); });

TEST(TargetSolve, AnEndThatHitsTheTargetIsTheResultAndItsRunIsOnTheGrid) {
  auto g = NewGrid();
  TCoaterCase lo = DefaultCase();
  lo.U2 = -30.0;
  const double target = RunValue(lo, TTargetQuantity::Hr, *g);
  // The other end is run after this one, so the grid must be brought back.
  const TTargetResult r = SolveForTarget(Request(DefaultCase(), TTargetQuantity::Hr, target, TVariedInput::U2, -30.0, -2.0), *g);
  ASSERT_EQ(r.Status, TTargetStatus::Found) << TargetMessage(r);
  EXPECT_EQ(r.At.Input, -30.0);
  EXPECT_EQ(r.At.Value, target);
  EXPECT_EQ(g->Hr, target);
  EXPECT_EQ(r.Case.U2, -30.0);
}

TEST(TargetSolve, ToleranceOnTheQuantityOrOnTheInputEndsTheSearchSooner) {
  auto g = NewGrid();
  const double target = 0.12;
  TTargetRequest rq = Request(DefaultCase(), TTargetQuantity::Hr, target, TVariedInput::U2, -20.0, -5.0);
  const TTargetResult exact = SolveForTarget(rq, *g);
  ASSERT_EQ(exact.Status, TTargetStatus::Found) << TargetMessage(exact);
  EXPECT_LE(std::fabs(exact.At.Value - target), TargetTolerance * target);

  rq.RTol = 1e-3;
  const TTargetResult loose = SolveForTarget(rq, *g);
  ASSERT_EQ(loose.Status, TTargetStatus::Found);
  EXPECT_LE(std::fabs(loose.At.Value - target), 1e-3 * target);
  EXPECT_LT(loose.Runs, exact.Runs);
  EXPECT_EQ(g->Hr, loose.At.Value);  // the grid holds the run returned

  rq.RTol = 0;
  rq.XTol = 0.5;
  const TTargetResult coarse = SolveForTarget(rq, *g);
  ASSERT_EQ(coarse.Status, TTargetStatus::Found);
  EXPECT_LE(std::fabs(coarse.At.Input - exact.At.Input), 0.5);
  EXPECT_LT(coarse.Runs, exact.Runs);
  EXPECT_EQ(g->Hr, coarse.At.Value);
}

struct TStep {
  const char* name;
  double target;
  double lo, hi;
  double below, above;  // H1 on the lower and the higher side of the step
  double from, to;      // the step lies between these values of X2
  const char* shown;    // the message gives the lower side's value in full
};

// H1 of the stepped case over X2: 0.300986661… up to about -3.2982,
// 0.301001544… up to about -3.29644, 0.300959368… beyond.
const TStep Steps[] = {
    {"rising", 0.300995, -3.3, -3.297, 0.300986661154, 0.301001544709, -3.2982, -3.2981, "(H1 = 0.30098666115"},
    {"falling", 0.30098, -3.298, -3.296, 0.301001544709, 0.300959368766, -3.2965, -3.2964, "(H1 = 0.30100154470"},
};

class StepTest : public testing::TestWithParam<TStep> {};

TEST_P(StepTest, TargetInsideAStepOfH1OverX2IsReportedAsTheJump) {
  const TStep& s = GetParam();
  auto g = NewGrid();
  const TTargetResult r = SolveForTarget(Request(SteppedCase(), TTargetQuantity::H1, s.target, TVariedInput::X2, s.lo, s.hi), *g);
  ASSERT_EQ(r.Status, TTargetStatus::Jump) << TargetMessage(r);
  EXPECT_NEAR(r.At.Value, s.below, 1e-12);
  EXPECT_NEAR(r.Beyond.Value, s.above, 1e-12);
  EXPECT_LT(r.At.Input, r.Beyond.Input);
  EXPECT_LE(r.Beyond.Input - r.At.Input, BracketClosed * std::fabs(r.At.Input));
  EXPECT_GT(r.At.Input, s.from);
  EXPECT_LT(r.Beyond.Input, s.to);
  EXPECT_LT(r.Runs, 120);
  const std::string m = TargetMessage(r);
  EXPECT_TRUE(Contains(m, "jumps")) << m;
  EXPECT_TRUE(Contains(m, s.shown)) << m;
  EXPECT_TRUE(Contains(m, "X2 = -3.29")) << m;
}

INSTANTIATE_TEST_SUITE_P(TargetSolve, StepTest, testing::ValuesIn(Steps),
                         [](const testing::TestParamInfo<TStep>& i) { return std::string(i.param.name); });

TEST(TargetSolve, BracketWithoutASolutionSaysWhatItsEndsGive) {
  auto g = NewGrid();
  // Hr only grows as U2 nears zero; H1 does not depend on the roll speeds at all.
  const TTargetResult hr = SolveForTarget(Request(DefaultCase(), TTargetQuantity::Hr, 0.2, TVariedInput::U2, -40.0, -20.0), *g);
  ASSERT_EQ(hr.Status, TTargetStatus::NoSignChange);
  EXPECT_EQ(hr.Runs, 2);
  EXPECT_EQ(hr.Lo.Input, -40.0);
  EXPECT_EQ(hr.Hi.Input, -20.0);
  EXPECT_TRUE(hr.Lo.Complete() && hr.Hi.Complete());
  EXPECT_LT(hr.Lo.Value, hr.Hi.Value);
  EXPECT_LT(hr.Hi.Value, 0.2);
  EXPECT_EQ(TargetMessage(hr).rfind("No U2 in [-40, -20] gives Hr = 0.2: Hr = 0.0", 0), 0u) << TargetMessage(hr);

  const TTargetResult h1 = SolveForTarget(Request(DefaultCase(), TTargetQuantity::H1, 0.31, TVariedInput::U1, 20.0, 500.0), *g);
  ASSERT_EQ(h1.Status, TTargetStatus::NoSignChange);
  EXPECT_EQ(h1.Lo.Value, h1.Hi.Value);
  EXPECT_TRUE(Contains(TargetMessage(h1, ','), "H1 = 0,303111448")) << TargetMessage(h1, ',');
}

struct TFailing {
  const char* name;
  TVariedInput vary;
  double lo, hi;
  bool loFails;
  std::string message;  // the failed run's message starts with this
};

const TFailing Failing[] = {
    {"X2_beyond_the_smaller_roll", TVariedInput::X2, -5.5, -3.0, true, "Invalid floating-point operation"},
    {"U1_not_larger_than_U2", TVariedInput::U1, 5.0, 100.0, true, std::string(MsgU1Larger)},
    {"U2_positive", TVariedInput::U2, -20.0, 5.0, false, std::string(MsgImproperValue)},
    {"X2_downstream_of_the_nip", TVariedInput::X2, -2.0, 0.5, false, std::string(MsgImproperValue)},
    {"H0_negative", TVariedInput::H0, -0.1, 0.5, true, std::string(MsgSplitNotFound)},
    {"end_not_a_number", TVariedInput::U2, -std::numeric_limits<double>::infinity(), -5.0, true,
     std::string(MsgInputNotProper)},
};

class FailingTest : public testing::TestWithParam<TFailing> {};

TEST_P(FailingTest, BracketCrossingAFailingRunIsAnErrorNamingBothEnds) {
  const TFailing& k = GetParam();
  auto g = NewGrid();
  const TTargetResult r = SolveForTarget(Request(DefaultCase(), TTargetQuantity::Hr, 0.125, k.vary, k.lo, k.hi), *g);
  ASSERT_EQ(r.Status, TTargetStatus::RunFailed) << TargetMessage(r);
  const TTargetPoint& bad = k.loFails ? r.Lo : r.Hi;
  const TTargetPoint& good = k.loFails ? r.Hi : r.Lo;
  EXPECT_EQ(r.At.Input, bad.Input);
  EXPECT_EQ(bad.Failure.rfind(k.message, 0), 0u) << bad.Failure;
  EXPECT_TRUE(good.Complete()) << good.Failure;
  EXPECT_GT(good.Value, 0.1);
  const std::string m = TargetMessage(r);
  EXPECT_TRUE(Contains(m, "the run at " + std::string(VariedInputName(k.vary)))) << m;
  EXPECT_TRUE(Contains(m, k.message)) << m;
  EXPECT_TRUE(Contains(m, "Hr = 0.1")) << m;
}

INSTANTIATE_TEST_SUITE_P(TargetSolve, FailingTest, testing::ValuesIn(Failing),
                         [](const testing::TestParamInfo<TFailing>& i) { return std::string(i.param.name); });

TEST(TargetSolve, NamesReadAsUsersWriteThem) {
  for (const auto q : {TTargetQuantity::Hr, TTargetQuantity::Qr, TTargetQuantity::H1, TTargetQuantity::X1,
                       TTargetQuantity::Pmax, TTargetQuantity::F})
    EXPECT_EQ(ParseTargetQuantity(TargetQuantityName(q)), q);
  for (const auto v : {TVariedInput::U2, TVariedInput::X2, TVariedInput::U1, TVariedInput::H0})
    EXPECT_EQ(ParseVariedInput(VariedInputName(v)), v);
  EXPECT_FALSE(ParseTargetQuantity("hr"));
  EXPECT_FALSE(ParseTargetQuantity("Mu"));
  EXPECT_FALSE(ParseVariedInput("R1"));
}

}  // namespace
}  // namespace rollcoater
