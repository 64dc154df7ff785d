// Font names are shared, immutable values folded once: a table hands out one name per text and
// one folded form per font, names that differ only in case stay the same font while keeping the
// text they were written with, and formatting that takes a shared name keeps it through copies,
// the formatting caches and a change of the user locale.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Locale.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/FontName.h"

namespace {

using TOption = TdxRichEditUsedCharacterFormattingOption;

class UserLocaleScope {
 public:
  explicit UserLocaleScope(const std::string& ALocale) : FPrevious(platform::text::UserLocale()) {
    platform::text::SetUserLocale(ALocale);
  }
  ~UserLocaleScope() { platform::text::SetUserLocale(FPrevious); }
  UserLocaleScope(const UserLocaleScope&) = delete;
  UserLocaleScope& operator=(const UserLocaleScope&) = delete;

 private:
  std::string FPrevious;
};

}  // namespace

TEST(TdxFontNameTable, OneNamePerTextAndNamesDifferingInCaseAreOneFont) {
  UserLocaleScope locale("en_US");
  const String longName(100000, u'F');
  const struct {
    String A;
    String B;
    bool SameFont;
  } cases[] = {
      {u"Arial", u"Arial", true},
      {u"Calibri", u"CALIBRI", true},
      {u"Шрифт", u"ШРИФТ", true},
      {u"Straße", u"STRASSE", true},  // full case folding: ß is ss
      {longName, String(100000, u'f'), true},
      {longName, String(99999, u'F') + u"G", false},
      {u"Arial", u"Arial Narrow", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.B.substr(0, 20)));
    TdxFontNameTable table;
    const TdxSharedFontName a = table.Get(c.A);
    const TdxSharedFontName b = table.Get(c.B);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Text(), c.A);  // each keeps the text it was written with
    EXPECT_EQ(b->Text(), c.B);
    EXPECT_EQ(table.Get(c.A), a);  // the same text again is the same name
    EXPECT_EQ(a == b, c.A == c.B);
    EXPECT_EQ(TdxFontName::SameText(a.get(), b.get()), c.A == c.B);
    EXPECT_EQ(TdxFontName::SameFont(a.get(), b.get()), c.SameFont);
    // A name made outside the table compares by its text, and hashes alike when it is the same font.
    const TdxSharedFontName own = TdxFontName::Create(c.B);
    EXPECT_NE(own, b);
    EXPECT_TRUE(TdxFontName::SameText(own.get(), b.get()));
    EXPECT_EQ(TdxFontName::SameFont(a.get(), own.get()), c.SameFont);
    if (c.SameFont) {
      EXPECT_EQ(a->FoldedHash(), b->FoldedHash());
      EXPECT_EQ(a->FoldedHash(), own->FoldedHash());
    }
  }
  TdxFontNameTable table;
  EXPECT_EQ(table.Get(u""), nullptr);  // the empty name is none
  EXPECT_TRUE(TdxFontName::SameFont(nullptr, nullptr));
  EXPECT_FALSE(TdxFontName::SameFont(table.Get(u"Arial").get(), nullptr));
  EXPECT_TRUE(TdxFontName::HasText(nullptr, u""));
}

// Turkish folds I to dotless ı and İ to i: names folded under another user locale are compared
// under the one in force, not by forms folded under different rules.
TEST(TdxFontNameTable, NamesFoldedUnderAnotherLocaleCompareUnderTheCurrentOne) {
  TdxSharedFontName dotted;
  TdxFontNameTable table;
  {
    UserLocaleScope locale("en_US");
    dotted = table.Get(u"İSTANBUL");
  }
  UserLocaleScope locale("tr_TR");
  const TdxSharedFontName plain = table.Get(u"istanbul");
  EXPECT_TRUE(TdxFontName::SameFont(dotted.get(), plain.get()));
  const TdxSharedFontName undotted = table.Get(u"ISTANBUL");
  EXPECT_FALSE(TdxFontName::SameFont(undotted.get(), plain.get()));
  EXPECT_EQ(undotted->Text(), u"ISTANBUL");
}

TEST(TdxCharacterFormattingInfo, ASharedNameIsKeptByCopiesAndTheCaches) {
  TdxFontNameTable table;
  const TdxSharedFontName upper = table.Get(String(100000, u'F'));
  const TdxSharedFontName lower = table.Get(String(100000, u'f'));

  TdxCharacterFormattingInfo info;
  info.SetSharedFontName(upper);
  EXPECT_EQ(info.SharedFontName(), upper);
  info.SetFontName(upper->Text());  // the same text again keeps the shared name
  EXPECT_EQ(info.SharedFontName(), upper);
  TdxCharacterFormattingInfo copy;
  copy.CopyFrom(info);
  EXPECT_EQ(copy.SharedFontName(), upper);

  // The info cache interns a copy that holds the probe's name; a probe named in the other case is
  // the same font and finds that item, which keeps the name it was first written with.
  TdxCharacterFormattingInfoCache cache(nullptr);
  const int32_t index = cache.GetItemIndex(info);
  EXPECT_EQ(cache.GetItem(index).SharedFontName(), upper);
  TdxCharacterFormattingInfo probe;
  probe.SetSharedFontName(lower);
  EXPECT_TRUE(probe.Equals(info));
  EXPECT_EQ(probe.GetHashCode(), info.GetHashCode());
  EXPECT_EQ(cache.GetItemIndex(probe), index);
  EXPECT_EQ(cache.GetItem(index).FontNameRef(), upper->Text());
}

TEST(TdxCharacterFormattingBase, ASharedNameIsWrittenAsWrittenAndSetsTheUseBit) {
  TdxFontNameTable table;
  const TdxSharedFontName calibri = table.Get(u"Calibri");
  const TdxSharedFontName upper = table.Get(u"CALIBRI");
  TdxCharacterFormattingInfo info;
  TdxCharacterFormattingBase base(nullptr, TdxCharacterFormattingOptions(), &info, nullptr);
  base.SetSharedFontName(calibri);
  EXPECT_TRUE(base.Options().GetValue(TOption::UseFontName));
  EXPECT_EQ(base.Info()->SharedFontName(), calibri);
  base.SetSharedFontName(upper);  // names are written case-sensitively
  EXPECT_EQ(base.FontName(), u"CALIBRI");
  EXPECT_EQ(base.Info()->SharedFontName(), upper);
  // The same text from elsewhere changes nothing: the base keeps the name it shares.
  base.SetFontName(u"CALIBRI");
  EXPECT_EQ(base.Info()->SharedFontName(), upper);
  base.SetSharedFontName(TdxFontName::Create(u"CALIBRI"));
  EXPECT_EQ(base.Info()->SharedFontName(), upper);
  EXPECT_EQ(info.FontName(), u"");  // the base holds its own info
}
