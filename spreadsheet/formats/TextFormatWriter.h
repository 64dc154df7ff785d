#pragma once

#include <cstdint>
#include <memory>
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
// does too unless the write is being abandoned by an exception.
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
  void WriteLine() { Write(u"\r\n"); }
  void Flush();

 private:
  platform::Stream& FStream;
  int32_t FCodePage;
  bool FUnicode;
  // How the encoding writes ASCII characters, for the converter's fast path.
  enum class TAsciiLayout : uint8_t { Converted, OneByte, TwoBytesLE };
  TAsciiLayout FAsciiLayout = TAsciiLayout::Converted;
  std::vector<uint8_t> FBuffer;
};

class TdxSpreadSheetCustomTextFormatTableViewWriter;

// Base of every writer that turns one sheet into text: the document's header, content and
// footer in this order, on a stream writer that exists only while WriteData runs. A cell's text is
// formatted for the cell it writes (TransientDisplayText) and no display value is kept in the
// workbook, so an export's heap stays flat whatever the sheet's size.
class TdxSpreadSheetCustomTextFormatWriter : public TdxSpreadSheetCustomWriter {
 public:
  TdxSpreadSheetCustomTextFormatWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);

  void WriteData() override;
  // Writes an area of a sheet through the format's table-view writer; only while WriteData runs.
  void WriteTableView(TdxSpreadSheetTableView* AView, const TRect& AArea);

  bool WriteEncodingPreamble() const { return FWriteEncodingPreamble; }
  void SetWriteEncodingPreamble(bool AValue) { FWriteEncodingPreamble = AValue; }
  TdxSpreadSheetStreamWriter* StreamWriter() const { return FStreamWriter.get(); }
  // A code page of platform/text; the base gives the legacy code page.
  virtual int32_t Encoding() const;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;
  virtual std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) = 0;
  // The active sheet from A1 to the right and bottom edge of its used range.
  virtual void WriteContent();
  virtual void WriteDocumentFooter() {}
  virtual void WriteDocumentHeader() {}

 private:
  bool FWriteEncodingPreamble = true;
  std::unique_ptr<TdxSpreadSheetStreamWriter> FStreamWriter;
};

// Walks an area of a sheet row by row and hands every position, filled or blank, to WriteCell.
// Rows are separated by one line break; nothing follows the last existing row of the area. A row
// ends with its last existing cell unless a writer asks for the blanks after it
// (EnumBlankCellsInTheEndOfLine): the text of a sheet with a cell in its last column then costs
// the rows and cells it holds, not the area they span.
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

 protected:
  // ACell is nil for a blank position.
  virtual void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) = 0;
  // ARow is nil for a row that does not exist; its item is nil for a plain row of one cell.
  virtual void WriteRow(int32_t ARowIndex, const TdxSpreadSheetTableRows::TRowEntry* ARow);

  bool FEnumBlankCellsInTheEndOfLine = false;

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  TRect FArea;
  TdxSpreadSheetStreamWriter* FStreamWriter;  // the owner's
  bool FMemorySavingMode = false;
};
