#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/WorkbookDescription.h"

namespace xlsxtest {

// Most tests of this binary run without a formula engine; a fixture that needs one (formulas,
// defined names) holds this: the engine is installed for the test and the previous state comes
// back after it, once its workbooks are gone.
class TEngineInstalled {
 public:
  TEngineInstalled() : FPrevious(dxSpreadSheetFormulaEngine()) {
    static IdxSpreadSheetFormulaEngine* const engine = [] {
      IdxSpreadSheetFormulaEngine* previous = dxSpreadSheetFormulaEngine();
      dxSpreadSheetFormulaEngineInitialize();
      IdxSpreadSheetFormulaEngine* installed = dxSpreadSheetFormulaEngine();
      dxSpreadSheetSetFormulaEngine(previous);
      return installed;
    }();
    dxSpreadSheetSetFormulaEngine(engine);
  }
  ~TEngineInstalled() { dxSpreadSheetSetFormulaEngine(FPrevious); }
  TEngineInstalled(const TEngineInstalled&) = delete;
  TEngineInstalled& operator=(const TEngineInstalled&) = delete;

 private:
  IdxSpreadSheetFormulaEngine* FPrevious;
};

inline const TdxSpreadSheetCustomFormat* XLSX() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}
inline const TdxSpreadSheetCustomFormat* XLTX() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLTXFormat>();
}

inline std::vector<uint8_t> Save(TdxSpreadSheet& ABook, const TdxSpreadSheetCustomFormat* AFormat = XLSX()) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, AFormat);
  return stream.Data();
}

inline void Load(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData,
                 const TdxSpreadSheetCustomFormat* AFormat = XLSX()) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

// A package made of the given parts, in that order.
inline std::vector<uint8_t> Package(const std::vector<std::pair<std::string, std::string>>& AParts) {
  platform::MemoryStream stream;
  platform::ZipWriter writer(stream);
  for (const auto& [name, text] : AParts)
    writer.Add(platform::FromUtf8(name), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  writer.Finish();
  return stream.Data();
}

inline std::string RootRels() {
  return R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
}

// A one-sheet package around a worksheet body (the children of "worksheet"), with optional
// shared strings and styles parts.
inline std::vector<uint8_t> SheetPackage(const std::string& ASheetBody,
                                         const std::string& ASharedStrings = {},
                                         const std::string& AStyles = {}) {
  std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
  if (!ASharedStrings.empty())
    rels +=
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
  if (!AStyles.empty())
    rels +=
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/>)";
  rels += "</Relationships>";
  std::vector<std::pair<std::string, std::string>> parts{
      {"_rels/.rels", RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
           ASheetBody + "</worksheet>"}};
  if (!ASharedStrings.empty())
    parts.emplace_back("xl/sharedStrings.xml",
                       R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                           ASharedStrings + "</sst>");
  if (!AStyles.empty())
    parts.emplace_back("xl/styles.xml",
                       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                           AStyles + "</styleSheet>");
  return Package(parts);
}

using sheettest::Describe;
using sheettest::DescribeGroups;
using sheettest::DescribeLinks;
using sheettest::DescribeMerges;
using sheettest::DescribeNames;
using sheettest::DescribePrint;
using sheettest::DescribeStyle;
using sheettest::DescribeValue;
using sheettest::Sheet;
using sheettest::Utf8;

}  // namespace xlsxtest
