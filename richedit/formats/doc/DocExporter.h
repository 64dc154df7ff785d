#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBookmarks.h"
#include "richedit/formats/doc/DocDrawingContent.h"
#include "richedit/formats/doc/DocFields.h"
#include "richedit/formats/doc/DocLists.h"
#include "richedit/formats/doc/DocSectionProperties.h"
#include "richedit/formats/doc/DocShapes.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/formats/doc/DocStyleSheet.h"
#include "richedit/formats/doc/FKPWriter.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/model/document/DocumentModelExporter.h"

// Writes a document as a DOC file: the text of every story in one run of character
// positions in "WordDocument", its formatting in pages after the text, the tables that index it
// in "1Table", and "Data" only when something needs it. The compound file is assembled at the
// very end, so a failure leaves the output stream untouched. Each text box is written with its own
// story; a note's floating picture is written inline at its shown size, its text box as its text.
class TdxDocExporter : public TdxDocumentModelExporter {
 public:
  TdxDocExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);
  ~TdxDocExporter() override;

  void Export(platform::Stream& AStream) override;
  using TdxDocumentModelExporter::Export;

  // The story lengths as written, for the tests and the file information block.
  struct TTextStreamBorders {
    int32_t MainDocumentLength = 0;
    int32_t FootNotesLength = 0;
    int32_t HeadersFootersLength = 0;
    int32_t CommentsLength = 0;
    int32_t EndNotesLength = 0;
    int32_t MainDocumentTextBoxesLength = 0;
    int32_t HeaderTextBoxesLength = 0;
    bool ShouldWriteEmptyParagraphAtEnd() const {
      return FootNotesLength != 0 || HeadersFootersLength != 0 || CommentsLength != 0 ||
             EndNotesLength != 0 || MainDocumentTextBoxesLength != 0 || HeaderTextBoxesLength != 0;
    }
  };

 protected:
  void ExportSection(TdxSection& ASection) override;
  void ExportSectionHeadersFooters(TdxSection&) override {}
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  void ExportParagraphRun(TdxParagraphRun& ARun) override;
  void ExportSectionRun(TdxSectionRun& ARun) override;
  void ExportTextRun(TdxTextRun& ARun) override;
  void ExportFootNoteRun(TdxFootNoteRun& ARun) override;
  void ExportEndNoteRun(TdxEndNoteRun& ARun) override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override;
  void ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) override;
  void ExportInlinePictureRun(TdxInlinePictureRun& ARun) override;
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) override;
  void ExportBookmarkStart(TdxBookmark& ABookmark) override;
  void ExportBookmarkEnd(TdxBookmark& ABookmark) override;
  void ExportRangePermissionStart(TdxRangePermission& APermission) override;
  void ExportRangePermissionEnd(TdxRangePermission& APermission) override;
  bool ShouldExportHiddenText() const override { return true; }
  int32_t ExportTable(TdxTableInfo& ATableInfo) override;
  void EndSectionsEndingInTable(const TdxTable& ATable, int32_t ALastParagraph);
  void ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) override;
  // Writes the paragraphs of no cell of ARow's table that stand between ARow and the row above.
  void ExportParagraphsBeforeRow(const TdxTableRow& ARow);
  void ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) override;

 private:
  void WriteCharacters(const String& AText, TdxTextRunBase* ARun, bool ASpecial,
                       std::span<const uint8_t> AExtraModifiers = {});
  // A picture character with its descriptor in "Data", with the run's formatting.
  void WriteInlinePicture(const TdxOfficeImage& AImage, float AScaleX, float AScaleY, TdxTextRunBase& ARun);
  // The hidden pictures of the list levels' picture bullets, at the end of the main text.
  void WritePictureBullets();
  void WriteBareParagraphMark();
  void WriteEmptyParagraph();
  void BeginStory();
  int32_t StoryPosition() const { return FCurrentPosition - FStoryStart; }
  void WriteFootNotes(bool AEndNotes);
  void WriteHeadersFooters();
  void WriteSeparatorStory(Char ACharacter);
  // The text boxes anchored in the main text or in the headers, each followed by an empty
  // paragraph, with their table of positions and shape ids.
  void WriteTextBoxes(bool AHeaders);
  void WriteTextBoxTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib, bool AHeaders);
  void WriteDrawingTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib);
  // The header and footer parts that are written (a part linked to the previous one is not).
  std::vector<TdxPieceTable*> WrittenHeadersFooters() const;
  void WriteFieldMark(Char AMark, TdxDocFieldDescriptorPtr ADescriptor, TdxTextRunBase* ARun);
  void FinishFieldTable();
  int32_t MaxTableWidth() const;
  void WriteTableStream(TdxFileInformationBlock& AFib);
  void WriteNoteTables(TdxDocBinaryWriter& AWriter, TdxFileInformationBlock& AFib, bool AEndNotes);
  TdxDocDocumentProperties CreateDocumentProperties() const;

  platform::MemoryStream FMainStream;
  platform::MemoryStream FTableStream;
  platform::MemoryStream FDataStream;
  platform::MemoryStream FPropertiesStream;
  platform::MemoryStream FSectionsStream;
  std::vector<uint8_t> FRunBytes;  // a run's text or joined groups on their way to a stream
  std::unique_ptr<TdxDocBinaryWriter> FMainWriter;
  std::unique_ptr<TdxFKPWriter> FFKPWriter;
  std::unique_ptr<TdxSectionPropertiesWriter> FSectionWriter;
  std::unique_ptr<TdxDocStylesExporter> FStyles;
  std::unique_ptr<TdxDocListsExporter> FLists;
  TTextStreamBorders FBorders;
  std::unique_ptr<TdxDocHeadersFootersPositions> FHeadersFootersPositions;
  int32_t FCurrentPosition = 0;
  int32_t FStoryStart = 0;
  bool FInMainStory = false;
  // The grid widths of each table being written, innermost last.
  std::vector<std::vector<int32_t>> FTableGrids;
  // The paragraph being written ends a top-level cell: its mark is the cell mark.
  bool FCellMark = false;
  bool FBetweenRows = false;  // a paragraph between two rows is written: its section ends after the table
  // The table whose cell paragraphs' position code FPositionCode holds; not owned.
  const TdxTable* FPositionCodeTable = nullptr;
  std::optional<uint8_t> FPositionCode;
  // The field tables of the stories; marks go to the table of the story being written.
  TdxDocFieldTable FMainFieldTable;
  TdxDocFieldTable FHeadersFootersFieldTable;
  TdxDocFieldTable FFootNotesFieldTable;
  TdxDocFieldTable FEndNotesFieldTable;
  TdxDocFieldTable* FCurrentFieldTable = nullptr;
  std::vector<TdxPieceTable*> FFootNotes;
  std::vector<TdxPieceTable*> FEndNotes;
  std::vector<int32_t> FFootNoteReferences;
  std::vector<int32_t> FEndNoteReferences;
  std::vector<int32_t> FFootNotePositions;
  std::vector<int32_t> FEndNotePositions;
  // The id of the headers' first object, after the main text's clusters.
  int32_t HeaderFirstShapeIdentifier() const;
  // Shape ids of inline pictures: after the floating shapes of the main text and of headers.
  int32_t FMainInlineShapes = 0;
  int32_t FHeaderInlineShapes = 0;
  // Floating objects: their shape addresses per story kind, their shapes, and the text boxes
  // to write (shape id, text) with the positions and ids of their story.
  struct TTextBoxes {
    std::vector<std::pair<int32_t, TdxPieceTable*>> Boxes;
    std::map<int32_t, int32_t> Chains;  // a linked chain's id: its story's index (from 1)
    std::vector<int32_t> Positions;
    std::vector<int32_t> Identifiers;
  };
  bool FInHeadersStory = false;
  int32_t FMainFloatingObjects = 0;  // counted before writing, for the inline pictures' ids
  int32_t FHeaderFloatingObjects = 0;
  TdxFileShapeAddressTable FMainShapeAddresses;
  TdxFileShapeAddressTable FHeaderShapeAddresses;
  std::unique_ptr<TdxOfficeArtContentWriter> FDrawing;
  bool FPictureBulletsWritten = false;
  TTextBoxes FMainTextBoxes;
  TTextBoxes FHeaderTextBoxes;
  TdxDocFieldTable FMainTextBoxesFieldTable;
  TdxDocFieldTable FHeaderTextBoxesFieldTable;
  TdxDocBookmarkIterator FBookmarks;
  TdxDocRangeEditPermissionIterator FPermissions;

 public:
  const TTextStreamBorders& Borders() const { return FBorders; }
  const std::vector<int32_t>& FootNotePositions() const { return FFootNotePositions; }
  const TdxDocHeadersFootersPositions* HeadersFootersPositions() const {
    return FHeadersFootersPositions.get();
  }
  const TdxDocStylesExporter* Styles() const { return FStyles.get(); }
  int64_t DataStreamSize() const { return FDataStream.Size(); }
};
