/*
 * Runs paragraph property modifiers against a two-paragraph document and reads the result back
 * from the paragraphs. Modifiers that set a plain value are applied to the whole document in one
 * history transaction, so a single undo takes back one modifier. The indent modifiers are tried on
 * paragraph 0 with tables of starting indents, changes and limits, which pin down how results are
 * clamped.
 */
#include <gtest/gtest.h>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxParagraphPropertyModifierTest : public ::testing::Test {
 protected:
  // The paragraph mark takes position 2, so the second paragraph's text starts at 3. Clearing the
  // history keeps this setup out of reach of Undo().
  void SetUp() override {
    Table().InsertText(0, u"ab");
    Table().InsertParagraph(2);
    Table().InsertText(3, u"cd");
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSimpleParagraph* Paragraph(int32_t AIndex) { return Table().Paragraphs()->GetItem(AIndex); }
  // Each paragraph once, as one undo step, the way range formatting walks them.
  void ApplyToAll(TdxParagraphPropertyModifierBase& AModifier) {
    TdxHistoryTransaction::Run(Model.History(), [&] {
      for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) AModifier.ModifyParagraph(Paragraph(i), i);
    });
  }
  // Sets all three values, so a table case does not inherit what an earlier one left on paragraph
  // 0.
  void SetIndents(int32_t ALeft, TdxRichEditParagraphFirstLineIndent AType, int32_t AFirstLine) {
    TdxParagraphProperties* properties = Paragraph(0)->ParagraphProperties();
    properties->SetLeftIndent(ALeft);
    properties->SetFirstLineIndentType(AType);
    properties->SetFirstLineIndent(AFirstLine);
  }
  TdxDocumentModel Model;
};

TEST_F(TdxParagraphPropertyModifierTest, SingleValuesApplyToEveryParagraphAndUndoAsOne) {
  TdxParagraphAlignmentModifier alignment(TdxRichEditParagraphAlignment::Center);
  TdxParagraphRightIndentModifier right(360);
  TdxParagraphLeftIndentModifier left(720);
  TdxParagraphSpacingModifier spacing(TdxRichEditParagraphLineSpacing::Double);
  // Read before anything is applied, to compare with after the undo. The assertion makes sure that
  // Double is a real change; otherwise the undo check at the end would prove nothing.
  const TdxRichEditParagraphLineSpacing defaultSpacing = spacing.GetParagraphPropertyValue(Paragraph(0));
  ASSERT_NE(defaultSpacing, TdxRichEditParagraphLineSpacing::Double);
  ApplyToAll(alignment);
  ApplyToAll(right);
  ApplyToAll(left);
  ApplyToAll(spacing);
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(alignment.GetParagraphPropertyValue(Paragraph(i)), TdxRichEditParagraphAlignment::Center);
    EXPECT_EQ(right.GetParagraphPropertyValue(Paragraph(i)), 360);
    EXPECT_EQ(left.GetParagraphPropertyValue(Paragraph(i)), 720);
    EXPECT_EQ(spacing.GetParagraphPropertyValue(Paragraph(i)), TdxRichEditParagraphLineSpacing::Double);
  }
  // Undo runs backwards through the four calls: the first takes back the spacing, the second the
  // left indent. The right indent of 360 was applied earlier and must survive.
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(left.GetParagraphPropertyValue(Paragraph(1)), 0);
  EXPECT_EQ(right.GetParagraphPropertyValue(Paragraph(1)), 360);
  EXPECT_EQ(spacing.GetParagraphPropertyValue(Paragraph(0)), defaultSpacing);
}

TEST_F(TdxParagraphPropertyModifierTest, LeftIndentDeltaKeepsTheParagraphInsideItsBounds) {
  using E = TdxRichEditParagraphFirstLineIndent;
  struct Case {
    const char* Name;
    int32_t Left;
    E Type;
    int32_t FirstLine;
    int32_t Delta;
    int32_t Max;
    int32_t ExpectedLeft;
    int32_t ExpectedFirstLine;
  };
  // Worked through: 500 - 600 is below zero, so nothing changes; 500 + 5000 stops at 2880. With a
  // hanging 720, 1440 - 1000 = 440 would push the first line below zero, so the left indent stops
  // at 720. With an indented 720, 2440 + 720 passes 2880, so the first line shrinks to 2880 - 2440
  // = 440. The limit 2147483647 is the largest int32_t and never bites here.
  const Case cases[] = {
      {"below zero: unchanged", 500, E::None, 0, -600, 2147483647, 500, 0},
      {"past the maximum stops there", 500, E::None, 0, 5000, 2880, 2880, 0},
      {"hanging part stays inside", 1440, E::Hanging, 720, -1000, 2147483647, 720, 720},
      {"indented first line lowered", 1440, E::Indented, 720, 1000, 2880, 2440, 440},
      {"plain move", 0, E::None, 0, 720, 2147483647, 720, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetIndents(c.Left, c.Type, c.FirstLine);
    TdxAssignParagraphLeftIndentModifier modifier(c.Delta, c.Max);
    modifier.ModifyParagraph(Paragraph(0), 0);
    EXPECT_EQ(Paragraph(0)->LeftIndent(), c.ExpectedLeft);
    EXPECT_EQ(Paragraph(0)->FirstLineIndent(), c.ExpectedFirstLine);
  }
}

TEST_F(TdxParagraphPropertyModifierTest, FirstLineIndentSignChoosesItsType) {
  using E = TdxRichEditParagraphFirstLineIndent;
  struct Case {
    int32_t Value;
    int32_t Max;
    E ExpectedType;
    int32_t ExpectedIndent;
  };
  // Above zero gives Indented; zero and below give Hanging. The stored indent is the size without
  // its sign, so -360 reads back as 360. In the last case the first line gets what is left up to
  // the limit: 2880 - 1440 = 1440.
  const Case cases[] = {
      {720, 0x1FFFFFFF, E::Indented, 720},
      {0, 0x1FFFFFFF, E::Hanging, 0},
      {-360, 0x1FFFFFFF, E::Hanging, 360},
      {2000, 2880, E::Indented, 1440},  // left indent 1440 + 2000 passes 2880
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    // The type starts as None, so the type found afterwards was chosen by the modifier.
    SetIndents(1440, E::None, 0);
    TdxParagraphFirstLineIndentModifier modifier(c.Value, c.Max);
    modifier.ModifyParagraph(Paragraph(0), 0);
    EXPECT_EQ(Paragraph(0)->MergedParagraphFormatting().FirstLineIndentType(), c.ExpectedType);
    EXPECT_EQ(modifier.GetParagraphPropertyValue(Paragraph(0)), c.ExpectedIndent);
  }
}

}  // namespace
