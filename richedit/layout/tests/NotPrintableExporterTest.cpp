#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "richedit/layout/NotPrintableExporter.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/tests/FinalPaintFixture.h"
#include "richedit/layout/tests/RecordingLayoutPainter.h"
#include "richedit/model/BookmarkOptions.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/FormattingMarkVisibilityOptions.h"
#include "richedit/model/TableBorderViewInfos.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

namespace {

class TdxNotPrintableExporterTest : public TdxFinalPaintFixture {
 protected:
  int32_t Px(int32_t ALayoutUnits) {
    return Model.LayoutUnitConverter()->LayoutUnitsToPixels(ALayoutUnits, 96);
  }
  TdxPage* FormattedPage() {
    TdxPage* page = BuildPage();
    TdxParagraphFinalFormatter formatter(Layout.get());
    formatter.FormatPage(page);
    return page;
  }

  TdxRecordingLayoutPainter Painter;
};

TEST_F(TdxNotPrintableExporterTest, BookmarksAreSquareBracketsWithFourPixelArms) {
  InsertRuns({u"abcdefghij", u"klmnopqrst"});
  Main().CreateBookmark(10, 10, u"second");
  Model.BookmarkOptions()->SetVisibility(TdxRichEditBookmarkVisibility::Visible);
  TdxPage* page = FormattedPage();
  ASSERT_NE(FirstRow(page)->InnerBookmarkBoxes(), nullptr);
  TdxNotPrintableGraphicsBoxExporter exporter(&Model, &Painter, 1.0f);
  page->ExportTo(exporter);
  const auto& calls = Painter.Recorder.Calls();
  ASSERT_EQ(calls.size(), 6u);        // three strokes for each bracket
  const int32_t start = Px(100) - 1;  // the stroke lies one pixel left of the position
  const int32_t end = Px(200) - 1;
  // The start bracket: the top arm goes right from the stroke, the stroke down, the bottom arm right.
  EXPECT_EQ(calls[0].Left, start + 4);
  EXPECT_EQ(calls[0].Right, start);
  EXPECT_EQ(calls[1].Left, start);
  EXPECT_EQ(calls[1].Right, start);
  EXPECT_LT(calls[1].Top, calls[1].Bottom);
  EXPECT_EQ(calls[2].Right, start + 4);
  // The end bracket closes to the left.
  EXPECT_EQ(calls[3].Left, end - 4);
  EXPECT_EQ(calls[3].Right, end);
  EXPECT_EQ(calls[5].Right, end - 4);
  for (const auto& call : calls) EXPECT_EQ(call.Operation, "DrawLine");
}

TEST_F(TdxNotPrintableExporterTest, HiddenTextDotsAlwaysAndSpecialTextFramesOnlyWithHiddenTextShown) {
  InsertRuns({u"ab", u"cdefgh", u"ij"});
  Run(1).SetHidden(true);
  TdxPage* page = FormattedPage();
  TdxRow* row = FirstRow(page);
  // A special text box over "ij".
  auto* special = new TdxSpecialTextBox();
  special->SetStartPos(TdxFormatterPosition(2, 0, 0));
  special->SetEndPos(TdxFormatterPosition(2, 1, 0));
  special->SetBounds({80, row->Bounds().Top, 100, row->Bounds().Top + 20});
  row->SpecialTextBoxes().Add(special);

  TdxNotPrintableGraphicsBoxExporter exporter(&Model, &Painter, 1.0f);
  page->ExportTo(exporter);
  // Dots every 3 pixels under the hidden run only: from its left to the next box's left.
  const int32_t left = Px(20);
  const int32_t right = Px(80);
  const std::vector<platform::testing::RecordedPaint> dots = Painter.Recorder.Calls();
  ASSERT_EQ(static_cast<int32_t>(dots.size()), (right - left + 2) / 3);
  EXPECT_EQ(dots.front().Left, left);
  for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i].Left - dots[i - 1].Left, 3);

  Painter.Recorder.Clear();
  Model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);
  page->ExportTo(exporter);
  EXPECT_GT(Painter.Recorder.Calls().size(), dots.size());  // the frame's dots come on top
}

TEST_F(TdxNotPrintableExporterTest, GridLinesOfBorderlessTablesShowOnlyWhenAskedFor) {
  TdxBorderInfo none;
  none.SetStyle(TdxBorderLineStyle::None);
  TdxBorderInfo single;
  single.SetStyle(TdxBorderLineStyle::Single);
  TdxParagraphHorizontalBorderViewInfo invisible(&none, Model.ToDocumentLayoutUnitConverter(), nullptr,
                                                 nullptr);
  TdxParagraphHorizontalBorderViewInfo visible(&single, Model.ToDocumentLayoutUnitConverter(), nullptr,
                                               nullptr);
  TdxNotPrintableGraphicsBoxExporter exporter(&Model, &Painter, 1.0f);
  const TRect cell{0, 0, 3000, 300};
  exporter.ExportTableBorder(&invisible, cell);  // Auto: nothing
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  exporter.SetGridLines(TdxRichEditTableGridLinesVisibility::Visible);
  exporter.ExportTableBorder(&visible, cell);  // a drawn border needs no grid line
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  exporter.ExportTableBorder(&invisible, cell);
  const auto& dashes = Painter.Recorder.Calls();
  ASSERT_FALSE(dashes.empty());
  // The top edge in dashes of 3 pixels with gaps of 1, dodger blue.
  for (size_t i = 0; i < dashes.size(); ++i) {
    EXPECT_EQ(dashes[i].Color, dxTableGridLineColor);
    EXPECT_EQ(dashes[i].Top, 0);
    EXPECT_EQ(dashes[i].Left, static_cast<float>(4 * i));
    EXPECT_EQ(dashes[i].Right - dashes[i].Left, 3);
  }
  // The edge's last pixel falls in a gap.
  EXPECT_EQ(static_cast<int32_t>(dashes.size()), Px(3000) / 4);
}

}  // namespace
