#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"

class TdxDocumentLayoutUnitConverter;
class TdxDocumentModel;
class TdxDragCaretPosition;
class TdxRichEditView;

// The caret as the control shows it: a rectangle in the control's pixels. Qt paints only inside
// a paint event, so the caret is overlay state: the control's painter draws it (inverted) over
// the next frame, and hiding it repaints its rectangle.
class TdxCaret {
 public:
  virtual ~TdxCaret() = default;

  bool Hidden() const { return FHidden; }
  void SetHidden(bool AValue) { FHidden = AValue; }
  const TRect& Bounds() const { return FBounds; }
  // A rectangle equal in every coordinate to the stored one raises nothing.
  void SetBounds(const TRect& AValue);
  // A caret is shown only while nothing is selected.
  virtual bool ShouldDrawCaret(const TdxDocumentModel& ADocumentModel) const;

  platform::MulticastEvent<TdxCaret*> OnChanged;

 private:
  bool FHidden = true;
  TRect FBounds;
};

// The caret of a drop under the mouse: shown whatever is selected, as a dashed bar, at a
// position of its own made by the view's caret position (the same part and preferred page).
class TdxDragCaret : public TdxCaret {
 public:
  // AView: not owned; its caret position must exist.
  explicit TdxDragCaret(TdxRichEditView* AView);
  ~TdxDragCaret() override;
  bool ShouldDrawCaret(const TdxDocumentModel&) const override { return true; }
  TdxDragCaretPosition& Position() const { return *FPosition; }
  // Where the drop would land; the position is found again at its next update.
  void SetLogPosition(int32_t ALogPosition);

 private:
  std::unique_ptr<TdxDragCaretPosition> FPosition;
};

// One screen pixel in layout units: the caret's width, whatever the zoom.
int32_t CaretWidthInLayoutUnits(const TdxDocumentLayoutUnitConverter& AConverter, float AScreenDpiX);

// Where the caret stands on its page, in layout units, from the tight bounds of the characters
// around it and the bounds of its row:
// - after the previous character at the end of a row (AUsePreviousBoxBounds): the character's
//   rectangle limited to the row, moved right by its own width;
// - at a run boundary inside a paragraph (AHeightCharacter set, in the same row): the height of
//   the character before, the left edge of the character after;
// - otherwise the character's rectangle limited to the row.
// The right edge is always left + AWidth; a character above or below its row gives the empty
// rectangle, one beside it (a row squeezed to no width) the row's nearer edge.
struct TdxCaretGeometry {
  TRect CharacterBounds;
  TRect RowBounds;
  bool HasHeightCharacter = false;
  TRect HeightCharacterBounds;
  bool UsePreviousBoxBounds = false;
};
TRect CalculateCaretBounds(const TdxCaretGeometry& AGeometry, int32_t AWidth);

// The log position an explicit caret stands at: never before the text, never past its end.
int32_t ClampCaretLogPosition(int32_t ALogPosition, int32_t AEndLogPosition);

// The log position a caret shows for a selection end (the selection's active item): a backward
// selection adds its left offset (and one more when it shows the previous box's bounds), a
// forward one takes off its right offset; never below 0 nor past the end of the text.
int32_t AdjustCaretLogPosition(int32_t ALogPosition, bool ABackward, int32_t ALeftOffset,
                               int32_t ARightOffset, bool AUsePreviousBoxBounds, int32_t AEndLogPosition);
