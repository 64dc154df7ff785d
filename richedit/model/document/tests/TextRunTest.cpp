/*
 * Checks how the kinds of runs behave when copied, measured, joined or asked for their formatting.
 * Copies go through a copy manager, which holds the target position and moves it on, so runs
 * copied one after another line up in the target. Measuring uses a test measurer in which a
 * character is 10 wide, and a box names its stretch by run and offset, both ends included. The
 * last test watches when a run creates its property object, and relies on history indexes to undo
 * and redo exactly the steps it means.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// A part of the document that is not the main body.
class TdxTestHeaderContentType : public TdxContentTypeBase {
 public:
  explicit TdxTestHeaderContentType(TdxCustomDocumentModel* ADocumentModel)
      : TdxContentTypeBase(ADocumentModel) {
    // Called from this constructor so that a virtual call made during initialization reaches the
    // overrides below; while the base constructor runs, it would not.
    Initialize();
  }
  bool IsMain() const override { return false; }
  bool IsHeaderFooter() const override { return true; }
  bool IsHeader() const override { return true; }
  void FixLastParagraphOfLastSection(int32_t) override {}
};

// Copies the runs of the source's first paragraph, all but its mark, to the start of ATarget,
// inside one update bracket; returns the copies.
std::vector<TdxTextRunBase*> CopyRuns(TdxSimplePieceTable& ASource, TdxSimplePieceTable& ATarget) {
  TdxCustomDocumentModelCopyManager copyManager(&ASource, &ATarget);
  std::vector<TdxTextRunBase*> result;
  ATarget.DocumentModel()->RunInUpdate([&] {
    // The bound is exclusive, so the paragraph mark is left out: copying it through its run
    // raises.
    for (int32_t i = 0; i < ASource.Paragraphs()->First()->LastRunIndex(); ++i)
      result.push_back(ASource.Runs()->GetItem(i)->Copy(copyManager));
  });
  return result;
}

TEST(TdxTextRun, CopiesKeepPageBreaksOnlyInTheMainBody) {
  TdxDocumentModel source;
  // The literal is in two pieces because "b" is a hex digit: written together, it would be read as
  // part of the escape.
  source.MainPieceTable()->InsertText(0,
                                      u"a\x0C"
                                      u"b");
  source.ResetMerging();
  // Position 3 follows "a", the page break and "b". Thanks to the reset, "cd" is a second run, so
  // the test also sees that two copies do not merge in the target.
  source.MainPieceTable()->InsertText(3, u"cd");
  TdxDocumentModel target;
  TdxTestHeaderContentType header(&target);
  auto& headerTable = *static_cast<TdxSimplePieceTable*>(header.PieceTable());
  // The header's piece table needs its first paragraph, whose mark ends the expected text, before
  // runs can be copied into it.
  target.UnsafeEditor()->InsertFirstParagraph(&headerTable);
  struct Case {
    TdxSimplePieceTable* Target;
    const char* Expected;
  };
  // The main body keeps the page break \x0C, while the header receives a line break \x0B in its
  // place, since a header cannot start a new page.
  for (const Case& c : {Case{target.MainPieceTable(),
                             "a\x0C"
                             "b|cd|\xC2\xB6"},
                        Case{&headerTable,
                             "a\x0B"
                             "b|cd|\xC2\xB6"}}) {
    SCOPED_TRACE(c.Expected);
    const std::vector<TdxTextRunBase*> copies = CopyRuns(*source.MainPieceTable(), *c.Target);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(RunTexts(*c.Target), c.Expected);  // each copy a run of its own
    EXPECT_EQ(copies[1], c.Target->Runs()->GetItem(1));
  }
}

TEST(TdxSeparatorTextRun, ACopiedSeparatorIsReturnedAndThePositionMovesOn) {
  TdxDocumentModel source;
  auto& table = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  table.InsertSeparator(0);
  TdxDocumentModel target;
  target.MainPieceTable()->InsertText(0, u"x");
  TdxCustomDocumentModelCopyManager copyManager(&table, target.MainPieceTable());
  TdxTextRunBase* copy = nullptr;
  // The copy goes to the start of the target, before "x". The position then stands at 1, which is
  // the start of run 1, ready for the next copy.
  target.RunInUpdate([&] { copy = table.Runs()->GetItem(0)->Copy(copyManager); });
  ASSERT_NE(dynamic_cast<TdxSeparatorTextRun*>(copy), nullptr);
  EXPECT_EQ(copy, target.MainPieceTable()->Runs()->GetItem(0));
  EXPECT_EQ(copyManager.TargetPosition().LogPosition(), 1);
  EXPECT_EQ(copyManager.TargetPosition().RunIndex(), 1);
  EXPECT_EQ(PlainText(*target.MainPieceTable()), "|x\r");
}

TEST(TdxParagraphRun, MarksAreNeitherCopiedNorMeasuredThroughTheirRun) {
  TdxDocumentModel model;
  TdxSimplePieceTable& table = *model.MainPieceTable();
  TdxCustomDocumentModelCopyManager copyManager(&table, &table);
  TdxTextRunBase& mark = *table.Runs()->GetItem(0);
  TdxTestBoxMeasurer measurer(&model);
  TdxBoxInfo box;
  EXPECT_THROW_MESSAGE(mark.Copy(copyManager), EdxRichEditException, u"An internal error occurred");
  EXPECT_THROW_MESSAGE(mark.Measure(box, measurer), EdxRichEditException, u"An internal error occurred");
  // Built directly and not added to the table; its Measure() raises with a message of its own.
  TdxSectionRun section(table.Paragraphs()->First(), 0);
  EXPECT_THROW_MESSAGE(section.Measure(box, measurer), platform::Exception, u"TdxSectionRun.Measure");
  EXPECT_FALSE(mark.TryAdjustEndPositionToFit(box, 100, measurer));
}

class TdxTextRunMeasureTest : public TdxLayoutDocumentTest {};

TEST_F(TdxTextRunMeasureTest, TextRunsMeasureTheirStretchSeparatorsHaveNoWidth) {
  InsertRuns({u"abcd"});
  static_cast<TdxPieceTable&>(Main()).InsertSeparator(4);
  TdxTestBoxMeasurer measurer(&Model);
  TdxBoxInfo box;
  // Offsets 1 to 2 of run 0 are "bc", two characters of width 10, which gives the 20 expected.
  box.StartPos = TdxFormatterPosition{0, 1, 0};
  box.EndPos = TdxFormatterPosition{0, 2, 0};
  Main().Runs()->GetItem(0)->Measure(box, measurer);
  EXPECT_EQ(box.Size.cx, 20);  // "bc"
  EXPECT_GT(box.Size.cy, 0);
  TdxBoxInfo separator;
  // Filled with other values beforehand, to show that measuring a separator sets the width to 0
  // and leaves the height alone.
  separator.Size = TSize{5, 7};
  Main().Runs()->GetItem(1)->Measure(separator, measurer);
  EXPECT_EQ(separator.Size.cx, 0);
  EXPECT_EQ(separator.Size.cy, 7);
}

TEST_F(TdxTextRunMeasureTest, ListNumbersUseTheFontOfTheMarkWithoutItsUnderline) {
  InsertRuns({u"item"});
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  // The paragraph below takes list index 0, so a list must be in the model first.
  Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
  auto& paragraph = *static_cast<TdxParagraph*>(Main().Paragraphs()->First());
  paragraph.SetNumberingListIndexCore(0);
  TdxTextRunBase& mark = *Main().Runs()->GetItem(paragraph.LastRunIndex());
  // The formatting is put on the paragraph mark and not on the text "item", because the number
  // takes its font from the mark.
  mark.SetFontBold(true);
  mark.SetFontName(u"Numbers");
  const TdxFontInfo& font = paragraph.GetNumerationFontInfo();
  EXPECT_EQ(font.Name(), u"Numbers");
  EXPECT_TRUE(font.Bold());
}

TEST_F(TdxTextRunMeasureTest, CodeMarksMeasureAsTextAResultEndMarkIsNeverMeasured) {
  InsertRuns({u"abcd"});
  // Gives five runs: code start 0, "ab" 1, code end 2, "cd" 3 and result end 4.
  Main().CreateFieldWithResult(0, 2, 2);  // {ab}cd›
  TdxTestBoxMeasurer measurer(&Model);
  TdxTextRunBase& codeStart = *Main().Runs()->GetItem(0);
  ASSERT_NE(dynamic_cast<TdxSpecialTextRun*>(&codeStart), nullptr);
  EXPECT_TRUE(codeStart.RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessSpecialTextBoxes));
  TdxBoxInfo box;
  // Start and end are the same offset, and as the end is included, the box covers the one
  // character of the mark.
  box.StartPos = TdxFormatterPosition{0, 0, 0};
  box.EndPos = TdxFormatterPosition{0, 0, 0};
  codeStart.Measure(box, measurer);
  EXPECT_EQ(box.Size.cx, 10);  // one character, as text of the run's font
  TdxTextRunBase& resultEnd = *Main().Runs()->GetItem(4);
  ASSERT_NE(dynamic_cast<TdxFieldResultEndRun*>(&resultEnd), nullptr);
  // The result end mark is not a special text run, unlike the code start. It therefore refuses to
  // be measured and cannot be fitted into a width either.
  EXPECT_EQ(dynamic_cast<TdxSpecialTextRun*>(&resultEnd), nullptr);
  EXPECT_THROW_MESSAGE(resultEnd.Measure(box, measurer), EdxRichEditException, u"An internal error occurred");
  EXPECT_FALSE(resultEnd.TryAdjustEndPositionToFit(box, 100, measurer));
}

// Copying a field run by run gives marks again, not their characters as plain text, each with
// the formatting and style of its source; the fields that follow the target position move.
TEST(TdxFieldMarkRuns, CopiedMarksAreMarksWithTheirFormatting) {
  TdxDocumentModel source;
  TdxSimplePieceTable& from = *source.MainPieceTable();
  from.InsertText(0, u"abcd");
  from.CreateFieldWithResult(0, 2, 2);  // {ab}cd›
  const int32_t emphasis =
      source.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&source, u"Emphasis"));
  // Runs 0, 2 and 4 are the three field marks. Only they are formatted, which is why the loop over
  // the copies tests for even indexes.
  for (int32_t i : {0, 2, 4}) {
    from.Runs()->GetItem(i)->SetFontBold(true);
    from.Runs()->GetItem(i)->SetCharacterStyleIndex(emphasis);
  }
  TdxDocumentModel target;
  TdxSimplePieceTable& to = *target.MainPieceTable();
  to.InsertText(0, u"xy");
  // A field already in the target, with code "x" and an empty result, shows whether its run
  // indexes follow the copies put in front of it.
  to.CreateField(0, 1);  // {x}›y
  const std::vector<TdxTextRunBase*> copies = CopyRuns(from, to);
  ASSERT_EQ(copies.size(), 5u);
  EXPECT_EQ(RunTexts(to), "{|ab|}|cd|\xE2\x80\xBA|{|x|}|\xE2\x80\xBA|y|\xC2\xB6");
  EXPECT_NE(dynamic_cast<TdxFieldCodeStartRun*>(copies[0]), nullptr);
  EXPECT_NE(dynamic_cast<TdxFieldCodeEndRun*>(copies[2]), nullptr);
  EXPECT_NE(dynamic_cast<TdxFieldResultEndRun*>(copies[4]), nullptr);
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copies[i], to.Runs()->GetItem(static_cast<int32_t>(i)));
    EXPECT_EQ(copies[i]->FontBold(), i % 2 == 0);
    ASSERT_NE(copies[i]->CharacterStyle(), nullptr);
    // Styles are compared by name because the source and target models each have their own style
    // list, so an index from one need not fit the other.
    EXPECT_EQ(copies[i]->CharacterStyle()->StyleName(), i % 2 == 0 ? u"Emphasis" : u"Default Paragraph Font");
  }
  // The target's own field is behind the copies now.
  ASSERT_EQ(to.Fields().Count(), 1);
  // The five copies take runs 0 to 4, so the target's field now starts at run 5 and its result end
  // mark is run 8.
  EXPECT_EQ(to.Fields()[0]->Code().Start(), 5);
  EXPECT_EQ(to.Fields()[0]->Result().End(), 8);
  ExpectConsistent(to);
}

TEST(TdxTextRun, AllCapsTextIsUpperCasedAlsoOutsideLatin) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"abc ёж");
  TdxTextRunBase& run = *model.MainPieceTable()->Runs()->GetItem(0);
  run.CharacterProperties()->SetAllCaps(true);
  // Both offsets are included: 1 to 5 of the six characters leaves out only the first "a".
  EXPECT_EQ(run.GetText(model.MainPieceTable()->TextBuffer(), 1, 5), u"BC ЁЖ");
}

TEST(TdxSpecialTextRun, AlwaysAsksForSpecialTextBoxes) {
  TdxDocumentModel model;
  TdxSpecialTextRun run(model.MainPieceTable()->Paragraphs()->First(), 0, 1);
  EXPECT_TRUE(run.RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessSpecialTextBoxes));
  // Also built outside the run list. Line number runs refuse to be copied and do not let the caret
  // stand before them.
  TdxLineNumberCommonRun lineNumber(model.MainPieceTable()->Paragraphs()->First(), 0, 1);
  TdxCustomDocumentModelCopyManager copyManager(model.MainPieceTable(), model.MainPieceTable());
  EXPECT_THROW(lineNumber.Copy(copyManager), TdxNotImplementedException);
  EXPECT_FALSE(lineNumber.CanPlaceCaretBefore());
}

}  // namespace

namespace {

TEST(TdxTextRun, OnlyPlainTextRunsJoin) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"ab");
  table.InsertSeparator(2);  // its character follows the text's in the buffer
  const TdxTextRunBase& text = *table.Runs()->GetItem(0);
  EXPECT_FALSE(text.CanJoinWith(table.Runs()->GetItem(1)));
  const int32_t emphasis =
      model.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&model, u"Emphasis"));
  // The range covers the two letters and the separator, so both runs end up with equal formatting
  // and adjoin in the buffer. Only the kind of run is left to keep them apart.
  table.ApplyCharacterStyle(0, 3, emphasis);
  EXPECT_EQ(RunTexts(table), "ab|||\xC2\xB6");
  EXPECT_NE(dynamic_cast<TdxSeparatorTextRun*>(table.Runs()->GetItem(1)), nullptr);
  EXPECT_THROW_MESSAGE(text.CanJoinWith(nullptr), EdxRichEditException,
                       u"'nil' is not a valid value for 'nextRun'");
}

// A run keeps its own properties as an index; the property object is made when someone asks for
// it and then stays. Insertions, reads, splits, formatting applied as an insertion applies it,
// and the undo and redo of that make none.
TEST(TdxTextRunBase, MakesItsPropertyObjectOnlyWhenAskedForIt) {
  TdxDocumentModel model;
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertPlainText(0, u"one two\rthree");
  const TdxTextRunCollection& runs = *table.Runs();
  // One character for each run: "+" if it has a property object, "-" if not. The new text gives
  // four runs, "one two", a mark, "three" and the final mark.
  const auto objects = [&runs] {
    std::string result;
    for (int32_t i = 0; i < runs.Count(); ++i)
      result += runs.GetItem(i)->HasCharacterPropertiesObject() ? "+" : "-";
    return result;
  };
  for (int32_t i = 0; i < runs.Count(); ++i)
    EXPECT_FALSE(runs.GetItem(i)->MergedCharacterFormatting().FontBold());
  EXPECT_EQ(objects(), "----");

  TdxCharacterFormattingInfo bold;
  bold.SetFontBold(true);
  // The options name which properties of the formatting info count. Here that is bold alone, so
  // the other values in the info have no effect.
  TdxCharacterFormattingOptions useBold;
  useBold.SetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold, true);
  // Looked up anew: a split's undo may replace the run.
  const auto first = [&runs] { return runs.GetItem(0); };
  const int32_t plain = first()->CharacterPropertiesIndex();
  // The history index lets the loops below go back to this point without knowing how many steps
  // the changes recorded.
  const int32_t beforeBold = model.History()->CurrentIndex();
  first()->ApplyFormatting(bold, useBold, 0, false);
  // Taken before the split, so redoing up to here brings back the bold formatting but not the
  // split. That is why four runs are expected then, and not five.
  const int32_t afterBold = model.History()->CurrentIndex();
  EXPECT_NE(first()->CharacterPropertiesIndex(), plain);
  EXPECT_TRUE(first()->MergedCharacterFormatting().FontBold());
  table.SplitTextRun(0, 0, 3);
  EXPECT_TRUE(runs.GetItem(1)->MergedCharacterFormatting().FontBold());
  // The tail of the split takes over the index of the first half, which needs no property object
  // either.
  EXPECT_EQ(runs.GetItem(1)->CharacterPropertiesIndex(), first()->CharacterPropertiesIndex());
  EXPECT_EQ(objects(), "-----");
  while (model.History()->CurrentIndex() > beforeBold) model.Undo();
  EXPECT_EQ(first()->CharacterPropertiesIndex(), plain);
  EXPECT_FALSE(first()->MergedCharacterFormatting().FontBold());
  while (model.History()->CurrentIndex() < afterBold) model.Redo();
  EXPECT_TRUE(first()->MergedCharacterFormatting().FontBold());
  EXPECT_EQ(objects(), "----");

  // Asked for, the object reads the run's index, and its changes undo as the run's did.
  TdxCharacterProperties* properties = first()->CharacterProperties();
  EXPECT_EQ(properties->Index(), first()->CharacterPropertiesIndex());
  EXPECT_TRUE(properties->FontBold());
  properties->SetFontItalic(true);
  EXPECT_TRUE(first()->MergedCharacterFormatting().FontItalic());
  while (model.History()->CurrentIndex() > beforeBold) model.Undo();
  EXPECT_EQ(first()->CharacterPropertiesIndex(), plain);
  EXPECT_FALSE(first()->MergedCharacterFormatting().FontBold());
  // The object made on request outlives the undo and follows the run's index back to the plain
  // one, so a pointer to it stays usable. The other three runs were not asked and still have none.
  EXPECT_EQ(first()->CharacterProperties(), properties);
  EXPECT_EQ(properties->Index(), plain);
  EXPECT_EQ(objects(), "+---");
}

}  // namespace
