#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace platform {

// Work handed to the UI thread. Any thread may enqueue; the UI thread runs the work in the order
// it was enqueued when it drains the queue (the programs from their event loop, after the wake-up
// call; tests by hand).
class UiThreadQueue {
 public:
  using Procedure = std::function<void()>;

  // The queue the programs drain.
  static UiThreadQueue& Default();

  void Enqueue(const void* AOwner, Procedure AProcedure);
  // Runs what is queued now, oldest first, and returns how many ran. Work that a procedure
  // enqueues waits for the next drain, so a procedure that re-enqueues itself cannot spin here.
  // A procedure that raises does not keep the ones after it from running: its error goes to the
  // exception handler, or, without one, the first error is raised again once all have run.
  size_t Drain();
  // Where the errors of queued work go (the program's exception handler); none to raise them
  // from Drain.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> AHandler);
  // Drops the pending work of an owner that is going away.
  void RemoveOwner(const void* AOwner);
  size_t PendingCount() const;
  // Called after each enqueue, on the enqueuing thread; the event loop posts itself a drain.
  void SetWakeUp(std::function<void()> AWakeUp);
  // While held (holds nest), Drain runs nothing and the work waits: the UI thread holds the queue
  // while it lets the window paint in the middle of changing a document (a long load showing its
  // progress). The last Release wakes the event loop again when work waits.
  void Hold();
  void Release();
  bool Held() const;

 private:
  struct Item {
    const void* Owner;
    Procedure Work;
  };
  mutable std::mutex FLock;
  std::deque<Item> FItems;
  std::function<void()> FWakeUp;
  std::function<void(std::exception_ptr)> FExceptionHandler;
  int32_t FHolds = 0;
};

}  // namespace platform
