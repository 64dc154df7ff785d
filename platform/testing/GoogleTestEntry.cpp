// The entry of every test binary: GoogleTest's own, with a watchdog. A test that hangs would
// otherwise end only at CTest's timeout, which kills the process before it can say anything: the
// binaries run with brief output, so nothing would name the test. The watchdog names the test
// that has run too long, and the test's place, then ends the process with a failure.
//
// OFFICE_TEST_WATCHDOG_SECONDS sets the limit for one test (default 600; 0 turns it off).

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class TTestWatchdog : public ::testing::EmptyTestEventListener {
 public:
  explicit TTestWatchdog(std::chrono::seconds ALimit) : FLimit(ALimit), FThread([this] { Watch(); }) {}
  ~TTestWatchdog() override {
    {
      const std::lock_guard lock(FMutex);
      FTerminate = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

  void OnTestStart(const ::testing::TestInfo& AInfo) override {
    const std::lock_guard lock(FMutex);
    FRunning = std::string(AInfo.test_suite_name()) + "." + AInfo.name();
    FPlace = std::string(AInfo.file() ? AInfo.file() : "?") + ":" + std::to_string(AInfo.line());
    FStarted = std::chrono::steady_clock::now();
    ++FGeneration;
    FChanged.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::lock_guard lock(FMutex);
    FRunning.clear();
    ++FGeneration;
    FChanged.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(FMutex);
    while (!FTerminate) {
      if (FRunning.empty()) {
        FChanged.wait(lock);
        continue;
      }
      const uint64_t generation = FGeneration;
      const bool changed = FChanged.wait_until(lock, FStarted + FLimit,
                                               [&] { return FTerminate || FGeneration != generation; });
      if (changed) continue;
      std::fprintf(stderr, "\n%s (%s) has run for over %lld s: ending the test process\n", FRunning.c_str(),
                   FPlace.c_str(), static_cast<long long>(FLimit.count()));
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
  }

  const std::chrono::seconds FLimit;
  std::mutex FMutex;
  std::condition_variable FChanged;
  // Guarded by FMutex.
  std::string FRunning;
  std::string FPlace;
  std::chrono::steady_clock::time_point FStarted;
  uint64_t FGeneration = 0;
  bool FTerminate = false;
  std::thread FThread;  // last: it starts once the fields above are made
};

std::chrono::seconds WatchdogLimit() {
  const char* text = std::getenv("OFFICE_TEST_WATCHDOG_SECONDS");
  if (text == nullptr || *text == '\0') return std::chrono::seconds(600);
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return *end == '\0' && value >= 0 ? std::chrono::seconds(value) : std::chrono::seconds(600);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::chrono::seconds limit = WatchdogLimit();
  // The listener list owns what it is given; the watchdog is released from it before the end of
  // main so that its thread is joined while the process is still whole.
  TTestWatchdog* watchdog = limit.count() > 0 ? new TTestWatchdog(limit) : nullptr;
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  if (watchdog) listeners.Append(watchdog);
  const int result = RUN_ALL_TESTS();
  if (watchdog) delete listeners.Release(watchdog);
  return result;
}
