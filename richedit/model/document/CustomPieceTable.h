#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GapOwningPtrList.h"
#include "richedit/model/document/DocumentModelChangeAction.h"

class TdxCustomDocumentModel;
class TdxContentTypeBase;
class TdxCustomPieceTable;
class TdxParagraphBase;
class TdxRunInfo;
class TdxSectionPropertyModifierBase;
struct TdxDocumentModelPosition;

// The base of every run: a stretch of one paragraph's text, named by its start in the piece
// table's text buffer and its length.
class TdxRunBase {
 public:
  TdxRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength);
  virtual ~TdxRunBase() = default;
  TdxRunBase(const TdxRunBase&) = delete;
  TdxRunBase& operator=(const TdxRunBase&) = delete;

  int32_t FontCacheIndex() const { return FFontCacheIndex; }
  void SetFontCacheIndex(int32_t AValue) { FFontCacheIndex = AValue; }
  void ResetFontCacheIndex() { FFontCacheIndex = -1; }
  TdxParagraphBase* Paragraph() const { return FParagraph; }
  void SetParagraph(TdxParagraphBase* AValue);
  int32_t StartIndex() const { return FStartIndex; }
  void SetStartIndex(int32_t AValue) { FStartIndex = AValue; }
  virtual int32_t Length() const { return FLength; }
  virtual void SetLength(int32_t AValue);
  int32_t EndIndex() const { return FStartIndex + Length() - 1; }
  TdxCustomPieceTable* PieceTable() const;

  // True when a proposed run length is acceptable for this run kind.
  virtual bool CanSetLength(int32_t AValue) const { return AValue >= 0; }
  virtual void ResetCachedIndicesCore() { ResetFontCacheIndex(); }
  // The run's index: looked up in its paragraph first, then in the whole run list; a run in no
  // run list raises the internal error.
  int32_t GetRunIndex() const;

 private:
  TdxParagraphBase* FParagraph;  // not owned
  int32_t FStartIndex;
  int32_t FLength;

 protected:
  // After the other fields: the three 4-byte fields share the words after the pointer, and a
  // run kind's first 4-byte field takes the rest.
  int32_t FFontCacheIndex = -1;
};

// The owning run list of a piece table; a run's index is its position in it. Every run is deleted
// by the list (Delete, SetItem, Clear, destructor) unless Extract hands it out. Out-of-range
// indices raise "List index out of bounds (%d)". The runs sit in an array with a gap at the last
// edit: series of edits at neighbouring indices (splits, joins, pastes, deletions) move only the
// runs between edits.
class TdxRunCollection {
 public:
  TdxRunCollection() = default;
  virtual ~TdxRunCollection() = default;
  TdxRunCollection(const TdxRunCollection&) = delete;
  TdxRunCollection& operator=(const TdxRunCollection&) = delete;

  int32_t Count() const { return FItems.Count(); }
  TdxRunBase* First() const { return FItems.First(); }
  TdxRunBase* Last() const { return FItems.Last(); }
  TdxRunBase* GetItem(int32_t AIndex) const { return FItems.Get(AIndex); }
  // Frees the run it replaces unless it is the same run.
  void SetItem(int32_t AIndex, std::unique_ptr<TdxRunBase> AValue) { FItems.Set(AIndex, std::move(AValue)); }
  // Returns the new run's index.
  int32_t Add(std::unique_ptr<TdxRunBase> AItem) {
    FItems.Add(std::move(AItem));
    return FItems.Count() - 1;
  }
  void Insert(int32_t AIndex, std::unique_ptr<TdxRunBase> AItem) { FItems.Insert(AIndex, std::move(AItem)); }
  void Delete(int32_t AIndex) { FItems.Delete(AIndex); }
  // Out of the list first, so that a run's destructor never sees itself listed.
  std::unique_ptr<TdxRunBase> Extract(int32_t AIndex) { return FItems.Extract(AIndex); }
  // Deletes every run; the list is empty before the first destructor runs.
  void Clear() { FItems.Clear(); }
  // Searches from the end, where edits usually happen.
  int32_t IndexOf(const TdxRunBase* AItem) const { return FItems.IndexOf(AItem); }

 private:
  platform::GapOwningPtrList<TdxRunBase> FItems;
};

// The base of a paragraph; the indexed tree fills its position getters.
class TdxParagraphBase {
 public:
  explicit TdxParagraphBase(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxParagraphBase() = default;
  TdxParagraphBase(const TdxParagraphBase&) = delete;
  TdxParagraphBase& operator=(const TdxParagraphBase&) = delete;

  int32_t Length() const { return FLength; }
  void SetLength(int32_t AValue) { FLength = AValue; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }

  virtual int32_t FirstRunIndex() const = 0;
  virtual int32_t EndLogPosition() const = 0;
  virtual int32_t Index() const = 0;
  virtual int32_t LastRunIndex() const = 0;
  virtual int32_t LogPosition() const = 0;
  virtual int32_t GetListLevelIndex() const { return -1; }
  virtual bool IsInList() const { return false; }

  // Only the paragraph mark.
  bool IsEmpty() const { return FLength < 2; }
  bool IsLast() const;
  // The index of ARun among this paragraph's runs, searched outward from the run found last
  // (from the paragraph's last run at first); -1 when absent.
  int32_t GetRunIndex(const TdxRunBase* ARun) const;

 private:
  int32_t FLength = -1;
  TdxCustomPieceTable* FPieceTable;  // not owned
  // The index GetRunIndex found last, where its next search starts: writers ask for the runs of a
  // paragraph in order (every field mark), and a paragraph of 45,000 runs was searched from its
  // end for each. Only a hint, checked before use; atomic because any reader may ask.
  mutable std::atomic<int32_t> FRunIndexHint{-1};
};

// The paragraph container of a piece table.
class TdxParagraphBaseCollection {
 public:
  virtual ~TdxParagraphBaseCollection() = default;
  virtual int32_t Count() const = 0;
  virtual TdxParagraphBase* GetItemBase(int32_t AIndex) const = 0;
  virtual void Clear() = 0;
  // The index of the paragraph holding the position, or the complement of where it would be.
  virtual int32_t SearchByLogPosition(int32_t ALogPosition) const = 0;
  virtual TdxParagraphBase* GetFirstCore() const = 0;
  virtual TdxParagraphBase* GetLastCore() const = 0;
};

// The text store of one content part, at its most abstract.
class TdxCustomPieceTable {
 public:
  TdxCustomPieceTable(TdxCustomDocumentModel* ADocumentModel, TdxContentTypeBase* AContentType);
  virtual ~TdxCustomPieceTable();
  TdxCustomPieceTable(const TdxCustomPieceTable&) = delete;
  TdxCustomPieceTable& operator=(const TdxCustomPieceTable&) = delete;

  TdxContentTypeBase* ContentType() const { return FContentType; }
  void SetContentType(TdxContentTypeBase* AValue) { FContentType = AValue; }
  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxParagraphBaseCollection* Paragraphs() const { return FParagraphs.get(); }
  TdxRunCollection* Runs() const { return FRuns.get(); }
  bool IsMain() const;

  virtual int32_t DocumentStartLogPosition() const = 0;
  virtual int32_t DocumentEndLogPosition() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) = 0;
  virtual void Clear();
  virtual bool CanEditRange(int32_t AStart, int32_t AEnd) const = 0;
  virtual void ResetParagraphs(int32_t AFrom, int32_t ATo) = 0;
  void ResetParagraphs() { ResetParagraphs(0, Paragraphs()->Count() - 1); }

  // Change reports go through the content part, which knows where they belong.
  void ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex, int32_t AEndRunIndex);
  void ApplyChangesCore(const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                        int32_t AEndRunIndex);
  void ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                              TdxSectionPropertyModifierBase& AModifier);
  int32_t LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const;

  int32_t FindParagraphIndexCore(int32_t ALogPosition) const;
  // Positions after the last paragraph give the last paragraph; others outside raise
  // "'%s' is not a valid value for 'logPosition'".
  int32_t FindParagraphIndex(int32_t ALogPosition, bool AStrictSearch = false) const;
  int32_t FindRunStartLogPosition(const TdxParagraphBase* AParagraph, int32_t ALogPosition,
                                  int32_t& ARunIndex) const;
  int32_t GetRunLogPosition(int32_t ARunIndex) const;
  int32_t GetRunLogPosition(const TdxRunBase* ARun) const;
  int32_t CalculateRunIndex(const TdxRunBase* ARun, int32_t ADefaultResultWhenNotFound) const;
  std::unique_ptr<TdxRunInfo> FindRunInfo(int32_t ALogPositionStart, int32_t ALength) const;
  void CalculateRunInfoStart(int32_t ALogPosition, TdxRunInfo& AResult) const;
  void CalculateRunInfoEnd(int32_t ALogPosition, TdxRunInfo& AResult) const;

 protected:
  // Called by the most derived constructor: the factories are virtual.
  void InitializeCollections();
  virtual std::unique_ptr<TdxParagraphBaseCollection> CreateParagraphCollection() = 0;
  virtual std::unique_ptr<TdxRunCollection> CreateRunCollection() = 0;

 private:
  void CalculateRunInfoPosition(int32_t ALogPosition, TdxDocumentModelPosition& APosition) const;

  TdxContentTypeBase* FContentType;        // not owned
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxParagraphBaseCollection> FParagraphs;
  std::unique_ptr<TdxRunCollection> FRuns;
};

// A section covers a range of paragraphs of the main piece table.
class TdxCustomSection {
 public:
  explicit TdxCustomSection(TdxCustomDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  virtual ~TdxCustomSection() = default;
  TdxCustomSection(const TdxCustomSection&) = delete;
  TdxCustomSection& operator=(const TdxCustomSection&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  int32_t FirstParagraphIndex() const { return FFirstParagraphIndex; }
  void SetFirstParagraphIndex(int32_t AValue) { FFirstParagraphIndex = AValue; }
  int32_t LastParagraphIndex() const { return FLastParagraphIndex; }
  void SetLastParagraphIndex(int32_t AValue) { FLastParagraphIndex = AValue; }

  virtual void CopyFrom(const TdxCustomSection& ASection) {
    FFirstParagraphIndex = ASection.FFirstParagraphIndex;
    FLastParagraphIndex = ASection.FLastParagraphIndex;
  }
  virtual void SubscribeInnerObjectsEvents() = 0;
  virtual void UnsubscribeInnerObjectsEvents() = 0;
  virtual void SubscribeHeadersFootersEvents() = 0;
  virtual void UnsubscribeHeadersFootersEvents() = 0;

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  int32_t FFirstParagraphIndex = -1;
  int32_t FLastParagraphIndex = -1;
};

// The owning section list of a document.
class TdxCustomSectionCollection {
 public:
  virtual ~TdxCustomSectionCollection() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxCustomSection* GetItem(int32_t AIndex) const;
  TdxCustomSection* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TdxCustomSection* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  int32_t Add(std::unique_ptr<TdxCustomSection> AItem);
  void Insert(int32_t AIndex, std::unique_ptr<TdxCustomSection> AItem);
  std::unique_ptr<TdxCustomSection> Extract(int32_t AIndex);
  int32_t IndexOf(const TdxCustomSection* AItem) const;
  void Clear();

 private:
  std::vector<std::unique_ptr<TdxCustomSection>> FItems;  // owned
  // Where each section stands, asked for on every edit of a header or footer (linked parts walk
  // their neighbours): kept while sections are only appended, rebuilt on the first question
  // after any other change.
  mutable std::unordered_map<const TdxCustomSection*, int32_t> FIndices;
  mutable bool FIndicesValid = true;
};
