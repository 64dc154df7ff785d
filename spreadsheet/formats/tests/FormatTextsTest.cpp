/*
 * Checks the spreadsheet formats' texts twice: once as a whole table, handed to a shared checker,
 * and once through the descriptions that seven format classes return under the Russian locale.
 */
#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XLSXFormat.h"

TEST(SpreadSheetFormatTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(SpreadSheetFormatTextTable());
}

// The descriptions as the file dialogs show them, read from the formats themselves.
TEST(SpreadSheetFormatTexts, FormatDescriptionsInRussian) {
  // The expected strings are compared as UTF-8, so this source has to stay UTF-8 encoded.
  const struct {
    TdxSpreadSheetCustomFormatClass Format;
    const char* Russian;
  } cases[] = {
      {dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>(), "Книга"},
      {dxSpreadSheetFormat<TdxSpreadSheetXLTXFormat>(), "Шаблон книги"},
      {dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), "Разделители - запятые"},
      {dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), "Веб-страница"},
      {dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(), "Текстовый документ"},
      {dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(), "XML-документ"},
      {dxSpreadSheetFormat<TdxSpreadSheetODSFormat>(), "Электронная таблица OpenDocument"},
  };
  // 1049 is the Windows language identifier for Russian. The scope has to outlive the loop,
  // because the descriptions are asked for there and not while the table is built.
  const TdxLocaleScope russian(1049);
  for (const auto& c : cases) EXPECT_EQ(platform::ToUtf8(c.Format->GetDescription()), c.Russian) << c.Russian;
}
