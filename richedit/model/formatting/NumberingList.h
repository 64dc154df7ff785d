#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/formatting/ListLevel.h"

class TdxDocumentModel;
class TdxNumberingListStyle;

enum class TdxRichEditNumberingType : uint8_t { MultiLevel = 0, Simple = 1, Bullet = 2 };

// What abstract and concrete numbering lists share: the id and the levels.
class TdxNumberingListBaseImpl {
 public:
  explicit TdxNumberingListBaseImpl(TdxDocumentModel* ADocumentModel);
  virtual ~TdxNumberingListBaseImpl() = default;
  TdxNumberingListBaseImpl(const TdxNumberingListBaseImpl&) = delete;
  TdxNumberingListBaseImpl& operator=(const TdxNumberingListBaseImpl&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // The levels in use; an abstract list may read those of a numbering list style.
  virtual const TdxListLevelCollection& Levels() const { return FLevels; }
  const TdxListLevelCollection& OwnLevels() const { return FLevels; }
  // The id, drawn on first use.
  int32_t Id();
  int32_t GetId() const { return FId; }
  void SetId(int32_t AValue) { FId = AValue; }
  // Takes the source's id (drawing one for it if it had none) and copies its levels.
  void CopyFrom(TdxNumberingListBaseImpl& ASource);
  // Levels of the other list's own collection compared with this list's complete levels.
  bool IsEqual(const TdxNumberingListBaseImpl& AOther) const;
  void SetLevel(int32_t AIndex, std::unique_ptr<TdxAbstractListLevel> ALevel);

 protected:
  virtual std::unique_ptr<TdxAbstractListLevel> CreateLevel(int32_t ALevelIndex) = 0;
  virtual int32_t GenerateNewId() = 0;
  virtual void CopyLevelsFrom(const TdxListLevelCollection& ASourceLevels) = 0;
  // Called by the most derived constructor, since CreateLevel is virtual.
  void InitLevels(int32_t ALevelCount);
  TdxListLevelCollection& MutableLevels() { return FLevels; }

 private:
  int32_t FId = -1;
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxListLevelCollection FLevels;
};

// A list template of nine level definitions.
class TdxAbstractNumberingList : public TdxNumberingListBaseImpl {
 public:
  static constexpr int32_t LevelCount = 9;
  explicit TdxAbstractNumberingList(TdxDocumentModel* ADocumentModel);

  bool Deleted() const { return FDeleted; }
  void SetDeleted(bool AValue) { FDeleted = AValue; }
  int32_t StyleLinkIndex() const { return FStyleLinkIndex; }
  void SetStyleLinkIndex(int32_t AValue) { FStyleLinkIndex = AValue; }
  int32_t NumberingStyleReferenceIndex() const { return FNumberingStyleReferenceIndex; }
  void SetNumberingStyleReferenceIndex(int32_t AValue) { FNumberingStyleReferenceIndex = AValue; }
  bool UseStyleLevels() const { return FStyleLinkIndex < 0 && FNumberingStyleReferenceIndex >= 0; }
  // None for an index outside the document's numbering list styles.
  TdxNumberingListStyle* StyleLink() const;
  TdxNumberingListStyle* NumberingStyleReference() const;

  // With a style reference, the levels of the abstract list behind the style; a reference that
  // leads nowhere or back into a cycle of styles gives the own levels.
  const TdxListLevelCollection& Levels() const override;
  virtual std::unique_ptr<TdxAbstractNumberingList> CreateNumberingList() const;
  static std::unique_ptr<TdxAbstractNumberingList> Clone(TdxAbstractNumberingList* ASource);
  static constexpr int32_t TemplateCode() { return 67698717; }

 protected:
  std::unique_ptr<TdxAbstractListLevel> CreateLevel(int32_t ALevelIndex) override;
  int32_t GenerateNewId() override;
  void CopyLevelsFrom(const TdxListLevelCollection& ASourceLevels) override;

 private:
  // The abstract list whose levels a style reference leads to; none when it leads nowhere.
  const TdxAbstractNumberingList* StyleReferencedList() const;

  bool FDeleted = false;
  int32_t FNumberingStyleReferenceIndex = -1;
  int32_t FStyleLinkIndex = -1;
};

// What paragraphs point at: one abstract list, with a reference level (or an override level)
// for each of its levels.
class TdxNumberingList : public TdxNumberingListBaseImpl {
 public:
  // Raises the invalid-value error naming "abstractNumberingListIndex" for an index outside the
  // document's abstract lists.
  TdxNumberingList(TdxDocumentModel* ADocumentModel, int32_t AAbstractNumberingListIndex,
                   int32_t ALevelCount = TdxAbstractNumberingList::LevelCount);

  int32_t AbstractNumberingListIndex() const { return FAbstractNumberingListIndex; }
  TdxAbstractNumberingList* AbstractNumberingList() const;
  static std::unique_ptr<TdxNumberingList> Clone(TdxNumberingList* ASource);

  void OnParagraphAdded() { ++FReferringParagraphsCount; }
  void OnParagraphRemoved() { --FReferringParagraphsCount; }
  bool CanRemove() const { return FReferringParagraphsCount < 1; }

 protected:
  std::unique_ptr<TdxAbstractListLevel> CreateLevel(int32_t ALevelIndex) override;
  int32_t GenerateNewId() override;
  void CopyLevelsFrom(const TdxListLevelCollection& ASourceLevels) override;

 private:
  int32_t FReferringParagraphsCount = 0;
  int32_t FAbstractNumberingListIndex;
};

// The document's owning lists; positions are list indices and never change.
template <typename T>
class TdxNumberingListCollectionBase {
 public:
  int32_t Count() const { return FItems.Count(); }
  // Raises the list error outside 0..Count-1.
  T* GetItem(int32_t AIndex) const { return FItems.Get(AIndex); }
  T* First() const { return FItems.First(); }
  T* Last() const { return FItems.Last(); }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  void Add(std::unique_ptr<T> AItem) { FItems.Add(std::move(AItem)); }
  std::unique_ptr<T> ExtractLast() { return FItems.Extract(Count() - 1); }
  void Clear() { FItems.Clear(); }

 private:
  platform::OwningPtrList<T> FItems;
};

class TdxAbstractNumberingListCollection : public TdxNumberingListCollectionBase<TdxAbstractNumberingList> {
 public:
  // Whether some list, searched from the last, is of that type.
  bool HasListOfType(TdxRichEditNumberingType ANumberingType) const;
};

class TdxNumberingListCollection : public TdxNumberingListCollectionBase<TdxNumberingList> {};

// The undo steps of adding a list: undo takes the list out of the document and keeps it, redo
// puts it back.
class TdxAddAbstractNumberingListHistoryItem : public TdxHistoryItem {
 public:
  TdxAddAbstractNumberingListHistoryItem(TdxDocumentModel* ADocumentModel,
                                         std::unique_ptr<TdxAbstractNumberingList> AList);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  TdxDocumentModel* FDocumentModel;                 // not owned
  std::unique_ptr<TdxAbstractNumberingList> FList;  // owned while out of the document
  TdxAbstractNumberingList* FListReference;
};

// The undo step of a numbering list level's start override: whether the list restarts the level
// and the number it restarts at (a reference level's own value; an override level keeps its start
// in its recorded properties).
class TdxListLevelStartOverrideHistoryItem : public TdxHistoryItem {
 public:
  TdxListLevelStartOverrideHistoryItem(TdxDocumentModel* ADocumentModel, TdxAbstractListLevel* ALevel,
                                       bool AOverrideStart, int32_t ANewStart);

 protected:
  void UndoCore() override { Apply(FOldOverrideStart, FOldNewStart); }
  void RedoCore() override { Apply(FNewOverrideStart, FNewNewStart); }

 private:
  void Apply(bool AOverrideStart, int32_t ANewStart);

  TdxAbstractListLevel* FLevel;  // not owned: its list outlives the document's history
  bool FOldOverrideStart;
  int32_t FOldNewStart;
  bool FNewOverrideStart;
  int32_t FNewNewStart;
};

class TdxAddNumberingListHistoryItem : public TdxHistoryItem {
 public:
  TdxAddNumberingListHistoryItem(TdxDocumentModel* ADocumentModel, std::unique_ptr<TdxNumberingList> AList);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  TdxDocumentModel* FDocumentModel;         // not owned
  std::unique_ptr<TdxNumberingList> FList;  // owned while out of the document
  TdxNumberingList* FListReference;
};
