#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "richedit/control/RulerControl.h"
#include "richedit/control/qt/RulerPainters.h"

// The window of a ruler: it paints the headless ruler through a colour-based painter, hands it
// mouse and keys, and shows the drag's feedback line through the FeedbackLine callback, which the
// editor draws over its frame.
class TdxRulerWidget : public QWidget {
 public:
  TdxRulerWidget(TdxRulerControlBase* ARuler, QWidget* AParent);
  ~TdxRulerWidget() override;

  TdxRulerControlBase& Ruler() const { return *FRuler; }
  const TdxRulerTickMarkFontSettings& TickMarkFontSettings() const { return FTickMarkFontSettings; }
  void SetTickMarkFontSettings(const TdxRulerTickMarkFontSettings& AValue);
  QFont TickMarkFont() const { return FTickMarkFont; }
  // Rebuilds the geometry and the painter (look, palette or scale changed).
  void RecreatePainter();
  // The window's scale (150 % is 3 / 2): paddings, glyphs and the tick font grow with it.
  void SetScaleFactor(int32_t ANumerator, int32_t ADenominator);
  void Reset();

  // Shown at a page-relative layout position, or hidden.
  std::function<void(bool AVisible, int32_t AValue, int32_t ARulerPosition)> FeedbackLine;
  std::function<void()> InvalidateEditor;

 protected:
  virtual std::unique_ptr<TdxRulerPainterBase> CreatePainter() = 0;
  virtual void PaintRuler(QPainter& APainter) = 0;
  TdxRulerPainterBase* Painter() const { return FPainter.get(); }
  void SyncSize();

  // Every event through the editor's runner: a drag's failure is shown, the document kept.
  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

  TdxRulerControlBase* FRuler;  // not owned: the derived class owns it
  std::unique_ptr<TdxRulerPainterBase> FPainter;
  TdxRulerTickMarkFontSettings FTickMarkFontSettings;
  QFont FTickMarkFont;

 private:
  TdxRulerMouseEventArgs Args(QMouseEvent* AEvent) const;
  void UpdateKeyboardGrab();
  bool FKeyboardGrabbed = false;
};

class TdxHorizontalRulerWidget : public TdxRulerWidget {
 public:
  TdxHorizontalRulerWidget(IdxRulerControlOwner* AOwner, QWidget* AParent);
  TdxHorizontalRulerControl& HorizontalRuler() const { return *FControl; }

 protected:
  std::unique_ptr<TdxRulerPainterBase> CreatePainter() override;
  void PaintRuler(QPainter& APainter) override;

 private:
  std::unique_ptr<TdxHorizontalRulerControl> FControl;
};

class TdxVerticalRulerWidget : public TdxRulerWidget {
 public:
  TdxVerticalRulerWidget(IdxRulerControlOwner* AOwner, QWidget* AParent);
  TdxVerticalRulerControl& VerticalRuler() const { return *FControl; }

 protected:
  std::unique_ptr<TdxRulerPainterBase> CreatePainter() override;
  void PaintRuler(QPainter& APainter) override;

 private:
  std::unique_ptr<TdxVerticalRulerControl> FControl;
};

// The toolkit's cursor for a ruler cursor number.
Qt::CursorShape RulerCursorShape(int32_t ACursor);
