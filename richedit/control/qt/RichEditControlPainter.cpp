#include "richedit/control/qt/RichEditControlPainter.h"

#include <QPainter>
#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/control/qt/RichEditControlBase.h"
#include "richedit/view/qt/ViewScreenPainters.h"

void TdxRichEditControlPainter::Draw(QPainter& APainter) {
  TdxInnerRichEditControl* inner = FControl ? FControl->InnerControl() : nullptr;
  if (inner == nullptr) return;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        APainter.save();
        APainter.setClipRect(FControl->ClientBounds(), Qt::IntersectClip);
        // The view and what is drawn over it count pixels from the view's own corner.
        APainter.translate(FControl->ViewPixelBounds().topLeft());
        if (TdxRichEditViewScreenPainter* viewPainter = FControl->ViewPainter()) viewPainter->Draw(APainter);
        std::vector<TdxDeferredDraw> draws = std::move(FDeferredDraws);
        FDeferredDraws.clear();
        for (const TdxDeferredDraw& draw : draws) draw(APainter);
      },
      [&] {
        APainter.restore();
        inner->EndDocumentRendering();
      });
}

std::optional<TRect> TdxRichEditControlPainter::CalculateCaretPixelBounds(
    const TRect& ACaretBounds, const TRect& AClipBounds,
    const std::function<TRect(const TRect&)>& AToPixels) {
  const bool touches = ACaretBounds.Left <= AClipBounds.Right && ACaretBounds.Right >= AClipBounds.Left &&
                       ACaretBounds.Top <= AClipBounds.Bottom && ACaretBounds.Bottom >= AClipBounds.Top;
  if (!touches) return std::nullopt;
  TRect clipped{std::max(ACaretBounds.Left, AClipBounds.Left), std::max(ACaretBounds.Top, AClipBounds.Top),
                std::min(ACaretBounds.Right, AClipBounds.Right),
                std::min(ACaretBounds.Bottom, AClipBounds.Bottom)};
  if (clipped.Right < clipped.Left || clipped.Bottom < clipped.Top) clipped = TRect{};
  TRect pixels = AToPixels(clipped);
  if (pixels == TRect{} || pixels.Width() < 0 || pixels.Height() < 0) return std::nullopt;
  // A caret between two characters has no width of its own: it is drawn a pixel wide.
  if (pixels.Width() < 1) pixels.Right = pixels.Left + 1;
  if (pixels.Height() < 1) pixels.Bottom = pixels.Top + 1;
  return pixels;
}
