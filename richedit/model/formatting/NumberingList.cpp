/*
 * Implements the document's numbering lists and the undoable ways to change them. An abstract list
 * owns full level definitions, or borrows them through a numbering style; a numbering list refers
 * to an abstract list by index and holds, for each level, a reference or an override. Lists enter
 * the document through history items, which pass ownership back and forth between themselves and
 * the document's collections as the change is done and undone. Because lists refer to each other
 * by index, they are appended at the end and removed only from there. The last part creates and
 * frees the collections, id providers and styles that all of this rests on.
 */
#include "richedit/model/formatting/NumberingList.h"

#include <unordered_set>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/utils/RichEditExceptions.h"

// TdxNumberingListBaseImpl

TdxNumberingListBaseImpl::TdxNumberingListBaseImpl(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {}

// Called from the constructors of the derived classes and not from the base one: CreateLevel is
// virtual, and during base construction the derived version cannot be reached yet.
void TdxNumberingListBaseImpl::InitLevels(int32_t ALevelCount) {
  for (int32_t i = 0; i < ALevelCount; ++i) FLevels.Add(CreateLevel(i));
}

int32_t TdxNumberingListBaseImpl::Id() {
  // -1 means no id yet. The id is drawn on first reading, so a list whose id is set beforehand
  // uses up no number, and this getter cannot be const.
  if (FId == -1) FId = GenerateNewId();
  return FId;
}

void TdxNumberingListBaseImpl::CopyFrom(TdxNumberingListBaseImpl& ASource) {
  // The copy takes the source's id and does not draw its own. Reading it may first give the source
  // an id, which is why ASource is not const.
  SetId(ASource.Id());
  CopyLevelsFrom(ASource.OwnLevels());
}

bool TdxNumberingListBaseImpl::IsEqual(const TdxNumberingListBaseImpl& AOther) const {
  const TdxListLevelCollection& others = AOther.OwnLevels();
  const TdxListLevelCollection& own = Levels();
  // Makes every index of the other list valid in this one, so the loop can read both sides with
  // the same i.
  if (own.Count() < others.Count()) return false;
  for (int32_t i = 0; i < others.Count(); ++i) {
    const auto* level = dynamic_cast<const TdxListLevel*>(own.GetItem(i));
    if (level == nullptr) continue;  // reference levels are not compared
    const auto* other = dynamic_cast<const TdxListLevel*>(others.GetItem(i));
    if (other == nullptr || !level->Equals(*other)) return false;
  }
  return true;
}

void TdxNumberingListBaseImpl::SetLevel(int32_t AIndex, std::unique_ptr<TdxAbstractListLevel> ALevel) {
  FLevels.SetItem(AIndex, std::move(ALevel));
}

// TdxAbstractNumberingList

TdxAbstractNumberingList::TdxAbstractNumberingList(TdxDocumentModel* ADocumentModel)
    : TdxNumberingListBaseImpl(ADocumentModel) {
  // Every abstract list has the full set of LevelCount levels from the start, so CopyLevelsFrom
  // has slots to replace.
  InitLevels(LevelCount);
}

TdxNumberingListStyle* TdxAbstractNumberingList::StyleLink() const {
  TdxNumberingListStyleCollection& styles = *DocumentModel()->NumberingListStyles();
  // The index may point at no style; that gives null, so callers must test the result.
  return styles.IsIndexValid(FStyleLinkIndex) ? styles.GetItem(FStyleLinkIndex) : nullptr;
}

TdxNumberingListStyle* TdxAbstractNumberingList::NumberingStyleReference() const {
  TdxNumberingListStyleCollection& styles = *DocumentModel()->NumberingListStyles();
  return styles.IsIndexValid(FNumberingStyleReferenceIndex) ? styles.GetItem(FNumberingStyleReferenceIndex)
                                                            : nullptr;
}

// Follows three links: the style this list refers to, the numbering list of that style, and the
// abstract list behind it. A link that leads nowhere gives null, which Levels() takes as the end
// of the chain.
const TdxAbstractNumberingList* TdxAbstractNumberingList::StyleReferencedList() const {
  TdxNumberingListStyle* style = NumberingStyleReference();
  if (style == nullptr) return nullptr;
  const TdxNumberingListCollection& lists = *DocumentModel()->NumberingLists();
  if (!lists.IsIndexValid(style->NumberingListIndex())) return nullptr;
  const TdxNumberingList* list = lists.GetItem(style->NumberingListIndex());
  // Checked here because AbstractNumberingList() passes its index on to GetItem without a test of
  // its own.
  if (!DocumentModel()->AbstractNumberingLists()->IsIndexValid(list->AbstractNumberingListIndex()))
    return nullptr;
  return list->AbstractNumberingList();
}

// Style references come from files and may loop (a style's list taking its levels from the same
// style): the walk stops at the first list seen twice.
const TdxListLevelCollection& TdxAbstractNumberingList::Levels() const {
  const TdxAbstractNumberingList* current = this;
  // Starts with this list inside, so a chain that leads straight back to it is caught at the first
  // step.
  std::unordered_set<const TdxAbstractNumberingList*> visited{this};
  while (current->UseStyleLevels()) {
    const TdxAbstractNumberingList* next = current->StyleReferencedList();
    // A broken link ends the walk, and the levels of the last list reached are used.
    if (next == nullptr) break;
    // On a loop the answer is the own levels of the list that was asked, not of the one where the
    // loop was noticed. If A leads to B and B back to A, A gives A's levels and B gives B's.
    if (!visited.insert(next).second) return OwnLevels();
    current = next;
  }
  return current->OwnLevels();
}

std::unique_ptr<TdxAbstractNumberingList> TdxAbstractNumberingList::CreateNumberingList() const {
  return std::make_unique<TdxAbstractNumberingList>(DocumentModel());
}

// The clone belongs to the same document and is in no collection yet; the caller owns it. Null
// gives null.
std::unique_ptr<TdxAbstractNumberingList> TdxAbstractNumberingList::Clone(TdxAbstractNumberingList* ASource) {
  if (ASource == nullptr) return nullptr;
  std::unique_ptr<TdxAbstractNumberingList> result = ASource->CreateNumberingList();
  result->CopyFrom(*ASource);
  return result;
}

// An abstract list defines its levels itself, so each is a full TdxListLevel and the index is not
// needed.
std::unique_ptr<TdxAbstractListLevel> TdxAbstractNumberingList::CreateLevel(int32_t) {
  return std::make_unique<TdxListLevel>(DocumentModel());
}

int32_t TdxAbstractNumberingList::GenerateNewId() {
  return DocumentModel()->AbstractNumberingListIdProvider()->GetNextId();
}

void TdxAbstractNumberingList::CopyLevelsFrom(const TdxListLevelCollection& ASourceLevels) {
  // Stops at the shorter list: extra source levels are dropped, and extra levels here keep what
  // they had.
  for (int32_t i = 0; i < ASourceLevels.Count() && i < OwnLevels().Count(); ++i) {
    const auto* source = dynamic_cast<const TdxListLevel*>(ASourceLevels.GetItem(i));
    // Thrown in the middle of the loop, so the levels before i have already been replaced.
    if (source == nullptr) throw platform::InvalidOperationException(u"Invalid class typecast");
    // A new level is made for this document and then filled, so the two lists share no level
    // object.
    auto level = std::make_unique<TdxListLevel>(DocumentModel());
    level->CopyFrom(*source);
    SetLevel(i, std::move(level));
  }
}

// TdxNumberingList

TdxNumberingList::TdxNumberingList(TdxDocumentModel* ADocumentModel, int32_t AAbstractNumberingListIndex,
                                   int32_t ALevelCount)
    : TdxNumberingListBaseImpl(ADocumentModel), FAbstractNumberingListIndex(AAbstractNumberingListIndex) {
  // Tested before any level is made, because the reference levels depend on this list having a
  // valid abstract list.
  if (!ADocumentModel->AbstractNumberingLists()->IsIndexValid(AAbstractNumberingListIndex))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"abstractNumberingListIndex",
                                                    AAbstractNumberingListIndex);
  InitLevels(ALevelCount);
}

TdxAbstractNumberingList* TdxNumberingList::AbstractNumberingList() const {
  // Looked up by index on each call, so no pointer is held that could outlive the abstract list.
  return DocumentModel()->AbstractNumberingLists()->GetItem(FAbstractNumberingListIndex);
}

std::unique_ptr<TdxNumberingList> TdxNumberingList::Clone(TdxNumberingList* ASource) {
  if (ASource == nullptr) return nullptr;
  // The clone points at the same abstract list as the source; only the numbering list and its
  // levels are new.
  auto result =
      std::make_unique<TdxNumberingList>(ASource->DocumentModel(), ASource->AbstractNumberingListIndex());
  result->CopyFrom(*ASource);
  return result;
}

std::unique_ptr<TdxAbstractListLevel> TdxNumberingList::CreateLevel(int32_t ALevelIndex) {
  // The level keeps a pointer to this list and its own position. It is therefore bound to this
  // object and cannot be handed to another list.
  return std::make_unique<TdxNumberingListReferenceLevel>(this, ALevelIndex);
}

// Numbering lists and abstract lists draw from separate providers, so the same id can occur once
// in each kind.
int32_t TdxNumberingList::GenerateNewId() { return DocumentModel()->NumberingListIdProvider()->GetNextId(); }

void TdxNumberingList::CopyLevelsFrom(const TdxListLevelCollection& ASourceLevels) {
  for (int32_t i = 0; i < ASourceLevels.Count() && i < OwnLevels().Count(); ++i) {
    TdxAbstractListLevel* source = ASourceLevels.GetItem(i);
    // An override level carries its own definition, so it is copied as a whole.
    if (const auto* overrideLevel = dynamic_cast<const TdxOverrideListLevel*>(source)) {
      auto level = std::make_unique<TdxOverrideListLevel>(DocumentModel());
      level->CopyFrom(*overrideLevel);
      SetLevel(i, std::move(level));
    } else {
      // A reference level is made anew, not copied, since it must point at this list and not at
      // the source's. What it holds itself, the start override and the new start, is then carried
      // over.
      std::unique_ptr<TdxAbstractListLevel> level = CreateLevel(i);
      level->SetOverrideStart(source->OverrideStart());
      level->SetNewStart(source->NewStart());
      SetLevel(i, std::move(level));
    }
  }
}

// Collections

bool TdxAbstractNumberingListCollection::HasListOfType(TdxRichEditNumberingType ANumberingType) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (TdxNumberingListHelper::GetListType(*GetItem(i)) == ANumberingType) return true;
  return false;
}

// History items

TdxAddAbstractNumberingListHistoryItem::TdxAddAbstractNumberingListHistoryItem(
    TdxDocumentModel* ADocumentModel, std::unique_ptr<TdxAbstractNumberingList> AList)
    : TdxHistoryItem(ADocumentModel->MainPart()),
      FDocumentModel(ADocumentModel),
      FList(std::move(AList)),
      FListReference(FList.get()) {}

// Ownership passes to the collection and FList is empty afterwards. The deleted mark is cleared
// first, through the raw pointer, which stays valid because the list object itself does not move.
void TdxAddAbstractNumberingListHistoryItem::RedoCore() {
  FListReference->SetDeleted(false);
  FDocumentModel->AbstractNumberingLists()->Add(std::move(FList));
}

// Lists are only appended, so the list added last is this one.
void TdxAddAbstractNumberingListHistoryItem::UndoCore() {
  // Taking out a list from the middle would shift the indexes by which others refer to lists, so
  // any other last list is an internal error.
  if (FDocumentModel->AbstractNumberingLists()->Last() != FListReference)
    TdxRichEditExceptions::RaiseInternalError();
  // The item owns the list while the change is undone. A redo then puts back the same object, so
  // pointers to it held by other history items stay good.
  FList = FDocumentModel->AbstractNumberingLists()->ExtractLast();
  FList->SetDeleted(true);
}

// FListReference is read from FList and not from AList, which is empty after the move. This needs
// FList to be declared before it in the class, as members are initialized in that order.
TdxAddNumberingListHistoryItem::TdxAddNumberingListHistoryItem(TdxDocumentModel* ADocumentModel,
                                                               std::unique_ptr<TdxNumberingList> AList)
    : TdxHistoryItem(ADocumentModel->MainPart()),
      FDocumentModel(ADocumentModel),
      FList(std::move(AList)),
      FListReference(FList.get()) {}

// Empties FList; until the next undo the list is owned by the document, and the item keeps only
// the raw pointer to compare with.
void TdxAddNumberingListHistoryItem::RedoCore() { FDocumentModel->NumberingLists()->Add(std::move(FList)); }

void TdxAddNumberingListHistoryItem::UndoCore() {
  if (FDocumentModel->NumberingLists()->Last() != FListReference) TdxRichEditExceptions::RaiseInternalError();
  FList = FDocumentModel->NumberingLists()->ExtractLast();
}

// The old values are read from the level here, so the item must be made before the level is
// changed, or undo would bring back the new values.
TdxListLevelStartOverrideHistoryItem::TdxListLevelStartOverrideHistoryItem(TdxDocumentModel* ADocumentModel,
                                                                           TdxAbstractListLevel* ALevel,
                                                                           bool AOverrideStart,
                                                                           int32_t ANewStart)
    : TdxHistoryItem(ADocumentModel->MainPart()),
      FLevel(ALevel),
      FOldOverrideStart(ALevel->OverrideStart()),
      FOldNewStart(ALevel->NewStart()),
      FNewOverrideStart(AOverrideStart),
      FNewNewStart(ANewStart) {}

// Takes the values as parameters, so one method can serve both directions, with the new pair or
// with the old one.
void TdxListLevelStartOverrideHistoryItem::Apply(bool AOverrideStart, int32_t ANewStart) {
  FLevel->SetOverrideStart(AOverrideStart);
  // An override level's start is a recorded property, changed on its own through the history.
  if (dynamic_cast<TdxNumberingListReferenceLevel*>(FLevel) != nullptr) FLevel->SetNewStart(ANewStart);
  // Every paragraph of the list may number differently from here on.
  TdxCustomPieceTable* pieceTable = PieceTable();
  // The run indexes go from 0 to the last one, so the change covers the whole piece table.
  pieceTable->ApplyChangesCore(TdxPropertyChangeActions::Primary(), 0, pieceTable->Runs()->Count() - 1);
}

// The document's lists

void TdxDocumentModel::AddAbstractNumberingListUsingHistory(std::unique_ptr<TdxAbstractNumberingList> AList) {
  // The update is closed on both paths: a failing history item must not leave the document locked
  // in an open update, so the exception is caught, EndUpdate is called and the exception goes on
  // to the caller.
  BeginUpdate();
  try {
    AddAndExecuteHistoryItem(
        std::make_unique<TdxAddAbstractNumberingListHistoryItem>(this, std::move(AList)));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// By this time the abstract list must already be in the document, as the constructor of
// TdxNumberingList checks its index against that collection.
void TdxDocumentModel::AddNumberingListUsingHistory(std::unique_ptr<TdxNumberingList> AList) {
  BeginUpdate();
  try {
    AddAndExecuteHistoryItem(std::make_unique<TdxAddNumberingListHistoryItem>(this, std::move(AList)));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdxDocumentModel::CreateNumberingAndProtection() {
  // Allows a second call on the same document: everything from the previous round goes first, in
  // the order FreeNumberingAndProtection keeps.
  FreeNumberingAndProtection();
  FAbstractNumberingLists = std::make_unique<TdxAbstractNumberingListCollection>();
  FNumberingLists = std::make_unique<TdxNumberingListCollection>();
  FAbstractNumberingListIdProvider = std::make_unique<TdxAbstractNumberingListIdProvider>(this);
  FNumberingListIdProvider = std::make_unique<TdxNumberingListIdProvider>(this);
  // Made after the lists and the id providers, so these are in place if building the styles asks
  // the document for them.
  FNumberingListStyles = std::make_unique<TdxNumberingListStyleCollection>(this);
  FProtectionProperties = std::make_unique<TdxDocumentProtectionProperties>(this);
}

// Numbering lists go before the styles that point at them.
void TdxDocumentModel::FreeNumberingAndProtection() {
  // Resetting an empty unique_ptr does nothing, so this may run before the first creation and more
  // than once.
  FProtectionProperties.reset();
  // Numbering lists go before the abstract lists they refer to by index.
  FNumberingLists.reset();
  FAbstractNumberingLists.reset();
  FNumberingListStyles.reset();
  // The providers go last, as a list may still ask for an id for as long as it exists.
  FNumberingListIdProvider.reset();
  FAbstractNumberingListIdProvider.reset();
}
