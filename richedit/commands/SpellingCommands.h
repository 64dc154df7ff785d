#pragma once

// The commands on the misspelled or repeated word under the caret, as check as you type marked
// it, and the spelling dialog. All go through the process's one spell checker; without one they
// are disabled.

#include <memory>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class IdxSpellChecker3;
class TdxMisspelledInterval;

class TdxSpellCheckerCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  virtual bool IsSpellingCommandEnabled() = 0;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

  std::shared_ptr<IdxSpellChecker3> GetSpellCheckerInstance() const;
  // The interval holding the selection's start, or the one ending there; none without a mark.
  TdxMisspelledInterval* FindMisspelledInterval() const;
  // The visible text of the interval (hidden characters are no part of the word).
  String GetMisspelledWord(const TdxMisspelledInterval& AInterval) const;
  bool CanEditInterval(const TdxMisspelledInterval& AInterval) const;
  // The key the spell checker knows this control by.
  void* ControlKey() const { return RichEditControl(); }
};

// Replaces the marked word by a suggestion (the given one, else the checker's first); the caret
// ends behind it.
class TdxReplaceMisspellingCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxReplaceMisspellingCommand(IdxRichEditControl* AControl, String ASuggestion = String())
      : TdxSpellCheckerCommandBase(AControl), FSuggestion(std::move(ASuggestion)) {}
  const String& Suggestion() const { return FSuggestion; }
  String GetObjectMenuCaption() const override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  bool IsSpellingCommandEnabled() override;
  void ExecuteCore() override;
  void ReplaceWord(const TdxMisspelledInterval& AInterval);

  String FSuggestion;
};

// The replacement, and the pair added to the auto-correct replacements.
class TdxAutoCorrectMisspellingCommand : public TdxReplaceMisspellingCommand {
  OFFICE_COMMAND_CLASS
  using TdxReplaceMisspellingCommand::TdxReplaceMisspellingCommand;

 protected:
  void ExecuteCore() override;
};

class TdxAutoCorrectPlaceholderMenuCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
  void ExecuteCore() override {}
};

class TdxIgnoreMisspellingCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSpellCheckerCommandBase::TdxSpellCheckerCommandBase;

 protected:
  bool IsSpellingCommandEnabled() override;
  void ExecuteCore() override;
};

class TdxIgnoreAllMisspellingsCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSpellCheckerCommandBase::TdxSpellCheckerCommandBase;

 protected:
  bool IsSpellingCommandEnabled() override;
  void ExecuteCore() override;
};

class TdxAddWordToDictionaryCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSpellCheckerCommandBase::TdxSpellCheckerCommandBase;

 protected:
  bool IsSpellingCommandEnabled() override;
  void ExecuteCore() override;
};

// Deletes the marked repeated word with the blank before it (or, at a paragraph start, after it).
// One undo step.
class TdxDeleteRepeatedWordCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSpellCheckerCommandBase::TdxSpellCheckerCommandBase;

 protected:
  bool IsSpellingCommandEnabled() override;
  void ExecuteCore() override;
};

class TdxCheckSpellingCommand : public TdxSpellCheckerCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSpellCheckerCommandBase::TdxSpellCheckerCommandBase;

 protected:
  bool IsSpellingCommandEnabled() override { return true; }
  void ExecuteCore() override;
};

void RegisterSpellingCommands();
