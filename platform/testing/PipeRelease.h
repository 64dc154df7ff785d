#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// For a test that opens a named pipe and expects the open to return at once: should the open
// wait for a writer instead, the pipe's writing end is opened after a while, which lets it return
// (and the test fail on what it read) rather than hang. Nothing is opened when the scope ends
// first.
class TdxPipeRelease {
 public:
  explicit TdxPipeRelease(std::string APath, std::chrono::seconds AAfter = std::chrono::seconds(5))
      : FPath(std::move(APath)), FThread([this, AAfter] {
          std::unique_lock<std::mutex> held(FLock);
          if (FChanged.wait_for(held, AAfter, [this] { return FDone; })) return;
          const int writer = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (writer >= 0) ::close(writer);
        }) {}
  ~TdxPipeRelease() {
    {
      const std::lock_guard<std::mutex> held(FLock);
      FDone = true;
    }
    FChanged.notify_all();
    FThread.join();
  }
  TdxPipeRelease(const TdxPipeRelease&) = delete;
  TdxPipeRelease& operator=(const TdxPipeRelease&) = delete;

 private:
  std::string FPath;
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FDone = false;
  std::thread FThread;  // last: it starts once the rest is made
};
