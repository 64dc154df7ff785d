/*
 * Lets a test hand an exporter a painter and then read back what was drawn, since the canvas it
 * draws on is part of the same object. The painter base gets the canvas's address, and the
 * canvas's settings and records are reachable as the painter's own members.
 */
#pragma once

// A painter for the exporters' tests over the recording canvas (see RecordingCanvas.h).

#include "platform/testing/RecordingCanvas.h"
#include "richedit/layout/paint/Painter.h"

// The canvas comes first, so that it exists before the painter that draws on it.
struct TdxRecordingCanvasHolder {
  TdxRecordingCanvas RecordingCanvas;
};

class TdxRecordingLayoutPainter : private TdxRecordingCanvasHolder, public TdxPainter {
 public:
  TdxRecordingLayoutPainter() : TdxPainter(&RecordingCanvas) {}
  static std::string Utf8(const String& AText) { return TdxRecordingCanvas::Utf8(AText); }

  // These are references, not copies: setting Dpi on the painter changes the canvas at once, and a
  // list read here is the live one. They also rule out assigning one painter to another.
  platform::testing::RecordingPainter& Recorder = RecordingCanvas.Recorder;
  float& Dpi = RecordingCanvas.Dpi;
  int32_t& TransformDepth = RecordingCanvas.TransformDepth;
  int32_t& SmoothingDepth = RecordingCanvas.SmoothingDepth;
  TRectF& Clip = RecordingCanvas.Clip;
  int32_t& CharWidth = RecordingCanvas.CharWidth;
  int32_t& CharHeight = RecordingCanvas.CharHeight;
  float& Scale = RecordingCanvas.Scale;
  std::vector<float>& LineWidths = RecordingCanvas.LineWidths;
  std::vector<std::vector<float>>& DashPatterns = RecordingCanvas.DashPatterns;
  std::vector<std::vector<TPointF>>& Polylines = RecordingCanvas.Polylines;
  std::vector<TRectF>& LineClips = RecordingCanvas.LineClips;
  std::vector<std::vector<platform::CanvasGradientStop>>& Gradients = RecordingCanvas.Gradients;
  std::vector<TRectF>& ImageClips = RecordingCanvas.ImageClips;
  std::vector<TRectF>& TextClips = RecordingCanvas.TextClips;
  size_t& ImageBytes = RecordingCanvas.ImageBytes;
};
