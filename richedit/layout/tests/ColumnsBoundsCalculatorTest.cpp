/*
 * Checks how a section's column settings cut a rectangle into column rectangles, and how many
 * columns the section reports. Each test sets up the first section of a fresh model, then passes
 * it to the calculator or to the counting function. The calculator gets the model's unit
 * converter, so the layout unit is chosen before the calculator is built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/ColumnController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"

namespace {

struct ColumnsCase {
  const char* Name;
  bool EqualWidth;
  // Counts only for equal-width columns; the unequal cases set 2 as well, yet the one without
  // descriptions expects a single column.
  int32_t Count;
  int32_t Space;
  std::vector<std::pair<int32_t, int32_t>> Infos;  // width, space of unequal columns
  TRect Bounds;
  std::vector<std::pair<int32_t, int32_t>> Expected;  // left, right
};

}  // namespace

TEST(TdxColumnsBoundsCalculator, CutsTheAreaIntoTheSectionsColumns) {
  // Equal columns share what the gaps leave: (1000 - 100) / 2 = 450, so the second starts at 550.
  // Units left over by the division go to the leading columns: 1000 / 3 gives 334, 333, 333. Gaps
  // wider than the area leave zero widths, while the left edge still advances by 600, past the
  // right bound. An area of 3 units yields 3 columns, however many are requested.
  const std::vector<ColumnsCase> cases = {
      {"two equal, space 100", true, 2, 100, {}, {0, 0, 1000, 500}, {{0, 450}, {550, 1000}}},
      {"three equal, no space", true, 3, 0, {}, {0, 0, 1000, 500}, {{0, 334}, {334, 667}, {667, 1000}}},
      {"one equal", true, 1, 300, {}, {50, 0, 900, 500}, {{50, 900}}},
      {"no count", true, 0, 100, {}, {0, 0, 700, 500}, {{0, 700}}},
      {"spaces wider than the area", true, 3, 600, {}, {0, 0, 1000, 500}, {{0, 0}, {600, 600}, {1200, 1200}}},
      {"more columns than units", true, 2000000000, 0, {}, {0, 0, 3, 500}, {{0, 1}, {1, 2}, {2, 3}}},
      {"unequal", false, 2, 0, {{300, 50}, {500, 0}}, {100, 0, 1000, 500}, {{100, 400}, {450, 950}}},
      {"unequal without descriptions", false, 2, 0, {}, {100, 0, 1000, 500}, {{100, 1000}}},
  };
  for (const ColumnsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    // With twips as layout unit the widths pass through unscaled, so the expected edges can be
    // added up directly from the inputs.
    model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    TdxSection& section = *model.GetSection(0);
    section.Columns()->SetEqualWidthColumns(c.EqualWidth);
    section.Columns()->SetColumnCount(c.Count);
    section.Columns()->SetSpace(c.Space);
    TdxColumnInfoCollection infos(true);
    for (const auto& [width, space] : c.Infos) infos.Add(std::make_unique<TdxColumnInfo>(width, space));
    section.Columns()->SetColumns(infos);

    TdxColumnsBoundsCalculator calculator(model.ToDocumentLayoutUnitConverter());
    const TdxRectList rects = calculator.Calculate(section, c.Bounds);
    // Must stop the test on a mismatch, since the loop indexes both lists by the same counter.
    ASSERT_EQ(rects.size(), c.Expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i].Left, c.Expected[i].first) << i;
      EXPECT_EQ(rects[i].Right, c.Expected[i].second) << i;
      EXPECT_EQ(rects[i].Top, c.Bounds.Top);
      EXPECT_EQ(rects[i].Bottom, c.Bounds.Bottom);
    }
  }
}

TEST(TdxColumnsBoundsCalculator, ASectionHasAtLeastOneColumn) {
  TdxDocumentModel model;
  TdxSection& section = *model.GetSection(0);
  section.Columns()->SetEqualWidthColumns(true);
  section.Columns()->SetColumnCount(0);
  EXPECT_EQ(SectionActualColumnsCount(section), 1);
  section.Columns()->SetColumnCount(3);
  EXPECT_EQ(SectionActualColumnsCount(section), 3);
  // The count of 3 is still set, but unequal columns are counted by their descriptions.
  section.Columns()->SetEqualWidthColumns(false);
  EXPECT_EQ(SectionActualColumnsCount(section), 1);  // no descriptions: one column over the area
  TdxColumnInfoCollection infos(true);
  infos.Add(std::make_unique<TdxColumnInfo>(100, 0));
  infos.Add(std::make_unique<TdxColumnInfo>(100, 0));
  section.Columns()->SetColumns(infos);
  EXPECT_EQ(SectionActualColumnsCount(section), 2);
}

TEST(TdxColumnsBoundsCalculator, ConvertsModelUnitsToLayoutUnits) {
  TdxDocumentModel model;
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  TdxSection& section = *model.GetSection(0);
  section.Columns()->SetEqualWidthColumns(false);
  TdxColumnInfoCollection infos(true);
  infos.Add(std::make_unique<TdxColumnInfo>(1440, 720));  // one inch, then half an inch
  infos.Add(std::make_unique<TdxColumnInfo>(2880, 0));
  section.Columns()->SetColumns(infos);
  TdxColumnsBoundsCalculator calculator(model.ToDocumentLayoutUnitConverter());
  // At 300 units per inch, 1440 twips become 300 and the gap of 720 becomes 150, so the second
  // column starts at 450 and ends at 450 + 600 = 1050. The rest of the 3000 stays unused.
  const TdxRectList rects = calculator.Calculate(section, TRect{0, 0, 3000, 100});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (TRect{0, 0, 300, 100}));
  EXPECT_EQ(rects[1], (TRect{450, 0, 1050, 100}));
}
