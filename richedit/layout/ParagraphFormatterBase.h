#pragma once

#include <cstdint>
#include <memory>

#include "richedit/layout/BoxClass.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/document/PieceTable.h"

class TdxBoxMeasurer;
class TdxDocumentModel;

// What one step of a formatter state answers.
enum class TdxStateContinueFormatResult : uint8_t {
  Success = 0,
  RestartDueFloatingObject = 1,
  RestartDueOrphanedObjects = 2,
};

// The base of the states of both paragraph formatters: a state collects characters into a box
// until a character it does not take, then measures and adds the box.
class TdxFormatterStateBase {
 public:
  // A box closed for its length covers this many characters and one more.
  static constexpr int32_t MaxTextBoxLength = 3000;

  virtual ~TdxFormatterStateBase() = default;

  virtual TdxBoxMeasurer* Measurer() const = 0;
  virtual bool FormattingComplete() const { return false; }
  virtual TdxParagraphIteratorBase* Iterator() const = 0;
  // True when the character may not join the box being collected.
  virtual bool IsTerminatorChar(Char ACh) const = 0;
  // Measures, tests and adds the box.
  virtual TdxStateContinueFormatResult AppendBox(TdxBoxInfo& ABoxInfo) = 0;
  virtual void MeasureBoxContent(TdxBoxInfo& ABoxInfo);
  // Called after a box that ended at a run end was added.
  virtual void OnRunEnd() {}
  // Collects characters from the iterator's position into the box, then appends it.
  virtual TdxStateContinueFormatResult ContinueFormatByCharacters(TdxBoxInfo& ABoxInfo);
  virtual bool IsBoxTooLong(const TdxBoxInfo&) const { return false; }
};

// What the two paragraph formatters share: the piece table, the measurer, the current iterator
// and the current state. States are owned by the concrete formatter, which makes them in its
// constructor (a base constructor cannot reach the derived CreateStates).
template <typename TState>
class TdxParagraphFormatterBase {
 public:
  TdxParagraphFormatterBase(TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer)
      : FPieceTable(APieceTable), FMeasurer(AMeasurer) {}
  virtual ~TdxParagraphFormatterBase() = default;
  TdxParagraphFormatterBase(const TdxParagraphFormatterBase&) = delete;
  TdxParagraphFormatterBase& operator=(const TdxParagraphFormatterBase&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxDocumentModel* DocumentModel() const { return FPieceTable->DocumentModel(); }
  TdxBoxMeasurer* Measurer() const { return FMeasurer; }
  TdxParagraphIteratorBase* Iterator() const { return FIterator.get(); }
  // Takes the iterator; the previous one is freed.
  void SetIterator(std::unique_ptr<TdxParagraphIteratorBase> AValue) { FIterator = std::move(AValue); }
  TState* State() const { return FState; }

  virtual void BeginParagraph(bool ABeginFromParagraphStart, bool AParagraphFrameStarted) = 0;
  virtual void OnNewMeasurementAndDrawingStrategyChanged(TdxBoxMeasurer* AMeasurer) { FMeasurer = AMeasurer; }

  // A run of spaces: one character gets the single-space box.
  static TdxBoxClass GetSpaceBoxTemplate(const TdxBoxInfo& ABoxInfo) {
    if (ABoxInfo.StartPos == ABoxInfo.EndPos) return &CreateBoxOfClass<TdxSingleSpaceBox>;
    return &CreateBoxOfClass<TdxSpaceBoxa>;
  }

 protected:
  void SetState(TState* AValue) { FState = AValue; }

 private:
  TdxPieceTable* FPieceTable;  // not owned
  TdxBoxMeasurer* FMeasurer;   // not owned
  std::unique_ptr<TdxParagraphIteratorBase> FIterator;
  TState* FState = nullptr;  // not owned: one of the formatter's states
};
