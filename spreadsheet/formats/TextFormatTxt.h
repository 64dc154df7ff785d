#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/formats/TextFormatWriter.h"
#include "spreadsheet/model/SpreadSheetFormats.h"

// How the plain-text export lays out cells. Encoding 0 means UTF-16 little endian.
struct TdxSpreadSheetTXTFormatSettings {
  int32_t Encoding = 0;
  String BeginString;  // before every position
  String EndString;    // after every position
  String Separator;    // between positions; when empty, columns are padded to their widest text
};

// The process-wide settings every TXT writer copies.
TdxSpreadSheetTXTFormatSettings& dxSpreadSheetTXTFormatSettings();

// Saves the active sheet as text in columns: every displayed text padded with blanks to the
// widest text of its column, and two blanks after every column.
class TdxSpreadSheetTXTWriter : public TdxSpreadSheetCustomTextFormatWriter {
 public:
  using TdxSpreadSheetCustomTextFormatWriter::TdxSpreadSheetCustomTextFormatWriter;

  int32_t Encoding() const override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) override;
  String GetFormatDescription() const override;
  bool WritesValuesOnly() const override { return true; }
};

class TdxSpreadSheetTXTTableViewWriter : public TdxSpreadSheetCustomTextFormatTableViewWriter {
 public:
  TdxSpreadSheetTXTTableViewWriter(TdxSpreadSheetTXTWriter* AOwner, TdxSpreadSheetTableView* AView,
                                   const TRect& AArea);

  void Execute() override;
  // Characters per column index, filled by CalculateColumnWidths.
  const std::vector<int32_t>& ColumnWidths() const { return FColumnWidths; }

 protected:
  virtual void CalculateColumnWidths();
  void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) override;
  // Padded columns without strings around them: the blanks of the whole run in one go.
  void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn) override;
  // The strings around every position and the separator between them, or the gap after every
  // column when the columns are padded.
  int64_t LeastSize(int64_t APositions, int64_t ARows) const override;

 private:
  TdxSpreadSheetTXTFormatSettings FSettings;
  std::vector<int32_t> FColumnWidths;
};

// ".txt", for saving only.
class TdxSpreadSheetTXTFormat : public TdxSpreadSheetCustomFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".txt"; }
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};
