// The one calculation entry point: how each run ends, and what it leaves behind.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "model/calculation.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

// Nothing in the grid may pass for a result after a failed run.
void ExpectNoResult(const TSolutionGrid& g) {
  EXPECT_EQ(g.N, -1);
  EXPECT_EQ(g.X1, 0.0);
  EXPECT_EQ(g.H1, 0.0);
  EXPECT_EQ(g.Qr, 0.0);
  EXPECT_EQ(g.Hr, 0.0);
}

TEST(Calculate, ClearsTheFlagsBeforeAndAfter) {
  const TCoaterCase c = DefaultCase();
  auto g = NewGrid();
  std::feraiseexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);  // left over by some earlier code
  const TCalcOutcome out = Calculate(c, *g);
  EXPECT_TRUE(out.Complete()) << out.Description;
  EXPECT_EQ(out.Fault, TFloatFault::None);
  EXPECT_EQ(out.Description, "");
  EXPECT_GT(out.Trials, 1);
  EXPECT_GT(g->N, 400);
  EXPECT_EQ(std::fetestexcept(TrappedFloatExceptions), 0);
}

TEST(Calculate, NamesTheFloatingPointErrorThatEndedIt) {
  // Several flags are usually up at the end (an infinity soon meets a zero or
  // another infinity); division by zero and overflow are the cause, so they are named.
  struct Row {
    const char* what;
    double R2, X2, Mu;
    TFloatFault fault;
    const char* text;
    double n = 1;
  } rows[] = {
      {"viscosity 0: (y y)/(2 Mu) in the profile", 5, -4, 0, TFloatFault::DivisionByZero,
       "Floating-point division by zero: the flow field failed at x = -4.00 cm"},
      {"consistency 0 of a power-law liquid: (|G|/K)^(1/n) in the profile", 5, -4, 0, TFloatFault::DivisionByZero,
       "Floating-point division by zero: the flow field failed at x = -4.00 cm", 0.5},
      {"viscosity 1e305: the pressures leave the double range", 5, -4, 1e305, TFloatFault::Overflow,
       "Floating-point overflow: "},
      {"X2 beyond the smaller roll", 5, -6, 0.05, TFloatFault::Invalid,
       "Invalid floating-point operation: the gap is undefined at x = -5.01 cm because it lies beyond the smaller roll radius"},
      // Pressures that underflow to zero or subnormals would let the search take any trial.
      {"viscosity 5e-324: the pressures underflow", 5, -4, 5e-324, TFloatFault::Underflow,
       "Floating-point underflow: the pressures underflow at the trial X1 = 0.59 cm: the viscosity is too small for the inputs"},
      {"subnormal viscosity 1e-310", 5, -4, 1e-310, TFloatFault::Underflow, "Floating-point underflow: "},
      {"consistency 5e-324 of a power-law liquid", 5, -4, 5e-324, TFloatFault::Underflow,
       "Floating-point underflow: the pressures underflow at the trial X1 = 0.60 cm: the viscosity is too small for the inputs",
       0.6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TCoaterCase c = DefaultCase();
    c.R2 = r.R2;
    c.X2 = r.X2;
    c.Mu = r.Mu;
    c.n = r.n;
    auto g = NewGrid();
    ASSERT_EQ(Calculate(DefaultCase(), *g).Status, TCalcStatus::Complete);  // an earlier result on the grid
    const TCalcOutcome out = Calculate(c, *g);
    EXPECT_EQ(out.Status, TCalcStatus::FloatError);
    EXPECT_EQ(out.Fault, r.fault);
    EXPECT_EQ(out.Description.rfind(r.text, 0), 0u) << out.Description;
    // Only an invalid operation in the gap is explained by the roll radius.
    EXPECT_EQ(out.Description.find("smaller roll radius") != std::string::npos, r.fault == TFloatFault::Invalid)
        << out.Description;
    ExpectNoResult(*g);
    EXPECT_EQ(std::fetestexcept(TrappedFloatExceptions), 0);
  }
}

TEST(Calculate, SearchFailuresLeaveNoResult) {
  struct Row {
    double R, X2;
    TCalcStatus status;
  } rows[] = {{10, -0.001, TCalcStatus::SplitNotFound}, {100, -65, TCalcStatus::RangeTooLong}};
  for (const Row& r : rows) {
    TCoaterCase c = DefaultCase();
    c.R1 = c.R2 = r.R;
    c.X2 = r.X2;
    auto g = NewGrid();
    ASSERT_TRUE(Calculate(DefaultCase(), *g).Complete());
    const TCalcOutcome out = Calculate(c, *g);
    EXPECT_EQ(out.Status, r.status) << r.X2;
    EXPECT_EQ(out.Fault, TFloatFault::None);
    EXPECT_EQ(out.Description, "");
    EXPECT_GE(out.Trials, 1);
    ExpectNoResult(*g);
  }
}

}  // namespace
}  // namespace rollcoater
