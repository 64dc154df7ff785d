/*
 * Walks a document model and writes it as a binary DOC compound file. The text goes to one stream
 * story by story (main text, foot notes, headers and footers, end notes, text boxes), while
 * formatting pages, section properties, pictures and position tables collect in buffers of their
 * own. Notes and text boxes are only noted down where the walk meets them and get their stories
 * later, so the main text has to come first. FCurrentPosition counts characters over all stories,
 * FStoryStart marks where the current one begins, and paragraph or row properties are recorded at
 * a position before the characters they cover. Once the text is done the buffers are joined, the
 * tables are written with their offsets noted in the file information block, and that block goes
 * last into the space left at the start.
 */
#include "richedit/formats/doc/DocExporter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/OLEDocument.h"
#include "platform/core/TryFinally.h"
#include "richedit/formats/DrawingShapeTypes.h"
#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/DocPictures.h"
#include "richedit/formats/doc/DocPieceTable.h"
#include "richedit/formats/doc/DocTableActions.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableInfo.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Rounds the stream's size, not the writer's position, up to the next multiple of 512 and leaves
// the writer there: 513 bytes become 1024, while 512 stay 512 and gain nothing.
void AlignTo512(TdxDocBinaryWriter& AWriter) {
  const int64_t size = AWriter.Stream().Size();
  const int64_t aligned = (size + 511) / 512 * 512;
  AWriter.ZeroFillTo(aligned);
  AWriter.Seek(aligned);
}

// Copies in pieces of at most 0x100000 bytes, the last one shorter. An empty source still creates
// its stream but writes nothing into it.
void CopyInto(TdxOLEDocument& ADocument, TdxOLEDocumentDirectoryEntry* ARoot, const String& AName,
              const platform::MemoryStream& AStream) {
  platform::Stream& target = *ADocument.CreateStream(ARoot, AName);
  const std::vector<uint8_t>& data = AStream.Data();
  for (size_t offset = 0; offset < data.size(); offset += 0x100000) {
    const size_t count = std::min<size_t>(0x100000, data.size() - offset);
    target.WriteBuffer(data.data() + offset, static_cast<int64_t>(count));
  }
}

// The floating objects a piece table anchors that the writer gives a shape: pictures with a
// picture and text boxes.
bool IsWrittenFloatingObject(const TdxFloatingObjectAnchorRun& ARun) {
  // A picture without an image ends here with false and does not fall through to the later tests.
  // CountWrittenFloatingObjects and ExportFloatingObjectAnchorRun both ask this function, so the
  // shapes counted before the walk are the ones that later take an identifier.
  if (const auto* picture = dynamic_cast<const TdxPictureFloatingObjectContent*>(ARun.Content()))
    return picture->Image() != nullptr;
  if (dynamic_cast<const TdxTextBoxFloatingObjectContent*>(ARun.Content()) != nullptr) return true;
  // A drawn shape: its outline alone.
  return dynamic_cast<const TdxEmptyFloatingObjectContent*>(ARun.Content()) != nullptr;
}

// A text box's text as one line: paragraphs become line breaks, and the text of the boxes it holds
// itself stands where they are anchored (boxes nest as deep as the model lets them; the file is
// kept from any cycle by the depth).
void AppendTextBoxLine(const TdxPieceTable& APieceTable, String& ALine, int32_t ADepth) {
  constexpr int32_t kMaxDepth = 64;
  if (ADepth > kMaxDepth) return;
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const TdxRunBase* run = runs.GetItem(i);
    if (const auto* anchor = dynamic_cast<const TdxFloatingObjectAnchorRun*>(run)) {
      if (const auto* inner = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
        AppendTextBoxLine(*inner->TextBox()->PieceTable(), ALine, ADepth + 1);
        // One break sets the nested box's text off from what follows. None is added when the line
        // is still empty or already ends in one, so nested boxes that close together do not pile
        // up blank lines.
        if (!ALine.empty() && ALine.back() != 11) ALine.push_back(11);
      }
      continue;
    }
    // Any other run gives its plain text: a paragraph mark becomes 11, a tab or line break stays,
    // and the remaining characters below 32 are dropped, since in the file's text they would read
    // as marks.
    const int32_t start = APieceTable.GetRunLogPosition(i);
    for (const Char c : APieceTable.GetPlainText(start, run->Length()))
      if (c == u'\r')
        ALine.push_back(11);
      else if (c >= 32 || c == 9 || c == 11)
        ALine.push_back(c);
  }
}

// Looks at the runs of this one piece table and does not enter the text boxes it anchors: objects
// inside a box are written into the line and take no floating shape. It must run before the walk,
// because the identifiers of inline pictures start after this count.
int32_t CountWrittenFloatingObjects(TdxPieceTable& APieceTable) {
  int32_t count = 0;
  TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i)
    if (const auto* anchor = dynamic_cast<const TdxFloatingObjectAnchorRun*>(runs.GetItem(i)))
      count += IsWrittenFloatingObject(*anchor) ? 1 : 0;
  return count;
}

}  // namespace

TdxDocExporter::TdxDocExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions)
    : TdxDocumentModelExporter(ADocumentModel, AOptions) {}

TdxDocExporter::~TdxDocExporter() = default;

// The one way text with character properties reaches the main stream; it keeps FCurrentPosition in
// step with the bytes written. The run's properties are recorded at the position before the text,
// so that they start with its first character. ARun may be null for marks that come from no run.
// FRunBytes is overwritten here, so a caller must not rely on its contents afterwards nor pass a
// view of it as AExtraModifiers. Empty text leaves no trace, not even a property entry.
void TdxDocExporter::WriteCharacters(const String& AText, TdxTextRunBase* ARun, bool ASpecial,
                                     std::span<const uint8_t> AExtraModifiers) {
  if (AText.empty()) return;
  // The text must fit the positions the file can give it.
  if (static_cast<int64_t>(FCurrentPosition) + static_cast<int64_t>(AText.size()) > (INT32_MAX - 2048) / 2)
    TdxRichEditExceptions::RaiseInternalError();
  const std::span<const uint8_t> modifiers = FStyles->GetCharacterGroupPropertyModifiers(ARun, ASpecial);
  if (AExtraModifiers.empty()) {
    FFKPWriter->WriteTextRun(FCurrentPosition, modifiers);
  } else {
    // The extra modifiers go behind the run's own ones, which are copied first because the
    // combined group has to be one unbroken block of bytes.
    FRunBytes.assign(modifiers.begin(), modifiers.end());
    FRunBytes.insert(FRunBytes.end(), AExtraModifiers.begin(), AExtraModifiers.end());
    FFKPWriter->WriteTextRun(FCurrentPosition, FRunBytes);
  }
  // The text in one write: a write a character grew the stream as many times.
  FRunBytes.resize(2 * AText.size());
  // Each character takes two bytes, the low one first: u'A' (0x0041) is written as 41 00.
  // FRunBytes can be reused here because the text run above has already been handed over.
  for (size_t i = 0; i < AText.size(); ++i) {
    FRunBytes[2 * i] = static_cast<uint8_t>(AText[i]);
    FRunBytes[2 * i + 1] = static_cast<uint8_t>(AText[i] >> 8);
  }
  FMainWriter->WriteBytes(FRunBytes);
  FCurrentPosition += static_cast<int32_t>(AText.size());
}

// Writes the mark straight to the stream without recording character properties for it. The
// callers record the paragraph at this position first.
void TdxDocExporter::WriteBareParagraphMark() {
  FMainWriter->WriteUInt16(13);
  ++FCurrentPosition;
}

// The paragraph is recorded with style index 0 and no modifiers, before its mark moves the
// position on.
void TdxDocExporter::WriteEmptyParagraph() {
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  WriteCharacters(u"\r", nullptr, false);
}

// Must run before the first character of a story: the lengths and table positions taken from
// StoryPosition() are measured from here, while bookmarks, permissions and properties use
// FCurrentPosition directly.
void TdxDocExporter::BeginStory() { FStoryStart = FCurrentPosition; }

// Closes the story's field table at the story's end and detaches it. WriteFieldMark adds no entry
// while the pointer is null, so a mark written between stories cannot land in a finished table.
void TdxDocExporter::FinishFieldTable() {
  if (FCurrentFieldTable != nullptr) FCurrentFieldTable->Finish(StoryPosition());
  FCurrentFieldTable = nullptr;
}

// The order of the steps matters. Stories come first, since they fix every position; then the
// property pages and sections are appended to the text; then the table stream, which needs the
// final offsets of both; and last the file information block, which needs the offsets of the
// tables.
void TdxDocExporter::Export(platform::Stream& AStream) {
  TdxDocumentModel& model = *DocumentModel();
  FMainWriter = std::make_unique<TdxDocBinaryWriter>(FMainStream);
  // The space below TextStart is filled with zeros now and is overwritten by the file information
  // block once its values are known.
  FMainWriter->ZeroFillTo(TdxFKPWriter::TextStart);
  FMainWriter->Seek(TdxFKPWriter::TextStart);
  FFKPWriter = std::make_unique<TdxFKPWriter>(FPropertiesStream, FDataStream);
  FSectionWriter = std::make_unique<TdxSectionPropertiesWriter>(FSectionsStream);
  FStyles = std::make_unique<TdxDocStylesExporter>(model);
  // The style sheet is built before the lists, whose exporter is given the styles to work with.
  FStyles->CreateStyleSheet();
  FLists = std::make_unique<TdxDocListsExporter>(model, *FStyles);
  FLists->CreateLists();
  FDrawing = std::make_unique<TdxOfficeArtContentWriter>(model.DocumentProperties()->PageBackColor());
  // Inline pictures are numbered after the floating shapes of their cluster.
  FMainFloatingObjects = CountWrittenFloatingObjects(*static_cast<TdxPieceTable*>(model.MainPieceTable()));
  // Counts over the same parts WriteHeadersFooters will write. A part linked to the previous
  // section comes as null and is not counted twice.
  for (TdxPieceTable* part : WrittenHeadersFooters())
    if (part != nullptr) FHeaderFloatingObjects += CountWrittenFloatingObjects(*part);

  // Main text.
  BeginStory();
  FInMainStory = true;
  FCurrentFieldTable = &FMainFieldTable;
  FPictureBulletsWritten = false;
  // The inherited walk over the document; it comes back through the Export... overrides below,
  // which write the text and collect notes, text boxes and field marks as they are met.
  Export();
  FInMainStory = false;
  FinishFieldTable();
  FBorders.MainDocumentLength = StoryPosition();

  // From here on the stories follow in the order in which the file stores their lengths. Changing
  // the order would shift every later story away from the place a reader computes by adding those
  // lengths up.
  if (!FFootNotes.empty()) WriteFootNotes(false);
  const bool anyHeaderFooter = [&] {
    for (int32_t i = 0; i < model.Sections()->Count(); ++i) {
      const TdxSection& section = *model.GetSection(i);
      if (section.InnerFirstPageHeader() || section.InnerOddPageHeader() || section.InnerEvenPageHeader() ||
          section.InnerFirstPageFooter() || section.InnerOddPageFooter() || section.InnerEvenPageFooter())
        return true;
    }
    return false;
  }();
  // Notes alone are enough to need this story, even in a document without headers or footers,
  // because it opens with the separators drawn between the text and its notes.
  if (anyHeaderFooter || !FFootNotes.empty() || !FEndNotes.empty()) WriteHeadersFooters();
  if (!FEndNotes.empty()) WriteFootNotes(true);
  WriteTextBoxes(false);
  WriteTextBoxes(true);

  if (FBorders.ShouldWriteEmptyParagraphAtEnd()) {
    // This mark comes after the last story and is counted in none of the lengths in FBorders,
    // though it does count in FCurrentPosition. It takes the style and properties of the main
    // text's last paragraph.
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxParagraph& last = *main.Paragraphs()->Last();
    FFKPWriter->WriteParagraph(FCurrentPosition, FStyles->GetParagraphStyleIndex(last.ParagraphStyleIndex()),
                               FStyles->GetParagraphGroupPropertyModifiers(last));
    WriteCharacters(u"\r", static_cast<TdxTextRunBase*>(main.Runs()->Last()), false);
  }
  // Both writers are told the end of the text before their pages are copied, which closes the last
  // range each of them holds open.
  FFKPWriter->Finish(FCurrentPosition);
  FSectionWriter->Finish(FCurrentPosition);

  FMainWriter->Seek(FMainStream.Size());
  AlignTo512(*FMainWriter);
  // The property pages are referred to by page number, so the first one must land exactly on the
  // page the writer counted on: a first page index of 9 means byte 4608. A mismatch would make the
  // tables point at the wrong pages, so the export stops with an error instead.
  if (FMainWriter->Position() != FFKPWriter->FirstPageIndex() * 512)
    TdxRichEditExceptions::RaiseInternalError();
  FMainWriter->WriteBytes(FPropertiesStream.Data());
  AlignTo512(*FMainWriter);
  // Section offsets were noted relative to FSectionsStream and are moved here by the place that
  // stream gets in the main one. This has to happen before WriteTableStream writes the section
  // table.
  FSectionWriter->Helper().UpdateOffsets(static_cast<int32_t>(FMainWriter->Position()));
  FMainWriter->WriteBytes(FSectionsStream.Data());

  TdxFileInformationBlock fib;
  // The table stream flag has to agree with the name "1Table" used below: a reader picks between
  // the two possible table streams by it. The extended character set flag goes with text stored at
  // two bytes a character.
  TdxFileInformationFlags flags{TdxFileInformationFlag::QuickSaves, TdxFileInformationFlag::TableStreamType,
                                TdxFileInformationFlag::ExtendedCharset};
  fib.SetFlags(flags);
  WriteTableStream(fib);
  // The size is taken only after WriteTableStream, which may append the pictures of floating
  // shapes to the main stream.
  fib.SetLastByteFileOffset(static_cast<int32_t>(FMainStream.Size()));
  FMainWriter->Seek(0);
  fib.Write(*FMainWriter);

  TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmWriting);
  TdxOLEDocumentDirectoryEntry* root =
      document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  CopyInto(document, root, u"1Table", FTableStream);
  CopyInto(document, root, u"WordDocument", FMainStream);
  // The data stream holds the inline pictures and picture bullets; a document with neither gets no
  // such stream.
  if (FDataStream.Size() > 0) CopyInto(document, root, u"Data", FDataStream);
  document.Commit();
}

// Writes the collected notes as one story and records where each begins. Two end notes of 5 and 7
// characters give the starts 0 and 5; the closing empty paragraph stands at 12, the story is 13
// long, and the positions become 0, 5, 12, 13.
void TdxDocExporter::WriteFootNotes(bool AEndNotes) {
  BeginStory();
  FCurrentFieldTable = AEndNotes ? &FEndNotesFieldTable : &FFootNotesFieldTable;
  std::vector<int32_t>& positions = AEndNotes ? FEndNotePositions : FFootNotePositions;
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  for (TdxPieceTable* note : AEndNotes ? FEndNotes : FFootNotes) {
    positions.push_back(StoryPosition());
    // The walk of a note runs with FInMainStory false, so a note reference met inside it adds
    // nothing to the lists being looped over here.
    PerformExportPieceTable(*note, [this] { ExportPieceTableContent(); });
  }
  WriteEmptyParagraph();
  FinishFieldTable();
  const int32_t length = StoryPosition();
  positions.push_back(length - 1);
  positions.push_back(AEndNotes ? length : FCurrentPosition);
  (AEndNotes ? FBorders.EndNotesLength : FBorders.FootNotesLength) = length;
}

// Takes exactly three characters: the separator, its paragraph mark and a bare mark that closes
// the story. The positions in WriteHeadersFooters follow from that.
void TdxDocExporter::WriteSeparatorStory(Char ACharacter) {
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  WriteCharacters(String(1, ACharacter), nullptr, true);
  WriteCharacters(u"\r", nullptr, false);
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  WriteBareParagraphMark();
}

// Gives six entries per section, null where a part is missing or linked to the previous section.
// The tests for this must stay the same as in WriteHeadersFooters, or the shape count taken from
// the result would no longer match the shapes written.
std::vector<TdxPieceTable*> TdxDocExporter::WrittenHeadersFooters() const {
  TdxDocumentModel& model = *DocumentModel();
  std::vector<TdxPieceTable*> parts;
  for (int32_t i = 0; i < model.Sections()->Count(); ++i) {
    const TdxSection& section = *model.GetSection(i);
    using T = TdxRichEditHeaderFooterType;
    const std::pair<T, bool> kinds[] = {{T::Even, true}, {T::Odd, true},   {T::Even, false},
                                        {T::Odd, false}, {T::First, true}, {T::First, false}};
    for (const auto& [type, header] : kinds) {
      const TdxSectionHeadersFootersBase& container =
          header ? static_cast<const TdxSectionHeadersFootersBase&>(*section.Headers())
                 : static_cast<const TdxSectionHeadersFootersBase&>(*section.Footers());
      const TdxSectionHeaderFooterBase* part =
          container.IsLinkedToPrevious(type) ? nullptr : container.GetObjectCore(type);
      parts.push_back(part != nullptr ? static_cast<TdxPieceTable*>(part->PieceTable()) : nullptr);
    }
  }
  return parts;
}

// Writes one story for all boxes and closes it with an extra entry whose identifier is 0. A single
// box of 3 characters gets an empty paragraph after it, so the positions are 0, 4 and 5 and the
// identifiers are the shape and 0. There is always one position more than identifiers, as
// WriteTextBoxTables expects. Without boxes both lists stay empty.
void TdxDocExporter::WriteTextBoxes(bool AHeaders) {
  TTextBoxes& boxes = AHeaders ? FHeaderTextBoxes : FMainTextBoxes;
  if (boxes.Boxes.empty()) return;
  BeginStory();
  FCurrentFieldTable = AHeaders ? &FHeaderTextBoxesFieldTable : &FMainTextBoxesFieldTable;
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  // Shape ids were given in the order the boxes were met, which is the order of their stories.
  for (const auto& [identifier, text] : boxes.Boxes) {
    boxes.Positions.push_back(StoryPosition());
    boxes.Identifiers.push_back(identifier);
    // Neither the main nor the headers flag is set at this point, so a box nested in this one is
    // written as a line of text. That keeps boxes.Boxes from growing while the loop walks it.
    PerformExportPieceTable(*text, [this] { ExportPieceTableContent(); });
    WriteEmptyParagraph();
  }
  boxes.Positions.push_back(StoryPosition());
  boxes.Identifiers.push_back(0);
  WriteEmptyParagraph();
  FinishFieldTable();
  const int32_t length = StoryPosition();
  boxes.Positions.push_back(length);
  (AHeaders ? FBorders.HeaderTextBoxesLength : FBorders.MainDocumentTextBoxesLength) = length;
}

// Where the object goes depends on the story. In the main text and the headers it becomes a shape:
// an address entry at the current position, the shape's properties in FDrawing and an anchor mark
// in the text, all three bound by the position and the shape identifier. Elsewhere it is turned
// into inline content.
void TdxDocExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  if (!IsWrittenFloatingObject(ARun)) return;
  auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content());
  if (!FInMainStory && !FInHeadersStory) {
    // Only the main text and the headers have shape tables: in a note or a text box the object
    // is written into the line, a picture as an inline picture at its shown size, a text box
    // as its text, so that nothing of it is lost.
    if (textBox != nullptr) {
      String line;
      AppendTextBoxLine(*textBox->TextBox()->PieceTable(), line, 0);
      while (!line.empty() && line.back() == 11) line.pop_back();
      if (!line.empty()) WriteCharacters(line, &ARun, false);
      return;
    }
    auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(ARun.Content());
    // A drawn shape has nothing a line could show.
    if (picture == nullptr) return;
    const TSize original = picture->OriginalSize();
    const TSize shown = ARun.FloatingObjectProperties()->ActualSize();
    // Percent of the original size, worked out for each direction: 100 shown of 200 gives 50. A
    // size of zero or less on either side falls back to 100, which also avoids dividing by zero.
    const auto scale = [](int32_t AShown, int32_t AOriginal) {
      return AOriginal > 0 && AShown > 0 ? static_cast<float>(100.0 * AShown / AOriginal) : 100.0f;
    };
    WriteInlinePicture(*picture->Image(), scale(shown.cx, original.cx), scale(shown.cy, original.cy), ARun);
    return;
  }
  const bool headers = FInHeadersStory;
  TdxFileShapeAddressTable& addresses = headers ? FHeaderShapeAddresses : FMainShapeAddresses;
  // The count is read before the entry is added, so the main text's shapes are numbered 1026, 1027
  // and so on without gaps. Inline pictures rely on this, as their numbers start right after all
  // the floating ones.
  const int32_t shape = (headers ? HeaderFirstShapeIdentifier() : 1026) + addresses.AddressesCount();
  const TdxDocumentModelUnitConverter& units = *DocumentModel()->UnitConverter();
  // Must come before the anchor mark is written at the end, since the address has to hold the
  // position of that very character.
  addresses.AddEntry(StoryPosition(), DocFloatingObjects::CreateShapeAddress(ARun, units, shape));
  TdxOfficeArtProperties tertiary =
      DocFloatingObjects::CreateTertiaryProperties(*ARun.FloatingObjectProperties());
  if (textBox != nullptr) {
    TTextBoxes& boxes = headers ? FHeaderTextBoxes : FMainTextBoxes;
    // A box that continues a chain whose first box was written names that box's story and its
    // own place; any other box gets a story of its own (a continuation met before its chain's
    // first box among them: an empty box of its own).
    const auto chain = boxes.Chains.find(textBox->TextBoxChainId());
    // The index counts boxes from 1, as it is taken after the box is appended; 0 stands for no
    // box. If a chain's first box became number 3, it is written as 3 with sequence 0 and its
    // second box as 3 with sequence 1, without a story of its own. A sequence above 0xFFFF does
    // not qualify and gets its own story.
    int32_t index = 0, sequence = 0;
    if (textBox->IsTextBoxContinuation() && chain != boxes.Chains.end() &&
        textBox->TextBoxChainSequence() <= 0xFFFF) {
      index = chain->second;
      sequence = textBox->TextBoxChainSequence();
    } else {
      boxes.Boxes.emplace_back(shape, textBox->TextBox()->PieceTable());
      index = static_cast<int32_t>(boxes.Boxes.size());
      if (textBox->IsLinkedTextBox() && !textBox->IsTextBoxContinuation())
        boxes.Chains.emplace(textBox->TextBoxChainId(), index);
    }
    // A text box drawn in another outline keeps it.
    const TdxShapeGeometryType geometry = ARun.Shape()->Geometry();
    const int32_t type = geometry == TdxShapeGeometryType::Rectangle
                             ? DocFloatingObjects::TextBoxShapeType
                             : DrawingShapeTypes::ShapeTypeOf(geometry);
    FDrawing->AddShape(headers, shape, type,
                       DocFloatingObjects::CreatePrimaryProperties(ARun, units, 0, index, sequence),
                       std::move(tertiary), nullptr, DocFloatingObjects::ShapeRecordFlips(ARun));
  } else if (dynamic_cast<TdxPictureFloatingObjectContent*>(ARun.Content()) == nullptr) {
    FDrawing->AddShape(headers, shape, DrawingShapeTypes::ShapeTypeOf(ARun.Shape()->Geometry()),
                       DocFloatingObjects::CreatePrimaryProperties(ARun, units, 0, 0), std::move(tertiary),
                       nullptr, DocFloatingObjects::ShapeRecordFlips(ARun));
  } else {
    const TdxOfficeImage* image = static_cast<TdxPictureFloatingObjectContent*>(ARun.Content())->Image();
    // The picture's index is asked for while the arguments are put together, before AddShape
    // receives the image, so it names the place this picture is about to take.
    FDrawing->AddShape(headers, shape, DocFloatingObjects::PictureFrameShapeType,
                       DocFloatingObjects::CreatePrimaryProperties(ARun, units, FDrawing->NextBlipIndex(), 0),
                       std::move(tertiary), image, DocFloatingObjects::ShapeRecordFlips(ARun));
  }
  WriteCharacters(String(1, TdxFloatingObjectAnchorRun::AnchorMark), &ARun, true);
}

void TdxDocExporter::WriteTextBoxTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib,
                                        bool AHeaders) {
  // Writes two tables over the same positions. An entry of the first takes 22 bytes and one of the
  // second 6, so a single box with its closing entry gives 12 + 2 * 22 = 56 bytes and 12 + 2 * 6 =
  // 24 bytes. Without boxes nothing is written and both sizes are 0.
  const TTextBoxes& boxes = AHeaders ? FHeaderTextBoxes : FMainTextBoxes;
  int64_t at = AWriter.Position();
  for (const int32_t position : boxes.Positions) AWriter.WriteInt32(position);
  for (const int32_t identifier : boxes.Identifiers) {
    // Identifier 0 is the closing entry pushed by WriteTextBoxes. It cannot be mistaken for a
    // shape, as shape identifiers start at 1026.
    const bool last = identifier == 0;
    AWriter.WriteInt32(last ? -1 : 1);  // next item
    AWriter.WriteInt32(0);              // reusable chain length
    AWriter.WriteUInt16(0);             // not reusable
    AWriter.WriteInt32(-1);
    AWriter.WriteInt32(identifier);
    AWriter.WriteInt32(0);
  }
  const auto textOffset = static_cast<int32_t>(at);
  const auto textSize = static_cast<int32_t>(AWriter.Position() - at);
  // The break table: the same positions, one entry per text box and a closing one.
  at = AWriter.Position();
  if (!boxes.Positions.empty()) {
    for (const int32_t position : boxes.Positions) AWriter.WriteInt32(position);
    for (size_t i = 0; i < boxes.Identifiers.size(); ++i) {
      // Each entry of the break table names its box by the place counted from 0, and the closing
      // one holds -1.
      AWriter.WriteInt16(boxes.Identifiers[i] == 0 ? -1 : static_cast<int16_t>(i));
      AWriter.WriteInt32(0);
    }
  }
  const auto breakOffset = static_cast<int32_t>(at);
  const auto breakSize = static_cast<int32_t>(AWriter.Position() - at);
  if (AHeaders) {
    AFib.SetHeaderTextBoxesTextOffset(textOffset);
    AFib.SetHeaderTextBoxesTextSize(textSize);
    AFib.SetHeadersFootersTextBoxBreakTableOffset(breakOffset);
    AFib.SetHeadersFootersTextBoxBreakTableSize(breakSize);
  } else {
    AFib.SetMainDocumentTextBoxesTextOffset(textOffset);
    AFib.SetMainDocumentTextBoxesTextSize(textSize);
    AFib.SetMainTextBoxBreakTableOffset(breakOffset);
    AFib.SetMainTextBoxBreakTableSize(breakSize);
  }
}

// Shape addresses are relative to their story, so each table is closed with that story's length,
// and both lengths must be known by now. A table without shapes is left out and its fields in the
// block stay untouched.
void TdxDocExporter::WriteDrawingTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib) {
  int64_t at = AWriter.Position();
  if (FMainShapeAddresses.AddressesCount() > 0) {
    FMainShapeAddresses.Finish(FBorders.MainDocumentLength);
    FMainShapeAddresses.Write(AWriter);
    AFib.SetMainDocumentFileShapeTableOffset(static_cast<int32_t>(at));
    AFib.SetMainDocumentFileShapeTableSize(static_cast<int32_t>(AWriter.Position() - at));
  }
  at = AWriter.Position();
  if (FHeaderShapeAddresses.AddressesCount() > 0) {
    FHeaderShapeAddresses.Finish(FBorders.HeadersFootersLength);
    FHeaderShapeAddresses.Write(AWriter);
    AFib.SetHeadersFootersFileShapeTableOffset(static_cast<int32_t>(at));
    AFib.SetHeadersFootersFileShapeTableSize(static_cast<int32_t>(AWriter.Position() - at));
  }
  WriteTextBoxTables(AWriter, AFib, false);
  WriteTextBoxTables(AWriter, AFib, true);
  if (FDrawing->Empty()) return;
  at = AWriter.Position();
  // The store's pictures go to the end of the text stream.
  FMainWriter->Seek(FMainStream.Size());
  // The counts include inline pictures, although their data lies in the data stream: they draw
  // their identifiers from the same two clusters, and the drawing has to know how many of those
  // are taken.
  FDrawing->Write(AWriter, *FMainWriter, FMainShapeAddresses.AddressesCount() + FMainInlineShapes,
                  FHeaderShapeAddresses.AddressesCount() + FHeaderInlineShapes);
  AFib.SetDrawingObjectTableOffset(static_cast<int32_t>(at));
  AFib.SetDrawingObjectTableSize(static_cast<int32_t>(AWriter.Position() - at));
}

void TdxDocExporter::WriteHeadersFooters() {
  TdxDocumentModel& model = *DocumentModel();
  // While this flag is set, floating objects go to the headers' own shape and text box tables. It
  // is cleared again before the text boxes are written, because objects inside those are put into
  // the line.
  FInHeadersStory = true;
  BeginStory();
  FCurrentFieldTable = &FHeadersFootersFieldTable;
  FHeadersFootersPositions = std::make_unique<TdxDocHeadersFootersPositions>();
  std::vector<int32_t>& positions = FHeadersFootersPositions->Positions;
  positions.push_back(StoryPosition());
  // Six stories come before the first section's: separator, continuation separator and
  // continuation notice, for foot notes and then for end notes. With three characters a separator
  // the positions run 0, 3, 6, 6, 9, 12, 12, where a repeated position means an empty story.
  for (int32_t group = 0; group < 2; ++group) {
    WriteSeparatorStory(3);
    positions.push_back(StoryPosition());
    WriteSeparatorStory(4);
    positions.push_back(StoryPosition());
    positions.push_back(StoryPosition());  // an empty continuation notice
  }
  for (int32_t i = 0; i < model.Sections()->Count(); ++i) {
    const TdxSection& section = *model.GetSection(i);
    using T = TdxRichEditHeaderFooterType;
    const std::pair<T, bool> kinds[] = {{T::Even, true}, {T::Odd, true},   {T::Even, false},
                                        {T::Odd, false}, {T::First, true}, {T::First, false}};
    // Each section adds six positions in this fixed order, whether or not a part exists, because a
    // reader finds a part by its place alone. If the first section has only an odd header of 10
    // characters, the closing paragraph makes it 11, and the positions after 12 are 12, 23, 23,
    // 23, 23, 23.
    for (const auto& [type, header] : kinds) {
      const TdxSectionHeadersFootersBase& container =
          header ? static_cast<const TdxSectionHeadersFootersBase&>(*section.Headers())
                 : static_cast<const TdxSectionHeadersFootersBase&>(*section.Footers());
      // A part shared with the previous section is an empty story: the reader links it again.
      const TdxSectionHeaderFooterBase* part =
          container.IsLinkedToPrevious(type) ? nullptr : container.GetObjectCore(type);
      if (part != nullptr) {
        PerformExportPieceTable(*static_cast<TdxPieceTable*>(part->PieceTable()),
                                [this] { ExportPieceTableContent(); });
        WriteEmptyParagraph();
      }
      positions.push_back(StoryPosition());
    }
  }
  FFKPWriter->WriteParagraph(FCurrentPosition, 0);
  WriteBareParagraphMark();
  FinishFieldTable();
  FInHeadersStory = false;
  FBorders.HeadersFootersLength = StoryPosition();
  positions.push_back(FBorders.HeadersFootersLength + 2);
}

// The properties are recorded at the section's first character, before the inherited walk writes
// any of its text.
void TdxDocExporter::ExportSection(TdxSection& ASection) {
  FSectionWriter->WriteSection(FCurrentPosition, ASection, *DocumentModel()->UnitConverter());
  TdxDocumentModelExporter::ExportSection(ASection);
}

// Records the paragraph's style and modifiers at its first character, then lets the inherited walk
// write the runs. For a paragraph in a table the cell modifiers are added behind its own; depth is
// 1 in a top-level table and 2 in a table nested in it.
int32_t TdxDocExporter::ExportParagraph(TdxParagraph& AParagraph) {
  FLists->NoteListUse(AParagraph.NumberingListIndex(), FCurrentPosition);
  const std::span<const uint8_t> own = FStyles->GetParagraphGroupPropertyModifiers(AParagraph);
  const TdxTableCell* cell = PieceTable().TableCellsManager()->GetCell(AParagraph.Index());
  const int32_t depth = cell == nullptr ? 0 : cell->Table()->NestedLevel() + 1;
  const bool finalInCell = cell != nullptr && cell->EndParagraphIndex() == AParagraph.Index();
  std::optional<uint8_t> position;
  if (cell != nullptr) {
    // Worked out once per table: every paragraph of its cells carries the same code.
    if (FPositionCodeTable != cell->Table()) {
      // Just one table is remembered. Coming back from a nested table to the cell around it
      // therefore works the code out again, which costs time but never yields the other table's
      // code.
      FPositionCodeTable = cell->Table();
      FPositionCode = DocTableParagraphPositionCode(*cell->Table());
    }
    position = FPositionCode;
  }
  std::span<const uint8_t> group = own;
  if (depth > 0) {
    const std::vector<uint8_t> table = DocTableCellPropertyModifiers(depth, finalInCell, position);
    // The group borrows FRunBytes, so it must be handed to WriteParagraph before the walk of the
    // runs below, where WriteCharacters reuses that buffer.
    FRunBytes.assign(own.begin(), own.end());
    FRunBytes.insert(FRunBytes.end(), table.begin(), table.end());
    group = FRunBytes;
  }
  FFKPWriter->WriteParagraph(FCurrentPosition,
                             FStyles->GetParagraphStyleIndex(AParagraph.ParagraphStyleIndex()), group);
  // Tells the run that ends this paragraph to write a cell mark. This holds for top-level cells
  // alone; a nested cell ends with an ordinary paragraph mark, and its modifiers say that it
  // closes the cell.
  FCellMark = depth == 1 && finalInCell;
  return TdxDocumentModelExporter::ExportParagraph(AParagraph);
}

void TdxDocExporter::WritePictureBullets() {
  // The pictures of picture bullets close the main text, hidden, before its last paragraph mark
  // inside "_PictureBullets": the list levels name the k-th by its place k in the bookmark.
  FPictureBulletsWritten = true;
  if (FLists->PictureBullets().empty()) return;
  FBookmarks.AddBookmarkStart(u"_PictureBullets", FCurrentPosition);
  for (const TdxOfficeImageReference* picture : FLists->PictureBullets()) {
    // Inline identifiers follow the floating ones counted before the walk: with 3 floating shapes
    // the first inline picture gets 1029. Bullets and inline pictures share the counter, so no
    // number is given twice.
    const int32_t shape = 1026 + FMainFloatingObjects + FMainInlineShapes++;
    FDataStream.SetPosition(FDataStream.Size());
    const int64_t offset = FDataStream.Position();
    TdxDocBinaryWriter data(FDataStream);
    TdxPictureDescriptor::ForWriting(*picture, 100, 100, shape).Write(data);
    // The character 1 in the text only stands for the picture. This modifier carries the offset of
    // its descriptor in the data stream, taken before the descriptor was written.
    std::vector<uint8_t> modifiers = DocPictures::PictureOffsetModifier(offset);
    DocAppendUInt16(modifiers, 0x083C);  // hidden
    modifiers.push_back(1);
    WriteCharacters(String(1, Char(1)), nullptr, true, modifiers);
  }
  FBookmarks.AddBookmarkEnd(u"_PictureBullets", FCurrentPosition);
}

void TdxDocExporter::ExportParagraphRun(TdxParagraphRun& ARun) {
  // The last paragraph's mark is the final chance to place the bullets inside the main text, and
  // the flag keeps them from being written twice.
  if (FInMainStory && !FPictureBulletsWritten && ARun.Paragraph() == PieceTable().Paragraphs()->Last())
    WritePictureBullets();
  WriteCharacters(FCellMark ? u"\a" : u"\r", &ARun, false);
  // The request for a cell mark holds for one paragraph end and is used up here, or the next mark
  // could close a cell too early.
  FCellMark = false;
}

int32_t TdxDocExporter::MaxTableWidth() const {
  // Falls back to the first section when the walk has no current one. The width is computed in 64
  // bits and kept at 1 or more, so margins wider than the page still leave a usable width: 12240
  // with margins of 1440 on both sides gives 9360, and a negative result gives 1.
  const TdxSection* section = CurrentSection() != nullptr ? CurrentSection() : DocumentModel()->GetSection(0);
  const int64_t width = static_cast<int64_t>(section->Page()->Width()) - section->Margins()->Left() -
                        section->Margins()->Right();
  return static_cast<int32_t>(std::clamp<int64_t>(width, 1, INT32_MAX));
}

int32_t TdxDocExporter::ExportTable(TdxTableInfo& ATableInfo) {
  // The widths form a stack because tables nest: while a nested table is written its grid lies on
  // top, and the rows of the outer table find their own again once it is removed.
  FTableGrids.push_back(DocCalculateTableGridWidths(*ATableInfo.Table(), MaxTableWidth()));
  const int32_t result = TdxDocumentModelExporter::ExportTable(ATableInfo);
  FTableGrids.pop_back();
  // Only a top-level table ends sections. Doing it for a nested one would put the section mark
  // inside the outer table's cell.
  if (ATableInfo.Table()->ParentCell() == nullptr) EndSectionsEndingInTable(*ATableInfo.Table(), result);
  return result;
}

// A reader ends a row at a section mark, so a section that some reader let end in a cell (an RTF
// section mark inside a row, or right after one) ends right after the table instead, with an
// empty paragraph of its own; a section that began in the table too starts there.
void TdxDocExporter::EndSectionsEndingInTable(const TdxTable& ATable, int32_t ALastParagraph) {
  if (!FInMainStory || &PieceTable() != DocumentModel()->MainPieceTable()) return;
  const TdxSectionCollection& sections = *DocumentModel()->Sections();
  const int32_t first = ATable.StartParagraphIndex();
  // The last section ends with the text.
  for (int32_t i = 0; i + 1 < sections.Count(); ++i) {
    auto& section = *static_cast<TdxSection*>(sections.GetItem(i));
    if (section.LastParagraphIndex() < first || section.LastParagraphIndex() > ALastParagraph) continue;
    // The current section's properties were recorded when its walk began; the others start here.
    // For a table over paragraphs 10 to 20 with sections ending at 12 and 18, the first is the
    // current one and gets just its mark, and the second is recorded right after that mark and
    // then gets its own.
    if (&section != CurrentSection())
      FSectionWriter->WriteSection(FCurrentPosition, section, *DocumentModel()->UnitConverter());
    FFKPWriter->WriteParagraph(FCurrentPosition, 0);
    WriteCharacters(u"\f", nullptr, false);
  }
}

// A row ends with its own mark, whose properties hold the row and its table; a top-level row's
// mark is the cell mark, a nested one's a paragraph mark.
void TdxDocExporter::ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) {
  ExportParagraphsBeforeRow(ARow);
  TdxDocumentModelExporter::ExportTableRow(ARow, ATableInfo);
  TdxTable& table = *ARow.Table();
  const int32_t depth = table.NestedLevel() + 1;
  const TdxTableStyle* style = table.TableStyle();
  const int32_t styleIndex = style == nullptr ? -1 : FStyles->GetStyleIndexByName(style->StyleName());
  const std::vector<int32_t> noGrid;
  const std::vector<uint8_t> group = DocTableRowPropertyModifiers(
      *DocumentModel(), ARow, FTableGrids.empty() ? noGrid : FTableGrids.back(), depth, styleIndex);
  // Recorded after the cells have been written, so that the properties belong to the row mark that
  // follows and not to the text of a cell.
  FFKPWriter->WriteTableProperties(FCurrentPosition, 0, group);
  TdxTextRunBase* run = nullptr;
  if (ARow.LastCell() != nullptr) {
    // The row mark takes its character properties from the last run of the row's last cell. A row
    // without cells passes null.
    const TdxParagraph& last = *PieceTable().Paragraphs()->GetItem(ARow.LastCell()->EndParagraphIndex());
    run = static_cast<TdxTextRunBase*>(PieceTable().Runs()->GetItem(last.LastRunIndex()));
  }
  WriteCharacters(depth == 1 ? u"\a" : u"\r", run, false);
}

// A reader may leave paragraphs between two rows that belong to none of the table's cells (a
// paragraph mark after a row's cells before its row mark, a section break after a row mark),
// which the walk of the rows passes over: they are written where they stand, in the text or the
// cell around the table, which ends the table there for a reader; the rows after them make a
// table of their own.
void TdxDocExporter::ExportParagraphsBeforeRow(const TdxTableRow& ARow) {
  for (const int32_t p : ParagraphsBeforeRow(ARow)) {
    // The earlier value is put back even if the export throws, and a nested call restores what it
    // found, not simply false.
    const bool saved = std::exchange(FBetweenRows, true);
    platform::TryFinally([&] { ExportParagraph(Paragraph(p)); }, [&] { FBetweenRows = saved; });
  }
}

// A cell's paragraphs end as cells do: a reader ends the row at a section mark, so a break some
// reader let into a cell, or between two rows, goes after the table (EndSectionsEndingInTable)
// and its paragraph ends as any other.
void TdxDocExporter::ExportSectionRun(TdxSectionRun& ARun) {
  // Both cases end the paragraph with an ordinary mark; only a break outside any table is written
  // as a section mark. The cell test alone would miss the paragraphs between rows, which belong to
  // no cell of the table.
  if (FBetweenRows || PieceTable().TableCellsManager()->GetCell(ARun.Paragraph()->Index()) != nullptr) {
    WriteCharacters(FCellMark ? u"\a" : u"\r", &ARun, false);
    FCellMark = false;
    return;
  }
  WriteCharacters(u"\f", &ARun, false);
}

// Every cell ends with a mark of its own level. A cell whose last paragraph is a nested table's
// (a model some readers make of a cell never closed) gets an empty paragraph closing it after
// that table, or reading the file back would find the cell still open.
void TdxDocExporter::ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) {
  TdxDocumentModelExporter::ExportTableCell(ACell, ATableInfo);
  // GetCell gives the cell the last paragraph belongs to directly. If that is this cell, the mark
  // written with the paragraph has already closed it; if it is a nested table's cell, the closing
  // paragraph below is needed.
  if (PieceTable().TableCellsManager()->GetCell(ACell.EndParagraphIndex()) == &ACell) return;
  const int32_t depth = ACell.Table()->NestedLevel() + 1;
  FFKPWriter->WriteParagraph(
      FCurrentPosition, 0,
      DocTableCellPropertyModifiers(depth, true, DocTableParagraphPositionCode(*ACell.Table())));
  WriteCharacters(depth == 1 ? u"\a" : u"\r", nullptr, false);
}

void TdxDocExporter::ExportTextRun(TdxTextRun& ARun) {
  // In a DOC file's text the controls are marks of their own (a note's reference, a cell's end,
  // 0x1E a non-breaking hyphen): a control that a document's text holds and shows as nothing
  // (read from a plain-text file, say) is left out, so that the file does not read back as a mark
  // or a character the document did not have. The breaks and the tab mean in DOC what they mean here.
  String text = PieceTable().GetRunText(ARun.GetRunIndex());
  // Keeps 9, 11, 12 and 14 of the characters below 32, so "a", 2, "b" is written as "ab". If
  // nothing remains, WriteCharacters returns without recording a run.
  std::erase_if(text, [](Char c) { return c < 32 && c != 9 && c != 11 && c != 12 && c != 14; });
  WriteCharacters(text, &ARun, false);
}

int32_t TdxDocExporter::HeaderFirstShapeIdentifier() const {
  // The main text, written first, is complete when any other story is written: its ids decide
  // where the headers' cluster starts.
  return TdxOfficeArtFileDrawingGroupRecord::HeaderTopShapeIdentifier(FMainFloatingObjects +
                                                                      FMainInlineShapes) +
         1;
}

void TdxDocExporter::ExportInlinePictureRun(TdxInlinePictureRun& ARun) {
  if (ARun.Image() == nullptr) return;
  WriteInlinePicture(*ARun.Image(), ARun.ScaleX(), ARun.ScaleY(), ARun);
}

void TdxDocExporter::WriteInlinePicture(const TdxOfficeImage& AImage, float AScaleX, float AScaleY,
                                        TdxTextRunBase& ARun) {
  // Notes and text boxes number their inline pictures together with the headers, behind all the
  // headers' floating shapes. The main text has its own counter, which no longer moves once the
  // other stories begin.
  const int32_t shape = FInMainStory
                            ? 1026 + FMainFloatingObjects + FMainInlineShapes++
                            : HeaderFirstShapeIdentifier() + FHeaderFloatingObjects + FHeaderInlineShapes++;
  FDataStream.SetPosition(FDataStream.Size());
  const int64_t offset = FDataStream.Position();
  TdxDocBinaryWriter data(FDataStream);
  TdxPictureDescriptor::ForWriting(AImage, AScaleX, AScaleY, shape).Write(data);
  WriteCharacters(String(1, Char(1)), &ARun, true, DocPictures::PictureOffsetModifier(offset));
}

// Bookmarks and permissions of every story: their positions count over all stories.
void TdxDocExporter::ExportBookmarkStart(TdxBookmark& ABookmark) {
  // The bullets' pictures have their own "_PictureBullets", written with them.
  if (ABookmark.Name() == u"_PictureBullets" && !FLists->PictureBullets().empty()) return;
  FBookmarks.AddBookmarkStart(ABookmark.Name(), FCurrentPosition);
}

void TdxDocExporter::ExportBookmarkEnd(TdxBookmark& ABookmark) {
  // Has to apply the same test as the start, or a skipped bookmark would leave an end without a
  // start.
  if (ABookmark.Name() == u"_PictureBullets" && !FLists->PictureBullets().empty()) return;
  FBookmarks.AddBookmarkEnd(ABookmark.Name(), FCurrentPosition);
}

void TdxDocExporter::ExportRangePermissionStart(TdxRangePermission& APermission) {
  FPermissions.AddPermissionStart(&APermission, FCurrentPosition);
}

void TdxDocExporter::ExportRangePermissionEnd(TdxRangePermission& APermission) {
  // The start hands over only the permission and its position; the user name and group come with
  // the end.
  FPermissions.AddPermissionEnd(&APermission, APermission.UserName(), APermission.Group(), FCurrentPosition);
}

void TdxDocExporter::ExportFootNoteRun(TdxFootNoteRun& ARun) {
  TdxDocumentModelExporter::ExportFootNoteRun(ARun);
  if (FInMainStory) {
    // The position is noted before the reference character is written, so it points at that
    // character. Positions and notes are appended in pairs: the n-th reference belongs to the n-th
    // note in the story written later. A reference without a note writes nothing at all, and one
    // outside the main text is written without an entry in the lists.
    TdxFootNoteExportInfo info = CreateFootNoteExportInfo(ARun);
    if (info.Note == nullptr) return;
    FFootNoteReferences.push_back(StoryPosition());
    FFootNotes.push_back(info.Note);
  }
  WriteCharacters(String(1, Char(2)), &ARun, true);
}

void TdxDocExporter::ExportEndNoteRun(TdxEndNoteRun& ARun) {
  TdxDocumentModelExporter::ExportEndNoteRun(ARun);
  if (FInMainStory) {
    // Works as for foot notes but with lists of its own, since end notes form a separate story
    // with separate tables.
    TdxFootNoteExportInfo info = CreateEndNoteExportInfo(ARun);
    if (info.Note == nullptr) return;
    FEndNoteReferences.push_back(StoryPosition());
    FEndNotes.push_back(info.Note);
  }
  WriteCharacters(String(1, Char(2)), &ARun, true);
}

// Each field mark is a special character with its descriptor in the story's field table.
void TdxDocExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
  const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex());
  TdxDocFieldDescriptorPtr descriptor = TdxDocFieldBeginDescriptor::Default();
  // Only the mark that opens the found field takes its descriptor from the code; in any other case
  // the default one is kept, so that each start mark still has an entry.
  if (field != nullptr && field->FirstRunIndex() == ARun.GetRunIndex()) {
    // The descriptor names the field by the first word of its code: the rest (every field nested
    // in the code, ten thousand deep in a hostile file) is not read.
    String code;
    for (int32_t r = field->Code().Start() + 1;
         r < field->Code().End() && !TdxDocFieldBeginDescriptor::HoldsFieldName(code); ++r)
      code += PieceTable().GetRunText(r);
    descriptor = TdxDocFieldBeginDescriptor::FromCode(code);
  }
  WriteFieldMark(19, std::move(descriptor), &ARun);
}

void TdxDocExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
  WriteFieldMark(20, TdxDocFieldSeparatorDescriptor::Shared(), &ARun);
}

void TdxDocExporter::ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) {
  // The separator flag is always set, because the end of a field's code is written as a separator
  // mark too.
  uint8_t flags = TdxDocFieldEndDescriptor::HasSeparator;
  if (const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex()); field != nullptr) {
    if (field->Locked()) flags |= TdxDocFieldEndDescriptor::Locked;
    const TdxField* parent = field->Parent();
    // A field counts as nested here only when it stands in the code of its parent, not when it
    // stands in the parent's result.
    if (parent != nullptr && parent->Code().Contains(field->FirstRunIndex()))
      flags |= TdxDocFieldEndDescriptor::Nested;
  }
  WriteFieldMark(21, TdxDocFieldEndDescriptor::WithProperties(flags), &ARun);
}

void TdxDocExporter::WriteFieldMark(Char AMark, TdxDocFieldDescriptorPtr ADescriptor, TdxTextRunBase* ARun) {
  // The entry is added before the character, so that it holds the position of the mark itself.
  // Marks 19, 20 and 21 open a field, separate its code from its result and close it.
  if (FCurrentFieldTable != nullptr) FCurrentFieldTable->AddEntry(StoryPosition(), std::move(ADescriptor));
  WriteCharacters(String(1, AMark), ARun, true);
}

TdxDocDocumentProperties TdxDocExporter::CreateDocumentProperties() const {
  TdxDocumentModel& model = *DocumentModel();
  const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
  TdxDocDocumentProperties dop = TdxDocDocumentProperties::CreateDefault();
  // The file keeps these note and gutter settings once for the whole document, so they are taken
  // from the first section.
  const TdxSection& first = *model.GetSection(0);
  dop.GutterPosition = first.Margins()->GutterAlignment() == TdxSectionGutterAlignment::Top ? 0x8000 : 0;
  dop.DifferentOddAndEvenPages = model.DifferentOddAndEvenPages();
  dop.DisplayBackgroundShape = model.DocumentProperties()->DisplayBackgroundShape();
  dop.DefaultTabWidth = units.ModelUnitsToTwips(model.DocumentProperties()->DefaultTabWidth());
  dop.FootnoteInitialNumber = first.FootNote()->StartingNumber();
  dop.FootNoteNumberingRestartType = first.FootNote()->NumberingRestartType();
  dop.FootNotePosition = first.FootNote()->Position();
  dop.EndnoteInitialNumber = first.EndNote()->StartingNumber();
  dop.EndNoteNumberingRestartType = first.EndNote()->NumberingRestartType();
  dop.EndNotePosition = first.EndNote()->Position();
  const TdxDocumentProtectionProperties& protection = *model.ProtectionProperties();
  dop.EnforceProtection = protection.EnforceProtection();
  dop.ProtectionType = protection.ProtectionType();
  const TdxProtectionBytes& hash = protection.Word2003PasswordHash();
  // The hash bytes are stored in reverse order: 01 02 03 04 becomes 04 03 02 01.
  dop.PasswordHash.assign(hash.rbegin(), hash.rend());
  return dop;
}

void TdxDocExporter::WriteNoteTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib,
                                     bool AEndNotes) {
  const std::vector<int32_t>& references = AEndNotes ? FEndNoteReferences : FFootNoteReferences;
  const std::vector<int32_t>& positions = AEndNotes ? FEndNotePositions : FFootNotePositions;
  int64_t at = AWriter.Position();
  // The reference table holds one position more than it has references, followed by a running
  // number from 1 for each: two notes take 3 * 4 + 2 * 2 = 16 bytes. Without references nothing is
  // written and the size is 0.
  if (!references.empty()) {
    for (const int32_t position : references) AWriter.WriteInt32(position);
    AWriter.WriteInt32(FCurrentPosition);
    for (size_t i = 0; i < references.size(); ++i) AWriter.WriteUInt16(static_cast<uint16_t>(i + 1));
  }
  const int32_t referenceOffset = static_cast<int32_t>(at);
  const int32_t referenceSize = static_cast<int32_t>(AWriter.Position() - at);
  at = AWriter.Position();
  for (const int32_t position : positions) AWriter.WriteInt32(position);
  const int32_t textOffset = static_cast<int32_t>(at);
  const int32_t textSize = static_cast<int32_t>(AWriter.Position() - at);
  if (AEndNotes) {
    AFib.SetEndNotesReferenceOffset(referenceOffset);
    AFib.SetEndNotesReferenceSize(referenceSize);
    AFib.SetEndnotesTextOffset(textOffset);
    AFib.SetEndnotesTextSize(textSize);
  } else {
    AFib.SetFootNotesReferenceOffset(referenceOffset);
    AFib.SetFootNotesReferenceSize(referenceSize);
    AFib.SetFootNotesTextOffset(textOffset);
    AFib.SetFootNotesTextSize(textSize);
  }
}

// Writes the tables one after another and notes the offset and size of each in the file
// information block. It needs the finished stories, closed property pages and final section
// offsets, so it can run only after all of them.
void TdxDocExporter::WriteTableStream(TdxFileInformationBlock& AFib) {
  TdxDocumentModel& model = *DocumentModel();
  TdxDocBinaryWriter writer(FTableStream);
  int64_t at = 0;
  // Has to be called right before a table is written: offset() and size() both measure from the
  // last mark, and without a new one the size would take in the table before as well.
  auto mark = [&] { at = writer.Position(); };
  auto size = [&] { return static_cast<int32_t>(writer.Position() - at); };
  auto offset = [&] { return static_cast<int32_t>(at); };

  mark();
  FStyles->WriteStyleSheet(writer);
  AFib.SetStyleSheetOffset(offset());
  AFib.SetStyleSheetSize(size());
  WriteNoteTables(writer, AFib, false);
  mark();
  FSectionWriter->Helper().Write(writer);
  AFib.SetSectionTableOffset(offset());
  AFib.SetSectionTableSize(size());
  AFib.SetParagraphHeightsOffset(static_cast<int32_t>(writer.Position()));
  WriteNoteTables(writer, AFib, true);
  using FibSetter = void (TdxFileInformationBlock::*)(int32_t);
  // Ties each field table to the two setters of its own story, so that one loop can write them
  // all. A table without entries is passed over and leaves its fields in the block as they were.
  struct FieldTableSlot {
    TdxDocFieldTable* Table;
    FibSetter SetOffset;
    FibSetter SetSize;
  };
  const FieldTableSlot fieldTables[] = {
      {&FMainFieldTable, &TdxFileInformationBlock::SetMainDocumentFieldTableOffset,
       &TdxFileInformationBlock::SetMainDocumentFieldTableSize},
      {&FHeadersFootersFieldTable, &TdxFileInformationBlock::SetHeadersFootersFieldTableOffset,
       &TdxFileInformationBlock::SetHeadersFootersFieldTableSize},
      {&FFootNotesFieldTable, &TdxFileInformationBlock::SetFootNotesFieldTableOffset,
       &TdxFileInformationBlock::SetFootNotesFieldTableSize},
      {&FEndNotesFieldTable, &TdxFileInformationBlock::SetEndNotesFieldTableOffset,
       &TdxFileInformationBlock::SetEndNotesFieldTableSize},
      {&FMainTextBoxesFieldTable, &TdxFileInformationBlock::SetMainDocumentTextBoxesFieldTableOffset,
       &TdxFileInformationBlock::SetMainDocumentTextBoxesFieldTableSize},
      {&FHeaderTextBoxesFieldTable, &TdxFileInformationBlock::SetHeaderTextBoxesFieldTableOffset,
       &TdxFileInformationBlock::SetHeaderTextBoxesFieldTableSize}};
  for (const FieldTableSlot& slot : fieldTables) {
    if (slot.Table->Empty()) continue;
    mark();
    slot.Table->Write(writer);
    (AFib.*slot.SetOffset)(offset());
    (AFib.*slot.SetSize)(size());
  }
  mark();
  CreateDocumentProperties().Write(writer);
  AFib.SetDocumentPropertiesOffset(offset());
  AFib.SetDocumentPropertiesSize(size());
  mark();
  TdxDocumentVariables::FromVariablesCollection(model).Write(writer);
  AFib.SetDocumentVariablesOffset(offset());
  AFib.SetDocumentVariablesSize(size());
  // Closed with the end of the whole text, not of one story, because bookmarks and permissions may
  // lie in any story and are positioned over all of them.
  FBookmarks.Finish(FCurrentPosition);
  FBookmarks.Write(AFib, writer);
  FPermissions.Finish(FCurrentPosition);
  FPermissions.Write(AFib, writer);
  // Also appends to the main stream, which is why its final size is read only after this method
  // returns.
  WriteDrawingTables(writer, AFib);
  if (!FLists->IsEmpty()) {
    mark();
    FLists->WriteListFormatInformation(writer);
    AFib.SetListFormatInformationOffset(offset());
    AFib.SetListFormatInformationSize(size());
    mark();
    FLists->WriteListOverrideFormatInformation(writer);
    AFib.SetListFormatOverrideInformationOffset(offset());
    AFib.SetListFormatOverrideInformationSize(size());
  }
  if (!FLists->ListStyleRecords().ListStyles.empty()) {
    mark();
    FLists->ListStyleRecords().Write(writer);
    AFib.SetDocumentFileRecordsOffset(offset());
    AFib.SetDocumentFileRecordsSize(size());
  }
  mark();
  DocWriteFontTable(writer, FStyles->Fonts().FontNames());
  AFib.SetFontTableOffset(offset());
  AFib.SetFontTableSize(size());
  mark();
  TdxComplexFileInformation clx;
  // The whole text is described as one piece that starts at TextStart and runs over
  // FCurrentPosition characters, as it was written without gaps.
  clx.SetPieceTableBytes(
      TdxDocPieceTable::CreateDefault(TdxFKPWriter::TextStart, FCurrentPosition)->ToByteArray());
  clx.Write(writer);
  AFib.SetComplexFileInformationOffset(offset());
  AFib.SetComplexFileInformationSize(size());
  mark();
  FFKPWriter->CharactersBinTable().Write(writer);
  AFib.SetCharacterTableOffset(offset());
  AFib.SetCharacterTableSize(size());
  mark();
  FFKPWriter->ParagraphsBinTable().Write(writer);
  AFib.SetParagraphTableOffset(offset());
  AFib.SetParagraphTableSize(size());
  // The positions exist only if the headers' story was written.
  if (FHeadersFootersPositions) {
    mark();
    FHeadersFootersPositions->Write(writer);
    AFib.SetHeadersFootersPositionsOffset(offset());
    AFib.SetHeadersFootersPositionsSize(size());
  }
  AFib.SetFirstCharacterFileOffset(TdxFKPWriter::TextStart);
  // Two bytes a character: 100 characters end 200 bytes after TextStart. The limit checked in
  // WriteCharacters keeps this sum within 32 bits.
  AFib.SetLastCharacterFileOffset(TdxFKPWriter::TextStart + 2 * FCurrentPosition);
  mark();
  DocWriteRmdThreading(writer);
  AFib.SetRmdThreadingOffset(offset());
  AFib.SetRmdThreadingSize(size());
  // The lengths are in characters, and a story that was not written keeps the value FBorders
  // started with. No comments are exported, so their length is 0.
  AFib.SetMainDocumentLength(FBorders.MainDocumentLength);
  AFib.SetFootNotesLength(FBorders.FootNotesLength);
  AFib.SetHeadersFootersLength(FBorders.HeadersFootersLength);
  AFib.SetCommentsLength(0);
  AFib.SetEndNotesLength(FBorders.EndNotesLength);
  AFib.SetMainDocumentTextBoxesLength(FBorders.MainDocumentTextBoxesLength);
  AFib.SetHeaderTextBoxesLength(FBorders.HeaderTextBoxesLength);
}
