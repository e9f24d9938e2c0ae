#include "app/sweep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/case_outcome.h"
#include "model/calculation.h"
#include "platform/float_precision.h"

namespace rollcoater {

std::string_view SweepStatusText(TSweepStatus status) {
  if (status == TSweepStatus::NoTarget) return "no-target";
  return OutcomeKindText(static_cast<TOutcomeKind>(status));
}

TShownInputs ShownInputs(const TShownInputs& given, const std::optional<TVariedInput>& varied) {
  TShownInputs shown = RequiredInputsShown;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shown[i] || given[i];
  if (varied) shown[static_cast<std::size_t>(VariedInputIndex(*varied))] = true;
  return shown;
}

void RunSweepCase(const TSweepInputs& inputs, TSweepWorkspace& w, TSweepRow& row, TInputRules rules) {
  TCoaterCase& c = w.Case;
  for (int i = 0; i < InputCount; ++i) InputValue(c, i) = inputs[static_cast<std::size_t>(i)];
  row.Inputs = inputs;
  row.N = -1;
  row.X1 = row.H1 = row.Qr = row.Hr = 0;
  row.Summary = {};

  // A case that breaks an input rule needs no grid: a worker gets its grid with its first calculation.
  TCaseOutcome outcome = CheckCase(c, rules);
  if (outcome.Ok()) outcome = CalculationOutcome(Calculate(c, w.Grid()));
  row.Status = static_cast<TSweepStatus>(outcome.Kind);
  row.Message = outcome.Message;
  row.Trials = outcome.Calc.Trials;
  if (!outcome.Ok()) return;
  const TSolutionGrid& g = w.Grid();
  const TGapSummary summary = SummarizeGap(c, g);
  if (std::string overflow = SummaryOverflow(summary); !overflow.empty()) {
    row.Status = TSweepStatus::FloatError;
    row.Message = std::move(overflow);
    return;
  }
  row.N = g.N;
  row.X1 = g.X1;
  row.H1 = g.H1;
  row.Qr = g.Qr;
  row.Hr = g.Hr;
  row.Summary = summary;
}

TSweepRow RunSweepCase(const TSweepInputs& inputs, TSweepWorkspace& w, TInputRules rules) {
  TSweepRow row;
  RunSweepCase(inputs, w, row, rules);
  return row;
}

void RunSweepTargetCase(const TSweepInputs& inputs, const TSweepTarget& target, TSweepWorkspace& w, TSweepRow& row,
                        TInputRules rules) {
  TTargetRequest rq;
  rq.Rules = rules;
  rq.Fixed = SweepCase(inputs);
  rq.Quantity = target.Quantity;
  rq.Target = target.Value;
  rq.Vary = target.Vary;
  rq.Lo = target.Lo;
  rq.Hi = target.Hi;
  const TTargetResult r = SolveForTarget(rq, w.Grid());
  TSweepInputs found = inputs;
  if (r.Found()) {
    found[VariedInputIndex(target.Vary)] = r.At.Input;
    RunSweepCase(found, w, row, rules);  // the row a plain sweep gives for the found case
    return;
  }
  found[VariedInputIndex(target.Vary)] = std::numeric_limits<double>::quiet_NaN();
  RunSweepCase(found, w, row, rules);  // clears the row; a NaN input stops it before any calculation
  row.Status = TSweepStatus::NoTarget;
  row.Message = TargetMessage(r);
}

unsigned MostSweepThreads() { return 4 * std::max(1u, std::thread::hardware_concurrency()); }

unsigned SweepThreads(unsigned threads) {
  if (threads > 0) return std::min(threads, MostSweepThreads());
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned SweepWorkers(unsigned threads, std::uint64_t cases) {
  const std::uint64_t needed = (cases + SweepCasesPerWorker - 1) / SweepCasesPerWorker;
  return static_cast<unsigned>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(SweepThreads(threads), needed)));
}

namespace {

using TRows = std::vector<TSweepRow>;

// Workers take chunks of consecutive cases, calculate them into rows of their
// own and hand each finished chunk over under the lock; the calling thread
// delivers the chunks in order. Between two hand-overs a worker writes only to
// its own workspace and rows. The workers stay at most a few chunks per
// worker ahead of delivery, so the rows held back stay few.
class TSweepRunner {
public:
  TSweepRunner(std::uint64_t count, const TSweepCaseAt& caseAt, const TSweepOptions& options)
      : caseAt_(caseAt), target_(options.Target), rules_(options.Rules), stop_(options.Stop ? *options.Stop : neverStop_), total_(count) {
    threads_ = SweepWorkers(options.Threads, total_);
    const std::uint64_t perWorker = total_ / (std::uint64_t{threads_} * 32);
    chunkSize_ = std::clamp<std::uint64_t>(perWorker, 1, 64);
    chunks_ = (total_ + chunkSize_ - 1) / chunkSize_;
    window_ = std::uint64_t{threads_} * 4;
  }

  ~TSweepRunner() {
    {
      std::lock_guard lock(m_);
      quit_ = true;
    }
    workReady_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  std::uint64_t Run(const TSweepSink& sink, const std::function<void(std::uint64_t)>& progress) {
    workers_.reserve(threads_);
    for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
    std::uint64_t delivered = 0;
    while (delivered < total_) {
      TRows rows;
      {
        std::unique_lock lock(m_);
        rowsReady_.wait_for(lock, std::chrono::milliseconds(100), [&] {
          return failure_ || Stopped() || finished_.count(next_) != 0;
        });
        if (failure_) std::rethrow_exception(failure_);
        if (Stopped()) break;
        const auto it = finished_.find(next_);
        if (it != finished_.end()) {
          rows = std::move(it->second);
          finished_.erase(it);
          ++next_;
        }
      }
      workReady_.notify_all();
      for (const TSweepRow& row : rows) {
        if (Stopped()) return delivered;
        sink(row);
        ++delivered;
      }
      if (progress) progress(delivered);
    }
    return delivered;
  }

private:
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

  void Work() {
    // Windows starts a thread at 53-bit precision, Linux at 64. Wine starts
    // them at 64 as Linux does, so the tests under Wine cannot tell whether
    // this is here: it is, for every worker.
    UseExtendedPrecision();
    try {
      TSweepWorkspace w;  // its grid allocated by this thread, for this thread
      TRows rows;
      for (;;) {
        std::uint64_t chunk = 0;
        {
          std::unique_lock lock(m_);
          workReady_.wait(lock, [&] { return quit_ || claimed_ >= chunks_ || claimed_ < next_ + window_; });
          if (quit_ || claimed_ >= chunks_) return;
          chunk = claimed_++;
        }
        const std::uint64_t first = chunk * chunkSize_;
        const std::uint64_t last = std::min(first + chunkSize_, total_);
        rows.resize(last - first);
        for (std::uint64_t i = first; i < last; ++i) {
          if (Stopped()) return;
          if (target_) RunSweepTargetCase(caseAt_(i), *target_, w, rows[i - first], rules_);
          else RunSweepCase(caseAt_(i), w, rows[i - first], rules_);
        }
        {
          std::lock_guard lock(m_);
          finished_.emplace(chunk, std::move(rows));
        }
        rowsReady_.notify_one();
        rows = TRows();
      }
    } catch (...) {
      {
        std::lock_guard lock(m_);
        if (!failure_) failure_ = std::current_exception();
        quit_ = true;
      }
      rowsReady_.notify_one();
      workReady_.notify_all();
    }
  }

  const TSweepCaseAt& caseAt_;
  const std::optional<TSweepTarget> target_;
  const TInputRules rules_;
  const std::atomic<bool> neverStop_{false};
  const std::atomic<bool>& stop_;
  const std::uint64_t total_;
  unsigned threads_ = 1;
  std::uint64_t chunkSize_ = 1, chunks_ = 0, window_ = 1;

  std::mutex m_;  // guards everything below
  std::condition_variable workReady_, rowsReady_;
  std::uint64_t claimed_ = 0;  // chunks handed to workers
  std::uint64_t next_ = 0;     // the next chunk to deliver
  std::map<std::uint64_t, TRows> finished_;
  bool quit_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
};

}  // namespace

std::uint64_t RunSweep(const TSweepPlan& plan, const TSweepSink& sink, const TSweepOptions& options) {
  return RunSweep(plan.CaseCount(), [&plan](std::uint64_t i) { return plan.Case(i); }, sink, options);
}

std::uint64_t RunSweep(std::uint64_t count, const TSweepCaseAt& caseAt, const TSweepSink& sink,
                       const TSweepOptions& options) {
  if (count == 0) return 0;
  TSweepRunner runner(count, caseAt, options);
  return runner.Run(sink, options.Progress);
}

}  // namespace rollcoater
