#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

void SetRtlBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide, TdxSpreadSheetCellBorderStyle AStyle,
                  TColor AColor) {
  TdxSpreadSheetCellBorder& border = ACell->Style().GetBorder(ASide);
  border.SetStyle(AStyle);
  border.SetColor(AColor);
}

void SetRtlFill(TdxSpreadSheetCell* ACell, TColor AColor) {
  ACell->Style().Brush().SetBackgroundColor(AColor);
}

// Timers fired by hand and a pointer the test places.
class TRightToLeftServices : public TdxSpreadSheetViewServices {
 public:
  TPoint CursorPos() const override { return Cursor; }
  bool IsFocused() const override { return true; }
  TPoint Cursor{0, 0};
};

class TSheetRightToLeftTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Control->SetServices(&Services);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override {
    Control.reset();
    TSheetViewTest::TearDown();
  }
  void SetRightToLeft(bool AValue) {
    Sheet().Options().SetRightToLeftLayout(AValue ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
    Relayout();
  }
  int32_t ClientWidth() { return Control->ClientBounds().Width(); }
  // A rectangle seen in the mirror of the client.
  TRect Mirrored(const TRect& R) {
    return {ClientWidth() - R.Right, R.Top, ClientWidth() - R.Left, R.Bottom};
  }
  TdxSpreadSheetTableViewController& Controller() { return Control->TableViewController(); }
  void Key(uint16_t AKey, const TShiftState& AShift = {}) { Controller().KeyDown(AKey, AShift); }
  TPoint CellCenter(int32_t ARow, int32_t AColumn) {
    const TRect r = Layout().GetCellBounds(ARow, AColumn);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TdxSpreadSheetTableViewHeaderCellViewInfo* ColumnHeader(int32_t AIndex) {
    TdxSpreadSheetCellViewInfoList& headers = Layout().ColumnsHeader();
    for (int32_t i = 0; i < headers.Count(); ++i) {
      auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(headers.Items(i));
      if (header->Index() == AIndex) return header;
    }
    return nullptr;
  }
  // What the pointer lands on at a client point.
  struct THit {
    int32_t Row = -1, Column = -1;
    bool Cell = false, ColumnHeader = false, RowHeader = false, Resize = false;
    bool operator==(const THit&) const = default;
  };
  THit HitAt(const TPoint& APoint) {
    TdxSpreadSheetTableViewHitTest& hit =
        static_cast<TdxSpreadSheetTableViewHitTest&>(*Controller().GetHitTest());
    hit.Calculate(APoint);
    THit result;
    result.Cell = hit.HitAtCell();
    result.ColumnHeader = hit.HitAtColumnHeader();
    result.RowHeader = hit.HitAtRowHeader();
    result.Resize = hit.HitAtResizeArea();
    Layout().GetCellAtPoint(APoint, result.Row, result.Column);
    return result;
  }

  TRightToLeftServices Services;
};

// Everything but text: fills, borders of every kind the mirror keeps whole, a merged area, a
// comment mark, frozen panes scrolled on, the selection with its handle, an outline.
void BuildPictureSheet(TdxSpreadSheetTableView& ASheet) {
  SetRtlFill(ASheet.CreateCell(1, 1), 0x00FFFF);
  SetRtlFill(ASheet.CreateCell(1, 2), 0xFF0000);
  SetRtlBorder(ASheet.CreateCell(3, 1), TcxBorder::bLeft, TdxSpreadSheetCellBorderStyle::sscbsThin, 0x0000FF);
  SetRtlBorder(ASheet.CreateCell(3, 1), TcxBorder::bBottom, TdxSpreadSheetCellBorderStyle::sscbsThin, 0);
  SetRtlBorder(ASheet.CreateCell(4, 4), TcxBorder::bRight, TdxSpreadSheetCellBorderStyle::sscbsThick,
               0x00FF00);
  SetRtlBorder(ASheet.CreateCell(4, 4), TcxBorder::bTop, TdxSpreadSheetCellBorderStyle::sscbsThick, 0);
  SetRtlBorder(ASheet.CreateCell(6, 7), TcxBorder::bLeft, TdxSpreadSheetCellBorderStyle::sscbsDashed, 0);
  SetRtlBorder(ASheet.CreateCell(6, 7), TcxBorder::bRight, TdxSpreadSheetCellBorderStyle::sscbsThin, 0);
  ASheet.MergedCells().Add(TRect{5, 8, 6, 9});
  SetRtlFill(ASheet.CreateCell(8, 5), 0x80FF80);
  ASheet.Columns().CreateItem(3)->SetSize(30);
  ASheet.Rows().CreateItem(2)->SetSize(35);
  ASheet.Selection().Add(TRect{2, 9, 3, 11}, TShiftState{}, 2, 9);
  // A hidden comment: only its mark shows (a shown one has text, which is not mirrored).
  ASheet.Containers().AddCommentContainer(ASheet.CreateCell(7, 2))->SetVisible(false);
  ASheet.Columns().Groups().Add(1, 3);
  ASheet.Rows().Groups().Add(4, 6);
  auto* shape = ASheet.Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->Calculator().UpdateAnchors({300, 230, 400, 290});
  // Unstroked: a stroke's antialiased corners are not drawn pixel for pixel the same in a mirror.
  shape->Shape().Brush().SetColor(0xFF30A050u);
  shape->Shape().Pen().Brush().SetColor(0);
}

// The outline buttons in client pixels: their plus and minus are placed like a text, not mirrored.
std::vector<TRect> ExpandButtons(TdxSpreadSheetTableViewInfo& ALayout, int32_t AZoom) {
  std::vector<TRect> result;
  for (int32_t i = 0; i < ALayout.GroupingAreas().Count(); ++i) {
    auto* area =
        static_cast<TdxSpreadSheetTableViewCustomGroupingAreaViewInfo*>(ALayout.GroupingAreas().Items(i));
    for (int32_t j = 0; j < area->Cells().Count(); ++j)
      if (auto* group = dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(area->Cells().Items(j))) {
        // Drawn in every pane, each shifted by its origin.
        for (int32_t pane = 0; pane < ALayout.PaneCount(); ++pane) {
          const TRect r = dxOffsetRect(group->ExpandButtonRect(), -ALayout.PaneOrigin(pane).X,
                                       -ALayout.PaneOrigin(pane).Y);
          result.push_back({r.Left * AZoom / 100 + 1, r.Top * AZoom / 100 + 1, r.Right * AZoom / 100 - 1,
                            r.Bottom * AZoom / 100 - 1});
        }
      }
  }
  return result;
}

}  // namespace

TEST_F(TSheetRightToLeftTest, AMirroredSheetPaintsTheLeftToRightPictureFlipped) {
  BuildPictureSheet(Sheet());
  const struct {
    const char* Name;
    int32_t Zoom;
    int32_t FrozenRow, FrozenColumn;
    int32_t FirstColumn;
    bool Headers;
  } cases[] = {
      {"plain", 100, -1, -1, 0, false},
      {"frozen and scrolled", 100, 1, 1, 4, false},
      {"scrolled", 100, -1, -1, 2, false},
      {"zoomed", 200, 1, 0, 2, false},
      {"frozen columns only", 100, -1, 2, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().Options().SetZoomFactor(c.Zoom);
    Sheet().Options().SetHeaders(c.Headers ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
    Sheet().FreezePanes(c.FrozenRow, c.FrozenColumn);
    SetRightToLeft(false);
    Layout().SetFirstScrollableColumn(c.FirstColumn);
    auto ltr = Paint();
    SetRightToLeft(true);
    Layout().SetFirstScrollableColumn(c.FirstColumn);
    EXPECT_TRUE(Layout().IsRightToLeftLayout());
    auto rtl = Paint();
    const std::vector<TRect> glyphs = ExpandButtons(Layout(), c.Zoom);
    const int32_t width = ClientWidth();
    const int32_t height = Control->ClientBounds().Height();
    int32_t differing = 0;
    TPoint first{-1, -1};
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        if (std::any_of(glyphs.begin(), glyphs.end(), [&](const TRect& R) {
              return dxPointInRect(R, {x, y});
            }))
          continue;
        if (rtl->Pixel(x, y) == ltr->Pixel(width - 1 - x, y)) continue;
        if (differing++ == 0) first = {x, y};
      }
    EXPECT_EQ(differing, 0) << "first at " << first.X << ", " << first.Y;
  }
}
