/*
 * Corrects the word just finished while text is typed in an edit control. KeyPress makes sure an
 * engine exists, collects the characters between the last white space and the caret into a word
 * info, and passes it to Check, which tries the rules in order on copies of it. An accepted copy
 * becomes the input of the next rule, until a terminating rule applies; the result then goes to
 * the adapter and the rule's AfterCorrect runs. Rules reach the options through a shared link that
 * goes null with them, and the manager drops its engine whenever the options change.
 */
#include "richedit/spelling/AutoCorrectEngine.h"

#include <mutex>

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerRules.h"

namespace {

// The word ends at one of these; the digits end a word for the capital rules only, so that a
// replacement entry may hold digits.
constexpr char16_t BaseDelimiters[] = u"\t\r .,<>=!?:;'\"()[]{}+|-/\\+0123456789";
// Without the digits, a digit typed after "abc" leaves the replacement rule idle, so an entry such
// as "abc1" can still be completed.
constexpr char16_t ReplacementDelimiters[] = u"\t\r .,<>=!?:;'\"()[]{}+|-/\\+";

// Decides where a word begins, both when the manager collects it and when a rule looks back in the
// text. The no-break space 0x00A0 is listed, so it separates words like an ordinary blank.
bool IsAutoCorrectWhiteSpace(Char AChar) {
  switch (AChar) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case 0x0085:
    case 0x00A0:
      return true;
    default:
      return platform::text::IsWhiteSpace(AChar);
  }
}

// Reads the one character in the range from AOffset - 1 to AOffset. The result 0 stands for the
// start of the text or an empty answer from the controller.
Char CharBefore(IdxSpellCheckTextController& AController, int32_t AOffset) {
  if (AOffset <= 0) return 0;
  const String text =
      AController.GetWord(AController.MakePosition(AOffset - 1), AController.MakePosition(AOffset));
  return text.empty() ? Char(0) : text[0];
}

// A null position counts as offset 0, so callers can do arithmetic without testing for it.
int32_t WordOffset(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? APosition->ToInteger() : 0;
}

// The letter test comes first so that digits and punctuation count as neither lower nor upper
// case; one such character makes a whole-word check fail.
bool IsLowerLetter(Char AChar) { return platform::text::IsLetter(AChar) && platform::text::IsLower(AChar); }
bool IsUpperLetter(Char AChar) { return platform::text::IsLetter(AChar) && platform::text::IsUpper(AChar); }

// R in the capitalisation of W: capital first letter for a capitalised W, all capitals for an
// upper-case W, else lower case.
String InCapitalizationOf(const String& AReplacement, const String& AWord) {
  switch (GetWordCapitalizationType(AWord)) {
    case TdxCapitalizationType::ctCapitalized:
      return Capitalize(AReplacement);
    case TdxCapitalizationType::ctUpper:
      return ApplyCapitalization(TdxCapitalizationType::ctUpper, AReplacement);
    default:
      return ApplyCapitalization(TdxCapitalizationType::ctLower, AReplacement);
  }
}

// The first-letter exceptions are stored in lower case (their add filter makes them so), so an
// abbreviation found in the text is compared in lower case too: "Mr." finds "mr.". An abbreviation
// written without its inner blank ("т.е.", which the list cannot hold) is found by its last part
// ("е.").
bool HasFirstLetterException(TdxSpellCheckerAutoCorrectOptions& AOptions, const String& AWord) {
  // AWord carries its full stop, as the list entries do.
  const String word = platform::text::AnsiLowerCase(AWord);
  const TdxSpellCheckerAutoCorrectExceptions& exceptions = AOptions.FirstLetterExceptions();
  if (exceptions.Find(word) >= 0) return true;
  if (word.size() < 3 || word.back() != u'.') return false;
  // The search starts before the closing full stop. For "т.е." it starts at index 2 and finds the
  // stop at index 1, so the last part begins at index 2. The test on inner + 2 refuses an empty
  // last part, as in "a..".
  const size_t inner = word.rfind(u'.', word.size() - 2);
  return inner != String::npos && inner + 2 < word.size() && exceptions.Find(word.substr(inner + 1)) >= 0;
}

// One row of the built-in abbreviation table: the locale it belongs to and the text added to the
// first-letter exceptions.
struct TAutoCorrectAbbreviation {
  uint32_t Locale;
  const char16_t* Text;
};
// The .def file is expanded through the macro, so each of its entries becomes one row here and new
// abbreviations need no change in this code.
constexpr TAutoCorrectAbbreviation kAutoCorrectAbbreviations[] = {
#define OFFICE_ABBREVIATION(ALocale, AText) {ALocale, AText},
#include "richedit/spelling/AutoCorrectAbbreviations.def"
#undef OFFICE_ABBREVIATION
};

// The mutex and the slot are function-local statics, built on first use, so they can be used even
// while other static objects are still being initialised.
std::mutex& CapsLockMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<IdxSpellCheckerCapsLockState>& CapsLockStateSlot() {
  static std::shared_ptr<IdxSpellCheckerCapsLockState> state;
  return state;
}

}  // namespace

namespace SpellCheckerCapsLock {
// A null AState removes the installed one, after which IsToggled answers false.
void SetState(std::shared_ptr<IdxSpellCheckerCapsLockState> AState) {
  const std::lock_guard<std::mutex> lock(CapsLockMutex());
  CapsLockStateSlot() = std::move(AState);
}
// Returns a copy of the pointer, so the caller's object stays alive even if another thread
// installs a new state meanwhile.
std::shared_ptr<IdxSpellCheckerCapsLockState> State() {
  const std::lock_guard<std::mutex> lock(CapsLockMutex());
  return CapsLockStateSlot();
}
bool IsToggled() {
  // The lock is already released when the state is asked, so its implementation may itself call
  // into this namespace.
  const auto state = State();
  return state != nullptr && state->IsCapsLockToggled();
}
}  // namespace SpellCheckerCapsLock

// --- options ------------------------------------------------------------------------------------

TdxSpellCheckerAutoCorrectOptions::TdxSpellCheckerAutoCorrectOptions(TdxCustomSpellChecker* ASpellChecker)
    : TdxSpellCheckerCustomAutoCorrectOptions(ASpellChecker),
      FSpellChecker(ASpellChecker),
      FLink(std::make_shared<TdxSpellCheckerAutoCorrectOptions*>(this)) {
  // The abbreviations of the interface's language: a Russian user's "см. раздел" goes on in lower
  // case as "Mr. Smith" keeps its capital.
  const uint32_t locale = platform::Localizer::Instance().Locale();
  // The locale is read once, here; a later change of the interface language does not alter the
  // list of these options.
  for (const TAutoCorrectAbbreviation& abbreviation : kAutoCorrectAbbreviations)
    if (abbreviation.Locale == locale) FirstLetterExceptions().Add(abbreviation.Text);
}

// The rules share the pointer behind FLink. Setting it to null makes their Options() return null,
// which they test before use, so a rule may outlive the options.
TdxSpellCheckerAutoCorrectOptions::~TdxSpellCheckerAutoCorrectOptions() { *FLink = nullptr; }

void TdxSpellCheckerAutoCorrectOptions::ActiveChanged() {
  if (!OnActiveChanged.Empty()) OnActiveChanged.Invoke(this);
}

// AReplacement is written only when the result is true. An entry of the list wins over a cached
// suggestion.
bool TdxSpellCheckerAutoCorrectOptions::GetReplacement(const String& AText, String& AReplacement) const {
  if (AText.empty()) return false;
  if (const TdxSpellCheckerReplacement* found = Replacements().FindReplacement(AText)) {
    AReplacement = found->Replacement();
    return true;
  }
  if (!AutomaticallyUseSuggestions() || FSpellChecker == nullptr) return false;
  if (AText.size() > TdxCustomSpellChecker::MaxSuggestedWordLength) return false;
  // Only what the background check already found: a key press never searches for suggestions.
  std::vector<String> suggestions;
  // Exactly one suggestion is required, since with two or more there is no telling which word was
  // meant.
  if (!FSpellChecker->GetCachedSuggestions(AText, suggestions) || suggestions.size() != 1) return false;
  AReplacement = suggestions.front();
  return true;
}

// --- rules --------------------------------------------------------------------------------------

TdxSpellCheckerAutoCorrectCustomRule::TdxSpellCheckerAutoCorrectCustomRule(
    TdxSpellCheckerAutoCorrectOptions* AOptions)
    : FOptionsLink(AOptions != nullptr ? AOptions->Link() : nullptr) {
  // A virtual call in a constructor does not reach a derived override, so a derived rule with its
  // own delimiters has to set them again in its own constructor.
  TdxSpellCheckerAutoCorrectCustomRule::InitializeWordDelimiters();
}

void TdxSpellCheckerAutoCorrectCustomRule::InitializeWordDelimiters() { FWordDelimiters = BaseDelimiters; }

TdxSpellCheckerCorrectReplaceTextAsYouTypeRule::TdxSpellCheckerCorrectReplaceTextAsYouTypeRule(
    TdxSpellCheckerAutoCorrectOptions* AOptions)
    : TdxSpellCheckerAutoCorrectCustomRule(AOptions) {
  // Overwrites the base set, digits included, that the base constructor has just stored.
  TdxSpellCheckerCorrectReplaceTextAsYouTypeRule::InitializeWordDelimiters();
}

void TdxSpellCheckerCorrectReplaceTextAsYouTypeRule::InitializeWordDelimiters() {
  FWordDelimiters = ReplacementDelimiters;
}

bool TdxSpellCheckerCorrectReplaceTextAsYouTypeRule::GetActive() const {
  return Options() != nullptr && Options()->ReplaceTextAsYouType();
}

// Tries the word alone first, then the word together with the typed key. Changes AInfo only when
// it returns true.
bool TdxSpellCheckerCorrectReplaceTextAsYouTypeRule::IsCheckWord(IdxSpellCheckTextController& AController,
                                                                 TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  TdxSpellCheckerAutoCorrectOptions* options = Options();
  if (options == nullptr) return false;
  const String& word = AInfo.Word;
  String replacement;
  if (options->GetReplacement(word, replacement)) {
    using T = TdxCapitalizationType;
    const T wordType = GetWordCapitalizationType(word);
    // The stored replacement's own capitals decide how far it follows the typed word. A lower-case
    // one follows it fully: "Teh" with the entry "the" gives "The". An upper-case one is inserted
    // as stored.
    switch (GetWordCapitalizationType(replacement)) {
      case T::ctLower:
        AInfo.Word = InCapitalizationOf(replacement, word);
        break;
      case T::ctUpper:
        AInfo.Word = replacement;
        break;
      case T::ctMixed:
        // Inner capitals survive only for a word typed in lower case; otherwise the replacement is
        // recast in the word's capitalisation.
        AInfo.Word = wordType != T::ctLower ? InCapitalizationOf(replacement, word) : replacement;
        break;
      case T::ctCapitalized:
      case T::ctMixedCapitalized:
        // A replacement such as "London" keeps its capital for "london" and is raised to "LONDON"
        // only when the word was typed in capitals.
        AInfo.Word = wordType == T::ctUpper ? ApplyCapitalization(T::ctUpper, replacement) : replacement;
        break;
    }
    return true;
  }
  const Char key = AInfo.LastKey;
  // Key 0 means that no key was given, and a letter or digit would continue the word instead of
  // closing it.
  if (key == 0 || IsLetterOrDigitChar(key)) return false;
  // An entry may end in the punctuation just typed; the replacement then covers the key too.
  if (!options->GetReplacement(word + key, replacement)) return false;
  // With the entry "(c)", the word is "(c" and the key is ")".
  AInfo.Word = InCapitalizationOf(replacement, word);
  // The finish moves one place over the key, so the range for "(c)" is 3 long instead of 2, and
  // ApplyRule's caret sum comes out one lower to match.
  AInfo.WordPositionFinish = AController.MakePosition(WordOffset(AInfo.WordPositionFinish) + 1);
  return true;
}

bool TdxSpellCheckerCorrectCapsLockRule::GetActive() const {
  return Options() != nullptr && Options()->CorrectCapsLock();
}

// Accepts a word typed with Shift while Caps Lock was on: a lower-case first letter followed by
// capitals only, as in "hELLO". A single letter is refused because nothing after it shows the
// pattern.
bool TdxSpellCheckerCorrectCapsLockRule::IsCheckWord(IdxSpellCheckTextController&,
                                                     TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  const String& word = AInfo.Word;
  if (!GetActive() || word.size() < 2 || !SpellCheckerCapsLock::IsToggled()) return false;
  if (!IsLowerLetter(word[0])) return false;
  for (size_t i = 1; i < word.size(); ++i)
    if (!IsUpperLetter(word[i])) return false;
  AInfo.Word = Capitalize(word);
  return true;
}

void TdxSpellCheckerCorrectCapsLockRule::AfterCorrect() {
  TdxSpellCheckerAutoCorrectOptions* options = Options();
  if (options == nullptr || !options->DisableCapsLock()) return;
  const auto state = SpellCheckerCapsLock::State();
  // ToggleCapsLock only flips the key, so the state is asked again; flipping it when it is already
  // off would switch it on.
  if (state != nullptr && state->IsCapsLockToggled()) state->ToggleCapsLock();
}

bool TdxSpellCheckerCorrectInitialCapsRule::GetActive() const {
  return Options() != nullptr && Options()->CorrectInitialCaps();
}

// Accepts two capitals followed by lower-case letters only, as in "THis". "TV" is too short and
// "USA" fails at its third letter, so both stay. "PCs" fits the pattern and is spared only by an
// entry in the exceptions.
bool TdxSpellCheckerCorrectInitialCapsRule::IsCheckWord(IdxSpellCheckTextController&,
                                                        TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  const String word = AInfo.Word;
  // Remembered before the change, so that Undo can add the spelling with both capitals to the
  // exceptions.
  FPrevWord = word;
  if (!GetActive() || word.size() <= 2) return false;
  if (!IsUpperLetter(word[0]) || !IsUpperLetter(word[1])) return false;
  for (size_t i = 2; i < word.size(); ++i)
    if (!IsLowerLetter(word[i])) return false;
  if (Options()->InitialCapsExceptions().Find(word) >= 0) return false;
  AInfo.Word = Capitalize(word);
  return true;
}

// Does not touch the text: it only teaches the exception list the word, so that the same
// correction is not made again. Does nothing unless the list has AutoInclude set.
void TdxSpellCheckerCorrectInitialCapsRule::Undo() {
  TdxSpellCheckerAutoCorrectOptions* options = Options();
  if (options == nullptr || !options->InitialCapsExceptions().AutoInclude() || FPrevWord.empty()) return;
  options->InitialCapsExceptions().Add(FPrevWord);
}

bool TdxSpellCheckerCorrectSentenceCapsRule::GetActive() const {
  return Options() != nullptr && Options()->CorrectSentenceCaps();
}

// Capitalises a lower-case word at the start of the spelling area, after a line break, or after a
// full stop that does not close a known abbreviation. For "End. next", the look back from offset 5
// skips the blank, finds the stop and collects "End.", which is looked up in the exceptions.
bool TdxSpellCheckerCorrectSentenceCapsRule::IsCheckWord(IdxSpellCheckTextController& AController,
                                                         TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  // Cleared first, so that Undo cannot add an abbreviation left from an earlier word.
  FPrevWord.clear();
  TdxSpellCheckerAutoCorrectOptions* options = Options();
  if (options == nullptr) return false;
  const String& word = AInfo.Word;
  // The word may itself be an abbreviation being finished: "mr" followed by the key "." stays in
  // lower case.
  if (AInfo.LastKey == u'.' && HasFirstLetterException(*options, word + u'.')) return false;
  const int32_t areaStart = WordOffset(AInfo.SpellingAreaStart);
  int32_t position = WordOffset(AInfo.WordPositionStart);
  while (position > areaStart && CharBefore(AController, position) == u' ') --position;
  if (position > areaStart) {
    const Char before = CharBefore(AController, position);
    // Only ordinary blanks were skipped above, so a tab before the word ends the check here, as
    // does any other character, "!" and "?" included.
    if (before != u'\r' && before != u'\n' && before != u'.') return false;
    if (before == u'.') {
      String previous = u".";
      int32_t at = position - 1;
      // Collects backwards from the full stop to the nearest white space. Inner stops are kept, so
      // "т.е." arrives whole.
      while (at > areaStart) {
        const Char c = CharBefore(AController, at);
        if (IsAutoCorrectWhiteSpace(c)) break;
        previous.insert(previous.begin(), c);
        --at;
      }
      // Kept with its full stop, the form in which Undo adds it to the exceptions.
      FPrevWord = previous;
      if (HasFirstLetterException(*options, previous)) return false;
    }
  }
  if (word.empty()) return false;
  // One capital, digit or punctuation mark anywhere leaves the whole word as typed.
  for (const Char c : word)
    if (!IsLowerLetter(c)) return false;
  AInfo.Word = Capitalize(word);
  return true;
}

// After "approx. five" became "approx. Five", undoing adds "approx." so that the next word after
// it keeps its small letter. FPrevWord is empty when the capital came from a line or area start,
// and then there is nothing to add.
void TdxSpellCheckerCorrectSentenceCapsRule::Undo() {
  TdxSpellCheckerAutoCorrectOptions* options = Options();
  if (options == nullptr || !options->FirstLetterExceptions().AutoInclude() || FPrevWord.empty()) return;
  options->FirstLetterExceptions().Add(FPrevWord);
}

// --- engine -------------------------------------------------------------------------------------

TdxSpellCheckerAutoCorrectEngine::TdxSpellCheckerAutoCorrectEngine(
    TdxSpellCheckerAutoCorrectOptions* AOptions, IdxSpellCheckTextController* ATextController)
    : FOptions(AOptions), FTextController(ATextController) {
  // Runs this class's version even for a derived engine; a derived class that overrides
  // CreateRules must call its own from its constructor.
  TdxSpellCheckerAutoCorrectEngine::CreateRules();
}

// The order matters. Replacement comes first and does not terminate, so its result can still gain
// a capital: "teh" becomes "the" and then "The" at a sentence start. The other three end the run
// when they apply.
void TdxSpellCheckerAutoCorrectEngine::CreateRules() {
  FRules.clear();
  FRules.push_back(std::make_shared<TdxSpellCheckerCorrectReplaceTextAsYouTypeRule>(FOptions));
  FRules.push_back(std::make_shared<TdxSpellCheckerCorrectCapsLockRule>(FOptions));
  FRules.push_back(std::make_shared<TdxSpellCheckerCorrectInitialCapsRule>(FOptions));
  FRules.push_back(std::make_shared<TdxSpellCheckerCorrectSentenceCapsRule>(FOptions));
}

// Without a handler the change is accepted. The handler may also alter AInfo, and ApplyRule then
// keeps the altered values.
bool TdxSpellCheckerAutoCorrectEngine::DoCheck(IdxSpellCheckerAutoCorrectRule& ARule,
                                               TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  return !OnCheckEvent || OnCheckEvent(ARule, AInfo);
}

// A word in the middle of other characters is not corrected: it must start at the spelling area's
// start or follow white space.
bool TdxSpellCheckerAutoCorrectEngine::StartsAtWordBoundary(const TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  const int32_t start = WordOffset(AInfo.WordPositionStart);
  if (start <= WordOffset(AInfo.SpellingAreaStart)) return true;
  return IsAutoCorrectWhiteSpace(CharBefore(*FTextController, start));
}

// The rule works on a copy, so a rule that does not match, or whose change is refused, leaves
// AInfo as it was for the next one.
bool TdxSpellCheckerAutoCorrectEngine::ApplyRule(IdxSpellCheckerAutoCorrectRule& ARule, int32_t AFirstCaret,
                                                 TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  if (FTextController == nullptr || !ARule.GetActive()) return false;
  // Key 0 skips the delimiter test, which allows a check without a typed character.
  if (AInfo.LastKey != 0 && !ARule.IsWordDelimiter(AInfo.LastKey)) return false;
  TdxSpellCheckerAutoCorrectWordInfo copy = AInfo;
  if (copy.Word.empty() || !StartsAtWordBoundary(copy)) return false;
  if (!ARule.IsCheckWord(*FTextController, copy)) return false;
  // The caret is computed from the caret before any rule ran and the range the changed word
  // takes, so that a replacement followed by a capitalisation moves it once: just after the
  // typed character, plus the second character of a line break or minus a break already in the
  // text.
  const int32_t rangeLength = WordOffset(copy.WordPositionFinish) - WordOffset(copy.WordPositionStart);
  int32_t lineBreak = 0;
  if (copy.LastKey == u'\r') lineBreak = FIgnoreCaretReturn ? -1 : 1;
  // For "teh" with the caret at 3 and a blank typed, this gives 3 + 3 - 3 + 1 = 4. With Enter it
  // gives 5, or, when the break is already in the text and the caret stands at 4, again 4.
  copy.CursorLogPosition = AFirstCaret + static_cast<int32_t>(copy.Word.size()) - rangeLength + 1 + lineBreak;
  if (!DoCheck(ARule, copy)) return false;
  AInfo = copy;
  return true;
}

bool TdxSpellCheckerAutoCorrectEngine::Check(TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  AInfo.Rule.reset();
  // Saved because each applying rule overwrites the caret in AInfo; starting from that value would
  // count the typed character twice.
  const int32_t firstCaret = AInfo.CursorLogPosition;
  bool applied = false;
  for (const auto& rule : FRules) {
    if (!ApplyRule(*rule, firstCaret, AInfo)) continue;
    // Set after ApplyRule, which copies the whole info back, Rule included.
    AInfo.Rule = rule;
    applied = true;
    if (rule->IsTerminating()) break;
  }
  return applied;
}

// --- manager ------------------------------------------------------------------------------------

TdxSpellCheckerAutoCorrectManager::TdxSpellCheckerAutoCorrectManager(
    TdxSpellCheckerAutoCorrectOptions& AOptions)
    : FOptions(AOptions) {
  // The handler captures this manager, so the token is needed to remove it in the destructor. The
  // options are held by reference and must outlive the manager.
  FOptionsToken = FOptions.AddChangedHandler([this](TdxSpellCheckerCustomOptions*) { ResetEngine(); });
}

TdxSpellCheckerAutoCorrectManager::~TdxSpellCheckerAutoCorrectManager() {
  FOptions.RemoveChangedHandler(FOptionsToken);
}

void TdxSpellCheckerAutoCorrectManager::SetAdapter(
    std::shared_ptr<IdxSpellCheckerAutoCorrectAdapter> AAdapter) {
  if (AAdapter == FAdapter) return;
  FAdapter = std::move(AAdapter);
  ResetEngine();
}

// The engine goes before the controller because it holds a plain pointer to it. The last applied
// rule is forgotten too, so an undo after a reset has no effect.
void TdxSpellCheckerAutoCorrectManager::ResetEngine() {
  FEngine.reset();
  FController.reset();
  FLastApplyRule.reset();
  FPrevWord.clear();
}

// Builds the engine on first need and after each reset. Returns null without an adapter or when
// the adapter gives no controller; the next call then tries again.
TdxSpellCheckerAutoCorrectEngine* TdxSpellCheckerAutoCorrectManager::Engine() {
  if (FEngine == nullptr && FAdapter != nullptr) {
    FController = FAdapter->CreateController();
    if (FController == nullptr) return nullptr;
    FEngine = std::make_unique<TdxSpellCheckerAutoCorrectEngine>(&FOptions, FController.get());
    // Read only when the engine is built; a later change in the adapter takes effect after
    // ResetEngine.
    FEngine->SetIgnoreCaretReturn(FAdapter->IgnoreCaretReturn());
    FEngine->OnCheckEvent = [this](IdxSpellCheckerAutoCorrectRule& ARule,
                                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
      return DoAutoCorrect(ARule, AInfo);
    };
  }
  return FEngine.get();
}

bool TdxSpellCheckerAutoCorrectManager::DoAutoCorrect(IdxSpellCheckerAutoCorrectRule& ARule,
                                                      TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  if (!OnAutoCorrect) return true;
  const TdxSpellCheckerAutoCorrectWordRange original = AInfo.ToWordRange();
  TdxSpellCheckerAutoCorrectWordRange range = original;
  if (!OnAutoCorrect(ARule, range)) return false;
  // Only a range the handler changed is converted back, and only the word, its positions and the
  // caret are taken over. The last key and the spelling area stay.
  if (range != original) {
    TdxSpellCheckerAutoCorrectWordInfo rebuilt(range, *FController);
    AInfo.Word = rebuilt.Word;
    AInfo.WordPositionStart = rebuilt.WordPositionStart;
    AInfo.WordPositionFinish = rebuilt.WordPositionFinish;
    AInfo.CursorLogPosition = rebuilt.CursorLogPosition;
  }
  return true;
}

// Needs the adapter, the controller and the engine, so KeyPress calls Engine() first. The
// controller is updated before any character is read through it.
void TdxSpellCheckerAutoCorrectManager::BuildWordInfo(TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  AInfo.Reset();
  FAdapter->GetSpellingBounds(AInfo.SpellingAreaStart, AInfo.SpellingAreaFinish);
  FAdapter->UpdateController(*FController);
  FController->SetSpellingArea(AInfo.SpellingAreaStart, AInfo.SpellingAreaFinish);
  AInfo.LastKey = FLastKey;
  TdxSpellCheckerPositionPtr caret;
  FAdapter->GetCaretPosition(caret);
  const int32_t areaStart = WordOffset(AInfo.SpellingAreaStart);
  int32_t start = WordOffset(caret);
  AInfo.CursorLogPosition = start;
  // Here the line break already stands before the caret. Stepping back over it lets the scan find
  // the word instead of stopping at once; CursorLogPosition keeps the real caret.
  if (FEngine->IgnoreCaretReturn() && FLastKey == u'\r' && start > areaStart) --start;
  const int32_t finish = start;
  // For "say teh" with the caret at 7, the scan stops at 4 and yields "teh" with the range 4 to 7.
  // Punctuation does not stop it, so "(c" is collected whole. Directly after a blank the word
  // stays empty and no rule applies.
  while (start > areaStart) {
    const Char c = CharBefore(*FController, start);
    if (c == 0 || IsAutoCorrectWhiteSpace(c)) break;
    AInfo.Word.insert(AInfo.Word.begin(), c);
    --start;
  }
  AInfo.WordPositionStart = FController->MakePosition(start);
  AInfo.WordPositionFinish = FController->MakePosition(finish);
}

bool TdxSpellCheckerAutoCorrectManager::KeyPress(Char AKey) {
  FLastKey = AKey;
  if (!FOptions.Active() || FAdapter == nullptr || Engine() == nullptr) return false;
  // Undo is handled before a word is built, since otherwise this key would itself clear
  // FLastApplyRule. The result is false because no rule applied.
  if (AKey == 26) {
    UndoLastRule();
    return false;
  }
  TdxSpellCheckerAutoCorrectWordInfo info;
  BuildWordInfo(info);
  // The word as typed, before any rule changes it.
  FPrevWord = info.Word;
  const bool applied = FEngine->Check(info);
  // Set on every ordinary key, so a correction can be undone only by the very next key; one more
  // letter typed clears it.
  FLastApplyRule = applied ? info.Rule : nullptr;
  if (!applied) return false;
  FAdapter->ApplyAutoCorrect(info);
  // Runs only once the adapter has been given the correction, so switching Caps Lock off follows
  // the text change.
  info.Rule->AfterCorrect();
  return true;
}

// The rule is forgotten afterwards, so a second call in a row does nothing.
void TdxSpellCheckerAutoCorrectManager::UndoLastRule() {
  if (FLastApplyRule != nullptr) FLastApplyRule->Undo();
  FLastApplyRule.reset();
}
