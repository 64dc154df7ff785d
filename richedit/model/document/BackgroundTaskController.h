#pragma once

#include <atomic>
#include <memory>

#include "richedit/model/document/UriOfficeImage.h"

namespace platform {
class TaskDispatcher;
}

// The thread-pool service that an editing control registers with its document: each task runs
// on a worker of the shared task dispatcher, then completes on the UI thread. Tasks still running
// when the controller goes are asked to stop through their cancel status; their completions still
// run, so every waiting picture learns that its load ended.
class TdxBackgroundTaskController : public IdxThreadPoolService {
 public:
  explicit TdxBackgroundTaskController(platform::TaskDispatcher& ADispatcher);
  ~TdxBackgroundTaskController() override;
  TdxBackgroundTaskController(const TdxBackgroundTaskController&) = delete;
  TdxBackgroundTaskController& operator=(const TdxBackgroundTaskController&) = delete;

  void AddTask(std::shared_ptr<IdxTask> ATask) override;

 private:
  platform::TaskDispatcher& FDispatcher;  // not owned
  std::shared_ptr<std::atomic<bool>> FCancelled = std::make_shared<std::atomic<bool>>(false);
};
