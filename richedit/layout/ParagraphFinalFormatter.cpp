/*
 * Finishes rows that the first layout pass has already placed: it applies line spacing and
 * alignment, then derives underlines, highlight areas, brackets and misspelling marks from the
 * final box positions. Control goes down from a page to its areas, columns and rows, and
 * FormatRowCore does the work for one row. FPieceTable must always be the one the current rows
 * were laid out from, so whoever enters another area switches it and puts it back. The line
 * spacing and alignment calculators are cached for FCurrentParagraph, and the two bracket
 * calculators walk forward through the document, so pages out of order need a reset. Within a
 * column the order is rows, then vertical alignment of table cells, then paragraph frames, because
 * each step reads positions the one before has settled.
 */
#include "richedit/layout/ParagraphFinalFormatter.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/ParagraphAlignmentCalculator.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/HighlightableTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/RangePermissionOptions.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Null when the box's run is not a TdxTextRunBase. Callers either test the result or ask
// FinalFormatterHasTextRun first.
TdxTextRunBase* FinalFormatterTextRun(const TdxBox& ABox, TdxCustomPieceTable* APieceTable) {
  return platform::FastCast<TdxTextRunBase>(ABox.GetRun(APieceTable));
}

// Whether a box stands for characters whose formatting the row's decorations follow: list
// numbers and marks without a run of their own do not.
bool FinalFormatterHasTextRun(const TdxBox& ABox, TdxCustomPieceTable* APieceTable) {
  if (platform::FastCast<const TdxNumberingListBox>(&ABox) != nullptr) return false;
  if (platform::FastCast<const TdxLineNumberBox>(&ABox) != nullptr) return false;
  return FinalFormatterTextRun(ABox, APieceTable) != nullptr;
}

// Marks a table cell whose content has not been aligned yet. A real top may be 0 or negative, so
// neither could serve as the mark.
constexpr int32_t FinalFormatterNoContentTop = std::numeric_limits<int32_t>::min();

}  // namespace

TdxParagraphFinalFormatter::TdxParagraphFinalFormatter(TdxDocumentLayout* ADocumentLayout)
    : FDocumentLayout(ADocumentLayout), FPieceTable(nullptr) {
  // Checked before the body, which reads the document model and the measurer provider through this
  // pointer.
  if (ADocumentLayout == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"ADocumentLayout", String(u"nil"));
  FPieceTable = ADocumentLayout->DocumentModel()->MainPart();
  FUnderlineCalculator.SetPieceTable(FPieceTable);
  FStrikeoutCalculator.SetPieceTable(FPieceTable);
  auto* simple = platform::FastCast<TdxSimplePieceTable>(FPieceTable);
  FBookmarkCalculator =
      std::make_unique<TdxBookmarkBoxCalculator>(simple, ADocumentLayout->MeasurerProvider());
  FRangePermissionCalculator =
      std::make_unique<TdxRangePermissionBoxCalculator>(simple, ADocumentLayout->MeasurerProvider());
}

TdxParagraphFinalFormatter::~TdxParagraphFinalFormatter() = default;

// Null when the model is not a full TdxDocumentModel; the field and permission highlights test for
// that and then draw nothing.
TdxDocumentModel* TdxParagraphFinalFormatter::DocumentModel() const {
  return platform::FastCast<TdxDocumentModel>(FPieceTable->DocumentModel());
}

// Null or the current piece table changes nothing, so the calculators cached for the current
// paragraph survive such a call. Code that needs a fresh paragraph within the same piece table has
// to clear FCurrentParagraph itself.
void TdxParagraphFinalFormatter::SetPieceTable(TdxCustomPieceTable* AValue) {
  if (AValue == nullptr || AValue == FPieceTable) return;
  FPieceTable = AValue;
  // A paragraph of another piece table may share an address with one of the old: start afresh.
  FCurrentParagraph = nullptr;
  FUnderlineCalculator.SetPieceTable(AValue);
  FStrikeoutCalculator.SetPieceTable(AValue);
  auto* simple = platform::FastCast<TdxSimplePieceTable>(AValue);
  // For a piece table that is not a simple one the bracket calculators keep the table they had.
  // FormatRowCore makes the same cast before it uses them, so they are not run on rows of the
  // other kind.
  if (simple != nullptr) {
    FBookmarkCalculator->SetPieceTable(simple);
    FRangePermissionCalculator->SetPieceTable(simple);
  }
}

// Formats every page whatever its completion flags say and leaves those flags alone;
// FormatPendingPages is the one that reads and sets them.
void TdxParagraphFinalFormatter::FormatPages(TdxPageCollection& APages) {
  for (int32_t i = 0; i < APages.Count(); ++i) FormatPage(APages[i]);
}

// Names a page of which just the rows from AFirstRow up to, but not including, AEndRow need
// formatting. The next FormatPendingPages call uses this up.
void TdxParagraphFinalFormatter::SetPartlyNewPage(TdxPage* APage, int32_t AFirstRow, int32_t AEndRow) {
  FPartlyNewPage = APage;
  FPartlyNewFirstRow = AFirstRow;
  FPartlyNewEndRow = AEndRow;
}

// Returns how many pages were formatted; a page that needs its spelling marks alone is brought up
// to date without counting. With AMaxPages 2, page 0 done, page 1 waiting for spelling and pages 2
// to 4 unformatted, the call updates page 1, formats pages 2 and 3 and returns 2.
int32_t TdxParagraphFinalFormatter::FormatPendingPages(TdxPageCollection& APages, int32_t AMaxPages) {
  // Forgotten at once, even if the loop stops before reaching that page. The row range describes
  // one state of the layout, so a later call formats the page whole.
  const TdxPage* partlyNew = std::exchange(FPartlyNewPage, nullptr);
  int32_t formatted = 0;
  for (int32_t i = 0; i < APages.Count() && formatted < AMaxPages; ++i) {
    TdxPage* page = APages[i];
    if (!page->PrimaryFormattingComplete()) break;  // pages after it are not laid out yet
    if (!page->SecondaryFormattingComplete()) {
      if (page == partlyNew)
        FormatNewRows(*page, FPartlyNewFirstRow, FPartlyNewEndRow);
      else
        FormatPage(page);
      // The flags are set after the work, so an exception leaves the page pending. Formatting a
      // row also calculates its spelling errors, which is why both flags can be set here.
      page->SetSecondaryFormattingComplete(true);
      page->SetCheckSpellingComplete(true);
      ++formatted;
    } else if (!page->CheckSpellingComplete()) {
      UpdateSpellingErrors(page);
      page->SetCheckSpellingComplete(true);
    }
  }
  return formatted;
}

// Handles a page with one area and one column; with any other shape, or a row range that does not
// fit, it falls back to the whole page. Only the rows named are touched: headers, footers, cell
// alignment, frames and text boxes are left as they stand, so the range must come from an edit
// that needs none of them redone. An empty range formats no row.
void TdxParagraphFinalFormatter::FormatNewRows(TdxPage& APage, int32_t AFirstRow, int32_t AEndRow) {
  TdxPageArea* area = APage.Areas().Count() == 1 ? APage.Areas()[0] : nullptr;
  TdxColumn* column = area && area->Columns().Count() == 1 ? area->Columns()[0] : nullptr;
  TdxRowCollection* rows = column ? &column->Rows() : nullptr;
  if (!rows || AFirstRow < 0 || AFirstRow > AEndRow || AEndRow > rows->Count()) {
    FormatPage(&APage);
    return;
  }
  // The bracket walks start over at the first new row, which follows no page formatted just now.
  FBookmarkCalculator->Reset();
  FRangePermissionCalculator->Reset();
  // FormatPage continues the bracket walks when the page index is FLastPageIndex + 1. With -2 that
  // would be page -1, which its own test rules out, so the next page starts afresh; -1 would let
  // page 0 pass as a continuation.
  FLastPageIndex = -2;
  FCurrentPage = &APage;
  TdxCustomPieceTable* previous = FPieceTable;
  SetPieceTable(area->PieceTable());
  FCurrentColumn = column;
  // SetPieceTable does not clear this when the piece table stays the same, and the paragraph's
  // spacing or alignment may have changed since its calculators were chosen.
  FCurrentParagraph = nullptr;
  try {
    for (int32_t i = AFirstRow; i < AEndRow; ++i) Format(*(*rows)[i]);
  } catch (...) {
    // Both fields outlive this call, so they are put back on the error path too, as on the normal
    // one below.
    FCurrentColumn = nullptr;
    SetPieceTable(previous);
    throw;
  }
  FCurrentColumn = nullptr;
  SetPieceTable(previous);
}

// Headers, footers, body areas and notes may each hold text of a different piece table, and box
// positions mean something only within their own. The previous table comes back even when
// formatting throws.
void TdxParagraphFinalFormatter::FormatPageAreaWithPieceTable(TdxPageArea* AArea) {
  TdxCustomPieceTable* previous = FPieceTable;
  SetPieceTable(AArea->PieceTable());
  try {
    FormatPageArea(AArea);
  } catch (...) {
    SetPieceTable(previous);
    throw;
  }
  SetPieceTable(previous);
}

void TdxParagraphFinalFormatter::FormatPage(TdxPage* APage) {
  if (APage == nullptr) return;
  // The bracket calculators walk the bookmarks in document order: a page that does not follow
  // the last one formatted (a single page formatted again after an edit) starts their walks anew.
  const bool next = APage->PageIndex() >= 0 && APage->PageIndex() == FLastPageIndex + 1;
  // After page 4, page 5 carries the walks on; page 5 formatted a second time, or page 3, resets
  // them. A page with a negative index resets them too.
  if (!next) {
    FBookmarkCalculator->Reset();
    FRangePermissionCalculator->Reset();
  }
  FLastPageIndex = APage->PageIndex();
  FCurrentPage = APage;
  // A header or footer the page before showed too (laid out once for both) is formatted once;
  // that page, still alive, holds it.
  if (APage->Header() != nullptr && !(next && APage->Header() == FLastHeader))
    FormatPageAreaWithPieceTable(APage->Header());
  if (APage->Footer() != nullptr && !(next && APage->Footer() == FLastFooter))
    FormatPageAreaWithPieceTable(APage->Footer());
  FLastHeader = APage->Header();
  FLastFooter = APage->Footer();
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) FormatPageAreaWithPieceTable(areas[i]);
  // FormatOwnLayoutAreas has to come last: it resets the bracket walks that the text boxes, frames
  // and notes have led away from the body text, before the next page continues them.
  FormatFloatingObjectsTextBoxes(APage);
  FormatOwnLayoutAreas(APage);
}

namespace {

// Calls AAction with the rows and the piece table of each floating text box of APage that is
// laid out.
template <typename F>
void ForEachTextBoxOfPage(TdxPage& APage, F AAction) {
  // Goes through the objects behind the text, the ordinary ones and those in front, in that order.
  // Within a text box it visits the rows of the first column in the first area of the first page
  // of its layout.
  for (const TdxPageFloatingObjectList* objects :
       {&APage.BackgroundFloatingObjects(), &APage.FloatingObjects(), &APage.ForegroundFloatingObjects()})
    for (int32_t i = 0; i < objects->Count(); ++i) {
      TdxFloatingObjectBox* box = (*objects)[i];
      TdxDocumentLayout* layout = box->DocumentLayout();
      // A box without a layout of its own, or whose layout has no page yet, has no rows to pass
      // on.
      if (layout == nullptr || layout->Pages().Empty()) continue;
      TdxPage* page = layout->Pages()[0];
      if (page->Areas().Empty() || page->Areas()[0]->Columns().Empty()) continue;
      TdxFloatingObjectAnchorRun* run = box->GetFloatingObjectRun();
      auto* content =
          run != nullptr ? platform::FastCast<TdxTextBoxFloatingObjectContent>(run->Content()) : nullptr;
      // Skips objects whose run is missing or whose content is something other than a text box.
      if (content == nullptr) continue;
      AAction(page->Areas()[0]->Columns()[0]->Rows(), content->StoryTextBox()->PieceTable());
    }
}

}  // namespace

void TdxParagraphFinalFormatter::FormatFloatingObjectsTextBoxes(TdxPage* APage) {
  ForEachTextBoxOfPage(*APage, [this](TdxRowCollection& ARows, TdxCustomPieceTable* APieceTable) {
    // Saved anew for each text box, so that one box's text never serves to read the boxes of the
    // next and the caller gets its own piece table back.
    TdxCustomPieceTable* previous = FPieceTable;
    SetPieceTable(APieceTable);
    platform::TryFinally(
        [&] {
          // Every row: its boxes stand on its baseline only once formatted, and the page is
          // printed from them.
          FCurrentParagraph = nullptr;
          for (int32_t r = 0; r < ARows.Count(); ++r) Format(*ARows[r]);
        },
        [&] { SetPieceTable(previous); });
  });
}

void TdxParagraphFinalFormatter::FormatOwnLayoutAreas(TdxPage* APage) {
  // The frames placed at their own position and the footnotes have rows of their own, laid out
  // apart from the columns: their boxes stand on their rows' baselines only once formatted here.
  bool any = false;
  // FormatPage has formatted these text boxes already. Here it matters only whether there are any,
  // since their rows moved the bracket walks as well.
  ForEachTextBoxOfPage(*APage, [&](TdxRowCollection&, TdxCustomPieceTable*) { any = true; });
  for (TdxParagraphFrameBox* frame : APage->ParagraphFrames()) {
    TdxDocumentLayout* layout = frame->DocumentLayout();
    if (layout == nullptr) continue;
    for (int32_t p = 0; p < layout->Pages().Count(); ++p) {
      TdxPageAreaCollection& areas = layout->Pages()[p]->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a) FormatPageAreaWithPieceTable(areas[a]);
      // The text boxes anchored in the frame's text.
      FormatFloatingObjectsTextBoxes(layout->Pages()[p]);
    }
    any = true;
  }
  if (TdxFootNotePageAreaList* notes = APage->InnerFootNotes())
    for (int32_t i = 0; i < notes->Count(); ++i) {
      FormatPageAreaWithPieceTable(notes->GetItem(i));
      any = true;
    }
  // With no such rows the walks still stand at the end of the page's body, and keeping them spares
  // the next page a restart.
  if (!any) return;
  // Those rows lie outside the page's order of paragraphs: the bracket walks start anew.
  FBookmarkCalculator->Reset();
  FRangePermissionCalculator->Reset();
}

// Expects FPieceTable to be the area's own already; FormatPageAreaWithPieceTable sees to that.
void TdxParagraphFinalFormatter::FormatPageArea(TdxPageArea* APageArea) {
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) FormatColumn(columns[i]);
  // After the rows, whose baselines the numbers follow.
  TdxBoxCollection& numbers = APageArea->LineNumbers();
  for (int32_t i = 0; i < numbers.Count(); ++i)
    if (auto* box = platform::FastCast<TdxLineNumberBox>(numbers[i])) AlignLineNumberToBaseLine(box);
}

// Moves the number vertically until its baseline meets its row's, keeping its height. With a row
// top of 100, a baseline offset of 20 and an ascent of 15, the number's top becomes 105. A number
// without a row stays where it is.
void TdxParagraphFinalFormatter::AlignLineNumberToBaseLine(TdxLineNumberBox* ABox) {
  const TdxRow* row = ABox->Row();
  if (!row) return;
  TRect bounds = ABox->Bounds();
  const int32_t height = bounds.Height();
  bounds.Top = row->Bounds().Top + row->BaseLineOffset() - ABox->CalcAscentAndFree(FPieceTable);
  bounds.Bottom = bounds.Top + height;
  ABox->SetBounds(bounds);
}

void TdxParagraphFinalFormatter::FormatColumn(TdxColumn* AColumn) {
  FCurrentColumn = AColumn;
  // Makes the first row choose its calculators again, even when the paragraph runs on from the
  // column before.
  FCurrentParagraph = nullptr;
  Format(AColumn->Rows());
  // Cell alignment moves whole rows, and the frames below take their bounds from the rows. The
  // other order would leave frames at the places the rows had before.
  if (TdxTableViewInfoCollection* tables = AColumn->InnerTables())
    ApplyTableCellsVerticalContentAlignment(*AColumn, *tables);
  if (TdxParagraphFrameBoxCollection* frames = AColumn->InnerParagraphFrames())
    if (!frames->Empty()) FormatParagraphFrames(*AColumn, *frames);
  FCurrentColumn = nullptr;
}

void TdxParagraphFinalFormatter::Format(TdxRowCollection& ARows) {
  for (int32_t i = 0; i < ARows.Count(); ++i) Format(*ARows[i]);
}

// The calculators are looked up once per paragraph, not per row. Layout-dependent text comes
// before the row's own formatting because it changes box widths, which alignment, underlines and
// highlights then read.
void TdxParagraphFinalFormatter::Format(TdxRow& ARow) {
  if (ARow.Paragraph() != FCurrentParagraph) UpdateCurrentParagraph(ARow);
  if (ARow.ShouldProcessLayoutDependentText()) UpdateLayoutDependentBox(ARow);
  FormatRowCore(ARow);
}

// Recomputes the text whose value is known only once pages exist, then measures it and resizes its
// box. Without a measurer the boxes keep their earlier text and size.
void TdxParagraphFinalFormatter::UpdateLayoutDependentBox(TdxRow& ARow) {
  TdxBoxMeasurer* measurer = FDocumentLayout->Measurer();
  if (measurer == nullptr || FPieceTable == nullptr) return;
  // The page's own count is used when it has one above zero; otherwise the count is taken from the
  // layout's pages.
  const int32_t pageCount = FCurrentPage != nullptr && FCurrentPage->NumPages() > 0
                                ? FCurrentPage->NumPages()
                                : TdxLayoutDependentTextContext::LayoutPageCount(FDocumentLayout->Pages());
  TdxPageArea* area =
      FCurrentPage != nullptr && !FCurrentPage->Areas().Empty() ? FCurrentPage->Areas().First() : nullptr;
  const TdxLayoutDependentTextContext context(FCurrentPage, area != nullptr ? area->Section() : nullptr,
                                              pageCount);
  TdxCustomPieceTable* previous = measurer->PieceTable();
  // The measurer is shared with the rest of the layout, so its piece table is borrowed for the
  // loop and given back afterwards, also when measuring throws.
  measurer->SetPieceTable(FPieceTable);
  platform::TryFinally(
      [&] {
        TdxBoxCollection& boxes = ARow.Boxes();
        for (int32_t i = 0; i < boxes.Count(); ++i) {
          auto* box = platform::FastCast<TdxLayoutDependentTextBox>(boxes[i]);
          if (box == nullptr ||
              !TdxLayoutDependentTextContext::RecalculateOnSecondaryFormatting(*box, FPieceTable))
            continue;
          const std::optional<String> text = context.GetText(*box, FPieceTable);
          // No text means the context has no answer for this box, which then keeps the text it
          // had. An empty string is an answer and is stored.
          if (!text) continue;
          box->SetCalculatedText(*text);
          const TSize size = measurer->MeasureText(*text, box->GetFontInfo(FPieceTable));
          // The box keeps its top left corner and takes the new size: a left of 50 and a measured
          // width of 12 give a right of 62. Boxes further along the row are not moved in this
          // loop.
          TRect bounds = box->Bounds();
          bounds.Right = bounds.Left + size.cx;
          bounds.Bottom = bounds.Top + size.cy;
          box->SetBounds(bounds);
        }
      },
      [&] { measurer->SetPieceTable(previous); });
}

void TdxParagraphFinalFormatter::UpdateCurrentParagraph(TdxRow& ARow) {
  FCurrentParagraph = ARow.Paragraph();
  // Both calculators are dropped before the cast, so a row whose paragraph is not a TdxParagraph
  // gets no spacing or alignment rather than those of the paragraph before. FormatRowCore tests
  // each of them.
  FLineSpacingCalculator.reset();
  FAlignmentCalculator = nullptr;
  auto* paragraph = platform::FastCast<TdxParagraph>(ARow.Paragraph());
  if (paragraph == nullptr) return;
  FLineSpacingCalculator = TdxLineSpacingCalculatorBase::GetLineSpacingCalculator(*paragraph);
  FAlignmentCalculator = &TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(paragraph->Alignment());
}

// The order matters. Spacing and alignment settle where the boxes stand, and each later step reads
// those positions. The steps called without a test clear their old results and return early when
// they have nothing to do, so formatting a row again replaces its decorations instead of adding to
// them.
void TdxParagraphFinalFormatter::FormatRowCore(TdxRow& ARow) {
  if (FLineSpacingCalculator) FLineSpacingCalculator->FormatRow(*this, ARow);
  if (FAlignmentCalculator != nullptr) FAlignmentCalculator->AlignRow(ARow);
  if (ARow.ShouldProcessCharacterLines()) CalculateCharacterLines(ARow);
  // Computed once after alignment and shared by the text, field and permission highlights, so the
  // three have the same height in a row.
  const TRect tight = CalculateTightRowBounds(ARow);
  if (ARow.ShouldProcessTextHighlight()) CalculateBackgroundHighlight(ARow, tight);
  CalculateFieldsHighlight(ARow, tight);
  if (ARow.ShouldProcessHiddenText()) CalculateHiddenTextBoxes(ARow);
  if (ARow.ShouldProcessSpecialTextBoxes()) CalculateSpecialTextBoxes(ARow);
  // Must run before the permission highlight, which takes exact edges from the brackets stored in
  // the row here.
  if (platform::FastCast<TdxSimplePieceTable>(FPieceTable) != nullptr && !ARow.Boxes().Empty()) {
    FBookmarkCalculator->Calculate(ARow);
    FRangePermissionCalculator->Calculate(ARow);
  }
  CalculateRangePermissionHighlight(ARow, tight);
  CalculateSpellingErrors(ARow);
}

// Gives 0 for normal script and for a box without a text run, so the result can be used without a
// test. The offset itself belongs to the font of the box.
int32_t TdxParagraphFinalFormatter::CalculateSubscriptOrSuperScriptOffset(const TdxBox& ABox) {
  TdxTextRunBase* run = FinalFormatterTextRun(ABox, FPieceTable);
  if (run == nullptr) return 0;
  const TdxCharacterFormattingScript script = run->MergedCharacterFormatting().Script();
  if (script == TdxCharacterFormattingScript::Normal) return 0;
  const TdxFontInfo& font = ABox.GetFontInfo(FPieceTable);
  return script == TdxCharacterFormattingScript::Subscript ? font.SubscriptOffset()
                                                           : font.SuperscriptOffset();
}

// Finds the vertical extent of the visible content around the baseline and keeps the row's left
// and right. With the baseline at 120, ascents of 10 and 16 and descents of 3 and 5, the result
// runs from 104 to 125, however tall line spacing has made the row.
TRect TdxParagraphFinalFormatter::CalculateTightRowBounds(TdxRow& ARow) {
  const TRect& bounds = ARow.Bounds();
  TdxBoxCollection& boxes = ARow.Boxes();
  const int32_t base = bounds.Top + ARow.BaseLineOffset();
  int32_t top = std::numeric_limits<int32_t>::max();
  int32_t bottom = std::numeric_limits<int32_t>::min();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    TdxBox* box = boxes[i];
    // Spaces and line breaks are left out, so one set in a large font does not make the highlight
    // taller than the words around it.
    if (!box->IsNotWhiteSpaceBox() || box->IsLineBreak()) continue;
    int32_t ascent = 0;
    int32_t descent = 0;
    if (box->UseAscentAndDescentFromFontInfo()) {
      ascent = box->CalcAscentAndFree(FPieceTable);
      descent = box->CalcDescent(FPieceTable);
    } else {
      // A box that does not take its metrics from a font stands on the baseline with its whole
      // height above it, and its descent stays 0.
      ascent = box->Bounds().Height();
    }
    top = std::min(top, base - ascent);
    bottom = std::max(bottom, base + descent);
  }
  // If no box counted, top still holds the largest integer and bottom the smallest, and the whole
  // row is used instead.
  if (top > bottom) return bounds;
  return {bounds.Left, top, bounds.Right, bottom};
}

void TdxParagraphFinalFormatter::CalculateBackgroundHighlight(TdxRow& ARow, const TRect& ATightBounds) {
  // Cleared before the empty check, so a row that has lost its boxes does not keep old areas.
  ARow.ClearHighlightAreas();
  TdxBoxCollection& boxes = ARow.Boxes();
  const int32_t count = boxes.Count();
  if (count == 0) return;
  // Only runs that can carry a highlight have one: text and inline pictures, not list numbers,
  // field marks or line numbers.
  auto colourOf = [this](TdxBox* ABox) -> TdxAlphaColor {
    // These boxes stand for no highlightable text, so they are ruled out before their run is asked
    // for a colour.
    if (platform::FastCast<const TdxNumberingListBox>(ABox) != nullptr ||
        platform::FastCast<const TdxLineNumberBox>(ABox) != nullptr)
      return 0;
    auto* run = platform::FastCast<IdxHighlightableTextRun>(ABox->GetRun(FPieceTable));
    return run != nullptr ? run->GetBackColor() : 0;
  };
  auto addArea = [&](TdxAlphaColor AColor, int32_t ALeft, int32_t ARight) {
    // 0 and plain white mean no highlight.
    if (AColor == 0 || AColor == 0x00FFFFFF) return;
    ARow.HighlightAreas().Add(
        TdxHighlightArea(AColor, {ALeft, ATightBounds.Top, ARight, ATightBounds.Bottom}));
  };
  int32_t groupStart = 0;
  // Goes one step past the last box so that the final group is closed too. For boxes of runs 4, 4,
  // 5, step 2 closes boxes 0 to 1 and step 3 closes box 2. Neighbouring runs of one colour give
  // separate areas that meet at the box edges.
  for (int32_t i = 1; i <= count; ++i) {
    const bool sameRun = i < count && boxes[i]->StartPos().RunIndex == boxes[groupStart]->StartPos().RunIndex;
    if (sameRun) continue;
    int32_t last = i - 1;
    // A page break ends its row and shows no highlight of its own.
    while (last > groupStart && boxes[last]->IsPageBreakBox()) --last;
    // Still a page break here means the group holds nothing else, and it gets no area.
    if (!boxes[last]->IsPageBreakBox())
      addArea(colourOf(boxes[groupStart]), boxes[groupStart]->Bounds().Left, boxes[last]->Bounds().Right);
    groupStart = i;
  }
}

// BinarySearch answers a miss with the complement of the place where the entry would go, so -4
// stands for index 3. That is the first field that can reach the run, or -1 when the place lies
// past the last field.
int32_t TdxParagraphFinalFormatter::LookupFirstFieldIndexByRunIndex(const TdxFieldCollectionBase& AFields,
                                                                    int32_t ARunIndex) {
  int32_t index = AFields.BinarySearch(ARunIndex);
  if (index < 0) index = ~index;
  return index < AFields.Count() ? index : -1;
}

void TdxParagraphFinalFormatter::CalculateFieldsHighlight(TdxRow& ARow, const TRect& ATightBounds) {
  ARow.ClearFieldHighlightAreas();
  TdxDocumentModel* model = DocumentModel();
  auto* table = platform::FastCast<TdxSimplePieceTable>(FPieceTable);
  if (model == nullptr || table == nullptr) return;
  const TdxFieldOptions& options = *model->FieldOptions();
  // Only the Always mode is settled per row here; in any other mode the row is left without field
  // areas.
  if (options.HighlightMode() != TdxFieldsHighlightMode::Always) return;
  TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return;
  const TdxFieldCollectionBase& fields = table->Fields();
  const int32_t firstRun = boxes[0]->StartPos().RunIndex;
  // The last box's end is used, not its start, since one box may cover more than one run.
  const int32_t lastRun = boxes[boxes.Count() - 1]->EndPos().RunIndex;
  int32_t index = LookupFirstFieldIndexByRunIndex(fields, firstRun);
  if (index < 0) return;
  while (index < fields.Count()) {
    // Nested fields lie inside their outermost field, which is highlighted as a whole; the
    // collection lists fields by their last run, so the outermost one comes after its children.
    TdxField* field = fields[index]->GetTopLevelParent();
    if (field->FirstRunIndex() > lastRun) break;
    // The field is cut to the runs of this row. A field over runs 10 to 30 in a row holding runs
    // 20 to 40 looks for boxes of runs 20 to 30.
    if (field->LastRunIndex() >= firstRun) {
      const int32_t start = std::max(field->FirstRunIndex(), firstRun);
      const int32_t end = std::min(field->LastRunIndex(), lastRun);
      int32_t first = -1;
      int32_t last = -1;
      for (int32_t b = 0; b < boxes.Count(); ++b) {
        const int32_t run = boxes[b]->StartPos().RunIndex;
        if (run < start || run > end) continue;
        if (first < 0) first = b;
        last = b;
      }
      // first stays -1 when none of the field's runs in this range starts a box in the row.
      if (first >= 0)
        ARow.FieldHighlightAreas().Add(
            TdxHighlightArea(options.HighlightColor(), {boxes[first]->Bounds().Left, ATightBounds.Top,
                                                        boxes[last]->Bounds().Right, ATightBounds.Bottom}));
    }
    // Continues after the outermost field, so its remaining children do not highlight it again:
    // from a child at 3 with its outermost field at 5, the next index is 6. Taking at least index
    // + 1 guarantees that the loop ends.
    const int32_t next = fields.IndexOf(field) + 1;
    index = std::max(index + 1, next);
  }
}

void TdxParagraphFinalFormatter::CalculateHiddenTextBoxes(TdxRow& ARow) {
  ARow.ClearHiddenTextBoxes();
  TdxBoxCollection& boxes = ARow.Boxes();
  // The row's last box never starts or continues hidden text: the paragraph mark or break ends it.
  const int32_t last = boxes.Count() - 1;
  int32_t start = -1;
  for (int32_t i = 0; i <= last; ++i) {
    TdxBox* box = boxes[i];
    // FinalFormatterHasTextRun comes first because it makes the dereference on the right valid.
    // The last box counts as visible, so a stretch still open is always closed inside the loop.
    const bool hidden = i < last && FinalFormatterHasTextRun(*box, FPieceTable) &&
                        FinalFormatterTextRun(*box, FPieceTable)->Hidden();
    if (hidden) {
      if (start < 0) start = i;
      continue;
    }
    if (start < 0) continue;
    // The first box of the stretch sets the height of the whole line, even if later hidden boxes
    // use other fonts. The line reaches the left edge of the first visible box: with boxes 1 and 2
    // hidden it runs from the left of box 1 to the left of box 3.
    const TdxFontInfo& font = boxes[start]->GetFontInfo(FPieceTable);
    ARow.HiddenTextBoxes().Add(std::make_unique<TdxHiddenTextUnderlineBox>(
        boxes[start]->Bounds().Left, box->Bounds().Left, font.UnderlinePosition()));
    start = -1;
  }
}

void TdxParagraphFinalFormatter::CalculateSpecialTextBoxes(TdxRow& ARow) {
  // Rebuilt from nothing, since a row may be formatted more than once and would otherwise list the
  // same box twice.
  ARow.ClearSpecialTextBoxes();
  TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i)
    if (auto* special = platform::FastCast<TdxSpecialTextBox>(boxes[i])) ARow.SpecialTextBoxes().Add(special);
}

// Both calculators read runs through the piece table SetPieceTable gave them, and they need the
// boxes already aligned.
void TdxParagraphFinalFormatter::CalculateCharacterLines(TdxRow& ARow) {
  FUnderlineCalculator.Calculate(ARow);
  FStrikeoutCalculator.Calculate(ARow);
}

void TdxParagraphFinalFormatter::CalculateCustomMarkBounds(TdxRow&) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxParagraphFinalFormatter::CalculateRangePermissionHighlight(TdxRow& ARow, const TRect& ATightBounds) {
  ARow.ClearRangePermissionHighlightAreas();
  auto* table = platform::FastCast<TdxPieceTable>(FPieceTable);
  TdxDocumentModel* model = DocumentModel();
  if (table == nullptr || model == nullptr || table->RangePermissions() == nullptr) return;
  const TdxRangePermissionOptions& options = *model->RangePermissionOptions();
  if (options.Visibility() == TdxRichEditRangePermissionVisibility::Hidden) return;
  TdxRangePermissionCollection& permissions = *table->RangePermissions();
  TdxBoxCollection& boxes = ARow.Boxes();
  if (permissions.Count() == 0 || boxes.Empty()) return;
  // While protection is enforced, only ranges the current user may edit are shown, all in the
  // option's colour. Otherwise every range is shown, each in the colour FRangePermissionColorer
  // gives it.
  const bool enforced =
      model->ProtectionProperties() != nullptr && model->ProtectionProperties()->EnforceProtection();
  // Rows, boxes and ranges are compared by log position. The first and last box bound the row, so
  // a range that cannot touch it is dropped before its boxes are walked.
  const int32_t rowStart = boxes[0]->GetFirstPosition(FPieceTable).LogPosition();
  const int32_t rowEnd = boxes[boxes.Count() - 1]->GetLastPosition(FPieceTable).LogPosition();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    TdxRangePermission* permission = permissions.GetItem(i);
    if (enforced && !table->IsPermissionGranted(*permission)) continue;
    const int32_t start = permission->NormalizedStart();
    const int32_t end = permission->NormalizedEnd();
    if (end < rowStart || start > rowEnd) continue;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t b = 0; b < boxes.Count(); ++b) {
      const int32_t boxStart = boxes[b]->GetFirstPosition(FPieceTable).LogPosition();
      const int32_t boxEnd = boxes[b]->GetLastPosition(FPieceTable).LogPosition();
      // The end of a range is exclusive: for 10 to 20, a box starting at 20 is left out. An empty
      // range is treated as one character long, so 10 to 10 still finds the box that holds
      // position 10, and its brackets can then set the edges.
      if (boxEnd < start || boxStart >= std::max(end, start + 1)) continue;
      if (first < 0) first = b;
      last = b;
    }
    // The range met the row's span but none of its boxes, so there is nothing to place an area on.
    if (first < 0) continue;
    int32_t left = boxes[first]->Bounds().Left;
    int32_t right = boxes[last]->Bounds().Right;
    // The brackets of the same range, when this row holds them, mark its exact ends.
    if (TdxVisitableDocumentIntervalBoxCollection* brackets = ARow.InnerRangePermissionBoxes()) {
      for (int32_t b = 0; b < brackets->Count(); ++b) {
        TdxVisitableDocumentIntervalBox* bracket = (*brackets)[b];
        if (bracket->Interval() != permission) continue;
        // A start bracket gives the left edge and any other bracket the right. An end of the range
        // that lies in another row has no bracket here, and that side stays at the box edge.
        if (platform::FastCast<TdxBookmarkStartBox>(bracket) != nullptr)
          left = bracket->HorizontalPosition();
        else
          right = bracket->HorizontalPosition();
      }
    }
    // Brackets of an empty range can meet at one point, which leaves no width to draw.
    if (left >= right) continue;
    const TdxAlphaColor color =
        enforced ? options.HighlightColor() : FRangePermissionColorer.GetColor(*permission);
    ARow.RangePermissionHighlightAreas().Add(
        TdxHighlightArea(color, {left, ATightBounds.Top, right, ATightBounds.Bottom}));
  }
}

// Rebuilds the row's misspelling marks from the intervals the manager already holds; no text is
// checked here. It needs FPieceTable and final box bounds, which lets UpdateSpellingErrors call it
// without the rest of the formatting.
void TdxParagraphFinalFormatter::CalculateSpellingErrors(TdxRow& ARow) {
  ARow.ClearErrors();
  auto* table = platform::FastCast<TdxPieceTable>(FPieceTable);
  TdxRichEditSpellCheckerManager* manager = table != nullptr ? table->SpellCheckerManager() : nullptr;
  if (manager == nullptr || manager->MisspelledIntervals().Count() == 0) return;
  TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return;
  // The log range of each text box of the row; other boxes carry no words.
  struct TSpan {
    int32_t Index;
    int32_t Start;
    int32_t End;  // exclusive
  };
  // Keeps box order, so the first span's start and the last span's end bound the whole row.
  // GetLastPosition names the last character itself, hence the + 1 that makes each end exclusive.
  std::vector<TSpan> spans;
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    TdxBox* box = boxes[i];
    if (platform::FastCast<TdxTextBox>(box) == nullptr ||
        platform::FastCast<TdxLayoutDependentTextBox>(box) != nullptr)
      continue;
    const int32_t start = box->GetFirstPosition(FPieceTable).LogPosition();
    const int32_t end = box->GetLastPosition(FPieceTable).LogPosition() + 1;
    spans.push_back({i, start, end});
  }
  if (spans.empty()) return;
  const std::vector<TdxMisspelledInterval*> intervals =
      manager->MisspelledIntervals().GetIntervals(spans.front().Start, spans.back().End);
  TdxBoxMeasurer* measurer = FDocumentLayout->Measurer();
  // The x of character AOffset of a box: measured when a measurer is at hand, else spread evenly.
  auto characterX = [&](const TSpan& ASpan, int32_t AOffset) {
    TdxBox* box = boxes[ASpan.Index];
    const TRect& bounds = box->Bounds();
    const int32_t length = ASpan.End - ASpan.Start;
    // An offset outside the box falls back to its edge. A word that began in the row above gives a
    // negative offset here, and its mark starts at the left of the box.
    if (AOffset <= 0) return bounds.Left;
    if (AOffset >= length) return bounds.Right;
    if (measurer != nullptr) {
      const std::vector<TRect> chars =
          measurer->MeasureCharactersBounds(box->GetText(FPieceTable), box->GetFontInfo(FPieceTable));
      // Needs an entry for this very character. The result is held within the box, whose width may
      // differ from the measured one after alignment.
      if (static_cast<int32_t>(chars.size()) > AOffset)
        return std::clamp(bounds.Left + chars[static_cast<size_t>(AOffset)].Left, bounds.Left, bounds.Right);
    }
    // Shares the width evenly: character 2 of 5 in a box 60 wide lies 24 from its left. The
    // product is taken in 64 bits so that a wide box with long text cannot overflow.
    return bounds.Left + static_cast<int32_t>(static_cast<int64_t>(bounds.Width()) * AOffset / length);
  };
  const TRect& row = ARow.Bounds();
  for (TdxMisspelledInterval* interval : intervals) {
    const int32_t from = interval->NormalizedStart();
    const int32_t to = interval->NormalizedEnd();
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t s = 0; s < static_cast<int32_t>(spans.size()); ++s) {
      // Both ranges exclude their ends, so a box covering 10 to 15 does not touch a word that
      // starts at 15.
      if (spans[s].End <= from || spans[s].Start >= to) continue;
      if (first < 0) first = s;
      last = s;
    }
    if (first < 0) continue;
    const TSpan& a = spans[static_cast<size_t>(first)];
    const TSpan& b = spans[static_cast<size_t>(last)];
    const int32_t left = characterX(a, from - a.Start);
    // The word's end is exclusive, so this is the left edge of the character after it, which is
    // the right edge of its last one.
    const int32_t right = characterX(b, to - b.Start);
    if (left >= right) continue;
    const TdxFontInfo& font = boxes[a.Index]->GetFontInfo(FPieceTable);
    // The wave lies just below the base line, as thick as three underlines, inside the row.
    const int32_t height = std::max(3, 3 * std::max(1, font.UnderlineThickness()));
    int32_t top = row.Top + ARow.BaseLineOffset() + std::max(1, font.UnderlinePosition() / 2);
    // Keeps the wave inside the row. With row top 100, baseline offset 20, underline position 4
    // and height 6, the wave starts at 122; if the row ends at 125 it moves up to 119. It never
    // goes above the row's top.
    if (top + height > row.Bottom) top = std::max(row.Top, row.Bottom - height);
    auto* error = new TdxErrorBox();
    // The anchor is an index into the row's boxes, and the count covers every box up to the last,
    // those without words included: text boxes 2 and 5 give a count of 4. The offsets below count
    // characters within the first and the last of them.
    error->SetStartAnchorIndex(a.Index);
    error->SetBoxCount(b.Index - a.Index + 1);
    error->SetFirstBoxOffset(std::max(0, from - a.Start));
    error->SetLastBoxOffset(std::min(b.End - b.Start, to - b.Start));
    error->SetStartPos(boxes[a.Index]->StartPos());
    error->SetEndPos(boxes[b.Index]->EndPos());
    error->SetErrorType(interval->ErrorType());
    error->SetUnderlineThickness(height);
    // The underline runs the width of the row, and the clip rectangle limits it to the word.
    error->SetUnderlineBounds({row.Left, top, row.Right, top + height});
    error->SetClipBounds({left, top, right, top + height});
    ARow.Errors().Add(error);
  }
}

// Refreshes the misspelling marks of a page whose layout still stands, leaving its boxes and other
// decorations alone.
void TdxParagraphFinalFormatter::UpdateSpellingErrors(TdxPage* APage) {
  if (APage == nullptr) return;
  auto updateArea = [this](TdxPageArea* AArea) {
    if (AArea == nullptr) return;
    TdxCustomPieceTable* previous = FPieceTable;
    // Set directly, not through SetPieceTable: just the spelling step runs here, so the cached
    // paragraph and the calculators keep their state for the formatting that follows.
    FPieceTable = AArea->PieceTable();
    TdxColumnCollection& columns = AArea->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TdxRowCollection& rows = columns[c]->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) CalculateSpellingErrors(*rows[r]);
    }
    FPieceTable = previous;
  };
  updateArea(APage->Header());
  updateArea(APage->Footer());
  for (int32_t i = 0; i < APage->Areas().Count(); ++i) updateArea(APage->Areas()[i]);
  ForEachTextBoxOfPage(*APage, [this](TdxRowCollection& ARows, TdxCustomPieceTable* APieceTable) {
    TdxCustomPieceTable* previous = FPieceTable;
    FPieceTable = APieceTable;
    for (int32_t r = 0; r < ARows.Count(); ++r) CalculateSpellingErrors(*ARows[r]);
    FPieceTable = previous;
  });
}

int32_t TdxParagraphFinalFormatter::CalculateContentOffset(TdxVerticalAlignment AAlignment,
                                                           int32_t AAvailableHeight, int32_t AContentHeight) {
  int64_t offset = 0;
  // With 100 available and content 40 high, centred content moves down by 30 and bottom-aligned
  // content by 60. Any other alignment gives 0. The 64-bit difference cannot overflow.
  const int64_t spare = static_cast<int64_t>(AAvailableHeight) - AContentHeight;
  if (AAlignment == TdxVerticalAlignment::Center)
    offset = spare / 2;
  else if (AAlignment == TdxVerticalAlignment::Bottom)
    offset = spare;
  // Content taller than its cell stays at the top: moving it up would hide its first lines.
  return offset < 0 ? 0 : platform::SaturateToInt32(offset);
}

void TdxParagraphFinalFormatter::ApplyTableCellsVerticalContentAlignment(
    TdxColumn& AColumn, TdxTableViewInfoCollection& ATables) {
  for (int32_t t = 0; t < ATables.Count(); ++t) {
    TdxTableViewInfo* table = ATables[t];
    TdxTableCellViewInfoCollection& cells = table->Cells();
    for (int32_t c = 0; c < cells.Count(); ++c) ApplyTableCellVerticalContentAlignment(AColumn, *cells[c]);
  }
}

bool TdxParagraphFinalFormatter::CalculateCellRowsVerticalBounds(TdxColumn& AColumn,
                                                                 TdxTableCellViewInfo& ACell, int32_t& ATop,
                                                                 int32_t& ABottom) const {
  // Returns false, leaving ATop and ABottom alone, when the cell's rows are not all found in this
  // column.
  const int32_t firstRow = ACell.GetFirstRowIndex(AColumn);
  const int32_t lastRow = ACell.GetLastRowIndex(AColumn);
  TdxRowCollection& rows = AColumn.Rows();
  if (firstRow < 0 || lastRow < firstRow || lastRow >= rows.Count()) return false;
  ATop = rows[firstRow]->Bounds().Top;
  ABottom = rows[lastRow]->Bounds().Bottom;
  return true;
}

bool TdxParagraphFinalFormatter::CalculateCellInnerTablesVerticalBounds(TdxTableCellViewInfo& ACell,
                                                                        int32_t& ATop, int32_t& ABottom) {
  TdxTableViewInfoCollection& tables = ACell.InnerTables();
  if (tables.Empty()) return false;
  // Relies on the nested tables being listed from top to bottom: the first gives the upper edge
  // and the last the lower, with the text indent under its bottom anchor included.
  TdxTableCellVerticalAnchor* top = tables[0]->TopAnchor();
  TdxTableCellVerticalAnchor* bottom = tables[tables.Count() - 1]->BottomAnchor();
  if (top == nullptr || bottom == nullptr) return false;
  ATop = top->VerticalPosition();
  ABottom = bottom->VerticalPosition() + bottom->BottomTextIndent();
  return true;
}

bool TdxParagraphFinalFormatter::CalculateCellContentVerticalBounds(TdxColumn& AColumn,
                                                                    TdxTableCellViewInfo& ACell,
                                                                    int32_t& ATop, int32_t& ABottom) const {
  int32_t rowsTop = 0, rowsBottom = 0, tablesTop = 0, tablesBottom = 0;
  const bool hasRows = CalculateCellRowsVerticalBounds(AColumn, ACell, rowsTop, rowsBottom);
  const bool hasTables = CalculateCellInnerTablesVerticalBounds(ACell, tablesTop, tablesBottom);
  // Rows and nested tables each may be missing. With both, the bounds are their union: rows from
  // 100 to 140 and tables from 120 to 180 give 100 to 180.
  if (!hasRows && !hasTables) return false;
  ATop = hasRows && hasTables ? std::min(rowsTop, tablesTop) : (hasRows ? rowsTop : tablesTop);
  ABottom = hasRows && hasTables ? std::max(rowsBottom, tablesBottom) : (hasRows ? rowsBottom : tablesBottom);
  return true;
}

void TdxParagraphFinalFormatter::ApplyTableCellVerticalContentAlignment(TdxColumn& AColumn,
                                                                        TdxTableCellViewInfo& ACell) {
  // A cell that began in an earlier piece of the table is not aligned in this one.
  if (ACell.IsStartOnPreviousTableViewInfo() || ACell.Cell() == nullptr) return;
  const int32_t firstRow = ACell.GetFirstRowIndex(AColumn);
  const int32_t lastRow = ACell.GetLastRowIndex(AColumn);
  if (firstRow < 0 || lastRow < 0) return;
  int32_t contentTop = 0;
  int32_t contentBottom = 0;
  if (!CalculateCellContentVerticalBounds(AColumn, ACell, contentTop, contentBottom)) return;
  // Remembers where the content stood before any move, which lets the alignment run again without
  // shifting it twice. Bottom alignment with 60 to spare and a top of 200 first gives a delta of
  // 60; the next time the top is 260, and 60 + 200 - 260 gives 0.
  if (ACell.InitialContentTop() == FinalFormatterNoContentTop) ACell.SetInitialContentTop(contentTop);
  TdxTableViewInfo* table = ACell.TableViewInfo();
  TdxTableCellVerticalAnchorCollection& anchors = table->Anchors();
  const int32_t topIndex = ACell.TopAnchorIndex();
  const int32_t bottomIndex = ACell.BottomAnchorIndex();
  // The anchor indices come from the cell, and both must exist in the table's collection before
  // the space between them can be measured.
  if (topIndex < 0 || bottomIndex < 0 || topIndex >= anchors.Count() || bottomIndex >= anchors.Count())
    return;
  TdxTableCellVerticalAnchor* top = anchors.GetItem(topIndex);
  TdxTableCellVerticalAnchor* bottom = anchors.GetItem(bottomIndex);
  if (top == nullptr || bottom == nullptr) return;
  // The height left for content is the distance between the two anchors less the text indents on
  // the cell's side of each.
  const int32_t available = bottom->VerticalPosition() - bottom->TopTextIndent() - top->VerticalPosition() -
                            top->BottomTextIndent();
  const int32_t offset =
      CalculateContentOffset(ACell.Cell()->VerticalAlignment(), available, contentBottom - contentTop);
  const int32_t delta = offset + ACell.InitialContentTop() - contentTop;
  if (delta == 0) return;
  TdxRowCollection& rows = AColumn.Rows();
  // The rows move by one amount, which keeps the distances between them, and the nested tables
  // move with them since their anchors are stored apart from the rows.
  for (int32_t r = firstRow; r <= lastRow && r < rows.Count(); ++r) rows[r]->MoveVertically(delta);
  ACell.InnerTables().MoveVertically(delta);
}

// --- paragraph frames -----------------------------------------------------------------------------

int32_t TdxParagraphFinalFormatter::FindRowByParagraphIndex(TdxRowCollection& ARows,
                                                            int32_t AParagraphIndex) {
  // A row without a paragraph counts as -1 and so sorts before every real paragraph. The search
  // needs these numbers never to fall from one row to the next.
  auto indexOf = [&](int32_t ARow) {
    const TdxCustomParagraph* paragraph = ARows[ARow]->Paragraph();
    return paragraph != nullptr ? paragraph->Index() : -1;
  };
  // Rows follow their paragraphs: the first row not before the paragraph is its first row, found
  // by halving (a partition point over the row numbers, written out: the clang of our checks
  // does not read the standard library's ranges of numbers).
  int32_t first = 0;
  // For rows of paragraphs 3, 3, 5, 7 and paragraph 5, the steps look at row 2, then row 1, and
  // end at 2. For paragraph 4 they also end at 2, but that row belongs to paragraph 5, so the
  // result is -1.
  for (int32_t count = ARows.Count(); count > 0;) {
    const int32_t half = count / 2;
    if (indexOf(first + half) < AParagraphIndex) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first < ARows.Count() && indexOf(first) == AParagraphIndex ? first : -1;
}

// Uses the boxes rather than the row, so room the row has above its boxes stays outside the frame.
// A row without boxes gives its own top.
int32_t TdxParagraphFinalFormatter::CalculateRowBoxesTop(TdxRow& ARow) {
  TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return ARow.Bounds().Top;
  int32_t top = boxes[0]->Bounds().Top;
  for (int32_t i = 1; i < boxes.Count(); ++i) top = std::min(top, boxes[i]->Bounds().Top);
  return top;
}

// The counterpart for the lower edge: room below the lowest box stays outside the frame.
int32_t TdxParagraphFinalFormatter::CalculateRowBoxesBottom(TdxRow& ARow) {
  TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return ARow.Bounds().Bottom;
  int32_t bottom = boxes[0]->Bounds().Bottom;
  for (int32_t i = 1; i < boxes.Count(); ++i) bottom = std::max(bottom, boxes[i]->Bounds().Bottom);
  return bottom;
}

TdxRow* TdxParagraphFinalFormatter::CalculateBottomRow(TdxColumn& AColumn, int32_t ANextParagraphIndex,
                                                       TdxRow& AFirstRow) const {
  TdxRowCollection& rows = AColumn.Rows();
  // The row before the next paragraph's first one ends this paragraph. At index 0 there is no such
  // row and the first row stands in; -1 means that the next paragraph has no row in this column.
  const int32_t next = FindRowByParagraphIndex(rows, ANextParagraphIndex);
  if (next > 0) return rows[next - 1];
  if (next == 0) return &AFirstRow;
  // The paragraph goes on to the end of its cell, or of the column.
  if (TdxTableCellViewInfo* cell = AFirstRow.GetCellViewInfo()) {
    const int32_t last = cell->GetLastRowIndex(AColumn);
    if (last >= 0 && last < rows.Count()) return rows[last];
  }
  return rows.Empty() ? &AFirstRow : rows[rows.Count() - 1];
}

bool TdxParagraphFinalFormatter::ShouldMergeParagraphFrameBoxes(TdxParagraphFrameBox& AFrame,
                                                                TdxParagraphFrameBox* ANextFrame,
                                                                TdxRow& AFirstRow) const {
  // Only directly adjacent frames can merge: if this one ends with paragraph 4, the next must
  // start with paragraph 5.
  if (ANextFrame == nullptr || ANextFrame->ParagraphIndex() != AFrame.LastParagraphIndex() + 1) return false;
  // A frame never reaches into the next cell: the last paragraph of a cell ends it.
  if (TdxTableCellViewInfo* cell = AFirstRow.GetCellViewInfo())
    if (cell->Cell() != nullptr && cell->Cell()->EndParagraphIndex() == AFrame.LastParagraphIndex())
      return false;
  // Merging is a cache lookup on the paragraphs; they are not changed.
  const TdxParagraphFormattingInfo& paragraph =
      const_cast<TdxParagraph&>(AFrame.GetParagraph()).MergedParagraphFormatting();
  const TdxParagraphFormattingInfo& next =
      const_cast<TdxParagraph&>(ANextFrame->GetParagraph()).MergedParagraphFormatting();
  auto& first = const_cast<TdxParagraph&>(AFrame.GetParagraph());
  auto& second = const_cast<TdxParagraph&>(ANextFrame->GetParagraph());
  // A bordered paragraph joins only the next one with the same borders, one without borders
  // never joins a bordered one.
  if (TdxParagraphBorders::HasBorders(first) || TdxParagraphBorders::HasBorders(second))
    return TdxParagraphBorders::JoinsNext(first);
  // Frames without borders join when their left and right indents match. Different indents would
  // give shadings of different widths, so each frame then ends at its own last row.
  return paragraph.LeftIndent() == next.LeftIndent() && paragraph.RightIndent() == next.RightIndent();
}

void TdxParagraphFinalFormatter::FormatParagraphFrames(TdxColumn& AColumn,
                                                       TdxParagraphFrameBoxCollection& AFrames) {
  // Runs backwards because a frame that merges with the next one takes that frame's top as its
  // bottom, so the next frame's bounds must be final first.
  for (int32_t i = AFrames.Count() - 1; i >= 0; --i)
    FormatParagraphFrame(AColumn, *AFrames.Get(i), i + 1 < AFrames.Count() ? AFrames.Get(i + 1) : nullptr);
}

void TdxParagraphFinalFormatter::FormatParagraphFrame(TdxColumn& AColumn, TdxParagraphFrameBox& AFrame,
                                                      TdxParagraphFrameBox* ANextFrame) {
  TdxRowCollection& rows = AColumn.Rows();
  const int32_t firstIndex = FindRowByParagraphIndex(rows, AFrame.ParagraphIndex());
  // A paragraph with no row in this column leaves the frame's bounds as they were.
  if (firstIndex < 0) return;
  TdxRow& first = *rows[firstIndex];
  AFrame.SetFirstRow(&first);
  // Borders need room for their width and distance around the text, so such frames are measured
  // from the rows in a method of their own.
  if (TdxParagraphBorders::HasBorders(const_cast<TdxParagraph&>(AFrame.GetParagraph()))) {
    FormatBorderedParagraphFrame(AColumn, AFrame, ANextFrame, firstIndex);
    return;
  }
  const int32_t top = CalculateRowBoxesTop(first);
  const int32_t bottom =
      ShouldMergeParagraphFrameBoxes(AFrame, ANextFrame, first)
          ? ANextFrame->Bounds().Top
          : CalculateRowBoxesBottom(*CalculateBottomRow(AColumn, AFrame.LastParagraphIndex() + 1, first));
  // Indents count from the cell in a table and from the column elsewhere.
  TdxTableCellViewInfo* cell = first.GetCellViewInfo();
  const TRect area = cell != nullptr ? cell->GetBounds() : AColumn.Bounds();
  const TdxParagraphFormattingInfo& paragraph =
      const_cast<TdxParagraph&>(AFrame.GetParagraph()).MergedParagraphFormatting();
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      AFrame.GetParagraph().PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  // Worked out in model units and converted once below: a left indent of 100 with a hanging first
  // line of 30 gives 70.
  int32_t indent = paragraph.LeftIndent();
  // A hanging first line starts left of the paragraph's indent: the shading starts with it.
  if (paragraph.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging &&
      paragraph.FirstLineIndent() > 0)
    indent -= paragraph.FirstLineIndent();
  const int32_t left = area.Left + converter->ToLayoutUnits(indent);
  // Indents that together exceed the area would give a negative width, so it stops at 0.
  const int32_t width = std::max(0, area.Right - converter->ToLayoutUnits(paragraph.RightIndent()) - left);
  const TRect bounds{left, top, left + width, std::max(top, bottom)};
  AFrame.SetBounds(bounds);
  const TRect& content = AFrame.ContentBounds();
  // Filled in only while empty, so content bounds set earlier survive another formatting.
  if (content.IsEmpty()) AFrame.SetContentBounds(bounds);
}

void TdxParagraphFinalFormatter::FormatBorderedParagraphFrame(TdxColumn& AColumn,
                                                              TdxParagraphFrameBox& AFrame,
                                                              TdxParagraphFrameBox* ANextFrame,
                                                              int32_t AFirstRowIndex) {
  TdxRowCollection& rows = AColumn.Rows();
  TdxRow& first = *rows[AFirstRowIndex];
  // The paragraph may continue in another column; this finds the last of its rows that stands in
  // this one.
  int32_t lastIndex = AFirstRowIndex;
  while (lastIndex + 1 < rows.Count() && rows[lastIndex + 1]->Paragraph() == first.Paragraph()) ++lastIndex;
  TdxRow& last = *rows[lastIndex];
  auto& paragraph = const_cast<TdxParagraph&>(AFrame.GetParagraph());
  const TdxParagraphFormattingInfo& info = paragraph.MergedParagraphFormatting();
  TdxPieceTable& table = *paragraph.PieceTableFull();
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      table.DocumentModel()->ToDocumentLayoutUnitConverter();
  const TdxParagraphBorderSides sides = TdxParagraphBorders::GetSides(AColumn, AFrame);
  // The box is the borders' outside edge: the top one above the text by its width and distance,
  // inside the spacing before; a piece that goes on in the next column is open at its bottom.
  const int32_t top = first.Bounds().Top + first.SpacingBefore() -
                      (sides.Top ? TdxParagraphBorders::SpaceBefore(paragraph) : 0);
  // The row's own bottom is the case of a paragraph that goes on in the next column. A merged
  // frame runs to the next frame's top. On the paragraph's last row the height is rebuilt instead:
  // top 300, original height 20 and 4 for the border give 324, whatever the row's bounds say.
  int32_t bottom = last.Bounds().Bottom;
  if (ShouldMergeParagraphFrameBoxes(AFrame, ANextFrame, first))
    bottom = ANextFrame->Bounds().Top;
  else if (last.IsLastParagraphRow())
    bottom = last.Bounds().Top + last.LastParagraphRowOriginalHeight() +
             (sides.Bottom ? TdxParagraphBorders::SpaceAfter(paragraph) : 0);
  // The paragraph's edges from its rows, which lie between its indents in a cell as outside one.
  const int32_t firstLine = converter->ToLayoutUnits(info.FirstLineIndent());
  // Takes the first-line indent back out of the row's left edge, which holds it only on the
  // paragraph's first row. With the edge at 100, an indented row at 130 and a hanging one at 80
  // both come back to 100. Rows continued from an earlier column need no correction, so the pieces
  // of one paragraph share the same left edge.
  int32_t firstRowIndent = 0;
  if (first.IsFirstParagraphRow()) {
    if (info.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented)
      firstRowIndent = firstLine;
    if (info.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging)
      firstRowIndent = -firstLine;
  }
  int32_t left = first.Bounds().Left - firstRowIndent;
  // A hanging first line starts left of the paragraph's indent: the box starts with it.
  if (info.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging && firstLine > 0)
    left -= firstLine;
  int32_t right = first.Bounds().Right;
  // The side borders stand outside the indents, their distance away from the text.
  left -= TdxParagraphBorders::SideSpace(table, info.LeftBorder());
  right += TdxParagraphBorders::SideSpace(table, info.RightBorder());
  // Right and bottom never fall below left and top, so narrow cells or large indents give an empty
  // rectangle, not a reversed one.
  const TRect bounds{left, top, std::max(left, right), std::max(top, bottom)};
  AFrame.SetBounds(bounds);
  AFrame.SetContentBounds(bounds);
}
