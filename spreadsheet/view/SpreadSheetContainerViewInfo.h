#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"

class TdxSpreadSheetTableViewInfo;
class TdxSpreadSheetContainerSelectionCellViewInfo;
class TdxSpreadSheetCommentContainerConnectionViewInfo;

// An affine map of the plane: x' = M11 x + M21 y + DX, y' = M12 x + M22 y + DY, with angles in
// degrees, clockwise on the screen (y grows downwards).
struct TdxSpreadSheetMatrix {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;

  void Reset() { *this = TdxSpreadSheetMatrix(); }
  // The rotation about ACenter applied after this map.
  void RotateAt(double AAngle, const TPointF& ACenter);
  TdxSpreadSheetMatrix Inverted() const;
  TPointF Transform(const TPointF& APoint) const;
  // The box around the four corners of R under the map.
  TRectF TransformBounds(const TRectF& R) const;
  bool IsIdentity() const { return M11 == 1 && M12 == 0 && M21 == 0 && M22 == 1 && DX == 0 && DY == 0; }
};

// The painted element of one floating object of the sheet: the object's box (ContentBounds) under
// a rotation about the centre of its bounds and flips, drawn in the first stage while opaque and in
// the second while translucent, hit in its rotated shape, and the selection frame with its handles
// while the object has the focus. Geometry is in the layout's pixels (unzoomed).
class TdxSpreadSheetContainerViewInfo : public TdxSpreadSheetCellViewInfo {
 public:
  TdxSpreadSheetContainerViewInfo(TdxSpreadSheetContainer* AOwner, TdxSpreadSheetTableViewInfo* AViewInfo);
  ~TdxSpreadSheetContainerViewInfo() override;

  TdxSpreadSheetContainer& Container() const { return *static_cast<TdxSpreadSheetContainer*>(FOwner); }
  TdxSpreadSheetTableViewInfo* ViewInfo() const { return FViewInfo; }

  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t AValue);
  bool CanDrawSelection() const { return FCanDrawSelection; }
  const TRectF& ContentBounds() const { return FContentBounds; }
  void SetContentBounds(const TRectF& AValue);
  bool IsDragging() const { return FIsDragging; }
  void SetIsDragging(bool AValue);
  double RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(double AValue);
  bool FlipHorz() const { return FFlipHorz; }
  bool FlipVert() const { return FFlipVert; }
  void SetFlips(bool AHorz, bool AVert);
  const TdxSpreadSheetMatrix& TransformMatrix() const { return FTransformMatrix; }
  const TdxSpreadSheetMatrix& TransformMatrixInv() const { return FTransformMatrixInv; }
  TdxSpreadSheetContainerSelectionCellViewInfo* Selection() const { return FSelection.get(); }
  bool Selected() const { return FSelection != nullptr; }
  void SetSelected(bool AValue);
  bool IsSelectionVisible() const;
  bool Antialiasing() const;

  // The box of ContentBounds under the rotation, each coordinate cut toward zero.
  TRect RealBounds() const;
  // What painting may touch: ContentBounds grown by the border, rotated, rounded outwards.
  virtual TRect RealDrawingBounds() const;
  virtual float BorderWidth() const { return 0; }

  // Selected follows the object's focus; the stages follow the selection and the translucency.
  void UpdateState() override;
  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest& AHitTest) override;
  void Offset(int32_t ADX, int32_t ADY) override;
  // Mirrors the object's box and lays it out again there (its turn and flips stay).
  void RightToLeftConversion(const TRect& AClientBounds) override;
  void Invalidate();

  // The object's painting on a canvas whose world is the layout's: rotation, flips, then the
  // background, the content and the border.
  void InternalDraw(platform::Canvas& ACanvas);
  // APoint already mapped into the unrotated frame.
  virtual bool IsPointInContent(const TPointF& APoint);
  // A colour with the view info's translucency applied.
  uint32_t ApplyAlpha(uint32_t AColor) const;

 protected:
  void DoCalculate() override;
  void UpdateClipRect() override;
  virtual void CalculateTransform();
  virtual void CalculateSelection();
  virtual void ContentBoundsChanged();
  virtual std::unique_ptr<TdxSpreadSheetContainerSelectionCellViewInfo> CreateSelectionViewInfo();
  virtual void DrawBackground(platform::Canvas& /*ACanvas*/) {}
  virtual void DrawBorder(platform::Canvas& /*ACanvas*/) {}
  virtual void DrawContent(platform::Canvas& /*ACanvas*/) {}
  // The background, content and border with the canvas under the object's rotation and flips.
  void DrawTransformed(platform::Canvas& ACanvas);

  TdxSpreadSheetTableViewInfo* FViewInfo;  // not owned
  uint8_t FAlpha = 255;
  bool FCanDrawSelection = true;
  TRectF FContentBounds;
  TRect FCalculatedBounds{0, 0, 0, 0};  // the bounds of the last calculation
  bool FHasCalculatedBounds = false;
  bool FIsDragging = false;
  double FRotationAngle = 0;
  bool FFlipHorz = false;
  bool FFlipVert = false;
  TdxSpreadSheetMatrix FTransformMatrix;
  TdxSpreadSheetMatrix FTransformMatrixInv;
  std::unique_ptr<TdxSpreadSheetContainerSelectionCellViewInfo> FSelection;
  TdxSpreadSheetDrawingStages FStages{TdxSpreadSheetDrawingStage::dsFirst,
                                      TdxSpreadSheetDrawingStage::dsSecond};
};

// A shape: its outline as a polygon (rectangle, rounded rectangle or ellipse), filled with the
// shape's brush and stroked with its pen.
class TdxSpreadSheetShapeContainerViewInfo : public TdxSpreadSheetContainerViewInfo {
 public:
  using TdxSpreadSheetContainerViewInfo::TdxSpreadSheetContainerViewInfo;

  const TdxSpreadSheetShape& Shape() const;
  const std::vector<TPointF>& ShapePath();
  const std::vector<TPointF>& ShapeOutlinePath();
  float BorderWidth() const override;
  TRect RealDrawingBounds() const override;
  bool IsPointInContent(const TPointF& APoint) override;
  float RoundRectRadius() const;
  // Whether a point inside the outline hits: something is painted there (a fill, a picture, a
  // text); an empty shape is only where its stroke is.
  virtual bool HasFilledInterior() const { return !Shape().Brush().IsEmpty(); }

 protected:
  void ContentBoundsChanged() override;
  virtual std::vector<TPointF> CreatePath(const TRectF& ABounds) const;
  void DrawBackground(platform::Canvas& ACanvas) override;
  void DrawBorder(platform::Canvas& ACanvas) override;
  void FillPath(platform::Canvas& ACanvas, const TdxGPBrush& ABrush, const TRectF& ABounds,
                const std::vector<TPointF>& APath);

 private:
  std::vector<TPointF> FShapePath;
  std::vector<TPointF> FShapeOutlinePath;
  bool FPathsValid = false;
};

// A picture drawn into its box, reaching past it by the crop margins, clipped to the box.
class TdxSpreadSheetPictureContainerViewInfo : public TdxSpreadSheetShapeContainerViewInfo {
 public:
  using TdxSpreadSheetShapeContainerViewInfo::TdxSpreadSheetShapeContainerViewInfo;
  bool HasFilledInterior() const override;

 protected:
  void DrawContent(platform::Canvas& ACanvas) override;
};

// The text of a text box: its font, colour, alignment and the rectangle it is drawn in.
class TdxSpreadSheetTextBoxViewInfo {
 public:
  explicit TdxSpreadSheetTextBoxViewInfo(const TdxSpreadSheetCustomTextBox* ATextBox, bool AIsComment)
      : FTextBox(ATextBox), FIsComment(AIsComment) {}
  const TdxSpreadSheetCustomTextBox& TextBox() const { return *FTextBox; }
  const platform::CanvasFont& Font() const { return FFont; }
  uint32_t TextColor() const { return FTextColor; }
  const platform::CanvasTextFormat& Format() const { return FFormat; }
  const TRectF& TextRect() const { return FTextRect; }
  void SetTextRect(const TRectF& AValue) { FTextRect = AValue; }

  void Calculate();
  // In a mirrored sheet the text reads right to left, its near side the box's right.
  void RightToLeftConversion() { FFormat.RightToLeft = true; }
  // The text's size: wrapped within AWidth (at least 1) when the box wraps, else unbounded; a
  // comment measures unbounded.
  TSize MeasureSize(platform::Canvas& ACanvas, int32_t AWidth) const;
  void Draw(platform::Canvas& ACanvas, uint32_t AColor) const;

 private:
  void CalculateFont();
  void CalculateStringFormat();

  const TdxSpreadSheetCustomTextBox* FTextBox;  // not owned
  bool FIsComment;
  platform::CanvasFont FFont;
  uint32_t FTextColor = 0xFF000000u;
  platform::CanvasTextFormat FFormat;
  TRectF FTextRect;
};

class TdxSpreadSheetCustomTextBoxContainerViewInfo : public TdxSpreadSheetShapeContainerViewInfo {
 public:
  TdxSpreadSheetCustomTextBoxContainerViewInfo(TdxSpreadSheetContainer* AOwner,
                                               TdxSpreadSheetTableViewInfo* AViewInfo);
  TdxSpreadSheetTextBoxViewInfo& TextBoxViewInfo() { return *FTextBoxViewInfo; }
  bool HasFilledInterior() const override;

 protected:
  void DoCalculate() override;
  void ContentBoundsChanged() override;
  void DrawContent(platform::Canvas& ACanvas) override;

  std::unique_ptr<TdxSpreadSheetTextBoxViewInfo> FTextBoxViewInfo;
};

// A comment box, always a rectangle, with the line and arrowhead that tie it to its cell.
class TdxSpreadSheetCommentContainerViewInfo : public TdxSpreadSheetCustomTextBoxContainerViewInfo {
 public:
  TdxSpreadSheetCommentContainerViewInfo(TdxSpreadSheetContainer* AOwner,
                                         TdxSpreadSheetTableViewInfo* AViewInfo);
  ~TdxSpreadSheetCommentContainerViewInfo() override;
  TdxSpreadSheetCommentContainerConnectionViewInfo& ConnectionViewInfo() { return *FConnectionViewInfo; }

  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  void Offset(int32_t ADX, int32_t ADY) override;

 protected:
  void ContentBoundsChanged() override;
  std::vector<TPointF> CreatePath(const TRectF& ABounds) const override;

 private:
  std::unique_ptr<TdxSpreadSheetCommentContainerConnectionViewInfo> FConnectionViewInfo;
};

// The line from a comment box to the corner of its cell, with an arrowhead at the cell.
class TdxSpreadSheetCommentContainerConnectionViewInfo : public TdxSpreadSheetCellViewInfo {
 public:
  explicit TdxSpreadSheetCommentContainerConnectionViewInfo(TdxSpreadSheetCommentContainerViewInfo* AOwner)
      : TdxSpreadSheetCellViewInfo(AOwner) {}
  TdxSpreadSheetCommentContainerViewInfo& Comment() const {
    return *static_cast<TdxSpreadSheetCommentContainerViewInfo*>(FOwner);
  }
  const TPoint& LinePoint1() const { return FLinePoint1; }
  const TPoint& LinePoint2() const { return FLinePoint2; }
  const std::vector<TPointF>& Arrow() const { return FArrow; }
  TAlignment MarkPosition() const { return FMarkPosition; }
  bool HasLine() const { return FLinePoint1 != FLinePoint2; }
  uint32_t Color() const;

  void Recalculate();
  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;

 private:
  void CalculateLinePoints();
  void CalculateArrow();

  TPoint FLinePoint1{0, 0};
  TPoint FLinePoint2{0, 0};
  std::vector<TPointF> FArrow;
  TAlignment FMarkPosition = TAlignment::taRightJustify;
};

// The frame of a focused object: eight 9 x 9 size handles on the object's box grown by 4 and an
// 11 x 11 rotation handle above it, all in the object's unrotated frame.
class TdxSpreadSheetContainerSelectionCellViewInfo : public TdxSpreadSheetCellViewInfo {
 public:
  static constexpr int32_t RotateMarkerSize = 11;
  static constexpr int32_t SizeMarkerSize = 9;

  explicit TdxSpreadSheetContainerSelectionCellViewInfo(TdxSpreadSheetContainerViewInfo* AContainerViewInfo);

  TdxSpreadSheetContainerViewInfo& ContainerViewInfo() const {
    return *static_cast<TdxSpreadSheetContainerViewInfo*>(FOwner);
  }
  bool HasResizeMarkers() const;
  bool HasRotateMarker() const;
  TRect ContentOffsets() const;
  const TRect& SizeMarkersArea() const { return FSizeMarkersArea; }
  TRect FrameRect() const;
  TRect RotateMarker() const;
  TRect GetSizeMarkerRect(TdxSpreadSheetSizingMarker AMarker) const;
  TRect RealDrawingBounds() const;

  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoCalculate() override;
  void UpdateClipRect() override;

 private:
  TRect FSizeMarkersArea{0, 0, 0, 0};
};

// The view infos of a sheet's visible floating objects in drawing order. A view info outlives a
// recalculation of the layout as long as its object is on the sheet, so that a drag that holds it
// keeps its preview; a dragged one keeps the bounds the drag gave it.
class TdxSpreadSheetContainerViewInfoList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetContainerViewInfo* Items(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
  // None for an object that has no view info (not visible, or not laid out yet).
  TdxSpreadSheetContainerViewInfo* Find(const TdxSpreadSheetContainer* AContainer) const;
  // The view info of AContainer, laid out now when the layout has none for it yet.
  TdxSpreadSheetContainerViewInfo* FindOrCreate(TdxSpreadSheetContainer* AContainer);

  void Calculate(TdxSpreadSheetTableViewInfo* AViewInfo);
  // A dragged view info is left alone: its drag placed it in the mirrored layout already.
  void RightToLeftConversion(const TRect& AClientBounds);
  void Clear();
  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  // From the front object to the back one.
  bool CalculateHitTest(TdxSpreadSheetCustomHitTest& AHitTest);
  void UpdateState();

 private:
  TdxSpreadSheetContainerViewInfo* Place(TdxSpreadSheetContainer* AContainer);

  TdxSpreadSheetTableViewInfo* FViewInfo = nullptr;  // not owned
  struct TOwned {
    TdxSpreadSheetContainerClass Class = nullptr;
    std::unique_ptr<TdxSpreadSheetContainerViewInfo> Item;
  };
  std::unordered_map<const TdxSpreadSheetContainer*, TOwned> FOwned;
  std::vector<TdxSpreadSheetContainerViewInfo*> FItems;  // in FOwned, in drawing order
};

// The view info that fits the object's class.
std::unique_ptr<TdxSpreadSheetContainerViewInfo> dxSpreadSheetCreateContainerViewInfo(
    TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableViewInfo* AViewInfo);
