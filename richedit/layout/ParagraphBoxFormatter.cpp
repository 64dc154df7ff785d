/*
 * Lays out a paragraph row by row with a state machine: the current state takes the next box from
 * its iterator, asks the rows controller whether it fits, and adds it, breaks the row or goes
 * back. FormatNextRow drives the states until a row, the paragraph or a restart is reached.
 * Entering a state records the start of the row, word or tab, and the rollbacks return there. A
 * word being hyphenated is walked by a syllable iterator instead of the paragraph's.
 * BeginParagraphFormatting must run before FormatNextRow, since it supplies the iterator and the
 * first state.
 */
#include "richedit/layout/ParagraphBoxFormatter.h"

#include <algorithm>

#include "platform/core/FastCast.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/BoxFitSearch.h"
#include "richedit/layout/BoxFormatterStates.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/HyphenationService.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

using TdxBoxState = TdxParagraphBoxFormatterState;
namespace Chars = TdxBoxFormatterChars;

// The syllable iterator.

TdxSyllableBoxIterator::TdxSyllableBoxIterator(TdxParagraphBoxIterator* AIterator,
                                               IdxHyphenationService* AHyphenationService)
    : TdxParagraphBoxIterator(AIterator->Paragraph(), AIterator->PieceTable(),
                              AIterator->VisibleTextFilter()),
      FIterator(AIterator),
      FHyphenationService(AHyphenationService) {
  // Reads the word ahead with AIterator, which is left standing behind the word; this iterator is
  // then put back to the word's start and walks it again. That is why the paragraph iterator can
  // be at its end while syllables are still to be laid out.
  const TdxFormatterPosition start = AIterator->GetCurrentPosition();
  FStartPos = start;
  String word;
  // One position per character of the word, so an offset into the word is an index here. For a
  // word that begins at offset 10 of a run and stays in that run, a hyphenation offset of 3 gives
  // the position at offset 13.
  std::vector<TdxFormatterPosition> positions;
  while (!AIterator->IsEnd() && !IsWordEnd(AIterator->CurrentChar())) {
    word += AIterator->CurrentChar();
    positions.push_back(AIterator->GetCurrentPosition());
    if (AIterator->Next() == TdxParagraphIteratorResult::Finished) break;
  }
  FEndPos = AIterator->GetCurrentPosition();
  // Without a service, or for an empty word, no points are collected and the iterator walks the
  // word as plain characters.
  if (AHyphenationService && !word.empty())
    for (int32_t offset : HyphenationOffsets(word, AHyphenationService->Hyphenate(word)))
      FHyphenPositions.push_back(positions[static_cast<size_t>(offset)]);
  TdxParagraphBoxIterator::SetPosition(start);
  // A position before any real one selects the word's first hyphenation point.
  SelectPointAfter(TdxFormatterPosition(-1, -1, -1));
}

bool TdxSyllableBoxIterator::IsWordEnd(Char ACh) {
  return Chars::IsSpace(ACh) || ACh == Chars::Tab || ACh == Chars::LineBreak || ACh == Chars::PageBreak ||
         ACh == Chars::ColumnBreak;
}

// Takes the first point in list order that lies strictly behind APos, so the list has to be in
// ascending order. Strictly matters: a point just left must not be selected again, or Next would
// stop at it for ever. With no point left the index stays -1 and Next stops comparing.
void TdxSyllableBoxIterator::SelectPointAfter(const TdxFormatterPosition& APos) {
  FHyphenAtCurrentPosition = false;
  FHyphenPosIndex = -1;
  FHyphenPos = TdxFormatterPosition(-1, -1, -1);
  for (size_t i = 0; i < FHyphenPositions.size(); ++i) {
    if (FHyphenPositions[i] > APos) {
      FHyphenPosIndex = static_cast<int32_t>(i);
      FHyphenPos = FHyphenPositions[i];
      return;
    }
  }
}

// The end is the end of the word, even when the paragraph goes on behind it.
bool TdxSyllableBoxIterator::IsEnd() const {
  return TdxParagraphBoxIterator::IsEnd() || !(GetCurrentPosition() < FEndPos);
}

// At a hyphenation point the iterator reports a hyphen that is not in the text; the real character
// at the same position is reported after the next call of Next.
Char TdxSyllableBoxIterator::CurrentChar() const {
  return FHyphenAtCurrentPosition ? HyphenChar : TdxParagraphBoxIterator::CurrentChar();
}

// With a point in front of offset 3, the step from offset 2 lands on 3 and reports the hyphen. The
// following call stays at 3, selects the point after it and makes the real character current. So a
// point costs one extra step without a move.
TdxParagraphIteratorResult TdxSyllableBoxIterator::Next() {
  if (FHyphenAtCurrentPosition) {
    // Leaving the point does not move: the character in front of which it stands comes next.
    FHyphenAtCurrentPosition = false;
    SelectPointAfter(GetCurrentPosition());
    return TdxParagraphIteratorResult::Success;
  }
  const TdxParagraphIteratorResult result = TdxParagraphBoxIterator::Next();
  if (result == TdxParagraphIteratorResult::Finished) return result;
  const TdxFormatterPosition current = GetCurrentPosition();
  // Reaching the end of the word is reported as the end of the iteration, whatever the paragraph
  // iterator answered for that step.
  if (!(current < FEndPos)) return TdxParagraphIteratorResult::Finished;
  if (FHyphenPosIndex >= 0 && current == FHyphenPos) FHyphenAtCurrentPosition = true;
  return result;
}

// A point exactly at APos counts as passed, so going back to a row that began at a hyphenation
// point starts with the character there and not with the hyphen.
void TdxSyllableBoxIterator::SetPosition(const TdxFormatterPosition& APos) {
  TdxParagraphBoxIterator::SetPosition(APos);
  SelectPointAfter(APos);
}

void TdxSyllableBoxIterator::SetPosition(int32_t ARunIndex, int32_t AOffset) {
  TdxParagraphBoxIterator::SetPosition(ARunIndex, AOffset);
  SelectPointAfter(TdxFormatterPosition(ARunIndex, AOffset, 0));
}

// The base of the states.

namespace detail_paragraph_box_formatter {

// The level of the paragraph's own or style's list at the paragraph's level; none outside lists.
TdxAbstractListLevel* ListLevelOf(const TdxParagraph& AParagraph) {
  // Both indexes are checked against their collections, and one that is negative or too high gives
  // null. AppendNumberingListBox then shows no number.
  const int32_t index = AParagraph.GetNumberingListIndex();
  auto* model = static_cast<TdxDocumentModel*>(AParagraph.PieceTable()->DocumentModel());
  if (index < 0 || index >= model->NumberingLists()->Count()) return nullptr;
  const TdxListLevelCollection& levels = model->NumberingLists()->GetItem(index)->Levels();
  const int32_t level = AParagraph.GetListLevelIndex();
  if (level < 0 || level >= levels.Count()) return nullptr;
  return levels.GetItem(level);
}

}  // namespace detail_paragraph_box_formatter

using detail_paragraph_box_formatter::ListLevelOf;

TdxBoxMeasurer* TdxBoxFormatterStateBase::Measurer() const { return FFormatter->Measurer(); }

bool TdxBoxFormatterStateBase::FormattingComplete() const { return FFormatter->ForceFormattingComplete(); }

TdxParagraphIteratorBase* TdxBoxFormatterStateBase::Iterator() const { return FFormatter->Iterator(); }

// Returned as a reference because the formatter's constructor refuses a null rows controller.
TdxRowsController& TdxBoxFormatterStateBase::Rows() const { return *FFormatter->RowsController(); }

bool TdxBoxFormatterStateBase::IsInsideTable() const { return Rows().TablesController()->IsInsideTable(); }

bool TdxBoxFormatterStateBase::SupportsBreaks() const { return Rows().SupportsColumnAndPageBreaks(); }

bool TdxBoxFormatterStateBase::AtFloatingObjectAnchor() const {
  return Iterator()->IsFloatingObjectAnchorRun();
}

TdxParagraphBoxFormatterState TdxBoxFormatterStateBase::StateAfterFloatingObject() const {
  // Indexed by the numeric value of the state, so the table depends on the order of the
  // enumeration: adding or moving a state means changing the table with it. State 5, for example,
  // goes on as state 6, while state 6 stays as it is.
  static constexpr uint8_t kAfter[ParagraphBoxFormatterStateCount] = {
      3,  3,  2,  3,  4,  6,  6,  7,  10, 10, 10, 12, 12, 14, 14, 15, 17, 17, 17, 20, 20, 10, 23, 23, 24, 26,
      26, 28, 28, 30, 30, 32, 32, 34, 34, 36, 36, 39, 39, 39, 41, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
  return static_cast<TdxBoxState>(kAfter[static_cast<size_t>(Type())]);
}

// A text box stays within one run, and its distance from the start may reach MaxTextBoxLength but
// not pass it. The subtraction is done in 64 bits.
bool TdxBoxFormatterStateBase::IsBoxTooLong(const TdxBoxInfo& ABoxInfo) const {
  const TdxParagraphIteratorBase* iterator = Iterator();
  return iterator->RunIndex() != ABoxInfo.StartPos.RunIndex ||
         static_cast<int64_t>(iterator->Offset()) - ABoxInfo.StartPos.Offset > MaxTextBoxLength;
}

// Of the completion results only orphaned floating objects have to reach the caller as a restart;
// any other lets the formatting go on.
TdxStateContinueFormatResult TdxBoxFormatterStateBase::ToContinueResult(TdxCompleteFormattingResult AResult) {
  return AResult == TdxCompleteFormattingResult::OrphanedFloatingObjects
             ? TdxStateContinueFormatResult::RestartDueOrphanedObjects
             : TdxStateContinueFormatResult::Success;
}

// Accepts just the two results that send the row out of the column. The callers have handled the
// others before, so arriving here with one of them is an internal error.
TdxAddBoxResult TdxBoxFormatterStateBase::ToAddBoxResult(TdxCanFitCurrentRowToColumnResult ACanFit) const {
  switch (ACanFit) {
    case TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted:
      return TdxAddBoxResult::LeaveColumnPlain;
    case TdxCanFitCurrentRowToColumnResult::FirstCellRowNotFitted:
      return TdxAddBoxResult::LeaveColumnFirstCellRow;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

// The column is asked before the row: whether the box fits across matters only once the row, with
// this box in it, fits down. A row that does not fit across can be broken, while one that does not
// fit down has to leave the column.
TdxAddBoxResult TdxBoxFormatterStateBase::CanAddBoxCore(TdxBoxInfo& ABoxInfo) {
  const TdxCanFitCurrentRowToColumnResult canFit = Rows().CanFitCurrentRowToColumn(ABoxInfo);
  switch (canFit) {
    case TdxCanFitCurrentRowToColumnResult::RowFitted:
      return Rows().CanFitBoxToCurrentRow(ABoxInfo.Size) ? TdxAddBoxResult::Success
                                                         : TdxAddBoxResult::HorizontalIntersect;
    case TdxCanFitCurrentRowToColumnResult::TextAreasRecreated:
      return TdxAddBoxResult::IntersectWithFloatObject;
    case TdxCanFitCurrentRowToColumnResult::RestartDueFloatingObject:
      return TdxAddBoxResult::RestartDueFloatingObject;
    default:
      return ToAddBoxResult(canFit);
  }
}

// Same order of questions as CanAddBoxCore, but the width tested includes the hyphen: a box 500
// wide with a hyphen of 40 needs 540 in the row.
TdxAddBoxResult TdxBoxFormatterStateBase::CanAddBoxWithHyphen(TdxBoxInfo& ABoxInfo) {
  const TdxCanFitCurrentRowToColumnResult canFit = Rows().CanFitCurrentRowToColumn(ABoxInfo);
  switch (canFit) {
    case TdxCanFitCurrentRowToColumnResult::RowFitted:
      return Rows().CanFitBoxToCurrentRow(CalcBoxSizeWithHyphen(ABoxInfo))
                 ? TdxAddBoxResult::Success
                 : TdxAddBoxResult::HorizontalIntersect;
    case TdxCanFitCurrentRowToColumnResult::TextAreasRecreated:
      return TdxAddBoxResult::IntersectWithFloatObject;
    case TdxCanFitCurrentRowToColumnResult::RestartDueFloatingObject:
      return TdxAddBoxResult::RestartDueFloatingObject;
    default:
      return ToAddBoxResult(canFit);
  }
}

// The hyphen is measured at the box's last position, so it takes the formatting of the character
// it follows. Its height is not considered, and ABoxInfo keeps its own size, as the hyphen is not
// yet part of the row.
TSize TdxBoxFormatterStateBase::CalcBoxSizeWithHyphen(TdxBoxInfo& ABoxInfo) {
  TdxBoxInfo hyphen;
  TSize result = ABoxInfo.Size;
  result.cx += Measurer()->MeasureHyphen(ABoxInfo.EndPos, hyphen).cx;
  return result;
}

TdxAddBoxResult TdxBoxFormatterStateBase::ObtainAddBoxResult(TdxBoxInfo& ABoxInfo) {
  // Only a box ending at a hyphenation point must leave room for the hyphen shown there.
  return Formatter()->GetActiveIterator()->CurrentChar() == Chars::HyphenPoint
             ? CanAddBox(ABoxInfo)
             : CanAddBoxWithoutHyphen(ABoxInfo);
}

void TdxBoxFormatterStateBase::MeasureLayoutDependentBox(TdxBox* ABox, TdxBoxInfo& ABoxInfo) {
  // The box shows and is as wide as the text its run's field-result formatting gives for the
  // page being laid out; a run that computes nothing shows its own text.
  ABoxInfo.Box = ABox;
  auto* box = platform::FastCast<TdxLayoutDependentTextBox>(ABox);
  TdxPieceTable* table = Formatter()->PieceTable();
  const std::optional<String> text = box ? Formatter()->GetLayoutDependentText(*box) : std::nullopt;
  if (text) {
    box->SetCalculatedText(*text);
    Measurer()->MeasureText(ABoxInfo, *text, ABoxInfo.GetFontInfo(table));
    return;
  }
  MeasureBoxContent(ABoxInfo);
  // A text computed earlier is kept; only an empty one is filled. The qualified call reads the
  // text through TdxTextBox rather than through the override, if any, of the box's own class.
  if (box && box->CalculatedText().empty()) box->SetCalculatedText(box->TdxTextBox::GetText(table));
}

TdxStateContinueFormatResult TdxBoxFormatterStateBase::AppendBox(TdxBoxInfo& ABoxInfo) {
  // A box that exists already brings its size along and is not measured again. Layout-dependent
  // boxes are tested first because their text can change with the page, so their stored size may
  // be out of date. Without a box the content is measured from the text.
  auto* box = platform::FastCast<TdxBox>(ABoxInfo.Box);
  if (box && platform::FastCast<TdxLayoutDependentTextBox>(box))
    MeasureLayoutDependentBox(box, ABoxInfo);
  else if (box)
    ABoxInfo.Size = TSize{box->Bounds().Width(), box->Bounds().Height()};
  else
    MeasureBoxContent(ABoxInfo);
  return DispatchAddBoxResult(ABoxInfo, ObtainAddBoxResult(ABoxInfo));
}

// Turns the answer of the fit test into action. A box too wide or a row too high is left to the
// current state, which knows where the row may be broken. Changed text areas void the whole row,
// because its earlier boxes were placed in the old ones. A restart is passed up to FormatNextRow
// without touching the row.
TdxStateContinueFormatResult TdxBoxFormatterStateBase::DispatchAddBoxResult(TdxBoxInfo& ABoxInfo,
                                                                            TdxAddBoxResult AResult) {
  switch (AResult) {
    case TdxAddBoxResult::Success:
      AddSuccess(ABoxInfo);
      return TdxStateContinueFormatResult::Success;
    case TdxAddBoxResult::HorizontalIntersect:
      return ToContinueResult(HorizontalOverfull(ABoxInfo));
    case TdxAddBoxResult::IntersectWithFloatObject:
      return ToContinueResult(
          Formatter()->RollbackToStartOfRow(TdxCanFitCurrentRowToColumnResult::TextAreasRecreated));
    case TdxAddBoxResult::RestartDueFloatingObject:
      return TdxStateContinueFormatResult::RestartDueFloatingObject;
    case TdxAddBoxResult::LeaveColumnPlain:
      return ToContinueResult(ColumnOverfull(TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted, ABoxInfo));
    case TdxAddBoxResult::LeaveColumnFirstCellRow:
      return ToContinueResult(
          ColumnOverfull(TdxCanFitCurrentRowToColumnResult::FirstCellRowNotFitted, ABoxInfo));
  }
  TdxRichEditExceptions::RaiseInternalError();
}

TdxStateContinueFormatResult TdxBoxFormatterStateBase::EndOfIteratorResult() const {
  // The paragraph iterator at its end does not finish the paragraph while a syllable iterator
  // still has characters: reading the word ahead has moved the paragraph iterator past it. The
  // next ContinueFormat goes on with the syllables.
  const TdxSyllableBoxIterator* syllables = Formatter()->SyllableIterator();
  if (!syllables || syllables->IsEnd())
    return ToContinueResult(const_cast<TdxBoxFormatterStateBase*>(this)->FinishParagraphOrSection());
  return TdxStateContinueFormatResult::Success;
}

TdxStateContinueFormatResult TdxBoxFormatterStateBase::AddExistedBox(TdxBoxInfo& ABoxInfo) {
  TdxParagraphBoxIterator* iterator = Formatter()->BoxIterator();
  ABoxInfo.Box = iterator->CurrentBox();
  // The iterator moves on before the box is appended. The end of the box is the position just
  // before the new one, and a rollback inside AppendBox must have the last word on where the
  // iterator stands.
  iterator->NextBox();
  ABoxInfo.EndPos = iterator->GetPreviousPosition();
  const TdxStateContinueFormatResult result = AppendBox(ABoxInfo);
  if (result != TdxStateContinueFormatResult::Success) return result;
  // Asked after AppendBox on purpose: if the box did not fit and the row went back, the iterator
  // is no longer at its end and the paragraph goes on.
  if (!iterator->IsEnd()) return TdxStateContinueFormatResult::Success;
  // The end of a paragraph frame's iterator does not finish the paragraph from the floating object
  // state.
  if (iterator->IsParagraphFrame() && Type() == TdxBoxState::FloatingObject)
    return TdxStateContinueFormatResult::Success;
  return EndOfIteratorResult();
}

// One step of the formatting. A box made earlier is reused whole if the state allows it and the
// box starts exactly at the current position; after a break inside a box the position lies in its
// middle, and the text is then read character by character.
TdxStateContinueFormatResult TdxBoxFormatterStateBase::ContinueFormat() {
  TdxParagraphIteratorBase* active = Formatter()->GetActiveIterator();
  TdxBoxInfo info;
  info.StartPos = active->GetCurrentPosition();
  if (CanUseExistingBox()) {
    TdxBox* current = Formatter()->BoxIterator()->CurrentBox();
    if (current && current->StartPos() == info.StartPos) return AddExistedBox(info);
  }
  TdxBox* current = Formatter()->BoxIterator()->CurrentBox();
  // When reading by characters, an existing box is handed on just for layout-dependent text, so
  // that AppendBox can store the computed text in it. For other text the box stays null and is
  // measured anew.
  info.Box = platform::FastCast<TdxLayoutDependentTextBox>(current) && current->StartPos() == info.StartPos
                 ? current
                 : nullptr;
  return ContinueFormatByCharacters(info);
}

// Next is called before the first test, so the box holds at least its first character. For "ab "
// starting at offset 4, with the space as terminator, the iterator stops at 6 and the box ends at
// the position before, 5. The terminator is left for the next step.
TdxStateContinueFormatResult TdxBoxFormatterStateBase::ContinueFormatByCharacters(TdxBoxInfo& ABoxInfo) {
  TdxParagraphIteratorBase* iterator = Iterator();
  for (;;) {
    const TdxParagraphIteratorResult result = iterator->Next();
    if (result != TdxParagraphIteratorResult::Success) {
      ABoxInfo.IteratorResult = result;
      ABoxInfo.EndPos = iterator->GetPreviousPosition();
      const TdxStateContinueFormatResult appended = AppendBox(ABoxInfo);
      // A restart ends the step here; the run end must not be handled for a box that is to be laid
      // out again.
      if (appended != TdxStateContinueFormatResult::Success) return appended;
      // The state that handled the box may have changed; the one current now sees the run end.
      return ToContinueResult(Formatter()->State()->OnRunEndCore());
    }
    if (IsTerminatorChar(iterator->CurrentChar())) break;
    if (IsBoxTooLong(ABoxInfo)) {
      // A box cut for its length is marked as if its run had ended there, although the iterator
      // may stand in the middle of the run.
      ABoxInfo.IteratorResult = TdxParagraphIteratorResult::RunFinished;
      break;
    }
  }
  ABoxInfo.EndPos = iterator->GetPreviousPosition();
  return AppendBox(ABoxInfo);
}

// The end of a run is the end of the paragraph only when the paragraph iterator is done and no
// syllables are left. After a rollback the iterator stands earlier again, and nothing is finished.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::OnRunEndCore() {
  if (!Iterator()->IsEnd()) return TdxCompleteFormattingResult::Success;
  const TdxSyllableBoxIterator* syllables = Formatter()->SyllableIterator();
  if (syllables && !syllables->IsEnd()) return TdxCompleteFormattingResult::Success;
  return FinishParagraphOrSection();
}

// A paragraph closes with either a paragraph mark or a section mark, so whatever is not a
// paragraph mark is handled as a section mark.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinishParagraphOrSection() {
  return CurrentChar() == Chars::ParagraphMark ? FinishParagraph() : FinishSection();
}

void TdxBoxFormatterStateBase::ChangeFormatterState(TdxParagraphBoxFormatterState AStateType) {
  FFormatter->ChangeState(AStateType);
}

// The mark is one character, so its box starts and ends at the same position. An existing box is
// taken over only if it has the mark's class and starts there; otherwise the pointer is null. The
// size is measured in both cases.
void TdxBoxFormatterStateBase::CreateParagraphMarkBoxInfo(TdxBoxInfo& ABoxInfo) {
  TdxParagraphIteratorBase* iterator = Iterator();
  ABoxInfo.StartPos = iterator->GetCurrentPosition();
  ABoxInfo.EndPos = ABoxInfo.StartPos;
  TdxBox* box = Formatter()->BoxIterator()->CurrentBox();
  ABoxInfo.Box =
      platform::FastCast<TdxParagraphMarkBox>(box) && box->StartPos() == ABoxInfo.StartPos ? box : nullptr;
  Measurer()->MeasureParagraphMark(ABoxInfo);
}

// Works as CreateParagraphMarkBoxInfo does, with the box class and the measuring of a section
// mark.
void TdxBoxFormatterStateBase::CreateSectionMarkBoxInfo(TdxBoxInfo& ABoxInfo) {
  TdxParagraphIteratorBase* iterator = Iterator();
  ABoxInfo.StartPos = iterator->GetCurrentPosition();
  ABoxInfo.EndPos = ABoxInfo.StartPos;
  TdxBox* box = Formatter()->BoxIterator()->CurrentBox();
  ABoxInfo.Box =
      platform::FastCast<TdxSectionMarkBox>(box) && box->StartPos() == ABoxInfo.StartPos ? box : nullptr;
  Measurer()->MeasureSectionMark(ABoxInfo);
}

void TdxBoxFormatterStateBase::BreakBoxInfo(TdxBoxInfo& ABoxInfo) const {
  TdxParagraphBoxIterator* iterator = Formatter()->BoxIterator();
  const TdxFormatterPosition position = iterator->GetCurrentPosition();
  TdxBox* box = iterator->CurrentBox();
  // The box is reused only when it starts at the break itself; a box that merely contains the
  // position would bring the wrong range and size.
  if (box && box->StartPos() == position) {
    ABoxInfo.Box = box;
    ABoxInfo.StartPos = box->StartPos();
    ABoxInfo.EndPos = box->EndPos();
    ABoxInfo.Size = TSize{box->Bounds().Width(), box->Bounds().Height()};
    return;
  }
  // The character formatter made no box for it (a break that another state took as text).
  ABoxInfo.StartPos = position;
  ABoxInfo.EndPos = position;
  switch (iterator->CurrentChar()) {
    case Chars::PageBreak:
      Measurer()->MeasurePageBreakMark(ABoxInfo);
      break;
    case Chars::ColumnBreak:
      Measurer()->MeasureColumnBreakMark(ABoxInfo);
      break;
    // Any character other than a page or column break is measured as a line break.
    default:
      Measurer()->MeasureLineBreakMark(ABoxInfo);
      break;
  }
}

// Called for a row that may have its number already, in which case nothing happens: a second box
// would raise the row's height and be added twice. A paragraph without a number box or without
// list level properties is left alone too.
void TdxBoxFormatterStateBase::AppendNumberingListBox() {
  TdxRow* row = Formatter()->CurrentRow();
  if (row->NumberingListBox()) return;
  TdxParagraph* paragraph = Formatter()->Iterator()->Paragraph();
  auto* box = platform::FastCast<TdxNumberingListBox>(paragraph->BoxCollection().NumberingListBox());
  TdxAbstractListLevel* level = ListLevelOf(*paragraph);
  if (!box || !level || !level->ListLevelProperties()) return;
  TdxNumberingListBoxInfo info;
  info.StartPos = box->StartPos();
  info.EndPos = box->EndPos();
  info.Box = box;
  // Size and bounds are taken from the initial bounds, so a placement from an earlier layout of
  // the paragraph does not carry over into this one.
  info.Size = TSize{box->InitialBounds().Width(), box->InitialBounds().Height()};
  box->SetBounds(box->InitialBounds());
  // A bullet in a symbol font (Symbol, Wingdings) is drawn in a text face standing in for it,
  // often taller than the paragraph's text: like the symbol face itself it leaves the row the
  // height of its text.
  if (!platform::IsSymbolFontFamily(info.GetFontInfo(Formatter()->PieceTable()).Name()))
    Rows().UpdateCurrentRowHeight(info);
  Rows().AddNumberingListBox(box, *level->ListLevelProperties(), Formatter());
}

// The run at the start of the box decides the class of the box, which works because a box does not
// cross runs. The box is added first and the row's height follows. A picture returns early, since
// its height comes from the run and not from text metrics.
void TdxBoxFormatterStateBase::AddTextBox(TdxBoxInfo& ABoxInfo) {
  TdxPieceTable* table = Formatter()->PieceTable();
  TdxRunBase* run = table->Runs()->GetItem(ABoxInfo.StartPos.RunIndex);
  if (platform::FastCast<TdxInlinePictureRun>(run)) {
    TdxBox* box = Rows().AddBox(&CreateBoxOfClass<TdxInlinePictureBox>, ABoxInfo);
    Rows().UpdateCurrentRowHeightFromInlineObjectRun(run, box, Measurer());
    return;
  }
  if (auto* dependent = platform::FastCast<TdxLayoutDependentTextRun>(run)) {
    Rows().AddBox(&CreateBoxOfClass<TdxLayoutDependentTextBox>, ABoxInfo);
    if (platform::FastCast<TdxFootNoteRunBase>(dependent)) {
      // The flag is added to those the row has, so a row with both kinds of notes ends up with
      // both flags. The flags are a copy and have to be set back on the row.
      TdxRow* row = Formatter()->CurrentRow();
      TdxRowProcessingFlags flags = row->ProcessingFlags();
      flags.Include(platform::FastCast<TdxEndNoteRun>(dependent) ? TdxRowProcessingFlag::ContainsEndNotes
                                                                 : TdxRowProcessingFlag::ContainsFootNotes);
      row->SetProcessingFlags(flags);
    }
  } else {
    Rows().AddBox(&CreateBoxOfClass<TdxTextBox>, ABoxInfo);
  }
  Rows().UpdateCurrentRowHeight(ABoxInfo);
}

// Closes the row with the box of the mark or break that ends it.
template <class TBox>
void TdxBoxFormatterStateBase::FinishRowWith(TdxBoxInfo& ABoxInfo) {
  // The floating objects met since the last text are approved first: FinishRow sends the iterator
  // back to the first unapproved one, and the row would then end before them.
  Formatter()->ApproveFloatingObjects();
  Rows().AddBox(&CreateBoxOfClass<TBox>, ABoxInfo);
  Formatter()->FinishRow();
}

TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinalizeLine(TdxBoxInfo& ABoxInfo) {
  FinishRowWith<TdxLineBreakBox>(ABoxInfo);
  ChangeFormatterState(TdxBoxState::RowEmpty);
  return TdxCompleteFormattingResult::Success;
}

// The row that holds the break is finished on the old page, then the column is completed, then a
// new row is begun on the next page. If completing the column asks for a restart, neither the move
// nor the change of state happens.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinalizePage(TdxBoxInfo& ABoxInfo) {
  FinishRowWith<TdxPageBreakBox>(ABoxInfo);
  const TdxCompleteFormattingResult result = Formatter()->CompleteCurrentColumn();
  if (result != TdxCompleteFormattingResult::Success) return result;
  Formatter()->MoveRowToNextPage();
  ChangeFormatterState(StateAfterFinalizePage());
  return TdxCompleteFormattingResult::Success;
}

// In a table, or where column breaks are not supported, the break acts as a line break; if the row
// is still empty it adds no box and just leaves an empty row. Elsewhere the column is completed
// before the row is finished, so a restart returns with the row still open, unlike in
// FinalizePage.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinalizeColumn(TdxBoxInfo& ABoxInfo) {
  if (IsInsideTable() || !SupportsBreaks()) {
    if (Formatter()->CurrentRow()->Boxes().Empty()) {
      ChangeFormatterState(TdxBoxState::RowEmpty);
      return TdxCompleteFormattingResult::Success;
    }
    return FinalizeLine(ABoxInfo);
  }
  const TdxCompleteFormattingResult result = Formatter()->CompleteCurrentColumn();
  if (result != TdxCompleteFormattingResult::Success) return result;
  FinishRowWith<TdxColumnBreakBox>(ABoxInfo);
  Formatter()->MoveRowToNextColumn();
  ChangeFormatterState(StateAfterFinalizeColumn());
  return TdxCompleteFormattingResult::Success;
}

// Final makes FormatNextRow report the paragraph as finished.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinalizeParagraph(TdxBoxInfo& ABoxInfo) {
  FinishRowWith<TdxParagraphMarkBox>(ABoxInfo);
  ChangeFormatterState(TdxBoxState::Final);
  return TdxCompleteFormattingResult::Success;
}

TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinalizeSection(TdxBoxInfo& ABoxInfo) {
  FinishRowWith<TdxSectionMarkBox>(ABoxInfo);
  ChangeFormatterState(TdxBoxState::Final);
  return TdxCompleteFormattingResult::Success;
}

TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinishBreakTestingRow(TBreakFinish AKind,
                                                                            TdxBoxInfo& ABoxInfo,
                                                                            bool ATestRow) {
  // The break's own height can make the row too high for the column. With ATestRow this is tested
  // before anything is added, and a row that no longer fits goes back to its start and is laid out
  // again.
  if (ATestRow) {
    const TdxCanFitCurrentRowToColumnResult canFit = Rows().CanFitCurrentRowToColumn(ABoxInfo);
    if (canFit != TdxCanFitCurrentRowToColumnResult::RowFitted)
      return Formatter()->RollbackToStartOfRow(canFit);
  }
  switch (AKind) {
    case TBreakFinish::Line:
      return FinalizeLine(ABoxInfo);
    case TBreakFinish::Page:
      return FinalizePage(ABoxInfo);
    case TBreakFinish::Column:
      return FinalizeColumn(ABoxInfo);
  }
  TdxRichEditExceptions::RaiseInternalError();
}

// As FinishBreakTestingRow does for breaks, this tests the row together with the closing mark. The
// mark's size is adjusted before the test, so that the test and the finished row use the same
// size.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinishMarkTestingRow(bool ASection, bool ATestRow) {
  TdxBoxInfo info;
  if (ASection)
    CreateSectionMarkBoxInfo(info);
  else
    CreateParagraphMarkBoxInfo(info);
  ApplyParagraphMarkSize(info);
  if (ATestRow) {
    const TdxCanFitCurrentRowToColumnResult canFit = Rows().CanFitCurrentRowToColumn(info);
    if (canFit != TdxCanFitCurrentRowToColumnResult::RowFitted)
      return Formatter()->RollbackToStartOfRow(canFit);
  }
  return ASection ? FinalizeSection(info) : FinalizeParagraph(info);
}

// Closes the paragraph without asking whether the row still fits the column; callers that need
// that use FinishMarkTestingRow.
TdxCompleteFormattingResult TdxBoxFormatterStateBase::FinishParagraphCore(bool ASection) {
  TdxBoxInfo info;
  if (ASection) {
    CreateSectionMarkBoxInfo(info);
    ApplyParagraphMarkSize(info);
    return FinalizeSection(info);
  }
  CreateParagraphMarkBoxInfo(info);
  ApplyParagraphMarkSize(info);
  return FinalizeParagraph(info);
}

// The formatter.

TdxParagraphBoxFormatter::TdxParagraphBoxFormatter(TdxPieceTable* APieceTable,
                                                   TdxRowsController* ARowsController,
                                                   TdxBoxMeasurer* AMeasurer)
    : TdxParagraphFormatterBase(APieceTable, AMeasurer), FRowsController(ARowsController) {
  if (!ARowsController) TdxRichEditExceptions::RaiseInvalidValue(u"rowsController", u"nil");
  TdxDocumentModel* model = DocumentModel();
  // The service is fetched only if the document is hyphenated. With none, BeginParagraph
  // suppresses hyphenation for its paragraph.
  if (model->DocumentProperties()->HyphenateDocument())
    FHyphenationService = model->GetService<IdxHyphenationService>();
}

TdxParagraphBoxFormatter::~TdxParagraphBoxFormatter() = default;

namespace {

// The states that go through the code of another: a floating object beside a row changes nothing
// of how these go on.
TdxBoxState SharedStateOwner(TdxBoxState AType) {
  switch (AType) {
    case TdxBoxState::RowWithTextOnlyAfterFloatingObject:
      return TdxBoxState::RowWithTextOnly;
    case TdxBoxState::RowWithDashOnlyAfterFloatingObject:
      return TdxBoxState::RowWithDashOnly;
    case TdxBoxState::RowWithTextOnlyAfterFirstLeadingTabAfterFloatingObject:
      return TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab;
    case TdxBoxState::RowTextAfterFloatingObject:
      return TdxBoxState::RowText;
    case TdxBoxState::RowDashAfterFloatingObject:
      return TdxBoxState::RowDash;
    case TdxBoxState::RowTextSplitAfterFirstLeadingTabAfterFloatingObject:
      return TdxBoxState::RowTextSplitAfterFirstLeadingTab;
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFloatingObject:
      return TdxBoxState::RowTextHyphenationFirstSyllable;
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject:
      return TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab;
    case TdxBoxState::RowTextHyphenationAfterFloatingObject:
      return TdxBoxState::RowTextHyphenation;
    case TdxBoxState::RowLeadingTabAfterFloatingObject:
      return TdxBoxState::RowLeadingTab;
    case TdxBoxState::RowTabAfterFloatingObject:
      return TdxBoxState::RowTab;
    default:
      return AType;
  }
}

}  // namespace

std::unique_ptr<TdxBoxFormatterStateBase> TdxParagraphBoxFormatter::CreateState(TdxBoxState AType) {
  switch (AType) {
    case TdxBoxState::ParagraphStart:
      return std::make_unique<TdxStateParagraphStart>(this);
    case TdxBoxState::ParagraphStartAfterBreak:
      return std::make_unique<TdxStateParagraphStartAfterBreak>(this);
    case TdxBoxState::ParagraphStartFromTheMiddle:
      return std::make_unique<TdxStateParagraphStartFromTheMiddle>(this);
    case TdxBoxState::ParagraphStartAfterFloatingObject:
      return std::make_unique<TdxStateParagraphStartAfterFloatingObject>(this);
    case TdxBoxState::ParagraphStartFromTheMiddleAfterFloatingObject:
      return std::make_unique<TdxStateParagraphStartFromTheMiddleAfterFloatingObject>(this);
    case TdxBoxState::RowEmpty:
      return std::make_unique<TdxStateRowEmpty>(this);
    case TdxBoxState::RowEmptyAfterFloatingObject:
      return std::make_unique<TdxStateRowEmptyAfterFloatingObject>(this);
    case TdxBoxState::RowWithSpacesOnly:
      return std::make_unique<TdxStateRowWithSpacesOnly>(this);
    case TdxBoxState::RowWithTextOnly:
      return std::make_unique<TdxStateRowWithTextOnly>(this);
    case TdxBoxState::RowWithInlineObjectOnly:
      return std::make_unique<TdxStateRowWithInlineObjectOnly>(this);
    case TdxBoxState::RowWithDashOnly:
      return std::make_unique<TdxStateRowWithDashOnly>(this);
    case TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab:
      return std::make_unique<TdxStateRowWithTextOnlyAfterFirstLeadingTab>(this);
    case TdxBoxState::RowSpaces:
      return std::make_unique<TdxStateRowSpaces>(this);
    case TdxBoxState::RowText:
      return std::make_unique<TdxStateRowText>(this);
    case TdxBoxState::RowDashAfterText:
      return std::make_unique<TdxStateRowDashAfterText>(this);
    case TdxBoxState::RowDash:
      return std::make_unique<TdxStateRowDash>(this);
    case TdxBoxState::RowWithDashAfterTextOnly:
      return std::make_unique<TdxStateRowWithDashAfterTextOnly>(this);
    case TdxBoxState::RowTextSplit:
      return std::make_unique<TdxStateRowTextSplit>(this);
    case TdxBoxState::RowTextSplitAfterFloatingObject:
      return std::make_unique<TdxStateRowTextSplitAfterFloatingObject>(this);
    case TdxBoxState::RowTextSplitAfterFirstLeadingTab:
      return std::make_unique<TdxStateRowTextSplitAfterFirstLeadingTab>(this);
    case TdxBoxState::RowDashSplit:
      return std::make_unique<TdxStateRowDashSplit>(this);
    case TdxBoxState::RowDashSplitAfterFloatingObject:
      return std::make_unique<TdxStateRowDashSplitAfterFloatingObject>(this);
    case TdxBoxState::RowEmptyHyphenation:
      return std::make_unique<TdxStateRowEmptyHyphenation>(this);
    case TdxBoxState::RowEmptyHyphenationAfterFloatingObject:
      return std::make_unique<TdxStateRowEmptyHyphenationAfterFloatingObject>(this);
    case TdxBoxState::RowTextHyphenationFirstSyllable:
      return std::make_unique<TdxStateRowTextHyphenationFirstSyllable>(this);
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
      return std::make_unique<TdxStateRowTextHyphenationFirstSyllableAfterFirstLeadingTab>(this);
    case TdxBoxState::RowTextHyphenation:
      return std::make_unique<TdxStateRowTextHyphenation>(this);
    case TdxBoxState::RowFirstLeadingTab:
      return std::make_unique<TdxStateRowFirstLeadingTab>(this);
    case TdxBoxState::RowLeadingTab:
      return std::make_unique<TdxStateRowLeadingTab>(this);
    case TdxBoxState::RowTab:
      return std::make_unique<TdxStateRowTab>(this);
    case TdxBoxState::RowLineBreak:
      return std::make_unique<TdxStateRowLineBreak>(this);
    case TdxBoxState::RowPageBreak:
      return std::make_unique<TdxStateRowPageBreak>(this);
    case TdxBoxState::RowPageBreakAtParagraphStart:
      return std::make_unique<TdxStateRowPageBreakAtParagraphStart>(this);
    case TdxBoxState::RowColumnBreak:
      return std::make_unique<TdxStateRowColumnBreak>(this);
    case TdxBoxState::RowColumnBreakAtParagraphStart:
      return std::make_unique<TdxStateRowColumnBreakAtParagraphStart>(this);
    case TdxBoxState::SectionBreakAfterParagraphMark:
      return std::make_unique<TdxStateSectionBreakAfterParagraphMark>(this);
    case TdxBoxState::FloatingObject:
      return std::make_unique<TdxStateFloatingObject>(this);
    case TdxBoxState::ParagraphFrame:
      return std::make_unique<TdxStateParagraphFrame>(this);
    case TdxBoxState::ContinueFromParagraph:
      return std::make_unique<TdxStateContinueFormattingFromParagraph>(this);
    case TdxBoxState::Final:
      return std::make_unique<TdxStateFinal>(this);
    // Reached for a state without a class of its own. GetState has sent the shared ones to their
    // owner before, and ChangeState raises an error when it gets null.
    default:
      return nullptr;
  }
}

// FStates gives the object for a type, and FOwnedStates keeps it alive. A shared type stores its
// owner's pointer, so the same object can stand at two places in FStates but is owned once. The
// recursion is one level deep, because an owner is its own owner.
TdxBoxFormatterStateBase* TdxParagraphBoxFormatter::GetState(TdxParagraphBoxFormatterState AType) {
  const auto index = static_cast<size_t>(AType);
  if (index >= FStates.size()) TdxRichEditExceptions::RaiseInternalError();
  // Made at their first use: the few rows of a note, laid out by a formatter of their own for
  // each note, go through a handful of the states.
  if (!FStates[index]) {
    const TdxBoxState owner = SharedStateOwner(AType);
    if (owner != AType) {
      FStates[index] = GetState(owner);
    } else if (std::unique_ptr<TdxBoxFormatterStateBase> state = CreateState(AType)) {
      FStates[index] = state.get();
      FOwnedStates.push_back(std::move(state));
    }
  }
  return FStates[index];
}

TdxRow* TdxParagraphBoxFormatter::CurrentRow() const { return FRowsController->CurrentRow(); }

// Reading clears the flag, so one move to another column or page is reported once.
bool TdxParagraphBoxFormatter::TakeColumnChanged() {
  const bool result = FColumnChanged;
  FColumnChanged = false;
  return result;
}

// The current state chooses the iterator, which during hyphenation may be the syllable iterator.
// Before the first state is set, or when the state has none, the paragraph's iterator serves.
TdxParagraphIteratorBase* TdxParagraphBoxFormatter::GetActiveIterator() const {
  TdxParagraphIteratorBase* iterator = State() ? State()->Iterator() : nullptr;
  return iterator ? iterator : Iterator();
}

void TdxParagraphBoxFormatter::ChangeState(TdxParagraphBoxFormatterState AStateType) {
  switch (AStateType) {
    // These types cannot be entered this way. ContinueFromParagraph has
    // ChangeStateContinueFromParagraph, because it needs a paragraph index.
    case TdxBoxState::RowTextSplitFloatingObject:
    case TdxBoxState::ParagraphFrame:
    case TdxBoxState::ContinueFromParagraph:
      TdxRichEditExceptions::RaiseInternalError();
    default:
      break;
  }
  TdxBoxFormatterStateBase* next = GetState(AStateType);
  if (!next) TdxRichEditExceptions::RaiseInternalError();
  // Has to come before SetState, while State() is still the state being left.
  next->SetPreviousState(State());
  // The syllable iterator must exist before the new state's positions are taken from it, so
  // every entry action runs once the new state is current and reads the new state's iterator:
  // a word entering hyphenation keeps its row start instead of taking the end of the word.
  switch (AStateType) {
    case TdxBoxState::RowEmptyHyphenation:
    case TdxBoxState::RowEmptyHyphenationAfterFloatingObject:
    case TdxBoxState::RowTextHyphenationFirstSyllable:
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFloatingObject:
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject:
    case TdxBoxState::RowTextHyphenation:
    case TdxBoxState::RowTextHyphenationAfterFloatingObject:
      UpdateSyllableIterator();
      break;
    default:
      break;
  }
  SetState(next);
  // Chosen by the type asked for, not by the object that serves it. RowTextAfterFloatingObject,
  // for example, shares the object of RowText but has no case here: the word that began before the
  // floating object keeps its start, and a rollback takes back its first part as well.
  switch (AStateType) {
    case TdxBoxState::ParagraphStart:
    case TdxBoxState::ParagraphStartAfterBreak:
    case TdxBoxState::ParagraphStartFromTheMiddle:
    case TdxBoxState::RowEmpty:
    case TdxBoxState::RowTextSplit:
    case TdxBoxState::RowDashSplit:
      StartNewRow();
      break;
    case TdxBoxState::RowEmptyHyphenation:
      // A new row of a hyphenated word starts afresh: whether the word's last piece closed a row
      // is decided again for this word.
      static_cast<TdxStateRowEmptyHyphenation*>(next)->SetSwitchToRowEmpty(false);
      StartNewRow();
      break;
    case TdxBoxState::RowWithTextOnly:
    case TdxBoxState::RowWithInlineObjectOnly:
    case TdxBoxState::RowWithDashOnly:
    case TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab:
    case TdxBoxState::RowText:
    case TdxBoxState::RowDash:
    case TdxBoxState::RowWithDashAfterTextOnly:
    case TdxBoxState::RowTextSplitAfterFirstLeadingTab:
    case TdxBoxState::RowTextHyphenationFirstSyllable:
    case TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
    case TdxBoxState::RowTextHyphenation:
      StartNewWord();
      break;
    case TdxBoxState::RowSpaces:
      ResetLastTabPosition();
      break;
    case TdxBoxState::RowLeadingTab:
    case TdxBoxState::RowTab:
      StartNewTab();
      break;
    case TdxBoxState::FloatingObject:
      BeginUnapprovedFloatingObjects();
      break;
    default:
      break;
  }
}

// Unlike ChangeState it runs no entry action and sets no previous state: the row is given up, and
// FormatNextRow just passes the paragraph index on to its caller, which starts again from that
// paragraph.
void TdxParagraphBoxFormatter::ChangeStateContinueFromParagraph(int32_t AParagraphIndex) {
  auto* state =
      static_cast<TdxStateContinueFormattingFromParagraph*>(GetState(TdxBoxState::ContinueFromParagraph));
  state->SetParagraphIndex(AParagraphIndex);
  FContinueFromParagraphIndex = AParagraphIndex;
  SetState(state);
}

void TdxParagraphBoxFormatter::BeginParagraphFormatting(std::unique_ptr<TdxParagraphBoxIterator> AIterator,
                                                        bool ABeginFromParagraphStart,
                                                        bool AParagraphFrameStarted) {
  // Syllable iterators read the previous paragraph's iterator; they never outlive it.
  FSyllableIterator.reset();
  FPreviousSyllableIterator.reset();
  SetIterator(std::move(AIterator));
  // What the previous paragraph left open must not reach into this one: a stale unapproved
  // position would send the iterator to a place in other text.
  FHasDeferredNumberingListBox = false;
  FHasUnapprovedFloatingObjects = false;
  // Comes before the first state, since entering a start state records the row start and starts a
  // word in the rows controller, which must know the paragraph by then.
  BeginParagraph(ABeginFromParagraphStart, AParagraphFrameStarted);
  ChangeState(GetInitialStateType(ABeginFromParagraphStart));
}

void TdxParagraphBoxFormatter::BeginParagraph(bool ABeginFromParagraphStart, bool AParagraphFrameStarted) {
  TdxParagraph* paragraph = Iterator()->Paragraph();
  // Either way this is the run where the paragraph starts: from its start the iterator stands
  // there, from its middle the first visible run is looked up. RollbackToStartOfRow compares it
  // with the row start to recognise the paragraph's first row.
  const int32_t run =
      ABeginFromParagraphStart
          ? Iterator()->RunIndex()
          : PieceTable()->VisibleTextFilter()->FindVisibleRunForward(paragraph->FirstRunIndex());
  FParagraphStartPos = TdxFormatterPosition(run, 0, 0);
  TdxColumn* column = FRowsController->CurrentColumn();
  // The number of rows above the paragraph in its column. RollbackToParagraphStart cuts the column
  // back to it, and 0 means there is nothing above to move away from.
  FParagraphStartRowCount = column ? column->Rows().Count() : 0;
  // No break is made when the column has no rows yet, as it would leave an empty page, when the
  // paragraph is resumed from its middle, or outside the main text.
  const bool pageBreak = ABeginFromParagraphStart && ShouldPageBreakBeforeParagraph(paragraph) &&
                         FParagraphStartRowCount > 0 && PieceTable()->IsMain() &&
                         CanBreakPageBefore(paragraph);
  // The break is made in two parts around BeginParagraph: the rows controller is told before it
  // starts the paragraph and again once the paragraph is current.
  if (pageBreak) FRowsController->AddPageBreakBeforeRow();
  FRowsController->BeginParagraph(paragraph, ABeginFromParagraphStart, AParagraphFrameStarted);
  // Hyphenation needs all three: a service, a paragraph that permits it and a document that asks
  // for it.
  FSuppressHyphenation =
      !(FHyphenationService && !paragraph->MergedParagraphFormatting().SuppressHyphenation() &&
        DocumentModel()->DocumentProperties()->HyphenateDocument());
  if (pageBreak) FRowsController->OnPageBreakBeforeParagraph();
}

// A paragraph that consists of nothing but a section mark does not break the page, even if its
// formatting asks for it.
bool TdxParagraphBoxFormatter::ShouldPageBreakBeforeParagraph(TdxParagraph* AParagraph) const {
  if (!AParagraph->MergedParagraphFormatting().PageBreakBefore()) return false;
  if (AParagraph->Length() != 1) return true;
  return platform::FastCast<TdxSectionRun>(PieceTable()->Runs()->GetItem(AParagraph->FirstRunIndex())) ==
         nullptr;
}

// In nested tables the outermost cell decides, because a page can only be broken before a whole
// row. If that cell is the first of its row and starts at paragraph 12, paragraph 12 may break the
// page, even from inside a nested table; paragraph 13 may not.
bool TdxParagraphBoxFormatter::CanBreakPageBefore(TdxParagraph* AParagraph) const {
  const TdxTableCell* cell = PieceTable()->GetParagraphTableCell(AParagraph->Index());
  if (!cell) return true;
  while (cell->Table()->ParentCell()) cell = cell->Table()->ParentCell();
  return cell->IsFirstCellInRow() && AParagraph->Index() == cell->StartParagraphIndex();
}

TdxParagraphBoxFormatterState TdxParagraphBoxFormatter::GetInitialStateType(
    bool ABeginFromParagraphStart) const {
  const int32_t runIndex = Iterator()->RunIndex();
  TdxRunCollection& runs = *PieceTable()->Runs();
  // A section mark directly behind a paragraph mark gets a state of its own, provided the
  // paragraph before is neither in a cell nor in a frame. The test for a run above 0 allows the
  // look at the previous run.
  if (runIndex > 0 && platform::FastCast<TdxSectionRun>(runs.GetItem(runIndex))) {
    TdxRunBase* previous = runs.GetItem(runIndex - 1);
    // Compares the exact class: a run of a class derived from TdxParagraphRun does not count as a
    // paragraph mark here.
    if (typeid(*previous) == typeid(TdxParagraphRun)) {
      auto* paragraph = static_cast<TdxParagraph*>(previous->Paragraph());
      if (!PieceTable()->GetParagraphTableCell(paragraph->Index()) &&
          !HasActualParagraphFrameProperties(paragraph))
        return TdxBoxState::SectionBreakAfterParagraphMark;
    }
  }
  return ABeginFromParagraphStart ? TdxBoxState::ParagraphStart : TdxBoxState::ParagraphStartFromTheMiddle;
}

void TdxParagraphBoxFormatter::EndParagraph() {
  if (Iterator()->CurrentChar() == Chars::ParagraphMark)
    FRowsController->EndParagraph();
  else
    FRowsController->EndSection();
}

// Null also when the paragraph has frame properties that do not make a paragraph frame. The caller
// owns the result.
std::unique_ptr<TdxMergedFrameProperties> TdxParagraphBoxFormatter::GetActualParagraphFrameProperties(
    TdxParagraph* AParagraph) const {
  std::unique_ptr<TdxMergedFrameProperties> frame = AParagraph->GetMergedFrameProperties();
  if (frame && frame->IsParagraphFrame()) return frame;
  return nullptr;
}

bool TdxParagraphBoxFormatter::HasActualParagraphFrameProperties(TdxParagraph* AParagraph) const {
  return GetActualParagraphFrameProperties(AParagraph) != nullptr;
}

// Runs the states until there is something to tell the caller. An empty row state means a row has
// been finished or taken back, so control returns between rows; states inside a row keep the loop
// going.
void TdxParagraphBoxFormatter::FormatNextRow(TdxFormattingProcessResult& AResult) {
  for (;;) {
    const TdxStateContinueFormatResult result = State()->ContinueFormat();
    // Tested before the result, so once formatting is complete and the caller wants to stop there,
    // even a restart is not reported.
    if (FReturnWhenComplete && FForceFormattingComplete) {
      AResult.Init(TdxFormattingProcess::Continue);
      return;
    }
    if (result == TdxStateContinueFormatResult::RestartDueFloatingObject) {
      // Remembered for the case that the restart leaves objects orphaned: the branch below uses it
      // to end the page before this paragraph.
      FLastRestartDueToFloatingObjectParagraphStartPos = FParagraphStartPos;
      const TdxDocumentModelPosition position = FRowsController->RestartModelPosition();
      // The position is read first and then cleared, so that it serves one restart and is not
      // taken for a new one later.
      FRowsController->SetRestartModelPosition(TdxDocumentModelPosition());
      FHasUnapprovedFloatingObjects = false;
      AResult.Init(position, false);
      return;
    }
    if (result == TdxStateContinueFormatResult::RestartDueOrphanedObjects) {
      TdxPageAreaController* areas = FRowsController->ColumnController()->PageAreaController();
      // The page may take runs up to the one before the paragraph that caused the last restart: if
      // it starts at run 42, the limit is 41. The objects anchored from there on leave the page,
      // and the formatting goes back to the position of that restart.
      if (areas && areas->PageController())
        areas->PageController()->SetPageLastRunIndex(
            FLastRestartDueToFloatingObjectParagraphStartPos.RunIndex - 1);
      FRowsController->SetRestartModelPosition(TdxDocumentModelPosition());
      AResult.Init(FRowsController->LastRestartDueToFloatingObjectModelPosition(), true);
      return;
    }
    switch (State()->Type()) {
      // Both states wait at the start of a row, so the caller may stop here and go on with the
      // next call.
      case TdxBoxState::RowEmpty:
      case TdxBoxState::RowEmptyHyphenation:
        AResult.Init(TdxFormattingProcess::Continue);
        return;
      case TdxBoxState::ContinueFromParagraph:
        AResult.Init(static_cast<TdxStateContinueFormattingFromParagraph*>(State())->ParagraphIndex());
        return;
      case TdxBoxState::Final:
        AResult.Init(TdxFormattingProcess::Finish);
        return;
      case TdxBoxState::ParagraphStart:
      case TdxBoxState::ParagraphStartAfterBreak:
      case TdxBoxState::ParagraphStartFromTheMiddle:
        // A paragraph's first row moved on to another column: its caller gets control before
        // the row is built there, as after a finished row.
        if (TakeColumnChanged()) {
          AResult.Init(TdxFormattingProcess::Continue);
          return;
        }
        break;
      default:
        break;
    }
  }
}

// Syllables.

void TdxParagraphBoxFormatter::UpdateSyllableIterator() {
  // An iterator already there is kept, because a word can run over several rows and states. A new
  // one would read from the paragraph iterator, which stands behind the word by now, and lose the
  // syllables still to come.
  if (FSyllableIterator) return;
  FSyllableIterator = std::make_unique<TdxSyllableBoxIterator>(BoxIterator(), FHyphenationService.get());
}

// The iterator is set aside instead of freed, so a pointer taken from it, as
// ContinueFormatByCharacters does, does not dangle at once. It lives until the next clearing or
// the next paragraph.
void TdxParagraphBoxFormatter::ClearSyllableIterator() {
  FPreviousSyllableIterator = std::move(FSyllableIterator);
}

// Positions and rollbacks.

void TdxParagraphBoxFormatter::StartNewRow() {
  FRowStartPos = GetActiveIterator()->GetCurrentPosition();
  ResetLastTabPosition();
  StartNewWord();
}

// The formatter remembers the text position and the rows controller the place among the boxes.
// RollbackToStartOfWord needs both, so they are set together.
void TdxParagraphBoxFormatter::StartNewWord() {
  FWordStartPos = GetActiveIterator()->GetCurrentPosition();
  FRowsController->StartNewWord();
}

void TdxParagraphBoxFormatter::StartNewTab() {
  StartNewWord();
  FLastTabStartPos = GetActiveIterator()->GetCurrentPosition();
}

// Moves the iterator only and leaves the boxes alone. Without a tab in the row, when run and
// offset are both -1, the iterator stays where it is.
void TdxParagraphBoxFormatter::RollbackToLastTab(TdxParagraphIteratorBase* AIterator) {
  if (FLastTabStartPos.RunIndex == -1 && FLastTabStartPos.Offset == -1) return;
  AIterator->SetPosition(FLastTabStartPos);
}

// Text position and boxes go back together. Moving just the iterator would lay out the word's
// characters a second time behind their old boxes.
void TdxParagraphBoxFormatter::RollbackToStartOfWord(TdxParagraphIteratorBase* AIterator) {
  AIterator->SetPosition(FWordStartPos);
  FRowsController->RemoveLastTextBoxes();
}

// A row that began at the paragraph's start goes back to the paragraph start state, so that what
// belongs to the first row is done again; other rows begin as empty rows.
TdxCompleteFormattingResult TdxParagraphBoxFormatter::RollbackToStartOfRow(
    TdxCanFitCurrentRowToColumnResult ACanFit) {
  const TdxBoxState next =
      FRowStartPos == FParagraphStartPos ? TdxBoxState::ParagraphStart : TdxBoxState::RowEmpty;
  return RollbackToStartOfRowCore(ACanFit, next);
}

TdxCompleteFormattingResult TdxParagraphBoxFormatter::RollbackToStartOfRowCore(
    TdxCanFitCurrentRowToColumnResult ACanFit, TdxParagraphBoxFormatterState ANextState) {
  // The whole row is read again, and with it the floating objects in it, so their separate return
  // position no longer applies.
  FHasUnapprovedFloatingObjects = false;
  // The column has room, but the areas for text in it have changed. The row is laid out again in
  // the same column, and no column is completed.
  if (ACanFit == TdxCanFitCurrentRowToColumnResult::TextAreasRecreated) {
    RollbackToPositionAndClearLastRow(FRowStartPos);
    ChangeState(ANextState);
    return TdxCompleteFormattingResult::Success;
  }
  // The first row of a table cell that does not fit: the table layout decides from which
  // paragraph the table is laid out again.
  if (ACanFit == TdxCanFitCurrentRowToColumnResult::FirstCellRowNotFitted) {
    // Where laying the rows above out again with the break known would leave them as they stand,
    // the row goes on to the next column as that second pass would take it on.
    if (!FRowsController->TablesController()->BreakTableWithoutRollback()) {
      RollbackToPositionAndClearLastRow(FRowStartPos);
      ChangeStateContinueFromParagraph(RollbackToStartOfRowTable(ACanFit));
      return TdxCompleteFormattingResult::Success;
    }
    ACanFit = TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  }
  // Keeping lines together moves the whole paragraph instead of the row, provided rows of other
  // paragraphs stand above it. It applies in the main text outside tables.
  if (FParagraphStartRowCount > 0 && FRowsController->Paragraph() &&
      FRowsController->Paragraph()->MergedParagraphFormatting().KeepLinesTogether() &&
      PieceTable()->IsMain() && !FRowsController->TablesController()->IsInsideTable()) {
    const TdxCompleteFormattingResult result =
        RollbackToParagraphStart(FParagraphStartPos, FParagraphStartRowCount);
    if (result != TdxCompleteFormattingResult::Success) return result;
    // Marks the paragraph as moved. If it is longer than a whole column, the next overflow fails
    // the test above and just the row moves on; with the old count the paragraph would be pushed
    // from column to column without end.
    FParagraphStartRowCount = -1;
    return TdxCompleteFormattingResult::Success;
  }
  // Completing the column comes first, as it may find orphaned floating objects. The method then
  // returns with the row untouched, and the caller restarts from an earlier position.
  const TdxCompleteFormattingResult result = CompleteCurrentColumn();
  if (result != TdxCompleteFormattingResult::Success) return result;
  RollbackToPositionAndClearLastRow(FRowStartPos);
  MoveRowToNextColumn();
  ChangeState(ANextState);
  return TdxCompleteFormattingResult::Success;
}

// Gives the index of the paragraph from which the table has to be laid out again.
int32_t TdxParagraphBoxFormatter::RollbackToStartOfRowTable(TdxCanFitCurrentRowToColumnResult) {
  return FRowsController->TablesController()->RollbackToStartOfRowTableOnFirstCellRowColumnOverfull();
}

TdxCompleteFormattingResult TdxParagraphBoxFormatter::RollbackToParagraphStart(
    const TdxFormatterPosition& APos, int32_t AInitialRowCount) {
  const TdxCompleteFormattingResult result = CompleteCurrentColumn();
  if (result != TdxCompleteFormattingResult::Success) return result;
  // The syllables of a word of this paragraph are read again when it is laid out again.
  ClearSyllableIterator();
  RollbackToPositionAndClearLastRow(APos);
  // Read before the move, while the column being left is still the current one. With 5 rows above
  // the paragraph and 8 in the column, the 3 rows from index 5 on are deleted, and the paragraph
  // starts over in the next column.
  TdxRowCollection& rows = FRowsController->CurrentColumn()->Rows();
  if (AInitialRowCount < rows.Count()) rows.DeleteRange(AInitialRowCount, rows.Count() - AInitialRowCount);
  MoveRowToNextColumn();
  ChangeState(TdxBoxState::ParagraphStart);
  return TdxCompleteFormattingResult::Success;
}

void TdxParagraphBoxFormatter::RollbackToPositionAndClearLastRow(const TdxFormatterPosition& APos) {
  TdxParagraphIteratorBase* iterator = GetActiveIterator();
  // A row that began before the word being hyphenated goes back beyond what the syllable
  // iterator walks: the paragraph iterator takes over.
  if (FSyllableIterator && iterator == FSyllableIterator.get() && APos < FSyllableIterator->StartPos()) {
    ClearSyllableIterator();
    iterator = Iterator();
  }
  // Boxes of text that is about to be read again must go with the position, and a tab start in the
  // cleared row would point at a box that is gone.
  iterator->SetPosition(APos);
  FRowsController->ClearRow(true);
  ResetLastTabPosition();
}

// Lets the row's height take account of the box added last, using its stored size instead of
// measuring it. An empty row has no such box and keeps its height.
void TdxParagraphBoxFormatter::UpdateRowHeightFromLastBox() {
  TdxRow* row = CurrentRow();
  if (row->Boxes().Empty()) return;
  TdxBox* last = row->Boxes().Last();
  TdxBoxInfo info;
  info.StartPos = last->StartPos();
  info.EndPos = last->EndPos();
  info.Size = TSize{last->Bounds().Width(), last->Bounds().Height()};
  info.Box = last;
  FRowsController->UpdateCurrentRowHeight(info);
}

void TdxParagraphBoxFormatter::FinishRow() {
  // Objects nobody approved belong to the next row: the iterator goes back in front of them before
  // the row is closed.
  RollbackUnapprovedFloatingObjects();
  FRowsController->EndRow(this);
  TdxColumn* column = FRowsController->CurrentColumn();
  // Taken after EndRow, so the last row of the column is expected to be the one just closed; it is
  // null when there is no column or no row in it.
  TdxRow* finished = column && !column->Rows().Empty() ? column->Rows().Last() : nullptr;
  TdxParagraph* paragraph = Iterator()->Paragraph();
  // The height limit applies to rows outside cells and paragraph frames, so formatting does not
  // stop for it in the middle of either. The rows controller can still ask for the stop there.
  const bool plain = !PieceTable()->GetParagraphTableCell(paragraph->Index()) &&
                     !HasActualParagraphFrameProperties(paragraph);
  const bool reached = (finished && finished->Bounds().Bottom >= FMaxHeight && plain) ||
                       FRowsController->ForceFormattingComplete();
  // A negative run index sets no further condition. Otherwise the iterator must be past that run:
  // with 30, a row ending in run 30 does not complete the formatting, one that leaves the iterator
  // in run 31 does.
  if (reached &&
      (FCompleteAfterRunIndex < 0 || Iterator()->GetCurrentPosition().RunIndex > FCompleteAfterRunIndex))
    FForceFormattingComplete = true;
}

TdxCompleteFormattingResult TdxParagraphBoxFormatter::CompleteCurrentColumn() {
  return FRowsController->CompleteCurrentColumnFormatting();
}

// The flag tells FormatNextRow to hand control back when a paragraph's first row has moved, before
// it is built in its new column.
void TdxParagraphBoxFormatter::MoveRowToNextColumn() {
  FRowsController->MoveRowToNextColumn();
  FColumnChanged = true;
}

void TdxParagraphBoxFormatter::MoveRowToNextPage() {
  FRowsController->MoveRowToNextPage();
  FColumnChanged = true;
}

void TdxParagraphBoxFormatter::BeginUnapprovedFloatingObjects() {
  // For several objects in a row the position of the first one is kept, so a rollback returns in
  // front of all of them.
  if (FHasUnapprovedFloatingObjects) return;
  FUnapprovedFloatingObjectsStartPos = GetActiveIterator()->GetCurrentPosition();
  FHasUnapprovedFloatingObjects = true;
}

// Without pending objects the iterator is not moved. The flag is cleared together with the move,
// so a second call does nothing.
void TdxParagraphBoxFormatter::RollbackUnapprovedFloatingObjects() {
  if (!FHasUnapprovedFloatingObjects) return;
  GetActiveIterator()->SetPosition(FUnapprovedFloatingObjectsStartPos);
  FHasUnapprovedFloatingObjects = false;
}

std::optional<String> TdxParagraphBoxFormatter::GetLayoutDependentText(
    const TdxLayoutDependentTextBox& ABox) const {
  // Notes and other parts laid out on their own may have no column controller. The page count is
  // then 0 and the section null, and page and counters come from what was set on the formatter, if
  // anything.
  TdxPageController* pages = FRowsController && FRowsController->ColumnController()
                                 ? FRowsController->ColumnController()->PageAreaController()->PageController()
                                 : nullptr;
  // A page set on the formatter wins over the last page of the controller, which is the one being
  // built. The counters below follow the same order.
  TdxPage* page = FPageNumberSource ? FPageNumberSource : (pages ? pages->LastPage() : nullptr);
  TdxCounters* counters = FNoteCounters;
  if (counters == nullptr && pages && pages->DocumentLayout())
    counters = &pages->DocumentLayout()->Counters();
  const TdxLayoutDependentTextContext context(
      page, pages ? pages->CurrentSection() : nullptr,
      pages ? TdxLayoutDependentTextContext::LayoutPageCount(pages->Pages()) : 0, counters,
      &FNoteReferencePositions);
  return context.GetText(ABox, PieceTable());
}
