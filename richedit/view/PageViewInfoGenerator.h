#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutView.h"

class TdxDocumentLayout;
class TdxPage;
class TdxPageCollection;

using TdxPageViewInfoPtr = std::shared_ptr<TdxPageViewInfo>;

// How the page rows are anchored when a view regenerates its pages: by the height of everything
// above the viewport (scrolling), or by a page and the part of it above the viewport (zoom,
// resize, going to a page).
enum class TdxPageGenerationStrategyType : uint8_t { RunningHeight = 0, FirstPageOffset = 1 };

// Page view infos in order; the caret and the painters may keep an item beyond its removal.
class TdxPageViewInfoCollection {
 public:
  virtual ~TdxPageViewInfoCollection() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // None outside 0..Count-1.
  TdxPageViewInfo* Items(int32_t AIndex) const;
  TdxPageViewInfo* First() const { return Empty() ? nullptr : FItems.front().get(); }
  TdxPageViewInfo* Last() const { return Empty() ? nullptr : FItems.back().get(); }
  // The shared reference of an item; AIndex must lie in 0..Count-1.
  const TdxPageViewInfoPtr& ItemPtr(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  virtual void Add(TdxPageViewInfoPtr AItem);
  virtual void RemoveAt(int32_t AIndex);
  virtual void Clear();

 protected:
  std::vector<TdxPageViewInfoPtr> FItems;
};

// The view's visible pages: keeps the layout's first and last visible page index in step.
class TdxRichEditViewPageViewInfoCollection : public TdxPageViewInfoCollection {
 public:
  explicit TdxRichEditViewPageViewInfoCollection(TdxDocumentLayout* ADocumentLayout)
      : FDocumentLayout(ADocumentLayout) {}
  void SetDocumentLayout(TdxDocumentLayout* AValue) { FDocumentLayout = AValue; }
  void Add(TdxPageViewInfoPtr AItem) override;
  void RemoveAt(int32_t AIndex) override;
  void Clear() override;

 private:
  void UpdateVisibleIndexes();
  TdxDocumentLayout* FDocumentLayout;  // not owned, may be none
};

// Pages side by side on the view, in pixels.
class TdxPageViewInfoRow : public TdxPageViewInfoCollection {
 public:
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  bool IntersectsWithHorizontalLine(int32_t ALineY) const {
    return FBounds.Top < ALineY && ALineY <= FBounds.Bottom;
  }
  // The page under the point; without a hit and not strict, the nearest page to the right (the
  // last one right of all pages).
  TdxPageViewInfo* GetPageAtPoint(const TPoint& APoint, bool AStrictSearch) const;
  // Moves the row and its pages; the layout manager's MoveRow also updates their client bounds.
  void MoveVertically(int32_t ADeltaY);
  // Takes the pages of ASource with their bounds, leaving it empty.
  void TakePagesFrom(TdxPageViewInfoRow& ASource);

 private:
  TRect FBounds;
};

class TdxPageViewInfoRowCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TdxPageViewInfoRow* Items(int32_t AIndex) const;
  TdxPageViewInfoRow* First() const { return Empty() ? nullptr : FItems.front().get(); }
  TdxPageViewInfoRow* Last() const { return Empty() ? nullptr : FItems.back().get(); }
  TdxPageViewInfoRow* Add(const TRect& ABounds);
  void DeleteLast() {
    if (!FItems.empty()) FItems.pop_back();
  }
  // The row under the point; without a hit and not strict, the next row below (the last one
  // below all rows, the first one above them).
  TdxPageViewInfoRow* GetRowAtPoint(const TPoint& APoint, bool AStrictSearch) const;

 private:
  std::vector<std::unique_ptr<TdxPageViewInfoRow>> FItems;
};

// The geometry of page rows: page sizes with their gaps in layout units and in pixels at the
// view's scale, how a row is placed and what part of a page the viewport shows.
class TdxPageGeneratorLayoutManager {
 public:
  // 60 document units (0.2 inch) in the layout unit of the caller.
  explicit TdxPageGeneratorLayoutManager(int32_t AInitialPageGap = 60)
      : FHorizontalPageGap(AInitialPageGap), FVerticalPageGap(AInitialPageGap) {}
  virtual ~TdxPageGeneratorLayoutManager() = default;

  // A layout manager of this one's class, with its rules, its settings and its geometry (scale,
  // viewport, gaps), that places the page view infos it makes into APages (not owned, must
  // outlive the clone): the arrangement replayed off screen.
  virtual std::unique_ptr<TdxPageGeneratorLayoutManager> CreateEmptyClone(
      TdxPageViewInfoCollection& APages) const;

  float ScaleFactor() const { return FScaleFactor; }
  void SetScaleFactor(float AValue) { FScaleFactor = AValue; }
  const TRect& ViewPortBounds() const { return FViewPortBounds; }
  void SetViewPortBounds(const TRect& AValue) { FViewPortBounds = AValue; }
  int32_t HorizontalPageGap() const { return FHorizontalPageGap; }
  // Views without gaps between pages ignore a gap set.
  virtual void SetHorizontalPageGap(int32_t AValue) { FHorizontalPageGap = AValue; }
  int32_t VerticalPageGap() const { return FVerticalPageGap; }
  virtual void SetVerticalPageGap(int32_t AValue) { FVerticalPageGap = AValue; }

  virtual int64_t CalculatePageLogicalWidth(const TdxPage& APage) const;
  virtual int64_t CalculatePageLogicalTotalWidth(const TdxPage& APage) const {
    return CalculatePageLogicalWidth(APage);
  }
  virtual int64_t CalculatePageLogicalHeight(const TdxPage& APage) const;
  int32_t CalculatePagePhysicalWidth(const TdxPage& APage) const;
  int32_t CalculatePagePhysicalHeight(const TdxPage& APage) const;

  virtual bool CanFitPageToPageRow(const TdxPage& APage, const TdxPageViewInfoRow& ARow) const;
  virtual TRect GetInitialRowBounds(int32_t ATop) const;
  virtual int32_t CalculateRowLeft(int32_t ARowWidth) const;
  virtual void AlignRow(TdxPageViewInfoRow& ARow) const;
  void UpdatePageClientBounds(TdxPageViewInfo& APageViewInfo) const;
  void UpdatePagesClientBounds(const TdxPageViewInfoRow& ARow) const;
  void MoveRow(TdxPageViewInfoRow& ARow, int32_t ADeltaY) const;

  // What part of the page the band from ATop to ABottom shows, 0 to 1.
  float CalculatePageVisibleHeightRatio(const TdxPageViewInfo& APageViewInfo, int64_t ATop,
                                        int64_t ABottom) const;
  int64_t CalculatePageVisibleLogicalHeight(const TdxPageViewInfo& APageViewInfo) const;
  int64_t CalculatePageVisibleLogicalHeight(const TdxPageViewInfo& APageViewInfo, int64_t ATop,
                                            int64_t ABottom) const;
  int64_t CalculatePageVisibleLogicalWidth(const TdxPageViewInfo& APageViewInfo) const;
  int64_t CalculatePagesTotalLogicalHeight(const TdxPageViewInfoRow& ARow) const;
  int64_t CalculatePagesTotalVisibleLogicalHeight(const TdxPageViewInfoRow& ARow) const;
  int64_t CalculatePagesTotalLogicalHeightAbove(const TdxPageViewInfoRow& ARow, int32_t ALogicalY) const;
  int64_t CalculatePagesTotalLogicalHeightBelow(const TdxPageViewInfoRow& ARow, int32_t ALogicalY) const;

 protected:
  // Scale, viewport and gaps, set as they stand (a view that ignores gaps set keeps its own).
  void CopyGeometryTo(TdxPageGeneratorLayoutManager& AClone) const;

 private:
  float FScaleFactor = 1.0f;
  TRect FViewPortBounds;
  int32_t FHorizontalPageGap;
  int32_t FVerticalPageGap;
};

// Where the visible area starts when the rows are generated from the running height.
struct TdxRunningHeightFirstPageAnchor {
  int64_t TopInvisibleHeight = 0;
};

// Where the visible area starts when the rows are generated from a page.
struct TdxFirstPageOffsetFirstPageAnchor {
  int32_t PageIndex = 0;
  int64_t VerticalOffset = 0;
};

enum class TdxPageViewInfoGeneratorState : uint8_t {
  InvisibleEmptyRow,
  InvisibleRow,
  PartialVisibleEmptyRow,
  PartialVisibleRow,
  VisibleEmptyRow,
  VisibleRow,
  VisiblePagesGenerationComplete
};

// The state machine that takes pages one at a time and arranges the visible ones in rows. Rows
// above the viewport are built outside PageRows and only their heights count; the row that
// straddles the viewport top is moved up so the anchor lies at the viewport top; generation stops
// at the first row below the viewport, after which pages only add their heights.
class TdxPageViewInfoGeneratorBase {
 public:
  TdxPageViewInfoGeneratorBase(TdxPageGeneratorLayoutManager& ALayoutManager,
                               TdxPageViewInfoCollection& APages);
  virtual ~TdxPageViewInfoGeneratorBase() = default;
  TdxPageViewInfoGeneratorBase(const TdxPageViewInfoGeneratorBase&) = delete;
  TdxPageViewInfoGeneratorBase& operator=(const TdxPageViewInfoGeneratorBase&) = delete;

  // False once the visible area is full.
  bool ProcessPage(TdxPage& APage, int32_t APageIndex);
  // False when the page would open a row below the view: generation is about to complete.
  bool PreProcessPage(const TdxPage& APage, int32_t APageIndex) const;

  TdxPageViewInfoGeneratorState State() const { return FState; }
  const TdxPageViewInfoRowCollection& PageRows() const { return FPageRows; }
  int64_t TotalHeight() const { return FTotalHeight; }
  int64_t VisibleHeight() const { return FVisibleHeight; }
  virtual bool IsRunningHeight() const = 0;

  platform::MulticastEvent<TdxPageViewInfoGeneratorBase*> OnRowFinished;

 protected:
  virtual bool IsAnchorReached(const TdxPage& APage, int32_t APageIndex) const = 0;
  virtual bool IsPageAboveViewport(const TdxPage& APage, int32_t APageIndex) const = 0;
  virtual int32_t CalculateEmptyRowTopOffset() const = 0;
  virtual void OnPartialRowPageAdded(TdxPageViewInfo& APageViewInfo) = 0;
  virtual void PlaceRowAboveViewport(TdxPageViewInfoRow& ARow) = 0;
  virtual bool FinishInvisibleRow(TdxPage& APage, int32_t APageIndex) = 0;
  virtual void OnInvisiblePageHeight(int64_t) {}

  bool ProcessPageInState(TdxPage& APage, int32_t APageIndex);
  TdxPageViewInfoRow& CurrentRow() const;
  bool IsInvisibleState() const {
    return FState == TdxPageViewInfoGeneratorState::InvisibleEmptyRow ||
           FState == TdxPageViewInfoGeneratorState::InvisibleRow;
  }
  void AddPage(TdxPage& APage, int32_t APageIndex);
  // 0 visible, 1 partly visible, 2 invisible.
  int32_t GetPageVisibility(const TdxPage& APage, int32_t APageIndex) const;
  void StartNewRow();
  void StartNewInvisibleRow();
  // The invisible row, aligned, becomes the first row of PageRows.
  void MoveInvisibleRowToPageRows();

  TdxPageGeneratorLayoutManager& FLayoutManager;
  TdxPageViewInfoCollection& FPages;
  TdxPageViewInfoRowCollection FPageRows;
  std::unique_ptr<TdxPageViewInfoRow> FInvisibleRow;
  TdxPageViewInfoGeneratorState FState = TdxPageViewInfoGeneratorState::InvisibleEmptyRow;
  int64_t FTotalHeight = 0;
  int64_t FVisibleHeight = 0;
  int64_t FInitialVisibleHeight = 0;
};

class TdxPageViewInfoGeneratorRunningHeight : public TdxPageViewInfoGeneratorBase {
 public:
  TdxPageViewInfoGeneratorRunningHeight(TdxPageGeneratorLayoutManager& ALayoutManager,
                                        TdxPageViewInfoCollection& APages,
                                        const TdxRunningHeightFirstPageAnchor& AAnchor)
      : TdxPageViewInfoGeneratorBase(ALayoutManager, APages), FAnchor(AAnchor) {}
  bool IsRunningHeight() const override { return true; }
  int64_t RunningHeight() const { return FRunningHeight; }

 protected:
  bool IsAnchorReached(const TdxPage& APage, int32_t APageIndex) const override;
  bool IsPageAboveViewport(const TdxPage& APage, int32_t APageIndex) const override;
  int32_t CalculateEmptyRowTopOffset() const override;
  void OnPartialRowPageAdded(TdxPageViewInfo& APageViewInfo) override;
  void PlaceRowAboveViewport(TdxPageViewInfoRow& ARow) override;
  bool FinishInvisibleRow(TdxPage& APage, int32_t APageIndex) override;
  void OnInvisiblePageHeight(int64_t AHeight) override { FRunningHeight += AHeight; }

 private:
  int32_t CalculatePartialRowTopOffset() const;
  const TdxRunningHeightFirstPageAnchor& FAnchor;
  int64_t FRunningHeight = 0;
};

class TdxPageViewInfoGeneratorFirstPageOffset : public TdxPageViewInfoGeneratorBase {
 public:
  TdxPageViewInfoGeneratorFirstPageOffset(TdxPageGeneratorLayoutManager& ALayoutManager,
                                          TdxPageViewInfoCollection& APages,
                                          const TdxFirstPageOffsetFirstPageAnchor& AAnchor)
      : TdxPageViewInfoGeneratorBase(ALayoutManager, APages), FAnchor(AAnchor) {}
  bool IsRunningHeight() const override { return false; }

 protected:
  bool IsAnchorReached(const TdxPage&, int32_t) const override { return false; }
  bool IsPageAboveViewport(const TdxPage&, int32_t APageIndex) const override {
    return APageIndex < FAnchor.PageIndex;
  }
  int32_t CalculateEmptyRowTopOffset() const override;
  void OnPartialRowPageAdded(TdxPageViewInfo&) override {}
  void PlaceRowAboveViewport(TdxPageViewInfoRow& ARow) override;
  bool FinishInvisibleRow(TdxPage& APage, int32_t APageIndex) override;

 private:
  const TdxFirstPageOffsetFirstPageAnchor& FAnchor;
};

// The view's generator: both anchors, the active strategy and the widths the horizontal scroll
// bar needs. Pages reach it one at a time from the view's regeneration or from the formatter.
class TdxPageViewInfoGenerator : public TdxPageGeneratorLayoutManager {
 public:
  // ALayoutPages: the layout's pages, for the heights of pages before the first visible one.
  TdxPageViewInfoGenerator(TdxPageViewInfoCollection& APages, const TdxPageCollection* ALayoutPages,
                           int32_t AInitialPageGap = 60);

  void SetLayoutPages(const TdxPageCollection* AValue) { FLayoutPages = AValue; }
  const TdxPageCollection* LayoutPages() const { return FLayoutPages; }
  std::unique_ptr<TdxPageGeneratorLayoutManager> CreateEmptyClone(
      TdxPageViewInfoCollection& APages) const override;
  void Reset(TdxPageGenerationStrategyType AStrategy, const TRect& AViewPortBounds, float AScaleFactor);
  bool ProcessPage(TdxPage& APage, int32_t APageIndex);
  bool PreProcessPage(const TdxPage& APage, int32_t APageIndex) const;
  void CalculateWidthParameters();
  TdxPageViewInfoRow* GetPageRowAtPoint(const TPoint& APoint, bool AStrictSearch = true) const;

  TdxPageViewInfoGeneratorBase* ActiveGenerator() const { return FActiveGenerator; }
  int64_t TotalHeight() const { return FActiveGenerator ? FActiveGenerator->TotalHeight() : 0; }
  int64_t VisibleHeight() const { return FActiveGenerator ? FActiveGenerator->VisibleHeight() : 0; }
  virtual int64_t GetVerticalScrollBarLargeChange() const { return VisibleHeight(); }
  int64_t TopInvisibleHeight() const { return FRunningHeightAnchor.TopInvisibleHeight; }
  void SetTopInvisibleHeight(int64_t AValue) { FRunningHeightAnchor.TopInvisibleHeight = AValue; }
  TdxFirstPageOffsetFirstPageAnchor& FirstPageOffsetAnchor() { return FFirstPageOffsetAnchor; }
  int64_t TotalWidth() const { return FTotalWidth; }
  int64_t VisibleWidth() const { return FVisibleWidth; }
  int64_t LeftInvisibleWidth() const { return FLeftInvisibleWidth; }
  void SetLeftInvisibleWidth(int64_t AValue) { FLeftInvisibleWidth = AValue; }

 private:
  void UpdateRunningHeightAnchor();
  void UpdateFirstPageOffsetAnchor();

  TdxPageViewInfoCollection& FPages;
  const TdxPageCollection* FLayoutPages;  // not owned, may be none
  TdxRunningHeightFirstPageAnchor FRunningHeightAnchor;
  TdxFirstPageOffsetFirstPageAnchor FFirstPageOffsetAnchor;
  std::unique_ptr<TdxPageViewInfoGeneratorRunningHeight> FRunningHeightGenerator;
  std::unique_ptr<TdxPageViewInfoGeneratorFirstPageOffset> FFirstPageOffsetGenerator;
  TdxPageViewInfoGeneratorBase* FActiveGenerator = nullptr;
  int64_t FTotalWidth = 100;
  int64_t FVisibleWidth = 100;
  int64_t FLeftInvisibleWidth = 0;
};
