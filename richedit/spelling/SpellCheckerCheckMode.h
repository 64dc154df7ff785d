#pragma once

// The walk over the words of one text and the user's decisions on the words it reports.

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/spelling/SpellCheckerRules.h"
#include "richedit/spelling/SpellCheckerSuggestions.h"

class TdxCustomSpellChecker;

// Walks the words of a range and reports those the spell checker does not accept.
class TdxSpellCheckerAbstractCheckMode : public IdxSpellCheckerCheckModeHelper {
 public:
  explicit TdxSpellCheckerAbstractCheckMode(TdxCustomSpellChecker& ASpellChecker);
  ~TdxSpellCheckerAbstractCheckMode() override;
  TdxSpellCheckerAbstractCheckMode(const TdxSpellCheckerAbstractCheckMode&) = delete;
  TdxSpellCheckerAbstractCheckMode& operator=(const TdxSpellCheckerAbstractCheckMode&) = delete;

  TdxCustomSpellChecker& SpellChecker() const { return FSpellChecker; }
  IdxSpellCheckTextController* Controller() const { return FController; }
  void SetController(IdxSpellCheckTextController* AController) { FController = AController; }
  void SetIgnoreOnceList(std::shared_ptr<IdxSpellCheckerIgnoreList> AList) {
    FIgnoreOnceList = std::move(AList);
  }
  TdxSpellCheckerSpellingCode LastCode() const { return FLastCode; }
  const String& MisspelledWord() const { return FMisspelledWord; }
  const TdxSpellCheckerPositionPtr& MisspellingStart() const { return FMisspellingStart; }
  const TdxSpellCheckerPositionPtr& MisspellingFinish() const { return FMisspellingFinish; }
  void SetMisspelling(TdxSpellCheckerPositionPtr AStart, TdxSpellCheckerPositionPtr AFinish);
  void SetSpellingRange(TdxSpellCheckerPositionPtr AStart, TdxSpellCheckerPositionPtr AFinish);
  void SetPrevWord(const String& AValue) { FPrevWord = AValue; }

  void GetPrevWord(String& AWord) override { AWord = FPrevWord; }
  bool WordExists(const String& AWord) override;

  virtual bool GetNextMisspelledWord();
  virtual void Skip() { FMisspellingStart = FMisspellingFinish; }
  virtual void DictionaryChanged() {}
  virtual bool IsDialogMode() const { return false; }

 protected:
  virtual TdxSpellCheckerSpellingCode CheckWord(const String& AWord);
  virtual bool GetNextWord(String& AWord);
  virtual TdxSpellCheckerSpellingCode CheckTrimmedWord(String& AWord);
  virtual bool CanSkipWord(const String& AWord);
  virtual bool IsWordIgnored(const String& AWord);
  virtual bool IsValidWord(const String& AWord);
  virtual void RefreshMeaningfulCharacters();
  virtual bool ContinueWithNextRange() { return false; }

  IdxSpellCheckTextController* FController = nullptr;  // not owned
  std::shared_ptr<IdxSpellCheckerIgnoreList> FIgnoreOnceList;
  TdxSpellCheckerSpellingCode FLastCode = TdxSpellCheckerSpellingCode::scNoError;
  String FMeaningfulCharacters;
  String FMisspelledWord;
  TdxSpellCheckerPositionPtr FMisspellingFinish;
  TdxSpellCheckerPositionPtr FMisspellingStart;
  String FPrevWord;
  TdxSpellCheckerPositionPtr FSpellingFinish;
  TdxSpellCheckerPositionPtr FSpellingStart;

 private:
  TdxCustomSpellChecker& FSpellChecker;
};

// A check over one edit control with the user's commands.
class TdxSpellCheckerCustomCheckMode : public TdxSpellCheckerAbstractCheckMode {
 public:
  TdxSpellCheckerCustomCheckMode(TdxCustomSpellChecker& ASpellChecker, IdxSpellCheckerAdapter& AAdapter);
  // Sets up the range; the constructor cannot, as the steps are virtual.
  virtual void Initialize();

  IdxSpellCheckerAdapter& Adapter() const { return FAdapter; }
  bool GetNextMisspelledWord() override;

  virtual void Add();
  virtual bool CanUndo() const { return false; }
  virtual void Change(const String& AWord);
  virtual void ChangeAll(const String& AWord);
  virtual void Delete();
  virtual void DeleteAll();
  virtual std::unique_ptr<TdxSpellCheckerSuggestionList> GetSuggestions(const String& AWord);
  virtual void Ignore();
  virtual void IgnoreAll();
  virtual void UndoLast() {}

 protected:
  bool CanSkipWord(const String& AWord) override;
  virtual void InitializeSpellingRange();
  bool FindChangeAllReplacement(const String& AWord, String& AReplacement);
  bool IsDeleteAllWord(const String& AWord);
  virtual void RestoreEditState() {}
  virtual void SaveEditState() {}
  virtual void SelectMisspelling();
  virtual void UpdateTextController();
  void Replace(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish, const String& AText,
               const String& APrevWord);

 private:
  std::shared_ptr<IdxSpellCheckTextController> FOwnedController;
  IdxSpellCheckerAdapter& FAdapter;
};

struct TdxSpellCheckerUndoItem {
  String MisspelledWord;
  TdxSpellCheckerPositionPtr MisspelledWordFinish;
  TdxSpellCheckerPositionPtr MisspelledWordStart;
  String PrevWord;
  String Replacement;
  TdxSpellCheckerPositionPtr ReplacementFinish;
};

// A spelling-dialog session: keeps the control's selection, an undo list, selection first or
// from the cursor.
class TdxSpellCheckerDialogCheckMode : public TdxSpellCheckerCustomCheckMode {
 public:
  TdxSpellCheckerDialogCheckMode(TdxCustomSpellChecker& ASpellChecker, IdxSpellCheckerAdapter& AAdapter);
  ~TdxSpellCheckerDialogCheckMode() override;
  void Initialize() override;

  bool IsDialogMode() const override { return true; }
  bool CanUndo() const override { return !FUndoItems.empty(); }
  void Change(const String& AWord) override;
  void Ignore() override;
  void UndoLast() override;
  int32_t CheckedRange() const { return FCheckedRange; }
  int32_t UndoCount() const { return static_cast<int32_t>(FUndoItems.size()); }
  virtual bool CheckSelectionFirst() const;

 protected:
  bool ContinueWithNextRange() override;
  void InitializeSpellingRange() override;
  void RestoreEditState() override;
  void SaveEditState() override;
  void AddUndoItem(TdxSpellCheckerUndoItem AItem) { FUndoItems.push_back(std::move(AItem)); }

 private:
  void WrapToTextStart(const TdxSpellCheckerPositionPtr& ATextStart);

  int32_t FCheckedRange = 0;
  bool FSaveHideSelection = false;
  TdxSpellCheckerPositionPtr FSaveSelFinish;
  TdxSpellCheckerPositionPtr FSaveSelStart;
  std::vector<TdxSpellCheckerUndoItem> FUndoItems;
  bool FRestored = false;
};

struct TdxSpellCheckerSentence {
  String Text;
  TdxSpellCheckerPositionPtr TextPositionStart;
  TdxSpellCheckerPositionPtr TextPositionFinish;
  TdxSpellCheckerPositionPtr MisspelledWordPositionStart;
  TdxSpellCheckerPositionPtr MisspelledWordPositionFinish;
  int32_t MisspelledWordPositionInText = 0;
};

class TdxSpellCheckerWordCheckMode : public TdxSpellCheckerDialogCheckMode {
 public:
  using TdxSpellCheckerDialogCheckMode::TdxSpellCheckerDialogCheckMode;
  TdxSpellCheckerSentence MisspelledSentence() const;
  void ChangeSentence(const String& ASentence);
};

class TdxSpellCheckerOutlookCheckMode : public TdxSpellCheckerDialogCheckMode {
 public:
  using TdxSpellCheckerDialogCheckMode::TdxSpellCheckerDialogCheckMode;
};
