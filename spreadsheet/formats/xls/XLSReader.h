#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/xls/XLSDrawing.h"
#include "spreadsheet/formats/xls/XLSFormula.h"
#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/formats/xls/XLSTypes.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

class TdxOLEDocument;
class TdxSpreadSheetCell;
class TdxSpreadSheetDefinedName;
class TdxSpreadSheetSharedString;
class TdxSpreadSheetTableView;
class TdxXLSAbstractEncryptor;

// Reads a binary workbook (the "Workbook" stream of a compound file: the globals substream,
// then one substream per sheet) into the control. Every record is bounded by its own length:
// a record shorter than its fields is skipped with a warning, a stream whose records do not
// hold together ends the load with "Document is corrupted", and the workbook the load replaces
// comes back (the load framework's snapshot).
class TdxSpreadSheetXLSReader : public TdxSpreadSheetCustomReader, private IdxXLSFormulaReaderContext {
 public:
  TdxSpreadSheetXLSReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXLSReader() override;

  void ReadData() override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  // A string of the shared string table, kept until the fonts of its runs exist.
  struct TRawString {
    String Text;
    std::vector<std::pair<uint16_t, uint16_t>> Runs;  // character index, font index
  };
  struct TName {
    String Text;
    bool IsFunction = false;
    uint16_t Scope = 0;            // 1-based sheet of a sheet-level name, 0 for the workbook
    std::vector<uint8_t> Formula;  // kept until every sheet exists
  };
  // A shared formula: its area and token bytes, applied to the cells that point to it.
  struct TSharedFormula {
    TRect Area;
    std::vector<uint8_t> Tokens;
    std::vector<uint8_t> Extra;
  };

  void Dispatch(uint16_t AId);
  void ReadBOF();
  void ReadEOF();
  void ReadFilePass();
  // Globals.
  void ReadFont();
  void ReadFormat();
  void ReadXF();
  void ReadXFExt();
  void ReadTheme();
  void ReadPalette();
  void ReadSST();
  void ReadBoundSheet();
  void ReadName();
  void ReadExternName();
  void ReadExternSheet();
  void ReadWindow1();
  void ReadProtect();
  void ReadPassword();
  void BuildCommonData();
  TdxSpreadSheetCellStyleHandle* BuildStyle(TdxXLSCellStyle& AStyle);
  TdxSpreadSheetSharedString* BuildString(const TRawString& AString);
  // Cells, rows, columns, view.
  TdxSpreadSheetCell* CreateCell(int64_t ARow, int64_t AColumn, int64_t AXFIndex, bool ASetStyle = true);
  void ReadBlank();
  void ReadMulBlank();
  void ReadNumber();
  void ReadRK();
  void ReadMulRK();
  void ReadLabel();
  void ReadLabelSST();
  void ReadBoolErr();
  void ReadFormula();
  void ReadArray();
  void ReadSharedFormula();
  void ReadRow();
  void ReadColInfo();
  // A width in 1/256 of a character in pixels, by the rule of the program that wrote the file.
  int32_t ColumnWidthToPixels(uint16_t AWidth);
  void ReadWriteAccess();
  void ReadDefColWidth();
  void ReadStandardWidth();
  void ReadDefaultRowHeight();
  void ReadMergedCells();
  void ReadWindow2();
  void ReadPane();
  void ReadScl();
  void ReadSelection();
  void ApplySharedFormula(const TSharedFormula& AFormula, TdxSpreadSheetCell* ACell);
  void AddFormula(TdxSpreadSheetCell* ACell, const String& AText, bool AIsArray, const TRect& AArea);
  void ApplyOutlines();
  void ReadNameFormulas();
  void ReadPrintNames();
  void ReadHyperlink();
  void ReadFeatureHeader();
  void ReadSetup();
  void ReadPageBreaks(bool ARows);
  void ReadMargin(uint16_t AId);
  void ReadPrintSwitch(uint16_t AId);
  void ReadHeaderFooter(uint16_t AId);
  void ReadPageHeadersFooters();
  void ApplyPageSetup();
  void ReadHyperlinkTooltip();
  // Drawing objects: their Office drawing data, OBJ, the text of a text box and comments.
  void ReadDrawing();
  void ReadObject();
  void ReadTextObject();
  void ReadNote();
  // The object of an OBJ id as a container of the class (replaced when it is of another).
  TdxSpreadSheetContainer* ReplaceContainer(TdxSpreadSheetContainer* AContainer, bool AComment);
  void ReadCondFmt();
  void ReadCF();
  void ReadCFEx();
  void ReadCondFmt12();
  void ReadCF12();
  // The rules of the sheet in the order of the priorities their records give.
  void ApplyConditionalFormattingPriorities();
  TdxSpreadSheetCellStyleHandle* ReadDifferentialFormat();

  TdxSpreadSheetCellStyleHandle* StyleOf(int64_t AXFIndex);
  TColor GetColor(int64_t AIndex) const;
  int32_t FontIndex(int64_t AIndex) const;
  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper();
  void WarnShortRecord();

  // IdxXLSFormulaReaderContext
  String SheetPrefix(int32_t AExternSheetIndex) override;
  bool NameText(int32_t AIndex, bool AExternal, String& AText, bool& AIsFunction) override;
  const TdxSpreadSheetFormatSettings& FormatSettings() override;

  std::unique_ptr<TdxOLEDocument> FDocument;
  platform::Stream* FData = nullptr;  // not owned: the document's "Workbook" stream
  std::unique_ptr<TdxXLSRecordReader> FRecordReader;
  std::unique_ptr<TdxXLSReader> FReader;
  std::unique_ptr<TdxXLSAbstractEncryptor> FEncryptor;
  String FPassword;

  std::vector<TdxXLSFont> FFonts;
  std::vector<TdxXLSCellStyle> FStyles;
  std::map<int32_t, platform::CountedHandle<TdxSpreadSheetFormatHandle>> FNumberFormats;
  std::vector<TColor> Palette;
  TdxSpreadSheetXLSReaderThemeHelper ThemeHelper;
  std::vector<TRawString> FRawStrings;
  std::vector<platform::CountedHandle<TdxSpreadSheetSharedString>> FStrings;
  std::vector<TName> FNames, FExternalNames;
  std::vector<int32_t> FSheetIndexes;
  std::vector<int32_t> FLastSheetIndexes;  // the last sheet of each entry: past the first, a range
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> FPrintNames;  // built-in code, tokens
  std::vector<std::pair<int64_t, TdxSpreadSheetTableView*>> FSheetOffset;
  std::set<int64_t> FSheetsMet;                      // the offsets of FSheetOffset whose substream began
  TdxSpreadSheetTableView* FCurrentSheet = nullptr;  // not owned
  bool FCommonDataReady = false;
  bool FGlobalsComplete = false;  // the globals substream ended (its EOF, or a sheet's BOF)
  bool FSeenBOF = false;
  int32_t FActiveTabIndex = 0;
  bool FHasFrozenPanes = false;
  int32_t FTopRow = 0, FLeftColumn = 0;
  bool FHasWindow = false;                         // the sheet's WINDOW2 was read
  int32_t FPaneTopRow = -1, FPaneLeftColumn = -1;  // the scrollable pane's first cell; -1: none
  TdxSpreadSheetReaderFormulaAsTextInfoList FFormulas;
  std::map<std::pair<int32_t, int32_t>, TSharedFormula> FSharedFormulas;  // by the area's first cell
  std::map<std::pair<int32_t, int32_t>, std::vector<TdxSpreadSheetCell*>> FPendingShared;  // not owned
  std::vector<std::pair<int32_t, int32_t>> FRowLevels, FColumnLevels;                      // index, level
  std::vector<int32_t> FCollapsedRows, FCollapsedColumns;  // items that follow a collapsed group
  std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> FColumnWidthHelper;
  std::unique_ptr<TdxSpreadSheetTwipsDigitColumnWidths> FTwipsDigitWidths;  // LibreOffice's files only
  bool FWrittenByLibreOffice = false;
  int32_t FShortRecords = 0;
  TdxSpreadSheetCell* FStringResultCell = nullptr;  // not owned: a formula whose cached text is next
  // The current sheet's page setup records, applied at its end.
  struct TPageSetup {
    std::vector<uint8_t> Setup;
    double Margins[4] = {0, 0, 0, 0};  // left, right, top, bottom
    bool HasMargins = false;
    bool FitToPage = false;
  } FPageSetup;
  // The conditional formats of the current sheet (CONDFMT) and the rule each one's CF made.
  struct TConditionalFormat {
    uint16_t Id = 0;
    std::vector<TRect> Areas;
    class TdxSpreadSheetCustomConditionalFormattingRule* Rule = nullptr;  // not owned
  };
  std::vector<TConditionalFormat> FConditionalFormats;
  // The rules of the sheet being read with the priority their records give (0: none).
  std::vector<std::pair<uint16_t, class TdxSpreadSheetCustomConditionalFormattingRule*>> FRulePriorities;
  std::unique_ptr<TdxSpreadSheetMSODrawingReader> FDrawingReader;
  std::map<uint16_t, class TdxSpreadSheetContainer*> FObjects;  // by OBJ id, not owned
  // Hyperlinks with the target they take once every sheet exists.
  std::vector<std::pair<String, class TdxSpreadSheetHyperlink*>> FHyperlinks;  // not owned
};
