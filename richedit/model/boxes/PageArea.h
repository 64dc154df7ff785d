#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"

class TdxContentTypeBase;
class TdxSection;

// A page's text area of one content part (main text, header, footer or note) and section.
class TdxPageArea : public TdxNoPositionBox {
 public:
  TdxPageArea(TdxContentTypeBase* APieceTable, TdxSection* ASection)
      : FSection(ASection), FPieceTable(APieceTable) {}
  ~TdxPageArea() override;

  TdxColumnCollection& Columns() { return FColumns; }
  const TdxColumnCollection& Columns() const { return FColumns; }
  // The line-number boxes beside the rows of the columns; remade when the page is complete.
  TdxBoxCollection& LineNumbers() { return FLineNumbers; }
  const TdxBoxCollection& LineNumbers() const { return FLineNumbers; }
  TdxSection* Section() const { return FSection; }
  TdxContentTypeBase* ContentType() const { return FPieceTable; }
  TdxCustomPieceTable* PieceTable() const;
  // No columns, or a first column without rows.
  bool IsEmpty() const { return FColumns.Empty() || FColumns.First()->IsEmpty(); }

  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::PageArea; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactPageArea; }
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
  TdxColumnCollection FColumns;
  TdxBoxCollection FLineNumbers;
  TdxSection* FSection;             // not owned
  TdxContentTypeBase* FPieceTable;  // not owned
};

// A header or footer area, with the bounds of its content.
class TdxHeaderFooterPageAreaBase : public TdxPageArea {
 public:
  using TdxPageArea::TdxPageArea;
  const TRect& ContentBounds() const { return FContentBounds; }
  void SetContentBounds(const TRect& AValue) { FContentBounds = AValue; }

 private:
  TRect FContentBounds;
};

class TdxHeaderPageArea : public TdxHeaderFooterPageAreaBase {
 public:
  using TdxHeaderFooterPageAreaBase::TdxHeaderFooterPageAreaBase;
};

class TdxFooterPageArea : public TdxHeaderFooterPageAreaBase {
 public:
  using TdxHeaderFooterPageAreaBase::TdxHeaderFooterPageAreaBase;
};

// The area of one foot note, with the run of the main text that refers to it.
class TdxFootNotePageArea : public TdxPageArea {
 public:
  TdxFootNotePageArea(TdxContentTypeBase* AFootNote, TdxSection* ASection, int32_t AReferenceRunIndex)
      : TdxPageArea(AFootNote, ASection), FReferenceRunIndex(AReferenceRunIndex) {}
  TdxContentTypeBase* Note() const { return ContentType(); }
  int32_t ReferenceRunIndex() const { return FReferenceRunIndex; }
  void SetReferenceRunIndex(int32_t AValue) { FReferenceRunIndex = AValue; }

 private:
  int32_t FReferenceRunIndex;
};

class TdxFootNotePageAreaList : public TdxBoxList {
 public:
  TdxFootNotePageArea* GetItem(int32_t AIndex) const {
    return static_cast<TdxFootNotePageArea*>(TdxBoxListBase::GetItem(AIndex));
  }
  int32_t Add(TdxFootNotePageArea* AItem) { return TdxBoxListBase::Add(AItem); }
};

// The main areas of a page from top to bottom.
class TdxPageAreaCollection : public TdxBoxCollectionBase<TdxPageArea> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};
