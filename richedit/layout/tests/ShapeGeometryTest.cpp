#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/layout/paint/ShapeGeometry.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"

namespace {

constexpr TdxAlphaColor Fill = 0xFF00C000u, Outline = 0xFF0000FFu;

// What a 100 x 60 canvas shows of one shape painted over its whole box with a 4-pixel outline:
// one letter a place on a 10 x 6 grid of cell centres, "o" outline, "f" fill, "." nothing.
std::string Painted(TdxShapeGeometryType AKind, bool AFlipH = false, bool AFlipV = false,
                    TdxShapeArrowheadType AEnd = TdxShapeArrowheadType::None) {
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  TdxShape& shape = *main.InsertFloatingObjectAnchor(0)->Shape();
  shape.SetGeometry(AKind);
  shape.SetFlipHorizontal(AFlipH);
  shape.SetFlipVertical(AFlipV);
  shape.SetEndArrowhead(AEnd);
  auto canvas = platform::ImageCanvas::Create(100, 60, 96);
  {
    TdxPainter painter(canvas.get());
    ShapeGeometry::Paint(painter, shape, TRect{0, 0, 100, 60}, TRect{4, 4, 96, 56}, Fill, Outline, 4, 30);
  }
  std::string grid;
  for (int y = 5; y < 60; y += 10) {
    for (int x = 5; x < 100; x += 10) {
      const uint32_t pixel = canvas->Pixel(x, y);
      const auto near = [&](TdxAlphaColor AColor) {
        int distance = 0;
        for (int shift : {0, 8, 16})
          distance += std::abs(int((pixel >> shift) & 0xFF) - int((AColor >> shift) & 0xFF));
        return (pixel >> 24) > 200 && distance < 90;
      };
      grid += near(Outline) ? 'o' : near(Fill) ? 'f' : '.';
    }
    grid += '\n';
  }
  return grid;
}

TEST(ShapeGeometry, EachOutlineIsPaintedInItsPlace) {
  using G = TdxShapeGeometryType;
  struct Case {
    const char* Name;
    G Kind;
    bool FlipH, FlipV;
    // Places the outline or the fill must cover, and places that must stay clear (cell column,
    // row on the 10 x 6 grid).
    std::vector<std::pair<int, int>> Covered, Clear;
  };
  const Case cases[] = {
      // Filled in the middle, the corners of its box clear.
      {"ellipse", G::Ellipse, false, false, {{5, 3}, {2, 2}}, {{0, 0}, {9, 0}, {0, 5}, {9, 5}}},
      {"triangle", G::Triangle, false, false, {{5, 1}, {1, 5}, {8, 5}, {5, 4}}, {{0, 0}, {9, 0}, {1, 1}}},
      {"upside-down triangle", G::Triangle, false, true, {{5, 4}, {1, 0}, {8, 0}}, {{0, 5}, {9, 5}}},
      // The shaft clear of the box's top and bottom on the left, the tip at the right middle.
      {"arrow", G::RightArrow, false, false, {{1, 2}, {9, 2}, {7, 1}}, {{1, 0}, {1, 5}, {9, 0}, {9, 5}}},
      {"arrow to the left", G::RightArrow, true, false, {{0, 2}, {8, 2}, {2, 1}}, {{8, 0}, {8, 5}, {0, 0}}},
      {"rounded", G::RoundRectangle, false, false, {{5, 0}, {0, 3}, {5, 3}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string grid = Painted(c.Kind, c.FlipH, c.FlipV);
    SCOPED_TRACE(grid);
    const auto at = [&](std::pair<int, int> APlace) {
      return grid[static_cast<size_t>(APlace.second * 11 + APlace.first)];
    };
    for (const auto& place : c.Covered) EXPECT_NE(at(place), '.') << place.first << "," << place.second;
    for (const auto& place : c.Clear) EXPECT_EQ(at(place), '.') << place.first << "," << place.second;
  }
}

TEST(ShapeGeometry, ALineRunsCornerToCornerAndEndsInItsArrowhead) {
  using G = TdxShapeGeometryType;
  // Top left to bottom right; flipped, bottom left to top right. No fill either way.
  const std::string down = Painted(G::Line);
  EXPECT_EQ(down.find('f'), std::string::npos) << down;
  EXPECT_EQ(down[0], 'o') << down;
  EXPECT_EQ(down[5 * 11 + 9], 'o') << down;
  EXPECT_EQ(down[5 * 11 + 0], '.') << down;
  const std::string up = Painted(G::Line, false, true);
  EXPECT_EQ(up[5 * 11 + 0], 'o') << up;
  EXPECT_EQ(up[0], '.') << up;
  // The arrowhead widens the line's end beyond the line itself.
  const auto ink = [](const std::string& AGrid) { return std::count(AGrid.begin(), AGrid.end(), 'o'); };
  EXPECT_GT(ink(Painted(G::Line, false, false, TdxShapeArrowheadType::Triangle)), ink(down));
}

TEST(ShapeGeometry, ArrowheadsPointAlongTheLine) {
  using H = TdxShapeArrowheadType;
  EXPECT_TRUE(ShapeGeometry::ArrowheadPolygon(H::None, {0, 0}, {10, 0}, 1, 4).empty());
  for (const H type : {H::Triangle, H::Stealth, H::Diamond, H::Oval, H::Open}) {
    SCOPED_TRACE(static_cast<int>(type));
    // A line going right ends at x 100: the arrowhead lies behind its end, never past it.
    const std::vector<TPointF> head = ShapeGeometry::ArrowheadPolygon(type, {0, 50}, {100, 50}, 2, 12);
    ASSERT_GE(head.size(), 3u);
    float left = 1000, right = -1000;
    for (const TPointF& point : head) {
      left = std::min(left, point.X);
      right = std::max(right, point.X);
    }
    EXPECT_LE(right, type == H::Oval ? 106.f : 100.01f);
    EXPECT_GE(left, 100 - 12.01f);
  }
}

}  // namespace
