#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/utils/GraphicsHelpers.h"
#include "richedit/model/utils/ReferencedObject.h"

class IdxLayoutView;
class IdxSelectionPainter;
class TdxBox;
class TdxCustomPieceTable;
class TdxDocumentLayoutPosition;
class TdxDocumentLayoutUnitConverter;
class TdxFloatingObjectAnchorSelectionLayout;
class TdxPage;
class TdxTableCellViewInfo;

class TdxRectangularObjectTopLeftHotZone;
class TdxRectangularObjectTopRightHotZone;
class TdxRectangularObjectBottomLeftHotZone;
class TdxRectangularObjectBottomRightHotZone;
class TdxRectangularObjectTopMiddleHotZone;
class TdxRectangularObjectBottomMiddleHotZone;
class TdxRectangularObjectMiddleLeftHotZone;
class TdxRectangularObjectMiddleRightHotZone;
class TdxRectangularObjectRotationHotZone;

// Who acts on each kind of handle: the painters draw them, the control's mouse handlers grab them.
class IdxHotZoneVisitor {
 public:
  virtual ~IdxHotZoneVisitor() = default;
  virtual void Visit(TdxRectangularObjectTopLeftHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectTopRightHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectBottomLeftHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectBottomRightHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectTopMiddleHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectBottomMiddleHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectMiddleLeftHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectMiddleRightHotZone* AHotZone) = 0;
  virtual void Visit(TdxRectangularObjectRotationHotZone* AHotZone) = 0;
};

// The pointer shapes the editor shows: negative values are the window system's, positive ones
// the editor's own.
enum class TdxRichEditCursor : int32_t {
  Default = 0,
  Cross = -3,
  IBeam = -4,
  SizeNESW = -6,
  SizeNS = -7,
  SizeNWSE = -8,
  SizeWE = -9,
  Hourglass = -11,
  Hand = -21,
  SizeAll = -22,
  BeginRotate = 4401,
  IBeamItalic = 4402,
  ResizeColumn = 4403,
  ResizeRow = 4404,
  ReverseArrow = 4405,
  Rotate = 4406,
  SelectColumn = 4407,
  SelectTableCell = 4408,
};

// A handle of a selected object, in layout units: the square it is drawn in and the larger area
// that still grabs it, hit-tested through the object's rotation.
class TdxHotZone {
 public:
  virtual ~TdxHotZone() = default;
  // The square grown to at least Trunc(3000 / (dpi * scale)) a side about its centre, so that
  // the handle stays grabbable when zoomed out.
  TRect CalculateActualBounds(float AScaleFactor, float ADpi) const;
  // The point (in page layout units) mapped through the transform lies in the actual bounds,
  // right and bottom edges excluded.
  bool HitTest(const TPoint& APoint, float AScaleFactor, float ADpi) const;
  virtual TdxRichEditCursor Cursor() const = 0;
  // The object's rotation in degrees, which turns the resize cursors with it.
  float BoxRotation() const { return FBoxRotation; }
  void SetBoxRotation(float AValue) { FBoxRotation = AValue; }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  const TRect& ExtendedBounds() const { return FExtendedBounds; }
  void SetExtendedBounds(const TRect& AValue) { FExtendedBounds = AValue; }
  const TdxGraphicsMatrix& HitTestTransform() const { return FHitTestTransform; }
  void SetHitTestTransform(const TdxGraphicsMatrix& AValue) { FHitTestTransform = AValue; }
  virtual void Accept(IdxHotZoneVisitor& AVisitor) = 0;

 private:
  TRect FBounds;
  TRect FExtendedBounds;
  TdxGraphicsMatrix FHitTestTransform;
  float FBoxRotation = 0;
};

using TdxHotZoneCollection = std::vector<std::unique_ptr<TdxHotZone>>;

// Which handle a hot zone of a rectangular object is.
enum class TdxRectangularObjectHotZoneKind : uint8_t {
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  TopMiddle,
  BottomMiddle,
  MiddleLeft,
  MiddleRight,
  Rotation
};

// A handle of a selected picture or floating object. Besides where it lies, it answers the
// geometry of a drag that started on it: given the object's actual size bounds at the press, the
// bounds a pointer position makes (the opposite edge fixed, at least one layout unit wide and
// high), the offset from the pointer to the handle's own edge, and the proportional size.
class TdxRectangularObjectHotZone : public TdxHotZone {
 public:
  virtual TdxRectangularObjectHotZoneKind Kind() const = 0;
  // A resize handle's cursor: its own (ABaseAngle 0 west-east, 45 north-east, 90 north-south,
  // 135 north-west) turned against the object's rotation when the object is rotated.
  TdxRichEditCursor ResizeCursor(float ABaseAngle) const;

  // The piece table of the object's run and the run's first position; the box is the layout's,
  // read only while the selection layout that made the zone lives.
  TdxBox* Box() const { return FBox; }
  void SetBox(TdxBox* AValue) { FBox = AValue; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }
  int32_t LogStart() const { return FLogStart; }
  void SetLogStart(int32_t AValue) { FLogStart = AValue; }
  // The object's own aspect-ratio lock (its picture's or floating object's properties).
  bool LockAspectRatio() const { return FLockAspectRatio; }
  void SetLockAspectRatio(bool AValue) { FLockAspectRatio = AValue; }

  // Corners and the rotation handle keep the proportions when the lock and Shift disagree (Shift
  // frees a locked object and locks a free one); edge middles never do.
  bool CanKeepAspectRatio(bool AShiftDown) const;
  // APoint (page layout units) is first mapped into the object's unrotated frame.
  TRect CreateValidBoxBounds(const TRect& AActualBounds, const TPoint& APoint) const;
  TPoint CalculateOffset(const TRect& AActualBounds, const TPoint& APoint) const;
  // The new size anchored at the corner opposite the handle.
  TRect ApplySize(const TRect& ABounds, int32_t AWidth, int32_t AHeight) const;
  // The larger of the two scale factors against AOriginalSize wins; unchanged when the
  // proportions are not kept.
  TRect ForceKeepOriginalAspectRatio(const TRect& ABounds, const TSize& AOriginalSize, bool AShiftDown) const;
  // A copy that a gesture keeps while the selection layout is rebuilt.
  std::unique_ptr<TdxRectangularObjectHotZone> Clone() const;

 private:
  TdxBox* FBox = nullptr;                      // not owned
  TdxCustomPieceTable* FPieceTable = nullptr;  // not owned
  int32_t FLogStart = 0;
  bool FLockAspectRatio = false;
};

#define DX_RECTANGULAR_OBJECT_HOT_ZONE(Name, KindValue, BaseAngle)                \
  class Name : public TdxRectangularObjectHotZone {                               \
   public:                                                                        \
    void Accept(IdxHotZoneVisitor& AVisitor) override { AVisitor.Visit(this); }   \
    TdxRichEditCursor Cursor() const override { return ResizeCursor(BaseAngle); } \
    TdxRectangularObjectHotZoneKind Kind() const override {                       \
      return TdxRectangularObjectHotZoneKind::KindValue;                          \
    }                                                                             \
  };
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectTopLeftHotZone, TopLeft, 135)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectTopRightHotZone, TopRight, 45)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectBottomLeftHotZone, BottomLeft, 45)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectBottomRightHotZone, BottomRight, 135)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectTopMiddleHotZone, TopMiddle, 90)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectBottomMiddleHotZone, BottomMiddle, 90)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectMiddleLeftHotZone, MiddleLeft, 0)
DX_RECTANGULAR_OBJECT_HOT_ZONE(TdxRectangularObjectMiddleRightHotZone, MiddleRight, 0)
#undef DX_RECTANGULAR_OBJECT_HOT_ZONE

// The handle that turns a floating object; its stem ends on the object's top edge.
class TdxRectangularObjectRotationHotZone : public TdxRectangularObjectHotZone {
 public:
  const TPoint& LineEnd() const { return FLineEnd; }
  void SetLineEnd(const TPoint& AValue) { FLineEnd = AValue; }
  void Accept(IdxHotZoneVisitor& AVisitor) override { AVisitor.Visit(this); }
  TdxRichEditCursor Cursor() const override { return TdxRichEditCursor::BeginRotate; }
  TdxRectangularObjectHotZoneKind Kind() const override { return TdxRectangularObjectHotZoneKind::Rotation; }

 private:
  TPoint FLineEnd;
};

// One item of the view's selection: where it lies in layout units, how it follows the layout,
// what it covers and how it is painted.
class IdxSelectionLayoutItem {
 public:
  virtual ~IdxSelectionLayoutItem() = default;
  virtual void Draw(IdxSelectionPainter& APainter) = 0;
  virtual bool Update() = 0;
  virtual bool HitTest(int32_t ALogPosition, const TPoint& APoint) = 0;
};

class TdxSelectionLayoutItemList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const std::shared_ptr<IdxSelectionLayoutItem>& GetItem(int32_t AIndex) const {
    return FItems.at(static_cast<size_t>(AIndex));
  }
  std::shared_ptr<IdxSelectionLayoutItem> First() const { return FItems.empty() ? nullptr : FItems.front(); }
  std::shared_ptr<IdxSelectionLayoutItem> Last() const { return FItems.empty() ? nullptr : FItems.back(); }
  void Add(std::shared_ptr<IdxSelectionLayoutItem> AItem) { FItems.push_back(std::move(AItem)); }
  void AddRange(const TdxSelectionLayoutItemList& AOther) {
    FItems.insert(FItems.end(), AOther.FItems.begin(), AOther.FItems.end());
  }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::shared_ptr<IdxSelectionLayoutItem>> FItems;
};

// The items of one selection of the document and the handles they made. Items that belong to
// a page are kept under its index too, so that painting a page asks only for its own.
class TdxDocumentSelectionLayout {
 public:
  TdxSelectionLayoutItemList& Items() { return FItems; }
  const TdxHotZoneCollection& HotZones() const { return FHotZones; }
  void AddHotZone(std::unique_ptr<TdxHotZone> AHotZone) { FHotZones.push_back(std::move(AHotZone)); }
  void ClearHotZones() { FHotZones.clear(); }

  // Adds the item to Items and to the page of index APageIndex.
  void AddToPage(int32_t APageIndex, std::shared_ptr<IdxSelectionLayoutItem> AItem);
  // Appends the items stored under the page's index, if any, in the order they were added.
  void AddToPageSelection(int32_t APageIndex, TdxSelectionLayoutItemList& ATarget) const;
  void ClearPageItems() { FPageItems.clear(); }

 private:
  TdxSelectionLayoutItemList FItems;
  TdxHotZoneCollection FHotZones;
  std::map<int32_t, TdxSelectionLayoutItemList> FPageItems;
};

// The view's selection layout: one document selection layout per selection shown, the last one
// keeping the handles of the selected object.
class TdxSelectionLayout {
 public:
  TdxDocumentSelectionLayout& AddDocumentSelectionLayout() {
    FDocumentSelectionLayouts.push_back(std::make_unique<TdxDocumentSelectionLayout>());
    return *FDocumentSelectionLayouts.back();
  }
  // None while nothing is selected.
  TdxDocumentSelectionLayout* LastDocumentSelectionLayout() const {
    return FDocumentSelectionLayouts.empty() ? nullptr : FDocumentSelectionLayouts.back().get();
  }
  int32_t Count() const { return static_cast<int32_t>(FDocumentSelectionLayouts.size()); }
  void Clear() { FDocumentSelectionLayouts.clear(); }
  // The first handle of the last document selection layout that the point (page layout units)
  // hits at the scale factor and screen dpi; handles are kept rotation first, then corners.
  TdxHotZone* CalculateHotZone(const TPoint& APoint, float AScaleFactor, float ADpi) const;
  // The items of every document selection layout on the page of index APageIndex, in selection
  // order; none when the page shows no selection. The caller owns the list.
  std::unique_ptr<TdxSelectionLayoutItemList> GetPageSelection(int32_t APageIndex) const;

 private:
  std::vector<std::unique_ptr<TdxDocumentSelectionLayout>> FDocumentSelectionLayouts;
};

// --- rows and cells ---------------------------------------------------------------------------

// A rectangle over text: part of a row, a whole row or a table cell. A point on its right or
// bottom edge lies outside.
class TdxRowSelectionLayoutBase : public IdxSelectionLayoutItem {
 public:
  explicit TdxRowSelectionLayoutBase(TdxPage* APage) : FPage(APage) {}
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  TdxPage* Page() const { return FPage; }
  void Draw(IdxSelectionPainter& APainter) override;
  bool HitTest(int32_t, const TPoint& APoint) override;

 private:
  TRect FBounds;
  TdxPage* FPage;  // not owned
};

// A row item between two layout positions of its own. The positions are copied; each must be
// updated as far as the item reads it.
class TdxPositionedRowSelectionLayout : public TdxRowSelectionLayoutBase {
 public:
  ~TdxPositionedRowSelectionLayout() override;
  TdxDocumentLayoutPosition& Start() const { return *FStart; }
  TdxDocumentLayoutPosition& End() const { return *FEnd; }

 protected:
  TdxPositionedRowSelectionLayout(const TdxDocumentLayoutPosition& AStart,
                                  const TdxDocumentLayoutPosition& AEnd, TdxPage* APage);

 private:
  std::unique_ptr<TdxDocumentLayoutPosition> FStart;
  std::unique_ptr<TdxDocumentLayoutPosition> FEnd;
};

// Part of a row: from the character at its start position to the one at its end position.
class TdxRowSelectionLayout : public TdxPositionedRowSelectionLayout {
 public:
  TdxRowSelectionLayout(const TdxDocumentLayoutPosition& AStart, const TdxDocumentLayoutPosition& AEnd,
                        TdxPage* APage)
      : TdxPositionedRowSelectionLayout(AStart, AEnd, APage) {}
  bool Update() override;
};

// The whole row of the start position, from its first box to its last.
class TdxEntireRowSelectionLayout : public TdxPositionedRowSelectionLayout {
 public:
  TdxEntireRowSelectionLayout(const TdxDocumentLayoutPosition& AStart, const TdxDocumentLayoutPosition& AEnd,
                              TdxPage* APage)
      : TdxPositionedRowSelectionLayout(AStart, AEnd, APage) {}
  bool Update() override;
};

class TdxTableCellSelectionLayout : public TdxRowSelectionLayoutBase {
 public:
  TdxTableCellSelectionLayout(TdxTableCellViewInfo* ACell, TdxPage* APage);
  ~TdxTableCellSelectionLayout() override;
  TdxTableCellViewInfo* Cell() const { return FCell.Get(); }
  bool Update() override;

 private:
  TdxRefPtr<TdxTableCellViewInfo> FCell;
};

// --- pictures and floating objects --------------------------------------------------------------

// A selected object: the box it is laid out in (held while the item lives) and its run.
class TdxRectangularObjectSelectionLayoutBase : public IdxSelectionLayoutItem {
 public:
  TdxRectangularObjectSelectionLayoutBase(IdxLayoutView* AView, TdxCustomPieceTable* APieceTable,
                                          int32_t ALogStart, TdxBox* ABox);
  ~TdxRectangularObjectSelectionLayoutBase() override;
  TdxRectangularObjectSelectionLayoutBase(const TdxRectangularObjectSelectionLayoutBase&) = delete;
  TdxRectangularObjectSelectionLayoutBase& operator=(const TdxRectangularObjectSelectionLayoutBase&) = delete;

  IdxLayoutView& View() const { return *FView; }
  TdxBox* Box() const { return FBox.Get(); }
  int32_t LogStart() const { return FLogStart; }
  int32_t LogEnd() const { return FLogStart + 1; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  const TdxDocumentLayoutUnitConverter& UnitConverter() const;

 private:
  IdxLayoutView* FView;              // not owned
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FLogStart;
  TdxRefPtr<TdxBox> FBox;
};

// A selected picture or shape drawn with its frame; the frame of a floating object also shows
// the mark of its anchor when the anchor's row is laid out.
class TdxRectangularObjectSelectionLayout : public TdxRectangularObjectSelectionLayoutBase {
 public:
  using TdxRectangularObjectSelectionLayoutBase::TdxRectangularObjectSelectionLayoutBase;
  ~TdxRectangularObjectSelectionLayout() override;

  virtual bool Resizable() const { return false; }
  const TdxGraphicsMatrix& HitTestTransform() const { return FHitTestTransform; }
  void SetHitTestTransform(const TdxGraphicsMatrix& AValue) { FHitTestTransform = AValue; }
  TdxFloatingObjectAnchorSelectionLayout* Anchor() const { return FAnchor.get(); }

  // The painter draws the frame, then the anchor draws itself.
  void Draw(IdxSelectionPainter& APainter) override;
  bool Update() override;
  // Whether the point lies in the object's bounds, right and bottom edges excluded.
  bool HitTest(int32_t ALogPosition, const TPoint& APoint) override;

 protected:
  void SetAnchor(std::unique_ptr<TdxFloatingObjectAnchorSelectionLayout> AValue);

 private:
  TdxGraphicsMatrix FHitTestTransform;
  std::unique_ptr<TdxFloatingObjectAnchorSelectionLayout> FAnchor;
};

// With eight resize handles (and a rotation handle for a floating object) around a frame that
// is at least three handles wide and high, so that the handles never overlap.
class TdxResizableRectangularObjectSelectionLayout : public TdxRectangularObjectSelectionLayout {
 public:
  TdxResizableRectangularObjectSelectionLayout(IdxLayoutView* AView, TdxCustomPieceTable* APieceTable,
                                               int32_t ALogStart, TdxBox* ABox);

  bool Resizable() const override { return true; }
  int32_t HotZoneSize() const { return FHotZoneSize; }
  // The frame the handles sit on, as the last update made it.
  const TRect& Bounds() const { return FBounds; }
  bool Update() override;
  // Whole pixels at the screen resolution, an even count made odd so that a handle has a middle.
  int32_t AlignSizeToPixel(int32_t ASize) const;
  // The aspect-ratio lock of the selected object's run (true for a run without one).
  bool LockAspectRatioOfRun() const;

 protected:
  virtual void AddHotZone(std::unique_ptr<TdxHotZone> AHotZone, const TRect& ABounds);
  // The anchor mark of a floating object whose anchor row is laid out; none otherwise.
  virtual void TryCreateAnchorSelectionItem();

 private:
  int32_t FHotZoneSize;
  TRect FBounds;
};

// The anchor mark of a selected floating object, 30 units square at its anchor row.
class TdxFloatingObjectAnchorSelectionLayout : public TdxRectangularObjectSelectionLayoutBase {
 public:
  using TdxRectangularObjectSelectionLayoutBase::TdxRectangularObjectSelectionLayoutBase;
  const TRect& AnchorBounds() const { return FAnchorBounds; }
  void SetAnchorBounds(const TRect& AValue) { FAnchorBounds = AValue; }
  void Draw(IdxSelectionPainter& APainter) override;
  bool Update() override { return true; }
  // Right and bottom edges excluded.
  bool HitTest(int32_t ALogPosition, const TPoint& APoint) override;

 private:
  TRect FAnchorBounds;
};
