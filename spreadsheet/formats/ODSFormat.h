#pragma once

#include "spreadsheet/model/SpreadSheetFormats.h"

// OpenDocument spreadsheets (".ods") and their templates (".ots"), read only. A package is
// recognised by its "mimetype" entry.
class TdxSpreadSheetODSFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override;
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
