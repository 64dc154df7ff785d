#pragma once

// The editor's side of the spelling engine's text contract: words and sentences of a piece table
// walked through document positions, words read, replaced and deleted, and the list of words and
// single occurrences the user ignores.

#include <memory>

#include "platform/core/String.h"
#include "richedit/control/DocumentPosition.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/editing/SpellChecker.h"

class IdxInnerControl;
class TdxDocumentModel;
class TdxIgnoredList;
class TdxMisspelledIntervalCollection;
class TdxPieceTable;
class TdxRichEditSpellCheckerManager;
class TdxSimplePieceTable;

class TdxRichEditTextController : public IdxSpellCheckTextController {
 public:
  // AControl: not owned.
  explicit TdxRichEditTextController(IdxInnerControl* AControl) : FControl(AControl) {}

  IdxInnerControl* Control() const { return FControl; }
  virtual bool IsCheckingEnabled() const { return true; }
  // The document model's active piece table.
  virtual TdxSimplePieceTable* GetPieceTable() const;
  // Subclasses keep an iterator; this class has none and raises "WordIterator is unavailable for
  // base class".
  virtual TdxSpellCheckerWordIterator* GetWordIterator(TdxSimplePieceTable* APieceTable);

  // The token that stands for the whole document in the engine's text calls: empty until first
  // set; any assignment makes a new one, whatever the value.
  const String& Text() const { return FGuid; }
  void SetText(const String& AValue);

  TdxSpellCheckerPositionPtr MakePosition(int32_t ALogPosition) const override {
    return PositionFromLogPosition(ALogPosition);
  }
  TdxSpellCheckerPositionPtr PositionFromLogPosition(int32_t ALogPosition) const;
  bool GetNextWord(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  TdxSpellCheckerPositionPtr GetSentenceFinishPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetSentenceStartPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetWordFinishPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetWordStartPosition(const TdxSpellCheckerPositionPtr& APos) override;
  // The visible text from AStart up to AFinish; empty when either is invalid or they are equal.
  String GetWord(const TdxSpellCheckerPositionPtr& AStart,
                 const TdxSpellCheckerPositionPtr& AFinish) override;
  bool IsRangeEditable(const TdxSpellCheckerPositionPtr& AStart,
                       const TdxSpellCheckerPositionPtr& AFinish) override;
  void SetSpellingArea(const TdxSpellCheckerPositionPtr& AStart,
                       const TdxSpellCheckerPositionPtr& AFinish) override;

  TdxSpellCheckerPositionPtr GetNextPosition(const TdxSpellCheckerPositionPtr& APos);
  TdxSpellCheckerPositionPtr GetPrevPosition(const TdxSpellCheckerPositionPtr& APos);
  String GetPreviousWord(const TdxSpellCheckerPositionPtr& APos);
  bool HasLetters(const TdxSpellCheckerPositionPtr& AStart, const TdxSpellCheckerPositionPtr& AFinish);
  bool CanDoNextStep(const TdxSpellCheckerPositionPtr& APos) const;
  bool IsFinishPositionRequest(const String& AText) const { return AText == FGuid; }
  // The token: the start of the last run; any other text: its length as an offset.
  TdxSpellCheckerPositionPtr GetTextLength(const String& AText) const;
  bool ShouldCheckWord(const TdxSpellCheckerPositionPtr&, const TdxSpellCheckerPositionPtr&) const {
    return true;
  }
  // Deletes the word with one white-space neighbour (the one before it, else the one after);
  // false, changing nothing, when the control or the range cannot be edited.
  bool DeleteWord(const TdxSpellCheckerPositionPtr& AStart, const TdxSpellCheckerPositionPtr& AFinish);
  // False when the text is already AWord or cannot be edited.
  bool ReplaceWord(const TdxSpellCheckerPositionPtr& AStart, const TdxSpellCheckerPositionPtr& AFinish,
                   const String& AWord);
  void PreparePositionsForDelete(TdxDocumentModelPosition& AStart, TdxDocumentModelPosition& AFinish);

 protected:
  // The model position of an engine position; an absent one is the start of APieceTable.
  TdxDocumentModelPosition ModelPositionOf(const TdxSpellCheckerPositionPtr& APos,
                                           TdxSimplePieceTable* APieceTable) const;
  bool IsControlEditable() const;

 private:
  IdxInnerControl* FControl;  // not owned
  String FGuid;
  TdxSpellCheckerPositionPtr FSpellingFinish;
  TdxSpellCheckerPositionPtr FSpellingStart;
};

// The controller of the check as the user types: one cached word iterator over the piece table
// being checked, which the checking controller sets.
class TdxCheckAsYouTypeTextController : public TdxRichEditTextController {
 public:
  explicit TdxCheckAsYouTypeTextController(IdxInnerControl* AControl);
  ~TdxCheckAsYouTypeTextController() override;

  // The control is editable, the process has a spell checker and its check as you type is on.
  bool IsCheckingEnabled() const override;
  TdxSimplePieceTable* GetPieceTable() const override { return FPieceTable; }
  void SetPieceTable(TdxSimplePieceTable* APieceTable);
  TdxSpellCheckerWordIterator* GetWordIterator(TdxSimplePieceTable* APieceTable) override;
  void Reset();
  // Drops the iterator when the run it read last lies in ARunStart..ARunEnd.
  void ResetSpellCheck(int32_t ARunStart, int32_t ARunEnd);

 private:
  class TCachingWordIterator;
  std::unique_ptr<TCachingWordIterator> FWordIterator;
  TdxSimplePieceTable* FPieceTable;  // not owned
};

// Moves one visible character at a time.
class TdxVisibleCharactersIterator : public TdxPieceTableIterator {
 public:
  explicit TdxVisibleCharactersIterator(TdxSimplePieceTable* APieceTable)
      : TdxPieceTableIterator(APieceTable) {}
  bool IsRunVisible(int32_t ARunIndex);

 protected:
  void MoveBackCore(TdxDocumentModelPosition& APos) override;
  void MoveForwardCore(TdxDocumentModelPosition& APos) override;

 private:
  int32_t FCachedRunIndex = -1;
  bool FIsCachedRunVisible = false;
};

// The words and occurrences the user ignores, kept with the spell-check state of the active piece
// table at the time of each call.
class TdxIgnoreListManager : public IdxSpellCheckerIgnoreList {
 public:
  explicit TdxIgnoreListManager(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}

  TdxPieceTable* PieceTable() const;
  TdxIgnoredList* IgnoredList() const;
  TdxMisspelledIntervalCollection* MisspelledIntervals() const;

  // An occurrence that is marked as misspelled moves into the ignored list, so that it stops
  // being shown; otherwise a new ignored interval is made.
  void AddIgnoredInterval(const TdxDocumentPosition& AStart, const TdxDocumentPosition& AEnd);
  // The same by log positions; a range outside the text is passed over.
  void AddIgnoredInterval(int32_t AStart, int32_t AEnd);
  // An ignored occurrence goes back among the misspellings.
  void RemoveIgnoredInterval(const TdxDocumentPosition& AStart, const TdxDocumentPosition& AEnd);
  void RemoveIgnoredInterval(int32_t AStart, int32_t AEnd);

  void Add(const String& AWord) override;
  // The occurrence by document positions or by plain log positions (what the editing commands
  // hand over).
  void Add(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
           const TdxSpellCheckerPositionPtr& AFinish) override;
  void Clear() override;
  bool Contains(const String& AWord) override;
  bool Contains(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                const TdxSpellCheckerPositionPtr& AFinish) override;
  void Remove(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
              const TdxSpellCheckerPositionPtr& AFinish) override;
  bool Remove(const String& AWord);

 private:
  TdxRichEditSpellCheckerManager* Manager() const;
  void RecheckWholeText();

  TdxDocumentModel* FDocumentModel;  // not owned
};
