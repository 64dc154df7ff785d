#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/BoxBase.h"

class TdxBox;
class TdxCharacterBox;
class TdxColumn;
class TdxColumnCollection;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxPage;
class TdxPageArea;
class TdxPageAreaCollection;
class TdxPageCollection;
class TdxRow;
class TdxRowCollection;
class TdxBoxCollection;
class TdxTableCellViewInfo;

// A place in the layout tree: the page, page area, column, table cell, row and box that hold a
// log position of a piece table, found down to DetailsLevel. Update searches only as deep as it
// is asked and keeps what it found, so a deeper request continues from there. The row and the
// table cell are held by counted references.
class TdxDocumentLayoutPosition {
 public:
  TdxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout, int32_t ALogPosition,
                            TdxCustomPieceTable* APieceTable);
  virtual ~TdxDocumentLayoutPosition();
  TdxDocumentLayoutPosition(const TdxDocumentLayoutPosition&) = delete;
  TdxDocumentLayoutPosition& operator=(const TdxDocumentLayoutPosition&) = delete;

  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  virtual TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  virtual int32_t LogPosition() const { return FLogPosition; }
  // Moves the position without invalidating what was found: callers invalidate as needed.
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  TdxLayoutDetailsLevel DetailsLevel() const { return FDetailsLevel; }
  void SetDetailsLevel(TdxLayoutDetailsLevel AValue) { FDetailsLevel = AValue; }
  // Raises the level to ALevel when it is lower.
  TdxDocumentLayoutPosition& IncreaseDetailsLevel(TdxLayoutDetailsLevel ALevel);
  bool IsValid(TdxLayoutDetailsLevel ALevel) const { return FDetailsLevel >= ALevel; }
  void Invalidate() { FDetailsLevel = TdxLayoutDetailsLevel::None; }

  TdxPage* Page() const { return FPage; }
  void SetPage(TdxPage* AValue) { FPage = AValue; }
  TdxPage* FloatingObjectBoxPage() const { return FFloatingObjectBoxPage; }
  void SetFloatingObjectBoxPage(TdxPage* AValue) { FFloatingObjectBoxPage = AValue; }
  TdxPageArea* PageArea() const { return FPageArea; }
  void SetPageArea(TdxPageArea* AValue) { FPageArea = AValue; }
  TdxColumn* Column() const { return FColumn; }
  void SetColumn(TdxColumn* AValue) { FColumn = AValue; }
  TdxTableCellViewInfo* TableCell() const { return FTableCell; }
  void SetTableCell(TdxTableCellViewInfo* AValue);
  TdxRow* Row() const { return FRow; }
  void SetRow(TdxRow* AValue);
  TdxBox* Box() const { return FBox; }
  void SetBox(TdxBox* AValue) { FBox = AValue; }
  TdxCharacterBox* Character() const { return FCharacter; }
  void SetCharacter(TdxCharacterBox* AValue);
  int32_t LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int32_t AValue) { FLeftOffset = AValue; }
  int32_t RightOffset() const { return FRightOffset; }
  void SetRightOffset(int32_t AValue) { FRightOffset = AValue; }
  bool SuppressSuspendFormatting() const { return FSuppressSuspendFormatting; }
  void SetSuppressSuspendFormatting(bool AValue) { FSuppressSuspendFormatting = AValue; }

  // Valid up to ALevel afterwards, searching only what is not valid yet.
  bool Update(TdxPageCollection& APages, TdxLayoutDetailsLevel ALevel);
  bool Update(TdxPageCollection& APages, TdxLayoutDetailsLevel ALevel, bool AUseLastAvailablePosition);
  virtual void CopyFrom(const TdxDocumentLayoutPosition& ASource);
  // Takes the level and only the fields valid at it.
  void CopyFrom(const TdxDocumentLayoutPosition& ASource, TdxLayoutDetailsLevel ALevel);
  std::unique_ptr<TdxDocumentLayoutPosition> Clone() const;

  virtual bool GetUseLastAvailablePosition() const { return false; }
  virtual void SetUseLastAvailablePosition(bool) {}

  // The searches of one level, over a range or a whole list; exposed for hit testing.
  virtual int32_t FindPageIndex(const TdxPageCollection& APages, int32_t AStart, int32_t AEnd) const;
  int32_t FindPageIndex(const TdxPageCollection& APages) const;
  virtual int32_t FindPageAreaIndex(const TdxPageAreaCollection& AAreas, int32_t AStart, int32_t AEnd) const;
  int32_t FindPageAreaIndex(const TdxPageAreaCollection& AAreas) const;
  virtual int32_t FindColumnIndex(const TdxColumnCollection& AColumns, int32_t AStart, int32_t AEnd) const;
  int32_t FindColumnIndex(const TdxColumnCollection& AColumns) const;
  virtual int32_t FindRowIndex(const TdxRowCollection& ARows, int32_t AStart, int32_t AEnd) const;
  int32_t FindRowIndex(const TdxRowCollection& ARows) const;
  virtual int32_t FindBoxIndex(const TdxBoxCollection& ABoxes, int32_t AStart, int32_t AEnd) const;
  int32_t FindBoxIndex(const TdxBoxCollection& ABoxes) const;

 protected:
  virtual std::unique_ptr<TdxDocumentLayoutPosition> CreateEmptyClone() const;
  virtual void BeginUpdate() {}
  virtual void OnRowLookup(TdxPage*) {}
  virtual void OnPageAreaFound(TdxPageArea*) {}
  virtual TdxLayoutDetailsLevel UpdateCore(TdxPageCollection& APages, TdxLayoutDetailsLevel ALevel);
  virtual TdxLayoutDetailsLevel UpdatePageRecursive(TdxPageCollection& APages, int32_t AStartIndex,
                                                    TdxLayoutDetailsLevel ALevel);
  virtual TdxPage* FindPage(TdxPageCollection& APages, int32_t AStartIndex) const;
  virtual TdxLayoutDetailsLevel UpdatePageAreaRecursive(TdxPage* APage, int32_t AStartIndex,
                                                        TdxLayoutDetailsLevel ALevel);
  virtual TdxPageArea* FindPageArea(TdxPage* APage, int32_t AStartIndex) const;
  virtual TdxLayoutDetailsLevel UpdateColumnRecursive(TdxColumnCollection& AColumns, int32_t AStartIndex,
                                                      TdxLayoutDetailsLevel ALevel);
  virtual TdxLayoutDetailsLevel UpdateCellRecursive(TdxColumn* AColumn, TdxLayoutDetailsLevel ALevel);
  virtual TdxLayoutDetailsLevel UpdateRowRecursive(TdxRowCollection& ARows, int32_t AStartIndex,
                                                   TdxLayoutDetailsLevel ALevel);
  virtual TdxLayoutDetailsLevel UpdateBoxRecursive(TdxRow* ARow, int32_t AStartIndex,
                                                   TdxLayoutDetailsLevel ALevel);
  // The cell view info among the column's tables that holds the position; none outside tables.
  TdxTableCellViewInfo* FindTableCell(TdxColumn* AColumn) const;

 private:
  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxCustomPieceTable* FPieceTable;    // not owned
  int32_t FLogPosition;
  TdxLayoutDetailsLevel FDetailsLevel = TdxLayoutDetailsLevel::None;
  TdxPage* FPage = nullptr;                    // not owned
  TdxPage* FFloatingObjectBoxPage = nullptr;   // not owned
  TdxPageArea* FPageArea = nullptr;            // not owned
  TdxColumn* FColumn = nullptr;                // not owned
  TdxRow* FRow = nullptr;                      // counted
  TdxBox* FBox = nullptr;                      // not owned
  TdxCharacterBox* FCharacter = nullptr;       // counted
  TdxTableCellViewInfo* FTableCell = nullptr;  // counted
  int32_t FLeftOffset = 0;
  int32_t FRightOffset = 0;
  bool FSuppressSuspendFormatting = false;
};
