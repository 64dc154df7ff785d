#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/formats/TextFormatWriter.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

class TdxSpreadSheetHyperlink;
class TdxSpreadSheetFormattedSharedString;
class TdxSpreadSheetMergedCell;

// A text for HTML content and double-quoted attributes: CR LF and LF become one break, blanks at
// either end become non-breaking spaces, and the characters that start markup are escaped, so no
// cell text can open a tag or leave an attribute.
String EncodeHTMLText(StringView AText);
// "#RRGGBB"; the none colour is "transparent".
String ColorToHTMLColor(TColor AColor);
// Only addresses whose scheme is http, https, mailto or file become links in exported pages; any
// other text (a script address above all) stays plain text.
bool dxSpreadSheetIsExportableLinkTarget(StringView AValue);

// The line drawn between two neighbouring cells on ASide of the first: the heavier style wins; on
// a tie the neighbour's, when this cell's colour is the default colour.
void GetPrevailingBorder(TcxBorder ASide, const TdxSpreadSheetBordersHandle& AOwn,
                         const TdxSpreadSheetBordersHandle& ANeighbour, TdxSpreadSheetCellBorderStyle& AStyle,
                         TColor& AColor);

class TdxSpreadSheetHTMLFormatTableViewWriter;

// Saves the active sheet as an HTML 4.0 page: one table whose cells carry CSS classes made from
// their styles, merged cells as spans, rich text as spans and hyperlinks as links. The CSS rules
// are collected aside while the table is written and inserted into the page's head at the end.
class TdxSpreadSheetHTMLFormatWriter : public TdxSpreadSheetCustomTextFormatWriter {
 public:
  TdxSpreadSheetHTMLFormatWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetHTMLFormatWriter() override;

  void WriteData() override;
  int32_t Encoding() const override;
  // Every row of the area written to its right edge, blank positions as empty cells (see
  // TdxSpreadSheetCustomTextFormatTableViewWriter::SetWriteWholeArea).
  void SetWriteWholeArea(bool AValue) { FWriteWholeArea = AValue; }

  // Pictures and other companion files are written beside TargetFileName only when it is set; a
  // page written to any other stream leaves them out.
  // The folder (with a trailing "/") and the relative name of the next picture file; false, and
  // nothing counted, without a target file.
  bool GetImageFileName(String& AFolder, String& AFileName);

  virtual String GetFontStyleClassName(TdxSpreadSheetFontHandle* AFont);
  virtual String GetCellStyleClassName(TdxSpreadSheetCellStyleHandle* AStyle);

  // The colours that "default" stands for: the sheet's background and text.
  TColor ContentColor() const { return FContentColor; }
  TColor ContentTextColor() const { return FContentTextColor; }
  // The grid line colour of the active sheet, or clNone when it shows no grid lines.
  TColor GridLineColor() const;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) override;
  void WriteDocumentHeader() override;
  void WriteDocumentFooter() override;
  String GetFormatDescription() const override;
  virtual void WriteDefaultStyles();
  // Takes the position in the page where the collected rules go.
  void MarkStylesPosition();

  TdxSpreadSheetStreamWriter& StylesWriter() const { return *FStylesWriter; }

  std::map<TdxSpreadSheetCellStyleHandle*,
           std::pair<platform::CountedHandle<TdxSpreadSheetCellStyleHandle>, String>>
      FStyleMap;
  std::map<TdxSpreadSheetFontHandle*, std::pair<platform::CountedHandle<TdxSpreadSheetFontHandle>, String>>
      FFontMap;
  int32_t FGraphicCount = 0;
  bool FWriteWholeArea = false;

 private:
  void InsertStreamData();
  // ".name { ... }" in the collected rules, the declarations written by ADeclarations.
  void WriteClassRule(const String& AName,
                      const std::function<void(TdxSpreadSheetStreamWriter&)>& ADeclarations);
  // The CSS declarations of a cell style's class, without the braces.
  String CellStyleDeclarations(TdxSpreadSheetCellStyleHandle* AStyle);

  std::unordered_map<String, String> FClassByDeclarations;

  std::unique_ptr<platform::MemoryStream> FStylesStream;
  std::unique_ptr<TdxSpreadSheetStreamWriter> FStylesWriter;
  int64_t FStylesPositionInStream = -1;
  TColor FContentColor = 0xFFFFFF;
  TColor FContentTextColor = 0;
};

class TdxSpreadSheetHTMLFormatTableViewWriter : public TdxSpreadSheetCustomTextFormatTableViewWriter {
 public:
  TdxSpreadSheetHTMLFormatTableViewWriter(TdxSpreadSheetHTMLFormatWriter* AOwner,
                                          TdxSpreadSheetTableView* AView, const TRect& AArea);
  ~TdxSpreadSheetHTMLFormatTableViewWriter() override;

  void Execute() override;

 protected:
  TdxSpreadSheetHTMLFormatWriter& Writer() const { return *FWriter; }

  void WriteCell(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell) override;
  // Neighbouring blank positions of one class (outside merged areas and without a link) as one
  // cell spanning their columns: a row of a cell in its first column and one in its last costs
  // two cells and a span, not 16,384 cells.
  void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn) override;
  void WriteRow(int32_t ARowIndex, const TdxSpreadSheetTableRows::TRowEntry* ARow) override;
  // The right edge of the last merged area that starts in the row.
  int32_t RowEndBeyondCells(int32_t ARowIndex) const override;
  virtual void PrepareContainers() {}
  virtual void PrepareHyperlinks();
  virtual void WriteFloatContainers() {}
  virtual void WriteRowFooter();
  virtual void WriteRowHeader();
  virtual void WriteTableFooter();
  virtual void WriteTableHeader();

  // The class of a position's style with the lines it shares with its right and lower
  // neighbours decided, so that a page shows every line once.
  String GetCellClassName(int32_t ARowIndex, int32_t AColumnIndex, TdxSpreadSheetCell* ACell);
  // The merged area whose top-left is the position, none for an unmerged position; ACovered is
  // set for a position inside a merged area that is not its top-left.
  TdxSpreadSheetMergedCell* FindMergedCell(int32_t ARowIndex, int32_t AColumnIndex, bool& ACovered) const;
  TdxSpreadSheetHyperlink* FindHyperlink(int32_t ARowIndex, int32_t AColumnIndex) const;
  void WriteCellContent(TdxSpreadSheetCell* ACell, TdxSpreadSheetHyperlink* AHyperlink);
  void WriteFormattedText(const TdxSpreadSheetFormattedSharedString& AString);
  String WrapInHyperlink(TdxSpreadSheetHyperlink* AHyperlink, const String& AText) const;
  // The columns whose style differs from the column before them, in order; found once a write.
  const std::vector<int32_t>& ColumnStyleChanges();

  int32_t FCurrentRowSize = 0;

 private:
  TdxSpreadSheetHTMLFormatWriter* FWriter;  // not owned
  std::map<std::pair<int32_t, int32_t>, TdxSpreadSheetHyperlink*> FHyperlinkCells;
  // The class of each combination of a style and its right and lower neighbours' styles met so
  // far: the borders between cells are decided once per combination, not once per cell.
  struct TClassKey {
    TdxSpreadSheetCellStyleHandle* Own;
    TdxSpreadSheetCellStyleHandle* Right;
    TdxSpreadSheetCellStyleHandle* Bottom;
    auto operator<=>(const TClassKey&) const = default;
  };
  struct TClassEntry {
    platform::CountedHandle<TdxSpreadSheetCellStyleHandle> Own, Right, Bottom;
    String Name;
  };
  std::map<TClassKey, TClassEntry> FClassCache;
  std::vector<int32_t> FColumnStyleChanges;
  bool FColumnStyleChangesKnown = false;
};

// ".html" and, as its descendant, ".htm": for saving only.
class TdxSpreadSheetHTMLFormat : public TdxSpreadSheetCustomFormat {
 public:
  String GetDescription() const override;
  String GetExt() const override { return u".html"; }
  TdxSpreadSheetCustomWriterClass GetWriter() const override;
};

class TdxSpreadSheetHTMFormat : public TdxSpreadSheetHTMLFormat {
 public:
  String GetExt() const override { return u".htm"; }
};
