/*
 * Checks a modifier that gives paragraphs a list of tab stops together with a default tab width
 * for the document. The fixture builds two paragraphs whose style supplies stops at 720 and 1440.
 * One test applies the modifier to both inside a single history transaction, reads back the
 * effective and the own stops, then undoes the lot. The other reads and merges values without
 * applying the modifier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfoModifier.h"

namespace {

TdxTabFormattingInfo TabModifierTestTabs(const std::vector<TdxTabInfo>& AStops) {
  return TdxTabFormattingInfo(AStops);
}

class TdxTabFormattingInfoModifierTest : public ::testing::Test {
 protected:
  // The paragraph mark inserted at position 2 takes one position, so the second paragraph's text
  // starts at 3. The history is cleared last, which leaves the test's own transaction as the first
  // thing Undo meets.
  void SetUp() override {
    Model.MainPieceTable()->InsertText(0, u"ab");
    Model.MainPieceTable()->InsertParagraph(2);
    Model.MainPieceTable()->InsertText(3, u"cd");
    Model.ParagraphStyles()->DefaultItem()->Tabs()->SetTabs(
        TabModifierTestTabs({TdxTabInfo(720), TdxTabInfo(1440)}));
    Model.History()->Clear();
  }
  TdxSimpleParagraph* Paragraph(int32_t AIndex) {
    return Model.MainPieceTable()->Paragraphs()->GetItem(AIndex);
  }
  // The transaction spans the whole loop, so the changes to both paragraphs and to the document's
  // tab width form one undo step.
  void ApplyToAll(TdxParagraphPropertyModifierBase& AModifier) {
    TdxHistoryTransaction::Run(Model.History(), [&] {
      for (int32_t i = 0; i < Model.MainPieceTable()->Paragraphs()->Count(); ++i)
        AModifier.ModifyParagraph(Paragraph(i), i);
    });
  }
  TdxDocumentModel Model;
};

TEST_F(TdxTabFormattingInfoModifierTest, StyleStopsLeftOutAreMaskedAndOneUndoRestoresAll) {
  // The user kept 1440 and added 2160: the style's 720 is masked in every paragraph.
  const int32_t oldWidth = Model.DocumentProperties()->DefaultTabWidth();
  // A width derived from the current one is sure to differ from it, so the later checks can't pass
  // on an unchanged value.
  TdxTabFormattingInfoModifier modifier(TabModifierTestTabs({TdxTabInfo(1440), TdxTabInfo(2160)}),
                                        oldWidth + 100);
  ApplyToAll(modifier);
  const std::vector<TdxTabInfo> effective{TdxTabInfo(1440), TdxTabInfo(2160)};
  // The own list carries a deleted entry for 720, which hides the style's stop, and it states 1440
  // itself although the style has it too.
  const std::vector<TdxTabInfo> own{
      TdxTabInfo(720, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None, true),
      TdxTabInfo(1440), TdxTabInfo(2160)};
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(modifier.GetParagraphPropertyValue(Paragraph(i))->List(), effective);
    // This modifier is used only to read, so its empty list and zero width never reach the
    // document.
    EXPECT_EQ(TdxOwnTabFormattingInfoModifier(TdxTabFormattingInfo(), 0)
                  .GetParagraphPropertyValue(Paragraph(i))
                  ->List(),
              own);
  }
  EXPECT_EQ(Model.DocumentProperties()->DefaultTabWidth(), oldWidth + 100);
  Model.Undo();
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Paragraph(i)->GetOwnTabs()->Count(), 0);
  EXPECT_EQ(Model.DocumentProperties()->DefaultTabWidth(), oldWidth);
  EXPECT_EQ(Paragraph(0)->GetTabs()->List(), (std::vector<TdxTabInfo>{TdxTabInfo(720), TdxTabInfo(1440)}));
}

TEST_F(TdxTabFormattingInfoModifierTest, MergeKeepsOnlyTabsEveryParagraphShares) {
  TdxTabFormattingInfoModifier modifier(TdxTabFormattingInfo(), 720);
  Paragraph(1)->SetOwnTabs(TabModifierTestTabs({TdxTabInfo(3000)}));
  auto first = modifier.GetParagraphPropertyValue(Paragraph(0));
  auto same = modifier.GetParagraphPropertyValue(Paragraph(0));
  auto other = modifier.GetParagraphPropertyValue(Paragraph(1));
  const std::unique_ptr<TdxTabFormattingInfo> equal = modifier.Merge(first, same);
  EXPECT_EQ(equal->List(), first->List());
  EXPECT_NE(equal.get(), first.get());  // a new object; the arguments stay the caller's
  // Lists that differ merge to an empty one, not to their common stops: paragraph 1 adds 3000 to
  // the style's 720 and 1440, which paragraph 0 has alone.
  EXPECT_EQ(modifier.Merge(first, other)->Count(), 0);
  // Objects compare by identity.
  EXPECT_FALSE(modifier.IsValueEquals(first, same));
  EXPECT_TRUE(modifier.IsValueEquals(first, first));
}

}  // namespace
