#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/formats/xls/XLSDrawing.h"
#include "spreadsheet/formats/xls/XLSFormula.h"
#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetCustomFormula;
class TdxSpreadSheetSharedString;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableView;
class TdxXLSAbstractEncryptor;

// Writes the workbook as a binary workbook: a compound file with one stream, "Workbook", that
// holds the globals substream and one substream per sheet. The whole stream is built in memory
// and reaches the destination only when it is complete, so a failed save leaves the target as
// it was. What the format cannot hold (cells past row 65,536 or column 256, merged areas there)
// is left out and reported as a warning.
class TdxSpreadSheetXLSWriter : public TdxSpreadSheetCustomWriter, private IdxXLSFormulaWriterContext {
 public:
  TdxSpreadSheetXLSWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXLSWriter() override;

  void WriteData() override;

  // A BIFF colour index for a colour: the default colour gives ADefault, a colour whose RGB is
  // ASpecial gives ADefault too, "none" gives ANone (ADefault when ANone is negative), any other
  // the nearest palette colour (palette index + 8).
  uint16_t ColorToPaletteIndex(TColor AColor, int64_t ASpecial, int32_t ANone, int32_t ADefault);

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  void Record(uint16_t AId, const std::function<void()>& ABody);
  void FlushRecord();
  void PrepareData();
  void CollectStyle(TdxSpreadSheetCellStyleHandle* AStyle);
  void CollectFormula(TdxSpreadSheetFormulaToken* ATokens);
  // The ranges of sheets the formula names, for the sheet table.
  void CollectSheetRanges(TdxSpreadSheetFormulaToken* AToken);
  // Globals.
  void WriteBOF(uint16_t AType);
  void WriteFilePass();
  void WriteWindow1();
  void WriteFontTable();
  void WriteFont(const TdxSpreadSheetFontHandle& AFont);
  void WriteDataFormatTable();
  void WriteStyles();
  void WriteXF(TdxSpreadSheetCellStyleHandle* AStyle, bool AStyleXF, bool AFirst,
               std::vector<uint8_t>& ABody);
  void WriteBuiltInStyles();
  void WritePalette();
  void PlaceRuleColorsInPalette();
  void WriteBoundSheets();
  void WriteExternSheet();
  void WriteNames();
  void WritePrintNames();
  void WriteSharedStringTable();
  void WriteProtection(const TdxSpreadSheetCustomProtectionOptions& AOptions, const String& AOwner);
  // A sheet.
  void WriteSheet(TdxSpreadSheetTableView* ASheet, size_t AIndex);
  void WritePageSetup(TdxSpreadSheetTableView* ASheet);
  void WriteMargins(TdxSpreadSheetTableView* ASheet);
  void WritePageHeadersFooters(TdxSpreadSheetTableView* ASheet);
  void WriteGuts(TdxSpreadSheetTableView* ASheet);
  void WriteWindow2(TdxSpreadSheetTableView* ASheet);
  void WriteColumns(TdxSpreadSheetTableView* ASheet);
  void WriteRows(TdxSpreadSheetTableView* ASheet);
  void WriteCells(TdxSpreadSheetTableView* ASheet);
  void WriteCell(TdxSpreadSheetCell& ACell);
  void WriteFormulaCell(TdxSpreadSheetCell& ACell, uint16_t AXF);
  void WriteFormulaBytes(TdxSpreadSheetCustomFormula& AFormula, int32_t ARow, int32_t AColumn, bool AForCell,
                         bool AAbsolute);
  // MSODRAWING, OBJ, TXO and CONTINUE records of the sheet's objects, then NOTE of its comments.
  void WriteDrawingObjects(TdxSpreadSheetTableView* ASheet);
  void WritePane(TdxSpreadSheetTableView* ASheet);
  void WriteSelection(TdxSpreadSheetTableView* ASheet);
  void WriteHyperlinks(TdxSpreadSheetTableView* ASheet);
  void WriteMergedCells(TdxSpreadSheetTableView* ASheet);
  void WriteConditionalFormatting(TdxSpreadSheetTableView* ASheet);
  void WriteDifferentialFormat(const TdxSpreadSheetCellStyleHandle& AStyle);
  // A rule of the kinds that came after the first binary workbooks (averages, top and bottom,
  // duplicates, uniques, colour scales, data bars, icon sets): a CONDFMT12 and a CF12 record.
  void WriteConditionalFormattingRule12(const class TdxSpreadSheetCustomConditionalFormattingRule& ARule,
                                        uint16_t AId, const TRect& ABounds, const std::vector<TRect>& AAreas,
                                        uint16_t APriority);
  void EncryptWorkbookStream();

  uint16_t FontIndex(TdxSpreadSheetFontHandle* AFont) const;
  uint16_t XFIndex(TdxSpreadSheetCellStyleHandle* AStyle) const;
  TdxSpreadSheetFontHandle* FontOf(const TdxSpreadSheetCellStyleHandle& AStyle) const;
  TdxSpreadSheetFormatHandle* FormatOf(const TdxSpreadSheetCellStyleHandle& AStyle) const;
  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper();
  // True when a collapsed group ends right before the item (the item shows its button).
  static bool CollapsedBefore(TdxSpreadSheetTableItems& AItems, int32_t AIndex);
  std::vector<int32_t> ItemIndexes(TdxSpreadSheetTableItems& AItems, int32_t ALimit) const;

  // IdxXLSFormulaWriterContext
  int32_t SheetIndex(const TdxSpreadSheetCustomView* AView) override;
  int32_t SheetRangeIndex(const TdxSpreadSheetCustomView* AFirst,
                          const TdxSpreadSheetCustomView* ALast) override;
  int32_t NameIndex(const String& AName) override;
  int32_t DefinedNameIndex(const TdxSpreadSheetDefinedName* AName) override;
  int32_t FunctionNameIndex(const String& AName) override;
  bool AddInFunctionIndex(const String& AName, uint16_t& AExternSheet, uint16_t& AIndex) override;

  platform::MemoryStream FWorkbookData;
  TdxXLSRecordWriter FRecordWriter;
  TdxXLSWriter FWriter{FRecordWriter};
  std::unique_ptr<TdxXLSAbstractEncryptor> FEncryptor;
  std::vector<TdxSpreadSheetTableView*> FSheets;  // not owned
  // The ranges of sheets that formulas name (first and last sheet index): sheet table entries
  // after the one entry per sheet.
  std::vector<std::pair<int32_t, int32_t>> FSheetRanges;
  std::vector<String> FAddInNames;    // the analysis functions formulas call, in EXTERNNAME order
  std::vector<int64_t> FBoundSheets;  // stream offset of each BOUNDSHEET record
  TdxSpreadSheetFontHandle* FDefaultFont = nullptr;  // not owned
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFontHandle> FFontList;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetCellStyleHandle> FStyleList;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFormatHandle> FFormatList;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetSharedString> FStringList;
  std::unordered_map<TdxSpreadSheetFontHandle*, int32_t> FFonts;
  std::unordered_map<TdxSpreadSheetFormatHandle*, int32_t> FFormats;
  std::unordered_map<TdxSpreadSheetCellStyleHandle*, int32_t> FStyles;
  std::vector<TColor> FPalette;
  std::unordered_map<TColor, int32_t> FColors;
  // NAME records in order: defined names, then functions called by name and names no definition
  // gives (a formula keeps them as typed, showing #NAME?).
  std::vector<String> FNameCaptions;
  std::unordered_map<String, int32_t> FFunctionNames;  // upper-case name -> 1-based NAME index
  std::unordered_map<String, int32_t> FUnknownNames;   // the same for the names without definition
  int64_t FStringReferences = 0;
  int64_t FDroppedCells = 0, FDroppedMergedAreas = 0;
  int64_t FReferencesBeyondGrid = 0;  // written as reference errors
  std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> FColumnWidthHelper;
  std::unique_ptr<TdxSpreadSheetMSODrawingWriter> FDrawingWriter;
};
