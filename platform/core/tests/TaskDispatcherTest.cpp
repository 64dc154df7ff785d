#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/TaskDispatcher.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/core/tests/ErrorRecording.h"

namespace {

// Drains until the condition holds; the bound only keeps a broken dispatcher from hanging the test.
template <typename Condition>
bool TaskDispatcherDrainUntil(platform::UiThreadQueue& AQueue, Condition ACondition) {
  for (int i = 0; i < 20000 && !ACondition(); ++i) {
    if (AQueue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ACondition();
}

TEST(TaskDispatcher, WorkRunsOnWorkersAndCompletionsOnTheDrainingThread) {
  platform::UiThreadQueue queue;
  const std::thread::id uiThread = std::this_thread::get_id();
  std::mutex lock;
  std::vector<int> worked;
  std::vector<int> completed;
  std::atomic<int> workOnUiThread = 0;
  std::atomic<int> completeOffUiThread = 0;
  {
    platform::TaskDispatcher dispatcher(1, queue);
    for (int i = 0; i < 6; ++i)
      dispatcher.AddTask(
          [&, i] {
            if (std::this_thread::get_id() == uiThread) ++workOnUiThread;
            std::lock_guard<std::mutex> guard(lock);
            worked.push_back(i);
          },
          [&, i] {
            if (std::this_thread::get_id() != uiThread) ++completeOffUiThread;
            completed.push_back(i);
          });
    ASSERT_TRUE(TaskDispatcherDrainUntil(queue, [&] { return completed.size() == 6; }));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
  }
  EXPECT_EQ(workOnUiThread, 0);
  EXPECT_EQ(completeOffUiThread, 0);
  // One worker hands each completion over before it starts the next task: strict order.
  EXPECT_EQ(worked, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(TaskDispatcher, TheWorkerWaitsUntilTheUiThreadHasRunTheCompletion) {
  platform::UiThreadQueue queue;
  platform::TaskDispatcher dispatcher(1, queue);
  std::atomic<bool> completed = false;
  std::atomic<bool> secondSawCompletion = false;
  std::atomic<bool> secondRan = false;
  dispatcher.AddTask([] {}, [&] { completed = true; });
  dispatcher.AddTask(
      [&] {
        secondSawCompletion = completed.load();
        secondRan = true;
      },
      nullptr);
  // Without a drain the first completion cannot run, so the second task cannot start.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(secondRan);
  ASSERT_TRUE(TaskDispatcherDrainUntil(queue, [&] { return secondRan.load(); }));
  EXPECT_TRUE(secondSawCompletion);
}

TEST(TaskDispatcher, DestructionDropsWhatHasNotRunAndReturns) {
  platform::UiThreadQueue queue;
  std::atomic<int> works = 0;
  int completions = 0;
  {
    platform::TaskDispatcher dispatcher(2, queue);
    for (int i = 0; i < 8; ++i) dispatcher.AddTask([&] { ++works; }, [&] { ++completions; });
    // Let some work finish and post its completion; none is drained.
    for (int i = 0; i < 200 && queue.PendingCount() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(queue.PendingCount(), 0u);  // the posted completions went with the dispatcher
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(completions, 0);
  EXPECT_LE(works, 8);
}

TEST(TaskDispatcher, ACompletionMayAddTheNextTask) {
  platform::UiThreadQueue queue;
  platform::TaskDispatcher dispatcher(2, queue);
  std::vector<int> chain;
  std::function<void(int)> step = [&](int AIndex) {
    dispatcher.AddTask([] {},
                       [&, AIndex] {
                         chain.push_back(AIndex);
                         if (AIndex < 4) step(AIndex + 1);
                       });
  };
  step(0);
  ASSERT_TRUE(TaskDispatcherDrainUntil(queue, [&] { return chain.size() == 5; }));
  EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TaskDispatcher, FailingWorkAndCompletionsReachTheUiThreadAndFreeTheWorker) {
  platform::UiThreadQueue queue;
  std::vector<std::string> errors;
  queue.SetExceptionHandler(RecordRuntimeErrors(errors));
  platform::TaskDispatcher dispatcher(1, queue);
  bool completed = false;
  // The work's error is raised on the UI thread and the completion still runs.
  dispatcher.AddTask([] { throw std::runtime_error("work"); }, [&] { completed = true; });
  ASSERT_TRUE(TaskDispatcherDrainUntil(queue, [&] { return completed; }));
  // A failing completion does not keep its worker waiting: the next task on it runs.
  bool next = false;
  dispatcher.AddTask([] {}, [] { throw std::runtime_error("completion"); });
  dispatcher.AddTask([] {}, [&] { next = true; });
  ASSERT_TRUE(TaskDispatcherDrainUntil(queue, [&] { return next; }));
  EXPECT_EQ(errors, (std::vector<std::string>{"work", "completion"}));
  EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

}  // namespace
