#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formats/xls/XLSTexts.h"

TEST(SpreadSheetXLSTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(SpreadSheetXLSTextTable());
}

// The descriptions as the file dialogs show them, read from the formats themselves.
TEST(SpreadSheetXLSTexts, FormatDescriptionsInRussian) {
  const TdxLocaleScope russian(1049);
  EXPECT_EQ(platform::ToUtf8(dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>()->GetDescription()),
            "Двоичная книга");
  EXPECT_EQ(platform::ToUtf8(dxSpreadSheetFormat<TdxSpreadSheetXLTFormat>()->GetDescription()),
            "Шаблон двоичной книги");
}
