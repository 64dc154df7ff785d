#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/layout/BoxClass.h"
#include "richedit/layout/ParagraphFormatterBase.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBox;
class TdxBoxMeasurer;
class TdxParagraph;
class TdxParagraphCharacterFormatter;
class TdxPieceTable;
class TdxTextBox;

// The characters that cut a paragraph's text into boxes; the measurer reads words ahead of the
// layout by the same rule.
namespace detail_character_formatter {
inline bool IsSpaceChar(Char ACh) { return ACh == 0x0020 || ACh == 0x2002 || ACh == 0x2003; }
inline bool IsDashChar(Char ACh) { return ACh == 0x002D || ACh == 0x2013 || ACh == 0x2014; }
inline bool IsBreakOrTabChar(Char ACh) {
  return ACh == 0x0009 || ACh == 0x000B || ACh == 0x000C || ACh == 0x000E;
}
// What ends a word, a separator, an inline object or an anchor.
inline bool IsWordTerminator(Char ACh) {
  return IsBreakOrTabChar(ACh) || IsSpaceChar(ACh) || IsDashChar(ACh);
}
}  // namespace detail_character_formatter

enum class TdxCharacterFormatterState : uint8_t {
  Start = 0,
  Spaces = 1,
  Tab = 2,
  FirstDash = 3,
  Dash = 4,
  Separator = 5,
  LineBreak = 6,
  PageBreak = 7,
  ColumnBreak = 8,
  Text = 9,
  InlineObject = 10,
  LayoutDependentText = 11,
  FloatingObject = 12,
  Final = 13,
};

// One state of the character formatter: which characters its box takes, which box class it
// makes and how the box is measured.
class TdxCharacterFormatterStateBase : public TdxFormatterStateBase {
 public:
  explicit TdxCharacterFormatterStateBase(TdxParagraphCharacterFormatter* AFormatter)
      : FFormatter(AFormatter) {}

  TdxParagraphCharacterFormatter* Formatter() const { return FFormatter; }
  TdxBoxMeasurer* Measurer() const override;
  TdxParagraphIteratorBase* Iterator() const override;
  TdxCharacterFormatterState State() const { return Type(); }

  virtual TdxCharacterFormatterState DashState() const { return TdxCharacterFormatterState::FirstDash; }
  virtual TdxCharacterFormatterState Type() const = 0;
  virtual void FormatNextBox();
  virtual void ChangeFormatterState(TdxCharacterFormatterState AStateType);
  virtual TdxParagraph* Paragraph() const;
  // The state for the run and the character now under the iterator; a paragraph or section
  // mark closes the paragraph first.
  virtual TdxCharacterFormatterState GetNextState();

  TdxStateContinueFormatResult AppendBox(TdxBoxInfo& ABoxInfo) override;

 protected:
  // The class of box this state adds for the box info.
  virtual TdxBoxClass BoxClass(const TdxBoxInfo& ABoxInfo) const = 0;
  // Plain text boxes are measured together at the end of the paragraph; layout-dependent text
  // later by the box formatter.
  virtual bool MeasuredNow() const { return true; }
  void AppendBoxCore(TdxBoxClass ABoxClass, TdxBoxInfo& ABoxInfo);
  void AddBox(TdxBoxClass ABoxClass, TdxBoxInfo& ABoxInfo, bool AMeasured);
  void SwitchToNextState();
  void FinishParagraph();
  void FinishSection();
  bool IsFloatingObjectRun() const;
  bool IsInlineObjectRun() const;
  bool IsLayoutDependentTextRun() const;
  bool IsParagraphMarkRun() const;
  bool IsSeparatorRun() const;

 private:
  TdxParagraphCharacterFormatter* FFormatter;  // not owned
};

// What the last measurements of a piece table's paragraphs were made of: each paragraph's runs
// (where their text lies in the piece table's text buffer, their merged formatting, whether they
// show) and the boxes the measurement made, with their measured sizes. Measuring such a paragraph
// again after an edit keeps the boxes of the runs before and after the ones the edit changed, and
// cuts and measures only those: the text buffer only grows, so a run that starts and ends where it
// did, formatted and shown alike, holds the same text. The two paragraphs measured last are kept
// (an insertion reports its paragraph and the next one changed).
class TdxMeasuredParagraphs {
 public:
  struct TRunKey {
    const std::type_info* Type = nullptr;
    int32_t StartIndex = 0;
    int32_t Length = 0;
    int32_t Formatting = -1;
    bool Visible = false;
    bool operator==(const TRunKey&) const = default;
  };
  struct TRecord {
    TdxParagraph* Paragraph = nullptr;  // compared only
    TdxPieceTable* PieceTable = nullptr;
    TdxBoxMeasurer* Measurer = nullptr;
    int32_t FirstRunIndex = 0;
    std::vector<TRunKey> Runs;
    // Held, so that no later box takes the address of one: the paragraph still holding these very
    // boxes shows that nothing measured it since.
    std::vector<TdxRefPtr<TdxBox>> Boxes;
    std::vector<TSize> Sizes;  // as measured, before rows placed the boxes or stretched a space
  };

  // The record of the paragraph's boxes as it holds them now, or nil.
  const TRecord* Find(TdxParagraph* AParagraph, TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer) const;
  // Whether the paragraph still holds the boxes of its last measurement and every one of its runs
  // is as that measurement found it: measured again, it would come out the same.
  bool Unchanged(TdxParagraph* AParagraph, TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer) const;
  // The paragraph's runs as a record names them; false when a run is of a kind whose boxes depend
  // on more than its text and formatting (objects, fields, layout-dependent text) or the paragraph
  // is in a list or its mark is hidden (the paragraph goes on into the next one).
  static bool CollectRunKeys(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                             std::vector<TRunKey>& AKeys);
  // Measures a laid-out paragraph again, whole, and remembers it, unless its boxes are remembered
  // already: the first edit into a paragraph the caret has just entered then cuts and measures only
  // the runs it changes, as the edits after it do. For a paragraph of the main text whose boxes the
  // layout has made and gone past (valid, at the paragraph's runs) and whose runs a record names;
  // the new boxes measure as the old ones did, so the rows laid out from those stand. True when it
  // measured. A record whose boxes the paragraph holds moved by some runs (an edit before it) follows
  // them without measuring.
  bool RememberLaidOut(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer& AMeasurer);
  void Remember(TRecord&& ARecord);
  void Clear();
  // How many measurements kept boxes of an earlier one; for tests.
  int32_t KeptCount() const { return FKeptCount; }
  void CountKept() { ++FKeptCount; }

 private:
  // Takes the paragraph's boxes for those of its record when they are the record's, moved by the
  // runs inserted or removed before the paragraph since; true when it did.
  bool FollowShiftedBoxes(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer& AMeasurer,
                          const std::vector<TRunKey>& AKeys);

  std::array<TRecord, 2> FRecords;
  size_t FNext = 0;
  int32_t FKeptCount = 0;
};

// The measured boxes of the paragraphs of headers and footers, kept from one page to the next. A
// header is laid out anew on every page it is on (its page numbers change); its paragraphs were
// measured anew too, and one long paragraph cost its whole measurement on every page. A paragraph
// whose runs are as its last measurement found them (where their text lies in the piece table's
// text buffer, which only grows; their merged formatting; whether they show), with the same
// measurer, that still holds that measurement's boxes keeps them. Only a paragraph whose boxes
// depend on its text and formatting alone is kept: every run that shows is plain text or an
// object's anchor (no field result computed for the page, no inline object), it is in no list,
// and its mark shows. The rows of each page take copies of the kept boxes
// (TdxHeaderFooterRowsController), so the boxes stay as measured; the anchors' boxes, which the
// rows controller gives the object it places, are put back as measured for each page.
class TdxHeaderFooterMeasurements {
 public:
  TdxHeaderFooterMeasurements();
  ~TdxHeaderFooterMeasurements();
  TdxHeaderFooterMeasurements(const TdxHeaderFooterMeasurements&) = delete;
  TdxHeaderFooterMeasurements& operator=(const TdxHeaderFooterMeasurements&) = delete;

  // Whether the paragraph's boxes are those of its last measurement and nothing they depend on
  // changed since: laid out again, it needs no measuring.
  bool Unchanged(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer* AMeasurer);
  // The paragraph has just been measured: its boxes are kept for the next page when they depend
  // on nothing but its text and formatting.
  void Remember(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer* AMeasurer);
  // How many layouts of a paragraph took its kept boxes; for tests.
  int32_t KeptCount() const { return FKeptCount; }

 private:
  struct TRecord {
    TdxParagraph* Paragraph = nullptr;  // compared only
    TdxPieceTable* PieceTable = nullptr;
    TdxBoxMeasurer* Measurer = nullptr;
    int32_t FirstRunIndex = 0;
    std::vector<TdxMeasuredParagraphs::TRunKey> Runs;
    // Held, so that no later box takes its address: the paragraph still holding this very box
    // first, and as many boxes, shows that nothing measured it since.
    TdxRefPtr<TdxBox> FirstBox;
    int32_t BoxCount = 0;
    std::vector<int32_t> Anchors;  // the indices of the anchors' boxes
  };
  // The runs of the paragraph as a record names them; false when its boxes may depend on more.
  static bool CollectRunKeys(TdxParagraph& AParagraph, TdxPieceTable& APieceTable,
                             std::vector<TdxMeasuredParagraphs::TRunKey>& AKeys);
  TRecord* Find(TdxParagraph& AParagraph);

  // A header and a footer of a few paragraphs each, of each kind a section may have: more than
  // these are measured anew, as they all were.
  static constexpr size_t Capacity = 32;
  std::vector<TRecord> FRecords;
  size_t FNext = 0;
  int32_t FKeptCount = 0;
  std::vector<TdxMeasuredParagraphs::TRunKey> FKeys;  // scratch, to spare an allocation a paragraph
};

// The first pass over a paragraph: its visible characters cut into measured boxes (words, runs
// of spaces, tabs, dashes, breaks, inline objects, anchors, separators, layout-dependent field
// results, the mark) in the paragraph's box collection, with the list number when the paragraph
// is in a list.
class TdxParagraphCharacterFormatter : public TdxParagraphFormatterBase<TdxCharacterFormatterStateBase> {
 public:
  TdxParagraphCharacterFormatter(TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer);
  ~TdxParagraphCharacterFormatter() override;

  // Takes the iterator, cuts the paragraph into boxes and measures them.
  void Format(std::unique_ptr<TdxParagraphIteratorBase> AIterator);
  void BeginParagraph(bool ABeginFromParagraphStart, bool AParagraphFrameStarted) override;
  void ChangeState(TdxCharacterFormatterState AStateType);
  TdxParagraph* Paragraph() const { return Iterator()->Paragraph(); }
  void AddTextBoxToQueue(TdxTextBox* ABox, const TdxBoxInfo& ABoxInfo);
  TdxRefPtr<TdxBox> CreateNumberingListBox(Char ASeparatorChar, const TdxFormatterPosition& APosition);
  TdxRefPtr<TdxBox> CreateSeparatorBox(Char ASeparator, const TdxFormatterPosition& APosition);
  // Where the paragraphs measured last are remembered; nil measures every paragraph whole.
  void SetMeasuredParagraphs(TdxMeasuredParagraphs* AValue) { FMeasuredParagraphs = AValue; }

 protected:
  std::unique_ptr<TdxCharacterFormatterStateBase> CreateState(TdxCharacterFormatterState AStateType);
  void FormatParagraphBoxes(std::unique_ptr<TdxParagraphIteratorBase> AIterator);
  void FormatNumberingListBoxes();
  void MeasureTextBoxes();
  // Cuts and measures only the runs between those the record shows alike before and after; false,
  // having changed nothing, when nothing can be kept.
  bool FormatChangedRuns(const TdxMeasuredParagraphs::TRecord& AOld);
  void RememberMeasurement();

 private:
  std::array<std::unique_ptr<TdxCharacterFormatterStateBase>, 14> FStates;
  std::vector<TdxBoxInfo> FTextBoxInfos;
  std::vector<TdxTextBox*> FTextBoxes;                   // held by the paragraph's box collection
  TdxMeasuredParagraphs* FMeasuredParagraphs = nullptr;  // not owned
  std::vector<TdxMeasuredParagraphs::TRunKey> FRunKeys;  // of the paragraph under way, when it is recorded
  bool FRecordMeasurement = false;
  // How many boxes the last paragraph made: the next one's box list is given that much room at
  // once (within its length), instead of growing a step at a time.
  int32_t FLastParagraphBoxCount = 0;
};

// Cuts AParagraph's visible text into measured boxes in its box collection through AFormatter,
// which is made anew for another piece table or measurer and remembers its paragraphs in
// AMeasured (none measures each whole); false, the boxes cleared, when none of its text shows.
// The collection's first run is the paragraph's either way.
bool MeasureParagraphBoxes(TdxParagraph& AParagraph, TdxPieceTable& APieceTable, TdxBoxMeasurer* AMeasurer,
                           std::unique_ptr<TdxParagraphCharacterFormatter>& AFormatter,
                           TdxMeasuredParagraphs* AMeasured);
