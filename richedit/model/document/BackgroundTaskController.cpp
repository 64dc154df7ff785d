#include "richedit/model/document/BackgroundTaskController.h"

#include <utility>

#include "platform/core/TaskDispatcher.h"

TdxBackgroundTaskController::TdxBackgroundTaskController(platform::TaskDispatcher& ADispatcher)
    : FDispatcher(ADispatcher) {}

TdxBackgroundTaskController::~TdxBackgroundTaskController() { FCancelled->store(true); }

void TdxBackgroundTaskController::AddTask(std::shared_ptr<IdxTask> ATask) {
  if (!ATask) return;
  // The status travels from the worker to the completion; the worker waits for the completion,
  // so the two never touch it at the same time.
  auto status = std::make_shared<TdxTaskCompletedStatus>(TdxTaskCompletedStatus::Fail);
  std::shared_ptr<std::atomic<bool>> cancelled = FCancelled;
  FDispatcher.AddTask(
      [ATask, status, cancelled] {
        if (cancelled->load()) {
          *status = TdxTaskCompletedStatus::Cancelled;
          return;
        }
        try {
          *status = ATask->Run([cancelled] { return cancelled->load(); });
        } catch (...) {
          // A task's failure stays with the task; the worker lives on for the next one.
          *status = TdxTaskCompletedStatus::Fail;
        }
      },
      [ATask, status] { ATask->OnComplete(*status); });
}
