#include "spreadsheet/model/SpreadSheetPersistentObject.h"

#include <algorithm>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"

TdxSpreadSheetInvalidObject* TdxSpreadSheetInvalidObject::Instance() {
  // One instance for the life of the program; never freed, so that holders may test against it
  // from static destructors too.
  static TdxSpreadSheetInvalidObject* instance = new TdxSpreadSheetInvalidObject();
  return instance;
}

TdxCustomSpreadSheet* TdxSpreadSheetViewPersistentObject::SpreadSheet() const {
  return FView != nullptr ? FView->SpreadSheet() : nullptr;
}

// --- TdxSpreadSheetObjectListItem ---------------------------------------------------------

TdxSpreadSheetObjectListItem::TdxSpreadSheetObjectListItem(TdxSpreadSheetObjectList* AOwner)
    : FOwner(AOwner) {
  if (FOwner != nullptr) FOwner->Attach(this);
}

TdxSpreadSheetObjectListItem::~TdxSpreadSheetObjectListItem() {
  if (FOwner != nullptr) {
    // The destructor must not throw; a failing change report leaves the list consistent because
    // the item is out of it before the report runs.
    try {
      FOwner->Remove(this);
    } catch (...) {
    }
  }
}

int32_t TdxSpreadSheetObjectListItem::Index() const {
  return FOwner != nullptr ? FOwner->FItems.IndexOf(this) : -1;
}

void TdxSpreadSheetObjectListItem::Changed() {
  if (FOwner != nullptr) FOwner->Changed();
}

// --- TdxSpreadSheetObjectList ---------------------------------------------------------------

TdxSpreadSheetObjectList::TdxSpreadSheetObjectList(TdxCustomSpreadSheet* ASpreadSheet)
    : TdxSpreadSheetPersistentObject(ASpreadSheet) {}

TdxSpreadSheetObjectList::~TdxSpreadSheetObjectList() {
  try {
    Clear();
  } catch (...) {
    // Destruction goes on: the items are freed below even when the change report failed.
  }
  FreeItems();
}

TdxSpreadSheetObjectListItem* TdxSpreadSheetObjectList::GetItem(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FItems[AIndex] : nullptr;
}

void TdxSpreadSheetObjectList::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  delete FItems[AIndex];  // the item takes itself out of the list
}

void TdxSpreadSheetObjectList::Clear() {
  if (FItems.Empty()) return;
  if (FSpreadSheet == nullptr) {
    FreeItems();
    return;
  }
  dxSpreadSheetUpdate(*FSpreadSheet, [this] { FreeItems(); });
}

void TdxSpreadSheetObjectList::FreeItems() {
  while (!FItems.Empty()) delete FItems.Last();  // each item removes itself
}

void TdxSpreadSheetObjectList::Remove(TdxSpreadSheetObjectListItem* AItem) {
  const int32_t index = FItems.IndexOf(AItem);
  if (index < 0) return;
  // Only taken out: whoever destroys or keeps the item owns it now.
  (void)FItems.Extract(index).release();
  Changed();
}

void TdxSpreadSheetObjectList::Attach(TdxSpreadSheetObjectListItem* AItem) {
  FItems.Add(std::unique_ptr<TdxSpreadSheetObjectListItem>(AItem));
}

void TdxSpreadSheetObjectList::Changed() {
  if (FSpreadSheet != nullptr && !FSpreadSheet->IsDestroying())
    FSpreadSheet->AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified});
}

// --- TdxSpreadSheetListeners --------------------------------------------------------------

void TdxSpreadSheetListeners::Add(const Listener& AListener) {
  if (!AListener) return;
  for (const auto& item : FItems)
    if (item == AListener) return;
  FItems.push_back(AListener);
}

void TdxSpreadSheetListeners::Remove(const IdxSpreadSheetListenerBase* AListener) {
  auto it =
      std::find_if(FItems.begin(), FItems.end(), [&](const Listener& l) { return l.get() == AListener; });
  if (it != FItems.end()) FItems.erase(it);
}

template <typename I, typename F>
void TdxSpreadSheetListeners::Notify(F ACall) {
  // From the last registered to the first; the index is re-checked after every call so that a
  // listener removing itself (or others) does not disturb the walk over the lower indices.
  for (size_t i = FItems.size(); i-- > 0;) {
    if (i >= FItems.size()) continue;
    Listener keep = FItems[i];  // holds the listener for the duration of its call
    if (auto* target = dynamic_cast<I*>(keep.get())) ACall(*target);
  }
}

void TdxSpreadSheetListeners::NotifyActiveSheetChanged(TdxCustomSpreadSheet* ASender) {
  Notify<IdxSpreadSheetWorkbookEventsListener>([&](auto& l) { l.ActiveSheetChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifyDefinedNamesChanged(TdxCustomSpreadSheet* ASender) {
  Notify<IdxSpreadSheetWorkbookEventsListener>([&](auto& l) { l.DefinedNamesChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifyDataChanged(TdxCustomSpreadSheet* ASender) {
  Notify<IdxSpreadSheetListener>([&](auto& l) { l.DataChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifyEdited(TdxSpreadSheetCustomView* ASender) {
  Notify<IdxSpreadSheetCellEditListener>([&](auto& l) { l.Edited(ASender); });
}
void TdxSpreadSheetListeners::NotifyEditing(TdxSpreadSheetCustomView* ASender) {
  Notify<IdxSpreadSheetCellEditListener>([&](auto& l) { l.Editing(ASender); });
}
void TdxSpreadSheetListeners::NotifyEditingValueChanged(TdxSpreadSheetCustomView* ASender) {
  Notify<IdxSpreadSheetCellEditListener>([&](auto& l) { l.EditingValueChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifyKeyDown(TdxCustomSpreadSheet* ASender, uint16_t& AKey,
                                            uint32_t AShiftState) {
  Notify<IdxSpreadSheetKeyListener>([&](auto& l) { l.KeyDown(ASender, AKey, AShiftState); });
}
void TdxSpreadSheetListeners::NotifyOptionsPrintChanged(TdxSpreadSheetCustomView* ASender) {
  Notify<IdxSpreadSheetOptionsPrintListener>([&](auto& l) { l.OptionsPrintChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifySelectionChanged(TdxSpreadSheetCustomView* ASender) {
  Notify<IdxSpreadSheetSelectionListener>([&](auto& l) { l.SelectionChanged(ASender); });
}
void TdxSpreadSheetListeners::NotifySelectionModeChanged(TdxSpreadSheetTableView* ASender,
                                                         TdxSpreadSheetTableViewSelectionMode AMode) {
  Notify<IdxSpreadSheetTableViewSelectionModeListener>(
      [&](auto& l) { l.SelectionModeChanged(ASender, AMode); });
}
