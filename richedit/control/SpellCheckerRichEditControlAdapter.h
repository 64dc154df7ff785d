#pragma once

// How the spelling engine (its dialog check above all) reaches the editor control: the
// selection, the document's bounds, the read-only state, the replacement of a misspelled word and
// the selection of the word being reported.

#include <memory>

#include "richedit/control/RichEditTextController.h"
#include "richedit/model/editing/SpellChecker.h"

class IdxRichEditControl;

// Walks the active piece table with one cached iterator, dropped after each sentence query and
// each replacement.
class TdxSpellCheckerRichEditControlTextController : public TdxRichEditTextController {
 public:
  using TdxRichEditTextController::TdxRichEditTextController;
  TdxSpellCheckerWordIterator* GetWordIterator(TdxSimplePieceTable* APieceTable) override;
  TdxSpellCheckerPositionPtr GetSentenceStartPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetSentenceFinishPosition(const TdxSpellCheckerPositionPtr& APos) override;
  void Reset() { FWordIterator.reset(); }

 private:
  std::unique_ptr<TdxSpellCheckerWordIterator> FWordIterator;
};

class TdxSpellCheckerRichEditControlAdapter : public IdxSpellCheckerAdapter {
 public:
  // AEdit: not owned; the text controller is made on its inner control.
  explicit TdxSpellCheckerRichEditControlAdapter(IdxRichEditControl* AEdit);
  ~TdxSpellCheckerRichEditControlAdapter() override;

  IdxRichEditControl* EditControl() const { return FEdit; }
  TdxSpellCheckerRichEditControlTextController& TextController() const { return *FController; }

  // The text controller is the adapter's; the engine gets a reference that does not own it.
  std::shared_ptr<IdxSpellCheckTextController> CreateController() override;
  bool Edit() override { return true; }
  bool HideSelection() const override { return false; }
  bool IsReadOnly() const override;
  // Clamped into the active piece table.
  void GetSelection(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  void GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  // When the text controller replaces the word: AFinish becomes the word's start plus the new
  // length, and a checked bound after the word's start moves by the change of length. A refused
  // replacement changes none of the four.
  void Replace(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish, const String& AText,
               TdxSpellCheckerPositionPtr& ACheckedStart,
               TdxSpellCheckerPositionPtr& ACheckedFinish) override;
  // Selects the word inside one model and selection update and brings the caret into view.
  void SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                    const TdxSpellCheckerPositionPtr& AFinish) override;

 private:
  IdxInnerControl* InnerControl() const;

  IdxRichEditControl* FEdit;  // not owned
  std::unique_ptr<TdxSpellCheckerRichEditControlTextController> FController;
};

// The editor control's class in the spell checker's adapter registry: what an editor control
// answers as its IdxSpellCheckerAdaptable.
const TdxSpellCheckerControlClass& RichEditControlSpellCheckerClass();
// Registers the adapter factory of the editor control's class, once per process: the dialog
// check of an editor control then finds its adapter. An object of that class that is no editor
// control is refused with "Invalid class typecast".
void RegisterRichEditControlSpellCheckerAdapter();
