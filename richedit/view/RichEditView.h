#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/TableViewInfoController.h"

class TdxCaretPosition;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxDocumentFormattingController;
class TdxFloatingObjectBox;
class TdxGraphicsDocumentLayoutExporterAdapter;
class TdxPainter;
class TdxScreenOptimizedGraphicsDocumentLayoutExporter;
class TdxPage;
class TdxPieceTable;
class TdxRichEditHitTestResult;
class TdxRichEditViewHorizontalScrollController;
class TdxRichEditViewVerticalScrollController;
struct TdxRichEditHitTestRequest;

// What a view keeps of the painter the control made for it. The toolkit's painters derive from
// it, so that every view keeps its own painter, with its decorations and handlers, while another
// view is shown.
class TdxRichEditViewPainterBase {
 public:
  virtual ~TdxRichEditViewPainterBase() = default;
};

// The base of the editor's views: zoom, bounds, the visible pages arranged by the page view info
// generator, and the mapping of a point to the page under it. The view shows the layout the
// control hands it; the layout's pages reach the view either all at once (GeneratePages) or one
// at a time as the formatter finishes them (OnPageFormattingComplete).
class TdxRichEditView {
 public:
  static constexpr float MinZoomFactorValue = 0.0001f;
  static constexpr float MaxZoomFactorValue = 10000.0f;
  static constexpr float DefaultMaxZoomFactor = 5.0f;

  explicit TdxRichEditView(IdxRichEditControl* AControl);
  virtual ~TdxRichEditView();
  TdxRichEditView(const TdxRichEditView&) = delete;
  TdxRichEditView& operator=(const TdxRichEditView&) = delete;

  virtual TdxRichEditViewType Type() const = 0;
  // Whether the rulers show while their visibility is Auto.
  // Whether the sections' line numbers are drawn; by default only where the view shows pages as
  // they print. A change redraws the view.
  virtual bool GetDefaultAllowDisplayLineNumbers() const { return false; }
  bool AllowDisplayLineNumbers() const {
    return FAllowDisplayLineNumbers.value_or(GetDefaultAllowDisplayLineNumbers());
  }
  void SetAllowDisplayLineNumbers(bool AValue);
  virtual bool ShowHorizontalRulerByDefault() const { return false; }
  virtual bool ShowVerticalRulerByDefault() const { return false; }
  IdxRichEditControl* Control() const { return FControl; }

  // The layout the view shows (not owned); none hides every page.
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  void SetDocumentLayout(TdxDocumentLayout* AValue);
  // Counts the layouts set: New, Open, a reload and a document read over the open one each get a
  // new layout (and free the old one's boxes, pieces and text boxes), which may land at the
  // address of the one before. What keeps pointers into the layout or the document compares this,
  // never an address, to know it must let go of them.
  uint64_t LayoutGeneration() const { return FLayoutGeneration; }

  float ZoomFactor() const { return FZoomFactor; }
  // Clamped to 0.0001..10000 (a NaN counts as the smallest value); an unchanged value raises
  // nothing, a new one regenerates the pages at the new scale.
  void SetZoomFactor(float AValue);
  // The zoom a view starts with when it becomes active: max(AMinZoomFactor, 1), then, when the
  // maximum is not the default, no more than AMaxZoomFactor. Written without notifications.
  void CorrectZoomFactor(float AMinZoomFactor, float AMaxZoomFactor);
  // Pixels per layout unit: the zoom times the control's pixels per layout unit at 100 %.
  float ScaleFactor() const { return FZoomFactor * FLayoutUnitScaleFactor; }
  // Reads the control's pixels per layout unit again (its resolution or layout unit changed);
  // a new value regenerates the pages at the new scale, as a zoom does.
  void UpdateLayoutUnitScaleFactor();

  const TRect& Bounds() const { return FBounds; }
  // Never narrower than GetMinWidth nor lower than GetMinHeight, widened from the left/top edge.
  void SetBounds(const TRect& AValue);
  virtual int32_t GetMinWidth() const { return 5; }
  virtual int32_t GetMinHeight() const { return 5; }

  TdxAlphaColor BackColor() const { return FBackColor; }
  void SetBackColor(TdxAlphaColor AValue);

  TdxPageViewInfoGenerator& PageViewInfoGenerator() const { return *FPageViewInfoGenerator; }
  const TdxRichEditViewPageViewInfoCollection& PageViewInfos() const { return FPageViewInfos; }
  bool PageViewInfoGenerationComplete() const { return FPageViewInfoGenerationComplete; }
  int32_t OldFirstPageIndex() const { return FOldFirstPageIndex; }
  int32_t OldLastPageIndex() const { return FOldLastPageIndex; }

  // Forgets the visible pages and restarts the generator with AStrategy.
  virtual void ResetPages(TdxPageGenerationStrategyType AStrategy);
  // Arranges every page whose primary formatting is complete, in order.
  virtual void GeneratePages();
  // Sets the bounds and regenerates the pages from the first visible page.
  void PerformResize(const TRect& ABounds);
  // Scrolls to the height ATopInvisibleHeight (layout units) above the viewport.
  void ScrollVertically(int64_t ATopInvisibleHeight);
  // A layout that shrank under the view scrolled down (an undo that takes the last pages away)
  // leaves it below every page, showing none: once the layout is complete, scrolls up until the
  // last page ends at the viewport's bottom (the top of a document shorter than the viewport),
  // and further up where the caret's row lies above the viewport then. Whether it scrolled.
  bool ScrollBackFromPastTheEnd();
  // Moves the picture by APhysicalOffset pixels of the view (positive: down the document), held to
  // the document's extent: the running height changes by the share of each page the move passes,
  // also where pages share a row. Whether the view moved.
  bool ScrollVerticallyByPhysicalOffset(int64_t APhysicalOffset);
  // Shows APageIndex at the top of the view.
  void ScrollToPage(int32_t APageIndex);
  // The layout page just before the first visible row, and just after the last; -1 when no page
  // is visible.
  int32_t CalculateFirstInvisiblePageIndexBackward() const;
  int32_t CalculateFirstInvisiblePageIndexForward() const;

  // A page is about to be formatted / has been: the formatter's notifications, possibly from its
  // worker; they touch only the page view infos and the generator.
  void OnPageFormattingStarted(const TdxPage& APage);
  void OnPageFormattingComplete(TdxPage& APage, bool ADocumentFormattingComplete);

  virtual TdxPageViewInfoRow* GetPageViewInfoRowFromPoint(const TPoint& APoint, bool AStrictSearch) const;
  TdxPageViewInfo* GetPageViewInfoFromPoint(const TPoint& APoint, bool AStrictSearch) const;
  TdxPageViewInfo* LookupPageViewInfoByPage(const TdxPage* APage) const;

  // How much layout the change actions of a finished model update invalidate. A secondary reset
  // alone still restarts primary layout from the change: secondary boxes hang on the rows.
  static TdxDocumentLayoutResetType GetDocumentLayoutResetType(const TdxDocumentModelChangeActions& AActions);

  // The horizontal scroll position that shows APageViewInfo best (layout units, may be negative).
  int64_t CalculateOptimalLeftInvisibleWidth(const TdxPageViewInfo& APageViewInfo) const;
  virtual int32_t GetHorizontalPageOffset() const { return 0; }

  // A formatting controller that lays APieceTable out as this view shows it: whole pages as they
  // print in the base, the draft and simple views' own pages in theirs. The caller owns it and
  // hands it back with SetFormattingController.
  virtual std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable);
  // The controller of the table under the mouse, whose decorator each paint draws last; none
  // draws none. Owned by the view.
  TdxTableViewInfoController* TableController() const { return FTableController.get(); }
  void SetTableController(std::unique_ptr<TdxTableViewInfoController> AValue) {
    FTableController = std::move(AValue);
  }
  // The formatting controller of the layout shown, whose page controller hit-tests its pages
  // (not owned; set with the layout).
  TdxDocumentFormattingController* FormattingController() const { return FFormattingController; }
  void SetFormattingController(TdxDocumentFormattingController* AValue) { FFormattingController = AValue; }
  // The controllers of the control's scroll bars for this view, made by the control when it
  // first shows the view and kept with it (none without bars). Only the shown view's controllers
  // are active: they listen to the bars and write to them.
  TdxRichEditViewVerticalScrollController* VerticalScrollController() const {
    return FVerticalScrollController.get();
  }
  TdxRichEditViewHorizontalScrollController* HorizontalScrollController() const {
    return FHorizontalScrollController.get();
  }
  void SetScrollControllers(std::unique_ptr<TdxRichEditViewVerticalScrollController> AVertical,
                            std::unique_ptr<TdxRichEditViewHorizontalScrollController> AHorizontal);
  // The vertical, then the horizontal controller.
  void ActivateScrollControllers();
  void DeactivateScrollControllers();
  // The painter the control made for this view, kept with it; none before the view is shown.
  TdxRichEditViewPainterBase* Painter() const { return FPainter.get(); }
  void SetPainter(std::unique_ptr<TdxRichEditViewPainterBase> AValue);

  // Layout units of a page and pixels of the control, one transform for all: the page's client
  // bounds less what is scrolled out at the left, then the scale.
  // Pixels scrolled out at the left: Round(scale x the generator's left invisible width).
  virtual int32_t GetPhysicalLeftInvisibleWidth() const;
  // The room around the pages, in pixels; none in the base view.
  virtual TRect ActualPadding() const { return TRect(); }
  // The size in pixels the content asks for, by which an auto-sized control grows; empty where
  // the view shows pages of their own size.
  virtual TSize CalcBestSize(bool /*AFixedWidth*/) { return TSize{}; }
  // Bit 0: a hit must fall inside a page's client bounds.
  virtual int32_t DefaultHitTestPageAccuracy() const { return 1; }
  virtual bool PerformStrictPageViewInfoHitTest(const TdxPageViewInfo& APageViewInfo,
                                                const TPoint& APoint) const;
  virtual TPoint CreateLogicalPoint(const TRect& AClientBounds, const TPoint& APoint) const;
  virtual TRect CreateLogicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const;
  virtual TPoint CreatePhysicalPoint(const TdxPageViewInfo& APageViewInfo, const TPoint& APoint) const;
  virtual TRect CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const;
  TRect CreatePhysicalRectangle(const TRect& APageViewInfoClientBounds, const TRect& ABounds) const;
  // The frequent conversion while painting, without the transform; each value is made a 32-bit
  // float and truncated.
  virtual TRect CreatePhysicalRectangleFast(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const;
  // What of a page's content may be painted: its client area in layout units, rounded up, and
  // three quarters of the padding to the left and above.
  virtual TRect CalculatePageContentClipBounds(const TdxPageViewInfo& APageViewInfo) const;
  virtual TRect ExtendPageContentClipBounds(const TRect& ABounds) const;
  // The part of APageBounds inside the viewport's height, mapped proportionally onto ATarget.
  TRect CalculateVisiblePartBounds(const TRect& ATarget, const TRect& APageBounds) const;
  // The exporter that puts the page of APageViewInfo, exported within ABounds (layout units), on
  // APainter at the view's zoom. The draft and simple views limit it to the rows the viewport
  // shows; the simple view may also leave out a row the viewport cuts at its bottom.
  virtual std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> CreateDocumentLayoutExporter(
      TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
      const TRect& ABounds, const TdxPageViewInfo& APageViewInfo) const;

  // Hit tests. The core answers a result that reached no level when no page is under the
  // point; the others answer nothing unless the result reaches the level asked for.
  // While a text box's text is the request's piece table, a point inside that box is tested
  // against the box's own layout (in the box's unrotated frame, the request's logical point moved
  // there too), the result staying on the page that shows the box; elsewhere the page answers,
  // and a point in another part's area gives a result of that part's piece table.
  virtual std::unique_ptr<TdxRichEditHitTestResult> HitTestCore(TdxRichEditHitTestRequest& ARequest,
                                                                bool AStrictHitIntoPageBounds) const;
  std::unique_ptr<TdxRichEditHitTestResult> CalculateNearestPageHitTest(const TPoint& APoint,
                                                                        bool AStrictHitIntoPageBounds) const;
  std::unique_ptr<TdxRichEditHitTestResult> CalculateNearestCharacterHitTest(
      const TPoint& APoint, TdxCustomPieceTable* APieceTable) const;
  // The floating object of APage under a point in the page's layout units (a rotated object is
  // tested in its own unrotated frame, right and bottom edges outside): of those in front of the
  // text and those the text wraps around, then those behind it, the one laid out last in its
  // list, which is drawn on top of the others, of those APredicate accepts (any without one);
  // none when no object lies there. Every hit test records one in its result: a hit below the
  // page level an object anchored in the active piece table; a page-level hit the text box the
  // active piece table is the text of, else an object anchored in the active piece table, so a
  // picture stays selectable where no text is.
  using TdxFloatingObjectPredicate = std::function<bool(const TdxFloatingObjectBox&)>;
  static TdxFloatingObjectBox* FindFloatingObjectAt(const TdxPage& APage, const TPoint& ALogicalPoint,
                                                    const TdxFloatingObjectPredicate& APredicate = nullptr);

  platform::MulticastEvent<TdxRichEditView*> OnZoomChanging;
  platform::MulticastEvent<TdxRichEditView*> OnZoomChanged;
  platform::MulticastEvent<TdxRichEditView*> OnBackColorChanged;
  // The view asks the control to redraw.
  platform::MulticastEvent<TdxRichEditView*, TdxRefreshAction> OnRefreshRequested;

  // The caret of the control's document in this view, made at first use (and again when the
  // control's document is another one); none while the control has no document.
  TdxCaretPosition* CaretPosition();
  // Lays the visible area out now, unless the document is inside an update (its end does).
  void EnforceFormattingCompleteForVisibleArea();
  // The document belongs to the thread that made the view: any other thread is refused with
  // an invalid-operation error.
  void CheckExecutedAtUIThread() const;

 protected:
  virtual std::unique_ptr<TdxPageViewInfoGenerator> CreatePageViewInfoGenerator();
  // For the generators of the concrete views, which fill this collection.
  TdxRichEditViewPageViewInfoCollection& MutablePageViewInfos() { return FPageViewInfos; }
  virtual void OnZoomFactorChangedCore() {}
  virtual void OnResizeCore() {}

 private:
  // The hit test of a request whose piece table is a text box's text.
  std::unique_ptr<TdxRichEditHitTestResult> TextBoxHitTest(TdxRichEditHitTestRequest& ARequest,
                                                           std::unique_ptr<TdxRichEditHitTestResult> AResult,
                                                           TdxPage& APage) const;
  int32_t IndexOfLayoutPage(const TdxPage& APage) const;
  // Lays out one more page on this thread for a scroll that goes past the pages laid out so far
  // (not inside a model update); whether the layout grew.
  bool FormatAnotherPage();
  // The pages again at a new scale, then the control redraws.
  void PerformScaleFactorChanged();

  IdxRichEditControl* FControl;  // not owned
  std::unique_ptr<TdxCaretPosition> FCaretPosition;
  std::unique_ptr<TdxTableViewInfoController> FTableController;
  std::thread::id FUIThreadId = std::this_thread::get_id();
  TdxDocumentLayout* FDocumentLayout = nullptr;                      // not owned
  uint64_t FLayoutGeneration = 0;                                    // one more at each SetDocumentLayout
  TdxDocumentFormattingController* FFormattingController = nullptr;  // not owned
  std::unique_ptr<TdxRichEditViewVerticalScrollController> FVerticalScrollController;
  std::unique_ptr<TdxRichEditViewHorizontalScrollController> FHorizontalScrollController;
  std::unique_ptr<TdxRichEditViewPainterBase> FPainter;
  std::optional<bool> FAllowDisplayLineNumbers;  // the view's default until set
  TdxAlphaColor FBackColor = 0;
  float FZoomFactor = 1.0f;
  float FLayoutUnitScaleFactor = 1.0f;
  TRect FBounds;
  TdxRichEditViewPageViewInfoCollection FPageViewInfos{nullptr};
  std::unique_ptr<TdxPageViewInfoGenerator> FPageViewInfoGenerator;
  double FPageGapLayoutDpi = 300;  // the resolution of the generator's page gaps' layout units
  bool FPageViewInfoGenerationComplete = false;
  bool FPageViewInfoGenerationIsAboutToComplete = false;
  int32_t FOldFirstPageIndex = -1;
  int32_t FOldLastPageIndex = -1;
};

// The page-based views (draft, print layout): the number of pages the layout holds.
class TdxPageBasedRichEditView : public TdxRichEditView {
 public:
  using TdxRichEditView::TdxRichEditView;
  int32_t PageCount() const;
};

// The control's list of views, one per type in the order they were added.
class TdxRichEditCustomViewRepository {
 public:
  explicit TdxRichEditCustomViewRepository(IdxRichEditControl* AControl) : FRichEditControl(AControl) {}
  virtual ~TdxRichEditCustomViewRepository() = default;

  IdxRichEditControl* RichEditControl() const { return FRichEditControl; }
  int32_t ViewCount() const { return static_cast<int32_t>(FViews.size()); }
  // Raises "List index out of bounds (%d)" for an index outside 0..ViewCount-1.
  TdxRichEditView* GetView(int32_t AIndex) const;
  // The last view of that type, or none.
  TdxRichEditView* GetViewByType(TdxRichEditViewType AType) const;
  TdxRichEditView* AddView(std::unique_ptr<TdxRichEditView> AView);

 private:
  IdxRichEditControl* FRichEditControl;  // not owned
  std::vector<std::unique_ptr<TdxRichEditView>> FViews;
};
