#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/BoxClass.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/LayoutControllerTypes.h"
#include "richedit/layout/LineSpacingCalculator.h"
#include "richedit/layout/TabsController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class IdxReadOnlyListLevelProperties;
class TdxBoxInfo;
class TdxFootNotePageAreaList;
class TdxBoxMeasurer;
class TdxCustomColumnController;
class TdxDocumentModel;
class TdxFloatingObjectAnchorBox;
class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectBox;
class TdxFloatingObjectProperties;
class TdxFloatingObjectSizeAndPositionController;
class TdxFloatingObjectsLayout;
class TdxInlinePictureRun;
class TdxNumberingListBox;
class TdxPage;
class TdxPageArea;
class TdxParagraph;
class TdxParagraphBoxFormatter;
class TdxParagraphFramesLayout;
class TdxPieceTable;
class TdxRichEditHitTestResult;
class TdxRunBase;
class TdxSection;
class TdxTableCell;
class TdxTablesController;
class TdxTextBoxFloatingObjectContent;
class TdxTableGridCalculator;
class TdxTableWidthsCalculatorBase;

// Compares a row with a paragraph index by the index of the row's paragraph, to binary-search
// the rows of a paragraph.
class TdxRowParagraphComparer {
 public:
  explicit TdxRowParagraphComparer(int32_t AIndex) : FIndex(AIndex) {}
  int32_t CompareTo(const TdxRow& ARow) const;

 private:
  int32_t FIndex;
};

// Builds the rows of one piece table's layout: the paragraph box formatter hands it one box at
// a time; it places the box in the current row, keeps the row's height and baseline data,
// applies indents, spacing, tab stops, list numbers and line numbers, decides whether the row
// still fits the column, ends rows and paragraphs, and moves the row on to the next column or
// page. Lengths are layout units; vertical positions grow downwards.
class TdxRowsController {
 public:
  TdxRowsController(TdxPieceTable* APieceTable, TdxCustomColumnController* AColumnController,
                    bool AMatchHorizontalTableIndentsToTextEdge);
  virtual ~TdxRowsController();
  TdxRowsController(const TdxRowsController&) = delete;
  TdxRowsController& operator=(const TdxRowsController&) = delete;

  // Properties.
  TdxRow* CurrentRow() const { return FCurrentRow.Get(); }
  TdxColumn* CurrentColumn() const { return FCurrentColumn; }
  // A different column becomes current and joins the list of columns.
  void SetCurrentColumn(TdxColumn* AValue);
  TdxCustomColumnController* ColumnController() const { return FColumnController.Get(); }
  TdxTablesController* TablesController() const { return FTablesController.get(); }
  TdxFloatingObjectsLayout* FloatingObjectsLayout() const { return FFloatingObjectsLayout; }
  TdxParagraphFramesLayout* ParagraphFramesLayout() const { return FParagraphFramesLayout; }
  TdxCurrentHorizontalPositionController* HorizontalPositionController() const {
    return FHorizontalPositionController.get();
  }
  TdxTabsController& TabsController() { return *FTabsController; }
  TdxLineSpacingCalculatorBase* LineSpacingCalculator() const { return FLineSpacingCalculator.get(); }
  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxParagraph* Paragraph() const { return FParagraph; }
  const TdxDocumentModelPosition& RestartModelPosition() const { return FRestartModelPosition; }
  const TdxDocumentModelPosition& LastRestartDueToFloatingObjectModelPosition() const {
    return FLastRestartDueToFloatingObjectModelPosition;
  }
  void SetRestartModelPosition(const TdxDocumentModelPosition& AValue) { FRestartModelPosition = AValue; }
  int32_t CurrentRowIndentAfterFloatingObject() const { return FCurrentRowIndentAfterFloatingObject; }
  // The room the page's footnotes and those of the current row's references take from the
  // bottom of the text: a row fits only above it.
  int32_t FootNotesReserve() const;
  int32_t FrameParagraphIndex() const { return FFrameParagraphIndex; }
  void SetFrameParagraphIndex(int32_t AValue) { FFrameParagraphIndex = AValue; }
  bool MatchHorizontalTableIndentsToTextEdge() const { return FMatchHorizontalTableIndentsToTextEdge; }
  // The view's table rules; whoever changes one while a layout exists lays the text out again.
  void SetMatchHorizontalTableIndentsToTextEdge(bool AValue) {
    FMatchHorizontalTableIndentsToTextEdge = AValue;
  }
  bool AllowTablesToExtendIntoMargins() const { return FAllowTablesToExtendIntoMargins; }
  void SetAllowTablesToExtendIntoMargins(bool AValue) { FAllowTablesToExtendIntoMargins = AValue; }
  bool ForceFormattingComplete() const { return FForceFormattingComplete; }
  bool SupportsColumnAndPageBreaks() const { return FSupportsColumnAndPageBreaks; }
  void SetSupportsColumnAndPageBreaks(bool AValue) { FSupportsColumnAndPageBreaks = AValue; }
  bool SuppressHorizontalOverfull() const { return FSuppressHorizontalOverfull; }
  int32_t ParagraphLeft() const { return FParagraphLeft; }
  int32_t ParagraphRight() const { return FParagraphRight; }
  int32_t CurrentRowIndent() const { return FCurrentRowIndent; }
  int32_t RegularRowIndent() const { return FRegularRowIndent; }
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  int32_t LineNumber() const { return FLineNumber; }
  int32_t LineNumberStep() const { return FLineNumberStep; }
  int32_t SpacingAfterPrevParagraph() const { return FSpacingAfterPrevParagraph; }
  const std::vector<TdxColumn*>& Columns() const { return FColumns; }
  TdxRow* ParagraphFirstRowOnPage() const { return FParagraphFirstRowOnPage; }
  TdxColumn* ParagraphFirstColumnOnPage() const { return FParagraphFirstColumnOnPage; }
  platform::MulticastEvent<int32_t>& BeginNextSectionFormatting() { return FOnBeginNextSectionFormatting; }
  platform::MulticastEvent<>& TableStarted() { return FOnTableStarted; }

  // Paragraph and row life.
  void BeginParagraph(TdxParagraph* AParagraph, bool ABeginFromParagraphStart, bool AParagraphFrameStarted);
  virtual void OnDeferredBeginParagraph();
  virtual void StartNewWord();
  void RemoveLastTextBoxes();
  void EndRow(TdxParagraphBoxFormatter* AFormatter);
  void EndRowCore(TdxParagraph* AParagraph, TdxParagraphBoxFormatter* AFormatter);
  void EndParagraph();
  void EndSection();
  void ClearRow(bool AKeepTextAreas);
  void InitCurrentRow(bool AKeepTextAreas);

  // Boxes.
  virtual TdxBox* AddBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo);
  virtual TdxBox* GetBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo);
  virtual void AddTabBox(const TdxTabInfo& ATab, TdxBoxInfo& ABoxInfo);
  virtual void AddSingleDecimalTabInTable();
  bool TryToRemoveLastTabBox();
  void ExpandLastTab(TdxParagraphBoxFormatter* AFormatter);
  TdxTabInfo GetNextTab(TdxParagraphBoxFormatter* AFormatter);
  virtual void AddNumberingListBox(TdxNumberingListBox* ABox,
                                   const IdxReadOnlyListLevelProperties& AProperties,
                                   TdxParagraphBoxFormatter* AFormatter);
  virtual void AddSectionBreakBoxToPrevRow(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo);
  void AddPageBreakBeforeRow();

  // Heights.
  void UpdateCurrentRowHeight(TdxBoxInfo& ABoxInfo);
  void UpdateCurrentRowHeightFromInlineObjectRun(TdxRunBase* ARun, TdxBox* ABox, TdxBoxMeasurer* AMeasurer);
  void UpdateCurrentRowHeightFromFloatingObject(TdxRunBase* ARun, TdxBoxMeasurer* AMeasurer);
  void UpdateMaxAscentAndDescent(TdxBoxInfo& ABoxInfo);
  int32_t CalcNewCurrentRowHeight(TdxBoxInfo& ANewBoxInfo);
  TdxRow* IncreaseLastRowHeight(int32_t ADelta);

  // Fitting.
  TdxCanFitCurrentRowToColumnResult CanFitCurrentRowToColumn();
  TdxCanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(TdxBoxInfo& ANewBoxInfo);
  TdxCanFitCurrentRowToColumnResult CanFitCurrentRowWithFrameToColumn(TdxBoxInfo& ANewBoxInfo);
  TdxCanFitCurrentRowToColumnResult CanFitCurrentRowToColumnCore(int32_t ANewRowHeight);
  bool CanFitBoxToCurrentRow(const TSize& ABoxSize);
  bool CanFitNumberingListBoxToCurrentRow(const TSize& ABoxSize);
  bool HaveAvailableSpaceInRow() const;
  // The room left in the current row: at least 1, very large while horizontal overfull is
  // suppressed.
  int32_t GetMaxBoxWidth() const;
  // A paragraph that starts with a page or column break moves on without its spacing before.
  void ResetSpacingBefore();
  // What of the current row's spacing before is its paragraph's top border and distance.
  int32_t CurrentRowBorderSpaceBefore() const;
  virtual bool CurrentColumnHasRows() const;
  virtual TdxCompleteFormattingResult CompleteCurrentColumnFormatting();
  bool IsPositionOutsideRightParagraphBound(int32_t APos) const { return APos > FParagraphRight; }
  TdxTextArea GetTextAreaForTable();
  int32_t MoveCurrentRowDownToFitTable(int32_t ATableWidth, int32_t ATableTop);

  // Moving.
  void MoveRowToNextColumn();
  void MoveRowToNextPage();
  void OnPageBreakBeforeParagraph();
  virtual void EnforceNextRowToStartFromNewPage();
  void OffsetCurrentRow(int32_t AOffset);

  // Sections, restarts and clearing.
  virtual void Reset(TdxSection* ASection, bool AKeepFloatingObjects);
  virtual void BeginSectionFormatting(TdxSection* ASection);
  virtual void ApplySectionStart(TdxSection* ASection, int32_t ACurrentColumnsCount);
  // When line numbers of the section's rows start again.
  virtual TdxRichEditLineNumberingRestart GetEffectiveLineNumberingRestartType(TdxSection* ASection) const;
  virtual void RestartFormattingFromTheStartOfSection(TdxSection* ASection, TdxColumn* AColumn);
  virtual void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, TdxColumn* AColumn);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage(TdxSection* ASection, TdxColumn* AColumn);
  virtual void ClearInvalidatedContent(TdxColumn* AColumn, const TdxFormatterPosition& APos,
                                       int32_t AParagraphIndex);
  virtual void ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(TdxColumn* AColumn,
                                                                     const TdxFormatterPosition& APos,
                                                                     int32_t AParagraphIndex);
  void SaveCurrentInfo();
  // Between formatting runs: drops this controller's hold on the boxes it made, which the rows
  // showing them keep alive by themselves.
  void ReleaseCreatedBoxes() { FBoxes.Clear(); }
  virtual void OnPageFormattingComplete(TdxSection* ASection, TdxPage* APage);
  void OnFloatingObjectsLayoutChanged();
  void OnParagraphFramesLayoutChanged();

  // Tables.
  void SetColumnController(TdxCustomColumnController* ANewColumnController);
  TdxCustomColumnController* GetTopLevelColumnController();
  virtual void OnCellStart();
  void NewTableStarted();
  virtual std::unique_ptr<TdxTableGridCalculator> CreateTableGridCalculator(
      TdxDocumentModel* ADocumentModel, TdxTableWidthsCalculatorBase* AWidthsCalculator,
      int32_t AMaxTableWidth);

  // Line numbers and spacing.
  void AssignCurrentRowLineNumber();
  // Whether a row of text outside every table comes before ARow among ARows.
  bool HoldsTextRowBefore(TdxRowCollection& ARows, TdxRow* ARow) const;
  virtual int32_t CalculateSpacingBefore();
  virtual int32_t CalculateSpacingAfter(TdxParagraph* AParagraph);
  int32_t GetActualSpacingAfter(int32_t AParagraphIndex);
  bool ShouldIgnoreParagraphHeight(TdxParagraph* AParagraph);
  virtual void CreateLineNumberBoxes(TdxSection* ASection, TdxPage* APage);
  virtual bool CanRestartDueFloatingObject() { return true; }
  // The tables controller of the view; the base answers the print layout's.
  virtual std::unique_ptr<TdxTablesController> CreateTablesController();
  // Computes the rectangles of one object or frame; created for each computation.
  virtual std::unique_ptr<TdxFloatingObjectSizeAndPositionController>
  CreateFloatingObjectSizeAndPositionController();

  // Floating objects: placing an object met in a row, and where formatting must start again
  // when the object overlaps text already laid out.
  // 0: fits, 1: restart, 2: ask the tables controller.
  int32_t ProcessFloatingObjectAnchor(TdxFloatingObjectAnchorBox* AAnchorBox, TdxBoxInfo& ABoxInfo,
                                      bool APageEmpty);
  bool AddFloatingObjectToLayout(TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox, TdxBoxInfo& ABoxInfo);
  TdxFloatingObjectBox* CreateFloatingObjectBox(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                TdxFloatingObjectAnchorRun* AObjectAnchorRun);
  void ApplyExistingFloatingObjectBounds(TdxFloatingObjectAnchorBox* AAnchorBox,
                                         TdxFloatingObjectAnchorRun* ARun,
                                         TdxFloatingObjectBox* AFloatingObjectBox);
  static bool ShouldChangeExistingFloatingObjectBounds(const TdxFloatingObjectBox& AFloatingObjectBox,
                                                       const TdxFloatingObjectAnchorBox& AAnchorBox);
  void ApplyFloatingObjectBoxProperties(TdxFloatingObjectBox* AFloatingObjectBox,
                                        const TdxFloatingObjectProperties& AFloatingObjectProperties);
  static void ApplyFloatingObjectBoxBounds(TdxFloatingObjectBox* AFloatingObjectBox,
                                           const TdxFloatingObjectAnchorBox& AAnchorBox);
  void UpdateCurrentTableCellBottom(TdxFloatingObjectBox* AFloatingObjectBox);

  // Text boxes: the text is laid out inside the box's insets into a layout the box keeps; a box
  // that resizes to fit its text grows by the text's excess height.
  void FormatFloatingObjectTextBox(TdxFloatingObjectBox* AFloatingObjectBox,
                                   TdxTextBoxFloatingObjectContent* AContent,
                                   TdxFloatingObjectAnchorBox* AAnchorBox);
  void ResizeFloatingObjectBoxToFitText(TdxFloatingObjectBox* AFloatingObjectBox,
                                        TdxTextBoxFloatingObjectContent* AContent,
                                        TdxFloatingObjectAnchorBox* AAnchorBox, const TRect& ATextBoxContent,
                                        int32_t AActualSize);
  void RecalculateFloatingObjectBoxPosition(TdxFloatingObjectBox* AFloatingObjectBox,
                                            TdxFloatingObjectAnchorBox* AAnchorBox, int32_t AOldHeight,
                                            int32_t ANewHeight);
  TSize CalculateTextBoxColumnSize(TdxFloatingObjectAnchorBox* AAnchorBox,
                                   TdxTextBoxFloatingObjectContent* AContent, bool AExactHeight,
                                   const TRect& ATextBoxContent) const;

  // Paragraph frames: a framed paragraph (with the paragraphs that share its frame) is laid out
  // in a box of its own, placed like a floating object, and the text flows around it.
  // True: fits; false: formatting restarts with the frame in place.
  bool ProcessParagraphFrameBox(TdxBoxInfo& ABoxInfo, bool AColumnEmpty);
  bool AddParagraphFrameToLayout(TdxParagraphFrameBox* AParagraphFrameBox, TdxBoxInfo& ABoxInfo);
  void AddParagraphFrameToLayoutCore(TdxParagraphFrameBox* AParagraphFrameBox, TdxBoxInfo& ABoxInfo);
  void FormatParagraphFrameTextBox(TdxParagraphFrameBox* AParagraphFrameBox);
  TSize CalculateParagraphFrameColumnSize(TdxParagraphFrameBox* AParagraphFrameBox) const;
  static void ApplyParagraphFrameBoxBounds(TdxParagraphFrameBox* AParagraphFrameBox,
                                           const TdxParagraphFrameBox& ANewParagraphFrameBox);
  static void SetParagraphFrameBoxHeight(TdxParagraphFrameBox* ABox, int32_t AHeight);
  // Moves the frame left as its alignment asks for a frame AWidth wide, and makes it that wide.
  static int32_t AlignParagraphFrameBox(TdxParagraphFrameBox* ABox,
                                        TdxParagraphFrameHorizontalPositionAlignment AAlignment,
                                        int32_t AWidth);
  TdxDocumentModelPosition CalculateRestartPositionDueParagraphFrame(
      TdxParagraphFrameBox* AParagraphFrameBox);
  TdxDocumentModelPosition CalculateRestartPositionDueFloatingObject(
      TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox);
  TdxDocumentModelPosition CalculateRestartPositionDueFloatingObject(TdxBoxBase* ABox, const TRect& ABounds,
                                                                     bool AIsContains,
                                                                     const TPoint& ACurrentPosition);
  int32_t FindVisibleParagraphIndex(int32_t AIndex) const;
  // The table cell a laid-out row lies in, or nullptr for a row outside tables.
  static TdxTableCell* GetHitTestTableCell(const TdxRow* ARow);
  // The table cell a hit test reached, else the one of the row it found.
  static TdxTableCell* GetHitTestTableCell(const TdxRichEditHitTestResult& AResult);
  // Where formatting restarts for a row an object covers: the row itself, or, for a row of a table
  // other than ACurrentCell's, the paragraph after the outermost such table. AHitCell, when given,
  // is the cell the hit test found the row in.
  TdxDocumentModelPosition RestartPositionAtRow(TdxRow* ARow, const TdxTableCell* ACurrentCell,
                                                TdxTableCell* AHitCell = nullptr);

  // Geometry helpers.
  TRect CalcDefaultRowBounds(int32_t Y) const;
  void ApplyCurrentColumnBounds(const TRect& ABounds);
  virtual void RecalcRowBounds();
  virtual void ObtainRowIndents();
  int32_t CalculateNumberingListBoxLeft(int32_t ABoxWidth, int32_t AAlignment) const;
  // The bounds of a paragraph's list number at the start of its first row, its separator widened
  // to the next tab stop or to the legacy indent; the row's text offset follows them. Next to a
  // floating object the number moves on to the next free area of the row while it does not fit.
  TRect CalculateNumberingListBoxBounds(TdxNumberingListBox* ABox,
                                        const IdxReadOnlyListLevelProperties& AProperties,
                                        TdxParagraphBoxFormatter* AFormatter);
  TRect CalculateNumberingListBoxBoundsCore(TdxNumberingListBox* ABox,
                                            const IdxReadOnlyListLevelProperties& AProperties,
                                            TdxParagraphBoxFormatter* AFormatter);
  int32_t GetNumberingListBoxSeparatorWidth(const TRect& ABounds,
                                            const IdxReadOnlyListLevelProperties& AProperties,
                                            TdxParagraphBoxFormatter* AFormatter);
  int32_t GetLegacyNumberingListBoxSeparatorWidth(const TRect& ABounds,
                                                  const IdxReadOnlyListLevelProperties& AProperties);
  // A hanging paragraph's number reaches its left indent rather than a default or later stop.
  TdxTabInfo GetActualTabInfo(const TdxTabInfo& ATabInfo,
                              const IdxReadOnlyListLevelProperties& AProperties) const;

 protected:
  // The constructor makes the base's tables controller; a view whose rows controller creates its
  // own calls this from its constructor, where its override is reached.
  void InitializeTablesController();
  virtual std::unique_ptr<TdxCurrentHorizontalPositionController> CreateCurrentHorizontalPositionController();
  virtual std::unique_ptr<TdxCurrentHorizontalPositionController> CreateCurrentHorizontalPositionController(
      int32_t APosition);
  virtual void RaiseBeginNextSectionFormatting(int32_t ASectionIndex);
  virtual void RaiseTableStarted();
  virtual void RecreateHorizontalPositionController();
  virtual void CreateNewCurrentRowAfterRestart(TdxSection* ASection, TdxColumn* AColumn);
  virtual int32_t GetFontAscentAndFree(TdxBoxInfo& ABoxInfo);
  virtual int32_t GetFontDescent(TdxBoxInfo& ABoxInfo);
  virtual int32_t GetFontAscentAndFree(TdxRunBase* ARun);
  virtual int32_t GetFontDescent(TdxRunBase* ARun);
  virtual std::unique_ptr<TdxLineSpacingCalculatorBase> CreateLineSpacingCalculator();
  virtual void MoveCurrentRowToNextColumnCore();
  virtual bool ShouldUseMaxDescent() const;
  virtual void CreateNewCurrentRow(TdxRow* APrevCurrentRow, bool AAfterRestart);
  void PrepareCurrentRowBounds(TdxParagraph* AParagraph, bool ABeginFromParagraphStart);
  void EnsureSpacingAfterPrevParagraphValid(TdxParagraph* AParagraph);
  // AKeepTablesBeingLaidOut: the tables the tables controller is inside stay in the column.
  void ClearInvalidatedContentCore(TdxColumn* AColumn, const TdxFormatterPosition& APos,
                                   int32_t AParagraphIndex, bool AKeepTablesBeingLaidOut = false);
  int32_t CalcPrevBottom(TdxRow* APrevCurrentRow, bool AAfterRestart, TdxRow* ANewRow) const;
  void OnRowFinished();
  bool ShouldAddParagraphBackgroundFrameBox(TdxParagraph* AParagraph) const;
  // Replaces the current row, keeping the counted reference rule.
  void SetCurrentRow(TdxRow* AValue);
  // Footnotes: the note of a reference about to join the current row is laid out at once, so
  // that the row fits with it; once the row is in its column, the notes of its references go to
  // the page, at the foot of its text area.
  bool LaysOutFootNotes() const;
  void PrepareFootNote(const TdxBoxInfo& ABoxInfo);
  void CommitFootNotes(const TdxRow& ARow);

 private:
  TRect FSavedCurrentColumnBounds;
  TdxBoxListBase FBoxes;                                   // the boxes GetBox made; counted
  TdxRefPtr<TdxCustomColumnController> FColumnController;  // shared with the formatting controller
  std::vector<TdxColumn*> FColumns;                        // not owned
  TdxRefPtr<TdxRow> FCurrentRow;
  TdxColumn* FCurrentColumn = nullptr;  // not owned
  int32_t FDefaultRowHeight = 0;
  int32_t FCurrentRowIndent = 0;
  int32_t FCurrentRowIndentAfterFloatingObject = 0;
  int32_t FParagraphLeft = 0;
  bool FSuppressHorizontalOverfull = false;
  int32_t FParagraphRight = 0;
  std::unique_ptr<TdxTablesController> FTablesController;
  TdxFloatingObjectsLayout* FFloatingObjectsLayout = nullptr;  // not owned
  TdxParagraph* FParagraph = nullptr;                          // not owned
  int32_t FInitialLineNumber = 1;
  int32_t FLineNumber = 1;
  int32_t FLineNumberStep = 1;
  TdxDocumentModelPosition FRestartModelPosition;
  TdxPieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxCurrentHorizontalPositionController> FHorizontalPositionController;
  bool FSupportsColumnAndPageBreaks = true;
  TdxParagraphFramesLayout* FParagraphFramesLayout = nullptr;  // not owned
  int32_t FRegularRowIndent = 0;
  int32_t FStartWordBoxIndex = 0;
  int32_t FHeightBeforeWord = 0;
  TdxDocumentModelPosition FLastRestartDueToFloatingObjectModelPosition;
  std::unique_ptr<TdxLineSpacingCalculatorBase> FLineSpacingCalculator;
  int32_t FMaxPictureHeight = 0;
  int32_t FMaxAscentAndFree = 0;
  int32_t FMaxAscentBeforeWord = 0;
  int32_t FMaxDescent = 0;
  int32_t FMaxDescentBeforeWord = 0;
  int32_t FMaxPictureHeightBeforeWord = 0;
  int32_t FRunIndexBeforeWord = -1;
  int32_t FCurrentRunIndex = -1;
  TdxRowProcessingFlags FRowProcessingFlagsBeforeWord;
  std::unique_ptr<TdxTabsController> FTabsController;
  TRect FCurrentParagraphNumberingListBounds;
  int32_t FSpacingAfterPrevParagraph = 0;
  bool FIsSpacingAfterPrevParagraphValid = false;
  bool FInvisibleEmptyParagraphInCellAfterNestedTable = false;
  TdxRow* FParagraphFirstRowOnPage = nullptr;        // not owned
  TdxColumn* FParagraphFirstColumnOnPage = nullptr;  // not owned
  bool FSuppressLineNumberingRecalculationForLastPage = false;
  bool FMatchHorizontalTableIndentsToTextEdge;
  bool FAllowTablesToExtendIntoMargins = false;
  int32_t FFrameParagraphIndex = -1;
  bool FForceFormattingComplete = false;
  std::unique_ptr<TdxFootNotePageAreaList> FPendingFootNotes;  // the current row's notes
  platform::MulticastEvent<int32_t> FOnBeginNextSectionFormatting;
  platform::MulticastEvent<> FOnTableStarted;
};
