#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "spreadsheet/model/SpreadSheetChanges.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetTableView;

// Something that may be referred to by objects that outlive it; a holder keeps a link, and the
// link answers the placeholder once the object is gone.
class TdxSpreadSheetInvalidObject {
 public:
  static TdxSpreadSheetInvalidObject* Instance();
  template <typename T>
  static void AssignTo(T*& AVariable) {
    AVariable = reinterpret_cast<T*>(Instance());
  }
  static bool IsInvalid(const void* AObject) { return AObject == Instance(); }
  static bool IsLive(const void* AObject) { return AObject != nullptr && !IsInvalid(AObject); }

 private:
  TdxSpreadSheetInvalidObject() = default;
};

// A counted link to one object. The object releases the link when it is destroyed, after which
// GetObject returns the invalid-object placeholder.
class TdxSpreadSheetObjectLink {
 public:
  explicit TdxSpreadSheetObjectLink(void* AObject) : FObject(AObject) {}
  void* GetObject() const { return FObject; }
  void ReleaseObject() { FObject = TdxSpreadSheetInvalidObject::Instance(); }
  // The object is back (a deleted sheet whose deletion was undone): the holders find it again.
  void RestoreObject(void* AObject) { FObject = AObject; }

 private:
  void* FObject;
};
using IdxSpreadSheetObjectLink = std::shared_ptr<TdxSpreadSheetObjectLink>;

// An object that knows its spreadsheet control (not owned).
class TdxSpreadSheetPersistentObject {
 public:
  explicit TdxSpreadSheetPersistentObject(TdxCustomSpreadSheet* ASpreadSheet) : FSpreadSheet(ASpreadSheet) {}
  virtual ~TdxSpreadSheetPersistentObject() = default;
  TdxSpreadSheetPersistentObject(const TdxSpreadSheetPersistentObject&) = delete;
  TdxSpreadSheetPersistentObject& operator=(const TdxSpreadSheetPersistentObject&) = delete;

  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }
  TdxCustomSpreadSheet* GetOwner() const { return FSpreadSheet; }

 protected:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
};

// An object that belongs to one sheet (not owned).
class TdxSpreadSheetViewPersistentObject {
 public:
  explicit TdxSpreadSheetViewPersistentObject(TdxSpreadSheetCustomView* AView) : FView(AView) {}
  virtual ~TdxSpreadSheetViewPersistentObject() = default;
  TdxSpreadSheetViewPersistentObject(const TdxSpreadSheetViewPersistentObject&) = delete;
  TdxSpreadSheetViewPersistentObject& operator=(const TdxSpreadSheetViewPersistentObject&) = delete;

  TdxSpreadSheetCustomView* View() const { return FView; }
  TdxCustomSpreadSheet* SpreadSheet() const;

 protected:
  TdxSpreadSheetCustomView* FView;  // not owned
};

class TdxSpreadSheetObjectList;

// An item of a workbook-level owning list. It joins its owner's list when created and leaves it
// when destroyed; the list frees the items it still holds.
class TdxSpreadSheetObjectListItem {
 public:
  explicit TdxSpreadSheetObjectListItem(TdxSpreadSheetObjectList* AOwner);
  virtual ~TdxSpreadSheetObjectListItem();
  TdxSpreadSheetObjectListItem(const TdxSpreadSheetObjectListItem&) = delete;
  TdxSpreadSheetObjectListItem& operator=(const TdxSpreadSheetObjectListItem&) = delete;

  TdxSpreadSheetObjectList* Owner() const { return FOwner; }
  int32_t Index() const;  // -1 when the item is not in its owner's list

 protected:
  virtual void Changed();

 private:
  TdxSpreadSheetObjectList* FOwner;  // not owned
};

// An owning list of workbook-level items (defined names, external links).
class TdxSpreadSheetObjectList : public TdxSpreadSheetPersistentObject {
 public:
  explicit TdxSpreadSheetObjectList(TdxCustomSpreadSheet* ASpreadSheet);
  ~TdxSpreadSheetObjectList() override;

  int32_t Count() const { return FItems.Count(); }
  // None for an index outside 0..Count-1, never an exception.
  TdxSpreadSheetObjectListItem* GetItem(int32_t AIndex) const;
  void Delete(int32_t AIndex);
  // Frees every item, the last first, inside one update bracket of the control.
  void Clear();
  // Removes the first occurrence (the item is not freed); reports a change when it was found.
  virtual void Remove(TdxSpreadSheetObjectListItem* AItem);

 protected:
  friend class TdxSpreadSheetObjectListItem;
  virtual std::unique_ptr<TdxSpreadSheetObjectListItem> CreateItem() { return nullptr; }
  virtual void Changed();
  virtual void FreeItems();
  void Attach(TdxSpreadSheetObjectListItem* AItem);

  // Owned. An item removes itself from the list when it is destroyed, whoever destroys it; the
  // list deletes what is left.
  platform::OwningPtrList<TdxSpreadSheetObjectListItem> FItems;
  bool FFreeing = false;
};

enum class TdxSpreadSheetTableViewSelectionMode : uint8_t { smNone, smRows, smColumns, smCells };

// The listener interfaces; a listener implements the ones it cares about.
class IdxSpreadSheetListenerBase {
 public:
  virtual ~IdxSpreadSheetListenerBase() = default;
};
class IdxSpreadSheetListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void DataChanged(TdxCustomSpreadSheet* ASender) = 0;
};
class IdxSpreadSheetWorkbookEventsListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void ActiveSheetChanged(TdxCustomSpreadSheet* ASender) = 0;
  virtual void DefinedNamesChanged(TdxCustomSpreadSheet* ASender) = 0;
};
class IdxSpreadSheetCellEditListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void Edited(TdxSpreadSheetCustomView* ASender) = 0;
  virtual void Editing(TdxSpreadSheetCustomView* ASender) = 0;
  virtual void EditingValueChanged(TdxSpreadSheetCustomView* ASender) = 0;
};
class IdxSpreadSheetKeyListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void KeyDown(TdxCustomSpreadSheet* ASender, uint16_t& AKey, uint32_t AShiftState) = 0;
};
class IdxSpreadSheetOptionsPrintListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void OptionsPrintChanged(TdxSpreadSheetCustomView* ASender) = 0;
};
class IdxSpreadSheetSelectionListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void SelectionChanged(TdxSpreadSheetCustomView* ASender) = 0;
};
class IdxSpreadSheetTableViewSelectionModeListener : public virtual IdxSpreadSheetListenerBase {
 public:
  virtual void SelectionModeChanged(TdxSpreadSheetTableView* ASender,
                                    TdxSpreadSheetTableViewSelectionMode AMode) = 0;
};

// The registered listeners, held as counted references. Notifications walk from the last
// registered to the first and skip listeners that lack the interface; a listener may remove
// itself (or others) while it is notified.
class TdxSpreadSheetListeners {
 public:
  using Listener = std::shared_ptr<IdxSpreadSheetListenerBase>;

  void Add(const Listener& AListener);  // nothing when present
  void Remove(const IdxSpreadSheetListenerBase* AListener);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }

  void NotifyActiveSheetChanged(TdxCustomSpreadSheet* ASender);
  void NotifyDefinedNamesChanged(TdxCustomSpreadSheet* ASender);
  void NotifyDataChanged(TdxCustomSpreadSheet* ASender);
  void NotifyEdited(TdxSpreadSheetCustomView* ASender);
  void NotifyEditing(TdxSpreadSheetCustomView* ASender);
  void NotifyEditingValueChanged(TdxSpreadSheetCustomView* ASender);
  void NotifyKeyDown(TdxCustomSpreadSheet* ASender, uint16_t& AKey, uint32_t AShiftState);
  void NotifyOptionsPrintChanged(TdxSpreadSheetCustomView* ASender);
  void NotifySelectionChanged(TdxSpreadSheetCustomView* ASender);
  void NotifySelectionModeChanged(TdxSpreadSheetTableView* ASender,
                                  TdxSpreadSheetTableViewSelectionMode AMode);

 private:
  template <typename I, typename F>
  void Notify(F ACall);
  std::vector<Listener> FItems;
};
