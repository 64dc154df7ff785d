#pragma once

// Dictionaries: the load machinery every kind shares (direct and background loads, the loading
// events, the enabled flag, the notifications to the spell checker) and the word-list kinds.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "richedit/spelling/SpellCheckerSuggestions.h"
#include "richedit/spelling/SpellCheckerWordList.h"

class TdxCustomSpellChecker;

enum class TdxSpellCheckerDictionaryLoadMode : uint8_t {
  dlmDefault = 0,
  dlmDirectLoad = 1,
  dlmThreadedLoad = 2
};

// The system's default language, as dictionaries start.
constexpr uint32_t SpellCheckerDefaultLanguage = 1033;

class TdxCustomSpellCheckerDictionary {
 public:
  using TLoadingEvent = std::function<void(TdxCustomSpellCheckerDictionary& ASender, bool& AHandled)>;
  using TLoadedEvent = std::function<void(TdxCustomSpellCheckerDictionary& ASender)>;

  explicit TdxCustomSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker);
  // Waits for a running background load to end (it is asked to stop first).
  virtual ~TdxCustomSpellCheckerDictionary();
  TdxCustomSpellCheckerDictionary(const TdxCustomSpellCheckerDictionary&) = delete;
  TdxCustomSpellCheckerDictionary& operator=(const TdxCustomSpellCheckerDictionary&) = delete;

  TdxCustomSpellChecker* SpellChecker() const { return FSpellChecker; }
  virtual void Assign(const TdxCustomSpellCheckerDictionary& ASource);

  bool Active() const { return Loaded() && Enabled(); }
  bool Loaded() const { return FLoaded.load(std::memory_order_acquire); }
  bool Enabled() const { return FEnabled.load(std::memory_order_acquire); }
  void SetEnabled(bool AValue);
  const String& Alphabet() const { return FAlphabet; }
  void SetAlphabet(const String& AValue) { FAlphabet = AValue; }
  uint32_t CodePage() const { return FCodePage.load(std::memory_order_acquire); }
  void SetCodePage(uint32_t AValue);
  uint32_t Language() const { return FLanguage.load(std::memory_order_acquire); }
  void SetLanguage(uint32_t AValue);
  uint32_t Timeout() const { return FTimeout; }
  void SetTimeout(uint32_t AValue) { FTimeout = AValue; }
  bool IsEnglish() const { return (Language() & 0x3FF) == 9; }
  bool IsTerminated() const;
  bool IsLoading() const;

  void Load(TdxSpellCheckerDictionaryLoadMode AMode = TdxSpellCheckerDictionaryLoadMode::dlmDefault);
  void Unload();
  void Activate() { DoActivate(); }
  void Clear();
  // Sets the stop request that unloading all dictionaries makes; it stays set.
  void Terminate();
  // Terminate, then wait for a running load to end; every destructor calls it first, as the
  // load works on the members of the derived kinds.
  void StopLoading();

  virtual bool HasWord(const String& AWord);
  virtual String GetActiveAlphabet();
  virtual String GetDisplayName();
  virtual std::unique_ptr<TdxSpellCheckerSuggestionBuilder> CreateSuggestionBuilder();
  virtual void AddWordCharacters(String& AChars);
  virtual void PopulateCaseSuggestions(TdxSpellCheckerSuggestionBuilder& ABuilder, const String& AWord);
  virtual bool CanUseDoubleMetaphone() { return false; }
  virtual void PopulateMetaphoneSuggestions(TdxSpellCheckerSuggestionBuilder& /*ABuilder*/,
                                            const String& /*AWord*/) {}
  virtual void UpdateUseDoubleMetaphone() {}

  TLoadingEvent OnLoading;
  TLoadedEvent OnLoaded;

 protected:
  virtual void AfterLoad() {}
  virtual void BeforeLoad() {}
  virtual bool CanLoad();
  virtual void Cleanup() {}
  virtual void DirectLoad();
  virtual void DoActivate();
  virtual bool DoLoad() { return false; }
  virtual void DoLoaded();
  virtual bool DoLoading();
  virtual bool DoUnload() { return true; }
  bool InternalLoad();
  virtual void LanguageChanged() {}
  virtual void LoadingComplete();
  virtual void ThreadedLoad();
  // On the UI thread, after a background load ended.
  virtual void LoadThreadTerminated(bool AStopped);
  virtual void NotifyChanged();

 private:
  void JoinLoadThread();

  String FAlphabet;
  std::atomic<uint32_t> FCodePage{0};
  std::atomic<bool> FEnabled{true};
  std::atomic<uint32_t> FLanguage{SpellCheckerDefaultLanguage};
  std::thread FLoadThread;
  std::atomic<bool> FLoadThreadRunning{false};
  std::atomic<bool> FLoadThreadStop{false};
  std::atomic<bool> FTerminated{false};
  uint32_t FTimeout = 250;
  std::atomic<bool> FLoaded{false};
  TdxCustomSpellChecker* FSpellChecker;  // not owned
};

// A dictionary of words held in memory.
class TdxSpellCheckerDictionary : public TdxCustomSpellCheckerDictionary {
 public:
  explicit TdxSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker);
  ~TdxSpellCheckerDictionary() override;

  void Assign(const TdxCustomSpellCheckerDictionary& ASource) override;
  bool CheckCapitalization() const { return FCheckCapitalization; }
  void SetCheckCapitalization(bool AValue);
  int32_t WordCount() const { return FWords->Count(); }
  TdxSpellCheckerWordList& Words() const { return *FWords; }

  bool HasWord(const String& AWord) override;
  void PopulateCaseSuggestions(TdxSpellCheckerSuggestionBuilder& ABuilder, const String& AWord) override;
  virtual bool IsCorrectCapitalization(const String& AWord, const String& ADictionaryWord);
  // The phonetic index is kept for English lists while the spell checker's metaphone distance
  // exceeds 1.
  bool CanUseDoubleMetaphone() override { return FWords->UseDoubleMetaphone(); }
  void PopulateMetaphoneSuggestions(TdxSpellCheckerSuggestionBuilder& ABuilder, const String& AWord) override;
  void UpdateUseDoubleMetaphone() override;

 protected:
  void Cleanup() override { FWords->Clear(); }
  bool DoUnload() override;
  void LanguageChanged() override {
    FWords->SetLangID(Language());
    UpdateUseDoubleMetaphone();
  }

 private:
  bool FCheckCapitalization = false;
  std::unique_ptr<TdxSpellCheckerWordList> FWords;
};

enum class TdxUserSpellCheckerDictionaryOption : uint8_t { udFileMustExist = 0, udSaveOnUnload = 1 };
using TdxUserSpellCheckerDictionaryOptions = platform::Set<TdxUserSpellCheckerDictionaryOption, 2>;

// The custom dictionary: one word per line in a file. It is read with a byte-order mark, else as
// UTF-8 when that is valid, else in the legacy code page; it is written as UTF-8 with its mark
// through the safe file writer, so a failed save leaves the old file whole.
class TdxUserSpellCheckerDictionary : public TdxSpellCheckerDictionary {
 public:
  explicit TdxUserSpellCheckerDictionary(TdxCustomSpellChecker* ASpellChecker);
  ~TdxUserSpellCheckerDictionary() override;

  const String& DictionaryPath() const { return FDictionaryPath; }
  void SetDictionaryPath(const String& AValue) { FDictionaryPath = AValue; }
  TdxUserSpellCheckerDictionaryOptions Options() const { return FOptions; }
  void SetOptions(TdxUserSpellCheckerDictionaryOptions AValue) { FOptions = AValue; }

  void AddWord(const String& AWord);
  // Removes the word in any spelling; false when the dictionary did not hold it.
  bool RemoveWord(const String& AWord);
  void LoadFromStrings(const std::vector<String>& AStrings);
  void SaveToStrings(std::vector<String>& AStrings) const;
  // Writes the words to the file now, as an unload saves them; nothing without a path. A failed
  // write raises the file's error and leaves the old file whole.
  void SaveToFile() const;
  String GetDisplayName() override;

  // The lines of a word file's bytes, decoded as described above.
  static std::vector<String> DecodeWordFile(const std::vector<uint8_t>& ABytes);

 protected:
  bool DoLoad() override;
  bool DoUnload() override;

 private:
  String FDictionaryPath;
  TdxUserSpellCheckerDictionaryOptions FOptions{TdxUserSpellCheckerDictionaryOption::udSaveOnUnload};
};
