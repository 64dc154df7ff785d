#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/UIUnit.h"
#include "richedit/view/RichEditControlInterfaces.h"

class TdxRulerControlBase;
class TdxHorizontalRulerControl;
class TdxVerticalRulerControl;
class TdxRulerHotZone;
class TdxTabTypeToggleHotZone;
class TdxTabTypeToggleBackgroundHotZone;
class TdxHorizontalRulerPainterBase;
class TdxVerticalRulerPainterBase;

// The section a ruler shows, as plain values: a preview changes a copy of these and builds a new
// view info from it, so the document's section stays untouched until the commit.
struct TdxRulerColumnInfo {
  int32_t Width = 0;
  int32_t Space = 0;
  bool operator==(const TdxRulerColumnInfo&) const = default;
};

struct TdxRulerSectionProperties {
  int32_t PageWidth = 0;
  int32_t PageHeight = 0;
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;
  bool EqualWidthColumns = true;
  int32_t ColumnCount = 1;
  int32_t Space = 0;
  std::vector<TdxRulerColumnInfo> Columns;  // used when the columns are not of equal width
  bool operator==(const TdxRulerSectionProperties&) const = default;
};

// The paragraph the horizontal ruler edits: its indents (model units) and its own tab stops in
// increasing position.
struct TdxRulerParagraphInfo {
  int32_t LeftIndent = 0;
  int32_t RightIndent = 0;
  int32_t FirstLineIndent = 0;
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType = TdxRichEditParagraphFirstLineIndent::None;
  std::vector<TdxTabInfo> Tabs;
};

// The caret's table cell as the rulers need it; positions are layout units.
struct TdxRulerTableInfo {
  int32_t CellIndent = 0;                 // text indent of the cell and its enclosing cells
  int32_t ParentCellIndent = 0;           // the same from the enclosing cell on
  int32_t CellTextWidth = 0;              // the cell's text area; 0: not known, the column's
  std::vector<int32_t> AlignedPositions;  // the table's vertical grid lines, sorted
  // The grid lines (indices into AlignedPositions) where the caret row's cells end, in order;
  // empty: every grid line right of the first carries a marker.
  std::vector<int32_t> RowBorderIndices;
  std::vector<int32_t> RowAnchorPositions;  // page-relative tops of the rows, then the bottom
  int32_t TopRowIndex = 0;                  // model index of the first row on this page
};

// What the caret position resolves to; positions are ruler layout units of the caret's page.
struct TdxRulerCaretPlace {
  bool Resolved = false;  // the caret position updates to the column level
  int32_t PageIndex = -1;
  int32_t ColumnIndex = -1;
  int32_t ParagraphIndex = -1;  // the selection end's paragraph
  TRect PageClientBounds;       // of the caret's page view info
  TRect PageTextBounds;         // the page's text rectangle (layout units, unzoomed)
  bool IsMainPieceTable = true;
  // The caret's header or footer on its page, when the selection is in one (page-relative
  // layout units): the vertical ruler measures it instead of the body.
  bool HasHeaderFooterArea = false;
  TRect HeaderFooterArea;
  bool HasTableCell = false;
  TdxRulerTableInfo Table;
};

// What the document allows and the ruler options show.
struct TdxRulerCapabilities {
  bool ParagraphTabsAllowed = true;
  bool ParagraphFormattingAllowed = true;
  bool SectionsAllowed = true;
  bool TablesAllowed = true;
  bool ShowTabs = true;
  bool ShowLeftIndent = true;
  bool ShowRightIndent = true;
};

// Everything the rulers ask of the editor: the caret's place, the section and paragraph there,
// the unit conversions and the screen. The editor control implements it over its inner control;
// tests implement it with plain values.
class IdxRulerControlOwner {
 public:
  virtual ~IdxRulerControlOwner() = default;
  virtual IdxRichEditControl* RichEditControl() = 0;
  virtual float ZoomFactor() const = 0;
  virtual TdxRichEditViewType ViewType() const = 0;
  virtual bool IsEditable() const = 0;
  virtual TdxRulerCaretPlace CaretPlace() = 0;
  virtual TdxRulerSectionProperties RulerSection() = 0;
  virtual TdxRulerParagraphInfo RulerParagraph() = 0;
  virtual int32_t DefaultTabWidth() const = 0;  // model units
  // The ruler paragraph's first tab stop after APosition (model units from the text area's left
  // edge): its own stops, then default stops, which carry IsDefault.
  virtual TdxTabInfo GetNextTab(int32_t APosition) = 0;
  virtual TdxRulerCapabilities Capabilities() const = 0;
  virtual TdxRichEditDocumentUnit UIUnit() const = 0;
  // Model units of the document and layout units of its layout.
  virtual int32_t ToLayoutUnits(int32_t AModel) const = 0;
  virtual float ToModelUnitsF(float ALayout) const = 0;
  virtual int32_t ToModelUnits(int32_t ALayout) const = 0;
  virtual int32_t DocumentsToModelUnits(int32_t ADocuments) const = 0;
  // The user-interface unit: AValue in that unit to model units, and back.
  virtual float UnitToModelUnits(float AValue) const = 0;
  virtual float ModelUnitsToUnit(float AModel) const = 0;
  virtual float LayoutUnitsToPixelsF(float AValue, float ADpi) const = 0;
  virtual float PixelsToLayoutUnitsF(float AValue, float ADpi) const = 0;
  // The size of a text in the tick-mark font, in layout units.
  virtual TSizeF MeasureTickText(const String& AText) const = 0;
  // The left or top edge of the view in layout units, as the ruler's origin.
  virtual TPoint ViewBoundsOrigin() const = 0;
  // Model edits of one marker go in one update and one undo step.
  virtual void BeginRulerEdit() = 0;
  virtual void EndRulerEdit() = 0;
};

enum class TdxRulerTickmarkType : uint8_t { Tick, HalfTick, QuarterTick };

class TdxRulerTickmark {
 public:
  TdxRulerTickmark(const TRectF& ABounds, const TRectF& ADisplayBounds)
      : FBounds(ABounds), FDisplayBounds(ADisplayBounds) {}
  virtual ~TdxRulerTickmark() = default;
  virtual TdxRulerTickmarkType RulerTickmarkType() const = 0;
  const TRectF& Bounds() const { return FBounds; }
  const TRectF& DisplayBounds() const { return FDisplayBounds; }
  bool Visible() const { return FVisible; }

 private:
  TRectF FBounds;
  TRectF FDisplayBounds;
  bool FVisible = true;
};

class TdxRulerTickmarkNumber : public TdxRulerTickmark {
 public:
  TdxRulerTickmarkNumber(const TRectF& ABounds, const TRectF& ADisplayBounds, String ANumber)
      : TdxRulerTickmark(ABounds, ADisplayBounds), FNumber(std::move(ANumber)) {}
  TdxRulerTickmarkType RulerTickmarkType() const override { return TdxRulerTickmarkType::Tick; }
  const String& Number() const { return FNumber; }

 private:
  String FNumber;
};

class TdxRulerTickmarkHalf : public TdxRulerTickmark {
 public:
  using TdxRulerTickmark::TdxRulerTickmark;
  TdxRulerTickmarkType RulerTickmarkType() const override { return TdxRulerTickmarkType::HalfTick; }
};

class TdxRulerTickmarkQuarter : public TdxRulerTickmark {
 public:
  using TdxRulerTickmark::TdxRulerTickmark;
  TdxRulerTickmarkType RulerTickmarkType() const override { return TdxRulerTickmarkType::QuarterTick; }
};

// Lets one algorithm serve both directions: the primary coordinate runs along the ruler.
class TdxOrientation {
 public:
  virtual ~TdxOrientation() = default;
  virtual TPoint CreatePoint(int32_t APrimary, int32_t ASecondary) const = 0;
  virtual int32_t GetFarPrimaryCoordinate(const TRect& ARect) const = 0;
  virtual float GetFarPrimaryCoordinate(const TRectF& ARect) const = 0;
  virtual int32_t GetNearPrimaryCoordinate(const TRect& ARect) const = 0;
  virtual float GetNearPrimaryCoordinate(const TRectF& ARect) const = 0;
  virtual int32_t GetPrimaryCoordinate(const TPoint& APoint) const = 0;
  virtual float GetPrimaryCoordinateExtent(const TRectF& ARect) const = 0;
  virtual int32_t GetSecondaryCoordinate(const TPoint& APoint) const = 0;
  virtual TRectF SetNearPrimaryCoordinate(const TRectF& ARect, float AValue) const = 0;
};

class TdxHorizontalOrientation : public TdxOrientation {
 public:
  TPoint CreatePoint(int32_t APrimary, int32_t ASecondary) const override { return {APrimary, ASecondary}; }
  int32_t GetFarPrimaryCoordinate(const TRect& ARect) const override { return ARect.Right; }
  float GetFarPrimaryCoordinate(const TRectF& ARect) const override { return ARect.Right; }
  int32_t GetNearPrimaryCoordinate(const TRect& ARect) const override { return ARect.Left; }
  float GetNearPrimaryCoordinate(const TRectF& ARect) const override { return ARect.Left; }
  int32_t GetPrimaryCoordinate(const TPoint& APoint) const override { return APoint.X; }
  float GetPrimaryCoordinateExtent(const TRectF& ARect) const override { return ARect.Right - ARect.Left; }
  int32_t GetSecondaryCoordinate(const TPoint& APoint) const override { return APoint.Y; }
  TRectF SetNearPrimaryCoordinate(const TRectF& ARect, float AValue) const override {
    return {AValue, ARect.Top, AValue + (ARect.Right - ARect.Left), ARect.Bottom};
  }
};

class TdxVerticalOrientation : public TdxOrientation {
 public:
  TPoint CreatePoint(int32_t APrimary, int32_t ASecondary) const override { return {ASecondary, APrimary}; }
  int32_t GetFarPrimaryCoordinate(const TRect& ARect) const override { return ARect.Bottom; }
  float GetFarPrimaryCoordinate(const TRectF& ARect) const override { return ARect.Bottom; }
  int32_t GetNearPrimaryCoordinate(const TRect& ARect) const override { return ARect.Top; }
  float GetNearPrimaryCoordinate(const TRectF& ARect) const override { return ARect.Top; }
  int32_t GetPrimaryCoordinate(const TPoint& APoint) const override { return APoint.Y; }
  float GetPrimaryCoordinateExtent(const TRectF& ARect) const override { return ARect.Bottom - ARect.Top; }
  int32_t GetSecondaryCoordinate(const TPoint& APoint) const override { return APoint.X; }
  TRectF SetNearPrimaryCoordinate(const TRectF& ARect, float AValue) const override {
    return {ARect.Left, AValue, ARect.Right, AValue + (ARect.Bottom - ARect.Top)};
  }
};

// The geometry of one ruler for one place of the caret. It is built once and replaced, never
// recalculated, when the place changes or a marker edit ends.
class TdxRulerViewInfoBase {
 public:
  TdxRulerViewInfoBase(TdxRulerControlBase* AControl, TdxRulerSectionProperties ASectionProperties,
                       bool AIsMainPieceTable);
  virtual ~TdxRulerViewInfoBase();
  TdxRulerViewInfoBase(const TdxRulerViewInfoBase&) = delete;
  TdxRulerViewInfoBase& operator=(const TdxRulerViewInfoBase&) = delete;

  virtual void Calculate();
  virtual int32_t CurrentActiveAreaIndex() const { return 0; }

  TdxRulerControlBase* Control() const { return FControl; }
  TdxRulerSectionProperties& SectionProperties() { return FSectionProperties; }
  const TRect& Bounds() const { return FBounds; }
  const std::vector<std::unique_ptr<TdxRulerTickmark>>& RulerTickmarks() const { return FRulerTickmarks; }
  TSize TextSize() const { return FTextSize; }
  const std::vector<TRectF>& ActiveAreaCollection() const { return FActiveAreaCollection; }
  const std::vector<TRectF>& DisplayActiveAreaCollection() const { return FDisplayActiveAreaCollection; }
  const std::vector<TRectF>& SpaceAreaCollection() const { return FSpaceAreaCollection; }
  const std::vector<TRectF>& DisplaySpaceAreaCollection() const { return FDisplaySpaceAreaCollection; }
  const TRect& ClientBounds() const { return FClientBounds; }
  const TRect& DisplayClientBounds() const { return FDisplayClientBounds; }
  const TRectF& HalfTickBounds() const { return FHalfTickBounds; }
  const TRectF& QuarterTickBounds() const { return FQuarterTickBounds; }
  const TRectF& DisplayHalfTickBounds() const { return FDisplayHalfTickBounds; }
  const TRectF& DisplayQuarterTickBounds() const { return FDisplayQuarterTickBounds; }
  bool IsMainPieceTable() const { return FIsMainPieceTable; }
  bool IsReady() const { return FIsReady; }
  std::vector<std::shared_ptr<TdxRulerHotZone>>& HotZones() { return FHotZones; }
  // The active area the markers measure from; an index past the areas falls back to the last.
  const TRectF& CurrentActiveArea() const;

  virtual int32_t GetRulerLayoutPosition(int32_t AModelPosition) const = 0;
  virtual int32_t GetRulerModelPosition(int32_t ARulerPosition) const = 0;

 protected:
  void Initialize();  // the creation steps that call into the concrete class
  TSize MeasureText(const String& AText) const;
  float GetTickStep() const;
  void ReduceTickmarks();
  bool IsNumberTickCrowded() const;
  bool HasOverlappingTickmarks() const;
  void RemoveTickmarks(TdxRulerTickmarkType AType);
  void CalculateTickmarks();
  void AddSubTicks(float AStart, float AStep, float ANear, float AFar);
  void AddQuarterTickmarks(float AStart, float ALength, float ANear, float AFar);
  void AddTick(const TRectF& ATemplate, bool AHalf, float APosition, float ANear, float AFar);
  virtual void AddNumberTickmark(int32_t ANumber, float APosition) = 0;
  virtual void CalculateSpaceAreas() = 0;
  virtual void CalculateActiveAreas() = 0;
  virtual void CalculateTableHotZones() = 0;
  virtual TRectF CalculateQuarterTickBounds() = 0;
  virtual TRectF CalculateHalfTickBounds() = 0;
  virtual TRect CalculateClientBounds() = 0;
  TRectF ToDisplay(const TRectF& ARect) const;
  TRect ToDisplay(const TRect& ARect) const;
  void AddActiveArea(const TRectF& AArea);

  TdxRulerControlBase* FControl;  // not owned
  std::vector<std::shared_ptr<TdxRulerHotZone>> FHotZones;
  TdxRulerSectionProperties FSectionProperties;
  TRect FBounds;
  std::vector<std::unique_ptr<TdxRulerTickmark>> FRulerTickmarks;
  TSize FTextSize;
  std::vector<TRectF> FActiveAreaCollection;
  std::vector<TRectF> FDisplayActiveAreaCollection;
  std::vector<TRectF> FSpaceAreaCollection;
  std::vector<TRectF> FDisplaySpaceAreaCollection;
  TRect FClientBounds;
  TRectF FHalfTickBounds;
  TRectF FQuarterTickBounds;
  TRect FDisplayClientBounds;
  TRectF FDisplayHalfTickBounds;
  TRectF FDisplayQuarterTickBounds;
  bool FIsMainPieceTable;
  bool FIsReady = false;
};

class TdxHorizontalRulerViewInfo : public TdxRulerViewInfoBase {
 public:
  TdxHorizontalRulerViewInfo(TdxHorizontalRulerControl* AControl,
                             TdxRulerSectionProperties ASectionProperties, bool AIsMainPieceTable,
                             TdxRulerParagraphInfo AParagraph, int32_t AActiveAreaIndex,
                             const TdxRulerTableInfo* ATableInfo);
  ~TdxHorizontalRulerViewInfo() override;

  void Calculate() override;
  int32_t CurrentActiveAreaIndex() const override { return FCurrentActiveAreaIndex; }
  TdxHorizontalRulerControl* HorizontalControl() const { return FHorizontalControl; }
  const TdxRulerParagraphInfo& Paragraph() const { return FParagraph; }
  const std::vector<TRect>& DefaultTabsCollection() const { return FDefaultTabsCollection; }
  const std::vector<TRect>& DisplayDefaultTabsCollection() const { return FDisplayDefaultTabsCollection; }
  const TRect& DefaultTabBounds() const { return FDefaultTabBounds; }
  TdxTabTypeToggleHotZone* TabTypeToggleHotZone() const { return FTabTypeToggle.get(); }
  TdxTabTypeToggleBackgroundHotZone* TabTypeToggleBackground() const {
    return FTabTypeToggleBackground.get();
  }
  const TdxRulerTableInfo* TableCellViewInfo() const { return FHasTable ? &FTableInfo : nullptr; }
  int32_t DefaultTabWidth() const { return FDefaultTabWidth; }

  int32_t GetRulerLayoutPosition(int32_t AModelPosition) const override;
  int32_t GetRulerModelPosition(int32_t ARulerPosition) const override;
  int32_t GetCellModelPosition(int32_t AX) const;
  int32_t RightEdge() const;
  int32_t GetRightIndentRulerPosition(int32_t AModelPosition) const;
  int32_t GetRightIndentModelPosition(int32_t AX) const;
  static int32_t GetFirstLinePosition(const TdxRulerParagraphInfo& AParagraph);
  int32_t CellIndent() const;  // zoomed
  int32_t GetTableAlignedPosition(int32_t AIndex) const;
  // Column positions use a later view info of the same control during a drag.
  bool IsEqualWidthColumns() const { return FSectionProperties.EqualWidthColumns; }

 protected:
  void AddNumberTickmark(int32_t ANumber, float APosition) override;
  void CalculateSpaceAreas() override;
  void CalculateActiveAreas() override;
  void CalculateTableHotZones() override;
  TRectF CalculateQuarterTickBounds() override;
  TRectF CalculateHalfTickBounds() override;
  TRect CalculateClientBounds() override;
  void CalculateTabs();
  void CalculateIndents();
  void CalculateColumnResizers();
  void CalculateTabTypeToggle();
  TRect CalculateDefaultTabBounds() const;
  void SortHotZones();

 private:
  TdxHorizontalRulerControl* FHorizontalControl;  // not owned
  std::vector<TRect> FDefaultTabsCollection;
  std::vector<TRect> FDisplayDefaultTabsCollection;
  TRect FDefaultTabBounds;
  std::shared_ptr<TdxTabTypeToggleHotZone> FTabTypeToggle;
  std::shared_ptr<TdxTabTypeToggleBackgroundHotZone> FTabTypeToggleBackground;
  int32_t FDefaultTabWidth = 0;
  TdxRulerParagraphInfo FParagraph;
  int32_t FCurrentActiveAreaIndex;
  TdxRulerTableInfo FTableInfo;
  bool FHasTable;
};

class TdxVerticalRulerViewInfo : public TdxRulerViewInfoBase {
 public:
  TdxVerticalRulerViewInfo(TdxVerticalRulerControl* AControl, TdxRulerSectionProperties ASectionProperties,
                           bool AIsMainPieceTable, const TdxRulerTableInfo* ATableInfo);
  void Calculate() override;
  int32_t GetRulerLayoutPosition(int32_t AModelPosition) const override;
  int32_t GetRulerModelPosition(int32_t ARulerPosition) const override;
  const TdxRulerTableInfo* TableCellViewInfo() const { return FHasTable ? &FTableInfo : nullptr; }
  TdxVerticalRulerControl* VerticalControl() const { return FVerticalControl; }

 protected:
  void AddNumberTickmark(int32_t ANumber, float APosition) override;
  void CalculateSpaceAreas() override {}
  void CalculateActiveAreas() override;
  void CalculateTableHotZones() override;
  TRectF CalculateQuarterTickBounds() override;
  TRectF CalculateHalfTickBounds() override;
  TRect CalculateClientBounds() override;

 private:
  TdxVerticalRulerControl* FVerticalControl;  // not owned
  TdxRulerTableInfo FTableInfo;
  bool FHasTable;
};
