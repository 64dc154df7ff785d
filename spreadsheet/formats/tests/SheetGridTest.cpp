#include <gtest/gtest.h>

#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/SheetObjectsSamples.h"

namespace {

using AT = TdxSpreadSheetContainerAnchorType;

// A sheet of sized, hidden and default rows and columns, with gaps between them.
TdxSpreadSheetTableView* UnevenSheet(TdxSpreadSheet& ABook) {
  auto* view = static_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Grid"));
  for (int32_t i : {1, 2, 7, 30}) view->Rows().CreateItem(i)->SetSize(5 + i);
  view->Rows().CreateItem(4)->SetVisible(false);
  view->Rows().CreateItem(9);  // an item of the default size
  for (int32_t i : {0, 3, 12}) view->Columns().CreateItem(i)->SetSize(20 + i * 3);
  view->Columns().CreateItem(5)->SetVisible(false);
  return view;
}

TEST(TdxSpreadSheetGrid, GivesWhatTheCalculatorFindsByWalkingTheItems) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = UnevenSheet(book);
  const TdxSpreadSheetGrid grid(view);
  for (int32_t row = 0; row < 40; ++row)
    for (int32_t column = 0; column < 16; ++column)
      EXPECT_EQ(grid.CellBounds(row, column),
                TdxSpreadSheetContainerCalculator::CellBounds(view, row, column));
  for (int32_t position = -3; position < 1500; position += 7) {
    EXPECT_EQ(grid.IndexAt(false, position),
              TdxSpreadSheetContainerCalculator::IndexAt(view, false, position));
    EXPECT_EQ(grid.IndexAt(true, position), TdxSpreadSheetContainerCalculator::IndexAt(view, true, position));
  }

  // Bounds of each anchoring, turned and not, and the anchors set back from bounds.
  for (AT type : {AT::catAbsolute, AT::catOneCell, AT::catTwoCell})
    for (double angle : {0.0, 90.0}) {
      auto* shape = view->Containers().Add<TdxSpreadSheetShapeContainer>();
      objectstest::AnchorTwoCell(*shape, view, 3, 2, {4, 3}, 8, 6, {2, 1});
      shape->SetAnchorType(type);
      shape->Transform().SetRotationAngle(angle);
      EXPECT_EQ(grid.CalculateBounds(*shape), shape->Calculator().CalculateBounds());
      auto* copy = view->Containers().Add<TdxSpreadSheetShapeContainer>();
      copy->SetAnchorType(type);
      copy->Transform().SetRotationAngle(angle);
      const TRect bounds{50, 17, 170, 90};
      grid.UpdateAnchors(*copy, bounds);
      shape->Calculator().UpdateAnchors(bounds);
      EXPECT_EQ(copy->AnchorType(), shape->AnchorType());
      EXPECT_EQ(copy->AnchorPoint1().Offset(), shape->AnchorPoint1().Offset());
      if (type != AT::catAbsolute) {
        EXPECT_EQ(copy->AnchorPoint1().Cell(), shape->AnchorPoint1().Cell());
      }
      EXPECT_EQ(copy->AnchorPoint2().Offset(), shape->AnchorPoint2().Offset());
      if (type == AT::catTwoCell) {
        EXPECT_EQ(copy->AnchorPoint2().Cell(), shape->AnchorPoint2().Cell());
      }
    }
}

TEST(TdxSpreadSheetGrid, ANewCommentGoesWhereTheSheetPutsOne) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = UnevenSheet(book);
  const TdxSpreadSheetGrid grid(view);
  TdxSpreadSheetCell* cell = objectstest::CellAt(view, 8, 3);
  TdxSpreadSheetCommentContainer* comment = grid.AddComment(cell);
  EXPECT_EQ(comment->Cell(), cell);
  EXPECT_EQ(comment->Calculator().CalculateBounds(),
            TdxSpreadSheetCommentContainer::GetDefaultPosition(view, cell));
  EXPECT_THROW(grid.AddComment(cell), EdxSpreadSheetError);
  EXPECT_EQ(view->Containers().Count(), 1);
}

}  // namespace
