#include "platform/core/TaskDispatcher.h"

#include <algorithm>
#include <utility>

#include "platform/core/TryFinally.h"

namespace platform {

TaskDispatcher::TaskDispatcher(int32_t AWorkerCount, UiThreadQueue& AQueue)
    : FQueue(AQueue), FWorkerCount(std::clamp(AWorkerCount, 1, 16)) {}

TaskDispatcher::~TaskDispatcher() {
  std::vector<std::shared_ptr<HandOver>> handOvers;
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStopping = true;
    FTasks.clear();
    handOvers.swap(FHandOvers);
  }
  FWake.notify_all();
  // Release every worker that waits for its completion, then wait for the workers: one may be
  // between registering its hand-over and posting it, or posting a work's error, so what they
  // queued is dropped only once none of them can post any more.
  for (const std::shared_ptr<HandOver>& handOver : handOvers) {
    {
      std::lock_guard<std::mutex> lock(handOver->Lock);
      handOver->Finished = true;
    }
    handOver->Done.notify_all();
  }
  for (std::thread& worker : FWorkers) worker.join();
  // A completion still in the queue would run after we are gone.
  FQueue.RemoveOwner(this);
}

TaskDispatcher& TaskDispatcher::Shared() {
  static TaskDispatcher dispatcher;
  return dispatcher;
}

void TaskDispatcher::AddTask(Work AWork, Work AComplete) {
  if (!AWork && !AComplete) return;
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FStopping) return;
    FTasks.push_back(Task{std::move(AWork), std::move(AComplete)});
    const size_t busy = FRunning + FTasks.size();
    if (FWorkers.size() < static_cast<size_t>(FWorkerCount) && busy > FWorkers.size())
      FWorkers.emplace_back([this] { WorkerLoop(); });
  }
  FWake.notify_one();
}

size_t TaskDispatcher::PendingCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FTasks.size() + FRunning;
}

void TaskDispatcher::WorkerLoop() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(FLock);
      FWake.wait(lock, [this] { return FStopping || !FTasks.empty(); });
      if (FStopping) return;
      task = std::move(FTasks.front());
      FTasks.pop_front();
      ++FRunning;
    }
    if (task.Run) {
      // An error of the work must not end the process from a worker: it is raised again on the
      // UI thread, where the queue hands it to the program's exception handler, and the
      // completion still runs, so that the task's owner learns that it ended.
      try {
        task.Run();
      } catch (...) {
        FQueue.Enqueue(this, [error = std::current_exception()] { std::rethrow_exception(error); });
      }
    }
    if (task.Complete) {
      auto handOver = std::make_shared<HandOver>();
      bool posted = false;
      {
        std::lock_guard<std::mutex> lock(FLock);
        if (!FStopping) {
          FHandOvers.push_back(handOver);
          posted = true;
        }
      }
      if (posted) {
        // The queue item holds the hand-over, never the dispatcher's state beyond this point:
        // it is dropped by name (owner) when the dispatcher goes first.
        FQueue.Enqueue(this, [this, handOver, complete = std::move(task.Complete)] {
          {
            std::lock_guard<std::mutex> lock(handOver->Lock);
            if (handOver->Finished) return;
          }
          // The worker is released however the completion ends, an error included, so that it
          // never waits for a hand-over that cannot come.
          TryFinally([&] { complete(); },
                     [&] {
                       {
                         // A completion that destroyed the dispatcher finds its hand-over released.
                         std::lock_guard<std::mutex> lock(handOver->Lock);
                         if (handOver->Finished) return;
                       }
                       {
                         std::lock_guard<std::mutex> lock(FLock);
                         FHandOvers.erase(std::remove(FHandOvers.begin(), FHandOvers.end(), handOver),
                                          FHandOvers.end());
                         --FRunning;  // done once its completion has run, whenever the worker wakes
                       }
                       {
                         std::lock_guard<std::mutex> lock(handOver->Lock);
                         handOver->Finished = true;
                       }
                       handOver->Done.notify_all();
                     });
        });
        std::unique_lock<std::mutex> lock(handOver->Lock);
        handOver->Done.wait(lock, [&] { return handOver->Finished; });
        continue;
      }
    }
    std::lock_guard<std::mutex> lock(FLock);
    --FRunning;
  }
}

}  // namespace platform
