/*
 * Works out a caret's rectangle and keeps its log position inside the text. TdxCaretPosition fills
 * a geometry of character and row rectangles; CalculateCaretBounds limits them to the row and then
 * gives the caret its width. An empty rectangle passes through these steps as the sign that there
 * is no place to show a caret.
 */
#include "richedit/view/Caret.h"

#include <algorithm>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

namespace {

TRect IntersectCaretRects(const TRect& A, const TRect& B) {
  // A character from 95 to 105 in a row squeezed to left 100 and right 90 gives edges 100 and 90
  // here; both then become 95, the character's left clamped between 90 and 100.
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (r.Top > r.Bottom) return TRect{};
  // A character that overflows its row sideways (a cell narrower than its margins leaves the row
  // no width, or less than none): the caret stays on the row, at its nearer edge, rather than
  // vanishing.
  if (r.Left > r.Right)
    r.Left = r.Right = std::clamp(A.Left, std::min(B.Left, B.Right), std::max(B.Left, B.Right));
  return r;
}

}  // namespace

void TdxCaret::SetBounds(const TRect& AValue) {
  if (AValue == FBounds) return;
  FBounds = AValue;
  OnChanged.Invoke(this);
}

bool TdxCaret::ShouldDrawCaret(const TdxDocumentModel& ADocumentModel) const {
  const TdxSimpleSelection* selection = ADocumentModel.Selection();
  return !selection || selection->Length() < 1;
}

TdxDragCaret::TdxDragCaret(TdxRichEditView* AView) {
  TdxCaretPosition* caret = AView ? AView->CaretPosition() : nullptr;
  // A null view and a view without a caret position are refused alike, before the pointer is used.
  if (!caret) TdxRichEditExceptions::ThrowArgumentException(u"AView", String(u"nil"));
  FPosition = caret->CreateDragCaretPosition();
}

TdxDragCaret::~TdxDragCaret() = default;

void TdxDragCaret::SetLogPosition(int32_t ALogPosition) { FPosition->SetLogPosition(ALogPosition); }

int32_t CaretWidthInLayoutUnits(const TdxDocumentLayoutUnitConverter& AConverter, float AScreenDpiX) {
  return AConverter.PixelsToLayoutUnits(1, AScreenDpiX);
}

TRect CalculateCaretBounds(const TdxCaretGeometry& AGeometry, int32_t AWidth) {
  TRect result;
  if (AGeometry.UsePreviousBoxBounds) {
    result = IntersectCaretRects(AGeometry.CharacterBounds, AGeometry.RowBounds);
    // Returning here keeps the empty rectangle empty; the width added at the end would make it a
    // bar.
    if (result == TRect{}) return result;
    const int32_t width = result.Width();
    result.Left += width;
  } else if (AGeometry.HasHeightCharacter) {
    const TRect height = IntersectCaretRects(AGeometry.HeightCharacterBounds, AGeometry.RowBounds);
    const TRect left = IntersectCaretRects(AGeometry.CharacterBounds, AGeometry.RowBounds);
    if (height == TRect{} || left == TRect{}) return TRect{};
    result = TRect{left.Left, height.Top, left.Left, height.Bottom};
  } else {
    result = IntersectCaretRects(AGeometry.CharacterBounds, AGeometry.RowBounds);
    if (result == TRect{}) return result;
  }
  result.Right = result.Left + AWidth;
  return result;
}

int32_t ClampCaretLogPosition(int32_t ALogPosition, int32_t AEndLogPosition) {
  // std::clamp needs an upper bound not below the lower one, so a negative end counts as 0.
  return std::clamp(ALogPosition, 0, std::max(0, AEndLogPosition));
}

int32_t AdjustCaretLogPosition(int32_t ALogPosition, bool ABackward, int32_t ALeftOffset,
                               int32_t ARightOffset, bool AUsePreviousBoxBounds, int32_t AEndLogPosition) {
  // 64-bit sums cannot overflow before the end of the text limits them. A forward selection at 10
  // with right offset 3 gives 7, or 5 in a text that ends at 5.
  int64_t result;
  if (ABackward)
    result = static_cast<int64_t>(ALogPosition) + ALeftOffset + (AUsePreviousBoxBounds ? 1 : 0);
  else
    result = std::max<int64_t>(0, static_cast<int64_t>(ALogPosition) - ARightOffset);
  return static_cast<int32_t>(std::min<int64_t>(result, std::max(0, AEndLogPosition)));
}
