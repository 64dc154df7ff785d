// Paints the 52 icons of conditional formatting (16 x 16 each, side by side) and writes them as
// a PNG embedded in a C++ source: the icon strip of spreadsheet_model, made when the library is
// built. Usage: IconStripGenerator <source.cpp> [<strip.png>]

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"

namespace {

constexpr int kSize = 16;
constexpr int kCount = 52;
constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kGreen = 0xFF23A047;
constexpr uint32_t kYellow = 0xFFF2C12E;
constexpr uint32_t kRed = 0xFFDA3B30;
constexpr uint32_t kGrey = 0xFF8A8A8A;
constexpr uint32_t kBlack = 0xFF262626;
constexpr uint32_t kPink = 0xFFF2A3A0;
constexpr uint32_t kLightGrey = 0xFFD4D4D4;
constexpr uint32_t kDark = 0xFF3A3A3A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0xFF2F6DC4;
constexpr uint32_t kGold = 0xFFF0B400;

// Darker by a third, for outlines.
uint32_t Darker(uint32_t AColor) {
  auto channel = [&](int AShift) { return ((AColor >> AShift) & 0xFF) * 2 / 3 << AShift; };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

class TIconPainter {
 public:
  explicit TIconPainter(platform::Canvas& ACanvas) : FCanvas(ACanvas) {}

  void Select(int AIndex) { FLeft = static_cast<float>(AIndex * kSize); }

  TPointF P(double AX, double AY) const { return {FLeft + static_cast<float>(AX), static_cast<float>(AY)}; }
  TRect R(int ALeft, int ATop, int ARight, int ABottom) const {
    const int left = static_cast<int>(FLeft);
    return TRect{left + ALeft, ATop, left + ARight, ABottom};
  }

  void Polygon(uint32_t AColor, const std::vector<std::pair<double, double>>& APoints) {
    std::vector<TPointF> points;
    for (const auto& [x, y] : APoints) points.push_back(P(x, y));
    FCanvas.FillPolygon(AColor, points);
  }
  void Lines(uint32_t AColor, float AWidth, const std::vector<std::pair<double, double>>& APoints) {
    std::vector<TPointF> points;
    for (const auto& [x, y] : APoints) points.push_back(P(x, y));
    FCanvas.DrawLines(AColor, AWidth, points, {});
  }
  void Circle(uint32_t AColor, int AInset = 1) {
    FCanvas.FillEllipse(AColor, R(AInset, AInset, kSize - AInset, kSize - AInset));
    FCanvas.DrawEllipse(Darker(AColor), 1, R(AInset, AInset, kSize - AInset, kSize - AInset));
  }

  // An arrow pointing up, turned clockwise by ADegrees about the middle.
  void Arrow(uint32_t AColor, double ADegrees) {
    const double scale = std::fmod(ADegrees, 90) != 0 ? 0.9 : 1.0;
    const std::vector<std::pair<double, double>> shape = {{0, -7}, {7, 0},  {3, 0}, {3, 7},
                                                          {-3, 7}, {-3, 0}, {-7, 0}};
    const double a = ADegrees * kPi / 180;
    std::vector<std::pair<double, double>> turned;
    for (const auto& [x, y] : shape)
      turned.emplace_back(8 + scale * (x * std::cos(a) - y * std::sin(a)),
                          8 + scale * (x * std::sin(a) + y * std::cos(a)));
    Polygon(AColor, turned);
  }

  void Flag(uint32_t AColor) {
    FCanvas.FillRectangle(kDark, R(3, 1, 5, 15));
    Polygon(AColor, {{5, 2}, {14, 5}, {5, 9}});
  }

  void TrafficLight(uint32_t AColor) {
    FCanvas.FillEllipse(kDark, R(0, 0, kSize, kSize));
    FCanvas.FillEllipse(AColor, R(3, 3, kSize - 3, kSize - 3));
  }

  void Check(uint32_t AColor, float AWidth) { Lines(AColor, AWidth, {{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}}); }
  void Exclamation(uint32_t AColor) {
    FCanvas.FillRectangle(AColor, R(7, 3, 9, 10));
    FCanvas.FillRectangle(AColor, R(7, 11, 9, 13));
  }
  void Cross(uint32_t AColor, float AWidth) {
    Lines(AColor, AWidth, {{4.5, 4.5}, {11.5, 11.5}});
    Lines(AColor, AWidth, {{11.5, 4.5}, {4.5, 11.5}});
  }

  // A circle filled by AQuarters quarters, clockwise from twelve o'clock.
  void Quarters(int AQuarters) {
    FCanvas.FillEllipse(kWhite, R(1, 1, 15, 15));
    if (AQuarters > 0) {
      std::vector<std::pair<double, double>> sector = {{8, 8}};
      for (int step = 0; step <= AQuarters * 12; ++step) {
        const double a = step * (kPi / 2) / 12;
        sector.emplace_back(8 + 7 * std::sin(a), 8 - 7 * std::cos(a));
      }
      Polygon(kDark, sector);
    }
    FCanvas.DrawEllipse(kDark, 1, R(1, 1, 15, 15));
  }

  void SignalBars(int AFilled) {
    for (int bar = 0; bar < 4; ++bar) {
      const int height = 4 + bar * 3;
      FCanvas.FillRectangle(bar < AFilled ? kBlue : kLightGrey, R(1 + bar * 4, 15 - height, 4 + bar * 4, 15));
    }
  }

  void Star(uint32_t AColor) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
      const double radius = i % 2 == 0 ? 7.5 : 3.1;
      const double a = i * kPi / 5;
      points.emplace_back(8 + radius * std::sin(a), 8.6 - radius * std::cos(a));
    }
    Polygon(AColor, points);
  }
  // The star's left half in gold, its right half empty.
  void HalfStar() {
    const TRectF all = FCanvas.RectangularClipBounds();
    FCanvas.SetClipBounds({FLeft, 0, FLeft + 8, static_cast<float>(kSize)});
    Star(kGold);
    FCanvas.SetClipBounds({FLeft + 8, 0, FLeft + kSize, static_cast<float>(kSize)});
    Star(kLightGrey);
    FCanvas.SetClipBounds(all);
  }

  void Boxes(int AFilled) {
    const int corners[4][2] = {{1, 1}, {9, 1}, {1, 9}, {9, 9}};
    for (int box = 0; box < 4; ++box) {
      const TRect r = R(corners[box][0], corners[box][1], corners[box][0] + 6, corners[box][1] + 6);
      FCanvas.FillRectangle(box < AFilled ? kBlue : kLightGrey, r);
    }
  }

 private:
  platform::Canvas& FCanvas;
  float FLeft = 0;
};

void PaintIcons(TIconPainter& APainter) {
  auto at = [&](int AIndex) -> TIconPainter& {
    APainter.Select(AIndex);
    return APainter;
  };
  at(0).Arrow(kGreen, 0);
  at(1).Arrow(kYellow, 90);
  at(2).Arrow(kRed, 180);
  at(3).Arrow(kGrey, 0);
  at(4).Arrow(kGrey, 90);
  at(5).Arrow(kGrey, 180);
  at(6).Flag(kGreen);
  at(7).Flag(kYellow);
  at(8).Flag(kRed);
  at(9).Circle(kGreen);
  at(10).Circle(kYellow);
  at(11).Circle(kRed);
  at(12).Circle(kBlack);
  at(13).TrafficLight(kGreen);
  at(14).TrafficLight(kYellow);
  at(15).TrafficLight(kRed);
  at(16).Polygon(kYellow, {{8, 1.5}, {15, 14}, {1, 14}});
  at(17).Polygon(kRed, {{8, 1}, {15, 8}, {8, 15}, {1, 8}});
  at(18).Circle(kGreen, 0);
  at(18).Check(kWhite, 2);
  at(19).Circle(kYellow, 0);
  at(19).Exclamation(kWhite);
  at(20).Circle(kRed, 0);
  at(20).Cross(kWhite, 2);
  at(21).Check(kGreen, 3);
  at(22).Exclamation(kYellow);
  at(23).Cross(kRed, 3);
  at(24).Arrow(kYellow, 45);
  at(25).Arrow(kYellow, 135);
  at(26).Arrow(kGrey, 45);
  at(27).Arrow(kGrey, 135);
  at(28).Circle(kRed);
  at(29).Circle(kPink);
  at(30).Circle(kLightGrey);
  at(31).Circle(kBlack);
  for (int i = 0; i < 4; ++i) at(32 + i).Quarters(3 - i);
  for (int i = 0; i < 5; ++i) at(36 + i).SignalBars(i);
  at(41).Star(kGold);
  at(42).HalfStar();
  at(43).Star(kLightGrey);
  at(44).Polygon(kGreen, {{8, 3}, {14, 12}, {2, 12}});
  at(45).Polygon(kYellow, {{3, 7}, {13, 7}, {13, 10}, {3, 10}});
  at(46).Polygon(kRed, {{2, 4}, {14, 4}, {8, 13}});
  for (int i = 0; i < 5; ++i) at(47 + i).Boxes(4 - i);
}

std::vector<uint8_t> PaintStrip() {
  std::unique_ptr<platform::ImageCanvas> canvas = platform::ImageCanvas::Create(kSize * kCount, kSize, 96);
  TIconPainter painter(*canvas);
  canvas->PushSmoothingMode(true);
  PaintIcons(painter);
  canvas->PopSmoothingMode();
  platform::Bitmap bitmap;
  bitmap.Width = kSize * kCount;
  bitmap.Height = kSize;
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = 0; x < bitmap.Width; ++x) bitmap.Pixels.push_back(canvas->Pixel(x, y));
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

bool WriteSource(const std::string& APath, const std::vector<uint8_t>& APng) {
  std::ofstream out(APath, std::ios::binary | std::ios::trunc);
  out << "// Made by spreadsheet/model/iconstrip/IconStripGenerator.cpp while building; not to be edited.\n"
         "#include <cstddef>\n#include <cstdint>\n\nnamespace {\nconst uint8_t kIconStrip[] = {";
  for (size_t i = 0; i < APng.size(); ++i)
    out << (i % 20 == 0 ? "\n    " : " ") << static_cast<int>(APng[i]) << ",";
  out << "\n};\n}  // namespace\n\n"
         "const uint8_t* dxSpreadSheetConditionalFormattingIconStripData() { return kIconStrip; }\n"
         "size_t dxSpreadSheetConditionalFormattingIconStripSize() { return sizeof(kIconStrip); }\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <source.cpp> [<strip.png>]\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<uint8_t> png = PaintStrip();
    if (!WriteSource(argv[1], png)) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
    if (argc > 2) {
      std::ofstream picture(argv[2], std::ios::binary | std::ios::trunc);
      picture.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  } catch (const std::exception& AError) {
    std::fprintf(stderr, "icon strip: %s\n", AError.what());
    return 1;
  }
  return 0;
}
