#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/ContentTypeBase.h"
#include "richedit/model/HistoryItem.h"
#include "richedit/model/utils/Types.h"

class TdxDocumentModel;
class TdxSection;

enum class TdxRichEditHeaderFooterType : uint8_t { First = 0, Odd = 1, Even = 2 };

// A header or footer part with its own piece table; sections refer to it by its index in the
// document's collection, so one part can show in several sections.
class TdxSectionHeaderFooterBase : public TdxContentTypeBase {
 public:
  TdxSectionHeaderFooterBase(TdxDocumentModel* ADocumentModel, TdxRichEditHeaderFooterType AType);
  TdxRichEditHeaderFooterType Type() const { return FType; }
  void SetType(TdxRichEditHeaderFooterType AValue) { FType = AValue; }
  bool IsMain() const override { return false; }
  bool IsHeaderFooter() const override { return true; }
  void FixLastParagraphOfLastSection(int32_t) override {}

 private:
  TdxRichEditHeaderFooterType FType;
};

class TdxSectionHeader : public TdxSectionHeaderFooterBase {
 public:
  using TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase;
  bool IsHeader() const override { return true; }
};

class TdxSectionFooter : public TdxSectionHeaderFooterBase {
 public:
  using TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase;
  bool IsFooter() const override { return true; }
};

// The document's parts of one kind. Parts are never removed while the document is edited, so
// that undo can name any of them again.
template <typename T>
class TdxHeaderFooterCollectionBase {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  T* GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  int32_t Add(std::unique_ptr<T> AItem) {
    FItems.push_back(std::move(AItem));
    return Count() - 1;
  }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

class TdxHeaderCollection : public TdxHeaderFooterCollectionBase<TdxSectionHeader> {};
class TdxFooterCollection : public TdxHeaderFooterCollectionBase<TdxSectionFooter> {};

// The three part indices (first, odd, even page) of one section, -1 for none. Linked to the
// previous section means storing the same index as it; every index change is one history item.
template <typename T>
class TdxSectionHeadersFooters {
 public:
  explicit TdxSectionHeadersFooters(TdxSection* ASection) : FSection(ASection) { FIndices.fill(-1); }
  virtual ~TdxSectionHeadersFooters() = default;
  TdxSectionHeadersFooters(const TdxSectionHeadersFooters&) = delete;
  TdxSectionHeadersFooters& operator=(const TdxSectionHeadersFooters&) = delete;

  TdxSection* Section() const { return FSection; }
  static constexpr int32_t GetInvalidIndex() { return -1; }
  int32_t GetObjectIndex(TdxRichEditHeaderFooterType AType) const {
    return FIndices[static_cast<size_t>(AType)];
  }
  // No history: for readers and for undo.
  void SetObjectIndexCore(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
    FIndices[static_cast<size_t>(AType)] = AIndex;
  }
  T* GetObject(TdxRichEditHeaderFooterType AType) const;
  // The part a page of the section shows.
  T* CalculateActualObject(bool AFirstPageOfSection, bool AIsEvenPage) const;
  TdxRichEditHeaderFooterType CalculateActualObjectType(bool AFirstPageOfSection, bool AIsEvenPage) const;

  void Add(TdxRichEditHeaderFooterType AType) { ChangeObjectIndex(AType, AddObjectCore(AType)); }
  void Remove(TdxRichEditHeaderFooterType AType) { ChangeObjectIndex(AType, GetInvalidIndex()); }
  bool CanLinkToPrevious(TdxRichEditHeaderFooterType AType) const;
  bool IsLinkedToPrevious(TdxRichEditHeaderFooterType AType) const;
  bool IsLinkedToNext(TdxRichEditHeaderFooterType AType) const;
  void LinkToPrevious(TdxRichEditHeaderFooterType AType) { PerformLinkToPrevious(AType, true, false); }
  void UnlinkFromPrevious(TdxRichEditHeaderFooterType AType) { PerformLinkToPrevious(AType, false, true); }
  void LinkToNext(TdxRichEditHeaderFooterType AType) { PerformLinkToNext(AType, true, false); }
  void UnlinkFromNext(TdxRichEditHeaderFooterType AType) { PerformLinkToNext(AType, false, true); }
  // No history: a section made by splitting another starts linked to it.
  void CopyFrom(const TdxSectionHeadersFooters& ASource) { FIndices = ASource.FIndices; }
  void ChangeObjectIndex(TdxRichEditHeaderFooterType AType, int32_t AIndex);

 protected:
  virtual TdxHeaderFooterCollectionBase<T>& GetCollection() const = 0;
  virtual TdxSectionHeadersFooters& GetSectionContainer(TdxSection* ASection) const = 0;
  virtual std::unique_ptr<TdxHistoryItem> CreateIndexChangedHistoryItem(TdxRichEditHeaderFooterType AType,
                                                                        int32_t APreviousIndex,
                                                                        int32_t ANextIndex) const = 0;
  int32_t AddObjectCore(TdxRichEditHeaderFooterType AType);
  int32_t CloneObject(const T& ASource);
  void LinkOrCloneAction(TdxRichEditHeaderFooterType AType, int32_t AIndex);

 private:
  TdxDocumentModel& DocumentModel() const;
  // AClone: unlinking gives the section its own copy; the relink cascade only changes indices.
  void PerformLinkToPrevious(TdxRichEditHeaderFooterType AType, bool ALink, bool AClone);
  void PerformLinkToNext(TdxRichEditHeaderFooterType AType, bool ALink, bool AClone);

  TdxSection* FSection;  // not owned: the owner
  std::array<int32_t, 3> FIndices;
};

class TdxSectionHeaders : public TdxSectionHeadersFooters<TdxSectionHeader> {
 public:
  using TdxSectionHeadersFooters::TdxSectionHeadersFooters;

 protected:
  TdxHeaderFooterCollectionBase<TdxSectionHeader>& GetCollection() const override;
  TdxSectionHeadersFooters& GetSectionContainer(TdxSection* ASection) const override;
  std::unique_ptr<TdxHistoryItem> CreateIndexChangedHistoryItem(TdxRichEditHeaderFooterType AType,
                                                                int32_t APreviousIndex,
                                                                int32_t ANextIndex) const override;
};

class TdxSectionFooters : public TdxSectionHeadersFooters<TdxSectionFooter> {
 public:
  using TdxSectionHeadersFooters::TdxSectionHeadersFooters;

 protected:
  TdxHeaderFooterCollectionBase<TdxSectionFooter>& GetCollection() const override;
  TdxSectionHeadersFooters& GetSectionContainer(TdxSection* ASection) const override;
  std::unique_ptr<TdxHistoryItem> CreateIndexChangedHistoryItem(TdxRichEditHeaderFooterType AType,
                                                                int32_t APreviousIndex,
                                                                int32_t ANextIndex) const override;
};

// Records one index change of a section's header or footer set; the section is found by its
// position, taken at creation, which stays valid for as long as the item can be undone. Undo and
// redo store the index and lay the section's text out again.
class TdxSectionHeaderFooterIndexChangedHistoryItem : public TdxHistoryItem {
 public:
  TdxSectionHeaderFooterIndexChangedHistoryItem(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex)
      : TdxHistoryItem(APieceTable), FSectionIndex(ASectionIndex) {}

  int32_t SectionIndex() const { return FSectionIndex; }
  TdxRichEditHeaderFooterType Type() const { return FType; }
  void SetType(TdxRichEditHeaderFooterType AValue) { FType = AValue; }
  int32_t PreviousIndex() const { return FPreviousIndex; }
  void SetPreviousIndex(int32_t AValue) { FPreviousIndex = AValue; }
  int32_t NextIndex() const { return FNextIndex; }
  void SetNextIndex(int32_t AValue) { FNextIndex = AValue; }

 protected:
  void UndoCore() override { SetObjectIndex(FPreviousIndex); }
  void RedoCore() override { SetObjectIndex(FNextIndex); }
  void SetObjectIndex(int32_t AIndex);
  // The runs of the section's paragraphs in the main text are laid out again.
  void NotifyIndexChanged(TdxSection* ASection);
  virtual void SetSectionObjectIndex(TdxSection* ASection, int32_t AIndex) = 0;

 private:
  int32_t FSectionIndex;
  TdxRichEditHeaderFooterType FType = TdxRichEditHeaderFooterType::Odd;
  int32_t FPreviousIndex = -1;
  int32_t FNextIndex = -1;
};

class TdxSectionPageHeaderIndexChangedHistoryItem : public TdxSectionHeaderFooterIndexChangedHistoryItem {
 public:
  using TdxSectionHeaderFooterIndexChangedHistoryItem::TdxSectionHeaderFooterIndexChangedHistoryItem;

 protected:
  void SetSectionObjectIndex(TdxSection* ASection, int32_t AIndex) override;
};

class TdxSectionPageFooterIndexChangedHistoryItem : public TdxSectionHeaderFooterIndexChangedHistoryItem {
 public:
  using TdxSectionHeaderFooterIndexChangedHistoryItem::TdxSectionHeaderFooterIndexChangedHistoryItem;

 protected:
  void SetSectionObjectIndex(TdxSection* ASection, int32_t AIndex) override;
};

// The argument of the document's section events: the section's position in the section list.
class TdxSectionEventArgs : public TdxEventArgs {
 public:
  explicit TdxSectionEventArgs(int32_t ASectionIndex) : FSectionIndex(ASectionIndex) {}
  int32_t SectionIndex() const { return FSectionIndex; }

 private:
  int32_t FSectionIndex;
};
