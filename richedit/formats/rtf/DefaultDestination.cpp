#include "richedit/formats/rtf/DefaultDestination.h"

#include "platform/core/TryFinally.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/DocumentModel.h"

namespace {

void NonBreakingSpaceCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.ParseCharWithoutDecoding(0x00A0);
}

template <Char Ch>
void SpecialCharKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.ParseCharWithoutDecoding(Ch);
}

void ParagraphKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.FlushDecoder();
  if (AImporter.SkipCount() > 0) {
    AImporter.DecrementSkipCount();
    return;
  }
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) body->InsertParagraph();
}

void ParagraphControlCharHandler(TdxRtfImporter& AImporter, Char) {
  ParagraphKeywordHandler(AImporter, 0, false);
}

void SkipGroupKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
}

void DefaultFontKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  AImporter.DocumentProperties().FDefaultFontNumber = AParameterValue;
}

void FontKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  AImporter.SetFont(AImporter.DocumentProperties().FFonts.GetRtfFontInfoById(AParameterValue));
}

TdxKeywordTranslatorTable CreateKeywordHT() {
  TdxKeywordTranslatorTable result;
  result.Add("u", TdxRtfSharedHandlers::UnicodeKeywordHandler);
  result.Add("uc", TdxRtfSharedHandlers::UnicodeCountKeywordHandler);
  result.Add("par", ParagraphKeywordHandler);
  result.Add("sect", ParagraphKeywordHandler);
  result.Add("deff", DefaultFontKeywordHandler);
  result.Add("f", FontKeywordHandler);
  result.Add("tab", SpecialCharKeywordHandler<u'\t'>);
  result.Add("emdash", SpecialCharKeywordHandler<0x2014>);
  result.Add("endash", SpecialCharKeywordHandler<0x2013>);
  result.Add("bullet", SpecialCharKeywordHandler<0x2022>);
  result.Add("lquote", SpecialCharKeywordHandler<0x2018>);
  result.Add("rquote", SpecialCharKeywordHandler<0x2019>);
  result.Add("ldblquote", SpecialCharKeywordHandler<0x201C>);
  result.Add("rdblquote", SpecialCharKeywordHandler<0x201D>);
  for (const char* keyword :
       {"stylesheet", "info",      "header",     "headerl",   "headerr", "headerf",   "footer",
        "footerl",    "footerr",   "footerf",    "footnote",  "pict",    "listtable", "listoverridetable",
        "annotation", "atnauthor", "atnid",      "atrfstart", "atrfend", "listtext",  "pntext",
        "nonshppict", "revtbl",    "protusertbl"})
    result.Add(keyword, SkipGroupKeywordHandler);
  return result;
}

TdxControlCharTranslatorTable CreateControlCharHT() {
  TdxControlCharTranslatorTable result;
  result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'{', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'}', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'\n', ParagraphControlCharHandler);
  result.Add(u'\r', ParagraphControlCharHandler);
  result.Add(u'~', NonBreakingSpaceCharHandler);
  return result;
}

}  // namespace

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter)
    : TdxDefaultDestination(AImporter, std::make_shared<std::vector<String>>(1)) {}

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter,
                                             std::shared_ptr<std::vector<String>> AParagraphs)
    : TdxRichEditRtfDestinationBase(AImporter), FParagraphs(std::move(AParagraphs)) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDefaultDestination::CreateClone() {
  return std::make_unique<TdxDefaultDestination>(Importer(), FParagraphs);
}

const TdxKeywordTranslatorTable* TdxDefaultDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = CreateKeywordHT();
  return &table;
}

const TdxControlCharTranslatorTable* TdxDefaultDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = CreateControlCharHT();
  return &table;
}

void TdxDefaultDestination::ProcessCharCore(Char ACh) { FParagraphs->back().push_back(ACh); }

void TdxDefaultDestination::ProcessTextCore(const String& AText) { FParagraphs->back() += AText; }

void TdxDefaultDestination::InsertParagraph() { FParagraphs->emplace_back(); }

void TdxDefaultDestination::FinalizePieceTableCreation() {
  TdxDocumentModel* model = Importer()->DocumentModel();
  if (model == nullptr) return;
  model->BeginSetContent();
  platform::TryFinally([&] { InsertPlainTextLines(*model->MainPieceTable(), *FParagraphs); },
                       [&] { model->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false); });
}
