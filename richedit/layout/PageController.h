#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBoxHitTestCalculator;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxFloatingObjectsLayout;
class TdxPage;
class TdxPageCollection;
class TdxParagraphFramesLayout;
class TdxRichEditHitTestResult;
struct TdxRichEditHitTestRequest;
class TdxSection;
class TdxSimplePieceTable;
class TdxTablesController;

// Turns a section's page size and margins into the page rectangle and its client rectangle, in
// layout units.
class TdxPageBoundsCalculator {
 public:
  explicit TdxPageBoundsCalculator(TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxPageBoundsCalculator() = default;

  TdxDocumentModelUnitToLayoutUnitConverter* UnitConverter() const { return FUnitConverter; }
  virtual TRect CalculatePageBounds(const TdxSection& ASection) const;
  virtual TRect CalculatePageClientBounds(const TdxSection& ASection) const;
  virtual TRect CalculatePageClientBoundsCore(int32_t APageWidth, int32_t APageHeight, int32_t AMarginLeft,
                                              int32_t AMarginTop, int32_t AMarginRight,
                                              int32_t AMarginBottom) const;

  // The room for text a page keeps across and down when its margins leave none, in model units:
  // an inch, or the whole page when it is smaller.
  static constexpr int32_t MinTextExtent = 1440;
  // Two opposite margins of a page APageSize long, in model units. Margins that together take the
  // whole page or more, which page setup refuses, are reduced in proportion to each other until
  // they leave MinTextExtent for text; margins that leave any room stay. Margins that leave no
  // room would give rows of one character and pages of one row.
  static void KeepRoomForText(int32_t APageSize, int32_t& AMarginNear, int32_t& AMarginFar);
  // A page's side or margin in model units, held to the layout's longest length.
  int32_t HeldModelLength(int64_t AValue) const;

 private:
  TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

struct TdxCalculatePageOrdinalResult {
  int32_t PageOrdinal = 0;
  int32_t SkippedPageCount = 0;
};

// Owns the pages of one layout: creates each page with its bounds and numbering, follows the
// section being formatted and drops the pages an edit invalidated. The views derive their own
// controllers and supply the page bounds calculator and the header and footer formatting.
class TdxPageController {
 public:
  explicit TdxPageController(TdxDocumentLayout* ADocumentLayout);
  virtual ~TdxPageController();
  TdxPageController(const TdxPageController&) = delete;
  TdxPageController& operator=(const TdxPageController&) = delete;

  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  virtual TdxSection* CurrentSection() const { return FCurrentSection; }
  virtual int32_t CurrentSectionIndex() const { return FCurrentSectionIndex; }
  virtual void SetCurrentSectionIndex(int32_t AValue) { FCurrentSectionIndex = AValue; }
  virtual bool FirstPageOfSection() const { return FFirstPageOfSection; }
  virtual TdxPageCollection& Pages() const;
  // The main piece table; the header and footer controller answers its own.
  virtual TdxSimplePieceTable* PieceTable() const;
  virtual TdxDocumentModel* DocumentModel() const;
  int32_t PageCount() const;
  TdxPage* LastPage() const;

  TdxRichEditSectionStartType NextPageOrdinalType() const { return FNextPageOrdinalType; }
  bool NextSection() const { return FNextSection; }
  void SetNextSection(bool AValue) { FNextSection = AValue; }
  TdxPageBoundsCalculator* PageBoundsCalculator() const { return FPageBoundsCalculator.get(); }
  const TRect& PageBounds() const { return FPageBounds; }
  // The client rectangle of the page being built.
  const TRect& PageClientBounds() const { return FCurrentPageClientBounds; }
  int32_t PageLastRunIndex() const { return FPageLastRunIndex; }
  // Later runs may not go onto the page being built: the objects anchored in them leave it.
  void SetPageLastRunIndex(int32_t ARunIndex);
  void ResetPageLastRunIndex() { FPageLastRunIndex = INT32_MAX; }
  // Whether APage ended before the runs of objects a restart placed on it and that had to leave.
  bool PageEndedBeforeOrphanedObjects(const TdxPage* APage) const {
    return FPagesEndedBeforeOrphanedObjects.count(APage) > 0;
  }
  bool TableStarted() const { return FTableStarted; }
  // Pages that clearing drops go to the receiver instead of being freed; none frees them.
  void SetDroppedPagesReceiver(TdxPageCollection* AReceiver) { FDroppedPagesReceiver = AReceiver; }

  virtual bool IsLastPageEven() const;
  // The calculator that hit-tests this layout's pages, for one hit test; it fills AResult, which
  // stays the caller's. The engine's own searches columns side by side.
  virtual std::unique_ptr<TdxBoxHitTestCalculator> CreateHitTestCalculator(
      const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult);
  virtual void Reset(bool AKeepFloatingObjects);
  virtual TdxClearInvalidatedContentResult ClearInvalidatedContent(const TdxFormatterPosition& APos,
                                                                   int32_t AParagraphIndex,
                                                                   bool AKeepFloatingObjects,
                                                                   bool AEmptyCurrentRow);
  virtual TdxCompleteFormattingResult CompleteCurrentPageFormatting();
  virtual void CorrectLastPageOrdinal(int32_t AParagraphIndex, int32_t APageIndex);
  // The lowest section index at most ASectionIndex from which every section up to it ends in a
  // hidden section mark: such sections lay out as one with the next.
  int32_t FindSectionAfterVisibleBreak(int32_t ASectionIndex) const;
  virtual void BeginNextSectionFormatting(int32_t ASectionIndex);
  virtual void RestartFormattingFromTheStartOfSection();
  virtual TRect CalculatePageBounds(const TdxSection& ASection) const;
  virtual void RestartFormattingFromTheMiddleOfSectionCore(TdxSection* ASection);
  virtual void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  virtual TdxPage* GetNextPage(bool AKeepFloatingObjects);
  virtual TdxCalculatePageOrdinalResult CalculatePageOrdinal(bool AFirstPageOfSection) const;
  virtual TdxCalculatePageOrdinalResult CalculatePageOrdinalCore(int32_t APreviousPageOrdinal,
                                                                 int32_t ANumSkippedPages,
                                                                 bool AFirstPageOfSection) const;
  virtual void FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded);
  void RemoveLastPage();

  // The floating objects and paragraph frames of the page being built. While a table runs over
  // several pages each page keeps a floating-objects layout of its own, so that a cell that goes
  // back to an earlier page of its row flows around that page's objects and adds its own there.
  TdxFloatingObjectsLayout* FloatingObjectsLayout() const { return FFloatingObjectsLayout; }
  // Makes ALayout current: the one of the page being built or one that an earlier page of the
  // running table keeps; any other (a part of a table laid out before) is ignored.
  void SetFloatingObjectsLayout(TdxFloatingObjectsLayout* ALayout);
  // The earlier pages of the running table that keep a floating-objects layout of their own.
  int32_t TablePageFloatingObjectsLayoutCount() const {
    return static_cast<int32_t>(FTablePageFloatingObjectsLayouts.size());
  }
  TdxParagraphFramesLayout* ParagraphFramesLayout() const { return FParagraphFramesLayout.get(); }
  // Hands the objects of the page being built over to the page; False when an object that a
  // restart placed has an anchor that did not reach the page.
  virtual bool AppendFloatingObjectsToPage(TdxPage* APage);
  void ClearFloatingObjectsLayout();
  void ClearParagraphFramesLayout();

  // While a table is formatted the completion of its pages waits for the table's end, so that a
  // row split over pages is finished before any of them is reported complete.
  void BeginTableFormatting();
  void EndTableFormatting();

  platform::MulticastEvent<const TdxPageFormattingCompleteEventArgs&> PageFormattingStarted;
  platform::MulticastEvent<const TdxPageFormattingCompleteEventArgs&> PageFormattingComplete;
  platform::MulticastEvent<> PageCountChanged;
  // Raised when the floating objects or paragraph frames layout is cleared or replaced: whoever
  // keeps the layout in hand takes it again.
  platform::MulticastEvent<> FloatingObjectsLayoutChanged;
  platform::MulticastEvent<> ParagraphFramesLayoutChanged;

  // Clearing for a restart at the start of a row: inside the table being laid out only the rows
  // of the current cell go (ClearOnlyTableCellRows); a restart before a top-level table leaves it
  // (ALeaveTable) and clears as ClearInvalidatedContent does.
  virtual TdxClearInvalidatedContentResult ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
      const TdxFormatterPosition& APos, int32_t AParagraphIndex, bool AKeepFloatingObjects,
      TdxTablesController* ATablesController, bool AEmptyCurrentRow, bool& ALeaveTable);

 protected:
  virtual void FormatPageHeader(TdxPage*, bool) {}
  virtual void FormatPageFooter(TdxPage*, bool) {}
  virtual void ApplyExistingHeaderAreaBounds(TdxPage*) {}
  virtual void ApplyExistingFooterAreaBounds(TdxPage*) {}
  virtual std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() = 0;
  virtual void PageContentFormattingComplete(TdxPage* APage);
  virtual void RaisePageFormattingStarted(TdxPage* APage);
  virtual void RaisePageFormattingComplete(TdxPage* APage);
  virtual void RaisePageCountChanged();
  virtual void RaiseParagraphFramesLayoutChanged();
  virtual void RaiseFloatingObjectsLayoutChanged();
  virtual std::unique_ptr<TdxPage> GetNextPageCore();
  virtual void ApplySectionStart(TdxSection* ASection);
  virtual TdxRichEditSectionStartType CalculateNextPageOrdinalType(const TdxSection& ASection) const;
  // Called once the derived class is complete: the page bounds calculator is virtual.
  void Initialize();

 private:
  TdxSection* FCurrentSection = nullptr;  // not owned
  TdxDocumentLayout* FDocumentLayout;     // not owned
  TRect FPageClientBounds;
  TdxRichEditSectionStartType FNextPageOrdinalType = TdxRichEditSectionStartType::Continuous;
  bool FFirstPageOfSection = false;
  bool FTableStarted = false;
  int32_t FCurrentSectionIndex = -1;
  std::unique_ptr<TdxPageBoundsCalculator> FPageBoundsCalculator;
  TRect FCurrentPageClientBounds;
  TRect FPageBounds;
  int32_t FPageLastRunIndex = INT32_MAX;
  int32_t FPagesBeforeTable = 0;
  bool FNextSection = false;
  TdxPageCollection* FDroppedPagesReceiver = nullptr;  // not owned
  // Only compared, never followed: a page freed since is a page nobody asks about.
  std::unordered_set<const TdxPage*> FPagesEndedBeforeOrphanedObjects;
  // Each page left by the running table hands the objects it collected over to the page again
  // once the table ends (or is cleared), and forgets its layout.
  void FlushTablePageFloatingObjectsLayouts();

  struct TdxTablePageFloatingObjectsLayout {
    TdxRefPtr<TdxPage> Page;
    std::unique_ptr<TdxFloatingObjectsLayout> Layout;
  };
  std::unique_ptr<TdxFloatingObjectsLayout> FPageFloatingObjectsLayout;  // of the page being built
  std::vector<TdxTablePageFloatingObjectsLayout> FTablePageFloatingObjectsLayouts;
  TdxFloatingObjectsLayout* FFloatingObjectsLayout;  // the current one of the above
  std::unique_ptr<TdxParagraphFramesLayout> FParagraphFramesLayout;
};
