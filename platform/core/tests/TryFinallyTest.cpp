/*
 * Checks that cleanup code runs on normal and throwing exits, for the TryFinally function and the
 * ScopeExit guard, and which error the caller sees when cleanup fails too.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/TryFinally.h"

TEST(TryFinally, TheClosingHalfRunsOnEveryWayOut) {
  int closed = 0;
  platform::TryFinally([] {}, [&] { ++closed; });
  EXPECT_THROW(platform::TryFinally([] { throw std::runtime_error("body"); }, [&] { ++closed; }),
               std::runtime_error);
  EXPECT_EQ(closed, 2);
  // The body's return value passes through, and the closing half still runs.
  EXPECT_EQ(platform::TryFinally([] { return 7; }, [&] { ++closed; }), 7);
  EXPECT_EQ(closed, 3);
}

TEST(TryFinally, TheFirstFailureReachesTheCaller) {
  try {
    // Both halves throw different types, so a logic_error replacing the first error would miss the
    // handler below and fail the test.
    platform::TryFinally([] { throw std::runtime_error("body"); }, [] { throw std::logic_error("close"); });
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "body");
  }
  // With a body that succeeds, the closing half's own error is reported.
  EXPECT_THROW(platform::TryFinally([] {}, [] { throw std::logic_error("close"); }), std::logic_error);
}

TEST(ScopeExit, RunsOnceOnEveryWayOutUnlessDismissed) {
  int runs = 0;
  {
    platform::ScopeExit restore([&] { ++runs; });
  }
  try {
    platform::ScopeExit restore([&] { ++runs; });
    throw std::runtime_error("body");
  } catch (const std::runtime_error&) {
  }
  {
    platform::ScopeExit restore([&] { ++runs; });
    restore.Dismiss();
  }
  // The normal exit and the throw count one each; the dismissed guard adds nothing.
  EXPECT_EQ(runs, 2);
  // A failing cleanup never escapes the destructor.
  EXPECT_NO_THROW({ platform::ScopeExit fails([] { throw std::logic_error("cleanup"); }); });
}
