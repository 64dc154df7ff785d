#pragma once

#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormats.h"

// The syntax of formula texts while an OpenDocument spreadsheet is read: ";" between
// arguments, "." before decimals, ":" between the rows of an inline array.
class TdxSpreadSheetODSFormatSettings : public TdxSpreadSheetFormatSettings {
 public:
  TdxSpreadSheetODSFormatSettings();
  void UpdateSettings() override;
};

// OpenDocument spreadsheets (".ods") and their templates (".ots"), read only. A package is
// recognised by its "mimetype" entry.
class TdxSpreadSheetODSFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override;
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override;
  String GetDescription() const override;
  String GetExt() const override { return u".ods"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
};

class TdxSpreadSheetOTSFormat : public TdxSpreadSheetODSFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".ots"; }
};

// Registers both formats with the format registry once; later calls do nothing.
void dxSpreadSheetRegisterODSFormats();
