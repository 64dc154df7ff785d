/*
 * Acts as both the canvas and the layout painter, so code under test can draw into it and a test
 * can read back what was drawn. Drawing overrides reduce their arguments to an operation name,
 * four floats and a colour, and hand these to Recorder, mostly through the private Record helper.
 * Clip, transform depth and smoothing depth are kept as public state beside the recording.
 */
#pragma once

// A painter for the exporters' tests: every call lands in the shared recording painter, text as
// a "DrawString:<text>" operation (UTF-8), and transform pushes are counted.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "platform/testing/RecordingPainter.h"
#include "richedit/layout/Painter.h"

class TdxRecordingLayoutPainter : public platform::Canvas, public TdxPainter {
 public:
  // Canvas comes before TdxPainter in the base list, so the canvas part already exists when its
  // address is passed on. The fields below are not constructed yet at that point.
  TdxRecordingLayoutPainter() : TdxPainter(this) {}
  platform::testing::RecordingPainter Recorder;
  float Dpi = 96;
  int32_t TransformDepth = 0;
  int32_t SmoothingDepth = 0;
  platform::CanvasRectF Clip{-1e9f, -1e9f, 1e9f, 1e9f};
  int32_t CharWidth = 5;
  int32_t CharHeight = 10;

  // Encodes each Char by its size in one, two or three bytes. For example 0xE9 becomes C3 A9, and
  // 0x20AC becomes E2 82 AC.
  static std::string Utf8(const String& AText) {
    std::string result;
    for (Char c : AText) {
      if (c < 0x80) {
        result += static_cast<char>(c);
      } else if (c < 0x800) {
        result += static_cast<char>(0xC0 | (c >> 6));
        result += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        result += static_cast<char>(0xE0 | (c >> 12));
        result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return result;
  }

  float DpiY() const override { return Dpi; }
  bool HasTransform() const override { return TransformDepth > 0; }
  void FillRectangle(TdxAlphaColor AColor, const TRect& R) override { Record("FillRectangle", R, AColor); }
  void FillHatchedRectangle(TdxAlphaColor AFore, TdxAlphaColor, const TRect& R) override {
    Record("FillHatchedRectangle", R, AFore);
  }
  void FillEllipse(TdxAlphaColor AColor, const TRect& R) override { Record("FillEllipse", R, AColor); }
  void DrawRectangle(TdxAlphaColor AColor, float, const TRect& R) override {
    Record("DrawRectangle", R, AColor);
  }
  void DrawEllipse(TdxAlphaColor AColor, float, const TRect& R) override { Record("DrawEllipse", R, AColor); }
  void DrawLine(TdxAlphaColor AColor, float, const TPoint& A, const TPoint& B) override {
    // The end points are stored as given, not sorted, so a line drawn leftwards has a right value
    // smaller than its left.
    Record("DrawLine", {A.X, A.Y, B.X, B.Y}, AColor);
  }
  void FillPolygon(TdxAlphaColor AColor, const std::vector<platform::CanvasPointF>& APoints) override {
    // Only the bounding box is recorded: (0,0), (4,1), (2,5) gives 0, 0, 4, 5. The box starts from
    // the first point, so an empty list must leave here and records nothing.
    if (APoints.empty()) return;
    TdxRectF box{APoints[0].X, APoints[0].Y, APoints[0].X, APoints[0].Y};
    for (const auto& p : APoints) {
      box.Left = std::min(box.Left, p.X);
      box.Top = std::min(box.Top, p.Y);
      box.Right = std::max(box.Right, p.X);
      box.Bottom = std::max(box.Bottom, p.Y);
    }
    Recorder.Record("FillPolygon", box.Left, box.Top, box.Right, box.Bottom, AColor);
  }
  void DrawString(const String& AText, const String&, float, TdxAlphaColor AColor, const TRect& R) override {
    Record("DrawString:" + Utf8(AText), R, AColor);
  }
  TSize MeasureString(const String& AText, const String&, float) override {
    // Font and size are ignored, which keeps widths predictable: "abc" measures 15 by 10 with the
    // default fields.
    return {static_cast<int32_t>(AText.size()) * CharWidth, CharHeight};
  }
  void DrawImage(const uint8_t*, size_t, const TRect& R) override { Record("DrawImage", R, 0); }
  platform::CanvasRectF RectangularClipBounds() const override { return Clip; }
  void SetClipBounds(const platform::CanvasRectF& ABounds) override { Clip = ABounds; }
  void PushRotationTransform(const TPoint& C, float AAngle) override {
    ++TransformDepth;
    // The angle takes the slot that holds the right edge in other operations.
    Recorder.Record("PushRotation", static_cast<float>(C.X), static_cast<float>(C.Y), AAngle, 0, 0);
  }
  void PopTransform() override {
    --TransformDepth;
    Recorder.Record("PopTransform", 0, 0, 0, 0, 0);
  }
  void PushSmoothingMode(bool) override { ++SmoothingDepth; }
  void PopSmoothingMode() override { --SmoothingDepth; }

 private:
  void Record(const std::string& AOperation, const TRect& R, TdxAlphaColor AColor) {
    Recorder.Record(AOperation, static_cast<float>(R.Left), static_cast<float>(R.Top),
                    static_cast<float>(R.Right), static_cast<float>(R.Bottom), AColor);
  }
};
