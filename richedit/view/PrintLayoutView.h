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
  bool GetDefaultAllowDisplayLineNumbers() const { return true; }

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

// The draft view: the text of the pages as one strip at the left, without gaps.
class TdxDraftView : public TdxPageBasedRichEditView {
 public:
  explicit TdxDraftView(IdxRichEditControl* AControl)
      : TdxPageBasedRichEditView(AControl), FPadding(DraftViewDefaultPadding()) {}

  TdxRichEditViewType Type() const override { return TdxRichEditViewType::Draft; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  TdxRichEditControlPadding& Padding() { return FPadding; }

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override;

 private:
  TdxRichEditControlPadding FPadding;
};

// The simple view: one endless column as wide as the control, wrapped or not.
class TdxSimpleView : public TdxRichEditView {
 public:
  explicit TdxSimpleView(IdxRichEditControl* AControl)
      : TdxRichEditView(AControl), FPadding(SimpleViewDefaultPadding()) {}

  TdxRichEditViewType Type() const override { return TdxRichEditViewType::Simple; }
  bool ShowHorizontalRulerByDefault() const override { return false; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  TdxRichEditControlPadding& Padding() { return FPadding; }
  bool WordWrap() const { return FWordWrap; }
  // Also the word wrap in effect.
  void SetWordWrap(bool AValue) {
    FWordWrap = AValue;
    FInternalWordWrap = AValue;
  }
  // The word wrap the layout uses: the best-size measurement switches it off for a while.
  bool InternalWordWrap() const { return FInternalWordWrap; }
  void SetInternalWordWrap(bool AValue) { FInternalWordWrap = AValue; }
  bool HidePartiallyVisibleRow() const { return FHidePartiallyVisibleRow; }
  void SetHidePartiallyVisibleRow(bool AValue) { FHidePartiallyVisibleRow = AValue; }

 protected:
  std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator() override;

 private:
  TdxRichEditControlPadding FPadding;
  bool FHidePartiallyVisibleRow = false;
  bool FWordWrap = true;
  bool FInternalWordWrap = true;
};
