#include <gtest/gtest.h>

#include <vector>

#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/FloatingObjectLayoutModifier.h"
#include "richedit/testing/FloatingObjectTestSupport.h"

namespace {

// The control's layout as a test describes it: pages that end at given log positions, one row
// under every point, and offsets measured from the column's left edge and the origin's top.
class DropHitTesterDouble : public IdxFloatingObjectDropHitTester {
 public:
  DropHitTesterDouble() {
    Result.DetailsLevel = TdxFloatingObjectDropHitTestResult::RowLevel;
    Result.PageIndex = 0;
    Result.LogicalPoint = {350, 620};
    Result.PageBounds = {0, 0, 1000, 1400};
    Result.PageClientBounds = {40, 40, 960, 1360};
    Result.ColumnBounds = {50, 40, 950, 1360};
  }
  std::optional<TdxFloatingObjectDropHitTestResult> HitTest(const TPoint& APoint, int32_t ALevel) override {
    HitPoints.push_back(APoint);
    EXPECT_EQ(ALevel, TdxFloatingObjectDropHitTestResult::RowLevel);
    if (!Hit) return std::nullopt;
    return Result;
  }
  int32_t PageCount() override { return static_cast<int32_t>(PageLast.size()); }
  int32_t FindPageIndex(int32_t ALogPosition) override {
    for (size_t i = 0; i < PageLast.size(); ++i)
      if (ALogPosition <= PageLast[i]) return static_cast<int32_t>(i);
    return PageCount();
  }
  int32_t PageLastLogPosition(int32_t APageIndex) override {
    return PageLast.at(static_cast<size_t>(APageIndex));
  }
  bool FindRow(int32_t, int32_t APreferredPage, int32_t& APageIndex, TRect& ARowBounds) override {
    APageIndex = RowPage < 0 ? APreferredPage : RowPage;
    ARowBounds = Row;
    return true;
  }
  int32_t CalculateFloatingObjectOffsetX(TdxRichEditShapeRelativeHorizontalPosition AType, int32_t X,
                                         const TdxFloatingObjectDropPlacement& APlacement) override {
    HorizontalTypes.push_back(AType);
    EXPECT_EQ(APlacement.OriginalColumnBounds, APlacement.ColumnBounds);
    return X - APlacement.ColumnBounds.Left;
  }
  int32_t CalculateFloatingObjectOffsetY(TdxRichEditShapeRelativeVerticalPosition AType, int32_t Y,
                                         const TdxFloatingObjectDropPlacement& APlacement) override {
    VerticalTypes.push_back(AType);
    return Y - APlacement.OriginY;
  }

  TdxFloatingObjectDropHitTestResult Result;
  bool Hit = true;
  std::vector<int32_t> PageLast{999};
  TRect Row{0, 500, 1000, 700};
  int32_t RowPage = -1;  // -1: the preferred page
  std::vector<TPoint> HitPoints;
  std::vector<TdxRichEditShapeRelativeHorizontalPosition> HorizontalTypes;
  std::vector<TdxRichEditShapeRelativeVerticalPosition> VerticalTypes;
};

// "abcd|efgh|" with an anchor at AAnchorPosition whose offsets are (100, 200).
class FloatingObjectDropTest : public ::testing::Test {
 protected:
  TdxFloatingObjectAnchorRun* Prepare(int32_t AAnchorPosition) {
    FloatingMainOf(Model)->InsertText(0, u"abcdefgh");
    FloatingMainOf(Model)->InsertParagraph(4);
    Anchor = FloatingMainOf(Model)->InsertFloatingObjectAnchor(AAnchorPosition);
    Anchor->FloatingObjectProperties()->SetOffset({100, 200});
    Model.History()->Clear();
    return Anchor;
  }
  TdxFloatingObjectProperties* Properties() const { return Anchor->FloatingObjectProperties(); }
  int32_t ToModel(int32_t AValue) const {
    return Model.ToDocumentLayoutUnitConverter()->ToModelUnits(AValue);
  }
  std::string Text() { return FloatingPieceTableText(*FloatingMainOf(Model)); }
  void Drop(TPoint AOld, TPoint ACurrent, TPoint APoint = {7, 9}) {
    TdxFloatingObjectLayoutModifier modifier(&Control, Anchor->GetRunIndex(), Anchor);
    modifier.SetOldTopLeftCorner(AOld);
    modifier.SetCurrentTopLeftCorner(ACurrent);
    modifier.Commit(APoint);
    EXPECT_FALSE(Anchor->ExcludeFromLayout());
  }

  TdxDocumentModel Model;
  DropHitTesterDouble Control;
  TdxFloatingObjectAnchorRun* Anchor = nullptr;
};

}  // namespace

TEST_F(FloatingObjectDropTest, AnObjectWhoseAnchorStaysMovesItsOffsetsByTheDragDistance) {
  Prepare(0);
  Control.Result.RowFirstLogPosition = 1;  // the hit row is in the anchor's paragraph
  Drop({10, 10}, {40, 70}, {12, 34});
  EXPECT_EQ(Control.HitPoints, (std::vector<TPoint>{TPoint{12, 34}}));
  EXPECT_EQ(Text(), "@abcd|efgh|");
  EXPECT_EQ(Properties()->Offset(), (TPoint{100 + ToModel(30), 200 + ToModel(60)}));
  EXPECT_TRUE(Control.HorizontalTypes.empty());
  ASSERT_EQ(Model.History()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(Properties()->Offset(), (TPoint{100, 200}));
}

TEST_F(FloatingObjectDropTest, AnAlignedObjectBecomesColumnRelativeFromTheColumnOrTheTableCell) {
  struct Case {
    bool InCell;
    int32_t ExpectedOffsetX;  // layout units from the frame's left edge to the corner
  };
  Prepare(0);
  for (const Case& c : {Case{false, 350 - 50}, Case{true, 350 - 200}}) {
    SCOPED_TRACE(c.InCell);
    Properties()->SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Right);
    Properties()->SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
    Properties()->SetOffset({100, 200});
    Control.Result.HasTableCell = c.InCell;
    Control.Result.TableCellBounds = {200, 300, 600, 900};
    Drop({10, 10}, {350, 40});
    EXPECT_EQ(Properties()->HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::None);
    EXPECT_EQ(Properties()->HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Column);
    // The vertical axis had no alignment: it moved by the drag distance.
    EXPECT_EQ(Properties()->Offset(), (TPoint{ToModel(c.ExpectedOffsetX), 200 + ToModel(30)}));
    EXPECT_EQ(Properties()->VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::None);
  }
}

TEST_F(FloatingObjectDropTest, ADropOnAnotherParagraphMovesTheAnchorAndMeasuresBothOffsetsThere) {
  Prepare(0);
  Properties()->SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::Center);
  Properties()->SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
  Model.History()->Clear();
  Control.Result.RowFirstLogPosition = 6;  // a row of the second paragraph
  Drop({0, 0}, {350, 620});
  EXPECT_EQ(Text(), "abcd|@efgh|");
  // Horizontally from the hit column; vertically the alignment became a paragraph-relative
  // offset from the top of the row.
  EXPECT_EQ(Control.HorizontalTypes, std::vector<TdxRichEditShapeRelativeHorizontalPosition>{
                                         TdxRichEditShapeRelativeHorizontalPosition::Column});
  EXPECT_EQ(Control.VerticalTypes, std::vector<TdxRichEditShapeRelativeVerticalPosition>{
                                       TdxRichEditShapeRelativeVerticalPosition::Paragraph});
  EXPECT_EQ(Properties()->Offset(), (TPoint{ToModel(350 - 50), ToModel(620 - 500)}));
  EXPECT_EQ(Properties()->VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::None);
  EXPECT_FALSE(Properties()->LayoutInTableCell());
  // One undo step takes back the move and the offsets.
  ASSERT_EQ(Model.History()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(Text(), "@abcd|efgh|");
  EXPECT_EQ(Properties()->Offset(), (TPoint{100, 200}));
  EXPECT_EQ(Properties()->VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::Center);
  Model.Redo();
  EXPECT_EQ(Text(), "abcd|@efgh|");
}

TEST_F(FloatingObjectDropTest, APageStartInsideARunSplitsItAndTheOldPlaceJoinsAgain) {
  Prepare(6);
  ASSERT_EQ(Text(), "abcd|e@fgh|");
  // The second page starts at "c"; no paragraph starts on it before the hit row.
  Control.PageLast = {1, 3};
  Control.Result.PageIndex = 1;
  Control.Result.RowFirstLogPosition = 2;
  Drop({0, 0}, {350, 620});
  EXPECT_EQ(Text(), "ab@cd|efgh|");
  EXPECT_EQ(FloatingMainOf(Model)->Runs()->Count(), 6);
}

TEST_F(FloatingObjectDropTest, ADropWithoutAValidHitOrOnAnotherPageLeavesTheAnchor) {
  Prepare(6);
  const std::string before = Text();
  // The row of the target is formatted on another page than the one hit: both attempts refused.
  Control.Result.RowFirstLogPosition = 0;
  Control.RowPage = 3;
  Drop({0, 0}, {5, 5});
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Properties()->Offset(), (TPoint{100, 200}));
  EXPECT_EQ(Model.History()->Count(), 0);
  // Nothing hit: the start of the document, where no row can be found either.
  Control.Hit = false;
  Drop({0, 0}, {5, 5});
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Model.History()->Count(), 0);
  // A refused move splits no run on its way.
  EXPECT_EQ(FloatingMainOf(Model)->Runs()->Count(), 6);
}
