#include "richedit/formats/rtf/DefaultDestination.h"

#include "platform/core/TryFinally.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"
#include "richedit/model/CharacterProperties.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/ObjectInserter.h"
#include "richedit/model/ParagraphProperties.h"
#include "richedit/model/SimpleParagraph.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/TextRunBase.h"

namespace {

void NonBreakingSpaceCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.ParseCharWithoutDecoding(0x00A0);
}
void HyphenCharHandler(TdxRtfImporter& AImporter, Char) { AImporter.ParseCharWithoutDecoding(u'-'); }
void OptionalHyphenCharHandler(TdxRtfImporter& AImporter, Char) { AImporter.FlushDecoder(); }

void ParagraphControlCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.FlushDecoder();
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) body->InsertParagraph();
}

void SkipGroupKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
}

void DefaultFontKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  AImporter.DocumentProperties().FDefaultFontNumber = AParameterValue;
}

TdxKeywordTranslatorTable CreateKeywordHT() {
  TdxKeywordTranslatorTable result;
  AddCharacterKeywords(result);
  AddParagraphKeywords(result);
  AddSymbolAndListKeywords(result);
  result.Add("deff", DefaultFontKeywordHandler);
  // Destinations whose content the simple model cannot hold yet: read past, kept out of the body.
  for (const char* keyword :
       {"stylesheet", "info",      "header",    "headerl",   "headerr",   "headerf",   "footer",
        "footerl",    "footerr",   "footerf",   "footnote",  "pict",      "listtable", "listoverridetable",
        "annotation", "atnauthor", "atnid",     "atrfstart", "atrfend",   "revtbl",    "protusertbl",
        "shp",        "fldinst",   "bkmkstart", "bkmkend",   "protstart", "protend",   "docvar",
        "mailmerge",  "pn",        "pnseclvl",  "pntxtb",    "pntxta",    "object",    "xmlnstbl"})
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
  result.Add(u'_', HyphenCharHandler);
  result.Add(u'-', OptionalHyphenCharHandler);
  return result;
}

// The class of a character for the associated fonts.
enum class CharClass : uint8_t { LowAnsi, HighAnsi, DoubleByte };

CharClass ClassOf(Char ACh) {
  if (ACh < 0x80) return CharClass::LowAnsi;
  if (ACh < 0x1E00) return CharClass::HighAnsi;
  auto in = [ACh](Char ALow, Char AHigh) { return ACh >= ALow && ACh <= AHigh; };
  if (in(0x1E00, 0x1EF9) || in(0x2000, 0x206F) || in(0x20A0, 0x20AF) || in(0x2100, 0x213A) ||
      in(0x2153, 0x2183) || in(0x2200, 0x22F1))
    return CharClass::HighAnsi;
  return CharClass::DoubleByte;
}

}  // namespace

// --- collected content ----------------------------------------------------------------------

std::shared_ptr<const TdxCharacterFormattingInfo> TdxRtfCollectedContent::Intern(
    const TdxCharacterFormattingInfo& AFormatting) {
  if (!FLastCharacterFormatting || !FLastCharacterFormatting->Equals(AFormatting)) {
    auto copy = std::make_shared<TdxCharacterFormattingInfo>();
    copy->CopyFrom(AFormatting);
    FLastCharacterFormatting = std::move(copy);
  }
  return FLastCharacterFormatting;
}

void TdxRtfCollectedContent::AppendRun(const std::shared_ptr<const TdxCharacterFormattingInfo>& AFormatting,
                                       const String& AText) {
  std::vector<TdxRtfCollectedRun>& runs = FParagraphs.back().FRuns;
  if (!runs.empty() && runs.back().FFormatting == AFormatting)
    runs.back().FText += AText;
  else
    runs.push_back(TdxRtfCollectedRun{AText, AFormatting});
}

void TdxRtfCollectedContent::AppendText(TdxRtfInputPosition& APosition, const String& AText) {
  if (AText.empty()) return;
  if (!APosition.UsesAssociatedFonts()) {
    AppendRun(Intern(APosition.CharacterFormatting()), AText);
    return;
  }
  for (Char ch : AText) AppendChar(APosition, ch);
}

void TdxRtfCollectedContent::AppendChar(TdxRtfInputPosition& APosition, Char ACh) {
  TdxCharacterFormattingInfo& formatting = APosition.CharacterFormatting();
  const String saved = formatting.FontName();
  const CharClass kind = ClassOf(ACh);
  if (APosition.UseDoubleByteCharactersFontName() && kind == CharClass::DoubleByte)
    formatting.SetFontName(APosition.DoubleByteCharactersFontName());
  else if (APosition.UseLowAnsiCharactersFontName() && kind == CharClass::LowAnsi)
    formatting.SetFontName(APosition.LowAnsiCharactersFontName());
  else if (APosition.UseHighAnsiCharactersFontName() && kind == CharClass::HighAnsi)
    formatting.SetFontName(APosition.HighAnsiCharactersFontName());
  AppendRun(Intern(formatting), String(1, ACh));
  formatting.SetFontName(saved);
}

void TdxRtfCollectedContent::ApplyParagraphFormatting(TdxRtfCollectedParagraph& AParagraph,
                                                      TdxRtfInputPosition& APosition,
                                                      const TdxDocumentModelUnitConverter* AUnitConverter) {
  TdxRtfParagraphFormattingInfo& info = APosition.ParagraphFormattingInfo();
  if (AUnitConverter != nullptr) info.CalcLineSpacing(*AUnitConverter);
  if (!FLastParagraphFormatting || !(*FLastParagraphFormatting == info))
    FLastParagraphFormatting = std::make_shared<TdxRtfParagraphFormattingInfo>(info);
  AParagraph.FFormatting = FLastParagraphFormatting;
  AParagraph.FFrame = APosition.ParagraphFrameFormattingInfo();
  TdxCharacterFormattingInfo& formatting = APosition.CharacterFormatting();
  // The mark takes the low-ANSI font when one is in force.
  if (APosition.UseLowAnsiCharactersFontName()) {
    const String saved = formatting.FontName();
    formatting.SetFontName(APosition.LowAnsiCharactersFontName());
    AParagraph.FMarkFormatting = Intern(formatting);
    formatting.SetFontName(saved);
  } else {
    AParagraph.FMarkFormatting = Intern(formatting);
  }
}

void TdxRtfCollectedContent::EndParagraph(TdxRtfInputPosition& APosition,
                                          const TdxDocumentModelUnitConverter* AUnitConverter) {
  ApplyParagraphFormatting(FParagraphs.back(), APosition, AUnitConverter);
  FParagraphs.emplace_back();
}

void TdxRtfCollectedContent::FinishLastParagraph(TdxRtfInputPosition& APosition,
                                                 const TdxDocumentModelUnitConverter* AUnitConverter) {
  // A file whose text ends with a paragraph mark has no open paragraph after it: the mark ends
  // the document's last paragraph, with the formatting that paragraph was read with.
  if (FParagraphs.size() > 1 && FParagraphs.back().FRuns.empty()) {
    FParagraphs.pop_back();
    return;
  }
  ApplyParagraphFormatting(FParagraphs.back(), APosition, AUnitConverter);
}

void TdxRtfCollectedContent::InsertInto(TdxSimplePieceTable& APieceTable) const {
  TdxInputPosition position(&APieceTable);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  auto useFormatting = [&](const TdxCharacterFormattingInfo& AFormatting) {
    position.CharacterFormatting().CopyFrom(AFormatting, TdxCharacterFormattingOptions::AllOptions());
    position.MergedCharacterFormatting().CopyFrom(AFormatting);
  };
  for (size_t i = 0; i < FParagraphs.size(); ++i) {
    const TdxRtfCollectedParagraph& paragraph = FParagraphs[i];
    for (const TdxRtfCollectedRun& run : paragraph.FRuns) {
      useFormatting(*run.FFormatting);
      APieceTable.InsertText(position, run.FText);
    }
    if (i + 1 == FParagraphs.size()) break;
    if (paragraph.FMarkFormatting) useFormatting(*paragraph.FMarkFormatting);
    APieceTable.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  const int32_t count = std::min<int32_t>(paragraphs.Count(), static_cast<int32_t>(FParagraphs.size()));
  for (int32_t i = 0; i < count; ++i) {
    const TdxRtfCollectedParagraph& source = FParagraphs[static_cast<size_t>(i)];
    if (!source.FFormatting) continue;
    TdxSimpleParagraph* target = paragraphs.GetItem(i);
    target->ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(source.FFormatting->FInfo, TdxParagraphFormattingOptions::AllOptions()));
    // The file lists a paragraph's effective stops; the paragraph keeps only what differs from
    // its style's, with deleted stops for the style's stops the file leaves out.
    const TdxTabFormattingInfo& read = source.FFormatting->FTabs;
    const std::unique_ptr<TdxTabFormattingInfo> inherited = target->GetParentTabs();
    const std::unique_ptr<TdxTabFormattingInfo> own = TdxTabFormattingInfo::NormalizeTabs(read, *inherited);
    target->SetOwnTabs(own ? *own : read);
  }
  // The final paragraph mark already exists: it takes the formatting read for it.
  const TdxRtfCollectedParagraph& last = FParagraphs.back();
  if (last.FMarkFormatting && paragraphs.Count() > 0) {
    TdxSimpleParagraph* paragraph = paragraphs.Last();
    auto* mark = static_cast<TdxTextRunBase*>(APieceTable.Runs()->GetItem(paragraph->LastRunIndex()));
    mark->CharacterProperties()->CopyFrom(
        TdxMergedCharacterProperties(*last.FMarkFormatting, TdxCharacterFormattingOptions::AllOptions()));
  }
}

// --- destination ----------------------------------------------------------------------------

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter)
    : TdxDefaultDestination(AImporter, std::make_shared<TdxRtfCollectedContent>()) {}

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter,
                                             std::shared_ptr<TdxRtfCollectedContent> AContent)
    : TdxRichEditRtfDestinationBase(AImporter), FContent(std::move(AContent)) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDefaultDestination::CreateClone() {
  return std::make_unique<TdxDefaultDestination>(Importer(), FContent);
}

const TdxKeywordTranslatorTable* TdxDefaultDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = CreateKeywordHT();
  return &table;
}

const TdxControlCharTranslatorTable* TdxDefaultDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = CreateControlCharHT();
  return &table;
}

bool TdxDefaultDestination::DropsText() const {
  if (!Importer()->Position().RtfFormattingInfo().Deleted()) return false;
  const auto* options = dynamic_cast<const TdxRtfDocumentImporterOptions*>(Importer()->Options());
  return options != nullptr && options->IgnoreDeletedText();
}

void TdxDefaultDestination::ProcessCharCore(Char ACh) {
  if (DropsText()) return;
  FContent->AppendChar(Importer()->Position(), ACh);
}

void TdxDefaultDestination::ProcessTextCore(const String& AText) {
  if (DropsText()) return;
  FContent->AppendText(Importer()->Position(), AText);
}

void TdxDefaultDestination::InsertParagraph() {
  if (DropsText()) return;
  FContent->EndParagraph(Importer()->Position(), Importer()->UnitConverter());
}

void TdxDefaultDestination::FinalizePieceTableCreation() {
  TdxDocumentModel* model = Importer()->DocumentModel();
  if (model == nullptr) return;
  FContent->FinishLastParagraph(Importer()->Position(), Importer()->UnitConverter());
  model->BeginSetContent();
  platform::TryFinally([&] { FContent->InsertInto(*model->MainPieceTable()); },
                       [&] { model->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false); });
}
