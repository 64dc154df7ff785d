/*
 * Applies a platform font description to a ten-character document and to an input position, then
 * checks what each of them reports. The fixture starts each test with one run of digits, the
 * paragraph mark and an empty history, so an Undo reverts the test's own edits. The first test
 * goes through the range command and then through a direct call on one run; the second leaves the
 * document text alone.
 */
#include <gtest/gtest.h>

#include "platform/core/FontDescription.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/RunFontModifier.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxRunFontModifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table().InsertText(0, u"0123456789");
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTextRunBase* Run(int32_t AIndex) { return Table().Runs()->GetItem(AIndex); }
  TdxDocumentModel Model;
};

TEST_F(TdxRunFontModifierTest, AFontSetsItsSixPropertiesOnTheRangeAndUndoesAsOneStep) {
  struct Case {
    double Size;
    int32_t ExpectedDoubleSize;
    bool Bold, Italic, Underline, StrikeOut;
  };
  // Twice the size rounds half to even: 10.25 pt is 20 half points, 10.75 pt is 22.
  for (const Case& c :
       {Case{10.25, 20, true, false, true, false}, Case{10.75, 22, false, true, false, true}}) {
    SCOPED_TRACE(c.Size);
    const String beforeName = Run(0)->MergedCharacterFormatting().FontName();
    const int32_t beforeSize = Run(0)->MergedCharacterFormatting().DoubleFontSize();
    const bool beforeBold = Run(0)->MergedCharacterFormatting().FontBold();
    const platform::FontDescription font{u"Liberation Serif", c.Size,     c.Bold, c.Italic,
                                         c.Underline,         c.StrikeOut};
    TdxRunFontModifier modifier(font);
    // Position 2 with length 3 covers "234", so the single digit run splits into three; the last
    // item in the run texts is the paragraph mark.
    Table().ApplyCharacterFormatting(2, 3, modifier);
    EXPECT_EQ(RunTexts(Table()), "01|234|56789|\xC2\xB6");
    const TdxCharacterFormattingInfo& info = Run(1)->MergedCharacterFormatting();
    EXPECT_EQ(info.FontName(), u"Liberation Serif");
    EXPECT_EQ(info.DoubleFontSize(), c.ExpectedDoubleSize);
    EXPECT_EQ(info.FontBold(), c.Bold);
    EXPECT_EQ(info.FontItalic(), c.Italic);
    EXPECT_EQ(info.FontUnderlineType(),
              c.Underline ? TdxRichEditUnderlineType::Single : TdxRichEditUnderlineType::None);
    EXPECT_EQ(info.FontStrikeoutType(),
              c.StrikeOut ? TdxRichEditStrikeoutType::Single : TdxRichEditStrikeoutType::None);
    EXPECT_EQ(Run(0)->MergedCharacterFormatting().FontName(), beforeName);
    // A run yields no font description to read back, so the result is null even though the font
    // was just applied to it.
    const platform::FontDescription* none = modifier.GetRunPropertyValue(Run(1));
    EXPECT_EQ(none, nullptr);
    // Applied straight to one run, outside any range command, the six changes are still one step.
    TdxRunFontModifier direct(font);
    direct.ModifyTextRun(Run(0), 0);
    EXPECT_EQ(Run(0)->MergedCharacterFormatting().FontName(), u"Liberation Serif");
    // This takes back the direct change only, which is why Run(1) still has the new font below.
    // The next Undo reverts the range command and also rejoins the split runs, so the second case
    // again starts from one run.
    Model.Undo();
    EXPECT_EQ(Run(0)->MergedCharacterFormatting().FontName(), beforeName);
    EXPECT_EQ(Run(0)->MergedCharacterFormatting().DoubleFontSize(), beforeSize);
    EXPECT_EQ(Run(1)->MergedCharacterFormatting().FontName(), u"Liberation Serif");
    Model.Undo();
    EXPECT_EQ(Run(0)->MergedCharacterFormatting().FontBold(), beforeBold);
    EXPECT_EQ(RunTexts(Table()), "0123456789|\xC2\xB6");
    // Undone items could still be redone; clearing them gives the next case an empty history.
    Model.History()->Clear();
  }
}

TEST_F(TdxRunFontModifierTest, TheInputPositionTakesTheFontInItsOwnFormattingOnly) {
  TdxInputPosition position(&Table());
  // Read before the change, because the merged size must still equal it afterwards, while the
  // position's own size becomes 28 half points for 14 pt.
  const int32_t mergedSize = position.MergedCharacterFormatting().DoubleFontSize();
  const platform::FontDescription font{u"Carlito", 14, true, false, false, false};
  TdxRunFontModifier(font).ModifyInputPosition(position);
  EXPECT_EQ(position.CharacterFormatting().FontName(), u"Carlito");
  EXPECT_EQ(position.CharacterFormatting().DoubleFontSize(), 28);
  EXPECT_TRUE(position.CharacterFormatting().FontBold());
  EXPECT_EQ(position.MergedCharacterFormatting().DoubleFontSize(), mergedSize);
}

}  // namespace
