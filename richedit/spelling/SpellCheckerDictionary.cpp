#include "richedit/spelling/SpellCheckerDictionary.h"

#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellingTexts.h"

// --- the shared load machinery ------------------------------------------------------------------

TdxCustomSpellCheckerDictionary::TdxCustomSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker)
    : FSpellChecker(ASpellChecker) {}

TdxCustomSpellCheckerDictionary::~TdxCustomSpellCheckerDictionary() {
  StopLoading();
  if (FSpellChecker != nullptr) FSpellChecker->UiQueue().RemoveOwner(this);
}

void TdxCustomSpellCheckerDictionary::StopLoading() {
  Terminate();
  JoinLoadThread();
}

void TdxCustomSpellCheckerDictionary::JoinLoadThread() {
  if (FLoadThread.joinable()) FLoadThread.join();
}

void TdxCustomSpellCheckerDictionary::Terminate() {
  FTerminated = true;
  FLoadThreadStop = true;
}

bool TdxCustomSpellCheckerDictionary::IsTerminated() const { return FTerminated || FLoadThreadStop; }

bool TdxCustomSpellCheckerDictionary::IsLoading() const { return FLoadThreadRunning.load(); }

void TdxCustomSpellCheckerDictionary::Assign(const TdxCustomSpellCheckerDictionary& ASource) {
  if (&ASource == this) return;
  FAlphabet = ASource.FAlphabet;
  FCodePage = ASource.CodePage();
  FEnabled = ASource.Enabled();
  SetLanguage(ASource.Language());
  FTimeout = ASource.FTimeout;
}

void TdxCustomSpellCheckerDictionary::SetEnabled(bool AValue) {
  if (Enabled() == AValue) return;
  FEnabled = AValue;
  if (Loaded()) NotifyChanged();
}

void TdxCustomSpellCheckerDictionary::SetCodePage(uint32_t AValue) {
  if (FCodePage == AValue) return;
  FCodePage = AValue;
  if (!Loaded()) return;
  Unload();
  Load(TdxSpellCheckerDictionaryLoadMode::dlmDefault);
  NotifyChanged();
}

void TdxCustomSpellCheckerDictionary::SetLanguage(uint32_t AValue) {
  if (FLanguage == AValue) return;
  FLanguage = AValue;
  LanguageChanged();
}

void TdxCustomSpellCheckerDictionary::Load(TdxSpellCheckerDictionaryLoadMode AMode) {
  switch (AMode) {
    case TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad:
      DirectLoad();
      break;
    case TdxSpellCheckerDictionaryLoadMode::dlmThreadedLoad:
      ThreadedLoad();
      break;
    default:
      if (FSpellChecker != nullptr && FSpellChecker->UseThreadedLoad())
        ThreadedLoad();
      else
        DirectLoad();
  }
}

void TdxCustomSpellCheckerDictionary::Unload() {
  if (IsLoading()) {
    // The thread ends with the dictionary unloaded and its termination cleans up.
    FLoadThreadStop = true;
  } else {
    if (Loaded()) FLoaded = !DoUnload();
    if (!Loaded()) Cleanup();
  }
  NotifyChanged();
}

void TdxCustomSpellCheckerDictionary::Clear() {
  SetEnabled(false);
  Unload();
}

bool TdxCustomSpellCheckerDictionary::CanLoad() { return !Loaded() && !IsLoading(); }

bool TdxCustomSpellCheckerDictionary::InternalLoad() {
  BeforeLoad();
  bool result = false;
  try {
    result = DoLoad();
  } catch (...) {
    AfterLoad();
    throw;
  }
  AfterLoad();
  return result;
}

void TdxCustomSpellCheckerDictionary::DirectLoad() {
  if (!CanLoad()) return;
  bool loaded = false;
  try {
    loaded = DoLoading() || InternalLoad();
  } catch (...) {
    FLoaded = false;
    throw;
  }
  FLoaded = loaded;
  if (loaded) LoadingComplete();
}

void TdxCustomSpellCheckerDictionary::ThreadedLoad() {
  if (!CanLoad()) return;
  JoinLoadThread();
  // The loading event runs here, on the UI thread, before the thread starts: the load thread
  // never waits for the UI thread, which may itself be waiting for the load thread.
  if (DoLoading()) {
    FLoaded = true;
    LoadingComplete();
    if (FSpellChecker != nullptr) FSpellChecker->BackgroundLoadCompleted(this);
    return;
  }
  FLoadThreadStop = FTerminated.load();
  FLoadThreadRunning = true;
  FLoadThread = std::thread([this] {
    bool loaded = false;
    std::exception_ptr error;
    try {
      loaded = !FLoadThreadStop && InternalLoad() && !FLoadThreadStop;
    } catch (...) {
      error = std::current_exception();
    }
    FLoaded.store(loaded, std::memory_order_release);
    const bool stopped = FLoadThreadStop;
    FLoadThreadRunning = false;
    if (FSpellChecker != nullptr) {
      FSpellChecker->UiQueue().Enqueue(this, [this, stopped, error] {
        if (error) FSpellChecker->ReportLoadError(error);
        if (Loaded() && !stopped) LoadingComplete();
        LoadThreadTerminated(stopped);
      });
    }
  });
}

void TdxCustomSpellCheckerDictionary::LoadThreadTerminated(bool AStopped) {
  if (!AStopped && Loaded()) {
    if (FSpellChecker != nullptr) FSpellChecker->BackgroundLoadCompleted(this);
    return;
  }
  FLoaded = false;
  Cleanup();
}

void TdxCustomSpellCheckerDictionary::DoActivate() {
  Load(TdxSpellCheckerDictionaryLoadMode::dlmDefault);
  SetEnabled(true);
}

void TdxCustomSpellCheckerDictionary::DoLoaded() {
  if (OnLoaded) OnLoaded(*this);
}

bool TdxCustomSpellCheckerDictionary::DoLoading() {
  bool handled = false;
  if (OnLoading) OnLoading(*this, handled);
  return handled;
}

void TdxCustomSpellCheckerDictionary::LoadingComplete() {
  DoLoaded();
  NotifyChanged();
}

void TdxCustomSpellCheckerDictionary::NotifyChanged() {
  if (FSpellChecker != nullptr) FSpellChecker->DictionaryChanged(this);
}

bool TdxCustomSpellCheckerDictionary::HasWord(const String&) { return false; }

String TdxCustomSpellCheckerDictionary::GetActiveAlphabet() {
  return FAlphabet.empty() ? GetDefaultAlphabet(CodePage(), false) : FAlphabet;
}

String TdxCustomSpellCheckerDictionary::GetDisplayName() { return u"Dictionary"; }

std::unique_ptr<TdxSpellCheckerSuggestionBuilder> TdxCustomSpellCheckerDictionary::CreateSuggestionBuilder() {
  return std::make_unique<TdxNearMissStrategy>(this);
}

void TdxCustomSpellCheckerDictionary::AddWordCharacters(String&) {}

void TdxCustomSpellCheckerDictionary::PopulateCaseSuggestions(TdxSpellCheckerSuggestionBuilder&,
                                                              const String&) {}

// --- word-list dictionary -----------------------------------------------------------------------

TdxSpellCheckerDictionary::TdxSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker)
    : TdxCustomSpellCheckerDictionary(ASpellChecker),
      FWords(std::make_unique<TdxSpellCheckerWordList>(Language(),
                                                       TdxSpellCheckerWordList::DictionaryTableSize)) {
  UpdateUseDoubleMetaphone();
}

void TdxSpellCheckerDictionary::UpdateUseDoubleMetaphone() {
  const int32_t distance = SpellChecker() != nullptr ? SpellChecker()->MetaphoneDistance() : 3;
  FWords->SetUseDoubleMetaphone(IsEnglish() && distance > 1);
}

void TdxSpellCheckerDictionary::PopulateMetaphoneSuggestions(TdxSpellCheckerSuggestionBuilder& ABuilder,
                                                             const String& AWord) {
  if (ABuilder.Suggestions() == nullptr) return;
  const int32_t maxDistance = (SpellChecker() != nullptr ? SpellChecker()->MetaphoneDistance() : 3) * 2;
  FWords->PopulateMetaphoneSuggestions(
      AWord, maxDistance,
      [&](const String& AStored, int32_t ADistance) {
        ABuilder.Suggestions()->Add(AStored, this, static_cast<uint32_t>(ADistance));
      },
      [&] { ABuilder.CheckTime(); });
}

TdxSpellCheckerDictionary::~TdxSpellCheckerDictionary() { StopLoading(); }

void TdxSpellCheckerDictionary::Assign(const TdxCustomSpellCheckerDictionary& ASource) {
  TdxCustomSpellCheckerDictionary::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpellCheckerDictionary*>(&ASource))
    SetCheckCapitalization(source->FCheckCapitalization);
}

void TdxSpellCheckerDictionary::SetCheckCapitalization(bool AValue) {
  if (FCheckCapitalization == AValue) return;
  FCheckCapitalization = AValue;
  FWords->SetFindMostValidCapitalizationInDuplicates(AValue);
  if (!Loaded()) return;
  Unload();
  Load(TdxSpellCheckerDictionaryLoadMode::dlmDefault);
}

bool TdxSpellCheckerDictionary::DoUnload() {
  FWords->Clear();
  return true;
}

bool TdxSpellCheckerDictionary::HasWord(const String& AWord) {
  String stored;
  if (!FWords->FindStored(AWord, stored)) return false;
  return !FCheckCapitalization || IsCorrectCapitalization(AWord, stored);
}

bool TdxSpellCheckerDictionary::IsCorrectCapitalization(const String& AWord, const String& ADictionaryWord) {
  using T = TdxCapitalizationType;
  const T word = GetWordCapitalizationType(AWord);
  switch (GetWordCapitalizationType(ADictionaryWord)) {
    case T::ctLower:
      return word == T::ctLower || word == T::ctCapitalized || word == T::ctUpper;
    case T::ctCapitalized:
      return word == T::ctCapitalized || word == T::ctUpper;
    case T::ctUpper:
      return word == T::ctUpper;
    case T::ctMixed:
      return AWord == ADictionaryWord || word == T::ctUpper;
    default:
      return true;
  }
}

void TdxSpellCheckerDictionary::PopulateCaseSuggestions(TdxSpellCheckerSuggestionBuilder& ABuilder,
                                                        const String& AWord) {
  String stored;
  if (FCheckCapitalization && ABuilder.Suggestions() != nullptr && FWords->FindStored(AWord, stored))
    ABuilder.Suggestions()->Add(stored, this, 1);
}

// --- user dictionary ----------------------------------------------------------------------------

TdxUserSpellCheckerDictionary::TdxUserSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker)
    : TdxSpellCheckerDictionary(ASpellChecker) {}

TdxUserSpellCheckerDictionary::~TdxUserSpellCheckerDictionary() {
  StopLoading();
  if (!Loaded()) return;
  try {
    DoUnload();
  } catch (...) {
    // Going away: a file that cannot be written cannot be reported any more.
  }
}

void TdxUserSpellCheckerDictionary::AddWord(const String& AWord) {
  Words().Add(AWord);
  NotifyChanged();
}

bool TdxUserSpellCheckerDictionary::RemoveWord(const String& AWord) {
  const bool removed = Words().Remove(AWord);
  if (removed) NotifyChanged();
  return removed;
}

void TdxUserSpellCheckerDictionary::LoadFromStrings(const std::vector<String>& AStrings) {
  Words().LoadFromStrings(AStrings);
  NotifyChanged();
}

void TdxUserSpellCheckerDictionary::SaveToStrings(std::vector<String>& AStrings) const {
  Words().SaveToStrings(AStrings);
}

String TdxUserSpellCheckerDictionary::GetDisplayName() {
  const String description = SpellingText(sdxSpellCheckerUserDictionary);
  const size_t slash = FDictionaryPath.find_last_of(u'/');
  const String name = slash == String::npos ? FDictionaryPath : FDictionaryPath.substr(slash + 1);
  return name.empty() ? description : platform::Format(u"%s (%s)", {description, name});
}

std::vector<String> TdxUserSpellCheckerDictionary::DecodeWordFile(const std::vector<uint8_t>& ABytes) {
  namespace text = platform::text;
  std::span<const uint8_t> bytes(ABytes);
  String content;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    content = text::BytesToString(65001, bytes.subspan(3));
  } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    content = text::BytesToString(1200, bytes.subspan(2));
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    content = text::BytesToString(1201, bytes.subspan(2));
  } else {
    const std::string raw(bytes.begin(), bytes.end());
    const String utf8 = platform::FromUtf8(raw);
    // Valid UTF-8 comes back unchanged through the round trip; anything else is legacy text.
    content = platform::ToUtf8(utf8) == raw ? utf8 : text::BytesToString(text::SystemAnsiCodePage(), bytes);
  }
  std::vector<String> lines;
  String line;
  for (Char c : content) {
    if (c == u'\r' || c == u'\n') {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool TdxUserSpellCheckerDictionary::DoLoad() {
  std::vector<uint8_t> bytes;
  const bool mustExist = FOptions.Contains(TdxUserSpellCheckerDictionaryOption::udFileMustExist);
  bool exists = false;
  if (!FDictionaryPath.empty()) {
    try {
      platform::FileStream probe(FDictionaryPath, platform::FileMode::OpenRead);
      exists = true;
    } catch (const platform::Exception&) {
      exists = false;
    }
  }
  if (exists || mustExist) {
    platform::FileStream stream(FDictionaryPath, platform::FileMode::OpenRead);  // raises when missing
    bytes = stream.ReadAll();
  }
  Words().LoadFromStrings(DecodeWordFile(bytes));
  return true;
}

void TdxUserSpellCheckerDictionary::SaveToFile() const {
  if (FDictionaryPath.empty()) return;
  std::vector<String> words;
  Words().SaveToStrings(words);
  std::string content = "\xEF\xBB\xBF";
  for (const String& word : words) content += platform::ToUtf8(word) + "\r\n";
  platform::SafeFileWriter writer(FDictionaryPath);
  writer.Stream().WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
  writer.Commit();
}

bool TdxUserSpellCheckerDictionary::DoUnload() {
  if (FOptions.Contains(TdxUserSpellCheckerDictionaryOption::udSaveOnUnload)) SaveToFile();
  Words().Clear();
  return true;
}
