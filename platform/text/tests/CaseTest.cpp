#include <gtest/gtest.h>

#include "platform/text/Case.h"
#include "platform/text/Locale.h"

using namespace platform::text;

namespace {

// Runs a test under a fixed user locale and restores the previous one.
class UserLocaleScope {
 public:
  explicit UserLocaleScope(const std::string& ALocale) : FPrevious(UserLocale()) { SetUserLocale(ALocale); }
  ~UserLocaleScope() { SetUserLocale(FPrevious); }

 private:
  std::string FPrevious;
};

}  // namespace

TEST(Case, AsciiFormsChangeOnlyLatinLetters) {
  EXPECT_EQ(UpperCase(u"abc xyz-Привет ß é"), u"ABC XYZ-Привет ß é");
  EXPECT_EQ(LowerCase(u"ABC XYZ-ПРИВЕТ É"), u"abc xyz-ПРИВЕТ É");
  EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
  EXPECT_FALSE(SameText(u"Привет", u"ПРИВЕТ"));
  EXPECT_FALSE(SameText(u"abc", u"abcd"));
  EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
  EXPECT_LT(CompareText(u"a", u"_"), 0);  // letters compare as upper case: 'A' < '_'
  EXPECT_LT(CompareText(u"ab", u"ABC"), 0);
  EXPECT_GT(CompareText(u"b", u"A"), 0);
  EXPECT_LT(CompareStr(u"B", u"a"), 0);
}

TEST(Case, LocaleAwareFormsMapEveryScriptAndKeepTheLength) {
  UserLocaleScope scope("ru_RU");
  EXPECT_EQ(AnsiUpperCase(u"привет, ёжик! straße é"), u"ПРИВЕТ, ЁЖИК! STRAßE É");
  EXPECT_EQ(AnsiLowerCase(u"ПРИВЕТ ЁЖИК ΣΟΦΙΑ"), u"привет ёжик σοφια");
  EXPECT_EQ(AnsiUpperCase(u"\U00010428x\xD801"), u"\U00010400X\xD801");  // pair mapped, lone unit kept
  EXPECT_EQ(ToUpper(u'ж'), u'Ж');
  EXPECT_EQ(ToLower(u'Ё'), u'ё');
  EXPECT_EQ(ToUpper(u'1'), u'1');
  EXPECT_EQ(ToUpper(U'\U00010428'), U'\U00010400');
}

TEST(Case, LocaleAwareComparisonIgnoresCaseOfAnyScript) {
  UserLocaleScope scope("ru_RU");
  EXPECT_TRUE(AnsiSameText(u"Привет", u"ПРИВЕТ"));
  EXPECT_TRUE(AnsiSameText(u"Straße", u"STRASSE"));  // full case folding
  EXPECT_FALSE(AnsiSameText(u"Привет", u"Превет"));
  EXPECT_FALSE(AnsiSameText(u"ёж", u"еж"));
  EXPECT_EQ(AnsiCompareText(u"привет", u"ПРИВЕТ"), 0);
  EXPECT_LT(AnsiCompareText(u"апельсин", u"Банан"), 0);
  EXPECT_LT(AnsiCompareText(u"Ёж", u"жук"), 0);
  EXPECT_GT(AnsiCompareText(u"яблоко", u"ЖУК"), 0);
  EXPECT_NE(AnsiCompareStr(u"привет", u"Привет"), 0);
  EXPECT_EQ(AnsiCompareStr(u"привет", u"привет"), 0);
  EXPECT_LT(AnsiCompareStr(u"apple", u"Banana"), 0);  // linguistic, not ordinal
  EXPECT_LT(CompareStr(u"Banana", u"apple"), 0);
}

TEST(Case, TurkishLocaleUsesDottedAndDotlessI) {
  UserLocaleScope scope("tr_TR");
  EXPECT_EQ(AnsiUpperCase(u"istanbul ı"), u"İSTANBUL I");
  EXPECT_EQ(AnsiLowerCase(u"DİYARBAKIR"), u"diyarbakır");
  EXPECT_EQ(UpperCase(u"i"), u"I");  // the ASCII forms never follow the locale
}

TEST(Case, ExplicitLocaleFormsIgnoreTheUserLocale) {
  UserLocaleScope scope("ru_RU");
  EXPECT_EQ(AnsiUpperCase(u"i", "tr_TR"), u"İ");
  EXPECT_EQ(AnsiUpperCase(u"i"), u"I");
  EXPECT_EQ(AnsiLowerCase(u"I", "az_AZ"), u"ı");
  EXPECT_TRUE(AnsiSameText(u"İstanbul", u"istanbul", "tr_TR"));
  EXPECT_FALSE(AnsiSameText(u"ISTANBUL", u"istanbul", "tr_TR"));
  EXPECT_TRUE(AnsiSameText(u"ISTANBUL", u"istanbul", "en_US"));
  EXPECT_EQ(AnsiCompareText(u"Ёлка", u"ЁЛКА", "ru_RU"), 0);
  EXPECT_LT(AnsiCompareStr(u"apple", u"Banana", "en_US"), 0);
  EXPECT_EQ(LocaleFromLcid(1049), "ru_RU");
  EXPECT_EQ(LocaleFromLcid(1033), "en_US");
  EXPECT_EQ(LocaleFromLcid(0xFFFF), "");
  EXPECT_EQ(LcidFromLocale("ru_RU"), 1049u);
  EXPECT_EQ(LcidFromLocale(""), 0u);
}

TEST(Case, FoldCaseAgreesWithAnsiSameText) {
  const std::pair<const Char*, const Char*> pairs[] = {
      {u"Привет", u"ПРИВЕТ"}, {u"Straße", u"STRASSE"}, {u"I", u"ı"}, {u"İ", u"i"},
      {u"I", u"i"},           {u"ёж", u"еж"},
  };
  for (const char* locale : {"ru_RU", "tr_TR"}) {
    UserLocaleScope scope(locale);
    for (const auto& [a, b] : pairs) {
      SCOPED_TRACE(testing::Message() << locale << " " << platform::ToUtf8(a) << " " << platform::ToUtf8(b));
      EXPECT_EQ(FoldCase(a) == FoldCase(b), AnsiSameText(a, b));
      EXPECT_EQ(FoldCase(a, locale), FoldCase(a));
    }
  }
}

TEST(Case, EqualityIsComparisonEqualToZero) {
  const std::pair<const Char*, const Char*> pairs[] = {
      {u"ß", u"ss"},
      {u"Straße", u"STRASSE"},
      {u"straße", u"strasse"},
      {u"ﬁ", u"fi"},
      {u"Привет", u"ПРИВЕТ"},
      {u"ёж", u"еж"},
      {u"é", u"e\u0301"},
      {u"a\u00ADb", u"ab"},
      {u"I", u"ı"},
      {u"İ", u"i"},
      {u"I", u"i"},
      {u"ǅ", u"ǆ"},
      {u"Σ", u"ς"},
      {u"a", u"b"},
      {u"", u""},
      {u"abc", u"ABD"},
  };
  for (const char* locale : {"ru_RU", "de_DE", "tr_TR", "en_US"}) {
    UserLocaleScope scope(locale);
    for (const auto& [a, b] : pairs) {
      SCOPED_TRACE(testing::Message() << locale << " " << platform::ToUtf8(a) << " " << platform::ToUtf8(b));
      const bool same = AnsiSameText(a, b);
      EXPECT_EQ(AnsiCompareText(a, b) == 0, same);
      EXPECT_EQ(AnsiCompareText(b, a) == 0, same);
      EXPECT_EQ(AnsiCompareText(a, b, locale) == 0, AnsiSameText(a, b, locale));
      EXPECT_EQ(FoldCase(a) == FoldCase(b), same);
    }
    // Equal texts still sort against others as the collation says.
    EXPECT_LT(AnsiCompareText(u"ß", u"st"), 0);
    EXPECT_GT(AnsiCompareText(u"ss", u"sr"), 0);
  }
  UserLocaleScope scope("de_DE");
  EXPECT_TRUE(AnsiSameText(u"ß", u"ss"));
  EXPECT_EQ(AnsiCompareText(u"Straße", u"STRASSE"), 0);
}
