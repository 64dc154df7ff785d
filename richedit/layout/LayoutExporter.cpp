#include "richedit/layout/LayoutExporter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "richedit/model/Box.h"
#include "richedit/model/BoxCollection.h"
#include "richedit/model/Column.h"
#include "richedit/model/Page.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/Row.h"
#include "richedit/model/SimpleRow.h"
#include "richedit/model/UnderlineBox.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

bool LayoutExporterTouches(const TRect& A, const TRect& B) {
  return A.Right >= B.Left && A.Bottom >= B.Top && B.Right >= A.Left && B.Bottom >= A.Top;
}

}  // namespace

void TdxBackgroundLayer::Add(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundItems.push_back({AColor, ABounds});
  if (!FHasItems) {
    FLayerBounds = ABounds;
    FHasItems = true;
    return;
  }
  FLayerBounds.Left = std::min(FLayerBounds.Left, ABounds.Left);
  FLayerBounds.Top = std::min(FLayerBounds.Top, ABounds.Top);
  FLayerBounds.Right = std::max(FLayerBounds.Right, ABounds.Right);
  FLayerBounds.Bottom = std::max(FLayerBounds.Bottom, ABounds.Bottom);
}

bool TdxBackgroundLayer::GetBackColor(const TRect& ARect, TdxAlphaColor& AColor) const {
  if (!FHasItems || !LayoutExporterTouches(FLayerBounds, ARect)) return false;
  for (auto it = FBackgroundItems.rbegin(); it != FBackgroundItems.rend(); ++it) {
    if (LayoutExporterTouches(it->Bounds, ARect)) {
      AColor = it->Color;
      return true;
    }
  }
  return false;
}

TdxDocumentLayoutExporter::TdxDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable)
    : FMainPieceTable(AMainPieceTable), FPieceTable(AMainPieceTable) {
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

void TdxDocumentLayoutExporter::PushBackgroundLayer() {
  FBackgroundLayers.push_back(std::make_unique<TdxBackgroundLayer>());
}

void TdxDocumentLayoutExporter::PopBackgroundLayer() {
  // The page's own layer stays for the exporter's whole life: popping it is an unbalanced walk.
  if (FBackgroundLayers.size() <= 1) TdxRichEditExceptions::RaiseInternalError();
  FBackgroundLayers.pop_back();
}

void TdxDocumentLayoutExporter::SetBackColor(TdxAlphaColor AColor, const TRect& ABounds) {
  FBackgroundLayers.back()->Add(AColor, ABounds);
}

TdxAlphaColor TdxDocumentLayoutExporter::GetBackgroundLayersBackColor(const TRect& ARect) const {
  TdxAlphaColor color = 0;
  for (auto it = FBackgroundLayers.rbegin(); it != FBackgroundLayers.rend(); ++it)
    if ((*it)->GetBackColor(ARect, color)) return color;
  return 0;
}

TdxAlphaColor TdxDocumentLayoutExporter::GetActualBackColor(const TRect& ARect) const {
  if (FCurrentCellBackColor != 0 && FCurrentCellBackColor != 0x00FFFFFF) return FCurrentCellBackColor;
  return GetBackgroundLayersBackColor(ARect);
}

bool TdxDocumentLayoutExporter::IsUnboundedClip(const TdxRectF& AClip) {
  const float inf = std::numeric_limits<float>::infinity();
  return AClip.Left == -inf && AClip.Top == -inf && AClip.Right - AClip.Left == inf &&
         AClip.Bottom - AClip.Top == inf;
}

TdxRectF TdxDocumentLayoutExporter::IntersectRectF(const TdxRectF& A, const TdxRectF& B) {
  TdxRectF result{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
  if (result.Left >= result.Right || result.Top >= result.Bottom) return TdxRectF();
  return result;
}

void TdxDocumentLayoutExporter::IntersectClipBounds(const TdxRectF& ABounds, TdxRectF& AOldClip) {
  AOldClip = GetClipBounds();
  ApplyClipBoundsCore(IsUnboundedClip(AOldClip) ? ABounds : IntersectRectF(AOldClip, ABounds));
}

TdxRectF TdxDocumentLayoutExporter::CalculateClipBounds(const TdxRectF& AOldClip, const TdxRectF& ANewClip) {
  const bool infinite = std::isinf(AOldClip.Left) && std::isinf(AOldClip.Top) &&
                        std::isinf(AOldClip.Right - AOldClip.Left) &&
                        std::isinf(AOldClip.Bottom - AOldClip.Top);
  return infinite ? ANewClip : IntersectRectF(AOldClip, ANewClip);
}

TdxRectF TdxDocumentLayoutExporter::GetClipBoundsCutAtBottom(const TdxRectF& ABounds) const {
  TdxRectF clip = GetClipBounds();
  clip.Bottom = clip.Top + std::max(ABounds.Bottom - clip.Top, 0.0f);
  return clip;
}

std::vector<TRect> SplitSpaceBoxCharacterBounds(const TRect& ABounds, int32_t ACount) {
  std::vector<TRect> result;
  if (ACount <= 0) return result;
  result.reserve(static_cast<size_t>(ACount));
  int32_t left = ABounds.Left;
  for (int32_t i = 0; i < ACount; ++i) {
    const int32_t right = i == ACount - 1 ? ABounds.Right : left + (ABounds.Right - left) / (ACount - i);
    result.push_back({left, ABounds.Top, right, ABounds.Bottom});
    left = right;
  }
  return result;
}

void TdxDocumentLayoutExporter::ExportPage(TdxPage* APage) {
  if (APage == nullptr) return;
  // Headers and footers first, so that the body lies over them.
  if (APage->Header() != nullptr) ExportPageHeader(APage);
  if (APage->Footer() != nullptr) ExportPageFooter(APage);
  ExportPageMainAreas(APage);
}

void TdxDocumentLayoutExporter::ExportPageHeader(TdxPage* APage) {
  ExportPageHeaderFooterBase(APage->Header());
}

void TdxDocumentLayoutExporter::ExportPageFooter(TdxPage* APage) {
  ExportPageHeaderFooterBase(APage->Footer());
}

void TdxDocumentLayoutExporter::ExportPageHeaderFooterBase(TdxHeaderFooterPageAreaBase* AArea) {
  if (AArea == nullptr) return;
  const TRect& content = AArea->ContentBounds();
  const TdxRectF clip =
      GetClipBoundsCutAtBottom({static_cast<float>(content.Left), static_cast<float>(content.Top),
                                static_cast<float>(content.Right), static_cast<float>(content.Bottom)});
  if (clip == TdxRectF()) return;
  FPieceTable = AArea->PieceTable();
  TdxRectF oldClip;
  IntersectClipBounds(clip, oldClip);
  try {
    AArea->ExportTo(*this);
  } catch (...) {
    RestoreClipBounds(oldClip);
    RestorePieceTable();
    throw;
  }
  RestoreClipBounds(oldClip);
  RestorePieceTable();
}

void TdxDocumentLayoutExporter::ExportPageMainAreas(TdxPage* APage) {
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) areas[i]->ExportTo(*this);
}

void TdxDocumentLayoutExporter::ExportPageArea(TdxPageArea* APageArea) {
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns[i]->ExportTo(*this);
  FinishExportPageArea();
}

void TdxDocumentLayoutExporter::ExportColumn(TdxColumn* AColumn) {
  FColumnClipBounds = GetClipBounds();
  const TdxRectF columnClip = FColumnClipBounds;
  PushBackgroundLayer();
  try {
    ExportRows(AColumn);
  } catch (...) {
    PopBackgroundLayer();
    RestoreClipBounds(columnClip);
    throw;
  }
  RestoreClipBounds(columnClip);
  PopBackgroundLayer();
}

void TdxDocumentLayoutExporter::ExportRows(TdxColumn* AColumn) {
  TdxRowCollection& rows = AColumn->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) rows[i]->ExportTo(*this);
}

void TdxDocumentLayoutExporter::ExportRow(TdxRow* ARow) {
  if (!ShouldExportRow(ARow)) return;
  SetCurrentRow(ARow);
  try {
    ExportRowContent();
  } catch (...) {
    SetCurrentRow(nullptr);
    throw;
  }
  SetCurrentRow(nullptr);
}

void TdxDocumentLayoutExporter::ExportRowContent() {
  ExportRowBoxes();
  ExportRowUnderlineBoxes();
  ExportRowStrikeoutBoxes();
}

void TdxDocumentLayoutExporter::ExportRowBoxes() {
  if (FCurrentRow->NumberingListBox() != nullptr) FCurrentRow->NumberingListBox()->ExportTo(*this);
  TdxBoxCollection& boxes = FCurrentRow->Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) boxes[i]->ExportTo(*this);
}

void TdxDocumentLayoutExporter::ExportRowUnderlineBoxes() {
  TdxSimpleRowExtendedBoxes* extended = FCurrentRow->InnerExtendedBoxes();
  TdxUnderlineBoxCollection* underlines = extended != nullptr ? extended->InnerUnderlines() : nullptr;
  if (underlines == nullptr) return;
  for (int32_t i = 0; i < underlines->Count(); ++i) ExportUnderlineBox(underlines->Items(i));
}

void TdxDocumentLayoutExporter::ExportRowStrikeoutBoxes() {
  TdxSimpleRowExtendedBoxes* extended = FCurrentRow->InnerExtendedBoxes();
  TdxUnderlineBoxCollection* strikeouts = extended != nullptr ? extended->InnerStrikeouts() : nullptr;
  if (strikeouts == nullptr) return;
  for (int32_t i = 0; i < strikeouts->Count(); ++i) ExportStrikeoutBox(strikeouts->Items(i));
}

void TdxDocumentLayoutExporter::ExportSimpleRow(TdxSimpleRow*) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxDocumentLayoutExporter::ExportSpecialTextBox(TdxSpecialTextBox* ABox) { ExportTextBox(ABox); }
