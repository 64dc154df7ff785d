#pragma once

#include "spreadsheet/model/SpreadSheetFormats.h"

// The binary workbook format (".xls") and its template form (".xlt"), read and written alike.
// A file is recognised by its content: a compound file (more than 1024 bytes, with the
// compound-file signature).
class TdxSpreadSheetXLSFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override;
  // Formula texts pass between the binary tokens and the parser in the invariant syntax.
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override;
  String GetDescription() const override;
  String GetExt() const override { return u".xls"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

class TdxSpreadSheetXLTFormat : public TdxSpreadSheetXLSFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".xlt"; }
};

// Registers both formats with the format registry once; later calls do nothing.
void dxSpreadSheetRegisterXLSFormats();
