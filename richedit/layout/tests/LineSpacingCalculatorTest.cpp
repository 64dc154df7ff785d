/*
 * Checks how each line spacing rule of a paragraph turns measured row sizes into a final row
 * height, a baseline and box positions. The fixture sets a rule on paragraph 0, gets the matching
 * calculator, and itself serves as the formatter that FormatRow and the parameter calculators call
 * back for the piece table and script offsets. Rows and boxes are built by hand, so the expected
 * numbers follow from the fixture's font, with ascent 16 and descent 4, rather than from a real
 * layout pass.
 */
#include <gtest/gtest.h>

#include "richedit/layout/LineSpacingCalculator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

class TdxLineSpacingTest : public TdxLayoutFixture, public IdxRowSpacingFormatter {
 protected:
  // Writes the rule into paragraph 0 itself, so a later call replaces the rule an earlier one set.
  std::unique_ptr<TdxLineSpacingCalculatorBase> For(TdxRichEditParagraphLineSpacing AType, float AValue) {
    TdxParagraph* paragraph = Paragraph(0);
    paragraph->ParagraphProperties()->SetLineSpacingType(AType);
    paragraph->ParagraphProperties()->SetLineSpacing(AValue);
    return TdxLineSpacingCalculatorBase::GetLineSpacingCalculator(*paragraph);
  }
  // A row at ATop holding a text box over the first run and the paragraph mark.
  TdxRow* MakeRow(int32_t ATop, int32_t AHeight) {
    auto* row = new TdxRow();
    Rows.Add(row);
    row->SetBounds(TRect{0, ATop, 500, ATop + AHeight});
    auto* text = new TdxTextBox();
    // End positions are inclusive: offsets 0 to 2 of run 0 cover the three characters of "abc".
    text->SetStartPos(TdxFormatterPosition(0, 0, 0));
    text->SetEndPos(TdxFormatterPosition(0, 2, 0));
    text->SetBounds(TRect{0, 0, 30, 20});
    row->Boxes().Add(text);
    return row;
  }
  TdxCustomPieceTable* PieceTable() const override {
    // The override is const but has to return a mutable piece table, hence the cast.
    return const_cast<TdxLineSpacingTest*>(this)->Model.MainPieceTable();
  }
  // With no script offset, a box's top depends only on the row's baseline and the box's ascent.
  int32_t CalculateSubscriptOrSuperScriptOffset(const TdxBox&) override { return 0; }

  TdxRowCollection Rows;
};

TEST_F(TdxLineSpacingTest, ChoosesTheCalculatorOfTheRule) {
  InsertRuns({u"abc"});
  // The cast gives null for any other calculator class, so this checks the concrete type chosen
  // for the rule.
  EXPECT_NE(dynamic_cast<TdxSingleSpacingCalculator*>(For(TdxRichEditParagraphLineSpacing::Single, 0).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TdxSesquialteralSpacingCalculator*>(
                For(TdxRichEditParagraphLineSpacing::Sesquialteral, 0).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TdxDoubleSpacingCalculator*>(For(TdxRichEditParagraphLineSpacing::Double, 0).get()),
            nullptr);
  auto multiple = For(TdxRichEditParagraphLineSpacing::Multiple, 0);
  ASSERT_NE(dynamic_cast<TdxMultipleSpacingCalculator*>(multiple.get()), nullptr);
  EXPECT_EQ(static_cast<TdxMultipleSpacingCalculator&>(*multiple).Multiplier(), 1.0f);  // 0 acts as single
  EXPECT_EQ(multiple->CalculateSpacingCore(37), 37);
  EXPECT_THROW(For(TdxRichEditParagraphLineSpacing::Multiple, -0.5f), EdxRichEditException);
}

TEST_F(TdxLineSpacingTest, ExactlyTwelvePointsGivesRowsOfFiftyWithTheBaselineAtForty) {
  InsertRuns({u"abc"});
  // 240 twips are 12 points, which is 50 units at 300 to the inch; the baseline lies at four
  // fifths of that.
  auto calculator = For(TdxRichEditParagraphLineSpacing::Exactly, 240);
  auto& exactly = dynamic_cast<TdxExactlySpacingCalculator&>(*calculator);
  EXPECT_EQ(exactly.Spacing(), 50);
  EXPECT_EQ(exactly.BaseLineOffset(), 40);
  EXPECT_EQ(calculator->DefaultRowHeight(), 50);
  // The measured sizes, even a picture of 300, must not change an exact height.
  EXPECT_EQ(calculator->CalcRowHeight(10, 200), 50);
  EXPECT_EQ(calculator->CalcRowHeightFromInlineObject(10, 300, 20), 50);
  EXPECT_EQ(calculator->CalculateSpacing(120, 80, 20, 300), 50);
  TdxRow* row = MakeRow(100, 50);
  // Has to be set before FormatRow, which adds it to the baseline: 40 + 7 = 47.
  row->SetSpacingBefore(7);
  calculator->FormatRow(*this, *row);
  EXPECT_EQ(row->BaseLineOffset(), 47);
  // The box's ascent (16) stands on the baseline: top = 47 + 100 - 16.
  EXPECT_EQ(row->Boxes()[0]->Bounds().Top, 131);
  // Formatting moves the box but keeps its own height, although the row is 50 high.
  EXPECT_EQ(row->Boxes()[0]->Bounds().Height(), 20);
}

TEST_F(TdxLineSpacingTest, FinalRowHeightsByRule) {
  InsertRuns({u"abc"});
  struct TCase {
    TdxRichEditParagraphLineSpacing Type;
    float Value;
    int32_t RowHeight, Ascent, Descent, Picture, Expected;
  };
  const TCase cases[] = {
      {TdxRichEditParagraphLineSpacing::Sesquialteral, 0, 20, 16, 4, 0, 30},
      {TdxRichEditParagraphLineSpacing::Sesquialteral, 0, 21, 17, 4, 0, 31},  // 31.5 truncated
      {TdxRichEditParagraphLineSpacing::Single, 0, 20, 16, 4, 0, 20},
      {TdxRichEditParagraphLineSpacing::Double, 0, 20, 16, 4, 0, 40},
      {TdxRichEditParagraphLineSpacing::Single, 0, 33, 0, 0, 0, 33},  // nothing measured: the row height
      // A picture taller than the ascent: single spacing gives picture + descent ...
      {TdxRichEditParagraphLineSpacing::Single, 0, 104, 16, 4, 100, 104},
      // ... double adds the rule's extra space to the picture row, not twice the picture.
      {TdxRichEditParagraphLineSpacing::Double, 0, 104, 16, 4, 100, 124},
      {TdxRichEditParagraphLineSpacing::Multiple, 0.8f, 100, 80, 20, 0, 80},
      {TdxRichEditParagraphLineSpacing::AtLeast, 240, 20, 16, 4, 0, 50},      // small text: the minimum
      {TdxRichEditParagraphLineSpacing::AtLeast, 240, 120, 16, 4, 100, 120},  // tall picture row: its own
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    SCOPED_TRACE(c.RowHeight);
    EXPECT_EQ(For(c.Type, c.Value)->CalculateSpacing(c.RowHeight, c.Ascent, c.Descent, c.Picture),
              c.Expected);
  }
  EXPECT_EQ(For(TdxRichEditParagraphLineSpacing::AtLeast, 240)->DefaultRowHeight(), 50);
  // One twip is about 0.2 of a unit and would otherwise truncate to 0.
  EXPECT_EQ(For(TdxRichEditParagraphLineSpacing::Exactly, 1)->DefaultRowHeight(), 1);  // never below one unit
}

TEST_F(TdxLineSpacingTest, MultipleBelowOneMovesTheBaselineUpByWhatDoesNotFit) {
  InsertRuns({u"abc"});
  // Fonts of the fixture: ascent 16, descent 4. A row of 0.8 lines is 16 high.
  auto calculator = For(TdxRichEditParagraphLineSpacing::Multiple, 0.8f);
  // The height must be final before FormatRow, since the baseline is worked out from it: 20 * 0.8
  // = 16 leaves 4 of the text's 20 without room.
  TdxRow* row = MakeRow(0, calculator->CalculateSpacing(20, 16, 4, 0));
  EXPECT_EQ(row->Height(), 16);
  calculator->FormatRow(*this, *row);
  EXPECT_EQ(row->BaseLineOffset(), 12);  // 16 - (16 + 4 - 16)
  auto single = For(TdxRichEditParagraphLineSpacing::Single, 0);
  // At 20 high the text fits exactly, so nothing is taken off and the baseline equals the ascent.
  TdxRow* plain = MakeRow(0, 20);
  single->FormatRow(*this, *plain);
  EXPECT_EQ(plain->BaseLineOffset(), 16);
}

TEST_F(TdxLineSpacingTest, RowOfOnlySpacesTakesItsBaselineFromTheMark) {
  InsertRuns({u"a  "});
  TdxRow* row = MakeRow(0, 20);
  // The text box from MakeRow would supply an ascent of its own and hide the fallback to the mark.
  row->Boxes().Clear();
  auto* spaces = new TdxSpaceBoxa();
  spaces->SetStartPos(TdxFormatterPosition(0, 1, 0));
  spaces->SetEndPos(TdxFormatterPosition(0, 2, 0));
  spaces->SetBounds(TRect{0, 0, 20, 20});
  row->Boxes().Add(spaces);
  auto* mark = new TdxParagraphMarkBox();
  // The paragraph mark is a run of its own, run 1, after the text in run 0.
  mark->SetStartPos(TdxFormatterPosition(1, 0, 0));
  mark->SetEndPos(TdxFormatterPosition(1, 0, 0));
  mark->SetBounds(TRect{20, 0, 30, 20});
  row->Boxes().Add(mark);
  TdxRowSpacingParametersCalculator calculator(*this, 2);
  calculator.ProcessBox(*spaces, 0);
  calculator.ProcessBox(*mark, 1);
  // Spaces leave the main maximum at 0 and the mark's ascent is kept apart; the combined getter
  // turns to the mark's 16 because no other box gave a value.
  EXPECT_EQ(calculator.MaxParameterValue(), 0);
  EXPECT_EQ(calculator.MaxMarkParameterValue(), 16);
  EXPECT_EQ(calculator.GetMaxParameterValue(), 16);
  TdxDescentParametersCalculator descent(*this, 1);
  // A descent alone gives no baseline, so asking this calculator for one is an error, not a zero.
  EXPECT_THROW(descent.CalculateRowBaseLineOffset(*row), platform::InvalidOperationException);
}

}  // namespace
