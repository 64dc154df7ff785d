/*
 * Holds the state and decisions behind the spelling dialogs, apart from any window: a view reads
 * captions, rows and enabled flags and passes on what the user does. The two word dialogs drive a
 * check mode in a loop: show a word, apply the chosen action, ask for the next word, and set
 * FFinished when there is none. The exceptions frame and the auto-correct replacements change
 * their lists at once, while switches, spelling options and dictionary text are held here until
 * they are applied. Rows are copies, so they are filled again after a change.
 */
#include "richedit/spelling/SpellingDialogControllers.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// U+FFFC stands for an embedded object in the text and is shown as another code. The swap is one
// character for one, so lengths and offsets stay valid both ways.
constexpr Char ObjectReplacement = 0xFFFC;
constexpr Char ShownObject = 0x0008;

String ShowObjects(String AText) {
  std::replace(AText.begin(), AText.end(), ObjectReplacement, ShownObject);
  return AText;
}
String RestoreObjects(String AText) {
  std::replace(AText.begin(), AText.end(), ShownObject, ObjectReplacement);
  return AText;
}

bool SameTextIgnoringCase(const String& A, const String& B) {
  return platform::text::AnsiCompareText(A, B) == 0;
}

}  // namespace

// --- sentence spelling dialog -----------------------------------------------------------------

TdxSpellCheckerWordFormController::TdxSpellCheckerWordFormController(TdxSpellCheckerWordCheckMode& AMode,
                                                                     IdxSpellCheckerDialogs* ADialogs)
    : FMode(AMode), FDialogs(ADialogs) {}

// Editing the sentence turns a repeated word into an ordinary change: the captions then say change
// instead of delete, and Change takes the path for edited text.
bool TdxSpellCheckerWordFormController::Repeated() const {
  return FMode.LastCode() == TdxSpellCheckerSpellingCode::scRepeatedWords && !FEditing;
}

String TdxSpellCheckerWordFormController::MisspelledLabel() const {
  return SpellingText(FMode.LastCode() == TdxSpellCheckerSpellingCode::scRepeatedWords
                          ? sdxSpellCheckerRepeatedWord
                          : sdxSpellCheckerNotInDictionary);
}

String TdxSpellCheckerWordFormController::ChangeCaption() const {
  return SpellingText(Repeated() ? sdxSpellCheckerDeleteButton : sdxSpellCheckerChangeButton);
}

String TdxSpellCheckerWordFormController::ChangeAllCaption() const {
  return SpellingText(Repeated() ? sdxSpellCheckerDeleteAllButton : sdxSpellCheckerChangeAllButton);
}

// A repeated word can be deleted and an edited sentence applied without any suggestion.
bool TdxSpellCheckerWordFormController::ChangeEnabled() const {
  return FHasSuggestions || Repeated() || FEditing;
}
bool TdxSpellCheckerWordFormController::ChangeAllEnabled() const { return ChangeEnabled() && !Repeated(); }
bool TdxSpellCheckerWordFormController::IgnoreAllEnabled() const {
  return !FEditing && FMode.LastCode() != TdxSpellCheckerSpellingCode::scRepeatedWords;
}
// Adding needs what ignoring all needs, and also a user dictionary to take the word.
bool TdxSpellCheckerWordFormController::AddEnabled() const {
  return IgnoreAllEnabled() && FMode.SpellChecker().HasEnabledUserDictionary();
}

void TdxSpellCheckerWordFormController::SelectSuggestion(int32_t AIndex) {
  // Without suggestions the list still has one row, the notice text, which must not be chosen.
  if (!FHasSuggestions || AIndex < 0 || AIndex >= static_cast<int32_t>(FSuggestions.size())) return;
  FSelected = AIndex;
  FChangeIsDefault = true;
}

bool TdxSpellCheckerWordFormController::Initialize() {
  FFinished = false;
  // A word the mode has already found is shown as it is; searching first would skip it.
  if (FMode.MisspelledWord().empty() && !FMode.GetNextMisspelledWord()) {
    FFinished = true;
    return false;
  }
  ShowWord();
  return true;
}

// Reads everything anew from the mode and drops an edit in progress, which is why UndoEdit needs
// no more than this call.
void TdxSpellCheckerWordFormController::ShowWord() {
  FWord = FMode.MisspelledWord();
  const auto suggestions = FMode.GetSuggestions(FWord);
  FSuggestions = suggestions != nullptr ? suggestions->Words() : std::vector<String>();
  FHasSuggestions = !FSuggestions.empty();
  // The notice takes the place of a suggestion in the list. FHasSuggestions and a selection of -1
  // keep Change from using it as a replacement.
  if (!FHasSuggestions) FSuggestions = {SpellingText(sdxSpellCheckerNoSuggestions)};
  FSelected = FHasSuggestions ? 0 : -1;
  FChangeIsDefault = FHasSuggestions;
  const TdxSpellCheckerSentence sentence = FMode.MisspelledSentence();
  // Two forms are kept: the original, for comparing with the edited text in Change, and the shown
  // one, for noticing an edit.
  FSentence = sentence.Text;
  FSentenceText = ShowObjects(sentence.Text);
  FWordPosition = sentence.MisspelledWordPositionInText;
  FEditing = false;
  FEditedText.clear();
}

void TdxSpellCheckerWordFormController::NextWord() {
  // On the last word the fields keep their old content and just FFinished changes.
  if (FMode.GetNextMisspelledWord())
    ShowWord();
  else
    FFinished = true;
}

void TdxSpellCheckerWordFormController::SentenceEdited(const String& AText) {
  // An unchanged text reported by the view doesn't start an edit. Once one has begun, typing the
  // original text back still counts as editing.
  if (AText == FSentenceText && !FEditing) return;
  FEditing = true;
  FEditedText = AText;
}

void TdxSpellCheckerWordFormController::UndoEdit() { ShowWord(); }

// Returns true when something was applied and the dialog has moved on, and false when it stays on
// the same word. The order of the cases matters: a repeated word comes first, then an edited
// sentence, then the selected suggestion.
bool TdxSpellCheckerWordFormController::Change(bool AChangeAll) {
  if (Repeated()) {
    if (AChangeAll)
      FMode.DeleteAll();
    else
      FMode.Delete();
    NextWord();
    return true;
  }
  if (FEditing) {
    // The comparison below is with the original sentence, so the object characters must be put
    // back first.
    const String edited = RestoreObjects(FEditedText);
    const size_t position = static_cast<size_t>(FWordPosition);
    const String before = FSentence.substr(0, std::min(position, FSentence.size()));
    const String after =
        position + FWord.size() <= FSentence.size() ? FSentence.substr(position + FWord.size()) : String();
    // The edit touched just the word if both parts still frame the text. The size test comes first
    // so that the parts can't overlap and the subtraction can't wrap below zero.
    const bool onlyTheWord = edited.size() >= before.size() + after.size() &&
                             edited.compare(0, before.size(), before) == 0 &&
                             edited.compare(edited.size() - after.size(), after.size(), after) == 0;
    if (onlyTheWord) {
      const String word = edited.substr(before.size(), edited.size() - before.size() - after.size());
      if (FMode.SpellChecker().HasWordInDictionaries(word)) {
        if (AChangeAll)
          FMode.ChangeAll(word);
        else
          FMode.Change(word);
      } else {
        // A word no dictionary knows needs the user's consent. With no dialogs to ask through, the
        // answer counts as no.
        if (FDialogs == nullptr || !FDialogs->AskYesNo(SpellingText(sdxSpellCheckerConfirmUseUnknownWord)))
          return false;
        FMode.Change(word);
      }
      NextWord();
      return true;
    }
    // A change elsewhere in the sentence has no single new word that could be used for the other
    // occurrences.
    if (AChangeAll) {
      if (FDialogs != nullptr) FDialogs->ShowMessage(SpellingText(sdxSpellCheckerNotUseChangeAll));
      return false;
    }
    FMode.ChangeSentence(edited);
    NextWord();
    return true;
  }
  if (!FHasSuggestions || FSelected < 0) return false;
  // Copied, because NextWord fills the suggestion list again.
  const String suggestion = FSuggestions[static_cast<size_t>(FSelected)];
  if (AChangeAll)
    FMode.ChangeAll(suggestion);
  else
    FMode.Change(suggestion);
  NextWord();
  return true;
}

void TdxSpellCheckerWordFormController::Ignore() {
  FMode.Ignore();
  NextWord();
}

void TdxSpellCheckerWordFormController::IgnoreAll() {
  // The enabled state is checked here too, so a call while the button is disabled, during an edit
  // or on a repeated word, does nothing.
  if (!IgnoreAllEnabled()) return;
  FMode.IgnoreAll();
  NextWord();
}

void TdxSpellCheckerWordFormController::Add() {
  if (!AddEnabled()) return;
  FMode.Add();
  NextWord();
}

void TdxSpellCheckerWordFormController::Undo() {
  if (!FMode.CanUndo()) return;
  FMode.UndoLast();
  // The word on show dates from before the undo, so the mode is asked again and the fields are
  // refreshed from its answer.
  NextWord();
}

// --- exceptions frame ---------------------------------------------------------------------------

TdxSpellCheckerExceptionsFrameController::TdxSpellCheckerExceptionsFrameController(
    TdxSpellCheckerAutoCorrectExceptions& AExceptions, int32_t ALocalizeIndex)
    : FExceptions(AExceptions), FLocalizeIndex(ALocalizeIndex), FAutoInclude(AExceptions.AutoInclude()) {
  // The rows must be there first, since UpdateButtons looks for the candidate among them.
  FillList();
  UpdateButtons();
}

// The index picks between two sets of captions, 0 for one and any other value for the other.
String TdxSpellCheckerExceptionsFrameController::AddCaption() const {
  return SpellingText(FLocalizeIndex == 0 ? sdxSpellCheckerAddButton : sdxSpellCheckerAddButton1);
}
String TdxSpellCheckerExceptionsFrameController::DeleteCaption() const {
  return SpellingText(FLocalizeIndex == 0 ? sdxSpellCheckerDeleteButton1 : sdxSpellCheckerDeleteButton2);
}
String TdxSpellCheckerExceptionsFrameController::AutoIncludeCaption() const {
  return SpellingText(FLocalizeIndex == 0 ? sdxSpellCheckerAutoInclude : sdxSpellCheckerAutoInclude1);
}

// Sorting changes the row numbers, so the selection is found again from the candidate. If several
// rows differ from it just by case, the last one is selected.
void TdxSpellCheckerExceptionsFrameController::FillList() {
  FRows.clear();
  FExceptions.PopulateExceptions(&FRows);
  // Case-sensitive order in the user's locale.
  std::stable_sort(FRows.begin(), FRows.end(),
                   [](const String& A, const String& B) { return platform::text::AnsiCompareStr(A, B) < 0; });
  FSelectedRow = -1;
  for (size_t i = 0; i < FRows.size(); ++i)
    if (SameTextIgnoringCase(FRows[i], FCandidate)) FSelectedRow = static_cast<int32_t>(i);
}

// The rows are asked first and the handler only when none matches. The handler may rewrite
// ACandidate into the form it found, so callers pass a copy of the typed text.
bool TdxSpellCheckerExceptionsFrameController::Exists(String& ACandidate) const {
  for (const String& row : FRows)
    if (SameTextIgnoringCase(row, ACandidate)) return true;
  bool exists = false;
  if (OnCandidateExist) OnCandidateExist(ACandidate, exists);
  return exists;
}

// An empty text is never valid; without a handler any other text is.
bool TdxSpellCheckerExceptionsFrameController::Valid(const String& ACandidate) const {
  if (ACandidate.empty()) return false;
  bool valid = true;
  if (OnCandidateValidate) OnCandidateValidate(ACandidate, valid);
  return valid;
}

void TdxSpellCheckerExceptionsFrameController::UpdateButtons() {
  // A copy, so that a handler's rewriting doesn't reach what the user typed.
  String candidate = FCandidate;
  const bool valid = Valid(candidate);
  const bool exists = valid && Exists(candidate);
  // Both flags are off for an invalid text, and otherwise exactly one is on, which Enter relies
  // on.
  FAddEnabled = valid && !exists;
  FDeleteEnabled = valid && exists;
}

void TdxSpellCheckerExceptionsFrameController::SetCandidate(const String& AValue) {
  FCandidate = AValue;
  UpdateButtons();
  FSelectedRow = -1;
  for (size_t i = 0; i < FRows.size(); ++i)
    if (SameTextIgnoringCase(FRows[i], FCandidate)) FSelectedRow = static_cast<int32_t>(i);
}

void TdxSpellCheckerExceptionsFrameController::ClickRow(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FRows.size())) return;
  FCandidate = FRows[static_cast<size_t>(AIndex)];
  // Taken from the click and not searched by text, which could land on another row that differs
  // just by case.
  FSelectedRow = AIndex;
  UpdateButtons();
}

void TdxSpellCheckerExceptionsFrameController::Add() {
  if (!FAddEnabled) return;
  FExceptions.Add(FCandidate);
  FillList();
  UpdateButtons();
}

void TdxSpellCheckerExceptionsFrameController::Delete() {
  String candidate = FCandidate;
  // Runs the tests again instead of using FDeleteEnabled, because Exists also supplies the form to
  // delete. Typing "etc" can match a stored "etc." in this way.
  if (!Valid(candidate) || !Exists(candidate)) return;
  // The row that matched, or the text the exists handler made of the candidate.
  for (const String& row : FRows)
    if (SameTextIgnoringCase(row, candidate)) candidate = row;
  FExceptions.Delete(candidate);
  FillList();
  UpdateButtons();
}

void TdxSpellCheckerExceptionsFrameController::Enter() {
  if (FAddEnabled)
    Add();
  else if (FDeleteEnabled)
    Delete();
}

namespace {

// Accepts letters, plus AFinal as the last of at least two characters; a zero AFinal allows no
// such ending. With a full stop as AFinal, "etc." passes, while "." and "e.g." don't.
bool IsExceptionCandidate(const String& ACandidate, size_t AMinLength, Char AFinal) {
  if (ACandidate.size() < AMinLength) return false;
  for (size_t i = 0; i < ACandidate.size(); ++i) {
    const Char c = ACandidate[i];
    if (platform::text::IsLetter(c)) continue;
    if (i + 1 == ACandidate.size() && ACandidate.size() > 1 && AFinal != 0 && c == AFinal) continue;
    return false;
  }
  return true;
}

}  // namespace

// The exist handler keeps a reference to AExceptions, so that list must live as long as the frame
// may call it.
void ConnectFirstLetterExceptionsFrame(TdxSpellCheckerExceptionsFrameController& AFrame,
                                       TdxSpellCheckerAutoCorrectExceptions& AExceptions) {
  AFrame.OnCandidateValidate = [](const String& ACandidate, bool& AValid) {
    AValid = IsExceptionCandidate(ACandidate, 1, u'.');
  };
  AFrame.OnCandidateExist = [&AExceptions](String& ACandidate, bool& AExists) {
    // This also rules out an empty text, for which back() would be undefined.
    if (!IsExceptionCandidate(ACandidate, 1, u'.')) return;
    // The full stop is added before the search, so "etc" and "etc." name the same entry.
    if (ACandidate.back() != u'.') ACandidate += u'.';
    // The list holds its abbreviations in lower case.
    AExists =
        AExceptions.Find(ACandidate) >= 0 || AExceptions.Find(platform::text::AnsiLowerCase(ACandidate)) >= 0;
  };
}

// Asks for three or more letters with no closing sign. No exist handler is set, so the rows alone
// decide whether a word is there.
void ConnectInitialCapsExceptionsFrame(TdxSpellCheckerExceptionsFrameController& AFrame) {
  AFrame.OnCandidateValidate = [](const String& ACandidate, bool& AValid) {
    AValid = IsExceptionCandidate(ACandidate, 3, 0);
  };
}

// --- auto-correct options dialog ----------------------------------------------------------------

TdxSpellCheckerAutoCorrectOptionsFormController::TdxSpellCheckerAutoCorrectOptionsFormController(
    TdxSpellCheckerAutoCorrectOptions& AOptions)
    : FOptions(AOptions) {
  // The switches are edited as copies and reach the options in ApplyChanges. The replacements
  // don't wait for that: Operation and Delete work on the list itself.
  Switches.CorrectSentenceCaps = AOptions.CorrectSentenceCaps();
  Switches.CorrectCapsLock = AOptions.CorrectCapsLock();
  Switches.CorrectInitialCaps = AOptions.CorrectInitialCaps();
  Switches.DisableCapsLock = AOptions.DisableCapsLock();
  Switches.ReplaceTextAsYouType = AOptions.ReplaceTextAsYouType();
  Switches.AutomaticallyUseSuggestions = AOptions.AutomaticallyUseSuggestions();
  FillList();
}

void TdxSpellCheckerAutoCorrectOptionsFormController::FillList() {
  FRows.clear();
  const TdxSpellCheckerAutoCorrectReplacementList& list = FOptions.Replacements();
  for (int32_t i = 0; i < list.Count(); ++i)
    FRows.emplace_back(list.GetItem(i).Text(), list.GetItem(i).Replacement());
  // Because of the sorting, a row number is not an index into the replacement list; entries are
  // found by their text instead.
  std::stable_sort(FRows.begin(), FRows.end(), [](const auto& A, const auto& B) {
    return platform::text::AnsiCompareText(A.first, B.first) < 0;
  });
}

// Looked up at each use and not stored, since the list can change between two calls.
TdxSpellCheckerReplacement* TdxSpellCheckerAutoCorrectOptionsFormController::Entry() const {
  return FReplace.empty() ? nullptr : FOptions.Replacements().FindReplacement(FReplace);
}

// Selects the row for the typed text, or none. The loop runs to its end, so the last of several
// matches wins.
void TdxSpellCheckerAutoCorrectOptionsFormController::Typed() {
  FSelectedRow = -1;
  for (size_t i = 0; i < FRows.size(); ++i)
    if (SameTextIgnoringCase(FRows[i].first, FReplace)) FSelectedRow = static_cast<int32_t>(i);
}

void TdxSpellCheckerAutoCorrectOptionsFormController::SetReplaceText(const String& AValue) {
  FReplace = AValue;
  Typed();
}

void TdxSpellCheckerAutoCorrectOptionsFormController::SetWithText(const String& AValue) {
  FWith = AValue;
  Typed();
}

void TdxSpellCheckerAutoCorrectOptionsFormController::ClickRow(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FRows.size())) return;
  FReplace = FRows[static_cast<size_t>(AIndex)].first;
  FWith = FRows[static_cast<size_t>(AIndex)].second;
  FSelectedRow = AIndex;
}

bool TdxSpellCheckerAutoCorrectOptionsFormController::DeleteEnabled() const { return Entry() != nullptr; }

// There is something to do if the text is new or if its replacement differs from what was typed.
bool TdxSpellCheckerAutoCorrectOptionsFormController::OperationEnabled() const {
  if (FReplace.empty()) return false;
  const TdxSpellCheckerReplacement* entry = Entry();
  return entry == nullptr || entry->Replacement() != FWith;
}

String TdxSpellCheckerAutoCorrectOptionsFormController::OperationCaption() const {
  return SpellingText(Entry() != nullptr ? sdxSpellCheckerReplaceButton : sdxSpellCheckerAddButton);
}

void TdxSpellCheckerAutoCorrectOptionsFormController::Operation() {
  if (!OperationEnabled()) return;
  // Tests the same condition as OperationCaption, so the action agrees with the caption on the
  // button.
  if (TdxSpellCheckerReplacement* entry = Entry())
    entry->ChangeReplacement(FWith);
  else
    FOptions.Replacements().Add(FReplace, FWith);
  // The rows are copies and the order may have changed, so they are filled first and the selection
  // is searched in the new rows.
  FillList();
  Typed();
}

void TdxSpellCheckerAutoCorrectOptionsFormController::Delete() {
  FOptions.Replacements().Remove(FReplace);
  FillList();
  Typed();
}

void TdxSpellCheckerAutoCorrectOptionsFormController::ApplyChanges() {
  FOptions.SetCorrectSentenceCaps(Switches.CorrectSentenceCaps);
  FOptions.SetCorrectCapsLock(Switches.CorrectCapsLock);
  FOptions.SetCorrectInitialCaps(Switches.CorrectInitialCaps);
  FOptions.SetDisableCapsLock(Switches.DisableCapsLock);
  FOptions.SetReplaceTextAsYouType(Switches.ReplaceTextAsYouType);
  FOptions.SetAutomaticallyUseSuggestions(Switches.AutomaticallyUseSuggestions);
}

// --- spelling options dialog ----------------------------------------------------------------------

namespace {

// A dictionary without a language of its own counts as one of the default language, so it is
// listed and switched with that language.
uint32_t SpellingOptionsLanguageOf(const TdxCustomSpellCheckerDictionary& ADictionary) {
  return ADictionary.Language() != 0 ? ADictionary.Language() : SpellCheckerDefaultLanguage;
}

// User dictionaries belong to no language row: loading passes them over, and saving leaves their
// enabled state alone.
bool SpellingOptionsIsUserDictionary(const TdxCustomSpellCheckerDictionary& ADictionary) {
  return dynamic_cast<const TdxUserSpellCheckerDictionary*>(&ADictionary) != nullptr;
}

}  // namespace

TdxSpellCheckerSpellingOptionsFormController::TdxSpellCheckerSpellingOptionsFormController(
    TdxCustomSpellChecker& ASpellChecker)
    : FSpellChecker(ASpellChecker) {}

void TdxSpellCheckerSpellingOptionsFormController::Initialize() {
  std::vector<std::pair<String, uint32_t>> languages;
  FSpellChecker.PopulateLanguages(languages);
  FLanguages.clear();
  for (const auto& [description, language] : languages)
    FLanguages.push_back(TLanguage{description, language, false});
  // Sets the check marks, so the language rows must already exist. FModified is cleared last, as
  // loading is not a change by the user.
  LoadOptions();
  FModified = false;
}

void TdxSpellCheckerSpellingOptionsFormController::LoadOptions() {
  const TdxSpellCheckerSpellingOptions& options = FSpellChecker.SpellingOptions();
  FOptions[static_cast<size_t>(TOption::IgnoreUpperCaseWords)] = options.IgnoreUpperCaseWords();
  FOptions[static_cast<size_t>(TOption::IgnoreMixedCaseWords)] = options.IgnoreMixedCaseWords();
  FOptions[static_cast<size_t>(TOption::IgnoreWordsWithNumbers)] = options.IgnoreWordsWithNumbers();
  FOptions[static_cast<size_t>(TOption::IgnoreRepeatedWords)] = options.IgnoreRepeatedWords();
  FOptions[static_cast<size_t>(TOption::IgnoreEmails)] = options.IgnoreEmails();
  FOptions[static_cast<size_t>(TOption::IgnoreUrls)] = options.IgnoreUrls();
  for (TLanguage& language : FLanguages) {
    // One enabled dictionary is enough to check its language. The mark is cleared first, so a
    // second call doesn't keep old marks.
    language.Checked = false;
    for (int32_t i = 0; i < FSpellChecker.DictionaryCount(); ++i) {
      const TdxCustomSpellCheckerDictionary& dictionary = FSpellChecker.GetDictionary(i);
      if (dictionary.Enabled() && !SpellingOptionsIsUserDictionary(dictionary) &&
          SpellingOptionsLanguageOf(dictionary) == language.Language)
        language.Checked = true;
    }
  }
}

void TdxSpellCheckerSpellingOptionsFormController::SaveOptions() {
  TdxSpellCheckerSpellingOptions& options = FSpellChecker.SpellingOptions();
  options.SetIgnoreUpperCaseWords(Option(TOption::IgnoreUpperCaseWords));
  options.SetIgnoreMixedCaseWords(Option(TOption::IgnoreMixedCaseWords));
  options.SetIgnoreWordsWithNumbers(Option(TOption::IgnoreWordsWithNumbers));
  options.SetIgnoreRepeatedWords(Option(TOption::IgnoreRepeatedWords));
  options.SetIgnoreEmails(Option(TOption::IgnoreEmails));
  options.SetIgnoreUrls(Option(TOption::IgnoreUrls));
  // Writes one mark to all non-user dictionaries of the language. If one of two was enabled on
  // loading, the language shows as checked, and saving enables both.
  for (const TLanguage& language : FLanguages)
    for (int32_t i = 0; i < FSpellChecker.DictionaryCount(); ++i) {
      TdxCustomSpellCheckerDictionary& dictionary = FSpellChecker.GetDictionary(i);
      if (!SpellingOptionsIsUserDictionary(dictionary) &&
          SpellingOptionsLanguageOf(dictionary) == language.Language)
        dictionary.SetEnabled(language.Checked);
    }
  // Comes after the flags are set, so that loading works from the new choice of dictionaries.
  FSpellChecker.LoadDictionaries();
}

void TdxSpellCheckerSpellingOptionsFormController::Apply() {
  SaveOptions();
  FModified = false;
}

void TdxSpellCheckerSpellingOptionsFormController::SetOption(TOption AOption, bool AValue) {
  FOptions[static_cast<size_t>(AOption)] = AValue;
  // Set even if the value is the same as before; Apply and Initialize clear it.
  FModified = true;
}

String TdxSpellCheckerSpellingOptionsFormController::OptionCaption(TOption AOption) {
  switch (AOption) {
    case TOption::IgnoreUpperCaseWords:
      return SpellingText(sdxSpellCheckerIgnoreUpperCaseWords);
    case TOption::IgnoreMixedCaseWords:
      return SpellingText(sdxSpellCheckerIgnoreMixedCaseWords);
    case TOption::IgnoreWordsWithNumbers:
      return SpellingText(sdxSpellCheckerIgnoreWordsWithNumbers);
    case TOption::IgnoreRepeatedWords:
      return SpellingText(sdxSpellCheckerIgnoreRepeatedWords);
    case TOption::IgnoreEmails:
      return SpellingText(sdxSpellCheckerIgnoreEmails);
    case TOption::IgnoreUrls:
      return SpellingText(sdxSpellCheckerIgnoreUrls);
  }
  // Reached for a value outside the enumeration.
  return String();
}

void TdxSpellCheckerSpellingOptionsFormController::SetLanguageChecked(int32_t AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FLanguages.size())) return;
  FLanguages[static_cast<size_t>(AIndex)].Checked = AValue;
  FModified = true;
}

bool TdxSpellCheckerSpellingOptionsFormController::EditEnabled() const {
  return CustomDictionary() != nullptr;
}

// Asked for anew at each call, so the answer follows the dictionaries as they are enabled or
// disabled.
TdxUserSpellCheckerDictionary* TdxSpellCheckerSpellingOptionsFormController::CustomDictionary() const {
  return FSpellChecker.FindFirstEnabledUserDictionary();
}

// --- custom dictionary dialog ---------------------------------------------------------------------

TdxCustomDictionaryFormController::TdxCustomDictionaryFormController(
    TdxUserSpellCheckerDictionary& ADictionary)
    : FDictionary(ADictionary) {
  std::vector<String> words;
  FDictionary.SaveToStrings(words);
  for (const String& word : words) {
    // The break goes between words and not after the last one, so the text has no empty line at
    // its end.
    if (!FText.empty()) FText += u'\n';
    FText += word;
  }
}

void TdxCustomDictionaryFormController::SetText(const String& AValue) {
  FText = AValue;
  FOkEnabled = true;
}

// Cuts the text at line feeds, drops a carriage return at a line's end and leaves out empty lines:
// "ab\r\n\ncd" gives "ab" and "cd". The whole list goes to the dictionary, not just the lines that
// changed.
void TdxCustomDictionaryFormController::ApplyChanges() {
  std::vector<String> lines;
  size_t start = 0;
  while (start <= FText.size()) {
    size_t end = FText.find(u'\n', start);
    // The last line has no break after it, so it ends with the text; the next start is then past
    // the size and the loop stops.
    if (end == String::npos) end = FText.size();
    String line = FText.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  FDictionary.LoadFromStrings(lines);
}

// --- change-to spelling dialog ----------------------------------------------------------------

namespace {

// An empty text counts as blank too, as all_of is true for an empty range.
bool OutlookFormIsBlank(const String& AText) {
  return std::all_of(AText.begin(), AText.end(), [](Char c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

TdxSpellCheckerOutlookFormController::TdxSpellCheckerOutlookFormController(
    TdxSpellCheckerDialogCheckMode& AMode, IdxSpellCheckerDialogs* ADialogs)
    : FMode(AMode), FDialogs(ADialogs) {}

// Depends on the mode alone. Typing here changes FChangeTo, which decides between delete and
// change, so no editing state is needed.
bool TdxSpellCheckerOutlookFormController::Repeated() const {
  return FMode.LastCode() == TdxSpellCheckerSpellingCode::scRepeatedWords;
}

String TdxSpellCheckerOutlookFormController::MisspelledLabel() const {
  return SpellingText(Repeated() ? sdxSpellCheckerRepeatedWord : sdxSpellCheckerNotInDictionary);
}

bool TdxSpellCheckerOutlookFormController::AddEnabled() const {
  return !Repeated() && FMode.SpellChecker().HasEnabledUserDictionary() && !OutlookFormIsBlank(FChangeTo);
}

bool TdxSpellCheckerOutlookFormController::IgnoreAllEnabled() const { return !Repeated(); }

// The caption follows the same test on FChangeTo as Change does, so clearing the field turns the
// button into a delete button.
String TdxSpellCheckerOutlookFormController::ChangeCaption() const {
  return SpellingText(FChangeTo.empty() ? sdxSpellCheckerDeleteButton : sdxSpellCheckerChangeButton);
}

String TdxSpellCheckerOutlookFormController::ChangeAllCaption() const {
  return SpellingText(FChangeTo.empty() ? sdxSpellCheckerDeleteAllButton : sdxSpellCheckerChangeAllButton);
}

bool TdxSpellCheckerOutlookFormController::Initialize() {
  FFinished = false;
  // As in the sentence dialog, the mode is searched only if it has no current word.
  if (FMode.MisspelledWord().empty() && !FMode.GetNextMisspelledWord()) {
    FFinished = true;
    return false;
  }
  ShowWord();
  return true;
}

// Fills the list for AWord and puts the first suggestion into FChangeTo. When there is none,
// FChangeTo stays as the caller left it, which ShowWord relies on to keep the misspelled word in
// the field.
void TdxSpellCheckerOutlookFormController::FillSuggestions(const String& AWord) {
  const auto suggestions = FMode.GetSuggestions(AWord);
  FSuggestions = suggestions != nullptr ? suggestions->Words() : std::vector<String>();
  FHasSuggestions = !FSuggestions.empty();
  if (!FHasSuggestions) FSuggestions = {SpellingText(sdxSpellCheckerNoSuggestions)};
  FSelected = FHasSuggestions ? 0 : -1;
  FChangeIsDefault = FHasSuggestions;
  if (FHasSuggestions) FChangeTo = FSuggestions.front();
  FSuggestEnabled = false;
}

void TdxSpellCheckerOutlookFormController::ShowWord() {
  FWord = FMode.MisspelledWord();
  FChangeTo = FWord;
  FillSuggestions(FWord);
  // Has to come last, since filling the list may have set a suggestion. With the field empty,
  // Change deletes the repeated word.
  if (Repeated()) FChangeTo.clear();
}

void TdxSpellCheckerOutlookFormController::NextWord() {
  if (FMode.GetNextMisspelledWord())
    ShowWord();
  else
    FFinished = true;
}

void TdxSpellCheckerOutlookFormController::EditChangeTo(const String& AText) {
  FChangeTo = AText;
  // Typed text makes a new search useful; filling the list or clicking a suggestion switches the
  // flag off again.
  FSuggestEnabled = true;
}

void TdxSpellCheckerOutlookFormController::ClickSuggestion(int32_t AIndex) {
  if (!FHasSuggestions || AIndex < 0 || AIndex >= static_cast<int32_t>(FSuggestions.size())) return;
  FSelected = AIndex;
  FChangeTo = FSuggestions[static_cast<size_t>(AIndex)];
  FChangeIsDefault = true;
  FSuggestEnabled = false;
}

void TdxSpellCheckerOutlookFormController::Suggest() {
  if (!FSuggestEnabled) return;
  // A copy is needed because FillSuggestions assigns FChangeTo while it still holds a reference to
  // the word it was given.
  const String typed = FChangeTo;
  FillSuggestions(typed);
  if (!FHasSuggestions) FChangeTo = typed;
}

bool TdxSpellCheckerOutlookFormController::Change(bool AChangeAll) {
  // An empty field means deletion, whether the word was repeated or the user cleared the text.
  if (FChangeTo.empty()) {
    if (AChangeAll)
      FMode.DeleteAll();
    else
      FMode.Delete();
    NextWord();
    return true;
  }
  // Asks when the list has no suggestions and the text has not been edited since it was filled.
  // Without dialogs the answer is no, and the form stays on the word.
  if (!FSuggestEnabled && !FHasSuggestions) {
    if (FDialogs == nullptr || !FDialogs->AskYesNo(SpellingText(sdxSpellCheckerConfirmUseUnknownWord)))
      return false;
  }
  if (AChangeAll)
    FMode.ChangeAll(FChangeTo);
  else
    FMode.Change(FChangeTo);
  NextWord();
  return true;
}

void TdxSpellCheckerOutlookFormController::Ignore() {
  FMode.Ignore();
  NextWord();
}

void TdxSpellCheckerOutlookFormController::IgnoreAll() {
  // A repeated word can't be ignored everywhere, so the call is refused even if a view lets it
  // through.
  if (!IgnoreAllEnabled()) return;
  FMode.IgnoreAll();
  NextWord();
}

void TdxSpellCheckerOutlookFormController::Add() {
  if (!AddEnabled()) return;
  FMode.Add();
  NextWord();
}

void TdxSpellCheckerOutlookFormController::UndoLast() {
  if (!FMode.CanUndo()) return;
  FMode.UndoLast();
}
