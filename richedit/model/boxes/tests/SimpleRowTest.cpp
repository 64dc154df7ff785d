/*
 * Checks the row of a simple layout on its own: its bounds and flags, its box collection, and the
 * decorations it creates on demand. The plain tests build a TdxSimpleRow directly, while those on
 * TdxBoxCollectionTest also need a document, because log positions and hit tests are resolved
 * against a piece table. The fixture's boxes lie in document order, which the binary search relies
 * on. The last tests cover paragraph boxes, which can be shifted to another start run, and
 * highlight areas, which move separately from their row.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutTestSupport.h"

TEST(TdxSimpleRow, DecorationsAreMadeOnlyWhenAsked) {
  TdxSimpleRow row;
  EXPECT_EQ(row.InnerExtendedBoxes(), nullptr);
  EXPECT_EQ(row.InnerUnderlines(), nullptr);
  EXPECT_EQ(row.InnerStrikeouts(), nullptr);
  EXPECT_EQ(row.InnerHighlightAreas(), nullptr);
  EXPECT_EQ(row.InnerHiddenTextBoxes(), nullptr);
  EXPECT_EQ(row.InnerSpecialTextBoxes(), nullptr);
  EXPECT_EQ(row.InnerBoxRanges(), nullptr);
  // Clearing must cope with collections that were never made, and must not make them on the way.
  row.ClearUnderlines();
  row.ClearErrors();
  EXPECT_EQ(row.InnerExtendedBoxes(), nullptr);  // clearing creates nothing

  // Reading the errors is enough to create the extended boxes, even though the count is 0.
  // Underlines stay null until they are asked for themselves, so code that only wants to look
  // should use the Inner accessors.
  EXPECT_EQ(row.Errors().Count(), 0);
  ASSERT_NE(row.InnerExtendedBoxes(), nullptr);
  EXPECT_EQ(row.InnerUnderlines(), nullptr);
  row.Underlines().Add(new TdxUnderlineBox(0, 1));
  EXPECT_NE(row.InnerUnderlines(), nullptr);
  row.ClearUnderlines();
  EXPECT_EQ(row.InnerUnderlines(), nullptr);
}

TEST(TdxSimpleRow, BadValuesAreRefusedAndChangeNothing) {
  TdxSimpleRow row;
  // Bounds with a top other than 0 show two things: a refused height leaves all four edges alone,
  // and an accepted one moves only the bottom, here to 10 + 5 = 15.
  row.SetBounds(TRect{0, 10, 100, 30});
  EXPECT_THROW_MESSAGE(row.SetParagraph(nullptr), platform::Exception, u"Bad Paragraph");
  EXPECT_EQ(row.Paragraph(), nullptr);
  EXPECT_THROW_MESSAGE(row.SetHeight(-1), platform::Exception, u"Height < 0!");
  EXPECT_EQ(row.Bounds(), (TRect{0, 10, 100, 30}));
  row.SetHeight(5);
  EXPECT_EQ(row.Height(), 5);
  EXPECT_EQ(row.Bounds().Bottom, 15);
  EXPECT_THROW_MESSAGE(row.GetText(nullptr), platform::Exception, u"TdxRow.GetText");
  EXPECT_THROW_MESSAGE(row.GetRun(nullptr), platform::Exception, u"TdxRow.GetRun");
  EXPECT_THROW_MESSAGE(row.IsVisible(), platform::NotImplementedException, u"Not implemented");
}

TEST(TdxSimpleRow, ProcessingFlagsAndLastRowHeightAnswerTheirQueries) {
  TdxSimpleRow row;
  EXPECT_FALSE(row.LastParagraphRow());
  // There is no separate setter for being the last row of a paragraph: storing an original height
  // of 12 is what turns the answer to true.
  row.SetLastParagraphRowOriginalHeight(12);
  EXPECT_TRUE(row.LastParagraphRow());
  row.SetProcessingFlags(
      {TdxRowProcessingFlag::ProcessLayoutDependentText, TdxRowProcessingFlag::ContainsEndNotes});
  EXPECT_TRUE(row.ShouldProcessLayoutDependentText());
  EXPECT_TRUE(row.ContainsEndNotes());
  EXPECT_FALSE(row.ShouldProcessCharacterLines());
  EXPECT_FALSE(row.ContainsFootNotes());
  EXPECT_EQ(row.GetDetailsLevel(), TdxLayoutDetailsLevel::Row);
  EXPECT_EQ(row.HitTestAccuracy(), TdxHitTestAccuracyFlags::ExactRow);
}

TEST(TdxSimpleRow, MovingARowMovesItsBoxesAndLinesButNotItsHighlights) {
  TdxSimpleRow row;
  row.SetBounds(TRect{0, 0, 100, 20});
  row.Boxes().Add(MakeBox<TdxTextBox>(0, 0, 1, TRect{0, 0, 20, 20}));
  // The test keeps the pointer after adding the line to the row, so it can read the moved bounds
  // straight from the same object: 18 + 7 = 25 here and 10 + 7 = 17 for the strikeout.
  auto* underline = new TdxUnderlineBox(0, 1);
  underline->SetUnderlineBounds(TRect{0, 18, 20, 19});
  row.Underlines().Add(underline);
  auto* strikeout = new TdxUnderlineBox(0, 1);
  strikeout->SetUnderlineBounds(TRect{0, 10, 20, 11});
  row.Strikeouts().Add(strikeout);
  row.HighlightAreas().Add(TdxHighlightArea(0xFFFFFF00, TRect{0, 0, 20, 20}));
  row.MoveVertically(7);
  EXPECT_EQ(row.Bounds().Top, 7);
  EXPECT_EQ(row.Boxes()[0]->Bounds(), (TRect{0, 7, 20, 27}));
  EXPECT_EQ(underline->UnderlineBounds().Top, 25);
  EXPECT_EQ(strikeout->UnderlineBounds().Top, 17);
  // Highlights keep their old place, so whoever moves a row that already has them must move or
  // rebuild them as well.
  EXPECT_EQ(row.HighlightAreas().GetItem(0).GetBounds().Top, 0);
}

TEST(TdxSimpleRow, LastNonSpaceBoxCountsDownToTheStart) {
  TdxSimpleRow row;
  EXPECT_EQ(row.Boxes().First(), nullptr);
  EXPECT_EQ(row.Boxes().Last(), nullptr);
  row.Boxes().Add(MakeBox<TdxSingleSpaceBox>(0, 0, 0));
  row.Boxes().Add(MakeBox<TdxSpaceBoxa>(0, 1, 2));
  EXPECT_EQ(row.FindLastNonSpaceBoxIndex(), -1);
  // A negative start still yields -1, not a number below it.
  EXPECT_EQ(row.FindLastNonSpaceBoxIndex(-5), -1);
  // The argument is the lowest index examined, and a search without a find returns the index just
  // below it. Box 0 is itself a space here, so a result of 0 or more does not prove that the box
  // there is text.
  EXPECT_EQ(row.FindLastNonSpaceBoxIndex(1), 0);
  row.Boxes().Insert(1, MakeBox<TdxTextBox>(0, 1, 1));
  row.Boxes().Add(MakeBox<TdxParagraphMarkBox>(0, 3, 3));  // a mark counts as a space
  EXPECT_EQ(row.FindLastNonSpaceBoxIndex(), 1);
  // Only boxes 3 and 2 are examined, a mark and a space. The 1 is again the start less one, and
  // merely coincides with the text box.
  EXPECT_EQ(row.FindLastNonSpaceBoxIndex(2), 1);
  EXPECT_EQ(row.Boxes().First(), row.Boxes()[0]);
  EXPECT_EQ(row.Boxes().Last(), row.Boxes()[3]);
}

// Provides a row over "ab cd" whose boxes cover log positions 0-1, 2, 3-4 and 5. MakeBox takes the
// run index, then the first and last offset within that run, so the paragraph mark is offset 0 of
// run 1.
class TdxBoxCollectionTest : public TdxLayoutDocumentTest {
 protected:
  void SetUp() override {
    TdxLayoutDocumentTest::SetUp();
    InsertRuns({u"ab cd"});  // runs "ab cd" (log 0-4) and the paragraph mark (5)
    Row.Boxes().Add(MakeBox<TdxTextBox>(0, 0, 1));
    Row.Boxes().Add(MakeBox<TdxSingleSpaceBox>(0, 2, 2));
    Row.Boxes().Add(MakeBox<TdxTextBox>(0, 3, 4));
    Row.Boxes().Add(MakeBox<TdxParagraphMarkBox>(1, 0, 0));
  }
  TdxSimpleRow Row;
};

TEST_F(TdxBoxCollectionTest, BinarySearchFindsTheBoxOrWhereItWouldGo) {
  const TdxBoxCollection& boxes = Row.Boxes();
  struct Case {
    int32_t LogPosition;
    int32_t Expected;
  };
  // A position inside a box finds that box, as 4 does in the box covering 3-4. Anything past the
  // last box gives the count, 4, so the result must be checked before it is used as an index.
  for (const Case c :
       {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{5, 3}, Case{6, 4}, Case{100, 4}}) {
    SCOPED_TRACE(c.LogPosition);
    EXPECT_EQ(boxes.BinarySearchBoxIndex(&Main(), c.LogPosition), c.Expected);
  }
  EXPECT_EQ(boxes.BinarySearchBoxIndex(TdxFormatterPosition(0, 3, 0)), 2);
  // The third value of the position, 5, plays no part in the search: run and offset alone lead to
  // box 3.
  EXPECT_EQ(boxes.BinarySearchBoxIndex(TdxFormatterPosition(1, 0, 5)), 3);
  EXPECT_EQ(boxes.BinarySearchBoxIndex(TdxFormatterPosition(2, 0, 0)), 4);
  EXPECT_EQ(Row.GetFirstPosition(&Main()).LogPosition(), 0);
  EXPECT_EQ(Row.GetLastPosition(&Main()).LogPosition(), 5);
  EXPECT_EQ(Row.GetLastFormatterPosition(), TdxFormatterPosition(1, 0, 0));
}

TEST_F(TdxBoxCollectionTest, HitsAndMissesReachTheCalculator) {
  TdxRichEditHitTestResult result(nullptr, &Main());
  TdxTestHitTestCalculator calculator(TdxRichEditHitTestRequest(&Main()), &result);
  Row.Boxes().RegisterSuccessfulItemHitTest(calculator, Row.Boxes()[2]);
  EXPECT_EQ(result.Box(), Row.Boxes()[2]);
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Box);
  // A miss clears the box but leaves the details level reached by the earlier hit, so the level
  // alone does not tell whether a box was found.
  Row.Boxes().RegisterFailedItemHitTest(calculator);
  EXPECT_EQ(result.Box(), nullptr);
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Box);

  TdxCharacterBoxCollection characters;
  characters.Add(MakeBox<TdxCharacterBox>(0, 0, 0));
  characters.RegisterSuccessfulItemHitTest(calculator, characters[0]);
  EXPECT_EQ(result.Character(), characters[0]);
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Character);
  characters.RegisterFailedItemHitTest(calculator);
  EXPECT_EQ(result.Character(), nullptr);

  TdxRichEditHitTestRequest request(&Main());
  request.IgnoreInvalidAreas = true;
  request.SearchAnyPieceTable = true;
  request.LogicalPoint = TPoint{3, 4};
  // A clone is not a full copy: the flag for ignoring invalid areas falls back to false, while the
  // point, the piece table and the search flag carry over.
  const TdxRichEditHitTestRequest copy = request.Clone();
  EXPECT_FALSE(copy.IgnoreInvalidAreas);
  EXPECT_TRUE(copy.SearchAnyPieceTable);
  EXPECT_EQ(copy.LogicalPoint, (TPoint{3, 4}));
  EXPECT_EQ(copy.PieceTable, &Main());
  EXPECT_EQ(TdxRichEditHitTestRequest(nullptr).DetailsLevel, TdxLayoutDetailsLevel::Page);
}

TEST_F(TdxBoxCollectionTest, ARowExportsItselfAndItsBoxesInOrder) {
  TdxRecordingExporter exporter;
  // The row exports only itself. Its boxes need the second call, otherwise they would appear twice
  // in the list below.
  Row.ExportTo(exporter);
  Row.Boxes().ExportTo(exporter);
  EXPECT_EQ(exporter.Calls,
            (std::vector<std::string>{"SimpleRow:0", "Text:0", "Space:0", "Text:0", "ParagraphMark:0"}));
}

TEST_F(TdxBoxCollectionTest, ParagraphBoxesFollowTheirParagraphWhileValid) {
  TdxSimpleParagraphBoxCollection paragraph;
  EXPECT_FALSE(paragraph.IsValid());
  paragraph.Add(MakeBox<TdxTextBox>(10, 0, 1));
  paragraph.Add(MakeBox<TdxTextBox>(11, 0, 3));
  paragraph.SetParagraphStartRunIndex(10);  // invalid: only stored
  EXPECT_EQ(paragraph.GetItem(0)->StartPos().RunIndex, 10);
  EXPECT_TRUE(paragraph.IsValid());
  // The boxes shift by the difference between the new and the stored start: 12 - 10 = 2, so runs
  // 10 and 11 become 12 and 13.
  paragraph.SetParagraphStartRunIndex(12);  // valid: the boxes move with the paragraph
  EXPECT_EQ(paragraph.GetItem(0)->StartPos().RunIndex, 12);
  EXPECT_EQ(paragraph.GetItem(1)->EndPos().RunIndex, 13);

  TdxBoxInfo info;
  info.StartPos = TdxFormatterPosition(13, 0, 4);
  info.EndPos = TdxFormatterPosition(13, 3, 4);
  EXPECT_EQ(paragraph.GetBox(info), paragraph.GetItem(1));
  // Both ends have to match. The box ends at offset 3, so an end at offset 2 finds nothing
  // although the start is right.
  info.EndPos.Offset = 2;
  EXPECT_EQ(paragraph.GetBox(info), nullptr);

  // Invalidating only marks the boxes as outdated and keeps both of them; it takes Clear to remove
  // them.
  paragraph.InvalidateBoxes();
  EXPECT_FALSE(paragraph.IsValid());
  EXPECT_EQ(paragraph.Count(), 2);
  paragraph.Clear();
  EXPECT_EQ(paragraph.Count(), 0);
  EXPECT_EQ(paragraph.ParagraphStartRunIndex(), -1);
}

TEST(TdxHighlightArea, AreasMoveInPlaceAndANullAreaIsMarked) {
  const TdxHighlightArea area(0xFFFFFF00, TRect{0, 5, 10, 15});
  EXPECT_FALSE(area.IsNull());
  EXPECT_EQ(area.Color(), 0xFFFFFF00u);
  EXPECT_TRUE(TdxHighlightArea::Null().IsNull());
  TdxHighlightAreaCollection areas;
  areas.Add(area);
  areas.Add(TdxHighlightArea(0xFF0000FF, TRect{10, 5, 20, 15}));
  // The stored areas themselves must change, so the results are read back from the collection: 5 -
  // 5 = 0 and 15 - 5 = 10, with the colours untouched.
  areas.MoveVertically(-5);
  EXPECT_EQ(areas.GetItem(0).GetBounds(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(areas.GetItem(1).GetBounds(), (TRect{10, 0, 20, 10}));
  EXPECT_EQ(areas.GetItem(1).Color(), 0xFF0000FFu);
}
