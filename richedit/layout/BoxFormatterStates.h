/*
 * Models row building for paragraph layout as a state machine in which each concrete class is one
 * state. A state answers which character ends the current box, whether that box may join the row,
 * what happens when the row or the column is full, and which state comes next. Families share
 * their logic in a base class, and the variants differ by small virtual hooks or by nothing but
 * the value of Type(). Little data is kept here: the current tab, a hyphenation flag and a
 * paragraph index live in their state objects, so they last from one call to the next.
 */
#pragma once

#include <cstdint>

#include "richedit/layout/ParagraphBoxFormatter.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

using TdxBoxState = TdxParagraphBoxFormatterState;

// Empty rows and paragraph starts: nothing is added; the character decides the next state.
class TdxStateRowEmptyBase : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  // No box is ever collected in these states, so no character ends one, and the two functions
  // below report success without looking at the box they are given.
  bool IsTerminatorChar(Char) const override { return false; }
  TdxStateContinueFormatResult AppendBox(TdxBoxInfo&) override {
    return TdxStateContinueFormatResult::Success;
  }
  TdxAddBoxResult CanAddBox(TdxBoxInfo&) override { return TdxAddBoxResult::Success; }
  TdxStateContinueFormatResult ContinueFormat() override;
  // Both marks share FinishMark, and its flag tells them apart: false for a paragraph, true for a
  // section. FinishMarkTestingRow, used by the space and tab states, takes the same flag first.
  TdxCompleteFormattingResult FinishParagraph() override { return FinishMark(false); }
  TdxCompleteFormattingResult FinishSection() override { return FinishMark(true); }
  TdxCompleteFormattingResult FinishLine(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishPage(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishColumn(TdxBoxInfo& ABoxInfo) override;
  void ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  // Virtual because a paragraph start replaces this test with its own. The states derived from
  // TdxStateParagraphStart inherit that replacement, not this version.
  virtual TdxCanFitCurrentRowToColumnResult CanFitRow(TdxBoxInfo& ABoxInfo);

 protected:
  TdxStateContinueFormatResult DispatchByCharacter();

 private:
  TdxCompleteFormattingResult FinishMark(bool ASection);
};

// Adds only its Type() to the base. Paragraph starts derive from this class, so a change made here
// reaches them as well.
class TdxStateRowEmpty : public TdxStateRowEmptyBase {
 public:
  using TdxStateRowEmptyBase::TdxStateRowEmptyBase;
  TdxBoxState Type() const override { return TdxBoxState::RowEmpty; }
};

// Behaves exactly like RowEmpty but reports another Type(), so a comparison with RowEmpty alone
// does not match it.
class TdxStateRowEmptyAfterFloatingObject : public TdxStateRowEmpty {
 public:
  using TdxStateRowEmpty::TdxStateRowEmpty;
  TdxBoxState Type() const override { return TdxBoxState::RowEmptyAfterFloatingObject; }
};

// An empty row that also opens a paragraph. It replaces the stepping and the row test, while the
// handling of marks and breaks stays that of the empty row.
class TdxStateParagraphStart : public TdxStateRowEmpty {
 public:
  using TdxStateRowEmpty::TdxStateRowEmpty;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphStart; }
  TdxStateContinueFormatResult ContinueFormat() override;
  TdxCanFitCurrentRowToColumnResult CanFitRow(TdxBoxInfo& ABoxInfo) override;
  // A hook of its own so that starts in the middle of a paragraph can switch off the numbering
  // without copying the rest. A new derived start state keeps the numbering unless it overrides
  // this.
  virtual void AddNumberingListBoxIfNeeded();
};

// Replaces ContinueFormat a second time; the row test and the numbering hook remain those of
// ParagraphStart.
class TdxStateParagraphStartAfterBreak : public TdxStateParagraphStart {
 public:
  using TdxStateParagraphStart::TdxStateParagraphStart;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphStartAfterBreak; }
  TdxStateContinueFormatResult ContinueFormat() override;
};

// Only Type() differs, so the numbering hook stays active here, unlike in the states that start
// from the middle.
class TdxStateParagraphStartAfterFloatingObject : public TdxStateParagraphStart {
 public:
  using TdxStateParagraphStart::TdxStateParagraphStart;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphStartAfterFloatingObject; }
};

class TdxStateParagraphStartFromTheMiddle : public TdxStateParagraphStart {
 public:
  using TdxStateParagraphStart::TdxStateParagraphStart;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphStartFromTheMiddle; }
  // Empty on purpose: when layout resumes inside a paragraph, this step must not add a list number
  // in front of text that is not the paragraph's beginning.
  void AddNumberingListBoxIfNeeded() override {}
};

// Derives from the middle start, not from ParagraphStartAfterFloatingObject, because the empty
// numbering hook has to be inherited. With the other base the numbering would become active again.
class TdxStateParagraphStartFromTheMiddleAfterFloatingObject : public TdxStateParagraphStartFromTheMiddle {
 public:
  using TdxStateParagraphStartFromTheMiddle::TdxStateParagraphStartFromTheMiddle;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphStartFromTheMiddleAfterFloatingObject; }
};

// Text, inline objects and dashes: the character formatter's boxes are reused.
class TdxStateRowWithTextOnlyBase : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  bool CanUseExistingBox() const override { return true; }
  bool IsTerminatorChar(Char ACh) const override;
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) override;
  TdxCompleteFormattingResult FinishLine(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishPage(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishColumn(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishParagraph() override;
  TdxCompleteFormattingResult FinishSection() override;
  // All four marks go through one private helper, so they follow a single rule for the row's
  // height. No state derived from this class overrides these functions, which makes the rule
  // common to the whole text and dash family.
  void ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) override { UpdateHeightWhenRowEmpty(ABoxInfo); }
  void ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) override { UpdateHeightWhenRowEmpty(ABoxInfo); }
  void ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) override { UpdateHeightWhenRowEmpty(ABoxInfo); }
  void ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) override { UpdateHeightWhenRowEmpty(ABoxInfo); }
  // Goes together with the override of ChangeStateManuallyIfNeeded below. The space, tab and split
  // states make the same pair, and a new state that answers true here needs its own version of the
  // second function too.
  bool SupportsChangeStateManually() const override { return true; }
  void ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult AIteratorResult) override;

  // A const query: it names the state that suits the character and leaves the actual change to its
  // caller.
  virtual TdxBoxState CalcNextStateType(Char ACh) const;
  // This hook and the next name the states that take over a word too wide for the row, with and
  // without hyphenation. The defaults suit a word with nothing before it; RowText replaces the
  // first, and the state after a first leading tab replaces both.
  virtual TdxBoxState HyphenationState() const { return TdxBoxState::RowEmptyHyphenation; }
  virtual TdxBoxState NoHyphenationNextState() const { return TdxBoxState::RowTextSplit; }
  // The default is for a row that has content before the word. RowWithTextOnly replaces it, and
  // RowText, which derives from RowWithTextOnly, has to set it back.
  virtual TdxBoxState DashAfterTextState() const { return TdxBoxState::RowDashAfterText; }

 protected:
  static bool IsBaseTerminator(Char ACh);
  // The next state of RowWithInlineObjectOnly, RowDash and RowWithDashOnly: the base's for its
  // terminators, RowText for any other character.
  TdxBoxState CalcNextStateAfterObjectOrDash(Char ACh) const;
  TdxCompleteFormattingResult WrapLine();
  // The common answer of RowWithDashAfterTextOnly, RowWithDashOnly and RowDash to a row that is
  // too narrow. It takes no box, so it has to work from what the state and the formatter hold.
  TdxCompleteFormattingResult RollbackToDashSplit();

 private:
  void UpdateHeightWhenRowEmpty(TdxBoxInfo& ABoxInfo);
};

// The row holds a single run of text so far. It inherits the hyphenation and split choices and
// changes only the dash state, so that a following dash still counts as part of a row with nothing
// in front of the word.
class TdxStateRowWithTextOnly : public TdxStateRowWithTextOnlyBase {
 public:
  using TdxStateRowWithTextOnlyBase::TdxStateRowWithTextOnlyBase;
  TdxBoxState Type() const override { return TdxBoxState::RowWithTextOnly; }
  TdxBoxState DashAfterTextState() const override { return TdxBoxState::RowWithDashAfterTextOnly; }
};

class TdxStateRowWithInlineObjectOnly : public TdxStateRowWithTextOnly {
 public:
  using TdxStateRowWithTextOnly::TdxStateRowWithTextOnly;
  TdxBoxState Type() const override { return TdxBoxState::RowWithInlineObjectOnly; }
  // No following character joins the object's box, so text right after an object starts a box of
  // its own.
  bool IsTerminatorChar(Char) const override { return true; }
  TdxBoxState CalcNextStateType(Char ACh) const override { return CalcNextStateAfterObjectOrDash(ACh); }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
};

// Text in a row that already holds something before it. The overrides undo the answers inherited
// from RowWithTextOnly that assume the word stands alone.
class TdxStateRowText : public TdxStateRowWithTextOnly {
 public:
  using TdxStateRowWithTextOnly::TdxStateRowWithTextOnly;
  TdxBoxState Type() const override { return TdxBoxState::RowText; }
  TdxBoxState DashAfterTextState() const override { return TdxBoxState::RowDashAfterText; }
  // Starts with the first-syllable state because other content precedes the word; the inherited
  // RowEmptyHyphenation is meant for a row without any.
  TdxBoxState HyphenationState() const override { return TdxBoxState::RowTextHyphenationFirstSyllable; }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
};

class TdxStateRowWithDashAfterTextOnly : public TdxStateRowWithTextOnly {
 public:
  using TdxStateRowWithTextOnly::TdxStateRowWithTextOnly;
  TdxBoxState Type() const override { return TdxBoxState::RowWithDashAfterTextOnly; }
  // Even a second dash ends this box, whereas RowWithDashOnly and RowDash gather a run of dashes
  // into one.
  bool IsTerminatorChar(Char) const override { return true; }
  TdxBoxState CalcNextStateType(Char ACh) const override;
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) override { return RollbackToDashSplit(); }
};

class TdxStateRowWithDashOnly : public TdxStateRowWithTextOnly {
 public:
  using TdxStateRowWithTextOnly::TdxStateRowWithTextOnly;
  TdxBoxState Type() const override { return TdxBoxState::RowWithDashOnly; }
  // Dashes are gathered into one box: with two dashes and a letter the answers are false, false,
  // true, so the letter ends a box of two characters.
  bool IsTerminatorChar(Char ACh) const override { return !TdxBoxFormatterChars::IsDash(ACh); }
  TdxBoxState CalcNextStateType(Char ACh) const override { return CalcNextStateAfterObjectOrDash(ACh); }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) override { return RollbackToDashSplit(); }
};

// Carries the fact that only a tab stands before the word into the hyphenation and split states.
// Without the two overrides below, an overfull word would continue in states that know nothing of
// the tab.
class TdxStateRowWithTextOnlyAfterFirstLeadingTab : public TdxStateRowWithTextOnly {
 public:
  using TdxStateRowWithTextOnly::TdxStateRowWithTextOnly;
  TdxBoxState Type() const override { return TdxBoxState::RowWithTextOnlyAfterFirstLeadingTab; }
  TdxBoxState HyphenationState() const override {
    return TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab;
  }
  TdxBoxState NoHyphenationNextState() const override {
    return TdxBoxState::RowTextSplitAfterFirstLeadingTab;
  }
};

// Shares the object of RowText's family but is a state of its own; it reports RowText.
class TdxStateRowDashAfterText : public TdxStateRowText {
 public:
  using TdxStateRowText::TdxStateRowText;
  // Type() is inherited and gives RowText, so code that looks only at Type() cannot tell the two
  // apart; the difference lies in the overrides of this class.
  bool IsTerminatorChar(Char) const override { return true; }
  TdxBoxState CalcNextStateType(Char ACh) const override;
  // Names the state to resume in after floating-object anchors. It is a text state, so the row
  // goes on as ordinary text after the anchors.
  TdxBoxState StateAfterFloatingObject() const override { return TdxBoxState::RowTextAfterFloatingObject; }
};

// The counterpart of RowWithDashOnly for a row with earlier content. The overrides match, but the
// base is RowText, so the hyphenation and dash hooks are those of a row that is already in use.
class TdxStateRowDash : public TdxStateRowText {
 public:
  using TdxStateRowText::TdxStateRowText;
  TdxBoxState Type() const override { return TdxBoxState::RowDash; }
  bool IsTerminatorChar(Char ACh) const override { return !TdxBoxFormatterChars::IsDash(ACh); }
  TdxBoxState CalcNextStateType(Char ACh) const override { return CalcNextStateAfterObjectOrDash(ACh); }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) override { return RollbackToDashSplit(); }
};

// Spaces never push a row over its width: they stay at the end of the row they follow.
class TdxStateRowSpaces : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  TdxBoxState Type() const override { return TdxBoxState::RowSpaces; }
  bool CanUseExistingBox() const override { return true; }
  // The first character that is not a space ends the box, so a run of spaces becomes one box.
  bool IsTerminatorChar(Char ACh) const override { return !TdxBoxFormatterChars::IsSpace(ACh); }
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override;
  // Accepts the box whatever its width. In a row 100 wide with 98 taken, a run of spaces 12 wide
  // is still added and ends at 110; the text after it is what meets the width test.
  TdxAddBoxResult CanAddBox(TdxBoxInfo&) override { return TdxAddBoxResult::Success; }
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishLine(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishPage(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishColumn(TdxBoxInfo& ABoxInfo) override;
  // The second argument says whether the row is first tested against the column. It is asked
  // through a virtual function, so RowWithSpacesOnly reuses both finishers and changes only the
  // answer.
  TdxCompleteFormattingResult FinishParagraph() override {
    return FinishMarkTestingRow(false, TestsRowBeforeFinishing());
  }
  TdxCompleteFormattingResult FinishSection() override {
    return FinishMarkTestingRow(true, TestsRowBeforeFinishing());
  }
  bool SupportsChangeStateManually() const override { return true; }
  // The iterator's result is ignored, unlike in the text states, where the parameter is named for
  // use.
  void ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult) override;
  virtual TdxBoxState CalcNextState(Char ACh) const;

 protected:
  // RowWithSpacesOnly tests the row against the column before each break and mark.
  virtual bool TestsRowBeforeFinishing() const { return false; }
};

// A row with nothing but spaces so far. Unlike RowSpaces it handles the size of all four marks
// itself and has the row tested before finishing, because no earlier text has done either for this
// row.
class TdxStateRowWithSpacesOnly : public TdxStateRowSpaces {
 public:
  using TdxStateRowSpaces::TdxStateRowSpaces;
  TdxBoxState Type() const override { return TdxBoxState::RowWithSpacesOnly; }
  TdxBoxState CalcNextState(Char ACh) const override;
  void ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) override;

 protected:
  bool TestsRowBeforeFinishing() const override { return true; }
};

// Tabs: every character ends a tab box; its width comes from the next tab stop.
class TdxStateRowTabBase : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  bool CanUseExistingBox() const override { return true; }
  bool IsTerminatorChar(Char) const override { return true; }
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override;
  TdxAddBoxResult CanAddBox(TdxBoxInfo& ABoxInfo) override;
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishLine(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishPage(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishColumn(TdxBoxInfo& ABoxInfo) override;
  // IsLeading doubles as the test flag: a row that holds only tabs is checked against the column
  // first, while a tab after other content finishes without that check.
  TdxCompleteFormattingResult FinishParagraph() override { return FinishMarkTestingRow(false, IsLeading()); }
  TdxCompleteFormattingResult FinishSection() override { return FinishMarkTestingRow(true, IsLeading()); }
  void ApplyParagraphMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyLineBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyPageBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  void ApplyColumnBreakMarkSize(TdxBoxInfo& ABoxInfo) override;
  bool SupportsChangeStateManually() const override { return true; }
  // The iterator's result plays no part: each concrete tab state picks the next state in
  // ChangeStateAfterTab, which has no default and must be supplied.
  void ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult) override { ChangeStateAfterTab(); }
  virtual void ChangeStateAfterTab() = 0;
  // Returns a reference to the field itself, so a caller that keeps it sees other values once the
  // state stores another tab. Copy the tab if it is needed for longer.
  const TdxTabInfo& CurrentTab() const { return FCurrentTab; }

 protected:
  // Leading tabs update the row height from every mark and test the row before finishing.
  virtual bool IsLeading() const { return false; }
  // Takes no box, so whatever the test needs about the tab has to be found in the state or the
  // formatter.
  virtual TdxAddBoxResult CanAddTab() = 0;
  TdxAddBoxResult DefaultTabTest() const;

  TdxTabInfo FCurrentTab;
};

class TdxStateRowTab : public TdxStateRowTabBase {
 public:
  using TdxStateRowTabBase::TdxStateRowTabBase;
  TdxBoxState Type() const override { return TdxBoxState::RowTab; }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
  void ChangeStateAfterTab() override;

 protected:
  TdxAddBoxResult CanAddTab() override;
};

// A tab with no text before it in the row. It differs from RowTab mainly through IsLeading, which
// turns on the row test and the height update from marks.
class TdxStateRowLeadingTab : public TdxStateRowTabBase {
 public:
  using TdxStateRowTabBase::TdxStateRowTabBase;
  TdxBoxState Type() const override { return TdxBoxState::RowLeadingTab; }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
  void ChangeStateAfterTab() override;

 protected:
  bool IsLeading() const override { return true; }
  TdxAddBoxResult CanAddTab() override;
};

class TdxStateRowFirstLeadingTab : public TdxStateRowLeadingTab {
 public:
  using TdxStateRowLeadingTab::TdxStateRowLeadingTab;
  TdxBoxState Type() const override { return TdxBoxState::RowFirstLeadingTab; }
  // Nothing to undo, since CanAddTab below never refuses the tab.
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) override {
    return TdxCompleteFormattingResult::Success;
  }
  void ChangeStateAfterTab() override;

 protected:
  // The first tab of a row is accepted even when its stop lies beyond the row's width. If it were
  // refused, the next row would begin with the same tab and could refuse it again, without
  // progress.
  TdxAddBoxResult CanAddTab() override { return TdxAddBoxResult::Success; }
};

// A word wider than the row, collected character by character and cut at the last character
// that fits.
class TdxStateRowTextSplit : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  TdxBoxState Type() const override { return TdxBoxState::RowTextSplit; }
  // Virtual because a dash split ends its piece at other characters than a text split does.
  bool IsTerminatorChar(Char ACh) const override;
  void MeasureBoxContent(TdxBoxInfo& ABoxInfo) override;
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) override;
  TdxCompleteFormattingResult FinishLine(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishPage(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishColumn(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult FinishParagraph() override;
  TdxCompleteFormattingResult FinishSection() override;
  bool SupportsChangeStateManually() const override { return true; }
  void ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult AIteratorResult) override;
  virtual TdxBoxState CalcNextStateType(Char ACh) const;
  // Names the state for the rest of the word on the next row. It is a split state again, so a long
  // word can fill several rows: 25 characters, each 10 wide, in rows 100 wide give pieces of 10,
  // 10 and 5.
  virtual TdxBoxState NextSplitState() const { return TdxBoxState::RowTextSplit; }
  // The step that closes a row at the cut. It is virtual because a row that begins with a tab and
  // a row of dashes are closed differently.
  virtual TdxCompleteFormattingResult FinishSplitRow();

 protected:
  // Which characters end a text split's piece.
  static bool IsTextSplitTerminator(Char ACh);
};

// Only Type() differs. NextSplitState is inherited, so the following rows of the word return to
// plain RowTextSplit.
class TdxStateRowTextSplitAfterFloatingObject : public TdxStateRowTextSplit {
 public:
  using TdxStateRowTextSplit::TdxStateRowTextSplit;
  TdxBoxState Type() const override { return TdxBoxState::RowTextSplitAfterFloatingObject; }
};

// Only the closing of the row is replaced. The tab stands in the first row alone, and the
// inherited NextSplitState takes the remaining rows through plain RowTextSplit.
class TdxStateRowTextSplitAfterFirstLeadingTab : public TdxStateRowTextSplit {
 public:
  using TdxStateRowTextSplit::TdxStateRowTextSplit;
  TdxBoxState Type() const override { return TdxBoxState::RowTextSplitAfterFirstLeadingTab; }
  TdxCompleteFormattingResult FinishSplitRow() override;
};

// Splits a run of dashes instead of a word: any other character ends the piece, and the next row
// stays in RowDashSplit so that the rest of the run is treated the same way.
class TdxStateRowDashSplit : public TdxStateRowTextSplit {
 public:
  using TdxStateRowTextSplit::TdxStateRowTextSplit;
  TdxBoxState Type() const override { return TdxBoxState::RowDashSplit; }
  bool IsTerminatorChar(Char ACh) const override { return !TdxBoxFormatterChars::IsDash(ACh); }
  TdxBoxState CalcNextStateType(Char ACh) const override;
  TdxBoxState NextSplitState() const override { return TdxBoxState::RowDashSplit; }
  TdxCompleteFormattingResult FinishSplitRow() override;
};

class TdxStateRowDashSplitAfterFloatingObject : public TdxStateRowDashSplit {
 public:
  using TdxStateRowDashSplit::TdxStateRowDashSplit;
  TdxBoxState Type() const override { return TdxBoxState::RowDashSplitAfterFloatingObject; }
};

// Hyphenation: the syllable iterator walks the word; a row breaks after the last syllable whose
// text and a hyphen fit.
class TdxStateRowEmptyHyphenation : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  TdxBoxState Type() const override { return TdxBoxState::RowEmptyHyphenation; }
  // Replaces the iterator used by the other states, so the characters seen here come from the
  // syllables of one word and not directly from the paragraph.
  TdxParagraphIteratorBase* Iterator() const override;
  bool IsTerminatorChar(Char ACh) const override { return ACh == TdxSyllableBoxIterator::HyphenChar; }
  // The hyphen's width counts in this test and not in the next one. In a row 100 wide with 80
  // taken, a syllable of 15 and a hyphen of 8 need 103 and are refused, while the syllable alone
  // reaches 95 and fits.
  TdxAddBoxResult CanAddBox(TdxBoxInfo& ABoxInfo) override { return CanAddBoxWithHyphen(ABoxInfo); }
  TdxAddBoxResult CanAddBoxWithoutHyphen(TdxBoxInfo& ABoxInfo) override { return CanAddBoxCore(ABoxInfo); }
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) override;
  // The end of a paragraph and of a section are treated alike, and nothing is passed on to tell
  // them apart: in this state either one means that the word's syllables have run out.
  TdxCompleteFormattingResult FinishParagraph() override { return LeaveWord(); }
  TdxCompleteFormattingResult FinishSection() override { return LeaveWord(); }
  // RowEmptyHyphenation and RowTextHyphenation name each other here, so a word of many syllables
  // can alternate between them over several rows.
  virtual TdxBoxState NextState() const { return TdxBoxState::RowTextHyphenation; }
  bool SwitchToRowEmpty() const { return FSwitchToRowEmpty; }
  void SetSwitchToRowEmpty(bool AValue) { FSwitchToRowEmpty = AValue; }

 protected:
  TdxCompleteFormattingResult LeaveWord();
  // Only computes the state that suits the character and changes nothing itself.
  TdxBoxState CalcFinalState(Char ACh) const;

 private:
  // Belongs to the state object and is written from outside through the setter. A value set on one
  // hyphenation state does not reach the others, and it stays in place until it is written again.
  bool FSwitchToRowEmpty = false;
};

class TdxStateRowEmptyHyphenationAfterFloatingObject : public TdxStateRowEmptyHyphenation {
 public:
  using TdxStateRowEmptyHyphenation::TdxStateRowEmptyHyphenation;
  TdxBoxState Type() const override { return TdxBoxState::RowEmptyHyphenationAfterFloatingObject; }
};

// At least one syllable of the word is already in the row. Success and overflow are therefore
// handled differently from the empty row, because there is now a syllable to break after.
class TdxStateRowTextHyphenation : public TdxStateRowEmptyHyphenation {
 public:
  using TdxStateRowEmptyHyphenation::TdxStateRowEmptyHyphenation;
  TdxBoxState Type() const override { return TdxBoxState::RowTextHyphenation; }
  TdxBoxState NextState() const override { return TdxBoxState::RowEmptyHyphenation; }
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
};

// The row has content, but no syllable of this word yet. If the first syllable does not fit, there
// is no place inside the word to break at, hence the separate overflow handler.
class TdxStateRowTextHyphenationFirstSyllable : public TdxStateRowEmptyHyphenation {
 public:
  using TdxStateRowEmptyHyphenation::TdxStateRowEmptyHyphenation;
  TdxBoxState Type() const override { return TdxBoxState::RowTextHyphenationFirstSyllable; }
  TdxBoxState NextState() const override { return TdxBoxState::RowTextHyphenation; }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
};

// As the base, but only a tab precedes the word, so the overflow at the first syllable is handled
// once more in its own way.
class TdxStateRowTextHyphenationFirstSyllableAfterFirstLeadingTab
    : public TdxStateRowTextHyphenationFirstSyllable {
 public:
  using TdxStateRowTextHyphenationFirstSyllable::TdxStateRowTextHyphenationFirstSyllable;
  TdxBoxState Type() const override {
    return TdxBoxState::RowTextHyphenationFirstSyllableAfterFirstLeadingTab;
  }
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo& ABoxInfo) override;
};

// States that add no boxes: breaks, the section break after a mark, the end.
class TdxFormatterStartEndState : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  // The same three neutral answers as in the empty-row states, but without their mark and break
  // handling, which a break or end state must not inherit.
  bool IsTerminatorChar(Char) const override { return false; }
  TdxStateContinueFormatResult AppendBox(TdxBoxInfo&) override {
    return TdxStateContinueFormatResult::Success;
  }
  TdxAddBoxResult CanAddBox(TdxBoxInfo&) override { return TdxAddBoxResult::Success; }
};

class TdxStateContinueFormattingFromParagraph : public TdxFormatterStartEndState {
 public:
  using TdxFormatterStartEndState::TdxFormatterStartEndState;
  TdxBoxState Type() const override { return TdxBoxState::ContinueFromParagraph; }
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  // Does no work and changes no state, so repeated steps get no further. The caller has to read
  // the paragraph index and move on itself.
  TdxStateContinueFormatResult ContinueFormat() override { return TdxStateContinueFormatResult::Success; }

 private:
  // Meaningful only after SetParagraphIndex; until then it names paragraph 0, which looks like a
  // real index.
  int32_t FParagraphIndex = 0;
};

class TdxStateSectionBreakAfterParagraphMark : public TdxFormatterStartEndState {
 public:
  using TdxFormatterStartEndState::TdxFormatterStartEndState;
  TdxBoxState Type() const override { return TdxBoxState::SectionBreakAfterParagraphMark; }
  // Reads no character: the step is the finishing of the section itself, with its result converted
  // to the kind that ContinueFormat returns.
  TdxStateContinueFormatResult ContinueFormat() override { return ToContinueResult(FinishSection()); }
  TdxCompleteFormattingResult FinishSection() override;
};

// A line, page or column break: the previous state finishes the row at it. A page or column
// break at a paragraph's start also makes the paragraph restart on the new page or column.
class TdxStateRowBreakBase : public TdxFormatterStartEndState {
 public:
  using TdxFormatterStartEndState::TdxFormatterStartEndState;
  // One implementation serves all the break states. The derived classes supply only data through
  // Break() and AtParagraphStart(), so a new kind of break also needs a value in TBreak and its
  // handling here.
  TdxStateContinueFormatResult ContinueFormat() override;

 protected:
  enum class TBreak : uint8_t { Line, Page, Column };
  virtual TBreak Break() const = 0;
  // Page and column breaks have variants that answer true; a line break has none, since it does
  // not move the paragraph to a new page or column.
  virtual bool AtParagraphStart() const { return false; }
};

class TdxStateRowLineBreak : public TdxStateRowBreakBase {
 public:
  using TdxStateRowBreakBase::TdxStateRowBreakBase;
  TdxBoxState Type() const override { return TdxBoxState::RowLineBreak; }

 protected:
  TBreak Break() const override { return TBreak::Line; }
};

class TdxStateRowPageBreak : public TdxStateRowBreakBase {
 public:
  using TdxStateRowBreakBase::TdxStateRowBreakBase;
  TdxBoxState Type() const override { return TdxBoxState::RowPageBreak; }

 protected:
  TBreak Break() const override { return TBreak::Page; }
};

class TdxStateRowPageBreakAtParagraphStart : public TdxStateRowPageBreak {
 public:
  using TdxStateRowPageBreak::TdxStateRowPageBreak;
  TdxBoxState Type() const override { return TdxBoxState::RowPageBreakAtParagraphStart; }

 protected:
  bool AtParagraphStart() const override { return true; }
};

class TdxStateRowColumnBreak : public TdxStateRowBreakBase {
 public:
  using TdxStateRowBreakBase::TdxStateRowBreakBase;
  TdxBoxState Type() const override { return TdxBoxState::RowColumnBreak; }

 protected:
  TBreak Break() const override { return TBreak::Column; }
};

class TdxStateRowColumnBreakAtParagraphStart : public TdxStateRowColumnBreak {
 public:
  using TdxStateRowColumnBreak::TdxStateRowColumnBreak;
  TdxBoxState Type() const override { return TdxBoxState::RowColumnBreakAtParagraphStart; }

 protected:
  bool AtParagraphStart() const override { return true; }
};

class TdxStateFinal : public TdxFormatterStartEndState {
 public:
  using TdxFormatterStartEndState::TdxFormatterStartEndState;
  TdxBoxState Type() const override { return TdxBoxState::Final; }
  // The signal that layout is over. ContinueFormat still succeeds and does nothing, so this
  // answer, not the step's result, is what tells a loop to stop.
  bool FormattingComplete() const override { return true; }
  TdxStateContinueFormatResult ContinueFormat() override { return TdxStateContinueFormatResult::Success; }
};

// Floating-object anchors: each anchor is a box of its own; the state returns to the one it came
// from when the anchors end.
class TdxStateFloatingObject : public TdxBoxFormatterStateBase {
 public:
  using TdxBoxFormatterStateBase::TdxBoxFormatterStateBase;
  TdxBoxState Type() const override { return TdxBoxState::FloatingObject; }
  bool CanUseExistingBox() const override { return true; }
  // Anchors do not count as terminators: for two anchors and a letter the answers are false,
  // false, true.
  bool IsTerminatorChar(Char ACh) const override { return ACh != TdxBoxFormatterChars::Anchor; }
  TdxStateContinueFormatResult ContinueFormat() override;
  // The anchor takes no room in the row: its object joins the page's floating objects.
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult ACanFit, TdxBoxInfo&) override;
  TdxCompleteFormattingResult FinishParagraph() override;
  TdxCompleteFormattingResult FinishSection() override;

 protected:
  void ReturnToPreviousState();
};

// The start of a framed paragraph: its frame is placed on the page and its paragraphs are laid
// out inside it. The formatter never changes to this state; the document formatter runs one
// step of it over the formatter's current state.
class TdxStateParagraphFrame : public TdxStateFloatingObject {
 public:
  using TdxStateFloatingObject::TdxStateFloatingObject;
  TdxBoxState Type() const override { return TdxBoxState::ParagraphFrame; }
  // Replaces the anchor's stepping, so the return to a previous state is not inherited through it;
  // the formatter was never changed to this state.
  TdxStateContinueFormatResult ContinueFormat() override;
  TdxAddBoxResult CanAddBox(TdxBoxInfo& ABoxInfo) override;
  // No hyphen can follow a frame, so both tests must give the same answer.
  TdxAddBoxResult CanAddBoxWithoutHyphen(TdxBoxInfo& ABoxInfo) override { return CanAddBox(ABoxInfo); }
  void AddSuccess(TdxBoxInfo& ABoxInfo) override;
  // A frame is not part of the row, so there is no line to wrap or roll back. The same holds for
  // the column handler below, which replaces the one that anchors use.
  TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) override {
    return TdxCompleteFormattingResult::Success;
  }
  TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult, TdxBoxInfo&) override {
    return TdxCompleteFormattingResult::Success;
  }

 private:
  TdxStateContinueFormatResult FormatParagraphFrame();
};
