#include <gtest/gtest.h>

#include <string>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

// The built-in styles are shown by their names in the user's language, matched however a file
// writes the English name; any other name is shown as it stands. In English the file's name is
// shown in its usual spelling.
TEST(BuiltInStyleDisplayName, BuiltInNamesAreShownInTheUsersLanguage) {
  struct TCase {
    const char16_t* Name;
    const char* Russian;
    const char* English;
  };
  const TCase cases[] = {
      {u"Normal", "Обычный", "Normal"},
      {u"Heading 1", "Заголовок 1", "Heading 1"},
      {u"heading 2", "Заголовок 2", "Heading 2"},  // as DOCX files write it
      {u"Heading 9", "Заголовок 9", "Heading 9"},
      {u"Heading 1 Char", "Заголовок 1 Знак", "Heading 1 Char"},
      {u"Normal Table", "Обычная таблица", "Normal Table"},
      {u"Table Simple 1", "Простая таблица 1", "Table Simple 1"},
      {u"Table Grid", "Сетка таблицы", "Table Grid"},
      {u"Table Grid 3", "Сетка таблицы 3", "Table Grid 3"},
      {u"toc 2", "Оглавление 2", "TOC 2"},
      {u"Default Paragraph Font", "Основной шрифт абзаца", "Default Paragraph Font"},
      {u"Hyperlink", "Гиперссылка", "Hyperlink"},
      // Not built-in: as they stand.
      {u"My Heading 1", "My Heading 1", "My Heading 1"},
      {u"Heading", "Heading", "Heading"},
      {u"Heading 123", "Heading 123", "Heading 123"},
      {u"Normal 2", "Normal 2", "Normal 2"},
      {u"Heading1", "Heading1", "Heading1"},
      {u" Char", " Char", " Char"},
      {u"Мой стиль", "Мой стиль", "Мой стиль"},
      {u"", "", ""},
  };
  platform::Localizer& localizer = platform::Localizer::Instance();
  const uint32_t previous = localizer.Locale();
  const platform::ScopeExit restore([&] { localizer.SetLocale(previous); });
  for (const uint32_t locale : {1049u, 1033u}) {
    localizer.SetLocale(locale);
    for (const TCase& c : cases) {
      SCOPED_TRACE(platform::ToUtf8(c.Name) + " in " + std::to_string(locale));
      EXPECT_EQ(platform::ToUtf8(BuiltInStyleDisplayName(c.Name)), locale == 1049 ? c.Russian : c.English);
    }
  }
}

// A style keeps its own name for files and lookups; only what the user reads is translated.
TEST(BuiltInStyleDisplayName, AStyleKeepsItsNameAndShowsTheTranslation) {
  platform::Localizer& localizer = platform::Localizer::Instance();
  const uint32_t previous = localizer.Locale();
  const platform::ScopeExit restore([&] { localizer.SetLocale(previous); });
  localizer.SetLocale(1049);
  TdxDocumentModel model;
  TdxParagraphStyle heading(&model, u"heading 1");
  EXPECT_EQ(heading.StyleName(), u"heading 1");
  EXPECT_EQ(platform::ToUtf8(heading.LocalizedStyleName()), "Заголовок 1");
  TdxTableStyle table(&model, TdxTableStyleCollection::TableSimpleStyleName);
  EXPECT_EQ(platform::ToUtf8(table.LocalizedStyleName()), "Простая таблица 1");
  heading.SetStyleName(u"Мой заголовок");
  EXPECT_EQ(platform::ToUtf8(heading.LocalizedStyleName()), "Мой заголовок");
}

}  // namespace
