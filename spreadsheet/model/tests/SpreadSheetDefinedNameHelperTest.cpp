#include <gtest/gtest.h>

#include "spreadsheet/model/SpreadSheetDefinedNameHelper.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

TEST(TdxSpreadSheetDefinedNameHelper, InternalNamesAreTheOnesWithTheSecondUnderscore) {
  TSheetEditBook book;
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  struct TCase {
    const char16_t* Caption;
    bool Internal;
  } cases[] = {{u"_xlnm._FilterDatabase", true},
               {u"_XLNM._x", true},
               {u"_xLnM._y", true},
               {u"_xlnm.Print_Area", false},
               {u"Block", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Caption));
    EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::IsInternalDefinedName(names.Add(c.Caption, u"=Sheet1!$A$1")),
              c.Internal);
  }
}

TEST(TdxSpreadSheetDefinedNameHelper, TargetSheetBoundingAreaAndTheNamesASheetCanUse) {
  TSheetEditBook book;
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"My Data"));
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  // References on two sheets: the first one's sheet is the target, the other is left out.
  TdxSpreadSheetDefinedName* spread =
      names.Add(u"Spread", u"=Sheet1!$B$2:$C$3,'My Data'!$A$1:$Z$90,Sheet1!$E$7");
  TdxSpreadSheetCustomView* target = nullptr;
  EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::GetBoundingArea(spread, target), SheetArea(u"B2:E7"));
  EXPECT_EQ(target, book.Sheet);
  EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::GetUsedAreas(spread, target),
            (std::vector<TRect>{SheetArea(u"B2:C3"), SheetArea(u"E7")}));
  // A name without references: no area, its scope as the target.
  TdxSpreadSheetDefinedName* constant = names.Add(u"Rate", u"=0.2", other);
  EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::GetBoundingArea(constant, target), cxInvalidRect);
  EXPECT_EQ(target, other);
  EXPECT_TRUE(TdxSpreadSheetDefinedNameHelper::GetUsedAreas(constant, target).empty());
  names.Add(u"Local", u"='My Data'!$B$1", other);
  names.Add(u"_xlnm._Hidden", u"=Sheet1!$A$1");
  names.Add(u"Sum", u"=SUM(Sheet1!$A$1:$A$3)");

  auto listed = [&](TdxSpreadSheetCustomView* AView) {
    std::string result;
    TdxSpreadSheetDefinedNameHelper::Enum(
        AView, [&](TdxSpreadSheetDefinedName* AName) { result += platform::ToUtf8(AName->Caption()) + " "; });
    return result;
  };
  EXPECT_EQ(listed(book.Sheet), "Spread ");
  EXPECT_EQ(listed(other), "Spread Local ");
  EXPECT_EQ(listed(nullptr), "");
  EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::FindByArea(names, book.Sheet, SheetArea(u"B2:E7")), spread);
  EXPECT_EQ(TdxSpreadSheetDefinedNameHelper::FindByArea(names, other, SheetArea(u"B2:E7")), nullptr);
}
