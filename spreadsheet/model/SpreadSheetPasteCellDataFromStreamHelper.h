#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetTableView;

// Reads the older form of copied cell data (the stream that starts with Signature) and pastes its
// cells. The stream is outside input: every count, size and area is checked against the data
// before it is used, and a stream that does not hold what it claims raises
// EdxSpreadSheetReaderError with nothing pasted.
class TdxSpreadSheetPasteCellDataFromStreamHelper {
 public:
  static constexpr uint32_t Signature = 0x53500001;

  // One array formula: its place relative to the data's top-left cell and its size in cells.
  struct TArrayFormula {
    TPoint Offset{0, 0};
    TSize Size{1, 1};
    String Formula;
  };

  // Reads the data that follows the signature, from the stream's current position.
  explicit TdxSpreadSheetPasteCellDataFromStreamHelper(platform::Stream& AStream);

  const TRect& DataArea() const { return FDataArea; }
  const TRect& OriginalArea() const { return FOriginalArea; }
  TdxSpreadSheetClipboardCopyMode CopyMode() const { return FCopyMode; }
  const String& SourceSheetID() const { return FSourceSheetID; }
  const std::vector<TRect>& MergedCells() const { return FMergedCells; }
  const std::vector<TArrayFormula>& ArrayFormulas() const { return FArrayFormulas; }
  const std::vector<uint8_t>& Styles() const { return FStyles; }
  const std::vector<uint8_t>& Cells() const { return FCells; }
  const std::vector<uint8_t>& Containers() const { return FContainers; }
  const std::vector<uint8_t>& Comments() const { return FComments; }
  // The cell records are read as a stream of this version.
  int32_t Version() const { return 7; }

  // This form is only read: raises EdxSpreadSheetError "Unavailable".
  [[noreturn]] void Copy() const;

  // Pastes the cells with the data's top-left cell at ADestPoint (column, row), in one update
  // bracket of the sheet, then the comments onto their cells (each at its default place by its
  // cell, keeping its size) and, on a sheet that allows editing objects, the floating object at
  // the top-left of the destination cell. The whole data is read once aside before the sheet is
  // touched, so a bad record changes nothing.
  //
  // The Comments section holds comment records back to back: the commented cell relative to the
  // data's top-left (column, then row) and the comment's own record. The Containers section
  // holds an object as its class name (a 32-bit byte count and the bytes), its own record and
  // its bounds in pixels (a rectangle). An object of a class the model cannot make ends the
  // section: its record cannot be told apart from what follows it.
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint);

 private:
  // One floating object of the data: its class, where its own record lies in its section, and
  // its bounds (an object) or its cell relative to the data's top-left (a comment).
  struct TObjectRecord {
    TdxSpreadSheetContainerClass Class = nullptr;
    const std::vector<uint8_t>* Section = nullptr;
    int64_t Start = 0;
    TRect Bounds{0, 0, 0, 0};
    TPoint Cell{0, 0};
    bool IsComment = false;
  };
  // Reads and checks every object record on a sheet of a workbook of its own.
  std::vector<TObjectRecord> ReadObjects(TdxSpreadSheetTableView* AScratch) const;
  void PasteObjects(TdxSpreadSheetTableView* AView, TdxSpreadSheetTableView* AScratch,
                    const std::vector<TObjectRecord>& AObjects, const TRect& ADestination) const;
  // A cell of the area whose side has no border of its own takes the facing border of the
  // neighbour on that side, so that pasted cells join the lines around them.
  static void MergeBordersForInsertedCells(TdxSpreadSheetTableView* AView, const TRect& AArea);
  // The paste-cells step: every position of ADestination, row by row, from the Cells section.
  void PasteCells(TdxSpreadSheetTableView* AView, const TRect& ADestination,
                  const std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles);
  std::vector<TdxSpreadSheetCellStyleHandle*> ReadStyles(TdxSpreadSheetTableView* AView) const;

  TRect FDataArea = cxInvalidRect;
  TRect FOriginalArea = cxInvalidRect;
  TdxSpreadSheetClipboardCopyMode FCopyMode = TdxSpreadSheetClipboardCopyMode::ccmNone;
  String FSourceSheetID;
  std::vector<TRect> FMergedCells;
  std::vector<TArrayFormula> FArrayFormulas;
  std::vector<uint8_t> FStyles, FCells, FContainers, FComments;
};
