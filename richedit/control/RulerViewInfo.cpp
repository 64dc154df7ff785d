#include "richedit/control/RulerViewInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Math.h"
#include "richedit/control/RulerControl.h"
#include "richedit/control/RulerHotZones.h"

namespace {

// A page wider or taller than this (documents, 1/300 inch: 50 inches) is measured to it.
constexpr int32_t RulerMaxPageExtentDocuments = 15000;

int32_t RulerRoundEven(double AValue) { return static_cast<int32_t>(platform::RoundHalfEven(AValue)); }

TRect RulerRoundRect(const TRectF& ARect) {
  return {RulerRoundEven(ARect.Left), RulerRoundEven(ARect.Top), RulerRoundEven(ARect.Right),
          RulerRoundEven(ARect.Bottom)};
}

TRectF RulerToRectF(const TRect& ARect) {
  return {static_cast<float>(ARect.Left), static_cast<float>(ARect.Top), static_cast<float>(ARect.Right),
          static_cast<float>(ARect.Bottom)};
}

String RulerDecimalText(int32_t AValue) {
  const std::string text = std::to_string(AValue);
  return String(text.begin(), text.end());
}

}  // namespace

// TdxRulerViewInfoBase

TdxRulerViewInfoBase::TdxRulerViewInfoBase(TdxRulerControlBase* AControl,
                                           TdxRulerSectionProperties ASectionProperties,
                                           bool AIsMainPieceTable)
    : FControl(AControl),
      FSectionProperties(std::move(ASectionProperties)),
      FIsMainPieceTable(AIsMainPieceTable) {}

TdxRulerViewInfoBase::~TdxRulerViewInfoBase() = default;

void TdxRulerViewInfoBase::Initialize() {
  FBounds = FControl->PixelsToLayoutUnits(FControl->ControlBounds());
  FTextSize = MeasureText(u"yW");
  FClientBounds = CalculateClientBounds();
  FDisplayClientBounds = ToDisplay(FClientBounds);
  FHalfTickBounds = CalculateHalfTickBounds();
  FDisplayHalfTickBounds = ToDisplay(RulerToRectF(RulerRoundRect(FHalfTickBounds)));
  FQuarterTickBounds = CalculateQuarterTickBounds();
  FDisplayQuarterTickBounds = ToDisplay(RulerToRectF(RulerRoundRect(FQuarterTickBounds)));
}

TRectF TdxRulerViewInfoBase::ToDisplay(const TRectF& ARect) const {
  return FControl->LayoutUnitsToPixels(ARect);
}
TRect TdxRulerViewInfoBase::ToDisplay(const TRect& ARect) const {
  return FControl->LayoutUnitsToPixels(ARect);
}

const TRectF& TdxRulerViewInfoBase::CurrentActiveArea() const {
  static const TRectF empty;
  if (FActiveAreaCollection.empty()) return empty;
  const int32_t index = CurrentActiveAreaIndex();
  if (index < 0) return FActiveAreaCollection.front();
  return FActiveAreaCollection[std::min<size_t>(static_cast<size_t>(index),
                                                FActiveAreaCollection.size() - 1)];
}

void TdxRulerViewInfoBase::AddActiveArea(const TRectF& AArea) {
  FActiveAreaCollection.push_back(AArea);
  FDisplayActiveAreaCollection.push_back(ToDisplay(AArea));
}

TSize TdxRulerViewInfoBase::MeasureText(const String& AText) const {
  const TSizeF size = FControl->Owner()->MeasureTickText(AText);
  return {static_cast<int32_t>(std::ceil(size.cx)), static_cast<int32_t>(std::ceil(size.cy))};
}

void TdxRulerViewInfoBase::Calculate() {
  CalculateActiveAreas();
  CalculateSpaceAreas();
  CalculateTickmarks();
}

float TdxRulerViewInfoBase::GetTickStep() const {
  const TdxRichEditDocumentUnit unit = FControl->Owner()->UIUnit();
  const float k = unit == TdxRichEditDocumentUnit::Millimeter ? 20.0f
                  : unit == TdxRichEditDocumentUnit::Point    ? 72.0f
                                                              : 1.0f;
  const auto model = static_cast<int32_t>(FControl->Owner()->UnitToModelUnits(k));
  return static_cast<float>(FControl->Owner()->ToLayoutUnits(model)) * FControl->ZoomFactor();
}

void TdxRulerViewInfoBase::CalculateTickmarks() {
  FRulerTickmarks.clear();
  if (FActiveAreaCollection.empty()) return;
  const TdxOrientation& orientation = FControl->Orientation();
  const float step = GetTickStep();
  // A step that cannot advance would never leave the strip.
  if (!(step > 0)) return;
  const float origin = orientation.GetNearPrimaryCoordinate(CurrentActiveArea());
  const auto nearEdge = static_cast<float>(orientation.GetNearPrimaryCoordinate(FClientBounds));
  const auto farEdge = static_cast<float>(orientation.GetFarPrimaryCoordinate(FClientBounds));
  const float d = std::fabs(nearEdge - origin);
  const auto n = static_cast<float>(std::trunc(d / step));
  const float first = nearEdge + (d - step * n);
  const float zoom = FControl->ZoomFactor();
  AddSubTicks(first - step, step, nearEdge, farEdge);
  for (float position = first; position < farEdge; position += step) {
    const float model = FControl->Owner()->ToModelUnitsF((position - origin) / zoom);
    const int32_t number = std::abs(RulerRoundEven(FControl->Owner()->ModelUnitsToUnit(model)));
    AddNumberTickmark(number, position);
    AddSubTicks(position, step, nearEdge, farEdge);
  }
  ReduceTickmarks();
}

void TdxRulerViewInfoBase::AddSubTicks(float AStart, float AStep, float ANear, float AFar) {
  const float half = AStep / 2;
  AddQuarterTickmarks(AStart, half, ANear, AFar);
  AddTick(FHalfTickBounds, true, AStart + half, ANear, AFar);
  AddQuarterTickmarks(AStart + half, half, ANear, AFar);
}

void TdxRulerViewInfoBase::AddQuarterTickmarks(float AStart, float ALength, float ANear, float AFar) {
  if (FControl->Owner()->UIUnit() == TdxRichEditDocumentUnit::Centimeter) {
    AddTick(FQuarterTickBounds, false, AStart + ALength / 2, ANear, AFar);
    return;
  }
  AddTick(FQuarterTickBounds, false, AStart + ALength / 4, ANear, AFar);
  AddTick(FQuarterTickBounds, false, AStart + ALength / 2, ANear, AFar);
  AddTick(FQuarterTickBounds, false, AStart + 3 * ALength / 4, ANear, AFar);
}

void TdxRulerViewInfoBase::AddTick(const TRectF& ATemplate, bool AHalf, float APosition, float ANear,
                                   float AFar) {
  if (!(ANear < APosition && APosition < AFar)) return;
  const TRectF bounds = FControl->Orientation().SetNearPrimaryCoordinate(ATemplate, APosition);
  const TRectF display = ToDisplay(RulerToRectF(RulerRoundRect(bounds)));
  if (AHalf)
    FRulerTickmarks.push_back(std::make_unique<TdxRulerTickmarkHalf>(bounds, display));
  else
    FRulerTickmarks.push_back(std::make_unique<TdxRulerTickmarkQuarter>(bounds, display));
}

void TdxRulerViewInfoBase::ReduceTickmarks() {
  while (IsNumberTickCrowded()) {
    bool remove = true;
    for (size_t i = FRulerTickmarks.size(); i-- > 0;) {
      if (FRulerTickmarks[i]->RulerTickmarkType() != TdxRulerTickmarkType::Tick) continue;
      if (remove) FRulerTickmarks.erase(FRulerTickmarks.begin() + static_cast<std::ptrdiff_t>(i));
      remove = !remove;
    }
  }
  if (HasOverlappingTickmarks()) {
    RemoveTickmarks(TdxRulerTickmarkType::QuarterTick);
    if (HasOverlappingTickmarks()) RemoveTickmarks(TdxRulerTickmarkType::HalfTick);
  }
}

bool TdxRulerViewInfoBase::IsNumberTickCrowded() const {
  const TdxOrientation& orientation = FControl->Orientation();
  float sum = 0;
  for (const auto& tickmark : FRulerTickmarks)
    if (tickmark->RulerTickmarkType() == TdxRulerTickmarkType::Tick)
      sum += orientation.GetPrimaryCoordinateExtent(tickmark->Bounds());
  if (!(sum > 0)) return false;
  const float extent = orientation.GetPrimaryCoordinateExtent(RulerToRectF(FClientBounds));
  return extent / sum < 1.65f;
}

bool TdxRulerViewInfoBase::HasOverlappingTickmarks() const {
  const TdxOrientation& orientation = FControl->Orientation();
  for (size_t i = 1; i < FRulerTickmarks.size(); ++i)
    if (orientation.GetNearPrimaryCoordinate(FRulerTickmarks[i]->Bounds()) <=
        orientation.GetFarPrimaryCoordinate(FRulerTickmarks[i - 1]->Bounds()))
      return true;
  return false;
}

void TdxRulerViewInfoBase::RemoveTickmarks(TdxRulerTickmarkType AType) {
  std::erase_if(FRulerTickmarks,
                [AType](const auto& ATickmark) { return ATickmark->RulerTickmarkType() == AType; });
}

// TdxHorizontalRulerViewInfo

TdxHorizontalRulerViewInfo::TdxHorizontalRulerViewInfo(
    TdxHorizontalRulerControl* AControl, TdxRulerSectionProperties ASectionProperties, bool AIsMainPieceTable,
    TdxRulerParagraphInfo AParagraph, int32_t AActiveAreaIndex, const TdxRulerTableInfo* ATableInfo)
    : TdxRulerViewInfoBase(AControl, std::move(ASectionProperties), AIsMainPieceTable),
      FHorizontalControl(AControl),
      FParagraph(std::move(AParagraph)),
      FCurrentActiveAreaIndex(AActiveAreaIndex),
      FTableInfo(ATableInfo ? *ATableInfo : TdxRulerTableInfo{}),
      FHasTable(ATableInfo != nullptr) {
  Initialize();
  FDefaultTabBounds = CalculateDefaultTabBounds();
  FDefaultTabWidth = static_cast<int32_t>(
      std::trunc(static_cast<float>(AControl->Owner()->DefaultTabWidth()) * AControl->ZoomFactor()));
}

TdxHorizontalRulerViewInfo::~TdxHorizontalRulerViewInfo() = default;

TRect TdxHorizontalRulerViewInfo::CalculateClientBounds() {
  FIsReady = false;
  const TdxRulerCaretPlace& place = FControl->CaretPlace();
  if (!place.Resolved) return {0, 0, 100, 100};
  FIsReady = true;
  IdxRulerControlOwner& owner = *FControl->Owner();
  const float zoom = FControl->ZoomFactor();
  const int32_t left = place.PageClientBounds.Left;
  int32_t right = place.PageClientBounds.Right;
  const int32_t cap = owner.DocumentsToModelUnits(RulerMaxPageExtentDocuments);
  if (owner.ViewType() == TdxRichEditViewType::PrintLayout)
    right = left +
            RulerRoundEven(
                static_cast<float>(owner.ToLayoutUnits(std::min(cap, FSectionProperties.PageWidth))) * zoom);
  else if (owner.ViewType() == TdxRichEditViewType::Draft)
    right = left + RulerRoundEven(static_cast<float>(owner.ToLayoutUnits(std::min(
                                      cap, FSectionProperties.PageWidth - FSectionProperties.LeftMargin))) *
                                  zoom);
  const int32_t top = FControl->PaddingTop();
  return {left, top, right, top + 2 * FControl->TextPaddingBottom() + FTextSize.cy};
}

TRectF TdxHorizontalRulerViewInfo::CalculateHalfTickBounds() {
  const float h = static_cast<float>(FTextSize.cy);
  const float top = static_cast<float>(FClientBounds.Top + FControl->TextPaddingTop()) + h / 4;
  return {0, top, 1.0f, top + h / 2};
}

TRectF TdxHorizontalRulerViewInfo::CalculateQuarterTickBounds() {
  const float halfHeight = FHalfTickBounds.Bottom - FHalfTickBounds.Top;
  const float top = FHalfTickBounds.Top + halfHeight / 4;
  return {0, top, 1.0f, top + halfHeight / 2};
}

TRect TdxHorizontalRulerViewInfo::CalculateDefaultTabBounds() const {
  const int32_t b = FControl->PaddingBottom();
  const auto top = static_cast<int32_t>(std::trunc((b - b / 2.0) / 2 + FClientBounds.Bottom));
  return {0, top, 1, top + static_cast<int32_t>(std::trunc(b / 2.0))};
}

void TdxHorizontalRulerViewInfo::AddNumberTickmark(int32_t ANumber, float APosition) {
  String text = RulerDecimalText(ANumber);
  const TSize size = MeasureText(text);
  const float top = static_cast<float>(FClientBounds.Top + FControl->TextPaddingTop());
  const TRectF bounds{APosition - static_cast<float>(size.cx) / 2, top,
                      APosition + static_cast<float>(size.cx) / 2, top + static_cast<float>(size.cy)};
  FRulerTickmarks.push_back(std::make_unique<TdxRulerTickmarkNumber>(
      bounds, ToDisplay(RulerToRectF(RulerRoundRect(bounds))), std::move(text)));
}

void TdxHorizontalRulerViewInfo::CalculateActiveAreas() {
  IdxRulerControlOwner& owner = *FControl->Owner();
  const TdxRulerSectionProperties& section = FSectionProperties;
  TRect p;
  if (owner.ViewType() == TdxRichEditViewType::Simple) {
    p = FControl->CaretPlace().PageTextBounds;
  } else {
    p = {owner.ToLayoutUnits(section.LeftMargin), owner.ToLayoutUnits(section.TopMargin),
         owner.ToLayoutUnits(section.PageWidth - section.RightMargin),
         owner.ToLayoutUnits(section.PageHeight - section.BottomMargin)};
  }
  // The formatter's page bounds start where the section's left margin does; the draft view lays
  // the text area out at the page's origin, so its ruler starts the text at 0 (no left margin).
  const int32_t formatterLeft = owner.ViewType() == TdxRichEditViewType::Simple ? p.Left
                                : owner.ViewType() == TdxRichEditViewType::Draft
                                    ? 0
                                    : owner.ToLayoutUnits(section.LeftMargin);
  const TRect r{formatterLeft, FClientBounds.Top, formatterLeft + p.Width(), FClientBounds.Bottom};
  std::vector<TRect> columns;
  if (FIsMainPieceTable && section.EqualWidthColumns && section.ColumnCount > 1) {
    const int32_t count = section.ColumnCount;
    const int32_t space = owner.ToLayoutUnits(section.Space);
    const int32_t width = std::max(0, (r.Width() - (count - 1) * space) / count);
    int32_t x = r.Left;
    for (int32_t i = 0; i < count; ++i, x += width + space)
      columns.push_back({x, r.Top, x + width, r.Bottom});
  } else if (FIsMainPieceTable && !section.EqualWidthColumns && !section.Columns.empty()) {
    int32_t x = r.Left;
    for (const TdxRulerColumnInfo& column : section.Columns) {
      const int32_t width = owner.ToLayoutUnits(column.Width);
      columns.push_back({x, r.Top, x + width, r.Bottom});
      x += width + owner.ToLayoutUnits(column.Space);
    }
  } else {
    columns.push_back(r);
  }
  const float zoom = FControl->ZoomFactor();
  for (const TRect& column : columns) {
    const float left =
        std::ceil(zoom * static_cast<float>(column.Left)) + static_cast<float>(FClientBounds.Left);
    const float width = std::ceil(zoom * static_cast<float>(column.Width()));
    AddActiveArea({left, static_cast<float>(column.Top), left + width, static_cast<float>(column.Bottom)});
  }
}

void TdxHorizontalRulerViewInfo::CalculateSpaceAreas() {
  if (!FIsMainPieceTable) return;
  for (size_t i = 1; i < FActiveAreaCollection.size(); ++i) {
    const TRectF& previous = FActiveAreaCollection[i - 1];
    const TRectF& next = FActiveAreaCollection[i];
    const TRectF space{previous.Right, next.Top, next.Left, next.Bottom};
    FSpaceAreaCollection.push_back(space);
    FDisplaySpaceAreaCollection.push_back(ToDisplay(space));
  }
}

int32_t TdxHorizontalRulerViewInfo::GetRulerLayoutPosition(int32_t AModelPosition) const {
  return RulerRoundEven(FControl->ZoomFactor() *
                            static_cast<float>(FControl->Owner()->ToLayoutUnits(AModelPosition)) +
                        CurrentActiveArea().Left);
}

int32_t TdxHorizontalRulerViewInfo::GetRulerModelPosition(int32_t ARulerPosition) const {
  const float x = (static_cast<float>(ARulerPosition) - CurrentActiveArea().Left) / FControl->ZoomFactor();
  return FControl->Owner()->ToModelUnits(static_cast<int32_t>(std::trunc(x)));
}

int32_t TdxHorizontalRulerViewInfo::CellIndent() const {
  return FHasTable ? RulerRoundEven(static_cast<float>(FTableInfo.CellIndent) * FControl->ZoomFactor()) : 0;
}

int32_t TdxHorizontalRulerViewInfo::GetCellModelPosition(int32_t AX) const {
  const float x = (static_cast<float>(AX) - CurrentActiveArea().Left) / FControl->ZoomFactor();
  const int32_t indent = FHasTable ? FTableInfo.CellIndent : 0;
  return FControl->Owner()->ToModelUnits(static_cast<int32_t>(std::trunc(x)) - indent);
}

int32_t TdxHorizontalRulerViewInfo::RightEdge() const {
  // In a cell the right indent counts from the cell's text area, not from the column.
  if (FHasTable && FTableInfo.CellTextWidth > 0)
    return static_cast<int32_t>(
        std::trunc(CurrentActiveArea().Left +
                   std::trunc(FControl->ZoomFactor() *
                              static_cast<float>(FTableInfo.CellIndent + FTableInfo.CellTextWidth))));
  return static_cast<int32_t>(std::trunc(CurrentActiveArea().Right));
}

int32_t TdxHorizontalRulerViewInfo::GetRightIndentRulerPosition(int32_t AModelPosition) const {
  return static_cast<int32_t>(std::trunc(
      static_cast<float>(RightEdge()) -
      FControl->ZoomFactor() * static_cast<float>(FControl->Owner()->ToLayoutUnits(AModelPosition))));
}

int32_t TdxHorizontalRulerViewInfo::GetRightIndentModelPosition(int32_t AX) const {
  const float x = static_cast<float>(RightEdge() - AX) / FControl->ZoomFactor();
  return FControl->Owner()->ToModelUnits(static_cast<int32_t>(std::trunc(x)));
}

int32_t TdxHorizontalRulerViewInfo::GetFirstLinePosition(const TdxRulerParagraphInfo& AParagraph) {
  switch (AParagraph.FirstLineIndentType) {
    case TdxRichEditParagraphFirstLineIndent::Indented:
      return AParagraph.LeftIndent + AParagraph.FirstLineIndent;
    case TdxRichEditParagraphFirstLineIndent::Hanging:
      return AParagraph.LeftIndent - AParagraph.FirstLineIndent;
    default:
      return AParagraph.LeftIndent;
  }
}

int32_t TdxHorizontalRulerViewInfo::GetTableAlignedPosition(int32_t AIndex) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FTableInfo.AlignedPositions.size()) return 0;
  const float x = static_cast<float>(FTableInfo.AlignedPositions[static_cast<size_t>(AIndex)] +
                                     FTableInfo.ParentCellIndent) *
                      FControl->ZoomFactor() +
                  CurrentActiveArea().Left;
  return static_cast<int32_t>(std::trunc(x));
}

void TdxHorizontalRulerViewInfo::Calculate() {
  CalculateClientBounds();  // for FIsReady only: the strip keeps the bounds of creation
  TdxRulerViewInfoBase::Calculate();
  CalculateTabs();
  CalculateIndents();
  CalculateColumnResizers();
  TRect bounds = FControl->ControlBounds();
  bounds.Bottom = bounds.Top + FHorizontalControl->GetHorizontalRulerHeight();
  FControl->SetControlBounds(bounds);
  CalculateTabTypeToggle();
  CalculateTableHotZones();
  SortHotZones();
}

void TdxHorizontalRulerViewInfo::CalculateTabs() {
  IdxRulerControlOwner& owner = *FControl->Owner();
  const TdxRulerCapabilities capabilities = owner.Capabilities();
  const TRectF& area = CurrentActiveArea();
  const float zoom = FControl->ZoomFactor();
  const int32_t cellIndent = CellIndent();
  const int32_t start = RulerRoundEven((static_cast<float>(FClientBounds.Left) - area.Left) / zoom);
  TdxTabInfo tab = owner.GetNextTab(owner.ToModelUnits(start));
  int32_t x = GetRulerLayoutPosition(tab.FPosition) + cellIndent;
  const int32_t height = FClientBounds.Height();
  while (FClientBounds.Left < x && x < FClientBounds.Right) {
    if (tab.FIsDefault) {
      if (area.Left < static_cast<float>(x) && static_cast<float>(x) < area.Right) {
        const TRect mark{x, FDefaultTabBounds.Top, x + FDefaultTabBounds.Width(), FDefaultTabBounds.Bottom};
        FDefaultTabsCollection.push_back(mark);
        FDisplayDefaultTabsCollection.push_back(ToDisplay(mark));
      }
    } else {
      // Default marks show only after the last real stop.
      FDefaultTabsCollection.clear();
      FDisplayDefaultTabsCollection.clear();
      if (capabilities.ParagraphTabsAllowed && capabilities.ShowTabs) {
        const TRect anchor{x, FClientBounds.Top + height / 2, x + 10, FClientBounds.Top + height};
        FHotZones.push_back(std::make_shared<TdxTabHotZone>(FHorizontalControl, tab, anchor));
      }
    }
    const TdxTabInfo next = owner.GetNextTab(tab.FPosition);
    // A default tab width of 0 answers the same stop again: the walk ends at a stop that does not
    // lie right of the previous one.
    if (next.FPosition <= tab.FPosition) break;
    tab = next;
    x = GetRulerLayoutPosition(tab.FPosition) + cellIndent;
  }
}

void TdxHorizontalRulerViewInfo::CalculateIndents() {
  IdxRulerControlOwner& owner = *FControl->Owner();
  const TdxRulerCapabilities capabilities = owner.Capabilities();
  if (!capabilities.ParagraphFormattingAllowed) return;
  const int32_t c = CellIndent();
  const int32_t firstPosition = GetFirstLinePosition(FParagraph);
  const int32_t first = GetRulerLayoutPosition(firstPosition);
  const int32_t left = GetRulerLayoutPosition(FParagraph.LeftIndent);
  int32_t right = GetRightIndentRulerPosition(FParagraph.RightIndent);
  const int32_t tab = owner.ToLayoutUnits(FDefaultTabWidth);
  const int32_t f = c + left;
  if (right < f) right = f + FControl->PixelsToLayoutUnitsX(10);
  int32_t rightLimit = c + tab + (c + first < f ? left : first);
  if (right < rightLimit) rightLimit = right;
  const int32_t h = FClientBounds.Height() / 2;
  if (capabilities.ShowLeftIndent) {
    auto firstLine = std::make_shared<TdxFirstLineIndentHotZone>(
        FHorizontalControl, FParagraph.LeftIndent, firstPosition,
        TRect{c + first, FClientBounds.Top, c + first, FClientBounds.Top + h});
    firstLine->SetRightBorder(right - tab);
    FHotZones.push_back(firstLine);
    auto leftBottom = std::make_shared<TdxLeftBottomHotZone>(
        FHorizontalControl, firstLine.get(), right - tab, FParagraph.LeftIndent,
        TRect{f, FClientBounds.Top + h, f, FClientBounds.Top + 2 * h});
    FHotZones.push_back(leftBottom->SharedLeftIndentHotZone());
    FHotZones.push_back(leftBottom);
  }
  if (capabilities.ShowRightIndent) {
    auto rightIndent = std::make_shared<TdxRightIndentHotZone>(
        FHorizontalControl, FParagraph.RightIndent,
        TRect{right, FClientBounds.Top + h, right, FClientBounds.Top + 2 * h});
    rightIndent->SetLeftBorder(rightLimit);
    FHotZones.push_back(rightIndent);
  }
}

void TdxHorizontalRulerViewInfo::CalculateColumnResizers() {
  IdxRulerControlOwner& owner = *FControl->Owner();
  if (!FIsMainPieceTable || !owner.Capabilities().SectionsAllowed) return;
  const bool draft = owner.ViewType() == TdxRichEditViewType::Draft;
  const size_t count = FActiveAreaCollection.size();
  for (size_t i = 0; i < count; ++i) {
    const TRectF& area = FActiveAreaCollection[i];
    const auto index = static_cast<int32_t>(i);
    const bool last = i + 1 == count;
    auto add = [&](TdxColumnResizerSide ASide, float AX, bool AVisible) {
      const auto x = static_cast<int32_t>(std::trunc(AX));
      auto zone = std::make_shared<TdxColumnResizerHotZone>(
          FHorizontalControl, ASide, index, TRect{x, FClientBounds.Top, x, FClientBounds.Top});
      zone->SetVisible(AVisible);
      FHotZones.push_back(std::move(zone));
    };
    if (!draft || !last) add(TdxColumnResizerSide::Right, area.Right, !last);
    if (!draft || i != 0) add(TdxColumnResizerSide::Left, area.Left, i != 0);
    if (!FSectionProperties.EqualWidthColumns && !last)
      add(TdxColumnResizerSide::Middle, area.Right + (FActiveAreaCollection[i + 1].Left - area.Right) / 2,
          true);
  }
}

void TdxHorizontalRulerViewInfo::CalculateTabTypeToggle() {
  const TRect background = FHorizontalControl->CalculateTabTypeToggleBackgroundBounds();
  FTabTypeToggleBackground =
      std::make_shared<TdxTabTypeToggleBackgroundHotZone>(FHorizontalControl, background);
  const TSize size = FHorizontalControl->GetTabTypeToggleActiveAreaSize();
  const int32_t left = background.Left + (background.Width() - size.cx) / 2;
  const int32_t top = background.Top + (background.Height() - size.cy) / 2;
  FTabTypeToggle = std::make_shared<TdxTabTypeToggleHotZone>(FHorizontalControl,
                                                             TRect{left, top, left + size.cx, top + size.cy});
  const TdxRulerCapabilities capabilities = FControl->Owner()->Capabilities();
  const TRect anchor = FTabTypeToggle->Bounds();
  if (capabilities.ParagraphTabsAllowed && capabilities.ShowTabs) {
    for (TdxRichEditTabAlignmentType alignment :
         {TdxRichEditTabAlignmentType::Left, TdxRichEditTabAlignmentType::Right,
          TdxRichEditTabAlignmentType::Center, TdxRichEditTabAlignmentType::Decimal})
      FTabTypeToggle->AddTemplate(
          std::make_shared<TdxTabHotZone>(FHorizontalControl, TdxTabInfo(-1, alignment), anchor));
  }
  if (capabilities.ParagraphFormattingAllowed && capabilities.ShowLeftIndent)
    FTabTypeToggle->AddTemplate(
        std::make_shared<TdxFirstLineIndentHotZone>(FHorizontalControl, 0, 0, anchor));
  if (FTabTypeToggle->Templates().empty())
    FTabTypeToggle->AddTemplate(std::make_shared<TdxEmptyHorizontalRulerHotZone>(FHorizontalControl, anchor));
  FTabTypeToggle->CalculateHotZoneBounds();
}

void TdxHorizontalRulerViewInfo::CalculateTableHotZones() {
  if (!FHasTable || !FControl->Owner()->Capabilities().TablesAllowed || FTableInfo.AlignedPositions.empty())
    return;
  const TRectF& area = CurrentActiveArea();
  const auto top = static_cast<int32_t>(std::trunc(area.Top));
  const auto height = static_cast<int32_t>(std::trunc(area.Bottom - area.Top));
  const auto count = static_cast<int32_t>(FTableInfo.AlignedPositions.size());
  const float zoom = FControl->ZoomFactor();
  const int32_t minWidth = 1;
  // The borders with markers: the table's left edge, then where each cell of the caret's row
  // ends (every grid line when the row's cells are not known).
  std::vector<int32_t> borders{0};
  if (FTableInfo.RowBorderIndices.empty()) {
    for (int32_t i = 1; i < count; ++i) borders.push_back(i);
  } else {
    for (const int32_t index : FTableInfo.RowBorderIndices)
      if (index > borders.back() && index < count) borders.push_back(index);
  }
  for (size_t i = 0; i < borders.size(); ++i) {
    const int32_t x = GetTableAlignedPosition(borders[i]);
    // A border moves between its neighbours in the row, kept a little apart.
    const int32_t leftBorder =
        i == 0 ? FClientBounds.Left : GetTableAlignedPosition(borders[i - 1]) + minWidth;
    const float rightBorder = i + 1 < borders.size()
                                  ? static_cast<float>(GetTableAlignedPosition(borders[i + 1]) - minWidth)
                                  : static_cast<float>(FClientBounds.Right) + zoom;
    const TRect anchor{x, top, x, top + height};
    if (i == 0)
      FHotZones.push_back(std::make_shared<TdxTableLeftBorderHotZone>(FHorizontalControl, 0, leftBorder,
                                                                      rightBorder, anchor));
    else
      FHotZones.push_back(
          std::make_shared<TdxTableHotZone>(FHorizontalControl, borders[i], leftBorder, rightBorder, anchor));
  }
}

void TdxHorizontalRulerViewInfo::SortHotZones() {
  std::stable_sort(FHotZones.begin(), FHotZones.end(),
                   [](const auto& A, const auto& B) { return A->GetWeight() > B->GetWeight(); });
}

// TdxVerticalRulerViewInfo

TdxVerticalRulerViewInfo::TdxVerticalRulerViewInfo(TdxVerticalRulerControl* AControl,
                                                   TdxRulerSectionProperties ASectionProperties,
                                                   bool AIsMainPieceTable,
                                                   const TdxRulerTableInfo* ATableInfo)
    : TdxRulerViewInfoBase(AControl, std::move(ASectionProperties), AIsMainPieceTable),
      FVerticalControl(AControl),
      FTableInfo(ATableInfo ? *ATableInfo : TdxRulerTableInfo{}),
      FHasTable(ATableInfo != nullptr) {
  Initialize();
}

TRect TdxVerticalRulerViewInfo::CalculateClientBounds() {
  FIsReady = false;
  if (!FControl->CaretPlace().Resolved) return {0, 0, 100, 100};
  FIsReady = true;
  IdxRulerControlOwner& owner = *FControl->Owner();
  const int32_t cap = owner.DocumentsToModelUnits(RulerMaxPageExtentDocuments);
  const int32_t extent = owner.ViewType() == TdxRichEditViewType::PrintLayout
                             ? std::min(cap, FSectionProperties.PageHeight)
                             : std::min(cap, FSectionProperties.PageHeight - FSectionProperties.TopMargin);
  const int32_t h = RulerRoundEven(static_cast<float>(owner.ToLayoutUnits(extent)) * FControl->ZoomFactor());
  const int32_t left = FControl->PaddingTop();
  return {left, 0, left + 2 * FControl->TextPaddingBottom() + FTextSize.cy, h};
}

TRectF TdxVerticalRulerViewInfo::CalculateHalfTickBounds() {
  const float h = static_cast<float>(FTextSize.cy);
  const float left = static_cast<float>(FClientBounds.Left + FControl->TextPaddingBottom()) + h / 4;
  return {left, 0, left + h / 2, 1.0f};
}

TRectF TdxVerticalRulerViewInfo::CalculateQuarterTickBounds() {
  const float halfWidth = FHalfTickBounds.Right - FHalfTickBounds.Left;
  const float left = FHalfTickBounds.Left + halfWidth / 4;
  return {left, 0, left + halfWidth / 2, 1.0f};
}

void TdxVerticalRulerViewInfo::AddNumberTickmark(int32_t ANumber, float APosition) {
  String text = RulerDecimalText(ANumber);
  const TSize size = MeasureText(text);
  const float left = static_cast<float>(FClientBounds.Left + FControl->TextPaddingBottom());
  const TRectF bounds{left, APosition - static_cast<float>(size.cy) / 2, left + static_cast<float>(size.cy),
                      APosition - static_cast<float>(size.cy) / 2 + static_cast<float>(size.cx)};
  FRulerTickmarks.push_back(std::make_unique<TdxRulerTickmarkNumber>(
      bounds, ToDisplay(RulerToRectF(RulerRoundRect(bounds))), std::move(text)));
}

void TdxVerticalRulerViewInfo::CalculateActiveAreas() {
  IdxRulerControlOwner& owner = *FControl->Owner();
  const TdxRulerSectionProperties& section = FSectionProperties;
  const float zoom = FControl->ZoomFactor();
  int32_t top = owner.ToLayoutUnits(section.TopMargin);
  int32_t bottom = owner.ToLayoutUnits(section.PageHeight - section.BottomMargin);
  const TdxRulerCaretPlace& place = FControl->CaretPlace();
  if (!FIsMainPieceTable && place.HasHeaderFooterArea) {
    top = place.HeaderFooterArea.Top;
    bottom = place.HeaderFooterArea.Bottom;
  }
  const float areaTop = std::ceil(zoom * static_cast<float>(top)) + static_cast<float>(FClientBounds.Left);
  const float height = std::ceil(zoom * static_cast<float>(bottom - top));
  AddActiveArea({static_cast<float>(FClientBounds.Left), areaTop, static_cast<float>(FClientBounds.Right),
                 areaTop + height});
}

int32_t TdxVerticalRulerViewInfo::GetRulerModelPosition(int32_t ARulerPosition) const {
  const float y = (static_cast<float>(ARulerPosition) - CurrentActiveArea().Top) / FControl->ZoomFactor();
  return FControl->Owner()->ToModelUnits(static_cast<int32_t>(std::trunc(y)));
}

int32_t TdxVerticalRulerViewInfo::GetRulerLayoutPosition(int32_t AModelPosition) const {
  return static_cast<int32_t>(std::trunc(
      FControl->ZoomFactor() * static_cast<float>(FControl->Owner()->ToLayoutUnits(AModelPosition)) +
      CurrentActiveArea().Top));
}

void TdxVerticalRulerViewInfo::Calculate() {
  CalculateClientBounds();
  TdxRulerViewInfoBase::Calculate();
  TRect bounds = FControl->ControlBounds();
  bounds.Right = bounds.Left +
                 FControl->LayoutUnitsToPixelsX(FControl->PaddingTop() + FControl->PaddingBottom()) +
                 FDisplayClientBounds.Width();
  FControl->SetControlBounds(bounds);
  IdxRulerControlOwner& owner = *FControl->Owner();
  if (FIsMainPieceTable && owner.Capabilities().SectionsAllowed && !FActiveAreaCollection.empty()) {
    const TRectF& area = FActiveAreaCollection.front();
    const int32_t w = FClientBounds.Width();
    const auto top = static_cast<int32_t>(std::trunc(area.Top));
    const auto bottom = static_cast<int32_t>(std::trunc(area.Bottom));
    FHotZones.push_back(std::make_shared<TdxSectionResizerHotZone>(
        FVerticalControl, true, TRect{FClientBounds.Left, top, FClientBounds.Left + w, top + w}));
    FHotZones.push_back(std::make_shared<TdxSectionResizerHotZone>(
        FVerticalControl, false, TRect{FClientBounds.Left, bottom, FClientBounds.Left + w, bottom + w}));
  }
  CalculateTableHotZones();
}

void TdxVerticalRulerViewInfo::CalculateTableHotZones() {
  if (!FHasTable || !FControl->Owner()->Capabilities().TablesAllowed || FActiveAreaCollection.empty()) return;
  const TRectF& area = FActiveAreaCollection.front();
  const float zoom = FControl->ZoomFactor();
  // The first anchor is the table's top: markers sit on the bottoms of the rows.
  for (size_t i = 1; i < FTableInfo.RowAnchorPositions.size(); ++i) {
    const auto left = static_cast<int32_t>(std::trunc(area.Left));
    const auto top =
        static_cast<int32_t>(std::trunc(static_cast<float>(FTableInfo.RowAnchorPositions[i]) * zoom));
    const auto width = static_cast<int32_t>(std::trunc(area.Right - area.Left));
    const auto height = static_cast<int32_t>(std::trunc(zoom * (area.Right - area.Left)));
    FHotZones.push_back(std::make_shared<TdxVerticalTableHotZone>(
        FVerticalControl, static_cast<int32_t>(i - 1), TRect{left, top, left + width, top + height}));
  }
}
