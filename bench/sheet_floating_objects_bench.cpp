// A 1920 x 1080 screen of the sheet covered by 1,000 floating objects: 500 pictures made of 100
// shared images and 500 shapes (rectangles, rounded rectangles and ellipses, half of them filled
// with a gradient), every third object turned. Printed: repaint_ms, the time a whole screen takes
// to lay out and paint into a 96-dpi image; frame_ms, the time one frame of a drag of one of the
// objects takes as the window runs it (the pointer's step and the preview, then a paint clipped
// to what the step invalidated, as the window system clips a paint event); and
// full_frame_ms, the same frame with the whole screen painted again. All in processor time of
// the thread. A drag frame must stay under 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr int32_t kClientWidth = 1920;
constexpr int32_t kClientHeight = 1080;
constexpr int32_t kObjects = 1000;
constexpr int32_t kDistinctImages = 100;
constexpr int32_t kPerRow = 40;

// Processor time used by the calling thread, in seconds. Only the difference of two readings means
// something; time spent waiting, or on other threads, is not in it.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The scene both kinds of benchmark run on: a workbook filled with the objects, a control showing
// it and an image standing in for the window. Building it is costly, so the benchmarks do it once,
// ahead of their timed loops.
struct TObjectScreen {
  // Declared first and so destroyed last, after the control that is built from it.
  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetControl> Control;
  std::unique_ptr<platform::ImageCanvas> Canvas;
  // Set to object 500 by the constructor; the object belongs to the sheet's containers and is not
  // freed here.
  TdxSpreadSheetContainer* Dragged = nullptr;

  TObjectScreen() {
    platform::EnsureGuiApplication();
    TdxSpreadSheetTableView& sheet = *Book.ActiveSheetAsTable();
    std::vector<TdxSpreadSheetSharedImageHandle*> images;
    // Each image gets its own colour, which keeps the encoded pictures distinct. The largest
    // product, 99 * 0x020305 = 0xC72AEF, fits in 24 bits, so the alpha byte stays 0xFF.
    for (int32_t i = 0; i < kDistinctImages; ++i)
      images.push_back(Book.SharedImages().Add(platform::EncodeBitmap(
          platform::Bitmap::Filled(32, 24, 0xFF000000u | static_cast<uint32_t>(i * 0x020305)),
          platform::PictureKind::Png)));
    // A grid of 40 columns and 25 rows with cells of 48 x 43 pixels. The 4-pixel margin leaves 40
    // x 35 for an object: number 500 is in column 20, row 12, at (964, 520) to (1004, 555).
    const int32_t width = kClientWidth / kPerRow;
    const int32_t height = kClientHeight / (kObjects / kPerRow);
    for (int32_t i = 0; i < kObjects; ++i) {
      const TRect bounds{(i % kPerRow) * width + 4, (i / kPerRow) * height + 4,
                         (i % kPerRow) * width + width - 4, (i / kPerRow) * height + height - 4};
      TdxSpreadSheetShapeContainer* object = nullptr;
      if (i % 2 == 0) {
        auto* picture = sheet.Containers().Add<TdxSpreadSheetPictureContainer>();
        // Even i only, so i / 2 runs from 0 to 499 and each image is shared by five pictures.
        picture->Picture().SetImageHandle(images[static_cast<size_t>((i / 2) % kDistinctImages)]);
        object = picture;
      } else {
        object = sheet.Containers().Add<TdxSpreadSheetShapeContainer>();
        object->Shape().SetShapeType(static_cast<TdxSpreadSheetShapeType>(i % 3));
        TdxGPBrush& brush = object->Shape().Brush();
        // Shapes have odd i, so the remainder is 1 or 3 and the gradient and solid fills
        // alternate.
        if (i % 4 == 1) {
          brush.SetStyle(TdxGPBrushStyle::gpbsGradient);
          brush.SetGradientMode(static_cast<TdxGPBrushGradientMode>(i % 4));
          brush.AddGradientPoint(0, 0xFF2060C0u);
          brush.AddGradientPoint(1, 0xFFF0F0FFu);
        } else {
          brush.SetColor(0xFF30A050u);
        }
        object->Shape().Pen().Brush().SetColor(0xFF000000u);
      }
      object->Calculator().UpdateAnchors(bounds);
      // For multiples of 3, i % 24 is one of 0, 3, ... 21, which gives angles from 0 to 315
      // degrees in steps of 45.
      if (i % 3 == 0) object->Transform().SetRotationAngle(15.0 * (i % 24));
      if (i == kObjects / 2) Dragged = object;
    }
    Control = std::make_unique<TdxSpreadSheetControl>(Book);
    const int32_t bar = Control->ScrollBarSize();
    // The control is made larger than the canvas by the bars' sizes, while the canvas keeps the
    // plain client size.
    Control->SetBounds({0, 0, kClientWidth + bar, kClientHeight + 2 * bar});
    Canvas = platform::ImageCanvas::Create(kClientWidth, kClientHeight, 96);
  }
  void Repaint() {
    Canvas->FillRectangle(0xFFFFFFFFu, {0, 0, kClientWidth, kClientHeight});
    Control->Paint(*Canvas);
  }
  // Only what was invalidated since the last paint, as a paint event of the window.
  void RepaintInvalidated() {
    // A step that invalidated nothing costs no paint and is not counted as a painted frame.
    if (Invalid.IsEmpty()) return;
    ++PaintedFrames;
    // Widened before the multiplication. This is the area of the bounding rectangle, not of the
    // separate parts that changed.
    PaintedPixels += int64_t{Invalid.Width()} * Invalid.Height();
    Canvas->PushClip();
    Canvas->IntersectClipRect({static_cast<float>(Invalid.Left), static_cast<float>(Invalid.Top),
                               static_cast<float>(Invalid.Right), static_cast<float>(Invalid.Bottom)});
    Canvas->FillRectangle(0xFFFFFFFFu, Invalid);
    Control->Paint(*Canvas);
    Canvas->PopClip();
    // Emptied so that the next frame gathers only its own changes.
    Invalid = {0, 0, 0, 0};
  }
  // Joins the reported rectangles into one bounding rectangle: 10 x 10 areas at (0, 0) and (100,
  // 100) become one of 110 x 110. The callback captures this, so the screen must stay at its
  // address once this has been called.
  void TrackInvalidation() {
    Control->OnInvalidate = [this](const TRect& ARect) {
      if (Invalid.IsEmpty()) {
        // An empty rectangle is skipped once there is something to join, since its coordinates
        // would still stretch the union.
        Invalid = ARect;
      } else if (!ARect.IsEmpty()) {
        Invalid = {std::min(Invalid.Left, ARect.Left), std::min(Invalid.Top, ARect.Top),
                   std::max(Invalid.Right, ARect.Right), std::max(Invalid.Bottom, ARect.Bottom)};
      }
    };
  }
  TRect Invalid{0, 0, 0, 0};
  int64_t PaintedFrames = 0;
  int64_t PaintedPixels = 0;
  // Turns a point of the sheet into the control's coordinates, which the mouse methods take. The
  // layout is validated first so that the origin read from it is current.
  TPoint ClientOf(const TPoint& ASheetPoint) {
    TdxSpreadSheetTableViewInfo* layout = Control->ActiveViewInfo();
    layout->Validate();
    const TPoint origin = layout->ContentOrigin();
    return {ASheetPoint.X - origin.X, ASheetPoint.Y - origin.Y};
  }
};

void BM_RepaintScreenOfObjects(benchmark::State& AState) {
  TObjectScreen screen;
  double total = 0;
  int64_t count = 0;
  for (auto _ : AState) {
    const double start = ThreadSeconds();
    // Marks the layout stale in each round; otherwise later rounds could reuse it and time the
    // painting alone.
    screen.Control->ActiveViewInfo()->SetIsDirty(true);
    screen.Repaint();
    total += ThreadSeconds() - start;
    ++count;
  }
  // The library may call the function again with more iterations, and each call builds a new
  // screen and prints its own line.
  AState.counters["repaint_ms"] = count > 0 ? total * 1000 / count : 0;
  std::printf("repaint of %d objects: %.2f ms\n", kObjects, count > 0 ? total * 1000 / count : 0);
}
BENCHMARK(BM_RepaintScreenOfObjects)->Unit(benchmark::kMillisecond);

// Presses the button on the middle of the dragged object, times one pointer move plus one paint
// per iteration, then releases. AWholeScreen selects the paint and the name of the counter.
void DragFrames(benchmark::State& AState, bool AWholeScreen) {
  TObjectScreen screen;
  // The first full paint comes before tracking starts, so what it invalidates is not charged to
  // the drag.
  screen.Repaint();
  screen.TrackInvalidation();
  const TRect b = screen.Dragged->Calculator().CalculateBounds();
  const TPoint press = screen.ClientOf({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  screen.Control->MouseDown(0, {TShiftStateItem::ssLeft}, press.X, press.Y);
  // Paints what the press invalidated, which keeps it out of the first timed frame.
  screen.RepaintInvalidated();
  double total = 0, worst = 0;
  int64_t count = 0;
  int32_t step = 0;
  for (auto _ : AState) {
    ++step;
    const double start = ThreadSeconds();
    // The pointer goes right one pixel per frame and down one every second frame. Step 199 is at
    // (+199, +99) and step 200 is back at the press point, so one frame in 200 makes a long jump.
    screen.Control->MouseMove({TShiftStateItem::ssLeft}, press.X + step % 200, press.Y + (step / 2) % 100);
    if (AWholeScreen)
      screen.Repaint();
    else
      screen.RepaintInvalidated();
    const double frame = ThreadSeconds() - start;
    total += frame;
    worst = std::max(worst, frame);
    ++count;
  }
  // Ends the drag outside the timing, at the point where it began.
  screen.Control->MouseUp(0, {}, press.X, press.Y);
  const double mean = count > 0 ? total * 1000 / count : 0;
  AState.counters[AWholeScreen ? "full_frame_ms" : "frame_ms"] = mean;
  // The mean is already in milliseconds, while the worst frame is still in seconds.
  std::printf(
      "drag frame over %d objects%s: %.2f ms (worst %.2f ms; %lld frames painted, %lld pixels each)\n",
      kObjects, AWholeScreen ? ", whole screen painted" : "", mean, worst * 1000,
      static_cast<long long>(screen.PaintedFrames),
      static_cast<long long>(screen.PaintedFrames > 0 ? screen.PaintedPixels / screen.PaintedFrames : 0));
}

void BM_DragFrameOverObjects(benchmark::State& AState) { DragFrames(AState, false); }
BENCHMARK(BM_DragFrameOverObjects)->Unit(benchmark::kMillisecond);

// Follows the same pointer path as the clipped case, so the gap between the two results shows what
// clipping saves.
void BM_DragFrameWholeScreen(benchmark::State& AState) { DragFrames(AState, true); }
BENCHMARK(BM_DragFrameWholeScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
