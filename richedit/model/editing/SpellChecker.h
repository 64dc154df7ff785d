#pragma once

// What the editing control, the adapters of edit controls and the spelling engine share, with no
// knowledge of any dictionary: positions in a text, the controller a text is walked through,
// spelling errors, the two option groups and the process-wide registries.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "platform/core/String.h"

class IdxSpellCheckerPosition;
using TdxSpellCheckerPositionPtr = std::shared_ptr<const IdxSpellCheckerPosition>;

// A position in a text. A position is a value: every operation that yields a position makes a new
// one.
class IdxSpellCheckerPosition {
 public:
  virtual ~IdxSpellCheckerPosition() = default;
  virtual TdxSpellCheckerPositionPtr Add(const IdxSpellCheckerPosition& APosition) const = 0;
  // Negative, zero or positive.
  virtual int32_t CompareWith(const IdxSpellCheckerPosition& APosition) const = 0;
  virtual bool Equals(const IdxSpellCheckerPosition* AObject) const = 0;
  virtual TdxSpellCheckerPositionPtr GetPrevious() const = 0;
  virtual TdxSpellCheckerPositionPtr GetNext() const = 0;
  virtual TdxSpellCheckerPositionPtr Subtract(const IdxSpellCheckerPosition& APosition) const = 0;
  virtual int32_t ToInteger() const = 0;
};

// The base of positions over one representation T of the actual position; it exists on integer
// offsets and on the document model's positions, from which the editing control derives the
// positions of a document's text.
template <typename T>
class TdxSpellCheckerPosition : public IdxSpellCheckerPosition {
 public:
  virtual T GetActualPosition() const = 0;
  virtual int32_t GetPositionHash() const = 0;
  virtual void SetActualPosition(const T& AValue) = 0;
  // The position minus itself.
  virtual TdxSpellCheckerPositionPtr GetZero() const { return Subtract(*this); }
  virtual TdxSpellCheckerPositionPtr Clone() const = 0;

  bool Equals(const IdxSpellCheckerPosition* AObject) const override {
    if (AObject == this) return true;
    return AObject != nullptr && Compare(this, AObject) == 0;
  }
  int32_t GetHashCode() const { return GetPositionHash(); }
  bool IsZero() const { return Compare(GetZero().get(), this) == 0; }
  bool IsNegative() const { return IsLess(this, GetZero().get()); }
  bool IsPositive() const { return IsGreater(this, GetZero().get()); }

  // Absent positions compare equal; an absent one against a present one answers the present
  // one's comparison with the start of the text, as if the absent one stood there.
  static int32_t Compare(const IdxSpellCheckerPosition* APosition1,
                         const IdxSpellCheckerPosition* APosition2);
  static bool IsGreater(const IdxSpellCheckerPosition* A, const IdxSpellCheckerPosition* B) {
    return Compare(A, B) > 0;
  }
  static bool IsLess(const IdxSpellCheckerPosition* A, const IdxSpellCheckerPosition* B) {
    return Compare(A, B) < 0;
  }
  static bool IsGreaterOrEqual(const IdxSpellCheckerPosition* A, const IdxSpellCheckerPosition* B) {
    return Compare(A, B) >= 0;
  }
  static bool IsLessOrEqual(const IdxSpellCheckerPosition* A, const IdxSpellCheckerPosition* B) {
    return Compare(A, B) <= 0;
  }
};

// A 0-based character offset.
class TdxSpellCheckerIntegerPosition : public TdxSpellCheckerPosition<int32_t> {
 public:
  explicit TdxSpellCheckerIntegerPosition(int32_t AValue) : FValue(AValue) {}
  static TdxSpellCheckerPositionPtr Create(int32_t AValue) {
    return std::make_shared<const TdxSpellCheckerIntegerPosition>(AValue);
  }

  int32_t GetActualPosition() const override { return FValue; }
  int32_t GetPositionHash() const override { return FValue; }
  void SetActualPosition(const int32_t& AValue) override { FValue = AValue; }
  int32_t CompareWith(const IdxSpellCheckerPosition& APosition) const override;
  TdxSpellCheckerPositionPtr GetPrevious() const override { return Create(FValue - 1); }
  TdxSpellCheckerPositionPtr GetNext() const override { return Create(FValue + 1); }
  TdxSpellCheckerPositionPtr Add(const IdxSpellCheckerPosition& APosition) const override;
  TdxSpellCheckerPositionPtr Clone() const override { return Create(FValue); }
  TdxSpellCheckerPositionPtr Subtract(const IdxSpellCheckerPosition& APosition) const override;
  int32_t ToInteger() const override { return FValue; }

 private:
  int32_t FValue;
};

// How the spelling engine reads and walks a text.
class IdxSpellCheckTextController {
 public:
  virtual ~IdxSpellCheckTextController() = default;
  virtual TdxSpellCheckerPositionPtr MakePosition(int32_t AValue) const = 0;
  virtual bool GetNextWord(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual TdxSpellCheckerPositionPtr GetSentenceFinishPosition(const TdxSpellCheckerPositionPtr& APos) = 0;
  virtual TdxSpellCheckerPositionPtr GetSentenceStartPosition(const TdxSpellCheckerPositionPtr& APos) = 0;
  virtual TdxSpellCheckerPositionPtr GetWordFinishPosition(const TdxSpellCheckerPositionPtr& APos) = 0;
  virtual TdxSpellCheckerPositionPtr GetWordStartPosition(const TdxSpellCheckerPositionPtr& APos) = 0;
  virtual String GetWord(const TdxSpellCheckerPositionPtr& AStart,
                         const TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual bool IsRangeEditable(const TdxSpellCheckerPositionPtr& AStart,
                               const TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual void SetSpellingArea(const TdxSpellCheckerPositionPtr& AStart,
                               const TdxSpellCheckerPositionPtr& AFinish) = 0;
};

// A controller over one string; the text parsers of the spelling engine supply the word and
// sentence walk. Indexes are 1-based: a position P stands for index P + 1, an absent one for 1.
class TdxSpellCheckCustomSimpleTextController : public IdxSpellCheckTextController {
 public:
  explicit TdxSpellCheckCustomSimpleTextController(const String& AText) : FText(AText) {}

  const String& Text() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }
  int32_t SpellingAreaStart() const { return FSpellingAreaStart; }
  int32_t SpellingAreaFinish() const { return FSpellingAreaFinish; }

  TdxSpellCheckerPositionPtr MakePosition(int32_t AValue) const final {
    return TdxSpellCheckerIntegerPosition::Create(AValue);
  }
  // The characters from AStart up to, not including, AFinish; empty when AFinish lies before AStart
  // or either lies outside the text.
  String GetWord(const TdxSpellCheckerPositionPtr& AStart,
                 const TdxSpellCheckerPositionPtr& AFinish) override;
  bool IsRangeEditable(const TdxSpellCheckerPositionPtr&, const TdxSpellCheckerPositionPtr&) override {
    return true;
  }
  // The area is held inside the text: a start before it is 0, a finish before the start is the
  // start, a finish past the end is the length.
  void SetSpellingArea(const TdxSpellCheckerPositionPtr& AStart,
                       const TdxSpellCheckerPositionPtr& AFinish) override;

 private:
  int32_t FSpellingAreaFinish = 0;
  int32_t FSpellingAreaStart = 0;
  String FText;
};

enum class TdxSpellingError : uint8_t { seUnknown = 0, seMisspelling = 1, seRepeating = 2, seSyntax = 3 };

class IdxSpellingErrorInfo {
 public:
  virtual ~IdxSpellingErrorInfo() = default;
  virtual TdxSpellingError GetError() const = 0;
  virtual String GetWord() const = 0;
  virtual TdxSpellCheckerPositionPtr GetWordEndPosition() const = 0;
  virtual TdxSpellCheckerPositionPtr GetWordStartPosition() const = 0;
};

class TdxSpellingErrorInfo : public IdxSpellingErrorInfo {
 public:
  TdxSpellingErrorInfo(const String& AWord, TdxSpellCheckerPositionPtr AStart,
                       TdxSpellCheckerPositionPtr AEnd, TdxSpellingError AError)
      : FError(AError),
        FWord(AWord),
        FWordEndPosition(std::move(AEnd)),
        FWordStartPosition(std::move(AStart)) {}
  TdxSpellingError GetError() const override { return FError; }
  String GetWord() const override { return FWord; }
  TdxSpellCheckerPositionPtr GetWordEndPosition() const override { return FWordEndPosition; }
  TdxSpellCheckerPositionPtr GetWordStartPosition() const override { return FWordStartPosition; }

 private:
  TdxSpellingError FError;
  String FWord;
  TdxSpellCheckerPositionPtr FWordEndPosition;
  TdxSpellCheckerPositionPtr FWordStartPosition;
};

// --- option groups ------------------------------------------------------------------------------

class TdxSpellCheckerCustomOptions {
 public:
  using TChangedEvent = platform::MulticastEvent<TdxSpellCheckerCustomOptions*>;
  explicit TdxSpellCheckerCustomOptions(void* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpellCheckerCustomOptions() = default;
  TdxSpellCheckerCustomOptions(const TdxSpellCheckerCustomOptions&) = delete;
  TdxSpellCheckerCustomOptions& operator=(const TdxSpellCheckerCustomOptions&) = delete;

  void* Owner() const { return FOwner; }
  virtual void Assign(const TdxSpellCheckerCustomOptions& ASource) = 0;
  void Changed() { DoChanged(); }
  TChangedEvent::Token AddChangedHandler(TChangedEvent::Handler AHandler) {
    return FOnChanged.Subscribe(std::move(AHandler));
  }
  void RemoveChangedHandler(TChangedEvent::Token AToken) { FOnChanged.Unsubscribe(AToken); }

 protected:
  virtual void InitializeOptions() {}
  virtual void DoChanged() {
    if (!FOnChanged.Empty()) FOnChanged.Invoke(this);
  }
  // The group was switched on or off; the spelling component tells its manager.
  virtual void ActiveChanged() = 0;

  template <typename TValue>
  void SetOption(TValue& AField, const TValue& AValue, bool AIsActive = false) {
    if (AField == AValue) return;
    AField = AValue;
    if (AIsActive) ActiveChanged();
    Changed();
  }

 private:
  void* FOwner;  // not owned
  TChangedEvent FOnChanged;
};

enum class TdxSpellCheckerPopupMenuItem : uint8_t {
  scmiAddToDictionary = 0,
  scmiAutoCorrect = 1,
  scmiDelete = 2,
  scmiIgnoreAll = 3,
  scmiSpelling = 4,
  scmiSuggestions = 5,
  scmiIgnore = 6,
};
using TdxSpellCheckerPopupMenuItems = platform::Set<TdxSpellCheckerPopupMenuItem, 8>;
// Every item of the menu, the default of the check-as-you-type options.
inline TdxSpellCheckerPopupMenuItems AllSpellCheckerPopupMenuItems() {
  using I = TdxSpellCheckerPopupMenuItem;
  return {I::scmiAddToDictionary, I::scmiAutoCorrect, I::scmiDelete, I::scmiIgnoreAll,
          I::scmiSpelling,        I::scmiSuggestions, I::scmiIgnore};
}

enum class TdxSpellCheckerUnderlineStyle : uint8_t { usAuto, usWavyLine, usLine };

class TdxSpellCheckerCustomCheckAsYouTypeOptions : public TdxSpellCheckerCustomOptions {
 public:
  static constexpr TdxAlphaColor DefaultUnderlineColor = 0xFFFF0000;
  explicit TdxSpellCheckerCustomCheckAsYouTypeOptions(void* AOwner);

  bool Active() const { return FActive; }
  void SetActive(bool AValue) { SetOption(FActive, AValue, true); }
  TdxSpellCheckerPopupMenuItems PopupMenuItems() const { return FPopupMenuItems; }
  void SetPopupMenuItems(TdxSpellCheckerPopupMenuItems AValue) { SetOption(FPopupMenuItems, AValue); }
  int32_t SuggestionCount() const { return FSuggestionCount; }
  void SetSuggestionCount(int32_t AValue) { SetOption(FSuggestionCount, AValue); }
  TdxAlphaColor UnderlineColor() const { return FUnderlineColor; }
  void SetUnderlineColor(TdxAlphaColor AValue) { SetOption(FUnderlineColor, AValue); }
  TdxSpellCheckerUnderlineStyle UnderlineStyle() const { return FUnderlineStyle; }
  void SetUnderlineStyle(TdxSpellCheckerUnderlineStyle AValue) { SetOption(FUnderlineStyle, AValue); }

  // Copies everything but Active, then reports the change.
  void Assign(const TdxSpellCheckerCustomOptions& ASource) override;

 protected:
  void InitializeOptions() override;

 private:
  bool FActive = false;
  TdxSpellCheckerPopupMenuItems FPopupMenuItems;
  int32_t FSuggestionCount = 0;
  TdxAlphaColor FUnderlineColor = 0;
  TdxSpellCheckerUnderlineStyle FUnderlineStyle = TdxSpellCheckerUnderlineStyle::usAuto;
};

class TdxSpellCheckerAutoCorrectExceptions;
class TdxSpellCheckerAutoCorrectReplacementList;

class TdxSpellCheckerCustomAutoCorrectOptions : public TdxSpellCheckerCustomOptions {
 public:
  explicit TdxSpellCheckerCustomAutoCorrectOptions(void* AOwner);
  ~TdxSpellCheckerCustomAutoCorrectOptions() override;

#define DX_AUTO_CORRECT_OPTION(Name, IsActive) \
  bool Name() const { return F##Name; }        \
  void Set##Name(bool AValue) { SetOption(F##Name, AValue, IsActive); }
  DX_AUTO_CORRECT_OPTION(Active, true)
  DX_AUTO_CORRECT_OPTION(AutomaticallyUseSuggestions, false)
  DX_AUTO_CORRECT_OPTION(CorrectCapsLock, false)
  DX_AUTO_CORRECT_OPTION(CorrectInitialCaps, false)
  DX_AUTO_CORRECT_OPTION(CorrectSentenceCaps, false)
  DX_AUTO_CORRECT_OPTION(DisableCapsLock, false)
  DX_AUTO_CORRECT_OPTION(ReplaceTextAsYouType, false)
#undef DX_AUTO_CORRECT_OPTION

  TdxSpellCheckerAutoCorrectExceptions& FirstLetterExceptions() const { return *FFirstLetterExceptions; }
  TdxSpellCheckerAutoCorrectExceptions& InitialCapsExceptions() const { return *FInitialCapsExceptions; }
  TdxSpellCheckerAutoCorrectReplacementList& Replacements() const { return *FReplacements; }

  // Copies Active and the six flags, not the lists; reports nothing.
  void Assign(const TdxSpellCheckerCustomOptions& ASource) override;

  // The add filters of the two exception lists: an abbreviation is stored in lower case with its
  // closing full stop; a word with two leading capitals as two capitals and lower case.
  static void DoFirstLetterExceptionAdd(String& AException, bool& AAllow);
  static void DoInitialCapsExceptionAdd(String& AException, bool& AAllow);

 protected:
  void InitializeOptions() override;

 private:
  bool FActive = false;
  bool FAutomaticallyUseSuggestions = false;
  bool FCorrectCapsLock = false;
  bool FCorrectInitialCaps = false;
  bool FCorrectSentenceCaps = false;
  bool FDisableCapsLock = false;
  bool FReplaceTextAsYouType = false;
  std::unique_ptr<TdxSpellCheckerAutoCorrectExceptions> FFirstLetterExceptions;
  std::unique_ptr<TdxSpellCheckerAutoCorrectExceptions> FInitialCapsExceptions;
  std::unique_ptr<TdxSpellCheckerAutoCorrectReplacementList> FReplacements;
};

// --- auto-correct records -----------------------------------------------------------------------

struct TdxSpellCheckerAutoCorrectWordRange {
  String Replacement;
  int32_t SelStart = 0;
  int32_t SelLength = 0;
  int32_t NewSelStart = 0;
  bool operator==(const TdxSpellCheckerAutoCorrectWordRange&) const = default;
};

// The interfaces below are declared here, where the editing control, the adapters and the
// spelling engine meet; their operations are fixed by the spelling engine and the controls
// that implement and call them.
// What the spelling rules see of the text around the word they judge.
class IdxSpellCheckerCheckModeHelper {
 public:
  virtual ~IdxSpellCheckerCheckModeHelper() = default;
  // The word before the one being judged; empty when there is none.
  virtual void GetPrevWord(String& AWord) = 0;
  virtual bool WordExists(const String& AWord) = 0;
};

// The words one control ignores once.
class IdxSpellCheckerIgnoreList {
 public:
  virtual ~IdxSpellCheckerIgnoreList() = default;
  virtual void Add(const String& AWord) = 0;
  virtual void Add(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                   const TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual void Clear() = 0;
  virtual bool Contains(const String& AWord) = 0;
  virtual bool Contains(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                        const TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual void Remove(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                      const TdxSpellCheckerPositionPtr& AFinish) = 0;
};

// A text controller that can be told which characters besides letters and digits make up words.
class IdxSpellCheckerMeaningfulCharacters {
 public:
  virtual ~IdxSpellCheckerMeaningfulCharacters() = default;
  virtual void UpdateMeaningfulCharacters(const String& AValue) = 0;
};

class IdxSpellCheckerAutoCorrectCustomRule {
 public:
  virtual ~IdxSpellCheckerAutoCorrectCustomRule() = default;
  // The correction of this rule reached the text.
  virtual void AfterCorrect() {}
  // The user took a correction of this rule back (a rule may then learn the word as an exception).
  virtual void Undo() {}
  virtual void CorrectionUndone() { Undo(); }
};

struct TdxSpellCheckerAutoCorrectWordInfo {
  Char LastKey = 0;
  int32_t CursorLogPosition = 0;
  TdxSpellCheckerPositionPtr SpellingAreaFinish;
  TdxSpellCheckerPositionPtr SpellingAreaStart;
  String Word;
  TdxSpellCheckerPositionPtr WordPositionFinish;
  TdxSpellCheckerPositionPtr WordPositionStart;
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> Rule;

  TdxSpellCheckerAutoCorrectWordInfo() = default;
  TdxSpellCheckerAutoCorrectWordInfo(const TdxSpellCheckerAutoCorrectWordRange& AWordRange,
                                     const IdxSpellCheckTextController& ATextController);
  // Everything but the rule back to its start.
  void Reset();
  TdxSpellCheckerAutoCorrectWordRange ToWordRange() const;
};

// One rule of the auto-correct engine.
class IdxSpellCheckerAutoCorrectRule : public IdxSpellCheckerAutoCorrectCustomRule {
 public:
  virtual bool GetActive() const = 0;
  // True when the rule changes the word; it may change AInfo.
  virtual bool IsCheckWord(IdxSpellCheckTextController& AController,
                           TdxSpellCheckerAutoCorrectWordInfo& AInfo) = 0;
  // No later rule runs after this one applied.
  virtual bool IsTerminating() const = 0;
  virtual bool IsWordDelimiter(Char AChar) const = 0;
};

// --- registries ---------------------------------------------------------------------------------

// What edit controls tell the spell checker as the user works in them; it passes each to its
// check-as-you-type and auto-correct managers. A control is an opaque key, as below.
class IdxSpellCheckerAdaptable;

class IdxSpellChecker {
 public:
  virtual ~IdxSpellChecker() = default;
  virtual void CheckFinish() {}
  virtual void CheckStart(void* /*AControl*/) {}
  virtual void DrawMisspellings(void* /*AControl*/) {}
  // Check as you type is on and a dialog check runs.
  virtual bool IsCheckingManually() const { return false; }
  virtual void KeyPress(Char /*AKey*/) {}
  virtual void LayoutChanged(void* /*AControl*/) {}
  // Shows the menu of the misspelled word at APoint ((-1, -1): at the caret); false when there is none.
  virtual bool QueryPopup(void* /*AControl*/, const TPoint& /*APoint*/) { return false; }
  virtual void SelectionChanged(void* /*AControl*/) {}
  virtual void TextChanged(void* /*AControl*/) {}
  virtual void UndoLastRule() {}
};
class IdxSpellChecker2 {
 public:
  virtual ~IdxSpellChecker2() = default;
  virtual void KeyDown(void* /*AControl*/, uint16_t /*AKey*/, uint32_t /*AShift*/) {}
  virtual void KeyUp(void* /*AControl*/, uint16_t /*AKey*/, uint32_t /*AShift*/) {}
};
// What the editing control asks of the spell checker. A control is an opaque key (never
// dereferenced by the spell checker). The defaults answer as a spell checker without
// dictionaries would, so that a partial double in a test stays valid.
class IdxSpellChecker3 {
 public:
  using TErrorCallback = std::function<bool(const IdxSpellingErrorInfo& AError)>;
  using TNotifyEvent = std::function<void(void* ASender)>;
  using TListenerToken = uint64_t;

  virtual ~IdxSpellChecker3() = default;
  // How misspelled words are underlined while typing; none: the painters' default red wave.
  virtual const TdxSpellCheckerCustomCheckAsYouTypeOptions* CheckAsYouTypeOptions() const { return nullptr; }
  virtual const TdxSpellCheckerCustomAutoCorrectOptions* AutoCorrectOptions() const { return nullptr; }
  // Runs the auto-correct rules over AInfo, the word before a typed blank; true when one applied
  // (AInfo then holds the changed word and the rule).
  virtual bool AutoCorrect(void* /*AControl*/, IdxSpellCheckTextController& /*AController*/,
                           TdxSpellCheckerAutoCorrectWordInfo& /*AInfo*/) {
    return false;
  }
  // Reports every error of the range AStart..AFinish to ACallback, which answers whether to go on;
  // true when the range was checked to its end. APrevWord is the word before the range.
  virtual bool CheckRange(void* /*AControl*/, IdxSpellCheckTextController& /*AController*/,
                          const TdxSpellCheckerPositionPtr& /*AStart*/,
                          const TdxSpellCheckerPositionPtr& /*AFinish*/, const String& /*APrevWord*/,
                          const TErrorCallback& /*ACallback*/) {
    return true;
  }
  virtual std::vector<String> GetSuggestions(const String& /*AWord*/) { return {}; }
  // Clears the control's ignore-once list and runs the spelling dialog over the control.
  virtual void Check(void* /*AControl*/) {}
  // The same over a control the adapter registry knows by its class (the editor control).
  virtual void Check(IdxSpellCheckerAdaptable& /*AControl*/) {}
  virtual bool IsDialogCheckMode() const { return false; }
  virtual void AddWordToUserDictionary(const String& /*AWord*/) {}
  virtual bool HasEnabledUserDictionary() const { return false; }
  virtual void AddToIgnoreOnceList(void* /*AControl*/, const String& /*AWord*/,
                                   const TdxSpellCheckerPositionPtr& /*AStart*/,
                                   const TdxSpellCheckerPositionPtr& /*AFinish*/) {}
  virtual void AddWordToIgnoreList(const String& /*AWord*/) {}
  virtual TListenerToken AddDialogCheckModeChangeListener(TNotifyEvent /*AListener*/) { return 0; }
  virtual void RemoveDialogCheckModeChangeListener(TListenerToken /*AToken*/) {}
  virtual TListenerToken AddSpellingOptionsChangedListener(TNotifyEvent /*AListener*/) { return 0; }
  virtual void RemoveSpellingOptionsChangedListener(TListenerToken /*AToken*/) {}
  virtual void RegisterIgnoreList(void* /*AControl*/, std::shared_ptr<IdxSpellCheckerIgnoreList> /*AList*/) {}
  virtual void UnregisterIgnoreList(void* /*AControl*/) {}
};

// The spell checker of the process. Listeners hear of every change, in registration order.
class TdxSpellCheckerInstance {
 public:
  using TListener = std::function<void(void* ASender)>;
  using TToken = uint64_t;

  // AInstance answers each of the three interfaces it implements; none clears all three.
  template <typename TInstance>
  static void SetInstance(const std::shared_ptr<TInstance>& AInstance) {
    SetInstanceCore(std::dynamic_pointer_cast<IdxSpellChecker>(AInstance),
                    std::dynamic_pointer_cast<IdxSpellChecker2>(AInstance),
                    std::dynamic_pointer_cast<IdxSpellChecker3>(AInstance), AInstance.get());
  }
  static void SetInstance(std::nullptr_t) { SetInstanceCore(nullptr, nullptr, nullptr, nullptr); }
  static std::shared_ptr<IdxSpellChecker> CurrentSpellChecker();
  static std::shared_ptr<IdxSpellChecker2> CurrentSpellChecker2();
  static std::shared_ptr<IdxSpellChecker3> CurrentSpellChecker3();
  // A listener registered twice is called twice.
  static TToken RegisterListener(TListener AListener);
  static void UnregisterListener(TToken AToken);

 private:
  static void SetInstanceCore(std::shared_ptr<IdxSpellChecker> A1, std::shared_ptr<IdxSpellChecker2> A2,
                              std::shared_ptr<IdxSpellChecker3> A3, void* ASender);
};

// What an edit control is, for the adapter registry: a class with its ancestor.
struct TdxSpellCheckerControlClass {
  const char* Name;
  const TdxSpellCheckerControlClass* Parent;  // none at the root
};

// How a check reaches one edit control: its text through a controller, its selection, and the
// replacement of text. The defaults describe a control without text that cannot be edited.
class IdxSpellCheckerAdapter {
 public:
  virtual ~IdxSpellCheckerAdapter() = default;
  virtual std::shared_ptr<IdxSpellCheckTextController> CreateController() { return nullptr; }
  virtual bool Edit() { return false; }
  virtual bool HideSelection() const { return false; }
  virtual bool IsReadOnly() const { return true; }
  virtual void GetSelection(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) {
    AStart = AFinish = TdxSpellCheckerIntegerPosition::Create(0);
  }
  // The whole text's bounds.
  virtual void GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) {
    AStart = AFinish = TdxSpellCheckerIntegerPosition::Create(0);
  }
  virtual void Post(bool /*AUpdateValue*/) {}
  // Replaces AStart..AFinish by AText: AFinish becomes the end of the new text and ACheckedFinish
  // moves by the change of length.
  virtual void Replace(TdxSpellCheckerPositionPtr& /*AStart*/, TdxSpellCheckerPositionPtr& /*AFinish*/,
                       const String& /*AText*/, TdxSpellCheckerPositionPtr& /*ACheckedStart*/,
                       TdxSpellCheckerPositionPtr& /*ACheckedFinish*/) {}
  virtual void SetHideSelection(bool /*AValue*/) {}
  virtual void SetSelection(const TdxSpellCheckerPositionPtr& /*AStart*/,
                            const TdxSpellCheckerPositionPtr& /*AFinish*/) {}
  // Gives the controller the control's current text.
  virtual void UpdateController(IdxSpellCheckTextController& /*AController*/) {}
};

// The adapter parts through which the spell checker corrects and checks one edit control. They
// extend the adapter virtually, so that one adapter object can offer both.
class IdxSpellCheckerAutoCorrectAdapter : public virtual IdxSpellCheckerAdapter {
 public:
  virtual void GetCaretPosition(TdxSpellCheckerPositionPtr& APosition) = 0;
  // The control has already inserted the line break when it reports Enter.
  virtual bool IgnoreCaretReturn() = 0;
  // Replaces the word's range by its word and puts the caret at its cursor position, after the
  // key being processed has reached the control.
  virtual void ApplyAutoCorrect(const TdxSpellCheckerAutoCorrectWordInfo& AWordInfo) = 0;
};

class IdxSpellCheckerCheckAsYouTypeAdapter : public virtual IdxSpellCheckerAdapter {
 public:
  // The screen boxes of AStart..AFinish, one per line piece, in the control's coordinates. Called
  // on the thread that owns the control.
  virtual void CalculateWordBounds(const TdxSpellCheckerPositionPtr& AStart,
                                   const TdxSpellCheckerPositionPtr& AFinish, std::vector<TRect>& ABoxes) = 0;
  // The control wants straight underlines (it shows one line only); set by UpdateLineDrawStyle.
  virtual bool IsLineDrawStyleNeeded() = 0;
  virtual bool IsMultiLine() = 0;
  virtual bool ReadOnly() { return IsReadOnly(); }
  // The first and last character offsets the control shows.
  virtual void GetVisibleBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) = 0;
  virtual bool UpdateLineDrawStyle() = 0;
};

// A control that can say whether it supports spelling at all.
class IdxSpellCheckerControl {
 public:
  virtual ~IdxSpellCheckerControl() = default;
  virtual bool SupportsSpelling() const = 0;
};

// An object the adapter registry can look up: its class, whether it has a window yet, and, for
// the inner control of a container, the container that answers for it.
class IdxSpellCheckerAdaptable {
 public:
  virtual ~IdxSpellCheckerAdaptable() = default;
  virtual const TdxSpellCheckerControlClass& SpellCheckerClass() const = 0;
  virtual bool HandleAllocated() const { return true; }
  virtual IdxSpellCheckerAdaptable* Container() const { return nullptr; }
};

using TdxSpellCheckerCreateAdapterProc =
    std::function<std::shared_ptr<IdxSpellCheckerAdapter>(IdxSpellCheckerAdaptable& AObject)>;

class TdxSpellCheckerAdapters {
 public:
  // A class registered already raises "Duplicates not allowed".
  static void Register(const TdxSpellCheckerControlClass& AClass, TdxSpellCheckerCreateAdapterProc AProc);
  static void Unregister(const TdxSpellCheckerControlClass& AClass);
  // The factory of the object's class or its nearest registered ancestor makes the adapter;
  // false when no class of the chain is registered.
  static bool CreateAdapter(IdxSpellCheckerAdaptable& AObject,
                            std::shared_ptr<IdxSpellCheckerAdapter>& AAdapter);
  static bool IsSupported(IdxSpellCheckerAdaptable* AControl);
};
