#pragma once

#include <cstdint>
#include <functional>

#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetCustomTableViewHelper.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

enum class TdxSpreadSheetTableViewMergedCellsConflictResolution : uint8_t {
  mccrShowConfirmation,
  mccrUnmergeAllAffectedCells,
  mccrRaiseException
};

// Asks the user a yes-or-no question (OK and Cancel). The user interface installs it; without
// one every confirmation counts as refused, so nothing changes behind the user's back.
using TdxSpreadSheetConfirmationHandler = std::function<bool(const String& AMessage)>;
void dxSpreadSheetSetConfirmationHandler(TdxSpreadSheetConfirmationHandler AHandler);
bool dxSpreadSheetConfirm(const String& AMessage);

class TdxSpreadSheetCellStyles;
class TdxSpreadSheetCellStyleHandle;

// The style of a cell or item inserted between B and F (either may be none) whose own style is
// ATarget: B's style, with B's far border as its near border on the first inserted index and F's
// near border as its far border on the last; other borders of B stay only when both B and F draw
// one towards the inserted block.
TdxSpreadSheetCellStyleHandle* dxSpreadSheetCalculateInsertedStyle(
    TdxSpreadSheetCellStyles& AStyles, const TdxSpreadSheetCellStyleHandle* ATarget,
    const TdxSpreadSheetCellStyleHandle* B, const TdxSpreadSheetCellStyleHandle* F, bool AIsFirst,
    bool AIsLast, bool AHorizontal);

// A floating object that keeps its pixel place through an operation on cells.
struct TdxSpreadSheetFixedContainer {
  TdxSpreadSheetContainer* Container;  // not owned
  TRect Bounds;
  TdxSpreadSheetContainerAnchorType AnchorType;
};

// Inserts or deletes cells, whole rows or whole columns: the cells and items move, merged areas
// and formula references follow, and the whole operation is one undo step. Moves of cells,
// rows and columns record their own commands; the reference updates are recorded around them
// (see the two reference commands in the source).
class TdxSpreadSheetTableViewCellsModificationHelper : public TdxSpreadSheetCustomTableViewHelper {
 public:
  TdxSpreadSheetTableViewCellsModificationHelper(
      TdxSpreadSheetTableView* AView, TdxSpreadSheetCellsModification AModification,
      TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution);

  // A refused confirmation ends the operation silently; other failures reach the caller.
  void Process(const TRect& AArea);

  const TRect& Area() const { return FArea; }
  const TRect& MovableArea() const { return FMovableArea; }
  TdxSpreadSheetCellsModification Modification() const { return FModification; }

 protected:
  virtual bool IsInsert() const = 0;
  void PrepareArea(const TRect& AArea);
  void ProcessPreparedArea();
  // Raises the data-loss error when non-blank cells or styled items would be pushed off the grid.
  void CheckDataLoss(bool ARows, int32_t AFirst, int32_t ACrossFirst, int32_t ACrossLast);
  void CheckMergedCells();
  void UpdateFormulaReferences();
  void AdjustMergedCells(int32_t ADelta);
  void ShiftCells(int32_t ADelta);
  // Outline groups, print options and the styles of inserted cells follow the shift.
  void AdjustSheetObjects(int32_t ADelta);
  bool IsContainerFixed(TdxSpreadSheetContainer* AContainer) const;
  // Objects anchored in a deleted area move their anchors out of it, or go with it.
  void AdjustContainersInDeletedArea();

  TRect FArea = cxInvalidRect;
  TRect FMovableArea = cxInvalidRect;
  TdxSpreadSheetCellsModification FModification;
  bool FIsHorizontalShifting = false;
  TdxSpreadSheetTableViewMergedCellsConflictResolution FMergedCellsConflictResolution;
  std::vector<TdxSpreadSheetFixedContainer> FFixedContainers;
};

class TdxSpreadSheetTableViewInsertCellsHelper : public TdxSpreadSheetTableViewCellsModificationHelper {
 public:
  using TdxSpreadSheetTableViewCellsModificationHelper::TdxSpreadSheetTableViewCellsModificationHelper;

 protected:
  bool IsInsert() const override { return true; }
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
};

class TdxSpreadSheetTableViewDeleteCellsHelper : public TdxSpreadSheetTableViewCellsModificationHelper {
 public:
  using TdxSpreadSheetTableViewCellsModificationHelper::TdxSpreadSheetTableViewCellsModificationHelper;

 protected:
  bool IsInsert() const override { return false; }
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
};

// Moves a block of cells to another place of the same sheet: what stood at the target is
// cleared, formulas that read the block read it at its new place, merged areas inside the block
// go along and those the block or the target cut are removed. One undo step.
class TdxSpreadSheetTableViewMoveCellsModificationHelper : public TdxSpreadSheetCustomTableViewHelper {
 public:
  using TdxSpreadSheetCustomTableViewHelper::TdxSpreadSheetCustomTableViewHelper;
  // ATargetPoint: the target's top-left cell (column, row). Raises the sheet's protection or
  // array error when the source or target may not change.
  void Process(const TRect& AArea, const TPoint& ATargetPoint);

 protected:
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void ProcessCore();
  bool IsContainerFixed(TdxSpreadSheetContainer* AContainer) const;

  TRect FSourceArea = cxInvalidRect;
  TRect FTargetArea = cxInvalidRect;
};

// The worksheet's entry points. The user's commands ask before they unmerge; the programmatic
// row and column forms raise instead.
void dxSpreadSheetInsertCells(TdxSpreadSheetTableView* AView, const TRect& AArea,
                              TdxSpreadSheetCellsModification AModification,
                              TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution =
                                  TdxSpreadSheetTableViewMergedCellsConflictResolution::mccrShowConfirmation);
void dxSpreadSheetDeleteCells(TdxSpreadSheetTableView* AView, const TRect& AArea,
                              TdxSpreadSheetCellsModification AModification,
                              TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution =
                                  TdxSpreadSheetTableViewMergedCellsConflictResolution::mccrShowConfirmation);
void dxSpreadSheetMoveCells(TdxSpreadSheetTableView* AView, const TRect& AArea, const TPoint& ATargetPoint);
void dxSpreadSheetInsertRows(TdxSpreadSheetTableView* AView, int32_t AStartRow, int32_t ACount);
void dxSpreadSheetDeleteRows(TdxSpreadSheetTableView* AView, int32_t AStartRow, int32_t ACount);
void dxSpreadSheetInsertColumns(TdxSpreadSheetTableView* AView, int32_t AStartColumn, int32_t ACount);
void dxSpreadSheetDeleteColumns(TdxSpreadSheetTableView* AView, int32_t AStartColumn, int32_t ACount);
