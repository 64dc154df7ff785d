#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/Caret.h"

namespace {

TEST(TdxCaret, StartsHiddenAndReportsOnlyRealChanges) {
  TdxCaret caret;
  EXPECT_TRUE(caret.Hidden());
  int32_t changes = 0;
  caret.OnChanged.Subscribe([&](TdxCaret* ASender) {
    EXPECT_EQ(ASender, &caret);
    ++changes;
  });
  caret.SetBounds({10, 20, 11, 40});
  caret.SetBounds({10, 20, 11, 40});
  EXPECT_EQ(changes, 1);
  // Any one coordinate is a change.
  for (const TRect& r :
       {TRect{11, 20, 11, 40}, TRect{11, 21, 11, 40}, TRect{11, 21, 12, 40}, TRect{11, 21, 12, 41}})
    caret.SetBounds(r);
  EXPECT_EQ(changes, 5);
}

TEST(TdxCaret, IsOneScreenPixelWideInLayoutUnits) {
  struct Case {
    TdxDocumentLayoutUnit Unit;
    float Dpi;
    int32_t Width;
  };
  // Documents are 1/300 inch, twips 1/1440: one pixel at 96 dpi is 3 and 15 of them.
  for (const Case& c :
       {Case{TdxDocumentLayoutUnit::Document, 96, 3}, Case{TdxDocumentLayoutUnit::Twip, 96, 15},
        Case{TdxDocumentLayoutUnit::Document, 150, 2}, Case{TdxDocumentLayoutUnit::Pixel, 96, 1}}) {
    std::unique_ptr<TdxDocumentLayoutUnitConverter> converter =
        TdxDocumentLayoutUnitConverter::CreateConverter(c.Unit, c.Dpi);
    EXPECT_EQ(CaretWidthInLayoutUnits(*converter, c.Dpi), c.Width)
        << static_cast<int>(c.Unit) << " at " << c.Dpi;
  }
}

TEST(TdxCaret, BoundsComeFromTheCharactersAroundIt) {
  const TRect row{0, 100, 1000, 160};
  struct Case {
    const char* Name;
    TdxCaretGeometry Geometry;
    TRect Expected;
  };
  const Case cases[] = {
      // Inside a run: the character after the caret, limited to its row.
      {"inside a run", {{200, 90, 230, 150}, row, false, {}, false}, {200, 100, 203, 150}},
      // At a run boundary: the height of the (larger) character before, the left of the one after.
      {"run boundary", {{230, 130, 250, 150}, row, true, {200, 105, 230, 160}, false}, {230, 105, 233, 160}},
      // At a row start after a forward selection: right of the previous row's last character.
      {"previous box", {{900, 100, 940, 160}, row, false, {}, true}, {940, 100, 943, 160}},
      // A character outside its row shows no caret.
      {"outside the row", {{200, 10, 230, 50}, row, false, {}, false}, {}},
      // A character beside a row without width (a cell narrower than its margins): the caret
      // stays on the row, at its edge.
      {"beside the row",
       {{468, 100, 495, 150}, {444, 100, 444, 160}, false, {}, false},
       {444, 100, 447, 150}},
      // A row whose right edge stands left of its left edge (margins wider than the cell): the
      // caret stands at the row's edge nearest the character.
      {"left of an inverted row",
       {{400, 100, 420, 150}, {460, 100, 444, 160}, false, {}, false},
       {444, 100, 447, 150}},
      {"right of an inverted row",
       {{500, 100, 520, 150}, {460, 100, 444, 160}, false, {}, false},
       {460, 100, 463, 150}},
  };
  for (const Case& c : cases) EXPECT_EQ(CalculateCaretBounds(c.Geometry, 3), c.Expected) << c.Name;
}

TEST(TdxCaret, LogPositionsStayInsideTheText) {
  struct Case {
    int32_t Position, End, Expected;
  };
  for (const Case& c :
       {Case{-5, 40, 0}, Case{12, 40, 12}, Case{41, 40, 40}, Case{1000, 40, 40}, Case{3, -1, 0}})
    EXPECT_EQ(ClampCaretLogPosition(c.Position, c.End), c.Expected) << c.Position;

  struct Adjust {
    int32_t Position;
    bool Backward;
    int32_t Left, Right;
    bool Previous;
    int32_t Expected;
  };
  for (const Adjust& c : {Adjust{10, false, 0, 2, false, 8}, Adjust{1, false, 0, 5, false, 0},
                          Adjust{10, true, 2, 0, false, 12}, Adjust{10, true, 2, 0, true, 13},
                          Adjust{39, true, 4, 0, true, 40}})
    EXPECT_EQ(AdjustCaretLogPosition(c.Position, c.Backward, c.Left, c.Right, c.Previous, 40), c.Expected)
        << c.Position << (c.Backward ? " backward" : " forward");
}

}  // namespace
