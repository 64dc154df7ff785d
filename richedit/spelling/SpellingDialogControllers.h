#pragma once

// What the spelling and auto-correct dialogs show and do, without the toolkit: each controller
// holds the state of its form (captions, enabled buttons, lists) and carries out its buttons; the
// forms in qt/ only mirror that state into widgets.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"

class IdxSpellCheckerDialogs;

// The sentence spelling dialog: the sentence of the reported word, its suggestions, and the
// buttons on it.
class TdxSpellCheckerWordFormController {
 public:
  TdxSpellCheckerWordFormController(TdxSpellCheckerWordCheckMode& AMode, IdxSpellCheckerDialogs* ADialogs);

  // --- what the form shows
  String MisspelledLabel() const;
  const std::vector<String>& Suggestions() const { return FSuggestions; }
  bool HasSuggestions() const { return FHasSuggestions; }
  bool SuggestionsEnabled() const { return !FEditing; }
  int32_t SelectedSuggestion() const { return FSelected; }
  void SelectSuggestion(int32_t AIndex);
  // With U+FFFC shown as U+0008; the word at WordPositionInText, WordLength characters long.
  const String& SentenceText() const { return FSentenceText; }
  int32_t WordPositionInText() const { return FWordPosition; }
  int32_t WordLength() const { return static_cast<int32_t>(FWord.size()); }
  const String& Word() const { return FWord; }
  bool Editing() const { return FEditing; }
  bool Repeated() const;
  String ChangeCaption() const;
  String ChangeAllCaption() const;
  bool ChangeEnabled() const;
  bool ChangeAllEnabled() const;
  bool IgnoreAllEnabled() const;
  bool AddEnabled() const;
  bool UndoEnabled() const { return FMode.CanUndo(); }
  // Change is the default button when there are suggestions, else Ignore.
  bool ChangeIsDefault() const { return FChangeIsDefault; }
  // The session has no more words: the dialog closes with OK.
  bool Finished() const { return FFinished; }

  // --- what the user does
  // Shows the first reported word; false when there is none.
  bool Initialize();
  void SentenceEdited(const String& AText);
  void UndoEdit();
  // Change and Change All; false when the dialog stays on the word (a refusal, or No to the
  // question about an unknown word). AMessage receives a refusal to show.
  bool Change(bool AChangeAll);
  void Ignore();
  void IgnoreAll();
  void Add();
  void Undo();
  // After the spelling options dialog: the words are looked for again from the current one, which
  // stays when it is still reported.
  void OptionsChanged() { NextWord(); }
  TdxCustomSpellChecker& SpellChecker() const { return FMode.SpellChecker(); }

 private:
  void ShowWord();
  void NextWord();

  TdxSpellCheckerWordCheckMode& FMode;
  IdxSpellCheckerDialogs* FDialogs;  // not owned
  std::vector<String> FSuggestions;
  bool FHasSuggestions = false;
  int32_t FSelected = -1;
  String FWord;
  String FSentence;  // as the text has it
  String FSentenceText;
  String FEditedText;
  int32_t FWordPosition = 0;
  bool FEditing = false;
  bool FChangeIsDefault = false;
  bool FFinished = false;
};

// One list of auto-correct exceptions with its candidate editor.
class TdxSpellCheckerExceptionsFrameController {
 public:
  // A validate handler gets the candidate and may refuse it; an exists handler may change the
  // candidate and decides whether it exists when no row equals it.
  using TValidateEvent = std::function<void(const String& ACandidate, bool& AValid)>;
  using TExistEvent = std::function<void(String& ACandidate, bool& AExists)>;

  // ALocalizeIndex 0 and 1 give the two frames of one dialog different access keys.
  TdxSpellCheckerExceptionsFrameController(TdxSpellCheckerAutoCorrectExceptions& AExceptions,
                                           int32_t ALocalizeIndex);

  TValidateEvent OnCandidateValidate;
  TExistEvent OnCandidateExist;

  const std::vector<String>& Rows() const { return FRows; }
  int32_t SelectedRow() const { return FSelectedRow; }
  const String& Candidate() const { return FCandidate; }
  void SetCandidate(const String& AValue);
  void ClickRow(int32_t AIndex);
  bool AddEnabled() const { return FAddEnabled; }
  bool DeleteEnabled() const { return FDeleteEnabled; }
  bool AutoInclude() const { return FAutoInclude; }
  void SetAutoInclude(bool AValue) { FAutoInclude = AValue; }
  String AddCaption() const;
  String DeleteCaption() const;
  String AutoIncludeCaption() const;

  void Add();
  void Delete();
  // Enter in the candidate editor: Add when it can, else Delete when it can.
  void Enter();
  // The AutoInclude check box, written to the list when the dialog closes with OK.
  void ApplyChanges() { FExceptions.SetAutoInclude(FAutoInclude); }
  // Whether the candidate exists, after the exists handler (which may change ACandidate).
  bool Exists(String& ACandidate) const;
  bool Valid(const String& ACandidate) const;

 private:
  void FillList();
  void UpdateButtons();

  TdxSpellCheckerAutoCorrectExceptions& FExceptions;
  int32_t FLocalizeIndex;
  std::vector<String> FRows;
  int32_t FSelectedRow = -1;
  String FCandidate;
  bool FAddEnabled = false;
  bool FDeleteEnabled = false;
  bool FAutoInclude;
};

// The candidate rules of the exceptions dialog: a first-letter exception is letters with an
// optional final full stop and is found with its stop added; an initial-caps exception is at
// least three letters.
void ConnectFirstLetterExceptionsFrame(TdxSpellCheckerExceptionsFrameController& AFrame,
                                       TdxSpellCheckerAutoCorrectExceptions& AExceptions);
void ConnectInitialCapsExceptionsFrame(TdxSpellCheckerExceptionsFrameController& AFrame);

// The auto-correct options dialog: six switches written with OK, the replacement list edited at
// once.
class TdxSpellCheckerAutoCorrectOptionsFormController {
 public:
  explicit TdxSpellCheckerAutoCorrectOptionsFormController(TdxSpellCheckerAutoCorrectOptions& AOptions);

  struct TSwitches {
    bool CorrectSentenceCaps = false;
    bool CorrectCapsLock = false;
    bool CorrectInitialCaps = false;
    bool DisableCapsLock = false;
    bool ReplaceTextAsYouType = false;
    bool AutomaticallyUseSuggestions = false;
  };
  TSwitches Switches;

  // Rows of (text, replacement), sorted by text.
  const std::vector<std::pair<String, String>>& Rows() const { return FRows; }
  int32_t SelectedRow() const { return FSelectedRow; }
  const String& ReplaceText() const { return FReplace; }
  const String& WithText() const { return FWith; }
  void SetReplaceText(const String& AValue);
  void SetWithText(const String& AValue);
  void ClickRow(int32_t AIndex);
  bool DeleteEnabled() const;
  bool OperationEnabled() const;
  String OperationCaption() const;

  void Operation();
  void Delete();
  void ApplyChanges();

 private:
  void FillList();
  void Typed();
  TdxSpellCheckerReplacement* Entry() const;

  TdxSpellCheckerAutoCorrectOptions& FOptions;
  std::vector<std::pair<String, String>> FRows;
  int32_t FSelectedRow = -1;
  String FReplace;
  String FWith;
};

class TdxCustomSpellChecker;
class TdxUserSpellCheckerDictionary;

// The spelling options dialog: six switches and the languages of the main dictionaries, written
// with OK or Apply.
class TdxSpellCheckerSpellingOptionsFormController {
 public:
  enum class TOption : uint8_t {
    IgnoreUpperCaseWords,
    IgnoreMixedCaseWords,
    IgnoreWordsWithNumbers,
    IgnoreRepeatedWords,
    IgnoreEmails,
    IgnoreUrls
  };
  static constexpr int32_t OptionCount = 6;
  struct TLanguage {
    String Description;
    uint32_t Language = 0;
    bool Checked = false;
  };

  explicit TdxSpellCheckerSpellingOptionsFormController(TdxCustomSpellChecker& ASpellChecker);

  // Fills the languages from the component, then LoadOptions; nothing is modified yet.
  void Initialize();
  void LoadOptions();
  void SaveOptions();
  // OK and Apply: SaveOptions, and nothing is modified any more.
  void Apply();

  bool Option(TOption AOption) const { return FOptions[static_cast<size_t>(AOption)]; }
  void SetOption(TOption AOption, bool AValue);
  static String OptionCaption(TOption AOption);
  const std::vector<TLanguage>& Languages() const { return FLanguages; }
  void SetLanguageChecked(int32_t AIndex, bool AValue);
  bool Modified() const { return FModified; }
  bool ApplyEnabled() const { return FModified; }
  bool EditEnabled() const;
  // What Edit opens: the first enabled user dictionary; none when there is none.
  TdxUserSpellCheckerDictionary* CustomDictionary() const;

 private:
  TdxCustomSpellChecker& FSpellChecker;
  bool FOptions[OptionCount] = {};
  std::vector<TLanguage> FLanguages;
  bool FModified = false;
};

// The custom dictionary dialog: the words of a user dictionary, one per line, stored with OK.
class TdxCustomDictionaryFormController {
 public:
  explicit TdxCustomDictionaryFormController(TdxUserSpellCheckerDictionary& ADictionary);

  const String& Text() const { return FText; }
  // A change of the memo; OK is enabled from then on.
  void SetText(const String& AValue);
  bool OkEnabled() const { return FOkEnabled; }
  // OK: the memo's lines become the dictionary's words.
  void ApplyChanges();

 private:
  TdxUserSpellCheckerDictionary& FDictionary;
  String FText;
  bool FOkEnabled = false;
};

// The change-to spelling dialog: the reported word, a "Change to" editor and the suggestions.
class TdxSpellCheckerOutlookFormController {
 public:
  TdxSpellCheckerOutlookFormController(TdxSpellCheckerDialogCheckMode& AMode,
                                       IdxSpellCheckerDialogs* ADialogs);

  // --- what the form shows
  String MisspelledLabel() const;
  const String& Word() const { return FWord; }
  const String& ChangeTo() const { return FChangeTo; }
  const std::vector<String>& Suggestions() const { return FSuggestions; }
  bool HasSuggestions() const { return FHasSuggestions; }
  bool SuggestionsEnabled() const { return FHasSuggestions; }
  int32_t SelectedSuggestion() const { return FSelected; }
  // Enabled once the user has typed into "Change to"; Suggest then looks that text up.
  bool SuggestEnabled() const { return FSuggestEnabled; }
  bool AddEnabled() const;
  bool UndoLastEnabled() const { return FMode.CanUndo(); }
  bool IgnoreAllEnabled() const;
  // With an empty "Change to": Delete and Delete All.
  String ChangeCaption() const;
  String ChangeAllCaption() const;
  bool ChangeIsDefault() const { return FChangeIsDefault; }
  bool Finished() const { return FFinished; }

  // --- what the user does
  // Shows the first reported word; false when there is none.
  bool Initialize();
  void EditChangeTo(const String& AText);
  void ClickSuggestion(int32_t AIndex);
  void Suggest();
  // Change and Change All; false when the dialog stays on the word (No to the question about an
  // unknown word).
  bool Change(bool AChangeAll);
  void Ignore();
  void IgnoreAll();
  void Add();
  // Undoes the last change; the dialog stays on the current word.
  void UndoLast();
  // After the spelling options dialog: the words are looked for again from the current one.
  void OptionsChanged() { NextWord(); }
  TdxCustomSpellChecker& SpellChecker() const { return FMode.SpellChecker(); }

 private:
  void ShowWord();
  void NextWord();
  void FillSuggestions(const String& AWord);
  bool Repeated() const;

  TdxSpellCheckerDialogCheckMode& FMode;
  IdxSpellCheckerDialogs* FDialogs;  // not owned
  String FWord;
  String FChangeTo;
  std::vector<String> FSuggestions;
  bool FHasSuggestions = false;
  int32_t FSelected = -1;
  bool FSuggestEnabled = false;
  bool FChangeIsDefault = false;
  bool FFinished = false;
};
