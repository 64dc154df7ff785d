#include "platform/core/UiThreadQueue.h"

#include <algorithm>
#include <utility>

namespace platform {

UiThreadQueue& UiThreadQueue::Default() {
  static UiThreadQueue queue;
  return queue;
}

void UiThreadQueue::Enqueue(const void* AOwner, Procedure AProcedure) {
  if (!AProcedure) return;
  std::function<void()> wakeUp;
  {
    std::lock_guard<std::mutex> lock(FLock);
    FItems.push_back(Item{AOwner, std::move(AProcedure)});
    wakeUp = FWakeUp;
  }
  if (wakeUp) wakeUp();
}

size_t UiThreadQueue::Drain() {
  std::deque<Item> items;
  std::function<void(std::exception_ptr)> handler;
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FHolds > 0) return 0;
    items.swap(FItems);
    handler = FExceptionHandler;
  }
  std::exception_ptr first;
  for (Item& item : items) {
    try {
      item.Work();
    } catch (...) {
      if (handler)
        handler(std::current_exception());
      else if (!first)
        first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  return items.size();
}

void UiThreadQueue::SetExceptionHandler(std::function<void(std::exception_ptr)> AHandler) {
  std::lock_guard<std::mutex> lock(FLock);
  FExceptionHandler = std::move(AHandler);
}

void UiThreadQueue::RemoveOwner(const void* AOwner) {
  std::lock_guard<std::mutex> lock(FLock);
  FItems.erase(
      std::remove_if(FItems.begin(), FItems.end(), [&](const Item& AItem) { return AItem.Owner == AOwner; }),
      FItems.end());
}

size_t UiThreadQueue::PendingCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FItems.size();
}

void UiThreadQueue::SetWakeUp(std::function<void()> AWakeUp) {
  std::lock_guard<std::mutex> lock(FLock);
  FWakeUp = std::move(AWakeUp);
}

void UiThreadQueue::Hold() {
  std::lock_guard<std::mutex> lock(FLock);
  ++FHolds;
}

void UiThreadQueue::Release() {
  std::function<void()> wakeUp;
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FHolds > 0) --FHolds;
    if (FHolds == 0 && !FItems.empty()) wakeUp = FWakeUp;
  }
  if (wakeUp) wakeUp();
}

bool UiThreadQueue::Held() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FHolds > 0;
}

}  // namespace platform
