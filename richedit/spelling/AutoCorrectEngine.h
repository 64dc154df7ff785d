#pragma once

// Auto-correct: the four rules that change the word just finished (replacements, Caps Lock
// accidents, two initial capitals, sentence capitals), the engine that runs them in their fixed
// order over one word, the component's auto-correct options, and the manager that collects the
// word before the caret of an edit control on every key press.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/model/editing/SpellChecker.h"

class TdxCustomSpellChecker;

// The keyboard's Caps Lock as the Caps Lock rule sees it. The program installs the toolkit's
// answer; without one Caps Lock counts as off.
class IdxSpellCheckerCapsLockState {
 public:
  virtual ~IdxSpellCheckerCapsLockState() = default;
  virtual bool IsCapsLockToggled() const = 0;
  // Presses and releases Caps Lock, which switches it off when it was on.
  virtual void ToggleCapsLock() = 0;
};

namespace SpellCheckerCapsLock {
void SetState(std::shared_ptr<IdxSpellCheckerCapsLockState> AState);
std::shared_ptr<IdxSpellCheckerCapsLockState> State();
bool IsToggled();
}  // namespace SpellCheckerCapsLock

// With AutomaticallyUseSuggestions only an already cached single suggestion replaces a word: a key
// press never searches for suggestions.
class TdxSpellCheckerAutoCorrectOptions : public TdxSpellCheckerCustomAutoCorrectOptions {
 public:
  // ASpellChecker gives the suggestions of AutomaticallyUseSuggestions; none: no suggestions.
  explicit TdxSpellCheckerAutoCorrectOptions(TdxCustomSpellChecker* ASpellChecker);
  ~TdxSpellCheckerAutoCorrectOptions() override;

  TdxCustomSpellChecker* SpellChecker() const { return FSpellChecker; }
  // The replacement of AText from the list; failing that, with AutomaticallyUseSuggestions, the
  // spell checker's only suggestion for a misspelled word.
  bool GetReplacement(const String& AText, String& AReplacement) const;

  // A link that rules keep: it reads none once the options are gone.
  std::shared_ptr<TdxSpellCheckerAutoCorrectOptions*> Link() const { return FLink; }

  platform::MulticastEvent<TdxSpellCheckerAutoCorrectOptions*> OnActiveChanged;

 protected:
  void ActiveChanged() override;

 private:
  TdxCustomSpellChecker* FSpellChecker;  // not owned
  std::shared_ptr<TdxSpellCheckerAutoCorrectOptions*> FLink;
};

class TdxSpellCheckerAutoCorrectCustomRule : public IdxSpellCheckerAutoCorrectRule {
 public:
  explicit TdxSpellCheckerAutoCorrectCustomRule(TdxSpellCheckerAutoCorrectOptions* AOptions);

  TdxSpellCheckerAutoCorrectOptions* Options() const { return FOptionsLink ? *FOptionsLink : nullptr; }
  bool GetActive() const override { return false; }
  bool IsTerminating() const override { return true; }
  bool IsWordDelimiter(Char AChar) const override { return FWordDelimiters.find(AChar) != String::npos; }
  const String& WordDelimiters() const { return FWordDelimiters; }

 protected:
  virtual void InitializeWordDelimiters();
  String FWordDelimiters;

 private:
  std::shared_ptr<TdxSpellCheckerAutoCorrectOptions*> FOptionsLink;
};

class TdxSpellCheckerCorrectReplaceTextAsYouTypeRule : public TdxSpellCheckerAutoCorrectCustomRule {
 public:
  explicit TdxSpellCheckerCorrectReplaceTextAsYouTypeRule(TdxSpellCheckerAutoCorrectOptions* AOptions);
  bool GetActive() const override;
  bool IsCheckWord(IdxSpellCheckTextController& AController,
                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) override;
  bool IsTerminating() const override { return false; }

 protected:
  void InitializeWordDelimiters() override;
};

class TdxSpellCheckerCorrectCapsLockRule : public TdxSpellCheckerAutoCorrectCustomRule {
 public:
  using TdxSpellCheckerAutoCorrectCustomRule::TdxSpellCheckerAutoCorrectCustomRule;
  bool GetActive() const override;
  bool IsCheckWord(IdxSpellCheckTextController& AController,
                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) override;
  void AfterCorrect() override;
};

class TdxSpellCheckerCorrectInitialCapsRule : public TdxSpellCheckerAutoCorrectCustomRule {
 public:
  using TdxSpellCheckerAutoCorrectCustomRule::TdxSpellCheckerAutoCorrectCustomRule;
  bool GetActive() const override;
  bool IsCheckWord(IdxSpellCheckTextController& AController,
                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) override;
  void Undo() override;

 private:
  String FPrevWord;
};

class TdxSpellCheckerCorrectSentenceCapsRule : public TdxSpellCheckerAutoCorrectCustomRule {
 public:
  using TdxSpellCheckerAutoCorrectCustomRule::TdxSpellCheckerAutoCorrectCustomRule;
  bool GetActive() const override;
  bool IsCheckWord(IdxSpellCheckTextController& AController,
                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) override;
  void Undo() override;

 private:
  String FPrevWord;
};

class TdxSpellCheckerAutoCorrectEngine {
 public:
  // Decides whether a rule's change is taken; none: every change is.
  using TCheckEvent =
      std::function<bool(IdxSpellCheckerAutoCorrectRule& ARule, TdxSpellCheckerAutoCorrectWordInfo& AInfo)>;

  TdxSpellCheckerAutoCorrectEngine(TdxSpellCheckerAutoCorrectOptions* AOptions,
                                   IdxSpellCheckTextController* ATextController);
  virtual ~TdxSpellCheckerAutoCorrectEngine() = default;

  bool IgnoreCaretReturn() const { return FIgnoreCaretReturn; }
  void SetIgnoreCaretReturn(bool AValue) { FIgnoreCaretReturn = AValue; }
  IdxSpellCheckTextController* TextController() const { return FTextController; }
  void SetTextController(IdxSpellCheckTextController* AValue) { FTextController = AValue; }
  const std::vector<std::shared_ptr<IdxSpellCheckerAutoCorrectRule>>& Rules() const { return FRules; }
  TCheckEvent OnCheckEvent;

  // Runs the rules over AInfo; true when one applied (AInfo.Rule names the last that did).
  bool Check(TdxSpellCheckerAutoCorrectWordInfo& AInfo);

 protected:
  virtual bool DoCheck(IdxSpellCheckerAutoCorrectRule& ARule, TdxSpellCheckerAutoCorrectWordInfo& AInfo);
  virtual void CreateRules();

 private:
  bool ApplyRule(IdxSpellCheckerAutoCorrectRule& ARule, int32_t AFirstCaret,
                 TdxSpellCheckerAutoCorrectWordInfo& AInfo);
  bool StartsAtWordBoundary(const TdxSpellCheckerAutoCorrectWordInfo& AInfo);

  bool FIgnoreCaretReturn = false;
  TdxSpellCheckerAutoCorrectOptions* FOptions;   // not owned
  IdxSpellCheckTextController* FTextController;  // not owned
  std::vector<std::shared_ptr<IdxSpellCheckerAutoCorrectRule>> FRules;
};

// Auto-correct of one edit control: every key press collects the word before the caret and runs
// the engine; an applying rule's result goes back to the control through the adapter.
class TdxSpellCheckerAutoCorrectManager {
 public:
  // Accepts or refuses a correction; AWordRange may be changed by the handler.
  using TAutoCorrectEvent = std::function<bool(IdxSpellCheckerAutoCorrectRule& ARule,
                                               TdxSpellCheckerAutoCorrectWordRange& AWordRange)>;

  explicit TdxSpellCheckerAutoCorrectManager(TdxSpellCheckerAutoCorrectOptions& AOptions);
  ~TdxSpellCheckerAutoCorrectManager();

  TdxSpellCheckerAutoCorrectOptions& Options() const { return FOptions; }
  std::shared_ptr<IdxSpellCheckerAutoCorrectAdapter> Adapter() const { return FAdapter; }
  void SetAdapter(std::shared_ptr<IdxSpellCheckerAutoCorrectAdapter> AAdapter);
  TdxSpellCheckerAutoCorrectEngine* Engine();
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> LastApplyRule() const { return FLastApplyRule; }
  const String& PrevWord() const { return FPrevWord; }

  // AKey is the character the key produces (13 for Enter, 26 for Ctrl+Z); true when a rule applied.
  bool KeyPress(Char AKey);
  void UndoLastRule();
  void ResetEngine();

  TAutoCorrectEvent OnAutoCorrect;

 private:
  void BuildWordInfo(TdxSpellCheckerAutoCorrectWordInfo& AInfo);
  bool DoAutoCorrect(IdxSpellCheckerAutoCorrectRule& ARule, TdxSpellCheckerAutoCorrectWordInfo& AInfo);

  TdxSpellCheckerAutoCorrectOptions& FOptions;
  TdxSpellCheckerCustomOptions::TChangedEvent::Token FOptionsToken{};
  std::shared_ptr<IdxSpellCheckerAutoCorrectAdapter> FAdapter;
  std::shared_ptr<IdxSpellCheckTextController> FController;
  std::unique_ptr<TdxSpellCheckerAutoCorrectEngine> FEngine;
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> FLastApplyRule;
  Char FLastKey = 0;
  String FPrevWord;
};
