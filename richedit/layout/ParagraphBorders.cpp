/*
 * Decides where a paragraph's own borders show and how much height they take. Neighbouring
 * paragraphs share a box when Join finds their cell, indents and borders equal, and the sides
 * between them then neither show nor take room. SpaceBefore and SpaceAfter give the room of the
 * outer sides, while GetSides answers for the piece of a paragraph that one column holds. These
 * answers start from HasBorders, which leaves framed paragraphs out, and nothing is kept between
 * calls.
 */
#include "richedit/layout/ParagraphBorders.h"

#include <algorithm>

#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

bool InFrame(TdxParagraph& AParagraph) {
  // A paragraph of a frame has its borders drawn around the frame; one in a cell never has a
  // frame of its own (the table is placed instead).
  return AParagraph.GetMergedFrameProperties() != nullptr &&
         AParagraph.PieceTableFull()->GetParagraphTableCell(AParagraph.Index()) == nullptr;
}

// Null past either end of the piece table: paragraph 0 with a delta of -1 has no neighbour. The
// sum is made in 64 bits so that it cannot overflow before the range check.
TdxParagraph* Neighbour(TdxParagraph& AParagraph, int32_t ADelta) {
  TdxPieceTable* table = AParagraph.PieceTableFull();
  const int64_t index = int64_t{AParagraph.Index()} + ADelta;
  if (index < 0 || index >= table->Paragraphs()->Count()) return nullptr;
  return table->Paragraphs()->GetItem(static_cast<int32_t>(index));
}

}  // namespace

bool TdxParagraphBorders::IsVisible(const TdxBorderInfo& ABorder) {
  return TdxTableBorderCalculator::FindInfo(ABorder.Style()) != nullptr;
}

bool TdxParagraphBorders::HasBorders(TdxParagraph& AParagraph) {
  const TdxParagraphFormattingInfo& info = AParagraph.MergedParagraphFormatting();
  if (!IsVisible(info.TopBorder()) && !IsVisible(info.BottomBorder()) && !IsVisible(info.LeftBorder()) &&
      !IsVisible(info.RightBorder()))
    return false;
  return !InFrame(AParagraph);
}

// Outside tables both cells are null and compare equal, so two plain paragraphs pass the cell
// test, while a paragraph next to a table does not join the one inside it.
bool TdxParagraphBorders::Join(TdxParagraph& AFirst, TdxParagraph& ASecond) {
  if (!HasBorders(AFirst) || !HasBorders(ASecond)) return false;
  TdxPieceTable* table = AFirst.PieceTableFull();
  if (table->GetParagraphTableCell(AFirst.Index()) != table->GetParagraphTableCell(ASecond.Index()))
    return false;
  const TdxParagraphFormattingInfo& a = AFirst.MergedParagraphFormatting();
  const TdxParagraphFormattingInfo& b = ASecond.MergedParagraphFormatting();
  return a.LeftIndent() == b.LeftIndent() && a.RightIndent() == b.RightIndent() &&
         a.TopBorder().Equals(b.TopBorder()) && a.BottomBorder().Equals(b.BottomBorder()) &&
         a.LeftBorder().Equals(b.LeftBorder()) && a.RightBorder().Equals(b.RightBorder());
}

bool TdxParagraphBorders::JoinsNext(TdxParagraph& AParagraph) {
  TdxParagraph* next = Neighbour(AParagraph, 1);
  return next != nullptr && Join(AParagraph, *next);
}

bool TdxParagraphBorders::JoinsPrevious(TdxParagraph& AParagraph) {
  TdxParagraph* previous = Neighbour(AParagraph, -1);
  return previous != nullptr && Join(*previous, AParagraph);
}

int32_t TdxParagraphBorders::SideSpace(TdxPieceTable& APieceTable, const TdxBorderInfo& ABorder) {
  if (!IsVisible(ABorder)) return 0;
  const int64_t width = TdxTableBorderCalculator().GetActualWidth(&ABorder);
  const int64_t model = std::max<int64_t>(0, width) + std::max(0, ABorder.Offset());
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      APieceTable.DocumentModel()->ToDocumentLayoutUnitConverter();
  return LayoutLength(converter->ToLayoutUnits(dxUnits::SaturateToInt32(model)));
}

int32_t TdxParagraphBorders::SpaceBefore(TdxParagraph& AParagraph) {
  if (!HasBorders(AParagraph) || JoinsPrevious(AParagraph)) return 0;
  return SideSpace(*AParagraph.PieceTableFull(), AParagraph.MergedParagraphFormatting().TopBorder());
}

int32_t TdxParagraphBorders::SpaceAfter(TdxParagraph& AParagraph) {
  if (!HasBorders(AParagraph) || JoinsNext(AParagraph)) return 0;
  return SideSpace(*AParagraph.PieceTableFull(), AParagraph.MergedParagraphFormatting().BottomBorder());
}

TdxParagraphBorderSides TdxParagraphBorders::GetSides(TdxColumn& AColumn, TdxParagraphFrameBox& AFrame) {
  TdxParagraphBorderSides sides;
  // Merging is a cache lookup on the paragraph; the paragraph itself is not changed.
  auto& paragraph = const_cast<TdxParagraph&>(AFrame.GetParagraph());
  if (!HasBorders(paragraph)) return sides;
  TdxRowCollection& rows = AColumn.Rows();
  // A column without a row of this paragraph shows neither side.
  const int32_t first = TdxParagraphFinalFormatter::FindRowByParagraphIndex(rows, AFrame.ParagraphIndex());
  if (first < 0) return sides;
  const TdxFormatterPosition start = rows[first]->GetFirstFormatterPosition();
  // Hidden runs at the start of the paragraph produce no row, so its first row is recognised by
  // the first visible run. A piece that continues from an earlier column starts at a later run or
  // at an offset above 0 and stays open at the top.
  const int32_t firstRun =
      paragraph.PieceTableFull()->VisibleTextFilter()->FindVisibleRunForward(paragraph.FirstRunIndex());
  sides.Top = !JoinsPrevious(paragraph) && start.RunIndex <= firstRun && start.Offset == 0;
  // The paragraph's rows stand one after another in the column; the last of them closes the box
  // only if it also ends the paragraph.
  int32_t last = first;
  while (last + 1 < rows.Count() && rows[last + 1]->Paragraph() == rows[first]->Paragraph()) ++last;
  sides.Bottom = !JoinsNext(paragraph) && rows[last]->IsLastParagraphRow();
  return sides;
}
