// A sweep that solves each case for a target: the arguments, the rows of the
// found cases and the rows of cases without one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "app/sweep.h"
#include "cli/sweep_csv.h"
#include "cli/sweep_main.h"

namespace rollcoater {
namespace {

TEST(SweepTargetArguments, TargetAndVaryAreReadTogether) {
  const TSweepArguments a = ParseSweepArguments({"U1=40,60", "--target", "Qr=7.5", "--vary", "U2=-35:-1", "-j", "2"});
  ASSERT_TRUE(a.Target.has_value());
  EXPECT_EQ(a.Target->Quantity, TTargetQuantity::Qr);
  EXPECT_EQ(a.Target->Value, 7.5);
  EXPECT_EQ(a.Target->Vary, TVariedInput::U2);
  EXPECT_EQ(a.Target->Lo, -35.0);
  EXPECT_EQ(a.Target->Hi, -1.0);
  EXPECT_EQ(a.Plan.CaseCount(), 2u);
  EXPECT_FALSE(ParseSweepArguments({"U1=40,60"}).Target.has_value());
}

TEST(SweepTargetArguments, MistakesNameThemselves) {
  struct Row {
    std::vector<std::string> args;
    std::string named;
  } rows[] = {
      {{"--target", "Hr=0.12"}, "--target needs --vary NAME=LO:HI"},
      {{"--vary", "U2=-35:-1"}, "--vary needs --target QTY=VALUE"},
      {{"--target", "Hr=0.12", "--vary", "U2=-35:-1", "--target", "Hr=0.1"}, "--target given twice"},
      {{"--vary", "U2=-35:-1", "--target"}, "--target needs a value"},
      {{"--target", "hr=0.12", "--vary", "U2=-35:-1"}, "--target 'hr=0.12': QTY=VALUE"},
      {{"--target", "Hr", "--vary", "U2=-35:-1"}, "--target 'Hr': QTY=VALUE"},
      {{"--target", "Hr=0,12", "--vary", "U2=-35:-1"}, "--target: '0,12' is not a number"},
      {{"--target", "Hr=0.12", "--vary", "R1=1:2"}, "--vary 'R1=1:2': NAME=LO:HI"},
      {{"--target", "Hr=0.12", "--vary", "U2=-35"}, "--vary 'U2=-35': NAME=LO:HI"},
      {{"--target", "Hr=0.12", "--vary", "U2=-35:x"}, "--vary: 'x' is not a number"},
      {{"U2=-5,-10", "--target", "Hr=0.12", "--vary", "U2=-35:-1"}, "U2 is varied by --vary"},
  };
  for (const Row& r : rows) {
    try {
      ParseSweepArguments(r.args);
      ADD_FAILURE() << "accepted: " << r.named;
    } catch (const TSweepUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
    }
  }
}

TEST(SweepTarget, FoundCasesGiveThePlainRowAndTheOthersSayWhy) {
  TSweepPlan plan;
  plan.SetFromArgument("U1=40,60,30");
  TSweepOptions options;
  options.Threads = 2;
  options.Target = TSweepTarget{TTargetQuantity::Hr, 0.12, TVariedInput::U2, -35.0, -1.0};
  std::vector<TSweepRow> rows;
  RunSweep(plan, [&](const TSweepRow& row) { rows.push_back(row); }, options);
  ASSERT_EQ(rows.size(), 3u);

  TSweepWorkspace w;
  for (const int i : {0, 1}) {
    const TSweepRow& row = rows[i];
    ASSERT_EQ(row.Status, TSweepStatus::Ok) << row.Message;
    EXPECT_LE(std::fabs(row.Hr - 0.12), TargetTolerance * 0.12);
    EXPECT_GT(row.Inputs[3], -35.0);
    EXPECT_LT(row.Inputs[3], -1.0);
    // Every column as a plain sweep of the found case writes it.
    std::string solved, plain;
    AppendCsvRow(solved, row);
    AppendCsvRow(plain, RunSweepCase(row.Inputs, w));
    EXPECT_EQ(solved, plain);
  }

  // With U1 = 30 the end U2 = -35 breaks the rule U1 > |U2|.
  const TSweepRow& none = rows[2];
  EXPECT_EQ(none.Status, TSweepStatus::NoTarget);
  EXPECT_NE(none.Message.find("the run at U2 = -35 failed (U1 should be larger than |U2| !)"), std::string::npos)
      << none.Message;
  EXPECT_NE(none.Message.find("Hr = 0.1"), std::string::npos) << none.Message;
  std::string csv;
  AppendCsvRow(csv, none);
  EXPECT_EQ(csv.rfind("10,5,30,,0.25,-4,0.05,no-target,\"No U2 in [-35, -1] can be tested", 0), 0u) << csv;
  EXPECT_EQ(csv.substr(csv.size() - 16), "\",,,,,,,,,,,,,,\n") << csv;
}

TEST(SweepTarget, AStepOverTheTargetIsNoTarget) {
  TSweepPlan plan;
  plan.SetFromArgument("R1=17.5");
  plan.SetFromArgument("U2=-13.7");
  TSweepWorkspace w;
  TSweepRow row;
  RunSweepTargetCase(plan.Case(0), {TTargetQuantity::H1, 0.300995, TVariedInput::X2, -3.3, -3.297}, w, row);
  EXPECT_EQ(row.Status, TSweepStatus::NoTarget);
  EXPECT_TRUE(std::isnan(row.Inputs[5]));
  EXPECT_NE(row.Message.find("H1 jumps over it between X2 = -3.298"), std::string::npos) << row.Message;
}

}  // namespace
}  // namespace rollcoater
