#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/ModelHelpers.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/editing/HistoryItem.h"

class TdxDocumentModel;
class TdxSection;

enum class TdxRichEditHeaderFooterType : uint8_t { First = 0, Odd = 1, Even = 2 };

class TdxSectionHeaderFooterIndexChangedHistoryItem;
class TdxSectionHeadersFootersBase;
class TdxSectionPropertyModifierBase;

// A header or footer part with its own piece table; sections refer to it by its index in the
// document's collection, so one part can show in several sections. The part belongs to the
// first section that shows it: its edits are laid out again on the pages of every section that
// shares it, and page-setup changes made while it is edited go to that section.
class TdxSectionHeaderFooterBase : public TdxContentTypeBase {
 public:
  TdxSectionHeaderFooterBase(TdxDocumentModel* ADocumentModel, TdxRichEditHeaderFooterType AType);
  TdxRichEditHeaderFooterType Type() const { return FType; }
  virtual void SetType(TdxRichEditHeaderFooterType AValue) { FType = AValue; }
  bool IsMain() const override { return false; }
  bool IsHeaderFooter() const override { return true; }
  void FixLastParagraphOfLastSection(int32_t) override {}
  void ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                    int32_t AEndRunIndex) override;
  void ApplyChangesCore(const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                        int32_t AEndRunIndex) override;
  void ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                              TdxSectionPropertyModifierBase& AModifier) override;
  int32_t LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const override;

  // What the user interface shows over the part: its kind, told apart by odd and even pages
  // only when the document sets them different.
  virtual String Caption() const;
  // The container of this kind of part in a section (its headers or its footers).
  virtual TdxSectionHeadersFootersBase& GetContainer(TdxSection& ASection) const = 0;
  // The first section that shows the part; section 0 for a part no section shows, or while a
  // document is being loaded.
  virtual int32_t GetSectionIndex() const;
  virtual TdxSection* GetSection() const;
  // The first run of the first section, and the last run of the last section, that show the
  // part through their links; -1 stays -1.
  virtual int32_t GetFirstLinkedRunIndex(int32_t ARunIndex) const;
  virtual int32_t GetLastLinkedRunIndex(int32_t ARunIndex) const;

  // The sections showing the part answer with their position; the smallest one counts.
  mutable platform::MulticastEvent<TdxRequestSectionIndexEventArgs&> RequestSectionIndex;

 protected:
  // The smallest position the sections answer; -1 when none does.
  virtual int32_t RaiseRequestSectionIndex() const;

 private:
  TdxRichEditHeaderFooterType FType;
};

class TdxSectionHeader : public TdxSectionHeaderFooterBase {
 public:
  using TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase;
  bool IsHeader() const override { return true; }
  TdxSectionHeadersFootersBase& GetContainer(TdxSection& ASection) const override;
};

class TdxSectionFooter : public TdxSectionHeaderFooterBase {
 public:
  using TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase;
  bool IsFooter() const override { return true; }
  TdxSectionHeadersFootersBase& GetContainer(TdxSection& ASection) const override;
};

// The document's parts of one kind. Parts are never removed while the document is edited, so
// that undo can name any of them again.
template <typename T>
class TdxHeaderFooterCollectionBase {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  T* GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  int32_t Add(std::unique_ptr<T> AItem) {
    FItems.push_back(std::move(AItem));
    return Count() - 1;
  }
  // Every part's text goes before the parts themselves.
  void Clear() {
    for (const std::unique_ptr<T>& item : FItems) item->PieceTable()->Clear();
    FItems.clear();
  }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

class TdxHeaderCollection : public TdxHeaderFooterCollectionBase<TdxSectionHeader> {};
class TdxFooterCollection : public TdxHeaderFooterCollectionBase<TdxSectionFooter> {};

// What a section knows of its headers or of its footers: which part each kind of page shows,
// and how the section shares them with its neighbours.
class TdxSectionHeadersFootersBase {
 public:
  explicit TdxSectionHeadersFootersBase(TdxSection* ASection) : FSection(ASection) {}
  virtual ~TdxSectionHeadersFootersBase() = default;
  TdxSectionHeadersFootersBase(const TdxSectionHeadersFootersBase&) = delete;
  TdxSectionHeadersFootersBase& operator=(const TdxSectionHeadersFootersBase&) = delete;

  TdxSection* Section() const { return FSection; }

  virtual void Add(TdxRichEditHeaderFooterType AType) = 0;
  virtual void Remove(TdxRichEditHeaderFooterType AType) = 0;
  virtual bool CanLinkToPrevious(TdxRichEditHeaderFooterType AType) const = 0;
  virtual bool IsLinkedToPrevious(TdxRichEditHeaderFooterType AType) const = 0;
  virtual bool IsLinkedToNext(TdxRichEditHeaderFooterType AType) const = 0;
  virtual void LinkToPrevious(TdxRichEditHeaderFooterType AType) = 0;
  virtual void LinkToNext(TdxRichEditHeaderFooterType AType) = 0;
  virtual bool ShouldRelinkNextSection(TdxRichEditHeaderFooterType AType) const = 0;
  virtual bool ShouldRelinkPreviousSection(TdxRichEditHeaderFooterType AType) const = 0;
  virtual void UnlinkFromPrevious(TdxRichEditHeaderFooterType AType) = 0;
  virtual void UnlinkFromNext(TdxRichEditHeaderFooterType AType) = 0;
  virtual TdxSectionHeaderFooterBase* GetObjectCore(TdxRichEditHeaderFooterType AType) const = 0;

  // The part a page of the section shows: a first page with a part of its own shows none rather
  // than the odd page's; even pages show the odd part unless the document sets them different.
  TdxSectionHeaderFooterBase* CalculateActualObjectCore(bool AFirstPageOfSection, bool AIsEvenPage) const;
  TdxRichEditHeaderFooterType CalculateActualObjectType(bool AFirstPageOfSection, bool AIsEvenPage) const;

 protected:
  TdxDocumentModel& DocumentModel() const;

 private:
  TdxSection* FSection;  // not owned: the owner
};

// The three part indices (first, odd, even page) of one section, -1 for none. Linked to the
// previous section means storing the same index as it; every index change is one history item.
// While the section is in the document's list it is subscribed to the parts it names, so that
// they can tell which section they belong to.
template <typename T>
class TdxSectionHeadersFooters : public TdxSectionHeadersFootersBase {
 public:
  explicit TdxSectionHeadersFooters(TdxSection* ASection) : TdxSectionHeadersFootersBase(ASection) {
    FIndices.fill(GetInvalidIndex());
  }

  static constexpr int32_t GetInvalidIndex() { return -1; }
  int32_t GetObjectIndex(TdxRichEditHeaderFooterType AType) const {
    return FIndices[static_cast<size_t>(AType)];
  }
  // No history: for readers and for undo.
  void SetObjectIndexCore(TdxRichEditHeaderFooterType AType, int32_t AIndex);
  T* GetObject(TdxRichEditHeaderFooterType AType) const;
  TdxSectionHeaderFooterBase* GetObjectCore(TdxRichEditHeaderFooterType AType) const override {
    return GetObject(AType);
  }
  T* CalculateActualObject(bool AFirstPageOfSection, bool AIsEvenPage) const {
    return GetObject(CalculateActualObjectType(AFirstPageOfSection, AIsEvenPage));
  }

  void Add(TdxRichEditHeaderFooterType AType) override { ChangeObjectIndex(AType, AddObjectCore(AType)); }
  // The part stays in the document's collection.
  void Remove(TdxRichEditHeaderFooterType AType) override { ChangeObjectIndex(AType, GetInvalidIndex()); }
  bool CanLinkToPrevious(TdxRichEditHeaderFooterType AType) const override;
  // -1 equal to -1 counts as linked.
  bool IsLinkedToPrevious(TdxRichEditHeaderFooterType AType) const override;
  bool IsLinkedToNext(TdxRichEditHeaderFooterType AType) const override;
  bool ShouldRelinkNextSection(TdxRichEditHeaderFooterType AType) const override {
    return IsLinkedToNext(AType);
  }
  bool ShouldRelinkPreviousSection(TdxRichEditHeaderFooterType AType) const override {
    return IsLinkedToPrevious(AType);
  }
  // Linking shows the neighbour's part; unlinking gives the section its own copy of it (or a
  // new empty part when the neighbour has none). The sections that shared the old index follow.
  void LinkToPrevious(TdxRichEditHeaderFooterType AType) override {
    PerformLinkToPrevious(AType, true, TLinkAction::ChangeIndex);
  }
  void UnlinkFromPrevious(TdxRichEditHeaderFooterType AType) override {
    PerformLinkToPrevious(AType, false, TLinkAction::LinkOrClone);
  }
  void LinkToNext(TdxRichEditHeaderFooterType AType) override {
    PerformLinkToNext(AType, true, TLinkAction::ChangeIndex);
  }
  void UnlinkFromNext(TdxRichEditHeaderFooterType AType) override {
    PerformLinkToNext(AType, false, TLinkAction::LinkOrClone);
  }
  // No history: a section made by splitting another starts linked to it.
  void CopyFrom(const TdxSectionHeadersFooters& ASource);
  // Into a section of another document: a kind linked to the previous section in the source is
  // linked here too; a kind the source has a part of gets a new part with that part's content;
  // the other kinds stay as they are.
  void CopyFrom(const TdxSection& ASourceSection);
  void ChangeObjectIndex(TdxRichEditHeaderFooterType AType, int32_t AIndex);

  // The distinct indices in use, first, odd and even page order.
  std::vector<int32_t> GetUsedIndices() const;
  void SubscribeEvents();
  void UnsubscribeEvents();

 protected:
  enum class TLinkAction : uint8_t { ChangeIndex, LinkOrClone };

  virtual TdxHeaderFooterCollectionBase<T>& GetCollection() const = 0;
  virtual TdxSectionHeadersFooters& GetSectionContainer(TdxSection& ASection) const = 0;
  virtual std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem> CreateIndexChangedHistoryItem()
      const = 0;
  // A new part of the document of this set's kind.
  virtual std::unique_ptr<T> CreateObject(TdxRichEditHeaderFooterType AType) const;
  // A part appended to a collection of ACount parts gets index ACount.
  virtual int32_t GetNewObjectIndex(int32_t ACount) const { return ACount; }
  virtual void PerformLinkToPrevious(TdxRichEditHeaderFooterType AType, bool ALink, TLinkAction AAction);
  virtual void PerformLinkToNext(TdxRichEditHeaderFooterType AType, bool ALink, TLinkAction AAction);

  // A new part with one empty paragraph, appended to the document's collection; its index.
  int32_t AddObjectCore(TdxRichEditHeaderFooterType AType);
  int32_t CloneObject(const T& ASource);
  // The whole content of ASource, formatting, fields and pictures included, into the empty part
  // ATarget, which may belong to another document.
  void CopyObjectContent(const T& ASource, T& ATarget);
  void LinkOrCloneAction(TdxRichEditHeaderFooterType AType, int32_t AIndex);

 private:
  void Perform(TLinkAction AAction, TdxRichEditHeaderFooterType AType, int32_t AIndex);
  void OnRequestSectionIndex(TdxRequestSectionIndexEventArgs& AArgs) const;

  std::array<int32_t, 3> FIndices;
  // The parts this set is subscribed to, with the handler's token.
  std::vector<std::pair<T*, platform::MulticastEvent<TdxRequestSectionIndexEventArgs&>::Token>>
      FSubscriptions;
};

class TdxSectionHeaders : public TdxSectionHeadersFooters<TdxSectionHeader> {
 public:
  using TdxSectionHeadersFooters::TdxSectionHeadersFooters;

 protected:
  TdxHeaderFooterCollectionBase<TdxSectionHeader>& GetCollection() const override;
  TdxSectionHeadersFooters& GetSectionContainer(TdxSection& ASection) const override;
  std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem> CreateIndexChangedHistoryItem()
      const override;
};

class TdxSectionFooters : public TdxSectionHeadersFooters<TdxSectionFooter> {
 public:
  using TdxSectionHeadersFooters::TdxSectionHeadersFooters;

 protected:
  TdxHeaderFooterCollectionBase<TdxSectionFooter>& GetCollection() const override;
  TdxSectionHeadersFooters& GetSectionContainer(TdxSection& ASection) const override;
  std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem> CreateIndexChangedHistoryItem()
      const override;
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
