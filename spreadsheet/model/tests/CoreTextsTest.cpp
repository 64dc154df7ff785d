#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormats.h"

TEST(SpreadSheetCoreTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(SpreadSheetCoreTextTable());
}

TEST(SpreadSheetCoreTexts, TheOpenDialogFilterStartsWithTheRussianAllSupportedEntry) {
  const TdxLocaleScope russian(1049);
  const std::string filter = platform::ToUtf8(dxSpreadSheetFormatsRepository().GetOpenDialogFilter());
  EXPECT_EQ(filter.rfind("Все поддерживаемые|", 0), 0u) << filter;
}

TEST(SpreadSheetCoreTexts, TheUngroupStepIsSpelledRightInRussian) {
  const TdxLocaleScope russian(1049);
  EXPECT_EQ(platform::GetResourceString(sdxActionDeleteGroup), u"Разгруппировать");
}
