#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/String.h"

class TdxRtfImporter;

// A keyword handler gets the reader, the parameter (0 when the word had none) and whether one
// was given. Handlers keep no state: everything they change is reached through the reader.
using TdxTranslateKeywordEvent = void (*)(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                          bool AHasParameter);
using TdxTranslateControlCharEvent = void (*)(TdxRtfImporter& AImporter, Char ACh);

// Keyword -> handler. Matching is exact and case-sensitive ("B" is not "b"); registering a
// keyword twice raises "Duplicates not allowed". Built once and only read afterwards.
class TdxKeywordTranslatorTable {
 public:
  void Add(std::string_view AKeyword, TdxTranslateKeywordEvent AHandler);
  TdxTranslateKeywordEvent Find(std::string_view AKeyword) const;
  size_t Count() const { return FItems.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view AKey) const { return std::hash<std::string_view>()(AKey); }
  };
  std::unordered_map<std::string, TdxTranslateKeywordEvent, Hash, std::equal_to<>> FItems;
};

class TdxControlCharTranslatorTable {
 public:
  void Add(Char ACh, TdxTranslateControlCharEvent AHandler);
  TdxTranslateControlCharEvent Find(Char ACh) const;

 private:
  std::unordered_map<Char, TdxTranslateControlCharEvent> FItems;
};

// What receives everything the parser reads inside a group: characters, decoded text blocks,
// binary bytes, control words and control symbols. The reader calls only the non-virtual entry
// points, which remember that the destination received something.
class TdxRichEditRtfDestinationBase {
 public:
  explicit TdxRichEditRtfDestinationBase(TdxRtfImporter* AImporter);
  virtual ~TdxRichEditRtfDestinationBase() = default;
  TdxRichEditRtfDestinationBase(const TdxRichEditRtfDestinationBase&) = delete;
  TdxRichEditRtfDestinationBase& operator=(const TdxRichEditRtfDestinationBase&) = delete;

  TdxRtfImporter* Importer() const { return FImporter; }
  bool NonEmpty() const { return FNonEmpty; }

  void ProcessChar(Char ACh);
  void ProcessBinChar(uint8_t AByte);
  void ProcessControlChar(Char ACh);
  bool ProcessKeyword(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter);
  void ProcessText(const String& AText);
  void BeforeNestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination);

  // Whether decoded text may come as a whole string through ProcessTextCore.
  virtual bool CanProcessTextBlock() const { return false; }
  // The destination of a group opened inside this one.
  virtual std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() = 0;
  virtual void IncreaseGroupLevel() {}
  virtual void AfterPopRtfState() {}
  virtual void BeforePopRtfState() {}
  virtual void NestedGroupFinished(TdxRichEditRtfDestinationBase*) {}
  // Skip destinations keep the remainder of an ignorable group out of the document.
  virtual bool IsSkipDestination() const { return false; }

  // What the reader counts for the destination of an open group: the object itself (no
  // destination class is larger than ObjectBytes, as the files defining them check) and what it
  // alone holds beyond it, not what it shares with the groups around it.
  static constexpr size_t ObjectBytes = 128;
  size_t HeldBytes() const { return ObjectBytes + OwnedBytes(); }

  // The tables every destination falls back to.
  static const TdxKeywordTranslatorTable& DefaultKeywordHT();
  static const TdxControlCharTranslatorTable& DefaultControlCharHT();

 protected:
  virtual void ProcessBinCharCore(uint8_t) {}
  virtual void ProcessCharCore(Char) {}
  // The class table first, then the default one; unknown symbols are ignored.
  virtual void ProcessControlCharCore(Char ACh);
  // The class table first, then the default one; false when neither knows the keyword.
  virtual bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter);
  virtual void ProcessTextCore(const String&) {}
  virtual void BeforeNestedGroupFinishedCore(TdxRichEditRtfDestinationBase*) {}
  virtual const TdxControlCharTranslatorTable* GetControlCharHT() const { return nullptr; }
  virtual const TdxKeywordTranslatorTable* GetKeywordHT() const { return nullptr; }
  // The bytes of what the destination keeps for itself alone (text, data), beyond its object.
  virtual size_t OwnedBytes() const { return 0; }
  // The bytes a string holds on the heap.
  static size_t StringBytes(const String& AText) { return AText.capacity() * sizeof(Char); }
  static size_t StringBytes(const std::string& AText) { return AText.capacity(); }

 private:
  TdxRtfImporter* FImporter;  // not owned
  bool FNonEmpty = false;
};

// Drops a whole group (an ignorable group whose first keyword is unknown, and the groups the
// reader does not read). Only "bin" is handled, so binary data never reaches the parser as text.
class TdxSkipDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool IsSkipDestination() const override { return true; }

 protected:
  void ProcessControlCharCore(Char) override {}
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
};

// Whether the objects of the given destination classes fit what the reader counts for one; each
// file that defines destinations checks its own.
template <class... TDestinations>
constexpr bool FitsRtfDestinationObjectBytes() {
  return ((sizeof(TDestinations) <= TdxRichEditRtfDestinationBase::ObjectBytes) && ...);
}

// Handlers shared by the text destinations' tables.
struct TdxRtfSharedHandlers {
  // "u": the parameter as a 16-bit value; in a run of a symbol font F020-F0FF are its characters
  // 20-FF.
  static void UnicodeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter);
  // "u" where F020-F0FF are always symbol-font characters 20-FF: a list level's text, whose font
  // the level gives only after it.
  static void SymbolUnicodeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                          bool AHasParameter);
  // "uc": the number of fallback units after each Unicode character.
  static void UnicodeCountKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                         bool AHasParameter);
  // An escaped character ("\\", "\{", "\}") is text.
  static void EscapedCharHandler(TdxRtfImporter& AImporter, Char ACh);
  // "\'": the next two bytes are a hexadecimal byte.
  static void SwitchToHexCharHandler(TdxRtfImporter& AImporter, Char ACh);
  // The value of a hexadecimal digit of either case; -1 for any other character.
  static int HexDigitValue(Char ACh);
};
