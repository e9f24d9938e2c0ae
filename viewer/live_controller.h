#pragma once
// What a live case shows, decided away from any window: the newest input
// wins, a result older than the one shown is dropped, a long case and every
// target solve go to a worker so that the window never waits. No toolkit
// involved; the panel shows what the controller tells it.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/target_solve.h"
#include "viewer/live_case.h"

namespace rollcoater {

// Runs jobs away from the owner's thread, each with a grid of its own side;
// a job not yet started is replaced by a newer one.
class TLiveWorker {
public:
  using TJob = std::function<void(TSolutionGrid&)>;
  virtual ~TLiveWorker() = default;
  virtual void Submit(TJob job) = 0;
};

// The worker as a thread of its own.
class TThreadWorker : public TLiveWorker {
public:
  TThreadWorker();
  ~TThreadWorker() override;  // waits for a job that has started
  TThreadWorker(const TThreadWorker&) = delete;
  TThreadWorker& operator=(const TThreadWorker&) = delete;
  void Submit(TJob job) override;

private:
  void Work();
  std::mutex m_;
  std::condition_variable wake_;
  TJob pending_;
  bool quit_ = false;
  std::thread thread_;
};

class TLiveController {
public:
  // `post` carries a call from the worker to the owner's thread (the panel:
  // its event loop); `changed` then tells the owner to show the state anew.
  using TPost = std::function<void(std::function<void()>)>;
  using TChanged = std::function<void()>;
  TLiveController(std::unique_ptr<TLiveWorker> worker, TPost post, TChanged changed);
  ~TLiveController();

  // Cases whose inlet lies farther out than this many cm are calculated on
  // the worker; nearer ones (up to about 1500 grid points) at once.
  static constexpr double WorkerBeyondCm = 15.0;

  // The inputs as they are now: calculated at once or on the worker. Any
  // older calculation or search still running will not be shown.
  void SetInputs(const TCoaterCase& c);
  // Searches on the worker; when the search is still the newest thing asked
  // when it ends, a found value becomes the inputs.
  void Find(const TTargetRequest& r);

  // What to show: the newest result, the last complete one, and the state.
  const TLiveResult& Shown() const { return shown_; }
  const std::optional<TLiveResult>& Good() const { return good_; }
  const TCoaterCase& Inputs() const { return inputs_; }
  bool Calculating() const { return calculating_; }
  bool Finding() const { return finding_; }
  // The message of the last search (empty once the inputs changed after it)
  // and whether it failed.
  const std::string& FindMessage() const { return findMessage_; }
  bool FindFailed() const { return findFailed_; }
  // The input a finished search set, and its value; cleared on the next change.
  std::optional<std::pair<TVariedInput, double>> Found() const { return found_; }

private:
  void Show(std::uint64_t generation, const TLiveResult& r);
  void Searched(std::uint64_t generation, const TTargetResult& r);
  // Runs `work` on the worker; its answer comes back through post_ to
  // `deliver`, and only while the controller lives.
  template <class TWork, class TAnswer>
  void OnWorker(TWork work, void (TLiveController::*deliver)(std::uint64_t, const TAnswer&),
                std::uint64_t generation) {
    worker_->Submit([this, work, deliver, generation, shared = shared_, post = post_](TSolutionGrid& g) {
      const TAnswer answer = work(g);
      std::lock_guard lock(shared->m);
      if (!shared->gone) post([this, deliver, generation, answer, shared] {
          if (!shared->gone) (this->*deliver)(generation, answer);
        });
    });
  }

  // Shared with jobs on the worker, which may outlive a call but never the controller.
  struct TShared {
    std::mutex m;
    bool gone = false;
  };
  std::shared_ptr<TShared> shared_ = std::make_shared<TShared>();
  std::unique_ptr<TLiveWorker> worker_;
  TPost post_;
  TChanged changed_;
  std::unique_ptr<TSolutionGrid> grid_;  // the calculations made at once
  std::uint64_t asked_ = 0;              // generation of the newest thing asked
  std::uint64_t shownGeneration_ = 0;
  TCoaterCase inputs_;
  TLiveResult shown_;
  std::optional<TLiveResult> good_;
  bool calculating_ = false, finding_ = false;
  std::string findMessage_;
  bool findFailed_ = false;
  std::optional<std::pair<TVariedInput, double>> found_;
};

}  // namespace rollcoater
