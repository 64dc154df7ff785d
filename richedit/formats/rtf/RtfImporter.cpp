/*
 * Reads an RTF stream byte by byte and turns it into calls on the current destination, which
 * builds the document. ParseRtfStream() splits the bytes into control words, braces, text and
 * binary data. FPosition carries the formatting in force, and PushRtfState() and PopRtfState()
 * save and restore it together with the destination around each inner group. Text bytes wait in
 * the decoder of the current code page, so they must be flushed before the destination, the
 * formatting or the code page changes. After the last group closes, the default destination is
 * current again and finishes the import.
 */
#include "richedit/formats/rtf/RtfImporter.h"

#include <algorithm>
#include <span>

#include "platform/core/Math.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfFieldDestinations.h"
#include "richedit/formats/rtf/RtfPictureDestination.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {
constexpr size_t ReadBlockSize = 65536;

bool IsLetter(uint8_t AByte) { return (AByte >= 'a' && AByte <= 'z') || (AByte >= 'A' && AByte <= 'Z'); }
bool IsDigit(uint8_t AByte) { return AByte >= '0' && AByte <= '9'; }

// A byte that is neither digit nor letter counts as 0. Letters past 'f' are taken too, 'g' as 16,
// and ParseHexChar() cuts the sum to one byte.
int32_t HexDigitValue(uint8_t AByte) {
  if (IsDigit(AByte)) return AByte - '0';
  if (AByte >= 'a' && AByte <= 'z') return AByte - 'a' + 10;
  if (AByte >= 'A' && AByte <= 'Z') return AByte - 'A' + 10;
  return 0;
}

// The same name again keeps the copy the saved states share.
void AssignFontName(TdxRtfSharedFontName& ATarget, const TdxSharedFontName& AName) {
  if (!TdxFontName::HasText(ATarget.get(), TdxFontName::TextOf(AName.get()))) ATarget = AName;
}

bool SameFontName(const TdxRtfSharedFontName& A, const TdxRtfSharedFontName& B) {
  return A == B || (A && B && A->Text() == B->Text());
}

// A name the state holds for itself: not the one of the state before it.
size_t OwnFontNameBytes(const TdxRtfSharedFontName& AName, const TdxRtfSharedFontName* APrevious) {
  if (!AName || (APrevious != nullptr && *APrevious == AName)) return 0;
  return sizeof(TdxFontName) + AName->Text().capacity() * sizeof(Char);
}
}  // namespace

// --- decoder -------------------------------------------------------------------------------

void TdxCodePageCharacterDecoder::ProcessChar(TdxRtfImporter& AImporter, uint8_t AByte) {
  // Bytes are gathered and decoded together, because in a double-byte code page one character can
  // take two of them.
  if (FBytes.size() >= BufferSize) Flush(AImporter);
  FBytes.push_back(AByte);
}

void TdxCodePageCharacterDecoder::Flush(TdxRtfImporter& AImporter) {
  if (FBytes.empty()) return;
  String text = platform::text::BytesToString(FCodePage, std::span<const uint8_t>(FBytes));
  // Emptied before delivery: a destination reached by the text may replace this decoder.
  FBytes.clear();
  AImporter.DeliverText(text);
}

// --- formatting state -----------------------------------------------------------------------

TdxRtfFormattingInfo::TdxRtfFormattingInfo(int32_t ACodePage)
    : FCodePage(ACodePage), FDecoder(std::make_unique<TdxCodePageCharacterDecoder>(ACodePage)) {}

// The copy gets a new decoder with an empty buffer. Bytes waiting in this one are not carried
// over, which is why a brace flushes before the state is saved or restored.
std::shared_ptr<TdxRtfFormattingInfo> TdxRtfFormattingInfo::Clone() const {
  auto result = std::make_shared<TdxRtfFormattingInfo>(FCodePage);
  result->FDeleted = FDeleted;
  result->FParentStyleIndex = FParentStyleIndex;
  result->FUnicodeCharacterByteCount = FUnicodeCharacterByteCount;
  result->FSymbolFont = FSymbolFont;
  return result;
}

void TdxRtfFormattingInfo::SetCodePage(int32_t AValue) {
  // The same page keeps the decoder and what it has buffered. A new page discards the buffer, so
  // waiting text must be flushed beforehand, as ParseControlWord() does.
  if (AValue == FCodePage) return;
  // Checked here so that a page the platform does not offer fails where the file names it.
  if (!platform::text::IsCodePageSupported(AValue)) TdxRtfImporter::ThrowInvalidRtfFile();
  FCodePage = AValue;
  FDecoder = std::make_unique<TdxCodePageCharacterDecoder>(AValue);
}

void TdxRtfFormattingInfo::SetUnicodeCharacterByteCount(int32_t AValue) {
  // The count later becomes FSkipCount, which the parser lowers to 0 one unit at a time.
  if (AValue < 0) TdxRtfImporter::ThrowInvalidRtfFile();
  FUnicodeCharacterByteCount = AValue;
}

TdxRtfParagraphFormattingInfo::TdxRtfParagraphFormattingInfo() { FInfo.SetWidowOrphanControl(true); }

void TdxRtfParagraphFormattingInfo::CopyFrom(const TdxRtfParagraphFormattingInfo& ASource) {
  FInfo.CopyFrom(ASource.FInfo);
  FOptions = ASource.FOptions;
  FRtfLineSpacingType = ASource.FRtfLineSpacingType;
  FRtfLineSpacingMultiplier = ASource.FRtfLineSpacingMultiplier;
  FUseLineSpacingMultiplier = ASource.FUseLineSpacingMultiplier;
  FNumberingListIndex = ASource.FNumberingListIndex;
  FListLevelIndex = ASource.FListLevelIndex;
  FStyleIndex = ASource.FStyleIndex;
  FRtfTableStyleIndexForRowOrCell = ASource.FRtfTableStyleIndexForRowOrCell;
  FTabs.CopyFrom(ASource.FTabs);
  FTabAlignment = ASource.FTabAlignment;
  FTabLeader = ASource.FTabLeader;
  FProcessedBorder = ASource.FProcessedBorder;
  FInTableParagraph = ASource.FInTableParagraph;
  FNestingLevel = ASource.FNestingLevel;
}

// Leaves out the table style index, tab alignment and leader, processed border, table flag and
// nesting level, which TdxRtfInputPosition::IsState() compares by itself. A field added to
// CopyFrom() belongs in one of the two, or a changed paragraph could pass for the saved one and
// not be restored.
bool TdxRtfParagraphFormattingInfo::operator==(const TdxRtfParagraphFormattingInfo& AOther) const {
  return FInfo.Equals(AOther.FInfo) && FOptions == AOther.FOptions &&
         FRtfLineSpacingType == AOther.FRtfLineSpacingType &&
         FRtfLineSpacingMultiplier == AOther.FRtfLineSpacingMultiplier &&
         FUseLineSpacingMultiplier == AOther.FUseLineSpacingMultiplier &&
         FNumberingListIndex == AOther.FNumberingListIndex && FListLevelIndex == AOther.FListLevelIndex &&
         FStyleIndex == AOther.FStyleIndex && FTabs.Equals(AOther.FTabs);
}

void TdxRtfParagraphFormattingInfo::CalcLineSpacing(const TdxDocumentModelUnitConverter& AUnitConverter) {
  using Spacing = TdxRichEditParagraphLineSpacing;
  // At most 1584 points, or as many lines (a multiple of 132), as the paragraph settings allow.
  const int32_t sl = TdxDocumentValueLimits::LengthTwips(FRtfLineSpacingType);
  const int32_t m = FRtfLineSpacingMultiplier;
  if (sl < 0) {
    FInfo.SetLineSpacingType(Spacing::Exactly);
    // INT32_MIN has no positive counterpart in 32 bits, hence the replacement. A tiny height that
    // converts to 0 units is raised to 1.
    FInfo.SetLineSpacing(
        static_cast<float>(std::max(1, AUnitConverter.TwipsToModelUnits(sl == INT32_MIN ? INT32_MAX : -sl))));
  } else if (sl == 0) {
    if (m == 0 && FUseLineSpacingMultiplier) {
      FInfo.SetLineSpacingType(Spacing::AtLeast);
      FInfo.SetLineSpacing(static_cast<float>(AUnitConverter.TwipsToModelUnits(240)));
    } else {
      FInfo.SetLineSpacingType(Spacing::Single);
      FInfo.SetLineSpacing(0);
    }
  } else if (m == 0) {
    FInfo.SetLineSpacingType(Spacing::AtLeast);
    FInfo.SetLineSpacing(static_cast<float>(std::max(1, AUnitConverter.TwipsToModelUnits(sl))));
  } else {
    FInfo.SetLineSpacingType(sl == 240   ? Spacing::Single
                             : sl == 360 ? Spacing::Sesquialteral
                             : sl == 480 ? Spacing::Double
                                         : Spacing::Multiple);
    FInfo.SetLineSpacing(static_cast<float>(sl) / 240.0f);
  }
}

TdxRtfInputPosition::TdxRtfInputPosition(int32_t ACodePage)
    : FRtfFormattingInfo(std::make_shared<TdxRtfFormattingInfo>(ACodePage)) {
  FCharacterFormatting.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
  FCharacterFormatting.SetFontName(u"Times New Roman");
  // Counted in half points: 24 is a size of 12.
  FCharacterFormatting.SetDoubleFontSize(24);
}

void TdxRtfInputPosition::ResetUseAssociatedProperties() {
  FUseDoubleByteCharactersFontName = false;
  FUseLowAnsiCharactersFontName = false;
  FUseHighAnsiCharactersFontName = false;
}

// The flags are not saved with the state; SetState() derives them again from the restored names.
void TdxRtfInputPosition::RecalcUseAssociatedProperties() {
  FUseDoubleByteCharactersFontName = FDoubleByteCharactersFontName != nullptr;
  FUseLowAnsiCharactersFontName = FLowAnsiCharactersFontName != nullptr;
  FUseHighAnsiCharactersFontName = FHighAnsiCharactersFontName != nullptr;
}

void TdxRtfInputPosition::SelectFont(const TdxSharedFontName& AName) {
  switch (FFontType) {
    // A plain font choice turns the three special fonts off but keeps their names, so the next
    // typed choice turns on again whatever is still set.
    case TdxRtfFontType::Undefined:
      FCharacterFormatting.SetSharedFontName(AName);
      ResetUseAssociatedProperties();
      return;
    case TdxRtfFontType::DoubleByteCharactersFont:
      AssignFontName(FDoubleByteCharactersFontName, AName);
      break;
    case TdxRtfFontType::LowAnsiCharactersFont:
      AssignFontName(FLowAnsiCharactersFontName, AName);
      break;
    case TdxRtfFontType::HighAnsiCharactersFont:
      AssignFontName(FHighAnsiCharactersFontName, AName);
      break;
  }
  RecalcUseAssociatedProperties();
  // The type holds for one font choice; the next one is plain unless it is set again.
  FFontType = TdxRtfFontType::Undefined;
}

TdxCharacterFormattingOptions TdxRtfInputPosition::InitialCharacterOptions() {
  using TOption = TdxRichEditUsedCharacterFormattingOption;
  // Everything counts as used from the start except the nine options cleared below.
  TdxCharacterFormattingOptions result = TdxCharacterFormattingOptions::AllOptions();
  for (const TOption option :
       {TOption::UseFontBold, TOption::UseFontItalic, TOption::UseFontUnderlineType,
        TOption::UseFontStrikeoutType, TOption::UseAllCaps, TOption::UseHidden, TOption::UseScript,
        TOption::UseUnderlineWordsOnly, TOption::UseStrikeoutWordsOnly})
    result.SetValue(option, false);
  return result;
}

std::unique_ptr<TdxRtfInputPositionState> TdxRtfInputPosition::GetState() const {
  auto result = std::make_unique<TdxRtfInputPositionState>();
  // Cloned, so that a later code page change in the open group does not reach the saved state.
  result->FRtfFormattingInfo = FRtfFormattingInfo->Clone();
  result->FCharacterFormatting.CopyFrom(FCharacterFormatting);
  result->FCharacterOptions = FCharacterOptions;
  result->FCharacterStyleIndex = FCharacterStyleIndex;
  result->FParagraphFormattingInfo = FParagraphFormattingInfo;
  result->FParagraphFrameFormattingInfo = FParagraphFrameFormattingInfo;
  result->FFontType = FFontType;
  result->FDoubleByteCharactersFontName = FDoubleByteCharactersFontName;
  result->FLowAnsiCharactersFontName = FLowAnsiCharactersFontName;
  result->FHighAnsiCharactersFontName = FHighAnsiCharactersFontName;
  result->FOldList = FOldList;
  return result;
}

// A true result lets PushRtfState() share the saved state of the group around instead of making
// another. Font names are compared by text as well as by pointer, so an equal name read again does
// not force a new state.
bool TdxRtfInputPosition::IsState(const TdxRtfInputPositionState& AState) const {
  const TdxRtfFormattingInfo& info = *AState.FRtfFormattingInfo;
  const TdxRtfParagraphFormattingInfo& paragraph = AState.FParagraphFormattingInfo;
  const TdxRtfOldListGroupState& list = AState.FOldList;
  return FRtfFormattingInfo->CodePage() == info.CodePage() &&
         FRtfFormattingInfo->Deleted() == info.Deleted() &&
         FRtfFormattingInfo->ParentStyleIndex() == info.ParentStyleIndex() &&
         FRtfFormattingInfo->UnicodeCharacterByteCount() == info.UnicodeCharacterByteCount() &&
         FCharacterFormatting.Equals(AState.FCharacterFormatting) &&
         TdxFontName::SameText(FCharacterFormatting.SharedFontName().get(),
                               AState.FCharacterFormatting.SharedFontName().get()) &&
         FCharacterOptions == AState.FCharacterOptions &&
         FCharacterStyleIndex == AState.FCharacterStyleIndex && FParagraphFormattingInfo == paragraph &&
         FParagraphFormattingInfo.FRtfTableStyleIndexForRowOrCell ==
             paragraph.FRtfTableStyleIndexForRowOrCell &&
         FParagraphFormattingInfo.FTabAlignment == paragraph.FTabAlignment &&
         FParagraphFormattingInfo.FTabLeader == paragraph.FTabLeader &&
         FParagraphFormattingInfo.FProcessedBorder == paragraph.FProcessedBorder &&
         FParagraphFormattingInfo.FInTableParagraph == paragraph.FInTableParagraph &&
         FParagraphFormattingInfo.FNestingLevel == paragraph.FNestingLevel &&
         FParagraphFrameFormattingInfo == AState.FParagraphFrameFormattingInfo &&
         FFontType == AState.FFontType &&
         SameFontName(FDoubleByteCharactersFontName, AState.FDoubleByteCharactersFontName) &&
         SameFontName(FLowAnsiCharactersFontName, AState.FLowAnsiCharactersFontName) &&
         SameFontName(FHighAnsiCharactersFontName, AState.FHighAnsiCharactersFontName) &&
         FOldList.FLevelInfo == list.FLevelInfo &&
         FOldList.FCurrentOldSimpleList == list.FCurrentOldSimpleList &&
         FOldList.FCurrentOldSimpleListIndex == list.FCurrentOldSimpleListIndex &&
         FOldList.FCurrentOldMultiLevelListIndex == list.FCurrentOldMultiLevelListIndex &&
         FOldList.FCurrentOldListSkipNumbering == list.FCurrentOldListSkipNumbering;
}

void TdxRtfInputPosition::SetState(const TdxRtfInputPositionState& AState) {
  // Cloned again, since several groups may share this state; the new decoder starts empty.
  FRtfFormattingInfo = AState.FRtfFormattingInfo->Clone();
  FCharacterFormatting.CopyFrom(AState.FCharacterFormatting);
  FCharacterOptions = AState.FCharacterOptions;
  FCharacterStyleIndex = AState.FCharacterStyleIndex;
  FParagraphFormattingInfo = AState.FParagraphFormattingInfo;
  FParagraphFrameFormattingInfo = AState.FParagraphFrameFormattingInfo;
  FFontType = AState.FFontType;
  FDoubleByteCharactersFontName = AState.FDoubleByteCharactersFontName;
  FLowAnsiCharactersFontName = AState.FLowAnsiCharactersFontName;
  FHighAnsiCharactersFontName = AState.FHighAnsiCharactersFontName;
  FOldList = AState.FOldList;
  RecalcUseAssociatedProperties();
}

size_t TdxRtfInputPositionState::HeldBytes(const TdxRtfInputPositionState* APrevious) const {
  // The state, the control block that shares it, the formatting info with its decoder (whose
  // buffer stays empty: text is decoded in the position's own), the tab stops.
  size_t result = sizeof(TdxRtfInputPositionState) + 32 + sizeof(TdxRtfFormattingInfo) + 32 +
                  sizeof(TdxCodePageCharacterDecoder) +
                  static_cast<size_t>(FParagraphFormattingInfo.FTabs.Count()) * sizeof(TdxTabInfo);
  if (APrevious == nullptr || !FCharacterFormatting.SharesFontNameWith(APrevious->FCharacterFormatting))
    result += sizeof(String) + FCharacterFormatting.FontNameRef().capacity() * sizeof(Char);
  result += OwnFontNameBytes(FDoubleByteCharactersFontName,
                             APrevious ? &APrevious->FDoubleByteCharactersFontName : nullptr);
  result += OwnFontNameBytes(FLowAnsiCharactersFontName,
                             APrevious ? &APrevious->FLowAnsiCharactersFontName : nullptr);
  result += OwnFontNameBytes(FHighAnsiCharactersFontName,
                             APrevious ? &APrevious->FHighAnsiCharactersFontName : nullptr);
  return result;
}

// --- importer -------------------------------------------------------------------------------

TdxRtfImporter::TdxRtfImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions)
    : TdxDocumentModelImporter(ADocumentModel, AOptions) {
  FKeyword.reserve(MaxKeywordLength);
  FDocumentProperties.FDefaultCodePage = DefaultAnsiCodePage();
}

TdxRtfPictureCache& TdxRtfImporter::PictureCache() {
  if (!FPictureCache) FPictureCache = std::make_unique<TdxRtfPictureCache>();
  return *FPictureCache;
}

// Destinations are freed before the position and the tables they may still refer to.
TdxRtfImporter::~TdxRtfImporter() {
  FStates.clear();
  FDestination.reset();
  FReplacedDefaultDestination.reset();
  FSuperfluousDestinations.clear();
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxRtfImporter::CreateDefaultDestination() {
  return std::make_unique<TdxDefaultDestination>(this);
}

void TdxRtfImporter::FinalizeImport(TdxRichEditRtfDestinationBase& ADefaultDestination) {
  auto* body = dynamic_cast<TdxDefaultDestination*>(&ADefaultDestination);
  if (body == nullptr) TdxRichEditExceptions::RaiseInternalError();
  body->FinalizePieceTableCreation();
}

String TdxRtfImporter::GetUserNameById(int32_t AId) const {
  const std::vector<String>& names = FDocumentProperties.FUserNames;
  // Ids count from 1: id 1 is names[0]. Zero, a negative id or one past the end gives an empty
  // name.
  if (AId <= 0 || static_cast<size_t>(AId) > names.size()) return String();
  return names[static_cast<size_t>(AId) - 1];
}

void TdxRtfImporter::ThrowInvalidRtfFile() {
  throw EdxRichEditArgumentException(platform::GetResourceString(sdxRichEditExceptionInvalidRtfFile));
}

void TdxRtfImporter::ThrowUnexpectedEndOfFile() {
  throw EdxRichEditArgumentException(platform::GetResourceString(sdxRichEditExceptionUnexpectedEndOfFile));
}

int32_t TdxRtfImporter::DefaultAnsiCodePage() { return platform::text::SystemAnsiCodePage(); }

int32_t TdxRtfImporter::CodePageFromCharset(int32_t ACharset) {
  int32_t result = platform::text::CharsetToCodePage(ACharset);
  // A charset without a code page falls back to the one of the system.
  return result < 0 ? DefaultAnsiCodePage() : result;
}

// Takes ownership and makes the destination current at once. The default destination is set aside
// by itself, because PopRtfState() brings it back when the outermost group closes; others wait in
// FSuperfluousDestinations until the parser turns to the next byte.
void TdxRtfImporter::SetDestination(std::unique_ptr<TdxRichEditRtfDestinationBase> ADestination) {
  if (ADestination.get() == FDestination.get()) return;
  // The replaced destination may be the one whose handler is running right now.
  if (FDestination.get() == FDefaultDestination)
    FReplacedDefaultDestination = std::move(FDestination);
  else if (FDestination)
    FSuperfluousDestinations.push_back(std::move(FDestination));
  FDestination = std::move(ADestination);
}

void TdxRtfImporter::SetBinCharCount(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"BinCharCount", AValue);
  // Checked before anything is read or kept for the data: the count comes from the file.
  if (AValue > BytesLeft()) ThrowUnexpectedEndOfFile();
  FBinCharCount = AValue;
}

const TdxDocumentModelUnitConverter* TdxRtfImporter::UnitConverter() const {
  return DocumentModel() != nullptr ? DocumentModel()->UnitConverter() : nullptr;
}

int32_t TdxRtfImporter::TwipsToModelUnits(int32_t ATwips) const {
  const TdxDocumentModelUnitConverter* converter = UnitConverter();
  return converter != nullptr ? converter->TwipsToModelUnits(ATwips) : ATwips;
}

void TdxRtfImporter::SetCodePage(int32_t ACodePage) { FPosition->RtfFormattingInfo().SetCodePage(ACodePage); }

void TdxRtfImporter::SetFont(const TdxRtfFontInfo& AFontInfo) {
  // Uses up the font type set before it, so the name may go to one of the three special fonts and
  // not to the main one.
  FPosition->SelectFont(AFontInfo.SharedName());
  FPosition->RtfFormattingInfo().SetSymbolFont(AFontInfo.IsSymbolFont());
  // A font without a charset of its own is written in the document's code page ("ansicpg",
  // "pc", "pca", "mac"), not in the machine's.
  SetCodePage(AFontInfo.Charset() >= 0 ? CodePageFromCharset(AFontInfo.Charset())
                                       : FDocumentProperties.FDefaultCodePage);
}

void TdxRtfImporter::FlushDecoder() { FPosition->RtfFormattingInfo().Decoder().Flush(*this); }

void TdxRtfImporter::DeliverText(const String& AText) {
  if (AText.size() > 1 && FDestination->CanProcessTextBlock()) {
    FDestination->ProcessText(AText);
    return;
  }
  // FDestination is read anew for each character, because handling one character may replace it.
  for (Char ch : AText) FDestination->ProcessChar(ch);
}

void TdxRtfImporter::ParseUnicodeChar(Char ACh) {
  FlushDecoder();
  FDestination->ProcessChar(ACh);
  FSkipCount = FPosition->RtfFormattingInfo().UnicodeCharacterByteCount();
}

void TdxRtfImporter::ParseCharWithoutDecoding(Char ACh) {
  FlushDecoder();
  if (FSkipCount == 0)
    FDestination->ProcessChar(ACh);
  else
    --FSkipCount;
}

void TdxRtfImporter::ImportCore(platform::Stream& AStream) {
  FStream = &AStream;
  try {
    ParseRtfStream(AStream);
  } catch (...) {
    // The stream belongs to the caller, so no pointer to it may remain, even after an error.
    FStream = nullptr;
    throw;
  }
  FStream = nullptr;
}

// The pending byte has left the buffer but has not been handled. With 60 bytes unread in the
// buffer, 500 in the stream and one pending, 561 are left.
int64_t TdxRtfImporter::BytesLeft() const {
  return static_cast<int64_t>(FBuffer.size() - FBufferPos) + FStreamLeft + (FHasPendingByte ? 1 : 0);
}

bool TdxRtfImporter::ReadByte(uint8_t& AByte) {
  if (FBufferPos == FBuffer.size()) {
    if (FStreamLeft <= 0) return false;
    FBuffer.resize(static_cast<size_t>(std::min<int64_t>(FStreamLeft, ReadBlockSize)));
    // A read may return fewer bytes than asked; the buffer is cut to what came and FStreamLeft
    // falls by that amount. A read of nothing ends the input for good, so later calls return false
    // at once.
    int64_t count = FStream->Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
    if (count <= 0) {
      FBuffer.clear();
      FBufferPos = 0;
      FStreamLeft = 0;
      return false;
    }
    FBuffer.resize(static_cast<size_t>(count));
    FBufferPos = 0;
    FStreamLeft -= count;
  }
  AByte = FBuffer[FBufferPos++];
  return true;
}

void TdxRtfImporter::ParseRtfStream(platform::Stream& AStream) {
  FStream = &AStream;
  AStream.Seek(0, platform::SeekOrigin::Begin);
  uint8_t signature[5] = {};
  int64_t read = AStream.Read(signature, 5);
  if (read != 5 || std::string_view(reinterpret_cast<const char*>(signature), 5) != "{\\rtf")
    ThrowInvalidRtfFile();
  AStream.Seek(0, platform::SeekOrigin::Begin);
  FStreamLeft = std::max<int64_t>(0, AStream.Size());
  FBuffer.clear();
  FBufferPos = 0;

  FPosition = std::make_unique<TdxRtfInputPosition>(DefaultAnsiCodePage());
  if (DocumentModel() != nullptr) {
    FDocumentProperties.FDefaultSectionProperties.InitializeDefault(*DocumentModel());
    FDocumentProperties.FSectionProperties.InitializeDefault(*DocumentModel());
  }
  FDestination = CreateDefaultDestination();
  // Kept as a bare pointer to recognise the default destination by identity, in SetDestination()
  // and at the end of the import.
  FDefaultDestination = FDestination.get();
  FReplacedDefaultDestination.reset();
  FStates.clear();
  FOpenFieldCount = 0;
  FStates.push_back(StateItem{});  // the outermost group: its brace is not pushed
  uint8_t ch = 0;
  // Skips the opening brace, which the signature check has seen. The state item above has no
  // destination, by which PopRtfState() knows the outermost group.
  ReadByte(ch);

  // Holds the delimiter ParseControlWord() has already read, or -1. It is an int so that every
  // byte value, 0 included, stays distinct from none.
  int pending = -1;
  for (;;) {
    if (pending >= 0) {
      ch = static_cast<uint8_t>(pending);
      pending = -1;
    } else if (!ReadByte(ch)) {
      break;
    }
    // By now the handler that replaced a destination has returned, so the old one can go.
    ReleaseSuperfluousDestinations();
    if (FParsingState == TdxRichEditRtfParsingState::BinData) {
      // Handled ahead of the switch, because a brace or backslash inside binary data is plain
      // data.
      ParseBinChar(ch);
      continue;
    }
    switch (ch) {
      // A NUL byte is no character of a document: other readers pass over it, and kept in the
      // text it made our plain text a file that reads as empty.
      case '\0':
      case '\n':
      case '\r':
        break;
      case '\\': {
        int delimiter = ParseControlWord();
        // A space ends the control word and belongs to it; in "\b{" the brace comes back as the
        // next byte to parse.
        if (delimiter >= 0 && delimiter != ' ') pending = delimiter;
        break;
      }
      case '{':
        // Text read so far belongs to the group around the new one.
        FlushDecoder();
        PushRtfState();
        break;
      case '}':
        FlushDecoder();
        if (PopRtfState()) {
          FStreamLeft = 0;  // anything behind the final brace is ignored
          FBufferPos = FBuffer.size();
        }
        break;
      default:
        if (FParsingState == TdxRichEditRtfParsingState::HexData)
          ParseHexChar(ch);
        else
          ParseChar(ch);
        break;
    }
  }
  // A document whose outermost group is never closed keeps the text read after its last
  // control word: the decoder is flushed before the open groups close.
  if (!FStates.empty()) {
    FlushDecoder();
    if (FOpenFieldCount > 0) ThrowInvalidRtfFile();
  }
  while (!FStates.empty()) PopRtfState();
  if (FParsingState == TdxRichEditRtfParsingState::BinData) ThrowUnexpectedEndOfFile();
  FStream = nullptr;
  if (FDestination.get() != FDefaultDestination) TdxRichEditExceptions::RaiseInternalError();
  FinalizeImport(*FDestination);
}

// Returns the byte that ended the control word, or -1 when there is none to hand back: at the end
// of the input and after a control symbol, which is one character without a delimiter.
int TdxRtfImporter::ParseControlWord() {
  uint8_t ch = 0;
  if (!ReadByte(ch)) return -1;
  if (!IsLetter(ch)) {
    // There is no flush here: in "\'83\'5c" two escapes can make up one double-byte character, and
    // both bytes have to meet in the same buffer.
    ParseControlChar(static_cast<Char>(ch));
    return -1;
  }
  FlushDecoder();
  FKeyword.clear();
  bool more = true;
  while (more && IsLetter(ch)) {
    // Letters beyond the longest keyword are read but not kept: the file cannot make the word
    // buffer grow.
    if (FKeyword.size() < MaxKeywordLength) FKeyword.push_back(static_cast<char>(ch));
    more = ReadByte(ch);
  }
  bool hasParameter = false;
  int64_t value = 0;
  bool negative = false;
  if (more && ch == '-') {
    negative = true;
    more = ReadByte(ch);
  }
  while (more && IsDigit(ch)) {
    // Tells "\b0" from "\b", which both pass on the value 0.
    hasParameter = true;
    // Clamped to 32 bits: a longer number keeps the limit instead of failing the import.
    if (value <= static_cast<int64_t>(INT32_MAX) + 1) value = value * 10 + (ch - '0');
    more = ReadByte(ch);
  }
  if (negative) value = -value;
  // A delimiter other than a space is read next, so it is the first byte of binary data.
  FHasPendingByte = more && ch != ' ';
  // For 99999999999 the value stops growing at 9999999999 and is saturated to 2147483647 here; the
  // digits left over were read and dropped.
  TranslateKeyword(FKeyword, hasParameter ? platform::SaturateToInt32(value) : 0, hasParameter);
  // BytesLeft() needs the flag just while a keyword sets a binary count; the main loop takes the
  // byte from the return value.
  FHasPendingByte = false;
  return more ? ch : -1;
}

void TdxRtfImporter::TranslateKeyword(std::string_view AKeyword, int32_t AParameterValue,
                                      bool AHasParameter) {
  // A control word counts as one skipped unit. "bin" must run even then, or its data would be
  // parsed as markup; the unit is counted off when the data ends.
  if (FSkipCount > 0 && AKeyword != "bin") {
    --FSkipCount;
    return;
  }
  if (FDestination->ProcessKeyword(AKeyword, AParameterValue, AHasParameter)) {
    // INT32_MAX means that no optional group is open. A known keyword ends the optional mark; an
    // unknown one is ignored in an ordinary group and turns an optional group into a skipped one.
    if (!FDestination->IsSkipDestination()) FOptionalGroupLevel = INT32_MAX;
  } else if (FOptionalGroupLevel < INT32_MAX) {
    SetDestination(std::make_unique<TdxSkipDestination>(this));
  }
}

void TdxRtfImporter::ParseControlChar(Char ACh) {
  // The hex escape is let through so that its two digits are consumed; ParseChar() then counts the
  // whole escape as one unit.
  if (FSkipCount > 0 && ACh != u'\'') {
    --FSkipCount;
    return;
  }
  FDestination->ProcessControlChar(ACh);
}

void TdxRtfImporter::ParseChar(uint8_t AByte) {
  if (FSkipCount > 0) {
    --FSkipCount;
    return;
  }
  FPosition->RtfFormattingInfo().Decoder().ProcessChar(*this, AByte);
}

void TdxRtfImporter::ParseHexChar(uint8_t AFirstDigit) {
  uint8_t second = 0;
  // At the end of the input the missing digit counts as 0. A complete pair such as "e9" gives 14 *
  // 16 + 9 = 233.
  if (!ReadByte(second)) second = 0;
  FParsingState = TdxRichEditRtfParsingState::Normal;
  ParseChar(static_cast<uint8_t>((HexDigitValue(AFirstDigit) * 16 + HexDigitValue(second)) & 0xFF));
}

void TdxRtfImporter::ParseBinChar(uint8_t AByte) {
  FDestination->ProcessBinChar(AByte);
  if (--FBinCharCount <= 0) {
    FParsingState = TdxRichEditRtfParsingState::Normal;
    // The whole block counts as one unit of skipped text, whatever its length.
    DecrementSkipCount();
  }
}

void TdxRtfImporter::PushRtfState() {
  // Each open group holds the destination of the group around it and the state to go back to,
  // which it shares with that group when nothing changed in between; what either holds (a font
  // name, the text of a bookmark name read so far) is counted at its size unless the groups
  // around share it. The memory the open groups hold is bounded, not their depth, so nested
  // groups cost little and any depth our writer writes reads.
  StateItem item;
  const TdxRtfInputPositionState* previous =
      FStates.empty() ? nullptr : FStates.back().FInputPositionState.get();  // none for the outermost
  item.FBytes = sizeof(StateItem) + FDestination->HeldBytes();
  if (previous != nullptr && FPosition->IsState(*previous)) {
    item.FInputPositionState = FStates.back().FInputPositionState;
  } else {
    std::unique_ptr<TdxRtfInputPositionState> state = FPosition->GetState();
    item.FBytes += state->HeldBytes(previous);
    item.FInputPositionState = std::move(state);
  }
  // Tested before the destination is moved, so a refused group leaves the current destination in
  // place. PopRtfState() gives the bytes back.
  if (FGroupStackBytes + item.FBytes > MaxGroupStackBytes) ThrowInvalidRtfFile();
  FGroupStackBytes += item.FBytes;
  // Cloned while FDestination still owns the original. The original goes on the stack with its own
  // group level; the level is raised in the clone alone.
  std::unique_ptr<TdxRichEditRtfDestinationBase> clone = FDestination->CreateClone();
  item.FDestination = std::move(FDestination);
  FStates.push_back(std::move(item));
  FDestination = std::move(clone);
  FDestination->IncreaseGroupLevel();
}

// Closes the current group and returns true when that was the outermost. The stack must not be
// empty.
bool TdxRtfImporter::PopRtfState() {
  if (GroupCount() == FOptionalGroupLevel) FOptionalGroupLevel = INT32_MAX;
  StateItem item = std::move(FStates.back());
  FStates.pop_back();
  FGroupStackBytes -= item.FBytes;
  std::unique_ptr<TdxRichEditRtfDestinationBase> closing;
  if (item.FDestination) {
    // The order matters: the closing destination finishes while it is current and its formatting
    // in force, as a field part does when it writes its end mark. Then the outer destination
    // returns and is told of the finished group, and last the saved position comes back.
    item.FDestination->BeforeNestedGroupFinished(FDestination.get());
    FDestination->BeforePopRtfState();
    closing = std::move(FDestination);
    FDestination = std::move(item.FDestination);
    FDestination->NestedGroupFinished(closing.get());
    if (item.FInputPositionState) FPosition->SetState(*item.FInputPositionState);
  } else {
    // The outermost group: its own destination returns when a keyword had replaced it.
    FDestination->BeforePopRtfState();
    if (FReplacedDefaultDestination) {
      closing = std::move(FDestination);
      FDestination = std::move(FReplacedDefaultDestination);
    }
  }
  // Applies when a group inside an optional one has closed: with an optional level of 3, going
  // from 4 to 3 groups puts the restored destination aside for a skip destination, while closing
  // the group at level 3 itself has already reset the level at the top.
  if (GroupCount() >= FOptionalGroupLevel) SetDestination(std::make_unique<TdxSkipDestination>(this));
  // Called after the outer state is back; the closed destination lives until this method returns.
  if (closing) closing->AfterPopRtfState();
  // Skipping does not run past the end of a group.
  FSkipCount = 0;
  return FStates.empty();
}
