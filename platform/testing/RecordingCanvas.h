#pragma once

// A canvas for the painters' and the print report's tests: every call lands in the shared
// recording painter, text as a "DrawString:<text>" operation (UTF-8), polylines as "DrawLines"
// over the box of their points (their widths, dash patterns and the clip in force kept beside),
// gradients as "FillGradientRectangle" or "FillGradientEllipse" in their first colour, and
// transform pushes are counted. Scale maps world units to device pixels, for the snapping of
// sizes and points.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "platform/testing/RecordingPainter.h"

class TdxRecordingCanvas : public platform::Canvas {
 public:
  platform::testing::RecordingPainter Recorder;
  float Dpi = 96;
  int32_t TransformDepth = 0;
  int32_t SmoothingDepth = 0;
  TRectF Clip{-1e9f, -1e9f, 1e9f, 1e9f};
  int32_t CharWidth = 5;
  int32_t CharHeight = 10;
  float Scale = 1;
  TPointF Offset{0, 0};
  std::vector<std::pair<float, TPointF>> SavedTransforms;
  std::vector<TRectF> SavedClips;
  std::vector<float> LineWidths;
  std::vector<std::vector<float>> DashPatterns;
  std::vector<std::vector<TPointF>> Polylines;
  std::vector<TRectF> LineClips;
  std::vector<std::vector<platform::CanvasGradientStop>> Gradients;
  std::vector<TRectF> ImageClips;  // the clip in force at each picture
  std::vector<TRectF> TextClips;   // the clip in force at each text
  size_t ImageBytes = 0;           // of the last picture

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
    Record("DrawLine", {A.X, A.Y, B.X, B.Y}, AColor);
  }
  void DrawLines(TdxAlphaColor AColor, float AWidth, const std::vector<TPointF>& APoints,
                 const std::vector<float>& ADashPattern) override {
    if (APoints.size() < 2) return;
    const TRectF box = Box(APoints);
    Recorder.Record("DrawLines", box.Left, box.Top, box.Right, box.Bottom, AColor);
    LineWidths.push_back(AWidth);
    DashPatterns.push_back(ADashPattern);
    Polylines.push_back(APoints);
    LineClips.push_back(Clip);
  }
  void FillGradient(const TRect& R, bool AEllipse,
                    const std::vector<platform::CanvasGradientStop>& AStops) override {
    Record(AEllipse ? "FillGradientEllipse" : "FillGradientRectangle", R,
           AStops.empty() ? 0 : AStops[0].Color);
    Gradients.push_back(AStops);
  }
  void FillPolygon(TdxAlphaColor AColor, const std::vector<TPointF>& APoints) override {
    if (APoints.empty()) return;
    const TRectF box = Box(APoints);
    Recorder.Record("FillPolygon", box.Left, box.Top, box.Right, box.Bottom, AColor);
  }
  void DrawString(const String& AText, const String&, float, TdxAlphaColor AColor, const TRect& R) override {
    TextClips.push_back(Clip);
    Record("DrawString:" + Utf8(AText), R, AColor);
  }
  TSize MeasureString(const String& AText, const String&, float) override {
    return {static_cast<int32_t>(AText.size()) * CharWidth, CharHeight};
  }
  void DrawImage(const uint8_t*, size_t ASize, const TRect& R) override {
    ImageClips.push_back(Clip);
    ImageBytes = ASize;
    Record("DrawImage", R, 0);
  }
  TRectF RectangularClipBounds() const override { return Clip; }
  void SetClipBounds(const TRectF& ABounds) override { Clip = ABounds; }
  void ExcludeClipRect(const TRectF& R) override {
    Recorder.Record("ExcludeClip", R.Left, R.Top, R.Right, R.Bottom, 0);
  }
  void TransformToDevice(std::vector<TPointF>& APoints) const override {
    for (auto& p : APoints) p = {p.X * Scale, p.Y * Scale};
  }
  void TransformToWorld(std::vector<TPointF>& APoints) const override {
    for (auto& p : APoints) p = {p.X / Scale, p.Y / Scale};
  }
  void PushRotationTransform(const TPoint& C, float AAngle) override {
    ++TransformDepth;
    Recorder.Record("PushRotation", static_cast<float>(C.X), static_cast<float>(C.Y), AAngle, 0, 0);
  }
  void PopTransform() override {
    --TransformDepth;
    if (!SavedTransforms.empty()) {
      Scale = SavedTransforms.back().first;
      Offset = SavedTransforms.back().second;
      SavedTransforms.pop_back();
    }
    Recorder.Record("PopTransform", 0, 0, 0, 0, 0);
  }
  float WorldScale() const override { return Scale; }
  TPointF WorldOffset() const override { return Offset; }
  void PushWorldTransform(float AScale, const TPointF& AOffset) override {
    ++TransformDepth;
    SavedTransforms.push_back({Scale, Offset});
    Scale = AScale;
    Offset = AOffset;
    Recorder.Record("PushWorldTransform", AScale, AOffset.X, AOffset.Y, 0, 0);
  }
  void PushClip() override { SavedClips.push_back(Clip); }
  void PopClip() override {
    if (SavedClips.empty()) return;
    Clip = SavedClips.back();
    SavedClips.pop_back();
  }
  void IntersectClipRect(const TRectF& R) override {
    Clip = {std::max(Clip.Left, R.Left), std::max(Clip.Top, R.Top), std::min(Clip.Right, R.Right),
            std::min(Clip.Bottom, R.Bottom)};
  }
  void PushSmoothingMode(bool) override { ++SmoothingDepth; }
  void PopSmoothingMode() override { --SmoothingDepth; }

 private:
  static TRectF Box(const std::vector<TPointF>& APoints) {
    TRectF box{APoints[0].X, APoints[0].Y, APoints[0].X, APoints[0].Y};
    for (const auto& p : APoints) {
      box.Left = std::min(box.Left, p.X);
      box.Top = std::min(box.Top, p.Y);
      box.Right = std::max(box.Right, p.X);
      box.Bottom = std::max(box.Bottom, p.Y);
    }
    return box;
  }
  void Record(const std::string& AOperation, const TRect& R, TdxAlphaColor AColor) {
    Recorder.Record(AOperation, static_cast<float>(R.Left), static_cast<float>(R.Top),
                    static_cast<float>(R.Right), static_cast<float>(R.Bottom), AColor);
  }
};
