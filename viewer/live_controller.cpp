/*
 * Keeps a live case's state on the owner's thread while long calculations and searches run on a
 * worker. Each SetInputs or Find takes a new generation number from asked_, and an answer from the
 * worker comes back through post_ with its own. Show drops an answer no newer than the result on
 * show, and Searched drops one that is not the newest thing asked. A found value goes back through
 * SetInputs, which calculates the case anew.
 */
#include "viewer/live_controller.h"

#include <cmath>

#include "app/case_outcome.h"

namespace rollcoater {

TThreadWorker::TThreadWorker() : thread_([this] { Work(); }) {}

// The flag is set under the lock so that the thread cannot miss it between testing its condition
// and going to sleep. A job still pending is dropped.
TThreadWorker::~TThreadWorker() {
  {
    std::lock_guard lock(m_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TThreadWorker::Submit(TJob job) {
  {
    std::lock_guard lock(m_);
    pending_ = std::move(job);
  }
  wake_.notify_one();
}

void TThreadWorker::Work() {
  const auto grid = NewSolutionGrid();  // this thread's own
  for (;;) {
    TJob job;
    {
      std::unique_lock lock(m_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      job = std::move(pending_);
      pending_ = nullptr;
    }
    // Run outside the lock, so that Submit never waits for a calculation.
    job(*grid);
  }
}

TLiveController::TLiveController(std::unique_ptr<TLiveWorker> worker, TPost post, TChanged changed)
    : worker_(std::move(worker)),
      post_(std::move(post)),
      changed_(std::move(changed)),
      grid_(NewSolutionGrid()) {}

TLiveController::~TLiveController() {
  {
    std::lock_guard lock(shared_->m);
    shared_->gone = true;
  }
  worker_.reset();  // a thread worker finishes its job first
}

void TLiveController::SetInputs(const TCoaterCase& c) {
  inputs_ = c;
  const std::uint64_t generation = ++asked_;
  findMessage_.clear();
  findFailed_ = false;
  found_.reset();
  finding_ = false;
  if (std::isfinite(c.X2) && -c.X2 > WorkerBeyondCm && CheckCase(c, TInputRules::Physical).Ok()) {
    calculating_ = true;
    changed_();
    OnWorker([c](TSolutionGrid& g) { return ComputeLiveCase(c, g); }, &TLiveController::Show, generation);
    return;
  }
  calculating_ = false;
  Show(generation, ComputeLiveCase(c, *grid_));
}

void TLiveController::Show(std::uint64_t generation, const TLiveResult& r) {
  if (generation <= shownGeneration_) return;  // a newer result is on show
  shownGeneration_ = generation;
  shown_ = r;
  if (r.Complete()) good_ = r;
  calculating_ = generation < asked_ && calculating_;
  changed_();
}

void TLiveController::Find(const TTargetRequest& request) {
  const std::uint64_t generation = ++asked_;
  finding_ = true;
  findMessage_.clear();
  changed_();
  OnWorker([request](TSolutionGrid& g) { return SolveForTarget(request, g); }, &TLiveController::Searched,
           generation);
}

void TLiveController::Searched(std::uint64_t generation, const TTargetResult& r) {
  if (generation != asked_) return;  // the inputs changed while it searched
  finding_ = false;
  const std::string message = TargetMessage(r, '.');
  const bool failed = !r.Found();
  if (r.Found()) {
    // SetInputs clears the message, the failure flag and found_, so all three are set after it.
    SetInputs(r.Case);
    found_ = {r.Vary, r.At.Input};
  }
  findMessage_ = message;
  findFailed_ = failed;
  changed_();
}

}  // namespace rollcoater
