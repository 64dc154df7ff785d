/*
 * Lays out a paragraph as a state machine in which the state stands for what the current row holds
 * so far: nothing, spaces, text, tabs, or part of a split or hyphenated word. A state tests a
 * measured box against the row, then adds it or handles the overflow, and picks the next state
 * from the character now under the iterator. The states share the formatter, its iterators, its
 * current row and the rows controller, so a rollback has to bring the iterator and the row back
 * together. Break and floating-object states also need the state they were entered from, which
 * finishes the row or goes on with it.
 */
#include "richedit/layout/BoxFormatterStates.h"

#include "platform/core/FastCast.h"
#include "richedit/layout/BoxFitSearch.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace Chars = TdxBoxFormatterChars;
using TResult = TdxCompleteFormattingResult;
using TFit = TdxCanFitCurrentRowToColumnResult;

namespace detail_box_formatter_states {

constexpr TResult Success = TResult::Success;

bool IsParagraphOrSectionMark(Char ACh) { return ACh == Chars::ParagraphMark || ACh == Chars::SectionMark; }

// The state of a page or column break met where the rows controller may not break.
TdxBoxState BreakState(bool AInsideTable, bool ASupported, TdxBoxState AInTable, TdxBoxState ABreak) {
  // The table test comes first: inside a table the caller's substitute is used whether or not
  // breaks are supported. Outside one, an unsupported page or column break ends the line instead.
  if (AInsideTable) return AInTable;
  return ASupported ? ABreak : TdxBoxState::RowLineBreak;
}

}  // namespace detail_box_formatter_states

using detail_box_formatter_states::BreakState;
using detail_box_formatter_states::IsParagraphOrSectionMark;
using detail_box_formatter_states::Success;

// A word cut to the longest prefix that fits: 0 a prefix fits and the iterator goes on after it,
// 1 nothing fits an empty row and one character is placed anyway, 2 nothing fits and the row
// already has boxes.
namespace detail_box_formatter_states {

int32_t SplitBoxToFit(TdxBoxFormatterStateBase& AState, TdxParagraphBoxFormatter& AFormatter,
                      TdxBoxInfo& ABoxInfo) {
  TdxParagraphIteratorBase* iterator = AState.Iterator();
  const TdxFormatterPosition start = ABoxInfo.StartPos;
  // The test leaves out room for a hyphen, since a word cut this way is continued on the next row
  // without one.
  TdxBoxFitSearch search(
      *AState.Measurer(),
      [&AState](TdxBoxInfo& AInfo) {
        return AState.CanAddBoxWithoutHyphen(AInfo) == TdxAddBoxResult::Success;
      },
      AFormatter.RowsController()->GetMaxBoxWidth());
  if (!search.AdjustEndPositionToFit(ABoxInfo)) {
    // Offsets are inclusive, so formatting resumes one past the end: a kept piece of offsets 10 to
    // 14 puts the iterator at 15 of the same run.
    iterator->SetPosition(
        TdxFormatterPosition(ABoxInfo.EndPos.RunIndex, ABoxInfo.EndPos.Offset + 1, ABoxInfo.EndPos.BoxIndex));
    return 0;
  }
  // Nothing fits, so the iterator goes back to the start of the piece. With result 2 it stays
  // there and the whole piece is tried again on another row.
  iterator->SetPosition(start);
  if (!AFormatter.CurrentRow()->Boxes().Empty()) return 2;
  // On an empty row one character is taken even though it is too wide. Without this step a column
  // narrower than a character would bring the same position back on row after row.
  iterator->Next();
  ABoxInfo.EndPos = ABoxInfo.StartPos;
  // For a piece of one character the search returns at once and leaves Box as it was, so it is
  // cleared here before the character is measured by itself.
  ABoxInfo.Box = nullptr;
  AState.Measurer()->MeasureText(ABoxInfo);
  return 1;
}

}  // namespace detail_box_formatter_states

using detail_box_formatter_states::SplitBoxToFit;

// Empty rows and paragraph starts.

TdxStateContinueFormatResult TdxStateRowEmptyBase::ContinueFormat() { return DispatchByCharacter(); }

TdxStateContinueFormatResult TdxStateRowEmptyBase::DispatchByCharacter() {
  TdxParagraphIteratorBase* iterator = Iterator();
  const Char ch = iterator->CurrentChar();
  // The character alone does not end the paragraph: its run must be a paragraph mark run too. The
  // same character in another kind of run falls through and is laid out as text.
  if (IsParagraphOrSectionMark(ch) && iterator->IsParagraphMarkRun())
    return ToContinueResult(ch == Chars::ParagraphMark ? FinishParagraph() : FinishSection());
  // Text is the default, which also takes in an anchor or inline object character whose run is not
  // of the matching kind. The iterator is not moved here, so the chosen state starts with this
  // same character.
  TdxBoxState next = TdxBoxState::RowWithTextOnly;
  if (Chars::IsSpace(ch))
    next = TdxBoxState::RowWithSpacesOnly;
  else if (Chars::IsDash(ch))
    next = TdxBoxState::RowWithDashOnly;
  else if (ch == Chars::Tab)
    next = TdxBoxState::RowFirstLeadingTab;
  else if (ch == Chars::LineBreak)
    next = TdxBoxState::RowLineBreak;
  else if (ch == Chars::PageBreak)
    next = BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowWithSpacesOnly,
                      TdxBoxState::RowPageBreak);
  else if (ch == Chars::ColumnBreak)
    next = BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowWithSpacesOnly,
                      TdxBoxState::RowColumnBreak);
  else if (ch == Chars::Anchor && AtFloatingObjectAnchor())
    next = TdxBoxState::FloatingObject;
  else if (ch == Chars::InlineObject && iterator->IsInlinePictureRun())
    next = TdxBoxState::RowWithInlineObjectOnly;
  ChangeFormatterState(next);
  return TdxStateContinueFormatResult::Success;
}

TdxCanFitCurrentRowToColumnResult TdxStateRowEmptyBase::CanFitRow(TdxBoxInfo& ABoxInfo) {
  return Rows().CanFitCurrentRowToColumn(ABoxInfo);
}

TResult TdxStateRowEmptyBase::FinishMark(bool ASection) {
  TdxBoxInfo info;
  if (ASection)
    CreateSectionMarkBoxInfo(info);
  else
    CreateParagraphMarkBoxInfo(info);
  // The row is tested with the mark before its height is updated or the paragraph finalized. If it
  // does not fit the column, the row is rolled back and the mark is met again later.
  const TFit canFit = CanFitRow(info);
  if (canFit != TFit::RowFitted) return Formatter()->RollbackToStartOfRow(canFit);
  ApplyParagraphMarkSize(info);
  return ASection ? FinalizeSection(info) : FinalizeParagraph(info);
}

// The three break finishers differ just in the kind they pass on. The flag is fixed at true for an
// empty row, where the spaces states take it from TestsRowBeforeFinishing() and the tab states
// from IsLeading().
TResult TdxStateRowEmptyBase::FinishLine(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Line, ABoxInfo, true);
}

TResult TdxStateRowEmptyBase::FinishPage(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Page, ABoxInfo, true);
}

TResult TdxStateRowEmptyBase::FinishColumn(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Column, ABoxInfo, true);
}

void TdxStateRowEmptyBase::ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) {
  // The invisible row after a nested table at the end of a cell keeps its height, so the paragraph
  // mark must not raise it. The three methods for breaks below make no such exception.
  if (Formatter()->CurrentRow()->ProcessingFlags().Contains(
          TdxRowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable))
    return;
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowEmptyBase::ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowEmptyBase::ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowEmptyBase::ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

TdxStateContinueFormatResult TdxStateParagraphStart::ContinueFormat() {
  const Char ch = CurrentChar();
  // A break that opens the paragraph is handled before the list number is added, so the number
  // does not land on the row of the break. It is added when a paragraph start state runs again
  // behind the break.
  if ((ch == Chars::PageBreak || ch == Chars::ColumnBreak) && !IsInsideTable() && SupportsBreaks()) {
    Rows().ResetSpacingBefore();
    ChangeFormatterState(ch == Chars::PageBreak ? TdxBoxState::RowPageBreakAtParagraphStart
                                                : TdxBoxState::RowColumnBreakAtParagraphStart);
    return TdxStateContinueFormatResult::Success;
  }
  AddNumberingListBoxIfNeeded();
  return DispatchByCharacter();
}

void TdxStateParagraphStart::AddNumberingListBoxIfNeeded() {
  if (Formatter()->Iterator()->Paragraph()->IsInList()) AppendNumberingListBox();
}

TdxCanFitCurrentRowToColumnResult TdxStateParagraphStart::CanFitRow(TdxBoxInfo& ABoxInfo) {
  // This row gets no height from its mark, as ApplyParagraphMarkSize shows, so it counts as
  // fitting without a test and cannot push the cell into another column.
  if (Formatter()->CurrentRow()->ProcessingFlags().Contains(
          TdxRowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable))
    return TFit::RowFitted;
  return TdxStateRowEmptyBase::CanFitRow(ABoxInfo);
}

TdxStateContinueFormatResult TdxStateParagraphStartAfterBreak::ContinueFormat() {
  // The deferred start of the paragraph has to run before the base method, which may already add
  // the list number to the row. If another break follows directly, the base method takes its break
  // branch again.
  Rows().OnDeferredBeginParagraph();
  return TdxStateParagraphStart::ContinueFormat();
}

// Text, inline objects and dashes.

bool TdxStateRowWithTextOnlyBase::IsBaseTerminator(Char ACh) {
  // Paragraph and section marks are not in this set, and neither is the inline object character.
  // CalcNextStateType has to know each character listed here.
  return ACh == Chars::Anchor || ACh == Chars::Tab || ACh == Chars::LineBreak || ACh == Chars::PageBreak ||
         ACh == Chars::ColumnBreak || Chars::IsSpace(ACh) || Chars::IsDash(ACh);
}

bool TdxStateRowWithTextOnlyBase::IsTerminatorChar(Char ACh) const { return IsBaseTerminator(ACh); }

// Each character that IsBaseTerminator accepts has a branch here and any other one ends in the
// internal error, so a new terminator must be added in both places.
TdxBoxState TdxStateRowWithTextOnlyBase::CalcNextStateType(Char ACh) const {
  if (Chars::IsSpace(ACh)) return TdxBoxState::RowSpaces;
  if (ACh == Chars::Tab) return TdxBoxState::RowTab;
  if (Chars::IsDash(ACh)) return DashAfterTextState();
  if (ACh == Chars::LineBreak) return TdxBoxState::RowLineBreak;
  if (ACh == Chars::PageBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowPageBreak);
  if (ACh == Chars::ColumnBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowColumnBreak);
  // An anchor character without an anchor run has no object to place and goes on as spaces.
  if (ACh == Chars::Anchor)
    return AtFloatingObjectAnchor() ? TdxBoxState::FloatingObject : TdxBoxState::RowSpaces;
  TdxRichEditExceptions::RaiseInternalError();
}

TdxBoxState TdxStateRowWithTextOnlyBase::CalcNextStateAfterObjectOrDash(Char ACh) const {
  // The qualified name is needed: the dash states call this helper from their overrides of
  // CalcNextStateType, and a virtual call would lead straight back to them without end.
  return IsBaseTerminator(ACh) ? TdxStateRowWithTextOnlyBase::CalcNextStateType(ACh) : TdxBoxState::RowText;
}

TdxBoxState TdxStateRowWithDashAfterTextOnly::CalcNextStateType(Char ACh) const {
  // A dash is caught before the helper, which would answer it with DashAfterTextState(). After a
  // first dash, further ones go on in RowDash.
  return Chars::IsDash(ACh) ? TdxBoxState::RowDash : CalcNextStateAfterObjectOrDash(ACh);
}

TdxBoxState TdxStateRowDashAfterText::CalcNextStateType(Char ACh) const {
  return Chars::IsDash(ACh) ? TdxBoxState::RowDash : CalcNextStateAfterObjectOrDash(ACh);
}

void TdxStateRowWithTextOnlyBase::AddSuccess(TdxBoxInfo& ABoxInfo) {
  // Floating objects are approved when the box has passed the fit test. The overflow paths that
  // roll back to the start of the word or row do not approve them, since their anchors may be met
  // again.
  Formatter()->ApproveFloatingObjects();
  AddTextBox(ABoxInfo);
  ChangeStateManuallyIfNeeded(ABoxInfo.IteratorResult);
}

void TdxStateRowWithTextOnlyBase::ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult) {
  TdxParagraphIteratorBase* iterator = Iterator();
  // At the end of the paragraph the state is kept, so that the mark is finished by the state that
  // knows the row. Characters that are no terminators change nothing either.
  if (iterator->IsEnd()) return;
  const Char ch = iterator->CurrentChar();
  if (IsTerminatorChar(ch)) ChangeFormatterState(CalcNextStateType(ch));
}

TResult TdxStateRowWithTextOnlyBase::HorizontalOverfull(TdxBoxInfo&) {
  // The word is taken back to its start before the state changes, so the next state reads it again
  // from its first character, either in syllables or as text to be split.
  Formatter()->RollbackToStartOfWord();
  ChangeFormatterState(Formatter()->SuppressHyphenation() ? NoHyphenationNextState() : HyphenationState());
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::RollbackToDashSplit() {
  Formatter()->RollbackToStartOfWord();
  ChangeFormatterState(TdxBoxState::RowDashSplit);
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::WrapLine() {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  // The rollback can leave a row without boxes or height, which is why the height is looked at
  // again below.
  formatter.RollbackToStartOfWord();
  // A tab before the word moves to the next row with it.
  if (Rows().HaveAvailableSpaceInRow() && Rows().TryToRemoveLastTabBox()) formatter.RollbackToLastTab();
  // The height then comes from the last box, and a row that has gained height may no longer fit
  // its column. The fit is therefore tested again before the row is finished.
  if (formatter.CurrentRow()->Height() <= 0) {
    formatter.UpdateRowHeightFromLastBox();
    const TFit canFit = Rows().CanFitCurrentRowToColumn();
    if (canFit != TFit::RowFitted) {
      // The syllable iterator belongs to the word being left. It is dropped before the rollback so
      // that the row is formatted again from the paragraph iterator.
      formatter.ClearSyllableIterator();
      return formatter.RollbackToStartOfRow(canFit);
    }
  }
  formatter.FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowText::HorizontalOverfull(TdxBoxInfo& ABoxInfo) {
  // The row already has other content, so without hyphenation the word moves to the next row at
  // once and no split state is needed.
  if (Formatter()->SuppressHyphenation()) return WrapLine();
  return TdxStateRowWithTextOnlyBase::HorizontalOverfull(ABoxInfo);
}

TResult TdxStateRowWithInlineObjectOnly::HorizontalOverfull(TdxBoxInfo& ABoxInfo) {
  // An object wider than the row sits alone on its row.
  AddTextBox(ABoxInfo);
  Formatter()->ApproveFloatingObjects();
  // At the end of the paragraph the row stays open so that the paragraph mark can join the object.
  // Otherwise the row is closed and the following content starts a new one.
  if (!Iterator()->IsEnd()) {
    Formatter()->FinishRow();
    ChangeFormatterState(TdxBoxState::RowEmpty);
  }
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) {
  return Formatter()->RollbackToStartOfRow(ACanFit);
}

void TdxStateRowWithTextOnlyBase::UpdateHeightWhenRowEmpty(TdxBoxInfo& ABoxInfo) {
  // A row with boxes already has its height from them, so the break raises the height of an empty
  // row alone. This must run before the break box is added, since the row is no longer empty
  // afterwards.
  if (Formatter()->CurrentRow()->Boxes().Empty()) Rows().UpdateCurrentRowHeight(ABoxInfo);
}

TResult TdxStateRowWithTextOnlyBase::FinishLine(TdxBoxInfo& ABoxInfo) {
  UpdateHeightWhenRowEmpty(ABoxInfo);
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxLineBreakBox>, ABoxInfo);
  Formatter()->FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::FinishPage(TdxBoxInfo& ABoxInfo) {
  // The column is completed before the row is touched. If that asks for a restart, the method
  // returns with no break box added, and the break can be formatted again without leaving a second
  // one.
  const TResult result = Formatter()->CompleteCurrentColumn();
  if (result != Success) return result;
  UpdateHeightWhenRowEmpty(ABoxInfo);
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxPageBreakBox>, ABoxInfo);
  // The row that holds the break is finished first and stays where it is; the row moved to the
  // next page is the one that follows. FinishColumn keeps the same order.
  Formatter()->FinishRow();
  Formatter()->MoveRowToNextPage();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::FinishColumn(TdxBoxInfo& ABoxInfo) {
  const TResult result = Formatter()->CompleteCurrentColumn();
  if (result != Success) return result;
  UpdateHeightWhenRowEmpty(ABoxInfo);
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxColumnBreakBox>, ABoxInfo);
  Formatter()->FinishRow();
  Formatter()->MoveRowToNextColumn();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowWithTextOnlyBase::FinishParagraph() { return FinishParagraphCore(false); }

TResult TdxStateRowWithTextOnlyBase::FinishSection() { return FinishParagraphCore(true); }

// Spaces.

void TdxStateRowSpaces::MeasureBoxContent(TdxBoxInfo& ABoxInfo) { Measurer()->MeasureSpaces(ABoxInfo); }

void TdxStateRowSpaces::AddSuccess(TdxBoxInfo& ABoxInfo) {
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(TdxParagraphBoxFormatter::GetSpaceBoxTemplate(ABoxInfo), ABoxInfo);
  ChangeStateManuallyIfNeeded(ABoxInfo.IteratorResult);
}

void TdxStateRowSpaces::ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult) {
  // The base version would ask CalcNextStateType, which knows terminators alone. Spaces can be
  // followed by ordinary text as well, so this one goes through CalcNextState, where text is the
  // fallback.
  TdxParagraphIteratorBase* iterator = Iterator();
  if (iterator->IsEnd()) return;
  const Char ch = iterator->CurrentChar();
  if (IsTerminatorChar(ch)) ChangeFormatterState(CalcNextState(ch));
}

TdxBoxState TdxStateRowSpaces::CalcNextState(Char ACh) const {
  if (ACh == Chars::Tab) return TdxBoxState::RowTab;
  if (ACh == Chars::LineBreak) return TdxBoxState::RowLineBreak;
  // No table test is made here. For a page break inside a table the break state steps over the
  // character and goes back to the type of the state it came from.
  if (ACh == Chars::PageBreak)
    return SupportsBreaks() ? TdxBoxState::RowPageBreak : TdxBoxState::RowLineBreak;
  if (ACh == Chars::ColumnBreak)
    return SupportsBreaks() ? TdxBoxState::RowColumnBreak : TdxBoxState::RowLineBreak;
  if (Chars::IsDash(ACh)) return TdxBoxState::RowDash;
  if (ACh == Chars::Anchor && AtFloatingObjectAnchor()) return TdxBoxState::FloatingObject;
  return TdxBoxState::RowText;
}

TdxBoxState TdxStateRowWithSpacesOnly::CalcNextState(Char ACh) const {
  // Spaces at the start of a row do not count as content for tabs, so a tab after them is still a
  // leading one.
  if (ACh == Chars::Tab) return TdxBoxState::RowLeadingTab;
  if (ACh == Chars::PageBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowText, TdxBoxState::RowPageBreak);
  return TdxStateRowSpaces::CalcNextState(ACh);
}

TResult TdxStateRowSpaces::FinishLine(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Line, ABoxInfo, TestsRowBeforeFinishing());
}

TResult TdxStateRowSpaces::FinishPage(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Page, ABoxInfo, TestsRowBeforeFinishing());
}

TResult TdxStateRowSpaces::FinishColumn(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Column, ABoxInfo, TestsRowBeforeFinishing());
}

// A row that holds nothing but spaces has its height updated by the mark or break that ends it,
// just as an empty row does. The same goes for the three methods below.
void TdxStateRowWithSpacesOnly::ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowWithSpacesOnly::ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowWithSpacesOnly::ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowWithSpacesOnly::ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

// Tabs.

void TdxStateRowTabBase::MeasureBoxContent(TdxBoxInfo& ABoxInfo) { Measurer()->MeasureTab(ABoxInfo); }

TdxAddBoxResult TdxStateRowTabBase::CanAddBox(TdxBoxInfo&) {
  // The tab stop is looked up here and kept in FCurrentTab, which both CanAddTab and AddSuccess
  // read, so this call has to come before them. The measured box plays no part in the test: what
  // counts is where the tab stop lies.
  FCurrentTab = Rows().GetNextTab(Formatter());
  return CanAddTab();
}

TdxAddBoxResult TdxStateRowTabBase::DefaultTabTest() const {
  TdxRowsController& rows = Rows();
  // The tab stop is measured from the left edge of the column, the paragraph bound is not. A stop
  // at 300 layout units in a column that begins at 1000 is therefore tested as 1300.
  const int32_t position =
      FCurrentTab.GetLayoutPosition(*Formatter()->DocumentModel()->ToDocumentLayoutUnitConverter()) +
      rows.CurrentColumn()->Bounds().Left;
  return rows.IsPositionOutsideRightParagraphBound(position) ? TdxAddBoxResult::HorizontalIntersect
                                                             : TdxAddBoxResult::Success;
}

TdxAddBoxResult TdxStateRowTab::CanAddTab() {
  // A tab stop that is not a default one is accepted even beyond the right edge; default stops
  // alone can overflow, and not while horizontal overflow is suppressed.
  if (!FCurrentTab.IsDefault() || Rows().SuppressHorizontalOverfull()) return TdxAddBoxResult::Success;
  return DefaultTabTest();
}

TdxAddBoxResult TdxStateRowLeadingTab::CanAddTab() {
  // A box of no size asks whether the current position itself still lies within the row. Leading
  // tabs can use up a row by themselves, so this is tested even for stops that are not default
  // ones.
  if (!Rows().CanFitBoxToCurrentRow(TSize{0, 0})) return TdxAddBoxResult::HorizontalIntersect;
  if (!FCurrentTab.IsDefault()) return TdxAddBoxResult::Success;
  return DefaultTabTest();
}

void TdxStateRowTabBase::AddSuccess(TdxBoxInfo& ABoxInfo) {
  Formatter()->ApproveFloatingObjects();
  // The measured width is dropped, because AddTabBox is given the tab stop itself to work from.
  ABoxInfo.Size.cx = 0;
  Rows().AddTabBox(FCurrentTab, ABoxInfo);
  // The tab box is made inside AddTabBox, so it is read back from the end of the row. The leader
  // is cached only if that last box really is a tab box.
  if (auto* tab = platform::FastCast<TdxTabSpaceBox>(Formatter()->CurrentRow()->Boxes().Last()))
    Rows().TabsController().CacheLeader(*tab, Formatter()->PieceTable());
  ChangeStateAfterTab();
}

namespace detail_box_formatter_states {

// The transitions in which the tab states differ. Callers fill it by position and the first seven
// fields share one type, so a change of their order compiles without complaint and sends content
// to the wrong state.
struct TTabNext {
  TdxBoxState Tab, Mark, Spaces, Dash, PageInTable, ColumnInTable, Other;
  // When set, a further tab is handled by the same state and the Tab field is not read.
  bool StayOnTab;
};

void ChangeStateAfterTab(TdxBoxFormatterStateBase& AState, TdxParagraphBoxFormatter& AFormatter,
                         bool AInsideTable, bool ASupportsBreaks, const TTabNext& ANext) {
  TdxParagraphIteratorBase* iterator = AState.Iterator();
  const Char ch = iterator->CurrentChar();
  TdxBoxState next = ANext.Other;
  if (ch == Chars::Tab) {
    if (ANext.StayOnTab) {
      AFormatter.StartNewTab();
      return;
    }
    next = ANext.Tab;
  } else if (IsParagraphOrSectionMark(ch)) {
    // A real mark leaves the state unchanged, and the current tab state finishes the paragraph
    // with its own rule for the row height. In another kind of run the character is content and
    // uses the Mark entry.
    if (iterator->IsParagraphMarkRun()) return;
    next = ANext.Mark;
  } else if (Chars::IsSpace(ch)) {
    next = ANext.Spaces;
  } else if (Chars::IsDash(ch)) {
    next = ANext.Dash;
  } else if (ch == Chars::LineBreak) {
    next = TdxBoxState::RowLineBreak;
  } else if (ch == Chars::PageBreak) {
    next = BreakState(AInsideTable, ASupportsBreaks, ANext.PageInTable, TdxBoxState::RowPageBreak);
  } else if (ch == Chars::ColumnBreak) {
    next = BreakState(AInsideTable, ASupportsBreaks, ANext.ColumnInTable, TdxBoxState::RowColumnBreak);
  } else if (ch == Chars::Anchor && iterator->IsFloatingObjectAnchorRun()) {
    next = TdxBoxState::FloatingObject;
  }
  AFormatter.ChangeState(next);
}

}  // namespace detail_box_formatter_states

// This state serves a single tab: a second one moves on to RowLeadingTab, which then stays on
// tabs. Text behind the first tab gets states of its own, because there a word that is too wide is
// treated differently.
void TdxStateRowFirstLeadingTab::ChangeStateAfterTab() {
  detail_box_formatter_states::ChangeStateAfterTab(
      *this, *Formatter(), IsInsideTable(), SupportsBreaks(),
      {TdxBoxState::RowLeadingTab, TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab,
       TdxBoxState::RowWithSpacesOnly, TdxBoxState::RowWithDashOnly, TdxBoxState::RowWithSpacesOnly,
       TdxBoxState::RowWithSpacesOnly, TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab, false});
}

// Spaces lead to RowWithSpacesOnly, which answers a tab with RowLeadingTab. The sequence tab,
// space, tab is thus leading throughout, while after text the tab state sends spaces to RowSpaces
// and the next tab to RowTab.
void TdxStateRowLeadingTab::ChangeStateAfterTab() {
  detail_box_formatter_states::ChangeStateAfterTab(
      *this, *Formatter(), IsInsideTable(), SupportsBreaks(),
      {TdxBoxState::RowLeadingTab, TdxBoxState::RowText, TdxBoxState::RowWithSpacesOnly, TdxBoxState::RowText,
       TdxBoxState::RowWithSpacesOnly, TdxBoxState::RowWithSpacesOnly, TdxBoxState::RowText, true});
}

void TdxStateRowTab::ChangeStateAfterTab() {
  detail_box_formatter_states::ChangeStateAfterTab(
      *this, *Formatter(), IsInsideTable(), SupportsBreaks(),
      {TdxBoxState::RowTab, TdxBoxState::RowText, TdxBoxState::RowSpaces, TdxBoxState::RowText,
       TdxBoxState::RowSpaces, TdxBoxState::RowSpaces, TdxBoxState::RowText, true});
}

TResult TdxStateRowTab::HorizontalOverfull(TdxBoxInfo&) {
  // The tab starts the next row.
  Formatter()->RollbackToStartOfWord();
  Formatter()->FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowLeadingTab::HorizontalOverfull(TdxBoxInfo&) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  formatter.RollbackToStartOfWord();
  // A row of leading tabs may have no height of its own yet, so it is taken from the last box
  // before the column test. Without it a row of no height would be tested.
  formatter.UpdateRowHeightFromLastBox();
  TFit canFit = Rows().CanFitCurrentRowToColumn();
  if (canFit != TFit::RowFitted) return formatter.RollbackToStartOfRow(canFit);
  formatter.FinishRow();
  // This second test concerns the new row that FinishRow has begun. If it has no room in the
  // column, the column is completed and the row moved on before RowEmpty starts to fill it.
  canFit = Rows().CanFitCurrentRowToColumn();
  if (canFit != TFit::RowFitted) {
    const TResult result = formatter.CompleteCurrentColumn();
    if (result != Success) return result;
    formatter.MoveRowToNextColumn();
  }
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

void TdxStateRowTabBase::ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) {
  // A tab behind other content leaves the height to that content. Only a leading tab lets the mark
  // or break set it, in this method and in the three below.
  if (IsLeading()) Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowTabBase::ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  if (IsLeading()) Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowTabBase::ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  if (IsLeading()) Rows().UpdateCurrentRowHeight(ABoxInfo);
}

void TdxStateRowTabBase::ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) {
  if (IsLeading()) Rows().UpdateCurrentRowHeight(ABoxInfo);
}

TResult TdxStateRowTabBase::FinishLine(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Line, ABoxInfo, IsLeading());
}

TResult TdxStateRowTabBase::FinishPage(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Page, ABoxInfo, IsLeading());
}

TResult TdxStateRowTabBase::FinishColumn(TdxBoxInfo& ABoxInfo) {
  return FinishBreakTestingRow(TBreakFinish::Column, ABoxInfo, IsLeading());
}

// Splitting a word wider than the row.

bool TdxStateRowTextSplit::IsTextSplitTerminator(Char ACh) {
  return ACh == Chars::Anchor || ACh == Chars::Tab || ACh == Chars::LineBreak || ACh == Chars::PageBreak ||
         ACh == Chars::ColumnBreak || Chars::IsSpace(ACh) || Chars::IsDash(ACh);
}

bool TdxStateRowTextSplit::IsTerminatorChar(Char ACh) const { return IsTextSplitTerminator(ACh); }

TdxBoxState TdxStateRowTextSplit::CalcNextStateType(Char ACh) const {
  // An anchor character without an anchor run goes on as text here, unlike in the text states,
  // which treat it as spaces. Otherwise the same rule holds: a terminator without a branch ends in
  // the internal error.
  if (ACh == Chars::Anchor)
    return AtFloatingObjectAnchor() ? TdxBoxState::FloatingObject : TdxBoxState::RowWithTextOnly;
  if (ACh == Chars::Tab) return TdxBoxState::RowTab;
  if (ACh == Chars::PageBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowPageBreak);
  if (ACh == Chars::LineBreak) return TdxBoxState::RowLineBreak;
  if (ACh == Chars::ColumnBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowColumnBreak);
  if (Chars::IsSpace(ACh)) return TdxBoxState::RowSpaces;
  if (Chars::IsDash(ACh)) return TdxBoxState::RowDash;
  TdxRichEditExceptions::RaiseInternalError();
}

TdxBoxState TdxStateRowDashSplit::CalcNextStateType(Char ACh) const {
  // After a dash the rest may be ordinary text, which the base method would reject with an error.
  return IsTextSplitTerminator(ACh) ? TdxStateRowTextSplit::CalcNextStateType(ACh) : TdxBoxState::RowText;
}

void TdxStateRowTextSplit::AddSuccess(TdxBoxInfo& ABoxInfo) {
  Formatter()->ApproveFloatingObjects();
  AddTextBox(ABoxInfo);
  ChangeStateManuallyIfNeeded(ABoxInfo.IteratorResult);
}

void TdxStateRowTextSplit::ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult AIteratorResult) {
  TdxParagraphIteratorBase* iterator = Iterator();
  // On Success the current character is passed on unchecked, so it must be a terminator except in
  // the dash split state, whose override also takes text. With other results the terminator test
  // below decides.
  if (AIteratorResult == TdxParagraphIteratorResult::Success) {
    ChangeFormatterState(CalcNextStateType(iterator->CurrentChar()));
    return;
  }
  if (!iterator->IsEnd() && IsTerminatorChar(iterator->CurrentChar()))
    ChangeFormatterState(CalcNextStateType(iterator->CurrentChar()));
}

void TdxStateRowTextSplit::MeasureBoxContent(TdxBoxInfo& ABoxInfo) {
  // A piece that does not fit is cut at once, and the cut measures the piece anew: a long piece
  // whose leading characters already pass the row is not measured whole.
  auto* screen = platform::FastCast<TdxScreenBoxMeasurer>(Measurer());
  // The shortcut is limited to the screen measurer and to rows where overflow counts. With
  // overflow suppressed the piece is not cut, so its full size is needed.
  if (screen && !Rows().SuppressHorizontalOverfull() &&
      screen->TryMeasureOverfullText(ABoxInfo, Rows().GetMaxBoxWidth()))
    return;
  TdxBoxFormatterStateBase::MeasureBoxContent(ABoxInfo);
}

TResult TdxStateRowTextSplit::HorizontalOverfull(TdxBoxInfo& ABoxInfo) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  // A word of 25 characters in rows that hold 10 is cut into offsets 0 to 9 and 10 to 19 by two
  // passes through here; the last five characters fit and go through AddSuccess.
  const int32_t split = SplitBoxToFit(*this, formatter, ABoxInfo);
  // The row already had boxes and not one character fits behind them. The iterator is back at the
  // start of the piece, and derived states decide whether it is split further or moves as a word.
  if (split == 2) return FinishSplitRow();
  AddTextBox(ABoxInfo);
  formatter.ApproveFloatingObjects();
  TdxParagraphIteratorBase* iterator = Iterator();
  if (iterator->IsEnd()) return Success;
  const Char ch = iterator->CurrentChar();
  // A break right behind the piece belongs to the same row, so the row is left open and the break
  // state finishes it. Finishing it here would put the break on a row of its own.
  if (ch == Chars::PageBreak && !IsInsideTable()) {
    ChangeFormatterState(SupportsBreaks() ? TdxBoxState::RowPageBreak : TdxBoxState::RowLineBreak);
    return Success;
  }
  if (ch == Chars::ColumnBreak && !IsInsideTable()) {
    ChangeFormatterState(SupportsBreaks() ? TdxBoxState::RowColumnBreak : TdxBoxState::RowLineBreak);
    return Success;
  }
  if (ch == Chars::LineBreak && split != 1) {
    ChangeFormatterState(TdxBoxState::RowLineBreak);
    return Success;
  }
  // An anchor behind the piece keeps both row and state, so that its object is placed while this
  // row is still current.
  if (platform::FastCast<TdxFloatingObjectAnchorBox>(formatter.BoxIterator()->CurrentBox())) return Success;
  formatter.FinishRow();
  // If the word has ended, the next row starts afresh. Otherwise the rest of the word goes on in
  // the split state that follows this one.
  ChangeFormatterState(IsTerminatorChar(ch) ? TdxBoxState::RowEmpty : NextSplitState());
  return Success;
}

TResult TdxStateRowTextSplit::ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) {
  return Formatter()->RollbackToStartOfRow(ACanFit);
}

TResult TdxStateRowTextSplit::FinishSplitRow() {
  Formatter()->FinishRow();
  ChangeFormatterState(TdxBoxState::RowTextSplit);
  return Success;
}

TResult TdxStateRowDashSplit::FinishSplitRow() {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  // The row may have lost its height when the word was rolled back, so the height is restored and
  // tested as in WrapLine. The next state is RowEmpty, which formats the word anew instead of
  // cutting it further.
  if (formatter.CurrentRow()->Height() <= 0) {
    formatter.UpdateRowHeightFromLastBox();
    const TFit canFit = Rows().CanFitCurrentRowToColumn();
    if (canFit != TFit::RowFitted) return formatter.RollbackToStartOfRow(canFit);
  }
  formatter.FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextSplitAfterFirstLeadingTab::FinishSplitRow() {
  // The word moves whole to the next row.
  TdxParagraphBoxFormatter& formatter = *Formatter();
  formatter.RollbackToStartOfWord();
  // With the word gone the row may hold just its tab, so the height has to come from the last box
  // before the column is tested.
  formatter.UpdateRowHeightFromLastBox();
  const TFit canFit = Rows().CanFitCurrentRowToColumn();
  if (canFit != TFit::RowFitted) return formatter.RollbackToStartOfRow(canFit);
  formatter.FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextSplit::FinishLine(TdxBoxInfo& ABoxInfo) {
  // The text states first check for an empty row; here AddSuccess and HorizontalOverfull turn to a
  // break state after adding a piece, so the row already has its height.
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxLineBreakBox>, ABoxInfo);
  Formatter()->FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextSplit::FinishPage(TdxBoxInfo& ABoxInfo) {
  const TResult result = Formatter()->CompleteCurrentColumn();
  if (result != Success) return result;
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxPageBreakBox>, ABoxInfo);
  Formatter()->FinishRow();
  Formatter()->MoveRowToNextPage();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextSplit::FinishColumn(TdxBoxInfo& ABoxInfo) {
  const TResult result = Formatter()->CompleteCurrentColumn();
  if (result != Success) return result;
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TdxColumnBreakBox>, ABoxInfo);
  Formatter()->FinishRow();
  Formatter()->MoveRowToNextColumn();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextSplit::FinishParagraph() {
  TdxBoxInfo info;
  // The mark joins the last piece of the word without a test of the row, unlike on an empty row,
  // where FinishMark tests it first.
  CreateParagraphMarkBoxInfo(info);
  return FinalizeParagraph(info);
}

TResult TdxStateRowTextSplit::FinishSection() {
  TdxBoxInfo info;
  CreateSectionMarkBoxInfo(info);
  return FinalizeSection(info);
}

// Hyphenation.

TdxParagraphIteratorBase* TdxStateRowEmptyHyphenation::Iterator() const {
  // Once the word is left, the paragraph iterator is the one that goes on.
  TdxSyllableBoxIterator* syllables = Formatter()->SyllableIterator();
  return syllables ? static_cast<TdxParagraphIteratorBase*>(syllables) : Formatter()->Iterator();
}

void TdxStateRowEmptyHyphenation::AddSuccess(TdxBoxInfo& ABoxInfo) {
  Formatter()->ApproveFloatingObjects();
  AddTextBox(ABoxInfo);
  // The hyphen character marks a place between syllables and is stepped over, not added as text. A
  // visible hyphen box is made when a later syllable overflows the row.
  if (Iterator()->CurrentChar() == TdxSyllableBoxIterator::HyphenChar) {
    Iterator()->Next();
    ChangeFormatterState(NextState());
  }
}

TResult TdxStateRowEmptyHyphenation::HorizontalOverfull(TdxBoxInfo& ABoxInfo) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  const int32_t split = SplitBoxToFit(*this, formatter, ABoxInfo);
  // With result 2 nothing was placed, and the iterator stands at the start of the piece for the
  // next row.
  if (split != 2) {
    formatter.ApproveFloatingObjects();
    AddTextBox(ABoxInfo);
  }
  TdxSyllableBoxIterator* syllables = formatter.SyllableIterator();
  if (!syllables->IsEnd()) {
    // The rest of the word goes to the next row, split again.
    formatter.FinishRow();
    ChangeFormatterState(TdxBoxState::RowEmptyHyphenation);
    return Success;
  }
  const Char ch = syllables->CurrentChar();
  // The word has ended with this piece. At the end of the paragraph or before a page or column
  // break the row stays open, so that the mark or break can join it.
  if (formatter.Iterator()->IsEnd() || ch == Chars::PageBreak || ch == Chars::ColumnBreak) return Success;
  if (ch == Chars::LineBreak && split == 1) return Success;
  formatter.FinishRow();
  // The row is closed but the word has not been left yet. LeaveWord reads this flag and goes to
  // RowEmpty instead of choosing a state for a row with content.
  FSwitchToRowEmpty = true;
  return Success;
}

TResult TdxStateRowEmptyHyphenation::ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  TdxSyllableBoxIterator* syllables = formatter.SyllableIterator();
  // A row that began before the word goes back with the paragraph iterator.
  if (syllables && formatter.RowStartPos() < syllables->StartPos()) {
    formatter.ClearSyllableIterator();
    return formatter.RollbackToStartOfRow(ACanFit);
  }
  // The row began inside the word, so the syllable iterator is kept and formatting restarts in the
  // middle of the word. For a word from offset 40 in one run, a row from 30 takes the branch above
  // and a row from 46 comes here.
  return formatter.RollbackToStartOfRowCore(ACanFit, TdxBoxState::RowEmptyHyphenation);
}

TdxBoxState TdxStateRowEmptyHyphenation::CalcFinalState(Char ACh) const {
  if (FSwitchToRowEmpty) return TdxBoxState::RowEmpty;
  if (ACh == Chars::Tab) return TdxBoxState::RowTab;
  if (ACh == Chars::PageBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowPageBreak);
  if (ACh == Chars::LineBreak) return TdxBoxState::RowLineBreak;
  if (ACh == Chars::ColumnBreak)
    return BreakState(IsInsideTable(), SupportsBreaks(), TdxBoxState::RowSpaces, TdxBoxState::RowColumnBreak);
  if (Chars::IsSpace(ACh)) return TdxBoxState::RowSpaces;
  // A word formatted in syllables therefore has to end at one of the characters above or at the
  // end of the paragraph, which LeaveWord handles before it comes here.
  TdxRichEditExceptions::RaiseInternalError();
}

TResult TdxStateRowEmptyHyphenation::LeaveWord() {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  // From here on Iterator() answers with the paragraph iterator, which the mark and break handling
  // below relies on.
  formatter.ClearSyllableIterator();
  TdxParagraphIteratorBase* paragraph = formatter.Iterator();
  const bool switchToRowEmpty = FSwitchToRowEmpty;
  // Whether a word's last piece closed its row is a fact about that word only.
  FSwitchToRowEmpty = false;
  if (paragraph->IsEnd()) {
    // At the end of the paragraph, whatever is not a paragraph mark is treated as a section mark.
    const bool section = paragraph->CurrentChar() != Chars::ParagraphMark;
    TdxBoxInfo info;
    if (section)
      CreateSectionMarkBoxInfo(info);
    else
      CreateParagraphMarkBoxInfo(info);
    if (formatter.CurrentRow()->Boxes().Empty()) Rows().UpdateCurrentRowHeight(info);
    return section ? FinalizeSection(info) : FinalizeParagraph(info);
  }
  const TdxBoxState next =
      switchToRowEmpty ? TdxBoxState::RowEmpty : CalcFinalState(paragraph->CurrentChar());
  ChangeFormatterState(next);
  // A break state finishes the row through the state it came from, and this state finishes no
  // breaks: left to it, a line break after a hyphenated word would be met again forever. The row
  // holds the word's last piece, so it is finished as a row with text.
  if (next == TdxBoxState::RowLineBreak || next == TdxBoxState::RowPageBreak ||
      next == TdxBoxState::RowColumnBreak)
    formatter.GetState(next)->SetPreviousState(formatter.GetState(TdxBoxState::RowText));
  return Success;
}

void TdxStateRowTextHyphenation::AddSuccess(TdxBoxInfo& ABoxInfo) {
  Formatter()->ApproveFloatingObjects();
  AddTextBox(ABoxInfo);
  // The start of the word moves to the next syllable, so an overflow takes back that syllable and
  // not the whole word. In "for-mat-ter", if the last part does not fit, "for" and "mat" stay on
  // the row.
  if (Iterator()->CurrentChar() == TdxSyllableBoxIterator::HyphenChar) {
    Iterator()->Next();
    Formatter()->StartNewWord();
  }
}

TResult TdxStateRowTextHyphenation::HorizontalOverfull(TdxBoxInfo&) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  formatter.RollbackToStartOfWord();
  TdxBoxInfo hyphen;
  // After the rollback the iterator stands on the syllable that did not fit, and the position
  // before it is that of the hyphen character skipped in AddSuccess. The visible hyphen takes that
  // one position as both start and end.
  hyphen.StartPos = Iterator()->GetPreviousPosition();
  hyphen.EndPos = hyphen.StartPos;
  hyphen.Size = Measurer()->MeasureHyphen(hyphen.StartPos, hyphen);
  Rows().AddBox(&CreateBoxOfClass<TdxHyphenBox>, hyphen);
  formatter.FinishRow();
  ChangeFormatterState(NextState());
  return Success;
}

TResult TdxStateRowTextHyphenationFirstSyllable::HorizontalOverfull(TdxBoxInfo&) {
  // Not even the first syllable fits: the whole word moves to the next row.
  TdxParagraphBoxFormatter& formatter = *Formatter();
  TdxParagraphIteratorBase* paragraph = formatter.Iterator();
  TdxSyllableBoxIterator* syllables = formatter.SyllableIterator();
  // Both iterators go back: the syllable iterator has run through the word, and the paragraph
  // iterator is the one that reads the word again on the next row.
  formatter.RollbackToStartOfWord(paragraph);
  formatter.RollbackToStartOfWord(syllables);
  // As in WrapLine, a tab in front of the word goes with it, and both iterators must then return
  // to the tab as well.
  if (Rows().TryToRemoveLastTabBox()) {
    formatter.RollbackToLastTab(paragraph);
    formatter.RollbackToLastTab(syllables);
  }
  if (formatter.CurrentRow()->Height() <= 0) {
    formatter.UpdateRowHeightFromLastBox();
    const TFit canFit = Rows().CanFitCurrentRowToColumn();
    if (canFit != TFit::RowFitted) {
      formatter.ClearSyllableIterator();
      return formatter.RollbackToStartOfRow(canFit);
    }
  }
  formatter.FinishRow();
  // RowEmpty reads the paragraph iterator, so the word's own iterator has to be gone before the
  // state changes.
  formatter.ClearSyllableIterator();
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return Success;
}

TResult TdxStateRowTextHyphenationFirstSyllableAfterFirstLeadingTab::HorizontalOverfull(
    TdxBoxInfo& ABoxInfo) {
  TdxParagraphBoxFormatter& formatter = *Formatter();
  const int32_t split = SplitBoxToFit(*this, formatter, ABoxInfo);
  // The syllable does not fit behind the leading tab, so the word is left whole: its iterator is
  // dropped, and RowEmpty meets it again from its first character.
  if (split == 2) {
    formatter.ClearSyllableIterator();
    formatter.RollbackToStartOfWord();
    formatter.UpdateRowHeightFromLastBox();
    const TFit canFit = Rows().CanFitCurrentRowToColumn();
    if (canFit != TFit::RowFitted) return formatter.RollbackToStartOfRow(canFit);
    formatter.FinishRow();
    ChangeFormatterState(TdxBoxState::RowEmpty);
    return Success;
  }
  // At least one character was placed, so the rest of the word follows on the next row, still in
  // syllables.
  AddTextBox(ABoxInfo);
  formatter.FinishRow();
  ChangeFormatterState(TdxBoxState::RowEmptyHyphenation);
  return Success;
}

// Breaks, the section break after a mark.

TdxStateContinueFormatResult TdxStateRowBreakBase::ContinueFormat() {
  TdxBoxInfo info;
  // The box info is taken while the iterator still stands on the break; the calls to Next below
  // move past it.
  BreakBoxInfo(info);
  TdxBoxFormatterStateBase* previous = PreviousState();
  if (!previous) TdxRichEditExceptions::RaiseInternalError();
  TdxParagraphIteratorBase* iterator = Iterator();
  // A break at the start of a paragraph leaves the paragraph itself still to begin. The previous
  // state is told to continue in ParagraphStartAfterBreak, which runs the deferred start and adds
  // the list number.
  if (AtParagraphStart()) {
    if (Break() == TBreak::Page)
      previous->SetStateAfterFinalizePage(TdxBoxState::ParagraphStartAfterBreak);
    else
      previous->SetStateAfterFinalizeColumn(TdxBoxState::ParagraphStartAfterBreak);
  }
  // Inside a table a page break makes no box and does not end the row: it is stepped over, and the
  // row goes on in a state of the previous type.
  if (Break() == TBreak::Page && IsInsideTable()) {
    iterator->Next();
    ChangeFormatterState(previous->Type());
    return TdxStateContinueFormatResult::Success;
  }
  switch (Break()) {
    case TBreak::Line:
      // The order is the same for the three kinds: the previous state first applies the height of
      // the break, then the iterator leaves the break, then the row is finished. The following row
      // thus begins behind the break character.
      previous->ApplyLineBreakMarkSize(info);
      iterator->Next();
      return ToContinueResult(previous->FinishLine(info));
    case TBreak::Page:
      previous->ApplyPageBreakMarkSize(info);
      iterator->Next();
      return ToContinueResult(previous->FinishPage(info));
    case TBreak::Column:
      previous->ApplyColumnBreakMarkSize(info);
      iterator->Next();
      return ToContinueResult(previous->FinishColumn(info));
  }
  TdxRichEditExceptions::RaiseInternalError();
}

TResult TdxStateSectionBreakAfterParagraphMark::FinishSection() {
  TdxBoxInfo info;
  CreateSectionMarkBoxInfo(info);
  // If the column has rows, the section mark is attached to the last of them, so it does not get
  // an empty row of its own. Only in a column without rows does it need the current row, with a
  // height taken from the mark.
  if (Rows().CurrentColumnHasRows()) {
    Rows().AddSectionBreakBoxToPrevRow(&CreateBoxOfClass<TdxSectionMarkBox>, info);
    ChangeFormatterState(TdxBoxState::Final);
    return Success;
  }
  if (Formatter()->CurrentRow()->Height() == 0) Rows().UpdateCurrentRowHeight(info);
  return FinalizeSection(info);
}

// Floating-object anchors.

TdxStateContinueFormatResult TdxStateFloatingObject::ContinueFormat() {
  // Anchors that follow one another are handled here in turn. At the first run of another kind the
  // state hands back to the one it interrupted.
  if (Iterator()->IsFloatingObjectAnchorRun()) return TdxBoxFormatterStateBase::ContinueFormat();
  ReturnToPreviousState();
  return TdxStateContinueFormatResult::Success;
}

void TdxStateFloatingObject::AddSuccess(TdxBoxInfo& ABoxInfo) {
  auto* anchor = platform::FastCast<TdxFloatingObjectAnchorBox>(ABoxInfo.Box);
  auto* run = platform::FastCast<TdxFloatingObjectAnchorRun>(ABoxInfo.GetRun(Formatter()->PieceTable()));
  // The object is added to the layout and no box goes on the row. A run excluded from the layout
  // is passed over, and its anchor has no effect.
  if (anchor && run && !run->ExcludeFromLayout()) Rows().AddFloatingObjectToLayout(anchor, ABoxInfo);
}

void TdxStateFloatingObject::ReturnToPreviousState() {
  TdxBoxFormatterStateBase* previous = PreviousState();
  if (!previous) TdxRichEditExceptions::RaiseInternalError();
  ChangeFormatterState(previous->StateAfterFloatingObject());
  // The state is read again because the change above has replaced it. The character behind the
  // anchor may already be a terminator for it, for example a space after text, and then it must
  // change once more before it formats anything.
  TdxBoxFormatterStateBase* current = Formatter()->State();
  if (current->SupportsChangeStateManually())
    current->ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult::RunFinished);
}

TResult TdxStateFloatingObject::ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) {
  return Formatter()->RollbackToStartOfRow(ACanFit);
}

TResult TdxStateFloatingObject::FinishParagraph() {
  // The interrupted state knows how the row is to be finished, for example whether the mark sets
  // its height. If there is none, the row is finished like one with text.
  return PreviousState() ? PreviousState()->FinishParagraphOrSection() : FinishParagraphCore(false);
}

TResult TdxStateFloatingObject::FinishSection() {
  return PreviousState() ? PreviousState()->FinishParagraphOrSection() : FinishParagraphCore(true);
}

// Paragraph frames.

TdxStateContinueFormatResult TdxStateParagraphFrame::ContinueFormat() {
  // As with anchors, the state keeps itself going while there are frames and returns to the
  // interrupted state afterwards.
  if (!Iterator()->IsParagraphFrame()) {
    ReturnToPreviousState();
    return TdxStateContinueFormatResult::Success;
  }
  return FormatParagraphFrame();
}

TdxStateContinueFormatResult TdxStateParagraphFrame::FormatParagraphFrame() {
  TdxParagraphIteratorBase* iterator = Iterator();
  TdxParagraph* paragraph = iterator->Paragraph();
  if (!paragraph) TdxRichEditExceptions::RaiseInternalError();
  // The frame takes no room in the text: its box stands for the whole paragraph, and the
  // paragraph's own boxes are laid out inside the frame.
  // Alive for the step; the frames layout keeps its own reference.
  const auto frame = TdxRefPtr<TdxParagraphFrameBox>::Make(*paragraph);
  TdxBoxInfo info;
  info.StartPos = iterator->GetCurrentPosition();
  info.EndPos = info.StartPos;
  info.Box = frame.Get();
  // The box exists already and takes no room in the row, so the measuring step is left out and the
  // info goes straight to the fit test and its dispatch.
  return DispatchAddBoxResult(info, CanAddBox(info));
}

TdxAddBoxResult TdxStateParagraphFrame::CanAddBox(TdxBoxInfo& ABoxInfo) {
  const TdxCanFitCurrentRowToColumnResult canFit = Rows().CanFitCurrentRowWithFrameToColumn(ABoxInfo);
  // A restart for a floating object is the one result that is passed on. A row that does not fit
  // for another reason still counts as success, because the frame does not make it any larger.
  if (canFit == TdxCanFitCurrentRowToColumnResult::RestartDueFloatingObject)
    return TdxAddBoxResult::RestartDueFloatingObject;
  return TdxAddBoxResult::Success;
}

void TdxStateParagraphFrame::AddSuccess(TdxBoxInfo& ABoxInfo) {
  auto* frame = platform::FastCast<TdxParagraphFrameBox>(ABoxInfo.Box);
  // A paragraph without actual frame properties adds nothing to the layout, although the step
  // still counts as done.
  if (!frame ||
      !Formatter()->HasActualParagraphFrameProperties(const_cast<TdxParagraph*>(&frame->GetParagraph())))
    return;
  // The frame's paragraph index is set on the rows controller before the frame itself is added.
  Rows().SetFrameParagraphIndex(frame->ParagraphIndex());
  Rows().AddParagraphFrameToLayout(frame, ABoxInfo);
}
