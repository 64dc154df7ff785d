#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/Row.h"

class TdxParagraphFrameBoxCollection;
class TdxTableCellViewInfo;
class TdxTableViewInfo;
class TdxTableViewInfoCollection;

// One text column of a page area: its rows from top to bottom and the columns of the tables
// nested in cells of the tables laid out in it.
class TdxColumn : public TdxNoPositionBox {
 public:
  TdxColumn();
  ~TdxColumn() override;

  TdxBoxList& Children() { return FChildren; }
  // The rows from top to bottom; a table cell's column answers its parent's rows.
  virtual TdxRowCollection& Rows() { return FRows; }
  virtual const TdxRowCollection& Rows() const { return FRows; }
  // The outermost column of a nested cell's column; a text column is its own.
  virtual TdxColumn* TopLevelColumn() { return this; }
  virtual TdxRowCollection& GetOwnRows() { return Rows(); }
  bool IsEmpty() const { return Rows().Empty(); }
  // The view infos of every table laid out in the column, nested ones included; made on first use.
  TdxTableViewInfoCollection& Tables();
  TdxTableViewInfoCollection* InnerTables() const { return FTables.get(); }
  bool ShouldProcessTables() const;
  // The frames anchored in the column, in increasing paragraph index; made on first use.
  TdxParagraphFrameBoxCollection& ParagraphFrames();
  TdxParagraphFrameBoxCollection* InnerParagraphFrames() const { return FParagraphFrames.get(); }
  void ClearInvalidatedParagraphFrames(int32_t AFrom);
  void ClearInvalidatedParagraphFramesCore(int32_t AFrom, int32_t ATo);
  // Drops the rows and frames the cell's content was laid out in.
  void RemoveTableCellViewInfoContent(TdxTableCellViewInfo* ACell);
  void RemoveTableViewInfoWithContent(TdxTableViewInfo* ATableViewInfo);
  // Drops the view infos that hold no cell once their empty cells are gone; the first stays.
  void RemoveEmptyTableViewInfos();

  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::Column; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactColumn; }
  // An empty column reports the largest positions, so that searches pass over it.
  TdxFormatterPosition GetFirstFormatterPosition() const override;
  TdxFormatterPosition GetLastFormatterPosition() const override;
  TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const override;
  TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const override;
  void MoveVertically(int32_t ADeltaY) override;
  TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const override;
  String GetText(TdxCustomPieceTable* ATable) const override;
  TdxBox* CreateBox() const override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;

 private:
  TdxBoxList FChildren;
  TdxRowCollection FRows;
  std::unique_ptr<TdxTableViewInfoCollection> FTables;
  std::unique_ptr<TdxParagraphFrameBoxCollection> FParagraphFrames;
};

// The columns of a page area from left to right.
class TdxColumnCollection : public TdxBoxCollectionBase<TdxColumn> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};
