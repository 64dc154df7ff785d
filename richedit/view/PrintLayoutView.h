#pragma once

#include <cstdint>
#include <memory>

#include "richedit/view/ControlPadding.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ViewPageViewInfoGenerators.h"

// The view of whole pages as they print, side by side in rows (as many as fit, or at most
// MaxHorizontalPageCount), placed by PageHorizontalAlignment. Changing either regenerates the
// rows as a zoom change does.
class TdxPrintLayoutView : public TdxPageBasedRichEditView {
 public:
  explicit TdxPrintLayoutView(IdxRichEditControl* AControl);

  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return true; }
  bool GetDefaultAllowDisplayLineNumbers() const override { return true; }

  TAlignment PageHorizontalAlignment() const { return FPageHorizontalAlignment; }
  void SetPageHorizontalAlignment(TAlignment AValue);
  int32_t MaxHorizontalPageCount() const { return FMaxHorizontalPageCount; }
  // 0 (or less): as many pages per row as fit.
  void SetMaxHorizontalPageCount(int32_t AValue);
  // The page of the text box being edited; -1 when none is.
  int32_t TextBoxPageIndex() const { return FTextBoxPageIndex; }
  void SetTextBoxPageIndex(int32_t AValue) { FTextBoxPageIndex = AValue; }

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override;

 private:
  void PerformZoomFactorChanged();
  TAlignment FPageHorizontalAlignment = TAlignment::taCenter;
  int32_t FMaxHorizontalPageCount = 0;
  int32_t FTextBoxPageIndex = -1;
};

// What the draft and simple views share: a strip of text without page frames, inside a padding
// of the view's own default (a change of it lays the control out again). A point anywhere beside
// or below the text finds the nearest page and row, as long as it lies across the text's width
// (any width without a strict test); what is painted is unlimited to the right and below.
bool TextStripHitTest(const TdxPageViewInfo& APageViewInfo, const TPoint& APoint);
TRect TextStripContentClip(TRect ABounds);
void SubscribePaddingChanges(TdxRichEditControlPadding& APadding, IdxRichEditControl* AControl);

template <typename TBase>
class TdxTextStripView : public TBase {
 public:
  TdxTextStripView(IdxRichEditControl* AControl, const TRect& ADefaultPadding)
      : TBase(AControl), FPadding(ADefaultPadding) {
    SubscribePaddingChanges(FPadding, AControl);
  }

  TdxRichEditControlPadding& Padding() { return FPadding; }
  const TdxRichEditControlPadding& Padding() const { return FPadding; }
  int32_t DefaultHitTestPageAccuracy() const override { return 0; }
  bool PerformStrictPageViewInfoHitTest(const TdxPageViewInfo& APageViewInfo,
                                        const TPoint& APoint) const override {
    return TextStripHitTest(APageViewInfo, APoint);
  }
  TdxPageViewInfoRow* GetPageViewInfoRowFromPoint(const TPoint& APoint, bool) const override {
    return TBase::GetPageViewInfoRowFromPoint(APoint, false);
  }
  TRect CalculatePageContentClipBounds(const TdxPageViewInfo& APageViewInfo) const override {
    return TextStripContentClip(TBase::CalculatePageContentClipBounds(APageViewInfo));
  }

 private:
  TdxRichEditControlPadding FPadding;
};

// The draft view: the text of the pages as one strip at the left, without gaps.
class TdxDraftView : public TdxTextStripView<TdxPageBasedRichEditView> {
 public:
  explicit TdxDraftView(IdxRichEditControl* AControl)
      : TdxTextStripView(AControl, DraftViewDefaultPadding()) {}

  TdxRichEditViewType Type() const override { return TdxRichEditViewType::Draft; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  // The padding at the screen's resolution, widened at the left for the ruler's markers.
  TRect ActualPadding() const override;
  // The text areas of the pages one below the other, one column wide.
  std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) override;
  // Only the rows the viewport shows are exported.
  std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> CreateDocumentLayoutExporter(
      TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
      const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const override;

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override;
};

// The simple view: one endless column as wide as the control, wrapped or not.
class TdxSimpleView : public TdxTextStripView<TdxRichEditView> {
 public:
  explicit TdxSimpleView(IdxRichEditControl* AControl)
      : TdxTextStripView(AControl, SimpleViewDefaultPadding()) {}

  TdxRichEditViewType Type() const override { return TdxRichEditViewType::Simple; }
  bool ShowHorizontalRulerByDefault() const override { return false; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  // The padding widened at the left for the ruler's markers, at the screen's resolution.
  TRect ActualPadding() const override;
  bool WordWrap() const { return FWordWrap; }
  // Also the word wrap in effect.
  void SetWordWrap(bool AValue) {
    FWordWrap = AValue;
    SetInternalWordWrap(AValue);
  }
  // The word wrap the layout uses: the best-size measurement switches it off for a while. A
  // change lays the active piece table out again.
  bool InternalWordWrap() const { return FInternalWordWrap; }
  void SetInternalWordWrap(bool AValue);
  // The size in pixels the content asks for: its widest row and the height of all of it. With
  // AFixedWidth the text wraps as it does now; without, it is measured unwrapped (the word wrap
  // in effect is switched off meanwhile). The view shows what it showed before afterwards.
  TSize CalcBestSize(bool AFixedWidth) override;
  // One strip as wide as the view; a resize or zoom that changes that width lays it out again.
  std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) override;
  // Whether a row the viewport cuts at its bottom is left out of the picture (a small preview
  // shows whole lines only).
  bool HidePartiallyVisibleRow() const { return FHidePartiallyVisibleRow; }
  void SetHidePartiallyVisibleRow(bool AValue) { FHidePartiallyVisibleRow = AValue; }
  // Only the rows the viewport shows are exported, whole ones only when HidePartiallyVisibleRow.
  std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> CreateDocumentLayoutExporter(
      TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
      const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const override;

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override;
  void OnResizeCore() override { ApplyVirtualPageWidth(false); }
  void OnZoomFactorChangedCore() override { ApplyVirtualPageWidth(false); }

 private:
  // The strip's width follows the view's; with AForce the active piece table is laid out again
  // even when the width stays.
  void ApplyVirtualPageWidth(bool AForce);

  bool FHidePartiallyVisibleRow = false;
  bool FWordWrap = true;
  bool FInternalWordWrap = true;
};
