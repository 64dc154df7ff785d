#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/ReferencedObjectList.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/utils/ReferencedObject.h"

class IdxDocumentLayoutExporter;
class TdxBorderInfo;
class TdxColumn;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxRowCollection;
class TdxTable;
class TdxTableCell;
class TdxTableRow;
class TdxTableViewInfo;

// A horizontal line of a laid-out table: above the first row, between two rows or below the
// last one, with the border segments along it and, once the table is complete, its corners.
class TdxTableCellVerticalAnchor {
 public:
  // The anchor owns ACellBorders (which may be nullptr: no borders along the line).
  TdxTableCellVerticalAnchor(int32_t AVerticalPosition, int32_t ABottomTextIndent,
                             std::unique_ptr<TdxHorizontalCellBordersInfoList> ACellBorders);

  int32_t VerticalPosition() const { return FVerticalPosition; }
  void SetVerticalPosition(int32_t AValue) { FVerticalPosition = AValue; }
  int32_t TopTextIndent() const { return FTopTextIndent; }
  void SetTopTextIndent(int32_t AValue) { FTopTextIndent = AValue; }
  int32_t BottomTextIndent() const { return FBottomTextIndent; }
  const TdxHorizontalCellBordersInfoList* CellBorders() const { return FCellBorders.get(); }
  const std::vector<std::unique_ptr<TdxCornerViewInfoBase>>& Corners() const { return FCorners; }
  void AddCorner(std::unique_ptr<TdxCornerViewInfoBase> ACorner) { FCorners.push_back(std::move(ACorner)); }

  // The same line at another y: the border list copied, no corners.
  std::unique_ptr<TdxTableCellVerticalAnchor> CloneWithNewVerticalPosition(
      int32_t ANewVerticalPosition) const;
  virtual void MoveVertically(int32_t ADeltaY) { FVerticalPosition += ADeltaY; }
  virtual ~TdxTableCellVerticalAnchor() = default;

 private:
  int32_t FVerticalPosition;
  int32_t FTopTextIndent = 0;
  int32_t FBottomTextIndent;
  std::unique_ptr<TdxHorizontalCellBordersInfoList> FCellBorders;
  std::vector<std::unique_ptr<TdxCornerViewInfoBase>> FCorners;
};

// The anchors of a view info by index; empty slots are allowed while the layout fills them.
class TdxTableCellVerticalAnchorCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FAnchors.size()); }
  // nullptr for an index at or past Count (and for a negative one).
  TdxTableCellVerticalAnchor* GetItem(int32_t AIndex) const;
  TdxTableCellVerticalAnchor* Items(int32_t AIndex) const { return GetItem(AIndex); }
  TdxTableCellVerticalAnchor* First() const { return GetItem(0); }
  TdxTableCellVerticalAnchor* Last() const { return GetItem(Count() - 1); }
  // Grows the list with empty slots up to AIndex; a different anchor at AIndex is freed.
  void SetItem(int32_t AIndex, std::unique_ptr<TdxTableCellVerticalAnchor> AValue);
  void RemoveAnchors(int32_t AStartAnchorIndex, int32_t AAnchorCount);
  void ShiftForward(int32_t AFrom, int32_t ADelta);
  void Clear() { FAnchors.clear(); }
  // The anchor at or above the point: -1 above the first, Count - 1 below the last.
  int32_t GetAnchorIndex(int32_t ALogicalVerticalPoint) const;

 private:
  std::vector<std::unique_ptr<TdxTableCellVerticalAnchor>> FAnchors;
};

class TdxTableCellViewInfo;
class TdxTableRowViewInfoBase;

class TdxTableCellViewInfoCollection : public TdxReferencedObjectList<TdxTableCellViewInfo> {
 public:
  TdxTableCellViewInfo* First() const { return Empty() ? nullptr : Items(0); }
  TdxTableCellViewInfo* Last() const { return Empty() ? nullptr : Items(Count() - 1); }
};

class TdxTableRowViewInfoCollection : public TdxReferencedObjectList<TdxTableRowViewInfoBase> {
 public:
  explicit TdxTableRowViewInfoCollection(TdxTableViewInfo* ATableViewInfo) : FTableViewInfo(ATableViewInfo) {}
  TdxTableViewInfo* TableViewInfo() const { return FTableViewInfo; }
  TdxTableRowViewInfoBase* First() const { return Empty() ? nullptr : Items(0); }
  TdxTableRowViewInfoBase* Last() const { return Empty() ? nullptr : Items(Count() - 1); }
  void RemoveRows(int32_t AStartRowIndex, int32_t ARowCount);
  // Empty slots at the front, for rows the layout places later above the present ones.
  void ShiftForward(int32_t ADelta);

 private:
  TdxTableViewInfo* FTableViewInfo;  // not owned
};

class TdxTableViewInfoCollection : public TdxReferencedObjectList<TdxTableViewInfo> {
 public:
  void ExportTo(IdxDocumentLayoutExporter& AExporter) const;
  // Only top-level tables: a nested table's background is painted with its parent's cells.
  void ExportBackground(IdxDocumentLayoutExporter& AExporter) const;
  void MoveVertically(int32_t ADeltaY) const;
};

// One cell of a laid-out table part: its x, width, text area and the anchors above and below.
class TdxTableCellViewInfo : public TdxReferencedObject {
 public:
  TdxTableCellViewInfo(TdxTableViewInfo* ATableViewInfo, TdxTableCell* ACell, int32_t ALeft, int32_t AWidth,
                       int32_t ATextLeft, int32_t ATextWidth, int32_t ATextOffset, int32_t ATopAnchorIndex,
                       int32_t ABottomAnchorIndex, int32_t AStartRowIndex, int32_t ARowSpan);
  ~TdxTableCellViewInfo() override;

  TdxTableViewInfo* TableViewInfo() const { return FTableViewInfo; }
  int32_t Left() const { return FLeft; }
  int32_t Width() const { return FWidth; }
  int32_t TextWidth() const { return FTextWidth; }
  int32_t TextLeft() const { return FTextLeft; }
  int32_t TextOffset() const { return FTextOffset; }
  TdxTableCell* Cell() const { return FCell; }
  int32_t TopAnchorIndex() const { return FTopAnchorIndex; }
  int32_t BottomAnchorIndex() const { return FBottomAnchorIndex; }
  int32_t InitialContentTop() const { return FInitialContentTop; }
  void SetInitialContentTop(int32_t AValue) { FInitialContentTop = AValue; }
  TdxTableViewInfoCollection& InnerTables() { return *FInnerTables; }
  const TdxTableViewInfoCollection& InnerTables() const { return *FInnerTables; }
  int32_t RowSpan() const { return FRowSpan; }
  int32_t StartRowIndex() const { return FStartRowIndex; }
  // Set while the layout has placed nothing of the cell in this part; the table drops such rows
  // when it completes.
  bool EmptyCell() const { return FEmptyCell; }
  void SetEmptyCell(bool AValue) { FEmptyCell = AValue; }
  // What the layout reports once it places content in the cell: a cell with content is not empty.
  void SetHasContent(bool AValue) { FEmptyCell = !AValue; }

  void SetBottomAnchorIndexToLastAnchor();
  // The first anchor, index 0.
  void SetTopAnchorIndexToLastAnchor() { FTopAnchorIndex = 0; }
  void ShiftBottom(int32_t ADelta) { FBottomAnchorIndex += ADelta; }
  void ExportTo(IdxDocumentLayoutExporter& AExporter);
  virtual TRect GetBounds() const;
  virtual TRect GetBackgroundBounds() const;
  bool IsStartOnPreviousTableViewInfo() const;
  bool IsEndOnNextTableViewInfo() const;
  bool SingleColumn() const { return !IsStartOnPreviousTableViewInfo() && !IsEndOnNextTableViewInfo(); }
  TdxTableRowViewInfoBase* GetTableRow() const;
  // The cell whose bottom border closes this one: the last cell of a vertical merge in this part.
  TdxTableCell* GetBottomCell() const;
  // The rows of ARows that lie in ACell (the caller owns the result).
  static std::unique_ptr<TdxRowCollection> GetRows(const TdxRowCollection& ARows, const TdxTableCell* ACell);
  std::unique_ptr<TdxRowCollection> GetRows(const TdxColumn& AColumn) const;
  int32_t GetFirstRowIndex(const TdxColumn& AColumn) const;
  int32_t GetLastRowIndex(const TdxColumn& AColumn) const;

  const TdxBorderInfo& LeftBorder() const;
  const TdxBorderInfo& RightBorder() const;
  const TdxBorderInfo& TopBorder() const;
  const TdxBorderInfo& BottomBorder() const;

  void AddInnerTable(TdxTableViewInfo* ATableViewInfo);
  void RemoveInnerTable(TdxTableViewInfo* ATableViewInfo);

 private:
  TdxTableViewInfo* FTableViewInfo;  // not owned
  int32_t FLeft;
  int32_t FWidth;
  int32_t FTextWidth;
  int32_t FTextLeft;
  int32_t FTextOffset;
  TdxTableCell* FCell;  // not owned
  int32_t FTopAnchorIndex;
  int32_t FBottomAnchorIndex;
  int32_t FInitialContentTop = INT32_MIN;
  std::unique_ptr<TdxTableViewInfoCollection> FInnerTables;
  int32_t FRowSpan;
  int32_t FStartRowIndex;
  bool FEmptyCell = false;
  // Where GetBottomCell last found its cell: the model row's index in the high half, the cell's
  // index in the row in the low half (-1 before). A merge's cell is asked for its bottom border
  // once for every row it spans; without the hint each asking walked two rows of the model.
  // Atomic: a painter and the layout may ask at once.
  mutable std::atomic<int64_t> FBottomCellHint{-1};
};

using TdxTableCellVerticalBorderViewInfoList =
    std::vector<std::unique_ptr<TdxTableCellVerticalBorderViewInfo>>;

// One model row shown in a table part.
class TdxTableRowViewInfoBase : public TdxReferencedObject {
 public:
  ~TdxTableRowViewInfoBase() override;

  TdxTableCellViewInfoCollection& Cells() { return FCells; }
  const TdxTableCellViewInfoCollection& Cells() const { return FCells; }
  TdxTableViewInfo* TableViewInfo() const { return FTableViewInfo; }
  // A row the layout has not reached moves on with its table to the table's next part.
  void SetTableViewInfo(TdxTableViewInfo* AValue) { FTableViewInfo = AValue; }
  const TdxTableCellVerticalBorderViewInfoList& VerticalBorders() const { return FVerticalBorders; }
  int32_t RowIndex() const { return FRowIndex; }
  TdxTableCellVerticalAnchor* TopAnchor() const;
  TdxTableCellVerticalAnchor* BottomAnchor() const;
  TdxTableRow* Row() const;
  TdxTableRowViewInfoBase* Previous() const;
  TdxTableRowViewInfoBase* Next() const;

  bool IsLastRowViewInfo() const;
  bool IsFirstRowViewInfo() const;
  virtual void ExportTo(IdxDocumentLayoutExporter& AExporter) = 0;
  bool ContainsEmptyCell() const;
  virtual TRect GetBounds() const = 0;
  virtual TRect GetVerticalBorderBounds(int32_t ALayoutBorderIndex) const = 0;
  // The vertical border at a layout border index, walking the model row's cells; nullptr when no
  // cell edge lies there.
  TdxTableCellVerticalBorderViewInfo* FindVerticalBorderByLayoutIndex(int32_t ALayoutBorderIndex) const;

 protected:
  TdxTableRowViewInfoBase(TdxTableViewInfo* ATableViewInfo, int32_t ARowIndex);
  const TdxDocumentModelUnitToLayoutUnitConverter& Converter() const;

  TdxTableCellVerticalBorderViewInfoList FVerticalBorders;

 private:
  TdxTableCellViewInfoCollection FCells;
  TdxTableViewInfo* FTableViewInfo;  // not owned
  int32_t FRowIndex;
};

class TdxTableRowViewInfoNoCellSpacing : public TdxTableRowViewInfoBase {
 public:
  TdxTableRowViewInfoNoCellSpacing(TdxTableViewInfo* ATableViewInfo, int32_t ARowIndex);
  void ExportTo(IdxDocumentLayoutExporter& AExporter) override;
  TRect GetBounds() const override;
  TRect GetVerticalBorderBounds(int32_t ALayoutBorderIndex) const override;
  // The index of the border with that layout border index, or where it would be inserted.
  int32_t FindVerticalBorderIndex(int32_t ALayoutBorderIndex) const;

 private:
  void CreateVerticalBorders();
};

class TdxTableRowViewInfoWithCellSpacing : public TdxTableRowViewInfoBase {
 public:
  // ACellSpacing is in model units.
  TdxTableRowViewInfoWithCellSpacing(TdxTableViewInfo* ATableViewInfo, int32_t ARowIndex,
                                     int32_t ACellSpacing);
  int32_t CellSpacing() const { return FCellSpacing; }
  void SetCellSpacing(int32_t AValue) { FCellSpacing = AValue; }
  void ExportTo(IdxDocumentLayoutExporter& AExporter) override;
  void ExportOuterBorders(IdxDocumentLayoutExporter& AExporter);
  TRect GetBounds() const override;
  TRect GetVerticalBorderBounds(int32_t ALayoutBorderIndex) const override;
  using TdxTableRowViewInfoBase::Converter;

 private:
  int32_t FCellSpacing;
};

// A table laid out in one column; a table that flows over several columns has one per column,
// linked through Prev/NextTableViewInfo. Counted: columns and parent cells hold it.
class TdxTableViewInfo : public TdxReferencedObject {
 public:
  // Takes AVerticalBorderPositions.
  TdxTableViewInfo(TdxTable* ATable, TdxColumn* ATopLevelColumn, TdxColumn* AColumn,
                   std::unique_ptr<TdxVerticalBorderPositions> AVerticalBorderPositions, int32_t ATopRowIndex,
                   TdxTableCellViewInfo* AParentTableCellViewInfo, bool AFirstContentInParentCell);
  ~TdxTableViewInfo() override;

  TdxTable* Table() const { return FTable; }
  TdxTableRowViewInfoCollection& Rows() { return *FRows; }
  const TdxTableRowViewInfoCollection& Rows() const { return *FRows; }
  TdxTableCellViewInfoCollection& Cells() { return *FCells; }
  const TdxTableCellViewInfoCollection& Cells() const { return *FCells; }
  bool IsNested() const { return FIsNested; }
  int32_t MinBottomVerticalOffset() const { return FMinBottomVerticalOffset; }
  void SetMinBottomVerticalOffset(int32_t AValue) { FMinBottomVerticalOffset = AValue; }
  int32_t TextAreaOffset() const { return FTextAreaLeft; }
  void SetTextAreaOffset(int32_t AValue) { FTextAreaLeft = AValue; }
  TdxColumn* TopLevelColumn() const { return FTopLevelColumn; }
  TdxColumn* Column() const { return FColumn; }
  TdxTableCellVerticalAnchorCollection& Anchors() { return *FAnchors; }
  const TdxTableCellVerticalAnchorCollection& Anchors() const { return *FAnchors; }
  int32_t TopRowIndex() const { return FTopRowIndex; }
  void SetTopRowIndex(int32_t ATopRowIndex) { FTopRowIndex = ATopRowIndex; }
  TdxVerticalBorderPositions* VerticalBorderPositions() const { return FVerticalBorderPositions.get(); }
  void SetVerticalBorderPositions(std::unique_ptr<TdxVerticalBorderPositions> AValue) {
    FVerticalBorderPositions = std::move(AValue);
  }
  int32_t LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int32_t AValue) { FLeftOffset = AValue; }
  int32_t ModelRelativeIndent() const { return FModelRelativeIndent; }
  void SetModelRelativeIndent(int32_t AValue) { FModelRelativeIndent = AValue; }
  TdxTableViewInfo* PrevTableViewInfo() const { return FPrevTableViewInfo; }
  // Unlinking a part on one side unlinks it on the other too, and a part unlinks itself when it
  // goes: no part keeps a link to one that is gone.
  void SetPrevTableViewInfo(TdxTableViewInfo* AValue);
  TdxTableViewInfo* NextTableViewInfo() const { return FNextTableViewInfo; }
  void SetNextTableViewInfo(TdxTableViewInfo* AValue);
  TdxTableCellViewInfo* ParentTableCellViewInfo() const { return FParentTableCellViewInfo; }
  bool FirstContentInParentCell() const { return FFirstContentInParentCell; }
  void* AssociatedFloatingObjectsLayout() const { return FAssociatedFloatingObjectsLayout; }
  void SetAssociatedFloatingObjectsLayout(void* AValue) { FAssociatedFloatingObjectsLayout = AValue; }
  const TdxDocumentModelUnitToLayoutUnitConverter& Converter() const;

  const TdxBorderInfo& GetActualLeftBorder() const;
  const TdxBorderInfo& GetActualRightBorder() const;
  const TdxBorderInfo& GetActualTopBorder() const;
  const TdxBorderInfo& GetActualBottomBorder() const;

  // Positions relative to the page: the aligned border positions plus the column's left edge.
  int32_t GetColumnLeft(int32_t AColumnIndex) const;
  int32_t GetColumnRight(int32_t AColumnIndex) const;
  int32_t GetVerticalBorderPosition(int32_t ABorderIndex) const;
  virtual int32_t GetAlignedPosition(int32_t AHorizontalPositionIndex) const;

  TdxTableCellVerticalAnchor* TopAnchor() const;
  TdxTableCellVerticalAnchor* BottomAnchor() const;
  int32_t RowCount() const { return FAnchors->Count() - 1; }
  int32_t BottomRowIndex() const { return FTopRowIndex + RowCount() - 1; }
  bool SingleColumn() const { return FPrevTableViewInfo == nullptr && FNextTableViewInfo == nullptr; }
  virtual int32_t GetTableTop() const;
  virtual int32_t GetTableBottom() const;
  virtual int32_t GetActualBottomPosition() const;
  TRect GetRowBounds(const TdxTableRowViewInfoBase& ARow) const { return ARow.GetBounds(); }
  TRect GetCellBounds(const TdxTableCellViewInfo& ACellViewInfo) const;

  // The border heights are accepted for the layout engine's sake and not used.
  void Complete(int32_t ATopBorderHeight, int32_t ABottomBorderHeight);
  void RemoveEmptyCells();
  void RemoveRowsFromIndex(int32_t AFirstRowViewInfoIndex);
  void ExportTo(IdxDocumentLayoutExporter& AExporter);
  virtual void ExportAnchorHorizontalBorders(TdxTableCellVerticalAnchor& AAnchor,
                                             IdxDocumentLayoutExporter& AExporter);
  void ExportAnchorCorner(IdxDocumentLayoutExporter& AExporter, TdxTableCellVerticalAnchor& AAnchor);
  void ExportBackground(IdxDocumentLayoutExporter& AExporter);
  void MoveVertically(int32_t ADeltaY);
  void MoveVerticallyRecursive(int32_t ADeltaY);
  virtual void UpdateColumnReference();

 private:
  void BuildAnchorCorners(TdxTableCellVerticalAnchor& AAnchor, TdxTableRowViewInfoBase* AAbove,
                          TdxTableRowViewInfoBase* ABelow);
  void RemoveNestedContent(TdxColumn& ATopLevelColumn, TdxTableCellViewInfo& ACell);
  int32_t AlignedPositionAt(int32_t AIndex) const;
  int32_t ColumnLeftEdge() const;

  TdxTable* FTable;  // not owned
  std::unique_ptr<TdxTableRowViewInfoCollection> FRows;
  std::unique_ptr<TdxTableCellViewInfoCollection> FCells;
  bool FIsNested = false;
  int32_t FMinBottomVerticalOffset = 0;
  int32_t FTextAreaLeft = 0;
  TdxColumn* FTopLevelColumn;  // not owned
  TdxColumn* FColumn;          // not owned
  std::unique_ptr<TdxTableCellVerticalAnchorCollection> FAnchors;
  int32_t FTopRowIndex;
  std::unique_ptr<TdxVerticalBorderPositions> FVerticalBorderPositions;
  int32_t FLeftOffset = 0;
  int32_t FModelRelativeIndent = 0;
  TdxTableViewInfo* FPrevTableViewInfo = nullptr;  // not owned
  TdxTableViewInfo* FNextTableViewInfo = nullptr;  // not owned
  TdxTableCellViewInfo* FParentTableCellViewInfo;  // not owned
  bool FFirstContentInParentCell;
  void* FAssociatedFloatingObjectsLayout = nullptr;  // not owned; the layout engine's
  TdxRefPtr<TdxColumn> FHeldColumn;                  // FColumn, held while the table is nested
};

// Comparables of the table searches: 1 when the item lies after the key, -1 before, 0 a match.
class TdxTableCellVerticalAnchorYComparable {
 public:
  explicit TdxTableCellVerticalAnchorYComparable(int32_t APos) : FPos(APos) {}
  int32_t CompareTo(const TdxTableCellVerticalAnchor& AAnchor) const;

 private:
  int32_t FPos;
};

class TdxTableRowAnchorComparable {
 public:
  TdxTableRowAnchorComparable(int32_t APos, const TdxTableRow* ALastRow) : FPos(APos), FLastRow(ALastRow) {}
  int32_t CompareTo(const TdxTableRowViewInfoBase& ARow) const;

 private:
  int32_t FPos;
  const TdxTableRow* FLastRow;  // not owned
};

class TdxTableCellAnchorComparable {
 public:
  explicit TdxTableCellAnchorComparable(int32_t APos) : FPos(APos) {}
  int32_t CompareTo(const TdxTableCellViewInfo& ACell) const;

 private:
  int32_t FPos;
};

class TdxVerticalBorderAndColumnIndexComparer {
 public:
  explicit TdxVerticalBorderAndColumnIndexComparer(int32_t ALayoutBorderIndex)
      : FLayoutBorderIndex(ALayoutBorderIndex) {}
  int32_t CompareTo(const TdxTableCellVerticalBorderViewInfo& ABorder) const {
    return ABorder.LayoutBorderIndex() - FLayoutBorderIndex;
  }

 private:
  int32_t FLayoutBorderIndex;
};
