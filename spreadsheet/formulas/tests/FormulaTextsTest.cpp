#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/formulas/FormulaTexts.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

TEST(SpreadSheetFormulaTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(SpreadSheetFormulaTextTable());
}

// The categories lead the table in the order of TdxSpreadSheetFunctionType, so each category's
// shown name is its row's text in either language.
TEST(SpreadSheetFormulaTexts, EachCategoryShowsItsRowInRussian) {
  const auto rows = SpreadSheetFormulaTextTable().Rows();
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  for (uint8_t type = 0; type <= static_cast<uint8_t>(TdxSpreadSheetFunctionType::ftEngineering); ++type) {
    ASSERT_LT(type, rows.size());
    ASSERT_NE(rows[type].Russian, nullptr) << rows[type].Text->Identifier;
    EXPECT_EQ(platform::ToUtf8(GetFunctionTypeDisplayName(static_cast<TdxSpreadSheetFunctionType>(type))),
              platform::ToUtf8(rows[type].Russian))
        << rows[type].Text->Identifier;
  }
}
