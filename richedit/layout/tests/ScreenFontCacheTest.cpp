#include <gtest/gtest.h>

#include "platform/graphics/Font.h"
#include "richedit/layout/ScreenFontCache.h"

TEST(TdxScreenFontCache, FontsAreMeasuredAtTheLayoutResolution) {
  TdxScreenFontCache documents(300);
  TdxScreenFontCache twips(1440);
  TdxFontInfo& small = documents.Items(
      documents.CalcFontIndex(u"Times New Roman", 24, 0, TdxCharacterFormattingScript::Normal));
  TdxFontInfo& large = documents.Items(
      documents.CalcFontIndex(u"Times New Roman", 48, 0, TdxCharacterFormattingScript::Normal));
  TdxFontInfo& fine =
      twips.Items(twips.CalcFontIndex(u"Times New Roman", 24, 0, TdxCharacterFormattingScript::Normal));
  // 12 points are 50 documents; the font's ascent and descent together are about that.
  EXPECT_GT(small.Ascent() + small.Descent(), 40);
  EXPECT_LT(small.Ascent() + small.Descent(), 70);
  EXPECT_GT(small.SpaceWidth(), 0);
  EXPECT_GT(small.PilcrowSignWidth(), 0);
  EXPECT_GT(small.UnderlineThickness(), 0);
  // Twice the size is twice as high, up to rounding; the finer unit is 4.8 times as many units.
  EXPECT_NEAR(large.Ascent(), 2 * small.Ascent(), 2);
  EXPECT_NEAR(fine.Ascent(), 4.8 * small.Ascent(), 6);
  EXPECT_TRUE(small.CanDrawCharacter(u'a'));
  // The same request is the same font.
  EXPECT_EQ(&small, &documents.Items(documents.CalcFontIndex(u"Times New Roman", 24, 0,
                                                             TdxCharacterFormattingScript::Normal)));
}
