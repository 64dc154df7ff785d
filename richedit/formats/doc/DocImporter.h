#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocComments.h"
#include "richedit/formats/doc/DocDrawingContent.h"
#include "richedit/formats/doc/DocFields.h"
#include "richedit/formats/doc/DocLists.h"
#include "richedit/formats/doc/DocPieceTable.h"
#include "richedit/formats/doc/DocSectionProperties.h"
#include "richedit/formats/doc/DocShapes.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/formats/doc/DocStyleSheet.h"
#include "richedit/formats/doc/DocTablesImporter.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/formats/doc/FormattedDiskPages.h"

class TdxDocumentModel;
class TdxListLevel;
class TdxImportInputPosition;
class TdxInputPosition;
class TdxPieceTable;

// The stories of a DOC file in character-position order; the reader and the writer share it.
enum class TdxDocContentState : uint8_t {
  MainDocument = 0,
  Footnotes = 1,
  HeadersFootersStory = 2,
  HeadersFootersEnd = 3,
  Macro = 4,
  Comments = 5,
  Endnotes = 6,
  TextBoxes = 7,
  HeaderTextBoxes = 8,
  Final = 9,
};

enum class TdxDocObjectType : uint8_t {
  PictureFloatingObject = 0,
  TextBoxFloatingObject = 1,
  InlineImage = 2,
  ImageCollection = 3,
  AutoNumberedFootnoteReference = 4,
  NoteNumber = 5,
  AnnotationReference = 6,
  EndnoteReference = 7,
  FieldBegin = 8,
  FieldSeparator = 9,
  FieldEnd = 10,
  HyperlinkFieldData = 11,
  TextRun = 12,
  TableCell = 13,
  TableRow = 14,
  Paragraph = 15,
  Section = 16,
  ExpectedFieldBegin = 17,
  ExpectedFieldSeparator = 18,
  ExpectedFieldEnd = 19,
  UnsupportedObject = 20,
  GroupFloatingObject = 21,  // a group of shapes: its members float on their own
  ShapeFloatingObject = 22,  // a drawn outline without text or picture
};

// One piece of a story as the reader cut it: its kind, where it stood and the properties valid
// there (kept by the content builder).
struct TdxDocObject {
  TdxDocObjectType DocObjectType = TdxDocObjectType::TextRun;
  int32_t Position = 0;
  int32_t Length = 1;
  String Text;
  TdxDocPropertyContainer* PropertyContainer = nullptr;  // not owned
  uint8_t FieldProperties = 0;                           // a field end's flags
  // A floating object: its shape and where it is anchored (the address is the builder's).
  int32_t ShapeIdentifier = 0;
  bool InHeaders = false;
  const TdxFileShapeAddress* ShapeAddress = nullptr;
  // An inline picture of a SHAPE field: the picture of the shape it shows, and the shape's size.
  const TdxOfficeImage* ShapePicture = nullptr;  // the drawing content's
  TSize ShapeTwips;
};
using TdxDocObjectCollection = std::vector<TdxDocObject>;

// Opens a DOC file, checks and reads its structures and cuts its text into one collection of
// objects per story: the main text, each header and footer story, each footnote and endnote.
class TdxDocContentBuilder {
 public:
  TdxDocContentBuilder(TdxDocumentModel& ADocumentModel, const TdxDocDocumentImporterOptions* AOptions);
  ~TdxDocContentBuilder();
  TdxDocContentBuilder(const TdxDocContentBuilder&) = delete;
  TdxDocContentBuilder& operator=(const TdxDocContentBuilder&) = delete;

  // The compound file's error for a stream that is none; "Invalid Doc file" for a missing
  // stream or damaged structure; the version and encryption refusals (invalid operation).
  void BuildDocumentContent(platform::Stream& AStream);

  const TdxFileInformationBlock& FileInformationBlock() const { return FFib; }
  TdxDocCommandFactory& Factory() { return *FFactory; }
  const TdxDocStyleSheet& StyleSheet() const { return *FStyleSheet; }
  const TdxDocDocumentProperties& DocumentProperties() const { return FDocumentProperties; }
  const TdxDocumentVariables& DocumentVariables() const { return FDocumentVariables; }
  // The list styles' records, for the lists when they are read.
  const TdxDocumentFileRecords& FileRecords() const { return FFileRecords; }
  TdxDocDataStream* DataStream() { return FHasDataStream ? &FDataStream : nullptr; }
  TdxDocBinaryReader& TableReader() { return FTableReader; }
  const TdxDocListFormatInformation& ListInfo() const { return *FListInfo; }
  const TdxDocListOverrideFormatInformation& ListOverrides() const { return *FListOverrides; }
  // The font of an index of the file's font table; "Times New Roman" outside it.
  String GetFontName(int32_t AIndex) const;

  const TdxDocObjectCollection& MainTextDocObjects() const { return FMainTextDocObjects; }
  // A header/footer story by its number in the PlcfHdd; none past the stories.
  const TdxDocObjectCollection* GetHeaderFooterObjects(int32_t AStoryIndex) const;
  const TdxDocObjectCollection* GetFootNoteObjects(int32_t AReferencePosition) const;
  const TdxDocObjectCollection* GetEndNoteObjects(int32_t AReferencePosition) const;
  // The comments, read and checked; the model does not take them.
  const TdxDocCommentsIterator& Comments() const { return FComments; }
  // The drawing content; none in a file without floating objects.
  const TdxOfficeArtContent* OfficeArtContent() const { return FOfficeArt.get(); }
  // The story of a text box by its shape id; none for a shape without one.
  const TdxDocObjectCollection* GetTextBoxObjects(bool AInHeaders, int32_t AShapeIdentifier) const;
  // Whether a box's story is a part of a linked chain's that does not end it.
  bool IsPartialTextBox(bool AInHeaders, int32_t AShapeIdentifier) const {
    return FPartialTextBoxes.count({AInHeaders, AShapeIdentifier}) != 0;
  }
  // A linked box's chain and its place in it ((0, 0) for a box of its own). The chains of the
  // headers' boxes count from HeaderTextBoxChainBase, so that no two chains share an id.
  std::pair<int32_t, int32_t> TextBoxChain(bool AInHeaders, int32_t AShapeIdentifier) const;
  static constexpr int32_t HeaderTextBoxChainBase = 0x4000;
  // Applies the section record of the next section to a section mark's container.
  void UpdateSectionProperties(TdxDocPropertyContainer& AContainer);

 private:
  struct TSegment {
    int64_t Start = 0;
    int64_t End = 0;
    TdxDocObjectCollection* Destination = nullptr;  // none: the text is read and dropped
    bool Main = false;
    TdxDocFieldsIterator* Fields = nullptr;  // the story's; not owned
    int64_t StoryStart = 0;                  // where the story's field positions count from
    bool Headers = false;                    // the headers and footers story
  };

  void Initialize();
  void BuildSegments();
  void AddNoteSegments(int64_t AStoryStart, int64_t AStoryEnd, int64_t ATextOffset, int64_t ATextSize,
                       int64_t AReferenceOffset, int64_t AReferenceSize,
                       std::map<int32_t, TdxDocObjectCollection>& ANotes, TdxDocFieldsIterator* AFields);
  void AddTextBoxSegments(int64_t AStoryStart, int64_t AStoryEnd, int64_t ATextOffset, int64_t ATextSize,
                          int64_t ABreakOffset, int64_t ABreakSize, bool AHeaders,
                          std::map<int32_t, TdxDocObjectCollection>& ATextBoxes,
                          TdxDocFieldsIterator* AFields);
  // The boxes linked after the first box of each story (story index from 1), in chain order.
  std::map<int32_t, std::vector<int32_t>> LinkedTextBoxes(bool AHeaders) const;
  // The floating object of an anchor character, when its address and shape are found.
  bool MakeFloatingObject(const TSegment& ASegment, int64_t APosition, TdxDocObject& AObject) const;
  // The picture of the floating shape anchored at a position, with the shape's size in twips and
  // its address.
  const TdxOfficeImage* FloatingPictureAt(const TSegment& ASegment, int64_t APosition, TSize& ATwips,
                                          const TdxFileShapeAddress*& AAddress) const;
  // A field of a story whose end has not come yet: where its begin stands among the story's
  // objects, its first separator (none yet: the collection's size), and the text of its code up to
  // that separator without the fields nested in it. Kept as the objects come, so that neither a
  // separator nor an end walks back over the fields nested before it (20,000 fields nested in one
  // another took seconds).
  struct TOpenField {
    size_t Begin = 0;
    std::optional<size_t> Separator;
    String Code;
  };
  // A field character is the last object of ADestination: the begin opens a field, the
  // separator and the end belong to the innermost open one (none: a stray character).
  void FieldCharacterAdded(TdxDocObjectCollection& ADestination, const TSegment& ASegment);
  // Text is the last object of ADestination: part of the innermost open field's code before its
  // separator.
  void TextAdded(const TdxDocObjectCollection& ADestination);
  // At a field end: a field the model does not keep leaves only its result.
  void CheckFieldCompatibility(TdxDocObjectCollection& ADestination, const TOpenField& AField);
  const TSegment* SegmentAt(int64_t ACharacterPosition);
  void ReadTextStream();
  void ProcessStretch(int32_t APieceIndex, const TdxTextRunBorder& ACurrent, const TdxTextRunBorder& ANext,
                      bool ANextIsLast);
  void TextToObjects(const String& AText, int64_t APosition, TdxDocPropertyContainer* AContainer);
  TdxDocPropertyContainer* KeepContainer(std::unique_ptr<TdxDocPropertyContainer> AContainer);

  TdxDocumentModel& FDocumentModel;
  bool FIgnoreDeletedText;
  std::vector<uint8_t> FMainStream;
  std::vector<uint8_t> FTableStream;
  std::vector<uint8_t> FDataBytes;
  bool FHasDataStream = false;
  TdxDocBinaryReader FMainReader;
  TdxDocBinaryReader FTableReader;
  TdxDocBinaryReader FDataReader;
  TdxDocDataStream FDataStream;
  TdxFileInformationBlock FFib;
  std::unique_ptr<TdxDocCommandFactory> FFactory;
  std::unique_ptr<TdxDocPieceTable> FPieceTable;
  std::unique_ptr<TdxFormattedDiskPageHelper> FPages;
  std::unique_ptr<TdxDocStyleSheet> FStyleSheet;
  std::vector<String> FFontNames;
  std::unique_ptr<TdxSectionPropertiesHelper> FSections;
  TdxDocDocumentProperties FDocumentProperties;
  TdxDocumentVariables FDocumentVariables;
  TdxDocumentFileRecords FFileRecords;
  std::unique_ptr<TdxDocListFormatInformation> FListInfo;
  std::unique_ptr<TdxDocListOverrideFormatInformation> FListOverrides;
  std::unique_ptr<TdxDocFieldsIterator> FMainFields;
  std::unique_ptr<TdxDocFieldsIterator> FHeadersFootersFields;
  std::unique_ptr<TdxDocFieldsIterator> FFootNotesFields;
  std::unique_ptr<TdxDocFieldsIterator> FEndNotesFields;
  std::unique_ptr<TdxDocFieldsIterator> FMainTextBoxesFields;
  std::unique_ptr<TdxDocFieldsIterator> FHeaderTextBoxesFields;
  std::unique_ptr<TdxOfficeArtContent> FOfficeArt;
  TdxDocCommentsIterator FComments;
  TdxFileShapeAddressTable FMainShapeAddresses;
  TdxFileShapeAddressTable FHeaderShapeAddresses;
  std::map<int32_t, TdxDocObjectCollection> FMainTextBoxes;
  std::map<int32_t, TdxDocObjectCollection> FHeaderTextBoxes;
  // Boxes of a linked chain that hold only a part of their story, so its last mark may end no
  // paragraph: (in the headers, shape id).
  std::set<std::pair<bool, int32_t>> FPartialTextBoxes;
  // Linked boxes whose story no break cuts: (in the headers, shape id) → (chain id, place).
  std::map<std::pair<bool, int32_t>, std::pair<int32_t, int32_t>> FTextBoxChains;
  // The positions of the main text's note references, sorted.
  std::vector<int32_t> FFootNoteReferences;
  std::vector<int32_t> FEndNoteReferences;

  TdxDocObjectCollection FMainTextDocObjects;
  std::vector<TdxDocObjectCollection> FHeadersFooters;
  std::map<int32_t, TdxDocObjectCollection> FFootNotes;
  std::map<int32_t, TdxDocObjectCollection> FEndNotes;
  std::vector<TSegment> FSegments;
  size_t FSegmentIndex = 0;
  std::map<const TdxDocObjectCollection*, std::vector<TOpenField>> FOpenFields;  // innermost last
  int64_t FCharacterPosition = 0;
  std::vector<std::unique_ptr<TdxDocPropertyContainer>> FContainers;
};

// Fills a document from a DOC file in one set-content bracket: text, character and paragraph
// formatting, styles, sections, headers and footers, notes, document properties, protection
// and variables. Reading the file comes first, so a refused file leaves the document as it was;
// an open document (one not discarded on a failed load) is filled only after a trial read of the
// same bytes into a model of its own succeeded. Structural damage raises "Invalid Doc file",
// damaged drawing content "Invalid OfficeArt content!"; faults inside the property pages read as
// default properties. What the model cannot hold is not kept: comments (read and checked only),
// and shapes other than boxes (ellipses, lines, arrows, free forms). The pictures of picture
// bullets go to their list levels and leave the text, with their "_PictureBullets" bookmark.
class TdxDocImporter : public TdxDocumentModelImporter {
 public:
  TdxDocImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  ~TdxDocImporter() override;

  // Raises "Invalid Doc file".
  [[noreturn]] static void ThrowInvalidDocFile();
  TdxDocDocumentImporterOptions* DocOptions() const;

 protected:
  void ImportCore(platform::Stream& AStream) override;
  // One read of the file into the document: its structures first, then the model.
  void ImportFile(platform::Stream& AStream);
  [[noreturn]] void ThrowInvalidFile() override;

 private:
  enum class TNoteKind : uint8_t { None, FootNote, EndNote };

  void SetDocumentDefaults();
  void ImportContent();
  void ImportCollection(const TdxDocObjectCollection& ACollection, TdxPieceTable& APieceTable,
                        TNoteKind AKind);
  void ImportObjects(const TdxDocObjectCollection& ACollection, TdxPieceTable& APieceTable, TNoteKind AKind,
                     TdxImportInputPosition& APosition, bool AMain, size_t AFieldDepth);
  void InsertTableRow(const TdxDocObject& AObject);
  void FixLastParagraph(TdxPieceTable& APieceTable);
  void ApplyCharacterFormatting(TdxInputPosition& APosition, const TdxDocPropertyContainer* AContainer);
  void InsertText(TdxPieceTable& APieceTable, TdxInputPosition& APosition, const TdxDocObject& AObject);
  void InsertParagraph(TdxPieceTable& APieceTable, TdxInputPosition& APosition, const TdxDocObject& AObject);
  void InsertSection(TdxPieceTable& APieceTable, TdxInputPosition& APosition, const TdxDocObject& AObject);
  void InsertNote(TdxPieceTable& APieceTable, TdxInputPosition& APosition, const TdxDocObject& AObject,
                  bool AEndNote);
  void SetParagraphProperties(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                              const TdxDocPropertyContainer* AContainer);
  void ApplySectionProperties(const TdxDocPropertyContainer* AContainer);
  void ImportHeadersFooters();
  // A picture of the main text that list levels name as their picture bullet goes to those
  // levels instead of the text; false for any other picture.
  bool TakePictureBullet(const TdxDocObject& AObject, TdxDocDataStream& AData);
  void InsertFloatingObject(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                            const TdxDocObject& AObject);
  // The pictures and boxes of a group, each where the group shows it; nested groups likewise.
  void InsertGroupMembers(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                          const TdxDocObject& AObject);

  std::unique_ptr<TdxDocContentBuilder> FContentBuilder;
  std::unique_ptr<TdxDocStylesImportHelper> FStyles;
  int32_t FCurrentSectionIndex = 0;
  TdxImportFieldInfoStack FFieldInfos;      // the fields whose end is not read yet, innermost last
  TdxDocTablesImporter* FTables = nullptr;  // the tables of the collection being imported
  // Where each object of each story went, for what is anchored by character positions.
  struct TStoryLog {
    TdxPieceTable* PieceTable = nullptr;
    std::vector<std::pair<int32_t, int32_t>> Positions;
    int32_t Start = 0;  // the story's character positions
    int32_t End = 0;
  };
  std::vector<TStoryLog> FStoryLogs;
  std::vector<std::pair<int32_t, int32_t>>* FCurrentLog = nullptr;  // of the collection being imported
  void InsertBookmarksAndPermissions();
  // The text boxes imported, by story kind and shape id: each story is imported once.
  std::set<std::pair<bool, int32_t>> FImportedTextBoxes;
  // The levels with a picture bullet by the position of their picture in the main text.
  std::multimap<int32_t, TdxListLevel*> FPictureBulletLevels;
  bool FPictureBulletsTaken = false;
};
