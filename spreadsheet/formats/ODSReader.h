#pragma once

#include <cstdint>
#include <memory>

#include "spreadsheet/formats/PackedFormat.h"

class TdxSpreadSheetODSReaderDrawingStyles;
class TdxSpreadSheetODSReaderStyles;
class TdxSpreadSheetODSFormulaAsTextInfoList;

// Reads an OpenDocument spreadsheet package into the control. The content part is pulled one
// row at a time, so memory follows the largest row, not the part. A covered cell under a merged
// area keeps its value, formula and style; a cell without a style of its own takes its column's
// default cell style; a repeated formula costs the repeat budget a hundred cells a copy, since
// each copy is parsed.
class TdxSpreadSheetODSReader : public TdxSpreadSheetCustomPackedReader {
 public:
  TdxSpreadSheetODSReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetODSReader() override;

  // True when the package's "mimetype" entry names a spreadsheet or a spreadsheet template,
  // byte for byte.
  bool CheckMimeType();
  void ReadData() override;

  // Cells that the repeats of rows may create beyond the first row of each: a repeat count is
  // a multiplier, and a hostile one must not turn a small file into millions of cells.
  // Process-wide, read when a load starts.
  static int64_t& RepeatedCellLimit();

  TdxSpreadSheetODSReaderStyles& Styles() { return *FStyles; }
  // The graphic styles and drawing resources of the objects.
  TdxSpreadSheetODSReaderDrawingStyles& DrawingStyles() { return *FDrawingStyles; }
  TdxSpreadSheetODSFormulaAsTextInfoList& Formulas() { return *FFormulas; }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  void ReadStylesFile();
  void ReadSettingsFile();

  std::unique_ptr<TdxSpreadSheetODSReaderStyles> FStyles;
  std::unique_ptr<TdxSpreadSheetODSReaderDrawingStyles> FDrawingStyles;
  std::unique_ptr<TdxSpreadSheetODSFormulaAsTextInfoList> FFormulas;
};

// "PnYnMnDTnHnMnS" as days; years and months, which have no fixed length, are not counted.
// False for text that is no duration.
bool dxODSStringToTime(std::string_view AText, double& ADays);
// An ISO 8601 date or date-time ("2020-02-29", "2020-02-29T13:45:00.5", an optional "Z" or
// zone offset, which is taken out) as a date-time value (days since 1899-12-30). False for
// text that is no such date.
bool dxODSStringToDate(std::string_view AText, double& ADateTime);
