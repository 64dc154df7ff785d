/*
 * Cuts a paragraph into boxes (text, spaces, dashes, tabs, breaks, objects, marks) with a state
 * machine: a state gathers the characters of one box, adds it to the paragraph's box collection
 * and then picks the state for the character that follows. Plain text boxes whose state puts off
 * measuring wait in a queue and are measured as one batch after the cutting. Around this stand two
 * stores of earlier measurements, one for the main text and one for headers and footers. The first
 * lets an edited paragraph be cut again just where its runs changed, so its records must be looked
 * up before the paragraph's boxes are cleared.
 */
#include "richedit/layout/ParagraphCharacterFormatter.h"

#include <algorithm>

#include "platform/core/FastCast.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace detail_character_formatter {

using TCfState = TdxCharacterFormatterState;

// Makes no box. Its one step reads the character the iterator stands at and moves to the state for
// it, so cutting can begin at any position, which FormatChangedRuns uses to start in the middle of
// a paragraph. The null box class makes AddBox raise an error if a box were ever asked of this
// state.
class TdxCharacterFormatterStartState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::Start; }
  bool IsTerminatorChar(Char) const override { return true; }
  void FormatNextBox() override { SwitchToNextState(); }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return nullptr; }
};

// Ends the loops that wait for FormattingComplete. The box of the paragraph or section mark
// already exists when this state is entered: GetNextState adds it before it answers Final.
class TdxCharacterFormatterFinalState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::Final; }
  bool FormattingComplete() const override { return true; }
  bool IsTerminatorChar(Char) const override { return true; }
  void FormatNextBox() override {}

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return nullptr; }
};

// Neighbouring spaces share one box, whose class depends on the gathered characters. GetNextState
// also sends page and column breaks here when the paragraph stands in a table cell.
class TdxCharacterFormatterSpacesState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::Spaces; }
  bool IsTerminatorChar(Char ACh) const override { return !IsSpaceChar(ACh); }
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override { Measurer()->MeasureSpaces(ABoxInfo); }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo& ABoxInfo) const override {
    return TdxParagraphCharacterFormatter::GetSpaceBoxTemplate(ABoxInfo);
  }
};

// A box of one character measured by one of the measurer's mark operations.
template <TCfState AType, typename TBox, void (TdxBoxMeasurer::*AMeasure)(TdxBoxInfo&)>
class TSingleCharacterState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return AType; }
  // The character after the first ends the box, so two tabs in a row give two boxes, each of which
  // can be placed on its own.
  bool IsTerminatorChar(Char) const override { return true; }
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override { (Measurer()->*AMeasure)(ABoxInfo); }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return &CreateBoxOfClass<TBox>; }
};

using TdxCharacterFormatterTabState =
    TSingleCharacterState<TCfState::Tab, TdxTabSpaceBox, &TdxBoxMeasurer::MeasureTab>;
using TdxCharacterFormatterLineBreak =
    TSingleCharacterState<TCfState::LineBreak, TdxLineBreakBox, &TdxBoxMeasurer::MeasureLineBreakMark>;
using TdxCharacterFormatterPageBreak =
    TSingleCharacterState<TCfState::PageBreak, TdxPageBreakBox, &TdxBoxMeasurer::MeasurePageBreakMark>;
using TdxCharacterFormatterColumnBreak =
    TSingleCharacterState<TCfState::ColumnBreak, TdxColumnBreakBox, &TdxBoxMeasurer::MeasureColumnBreakMark>;

class TdxCharacterFormatterDashState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::Dash; }
  bool IsTerminatorChar(Char ACh) const override { return !IsDashChar(ACh); }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return &CreateBoxOfClass<TdxTextBox>; }
  // Dashes are plain text boxes, so they need no size yet: AddBox queues them for
  // MeasureTextBoxes.
  bool MeasuredNow() const override { return false; }
};

// One dash on its own; dashes that follow it form the next box.
class TdxCharacterFormatterFirstDashState : public TdxCharacterFormatterDashState {
 public:
  using TdxCharacterFormatterDashState::TdxCharacterFormatterDashState;
  TCfState Type() const override { return TCfState::FirstDash; }
  // Sends a dash that follows to the Dash state, which gathers as many as there are. For "---"
  // entered here, the first dash is one box and the other two form a second one.
  TCfState DashState() const override { return TCfState::Dash; }
  bool IsTerminatorChar(Char) const override { return true; }
};

// Measured by its run.
class TRunMeasuredState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  bool IsTerminatorChar(Char ACh) const override { return IsWordTerminator(ACh); }
  // The run knows its own size, such as that of an inline object, so measuring is left to it. A
  // run that is not a TdxTextRunBase cannot measure itself and raises an error.
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override {
    auto* run = platform::FastCast<TdxTextRunBase>(ABoxInfo.GetRun(Formatter()->PieceTable()));
    if (!run) TdxRichEditExceptions::RaiseInternalError();
    run->Measure(ABoxInfo, *Measurer());
  }
};

class TdxCharacterFormatterSeparatorState : public TRunMeasuredState {
 public:
  using TRunMeasuredState::TRunMeasuredState;
  TCfState Type() const override { return TCfState::Separator; }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return &CreateBoxOfClass<TdxSeparatorBox>; }
};

// Every inline object of the model is drawn as a picture box.
class TdxCharacterFormatterInlineObjectState : public TRunMeasuredState {
 public:
  using TRunMeasuredState::TRunMeasuredState;
  TCfState Type() const override { return TCfState::InlineObject; }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override { return &CreateBoxOfClass<TdxInlinePictureBox>; }
};

class TdxCharacterFormatterTextState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::Text; }
  bool IsTerminatorChar(Char ACh) const override { return IsWordTerminator(ACh); }
  // Compares offsets within the run, and the test is strict: a box that began at offset 10 counts
  // as too long once the iterator stands beyond 10 + MaxTextBoxLength, not when it stands exactly
  // there.
  bool IsBoxTooLong(const TdxBoxInfo& ABoxInfo) const override {
    return Iterator()->Offset() - ABoxInfo.StartPos.Offset > MaxTextBoxLength;
  }

 protected:
  bool IsSpecial(const TdxBoxInfo& ABoxInfo) const {
    return platform::FastCast<TdxSpecialTextRun>(ABoxInfo.GetRun(Formatter()->PieceTable())) != nullptr;
  }
  TdxBoxClass BoxClass(const TdxBoxInfo& ABoxInfo) const override {
    return IsSpecial(ABoxInfo) ? &CreateBoxOfClass<TdxSpecialTextBox> : &CreateBoxOfClass<TdxTextBox>;
  }
  // Special text is measured at once (its box class is not the deferred plain text box).
  bool MeasuredNow() const override { return true; }
};

class TdxCharacterFormatterLayoutDependentTextState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::LayoutDependentText; }
  // A dash does not end this box, unlike a space, tab or break: the run's content is replaced by
  // text computed from the layout, so cutting it at dashes would serve nothing.
  bool IsTerminatorChar(Char ACh) const override { return IsBreakOrTabChar(ACh) || IsSpaceChar(ACh); }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override {
    return &CreateBoxOfClass<TdxLayoutDependentTextBox>;
  }
  // What the box shows depends on the page it lands on, so no size can be given here. AddBox
  // leaves it out of the queue too, and its bounds stay unset until the rows are formatted.
  bool MeasuredNow() const override { return false; }
};

class TdxCharacterFormatterFloatingObjectState : public TdxCharacterFormatterStateBase {
 public:
  using TdxCharacterFormatterStateBase::TdxCharacterFormatterStateBase;
  TCfState Type() const override { return TCfState::FloatingObject; }
  bool IsTerminatorChar(Char ACh) const override { return IsWordTerminator(ACh); }
  // The anchor takes no room in the line; the object itself is placed apart from the text.
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override { ABoxInfo.Size = TSize{0, 0}; }

 protected:
  TdxBoxClass BoxClass(const TdxBoxInfo&) const override {
    return &CreateBoxOfClass<TdxFloatingObjectAnchorBox>;
  }
};

}  // namespace detail_character_formatter

// The state base.

TdxBoxMeasurer* TdxCharacterFormatterStateBase::Measurer() const { return FFormatter->Measurer(); }

TdxParagraphIteratorBase* TdxCharacterFormatterStateBase::Iterator() const { return FFormatter->Iterator(); }

TdxParagraph* TdxCharacterFormatterStateBase::Paragraph() const { return Iterator()->Paragraph(); }

void TdxCharacterFormatterStateBase::ChangeFormatterState(TdxCharacterFormatterState AStateType) {
  FFormatter->ChangeState(AStateType);
}

void TdxCharacterFormatterStateBase::SwitchToNextState() { ChangeFormatterState(GetNextState()); }

// The start position is taken before any character is read, because gathering moves the iterator
// on and the box still needs to know where it began.
void TdxCharacterFormatterStateBase::FormatNextBox() {
  TdxBoxInfo info;
  info.StartPos = Iterator()->GetCurrentPosition();
  ContinueFormatByCharacters(info);
}

TdxStateContinueFormatResult TdxCharacterFormatterStateBase::AppendBox(TdxBoxInfo& ABoxInfo) {
  AppendBoxCore(BoxClass(ABoxInfo), ABoxInfo);
  return TdxStateContinueFormatResult::Success;
}

// The order matters. Measuring comes before AddBox, which copies the size into the bounds.
// Switching comes last, because GetNextState may itself add the mark's box, and that has to stand
// after this one in the collection.
void TdxCharacterFormatterStateBase::AppendBoxCore(TdxBoxClass ABoxClass, TdxBoxInfo& ABoxInfo) {
  const bool measured = MeasuredNow();
  if (measured) MeasureBoxContent(ABoxInfo);
  AddBox(ABoxClass, ABoxInfo, measured);
  SwitchToNextState();
}

void TdxCharacterFormatterStateBase::AddBox(TdxBoxClass ABoxClass, TdxBoxInfo& ABoxInfo, bool AMeasured) {
  if (!ABoxClass) TdxRichEditExceptions::RaiseInternalError();
  TdxBox* box = ABoxClass();
  box->SetStartPos(ABoxInfo.StartPos);
  box->SetEndPos(ABoxInfo.EndPos);
  Paragraph()->BoxCollection().Add(box);
  // Three cases: a measured box gets its bounds now, a plain text box is queued for the batch, and
  // a layout-dependent box gets neither. The last one needs its own test because it is a
  // TdxTextBox as well and would otherwise be queued.
  if (AMeasured) {
    box->SetBounds(TRect{0, 0, ABoxInfo.Size.cx, ABoxInfo.Size.cy});
  } else if (auto* text = platform::FastCast<TdxTextBox>(box);
             text && !platform::FastCast<TdxLayoutDependentTextBox>(box)) {
    FFormatter->AddTextBoxToQueue(text, ABoxInfo);
  }
}

namespace detail_character_formatter {

template <typename T>
bool RunIs(TdxParagraphIteratorBase* AIterator) {
  return platform::FastCast<T>(AIterator->PieceTable()->Runs()->GetItem(AIterator->RunIndex())) != nullptr;
}

}  // namespace detail_character_formatter

bool TdxCharacterFormatterStateBase::IsFloatingObjectRun() const {
  return detail_character_formatter::RunIs<TdxFloatingObjectAnchorRun>(Iterator());
}
bool TdxCharacterFormatterStateBase::IsInlineObjectRun() const {
  return detail_character_formatter::RunIs<TdxInlineObjectRun>(Iterator());
}
bool TdxCharacterFormatterStateBase::IsLayoutDependentTextRun() const {
  return detail_character_formatter::RunIs<TdxLayoutDependentTextRun>(Iterator());
}
bool TdxCharacterFormatterStateBase::IsParagraphMarkRun() const {
  return detail_character_formatter::RunIs<TdxParagraphRun>(Iterator());
}
bool TdxCharacterFormatterStateBase::IsSeparatorRun() const {
  return detail_character_formatter::RunIs<TdxSeparatorTextRun>(Iterator());
}

// Picks the state for the character at the iterator, but it is not a pure query: at the end of the
// paragraph it also adds the mark's box. Call it once per step, after the current box was added,
// or the paragraph would get a second mark. The run's class is asked before the character, since
// for object and separator runs the class decides and not the character stored in them.
TdxCharacterFormatterState TdxCharacterFormatterStateBase::GetNextState() {
  using detail_character_formatter::TCfState;
  TdxParagraphIteratorBase* iterator = Iterator();
  if (IsInlineObjectRun()) return TCfState::InlineObject;
  if (IsSeparatorRun()) return TCfState::Separator;
  if (IsFloatingObjectRun()) return TCfState::FloatingObject;
  if (IsLayoutDependentTextRun()) return TCfState::LayoutDependentText;
  const Char ch = iterator->CurrentChar();
  const bool inCell = iterator->PieceTable()->GetParagraphTableCell(Paragraph()->Index()) != nullptr;
  switch (ch) {
    case 0x0009:
      return TCfState::Tab;
    case 0x000B:
      return TCfState::LineBreak;
    case 0x000C:
      // Inside a table cell a page break is cut as a space, so no page break box reaches the rows
      // there. The column break below is handled in the same way.
      return inCell ? TCfState::Spaces : TCfState::PageBreak;
    case 0x000E:
      return inCell ? TCfState::Spaces : TCfState::ColumnBreak;
    case 0x000D:
    case 0x001D:
      // These characters end the paragraph when they belong to a paragraph mark run. Met in
      // another run, they fall through to the end test below and, if that does not apply, are cut
      // as text.
      if (IsParagraphMarkRun()) {
        if (ch == 0x000D)
          FinishParagraph();
        else
          FinishSection();
        return TCfState::Final;
      }
      break;
    default:
      if (detail_character_formatter::IsSpaceChar(ch)) return TCfState::Spaces;
      if (detail_character_formatter::IsDashChar(ch)) return DashState();
      break;
  }
  // The end run of a paragraph is its mark; reaching it with any other character still ends
  // the paragraph, so that the formatter cannot step in place at the end.
  if (iterator->IsEnd() && !IsParagraphMarkRun()) {
    FinishParagraph();
    return TCfState::Final;
  }
  return TCfState::Text;
}

// Adds the mark's box at the iterator's position, with start and end equal because the mark is one
// character. The iterator is not moved; the caller answers Final, which stops the loop.
void TdxCharacterFormatterStateBase::FinishParagraph() {
  TdxBoxInfo info;
  info.StartPos = Iterator()->GetCurrentPosition();
  info.EndPos = info.StartPos;
  Measurer()->MeasureParagraphMark(info);
  AddBox(&CreateBoxOfClass<TdxParagraphMarkBox>, info, true);
}

void TdxCharacterFormatterStateBase::FinishSection() {
  TdxBoxInfo info;
  info.StartPos = Iterator()->GetCurrentPosition();
  info.EndPos = info.StartPos;
  Measurer()->MeasureSectionMark(info);
  AddBox(&CreateBoxOfClass<TdxSectionMarkBox>, info, true);
}

// The formatter.

TdxParagraphCharacterFormatter::TdxParagraphCharacterFormatter(TdxPieceTable* APieceTable,
                                                               TdxBoxMeasurer* AMeasurer)
    : TdxParagraphFormatterBase(APieceTable, AMeasurer) {}

TdxParagraphCharacterFormatter::~TdxParagraphCharacterFormatter() = default;

std::unique_ptr<TdxCharacterFormatterStateBase> TdxParagraphCharacterFormatter::CreateState(
    TdxCharacterFormatterState AStateType) {
  using namespace detail_character_formatter;
  using E = TdxCharacterFormatterState;
  switch (AStateType) {
    case E::Start:
      return std::make_unique<TdxCharacterFormatterStartState>(this);
    case E::Spaces:
      return std::make_unique<TdxCharacterFormatterSpacesState>(this);
    case E::Tab:
      return std::make_unique<TdxCharacterFormatterTabState>(this);
    case E::FirstDash:
      return std::make_unique<TdxCharacterFormatterFirstDashState>(this);
    case E::Dash:
      return std::make_unique<TdxCharacterFormatterDashState>(this);
    case E::Separator:
      return std::make_unique<TdxCharacterFormatterSeparatorState>(this);
    case E::LineBreak:
      return std::make_unique<TdxCharacterFormatterLineBreak>(this);
    case E::PageBreak:
      return std::make_unique<TdxCharacterFormatterPageBreak>(this);
    case E::ColumnBreak:
      return std::make_unique<TdxCharacterFormatterColumnBreak>(this);
    case E::Text:
      return std::make_unique<TdxCharacterFormatterTextState>(this);
    case E::InlineObject:
      return std::make_unique<TdxCharacterFormatterInlineObjectState>(this);
    case E::LayoutDependentText:
      return std::make_unique<TdxCharacterFormatterLayoutDependentTextState>(this);
    case E::FloatingObject:
      return std::make_unique<TdxCharacterFormatterFloatingObjectState>(this);
    case E::Final:
      return std::make_unique<TdxCharacterFormatterFinalState>(this);
  }
  // Reached for a value outside the enumeration; ChangeState turns the null into an error.
  return nullptr;
}

// The state objects are kept for the formatter's whole life and hold nothing about a single
// paragraph here, so a return to a state costs one lookup. The index is tested first because it
// addresses FStates directly.
void TdxParagraphCharacterFormatter::ChangeState(TdxCharacterFormatterState AStateType) {
  const size_t index = static_cast<size_t>(AStateType);
  if (index >= FStates.size()) TdxRichEditExceptions::RaiseInternalError();
  // Made at their first use: a formatter is made for each note laid out, whose text goes through
  // few of the states.
  if (!FStates[index]) FStates[index] = CreateState(AStateType);
  // Catches both a state that could not be made and one created under the wrong value, before the
  // formatter would cut text by the wrong rules.
  if (!FStates[index] || FStates[index]->Type() != AStateType) TdxRichEditExceptions::RaiseInternalError();
  SetState(FStates[index].get());
}

// The steps depend on each other: cutting fills the queue, measuring gives the queued boxes their
// bounds, and remembering reads the sizes from those bounds. When a part of an earlier measurement
// was kept, the queue holds just newly cut boxes, so the kept ones are not measured again.
void TdxParagraphCharacterFormatter::Format(std::unique_ptr<TdxParagraphIteratorBase> AIterator) {
  // The formatter serves the next paragraph too: nothing of this one stays with it.
  platform::ScopeExit release([&] {
    // Read before the iterator is dropped, as the paragraph is known through it. This also runs
    // when an error leaves Format, so a failed paragraph leaves no queued boxes behind for the
    // next one.
    if (Iterator()) FLastParagraphBoxCount = Paragraph()->BoxCollection().Count();
    SetIterator(nullptr);
    FTextBoxInfos.clear();
    FTextBoxes.clear();
    FRecordMeasurement = false;
  });
  FormatParagraphBoxes(std::move(AIterator));
  MeasureTextBoxes();
  if (FRecordMeasurement) RememberMeasurement();
}

void TdxParagraphCharacterFormatter::BeginParagraph(bool, bool) {
  TdxSimpleParagraphBoxCollection& boxes = Paragraph()->BoxCollection();
  boxes.Clear();
  // A box holds one character at least, and the paragraph mark has one of its own.
  constexpr int32_t MaxBoxesReservedAhead = 64;
  // The smallest of three guesses is reserved. If the last paragraph had 200 boxes and this one
  // has 10 characters, min(200, 11, 64) reserves 11. A low guess costs a later growth of the
  // collection, nothing more.
  boxes.InnerCollection().Reserve(
      std::min({FLastParagraphBoxCount, Paragraph()->Length() + 1, MaxBoxesReservedAhead}));
  if (Paragraph()->IsInList()) FormatNumberingListBoxes();
}

// Fills the paragraph's collection, either by reusing a record or by a full cut. Plain text boxes
// that were queued have no bounds when this returns.
void TdxParagraphCharacterFormatter::FormatParagraphBoxes(
    std::unique_ptr<TdxParagraphIteratorBase> AIterator) {
  if (!AIterator) TdxRichEditExceptions::RaiseInternalError();
  SetIterator(std::move(AIterator));
  FTextBoxInfos.clear();
  FTextBoxes.clear();
  // A paragraph measured before (an edit's) is remembered for the next edit; the first measurement
  // of a document's paragraphs is not, which would hold every paragraph's boxes twice over.
  FRecordMeasurement = FMeasuredParagraphs && PieceTable()->IsMain() &&
                       Paragraph()->BoxCollection().Count() > 0 &&
                       TdxMeasuredParagraphs::CollectRunKeys(*Paragraph(), *PieceTable(), FRunKeys);
  // The lookup has to stand before BeginParagraph: Find compares the record with the boxes the
  // paragraph still holds, and BeginParagraph clears them. When FormatChangedRuns answers false it
  // has not touched the collection yet, so the full cut below can follow it.
  if (FRecordMeasurement)
    if (const TdxMeasuredParagraphs::TRecord* old =
            FMeasuredParagraphs->Find(Paragraph(), PieceTable(), Measurer()))
      if (FormatChangedRuns(*old)) {
        FMeasuredParagraphs->CountKept();
        return;
      }
  BeginParagraph(/*ABeginFromParagraphStart=*/true, /*AParagraphFrameStarted=*/false);
  ChangeState(TdxCharacterFormatterState::Start);
  // Every step but the first adds a box and moves on by at least one character; a paragraph
  // cannot need more steps than twice the length of the runs its iterator goes through (past its
  // own mark into the next paragraph's when that mark is hidden), so a broken model ends in an
  // error, not a hang.
  int64_t length = Paragraph()->Length();
  {
    const TdxRunCollection& runs = *PieceTable()->Runs();
    const int32_t end = std::min(Iterator()->EndRunIndex(), runs.Count() - 1);
    for (int32_t run = Paragraph()->LastRunIndex() + 1; run <= end; ++run)
      length += runs.GetItem(run)->Length();
  }
  // For 20 characters the limit is 2 * 20 + 16 = 56, so the 58th pass of the loop raises the
  // error. The 16 leaves room for the steps that move over no character, even in an empty
  // paragraph.
  const int64_t limit = 2 * length + 16;
  for (int64_t step = 0; !State()->FormattingComplete(); ++step) {
    if (step > limit) TdxRichEditExceptions::RaiseInternalError();
    State()->FormatNextBox();
  }
}

// The two vectors run in parallel: entry i of one belongs to entry i of the other, and
// MeasureTextBoxes pairs them by that index. Add to both or to neither.
void TdxParagraphCharacterFormatter::AddTextBoxToQueue(TdxTextBox* ABox, const TdxBoxInfo& ABoxInfo) {
  FTextBoxInfos.push_back(ABoxInfo);
  FTextBoxes.push_back(ABox);
}

// The sizes are copied to the boxes after EndTextMeasure, so a measurer that gathers the texts and
// fills in the sizes at the end of the batch works as well. The queued infos must therefore stay
// in place between the two calls. EndTextMeasure also runs when a run raises an error.
void TdxParagraphCharacterFormatter::MeasureTextBoxes() {
  TdxBoxMeasurer* measurer = Measurer();
  platform::TryFinally(
      [&] {
        measurer->BeginTextMeasure();
        for (TdxBoxInfo& info : FTextBoxInfos) {
          auto* run = platform::FastCast<TdxTextRunBase>(info.GetRun(PieceTable()));
          if (!run) TdxRichEditExceptions::RaiseInternalError();
          run->Measure(info, *measurer);
        }
      },
      [&] { measurer->EndTextMeasure(); });
  for (size_t i = 0; i < FTextBoxes.size(); ++i)
    FTextBoxes[i]->SetBounds(TRect{0, 0, FTextBoxInfos[i].Size.cx, FTextBoxInfos[i].Size.cy});
}

// A tab becomes a tab box; whatever other separator is given becomes one measured space. Start and
// end are both the paragraph's first position, since the separator has no character of its own in
// the text.
TdxRefPtr<TdxBox> TdxParagraphCharacterFormatter::CreateSeparatorBox(Char ASeparator,
                                                                     const TdxFormatterPosition& APosition) {
  if (ASeparator == 0x0009) {
    auto tab = TdxRefPtr<TdxTabSpaceBox>::Make();
    tab->SetStartPos(APosition);
    tab->SetEndPos(APosition);
    return tab;  // the rows controller sizes it
  }
  auto space = TdxRefPtr<TdxSingleSpaceBox>::Make();
  space->SetStartPos(APosition);
  space->SetEndPos(APosition);
  TdxBoxInfo info;
  info.StartPos = APosition;
  info.EndPos = APosition;
  Measurer()->MeasureSingleSpace(info);
  space->SetBounds(TRect{0, 0, info.Size.cx, info.Size.cy});
  return space;
}

// A zero character means the list level has no separator, and then the plain box without a
// separator slot is made. Both classes are used by the caller as a TdxNumberingListBox.
TdxRefPtr<TdxBox> TdxParagraphCharacterFormatter::CreateNumberingListBox(
    Char ASeparatorChar, const TdxFormatterPosition& APosition) {
  if (ASeparatorChar == 0) return TdxRefPtr<TdxNumberingListBox>::Make();
  auto box = TdxRefPtr<TdxNumberingListBoxWithSeparator>::Make();
  box->SetStartPos(APosition);
  box->SetEndPos(APosition);
  box->SetSeparatorBox(CreateSeparatorBox(ASeparatorChar, APosition).Get());
  return box;
}

// The number is not part of the paragraph's text, so its box is kept beside the collection's other
// boxes and not among them. It borrows the position of the first character.
void TdxParagraphCharacterFormatter::FormatNumberingListBoxes() {
  TdxParagraph* paragraph = Paragraph();
  TdxNumberingListBoxInfo info;
  info.StartPos = TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0);
  info.EndPos = info.StartPos;
  const String text = paragraph->GetNumberingListText();
  info.Size = Measurer()->MeasureText(text, paragraph->GetNumerationFontInfo());
  const String separator = paragraph->GetListLevelSeparator();
  // The first character of the separator decides and the rest is ignored; an empty string gives 0
  // and so no separator box.
  const TdxRefPtr<TdxBox> box =
      CreateNumberingListBox(separator.empty() ? Char(0) : separator[0], info.StartPos);
  auto* numbering = static_cast<TdxNumberingListBox*>(box.Get());
  numbering->SetNumberingListText(text);
  numbering->SetStartPos(info.StartPos);
  numbering->SetEndPos(info.EndPos);
  // The bounds cover the number's text alone. The separator's width stays in the separator's own
  // box.
  const TRect bounds{0, 0, info.Size.cx, info.Size.cy};
  numbering->SetInitialBounds(bounds);
  numbering->SetBounds(bounds);
  paragraph->BoxCollection().SetNumberingListBox(numbering);
}

// Measuring again from the changed runs on.

const TdxMeasuredParagraphs::TRecord* TdxMeasuredParagraphs::Find(TdxParagraph* AParagraph,
                                                                  TdxPieceTable* APieceTable,
                                                                  TdxBoxMeasurer* AMeasurer) const {
  // A record counts as long as the paragraph holds the very boxes that were recorded, in the same
  // order, compared by address. The record holds references to them, so such an address cannot
  // have passed to a newer box. The run keys are not compared here: a caller that needs unchanged
  // text has to compare them itself, as Unchanged does.
  for (const TRecord& record : FRecords) {
    if (record.Paragraph != AParagraph || record.PieceTable != APieceTable || record.Measurer != AMeasurer)
      continue;
    const TdxBoxCollection& boxes = AParagraph->BoxCollection().InnerCollection();
    if (boxes.Count() != static_cast<int32_t>(record.Boxes.size())) return nullptr;
    for (int32_t i = 0; i < boxes.Count(); ++i)
      if (boxes.Items(i) != record.Boxes[static_cast<size_t>(i)].Get()) return nullptr;
    return &record;
  }
  return nullptr;
}

// Gives a paragraph that was laid out without a record one of its own, so that its next edit can
// keep most of the boxes. It answers true just when it measured the paragraph again, which
// replaces the boxes in its collection; in the other cases the boxes stay as they were.
bool TdxMeasuredParagraphs::RememberLaidOut(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                            TdxBoxMeasurer& AMeasurer) {
  if (!APieceTable.IsMain() || Find(&AParagraph, &APieceTable, &AMeasurer)) return false;
  TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  // Boxes still to be moved with their paragraph, or to be measured again, are the layout's to
  // settle.
  if (!boxes.IsValid() || boxes.Count() == 0 ||
      boxes.ParagraphStartRunIndex() != AParagraph.FirstRunIndex() || boxes.ContainsFloatingObjectAnchorBox())
    return false;
  std::vector<TRunKey> keys;
  if (!CollectRunKeys(AParagraph, APieceTable, keys)) return false;
  // When the boxes merely moved with their runs, the record was brought up to date and no
  // measuring is needed.
  if (FollowShiftedBoxes(AParagraph, APieceTable, AMeasurer, keys)) return false;
  auto iterator = std::make_unique<TdxParagraphCharacterIterator>(&AParagraph, &APieceTable,
                                                                  APieceTable.VisibleTextFilter());
  if (AParagraph.LastRunIndex() < iterator->RunIndex()) return false;
  // The conditions tested above are those under which Format records: main text, boxes present and
  // run keys that can be collected. As Find has already failed, this is a full cut, and its result
  // ends up in this store.
  TdxParagraphCharacterFormatter formatter(&APieceTable, &AMeasurer);
  formatter.SetMeasuredParagraphs(this);
  formatter.Format(std::move(iterator));
  boxes.SetParagraphStartRunIndex(AParagraph.FirstRunIndex());
  return true;
}

bool TdxMeasuredParagraphs::FollowShiftedBoxes(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                               TdxBoxMeasurer& AMeasurer, const std::vector<TRunKey>& AKeys) {
  // Runs inserted or removed before the paragraph moved its boxes by a number of runs: a box that
  // the record held as well was copied with its new runs, so the paragraph no longer holds the
  // record's very boxes. Copies of them, each moved by the same count, are the same measurement.
  for (TRecord& record : FRecords) {
    if (record.Paragraph != &AParagraph || record.PieceTable != &APieceTable || record.Measurer != &AMeasurer)
      continue;
    // If the record began at run 5 and the paragraph now begins at run 8, delta is 3, and a
    // recorded box at run 6 must now be found at run 9. A delta of 0 is no shift: Find has failed
    // for the same place, so the boxes are different ones.
    const int32_t delta = AParagraph.FirstRunIndex() - record.FirstRunIndex;
    const TdxBoxCollection& boxes = AParagraph.BoxCollection().InnerCollection();
    if (delta == 0 || record.Runs != AKeys || boxes.Count() != static_cast<int32_t>(record.Boxes.size()))
      return false;
    for (int32_t i = 0; i < boxes.Count(); ++i) {
      const TdxBox& now = *boxes.Items(i);
      const TdxBox& old = *record.Boxes[static_cast<size_t>(i)];
      TdxFormatterPosition start = old.StartPos();
      TdxFormatterPosition end = old.EndPos();
      start.OffsetRunIndex(delta);
      end.OffsetRunIndex(delta);
      if (typeid(now) != typeid(old) || now.StartPos() != start || now.EndPos() != end) return false;
    }
    // Changed after every box was compared, so a mismatch leaves the record whole. The run keys
    // and the sizes stay, as they are the same; just the start and the boxes change. From here on
    // Find succeeds again.
    record.FirstRunIndex = AParagraph.FirstRunIndex();
    for (int32_t i = 0; i < boxes.Count(); ++i)
      record.Boxes[static_cast<size_t>(i)] = TdxRefPtr<TdxBox>(boxes.Items(i));
    return true;
  }
  return false;
}

// A paragraph keeps one slot: its older record is overwritten in place, whatever measurer it came
// from. Otherwise the slot at FNext is taken, and FNext walks round the slots, so the one filled
// longest ago is given up first.
void TdxMeasuredParagraphs::Remember(TRecord&& ARecord) {
  for (TRecord& record : FRecords)
    if (record.Paragraph == ARecord.Paragraph) {
      record = std::move(ARecord);
      return;
    }
  FRecords[FNext] = std::move(ARecord);
  FNext = (FNext + 1) % FRecords.size();
}

void TdxMeasuredParagraphs::Clear() {
  // Assigning an empty record also lets go of the boxes it referred to.
  for (TRecord& record : FRecords) record = TRecord();
  FNext = 0;
}

namespace detail_character_formatter {

// The boxes a kept run may hold: what cutting plain text makes, each copied as it was measured.
bool IsKeptBoxClass(const TdxBox& ABox) {
  // typeid matches the exact class, so a class derived from the text box, such as the
  // layout-dependent one, is not kept. A new box class must be added here before FormatChangedRuns
  // may copy it.
  const std::type_info& type = typeid(ABox);
  return type == typeid(TdxTextBox) || type == typeid(TdxSingleSpaceBox) || type == typeid(TdxSpaceBoxa) ||
         type == typeid(TdxParagraphMarkBox) || type == typeid(TdxLineBreakBox);
}

}  // namespace detail_character_formatter

// Describes the paragraph's runs so that two measurements can be compared without their text.
// False means the paragraph cannot be compared this way: it is in a list, holds a run of another
// class, or its mark is hidden and the iterator would go on into the next paragraph, whose runs
// the keys do not cover. AKeys may then be partly filled and must not be used.
bool TdxMeasuredParagraphs::CollectRunKeys(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                           std::vector<TRunKey>& AKeys) {
  AKeys.clear();
  if (AParagraph.IsInList()) return false;
  TdxRunCollection& runs = *APieceTable.Runs();
  TdxVisibleTextFilterBase& filter = *APieceTable.VisibleTextFilter();
  const int32_t first = AParagraph.FirstRunIndex();
  const int32_t last = AParagraph.LastRunIndex();
  if (first < 0 || last < first || last >= runs.Count() || !filter.IsRunVisible(last)) return false;
  AKeys.reserve(static_cast<size_t>(last - first + 1));
  for (int32_t i = first; i <= last; ++i) {
    TdxRunBase* run = runs.GetItem(i);
    const std::type_info& type = typeid(*run);
    if (type != typeid(TdxTextRun) && !(i == last && type == typeid(TdxParagraphRun))) return false;
    auto* text = static_cast<TdxTextRunBase*>(run);
    // The result is not used; the call brings the merged formatting up to date, so that the cache
    // index read next belongs to it.
    text->MergedCharacterFormatting();
    // The text is named by its place and length in the text buffer. Visibility is part of the key,
    // since showing or hiding a run changes the boxes without changing its text.
    AKeys.push_back({&type, run->StartIndex(), run->Length(), text->MergedCharacterFormattingCacheIndex(),
                     filter.IsRunVisible(i)});
  }
  return true;
}

// Needs both: the paragraph still holds the recorded boxes, and its runs still have the same keys.
// Either one alone could hide a change.
bool TdxMeasuredParagraphs::Unchanged(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                                      TdxBoxMeasurer* AMeasurer) const {
  const TRecord* record = Find(AParagraph, APieceTable, AMeasurer);
  if (!record) return false;
  std::vector<TRunKey> keys;
  return CollectRunKeys(*AParagraph, *APieceTable, keys) && keys == record->Runs;
}

// The measurements kept for headers and footers.

TdxHeaderFooterMeasurements::TdxHeaderFooterMeasurements() = default;
TdxHeaderFooterMeasurements::~TdxHeaderFooterMeasurements() = default;

// Accepts more than the main text's version: anchors, and hidden runs of any class. It can,
// because a header or footer paragraph is kept whole or measured whole, and no single box of it is
// ever copied.
bool TdxHeaderFooterMeasurements::CollectRunKeys(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                                 std::vector<TdxMeasuredParagraphs::TRunKey>& AKeys) {
  AKeys.clear();
  if (AParagraph.IsInList()) return false;
  TdxRunCollection& runs = *APieceTable.Runs();
  TdxVisibleTextFilterBase& filter = *APieceTable.VisibleTextFilter();
  const int32_t first = AParagraph.FirstRunIndex();
  const int32_t last = AParagraph.LastRunIndex();
  if (first < 0 || last < first || last >= runs.Count() || !filter.IsRunVisible(last)) return false;
  AKeys.reserve(static_cast<size_t>(last - first + 1));
  for (int32_t i = first; i <= last; ++i) {
    TdxRunBase* run = runs.GetItem(i);
    const std::type_info& type = typeid(*run);
    const bool visible = filter.IsRunVisible(i);
    // A hidden run makes no box, whatever it is (the code of a field whose result shows). An
    // anchor's box is placed anew on each page from the object's properties (ForgetPlacedObjects).
    const bool text = type == typeid(TdxTextRun) || type == typeid(TdxFloatingObjectAnchorRun) ||
                      (i == last && type == typeid(TdxParagraphRun));
    if (visible && !text) return false;
    // Stays -1 for a hidden run of another class, whose formatting has no effect on the boxes.
    int32_t formatting = -1;
    if (text) {
      auto* textRun = static_cast<TdxTextRunBase*>(run);
      textRun->MergedCharacterFormatting();
      formatting = textRun->MergedCharacterFormattingCacheIndex();
    }
    AKeys.push_back({&type, run->StartIndex(), run->Length(), formatting, visible});
  }
  return true;
}

TdxHeaderFooterMeasurements::TRecord* TdxHeaderFooterMeasurements::Find(TdxParagraph& AParagraph) {
  for (TRecord& record : FRecords)
    if (record.Paragraph == &AParagraph) return &record;
  return nullptr;
}

// Call this just before reusing the boxes, not as a mere question: on success it resets the
// anchors and raises the kept count. The cheap tests come first, and the run keys are collected
// once those pass. Of the boxes themselves, the count and the address of the first one are
// compared.
bool TdxHeaderFooterMeasurements::Unchanged(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                            TdxBoxMeasurer* AMeasurer) {
  const TRecord* record = Find(AParagraph);
  if (!record || record->PieceTable != &APieceTable || record->Measurer != AMeasurer) return false;
  const TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  if (!boxes.IsValid() || boxes.ParagraphStartRunIndex() != AParagraph.FirstRunIndex() ||
      record->FirstRunIndex != AParagraph.FirstRunIndex() || boxes.Count() != record->BoxCount ||
      boxes.InnerCollection().First() != record->FirstBox.Get())
    return false;
  if (!CollectRunKeys(AParagraph, APieceTable, FKeys) || FKeys != record->Runs) return false;
  // The anchors come to the next page as the measurement made them: the object placed on the page
  // before stays there, and this page's layout places one of its own.
  for (const int32_t index : record->Anchors) {
    auto* anchor = platform::FastCast<TdxFloatingObjectAnchorBox>(boxes.InnerCollection().Items(index));
    if (!anchor) return false;
    anchor->SetBounds(TRect{});
    anchor->SetActualBounds(TRect{});
    anchor->SetShapeBounds(TRect{});
    anchor->SetContentBounds(TRect{});
    anchor->SetActualSizeBounds(TRect{});
    anchor->SetFloatingObjectRun(nullptr);
    anchor->SetFloatingObjectBox(nullptr);
  }
  ++FKeptCount;
  return true;
}

void TdxHeaderFooterMeasurements::Remember(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                                           TdxBoxMeasurer* AMeasurer) {
  TRecord* record = Find(AParagraph);
  const TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  // A paragraph that cannot be compared must not leave its old record behind, or a later Unchanged
  // might match boxes that belong to another measurement.
  if (boxes.Count() == 0 || !CollectRunKeys(AParagraph, APieceTable, FKeys)) {
    if (record) *record = TRecord();
    return;
  }
  if (!record) {
    if (FRecords.size() < Capacity) {
      record = &FRecords.emplace_back();
    } else {
      // With all slots in use, the next one in turn is taken over, whichever paragraph it served.
      record = &FRecords[FNext];
      FNext = (FNext + 1) % Capacity;
    }
  }
  record->Paragraph = &AParagraph;
  record->PieceTable = &APieceTable;
  record->Measurer = AMeasurer;
  record->FirstRunIndex = AParagraph.FirstRunIndex();
  record->Runs = FKeys;
  // Held as a reference, so the address compared in Unchanged cannot be taken by another box in
  // the meantime.
  record->FirstBox = TdxRefPtr<TdxBox>(boxes.InnerCollection().First());
  record->BoxCount = boxes.Count();
  // A reused slot still has the anchor places of its former measurement. They are stored as
  // indices, which stay right because Unchanged demands the same box count first.
  record->Anchors.clear();
  for (int32_t i = 0; i < boxes.Count(); ++i)
    if (platform::FastCast<TdxFloatingObjectAnchorBox>(boxes.InnerCollection().Items(i)))
      record->Anchors.push_back(i);
}

// Rebuilds the boxes from a record: copies for the equal runs at both ends, a new cut for those
// between. With 5 runs before and one inserted at index 2, prefix is 2 and suffix is 3, so only
// run 2 of the 6 is cut. Each false is returned before BeginParagraph clears the collection; keep
// it so, since the caller then starts a full cut and the paragraph must not be left half filled.
bool TdxParagraphCharacterFormatter::FormatChangedRuns(const TdxMeasuredParagraphs::TRecord& AOld) {
  using TRunKey = TdxMeasuredParagraphs::TRunKey;
  const std::vector<TRunKey>& now = FRunKeys;
  const std::vector<TRunKey>& before = AOld.Runs;
  const int32_t nowCount = static_cast<int32_t>(now.size());
  const int32_t beforeCount = static_cast<int32_t>(before.size());
  const int32_t common = std::min(nowCount, beforeCount);
  int32_t prefix = 0;
  while (prefix < common && now[static_cast<size_t>(prefix)] == before[static_cast<size_t>(prefix)]) ++prefix;
  int32_t suffix = 0;
  // The bound common - prefix keeps the two ends from claiming the same run. For two equal lists
  // prefix takes all the runs, suffix stays 0 and every box is copied.
  while (suffix < common - prefix && now[static_cast<size_t>(nowCount - 1 - suffix)] ==
                                         before[static_cast<size_t>(beforeCount - 1 - suffix)])
    ++suffix;
  const TdxChunkedStringBuilder& buffer = PieceTable()->TextBuffer();
  // A dash right before the cut text, or first after it, cuts differently with what it meets (a
  // dash after a dash joins it): such a run is cut again too.
  for (;;) {
    // Hidden runs make no boxes, so the neighbour that counts is the last visible run. With prefix
    // 3, run 2 hidden and run 1 ending in a dash, prefix drops to 1. The loop repeats because run
    // 0 may end in a dash as well.
    int32_t lastShown = prefix - 1;
    while (lastShown >= 0 && !now[static_cast<size_t>(lastShown)].Visible) --lastShown;
    if (lastShown < 0) break;
    const TRunKey& run = now[static_cast<size_t>(lastShown)];
    if (run.Length <= 0 ||
        !detail_character_formatter::IsDashChar(buffer.GetChar(run.StartIndex + run.Length - 1)))
      break;
    prefix = lastShown;
  }
  for (;;) {
    int32_t firstShown = nowCount - suffix;
    while (firstShown < nowCount && !now[static_cast<size_t>(firstShown)].Visible) ++firstShown;
    if (firstShown >= nowCount) break;
    const TRunKey& run = now[static_cast<size_t>(firstShown)];
    if (run.Length <= 0 || !detail_character_formatter::IsDashChar(buffer.GetChar(run.StartIndex))) break;
    // Gives up the runs up to and including firstShown. With 6 runs and suffix 2, the kept end
    // starts at run 4; if that run begins with a dash, suffix becomes 6 - 4 - 1 = 1.
    suffix = nowCount - firstShown - 1;
  }
  if (prefix == 0 && suffix == 0) return false;
  // The boxes of the kept runs, copied: rows of the layout still show the old ones where they were.
  const int32_t beforeSuffix = beforeCount - suffix;
  std::vector<TdxRefPtr<TdxBox>> head;
  std::vector<TdxRefPtr<TdxBox>> tail;
  const int32_t headDelta = Paragraph()->FirstRunIndex() - AOld.FirstRunIndex;
  // The kept end moves by the paragraph's own shift plus the change in the number of runs. If the
  // paragraph did not move and grew from 5 runs to 6, boxes at the head keep their run index and
  // those at the tail go up by 1.
  const int32_t tailDelta = headDelta + nowCount - beforeCount;
  for (size_t i = 0; i < AOld.Boxes.size(); ++i) {
    TdxBox& box = *AOld.Boxes[i];
    const int32_t run = box.StartPos().RunIndex - AOld.FirstRunIndex;
    // A box outside the recorded runs, or one that spans two runs, cannot be assigned to the kept
    // head, the changed middle or the kept tail, so the whole paragraph is cut again.
    if (run < 0 || run >= beforeCount || box.EndPos().RunIndex != box.StartPos().RunIndex) return false;
    if (run >= prefix && run < beforeSuffix) continue;
    if (!detail_character_formatter::IsKeptBoxClass(box)) return false;
    TdxRefPtr<TdxBox> copy(box.CloneBox());
    if (!copy) return false;
    copy->OffsetRunIndices(run < prefix ? headDelta : tailDelta);
    // The size comes from the record and not from the old box, whose bounds the layout may have
    // changed since it was measured.
    const TSize size = AOld.Sizes[i];
    copy->SetBounds(TRect{0, 0, size.cx, size.cy});
    (run < prefix ? head : tail).push_back(std::move(copy));
  }
  BeginParagraph(/*ABeginFromParagraphStart=*/true, /*AParagraphFrameStarted=*/false);
  TdxSimpleParagraphBoxCollection& boxes = Paragraph()->BoxCollection();
  for (const TdxRefPtr<TdxBox>& box : head) boxes.Add(box.Get());
  const int32_t first = Paragraph()->FirstRunIndex();
  const int32_t suffixStart = first + nowCount - suffix;
  TdxParagraphIteratorBase* iterator = Iterator();
  const int32_t start = iterator->VisibleTextFilter()->FindVisibleRunForward(first + prefix);
  bool finished = false;
  // Not true when the changed range shows nothing, as after deleting a run or hiding one; head and
  // tail then simply meet.
  if (start < suffixStart) {
    iterator->SetPosition(start, 0);
    ChangeState(TdxCharacterFormatterState::Start);
    // The paragraph's own length is enough here, without the runs behind it: CollectRunKeys
    // refused a hidden mark, so the iterator stops at this paragraph's mark.
    const int64_t limit = 2 * static_cast<int64_t>(Paragraph()->Length()) + 16;
    for (int64_t step = 0; !State()->FormattingComplete(); ++step) {
      if (step > limit) TdxRichEditExceptions::RaiseInternalError();
      State()->FormatNextBox();
      const TdxFormatterPosition at = iterator->GetCurrentPosition();
      // Stops where the kept runs begin, with the last cut box already added. With suffix 0 there
      // is nothing to meet, and the cut goes on to the mark.
      if (suffix > 0 && at.RunIndex >= suffixStart && at.Offset == 0) break;
    }
    // Reaching the mark made its box: the runs kept after the cut ones show nothing else.
    finished = State()->FormattingComplete();
  }
  if (!finished)
    for (const TdxRefPtr<TdxBox>& box : tail) boxes.Add(box.Get());
  // Leaves the state machine as a full cut does, also when the loop stopped early or never ran.
  ChangeState(TdxCharacterFormatterState::Final);
  return true;
}

// Runs after MeasureTextBoxes, or the queued boxes would be recorded without their sizes. The
// sizes are stored beside the boxes because the same box objects go on into the layout, which may
// change their bounds.
void TdxParagraphCharacterFormatter::RememberMeasurement() {
  TdxMeasuredParagraphs::TRecord record;
  record.Paragraph = Paragraph();
  record.PieceTable = PieceTable();
  record.Measurer = Measurer();
  record.FirstRunIndex = record.Paragraph->FirstRunIndex();
  record.Runs = FRunKeys;
  const TdxBoxCollection& boxes = record.Paragraph->BoxCollection().InnerCollection();
  record.Boxes.reserve(static_cast<size_t>(boxes.Count()));
  record.Sizes.reserve(static_cast<size_t>(boxes.Count()));
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    TdxBox* box = boxes.Items(i);
    record.Boxes.emplace_back(box);
    record.Sizes.push_back(TSize{box->Bounds().Width(), box->Bounds().Height()});
  }
  FMeasuredParagraphs->Remember(std::move(record));
}

// Measures one paragraph and answers whether it shows anything. AFormatter belongs to the caller
// and is handed from paragraph to paragraph, so that its states are reused.
bool MeasureParagraphBoxes(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer* AMeasurer,
                           std::unique_ptr<TdxParagraphCharacterFormatter>& AFormatter,
                           TdxMeasuredParagraphs* AMeasured) {
  TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  auto iterator = std::make_unique<TdxParagraphCharacterIterator>(&AParagraph, &APieceTable,
                                                                  APieceTable.VisibleTextFilter());
  // The iterator starts at the first visible run. If that lies behind the paragraph's last run,
  // the whole paragraph is hidden, and its old boxes are dropped instead of measured.
  const bool shown = AParagraph.LastRunIndex() >= iterator->RunIndex();
  if (!shown) {
    boxes.Clear();
  } else {
    if (!AFormatter || AFormatter->PieceTable() != &APieceTable || AFormatter->Measurer() != AMeasurer)
      AFormatter = std::make_unique<TdxParagraphCharacterFormatter>(&APieceTable, AMeasurer);
    // Set on each call because a reused formatter would otherwise keep the store of the call
    // before. Null turns recording and reuse off.
    AFormatter->SetMeasuredParagraphs(AMeasured);
    AFormatter->Format(std::move(iterator));
  }
  // Set for hidden paragraphs too. RememberLaidOut and the header and footer store compare it with
  // the first run to tell whether the boxes still stand at their paragraph's runs.
  boxes.SetParagraphStartRunIndex(AParagraph.FirstRunIndex());
  return shown;
}
