#include <gtest/gtest.h>

#include <string>

#include "platform/core/FormatSettings.h"
#include "platform/testing/ProcessLocaleScope.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/tests/TestSheet.h"

namespace {

// The user's settings as a bare environment (no locale variables) gives them, for one test.
class BareEnvironmentScope {
 public:
  BareEnvironmentScope() : FSaved(platform::FormatSettings::Default()) {
    FEnvironment.Set(nullptr, nullptr, nullptr);
    platform::FormatSettings::SetDefault(platform::FormatSettings::FromEnvironment());
  }
  ~BareEnvironmentScope() { platform::FormatSettings::SetDefault(FSaved); }

 private:
  TdxLocaleEnvironmentScope FEnvironment;
  platform::FormatSettings FSaved;
};

std::string Shown(const String& ACode, double AValue) {
  TdxSpreadSheetNumberFormatResult result;
  TdxSpreadSheetNumberFormat(ACode).Format(platform::Variant(AValue), platform::FormatSettings::Invariant(),
                                           result);
  return platform::ToUtf8(result.Text);
}

}  // namespace

// Settings under the US English id carry its currency symbol, also when no locale is set and the
// invariant rules stand in: a currency code built from them shows "$".
TEST(TdxSpreadSheetCurrencyFormatHelper, UsEnglishSettingsShowTheDollarSign) {
  BareEnvironmentScope bare;
  ASSERT_EQ(platform::FormatSettings::Default().LocaleId, 1033u);
  EXPECT_EQ(platform::ToUtf8(platform::FormatSettings::Default().CurrencyString), "$");
  for (int32_t id : {5, 7}) {
    SCOPED_TRACE(id);
    const String code = dxSpreadSheetBuiltInCurrencyFormatCode(id);
    EXPECT_EQ(code.find(u'\u00A4'), String::npos);
    EXPECT_EQ(Shown(code, 1234.5).substr(0, 1), "$");
  }
  TdxSpreadSheetControlFormatSettings settings(nullptr, 1033);
  EXPECT_EQ(platform::ToUtf8(settings.CurrencyFormat), "$");
  EXPECT_EQ(Shown(TdxSpreadSheetCurrencyFormatHelper::GetFormat(settings, u"#,##0.00"), 1234.5), "$1,234.50");

  // Typed currency in a sheet made under these settings.
  TTestSheet sheet;
  TdxSpreadSheetCell* cell = sheet.Cell(0, 0);
  cell->SetText(u"$1,234.50");
  EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), "$1,234.50 ");  // "_)" keeps room for ")"
}
