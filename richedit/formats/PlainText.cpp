#include "richedit/formats/PlainText.h"

#include <span>
#include <typeinfo>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/CharacterProperties.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/FieldRuns.h"
#include "richedit/model/ObjectInserter.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

std::unique_ptr<TdxFileDialogFilter> GPlainTextFilter;

constexpr Char NoBreakSpace = 160;
constexpr Char GroupSeparator = 29;

}  // namespace

void CreatePlainTextFileDialogFilter() {
  if (GPlainTextFilter) return;
  GPlainTextFilter = std::make_unique<TdxFileDialogFilter>(
      platform::GetResourceString(sdxRichEditFileFilterDescription_TextFiles), u"txt");
}

void DestroyPlainTextFileDialogFilter() { GPlainTextFilter.reset(); }

const TdxFileDialogFilter* PlainTextFileDialogFilter() { return GPlainTextFilter.get(); }

std::shared_ptr<IdxDocumentImporter> TdxImportPlainTextFormat::GetDocumentImporter() const {
  return std::make_shared<TdxPlainTextDocumentImporter>();
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportPlainTextFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  return std::make_unique<TdxPlainTextExporter>(ADocumentModel, AOptions);
}

std::shared_ptr<IdxExporter> TdxExportPlainTextFormat::GetDocumentExporter() const {
  return std::make_shared<TdxPlainTextDocumentExporter>();
}

const TdxFileDialogFilter* TdxPlainTextDocumentImporter::Filter() const {
  return PlainTextFileDialogFilter();
}

bool TdxPlainTextDocumentImporter::LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                                IdxImporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  LoadDocumentPlainTextContent(*ADocumentModel, AStream,
                               dynamic_cast<TdxPlainTextDocumentImporterOptions&>(*AOptions));
  return true;
}

const TdxFileDialogFilter* TdxPlainTextDocumentExporter::Filter() const {
  return PlainTextFileDialogFilter();
}

bool TdxPlainTextDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                                IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  SaveDocumentPlainTextContent(*ADocumentModel, AStream,
                               dynamic_cast<TdxPlainTextDocumentExporterOptions&>(*AOptions));
  return true;
}

TdxPlainTextExporter::TdxPlainTextExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions)
    : TdxSimpleDocumentModelExporter(ADocumentModel, AOptions),
      FOptions(&dynamic_cast<TdxPlainTextDocumentExporterOptions&>(*AOptions)) {}

String TdxPlainTextExporter::ExportSaveMemory() {
  FText.clear();
  FFieldInCode.clear();
  FOpenFieldCodes = 0;
  TdxSimpleDocumentModelExporter::Export();
  // One final line break goes: the last paragraph mark ends the text, it adds no empty line.
  const size_t length = FText.size();
  if (length >= 2 && ((FText[length - 2] == u'\r' && FText[length - 1] == u'\n') ||
                      (FText[length - 2] == u'\n' && FText[length - 1] == u'\r')))
    FText.resize(length - 2);
  else if (length >= 1 && (FText[length - 1] == u'\r' || FText[length - 1] == u'\n'))
    FText.resize(length - 1);
  return std::move(FText);
}

void TdxPlainTextExporter::Export(platform::Stream& AStream) {
  WritePlainText(AStream, ExportSaveMemory(), *FOptions);
}

void TdxPlainTextExporter::ExportPieceTable(TdxSimplePieceTable& APieceTable) {
  // Every piece table numbers its lists from their starts.
  FListCounters.BeginCalculateCounters();
  platform::TryFinally([&] { TdxSimpleDocumentModelExporter::ExportPieceTable(APieceTable); },
                       [this] { FListCounters.EndCalculateCounters(); });
}

int32_t TdxPlainTextExporter::ExportParagraph(TdxSimpleParagraph& AParagraph) {
  if (FOptions->ExportBulletsAndNumbering()) {
    // The counters advance for every numbered paragraph, also one whose text is left out.
    const TdxNumberingListCounters counters = FListCounters.CalculateNextCounters(AParagraph);
    auto* paragraph = dynamic_cast<TdxParagraph*>(&AParagraph);
    if (paragraph && paragraph->IsInList() && !counters.empty() &&
        (FOpenFieldCodes == 0 || ShouldExportHiddenText())) {
      // The number is followed by the level's separator, as the document shows it, so that it
      // does not run into the paragraph's first word.
      FText += paragraph->GetNumberingListText(counters);
      FText += paragraph->GetListLevelSeparator();
    }
  }
  return TdxSimpleDocumentModelExporter::ExportParagraph(AParagraph);
}

void TdxPlainTextExporter::ExportRun(TdxTextRunBase& ARun) {
  if (auto* codeStart = dynamic_cast<TdxFieldCodeStartRun*>(&ARun))
    ExportFieldCodeStartRun(*codeStart);
  else if (auto* codeEnd = dynamic_cast<TdxFieldCodeEndRun*>(&ARun))
    ExportFieldCodeEndRun(*codeEnd);
  else if (auto* resultEnd = dynamic_cast<TdxFieldResultEndRun*>(&ARun))
    ExportFieldResultEndRun(*resultEnd);
  else if (FOpenFieldCodes > 0 && !ShouldExportHiddenText() && dynamic_cast<TdxTextRun*>(&ARun))
    return;  // the text of a field code; its paragraph marks still end lines
  else
    TdxSimpleDocumentModelExporter::ExportRun(ARun);
}

void TdxPlainTextExporter::WriteFieldMarker(const String& AMarker) {
  if (ShouldExportHiddenText() && !AMarker.empty()) FText += AMarker;
}

void TdxPlainTextExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun&) {
  WriteFieldMarker(FOptions->FieldCodeStartMarker());
  FFieldInCode.push_back(true);
  ++FOpenFieldCodes;
}

void TdxPlainTextExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun&) {
  WriteFieldMarker(FOptions->FieldCodeEndMarker());
  // A mark without its start (a damaged document) changes nothing.
  if (!FFieldInCode.empty() && FFieldInCode.back()) {
    FFieldInCode.back() = false;
    --FOpenFieldCodes;
  }
}

void TdxPlainTextExporter::ExportFieldResultEndRun(TdxFieldResultEndRun&) {
  WriteFieldMarker(FOptions->FieldResultEndMarker());
  if (FFieldInCode.empty()) return;
  if (FFieldInCode.back()) --FOpenFieldCodes;  // a field without separator ends its code here
  FFieldInCode.pop_back();
}

void TdxPlainTextExporter::ExportTextRun(TdxTextRun& ARun) {
  String text = ARun.GetPlainText(PieceTable().TextBuffer());
  if (ARun.AllCaps()) text = platform::text::UpperCase(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c == u'\r' || c == u'\n') {
      const bool pair =
          i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c;
      if (pair) ++i;
      if (i + 1 < text.size()) FText += u"\r\n";  // a break at the very end of the run writes nothing
    } else {
      FText += c == NoBreakSpace ? u' ' : c;
    }
  }
}

void TdxPlainTextExporter::ExportParagraphRun(TdxParagraphRun&) { FText += u"\r\n"; }

void TdxPlainTextExporter::ExportSectionRun(TdxSectionRun&) { FText += u"\r\n"; }

std::vector<String> SplitPlainTextLines(StringView AText, bool AParagraphsAllowed) {
  const size_t nul = AText.find(Char(0));
  if (nul != StringView::npos) AText = AText.substr(0, nul);
  std::vector<String> lines;
  String line;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (c == u'\r' || c == u'\n') {
      if (i + 1 < AText.size()) {
        const Char next = AText[i + 1];
        if ((next == u'\r' || next == u'\n') && next != c) ++i;
      }
      if (!AParagraphsAllowed) {
        line += u' ';
        continue;
      }
    }
    // A group separator breaks the line even where other breaks became spaces.
    if (c == u'\r' || c == u'\n' || c == GroupSeparator) {
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    line += c == NoBreakSpace ? u' ' : c;
  }
  // A final break adds no empty line; an empty text still gives one line.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

void InsertPlainTextLines(TdxSimplePieceTable& APieceTable, const std::vector<String>& ALines) {
  if (ALines.empty()) return;
  TdxInputPosition position(&APieceTable);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  if (TdxTextRunBase* first = APieceTable.Runs()->First()) {
    position.CharacterFormatting().CopyFrom(first->CharacterProperties()->Info());
    position.MergedCharacterFormatting().CopyFrom(first->MergedCharacterFormatting());
    position.SetCharacterStyleIndex(first->CharacterStyleIndex());
  }
  for (size_t i = 0; i < ALines.size(); ++i) {
    if (!ALines[i].empty()) APieceTable.InsertText(position, ALines[i]);
    if (i + 1 == ALines.size()) break;
    APieceTable.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
}

namespace {

void ReplaceContentWithLines(TdxDocumentModel& ADocumentModel, const std::vector<String>& ALines) {
  ADocumentModel.BeginSetContent();
  platform::TryFinally(
      [&] { InsertPlainTextLines(*ADocumentModel.MainPieceTable(), ALines); },
      [&] { ADocumentModel.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false); });
}

}  // namespace

void SetDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, StringView AText) {
  // The model has no paragraph capability yet: paragraphs are always allowed.
  ReplaceContentWithLines(ADocumentModel, SplitPlainTextLines(AText));
}

void LoadDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentImporterOptions& AOptions) {
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ADocumentModel);
  settings.BeforeImport.Invoke(TdxBeforeImportEventArgs{TdxRichEditDocumentFormat::PlainText, &AOptions});
  try {
    AStream.SetPosition(0);
    const std::vector<uint8_t> bytes = AStream.ReadAll();
    int32_t detected = -1;
    if (AOptions.AutoDetectEncoding() && AOptions.IsDefaultEncoding()) {
      detected = platform::text::DetectCodePage(bytes, -1);
      if (detected >= 0) AOptions.SetEncoding(detected);
    }
    const platform::text::ByteOrderMark mark = platform::text::DetectByteOrderMark(bytes);
    size_t skip = 0;
    if (mark.Length > 0 && (detected < 0 || mark.CodePage == detected))
      skip = static_cast<size_t>(mark.Length);
    const String text = platform::text::BytesToString(platform::text::ResolveCodePage(AOptions.Encoding()),
                                                      std::span<const uint8_t>(bytes).subspan(skip));
    // Everything that can fail on the data is done before the document is touched.
    const std::vector<String> lines = SplitPlainTextLines(text);
    ReplaceContentWithLines(ADocumentModel, lines);
  } catch (const std::exception& E) {
    settings.InvalidFormatException.Invoke(E);
    throw;
  }
}

void WritePlainText(platform::Stream& AStream, StringView AText,
                    const TdxPlainTextDocumentExporterOptions& AOptions) {
  const int32_t encoding = AOptions.ActualEncoding();
  if (AOptions.WriteEncodingPreamble()) {
    const std::vector<uint8_t> mark = platform::text::ByteOrderMarkBytes(encoding);
    if (!mark.empty()) AStream.WriteBuffer(mark.data(), static_cast<int64_t>(mark.size()));
  }
  const std::vector<uint8_t> bytes = platform::text::StringToBytes(encoding, AText);
  if (!bytes.empty()) AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void SaveDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentExporterOptions& AOptions) {
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(ADocumentModel);
  settings.BeforeExport.Invoke(TdxBeforeExportEventArgs{TdxRichEditDocumentFormat::PlainText, &AOptions});
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::PlainText, &ADocumentModel, &AOptions);
  if (!exporter) TdxRichEditExceptions::RaiseUnsupportedFormat();
  WritePlainText(AStream, exporter->ExportSaveMemory(), AOptions);
  settings.AfterExport.Invoke();
}
