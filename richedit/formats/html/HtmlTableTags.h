#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/formats/CssPropertyHolders.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/html/HtmlTagBase.h"
#include "richedit/model/formatting/WidthUnit.h"

class TdxHtmlImporter;

// A width read from an attribute, before it goes into the model's holders: a bare number is
// pixels, a CSS length is converted, a percentage gives fiftieths of a percent (held to 600 % for
// a table, 100 % for a cell); anything else leaves the width Auto. Sizes are held to 32 bits.
struct TdxHtmlWidth {
  TdxWidthUnitType Type = TdxWidthUnitType::Nil;
  int32_t Value = 0;
  TdxWidthUnitInfo Info() const { return TdxWidthUnitInfo(Type, Value); }
};

// The grid bookkeeping of one table being read, with the caption cells that follow the width of
// the first real row.
class TdxHtmlImportedTableInfo : public TdxImportedTableInfo {
 public:
  using TdxImportedTableInfo::TdxImportedTableInfo;
  std::vector<TdxTableCell*>& TableCaption() { return FTableCaption; }
  int32_t CaptionColSpan() const { return FCaptionColSpan; }
  // Every caption cell follows a new span; the first single column changes only the count.
  void SetCaptionColSpan(int32_t AValue);

  // The widths the table's col and colgroup elements give its grid columns, from the first; none
  // for a column they name without a width. Kept as runs of one width, one a col element, so
  // that spans cost nothing while tables nest; at most the grid's column limit, and at most
  // AColumns of them.
  std::vector<std::optional<TdxHtmlWidth>> ColumnWidths(int32_t AColumns) const;
  // A colgroup stands for its span of columns until a col of its own names them one by one.
  void OpenColumnGroup(int32_t ASpan, std::optional<TdxHtmlWidth> AWidth, bool AKeepOpen);
  void CloseColumnGroup() { FGroupOpen = false; }
  // A col, in the open colgroup when there is one, whose width it takes when it names none.
  void AddColumns(int32_t ASpan, std::optional<TdxHtmlWidth> AWidth);

 private:
  void AppendColumns(int32_t ASpan, const std::optional<TdxHtmlWidth>& AWidth);

  std::vector<TdxTableCell*> FTableCaption;  // cells of the table, not owned
  int32_t FCaptionColSpan = 0;
  struct TColumnRun {
    int32_t Span;
    std::optional<TdxHtmlWidth> Width;
  };
  std::vector<TColumnRun> FColumnRuns;
  int32_t FColumnCount = 0;
  bool FGroupOpen = false;
  bool FGroupHasCols = false;
  size_t FGroupStart = 0;
  std::optional<TdxHtmlWidth> FGroupWidth;
};

class TdxHtmlTablesImportHelper : public TdxTablesImportHelper {
 public:
  TdxHtmlTablesImportHelper(TdxPieceTable* APieceTable, TdxHtmlImporter* AImporter);
  TdxHtmlImportedTableInfo* HtmlTableInfo() const {
    return static_cast<TdxHtmlImportedTableInfo*>(TableInfo());
  }
  // A new cell at the end of the row, bound to nothing yet.
  TdxTableCell* AppendCell(TdxTableRow* ARow) { return TdxTablesImportHelper::CreateCellInRow(ARow); }
  // Tables and paragraphs are both allowed by the document.
  bool TablesAllowed() const;

 protected:
  std::unique_ptr<TdxImportedTableInfo> CreateTableInfo(TdxTable* ATable) override;
  // The cells the helper makes itself (those covered by a merge from above) hold a paragraph of
  // their own: a cell cannot be bound to nothing.
  TdxTableCell* CreateCellInRow(TdxTableRow* ARow) override;
  // A covered cell's paragraph is never shown: it keeps the document's default paragraph
  // formatting rather than that of the text around the table.
  int32_t CreateCoveredCell(int32_t AColumnIndex) override;
  void FixBrokenCells(TdxTable* ATable) override;

 private:
  // Ends the current paragraph when it holds anything; the one after it counts as used.
  void StartCellParagraph();
  void PadShortRows(TdxTable& ATable);
  // A cell that names no width of its own takes that of the columns it spans, when the col
  // elements give each of them one of a kind.
  void ApplyColumnWidths(TdxTable& ATable);

  TdxHtmlImporter* FImporter;  // not owned
};

class TdxTableTag : public TdxTagBase {
 public:
  explicit TdxTableTag(TdxHtmlImporter* AImporter);
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
  void AfterOpenTagProcess() override;
  bool ShouldAppendParagraph() const override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
  void DeleteOldOpenTag() override;
  void MergeTableCssProperties(const TdxCssProperties& AProperties) override;

  TdxHtmlTableProperties& TableProperties() { return FTableProperties; }
  bool TablesDisabled() const;
  // A table written directly inside a row or a caption: its rows join the enclosing table.
  bool TableNotCreated() const { return FTableNotCreated; }

 private:
  void SetDefaultTableProperties();
  bool IsTableWithoutCell() const;
  void ResetPositionForTable();
  TdxTableCell* GetParentCell() const;

  TdxHtmlTableProperties FTableProperties;
  bool FTableNotCreated = false;
  // The paragraph the table starts at, when its style asks for a page break before it.
  int32_t FPageBreakParagraph = -1;
};

class TdxTrTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
  void AfterOpenTagProcess() override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
  void DeleteOldOpenTag() override;
  void MergeTableCssProperties(const TdxCssProperties& AProperties) override;

  TdxHtmlTableRowProperties& RowProperties() { return FRowProperties; }
  TdxHtmlParagraphAlignment& Alignment() { return FAlignment; }
  bool TablesDisabled() const;

 private:
  void AddCellToEmptyRow();
  void LimitEmptyCellFontSize();

  TdxHtmlTableRowProperties FRowProperties;
  int32_t FStartParagraphIndex = -1;
  TdxHtmlParagraphAlignment FAlignment;
};

// What a td or th says of its cell; applied when the cell is made.
struct TdxHtmlCellAttributes {
  std::optional<TdxHtmlWidth> PreferredWidth;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
  bool NoWrap = false;
  std::optional<TdxVerticalAlignment> VerticalAlignment;
  std::optional<TdxAlphaColor> BackgroundColor;
  std::optional<TdxAlphaColor> BorderColor;
};

// col and colgroup: widths for the grid columns of the table they stand in. Neither goes on the
// tag stack (a col has no end; a colgroup's end only ends its group), so neither styles the text.
class TdxColTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  bool CanAppendToTagStack() const override { return false; }
  void ApplyProperties() override {}
  void ApplyTagProperties() override {}
  void FunctionalTagProcess() override;
  void AfterOpenTagProcess() override;

  std::optional<TdxHtmlWidth>& Width() { return FWidth; }
  int32_t& Span() { return FSpan; }

 private:
  TdxHtmlImportedTableInfo* ImportedTable() const;

  std::optional<TdxHtmlWidth> FWidth;
  int32_t FSpan = 1;
};

class TdxTableCellTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void AfterOpenTagProcess() override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
  bool TablesDisabled() const;

 protected:
  virtual TdxTableCell* CreateTableCell() = 0;
  virtual int32_t CalculateEndParagraphIndex();
  // Binds the last cell read to its paragraphs; false when nothing was bound.
  bool CloseCellRange(TdxTableCellTag& AStacked);

  int32_t FStartParagraphIndex = -1;
};

class TdxTdTag : public TdxTableCellTag {
 public:
  using TdxTableCellTag::TdxTableCellTag;
  // Spans past these read as these: larger ones only make the grid bookkeeping and the layout
  // work without showing anything more.
  static constexpr int32_t MaxColumnSpan = 1000;
  static constexpr int32_t MaxRowSpan = 65534;

  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
  void AfterOpenTagProcess() override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
  void DeleteOldOpenTag() override;
  int32_t GetStartIndexAllowedSearchScope() const override;
  void MergeTableCssProperties(const TdxCssProperties& AProperties) override;

  TdxHtmlCellAttributes& CellAttributes() { return FCell; }
  TdxHtmlParagraphAlignment& Alignment() { return FAlignment; }
  // The minimum row height a height attribute of the cell gave, for the cell's row.
  std::optional<int32_t>& CellRowHeight() { return FCellRowHeight; }

 protected:
  TdxTableCell* CreateTableCell() override;
  int32_t CalculateEndParagraphIndex() override;
  void ApplyCellProperties(TdxTableCell& ACell);

 private:
  TdxHtmlCellAttributes FCell;
  // The border parts of the rules and the style attribute that style this cell.
  TdxHtmlBordersProperties FCellBorders;
  TdxHtmlParagraphAlignment FAlignment;
  std::optional<int32_t> FCellRowHeight;
  int32_t FTablesCountOnOpen = 0;
  bool FTdTagWithoutOpenedTable = false;
};

class TdxThTag : public TdxTdTag {
 public:
  using TdxTdTag::TdxTdTag;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
};

class TdxCaptionTag : public TdxTableCellTag {
 public:
  using TdxTableCellTag::TdxTableCellTag;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }

 protected:
  TdxTableCell* CreateTableCell() override;
};
