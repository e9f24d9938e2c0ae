// A sweep that solves each case for a target: the arguments, the rows of the
// found cases and the rows of cases without one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "app/sweep.h"
#include "cli/sweep_csv.h"
#include "cli/sweep_main.h"
#include "model/inputs.h"
#include "report/number_text.h"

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

// The CSV of a target sweep as rollcoater-sweep writes it, column by column of its header.
std::vector<std::map<std::string, std::string>> TargetSweepCsv(const std::vector<std::string>& args) {
  const TSweepArguments a = ParseSweepArguments(args);
  TSweepOptions options;
  options.Threads = 2;
  options.Target = a.Target;
  const TShownInputs shown = a.Shown();
  std::string csv = SweepCsvHeader(shown);
  RunSweep(a.Plan, [&](const TSweepRow& row) { AppendCsvRow(csv, row, shown); }, options);
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      f.push_back(line.substr(start, comma - start));
    f.push_back(line.substr(start));
    return f;
  };
  std::vector<std::map<std::string, std::string>> rows;
  std::size_t end = csv.find('\n');
  const std::vector<std::string> header = fields(csv.substr(0, end));
  for (std::size_t start = end + 1; (end = csv.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::vector<std::string> f = fields(csv.substr(start, end - start));
    EXPECT_EQ(f.size(), header.size());
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size() && i < f.size(); ++i) row[header[i]] = f[i];
    rows.push_back(row);
  }
  return rows;
}

// Each input a target sweep can vary lands in its own column; every other
// column keeps the value given for it. The fixed values differ from each other
// and from the defaults, so a value written into the wrong column shows.
TEST(SweepTarget, TheFoundValueIsInTheVariedColumnAndTheFixedValuesInTheirs) {
  struct Row {
    const char* vary;
    const char* quantity;
    double at;          // the run whose quantity is the target
    const char* range;  // the bracket
  } rows[] = {
      {"U2", "Hr", -15.0, "-40:-2"},
      {"U1", "Hr", 61.0, "20:200"},
      {"H0", "Hr", 0.35, "0.1:0.6"},
      {"X2", "H1", -3.299, "-3.5:-3.1"},
  };
  const std::map<std::string, double> fixed = {{"R1", 17.5}, {"R2", 6.5}, {"U1", 52.0}, {"U2", -13.7},
                                               {"H0", 0.27}, {"X2", -3.7}, {"Mu", 0.07}, {"n", 0.8}};
  TSweepWorkspace w;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.vary);
    // The target: the quantity of the run at `at` with the other inputs fixed.
    TSweepInputs in{};
    for (const TInputInfo& info : Inputs) in[InputIndex(info.Name)] = info.Name == r.vary ? r.at : fixed.at(std::string(info.Name));
    const TSweepRow known = RunSweepCase(in, w);
    ASSERT_TRUE(known.Complete()) << known.Message;
    const double target = std::string(r.quantity) == "Hr" ? known.Hr : known.H1;

    std::vector<std::string> args;
    for (const auto& [name, v] : fixed)
      if (name != r.vary) args.push_back(name + "=" + ShortestText(v));
    args.insert(args.end(), {"--target", std::string(r.quantity) + "=" + ShortestText(target), "--vary",
                             std::string(r.vary) + "=" + r.range});
    const auto csv = TargetSweepCsv(args);
    ASSERT_EQ(csv.size(), 1u);
    const auto& row = csv[0];
    ASSERT_EQ(row.at("status"), "ok") << row.at("message");
    for (const auto& [name, v] : fixed) {
      if (name != r.vary) {
        EXPECT_EQ(row.at(name), ShortestText(v)) << name;
      }
    }
    // The varied column holds the value found: its run gives the target.
    const double found = *ParseNumber(row.at(r.vary), '.');
    in[InputIndex(r.vary)] = found;
    const TSweepRow again = RunSweepCase(in, w);
    const double value = std::string(r.quantity) == "Hr" ? again.Hr : again.H1;
    EXPECT_LE(std::fabs(value - target), TargetTolerance * std::fabs(target)) << found;
    EXPECT_EQ(row.at(r.quantity), ShortestText(value));
  }
}

// n is an optional column, but a target sweep that varies it shows it: the
// answer asked for is in the table even when no NAME=VALUES gives n.
TEST(SweepTarget, AVariedFlowIndexHasItsColumn) {
  const auto csv = TargetSweepCsv({"--target", "Hr=0.125", "--vary", "n=0.5:1.5"});
  ASSERT_EQ(csv.size(), 1u);
  const auto& row = csv[0];
  ASSERT_EQ(row.at("status"), "ok") << row.at("message");
  ASSERT_EQ(row.count("n"), 1u);
  const double n = *ParseNumber(row.at("n"), '.');
  EXPECT_GT(n, 1.0);
  EXPECT_LT(n, 1.2);
  TSweepInputs in = SweepDefaults;
  in[InputIndex("n")] = n;
  TSweepWorkspace w;
  EXPECT_EQ(row.at("Hr"), ShortestText(RunSweepCase(in, w).Hr));
}

}  // namespace
}  // namespace rollcoater
