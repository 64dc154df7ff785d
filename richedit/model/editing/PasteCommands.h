#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/PieceTableCommands.h"

class TdxCopyBookmarksOperation;
class TdxDocumentModelCopyManager;
class TdxPieceTable;
class TdxTableCell;

// What a paste asks of a reader of clipboard data.
struct TdxPasteImporterOptions {
  bool SuppressLastParagraphDelete = false;
  bool CopySingleCellAsText = false;
  TdxLineBreakSubstitute LineBreakSubstitute = TdxLineBreakSubstitute::None;
  bool PasteFromIE = false;
};

// A reader that fills a temporary document from clipboard data.
class IdxPasteImporter {
 public:
  virtual ~IdxPasteImporter() = default;
  virtual void SetUpdateFields(bool AValue) = 0;
  // A bad stream raises the reader's own error; the temporary document is then dropped.
  virtual void Import(platform::Stream& AStream) = 0;
};

// The readers a paste can use, by clipboard format name. The model does not know the formats
// library: that library registers its readers at start-up, and tests register doubles.
class TdxPasteImporterRegistry {
 public:
  using TdxFactory =
      std::function<std::unique_ptr<IdxPasteImporter>(TdxDocumentModel&, const TdxPasteImporterOptions&)>;
  // An empty factory takes the format's reader out again.
  static void Register(const String& AFormatName, TdxFactory AFactory);
  // None when no reader of the format is registered.
  static std::unique_ptr<IdxPasteImporter> GetImporter(const String& AFormatName, TdxDocumentModel& ADocument,
                                                       const TdxPasteImporterOptions& AOptions);
};

// Inserts the whole main text of another document at a log position, as one undoable edit of
// the target piece table. A bookmark is copied only where its name is free in the target (names
// compare without regard to case); with the bookmark options' name resolution on, the copy takes
// the next free "name_n". A section break pasted into a table cell becomes a paragraph mark.
class TdxPieceTableInsertContentConvertedToDocumentModelCommand
    : public TdxPieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertContentConvertedToDocumentModelCommand(TdxPieceTable* APieceTable,
                                                            TdxDocumentModel* ASourceModel,
                                                            int32_t ALogPosition,
                                                            TdxRichEditInsertOptions AInsertOptions,
                                                            bool AForceVisible);
  TdxPieceTableInsertContentConvertedToDocumentModelCommand(TdxPieceTable* APieceTable,
                                                            TdxDocumentModel* ASourceModel,
                                                            int32_t ALogPosition, bool AForceVisible)
      : TdxPieceTableInsertContentConvertedToDocumentModelCommand(
            APieceTable, ASourceModel, ALogPosition, TdxRichEditInsertOptions::MatchDestinationFormatting,
            AForceVisible) {}

  bool PasteFromIE() const { return FPasteFromIE; }
  void SetPasteFromIE(bool AValue) { FPasteFromIE = AValue; }
  bool CopyLastParagraph() const { return FCopyLastParagraph; }
  void SetCopyLastParagraph(bool AValue) { FCopyLastParagraph = AValue; }
  TdxRichEditInsertOptions InsertOptions() const { return FInsertOptions; }
  bool SuppressFieldsUpdate() const { return FSuppressFieldsUpdate; }
  void SetSuppressFieldsUpdate(bool AValue) { FSuppressFieldsUpdate = AValue; }
  bool SuppressCopySectionProperties() const { return FSuppressCopySectionProperties; }
  void SetSuppressCopySectionProperties(bool AValue) { FSuppressCopySectionProperties = AValue; }
  TdxDocumentModel* SourceModel() const { return FSourceModel; }
  bool IsMergingTableCell() const { return FIsMergingTableCell; }
  void SetIsMergingTableCell(bool AValue) { FIsMergingTableCell = AValue; }
  bool RemoveLeadingPageBreak() const { return FRemoveLeadingPageBreak; }
  void SetRemoveLeadingPageBreak(bool AValue) { FRemoveLeadingPageBreak = AValue; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::None; }
  void EditCore() override;

 private:
  bool FPasteFromIE = false;
  bool FCopyLastParagraph = false;
  TdxRichEditInsertOptions FInsertOptions;
  bool FSuppressFieldsUpdate = false;
  bool FSuppressCopySectionProperties = false;
  TdxDocumentModel* FSourceModel;  // not owned
  bool FIsMergingTableCell = false;
  bool FRemoveLeadingPageBreak = false;
};

// A paste from a paste source.
class TdxPieceTablePasteContentCommand : public TdxPieceTableCommand {
 public:
  explicit TdxPieceTablePasteContentCommand(TdxPieceTable* APieceTable);
  const std::shared_ptr<IdxPasteSource>& PasteSource() const { return FPasteSource; }
  void SetPasteSource(std::shared_ptr<IdxPasteSource> AValue);
  // The clipboard format the command pastes.
  virtual String FormatName() const = 0;
  virtual bool IsDataAvailable() const = 0;

 private:
  std::shared_ptr<IdxPasteSource> FPasteSource;
};

// A paste that builds a temporary document from the data and inserts its content. The insert
// command it runs does the reporting.
class TdxPieceTablePasteContentConvertedToDocumentModelCommandBase : public TdxPieceTablePasteContentCommand {
 public:
  explicit TdxPieceTablePasteContentConvertedToDocumentModelCommandBase(TdxPieceTable* APieceTable);
  TdxPieceTablePasteContentConvertedToDocumentModelCommandBase(TdxPieceTable* APieceTable,
                                                               TdxRichEditInsertOptions AInsertOptions);

  bool ForceInsertFloatingObjectAtParagraphStart() const {
    return FForceInsertFloatingObjectAtParagraphStart;
  }
  void SetForceInsertFloatingObjectAtParagraphStart(bool AValue) {
    FForceInsertFloatingObjectAtParagraphStart = AValue;
  }
  TdxRichEditInsertOptions InsertOptions() const { return FInsertOptions; }
  bool PasteFromIE() const { return FPasteFromIE; }
  void SetPasteFromIE(bool AValue) { FPasteFromIE = AValue; }
  // Where the content goes: the end of the selection unless the caller gave a position.
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  // Selected cells to paste over, by their top left cell: a copy that is one table and nothing
  // else then replaces them cell for cell; any other copy is not pasted at all (the caller
  // deletes the cells' content and pastes it as usual). PastedOverCells says which happened and
  // PastedLastCell where the copy's last cell went.
  void SetTargetCell(TdxTableCell* AValue) { FTargetCell = AValue; }
  bool PastedOverCells() const { return FPastedLastCell != nullptr; }
  TdxTableCell* PastedLastCell() const { return FPastedLastCell; }

  void PasteDocument(TdxDocumentModel* ASource, int32_t ALogPosition, const String& AImageSizes);
  // Applies the picture scales carried beside the data, in order, to the pictures of ASource
  // whose images are not stored; tokens that are not whole numbers count as 1, missing or extra
  // tokens are ignored.
  static void ApplySuppressedImageSizes(TdxDocumentModel& ASource, const String& AImageSizes);

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override {}
  void ReportChangesAfter() override {}
  void EditCore() override;
  virtual std::unique_ptr<TdxDocumentModel> CreateSourceModel(const String& AImageSizes) = 0;
  virtual std::unique_ptr<TdxPieceTableInsertContentConvertedToDocumentModelCommand> CreatePasteInsertCommand(
      int32_t ALogPosition, TdxDocumentModel* ASource, bool ASuppressFieldsUpdate, bool APasteFromIE);
  virtual String GetSuppressedImageSizes() const { return String(); }
  virtual bool ShouldSuppressSectionProperties(TdxDocumentModel& ASource) const;
  // Places a lone pasted floating object clear of the anchors at the start of the paragraph.
  void PlaceFloatingObjectAtParagraphStart(TdxDocumentModel& ASource, int32_t AParagraphIndex);

 private:
  bool FForceInsertFloatingObjectAtParagraphStart = false;
  TdxRichEditInsertOptions FInsertOptions;
  bool FPasteFromIE = false;
  int32_t FLogPosition = -1;
  TdxTableCell* FTargetCell = nullptr;      // not owned
  TdxTableCell* FPastedLastCell = nullptr;  // not owned
};

// A paste of data that arrives as one string.
class TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase
    : public TdxPieceTablePasteContentConvertedToDocumentModelCommandBase {
 public:
  using TdxPieceTablePasteContentConvertedToDocumentModelCommandBase::
      TdxPieceTablePasteContentConvertedToDocumentModelCommandBase;
  // Pastes a content the caller already holds, at the position.
  void PasteContent(const TdxClipboardStringContent* AContent, int32_t ALogPosition,
                    const String& AImageSizes);
  // Puts the cells of the one table the content holds over the cells from ATopLeft on, as a paste
  // over cells does (PasteTableCellsOverCells); the cell the copy's last cell went into, none when
  // the content is no single table (nothing then changes).
  TdxTableCell* PasteContentOverCells(const TdxClipboardStringContent* AContent, TdxTableCell* ATopLeft,
                                      const String& AImageSizes);

 protected:
  std::unique_ptr<TdxDocumentModel> CreateSourceModel(const String& AImageSizes) override;
  virtual std::unique_ptr<TdxDocumentModel> CreateDocumentFromContent(
      const TdxClipboardStringContent* AContent, const String& AImageSizes);
  virtual std::unique_ptr<TdxClipboardStringContent> GetContent() const = 0;
  virtual void PopulateDocument(TdxDocumentModel& ADocument, const TdxClipboardStringContent& AContent,
                                const String& AImageSizes) = 0;
};

// The RTF paste: "Rich Text Format" through the registered RTF reader, "msSourceUrl" marking a
// browser's data and "SuppressStoreImageSize" carrying the picture scales.
class TdxPieceTablePasteRtfTextCommand
    : public TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase {
 public:
  using TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::
      TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase;
  String FormatName() const override;
  bool IsDataAvailable() const override;

 protected:
  std::unique_ptr<TdxClipboardStringContent> GetContent() const override;
  String GetSuppressedImageSizes() const override;
  void PopulateDocument(TdxDocumentModel& ADocument, const TdxClipboardStringContent& AContent,
                        const String& AImageSizes) override;
};

// Copies the selected ranges of a piece table into another document (the document copy puts on
// the clipboard, or a new document made from a selection): default formatting and same-named
// styles first, then the content, then the bookmarks and permissions of each range.
class TdxDocumentModelCopyCommand : public TdxPieceTableCommand {
 public:
  TdxDocumentModelCopyCommand(TdxPieceTable* ASourcePieceTable, TdxDocumentModel* ATargetModel,
                              const TdxDocumentModelCopyOptions* AOptions);

  int32_t TableCopyFromNestedLevel() const { return FTableCopyFromNestedLevel; }
  void SetTableCopyFromNestedLevel(int32_t AValue) { FTableCopyFromNestedLevel = AValue; }
  bool AllowCopyWholeFieldResult() const { return FAllowCopyWholeFieldResult; }
  void SetAllowCopyWholeFieldResult(bool AValue) { FAllowCopyWholeFieldResult = AValue; }
  bool FixLastParagraph() const { return FFixLastParagraph; }
  void SetFixLastParagraph(bool AValue) { FFixLastParagraph = AValue; }
  bool SuppressFieldsUpdate() const { return FSuppressFieldsUpdate; }
  void SetSuppressFieldsUpdate(bool AValue) { FSuppressFieldsUpdate = AValue; }
  bool RemoveLeadingPageBreak() const { return FRemoveLeadingPageBreak; }
  void SetRemoveLeadingPageBreak(bool AValue) { FRemoveLeadingPageBreak = AValue; }
  TdxUpdateFieldOperationType UpdateFieldOperationType() const { return FUpdateFieldOperationType; }
  void SetUpdateFieldOperationType(TdxUpdateFieldOperationType AValue) { FUpdateFieldOperationType = AValue; }
  bool UpdateIntervals() const { return FUpdateIntervals; }
  void SetUpdateIntervals(bool AValue) { FUpdateIntervals = AValue; }

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override {}
  void ReportChangesAfter() override {}
  void EditCore() override;
  virtual std::unique_ptr<TdxCopyBookmarksOperation> CreateCopyBookmarksOperation(
      TdxDocumentModelCopyManager& ACopyManager);

 private:
  void ReplaceDefaultProperties();
  void ReplaceDefaultStyles();
  void CopyDocumentVariables();
  void RepairTables();

  int32_t FTableCopyFromNestedLevel = -1;
  bool FAllowCopyWholeFieldResult = false;
  bool FFixLastParagraph = false;
  bool FSuppressFieldsUpdate = false;
  TdxDocumentModel* FTargetModel;               // not owned
  const TdxDocumentModelCopyOptions* FOptions;  // not owned
  bool FRemoveLeadingPageBreak = false;
  TdxUpdateFieldOperationType FUpdateFieldOperationType = TdxUpdateFieldOperationType::Copy;
  bool FUpdateIntervals = false;
};

// The scales of the inline pictures of a piece table whose images are not stored, as copy
// writes them beside the RTF data: "sx,sy;" per picture, in document order.
String GetSuppressedImageSizesText(const TdxPieceTable& APieceTable);
