#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/UiThreadQueue.h"

namespace platform {

// A small pool of worker threads. Each task runs its work on a worker and then its completion on
// the UI thread: the worker posts the completion to the UI-thread queue and waits until the UI
// thread has run it, so a task's completion always happens before the next task on that worker
// starts and the work's results are never touched by two threads at once.
// Created, used for AddTask and destroyed on the UI thread. Destruction stops the workers: tasks
// not yet started are dropped (neither work nor completion runs), a completion not yet run is
// dropped too, and work in progress is waited for.
class TaskDispatcher {
 public:
  using Work = std::function<void()>;

  // AWorkerCount is clamped to 1..16; the workers start on the first task.
  explicit TaskDispatcher(int32_t AWorkerCount = 2, UiThreadQueue& AQueue = UiThreadQueue::Default());
  ~TaskDispatcher();
  TaskDispatcher(const TaskDispatcher&) = delete;
  TaskDispatcher& operator=(const TaskDispatcher&) = delete;

  // AWork runs on a worker, then AComplete (when given) on the thread that drains the queue.
  void AddTask(Work AWork, Work AComplete);
  // Tasks queued or running, completions included.
  size_t PendingCount() const;

  // The dispatcher the editing controls share.
  static TaskDispatcher& Shared();

 private:
  struct HandOver {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
  };
  struct Task {
    Work Run;
    Work Complete;
  };
  void WorkerLoop();

  UiThreadQueue& FQueue;
  const int32_t FWorkerCount;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::deque<Task> FTasks;
  std::vector<std::shared_ptr<HandOver>> FHandOvers;  // completions posted and not yet run
  size_t FRunning = 0;
  bool FStopping = false;
  std::vector<std::thread> FWorkers;
};

}  // namespace platform
