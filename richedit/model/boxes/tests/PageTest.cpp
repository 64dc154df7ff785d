/*
 * Builds a small page tree by hand, without running the formatter, and checks the operations that
 * walk it: searches by position and by point, first and last positions, export, hit tests,
 * vertical moves and the dropping of invalidated footnotes. The fixture ties the tree to a real
 * four-paragraph document through run indices, so log positions can be worked out from the boxes.
 * Parents hold their children by counted references, and pointers returned by the Add helpers are
 * borrowed. Most operations descend from page to area, column, row and box, and the expected
 * values can be read off the layout drawn above the fixture.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// A note part of the document, which pages show in areas of their own.
class TdxTestNoteContentType : public TdxContentTypeBase {
 public:
  explicit TdxTestNoteContentType(TdxCustomDocumentModel* ADocumentModel)
      : TdxContentTypeBase(ADocumentModel) {
    // Called in this constructor's body, where virtual calls already reach the overrides below.
    // The tests use PieceTable() right after construction with no further setup.
    Initialize();
  }
  bool IsMain() const override { return false; }
  bool IsNote() const override { return true; }
  bool IsFootNote() const override { return true; }
  void FixLastParagraphOfLastSection(int32_t) override {}
};

// Four paragraphs "ab", "cd", "ef", "gh" (log positions 0-2, 3-5, 6-8, 9-11), one row each,
// laid out as page 0 = area 0 (columns: p0 | p1) + area 1 (column: p2) and page 1 = area 2
// (column: p3), each row 20 high.
class TdxPageTest : public TdxLayoutDocumentTest {
 protected:
  void SetUp() override {
    TdxLayoutDocumentTest::SetUp();
    Main().InsertPlainText(0, u"ab\rcd\ref\rgh");
    // Each paragraph gives a text run and a mark run, so paragraph i owns runs 2i and 2i + 1.
    // AddRow relies on this numbering, and a failed assertion here stops the test before wrong
    // boxes are built.
    ASSERT_EQ(Main().Runs()->Count(), 8);
    MainContent = Main().ContentType();
    TdxPage* first = AddPage();
    TdxPageArea* area0 = AddArea(first);
    AddRow(AddColumn(area0), 0);
    AddRow(AddColumn(area0), 1);
    AddRow(AddColumn(AddArea(first)), 2);
    AddRow(AddColumn(AddArea(AddPage())), 3);
  }
  TdxPage* AddPage() {
    auto* page = new TdxPage();
    // The count is read before the page is added, so page 0 covers 0 to 1000 and page 1 covers
    // 1000 to 2000.
    page->SetBounds(TRect{0, Pages.Count() * 1000, 800, Pages.Count() * 1000 + 1000});
    // A new object starts without references and the collection takes the first one, so the page
    // lives as long as it stays in the list.
    Pages.Add(page);
    return page;
  }
  TdxPageArea* AddArea(TdxPage* APage) {
    auto* area = new TdxPageArea(MainContent, nullptr);
    APage->Areas().Add(area);
    return area;
  }
  TdxColumn* AddColumn(TdxPageArea* AArea) {
    auto* column = new TdxColumn();
    AArea->Columns().Add(column);
    return column;
  }
  TdxRow* AddRow(TdxColumn* AColumn, int32_t AParagraphIndex) {
    auto* row = new TdxRow();
    // The top depends on the paragraph alone, not on the page or column: paragraph 2 gives a row
    // from 40 to 60.
    const int32_t top = AParagraphIndex * 20;
    row->SetBounds(TRect{0, top, 400, top + 20});
    row->SetParagraph(Main().Paragraphs()->GetItem(AParagraphIndex));
    // Offsets within the run are inclusive, so 0 to 1 covers both letters. For paragraph 1 this is
    // run 2 at log positions 3 and 4, and the mark box below is run 3 at position 5.
    row->Boxes().Add(MakeBox<TdxTextBox>(AParagraphIndex * 2, 0, 1, TRect{0, top, 20, top + 20}));
    row->Boxes().Add(
        MakeBox<TdxParagraphMarkBox>(AParagraphIndex * 2 + 1, 0, 0, TRect{20, top, 27, top + 20}));
    AColumn->Rows().Add(row);
    return row;
  }
  TdxPage* Page(int32_t AIndex) const { return Pages[AIndex]; }

  TdxContentTypeBase* MainContent = nullptr;
  // As a member of the derived fixture this is destroyed before the base class and its document,
  // but after the local variables of a test body.
  TdxPageCollection Pages;
};

}  // namespace

TEST_F(TdxPageTest, ExactSearchesFindThePageAreaAndColumnOfEveryPosition) {
  struct Case {
    int32_t LogPosition;
    int32_t Page, Area, Column;
  };
  // The cases take the first and last position of each paragraph, where an error of one would
  // show. Indices count within the parent, so position 9 is area 0 of page 1, although it is the
  // third area built.
  for (const Case c : {Case{0, 0, 0, 0}, Case{2, 0, 0, 0}, Case{3, 0, 0, 1}, Case{5, 0, 0, 1},
                       Case{6, 0, 1, 0}, Case{8, 0, 1, 0}, Case{9, 1, 0, 0}, Case{11, 1, 0, 0}}) {
    SCOPED_TRACE(c.LogPosition);
    bool found = false;
    const int32_t page =
        BinarySearchBoxes(Pages, TdxExactPageAndLogPositionComparable(&Main(), c.LogPosition), &found);
    // The index is used to subscript the list next, so a miss has to end the test here.
    ASSERT_TRUE(found);
    EXPECT_EQ(page, c.Page);
    const TdxPageAreaCollection& areas = Pages[page]->Areas();
    const int32_t area =
        BinarySearchBoxes(areas, TdxExactPageAreaAndLogPositionComparable(&Main(), c.LogPosition), &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(area, c.Area);
    const TdxColumnCollection& columns = areas[area]->Columns();
    const int32_t column =
        BinarySearchBoxes(columns, TdxExactColumnAndLogPositionComparable(&Main(), c.LogPosition), &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(column, c.Column);
    // Down to the box, by log position and by formatter position.
    const TdxRowCollection& rows = columns[column]->Rows();
    // This search reports no found flag; the check against Count() keeps a miss from being used as
    // an index.
    const int32_t row = rows.BinarySearchBoxIndex(&Main(), c.LogPosition);
    ASSERT_LT(row, rows.Count());
    const TdxBoxCollection& boxes = rows[row]->Boxes();
    const int32_t box = boxes.BinarySearchBoxIndex(&Main(), c.LogPosition);
    ASSERT_LT(box, boxes.Count());
    EXPECT_LE(boxes[box]->GetFirstPosition(&Main()).LogPosition(), c.LogPosition);
    EXPECT_GE(boxes[box]->GetLastPosition(&Main()).LogPosition(), c.LogPosition);
    // Looking up the box by its own start position must lead back to the same index, so the two
    // kinds of search agree.
    EXPECT_EQ(boxes.BinarySearchBoxIndex(boxes[box]->StartPos()), box);
  }
  // Starts as true so that a search which left the flag alone would be noticed. Position 12 is one
  // past the last mark, and the index returned is the page count, 2.
  bool found = true;
  EXPECT_EQ(BinarySearchBoxes(Pages, TdxExactPageAndLogPositionComparable(&Main(), 12), &found), 2);
  EXPECT_FALSE(found);
}

TEST_F(TdxPageTest, PointSearchesDescendFromRowsToBoxes) {
  const TdxRowCollection& rows = Page(0)->Areas()[0]->Columns()[1]->Rows();
  // The row of paragraph 1 covers 20 to 40 with the bottom excluded: 39 hits it, while 40 gives 1,
  // the row count.
  const int32_t row = BinarySearchBoxes(rows, TdxBoxAndPointYComparable(TPoint{21, 39}));
  ASSERT_EQ(row, 0);
  const TdxBoxCollection& boxes = rows[row]->Boxes();
  // The right edge is excluded as well. The text box covers 0 to 20 and the mark 20 to 27, so x =
  // 20 belongs to the mark and 19 to the text.
  EXPECT_EQ(BinarySearchBoxes(boxes, TdxBoxAndPointXComparable(TPoint{20, 30})), 1);
  EXPECT_EQ(BinarySearchBoxes(boxes, TdxBoxAndPointXComparable(TPoint{19, 30})), 0);
  EXPECT_EQ(BinarySearchBoxes(boxes, TdxBoxAndPointXComparable(TPoint{27, 30})), 2);  // past the last
  EXPECT_EQ(BinarySearchBoxes(rows, TdxBoxAndPointYComparable(TPoint{0, 40})), 1);
}

TEST_F(TdxPageTest, ContainersReportTheSpanOfTheirFirstAndLastChild) {
  EXPECT_EQ(Page(0)->GetFirstPosition(&Main()).LogPosition(), 0);
  // The end comes from the last area: paragraph 2 ends with its mark at position 8, which is run 5
  // at offset 0.
  EXPECT_EQ(Page(0)->GetLastPosition(&Main()).LogPosition(), 8);
  EXPECT_EQ(Page(0)->GetFirstFormatterPosition(), TdxFormatterPosition(0, 0, 0));
  EXPECT_EQ(Page(0)->GetLastFormatterPosition(), TdxFormatterPosition(5, 0, 0));
  EXPECT_EQ(Page(1)->Areas()[0]->GetFirstPosition(&Main()).LogPosition(), 9);
  EXPECT_EQ(Page(0)->GetLastColumn(), Page(0)->Areas()[1]->Columns()[0]);
  // A page without areas answers null rather than failing.
  EXPECT_EQ(TdxPage().GetLastColumn(), nullptr);
}

TEST_F(TdxPageTest, EmptyContainersReportTheLargestPositions) {
  TdxColumn column;
  EXPECT_TRUE(column.IsEmpty());
  // With no row to ask, both the first and the last position are the largest value, so an empty
  // container sorts after all real positions.
  EXPECT_EQ(column.GetFirstFormatterPosition(), TdxFormatterPosition::MaxValue());
  EXPECT_EQ(column.GetLastFormatterPosition(), TdxFormatterPosition::MaxValue());
  EXPECT_EQ(column.GetFirstPosition(&Main()).LogPosition(), INT32_MAX);
  EXPECT_EQ(column.GetLastPosition(&Main()).LogPosition(), INT32_MAX);

  // The first area's first column decides, whatever later areas hold.
  auto* page = new TdxPage();
  // The page joins the fixture's list so that it is owned and freed with the others.
  Pages.Add(page);
  AddColumn(AddArea(page));
  // The row goes into the second area, yet the page still counts as empty and reports the largest
  // positions.
  AddRow(AddColumn(AddArea(page)), 3);
  EXPECT_TRUE(page->IsEmpty());
  EXPECT_TRUE(page->Areas()[0]->IsEmpty());
  EXPECT_EQ(page->GetFirstPosition(&Main()).LogPosition(), INT32_MAX);
  EXPECT_EQ(page->GetLastPosition(&Main()).LogPosition(), INT32_MAX);
  EXPECT_EQ(page->GetFirstFormatterPosition(), TdxFormatterPosition::MaxValue());
  EXPECT_TRUE(TdxPage().IsEmpty());
}

TEST_F(TdxPageTest, APieceTableThatNoAreaShowsHasNoPositionsOnThePage) {
  TdxTestNoteContentType note(&Model);
  TdxCustomPieceTable* notes = note.PieceTable();
  ASSERT_FALSE(notes->IsMain());
  EXPECT_EQ(Page(0)->GetActiveFirstArea(notes), nullptr);
  // With no active area for this piece table the two ends differ in kind: the first is the largest
  // position, the last is one marked as not valid.
  EXPECT_EQ(Page(0)->GetFirstPosition(notes).LogPosition(), INT32_MAX);
  EXPECT_FALSE(Page(0)->GetLastPosition(notes).IsValidPosition());
  // The main piece table spans both areas of the page, so its first and last active areas are
  // different objects.
  EXPECT_EQ(Page(0)->GetActiveFirstArea(&Main()), Page(0)->Areas()[0]);
  EXPECT_EQ(Page(0)->GetActiveLastArea(&Main()), Page(0)->Areas()[1]);

  // A header or footer showing that piece table is its active area.
  auto* footer = new TdxFooterPageArea(&note, nullptr);
  Page(0)->SetFooter(footer);
  EXPECT_EQ(Page(0)->GetActiveFirstArea(notes), footer);
  EXPECT_EQ(Page(0)->GetActiveLastArea(notes), footer);
  // The footer refers to note, which is destroyed when this body ends, while the page lives on in
  // the fixture. Removing the footer first keeps the page from outliving what it points to.
  Page(0)->SetFooter(nullptr);
}

TEST_F(TdxPageTest, ThePageTreeExportsThroughTheFullExporter) {
  TdxRecordingExporter exporter;
  Pages.ExportTo(exporter);
  // Parents come before their children, in tree order. The number is the left edge, so the marks
  // show 20 and both pages show 0 although their tops differ.
  EXPECT_EQ(exporter.Calls, (std::vector<std::string>{
                                "Page:0",           "PageArea:0", "Column:0", "Row:0",  "Text:0",
                                "ParagraphMark:20", "Column:0",   "Row:0",    "Text:0", "ParagraphMark:20",
                                "PageArea:0",       "Column:0",   "Row:0",    "Text:0", "ParagraphMark:20",
                                "Page:0",           "PageArea:0", "Column:0", "Row:0",  "Text:0",
                                "ParagraphMark:20"}));

  // An exporter of simple rows only sees rows as simple rows, and cannot take a page.
  class TdxSimpleOnly : public IdxSimpleDocumentLayoutExporter {
   public:
    int32_t Rows = 0;
    // A full row arrives here as its simple base, which lets an exporter that knows nothing of
    // pages still draw it.
    void ExportSimpleRow(TdxSimpleRow*) override { ++Rows; }
    void ExportTextBox(TdxTextBox*) override {}
    void ExportSpecialTextBox(TdxSpecialTextBox*) override {}
    void ExportHyphenBox(TdxHyphenBox*) override {}
    void ExportInlinePictureBox(TdxInlinePictureBox*) override {}
    void ExportSpaceBox(TdxBox*) override {}
    void ExportLineBreakBox(TdxLineBreakBox*) override {}
    void ExportParagraphMarkBox(TdxParagraphMarkBox*) override {}
    void ExportUnderlineBox(TdxUnderlineBox*) override {}
    void ExportStrikeoutBox(TdxUnderlineBox*) override {}
    void ExportErrorBox(TdxErrorBox*) override {}
    void ExportSeparatorBox(TdxSeparatorBox*) override {}
  } simple;
  Page(0)->Areas()[0]->Columns()[0]->Rows().ExportTo(simple);
  EXPECT_EQ(simple.Rows, 1);
  // The exporter has no method for pages, so the page refuses it with an exception instead of
  // skipping itself silently.
  EXPECT_THROW_MESSAGE(Page(0)->ExportTo(simple), EdxRichEditException, u"An internal error occurred");
}

TEST_F(TdxPageTest, HitTestsRecordEachLevelTheyReach) {
  TdxRichEditHitTestResult result(nullptr, &Main());
  // The calculator writes what it finds into result, which the checks below read.
  TdxTestHitTestCalculator calculator(TdxRichEditHitTestRequest(&Main()), &result);
  TdxPage* page = Page(0);
  TdxPageArea* area = page->Areas()[0];
  TdxColumn* column = area->Columns()[1];
  TdxRow* row = column->Rows()[0];
  // Each level creates the manager of its own kind, which is how the descent knows which children
  // to try next.
  EXPECT_EQ(ManagerName(page->CreateHitTestManager(calculator)), "Page");
  EXPECT_EQ(ManagerName(area->CreateHitTestManager(calculator)), "PageArea");
  EXPECT_EQ(ManagerName(column->CreateHitTestManager(calculator)), "Column");
  EXPECT_EQ(ManagerName(row->CreateHitTestManager(calculator)), "Row");

  // Levels are registered from the outside in, as a real descent would reach them, and each raises
  // the details level as far as Row.
  Pages.RegisterSuccessfulItemHitTest(calculator, page);
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Page);
  page->Areas().RegisterSuccessfulItemHitTest(calculator, area);
  area->Columns().RegisterSuccessfulItemHitTest(calculator, column);
  column->Rows().RegisterSuccessfulItemHitTest(calculator, row);
  EXPECT_EQ(result.Page(), page);
  EXPECT_EQ(result.PageArea(), area);
  EXPECT_EQ(result.Column(), column);
  EXPECT_EQ(result.Row(), row);
  EXPECT_EQ(row->ReferenceCount(), 2);  // the column's list and the result
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Row);
  // A level once reached is not lowered, and a miss clears only its own level's item.
  Pages.RegisterSuccessfulItemHitTest(calculator, page);
  EXPECT_EQ(result.DetailsLevel(), TdxLayoutDetailsLevel::Row);
  column->Rows().RegisterFailedItemHitTest(calculator);
  EXPECT_EQ(result.Row(), nullptr);
  // Clearing the row from the result also released its reference, leaving the one held by the
  // column's list.
  EXPECT_EQ(row->ReferenceCount(), 1);
  EXPECT_EQ(result.Column(), column);
}

TEST_F(TdxPageTest, MovingAPageMovesItsAreasHeaderAndClientBoundsDownToTheBoxes) {
  TdxPage* page = Page(0);
  page->SetClientBounds(TRect{50, 60, 750, 940});
  // Comment bounds are set so that the test can show they stay in place when the page moves.
  page->SetCommentBounds(TRect{750, 0, 800, 1000});
  auto* header = new TdxHeaderPageArea(MainContent, nullptr);
  header->SetBounds(TRect{0, 10, 800, 50});
  page->SetHeader(header);
  EXPECT_EQ(header->ReferenceCount(), 1);
  // The move passes through areas, columns and rows to the boxes. The row of paragraph 2 goes from
  // 40 to 140, and its mark box must go with it or the text would part from its row.
  page->MoveVertically(100);
  EXPECT_EQ(page->Bounds().Top, 100);
  EXPECT_EQ(page->ClientBounds(), (TRect{50, 160, 750, 1040}));
  EXPECT_EQ(page->CommentBounds(), (TRect{750, 0, 800, 1000}));
  EXPECT_EQ(header->Bounds().Top, 110);
  TdxRow* row = page->Areas()[1]->Columns()[0]->Rows()[0];
  EXPECT_EQ(row->Bounds().Top, 140);
  EXPECT_EQ(row->Boxes()[1]->Bounds().Top, 140);
}

TEST_F(TdxPageTest, ARowsNumberingListBoxMovesWithItAndIsCountedOnce) {
  TdxRow* row = Page(0)->Areas()[0]->Columns()[0]->Rows()[0];
  // The box lies to the left of the row, at negative x, and is not in the row's box list, so the
  // row has to move it separately.
  auto* number = MakeBox<TdxTextBox>(0, 0, 0, TRect{-20, 0, -5, 20});
  row->SetNumberingListBox(number);
  // Setting the same box again must neither add a reference nor release the last one, which would
  // destroy the box still in use.
  row->SetNumberingListBox(number);
  EXPECT_EQ(number->ReferenceCount(), 1);
  // These accessors create their list on first use, while the Inner ones return what exists, or
  // null. That is why the untouched range permission list is null below.
  row->FieldHighlightAreas().Add(TdxHighlightArea(0xFF00FF00, TRect{0, 0, 10, 20}));
  row->CommentHighlightAreas().Add(TdxHighlightArea(0xFF00FF00, TRect{0, 0, 10, 20}));
  row->HighlightAreas().Add(TdxHighlightArea(0xFF00FF00, TRect{0, 0, 10, 20}));
  row->MoveVertically(3);
  EXPECT_EQ(number->Bounds().Top, 3);
  EXPECT_EQ(row->InnerFieldHighlightAreas()->GetItem(0).GetBounds().Top, 3);
  EXPECT_EQ(row->InnerHighlightAreas()->GetItem(0).GetBounds().Top, 3);
  // Comment highlights keep their place when the row moves, unlike the field and ordinary ones.
  EXPECT_EQ(row->InnerCommentHighlightAreas()->GetItem(0).GetBounds().Top, 0);
  EXPECT_EQ(row->InnerRangePermissionHighlightAreas(), nullptr);
  // Clearing removes the list itself and not just its items, so the Inner accessor gives null
  // again.
  row->ClearFieldHighlightAreas();
  EXPECT_EQ(row->InnerFieldHighlightAreas(), nullptr);
  EXPECT_FALSE(row->IsTableCellRow());
  EXPECT_TRUE(TdxTableCellRow(nullptr).IsTableCellRow());
}

TEST_F(TdxPageTest, ClearingInvalidatedContentDropsTheFootNotesFromTheRunOn) {
  TdxTestNoteContentType note(&Model);
  auto notes = std::make_unique<TdxFootNotePageAreaList>();
  for (int32_t run : {1, 4, 6}) notes->Add(new TdxFootNotePageArea(&note, nullptr, run));
  TdxPage* page = Page(1);
  // The page takes over the list, and the local pointer is null afterwards.
  page->SetInnerFootNotes(std::move(notes));
  // The cut includes the run given: notes referred to from runs 4 and 6 go, and the one from run 1
  // stays.
  page->ClearInvalidatedContent(4, &Main());
  ASSERT_EQ(page->InnerFootNotes()->Count(), 1);
  EXPECT_EQ(page->InnerFootNotes()->GetItem(0)->ReferenceRunIndex(), 1);
  EXPECT_EQ(page->InnerFootNotes()->GetItem(0)->Note(), &note);
  // The areas refer to the local note, so they are dropped before it is destroyed at the end of
  // this body.
  page->SetInnerFootNotes(nullptr);
}

TEST(TdxPage, NumberingStartsUnsetAndEvennessFollowsTheOrdinal) {
  TdxPage page;
  EXPECT_EQ(page.PageIndex(), -1);
  EXPECT_EQ(page.PageOrdinal(), -1);
  EXPECT_EQ(page.NumPages(), -1);
  EXPECT_EQ(page.NumSkippedPages(), 0);
  EXPECT_FALSE(page.PrimaryFormattingComplete() || page.SecondaryFormattingComplete() ||
               page.CheckSpellingComplete());
  // A page built without a source takes its number from itself; the follower below takes it from
  // the page passed in.
  EXPECT_EQ(page.PageNumberSource(), &page);
  struct Case {
    int32_t Ordinal;
    bool Even;
  };
  // The unset ordinal -1 counts as odd. In C++ -1 % 2 is -1, so parity has to be tested against 0
  // to give the right answer for negative ordinals.
  for (const Case c : {Case{-1, false}, Case{-2, true}, Case{0, true}, Case{1, false}, Case{4, true}}) {
    page.SetPageOrdinal(c.Ordinal);
    EXPECT_EQ(page.IsEven(), c.Even) << c.Ordinal;
  }
  TdxPage follower(&page);
  EXPECT_EQ(follower.PageNumberSource(), &page);
  // The page throws TdxInternalException for operations it does not support, whereas the column
  // and the area below throw EdxRichEditException, so code that catches one type must not count on
  // it for all levels.
  EXPECT_THROW(page.CreateBox(), TdxInternalException);
  EXPECT_THROW(page.GetText(nullptr), TdxInternalException);
  EXPECT_THROW_MESSAGE(TdxColumn().GetRun(nullptr), EdxRichEditException, u"An internal error occurred");
  EXPECT_THROW_MESSAGE(TdxPageArea(nullptr, nullptr).CreateBox(), EdxRichEditException,
                       u"An internal error occurred");
  EXPECT_EQ(TdxColumn().GetDetailsLevel(), TdxLayoutDetailsLevel::Column);
  EXPECT_EQ(TdxPageArea(nullptr, nullptr).HitTestAccuracy(), TdxHitTestAccuracyFlags::ExactPageArea);
}
