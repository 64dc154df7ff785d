#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/spelling/SpellCheckerRules.h"
#include "richedit/spelling/SpellCheckerStrings.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

using T = TdxCapitalizationType;
using Code = TdxSpellCheckerSpellingCode;

struct THelperDouble : IdxSpellCheckerCheckModeHelper {
  String Previous;
  std::vector<String> Known;
  void GetPrevWord(String& AWord) override { AWord = Previous; }
  bool WordExists(const String& AWord) override {
    return std::find(Known.begin(), Known.end(), AWord) != Known.end();
  }
};

}  // namespace

TEST(SpellingTexts, EveryRowResolvesInBothLanguages) { ExpectTextTableResolves(SpellingTextTable()); }

TEST(SpellingCapitalization, WordsClassifyByTheirCapitals) {
  const struct {
    const Char* Word;
    T Expected;
  } cases[] = {
      {u"spell", T::ctLower},  {u"Spell", T::ctCapitalized},
      {u"SPELL", T::ctUpper},  {u"McLeod", T::ctMixedCapitalized},
      {u"eBook", T::ctMixed},  {u"3D", T::ctUpper},
      {u"123", T::ctLower},    {u"A", T::ctCapitalized},
      {u"ПРИВЕТ", T::ctUpper}, {u"Привет", T::ctCapitalized},
      {u"", T::ctLower},       {u"'Tis", T::ctMixed},
      {u"STRAßE", T::ctUpper},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(GetWordCapitalizationType(c.Word), c.Expected);
  }
}

TEST(SpellingCapitalization, PatternsApplyToEveryScript) {
  EXPECT_EQ(ApplyCapitalization(u"Spell", u"spell"), u"Spell");
  EXPECT_EQ(ApplyCapitalization(u"SPELL", u"spell"), u"SPELL");
  EXPECT_EQ(ApplyCapitalization(u"ПРЕВЕТ", u"привет"), u"ПРИВЕТ");
  EXPECT_EQ(ApplyCapitalization(u"Превет", u"привет"), u"Привет");
  EXPECT_EQ(ApplyCapitalization(u"spell", u"ПрИвЕт"), u"привет");
  EXPECT_EQ(Capitalize(u""), u"");
}

TEST(SpellingAddresses, UrlsAndEmailsAreRecognised) {
  const struct {
    const Char* Word;
    bool Url;
    bool Email;
  } cases[] = {
      {u"WWW.example.com", true, false},
      {u"\\\\server\\share", true, false},
      {u"ww", false, false},
      {u"mailto:someone", false, false},
      {u"http://a.b/c", true, false},
      {u"john.smith@mail.ru", false, true},
      {u"a@b@c.ru", false, false},
      {u"john@mail.ru.", false, false},
      {u"nobody.example.com", false, false},
      {u" john@mail.ru ", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(IsUrl(c.Word), c.Url);
    EXPECT_EQ(IsEmail(c.Word), c.Email);
  }
}

TEST(SpellingStrings, SmallHelpersAnswerAsDocumented) {
  EXPECT_EQ(CharPos(u'l', u"hello"), 3);
  EXPECT_EQ(CharPos(u'z', u"hello"), 0);
  EXPECT_EQ(CountChar(u'l', u"hello"), 2);
  EXPECT_TRUE(StartsWith(u"he", u"hello"));
  EXPECT_FALSE(StartsWith(u"", u"hello"));
  EXPECT_FALSE(EndsWith(u"hello!", u"hello"));
  EXPECT_TRUE(EndsWith(u"lo", u"hello"));
  EXPECT_EQ(GetCodePageByName(u"KOI8-R"), 20866u);
  EXPECT_EQ(GetCodePageByName(u"utf-8"), 0u);  // names match exactly
  EXPECT_EQ(GetCodePageByName(u"UTF-8"), 65001u);
}

TEST(SpellingStrings, DefaultAlphabetHoldsEachLetterOnce) {
  const String latin = GetDefaultAlphabet(1252, false);
  EXPECT_EQ(latin.substr(0, 26), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const String cyrillic = GetDefaultAlphabet(1251, true);
  EXPECT_NE(cyrillic.find(u'я'), String::npos);
  EXPECT_NE(cyrillic.find(u'Я'), String::npos);
  for (Char c : cyrillic) EXPECT_EQ(CountChar(c, cyrillic), 1);
}

TEST(SpellingRules, ExplicitRulesExcuseImplicitOnesReport) {
  THelperDouble helper;
  helper.Known = {u"cat", u"the"};
  TdxSpellCheckerRules rules;
  rules.Add(std::make_unique<TdxSpellCheckerRepeatedWordsRule>(&helper));
  rules.Add(std::make_unique<TdxSpellCheckerIgnoreUrlRule>(&helper));
  rules.Add(std::make_unique<TdxSpellCheckerIgnoreWordsWithNumbersRule>(&helper));
  rules.Add(std::make_unique<TdxSpellCheckerWordExistsRule>(&helper));
  const struct {
    const Char* Word;
    const Char* Previous;
    bool Valid;
    Code ExpectedCode;
  } cases[] = {
      {u"www.example.com", u"", true, Code::scNoError}, {u"dgo", u"", false, Code::scMisspelled},
      {u"cat", u"the", true, Code::scNoError},          {u"the", u"The", false, Code::scRepeatedWords},
      {u"abc123", u"", true, Code::scNoError},          {u"teh", u"teh", false, Code::scMisspelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    helper.Previous = c.Previous;
    EXPECT_EQ(rules.IsValid(c.Word), c.Valid);
    EXPECT_EQ(rules.ErrorCode(), c.ExpectedCode);
  }
  int32_t index = 0;
  EXPECT_NE(rules.FindNextRuleByClass<TdxSpellCheckerWordExistsRule>(index), nullptr);
  EXPECT_EQ(index, 3);
  index = 1;
  EXPECT_EQ(rules.FindNextRuleByClass<TdxSpellCheckerRepeatedWordsRule>(index), nullptr);
  EXPECT_EQ(index, 1);
}

TEST(TdxSpellCheckerStrings, TextSplitsAtEveryLineEnd) {
  TdxSpellCheckerStrings strings;
  strings.Add(u"a");
  strings.Add(u"");
  strings.Add(u"b");
  EXPECT_EQ(strings.Text(), u"a\r\nb\r\n");
  const struct {
    StringView Text;
    std::vector<String> Expected;
  } cases[] = {
      {u"a\r\rb", {u"a", u"", u"b"}},
      {u"a\r\nb\n", {u"a", u"b"}},
      {StringView(u"a\nb\0c\nd", 7), {u"a", u"b"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    strings.SetText(c.Text);
    std::vector<String> lines;
    for (int32_t i = 0; i < strings.Count(); ++i) lines.push_back(strings.GetItem(i));
    EXPECT_EQ(lines, c.Expected);
  }
}

TEST(TdxSpellCheckerStrings, StreamsAreReadAndWrittenInTheCodePage) {
  platform::MemoryStream mark(std::vector<uint8_t>{0xEF, 0xBB, 0xBF});
  EXPECT_EQ(ReadStreamText(mark, 0, 0, 65001), u"");
  TdxSpellCheckerStrings strings(20866);
  strings.SetText(u"слово\r\nещё");
  platform::MemoryStream stream;
  strings.SaveToStream(stream);
  EXPECT_EQ(stream.Data().size(), 5u + 2u + 3u + 2u);  // one byte a letter in KOI8-R
  stream.SetPosition(0);
  TdxSpellCheckerStrings read(20866);
  read.LoadFromStream(stream);
  EXPECT_EQ(read.Text(), u"слово\r\nещё\r\n");
  EXPECT_THROW(read.LoadFromFile(u"/nonexistent/words.txt"), platform::Exception);
}
