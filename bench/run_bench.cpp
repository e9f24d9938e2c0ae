// Cost of one run: the film-split search, the flow field and the results file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/run_control.h"
#include "model/calculation.h"
#include "report/results_file.h"

namespace {

using namespace rollcoater;

TCoaterCase MakeCase(double R, double X2, double n = 1) {
  TCoaterCase c;
  c.R1 = R == 0 ? 10.0 : R;
  c.R2 = R == 0 ? 5.0 : R;
  c.U1 = 50.0;
  c.U2 = -10.0;
  c.H0 = 0.25;
  c.X2 = X2;
  c.Mu = 0.05;
  c.n = n;
  return c;
}

// The calculation alone: search and flow field into a reused grid.
void Calculation(benchmark::State& state, TCoaterCase c) {
  auto g = std::make_unique<TSolutionGrid>();
  int trials = 0;
  for (auto _ : state) {
    trials = Calculate(c, *g).Trials;
    benchmark::DoNotOptimize(g->Hr);
  }
  state.counters["N"] = g->N;
  state.counters["trials"] = trials;
}
BENCHMARK_CAPTURE(Calculation, default_case, MakeCase(0, -4.0))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculation, long_case_R50_X2_m40, MakeCase(50, -40.0))->Unit(benchmark::kMicrosecond);
// The power-law liquid on the default case: a root solve for the gradient at every point.
BENCHMARK_CAPTURE(Calculation, power_law_n0_6_default_case, MakeCase(0, -4.0, 0.6))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculation, power_law_n1_8_default_case, MakeCase(0, -4.0, 1.8))->Unit(benchmark::kMicrosecond);

// The results text of the default case (number texts only, no file).
void ResultsTextOfDefault(benchmark::State& state) {
  const TCoaterCase c = MakeCase(0, -4.0);
  auto g = std::make_unique<TSolutionGrid>();
  Calculate(c, *g);
  for (auto _ : state) benchmark::DoNotOptimize(ResultsText(*g, '.'));
}
BENCHMARK(ResultsTextOfDefault)->Unit(benchmark::kMicrosecond);

class TSilent final : public TRunServices {
public:
  void ShowMessageBox(std::string_view) override {}
  void ShowFinishDialog() override {}
  void RefreshFileList() override {}
};

// A whole press of OK without windows: parse, search, flow field, file.
void WholeRun(benchmark::State& state, TFieldTexts texts) {
  const auto dir = std::filesystem::temp_directory_path() / "rollcoater-bench";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "result.txt").string();
  TSilent ui;
  const auto grid = NewSolutionGrid();
  for (auto _ : state) RunCase(texts, file, ui, '.', *grid);
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(WholeRun, default_case, TFieldTexts{"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WholeRun, long_case_R50_X2_m40, TFieldTexts{"50", "50", "50.0", "-10.0", "0.25", "-40", "0.05"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
