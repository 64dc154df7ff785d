// The names offered while a formula is typed: the interface's where the workbook's locale is of its
// language, the built-in ones for a word in their letters and in any other locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

namespace {

TEST(SheetFunctionNamesCompletion, OffersTheNamesTheWorkbookTakes) {
  struct TCase {
    uint32_t Interface;
    uint32_t Locale;
    const Char* Text;
    const Char* Offered;     // among the names offered
    const Char* NotOffered;  // not among them; null for no such check
  };
  const uint32_t ru = platform::TextTable::RussianLocale;
  const TCase cases[] = {
      {ru, 1049, u"=су", u"СУММ", u"SUM"},         {ru, 1049, u"=1+срз", u"СРЗНАЧ", nullptr},
      {ru, 1049, u"=sum", u"SUM", u"СУММ"},        {ru, 1049, u"=сче", u"СЧЁТЕСЛИ", nullptr},
      {ru, 1049, u"=впр(ле", u"ЛЕВСИМВ", nullptr}, {ru, 1033, u"=su", u"SUM", u"СУММ"},
      {ru, 1033, u"=су", nullptr, u"СУММ"},        {0, 1049, u"=su", u"SUM", u"СУММ"},
  };
  dxSpreadSheetFormulaEngineInitialize();
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text) + " " + std::to_string(c.Interface) + " " +
                 std::to_string(c.Locale));
    const TdxLocaleScope language(c.Interface);
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(c.Locale);
    String word;
    std::vector<String> names;
    for (const TdxSpreadSheetAutoCompleteItem& item :
         TdxSpreadSheetTableViewEditingController::AutoCompleteItems(
             book.ActiveSheetAsTable(), c.Text, static_cast<int32_t>(String(c.Text).size()), word))
      names.push_back(item.Name);
    const auto offered = [&](const Char* AName) {
      return std::find(names.begin(), names.end(), String(AName)) != names.end();
    };
    if (c.Offered != nullptr) {
      EXPECT_TRUE(offered(c.Offered)) << platform::ToUtf8(c.Offered);
    }
    if (c.NotOffered != nullptr) {
      EXPECT_FALSE(offered(c.NotOffered)) << platform::ToUtf8(c.NotOffered);
    }
  }
}

}  // namespace
