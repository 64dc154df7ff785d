/*
 * Lays out a page's footnotes in two stages: FormatNote turns one note's text into an area at the
 * top of its column, and ArrangeNotes later shifts the areas a page holds so that they stack at
 * its foot. StackedTops and RoomTop do the stacking on plain rectangles, so room can be worked out
 * before a page holds the notes. NotesTop, NotesHeight and SeparatorsBounds read the bounds the
 * areas have now, so they describe the stacks only after ArrangeNotes has run. Tops are carried in
 * 64 bits and checked or clamped before they become 32-bit coordinates again.
 */
#include "richedit/layout/FootNotesLayout.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "richedit/layout/paint/TextBoxContentPrinter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Twelve points between the text and the first note, the separator line half way; the line is
// half a point thick and two inches long, never longer than the notes are wide.
constexpr int32_t SeparatorGapTwips = 240;
constexpr int32_t SeparatorThicknessTwips = 10;
constexpr int32_t SeparatorLengthTwips = 2880;

// Whether a note spans some of the width from ALeft to ARight.
bool SharesWidth(const TRect& ANote, int32_t ALeft, int32_t ARight) {
  // Both comparisons are strict, so notes in adjoining columns do not push each other up: a note
  // from 0 to 100 against a width from 100 to 200 fails on 100 < 100.
  return ANote.Left < ARight && ALeft < ANote.Right;
}

int32_t TwipsToLayout(const TdxCustomDocumentModel& AModel, int32_t ATwips) {
  return AModel.ToDocumentLayoutUnitConverter()->ToLayoutUnits(
      AModel.UnitConverter()->TwipsToModelUnits(ATwips));
}

}  // namespace

int32_t TdxFootNotesLayout::SeparatorHeight(const TdxCustomDocumentModel& ADocumentModel) {
  return TwipsToLayout(ADocumentModel, SeparatorGapTwips);
}

std::vector<int64_t> TdxFootNotesLayout::StackedTops(const std::vector<TRect>& ANotes, int32_t ABottom) {
  std::vector<int64_t> tops(ANotes.size());
  // Runs from the last note back because each top depends on the tops of later notes. The test
  // before the decrement keeps the unsigned index from wrapping and lets an empty list through.
  for (size_t i = ANotes.size(); i-- > 0;) {
    int64_t bottom = ABottom;
    // All later notes are searched, not just the next one, because that may stand in another
    // column. With ABottom 1000, a left note of height 50, a right note of 80 and a full-width
    // note of 20 get the tops 930, 900 and 980.
    for (size_t j = i + 1; j < ANotes.size(); ++j)
      if (SharesWidth(ANotes[i], ANotes[j].Left, ANotes[j].Right)) bottom = std::min(bottom, tops[j]);
    tops[i] = bottom - ANotes[i].Height();
  }
  return tops;
}

int64_t TdxFootNotesLayout::RoomTop(const std::vector<TRect>& ANotes, const std::vector<int64_t>& ATops,
                                    int32_t ALeft, int32_t ARight, int32_t ASeparatorHeight,
                                    int32_t ABottom) {
  int64_t top = ABottom;
  bool any = false;
  for (size_t i = 0; i < ANotes.size() && i < ATops.size(); ++i)
    if (SharesWidth(ANotes[i], ALeft, ARight)) {
      top = std::min(top, ATops[i]);
      any = true;
    }
  // The separator is added only when a note was found; otherwise a column without notes would lose
  // the gap's height. Tops of 930 and 900 with a separator of 20 give 880 when both notes lie
  // under the width.
  return any ? top - ASeparatorHeight : top;
}

std::vector<TRect> TdxFootNotesLayout::SeparatorsBounds(const TdxPage& APage,
                                                        const TdxCustomDocumentModel& ADocumentModel) {
  std::vector<TRect> separators;
  const TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr) return separators;
  // At least one unit, so that the line does not vanish when the conversion rounds its thickness
  // down to 0.
  const int32_t thickness = std::max(1, TwipsToLayout(ADocumentModel, SeparatorThicknessTwips));
  for (int32_t i = 0; i < notes->Count(); ++i) {
    const TRect& note = notes->GetItem(i)->Bounds();
    // A note with another right on top of it is inside a stack; the stack's first one has the line.
    bool covered = false;
    // The test needs exact contact, which stacking produces: the bottom of the upper note equals
    // the top of the lower one. If notes were moved with even one unit between them, each would
    // get a line of its own.
    for (int32_t j = 0; j < notes->Count() && !covered; ++j)
      covered = j != i && notes->GetItem(j)->Bounds().Bottom == note.Top &&
                SharesWidth(notes->GetItem(j)->Bounds(), note.Left, note.Right);
    if (covered) continue;
    const int32_t length = std::min(note.Width(), TwipsToLayout(ADocumentModel, SeparatorLengthTwips));
    const int32_t top = note.Top - SeparatorHeight(ADocumentModel) / 2;
    separators.push_back({note.Left, top, note.Left + length, top + thickness});
  }
  return separators;
}

int32_t TdxFootNotesLayout::NotesTop(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel,
                                     int32_t ALeft, int32_t ARight) {
  // The page's notes stand stacked already: the room begins above the highest under the width.
  const int32_t bottom = APage.ClientBounds().Bottom;
  const TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr) return bottom;
  int64_t top = bottom;
  bool any = false;
  for (int32_t i = 0; i < notes->Count(); ++i) {
    const TRect& note = notes->GetItem(i)->Bounds();
    if (!SharesWidth(note, ALeft, ARight)) continue;
    top = std::min<int64_t>(top, note.Top);
    any = true;
  }
  if (any) top -= SeparatorHeight(ADocumentModel);
  // The lower limit keeps the cast in range and leaves callers some headroom to subtract from the
  // result without overflowing.
  return static_cast<int32_t>(std::max<int64_t>(top, INT32_MIN / 2));
}

int32_t TdxFootNotesLayout::NotesHeight(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel) {
  // The full integer range as the width takes in the notes of every column, so the result belongs
  // to the highest stack. The subtraction is done in 64 bits because a far negative top would
  // overflow 32.
  const int64_t height =
      int64_t{APage.ClientBounds().Bottom} - NotesTop(APage, ADocumentModel, INT32_MIN, INT32_MAX);
  return static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX / 2));
}

TdxFootNotePageArea* TdxFootNotesLayout::FormatNote(TdxFootNoteBase& ANote, TdxSection* ASection,
                                                    int32_t AReferenceRunIndex, const TRect& AColumn,
                                                    std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                                                    TdxCounters* ACounters, TdxPage* APageNumberSource) {
  // The printer must have its location, size and counters before Format runs. The caller receives
  // a raw pointer and has to hand the area to an owner.
  TdxTextBoxFloatingObjectContentPrinter printer(ANote.PieceTable(), std::move(AMeasurerProvider),
                                                 APageNumberSource);
  printer.SetColumnLocation(TPoint{AColumn.Left, AColumn.Top});
  // The printer gets a width of at least 1 even for an empty column, while the area below keeps
  // the column's real left and right.
  printer.SetColumnSize(
      TSize{std::max(AColumn.Width(), 1), TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight});
  printer.SetNoteCounters(ACounters);
  const int32_t bottom =
      printer.Format(AColumn.Top + TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight);
  auto* area = new TdxFootNotePageArea(&ANote, ASection, AReferenceRunIndex);
  area->SetBounds(TRect{AColumn.Left, AColumn.Top, AColumn.Right, std::max(bottom, AColumn.Top)});
  // The note's rows move into the area; the printer's own page goes with its layout.
  TdxDocumentLayout* layout = printer.DocumentLayout();
  if (layout != nullptr && !layout->Pages().Empty() && !layout->Pages().First()->Areas().Empty()) {
    TdxColumnCollection& columns = layout->Pages().First()->Areas().First()->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
      TdxColumn* column = columns[i];
      const TRect bounds = column->Bounds();
      // The column was laid out against an unbounded height, so its bottom is brought back to
      // where the note ends.
      column->SetBounds(TRect{bounds.Left, bounds.Top, bounds.Right, area->Bounds().Bottom});
      area->Columns().Add(column);
    }
  }
  return area;
}

void TdxFootNotesLayout::ArrangeNotes(TdxPage& APage, int32_t ABottom) {
  TdxFootNotePageAreaList* notes = APage.InnerFootNotes();
  if (notes == nullptr) return;
  std::vector<TRect> bounds;
  // The bounds are copied before anything moves, so each shift is measured from the position that
  // StackedTops worked from.
  for (int32_t i = 0; i < notes->Count(); ++i) bounds.push_back(notes->GetItem(i)->Bounds());
  const std::vector<int64_t> tops = StackedTops(bounds, ABottom);
  for (int32_t i = 0; i < notes->Count(); ++i) {
    const int64_t delta = tops[static_cast<size_t>(i)] - bounds[static_cast<size_t>(i)].Top;
    // A shift that does not fit in 32 bits is not applied, and the note stays where it was.
    if (delta != 0 && delta > INT32_MIN && delta < INT32_MAX)
      notes->GetItem(i)->MoveVertically(static_cast<int32_t>(delta));
  }
}
