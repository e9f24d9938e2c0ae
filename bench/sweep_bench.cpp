// Cases per second of a sweep, on one worker and on one per hardware thread.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "app/sweep.h"

namespace {

using namespace rollcoater;

// 1000 cases of the default inputs with X2 from -2 to -8 cm; beyond -5 cm
// (the radius of roll 2) a case ends early with a floating-point error.
void Sweep(benchmark::State& state, std::vector<const char*> arguments) {
  TSweepPlan plan;
  for (const char* a : arguments) plan.SetFromArgument(a);
  TSweepOptions options;
  options.Threads = static_cast<unsigned>(state.range(0));
  std::uint64_t complete = 0;
  for (auto _ : state) {
    complete = 0;
    RunSweep(plan, [&](const TSweepRow& row) { complete += row.Complete(); }, options);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * plan.CaseCount()));
  state.counters["complete"] = static_cast<double>(complete);
}

void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1);
  if (std::thread::hardware_concurrency() > 1) b->Arg(std::thread::hardware_concurrency());
}

BENCHMARK_CAPTURE(Sweep, X2_m2_to_m8, std::vector<const char*>{"X2=-2:-8/1000"})->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);
// The same span on a larger roll 2, so that every case completes.
BENCHMARK_CAPTURE(Sweep, X2_m2_to_m8_R2_10, std::vector<const char*>{"R2=10", "X2=-2:-8/1000"})->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
