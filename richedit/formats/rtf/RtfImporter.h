#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/rtf/FontColorTable.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfSectionKeywords.h"
#include "richedit/formats/rtf/RtfStylesAndLists.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxDocumentModelUnitConverter;

class TdxRtfImporter;
class TdxRtfPictureCache;

// Collects text bytes of one code page and converts them in one call when flushed, so that a
// double-byte character given as two hexadecimal bytes decodes whole.
class TdxCodePageCharacterDecoder {
 public:
  static constexpr size_t BufferSize = 4096;
  explicit TdxCodePageCharacterDecoder(int32_t ACodePage) : FCodePage(ACodePage) {}
  virtual ~TdxCodePageCharacterDecoder() = default;
  int32_t CodePage() const { return FCodePage; }
  virtual void ProcessChar(TdxRtfImporter& AImporter, uint8_t AByte);
  virtual void Flush(TdxRtfImporter& AImporter);

 private:
  int32_t FCodePage;
  std::vector<uint8_t> FBytes;  // grows on demand: a group that holds no text costs nothing
};

// The group-scoped reading state: code page with its decoder, Unicode fallback count, deleted
// flag and parent style. Shared by reference between the input position and saved states.
class TdxRtfFormattingInfo {
 public:
  explicit TdxRtfFormattingInfo(int32_t ACodePage);
  std::shared_ptr<TdxRtfFormattingInfo> Clone() const;

  int32_t CodePage() const { return FCodePage; }
  void SetCodePage(int32_t AValue);
  TdxCodePageCharacterDecoder& Decoder() const { return *FDecoder; }
  bool Deleted() const { return FDeleted; }
  void SetDeleted(bool AValue) { FDeleted = AValue; }
  int32_t ParentStyleIndex() const { return FParentStyleIndex; }
  void SetParentStyleIndex(int32_t AValue) { FParentStyleIndex = AValue; }
  int32_t UnicodeCharacterByteCount() const { return FUnicodeCharacterByteCount; }
  // A negative count raises "Invalid RTF file".
  void SetUnicodeCharacterByteCount(int32_t AValue);
  // Whether the run font is a symbol font, whose characters files keep in the private range
  // F020-F0FF as their code plus F000.
  bool SymbolFont() const { return FSymbolFont; }
  void SetSymbolFont(bool AValue) { FSymbolFont = AValue; }

 private:
  int32_t FCodePage;
  std::unique_ptr<TdxCodePageCharacterDecoder> FDecoder;
  bool FDeleted = false;
  int32_t FParentStyleIndex = -1;
  int32_t FUnicodeCharacterByteCount = 1;
  bool FSymbolFont = false;
};

// Which font a font selection sets: the run font, or one of the fonts kept for a class of
// characters (double-byte, low-ANSI, high-ANSI).
enum class TdxRtfFontType : uint8_t {
  Undefined,
  DoubleByteCharactersFont,
  LowAnsiCharactersFont,
  HighAnsiCharactersFont
};

// The paragraph formatting being read: the model's paragraph formatting plus what the file gives
// in its own terms (line spacing as "sl"/"slmult", list, style and the tab stops being defined).
class TdxRtfParagraphFormattingInfo {
 public:
  TdxRtfParagraphFormattingInfo();
  TdxRtfParagraphFormattingInfo(const TdxRtfParagraphFormattingInfo& ASource) { CopyFrom(ASource); }
  TdxRtfParagraphFormattingInfo& operator=(const TdxRtfParagraphFormattingInfo& ASource) {
    if (this != &ASource) CopyFrom(ASource);
    return *this;
  }
  void CopyFrom(const TdxRtfParagraphFormattingInfo& ASource);
  bool operator==(const TdxRtfParagraphFormattingInfo& AOther) const;

  // The line spacing type and value the "sl"/"slmult" pair stands for, into FInfo.
  void CalcLineSpacing(const TdxDocumentModelUnitConverter& AUnitConverter);

  TdxParagraphFormattingInfo FInfo;
  // The properties of FInfo the file set since "pard": only these are the paragraph's own, so
  // that what the file leaves alone shows the paragraph style's value.
  TdxParagraphFormattingOptions FOptions;
  TdxParagraphFormattingInfo& Set(TdxRichEditUsedParagraphFormattingOption AOption) {
    FOptions.SetValue(AOption, true);
    return FInfo;
  }
  int32_t FRtfLineSpacingType = 0;
  int32_t FRtfLineSpacingMultiplier = 1;
  bool FUseLineSpacingMultiplier = false;
  int32_t FNumberingListIndex = -1;
  int32_t FListLevelIndex = 0;
  int32_t FStyleIndex = 0;
  int32_t FRtfTableStyleIndexForRowOrCell = 0;
  TdxTabFormattingInfo FTabs;
  // The alignment and leader the next "tx" stop gets.
  TdxRichEditTabAlignmentType FTabAlignment = TdxRichEditTabAlignmentType::Left;
  TdxRichEditTabLeaderType FTabLeader = TdxRichEditTabLeaderType::None;
  // The border the description keywords ("brdrs", "brdrw", ...) change: none, or one side.
  enum class TBorderSide : uint8_t { None, Top, Bottom, Left, Right };
  TBorderSide FProcessedBorder = TBorderSide::None;
  // "intbl" and "itap": whether the paragraph lies in a table, and how deep.
  bool FInTableParagraph = false;
  int32_t FNestingLevel = 0;
};

// Ordinals as the model's frame enumerations have them, so that a read frame converts by value.
enum class TdxRtfFrameHorizontalRule : uint8_t { Auto, AtLeast, Exact };
enum class TdxRtfFrameTextWrapType : uint8_t { Auto, Around, None, NotBeside, Through, Tight };
enum class TdxRtfFrameHorizontalPositionType : uint8_t { Page, Column, Margin };
enum class TdxRtfFrameVerticalPositionType : uint8_t { Page, Paragraph, Margin };

// The frame of the paragraph being read ("posx", "absw", "phpg", ...), with what the file gave:
// the paragraph's frame takes only that, so that the rest comes from its style.
struct TdxRtfParagraphFrameInfo {
  int32_t FHorizontalPosition = 0;  // twips, signed, as the file gives it
  int32_t FVerticalPosition = 0;
  int32_t FX = 0;  // model units
  int32_t FY = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TdxRtfFrameHorizontalRule FHorizontalRule = TdxRtfFrameHorizontalRule::Auto;
  TdxRtfFrameTextWrapType FTextWrapType = TdxRtfFrameTextWrapType::Auto;
  TdxRtfFrameHorizontalPositionType FHorizontalPositionType = TdxRtfFrameHorizontalPositionType::Column;
  TdxRtfFrameVerticalPositionType FVerticalPositionType = TdxRtfFrameVerticalPositionType::Margin;
  bool FHasX = false;
  bool FHasY = false;
  bool FHasWidth = false;
  bool FHasHeight = false;
  bool FHasHorizontalRule = false;
  bool FHasTextWrapType = false;
  bool FHasHorizontalPositionType = false;
  bool FHasVerticalPositionType = false;
  bool operator==(const TdxRtfParagraphFrameInfo&) const = default;
};

// A font name as the reading state keeps it: shared by the position and the states saved from
// it until one of them takes another name; none for the empty name.
using TdxRtfSharedFontName = TdxSharedFontName;

// The formatting snapshot saved when a group opens. The font names are shared with the position
// it was taken from (and the run font's through the character formatting), so that nested groups
// that change something else keep a long name once.
struct TdxRtfInputPositionState {
  std::shared_ptr<TdxRtfFormattingInfo> FRtfFormattingInfo;
  TdxCharacterFormattingInfo FCharacterFormatting;
  TdxCharacterFormattingOptions FCharacterOptions;
  int32_t FCharacterStyleIndex = 0;
  TdxRtfParagraphFormattingInfo FParagraphFormattingInfo;
  std::optional<TdxRtfParagraphFrameInfo> FParagraphFrameFormattingInfo;
  TdxRtfFontType FFontType = TdxRtfFontType::Undefined;
  TdxRtfSharedFontName FDoubleByteCharactersFontName;
  TdxRtfSharedFontName FLowAnsiCharactersFontName;
  TdxRtfSharedFontName FHighAnsiCharactersFontName;
  TdxRtfOldListGroupState FOldList;

  // The bytes the state holds beyond what it shares with APrevious (the state saved by the group
  // around it; none for the first): its objects, its tab stops and the font names it does not
  // share with APrevious.
  size_t HeldBytes(const TdxRtfInputPositionState* APrevious) const;
};

// The reader's current formatting: the keywords change it, and text, paragraph marks and
// sections take it when they are inserted. Saved when a group opens and restored when it closes.
class TdxRtfInputPosition {
 public:
  explicit TdxRtfInputPosition(int32_t ACodePage);
  TdxRtfFormattingInfo& RtfFormattingInfo() const { return *FRtfFormattingInfo; }
  void SetRtfFormattingInfo(std::shared_ptr<TdxRtfFormattingInfo> AValue) {
    FRtfFormattingInfo = std::move(AValue);
  }
  // The run font name.
  String FontName() const { return FCharacterFormatting.FontName(); }
  void SetFontName(const String& AValue) { FCharacterFormatting.SetFontName(AValue); }
  void SetSharedFontName(TdxSharedFontName AValue) {
    FCharacterFormatting.SetSharedFontName(std::move(AValue));
  }
  TdxCharacterFormattingInfo& CharacterFormatting() { return FCharacterFormatting; }
  // The character properties the text takes as its own. Font, size, colours and proofing are
  // always its own; an on/off property (bold, italic, underline, strikeout, caps, hidden, script)
  // only once the file sets it, so that text the file leaves alone shows its styles' value.
  const TdxCharacterFormattingOptions& CharacterOptions() const { return FCharacterOptions; }
  void MarkCharacterOptionSet(TdxRichEditUsedCharacterFormattingOption AOption) {
    FCharacterOptions.SetValue(AOption, true);
  }
  // Back to the on/off properties the file has not set ("plain").
  void ResetCharacterOptions() { FCharacterOptions = InitialCharacterOptions(); }
  static TdxCharacterFormattingOptions InitialCharacterOptions();
  int32_t CharacterStyleIndex() const { return FCharacterStyleIndex; }
  void SetCharacterStyleIndex(int32_t AValue) { FCharacterStyleIndex = AValue; }
  TdxRtfParagraphFormattingInfo& ParagraphFormattingInfo() { return FParagraphFormattingInfo; }
  std::optional<TdxRtfParagraphFrameInfo>& ParagraphFrameFormattingInfo() {
    return FParagraphFrameFormattingInfo;
  }

  TdxRtfFontType FontType() const { return FFontType; }
  void SetFontType(TdxRtfFontType AValue) { FFontType = AValue; }
  const TdxSharedFontName& DoubleByteCharactersFontName() const { return FDoubleByteCharactersFontName; }
  const TdxSharedFontName& LowAnsiCharactersFontName() const { return FLowAnsiCharactersFontName; }
  const TdxSharedFontName& HighAnsiCharactersFontName() const { return FHighAnsiCharactersFontName; }
  bool UseDoubleByteCharactersFontName() const { return FUseDoubleByteCharactersFontName; }
  bool UseLowAnsiCharactersFontName() const { return FUseLowAnsiCharactersFontName; }
  bool UseHighAnsiCharactersFontName() const { return FUseHighAnsiCharactersFontName; }
  bool UsesAssociatedFonts() const {
    return FUseDoubleByteCharactersFontName || FUseLowAnsiCharactersFontName ||
           FUseHighAnsiCharactersFontName;
  }
  void ResetUseAssociatedProperties();
  // A font-table entry's name by the current font type (see TdxRtfFontType).
  void SelectFont(const TdxSharedFontName& AName);

  // The old-style numbering state of the group.
  TdxRtfOldListGroupState& OldList() { return FOldList; }

  std::unique_ptr<TdxRtfInputPositionState> GetState() const;
  // Whether the position is the state exactly, so that a group opening here can save that state
  // again instead of a copy.
  bool IsState(const TdxRtfInputPositionState& AState) const;
  // The state may be saved for several groups: the position takes copies of what it changes.
  void SetState(const TdxRtfInputPositionState& AState);

 private:
  void RecalcUseAssociatedProperties();

  std::shared_ptr<TdxRtfFormattingInfo> FRtfFormattingInfo;
  TdxCharacterFormattingInfo FCharacterFormatting;
  TdxCharacterFormattingOptions FCharacterOptions = InitialCharacterOptions();
  int32_t FCharacterStyleIndex = 0;
  TdxRtfParagraphFormattingInfo FParagraphFormattingInfo;
  std::optional<TdxRtfParagraphFrameInfo> FParagraphFrameFormattingInfo;
  TdxRtfFontType FFontType = TdxRtfFontType::Undefined;
  TdxRtfSharedFontName FDoubleByteCharactersFontName;
  TdxRtfSharedFontName FLowAnsiCharactersFontName;
  TdxRtfSharedFontName FHighAnsiCharactersFontName;
  bool FUseDoubleByteCharactersFontName = false;
  bool FUseLowAnsiCharactersFontName = false;
  bool FUseHighAnsiCharactersFontName = false;
  TdxRtfOldListGroupState FOldList;
};

struct TdxRtfDocumentProperties {
  TdxRtfColorCollection FColors;
  int32_t FDefaultCodePage = 0;
  int32_t FDefaultFontNumber = 0;
  TdxRtfFontInfoCollection FFonts;
  // The protection user table, in file order; range permissions name users by position.
  std::vector<String> FUserNames;
  // The document protection read from the file, given to the document when the load succeeds.
  TdxDocumentProtectionInfo FProtection;
  // The section defaults "sectd" copies, and the section being read.
  TdxRtfSectionFormattingInfo FDefaultSectionProperties;
  TdxRtfSectionFormattingInfo FSectionProperties;
  // Whether a section keyword came since the last section break.
  bool FSectionPropertiesChanged = true;
  bool FDifferentOddAndEvenPages = false;
  // The document-wide settings of the header: the default tab width (720 twips unless a
  // positive width is given), the background-shape view flag and automatic hyphenation.
  int32_t FDefaultTabWidth = 720;
  bool FDisplayBackgroundShape = false;
  bool FHyphenateDocument = false;
  // The page colour of the background group; none when the file gives none.
  std::optional<uint32_t> FPageBackColor;
  // The document variables, name and value, in file order; a later one of a name wins.
  std::vector<std::pair<String, String>> FDocumentVariables;
  // The mail-merge settings of the file, given to the document when the load succeeds.
  std::shared_ptr<TdxMailMergeProperties> FMailMerge = std::make_shared<TdxMailMergeProperties>();
};

enum class TdxRichEditRtfParsingState : uint8_t { Normal, BinData, HexData };

// The RTF reader: the byte loop with groups, control words and symbols, binary and hexadecimal
// data, Unicode characters and code pages, and the group stack of destinations.
//
// Everything the file controls is bounded: the groups open at once by the memory they hold
// (MaxGroupStackBytes, which no file our writer makes comes near). Each open group counts its
// saved state and the destination it suspends at what they hold beyond what they share with the
// group around them: a group that changes nothing saves the state of the group around it again,
// saved states share their font names and nested groups the text of a name they add nothing to,
// so a level of nested fields costs some hundred bytes, while groups that each copy a long text
// reach the bound. A control word keeps at most MaxKeywordLength letters, a parameter is clamped
// to 32 bits, and binary data longer than what is left of the input fails at once.
class TdxRtfImporter : public TdxDocumentModelImporter {
 public:
  static constexpr size_t MaxGroupStackBytes = size_t{64} << 20;
  static constexpr size_t MaxKeywordLength = 32;

  TdxRtfImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxRtfImporter() override;

  TdxRtfDocumentProperties& DocumentProperties() { return FDocumentProperties; }
  TdxRtfInputPosition& Position() { return *FPosition; }
  TdxRichEditRtfDestinationBase* Destination() const { return FDestination.get(); }
  // Opens ADestination for the rest of the current group; the replaced one lives on until it
  // can no longer be running.
  void SetDestination(std::unique_ptr<TdxRichEditRtfDestinationBase> ADestination);
  int32_t BinCharCount() const { return FBinCharCount; }
  // Raises the not-a-valid-value error for a negative count and "Unexpected end of file" when
  // the input holds fewer bytes than announced.
  void SetBinCharCount(int32_t AValue);
  TdxRichEditRtfParsingState ParsingState() const { return FParsingState; }
  void SetParsingState(TdxRichEditRtfParsingState AValue) { FParsingState = AValue; }
  int32_t SkipCount() const { return FSkipCount; }
  void DecrementSkipCount() {
    if (FSkipCount > 0) --FSkipCount;
  }
  int32_t OptionalGroupLevel() const { return FOptionalGroupLevel; }
  void SetOptionalGroupLevel(int32_t AValue) { FOptionalGroupLevel = AValue; }
  int32_t GroupCount() const { return static_cast<int32_t>(FStates.size()); }
  // Fields whose group is still open; a file that ends inside one is invalid.
  int32_t OpenFieldCount() const { return FOpenFieldCount; }
  void ChangeOpenFieldCount(int32_t ADelta) { FOpenFieldCount += ADelta; }
  // The user at a 1-based position of the user table; empty for any other number.
  String GetUserNameById(int32_t AId) const;
  // The style sheet, list tables and old-style numbering read so far.
  TdxRtfStylesAndLists& StylesAndLists() { return *FStylesAndLists; }
  // The pictures decoded so far, so that equal pictures are decoded once.
  TdxRtfPictureCache& PictureCache();
  // The name an entry without one gets: the model's default font name.
  String DefaultFontName() const { return u"Times New Roman"; }

  // The document's converter; none when reading without a document.
  const TdxDocumentModelUnitConverter* UnitConverter() const;
  // Twips of the file in model units (unchanged without a document).
  int32_t TwipsToModelUnits(int32_t ATwips) const;

  void SetCodePage(int32_t ACodePage);
  // Selects a font-table entry for the text that follows: its name becomes the run font and its
  // charset the code page (the default ANSI page for an entry without one).
  void SetFont(const TdxRtfFontInfo& AFontInfo);
  // The code page of a font charset; the default ANSI page for one the platform does not know.
  static int32_t CodePageFromCharset(int32_t ACharset);
  static int32_t DefaultAnsiCodePage();
  void FlushDecoder();
  void ParseUnicodeChar(Char ACh);
  void ParseCharWithoutDecoding(Char ACh);
  // Hands decoded text to the current destination.
  void DeliverText(const String& AText);

  [[noreturn]] static void ThrowInvalidRtfFile();
  [[noreturn]] static void ThrowUnexpectedEndOfFile();

 protected:
  void ImportCore(platform::Stream& AStream) override;
  [[noreturn]] void ThrowInvalidFile() override { ThrowInvalidRtfFile(); }
  // The destination of the outermost group: the body of the main piece table.
  virtual std::unique_ptr<TdxRichEditRtfDestinationBase> CreateDefaultDestination();
  virtual void ParseRtfStream(platform::Stream& AStream);
  // Puts what the default destination collected into the document; the only step that
  // changes the model, so a file that fails to parse leaves the document as it was.
  virtual void FinalizeImport(TdxRichEditRtfDestinationBase& ADefaultDestination);

 private:
  struct StateItem {
    std::unique_ptr<TdxRichEditRtfDestinationBase> FDestination;
    // Shared with the groups around it that saved the same state.
    std::shared_ptr<const TdxRtfInputPositionState> FInputPositionState;
    size_t FBytes = 0;  // what the item holds, counted against MaxGroupStackBytes
  };

  bool ReadByte(uint8_t& AByte);
  int64_t BytesLeft() const;
  int ParseControlWord();  // the byte that ended the word, or -1 when nothing is pending
  void TranslateKeyword(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter);
  void ParseControlChar(Char ACh);
  void ParseChar(uint8_t AByte);
  void ParseHexChar(uint8_t AFirstDigit);
  void ParseBinChar(uint8_t AByte);
  void PushRtfState();
  bool PopRtfState();
  void ReleaseSuperfluousDestinations() { FSuperfluousDestinations.clear(); }

  int32_t FBinCharCount = 0;
  int32_t FOpenFieldCount = 0;
  TdxRtfDocumentProperties FDocumentProperties;
  std::string FKeyword;
  int32_t FOptionalGroupLevel = INT32_MAX;
  int32_t FSkipCount = 0;
  TdxRichEditRtfParsingState FParsingState = TdxRichEditRtfParsingState::Normal;
  std::unique_ptr<TdxRtfInputPosition> FPosition;
  std::unique_ptr<TdxRichEditRtfDestinationBase> FDestination;
  // The outermost group's destination, and where it waits while a keyword of the outermost
  // group has replaced it.
  TdxRichEditRtfDestinationBase* FDefaultDestination = nullptr;
  std::unique_ptr<TdxRichEditRtfDestinationBase> FReplacedDefaultDestination;
  // In blocks rather than one array: a file may open hundreds of thousands of groups at once, and
  // an array grown by doubling held up to twice their items, three times while it moved them.
  std::deque<StateItem> FStates;
  size_t FGroupStackBytes = 0;
  std::vector<std::unique_ptr<TdxRichEditRtfDestinationBase>> FSuperfluousDestinations;
  std::unique_ptr<TdxRtfPictureCache> FPictureCache;
  std::unique_ptr<TdxRtfStylesAndLists> FStylesAndLists = std::make_unique<TdxRtfStylesAndLists>();

  // The input, read in blocks; set only while parsing.
  platform::Stream* FStream = nullptr;
  std::vector<uint8_t> FBuffer;
  size_t FBufferPos = 0;
  int64_t FStreamLeft = 0;       // bytes of the stream behind the buffer
  bool FHasPendingByte = false;  // the byte that ended the current control word is still to come
};
