#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "platform/text/Regex.h"

using namespace platform::text;

namespace {

std::vector<String> Values(const Regex& ARegex, StringView AText) {
  std::vector<String> result;
  for (const RegexMatch& match : ARegex.FindAll(AText)) result.push_back(match.Value(AText));
  return result;
}

std::vector<int32_t> Indices(const Regex& ARegex, StringView AText) {
  std::vector<int32_t> result;
  for (const RegexMatch& match : ARegex.FindAll(AText)) result.push_back(match.Index());
  return result;
}

}  // namespace

TEST(Regex, MatchReportsEveryGroupAndUnsetOnes) {
  const Regex regex(u"(\\d+)-(\\d+)(x)?(?<unit>cm|mm)");
  const String text = u"size 12-34mm";
  const auto match = regex.Match(text);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->Index(), 5);
  EXPECT_EQ(match->Length(), 7);
  EXPECT_EQ(regex.GroupCount(), 4);
  ASSERT_EQ(match->GroupCount(), 5);
  EXPECT_EQ(match->Value(text, 1), u"12");
  EXPECT_EQ(match->Group(2).Index, 8);
  EXPECT_EQ(match->Group(2).Length, 2);
  EXPECT_FALSE(match->Group(3).Success());
  EXPECT_EQ(match->Group(3).Index, -1);
  EXPECT_EQ(match->Group(3).Length, -1);
  EXPECT_EQ(match->Value(text, 3), u"");
  EXPECT_EQ(regex.GroupNumber(u"unit"), 4);
  EXPECT_EQ(match->Value(text, regex.GroupNumber(u"unit")), u"mm");
  EXPECT_EQ(regex.GroupNumber(u"none"), -1);
  EXPECT_FALSE(match->Group(9).Success());
  EXPECT_FALSE(regex.Match(u"no digits").has_value());
}

TEST(Regex, StartOffsetKeepsTheTextBeforeItInView) {
  const Regex regex(u"(?<=a)b|^c");
  EXPECT_EQ(regex.Match(u"abab", 2)->Index(), 3);
  EXPECT_FALSE(regex.Match(u"xc", 1).has_value());  // ^ is the text start, not the offset
  EXPECT_FALSE(regex.Match(u"ab", 2).has_value());
  EXPECT_THROW(regex.Match(u"ab", 3), platform::ArgumentOutOfRangeException);
}

TEST(Regex, UnicodeCaseAndClasses) {
  const Regex caseless(u"привет", RegexOptions{RegexOption::IgnoreCase, RegexOption::Utf});
  EXPECT_EQ(caseless.Match(u"Ну, ПРИВЕТ!")->Index(), 4);
  EXPECT_FALSE(Regex(u"привет", RegexOptions{RegexOption::Utf}).IsMatch(u"ПРИВЕТ"));
  EXPECT_EQ(Values(Regex(u"\\w+", RegexOptions{RegexOption::Utf}), u"Съешь же ещё, 42"),
            (std::vector<String>{u"Съешь", u"же", u"ещё", u"42"}));
  EXPECT_EQ(Regex(u"^.$", RegexOptions{RegexOption::Utf}).Match(u"\U0001F600")->Length(), 2);
  // A lone surrogate in the text does not stop the search.
  EXPECT_EQ(Regex(u"b", RegexOptions{RegexOption::Utf})
                .Match(u"a\xD800"
                       u"b")
                ->Index(),
            2);
}

TEST(Regex, MultilineAndAnyNewline) {
  EXPECT_EQ(Indices(Regex(u"^\\w", RegexOptions{RegexOption::Multiline}), u"ab\ncd"),
            (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(
      Indices(Regex(u"^\\w", RegexOptions{RegexOption::Multiline, RegexOption::AnyNewline}), u"ab\u2028cd"),
      (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(Indices(Regex(u"^\\w", RegexOptions{RegexOption::Multiline}), u"ab\u2028cd"),
            (std::vector<int32_t>{0}));
}

TEST(Regex, FindAllStepsOverEmptyMatches) {
  EXPECT_EQ(Indices(Regex(u"x*"), u"axb"), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Values(Regex(u"x*"), u"axb"), (std::vector<String>{u"", u"x", u"", u""}));
  EXPECT_EQ(Indices(Regex(u"", RegexOptions{RegexOption::Utf}), u"a\U0001F600"),
            (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(Indices(Regex(u"", RegexOptions{RegexOption::AnyNewline}), u"\r\n"),
            (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(Regex(u"x*", RegexOptions{RegexOption::NotEmpty}).FindAll(u"ab").empty());
}

TEST(Regex, ReplaceExpandsGroupReferences) {
  const Regex regex(u"(\\w+)@(\\w+)");
  EXPECT_EQ(regex.Replace(u"mail ann@home, bob@work.", u"$2 of \\1"), u"mail home of ann, work of bob.");
  EXPECT_EQ(regex.Replace(u"ann@home bob@work", u"[$&]", 1), u"[ann@home] bob@work");
  EXPECT_EQ(regex.Replace(u"nothing here", u"x"), u"nothing here");
  EXPECT_EQ(Regex(u"a*").Replace(u"baaac", u"-"), u"-b--c-");
}

TEST(Regex, ReplacementSyntax) {
  const Regex regex(u"(H\\w+) (?<second>w\\w+)");
  const String text = u"say Hello world now";
  const auto match = regex.Match(text);
  ASSERT_TRUE(match.has_value());
  const std::pair<const Char*, const Char*> cases[] = {
      {u"$2 $1", u"world Hello"},
      {u"\\2-\\1", u"world-Hello"},
      {u"${second}!", u"world!"},
      {u"${1}0", u"Hello0"},
      {u"\\g<second>", u"world"},
      {u"$&|$0", u"Hello world|Hello world"},
      {u"[$`][$']", u"[say ][ now]"},
      {u"$_", u"say Hello world now"},
      {u"$+", u"world"},
      {u"$12", u"Hello2"},  // two digits only when that many groups exist
      {u"$$1 \\$ \\\\", u"$1 $ \\"},
      {u"$9${nope}\\g<nope>", u""},
      {u"$x 10$ \\n", u"$x 10$ \\n"},
      {u"\\U$1 \\L\\2 \\u${second}", u"HELLO world WORLD"},
      {u"\\Ux", u"\\Ux"},
  };
  for (const auto& [replacement, expected] : cases) {
    SCOPED_TRACE(platform::ToUtf8(replacement));
    EXPECT_EQ(regex.Expand(*match, text, replacement), expected);
  }
}

TEST(Regex, ReplacementCaseModes) {
  const Regex regex(u"(.+)", RegexOptions{RegexOption::Utf});
  const String text = u"hELLO wORLD мИР";
  const auto match = regex.Match(text);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(regex.Expand(*match, text, u"\\U$1"), u"HELLO WORLD МИР");
  EXPECT_EQ(regex.Expand(*match, text, u"\\L$1"), u"hello world мир");
  EXPECT_EQ(regex.Expand(*match, text, u"\\F$1"), u"Hello world мир");
  EXPECT_EQ(regex.Expand(*match, text, u"\\I$1"), u"Hello World Мир");
}

TEST(Regex, CompileErrorsCarryOffsetAndMessage) {
  EXPECT_THROW_MESSAGE(Regex(u"ab(cd"), platform::ArgumentException,
                       u"Error in regular expression at offset 5: missing closing parenthesis");
  EXPECT_THROW(Regex(u"a{2,1}"), platform::ArgumentException);
  EXPECT_THROW(Regex(u"(?<n>a)(?<n>b)"), platform::ArgumentException);
  EXPECT_THROW(Regex(u"\\"), platform::ArgumentException);
}

TEST(Regex, CatastrophicBacktrackingIsStoppedByTheLimit) {
  const Regex regex(u"(a+)+$");
  const String text = String(40, u'a') + u"b";
  EXPECT_THROW(regex.Match(text), RegexLimitException);
  EXPECT_THROW(regex.Replace(text, u"x"), RegexLimitException);
  // The same pattern is fine where it matches quickly.
  EXPECT_EQ(regex.Match(u"aaa")->Length(), 3);

  Regex nested(u"(?:(a)|b)*$");
  EXPECT_EQ(nested.Match(String(500, u'a'))->Length(), 500);
  nested.SetDepthLimit(50);
  EXPECT_THROW(nested.Match(String(500, u'a') + u"d"), RegexLimitException);
  EXPECT_THROW(nested.SetMatchLimit(0), platform::ArgumentOutOfRangeException);
}

TEST(Regex, MoveTransfersTheCompiledPattern) {
  Regex first(u"b+");
  Regex second(std::move(first));
  EXPECT_EQ(second.Match(u"abbc")->Length(), 2);
  EXPECT_THROW(first.Match(u"b"), platform::InvalidOperationException);  // NOLINT(bugprone-use-after-move)
  first = Regex(u"c");
  EXPECT_EQ(first.Match(u"abc")->Index(), 2);
}

TEST(Regex, EscapedTextMatchesOnlyItself) {
  const String literal = u"a.b*c(d)\\ [x] $1 ^{2}|?+ \u2028\tЖ";
  for (RegexOptions options :
       {RegexOptions{}, RegexOptions{RegexOption::Utf, RegexOption::IgnorePatternSpace}}) {
    const Regex regex(Regex::Escape(literal), options);
    const String text = u"<" + literal + u">";
    const auto match = regex.Match(text);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->Index(), 1);
    EXPECT_EQ(match->Length(), static_cast<int32_t>(literal.size()));
    EXPECT_FALSE(regex.IsMatch(u"aXb*c(d)"));
  }
}
