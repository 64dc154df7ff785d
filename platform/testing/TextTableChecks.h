#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"

// Puts a translation of one text in place for one test and restores the one it replaced (or
// none) afterwards, so that the texts of the product stay as the later tests expect them.
class TdxTranslationScope {
 public:
  TdxTranslationScope(uint32_t ALocaleId, const platform::ResourceString& AText, const String& ATranslation)
      : FLocaleId(ALocaleId),
        FIdentifier(AText.Identifier),
        FSaved(platform::Localizer::Instance().Translation(ALocaleId, AText.Identifier)) {
    platform::Localizer::Instance().AddTranslation(ALocaleId, FIdentifier, ATranslation);
  }
  ~TdxTranslationScope() {
    if (FSaved)
      platform::Localizer::Instance().AddTranslation(FLocaleId, FIdentifier, *FSaved);
    else
      platform::Localizer::Instance().RemoveTranslation(FLocaleId, FIdentifier);
  }
  TdxTranslationScope(const TdxTranslationScope&) = delete;
  TdxTranslationScope& operator=(const TdxTranslationScope&) = delete;

 private:
  uint32_t FLocaleId;
  const char* FIdentifier;
  std::optional<String> FSaved;
};

// The format specifiers of a text ("%s", "%d", "%0:s", ...), sorted by their letter, "%%" left out.
inline std::vector<char16_t> FormatSpecifierKinds(const String& AText) {
  std::vector<char16_t> kinds;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != u'%') continue;
    size_t j = i + 1;
    while (j < AText.size() && (AText[j] == u':' || AText[j] == u'-' || AText[j] == u'.' ||
                                AText[j] == u'*' || (AText[j] >= u'0' && AText[j] <= u'9')))
      ++j;
    if (j < AText.size() && AText[j] != u'%') kinds.push_back(AText[j]);
    i = j;
  }
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// Checks a library's text table as the localizer serves it: its product lists every row in the
// table's order; identifiers are unique and registered; English texts are not empty; a Russian
// text is not empty, differs from the English one (a row that shows English in Russian leaves
// its Russian column empty) and takes the same arguments, except for the rows named in
// AOtherArguments; under locale 1049 every row reads its Russian text, or its English one where
// it has none; under the default language every row reads its English text.
inline void ExpectTextTableResolves(platform::TextTable& ATable,
                                    std::initializer_list<const char*> AOtherArguments = {}) {
  ATable.Register();
  platform::Localizer& localizer = platform::Localizer::Instance();
  const std::vector<const platform::ResourceString*> listed = localizer.ProductStrings(ATable.ProductName());
  ASSERT_EQ(listed.size(), ATable.Rows().size())
      << "the product " << platform::ToUtf8(ATable.ProductName()) << " lists other texts than its table";
  std::set<std::string> identifiers;
  for (size_t i = 0; i < ATable.Rows().size(); ++i) {
    const platform::TextTableRow& row = ATable.Rows()[i];
    SCOPED_TRACE(row.Text->Identifier);
    EXPECT_EQ(listed[i], row.Text);
    EXPECT_TRUE(identifiers.insert(row.Text->Identifier).second) << "named twice in the table";
    EXPECT_TRUE(localizer.IsRegistered(row.Text->Identifier));
    ASSERT_NE(row.Text->DefaultText, nullptr);
    EXPECT_FALSE(String(row.Text->DefaultText).empty());
    if (row.Russian == nullptr) continue;
    EXPECT_FALSE(String(row.Russian).empty());
    EXPECT_NE(String(row.Russian), String(row.Text->DefaultText))
        << "a Russian text that repeats the English one";
    const bool otherArguments =
        std::any_of(AOtherArguments.begin(), AOtherArguments.end(),
                    [&](const char* AName) { return std::string(AName) == row.Text->Identifier; });
    if (!otherArguments) {
      EXPECT_EQ(FormatSpecifierKinds(row.Russian), FormatSpecifierKinds(row.Text->DefaultText))
          << "the Russian text takes other arguments";
    }
  }
  {
    TdxLocaleScope russian(platform::TextTable::RussianLocale);
    for (const platform::TextTableRow& row : ATable.Rows())
      EXPECT_EQ(platform::ToUtf8(platform::GetResourceString(*row.Text)),
                platform::ToUtf8(row.Russian != nullptr ? row.Russian : row.Text->DefaultText))
          << row.Text->Identifier;
  }
  TdxLocaleScope english(0);
  for (const platform::TextTableRow& row : ATable.Rows())
    EXPECT_EQ(platform::ToUtf8(platform::GetResourceString(*row.Text)),
              platform::ToUtf8(row.Text->DefaultText))
        << row.Text->Identifier;
}

// The text of AText under locale 1049, as UTF-8 for readable failures.
inline std::string RussianTextOf(const platform::ResourceString& AText) {
  TdxLocaleScope russian(platform::TextTable::RussianLocale);
  return platform::ToUtf8(platform::GetResourceString(AText));
}
