// The live case's controller: the newest input wins, stale answers are
// dropped, long cases and searches go to the worker. The worker here runs a
// job only when the test says so, and answers wait in a queue until the test
// delivers them: nothing depends on how fast anything runs.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "app/run_control.h"
#include "test_cases.h"
#include "viewer/live_controller.h"

namespace rollcoater {
namespace {

// Holds the job submitted last, as the thread worker does before it starts it.
class THandWorker : public TLiveWorker {
public:
  void Submit(TJob job) override { (pending ? replaced : submitted) += 1, pending = std::move(job); }
  bool Run() {
    if (!pending) return false;
    TJob job = std::move(pending);
    pending = nullptr;
    job(*grid);
    return true;
  }
  TJob pending;
  int submitted = 0, replaced = 0;
  std::unique_ptr<TSolutionGrid> grid = NewGrid();
};

class LiveController : public testing::Test {
protected:
  LiveController()
      : worker(new THandWorker),
        controller(std::unique_ptr<TLiveWorker>(worker), [this](std::function<void()> f) { posted.push_back(f); },
                   [this] { ++changes; }) {}

  // Runs the worker's job, then delivers what it posted.
  void Answer() {
    ASSERT_TRUE(worker->Run());
    Deliver();
  }
  void Deliver() {
    while (!posted.empty()) {
      auto f = posted.front();
      posted.pop_front();
      f();
    }
  }
  static TCoaterCase Long(double x2) {
    TCoaterCase c = DefaultCase();
    c.R1 = c.R2 = 50;
    c.X2 = x2;
    return c;
  }

  THandWorker* worker;
  std::deque<std::function<void()>> posted;
  int changes = 0;
  TLiveController controller;
};

TEST_F(LiveController, AQuickCaseIsShownAtOnceALongOneWhenTheWorkerAnswers) {
  controller.SetInputs(DefaultCase());
  EXPECT_FALSE(controller.Calculating());
  EXPECT_EQ(worker->submitted, 0);
  ASSERT_TRUE(controller.Shown().Complete());
  EXPECT_EQ(controller.Shown().Data->Rows(), 460u);

  controller.SetInputs(Long(-20));
  EXPECT_TRUE(controller.Calculating());
  EXPECT_EQ(controller.Shown().Case.X2, -4.0);  // the last result stays until the answer
  Answer();
  EXPECT_FALSE(controller.Calculating());
  EXPECT_EQ(controller.Shown().Case.X2, -20.0);
  EXPECT_TRUE(controller.Good().has_value());
}

TEST_F(LiveController, TheNewestInputWinsAndStaleAnswersAreDropped) {
  // Two long cases: the second replaces the first before it starts.
  controller.SetInputs(Long(-30));
  controller.SetInputs(Long(-25));
  EXPECT_EQ(worker->replaced, 1);
  Answer();
  EXPECT_EQ(controller.Shown().Case.X2, -25.0);

  // A long case that has started, overtaken by a quick one: its answer comes
  // later and is dropped.
  controller.SetInputs(Long(-30));
  ASSERT_TRUE(worker->Run());  // it ran; its answer waits in the queue
  controller.SetInputs(DefaultCase());
  EXPECT_EQ(controller.Shown().Case.X2, -4.0);
  const int before = changes;
  Deliver();
  EXPECT_EQ(controller.Shown().Case.X2, -4.0);
  EXPECT_FALSE(controller.Calculating());
  EXPECT_EQ(changes, before);  // nothing new to show
}

TEST_F(LiveController, AFailureKeepsTheLastGoodResult) {
  controller.SetInputs(DefaultCase());
  TCoaterCase bad = DefaultCase();
  bad.U2 = -60;
  controller.SetInputs(bad);
  EXPECT_FALSE(controller.Shown().Complete());
  EXPECT_EQ(controller.Shown().Failure, std::string(MsgU1Larger));
  ASSERT_TRUE(controller.Good().has_value());
  EXPECT_EQ(controller.Good()->Case.U2, -10.0);
}

TEST_F(LiveController, ASearchRunsOnTheWorkerAndSetsTheInputItFound) {
  TCoaterCase known = DefaultCase();
  known.U2 = -13.7;
  auto g = NewGrid();
  const TLiveResult run = ComputeLiveCase(known, *g);
  ASSERT_TRUE(run.Complete());
  controller.SetInputs(DefaultCase());
  TTargetRequest r;
  r.Fixed = DefaultCase();
  r.Quantity = TTargetQuantity::Hr;
  r.Target = run.Data->Hr;
  r.Vary = TVariedInput::U2;
  r.Lo = -49.95;
  r.Hi = -0.05;
  controller.Find(r);
  EXPECT_TRUE(controller.Finding());
  EXPECT_EQ(controller.Shown().Case.U2, -10.0);  // nothing changed on this thread
  Answer();
  EXPECT_FALSE(controller.Finding());
  ASSERT_TRUE(controller.Found().has_value());
  EXPECT_EQ(controller.Found()->first, TVariedInput::U2);
  EXPECT_NEAR(controller.Found()->second, -13.7, 1e-6);
  EXPECT_EQ(controller.Shown().Case.U2, controller.Found()->second);
  EXPECT_NE(controller.FindMessage().find("gives Hr"), std::string::npos) << controller.FindMessage();
  EXPECT_FALSE(controller.FindFailed());

  // An input changed during a search: the search's answer is stale.
  controller.Find(r);
  ASSERT_TRUE(worker->Run());
  TCoaterCase other = DefaultCase();
  other.U1 = 60;
  controller.SetInputs(other);
  Deliver();
  EXPECT_FALSE(controller.Found().has_value());
  EXPECT_EQ(controller.Shown().Case.U1, 60.0);
  EXPECT_TRUE(controller.FindMessage().empty());

  // A target no input in the bracket gives: the reason, and the inputs stay.
  r.Fixed = other;
  r.Target = 5;
  controller.Find(r);
  Answer();
  EXPECT_TRUE(controller.FindFailed());
  EXPECT_EQ(controller.FindMessage().rfind("No U2", 0), 0u) << controller.FindMessage();
  EXPECT_EQ(controller.Shown().Case.U1, 60.0);
}

TEST(ThreadWorker, AJobNotYetStartedIsReplacedByTheNewerOne) {
  std::mutex m;
  std::condition_variable cv;
  bool started = false, release = false;
  std::vector<int> ran;
  {
    TThreadWorker worker;
    // The first job holds the thread until the test lets it go.
    worker.Submit([&](TSolutionGrid&) {
      std::unique_lock lock(m);
      started = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
      ran.push_back(1);
    });
    {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return started; });
    }
    worker.Submit([&](TSolutionGrid&) { ran.push_back(2); });
    worker.Submit([&](TSolutionGrid&) { ran.push_back(3); });
    {
      std::lock_guard lock(m);
      release = true;
    }
    cv.notify_all();
    // Leaving the scope waits for the started job, and the pending one may or may not run.
  }
  ASSERT_GE(ran.size(), 1u);
  EXPECT_EQ(ran[0], 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), 2), 0);  // replaced before it started
}

}  // namespace
}  // namespace rollcoater
