#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "richedit/layout/ColumnController.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// One column of 6 inches (in layout twips) on a letter page, handed out once.
class TdxFlowColumnController : public TdxCustomColumnController {
 public:
  // Keeps the measurer as a plain pointer and does not own it, so the fixture's measurer must
  // outlive the controller.
  TdxFlowColumnController(TdxBoxMeasurer* AMeasurer, const TRect& ABounds)
      : FMeasurer(AMeasurer), FBounds(ABounds) {}

  TdxColumnCollection Columns;

  TRect GetCurrentPageBounds(TdxPage*, TdxColumn*) const override { return FBounds; }
  TRect GetCurrentPageClientBounds(TdxPage*, TdxColumn*) const override { return FBounds; }
  TdxBoxMeasurer* Measurer() const override { return FMeasurer; }
  TdxPageAreaController* PageAreaController() const override { return nullptr; }
  // The largest index there is, so the end of the page, taken by run index, never cuts a row off.
  int32_t PageLastRunIndex() const override { return INT32_MAX; }
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return true; }
  int32_t TopLevelColumnsCount() const override { return 1; }
  void AddInnerTable(TdxTableViewInfo*) override {}
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn*) override {
    return TdxCompleteFormattingResult::Success;
  }
  TdxRefPtr<TdxRow> CreateRow() override { return TdxRefPtr<TdxRow>::Make(); }
  // Each call makes a further column with the same bounds, whichever column it is asked to follow,
  // so a row sent on to the next column finds the same space again.
  TdxColumn* GetNextColumn(TdxColumn*, bool) override {
    auto* column = new TdxColumn();
    column->SetBounds(FBounds);
    Columns.Add(column);
    return column;
  }
  TdxColumn* GetPreviousColumn(TdxColumn*) const override { return nullptr; }
  void ResetToFirstColumn() override {}

 private:
  TdxBoxMeasurer* FMeasurer;
  TRect FBounds;
};

// A twip is 1/1440 inch, so the column starts one inch in and, from 1440 down to 14400, is nine
// inches high.
constexpr int32_t ColumnLeft = 1440;
constexpr int32_t ColumnRight = 1440 + 8640;  // 6 inches
constexpr int32_t ColumnBottom = 14400;

class TdxFloatingObjectLayoutTest : public TdxLayoutFixture {
 protected:
  // The layout unit is set before anything is measured, so that the thresholds and positions in
  // the tests are plain twips. The column controller has to exist before the rows controller,
  // which gets a bare pointer to it, and Reset opens the layout at the first section so that there
  // is a current row for SetRow to change.
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Main().InsertText(0, u"text");
    ColumnController = TdxRefPtr<TdxFlowColumnController>::Make(
        Measurer.get(), TRect{ColumnLeft, 1440, ColumnRight, ColumnBottom});
    Rows = std::make_unique<TdxRowsController>(&Main(), ColumnController.Get(), false);
    Rows->Reset(Model.GetSection(0), false);
  }
  // Takes things down against the order of their use: the flow controller points at the rows
  // controller and at Layout, the rows controller at the column controller, and Layout at the
  // boxes that HeldBoxes keeps alive. The test of tight wrapping also calls this by hand between
  // its cases, so it has to bear being run more than once in a test.
  void TearDown() override {
    Flow.reset();
    Rows.reset();
    Layout.Clear();
    HeldBoxes.clear();
    ColumnController.Reset();
  }

  // A wrapping object anchored at the end of the text, its extended bounds as given.
  TdxFloatingObjectBox* AddObject(const TRect& ABounds, bool ALeft = true, bool ARight = true,
                                  bool ALargest = false,
                                  TdxFloatingObjectTextWrapType AWrap = TdxFloatingObjectTextWrapType::Square,
                                  bool ABehind = false) {
    // The last paragraph's end moves on with each anchor inserted there, so the anchors stand in
    // the document in the order of the calls, as they do in Layout.Runs().
    TdxFloatingObjectAnchorRun* run =
        Main().InsertFloatingObjectAnchor(Main().Paragraphs()->Last()->EndLogPosition());
    // The wrap type and the place behind the text are set before Layout.Add below, as are the
    // box's bounds: Add chooses the list by the former and the position in the wrapping list by
    // the top edge.
    run->FloatingObjectProperties()->SetTextWrapType(AWrap);
    run->FloatingObjectProperties()->SetIsBehindDoc(ABehind);
    // HeldBoxes holds the counted reference; Boxes, Layout and the returned pointer are bare, so
    // the box lives until TearDown even when a test clears Layout.
    TdxFloatingObjectBox* box = HeldBoxes.emplace_back(TdxRefPtr<TdxFloatingObjectBox>::Make()).Get();
    Boxes.push_back(box);
    box->SetPieceTable(&Main());
    box->SetExtendedBounds(ABounds);
    box->SetCanPutTextAtLeft(ALeft);
    box->SetCanPutTextAtRight(ARight);
    box->SetPutTextAtLargestSide(ALargest);
    Layout.Add(run, box);
    return box;
  }
  // Replaces the controller of any earlier call, so a reference returned before is dead after
  // another StartFlow or AreasOfRow. Nothing here adds to Frames, so only floating objects narrow
  // the areas.
  TdxFloatingObjectsCurrentHorizontalPositionController& StartFlow() {
    Flow = std::make_unique<TdxFloatingObjectsCurrentHorizontalPositionController>(Rows.get(), ColumnLeft,
                                                                                   &Layout, &Frames);
    return *Flow;
  }
  // Gives the row the full width of the column; the objects narrow its text areas and not these
  // bounds. It is called before the flow controller is asked anything, since that works from the
  // current row.
  void SetRow(int32_t ATop, int32_t AHeight) {
    Rows->CurrentRow()->SetBounds(TRect{ColumnLeft, ATop, ColumnRight, ATop + AHeight});
  }
  // Asks for the areas of a given rectangle and leaves the current row alone. The controller it
  // starts stays in Flow, where a test can go on using it.
  std::vector<TdxTextArea> AreasOfRow(int32_t ATop, int32_t AHeight) {
    std::unique_ptr<TdxFloatingObjectBoxList> objects =
        Layout.GetObjectsInRectangle(TRect{ColumnLeft, ATop, ColumnRight, ATop + AHeight});
    return StartFlow().CalculateTextAreas(nullptr, objects.get(),
                                          TRect{ColumnLeft, ATop, ColumnRight, ATop + AHeight});
  }

  TdxRefPtr<TdxFlowColumnController> ColumnController;
  std::unique_ptr<TdxRowsController> Rows;
  TdxFloatingObjectsLayout Layout;
  TdxParagraphFramesLayout Frames;
  std::vector<TdxFloatingObjectBox*> Boxes;  // HeldBoxes'
  std::vector<TdxRefPtr<TdxFloatingObjectBox>> HeldBoxes;
  std::unique_ptr<TdxFloatingObjectsCurrentHorizontalPositionController> Flow;
};

// Lets a braced list stand in EXPECT_EQ: the parentheses of the call keep its commas from being
// read as separators of macro arguments.
std::vector<TdxTextArea> Areas(std::initializer_list<TdxTextArea> AAreas) { return AAreas; }

}  // namespace

// Objects are added out of order, with tops of 500, 100 and 100, to show that the place in Items
// comes from the top edge. Of the two at 100 the one added later goes first. The unwrapped object
// goes to a list of its own, although its top of 0 is the smallest.
TEST_F(TdxFloatingObjectLayoutTest, WrappingObjectsAreKeptByTopAndLaterOnesGoFirstAmongEquals) {
  TdxFloatingObjectBox* low = AddObject(TRect{0, 500, 100, 600});
  TdxFloatingObjectBox* first = AddObject(TRect{0, 100, 100, 200});
  TdxFloatingObjectBox* second = AddObject(TRect{200, 100, 300, 200});
  TdxFloatingObjectBox* front =
      AddObject(TRect{0, 0, 10, 10}, true, true, false, TdxFloatingObjectTextWrapType::None);
  ASSERT_EQ(Layout.Items().Count(), 3);
  EXPECT_EQ(Layout.Items()[0], second);
  EXPECT_EQ(Layout.Items()[1], first);
  EXPECT_EQ(Layout.Items()[2], low);
  ASSERT_EQ(Layout.ForegroundItems().Count(), 1);
  EXPECT_EQ(Layout.ForegroundItems()[0], front);
  // Registering a run again changes nothing.
  Layout.Add(Layout.Runs()[0], second);
  EXPECT_EQ(Layout.Runs().size(), 4u);
  // Runs() keeps the order of registration, so its first entry is still the run of low, which
  // sorts last in Items. The repeated Add offered another box for that run, and the run kept its
  // own.
  EXPECT_EQ(Layout.GetFloatingObject(Layout.Runs()[0]), low);
}

TEST_F(TdxFloatingObjectLayoutTest, RectanglesFindWhatTheyTouchEvenWhenFlat) {
  AddObject(TRect{300, 100, 400, 200});
  TdxFloatingObjectBox* left = AddObject(TRect{0, 150, 100, 250});
  AddObject(TRect{0, 0, 10, 10}, true, true, false, TdxFloatingObjectTextWrapType::None);
  // A rectangle of height 0 at y 200 touches both wrapping objects' edges, ordered by X.
  std::unique_ptr<TdxFloatingObjectBoxList> touching = Layout.GetObjectsInRectangle(TRect{0, 200, 1000, 200});
  // The object at the right ends exactly at 200 and the one at the left spans 150 to 250. Both
  // count, so an edge shared with the rectangle is enough.
  ASSERT_EQ(touching->Count(), 2);
  EXPECT_EQ(touching->Items(0), left);
  // The lower of the two wrapping objects ends at 250, so a rectangle from 252 on touches neither.
  EXPECT_EQ(Layout.GetObjectsInRectangle(TRect{0, 252, 1000, 300})->Count(), 0);
  // Only the unwrapped front object lies there, which the wrapping search does not see.
  EXPECT_EQ(Layout.GetObjectsInRectangle(TRect{0, 0, 1000, 5})->Count(), 0);
  EXPECT_EQ(Layout.GetAllObjectsInRectangle(TRect{0, 0, 1000, 5})->Count(), 1);
  // Down to 150 the rectangle crosses the object from 100, just touches the top edge of the one
  // from 150, and covers the small unwrapped one.
  EXPECT_EQ(Layout.GetAllObjectsInRectangle(TRect{0, 0, 1000, 150})->Count(), 3);
}

TEST_F(TdxFloatingObjectLayoutTest, ClearingFromARunDropsAndUnlocksTheLaterObjects) {
  AddObject(TRect{0, 0, 100, 100});
  TdxFloatingObjectBox* later = AddObject(TRect{0, 200, 100, 300});
  for (TdxFloatingObjectBox* box : Boxes) box->SetLockPosition(true);
  Boxes[0]->SetStartPos(TdxFormatterPosition(1, 0, 0));
  later->SetStartPos(TdxFormatterPosition(2, 0, 0));
  // Fetched before the clearing, because Runs() is shorter afterwards and index 1 is gone.
  TdxFloatingObjectAnchorRun* laterRun = Layout.Runs()[1];
  Layout.ClearFloatingObjects(2);
  EXPECT_EQ(Layout.Items().Count(), 1);
  EXPECT_FALSE(Layout.ContainsRun(laterRun));
  EXPECT_EQ(Layout.Runs().size(), 1u);
  // A dropped object loses its lock, so that it can be placed anew when its anchor is laid out
  // again; the object that stays registered keeps the lock and with it its position.
  EXPECT_FALSE(later->LockPosition());
  EXPECT_TRUE(Boxes[0]->LockPosition());
}

TEST(TdxFloatingObjectsLayout, LargestSideKeepsTheWiderGapAndRightOnATie) {
  struct TCase {
    int32_t LeftGap, RightGap;
    std::vector<TdxTextArea> Expected;
  };
  // Each case leaves one gap at either side of an object on a row from 0 to 1000. With gaps of 50
  // and 40 the object spans 50 to 960 and only 0 to 50 is kept; with 40 and 40 the right one, 960
  // to 1000, wins.
  const TCase cases[] = {
      {40, 40, {TdxTextArea(960, 1000)}},
      {50, 40, {TdxTextArea(0, 50)}},
      {30, 80, {TdxTextArea(1000 - 80, 1000)}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LeftGap);
    TdxFloatingObjectsLayout layout;
    TdxFloatingObjectBox box;
    box.SetExtendedBounds(TRect{c.LeftGap, 0, 1000 - c.RightGap, 100});
    box.SetCanPutTextAtLeft(true);
    box.SetCanPutTextAtRight(true);
    box.SetPutTextAtLargestSide(true);
    TdxTextAreaCollectionEx areas;
    areas.Add(TdxTextArea(0, 1000));
    std::vector<TdxFloatingObjectBox*> processed;
    // Works on the caller's lists: it cuts the object out of the areas and adds it to the
    // processed ones, so one row can be passed through several calls.
    layout.ProcessFloatingObject(&box, processed, areas, TRect{0, 0, 1000, 100});
    EXPECT_EQ(areas.InnerList(), c.Expected);
    EXPECT_EQ(processed.size(), 1u);
  }
}

// The first object cuts the row into 0 to 100 and 200 to 1000. The second allows text at its right
// only, so it takes away its own 500 to 600 and also the stretch from 200 up to it. The clearing
// ends at the first object, and 0 to 100 remains.
TEST(TdxFloatingObjectsLayout, NoTextLeftOfAnObjectClearsBackToItsNeighbour) {
  TdxFloatingObjectsLayout layout;
  TdxFloatingObjectBox earlier, object;
  earlier.SetExtendedBounds(TRect{100, 0, 200, 100});
  earlier.SetCanPutTextAtLeft(true);
  earlier.SetCanPutTextAtRight(true);
  object.SetExtendedBounds(TRect{500, 0, 600, 100});
  object.SetCanPutTextAtRight(true);
  TdxTextAreaCollectionEx areas;
  areas.Add(TdxTextArea(0, 1000));
  std::vector<TdxFloatingObjectBox*> processed;
  layout.ProcessFloatingObject(&earlier, processed, areas, TRect{0, 0, 1000, 100});
  layout.ProcessFloatingObject(&object, processed, areas, TRect{0, 0, 1000, 100});
  // Cutting an area may leave the pieces in another order than they stand on the row, so they are
  // sorted before they are compared.
  areas.Sort();
  EXPECT_EQ(areas.InnerList(), Areas({TdxTextArea(0, 100), TdxTextArea(600, 1000)}));
}

TEST_F(TdxFloatingObjectLayoutTest, NarrowAreasAreDroppedByWhereTheyStand) {
  // 150 twips at the row's left edge: below 180, dropped.
  AddObject(TRect{ColumnLeft + 150, 0, ColumnLeft + 4000, 1000});
  // The gap at the right needs no thinning: it runs from 4000 to the column's full width of 8640.
  EXPECT_EQ(AreasOfRow(100, 200), Areas({TdxTextArea(ColumnLeft + 4000, ColumnRight)}));
  // 150 twips between two objects: at least 144, kept.
  AddObject(TRect{ColumnLeft + 4150, 2000, ColumnLeft + 5000, 3000});
  // Added after its right neighbour, yet the areas come out from left to right. The object of the
  // first check ends at 1000 and has no part in the row at 2100.
  AddObject(TRect{ColumnLeft + 3000, 2000, ColumnLeft + 4000, 3000});
  EXPECT_EQ(AreasOfRow(2100, 200), Areas({TdxTextArea(ColumnLeft, ColumnLeft + 3000),
                                          TdxTextArea(ColumnLeft + 4000, ColumnLeft + 4150),
                                          TdxTextArea(ColumnLeft + 5000, ColumnRight)}));
  // A row 100 twips wide in all is never thinned.
  std::unique_ptr<TdxFloatingObjectBoxList> objects =
      Layout.GetObjectsInRectangle(TRect{0, 2100, 100000, 2300});
  // The row spans 3950 to 4050 and the object at its left ends at 4000, which leaves 50 twips.
  // That is below both limits used above and is still kept, as the row has nothing wider to offer.
  const std::vector<TdxTextArea> thin = Flow->CalculateTextAreas(
      nullptr, objects.get(), TRect{ColumnLeft + 3950, 2100, ColumnLeft + 4050, 2300});
  EXPECT_EQ(thin, Areas({TdxTextArea(ColumnLeft + 4000, ColumnLeft + 4050)}));
}

TEST_F(TdxFloatingObjectLayoutTest, ARowUnderAWideObjectJumpsToBelowIt) {
  AddObject(TRect{ColumnLeft, 100 + 1440, ColumnRight, 400 + 1440});
  SetRow(150 + 1440, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  EXPECT_EQ(flow.CanFitCurrentRowToColumn(240), TdxCanFitCurrentRowToColumnResult::TextAreasRecreated);
  // The object ends at 1840, and since a shared edge counts as touching, the first free top is one
  // unit further down, at 1841.
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, 401 + 1440);
  ASSERT_NE(flow.TextAreas(), nullptr);
  EXPECT_EQ(*flow.TextAreas(), Areas({TdxTextArea(ColumnLeft, ColumnRight)}));
  // Asked again for a row no higher, the areas stand.
  EXPECT_EQ(flow.CanFitCurrentRowToColumn(200), TdxCanFitCurrentRowToColumnResult::RowFitted);
}

TEST_F(TdxFloatingObjectLayoutTest, ARowCoveredDownToTheColumnBottomIgnoresObjectsInAnEmptyColumn) {
  // Covers the column from above its top to 1000 below its bottom, so moving the row down never
  // finds a free stretch.
  AddObject(TRect{ColumnLeft, 1000, ColumnRight, ColumnBottom + 1000});
  SetRow(1440, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  flow.CanFitCurrentRowToColumn(240);
  const TRect row = Rows->CurrentRow()->Bounds();
  EXPECT_EQ(row.Top, ColumnBottom - Rows->DefaultRowHeight() + 1);  // its bottom just below the column's
  // The areas are those of a column without objects, because an empty list would leave the row
  // with nowhere to put its text.
  EXPECT_EQ(*flow.TextAreas(), Areas({TdxTextArea(ColumnLeft, ColumnRight)}));
}

TEST_F(TdxFloatingObjectLayoutTest, ABoxThatDoesNotFitMovesToTheNextAreaButASpaceStays) {
  AddObject(TRect{ColumnLeft + 3000, 0, ColumnLeft + 4000, 5000});
  SetRow(2000, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  // Works out the text areas for the row set above. The object splits them into 0 to 3000 and 4000
  // to 8640, counted from the column's left edge.
  flow.OnCurrentRowHeightChanged(false);
  ASSERT_EQ(flow.TextAreas()->size(), 2u);
  flow.SetCurrentHorizontalPosition(ColumnLeft + 2900);
  TdxSpaceBoxa space;
  TdxBoxInfo info;
  info.Size = TSize{200, 240};
  info.Box = &space;
  // At 2900 only 100 twips of the first area are left for a box of 200. A space may run over the
  // edge, so it is placed where it is and the position stays in the first area.
  EXPECT_EQ(flow.CalculateBoxBounds(info).Left, ColumnLeft + 2900);
  EXPECT_TRUE(flow.CanFitBoxToCurrentRow(TSize{200, 240}));
  // The same size gets two answers: a box of text may go on to the second area, while a numbering
  // box has to fit in the area where the position stands.
  EXPECT_FALSE(flow.CanFitNumberingListBoxToCurrentRow(TSize{200, 240}));
  TdxTextBox word;
  info.Box = &word;
  // Placing the word moves the controller on to the second area, as the index checked next shows.
  // The checks of the first area therefore have to come before this call. The indent keeps the
  // word off the object's edge.
  EXPECT_EQ(flow.CalculateBoxBounds(info).Left,
            ColumnLeft + 4000 + Rows->CurrentRowIndentAfterFloatingObject());
  EXPECT_EQ(flow.CurrentTextAreaIndex(), 1);
  // Past the last area nothing fits.
  flow.SetCurrentHorizontalPosition(ColumnRight + 10);
  // A position past the row's last area gives a width of zero or less, so callers must not take
  // the result for a usable width.
  EXPECT_LE(flow.GetMaxBoxWidth(), 0);
}

TEST_F(TdxFloatingObjectLayoutTest, FinishedRowsGetOneBoxRangePerArea) {
  AddObject(TRect{ColumnLeft + 3000, 0, ColumnLeft + 4000, 5000});
  SetRow(2000, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  flow.OnCurrentRowHeightChanged(false);
  for (const TRect& bounds : {TRect{ColumnLeft, 2000, ColumnLeft + 500, 2240},
                              TRect{ColumnLeft + 500, 2000, ColumnLeft + 900, 2240},
                              TRect{ColumnLeft + 4000, 2000, ColumnLeft + 4300, 2240}}) {
    auto* box = new TdxTextBox();
    box->SetBounds(bounds);
    Rows->CurrentRow()->Boxes().Add(box);
  }
  // Sorts the finished row's boxes by the area they stand in. The first two lie in 0 to 3000 and
  // share a range; the third, from 4000 on, starts the next.
  flow.OnCurrentRowFinished();
  TdxRowBoxRangeCollection& ranges = Rows->CurrentRow()->ExtendedBoxes().BoxRanges();
  ASSERT_EQ(ranges.Count(), 2);
  EXPECT_EQ(ranges[0]->FirstBoxIndex(), 0);
  EXPECT_EQ(ranges[0]->LastBoxIndex(), 1);
  // A range is as wide as its area and not as its boxes, which end at 900 here.
  EXPECT_EQ(ranges[0]->Bounds(), (TRect{ColumnLeft, 2000, ColumnLeft + 3000, 2240}));
  EXPECT_EQ(ranges[1]->FirstBoxIndex(), 2);
  EXPECT_EQ(ranges[1]->Bounds(), (TRect{ColumnLeft + 4000, 2000, ColumnRight, 2240}));
  // The height is forgotten with the finished row, so that the next row works out its areas for
  // itself.
  EXPECT_EQ(flow.MaxRowHeight(), -1);
}

TEST_F(TdxFloatingObjectLayoutTest, ATableMovesDownUntilAnAreaAsWideRemains) {
  // The object leaves 2 inches on its left from 3000 to 6000.
  AddObject(TRect{ColumnLeft + 2880, 3000, ColumnRight, 6000}, true, false);
  SetRow(2000, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  // At 3500 the object leaves 2880 twips, too few for a table of 4320. The next place with more
  // room is below the object's bottom of 6000, where the whole 8640 are free. Each call starts
  // from the top it is given, so this result does not carry over to the calls below.
  EXPECT_EQ(flow.MoveCurrentRowDownToFitTable(4320, 3500), 6001);
  EXPECT_EQ(flow.GetTextAreaForTable(), TdxTextArea(ColumnLeft, ColumnRight));
  // Wide enough at once: the table stays.
  EXPECT_EQ(flow.MoveCurrentRowDownToFitTable(2000, 3500), 3500);
  // Nowhere wide enough: the table stays where asked and the areas ignore the objects.
  EXPECT_EQ(flow.MoveCurrentRowDownToFitTable(100000, 3500), 3500);
  EXPECT_EQ(*flow.TextAreas(), Areas({TdxTextArea(ColumnLeft, ColumnRight)}));
}

TEST_F(TdxFloatingObjectLayoutTest, TheFirstAreaRightOfAnObjectGetsTheIndentOfAnEmptyRow) {
  AddObject(TRect{ColumnLeft, 0, ColumnLeft + 2000, 5000});
  SetRow(2000, 240);
  TdxFloatingObjectsCurrentHorizontalPositionController& flow = StartFlow();
  flow.OnCurrentRowHeightChanged(false);
  flow.SetCurrentRowInitialHorizontalPosition();
  EXPECT_EQ(flow.CurrentHorizontalPosition(),
            ColumnLeft + 2000 + Rows->CurrentRowIndentAfterFloatingObject());
  // The object leaves a single area at its right, so there is no further one to go to.
  EXPECT_TRUE(flow.AdvanceHorizontalPositionToNextTextArea() == false);
}

// Size controller: the base places every object at (0, 0).

TEST_F(TdxFloatingObjectLayoutTest, ARotatedPictureOccupiesItsTurnedBox) {
  TdxFloatingObjectAnchorRun* run = Main().InsertFloatingObjectAnchor(0);
  run->FloatingObjectProperties()->SetActualSize(TSize{100, 50});
  run->FloatingObjectProperties()->SetLeftDistance(10);
  // Rotation is counted in 60000ths of a degree, so this is a quarter turn.
  run->Shape()->SetRotation(90 * 60000);
  TdxFloatingObjectAnchorBox anchor;
  anchor.SetFloatingObjectRun(run);
  TdxFloatingObjectSizeController controller(&Main());
  controller.UpdateFloatingObjectBox(anchor);
  EXPECT_EQ(anchor.ShapeBounds(), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(anchor.ContentBounds(), anchor.ShapeBounds());
  // 50 x 100 about the same centre, widened by the left distance.
  EXPECT_EQ(anchor.ActualBounds(), (TRect{25 - 10, -25, 75, 75}));
  EXPECT_EQ(anchor.ActualSizeBounds(), anchor.ContentBounds());
}

TEST_F(TdxFloatingObjectLayoutTest, AnOutlineGrowsATextBoxInHeightOnlyAndAPictureAllRound) {
  TdxFloatingObjectAnchorRun* run = Main().InsertFloatingObjectAnchor(0);
  run->FloatingObjectProperties()->SetActualSize(TSize{1000, 500});
  run->Shape()->SetOutlineColor(0xFF000000);
  run->Shape()->SetOutlineWidth(20);
  TdxFloatingObjectAnchorBox anchor;
  anchor.SetFloatingObjectRun(run);
  TdxFloatingObjectSizeController controller(&Main());
  controller.UpdateFloatingObjectBox(anchor);
  // A picture's outline lies outside its content: 20 on every side of 1000 x 500, with the content
  // itself unchanged.
  EXPECT_EQ(anchor.ShapeBounds(), (TRect{-20, -20, 1020, 520}));
  EXPECT_EQ(anchor.ContentBounds(), (TRect{0, 0, 1000, 500}));

  // The same run now holds a text box, and the second update replaces the bounds that the first
  // one left in the anchor box.
  run->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(
      run, std::make_unique<TdxTextBoxContentType>(&Model)));
  controller.UpdateFloatingObjectBox(anchor);
  EXPECT_EQ(anchor.ShapeBounds(), (TRect{0, 0, 1000, 520}));
  // The shape is 520 high, and the actual size keeps the 500 asked for, centred in it with 10
  // above and below.
  EXPECT_EQ(anchor.ActualSizeBounds(), (TRect{0, 10, 1000, 510}));
}

// An outline wider than half a text box leaves it no content: the content shrinks to the box's
// middle rather than turn inside out, where its text would be set from its right edge on (or,
// for a border of 2^32 pixels, from the end of the range).
TEST_F(TdxFloatingObjectLayoutTest, AnOutlineWiderThanHalfATextBoxLeavesAnEmptyContentInItsMiddle) {
  TdxFloatingObjectAnchorRun* run = Main().InsertFloatingObjectAnchor(0);
  run->FloatingObjectProperties()->SetActualSize(TSize{1000, 500});
  run->Shape()->SetOutlineColor(0xFF000000);
  run->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(
      run, std::make_unique<TdxTextBoxContentType>(&Model)));
  TdxFloatingObjectAnchorBox anchor;
  anchor.SetFloatingObjectRun(run);
  TdxFloatingObjectSizeController controller(&Main());
  run->Shape()->SetOutlineWidth(600);
  controller.UpdateFloatingObjectBox(anchor);
  EXPECT_EQ(anchor.ShapeBounds(), (TRect{0, 0, 1000, 1100}));
  // An inset of 600 on every side of 1000 x 1100 would put the left edge at 600 and the right at
  // 400, the top at 600 and the bottom at 500. Where two edges cross, both go to their middle: 500
  // across and 550 down.
  EXPECT_EQ(anchor.ContentBounds(), (TRect{500, 550, 500, 550}));
  run->Shape()->SetOutlineWidth(INT32_MAX);
  controller.UpdateFloatingObjectBox(anchor);
  const TRect content = anchor.ContentBounds();
  EXPECT_EQ(content.Left, 500);
  EXPECT_EQ(content.Right, 500);
  // Down the page only the emptiness is checked, because the shape's height grows with the outline
  // and its middle moves along; the width does not grow, so the middle across stays at 500.
  EXPECT_EQ(content.Top, content.Bottom);
}

namespace {

// Positions against one page, as the rows controller's page controller would give it.
template <typename TController>
class TdxOnPagePositionController : public TController {
 public:
  // Wraps either position controller of the tests below and answers only the question of the
  // current page. The page is not owned and must outlive the controller.
  TdxOnPagePositionController(TdxRowsController* ARowsController, TdxPage* APage)
      : TController(ARowsController), FPage(APage) {}

 protected:
  TdxPage* GetCurrentPage() const override { return FPage; }

 private:
  TdxPage* FPage;
};
using TdxPagePositionController = TdxOnPagePositionController<TdxFloatingObjectSizeAndPositionController>;

}  // namespace

TEST_F(TdxFloatingObjectLayoutTest, WrappingObjectsAreKeptOnThePageLeftEdgeFirst) {
  TdxPage page;
  page.SetBounds(TRect{0, 0, 12240, 15840});
  page.SetClientBounds(TRect{1440, 1440, 10800, 14400});
  TdxPagePositionController controller(Rows.get(), &page);
  TdxExplicitFloatingObjectLocation location;
  location.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  // The page ends at 12240, so a shape that reaches 13000 moves left by 760 with its width
  // unchanged.
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{12000, 0, 13000, 10}, location),
            (TRect{11240, 0, 12240, 10}));
  // This one is 14100 wide, more than the page. It cannot keep both edges inside, so the left one
  // goes to 0 and the right one sticks out.
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{-100, 0, 14000, 10}, location),
            (TRect{0, 0, 14100, 10}));
  EXPECT_EQ(controller.ValidateRotatedShapeVerticalPosition(TRect{0, 15000, 10, 16000}, location),
            (TRect{0, 14840, 10, 15840}));
  location.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{12000, 0, 13000, 10}, location),
            (TRect{12000, 0, 13000, 10}));
  // A percent offset of half the margins' width relative to the margin starts mid-client.
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  // Percents are counted in thousandths, so 50000 is half. The margins enclose 1440 to 10800, a
  // width of 9360, and half of that from the left margin gives 6120.
  location.SetPercentOffsetX(50000);
  location.SetActualWidth(100);
  location.SetActualHeight(100);
  EXPECT_EQ(controller.CalculateAbsoluteFloatingObjectBounds(location).Left, (1440 + 10800) / 2);
}

// The simple view's page grows with the text: a turned object that sticks out of it is moved
// back only over its left and top edges.
TEST_F(TdxFloatingObjectLayoutTest, TheSimpleViewKeepsObjectsOnlyFromTheLeftOfAndAboveThePage) {
  TdxPage page;
  page.SetBounds(TRect{0, 0, 12240, 15840});
  page.SetClientBounds(TRect{1440, 1440, 10800, 14400});
  TdxOnPagePositionController<TdxSimpleViewFloatingObjectSizeAndPositionController> controller(Rows.get(),
                                                                                               &page);
  TdxExplicitFloatingObjectLocation location;
  location.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  // The controller of the test above moves this same rectangle back to 11240; here it may stand
  // past the right edge.
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{12000, 0, 13000, 10}, location),
            (TRect{12000, 0, 13000, 10}));
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{-100, 0, 900, 10}, location),
            (TRect{0, 0, 1000, 10}));
  EXPECT_EQ(controller.ValidateRotatedShapeVerticalPosition(TRect{0, 15000, 10, 16000}, location),
            (TRect{0, 15000, 10, 16000}));
  EXPECT_EQ(controller.ValidateRotatedShapeVerticalPosition(TRect{0, -50, 10, 950}, location),
            (TRect{0, 0, 10, 1000}));
  location.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  // Without wrapping even the left edge is no limit, and the shape keeps its negative position.
  EXPECT_EQ(controller.ValidateRotatedShapeHorizontalPosition(TRect{-100, 0, 900, 10}, location),
            (TRect{-100, 0, 900, 10}));
}

namespace {

// What the registry promises after every change: each run once, with one box in exactly one
// list, the two maps inverse, and the wrapping objects in ascending Y.
void ExpectRegistryConsistent(const TdxFloatingObjectsLayout& ALayout) {
  // Comparing the totals finds a box left behind in a list after its run was dropped, which the
  // loop over the runs below would not see.
  const int32_t boxes =
      ALayout.Items().Count() + ALayout.ForegroundItems().Count() + ALayout.BackgroundItems().Count();
  ASSERT_EQ(static_cast<int32_t>(ALayout.Runs().size()), boxes);
  for (TdxFloatingObjectAnchorRun* run : ALayout.Runs()) {
    ASSERT_TRUE(ALayout.ContainsRun(run));
    TdxFloatingObjectBox* box = ALayout.GetFloatingObject(run);
    const int32_t lists = static_cast<int32_t>(ALayout.Items().Contains(box)) +
                          static_cast<int32_t>(ALayout.ForegroundItems().Contains(box)) +
                          static_cast<int32_t>(ALayout.BackgroundItems().Contains(box));
    ASSERT_EQ(lists, 1);
  }
  // Equal tops are allowed, so neighbours are compared with "at most" and not "less than".
  for (int32_t i = 1; i < ALayout.Items().Count(); ++i)
    ASSERT_LE(ALayout.Items()[i - 1]->Y(), ALayout.Items()[i]->Y());
}

}  // namespace

TEST_F(TdxFloatingObjectLayoutTest, RandomRegistrationsAndClearsKeepTheRegistryConsistent) {
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    // The standard fixes the numbers of this generator for a seed but not those of the
    // distribution classes, so the values are drawn with a plain remainder.
    std::mt19937 random(seed);
    int32_t nextRunIndex = 0;
    for (int32_t step = 0; step < 150; ++step) {
      // Of ten draws seven add an object, two clear from a run on and one clears everything, so
      // the registry grows for a while between clearings.
      const uint32_t operation = random() % 10;
      if (operation < 7) {
        // Only twenty different tops, 0 to 1900 in steps of 100, so that objects with equal tops
        // come up often.
        const int32_t top = static_cast<int32_t>(random() % 20) * 100;
        const auto wrap =
            random() % 3 == 0 ? TdxFloatingObjectTextWrapType::None : TdxFloatingObjectTextWrapType::Square;
        TdxFloatingObjectBox* box =
            AddObject(TRect{0, top, 100, top + 100}, true, true, false, wrap, random() % 2 == 0);
        // The run numbers only go up, even after a clearing, so a later object never gets a
        // smaller number than an earlier one.
        box->SetStartPos(TdxFormatterPosition(nextRunIndex++, 0, 0));
      } else if (operation < 9) {
        // Adding one keeps the divisor above zero before the first object exists, and lets the
        // clearing start just past the last number given out.
        Layout.ClearFloatingObjects(static_cast<int32_t>(random() % static_cast<uint32_t>(nextRunIndex + 1)));
      } else {
        Layout.Clear();
      }
      ExpectRegistryConsistent(Layout);
      // A failed assertion in the helper only leaves the helper, so the test has to stop itself
      // here.
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(TdxFloatingObjectLayoutTest, JumpingPastObjectsEndsWhereStepping) {
  // The reference: one layout unit at a time, as long as the objects leave no area.
  auto stepped = [&](TRect ARow, int32_t AHeight) {
    auto areas = [&](const TRect& ABounds, bool AIgnore) {
      TRect bounds = ABounds;
      bounds.Bottom = bounds.Top + AHeight;
      std::unique_ptr<TdxFloatingObjectBoxList> objects = Layout.GetObjectsInRectangle(bounds);
      TdxFloatingObjectBoxList none;
      return Flow->CalculateTextAreas(nullptr, AIgnore ? &none : objects.get(), bounds);
    };
    std::vector<TdxTextArea> found = areas(ARow, false);
    while (found.empty()) {
      ARow.Top += 1;
      ARow.Bottom = ARow.Top + Rows->DefaultRowHeight();
      if (ARow.Bottom > ColumnBottom) {
        found = areas(ARow, true);
        break;
      }
      found = areas(ARow, false);
    }
    return std::make_pair(ARow.Top, found);
  };
  int32_t moved = 0;
  for (uint32_t seed : {3u, 11u, 2024u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    for (int32_t trial = 0; trial < 12; ++trial) {
      Layout.Clear();
      const int32_t count = 1 + static_cast<int32_t>(random() % 4);
      for (int32_t i = 0; i < count; ++i) {
        // The lowest possible bottom is 1440 + 7999 + 100 + 2999 = 12538, above the column's end
        // at 14400, so there is free space below all the objects.
        const int32_t top = 1440 + static_cast<int32_t>(random() % 8000);
        // The object starts and ends less than 3000 from the column's edges and is therefore at
        // least 2642 wide. With text allowed at each side in about a third of the cases, many
        // objects block their rows altogether.
        const int32_t left = ColumnLeft + static_cast<int32_t>(random() % 3000);
        const int32_t right = ColumnRight - static_cast<int32_t>(random() % 3000);
        AddObject(TRect{left, top, right, top + 100 + static_cast<int32_t>(random() % 3000)},
                  random() % 3 == 0, random() % 3 == 0);
      }
      const int32_t rowTop = 1440 + static_cast<int32_t>(random() % 9000);
      const int32_t height = 100 + static_cast<int32_t>(random() % 400);
      SetRow(rowTop, height);
      StartFlow();
      // Has to run after StartFlow, whose controller it uses, and before CanFitCurrentRowToColumn,
      // which moves the row it starts from.
      const std::pair<int32_t, std::vector<TdxTextArea>> expected =
          stepped(Rows->CurrentRow()->Bounds(), height);
      Flow->CanFitCurrentRowToColumn(height);
      if (expected.first != rowTop) ++moved;
      EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, expected.first) << "trial " << trial;
      ASSERT_NE(Flow->TextAreas(), nullptr);
      EXPECT_EQ(*Flow->TextAreas(), expected.second) << "trial " << trial;
    }
  }
  EXPECT_GT(moved, 5);  // the trials do make rows move
}

TEST_F(TdxFloatingObjectLayoutTest, TightAndThroughWrappingFollowTheOutlineBesideEachRow) {
  // A box of 2000 x 2000 twips whose outline is its upper left half; a row near its bottom sees
  // only the outline's narrow foot, one above it nothing of an outline that leaves the top free.
  const std::vector<TPoint> upperLeft{{0, 0}, {21600, 0}, {0, 21600}};
  // Outline points are given on a grid of 21600 units over the width and height of the box,
  // whatever its size. On a box of 2000 a y of 10800 is 1000 down, so this outline begins at 4000.
  const std::vector<TPoint> lowerHalf{{0, 10800}, {21600, 10800}, {21600, 21600}, {0, 21600}};
  using W = TdxFloatingObjectTextWrapType;
  struct TCase {
    const char* Name;
    W Wrap;
    std::vector<TPoint> Outline;
    int32_t RowTop;
    std::vector<TdxTextArea> Expected;
  };
  const int32_t left = 3000, top = 3000, right = 5000, bottom = 5000;
  // In the first case the row starts 1800 down the box of 2000. The slanted edge has come in to
  // 200 from the left there, so the text resumes at 3200 and not at 5000. The row at the very top
  // meets the outline at its full width.
  const TCase cases[] = {
      {"tight, near the foot", W::Tight, upperLeft, 4800, {{ColumnLeft, left}, {left + 200, ColumnRight}}},
      {"through, near the top", W::Through, upperLeft, top, {{ColumnLeft, left}, {right, ColumnRight}}},
      {"square keeps the box", W::Square, upperLeft, 4800, {{ColumnLeft, left}, {right, ColumnRight}}},
      {"tight without an outline keeps the box",
       W::Tight,
       {},
       4800,
       {{ColumnLeft, left}, {right, ColumnRight}}},
      {"an outline that leaves the row free", W::Tight, lowerHalf, 3200, {{ColumnLeft, ColumnRight}}},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    // Starts each case with an empty registry, as the box of the case before would still cut the
    // row.
    TearDown();
    SetUp();
    TdxFloatingObjectBox* box = AddObject(TRect{left, top, right, bottom}, true, true, false, item.Wrap);
    // The same as the extended bounds, so there is no distance around the box and the expected
    // edges are those of the box or its outline.
    box->SetBounds(TRect{left, top, right, bottom});
    // Set after the object was registered, which is early enough: the outline is read when the
    // areas of a row are worked out.
    Layout.Runs().back()->FloatingObject()->SetWrapPolygon(item.Outline);
    EXPECT_EQ(AreasOfRow(item.RowTop, 100), item.Expected);
  }
}
