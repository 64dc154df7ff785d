#pragma once

// The one spell-checking component of the application: dictionaries, options, rules, suggestion
// cache, the Ignore All, Change All and Delete All lists, word judgements on any thread, and the
// dialog and range checks. A second component raises "An application should contain only a
// single TdxSpellChecker". Dictionary paths come from the settings, never from document content.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/SpellCheckerDictionary.h"
#include "richedit/spelling/SpellCheckerRules.h"
#include "richedit/spelling/SpellCheckerSuggestions.h"
#include "richedit/spelling/SpellCheckerWordList.h"

class TdxCustomSpellChecker;
class TdxSpellCheckerDialogCheckMode;
class TdxSpellCheckerAbstractCheckMode;

enum class TdxSpellCheckerSpellingFormType : uint8_t { sftOutlook = 0, sftWord = 1 };
// How much changed: ctHard makes check as you type forget the words it knew to be correct.
enum class TdxChangeType : uint8_t { ctLight = 0, ctMedium = 1, ctHard = 2 };

// The dialogs and message boxes of a check, which the spelling user interface implements.
class IdxSpellCheckerDialogs {
 public:
  virtual ~IdxSpellCheckerDialogs() = default;
  // Shows the spelling dialog on a check mode that stands on its first misspelled word; the
  // dialog drives the mode's commands. Answers the modal result: 1 when the check ran to its
  // end, 2 when it was cancelled.
  virtual int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& ACheckMode) = 0;
  virtual void ShowMessage(const String& AText) = 0;
  virtual bool AskYesNo(const String& AText) = 0;
};

// The managers that follow the focused edit control with check as you type and auto-correct; the
// toolkit's side implements them and the component passes the editors' notices on.
class IdxSpellCheckerEditorsManager {
 public:
  virtual ~IdxSpellCheckerEditorsManager() = default;
  virtual void CheckFinish() = 0;
  virtual void CheckStart(void* AControl) = 0;
  virtual void DrawMisspellings(void* AControl) = 0;
  virtual void KeyPress(Char AKey) = 0;
  virtual void KeyDown(void* AControl, uint16_t AKey, uint32_t AShift) = 0;
  virtual void KeyUp(void* AControl, uint16_t AKey, uint32_t AShift) = 0;
  virtual void LayoutChanged(void* AControl) = 0;
  virtual bool QueryPopup(void* AControl, const TPoint& APoint) = 0;
  virtual void SelectionChanged(void* AControl) = 0;
  virtual void TextChanged(void* AControl) = 0;
  virtual void UndoLastRule() = 0;
  // A dialog check began or ended (the component's manual-check count moved between 0 and 1).
  virtual void ManualCheckChanged() = 0;
  // Words are to be judged again: ctHard forgets the words known to be correct.
  virtual void Refresh(TdxChangeType AChangeType) = 0;
};

// The component's check-as-you-type options; switching Active on or off is announced.
class TdxSpellCheckerCheckAsYouTypeOptions : public TdxSpellCheckerCustomCheckAsYouTypeOptions {
 public:
  using TdxSpellCheckerCustomCheckAsYouTypeOptions::TdxSpellCheckerCustomCheckAsYouTypeOptions;
  platform::MulticastEvent<TdxSpellCheckerCheckAsYouTypeOptions*> OnActiveChanged;

 protected:
  void ActiveChanged() override {
    if (!OnActiveChanged.Empty()) OnActiveChanged.Invoke(this);
  }
};

// The kinds of dictionary a dictionary item can be, by name ("Hunspell", "ISpell", "OpenOffice",
// "User" and any the program adds).
class TdxSpellCheckerDictionaryClasses {
 public:
  using TCreate = std::function<std::unique_ptr<TdxCustomSpellCheckerDictionary>(TdxCustomSpellChecker*)>;
  // A name registered already is replaced.
  static void Register(const String& AName, TCreate ACreate);
  static void Unregister(const String& AName);
  // None for a name not registered.
  static TCreate Find(const String& AName);
  static std::vector<String> Names();
};

// Where the dictionaries of the word processor are found; the folder holds ru_RU and en_US
// pairs of .aff and .dic files.
struct TdxSpellCheckerDictionarySettings {
  String Folder = u"/usr/share/hunspell/";
};

class TdxSpellCheckerSpellingOptions : public TdxSpellCheckerCustomOptions {
 public:
  explicit TdxSpellCheckerSpellingOptions(void* AOwner) : TdxSpellCheckerCustomOptions(AOwner) {}

#define DX_SPELLING_OPTION(Name, Default) \
  bool Name() const { return F##Name; }   \
  void Set##Name(bool AValue) { SetOption(F##Name, AValue); }
  DX_SPELLING_OPTION(CheckFromCursorPos, false)
  DX_SPELLING_OPTION(CheckSelectedTextFirst, true)
  DX_SPELLING_OPTION(IgnoreEmails, true)
  DX_SPELLING_OPTION(IgnoreMixedCaseWords, true)
  DX_SPELLING_OPTION(IgnoreRepeatedWords, false)
  DX_SPELLING_OPTION(IgnoreUpperCaseWords, true)
  DX_SPELLING_OPTION(IgnoreUrls, true)
  DX_SPELLING_OPTION(IgnoreWordsWithNumbers, true)
#undef DX_SPELLING_OPTION

  // Copies every setting and announces nothing.
  void Assign(const TdxSpellCheckerCustomOptions& ASource) override;
  void PopulateRules(TdxSpellCheckerRules& ARules, IdxSpellCheckerCheckModeHelper* AHelper) const;

 protected:
  void ActiveChanged() override {}

 private:
  bool FCheckFromCursorPos = false;
  bool FCheckSelectedTextFirst = true;
  bool FIgnoreEmails = true;
  bool FIgnoreMixedCaseWords = true;
  bool FIgnoreRepeatedWords = false;
  bool FIgnoreUpperCaseWords = true;
  bool FIgnoreUrls = true;
  bool FIgnoreWordsWithNumbers = true;
};

// The helper of a lone word: no previous word, the dictionaries decide.
class TdxSpellCheckerSingleWordParser : public IdxSpellCheckerCheckModeHelper {
 public:
  explicit TdxSpellCheckerSingleWordParser(TdxCustomSpellChecker& ASpellChecker)
      : FSpellChecker(ASpellChecker) {}
  ~TdxSpellCheckerSingleWordParser() override;
  void GetPrevWord(String& AWord) override { AWord.clear(); }
  bool WordExists(const String& AWord) override;

 private:
  TdxCustomSpellChecker& FSpellChecker;
};

// An ignore list of one control: words, in any capitalisation, whatever their place.
class TdxSpellCheckerIgnoreList : public IdxSpellCheckerIgnoreList {
 public:
  TdxSpellCheckerIgnoreList() : FWords(2048, TdxSpellCheckerWordList::SmallTableSize) {}
  void Add(const String& AWord) override { FWords.Add(AWord); }
  void Add(const String& AWord, const TdxSpellCheckerPositionPtr&,
           const TdxSpellCheckerPositionPtr&) override {
    FWords.Add(AWord);
  }
  void Clear() override { FWords.Clear(); }
  bool Contains(const String& AWord) override { return FWords.Find(AWord); }
  bool Contains(const String& AWord, const TdxSpellCheckerPositionPtr&,
                const TdxSpellCheckerPositionPtr&) override {
    return FWords.Find(AWord);
  }
  void Remove(const String& AWord, const TdxSpellCheckerPositionPtr&,
              const TdxSpellCheckerPositionPtr&) override {
    FWords.Remove(AWord);
  }

 private:
  TdxSpellCheckerWordList FWords;
};

class TdxCustomSpellChecker : public IdxSpellChecker, public IdxSpellChecker2, public IdxSpellChecker3 {
 public:
  using TNotifyEvent = std::function<void(TdxCustomSpellChecker& ASender)>;

  // A second living component raises "An application should contain only a single
  // TdxSpellChecker". ADialogs may be none (a check then fails where it would show a dialog);
  // completion work of background loads goes to AQueue (the UI thread's queue).
  explicit TdxCustomSpellChecker(IdxSpellCheckerDialogs* ADialogs = nullptr,
                                 platform::UiThreadQueue* AQueue = &platform::UiThreadQueue::Default());
  ~TdxCustomSpellChecker() override;
  TdxCustomSpellChecker(const TdxCustomSpellChecker&) = delete;
  TdxCustomSpellChecker& operator=(const TdxCustomSpellChecker&) = delete;

  // --- configuration
  template <typename TDictionary>
  TDictionary& AddDictionary() {
    auto dictionary = std::make_unique<TDictionary>(this);
    TDictionary& result = *dictionary;
    FDictionaryItems.push_back(std::move(dictionary));
    return result;
  }
  // The Russian (1049) and English (1033) Hunspell dictionaries of the word processor, from the
  // folder of ASettings (by default /usr/share/hunspell/).
  void AddDefaultDictionaries(const TdxSpellCheckerDictionarySettings& ASettings);
  int32_t DictionaryCount() const { return static_cast<int32_t>(FDictionaryItems.size()); }
  TdxCustomSpellCheckerDictionary& GetDictionary(int32_t AIndex) const;
  int32_t ActiveDictionaryCount() const;
  int32_t EnabledDictionaryCount() const;
  TdxCustomSpellCheckerDictionary* GetActiveDictionary(int32_t AIndex) const;
  TdxSpellCheckerSpellingOptions& SpellingOptions() const { return *FSpellingOptions; }
  bool UseThreadedLoad() const { return FUseThreadedLoad; }
  void SetUseThreadedLoad(bool AValue) { FUseThreadedLoad = AValue; }
  int32_t MetaphoneDistance() const { return FMetaphoneDistance; }
  void SetMetaphoneDistance(int32_t AValue);
  TdxSpellCheckerSpellingFormType SpellingFormType() const { return FSpellingFormType; }
  void SetSpellingFormType(TdxSpellCheckerSpellingFormType AValue) { FSpellingFormType = AValue; }
  IdxSpellCheckerDialogs* Dialogs() const { return FDialogs; }
  platform::UiThreadQueue& UiQueue() const { return *FQueue; }
  int32_t LastDialogResult() const { return FLastDialogResult; }
  TdxSpellCheckerAbstractCheckMode* CheckMode() const { return FCheckMode; }

  // --- words
  bool IsValidWord(const String& AWord);
  // Judges AWord with AHelper's view of the text; any thread may call it.
  // ACode receives the spelling code of this judgement.
  bool ValidateWord(const String& AWord, IdxSpellCheckerCheckModeHelper* AHelper,
                    TdxSpellCheckerSpellingCode* ACode = nullptr);
  bool HasWordInDictionaries(const String& AWord) const;
  TdxCustomSpellCheckerDictionary* FindDictionaryByWord(const String& AWord) const;
  static constexpr size_t MaxSuggestedWordLength = TdxSpellCheckerWordList::UpperCaseBufferSize - 1;
  std::unique_ptr<TdxSpellCheckerSuggestionList> GetSuggestionList(const String& AWord);
  int32_t GetTwoWordsDistance(const String& AWord1, const String& AWord2) const;
  // The characters that may stand inside a word besides letters and digits.
  String GetMeaningfulCharacters() const;
  void ReleaseCheckModeHelper(IdxSpellCheckerCheckModeHelper* AHelper);
  bool IsWordInIgnoreList(const String& AWord) const { return FIgnoreList->Find(AWord); }
  TdxSpellCheckerReplacementList& ChangeList() const { return *FChangeList; }
  TdxSpellCheckerWordList& DeleteList() const { return *FDeleteList; }
  std::shared_ptr<IdxSpellCheckerIgnoreList> GetIgnoreOnceList(void* AControl);
  TdxUserSpellCheckerDictionary* FindFirstEnabledUserDictionary() const;

  // --- loading
  void LoadDictionaries(bool AIgnoreDisabled = true);
  void UnloadDictionaries();

  // --- checks
  // Runs the dialog session over an adapter's text (one of the two dialog variants, chosen by
  // SpellingFormType).
  void CheckWithDialog(IdxSpellCheckerAdapter& AAdapter);
  // A dialog check of a text of its own; AText receives the corrected text.
  void Check(String& AText);
  // A dialog check of an edit control through the adapters registry: the inner control of a
  // container is checked as its container; a control of no registered class is skipped. The
  // control's ignore-once list is emptied first.
  void Check(IdxSpellCheckerAdaptable& AEdit) override;
  // Checks the controls of a container one after the other until one is cancelled; the
  // completion notice comes once at the end. AControls are the container's controls in tab order.
  void CheckContainer(const std::vector<IdxSpellCheckerAdaptable*>& AControls);
  std::function<void(TdxCustomSpellChecker& ASender, IdxSpellCheckerAdaptable& AControl, bool& AAllow,
                     bool& AContinue)>
      OnCheckControlInContainer;
  // The languages of the dictionaries other than user dictionaries: display name and identifier,
  // each name once.
  void PopulateLanguages(std::vector<std::pair<String, uint32_t>>& AList) const;
  // A dictionary of a registered kind; none for an unknown name.
  TdxCustomSpellCheckerDictionary* AddDictionary(const String& AClassName);

  // --- check as you type and auto-correct
  TdxSpellCheckerCheckAsYouTypeOptions& CheckAsYouTypeOptionsObject() const {
    return *FCheckAsYouTypeOptions;
  }
  TdxSpellCheckerAutoCorrectOptions& AutoCorrectOptionsObject() const { return *FAutoCorrectOptions; }
  void SetEditorsManager(IdxSpellCheckerEditorsManager* AManager) { FEditorsManager = AManager; }
  IdxSpellCheckerEditorsManager* EditorsManager() const { return FEditorsManager; }
  // Dialog checks running now; check as you type pauses while it is not 0.
  const std::atomic<int32_t>& ManualCheckCount() const { return FManualCheckCount; }
  void BeginManualCheck();
  void EndManualCheck();

  // --- IdxSpellChecker, IdxSpellChecker2
  void CheckFinish() override;
  void CheckStart(void* AControl) override;
  void DrawMisspellings(void* AControl) override;
  bool IsCheckingManually() const override;
  void KeyPress(Char AKey) override;
  void LayoutChanged(void* AControl) override;
  bool QueryPopup(void* AControl, const TPoint& APoint) override;
  void SelectionChanged(void* AControl) override;
  void TextChanged(void* AControl) override;
  void UndoLastRule() override;
  void KeyDown(void* AControl, uint16_t AKey, uint32_t AShift) override;
  void KeyUp(void* AControl, uint16_t AKey, uint32_t AShift) override;

  // --- notifications (UI thread)
  void SpellingChanged(TdxChangeType AChangeType);
  void DictionaryChanged(TdxCustomSpellCheckerDictionary* ADictionary);
  // A background load of ADictionary ended with it loaded.
  void BackgroundLoadCompleted(TdxCustomSpellCheckerDictionary* ADictionary);
  // A background load raised: shown as the program shows errors of queued work.
  void ReportLoadError(std::exception_ptr AError);

  // --- IdxSpellChecker3
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* CheckAsYouTypeOptions() const override {
    return FCheckAsYouTypeOptions.get();
  }
  const TdxSpellCheckerCustomAutoCorrectOptions* AutoCorrectOptions() const override {
    return FAutoCorrectOptions.get();
  }
  bool AutoCorrect(void* AControl, IdxSpellCheckTextController& AController,
                   TdxSpellCheckerAutoCorrectWordInfo& AInfo) override;
  bool CheckRange(void* AControl, IdxSpellCheckTextController& AController,
                  const TdxSpellCheckerPositionPtr& AStart, const TdxSpellCheckerPositionPtr& AFinish,
                  const String& APrevWord, const TErrorCallback& ACallback) override;
  std::vector<String> GetSuggestions(const String& AWord) override;
  // The suggestions a former request left in the cache, without a search; false when none did.
  // Typing asks this, so that a key press never waits for a suggestion search.
  bool GetCachedSuggestions(const String& AWord, std::vector<String>& ASuggestions);
  bool IsDialogCheckMode() const override { return FCheckMode != nullptr; }
  void AddWordToUserDictionary(const String& AWord) override;
  bool HasEnabledUserDictionary() const override { return FindFirstEnabledUserDictionary() != nullptr; }
  void AddToIgnoreOnceList(void* AControl, const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                           const TdxSpellCheckerPositionPtr& AFinish) override;
  void AddWordToIgnoreList(const String& AWord) override;
  TListenerToken AddDialogCheckModeChangeListener(IdxSpellChecker3::TNotifyEvent AListener) override;
  void RemoveDialogCheckModeChangeListener(TListenerToken AToken) override;
  TListenerToken AddSpellingOptionsChangedListener(IdxSpellChecker3::TNotifyEvent AListener) override;
  void RemoveSpellingOptionsChangedListener(TListenerToken AToken) override;
  void RegisterIgnoreList(void* AControl, std::shared_ptr<IdxSpellCheckerIgnoreList> AList) override;
  void UnregisterIgnoreList(void* AControl) override;

  // --- events
  std::function<void(TdxUserSpellCheckerDictionary& ADictionary, const String& AWord, bool& AHandled)>
      OnAddWord;
  TNotifyEvent OnAfterCheck;
  TNotifyEvent OnBeforeCheck;
  std::function<void(TdxCustomSpellChecker& ASender, const String& AWord, bool& AValid, bool& AHandled)>
      OnCheckWord;
  TNotifyEvent OnEnabledDictionariesLoaded;
  std::function<void(TdxCustomSpellChecker& ASender, const String& AWord,
                     TdxSpellCheckerSuggestionList& AList)>
      OnGetSuggestions;
  std::function<void(TdxCustomSpellChecker& ASender, bool& AHandled)> OnSpellingComplete;

 private:
  bool IsValidWordCore(const String& AWord, TdxSpellCheckerRules& ARules, TdxSpellCheckerSpellingCode& ACode);
  void SpellingCompleteNotice();
  void RunDialogCheck(IdxSpellCheckerAdapter& AAdapter);
  void DoDialogCheckModeChanged();

  IdxSpellCheckerDialogs* FDialogs;  // not owned
  platform::UiThreadQueue* FQueue;   // not owned
  std::vector<std::unique_ptr<TdxCustomSpellCheckerDictionary>> FDictionaryItems;
  std::unique_ptr<TdxSpellCheckerSpellingOptions> FSpellingOptions;
  TdxSpellCheckerCustomOptions::TChangedEvent::Token FSpellingOptionsToken{};
  std::unique_ptr<TdxSpellCheckerReplacementList> FChangeList;
  std::unique_ptr<TdxSpellCheckerWordList> FDeleteList;
  std::unique_ptr<TdxSpellCheckerWordList> FIgnoreList;
  // Per control; the layout worker asks for a control's list while it checks.
  std::map<void*, std::shared_ptr<IdxSpellCheckerIgnoreList>> FIgnoreOnceLists;
  mutable std::mutex FIgnoreOnceListsLock;
  class TCheckingLock {
   public:
    explicit TCheckingLock(const TdxCustomSpellChecker& AChecker);
    ~TCheckingLock();
    TCheckingLock(const TCheckingLock&) = delete;
    TCheckingLock& operator=(const TCheckingLock&) = delete;

   private:
    std::shared_lock<std::shared_mutex> FLock;
  };
  mutable std::shared_mutex FCheckingLock;
  // The check-as-you-type worker fills the cache while the UI thread reads it.
  std::mutex FSuggestionCacheLock;
  TdxSpellCheckerSuggestionCache FSuggestionCache{256};
  TdxStringSimilarityCalculator FSimilarity;
  TdxSpellCheckerAbstractCheckMode* FCheckMode = nullptr;  // the running dialog session's, not owned
  int32_t FLastDialogResult = 0;
  int32_t FMetaphoneDistance = 3;
  TdxSpellCheckerSpellingFormType FSpellingFormType = TdxSpellCheckerSpellingFormType::sftOutlook;
  bool FUseThreadedLoad = false;
  bool FCheckGroupMode = false;
  std::unique_ptr<TdxSpellCheckerCheckAsYouTypeOptions> FCheckAsYouTypeOptions;
  std::unique_ptr<TdxSpellCheckerAutoCorrectOptions> FAutoCorrectOptions;
  TdxSpellCheckerCustomOptions::TChangedEvent::Token FCheckAsYouTypeOptionsToken{};
  IdxSpellCheckerEditorsManager* FEditorsManager = nullptr;  // not owned
  std::atomic<int32_t> FManualCheckCount{0};
  bool FCheckingContainer = false;
  platform::MulticastEvent<void*> FOnDialogCheckModeChanged;
  platform::MulticastEvent<void*> FOnSpellingOptionsChanged;
};
