#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"

// A date spells a month after its day's number in the language's case for it ("8 марта", "1 мая")
// where the month alone reads "март", "май"; languages without cases have one form.
TEST(FormatSettings, MonthNamesInBothFormsFromIcu) {
  using platform::FormatSettings;
  const FormatSettings ru = FormatSettings::ForLocale(1049);
  EXPECT_EQ(ru.LongMonthNames[2], u"март");
  EXPECT_EQ(ru.GenitiveMonthNames[2], u"марта");
  EXPECT_EQ(ru.ShortMonthNames[4], u"май");
  EXPECT_EQ(ru.GenitiveShortMonthNames[4], u"мая");
  for (const FormatSettings& one : {FormatSettings::ForLocale(1033), FormatSettings::Invariant()}) {
    SCOPED_TRACE(one.LocaleId);
    EXPECT_EQ(one.GenitiveShortMonthNames, one.ShortMonthNames);
    EXPECT_EQ(one.GenitiveMonthNames, one.LongMonthNames);
  }
}
