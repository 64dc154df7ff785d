/*
 * Turns a section's column settings into rectangles across the current page area and hands out
 * columns one by one, cycling through those rectangles. FNextColumnIndex carries the state between
 * calls: it names the rectangle the next column takes, and 0 means that a new page area is opened
 * first. The rectangles depend on both the section and the area, so they are computed again when a
 * section begins or formatting restarts. A non-zero FBalancedBottom changes both rules: columns
 * end at that height, and no new area is opened while it is set.
 */
#include "richedit/layout/ColumnController.h"

#include <algorithm>

#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

// The rectangles come in side by side without gaps; each moves right by one space for every column
// before it. With a space of 4, columns at 0-31, 31-62 and 62-92 end up at 0-31, 35-66 and 70-100.
void TdxColumnsBoundsCalculator::PopulateEqualWidthColumnsBoundsCore(TdxRectList& AResult,
                                                                     const TdxRectList& AColumnRects,
                                                                     int32_t ASpaceBetweenColumns) const {
  for (size_t i = 0; i < AColumnRects.size(); ++i) {
    TRect rect = AColumnRects[i];
    // Multiplied in 64 bits, as a large space times the index can exceed 32 bits.
    const int64_t shift = static_cast<int64_t>(ASpaceBetweenColumns) * static_cast<int64_t>(i);
    rect.Left = LayoutPosition(rect.Left + shift);
    rect.Right = LayoutPosition(rect.Right + shift);
    AResult.push_back(rect);
  }
}

TdxRectList TdxColumnsBoundsCalculator::Calculate(const TdxSection& ASection, const TRect& ABounds) const {
  TdxRectList result;
  const TdxSectionColumns& columns = *ASection.Columns();
  if (columns.EqualWidthColumns()) {
    PopulateEqualWidthColumnsBounds(result, ABounds, columns.ColumnCount(),
                                    LayoutLength(FUnitConverter->ToLayoutUnits(columns.Space())));
  } else {
    std::unique_ptr<TdxColumnInfoCollection> infos = columns.GetColumns();
    PopulateColumnsBounds(result, ABounds, *infos);
  }
  // Unequal widths with no column description would leave the page area without a column for its
  // rows: the text then runs over the whole area.
  if (result.empty()) result.push_back(ABounds);
  return result;
}

// Columns run from the left edge, each starting after the width and space of the one before;
// nothing is scaled to fit ABounds, so wide columns can pass its right edge. From a left of 10, a
// first column of width 40 and space 5 covers 10-50 and the second starts at 55. The last column's
// space moves x too, but no rectangle uses it.
void TdxColumnsBoundsCalculator::PopulateColumnsBounds(
    TdxRectList& ARects, const TRect& ABounds, const TdxColumnInfoCollection& AColumnInfoCollection) const {
  int64_t x = ABounds.Left;
  for (int32_t i = 0; i < AColumnInfoCollection.Count(); ++i) {
    const TdxColumnInfo& info = *AColumnInfoCollection.GetItem(i);
    // Widths and spaces of any size a file gives place columns the layout can add up.
    const int32_t width = LayoutLength(FUnitConverter->ToLayoutUnits(info.Width()));
    ARects.push_back(TRect{LayoutPosition(x), ABounds.Top, LayoutPosition(x + width), ABounds.Bottom});
    x = LayoutPosition(x + width + LayoutLength(FUnitConverter->ToLayoutUnits(info.Space())));
  }
}

void TdxColumnsBoundsCalculator::PopulateEqualWidthColumnsBounds(TdxRectList& AColumnBounds,
                                                                 const TRect& ABounds, int32_t AColumnCount,
                                                                 int32_t ASpaceBetweenColumns) const {
  // Without a positive count the whole area is one column; this also keeps the divisions below
  // from dividing by zero.
  if (AColumnCount <= 0) {
    AColumnBounds.push_back(ABounds);
    return;
  }
  // A count read from a file can be anything; no column is narrower than one unit, so an area
  // never holds more columns than it is wide.
  const int32_t widest = ABounds.Width() > 1 ? ABounds.Width() : 1;
  if (AColumnCount > widest) AColumnCount = widest;
  const int64_t narrowed =
      static_cast<int64_t>(ABounds.Width()) - static_cast<int64_t>(ASpaceBetweenColumns) * (AColumnCount - 1);
  // Spaces that take up more than the area leave columns of width 0 rather than negative ones, and
  // the number of rectangles still matches the count.
  const int64_t width = narrowed > 0 ? narrowed : 0;
  const int64_t part = width / AColumnCount;
  const int64_t rest = width % AColumnCount;
  TdxRectList parts;
  int64_t x = ABounds.Left;
  for (int32_t i = 0; i < AColumnCount; ++i) {
    // The units left by the division go one each to the first columns, so the widths add up
    // exactly. An area of 100 with 3 columns and a space of 4 leaves 92: part is 30, rest is 2,
    // and the widths are 31, 31 and 30.
    const int64_t w = part + (i < rest ? 1 : 0);
    parts.push_back(TRect{static_cast<int32_t>(x), ABounds.Top, static_cast<int32_t>(x + w), ABounds.Bottom});
    x += w;
  }
  PopulateEqualWidthColumnsBoundsCore(AColumnBounds, parts, ASpaceBetweenColumns);
}

void TdxCustomColumnController::Reset(TdxSection*) {
  ResetToFirstColumn();
  FChildren.Clear();
}

TdxColumnController::TdxColumnController(TdxPageAreaController* APageAreaController)
    : FPageAreaController(APageAreaController) {}

TdxColumnController::~TdxColumnController() = default;

// Works on the last page area only, so an area must have been opened before columns are added or
// looked up.
TdxColumnCollection& TdxColumnController::Columns() const {
  TdxPageAreaCollection& areas = FPageAreaController->Areas();
  if (areas.Empty()) TdxRichEditExceptions::RaiseInternalError();
  return areas.Last()->Columns();
}

TRect TdxColumnController::GetCurrentPageBounds(TdxPage* ACurrentPage, TdxColumn*) const {
  return ACurrentPage->Bounds();
}

TRect TdxColumnController::GetCurrentPageClientBounds(TdxPage* ACurrentPage, TdxColumn*) const {
  return ACurrentPage->ClientBounds();
}

TdxBoxMeasurer* TdxColumnController::Measurer() const {
  return FPageAreaController->PageController()->DocumentLayout()->Measurer();
}

int32_t TdxColumnController::PageLastRunIndex() const {
  return FPageAreaController->PageController()->PageLastRunIndex();
}

TdxRefPtr<TdxRow> TdxColumnController::CreateRow() { return TdxRefPtr<TdxRow>::Make(); }

// Looks in the last area only: its first column has no previous one, even when an earlier area
// holds columns.
TdxColumn* TdxColumnController::GetPreviousColumn(TdxColumn* AColumn) const {
  TdxColumnCollection& columns = Columns();
  const int32_t index = columns.IndexOf(AColumn);
  return index > 0 ? columns[index - 1] : nullptr;
}

void TdxColumnController::Reset(TdxSection* ASection) {
  FBalancedBottom = 0;
  TdxCustomColumnController::Reset(ASection);
  FColumnsBounds.clear();
  BeginSectionFormatting(ASection);
}

void TdxColumnController::ApplySectionStart(TdxSection* ASection) {
  // A column break into a section with as many columns continues in the next column; every other
  // start opens a new page area.
  if (ASection->GeneralSettings()->StartType() != TdxRichEditSectionStartType::Column ||
      TopLevelColumnsCount() != SectionActualColumnsCount(*ASection))
    FNextColumnIndex = 0;
}

// A balanced height belongs to the section it was found for, so it is dropped before the next one
// starts.
void TdxColumnController::BeginSectionFormatting(TdxSection* ASection) {
  FBalancedBottom = 0;
  ApplySectionStart(ASection);
  CreateColumnBounds();
}

// The column at ACurrentColumnIndex is already in place, so the next one follows it, wrapping
// round: with 3 columns, 0 leads to 1 and 2 leads to 0, which opens a new area. ApplySectionStart
// comes last because it may set the index back to 0.
void TdxColumnController::RestartFormattingFromTheStartOfSection(TdxSection* ASection,
                                                                 int32_t ACurrentColumnIndex) {
  CreateColumnBounds();
  FNextColumnIndex = (ACurrentColumnIndex + 1) % TopLevelColumnsCount();
  ApplySectionStart(ASection);
}

// The section has already started, so its start type is not applied again and the index stays
// where the current column puts it.
void TdxColumnController::RestartFormattingFromTheMiddleOfSection(TdxSection*, int32_t ACurrentColumnIndex) {
  CreateColumnBounds();
  FNextColumnIndex = (ACurrentColumnIndex + 1) % TopLevelColumnsCount();
}

std::unique_ptr<TdxColumnsBoundsCalculator> TdxColumnController::CreateColumnBoundsCalculator() const {
  return std::make_unique<TdxColumnsBoundsCalculator>(
      FPageAreaController->PageController()->DocumentModel()->ToDocumentLayoutUnitConverter());
}

// Reads the page controller's current section and the current area, so both must be up to date
// before the call.
void TdxColumnController::CreateColumnBounds() {
  std::unique_ptr<TdxColumnsBoundsCalculator> calculator = CreateColumnBoundsCalculator();
  FColumnsBounds = calculator->Calculate(*FPageAreaController->PageController()->CurrentSection(),
                                         FPageAreaController->CurrentAreaBounds());
}

// The area is opened first, because the bounds are computed from it and AddColumn puts the column
// into the last area. During balancing, columns beyond the section's count join the same area;
// TdxColumnBalancing recognises a height that is too small by that surplus.
TdxColumn* TdxColumnController::GetNextColumn(TdxColumn* AColumn, bool AKeepFloatingObjects) {
  if (FNextColumnIndex == 0 && FBalancedBottom == 0)
    FPageAreaController->GetNextPageArea(AKeepFloatingObjects);
  if (FColumnsBounds.empty()) CreateColumnBounds();
  TdxColumn* column = GetNextColumnCore(AColumn);
  AddColumn(column);
  RaiseGenerateNewColumn();
  return column;
}

TdxColumn* TdxColumnController::GetNextColumnCore(TdxColumn*) {
  auto* column = new TdxColumn();
  // The bounds are taken before the index moves on, as they belong to the column being made now.
  column->SetBounds(CalculateColumnBounds(FNextColumnIndex));
  FNextColumnIndex = (FNextColumnIndex + 1) % TopLevelColumnsCount();
  return column;
}

void TdxColumnController::AddColumn(TdxColumn* AColumn) { Columns().Add(AColumn); }

// Only left and right come from the stored rectangle; top and bottom follow the current area,
// which may have changed since the rectangles were computed.
TRect TdxColumnController::CalculateColumnBounds(int32_t AColumnIndex) const {
  TRect bounds = CalculateColumnBoundsCore(AColumnIndex);
  const TRect& area = FPageAreaController->CurrentAreaBounds();
  bounds.Top = area.Top;
  bounds.Bottom = area.Bottom;
  // With an area from 100 to 900, three columns and a balanced bottom of 400, the first two
  // columns end at 400 and the third runs on without limit. Text that does not fit then shows as a
  // last column that is too tall.
  if (FBalancedBottom > 0)
    bounds.Bottom = AColumnIndex + 1 < TopLevelColumnsCount() ? std::min(bounds.Bottom, FBalancedBottom)
                                                              : MaxLayoutPosition;
  return bounds;
}

// Used when layout restarts inside columns that are kept: the last one gets the bounds now in
// force, and the next follows it. With 2 columns and one kept, index is 0 and the next is 1. A
// trial may have left more columns than the section has, so index is capped: 3 kept out of 2 gives
// index 1 and next 0.
void TdxColumnController::ContinueAfterLastColumn() {
  TdxPageAreaCollection& areas = FPageAreaController->Areas();
  if (areas.Empty() || areas.Last()->Columns().Empty()) return;
  TdxColumnCollection& columns = areas.Last()->Columns();
  const int32_t index = std::min(columns.Count() - 1, TopLevelColumnsCount() - 1);
  columns.Last()->SetBounds(CalculateColumnBounds(index));
  FNextColumnIndex = (index + 1) % std::max(TopLevelColumnsCount(), 1);
}

// The area is complete only when the next column would open a new one; until then there is nothing
// to finish.
TdxCompleteFormattingResult TdxColumnController::CompleteCurrentColumnFormatting(TdxColumn* AColumn) {
  // A balanced section's page is complete once its columns are balanced and the section after
  // it is laid out.
  if (FNextColumnIndex > 0 || !AColumn || FBalancedBottom > 0) return TdxCompleteFormattingResult::Success;
  return FPageAreaController->CompleteCurrentAreaFormatting();
}

// Undoes the last GetNextColumn, whichever column is passed. An area left without columns goes
// too, so that the next request, back at index 0, opens a fresh one.
void TdxColumnController::RemoveGeneratedColumn(TdxColumn*) {
  TdxPageAreaCollection& areas = FPageAreaController->Areas();
  if (areas.Empty()) return;
  TdxColumnCollection& columns = areas.Last()->Columns();
  if (!columns.Empty()) {
    columns.Delete(columns.Count() - 1);
    // The next column handed out takes the place of the one removed.
    const int32_t count = std::max(TopLevelColumnsCount(), 1);
    // Adding count keeps the remainder from going negative: with 3 columns, 0 steps back to 2 and
    // 1 to 0.
    FNextColumnIndex = (FNextColumnIndex + count - 1) % count;
  }
  if (columns.Empty()) FPageAreaController->RemoveLastPageArea();
}

void TdxColumnController::ClearInvalidatedContent(const TdxFormatterPosition& APos) {
  TdxPage* page = FPageAreaController->PageController()->LastPage();
  if (!page || page->Areas().Empty()) return;
  ClearInvalidatedContentCore(APos, Columns());
}

// Keeps the column found for APos and those before it, and deletes the ones after. In the column
// kept, only tables starting at or after the position's run are dropped: for run 10, a table
// starting at run 12 goes and one starting at run 8 stays.
void TdxColumnController::ClearInvalidatedContentCore(const TdxFormatterPosition& APos,
                                                      TdxColumnCollection& AColumns) {
  int32_t index = AColumns.BinarySearchBoxIndex(APos);
  // A miss comes back as the complement of an index, so -3 stands for 2.
  if (index < 0) index = ~index;
  if (index < AColumns.Count()) {
    if (TdxTableViewInfoCollection* tables = AColumns[index]->InnerTables()) {
      // Runs backwards, so a deletion does not shift the entries still to be checked.
      for (int32_t i = tables->Count() - 1; i >= 0; --i) {
        TdxTable* table = tables->GetItem(i)->Table();
        bool invalid = table->Rows()->Count() == 0;
        if (!invalid) {
          TdxTableCell* cell = table->FirstRow()->FirstCell();
          TdxPieceTable* pieceTable = table->PieceTable();
          // The paragraph index is checked against the count before the lookup, since an edit may
          // have removed the paragraphs the table began in.
          invalid = !cell || cell->StartParagraphIndex() >= pieceTable->Paragraphs()->Count() ||
                    pieceTable->Paragraphs()->GetItem(cell->StartParagraphIndex())->FirstRunIndex() >=
                        APos.RunIndex;
        }
        if (invalid) tables->Delete(i);
      }
    }
  }
  if (index + 1 < AColumns.Count()) AColumns.DeleteRange(index + 1, AColumns.Count() - index - 1);
}
