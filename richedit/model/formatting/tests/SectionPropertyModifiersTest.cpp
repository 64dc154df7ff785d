/*
 * Applies section modifiers to ranges of text positions and checks the page, margin, line
 * numbering and column values of the sections they touch. A range selects each section it
 * overlaps, so positions 2 to 4 mean the second and third section. Reading works over ranges too:
 * where the sections disagree, most readers return an empty optional or leave the field empty. The
 * tests rely on the fixture's layout of one paragraph per section and on its known page sizes and
 * margins.
 */
#include <gtest/gtest.h>

#include <string>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// Three sections of one paragraph each: "a", "b", "c" (positions 0, 2 and 4).
class TdxSectionPropertyModifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The positions depend on this order: "a" is at 0 and its mark at 1, "b" at 2 and its mark at
    // 3, "c" at 4.
    Table().InsertText(0, u"a");
    Table().InsertParagraph(1);
    Table().InsertText(2, u"b");
    Table().InsertParagraph(3);
    Table().InsertText(4, u"c");
    // The section that exists from the start is cut back to paragraph 0 first, so that the two
    // added below don't overlap it.
    Model.Sections()->First()->SetLastParagraphIndex(0);
    // Section i holds paragraph i alone. The sections are added in paragraph order, and each is
    // moved into the collection, which then owns it.
    for (int32_t i = 1; i < 3; ++i) {
      std::unique_ptr<TdxCustomSection> section = Model.CreateSection();
      section->SetFirstParagraphIndex(i);
      section->SetLastParagraphIndex(i);
      Model.Sections()->Add(std::move(section));
    }
    for (int32_t i = 0; i < 3; ++i) {
      TdxSection* section = Model.GetSection(i);
      section->Page()->SetWidth(12240);
      section->Page()->SetHeight(15840);
      section->Page()->SetLandscape(false);
      // Four different margins let a test see where each one went when the page turns; equal
      // values would hide a wrong swap.
      section->Margins()->SetLeft(1440);
      section->Margins()->SetRight(1080);
      section->Margins()->SetTop(720);
      section->Margins()->SetBottom(360);
    }
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Puts a section's page into one string: width x height, P or L, then the left, right, top and
  // bottom margin. A single comparison thus also catches a change in a value the test did not mean
  // to touch.
  std::string Page(int32_t AIndex) {
    TdxSection* s = Model.GetSection(AIndex);
    return std::to_string(s->Page()->Width()) + "x" + std::to_string(s->Page()->Height()) +
           (s->Page()->Landscape() ? " L " : " P ") + std::to_string(s->Margins()->Left()) + "," +
           std::to_string(s->Margins()->Right()) + "," + std::to_string(s->Margins()->Top()) + "," +
           std::to_string(s->Margins()->Bottom());
  }
  TdxDocumentModel Model;
};

TEST_F(TdxSectionPropertyModifierTest, RangeChecksComeFirstAndChangeNothing) {
  TdxSectionPageOrientationLandscapeModifier modifier(true);
  EXPECT_THROW_MESSAGE(Model.ApplySectionFormatting(-1, 1, modifier), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPositionStart'");
  EXPECT_THROW_MESSAGE(Model.ApplySectionFormatting(0, 0, modifier), EdxRichEditException,
                       u"'0' is not a valid value for 'length'");
  EXPECT_EQ(Page(0), "12240x15840 P 1440,1080,720,360");
}

TEST_F(TdxSectionPropertyModifierTest, OrientationSwapsThePageOfTheTouchedSectionsOnly) {
  TdxSectionPageOrientationLandscapeModifier landscape(true);
  Model.ApplySectionFormatting(2, 3, landscape);  // "b" and "c"
  EXPECT_EQ(Page(0), "12240x15840 P 1440,1080,720,360");
  EXPECT_EQ(Page(1), "15840x12240 L 1440,1080,720,360");  // the margins stay
  EXPECT_EQ(Page(2), "15840x12240 L 1440,1080,720,360");
  std::optional<bool> value;
  landscape.ObtainSectionsPropertyValue(Model, 2, 3, value);
  EXPECT_EQ(value, true);
  // The optional still holds true from the call above, so this also shows that disagreement resets
  // it: the first section is portrait, the others landscape.
  landscape.ObtainSectionsPropertyValue(Model, 0, 5, value);
  EXPECT_EQ(value, std::nullopt);
  Model.ApplySectionFormatting(4, 1, landscape);  // already landscape: nothing changes
  EXPECT_EQ(Page(2), "15840x12240 L 1440,1080,720,360");
  Model.Undo();  // the second apply recorded nothing, so this undoes the first
  EXPECT_EQ(Page(1), "12240x15840 P 1440,1080,720,360");
  EXPECT_EQ(Page(2), "12240x15840 P 1440,1080,720,360");
}

TEST_F(TdxSectionPropertyModifierTest, PageSetupTurnsTheMarginsWithTheOrientation) {
  TdxPageSetupInfo toLandscape;
  toLandscape.Landscape = true;
  TdxSectionPageSetupModifier modifier(toLandscape);
  // Turning to landscape moves the margins round with the paper: left takes the old top (720),
  // right the old bottom (360), top the old right (1080) and bottom the old left (1440). Turning
  // back is the exact inverse, so the next apply restores the starting string.
  Model.ApplySectionFormatting(0, 1, modifier);
  EXPECT_EQ(Page(0), "15840x12240 L 720,360,1080,1440");
  TdxPageSetupInfo toPortrait;
  toPortrait.Landscape = false;
  TdxSectionPageSetupModifier back(toPortrait);
  Model.ApplySectionFormatting(0, 1, back);
  EXPECT_EQ(Page(0), "12240x15840 P 1440,1080,720,360");
  // Explicit sizes and margins win over the turn.
  TdxPageSetupInfo explicitValues;
  explicitValues.Landscape = true;
  explicitValues.PaperWidth = 16000;
  explicitValues.LeftMargin = 100;
  TdxSectionPageSetupModifier both(explicitValues);
  // The turn alone would give 15840x12240 with margins 720,360,1080,1440. The explicit width 16000
  // and left margin 100 then replace their two values, and the rest keep the turned ones.
  Model.ApplySectionFormatting(0, 1, both);
  EXPECT_EQ(Page(0), "16000x12240 L 100,360,1080,1440");
}

TEST_F(TdxSectionPropertyModifierTest, PageSetupReportsWhatTheSectionsShare) {
  Model.GetSection(1)->Margins()->SetTop(999);
  TdxPageSetupInfo unused;
  TdxSectionPageSetupModifier modifier(unused);
  // Positions 0 to 2 touch the first two sections only. Their top margins are 720 and 999, so that
  // field is empty, while the fields they share are filled in.
  std::unique_ptr<TdxPageSetupInfo> merged = modifier.ObtainMergedSectionsPropertyValue(Model, 0, 3);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->TopMargin, std::nullopt);
  EXPECT_EQ(merged->LeftMargin, 1440);
  EXPECT_EQ(merged->BottomMargin, 360);
  EXPECT_EQ(merged->PaperWidth, 12240);
  EXPECT_EQ(merged->Landscape, false);
  EXPECT_EQ(modifier.ObtainMergedSectionsPropertyValue(Model, 4, 1)->TopMargin, 720);
}

TEST_F(TdxSectionPropertyModifierTest, LineNumberingMenuSwitchesStepOffAndOn) {
  using R = TdxRichEditLineNumberingRestart;
  Model.GetSection(0)->LineNumbering()->SetStep(5);
  TdxSectionLineNumberingStepAndRestartModifier off(
      TdxSectionLineNumberingStepAndRestartModifier::NoLineNumbering);
  // Switching off writes step 0 to each of the three sections, the first one's 5 included; the old
  // step is not remembered.
  Model.ApplySectionFormatting(0, 5, off);
  EXPECT_EQ(Model.GetSection(2)->LineNumbering()->Step(), 0);
  std::optional<R> value;
  off.ObtainSectionsPropertyValue(Model, 0, 5, value);
  EXPECT_EQ(value, TdxSectionLineNumberingStepAndRestartModifier::NoLineNumbering);
  TdxSectionLineNumberingStepAndRestartModifier newSection(R::NewSection);
  // Choosing a restart mode while the step is 0 also switches numbering on with step 1, since a
  // step of 0 would show no numbers.
  Model.ApplySectionFormatting(0, 1, newSection);
  EXPECT_EQ(Model.GetSection(0)->LineNumbering()->Step(), 1);
  newSection.ObtainSectionsPropertyValue(Model, 0, 1, value);
  EXPECT_EQ(value, R::NewSection);
  // The first section now numbers its lines and the second has step 0, so they have no menu state
  // in common.
  newSection.ObtainSectionsPropertyValue(Model, 0, 3, value);
  EXPECT_EQ(value, std::nullopt);

  TdxLineNumberingInfo info;
  info.SetStep(3);
  info.SetDistance(200);
  info.SetStartingLineNumber(10);
  TdxSectionLineNumberingModifier dialog(info);
  Model.ApplySectionFormatting(4, 1, dialog);
  // Unlike the readers above, this one does not give up on disagreement: the steps are 1, 0 and 3,
  // and the last one in the range is returned.
  EXPECT_EQ(dialog.ObtainMergedSectionsPropertyValue(Model, 0, 5)->Step(), 3);  // the last section's
  EXPECT_EQ(dialog.ObtainMergedSectionsPropertyValue(Model, 0, 1)->Step(), 1);
  Model.Undo();
  EXPECT_EQ(Model.GetSection(2)->LineNumbering()->Step(), 0);
}

TEST_F(TdxSectionPropertyModifierTest, ColumnsApplyAndReadBack) {
  TdxColumnsInfoUI unused;
  TdxSectionColumnsSetupModifier reader(unused);
  // The text width between the margins, 9720.
  const int32_t pageWidth = 12240 - 1440 - 1080;

  // Three equal columns with spacing 720 store the spacing and keep the list.
  TdxColumnsInfoUI equal;
  equal.PageWidth = pageWidth;
  equal.EqualColumnWidth = true;
  equal.ChangeColumnCount(3);
  TdxSectionColumnsSetupModifier setEqual(equal);
  Model.ApplySectionFormatting(0, 1, setEqual);
  TdxSectionColumns& columns = *Model.GetSection(0)->Columns();
  EXPECT_EQ(columns.ColumnCount(), 3);
  EXPECT_EQ(columns.Space(), 720);
  EXPECT_TRUE(columns.EqualWidthColumns());
  std::unique_ptr<TdxColumnsInfoUI> read = reader.ObtainMergedSectionsPropertyValue(Model, 0, 1);
  EXPECT_EQ(read->PageWidth, pageWidth);
  EXPECT_EQ(read->ColumnCount, 3);
  ASSERT_EQ(read->Columns.size(), 3u);
  // Two gaps of 720 take 1440 of the 9720, and the remaining 8280 makes three columns of 2760. The
  // 1440 here is the spacing, not the left margin.
  EXPECT_EQ(read->Columns[0].Width, (pageWidth - 1440) / 3);

  // Unequal columns in sections 2 and 3, different in width: the count is shared, the columns not.
  TdxColumnsInfoUI narrow;
  narrow.PageWidth = pageWidth;
  TdxLeftNarrowColumnsInfoPreset().ApplyTo(narrow);
  TdxSectionColumnsSetupModifier setNarrow(narrow);
  Model.ApplySectionFormatting(2, 1, setNarrow);
  TdxColumnsInfoUI wide;
  wide.PageWidth = pageWidth;
  TdxRightNarrowColumnsInfoPreset().ApplyTo(wide);
  TdxSectionColumnsSetupModifier setWide(wide);
  Model.ApplySectionFormatting(4, 1, setWide);
  EXPECT_EQ(Model.GetSection(1)->Columns()->Info().Columns().GetItem(0)->Width(), narrow.Columns[0].Width);
  // This range spans the second and third section. Both have two unequal columns, so the count and
  // the equal-width flag survive the merge, but the differing widths leave the column list empty.
  read = reader.ObtainMergedSectionsPropertyValue(Model, 2, 3);
  EXPECT_EQ(read->ColumnCount, 2);
  EXPECT_EQ(read->EqualColumnWidth, false);
  EXPECT_TRUE(read->Columns.empty());
  read = reader.ObtainMergedSectionsPropertyValue(Model, 2, 1);
  ASSERT_EQ(read->Columns.size(), 2u);
  EXPECT_EQ(read->Columns[1].Width, narrow.Columns[1].Width);
  EXPECT_EQ(read->Columns[0].Spacing, 1800);
}

TEST_F(TdxSectionPropertyModifierTest, ColumnsInfoWithFewerColumnsThanItsCountReadsZero) {
  TdxColumnsInfoUI info;
  info.PageWidth = 9000;
  info.EqualColumnWidth = false;
  info.Columns.push_back({1, 3000, 500});
  info.ColumnCount = 3;  // holds one column only
  TdxSectionColumnsSetupModifier modifier(info);
  // The count decides how many columns are stored, not the length of the list: the first takes
  // 3000 from the list, and those without an entry get width 0.
  Model.ApplySectionFormatting(0, 1, modifier);
  const TdxColumnInfoCollection& list = Model.GetSection(0)->Columns()->Info().Columns();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0)->Width(), 3000);
  EXPECT_EQ(list.GetItem(2)->Width(), 0);
}

}  // namespace
