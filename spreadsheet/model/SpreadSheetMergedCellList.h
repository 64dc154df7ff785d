#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetHistory.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetMergedCellList;
class TdxSpreadSheetTableView;

// One merged range of a worksheet: an area of inclusive cell indexes, always normalised and
// clamped to the grid.
class TdxSpreadSheetMergedCell {
 public:
  const TRect& Area() const { return FArea; }
  TdxSpreadSheetMergedCellList* Owner() const { return FOwner; }
  TdxSpreadSheetTableView* View() const;
  TdxSpreadSheetMergedCell* Next() const;
  TdxSpreadSheetMergedCell* Prev() const;
  // The existing cell at the area's top-left corner, or none.
  TdxSpreadSheetCell* ActiveCell() const;

  bool Contains(int32_t ARow, int32_t AColumn) const { return dxSpreadSheetContains(FArea, ARow, AColumn); }
  bool Intersects(const TRect& AArea) const;

 private:
  friend class TdxSpreadSheetMergedCellList;
  TdxSpreadSheetMergedCell(TdxSpreadSheetMergedCellList* AOwner, const TRect& AArea)
      : FOwner(AOwner), FArea(AArea) {}

  TdxSpreadSheetMergedCellList* FOwner;  // not owned
  TRect FArea;
  std::list<std::unique_ptr<TdxSpreadSheetMergedCell>>::iterator FPosition;
};

using TdxSpreadSheetMergedCellEnumProc = std::function<void(TdxSpreadSheetMergedCell*)>;

// The merged ranges of a worksheet in the order they were added, with an index by row so that
// the range covering a cell is found without walking the whole list. Areas never overlap when
// they come through Add outside reading and undo or redo: Add removes what the new area meets.
class TdxSpreadSheetMergedCellList {
 public:
  explicit TdxSpreadSheetMergedCellList(TdxSpreadSheetTableView* AView);
  ~TdxSpreadSheetMergedCellList();
  TdxSpreadSheetMergedCellList(const TdxSpreadSheetMergedCellList&) = delete;
  TdxSpreadSheetMergedCellList& operator=(const TdxSpreadSheetMergedCellList&) = delete;

  TdxSpreadSheetTableView* View() const { return FView; }
  int32_t Count() const { return FCount; }
  TdxSpreadSheetMergedCell* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TdxSpreadSheetMergedCell* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  // A walk from the first item: meant for rare use.
  TdxSpreadSheetMergedCell* GetItem(int32_t AIndex) const;

  // Merges an area; a single cell or an invalid area is ignored (none is returned).
  TdxSpreadSheetMergedCell* Add(const TRect& AArea);
  // A sheet-local A1 range such as "B2:D4"; an invalid text raises EdxSpreadSheetError.
  TdxSpreadSheetMergedCell* Add(const String& AArea);
  // Adds an area whose cells stay as they are: a merged block that moved keeps its values and
  // styles where they were inside it, since it was joined where it came from.
  TdxSpreadSheetMergedCell* AddMoved(const TRect& AArea);
  void Clear();
  void Delete(TdxSpreadSheetMergedCell* ACell);
  void DeleteItemsInArea(const TRect& AArea, bool AEnclosedItemsOnly = false);
  // Gives a merged cell another area (insert and delete of cells move and resize merged ranges);
  // recorded for undo. An area that is no longer valid or only one cell removes the merged cell.
  void ChangeArea(TdxSpreadSheetMergedCell* ACell, const TRect& AArea);

  TdxSpreadSheetMergedCell* FindCell(int32_t ARow, int32_t AColumn);
  // The covering merged cell's area, or the one-cell area when none covers the cell.
  TRect ExpandArea(int32_t AColumn, int32_t ARow);
  TRect CheckCell(int32_t ARow, int32_t AColumn) { return ExpandArea(AColumn, ARow); }
  // The area grown until no merged range that covers one of its edge columns sticks out of it.
  TRect ExpandArea(const TRect& AArea);
  bool HasItemsInArea(const TRect& AArea) const;
  // Every merged cell that meets AArea, each once.
  void Extract(const TRect& AArea, std::vector<TdxSpreadSheetMergedCell*>& ADest) const;
  // Each merged cell that meets the area, once, in the order of the list.
  void EnumCells(const TdxSpreadSheetMergedCellEnumProc& AProc) const;
  void EnumCells(const TRect& AArea, const TdxSpreadSheetMergedCellEnumProc& AProc) const;

 private:
  friend class TdxSpreadSheetMergedCell;
  friend class TdxSpreadSheetHistoryMergeCellsCommand;
  // The list's own steps without undo recording or consolidation (undo and redo use them).
  TdxSpreadSheetMergedCell* AddCore(const TRect& AArea);
  TdxSpreadSheetMergedCell* AddArea(const TRect& AArea, bool AJoinCells);
  void DeleteCore(TdxSpreadSheetMergedCell* ACell);
  void SetAreaCore(TdxSpreadSheetMergedCell* ACell, const TRect& AArea);
  TdxSpreadSheetMergedCell* FindByArea(const TRect& AArea) const;
  void IndexAdd(TdxSpreadSheetMergedCell* ACell);
  void IndexRemove(TdxSpreadSheetMergedCell* ACell);
  void RecordChange(const TRect& AOldArea, const TRect& ANewArea);
  void Changed();
  void ResetCaches();

  TdxSpreadSheetTableView* FView;  // not owned
  int32_t FCount = 0;
  bool FIsDeleting = false;
  std::list<std::unique_ptr<TdxSpreadSheetMergedCell>> FItems;
  // The row index. Ranges of many rows (whole columns above all) would need a row list per row;
  // they go to a short list of their own that lookups walk, so memory stays bounded.
  std::map<int32_t, std::vector<TdxSpreadSheetMergedCell*>> FRows;
  std::vector<TdxSpreadSheetMergedCell*> FTallCells;
  TdxSpreadSheetMergedCell* FCachedCell = nullptr;
  TPoint FCachedPoint{-1, -1};
  TRect FCachedSourceArea = cxInvalidRect;
  TRect FCachedExpandedArea = cxInvalidRect;
};

// A merged range added, removed or given another area. Found again by its area (merged areas
// of a list do not overlap), so the command holds no pointer into the list.
class TdxSpreadSheetHistoryMergeCellsCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  // AOldArea invalid: the range was added; ANewArea invalid: it was removed.
  TdxSpreadSheetHistoryMergeCellsCommand(TdxSpreadSheetTableView* AView, const TRect& AOldArea,
                                         const TRect& ANewArea)
      : FView(AView), FOldArea(AOldArea), FNewArea(ANewArea) {}
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override { Exchange(FNewArea, FOldArea); }
  void Redo() override { Exchange(FOldArea, FNewArea); }

 private:
  void Exchange(const TRect& AFrom, const TRect& ATo);
  TdxSpreadSheetTableView* FView;  // not owned
  TRect FOldArea;
  TRect FNewArea;
};
