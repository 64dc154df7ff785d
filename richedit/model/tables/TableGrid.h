/*
 * Declares the data that passes between the steps of table layout: intervals describing runs of
 * columns, the columns made from them, and the finished grid with the inputs it belongs to. Rows
 * become interval lists, the iterator lets two lists be cut to common spans, and the merged list
 * becomes a grid whose columns the calculator then bounds and sizes. Cell and border pointers are
 * borrowed, while a grid owns its columns and a layout info owns its grid.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxTableCell;
class TdxTableCellBorders;

// The smallest and largest width of a cell's content, in layout units.
struct TdxWidthsContentInfo {
  int32_t FMinWidth = 0;
  int32_t FMaxWidth = 0;

  static TdxWidthsContentInfo Create(int32_t AMinWidth, int32_t AMaxWidth) {
    return TdxWidthsContentInfo{AMinWidth, AMaxWidth};
  }
  static TdxWidthsContentInfo Empty() { return TdxWidthsContentInfo{}; }
  // Takes the two bounds separately, so the result may match neither argument: 10 to 50 and 20 to
  // 40 give 20 to 50.
  static TdxWidthsContentInfo Max(const TdxWidthsContentInfo& A, const TdxWidthsContentInfo& B) {
    return TdxWidthsContentInfo{std::max(A.FMinWidth, B.FMinWidth), std::max(A.FMaxWidth, B.FMaxWidth)};
  }
  int32_t MinWidth() const { return FMinWidth; }
  int32_t MaxWidth() const { return FMaxWidth; }
  bool operator==(const TdxWidthsContentInfo&) const = default;
  static bool NotEqual(const TdxWidthsContentInfo& A, const TdxWidthsContentInfo& B) { return !(A == B); }
};

// The measured widths of one cell. The grid calculator raises a column's bounds and margins to
// them, or spreads them over several columns when the cell spans more than one.
struct TdxWidthsInfo {
  int32_t FMinWidth = 0;
  int32_t FMaxWidth = 0;
  int32_t FTotalHorizontalMargins = 0;

  static TdxWidthsInfo Create(int32_t AMinWidth, int32_t AMaxWidth, int32_t ATotalHorizontalMargins) {
    return TdxWidthsInfo{AMinWidth, AMaxWidth, ATotalHorizontalMargins};
  }
  void Clear() { *this = TdxWidthsInfo{}; }
  bool operator==(const TdxWidthsInfo&) const = default;
};

// Tells how an interval's width is to be read. When intervals of equal span are combined, a
// percent yields to a positive width of another type, and NotSet yields to ModelUnit.
enum class TdxTableGridIntervalType : uint8_t { PercentBased = 0, ModelUnit = 1, NotSet = 2 };

// A run of grid columns with one width: layout units for ModelUnit, fiftieths of a percent of
// the percent base width for PercentBased (5000 = 100 %), 0 for NotSet.
struct TdxTableGridInterval {
  int32_t FColSpan = 0;
  TdxTableGridIntervalType FIntervalType = TdxTableGridIntervalType::PercentBased;
  int32_t FWidth = 0;

  // Takes the width first although the fields begin with the span, so a brace initialiser needs
  // another order than this call. Create(700, 2, ModelUnit) means two columns that are 700 wide
  // together, not 700 apiece.
  static TdxTableGridInterval Create(int32_t AWidth, int32_t AColSpan,
                                     TdxTableGridIntervalType AIntervalType) {
    return TdxTableGridInterval{AColSpan, AIntervalType, AWidth};
  }
  int32_t ColSpan() const { return FColSpan; }
  TdxTableGridIntervalType IntervalType() const { return FIntervalType; }
  int32_t Width() const { return FWidth; }
  bool operator==(const TdxTableGridInterval&) const = default;
};

using TdxTableGridIntervalList = std::vector<TdxTableGridInterval>;

// The working state of one grid column. The width starts as that of its interval, the bounds,
// preferred width and margins start at 0 and are raised from the measured cells, and the width is
// then set anew from the maximum and fitted to the table. The setters check nothing, so minimum
// and maximum can stand in the wrong order for a while; CompressToWidth puts them right before it
// shares.
class TdxTableGridColumn {
 public:
  TdxTableGridColumn(int32_t AWidth, bool APercentBased) : FWidth(AWidth), FPercentBased(APercentBased) {}

  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }
  int32_t MinWidth() const { return FMinWidth; }
  void SetMinWidth(int32_t AValue) { FMinWidth = AValue; }
  int32_t MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int32_t AValue) { FMaxWidth = AValue; }
  int32_t PreferredWidth() const { return FPreferredWidth; }
  void SetPreferredWidth(int32_t AValue) { FPreferredWidth = AValue; }
  int32_t TotalHorizontalMargins() const { return FTotalHorizontalMargins; }
  void SetTotalHorizontalMargins(int32_t AValue) { FTotalHorizontalMargins = AValue; }
  bool PercentBased() const { return FPercentBased; }
  void SetPercentBased(bool AValue) { FPercentBased = AValue; }

 private:
  int32_t FWidth;
  int32_t FMinWidth = 0;
  int32_t FMaxWidth = 0;
  // 0 means that no cell asked for a width. The calculator treats such a column as automatic and
  // changes it before those that have a preferred width.
  int32_t FPreferredWidth = 0;
  int32_t FTotalHorizontalMargins = 0;
  // While this is true for a column fresh from its interval, FWidth is in fiftieths of a percent
  // and must not be added to widths in layout units.
  bool FPercentBased;
};

// The columns of a table as the layout computed them.
class TdxTableGrid {
 public:
  TdxTableGrid() = default;
  explicit TdxTableGrid(const TdxTableGridIntervalList& AIntervals);

  const platform::OwningPtrList<TdxTableGridColumn>& Columns() const { return FColumnsCollection; }
  platform::OwningPtrList<TdxTableGridColumn>& Columns() { return FColumnsCollection; }
  // Hands out a writable column from a const grid. The calculator's helpers rely on this: they
  // take the grid as const and still change its columns. The list keeps ownership.
  TdxTableGridColumn* GetColumn(int32_t AIndex) const { return FColumnsCollection.Get(AIndex); }

 private:
  platform::OwningPtrList<TdxTableGridColumn> FColumnsCollection;
};

// Walks a list of intervals, consuming spans from the current one.
class TdxTableGridIntervalIterator {
 public:
  TdxTableGridIntervalIterator(TdxTableGridIntervalList AIntervals, int32_t APercentBaseWidth);

  int32_t PercentBaseWidth() const { return FPercentBaseWidth; }
  const TdxTableGridIntervalList& Intervals() const { return FIntervals; }
  // After a partial Advance this is the shortened rest, which differs from the entry in
  // Intervals().
  const std::optional<TdxTableGridInterval>& CurrentInterval() const { return FCurrentInterval; }
  bool EndOfIntervals() const { return !FCurrentInterval.has_value(); }

  void Reset();
  bool MoveNext();
  // Consumes AInterval from the start of the current interval; a whole interval moves on.
  bool Advance(const TdxTableGridInterval& AInterval);

  // What is left of AInterval1 once AInterval2 is cut from its start; never a negative width.
  static TdxTableGridInterval SubstructIntervals(const TdxTableGridInterval& AInterval1,
                                                 const TdxTableGridInterval& AInterval2, int32_t ABaseWidth1,
                                                 int32_t ABaseWidth2);

 private:
  int32_t FPercentBaseWidth;
  TdxTableGridIntervalList FIntervals;
  // Runs from 0 to the size of the list, where the size marks the end; -1 stands only until
  // MoveNext is called.
  int32_t FCurrentIntervalIndex = -1;
  // A copy and not a reference into FIntervals, so that cutting it leaves the list whole for
  // Reset. Empty at the end of the list.
  std::optional<TdxTableGridInterval> FCurrentInterval;
};

// A computed grid together with the inputs it was computed for, so that a table can keep it
// between layout passes while they stay the same.
class TdxTableLayoutInfo {
 public:
  TdxTableLayoutInfo(std::unique_ptr<TdxTableGrid> ATableGrid, int32_t AMaxTableWidth,
                     bool AAllowTablesToExtendIntoMargins, bool ASimpleView, int32_t APercentBaseWidth);

  // The pointer is good only as long as this object lives; replacing a table's kept layout info
  // ends it.
  TdxTableGrid* TableGrid() const { return FTableGrid.get(); }
  bool CanUseTableGrid(int32_t AMaxTableWidth, bool AAllowTablesToExtendIntoMargins, bool ASimpleView,
                       int32_t APercentBaseWidth) const;

 private:
  std::unique_ptr<TdxTableGrid> FTableGrid;
  int32_t FMaxTableWidth;
  bool FAllowTablesToExtendIntoMargins;
  bool FSimpleView;
  // The base the caller asked with, not the narrower one worked out for a table of automatic
  // width; otherwise the next comparison with the caller's value would fail.
  int32_t FPercentBaseWidth;
};

class TdxTableRowLayoutProperties {
 public:
  virtual ~TdxTableRowLayoutProperties() = default;
  int32_t GridBefore() const { return FGridBefore; }
  void SetGridBefore(int32_t AValue) { FGridBefore = AValue; }
  int32_t GridAfter() const { return FGridAfter; }
  void SetGridAfter(int32_t AValue) { FGridAfter = AValue; }
  // The two counts are private, so an override in a derived class has to call this version, or use
  // the setters, to carry them over.
  virtual void CopyFrom(const TdxTableRowLayoutProperties& ASource) {
    FGridBefore = ASource.FGridBefore;
    FGridAfter = ASource.FGridAfter;
  }

 private:
  int32_t FGridBefore = 0;
  int32_t FGridAfter = 0;
};

class TdxTableCellLayoutProperties {
 public:
  // Starts at 0 and not at 1, so a reader must allow for a cell whose span has not been set yet.
  int32_t ColumnSpan() const { return FColumnSpan; }
  void SetColumnSpan(int32_t AValue) { FColumnSpan = AValue; }
  const TdxWidthsContentInfo& ContainerWidthsInfo() const { return FContainerWidthsInfo; }
  void SetContainerWidthsInfo(const TdxWidthsContentInfo& AValue) { FContainerWidthsInfo = AValue; }
  const TdxWidthsContentInfo& ContentWidthsInfo() const { return FContentWidthsInfo; }
  void SetContentWidthsInfo(const TdxWidthsContentInfo& AValue) { FContentWidthsInfo = AValue; }

 private:
  int32_t FColumnSpan = 0;
  // FlexibleShrink compares the maximum of the content with that of the container. With both still
  // at their default 0 the content counts as filling the container, and the table is not shrunk.
  TdxWidthsContentInfo FContainerWidthsInfo;
  TdxWidthsContentInfo FContentWidthsInfo;
};

class TdxVerticalBorderPositions {
 public:
  // Takes both lists as they come and does not compare their lengths, so code that pairs them by
  // index has to see to that itself.
  TdxVerticalBorderPositions(std::vector<int32_t> AInitialPositions, std::vector<int32_t> AAlignedPositions)
      : FInitialPositions(std::move(AInitialPositions)), FAlignedPositions(std::move(AAlignedPositions)) {}
  const std::vector<int32_t>& InitialPositions() const { return FInitialPositions; }
  const std::vector<int32_t>& AlignedPosition() const { return FAlignedPositions; }

 private:
  std::vector<int32_t> FInitialPositions;
  std::vector<int32_t> FAlignedPositions;
};

// The border between a cell and the cell below it, over a run of grid columns.
struct TdxHorizontalCellBordersInfo {
  TdxTableCell* FAboveCell = nullptr;  // not owned
  TdxTableCell* FBelowCell = nullptr;  // not owned
  TdxBorderBase* FBorder = nullptr;    // not owned
  int32_t FColumnSpan = 0;
  int32_t FStartColumnIndex = 0;

  // An end column before the start column raises the invalid-value error for "endColumnIndex".
  TdxHorizontalCellBordersInfo(TdxTableCell* AAboveCell, TdxTableCell* ABelowCell, TdxBorderBase* ABorder,
                               int32_t AStartColumnIndex, int32_t AEndColumnIndex);

  TdxTableCell* AboveCell() const { return FAboveCell; }
  TdxTableCell* BelowCell() const { return FBelowCell; }
  TdxBorderBase* Border() const { return FBorder; }
  int32_t ColumnSpan() const { return FColumnSpan; }
  int32_t StartColumnIndex() const { return FStartColumnIndex; }
  // The last column itself, not the one after it: start 2 and span 3 give 4.
  int32_t EndColumnIndex() const { return FStartColumnIndex + FColumnSpan - 1; }
};

// Derives from std::vector, which has no virtual destructor, so an object of this type must not be
// deleted through a pointer to the vector.
class TdxHorizontalCellBordersInfoList : public std::vector<TdxHorizontalCellBordersInfo> {
 public:
  using std::vector<TdxHorizontalCellBordersInfo>::vector;
  // Null gives null. The entries are copied, but their cell and border pointers still refer to the
  // same objects as those of the source.
  static std::unique_ptr<TdxHorizontalCellBordersInfoList> Clone(
      const TdxHorizontalCellBordersInfoList* AList) {
    return AList ? std::make_unique<TdxHorizontalCellBordersInfoList>(*AList) : nullptr;
  }
};

// What the selection's collection of selected cells offers the table code.
class TdxSelectedTableStructureBase : public TdxReferencedObject {
 public:
  // Only the start position is kept here; the selected cells are left to the derived class, which
  // supplies the pure virtual methods.
  explicit TdxSelectedTableStructureBase(int32_t AOriginalStartLogPosition)
      : FOriginalStartLogPosition(AOriginalStartLogPosition) {}
  int32_t OriginalStartLogPosition() const { return FOriginalStartLogPosition; }
  void SetOriginalStartLogPosition(int32_t AValue) { FOriginalStartLogPosition = AValue; }

  virtual TdxTableCell* FirstSelectedCell() const = 0;
  virtual bool IsNotEmpty() const = 0;
  virtual bool SelectedOnlyOneCell() const = 0;
  virtual int32_t RowsCount() const = 0;
  virtual void SetFirstSelectedCell(TdxTableCell* AStartCell, int32_t APos) = 0;

 private:
  int32_t FOriginalStartLogPosition;
};
