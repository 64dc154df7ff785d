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

// The tip beside each function offered speaks the interface's language: Russian under the Russian
// interface for every function, its name Russian or not; English under the English interface.
TEST(SheetFunctionNamesCompletion, TheTipsSpeakTheInterfacesLanguage) {
  dxSpreadSheetFormulaEngineInitialize();
  const uint32_t ru = platform::TextTable::RussianLocale;
  struct TCase {
    uint32_t Interface;
    const Char* Text;
    const Char* Name;
    const Char* Tip;
  };
  const TCase cases[] = {
      {ru, u"=су", u"СУММ", u"Суммирует числа среди аргументов."},
      {ru, u"=впр", u"ВПР", u"Ищет значение в первом столбце таблицы и возвращает значение той же строки."},
      {ru, u"=ab", u"ABS", u"Возвращает модуль (абсолютную величину) числа."},
      {1033, u"=su", u"SUM", u"Adds the numbers among the arguments."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    const TdxLocaleScope language(c.Interface);
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(c.Interface == ru ? 1049 : 1033);
    String word;
    const std::vector<TdxSpreadSheetAutoCompleteItem> items =
        TdxSpreadSheetTableViewEditingController::AutoCompleteItems(
            book.ActiveSheetAsTable(), c.Text, static_cast<int32_t>(String(c.Text).size()), word);
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const TdxSpreadSheetAutoCompleteItem& A) { return A.Name == c.Name; });
    ASSERT_NE(item, items.end()) << platform::ToUtf8(c.Name);
    EXPECT_EQ(platform::ToUtf8(item->Description), platform::ToUtf8(c.Tip));
  }
  // Every function the Russian interface lists has a Russian tip.
  const TdxLocaleScope russian(ru);
  TdxSpreadSheet book;
  book.FormatSettings().SetLocaleID(1049);
  for (const Char* letter : {u"=а", u"=б", u"=в", u"=д", u"=е", u"=и", u"=к", u"=л", u"=м", u"=н", u"=о",
                             u"=п", u"=р", u"=с", u"=т", u"=ф", u"=ц", u"=ч"}) {
    String word;
    for (const TdxSpreadSheetAutoCompleteItem& item :
         TdxSpreadSheetTableViewEditingController::AutoCompleteItems(
             book.ActiveSheetAsTable(), letter, static_cast<int32_t>(String(letter).size()), word)) {
      if (!item.IsFunction || item.Description.empty()) continue;
      EXPECT_TRUE(std::any_of(item.Description.begin(), item.Description.end(),
                              [](Char C) { return C >= u'а' && C <= u'я'; }))
          << platform::ToUtf8(item.Name) << ": " << platform::ToUtf8(item.Description);
    }
  }
}

}  // namespace
