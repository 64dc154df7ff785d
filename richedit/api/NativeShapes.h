#pragma once

// Floating pictures and text boxes of an API sub-document as shapes. A shape holds only a
// one-character range at its anchor run and finds the run again through it on every use, so it
// follows edits; once the range no longer covers an anchor run the shape refuses further use.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/TextBoxProperties.h"

class TdxFloatingObjectAnchorRun;
class TdxOfficeImage;
class TdxOfficeImageReference;

class TdxNativeShape;

class TdxNativeTextBox {
 public:
  explicit TdxNativeTextBox(std::shared_ptr<const TdxNativeShape> AShape) : FShape(std::move(AShape)) {}
  // The box's own text; shapes cannot be inserted into it.
  std::shared_ptr<TdxNativeSubDocument> Document() const;
  TdxRichEditTextBoxSizeRule HeightRule() const;
  void SetHeightRule(TdxRichEditTextBoxSizeRule AValue);
  float MarginLeft() const;
  void SetMarginLeft(float AValue);
  float MarginTop() const;
  void SetMarginTop(float AValue);
  float MarginRight() const;
  void SetMarginRight(float AValue);
  float MarginBottom() const;
  void SetMarginBottom(float AValue);

 private:
  TdxTextBoxProperties& Properties() const;

  std::shared_ptr<const TdxNativeShape> FShape;
};

class TdxNativeShape : public std::enable_shared_from_this<TdxNativeShape> {
 public:
  TdxNativeShape(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t ALogPosition);

  const std::shared_ptr<TdxNativeSubDocument>& Document() const { return FDocument; }
  const TdxDocumentRangePtr& Range() const { return FRange; }
  // Raises "Error: this document is no longer valid" once the range covers no anchor run.
  TdxFloatingObjectAnchorRun& AnchorRun() const;
  bool IsValid() const;

  String Name() const;
  void SetName(const String& AValue);
  TdxRichEditTextWrappingType TextWrapping() const;
  void SetTextWrapping(TdxRichEditTextWrappingType AValue);
  // In the document's unit; a coordinate or side that comes to nothing is stored as one model unit.
  TPointF Offset() const;
  void SetOffset(const TPointF& AValue);
  TSizeF Size() const;
  void SetSize(const TSizeF& AValue);
  int32_t ZOrder() const;
  void SetZOrder(int32_t AValue);
  TdxRichEditShapeHorizontalAlignment HorizontalAlignment() const;
  void SetHorizontalAlignment(TdxRichEditShapeHorizontalAlignment AValue);
  TdxRichEditShapeVerticalAlignment VerticalAlignment() const;
  void SetVerticalAlignment(TdxRichEditShapeVerticalAlignment AValue);
  // What the offset is measured from.
  TdxRichEditShapeRelativeHorizontalPosition RelativeHorizontalPosition() const;
  void SetRelativeHorizontalPosition(TdxRichEditShapeRelativeHorizontalPosition AValue);
  TdxRichEditShapeRelativeVerticalPosition RelativeVerticalPosition() const;
  void SetRelativeVerticalPosition(TdxRichEditShapeRelativeVerticalPosition AValue);
  bool LockAspectRatio() const;
  void SetLockAspectRatio(bool AValue);
  // In degrees, clockwise.
  float RotationAngle() const;
  void SetRotationAngle(float AValue);
  // The distance the text around keeps from the shape, in the document's unit.
  float MarginLeft() const;
  void SetMarginLeft(float AValue);
  float MarginTop() const;
  void SetMarginTop(float AValue);
  float MarginRight() const;
  void SetMarginRight(float AValue);
  float MarginBottom() const;
  void SetMarginBottom(float AValue);
  TdxAlphaColor FillColor() const;
  void SetFillColor(TdxAlphaColor AValue);
  TdxAlphaColor LineColor() const;
  void SetLineColor(TdxAlphaColor AValue);
  // In points.
  float LineThickness() const;
  void SetLineThickness(float AValue);
  // None for a picture.
  std::shared_ptr<TdxNativeTextBox> TextBox() const;
  // Whether the shape shows a picture; its size before scaling, in the document's unit.
  bool IsPicture() const;
  // A copy of the picture, none for a text box. A picture still arriving is waited for at most
  // TdxNativeDocumentImage::LoadTimeOut ms; after that the placeholder is what there is.
  std::unique_ptr<TdxOfficeImage> Picture() const;
  // Where a linked picture comes from; empty for a text box, whose URI cannot be written.
  String PictureUri() const;
  void SetPictureUri(const String& AValue);
  TSizeF OriginalSize() const;
  // 1 is the original size.
  float ScaleX() const;
  void SetScaleX(float AValue);
  float ScaleY() const;
  void SetScaleY(float AValue);

 private:
  TdxFloatingObjectProperties& Properties() const;
  // The picture once it has arrived or the wait is over; none for a text box.
  TdxOfficeImageReference* LoadedPicture() const;
  float Distance(int32_t AModelUnits) const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentRangePtr FRange;
};

// The shapes of a sub-document in text order, or of those whose anchor lies in a range.
class TdxNativeShapeCollection {
 public:
  explicit TdxNativeShapeCollection(std::shared_ptr<TdxNativeSubDocument> ADocument,
                                    TdxDocumentRangePtr ARange = nullptr)
      : FDocument(std::move(ADocument)), FRange(std::move(ARange)) {}
  int32_t Count() const;
  // None outside the shapes.
  std::shared_ptr<TdxNativeShape> Items(int32_t AIndex) const;
  // The first of that exact name; none when none has it.
  std::shared_ptr<TdxNativeShape> Items(const String& AName) const;
  std::shared_ptr<TdxNativeShapeCollection> Get(const TdxDocumentRangePtr& ARange) const;
  // An empty text box of 3 x 2 inches anchored at the position, one undo step. A text box's own
  // text raises "Shape can't be inserted into TextBox.Document.".
  std::shared_ptr<TdxNativeShape> InsertTextBox(const IdxRichEditDocumentPosition& APos);
  // A floating picture of the graphic at its own size, one undo step; none for bytes that are no
  // picture.
  std::shared_ptr<TdxNativeShape> InsertPicture(const IdxRichEditDocumentPosition& APos,
                                                const std::vector<uint8_t>& AGraphic);

 private:
  std::vector<int32_t> AnchorPositions() const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentRangePtr FRange;
};
