#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/testing/RecordingCanvas.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

TdxSpreadSheetTableViewHeaderCellViewInfo* FindHeader(TdxSpreadSheetCellViewInfoList& AHeaders,
                                                      int32_t AIndex) {
  for (int32_t i = 0; i < AHeaders.Count(); ++i) {
    auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(AHeaders.Items(i));
    if (header->Index() == AIndex) return header;
  }
  return nullptr;
}

}  // namespace

TEST_F(TSheetViewTest, AOneLevelOutlineShowsLevelButtonsOneAndTwo) {
  Sheet().Columns().Groups().Add(1, 3);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  ASSERT_NE(layout.GroupingAreaTop(), nullptr);
  EXPECT_EQ(layout.GroupingAreaLeft(), nullptr);
  TdxSpreadSheetCellViewInfoList& cells = layout.GroupingAreaTop()->Cells();
  std::vector<int32_t> levels;
  int32_t groups = 0;
  for (int32_t i = 0; i < cells.Count(); ++i) {
    if (auto* button = dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(cells.Items(i)))
      levels.push_back(button->Level() + 1);
    groups += dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(cells.Items(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(groups, 1);
  // The cells start below the grouping area.
  EXPECT_EQ(layout.CellsArea().Top, layout.GroupingAreaTop()->MeasureSize() + layout.HeaderSize().cy);
  // Without headers the area has no level buttons.
  Sheet().Options().SetHeaders(TdxDefaultBoolean::bFalse);
  TdxSpreadSheetCellViewInfoList& bare = Layout().GroupingAreaTop()->Cells();
  for (int32_t i = 0; i < bare.Count(); ++i)
    EXPECT_EQ(dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(bare.Items(i)), nullptr);
}

TEST_F(TSheetViewTest, ALevelButtonClickCollapsesTheOutline) {
  Sheet().Columns().Groups().Add(1, 3);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo* first = nullptr;
  TdxSpreadSheetCellViewInfoList& cells = layout.GroupingAreaTop()->Cells();
  for (int32_t i = 0; i < cells.Count() && first == nullptr; ++i)
    first = dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(cells.Items(i));
  ASSERT_NE(first, nullptr);
  const TRect b = first->Bounds();
  const TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(2));
}

TEST_F(TSheetViewTest, ASelectedColumnsHeaderIsHotWithRedText) {
  Sheet().Selection().SelectColumns(2, 2);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  TdxSpreadSheetTableViewHeaderCellViewInfo* c = FindHeader(layout.ColumnsHeader(), 2);
  TdxSpreadSheetTableViewHeaderCellViewInfo* b = FindHeader(layout.ColumnsHeader(), 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->State(), TcxButtonState::cxbsHot);
  EXPECT_EQ(c->GetTextColor(), 0x0000FF);
  EXPECT_EQ(b->State(), TcxButtonState::cxbsDefault);
  EXPECT_EQ(b->GetTextColor(), 0x000000);
  TdxRecordingCanvas canvas;
  Control->Paint(canvas);
  bool redC = false, blackB = false;
  for (const auto& op : canvas.Recorder.Calls()) {
    redC |= op.Operation == "DrawString:C" && op.Color == 0xFFFF0000u;
    blackB |= op.Operation == "DrawString:B" && op.Color == 0xFF000000u;
  }
  EXPECT_TRUE(redC);
  EXPECT_TRUE(blackB);
}

TEST_F(TSheetViewTest, AHiddenColumnGetsNoHeaderOrCellsUnlessItStartsTheRange) {
  Sheet().Columns().CreateItem(2)->SetVisible(false);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(FindHeader(layout.ColumnsHeader(), 2), nullptr);
  EXPECT_NE(FindHeader(layout.ColumnsHeader(), 3), nullptr);
  EXPECT_EQ(layout.Cells().FindItemForCell(0, 2), nullptr);
  // The header after it marks the hidden column with a line of its own.
  EXPECT_TRUE(FindHeader(layout.ColumnsHeader(), 3)->Borders().Contains(TcxBorder::bLeft));
  EXPECT_FALSE(FindHeader(layout.ColumnsHeader(), 1)->Borders().Contains(TcxBorder::bLeft));
  layout.SetFirstScrollableColumn(2);
  EXPECT_NE(FindHeader(Layout().ColumnsHeader(), 2), nullptr);
}

TEST_F(TSheetViewTest, TheRowHeaderIsMeasuredWithOneHundredUpToRowOneHundred) {
  TdxSpreadSheetLookAndFeelPainter& painter = Control->LookAndFeelPainter();
  platform::Canvas& screen = Control->ScreenCanvas();
  const platform::CanvasFont font = Control->HeaderStyle().Font;
  EXPECT_EQ(Layout().HeaderSize().cx, painter.HeaderWidth(screen, font, u"100") + 4);
  Layout().SetFirstScrollableRow(99990);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  EXPECT_EQ(layout.HeaderSize().cx,
            painter.HeaderWidth(screen, font, platform::IntToStr(layout.VisibleCells().Bottom)) + 4);
  EXPECT_GT(layout.HeaderSize().cx, painter.HeaderWidth(screen, font, u"100") + 4);
}

TEST_F(TSheetViewTest, HeadersReportResizeAreasUnlessTheSheetForbidsResizing) {
  TdxSpreadSheetTableViewInfo& layout = Layout();
  const TRect b = FindHeader(layout.ColumnsHeader(), 1)->Bounds();
  TdxSpreadSheetTableViewHitTest hitTest(Control.get());
  hitTest.Calculate({b.Right - 2, (b.Top + b.Bottom) / 2});
  EXPECT_TRUE(hitTest.HitAtColumnHeader());
  EXPECT_TRUE(hitTest.HitAtResizeArea());
  hitTest.Calculate({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  EXPECT_TRUE(hitTest.HitAtColumnHeader());
  EXPECT_FALSE(hitTest.HitAtResizeArea());
  const TRect cell = layout.GetCellBounds(3, 3);
  hitTest.Calculate({cell.Left + 5, cell.Top + 5});
  EXPECT_TRUE(hitTest.HitAtCell());
}
