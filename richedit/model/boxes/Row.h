#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/SimpleRow.h"

class TdxTableCellViewInfo;

// The rarely used content of a row of the full layout, each collection made on first use.
class TdxRowExtendedBoxes : public TdxSimpleRowExtendedBoxes {
 public:
  ~TdxRowExtendedBoxes() override;

  TdxVisitableDocumentIntervalBoxCollection& BookmarkBoxes() { return Ensure(FBookmarkBoxes); }
  TdxVisitableDocumentIntervalBoxCollection& CommentBoxes() { return Ensure(FCommentBoxes); }
  TdxHighlightAreaCollection& CommentHighlightAreas() { return Ensure(FCommentHighlightAreas); }
  TdxHighlightAreaCollection& FieldHighlightAreas() { return Ensure(FFieldHighlightAreas); }
  TdxVisitableDocumentIntervalBoxCollection& RangePermissionBoxes() { return Ensure(FRangePermissionBoxes); }
  TdxHighlightAreaCollection& RangePermissionHighlightAreas() {
    return Ensure(FRangePermissionHighlightAreas);
  }

  TdxVisitableDocumentIntervalBoxCollection* InnerBookmarkBoxes() const { return FBookmarkBoxes.get(); }
  TdxVisitableDocumentIntervalBoxCollection* InnerCommentBoxes() const { return FCommentBoxes.get(); }
  TdxHighlightAreaCollection* InnerCommentHighlightAreas() const { return FCommentHighlightAreas.get(); }
  TdxHighlightAreaCollection* InnerFieldHighlightAreas() const { return FFieldHighlightAreas.get(); }
  TdxVisitableDocumentIntervalBoxCollection* InnerRangePermissionBoxes() const {
    return FRangePermissionBoxes.get();
  }
  TdxHighlightAreaCollection* InnerRangePermissionHighlightAreas() const {
    return FRangePermissionHighlightAreas.get();
  }

  void ClearFieldHighlightAreas() { FFieldHighlightAreas.reset(); }
  void ClearRangePermissionHighlightAreas() { FRangePermissionHighlightAreas.reset(); }
  void ClearCommentHighlightAreas() { FCommentHighlightAreas.reset(); }
  void ClearBookmarkBoxes() { FBookmarkBoxes.reset(); }
  void ClearRangePermissionBoxes() { FRangePermissionBoxes.reset(); }
  void ClearCommentBoxes() { FCommentBoxes.reset(); }

 private:
  std::unique_ptr<TdxVisitableDocumentIntervalBoxCollection> FBookmarkBoxes;
  std::unique_ptr<TdxVisitableDocumentIntervalBoxCollection> FCommentBoxes;
  std::unique_ptr<TdxHighlightAreaCollection> FCommentHighlightAreas;
  std::unique_ptr<TdxHighlightAreaCollection> FFieldHighlightAreas;
  std::unique_ptr<TdxVisitableDocumentIntervalBoxCollection> FRangePermissionBoxes;
  std::unique_ptr<TdxHighlightAreaCollection> FRangePermissionHighlightAreas;
};

// A line of the full layout, with the list number or bullet box drawn at its start.
class TdxRow : public TdxSimpleRow {
 public:
  TdxRow() = default;
  ~TdxRow() override;

  // The box of the list number or bullet, held by a counted reference; nil when none.
  TdxBox* NumberingListBox() const { return FNumberingListBox.Get(); }
  void SetNumberingListBox(TdxBox* AValue);
  TdxRowExtendedBoxes& ExtendedBoxes() {
    return static_cast<TdxRowExtendedBoxes&>(TdxSimpleRow::ExtendedBoxes());
  }

  TdxVisitableDocumentIntervalBoxCollection& BookmarkBoxes() { return ExtendedBoxes().BookmarkBoxes(); }
  TdxVisitableDocumentIntervalBoxCollection& RangePermissionBoxes() {
    return ExtendedBoxes().RangePermissionBoxes();
  }
  TdxVisitableDocumentIntervalBoxCollection& CommentBoxes() { return ExtendedBoxes().CommentBoxes(); }
  TdxHighlightAreaCollection& FieldHighlightAreas() { return ExtendedBoxes().FieldHighlightAreas(); }
  TdxHighlightAreaCollection& RangePermissionHighlightAreas() {
    return ExtendedBoxes().RangePermissionHighlightAreas();
  }
  TdxHighlightAreaCollection& CommentHighlightAreas() { return ExtendedBoxes().CommentHighlightAreas(); }
  TdxVisitableDocumentIntervalBoxCollection* InnerBookmarkBoxes() const;
  TdxVisitableDocumentIntervalBoxCollection* InnerRangePermissionBoxes() const;
  TdxHighlightAreaCollection* InnerFieldHighlightAreas() const;
  TdxHighlightAreaCollection* InnerRangePermissionHighlightAreas() const;
  TdxHighlightAreaCollection* InnerCommentHighlightAreas() const;
  void ClearFieldHighlightAreas();
  void ClearRangePermissionHighlightAreas();
  void ClearCommentHighlightAreas();
  void ClearCommentBoxes();
  void ClearBookmarkBoxes() override;
  void ClearRangePermissionBoxes() override;

  void MoveVertically(int32_t ADeltaY) override;
  // Shifts the run indexes of the row's boxes, its list number and its spelling marks; a box a
  // paragraph still keeps too is replaced by a shifted copy, so that the paragraph's stays put.
  void OffsetRunIndices(int32_t ADelta) override;
  // A simple exporter that knows nothing of the full tree sees the row as a simple row.
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxSimpleRowExtendedBoxes> CreateExtendedBoxes() const override;
  TdxBox* GetNumberingListBoxCore() const override { return FNumberingListBox.Get(); }
  TdxVisitableDocumentIntervalBoxCollection* GetBookmarkBoxesCore() override { return &BookmarkBoxes(); }
  TdxVisitableDocumentIntervalBoxCollection* GetRangePermissionBoxesCore() override {
    return &RangePermissionBoxes();
  }
  virtual TdxTableCellViewInfo* GetCellViewInfo() const { return nullptr; }

 private:
  TdxRowExtendedBoxes* InnerRowExtendedBoxes() const {
    return static_cast<TdxRowExtendedBoxes*>(InnerExtendedBoxes());
  }

  TdxRefPtr<TdxBox> FNumberingListBox;
};

// A row that lies inside a table cell.
class TdxTableCellRow : public TdxRow {
 public:
  explicit TdxTableCellRow(TdxTableCellViewInfo* ACellViewInfo) : FCellViewInfo(ACellViewInfo) {}
  TdxTableCellViewInfo* CellViewInfo() const { return FCellViewInfo; }
  void SetCellViewInfo(TdxTableCellViewInfo* AValue) { FCellViewInfo = AValue; }
  bool IsTableCellRow() const override { return true; }
  TdxTableCellViewInfo* GetCellViewInfo() const override { return FCellViewInfo; }

 private:
  TdxTableCellViewInfo* FCellViewInfo;  // not owned
};

// The character boxes of one row, made on demand for caret work.
class TdxDetailRow {
 public:
  TdxCharacterBoxCollection& Characters() { return FCharacters; }

 private:
  TdxCharacterBoxCollection FCharacters;
};

// The rows of a column from top to bottom.
class TdxRowCollection : public TdxBoxCollectionBase<TdxRow> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};

// The hit-test result of the full calculator that a layout collection reports to; the internal
// error for a calculator that keeps no result.
TdxRichEditHitTestResult& HitTestResultOf(TdxBoxHitTestCustomCalculator& ACalculator);

// The full exporter behind a simple one; the internal error when it is not one.
IdxDocumentLayoutExporter& FullExporterOf(IdxSimpleDocumentLayoutExporter& AExporter);

// The full calculator behind a custom one; the internal error when it is not one.
IdxBoxHitTestCalculator& FullCalculatorOf(IdxBoxHitTestCustomCalculator& ACalculator);
