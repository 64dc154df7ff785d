#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TdxColumn;
class TdxPageController;
class TdxParagraph;
class TdxRow;
class TdxRowsController;
enum class TdxCanFitCurrentRowToColumnResult : uint8_t;

// One level of the tables controller's stack: outside any table, or inside one table.
class TdxTablesControllerStateBase {
 public:
  explicit TdxTablesControllerStateBase(class TdxTablesController* ATablesController)
      : FTablesController(ATablesController) {}
  virtual ~TdxTablesControllerStateBase() = default;
  TdxTablesController* TablesController() const { return FTablesController; }

  virtual void EnsureCurrentCell(TdxParagraph* AParagraph) = 0;
  virtual void UpdateCurrentCellBottom(int32_t ABottom) = 0;
  virtual void EndParagraph(TdxRow* ALastRow) = 0;
  virtual void BeforeMoveRowToNextColumn() = 0;
  virtual void AfterMoveRowToNextColumn() = 0;
  virtual void UpdateCurrentCellHeight(TdxRow* ARow) = 0;
  virtual TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                              TdxColumn* AColumn) = 0;
  virtual TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                           TdxColumn* AColumn) = 0;
  virtual void OnCurrentRowFinished() = 0;

 private:
  TdxTablesController* FTablesController;  // not owned
};

// Outside any table: a row fits while its bottom stays inside the column, and the first row of
// a column always fits so that a row taller than a page still moves the layout on.
class TdxTablesControllerNoTableState : public TdxTablesControllerStateBase {
 public:
  using TdxTablesControllerStateBase::TdxTablesControllerStateBase;
  void EnsureCurrentCell(TdxParagraph*) override {}
  void UpdateCurrentCellBottom(int32_t) override {}
  void EndParagraph(TdxRow*) override {}
  void BeforeMoveRowToNextColumn() override {}
  void AfterMoveRowToNextColumn() override {}
  void UpdateCurrentCellHeight(TdxRow*) override {}
  TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                      TdxColumn* AColumn) override;
  TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                   TdxColumn* AColumn) override;
  void OnCurrentRowFinished() override {}
};

// The stack of table states the rows controller forwards its notifications to. The bottom is
// always the no-table state; table states are pushed by the table layout, which builds on this.
class TdxTablesController {
 public:
  TdxTablesController(TdxPageController* APageController, TdxRowsController* ARowsController);
  virtual ~TdxTablesController();
  TdxTablesController(const TdxTablesController&) = delete;
  TdxTablesController& operator=(const TdxTablesController&) = delete;

  TdxPageController* PageController() const { return FPageController; }
  TdxRowsController* RowsController() const { return FRowsController; }
  TdxTablesControllerStateBase* State() const { return FStates.back().get(); }
  bool IsInsideTable() const { return FStates.size() > 1; }

  void BeginParagraph(TdxParagraph* AParagraph);
  void EndParagraph(TdxRow* ALastRow);
  void UpdateCurrentCellBottom(int32_t ABottom);
  void UpdateCurrentCellHeight();
  void OnCurrentRowFinished();
  void BeforeMoveRowToNextColumn();
  void AfterMoveRowToNextColumn();
  void BeforeMoveRowToNextPage() {}
  void AfterMoveRowToNextPage() {}
  TdxCanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t ALastTextRowBottom, TdxColumn* AColumn);
  TdxCanFitCurrentRowToColumnResult CanFitFloatingObjectInTableRow(int32_t ABottom, TdxColumn* AColumn);
  void LeaveCurrentTableCore();
  void ReturnToPrevState();
  virtual void ClearInvalidatedContent() { ResetStates(); }
  virtual void Reset() { ResetStates(); }

 protected:
  void ResetStates();

 private:
  TdxPageController* FPageController;  // not owned
  TdxRowsController* FRowsController;  // not owned
  std::vector<std::unique_ptr<TdxTablesControllerStateBase>> FStates;
};
