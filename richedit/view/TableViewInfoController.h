#pragma once

#include <memory>

#include "platform/core/Geometry.h"

class TdxPainter;

// What a table controller draws over the pages for one paint (marks of the table under the
// mouse); made for that paint and freed after it.
class IdxTableDecorator {
 public:
  virtual ~IdxTableDecorator() = default;
  virtual void Draw() = 0;
};

// Follows the table under the mouse for the view: the mouse code tells it where the pointer is,
// and each paint asks it for a decorator that draws over the pages, after the other decorations.
class TdxTableViewInfoController {
 public:
  explicit TdxTableViewInfoController(const TPoint& AMousePosition = {}) : FMousePosition(AMousePosition) {}
  virtual ~TdxTableViewInfoController() = default;
  TdxTableViewInfoController(const TdxTableViewInfoController&) = delete;
  TdxTableViewInfoController& operator=(const TdxTableViewInfoController&) = delete;

  const TPoint& MousePosition() const { return FMousePosition; }
  // Only a point other than the one kept is taken and reported.
  void SetMousePosition(const TPoint& AValue) {
    if (AValue == FMousePosition) return;
    FMousePosition = AValue;
    OnMousePositionChanged();
  }

  virtual void Update() = 0;
  // A decorator drawing through APainter (device pixels of the view); none draws nothing.
  virtual std::unique_ptr<IdxTableDecorator> CreateDecorator(TdxPainter& APainter) = 0;

 protected:
  virtual void OnMousePositionChanged() {}

 private:
  TPoint FMousePosition;
};
