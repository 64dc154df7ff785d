/*
 * Checks the spelling of visible laid-out pages and stores the misspelled words as marks in the
 * piece table they belong to. For each page the controller makes the header, the footer, the text
 * boxes and then the main text its current piece table in turn, and checks the range that the page
 * shows of it. Unchecked intervals are taken from the piece table's manager, passed to the shared
 * spell checker, and come back as errors through a callback. The layout steps at the end tie this
 * to formatting: they lay out, check, and lay out again when marks changed, all under one lock.
 * The current piece table is shared state, so ranges must be computed after it has been set.
 */
#include "richedit/control/SpellCheckerController.h"

#include <algorithm>
#include <climits>

#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Gives null when there is no control or no model, and callers take that as nothing to check.
TdxPieceTable* MainPieceTableOf(IdxInnerControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  return model ? static_cast<TdxPieceTable*>(model->MainPieceTable()) : nullptr;
}

// The spell checker knows a document by the visual control that shows it, the control the
// editing commands name; a control without one is known by itself.
void* SpellingKeyOf(IdxInnerControl* AControl) {
  auto* inner = dynamic_cast<TdxInnerRichEditControl*>(AControl);
  // The key is the address seen through this interface. A pointer to another base of the same
  // object can have a different address, so registration and lookup must use the same type.
  IdxRichEditControl* owner = inner && inner->Owner() ? inner->Owner()->GetRichEditControl() : nullptr;
  return owner ? static_cast<void*>(owner) : static_cast<void*>(AControl);
}

void ClearAreaErrors(TdxPageArea* AArea) {
  if (!AArea) return;
  for (int32_t c = 0; c < AArea->Columns().Count(); ++c) {
    TdxRowCollection& rows = AArea->Columns()[c]->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) rows[r]->ClearErrors();
  }
}

}  // namespace

// --- TdxSpellCheckerCustomController ----------------------------------------------------------

TdxSpellCheckerCustomController::TdxSpellCheckerCustomController(IdxInnerControl* AControl,
                                                                 TdxDocumentLayout* ADocumentLayout)
    : FControl(AControl), FPieceTable(MainPieceTableOf(AControl)), FDocumentLayout(ADocumentLayout) {}

// The early return spares the change hook when the table stays the same, for example on pages
// without header, footer or text boxes.
void TdxSpellCheckerCustomController::SetPieceTable(TdxPieceTable* APieceTable) {
  if (APieceTable == FPieceTable) return;
  FPieceTable = APieceTable;
  OnPieceTableChanged();
}

bool TdxSpellCheckerCustomController::CanCheck() const {
  return FDocumentLayout != nullptr && FControl != nullptr && FControl->IsEditable();
}

// Returns true when at least one page had text checked, which tells the caller to draw the marks
// again.
bool TdxSpellCheckerCustomController::CheckPages(int32_t) {
  if (!CanCheck()) return false;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  // Both ends are clamped to the pages that exist. With no pages the last index is -1 and the
  // first 0, so the loop does not run.
  const int32_t first = std::max(0, FDocumentLayout->FirstVisiblePageIndex());
  const int32_t last = std::min(FDocumentLayout->LastVisiblePageIndex(), pages.Count() - 1);
  bool changed = false;
  for (int32_t i = first; i <= last; ++i) {
    TdxPage* page = pages[i];
    // A page not laid out yet is checked once it is.
    if (!page || !page->SecondaryFormattingComplete()) continue;
    if (CheckPage(*page)) {
      // The page's marks are out of date on screen until the layout pass that CheckSpelling starts
      // after a true result.
      page->SetCheckSpellingComplete(false);
      changed = true;
    }
  }
  return changed;
}

// Each part sets its own piece table before asking for positions, because a log position has
// meaning only within its table. A part whose table is missing is skipped.
bool TdxSpellCheckerCustomController::CheckPage(TdxPage& APage) {
  bool changed = false;
  if (TdxPageArea* header = APage.Header()) {
    SetPieceTable(dynamic_cast<TdxPieceTable*>(header->PieceTable()));
    if (GetPieceTable()) changed |= CheckPageArea(*header, APage.PageIndex());
  }
  if (TdxPageArea* footer = APage.Footer()) {
    SetPieceTable(dynamic_cast<TdxPieceTable*>(footer->PieceTable()));
    if (GetPieceTable()) changed |= CheckPageArea(*footer, APage.PageIndex());
  }
  // The compound assignment evaluates its right side even when changed is already true. A
  // short-circuiting "or" would leave later parts of the page unchecked.
  changed |= CheckTextBoxes(APage);
  // The body belongs to the main table, and the parts above may have left another one, or null, as
  // the current table.
  SetPieceTable(MainPieceTableOf(FControl));
  if (!GetPieceTable() || APage.Areas().Empty()) return changed;
  const TdxDocumentModelPosition start = APage.GetFirstPosition(GetPieceTable());
  const TdxDocumentModelPosition end = APage.GetLastPosition(GetPieceTable());
  // An end before the start, or one at INT32_MAX, gives no usable range, so the body is left out.
  if (start.LogPosition() <= end.LogPosition() && end.LogPosition() != INT32_MAX)
    changed |= CheckRange(start, end, APage.PageIndex());
  return changed;
}

// Leaves the current piece table at that of the last box it visited, so CheckPage has to set the
// main one again afterwards.
bool TdxSpellCheckerCustomController::CheckTextBoxes(TdxPage& APage) {
  bool changed = false;
  // A text box lays its own text out on a page of its own, which the page's final formatting
  // draws with the marks of the text box's piece table.
  const auto check = [&](const TdxPageFloatingObjectList& AObjects) {
    for (int32_t i = 0; i < AObjects.Count(); ++i) {
      TdxFloatingObjectBox* box = AObjects[i];
      TdxDocumentLayout* layout = box ? box->DocumentLayout() : nullptr;
      // A box without a finished layout has no rows to take a range from.
      if (!layout || layout->Pages().Empty() || layout->Pages()[0]->Areas().Empty()) continue;
      TdxFloatingObjectAnchorRun* run = box->GetFloatingObjectRun();
      auto* content = run ? dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content()) : nullptr;
      // A box of a chain shows rows of the chain's story.
      TdxTextBoxContentType* text = content ? content->StoryTextBox() : nullptr;
      if (!text) continue;
      SetPieceTable(dynamic_cast<TdxPieceTable*>(text->PieceTable()));
      // The range comes from the box's own inner page, while the index passed on is that of the
      // page holding the box.
      if (GetPieceTable()) changed |= CheckPageArea(*layout->Pages()[0]->Areas()[0], APage.PageIndex());
    }
  };
  check(APage.BackgroundFloatingObjects());
  check(APage.FloatingObjects());
  check(APage.ForegroundFloatingObjects());
  return changed;
}

// Checks the part of the current piece table that the area shows. The caller must already have set
// the table the area belongs to.
bool TdxSpellCheckerCustomController::CheckPageArea(TdxPageArea& AArea, int32_t APageIndex) {
  const TdxDocumentModelPosition start = AArea.GetFirstPosition(GetPieceTable());
  const TdxDocumentModelPosition end = AArea.GetLastPosition(GetPieceTable());
  if (start.LogPosition() > end.LogPosition() || end.LogPosition() == INT32_MAX) return false;
  return CheckRange(start, end, APageIndex);
}

// --- TdxSpellCheckerController -----------------------------------------------------------------

TdxSpellCheckerController::TdxSpellCheckerController(IdxInnerControl* AControl,
                                                     TdxDocumentLayout* ADocumentLayout)
    : TdxSpellCheckerCustomController(AControl, ADocumentLayout),
      FIgnoreListManager(std::make_shared<TdxIgnoreListManager>(AControl->DocumentModel())),
      FSpellChecker(TdxSpellCheckerInstance::CurrentSpellChecker3()),
      FTextController(std::make_unique<TdxCheckAsYouTypeTextController>(AControl)),
      FSpellingKey(SpellingKeyOf(AControl)) {
  // The base constructor stores the piece table directly, without the change hook, so the text
  // controller has to be given it here.
  FTextController->SetPieceTable(GetPieceTable());
  if (!FSpellChecker) return;
  // A list still registered for this control is taken out first, so that errors are matched
  // against the list of this controller.
  FSpellChecker->UnregisterIgnoreList(FSpellingKey);
  FSpellChecker->RegisterIgnoreList(FSpellingKey, FIgnoreListManager);
  // Both listeners capture this, so their tokens are kept for the destructor to remove them.
  FOptionsToken =
      FSpellChecker->AddSpellingOptionsChangedListener([this](void*) { OnSpellingOptionsChanged(); });
  FDialogToken =
      FSpellChecker->AddDialogCheckModeChangeListener([this](void*) { OnDialogCheckModeChanged(); });
}

// The listeners must go before the object does, or the shared spell checker would call into a
// destroyed controller.
TdxSpellCheckerController::~TdxSpellCheckerController() {
  if (!FSpellChecker) return;
  FSpellChecker->RemoveSpellingOptionsChangedListener(FOptionsToken);
  FSpellChecker->RemoveDialogCheckModeChangeListener(FDialogToken);
  FSpellChecker->UnregisterIgnoreList(FSpellingKey);
}

// Checking while typing pauses as long as the spelling dialog is at work. The null test comes
// first because the last condition uses the spell checker.
bool TdxSpellCheckerController::CanCheck() const {
  return FSpellChecker && TdxSpellCheckerCustomController::CanCheck() && !FSpellChecker->IsDialogCheckMode();
}

// Keeps the text controller on the same table as this controller. Otherwise the spell checker
// would read words from one text while the marks went into another.
void TdxSpellCheckerController::OnPieceTableChanged() { FTextController->SetPieceTable(GetPieceTable()); }

void TdxSpellCheckerController::ResetCore() { FTextController->Reset(); }

void TdxSpellCheckerController::Reset() {
  ResetCore();
  OnSpellingOptionsChanged();
}

// While the dialog is at work the model is left alone, and the reset in OnDialogCheckModeChanged
// covers it when the mode changes. The text controller is reset in either case.
void TdxSpellCheckerController::OnSpellingOptionsChanged() {
  if (!FSpellChecker || !FSpellChecker->IsDialogCheckMode())
    if (TdxDocumentModel* model = Control()->DocumentModel()) model->ResetSpellCheck(0, INT32_MAX, false);
  FTextController->ResetSpellCheck(0, INT32_MAX);
}

// Runs on entering the dialog mode as well as on leaving it, and resets the whole document both
// times.
void TdxSpellCheckerController::OnDialogCheckModeChanged() {
  if (TdxDocumentModel* model = Control()->DocumentModel()) model->ResetSpellCheck(0, INT32_MAX, true);
}

// Asked after each reported error, to stop a check that has filled the table with marks. A table
// without a manager has no limit to exceed.
bool TdxSpellCheckerController::TooManyMisspellings() const {
  TdxRichEditSpellCheckerManager* manager =
      GetPieceTable() ? GetPieceTable()->SpellCheckerManager() : nullptr;
  return manager && manager->MisspelledIntervals().Count() > MaxMisspelledIntervals;
}

// Returns true when marks may have changed, including when the check was broken off.
bool TdxSpellCheckerController::CheckRange(const TdxDocumentModelPosition& AStart,
                                           const TdxDocumentModelPosition& AEnd, int32_t) {
  TdxPieceTable* pieceTable = GetPieceTable();
  TdxRichEditSpellCheckerManager* manager = pieceTable ? pieceTable->SpellCheckerManager() : nullptr;
  if (!manager || !FSpellChecker) return false;
  // The layout steps already hold this lock when they lead here, so it must be one that the same
  // thread can take again.
  const std::lock_guard lock(SpellCheckerLock());
  // This limit keeps a new check from starting, while the one in TooManyMisspellings stops a check
  // under way.
  if (manager->MisspelledIntervals().Count() > MaxMisspelledIntervalsToCheck) return false;
  TdxSpellCheckerWordIterator iterator(pieceTable);
  // The range is widened to whole words, since a word split by a page edge would otherwise be
  // checked as two fragments.
  const TdxDocumentModelPosition start =
      iterator.IsStartOfDocument(AStart) ? AStart : iterator.MoveToWordStart(AStart, false);
  TdxDocumentModelPosition end = AEnd;
  if (!iterator.IsEndOfDocument(AEnd)) {
    const TdxDocumentModelPosition wordEnd = iterator.MoveToWordEnd(AEnd);
    TdxDocumentModelPosition next = AEnd;
    iterator.MoveToNextChar(next);
    // The further of the two ends is taken. With AEnd at 9 inside a word that ends at 14 the end
    // is 14; if the word end is not beyond 9, the end is 10, so the character at AEnd is still
    // covered.
    end = wordEnd.LogPosition() >= next.LogPosition() ? wordEnd : next;
  }
  bool changed = false;
  if (!CheckUncheckedIntervals(start, end, changed)) {
    // A check that was broken off takes the drawn errors away from the pages up to this range.
    ClearErrorBoxes(0, AEnd.LogPosition());
    return true;
  }
  return changed;
}

// Returns false when a check was stopped early. AChanged is set as soon as there was something to
// check, even if no error turns up, because old marks may have gone.
bool TdxSpellCheckerController::CheckUncheckedIntervals(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        bool& AChanged) {
  TdxRichEditSpellCheckerManager* manager = GetPieceTable()->SpellCheckerManager();
  std::vector<std::unique_ptr<TdxUncheckedInterval>> intervals = manager->PopUncheckedIntervals(AStart, AEnd);
  // Text already checked leaves AChanged as it was, so an unchanged page does not ask for another
  // layout pass.
  if (intervals.empty()) return true;
  AChanged = true;
  FTextController->Reset();
  for (const auto& interval : intervals) {
    // Old marks go before the new check, or a word that has since been corrected would keep its
    // mark.
    manager->RemoveMisspelledIntervals(interval->Start(), interval->End());
    if (!CheckInterval(*interval)) return false;
  }
  return true;
}

bool TdxSpellCheckerController::CheckInterval(const TdxUncheckedInterval& AInterval) {
  const TdxSpellCheckerPositionPtr start = TdxDocumentPosition::Create(AInterval.Interval().Start());
  const TdxSpellCheckerPositionPtr end = TdxDocumentPosition::Create(AInterval.Interval().End());
  TdxPieceTable* pieceTable = GetPieceTable();
  // The callback runs for each error and returns false to stop the check. It captures locals by
  // reference, so it must not be kept beyond this call.
  return FSpellChecker->CheckRange(
      FSpellingKey, *FTextController, start, end, String(), [&](const IdxSpellingErrorInfo& AError) {
        const TdxSpellCheckerPositionPtr errorStart = AError.GetWordStartPosition();
        const TdxSpellCheckerPositionPtr errorEnd = AError.GetWordEndPosition();
        const TdxDocumentPosition* from = AsDocumentPosition(errorStart.get());
        const TdxDocumentPosition* to = AsDocumentPosition(errorEnd.get());
        // A word in a protected range is not the user's to correct: it is not marked.
        if (from && to && pieceTable->CanEditRange(from->GetLogPosition(), to->GetLogPosition()))
          AddMisspelling(errorStart, errorEnd, AError.GetError(), AError.GetWord());
        return !TooManyMisspellings();
      });
}

void TdxSpellCheckerController::AddMisspelling(const TdxSpellCheckerPositionPtr& AStart,
                                               const TdxSpellCheckerPositionPtr& AEnd,
                                               TdxSpellingError AErrorType, const String& AWord) {
  // Ignored words are dropped before anything is stored, so they do not count towards the limit.
  if (FIgnoreListManager->Contains(AWord, AStart, AEnd)) return;
  TdxRichEditSpellCheckerManager* manager = GetPieceTable()->SpellCheckerManager();
  const TdxDocumentModelPosition start = DocumentPositionOf(AStart.get()).GetActualPosition();
  const TdxDocumentModelPosition end = DocumentPositionOf(AEnd.get()).GetActualPosition();
  // An empty or reversed range would give a mark that covers no text.
  if (end.LogPosition() <= start.LogPosition()) return;
  // A word reaching past the interval that was checked replaces an older mark over it.
  manager->MisspelledIntervals().RemoveRange(start.LogPosition(), end.LogPosition());
  manager->CreateMisspelledInterval(start, end, AErrorType);
}

// Works through the pages from the first one up to ATo and removes the errors from the rows of
// header, footer and body.
void TdxSpellCheckerController::ClearErrorBoxes(int32_t, int32_t ATo) {
  TdxDocumentLayout* layout = DocumentLayout();
  if (!layout) return;
  TdxPageCollection& pages = layout->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    TdxPage* page = pages[i];
    // A page without areas has no first position to compare.
    if (!page || page->Areas().Empty()) continue;
    // Pages follow each other in text order, so the first one starting behind ATo ends the loop.
    // With ATo at 500, a page starting at 500 is still cleared and one starting at 501 is not.
    if (page->GetFirstPosition(GetPieceTable()).LogPosition() > ATo) break;
    ClearAreaErrors(page->Header());
    ClearAreaErrors(page->Footer());
    for (int32_t a = 0; a < page->Areas().Count(); ++a) ClearAreaErrors(page->Areas()[a]);
    page->SetCheckSpellingComplete(true);
  }
}

// --- TdxSpellCheckingLayoutSteps ---------------------------------------------------------------

bool TdxSpellCheckingLayoutSteps::PerformSecondaryLayout(int32_t AFrom, int32_t ATo, int32_t AMaxPages) {
  const std::lock_guard lock(SpellCheckerLock());
  // The pages' text is checked once the pass has done them all.
  if (!FSteps.PerformSecondaryLayout(AFrom, ATo, AMaxPages)) return false;
  CheckSpelling();
  return true;
}

void TdxSpellCheckingLayoutSteps::PerformPendingSecondaryLayout() {
  const std::lock_guard lock(SpellCheckerLock());
  FSteps.PerformPendingSecondaryLayout();
  CheckSpelling();
}

// Must be called with the spell checker lock held, as both callers do. Without a controller it
// does nothing.
void TdxSpellCheckingLayoutSteps::CheckSpelling() {
  // The second pass goes straight to the wrapped steps. Calling this class's own method instead
  // would check the spelling again from within the check.
  TdxSpellCheckerCustomController* controller = FController;
  // The marks of the pages whose text was checked are drawn again in the same pass.
  if (controller && controller->CheckPages(0)) FSteps.PerformPendingSecondaryLayout();
}
