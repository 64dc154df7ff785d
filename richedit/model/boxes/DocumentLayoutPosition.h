#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/BoxBase.h"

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
template <typename T>
class TdxReferencedObjectList;
class TdxFloatingObjectBox;
class TdxRow;
class TdxRowCollection;
class TdxBoxCollection;
class TdxFloatingObjectAnchorRun;
class TdxCharacterBoxCollection;
class TdxTableCellViewInfo;
class TdxTableRowViewInfoBase;
class TdxTableViewInfo;
class TdxTextBoxContentType;

// A table cell view info against a log position: 1 when the position lies before the cell's
// first paragraph, -1 after the end of its last one, 0 inside.
class TdxTableCellViewInfoAndLogPositionComparable {
 public:
  TdxTableCellViewInfoAndLogPositionComparable(TdxCustomPieceTable* APieceTable, int32_t ALogPosition)
      : FPieceTable(APieceTable), FLogPosition(ALogPosition) {}
  int32_t CompareTo(const TdxTableCellViewInfo& ACell) const;

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FLogPosition;
};

// A table view info against a log position: 1 when the position lies before the table's first
// cell, else -1; the search never stops on a table, it only finds where the position could lie.
class TdxTableViewInfoAndLogPositionComparable {
 public:
  TdxTableViewInfoAndLogPositionComparable(TdxCustomPieceTable* APieceTable, int32_t ALogPosition)
      : FPieceTable(APieceTable), FLogPosition(ALogPosition) {}
  // The log position of the first paragraph of the first cell, and the end of the last cell's
  // last paragraph.
  int32_t GetFirstPosition(const TdxTableViewInfo& ATable) const;
  int32_t GetLastPosition(const TdxTableViewInfo& ATable) const;
  int32_t CompareTo(const TdxTableViewInfo& ATable) const;

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FLogPosition;
};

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
  TdxTableCellViewInfo* TableCell() const { return FTableCell.Get(); }
  void SetTableCell(TdxTableCellViewInfo* AValue);
  // A table row that callers such as hit testing found; it keeps its table view info alive.
  TdxTableRowViewInfoBase* TableRow() const { return FTableRow.Get(); }
  void SetTableRow(TdxTableRowViewInfoBase* AValue);
  TdxRow* Row() const { return FRow.Get(); }
  void SetRow(TdxRow* AValue);
  TdxBox* Box() const { return FBox; }
  void SetBox(TdxBox* AValue) { FBox = AValue; }
  TdxCharacterBox* Character() const { return FCharacter.Get(); }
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
  virtual int32_t FindCharacterIndex(const TdxCharacterBoxCollection& ACharacters, int32_t AStart,
                                     int32_t AEnd) const;
  int32_t FindCharacterIndex(const TdxCharacterBoxCollection& ACharacters) const;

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
  // The character box of the found box, from a detail row the document layout builds for it.
  virtual TdxLayoutDetailsLevel UpdateCharacterRecursive(TdxRow* ARow, int32_t AStartIndex,
                                                         TdxLayoutDetailsLevel ALevel);
  // The cell view info among the column's tables that holds the position; none outside tables.
  TdxTableCellViewInfo* FindTableCell(TdxColumn* AColumn) const;

 private:
  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxCustomPieceTable* FPieceTable;    // not owned
  int32_t FLogPosition;
  TdxLayoutDetailsLevel FDetailsLevel = TdxLayoutDetailsLevel::None;
  TdxPage* FPage = nullptr;                   // not owned
  TdxPage* FFloatingObjectBoxPage = nullptr;  // not owned
  TdxPageArea* FPageArea = nullptr;           // not owned
  TdxColumn* FColumn = nullptr;               // not owned
  TdxRefPtr<TdxRow> FRow;
  TdxBox* FBox = nullptr;  // not owned
  TdxRefPtr<TdxCharacterBox> FCharacter;
  TdxRefPtr<TdxTableCellViewInfo> FTableCell;
  TdxRefPtr<TdxTableRowViewInfoBase> FTableRow;
  TdxRefPtr<TdxTableViewInfo> FTableRowTableViewInfo;  // FTableRow's, held with it
  int32_t FLeftOffset = 0;
  int32_t FRightOffset = 0;
  bool FSuppressSuspendFormatting = false;
};

// A position in a header or footer, whose content is laid out on every page that shows it: the
// page is the preferred one when it shows this header or footer, else the last page that does.
class TdxHeaderFooterDocumentLayoutPosition : public TdxDocumentLayoutPosition {
 public:
  TdxHeaderFooterDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout, TdxCustomPieceTable* APieceTable,
                                        int32_t ALogPosition, int32_t APreferredPageIndex)
      : TdxDocumentLayoutPosition(ADocumentLayout, ALogPosition, APieceTable),
        FPreferredPageIndex(APreferredPageIndex) {}
  int32_t PreferredPageIndex() const { return FPreferredPageIndex; }
  void SetPreferredPageIndex(int32_t AValue) { FPreferredPageIndex = AValue; }

 protected:
  std::unique_ptr<TdxDocumentLayoutPosition> CreateEmptyClone() const override;
  TdxPage* FindPage(TdxPageCollection& APages, int32_t AStartIndex) const override;
  // Only the page's header or footer of this piece table.
  TdxPageArea* FindPageArea(TdxPage* APage, int32_t AStartIndex) const override;
  virtual TdxPage* FindHeaderFooterPage(TdxPageCollection& APages) const;
  virtual bool PageContainsHeaderFooter(const TdxPage& APage) const;
  virtual TdxPage* FindLastHeaderFooterPage(TdxPageCollection& APages) const;

 private:
  int32_t FPreferredPageIndex;
};

// A position in a text box's text: the page is the page of the text box's anchor (the preferred
// one for an anchor in a header or footer), the page area the first one of the text box's own
// layout on that page.
class TdxTextBoxDocumentLayoutPosition : public TdxDocumentLayoutPosition {
 public:
  TdxTextBoxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout,
                                   TdxTextBoxContentType* ATextBoxContentType, int32_t ALogPosition,
                                   int32_t APreferredPageIndex);
  TdxTextBoxContentType* TextBoxContentType() const { return FTextBoxContentType; }
  int32_t PreferredPageIndex() const { return FPreferredPageIndex; }
  // The anchor's piece table while the page is searched, the text box's otherwise.
  TdxCustomPieceTable* PieceTable() const override;
  int32_t LogPosition() const override;
  bool GetUseLastAvailablePosition() const override { return FUseLastAvailablePosition; }
  void SetUseLastAvailablePosition(bool AValue) override { FUseLastAvailablePosition = AValue; }
  int32_t FindPageIndex(const TdxPageCollection& APages, int32_t AStart, int32_t AEnd) const override;

 protected:
  std::unique_ptr<TdxDocumentLayoutPosition> CreateEmptyClone() const override;
  TdxPageArea* FindPageArea(TdxPage* APage, int32_t AStartIndex) const override;
  virtual TdxPageArea* FindTextBoxPageArea(
      const TdxReferencedObjectList<TdxFloatingObjectBox>& AFloatingObjects,
      const TdxFloatingObjectAnchorRun* AAnchorRun) const;

 private:
  TdxTextBoxContentType* FTextBoxContentType;  // not owned
  int32_t FPreferredPageIndex;
  bool FUseLastAvailablePosition = false;
  // Set while the pages are searched by the anchor's place.
  mutable TdxCustomPieceTable* FAnchorPieceTable = nullptr;  // not owned
  mutable int32_t FAnchorLogPosition = 0;
};
