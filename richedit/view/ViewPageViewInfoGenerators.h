#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Alignment.h"
#include "richedit/view/PageViewInfoGenerator.h"

// The print layout's page rows: as many pages side by side as fit, or at most
// MaxHorizontalPageCount (0: no limit), each row placed by PageHorizontalAlignment.
class TdxPrintLayoutViewPageViewInfoGenerator : public TdxPageViewInfoGenerator {
 public:
  using TdxPageViewInfoGenerator::TdxPageViewInfoGenerator;

  TAlignment PageHorizontalAlignment() const { return FPageHorizontalAlignment; }
  void SetPageHorizontalAlignment(TAlignment AValue) { FPageHorizontalAlignment = AValue; }
  int32_t MaxHorizontalPageCount() const { return FMaxHorizontalPageCount; }
  void SetMaxHorizontalPageCount(int32_t AValue) { FMaxHorizontalPageCount = AValue; }
  std::unique_ptr<TdxPageGeneratorLayoutManager> CreateEmptyClone(
      TdxPageViewInfoCollection& APages) const override;

  bool CanFitPageToPageRow(const TdxPage& APage, const TdxPageViewInfoRow& ARow) const override;
  int32_t CalculateRowLeft(int32_t ARowWidth) const override;
  TRect GetInitialRowBounds(int32_t ATop) const override;

 private:
  TAlignment FPageHorizontalAlignment = TAlignment::taCenter;
  int32_t FMaxHorizontalPageCount = 0;
};

// The draft view's strip: pages one below the other at the left edge, without gaps.
class TdxDraftViewPageViewInfoGenerator : public TdxPageViewInfoGenerator {
 public:
  TdxDraftViewPageViewInfoGenerator(TdxPageViewInfoCollection& APages, const TdxPageCollection* ALayoutPages)
      : TdxPageViewInfoGenerator(APages, ALayoutPages, 0) {}
  std::unique_ptr<TdxPageGeneratorLayoutManager> CreateEmptyClone(
      TdxPageViewInfoCollection& APages) const override;

  void SetHorizontalPageGap(int32_t) override {}
  void SetVerticalPageGap(int32_t) override {}
  bool CanFitPageToPageRow(const TdxPage&, const TdxPageViewInfoRow&) const override { return false; }
  TRect GetInitialRowBounds(int32_t ATop) const override { return TRect{0, ATop, 0, ATop}; }
  int32_t CalculateRowLeft(int32_t) const override { return 0; }
};

// The simple view's one endless page: no gaps, one page per row, and a page step of at least
// the viewport's height in layout units. Without word wrap the page is as wide as its widest
// row for horizontal scrolling.
class TdxSimpleViewPageViewInfoGenerator : public TdxPageViewInfoGenerator {
 public:
  // AWordWrap (may be nullptr: wrapping) answers the word wrap in effect.
  TdxSimpleViewPageViewInfoGenerator(TdxPageViewInfoCollection& APages, const TdxPageCollection* ALayoutPages,
                                     std::function<bool()> AWordWrap = nullptr)
      : TdxPageViewInfoGenerator(APages, ALayoutPages, 0), FWordWrap(std::move(AWordWrap)) {}
  std::unique_ptr<TdxPageGeneratorLayoutManager> CreateEmptyClone(
      TdxPageViewInfoCollection& APages) const override;

  int64_t CalculatePageLogicalTotalWidth(const TdxPage& APage) const override;
  // The largest right edge of the last box of any row in the first column of the page's areas;
  // INT32_MIN without boxes.
  static int32_t CalculateMaxRowRight(const TdxPage& APage);

  void SetHorizontalPageGap(int32_t) override {}
  void SetVerticalPageGap(int32_t) override {}
  bool CanFitPageToPageRow(const TdxPage&, const TdxPageViewInfoRow&) const override { return false; }
  int64_t GetVerticalScrollBarLargeChange() const override;

 private:
  std::function<bool()> FWordWrap;
};
