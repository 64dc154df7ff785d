#include <gtest/gtest.h>

#include "apps/common/QtFileDialogFilter.h"

TEST(dxFileDialogFilterToQt, PairsBecomeEntriesWithTheirPatterns) {
  struct TCase {
    String Filter;
    const char* Expected;
  };
  const TCase cases[] = {
      {u"Book (*.xlsx)|*.xlsx|", "Book (*.xlsx)"},
      {u"All|*.xlsx;*.ods;|Book (*.xlsx)|*.xlsx|Sheet (*.ods)|*.ods|",
       "All (*.xlsx *.ods);;Book (*.xlsx);;Sheet (*.ods)"},
      {u"Книга|*.xlsx|", "Книга (*.xlsx)"},
      // Damaged pairs are left out rather than shown as an entry that matches nothing.
      {u"|*.xlsx|Empty||Book (*.xlsx)|*.xlsx|Dangling", "Book (*.xlsx)"},
      {u"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(dxFileDialogFilterToQt(c.Filter), QString::fromUtf8(c.Expected));
  }
}
