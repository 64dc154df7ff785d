/*
 * Feeds a grid link that supplies only counts and sizes into CreateReport and checks that
 * oversized printouts throw. Each case calls CreateReport twice on one link, first in the locale
 * the test starts with and then under a Russian locale scope, and both calls share one page list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TextTable.h"
#include "platform/printing/GridReportLink.h"
#include "platform/printing/PrintingTexts.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"

namespace {

// A grid of AColumns x ARows cells of one size each, on A4 with its default margins.
class TdxSizedGridLink : public TAbstractdxGridReportLink {
 public:
  TdxSizedGridLink(int32_t AColumns, int32_t ARows, int32_t ACellHeight)
      : TAbstractdxGridReportLink(nullptr), FColumns(AColumns), FRows(ARows), FCellHeight(ACellHeight) {}

 protected:
  int32_t GetColCount() override { return FColumns; }
  int32_t GetRowCount() override { return FRows; }
  int32_t GetFixedColCount() override { return 0; }
  int32_t GetFixedRowCount() override { return 0; }
  int32_t GetColWidth(int32_t) override { return 20; }
  int32_t GetRowHeight(int32_t) override { return FCellHeight; }
  // Cells stay as they are handed in, so a refusal here rests on the counts and sizes above, not
  // on content.
  void InitializeCell(TdxReportCellString&, int32_t, int32_t) override {}
  void GetPageSetup(TdxGridReportPageSetup&) override {}

 private:
  int32_t FColumns, FRows, FCellHeight;
};

}  // namespace

// A printout that no printer takes is refused with a message the user reads in the interface's
// language, before any page is made.
TEST(TAbstractdxGridReportLink, ARefusedPrintoutSaysWhyInTheInterfacesLanguage) {
  struct TCase {
    const char* Name;
    int32_t Columns, Rows, CellHeight;
    // Kept as a pointer and looked up at the check, so the first expectation follows the current
    // locale; the Russian text is spelled out to test the translation itself.
    const platform::ResourceString* Message;
    const char16_t* Russian;
  };
  // The first grid has 10,000 x 10,000 = 100,000,000 cells. The second has only 1 x 100,001, far
  // below fifty million, so its page count has to be what refuses it.
  const TCase cases[] = {
      {"beyond fifty million cells", 10'000, 10'000, 1, &sdxPrintingRangeTooLarge,
       u"Печатаемый диапазон слишком велик для печати"},
      {"a page for each of 100,001 rows", 1, 100'001, 5'000, &sdxPrintingTooManyPages,
       u"В отчете слишком много страниц для печати"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSizedGridLink link(c.Columns, c.Rows, c.CellHeight);
    std::vector<TdxPrinterPage> pages;
    EXPECT_THROW_MESSAGE(link.CreateReport(pages), platform::ArgumentException,
                         platform::GetResourceString(*c.Message));
    {
      // The inner block ends this scope before the next case makes its first, unscoped call.
      const TdxLocaleScope russian(platform::TextTable::RussianLocale);
      EXPECT_THROW_MESSAGE(link.CreateReport(pages), platform::ArgumentException, String(c.Russian));
    }
    EXPECT_TRUE(pages.empty());
  }
}
