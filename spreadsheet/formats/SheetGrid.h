#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Math.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

// The pixel geometry of a sheet's rows and columns gathered once, for the many objects a file
// saves or reads: the same cell bounds, cell under a pixel and object bounds that the container
// calculator finds by walking the items, each in logarithmic time. Items made afterwards at the
// default size change nothing; any other change of sizes needs a new grid.
class TdxSpreadSheetGrid {
 public:
  explicit TdxSpreadSheetGrid(TdxSpreadSheetTableView* AView)
      : FView(AView), FColumns(AView->Columns()), FRows(AView->Rows()) {}

  TRect CellBounds(int32_t ARow, int32_t AColumn) const {
    const int64_t left = FColumns.Start(AColumn), top = FRows.Start(ARow);
    return TRect{platform::SaturateToInt32(left), platform::SaturateToInt32(top),
                 platform::SaturateToInt32(left + FColumns.Size(AColumn)),
                 platform::SaturateToInt32(top + FRows.Size(ARow))};
  }
  int32_t IndexAt(bool AColumns, int32_t APosition) const {
    return (AColumns ? FColumns : FRows).IndexAt(APosition);
  }
  // What the object's calculator gives for its bounds.
  TRect CalculateBounds(TdxSpreadSheetContainer& AContainer) const {
    using AT = TdxSpreadSheetContainerAnchorType;
    const TdxSpreadSheetContainerAnchorPoint& a1 = AContainer.AnchorPoint1();
    const TdxSpreadSheetContainerAnchorPoint& a2 = AContainer.AnchorPoint2();
    const TPoint topLeft = AContainer.AnchorType() == AT::catAbsolute ? a1.Offset() : AnchorPosition(a1);
    TRect r{topLeft.X, topLeft.Y, 0, 0};
    if (AContainer.AnchorType() == AT::catTwoCell) {
      const TPoint bottomRight = AnchorPosition(a2);
      r.Right = bottomRight.X;
      r.Bottom = bottomRight.Y;
    } else {
      r.Right = platform::SaturateToInt32(static_cast<int64_t>(r.Left) + a2.Offset().X);
      r.Bottom = platform::SaturateToInt32(static_cast<int64_t>(r.Top) + a2.Offset().Y);
    }
    r.Bottom = std::max(r.Bottom, r.Top);
    r.Right = std::max(r.Right, r.Left);
    const TRect turned = AContainer.Calculator().AdjustBoundsForRotation(r, true);
    return TRect{std::min(turned.Left, turned.Right), std::min(turned.Top, turned.Bottom),
                 std::max(turned.Left, turned.Right), std::max(turned.Top, turned.Bottom)};
  }
  // What the object's calculator sets from bounds while a file is read: its anchor cells (made
  // when missing) and offsets, or the absolute place when its cells cannot be found.
  void UpdateAnchors(TdxSpreadSheetContainer& AContainer, const TRect& ABounds) const {
    using AT = TdxSpreadSheetContainerAnchorType;
    const TRect turned = AContainer.Calculator().AdjustBoundsForRotation(ABounds, false);
    const TRect r{std::min(turned.Left, turned.Right), std::min(turned.Top, turned.Bottom),
                  std::max(turned.Left, turned.Right), std::max(turned.Top, turned.Bottom)};
    TdxSpreadSheetContainerAnchorPoint& a1 = AContainer.AnchorPoint1();
    TdxSpreadSheetContainerAnchorPoint& a2 = AContainer.AnchorPoint2();
    const TPoint size{r.Right - r.Left, r.Bottom - r.Top};
    AContainer.BeginUpdate();
    struct TEndUpdate {
      TdxSpreadSheetContainer& Container;
      ~TEndUpdate() { Container.EndUpdate(); }
    } endUpdate{AContainer};
    if (AContainer.AnchorType() != AT::catAbsolute) {
      TdxSpreadSheetCell* cell1 = FView->CreateCell(IndexAt(false, r.Top), IndexAt(true, r.Left));
      // Only a two-cell anchor needs its second cell: no empty cell is left for nothing.
      TdxSpreadSheetCell* cell2 = AContainer.AnchorType() == AT::catTwoCell
                                      ? FView->CreateCell(IndexAt(false, r.Bottom), IndexAt(true, r.Right))
                                      : cell1;
      if (cell1 != nullptr && cell2 != nullptr) {
        const TRect b1 = CellBounds(cell1->RowIndex(), cell1->ColumnIndex());
        a1.SetCell(cell1);
        a1.SetOffset(TPoint{r.Left - b1.Left, r.Top - b1.Top});
        if (AContainer.AnchorType() == AT::catOneCell) {
          a2.SetCell(nullptr);
          a2.SetOffset(size);
        } else {
          const TRect b2 = CellBounds(cell2->RowIndex(), cell2->ColumnIndex());
          a2.SetCell(cell2);
          a2.SetOffset(TPoint{r.Right - b2.Left, r.Bottom - b2.Top});
        }
      } else {
        AContainer.SetAnchorType(AT::catAbsolute);
      }
    }
    if (AContainer.AnchorType() == AT::catAbsolute) {
      a1.SetOffset(TPoint{r.Left, r.Top});
      a2.SetOffset(size);
    }
  }

  // A new comment of a cell, where the sheet puts a new one: right of the cell. A cell that has
  // a comment raises the model's error (EdxSpreadSheetError) and adds nothing.
  TdxSpreadSheetCommentContainer* AddComment(TdxSpreadSheetCell* ACell) const {
    auto* comment = FView->Containers().Add<TdxSpreadSheetCommentContainer>();
    try {
      comment->SetCell(ACell);
    } catch (...) {
      FView->Containers().Delete(comment);
      throw;
    }
    comment->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
    const TRect cell = CellBounds(ACell->RowIndex(), ACell->ColumnIndex());
    const int32_t top = std::max(cell.Top - 10, 0);
    UpdateAnchors(*comment, TRect{cell.Right + 15, top, cell.Right + 145, top + 75});
    return comment;
  }

 private:
  TPoint AnchorPosition(const TdxSpreadSheetContainerAnchorPoint& APoint) const {
    const TdxSpreadSheetCell* cell = APoint.Cell();
    if (cell == nullptr) return APoint.Offset();
    const TRect bounds = CellBounds(cell->RowIndex(), cell->ColumnIndex());
    TPoint result{bounds.Left, bounds.Top};
    // In a hidden column or row the object sits at the cell's edge.
    if (APoint.Offset().X < 0 || bounds.Right > bounds.Left)
      result.X = platform::SaturateToInt32(static_cast<int64_t>(result.X) + APoint.Offset().X);
    if (APoint.Offset().Y < 0 || bounds.Bottom > bounds.Top)
      result.Y = platform::SaturateToInt32(static_cast<int64_t>(result.Y) + APoint.Offset().Y);
    return result;
  }

  // One direction: the existing items in index order with their sizes and running sums.
  class TAxis {
   public:
    explicit TAxis(TdxSpreadSheetTableItems& AItems)
        : FDefault(AItems.GetDefaultSize()),
          FWalkDefault(std::max<int64_t>(AItems.DefaultSize(), 1)),
          FMaxIndex(AItems.GetMaxItemIndex()) {
      int64_t sum = 0, walk = 0, next = 0;
      FSums.push_back(0);
      for (int32_t position = 0; position < AItems.Count(); ++position) {
        // A plain row of one cell has no item and the default size, as a row without anything.
        const TdxSpreadSheetTableItem* item = AItems.ExistingItemAt(position);
        if (item == nullptr) continue;
        const int64_t size = item->Size();
        walk += (item->Index() - next) * FWalkDefault;
        FIndexes.push_back(item->Index());
        FSizes.push_back(static_cast<int32_t>(size));
        FWalkStarts.push_back(walk);
        walk += size;
        FWalkEnds.push_back(walk);
        sum += size;
        FSums.push_back(sum);
        next = item->Index() + 1;
      }
    }

    // The distance from the first item to the start of AIndex.
    int64_t Start(int32_t AIndex) const {
      if (AIndex <= 0) return 0;
      const int64_t finish = std::min<int64_t>(AIndex - 1, int64_t{FMaxIndex} + 1);
      const size_t count =
          static_cast<size_t>(std::upper_bound(FIndexes.begin(), FIndexes.end(), finish) - FIndexes.begin());
      return platform::SaturateToInt32(FSums[count] + (finish + 1 - static_cast<int64_t>(count)) * FDefault);
    }
    int64_t Size(int32_t AIndex) const {
      auto it = std::lower_bound(FIndexes.begin(), FIndexes.end(), AIndex);
      return it != FIndexes.end() && *it == AIndex ? FSizes[static_cast<size_t>(it - FIndexes.begin())]
                                                   : FDefault;
    }
    int32_t IndexAt(int32_t APosition) const {
      if (APosition <= 0) return 0;
      const size_t k = static_cast<size_t>(
          std::upper_bound(FWalkEnds.begin(), FWalkEnds.end(), int64_t{APosition}) - FWalkEnds.begin());
      if (k < FIndexes.size()) {
        if (APosition >= FWalkStarts[k]) return FIndexes[k];
        const int64_t index = k > 0 ? FIndexes[k - 1] + 1 : 0, position = k > 0 ? FWalkEnds[k - 1] : 0;
        return static_cast<int32_t>(index + (APosition - position) / FWalkDefault);
      }
      const int64_t index = FIndexes.empty() ? 0 : FIndexes.back() + 1;
      const int64_t position = FWalkEnds.empty() ? 0 : FWalkEnds.back();
      return static_cast<int32_t>(
          std::min<int64_t>(index + (APosition - position) / FWalkDefault, FMaxIndex));
    }

   private:
    int64_t FDefault, FWalkDefault;
    int32_t FMaxIndex;
    std::vector<int64_t> FIndexes, FWalkStarts, FWalkEnds, FSums;
    std::vector<int32_t> FSizes;
  };

  TdxSpreadSheetTableView* FView;
  TAxis FColumns, FRows;
};
