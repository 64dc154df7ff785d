#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"

class IdxExporterOptions;
class IdxInnerControl;
class TdxDocumentModel;
class TdxPieceTable;

// What a plain-text caller lets the copy do with the selected range.
struct TdxRichEditTextFragmentOptions {
  // The range may grow to take whole fields; without, a field cut by the range gives only the
  // part of its result inside the range, never a fragment of its code.
  bool AllowExtendingDocumentRange = true;
  // Copied list items keep the numbers they show in the source (items 3 and 4 of a list stay 3
  // and 4) instead of being counted again in the copy.
  bool PreserveOriginalNumbering = false;
  // Table cells come out as a grid, a tab between the cells of a row and a line break after it,
  // as the clipboard and a drag to another program give them; without, one cell a line, as a
  // text file keeps them. Applies when the caller passes no exporter options of its own.
  bool SeparateTableCells = false;
};

// Turns selected ranges of a piece table into stand-alone content: a private copy of the ranges
// rendered as RTF, plain text, OpenXML bytes or the scales of pictures whose images are not
// stored, and the clipboard copy of a selection. While a copy is made and exported, the source
// document raises the copy's before-export, after-export and document-variable events as its
// own. UI thread only.
class TdxCopySelectionManager {
 public:
  // The inner control is not owned; it may be none.
  explicit TdxCopySelectionManager(IdxInnerControl* ADocumentServer) : FDocumentServer(ADocumentServer) {}

  IdxInnerControl* DocumentServer() const { return FDocumentServer; }
  bool FixLastParagraph = false;
  bool AllowCopyWholeFieldResult = false;
  bool KeepFieldCodeViewState = false;
  TdxDefaultPropertiesCopyOptions DefaultPropertiesCopyOptions = TdxDefaultPropertiesCopyOptions::Never;

  // Puts the ranges on the clipboard as both RTF formats, "UnicodeText", "HTML Format" and, when
  // there are pictures whose images are not stored, their scales. An empty selection (no range,
  // or a first range of length 0) leaves the clipboard untouched; a text that fails to export is
  // left out. True when the clipboard took the content (a cut deletes only then). ATableCells
  // says the ranges are cells of a table short of the whole table: the clipboard then also holds
  // TdxDataObjectFormats::TableCellsFormat.
  bool CopyDocumentRange(TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelection,
                         bool ATableCells = false);
  // A page of its own in UTF-8 with its pictures inside; empty on any failure.
  String GetHtmlText(TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelection);
  // Empty on any failure.
  String GetRtfText(TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelectionRanges,
                    IdxExporterOptions* AOptions, bool AForceRaiseBeforeExport, bool AForceRaiseAfterExport);
  String GetPlainText(TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelection,
                      IdxExporterOptions* AOptions = nullptr,
                      const TdxRichEditTextFragmentOptions* AGetTextOptions = nullptr);
  // Failures reach the caller.
  std::vector<uint8_t> GetOpenXmlBytes(TdxPieceTable* APieceTable,
                                       const TdxSelectionRangeCollection& ASelection,
                                       IdxExporterOptions* AOptions = nullptr);
  // "sx,sy;" per picture whose image is not stored, in document order: the paste side reads the
  // pairs back as integers.
  String GetSuppressStoreImageSizeCollection(TdxPieceTable* APieceTable,
                                             const TdxSelectionRangeCollection& ASelection);
  // A new document holding the ranges, owned by the caller. A piece table without a document, or
  // ranges outside the piece table, raise the argument error.
  std::unique_ptr<TdxDocumentModel> CreateDocumentModel(
      TdxParagraphNumerationCopyOptions AParagraphNumeration, TdxFormattingCopyOptions AFormatting,
      TdxPieceTable* ASourcePieceTable, const TdxSelectionRangeCollection& ASelectionRanges,
      bool ASuppressFieldsUpdate, const TdxRichEditTextFragmentOptions* AGetTextOptions);

  // Whether the last non-empty range ends where a paragraph starts or ends, or past the last one.
  static bool IsLastParagraphRunSelected(const TdxPieceTable& APieceTable,
                                         const TdxSelectionRangeCollection& ARanges);
  // The ranges with each field that a range boundary cuts reduced to the part of its result
  // inside the range.
  TdxSelectionRangeCollection TrimPartialFieldRanges(const TdxPieceTable& APieceTable,
                                                     const TdxSelectionRangeCollection& ARanges);

 private:
  // A picture selected alone goes on the clipboard as a picture too, for programs that take
  // pictures only.
  void WriteSelectedPicture(TdxPieceTable* APieceTable, const TdxSelectionRangeCollection& ASelection);

  IdxInnerControl* FDocumentServer;  // not owned
};
