/*
 * Checks how print options limit, store and copy their values, and how header and footer text has
 * its ampersand codes replaced. Options objects are built on their own, with a change callback or
 * with none, and then reached through a sheet, where an edit has to mark the workbook modified.
 * Macro expansion runs through a subclass that supplies fixed answers.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

namespace {

class TPageExpander : public TdxSpreadSheetAbstractHeaderFooterMacroExpander {
 protected:
  String GetPageNumber() override { return u"3"; }
  String GetPageCount() override { return u"7"; }
  String GetSheetName() override { return u"Data"; }
};

}  // namespace

TEST(TdxSpreadSheetTableViewOptionsPrint, PageValuesAreClampedAndSwitchTheScaleMode) {
  int32_t changes = 0;
  TdxSpreadSheetTableViewOptionsPrint options([&] { ++changes; });
  using SM = TdxSpreadSheetTableViewOptionsPrintPageScaleMode;
  TdxSpreadSheetTableViewOptionsPrintPage& page = options.Page();
  // Scale stays within 10 to 400, so 5 becomes 10 and 500 becomes 400. Setting it also selects
  // adjust-to-scale, just as setting a fit width selects fit-to-page.
  page.SetScale(5);
  EXPECT_EQ(page.Scale(), 10);
  EXPECT_EQ(page.ScaleMode(), SM::oppsmAdjustToScale);
  page.SetScale(500);
  EXPECT_EQ(page.Scale(), 400);
  page.SetFitToWidth(1);
  EXPECT_EQ(page.ScaleMode(), SM::oppsmFitToPage);
  page.SetScaleMode(SM::oppsmDefault);
  EXPECT_EQ(page.FitToWidth(), 1u);
  // The limit is not a plain upper bound: 200 drops to 118 and -3 rises to 0, yet 256 is kept as
  // it is.
  for (auto [value, stored] : {std::pair{256, 256}, std::pair{200, 118}, std::pair{-3, 0}}) {
    page.SetPaperSizeID(value);
    EXPECT_EQ(page.PaperSizeID(), stored);
  }
  EXPECT_TRUE(page.PaperAssigned());
  EXPECT_GT(changes, 0);
}

TEST(TdxSpreadSheetTableViewOptionsPrint, HeaderFooterAssignedFlagsAndCopies) {
  TdxSpreadSheetTableViewOptionsPrint source(nullptr), target(nullptr);
  EXPECT_FALSE(source.HeaderFooter().Assigned());
  source.HeaderFooter().FirstPageHeader().SetCenterSection(u"Title");
  EXPECT_TRUE(source.HeaderFooter().Assigned());
  target.Assign(source);
  EXPECT_EQ(target.HeaderFooter().FirstPageHeader().CenterSection(), u"Title");
  EXPECT_EQ(target.Printing().ActualPageOrder(),
            TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDownThenOver);
  EXPECT_EQ(target.Source().ActualErrorIndication(),
            TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDisplayText);
  target.Reset();
  EXPECT_FALSE(target.HeaderFooter().Assigned());
}

TEST(TdxSpreadSheetAbstractHeaderFooterMacroExpander, CodesExpandOrVanish) {
  TPageExpander expander;
  struct Case {
    const char16_t* Text;
    const char16_t* Expected;
  };
  // Formatting codes vanish together with their arguments: &12 takes both digits, &K its six hex
  // digits, and a quoted font everything up to the closing quote.
  const Case cases[] = {
      {u"Page &P of &N", u"Page 3 of 7"},
      {u"A && B", u"A & B"},
      {u"&Bbold&B", u"bold"},
      {u"&12Word", u"Word"},
      {u"&KFF0000Red", u"Red"},
      {u"&\"Arial,Bold\"&A", u"Data"},
      {u"end&", u"end&"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(expander.ExpandHeaderFooterMacros(c.Text), c.Expected);
  TdxSpreadSheetAbstractHeaderFooterMacroExpander base;
  EXPECT_THROW(base.ExpandHeaderFooterMacros(u"&D"), platform::NotImplementedException);
}

TEST(TdxSpreadSheetTableViewOptionsPrint, EachSheetKeepsItsOwnAndReportsChanges) {
  TSheetEditBook book;
  // Cleared first, so that the flag read below can come only from setting the print area.
  book.Book.SetModified(false);
  book.Sheet->OptionsPrint().Source().Area().SetRect(SheetArea(u"A1:D20"));
  EXPECT_TRUE(book.Sheet->OptionsPrint().Source().Area().Assigned());
  EXPECT_TRUE(book.Book.Modified());
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  EXPECT_FALSE(other->OptionsPrint().Source().Area().Assigned());
}
