#pragma once

#include <gtest/gtest.h>

#include <string>

// Two layout dumps alike, or where they part, with some of each on either side.
inline ::testing::AssertionResult SameLayoutDumps(const std::string& ALive, const std::string& AFresh) {
  if (ALive == AFresh) return ::testing::AssertionSuccess();
  size_t differ = 0;
  while (differ < ALive.size() && differ < AFresh.size() && ALive[differ] == AFresh[differ]) ++differ;
  const size_t shown = differ > 200 ? differ - 200 : 0;
  return ::testing::AssertionFailure()
         << "the layouts differ at " << differ << ":\n  live  " << ALive.substr(shown, 400) << "\n  fresh "
         << AFresh.substr(shown, 400);
}
