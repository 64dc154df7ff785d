#include <gtest/gtest.h>

#include <memory>

#include "richedit/model/DocumentCapabilitiesOptions.h"
#include "richedit/model/DocumentModelCopyManager.h"
#include "richedit/model/NumberingListHelper.h"
#include "richedit/model/ParagraphProperties.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/PieceTableCreateEmptyTableCommand.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableProperties.h"
#include "richedit/model/VisibleTextFilter.h"
#include "richedit/model/tests/DocumentModelTestSupport.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

TdxPieceTable& MainOf(TdxDocumentModel& AModel) {
  return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
}

// Inserting a table inside a paragraph splits it: the table starts at the second half, takes
// the first-row, first-column look without column banding, and one undo gives the text back.
TEST(TdxPieceTableInsertTable, SplitsTheParagraphAndUndoesAsOneStep) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"abcd");
  model.History()->Clear();
  const std::string before = PlainText(main);
  TdxTable* table = main.InsertTable(2, 2, 3);
  ASSERT_NE(table, nullptr);
  ExpectConsistent(main);
  EXPECT_EQ(table->StartParagraphIndex(), 1);
  EXPECT_EQ(table->EndParagraphIndex(), 6);
  EXPECT_EQ(table->Rows()->Count(), 2);
  EXPECT_EQ(table->Rows()->Items(0)->Cells()->Count(), 3);
  EXPECT_EQ(PlainText(main), "ab\r\r\r\r\r\r\rcd\r");
  using L = TdxRichEditTableLookType;
  EXPECT_EQ(table->TableLook(),
            (TdxRichEditTableLookTypes{L::ApplyFirstRow, L::ApplyFirstColumn, L::DoNotApplyColumnBanding}));
  model.History()->Undo();
  EXPECT_EQ(PlainText(main), before);
  EXPECT_EQ(main.Tables()->Count(), 0);
}

TEST(TdxPieceTableInsertTable, NonPositiveCountsAreRefusedBeforeAnyChange) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"ab");
  const std::string before = PlainText(main);
  const int32_t historyCount = model.History()->Count();
  EXPECT_THROW_MESSAGE(main.InsertTable(1, 0, 2), platform::ArgumentException, u"ARowCount");
  EXPECT_THROW_MESSAGE(main.InsertTable(1, 0, 0), platform::ArgumentException, u"ARowCount");
  EXPECT_THROW_MESSAGE(main.InsertTable(1, 2, -1), platform::ArgumentException, u"ACellCount");
  EXPECT_THROW(main.InsertTable(1, 100000, 100000), EdxRichEditException);
  EXPECT_EQ(PlainText(main), before);
  EXPECT_EQ(model.History()->Count(), historyCount);
}

// The first paragraph's left indent becomes the table's indent; the paragraphs lose theirs.
TEST(TdxPieceTableInsertTable, TheParagraphIndentMovesToTheTable) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"x\ry\rz");
  main.Paragraphs()->GetItem(0)->ParagraphProperties()->SetLeftIndent(720);
  main.Paragraphs()->GetItem(1)->ParagraphProperties()->SetLeftIndent(360);
  main.Paragraphs()->GetItem(2)->ParagraphProperties()->SetLeftIndent(200);
  TdxTable* table = main.ConvertParagraphsToTable(0, 1, 2);
  main.ValidateTableIndent(*table);
  EXPECT_EQ(table->TableProperties()->TableIndent()->Type(), TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(table->TableProperties()->TableIndent()->Value(), 720);
  for (int32_t p = table->StartParagraphIndex(); p <= table->EndParagraphIndex(); ++p)
    EXPECT_EQ(main.Paragraphs()->GetItem(p)->LeftIndent(), 0) << p;
  EXPECT_EQ(main.Paragraphs()->GetItem(2)->LeftIndent(), 200);  // outside the table: untouched
}

// Which selections take a table along: one that covers exactly the table's runs does not, unless
// the document's last paragraph is selected too.
TEST(TdxPieceTableDeleteSelectedTables, ShouldDeleteTableFollowsTheSelectionBounds) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"a\rb\rc\rd");
  TdxTable* table = main.ConvertParagraphsToTable(1, 1, 2);  // paragraphs b and c
  const int32_t t1 = main.Paragraphs()->GetItem(1)->FirstRunIndex();
  const int32_t t2 = main.Paragraphs()->GetItem(2)->LastRunIndex();
  struct Case {
    int32_t S1, S2;
    bool LastSelected, Expected;
  };
  const Case cases[] = {
      {t1, t2, false, false},         {t1, t2, true, true},      {t1 - 1, t2, false, true},
      {t1 - 1, t2 + 1, false, true},  {t1, t2 + 1, false, true}, {t1 + 1, t2 + 1, false, false},
      {t1 - 1, t2 - 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.S1 << ".." << c.S2 << " " << c.LastSelected);
    TdxRunInfo info(&main);
    info.Start() = TdxDocumentModelPosition::FromRunStart(&main, c.S1);
    info.End() = TdxDocumentModelPosition::FromRunStart(&main, c.S2);
    EXPECT_EQ(main.ShouldDeleteTable(*table, info, c.LastSelected), c.Expected);
  }
}

// Taking a paragraph out of its list: a paragraph outside lists is refused with the paragraph
// named; a list paragraph leaves the list in one undo step.
TEST(TdxPieceTableNumbering, DeleteNumerationFromParagraph) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"a\rb");
  TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
  TdxParagraph& first = *main.Paragraphs()->GetItem(0);
  EXPECT_THROW(main.DeleteNumerationFromParagraph(first), EdxRichEditException);
  main.AddNumberingListToParagraph(first, 0, 0);
  ASSERT_TRUE(first.IsInList());
  model.History()->Clear();
  main.DeleteNumerationFromParagraph(first);
  EXPECT_FALSE(first.IsInList());
  EXPECT_GE(first.LeftIndent(), 0);
  EXPECT_EQ(first.MergedParagraphFormatting().FirstLineIndent(), 0);
  model.History()->Undo();
  EXPECT_TRUE(first.IsInList());
}

TEST(TdxPieceTableContent, ReplaceTextWithMultilineTextIsOneUndoStep) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"one two");
  model.History()->Clear();
  main.ReplaceTextWithMultilineText(4, 3, u"x\ry");
  EXPECT_EQ(PlainText(main), "one x\ry\r");
  ExpectConsistent(main);
  model.History()->Undo();
  EXPECT_EQ(PlainText(main), "one two\r");
}

// Only the space written for a paragraph mark goes; any other last character stays.
TEST(TdxPieceTableContent, UnsafeRemoveLastSpaceSymbolRunTakesOnlyASpace) {
  for (const char16_t* text : {u"ab ", u"ab", u"a b"}) {
    SCOPED_TRACE(platform::ToUtf8(text));
    TdxDocumentModel model;
    TdxPieceTable& main = MainOf(model);
    main.InsertText(0, text);
    model.ResetMerging();
    main.InsertText(main.DocumentEndLogPosition(), u" ");
    main.UnsafeRemoveLastSpaceSymbolRun();
    EXPECT_EQ(PlainText(main), platform::ToUtf8(text) + "\r");
    ExpectConsistent(main);
  }
}

TEST(TdxPieceTable, NavigationFilterFollowsTheHiddenTextSetting) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  ASSERT_NE(main.NavigationVisibleTextFilter(), nullptr);
  EXPECT_NE(dynamic_cast<TdxVisibleTextFilterSkipFloatingObjects*>(main.NavigationVisibleTextFilter()),
            nullptr);
  main.SetShowHiddenText(true);
  EXPECT_NE(dynamic_cast<TdxEmptyTextFilterSkipFloatingObjects*>(main.NavigationVisibleTextFilter()),
            nullptr);
  main.SetShowHiddenText(false);
  EXPECT_NE(dynamic_cast<TdxVisibleTextFilterSkipFloatingObjects*>(main.NavigationVisibleTextFilter()),
            nullptr);
}

TEST(TdxPieceTable, CopyManagerOptionsFollowThePasteOption) {
  TdxDocumentModel source;
  TdxDocumentModel target;
  auto keep = MainOf(target).GetCopyManager(&MainOf(source), TdxRichEditInsertOptions::KeepSourceFormatting);
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->ParagraphNumerationCopyOptions(), TdxParagraphNumerationCopyOptions::CopyAlways);
  EXPECT_EQ(keep->FormattingCopyOptions(), TdxFormattingCopyOptions::KeepSourceFormatting);
  auto match =
      MainOf(target).GetCopyManager(&MainOf(source), TdxRichEditInsertOptions::MatchDestinationFormatting);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->ParagraphNumerationCopyOptions(), TdxParagraphNumerationCopyOptions::CopyIfWholeSelected);
  EXPECT_EQ(match->FormattingCopyOptions(), TdxFormattingCopyOptions::UseDestinationStyles);
}

TEST(dxPieceTable, NumberingCapabilitiesDecideWhatReadersCreate) {
  TdxDocumentModel model;
  TdxDocumentCapabilitiesOptions& capabilities = *model.DocumentCapabilities();
  EXPECT_TRUE(dxPieceTable::IsNumberingAllowed(model));
  EXPECT_FALSE(dxPieceTable::IsOnlyBulletedNumberingAllowed(model));
  capabilities.SetNumberingSimple(TdxDocumentCapability::Disabled);
  EXPECT_TRUE(dxPieceTable::IsOnlyBulletedNumberingAllowed(model));
  EXPECT_FALSE(dxPieceTable::IsOnlySimpleNumberingAllowed(model));
  capabilities.SetNumberingBulleted(TdxDocumentCapability::Hidden);
  EXPECT_TRUE(dxPieceTable::IsNumberingAllowed(model));  // multi-level still allowed
  capabilities.SetNumberingMultiLevel(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(dxPieceTable::IsNumberingAllowed(model));
}

// The parent-merge cache entry is used only for the same keys; otherwise it is keyed anew.
TEST(TdxParagraph, ParentMergedCacheEntryIsReKeyed) {
  TdxDocumentModel model;
  TdxParagraph& paragraph = *MainOf(model).Paragraphs()->GetItem(0);
  EXPECT_EQ(paragraph.GetTableStyleIndex(), -1);
  EXPECT_EQ(paragraph.GetCell(), nullptr);
  TdxParagraphMergedParagraphPropertiesCachedResult entry;
  EXPECT_FALSE(paragraph.TryUseParentMergedCachedResultCore(entry, -1, 7));
  EXPECT_EQ(entry.TableStyleParagraphPropertiesIndex(), 7);
  EXPECT_EQ(entry.ParagraphStyleIndex(), paragraph.ParagraphStyleIndex());
  entry.SetMergedParagraphProperties(paragraph.GetParentMergedParagraphProperties());
  EXPECT_TRUE(paragraph.TryUseParentMergedCachedResultCore(entry, -1, 7));
  EXPECT_FALSE(paragraph.TryUseParentMergedCachedResultCore(entry, -1, 8));
  EXPECT_EQ(entry.TableStyleParagraphPropertiesIndex(), 8);
}

// The named table commands run the piece table's operations as one undo step each.
TEST(TdxPieceTableTableCommands, CreateRowAndJoinAsCommands) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"a\rb\rc");
  TdxTable* top = main.ConvertParagraphsToTable(0, 1, 1);
  TdxTable* bottom = main.ConvertParagraphsToTable(1, 1, 1);
  TdxPieceTableJoinTablesCommand(&main, top, top).Execute();  // the same table: nothing
  EXPECT_EQ(main.Tables()->Count(), 2);
  EXPECT_EQ(main.JoinTableWithPrevious(bottom), top);
  EXPECT_EQ(main.Tables()->Count(), 1);
  EXPECT_EQ(top->Rows()->Count(), 2);
  model.History()->Undo();
  EXPECT_EQ(main.Tables()->Count(), 2);
}

}  // namespace
