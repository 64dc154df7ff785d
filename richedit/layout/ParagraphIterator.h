#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxBox;
class TdxParagraph;
class TdxPieceTable;
class TdxVisibleTextFilterBase;

// Walks the visible characters of one paragraph run by run and offset by offset, passing over
// the runs the piece table's visible-text filter hides.
class TdxParagraphIteratorBase {
 public:
  TdxParagraphIteratorBase(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                           TdxVisibleTextFilterBase* AVisibleTextFilter);
  virtual ~TdxParagraphIteratorBase() = default;
  TdxParagraphIteratorBase(const TdxParagraphIteratorBase&) = delete;
  TdxParagraphIteratorBase& operator=(const TdxParagraphIteratorBase&) = delete;

  TdxParagraph* Paragraph() const { return FParagraph; }
  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxVisibleTextFilterBase* VisibleTextFilter() const { return FVisibleTextFilter; }
  int32_t Offset() const { return FPosition.Offset; }
  int32_t RunIndex() const { return FPosition.RunIndex; }
  int32_t EndRunIndex() const { return FEndRunIndex; }

  virtual bool IsEnd() const { return FPosition.RunIndex >= FEndRunIndex; }
  virtual Char CurrentChar() const;
  virtual bool IsParagraphMarkRun() const;
  virtual bool IsParagraphFrame() const;
  virtual void SetPosition(const TdxFormatterPosition& APos);
  virtual void SetPositionCore(const TdxFormatterPosition& APos);
  virtual void SetPosition(int32_t ARunIndex, int32_t AOffset);
  virtual TdxParagraphIteratorResult Next();
  virtual void NextOffset() { ++FPosition.Offset; }
  virtual void NextRun();
  virtual TdxFormatterPosition GetCurrentPosition() const { return FPosition; }
  // Where the iterator was one character back; the iterator does not move.
  virtual TdxFormatterPosition GetPreviousPosition() const;
  virtual TdxFormatterPosition GetPreviousVisibleRunPosition() const;
  virtual TdxFormatterPosition GetPreviousOffsetPosition() const;
  bool IsInlinePictureRun() const;
  bool IsFloatingObjectAnchorRun() const;
  void SetRunIndexCore(int32_t ARunIndex);

 protected:
  // The initial position; called once by the constructor of the concrete iterator.
  virtual TdxFormatterPosition CreatePosition() const = 0;
  // Runs the part of construction that needs CreatePosition.
  void Initialize();

  TdxPieceTable* FPieceTable;                    // not owned
  TdxParagraph* FParagraph;                      // not owned
  TdxVisibleTextFilterBase* FVisibleTextFilter;  // not owned
  int32_t FMaxOffset = -1;
  int32_t FRunStartIndex = 0;
  int32_t FEndRunIndex = 0;
  TdxFormatterPosition FPosition;
};

// The iterator of the character formatter.
class TdxParagraphCharacterIterator : public TdxParagraphIteratorBase {
 public:
  TdxParagraphCharacterIterator(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                                TdxVisibleTextFilterBase* AVisibleTextFilter);

 protected:
  TdxFormatterPosition CreatePosition() const override { return TdxFormatterPosition(0, 0, 0); }
};

// The iterator of the box formatter: also follows the paragraph's box that holds the current
// character.
class TdxParagraphBoxIterator : public TdxParagraphIteratorBase {
 public:
  TdxParagraphBoxIterator(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                          TdxVisibleTextFilterBase* AVisibleTextFilter);

  int32_t BoxIndex() const { return FBoxIndex; }
  void SetBoxIndex(int32_t AValue) { FBoxIndex = AValue; }
  // The paragraph's box at the box index; nil when the paragraph has no boxes.
  TdxBox* CurrentBox() const;

  using TdxParagraphIteratorBase::SetPosition;
  void SetPosition(const TdxFormatterPosition& APos) override;
  TdxParagraphIteratorResult Next() override;
  TdxFormatterPosition GetCurrentPosition() const override;
  TdxFormatterPosition GetPreviousVisibleRunPosition() const override;
  TdxFormatterPosition GetPreviousOffsetPosition() const override;
  void NextBox();
  void NextBoxCore();
  void SetNextPosition(const TdxFormatterPosition& APrevPosition);

 protected:
  TdxFormatterPosition CreatePosition() const override { return TdxFormatterPosition(0, 0, 0); }

 private:
  int32_t BoxCount() const;

  int32_t FBoxIndex = 0;
};
