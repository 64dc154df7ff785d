#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/UiThreadQueue.h"
#include "platform/core/tests/ErrorRecording.h"

namespace {

TEST(UiThreadQueue, WorkFromWorkersRunsOnTheDrainingThreadInOrder) {
  platform::UiThreadQueue queue;
  int wakeUps = 0;
  queue.SetWakeUp([&] { ++wakeUps; });
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i)
      queue.Enqueue(nullptr, [&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs on the worker
  EXPECT_EQ(wakeUps, 5);
  EXPECT_EQ(queue.Drain(), 5u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(UiThreadQueue, ReenqueuedWorkWaitsAndRemovedOwnersDropTheirs) {
  platform::UiThreadQueue queue;
  int owner = 0;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    queue.Enqueue(&owner, again);
  };
  queue.Enqueue(&owner, again);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(queue.PendingCount(), 1u);
  queue.RemoveOwner(&owner);
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(runs, 1);
}

TEST(UiThreadQueue, AnErrorOfOneProcedureLosesNoOtherWork) {
  platform::UiThreadQueue queue;
  std::vector<int> ran;
  auto enqueueAll = [&] {
    queue.Enqueue(nullptr, [&] { ran.push_back(1); });
    queue.Enqueue(nullptr, [] { throw std::runtime_error("first"); });
    queue.Enqueue(nullptr, [&] { ran.push_back(2); });
    queue.Enqueue(nullptr, [] { throw std::runtime_error("second"); });
  };
  // Without a handler the first error comes out of the drain once everything has run.
  enqueueAll();
  try {
    queue.Drain();
    ADD_FAILURE() << "the error was swallowed";
  } catch (const std::runtime_error& E) {
    EXPECT_STREQ(E.what(), "first");
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.PendingCount(), 0u);
  // With one, each error goes to it in turn.
  std::vector<std::string> errors;
  queue.SetExceptionHandler(RecordRuntimeErrors(errors));
  ran.clear();
  enqueueAll();
  EXPECT_EQ(queue.Drain(), 4u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(errors, (std::vector<std::string>{"first", "second"}));
}

}  // namespace

// Held (a load letting the window paint), the queue runs nothing; holds nest, and the last
// release wakes the loop again for the work that waited, and only then.
TEST(UiThreadQueue, HeldWorkWaitsForTheLastRelease) {
  platform::UiThreadQueue queue;
  int wakeUps = 0;
  queue.SetWakeUp([&] { ++wakeUps; });
  int ran = 0;
  queue.Hold();
  queue.Hold();
  queue.Enqueue(nullptr, [&] { ++ran; });
  EXPECT_TRUE(queue.Held());
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(ran, 0);
  const int before = wakeUps;
  queue.Release();
  EXPECT_EQ(wakeUps, before) << "woken while still held";
  EXPECT_EQ(queue.Drain(), 0u);
  queue.Release();
  EXPECT_EQ(wakeUps, before + 1);
  EXPECT_FALSE(queue.Held());
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 1);
  // Nothing waiting: the release wakes nobody.
  queue.Hold();
  queue.Release();
  EXPECT_EQ(wakeUps, before + 1);
}
