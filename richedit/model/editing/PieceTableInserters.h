#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/FieldResultFormatting.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxPieceTable;

// History items of the run kinds that only the full piece table has.

// The one-character result of a symbol field.
class TdxFieldSymbolResultInsertedHistoryItem : public TdxTextRunInsertedHistoryItem {
 public:
  using TdxTextRunInsertedHistoryItem::TdxTextRunInsertedHistoryItem;

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
};

// A layout-dependent run; every redo gives the new run its own copy of the formatting.
class TdxLayoutDependentTextRunInsertedHistoryItem : public TdxTextRunInsertedHistoryItem {
 public:
  using TdxTextRunInsertedHistoryItem::TdxTextRunInsertedHistoryItem;
  const TdxFieldResultFormatting* FieldResultFormatting() const { return FFieldResultFormatting.get(); }
  // Keeps a copy: the caller's object may change or go afterwards.
  void SetFieldResultFormatting(const TdxFieldResultFormatting* AValue) {
    FFieldResultFormatting = AValue ? AValue->Clone() : nullptr;
  }

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
  virtual std::unique_ptr<TdxLayoutDependentTextRun> CreateLayoutDependentRun(TdxSimpleParagraph* AParagraph);

 private:
  std::unique_ptr<TdxFieldResultFormatting> FFieldResultFormatting;
};

class TdxFootNoteRunInsertedHistoryItemBase : public TdxLayoutDependentTextRunInsertedHistoryItem {
 public:
  using TdxLayoutDependentTextRunInsertedHistoryItem::TdxLayoutDependentTextRunInsertedHistoryItem;
  int32_t NoteIndex() const { return FNoteIndex; }
  void SetNoteIndex(int32_t AValue) { FNoteIndex = AValue; }

 protected:
  std::unique_ptr<TdxLayoutDependentTextRun> CreateLayoutDependentRun(
      TdxSimpleParagraph* AParagraph) override;
  virtual std::unique_ptr<TdxFootNoteRunBase> CreateNoteRun(TdxSimpleParagraph* AParagraph) = 0;

 private:
  int32_t FNoteIndex = -1;
};

class TdxFootNoteRunInsertedHistoryItem : public TdxFootNoteRunInsertedHistoryItemBase {
 public:
  using TdxFootNoteRunInsertedHistoryItemBase::TdxFootNoteRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TdxFootNoteRunBase> CreateNoteRun(TdxSimpleParagraph* AParagraph) override;
};

class TdxEndNoteRunInsertedHistoryItem : public TdxFootNoteRunInsertedHistoryItemBase {
 public:
  using TdxFootNoteRunInsertedHistoryItemBase::TdxFootNoteRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TdxFootNoteRunBase> CreateNoteRun(TdxSimpleParagraph* AParagraph) override;
};

// A section mark: inserted like a paragraph mark, but as a section run.
class TdxSectionRunInsertedHistoryItem : public TdxParagraphRunInsertedHistoryItem {
 public:
  using TdxParagraphRunInsertedHistoryItem::TdxParagraphRunInsertedHistoryItem;

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
};

// Inserters of the full piece table.

// Ordinary text: typing lengthens the run inserted last, except right behind a layout-dependent
// run (a page number, a note reference), where it starts a run of its own.
class TdxTextInserter : public TdxSimpleTextInserter {
 public:
  using TdxSimpleTextInserter::TdxSimpleTextInserter;
  bool CanMerge(int32_t ALogPosition) const override;
};

// Each symbol result is a run of its own.
class TdxFieldSymbolResultInserter : public TdxTextInserter {
 public:
  using TdxTextInserter::TdxTextInserter;
  bool CanMerge(int32_t) const override { return false; }
  std::unique_ptr<TdxTextRunInsertedHistoryItem> CreateHistoryItem() override;
};

class TdxPieceTableObjectInserter : public TdxObjectInserter {
 public:
  explicit TdxPieceTableObjectInserter(TdxPieceTable* APieceTable);
  TdxPieceTable* PieceTable() const;
};

// Layout-dependent runs never merge; the inserter keeps the formatting last given to it and each
// inserted run gets a copy.
class TdxLayoutDependentTextInserter : public TdxPieceTableObjectInserter {
 public:
  using TdxPieceTableObjectInserter::TdxPieceTableObjectInserter;
  const TdxFieldResultFormatting* FieldResultFormatting() const { return FFieldResultFormatting.get(); }
  void SetFieldResultFormatting(std::unique_ptr<TdxFieldResultFormatting> AValue) {
    FFieldResultFormatting = std::move(AValue);
  }

  bool CanMerge(int32_t) const override { return false; }
  // Never reached: raises the internal error.
  void Merge(int32_t ALogPosition, int32_t AParagraphIndex) override;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;

 protected:
  virtual void FillHistoryItem(TdxLayoutDependentTextRunInsertedHistoryItem& AItem,
                               TdxSimpleParagraph* AParagraph, bool AForceVisible, int32_t ANewLength,
                               int32_t AStartIndex, int32_t ARunIndex);
  virtual std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> CreateHistoryItem();

 private:
  void InsertRunCore(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, bool AForceVisible);

  std::unique_ptr<TdxFieldResultFormatting> FFieldResultFormatting;
};

class TdxFootNoteRunInserterBase : public TdxLayoutDependentTextInserter {
 public:
  using TdxLayoutDependentTextInserter::TdxLayoutDependentTextInserter;
  int32_t NoteIndex() const { return FNoteIndex; }
  void SetNoteIndex(int32_t AValue) { FNoteIndex = AValue; }

 protected:
  void FillHistoryItem(TdxLayoutDependentTextRunInsertedHistoryItem& AItem, TdxSimpleParagraph* AParagraph,
                       bool AForceVisible, int32_t ANewLength, int32_t AStartIndex,
                       int32_t ARunIndex) override;

 private:
  int32_t FNoteIndex = -1;
};

class TdxFootNoteRunInserter : public TdxFootNoteRunInserterBase {
 public:
  using TdxFootNoteRunInserterBase::TdxFootNoteRunInserterBase;

 protected:
  std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> CreateHistoryItem() override;
};

class TdxEndNoteRunInserter : public TdxFootNoteRunInserterBase {
 public:
  using TdxFootNoteRunInserterBase::TdxFootNoteRunInserterBase;

 protected:
  std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> CreateHistoryItem() override;
};

class TdxSectionInserter : public TdxParagraphInserter {
 public:
  using TdxParagraphInserter::TdxParagraphInserter;
  std::unique_ptr<TdxParagraphRunInsertedHistoryItem> CreateInsertParagraphRangeHistoryItem() override;
};
