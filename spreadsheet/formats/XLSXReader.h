#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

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

// A cell formula held as text until every sheet exists. In a shared group the master carries
// the text; every other cell of the group carries only the group's index and takes the
// master's text and anchor when the list is resolved.
class TdxSpreadSheetXLSXFormulaAsTextInfo : public TdxSpreadSheetFormulaAsTextInfo {
 public:
  bool InSharedGroup = false;
  int64_t SharedIndex = 0;
  const TdxSpreadSheetTableView* View = nullptr;  // not owned
};

// The formulas of one reading, with shared groups; a shared formula whose master is missing
// costs only its cell, as a formula that cannot be used does.
class TdxSpreadSheetXLSXFormulaAsTextInfoList : public TdxSpreadSheetReaderFormulaAsTextInfoList {
 public:
  using TdxSpreadSheetReaderFormulaAsTextInfoList::TdxSpreadSheetReaderFormulaAsTextInfoList;
  TdxSpreadSheetXLSXFormulaAsTextInfo& AddXLSX(TdxSpreadSheetCell* ACell) {
    return static_cast<TdxSpreadSheetXLSXFormulaAsTextInfo&>(
        Add(ACell, String(), /*AIsArray=*/false, /*AIsShared=*/false, cxInvalidRect));
  }
  void ResolveReferences() override;

 protected:
  std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo> CreateInfo() override {
    return std::make_unique<TdxSpreadSheetXLSXFormulaAsTextInfo>();
  }
};

// Reads a workbook package (an XLSX workbook or an XLTX template) into the control.
class TdxSpreadSheetXLSXReader : public TdxSpreadSheetCustomPackedReader {
 public:
  TdxSpreadSheetXLSXReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXLSXReader() override;

  void ReadData() override;
  // On (the default), a worksheet's new cells take their values and styles without a notice each,
  // and each row and sheet is told once when its cells are in; off, every cell goes through the
  // ordinary setters, as an edit would. Per thread; for the check that both routes end alike.
  static bool& LoadCellsInBulk();
  const bool FLoadCellsInBulk = LoadCellsInBulk();
  // The workbook part named by the package relationships, when its content type (if listed)
  // is a workbook's or a template's.
  bool GetWorkbookFileName(String& AFileName);

  // The state the parsers share.
  template <typename T>
  using THandles = std::vector<platform::CountedHandle<T>>;  // one reference each
  THandles<TdxSpreadSheetBordersHandle> FBorders;
  THandles<TdxSpreadSheetBrushHandle> FFills;
  THandles<TdxSpreadSheetFontHandle> FFonts;
  THandles<TdxSpreadSheetFormatHandle> FFormats;
  THandles<TdxSpreadSheetCellStyleHandle> FStyles;
  // The differential styles ("dxfs") by position: the styles of conditional-formatting rules.
  THandles<TdxSpreadSheetCellStyleHandle> FConditionalFormattingStyles;
  THandles<TdxSpreadSheetSharedString> FSharedStrings;
  std::vector<TColor> FIndexedColors;
  std::vector<TColor> FThemedColors;
  // The theme part as read: shapes take their line, fill and font from its styles by reference.
  std::unique_ptr<TdxSpreadSheetXMLDocument> FTheme;
  TdxSpreadSheetXLSXFormulaAsTextInfoList FFormulasRefs;
  // Hyperlinks with the target text they take once every sheet exists, so that a link to a
  // sheet that comes later in the file finds it.
  std::vector<std::pair<String, class TdxSpreadSheetHyperlink*>> FHyperlinks;  // not owned
  // The pictures of the image parts read so far, so that a part shown many times is read once;
  // the workbook's picture cache owns them.
  std::map<String, class TdxSpreadSheetSharedImageHandle*> FImages;

  // Formulas, names and link targets in a package are in the file's own syntax (A1 references,
  // "." and ",", the built-in function names), whatever the user's locale and reference style.
  // Changes of the workbook's options bring the user's settings back, so parsers call this
  // again before they parse.
  void UseFileFormulaSyntax();

  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper();
  // A column width as the file stores it (characters) in pixels, by the rule of the program
  // that wrote the file.
  int32_t ColumnWidthToPixels(double AWidth);
  std::string ContentType(const String& APartName);

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  void ReleaseHandles();
  // Whether the extended properties name LibreOffice as the application that wrote the file.
  bool IsWrittenByLibreOffice();

  std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> FColumnWidthHelper;
  std::unique_ptr<TdxSpreadSheetTwipsDigitColumnWidths> FTwipsDigitWidths;  // LibreOffice's files only
  bool FWrittenByLibreOffice = false;
  std::map<String, std::string> FContentIndex;  // part name (lower case) to content type
  bool FContentIndexLoaded = false;
};

// A shared string from an "si", "is" or comment "text" element: plain text or rich-text runs,
// held for the caller.
platform::CountedHandle<TdxSpreadSheetSharedString> dxXLSXParseRichText(TdxSpreadSheetXLSXReader& AReader,
                                                                        const TdxSpreadSheetXMLNode& ANode);

// Text of a text element: "_xHHHH_" escapes decoded, cut to the cell-text limit.
String dxXLSXDecodeText(std::string_view ATextUtf8);
// The inverse of the decoding for a text to write: a literal "_xHHHH_" keeps its underscore.
String dxXLSXEncodeText(const String& AText);

// The colours of a theme part: the twelve of its colour scheme, in the order theme indexes count
// them. An entry without a colour gives clDefault and calls AOnMissing; a part without a colour
// scheme gives none.
std::vector<TColor> dxXLSXReadThemeColors(const TdxSpreadSheetXMLDocument& ADocument,
                                          const std::function<void()>& AOnMissing);
