// The table of results: its names and units, and the surfaces of the core that read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "app/sweep.h"
#include "app/target_solve.h"
#include "cli/sweep_csv.h"
#include "model/result_quantities.h"

namespace rollcoater {
namespace {

// Checks the table of results against itself and against the code that reads it. Names and units
// are compared inside the table first, then the sweep's columns, CSV fields and target quantities
// are matched with it by position or by name. One solved default case supplies the numbers, so a
// column that drifted from its accessor shows up as a wrong value.
std::string Folded(std::string_view s) {
  std::string f(s);
  std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return f;
}

// Letter case aside too, but for the grid's N and the flow index n, which the
// tables have always had.
TEST(ResultQuantities, NamesAreDistinctFromEachOtherAndFromTheInputs) {
  std::set<std::string> names;
  for (const TInputInfo& in : Inputs) EXPECT_TRUE(names.insert(Folded(in.Name)).second) << in.Name;
  for (const TResultInfo& r : Results)
    if (r.Name != "N") {
      EXPECT_TRUE(names.insert(Folded(r.Name)).second) << r.Name;
    }
  // N and n fold to the same key, which is why the loop skips N; these exact-case lookups show
  // that neither table answers to the other's letter.
  EXPECT_EQ(ResultIndex("n"), -1);
  EXPECT_EQ(InputIndex("N"), -1);
}

TEST(ResultQuantities, EachUnitHasOneSpellingAndAnAsciiForm) {
  for (const TResultInfo& r : Results) {
    SCOPED_TRACE(std::string(r.Name));
    // Equality tests both directions: a count has no unit, and a result without a unit must be a
    // count.
    EXPECT_EQ(r.Count, r.Unit.empty());
    std::string ascii(r.Unit);
    // The superscript three takes two bytes in UTF-8, hence the length 2: "cm³/s" becomes "cm3/s".
    for (std::size_t p; (p = ascii.find("\u00b3")) != std::string::npos;) ascii.replace(p, 2, "3");
    EXPECT_EQ(r.AsciiUnit, ascii);
    // Where char is signed, a byte above 127 fails c > 0; where it is unsigned, it fails c < 127.
    EXPECT_TRUE(std::all_of(r.AsciiUnit.begin(), r.AsciiUnit.end(), [](char c) { return c > 0 && c < 127; }));
    EXPECT_FALSE(r.Description.empty());
    EXPECT_EQ(QuantityUnit(r.Name), r.Unit);
    EXPECT_EQ(QuantityUnit(r.Name, true), r.AsciiUnit);
  }
  EXPECT_EQ(QuantityUnit("Qr"), "cm\u00b3/s per cm");
  EXPECT_EQ(QuantityUnit("Qr", true), "cm3/s per cm");
  EXPECT_EQ(QuantityUnit("U1"), "cm/s");
  EXPECT_EQ(QuantityUnit("status"), "");
}

// The sweep's columns, its empty fields, its row numbers and the target list all follow the table.
TEST(ResultQuantities, SurfacesOfTheCoreReadTheTable) {
  // Two columns of the sweep come before the results, so result i stands at 2 + i.
  for (std::size_t i = 0; i < Results.size(); ++i) EXPECT_EQ(SweepResultColumns[2 + i], Results[i].Name);
  TSweepRow row;
  row.Status = TSweepStatus::Input;
  std::string csv;
  AppendCsvRow(csv, row);
  const std::string header = SweepCsvHeader();
  // Equal comma counts mean that a row without results still writes its empty fields.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), ','), std::count(header.begin(), header.end(), ','));

  TSweepWorkspace w;
  // The target comparisons at the end read the grid this run leaves in w, so w must not solve
  // another case in between.
  const TSweepRow ok = RunSweepCase(SweepDefaults, w);
  ASSERT_TRUE(ok.Complete());
  const auto numbers = ok.ResultNumbers();
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], Results[ResultCountColumns + i].Value(ok));
  EXPECT_EQ(Result("Tau2max").Value(ok), ok.Summary.Tau2max);
  EXPECT_EQ(Result("trials").Value(ok), ok.Trials);

  std::set<std::string_view> targetable;
  for (const TResultInfo& r : Results)
    if (r.Targetable) targetable.insert(r.Name);
  std::set<std::string_view> targets;
  for (const TTargetQuantity q : TargetQuantities) targets.insert(TargetQuantityName(q));
  // Comparing sets catches both a flagged result with no target and a target whose result lacks
  // the flag.
  EXPECT_EQ(targets, targetable);
  for (const TTargetQuantity q : TargetQuantities)
    EXPECT_EQ(TargetQuantityValue(q, SweepCase(SweepDefaults), w.Grid()), TargetResult(q).Value(ok)) << TargetQuantityName(q);
}

TEST(ResultQuantities, SmoothnessForBothLiquids) {
  const int hr = ResultIndex("Hr");
  for (const char* name : {"U1", "U2", "Mu"}) EXPECT_TRUE(SmoothIn(hr, InputIndex(name), 1.0)) << name;
  for (const char* name : {"R1", "R2", "H0", "X2", "n"}) EXPECT_FALSE(SmoothIn(hr, InputIndex(name), 1.0)) << name;
  EXPECT_TRUE(SmoothIn(hr, InputIndex("Mu"), 0.6));
  EXPECT_FALSE(SmoothIn(hr, InputIndex("U2"), 0.6));
}

}  // namespace
}  // namespace rollcoater
