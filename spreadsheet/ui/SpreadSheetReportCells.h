#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/FormattedText.h"
#include "platform/printing/GridReportLink.h"
#include "platform/printing/ReportPatterns.h"
#include "spreadsheet/model/CellStyle.h"

class TdxPSGridCellsAdapter;

enum class TdxPSCellBorderCorner : uint8_t {
  cbcTopLeft = 0,
  cbcTopRight = 1,
  cbcBottomRight = 2,
  cbcBottomLeft = 3
};
enum class TdxPSCellBorderEnd : uint8_t { cbsTopLeft = 0, cbsBottomRight = 1 };
enum class TdxPSCellBorderSalientType : uint8_t { bstOuter, bstInner };

// A printed cell text with its fill, the reach of overflowing text, its indent, data bar and icon.
class TdxReportCellBaseSSString : public TdxReportCellString {
 public:
  TdxAlphaColor ContentBkColor() const { return FContentBkColor; }
  void SetContentBkColor(TdxAlphaColor AValue) { FContentBkColor = AValue; }
  const TdxPSFillPattern* ContentPattern() const { return FContentPattern; }
  void SetContentPattern(const TdxPSFillPattern* AValue) {
    FContentPattern = AValue != nullptr ? AValue : TdxPSSolidFillPattern::Instance();
  }
  TdxSpreadSheetCellDataBar& DataBar() { return FDataBar; }
  const TdxSpreadSheetCellDataBar& DataBar() const { return FDataBar; }
  int32_t IconIndex = -1;
  int32_t IconSize = 0;
  int32_t TextAlignHorzIndent = 0;
  // Report x positions where overflowing text starts and ends; 0 for no overflow on that side.
  int32_t TextExtentLeft = 0;
  int32_t TextExtentRight = 0;

  TRect TextBounds(const TRect& ABounds) const override;
  // Its text reaching over the neighbours it overflows into, its fill, its data bar and icon.
  TRect InkBounds() const override;

 protected:
  void DrawBackground(const TdxReportDrawContext& AContext, const TRect& ABounds) const override;

 private:
  TdxAlphaColor FContentBkColor = dxPSWindowColor;
  const TdxPSFillPattern* FContentPattern = TdxPSSolidFillPattern::Instance();
  TdxSpreadSheetCellDataBar FDataBar;
};

// The printed grid cell: four patterned borders whose ends are shortened (subs) or mitred
// (slants) so that borders of different weight, colour and style meet cleanly at corners.
class TdxReportCellSSString : public TdxReportCellBaseSSString {
 public:
  struct TBorder {
    TdxAlphaColor Color = 0;
    const TdxPSEdgePattern* Pattern = nullptr;  // none: no border
  };
  const TBorder& GetBorder(TdxCellSide ASide) const { return FBorders[static_cast<size_t>(ASide)]; }
  void SetBorder(TdxCellSide ASide, TdxAlphaColor AColor, const TdxPSEdgePattern* APattern);
  void SetBorders(TdxAlphaColor AColor, const TdxPSEdgePattern* APattern);
  // The side's pattern, the solid one when it has none.
  const TdxPSEdgePattern* GetBorderEdgeClass(TdxCellSide ASide) const;
  bool GetBorderSlant(TdxCellSide ASide, TdxPSCellBorderCorner ACorner) const;
  void SetBorderSlant(TdxCellSide ASide, TdxPSCellBorderCorner ACorner, bool AValue);
  int32_t GetBorderSub(TdxCellSide ASide, TdxPSCellBorderEnd AEnd) const;
  void SetBorderSub(TdxCellSide ASide, TdxPSCellBorderEnd AEnd, int32_t AValue);
  uint32_t BorderSlants() const { return FBorderSlants; }
  uint32_t BorderSubs() const { return FBorderSubs; }
  // The colour under the borders: the window's for a transparent cell, else the cell's.
  TdxAlphaColor BordersBkColor() const { return Transparent() ? dxPSWindowColor : Color(); }
  // In line widths, from the side's pattern (0 without a border).
  int32_t GetBorderEdgeSalient(TdxCellSide ASide, TdxPSCellBorderSalientType AType) const;
  // And its borders.
  TRect InkBounds() const override;

  int32_t RealCol = 0, RealRow = 0;
  bool ClipContent = false;
  bool Fill = false;
  bool IsFixed = false;
  bool IsMerged = false;  // also IsVirtual: an appended overflow column
  bool IsNearMostLeft = false;
  bool IsNearMostTop = false;
  bool IsRTF = false;
  bool IsVirtual() const { return IsMerged; }
  void SetIsVirtual(bool AValue) { IsMerged = AValue; }
  bool IsNearMostTopOrLeft() const { return IsNearMostLeft || IsNearMostTop; }

  // The two steps run on every data cell once the grid exists: corner joins, then slants.
  void CalculateBorderJoins(TdxPSGridCellsAdapter& AAdapter);
  void CalculateBorderSlants(TdxPSGridCellsAdapter& AAdapter);

 protected:
  void DrawBorders(const TdxReportDrawContext& AContext, const TRect& ABounds) const override;

 private:
  std::array<TBorder, 4> FBorders{};
  uint32_t FBorderSlants = 0;
  uint32_t FBorderSubs = 0;
};

// The rich text of a cell: runs of their own looks, laid out over the cell (or the empty
// neighbours it runs into) from its left, placed vertically as the cell aligns its text.
class TdxReportCellFormattedLabel : public TdxReportCell {
 public:
  platform::FormattedText Text;
  bool WordWrap = false;
  TcxTextAlignY AlignY = TcxTextAlignY::taBottom;

 protected:
  void DrawContent(const TdxReportDrawContext& AContext, const TRect& ABounds) const override;
};

// The arrow that joins a comment to its cell: the head at LinePoint1.
class TdxReportCellConnectionLine : public TdxReportCell {
 public:
  TdxReportCellConnectionLine();
  const TPoint& LinePoint1() const { return FLinePoint1; }
  void SetLinePoint1(const TPoint& AValue);
  const TPoint& LinePoint2() const { return FLinePoint2; }
  void SetLinePoint2(const TPoint& AValue);
  int32_t ArrowSize() const { return FArrowSize; }
  const std::array<TPoint, 3>& ArrowPoints() const { return FArrow; }
  TdxAlphaColor LineColor = dxPSWindowTextColor;
  void Scale(int32_t ANumerator, int32_t ADenominator);

 protected:
  void DrawBackground(const TdxReportDrawContext& AContext, const TRect& ABounds) const override;
  void DrawBorders(const TdxReportDrawContext&, const TRect&) const override {}

 private:
  void Recalculate();
  int32_t FArrowSize = 6;
  std::array<TPoint, 3> FArrow{};
  TPoint FLinePoint1{0, 0}, FLinePoint2{0, 0};
};

// The built grid read by column and row (built indexes, the heading column and row included).
class TdxPSGridCellsAdapter {
 public:
  explicit TdxPSGridCellsAdapter(TdxReportCells* AReportCells = nullptr) : FReportCells(AReportCells) {}
  void SetReportCells(TdxReportCells* AValue) { FReportCells = AValue; }
  int32_t ColCount() const;
  int32_t RowCount() const;
  TdxReportCellSSString* GetCell(int32_t ACol, int32_t ARow) const;
  // The report row a built row shows.
  int32_t GetRowIndex(int32_t ARow) const;
  int32_t GetColWidth(int32_t ACol) const;
  int32_t GetRowHeight(int32_t ARow) const;
  // Left (top) of a column (row); past the last one, the right (bottom) end of the last.
  int32_t GetColOffset(int32_t AIndex) const;
  int32_t GetRowOffset(int32_t AIndex) const;
  TdxReportCellSSString* GetNeighborCell(const TdxReportCellSSString* AItem, TdxCellSide ASide) const;

 private:
  TdxReportCells* FReportCells;  // not owned
};
