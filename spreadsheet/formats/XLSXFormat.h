#pragma once

#include "spreadsheet/model/SpreadSheetFormats.h"

// The workbook package format (".xlsx") and its template form (".xltx"). A package is
// recognised by its content: a ZIP archive whose package relationships name a workbook part, or
// a compound file holding an encrypted package.
class TdxSpreadSheetXLSXFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanReadFromStream(platform::Stream& AStream) const override;
  // An encrypted package is decrypted first: with the workbook's Password when set, then the
  // default password, then with up to three passwords asked of the workbook's OnGetPassword.
  // Wrong passwords end with EdxOLECryptoContainerError ("The password you supplied is not
  // correct."), a cancel with the silent EdxOLECryptoContainerAbort. The password that opened
  // the file becomes the workbook's Password, so that a save encrypts it again.
  std::unique_ptr<TdxSpreadSheetCustomReader> CreateReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                           platform::Stream& AStream) const override;
  String GetDescription() const override;
  String GetExt() const override { return u".xlsx"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;

  // The password of packages that were encrypted without one from the user (the format's
  // standard default); process-wide.
  static String& DefaultEncryptionPassword();
  // The workbook's EncryptionScheme after opening a package under the older Standard scheme, so
  // that a save keeps it; a package saved otherwise gets the Agile scheme.
  static const String& StandardEncryptionScheme();
};

class TdxSpreadSheetXLTXFormat : public TdxSpreadSheetXLSXFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".xltx"; }
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

// Registers both formats with the format registry once; later calls do nothing.
void dxSpreadSheetRegisterXLSXFormats();
