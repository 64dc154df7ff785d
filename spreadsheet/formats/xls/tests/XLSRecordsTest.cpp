#include <gtest/gtest.h>

#include "spreadsheet/formats/xls/XLSRecords.h"

TEST(TdxXLSReader, RKValuesDecode) { EXPECT_EQ(dxXLSDecodeRK(0x00000006u), 1.0); }
