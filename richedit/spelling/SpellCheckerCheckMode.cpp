/*
 * Walks a text word by word, stops at spelling errors and carries out what is decided about each
 * one. GetNextMisspelledWord fetches a word, lets CanSkipWord pass over it or handle it, and
 * otherwise checks it; on an error it leaves FMisspellingStart and FMisspellingFinish around the
 * word for Change, Delete or Ignore to use. The custom mode edits through the adapter, the dialog
 * mode adds undo, further ranges and restoring of the selection, and the word mode replaces whole
 * sentences. Initialize must run before the scan, and the controller must be refreshed after each
 * edit or change of range.
 */
#include "richedit/spelling/SpellCheckerCheckMode.h"

#include "platform/core/Exceptions.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// A position that is not set counts as offset 0.
int32_t OffsetOf(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? APosition->ToInteger() : 0;
}

}  // namespace

// --- abstract mode ------------------------------------------------------------------------------

TdxSpellCheckerAbstractCheckMode::TdxSpellCheckerAbstractCheckMode(TdxCustomSpellChecker& ASpellChecker)
    : FSpellChecker(ASpellChecker) {}

TdxSpellCheckerAbstractCheckMode::~TdxSpellCheckerAbstractCheckMode() {
  FSpellChecker.ReleaseCheckModeHelper(this);
}

void TdxSpellCheckerAbstractCheckMode::SetMisspelling(TdxSpellCheckerPositionPtr AStart,
                                                      TdxSpellCheckerPositionPtr AFinish) {
  FMisspellingStart = std::move(AStart);
  FMisspellingFinish = std::move(AFinish);
}

void TdxSpellCheckerAbstractCheckMode::SetSpellingRange(TdxSpellCheckerPositionPtr AStart,
                                                        TdxSpellCheckerPositionPtr AFinish) {
  FSpellingStart = std::move(AStart);
  FSpellingFinish = std::move(AFinish);
  // The characters that count as parts of words are renewed before the controller receives its new
  // area.
  RefreshMeaningfulCharacters();
  if (FController != nullptr) FController->SetSpellingArea(FSpellingStart, FSpellingFinish);
}

bool TdxSpellCheckerAbstractCheckMode::WordExists(const String& AWord) {
  return FSpellChecker.HasWordInDictionaries(AWord);
}

void TdxSpellCheckerAbstractCheckMode::RefreshMeaningfulCharacters() {
  FMeaningfulCharacters = FSpellChecker.GetMeaningfulCharacters();
  // The cast gives null both for no controller and for one without this interface; then just the
  // field is renewed.
  if (auto* characters = dynamic_cast<IdxSpellCheckerMeaningfulCharacters*>(FController))
    characters->UpdateMeaningfulCharacters(FMeaningfulCharacters);
}

// Leaves the reason for the verdict in FLastCode, where CheckWord picks it up.
bool TdxSpellCheckerAbstractCheckMode::IsValidWord(const String& AWord) {
  TdxSpellCheckerSpellingCode code = TdxSpellCheckerSpellingCode::scNoError;
  const bool valid = FSpellChecker.ValidateWord(AWord, this, &code);
  FLastCode = code;
  return valid;
}

TdxSpellCheckerSpellingCode TdxSpellCheckerAbstractCheckMode::CheckWord(const String& AWord) {
  TdxSpellCheckerSpellingCode code = TdxSpellCheckerSpellingCode::scNoError;
  // An invalid word for which no reason was given becomes scMisspelled, so a rejection cannot pass
  // for scNoError.
  if (!IsValidWord(AWord))
    code = FLastCode == TdxSpellCheckerSpellingCode::scNoError ? TdxSpellCheckerSpellingCode::scMisspelled
                                                               : FLastCode;
  FMisspelledWord = code != TdxSpellCheckerSpellingCode::scNoError ? AWord : String();
  return code;
}

bool TdxSpellCheckerAbstractCheckMode::GetNextWord(String& AWord) {
  if (FController == nullptr) return false;
  // Remembers where the scan set out, since the controller moves FMisspellingStart to the word it
  // finds. The text between the two is the separator examined below.
  TdxSpellCheckerPositionPtr previousEnd = FMisspellingStart;
  while (true) {
    // The end of the range goes in as the limit and comes back as the end of the word.
    FMisspellingFinish = FSpellingFinish;
    if (FController->GetNextWord(FMisspellingStart, FMisspellingFinish)) break;
    // The scan position is moved to the end before asking for another range, because the dialog
    // mode decides by comparing it with the range's bounds.
    FMisspellingStart = FMisspellingFinish;
    if (!ContinueWithNextRange()) return false;
    previousEnd = FMisspellingStart;
  }
  // A word repeated across punctuation or a line break is no repeated word.
  const String separator = FController->GetWord(previousEnd, FMisspellingStart);
  // For "the, the" the separator contains a comma and FPrevWord is cleared; for "the the" it is a
  // single blank and FPrevWord stays for the comparison.
  if (separator.find_first_not_of(u' ') != String::npos) FPrevWord.clear();
  AWord = FController->GetWord(FMisspellingStart, FMisspellingFinish);
  return true;
}

// Checks the word as found, then without one trailing mark, then without all marks at both ends.
// AWord and the misspelling positions shrink together, so the caller ends up with the form that
// was judged last.
TdxSpellCheckerSpellingCode TdxSpellCheckerAbstractCheckMode::CheckTrimmedWord(String& AWord) {
  using Code = TdxSpellCheckerSpellingCode;
  Code code = CheckWord(AWord);
  // A meaningful mark at the end may belong to the word or to the sentence. If '.' is meaningful,
  // "etc." is tried with the dot first and then as "etc".
  if (code != Code::scNoError && AWord.size() > 1 &&
      FMeaningfulCharacters.find(AWord.back()) != String::npos && !IsLetterOrDigitChar(AWord.back())) {
    AWord.pop_back();
    FMisspellingFinish = FController->MakePosition(OffsetOf(FMisspellingFinish) - 1);
    code = CheckWord(AWord);
  }
  // Trimming can cure a plain misspelling; other codes are returned as they are.
  if (code != Code::scMisspelled || AWord.empty()) return code;
  size_t first = 0;
  size_t last = AWord.size();
  while (first < last && !IsLetterOrDigitChar(AWord[first])) ++first;
  while (last > first && !IsLetterOrDigitChar(AWord[last - 1])) --last;
  if (first == 0 && last == AWord.size()) return code;
  // Example: "''abc" at 10 to 15 has first = 2 and last = 5, so the range becomes 12 to 15 and the
  // word "abc".
  FMisspellingStart = FController->MakePosition(OffsetOf(FMisspellingStart) + static_cast<int32_t>(first));
  FMisspellingFinish =
      FController->MakePosition(OffsetOf(FMisspellingFinish) - static_cast<int32_t>(AWord.size() - last));
  AWord = AWord.substr(first, last - first);
  // The word consisted of nothing but marks, which is no error.
  if (AWord.empty()) return Code::scNoError;
  return CheckWord(AWord);
}

// The ignore list matches the word wherever it stands, the ignore-once list just at the current
// positions.
bool TdxSpellCheckerAbstractCheckMode::IsWordIgnored(const String& AWord) {
  return FSpellChecker.IsWordInIgnoreList(AWord) ||
         (FIgnoreOnceList != nullptr &&
          FIgnoreOnceList->Contains(AWord, FMisspellingStart, FMisspellingFinish));
}

bool TdxSpellCheckerAbstractCheckMode::CanSkipWord(const String& AWord) {
  // Text that cannot be edited is passed over unchecked, as no correction could be applied to it.
  if (FController->IsRangeEditable(FMisspellingStart, FMisspellingFinish) && !IsWordIgnored(AWord))
    return false;
  FMisspelledWord = AWord;
  // A passed-over word still stands between its neighbours: "ok xx ok" repeats nothing.
  FPrevWord = AWord;
  Skip();
  return true;
}

bool TdxSpellCheckerAbstractCheckMode::GetNextMisspelledWord() {
  FLastCode = TdxSpellCheckerSpellingCode::scNoError;
  FMisspelledWord.clear();
  String word;
  while (GetNextWord(word)) {
    // No Skip here: whichever branch of CanSkipWord returned true has already moved on.
    if (CanSkipWord(word)) continue;
    const TdxSpellCheckerSpellingCode code = CheckTrimmedWord(word);
    // Stores the final verdict, which can differ from what IsValidWord left behind, for example
    // when CheckWord turned a missing reason into scMisspelled.
    FLastCode = code;
    if (code != TdxSpellCheckerSpellingCode::scNoError) return true;
    // Set after the check, so that the word is compared with its predecessor and not with itself.
    FPrevWord = word;
    Skip();
  }
  return false;
}

// --- custom mode --------------------------------------------------------------------------------

TdxSpellCheckerCustomCheckMode::TdxSpellCheckerCustomCheckMode(TdxCustomSpellChecker& ASpellChecker,
                                                               IdxSpellCheckerAdapter& AAdapter)
    : TdxSpellCheckerAbstractCheckMode(ASpellChecker), FAdapter(AAdapter) {}

// SaveEditState must precede InitializeSpellingRange, because the dialog mode derives its range
// from the saved selection. The empty misspelling at the start of the range makes the first
// GetNextWord begin there.
void TdxSpellCheckerCustomCheckMode::Initialize() {
  SetIgnoreOnceList(SpellChecker().GetIgnoreOnceList(&FAdapter));
  SaveEditState();
  InitializeSpellingRange();
  FMisspellingStart = FSpellingStart;
  FMisspellingFinish = FSpellingStart;
}

void TdxSpellCheckerCustomCheckMode::InitializeSpellingRange() {
  // The controller is created once; a second Initialize reuses it and just refreshes its contents.
  if (FController == nullptr) {
    FOwnedController = FAdapter.CreateController();
    FController = FOwnedController.get();
  }
  FAdapter.GetSpellingBounds(FSpellingStart, FSpellingFinish);
  RefreshMeaningfulCharacters();
  UpdateTextController();
}

// Needed after each edit and each change of range: the controller takes over the adapter's current
// state first, then the area to scan.
void TdxSpellCheckerCustomCheckMode::UpdateTextController() {
  if (FController == nullptr) return;
  FAdapter.UpdateController(*FController);
  FController->SetSpellingArea(FSpellingStart, FSpellingFinish);
}

bool TdxSpellCheckerCustomCheckMode::GetNextMisspelledWord() {
  if (!TdxSpellCheckerAbstractCheckMode::GetNextMisspelledWord()) return false;
  SelectMisspelling();
  return true;
}

void TdxSpellCheckerCustomCheckMode::SelectMisspelling() {
  FAdapter.SetSelection(FMisspellingStart, FMisspellingFinish);
}

bool TdxSpellCheckerCustomCheckMode::FindChangeAllReplacement(const String& AWord, String& AReplacement) {
  const TdxSpellCheckerReplacement* entry = SpellChecker().ChangeList().FindReplacement(AWord);
  if (entry == nullptr) return false;
  AReplacement = entry->Replacement();
  using T = TdxCapitalizationType;
  const T word = GetWordCapitalizationType(AWord);
  // A lower-case replacement follows the case of the word found: with "the" stored, "Teh" becomes
  // "The" and "TEH" becomes "THE". A replacement with capitals of its own, such as "NATO", is left
  // alone.
  if (GetWordCapitalizationType(AReplacement) == T::ctLower && word != T::ctLower) {
    if (word == T::ctCapitalized && !AReplacement.empty()) AReplacement[0] = UpperChar(AReplacement[0]);
    if (word == T::ctUpper) AReplacement = ApplyCapitalization(T::ctUpper, AReplacement);
  }
  return true;
}

bool TdxSpellCheckerCustomCheckMode::IsDeleteAllWord(const String& AWord) {
  return SpellChecker().DeleteList().Find(AWord);
}

// The base test comes first, so an ignored or uneditable word is neither replaced nor deleted by
// the lists. A word in both lists is replaced, not deleted.
bool TdxSpellCheckerCustomCheckMode::CanSkipWord(const String& AWord) {
  if (TdxSpellCheckerAbstractCheckMode::CanSkipWord(AWord)) return true;
  String replacement;
  if (FindChangeAllReplacement(AWord, replacement)) {
    // Change relies on this field: the dialog mode copies it into the undo item.
    FMisspelledWord = AWord;
    Change(replacement);
    FPrevWord = replacement;
    return true;
  }
  if (IsDeleteAllWord(AWord)) {
    FMisspelledWord = AWord;
    Delete();
    return true;
  }
  return false;
}

// The positions and the spelling range are handed over by reference, so the adapter can adjust
// them to the new text length; UndoLast depends on that for AFinish.
void TdxSpellCheckerCustomCheckMode::Replace(TdxSpellCheckerPositionPtr& AStart,
                                             TdxSpellCheckerPositionPtr& AFinish, const String& AText,
                                             const String& APrevWord) {
  FAdapter.Replace(AStart, AFinish, AText, FSpellingStart, FSpellingFinish);
  FPrevWord = APrevWord;
  UpdateTextController();
}

void TdxSpellCheckerCustomCheckMode::Change(const String& AWord) {
  Replace(FMisspellingStart, FMisspellingFinish, AWord, AWord);
  // Moves to the next range if this one is used up. The result can be ignored, as GetNextWord asks
  // again when it finds no more words.
  ContinueWithNextRange();
  Skip();
}

void TdxSpellCheckerCustomCheckMode::ChangeAll(const String& AWord) {
  // From here on CanSkipWord replaces further occurrences without stopping at them.
  SpellChecker().ChangeList().Add(FMisspelledWord, AWord);
  Change(AWord);
}

void TdxSpellCheckerCustomCheckMode::Delete() {
  // The blank before the word goes with it; nothing else does.
  const int32_t start = OffsetOf(FMisspellingStart);
  // In "a bad word", "bad" starts at 2 and the character before it is a blank, so 1 to 5 is
  // removed and "a word" remains. A word at offset 0 has nothing before it to take.
  if (start > 0 && FController != nullptr) {
    const TdxSpellCheckerPositionPtr before = FController->MakePosition(start - 1);
    if (FController->GetWord(before, FMisspellingStart) == u" ") FMisspellingStart = before;
  }
  if (FController != nullptr) FMisspelledWord = FController->GetWord(FMisspellingStart, FMisspellingFinish);
  // FPrevWord is passed back unchanged, so the word before the gap becomes the neighbour of the
  // one after it.
  Replace(FMisspellingStart, FMisspellingFinish, String(), FPrevWord);
  ContinueWithNextRange();
  Skip();
}

void TdxSpellCheckerCustomCheckMode::DeleteAll() {
  // Must come before Delete, which rereads FMisspelledWord with the leading blank included.
  SpellChecker().DeleteList().Add(FMisspelledWord);
  Delete();
}

std::unique_ptr<TdxSpellCheckerSuggestionList> TdxSpellCheckerCustomCheckMode::GetSuggestions(
    const String& AWord) {
  return SpellChecker().GetSuggestionList(AWord);
}

// Ignores this one occurrence by storing its positions with the word; IgnoreAll stores the word
// alone.
void TdxSpellCheckerCustomCheckMode::Ignore() {
  if (FIgnoreOnceList != nullptr) {
    FIgnoreOnceList->Add(FMisspelledWord, FMisspellingStart, FMisspellingFinish);
    SpellChecker().SpellingChanged(TdxChangeType::ctLight);
  }
  FPrevWord = FMisspelledWord;
  Skip();
}

void TdxSpellCheckerCustomCheckMode::IgnoreAll() {
  SpellChecker().AddWordToIgnoreList(FMisspelledWord);
  FPrevWord = FMisspelledWord;
  Skip();
}

// Does not call Skip, so the scan position stays on the word. Without an enabled user dictionary
// nothing happens.
void TdxSpellCheckerCustomCheckMode::Add() {
  if (SpellChecker().HasEnabledUserDictionary()) SpellChecker().AddWordToUserDictionary(FMisspelledWord);
}

// --- dialog mode --------------------------------------------------------------------------------

TdxSpellCheckerDialogCheckMode::TdxSpellCheckerDialogCheckMode(TdxCustomSpellChecker& ASpellChecker,
                                                               IdxSpellCheckerAdapter& AAdapter)
    : TdxSpellCheckerCustomCheckMode(ASpellChecker, AAdapter) {}

TdxSpellCheckerDialogCheckMode::~TdxSpellCheckerDialogCheckMode() {
  // An exception that left a destructor would end the program.
  try {
    RestoreEditState();
  } catch (...) {
    // The control may be gone with the error that ends the session; the error itself goes on.
  }
}

void TdxSpellCheckerDialogCheckMode::Initialize() {
  TdxSpellCheckerCustomCheckMode::Initialize();
  // Allows one restore for this session. The old HideSelection value was saved during the base
  // call, before the next line overwrites it.
  FRestored = false;
  Adapter().SetHideSelection(false);
}

// Looks at the selection saved at the start, since the current one moves with each misspelling
// shown. An empty selection does not count.
bool TdxSpellCheckerDialogCheckMode::CheckSelectionFirst() const {
  return SpellChecker().SpellingOptions().CheckSelectedTextFirst() && FSaveSelStart && FSaveSelFinish &&
         FSaveSelFinish->ToInteger() > FSaveSelStart->ToInteger();
}

void TdxSpellCheckerDialogCheckMode::SaveEditState() {
  FSaveHideSelection = Adapter().HideSelection();
  Adapter().GetSelection(FSaveSelStart, FSaveSelFinish);
}

void TdxSpellCheckerDialogCheckMode::RestoreEditState() {
  if (FRestored) return;
  // Set before the adapter is called, so that the destructor does not repeat a restore that threw.
  FRestored = true;
  Adapter().SetHideSelection(FSaveHideSelection);
  Adapter().SetSelection(FSaveSelStart, FSaveSelFinish);
}

void TdxSpellCheckerDialogCheckMode::InitializeSpellingRange() {
  TdxSpellCheckerCustomCheckMode::InitializeSpellingRange();
  // FCheckedRange tells which part is being scanned: 0 the initial range without a selection, 2
  // the selection, 3 the text after it, 1 the part from the text's start after wrapping.
  FCheckedRange = 0;
  if (FController == nullptr) return;
  const bool selectionFirst = CheckSelectionFirst();
  // The start moves back to the beginning of its word, so that a cursor inside a word does not cut
  // it in two.
  if (SpellChecker().SpellingOptions().CheckFromCursorPos() || selectionFirst)
    FSpellingStart = FController->GetWordStartPosition(FSaveSelStart);
  if (selectionFirst) {
    FSpellingFinish = FController->GetWordFinishPosition(FSaveSelFinish);
    FCheckedRange = 2;
  }
  UpdateTextController();
}

// The old start becomes the new end before it is overwritten: a scan of 0 to 100 that began at 40
// goes on with 0 to 40. FPrevWord is cleared because the words on either side of the jump are not
// neighbours.
void TdxSpellCheckerDialogCheckMode::WrapToTextStart(const TdxSpellCheckerPositionPtr& ATextStart) {
  FPrevWord.clear();
  FSpellingFinish = FSpellingStart;
  FSpellingStart = ATextStart;
  FMisspellingStart = ATextStart;
  FMisspellingFinish = ATextStart;
  UpdateTextController();
  FCheckedRange = 1;
}

bool TdxSpellCheckerDialogCheckMode::ContinueWithNextRange() {
  const bool selectionFirst = CheckSelectionFirst();
  if (!selectionFirst && !SpellChecker().SpellingOptions().CheckFromCursorPos()) return false;
  TdxSpellCheckerPositionPtr textStart;
  TdxSpellCheckerPositionPtr textEnd;
  Adapter().GetSpellingBounds(textStart, textEnd);
  const int32_t current = OffsetOf(FMisspellingStart);
  // With text 0 to 100 and selection 20 to 40, the scan covers 20 to 40, then 40 to 100 if the
  // user agrees, then 0 to 20. FSpellingStart stays at 20 during the second part, which is what
  // gives the last part its end.
  if (selectionFirst) {
    if (current < OffsetOf(FSpellingFinish)) return false;
    bool result = false;
    // Tested before state 2, so that a move from 2 to 3 below does not wrap within the same call.
    if (FCheckedRange == 3 && current > OffsetOf(textStart)) {
      WrapToTextStart(textStart);
      result = true;
    }
    if (FCheckedRange == 2 && SpellChecker().Dialogs() != nullptr &&
        SpellChecker().Dialogs()->AskYesNo(SpellingText(sdxSpellCheckerSelectionCheckIsFinished))) {
      FCheckedRange = 3;
      FMisspellingStart = FSpellingFinish;
      FSpellingFinish = textEnd;
      UpdateTextController();
      result = true;
    }
    return result;
  }
  // Wrapping sets FSpellingStart to the text's start, so the first condition fails from then on
  // and the scan wraps at most once.
  if (OffsetOf(FSpellingStart) > OffsetOf(textStart) &&
      (current >= OffsetOf(textEnd) || current < OffsetOf(FSpellingStart))) {
    WrapToTextStart(textStart);
    return true;
  }
  return false;
}

void TdxSpellCheckerDialogCheckMode::Change(const String& AWord) {
  // The old word and its positions are copied before the base Change, which replaces the text and
  // moves the scan on.
  TdxSpellCheckerUndoItem item;
  item.MisspelledWord = FMisspelledWord;
  item.MisspelledWordStart = FMisspellingStart;
  item.MisspelledWordFinish = FMisspellingFinish;
  item.Replacement = AWord;
  TdxSpellCheckerCustomCheckMode::Change(AWord);
  item.ReplacementFinish = FMisspellingFinish;
  AddUndoItem(std::move(item));
}

void TdxSpellCheckerDialogCheckMode::Ignore() {
  // The replacement equals the word, so undoing writes back the same text and shifts nothing.
  // Recorded before the base Ignore overwrites FPrevWord.
  AddUndoItem({FMisspelledWord, FMisspellingFinish, FMisspellingStart, FPrevWord, FMisspelledWord,
               FMisspellingFinish});
  TdxSpellCheckerCustomCheckMode::Ignore();
}

void TdxSpellCheckerDialogCheckMode::UndoLast() {
  if (!CanUndo() || FController == nullptr) return;
  const TdxSpellCheckerUndoItem item = FUndoItems.back();
  const int32_t start = OffsetOf(FMisspellingStart);
  const int32_t finish = OffsetOf(FMisspellingFinish);
  // Copies, because Replace may change what it is given, while the difference below needs the
  // item's own ReplacementFinish.
  TdxSpellCheckerPositionPtr rangeStart = item.MisspelledWordStart;
  TdxSpellCheckerPositionPtr rangeFinish = item.ReplacementFinish;
  Replace(rangeStart, rangeFinish, item.MisspelledWord, item.PrevWord);
  // If "teh" at 10 had become "there", ReplacementFinish is 15 and rangeFinish comes back as 13;
  // the difference of -2 moves a misspelling at 30 to 35 back to 28 to 33.
  const int32_t difference = OffsetOf(rangeFinish) - OffsetOf(item.ReplacementFinish);
  FMisspellingStart = FController->MakePosition(start + difference);
  FMisspellingFinish = FController->MakePosition(finish + difference);
  SelectMisspelling();
  TdxSpellCheckerPositionPtr textStart;
  TdxSpellCheckerPositionPtr textEnd;
  Adapter().GetSpellingBounds(textStart, textEnd);
  // The current word lies at or beyond the end of the range while text still follows, so the rest
  // of the text becomes the range.
  if (OffsetOf(FMisspellingStart) >= OffsetOf(FSpellingFinish) &&
      OffsetOf(FSpellingFinish) < OffsetOf(textEnd)) {
    FCheckedRange = 3;
    FSpellingStart = FSpellingFinish;
    FSpellingFinish = textEnd;
    UpdateTextController();
  }
  // Removed last, so the item stays on the stack if a step above throws.
  FUndoItems.pop_back();
}

// --- the mode that can replace a sentence --------------------------------------------------------

TdxSpellCheckerSentence TdxSpellCheckerWordCheckMode::MisspelledSentence() const {
  TdxSpellCheckerSentence sentence;
  if (FController == nullptr) return sentence;
  sentence.TextPositionStart = FController->GetSentenceStartPosition(FMisspellingStart);
  sentence.TextPositionFinish = FController->GetSentenceFinishPosition(FMisspellingStart);
  sentence.Text = FController->GetWord(sentence.TextPositionStart, sentence.TextPositionFinish);
  sentence.MisspelledWordPositionStart = FMisspellingStart;
  sentence.MisspelledWordPositionFinish = FMisspellingFinish;
  sentence.MisspelledWordPositionInText =
      static_cast<int32_t>(FController->GetWord(sentence.TextPositionStart, FMisspellingStart).size());
  return sentence;
}

void TdxSpellCheckerWordCheckMode::ChangeSentence(const String& ASentence) {
  const TdxSpellCheckerSentence sentence = MisspelledSentence();
  if (FController == nullptr) return;
  FMisspellingStart = sentence.TextPositionStart;
  FMisspellingFinish = sentence.TextPositionFinish;
  Replace(FMisspellingStart, FMisspellingFinish, ASentence, String());
  // The whole sentence is one undo step. FMisspellingFinish is read after Replace, when it stands
  // for the end of the new sentence.
  AddUndoItem({sentence.Text, sentence.TextPositionFinish, sentence.TextPositionStart, String(), ASentence,
               FMisspellingFinish});
  UpdateTextController();
  // Back to the start of the sentence, so that the next search checks the new text from its first
  // word.
  FMisspellingStart = sentence.TextPositionStart;
}
