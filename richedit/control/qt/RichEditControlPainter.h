#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

class QPainter;
class TdxRichEditControlBase;

// Puts one frame of the active view on the control: the content through the view painter (the
// caret and feedback lines drawn inverted over it), then the drawings registered during the
// frame. The document is read under the formatter's baton for the whole frame.
class TdxRichEditControlPainter {
 public:
  using TdxDeferredDraw = std::function<void(QPainter&)>;

  explicit TdxRichEditControlPainter(TdxRichEditControlBase* AControl) : FControl(AControl) {}
  virtual ~TdxRichEditControlPainter() = default;

  TdxRichEditControlBase* Control() const { return FControl; }
  virtual void Draw(QPainter& APainter);
  void RegisterDeferredDraw(TdxDeferredDraw ADraw) { FDeferredDraws.push_back(std::move(ADraw)); }

  // Where the caret is drawn: ACaretBounds (layout units on its page) kept to AClipBounds (the
  // view's area on the page, padding included) and mapped to pixels by AToPixels, at least one
  // pixel wide and high. None when the caret lies outside the area or maps to no rectangle.
  static std::optional<TRect> CalculateCaretPixelBounds(const TRect& ACaretBounds, const TRect& AClipBounds,
                                                        const std::function<TRect(const TRect&)>& AToPixels);

 private:
  TdxRichEditControlBase* FControl;  // not owned
  std::vector<TdxDeferredDraw> FDeferredDraws;
};

// Paints nothing: the control uses it while it lays itself out, so that no half-arranged state
// reaches the screen.
class TdxEmptyRichEditControlPainter : public TdxRichEditControlPainter {
 public:
  using TdxRichEditControlPainter::TdxRichEditControlPainter;
  void Draw(QPainter&) override {}
};
