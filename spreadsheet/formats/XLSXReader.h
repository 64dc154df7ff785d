#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetSharedString;
class TdxSpreadSheetTableView;

// The relationships of one part: the id, the resolved target (a part name without leading "/",
// or an outside target as written) and the type.
class TdxSpreadSheetXLSXReaderRels {
 public:
  struct TItem {
    String ID;
    String FileName;
    std::string FileType;
    bool External = false;
  };
  void Load(class TdxSpreadSheetXLSXReader& AReader, const String& AOwnerFileName);
  const TItem* Find(const String& AID) const;
  const TItem* FindByType(std::string_view AType) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TItem& Items(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }

  // The relationships part of a part: its folder + "_rels/" + its name + ".rels".
  static String GetRelsFileNameForFile(const String& AFileName);

 private:
  std::vector<TItem> FItems;
};

// A cell formula held as text until every sheet exists, with the cached result the file gave.
struct TdxSpreadSheetXLSXFormulaAsTextInfo {
  TdxSpreadSheetCell* Cell = nullptr;  // not owned
  String Formula;                      // with its leading "="
  bool IsArray = false;
  TRect Reference = cxInvalidRect;
  // A shared formula: the master carries the text, the other cells only its index.
  bool IsShared = false;
  int64_t SharedIndex = 0;
  const TdxSpreadSheetTableView* View = nullptr;  // not owned
};

// Reads a workbook package (an XLSX workbook or an XLTX template) into the control.
class TdxSpreadSheetXLSXReader : public TdxSpreadSheetCustomPackedReader {
 public:
  TdxSpreadSheetXLSXReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXLSXReader() override;

  void ReadData() override;
  // The workbook part named by the package relationships, when its content type (if listed)
  // is a workbook's or a template's.
  bool GetWorkbookFileName(String& AFileName);

  // The state the parsers share.
  std::vector<TdxSpreadSheetBordersHandle*> FBorders;  // one reference each
  std::vector<TdxSpreadSheetBrushHandle*> FFills;
  std::vector<TdxSpreadSheetFontHandle*> FFonts;
  std::vector<TdxSpreadSheetFormatHandle*> FFormats;
  std::vector<TdxSpreadSheetCellStyleHandle*> FStyles;
  std::vector<TdxSpreadSheetSharedString*> FSharedStrings;
  std::vector<TColor> FIndexedColors;
  std::vector<TColor> FThemedColors;
  std::vector<TdxSpreadSheetXLSXFormulaAsTextInfo> FFormulasRefs;

  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper();
  std::string ContentType(const String& APartName);

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  void ResolveFormulas();
  void CompileFormula(TdxSpreadSheetXLSXFormulaAsTextInfo& AItem, class TdxSpreadSheetFormulaParser& AParser);
  void ReleaseHandles();

  std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> FColumnWidthHelper;
  std::map<String, std::string> FContentIndex;  // part name (lower case) to content type
  bool FContentIndexLoaded = false;
};

// A formula text of one cell as another cell sees it: every relative cell reference moves by the
// offset between the two cells (absolute parts stay); a reference pushed off the sheet becomes
// #REF!. Texts in quotes, sheet names, function names and numbers are left alone.
String dxXLSXShiftFormulaReferences(const String& AFormula, int32_t ARowOffset, int32_t AColumnOffset);

// Text of a text element: "_xHHHH_" escapes decoded, cut to the cell-text limit.
String dxXLSXDecodeText(std::string_view ATextUtf8);
// The inverse of the decoding for a text to write: a literal "_xHHHH_" keeps its underscore.
String dxXLSXEncodeText(const String& AText);
