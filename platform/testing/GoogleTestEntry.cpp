// The entry of every test binary: GoogleTest's own, with a watchdog. A test that hangs would
// otherwise end only at CTest's timeout, which kills the process before it can say anything: the
// binaries run with brief output, so nothing would name the test. The watchdog names the test
// that has run too long, and the test's place, then ends the process with a failure.
//
// OFFICE_TEST_WATCHDOG_SECONDS sets the limit for one test (default 600; 0 turns it off).
//
// It also gives every test the project's own fonts: a binary run by hand, outside CTest, reads the
// same font configuration as under CTest, and a binary that measures text (one that links the
// toolkit's painting) fails at once, naming the font files that are missing, instead of measuring
// with whatever face the machine offers in their place.
//
// OFFICE_TEST_PROCESS_LOCALE (ru_RU.UTF-8 in the CTest entries named *_ru_RU) sets the C library's
// locale before the first test, so that the writers' round trips also run as on a Russian desktop.
//
// OFFICE_TEST_SKIP_EXIT_CODE (set, with CTest's SKIP_RETURN_CODE, on the entries whose tests skip
// where a tool is missing) makes a run in which no test failed and at least one skipped end with
// that code, so that CTest reports the entry skipped; a run with a failure still fails. Reading
// "[  SKIPPED ]" in the output instead would report an entry skipped whatever its other tests did,
// and a failing test beside a skipped one would go unseen. A run by hand ends with 0 as ever.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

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

// The faces the test fonts' configuration pins, one file of each package that build.sh deps
// installs for them.
struct TTestFont {
  const char* File;
  const char* Package;
};
constexpr TTestFont TestFonts[] = {
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "fonts-liberation2"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "fonts-liberation2"},
    {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "fonts-liberation2"},
    {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", "fonts-crosextra-carlito"},
    {"/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf", "fonts-crosextra-caladea"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", "fonts-dejavu-extra"},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"},
};

// Fails the run before its first test when a binary that measures text lacks a test font.
class TTestFontsCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    // Only the binaries that link the toolkit's painting measure text.
    void* gui = dlopen("libQt6Gui.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (gui == nullptr) return;
    dlclose(gui);
    std::string missing;
    for (const TTestFont& font : TestFonts) {
      struct stat info {};
      if (stat(font.File, &info) != 0)
        missing += std::string("\n  ") + font.File + " (package " + font.Package + ")";
    }
    if (!missing.empty())
      FAIL() << "the fonts that tests measure with are missing:" << missing << "\nrun ./build.sh deps";
  }
};

// Runs every test under the C library locale that OFFICE_TEST_PROCESS_LOCALE names, as a program
// runs on a desktop of that locale; skips them all, saying why, where the machine lacks it.
class TProcessLocale : public ::testing::Environment {
 public:
  explicit TProcessLocale(std::string AName) : FName(std::move(AName)) {}
  void SetUp() override {
    if (std::setlocale(LC_ALL, FName.c_str()) == nullptr)
      GTEST_SKIP() << "the locale " << FName << " is not installed (./build.sh deps generates it)";
  }

 private:
  std::string FName;
};

// The exit code OFFICE_TEST_SKIP_EXIT_CODE names (2 to 255: 1 is a failure's); none when it is
// unset or not such a number.
std::optional<int> SkipExitCode() {
  const char* text = std::getenv("OFFICE_TEST_SKIP_EXIT_CODE");
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 2 || value > 255) return std::nullopt;
  return static_cast<int>(value);
}

// Whether a test, a suite's set-up or the whole run's set-up skipped.
bool AnythingSkipped(const ::testing::UnitTest& AUnitTest) {
  if (AUnitTest.skipped_test_count() > 0 || AUnitTest.ad_hoc_test_result().Skipped()) return true;
  for (int i = 0; i < AUnitTest.total_test_suite_count(); ++i)
    if (AUnitTest.GetTestSuite(i)->ad_hoc_test_result().Skipped()) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef OFFICE_TEST_FONTCONFIG_FILE
  // CTest sets it; a run by hand gets the same file (0: keep a value already set).
  setenv("FONTCONFIG_FILE", OFFICE_TEST_FONTCONFIG_FILE, 0);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TTestFontsCheck);
  if (const char* locale = std::getenv("OFFICE_TEST_PROCESS_LOCALE"); locale != nullptr && *locale != '\0')
    ::testing::AddGlobalTestEnvironment(new TProcessLocale(locale));
  const std::chrono::seconds limit = WatchdogLimit();
  // The listener list owns what it is given; the watchdog is released from it before the end of
  // main so that its thread is joined while the process is still whole.
  TTestWatchdog* watchdog = limit.count() > 0 ? new TTestWatchdog(limit) : nullptr;
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  if (watchdog) listeners.Append(watchdog);
  const int result = RUN_ALL_TESTS();
  if (watchdog) delete listeners.Release(watchdog);
  // A failure wins over a skip: the run fails whatever else skipped.
  if (const std::optional<int> skipped = SkipExitCode();
      result == 0 && skipped && AnythingSkipped(*::testing::UnitTest::GetInstance()))
    return *skipped;
  return result;
}
