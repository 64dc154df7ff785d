#pragma once

class TdxDocumentModel;
class TdxPieceTable;
class TdxSelection;
class TdxTable;
class TdxTableCell;

// The table a copied document consists of: its first paragraph starts a table at the top level,
// whose end is followed only by the document's empty last paragraph. None for anything else.
TdxTable* FindSingleCopiedTable(const TdxDocumentModel& ASource);

// Puts the cells of ASourceTable over the cells of ATopLeft's table, cell for cell from
// ATopLeft: what each target cell held is replaced by its source cell's content, rows and grid
// columns are added where the copy reaches past the table, and the source's horizontal and
// vertical merges are made in the target. Every change goes through the piece table's history.
// Returns the target cell the copy's last cell went into.
TdxTableCell* PasteTableCellsOverCells(TdxPieceTable& ATarget, TdxTableCell* ATopLeft,
                                       const TdxTable& ASourceTable);

// Cells of one table, one whole cell at least; text within one cell is no cell selection.
bool IsTableCellsSelection(const TdxSelection& ASelection);

// Cells of a table short of all of it (a block, a row, a column, a cell): what a copy or a drag
// marks with TdxDataObjectFormats::TableCellsFormat, so that a caret in a cell takes them over
// its cells instead of nesting them as a table.
bool IsTableCellsBlockSelection(const TdxSelection& ASelection);
