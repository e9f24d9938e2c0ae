#pragma once
// A parameter sweep: each case checked and calculated exactly as the
// command-line tool does it, but without a results file, on several worker
// threads, the rows handed on in case order.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/case_outcome.h"
#include "app/sweep_plan.h"
#include "app/target_solve.h"
#include "model/coater_case.h"
#include "model/gap_summary.h"
#include "model/result_quantities.h"
#include "model/solution_grid.h"

namespace rollcoater {

// A case's outcome kind (TOutcomeKind, the same values), or NoTarget.
enum class TSweepStatus {
  Ok,             // complete: every number of the row is set
  Input,          // the inputs broke a rule; Message is the window's message
  SplitNotFound,  // Message: "Film split point can not be found!"
  RangeTooLong,   // Message: "Calculation range is too long!"
  FloatError,     // Message: what the error was and where
  NoTarget,       // a target solve found no run that gives the target; Message says why
};
static_assert(static_cast<int>(TSweepStatus::FloatError) == static_cast<int>(TOutcomeKind::FloatError));

// "ok", "input", "split-not-found", "range-too-long", "float-error", "no-target".
std::string_view SweepStatusText(TSweepStatus status);

// The columns of a sweep's table after the inputs: status, message and the results.
inline constexpr std::array<std::string_view, 2 + Results.size()> SweepResultColumns = [] {
  std::array<std::string_view, 2 + Results.size()> columns{"status", "message"};
  for (std::size_t i = 0; i < Results.size(); ++i) columns[2 + i] = Results[i].Name;
  return columns;
}();
// All columns: the inputs' names, then the results.
inline constexpr auto SweepColumns = [] {
  std::array<std::string_view, InputCount + SweepResultColumns.size()> columns{};
  for (std::size_t i = 0; i < Inputs.size(); ++i) columns[i] = Inputs[i].Name;
  for (std::size_t i = 0; i < SweepResultColumns.size(); ++i) columns[Inputs.size() + i] = SweepResultColumns[i];
  return columns;
}();

// One case of a sweep. The results belong to the row only when Status is Ok
// (Trials also counts the marches of a failed search).
struct TSweepRow : TCaseResults {
  TSweepInputs Inputs{};
  TSweepStatus Status = TSweepStatus::Ok;
  std::string Message;  // empty when Ok
  bool Complete() const { return Status == TSweepStatus::Ok; }
  // The numbers of the results after the counts (X1 ... Tau2max), in the table's order.
  std::array<double, Results.size() - ResultCountColumns> ResultNumbers() const {
    std::array<double, Results.size() - ResultCountColumns> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = Results[ResultCountColumns + i].Value(*this);
    return v;
  }
};

// The inputs a sweep's table shows: every required input, and an optional one
// (n) when the sweep gives it values or a target solve varies it.
TShownInputs ShownInputs(const TShownInputs& given, const std::optional<TVariedInput>& varied);

// What one worker owns: its case record and its grid, allocated once.
struct TSweepWorkspace {
  TCoaterCase Case;
  // The grid (1.2 MB, not zero-filled), allocated when a case first needs one.
  TSolutionGrid& Grid() {
    if (!grid_) grid_ = NewSolutionGrid();
    return *grid_;
  }
  bool HasGrid() const { return grid_ != nullptr; }

private:
  std::unique_ptr<TSolutionGrid> grid_;
};

// Checks (against `rules`) and calculates one case into `row` (whose text
// buffer is reused).
void RunSweepCase(const TSweepInputs& inputs, TSweepWorkspace& w, TSweepRow& row,
                  TInputRules rules = TInputRules::Window);
TSweepRow RunSweepCase(const TSweepInputs& inputs, TSweepWorkspace& w, TInputRules rules = TInputRules::Window);

// Instead of running each case as it is: vary one of its inputs inside a
// bracket until the quantity reaches the target value.
struct TSweepTarget {
  TTargetQuantity Quantity = TTargetQuantity::Hr;
  double Value = 0;
  TVariedInput Vary = TVariedInput::U2;
  double Lo = 0, Hi = 0;
};

// Solves `inputs` (whose varied input is ignored) for the target: the row of
// the found case exactly as RunSweepCase gives it, or NoTarget with the
// solve's message and the varied input left a NaN.
void RunSweepTargetCase(const TSweepInputs& inputs, const TSweepTarget& target, TSweepWorkspace& w, TSweepRow& row,
                        TInputRules rules = TInputRules::Window);

// Receives the rows in case order, on the thread that called RunSweep.
// An exception it throws stops the workers and leaves RunSweep.
using TSweepSink = std::function<void(const TSweepRow&)>;

struct TSweepOptions {
  unsigned Threads = 0;  // workers; 0: one per hardware thread
  // Set from anywhere (a signal handler too) to stop: no row after it is delivered.
  const std::atomic<bool>* Stop = nullptr;
  // Rows delivered so far; called on the calling thread after rows and at
  // least every 0.1 s while it waits for them.
  std::function<void(std::uint64_t delivered)> Progress;
  // Set: every case is solved for this target (RunSweepTargetCase).
  std::optional<TSweepTarget> Target;
  // The input rules of every case: the window's (the programs), or the
  // physical ones (the Python module, as its solve() checks).
  TInputRules Rules = TInputRules::Window;
};

// Runs every case of `plan` and hands the rows to `sink` in case order, so the
// rows do not depend on the number of threads. Returns the number of rows
// delivered: plan.CaseCount() unless stopped.
std::uint64_t RunSweep(const TSweepPlan& plan, const TSweepSink& sink, const TSweepOptions& options = {});

// The same for `count` cases given one by one: caseAt(i) is case i, called
// from any worker thread.
using TSweepCaseAt = std::function<TSweepInputs(std::uint64_t)>;
std::uint64_t RunSweep(std::uint64_t count, const TSweepCaseAt& caseAt, const TSweepSink& sink,
                       const TSweepOptions& options = {});

// `threads`, or one per hardware thread for 0; at most MostSweepThreads().
unsigned SweepThreads(unsigned threads);

// Four workers per hardware thread: more only switch between themselves.
unsigned MostSweepThreads();

// Each worker costs a grid: RunSweep starts one per this many cases at most.
inline constexpr std::uint64_t SweepCasesPerWorker = 64;

// The number of workers RunSweep starts for `threads` and `cases`:
// min(SweepThreads(threads), ceil(cases / SweepCasesPerWorker)), at least 1.
unsigned SweepWorkers(unsigned threads, std::uint64_t cases);

}  // namespace rollcoater
