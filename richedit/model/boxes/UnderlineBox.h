/*
 * Holds the geometry a laid-out row carries beside its boxes: underline and strikeout segments,
 * spelling-error underlines, the line under hidden text, and the marks of document intervals. A
 * segment refers to its boxes by index, so it has meaning only together with the row whose boxes
 * those indices count. Segments and interval marks are completed through setters after
 * construction, while the hidden-text line gets its values from its constructor alone. Error boxes
 * and interval marks pass themselves to an exporter through ExportTo, which spares the caller a
 * test for their kind.
 */
#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxCustomDocumentInterval;

// One underline or strikeout segment of a row, over the row's boxes StartAnchorIndex up to, not
// including, EndAnchorIndex.
class TdxUnderlineBox : public TdxReferencedObject {
 public:
  TdxUnderlineBox() = default;
  explicit TdxUnderlineBox(int32_t AStartAnchorIndex) : FStartAnchorIndex(AStartAnchorIndex) {}
  TdxUnderlineBox(int32_t AStartAnchorIndex, int32_t ABoxCount)
      : FStartAnchorIndex(AStartAnchorIndex), FBoxCount(ABoxCount) {}

  int32_t StartAnchorIndex() const { return FStartAnchorIndex; }
  void SetStartAnchorIndex(int32_t AValue) { FStartAnchorIndex = AValue; }
  int32_t BoxCount() const { return FBoxCount; }
  void SetBoxCount(int32_t AValue) { FBoxCount = AValue; }
  // Computed from start and count, so moving the start shifts the whole span and keeps its length.
  // A start of 3 with 2 boxes gives 5, which covers boxes 3 and 4; a count of 0 gives an empty
  // span.
  int32_t EndAnchorIndex() const { return FStartAnchorIndex + FBoxCount; }
  int32_t UnderlineThickness() const { return FUnderlineThickness; }
  void SetUnderlineThickness(int32_t AValue) { FUnderlineThickness = AValue; }
  int32_t UnderlinePosition() const { return FUnderlinePosition; }
  void SetUnderlinePosition(int32_t AValue) { FUnderlinePosition = AValue; }
  const TRect& UnderlineBounds() const { return FUnderlineBounds; }
  void SetUnderlineBounds(const TRect& AValue) { FUnderlineBounds = AValue; }
  const TRect& ClipBounds() const { return FClipBounds; }
  void SetClipBounds(const TRect& AValue) { FClipBounds = AValue; }

  // Both rectangles move by the same amount, so the clip stays aligned with the line it bounds.
  // The horizontal edges, thickness, position and anchors are left as they were.
  virtual void MoveVertically(int32_t ADeltaY) {
    FUnderlineBounds.Top += ADeltaY;
    FUnderlineBounds.Bottom += ADeltaY;
    FClipBounds.Top += ADeltaY;
    FClipBounds.Bottom += ADeltaY;
  }

 private:
  int32_t FStartAnchorIndex = 0;
  int32_t FBoxCount = 0;
  int32_t FUnderlineThickness = 0;
  int32_t FUnderlinePosition = 0;
  TRect FUnderlineBounds;
  TRect FClipBounds;
};

// A spelling-error underline; the spell checker sets its kind and span after creating it.
class TdxErrorBox : public TdxUnderlineBox {
 public:
  TdxErrorBox() = default;

  int32_t FirstBoxOffset() const { return FFirstBoxOffset; }
  void SetFirstBoxOffset(int32_t AValue) { FFirstBoxOffset = AValue; }
  int32_t LastBoxOffset() const { return FLastBoxOffset; }
  void SetLastBoxOffset(int32_t AValue) { FLastBoxOffset = AValue; }
  const TdxFormatterPosition& StartPos() const { return FStartPos; }
  void SetStartPos(const TdxFormatterPosition& AValue) { FStartPos = AValue; }
  const TdxFormatterPosition& EndPos() const { return FEndPos; }
  void SetEndPos(const TdxFormatterPosition& AValue) { FEndPos = AValue; }
  TdxSpellingError ErrorType() const { return FErrorType; }
  void SetErrorType(TdxSpellingError AValue) { FErrorType = AValue; }

  virtual void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) { AExporter.ExportErrorBox(this); }

 private:
  int32_t FFirstBoxOffset = 0;
  int32_t FLastBoxOffset = 0;
  TdxFormatterPosition FStartPos;
  TdxFormatterPosition FEndPos;
  // An error box counts as a misspelling until SetErrorType is called.
  TdxSpellingError FErrorType = TdxSpellingError::seMisspelling;
};

// The line under hidden text of a row.
class TdxHiddenTextUnderlineBox {
 public:
  TdxHiddenTextUnderlineBox(int32_t AStart, int32_t AEnd, int32_t ABottomOffset)
      : FStart(AStart), FEnd(AEnd), FBottomOffset(ABottomOffset) {}
  int32_t Start() const { return FStart; }
  int32_t End() const { return FEnd; }
  int32_t BottomOffset() const { return FBottomOffset; }

 private:
  int32_t FStart;
  int32_t FEnd;
  int32_t FBottomOffset;
};

// The base of the marks that show where a document interval (a bookmark, a permission)
// starts or ends in a row.
class TdxVisitableDocumentIntervalBox {
 public:
  // The interval may be left out and set later; until then Interval() returns null, so callers
  // must be ready for that.
  explicit TdxVisitableDocumentIntervalBox(TdxCustomDocumentInterval* AInterval = nullptr)
      : FInterval(AInterval) {}
  virtual ~TdxVisitableDocumentIntervalBox() = default;
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  int32_t HorizontalPosition() const { return FHorizontalPosition; }
  void SetHorizontalPosition(int32_t AValue) { FHorizontalPosition = AValue; }
  TdxCustomDocumentInterval* Interval() const { return FInterval; }
  void SetInterval(TdxCustomDocumentInterval* AValue) { FInterval = AValue; }
  virtual void ExportTo(IdxDocumentLayoutExporter& AExporter) = 0;

 private:
  TdxAlphaColor FColor = 0;
  int32_t FHorizontalPosition = 0;
  // Nothing here clears the pointer when the interval is destroyed, so a mark must not be asked
  // for its interval after that.
  TdxCustomDocumentInterval* FInterval;  // not owned
};
