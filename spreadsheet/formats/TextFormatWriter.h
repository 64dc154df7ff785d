#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"
#include "spreadsheet/model/TableItems.h"

// The code page of text without a byte-order mark or UTF-8: 1251 where the interface speaks
// Russian (or, with the interface's English defaults, under a Russian system locale), else 1252.
int32_t dxSpreadSheetLegacyTextCodePage();

class TdxSpreadSheetCell;
class TdxSpreadSheetTableRow;
class TdxSpreadSheetTableView;

// Writes text to a stream in one encoding (a code page number of platform/text). The encoding's
// byte-order mark goes first when asked for and the stream is still at position 0. Bytes are
// collected and handed to the stream in blocks; Flush hands over the rest, and the destructor
// does too unless the write is being abandoned by an exception. With a largest size set, a block
// that would take the text past it is not handed over: EdxSpreadSheetError says why instead.
class TdxSpreadSheetStreamWriter {
 public:
  TdxSpreadSheetStreamWriter(platform::Stream& AStream, bool AWritePreamble, int32_t ACodePage);
  ~TdxSpreadSheetStreamWriter();
  TdxSpreadSheetStreamWriter(const TdxSpreadSheetStreamWriter&) = delete;
  TdxSpreadSheetStreamWriter& operator=(const TdxSpreadSheetStreamWriter&) = delete;

  int32_t CodePage() const { return FCodePage; }
  // True when the encoding keeps every character of AText.
  bool CanEncode(StringView AText) const;
  // Characters the encoding lacks raise EdxSpreadSheetError; use CanEncode first to report them
  // in terms of the document.
  void Write(StringView AText);
  void Write(Char AChar) { Write(StringView(&AChar, 1)); }
  // AChar ACount times, encoded once.
  void Write(Char AChar, int64_t ACount);
  void WriteLine() { Write(u"\r\n"); }
  void Flush();

  // The bytes of the text so far, the preamble included, whether handed over or not.
  int64_t Size() const { return FHandedOver + static_cast<int64_t>(FBuffer.size()); }
  // The largest text (bytes) and the message of EdxSpreadSheetError for a larger one.
  void SetMaxSize(int64_t AMaxSize, String ATooLargeMessage);

 private:
  platform::Stream& FStream;
  int32_t FCodePage;
  bool FUnicode;
  // How the encoding writes ASCII characters, for the converter's fast path.
  enum class TAsciiLayout : uint8_t { Converted, OneByte, TwoBytesLE };
  TAsciiLayout FAsciiLayout = TAsciiLayout::Converted;
  std::vector<uint8_t> FBuffer;
  int64_t FHandedOver = 0;
  int64_t FMaxSize = INT64_MAX;
  String FTooLargeMessage;
};

class TdxSpreadSheetCustomTextFormatTableViewWriter;

// Base of every writer that turns one sheet into text: the document's header, content and
// footer in this order, on a stream writer that exists only while WriteData runs. A cell's text is
// formatted for the cell it writes (TransientDisplayText) and no display value is kept in the
// workbook, so an export's heap stays flat whatever the sheet's size. A save to a file
// (TargetFileName set) is refused, saying so, when its text would be larger than MaxFileSize: a
// sheet of a few cells far apart can stand for gigabytes of separators and blanks.
class TdxSpreadSheetCustomTextFormatWriter : public TdxSpreadSheetCustomWriter {
 public:
  TdxSpreadSheetCustomTextFormatWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);

  void WriteData() override;
  // Writes an area of a sheet through the format's table-view writer; only while WriteData runs.
  // With AValuesOnly, each row ends with its last cell that holds a value (see WritesValuesOnly).
  void WriteTableView(TdxSpreadSheetTableView* AView, const TRect& AArea, bool AValuesOnly = false);

  bool WriteEncodingPreamble() const { return FWriteEncodingPreamble; }
  void SetWriteEncodingPreamble(bool AValue) { FWriteEncodingPreamble = AValue; }
  TdxSpreadSheetStreamWriter* StreamWriter() const { return FStreamWriter.get(); }
  // A code page of platform/text; the base gives the legacy code page.
  virtual int32_t Encoding() const;

  // The largest text a save to a file may write (bytes): 512 MB, the bound the clipboard puts on
  // a copy's text.
  static int64_t MaxFileSize();
  static void SetMaxFileSize(int64_t AValue);
  // MaxFileSize for a save to a file; no bound for a write to a stream of the caller's.
  int64_t MaxSize() const;
  // Raises EdxSpreadSheetError with the too-large message when a text of ASize bytes is larger
  // than MaxSize.
  void CheckSize(int64_t ASize) const;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;
  virtual std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) = 0;
  // The active sheet from A1 to the right and bottom edge of its used range; for a format that
  // writes values only, to the last column and row that hold a value.
  virtual void WriteContent();
  // True for a format that carries the values alone (CSV, TXT): a cell with only a style of its
  // own (a value deleted, its date format kept) is no value, so a save of the sheet writes it as a
  // blank between values and not at all after the last value of its row or of the sheet. Formats
  // that show styles (HTML) write such a cell as the sheet has it.
  virtual bool WritesValuesOnly() const { return false; }
  virtual void WriteDocumentFooter() {}
  virtual void WriteDocumentHeader() {}
  // The format's name in the too-large message.
  virtual String GetFormatDescription() const = 0;

 private:
  String TooLargeMessage() const;

  bool FWriteEncodingPreamble = true;
  std::unique_ptr<TdxSpreadSheetStreamWriter> FStreamWriter;
};

// Walks an area of a sheet row by row and hands every position, filled or blank, to WriteCell;
// the blank positions between two cells go to WriteBlankCells as one run, which a format with a
// short form for them (HTML's column spans) writes at the run's cost, not its width. Rows are
// separated by one line break; nothing follows the last existing row of the area. A row ends with
// its last existing cell unless a writer asks for the blanks after it
// (EnumBlankCellsInTheEndOfLine): the text of a sheet with a cell in its last column then costs
// the rows and cells it holds, not the area they span. Before the walk, the least size the
// positions take (LeastSize) is checked against the owner's bound, so that a text too large for
// it is refused before anything is written.
class TdxSpreadSheetCustomTextFormatTableViewWriter : public TdxSpreadSheetCustomFilerSubTask {
 public:
  TdxSpreadSheetCustomTextFormatTableViewWriter(TdxSpreadSheetCustomTextFormatWriter* AOwner,
                                                TdxSpreadSheetTableView* AView, const TRect& AArea);

  void Execute() override;

  TdxSpreadSheetTableView* View() const { return FView; }
  const TRect& Area() const { return FArea; }
  TdxSpreadSheetStreamWriter& StreamWriter() const { return *FStreamWriter; }
  bool MemorySavingMode() const { return FMemorySavingMode; }
  bool EnumBlankCellsInTheEndOfLine() const { return FEnumBlankCellsInTheEndOfLine; }
  // Each row ends with its last cell that holds a value: the cells after it, blank but styled,
  // are not written.
  bool EndRowsAtLastValue() const { return FEndRowsAtLastValue; }
  void SetEndRowsAtLastValue(bool AValue) { FEndRowsAtLastValue = AValue; }
  // Every row of the area and every column of each row is written, the blank ones too: the
  // rectangle a copy of a range gives another program.
  void SetWriteWholeArea(bool AValue) {
    FEnumBlankCellsInTheEndOfLine = AValue;
    FWriteRowsToTheAreaBottom = AValue;
  }

 protected:
  // ACell is nil for a blank position.
  virtual void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) = 0;
  // The blank positions AFirstColumn to ALastColumn of a row; the base hands each to WriteCell.
  virtual void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn);
  // ARow is nil for a row that does not exist; its item is nil for a plain row of one cell.
  virtual void WriteRow(int32_t ARowIndex, const TdxSpreadSheetTableRows::TRowEntry* ARow);
  // The last column a row must reach past its cells (FArea.Left - 1 for none): a format that
  // writes a merged area once, at its top-left, ends no row before an area that starts in it, or
  // the rows below it would skip the columns it covers.
  virtual int32_t RowEndBeyondCells(int32_t /*ARowIndex*/) const { return FArea.Left - 1; }
  // The bytes that APositions positions in ARows rows take at the least, filled or blank; the
  // base counts none.
  virtual int64_t LeastSize(int64_t /*APositions*/, int64_t /*ARows*/) const { return 0; }
  // While WriteRow runs: the row below the one written, when it has cells or an item.
  const TdxSpreadSheetTableRows::TRowEntry* NextRow() const { return FNextRow ? &*FNextRow : nullptr; }

  bool FEnumBlankCellsInTheEndOfLine = false;
  // Every row of the area is written, the blank ones after the last existing row too (with
  // FEnumBlankCellsInTheEndOfLine: the whole rectangle).
  bool FWriteRowsToTheAreaBottom = false;

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  TRect FArea;
  // The positions the rows of the area hold, the blanks before their last cells included.
  void CheckLeastSize() const;
  // The column of the last cell of ARow that is written (FArea.Left - 1 for none).
  int32_t LastWrittenColumn(const TdxSpreadSheetTableRows::TRowEntry& ARow) const;

  bool FEndRowsAtLastValue = false;

  TdxSpreadSheetCustomTextFormatWriter* FTextWriter;  // the owner
  TdxSpreadSheetStreamWriter* FStreamWriter;          // the owner's
  bool FMemorySavingMode = false;
  std::optional<TdxSpreadSheetTableRows::TRowEntry> FNextRow;
};
