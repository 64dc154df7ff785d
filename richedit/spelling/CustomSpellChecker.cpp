/*
 * Judges words against the loaded dictionaries and the user's options, proposes replacements, and
 * runs the dialog, single-text and container checks. A word enters through ValidateWord, which
 * holds a shared lock, picks the calling thread's rule set for the given helper and lets an
 * OnCheckWord handler decide before the rules do. Changes to options, word lists or dictionaries
 * end in SpellingChanged, which waits for running checks, starts a new rules generation and then
 * tells listeners and the editors manager. Dialog checks wrap their state in TryFinally, so the
 * check mode and the manual-check count are undone even when an exception passes through.
 * Dictionaries are created by name through a locked registry, owned by the component and asked in
 * the order they were added.
 */
#include "richedit/spelling/CustomSpellChecker.h"

#include <algorithm>
#include <thread>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/spelling/AffixDictionary.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"
#include "richedit/spelling/SpellCheckerTextAdapter.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// The living component; a second one is refused.
std::atomic<TdxCustomSpellChecker*> gSpellChecker{nullptr};

}  // namespace

// --- options ------------------------------------------------------------------------------------

void TdxSpellCheckerSpellingOptions::Assign(const TdxSpellCheckerCustomOptions& ASource) {
  // The pointer form of dynamic_cast gives null for options of another class, so those are ignored
  // instead of raising an exception.
  const auto* source = dynamic_cast<const TdxSpellCheckerSpellingOptions*>(&ASource);
  if (source == nullptr || source == this) return;
  FCheckFromCursorPos = source->FCheckFromCursorPos;
  FCheckSelectedTextFirst = source->FCheckSelectedTextFirst;
  FIgnoreEmails = source->FIgnoreEmails;
  FIgnoreMixedCaseWords = source->FIgnoreMixedCaseWords;
  FIgnoreRepeatedWords = source->FIgnoreRepeatedWords;
  FIgnoreUpperCaseWords = source->FIgnoreUpperCaseWords;
  FIgnoreUrls = source->FIgnoreUrls;
  FIgnoreWordsWithNumbers = source->FIgnoreWordsWithNumbers;
}

// Appends to ARules without clearing it, so a caller that reuses a rule set must clear it first. A
// null helper adds no rules at all.
void TdxSpellCheckerSpellingOptions::PopulateRules(TdxSpellCheckerRules& ARules,
                                                   IdxSpellCheckerCheckModeHelper* AHelper) const {
  if (AHelper == nullptr) return;
  // The test is the reverse of the ones below: this rule reports an error, so it is wanted when
  // repeated words are not to be ignored.
  if (!FIgnoreRepeatedWords) ARules.Add(std::make_unique<TdxSpellCheckerRepeatedWordsRule>(AHelper));
  if (FIgnoreEmails) ARules.Add(std::make_unique<TdxSpellCheckerIgnoreEmailRule>(AHelper));
  if (FIgnoreMixedCaseWords) ARules.Add(std::make_unique<TdxSpellCheckerIgnoreMixedCaseWordsRule>(AHelper));
  if (FIgnoreUpperCaseWords) ARules.Add(std::make_unique<TdxSpellCheckerIgnoreUpperCaseWordsRule>(AHelper));
  if (FIgnoreUrls) ARules.Add(std::make_unique<TdxSpellCheckerIgnoreUrlRule>(AHelper));
  if (FIgnoreWordsWithNumbers)
    ARules.Add(std::make_unique<TdxSpellCheckerIgnoreWordsWithNumbersRule>(AHelper));
  // Added whatever the options say, so with a helper the set holds at least this rule.
  ARules.Add(std::make_unique<TdxSpellCheckerWordExistsRule>(AHelper));
}

// Kept rules are matched by the helper's address, and the next parser on the stack may get the
// same one. Starting a new generation here keeps it from being taken for this parser.
TdxSpellCheckerSingleWordParser::~TdxSpellCheckerSingleWordParser() {
  FSpellChecker.ReleaseCheckModeHelper(this);
}

bool TdxSpellCheckerSingleWordParser::WordExists(const String& AWord) {
  return FSpellChecker.HasWordInDictionaries(AWord);
}

// --- the component ------------------------------------------------------------------------------

namespace {

// Any helper let go, any change of the options and any checker made or destroyed starts a new
// generation of the rules threads keep, so that no kept rule outlives its helper or reads old
// options.
std::atomic<uint64_t> gRulesGeneration{1};

}  // namespace

TdxCustomSpellChecker::TdxCustomSpellChecker(IdxSpellCheckerDialogs* ADialogs,
                                             platform::UiThreadQueue* AQueue)
    : FDialogs(ADialogs), FQueue(AQueue != nullptr ? AQueue : &platform::UiThreadQueue::Default()) {
  // A new component may lie at the address of a destroyed one, so comparing the checker pointer
  // alone would not show that kept rules are stale.
  ++gRulesGeneration;
  TdxCustomSpellChecker* expected = nullptr;
  // The exchange lets one thread win when two construct at once. The loser throws from its
  // constructor, so its destructor does not run and the first component keeps its slot and its
  // registry entry.
  if (!gSpellChecker.compare_exchange_strong(expected, this))
    throw EdxSpellCheckerException(SpellingText(sdxSpellCheckerMoreThanOne));
  FSpellingOptions = std::make_unique<TdxSpellCheckerSpellingOptions>(this);
  // Goes through SpellingChanged because the rules are built from these options: the next check on
  // each thread must populate them afresh.
  FSpellingOptionsToken = FSpellingOptions->AddChangedHandler(
      [this](TdxSpellCheckerCustomOptions*) { SpellingChanged(TdxChangeType::ctHard); });
  FCheckAsYouTypeOptions = std::make_unique<TdxSpellCheckerCheckAsYouTypeOptions>(this);
  // No rule is built from these options, so the kept rules stay valid and the editors are just
  // refreshed.
  FCheckAsYouTypeOptionsToken =
      FCheckAsYouTypeOptions->AddChangedHandler([this](TdxSpellCheckerCustomOptions*) {
        if (FEditorsManager != nullptr) FEditorsManager->Refresh(TdxChangeType::ctHard);
      });
  FAutoCorrectOptions = std::make_unique<TdxSpellCheckerAutoCorrectOptions>(this);
  FChangeList = std::make_unique<TdxSpellCheckerReplacementList>(false);
  FDeleteList = std::make_unique<TdxSpellCheckerWordList>(2048, TdxSpellCheckerWordList::SmallTableSize);
  FIgnoreList = std::make_unique<TdxSpellCheckerWordList>(2048, TdxSpellCheckerWordList::SmallTableSize);
  // The registry hands the component out as its interfaces; it does not own it, so the pointer
  // it keeps is one that deletes nothing, cleared again by the destructor.
  TdxSpellCheckerInstance::SetInstance(
      std::shared_ptr<TdxCustomSpellChecker>(this, [](TdxCustomSpellChecker*) {}));
}

TdxCustomSpellChecker::~TdxCustomSpellChecker() {
  ++gRulesGeneration;
  TdxSpellCheckerInstance::SetInstance(nullptr);
  // All dictionaries are told to stop before the first is unloaded, so running loads can wind down
  // side by side instead of one after another.
  for (const auto& dictionary : FDictionaryItems) dictionary->Terminate();
  for (const auto& dictionary : FDictionaryItems) {
    try {
      dictionary->Unload();
    } catch (...) {
      // A user dictionary that cannot be saved while the program closes cannot be reported.
    }
  }
  // Each dictionary waits for its own load thread, so closing waits at most for a running load.
  FDictionaryItems.clear();
  // Comes after the dictionaries are gone: their load threads can report errors through
  // ReportLoadError until they end, and those calls are queued with this component as owner.
  FQueue->RemoveOwner(this);
  // Given up last, so a new component is refused until this one has finished closing.
  gSpellChecker = nullptr;
}

// Adds the two dictionaries without loading them; LoadDictionaries does that. A folder of "dict"
// gives "dict/ru_RU.dic" and "dict/ru_RU.aff", while an empty folder stays empty and gives the
// relative path "ru_RU.dic". Nothing checks for dictionaries added before, so a second call adds a
// second pair.
void TdxCustomSpellChecker::AddDefaultDictionaries(const TdxSpellCheckerDictionarySettings& ASettings) {
  String folder = ASettings.Folder;
  if (!folder.empty() && folder.back() != u'/') folder.push_back(u'/');
  for (const auto& [name, language] : {std::pair<const Char*, uint32_t>{u"ru_RU", 1049}, {u"en_US", 1033}}) {
    auto& dictionary = AddDictionary<TdxHunspellDictionary>();
    dictionary.SetLanguage(language);
    dictionary.SetDictionaryPath(folder + name + u".dic");
    dictionary.SetGrammarPath(folder + name + u".aff");
  }
}

// An index out of range throws std::out_of_range. A negative one does too, since the cast turns it
// into a huge unsigned number.
TdxCustomSpellCheckerDictionary& TdxCustomSpellChecker::GetDictionary(int32_t AIndex) const {
  return *FDictionaryItems.at(static_cast<size_t>(AIndex));
}

int32_t TdxCustomSpellChecker::ActiveDictionaryCount() const {
  return static_cast<int32_t>(std::count_if(FDictionaryItems.begin(), FDictionaryItems.end(),
                                            [](const auto& D) { return D->Active(); }));
}

int32_t TdxCustomSpellChecker::EnabledDictionaryCount() const {
  return static_cast<int32_t>(std::count_if(FDictionaryItems.begin(), FDictionaryItems.end(),
                                            [](const auto& D) { return D->Enabled(); }));
}

// The index counts active dictionaries alone: the short-circuit leaves AIndex untouched for an
// inactive one. With A inactive and B and C active, index 1 skips A, drops to 0 at B and returns
// C. A negative or too large index gives null.
TdxCustomSpellCheckerDictionary* TdxCustomSpellChecker::GetActiveDictionary(int32_t AIndex) const {
  for (const auto& dictionary : FDictionaryItems)
    if (dictionary->Active() && AIndex-- == 0) return dictionary.get();
  return nullptr;
}

// Values outside 1 to 5 are pulled to the nearest end, so 9 is stored as 5 and 0 as 1. The
// comparison uses the clamped value, so asking for 9 when 5 is set does not make the dictionaries
// update.
void TdxCustomSpellChecker::SetMetaphoneDistance(int32_t AValue) {
  const int32_t value = std::clamp(AValue, 1, 5);
  if (value == FMetaphoneDistance) return;
  FMetaphoneDistance = value;
  for (const auto& dictionary : FDictionaryItems) dictionary->UpdateUseDoubleMetaphone();
}

// The order of adding decides which user dictionary receives new words when several are enabled.
TdxUserSpellCheckerDictionary* TdxCustomSpellChecker::FindFirstEnabledUserDictionary() const {
  for (const auto& dictionary : FDictionaryItems)
    if (auto* user = dynamic_cast<TdxUserSpellCheckerDictionary*>(dictionary.get());
        user != nullptr && user->Enabled())
      return user;
  return nullptr;
}

// --- words --------------------------------------------------------------------------------------

TdxCustomSpellCheckerDictionary* TdxCustomSpellChecker::FindDictionaryByWord(const String& AWord) const {
  // When several dictionaries know the word, the one added first is returned. An inactive
  // dictionary is not asked.
  for (const auto& dictionary : FDictionaryItems)
    if (dictionary->Active() && dictionary->HasWord(AWord)) return dictionary.get();
  return nullptr;
}

bool TdxCustomSpellChecker::HasWordInDictionaries(const String& AWord) const {
  return FindDictionaryByWord(AWord) != nullptr;
}

namespace {

// How deep the calling thread is inside a check; a handler of OnCheckWord that checks a word
// again does not take the lock a second time (a writer waiting between the two would stop it).
thread_local int32_t tCheckingDepth = 0;

// Each thread keeps the rules of its last check for its next one with the same checker and
// helper (gRulesGeneration tells when they are out of date).
struct TKeptRules {
  const TdxCustomSpellChecker* Checker = nullptr;
  IdxSpellCheckerCheckModeHelper* Helper = nullptr;
  // The counter starts at 1, so a fresh record does not match and is populated at its first use.
  uint64_t Generation = 0;
  TdxSpellCheckerRules Rules;
};
thread_local TKeptRules tKeptRules;

}  // namespace

TdxCustomSpellChecker::TCheckingLock::TCheckingLock(const TdxCustomSpellChecker& AChecker) {
  // Checks share the lock: each brings its own rules, so no thread, the UI thread above all,
  // waits for another one judging a word. Only a change of the options takes it alone.
  if (tCheckingDepth == 0) FLock = std::shared_lock(AChecker.FCheckingLock);
  // Counted after the lock is taken, so a failing lock leaves the depth as it was.
  ++tCheckingDepth;
}

// The body runs before the members are destroyed, so the depth drops first and FLock is released
// after it. In a nested check FLock is empty and releases nothing; the outermost one still holds
// the lock.
TdxCustomSpellChecker::TCheckingLock::~TCheckingLock() { --tCheckingDepth; }

// The helper is not looked up: kept rules sit in thread-local records that this thread cannot
// reach, so all threads are made to rebuild at their next check. Call it before the helper goes
// away.
void TdxCustomSpellChecker::ReleaseCheckModeHelper(IdxSpellCheckerCheckModeHelper*) { ++gRulesGeneration; }

// Expects the caller to hold the checking lock. A handler that sets handled replaces the rules
// altogether, and since valid starts as true, setting handled alone accepts the word.
bool TdxCustomSpellChecker::IsValidWordCore(const String& AWord, TdxSpellCheckerRules& ARules,
                                            TdxSpellCheckerSpellingCode& ACode) {
  if (OnCheckWord) {
    bool valid = true;
    bool handled = false;
    OnCheckWord(*this, AWord, valid, handled);
    if (handled) {
      ACode = valid ? TdxSpellCheckerSpellingCode::scNoError : TdxSpellCheckerSpellingCode::scMisspelled;
      return valid;
    }
  }
  const bool valid = ARules.IsValid(AWord);
  // Read after IsValid, because the code belongs to the judgement just made.
  ACode = ARules.ErrorCode();
  return valid;
}

// ACode may be null when the caller needs just the verdict. The helper has to stay alive until it
// is released through ReleaseCheckModeHelper, since the kept rules were built with it.
bool TdxCustomSpellChecker::ValidateWord(const String& AWord, IdxSpellCheckerCheckModeHelper* AHelper,
                                         TdxSpellCheckerSpellingCode* ACode) {
  const TCheckingLock lock(*this);
  TdxSpellCheckerRules own;
  TdxSpellCheckerRules* rules = &own;
  // A check inside a check (from OnCheckWord) makes its own: the kept ones are in use.
  if (tCheckingDepth == 1) {
    // Read before the rules are populated. If the counter goes from 7 to 8 meanwhile, the record
    // is stored as 7 and rebuilt at the next check instead of passing for current.
    const uint64_t generation = gRulesGeneration.load();
    TKeptRules& kept = tKeptRules;
    if (kept.Checker != this || kept.Helper != AHelper || kept.Generation != generation) {
      // PopulateRules only appends, so without this the rules of the former helper would stay in
      // the set.
      kept.Rules.Clear();
      FSpellingOptions->PopulateRules(kept.Rules, AHelper);
      kept.Checker = this;
      kept.Helper = AHelper;
      kept.Generation = generation;
    }
    rules = &kept.Rules;
  } else {
    FSpellingOptions->PopulateRules(own, AHelper);
  }
  TdxSpellCheckerSpellingCode code = TdxSpellCheckerSpellingCode::scNoError;
  const bool valid = IsValidWordCore(AWord, *rules, code);
  if (ACode != nullptr) *ACode = code;
  return valid;
}

// The parser lives for this one call and its destructor starts a new generation, so the rules
// built here are not used again. Code that checks many words does better with one lasting helper
// and ValidateWord.
bool TdxCustomSpellChecker::IsValidWord(const String& AWord) {
  TdxSpellCheckerSingleWordParser parser(*this);
  return ValidateWord(AWord, &parser);
}

// Returns a list in all cases, never null. It is empty for an empty, overlong or correctly spelled
// word, and for those OnGetSuggestions is not called. Otherwise the words come from the cache or
// from the active dictionaries in turn.
std::unique_ptr<TdxSpellCheckerSuggestionList> TdxCustomSpellChecker::GetSuggestionList(const String& AWord) {
  auto list = std::make_unique<TdxSpellCheckerSuggestionList>();
  // No dictionary word is that long: a longer text gets no suggestions rather than millions of
  // candidate edits.
  if (AWord.empty() || AWord.size() > MaxSuggestedWordLength || HasWordInDictionaries(AWord)) return list;
  bool cached = false;
  {
    // The lock covers the look-up alone, so a slow collection for one word does not hold up other
    // threads using the cache.
    const std::lock_guard<std::mutex> lock(FSuggestionCacheLock);
    cached = FSuggestionCache.GetSuggestions(AWord, *list);
  }
  if (!cached) {
    for (const auto& dictionary : FDictionaryItems) {
      if (!dictionary->Active()) continue;
      dictionary->CreateSuggestionBuilder()->CollectSuggestions(AWord, list.get());
    }
    // Two dictionaries may propose the same word. Removing repeats before the list is cached
    // spares later hits the work.
    list->RemoveDuplicates();
    const std::lock_guard<std::mutex> lock(FSuggestionCacheLock);
    FSuggestionCache.Add(AWord, *list);
  }
  // Runs on cache hits as well, with the cache lock already released, so the handler may itself
  // ask for suggestions; std::mutex cannot be locked twice by one thread.
  if (OnGetSuggestions) OnGetSuggestions(*this, AWord, *list);
  return list;
}

// Answers from the cache alone and collects nothing. On a miss it returns false and leaves
// ASuggestions untouched. OnGetSuggestions is not called, so the words can differ from those
// GetSuggestionList gives.
bool TdxCustomSpellChecker::GetCachedSuggestions(const String& AWord, std::vector<String>& ASuggestions) {
  TdxSpellCheckerSuggestionList list;
  {
    const std::lock_guard<std::mutex> lock(FSuggestionCacheLock);
    if (!FSuggestionCache.GetSuggestions(AWord, list)) return false;
  }
  ASuggestions = list.Words();
  return true;
}

std::vector<String> TdxCustomSpellChecker::GetSuggestions(const String& AWord) {
  return GetSuggestionList(AWord)->Words();
}

// Both words are put in upper case first, so a difference of case alone does not count. The
// halving is integer division: a raw distance of 5 gives 2.
int32_t TdxCustomSpellChecker::GetTwoWordsDistance(const String& AWord1, const String& AWord2) const {
  return FSimilarity.GetDistance(ApplyCapitalization(TdxCapitalizationType::ctUpper, AWord1),
                                 ApplyCapitalization(TdxCapitalizationType::ctUpper, AWord2)) /
         2;
}

// The apostrophe is included even when no dictionary is active.
String TdxCustomSpellChecker::GetMeaningfulCharacters() const {
  String characters = u"'";
  for (const auto& dictionary : FDictionaryItems)
    if (dictionary->Active()) dictionary->AddWordCharacters(characters);
  return characters;
}

// Creates the list at first use, and also when a null list was registered for the control. The
// shared pointer lets a running check keep its list after UnregisterIgnoreList has dropped the
// entry.
std::shared_ptr<IdxSpellCheckerIgnoreList> TdxCustomSpellChecker::GetIgnoreOnceList(void* AControl) {
  if (AControl == nullptr) return nullptr;
  const std::lock_guard<std::mutex> lock(FIgnoreOnceListsLock);
  auto& list = FIgnoreOnceLists[AControl];
  if (!list) list = std::make_shared<TdxSpellCheckerIgnoreList>();
  return list;
}

void TdxCustomSpellChecker::AddWordToIgnoreList(const String& AWord) {
  FIgnoreList->Add(AWord);
  SpellingChanged(TdxChangeType::ctLight);
}

// Without an enabled user dictionary the word is dropped silently and nobody is notified.
void TdxCustomSpellChecker::AddWordToUserDictionary(const String& AWord) {
  TdxUserSpellCheckerDictionary* dictionary = FindFirstEnabledUserDictionary();
  if (dictionary == nullptr) return;
  bool handled = false;
  // A handler that sets handled has taken over storing the word; the change is announced either
  // way.
  if (OnAddWord) OnAddWord(*dictionary, AWord, handled);
  if (!handled) dictionary->AddWord(AWord);
  SpellingChanged(TdxChangeType::ctLight);
}

void TdxCustomSpellChecker::AddToIgnoreOnceList(void* AControl, const String& AWord,
                                                const TdxSpellCheckerPositionPtr& AStart,
                                                const TdxSpellCheckerPositionPtr& AFinish) {
  // Only the look-up is locked. The list is changed and the change announced afterwards, so
  // listeners can call GetIgnoreOnceList without locking the mutex twice.
  std::shared_ptr<IdxSpellCheckerIgnoreList> list;
  {
    const std::lock_guard<std::mutex> lock(FIgnoreOnceListsLock);
    const auto found = FIgnoreOnceLists.find(AControl);
    if (found != FIgnoreOnceLists.end()) list = found->second;
  }
  // A control gets its list through GetIgnoreOnceList or RegisterIgnoreList; without one, the word
  // is not recorded.
  if (!list) return;
  list->Add(AWord, AStart, AFinish);
  SpellingChanged(TdxChangeType::ctLight);
}

void TdxCustomSpellChecker::RegisterIgnoreList(void* AControl,
                                               std::shared_ptr<IdxSpellCheckerIgnoreList> AList) {
  if (AControl == nullptr) return;
  const std::lock_guard<std::mutex> lock(FIgnoreOnceListsLock);
  // Replaces a list held before. Whoever still shares the old one keeps using it and does not see
  // words added to the new.
  FIgnoreOnceLists[AControl] = std::move(AList);
}

void TdxCustomSpellChecker::UnregisterIgnoreList(void* AControl) {
  // Declared before the lock so that it is destroyed after it: locals go in reverse order, and the
  // list's destructor then runs with the mutex free.
  std::shared_ptr<IdxSpellCheckerIgnoreList> gone;
  const std::lock_guard<std::mutex> lock(FIgnoreOnceListsLock);
  const auto found = FIgnoreOnceLists.find(AControl);
  if (found == FIgnoreOnceLists.end()) return;
  gone = std::move(found->second);  // released after the lock, outside the map
  // Entries are keyed by bare address, so one left behind would pass to a later control created at
  // the same place.
  FIgnoreOnceLists.erase(found);
}

IdxSpellChecker3::TListenerToken TdxCustomSpellChecker::AddDialogCheckModeChangeListener(
    IdxSpellChecker3::TNotifyEvent AListener) {
  // The caller keeps the token for the matching remove call. RunDialogCheck notifies these
  // listeners when a session starts and again when it ends.
  return FOnDialogCheckModeChanged.Subscribe(std::move(AListener));
}

void TdxCustomSpellChecker::RemoveDialogCheckModeChangeListener(TListenerToken AToken) {
  FOnDialogCheckModeChanged.Unsubscribe(AToken);
}

IdxSpellChecker3::TListenerToken TdxCustomSpellChecker::AddSpellingOptionsChangedListener(
    IdxSpellChecker3::TNotifyEvent AListener) {
  // These listeners hear of more than options: SpellingChanged also calls them after ignored
  // words, user words and dictionary changes.
  return FOnSpellingOptionsChanged.Subscribe(std::move(AListener));
}

void TdxCustomSpellChecker::RemoveSpellingOptionsChangedListener(TListenerToken AToken) {
  FOnSpellingOptionsChanged.Unsubscribe(AToken);
}

// --- notifications ------------------------------------------------------------------------------

void TdxCustomSpellChecker::SpellingChanged(TdxChangeType AChangeType) {
  {
    // The checks under way finish with the options they began with; later ones see the new.
    const std::unique_lock lock(FCheckingLock);
    // Advanced while the lock is held alone, when no check is running. The lock is let go before
    // the listeners are called, so they may check words. A thread inside a check, such as an
    // OnCheckWord handler, must not come here, as it would wait for its own shared lock.
    ++gRulesGeneration;
  }
  FOnSpellingOptionsChanged.Invoke(this);
  if (FEditorsManager != nullptr) FEditorsManager->Refresh(AChangeType);
}

void TdxCustomSpellChecker::DictionaryChanged(TdxCustomSpellCheckerDictionary*) {
  // Set only while a dialog session runs.
  if (FCheckMode != nullptr) FCheckMode->DictionaryChanged();
  {
    const std::lock_guard<std::mutex> lock(FSuggestionCacheLock);
    // Cached lists were collected from the dictionaries as they were. They are dropped before
    // SpellingChanged, so that editors refreshed by it do not pick up old suggestions.
    FSuggestionCache.Reset();
  }
  SpellingChanged(TdxChangeType::ctHard);
}

void TdxCustomSpellChecker::BackgroundLoadCompleted(TdxCustomSpellCheckerDictionary*) {
  if (FEditorsManager != nullptr) FEditorsManager->Refresh(TdxChangeType::ctHard);
  // Holds once the last enabled dictionary becomes active: with two enabled, the first completion
  // compares 1 with 2 and stays quiet, the second compares 2 with 2 and raises the event.
  if (ActiveDictionaryCount() == EnabledDictionaryCount() && OnEnabledDictionariesLoaded)
    OnEnabledDictionariesLoaded(*this);
}

// The exception pointer is captured by value, which keeps the exception alive until the queue runs
// the call and rethrows it there.
void TdxCustomSpellChecker::ReportLoadError(std::exception_ptr AError) {
  // The queue's exception handler is the program's error display; a load of one dictionary
  // that failed does not keep the others from loading.
  FQueue->Enqueue(this, [AError] { std::rethrow_exception(AError); });
}

// --- loading ------------------------------------------------------------------------------------

void TdxCustomSpellChecker::LoadDictionaries(bool AIgnoreDisabled) {
  const TdxSpellCheckerDictionaryLoadMode mode = FUseThreadedLoad
                                                     ? TdxSpellCheckerDictionaryLoadMode::dlmThreadedLoad
                                                     : TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad;
  // With AIgnoreDisabled false, disabled dictionaries are loaded too. After a threaded load has
  // been started, words may not be available yet when this returns; BackgroundLoadCompleted
  // reports the progress.
  for (const auto& dictionary : FDictionaryItems)
    if (dictionary->Enabled() || !AIgnoreDisabled) dictionary->Load(mode);
}

void TdxCustomSpellChecker::UnloadDictionaries() {
  // Stops all loads before unloading, as the destructor does, but here a failing Unload reaches
  // the caller.
  for (const auto& dictionary : FDictionaryItems) dictionary->Terminate();
  for (const auto& dictionary : FDictionaryItems) dictionary->Unload();
}

// --- checks -------------------------------------------------------------------------------------

bool TdxCustomSpellChecker::CheckRange(void* AControl, IdxSpellCheckTextController& AController,
                                       const TdxSpellCheckerPositionPtr& AStart,
                                       const TdxSpellCheckerPositionPtr& AFinish, const String& APrevWord,
                                       const TErrorCallback& ACallback) {
  // Walks the range without a dialog and hands each error to the callback. The result is false
  // when the callback stopped the walk and true when the range was finished.
  TdxSpellCheckerAbstractCheckMode mode(*this);
  mode.SetController(&AController);
  mode.SetIgnoreOnceList(GetIgnoreOnceList(AControl));
  mode.SetSpellingRange(AStart, AFinish);
  // An empty misspelling at the start of the range, so the search begins there.
  mode.SetMisspelling(AStart, AStart);
  // The word before the range lets a repetition across its start be noticed: with "the" before it
  // and "the" as its first word, the first word can be reported as repeated.
  mode.SetPrevWord(APrevWord);
  bool goOn = true;
  while (goOn && mode.GetNextMisspelledWord()) {
    // Stays unknown for a code other than the two tested below.
    TdxSpellingError error = TdxSpellingError::seUnknown;
    if (mode.LastCode() == TdxSpellCheckerSpellingCode::scMisspelled) error = TdxSpellingError::seMisspelling;
    if (mode.LastCode() == TdxSpellCheckerSpellingCode::scRepeatedWords)
      error = TdxSpellingError::seRepeating;
    const TdxSpellingErrorInfo info(mode.MisspelledWord(), mode.MisspellingStart(), mode.MisspellingFinish(),
                                    error);
    // Without a callback the walk runs to the end of the range.
    goOn = !ACallback || ACallback(info);
    // The reported word is the one the next word follows.
    mode.SetPrevWord(mode.MisspelledWord());
    mode.Skip();
  }
  return goOn;
}

void TdxCustomSpellChecker::DoDialogCheckModeChanged() { FOnDialogCheckModeChanged.Invoke(this); }

void TdxCustomSpellChecker::SpellingCompleteNotice() {
  // CheckContainer sets this so that its controls do not each announce completion; it gives one
  // notice at the end.
  if (FCheckGroupMode) return;
  bool handled = false;
  if (OnSpellingComplete) OnSpellingComplete(*this, handled);
  if (!handled && FDialogs != nullptr) FDialogs->ShowMessage(SpellingText(sdxSpellCheckerSpellingComplete));
}

// OnBeforeCheck runs outside the protected part, so an exception from it stops the check and
// OnAfterCheck is not called. Once the check has begun, OnAfterCheck runs however it ends, also
// when no dictionary is active.
void TdxCustomSpellChecker::CheckWithDialog(IdxSpellCheckerAdapter& AAdapter) {
  if (OnBeforeCheck) OnBeforeCheck(*this);
  platform::TryFinally([&] { RunDialogCheck(AAdapter); },
                       [this] {
                         if (OnAfterCheck) OnAfterCheck(*this);
                       });
}

void TdxCustomSpellChecker::RunDialogCheck(IdxSpellCheckerAdapter& AAdapter) {
  // Thrown before the mode and the manual-check count are set, so there is nothing to undo.
  if (ActiveDictionaryCount() == 0)
    throw EdxSpellCheckerException(SpellingText(sdxSpellCheckerNoActiveDictionaries));
  std::unique_ptr<TdxSpellCheckerDialogCheckMode> mode;
  if (FSpellingFormType == TdxSpellCheckerSpellingFormType::sftWord)
    mode = std::make_unique<TdxSpellCheckerWordCheckMode>(*this, AAdapter);
  else
    mode = std::make_unique<TdxSpellCheckerOutlookCheckMode>(*this, AAdapter);
  // A borrowed pointer that lets DictionaryChanged reach the running session; mode stays the
  // owner.
  FCheckMode = mode.get();
  BeginManualCheck();
  platform::TryFinally(
      [&] {
        DoDialogCheckModeChanged();
        mode->Initialize();
        if (!mode->GetNextMisspelledWord()) {
          SpellingCompleteNotice();
          // 1 stands for a finished check and lets CheckContainer go on to its next control;
          // another result stops it.
          FLastDialogResult = 1;
          return;
        }
        // Without a dialog to show the word, the session ends as if cancelled.
        FLastDialogResult = FDialogs != nullptr ? FDialogs->ShowSpellingDialog(*mode) : 2;
        // Called whatever the dialog returned, so it also runs after a cancelled session.
        AAdapter.Post(true);
        if (FLastDialogResult == 1) SpellingCompleteNotice();
      },
      [&] {
        // Cleared before the mode is destroyed, so DictionaryChanged cannot reach a dead object.
        // The listeners are told last, when the session is already closed.
        FCheckMode = nullptr;
        mode.reset();
        EndManualCheck();
        DoDialogCheckModeChanged();
      });
}

void TdxCustomSpellChecker::Check(String& AText) {
  TdxSpellCheckerTextAdapter adapter(AText);
  CheckWithDialog(adapter);
  // Skipped when the check throws, as the exception leaves the method first.
  AText = adapter.Text();
}

// --- edit controls, containers, languages --------------------------------------------------------

void TdxCustomSpellChecker::Check(IdxSpellCheckerAdaptable& AEdit) {
  // An edit inside a container control is checked as that container, so the ignore list and the
  // adapter belong to the container.
  IdxSpellCheckerAdaptable& edit = AEdit.Container() != nullptr ? *AEdit.Container() : AEdit;
  // The key is the address of the IdxSpellCheckerAdaptable part. Other calls for this control must
  // pass the same address to find the same list. Words ignored once in an earlier check count
  // again from here.
  if (auto list = GetIgnoreOnceList(&edit)) list->Clear();
  std::shared_ptr<IdxSpellCheckerAdapter> adapter;
  // A control without an adapter is left alone, and the before and after events are not raised.
  if (!TdxSpellCheckerAdapters::CreateAdapter(edit, adapter) || adapter == nullptr) return;
  CheckWithDialog(*adapter);
}

void TdxCustomSpellChecker::CheckContainer(const std::vector<IdxSpellCheckerAdaptable*>& AControls) {
  FCheckingContainer = true;
  FCheckGroupMode = true;
  // Starts as finished so that a control the handler skips does not look like a cancelled one and
  // end the loop.
  FLastDialogResult = 1;
  platform::TryFinally(
      [&] {
        for (IdxSpellCheckerAdaptable* control : AControls) {
          if (control == nullptr || !TdxSpellCheckerAdapters::IsSupported(control)) continue;
          IdxSpellCheckerAdaptable& edit = control->Container() != nullptr ? *control->Container() : *control;
          bool allow = true;
          bool goOn = true;
          // The two answers are separate: allow decides whether this control is checked, goOn
          // whether the ones after it are visited.
          if (OnCheckControlInContainer) OnCheckControlInContainer(*this, edit, allow, goOn);
          if (allow) Check(edit);
          // Both ways of stopping end as 2. With three controls and the second cancelled, the
          // third is not visited and no completion notice follows.
          if (!goOn || FLastDialogResult != 1) {
            FLastDialogResult = 2;
            break;
          }
        }
      },
      [this] {
        FCheckGroupMode = false;
        FCheckingContainer = false;
      });
  // Placed after the group flag is cleared, since SpellingCompleteNotice says nothing while it is
  // set. An empty list of controls gives the notice at once.
  if (FLastDialogResult != 2) SpellingCompleteNotice();
}

namespace {

String SpellingLanguageName(uint32_t ALanguage) {
  switch (ALanguage) {
    case 1049:
      return SpellingText(sdxSpellCheckerLanguageRussian);
    case 1033:
      return SpellingText(sdxSpellCheckerLanguageEnglishUS);
    default:
      // A language without a text of its own is named by its number.
      return platform::Format(SpellingText(sdxSpellCheckerLanguageNumber), {static_cast<int64_t>(ALanguage)});
  }
}

}  // namespace

// Adds to AList and keeps what it already holds. User dictionaries are passed over, and a language
// of 0 counts as the default one.
void TdxCustomSpellChecker::PopulateLanguages(std::vector<std::pair<String, uint32_t>>& AList) const {
  for (const auto& dictionary : FDictionaryItems) {
    if (dynamic_cast<const TdxUserSpellCheckerDictionary*>(dictionary.get()) != nullptr) continue;
    const uint32_t language =
        dictionary->Language() != 0 ? dictionary->Language() : SpellCheckerDefaultLanguage;
    const String name = SpellingLanguageName(language);
    // Compared by name, so two dictionaries for 1033 give a single entry.
    const bool held =
        std::any_of(AList.begin(), AList.end(), [&](const auto& AItem) { return AItem.first == name; });
    if (!held) AList.emplace_back(name, language);
  }
}

// Gives null and leaves the list unchanged when the name is unknown or its creator returns
// nothing. The component owns the result, and the pointer stays valid as the list grows because
// the items are held by unique_ptr. The dictionary is not loaded here.
TdxCustomSpellCheckerDictionary* TdxCustomSpellChecker::AddDictionary(const String& AClassName) {
  const TdxSpellCheckerDictionaryClasses::TCreate create = TdxSpellCheckerDictionaryClasses::Find(AClassName);
  if (!create) return nullptr;
  std::unique_ptr<TdxCustomSpellCheckerDictionary> dictionary = create(this);
  if (dictionary == nullptr) return nullptr;
  FDictionaryItems.push_back(std::move(dictionary));
  return FDictionaryItems.back().get();
}

// Sessions may nest, and only the outermost is announced: fetch_add returns the old count, so 0 to
// 1 notifies and 1 to 2 does not. Each call needs one EndManualCheck.
void TdxCustomSpellChecker::BeginManualCheck() {
  if (FManualCheckCount.fetch_add(1) == 0 && FEditorsManager != nullptr)
    FEditorsManager->ManualCheckChanged();
}

void TdxCustomSpellChecker::EndManualCheck() {
  // fetch_sub returns the old count too, so 1 means that the last session has just ended.
  if (FManualCheckCount.fetch_sub(1) == 1 && FEditorsManager != nullptr)
    FEditorsManager->ManualCheckChanged();
}

bool TdxCustomSpellChecker::AutoCorrect(void*, IdxSpellCheckTextController& AController,
                                        TdxSpellCheckerAutoCorrectWordInfo& AInfo) {
  if (!FAutoCorrectOptions->Active()) return false;
  // A fresh engine each time, without a check event: every applying rule is taken, and no rule's
  // after-correction step runs (the editing control keeps the rule for its undo).
  TdxSpellCheckerAutoCorrectEngine engine(FAutoCorrectOptions.get(), &AController);
  // The rule found is left in AInfo for the caller; a match without a rule counts as no
  // correction.
  return engine.Check(AInfo) && AInfo.Rule != nullptr;
}

// Editor events here and below are handed on to the editors manager and dropped when there is
// none.
void TdxCustomSpellChecker::CheckFinish() {
  if (FEditorsManager != nullptr) FEditorsManager->CheckFinish();
}
void TdxCustomSpellChecker::CheckStart(void* AControl) {
  if (FEditorsManager != nullptr) FEditorsManager->CheckStart(AControl);
}
void TdxCustomSpellChecker::DrawMisspellings(void* AControl) {
  if (FEditorsManager != nullptr) FEditorsManager->DrawMisspellings(AControl);
}
bool TdxCustomSpellChecker::IsCheckingManually() const {
  // Also false during a dialog check while checking as you type is off.
  return FCheckAsYouTypeOptions->Active() && FManualCheckCount.load() > 0;
}
void TdxCustomSpellChecker::KeyPress(Char AKey) {
  if (FEditorsManager != nullptr) FEditorsManager->KeyPress(AKey);
}
void TdxCustomSpellChecker::LayoutChanged(void* AControl) {
  if (FEditorsManager != nullptr) FEditorsManager->LayoutChanged(AControl);
}
bool TdxCustomSpellChecker::QueryPopup(void* AControl, const TPoint& APoint) {
  // Without a manager the answer is false: no popup was handled.
  return FEditorsManager != nullptr && FEditorsManager->QueryPopup(AControl, APoint);
}
void TdxCustomSpellChecker::SelectionChanged(void* AControl) {
  if (FEditorsManager != nullptr) FEditorsManager->SelectionChanged(AControl);
}
void TdxCustomSpellChecker::TextChanged(void* AControl) {
  if (FEditorsManager != nullptr) FEditorsManager->TextChanged(AControl);
}
void TdxCustomSpellChecker::UndoLastRule() {
  if (FEditorsManager != nullptr) FEditorsManager->UndoLastRule();
}
void TdxCustomSpellChecker::KeyDown(void* AControl, uint16_t AKey, uint32_t AShift) {
  if (FEditorsManager != nullptr) FEditorsManager->KeyDown(AControl, AKey, AShift);
}
void TdxCustomSpellChecker::KeyUp(void* AControl, uint16_t AKey, uint32_t AShift) {
  if (FEditorsManager != nullptr) FEditorsManager->KeyUp(AControl, AKey, AShift);
}

// --- dictionary kinds ---------------------------------------------------------------------------

namespace {

// Items is read and changed under Lock; names in it are unique because Register replaces an entry
// of the same name.
struct DictionaryClassRegistry {
  std::mutex Lock;
  std::vector<std::pair<String, TdxSpellCheckerDictionaryClasses::TCreate>> Items;
};

// Gives each dictionary class a creator of one common signature, so that different classes fit in
// the same table.
template <typename TDictionary>
std::unique_ptr<TdxCustomSpellCheckerDictionary> CreateDictionaryOf(TdxCustomSpellChecker* AChecker) {
  return std::make_unique<TDictionary>(AChecker);
}

DictionaryClassRegistry& DictionaryClasses() {
  // Built once, at the first call, even when several threads arrive together. It is never deleted,
  // so it stays usable while other static objects are destroyed at exit.
  static DictionaryClassRegistry* registry = [] {
    auto* created = new DictionaryClassRegistry();
    created->Items = {{u"Hunspell", CreateDictionaryOf<TdxHunspellDictionary>},
                      {u"ISpell", CreateDictionaryOf<TdxISpellDictionary>},
                      {u"OpenOffice", CreateDictionaryOf<TdxOpenOfficeDictionary>},
                      {u"User", CreateDictionaryOf<TdxUserSpellCheckerDictionary>}};
    return created;
  }();
  return *registry;
}

}  // namespace

// Registering a known name swaps its creator in place, so the order of Names stays the same. Names
// are compared exactly, including case.
void TdxSpellCheckerDictionaryClasses::Register(const String& AName, TCreate ACreate) {
  DictionaryClassRegistry& registry = DictionaryClasses();
  const std::lock_guard<std::mutex> lock(registry.Lock);
  for (auto& item : registry.Items)
    if (item.first == AName) {
      item.second = std::move(ACreate);
      return;
    }
  registry.Items.emplace_back(AName, std::move(ACreate));
}

void TdxSpellCheckerDictionaryClasses::Unregister(const String& AName) {
  DictionaryClassRegistry& registry = DictionaryClasses();
  const std::lock_guard<std::mutex> lock(registry.Lock);
  // An unknown name changes nothing, and dictionaries already created are not touched.
  std::erase_if(registry.Items, [&](const auto& AItem) { return AItem.first == AName; });
}

// Returns a copy of the creator, so AddDictionary runs it with the lock released and a creator may
// use the registry itself.
TdxSpellCheckerDictionaryClasses::TCreate TdxSpellCheckerDictionaryClasses::Find(const String& AName) {
  DictionaryClassRegistry& registry = DictionaryClasses();
  const std::lock_guard<std::mutex> lock(registry.Lock);
  for (const auto& item : registry.Items)
    if (item.first == AName) return item.second;
  return nullptr;
}

// A snapshot in order of registration; later changes do not show in it.
std::vector<String> TdxSpellCheckerDictionaryClasses::Names() {
  DictionaryClassRegistry& registry = DictionaryClasses();
  const std::lock_guard<std::mutex> lock(registry.Lock);
  std::vector<String> names;
  for (const auto& item : registry.Items) names.push_back(item.first);
  return names;
}
