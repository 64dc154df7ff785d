#pragma once

// Test helpers that every test binary shares.

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"

// Expects STATEMENT to throw EXCEPTION (or a subclass) whose message is MESSAGE.
#define EXPECT_THROW_MESSAGE(STATEMENT, EXCEPTION, MESSAGE)                                      \
  do {                                                                                           \
    try {                                                                                        \
      STATEMENT;                                                                                 \
      ADD_FAILURE() << "no exception from " #STATEMENT;                                          \
    } catch (const EXCEPTION& e) {                                                               \
      EXPECT_EQ(platform::ToUtf8(e.Message()), platform::ToUtf8(String(MESSAGE))) << #STATEMENT; \
    }                                                                                            \
  } while (false)
