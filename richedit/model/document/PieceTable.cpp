/*
 * Keeps the full text container of a document on top of the simple piece table: bookmarks, editing
 * permissions, tables, numbering, fields and range formatting. An edit typically checks its
 * arguments, opens an update bracket and often a history transaction on the document model, and
 * hands a history item to AddAndExecuteHistoryItem, so that undo can take the change back. Several
 * methods ending in Core hold the inner step without the bracket around it. Changes of runs and
 * paragraphs are told to bookmarks, permissions and the spell checker through one fan-out, while
 * table cells hear of paragraph changes through separate methods.
 */
#include "richedit/model/document/PieceTable.h"

#include <algorithm>
#include <set>
#include <typeinfo>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Collation.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/BookmarkHistoryItem.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/ParagraphListHistoryItem.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/PieceTableInserters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/formatting/ParagraphPropertiesModifier.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Editable-range checks

bool TdxRangeEditableChecker::CanEditRange(int32_t AStart, int32_t AEnd) const {
  // Without document protection the permissions are not consulted at all, so the whole text is
  // editable even where permission ranges exist.
  if (!FPieceTable->DocumentModel()->IsDocumentProtectionEnabled()) return true;
  return CheckPermissionsForDocument(*FPieceTable->RangePermissions(), AStart, AEnd);
}

bool TdxRangeEditableChecker::CheckPermissionsForDocument(const TdxRangePermissionCollection& APermissions,
                                                          int32_t AStart, int32_t AEnd) const {
  return CheckPermissionsCore(APermissions, AStart, AEnd,
                              [this](const TdxRangePermission& APermission, int32_t AFrom, int32_t ATo) {
                                return CheckInsidePermission(APermission, AFrom, ATo);
                              });
}

// Stops at the first permission that passes. The range must pass against one single permission:
// with permissions over 0 to 10 and 10 to 20, a containment check for 5 to 15 fails, as neither
// holds it alone. An empty collection gives false, so a protected document without permissions
// cannot be edited.
bool TdxRangeEditableChecker::CheckPermissionsCore(
    const TdxRangePermissionCollection& APermissions, int32_t AStart, int32_t AEnd,
    const std::function<bool(const TdxRangePermission&, int32_t, int32_t)>& ACheck) const {
  for (int32_t i = 0; i < APermissions.Count(); ++i)
    if (ACheck(*APermissions.GetItem(i), AStart, AEnd)) return true;
  return false;
}

bool TdxRangeEditableChecker::CheckInsidePermission(const TdxRangePermission& ARangePermission,
                                                    int32_t AStart, int32_t AEnd) const {
  // A caller may ask for a range reaching past the text, such as one saturated by
  // CanEditRangeLength. With the document ending at 99, a request for 10 to INT32_MAX is tested as
  // 10 to 99; unclipped, a permission over the whole text would fail to contain it.
  const int32_t end = std::min(AEnd, FPieceTable->DocumentEndLogPosition());
  return ARangePermission.Contains(AStart, end) && FPieceTable->IsPermissionGranted(ARangePermission);
}

bool TdxRangeEditableChecker::CheckIntersectsWithPermission(const TdxRangePermission& ARangePermission,
                                                            int32_t AStart, int32_t AEnd) const {
  // Asks for an overlap where CheckInsidePermission asks for containment, so a range that merely
  // touches on a granted permission can pass here and still not be editable as a whole.
  return ARangePermission.IntersectsWith(AStart, AEnd) && FPieceTable->IsPermissionGranted(ARangePermission);
}

// Text-box list

TdxTextBoxContentType* TdxTextBoxContentTypeList::GetItem(int32_t AIndex) const {
  // The check comes before the cast: a negative index turned into size_t would become a huge
  // offset into FItems.
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<size_t>(AIndex)];
}

// The list holds plain pointers and does not own the boxes. Null and a box already listed are
// ignored, so a single Remove is enough to take a box out again.
void TdxTextBoxContentTypeList::Add(TdxTextBoxContentType* AItem) {
  if (AItem != nullptr && !Contains(AItem)) FItems.push_back(AItem);
}

void TdxTextBoxContentTypeList::Remove(const TdxTextBoxContentType* AItem) {
  // A box that is not listed leaves the list as it is, so removing it twice has no further effect.
  auto found = std::find(FItems.begin(), FItems.end(), AItem);
  if (found != FItems.end()) FItems.erase(found);
}

// Construction

TdxPieceTable::TdxPieceTable(TdxCustomDocumentModel* ADocumentModel, TdxContentTypeBase* AContentType)
    : TdxSimplePieceTable(ADocumentModel, AContentType) {
  // The base made its own collections while it was being built; this table's paragraphs are of
  // the full kind.
  InitializeCollections();
  // Up to this point the members made below are still null, so whatever InitializeCollections
  // calls has to cope with that, as Clear does by testing each one before use.
  FBookmarks = std::make_unique<TdxBookmarkCollection>(this);
  FRangePermissions = std::make_unique<TdxRangePermissionCollection>(this);
  FSpellCheckerManager = CreateSpellCheckerManager();
  FRangeEditableChecker = std::make_unique<TdxRangeEditableChecker>(this);
  FTables = std::make_unique<TdxTableCollection>();
  FMyTables = std::make_unique<TdxTableCellsManager>(this);
  FCustomMarks = std::make_unique<TdxCustomMarkCollection>();
  FTextBoxes = std::make_unique<TdxTextBoxContentTypeList>();
  FCalculatorCache = std::make_unique<TdxNumberingListCalculatorCache>(DocumentModel());
  // The base chose its filter before this table existed; the navigation filter follows the same
  // setting.
  FNavigationVisibleTextFilter = CreateNavigationVisibleTextFilter(
      dynamic_cast<const TdxEmptyTextFilter*>(VisibleTextFilter()) != nullptr);
  RecreateTextInserter();
  FLayoutDependentTextInserter = std::make_unique<TdxLayoutDependentTextInserter>(this);
  FFootNoteRunInserter = std::make_unique<TdxFootNoteRunInserter>(this);
  FEndNoteRunInserter = std::make_unique<TdxEndNoteRunInserter>(this);
}

TdxPieceTable::~TdxPieceTable() {
  // Comes before the members are torn down: the deferred changes may outlive this table, and must
  // drop their reference to it while it is still whole. The document model therefore has to be
  // alive when a piece table is destroyed.
  if (TdxSimpleDocumentModelDeferredChanges* changes = SimpleDocumentModel()->DeferredChanges())
    changes->RemovePieceTable(this);
  // The members are released by hand, so that the order does not depend on how the class declares
  // them. The helpers that work on this table go first, the tables, bookmarks and permissions
  // after them.
  FFieldUpdater.reset();
  FNavigationVisibleTextFilter.reset();
  FLayoutDependentTextInserter.reset();
  FFootNoteRunInserter.reset();
  FEndNoteRunInserter.reset();
  // The tree names cells of the tables: it goes first.
  FMyTables.reset();
  FTables.reset();
  FTextBoxes.reset();
  FCustomMarks.reset();
  FSpellCheckerManager.reset();
  FBookmarks.reset();
  FRangePermissions.reset();
}

std::unique_ptr<TdxRichEditSpellCheckerManager> TdxPieceTable::CreateSpellCheckerManager() {
  return ContentType()->CreateSpellCheckerManager(this);
}

// Null is turned into an empty manager, so after this call the member is set whatever was passed.
// The previous manager is destroyed by the assignment, so pointers to it must not be kept.
void TdxPieceTable::SetSpellCheckerManager(std::unique_ptr<TdxRichEditSpellCheckerManager> AValue) {
  FSpellCheckerManager = AValue ? std::move(AValue) : std::make_unique<TdxEmptySpellCheckerManager>(this);
}

void TdxPieceTable::InitializeUncheckedInterval() {
  if (FSpellCheckerManager) FSpellCheckerManager->InitializeUncheckedInterval();
}

// A virtual call made while the base class is being constructed reaches the base's version, not
// this one. That is why the constructor has to build the collections a second time: only then is
// this override in effect.
std::unique_ptr<TdxParagraphBaseCollection> TdxPieceTable::CreateParagraphCollection() {
  return std::make_unique<TdxParagraphCollection>();
}

std::unique_ptr<TdxSimpleParagraph> TdxPieceTable::CreateParagraph() {
  return std::make_unique<TdxParagraph>(this);
}

std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> TdxPieceTable::CreateTextRunsDeletedHistoryItem() {
  return std::make_unique<TdxTextRunsDeletedHistoryItem>(this);
}

TdxDocumentModel* TdxPieceTable::DocumentModel() const {
  // The cast is unchecked: a piece table of this class must be created with a model that really is
  // a TdxDocumentModel, although the constructor accepts the more general type.
  return static_cast<TdxDocumentModel*>(TdxCustomPieceTable::DocumentModel());
}

// The position of the last character of the last paragraph, not the one after it: a last paragraph
// at 10 with length 5 gives 14. Without paragraphs the answer is 0. The permission and bookmark
// checks take this value as the end of the text.
int32_t TdxPieceTable::DocumentEndLogPosition() const {
  const TdxParagraph* last = Paragraphs()->Last();
  return last ? last->LogPosition() + last->Length() - 1 : 0;
}

// A text whose single paragraph has length 1 starts and ends at the same position, so the
// difference is 0 and it counts as empty. One character more gives 1 and it does not.
bool TdxPieceTable::IsEmpty() const { return DocumentEndLogPosition() - DocumentStartLogPosition() < 1; }

void TdxPieceTable::Clear() {
  TdxSimplePieceTable::Clear();
  if (FBookmarks) FBookmarks->Clear();
  if (FRangePermissions) FRangePermissions->Clear();
  if (FMyTables) FMyTables->Clear();
  if (FTables) FTables->Clear();
  if (FTextBoxes) FTextBoxes->Clear();
  if (FCalculatorCache) FCalculatorCache->Clear();
}

void TdxPieceTable::ResetParagraphs(int32_t AFrom, int32_t ATo) {
  TdxSimplePieceTable::ResetParagraphs(AFrom, ATo);
  // List counters are computed from the paragraphs, so cached ones may be stale after a reset. The
  // whole cache goes, not just AFrom to ATo, because a change in one paragraph can renumber those
  // after it.
  FCalculatorCache->Clear();
  // The tables holding the paragraphs size their columns again: their content may have changed
  // the widths it needs.
  if (FMyTables && AFrom <= ATo) FMyTables->ResetCachedTableLayoutInfo(AFrom, ATo);
}

void TdxPieceTable::AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) {
  // An unreferenced table is left out of the result, yet its text boxes are still walked below.
  // The search keeps a table that is reached by several paths from being listed twice.
  if ((AIncludeUnreferenced || ContentType()->IsReferenced()) &&
      std::find(AResult.begin(), AResult.end(), this) == AResult.end())
    AResult.push_back(this);
  // The text boxes anchored here; a copy, as a text box's own walk cannot change this list.
  const std::vector<TdxTextBoxContentType*> textBoxes = FTextBoxes->Items();
  // A box whose content is this very table is skipped, since the walk would otherwise call itself
  // without end.
  for (TdxTextBoxContentType* textBox : textBoxes)
    if (textBox->PieceTable() != this) textBox->PieceTable()->AddPieceTables(AResult, AIncludeUnreferenced);
}

// Unsupported content

void TdxPieceTable::CreateCustomMark(int32_t, void*) { TdxRichEditExceptions::RaiseNotImplemented(); }
// The methods of this group raise before touching anything, so a failed call leaves text and
// history unchanged.
void TdxPieceTable::CreateCustomMarkCore(int32_t, void*) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::DeleteCustomMark(TdxCustomMark*) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::DeleteCustomMarkCore(int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::InsertCustomMark(int32_t, TdxCustomMark*) {
  TdxRichEditExceptions::RaiseNotImplemented();
}
void TdxPieceTable::CreateComment(int32_t, int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::CreateCommentCore(int32_t, int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::DeleteComment(int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::DeleteCommentCore(int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::GetEntireComments(int32_t, int32_t) { TdxRichEditExceptions::RaiseNotImplemented(); }
void TdxPieceTable::GetFieldsInsideInterval(int32_t, int32_t) {
  TdxRichEditExceptions::RaiseNotImplemented();
}
void TdxPieceTable::MultipleSplitTextRun(const std::vector<int32_t>&) {
  TdxRichEditExceptions::RaiseNotImplemented();
}
void TdxPieceTable::ApplyListLevelIndexToParagraph(TdxParagraph&, int32_t) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

bool TdxPieceTable::CanContainCompositeContent() const { return !ContentType()->IsComment(); }

void TdxPieceTable::OnEndSetContent() {
  UpdateIntervals();
  FShouldForceUpdateIntervals = false;
}

// Brings both interval collections up to date at once, then clears the flag, as nothing is left
// that would need a forced update. The flag is cleared last, so it stays set if one of the updates
// raises.
void TdxPieceTable::UpdateIntervals() {
  FBookmarks->UpdateIntervals();
  FRangePermissions->UpdateIntervals();
  FShouldForceUpdateIntervals = false;
}

// Brackets an action that makes many edits, so that the interval collections can hold back their
// shifts until the end. The brackets close in the reverse order of opening, and TryFinally closes
// them even when the action raises; otherwise the collections would stay in deferred mode.
void TdxPieceTable::RunWithDeferredIntervalShifts(const std::function<void()>& AAction) {
  FBookmarks->BeginDeferredEditShifts();
  FRangePermissions->BeginDeferredEditShifts();
  platform::TryFinally(AAction, [&] {
    FRangePermissions->EndDeferredEditShifts();
    FBookmarks->EndDeferredEditShifts();
  });
}

// Notification fan-out: bookmarks first, then permissions.

template <typename TNotify>
void TdxPieceTable::NotifyIntervals(TNotify ANotify) {
  // Bookmarks and permissions are dereferenced without a test, so no notification may arrive
  // before the constructor has made them. The spell checker alone may be missing.
  ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FBookmarks));
  ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FRangePermissions));
  if (FSpellCheckerManager)
    ANotify(static_cast<IdxDocumentModelStructureChangedListener&>(*FSpellCheckerManager));
}

void TdxPieceTable::NotifyIntervalsParagraphInserted(int32_t ASectionIndex, int32_t AParagraphIndex,
                                                     int32_t ARunIndex, const TdxTableCell* ACell,
                                                     bool AIsParagraphMerged, int32_t AActualParagraphIndex,
                                                     int32_t AHistoryNotificationId) {
  // The table cells are not part of this fan-out: they learn of the new paragraph through
  // OnParagraphInsertedCore. A listener added to NotifyIntervals gets the run and paragraph events
  // of all the wrappers below as well.
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphInserted(this, ASectionIndex, AParagraphIndex, ARunIndex, ACell, AIsParagraphMerged,
                                  AActualParagraphIndex, AHistoryNotificationId);
  });
}

void TdxPieceTable::NotifyIntervalsParagraphRemoved(int32_t ASectionIndex, int32_t AParagraphIndex,
                                                    int32_t ARunIndex, int32_t AHistoryNotificationId) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphRemoved(this, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxPieceTable::NotifyIntervalsParagraphMerged(int32_t ASectionIndex, int32_t AParagraphIndex,
                                                   int32_t ARunIndex, int32_t AHistoryNotificationId) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnParagraphMerged(this, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxPieceTable::NotifyIntervalsRunInserted(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                                               int32_t AHistoryNotificationId) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunInserted(this, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxPieceTable::NotifyIntervalsRunRemoved(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ALength,
                                              int32_t AHistoryNotificationId) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunRemoved(this, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxPieceTable::NotifyIntervalsRunSplit(int32_t AParagraphIndex, int32_t ARunIndex,
                                            int32_t ASplitOffset) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunSplit(this, AParagraphIndex, ARunIndex, ASplitOffset);
  });
}

void TdxPieceTable::NotifyIntervalsRunJoined(int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                                             int32_t ASplitOffset, int32_t ATailRunLength) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunJoined(this, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxPieceTable::NotifyIntervalsRunMerged(int32_t AParagraphIndex, int32_t ARunIndex,
                                             int32_t ADeltaRunLength) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunMerged(this, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxPieceTable::NotifyIntervalsRunUnmerged(int32_t AParagraphIndex, int32_t ARunIndex,
                                               int32_t ADeltaRunLength) {
  NotifyIntervals([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunUnmerged(this, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

// Queries

TdxParagraph* TdxPieceTable::FindParagraph(int32_t ALogPosition) const {
  return Paragraphs()->GetItem(FindParagraphIndex(ALogPosition, true));
}

// The result points to bookmarks that the collection still owns, so it must not be kept across an
// edit that deletes bookmarks. Hidden ones are left out unless asked for.
TdxBookmarkList TdxPieceTable::GetBookmarks(bool AIncludeHiddenBookmarks) const {
  TdxBookmarkList result;
  for (int32_t i = 0; i < FBookmarks->Count(); ++i) {
    TdxBookmark* bookmark = FBookmarks->GetItem(i);
    if (AIncludeHiddenBookmarks || !bookmark->IsHidden()) result.push_back(bookmark);
  }
  return result;
}

TdxBookmarkBaseList TdxPieceTable::GetEntireBookmarks(int32_t AStart, int32_t ALength) const {
  return FBookmarks->GetEntireBookmarksCore(AStart, ALength);
}

TdxBookmarkBaseList TdxPieceTable::GetEntireRangePermissions(int32_t AStart, int32_t ALength) const {
  return FRangePermissions->GetEntireBookmarksCore(AStart, ALength);
}

bool TdxPieceTable::ShouldCheckWord(const TdxDocumentModelPosition& AStart,
                                    const TdxDocumentModelPosition& AEnd) const {
  if (!Runs()->GetItem(AStart.RunIndex())->NoProof()) return true;
  if (AStart.RunIndex() == AEnd.RunIndex()) return false;
  for (int32_t i = AStart.RunIndex() + 1; i < AEnd.RunIndex(); ++i)
    if (!Runs()->GetItem(i)->NoProof()) return true;
  return false;
}

// The counters come from the cache that Clear and ResetParagraphs empty. An edit that changes
// numbering without going through a reset has to see to the cache itself.
TdxNumberingListCounters TdxPieceTable::GetRangeListCounters(const TdxParagraph& AParagraph) const {
  return FCalculatorCache->GetRangeListCounters(AParagraph);
}

// Appends the number or bullet text only for the run that opens a listed paragraph, so a caller
// can pass run after run and get it once per paragraph. In a listed paragraph with runs 4 to 6,
// run 4 adds the text while 5 and 6 add nothing.
void TdxPieceTable::GetNumberingListText(int32_t ARunIndex, String& ASb) const {
  const TdxTextRunBase* run = Runs()->GetItem(ARunIndex);
  const auto* paragraph = static_cast<const TdxParagraph*>(run->Paragraph());
  if (paragraph->IsInList() && paragraph->FirstRunIndex() == ARunIndex)
    ASb += paragraph->GetNumberingListText();
}

String TdxPieceTable::GetPlainText(const TdxDocumentModelPosition& AStartPos,
                                   const TdxDocumentModelPosition& AEndPos) const {
  // An empty or reversed range gives an empty text, so the code below may rely on the start lying
  // before the end.
  if (AEndPos.LogPosition() <= AStartPos.LogPosition()) return String();
  const int32_t startOffset = AStartPos.GetRunOffset();
  const int32_t endOffset = AEndPos.GetRunOffset();
  const auto runText = [this](int32_t ARunIndex, int32_t AFrom, int32_t ATo) {
    const String text = GetRunPlainText(ARunIndex);
    // The run's plain text can be shorter than the asked end, and INT32_MAX stands for "to the end
    // of the run". From offset 2 of "Hello" the end becomes 5 and the result is "llo"; a start at
    // or past the end gives an empty string instead of an exception from substr.
    const int32_t to = std::min(ATo, static_cast<int32_t>(text.size()));
    return AFrom < to ? text.substr(static_cast<size_t>(AFrom), static_cast<size_t>(to - AFrom)) : String();
  };
  if (AStartPos.RunIndex() == AEndPos.RunIndex())
    return runText(AStartPos.RunIndex(), startOffset, endOffset);
  String result;
  const TdxParagraph* startParagraph = Paragraphs()->GetItem(AStartPos.ParagraphIndex());
  // The list text belongs in front of the paragraph's first character, so a range that starts
  // further inside the paragraph goes without it. A range within a single run has already returned
  // above and gets no list text either.
  if (AStartPos.LogPosition() == startParagraph->LogPosition())
    GetNumberingListText(AStartPos.RunIndex(), result);
  // The first run contributes its tail, the runs between are taken whole, and the last run
  // contributes its head. With a start in run 2 at offset 3 and an end in run 5 at offset 4, that
  // is run 2 from 3 on, runs 3 and 4, then four characters of run 5.
  result += runText(AStartPos.RunIndex(), startOffset, INT32_MAX);
  for (int32_t i = AStartPos.RunIndex() + 1; i < AEndPos.RunIndex(); ++i) {
    GetNumberingListText(i, result);
    result += GetRunPlainText(i);
  }
  // An end at offset 0 takes nothing from the last run. Without this test the list text of a
  // paragraph that merely follows the range would be appended to the result.
  if (endOffset > 0) {
    GetNumberingListText(AEndPos.RunIndex(), result);
    result += runText(AEndPos.RunIndex(), 0, endOffset);
  }
  return result;
}

// Cuts the range into runs the way GetPlainText does, but asks the predicate about each run first
// and adds no list text. The predicate gets the run index and decides for the whole run, so a part
// of a run cannot be filtered out.
String TdxPieceTable::GetFilteredPlainText(const TdxDocumentModelPosition& AStart,
                                           const TdxDocumentModelPosition& AEnd,
                                           const std::function<bool(int32_t)>& APredicate) const {
  if (AEnd.LogPosition() <= AStart.LogPosition()) return String();
  const auto runText = [this](int32_t ARunIndex, int32_t AFrom, int32_t ATo) {
    const String text = GetRunPlainText(ARunIndex);
    const int32_t to = std::min(ATo, static_cast<int32_t>(text.size()));
    return AFrom < to ? text.substr(static_cast<size_t>(AFrom), static_cast<size_t>(to - AFrom)) : String();
  };
  if (AStart.RunIndex() == AEnd.RunIndex())
    return APredicate(AStart.RunIndex())
               ? runText(AStart.RunIndex(), AStart.GetRunOffset(), AEnd.GetRunOffset())
               : String();
  String result;
  if (APredicate(AStart.RunIndex())) result += runText(AStart.RunIndex(), AStart.GetRunOffset(), INT32_MAX);
  for (int32_t i = AStart.RunIndex() + 1; i < AEnd.RunIndex(); ++i)
    if (APredicate(i)) result += GetRunPlainText(i);
  if (AEnd.GetRunOffset() > 0 && APredicate(AEnd.RunIndex()))
    result += runText(AEnd.RunIndex(), 0, AEnd.GetRunOffset());
  return result;
}

// Bookmarks

namespace {
// The document's update bracket, closed on every way out.
template <typename TBody>
decltype(auto) InPieceTableUpdate(TdxCustomDocumentModel* AModel, TBody&& ABody) {
  return AModel->RunInUpdate(std::forward<TBody>(ABody));
}

// The update bracket goes around the transaction: a BeginDocumentUpdate handler that raises
// stops the edit before it starts, and the end handlers run once the whole edit is one step,
// not after the first run or paragraph that opened a bracket of its own.
template <typename TBody>
decltype(auto) InPieceTableTransaction(TdxCustomDocumentModel* AModel, TBody&& ABody) {
  // The body's return value passes through both wrappers unchanged, which lets callers return a
  // pointer or nothing. Calls may be nested: several methods here open the bracket around others
  // that open it again.
  return AModel->RunInUpdate([&]() -> decltype(auto) {
    return TdxHistoryTransaction::Run(AModel->History(), std::forward<TBody>(ABody));
  });
}
}  // namespace

void TdxPieceTable::ApplyIntervalChanges(const TdxRunInfo& AInterval) {
  using A = TdxDocumentModelChangeAction;
  // The normalized ends keep the first run index at or below the last one, even for an interval
  // whose start lies after its end.
  ApplyChangesCore({A::Redraw, A::ResetSecondaryLayout}, AInterval.NormalizedStart().RunIndex(),
                   AInterval.NormalizedEnd().RunIndex());
}

TdxBookmark* TdxPieceTable::CreateBookmark(int32_t APosition, int32_t ALength, const String& AName) {
  // Adds the redraw to CreateBookmarkCore. The affected runs are read from the finished bookmark,
  // since its interval does not exist before the history item has run. A caller of the core method
  // has to request the redraw itself.
  return InPieceTableUpdate(DocumentModel(), [&] {
    TdxBookmark* bookmark = CreateBookmarkCore(APosition, ALength, false, AName);
    ApplyIntervalChanges(bookmark->Interval());
    return bookmark;
  });
}

TdxBookmark* TdxPieceTable::CreateBookmarkCore(int32_t APosition, int32_t ALength, bool AForceUpdateInterval,
                                               const String& AName) {
  // Only inside the text, as every other edit; a length past the end is cut at the end.
  if (APosition < 0 || APosition > DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"APosition", APosition);
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ALength", ALength);
  auto item = std::make_unique<TdxInsertBookmarkHistoryItem>(this);
  item->SetPosition(APosition);
  item->SetLength(ALength);
  item->SetBookmarkName(ValidateBookmarkName(AName));
  item->SetForceUpdateInterval(AForceUpdateInterval);
  // Ownership of the item moves to the history on the next line, so a plain pointer is kept to ask
  // it where the bookmark was put. This relies on the history keeping the item alive after
  // executing it.
  TdxInsertBookmarkHistoryItem* added = item.get();
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  return FBookmarks->GetItem(added->IndexToInsert());
}

String TdxPieceTable::ValidateBookmarkName(const String& AName) const {
  // With name resolution switched off the name is taken as it is, so duplicates can arise.
  if (!DocumentModel()->BookmarkOptions()->AllowNameResolution()) return AName;
  const platform::text::Collator collator(std::string(), true);
  const auto less = [&collator](const String& A, const String& B) { return collator.Compare(A, B) < 0; };
  // The set is ordered by the collator, so names that the collator finds equal count as the same
  // name here even when their characters differ. Changing the comparison changes which names are
  // seen as taken.
  std::set<String, decltype(less)> names(less);
  for (int32_t i = 0; i < FBookmarks->Count(); ++i) names.insert(FBookmarks->GetItem(i)->Name());
  if (names.find(AName) == names.end()) return AName;
  // Tries suffixes from 1 upwards until one is free: with "Mark" and "Mark_1" present, asking for
  // "Mark" gives "Mark_2". The loop ends because the set holds a finite number of names.
  for (int32_t counter = 1;; ++counter) {
    String candidate = platform::Format(u"%s_%d", {AName, counter});
    if (names.find(candidate) == names.end()) return candidate;
  }
}

void TdxPieceTable::DeleteBookmark(int32_t ABookmarkIndex) {
  InPieceTableUpdate(DocumentModel(), [&] {
    // The interval is copied first, because the bookmark that owns it is gone from the collection
    // when the redraw is requested two lines below.
    const std::unique_ptr<TdxRunInfo> interval = FBookmarks->GetItem(ABookmarkIndex)->Interval().Clone();
    DeleteBookmarkCore(ABookmarkIndex);
    ApplyIntervalChanges(*interval);
  });
}

void TdxPieceTable::DeleteBookmarkCore(int32_t ABookmarkIndex) {
  FBookmarks->GetItem(ABookmarkIndex);  // an index outside the collection fails before any history
  auto item = std::make_unique<TdxDeleteBookmarkHistoryItem>(this);
  item->SetDeletedBookmarkIndex(ABookmarkIndex);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

// Range permissions

void TdxPieceTable::ApplyDocumentPermission(int32_t AStart, int32_t AEnd,
                                            const TdxRangePermissionInfo& AInfo) {
  // A reversed range is silently ignored, while one with equal ends goes through as a permission
  // of length 0.
  if (AEnd < AStart) return;
  InPieceTableUpdate(DocumentModel(), [&] {
    auto item = std::make_unique<TdxInsertRangePermissionHistoryItem>(this);
    item->SetPosition(AStart);
    item->SetLength(AEnd - AStart);
    // Despite the setter's name this is no place in a collection but the index of the permission's
    // info in the document cache, the kind of value ExtractMergedRanges compares. Equal infos are
    // thereby recognised by comparing two numbers.
    item->SetIndexToInsert(
        TdxDocumentCache::Of(DocumentModel()).RangePermissionInfoCache()->GetItemIndex(AInfo));
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

void TdxPieceTable::RemoveDocumentPermission(int32_t AStart, int32_t AEnd,
                                             const TdxRangePermissionInfo& AInfo) {
  if (AEnd < AStart) return;
  InPieceTableUpdate(DocumentModel(), [&] {
    auto item = std::make_unique<TdxRemoveRangePermissionHistoryItem>(this);
    item->SetPosition(AStart);
    item->SetLength(AEnd - AStart);
    item->SetIndexToInsert(
        TdxDocumentCache::Of(DocumentModel()).RangePermissionInfoCache()->GetItemIndex(AInfo));
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

// Moves the permissions with the given info out of the table into a separate collection, where
// ranges can be added or removed without touching those of other users or groups. Until
// AppendMergedRanges puts them back they are missing from FRangePermissions, so the calls belong
// together.
std::unique_ptr<TdxRangePermissionMergedCollection> TdxPieceTable::ExtractMergedRanges(
    int32_t ARangePermissionInfoIndex) {
  auto result = std::make_unique<TdxRangePermissionMergedCollection>(this);
  // Runs backwards because Delete closes the gap. With matches at 1 and 2, a forward loop would
  // delete 1, see the second match move to 1 and step over it; from the end, the positions still
  // to be visited do not move.
  for (int32_t i = FRangePermissions->Count() - 1; i >= 0; --i) {
    if (FRangePermissions->GetItem(i)->Properties().Index() != ARangePermissionInfoIndex) continue;
    std::unique_ptr<TdxDocumentInterval> item = FRangePermissions->Delete(i, false);
    // Delete hands back the general interval type. The cast is right because this collection is
    // filled with TdxRangePermission objects, and release passes ownership on to the new pointer
    // without a copy.
    result->AddCore(std::unique_ptr<TdxRangePermission>(static_cast<TdxRangePermission*>(item.release())));
  }
  return result;
}

// Drains the collection from the front and hands ownership back to the table's own permissions.
// The argument is empty afterwards, so whatever is needed from it must be copied beforehand.
void TdxPieceTable::AppendMergedRanges(TdxRangePermissionMergedCollection& AMergedRanges) {
  while (AMergedRanges.Count() > 0) FRangePermissions->Add(AMergedRanges.Delete(0, false));
}

std::unique_ptr<TdxRangePermission> TdxPieceTable::CreateRangePermission(int32_t AStart, int32_t AEnd,
                                                                         int32_t ARangePermissionInfoIndex) {
  return std::make_unique<TdxRangePermission>(this, AStart, AEnd, ARangePermissionInfoIndex);
}

std::unique_ptr<TdxRunInfo> TdxPieceTable::ApplyDocumentPermissionCore(int32_t AStart, int32_t AEnd,
                                                                       int32_t ARangePermissionInfoIndex) {
  std::unique_ptr<TdxRangePermissionMergedCollection> merged = ExtractMergedRanges(ARangePermissionInfoIndex);
  merged->Add(CreateRangePermission(AStart, AEnd, ARangePermissionInfoIndex));
  // Cloned before AppendMergedRanges empties the collection. Taken after the Add, it shows the
  // first range with the new permission already in it, while RemoveDocumentPermissionCore copies
  // its range before the change.
  std::unique_ptr<TdxRunInfo> result = merged->Count() > 0 ? merged->GetItem(0)->Interval().Clone() : nullptr;
  AppendMergedRanges(*merged);
  return result;
}

std::unique_ptr<TdxRunInfo> TdxPieceTable::RemoveDocumentPermissionCore(int32_t AStart, int32_t AEnd,
                                                                        int32_t ARangePermissionInfoIndex) {
  std::unique_ptr<TdxRangePermissionMergedCollection> merged = ExtractMergedRanges(ARangePermissionInfoIndex);
  // Copied before Remove, which may shorten the range or take it away entirely. The result is null
  // when no permission carries this info, so the caller must test it.
  std::unique_ptr<TdxRunInfo> result = merged->Count() > 0 ? merged->GetItem(0)->Interval().Clone() : nullptr;
  merged->Remove(CreateRangePermission(AStart, AEnd, ARangePermissionInfoIndex));
  AppendMergedRanges(*merged);
  return result;
}

void TdxPieceTable::DeleteRangePermission(const TdxRangePermission& APermission) {
  auto item = std::make_unique<TdxDeleteRangePermissionHistoryItem>(this);
  // The item gets a copy of its own, so it does not depend on how long the caller's object lives.
  item->SetDeletedRangePermission(APermission.Clone());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

bool TdxPieceTable::IsPermissionGranted(const TdxRangePermission& ARangePermission) const {
  // Names are matched as other programs write them into files: letter case of A to Z only.
  const TdxAuthenticationOptions& options = *DocumentModel()->AuthenticationOptions();
  // The tests for empty options matter: a permission given to a group may name no user, and an
  // unset user name would then equal it and grant the range to anybody. The same holds for the
  // e-mail address, which is matched against the permission's user name too, and for the group
  // below.
  if (!options.UserName().empty() && platform::SameTextAscii(options.UserName(), ARangePermission.UserName()))
    return true;
  if (!options.EMail().empty() && platform::SameTextAscii(options.EMail(), ARangePermission.UserName()))
    return true;
  // Holds even when no user name, address or group has been set, so it needs no test for empty
  // options.
  if (platform::SameTextAscii(ARangePermission.Group(), u"Everyone")) return true;
  return !options.Group().empty() && platform::SameTextAscii(options.Group(), ARangePermission.Group());
}

bool TdxPieceTable::CanEditRange(int32_t AStart, int32_t AEnd) const {
  return FRangeEditableChecker->CanEditRange(AStart, AEnd);
}

bool TdxPieceTable::CanEditRangeLength(int32_t AStart, int32_t ALength) const {
  // The sum is formed in 64 bits and cut to the 32-bit range. Start 10 with length INT32_MAX would
  // overflow an int32_t; here it gives INT32_MAX, which CheckInsidePermission then clips to the
  // end of the text.
  return CanEditRange(AStart, platform::SaturateToInt32(static_cast<int64_t>(AStart) + ALength));
}

std::unique_ptr<TdxOwnedRangePermissionMergedCollection> TdxPieceTable::ObtainRangePermissionsMatchSelection()
    const {
  // The collection wants a non-const table, hence the cast in a const method. It is filled with
  // clones, so the caller may change or drop the result without affecting the permissions in use.
  // Without a selection the loop does not run and the result is empty.
  auto result = std::make_unique<TdxOwnedRangePermissionMergedCollection>(const_cast<TdxPieceTable*>(this));
  const TdxSimpleSelection* selection = DocumentModel()->Selection();
  for (int32_t i = 0; selection && i < FRangePermissions->Count(); ++i) {
    const TdxRangePermission& permission = *FRangePermissions->GetItem(i);
    if (permission.NormalizedStart() == selection->NormalizedStart() &&
        permission.NormalizedEnd() == selection->NormalizedEnd())
      result->AddCore(permission.Clone());
  }
  return result;
}

std::unique_ptr<TdxRangePermissionCollection> TdxPieceTable::ObtainRangePermissionsWithSelectionInside()
    const {
  auto result = std::make_unique<TdxRangePermissionCollection>(const_cast<TdxPieceTable*>(this));
  const TdxSimpleSelection* selection = DocumentModel()->Selection();
  for (int32_t i = 0; selection && i < FRangePermissions->Count(); ++i) {
    const TdxRangePermission& permission = *FRangePermissions->GetItem(i);
    // Wider than the match above: the selection may lie anywhere inside the permission, with equal
    // ends included. A permission over 5 to 20 is returned for a selection from 8 to 12, which
    // ObtainRangePermissionsMatchSelection would leave out.
    if (permission.Start() <= selection->NormalizedStart() && permission.End() >= selection->NormalizedEnd())
      result->Add(permission.Clone());
  }
  return result;
}

bool TdxPieceTable::CanEditSelection() const {
  const TdxSimpleSelection* selection = DocumentModel()->Selection();
  // The selection's positions count in its own piece table, so comparing them with the permissions
  // of another one, such as the main text against a text box, would be meaningless. This is tested
  // even before protection is looked at.
  if (!selection || selection->PieceTable() != this) return false;
  if (!DocumentModel()->IsDocumentProtectionEnabled()) return true;
  return CanEditRange(selection->NormalizedStart(), selection->NormalizedEnd());
}

// Range formatting

namespace {
// Called before the transaction is opened, so a bad argument raises without leaving a trace in the
// history. A length of 0 is an error too, not an empty edit.
void CheckRangeArguments(int32_t ALogPositionStart, int32_t ALength) {
  if (ALogPositionStart < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPositionStart", ALogPositionStart);
  if (ALength <= 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
}
}  // namespace

void TdxPieceTable::ApplyCharacterFormatting(int32_t ALogPositionStart, int32_t ALength,
                                             TdxRunPropertyModifierBase& AModifier) {
  CheckRangeArguments(ALogPositionStart, ALength);
  ApplyCharacterStyleCore(ALogPositionStart, ALength, AModifier);
}

void TdxPieceTable::ApplyCharacterStyle(int32_t ALogPositionStart, int32_t ALength, bool AResetProperties,
                                        int32_t AStyleIndex) {
  CheckRangeArguments(ALogPositionStart, ALength);
  TdxRunCharacterStyleModifier modifier(AStyleIndex, AResetProperties);
  ApplyCharacterStyleCore(ALogPositionStart, ALength, modifier);
}

void TdxPieceTable::ApplyCharacterStyleCore(int32_t ALogPositionStart, int32_t ALength,
                                            TdxRunPropertyModifierBase& AModifier) {
  InPieceTableTransaction(DocumentModel(), [&] {
    // Obtained inside the transaction, so that changes made to the runs while working out the
    // range are undone in the same step as the formatting.
    const std::unique_ptr<TdxRunInfo> info = ObtainAffectedRunInfo(ALogPositionStart, ALength);
    if (info->Start().RunIndex() < 0 || info->End().RunIndex() < info->Start().RunIndex()) return;
    ApplyRunModifier(*info, AModifier);
    // Comes after the modifier, as runs may have become equal to their neighbours only through the
    // new formatting. Joining before it would compare the old values and leave needless splits
    // behind. The run indices in info may no longer fit once runs have been joined.
    JoinEqualRuns(*info);
  });
}

void TdxPieceTable::ApplyParagraphFormatting(int32_t ALogPositionStart, int32_t ALength,
                                             TdxParagraphPropertyModifierBase& AModifier) {
  CheckRangeArguments(ALogPositionStart, ALength);
  ApplyParagraphFormattingCore(ALogPositionStart, ALength, AModifier);
}

void TdxPieceTable::ApplyParagraphFormattingCore(int32_t ALogPositionStart, int32_t ALength,
                                                 TdxParagraphPropertyModifierBase& AModifier) {
  InPieceTableTransaction(DocumentModel(), [&] {
    const std::unique_ptr<TdxRunInfo> info = FindRunInfo(ALogPositionStart, ALength);
    // The end paragraph is included, and a paragraph is changed as a whole even if the range
    // covers just one character of it.
    for (int32_t i = info->Start().ParagraphIndex(); i <= info->End().ParagraphIndex(); ++i)
      AModifier.ModifyParagraph(Paragraphs()->GetItem(i), i);
  });
}

namespace piece_table_detail {

template <typename TModifier>
auto ObtainMergedParagraphsValue(const TdxPieceTable& APieceTable, int32_t ALogPositionStart, int32_t ALength,
                                 const TModifier& AModifier) {
  // The first paragraph seeds the result and the others are merged into it one by one: for
  // paragraphs 3 to 5 the value of 3 is merged with that of 4, then with that of 5. The range must
  // therefore hold at least one paragraph.
  const std::unique_ptr<TdxRunInfo> info = APieceTable.FindRunInfo(ALogPositionStart, ALength);
  const int32_t first = info->Start().ParagraphIndex();
  auto result = AModifier.GetParagraphPropertyValue(APieceTable.Paragraphs()->GetItem(first));
  for (int32_t i = first + 1; i <= info->End().ParagraphIndex(); ++i)
    result =
        AModifier.Merge(result, AModifier.GetParagraphPropertyValue(APieceTable.Paragraphs()->GetItem(i)));
  return result;
}

}  // namespace piece_table_detail

std::unique_ptr<TdxMergedParagraphProperties> TdxPieceTable::ObtainMergedParagraphsProperties(
    int32_t ALogPositionStart, int32_t ALength, const TdxParagraphPropertiesModifier& AModifier) const {
  return piece_table_detail::ObtainMergedParagraphsValue(*this, ALogPositionStart, ALength, AModifier);
}

std::unique_ptr<TdxTabFormattingInfo> TdxPieceTable::ObtainMergedParagraphsTabFormattingInfo(
    int32_t ALogPositionStart, int32_t ALength, const TdxTabFormattingInfoModifier& AModifier) const {
  return piece_table_detail::ObtainMergedParagraphsValue(*this, ALogPositionStart, ALength, AModifier);
}

// Tells whether a range stands for whole paragraphs or for a piece of text inside one. It is true
// when the range spans two or more paragraphs, or covers one paragraph from its first character to
// its last, with or without the paragraph mark.
bool TdxPieceTable::ShouldApplyStyleToParagraphs(int32_t ALogPositionStart, int32_t ALength) const {
  const std::unique_ptr<TdxRunInfo> info = FindRunInfo(ALogPositionStart, ALength);
  const TdxDocumentModelPosition& start = info->Start();
  const TdxDocumentModelPosition& end = info->End();
  if (start.ParagraphIndex() != end.ParagraphIndex()) return true;
  // A run opens a paragraph when it is the first run of the table or follows a paragraph mark. The
  // order of the two tests keeps index -1 from being asked for.
  const bool atParagraphStart =
      start.RunIndex() == 0 ||
      dynamic_cast<const TdxParagraphRun*>(Runs()->GetItem(start.RunIndex() - 1)) != nullptr;
  if (!atParagraphStart || ALogPositionStart != start.RunStartLogPosition()) return false;
  if (dynamic_cast<const TdxParagraphRun*>(Runs()->GetItem(end.RunIndex()))) return true;
  // The range's end is its last character, not the position after it. A text run at 0 with length
  // 5 ends at 4, so a range ending at 4 with the paragraph mark in the next run covers the
  // paragraph, while one ending at 3 does not.
  const int32_t endRunLast = end.RunStartLogPosition() + Runs()->GetItem(end.RunIndex())->Length() - 1;
  if (end.LogPosition() != endRunLast) return false;
  return end.RunIndex() + 1 < Runs()->Count() &&
         dynamic_cast<const TdxParagraphRun*>(Runs()->GetItem(end.RunIndex() + 1)) != nullptr;
}

void TdxPieceTable::ApplyParagraphStyle(int32_t ALogPositionStart, int32_t ALength, int32_t AStyleIndex) {
  CheckRangeArguments(ALogPositionStart, ALength);
  if (!ShouldApplyStyleToParagraphs(ALogPositionStart, ALength)) {
    TdxRunCharacterStyleModifier modifier(AStyleIndex, true);
    ApplyCharacterStyleCore(ALogPositionStart, ALength, modifier);
    return;
  }
  InPieceTableTransaction(DocumentModel(), [&] {
    const std::unique_ptr<TdxRunInfo> info = FindRunInfo(ALogPositionStart, ALength);
    for (int32_t p = info->Start().ParagraphIndex(); p <= info->End().ParagraphIndex(); ++p)
      Paragraphs()->GetItem(p)->SetParagraphStyleIndex(AStyleIndex);
  });
}

void TdxPieceTable::ResetCharacterStyle(TdxTextRunBase* ARun, int32_t ARunIndex) {
  TdxRunCharacterStyleModifier modifier(-1, true);
  modifier.ModifyTextRun(ARun, ARunIndex);
}

// A paragraph's mark is its last run, so its formatting is copied from last run to last run. Both
// the style and the directly set properties are needed, as either can decide how the mark, and
// text typed in front of it, looks.
void TdxPieceTable::CopyCharacterPropertiesToParagraphMark(const TdxParagraph& ASourceParagraph,
                                                           TdxParagraph& ATargetParagraph) {
  const TdxTextRunBase* source = Runs()->GetItem(ASourceParagraph.LastRunIndex());
  TdxTextRunBase* target = Runs()->GetItem(ATargetParagraph.LastRunIndex());
  target->SetCharacterStyleIndex(source->CharacterStyleIndex());
  target->CharacterProperties()->CopyFrom(*source->CharacterProperties());
}

// Numbering

void TdxPieceTable::AddParagraphToList(int32_t AParagraphIndex, int32_t ANumberingListIndex,
                                       int32_t AListLevelIndex) {
  Paragraphs()->GetItem(AParagraphIndex);  // an index outside the tree fails before any history
  InPieceTableTransaction(DocumentModel(), [&] {
    auto item = std::make_unique<TdxAddParagraphToListHistoryItem>(this);
    item->SetParagraphIndex(AParagraphIndex);
    item->SetNumberingListIndex(ANumberingListIndex);
    item->SetListLevelIndex(AListLevelIndex);
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

void TdxPieceTable::AddNumberingListToParagraph(TdxParagraph& AParagraph, int32_t ANumberingListIndex,
                                                int32_t AListLevelIndex) {
  // Wraps AddParagraphToList and has the layout made anew, since a number changes the space its
  // paragraph takes. Both happen in one update bracket, so handlers at its end see the finished
  // state.
  InPieceTableUpdate(DocumentModel(), [&] {
    AddParagraphToList(AParagraph.Index(), ANumberingListIndex, AListLevelIndex);
    DocumentModel()->InvalidateDocumentLayout();
  });
}

void TdxPieceTable::RemoveParagraphFromList(int32_t AParagraphIndex) {
  Paragraphs()->GetItem(AParagraphIndex);
  InPieceTableTransaction(DocumentModel(), [&] {
    auto item = std::make_unique<TdxRemoveParagraphFromListHistoryItem>(this);
    item->SetParagraphIndex(AParagraphIndex);
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

void TdxPieceTable::RemoveNumberingFromParagraph(TdxParagraph& AParagraph) {
  // Raised before the bracket opens, so callers test IsInList first, as
  // DeleteNumerationFromParagraphAndChangeParagraphStyleCore does.
  if (!AParagraph.IsInList()) TdxRichEditExceptions::RaiseInvalidObjectValue(u"paragraph", &AParagraph);
  InPieceTableUpdate(DocumentModel(), [&] {
    InPieceTableTransaction(DocumentModel(), [&] {
      // An index of 0 or more names a list set on the paragraph itself, which can simply be taken
      // off. In the other case the list comes from the style, and the paragraph can only be marked
      // as an exception to it.
      if (AParagraph.NumberingListIndex() >= 0) {
        RemoveParagraphFromList(AParagraph.Index());
        // Leaves the inner lambda only: the transaction closes normally and the layout is still
        // invalidated afterwards.
        return;
      }
      // The style's list gave the paragraph its indent; the paragraph keeps it as its own.
      if (AParagraph.NumberingListIndex() == TdxParagraph::NumberingListIndexListIndexNotSetted)
        AParagraph.ParagraphProperties()->SetLeftIndent(AParagraph.LeftIndent());
      AddNumberingListToParagraph(AParagraph, TdxParagraph::NumberingListIndexNoNumberingList, 0);
    });
    DocumentModel()->InvalidateDocumentLayout();
  });
}

void TdxPieceTable::DeleteNumerationFromParagraphAndChangeParagraphStyle(TdxParagraph& AParagraph,
                                                                         int32_t AParagraphStyleIndex) {
  // One edit, undone as one step.
  InPieceTableUpdate(DocumentModel(), [&] {
    InPieceTableTransaction(DocumentModel(), [&] {
      DeleteNumerationFromParagraphAndChangeParagraphStyleCore(AParagraph, AParagraphStyleIndex);
    });
  });
}

void TdxPieceTable::DeleteNumerationFromParagraphAndChangeParagraphStyleCore(TdxParagraph& AParagraph,
                                                                             int32_t AParagraphStyleIndex) {
  // The range of runs includes the paragraph mark. Clearing the use flags lets the formatting of
  // the new style show through instead of the directly set values.
  for (int32_t i = AParagraph.FirstRunIndex(); i <= AParagraph.LastRunIndex(); ++i)
    Runs()->GetItem(i)->CharacterProperties()->ResetAllUse();
  AParagraph.SetParagraphStyleIndex(AParagraphStyleIndex);
  // Asked after the style has been set, because the new style can bring a list of its own or end
  // one that came from the old style.
  if (AParagraph.IsInList()) RemoveNumberingFromParagraph(AParagraph);
  if (AParagraph.NumberingListIndex() == TdxParagraph::NumberingListIndexNoNumberingList) {
    // The "no list" marker would go on blocking the style's list, so it is replaced by the value
    // that leaves the choice to the style. The indent flags are cleared for the same reason,
    // including the left indent that RemoveNumberingFromParagraph may just have stored on the
    // paragraph.
    AddParagraphToList(AParagraph.Index(), TdxParagraph::NumberingListIndexListIndexNotSetted, 0);
    using O = TdxRichEditUsedParagraphFormattingOption;
    AParagraph.ParagraphProperties()->ResetUse(
        static_cast<TdxUsedParagraphFormattingOptions>((1u << static_cast<uint32_t>(O::UseLeftIndent)) |
                                                       (1u << static_cast<uint32_t>(O::UseFirstLineIndent))));
  }
}

void TdxPieceTable::ApplyNumberingToInsertedParagraph(int32_t AParagraphIndex) {
  // Expects the split to be done already: the new paragraph is at AParagraphIndex and the one
  // holding the rest of the text right after it. The index must therefore not be that of the last
  // paragraph.
  TdxParagraph& inserted = *Paragraphs()->GetItem(AParagraphIndex);
  TdxParagraph& continuing = *Paragraphs()->GetItem(AParagraphIndex + 1);
  // The qualified name switches off virtual dispatch, so this is the level as the base class
  // reports it, even where TdxParagraph answers differently.
  const int32_t ownLevel = continuing.TdxSimpleParagraph::GetListLevelIndex();
  if (!continuing.IsInList()) {
    // A paragraph that was explicitly taken out of its style's list passes this on. Without it the
    // new paragraph would share the style but not the exception, and would show a number.
    if (continuing.NumberingListIndex() == TdxParagraph::NumberingListIndexNoNumberingList)
      AddParagraphToList(AParagraphIndex, TdxParagraph::NumberingListIndexNoNumberingList, ownLevel);
    return;
  }
  // Taken before the loop below, which changes the continuing paragraph's index; both paragraphs
  // have to follow the same branch.
  const bool ownList = continuing.NumberingListIndex() >= 0;
  AddParagraphToList(AParagraphIndex, continuing.NumberingListIndex(), ownLevel);
  // If either paragraph has text, the list goes on: the new item has its number and takes over the
  // look of the paragraph mark. If both are empty, a list item without text was split, and the
  // rest of the method ends the list for the two of them.
  if (!inserted.IsEmpty() || !continuing.IsEmpty()) {
    CopyCharacterPropertiesToParagraphMark(continuing, inserted);
    return;
  }
  for (TdxParagraph* paragraph : {&inserted, &continuing}) {
    if (ownList)
      DeleteNumerationFromParagraphAndChangeParagraphStyle(
          *paragraph, DocumentModel()->ParagraphStyles()->DefaultItemIndex);
    else if (paragraph->IsInList())
      RemoveParagraphFromList(paragraph->Index());
  }
}

bool TdxPieceTable::IsNumberingListLevelIndexValid(const TdxParagraph& AParagraph,
                                                   int32_t ANumberingListIndex,
                                                   int32_t AListLevelIndex) const {
  if (AListLevelIndex < 0) return false;
  int32_t list = ANumberingListIndex;
  // A negative index names no list of its own, so the one of the paragraph's style is used, or -1
  // if there is no style.
  if (list < 0) {
    const TdxParagraphStyle* style = AParagraph.ParagraphStyle();
    list = style ? style->GetNumberingListIndex() : -1;
  }
  const TdxNumberingListCollection& lists = *DocumentModel()->NumberingLists();
  // If no usable list is found, the level is accepted just for the explicit "no list" value. That
  // value is still checked against the style's list when the style has one.
  if (!lists.IsIndexValid(list))
    return ANumberingListIndex == TdxParagraph::NumberingListIndexNoNumberingList;
  // Levels count from 0: a list with 9 levels accepts 0 to 8.
  return AListLevelIndex < lists.GetItem(list)->Levels().Count();
}

// Content

TdxParagraph* TdxPieceTable::InsertParagraph(int32_t ALogPosition, bool AForceVisible) {
  return static_cast<TdxParagraph*>(TdxSimplePieceTable::InsertParagraph(ALogPosition, AForceVisible));
}

// Walks the fields below AParent from the outside in: a field that passes is kept and its inner
// fields are examined, one that fails is removed while its result stays in the text. The recursion
// opens nested brackets, so the whole walk is still one undo step.
void TdxPieceTable::ProcessFieldsRecursive(TdxField* AParent,
                                           const std::function<bool(TdxField*)>& AValidateField) {
  InPieceTableUpdate(DocumentModel(), [&] {
    InPieceTableTransaction(DocumentModel(), [&] {
      bool removed = true;
      // A removed field hands its result's fields to AParent, so the level is walked again.
      while (removed) {
        removed = false;
        // The children are gathered before any is removed, because a removal changes the
        // collection the indices refer to. After a removal the level is gathered again, so the
        // validator may be asked about a kept field more than once and should give the same
        // answer.
        std::vector<TdxField*> children;
        for (int32_t i = 0; i < Fields().Count(); ++i)
          if (Fields()[i]->Parent() == AParent) children.push_back(Fields()[i]);
        // Fields of one level never hold each other: removing one leaves the others in place.
        for (TdxField* field : children) {
          // Such a field is left alone together with the fields inside it, as neither the
          // validator nor the recursion reaches them.
          if (field->DisableUpdate()) continue;
          if (AValidateField(field)) {
            ProcessFieldsRecursive(field, AValidateField);
          } else {
            DeleteFieldWithoutResult(field);
            removed = true;
          }
        }
      }
    });
  });
}

void TdxPieceTable::InsertParagraphs(int32_t ALogPosition, int32_t ACount, bool AForceVisible) {
  if (ACount <= 0) return;
  // The marks go in as one edit, so that one undo takes them all away.
  InPieceTableUpdate(DocumentModel(), [&] {
    InPieceTableTransaction(DocumentModel(), [&] {
      // Moves on by one position per mark, behind those already put in: three marks at position 10
      // go in at 10, 11 and 12.
      for (int32_t i = 0; i < ACount; ++i) InsertParagraph(ALogPosition + i, AForceVisible);
    });
  });
}

void TdxPieceTable::InsertSeparator(int32_t ALogPosition) {
  TdxPieceTableInsertSeparatorAtLogPositionCommand(this, ALogPosition).Execute();
}

// Tables

TdxTable* TdxPieceTable::GetTableCore(int32_t AIndex) const {
  // A negative index means "no table" and gives null. An index past the last table is left to
  // GetTable.
  return AIndex < 0 ? nullptr : FTables->GetTable(AIndex);
}

std::unique_ptr<TdxRunInfo> TdxPieceTable::GetRunInfoByTableCell(const TdxTableCell& ACell) const {
  const TdxParagraph* start = Paragraphs()->GetItem(ACell.StartParagraphIndex());
  const TdxParagraph* end = Paragraphs()->GetItem(ACell.EndParagraphIndex());
  // EndLogPosition is the last character itself, hence the 1 added: a cell starting at 20 whose
  // last paragraph ends at 34 has length 15, with the final paragraph mark included.
  return FindRunInfo(start->LogPosition(), end->EndLogPosition() - start->LogPosition() + 1);
}

const TdxTableCell* TdxPieceTable::GetParagraphTableCell(int32_t AParagraphIndex) const {
  return FMyTables ? FMyTables->GetCell(AParagraphIndex) : nullptr;
}

namespace piece_table_fields_detail {
// Paragraphs AFirst to ALast become a cell each: a field with a mark among them must have all
// three marks in one of them, or its marks would end up in different cells (or one in a cell and
// one outside). A field that holds the paragraphs whole keeps its marks around the table.
void CheckNoFieldCrossesNewCells(const TdxPieceTable& APieceTable, int32_t AFirst, int32_t ALast,
                                 const String& AName) {
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  const auto paragraphOf = [&](int32_t ARunIndex) {
    return APieceTable.Runs()->GetItem(ARunIndex)->Paragraph()->Index();
  };
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField& field = *fields[i];
    const int32_t marks[3] = {paragraphOf(field.Code().Start()), paragraphOf(field.Code().End()),
                              paragraphOf(field.Result().End())};
    // A field with no mark inside the range passes, whether it lies outside or surrounds it. For
    // paragraphs 3 to 5, marks in 1, 1 and 7 are fine and so are 4, 4 and 4; marks in 2, 2 and 4
    // are refused, as are 3, 3 and 4, which would fall into two cells.
    const bool touches = std::any_of(std::begin(marks), std::end(marks), [&](int32_t AParagraph) {
      return AParagraph >= AFirst && AParagraph <= ALast;
    });
    if (touches && (marks[0] != marks[1] || marks[1] != marks[2]))
      TdxRichEditExceptions::RaiseInvalidIntegerValue(AName, AFirst);
  }
}
}  // namespace piece_table_fields_detail

// Turns consecutive paragraphs into a table with one paragraph per cell. The checks all run before
// the update bracket opens, so a refused call changes nothing; the change itself is a single
// history item.
TdxTable* TdxPieceTable::ConvertParagraphsToTable(int32_t AFirstParagraphIndex, int32_t ARowCount,
                                                  int32_t ACellCount) {
  if (ARowCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ARowCount", ARowCount);
  if (ACellCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ACellCount", ACellCount);
  // The last paragraph used, computed in 64 bits as rows times cells can exceed an int32_t.
  // Starting at 2 with 2 rows of 3 cells gives 2 + 6 - 1 = 7; since one more paragraph must
  // follow, the table needs at least 9 paragraphs.
  const int64_t last =
      static_cast<int64_t>(AFirstParagraphIndex) + static_cast<int64_t>(ARowCount) * ACellCount - 1;
  // A cell that ran past the paragraphs, or one that straddled the edge of an existing cell,
  // would break every later lookup; and a table is always followed by the final paragraph.
  if (AFirstParagraphIndex < 0 || last >= Paragraphs()->Count() - 1)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AFirstParagraphIndex", AFirstParagraphIndex);
  // The paragraphs need not be outside a table, they must just share the same cell. This permits a
  // table nested in one cell and refuses a range that begins in a cell and runs out of it.
  const TdxTableCell* cell = FMyTables->GetCell(AFirstParagraphIndex);
  for (int64_t p = AFirstParagraphIndex + 1; p <= last; ++p)
    if (FMyTables->GetCell(static_cast<int32_t>(p)) != cell)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AFirstParagraphIndex", AFirstParagraphIndex);
  // Nor may a section end inside a cell: no file format keeps such a break.
  for (int64_t p = AFirstParagraphIndex; p <= last; ++p) {
    const TdxSimpleParagraph* paragraph = Paragraphs()->GetItem(static_cast<int32_t>(p));
    if (dynamic_cast<const TdxSectionRun*>(Runs()->GetItem(paragraph->LastRunIndex())) != nullptr)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AFirstParagraphIndex", AFirstParagraphIndex);
  }
  piece_table_fields_detail::CheckNoFieldCrossesNewCells(*this, AFirstParagraphIndex,
                                                         static_cast<int32_t>(last), u"AFirstParagraphIndex");
  TdxDocumentModel* model = DocumentModel();
  return model->RunInUpdate([&] {
    auto item =
        std::make_unique<TdxCreateTableHistoryItem>(this, AFirstParagraphIndex, ARowCount, ACellCount);
    // The cast relies on AddAndExecuteHistoryItem giving back the very item it was handed. The
    // table exists only once the item has been executed, so it is read afterwards.
    auto* raw = static_cast<TdxCreateTableHistoryItem*>(model->AddAndExecuteHistoryItem(std::move(item)));
    return raw->Table();
  });
}

void TdxPieceTable::ConvertParagraphsIntoTableRow(TdxTableRow* ARow, int32_t AIndex,
                                                  int32_t AParagraphCount) {
  // The row must belong to one of this piece table's tables: paragraph indices have no meaning for
  // a row of another one.
  if (ARow == nullptr || !FTables->Contains(ARow->Table()))
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"ARow", ARow);
  if (AParagraphCount < 1)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AParagraphCount", AParagraphCount);
  // The same bound as in ConvertParagraphsToTable, keeping a last paragraph behind the table: with
  // 10 paragraphs, index 6 and count 3 are accepted, count 4 is refused. The sum is formed in 64
  // bits so that a large count cannot wrap around.
  if (AIndex < 0 || static_cast<int64_t>(AIndex) + AParagraphCount > Paragraphs()->Count() - 1)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AIndex", AIndex);
  piece_table_fields_detail::CheckNoFieldCrossesNewCells(*this, AIndex, AIndex + AParagraphCount - 1,
                                                         u"AIndex");
  InPieceTableTransaction(DocumentModel(), [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxConvertParagraphsIntoTableRowHistoryItem>(this, ARow, AIndex, AParagraphCount));
  });
}

namespace PieceTableTablesDetail {
// A cell of one of the piece table's tables, and a paragraph index inside the piece table.
void CheckCellAndParagraph(const TdxPieceTable& APieceTable, const TdxTableCell* ACell, int32_t AIndex) {
  // The null test comes first, because the second test reads the cell. Both checks run before a
  // transaction is opened.
  if (ACell == nullptr || !APieceTable.Tables()->Contains(ACell->Table()))
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATableCell", ACell);
  if (AIndex < 0 || AIndex >= APieceTable.Paragraphs()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AIndex", AIndex);
}
}  // namespace PieceTableTablesDetail

// Checks that the cell and the index belong to this table, not how the index relates to the cell's
// other end or to neighbouring cells. Callers moving both ends, or adjoining cells, have to keep
// the ranges consistent themselves.
void TdxPieceTable::ChangeCellStartParagraphIndex(TdxTableCell* ATableCell, int32_t AIndex) {
  PieceTableTablesDetail::CheckCellAndParagraph(*this, ATableCell, AIndex);
  InPieceTableTransaction(DocumentModel(), [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxChangeCellStartParagraphIndexHistoryItem>(this, ATableCell, AIndex));
  });
}

void TdxPieceTable::ChangeCellEndParagraphIndex(TdxTableCell* ATableCell, int32_t AIndex) {
  PieceTableTablesDetail::CheckCellAndParagraph(*this, ATableCell, AIndex);
  InPieceTableTransaction(DocumentModel(), [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxChangeCellEndParagraphIndexHistoryItem>(this, ATableCell, AIndex));
  });
}

void TdxPieceTable::DeleteTableCore(TdxTable* ADeletedTable) {
  // Refuses a table of another piece table before the history is touched; an undo of the deletion
  // must put the table back where it came from.
  if (!FTables->Contains(ADeletedTable))
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADeletedTable", ADeletedTable);
  InPieceTableTransaction(DocumentModel(), [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxDeleteTableHistoryItem>(this, ADeletedTable));
  });
}

// Keeps the paragraph ranges of the table cells in step with the text. This is apart from
// NotifyIntervalsParagraphInserted, so a paragraph insertion has to reach both, or cells and
// bookmarks would disagree about the paragraph indices. The two methods below do the same for
// removal and merging.
void TdxPieceTable::OnParagraphInsertedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                            const TdxTableCell* ACell, bool AIsParagraphMerged,
                                            int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) {
  FMyTables->OnParagraphInserted(this, ASectionIndex, AParagraphIndex, ARunIndex, ACell, AIsParagraphMerged,
                                 AActualParagraphIndex, AHistoryNotificationId);
}

void TdxPieceTable::OnParagraphRemovedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                           int32_t AHistoryNotificationId) {
  FMyTables->OnParagraphRemoved(this, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxPieceTable::OnParagraphMergedCore(int32_t ASectionIndex, int32_t AParagraphIndex, int32_t ARunIndex,
                                          int32_t AHistoryNotificationId) {
  FMyTables->OnParagraphMerged(this, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
}
