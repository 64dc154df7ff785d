/*
 * Builds a two-row text table from the same macros a library would use and checks it against the
 * process-wide Localizer. The tests follow a row from its definition through registration and
 * translation to the text a caller gets under a chosen locale. The table and the Localizer outlive
 * each test, so what one test registers or translates is visible to the next unless it is taken
 * out again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"

using platform::Localizer;
using platform::ResourceString;

namespace {

// A table written the way a library's Texts.def expands, row by row.
OFFICE_TEXT_DEFINE(sdxTextTableTestOne, u"One", u"\u041E\u0434\u0438\u043D")
OFFICE_TEXT_DEFINE(sdxTextTableTestTwo, u"Two")

// clang-format off
constexpr platform::TextTableRow kTextTableTestRows[] = {
    OFFICE_TEXT_ROW(sdxTextTableTestOne, u"One", u"\u041E\u0434\u0438\u043D")
    OFFICE_TEXT_ROW(sdxTextTableTestTwo, u"Two")
};
// clang-format on

constinit platform::TextTable gTextTableTest{u"Text table test", kTextTableTestRows};

}  // namespace

TEST(TextTable, RowsCarryTheirIdentifierEnglishAndRussianTexts) {
  // ASSERT stops the test here if the count is wrong, since the lines below index both rows.
  ASSERT_EQ(gTextTableTest.Rows().size(), 2u);
  EXPECT_STREQ(sdxTextTableTestOne.Identifier, "sdxTextTableTestOne");
  EXPECT_EQ(String(sdxTextTableTestOne.DefaultText), u"One");
  // The row points at the ResourceString object itself, so identity is compared, not text.
  EXPECT_EQ(gTextTableTest.Rows()[0].Text, &sdxTextTableTestOne);
  EXPECT_EQ(String(gTextTableTest.Rows()[0].Russian), u"\u041E\u0434\u0438\u043D");
  // A row written without a Russian text holds a null pointer, not an empty string.
  EXPECT_EQ(gTextTableTest.Rows()[1].Russian, nullptr);
}

TEST(TextTable, RegistrationListsTheRowsAndTranslatesThemOnce) {
  Localizer& localizer = Localizer::Instance();
  // Holds only while the table is out of the Localizer, which is why this test ends with
  // Unregister; a repeated run in the same process would otherwise fail here.
  EXPECT_FALSE(localizer.IsRegistered("sdxTextTableTestOne"));
  gTextTableTest.Register();
  EXPECT_EQ(localizer.ProductStrings(u"Text table test"),
            (std::vector<const ResourceString*>{&sdxTextTableTestOne, &sdxTextTableTestTwo}));
  EXPECT_EQ(localizer.Translation(1049, "sdxTextTableTestOne"), String(u"\u041E\u0434\u0438\u043D"));
  // The lookup reports a missing translation as nullopt; falling back to English is left to
  // GetResourceString, as the locale scope below shows with "Two".
  EXPECT_EQ(localizer.Translation(1049, "sdxTextTableTestTwo"), std::nullopt);

  // A repeated registration changes nothing, not even a translation replaced meanwhile.
  localizer.AddTranslation(1049, "sdxTextTableTestOne", u"x");
  gTextTableTest.Register();
  EXPECT_EQ(localizer.Translation(1049, "sdxTextTableTestOne"), String(u"x"));

  // Taken out and registered anew, the table lists and translates its rows again.
  gTextTableTest.Unregister();
  EXPECT_FALSE(localizer.IsRegistered("sdxTextTableTestOne"));
  EXPECT_TRUE(localizer.ProductStrings(u"Text table test").empty());
  gTextTableTest.Register();
  EXPECT_TRUE(localizer.IsRegistered("sdxTextTableTestTwo"));
  // The replaced "x" has not survived the round trip through Unregister and Register.
  EXPECT_EQ(localizer.Translation(1049, "sdxTextTableTestOne"), String(u"\u041E\u0434\u0438\u043D"));

  {
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(platform::GetResourceString(sdxTextTableTestOne), u"\u041E\u0434\u0438\u043D");
    EXPECT_EQ(platform::GetResourceString(sdxTextTableTestTwo), u"Two");
  }
  // The scope has ended, so the earlier locale applies again.
  EXPECT_EQ(platform::GetResourceString(sdxTextTableTestOne), u"One");
  gTextTableTest.Unregister();
}

TEST(TextTable, ARemovedTranslationShowsTheEnglishText) {
  Localizer& localizer = Localizer::Instance();
  // The table is not registered here: a translation can be added and found by identifier alone.
  localizer.AddTranslation(1049, "sdxTextTableTestTwo", u"\u0414\u0432\u0430");
  const TdxLocaleScope russian(1049);
  EXPECT_EQ(platform::GetResourceString(sdxTextTableTestTwo), u"\u0414\u0432\u0430");
  localizer.RemoveTranslation(1049, "sdxTextTableTestTwo");
  localizer.RemoveTranslation(1049, "sdxTextTableTestTwo");  // nothing left to remove
  localizer.RemoveTranslation(1036, "sdxTextTableTestTwo");  // a locale without a table
  EXPECT_EQ(platform::GetResourceString(sdxTextTableTestTwo), u"Two");
  EXPECT_EQ(localizer.Translation(1049, "sdxTextTableTestTwo"), std::nullopt);
}
