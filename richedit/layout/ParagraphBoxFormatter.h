#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/ParagraphFormatterBase.h"
#include "richedit/model/document/DocumentModelPosition.h"

class IdxHyphenationService;
class TdxCounters;
class TdxMergedFrameProperties;
class TdxPage;
class TdxParagraph;
class TdxLayoutDependentTextBox;
class TdxParagraphBoxFormatter;
class TdxRow;
class TdxRowsController;

// The 52 states of the box formatter, by their stored values.
enum class TdxParagraphBoxFormatterState : uint8_t {
  ParagraphStart = 0,
  ParagraphStartAfterBreak = 1,
  ParagraphStartFromTheMiddle = 2,
  ParagraphStartAfterFloatingObject = 3,
  ParagraphStartFromTheMiddleAfterFloatingObject = 4,
  RowEmpty = 5,
  RowEmptyAfterFloatingObject = 6,
  RowWithSpacesOnly = 7,
  RowWithTextOnly = 8,
  RowWithInlineObjectOnly = 9,
  RowWithTextOnlyAfterFloatingObject = 10,
  RowWithDashOnly = 11,
  RowWithDashOnlyAfterFloatingObject = 12,
  RowWithTextOnlyAfterFirstLeadingTab = 13,
  RowWithTextOnlyAfterFirstLeadingTabAfterFloatingObject = 14,
  RowSpaces = 15,
  RowText = 16,
  RowTextAfterFloatingObject = 17,
  RowDashAfterText = 18,
  RowDash = 19,
  RowDashAfterFloatingObject = 20,
  RowWithDashAfterTextOnly = 21,
  RowTextSplit = 22,
  RowTextSplitAfterFloatingObject = 23,
  RowTextSplitFloatingObject = 24,
  RowTextSplitAfterFirstLeadingTab = 25,
  RowTextSplitAfterFirstLeadingTabAfterFloatingObject = 26,
  RowDashSplit = 27,
  RowDashSplitAfterFloatingObject = 28,
  RowEmptyHyphenation = 29,
  RowEmptyHyphenationAfterFloatingObject = 30,
  RowTextHyphenationFirstSyllable = 31,
  RowTextHyphenationFirstSyllableAfterFloatingObject = 32,
  RowTextHyphenationFirstSyllableAfterFirstLeadingTab = 33,
  RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject = 34,
  RowTextHyphenation = 35,
  RowTextHyphenationAfterFloatingObject = 36,
  RowFirstLeadingTab = 37,
  RowLeadingTab = 38,
  RowLeadingTabAfterFloatingObject = 39,
  RowTab = 40,
  RowTabAfterFloatingObject = 41,
  RowLineBreak = 42,
  RowPageBreak = 43,
  RowPageBreakAtParagraphStart = 44,
  RowColumnBreak = 45,
  RowColumnBreakAtParagraphStart = 46,
  SectionBreakAfterParagraphMark = 47,
  FloatingObject = 48,
  ParagraphFrame = 49,
  ContinueFromParagraph = 50,
  Final = 51,
};
inline constexpr int32_t ParagraphBoxFormatterStateCount = 52;

// What the fit test of a box answered.
enum class TdxAddBoxResult : uint8_t {
  Success = 0,
  HorizontalIntersect = 1,
  IntersectWithFloatObject = 2,
  RestartDueFloatingObject = 3,
  LeaveColumnPlain = 4,
  LeaveColumnFirstCellRow = 5,
};

// The characters that steer the box formatter.
namespace TdxBoxFormatterChars {
constexpr Char Anchor = 0x0008;
constexpr Char Tab = 0x0009;
constexpr Char LineBreak = 0x000B;
constexpr Char PageBreak = 0x000C;
constexpr Char ParagraphMark = 0x000D;
constexpr Char ColumnBreak = 0x000E;
constexpr Char SectionMark = 0x001D;
constexpr Char HyphenPoint = 0x001F;
constexpr Char InlineObject = 0xFFFC;
inline bool IsSpace(Char ACh) { return ACh == 0x0020 || ACh == 0x2002 || ACh == 0x2003; }
inline bool IsDash(Char ACh) { return ACh == 0x002D || ACh == 0x2013 || ACh == 0x2014; }
}  // namespace TdxBoxFormatterChars

// Walks one word syllable by syllable: it stops in front of each character at which the
// hyphenation service allows a break and then reports U+001F once.
class TdxSyllableBoxIterator : public TdxParagraphBoxIterator {
 public:
  // Reads the word at AIterator's position, which moves AIterator to the end of the word.
  TdxSyllableBoxIterator(TdxParagraphBoxIterator* AIterator, IdxHyphenationService* AHyphenationService);

  TdxParagraphBoxIterator* Iterator() const { return FIterator; }
  IdxHyphenationService* Hyphenator() const { return FHyphenationService; }
  const std::vector<TdxFormatterPosition>& HyphenPositions() const { return FHyphenPositions; }
  const TdxFormatterPosition& StartPos() const { return FStartPos; }
  const TdxFormatterPosition& EndPos() const { return FEndPos; }
  static constexpr Char HyphenChar = 0x001F;

  bool IsEnd() const override;
  Char CurrentChar() const override;
  TdxParagraphIteratorResult Next() override;
  using TdxParagraphBoxIterator::SetPosition;
  void SetPosition(const TdxFormatterPosition& APos) override;
  void SetPosition(int32_t ARunIndex, int32_t AOffset) override;

 private:
  void SelectPointAfter(const TdxFormatterPosition& APos);
  static bool IsWordEnd(Char ACh);

  TdxParagraphBoxIterator* FIterator;          // not owned
  IdxHyphenationService* FHyphenationService;  // not owned: the formatter holds it
  std::vector<TdxFormatterPosition> FHyphenPositions;
  TdxFormatterPosition FHyphenPos{-1, -1, -1};
  int32_t FHyphenPosIndex = -1;
  bool FHyphenAtCurrentPosition = false;
  TdxFormatterPosition FStartPos;
  TdxFormatterPosition FEndPos;
};

// The base of the 52 states: one step collects or reuses a box, measures it, tests it against
// the row and the column and hands it to the rows controller, or finishes the row.
class TdxBoxFormatterStateBase : public TdxFormatterStateBase {
 public:
  explicit TdxBoxFormatterStateBase(TdxParagraphBoxFormatter* AFormatter) : FFormatter(AFormatter) {}

  TdxParagraphBoxFormatter* Formatter() const { return FFormatter; }
  TdxBoxFormatterStateBase* PreviousState() const { return FPreviousState; }
  void SetPreviousState(TdxBoxFormatterStateBase* AValue) { FPreviousState = AValue; }
  TdxParagraphBoxFormatterState StateAfterFinalizePage() const { return FStateAfterFinalizePage; }
  void SetStateAfterFinalizePage(TdxParagraphBoxFormatterState AValue) { FStateAfterFinalizePage = AValue; }
  TdxParagraphBoxFormatterState StateAfterFinalizeColumn() const { return FStateAfterFinalizeColumn; }
  void SetStateAfterFinalizeColumn(TdxParagraphBoxFormatterState AValue) {
    FStateAfterFinalizeColumn = AValue;
  }

  // TdxFormatterStateBase
  TdxBoxMeasurer* Measurer() const override;
  bool FormattingComplete() const override;
  TdxParagraphIteratorBase* Iterator() const override;
  TdxStateContinueFormatResult AppendBox(TdxBoxInfo& ABoxInfo) override;
  TdxStateContinueFormatResult ContinueFormatByCharacters(TdxBoxInfo& ABoxInfo) override;
  bool IsBoxTooLong(const TdxBoxInfo& ABoxInfo) const override;

  virtual bool CanUseExistingBox() const { return false; }
  virtual TdxParagraphBoxFormatterState Type() const = 0;
  virtual TdxParagraphBoxFormatterState StateAfterFloatingObject() const;
  virtual TdxCompleteFormattingResult FinishParagraphOrSection();
  virtual TdxCompleteFormattingResult FinishParagraph() { return TdxCompleteFormattingResult::Success; }
  virtual TdxCompleteFormattingResult FinishSection() { return TdxCompleteFormattingResult::Success; }
  // Called after a box that ended at a run end was added; answers what finishing answered.
  virtual TdxCompleteFormattingResult OnRunEndCore();
  virtual void AddSuccess(TdxBoxInfo&) {}
  virtual TdxCompleteFormattingResult HorizontalOverfull(TdxBoxInfo&) {
    return TdxCompleteFormattingResult::Success;
  }
  virtual TdxCompleteFormattingResult ColumnOverfull(TdxCanFitCurrentRowToColumnResult, TdxBoxInfo&) {
    return TdxCompleteFormattingResult::Success;
  }
  virtual TdxAddBoxResult CanAddBox(TdxBoxInfo& ABoxInfo) { return CanAddBoxCore(ABoxInfo); }
  virtual TdxAddBoxResult CanAddBoxWithoutHyphen(TdxBoxInfo& ABoxInfo) { return CanAddBox(ABoxInfo); }
  virtual TdxCompleteFormattingResult FinishLine(TdxBoxInfo&) { return TdxCompleteFormattingResult::Success; }
  virtual TdxCompleteFormattingResult FinishPage(TdxBoxInfo&) { return TdxCompleteFormattingResult::Success; }
  virtual TdxCompleteFormattingResult FinishColumn(TdxBoxInfo&) {
    return TdxCompleteFormattingResult::Success;
  }
  virtual void ApplyParagraphMarkSize(TdxBoxInfo&) {}
  virtual void ApplyLineBreakMarkSize(TdxBoxInfo&) {}
  virtual void ApplyPageBreakMarkSize(TdxBoxInfo&) {}
  virtual void ApplyColumnBreakMarkSize(TdxBoxInfo&) {}
  virtual void AppendNumberingListBox();
  virtual void CreateSectionMarkBoxInfo(TdxBoxInfo& ABoxInfo);
  virtual void CreateParagraphMarkBoxInfo(TdxBoxInfo& ABoxInfo);
  virtual void MeasureLayoutDependentBox(TdxBox* ABox, TdxBoxInfo& ABoxInfo);
  virtual void ChangeFormatterState(TdxParagraphBoxFormatterState AStateType);
  virtual TdxAddBoxResult CanAddBoxCore(TdxBoxInfo& ABoxInfo);
  virtual TdxStateContinueFormatResult ContinueFormat();
  // For the states that change state by the character after a box (the manual-change interface).
  virtual bool SupportsChangeStateManually() const { return false; }
  virtual void ChangeStateManuallyIfNeeded(TdxParagraphIteratorResult) {}

  static TdxStateContinueFormatResult ToContinueResult(TdxCompleteFormattingResult AResult);

 protected:
  TdxAddBoxResult ToAddBoxResult(TdxCanFitCurrentRowToColumnResult ACanFit) const;
  TdxAddBoxResult CanAddBoxWithHyphen(TdxBoxInfo& ABoxInfo);
  // The box's size with a hyphen measured at its end.
  TSize CalcBoxSizeWithHyphen(TdxBoxInfo& ABoxInfo);
  TdxAddBoxResult ObtainAddBoxResult(TdxBoxInfo& ABoxInfo);
  TdxStateContinueFormatResult DispatchAddBoxResult(TdxBoxInfo& ABoxInfo, TdxAddBoxResult AResult);
  TdxStateContinueFormatResult AddExistedBox(TdxBoxInfo& ABoxInfo);
  TdxStateContinueFormatResult EndOfIteratorResult() const;
  TdxRowsController& Rows() const;
  Char CurrentChar() const { return Iterator()->CurrentChar(); }
  bool IsInsideTable() const;
  bool SupportsBreaks() const;
  // The shared cores of finishing at breaks and marks.
  // Ends the row with the box of a break or mark, the floating objects met on it approved.
  template <class TBox>
  void FinishRowWith(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinalizeLine(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinalizePage(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinalizeColumn(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinalizeParagraph(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinalizeSection(TdxBoxInfo& ABoxInfo);
  TdxCompleteFormattingResult FinishParagraphCore(bool ASection);
  // Finishing at a break or mark that first tests, when ATestRow, whether the row still fits the
  // column: a row that does not is rolled back to its start. A mark's size is applied first.
  enum class TBreakFinish : uint8_t { Line, Page, Column };
  TdxCompleteFormattingResult FinishBreakTestingRow(TBreakFinish AKind, TdxBoxInfo& ABoxInfo, bool ATestRow);
  TdxCompleteFormattingResult FinishMarkTestingRow(bool ASection, bool ATestRow);
  void AddTextBox(TdxBoxInfo& ABoxInfo);
  // The box ended at a break or mark box; its box info from the iterator's current box.
  void BreakBoxInfo(TdxBoxInfo& ABoxInfo) const;
  bool AtFloatingObjectAnchor() const;

 private:
  TdxParagraphBoxFormatter* FFormatter;                // not owned
  TdxBoxFormatterStateBase* FPreviousState = nullptr;  // not owned
  TdxParagraphBoxFormatterState FStateAfterFinalizePage = TdxParagraphBoxFormatterState::RowEmpty;
  TdxParagraphBoxFormatterState FStateAfterFinalizeColumn = TdxParagraphBoxFormatterState::RowEmpty;
};

// The answer of one FormatNextRow of the box formatter and of the document formatter.
enum class TdxFormattingProcess : uint8_t {
  ContinueFromParagraph = 0,
  Continue = 1,
  RestartFromTheStartOfRow = 2,
  Finish = 3,
};

struct TdxFormattingProcessResult {
  TdxDocumentModelPosition RestartPosition;
  TdxFormattingProcess FormattingProcess = TdxFormattingProcess::Continue;
  int32_t ParagraphIndex = 0;
  bool ForceRestart = false;

  void Init(TdxFormattingProcess AFormattingProcess) {
    *this = TdxFormattingProcessResult();
    FormattingProcess = AFormattingProcess;
  }
  void Init(int32_t AParagraphIndex) {
    *this = TdxFormattingProcessResult();
    FormattingProcess = TdxFormattingProcess::ContinueFromParagraph;
    ParagraphIndex = AParagraphIndex;
  }
  void Init(const TdxDocumentModelPosition& ARestartPosition, bool AForceRestart) {
    *this = TdxFormattingProcessResult();
    FormattingProcess = TdxFormattingProcess::RestartFromTheStartOfRow;
    RestartPosition = ARestartPosition;
    ForceRestart = AForceRestart;
  }
};

// The second pass over a paragraph: its measured boxes, handed one by one to the rows
// controller, broken into rows before a word, at a hyphenation point or at the last character
// that fits.
class TdxParagraphBoxFormatter : public TdxParagraphFormatterBase<TdxBoxFormatterStateBase> {
 public:
  TdxParagraphBoxFormatter(TdxPieceTable* APieceTable, TdxRowsController* ARowsController,
                           TdxBoxMeasurer* AMeasurer);
  ~TdxParagraphBoxFormatter() override;

  TdxRowsController* RowsController() const { return FRowsController; }
  TdxParagraphBoxIterator* BoxIterator() const { return static_cast<TdxParagraphBoxIterator*>(Iterator()); }
  TdxSyllableBoxIterator* SyllableIterator() const { return FSyllableIterator.get(); }
  TdxRow* CurrentRow() const;
  const TdxFormatterPosition& ParagraphStartPos() const { return FParagraphStartPos; }
  const TdxFormatterPosition& RowStartPos() const { return FRowStartPos; }
  const TdxFormatterPosition& WordStartPos() const { return FWordStartPos; }
  bool SuppressHyphenation() const { return FSuppressHyphenation; }
  int32_t MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int32_t AValue) { FMaxHeight = AValue; }
  bool ForceFormattingComplete() const { return FForceFormattingComplete; }
  void SetForceFormattingComplete(bool AValue) { FForceFormattingComplete = AValue; }
  // With this set, the call of FormatNextRow that completes the formatting (a plain row reaching
  // MaxHeight) returns at once, in the middle of a paragraph as well; otherwise it goes on to the
  // paragraph's end. A header or footer shows nothing below its area, and one paragraph of it may
  // hold thousands of rows.
  void SetReturnWhenComplete(bool AValue) { FReturnWhenComplete = AValue; }
  // The formatting does not complete while the row after the one reaching MaxHeight starts at or
  // before this run: the rows past MaxHeight go on being laid out (and cut from the area) until the
  // last object anchored in a header or footer has met the rows controller, which places it on
  // the page wherever its anchor stands. -1: no such run.
  void SetCompleteAfterRunIndex(int32_t AValue) { FCompleteAfterRunIndex = AValue; }
  TdxPage* PageNumberSource() const { return FPageNumberSource; }
  void SetPageNumberSource(TdxPage* AValue) { FPageNumberSource = AValue; }
  // The counters that number note references; none takes those of the layout being built. A
  // note's own text, laid out apart, takes the document's, so that its mark shows the number
  // of its reference.
  TdxCounters* NoteCounters() const { return FNoteCounters; }
  void SetNoteCounters(TdxCounters* AValue) { FNoteCounters = AValue; }
  // What a layout-dependent box shows on the page being laid out (or on the page-number source,
  // when one is set); none when its run computes nothing from the layout.
  std::optional<String> GetLayoutDependentText(const TdxLayoutDependentTextBox& ABox) const;
  // Where the note references of the paragraph laid out were found (for tests: the runs walked).
  const TdxRunLogPositionMemo& NoteReferencePositions() const { return FNoteReferencePositions; }
  bool HasDeferredNumberingListBox() const { return FHasDeferredNumberingListBox; }
  void SetHasDeferredNumberingListBox(bool AValue) { FHasDeferredNumberingListBox = AValue; }
  IdxHyphenationService* HyphenationService() const { return FHyphenationService.get(); }
  int32_t ParagraphStartRowCount() const { return FParagraphStartRowCount; }
  // True once since the last call when a row moved on to another column or page: the document
  // formatter gets control at that point to offer the pages kept aside by a reset.
  bool TakeColumnChanged();

  void BeginParagraphFormatting(std::unique_ptr<TdxParagraphBoxIterator> AIterator,
                                bool ABeginFromParagraphStart, bool AParagraphFrameStarted);
  void FormatNextRow(TdxFormattingProcessResult& AResult);
  void EndParagraphFormatting() { EndParagraph(); }

  void BeginParagraph(bool ABeginFromParagraphStart, bool AParagraphFrameStarted) override;
  void ChangeState(TdxParagraphBoxFormatterState AStateType);
  void ChangeStateContinueFromParagraph(int32_t AParagraphIndex);
  TdxParagraphBoxFormatterState GetInitialStateType(bool ABeginFromParagraphStart) const;
  bool ShouldPageBreakBeforeParagraph(TdxParagraph* AParagraph) const;
  bool CanBreakPageBefore(TdxParagraph* AParagraph) const;
  void EndParagraph();
  // The paragraph's merged frame properties when they describe a paragraph frame, else nil.
  std::unique_ptr<TdxMergedFrameProperties> GetActualParagraphFrameProperties(TdxParagraph* AParagraph) const;
  bool HasActualParagraphFrameProperties(TdxParagraph* AParagraph) const;
  TdxBoxFormatterStateBase* GetState(TdxParagraphBoxFormatterState AType);
  int32_t ContinueFromParagraphIndex() const { return FContinueFromParagraphIndex; }

  // Syllables.
  void ClearSyllableIterator();
  void UpdateSyllableIterator();
  TdxParagraphIteratorBase* GetActiveIterator() const;

  // Positions and rollbacks.
  void StartNewRow();
  void StartNewWord();
  void StartNewTab();
  void ResetLastTabPosition() { FLastTabStartPos = TdxFormatterPosition(-1, -1, -1); }
  void RollbackToLastTab(TdxParagraphIteratorBase* AIterator);
  void RollbackToLastTab() { RollbackToLastTab(GetActiveIterator()); }
  void RollbackToStartOfWord(TdxParagraphIteratorBase* AIterator);
  void RollbackToStartOfWord() { RollbackToStartOfWord(GetActiveIterator()); }
  TdxCompleteFormattingResult RollbackToStartOfRow(TdxCanFitCurrentRowToColumnResult ACanFit);
  int32_t RollbackToStartOfRowTable(TdxCanFitCurrentRowToColumnResult ACanFit);
  TdxCompleteFormattingResult RollbackToStartOfRowCore(TdxCanFitCurrentRowToColumnResult ACanFit,
                                                       TdxParagraphBoxFormatterState ANextState);
  TdxCompleteFormattingResult RollbackToParagraphStart(const TdxFormatterPosition& APos,
                                                       int32_t AInitialRowCount);
  void RollbackToPositionAndClearLastRow(const TdxFormatterPosition& APos);
  void UpdateRowHeightFromLastBox();
  void FinishRow();
  TdxCompleteFormattingResult CompleteCurrentColumn();
  void MoveRowToNextColumn();
  void MoveRowToNextPage();

  // Floating objects met after the last box of the row.
  void ApproveFloatingObjects() { FHasUnapprovedFloatingObjects = false; }
  void BeginUnapprovedFloatingObjects();
  void RollbackUnapprovedFloatingObjects();

 protected:
  std::unique_ptr<TdxBoxFormatterStateBase> CreateState(TdxParagraphBoxFormatterState AType);

 private:
  TdxRowsController* FRowsController;  // not owned
  std::unique_ptr<TdxSyllableBoxIterator> FPreviousSyllableIterator;
  std::unique_ptr<TdxSyllableBoxIterator> FSyllableIterator;
  TdxFormatterPosition FParagraphStartPos;
  TdxFormatterPosition FLastRestartDueToFloatingObjectParagraphStartPos;
  TdxFormatterPosition FWordStartPos;
  TdxFormatterPosition FRowStartPos;
  bool FSuppressHyphenation = true;
  int32_t FMaxHeight = INT32_MAX;
  bool FForceFormattingComplete = false;
  bool FReturnWhenComplete = false;
  int32_t FCompleteAfterRunIndex = -1;
  TdxPage* FPageNumberSource = nullptr;  // not owned
  TdxCounters* FNoteCounters = nullptr;  // not owned
  mutable TdxRunLogPositionMemo FNoteReferencePositions;
  std::vector<std::unique_ptr<TdxBoxFormatterStateBase>> FOwnedStates;
  std::array<TdxBoxFormatterStateBase*, ParagraphBoxFormatterStateCount> FStates{};
  bool FHasDeferredNumberingListBox = false;
  std::shared_ptr<IdxHyphenationService> FHyphenationService;
  int32_t FParagraphStartRowCount = 0;
  TdxFormatterPosition FLastTabStartPos{-1, -1, -1};
  TdxFormatterPosition FUnapprovedFloatingObjectsStartPos;
  bool FHasUnapprovedFloatingObjects = false;
  int32_t FContinueFromParagraphIndex = 0;
  bool FColumnChanged = false;
};
