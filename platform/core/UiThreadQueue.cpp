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
  {
    std::lock_guard<std::mutex> lock(FLock);
    items.swap(FItems);
  }
  for (Item& item : items) item.Work();
  return items.size();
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

}  // namespace platform
