#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/FieldResultFormatting.h"
#include "richedit/model/document/TextRunBase.h"

class TdxCustomDocumentModelCopyManager;
class TdxDocumentModel;
class TdxFootNoteBase;
class TdxFootNoteBaseCollection;
class TdxPieceTable;

// A one-character run ("#" in the buffer) whose shown text the layout computes through the run's
// field-result formatting: a page number in a header, a note reference number. It is never joined
// with a neighbour, never split and never cut to fit a line.
class TdxLayoutDependentTextRun : public TdxTextRun {
 public:
  static constexpr Char Mark = u'#';

  TdxLayoutDependentTextRun(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength = 1);
  ~TdxLayoutDependentTextRun() override;

  TdxFieldResultFormatting* FieldResultFormatting() const { return FFieldResultFormatting.get(); }
  void SetFieldResultFormatting(std::unique_ptr<TdxFieldResultFormatting> AValue) {
    FFieldResultFormatting = std::move(AValue);
  }

  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  // Typing never lengthens it.
  bool MatchFormatting(const TdxCharacterFormattingInfo&, const TdxCharacterFormattingOptions&,
                       int32_t) const override {
    return false;
  }
  TdxRowProcessingFlags RowProcessingFlags() const override;
  // Such runs are never split: raises the internal error.
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) override { return false; }
  // A new layout-dependent run at the target position with a copy of the formatting; the target
  // must be a full piece table.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;

 private:
  std::unique_ptr<TdxFieldResultFormatting> FFieldResultFormatting;
};

// A note reference: the index of its note in the document's footnotes or endnotes, -1 for the
// number mark inside a note's own text.
class TdxFootNoteRunBase : public TdxLayoutDependentTextRun {
 public:
  using TdxLayoutDependentTextRun::TdxLayoutDependentTextRun;
  int32_t NoteIndex() const { return FNoteIndex; }
  void SetNoteIndex(int32_t AValue) { FNoteIndex = AValue; }
  virtual String CounterId() const = 0;
  // A run of this kind inserted into APieceTable.
  virtual TdxFootNoteRunBase* InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                            int32_t ALogPosition, int32_t ANoteIndex) const = 0;
  // A new, empty note of this run's kind for ADocumentModel, and that model's notes of the kind.
  virtual std::unique_ptr<TdxFootNoteBase> CreateNote(TdxDocumentModel* ADocumentModel) const = 0;
  virtual TdxFootNoteBaseCollection* Notes(const TdxDocumentModel& ADocumentModel) const = 0;
  // Into a note's text: a mark of the same kind with note index -1. Anywhere else the note is
  // copied with it: a new note of the target document gets a copy of the whole text of this
  // run's note, and the new reference refers to it.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;

 private:
  // The index of the copy of this run's note in ATargetModel; -1 when the run has no note.
  int32_t CopyNote(TdxCustomDocumentModelCopyManager& ACopyManager, TdxDocumentModel& ATargetModel) const;

  int32_t FNoteIndex = -1;
};

class TdxFootNoteRun : public TdxFootNoteRunBase {
 public:
  using TdxFootNoteRunBase::TdxFootNoteRunBase;
  String CounterId() const override { return u"_counter_footnotes"; }
  TdxFootNoteRunBase* InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex, int32_t ALogPosition,
                                    int32_t ANoteIndex) const override;
  std::unique_ptr<TdxFootNoteBase> CreateNote(TdxDocumentModel* ADocumentModel) const override;
  TdxFootNoteBaseCollection* Notes(const TdxDocumentModel& ADocumentModel) const override;
};

class TdxEndNoteRun : public TdxFootNoteRunBase {
 public:
  using TdxFootNoteRunBase::TdxFootNoteRunBase;
  String CounterId() const override { return u"_counter_endnotes"; }
  TdxFootNoteRunBase* InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex, int32_t ALogPosition,
                                    int32_t ANoteIndex) const override;
  std::unique_ptr<TdxFootNoteBase> CreateNote(TdxDocumentModel* ADocumentModel) const override;
  TdxFootNoteBaseCollection* Notes(const TdxDocumentModel& ADocumentModel) const override;
};
