// Document-wide operations: numbering lists copied into other documents, selection queries,
// document-wide switches and the services the document asks at the end of an update.

#include <algorithm>
#include <typeinfo>

#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/AutoCorrectService.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Numbering lists

int32_t TdxDocumentModel::GetNumberingListIndex(TdxDocumentModel* ATarget, int32_t ASourceListIndex,
                                                int32_t AMaxNumberingListIndex) {
  // The copy needs two different documents, so a null target or this document itself raises before
  // anything is changed.
  if (!ATarget || ATarget == this) TdxRichEditExceptions::RaiseInvalidObjectValue(u"target", ATarget);
  if (!NumberingLists()->IsIndexValid(ASourceListIndex))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"sourceListIndex", ASourceListIndex);
  // This step may add or revive an abstract list in the target. It has to come first: the search
  // below matches on the abstract identifier, and a new list needs the index of its abstract list.
  const int32_t abstractIndex = GetAbstractNumberingListIndex(ATarget, ASourceListIndex);
  TdxNumberingList* source = NumberingLists()->GetItem(ASourceListIndex);
  const int32_t abstractId = source->AbstractNumberingList()->Id();
  TdxNumberingListCollection& targetLists = *ATarget->NumberingLists();
  // The limit is inclusive and is cut to the lists the target has: a limit of 5 with 3 lists
  // searches 0 to 2. With a negative limit or an empty target the loop does not run and a copy is
  // added.
  const int32_t last = std::min(AMaxNumberingListIndex, targetLists.Count() - 1);
  for (int32_t i = 0; i <= last; ++i) {
    TdxNumberingList* candidate = targetLists.GetItem(i);
    // Sharing the abstract identifier is not enough. Lists that restart their levels differently
    // must stay apart, or the pasted paragraphs would take on the numbering of the list found. The
    // first match wins.
    if (candidate->AbstractNumberingList()->GetId() == abstractId &&
        CheckIsOverrideEquals(*candidate, *source))
      return i;
  }
  auto copy =
      std::make_unique<TdxNumberingList>(ATarget, abstractIndex, TdxAbstractNumberingList::LevelCount);
  TdxNumberingList* list = copy.get();
  list->CopyFrom(*source);
  // The copy took the source's identifier, which may be one a list of the target already has:
  // two lists under one identifier would be read back as one.
  list->SetId(-1);
  // Ownership moves to the target here; list keeps pointing at the same object, which still needs
  // its identifier.
  ATarget->AddNumberingListUsingHistory(std::move(copy));
  // The first proposal is the count with the copy included: a target that had 3 lists proposes 4.
  // Only if another list already has 4 is the target's provider asked for one.
  int32_t id = targetLists.Count();
  for (int32_t i = 0; i < targetLists.Count(); ++i)
    if (targetLists.GetItem(i) != list && targetLists.GetItem(i)->GetId() == id) {
      id = ATarget->NumberingListIdProvider()->GetNextId();
      break;
    }
  list->SetId(id);
  // The copy was added last, so its index is the count less one.
  return targetLists.Count() - 1;
}

// Finds the target's abstract list that has the identifier of the source list's abstract list, and
// returns its index in the target. ASourceListIndex counts this document's numbering lists, not
// its abstract ones, and must already be valid.
int32_t TdxDocumentModel::GetAbstractNumberingListIndex(TdxDocumentModel* ATarget, int32_t ASourceListIndex) {
  const int32_t id = NumberingLists()->GetItem(ASourceListIndex)->AbstractNumberingList()->Id();
  TdxAbstractNumberingListCollection& targetLists = *ATarget->AbstractNumberingLists();
  for (int32_t i = 0; i < targetLists.Count(); ++i) {
    TdxAbstractNumberingList* candidate = targetLists.GetItem(i);
    if (candidate->GetId() != id) continue;
    // A deleted entry is filled again in its own place, so its index, and those of the entries
    // after it, stay as they were.
    if (candidate->Deleted()) CreateAbstractNumberingList(ATarget, candidate, ASourceListIndex, id);
    return i;
  }
  CreateAbstractNumberingList(ATarget, nullptr, ASourceListIndex, id);
  return targetLists.Count() - 1;
}

// Called on the source document and writes to ATarget. With a null ATargetList a new abstract list
// is appended; otherwise the given one is overwritten where it stands.
void TdxDocumentModel::CreateAbstractNumberingList(TdxDocumentModel* ATarget,
                                                   TdxAbstractNumberingList* ATargetList,
                                                   int32_t ASourceListIndex, int32_t ANumberingListId) {
  TdxAbstractNumberingList* list = ATargetList;
  if (!list) {
    auto created = std::make_unique<TdxAbstractNumberingList>(ATarget);
    list = created.get();
    ATarget->AddAbstractNumberingListUsingHistory(std::move(created));
  }
  list->CopyFrom(*NumberingLists()->GetItem(ASourceListIndex)->AbstractNumberingList());
  // The deleted mark and the identifier are set after CopyFrom, so they hold whatever the copy
  // brought along.
  list->SetDeleted(false);
  list->SetId(ANumberingListId);
}

// Compares only the override flag and the new start of each level. The start counts even when
// neither level overrides: starts of 1 and 3 with both flags off still make the lists different.
bool TdxDocumentModel::CheckIsOverrideEquals(const TdxNumberingList& ATargetNumberingList,
                                             const TdxNumberingList& ASourceNumberingList) {
  const TdxListLevelCollection& target = ATargetNumberingList.Levels();
  const TdxListLevelCollection& source = ASourceNumberingList.Levels();
  if (target.Count() != source.Count()) return false;
  for (int32_t i = 0; i < target.Count(); ++i) {
    const TdxAbstractListLevel& a = *target.GetItem(i);
    const TdxAbstractListLevel& b = *source.GetItem(i);
    if (a.OverrideStart() != b.OverrideStart() || a.NewStart() != b.NewStart()) return false;
  }
  return true;
}

// Only the first list of the argument is looked at, and it is compared by address. If it is not
// the last of this document's lists, nothing is removed.
void TdxDocumentModel::DeleteDefaultNumberingList(const std::vector<TdxNumberingList*>& ANumberingLists) {
  if (ANumberingLists.empty()) return;
  // Lists are addressed by position, so only the last one can leave the collection.
  TdxNumberingListCollection& lists = *NumberingLists();
  if (lists.Count() > 0 && lists.Last() == ANumberingLists.front()) lists.ExtractLast();
}

// The caller owns the calculator; a null list raises.
std::unique_ptr<TdxNumberingListCountersCalculator> TdxDocumentModel::CreateNumberingListCountersCalculator(
    TdxAbstractNumberingList* AList) const {
  if (!AList) TdxRichEditExceptions::RaiseInvalidObjectValue(u"list", AList);
  return std::make_unique<TdxNumberingListCountersCalculator>(AList);
}

// An index outside the collection is ignored here, where GetNumberingListIndex raises for one.
void TdxDocumentModel::NotifyNumberingListParagraphAdded(int32_t AIndex) {
  if (NumberingLists()->IsIndexValid(AIndex)) NumberingLists()->GetItem(AIndex)->OnParagraphAdded();
}

void TdxDocumentModel::NotifyNumberingListParagraphRemoved(int32_t AIndex) {
  if (NumberingLists()->IsIndexValid(AIndex)) NumberingLists()->GetItem(AIndex)->OnParagraphRemoved();
}

// Selection queries

String TdxDocumentModel::GetSelectionText() const {
  const TdxSimpleSelection& selection = *Selection();
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(selection.PieceTable());
  if (selection.Length() == 0 || !pieceTable) return String();
  // Cuts the end to one past the last position: with a document end of 100, a selection that ends
  // at 105 is read up to 101.
  const int32_t end = std::min(selection.NormalizedEnd(), pieceTable->DocumentEndLogPosition() + 1);
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, selection.NormalizedStart());
  const TdxDocumentModelPosition finish =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, end);
  const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
  // The runs the filter reports as hidden are left out of the text.
  return pieceTable->GetFilteredPlainText(
      start, finish, [filter](int32_t ARunIndex) { return filter->IsRunVisible(ARunIndex); });
}

bool TdxDocumentModel::IsTextSelectedOnly() const {
  const TdxSimpleSelection& selection = *Selection();
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(selection.PieceTable());
  // A selection without a simple piece table has no run to object to, so the answer is true.
  if (!pieceTable) return true;
  const int32_t first =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, selection.NormalizedStart())
          .RunIndex();
  // The selection's end is exclusive: the run that starts there is not selected. A selection may
  // reach one past the final mark.
  const int32_t end = std::min(std::max(selection.NormalizedStart(), selection.NormalizedEnd() - 1),
                               pieceTable->DocumentEndLogPosition());
  // A selection from 5 to 10 looks up position 9. An empty one at 5 gives max(5, 4) = 5, so the
  // run at the caret is still tested.
  const int32_t last = TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, end).RunIndex();
  const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
  for (int32_t i = first; i <= last && i < pieceTable->Runs()->Count(); ++i) {
    const TdxTextRunBase* run = pieceTable->Runs()->GetItem(i);
    // The type must be exactly TdxTextRun; a visible run of a class derived from it also makes the
    // answer false. Hidden runs are passed over.
    if (filter->IsRunVisible(i) && typeid(*run) != typeid(TdxTextRun)) return false;
  }
  return true;
}

bool TdxDocumentModel::IsCursorInParagraph(const TdxParagraph& AParagraph) const {
  const TdxSimpleSelection& selection = *Selection();
  if (selection.PieceTable() != AParagraph.PieceTable() || selection.Length() != 0) return false;
  // Both ends belong to the paragraph: for one from 10 to 20, a caret at 20 is still inside.
  return AParagraph.LogPosition() <= selection.NormalizedStart() &&
         selection.NormalizedStart() <= AParagraph.EndLogPosition();
}

// The bookmarks come grouped by piece table, in the order GetPieceTables gives; parts that are not
// a TdxPieceTable add none. The pointers are not owned by the caller.
std::vector<TdxBookmark*> TdxDocumentModel::GetBookmarks(bool AIncludeHiddenBookmarks) const {
  std::vector<TdxBookmark*> result;
  for (TdxCustomPieceTable* part : GetPieceTables(false))
    if (auto* pieceTable = dynamic_cast<TdxPieceTable*>(part)) {
      const TdxBookmarkList bookmarks = pieceTable->GetBookmarks(AIncludeHiddenBookmarks);
      result.insert(result.end(), bookmarks.begin(), bookmarks.end());
    }
  return result;
}

void TdxDocumentModel::ToggleAllFieldCodes(bool AShowCodes) {
  RunInUpdate([&] {
    for (TdxCustomPieceTable* part : GetPieceTables(false))
      if (auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(part))
        pieceTable->ToggleAllFieldCodes(AShowCodes);
    // Runs once, after all the parts are switched and still inside the same update.
    ResetParagraphs();
  });
}

void TdxDocumentModel::PerformSyntaxHighlight(bool) { TdxRichEditExceptions::RaiseNotImplemented(); }

// True for the paragraph that closes ACell right after a table nested directly in that cell. The
// answer depends on the layout: without valid boxes, or with more than one box, it is false.
bool TdxDocumentModel::IsSpecialEmptyParagraphAfterInnerTable(const TdxParagraph& AParagraph,
                                                              const TdxTableCell* ACell) const {
  if (!ACell) return false;
  const TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  if (!boxes.IsValid() || boxes.Count() > 1) return false;
  const int32_t index = AParagraph.Index();
  // Ruling out index 0 also makes the lookup of index - 1 below valid.
  if (index == 0 || index != ACell->EndParagraphIndex()) return false;
  const TdxTableCell* previous = AParagraph.PieceTableFull()->TableCellsManager()->GetCell(index - 1);
  // The parent must be ACell itself; a table nested one level deeper has another parent cell and
  // does not count.
  return previous && previous->Table() && previous->Table()->ParentCell() == ACell;
}

// Layout queries

int32_t TdxDocumentModel::GetBoxEffectiveRotationAngle(const TdxBox& ABox) const {
  // Only floating object boxes can be turned; other boxes, and those without a run or a shape,
  // give 0.
  const auto* box = dynamic_cast<const TdxFloatingObjectBox*>(&ABox);
  if (!box) return 0;
  const TdxFloatingObjectAnchorRun* run = box->GetFloatingObjectRun();
  if (!run || !run->Shape()) return 0;
  // The text box being edited is shown upright, so that its text reads as it is typed.
  if (const auto* content = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(run->Content()))
    if (content->TextBox() && content->TextBox()->PieceTable() == FActivePieceTable) return 0;
  // The angle is in model units; GetBoxEffectiveRotationAngleInDegrees converts it.
  return run->Shape()->Rotation();
}

float TdxDocumentModel::GetBoxEffectiveRotationAngleInDegrees(const TdxBox& ABox) const {
  return UnitConverter()->ModelUnitsToDegreeF(GetBoxEffectiveRotationAngle(ABox));
}

void TdxDocumentModel::EnsureImagesLoadComplete() {
  for (TdxCustomPieceTable* part : GetPieceTables(false))
    if (auto* pieceTable = dynamic_cast<TdxPieceTable*>(part))
      EnsurePieceTableImagesLoadComplete(*pieceTable);
}

void TdxDocumentModel::EnsurePieceTableImagesLoadComplete(TdxPieceTable& APieceTable) {
  APieceTable.EnsureImagesLoadComplete();
}

// Services asked by the document

void TdxDocumentModel::PerformAutoCorrect() {
  // The shared pointer keeps the service alive from the calculation to the applying of its result.
  const std::shared_ptr<IdxAutoCorrectService> service = GetService<IdxAutoCorrectService>();
  if (!service) return;
  const TdxAutoCorrectInfo info = service->CalculateAutoCorrectInfo();
  // A null result means there is nothing to apply, and the document is left as it is.
  if (!info.IsNull) service->ApplyAutoCorrectInfo(info);
}

void TdxDocumentModel::PreprocessContentBeforeInsert(TdxPieceTable* ADestination, int32_t) {
  // The insert position plays no part, and a null destination makes this a no-op.
  if (ADestination) InheritDataServices(ADestination->DocumentModel());
}

bool TdxDocumentModel::RaiseCalculateDocumentVariable(TdxCalculateDocumentVariableEventArgs& AArgs) {
  TdxDocumentVariableCollection& variables = *Variables();
  // With no handler, or while calculation is suppressed, the arguments stay untouched and the
  // result is false.
  if (variables.CalculateDocumentVariable.Empty() || variables.IsCalculationSuppressed()) return false;
  variables.CalculateDocumentVariable.Invoke(AArgs);
  // The arguments are passed by reference, so a handler answers through them; unless Handled is
  // set, the caller is told that nobody supplied a value.
  return AArgs.Handled;
}
