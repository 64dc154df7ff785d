/*
 * Checks the helpers shared by the dialogs: the unit table, conversion between model values and
 * edit text, range messages, spin steps and whole number checks. The expected texts depend on two
 * process-wide settings, the number format and the interface language, which the fixture pins
 * before each test and puts back afterwards. Some tests override them locally to see Russian
 * output.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Pins the user's number format and the interface language for one test.
class TdxDialogFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default settings are global, so they are saved before being replaced; otherwise later
    // tests in the same process would inherit the pinned format.
    FSavedSettings = platform::FormatSettings::Default();
    platform::FormatSettings settings = platform::FormatSettings::Invariant();
    platform::FormatSettings::SetDefault(settings);
    FEnglish.emplace(0);
  }
  void TearDown() override {
    platform::FormatSettings::SetDefault(FSavedSettings);
    FEnglish.reset();
  }
  const IdxDocumentModelUnitConverter& Converter() const { return *FModel.UnitConverter(); }

  TdxDocumentModel FModel;
  platform::FormatSettings FSavedSettings;
  // Held in an optional so that the scope can begin in SetUp and end in TearDown instead of living
  // as long as the fixture object.
  std::optional<TdxLocaleScope> FEnglish;
};

TEST_F(TdxDialogFrameworkTest, UnitTableGivesTypeAndSuffix) {
  struct Case {
    TdxRichEditDocumentUnit Unit;
    TdxMeasurementType Type;
    String English;
    String Russian;
  };
  const Case cases[] = {
      {TdxRichEditDocumentUnit::Document, TdxMeasurementType::mtInch, u"\"", u"\""},
      {TdxRichEditDocumentUnit::Inch, TdxMeasurementType::mtInch, u"\"", u"\""},
      {TdxRichEditDocumentUnit::Millimeter, TdxMeasurementType::mtMillimeter, u" mm", u"мм"},
      {TdxRichEditDocumentUnit::Centimeter, TdxMeasurementType::mtCentimeter, u" cm", u"см"},
      {TdxRichEditDocumentUnit::Point, TdxMeasurementType::mtPoint, u" pt", u" пт"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    EXPECT_EQ(GetMeasurementType(c.Unit), c.Type);
    EXPECT_EQ(GetUnitTypeDescription(c.Unit), c.English);
    // Nested in the loop body, so it ends with each pass and the next unit's English suffix is
    // read under the fixture's language again.
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(GetUnitTypeDescription(c.Unit), c.Russian);
  }
  // Document units are never shown as such: dialogs display them as inches, which is why both
  // share a row's values above.
  EXPECT_EQ(DialogUnitType(TdxRichEditDocumentUnit::Document), TdxRichEditDocumentUnit::Inch);
}

TEST_F(TdxDialogFrameworkTest, DocumentUnitShowsInchesWithQuoteSuffix) {
  const TdxMeasurementHelper helper =
      CreateUnitMeasurementHelper(TdxRichEditDocumentUnit::Document, -22, 22, 2, 0.1);
  EXPECT_EQ(helper.SetMeasurementValue(Converter(), 1440), u"1\"");
  EXPECT_EQ(helper.SetMeasurementValue(Converter(), 2160), u"1.5\"");
  // A missing value, such as a property that differs across the selection, shows as empty text and
  // not as 0.
  EXPECT_EQ(helper.SetMeasurementValue(Converter(), std::nullopt), u"");
  EXPECT_EQ(helper.GetMeasurementValue(Converter(), u"1.25\"", true), 1800);
  // The suffix is optional when reading: 0.5 * 1440 = 720.
  EXPECT_EQ(helper.GetMeasurementValue(Converter(), u"0.5", true), 720);
  EXPECT_EQ(helper.GetMeasurementValue(Converter(), u"abc", true), std::nullopt);
  // The last argument turns on the range check. 23 exceeds the maximum of 22 and is rejected like
  // unreadable text, while without the check it converts normally.
  EXPECT_EQ(helper.GetMeasurementValue(Converter(), u"23", true), std::nullopt);
  EXPECT_EQ(helper.GetMeasurementValue(Converter(), u"23", false), 23 * 1440);
}

TEST_F(TdxDialogFrameworkTest, CentimetresTakeTheRussianSuffixAfterASpace) {
  const TdxLocaleScope russian(1049);
  // The language scope supplies the suffix and these settings the decimal comma, so both must be
  // switched. TearDown restores the settings even though this test does not.
  platform::FormatSettings::SetDefault(platform::FormatSettings::ForLocale(1049));
  const TdxMeasurementHelper cm =
      CreateUnitMeasurementHelper(TdxRichEditDocumentUnit::Centimeter, -22, 22, 2, 0.1);
  // The table's Russian suffix for centimetres has no leading space, so the helper has to add one;
  // the one for points already has it and must not get a second.
  EXPECT_EQ(cm.SetMeasurementValue(Converter(), 1440), u"2,54 см");
  // Typed without the space, the value reads the same.
  EXPECT_EQ(cm.GetMeasurementValue(Converter(), u"2,54см", true), 1440);
  EXPECT_EQ(cm.GetMeasurementValue(Converter(), u"2,54 см", true), 1440);
  // The bounds are passed in inches and converted to the display unit: -22 * 2.54 = -55.88.
  EXPECT_EQ(cm.MinValue(), -55.88);
  const TdxMeasurementHelper pt = CreatePointsMeasurementHelper(0, 1584, 2, 6);
  EXPECT_EQ(pt.SetMeasurementValue(Converter(), 240), u"12 пт");
}

TEST_F(TdxDialogFrameworkTest, PointsEditAcceptsItsBoundsOnly) {
  const TdxMeasurementHelper pt = CreatePointsMeasurementHelper(0, 1584, 2, 6);
  EXPECT_EQ(pt.ValidateMeasurement(u"1584 pt"), std::nullopt);
  EXPECT_EQ(pt.ValidateMeasurement(u"0"), std::nullopt);
  // Values beyond either bound and text that is no number all get the same message naming the
  // range.
  for (const String bad : {u"1585 pt", u"-1", u"x"}) {
    SCOPED_TRACE(std::string(bad.begin(), bad.end()));
    EXPECT_EQ(pt.ValidateMeasurement(bad), String(u"The measurement must be between 0 pt and 1584 pt."));
  }
  // A point is 20 twips, so 12 * 20 = 240.
  EXPECT_EQ(pt.GetMeasurementValue(Converter(), u"12 pt", true), 240);
}

TEST_F(TdxDialogFrameworkTest, IncrementStepsToMultiplesInsideTheRange) {
  const TdxMeasurementHelper pt = CreatePointsMeasurementHelper(0, 1584, 2, 6);
  EXPECT_EQ(pt.IncrementValue(0, true), 6);
  // Steps go to the next multiple of 6, not by 6 from the current value: 7 gives 12 up and 6 down,
  // never 13 or 1.
  EXPECT_EQ(pt.IncrementValue(7, true), 12);
  EXPECT_EQ(pt.IncrementValue(7, false), 6);
  EXPECT_EQ(pt.IncrementValue(3, false), 0);
  // At the maximum a further step up leaves the value as it is.
  EXPECT_EQ(pt.IncrementValue(1584, true), 1584);
}

TEST_F(TdxDialogFrameworkTest, SpinEditNumberValidation) {
  struct Case {
    String Text;
    // Min and Max are the bounds passed by the caller, EditMin and EditMax those of the edit
    // itself. When all four are 0 no range applies, so 123456 is accepted.
    int32_t Min, Max, EditMin, EditMax;
    std::optional<String> Error;
  };
  const String range = u"The number must be between 1 and 10.";
  // Fractions, letters and empty text are refused as not being numbers before the range is
  // considered.
  const String invalid = u"This is not a valid number.";
  const Case cases[] = {
      {u"0", 1, 10, 0, 0, range},
      {u"11", 1, 10, 0, 0, range},
      {u"1", 1, 10, 0, 0, std::nullopt},
      {u"10", 1, 10, 0, 0, std::nullopt},
      {u"1,5", 1, 10, 0, 0, invalid},
      {u"abc", 1, 10, 0, 0, invalid},
      {u"", 1, 10, 0, 0, invalid},
      {u"123456", 0, 0, 0, 0, std::nullopt},
      // Bounds of 0 take the edit's own.
      {u"11", 0, 0, 1, 10, range},
      {u"5", 0, 0, 1, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
    EXPECT_EQ(ValidateSpinEditNumber(c.Text, c.Min, c.Max, c.EditMin, c.EditMax), c.Error);
  }
}

}  // namespace
