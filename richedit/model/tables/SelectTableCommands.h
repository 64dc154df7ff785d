#pragma once

#include <cstdint>

class TdxDocumentModel;
class TdxTableRowCollection;

// Sets the document's selection to whole columns of a table: every row's cells from the start
// to the end grid column, the row grid considered. Columns past a short row's end take the cell
// of the nearest row above that reaches them.
class TdxSelectTableColumnsCommand {
 public:
  TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel, TdxTableRowCollection* ARows,
                               int32_t AStartColumnIndex, int32_t AEndColumnIndex);
  void Execute();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxTableRowCollection* FRows;      // not owned
  int32_t FStartColumnIndex;
  int32_t FEndColumnIndex;
};

// Sets the document's selection to whole rows of a table, from the start to the end row.
class TdxSelectTableRowCommand {
 public:
  TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel, TdxTableRowCollection* ARows,
                           int32_t AStartRowIndex, int32_t AEndRowIndex);
  void Execute();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxTableRowCollection* FRows;      // not owned
  int32_t FStartRowIndex;
  int32_t FEndRowIndex;
};
