#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/system/XkbKeyboard.h"

extern char** environ;

namespace {

// A virtual X server of the test's own, stopped at the end.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    // The server picks a free display and writes its number into the pipe.
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::string program = "/usr/bin/Xvfb";
    std::string displayFd = "-displayfd";
    std::string fd = std::to_string(fds[1]);
    std::string noListen = "-nolisten";
    std::string tcp = "tcp";
    char* argv[] = {program.data(), displayFd.data(), fd.data(), noListen.data(), tcp.data(), nullptr};
    if (posix_spawn(&FPid, argv[0], nullptr, nullptr, argv, environ) != 0) FPid = 0;
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (FPid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) FName = ":" + number;
  }
  ~VirtualDisplay() {
    if (FPid <= 0) return;
    ::kill(FPid, SIGTERM);
    int status = 0;
    ::waitpid(FPid, &status, 0);
  }
  bool Started() const { return FPid > 0 && !FName.empty(); }
  const std::string& Name() const { return FName; }

 private:
  pid_t FPid = 0;
  std::string FName;
};

TEST(XkbKeyboard, WithoutADisplayThereIsNoState) {
  platform::XkbKeyboard keyboard(":7999");  // no server listens there
  EXPECT_FALSE(keyboard.Connected());
  EXPECT_EQ(keyboard.CapsLockOn(), std::nullopt);
  EXPECT_FALSE(keyboard.SetCapsLock(true));
}

TEST(XkbKeyboard, ReadsAndLocksCapsLockOfAServer) {
  VirtualDisplay display;
  if (!display.Started()) GTEST_SKIP() << "no virtual X server here";
  std::unique_ptr<platform::XkbKeyboard> keyboard;
  for (int attempt = 0; attempt < 100; ++attempt) {
    keyboard = std::make_unique<platform::XkbKeyboard>(display.Name());
    if (keyboard->Connected()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(keyboard->Connected());
  EXPECT_EQ(keyboard->CapsLockOn(), false);
  ASSERT_TRUE(keyboard->SetCapsLock(true));
  EXPECT_EQ(keyboard->CapsLockOn(), true);
  // Another client sees the same keyboard.
  platform::XkbKeyboard other(display.Name());
  EXPECT_EQ(other.CapsLockOn(), true);
  ASSERT_TRUE(keyboard->SetCapsLock(false));
  EXPECT_EQ(other.CapsLockOn(), false);
}

}  // namespace
