#pragma once

#include "spreadsheet/model/SpreadSheetFormats.h"

// The workbook package format (".xlsx") and its template form (".xltx"). A package is
// recognised by its content: a ZIP archive whose package relationships name a workbook part.
class TdxSpreadSheetXLSXFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override;
  std::unique_ptr<TdxSpreadSheetCustomReader> CreateReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                           platform::Stream& AStream) const override;
  String GetDescription() const override;
  String GetExt() const override { return u".xlsx"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

class TdxSpreadSheetXLTXFormat : public TdxSpreadSheetXLSXFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".xltx"; }
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

// Registers both formats with the format registry once; later calls do nothing.
void dxSpreadSheetRegisterXLSXFormats();
