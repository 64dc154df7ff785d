#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/Localizer.h"
#include "platform/core/Set.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace platform {
class XmlReader;
class XmlWriter;
}  // namespace platform

class TdxSpreadSheetCommentContainer;
class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetMergedCell;
class TdxSpreadSheetTableView;
class TdxSpreadSheetXMLSSReader;

// The namespaces of the vocabulary, by which names are matched whatever prefix a document
// gives them.
inline constexpr const char* dxXMLSSNamespaceSS = "urn:schemas-microsoft-com:office:spreadsheet";
inline constexpr const char* dxXMLSSNamespaceO = "urn:schemas-microsoft-com:office:office";
inline constexpr const char* dxXMLSSNamespaceX = "urn:schemas-microsoft-com:office:excel";
inline constexpr const char* dxXMLSSNamespaceHTML = "http://www.w3.org/TR/REC-html40";

// Every option but cpoSkipBlanks: what reading a whole document uses.
TdxSpreadSheetClipboardPasteOptions dxSpreadSheetXMLSSAllPasteOptions();

// The switch into and out of the document's notation: formulas and references in R1C1 style with
// the invariant locale's separators while a document is read or written; the workbook's own
// settings come back in every case.
class TdxSpreadSheetXMLSSNotationScope {
 public:
  explicit TdxSpreadSheetXMLSSNotationScope(TdxCustomSpreadSheet* ASpreadSheet);
  ~TdxSpreadSheetXMLSSNotationScope();
  TdxSpreadSheetXMLSSNotationScope(const TdxSpreadSheetXMLSSNotationScope&) = delete;
  TdxSpreadSheetXMLSSNotationScope& operator=(const TdxSpreadSheetXMLSSNotationScope&) = delete;

 private:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  std::unique_ptr<TdxSpreadSheetFormatSettings> FSavedSettings;
};

// The formulas of a document, compiled once every sheet and name exists. A formula that does not
// compile leaves its cell with its text and a warning; it never ends the reading.
using TdxSpreadSheetXMLSSFormulaAsTextInfoList = TdxSpreadSheetReaderFormulaAsTextInfoList;

// The attributes of the element a pull reader stands on, keyed by a fixed prefix for their
// namespace ("ss:", "x:", "o:", "html:"; none for no namespace) and their local name.
class TdxSpreadSheetXMLSSAttributes {
 public:
  void Read(platform::XmlReader& AReader);
  const std::string* Find(std::string_view AKey) const;
  bool Has(std::string_view AKey) const { return Find(AKey) != nullptr; }
  String Text(std::string_view AKey, const String& ADefault = String()) const;
  // A whole number that fits 64 bits, else ADefault.
  int64_t Integer(std::string_view AKey, int64_t ADefault) const;
  // A non-zero integer or "true" in any letter case.
  bool Boolean(std::string_view AKey, bool ADefault = false) const;
  // A number in invariant notation; false when missing or no number.
  bool Number(std::string_view AKey, double& AValue) const;

 private:
  std::vector<std::pair<std::string, std::string>> FItems;
};

// The key of the element a pull reader stands on, by namespace as for attributes.
std::string dxXMLSSElementKey(const platform::XmlReader& AReader);

// A DateTime cell's text, "yyyy-mm-ddThh:mm:ss.fff", and back. The writer gives the seconds as many
// decimals as the value needs to read back as the same number: whole milliseconds would move a
// time that a formula or a reader computed.
bool dxXMLSSTryParseDateTime(std::string_view AText, double& AValue);
std::string dxXMLSSDateTimeText(double AValue);

// Reads a workbook in the XML Spreadsheet 2003 vocabulary with a pull reader: styles, sheets
// (cells, values, formulas, merged cells, hyperlinks, rows and columns) and defined names. The
// document may carry no document type declaration; its size is capped before it is parsed.
class TdxSpreadSheetXMLSSReader : public TdxSpreadSheetCustomReader {
 public:
  TdxSpreadSheetXMLSSReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXMLSSReader() override;

  static constexpr int64_t MaxFileSize = int64_t{255} << 20;
  // Formatted texts nest their font elements no deeper than this.
  static constexpr int32_t MaxTextNesting = 64;

  void ReadData() override;

  // The cell style of an ss:ID, or none.
  TdxSpreadSheetCellStyleHandle* FindStyle(const String& AID) const;
  TdxSpreadSheetXMLSSFormulaAsTextInfoList& FormulasRefs() { return FFormulasRefs; }
  // Names met while reading; added once every sheet exists, so that they may refer to any.
  void AddPendingName(const String& ACaption, const String& AReference, TdxSpreadSheetCustomView* AScope);
  // A warning once per kind of damage.
  void WarnOnce(const platform::ResourceString& AText);

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;
  virtual void ReadStyles(platform::XmlReader& AReader);
  virtual void ReadStyle(platform::XmlReader& AReader);
  virtual void ReadNames(platform::XmlReader& AReader, TdxSpreadSheetCustomView* AScope);
  virtual void ReadWorksheet(platform::XmlReader& AReader);

 private:
  std::map<String, platform::CountedHandle<TdxSpreadSheetCellStyleHandle>> FStyles;
  struct TPendingName {
    String Caption;
    String Reference;
    TdxSpreadSheetCustomView* Scope;  // not owned
  };
  std::vector<TPendingName> FPendingNames;
  std::vector<const platform::ResourceString*> FWarned;
  TdxSpreadSheetXMLSSFormulaAsTextInfoList FFormulasRefs;
};

// Reads one "Table" element into a sheet from the position of a pull reader that stands on it,
// leaving the reader on its end: columns, then rows with their cells. Every row and column index
// is moved by Anchor (X columns, Y rows); what would land outside the grid is left out.
class TdxSpreadSheetXMLSSTableViewReader : public TdxSpreadSheetCustomFilerSubTask {
 public:
  TdxSpreadSheetXMLSSTableViewReader(TdxSpreadSheetXMLSSReader* AOwner, platform::XmlReader& ANode,
                                     TdxSpreadSheetTableView* AView);
  TdxSpreadSheetXMLSSTableViewReader(TdxSpreadSheetXMLSSReader* AOwner,
                                     const TdxSpreadSheetClipboardPasteOptions& AOptions,
                                     const TPoint& AAnchor, platform::XmlReader& ANode,
                                     TdxSpreadSheetTableView* AView);

  void Execute() override;

  TdxSpreadSheetTableView* View() const { return FView; }
  const TPoint& Anchor() const { return FAnchor; }
  const TdxSpreadSheetClipboardPasteOptions& Options() const { return FOptions; }

 protected:
  virtual void ReadTableProperties(const TdxSpreadSheetXMLSSAttributes& AAttributes);
  virtual void ReadColumn(const TdxSpreadSheetXMLSSAttributes& AAttributes, int32_t AIndex);
  virtual void ReadRow(const TdxSpreadSheetXMLSSAttributes& AAttributes, int32_t AIndex, bool AReadCells);
  virtual void ReadRowCells(int32_t ARowIndex);
  virtual void ReadCell(const TdxSpreadSheetXMLSSAttributes& AAttributes, int32_t ARow, int32_t AColumn);

 private:
  void ReadCellValue(const TdxSpreadSheetXMLSSAttributes& ACellAttributes, const String& AType,
                     TdxSpreadSheetCell* ACell);
  // The Comment element the reader stands on, for ACell: its author, visibility and text.
  void ReadComment(TdxSpreadSheetCell* ACell);
  String ReadCommentText();
  // The text of the Data element the reader stands on, with runs for its font elements.
  TdxSpreadSheetSharedString* ReadString(TdxSpreadSheetFontHandle* ADefaultFont, bool& AFormatted);

  TdxSpreadSheetXMLSSReader* FReader;  // not owned
  platform::XmlReader& FNode;
  TdxSpreadSheetTableView* FView;  // not owned
  TdxSpreadSheetClipboardPasteOptions FOptions;
  TPoint FAnchor{0, 0};
  // Hyperlinks this reading added, by cell; a sheet that had hyperlinks before is searched too.
  std::map<std::pair<int32_t, int32_t>, TdxSpreadSheetHyperlink*> FAddedHyperlinks;
  bool FHadHyperlinks = false;
};

// Writes a workbook in the XML Spreadsheet 2003 vocabulary, streamed: the styles the cells use
// are collected by a walk over the cells first, then the document is written in one pass.
class TdxSpreadSheetXMLSSWriter : public TdxSpreadSheetCustomWriter {
 public:
  TdxSpreadSheetXMLSSWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXMLSSWriter() override;

  void WriteData() override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;
  virtual bool CanWriteFormula(TdxSpreadSheetFormula* /*AFormula*/) { return true; }
  // The sheets and the area of each that is written; the base gives every sheet's used range.
  virtual void GetWorksheets(std::vector<std::pair<TdxSpreadSheetTableView*, TRect>>& AList);
  virtual void WriteDefinedNames(platform::XmlWriter& AWriter, TdxSpreadSheetCustomView* AScope);
  void WriteWorksheet(platform::XmlWriter& AWriter, TdxSpreadSheetTableView* AView, const TRect& AArea);

 private:
  // The style a cell is written with: its own, or for the top-left of a merged area its own with
  // the right and bottom lines of the area's bottom-right cell.
  TdxSpreadSheetCellStyleHandle* CellStyle(TdxSpreadSheetTableView* AView, TdxSpreadSheetCell* ACell,
                                           TdxSpreadSheetMergedCell* AMerged);
  int32_t StyleIndex(TdxSpreadSheetCellStyleHandle* AStyle);
  void CollectStyles(TdxSpreadSheetTableView* AView, const TRect& AArea);
  void WriteStyle(platform::XmlWriter& AWriter, int32_t AIndex);
  void WriteCell(platform::XmlWriter& AWriter, TdxSpreadSheetTableView* AView, const TRect& AArea,
                 TdxSpreadSheetCell* ACell);
  void WriteComment(platform::XmlWriter& AWriter, const TdxSpreadSheetCommentContainer& AComment);

  std::vector<platform::CountedHandle<TdxSpreadSheetCellStyleHandle>> FStyles;
  std::map<TdxSpreadSheetCellStyleHandle*, int32_t> FStyleIndex;
  std::map<std::pair<int32_t, int32_t>, TdxSpreadSheetHyperlink*> FHyperlinkCells;  // of the sheet written
};

// The vocabulary as a format class, for reading and writing streams and the clipboard. It is not
// registered: the vocabulary has no extension of its own among the workbook files.
class TdxSpreadSheetXMLSSFormat : public TdxSpreadSheetCustomFormat {
 public:
  bool CanCheckByContent() const override { return false; }
  String GetDescription() const override { return u"XML Spreadsheet 2003"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};
