#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/BoundaryIterator.h"

class IdxBoxMeasurerProvider;
class TdxBox;
class TdxBoxMeasurer;
class TdxDocumentModel;
class TdxRangePermission;
class TdxSimplePieceTable;
class TdxSimpleRow;
class TdxVisitableDocumentIntervalBox;

// Places the start and end markers of bookmarks into formatted rows, at the horizontal position
// of the character they stand before. It walks the boundaries of each piece table once, so the
// rows of one piece table must come in document order; it keeps one walk per piece table while
// the layout switches between the body, headers, footers and text boxes, and starts afresh after
// Reset.
class TdxBookmarkBoxCalculator {
 public:
  TdxBookmarkBoxCalculator(TdxSimplePieceTable* APieceTable,
                           std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider);
  virtual ~TdxBookmarkBoxCalculator();
  TdxBookmarkBoxCalculator(const TdxBookmarkBoxCalculator&) = delete;
  TdxBookmarkBoxCalculator& operator=(const TdxBookmarkBoxCalculator&) = delete;

  bool ExportToPdf() const { return FExportToPdf; }
  void SetExportToPdf(bool AValue) { FExportToPdf = AValue; }
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  // A finished walk is dropped; an unfinished one is kept for the piece table it belongs to.
  void SetPieceTable(TdxSimplePieceTable* AValue);
  TdxDocumentModel* DocumentModel() const;
  TdxBoxMeasurer* Measurer() const;

  // Adds the markers whose characters lie in the row; a row that can hold no markers, or one
  // without boxes, gets none.
  void Calculate(TdxSimpleRow& ARow);
  void Reset();
  void ResetFrom(const TdxDocumentModelPosition&) { Reset(); }

 protected:
  // The row's list of markers of this kind, or nil for a row that keeps none.
  virtual TdxVisitableDocumentIntervalBoxCollection* GetRowMarkers(TdxSimpleRow& ARow);
  virtual void ClearRowMarkers(TdxSimpleRow& ARow);
  virtual bool ShouldCalculate() const;
  virtual std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> CreateIterator();
  virtual TdxAlphaColor GetMarkerColor() const;
  bool IsProtectionEnforced() const;

 private:
  int32_t GetHorizontalPosition(const TdxBoxCollection& ABoxes, int32_t AIndex, bool AFound,
                                const TdxFormatterPosition& APos);

  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  TdxSimplePieceTable* FPieceTable;  // not owned
  std::map<TdxSimplePieceTable*, std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>>
      FBookmarkIteratorCache;
  // The walk in use; owned here while it is not parked in the cache.
  std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> FBookmarkIterator;
  bool FExportToPdf = false;
};

// The same for the ranges users may edit: under enforced protection only the current user's
// ranges get brackets, in the highlight brackets colour.
class TdxRangePermissionBoxCalculator : public TdxBookmarkBoxCalculator {
 public:
  using TdxBookmarkBoxCalculator::TdxBookmarkBoxCalculator;

 protected:
  TdxVisitableDocumentIntervalBoxCollection* GetRowMarkers(TdxSimpleRow& ARow) override;
  void ClearRowMarkers(TdxSimpleRow& ARow) override;
  bool ShouldCalculate() const override;
  std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> CreateIterator() override;
  TdxAlphaColor GetMarkerColor() const override;
};

// One highlight colour per owner of editable ranges (a user, or a user and group), kept until
// Reset so that an owner keeps its colour across rows and pages.
class TdxRangePermissionColorer {
 public:
  TdxAlphaColor GetColor(const TdxRangePermission& ARangePermission);
  void Reset() { FRangeColors.clear(); }

 private:
  std::map<String, TdxAlphaColor> FRangeColors;
};
