/*
 * Runs the background task controller on real worker threads, with the test's own thread acting as
 * the UI thread. A task added to the controller runs on a worker, and its completion is delivered
 * when the test drains the queue. The fake task records its threads and statuses for the tests to
 * compare.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/TaskDispatcher.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/model/document/BackgroundTaskController.h"

namespace {

class BackgroundTaskControllerTask : public IdxTask {
 public:
  enum class TBehaviour { Succeed, Throw, WaitForCancel };
  explicit BackgroundTaskControllerTask(TBehaviour ABehaviour) : FBehaviour(ABehaviour) {}
  TdxTaskCompletedStatus Run(const TdxCancelStatus& ACancelStatus) override {
    RunThread = std::this_thread::get_id();
    Started = true;
    if (FBehaviour == TBehaviour::Throw) throw std::runtime_error("broken");
    // Holds its worker until cancellation is reported; without a cancel this loop never ends.
    if (FBehaviour == TBehaviour::WaitForCancel) {
      while (!ACancelStatus()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return TdxTaskCompletedStatus::Cancelled;
    }
    return TdxTaskCompletedStatus::Success;
  }
  void OnComplete(TdxTaskCompletedStatus AStatus) override {
    CompleteThread = std::this_thread::get_id();
    Completed.push_back(AStatus);
  }
  std::thread::id RunThread, CompleteThread;
  // Atomic because the worker sets it while the second test polls it. Completed has no lock, as
  // the tests read it on the thread that drains the queue.
  std::atomic<bool> Started = false;
  std::vector<TdxTaskCompletedStatus> Completed;

 private:
  TBehaviour FBehaviour;
};

// Sleeps only when a drain ran nothing, so an unmet condition gives up after 20000 passes, at
// least 20 seconds if the queue stays empty. The final check also counts work done by the last
// pass.
template <typename Condition>
bool BackgroundTaskControllerDrainUntil(platform::UiThreadQueue& AQueue, Condition ACondition) {
  for (int i = 0; i < 20000 && !ACondition(); ++i)
    if (AQueue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ACondition();
}

TEST(TdxBackgroundTaskController, TasksRunOnWorkersAndCompleteOnTheUiThreadWithTheirStatus) {
  using TBehaviour = BackgroundTaskControllerTask::TBehaviour;
  platform::UiThreadQueue queue;
  platform::TaskDispatcher dispatcher(2, queue);
  TdxBackgroundTaskController controller(dispatcher);
  struct Case {
    TBehaviour Behaviour;
    TdxTaskCompletedStatus Expected;
  };
  for (const Case& c : {Case{TBehaviour::Succeed, TdxTaskCompletedStatus::Success},
                        Case{TBehaviour::Throw, TdxTaskCompletedStatus::Fail}}) {
    auto task = std::make_shared<BackgroundTaskControllerTask>(c.Behaviour);
    controller.AddTask(task);
    ASSERT_TRUE(BackgroundTaskControllerDrainUntil(queue, [&] { return !task->Completed.empty(); }));
    // Comparing the whole vector also shows that OnComplete was called just once.
    EXPECT_EQ(task->Completed, std::vector<TdxTaskCompletedStatus>{c.Expected});
    EXPECT_NE(task->RunThread, std::this_thread::get_id());
    EXPECT_EQ(task->CompleteThread, std::this_thread::get_id());
  }
}

TEST(TdxBackgroundTaskController, ARunningTaskIsCancelledWhenItsControllerGoes) {
  platform::UiThreadQueue queue;
  // With a single worker, the waiting task keeps the second one from starting.
  platform::TaskDispatcher dispatcher(1, queue);
  auto task =
      std::make_shared<BackgroundTaskControllerTask>(BackgroundTaskControllerTask::TBehaviour::WaitForCancel);
  auto late =
      std::make_shared<BackgroundTaskControllerTask>(BackgroundTaskControllerTask::TBehaviour::Succeed);
  {
    // The inner block destroys the controller first, while the dispatcher and queue live on to
    // deliver the completions.
    TdxBackgroundTaskController controller(dispatcher);
    controller.AddTask(task);
    controller.AddTask(late);
    // The controller may go only once the task is running, or the test would not cover cancelling
    // a running task.
    for (int i = 0; i < 20000 && !task->Started; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(task->Started);
  }
  // The waiting task stops; the one that had not started never runs and reports itself cancelled.
  ASSERT_TRUE(BackgroundTaskControllerDrainUntil(queue, [&] { return !late->Completed.empty(); }));
  EXPECT_EQ(task->Completed, std::vector<TdxTaskCompletedStatus>{TdxTaskCompletedStatus::Cancelled});
  EXPECT_EQ(late->Completed, std::vector<TdxTaskCompletedStatus>{TdxTaskCompletedStatus::Cancelled});
  EXPECT_FALSE(late->Started);
}

}  // namespace
