#include <gtest/gtest.h>
TEST(TdxSpreadSheetXLSInterop, Placeholder) { GTEST_SKIP() << "pending"; }
