/*
 * Keeps a text column's rows, table view infos and paragraph frames in step when the column moves,
 * is asked for positions or loses laid-out content. Position queries, moving and cell removal go
 * through Rows(), so a subclass that answers other rows changes what they act on. The table and
 * frame collections exist only once Tables() or ParagraphFrames() has been called, so the other
 * methods test the pointers first. The collection class at the end records hit-test results for
 * columns.
 */
#include "richedit/model/boxes/Column.h"

#include <climits>

#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Defined here because the header only forward-declares the table and frame collections, and
// unique_ptr needs the complete types.
TdxColumn::TdxColumn() = default;

// Left to themselves the members would go in reverse order of declaration, frames before tables.
// The body fixes the order as tables, frames, rows, children.
TdxColumn::~TdxColumn() {
  FTables.reset();
  FParagraphFrames.reset();
  FRows.Clear();
  FChildren.Clear();
}

TdxFormatterPosition TdxColumn::GetFirstFormatterPosition() const {
  const TdxRowCollection& rows = Rows();
  return rows.Empty() ? TdxFormatterPosition::MaxValue() : rows.First()->GetFirstFormatterPosition();
}

TdxFormatterPosition TdxColumn::GetLastFormatterPosition() const {
  const TdxRowCollection& rows = Rows();
  return rows.Empty() ? TdxFormatterPosition::MaxValue() : rows.Last()->GetLastFormatterPosition();
}

TdxDocumentModelPosition TdxColumn::GetFirstPosition(TdxCustomPieceTable* APieceTable) const {
  const TdxRowCollection& rows = Rows();
  return rows.Empty() ? TdxDocumentModelPosition::MaxValue() : rows.First()->GetFirstPosition(APieceTable);
}

TdxDocumentModelPosition TdxColumn::GetLastPosition(TdxCustomPieceTable* APieceTable) const {
  const TdxRowCollection& rows = Rows();
  return rows.Empty() ? TdxDocumentModelPosition::MaxValue() : rows.Last()->GetLastPosition(APieceTable);
}

// Every part shifts by the same delta, or tables and frames would drift from their rows. Testing
// the pointers avoids creating empty collections just to move them.
void TdxColumn::MoveVertically(int32_t ADeltaY) {
  TdxNoPositionBox::MoveVertically(ADeltaY);
  Rows().MoveVertically(ADeltaY);
  if (FTables) FTables->MoveVertically(ADeltaY);
  if (FParagraphFrames) FParagraphFrames->MoveVertically(ADeltaY);
}

TdxParagraphFrameBoxCollection& TdxColumn::ParagraphFrames() {
  if (!FParagraphFrames) FParagraphFrames = std::make_unique<TdxParagraphFrameBoxCollection>();
  return *FParagraphFrames;
}

void TdxColumn::ClearInvalidatedParagraphFrames(int32_t AFrom) {
  // INT32_MAX leaves the upper end open, so every frame index from AFrom on is in range.
  ClearInvalidatedParagraphFramesCore(AFrom, INT32_MAX);
}

void TdxColumn::ClearInvalidatedParagraphFramesCore(int32_t AFrom, int32_t ATo) {
  if (FParagraphFrames) FParagraphFrames->ClearInvalidatedParagraphFrames(AFrom, ATo);
}

TdxTableViewInfoCollection& TdxColumn::Tables() {
  if (!FTables) FTables = std::make_unique<TdxTableViewInfoCollection>();
  return *FTables;
}

bool TdxColumn::ShouldProcessTables() const { return FTables && !FTables->Empty(); }

void TdxColumn::RemoveTableCellViewInfoContent(TdxTableCellViewInfo* ACell) {
  TdxRowCollection& rows = Rows();
  // Runs backwards because Delete shifts the later rows: with the cell's rows at 2 and 3, deleting
  // 3 and then 2 skips nothing.
  for (int32_t i = rows.Count() - 1; i >= 0; --i)
    if (rows.Items(i)->GetCellViewInfo() == ACell) rows.Delete(i);
  ClearInvalidatedParagraphFramesCore(ACell->Cell()->StartParagraphIndex(),
                                      ACell->Cell()->EndParagraphIndex());
}

void TdxColumn::RemoveTableViewInfoWithContent(TdxTableViewInfo* ATableViewInfo) {
  // The column's list may hold the last reference: keep the view info alive while it empties.
  const TdxRefPtr<TdxTableViewInfo> held(ATableViewInfo);
  ATableViewInfo->RemoveRowsFromIndex(0);
  if (FTables) FTables->Remove(ATableViewInfo);
}

void TdxColumn::RemoveEmptyTableViewInfos() {
  if (!FTables) return;
  bool removed = true;
  // Passes repeat until one deletes nothing, so a view info emptied after it was passed is still
  // caught.
  while (removed) {
    removed = false;
    for (int32_t i = FTables->Count() - 1; i >= 1; --i) {
      TdxTableViewInfo* viewInfo = FTables->Items(i);
      viewInfo->RemoveEmptyCells();
      if (viewInfo->Cells().Count() == 0) {
        FTables->Delete(i);
        removed = true;
      }
    }
  }
}

TdxRunBase* TdxColumn::GetRun(TdxCustomPieceTable*) const { TdxRichEditExceptions::RaiseInternalError(); }

String TdxColumn::GetText(TdxCustomPieceTable*) const { TdxRichEditExceptions::RaiseInternalError(); }

TdxBox* TdxColumn::CreateBox() const { TdxRichEditExceptions::RaiseInternalError(); }

// ExportColumn belongs to the full exporter interface only, hence the conversion.
void TdxColumn::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  FullExporterOf(AExporter).ExportColumn(this);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxColumn::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullCalculatorOf(ACalculator).CreateColumnHitTestManager(this);
}

void TdxColumnCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                        TdxBoxBase* AItem) {
  TdxRichEditHitTestResult& result = HitTestResultOf(ACalculator);
  result.SetColumn(static_cast<TdxColumn*>(AItem));
  result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Column);
}

void TdxColumnCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  // Clears the column so that the result does not keep one from an earlier hit.
  HitTestResultOf(ACalculator).SetColumn(nullptr);
}
