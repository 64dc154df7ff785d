#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "richedit/formats/html/HtmlParser.h"

class TdxHtmlCorrector;
class TdxHtmlCorrectorTableStateBase;

// One open table, section, row, cell or caption of the corrector (or the page outside tables):
// it copies the elements it receives to its output, reorders them, makes missing tags around
// them or drops them.
class TdxHtmlCorrectorStateBase {
 public:
  TdxHtmlCorrectorStateBase(TdxHtmlCorrector* ACorrector, TdxHtmlElementList* AOutput)
      : FCorrector(ACorrector), FOutput(AOutput) {}
  virtual ~TdxHtmlCorrectorStateBase() = default;

  virtual void OnStartTable(const TdxHtmlElementPtr&) {}
  virtual void OnEndTable(const TdxHtmlElementPtr&) {}
  virtual void OnStartRow(const TdxHtmlElementPtr&) {}
  virtual void OnEndRow(const TdxHtmlElementPtr&) {}
  virtual void OnStartTableCell(const TdxHtmlElementPtr&) {}
  virtual void OnEndTableCell(const TdxHtmlElementPtr&) {}
  virtual void OnOtherElement(const TdxHtmlElementPtr&) {}
  virtual void OnStartCaption(const TdxHtmlElementPtr&) {}
  virtual void OnEndCaption(const TdxHtmlElementPtr&) {}
  virtual void OnStartHeaderCell(const TdxHtmlElementPtr& ATag) { OnStartTableCell(ATag); }
  virtual void OnEndHeaderCell(const TdxHtmlElementPtr& ATag) { OnEndTableCell(ATag); }
  virtual void OnStartThead(const TdxHtmlElementPtr&) {}
  virtual void OnEndThead(const TdxHtmlElementPtr&) {}
  virtual void OnStartTfoot(const TdxHtmlElementPtr&) {}
  virtual void OnEndTfoot(const TdxHtmlElementPtr&) {}
  virtual void OnStartTbody(const TdxHtmlElementPtr&) {}
  virtual void OnEndTbody(const TdxHtmlElementPtr&) {}
  virtual void OnStartCol(const TdxHtmlElementPtr&) {}
  virtual void OnEndCol(const TdxHtmlElementPtr&) {}
  virtual void OnStartColGroup(const TdxHtmlElementPtr&) {}
  virtual void OnEndColGroup(const TdxHtmlElementPtr&) {}
  virtual void AddToOutput(const TdxHtmlElementPtr& AElement) { FOutput->push_back(AElement); }
  bool ProcessTableTag(const TdxHtmlElementPtr& ATag);
  // Closes this state with its own (forced) closing tag, at the end of the input.
  virtual void ProcessEnd() {}
  void Process(const TdxHtmlElementPtr& AElement);

  TdxHtmlElementList* Output() const { return FOutput; }
  static bool IsWhiteSpaceElement(const TdxHtmlElement& AElement);

 protected:
  TdxHtmlCorrector* FCorrector;  // not owned
  TdxHtmlElementList* FOutput;   // not owned
};

class TdxHtmlCorrectorDefaultState : public TdxHtmlCorrectorStateBase {
 public:
  using TdxHtmlCorrectorStateBase::TdxHtmlCorrectorStateBase;
  void OnStartTable(const TdxHtmlElementPtr& ATag) override;
  void OnOtherElement(const TdxHtmlElementPtr& AElement) override { AddToOutput(AElement); }
};

// What tables and their sections share: the rows they hold and the content met between cells.
class TdxHtmlCorrectorTableStateBase : public TdxHtmlCorrectorStateBase {
 public:
  using TdxHtmlCorrectorStateBase::TdxHtmlCorrectorStateBase;
  void OnStartTable(const TdxHtmlElementPtr& ATag) override;
  void OnStartRow(const TdxHtmlElementPtr& ATag) override;
  void OnEndRow(const TdxHtmlElementPtr& ATag) override;
  void OnStartTableCell(const TdxHtmlElementPtr& ATag) override;
  void OnEndTableCell(const TdxHtmlElementPtr& ATag) override;
  void OnOtherElement(const TdxHtmlElementPtr& AElement) override { AddMisplacedCellContent(AElement); }
  virtual void EnsureHasRows();

  // Content between cells goes to the end of the last cell closed so far, or waits for the next
  // cell.
  void AddMisplacedCellContent(const TdxHtmlElementPtr& AElement);
  void OnStartCell(TdxHtmlElementList& AList);
  void OnEndCell(size_t AOutputPosition) { FLastCellOutputPosition = static_cast<int64_t>(AOutputPosition); }
  TdxHtmlElementList& InnerOutput() { return FInnerOutput; }

 protected:
  // The rows with the misplaced content in its places. Content is not inserted into the rows as
  // it arrives: that would move every later element each time.
  void AppendInnerOutputTo(TdxHtmlElementList& ATarget);
  // Deferred content that no cell took.
  TdxHtmlElementList TakeDeferredContent();

  TdxHtmlElementList FInnerOutput;
  TdxHtmlElementList FDeferredCellContent;
  std::vector<std::pair<size_t, TdxHtmlElementPtr>> FInsertions;  // before which original element
  int64_t FLastCellOutputPosition = -1;
  bool FHasRows = false;
};

class TdxHtmlCorrectorTableState : public TdxHtmlCorrectorTableStateBase {
 public:
  TdxHtmlCorrectorTableState(TdxHtmlCorrector* ACorrector, TdxHtmlElementList* AOutput)
      : TdxHtmlCorrectorTableStateBase(ACorrector, AOutput), FOpenTagIndex(AOutput->size() - 1) {}
  void OnEndTable(const TdxHtmlElementPtr& ATag) override;
  void OnStartCaption(const TdxHtmlElementPtr& ATag) override;
  void OnEndCaption(const TdxHtmlElementPtr& ATag) override;
  void OnStartTbody(const TdxHtmlElementPtr& ATag) override;
  void OnStartThead(const TdxHtmlElementPtr& ATag) override;
  void OnStartTfoot(const TdxHtmlElementPtr& ATag) override;
  // The column elements go straight after the caption, ahead of every row, as the reader needs
  // the columns' widths before the table's cells are done.
  void OnStartCol(const TdxHtmlElementPtr& ATag) override { FColumnOutput.push_back(ATag); }
  void OnEndCol(const TdxHtmlElementPtr& ATag) override { FColumnOutput.push_back(ATag); }
  void OnStartColGroup(const TdxHtmlElementPtr& ATag) override { FColumnOutput.push_back(ATag); }
  void OnEndColGroup(const TdxHtmlElementPtr& ATag) override { FColumnOutput.push_back(ATag); }
  void ProcessEnd() override;
  // Content that a section deferred and none of its cells took.
  void AddUnplacedContent(TdxHtmlElementList AElements);

 private:
  TdxHtmlElementList FHeaderOutput;
  TdxHtmlElementList FFooterOutput;
  TdxHtmlElementList FCaptionOutput;
  TdxHtmlElementList FColumnOutput;
  TdxHtmlElementList FUnplacedContent;
  size_t FOpenTagIndex;  // of the table's opening tag in its output
};

// tbody, thead and tfoot.
class TdxHtmlCorrectorTableSectionState : public TdxHtmlCorrectorTableStateBase {
 public:
  TdxHtmlCorrectorTableSectionState(TdxHtmlCorrector* ACorrector, TdxHtmlElementList* AOutput,
                                    TdxHtmlTagNameID ASection, TdxHtmlCorrectorTableState* ATable)
      : TdxHtmlCorrectorTableStateBase(ACorrector, AOutput), FSection(ASection), FTable(ATable) {}
  TdxHtmlTagNameID Section() const { return FSection; }
  void OnEndTable(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartCaption(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartTbody(const TdxHtmlElementPtr& ATag) override;
  void OnStartThead(const TdxHtmlElementPtr& ATag) override;
  void OnStartTfoot(const TdxHtmlElementPtr& ATag) override;
  void OnEndTbody(const TdxHtmlElementPtr& ATag) override;
  void OnEndThead(const TdxHtmlElementPtr& ATag) override;
  void OnEndTfoot(const TdxHtmlElementPtr& ATag) override;
  void ProcessEnd() override;

 private:
  void CloseAndHandOn(const TdxHtmlElementPtr& ATag);
  void Close(const TdxHtmlElementPtr& ATag);

  TdxHtmlTagNameID FSection;
  TdxHtmlCorrectorTableState* FTable;  // not owned
};

class TdxHtmlCorrectorTableRowState : public TdxHtmlCorrectorStateBase {
 public:
  TdxHtmlCorrectorTableRowState(TdxHtmlCorrector* ACorrector, TdxHtmlElementList* AOutput, bool AFirstRow)
      : TdxHtmlCorrectorStateBase(ACorrector, AOutput), FFirstRow(AFirstRow) {}
  void OnStartTable(const TdxHtmlElementPtr& ATag) override;
  void OnEndTable(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartRow(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartCaption(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndCaption(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndRow(const TdxHtmlElementPtr& ATag) override;
  void OnStartTableCell(const TdxHtmlElementPtr& ATag) override;
  void OnEndTableCell(const TdxHtmlElementPtr& ATag) override;
  void OnOtherElement(const TdxHtmlElementPtr& AElement) override;
  void ProcessEnd() override;

 private:
  void CloseAndHandOn(const TdxHtmlElementPtr& ATag);

  bool FFirstRow;
  bool FHasCells = false;
  std::vector<std::unique_ptr<TdxHtmlElementList>> FOwnOutputs;  // tables opened directly in the row
};

class TdxHtmlCorrectorTableCellState : public TdxHtmlCorrectorStateBase {
 public:
  using TdxHtmlCorrectorStateBase::TdxHtmlCorrectorStateBase;
  void OnStartTable(const TdxHtmlElementPtr& ATag) override;
  void OnOtherElement(const TdxHtmlElementPtr& AElement) override { AddToOutput(AElement); }
  void OnEndTable(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartRow(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndRow(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartTableCell(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartCaption(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndCaption(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndTableCell(const TdxHtmlElementPtr& ATag) override;
  void ProcessEnd() override;

 private:
  void CloseAndHandOn(const TdxHtmlElementPtr& ATag);
};

class TdxHtmlCorrectorTableCaptionState : public TdxHtmlCorrectorStateBase {
 public:
  TdxHtmlCorrectorTableCaptionState(TdxHtmlCorrector* ACorrector, TdxHtmlElementList* AParentOutput)
      : TdxHtmlCorrectorStateBase(ACorrector, &FOwnOutput), FParentOutput(AParentOutput) {}
  void OnOtherElement(const TdxHtmlElementPtr& AElement) override;
  void OnStartTable(const TdxHtmlElementPtr& ATag) override;
  void OnEndTable(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartRow(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndRow(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnStartTableCell(const TdxHtmlElementPtr& ATag) override { CloseAndHandOn(ATag); }
  void OnEndTableCell(const TdxHtmlElementPtr& ATag) override;
  void OnEndCaption(const TdxHtmlElementPtr& ATag) override;
  void ProcessEnd() override;

 private:
  void CloseAndHandOn(const TdxHtmlElementPtr& ATag);

  TdxHtmlElementList FOwnOutput;
  TdxHtmlElementList* FParentOutput;  // not owned: the table's caption list
  bool FEmpty = true;
};

// Puts malformed table markup right before import: every cell in a row, every row in a table
// or section, missing tags made, sections ordered caption, thead, rows, tfoot, everything
// opened closed. Comments are removed, except the clipboard fragment markers.
class TdxHtmlCorrector {
 public:
  // Tables nested deeper than this are read as if their tags were absent (their content stays):
  // every closing table copies its rows into the enclosing list, so unbounded nesting would make
  // the work grow with the square of the page. The rows of such a table join the enclosing table,
  // but a row span written in it reaches no further than the rows it has itself: a span to the end
  // of the enclosing table in each of them would widen that table by a column for each of them.
  static constexpr int32_t MaxTableNesting = 64;

  TdxHtmlCorrector() = default;
  TdxHtmlCorrector(const TdxHtmlCorrector&) = delete;
  TdxHtmlCorrector& operator=(const TdxHtmlCorrector&) = delete;

  TdxHtmlElementList GetCorrectedHtmlElements(const TdxHtmlElementList& AElements, bool& AHtmlTagPresent);
  static String GetText(const TdxHtmlElementList& AElements);

  void ProcessElement(const TdxHtmlElementPtr& AElement);
  void ProcessEnd();
  TdxHtmlCorrectorStateBase* CurrentState() const { return FStates.back(); }

  void StartNewTable(TdxHtmlElementList* AList);
  void StartNewRow(TdxHtmlElementList* AList, bool AFirstRow);
  void StartNewCell(TdxHtmlElementList* AList);
  void StartCaption(TdxHtmlElementList* AList);
  void StartSection(TdxHtmlElementList* AList, TdxHtmlTagNameID ASection, TdxHtmlCorrectorTableState* ATable);

  void ForceOpenTableCell() { ForceTag(TdxHtmlTagNameID::TD, TdxHtmlElementType::OpenTag); }
  void ForceCloseTableCell() { ForceTag(TdxHtmlTagNameID::TD, TdxHtmlElementType::CloseTag); }
  void ForceOpenTableRow() { ForceTag(TdxHtmlTagNameID::TR, TdxHtmlElementType::OpenTag); }
  void ForceCloseTableRow() { ForceTag(TdxHtmlTagNameID::TR, TdxHtmlElementType::CloseTag); }
  void ForceCloseTable() { ForceTag(TdxHtmlTagNameID::Table, TdxHtmlElementType::CloseTag); }
  void ForceOpenCaption() { ForceTag(TdxHtmlTagNameID::Caption, TdxHtmlElementType::OpenTag); }
  void ForceCloseCaption() { ForceTag(TdxHtmlTagNameID::Caption, TdxHtmlElementType::CloseTag); }
  void ForceCloseTag(TdxHtmlTagNameID AName) { ForceTag(AName, TdxHtmlElementType::CloseTag); }

  void AddMisplacedCellContent(const TdxHtmlElementPtr& AElement);
  void AddMisplacedCellContent(const TdxHtmlElementList& AElements);
  void ReturnToPrevStateFromCellState(size_t ALastCellPosition);
  void ReturnToPrevState();
  int32_t OpenTableCount() const { return FOpenTableCount; }
  // Whether a table tag is read as a tag or, past the nesting limit, dropped.
  bool AcceptTableTag(TdxHtmlElementType AType);

 private:
  void ForceTag(TdxHtmlTagNameID AName, TdxHtmlElementType AType);
  // The element as it goes on: inside a dropped table its rows are counted, and a cell with a
  // row span goes on as a copy whose span is cut to the table's rows when the table ends.
  TdxHtmlElementPtr TrackDroppedTableRows(const TdxHtmlElementPtr& AElement);
  void CloseDroppedTable();
  template <typename TState, typename... TArgs>
  TState* Push(TArgs&&... AArgs);

  std::vector<TdxHtmlCorrectorStateBase*> FStates;  // not owned
  std::vector<std::unique_ptr<TdxHtmlCorrectorStateBase>> FStatesStorage;
  TdxHtmlCorrectorTableStateBase* FLastOpenedTableState = nullptr;  // not owned
  int32_t FOpenTableCount = 0;
  // The tables dropped for their depth that are open, the innermost last.
  struct TDroppedTable {
    int32_t Rows = 0;
    std::vector<std::pair<std::shared_ptr<TdxTag>, int32_t>> SpanningCells;  // with their row
  };
  std::vector<TDroppedTable> FDroppedTables;
  // The page's elements that went on as such copies, with their copies.
  std::vector<std::pair<const TdxHtmlElement*, TdxHtmlElementPtr>> FCopiedElements;
};
