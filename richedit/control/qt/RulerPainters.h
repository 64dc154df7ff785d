#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <cstdint>
#include <map>
#include <utility>

#include "richedit/control/RulerControl.h"

class QPainter;

// The font of the scale's numbers: a setting, by default "Arial" of 7 points at the control's
// scale factor.
struct TdxRulerTickMarkFontSettings {
  QString Family = QStringLiteral("Arial");
  qreal PointSize = 7;
  QFont CreateFont(int32_t AScaleNumerator, int32_t AScaleDenominator) const;
};

// The marker pictures of the horizontal ruler, made once per kind, enabled state and scale and
// kept for the painter's life.
class TdxColorBasedRulerElementPainter {
 public:
  TdxColorBasedRulerElementPainter(TdxHorizontalRulerControl* ARuler, QColor AElementColor);
  // None for a marker that shows no picture (hidden, column resizers, the toggle's background).
  const QImage* GetImage(const TdxRulerHotZone& AHotZone);
  QColor EnabledElementColor() const { return FEnabledElementColor; }
  QColor DisabledElementColor() const { return FDisabledElementColor; }

 private:
  QImage CreateImage(TdxRulerHotZoneKind AKind, bool AEnabled) const;
  QImage CreateGlyphImage(TdxRulerHotZoneKind AKind, QColor AColor) const;

  TdxHorizontalRulerControl* FRuler;  // not owned
  QColor FEnabledElementColor;
  QColor FDisabledElementColor;
  std::map<std::tuple<bool, int32_t, int32_t, TdxRulerHotZoneKind>, QImage> FImages;
};

// Draws a ruler with the colours of the widget's palette.
class TdxRulerPainterBase {
 public:
  TdxRulerPainterBase(TdxRulerControlBase* ARuler, const QPalette& APalette, const QFont& ATickMarkFont);
  virtual ~TdxRulerPainterBase() = default;
  TdxRulerPainterBase(const TdxRulerPainterBase&) = delete;
  TdxRulerPainterBase& operator=(const TdxRulerPainterBase&) = delete;

  QColor GetForeColor() const { return FForeColor; }
  QColor ControlColor() const { return FPalette.color(QPalette::Window); }
  QColor ActiveAreaColor() const { return FPalette.color(QPalette::Base); }
  QColor InactiveAreaColor() const { return FPalette.color(QPalette::Mid); }
  QColor TabTypeToggleBorderColor() const { return FPalette.color(QPalette::Dark); }
  QColor DefaultTabColor() const { return FPalette.color(QPalette::Dark); }

  virtual void Initialize();
  void DrawBackground(QPainter& APainter, const QRect& AClientRect) const;
  // The strip, areas, scale and markers; nothing when the caret has no page.
  virtual void Draw(QPainter& APainter) = 0;

 protected:
  void DrawClientBackground(QPainter& APainter, const TRect& ARect) const;
  void DrawActiveArea(QPainter& APainter, const TRectF& ARect) const;
  void DrawSpaceArea(QPainter& APainter, const TRectF& ARect) const;
  static QImage GenerateImage(const TRectF& ABounds, QColor AColor);

  TdxRulerControlBase* FRuler;  // not owned
  QPalette FPalette;
  QFont FTickMarkFont;
  QColor FForeColor;
  QImage FHalfTickImage;
  QImage FQuarterTickImage;
};

class TdxHorizontalRulerColorBasedPainter : public TdxRulerPainterBase {
 public:
  TdxHorizontalRulerColorBasedPainter(TdxHorizontalRulerControl* ARuler, const QPalette& APalette,
                                      const QFont& ATickMarkFont);
  void Initialize() override;
  void Draw(QPainter& APainter) override;
  void DrawTabTypeToggle(QPainter& APainter);
  TdxColorBasedRulerElementPainter& ElementPainter() { return *FElementPainter; }

 private:
  void DrawRulerBody(QPainter& APainter);

  TdxHorizontalRulerControl* FHorizontalRuler;  // not owned
  std::unique_ptr<TdxColorBasedRulerElementPainter> FElementPainter;
  QImage FDefaultTabImage;
};

class TdxVerticalRulerColorBasedPainter : public TdxRulerPainterBase {
 public:
  TdxVerticalRulerColorBasedPainter(TdxVerticalRulerControl* ARuler, const QPalette& APalette,
                                    const QFont& ATickMarkFont);
  QColor TableMarkerColor() const { return InactiveAreaColor(); }
  void Draw(QPainter& APainter) override;

 private:
  TdxVerticalRulerControl* FVerticalRuler;  // not owned
};
