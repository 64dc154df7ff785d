#pragma once

#include <QWidget>

class QPainter;

// The window base of the editor's controls: a widget that takes the focus on a click, paints its
// content inside its border through PaintContent and reports size changes to BoundsChanged. It
// knows when it is being destroyed, so that work queued for it is dropped rather than run on a
// half-destroyed object.
class TdxScreenControl : public QWidget {
 public:
  explicit TdxScreenControl(QWidget* AParent = nullptr);
  ~TdxScreenControl() override;

  // The screen's resolution against 96 dpi.
  float ScaleFactor() const;
  int32_t BorderSize() const { return FBorderSize; }
  void SetBorderSize(int32_t AValue);
  // The widget's area inside its border, less the room kept at the right and bottom edges (the
  // scroll bars').
  QRect ClientBounds() const;
  void SetClientInsets(int32_t ARight, int32_t ABottom);
  bool IsDestroying() const { return FIsDestroying; }

 protected:
  // The most derived destructor calls it first.
  void BeginDestroy() { FIsDestroying = true; }
  virtual void PaintContent(QPainter& APainter) = 0;
  virtual void BoundsChanged() {}

  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  int32_t FBorderSize = 0;
  int32_t FRightInset = 0;
  int32_t FBottomInset = 0;
  bool FIsDestroying = false;
};
