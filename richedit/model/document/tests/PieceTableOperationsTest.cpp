#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/FontCharacterSet.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/tables/PieceTableCreateEmptyTableCommand.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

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
  capabilities.Numbering()->SetSimple(TdxDocumentCapability::Disabled);
  EXPECT_TRUE(dxPieceTable::IsOnlyBulletedNumberingAllowed(model));
  EXPECT_FALSE(dxPieceTable::IsOnlySimpleNumberingAllowed(model));
  capabilities.Numbering()->SetBulleted(TdxDocumentCapability::Hidden);
  EXPECT_TRUE(dxPieceTable::IsNumberingAllowed(model));  // multi-level still allowed
  capabilities.Numbering()->SetMultiLevel(TdxDocumentCapability::Disabled);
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

// The text goes and a picture at 100 percent takes its place, as one undo step.
TEST(TdxPieceTableContent, ReplaceTextWithPictureIsOneUndoStep) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"one two");
  model.History()->Clear();
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(4, 2, 0xFF00FF00u), platform::PictureKind::Png));
  ASSERT_NE(image, nullptr);
  main.ReplaceTextWithPicture(4, 3, *image);
  ExpectConsistent(main);
  ASSERT_EQ(main.Runs()->Count(), 3);
  EXPECT_EQ(main.GetRunText(0), u"one ");
  const auto* picture = dynamic_cast<const TdxInlinePictureRun*>(main.Runs()->GetItem(1));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ScaleX(), 100);
  EXPECT_EQ(picture->ScaleY(), 100);
  EXPECT_EQ(main.DocumentEndLogPosition(), 5);
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_EQ(PlainText(main), "one two\r");
  EXPECT_EQ(main.Runs()->Count(), 2);
  model.Redo();
  EXPECT_NE(dynamic_cast<const TdxInlinePictureRun*>(main.Runs()->GetItem(1)), nullptr);
  ExpectConsistent(main);
}

// The empty last paragraph goes through an item of its own: the paragraph before keeps its
// formatting, a bookmark that ended at the old end ends at the new one, and undo and redo move
// between the two states.
TEST(TdxPieceTableContent, FixLastParagraphTakesTheEmptyLastParagraphAway) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"ab\rcd\r");
  main.Paragraphs()->GetItem(1)->SetAlignment(TdxRichEditParagraphAlignment::Center);
  main.CreateBookmark(3, 3, u"tail");
  model.History()->Clear();
  const std::string before = PlainText(main);
  ASSERT_TRUE(main.ShouldFixLastParagraph());
  main.FixLastParagraph();
  ExpectConsistent(main);
  const auto state = [&] {
    const TdxBookmark& bookmark = *main.Bookmarks()->GetItem(0);
    return PlainText(main) + "|" + std::to_string(bookmark.Start()) + "-" + std::to_string(bookmark.End());
  };
  EXPECT_EQ(state(), "ab\rcd\r|3-5");
  EXPECT_EQ(main.Paragraphs()->GetItem(1)->Alignment(), TdxRichEditParagraphAlignment::Center);
  ASSERT_EQ(model.History()->Count(), 1);
  const auto* step = dynamic_cast<const TdxCompositeHistoryItem*>(model.History()->GetItem(0));
  ASSERT_NE(step, nullptr);
  ASSERT_GE(step->Count(), 1);
  EXPECT_NE(dynamic_cast<const TdxRemoveLastParagraphHistoryItem*>(step->GetItem(0)), nullptr);
  EXPECT_FALSE(main.ShouldFixLastParagraph());
  model.Undo();
  EXPECT_EQ(state(), before + "|3-6");
  model.Redo();
  EXPECT_EQ(state(), "ab\rcd\r|3-5");
  ExpectConsistent(main);
  // A count that is not the table's own is refused before anything changes.
  const int32_t steps = model.History()->Count();
  EXPECT_THROW(model.RunInUpdate([&] { main.RemoveLastParagraph(5); }), EdxRichEditException);
  EXPECT_EQ(PlainText(main), "ab\rcd\r");
  EXPECT_EQ(model.History()->Count(), steps);
}

// A field built elsewhere enters the collection at its place; undo takes it out again. A missing
// field or an index outside the collection is refused without a trace.
TEST(TdxPieceTableFields, AddFieldToTableEntersAFieldUndoably) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"PAGE 1");
  TdxField* created = main.CreateFieldWithResult(0, 4, 2);
  const TdxFieldRunInterval code = created->Code();
  const TdxFieldRunInterval result = created->Result();
  main.RemoveField(created);
  ASSERT_EQ(main.Fields().Count(), 0);
  model.History()->Clear();
  auto field = std::make_unique<TdxField>(&main);
  field->Code().SetInterval(code.Start(), code.End());
  field->Result().SetInterval(result.Start(), result.End());
  TdxField* added = field.get();
  main.AddFieldToTable(std::move(field), 0);
  ASSERT_EQ(main.Fields().Count(), 1);
  EXPECT_EQ(main.Fields()[0], added);
  EXPECT_EQ(main.FindFieldByRunIndex(result.Start()), added);
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_EQ(main.Fields().Count(), 0);
  EXPECT_EQ(main.FindFieldByRunIndex(result.Start()), nullptr);
  model.Redo();
  ASSERT_EQ(main.Fields().Count(), 1);
  EXPECT_EQ(main.Fields()[0]->Code().Start(), code.Start());
  EXPECT_EQ(main.Fields()[0]->Result().End(), result.End());

  const int32_t steps = model.History()->Count();
  EXPECT_THROW(main.AddFieldToTable(nullptr, 0), EdxRichEditException);
  EXPECT_THROW(main.AddFieldToTable(std::make_unique<TdxField>(&main), 2), EdxRichEditException);
  EXPECT_THROW(main.AddFieldToTable(std::make_unique<TdxField>(&main), -1), EdxRichEditException);
  EXPECT_EQ(main.Fields().Count(), 1);
  EXPECT_EQ(model.History()->Count(), steps);
}

// Every paragraph of a table takes the frame of the table's first paragraph, or loses its own
// when the first has none; a table of one paragraph and the text outside tables stay as they are.
TEST(TdxPieceTable, FixParagraphFramesInTablesGivesEachTableOneFrame) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"a\rb\rc\rd\re\rf\rg\rh");
  main.ConvertParagraphsToTable(0, 1, 2);  // paragraphs 0 and 1
  main.ConvertParagraphsToTable(3, 1, 1);  // paragraph 3 alone
  main.ConvertParagraphsToTable(5, 2, 1);  // paragraphs 5 and 6
  const auto frame = [&](int32_t AParagraph) {
    return main.Paragraphs()->GetItem(AParagraph)->FrameProperties();
  };
  const auto setFrame = [&](int32_t AParagraph, int32_t AWidth) {
    TdxParagraph& paragraph = *main.Paragraphs()->GetItem(AParagraph);
    paragraph.CreateFrameProperties();
    paragraph.FrameProperties()->SetWidth(AWidth);
    paragraph.FrameProperties()->SetX(AWidth / 2);
  };
  setFrame(0, 1440);
  setFrame(3, 999);
  setFrame(6, 700);  // the second table's first paragraph has no frame
  main.FixParagraphFramesInTables();
  ASSERT_NE(frame(1), nullptr);
  EXPECT_EQ(frame(1)->Width(), 1440);
  EXPECT_EQ(frame(1)->X(), 720);
  EXPECT_TRUE(frame(1)->Equals(frame(0)));
  EXPECT_EQ(frame(2), nullptr);
  ASSERT_NE(frame(3), nullptr);
  EXPECT_EQ(frame(3)->Width(), 999);
  EXPECT_EQ(frame(5), nullptr);
  EXPECT_EQ(frame(6), nullptr);
}

// Fonts cover ASCII only; every other character is shown in "Cyr". Substitution can be switched
// on after the text is in.
class TdxPieceTableCharsetFonts : public IdxFontCharacterSetProvider {
 public:
  TdxPieceTableCharsetFonts() {
    for (Char c = 0; c < 128; ++c) FAscii.Include(c);
  }
  const TdxFontCharacterSet* GetFontCharacterSet(const String&) override { return &FAscii; }
  String FindSubstituteFont(const String&, Char, const TdxFontCharacterSet*&) override { return u"Cyr"; }

 private:
  TdxFontCharacterSet FAscii;
};

class TdxPieceTableCharsetModel : public TdxDocumentModel {
 public:
  bool GetUseFontSubstitution() const override { return Substitute; }
  IdxFontCharacterSetProvider* FontCharacterSetProvider() const override { return &FFonts; }
  bool Substitute = false;

 private:
  mutable TdxPieceTableCharsetFonts FFonts;
};

std::string CharsetFonts(const TdxPieceTable& ATable) {
  std::string result;
  for (int32_t i = 0; i + 1 < ATable.Runs()->Count(); ++i)
    result += (i > 0 ? "|" : "") + platform::ToUtf8(ATable.Runs()->GetItem(i)->FontName());
  return result;
}

// Every plain text run is cut where its font lacks characters, from the last run to the first;
// runs of other kinds keep their font. Without substitution nothing is cut.
TEST(TdxPieceTableCharset, SplitTextRunsByCharsetCutsEveryPlainTextRun) {
  TdxPieceTableCharsetModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"ab\u0433cd");
  model.ResetMerging();
  main.InsertText(5, u"x\u0434");
  main.InsertFieldSymbolResult(7, u'\u0435');
  const std::string own = platform::ToUtf8(main.Runs()->GetItem(0)->FontName());
  EXPECT_EQ(RunTexts(main),
            "ab\xD0\xB3"
            "cd|x\xD0\xB4|\xD0\xB5|\xC2\xB6");
  main.SplitTextRunsByCharset();
  EXPECT_EQ(main.Runs()->Count(), 4);  // substitution off: nothing to do
  model.Substitute = true;
  main.SplitTextRunsByCharset();
  ExpectConsistent(main);
  EXPECT_EQ(RunTexts(main), "ab|\xD0\xB3|cd|x|\xD0\xB4|\xD0\xB5|\xC2\xB6");
  EXPECT_EQ(CharsetFonts(main), own + "|Cyr|" + own + "|" + own + "|Cyr|" + own);
}

// Only the runs named are cut, highest index first so the lower ones stay where they were;
// indices past the runs are dropped.
TEST(TdxPieceTableCharset, PerformTextRunSplitCutsTheNamedRuns) {
  TdxPieceTableCharsetModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"a\u0433b");
  model.ResetMerging();
  main.InsertText(3, u"c\u0434");
  model.ResetMerging();
  main.InsertText(5, u"\u0435f");
  main.PerformTextRunSplit({0, 2});
  EXPECT_EQ(main.Runs()->Count(), 4);  // substitution off
  model.Substitute = true;
  main.PerformTextRunSplit({2, 40, 0, 3, 99});
  ExpectConsistent(main);
  EXPECT_EQ(RunTexts(main), "a|\xD0\xB3|b|c\xD0\xB4|\xD0\xB5|f|\xC2\xB6");
}

// A paragraph knows the innermost cell that holds it and the style of that cell's table; the
// table style's character and paragraph properties reach the paragraph's text, under its own.
TEST(TdxParagraph, CellTableStyleAndTheFormattingTheyGive) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"a\rb\rc\rd\re");
  TdxTable* outer = main.ConvertParagraphsToTable(0, 1, 2);
  TdxTableCell* second = outer->Rows()->Items(0)->Cells()->Items(1);
  main.ChangeCellEndParagraphIndex(second, 2);  // the second cell holds b and c
  TdxTable* nested = main.ConvertParagraphsToTable(1, 1, 1);
  ASSERT_EQ(nested->ParentCell(), second);
  auto style = std::make_unique<TdxTableStyle>(&model, u"Strong");
  style->CharacterProperties()->SetFontBold(true);
  style->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  TdxTableStyle* strong = style.get();
  const int32_t styleIndex = model.TableStyles()->Add(std::move(style));
  outer->SetStyleIndex(styleIndex);

  TdxParagraphCollection& paragraphs = *main.Paragraphs();
  EXPECT_EQ(paragraphs.GetItem(0)->GetCell(), outer->Rows()->Items(0)->Cells()->Items(0));
  EXPECT_EQ(paragraphs.GetItem(1)->GetCell(), nested->Rows()->Items(0)->Cells()->Items(0));
  EXPECT_EQ(paragraphs.GetItem(2)->GetCell(), second);
  EXPECT_EQ(paragraphs.GetItem(3)->GetCell(), nullptr);
  EXPECT_TRUE(paragraphs.GetItem(2)->IsInCell());
  EXPECT_FALSE(paragraphs.GetItem(3)->IsInCell());
  EXPECT_EQ(paragraphs.GetItem(0)->GetTableStyleIndex(), styleIndex);
  EXPECT_EQ(paragraphs.GetItem(1)->GetTableStyleIndex(), nested->StyleIndex());
  EXPECT_EQ(paragraphs.GetItem(3)->GetTableStyleIndex(), -1);
  EXPECT_EQ(paragraphs.GetItem(0)->GetTableStyleCharacterPropertiesIndex(),
            strong->CharacterProperties()->Index());
  EXPECT_EQ(paragraphs.GetItem(3)->GetTableStyleCharacterPropertiesIndex(), -1);

  const auto bold = [&](int32_t AParagraph) {
    return main.Runs()
        ->GetItem(paragraphs.GetItem(AParagraph)->FirstRunIndex())
        ->MergedCharacterFormatting()
        .FontBold();
  };
  EXPECT_TRUE(bold(0));
  EXPECT_TRUE(bold(2));
  EXPECT_FALSE(bold(3));
  EXPECT_EQ(paragraphs.GetItem(0)->Alignment(), TdxRichEditParagraphAlignment::Center);
  EXPECT_EQ(paragraphs.GetItem(3)->Alignment(), TdxRichEditParagraphAlignment::Left);
  // The paragraph's own value wins over the table's.
  paragraphs.GetItem(2)->SetAlignment(TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(paragraphs.GetItem(2)->Alignment(), TdxRichEditParagraphAlignment::Right);
  // Another table style: the cached formatting follows.
  outer->SetStyleIndex(0);
  EXPECT_FALSE(bold(0));
  EXPECT_EQ(paragraphs.GetItem(0)->Alignment(), TdxRichEditParagraphAlignment::Left);
  model.Undo();
  EXPECT_TRUE(bold(0));
  // Out of the table, the text is plain again.
  main.DeleteTableCore(outer);
  EXPECT_FALSE(bold(0));
  EXPECT_EQ(paragraphs.GetItem(0)->Alignment(), TdxRichEditParagraphAlignment::Left);
}

// A paragraph in a list takes the level's tab stops over its style's, and its own over both;
// outside lists the level gives none.
TEST(TdxParagraph, TabsComeFromTheListLevelTheStyleAndTheParagraph) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertPlainText(0, u"a\rb");
  TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
  TdxTabFormattingInfo levelTabs;
  levelTabs.Add(TdxTabInfo(1000, TdxRichEditTabAlignmentType::Right));
  levelTabs.Add(TdxTabInfo(3000));
  model.NumberingLists()->GetItem(0)->Levels().GetItem(0)->Tabs()->SetTabs(levelTabs);
  TdxTabFormattingInfo styleTabs;
  styleTabs.Add(TdxTabInfo(1000));
  styleTabs.Add(TdxTabInfo(2000));
  model.ParagraphStyles()->GetItem(0)->Tabs()->SetTabs(styleTabs);
  TdxParagraph& listed = *main.Paragraphs()->GetItem(0);
  TdxParagraph& plain = *main.Paragraphs()->GetItem(1);
  main.AddNumberingListToParagraph(listed, 0, 0);

  const auto stops = [](const TdxTabFormattingInfo& ATabs) {
    std::string result;
    for (int32_t i = 0; i < ATabs.Count(); ++i)
      result += std::to_string(ATabs.GetItem(i).Position()) +
                (ATabs.GetItem(i).Alignment() == TdxRichEditTabAlignmentType::Right ? "r " : " ");
    return result;
  };
  ASSERT_NE(listed.GetListLevelTabs(), nullptr);
  EXPECT_EQ(stops(*listed.GetListLevelTabs()), "1000r 3000 ");
  EXPECT_EQ(plain.GetListLevelTabs(), nullptr);
  EXPECT_EQ(stops(*listed.GetTabs()), "1000r 2000 3000 ");
  EXPECT_EQ(stops(*plain.GetTabs()), "1000 2000 ");
  TdxTabFormattingInfo own;
  own.Add(TdxTabInfo(3000, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None, true));
  listed.SetOwnTabs(own);
  EXPECT_EQ(stops(*listed.GetTabs()), "1000r 2000 ");
  main.RemoveNumberingFromParagraph(listed);
  EXPECT_EQ(stops(*listed.GetTabs()), "1000 2000 ");
}

// A level copies its stops with the rest of it, and two levels differing only in their stops
// are not equal.
TEST(TdxListLevel, TabsAreCopiedAndCompared) {
  TdxDocumentModel model;
  TdxListLevel level(&model);
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(720));
  level.Tabs()->SetTabs(tabs);
  const std::unique_ptr<TdxListLevel> copy = TdxListLevel::Clone(&level);
  ASSERT_EQ(copy->Tabs()->Info().Count(), 1);
  EXPECT_EQ(copy->Tabs()->Info().GetItem(0).Position(), 720);
  EXPECT_TRUE(copy->Equals(level));
  tabs.Add(TdxTabInfo(1440));
  copy->Tabs()->SetTabs(tabs);
  EXPECT_FALSE(copy->Equals(level));
}

// Each row's selected cells are joined first, then the rows; the merged cell holds all the
// text in reading order, the cells outside the selection keep theirs, and one undo gives the
// table back.
TEST(TdxPieceTableTables, MergeCellsJoinsTheSelectedRectangleInOneStep) {
  struct Case {
    int32_t Rows, Columns, FromRow, FromCell, ToRow, ToCell;
    const char* Expected;
  };
  const Case cases[] = {
      {2, 2, 1, 1, 0, 0, "T0@0[0-3]"},  // the whole table, from the bottom right: one row of one cell
      {2, 2, 0, 0, 1, 0, "T0@0[0-1 2-2|3-3 4-4]"},      // the left column
      {2, 3, 0, 1, 0, 2, "T0@0[0-0 1-2|3-3 4-4 5-5]"},  // two cells of the top row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    TdxDocumentModel model;
    TdxPieceTable& main = MainOf(model);
    main.InsertPlainText(0, u"a\rb\rc\rd\re\rf\rz");
    TdxTable* table = main.ConvertParagraphsToTable(0, c.Rows, c.Columns);
    model.History()->Clear();
    const std::string before = PlainText(main) + "#" + TablesText(main);
    const auto cell = [&](int32_t ARow, int32_t ACell) {
      return table->Rows()->Items(ARow)->Cells()->Items(ACell);
    };
    const std::unique_ptr<TdxSelectedCellsCollection> selected =
        TdxTableStructureBySelectionCalculator(&main).Calculate(cell(c.FromRow, c.FromCell),
                                                                cell(c.ToRow, c.ToCell));
    main.MergeCells(selected.get());
    ExpectConsistent(main);
    ExpectTablesConsistent(main);
    EXPECT_EQ(TablesText(main), c.Expected);
    EXPECT_EQ(model.History()->Count(), 1);
    model.Undo();
    EXPECT_EQ(PlainText(main) + "#" + TablesText(main), before);
  }
  TdxDocumentModel model;
  EXPECT_THROW(MainOf(model).MergeCells(nullptr), EdxRichEditException);
}

// A piece table that goes away inside an update bracket is dropped from the runs waiting for a
// split, so that the end of the bracket does not reach into the destroyed table.
TEST(TdxPieceTableCharset, APieceTableDestroyedInsideABracketIsForgotten) {
  TdxPieceTableCharsetModel model;
  model.Substitute = true;
  model.BeginUpdate();
  {
    TdxTextBoxContentType textBox(&model);
    auto& table = *static_cast<TdxPieceTable*>(textBox.PieceTable());
    model.DeferredChanges()->GetRunIndicesForSplit(&table).Add(0);
    model.DeferredChanges()->ApplyChanges(&table, {TdxDocumentModelChangeAction::Redraw}, 0, 0);
    ASSERT_EQ(model.DeferredChanges()->RunIndicesForSplit().size(), 1u);
    ASSERT_EQ(model.DeferredChanges()->AdditionalChangedPieceTables().size(), 1u);
  }
  EXPECT_TRUE(model.DeferredChanges()->RunIndicesForSplit().empty());
  EXPECT_TRUE(model.DeferredChanges()->AdditionalChangedPieceTables().empty());
  model.EndUpdate();
}

// Without a field engine the piece table's updater changes nothing and a calculation gives the
// default result, which keeps the field's result.
TEST(TdxPieceTableFields, WithoutAFieldEngineFieldsKeepTheirResults) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"PAGE 1");
  TdxField* field = main.CreateFieldWithResult(0, 4, 2);
  ASSERT_NE(main.FieldUpdater(), nullptr);
  EXPECT_EQ(main.FieldUpdater(), main.FieldUpdater());
  const std::string before = PlainText(main);
  EXPECT_EQ(main.FieldUpdater()->UpdateFields(TdxUpdateFieldOperationType::Normal), 0);
  EXPECT_EQ(main.FieldUpdater()->UpdateField(field, TdxUpdateFieldOperationType::Normal), 0);
  EXPECT_EQ(PlainText(main), before);
  const TdxCalculateFieldResult result =
      main.CalculateFieldResult(*field, TdxMailMergeDataMode::None, TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(result.Value, nullptr);
  EXPECT_TRUE(result.UpdateTypes.Empty());
}

// Each of the four settings a reader compares makes a section's columns differ from the
// document's default; other column details do not take part.
TEST(dxPieceTable, SectionColumnsDifferFromDefaultComparesFourSettings) {
  TdxDocumentModel model;
  TdxSectionColumns& columns = *model.GetSection(0)->Columns();
  EXPECT_FALSE(dxPieceTable::SectionColumnsDifferFromDefault(columns, model));
  const std::function<void(bool)> changes[] = {
      [&](bool AOn) { columns.SetColumnCount(columns.ColumnCount() + (AOn ? 1 : -1)); },
      [&](bool AOn) { columns.SetSpace(columns.Space() + (AOn ? 20 : -20)); },
      [&](bool) { columns.SetEqualWidthColumns(!columns.EqualWidthColumns()); },
      [&](bool) { columns.SetDrawVerticalSeparator(!columns.DrawVerticalSeparator()); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    changes[i](true);
    EXPECT_TRUE(dxPieceTable::SectionColumnsDifferFromDefault(columns, model));
    changes[i](false);
    EXPECT_FALSE(dxPieceTable::SectionColumnsDifferFromDefault(columns, model));
  }
}

#ifndef NDEBUG
// Debug builds can write a table's runs to a file, one line each, for a look while debugging.
TEST(TdxPieceTable, DebugDumpWritesOneLinePerRun) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"ab");
  model.ResetMerging();
  main.InsertText(2, u"cd");
  const String name = main.DumpRunsToTemporaryFile();
  ASSERT_FALSE(name.empty());
  std::ifstream file(platform::ToUtf8(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  file.close();
  std::filesystem::remove(platform::ToUtf8(name));
  ASSERT_EQ(lines.size(), static_cast<size_t>(main.Runs()->Count()));
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\tab");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "\tcd");
}
#endif

}  // namespace
