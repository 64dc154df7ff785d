// Tests that pass, skip and fail on purpose, for `.ci/skip-reports.py` alone: run through CTest
// with a filter per case, they show how the tests' entry (GoogleTestEntry.cpp) reports a run that
// mixes them. Not a test binary of the tree: nothing else runs it.
#include <gtest/gtest.h>

TEST(TdxSkipReportProbe, Passes) { SUCCEED(); }

TEST(TdxSkipReportProbe, Skips) { GTEST_SKIP() << "skipped on purpose: the tool it needs is missing"; }

TEST(TdxSkipReportProbe, Fails) { ADD_FAILURE() << "failed on purpose: a fault beside a skipped test"; }
