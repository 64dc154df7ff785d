#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/editing/HistoryItem.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
enum class TdxResetFormattingCacheType : uint8_t;

enum class TdxStyleType : uint8_t {
  ParagraphStyle = 0,
  CharacterStyle = 1,
  TableStyle = 2,
  NumberingListStyle = 3,
  TableCellStyle = 4
};

// A style's identifier: 128 random bits drawn when the style is made.
struct TdxStyleGuid {
  uint64_t Hi = 0;
  uint64_t Lo = 0;
  bool operator==(const TdxStyleGuid&) const = default;
  static TdxStyleGuid NewGuid();
};

class IdxStyle {
 public:
  virtual ~IdxStyle() = default;
  virtual String StyleName() const = 0;
  virtual bool Deleted() const = 0;
  virtual bool Hidden() const = 0;
  virtual bool Semihidden() const = 0;
  virtual TdxStyleType StyleType() const = 0;
  virtual void ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType) = 0;
};

// The base of styles and style collections: changes are reported and recorded against the main
// piece table of the document.
class TdxCustomStyleObject {
 public:
  explicit TdxCustomStyleObject(TdxCustomDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  virtual ~TdxCustomStyleObject() = default;
  TdxCustomStyleObject(const TdxCustomStyleObject&) = delete;
  TdxCustomStyleObject& operator=(const TdxCustomStyleObject&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxCustomPieceTable* GetMainPieceTable() const;

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
};

// What every style shares: name, identifier, parent chain, flags and an update bracket that
// notifies the document once when it closes.
class TdxStyleBase : public TdxCustomStyleObject,
                     public IdxBatchUpdateHandler,
                     public IdxBatchUpdatable,
                     public IdxStyle {
 public:
  // Sets the parent and the name directly: no history, no loop check.
  TdxStyleBase(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName, TdxStyleBase* AParentStyle);
  ~TdxStyleBase() override;

  const TdxStyleGuid& Id() const { return FId; }
  void SetId(const TdxStyleGuid& AValue) { FId = AValue; }
  TdxStyleBase* Parent() const { return FParentStyle; }
  // Undoable; a parent that would make the chain loop raises the invalid-operation error, except
  // while the document's content is being set, where it is ignored.
  void SetParent(TdxStyleBase* AValue);
  void SetParentStyleCore(TdxStyleBase* ANewStyle);
  bool IsParentValid(const TdxStyleBase* AParent) const;
  bool Primary() const { return FPrimary; }
  void SetPrimary(bool AValue) { FPrimary = AValue; }
  bool Hidden() const override { return FHidden; }
  void SetHidden(bool AValue) { FHidden = AValue; }
  bool Semihidden() const override { return FSemihidden; }
  void SetSemihidden(bool AValue) { FSemihidden = AValue; }
  bool SemihiddenCore() const { return FSemihidden; }
  void SetSemihiddenCore(bool AValue) { FSemihidden = AValue; }
  String StyleName() const override { return FStyleName; }
  // Undoable; the current name records nothing.
  void SetStyleName(const String& AValue);
  void SetStyleNameCore(const String& AValue);
  // The name the user sees: a built-in style's in the user's language ("Heading 1" shows as
  // "Заголовок 1" in Russian), any other style's own. Files and lookups use StyleName.
  String LocalizedStyleName() const;
  bool Deleted() const override { return FDeleted; }
  void SetDeletedCore(bool AValue) { FDeleted = AValue; }

  virtual TdxDocumentModelChangeActions StyleChangeActions() const = 0;
  // The parent's properties fold into the own ones; the own values win.
  virtual void MergePropertiesWithParent() = 0;
  // Used when the parent is deleted: its properties are merged in and its parent taken, undoably.
  virtual void ReplaceParentByGrandparent();
  void ResetCachedIndices(TdxResetFormattingCacheType) override {}
  // Copies the style into another document; the index there.
  virtual int32_t Copy(TdxCustomDocumentModel* ATargetModel) = 0;
  virtual void CopyProperties(const TdxStyleBase& ASource) = 0;

  // Update bracket: the first Begin opens a document update, the last End (or Cancel) notifies
  // the style change and closes it.
  void BeginUpdate() override { FBatchUpdateHelper->BeginUpdate(); }
  void EndUpdate() override { FBatchUpdateHelper->EndUpdate(); }
  void CancelUpdate() override { FBatchUpdateHelper->CancelUpdate(); }
  bool IsUpdateLocked() const override { return FBatchUpdateHelper->IsUpdateLocked(); }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override { return FBatchUpdateHelper.get(); }
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override { CloseDocumentUpdate(); }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override { CloseDocumentUpdate(); }

  // Resets the document's formatting caches and reports the style's actions for every run of the
  // main piece table.
  void NotifyStyleChanged();
  void NotifyStyleChangedUnlessLocked() {
    if (!IsUpdateLocked()) NotifyStyleChanged();
  }

  // Runs ABody inside the style's update bracket, closed on every way out.
  void RunInStyleUpdate(const std::function<void()>& ABody);

 private:
  void CloseDocumentUpdate();

  bool FDeleted = false;
  bool FHidden = false;
  TdxStyleGuid FId;
  String FLocalizedStyleName;
  std::unique_ptr<TdxBatchUpdateHelper<>> FBatchUpdateHelper;
  TdxStyleBase* FParentStyle;  // not owned
  bool FPrimary = false;
  bool FSemihidden = false;
  String FStyleName;
};

// A document's styles of one kind. Styles are never removed, only marked deleted, so that
// indices stay valid; index 0 is the default style.
class TdxStyleCollectionBase : public TdxCustomStyleObject {
 public:
  explicit TdxStyleCollectionBase(TdxCustomDocumentModel* ADocumentModel);
  ~TdxStyleCollectionBase() override;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  static constexpr int32_t DefaultItemIndex = 0;
  TdxStyleBase* DefaultItem() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  // An index outside the list raises the list-index error.
  TdxStyleBase* GetItem(int32_t AIndex) const;
  virtual bool IsNotDefaultStyle(const TdxStyleBase* AStyle) const { return AStyle != DefaultItem(); }

  // Adds the style (and, first, every parent on its chain that is missing or deleted), all in one
  // history transaction; the collection takes over each style that was not yet in its list. The
  // result is the style's index.
  int32_t Add(TdxStyleBase* AItem);
  int32_t Add(std::unique_ptr<TdxStyleBase> AItem) { return Add(AItem.release()); }
  // Appends the style undoably without looking at its parent; takes it over.
  int32_t AddNewStyle(TdxStyleBase* AItem);
  // Marks the style deleted, undoably: its children take its properties and its parent, and text
  // that uses it moves to the default style. The default style is refused with the
  // invalid-operation error, as text must always have a style to fall back to (a collection
  // without one lets every style go); a style that is deleted already stays as it is.
  void Delete(TdxStyleBase* AStyle);
  // Empties the list, freeing the styles; no history.
  void Clear();
  int32_t IndexOf(const TdxStyleBase* AItem) const;
  int32_t GetStyleIndexById(const TdxStyleGuid& AId) const;
  TdxStyleBase* GetStyleById(const TdxStyleGuid& AId) const;
  // With AIgnoreCase only the ASCII letters fold; deleted styles are found like any other.
  int32_t GetStyleIndexByName(const String& AStyleName, bool AIgnoreCase = false) const;
  TdxStyleBase* GetStyleByName(const String& AStyleName) const;
  void ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType);
  // Frees the last style and raises OnCollectionChanged.
  void RemoveLastStyle();

  // The history items' direct access to the list.
  void AppendCore(std::unique_ptr<TdxStyleBase> AItem);
  std::unique_ptr<TdxStyleBase> ExtractLastCore();
  // The deletion proper: redo of a delete and undo of an undelete.
  void DeleteCore(TdxStyleBase* AStyle);
  void RaiseCollectionChanged();

  std::function<void(TdxStyleCollectionBase*)> OnCollectionChanged;

 protected:
  // Subclasses call this from their constructor, since their factory is not reachable from here.
  void AddDefaultStyle();
  virtual std::unique_ptr<TdxStyleBase> CreateDefaultStyle() = 0;
  virtual void ReplaceParentOfChildren(TdxStyleBase* AStyle);
  virtual void RemoveStyleUsages(TdxStyleBase* AStyle);
  virtual void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable, TdxStyleBase* AStyle) = 0;

 private:
  // A style that comes or goes may give an index another style: the document's merged
  // formatting indices, keyed on style indices, are forgotten.
  void ForgetMergedFormattingIndices();
  void PushItem(std::unique_ptr<TdxStyleBase> AItem);
  std::unique_ptr<TdxStyleBase> PopItem();

  std::vector<std::unique_ptr<TdxStyleBase>> FItems;  // owned
  // Where each style of FItems stands, so that adding a style to a collection of thousands (a
  // style sheet read from a file) does not search the list; styles only come and go at its end.
  std::unordered_map<const TdxStyleBase*, int32_t> FIndices;
  bool FHasDefaultStyle = false;  // false for a collection that starts empty
};

// History items of styles; all on the main piece table of the style's document.

class TdxStyleHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxStyleHistoryItem(TdxStyleBase* AStyle);
  TdxStyleBase* Style() const { return FStyle; }

 private:
  TdxStyleBase* FStyle;  // not owned (see TdxAddStyleHistoryItem)
};

// Owns the style while it is not in the collection: before the first run and after an undo.
class TdxAddStyleHistoryItem : public TdxStyleHistoryItem {
 public:
  TdxAddStyleHistoryItem(TdxStyleCollectionBase* AOwner, TdxStyleBase* AStyle);
  bool CanRedo() const { return FOwnedStyle != nullptr; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxStyleCollectionBase* FOwner;             // not owned
  std::unique_ptr<TdxStyleBase> FOwnedStyle;  // the style while the collection does not hold it
  bool FOldDeleted = false;
};

class TdxDeleteStyleHistoryItem : public TdxStyleHistoryItem {
 public:
  TdxDeleteStyleHistoryItem(TdxStyleCollectionBase* AOwner, TdxStyleBase* AStyle)
      : TdxStyleHistoryItem(AStyle), FOwner(AOwner) {}

 protected:
  void RedoCore() override { FOwner->DeleteCore(Style()); }
  void UndoCore() override;

 private:
  TdxStyleCollectionBase* FOwner;  // not owned
};

class TdxAddDeletedStyleHistoryItem : public TdxStyleHistoryItem {
 public:
  TdxAddDeletedStyleHistoryItem(TdxStyleCollectionBase* AOwner, TdxStyleBase* AStyle)
      : TdxStyleHistoryItem(AStyle), FOwner(AOwner) {}

 protected:
  void RedoCore() override;
  void UndoCore() override { FOwner->DeleteCore(Style()); }

 private:
  TdxStyleCollectionBase* FOwner;  // not owned
};

class TdxChangeStyleNameHistoryItem : public TdxHistoryItem {
 public:
  TdxChangeStyleNameHistoryItem(TdxStyleBase* AStyle, const String& AOldStyleName,
                                const String& ANewStyleName);

 protected:
  void RedoCore() override { FStyle->SetStyleNameCore(FNewStyleName); }
  void UndoCore() override { FStyle->SetStyleNameCore(FOldStyleName); }

 private:
  TdxStyleBase* FStyle;  // not owned
  String FOldStyleName;
  String FNewStyleName;
};

template <typename TStyle>
class TdxChangeParentStyleHistoryItem : public TdxHistoryItem {
 public:
  TdxChangeParentStyleHistoryItem(TStyle* AStyle, TStyle* ANewParentStyle, TStyle* AOldParentStyle);

 protected:
  void RedoCore() override { FStyle->SetParentStyleCore(FNewParentStyle); }
  void UndoCore() override { FStyle->SetParentStyleCore(FOldParentStyle); }

 private:
  TStyle* FStyle;           // not owned
  TStyle* FOldParentStyle;  // not owned
  TStyle* FNewParentStyle;  // not owned
};

template <typename TStyle>
TdxChangeParentStyleHistoryItem<TStyle>::TdxChangeParentStyleHistoryItem(TStyle* AStyle,
                                                                         TStyle* ANewParentStyle,
                                                                         TStyle* AOldParentStyle)
    : TdxHistoryItem(AStyle->GetMainPieceTable()),
      FStyle(AStyle),
      FOldParentStyle(AOldParentStyle),
      FNewParentStyle(ANewParentStyle) {}

// The name a style called AStyleName is shown by: a built-in name (matched without regard to the
// case of its ASCII letters, as the files write "heading 1" or "Heading 1"; a numbered one with
// its number, a linked character style with its " Char") in the current language; any other
// name as it stands.
String BuiltInStyleDisplayName(const String& AStyleName);
