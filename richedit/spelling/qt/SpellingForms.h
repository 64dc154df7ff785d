#pragma once

// The forms of the spelling session and of the auto-correct settings. Each mirrors its controller
// (SpellingDialogControllers.h) into widgets and hands its buttons to it. Check as you type never
// runs inside them: they carry the "spellCheckingDisabled" property that the focus manager looks
// for.

#include <QDialog>
#include <functional>
#include <memory>

#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellingDialogControllers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

// The common base: the marker that keeps check as you type out, and the localised caption.
class TfmSpellCheckerBaseForm : public QDialog {
 public:
  explicit TfmSpellCheckerBaseForm(QWidget* AParent = nullptr);
  // Whether AWidget sits in a window that check as you type must leave alone.
  static bool IsSpellCheckingDisabled(const QWidget* AWidget);
};

class TfmSpellCheckerWordForm : public TfmSpellCheckerBaseForm {
 public:
  TfmSpellCheckerWordForm(TdxSpellCheckerWordCheckMode& AMode, IdxSpellCheckerDialogs* ADialogs,
                          QWidget* AParent = nullptr);
  ~TfmSpellCheckerWordForm() override;

  TdxSpellCheckerWordFormController& Controller() { return FController; }
  QLabel* MisspelledLabel() const { return FMisspelledLabel; }
  QTextEdit* MisspelledText() const { return FMisspelledText; }
  QListWidget* Suggestions() const { return FSuggestions; }
  QPushButton* ChangeButton() const { return FChange; }
  QPushButton* ChangeAllButton() const { return FChangeAll; }
  QPushButton* IgnoreButton() const { return FIgnore; }
  QPushButton* IgnoreAllButton() const { return FIgnoreAll; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* UndoButton() const { return FUndo; }
  QPushButton* UndoEditButton() const { return FUndoEdit; }
  QPushButton* OptionsButton() const { return FOptions; }
  // What Options shows; by default the spelling options form, modally.
  std::function<void()> ShowSpellingOptions;

  // Shows the first word; false when there is none (the form is then not to be shown).
  bool Initialize();

 private:
  void ShowState();
  void AfterCommand();

  TdxSpellCheckerWordFormController FController;
  QPushButton* FOptions;
  QLabel* FMisspelledLabel;
  QTextEdit* FMisspelledText;
  QListWidget* FSuggestions;
  QPushButton* FIgnore;
  QPushButton* FUndoEdit;
  QPushButton* FIgnoreAll;
  QPushButton* FAdd;
  QPushButton* FChange;
  QPushButton* FChangeAll;
  QPushButton* FUndo;
  QPushButton* FCancel;
  bool FShowing = false;
};

class TfmSpellCheckerOutlookForm : public TfmSpellCheckerBaseForm {
 public:
  TfmSpellCheckerOutlookForm(TdxSpellCheckerDialogCheckMode& AMode, IdxSpellCheckerDialogs* ADialogs,
                             QWidget* AParent = nullptr);

  TdxSpellCheckerOutlookFormController& Controller() { return FController; }
  QLabel* MisspelledLabel() const { return FMisspelledLabel; }
  QLineEdit* MisspelledWord() const { return FMisspelledWord; }
  QLineEdit* ChangeTo() const { return FChangeTo; }
  QListWidget* Suggestions() const { return FSuggestions; }
  QPushButton* ChangeButton() const { return FChange; }
  QPushButton* ChangeAllButton() const { return FChangeAll; }
  QPushButton* IgnoreButton() const { return FIgnore; }
  QPushButton* IgnoreAllButton() const { return FIgnoreAll; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* SuggestButton() const { return FSuggest; }
  QPushButton* UndoLastButton() const { return FUndoLast; }
  QPushButton* OptionsButton() const { return FOptions; }
  // What Options shows; by default the spelling options form, modally.
  std::function<void()> ShowSpellingOptions;

  // Shows the first word; false when there is none (the form is then not to be shown).
  bool Initialize();

 private:
  void ShowState();
  void AfterCommand();

  TdxSpellCheckerOutlookFormController FController;
  QPushButton* FOptions;
  QLabel* FMisspelledLabel;
  QLineEdit* FMisspelledWord;
  QLineEdit* FChangeTo;
  QListWidget* FSuggestions;
  QPushButton* FIgnore;
  QPushButton* FIgnoreAll;
  QPushButton* FChange;
  QPushButton* FChangeAll;
  QPushButton* FAdd;
  QPushButton* FSuggest;
  QPushButton* FUndoLast;
  QPushButton* FCancel;
  bool FShowing = false;
};

// One exceptions list with its candidate editor, list and buttons.
class TfrmSpellCheckerExceptions : public QWidget {
 public:
  TfrmSpellCheckerExceptions(TdxSpellCheckerAutoCorrectExceptions& AExceptions, int32_t ALocalizeIndex,
                             QWidget* AParent = nullptr);
  TdxSpellCheckerExceptionsFrameController& Controller() { return FController; }
  QLineEdit* Candidate() const { return FCandidate; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* DeleteButton() const { return FDelete; }
  QListWidget* List() const { return FList; }
  QCheckBox* AutoInclude() const { return FAutoInclude; }
  void ShowState();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  TdxSpellCheckerExceptionsFrameController FController;
  QLineEdit* FCandidate;
  QListWidget* FList;
  QPushButton* FAdd;
  QPushButton* FDelete;
  QCheckBox* FAutoInclude;
};

class TfmSpellCheckerAutoCorrectExceptionsForm : public TfmSpellCheckerBaseForm {
 public:
  explicit TfmSpellCheckerAutoCorrectExceptionsForm(TdxSpellCheckerAutoCorrectOptions& AOptions,
                                                    QWidget* AParent = nullptr);
  TfrmSpellCheckerExceptions* FirstLetterExceptionsFrame() const { return FFirstLetterExceptionsFrame; }
  TfrmSpellCheckerExceptions* InitialCapsExceptionsFrame() const { return FInitialCapsExceptionsFrame; }
  void done(int AResult) override;

 private:
  TfrmSpellCheckerExceptions* FFirstLetterExceptionsFrame;
  TfrmSpellCheckerExceptions* FInitialCapsExceptionsFrame;
};

class TfmSpellCheckerAutoCorrectOptionsForm : public TfmSpellCheckerBaseForm {
 public:
  explicit TfmSpellCheckerAutoCorrectOptionsForm(TdxSpellCheckerAutoCorrectOptions& AOptions,
                                                 QWidget* AParent = nullptr);
  TdxSpellCheckerAutoCorrectOptionsFormController& Controller() { return FController; }
  QPushButton* ExceptionsButton() const { return FExceptions; }
  QPushButton* OperationButton() const { return FOperation; }
  QPushButton* DeleteButton() const { return FDelete; }
  QLineEdit* ReplaceEdit() const { return FReplace; }
  QLineEdit* WithEdit() const { return FWith; }
  void done(int AResult) override;

 private:
  void ShowState();

  TdxSpellCheckerAutoCorrectOptions& FOptions;
  TdxSpellCheckerAutoCorrectOptionsFormController FController;
  QCheckBox* FCorrectSentenceCaps;
  QCheckBox* FCorrectInitialCaps;
  QCheckBox* FCorrectCapsLock;
  QCheckBox* FDisableCapsLock;
  QCheckBox* FReplaceTextAsYouType;
  QCheckBox* FAutomaticallyUseSuggestions;
  QLineEdit* FReplace;
  QLineEdit* FWith;
  QTreeWidget* FReplacements;
  QPushButton* FOperation;
  QPushButton* FDelete;
  QPushButton* FExceptions;
  bool FShowing = false;
};

// The words of a user dictionary in a memo, one per line, stored with OK.
class TfmCustomDictionaryForm : public TfmSpellCheckerBaseForm {
 public:
  explicit TfmCustomDictionaryForm(TdxUserSpellCheckerDictionary& ADictionary, QWidget* AParent = nullptr);
  TdxCustomDictionaryFormController& Controller() { return FController; }
  QPlainTextEdit* Memo() const { return FMemo; }
  QPushButton* OkButton() const { return FOk; }
  void done(int AResult) override;

 private:
  TdxCustomDictionaryFormController FController;
  QPlainTextEdit* FMemo;
  QPushButton* FOk;
};

// The spelling options: six switches, the languages of the main dictionaries and the custom
// dictionary's Edit button.
class TfmSpellCheckerSpellingOptionsForm : public TfmSpellCheckerBaseForm {
 public:
  explicit TfmSpellCheckerSpellingOptionsForm(TdxCustomSpellChecker& ASpellChecker,
                                              QWidget* AParent = nullptr);
  TdxSpellCheckerSpellingOptionsFormController& Controller() { return FController; }
  QCheckBox* OptionBox(TdxSpellCheckerSpellingOptionsFormController::TOption AOption) const {
    return FOptions[static_cast<size_t>(AOption)];
  }
  QListWidget* Languages() const { return FLanguages; }
  QPushButton* ApplyButton() const { return FApply; }
  QPushButton* EditButton() const { return FEdit; }
  void done(int AResult) override;

 private:
  void ShowState();

  TdxSpellCheckerSpellingOptionsFormController FController;
  QCheckBox* FOptions[TdxSpellCheckerSpellingOptionsFormController::OptionCount] = {};
  QListWidget* FLanguages;
  QPushButton* FEdit;
  QPushButton* FApply;
  bool FShowing = false;
};

// The dialogs of the spell checker on the toolkit: the sentence or change-to spelling form
// (by the kind of check mode) and message boxes.
class TdxSpellCheckerQtDialogs : public IdxSpellCheckerDialogs {
 public:
  int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& ACheckMode) override;
  void ShowMessage(const String& AText) override;
  bool AskYesNo(const String& AText) override;
};
