#include "richedit/formats/rtf/RtfDestinationBase.h"

#include "platform/core/Exceptions.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/FontColorTable.h"
#include "richedit/formats/rtf/RtfImporter.h"

void TdxKeywordTranslatorTable::Add(std::string_view AKeyword, TdxTranslateKeywordEvent AHandler) {
  if (!FItems.emplace(std::string(AKeyword), AHandler).second)
    throw platform::Exception(u"Duplicates not allowed");
}

TdxTranslateKeywordEvent TdxKeywordTranslatorTable::Find(std::string_view AKeyword) const {
  auto it = FItems.find(AKeyword);
  return it == FItems.end() ? nullptr : it->second;
}

void TdxControlCharTranslatorTable::Add(Char ACh, TdxTranslateControlCharEvent AHandler) {
  if (!FItems.emplace(ACh, AHandler).second) throw platform::Exception(u"Duplicates not allowed");
}

TdxTranslateControlCharEvent TdxControlCharTranslatorTable::Find(Char ACh) const {
  auto it = FItems.find(ACh);
  return it == FItems.end() ? nullptr : it->second;
}

TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase(TdxRtfImporter* AImporter)
    : FImporter(AImporter) {
  // Code page and fallback count changed inside this destination stay inside it.
  TdxRtfInputPosition& position = AImporter->Position();
  position.SetRtfFormattingInfo(position.RtfFormattingInfo().Clone());
}

void TdxRichEditRtfDestinationBase::ProcessChar(Char ACh) {
  ProcessCharCore(ACh);
  FNonEmpty = true;
}

void TdxRichEditRtfDestinationBase::ProcessBinChar(uint8_t AByte) {
  ProcessBinCharCore(AByte);
  FNonEmpty = true;
}

void TdxRichEditRtfDestinationBase::ProcessControlChar(Char ACh) {
  ProcessControlCharCore(ACh);
  FNonEmpty = true;
}

bool TdxRichEditRtfDestinationBase::ProcessKeyword(std::string_view AKeyword, int32_t AParameterValue,
                                                   bool AHasParameter) {
  bool result = ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
  FNonEmpty = true;
  return result;
}

void TdxRichEditRtfDestinationBase::ProcessText(const String& AText) {
  ProcessTextCore(AText);
  FNonEmpty = true;
}

void TdxRichEditRtfDestinationBase::BeforeNestedGroupFinished(
    TdxRichEditRtfDestinationBase* ANestedDestination) {
  BeforeNestedGroupFinishedCore(ANestedDestination);
  FNonEmpty = true;
}

void TdxRichEditRtfDestinationBase::ProcessControlCharCore(Char ACh) {
  TdxTranslateControlCharEvent handler = nullptr;
  if (const TdxControlCharTranslatorTable* table = GetControlCharHT()) handler = table->Find(ACh);
  if (!handler) handler = DefaultControlCharHT().Find(ACh);
  if (handler) handler(*FImporter, ACh);
}

bool TdxRichEditRtfDestinationBase::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                       bool AHasParameter) {
  TdxTranslateKeywordEvent handler = nullptr;
  if (const TdxKeywordTranslatorTable* table = GetKeywordHT()) handler = table->Find(AKeyword);
  if (!handler) handler = DefaultKeywordHT().Find(AKeyword);
  if (!handler) return false;
  handler(*FImporter, AParameterValue, AHasParameter);
  return true;
}

namespace {

void BinKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  if (AHasParameter && AParameterValue != 0) {
    AImporter.SetBinCharCount(AParameterValue);
    AImporter.SetParsingState(TdxRichEditRtfParsingState::BinData);
  } else {
    AImporter.DecrementSkipCount();
  }
}

void ColorTableKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxColorTableDestination>(&AImporter));
}

void FontTableKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxFontTableDestination>(&AImporter, false));
}

void SetBothCodePages(TdxRtfImporter& AImporter, int32_t ACodePage) {
  AImporter.SetCodePage(ACodePage);
  AImporter.DocumentProperties().FDefaultCodePage = ACodePage;
}

void AnsiKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetCodePage(TdxRtfImporter::DefaultAnsiCodePage());
}
void MacKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) { SetBothCodePages(AImporter, 10000); }
void PcKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) { SetBothCodePages(AImporter, 437); }
void PcaKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) { SetBothCodePages(AImporter, 850); }
void AnsiCodePageKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  if (AHasParameter) SetBothCodePages(AImporter, AParameterValue);
}

void OptionalGroupCharHandler(TdxRtfImporter& AImporter, Char) {
  if (AImporter.Destination()->NonEmpty()) return;
  AImporter.FlushDecoder();
  AImporter.SetOptionalGroupLevel(AImporter.GroupCount());
}

TdxKeywordTranslatorTable CreateDefaultKeywordHT() {
  TdxKeywordTranslatorTable result;
  result.Add("bin", BinKeywordHandler);
  result.Add("colortbl", ColorTableKeywordHandler);
  result.Add("fonttbl", FontTableKeywordHandler);
  result.Add("ansi", AnsiKeywordHandler);
  result.Add("mac", MacKeywordHandler);
  result.Add("pc", PcKeywordHandler);
  result.Add("pca", PcaKeywordHandler);
  result.Add("ansicpg", AnsiCodePageKeywordHandler);
  return result;
}

TdxControlCharTranslatorTable CreateDefaultControlCharHT() {
  TdxControlCharTranslatorTable result;
  result.Add(u'\'', TdxRtfSharedHandlers::SwitchToHexCharHandler);
  result.Add(u'*', OptionalGroupCharHandler);
  return result;
}

TdxKeywordTranslatorTable CreateSkipKeywordHT() {
  TdxKeywordTranslatorTable result;
  result.Add("bin", BinKeywordHandler);
  return result;
}

}  // namespace

const TdxKeywordTranslatorTable& TdxRichEditRtfDestinationBase::DefaultKeywordHT() {
  static const TdxKeywordTranslatorTable table = CreateDefaultKeywordHT();
  return table;
}

const TdxControlCharTranslatorTable& TdxRichEditRtfDestinationBase::DefaultControlCharHT() {
  static const TdxControlCharTranslatorTable table = CreateDefaultControlCharHT();
  return table;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxSkipDestination::CreateClone() {
  return std::make_unique<TdxSkipDestination>(Importer());
}

bool TdxSkipDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                            bool AHasParameter) {
  static const TdxKeywordTranslatorTable table = CreateSkipKeywordHT();
  TdxTranslateKeywordEvent handler = table.Find(AKeyword);
  if (!handler) return false;
  handler(*Importer(), AParameterValue, AHasParameter);
  return true;
}

namespace {
void ParseUnicodeParameter(TdxRtfImporter& AImporter, int32_t AParameterValue, bool ASymbolCodes) {
  auto ch = static_cast<uint16_t>(static_cast<uint32_t>(AParameterValue) & 0xFFFF);
  if (ASymbolCodes && ch >= 0xF020 && ch <= 0xF0FF) ch = static_cast<uint16_t>(ch - 0xF000);
  AImporter.ParseUnicodeChar(static_cast<Char>(ch));
}
}  // namespace

void TdxRtfSharedHandlers::UnicodeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  // Outside a symbol font the private range is text of its own (a user's or a font's characters).
  ParseUnicodeParameter(AImporter, AParameterValue, AImporter.Position().RtfFormattingInfo().SymbolFont());
}

void TdxRtfSharedHandlers::SymbolUnicodeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                                       bool) {
  ParseUnicodeParameter(AImporter, AParameterValue, true);
}

void TdxRtfSharedHandlers::UnicodeCountKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                                      bool) {
  AImporter.Position().RtfFormattingInfo().SetUnicodeCharacterByteCount(AParameterValue);
}

void TdxRtfSharedHandlers::EscapedCharHandler(TdxRtfImporter& AImporter, Char ACh) {
  AImporter.FlushDecoder();
  AImporter.Destination()->ProcessChar(ACh);
}

void TdxRtfSharedHandlers::SwitchToHexCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.SetParsingState(TdxRichEditRtfParsingState::HexData);
}

int TdxRtfSharedHandlers::HexDigitValue(Char ACh) {
  if (ACh >= u'0' && ACh <= u'9') return ACh - u'0';
  if (ACh >= u'a' && ACh <= u'f') return ACh - u'a' + 10;
  if (ACh >= u'A' && ACh <= u'F') return ACh - u'A' + 10;
  return -1;
}

static_assert(FitsRtfDestinationObjectBytes<TdxSkipDestination>());
