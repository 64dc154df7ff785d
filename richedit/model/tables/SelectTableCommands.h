#pragma once

#include <cstdint>

class TdxDocumentModel;
class TdxTableCell;
class TdxTableRowCollection;

// Sets the document's selection to whole columns of a table, the row grid considered: from the
// first row (from the top) that has a cell in the start column down to the table's last row.
// Made with the rows and columns it selects, it selects them (the history items' redo); made
// with the model alone it first takes them from the selection: the leftmost start and the
// rightmost end column of the selected rows.
class TdxSelectTableColumnsCommand {
 public:
  explicit TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel);
  TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel, TdxTableRowCollection* ARows,
                               int32_t AStartColumnIndex, int32_t AEndColumnIndex);

  TdxTableRowCollection* Rows() const { return FRows; }
  void SetRows(TdxTableRowCollection* AValue) { FRows = AValue; }
  int32_t StartColumnIndex() const { return FStartColumnIndex; }
  void SetStartColumnIndex(int32_t AValue) { FStartColumnIndex = AValue; }
  int32_t EndColumnIndex() const { return FEndColumnIndex; }
  void SetEndColumnIndex(int32_t AValue) { FEndColumnIndex = AValue; }
  bool CanCalculateExecutionParameters() const { return FCanCalculateExecutionParameters; }
  void SetCanCalculateExecutionParameters(bool AValue) { FCanCalculateExecutionParameters = AValue; }

  // False when the selection is not wholly inside one table (nothing is selected then).
  bool CalculateExecutionParameters();
  void ChangeSelection();
  void Execute();

  TdxTableCell* FindStartCell() const;
  // From the last row: the cell covering the end column (the top of its vertical merge), the
  // row's first cell when the column lies left of it; a row without either hands the search
  // on to the row above.
  TdxTableCell* FindEndCell() const;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxTableRowCollection* FRows;      // not owned
  int32_t FStartColumnIndex;
  int32_t FEndColumnIndex;
  bool FCanCalculateExecutionParameters;
};

// Sets the document's selection to whole rows of a table, from the start to the end row; an end
// row above the start row selects backwards. Made with the model alone it takes the rows from the
// top and bottom selected rows first.
class TdxSelectTableRowCommand {
 public:
  explicit TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel);
  TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel, TdxTableRowCollection* ARows,
                           int32_t AStartRowIndex, int32_t AEndRowIndex);

  TdxTableRowCollection* Rows() const { return FRows; }
  void SetRows(TdxTableRowCollection* AValue) { FRows = AValue; }
  int32_t StartRowIndex() const { return FStartRowIndex; }
  void SetStartRowIndex(int32_t AValue) { FStartRowIndex = AValue; }
  int32_t EndRowIndex() const { return FEndRowIndex; }
  void SetEndRowIndex(int32_t AValue) { FEndRowIndex = AValue; }
  bool CanCalculateExecutionParameters() const { return FCanCalculateExecutionParameters; }
  void SetCanCalculateExecutionParameters(bool AValue) { FCanCalculateExecutionParameters = AValue; }

  bool CalculateExecutionParameters();
  void ChangeSelection();
  void Execute();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxTableRowCollection* FRows;      // not owned
  int32_t FStartRowIndex;
  int32_t FEndRowIndex;
  bool FCanCalculateExecutionParameters;
};
