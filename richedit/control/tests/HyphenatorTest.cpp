#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/control/Hyphenator.h"

namespace {

std::unique_ptr<TdxHyphenator> MakeHyphenator(std::initializer_list<const char16_t*> APatterns,
                                              std::initializer_list<const char16_t*> AExceptions = {}) {
  auto hyphenator = std::make_unique<TdxHyphenator>();
  for (const char16_t* pattern : APatterns) hyphenator->AddPattern(pattern);
  for (const char16_t* exception : AExceptions) hyphenator->AddException(exception);
  return hyphenator;
}

// The bytes of a UTF-16 little-endian file holding ALines.
platform::MemoryStream Utf16File(const String& AText) {
  std::vector<uint8_t> bytes;
  for (Char c : AText) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  platform::MemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.Seek(0, platform::SeekOrigin::Begin);
  return stream;
}

}  // namespace

TEST(TdxHyphenator, PatternsAndExceptionsGiveTheBreakPoints) {
  struct Case {
    std::initializer_list<const char16_t*> Patterns;
    std::initializer_list<const char16_t*> Exceptions;
    const char16_t* Word;
    std::vector<int32_t> Expected;
  };
  const Case cases[] = {
      {{u"1ba"}, {}, u"aba", {}},                        // one letter before the point: too few
      {{u"1ba", u"1na"}, {}, u"cabana", {3}},            // 5 leaves only two letters after it
      {{u"1ba", u"1na"}, {}, u"CABANA", {3}},            // lower-cased before the lookup
      {{}, {u"hy-phen-ation"}, u"hyphenation", {3, 7}},  // the exception wins
      {{}, {u"hy-phen-ation"}, u"the hyphenation", {7, 11}},
      {{}, {u"HY-PHEN-ATION"}, u"hyphenation", {}},       // exceptions compare exactly
      {{u"1ba", u"1na"}, {}, u"cabana1cabana", {3, 10}},  // a digit splits the word
      {{u"1ba", u"1na"}, {}, u"cabana'cabana", {3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    auto hyphenator = MakeHyphenator(c.Patterns, c.Exceptions);
    EXPECT_EQ(hyphenator->Hyphenate(c.Word), c.Expected);
  }
}

// A longer pattern found at a start does not hide the shorter ones there, whichever came first.
TEST(TdxHyphenator, ResultDoesNotDependOnTheOrderPatternsAreLoaded) {
  auto shortFirst = MakeHyphenator({u"ab1c", u"a3bcd"});
  auto longFirst = MakeHyphenator({u"a3bcd", u"ab1c"});
  EXPECT_EQ(shortFirst->Hyphenate(u"xxabcdxx"), std::vector<int32_t>({4, 5}));
  EXPECT_EQ(longFirst->Hyphenate(u"xxabcdxx"), std::vector<int32_t>({4, 5}));
  // An even value at the same place still vetoes an odd one of a shorter pattern.
  EXPECT_EQ(MakeHyphenator({u"a1b", u"a2bc"})->Hyphenate(u"xxabcxx"), std::vector<int32_t>());
}

TEST(TdxHyphenator, LoadsUtf16FilesAndRefusesDuplicates) {
  platform::MemoryStream patterns = Utf16File(u"\uFEFF1ba\r\n\r\n1na\n");
  platform::MemoryStream exceptions = Utf16File(u"hy-phen-ation\n");
  TdxHyphenator hyphenator(&patterns, &exceptions);
  EXPECT_EQ(hyphenator.MaxPatternLength(), 2);
  EXPECT_EQ(hyphenator.Hyphenate(u"cabana"), std::vector<int32_t>({3}));
  EXPECT_EQ(hyphenator.Hyphenate(u"hyphenation"), std::vector<int32_t>({3, 7}));

  platform::MemoryStream duplicate = Utf16File(u"1na\n2na\n1ba\n");
  TdxHyphenator partial;
  EXPECT_THROW_MESSAGE(partial.LoadPatterns(&duplicate), platform::Exception, u"Duplicates not allowed");
  EXPECT_EQ(partial.Hyphenate(u"cabana"), std::vector<int32_t>());  // 1ba came after the failure
  partial.AddException(u"ab-c");
  EXPECT_THROW_MESSAGE(partial.AddException(u"a-bc"), platform::Exception, u"Duplicates not allowed");
  EXPECT_EQ(partial.Hyphenate(u"abc"), std::vector<int32_t>({3}));
}

TEST(TdxHyphenator, MissingFilesAndTheEmptyHyphenatorBreakNothing) {
  TdxHyphenator missing(u"/nonexistent/patterns.dic", u"/nonexistent/exceptions.dic");
  EXPECT_TRUE(missing.Hyphenate(u"hyphenation").empty());
  TdxHyphenationService service(std::make_unique<TdxEmptyHyphenator>());
  service.Hyphenator().AddPattern(u"1ba");
  EXPECT_TRUE(service.Hyphenate(u"cabana").empty());
}
