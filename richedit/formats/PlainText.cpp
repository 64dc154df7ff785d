#include "richedit/formats/PlainText.h"

#include <algorithm>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/BoundaryIterator.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

std::unique_ptr<TdxFileDialogFilter> GPlainTextFilter;

constexpr Char NoBreakSpace = 160;
constexpr Char GroupSeparator = 29;
constexpr Char LineBreak = 11;
constexpr Char ColumnBreak = 14;

// What a character of a symbol font looks like, for the few a text file can show: the bullets
// that lists take from these fonts. A symbol font's characters may also stand in the private
// range F020-F0FF, as their code plus F000; the private bullet is one in any font.
String PlainTextOfSymbols(const String& AText, const String& AFontName) {
  const bool symbol = platform::text::SameText(AFontName, u"Symbol");
  const bool wingdings = platform::text::SameText(AFontName, u"Wingdings");
  String result;
  result.reserve(AText.size());
  for (Char c : AText) {
    if (c == 0xF0B7) {
      result += Char(0x2022);  // BULLET
      continue;
    }
    if ((symbol || wingdings) && c >= 0xF020 && c <= 0xF0FF) c = static_cast<Char>(c - 0xF000);
    if (symbol && c == 0xB7)
      c = 0x2022;  // BULLET
    else if (wingdings && c == 0xA7)
      c = 0x25AA;  // BLACK SMALL SQUARE
    else if (wingdings && c == 0x6C)
      c = 0x25CF;  // BLACK CIRCLE
    else if (wingdings && c == 0xD8)
      c = 0x27A2;  // THREE-D TOP-LIGHTED RIGHTWARDS ARROWHEAD
    else if (wingdings && c == 0xFC)
      c = 0x2713;  // CHECK MARK
    result += c;
  }
  return result;
}

// The font of the level a paragraph's number is drawn in; none outside lists.
String ListLevelFontName(const TdxParagraph& AParagraph) {
  const auto* model = static_cast<const TdxDocumentModel*>(AParagraph.DocumentModel());
  const int32_t list = AParagraph.GetNumberingListIndex();
  if (model == nullptr || !model->NumberingLists()->IsIndexValid(list)) return String();
  const TdxListLevelCollection& levels = model->NumberingLists()->GetItem(list)->Levels();
  const int32_t level = AParagraph.GetListLevelIndex();
  if (level < 0 || level >= levels.Count()) return String();
  return levels.GetItem(level)->CharacterProperties()->FontName();
}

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
    : TdxDocumentModelExporter(ADocumentModel, AOptions),
      FOptions(&dynamic_cast<TdxPlainTextDocumentExporterOptions&>(*AOptions)) {}

std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>
TdxPlainTextExporter::CreateIntervalBoundaryIterator() {
  return nullptr;
}

String TdxPlainTextExporter::ExportSaveMemory() {
  FText.clear();
  FFootNoteCount = 0;
  FEndNoteCount = 0;
  FootNoteExportInfos().clear();
  EndNoteExportInfos().clear();
  TdxDocumentModelExporter::Export();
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

void TdxPlainTextExporter::ExportDocument() {
  TdxDocumentModelExporter::ExportDocument();
  ExportFootEndNotes(FootNoteExportInfos(), FOptions->ActualFootNoteSeparator());
  ExportFootEndNotes(EndNoteExportInfos(), FOptions->ActualEndNoteSeparator());
}

void TdxPlainTextExporter::ExportFootEndNotes(const std::vector<TdxFootNoteExportInfo>& ANotes,
                                              const String& ASeparator) {
  if (ANotes.empty()) return;
  FText += ASeparator;
  FText += u"\r\n";
  // A copy: a note's text may refer to other notes, which reads the list while it is walked.
  const std::vector<TdxFootNoteExportInfo> notes = ANotes;
  for (const TdxFootNoteExportInfo& note : notes)
    if (note.Note != nullptr) PerformExportPieceTable(*note.Note, [this] { ExportPieceTableContent(); });
}

int32_t TdxPlainTextExporter::ExportParagraph(TdxParagraph& AParagraph) {
  if (FOptions->ExportBulletsAndNumbering()) {
    // The counters advance for every numbered paragraph, also one whose text is left out.
    const TdxNumberingListCounters counters = GetNumberingListCounters(AParagraph);
    if (AParagraph.IsInList() && !counters.empty() && (FieldLevel() == 0 || ShouldExportHiddenText())) {
      // The number is followed by the level's separator, as the document shows it, so that it
      // does not run into the paragraph's first word.
      FText += PlainTextOfSymbols(AParagraph.GetNumberingListText(counters), ListLevelFontName(AParagraph));
      FText += AParagraph.GetListLevelSeparator();
    }
  }
  return TdxDocumentModelExporter::ExportParagraph(AParagraph);
}

void TdxPlainTextExporter::WriteFieldMarker(const String& AMarker) {
  if (ShouldExportHiddenText() && !AMarker.empty()) FText += AMarker;
}

void TdxPlainTextExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  WriteFieldMarker(FOptions->FieldCodeStartMarker());
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
}

void TdxPlainTextExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) {
  WriteFieldMarker(FOptions->FieldCodeEndMarker());
  TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
}

void TdxPlainTextExporter::ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) {
  WriteFieldMarker(FOptions->FieldResultEndMarker());
  TdxDocumentModelExporter::ExportFieldResultEndRun(ARun);
}

void TdxPlainTextExporter::ExportFootNoteRun(TdxFootNoteRun& ARun) { ExportNoteReference(ARun, false); }

void TdxPlainTextExporter::ExportEndNoteRun(TdxEndNoteRun& ARun) { ExportNoteReference(ARun, true); }

void TdxPlainTextExporter::ExportNoteReference(TdxFootNoteRunBase& ARun, bool AEndNote) {
  // A note kind the document does not allow leaves neither a reference nor a text behind.
  const TdxDocumentCapabilitiesOptions& capabilities = *DocumentModel()->DocumentCapabilities();
  if (!(AEndNote ? capabilities.EndNotesAllowed() : capabilities.FootNotesAllowed())) return;
  std::vector<TdxFootNoteExportInfo>& notes = AEndNote ? EndNoteExportInfos() : FootNoteExportInfos();
  const String format =
      AEndNote ? FOptions->ActualEndNoteNumberStringFormat() : FOptions->ActualFootNoteNumberStringFormat();
  if (PieceTable().IsMain()) {
    int32_t& count = AEndNote ? FEndNoteCount : FFootNoteCount;
    ++count;
    TdxFootNoteExportInfo info;
    if (AEndNote) {
      TdxDocumentModelExporter::ExportEndNoteRun(static_cast<TdxEndNoteRun&>(ARun));
      info = CreateEndNoteExportInfo(ARun);
    } else {
      TdxDocumentModelExporter::ExportFootNoteRun(static_cast<TdxFootNoteRun&>(ARun));
      info = CreateFootNoteExportInfo(ARun);
    }
    if (info.Number != count) {  // a writer used for a second save: number from 1 again
      info.Number = count;
      const TdxSectionFootNote* properties =
          CurrentSection() == nullptr
              ? nullptr
              : (AEndNote ? CurrentSection()->EndNote() : CurrentSection()->FootNote());
      info.NumberText = properties ? properties->FormatCounterValue(count) : String();
    }
    notes.push_back(info);
    ExportFootNoteRunReference(info, format);
    return;
  }
  // A note's own number mark that names no note stands for the note it is in.
  const TdxFootNoteExportInfo reference =
      AEndNote ? CreateEndNoteExportInfo(ARun) : CreateFootNoteExportInfo(ARun);
  const TdxPieceTable* note = reference.Note != nullptr ? reference.Note : &PieceTable();
  if (const std::optional<TdxFootNoteExportInfo> found = FindNoteExportInfo(notes, note))
    ExportFootNoteRunReference(*found, format);
}

void TdxPlainTextExporter::ExportFootNoteRunReference(const TdxFootNoteExportInfo& AInfo,
                                                      const String& AFormat) {
  // The arguments are the number text, the number and the identifier, in that order; a format
  // whose first specifier wants a number (the default "[%d]") gets the number first.
  try {
    FText += platform::Format(AFormat, {AInfo.NumberText, AInfo.Number, AInfo.Id});
  } catch (const platform::ConvertException&) {
    FText += platform::Format(AFormat, {AInfo.Number, AInfo.NumberText, AInfo.Id});
  }
}

void TdxPlainTextExporter::ExportTextRun(TdxTextRun& ARun) {
  String text = ARun.GetPlainText(PieceTable().TextBuffer());
  if (ARun.AllCaps()) text = platform::text::UpperCase(text);
  text = PlainTextOfSymbols(text, ARun.FontName());
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c == u'\r' || c == u'\n') {
      const bool pair =
          i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c;
      if (pair) ++i;
      if (i + 1 < text.size()) FText += u"\r\n";  // a break at the very end of the run writes nothing
    } else if (c == LineBreak || c == ColumnBreak) {
      // A line or column break ends a line of the text; a page break stays a form feed.
      FText += u"\r\n";
    } else {
      FText += c == NoBreakSpace ? u' ' : c;
    }
  }
}

void TdxPlainTextExporter::ExportParagraphRun(TdxParagraphRun&) { FText += u"\r\n"; }

void TdxPlainTextExporter::ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) {
  if (!FOptions->SeparateTableCells()) return TdxDocumentModelExporter::ExportTableRow(ARow, ATableInfo);
  const TdxTableCellCollection& cells = *ARow.Cells();
  // The grid's columns stay: a row that starts further in, and a cell merged across columns, take
  // an empty field for each column they leave or cover, so that the fields after them stand under
  // their headings.
  if (cells.Count() > 0) FText.append(static_cast<size_t>(std::clamp(ARow.GridBefore(), 0, 63)), u'\t');
  for (int32_t i = 0; i < cells.Count(); ++i) {
    ATableInfo.SetCell(cells[i]);
    ExportTableCell(*cells[i], ATableInfo);
    const bool endsLine = FText.size() >= 2 && FText.compare(FText.size() - 2, 2, u"\r\n") == 0;
    if (i + 1 < cells.Count()) {
      // The cell's last paragraph mark is the separator; a cell that wrote nothing still takes
      // its column.
      if (endsLine) FText.resize(FText.size() - 2);
      FText.append(static_cast<size_t>(std::clamp(cells[i]->ColumnSpan(), 1, 63)), u'\t');
    } else if (!endsLine) {
      FText += u"\r\n";
    }
  }
}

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
  ReplaceContentWithLines(
      ADocumentModel, SplitPlainTextLines(AText, ADocumentModel.DocumentCapabilities()->ParagraphsAllowed()));
}

void LoadDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentImporterOptions& AOptions) {
  RaiseBeforeImport(ADocumentModel, TdxRichEditDocumentFormat::PlainText, &AOptions);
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
    const std::vector<String> lines =
        SplitPlainTextLines(text, ADocumentModel.DocumentCapabilities()->ParagraphsAllowed());
    ReplaceContentWithLines(ADocumentModel, lines);
  } catch (const std::exception& E) {
    RaiseInvalidFormatException(ADocumentModel, E);
    throw;
  }
}

void WritePlainText(platform::Stream& AStream, StringView AText,
                    const TdxPlainTextDocumentExporterOptions& AOptions) {
  // A reader ends the text at a character 0 (ours does, SplitPlainTextLines): one that a document
  // holds (a list's text from a file, say) is left out rather than cut off all that follows it.
  String text(AText);
  std::erase(text, u'\0');
  int32_t encoding = AOptions.ActualEncoding();
  bool preamble = AOptions.WriteEncodingPreamble();
  // A code page without a character of the text would write "?" in its place for good (Cyrillic
  // saved under an English locale's code page): such a text goes out as UTF-8 with its
  // byte-order mark, which tells every reader, ours included, how to read it.
  if (encoding != platform::text::CP_UTF8 && !platform::text::CanEncode(encoding, text)) {
    encoding = platform::text::CP_UTF8;
    preamble = true;
  }
  // UTF-8 through ToUtf8, which writes a surrogate that pairs with nothing as U+FFFD (the code
  // page converter's "?" would read back as a letter typed, and the next save change the file).
  const auto encode = [&text](int32_t AEncoding) {
    if (AEncoding != platform::text::CP_UTF8) return platform::text::StringToBytes(AEncoding, text);
    const std::string utf8 = platform::ToUtf8(text);
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
  };
  std::vector<uint8_t> bytes = encode(encoding);
  // A code page has no mark, and readers, ours included, take its bytes for UTF-8 where they
  // happen to be well-formed UTF-8 ("Рђ" of code page 1251 is the bytes of the letter "А"): such
  // a text goes out as UTF-8 with its mark too, so that it opens as it was saved.
  if (platform::text::ByteOrderMarkBytes(encoding).empty() &&
      platform::text::DetectCodePage(bytes, encoding) != encoding) {
    encoding = platform::text::CP_UTF8;
    preamble = true;
    bytes = encode(encoding);
  }
  if (preamble) {
    const std::vector<uint8_t> mark = platform::text::ByteOrderMarkBytes(encoding);
    if (!mark.empty()) AStream.WriteBuffer(mark.data(), static_cast<int64_t>(mark.size()));
  }
  if (!bytes.empty()) AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void SaveDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentExporterOptions& AOptions) {
  RaiseBeforeExport(ADocumentModel, TdxRichEditDocumentFormat::PlainText, &AOptions);
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      TdxExportFileFormats::GetExporter(TdxRichEditDocumentFormat::PlainText, &ADocumentModel, &AOptions);
  if (!exporter) TdxRichEditExceptions::RaiseUnsupportedFormat();
  WritePlainText(AStream, exporter->ExportSaveMemory(), AOptions);
  RaiseAfterExport(ADocumentModel);
}
