#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ShadingPattern.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableInfo.h"

class TdxBorderInfo;
class TdxPieceTable;
class TdxSimplePieceTable;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// What the readers have seen but not yet turned into model objects: bookmarks and range
// permissions whose end has not been read, fields between their marks, the input position and
// the grid bookkeeping of tables being read. Records that do not validate are dropped.

// An interval read from a file, in log positions of the piece table being read; -1 until read.
class TdxImportBookmarkInfoCore {
 public:
  virtual ~TdxImportBookmarkInfoCore() = default;
  int32_t Start() const { return FStart; }
  void SetStart(int32_t AValue) { FStart = AValue; }
  int32_t End() const { return FEnd; }
  void SetEnd(int32_t AValue) { FEnd = AValue; }
  // False for a negative end or start; otherwise puts them in order, clamps both to at most one
  // past the piece table's end position, and is true.
  virtual bool Validate(const TdxSimplePieceTable& APieceTable);

 protected:
  bool ValidateInterval(int32_t ADocumentEndLogPosition);

 private:
  int32_t FStart = -1;
  int32_t FEnd = -1;
};

class TdxImportBookmarkInfo : public TdxImportBookmarkInfoCore {
 public:
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  // Also false for no name or a name among AExistingNames (the piece table's bookmarks).
  bool Validate(const TdxSimplePieceTable& APieceTable, const std::set<String>& AExistingNames);
  bool Validate(const TdxSimplePieceTable& APieceTable) override { return Validate(APieceTable, {}); }

 private:
  String FName;
};

class TdxImportRangePermissionInfo : public TdxImportBookmarkInfoCore {
 public:
  // The user name and group that the model's range permission receives.
  TdxRangePermissionInfo& PermissionInfo() { return FPermissionInfo; }
  const TdxRangePermissionInfo& PermissionInfo() const { return FPermissionInfo; }
  const String& UserName() const { return FPermissionInfo.UserName(); }
  void SetUserName(const String& AValue) { FPermissionInfo.SetUserName(AValue); }
  const String& Group() const { return FPermissionInfo.Group(); }
  void SetGroup(const String& AValue) { FPermissionInfo.SetGroup(AValue); }
  // False without user and group, and for an interval that is empty or ends before it starts
  // (a permission is not put in order, unlike a bookmark).
  bool Validate(const TdxSimplePieceTable& APieceTable) override;

 private:
  TdxRangePermissionInfo FPermissionInfo;
};

// The input position of a reader: besides the character formatting of the text, what the next
// paragraph mark will receive, its tab stops and frame included. The frame starts empty, with no
// property in use, so a paragraph read without one gets none.
class TdxImportInputPosition : public TdxInputPosition {
 public:
  explicit TdxImportInputPosition(TdxSimplePieceTable* APieceTable);

  TdxCharacterFormattingBase& ParagraphMarkCharacterFormatting() const {
    return *FParagraphMarkCharacterFormatting;
  }
  TdxParagraphFormattingBase& ParagraphFormatting() const { return *FParagraphFormatting; }
  TdxParagraphFrameFormattingBase& ParagraphFrameFormatting() const { return *FParagraphFrameFormatting; }
  TdxTabFormattingInfo& ParagraphTabs() { return FParagraphTabs; }
  const TdxTabFormattingInfo& ParagraphTabs() const { return FParagraphTabs; }
  int32_t ParagraphStyleIndex() const { return FParagraphStyleIndex; }
  void SetParagraphStyleIndex(int32_t AValue) { FParagraphStyleIndex = AValue; }
  int32_t ParagraphMarkCharacterStyleIndex() const { return FParagraphMarkCharacterStyleIndex; }
  void SetParagraphMarkCharacterStyleIndex(int32_t AValue) { FParagraphMarkCharacterStyleIndex = AValue; }
  int32_t TableCellStyleIndex() const { return FTableCellStyleIndex; }
  void SetTableCellStyleIndex(int32_t AValue) { FTableCellStyleIndex = AValue; }
  bool IsContainsParagraphFrame() const { return FIsContainsParagraphFrame; }
  void SetIsContainsParagraphFrame(bool AValue) { FIsContainsParagraphFrame = AValue; }

 private:
  std::unique_ptr<TdxCharacterFormattingBase> FParagraphMarkCharacterFormatting;
  std::unique_ptr<TdxParagraphFormattingBase> FParagraphFormatting;
  std::unique_ptr<TdxParagraphFrameFormattingBase> FParagraphFrameFormatting;
  TdxTabFormattingInfo FParagraphTabs;
  int32_t FParagraphStyleIndex = 0;
  int32_t FParagraphMarkCharacterStyleIndex = 0;
  int32_t FTableCellStyleIndex = 0;
  bool FIsContainsParagraphFrame = false;
};

// A dictionary by name that owns its records and keeps the order they were read in. A second
// record with a name already present is refused, so a repeated bookmark start in a file cannot
// replace the first one.
template <typename TInfo>
class TdxImportNamedInfos {
 public:
  // The record for the name, made when there is none.
  TInfo& GetOrAdd(const String& AName) {
    if (TInfo* found = Find(AName)) return *found;
    FIndex.emplace(AName, FItems.size());
    FItems.emplace_back(AName, std::make_unique<TInfo>());
    return *FItems.back().second;
  }
  // By an index of the names, so a file with many records costs no search through all of them.
  TInfo* Find(const String& AName) const {
    const auto found = FIndex.find(AName);
    return found == FIndex.end() ? nullptr : FItems[found->second].second.get();
  }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TInfo& Items(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)).second; }

 private:
  std::vector<std::pair<String, std::unique_ptr<TInfo>>> FItems;
  std::unordered_map<String, size_t> FIndex;
};

class TdxImportPieceTableInfoBase {
 public:
  explicit TdxImportPieceTableInfoBase(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxImportPieceTableInfoBase() = default;
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxImportNamedInfos<TdxImportBookmarkInfo>& Bookmarks() { return FBookmarks; }
  TdxImportNamedInfos<TdxImportRangePermissionInfo>& RangePermissions() { return FRangePermissions; }

  // The bookmarks that validate, in reading order: nameless ones, names among AExistingNames and
  // repeated names are dropped.
  std::vector<const TdxImportBookmarkInfo*> ValidBookmarks(std::set<String> AExistingNames = {});
  std::vector<const TdxImportRangePermissionInfo*> ValidRangePermissions();

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
  TdxImportNamedInfos<TdxImportBookmarkInfo> FBookmarks;
  TdxImportNamedInfos<TdxImportRangePermissionInfo> FRangePermissions;
};

// A field whose end has not been read yet: the run indexes of its marks and the flags it gets.
// Until the field reaches the piece table the record owns it, so an unterminated field leaves
// nothing in the model.
class TdxImportFieldInfo {
 public:
  // A new field of the piece table, owned by the record.
  explicit TdxImportFieldInfo(TdxSimplePieceTable* APieceTable);
  TdxImportFieldInfo(const TdxImportFieldInfo&) = delete;
  TdxImportFieldInfo& operator=(const TdxImportFieldInfo&) = delete;

  TdxField* Field() const { return FField; }
  // Frees the owned field; AValue is used, not owned.
  void SetField(TdxField* AValue);
  bool IsFieldUsed() const { return FIsFieldUsed; }
  // The owned field for its piece table; the record keeps pointing at it and marks it used.
  std::unique_ptr<TdxField> ReleaseField();

  int32_t CodeStartIndex = -1;
  int32_t CodeEndIndex = -1;
  int32_t ResultEndIndex = -1;
  bool DisableUpdate = false;
  bool HideByParent = false;
  bool Locked = false;

 private:
  std::unique_ptr<TdxField> FOwnedField;
  TdxField* FField;  // FOwnedField's while not used
  bool FIsFieldUsed = false;
};

// The fields whose end has not been read, innermost last.
using TdxImportFieldInfoStack = std::vector<std::unique_ptr<TdxImportFieldInfo>>;

// What one piece table being filled keeps while it is read: the input position, the fields whose
// end has not been read and the model's tables being filled, innermost last.
class TdxImportPieceTableInfo : public TdxImportPieceTableInfoBase {
 public:
  explicit TdxImportPieceTableInfo(TdxSimplePieceTable* APieceTable)
      : TdxImportPieceTableInfoBase(APieceTable), FPosition(APieceTable) {}
  TdxImportInputPosition& Position() { return FPosition; }
  TdxImportFieldInfoStack& FieldInfoStack() { return FFieldInfoStack; }
  std::vector<TdxTable*>& TableStack() { return FTableStack; }

 private:
  TdxImportInputPosition FPosition;
  TdxImportFieldInfoStack FFieldInfoStack;
  std::vector<TdxTable*> FTableStack;  // not owned: the piece table's tables
};

// Builds fields from their marks as a reader meets them, each inserted at the reader's position.
class TdxImportFieldHelper {
 public:
  explicit TdxImportFieldHelper(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }

  void ProcessFieldBegin(TdxImportFieldInfo& AFieldInfo, TdxInputPosition& APosition);
  void ProcessFieldSeparator(TdxImportFieldInfo& AFieldInfo, TdxInputPosition& APosition);
  // Without a separator the code ends right before the result's end, so the result is empty.
  // The field joins the piece table's fields after those that ended before it, and becomes the
  // parent of the fields it contains. A second end of the same record raises the invalid-
  // operation error.
  TdxField* ProcessFieldEnd(TdxImportFieldInfo& AFieldInfo, TdxInputPosition& APosition);
  // The HYPERLINK instruction of the info, as text.
  void InsertHyperlinkInstruction(const TdxHyperlinkInfo& AHyperlinkInfo, TdxInputPosition& APosition);

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
};

// The grid bookkeeping of a table being read: for every grid column the number of rows the cell
// starting there still covers, 0 for columns inside a column span.
class TdxImportedTableInfo : public TdxTableInfo {
 public:
  explicit TdxImportedTableInfo(TdxTable* ATable) : TdxTableInfo(ATable) {}

  // Columns past this many are not tracked, so a file's spans cannot make the collection grow
  // without bound.
  static constexpr int32_t MaxGridColumns = 1 << 16;

  std::vector<int32_t>& CellsRowSpanCollection() { return FCellsRowSpanCollection; }
  // The covered cells made in the table so far.
  int64_t& CoveredCellCount() { return FCoveredCellCount; }
  const std::vector<int32_t>& CellsRowSpanCollection() const { return FCellsRowSpanCollection; }
  int32_t ColumnIndex() const { return FColumnIndex; }
  void SetColumnIndex(int32_t AValue) { FColumnIndex = AValue; }

  // Appends the row span and a 0 for each further column; the column index after the cell's last.
  virtual int32_t AddCellToSpanCollectionCore(int32_t AColumnIndex, int32_t ARowSpan, int32_t AColumnSpan);
  virtual void AddCellToSpanCollection(int32_t ARowSpan, int32_t AColumnSpan);
  virtual void ExpandSpanCollection(int32_t ARowSpan, int32_t AColumnSpan);
  // A cell of a later row starting at the last column of the collection and spanning several
  // columns: it keeps its row span, so the rows below get their covered cells under it; the
  // columns of its span join the collection. Returns the new column index (the length).
  int32_t ProcessLastCellInRow(int32_t ARowSpan, int32_t AColumnSpan);
  // A covered cell at the column takes one row of the span above it; returns the next column
  // not inside that cell's span.
  int32_t ConsumeCoveredColumn(int32_t AColumn);
  // The columns where a new row gets covered cells, from ColumnIndex on, consuming their spans;
  // ColumnIndex becomes the first column not covered. Nothing for an empty collection.
  std::vector<int32_t> CoverNextRow();

  // What the last covered cell made in a column found climbing to the cell its merge started from:
  // the row it was made in (index and row) and that cell, null when the climb found none. The
  // next row's covered cell of that column climbs one row and takes it from there, so a cell that
  // spans thousands of rows is not climbed to again for each of them.
  struct TCoveredColumnClimb {
    int32_t RowIndex = -1;
    const TdxTableRow* Row = nullptr;
    const TdxTableCell* Pattern = nullptr;
  };
  // Null for a column past those the collection tracks.
  TCoveredColumnClimb* CoveredColumnClimb(int32_t AColumn);
  // The index of the row's cell at the grid column, as the table's GetAbsoluteCellIndexInRow
  // gives it (the cell count for a column past the row's cells). A search of the same row for a
  // column not left of the previous one goes on from where that one stopped, so the covered cells
  // of a row, made left to right, look up the row above in one walk over it.
  int32_t CellIndexInRow(const TdxTableRow& ARow, int32_t AColumn);

 private:
  struct TRowCursor {
    const TdxTableRow* Row = nullptr;
    int32_t CellCount = 0;
    int32_t GridBefore = 0;
    int32_t Column = 0;  // the column last searched
    int32_t Index = 0;   // the cell found there
    int64_t Start = 0;   // that cell's first grid column
  };
  std::vector<int32_t> FCellsRowSpanCollection;
  int64_t FCoveredCellCount = 0;
  std::vector<TCoveredColumnClimb> FCoveredColumnClimbs;
  TRowCursor FRowCursor;
  int32_t FColumnIndex = 0;
};

// One row of a table as the reader built it: grid columns before it, the column span of each
// cell, grid columns after it.
struct TdxImportedRowGrid {
  int32_t GridBefore = 0;
  std::vector<int32_t> CellColumnSpans;
  int32_t GridAfter = 0;
  int32_t GridColumnCount() const;  // grid-before plus the cells' spans
};

// Widens every row that is shorter than the table: its last cell grows to the next valid column
// position and grid-after covers the rest. The valid positions (sorted grid positions, the last
// being the table's width) come from the table's grid, which the table model computes.
void FixBrokenCells(std::vector<TdxImportedRowGrid>& ARows,
                    const std::vector<int32_t>& AValidColumnPositions);

// Builds the tables of one piece table while a reader reads them: rows and cells arrive one by
// one, with row and column spans kept in the table's info; cells covered by a vertical merge from
// a row above are created under it; a finished table loses its unbound cells and empty rows and
// its short rows are widened to the table; a table without cells is taken out again.
class TdxTablesImportHelper {
 public:
  // A row holds at most this many cells before the merges above it stop covering it: no writer's
  // format holds a row of more columns, and a row span in every row would otherwise cover the
  // square of the rows (rowspan 2147483647 in each of 6,000 rows, 18 million cells). A merge that
  // would cover a column past it ends in the row above; the row's own cells, and their text, stay.
  static constexpr int32_t MaxCellsCoveredInto = 63;
  // A table makes at most this many covered cells: past them every merge ends where it stands, so
  // that thousands of rows under merges spanning the table are not laid out again at each page.
  static constexpr int64_t MaxCoveredCellsInTable = int64_t{1} << 16;
  explicit TdxTablesImportHelper(TdxPieceTable* APieceTable);
  virtual ~TdxTablesImportHelper();
  TdxTablesImportHelper(const TdxTablesImportHelper&) = delete;
  TdxTablesImportHelper& operator=(const TdxTablesImportHelper&) = delete;

  // The largest percent widths, in fiftieths of a percent, that the formats give a table (600
  // percent) and a cell or the room before or after a row (100 percent). The readers hold the
  // percents they read to these, so that the sums the layout makes of them stay small.
  static constexpr int32_t MaxTablePercentWidth = 30000;
  static constexpr int32_t MaxCellPercentWidth = 5000;
  static int32_t ClampPercentWidth(int32_t AValue, int32_t AMaximum) {
    return AValue < 0 ? 0 : (AValue > AMaximum ? AMaximum : AValue);
  }

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  // The table being filled and its info; nothing outside a table.
  TdxTable* Table() const { return FStack.empty() ? nullptr : FStack.back().Table; }
  TdxImportedTableInfo* TableInfo() const { return FStack.empty() ? nullptr : FStack.back().Info.get(); }
  TdxImportedTableInfo* TopLevelTableInfo() const {
    return FStack.empty() ? nullptr : FStack.front().Info.get();
  }
  int32_t TableStackCount() const { return static_cast<int32_t>(FStack.size()); }
  bool IsInTable() const { return !FStack.empty(); }

  // A new table of the piece table, nested in the parent cell when given, now the current one.
  TdxTable* CreateTable(TdxTableCell* AParentCell);
  // A new last row of the current table; the cells covered by vertical merges from above are
  // created in it at once.
  TdxTableRow* CreateNewRow();
  TdxTableRow* CreateNewRowOrGetLastEmpty();
  void RemoveEmptyRow();
  void AddCellToSpanCollection(int32_t ARowSpan, int32_t AColumnSpan);
  void ExpandSpanCollection(int32_t ARowSpan, int32_t AColumnSpan);
  // Binds the cell to its paragraphs when both are known.
  void InitializeTableCell(TdxTableCell* ACell, int32_t AStartParagraphIndex, int32_t AEndParagraphIndex);
  // Where the cell being read starts: after the previous cell, unless the input is already before.
  int32_t FindStartParagraphIndexForCell(int32_t AInputParagraphIndex) const;
  // A cell of a row after the first was read at the info's column: its row span joins the span
  // collection, a cell that would run into a merge from above is cut to one column, and the
  // cells covered by merges from above that follow it are created; ColumnIndex moves past them.
  virtual void UpdateFirstRowSpanCollection(int32_t ARowSpan, int32_t AColumnSpan);
  // The end of the current table was read: tidy it (or take it out when it has no cells) and
  // make the enclosing table current again.
  void FinalizeTableCreation();

 protected:
  virtual std::unique_ptr<TdxImportedTableInfo> CreateTableInfo(TdxTable* ATable);
  // A new empty cell appended to the row.
  virtual TdxTableCell* CreateCellInRow(TdxTableRow* ARow);
  // A cell continuing the vertical merge above the column; the next column not under that merge.
  virtual int32_t CreateCoveredCell(int32_t AColumnIndex);
  void InsertCoveredByVerticalMergingCellsInRow();
  // Whether the merge over AColumnIndex covers the current row: past MaxCellsCoveredInto cells, or
  // past the table's MaxCoveredCellsInTable, it ends in the row above instead.
  bool CoversColumn(int32_t AColumnIndex);
  // The columns after AColumnIndex that the new cell spans are inside it; the next column after
  // them.
  int32_t ProcessUnCoveredCell(int32_t AColumnIndex, int32_t AColumnSpan);
  int32_t CreateCoveredInVerticalMergeCells(int32_t AColumnIndex);
  virtual void CloseLastCell(TdxTable* ATable, int32_t AParagraphIndex);
  virtual void PostProcessTableCells(TdxTable* ATable);
  virtual void RemoveEmptyRows(TdxTable* ATable);
  virtual void FixBrokenCells(TdxTable* ATable);

 private:
  struct TdxImportedTableEntry {
    TdxTable* Table;  // owned by the piece table's tables
    std::unique_ptr<TdxImportedTableInfo> Info;
  };
  void PopTable();
  // Tables nested in a cell about to go move to the cell's own enclosing cell.
  void LiftTablesNestedIn(const TdxTableCell* ACell);

  TdxPieceTable* FPieceTable;  // not owned
  std::vector<TdxImportedTableEntry> FStack;
};

// The rows that a table's NormalizeRows deletes with their text (rows after the first made only
// of cells continuing a vertical merge), taken before it runs: what a reader recorded past them
// (its position, the starts of what it has still to close) moves back with the text.
class TdxContinuedRowsRemoval {
 public:
  explicit TdxContinuedRowsRemoval(const TdxTable& ATable);
  bool Empty() const { return FRanges.empty(); }
  // A position after a removed row moves back by its length; one inside it moves to its start.
  int32_t LogPosition(int32_t APosition) const;
  int32_t ParagraphIndex(int32_t AIndex) const;

 private:
  struct TRange {
    int32_t FirstParagraph;
    int32_t ParagraphCount;
    int32_t Start;
    int32_t Length;
  };
  std::vector<TRange> FRanges;  // in document order
};

// The one colour a shading pattern blends to.
TdxAlphaColor CalculateShadingColor(TdxAlphaColor AFillColor, TdxAlphaColor APatternColor,
                                    TdxShadingPattern APattern);
// The pattern's share of the foreground colour in per mille; none for striped and crossed ones.
std::optional<int32_t> ShadingPatternPerMille(TdxShadingPattern APattern);

// The text without its characters of code 0 to 31.
String RemoveControlCharacters(StringView AText);
