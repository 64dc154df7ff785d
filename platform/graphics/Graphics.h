#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSizeF>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/graphics/GraphicsMapping.h"

namespace platform {

enum class GraphicsStatus : uint8_t { Ok = 0, GenericError = 1, InvalidParameter = 2 };

// Raised by the canvas for a call it cannot carry out, with the reason.
class GraphicsException : public Exception {
 public:
  GraphicsException(GraphicsStatus AStatus, String AMessage)
      : Exception(std::move(AMessage)), FStatus(AStatus) {}
  GraphicsStatus Status() const { return FStatus; }

 private:
  GraphicsStatus FStatus;
};

enum class FillMode : uint8_t { Alternate = 0, Winding = 1 };

}  // namespace platform

// The engine's canvas over a painter. Drawing goes through three steps: the world transform,
// the page unit and scale, and the device context's mapping (map mode, window origin and extent,
// viewport extent). It keeps two clips, the canvas's own and the device context's, and draws
// only where both allow.
class TdxGraphics {
 public:
  static constexpr int32_t MM_TEXT = 1;
  static constexpr int32_t MM_HIMETRIC = 3;
  static constexpr int32_t MM_ISOTROPIC = 7;
  static constexpr int32_t MM_ANISOTROPIC = 8;

  // The clips saved by GetClipState, in device pixels. An absent Region is the unlimited clip; an
  // absent Rgn is a device context without a clip.
  struct TClipState {
    bool HasRegion = false;
    std::optional<QPainterPath> Region;
    bool HasRgn = false;
    std::optional<QRegion> Rgn;
  };

  // Draws into a device (a picture, a widget); the canvas owns its painter.
  explicit TdxGraphics(QPaintDevice* ADevice);
  // Draws with a painter that is already active (not owned).
  explicit TdxGraphics(QPainter& APainter);
  ~TdxGraphics();
  TdxGraphics(const TdxGraphics&) = delete;
  TdxGraphics& operator=(const TdxGraphics&) = delete;

  static std::unique_ptr<TdxGraphics> CreateFromImage(QImage& AImage) {
    return std::make_unique<TdxGraphics>(&AImage);
  }
  static std::unique_ptr<TdxGraphics> CreateFromHdc(QPainter& APainter) {
    return std::make_unique<TdxGraphics>(APainter);
  }

  QPainter& Painter() { return *FPainter; }
  float DpiX() const;
  float DpiY() const;

  // The device context's mapping.
  int32_t MapMode() const { return FMapMode; }
  void SetMapMode(int32_t AValue);
  QPoint WindowOrigin() const { return FWindowOrigin; }
  void SetWindowOrigin(const QPoint& AValue);
  QSize WindowExtent() const { return FWindowExtent; }
  void SetWindowExtent(const QSize& AValue);
  QSize ViewportExtent() const { return FViewportExtent; }
  void SetViewportExtent(const QSize& AValue);
  // Logical units of the device context to device pixels.
  QTransform DeviceMapping() const;

  // The page unit and scale, and the world transform.
  platform::GraphicsUnit PageUnit() const { return FPageUnit; }
  void SetPageUnit(platform::GraphicsUnit AValue);
  float PageScale() const { return FPageScale; }
  void SetPageScale(float AValue);
  const QTransform& Transform() const { return FWorld; }
  void SetTransform(const QTransform& AValue);
  // AMatrix applies before the current transform.
  void MultiplyTransform(const QTransform& AMatrix);
  void ResetTransform() { SetTransform(QTransform()); }
  // World units to device pixels, through all three steps.
  QTransform WorldToDevice() const;

  // Clipping. Rectangles are in world units unless said otherwise.
  void SetClip(const QPainterPath* ARegion);
  void SetClip(const QRectF& R, bool AAdjustHdc = false);
  void SetClip(const QRect& R, bool AAdjustHdc = false) { SetClip(QRectF(R), AAdjustHdc); }
  void ExcludeClip(const QRectF& R);
  void IntersectClip(const QRectF& R);
  // Replaces the device context's clip with ABounds, in its logical units; nothing for a width
  // or height below 1.
  void SetClipHdc(const QRect& ABounds);
  bool HasHdcClip() const { return FHdcClip.has_value(); }
  // The canvas's clip in world units as left, top, right, bottom; the device's area without one.
  QRectF ClipBounds() const;
  TClipState GetClipState() const;
  TClipState SaveStateAndSetClip(const QRect& ABounds);
  void RestoreClipState(TClipState& AState);
  // Pushes the canvas's clip and the world transform; Restore pops them.
  void Save();
  void Restore();

  // Lines through the points in order; no pen or no points raise InvalidParameter.
  void DrawLines(const QPen* APen, const std::vector<QPointF>& APoints);
  void FillPolygon(const QBrush* ABrush, const std::vector<QPointF>& APoints,
                   platform::FillMode AFillMode = platform::FillMode::Alternate);
  // Draws text in a rectangle, turned by AAngle degrees (clockwise) about the rectangle's
  // top-left corner; at 90 and 270 the text runs along the rectangle's height.
  void DrawVString(const String& AText, const QFont& AFont, const QBrush& AForeBrush, const QRect& ARect,
                   int AStrFormat, int32_t AAngle);

  // The size of a text laid out within AMaxWidth, with a width that has a fraction widened by
  // one; texts are measured at most 65535 units long.
  static QSizeF CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth);
  static QSizeF CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                             float AMaxHeight);
  static QSizeF CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                             float AMaxHeight, bool& AIsCropped);
  static QSize CalcTextSizeInt(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                               float AMaxHeight = 2147483647.0f);

 private:
  void ApplyTransform();
  void ApplyClip();
  QRectF DeviceArea() const;

  std::unique_ptr<QPainter> FOwnedPainter;
  QPainter* FPainter;  // not owned when made over a painter
  int32_t FMapMode = MM_TEXT;
  QPoint FWindowOrigin;
  QSize FWindowExtent{1, 1};
  QSize FViewportExtent{1, 1};
  platform::GraphicsUnit FPageUnit = platform::GraphicsUnit::Display;
  float FPageScale = 1;
  QTransform FWorld;
  QTransform FBase;                   // the borrowed painter's transform
  std::optional<QPainterPath> FClip;  // device pixels; none: unlimited
  std::optional<QRegion> FHdcClip;    // device pixels; none: no clip
  struct TSavedState {
    std::optional<QPainterPath> Clip;
    QTransform World;
  };
  std::vector<TSavedState> FSaved;
};
