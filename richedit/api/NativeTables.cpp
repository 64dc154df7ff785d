/*
 * Implements the API's tables, rows, cells and borders as light handles over the model. A table
 * handle holds a model pointer that is looked up again before use, while rows and cells hold only
 * an index into their parent, so each access walks from table to row to cell and throws when a
 * link has gone. Changes run inside the document model's update, which makes them one undo step,
 * and lengths are converted between document units and model units on the way. Handles are made
 * anew on request, so two of them may stand for the same table, row or cell.
 */
#include "richedit/api/NativeTables.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Declared as not returning, so callers can go straight on with the index after the check.
[[noreturn]] void RaiseArgumentOutOfRange() { throw platform::OutOfRangeException(u"Argument out of range"); }

// From the first paragraph's start to the last paragraph's end, its mark included (or not).
TdxDocumentRangePtr ParagraphsRange(TdxNativeSubDocument& ADocument, int32_t AFirst, int32_t ALast,
                                    bool AWithLastMark = true) {
  // A paragraph's length counts its mark. With the first paragraph at 10 and the last at 20 with
  // length 5, the range covers 10 to 25, 15 positions; without the last mark it ends at 24 and
  // covers 14.
  TdxPieceTable& pieceTable = *ADocument.PieceTable();
  const int32_t start = pieceTable.Paragraphs()->GetItem(AFirst)->LogPosition();
  const TdxParagraph& last = *pieceTable.Paragraphs()->GetItem(ALast);
  const int32_t end = last.LogPosition() + last.Length() - (AWithLastMark ? 0 : 1);
  return ADocument.CreateRange(start, end - start);
}

TdxTable::TdxTableAutoFitBehaviorType ModelAutoFit(TdxRichEditAutoFitBehaviorType AValue) {
  using M = TdxTable::TdxTableAutoFitBehaviorType;
  // A value other than the two named ones falls to fitting the contents.
  switch (AValue) {
    case TdxRichEditAutoFitBehaviorType::FixedColumnWidth:
      return M::FixedColumnWidth;
    case TdxRichEditAutoFitBehaviorType::AutoFitToWindow:
      return M::AutoFitToWindow;
    default:
      return M::AutoFitToContents;
  }
}

// A width as the API gives it: fixed in the document's unit, a percentage from fiftieths, nothing
// for Auto and None.
float WidthValue(const TdxNativeSubDocument& ADocument, const TdxWidthUnit& AWidth) {
  // The result's unit depends on the type, so a caller must read the width type too: 2500
  // fiftieths come back as 50 percent, while a fixed width comes back in document units.
  switch (AWidth.Type()) {
    case TdxWidthUnitType::ModelUnits:
      return ADocument.ModelUnitsToUnits(AWidth.Value());
    case TdxWidthUnitType::FiftiethsOfPercent:
      return static_cast<float>(AWidth.Value()) / 50;
    default:
      return 0;
  }
}

// Type and value in one undo step.
void SetWidthValue(TdxNativeSubDocument& ADocument, TdxWidthUnit& AWidth, TdxRichEditWidthType AType,
                   float AValue) {
  // The cast relies on the API's and the model's width types having the same numbers; a change to
  // one enumeration must be made in the other.
  const auto type = static_cast<TdxWidthUnitType>(AType);
  int32_t value = 0;
  // For the remaining types the given number is dropped and 0 is stored. A percentage is rounded
  // to the nearest fiftieth: 12.5 becomes 625.
  if (type == TdxWidthUnitType::ModelUnits)
    value = ADocument.UnitsToModelUnits(AValue);
  else if (type == TdxWidthUnitType::FiftiethsOfPercent)
    value = static_cast<int32_t>(std::lround(AValue * 50));
  ADocument.DocumentModel()->RunInUpdate([&] {
    AWidth.SetType(type);
    // Negative lengths are stored as 0, which is why a signed length such as the table indent
    // cannot go through this function.
    AWidth.SetValue(std::max(0, value));
  });
}

// A length the API reads as fixed: nothing when the model gives it another way.
float FixedWidthValue(const TdxNativeSubDocument& ADocument, const TdxWidthUnit& AWidth) {
  // Unlike WidthValue, a percentage reads as 0 here, since these properties offer the caller no
  // type to tell the units apart.
  return AWidth.Type() == TdxWidthUnitType::ModelUnits ? ADocument.ModelUnitsToUnits(AWidth.Value()) : 0;
}

// What measures the cells a structure change makes: the editing control's measurer, none without
// a control (the grid then follows the cells' preferred widths).
TdxBoxMeasurer* MeasurerOf(const TdxNativeSubDocument& ADocument) {
  // Either step may give null, and the null is passed on to the split and delete calls as it is.
  IdxRichEditControl* control = ADocument.Server()->Control();
  IdxInnerControl* inner = control != nullptr ? control->GetInnerControl() : nullptr;
  return inner != nullptr ? inner->Measurer() : nullptr;
}

// Returns the margin object itself, not a copy, so that SetWidthValue can change it in place. The
// default branch serves the bottom side.
TdxMarginUnitBase* MarginOf(const TdxCellMargins& AMargins, TdxNativePaddingSide ASide) {
  switch (ASide) {
    case TdxNativePaddingSide::Left:
      return AMargins.Left();
    case TdxNativePaddingSide::Top:
      return AMargins.Top();
    case TdxNativePaddingSide::Right:
      return AMargins.Right();
    default:
      return AMargins.Bottom();
  }
}

}  // namespace

// Tables

float TdxNativeTable::Padding(TdxNativePaddingSide ASide) const {
  // Reading asks the table for its margins, while SetPadding writes to the table's own property
  // set, so the two need not touch the same object.
  const TdxTable& table = ModelTable();
  switch (ASide) {
    case TdxNativePaddingSide::Left:
      return WidthValue(*FDocument, table.LeftMargin());
    case TdxNativePaddingSide::Top:
      return WidthValue(*FDocument, table.TopMargin());
    case TdxNativePaddingSide::Right:
      return WidthValue(*FDocument, table.RightMargin());
    default:
      return WidthValue(*FDocument, table.BottomMargin());
  }
}

// The margin always becomes a fixed one, even if it was a percentage before, and a negative value
// ends up as 0.
void TdxNativeTable::SetPadding(TdxNativePaddingSide ASide, float AValue) {
  TdxTable& table = ModelTable();
  SetWidthValue(*FDocument, *MarginOf(*table.TableProperties()->CellMargins(), ASide),
                TdxRichEditWidthType::Fixed, AValue);
}

TdxRichEditWidthType TdxNativeTable::PreferredWidthType() const {
  return static_cast<TdxRichEditWidthType>(ModelTable().PreferredWidth().Type());
}

float TdxNativeTable::PreferredWidth() const { return WidthValue(*FDocument, ModelTable().PreferredWidth()); }

// The type decides how the number is taken: document units for a fixed width, percent for a
// percentage, and ignored for the others.
void TdxNativeTable::SetPreferredWidth(TdxRichEditWidthType AType, float AValue) {
  TdxTable& table = ModelTable();
  SetWidthValue(*FDocument, *table.TableProperties()->PreferredWidth(), AType, AValue);
}

// Spacing stored in another way than as a fixed length reads as 0.
float TdxNativeTable::TableCellSpacing() const {
  return FixedWidthValue(*FDocument, ModelTable().CellSpacing());
}

void TdxNativeTable::SetTableCellSpacing(float AValue) {
  TdxTable& table = ModelTable();
  SetWidthValue(*FDocument, *table.TableProperties()->CellSpacing(), TdxRichEditWidthType::Fixed, AValue);
}

float TdxNativeTable::Indent() const { return FixedWidthValue(*FDocument, ModelTable().TableIndent()); }

void TdxNativeTable::SetIndent(float AValue) {
  TdxTable& table = ModelTable();
  // An indent may take the table left of the margin: it keeps its sign.
  const int32_t value = FDocument->UnitsToModelUnits(AValue);
  // Type and value are set here directly, because SetWidthValue would turn an indent of -5 into 0.
  TdxWidthUnit& indent = *table.TableProperties()->TableIndent();
  FDocument->DocumentModel()->RunInUpdate([&] {
    indent.SetType(TdxWidthUnitType::ModelUnits);
    indent.SetValue(value);
  });
}

void TdxNativeTable::SetTableAlignment(TdxRichEditTableRowAlignment AValue) {
  TdxTable& table = ModelTable();
  FDocument->DocumentModel()->RunInUpdate([&] { table.SetTableAlignment(AValue); });
}

void TdxNativeTable::SetTableLayout(TdxRichEditTableLayoutType AValue) {
  TdxTable& table = ModelTable();
  FDocument->DocumentModel()->RunInUpdate([&] { table.SetTableLayout(AValue); });
}

void TdxNativeTable::SetTableLook(TdxRichEditTableLookTypes AValue) {
  TdxTable& table = ModelTable();
  FDocument->DocumentModel()->RunInUpdate([&] { table.SetTableLook(AValue); });
}

// Drops all of the table's own settings at once; the overload below drops chosen ones.
void TdxNativeTable::Reset() {
  TdxTable& table = ModelTable();
  FDocument->DocumentModel()->RunInUpdate([&] { table.TableProperties()->ResetAllUse(); });
}

void TdxNativeTable::Reset(TdxRichEditUsedTableFormattingOptions AOptions) {
  TdxTable& table = ModelTable();
  const int32_t mask = TableOptionsToModelMask(AOptions);
  TdxTableProperties& properties = *table.TableProperties();
  // Leaves before an update opens when nothing would change. With use bits 0101 and mask 0010 the
  // result is 0 and the call ends; with mask 0110 one bit matches and the reset runs with the
  // whole mask.
  if (mask == 0 || (properties.UseValue() & mask) == 0) return;
  FDocument->DocumentModel()->RunInUpdate([&] { properties.ResetUse(mask); });
}

void TdxNativeTable::ForEachRow(
    const std::function<void(const std::shared_ptr<TdxNativeTableRow>&, int32_t)>& AProcessor) {
  // The row count is read again on each turn, so the callback's changes steer the loop. If it
  // deletes row 0 of A, B, C, the next turn takes index 1, which is now C, and B is passed over.
  for (int32_t i = 0; i < RowCount(); ++i) AProcessor(Rows(i), i);
}

void TdxNativeTable::ForEachCell(
    const std::function<void(const std::shared_ptr<TdxNativeTableCell>&, int32_t, int32_t)>& AProcessor) {
  for (int32_t i = 0; i < RowCount(); ++i) {
    // The row handle is an index as well: when the callback deletes this row, the inner loop goes
    // on with the row that moved into its place, or throws if there is none.
    const std::shared_ptr<TdxNativeTableRow> row = Rows(i);
    for (int32_t j = 0; j < row->CellCount(); ++j) AProcessor(row->Cells(j), i, j);
  }
}

// Resolving both cell handles comes first, so a cell that has gone throws before the model is
// touched.
void TdxNativeTable::MergeCells(const TdxNativeTableCell& AFrom, const TdxNativeTableCell& ATo) {
  TdxTable& table = ModelTable();
  TdxTableCell& from = AFrom.ModelCell();
  TdxTableCell& to = ATo.ModelCell();
  // The calculator refuses cells of two tables; cells of one other table are no cells of this one.
  if (from.Table() != &table || to.Table() != &table) TdxRichEditExceptions::RaiseInternalError();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // The collection is worked out before the update opens and is owned here, because the merge gets
  // only a bare pointer to it.
  const std::unique_ptr<TdxSelectedCellsCollection> cells =
      TdxTableStructureBySelectionCalculator(&pieceTable).Calculate(&from, &to);
  FDocument->DocumentModel()->RunInUpdate([&] { pieceTable.MergeCells(cells.get()); });
}

// Gives null for a table that is not nested. The outer table needs a handle in a shared pointer,
// since Rows hands out shared_from_this.
std::shared_ptr<TdxNativeTableCell> TdxNativeTable::ParentCell() const {
  TdxTableCell* parent = ModelTable().ParentCell();
  if (parent == nullptr) return nullptr;
  const auto table = std::make_shared<TdxNativeTable>(FDocument, parent->Table());
  return table->Rows(parent->RowIndex())->Cells(parent->IndexInRow());
}

void TdxNativeTable::BeginUpdate() {
  // Only the outermost call reaches the model. The count belongs to this handle, so another handle
  // of the same table opens an update of its own.
  if (FUpdateCount++ == 0) FDocument->DocumentModel()->BeginUpdate();
}

void TdxNativeTable::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, which keeps the model's own nesting untouched.
  // With two begins and two ends the count runs 1, 2, 1, 0, and the model is called at the first
  // and the last step.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount > 0) return;
  // The update closes even when the table went meanwhile; the caller hears of that afterwards.
  FDocument->DocumentModel()->EndUpdate();
  ModelTable();
}

// Closes the update just as EndUpdate does; changes made since BeginUpdate are not rolled back.
void TdxNativeTable::CancelUpdate() { EndUpdate(); }

// Tells whether this handle still stands for a live table, without throwing.
bool TdxNativeTable::IsValid() const {
  if (!FDocument->IsValid()) return false;
  // A table that has gone may have been freed: nothing of it is read (the collection's IndexOf
  // reads the table's own index) until its address is found among the piece table's.
  const TdxTableCollection& tables = *FDocument->PieceTable()->Tables();
  const int32_t count = tables.Count();
  // The hint makes the usual check a single comparison. It goes stale when tables before this one
  // are added or removed, and the search then starts from the beginning and stores the new index,
  // or -1 when the table is not found.
  if (FIndexHint < 0 || FIndexHint >= count || tables.GetTable(FIndexHint) != FTable) {
    FIndexHint = -1;
    for (int32_t i = 0; i < count && FIndexHint < 0; ++i)
      if (tables.GetTable(i) == FTable) FIndexHint = i;
  }
  // A new table may have been allocated at the address of a freed one, so the serial number must
  // match too. The order matters: the table is read only once its address was found.
  return FIndexHint >= 0 && FTable->Serial() == FSerial;
}

// The way from the handle to the model table: the document is checked first, then the table, and
// either may throw. Callers take the reference anew in each call rather than keeping it, as a
// later change may remove the table.
TdxTable& TdxNativeTable::ModelTable() const {
  FDocument->CheckValid();
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedTableError));
  return *FTable;
}

TdxDocumentRangePtr TdxNativeTable::Range() const {
  // Runs from the first cell's first paragraph to the last cell's last one, with that paragraph's
  // mark.
  const TdxTable& table = ModelTable();
  return ParagraphsRange(*FDocument, table.FirstRow()->FirstCell()->StartParagraphIndex(),
                         table.LastRow()->LastCell()->EndParagraphIndex());
}

int32_t TdxNativeTable::RowCount() const { return ModelTable().Rows()->Count(); }

std::shared_ptr<TdxNativeTableRow> TdxNativeTable::Rows(int32_t AIndex) {
  // Throws for an index outside 0 to RowCount - 1, unlike InsertRow and DeleteRow, which pass over
  // a bad index quietly.
  if (AIndex < 0 || AIndex >= RowCount()) RaiseArgumentOutOfRange();
  return std::make_shared<TdxNativeTableRow>(shared_from_this(), AIndex);
}

std::shared_ptr<TdxNativeTableRow> TdxNativeTable::AppendRow() {
  TdxTable& table = ModelTable();
  // The new row is inserted below an existing one, so a table without rows has nothing to start
  // from and the result is null.
  if (table.Rows()->Count() == 0) return nullptr;
  FDocument->DocumentModel()->RunInUpdate(
      [&] { FDocument->PieceTable()->InsertTableRowBelow(table.LastRow()); });
  return LastRow();
}

std::shared_ptr<TdxNativeTableRow> TdxNativeTable::InsertRow(int32_t AIndex, bool AAfter) {
  TdxTable& table = ModelTable();
  if (AIndex < 0 || AIndex >= table.Rows()->Count()) return nullptr;
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // Taken before the insertion, while AIndex still points at the row the caller means.
  TdxTableRow* pattern = table.Rows()->Items(AIndex);
  FDocument->DocumentModel()->RunInUpdate([&] {
    if (AAfter)
      pieceTable.InsertTableRowBelow(pattern);
    else
      pieceTable.InsertTableRowAbove(pattern);
  });
  // Inserting above gives the new row the old index and moves the pattern down: for index 2 the
  // new row is 2 when put above and 3 when put below.
  return Rows(AAfter ? AIndex + 1 : AIndex);
}

void TdxNativeTable::DeleteRow(int32_t AIndex) {
  TdxTable& table = ModelTable();
  // A bad index leaves the document as it is, without an error.
  if (AIndex < 0 || AIndex >= table.Rows()->Count()) return;
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  FDocument->DocumentModel()->RunInUpdate([&] {
    // The only row goes with its table: a table without rows is no table.
    if (table.Rows()->Count() == 1) {
      // The table may be gone after this call, so the lambda returns at once and does not touch
      // the reference again.
      pieceTable.DeleteTableWithContent(&table);
      return;
    }
    pieceTable.DeleteTableRowWithContent(table.Rows()->Items(AIndex));
    // Done in the same update as the deletion, so that one undo restores both the row and the
    // spans.
    table.NormalizeCellColumnSpans();
  });
}

void TdxNativeTable::SetTableBackgroundColor(TdxAlphaColor AValue) {
  TdxTable& table = ModelTable();
  FDocument->DocumentModel()->RunInUpdate([&] {
    // The cells are coloured as well, since a cell with a background of its own would otherwise
    // keep showing it over the table's.
    table.SetBackgroundColor(AValue);
    for (TdxTableRow* row : *table.Rows())
      for (TdxTableCell* cell : *row->Cells()) cell->SetBackgroundColor(AValue);
  });
}

std::shared_ptr<TdxNativeTableStyle> TdxNativeTable::Style() const {
  const TdxTable& table = ModelTable();
  const TdxTableStyleCollection& styles = *FDocument->DocumentModel()->TableStyles();
  // An index outside the collection gives null rather than an error.
  if (table.StyleIndex() < 0 || table.StyleIndex() >= styles.Count()) return nullptr;
  // The style collection hangs on the main document, while this table may lie in another
  // sub-document; without a main document there is no style handle to give.
  TdxNativeDocument* document = FDocument->MainDocument();
  if (document == nullptr) return nullptr;
  return document->TableStyles()->GetStyle(styles.GetItem(table.StyleIndex()));
}

void TdxNativeTable::SetStyle(const std::shared_ptr<TdxNativeTableStyle>& AValue) {
  TdxTable& table = ModelTable();
  // The style is looked up by its model object, not by its name, and a null handle becomes -1.
  const int32_t index =
      AValue ? FDocument->DocumentModel()->TableStyles()->IndexOf(AValue->InnerStyle()) : -1;
  // The model refuses -1 with its own message and keeps the style.
  FDocument->DocumentModel()->RunInUpdate([&] { table.SetStyleIndex(index); });
}

// Rows

bool TdxNativeTableRow::IsLast() const { return FIndex + 1 == FTable->RowCount(); }

// The row is found by position: after row 0 is deleted, a handle with index 1 stands for what was
// row 2. Once an access finds the index past the end the handle stays invalid, even if rows are
// added later.
TdxTableRow& TdxNativeTableRow::ModelRow() const {
  TdxTable& table = FTable->ModelTable();
  if (FIsValid && FIndex >= table.Rows()->Count()) FIsValid = false;
  if (!FIsValid)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedTableRowError));
  return *table.Rows()->Items(FIndex);
}

int32_t TdxNativeTableRow::CellCount() const { return ModelRow().Cells()->Count(); }

std::shared_ptr<TdxNativeTableCell> TdxNativeTableRow::Cells(int32_t AIndex) {
  // CellCount resolves the row first, so a row that has gone is reported before a bad index.
  if (AIndex < 0 || AIndex >= CellCount()) RaiseArgumentOutOfRange();
  return std::make_shared<TdxNativeTableCell>(shared_from_this(), AIndex);
}

TdxDocumentRangePtr TdxNativeTableRow::Range() const {
  const TdxTableRow& row = ModelRow();
  return ParagraphsRange(*FTable->Document(), row.FirstCell()->StartParagraphIndex(),
                         row.LastCell()->EndParagraphIndex());
}

std::shared_ptr<TdxNativeTableRow> TdxNativeTableRow::Next() {
  // Called only for its check: a handle whose row has gone throws here instead of returning a
  // neighbour or null.
  ModelRow();
  return FIndex + 1 < FTable->RowCount() ? FTable->Rows(FIndex + 1) : nullptr;
}

std::shared_ptr<TdxNativeTableRow> TdxNativeTableRow::Previous() {
  ModelRow();
  // The first row has no predecessor and gives null, as the last row does for Next.
  return FIndex > 0 ? FTable->Rows(FIndex - 1) : nullptr;
}

int32_t TdxNativeTableRow::NestingLevel() const { return FTable->NestingLevel(); }

float TdxNativeTableRow::Height() const {
  // The stored value is returned whatever the height type is, so read it together with HeightType.
  return FTable->Document()->ModelUnitsToUnits(ModelRow().Properties()->Height()->Value());
}

// The height type is left as it was; a caller who wants both changed sets both.
void TdxNativeTableRow::SetHeight(float AValue) {
  TdxTableRow& row = ModelRow();
  const int32_t value = FTable->Document()->UnitsToModelUnits(AValue);
  FTable->Document()->DocumentModel()->RunInUpdate([&] { row.Properties()->Height()->SetValue(value); });
}

TdxRichEditHeightType TdxNativeTableRow::HeightType() const {
  // The cast relies on the API's and the model's height types having the same numbers;
  // SetHeightType casts the other way on the same ground.
  return static_cast<TdxRichEditHeightType>(ModelRow().Properties()->Height()->Type());
}

void TdxNativeTableRow::SetHeightType(TdxRichEditHeightType AValue) {
  TdxTableRow& row = ModelRow();
  FTable->Document()->DocumentModel()->RunInUpdate(
      [&] { row.Properties()->Height()->SetType(static_cast<TdxHeightUnitType>(AValue)); });
}

void TdxNativeTableRow::SetTableRowAlignment(TdxRichEditTableRowAlignment AValue) {
  TdxTableRow& row = ModelRow();
  FTable->Document()->DocumentModel()->RunInUpdate([&] { row.SetTableRowAlignment(AValue); });
}

std::shared_ptr<TdxNativeTableCell> TdxNativeTableRow::AppendCell() {
  // Appending is inserting after the last cell, so a row without cells gives null.
  const int32_t count = CellCount();
  return count > 0 ? InsertCellAfter(count - 1) : nullptr;
}

std::shared_ptr<TdxNativeTableCell> TdxNativeTableRow::InsertCell(int32_t AIndex, bool AAfter) {
  TdxTableRow& row = ModelRow();
  // Like InsertRow, this returns null for a bad index and changes nothing.
  if (AIndex < 0 || AIndex >= row.Cells()->Count()) return nullptr;
  TdxNativeSubDocument& document = *FTable->Document();
  TdxPieceTable& pieceTable = *document.PieceTable();
  TdxTableCell* pattern = row.Cells()->Items(AIndex);
  document.DocumentModel()->RunInUpdate([&] {
    // The model inserts a column next to the pattern cell, not a lone cell, so other rows can gain
    // cells too.
    if (AAfter)
      pieceTable.InsertColumnToTheRight(pattern);
    else
      pieceTable.InsertColumnToTheLeft(pattern);
  });
  // The new cell takes the pattern's index when put before it and the next one when put after it.
  return Cells(AAfter ? AIndex + 1 : AIndex);
}

void TdxNativeTableRow::DeleteCell(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= CellCount()) return;
  Cells(AIndex)->Delete();
}

void TdxNativeTableRow::Delete() {
  // Without this check an outdated index would reach DeleteRow, which ignores it silently; this
  // way the caller gets an exception.
  ModelRow();
  FTable->DeleteRow(FIndex);
}

// Cells

TdxTableCell& TdxNativeTableCell::ModelCell() const {
  // The row is resolved first, which in turn resolves the table. The cell index then follows the
  // same rule as a row's: by position, and invalid for good once it was found past the end.
  TdxTableRow& row = FRow->ModelRow();
  if (FIsValid && FIndex >= row.Cells()->Count()) FIsValid = false;
  if (!FIsValid)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedTableCellError));
  return *row.Cells()->Items(FIndex);
}

TdxDocumentRangePtr TdxNativeTableCell::Range() const {
  const TdxTableCell& cell = ModelCell();
  return ParagraphsRange(*FRow->Table()->Document(), cell.StartParagraphIndex(), cell.EndParagraphIndex());
}

TdxDocumentRangePtr TdxNativeTableCell::ContentRange() const {
  // Leaves out the mark of the cell's last paragraph. An empty cell whose only paragraph starts at
  // 40 with length 1 has a Range of one position and a ContentRange of length 0.
  const TdxTableCell& cell = ModelCell();
  return ParagraphsRange(*FRow->Table()->Document(), cell.StartParagraphIndex(), cell.EndParagraphIndex(),
                         false);
}

void TdxNativeTableCell::SetBackgroundColor(TdxAlphaColor AValue) {
  TdxTableCell& cell = ModelCell();
  FRow->Table()->Document()->DocumentModel()->RunInUpdate([&] { cell.SetBackgroundColor(AValue); });
}

float TdxNativeTableCell::Padding(TdxNativePaddingSide ASide) const {
  // Reads the margins in force for the cell, whereas SetPadding writes to the cell's own
  // properties.
  const TdxTableCell& cell = ModelCell();
  TdxNativeSubDocument& document = *FRow->Table()->Document();
  switch (ASide) {
    case TdxNativePaddingSide::Left:
      return WidthValue(document, cell.GetActualLeftMargin());
    case TdxNativePaddingSide::Top:
      return WidthValue(document, cell.GetActualTopMargin());
    case TdxNativePaddingSide::Right:
      return WidthValue(document, cell.GetActualRightMargin());
    default:
      return WidthValue(document, cell.GetActualBottomMargin());
  }
}

// Stores a fixed margin in the cell's own properties, with negative values taken as 0.
void TdxNativeTableCell::SetPadding(TdxNativePaddingSide ASide, float AValue) {
  TdxTableCell& cell = ModelCell();
  SetWidthValue(*FRow->Table()->Document(), *MarginOf(*cell.Properties()->CellMargins(), ASide),
                TdxRichEditWidthType::Fixed, AValue);
}

TdxRichEditWidthType TdxNativeTableCell::PreferredWidthType() const {
  return static_cast<TdxRichEditWidthType>(ModelCell().PreferredWidth().Type());
}

float TdxNativeTableCell::PreferredWidth() const {
  return WidthValue(*FRow->Table()->Document(), ModelCell().PreferredWidth());
}

void TdxNativeTableCell::SetPreferredWidth(TdxRichEditWidthType AType, float AValue) {
  TdxTableCell& cell = ModelCell();
  SetWidthValue(*FRow->Table()->Document(), *cell.Properties()->PreferredWidth(), AType, AValue);
}

TdxRichEditTableCellVerticalAlignment TdxNativeTableCell::VerticalAlignment() const {
  return ApiCellVerticalAlignment(ModelCell().VerticalAlignment());
}

void TdxNativeTableCell::SetVerticalAlignment(TdxRichEditTableCellVerticalAlignment AValue) {
  TdxTableCell& cell = ModelCell();
  FRow->Table()->Document()->DocumentModel()->RunInUpdate(
      [&] { cell.SetVerticalAlignment(ModelCellVerticalAlignment(AValue)); });
}

// The model stores the opposite flag, so reading and writing both negate it.
bool TdxNativeTableCell::WordWrap() const { return !ModelCell().NoWrap(); }

void TdxNativeTableCell::SetWordWrap(bool AValue) {
  TdxTableCell& cell = ModelCell();
  FRow->Table()->Document()->DocumentModel()->RunInUpdate([&] { cell.SetNoWrap(!AValue); });
}

// A cell has no height of its own: the row's is returned once the cell is known to exist.
float TdxNativeTableCell::Height() const {
  ModelCell();
  return FRow->Height();
}
// Changes the height of the whole row, and so of the neighbouring cells too.
void TdxNativeTableCell::SetHeight(float AValue) {
  ModelCell();
  FRow->SetHeight(AValue);
}
TdxRichEditHeightType TdxNativeTableCell::HeightType() const {
  ModelCell();
  return FRow->HeightType();
}
void TdxNativeTableCell::SetHeightType(TdxRichEditHeightType AValue) {
  ModelCell();
  FRow->SetHeightType(AValue);
}

int32_t TdxNativeTableCell::NestingLevel() const {
  ModelCell();
  return FRow->NestingLevel();
}

std::shared_ptr<TdxNativeTableCell> TdxNativeTableCell::Next() const {
  ModelCell();
  // Stays within the row: the last cell gives null and does not lead on to the next row.
  return FIndex + 1 < FRow->CellCount() ? FRow->Cells(FIndex + 1) : nullptr;
}

std::shared_ptr<TdxNativeTableCell> TdxNativeTableCell::Previous() const {
  ModelCell();
  return FIndex > 0 ? FRow->Cells(FIndex - 1) : nullptr;
}

std::shared_ptr<TdxNativeTableCellStyle> TdxNativeTableCell::Style() const {
  const TdxTableCell& cell = ModelCell();
  TdxNativeSubDocument& document = *FRow->Table()->Document();
  const TdxTableCellStyleCollection& styles = *document.DocumentModel()->TableCellStyles();
  TdxNativeDocument* main = document.MainDocument();
  // Null covers three cases: no main document to hold the style handles, a negative style index,
  // and an index past the end of the collection.
  if (main == nullptr || cell.StyleIndex() < 0 || cell.StyleIndex() >= styles.Count()) return nullptr;
  return main->TableCellStyles()->GetStyle(styles.GetItem(cell.StyleIndex()));
}

void TdxNativeTableCell::SetStyle(const std::shared_ptr<TdxNativeTableCellStyle>& AValue) {
  TdxTableCell& cell = ModelCell();
  TdxDocumentModel& model = *FRow->Table()->Document()->DocumentModel();
  const int32_t index = AValue ? model.TableCellStyles()->IndexOf(AValue->InnerStyle()) : -1;
  // The model refuses -1 with its own message and keeps the style.
  model.RunInUpdate([&] { cell.SetStyleIndex(index); });
}

void TdxNativeTableCell::Split(int32_t ARowCount, int32_t AColumnCount) {
  TdxTableCell& cell = ModelCell();
  // Both counts are checked first: the second split must not fail after the first has run.
  if (ARowCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ARowCount", ARowCount);
  // A count below 1 throws before the update opens, so the document is unchanged by a refused
  // call.
  if (AColumnCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AColumnCount", AColumnCount);
  TdxNativeSubDocument& document = *FRow->Table()->Document();
  TdxPieceTable& pieceTable = *document.PieceTable();
  TdxTableRow& row = FRow->ModelRow();
  document.DocumentModel()->RunInUpdate([&] {
    // The columns are made first: for 2 rows and 3 columns the cell becomes three side by side,
    // and the vertical step then divides these three in two, giving six. With both counts 1
    // nothing happens.
    if (AColumnCount > 1) pieceTable.SplitTableCellsHorizontally(&cell, AColumnCount, MeasurerOf(document));
    // The cell is fetched again by its index, so the second split does not depend on the reference
    // taken before the first.
    if (ARowCount > 1)
      pieceTable.SplitTableCellsVertically(row.Cells()->Items(FIndex), ARowCount, AColumnCount);
  });
}

void TdxNativeTableCell::Delete() {
  // Afterwards this handle keeps its index, so it may stand for the cell that moved up into the
  // gap, or be invalid if there is none.
  TdxTableCell& cell = ModelCell();
  TdxNativeSubDocument& document = *FRow->Table()->Document();
  TdxPieceTable& pieceTable = *document.PieceTable();
  // With its text: the paragraphs of a cell that went would be left between the rows.
  document.DocumentModel()->RunInUpdate(
      [&] { pieceTable.DeleteTableCellWithContent(&cell, MeasurerOf(document)); });
}

// The collection

int32_t TdxNativeTableCollection::Count() const {
  FDocument->CheckValid();
  return FDocument->PieceTable()->Tables()->Count();
}

std::shared_ptr<TdxNativeTable> TdxNativeTableCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseArgumentOutOfRange();
  // The handle is built from the model table itself, so it follows that table even when its index
  // changes later.
  return std::make_shared<TdxNativeTable>(FDocument, FDocument->PieceTable()->Tables()->GetTable(AIndex));
}

std::shared_ptr<TdxNativeTable> TdxNativeTableCollection::Add(const IdxRichEditDocumentPosition& APos,
                                                              int32_t ARowCount, int32_t AColumnCount,
                                                              TdxRichEditAutoFitBehaviorType AAutoFit,
                                                              float AFixedColumnWidth) {
  FDocument->CheckValid();
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  const int32_t at = FDocument->NormalizeLogPosition(position.GetLogPosition());
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // Insertion, style and joining form one undo step, and the lambda's result is passed out as the
  // table to wrap.
  TdxTable* table = model.RunInUpdate([&] {
    TdxTable* inserted = pieceTable.InsertTable(at, ARowCount, AColumnCount, ModelAutoFit(AAutoFit),
                                                FDocument->UnitsToModelUnits(AFixedColumnWidth));
    const int32_t simple = model.TableStyles()->GetStyleIndexByName(u"Table Simple 1");
    // The style is set only if the document has one of this name; otherwise the new table keeps
    // the style it was inserted with. It is set before joining, while the inserted table still
    // stands alone.
    if (simple >= 0) inserted->SetStyleIndex(simple);
    // A table put right behind another of its level joins it, as typing one there would.
    return pieceTable.JoinTableWithPrevious(inserted);
  });
  // Wraps what the join returned, not the inserted table, which may have been absorbed. Two rows
  // added right behind a table of three can thus give a handle with five rows.
  return std::make_shared<TdxNativeTable>(FDocument, table);
}

int32_t TdxNativeTableCollection::IndexOf(const TdxNativeTable& ATable) const {
  FDocument->CheckValid();
  // A table of another sub-document and a table that has gone both give -1. Testing validity first
  // keeps ModelTable from throwing.
  if (ATable.Document()->PieceTable() != FDocument->PieceTable() || !ATable.IsValid()) return -1;
  return FDocument->PieceTable()->Tables()->IndexOf(&ATable.ModelTable());
}

void TdxNativeTableCollection::Delete(int32_t AIndex) {
  // A bad index, the -1 of a failed search included, is ignored.
  if (AIndex < 0 || AIndex >= Count()) return;
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  FDocument->DocumentModel()->RunInUpdate(
      [&] { pieceTable.DeleteTableWithContent(pieceTable.Tables()->GetTable(AIndex)); });
}

void TdxNativeTableCollection::Remove(const std::shared_ptr<TdxNativeTable>& ATable) {
  // Removing null or a table that has already gone does nothing, whereas resolving it with
  // ModelTable would throw.
  if (!ATable || !ATable->IsValid()) return;
  Delete(FDocument->PieceTable()->Tables()->IndexOf(&ATable->ModelTable()));
}

std::vector<std::shared_ptr<TdxNativeTable>> TdxNativeTableCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  int32_t first = 0;
  int32_t last = 0;
  // Turns the range into its first and last paragraph index, and the tables are compared by these
  // rather than by character positions.
  FDocument->GetParagraphSpan(ARange, first, last);
  std::vector<std::shared_ptr<TdxNativeTable>> result;
  const TdxTableCollection& tables = *FDocument->PieceTable()->Tables();
  for (int32_t i = 0; i < tables.Count(); ++i) {
    TdxTable* table = tables.GetTable(i);
    // Only tables lying wholly inside are taken. For paragraphs 3 to 9, a table over 4 to 9 is
    // listed and one over 2 to 6 is not. A nested table is tested by itself, so it can be listed
    // even if its outer table is not.
    if (table->FirstRow()->FirstCell()->StartParagraphIndex() >= first &&
        table->LastRow()->LastCell()->EndParagraphIndex() <= last)
      result.push_back(std::make_shared<TdxNativeTable>(FDocument, table));
  }
  return result;
}

std::shared_ptr<TdxNativeTableCell> TdxNativeTableCollection::GetTableCell(
    const IdxRichEditDocumentPosition& APos) const {
  FDocument->CheckValid();
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  const int32_t paragraph =
      pieceTable.FindParagraphIndex(FDocument->NormalizeLogPosition(position.GetLogPosition()));
  // No paragraph at the position gives null, as does a paragraph outside any table below.
  if (paragraph < 0) return nullptr;
  TdxTableCell* cell = pieceTable.Paragraphs()->GetItem(paragraph)->GetCell();
  if (cell == nullptr) return nullptr;
  // The handle is made for the cell's own table, because the row and cell indexes used next count
  // within that table.
  const auto table = std::make_shared<TdxNativeTable>(FDocument, cell->Table());
  return table->Rows(cell->RowIndex())->Cells(cell->IndexInRow());
}

// The sub-document's collection

std::shared_ptr<TdxNativeTableCollection> TdxNativeSubDocument::Tables() {
  CheckValid();
  // A new collection handle on each call; it looks the tables up in the piece table when asked.
  return std::make_shared<TdxNativeTableCollection>(Self());
}

// Borders

std::shared_ptr<TdxNativeTableBorder> TdxNativeTable::Border(TdxNativeBorderSide ASide) {
  // Refuses a table that has gone now rather than at the first use of the border.
  ModelTable();
  return std::make_shared<TdxNativeTableBorder>(shared_from_this(), ASide);
}

std::shared_ptr<TdxNativeTableBorder> TdxNativeTableCell::Border(TdxNativeBorderSide ASide) {
  // A cell has no inside borders. The check must stay, because Actual would read such a side as
  // the bottom one.
  if (ASide == TdxNativeBorderSide::InsideHorizontal || ASide == TdxNativeBorderSide::InsideVertical)
    RaiseArgumentOutOfRange();
  ModelCell();
  return std::make_shared<TdxNativeTableBorder>(shared_from_this(), ASide);
}

const TdxNativeSubDocument& TdxNativeTableBorder::Document() const {
  // A border belongs either to a table or to a cell, and one of the two pointers is set; the cell
  // reaches its document through row and table.
  return FTable ? *FTable->Document() : *FCell->Row()->Table()->Document();
}

const TdxBorderInfo& TdxNativeTableBorder::Actual() const {
  using S = TdxNativeBorderSide;
  // Gives the border in force, which may come from a style. The owner is resolved on each call, so
  // a border handle throws once its table or cell has gone.
  if (FCell) {
    const TdxTableCell& cell = FCell->ModelCell();
    switch (FSide) {
      case S::Left:
        return cell.GetActualLeftCellBorder();
      case S::Top:
        return cell.GetActualTopCellBorder();
      case S::Right:
        return cell.GetActualRightCellBorder();
      default:
        return cell.GetActualBottomCellBorder();
    }
  }
  const TdxTable& table = FTable->ModelTable();
  switch (FSide) {
    case S::Left:
      return table.GetActualLeftBorder();
    case S::Top:
      return table.GetActualTopBorder();
    case S::Right:
      return table.GetActualRightBorder();
    case S::Bottom:
      return table.GetActualBottomBorder();
    case S::InsideHorizontal:
      return table.GetActualInsideHorizontalBorder();
    default:
      return table.GetActualInsideVerticalBorder();
  }
}

TdxBorderBase& TdxNativeTableBorder::Own() const {
  using S = TdxNativeBorderSide;
  // The cast brings both arms to the common base, so that one switch serves tables and cells. This
  // is the border to write to, while Actual is the one to read.
  const TdxBordersBase& borders =
      FCell ? static_cast<const TdxBordersBase&>(*FCell->ModelCell().Properties()->Borders())
            : *FTable->ModelTable().TableProperties()->Borders();
  switch (FSide) {
    case S::Left:
      return *borders.LeftBorder();
    case S::Top:
      return *borders.TopBorder();
    case S::Right:
      return *borders.RightBorder();
    case S::Bottom:
      return *borders.BottomBorder();
    case S::InsideHorizontal:
      return *borders.InsideHorizontalBorder();
    default:
      return *borders.InsideVerticalBorder();
  }
}

// Changes one attribute while keeping the look of the other two. If the style gives a single red
// line of width 15, setting blue writes single, red and 15 to the own border and then blue over
// the red.
template <typename TChange>
void TdxNativeTableBorder::Change(TChange AChange) {
  // Taken before the own border changes, which may change what is in force.
  const TdxBorderInfo& actual = Actual();
  // Copied by value: the reference may point at the very border that is about to be written.
  const TdxBorderLineStyle style = actual.Style();
  const TdxAlphaColor color = actual.Color();
  const int32_t width = actual.Width();
  TdxBorderBase& own = Own();
  Document().DocumentModel()->RunInUpdate([&] {
    // What the style gave becomes the table's or cell's own before one attribute changes.
    own.SetStyle(style);
    own.SetColor(color);
    own.SetWidth(width);
    // Runs last, so the new value replaces the one just copied in.
    AChange(own);
  });
}

TdxAlphaColor TdxNativeTableBorder::LineColor() const { return Actual().Color(); }
void TdxNativeTableBorder::SetLineColor(TdxAlphaColor AValue) {
  Change([&](TdxBorderBase& ABorder) { ABorder.SetColor(AValue); });
}

TdxRichEditTableBorderLineStyle TdxNativeTableBorder::LineStyle() const {
  const TdxBorderLineStyle style = Actual().Style();
  // The art borders have no API value: they read as a single line.
  if (static_cast<int32_t>(style) > static_cast<int32_t>(TdxRichEditTableBorderLineStyle::Inset))
    return TdxRichEditTableBorderLineStyle::Single;
  // The remaining line styles have the same numbers in both enumerations, so a cast is enough.
  return static_cast<TdxRichEditTableBorderLineStyle>(style);
}

void TdxNativeTableBorder::SetLineStyle(TdxRichEditTableBorderLineStyle AValue) {
  Change([&](TdxBorderBase& ABorder) { ABorder.SetStyle(static_cast<TdxBorderLineStyle>(AValue)); });
}

float TdxNativeTableBorder::LineThickness() const {
  // Thickness is given in points, unlike paddings and widths, which follow the document's unit.
  return Document().ModelUnitsToPointsF(static_cast<float>(Actual().Width()));
}

void TdxNativeTableBorder::SetLineThickness(float AValue) {
  // The model keeps whole units, and a half goes to the even neighbour: 2.5 becomes 2 and 3.5
  // becomes 4. A very thin line can therefore round to 0.
  const int32_t width = static_cast<int32_t>(platform::RoundHalfEven(Document().PointsToModelUnitsF(AValue)));
  Change([&](TdxBorderBase& ABorder) { ABorder.SetWidth(width); });
}
