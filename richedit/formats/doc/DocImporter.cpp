/*
 * Reads a binary DOC file into a document model in two stages. TdxDocContentBuilder first loads
 * the streams and tables, cuts the character positions into stories (main text, notes, headers,
 * text boxes) and turns each stretch of equally formatted text into objects in its story's
 * collection. TdxDocImporter then walks those collections and inserts runs, paragraphs, tables,
 * sections, fields, notes and drawings, starting with the main text and entering notes and text
 * boxes as it meets them. The objects point into containers and address tables the builder owns,
 * so the builder must outlive the import of every story. Both stages rely on order: text is read
 * with character positions rising, and lists and styles are made before the text that refers to
 * them.
 */
#include "richedit/formats/doc/DocImporter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/OLEDocument.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/doc/DocBookmarks.h"
#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/DocPictures.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using Reason = TdxTextRunStartReason;
using CharOption = TdxRichEditUsedCharacterFormattingOption;

constexpr Char kParagraphMark = 13;
// Ends a section only as the last character of a stretch that closes a paragraph. Elsewhere the
// character stays in the text, and InsertText lets it through.
constexpr Char kSectionMark = 12;
constexpr Char kColumnBreak = 14;
constexpr Char kCellMark = 7;

// Rewinds first, so the result is the whole stream wherever its position stood.
std::vector<uint8_t> ReadStream(platform::Stream& AStream) {
  AStream.SetPosition(0);
  return AStream.ReadAll();
}

// Reference positions of a note table (PlcffndRef, PlcfendRef): the CPs before the FRDs.
std::vector<int32_t> ReadReferences(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  std::vector<int32_t> result;
  if (ASize < 4 + 6 || AOffset < 0 || AOffset + ASize > AReader.Size()) return result;
  // Each note takes a 4-byte position and a 2-byte descriptor, and one closing position follows
  // the last. A table of 22 bytes gives (22 - 4) / 6 = 3 notes; the closing position is left
  // unread.
  const int64_t count = (ASize - 4) / 6;
  AReader.Seek(AOffset);
  for (int64_t i = 0; i < count; ++i) result.push_back(AReader.ReadInt32());
  return result;
}

std::vector<int32_t> ReadPositions(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  std::vector<int32_t> result;
  // A table that is too short or reaches outside the stream yields an empty list instead of an
  // error, so the notes that depend on it are simply not made.
  if (ASize < 4 || AOffset < 0 || AOffset + ASize > AReader.Size()) return result;
  AReader.Seek(AOffset);
  // Bytes left over after the last whole position are ignored: 18 bytes give 4 positions.
  for (int64_t i = 0; i < ASize / 4; ++i) result.push_back(AReader.ReadInt32());
  return result;
}

}  // namespace

// --- content builder --------------------------------------------------------------------------

TdxDocContentBuilder::TdxDocContentBuilder(TdxDocumentModel& ADocumentModel,
                                           const TdxDocDocumentImporterOptions* AOptions)
    : FDocumentModel(ADocumentModel), FIgnoreDeletedText(true) {
  // Without options of its own the import follows the document's DOC options.
  if (AOptions == nullptr)
    AOptions =
        dynamic_cast<const TdxDocDocumentImporterOptions*>(TdxDocumentFormatSettings::Of(ADocumentModel)
                                                               .DocumentImportOptions()
                                                               .GetOptions(TdxRichEditDocumentFormat::Doc));
  // When neither the caller nor the document has DOC options, the value from the initialiser list
  // stays and deleted text is left out.
  if (AOptions != nullptr) FIgnoreDeletedText = AOptions->IgnoreDeletedText();
}

TdxDocContentBuilder::~TdxDocContentBuilder() = default;

String TdxDocContentBuilder::GetFontName(int32_t AIndex) const {
  // A damaged font index or an empty name falls back to a fixed font, so callers can pass an index
  // from the file unchecked.
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FFontNames.size()) ||
      FFontNames[static_cast<size_t>(AIndex)].empty())
    return u"Times New Roman";
  return FFontNames[static_cast<size_t>(AIndex)];
}

// Takes ownership and hands back a plain pointer for use in objects. The container is held through
// a unique_ptr, so it keeps its address when the list grows, and it lives as long as the builder.
TdxDocPropertyContainer* TdxDocContentBuilder::KeepContainer(
    std::unique_ptr<TdxDocPropertyContainer> AContainer) {
  FContainers.push_back(std::move(AContainer));
  return FContainers.back().get();
}

// Copies the streams into memory, then reads the tables in Initialize and the text in
// ReadTextStream. The compound document is closed before either of those runs, so from then on
// they work on the copies. The model's content is not changed here, which lets a refused file
// leave the document alone.
void TdxDocContentBuilder::BuildDocumentContent(platform::Stream& AStream) {
  {
    // Not a compound file: its own message. Streams that cannot be read: a damaged DOC.
    TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
    // The compound document is opened outside this try block, so a failure to open keeps its own
    // exception, while one raised reading a stream inside becomes the invalid-DOC error.
    try {
      platform::Stream* main = document.StreamByName(u"WordDocument");
      if (main == nullptr) ThrowInvalidDocFile();
      FMainStream = ReadStream(*main);
      FMainReader = TdxDocBinaryReader(FMainStream);
      FFib.Read(FMainReader);
      // Version and encryption are tested as soon as the header is read, before the table stream
      // is looked for, so such a file gets its own message and not the one for damage.
      if (FFib.Version() <= 105)
        throw platform::InvalidOperationException(
            platform::GetResourceString(sdxRichEditExceptionUnsupportedDocVersion));
      if (FFib.Flags().Contains(TdxFileInformationFlag::Encryped))
        throw platform::InvalidOperationException(
            platform::GetResourceString(sdxRichEditExceptionEncryptedFile));
      // A file can hold two table streams; the flag in the header says which one belongs to the
      // current text.
      const bool oneTable = FFib.Flags().Contains(TdxFileInformationFlag::TableStreamType);
      platform::Stream* table = document.StreamByName(oneTable ? u"1Table" : u"0Table");
      if (table == nullptr) ThrowInvalidDocFile();
      FTableStream = ReadStream(*table);
      // This stream is optional. FHasDataStream records that it was found, so an absent stream can
      // be told from one that is present but empty.
      if (platform::Stream* data = document.StreamByName(u"Data"); data != nullptr) {
        FDataBytes = ReadStream(*data);
        FHasDataStream = true;
      }
    } catch (const EdxOLEDocument&) {
      ThrowInvalidDocFile();
    }
  }
  FTableReader = TdxDocBinaryReader(FTableStream);
  FDataReader = TdxDocBinaryReader(FDataBytes);
  // Points at the member reader itself, so reading through DataStream() moves the same position as
  // reading through FDataReader.
  FDataStream.Reader = &FDataReader;
  Initialize();
  ReadTextStream();
}

void TdxDocContentBuilder::Initialize() {
  // Comes first because the offsets and sizes in the header drive every table read below.
  FFib.CheckAgainstStreams(FMainReader.Size(), FTableReader.Size());
  FFactory = std::make_unique<TdxDocCommandFactory>(*FDocumentModel.UnitConverter());
  FFactory->SetVersion(FFib.Version());

  const auto clx =
      TdxComplexFileInformation::FromStream(FTableReader, FFib.ComplexFileInformationOffset(),
                                            static_cast<uint32_t>(FFib.ComplexFileInformationSize()));
  if (clx->HasPieceTable()) {
    FPieceTable = TdxDocPieceTable::FromByteArray(clx->PieceTableBytes());
  } else {
    // Without a piece table the text is taken as one run covering main text, footnotes and
    // headers. The sum is made in 64 bits so that it can be tested: three lengths of 1,000,000,000
    // give 3,000,000,000, which a 32-bit integer cannot hold.
    const int64_t last = static_cast<int64_t>(FFib.MainDocumentLength()) + FFib.FootNotesLength() +
                         FFib.HeadersFootersLength();
    if (last > INT32_MAX) ThrowInvalidDocFile();
    FPieceTable =
        TdxDocPieceTable::CreateDefault(FFib.FirstCharacterFileOffset(), static_cast<int32_t>(last));
  }
  // Has to precede ReadTextStream, which takes spans of the main stream straight from the offsets
  // and lengths of the pieces.
  FPieceTable->CheckPieces(FMainReader.Size());
  auto paragraphs =
      TdxBinTable::FromStream(FTableReader, FFib.ParagraphTableOffset(),
                              static_cast<uint32_t>(FFib.ParagraphTableSize()), FMainReader.Size());
  auto characters =
      TdxBinTable::FromStream(FTableReader, FFib.CharacterTableOffset(),
                              static_cast<uint32_t>(FFib.CharacterTableSize()), FMainReader.Size());
  // The helper receives a null data reader when the file has no "Data" stream.
  FPages = std::make_unique<TdxFormattedDiskPageHelper>(
      FMainReader, std::move(characters), std::move(paragraphs), FHasDataStream ? &FDataReader : nullptr);
  FStyleSheet = TdxDocStyleSheet::FromStream(FTableReader, FFib.StyleSheetOffset(), FFib.StyleSheetSize());
  if (FFib.FontTableSize() != 0)
    FFontNames = DocReadFontTable(FTableReader, FFib.FontTableOffset(), FFib.FontTableSize());
  FSections = TdxSectionPropertiesHelper::FromStream(FTableReader, FFib.SectionTableOffset(),
                                                     FFib.SectionTableSize());
  FDocumentProperties = TdxDocDocumentProperties::FromStream(FTableReader, FFib.DocumentPropertiesOffset());
  FDocumentVariables = TdxDocumentVariables::FromStream(FTableReader, FFib.DocumentVariablesOffset(),
                                                        FFib.DocumentVariablesSize());
  FFileRecords = TdxDocumentFileRecords::FromStream(FTableReader, FFib.DocumentFileRecordsOffset(),
                                                    FFib.DocumentFileRecordsSize());
  FListInfo = TdxDocListFormatInformation::FromStream(FTableReader, FFib.ListFormatInformationOffset(),
                                                      FFib.ListFormatInformationSize());
  FListOverrides = TdxDocListOverrideFormatInformation::FromStream(
      FTableReader, FFib.ListFormatOverrideInformationOffset(), FFib.ListFormatOverrideInformationSize());

  // Sections start from the document's defaults with the document-wide note settings.
  TdxSectionInfo& defaults = FFactory->DefaultSectionInfo();
  // The copy comes before the note settings, since it would overwrite them. Starting numbers below
  // 1 are raised to 1, so a stored 0 starts the notes at 1.
  defaults.CopyFrom(*DocDefaultSectionInfo(FDocumentModel));
  defaults.FootNote.SetPosition(FDocumentProperties.FootNotePosition);
  defaults.FootNote.SetNumberingRestartType(FDocumentProperties.FootNoteNumberingRestartType);
  defaults.FootNote.SetStartingNumber(std::max(FDocumentProperties.FootnoteInitialNumber, 1));
  defaults.EndNote.SetPosition(FDocumentProperties.EndNotePosition);
  defaults.EndNote.SetNumberingRestartType(FDocumentProperties.EndNoteNumberingRestartType);
  defaults.EndNote.SetStartingNumber(std::max(FDocumentProperties.EndnoteInitialNumber, 1));

  // Every kind of story has a field table of its own. TextToObjects looks fields up by their
  // distance from the start of the story, so an iterator must stay with the segments of its own
  // kind.
  auto fields = [&](int64_t AOffset, int64_t ASize) {
    return std::make_unique<TdxDocFieldsIterator>(TdxDocFieldTable::FromStream(FTableReader, AOffset, ASize));
  };
  FMainFields = fields(FFib.MainDocumentFieldTableOffset(), FFib.MainDocumentFieldTableSize());
  FHeadersFootersFields = fields(FFib.HeadersFootersFieldTableOffset(), FFib.HeadersFootersFieldTableSize());
  FFootNotesFields = fields(FFib.FootNotesFieldTableOffset(), FFib.FootNotesFieldTableSize());
  FEndNotesFields = fields(FFib.EndNotesFieldTableOffset(), FFib.EndNotesFieldTableSize());
  FMainTextBoxesFields =
      fields(FFib.MainDocumentTextBoxesFieldTableOffset(), FFib.MainDocumentTextBoxesFieldTableSize());
  FHeaderTextBoxesFields =
      fields(FFib.HeaderTextBoxesFieldTableOffset(), FFib.HeaderTextBoxesFieldTableSize());
  FMainShapeAddresses = TdxFileShapeAddressTable::FromStream(
      FTableReader, FFib.MainDocumentFileShapeTableOffset(), FFib.MainDocumentFileShapeTableSize());
  FHeaderShapeAddresses = TdxFileShapeAddressTable::FromStream(
      FTableReader, FFib.HeadersFootersFileShapeTableOffset(), FFib.HeadersFootersFileShapeTableSize());
  FComments = TdxDocCommentsIterator::FromFib(FFib, FTableReader);
  if (FFib.DrawingObjectTableSize() != 0)
    FOfficeArt = TdxOfficeArtContent::FromStream(FTableReader, FMainReader, FFib.DrawingObjectTableOffset(),
                                                 FFib.DrawingObjectTableSize());
  FFootNoteReferences =
      ReadReferences(FTableReader, FFib.FootNotesReferenceOffset(), FFib.FootNotesReferenceSize());
  FEndNoteReferences =
      ReadReferences(FTableReader, FFib.EndNotesReferenceOffset(), FFib.EndNotesReferenceSize());
  // Sorted for the look-up at each note character: a file of many notes would otherwise cost
  // the square of its notes.
  std::sort(FFootNoteReferences.begin(), FFootNoteReferences.end());
  std::sort(FEndNoteReferences.begin(), FEndNoteReferences.end());
  // Comes last because the segments take pointers to the field iterators made above, and the
  // text-box segments need the drawings to find linked boxes.
  BuildSegments();
}

void TdxDocContentBuilder::AddNoteSegments(int64_t AStoryStart, int64_t AStoryEnd, int64_t ATextOffset,
                                           int64_t ATextSize, int64_t AReferenceOffset,
                                           int64_t AReferenceSize,
                                           std::map<int32_t, TdxDocObjectCollection>& ANotes,
                                           TdxDocFieldsIterator* AFields) {
  // Positions k and k + 1 bound the text of note k, and reference k is the place in the main text
  // that owns it. With the story starting at 500 and positions 0, 12 and 30, the first note covers
  // 500 to 512 and the second 512 to 530.
  const std::vector<int32_t> references = ReadReferences(FTableReader, AReferenceOffset, AReferenceSize);
  const std::vector<int32_t> positions = ReadPositions(FTableReader, ATextOffset, ATextSize);
  for (size_t k = 0; k + 1 < positions.size() && k < references.size(); ++k) {
    // Damaged positions are pulled into the story, and an end before its start becomes an empty
    // segment. The start is settled first because clamp needs its lower bound to be no greater
    // than its upper one.
    const int64_t start = std::clamp<int64_t>(AStoryStart + positions[k], AStoryStart, AStoryEnd);
    const int64_t end = std::clamp<int64_t>(AStoryStart + positions[k + 1], start, AStoryEnd);
    // Two notes at one reference keep the first story.
    auto [item, added] = ANotes.try_emplace(references[k]);
    // A null destination marks text that is counted and dropped. The other pointers stay valid
    // while later notes are added, since a std::map does not move its elements.
    FSegments.push_back({start, end, added ? &item->second : nullptr, false, AFields, AStoryStart});
  }
}

// Maps the number of a text-box story to the shapes linked after its first box, in chain order. If
// story 2 has shape 1030 at place 2 and shape 1027 at place 1, the result for 2 is 1027, 1030. The
// first box, at place 0, is not listed.
std::map<int32_t, std::vector<int32_t>> TdxDocContentBuilder::LinkedTextBoxes(bool AHeaders) const {
  // A box's text id names its story (from 1) and its place in the story's chain (0 for the
  // first, the box the story's entry names).
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> links;
  if (FOfficeArt != nullptr)
    for (const auto& [shape, info] : FOfficeArt->Shapes(AHeaders))
      if (info.HasPrimary && info.Primary.TextIndex > 0 && info.Primary.TextSequence > 0)
        links[info.Primary.TextIndex].emplace_back(info.Primary.TextSequence, shape);
  std::map<int32_t, std::vector<int32_t>> result;
  for (auto& [story, boxes] : links) {
    // Pairs compare by place first and by shape identifier second, so two boxes claiming one place
    // still come out in a fixed order.
    std::sort(boxes.begin(), boxes.end());
    for (const auto& box : boxes) result[story].push_back(box.second);
  }
  return result;
}

void TdxDocContentBuilder::AddTextBoxSegments(int64_t AStoryStart, int64_t AStoryEnd, int64_t ATextOffset,
                                              int64_t ATextSize, int64_t ABreakOffset, int64_t ABreakSize,
                                              bool AHeaders,
                                              std::map<int32_t, TdxDocObjectCollection>& ATextBoxes,
                                              TdxDocFieldsIterator* AFields) {
  // n + 1 positions, then n 22-byte entries whose shape id stands 14 bytes in.
  if (ATextSize < 4 + 26 || ATextOffset < 0 || ATextOffset > FTableReader.Size() - ATextSize) return;
  // The positions take 4(n + 1) bytes and the entries 22n, together 4 + 26n: a table of 82 bytes
  // holds 3 entries and 4 positions. The test above compares the offset with the size less the
  // table's length, so a large offset cannot overflow a sum.
  const int64_t count = (ATextSize - 4) / 26;
  FTableReader.Seek(ATextOffset);
  std::vector<int32_t> positions;
  positions.reserve(static_cast<size_t>(count + 1));
  for (int64_t i = 0; i <= count; ++i) positions.push_back(FTableReader.ReadInt32());
  std::vector<int32_t> shapes;
  shapes.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // Skipping 14 bytes, reading 4 and skipping 4 moves on by exactly one 22-byte entry.
    FTableReader.Skip(14);
    shapes.push_back(FTableReader.ReadInt32());
    FTableReader.Skip(4);
  }
  // The break table cuts the story of a chain of linked boxes where one box's text ends and the
  // next one's begins: its positions (10 bytes an entry with its descriptor) inside a story.
  std::vector<int32_t> breaks;
  const std::map<int32_t, std::vector<int32_t>> links = LinkedTextBoxes(AHeaders);
  // The breaks matter for linked boxes alone, so without links the table is left unread. A missing
  // or misplaced table leaves the list empty, and the boxes of a chain then share one story below.
  if (!links.empty() && ABreakSize >= 4 && ABreakOffset >= 0 &&
      ABreakOffset <= FTableReader.Size() - ABreakSize) {
    FTableReader.Seek(ABreakOffset);
    // The table ends in one position more than it has entries: 24 bytes are 2 entries of 10 bytes
    // and a closing position, so 3 positions are read.
    const int64_t breakCount = (ABreakSize - 4) / 10 + 1;
    breaks.reserve(static_cast<size_t>(breakCount));
    for (int64_t i = 0; i < breakCount; ++i) breaks.push_back(FTableReader.ReadInt32());
    std::sort(breaks.begin(), breaks.end());
  }
  for (size_t k = 0; k < shapes.size(); ++k) {
    const int32_t shape = shapes[k];
    const int64_t start = std::clamp<int64_t>(AStoryStart + positions[k], AStoryStart, AStoryEnd);
    const int64_t end = std::clamp<int64_t>(AStoryStart + positions[k + 1], start, AStoryEnd);
    // The closing entry (shape id 0) and a repeated shape id read their text and drop it.
    const auto destination = [&](int32_t AShape) -> TdxDocObjectCollection* {
      if (AShape <= 0) return nullptr;
      // The entry is made even if no text ever reaches it. GetTextBoxObjects then returns an empty
      // collection instead of null, and the shape still counts as a text box.
      auto [item, added] = ATextBoxes.try_emplace(AShape);
      return added ? &item->second : nullptr;
    };
    // Stories are numbered from 1 in the shapes' text identifiers, so entry 0 of this table is
    // story 1.
    const auto chain = shape > 0 ? links.find(static_cast<int32_t>(k) + 1) : links.end();
    if (chain == links.end()) {
      FSegments.push_back({start, end, destination(shape), false, AFields, AStoryStart});
      continue;
    }
    // The box named by the story's entry leads, and a shape named twice is taken once; otherwise
    // one box would claim two parts of the text.
    std::vector<int32_t> boxes{shape};
    for (const int32_t linked : chain->second)
      if (std::find(boxes.begin(), boxes.end(), linked) == boxes.end()) boxes.push_back(linked);
    // Picks the breaks strictly inside the story, since one at either edge separates nothing. For
    // a story from 0 to 100 with breaks at 0, 40 and 100, upper_bound passes the 0 and lower_bound
    // stops at the 100, which leaves 40.
    const auto first = std::upper_bound(breaks.begin(), breaks.end(), start - AStoryStart);
    const auto last = std::lower_bound(breaks.begin(), breaks.end(), end - AStoryStart);
    std::vector<int64_t> cuts;
    // An empty story has its first break at or after its end: no cuts.
    for (auto at = first; at < last && cuts.size() + 1 < boxes.size(); ++at)
      if (cuts.empty() || AStoryStart + *at > cuts.back()) cuts.push_back(AStoryStart + *at);
    if (cuts.empty()) {
      // Nothing says where one box's text ends and the next one's begins: the boxes stay a chain,
      // the first holding the whole story and those linked after it its continuations.
      const int32_t chainId = (AHeaders ? HeaderTextBoxChainBase : 0) + static_cast<int32_t>(k) + 1;
      FSegments.push_back({start, end, destination(shape), false, AFields, AStoryStart});
      for (size_t b = 0; b < boxes.size(); ++b) {
        if (b > 0) destination(boxes[b]);  // an empty story of its own
        // The second number is the box's place in the chain, 0 for the one that holds the text.
        // InsertFloatingObject reads the pair back through TextBoxChain.
        FTextBoxChains.emplace(std::pair{AHeaders, boxes[b]}, std::pair{chainId, static_cast<int32_t>(b)});
      }
      continue;
    }
    // The breaks say what each box shows: the first box takes the text up to the first break
    // inside the story, each box linked after it the text up to the next; the last box met takes
    // the rest, and boxes past the breaks stay empty. Each keeps its part as a story of its own.
    int64_t from = start;
    // With three boxes, a story from 0 to 100 and one cut at 40, the first box gets 0 to 40, the
    // second 40 to 100, and the third keeps an empty collection. The destination is made before
    // the test for an empty box, so that box is still known.
    for (size_t b = 0; b < boxes.size(); ++b) {
      TdxDocObjectCollection* target = destination(boxes[b]);
      if (b > cuts.size()) continue;  // an empty box of the chain
      const int64_t to = b < cuts.size() ? cuts[b] : end;
      // Marks a box whose text stops at a cut. InsertFloatingObject then knows that the last
      // object of its part may be text and not the closing mark of a story.
      if (b < cuts.size()) FPartialTextBoxes.insert({AHeaders, boxes[b]});
      FSegments.push_back({from, to, target, false, AFields, AStoryStart});
      from = to;
    }
  }
}

// A pair of zeros means the box is in no recorded chain. This covers single boxes and also linked
// boxes whose story was cut into separate parts.
std::pair<int32_t, int32_t> TdxDocContentBuilder::TextBoxChain(bool AInHeaders,
                                                               int32_t AShapeIdentifier) const {
  const auto found = FTextBoxChains.find({AInHeaders, AShapeIdentifier});
  return found == FTextBoxChains.end() ? std::pair{0, 0} : found->second;
}

// Lays the stories out over one common count of character positions, each with its destination and
// field iterator. ProcessStretch later walks these segments while it reads the text.
void TdxDocContentBuilder::BuildSegments() {
  const int64_t mainEnd = FFib.MainDocumentLength();
  FSegments.push_back({0, mainEnd, &FMainTextDocObjects, true, FMainFields.get(), 0});
  AddNoteSegments(FFib.FootNotesStart(), FFib.HeadersFootersStart(), FFib.FootNotesTextOffset(),
                  FFib.FootNotesTextSize(), FFib.FootNotesReferenceOffset(), FFib.FootNotesReferenceSize(),
                  FFootNotes, FFootNotesFields.get());
  const TdxDocHeadersFootersPositions stories = TdxDocHeadersFootersPositions::FromStream(
      FTableReader, FFib.HeadersFootersPositionsOffset(), FFib.HeadersFootersPositionsSize());
  const int64_t headersStart = FFib.HeadersFootersStart();
  const int64_t headersEnd = FFib.MacroStart();
  // C positions make C - 2 stories; the text from the second-to-last position on closes the story.
  const size_t storyCount = stories.Positions.size() >= 2 ? stories.Positions.size() - 2 : 0;
  // Sized once before the loop, because the segments keep the addresses of the elements and a
  // later resize could move them.
  FHeadersFooters.resize(storyCount);
  for (size_t k = 0; k < storyCount; ++k) {
    // Story positions count from the start of the header text. With that start at 800 and
    // positions 0, 0 and 25, the first story is empty and the second covers 800 to 825.
    const int64_t start = std::clamp<int64_t>(headersStart + stories.Positions[k], headersStart, headersEnd);
    const int64_t end = std::clamp<int64_t>(headersStart + stories.Positions[k + 1], start, headersEnd);
    FSegments.push_back(
        {start, end, &FHeadersFooters[k], false, FHeadersFootersFields.get(), headersStart, true});
  }
  AddNoteSegments(FFib.EndnotesStart(), FFib.MainDocumentTextBoxesStart(), FFib.EndnotesTextOffset(),
                  FFib.EndnotesTextSize(), FFib.EndNotesReferenceOffset(), FFib.EndNotesReferenceSize(),
                  FEndNotes, FEndNotesFields.get());
  const int64_t textBoxesStart = FFib.MainDocumentTextBoxesStart();
  AddTextBoxSegments(textBoxesStart, textBoxesStart + FFib.MainDocumentTextBoxesLength(),
                     FFib.MainDocumentTextBoxesTextOffset(), FFib.MainDocumentTextBoxesTextSize(),
                     FFib.MainTextBoxBreakTableOffset(), FFib.MainTextBoxBreakTableSize(), false,
                     FMainTextBoxes, FMainTextBoxesFields.get());
  const int64_t headerTextBoxesStart = FFib.HeaderTextBoxesStart();
  AddTextBoxSegments(headerTextBoxesStart, headerTextBoxesStart + FFib.HeaderTextBoxesLength(),
                     FFib.HeaderTextBoxesTextOffset(), FFib.HeaderTextBoxesTextSize(),
                     FFib.HeadersFootersTextBoxBreakTableOffset(), FFib.HeadersFootersTextBoxBreakTableSize(),
                     true, FHeaderTextBoxes, FHeaderTextBoxesFields.get());
  // SegmentAt moves forward through the list and so needs rising starts. The stable sort keeps
  // segments with the same start in the order they were added.
  std::stable_sort(FSegments.begin(), FSegments.end(),
                   [](const TSegment& A, const TSegment& B) { return A.Start < B.Start; });
}

// Returns the segment that holds a position, or null in a gap. The index moves forward and is not
// set back, so callers must ask with positions that do not fall. Empty segments are passed over,
// because their end is not beyond the position.
const TdxDocContentBuilder::TSegment* TdxDocContentBuilder::SegmentAt(int64_t ACharacterPosition) {
  while (FSegmentIndex < FSegments.size() && FSegments[FSegmentIndex].End <= ACharacterPosition)
    ++FSegmentIndex;
  if (FSegmentIndex < FSegments.size() && FSegments[FSegmentIndex].Start <= ACharacterPosition)
    return &FSegments[FSegmentIndex];
  return nullptr;
}

void TdxDocContentBuilder::ReadTextStream() {
  // The borders are byte offsets in the main stream where the formatting changes or a paragraph
  // ends. Two neighbouring borders enclose a stretch that ProcessStretch can treat as one unit.
  std::vector<TdxTextRunBorder> borders = FPages->GetTextRunBorders();
  auto less = [](const TdxTextRunBorder& A, int64_t B) { return A.Offset < B; };
  for (int32_t i = 0; i < FPieceTable->PcdCount(); ++i) {
    // Adds the start and end of each piece as borders, so no stretch runs across two pieces, which
    // may differ in encoding and lie apart in the file. Each border goes in at its sorted place,
    // as the binary searches here need the list ordered.
    for (const int64_t offset :
         {FPieceTable->GetOffset(i), FPieceTable->GetOffset(i) + FPieceTable->GetLength(i)}) {
      auto at = std::lower_bound(borders.begin(), borders.end(), offset, less);
      if (at == borders.end() || at->Offset != offset) {
        TdxTextRunBorder border;
        border.Offset = static_cast<int32_t>(offset);
        // A border that comes from a piece alone ends a run of text but no paragraph.
        border.Reason.Include(Reason::TextRunMark);
        borders.insert(at, border);
      }
    }
  }
  // The header text boxes are the last story, so their end is the end of the text wanted. No
  // further stretch is begun once this count is reached.
  const int64_t total = FFib.HeaderTextBoxesStart() + FFib.HeaderTextBoxesLength();
  // Pieces are taken in text order, whatever order their bytes have in the stream. That is what
  // makes the character positions rise for SegmentAt.
  for (int32_t i = 0; i < FPieceTable->PcdCount() && FCharacterPosition < total; ++i) {
    const int64_t start = FPieceTable->GetOffset(i);
    const int64_t end = start + FPieceTable->GetLength(i);
    auto first = std::lower_bound(borders.begin(), borders.end(), start, less);
    for (auto current = first;
         current != borders.end() && current->Offset < end && FCharacterPosition < total; ++current) {
      auto next = current + 1;
      // The last border of a piece closes a stretch and opens none. The next piece looks up its
      // own first border again.
      if (next == borders.end() || next->Offset > end) break;
      ProcessStretch(i, *current, *next, next + 1 == borders.end());
    }
  }
  // The main text must give at least one object, because ImportContent takes the last one for the
  // closing section.
  if (FMainTextDocObjects.empty()) ThrowInvalidDocFile();
}

// Decodes the bytes between two borders, splits off a closing mark, sends the text to the stories
// it falls in and adds an object for the mark. The count of characters advances here alone, so
// even text that is dropped must pass through.
void TdxDocContentBuilder::ProcessStretch(int32_t APieceIndex, const TdxTextRunBorder& ACurrent,
                                          const TdxTextRunBorder& ANext, bool ANextIsLast) {
  const bool singleByte = FPieceTable->GetEncoding(APieceIndex) == 1252;
  int64_t bytes = static_cast<int64_t>(ANext.Offset) - ACurrent.Offset;
  // Two bytes make one character, so an odd last byte is left out: 7 bytes give 3 characters.
  if (!singleByte) bytes -= bytes % 2;
  if (bytes <= 0) return;
  const std::span<const uint8_t> data =
      FMainReader.Data().subspan(static_cast<size_t>(ACurrent.Offset), static_cast<size_t>(bytes));
  String text;
  if (singleByte) {
    text = platform::text::BytesToString(1252, data);
  } else {
    text.reserve(data.size() / 2);
    for (size_t k = 0; k + 1 < data.size(); k += 2) text.push_back(static_cast<Char>(DocUInt16At(data, k)));
  }
  if (text.empty()) return;
  const int64_t position = FCharacterPosition;
  // Advanced before the test for deleted text below. Otherwise the first deletion would shift the
  // positions of notes, fields and bookmarks that follow it.
  FCharacterPosition += static_cast<int64_t>(text.size());

  // A border says what ends at it, so the kind of this stretch's last character is read from the
  // next border and not from the current one.
  TdxTextRunStartReasons reasons = ANext.Reason;
  bool mark = false;
  if (reasons.Contains(Reason::ParagraphMark) || reasons.Contains(Reason::TableUnitMark)) {
    const Char last = text.back();
    // The character itself settles the kind of mark. A section character that closes the very last
    // stretch stays a paragraph mark, as the final section is handled at the end of ImportContent.
    if (last == kSectionMark && !ANextIsLast) {
      reasons.Exclude(Reason::ParagraphMark);
      reasons.Include(Reason::SectionMark);
    } else if (last == kColumnBreak) {
      reasons.Exclude(Reason::ParagraphMark);
      reasons.Include(Reason::ColumnBreak);
    } else if (last == kCellMark) {
      reasons.Exclude(Reason::ParagraphMark);
      reasons.Include(Reason::TableUnitMark);
    }
    // A column break remains part of the text. Other marks are cut off here and become an object
    // of their own further down.
    if (!reasons.Contains(Reason::ColumnBreak)) {
      text.pop_back();
      mark = true;
    }
  }
  TdxDocPropertyContainer* container = FPages->UpdateCharacterProperties(ACurrent.Offset, *FFactory);
  // Returns before the mark is made as well, so a deleted paragraph mark ends no paragraph and the
  // text on both sides joins.
  if (container->IsDeleted && FIgnoreDeletedText) return;
  if (container->CharacterInfo != nullptr) {
    const TdxCharacterInfo& info = *container->CharacterInfo;
    // The font is stored as an index and resolved to a name here, when the text itself sets a
    // font. A symbol character takes its name from the index of the symbol font.
    if (info.FormattingOptions.GetValue(CharOption::UseFontName))
      info.FormattingInfo->SetFontName(GetFontName(info.Special && info.Symbol != 0
                                                       ? info.SpecialCharactersFontFamilyNameIndex
                                                       : container->FontFamilyNameIndex));
  }
  // The text goes to the story of each of its characters' positions.
  int64_t offset = 0;
  // One stretch can cover several stories, so it is handed out in parts, each ending with its
  // segment.
  while (offset < static_cast<int64_t>(text.size())) {
    const TSegment* segment = SegmentAt(position + offset);
    int64_t take = static_cast<int64_t>(text.size()) - offset;
    if (segment == nullptr) {
      // Between stories (a macro, comment or text-box story, or text past them): dropped.
      if (FSegmentIndex < FSegments.size())
        take = std::min(take, std::max<int64_t>(FSegments[FSegmentIndex].Start - (position + offset), 1));
      offset += take;
      continue;
    }
    take = std::min(take, segment->End - (position + offset));
    if (segment->Destination != nullptr)
      TextToObjects(text.substr(static_cast<size_t>(offset), static_cast<size_t>(take)), position + offset,
                    container);
    offset += take;
  }
  if (!mark) return;
  // The mark was taken off the text, so its position is the one just after it: for three letters
  // starting at 10, the mark stands at 13.
  const int64_t markPosition = position + static_cast<int64_t>(text.size());
  const TSegment* segment = SegmentAt(markPosition);
  if (segment == nullptr || segment->Destination == nullptr) return;
  // The mark gets a container of its own, since paragraph, section and table properties are added
  // to it while the objects of the text still point to the other one. The character formatting is
  // cloned for the same reason.
  auto* markContainer = KeepContainer(FFactory->CreatePropertyContainer({}));
  if (container->CharacterInfo != nullptr) {
    markContainer->CharacterInfo = std::make_unique<TdxCharacterInfo>();
    markContainer->CharacterInfo->FormattingInfo = container->CharacterInfo->FormattingInfo->Clone();
    markContainer->CharacterInfo->FormattingOptions = container->CharacterInfo->FormattingOptions;
  }
  markContainer->FontFamilyNameIndex = container->FontFamilyNameIndex;
  FPages->UpdateParagraphProperties(ACurrent.Offset, *markContainer);
  TdxDocObject object;
  object.Position = static_cast<int32_t>(markPosition);
  object.PropertyContainer = markContainer;
  // Sections exist in the main text alone. In another story such a mark is judged by the tests
  // that follow, like an ordinary paragraph mark.
  if (reasons.Contains(Reason::SectionMark) && segment->Main) {
    object.DocObjectType = TdxDocObjectType::Section;
    markContainer->Update({TdxChangeActionType::Section});
    UpdateSectionProperties(*markContainer);
  } else if (reasons.Contains(Reason::TableUnitMark)) {
    // The paragraph's properties tell the two uses of this mark apart: with the trailer flag it
    // ends a row, without it a cell.
    const TdxParagraphInfo* info = markContainer->ParagraphInfo.get();
    object.DocObjectType =
        info != nullptr && info->TableTrailer ? TdxDocObjectType::TableRow : TdxDocObjectType::TableCell;
  } else {
    // Cells and rows of nested tables end in ordinary paragraph marks, so the flags in the
    // paragraph's properties are what reveals them.
    const TdxParagraphInfo* info = markContainer->ParagraphInfo.get();
    object.DocObjectType = info != nullptr && info->NestedTableTrailer ? TdxDocObjectType::TableRow
                           : info != nullptr && info->InnerTableCell   ? TdxDocObjectType::TableCell
                                                                       : TdxDocObjectType::Paragraph;
  }
  segment->Destination->push_back(std::move(object));
}

void TdxDocContentBuilder::UpdateSectionProperties(TdxDocPropertyContainer& AContainer) {
  AContainer.Update({TdxChangeActionType::Section});
  FSections->UpdateCurrentSectionProperties(FMainReader, DataStream(), AContainer);
}

// Turns text that lies within one story into objects. Special text is looked at character by
// character, as each may stand for a field mark, picture, drawing, symbol or note; other text
// becomes a single run.
void TdxDocContentBuilder::TextToObjects(const String& AText, int64_t APosition,
                                         TdxDocPropertyContainer* AContainer) {
  if (AText.empty()) return;
  // The caller has already found a segment with a destination for this position, and the text ends
  // within it, so the pointer is not tested here.
  const TSegment& segment = *SegmentAt(APosition);
  TdxDocObjectCollection& destination = *segment.Destination;
  const TdxCharacterInfo* info = AContainer->CharacterInfo.get();
  // A position found in neither reference table belongs to no note anchor. It is taken as the
  // number a note shows at the start of its own text.
  auto note = [&](int64_t AAt) {
    TdxDocObject object;
    object.Position = static_cast<int32_t>(AAt);
    object.PropertyContainer = AContainer;
    const int32_t at = static_cast<int32_t>(AAt);
    if (std::binary_search(FFootNoteReferences.begin(), FFootNoteReferences.end(), at))
      object.DocObjectType = TdxDocObjectType::AutoNumberedFootnoteReference;
    else if (std::binary_search(FEndNoteReferences.begin(), FEndNoteReferences.end(), at))
      object.DocObjectType = TdxDocObjectType::EndnoteReference;
    else
      object.DocObjectType = TdxDocObjectType::NoteNumber;
    destination.push_back(std::move(object));
  };
  if (info != nullptr && info->Special) {
    for (size_t i = 0; i < AText.size(); ++i) {
      const int64_t at = APosition + static_cast<int64_t>(i);
      TdxDocObject object;
      object.Position = static_cast<int32_t>(at);
      object.PropertyContainer = AContainer;
      switch (AText[i]) {
        case 2:
          note(at);
          continue;
        case 19:
        case 20:
        case 21: {
          // A field character counts only when the story's field table has it.
          if (segment.Fields != nullptr &&
              !segment.Fields->MoveNext(static_cast<int32_t>(at - segment.StoryStart), AText[i],
                                        &object.FieldProperties))
            continue;
          object.DocObjectType = AText[i] == 19   ? TdxDocObjectType::FieldBegin
                                 : AText[i] == 20 ? TdxDocObjectType::FieldSeparator
                                                  : TdxDocObjectType::FieldEnd;
          destination.push_back(std::move(object));
          // Has to follow the push, as it looks at the last object of the collection to learn
          // which mark was added.
          FieldCharacterAdded(destination, segment);
          continue;
        }
        case 1:
          // Inside a hyperlink the picture character holds the link's data, which must be sound.
          if (info->BinaryData && segment.Fields != nullptr &&
              segment.Fields->GetCurrentFieldType() == TdxFieldType::Hyperlink && FHasDataStream) {
            TdxDocHyperlinkInfo::FromStream(FDataReader, AContainer->DataStreamOffset);
            object.DocObjectType = TdxDocObjectType::HyperlinkFieldData;
            break;
          }
          // Else an inline picture: its descriptor lies in "Data"; a file without it has none.
          if (!FHasDataStream || info->Ole2Object || info->EmbeddedObject) continue;
          object.DocObjectType = TdxDocObjectType::InlineImage;
          // A SHAPE field's result shows, inline, the picture of the shape anchored just before,
          // which then does not float as well.
          if (segment.Fields != nullptr && segment.Fields->ShapeField()) {
            const TdxFileShapeAddress* shape = nullptr;
            // The shape must be anchored at the character directly before this one. When the
            // picture is found it travels with the object, and the import uses it for the inline
            // picture.
            object.ShapePicture = FloatingPictureAt(segment, at - 1, object.ShapeTwips, shape);
            // Both pointers lead into the same address table, so equal pointers mean the same
            // anchor. The floating object made for it is taken back, otherwise the picture would
            // appear twice.
            if (object.ShapePicture != nullptr && !destination.empty() &&
                destination.back().DocObjectType == TdxDocObjectType::PictureFloatingObject &&
                destination.back().ShapeAddress == shape)
              destination.pop_back();
          }
          break;
        case 8:
          // The character is dropped when it leads to no drawing that can be made.
          if (!MakeFloatingObject(segment, at, object)) continue;
          break;
        case 40:
          // The character is a placeholder for one symbol, and the object carries that symbol as
          // its text. A symbol of zero gives nothing.
          if (info->Symbol == 0) continue;
          object.DocObjectType = TdxDocObjectType::TextRun;
          object.Text = String(1, info->Symbol);
          destination.push_back(std::move(object));
          TextAdded(destination);
          continue;
        default:
          continue;  // pictures, drawings and comment marks come with their own readers
      }
      destination.push_back(std::move(object));
    }
    return;
  }
  // A note character can also open text not flagged as special. With the character at 50 and three
  // letters after it, a note object is added at 50 and a run of three characters at 51.
  if (AText[0] == 2) {
    note(APosition);
    TextToObjects(AText.substr(1), APosition + 1, AContainer);
    return;
  }
  TdxDocObject object;
  object.DocObjectType = TdxDocObjectType::TextRun;
  object.Position = static_cast<int32_t>(APosition);
  object.Length = static_cast<int32_t>(AText.size());
  object.Text = AText;
  object.PropertyContainer = AContainer;
  // Text is stored with its control characters. InsertText converts or drops them when the run
  // goes into the model.
  destination.push_back(std::move(object));
  TextAdded(destination);
}

// Keeps a stack of open fields for each collection, since stories are read apart from one another.
// The fields are remembered by index, because the collection may move its objects as it grows.
void TdxDocContentBuilder::FieldCharacterAdded(TdxDocObjectCollection& ADestination,
                                               const TSegment& ASegment) {
  std::vector<TOpenField>& open = FOpenFields[&ADestination];
  const size_t at = ADestination.size() - 1;
  switch (ADestination[at].DocObjectType) {
    case TdxDocObjectType::FieldBegin:
      open.push_back(TOpenField{at, std::nullopt, String()});
      break;
    case TdxDocObjectType::FieldSeparator:
      if (open.empty()) break;
      // The first separator counts; a further one inside the same field does not move the start of
      // the result.
      if (!open.back().Separator) open.back().Separator = at;
      // The code is complete at this point, so the iterator can be told whether the picture that
      // follows is the result of a SHAPE field.
      if (ASegment.Fields != nullptr) ASegment.Fields->SetShapeField(open.back().Code);
      break;
    default: {
      if (!open.empty()) {
        const TOpenField field = std::move(open.back());
        // The field leaves the stack before it is checked, because CheckFieldCompatibility takes
        // the top of the stack for the field around it.
        open.pop_back();
        CheckFieldCompatibility(ADestination, field);
      }
      if (ASegment.Fields != nullptr) ASegment.Fields->ResetShapeField();
      break;
    }
  }
}

void TdxDocContentBuilder::TextAdded(const TdxDocObjectCollection& ADestination) {
  const auto found = FOpenFields.find(&ADestination);
  if (found == FOpenFields.end() || found->second.empty()) return;
  TOpenField& field = found->second.back();
  // Text belongs to the innermost open field, and only until its separator. The text of a field
  // nested in another's code therefore does not enter the outer code here.
  if (!field.Separator) field.Code += ADestination.back().Text;
}

// Replaces a field whose code the model does not take with its result. For text, begin, code,
// separator, result and end at 0 to 5, the begin is 1 and the separator 3; object 4 is saved, 1 to
// 5 are erased and 4 is put back, leaving text and result.
void TdxDocContentBuilder::CheckFieldCompatibility(TdxDocObjectCollection& ADestination,
                                                   const TOpenField& AField) {
  if (!DocIsIncompatibleFieldCode(AField.Code)) return;
  // The result alone takes the field's place: the objects after its separator, the end left out.
  const size_t separator = AField.Separator.value_or(ADestination.size() - 1);
  TdxDocObjectCollection result;
  if (separator + 1 < ADestination.size())
    result.assign(ADestination.begin() + static_cast<std::ptrdiff_t>(separator) + 1, ADestination.end() - 1);
  // Fields still open around this one have their begin and separator before it, so the indices
  // kept for them remain right after the erasure.
  ADestination.erase(ADestination.begin() + static_cast<std::ptrdiff_t>(AField.Begin), ADestination.end());
  // Out of the field, its result's own text belongs to the code of the field around it, if that
  // code is still open; the fields nested in the result keep theirs.
  std::vector<TOpenField>& open = FOpenFields[&ADestination];
  // Counts the fields nested in the result. At zero a run stands directly in the result; deeper
  // ones were already credited to their own field.
  int32_t depth = 0;
  for (TdxDocObject& object : result) {
    if (object.DocObjectType == TdxDocObjectType::FieldBegin) ++depth;
    if (object.DocObjectType == TdxDocObjectType::FieldEnd) --depth;
    if (object.DocObjectType == TdxDocObjectType::TextRun && depth == 0 && !open.empty() &&
        !open.back().Separator)
      open.back().Code += object.Text;
    ADestination.push_back(std::move(object));
  }
}

// Finds the picture of the shape anchored at a position and gives its size and address as well.
// The two output arguments are set once the shape is found, even if it turns out to have no
// picture, so the returned pointer is what callers must test.
const TdxOfficeImage* TdxDocContentBuilder::FloatingPictureAt(const TSegment& ASegment, int64_t APosition,
                                                              TSize& ATwips,
                                                              const TdxFileShapeAddress*& AAddress) const {
  if (FOfficeArt == nullptr || (!ASegment.Main && !ASegment.Headers)) return nullptr;
  const TdxFileShapeAddressTable& addresses = ASegment.Main ? FMainShapeAddresses : FHeaderShapeAddresses;
  const int64_t relative = APosition - ASegment.StoryStart;
  if (relative < 0 || relative > INT32_MAX) return nullptr;
  const TdxFileShapeAddress* address = addresses.Find(static_cast<int32_t>(relative));
  if (address == nullptr) return nullptr;
  const TdxOfficeArtShapeInfo* shape = FOfficeArt->FindShape(ASegment.Headers, address->ShapeIdentifier);
  if (shape == nullptr) return nullptr;
  AAddress = address;
  // The difference is taken in 64 bits and then limited. A right edge left of the left one gives a
  // width of 0, and edges at 2,000,000,000 and -2,000,000,000 give the largest 32-bit value
  // instead of overflowing.
  ATwips =
      TSize{static_cast<int32_t>(std::clamp<int64_t>(int64_t{address->Right} - address->Left, 0, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{address->Bottom} - address->Top, 0, INT32_MAX))};
  return FOfficeArt->FindPicture(*shape);
}

// Decides what kind of object a drawing character becomes. The order matters: a text story wins
// over a picture, a picture over a group, and the outline shapes come last. The object's fields
// may be filled even when the result is false, and the caller then discards it.
bool TdxDocContentBuilder::MakeFloatingObject(const TSegment& ASegment, int64_t APosition,
                                              TdxDocObject& AObject) const {
  // Only the main text and the headers anchor floating objects; each has its table of addresses.
  if (!ASegment.Main && !ASegment.Headers) return false;
  const TdxFileShapeAddressTable& addresses = ASegment.Main ? FMainShapeAddresses : FHeaderShapeAddresses;
  const int64_t relative = APosition - ASegment.StoryStart;
  if (relative < 0 || relative > INT32_MAX) return false;
  const TdxFileShapeAddress* address = addresses.Find(static_cast<int32_t>(relative));
  if (address == nullptr) return false;
  const int32_t shape = address->ShapeIdentifier;
  AObject.ShapeIdentifier = shape;
  AObject.InHeaders = ASegment.Headers;
  // The address is borrowed from the builder's table, so the object must not be used after the
  // builder is gone.
  AObject.ShapeAddress = address;
  if (GetTextBoxObjects(ASegment.Headers, shape) != nullptr) {
    AObject.DocObjectType = TdxDocObjectType::TextBoxFloatingObject;
    return true;
  }
  const TdxOfficeArtShapeInfo* info = FOfficeArt ? FOfficeArt->FindShape(ASegment.Headers, shape) : nullptr;
  if (info == nullptr) return false;
  if (FOfficeArt->FindPicture(*info) != nullptr) {
    AObject.DocObjectType = TdxDocObjectType::PictureFloatingObject;
    return true;
  }
  if (info->Record.Flag(TdxOfficeArtShapeRecord::IsGroupFlag)) {
    // A group without members would place nothing, so no object is made for it.
    if (info->Members.empty()) return false;
    AObject.DocObjectType = TdxDocObjectType::GroupFloatingObject;
    return true;
  }
  // A text box with neither text nor picture stays a text box without text; a drawn outline stays
  // an outline.
  if (DocFloatingObjects::IsBoxShape(info->Record)) {
    AObject.DocObjectType = TdxDocObjectType::TextBoxFloatingObject;
    return true;
  }
  if (!DocFloatingObjects::IsDrawnShape(info->Record)) return false;
  AObject.DocObjectType = TdxDocObjectType::ShapeFloatingObject;
  return true;
}

// Null means that no story names this shape. A box that is known but has no text returns an empty
// collection, and callers treat the two differently.
const TdxDocObjectCollection* TdxDocContentBuilder::GetTextBoxObjects(bool AInHeaders,
                                                                      int32_t AShapeIdentifier) const {
  const std::map<int32_t, TdxDocObjectCollection>& boxes = AInHeaders ? FHeaderTextBoxes : FMainTextBoxes;
  const auto found = boxes.find(AShapeIdentifier);
  return found == boxes.end() ? nullptr : &found->second;
}

// Sections can ask for stories the file does not have. Such an index gives null, which the import
// handles like an empty story.
const TdxDocObjectCollection* TdxDocContentBuilder::GetHeaderFooterObjects(int32_t AStoryIndex) const {
  if (AStoryIndex < 0 || AStoryIndex >= static_cast<int32_t>(FHeadersFooters.size())) return nullptr;
  return &FHeadersFooters[static_cast<size_t>(AStoryIndex)];
}

// The key is the position of the reference in the main text, the same number the object of the
// reference carries.
const TdxDocObjectCollection* TdxDocContentBuilder::GetFootNoteObjects(int32_t AReferencePosition) const {
  const auto found = FFootNotes.find(AReferencePosition);
  return found == FFootNotes.end() ? nullptr : &found->second;
}

const TdxDocObjectCollection* TdxDocContentBuilder::GetEndNoteObjects(int32_t AReferencePosition) const {
  const auto found = FEndNotes.find(AReferencePosition);
  return found == FEndNotes.end() ? nullptr : &found->second;
}

// --- importer ---------------------------------------------------------------------------------

TdxDocImporter::TdxDocImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions)
    : TdxDocumentModelImporter(ADocumentModel, AOptions) {}

TdxDocImporter::~TdxDocImporter() = default;

void TdxDocImporter::ThrowInvalidDocFile() { ::ThrowInvalidDocFile(); }

void TdxDocImporter::ThrowInvalidFile() { ::ThrowInvalidDocFile(); }

// Null when the options belong to another format. The content builder then falls back to the
// document's own DOC options.
TdxDocDocumentImporterOptions* TdxDocImporter::DocOptions() const {
  return dynamic_cast<TdxDocDocumentImporterOptions*>(Options());
}

void TdxDocImporter::ImportCore(platform::Stream& AStream) {
  TdxDocumentModel& model = *DocumentModel();
  // The open document is filled only after a trial read into a model of its own succeeded: some
  // damage (a table that cannot be built, a drawing that does not hold together) shows only
  // while the objects are put into a model, after the file's structures all read well. A
  // document that goes when the load fails needs no trial.
  if (!IsDiscardedOnFailedLoad(model)) {
    // The file is read twice, so its bytes are held in memory and rewound before each pass.
    platform::MemoryStream bytes;
    bytes.CopyFrom(AStream, 0);
    {
      TdxDocumentModel trialModel;
      // Marks the trial model as one that needs no trial, so the nested call goes straight to
      // ImportFile instead of starting another trial.
      SetDiscardedOnFailedLoad(trialModel, true);
      TdxDocImporter trial(&trialModel, Options());
      bytes.SetPosition(0);
      // An exception here leaves the method before the open document has been changed.
      trial.ImportCore(bytes);
    }
    bytes.SetPosition(0);
    ImportFile(bytes);
    return;
  }
  ImportFile(AStream);
}

void TdxDocImporter::ImportFile(platform::Stream& AStream) {
  TdxDocumentModel& model = *DocumentModel();
  // The whole file is read and checked before the document is touched.
  FContentBuilder = std::make_unique<TdxDocContentBuilder>(model, DocOptions());
  // Stands before BeginSetContent and outside the try block: a file refused at this stage causes
  // no clearing of the document.
  FContentBuilder->BuildDocumentContent(AStream);
  model.BeginSetContent();
  try {
    SetDocumentDefaults();
    // The style helper works with the factory, style sheet and data stream of the content builder,
    // so it is released before the builder on both ways out.
    FStyles = std::make_unique<TdxDocStylesImportHelper>(
        model, FContentBuilder->Factory(), FContentBuilder->StyleSheet(),
        [this](int32_t AIndex) { return FContentBuilder->GetFontName(AIndex); },
        FContentBuilder->DataStream());
    ImportContent();
  } catch (...) {
    FStyles.reset();
    FContentBuilder.reset();
    // The content is half built here, so it is cleared, and the update that was begun is closed
    // before the exception goes on. EndSetContent must be reached on both paths.
    model.ClearDocument();
    model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
    throw;
  }
  FStyles.reset();
  FContentBuilder.reset();
  const TdxFieldUpdateOnLoadOptions updateOnLoad = FieldUpdateOnLoadOptions(Options());
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true, &updateOnLoad);
}

void TdxDocImporter::SetDocumentDefaults() {
  TdxDocumentModel& model = *DocumentModel();
  TdxCharacterProperties& characters = *model.DefaultCharacterProperties();
  characters.BeginUpdate();
  // The size is given doubled, so 20 stands for 10 points.
  characters.SetDoubleFontSize(20);
  characters.SetFontName(u"Times New Roman");
  characters.EndUpdate();
  TdxParagraphProperties& paragraphs = *model.DefaultParagraphProperties();
  // These values are set outright so that the document's earlier defaults do not show through
  // where the file is silent.
  paragraphs.BeginUpdate();
  paragraphs.SetLineSpacing(0);
  paragraphs.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  paragraphs.SetSpacingBefore(0);
  paragraphs.SetSpacingAfter(0);
  paragraphs.EndUpdate();
}

// Fills the model in a fixed order: lists, styles, the links between them, main text, headers and
// footers, and then the bookmarks, which need the positions recorded for the stories imported
// before.
void TdxDocImporter::ImportContent() {
  TdxDocumentModel& model = *DocumentModel();
  FStyles->SetDocumentDefaults();
  // Styles and paragraphs refer to numbering lists, so the lists come first.
  TdxDocListsImportHelper lists(model, FContentBuilder->Factory(), FContentBuilder->DataStream(), *FStyles);
  lists.InitializeAbstractLists(FContentBuilder->ListInfo());
  lists.InitializeLists(FContentBuilder->ListOverrides());
  FStyles->InitializeStyles();
  lists.LinkLevelParagraphStyles(FContentBuilder->ListInfo());
  // A level names its bullet's picture by its place inside "_PictureBullets".
  FPictureBulletLevels.clear();
  FPictureBulletsTaken = false;
  if (!lists.PictureBullets().empty()) {
    int64_t bulletsStart = 0;
    const TdxDocBookmarkIterator bookmarks = TdxDocBookmarkIterator::FromFib(
        FContentBuilder->FileInformationBlock(), FContentBuilder->TableReader());
    for (const TdxDocBookmark& bookmark : bookmarks.Bookmarks())
      if (bookmark.FName == u"_PictureBullets") {
        bulletsStart = bookmark.FOriginalStartPosition;
        break;
      }
    // A bullet's place counts from the start of the bookmark. With the bookmark at 5000 and the
    // place 2, the picture stands at 5002, and TakePictureBullet looks for that number when the
    // main text reaches it. Without the bookmark the count starts at 0.
    for (const auto& [level, place] : lists.PictureBullets())
      if (const int64_t position = bulletsStart + place; position >= 0 && position <= INT32_MAX)
        FPictureBulletLevels.emplace(static_cast<int32_t>(position), level);
  }
  FStyles->LinkNumberingListStyles(FContentBuilder->FileRecords());
  // Counts the sections closed so far. It must start at 0 before the main text, as
  // ApplySectionProperties uses it to choose the section.
  FCurrentSectionIndex = 0;
  const TdxDocObjectCollection& main = FContentBuilder->MainTextDocObjects();
  if (main.empty()) ThrowInvalidDocFile();
  // Imported notes and text boxes are filled during this call, at the place where the main text
  // refers to them.
  ImportCollection(main, *static_cast<TdxPieceTable*>(model.MainPieceTable()), TNoteKind::None);
  // The last paragraph mark carries the last section's record.
  TdxDocPropertyContainer* last = main.back().PropertyContainer;
  if (last != nullptr) {
    // A section's properties stand at its end. The final section has no mark of its own among the
    // objects, so its record is fetched here and applied to the section the index has reached.
    FContentBuilder->UpdateSectionProperties(*last);
    ApplySectionProperties(last);
  }
  ImportHeadersFooters();
  InsertBookmarksAndPermissions();
  // The bookmark that held the bullets' pictures holds nothing once the levels took them.
  if (FPictureBulletsTaken) {
    TdxPieceTable& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    // Runs from the end because deleting a bookmark shifts the indices of those after it.
    for (int32_t i = main.Bookmarks()->Count() - 1; i >= 0; --i)
      if (main.Bookmarks()->GetItem(i)->Name() == u"_PictureBullets") main.DeleteBookmarkCore(i);
  }
  const TdxDocDocumentProperties& dop = FContentBuilder->DocumentProperties();
  model.DocumentProperties()->SetDisplayBackgroundShape(dop.DisplayBackgroundShape);
  if (const TdxOfficeArtContent* art = FContentBuilder->OfficeArtContent();
      art != nullptr && art->PageBackColor() != 0)
    model.DocumentProperties()->SetPageBackColor(art->PageBackColor());
  // A width of zero or less leaves the model's own default in place.
  if (dop.DefaultTabWidth > 0)
    model.DocumentProperties()->SetDefaultTabWidth(
        model.UnitConverter()->TwipsToModelUnits(dop.DefaultTabWidth));
  TdxDocumentProtectionProperties& protection = *model.ProtectionProperties();
  protection.BeginInit();
  protection.SetEnforceProtection(dop.EnforceProtection);
  protection.SetProtectionType(dop.ProtectionType);
  protection.SetWord2003PasswordHash(dop.PasswordHash);
  protection.EndInit();
  FContentBuilder->DocumentVariables().SetVariables(model);
}

void TdxDocImporter::InsertBookmarksAndPermissions() {
  const TdxFileInformationBlock& fib = FContentBuilder->FileInformationBlock();
  const TdxDocBookmarkIterator bookmarks =
      TdxDocBookmarkIterator::FromFib(fib, FContentBuilder->TableReader());
  const TdxDocRangeEditPermissionIterator permissions =
      TdxDocRangeEditPermissionIterator::FromFib(fib, FContentBuilder->TableReader());
  // Positions count over all stories: each story takes what lies inside it.
  for (const TStoryLog& story : FStoryLogs) {
    // A story without recorded pairs offers nothing to translate positions with.
    if (story.Positions.empty()) continue;
    bookmarks.InsertBookmarks(*story.PieceTable, story.Positions, story.Start, story.End);
    permissions.InsertRangeEditPermissions(*story.PieceTable, story.Positions, story.Start, story.End);
  }
}

void TdxDocImporter::ImportHeadersFooters() {
  TdxDocumentModel& model = *DocumentModel();
  model.SetDifferentOddAndEvenPages(FContentBuilder->DocumentProperties().DifferentOddAndEvenPages);
  using T = TdxRichEditHeaderFooterType;
  struct TStory {
    int32_t Offset;
    bool Header;
    T Type;
  };
  // The offsets start at 6 because the stories of the first section come after the first six of
  // the file. Each section then takes six: the first-page footer of section 2, counted from 0, is
  // story 6 * 2 + 11 = 23.
  static constexpr TStory kStories[] = {{6, true, T::Even}, {7, true, T::Odd},    {8, false, T::Even},
                                        {9, false, T::Odd}, {10, true, T::First}, {11, false, T::First}};
  for (int32_t i = 0; i < model.Sections()->Count(); ++i) {
    TdxSection& section = *model.GetSection(i);
    for (const TStory& story : kStories) {
      // Computed in 64 bits and compared with the 32-bit limit before it is narrowed for the
      // look-up.
      const int64_t index = 6 * static_cast<int64_t>(i) + story.Offset;
      const TdxDocObjectCollection* objects =
          index > INT32_MAX ? nullptr : FContentBuilder->GetHeaderFooterObjects(static_cast<int32_t>(index));
      // The story's closing mark is no paragraph of its own.
      TdxDocObjectCollection content;
      // A story holding nothing but its closing mark becomes empty here, and so it links to the
      // previous section like a story that is absent.
      if (objects != nullptr && !objects->empty()) content.assign(objects->begin(), objects->end() - 1);
      TdxSectionHeadersFootersBase& parts =
          story.Header ? static_cast<TdxSectionHeadersFootersBase&>(*section.Headers())
                       : static_cast<TdxSectionHeadersFootersBase&>(*section.Footers());
      if (content.empty()) {
        // An empty story follows the previous section.
        if (parts.CanLinkToPrevious(story.Type)) parts.LinkToPrevious(story.Type);
        continue;
      }
      // The part is created only once there is content for it, as an existing empty part would
      // hide the one of the previous section.
      parts.Add(story.Type);
      TdxSectionHeaderFooterBase* part = parts.GetObjectCore(story.Type);
      if (part == nullptr) continue;
      ImportCollection(content, *static_cast<TdxPieceTable*>(part->PieceTable()), TNoteKind::None);
    }
  }
}

// Imports one story into one piece table. It is entered again for notes and text boxes met inside
// a story, so the members describing the current story are saved, replaced and put back.
void TdxDocImporter::ImportCollection(const TdxDocObjectCollection& ACollection, TdxPieceTable& APieceTable,
                                      TNoteKind AKind) {
  if (ACollection.empty()) return;
  TdxImportInputPosition position(&APieceTable);
  // The stack of open fields is shared by nested stories. Entries below this depth belong to an
  // outer story, and this one must not close them.
  const size_t fieldDepth = FFieldInfos.size();
  const bool main = &APieceTable == DocumentModel()->MainPieceTable();
  TdxDocTablesImporter tables(*DocumentModel(), APieceTable);
  TdxDocTablesImporter* const outerTables = FTables;
  FTables = &tables;
  TStoryLog log;
  log.PieceTable = &APieceTable;
  log.Start = ACollection.front().Position;
  log.End = ACollection.back().Position + ACollection.back().Length;
  std::vector<std::pair<int32_t, int32_t>>* const outerLog = FCurrentLog;
  FCurrentLog = &log.Positions;
  // Each cell and table the story builds resets its paragraphs' formatting; nested deep, a
  // paragraph would be reset once for every cell and table around it. Until the tables are
  // finished the resets gather into one.
  TdxTableCellsManager& cells = *APieceTable.TableCellsManager();
  cells.BeginParagraphResetDeferral();
  bool tableLeftOpen = false;
  {
    // Closes the deferral on leaving the block, also when an exception leaves it. The tables are
    // finished inside the block, so their resets are gathered too.
    const platform::ScopeExit resetParagraphs([&cells] { cells.EndParagraphResetDeferral(); });
    // Both pointers refer to locals of this call. They are put back even after an exception, since
    // otherwise they would outlive what they point to.
    platform::TryFinally([&] { ImportObjects(ACollection, APieceTable, AKind, position, main, fieldDepth); },
                         [&] {
                           FTables = outerTables;
                           FCurrentLog = outerLog;
                         });
    // The log is moved only after FCurrentLog has been set back, so nothing writes through a
    // pointer to the moved list.
    FStoryLogs.push_back(std::move(log));
    // A field the story leaves open ends where the story ends, so that no mark is left without
    // its field.
    TdxImportFieldHelper helper(&APieceTable);
    // Closes the innermost field first, which keeps the fields properly nested.
    while (FFieldInfos.size() > fieldDepth) {
      helper.ProcessFieldEnd(*FFieldInfos.back(), position);
      FFieldInfos.pop_back();
    }
    tableLeftOpen = tables.Finish();
  }
  FixLastParagraph(APieceTable);
  if (tableLeftOpen && !main) {
    // A header, note or text box ending in a table has no paragraph of its own after it; the one
    // the story must end with shrinks to nothing, so the story looks as it did where it was made.
    auto* last = static_cast<TdxTextRunBase*>(APieceTable.Runs()->Last());
    TdxCharacterProperties& properties = *last->CharacterProperties();
    properties.BeginUpdate();
    // Together with a doubled size of 2, which is 1 point, this makes the required paragraph take
    // almost no room.
    properties.SetHidden(true);
    properties.SetDoubleFontSize(2);
    properties.EndUpdate();
  }
  // Comes after the tables are complete and the last paragraph is settled.
  tables.ApplyHorizontalMerging();
}

void TdxDocImporter::ImportObjects(const TdxDocObjectCollection& ACollection, TdxPieceTable& APieceTable,
                                   TNoteKind AKind, TdxImportInputPosition& APosition, bool AMain,
                                   size_t AFieldDepth) {
  TdxImportInputPosition& position = APosition;
  const bool main = AMain;
  const size_t fieldDepth = AFieldDepth;
  for (const TdxDocObject& object : ACollection) {
    // Recorded before the object is inserted, so a file position maps to the place where its
    // object begins. Objects that insert nothing are recorded as well, and a bookmark may start at
    // one of them.
    FCurrentLog->emplace_back(object.Position, position.LogPosition());
    switch (object.DocObjectType) {
      case TdxDocObjectType::TextRun:
      case TdxDocObjectType::ExpectedFieldBegin:
      case TdxDocObjectType::ExpectedFieldSeparator:
      case TdxDocObjectType::ExpectedFieldEnd:
        InsertText(APieceTable, position, object);
        break;
      case TdxDocObjectType::Paragraph:
        InsertParagraph(APieceTable, position, object);
        break;
      case TdxDocObjectType::TableCell:
        // The paragraph goes in first, because the cell being closed must contain it.
        InsertParagraph(APieceTable, position, object);
        FTables->CellEndReached(object.PropertyContainer);
        break;
      case TdxDocObjectType::TableRow:
        // The end of a row adds no text to the piece table; it only tells the table importer to
        // close the row.
        InsertTableRow(object);
        break;
      case TdxDocObjectType::Section:
        if (main)
          InsertSection(APieceTable, position, object);
        else
          InsertParagraph(APieceTable, position, object);
        break;
      case TdxDocObjectType::AutoNumberedFootnoteReference:
      case TdxDocObjectType::EndnoteReference:
        // In the main text, headers and text boxes the reference creates a note. Inside a note it
        // falls through and shows as a number, as notes do not nest.
        if (main || AKind == TNoteKind::None) {
          InsertNote(APieceTable, position, object,
                     object.DocObjectType == TdxDocObjectType::EndnoteReference);
          break;
        }
        [[fallthrough]];
      case TdxDocObjectType::NoteNumber: {
        // A number mark outside a note has no note to number, so it is dropped.
        if (AKind == TNoteKind::None) break;
        ApplyCharacterFormatting(position, object.PropertyContainer);
        TdxFootNoteRunBase* run =
            AKind == TNoteKind::EndNote
                ? static_cast<TdxFootNoteRunBase*>(
                      APieceTable.InsertEndNoteRun(position.ParagraphIndex(), position.LogPosition(), -1))
                : APieceTable.InsertFootNoteRun(position.ParagraphIndex(), position.LogPosition(), -1);
        run->CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(
            *position.CharacterFormatting().Info(), position.CharacterFormatting().Options()));
        run->SetCharacterStyleIndexCore(position.CharacterStyleIndex());
        position.SetLogPosition(position.LogPosition() + 1);
        break;
      }
      case TdxDocObjectType::FieldBegin: {
        ApplyCharacterFormatting(position, object.PropertyContainer);
        auto info = std::make_unique<TdxImportFieldInfo>(&APieceTable);
        TdxImportFieldHelper(&APieceTable).ProcessFieldBegin(*info, position);
        // The field's record stays on the stack until its end arrives. Later marks act on the top
        // one, which makes nested fields close from the inside out.
        FFieldInfos.push_back(std::move(info));
        break;
      }
      case TdxDocObjectType::FieldSeparator:
        // A separator with no field opened in this story is ignored, so it cannot reach a field of
        // the story around it.
        if (FFieldInfos.size() > fieldDepth) {
          ApplyCharacterFormatting(position, object.PropertyContainer);
          TdxImportFieldHelper(&APieceTable).ProcessFieldSeparator(*FFieldInfos.back(), position);
        }
        break;
      case TdxDocObjectType::FieldEnd:
        // An end with no field open in this story is dropped.
        if (FFieldInfos.size() > fieldDepth) {
          ApplyCharacterFormatting(position, object.PropertyContainer);
          FFieldInfos.back()->Locked = (object.FieldProperties & TdxDocFieldEndDescriptor::Locked) != 0;
          TdxImportFieldHelper(&APieceTable).ProcessFieldEnd(*FFieldInfos.back(), position);
          FFieldInfos.pop_back();
        }
        break;
      case TdxDocObjectType::InlineImage:
        if (TdxDocDataStream* data = FContentBuilder->DataStream(); data != nullptr) {
          // Bullet pictures stand in the main text, and positions were collected for it alone. A
          // picture taken as a bullet is not inserted as well.
          if (&APieceTable == DocumentModel()->MainPieceTable() && TakePictureBullet(object, *data)) break;
          ApplyCharacterFormatting(position, object.PropertyContainer);
          DocPictures::InsertInlinePictures(APieceTable, position, *data->Reader,
                                            object.PropertyContainer->DataStreamOffset, object.ShapePicture,
                                            object.ShapeTwips);
        }
        break;
      case TdxDocObjectType::PictureFloatingObject:
      case TdxDocObjectType::TextBoxFloatingObject:
      case TdxDocObjectType::ShapeFloatingObject:
        InsertFloatingObject(APieceTable, position, object);
        break;
      case TdxDocObjectType::GroupFloatingObject:
        InsertGroupMembers(APieceTable, position, object);
        break;
      default:
        break;  // comments come with their own reader
    }
  }
}

// Gives a picture from the text to the list levels that name its position. True means it was used
// up; false leaves it to be inserted inline.
bool TdxDocImporter::TakePictureBullet(const TdxDocObject& AObject, TdxDocDataStream& AData) {
  const auto [first, last] = FPictureBulletLevels.equal_range(AObject.Position);
  if (first == last || AObject.PropertyContainer == nullptr) return false;
  // The picture of the shape a SHAPE field shows, else the descriptor's own.
  const TdxOfficeImage* picture = AObject.ShapePicture;
  TdxPictureDescriptor descriptor;
  if (picture == nullptr) {
    descriptor.FromStream(*AData.Reader, AObject.PropertyContainer->DataStreamOffset);
    if (!descriptor.Images.empty()) picture = descriptor.Images.front().Image.get();
  }
  // A picture that does not read stays in the text as it would without the bullet.
  if (picture == nullptr) return false;
  // Several levels may name the same position, so each of them receives the picture.
  for (auto level = first; level != last; ++level) level->second->SetPictureBullet(picture);
  FPictureBulletsTaken = true;
  return true;
}

// Inserts an anchor run for a picture, text box or drawn shape and attaches the matching content.
// Every test that can reject the object comes before the first insertion, so a rejected one leaves
// no stray anchor.
void TdxDocImporter::InsertFloatingObject(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                          const TdxDocObject& AObject) {
  TdxDocumentModel& model = *DocumentModel();
  // A text box holds no floating objects of its own; this also keeps a text box that anchors
  // itself from being read into itself.
  if (APieceTable.ContentType()->IsTextBox() || AObject.ShapeAddress == nullptr) return;
  const bool textBox = AObject.DocObjectType == TdxDocObjectType::TextBoxFloatingObject;
  const bool drawnShape = AObject.DocObjectType == TdxDocObjectType::ShapeFloatingObject;
  const TdxOfficeArtContent* art = FContentBuilder->OfficeArtContent();
  const TdxOfficeArtShapeInfo* shape =
      art != nullptr ? art->FindShape(AObject.InHeaders, AObject.ShapeIdentifier) : nullptr;
  const TdxOfficeImage* picture =
      !textBox && !drawnShape && shape != nullptr ? art->FindPicture(*shape) : nullptr;
  const TdxDocObjectCollection* story =
      textBox ? FContentBuilder->GetTextBoxObjects(AObject.InHeaders, AObject.ShapeIdentifier) : nullptr;
  // A box shape without a story of its own has no text.
  static const TdxDocObjectCollection NoText;
  if (textBox && story == nullptr && shape != nullptr && DocFloatingObjects::IsBoxShape(shape->Record))
    story = &NoText;
  // Each kind needs its own source: a drawn shape its record, a text box its story, a picture its
  // image.
  if (drawnShape ? shape == nullptr : textBox ? story == nullptr : picture == nullptr) return;
  // Two anchors of one text box: the second is left out, a story is imported once.
  if (textBox && !FImportedTextBoxes.insert({AObject.InHeaders, AObject.ShapeIdentifier}).second) return;

  std::unique_ptr<TdxTextBoxContentType> part;
  if (textBox) {
    part = std::make_unique<TdxTextBoxContentType>(&model);
    // The story's closing mark is no paragraph of its own; a linked box's part of the story ends
    // where the next box's begins, inside a paragraph as often as not.
    TdxDocObjectCollection content(story->begin(), story->end());
    const bool partial = FContentBuilder->IsPartialTextBox(AObject.InHeaders, AObject.ShapeIdentifier);
    // A whole story ends in a mark that is removed. For a part cut at a break it goes only if it
    // is a paragraph mark: a part ending in a run of text keeps that run, which would otherwise be
    // lost.
    if (!content.empty() && (!partial || content.back().DocObjectType == TdxDocObjectType::Paragraph))
      content.pop_back();
    // The box's text goes into its own piece table before the anchor exists. The content object
    // created below then takes ownership of that part.
    ImportCollection(content, *part->PieceTable(), TNoteKind::None);
  }
  ApplyCharacterFormatting(APosition, AObject.PropertyContainer);
  TdxFloatingObjectAnchorRun* anchor =
      APieceTable.InsertFloatingObjectAnchorCore(APosition.ParagraphIndex(), APosition.LogPosition());
  anchor->CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(
      *APosition.CharacterFormatting().Info(), APosition.CharacterFormatting().Options()));
  anchor->SetCharacterStyleIndexCore(APosition.CharacterStyleIndex());
  // An anchor takes up one position in the text, so what follows is inserted after it.
  APosition.SetLogPosition(APosition.LogPosition() + 1);
  TdxTextBoxProperties* textBoxProperties = nullptr;
  const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
  if (textBox) {
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(part));
    textBoxProperties = content->TextBoxProperties();
    const auto [chain, sequence] = FContentBuilder->TextBoxChain(AObject.InHeaders, AObject.ShapeIdentifier);
    content->SetTextBoxChain(chain, sequence);
    anchor->SetContent(std::move(content));
  } else if (picture != nullptr) {
    auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, *picture);
    const TSize twips = picture->SizeInTwips();
    // Keeps both sides at 1 or more, even for a tiny picture whose size converts to 0.
    content->SetOriginalSize(TSize{std::max(1, units.TwipsToModelUnits(twips.cx)),
                                   std::max(1, units.TwipsToModelUnits(twips.cy))});
    anchor->SetContent(std::move(content));
  }
  // Runs after the content is attached. The shape can be null here, as a text box may be known
  // from its story alone.
  DocFloatingObjects::Apply(*anchor, *AObject.ShapeAddress, shape, textBox, textBoxProperties, units);
}

void TdxDocImporter::InsertGroupMembers(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                        const TdxDocObject& AObject) {
  const TdxOfficeArtContent* art = FContentBuilder->OfficeArtContent();
  if (art == nullptr || AObject.ShapeAddress == nullptr) return;
  // The model has no groups: each member floats on its own, anchored where the group was, at the
  // rectangle the group shows it at. A member's place is given in its group's coordinates,
  // which span the group's own rectangle.
  struct TFrame {
    double Left, Top, Right, Bottom;
  };
  std::set<int32_t> placed;
  // Places the members of one group inside the rectangle given for it and calls itself for groups
  // within.
  const std::function<void(int32_t, const TFrame&, int32_t)> place = [&](int32_t AGroup, const TFrame& AFrame,
                                                                         int32_t ADepth) {
    const TdxOfficeArtShapeInfo* group = art->FindShape(AObject.InHeaders, AGroup);
    // Three things end the recursion: an unknown group, too deep a nesting, and a group already
    // placed. The last stops a group that contains itself, directly or through others.
    if (group == nullptr || ADepth > TdxOfficeArtContent::MaxGroupDepth || !placed.insert(AGroup).second)
      return;
    // Without coordinates the rectangle is all zeros, and the scales then become 1, which also
    // avoids a division by zero.
    const TdxOfficeArtRectangle coordinates = group->GroupCoordinates.value_or(TdxOfficeArtRectangle{});
    const double width = coordinates.Right - static_cast<double>(coordinates.Left);
    const double height = coordinates.Bottom - static_cast<double>(coordinates.Top);
    // Scales group units to the rectangle shown. For a frame from 1000 to 3000 and group
    // coordinates from 0 to 4000 the scale is 0.5, so a member from 1000 to 2000 lands at 1500 to
    // 2000.
    const double scaleX = width != 0 ? (AFrame.Right - AFrame.Left) / width : 1;
    const double scaleY = height != 0 ? (AFrame.Bottom - AFrame.Top) / height : 1;
    for (const int32_t member : group->Members) {
      const TdxOfficeArtShapeInfo* shape = art->FindShape(AObject.InHeaders, member);
      if (shape == nullptr) continue;
      // A member without an anchor of its own fills the whole rectangle of its group.
      TFrame frame = AFrame;
      if (shape->ChildAnchor.has_value()) {
        const TdxOfficeArtRectangle& at = *shape->ChildAnchor;
        frame = TFrame{AFrame.Left + (at.Left - static_cast<double>(coordinates.Left)) * scaleX,
                       AFrame.Top + (at.Top - static_cast<double>(coordinates.Top)) * scaleY,
                       AFrame.Left + (at.Right - static_cast<double>(coordinates.Left)) * scaleX,
                       AFrame.Top + (at.Bottom - static_cast<double>(coordinates.Top)) * scaleY};
      }
      if (shape->Record.Flag(TdxOfficeArtShapeRecord::IsGroupFlag)) {
        // The rectangle just computed for the inner group becomes the frame its own members are
        // measured in.
        place(member, frame, ADepth + 1);
        continue;
      }
      // Starts as a copy of the group's object, so the member keeps the position, story and
      // character formatting of the group's anchor.
      TdxDocObject item = AObject;
      item.ShapeIdentifier = member;
      if (art->FindPicture(*shape) != nullptr)
        item.DocObjectType = TdxDocObjectType::PictureFloatingObject;
      else if (FContentBuilder->GetTextBoxObjects(AObject.InHeaders, member) != nullptr ||
               DocFloatingObjects::IsBoxShape(shape->Record))
        item.DocObjectType = TdxDocObjectType::TextBoxFloatingObject;
      else if (DocFloatingObjects::IsDrawnShape(shape->Record))
        item.DocObjectType = TdxDocObjectType::ShapeFloatingObject;
      else
        continue;
      const auto twips = [](double AValue) { return platform::TruncToInt32(std::round(AValue)); };
      // The address is a local copy, and the object points to it for the length of the call below.
      // InsertFloatingObject must not keep that pointer.
      TdxFileShapeAddress address = *AObject.ShapeAddress;
      address.ShapeIdentifier = member;
      address.Left = twips(frame.Left);
      address.Top = twips(frame.Top);
      // Guards against an edge that would end up before its opposite one: left 300 and right 250
      // give a width of 0.
      address.Right = std::max(address.Left, twips(frame.Right));
      address.Bottom = std::max(address.Top, twips(frame.Bottom));
      item.ShapeAddress = &address;
      InsertFloatingObject(APieceTable, APosition, item);
    }
  };
  const TdxFileShapeAddress& address = *AObject.ShapeAddress;
  place(AObject.ShapeIdentifier,
        TFrame{static_cast<double>(address.Left), static_cast<double>(address.Top),
               static_cast<double>(address.Right), static_cast<double>(address.Bottom)},
        1);
}

void TdxDocImporter::InsertTableRow(const TdxDocObject& AObject) {
  TdxDocPropertyContainer* container = AObject.PropertyContainer;
  if (container != nullptr) {
    // The update must come first, since the next line reaches into the table information.
    container->Update({TdxChangeActionType::Table});
    int32_t& style = container->TableInfo->TableStyleIndex;
    // Converts the file's style number to the model's index in place, so the table importer gets a
    // number it can use directly. A negative number becomes -1, for no style.
    style = style < 0 ? -1 : FStyles->GetStyleIndex(style, TdxStyleType::TableStyle);
  }
  FTables->RowEndReached(container);
}

// The model starts with one paragraph, and each mark read adds another, so an extra one can be
// left at the end. Its final run first takes over the formatting of the last paragraph read.
void TdxDocImporter::FixLastParagraph(TdxPieceTable& APieceTable) {
  if (APieceTable.ShouldFixLastParagraph()) {
    const TdxParagraphCollection& paragraphs = *APieceTable.Paragraphs();
    const int32_t count = paragraphs.Count();
    // With five paragraphs, index 3 is the last one read and index 4 the extra one that is kept.
    auto* read = static_cast<TdxTextRunBase*>(
        APieceTable.Runs()->GetItem(paragraphs.GetItem(count - 2)->LastRunIndex()));
    auto* kept = static_cast<TdxTextRunBase*>(
        APieceTable.Runs()->GetItem(paragraphs.GetItem(count - 1)->LastRunIndex()));
    const TdxCharacterFormattingBase& formatting = read->CharacterProperties()->Info();
    kept->CharacterProperties()->CopyFrom(
        TdxMergedCharacterProperties(*formatting.Info(), formatting.Options()));
    kept->SetCharacterStyleIndexCore(read->CharacterStyleIndex());
    APieceTable.FixLastParagraph();
  }
}

void TdxDocImporter::ApplyCharacterFormatting(TdxInputPosition& APosition,
                                              const TdxDocPropertyContainer* AContainer) {
  // An object without character information resets the position. Otherwise it would take on the
  // formatting of the object before it.
  if (AContainer == nullptr || AContainer->CharacterInfo == nullptr) {
    APosition.CharacterFormatting().CopyFrom(TdxCharacterFormattingInfo(), TdxCharacterFormattingOptions());
    APosition.SetCharacterStyleIndex(0);
    return;
  }
  const TdxCharacterInfo& info = *AContainer->CharacterInfo;
  APosition.SetCharacterStyleIndex(
      FStyles->GetStyleIndex(info.FormattingInfo->StyleIndex(), TdxStyleType::CharacterStyle));
  const std::unique_ptr<TdxCharacterFormattingInfo> merged =
      FStyles->GetCharacterFormattingInfo(*info.FormattingInfo);
  // The values come from the merged formatting, while the options still say which of them the text
  // sets itself.
  APosition.CharacterFormatting().CopyFrom(*merged, info.FormattingOptions);
}

// Converts the control characters of a run and inserts the rest in one call.
void TdxDocImporter::InsertText(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                const TdxDocObject& AObject) {
  String text;
  text.reserve(AObject.Text.size());
  const String& source = AObject.Text;
  for (size_t i = 0; i < source.size(); ++i) {
    const Char c = source[i];
    if (c == 13 || c == 10) {
      text.push_back(11);
      // A pair of different line characters counts as one break, and two equal ones as two: 13, 10
      // gives a single 11, while 13, 13 gives two.
      if (i + 1 < source.size() && (source[i + 1] == 13 || source[i + 1] == 10) && source[i + 1] != c) ++i;
    } else if (c == 30) {
      // Code 30 is the non-breaking hyphen and becomes a plain one. Code 31 is the optional
      // hyphen, which is left out.
      text.push_back(u'-');
    } else if (c == 31) {
      continue;
    } else if (c < 32 && c != 9 && c != 11 && c != 12 && c != 14) {
      continue;  // marks of objects this reader does not make (pictures, cells, notes)
    } else {
      text.push_back(c);
    }
  }
  if (text.empty()) return;
  ApplyCharacterFormatting(APosition, AObject.PropertyContainer);
  APieceTable.InsertText(APosition, text);
}

void TdxDocImporter::InsertParagraph(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                     const TdxDocObject& AObject) {
  // Taken before the insertion. The mark closes the paragraph with this index, and the text that
  // follows continues in index + 1.
  const int32_t index = APosition.ParagraphIndex();
  ApplyCharacterFormatting(APosition, AObject.PropertyContainer);
  APieceTable.InsertParagraph(APosition, APosition.LogPosition());
  APosition.SetLogPosition(APosition.LogPosition() + 1);
  APosition.SetParagraphIndex(index + 1);
  // Applied after the insertion, because the properties of a mark belong to the paragraph it has
  // just closed.
  SetParagraphProperties(APieceTable, index, AObject.PropertyContainer);
  if (FTables != nullptr) FTables->ParagraphAdded(index, AObject.PropertyContainer);
  // Between paragraphs no edit is under way: the load's steps need not wait for its end, where
  // a file of many notes held them all.
  DocumentModel()->ReleaseSetContentHistoryItems();
}

void TdxDocImporter::SetParagraphProperties(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                            const TdxDocPropertyContainer* AContainer) {
  if (AContainer == nullptr || AContainer->ParagraphInfo == nullptr) return;
  const TdxParagraphInfo& info = *AContainer->ParagraphInfo;
  TdxSimpleParagraph& paragraph = *APieceTable.Paragraphs()->GetItem(AParagraphIndex);
  // The style comes first, and then the paragraph's own properties, tabs and numbering are laid
  // over it.
  paragraph.SetParagraphStyleIndex(
      FStyles->GetStyleIndex(info.ParagraphStyleIndex, TdxStyleType::ParagraphStyle));
  paragraph.ParagraphProperties()->CopyFrom(
      TdxMergedParagraphProperties(*info.FormattingInfo, info.FormattingOptions));
  if (info.Tabs != nullptr && info.Tabs->Count() > 0) paragraph.SetOwnTabs(*info.Tabs);
  // Override numbers are 1-based; 0 takes the paragraph out of its style's list.
  if (auto* full = dynamic_cast<TdxParagraph*>(&paragraph); full != nullptr) {
    if (info.ListInfoIndex == 0) {
      full->SetNumberingListIndex(TdxParagraph::NumberingListIndexNoNumberingList);
    } else if (info.ListInfoIndex > 0 && info.ListInfoIndex <= DocumentModel()->NumberingLists()->Count()) {
      APieceTable.AddNumberingListToParagraph(*full, info.ListInfoIndex - 1,
                                              std::min<int32_t>(info.ListLevel, 8));
    }
  }
}

void TdxDocImporter::InsertSection(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                   const TdxDocObject& AObject) {
  TdxDocumentModel& model = *DocumentModel();
  // The table importer is told before the section paragraph is inserted.
  if (FTables != nullptr) FTables->BeforeSectionAdded();
  const int32_t index = APosition.ParagraphIndex();
  ApplyCharacterFormatting(APosition, AObject.PropertyContainer);
  const int32_t runIndex = APieceTable.InsertSectionParagraphCore(index, APosition.LogPosition());
  APieceTable.Runs()->GetItem(runIndex)->ApplyFormatting(APosition, false);
  APosition.SetLogPosition(APosition.LogPosition() + 1);
  APosition.SetParagraphIndex(index + 1);
  SetParagraphProperties(APieceTable, index, AObject.PropertyContainer);
  const int32_t sectionIndex = model.LookupSectionIndexByParagraphIndex(index);
  TdxSection* current = model.GetSection(sectionIndex);
  // Read before it is overwritten on the next line, as the new section needs it. For a section
  // covering paragraphs 0 to 9 and a mark closing paragraph 4, the current one becomes 0 to 4 and
  // the new one 5 to 9.
  const int32_t last = current->LastParagraphIndex();
  current->SetLastParagraphIndex(index);
  std::unique_ptr<TdxCustomSection> section = model.CreateSection();
  section->SetFirstParagraphIndex(index + 1);
  section->SetLastParagraphIndex(last);
  model.Sections()->Insert(sectionIndex + 1, std::move(section));
  // The record describes the section that ends here, so it is applied before the index moves on to
  // the new one.
  ApplySectionProperties(AObject.PropertyContainer);
  ++FCurrentSectionIndex;
}

void TdxDocImporter::ApplySectionProperties(const TdxDocPropertyContainer* AContainer) {
  TdxDocumentModel& model = *DocumentModel();
  // Without a section record the section stays as the model created it.
  if (AContainer == nullptr || AContainer->SectionInfo == nullptr) return;
  if (FCurrentSectionIndex >= model.Sections()->Count()) return;
  DocApplySectionInfo(*AContainer->SectionInfo, *model.GetSection(FCurrentSectionIndex),
                      FContentBuilder->DocumentProperties().GutterPosition == 0x8000, *model.UnitConverter());
}

// Builds the note's text in a piece table of its own, adds the note to the model and inserts a run
// that refers to it by index.
void TdxDocImporter::InsertNote(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                const TdxDocObject& AObject, bool AEndNote) {
  TdxDocumentModel& model = *DocumentModel();
  std::unique_ptr<TdxFootNoteBase> note;
  if (AEndNote)
    note = std::make_unique<TdxEndNote>(&model);
  else
    note = std::make_unique<TdxFootNote>(&model);
  TdxPieceTable& text = *note->PieceTable();
  // The new piece table needs its first paragraph before ImportCollection can insert at a position
  // in it. If the file has no story for the reference, the note keeps just this empty paragraph.
  model.UnsafeEditor()->InsertFirstParagraph(&text);
  const TdxDocObjectCollection* objects = AEndNote ? FContentBuilder->GetEndNoteObjects(AObject.Position)
                                                   : FContentBuilder->GetFootNoteObjects(AObject.Position);
  if (objects != nullptr)
    ImportCollection(*objects, text, AEndNote ? TNoteKind::EndNote : TNoteKind::FootNote);
  // The note is added once its text is complete. Ownership passes to the model, and the index
  // returned is what links the run below to the note.
  const int32_t index =
      AEndNote ? model.EndNotes()->Add(std::move(note)) : model.FootNotes()->Add(std::move(note));
  ApplyCharacterFormatting(APosition, AObject.PropertyContainer);
  TdxFootNoteRunBase* run =
      AEndNote ? static_cast<TdxFootNoteRunBase*>(
                     APieceTable.InsertEndNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), index))
               : APieceTable.InsertFootNoteRun(APosition.ParagraphIndex(), APosition.LogPosition(), index);
  run->CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(
      *APosition.CharacterFormatting().Info(), APosition.CharacterFormatting().Options()));
  run->SetCharacterStyleIndexCore(APosition.CharacterStyleIndex());
  APosition.SetLogPosition(APosition.LogPosition() + 1);
}
