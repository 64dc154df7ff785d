#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/layout/FloatingObjectPositionCalculators.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/ReferencedObjectList.h"

class TdxBorderInfo;
class TdxCustomPieceTable;
class TdxExplicitFloatingObjectLocation;
class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectProperties;
class TdxPage;
class TdxPieceTable;
class TdxRowsController;
class TdxShape;
class TdxTextAreaCollectionEx;

// Floating-object boxes held by counted reference: the page layout owns them as well.
class TdxFloatingObjectBoxList : public TdxReferencedObjectList<TdxFloatingObjectBox> {
 public:
  using TdxReferencedObjectList<TdxFloatingObjectBox>::TdxReferencedObjectList;
};

// Order floating-object boxes by the left (X) or the top (Y) of their extended bounds.
class THorizontalObjectComparer {
 public:
  static int32_t Compare(const TdxFloatingObjectBox& X, const TdxFloatingObjectBox& Y) {
    return X.X() < Y.X() ? -1 : (X.X() > Y.X() ? 1 : 0);
  }
};

class TVerticalObjectComparer {
 public:
  static int32_t Compare(const TdxFloatingObjectBox& X, const TdxFloatingObjectBox& Y) {
    return X.Y() < Y.Y() ? -1 : (X.Y() > Y.Y() ? 1 : 0);
  }
};

// The floating objects placed so far on the page being built. Objects that text wraps around
// are kept in ascending Y; those that it does not are in front of or behind the text.
class TdxFloatingObjectsLayout {
 public:
  TdxFloatingObjectsLayout();
  virtual ~TdxFloatingObjectsLayout();
  TdxFloatingObjectsLayout(const TdxFloatingObjectsLayout&) = delete;
  TdxFloatingObjectsLayout& operator=(const TdxFloatingObjectsLayout&) = delete;

  const TdxFloatingObjectBoxList& Items() const { return FItems; }
  const TdxFloatingObjectBoxList& ForegroundItems() const { return FForegroundItems; }
  const TdxFloatingObjectBoxList& BackgroundItems() const { return FBackgroundItems; }
  const std::vector<TdxFloatingObjectAnchorRun*>& Runs() const { return FRuns; }

  // Registers the pair once; a run registered already is ignored.
  void Add(TdxFloatingObjectAnchorRun* AObjectAnchorRun, TdxFloatingObjectBox* AFloatingObject);
  bool ContainsRun(const TdxFloatingObjectAnchorRun* AObjectAnchorRun) const;
  TdxFloatingObjectBox* GetFloatingObject(const TdxFloatingObjectAnchorRun* AObjectAnchorRun) const;

  // The wrapping objects whose extended bounds touch ABounds (edges that meet count), by X.
  std::unique_ptr<TdxFloatingObjectBoxList> GetObjectsInRectangle(const TRect& ABounds) const;
  // Every touching object: wrapping, then foreground, then background.
  std::unique_ptr<TdxFloatingObjectBoxList> GetAllObjectsInRectangle(const TRect& ABounds) const;
  std::unique_ptr<TdxFloatingObjectBoxList> GetFloatingObjects(const TdxCustomPieceTable* APieceTable) const;
  void MoveFloatingObjectsVertically(int32_t ADeltaY, const TdxCustomPieceTable* APieceTable);

  // Takes the object, and the side of it that its wrapping keeps free of text, out of the areas.
  void ProcessFloatingObject(TdxFloatingObjectBox* AFloatingObject,
                             std::vector<TdxFloatingObjectBox*>& AProcessedObjects,
                             TdxTextAreaCollectionEx& AResult, const TRect& AInitialBounds) const;

  // Drops (and unlocks) the objects anchored at ARunIndex or later.
  void ClearFloatingObjects(int32_t ARunIndex);
  void Clear();

 private:
  void ClearFloatingObjects(int32_t ARunIndex, TdxFloatingObjectBoxList& AList);
  static bool Touches(const TdxFloatingObjectBox& ABox, const TRect& ABounds);
  static void AddTouching(const TdxFloatingObjectBoxList& AFrom, const TRect& ABounds,
                          TdxFloatingObjectBoxList& ATo);

  TdxFloatingObjectBoxList FItems;
  TdxFloatingObjectBoxList FForegroundItems;
  TdxFloatingObjectBoxList FBackgroundItems;
  std::vector<TdxFloatingObjectAnchorRun*> FRuns;  // not owned
  std::unordered_map<const TdxFloatingObjectAnchorRun*, TdxFloatingObjectBox*> FObjectsTable;
  std::unordered_map<const TdxFloatingObjectBox*, TdxFloatingObjectAnchorRun*> FObjectToRunMapTable;
};

// The rectangles of a floating object's anchor box or a paragraph frame's box. This base places
// every object at (0, 0) and serves where only the size counts.
class TdxFloatingObjectSizeController {
 public:
  explicit TdxFloatingObjectSizeController(TdxPieceTable* APieceTable);
  virtual ~TdxFloatingObjectSizeController() = default;
  TdxFloatingObjectSizeController(const TdxFloatingObjectSizeController&) = delete;
  TdxFloatingObjectSizeController& operator=(const TdxFloatingObjectSizeController&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }

  void UpdateFloatingObjectBox(TdxFloatingObjectAnchorBox& AFloatingObjectAnchorBox);
  void UpdateParagraphFrameBox(TdxParagraphFrameBox& AParagraphFrameBox);

  virtual TRect ValidateRotatedShapeHorizontalPosition(const TRect& ARect,
                                                       const IdxFloatingObjectLocation& AProperties);
  virtual TRect ValidateRotatedShapeVerticalPosition(const TRect& ARect,
                                                     const IdxFloatingObjectLocation& AProperties);
  virtual TRect CalculateAbsoluteFloatingObjectShapeBounds(const IdxFloatingObjectLocation& ALocation,
                                                           const TdxShape& AShape, bool AIsTextBox);
  virtual TRect CalculateAbsoluteParagraphFrameShapeBounds(const IdxParagraphFrameLocation& ALocation);
  virtual TRect CalculateAbsoluteFloatingObjectContentBounds(const IdxFloatingObjectLocation& ALocation,
                                                             const TdxShape& AShape,
                                                             const TRect& AShapeBounds);
  virtual TRect CalculateActualAbsoluteFloatingObjectBounds(const TdxFloatingObjectProperties& AProperties,
                                                            const TRect& ABounds);
  // Left and top in layout units; width and height still in model units.
  virtual TRect CalculateAbsoluteFloatingObjectBounds(const IdxFloatingObjectLocation& ALocation);
  virtual TRect CalculateAbsoluteParagraphFrameBounds(const IdxParagraphFrameLocation& ALocation);

  // The location of the object's rotated bounding box: its size and relative size are those of
  // the rotated rectangle; a text box that grows to fit its text keeps no relative height.
  std::unique_ptr<TdxExplicitFloatingObjectLocation> CreateRotatedFloatingObjectLocation(
      const TdxFloatingObjectProperties& ALocation, int32_t ARotation, bool AResizeToFit) const;
  // The properties themselves, or a copy without the relative height for a text box that grows.
  std::unique_ptr<TdxExplicitFloatingObjectLocation> CreateFloatingObjectLocation(
      const TdxFloatingObjectProperties& AProperties, bool AResizeToFit) const;

  static TRect CenterRectangleHorizontally(const TRect& ARectangle, const TRect& AWhere);
  static TRect CenterRectangleVertically(const TRect& ARectangle, const TRect& AWhere);

 protected:
  int32_t ToLayoutUnits(int32_t AValue) const;
  // A used border's width with its offset, in layout units; 0 for a border not used.
  int32_t GetBorderWidth(bool AUse, const TdxBorderInfo& ABorder) const;
  const TdxDocumentModelUnitToLayoutUnitConverter* UnitConverter() const;

 private:
  TdxPieceTable* FPieceTable;  // not owned
};

// Places objects relative to the page, margins, column, row and anchor character of the rows
// controller's current state; made for one computation and freed.
class TdxFloatingObjectSizeAndPositionController : public TdxFloatingObjectSizeController {
 public:
  explicit TdxFloatingObjectSizeAndPositionController(TdxRowsController* ARowsController);

  TdxRowsController* RowsController() const { return FRowsController; }

  TRect ValidateRotatedShapeHorizontalPosition(const TRect& ARect,
                                               const IdxFloatingObjectLocation& AProperties) override;
  TRect ValidateRotatedShapeVerticalPosition(const TRect& ARect,
                                             const IdxFloatingObjectLocation& AProperties) override;
  TRect CalculateAbsoluteFloatingObjectBounds(const IdxFloatingObjectLocation& ALocation) override;
  TRect CalculateAbsoluteParagraphFrameBounds(const IdxParagraphFrameLocation& ALocation) override;

  virtual int32_t CalculateFloatingObjectX(const IdxFloatingObjectLocation& ALocation,
                                           const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                           int32_t AWidth);
  virtual int32_t CalculateFloatingObjectY(const IdxFloatingObjectLocation& ALocation,
                                           const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                           int32_t AHeight);
  virtual int32_t CalculateFloatingObjectWidth(const IdxFloatingObjectLocation& ALocation,
                                               const TdxFloatingObjectTargetPlacementInfo& APlacementInfo);
  virtual int32_t CalculateFloatingObjectHeight(const IdxFloatingObjectLocation& ALocation,
                                                const TdxFloatingObjectTargetPlacementInfo& APlacementInfo);
  virtual int32_t CalculateParagraphFrameX(const IdxParagraphFrameLocation& ALocation,
                                           const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                           int32_t AWidth);
  virtual int32_t CalculateParagraphFrameY(const IdxParagraphFrameLocation& ALocation,
                                           const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                           int32_t AHeight);

  // ALocation may be nullptr (frames): the object is not laid out inside a table cell then.
  void CalculatePlacementInfo(const IdxFloatingObjectLocation* ALocation,
                              TdxFloatingObjectTargetPlacementInfo& APlacementInfo);

 protected:
  // The page being built: the last page of the page controller.
  virtual TdxPage* GetCurrentPage() const;

 private:
  TdxRowsController* FRowsController;  // not owned
};

// The simple view's placement: its one page is as wide as the view and grows with the text, so a
// turned object is only kept from standing left of or above the page, where nothing shows it.
class TdxSimpleViewFloatingObjectSizeAndPositionController
    : public TdxFloatingObjectSizeAndPositionController {
 public:
  using TdxFloatingObjectSizeAndPositionController::TdxFloatingObjectSizeAndPositionController;
  TRect ValidateRotatedShapeHorizontalPosition(const TRect& ARect,
                                               const IdxFloatingObjectLocation& AProperties) override;
  TRect ValidateRotatedShapeVerticalPosition(const TRect& ARect,
                                             const IdxFloatingObjectLocation& AProperties) override;
};
