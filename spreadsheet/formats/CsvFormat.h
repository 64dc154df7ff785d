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
  // Reading: a quoted value that reads as a number or a date in the workbook's settings
  // ("1,234.50" as the writer quotes a grouped number) is that number unless this is set; then
  // every quoted value stays text.
  bool QuotedValuesAsText() const { return FQuotedValuesAsText; }
  void SetQuotedValuesAsText(bool AValue) { FQuotedValuesAsText = AValue; }
  TdxSpreadSheetCSVFormatExportSettings& Export() { return FExport; }
  const TdxSpreadSheetCSVFormatExportSettings& Export() const { return FExport; }
  void SetExport(const TdxSpreadSheetCSVFormatExportSettings& AValue) { FExport.Assign(AValue); }

  void Reset() { *this = TdxSpreadSheetCSVFormatSettings(); }
  void Assign(const TdxSpreadSheetCSVFormatSettings& ASource) { *this = ASource; }

 private:
  int32_t FEncoding = 65001;
  Char FValueSeparator = u',';
  Char FQuote = u'"';
  bool FQuotedValuesAsText = false;
  TdxSpreadSheetCSVFormatExportSettings FExport;
};

// The process-wide defaults that every parser and writer copies when it is created.
TdxSpreadSheetCSVFormatSettings& dxSpreadSheetCSVFormatDefaultSettings();

// Splits CSV text into rows and values. The text comes in pieces of any size (a value, a quote
// pair or a line break may span two pieces), and a value is kept only up to FMaxValueLength
// characters however long it is in the text, so that reading needs memory for a piece and a
// value, not for the whole text.
class TdxSpreadSheetCSVCustomParser {
 public:
  TdxSpreadSheetCSVCustomParser();
  virtual ~TdxSpreadSheetCSVCustomParser() = default;
  TdxSpreadSheetCSVCustomParser(const TdxSpreadSheetCSVCustomParser&) = delete;
  TdxSpreadSheetCSVCustomParser& operator=(const TdxSpreadSheetCSVCustomParser&) = delete;

  // The next piece of the text.
  void Parse(const Char* AChars, int64_t ACount);
  void Parse(StringView AText) { Parse(AText.data(), static_cast<int64_t>(AText.size())); }
  // The text has ended: the last row ends (nothing when no character came at all).
  void Finish();
  TdxSpreadSheetCSVFormatSettings& Settings() { return FSettings; }
  // Characters parsed so far.
  int64_t Consumed() const { return FConsumed; }

 protected:
  virtual void DoRowBegin();
  virtual void DoRowEnd();
  virtual void DoValue(const String& /*AText*/, bool /*AQuoted*/) {}

  // Texts longer than this reach DoValue cut to it, with ValueCut true; a huge field is never
  // kept whole.
  int64_t FMaxValueLength = INT64_MAX;
  bool ValueCut() const { return FValueCut; }

 private:
  enum class TState : uint8_t { Value, QuoteOpened, Quoted, QuoteInQuoted, AfterSeparator, AfterCR };

  void Step(Char AChar);
  void StartValue();
  void Keep(Char AChar);
  void EndValue(bool AEndedBySeparator);

  TdxSpreadSheetCSVFormatSettings FSettings;
  TState FState = TState::Value;
  bool FStarted = false;
  int64_t FConsumed = 0;
  // The value so far as written (quotes and all): its first characters, enough for the longest
  // text kept; how long it is; its last character; whether all characters not kept are blanks.
  String FRaw;
  int64_t FRawLength = 0;
  Char FRawLast = 0;
  bool FUnkeptAllBlank = true;
  bool FValueHasEscapedQuote = false;
  bool FValueCut = false;
};

// Fills a sheet: a value per column, rows by line; empty values leave no cell.
class TdxSpreadSheetCSVReaderCustomParser : public TdxSpreadSheetCSVCustomParser {
 public:
  explicit TdxSpreadSheetCSVReaderCustomParser(TdxSpreadSheetTableView* AView);
  ~TdxSpreadSheetCSVReaderCustomParser() override;

  bool KeepSourceNumberFormat = false;
  // The values come from a file, which another program wrote in its own conventions rather than
  // the user's: a number in the plain invariant form ("-43893.80", "1.5E-3") is that number
  // whatever the decimal separator of the settings (unless the value separator is the dot), and
  // a day and a month without a year ("18.07") is no date. Full dates and the settings' own
  // numbers read as typed text does. Pasted text keeps the settings' rules, as typing does.
  bool FileConventions = false;
  // The cell of the first value (X column, Y row): a pasted text starts where it is dropped.
  TPoint Origin{0, 0};
  // Cells are made through the sheet, so that an undo step of the caller takes them back (a
  // paste); a file load makes them directly.
  bool CreateCellsThroughView = false;
  // Set when rows, columns or texts past the sheet's limits were dropped or cut.
  bool RowsDropped() const { return FRowsDropped; }
  bool ColumnsDropped() const { return FColumnsDropped; }
  bool TextsCut() const { return FTextsCut; }

 protected:
  void DoRowBegin() override;
  void DoValue(const String& AText, bool AQuoted) override;
  virtual std::unique_ptr<TdxSpreadSheetControlFormatSettings> CreateFormatSettings();

  TdxSpreadSheetTableView* View() const { return FView; }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  std::unique_ptr<TdxSpreadSheetControlFormatSettings> FFormatSettings;
  int32_t FRowIndex = -1;
  int32_t FColumnIndex = -1;
  bool FRowsDropped = false;
  bool FColumnsDropped = false;
  bool FTextsCut = false;
};

// The file reader's parser: advances its filer's progress stage by the characters of every row.
class TdxSpreadSheetCSVReaderParser : public TdxSpreadSheetCSVReaderCustomParser {
 public:
  TdxSpreadSheetCSVReaderParser(TdxSpreadSheetTableView* AView,
                                TdxSpreadSheetCustomFilerProgressHelper& AProgress)
      : TdxSpreadSheetCSVReaderCustomParser(AView), FProgress(AProgress) {
    FileConventions = true;
  }

 protected:
  void DoRowEnd() override;

 private:
  TdxSpreadSheetCustomFilerProgressHelper& FProgress;
  int64_t FRowStart = 0;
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
  String GetFormatDescription() const override;
  bool WritesValuesOnly() const override { return true; }

 private:
  TdxSpreadSheetCSVFormatSettings FSettings;
};

class TdxSpreadSheetCSVTableViewWriter : public TdxSpreadSheetCustomTextFormatTableViewWriter {
 public:
  TdxSpreadSheetCSVTableViewWriter(TdxSpreadSheetCSVWriter* AOwner, TdxSpreadSheetTableView* AView,
                                   const TRect& AArea);

 protected:
  void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) override;
  // Their separators, written in one go.
  void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn) override;
  // A separator between every two positions of a row.
  int64_t LeastSize(int64_t APositions, int64_t ARows) const override;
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
