#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "platform/testing/LocaleScope.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace {

// A settings object of a chosen locale, as a file format makes its own.
class TdxLocaleFormatSettings : public TdxSpreadSheetFormatSettings {
 public:
  explicit TdxLocaleFormatSettings(uint32_t ALocale)
      : TdxSpreadSheetFormatSettings(NoUpdate{}), FLocale(ALocale) {
    UpdateSettings();
  }
  uint32_t GetLocaleID() const override { return FLocale; }

 private:
  uint32_t FLocale;
};

}  // namespace

TEST(TdxSpreadSheetFormatSettings, BreakCharsHoldBracketsOnlyInA1Style) {
  TdxSpreadSheetFormatSettings settings;
  EXPECT_NE(settings.BreakChars.find(u'['), String::npos);
  EXPECT_NE(settings.BreakChars.find(u']'), String::npos);
  settings.R1C1Reference = true;
  settings.UpdateBreakChars();
  EXPECT_EQ(settings.BreakChars.find(u'['), String::npos);
  EXPECT_EQ(settings.BreakChars.find(u']'), String::npos);
  for (Char c : String(u"\t\n\r$\"!:'(){}+-*/^&<=> ,%;"))
    EXPECT_NE(settings.BreakChars.find(c), String::npos) << static_cast<int>(c);
}

TEST(TdxSpreadSheetFormatSettings, OperatorTextsInOperationOrder) {
  TdxSpreadSheetFormatSettings settings;
  EXPECT_EQ(settings.Operation(TdxSpreadSheetFormulaOperation::opNE), u"<>");
  EXPECT_EQ(settings.Operation(TdxSpreadSheetFormulaOperation::opIsect), u" ");
  EXPECT_EQ(settings.Operation(TdxSpreadSheetFormulaOperation::opRange), u":");
  EXPECT_EQ(settings.Operation(TdxSpreadSheetFormulaOperation::opUplus), u"");
  EXPECT_EQ(settings.ArraySeparator, u';');
}

TEST(TdxSpreadSheetFormatSettings, AssignFromTheBaseCopiesOnlyLocaleAndDateSystem) {
  TdxSpreadSheetCustomFormatSettings base;
  base.Data.DecimalSeparator = u',';
  base.DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1904;
  TdxSpreadSheetFormatSettings settings;
  settings.ArraySeparator = u'|';
  settings.R1C1Reference = true;
  settings.Assign(base);
  EXPECT_EQ(settings.DecimalSeparator(), u',');
  EXPECT_EQ(settings.DateTimeSystem, TdxSpreadSheetDateTimeSystem::dts1904);
  EXPECT_EQ(settings.ArraySeparator, u'|');
  EXPECT_TRUE(settings.R1C1Reference);

  TdxSpreadSheetFormatSettings copy;
  copy.Assign(settings);
  EXPECT_EQ(copy.ArraySeparator, u'|');
  EXPECT_TRUE(copy.R1C1Reference);
  copy.UpdateSettings();
  EXPECT_EQ(copy.DateTimeSystem, TdxSpreadSheetDateTimeSystem::dts1900);
}

TEST(TdxSpreadSheetFormatSettings, FunctionNamesAreUpperCase) {
  static const platform::ResourceString sdxTestFunctionName{"sdxTestFunctionName", u"Sumif"};
  TdxSpreadSheetFormatSettings settings;
  EXPECT_EQ(settings.GetFunctionName(sdxTestFunctionName), u"SUMIF");
}

TEST(TdxSpreadSheetControlFormatSettings, LocaleDataComesFromTheObjectsOwnLocale) {
  const platform::FormatSettings& processBefore = platform::FormatSettings::Default();
  const Char processDecimal = processBefore.DecimalSeparator;
  TdxLocaleFormatSettings russian(1049);
  TdxLocaleFormatSettings english(1033);
  EXPECT_EQ(russian.DecimalSeparator(), u',');
  EXPECT_EQ(english.DecimalSeparator(), u'.');
  EXPECT_EQ(platform::FormatSettings::Default().DecimalSeparator, processDecimal);

  TdxSpreadSheet spreadSheet;
  spreadSheet.FormatSettings().SetLocaleID(1049);
  EXPECT_EQ(spreadSheet.FormatSettings().DecimalSeparator(), u',');
  // A list separator equal to the decimal separator is replaced, and the array separator follows.
  EXPECT_NE(spreadSheet.FormatSettings().ListSeparator(), u',');
  EXPECT_EQ(spreadSheet.FormatSettings().ArraySeparator,
            spreadSheet.FormatSettings().ListSeparator() == u';' ? u':' : u';');
  spreadSheet.FormatSettings().SetLocaleID(1033);
  EXPECT_EQ(spreadSheet.FormatSettings().DecimalSeparator(), u'.');
  EXPECT_EQ(spreadSheet.FormatSettings().ListSeparator(), u',');
  EXPECT_EQ(spreadSheet.FormatSettings().ArraySeparator, u';');
}

TEST(TdxSpreadSheetCoreTexts, RussianTextsReplaceTheEnglishUnderLocale1049) {
  RegisterSpreadSheetCoreTexts();
  auto& localizer = platform::Localizer::Instance();
  EXPECT_TRUE(localizer.IsRegistered("sdxDefaultSheetCaption"));
  {
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(platform::GetResourceString(sdxTrue), u"Да");
    EXPECT_EQ(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat),
              u"Неподдерживаемый формат документа");
    EXPECT_EQ(platform::GetResourceString(serNAError), u"#N/A");  // same in Russian
    EXPECT_EQ(platform::GetResourceString(sdxErrorInvalidFormula), u"Недопустимая формула \"%s\"");
  }
  EXPECT_EQ(platform::GetResourceString(sdxDefaultSheetCaption), u"Sheet%d");
}

// The comparison of typed texts with the error literals answers at once for most ASCII pairs;
// whatever the route, it finds two texts the same exactly when the locale's folding does.
TEST(TdxSpreadSheetSameText, AgreesWithTheLocalesFoldingOnEveryPair) {
  struct TCase {
    const char16_t* A;
    const char16_t* B;
    int Same;  // 1 the same, 0 different, -1 whatever the folding says
  };
  const TCase cases[] = {
      {u"#N/A", u"#n/a", 1},
      {u"#N/A", u"#N/A", 1},
      {u"#NULL!", u"#NULL", 0},     // lengths differ
      {u"#DIV/0!", u"#DIV/0?", 0},  // a non-letter differs
      {u"#VALUE!", u"#VALUF!", 0},  // letters differ
      {u"=A1+1", u"#REF!", 0},
      {u"", u"", 1},
      {u"", u"#N/A", 0},
      {u"strasse", u"STRASSE", 1},
      {u"Stra\u00DFe", u"STRASSE", -1},  // full folding changes the length
      {u"\u212A", u"k", 1},              // the Kelvin sign folds to an ASCII letter
      {u"#\u041D/\u0414", u"#\u043D/\u0434", 1},
      {u"#\u041D/\u0414", u"#N/A", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(String(c.A) + u" / " + c.B));
    const bool folded = platform::text::AnsiSameText(c.A, c.B);
    if (c.Same >= 0) {
      EXPECT_EQ(folded, c.Same == 1);
    }
    EXPECT_EQ(dxSpreadSheetSameText(c.A, c.B), folded);
    EXPECT_EQ(dxSpreadSheetSameText(c.B, c.A), folded);
  }
}
