#pragma once

#include <memory>

#include "platform/core/String.h"
#include "spreadsheet/formats/TextFormatHtml.h"

// A text for XML content and attributes. A text of letters, digits, blanks and the plain
// punctuation "!", "(" to ";" and "_" stays as it is; any other text is written entirely as
// numeric character references, one per code point, leaving out the characters that XML 1.0
// does not allow (control characters, lone surrogates, U+FFFE and U+FFFF).
String EncodeXMLText(StringView AText);

// Saves the active sheet as an XML document of lines and cells with a list of cell styles and,
// when a target file is given, an XSL style sheet beside it that shows the document as a table
// in a browser. The same table walk, merged cells and styles as the HTML page, other markup.
class TdxSpreadSheetXMLFormatWriter : public TdxSpreadSheetHTMLFormatWriter {
 public:
  using TdxSpreadSheetHTMLFormatWriter::TdxSpreadSheetHTMLFormatWriter;

  String GetCellStyleClassName(TdxSpreadSheetCellStyleHandle* AStyle) override;
  // Creates or replaces the style sheet AFileName.
  virtual void WriteXSLFile(const String& AFileName);

  // "rgb(r,g,b)"; the none colour is white.
  static String ColorToXMLColor(TColor AColor);

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) override;
  void WriteDocumentHeader() override;
  void WriteDocumentFooter() override;
  String GetFormatDescription() const override;
};

class TdxSpreadSheetXMLFormatTableViewWriter : public TdxSpreadSheetHTMLFormatTableViewWriter {
 public:
  using TdxSpreadSheetHTMLFormatTableViewWriter::TdxSpreadSheetHTMLFormatTableViewWriter;

 protected:
  void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) override;
  // Every position is a cell of its own, with its column's width: no spans.
  void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn) override;
  // A cell element for every position but those merged areas cover.
  int64_t LeastSize(int64_t APositions, int64_t ARows) const override;
  void WriteRowFooter() override;
  void WriteRowHeader() override;
  void WriteTableFooter() override;
  void WriteTableHeader() override;
};

// ".xml", for saving only.
class TdxSpreadSheetXMLFormat : public TdxSpreadSheetCustomFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".xml"; }
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};
