#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "spreadsheet/formats/TextFormatWriter.h"
#include "spreadsheet/model/SpreadSheetFormats.h"

class TdxSpreadSheetControlFormatSettings;

class TdxSpreadSheetCSVFormatExportSettings {
 public:
  bool QuoteStringValues = true;
  bool UseDisplayValues = true;

  void Reset() { *this = TdxSpreadSheetCSVFormatExportSettings(); }
  void Assign(const TdxSpreadSheetCSVFormatExportSettings& ASource) { *this = ASource; }
};

// How CSV text is read and written. Reading and writing use the same separator and quote.
class TdxSpreadSheetCSVFormatSettings {
 public:
  // The code page of saved files: UTF-8 (written with its byte-order mark), UTF-16 little
  // endian, 1251 or 1252. Reading never uses it: it goes by the file's own mark or content.
  int32_t Encoding() const { return FEncoding; }
  // Raises ArgumentException for any other code page.
  void SetEncoding(int32_t ACodePage);
  Char ValueSeparator() const { return FValueSeparator; }
  // Raises ArgumentException for a line-break character or the quote itself.
  void SetValueSeparator(Char AValue);
  Char Quote() const { return FQuote; }
  void SetQuote(Char AValue);
  TdxSpreadSheetCSVFormatExportSettings& Export() { return FExport; }
  const TdxSpreadSheetCSVFormatExportSettings& Export() const { return FExport; }
  void SetExport(const TdxSpreadSheetCSVFormatExportSettings& AValue) { FExport.Assign(AValue); }

  void Reset() { *this = TdxSpreadSheetCSVFormatSettings(); }
  void Assign(const TdxSpreadSheetCSVFormatSettings& ASource) { *this = ASource; }

 private:
  int32_t FEncoding = 65001;
  Char FValueSeparator = u',';
  Char FQuote = u'"';
  TdxSpreadSheetCSVFormatExportSettings FExport;
};

// The process-wide defaults that every parser and writer copies when it is created.
TdxSpreadSheetCSVFormatSettings& dxSpreadSheetCSVFormatDefaultSettings();

// Splits CSV text into rows and values. The text stays the caller's and must outlive Parse.
class TdxSpreadSheetCSVCustomParser {
 public:
  TdxSpreadSheetCSVCustomParser(const Char* AChars, int64_t ACount);
  virtual ~TdxSpreadSheetCSVCustomParser() = default;
  TdxSpreadSheetCSVCustomParser(const TdxSpreadSheetCSVCustomParser&) = delete;
  TdxSpreadSheetCSVCustomParser& operator=(const TdxSpreadSheetCSVCustomParser&) = delete;

  void Parse();
  TdxSpreadSheetCSVFormatSettings& Settings() { return FSettings; }

 protected:
  virtual void DoRowBegin();
  virtual void DoRowEnd();
  virtual void DoValue(const String& /*AText*/, bool /*AQuoted*/) {}

  // Texts longer than this reach DoValue cut to it, with ValueCut true; a huge field is never
  // copied whole.
  int64_t FMaxValueLength = INT64_MAX;
  bool ValueCut() const { return FValueCut; }
  const Char* FChars;
  int64_t FCount;

 private:
  void Advance() {
    ++FChars;
    --FCount;
  }
  void StartValue();
  void EndValue(bool AEndedBySeparator);
  void SkipQuotedSection();

  TdxSpreadSheetCSVFormatSettings FSettings;
  const Char* FValueStart = nullptr;
  bool FValueHasEscapedQuote = false;
  bool FValueCut = false;
};

// Fills a sheet: a value per column, rows by line; empty values leave no cell.
class TdxSpreadSheetCSVReaderCustomParser : public TdxSpreadSheetCSVCustomParser {
 public:
  TdxSpreadSheetCSVReaderCustomParser(TdxSpreadSheetTableView* AView, int64_t ACount, const Char* AChars);
  ~TdxSpreadSheetCSVReaderCustomParser() override;

  bool KeepSourceNumberFormat = false;
  // Set when rows, columns or texts past the sheet's limits were dropped or cut.
  bool RowsDropped() const { return FRowsDropped; }
  bool ColumnsDropped() const { return FColumnsDropped; }
  bool TextsCut() const { return FTextsCut; }

 protected:
  void DoRowBegin() override;
  void DoRowEnd() override;
  void DoValue(const String& AText, bool AQuoted) override;
  virtual std::unique_ptr<TdxSpreadSheetControlFormatSettings> CreateFormatSettings();

  TdxSpreadSheetTableView* View() const { return FView; }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  std::unique_ptr<TdxSpreadSheetControlFormatSettings> FFormatSettings;
  TdxSpreadSheetTableRow* FRow = nullptr;
  int32_t FRowIndex = -1;
  int32_t FColumnIndex = -1;
  bool FRowsDropped = false;
  bool FColumnsDropped = false;
  bool FTextsCut = false;
};

// The file reader's parser: advances its filer's progress stage by the characters of every row.
class TdxSpreadSheetCSVReaderParser : public TdxSpreadSheetCSVReaderCustomParser {
 public:
  TdxSpreadSheetCSVReaderParser(TdxSpreadSheetTableView* AView, int64_t ACount, const Char* AChars,
                                TdxSpreadSheetCustomFilerProgressHelper& AProgress)
      : TdxSpreadSheetCSVReaderCustomParser(AView, ACount, AChars),
        FProgress(AProgress),
        FRowStartCount(ACount) {}

 protected:
  void DoRowEnd() override;

 private:
  TdxSpreadSheetCustomFilerProgressHelper& FProgress;
  int64_t FRowStartCount;
};

class TdxSpreadSheetCSVReader : public TdxSpreadSheetCustomReader {
 public:
  using TdxSpreadSheetCustomReader::TdxSpreadSheetCustomReader;

  // Files above this size are refused before anything is decoded.
  static constexpr int64_t MaxFileSize = int64_t{255} << 20;

  void ReadData() override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;
};

class TdxSpreadSheetCSVWriter : public TdxSpreadSheetCustomTextFormatWriter {
 public:
  TdxSpreadSheetCSVWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);

  TdxSpreadSheetCSVFormatSettings& Settings() { return FSettings; }
  int32_t Encoding() const override { return FSettings.Encoding(); }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) override;

 private:
  TdxSpreadSheetCSVFormatSettings FSettings;
};

class TdxSpreadSheetCSVTableViewWriter : public TdxSpreadSheetCustomTextFormatTableViewWriter {
 public:
  TdxSpreadSheetCSVTableViewWriter(TdxSpreadSheetCSVWriter* AOwner, TdxSpreadSheetTableView* AView,
                                   const TRect& AArea);

 protected:
  void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) override;
  virtual String GetCellValue(TdxSpreadSheetCell* ACell);

  const TdxSpreadSheetCSVFormatSettings& Settings() const { return FSettings; }

 private:
  TdxSpreadSheetCSVFormatSettings FSettings;
};

// ".csv", chosen by extension only (text has no signature to check).
class TdxSpreadSheetCSVFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override;
  String GetDescription() const override;
  String GetExt() const override { return u".csv"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

// Registers the text formats (CSV, then the HTM, HTML, TXT and XML exports) with the format
// registry once; later calls do nothing.
void dxSpreadSheetRegisterTextFormats();
