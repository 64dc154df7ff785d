#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "richedit/layout/ColumnBalancing.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DroppedPages.h"
#include "richedit/layout/KeptParagraphRows.h"
#include "richedit/layout/KeptRows.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxDocumentLayout;
class TdxDocumentModel;
class TdxMeasuredParagraphs;
class TdxPage;
class TdxPieceTable;
class TdxRowsController;
class TdxRow;
class TdxCustomParagraph;
class TdxParagraph;
class TdxRowCollection;

// A page whose secondary formatting must be redone, because its page count changed.
class TdxResetSecondaryFormattingForPageArgs {
 public:
  TdxResetSecondaryFormattingForPageArgs(TdxPage* APage, int32_t APageIndex)
      : FPage(APage), FPageIndex(APageIndex) {}
  TdxPage* Page() const { return FPage; }
  int32_t PageIndex() const { return FPageIndex; }

 private:
  TdxPage* FPage;  // not owned
  int32_t FPageIndex;
};

// Owns the page, page-area, column and rows controllers of one piece table's layout, resets the
// layout after model changes, restarts formatting at section, page and row boundaries, and
// publishes the page formatting events and the page count. Each view derives its own and supplies
// the four controllers; the derived constructor calls Initialize. While formatting runs, laid-out
// pages learn the growing page count only once it has grown by an eighth (at least every 101st
// change); the end of formatting tells every page the final count.
class TdxDocumentFormattingController {
 public:
  TdxDocumentFormattingController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable);
  virtual ~TdxDocumentFormattingController();
  TdxDocumentFormattingController(const TdxDocumentFormattingController&) = delete;
  TdxDocumentFormattingController& operator=(const TdxDocumentFormattingController&) = delete;

  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxDocumentModel* DocumentModel() const;
  TdxPageController* PageController() const { return FPageController.get(); }
  TdxPageAreaController* PageAreaController() const { return FPageAreaController.get(); }
  TdxColumnController* ColumnController() const { return FColumnController.Get(); }
  void SetColumnController(TdxColumnController* AValue);
  TdxRowsController* RowsController() const { return FRowsController.get(); }
  int32_t PageCount() const { return FPageController->PageCount(); }
  // The page count the document was last told (what a page-count field shows).
  int32_t DocumentPageCount() const { return FDocumentPageCount; }

  virtual void ClearPages();
  virtual void RemovePagesFrom(int32_t AIndex);
  virtual void Reset(bool AKeepFloatingObjects);
  // AFrom becomes the visible position from which formatting resumes; the result is the first
  // position whose page is no longer valid.
  virtual TdxDocumentModelPosition ResetFrom(TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects);
  // The same after an edit of the range up to AChangeEnd: the pages dropped after the changed one
  // are kept aside, so that TryRestoreDroppedPages can put them back once the layout formatted
  // again meets them.
  TdxDocumentModelPosition ResetFrom(TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects,
                                     const TdxDocumentModelPosition& AChangeEnd);
  // Called by the formatting run when it has just begun a page: when the old page kept aside
  // starts exactly there (shifted by the edit) with the same section, numbering and line numbers,
  // the fresh page is replaced by the kept pages and the layout is complete (true).
  bool TryRestoreDroppedPages();
  int32_t DroppedPageCount() const { return FDroppedPages.Count(); }
  // Called by the formatting run as it begins the paragraph AParagraphIndex. The rows of the
  // edited page that followed the edited paragraph were kept aside by the reset; when the edited
  // paragraph now ends where it ended before, those rows stand again as they stood, the page ends
  // as it ended, and the kept pages follow it (or the page was the document's last): the layout
  // is complete (true). Otherwise the kept rows go and the page is laid out on.
  // ANewEnd, when not -1, is where in the page's column the rows laid out anew end and rows
  // that were finally formatted before begin, ahead of the kept ones.
  bool TryRestoreKeptRows(int32_t AParagraphIndex, int32_t ANewEnd = -1);
  int32_t KeptRowCount() const { return FKeptRows.Count(); }
  // The last log position of the text that the frames and floating objects placed on the page
  // under way are anchored in; -1 when none is. A restart due to one of them lays the page out
  // again from above its anchor with the object kept where it stands, its run index and (for a
  // frame) its own rows laid out already: an edit between the layout and the anchor changes them.
  // Read after an edit, the indices still count the runs and paragraphs of before it; those of an
  // object after the edit name its paragraph or a later one, so the answer never falls short of it.
  int32_t PlacedObjectsEndLogPosition() const;
  // Called by the formatting run after each row it ends inside the paragraph that the last reset
  // lays out from one of its rows. The paragraph's rows from that row on were kept aside by the
  // reset; when the row just ended ends where one of them ended, with the same boxes (moved by
  // the edit) at the same place, and the paragraph's boxes after it are those the kept rows after
  // that one show, the kept rows stand again showing the paragraph's new boxes, and the rows and
  // pages after the paragraph follow as TryRestoreKeptRows puts them back: the layout is
  // complete (true). Otherwise the layout goes on.
  bool TryRestoreParagraphRows();
  int32_t KeptParagraphRowCount() const { return FParagraphRows.Count(); }
  // How often the layout since the controller was made took the rest of an edited paragraph
  // from its kept rows; for tests.
  int32_t ParagraphRowRestoreCount() const { return FParagraphRowRestoreCount; }
  // The old pages the formatting since the last reset put back.
  int32_t RestoredPageCount() const { return FRestoredPageCount; }
  // Where the last reset after an edit inside one paragraph lets the layout go on from the start
  // of one of its rows, the rows above it kept; -1 when the layout goes on from a paragraph's
  // start. The formatter's restart in that paragraph takes it.
  int32_t RowRestartLogPosition() const { return FRowRestartLogPosition; }
  // The paragraphs measured last, which the next measurement of one of them keeps the unchanged
  // runs' boxes of; forgotten by a reset of the whole layout.
  TdxMeasuredParagraphs* MeasuredParagraphs() const { return FMeasuredParagraphs.get(); }
  int32_t TakeRowRestartLogPosition() { return std::exchange(FRowRestartLogPosition, -1); }
  // The page an edit laid out again in part, finally formatted before the edit: only the rows of
  // its column from AFirstRow up to AEndRow are new, the others stand as they were formatted.
  // Nil when the layout since the last reset made every page it completed anew. Taken once.
  TdxPage* TakePartlyNewPage(int32_t& AFirstRow, int32_t& AEndRow);
  virtual void ResetFromTheStartOfRowAtCurrentPage(const TdxDocumentModelPosition& AFrom,
                                                   bool AKeepFloatingObjects, bool AForceRestart);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage(
      TdxClearInvalidatedContentResult AClearContentResult, const TdxDocumentModelPosition& AFrom);
  // The section ending at the paragraph AParagraphIndex has its columns balanced
  // (TdxColumnBalancing): true when they are to be laid out again from AFrom.
  bool BalanceColumnsAtParagraphEnd(int32_t AParagraphIndex, TdxDocumentModelPosition& AFrom) {
    return FColumnBalancing.AtParagraphEnd(*this, AParagraphIndex, AFrom);
  }
  const TdxColumnBalancing& ColumnBalancing() const { return FColumnBalancing; }
  virtual TdxDocumentModelPosition EnsurePositionVisible(TdxDocumentModelPosition& APos);
  virtual TdxDocumentModelPosition EnsureParagraphVisible(TdxDocumentModelPosition& APos);
  virtual TdxDocumentModelPosition EnsureRunVisible(TdxDocumentModelPosition& APos);
  virtual TdxClearInvalidatedContentResult ClearInvalidatedContent(const TdxDocumentModelPosition& AFrom,
                                                                   bool ARoundToParagraphBoundary,
                                                                   bool AKeepFloatingObjects);
  virtual TdxClearInvalidatedContentResult ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
      const TdxDocumentModelPosition& AFrom, bool ARoundToParagraphBoundary, bool AKeepFloatingObjects);
  virtual TdxDocumentModelPosition CleanupEmptyBoxesForCurrentPage(const TdxDocumentModelPosition& AFrom);
  virtual TdxDocumentModelPosition CleanupEmptyBoxes(const TdxDocumentModelPosition& AFrom);
  TdxFormatterPosition CreateFormatterPosition(const TdxDocumentModelPosition& AFrom,
                                               bool ARoundToParagraphBoundary) const;
  virtual void BeginNextSectionFormatting(int32_t ASectionIndex);
  virtual void RestartFormattingFromTheStartOfSection();
  virtual void RestartFormattingFromTheMiddleOfSection();
  bool PositionSectionBreakAfterParagraphBreak(int32_t AParagraphIndex, int32_t ARunIndex) const;
  void SetPageCount(int32_t APageCount, bool APrimaryFormattingFinished);
  virtual void NotifyDocumentFormattingComplete();
  virtual void OnParagraphFormattingComplete(int32_t) {}

  platform::MulticastEvent<> PageCountChanged;
  platform::MulticastEvent<const TdxResetSecondaryFormattingForPageArgs&> ResetSecondaryFormattingForPage;
  platform::MulticastEvent<const TdxPageFormattingCompleteEventArgs&> PageFormattingStarted;
  platform::MulticastEvent<const TdxPageFormattingCompleteEventArgs&> PageFormattingComplete;

 protected:
  virtual std::unique_ptr<TdxPageController> CreatePageController() = 0;
  virtual std::unique_ptr<TdxPageAreaController> CreatePageAreaController();
  virtual TdxRefPtr<TdxColumnController> CreateColumnController() = 0;
  virtual std::unique_ptr<TdxRowsController> CreateRowController() = 0;
  virtual void RaisePageFormattingStarted(TdxPage* APage);
  virtual void RaisePageFormattingComplete(TdxPage* APage, bool ADocumentFormattingComplete);
  virtual void RaisePageCountChanged() { PageCountChanged.Invoke(); }
  virtual void RaiseResetSecondaryFormattingForPage(TdxPage* APage, int32_t APageIndex);
  virtual void OnPageFormattingComplete(TdxPage* APage);
  // The page controller replaced or cleared a layout: the rows controller takes it again.
  virtual void OnFloatingObjectsLayoutChanged();
  virtual void OnParagraphFramesLayoutChanged();
  // Creates the controllers and resets them; the factories are virtual.
  void Initialize();

 private:
  TdxColumn* LastColumn() const;
  TdxFormatterPosition ClearControllers(const TdxFormatterPosition& APos, int32_t AParagraphIndex);
  TdxDocumentModelPosition EnsureTopLevelParagraph(const TdxDocumentModelPosition& APos) const;
  TdxDocumentModelPosition ResetFromCore(TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects);
  void RememberLayoutExtent();
  void DropKeptPages();
  void DropKeptRows();
  // The steps of ResetFrom after an edit (which asks TdxRestartSearch where a layout under way
  // goes on from): the rows after the edited paragraph on its page kept, the reset itself while
  // the page controller drops its pages into the kept ones (a failed reset keeps nothing), and the
  // kept pages that the kept rows of the edited paragraph reach taken with those rows.
  void KeepRowsOfEditedPage(const TdxDocumentModelPosition& AFrom, const TdxDocumentModelPosition& AChangeEnd,
                            int32_t ARunDelta, int32_t AParagraphDelta);
  TdxDocumentModelPosition ResetFromCoreDroppingPages(TdxDocumentModelPosition& AFrom,
                                                      bool AKeepFloatingObjects);
  void KeepPagesOfParagraphRows();
  // The steps of ResetFromCore: AFrom moved back to where the layout can go on from, the row of
  // the edited paragraph it goes on from (true when one), and the last page laid out again.
  void MoveBackToRestartPosition(TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects);
  bool MoveToRowRestart(TdxDocumentModelPosition& AFrom, int32_t ARowRestartParagraph);
  TdxDocumentModelPosition RestartOnLastPage(TdxPage& APage, const TdxDocumentModelPosition& ACleanedUp,
                                             const TdxDocumentModelPosition& AFrom,
                                             TdxClearInvalidatedContentResult ACleared);
  // The start of the row from which the edited paragraph AParagraphIndex is laid out again
  // (TdxKeptParagraphRows::Keep): the paragraph is measured again here. The paragraph's start
  // when no row can be kept.
  TdxDocumentModelPosition FindRowRestartPosition(int32_t AParagraphIndex);
  // The paragraph holds its boxes as measured now: measured here when an edit invalidated them;
  // false when it cannot be.
  bool MeasureForRowRestart(TdxParagraph& AParagraph);
  TdxDocumentModelPosition NarrowChangeEnd(const TdxDocumentModelPosition& AFrom,
                                           const TdxDocumentModelPosition& AChangeEnd) const;
  // Whether the kept rows stand again after the rows of APage's column laid out up to the
  // paragraph AParagraphIndex: nothing but rows is laid out there.
  bool KeptRowsStandAgain(TdxPage& APage, int32_t AParagraphIndex) const;
  // The kept rows of the edited paragraph from AFrom on stand again: on the edited page, with
  // the rows or the page end after them, or on the pages after it that they reach.
  bool RestoreParagraphRowsOnEditedPage(size_t AFrom);
  bool RestoreParagraphRowsOnLaterPages(size_t AFrom);
  // After the rows of APage's one column stand again as they stood up to its end (from
  // ARestoredFrom on; the rows before ANewEnd were laid out anew): when the page ends as it
  // ended, the kept pages that followed it follow it again, or it was the document's last page,
  // and the layout is complete (true). Otherwise the rows from ARestoredFrom on go again.
  bool CompletePageAsItWas(TdxPage& APage, TdxRowCollection& ARows, int32_t ARestoredFrom, int32_t ANewEnd);
  bool EndsAsItEnded(TdxPage& APage) const;
  // APage, completed again by kept rows, is new only from the edit's row up to ANewEnd when the
  // rows before the edit's stand as they were finally formatted.
  void SetPartlyNewPage(TdxPage& APage, int32_t ANewEnd);
  // Puts the kept pages from AFirst on back after the layout's last page; the controllers go on
  // after them.
  void RestoreDroppedPagesFrom(int32_t AFirst);
  bool DroppedPagesEndInASection();
  // Counters without numbers yet start from the first section's note settings.
  void ApplyNoteStartingNumbers();

  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxPieceTable* FPieceTable;          // not owned
  std::unique_ptr<TdxPageController> FPageController;
  std::unique_ptr<TdxRowsController> FRowsController;
  std::unique_ptr<TdxPageAreaController> FPageAreaController;
  TdxRefPtr<TdxColumnController> FColumnController;
  int32_t FPageCountSinceLastResetSecondaryFormatting = 0;
  int32_t FDocumentPageCount = 0;
  // The model's extent the layout's run indexes refer to, and the pages kept aside by the last
  // reset.
  int32_t FLayoutRunCount = 0;
  int32_t FLayoutParagraphCount = 0;
  int32_t FLayoutEndLogPosition = 0;
  TdxDroppedPages FDroppedPages;
  int32_t FRestoredPageCount = 0;
  // The paragraph whose edit the reset under way may lay out from a row, and the row's start.
  int32_t FRowRestartParagraphIndex = -1;
  int32_t FRowRestartLogPosition = -1;
  // The rows the last reset left on the edited page when that page was finally formatted (-1
  // otherwise), and the page the kept rows completed again with the new rows among them.
  int32_t FEditedPageRowCount = -1;
  TdxRefPtr<TdxPage> FPartlyNewPage;
  int32_t FPartlyNewFirstRow = 0;
  int32_t FPartlyNewEndRow = 0;
  // The rows the last reset kept aside: those after the edited paragraph on its page, and the
  // edited paragraph's own from the row the layout goes on from; how often the latter stood again.
  TdxKeptRows FKeptRows;
  TdxKeptParagraphRows FParagraphRows;
  int32_t FParagraphRowRestoreCount = 0;
  std::unique_ptr<TdxMeasuredParagraphs> FMeasuredParagraphs;
  TdxColumnBalancing FColumnBalancing;
};
