/*
 * Supplies the shared pieces between a spell checker and the controls it checks: comparable text
 * positions, a controller over a plain string, option groups, auto-correct records and two
 * process-wide registries. Positions meet as plain integers, so different kinds can be compared
 * and combined, and the string controller turns them into 1-based indices. The auto-correct
 * options own their exception lists and hook a rule into each that normalises or refuses a new
 * entry. One registry holds the current checker behind a mutex and tells its listeners when it is
 * replaced. The other maps control classes to adapter factories and searches up the parent chain,
 * so a factory has to be registered before adapters are requested.
 */
#include "richedit/model/editing/SpellChecker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/AutoCorrectLists.h"

// --- positions ----------------------------------------------------------------------------------

template <typename T>
int32_t TdxSpellCheckerPosition<T>::Compare(const IdxSpellCheckerPosition* APosition1,
                                            const IdxSpellCheckerPosition* APosition2) {
  if (APosition1 != nullptr && APosition2 != nullptr) return APosition1->CompareWith(*APosition2);
  // One side absent: it stands for the start of the text.
  const TdxSpellCheckerIntegerPosition start(0);
  if (APosition1 != nullptr) return APosition1->CompareWith(start);
  // The comparison runs from the second position, so its sign is turned round: nothing against 7
  // gives 1 from the call and -1 here. With both absent the positions count as equal.
  if (APosition2 != nullptr) return -APosition2->CompareWith(start);
  return 0;
}

// The template's Compare is defined in this file, so other files can link to it only for the types
// instantiated here. A position over another type needs its own line.
template class TdxSpellCheckerPosition<int32_t>;
template class TdxSpellCheckerPosition<TdxDocumentModelPosition>;

int32_t TdxSpellCheckerIntegerPosition::CompareWith(const IdxSpellCheckerPosition& APosition) const {
  // Widened before subtracting, since the difference of two 32-bit values far apart, such as
  // -2147483648 and 1, does not fit in 32 bits and would flip the sign.
  const int64_t difference = static_cast<int64_t>(FValue) - APosition.ToInteger();
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

TdxSpellCheckerPositionPtr TdxSpellCheckerIntegerPosition::Add(
    const IdxSpellCheckerPosition& APosition) const {
  return Create(APosition.ToInteger() + FValue);
}

TdxSpellCheckerPositionPtr TdxSpellCheckerIntegerPosition::Subtract(
    const IdxSpellCheckerPosition& APosition) const {
  // The order matters: this position minus the argument, so 10 less 4 gives 6 and 4 less 10 gives
  // -6.
  return Create(FValue - APosition.ToInteger());
}

// --- the simple text controller -----------------------------------------------------------------

namespace {

// Turns a 0-based position into a 1-based string index. An absent position counts as the start of
// the text, so it gives 1 just as position 0 does.
int32_t IndexOf(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? APosition->ToInteger() + 1 : 1;
}

}  // namespace

// The finish is exclusive. In "hello", positions 1 and 4 become indices 2 and 5, and three
// characters from offset 1 give "ell".
String TdxSpellCheckCustomSimpleTextController::GetWord(const TdxSpellCheckerPositionPtr& AStart,
                                                        const TdxSpellCheckerPositionPtr& AFinish) {
  const int64_t a = IndexOf(AStart);
  const int64_t b = IndexOf(AFinish);
  const auto length = static_cast<int64_t>(FText.size());
  // A start one past the last character is let through and yields an empty string, because substr
  // accepts an offset equal to the size. Anything further would make substr throw, so it is
  // answered here, as are a start before the text and reversed bounds.
  if (a <= 0 || b < a || a > length + 1) return String();
  return FText.substr(static_cast<size_t>(a - 1), static_cast<size_t>(std::min(b, length + 1) - a));
}

void TdxSpellCheckCustomSimpleTextController::SetSpellingArea(const TdxSpellCheckerPositionPtr& AStart,
                                                              const TdxSpellCheckerPositionPtr& AFinish) {
  // The area is kept as 1-based indices, unlike the positions passed in. The finish is first
  // raised to the start, then capped at the text length: in ten characters, positions 2 and 50 are
  // kept as 3 and 10.
  FSpellingAreaStart = std::max(0, IndexOf(AStart));
  const auto length = static_cast<int32_t>(FText.size());
  FSpellingAreaFinish = std::min(std::max(IndexOf(AFinish), FSpellingAreaStart), length);
}

// --- option groups ------------------------------------------------------------------------------

TdxSpellCheckerCustomCheckAsYouTypeOptions::TdxSpellCheckerCustomCheckAsYouTypeOptions(void* AOwner)
    : TdxSpellCheckerCustomOptions(AOwner) {
  // During construction a derived class's own InitializeOptions is not reached, so a derived class
  // has to set its defaults in its own constructor.
  TdxSpellCheckerCustomCheckAsYouTypeOptions::InitializeOptions();
}

void TdxSpellCheckerCustomCheckAsYouTypeOptions::InitializeOptions() {
  FSuggestionCount = 5;
  FUnderlineColor = DefaultUnderlineColor;
  FUnderlineStyle = TdxSpellCheckerUnderlineStyle::usAuto;
  FPopupMenuItems = AllSpellCheckerPopupMenuItems();
}

void TdxSpellCheckerCustomCheckAsYouTypeOptions::Assign(const TdxSpellCheckerCustomOptions& ASource) {
  const auto* source = dynamic_cast<const TdxSpellCheckerCustomCheckAsYouTypeOptions*>(&ASource);
  // Options of another group are ignored without an error, and no change is reported.
  if (source == nullptr) return;
  FSuggestionCount = source->FSuggestionCount;
  FUnderlineColor = source->FUnderlineColor;
  FUnderlineStyle = source->FUnderlineStyle;
  FPopupMenuItems = source->FPopupMenuItems;
  // Reported once, after the last field is copied, so whoever reacts sees the complete new set.
  Changed();
}

TdxSpellCheckerCustomAutoCorrectOptions::TdxSpellCheckerCustomAutoCorrectOptions(void* AOwner)
    : TdxSpellCheckerCustomOptions(AOwner) {
  TdxSpellCheckerCustomAutoCorrectOptions::InitializeOptions();
}

// Defined in this file because deleting the owned lists through their unique_ptr members needs the
// complete list types.
TdxSpellCheckerCustomAutoCorrectOptions::~TdxSpellCheckerCustomAutoCorrectOptions() = default;

void TdxSpellCheckerCustomAutoCorrectOptions::InitializeOptions() {
  FAutomaticallyUseSuggestions = true;
  FCorrectCapsLock = true;
  FCorrectInitialCaps = true;
  FCorrectSentenceCaps = true;
  FDisableCapsLock = false;
  FReplaceTextAsYouType = true;
  // Each call builds new lists and destroys the ones held before, so pointers to the old lists
  // must not be kept across it. The hooks belong to the list objects and are therefore set again
  // here.
  FFirstLetterExceptions = std::make_unique<TdxSpellCheckerAutoCorrectExceptions>(this);
  FFirstLetterExceptions->SetOnAdd([](TdxSpellCheckerAutoCorrectExceptions&, String& AException,
                                      bool& AAllow) { DoFirstLetterExceptionAdd(AException, AAllow); });
  FInitialCapsExceptions = std::make_unique<TdxSpellCheckerAutoCorrectExceptions>(this);
  FInitialCapsExceptions->SetOnAdd([](TdxSpellCheckerAutoCorrectExceptions&, String& AException,
                                      bool& AAllow) { DoInitialCapsExceptionAdd(AException, AAllow); });
  FReplacements = std::make_unique<TdxSpellCheckerAutoCorrectReplacementList>(false);
}

void TdxSpellCheckerCustomAutoCorrectOptions::Assign(const TdxSpellCheckerCustomOptions& ASource) {
  const auto* source = dynamic_cast<const TdxSpellCheckerCustomAutoCorrectOptions*>(&ASource);
  if (source == nullptr) return;
  FActive = source->FActive;
  FAutomaticallyUseSuggestions = source->FAutomaticallyUseSuggestions;
  FCorrectCapsLock = source->FCorrectCapsLock;
  FCorrectInitialCaps = source->FCorrectInitialCaps;
  FCorrectSentenceCaps = source->FCorrectSentenceCaps;
  FDisableCapsLock = source->FDisableCapsLock;
  FReplaceTextAsYouType = source->FReplaceTextAsYouType;
}

// Normalises an abbreviation to lower case with one closing full stop: "Mr" and "Mr." both become
// "mr.". AAllow starts as false and turns true only at the end, so each early return is a refusal.
void TdxSpellCheckerCustomAutoCorrectOptions::DoFirstLetterExceptionAdd(String& AException, bool& AAllow) {
  AAllow = false;
  if (AException.empty()) return;
  // The last character is left out because it alone may be a full stop. One further inside refuses
  // the entry, as in "e.g.".
  for (size_t i = 0; i + 1 < AException.size(); ++i)
    if (!platform::text::IsLetter(AException[i])) return;
  const Char last = AException.back();
  if (!platform::text::IsLetter(last) && last != u'.') return;
  if (last != u'.') AException += u'.';
  AException = platform::text::AnsiLowerCase(AException);
  AAllow = true;
}

// Brings a word to two capitals followed by lower case, so "ids" and "IDS" both become "IDs". The
// text is lowered before the checks, so a refused entry comes back changed too.
void TdxSpellCheckerCustomAutoCorrectOptions::DoInitialCapsExceptionAdd(String& AException, bool& AAllow) {
  AAllow = false;
  AException = platform::text::AnsiLowerCase(AException);
  // With two letters or fewer nothing would follow the two capitals.
  if (AException.size() <= 2) return;
  for (const Char c : AException)
    if (!platform::text::IsLetter(c)) return;
  AException[0] = platform::text::ToUpper(AException[0]);
  AException[1] = platform::text::ToUpper(AException[1]);
  AAllow = true;
}

// --- auto-correct records -----------------------------------------------------------------------

TdxSpellCheckerAutoCorrectWordInfo::TdxSpellCheckerAutoCorrectWordInfo(
    const TdxSpellCheckerAutoCorrectWordRange& AWordRange,
    const IdxSpellCheckTextController& ATextController) {
  CursorLogPosition = AWordRange.NewSelStart;
  // The finish is exclusive: a start of 10 and a length of 3 give 13. ToWordRange subtracts the
  // start again to get the length back.
  WordPositionFinish = ATextController.MakePosition(AWordRange.SelStart + AWordRange.SelLength);
  WordPositionStart = ATextController.MakePosition(AWordRange.SelStart);
  Word = AWordRange.Replacement;
}

void TdxSpellCheckerAutoCorrectWordInfo::Reset() {
  LastKey = 0;
  CursorLogPosition = 0;
  SpellingAreaFinish.reset();
  SpellingAreaStart.reset();
  Word.clear();
  WordPositionFinish.reset();
  WordPositionStart.reset();
}

TdxSpellCheckerAutoCorrectWordRange TdxSpellCheckerAutoCorrectWordInfo::ToWordRange() const {
  TdxSpellCheckerAutoCorrectWordRange range;
  range.Replacement = Word;
  // Absent positions count as 0, so a record that was reset gives an empty range at 0.
  range.SelStart = WordPositionStart ? WordPositionStart->ToInteger() : 0;
  range.SelLength = (WordPositionFinish ? WordPositionFinish->ToInteger() : 0) - range.SelStart;
  range.NewSelStart = CursorLogPosition;
  return range;
}

// --- registries ---------------------------------------------------------------------------------

namespace {

// The lock guards all the other fields, so they are read and written only while it is held.
struct TInstanceState {
  // The layout worker asks for the checker while it checks; the UI thread sets it.
  std::mutex Lock;
  std::shared_ptr<IdxSpellChecker> Checker;
  std::shared_ptr<IdxSpellChecker2> Checker2;
  std::shared_ptr<IdxSpellChecker3> Checker3;
  std::vector<std::pair<TdxSpellCheckerInstance::TToken, TdxSpellCheckerInstance::TListener>> Listeners;
  TdxSpellCheckerInstance::TToken LastToken = 0;
};

TInstanceState& InstanceState() {
  // Built on first use, which lets code that runs during static initialisation register before
  // main starts.
  static TInstanceState state;
  return state;
}

std::map<const TdxSpellCheckerControlClass*, TdxSpellCheckerCreateAdapterProc>& Adapters() {
  // Keyed by the address of the class descriptor, not its contents: a descriptor must stay at one
  // address while it is registered.
  static std::map<const TdxSpellCheckerControlClass*, TdxSpellCheckerCreateAdapterProc> adapters;
  return adapters;
}

// The nearest class wins: a factory of the class itself hides one of its parent, and a class
// without one inherits its ancestor's. The pointer leads into the map and holds until that entry
// is erased.
const TdxSpellCheckerCreateAdapterProc* FindAdapter(const TdxSpellCheckerControlClass* AClass) {
  for (const TdxSpellCheckerControlClass* c = AClass; c != nullptr; c = c->Parent)
    if (const auto found = Adapters().find(c); found != Adapters().end()) return &found->second;
  return nullptr;
}

}  // namespace

void TdxSpellCheckerInstance::SetInstanceCore(std::shared_ptr<IdxSpellChecker> A1,
                                              std::shared_ptr<IdxSpellChecker2> A2,
                                              std::shared_ptr<IdxSpellChecker3> A3, void* ASender) {
  TInstanceState& state = InstanceState();
  std::vector<std::pair<TdxSpellCheckerInstance::TToken, TdxSpellCheckerInstance::TListener>> listeners;
  {
    const std::lock_guard lock(state.Lock);
    state.Checker = std::move(A1);
    state.Checker2 = std::move(A2);
    state.Checker3 = std::move(A3);
    // A copy, called outside the lock: a listener may unregister itself, or ask for the checker.
    listeners = state.Listeners;
  }
  // Listeners run on the calling thread in the order they registered. Since this walks the copy,
  // one that is unregistered during the round is still called in it.
  for (const auto& entry : listeners) entry.second(ASender);
}

std::shared_ptr<IdxSpellChecker> TdxSpellCheckerInstance::CurrentSpellChecker() {
  TInstanceState& state = InstanceState();
  const std::lock_guard lock(state.Lock);
  // The returned copy shares ownership, so the checker stays alive for the caller even if another
  // thread replaces it meanwhile.
  return state.Checker;
}

std::shared_ptr<IdxSpellChecker2> TdxSpellCheckerInstance::CurrentSpellChecker2() {
  TInstanceState& state = InstanceState();
  const std::lock_guard lock(state.Lock);
  return state.Checker2;
}

std::shared_ptr<IdxSpellChecker3> TdxSpellCheckerInstance::CurrentSpellChecker3() {
  TInstanceState& state = InstanceState();
  const std::lock_guard lock(state.Lock);
  return state.Checker3;
}

TdxSpellCheckerInstance::TToken TdxSpellCheckerInstance::RegisterListener(TListener AListener) {
  TInstanceState& state = InstanceState();
  const std::lock_guard lock(state.Lock);
  // Tokens count up from 1 and are not taken back on removal, so an old token cannot remove a
  // later listener.
  state.Listeners.emplace_back(++state.LastToken, std::move(AListener));
  return state.LastToken;
}

void TdxSpellCheckerInstance::UnregisterListener(TToken AToken) {
  TInstanceState& state = InstanceState();
  const std::lock_guard lock(state.Lock);
  auto& listeners = state.Listeners;
  const auto found = std::find_if(listeners.begin(), listeners.end(),
                                  [AToken](const auto& AEntry) { return AEntry.first == AToken; });
  // An unknown token, or one already removed, changes nothing.
  if (found != listeners.end()) listeners.erase(found);
}

void TdxSpellCheckerAdapters::Register(const TdxSpellCheckerControlClass& AClass,
                                       TdxSpellCheckerCreateAdapterProc AProc) {
  // Only the same class counts as a duplicate; a derived class may register its own factory beside
  // its parent's. On a duplicate the first factory stays in place.
  if (!Adapters().emplace(&AClass, std::move(AProc)).second)
    throw platform::Exception(u"Duplicates not allowed");
}

void TdxSpellCheckerAdapters::Unregister(const TdxSpellCheckerControlClass& AClass) {
  Adapters().erase(&AClass);
}

bool TdxSpellCheckerAdapters::CreateAdapter(IdxSpellCheckerAdaptable& AObject,
                                            std::shared_ptr<IdxSpellCheckerAdapter>& AAdapter) {
  // Cleared first, so that a caller's earlier adapter does not survive when no factory is found.
  AAdapter.reset();
  const TdxSpellCheckerCreateAdapterProc* factory = FindAdapter(&AObject.SpellCheckerClass());
  if (factory == nullptr) return false;
  AAdapter = (*factory)(AObject);
  return true;
}

bool TdxSpellCheckerAdapters::IsSupported(IdxSpellCheckerAdaptable* AControl) {
  if (AControl == nullptr || !AControl->HandleAllocated()) return false;
  if (FindAdapter(&AControl->SpellCheckerClass()) == nullptr) return false;
  // The adapter is looked up for the control's own class, but its container, when there is one,
  // decides whether spelling is supported. One that does not implement IdxSpellCheckerControl has
  // no say, and the answer is then yes.
  IdxSpellCheckerAdaptable* answering = AControl->Container() != nullptr ? AControl->Container() : AControl;
  if (const auto* control = dynamic_cast<const IdxSpellCheckerControl*>(answering))
    return control->SupportsSpelling();
  return true;
}
