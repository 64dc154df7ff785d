#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "richedit/layout/LayoutView.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/NotPrintableExporter.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/ModelHelpers.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

// A view at a zoom, whose pages lie at an offset on its surface.
class TdxTestLayoutView : public IdxLayoutView {
 public:
  float Zoom = 1;
  TPoint PageOffset{0, 0};
  TdxDocumentLayout* Layout = nullptr;
  float ScaleFactor() const override { return Zoom; }
  TdxDocumentLayout* DocumentLayout() const override { return Layout; }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return {ABounds.Left + PageOffset.X, ABounds.Top + PageOffset.Y, ABounds.Right + PageOffset.X,
            ABounds.Bottom + PageOffset.Y};
  }
  TdxSelectionLayout* SelectionLayout() const override { return nullptr; }
};

// Exports one custom mark box as if the page held it.
class TdxMarkExportingExporter : public TdxScreenNotPrintableGraphicsBoxExporter {
 public:
  using TdxScreenNotPrintableGraphicsBoxExporter::TdxScreenNotPrintableGraphicsBoxExporter;
  TdxCustomMarkBox* Box = nullptr;

 protected:
  void ExportCurrentPage() override { Box->ExportTo(*this); }
};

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
  std::unique_ptr<TdxScreenNotPrintableGraphicsBoxExporter> Exporter(
      TdxCustomMarkExporter* AMarks = nullptr) {
    View.Layout = Layout.get();
    return std::make_unique<TdxScreenNotPrintableGraphicsBoxExporter>(&Model, AMarks, &View, &Painter);
  }

  TdxTestLayoutView View;
  TdxRecordingLayoutPainter Painter;
};

TEST_F(TdxNotPrintableExporterTest, BookmarksAreSquareBracketsWithFourPixelArms) {
  InsertRuns({u"abcdefghij", u"klmnopqrst"});
  Main().CreateBookmark(10, 10, u"second");
  Model.BookmarkOptions()->SetVisibility(TdxRichEditBookmarkVisibility::Visible);
  TdxPage* page = FormattedPage();
  ASSERT_NE(FirstRow(page)->InnerBookmarkBoxes(), nullptr);
  TdxPageViewInfo info(page, page->Bounds());
  Exporter()->ExportPage(info);
  const auto& calls = Painter.Recorder.Calls();
  ASSERT_EQ(calls.size(), 2u);                          // one polyline for each bracket
  const float start = static_cast<float>(Px(100)) - 1;  // the stroke lies one pixel left of the position
  const float end = static_cast<float>(Px(200)) - 1;
  // The start bracket opens to the right, the end bracket to the left, both with 4-pixel arms.
  const std::vector<TPointF>& open = Painter.Polylines[0];
  ASSERT_EQ(open.size(), 4u);
  EXPECT_EQ(open[0].X, start + 4);
  EXPECT_EQ(open[1].X, start);
  EXPECT_EQ(open[2].X, start);
  EXPECT_LT(open[1].Y, open[2].Y);
  EXPECT_EQ(open[3].X, start + 4);
  const std::vector<TPointF>& close = Painter.Polylines[1];
  EXPECT_EQ(close[0].X, end - 4);
  EXPECT_EQ(close[1].X, end);
  EXPECT_EQ(close[3].X, end - 4);
  EXPECT_EQ(Painter.LineWidths[0], 2);
  for (const auto& call : calls) EXPECT_EQ(call.Operation, "DrawLines");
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

  std::unique_ptr<TdxScreenNotPrintableGraphicsBoxExporter> exporter = Exporter();
  page->ExportTo(*exporter);
  // Dots half a pixel long every 3 pixels under the hidden run only, from its left to the next
  // box's left, in black.
  const float left = static_cast<float>(Px(20));
  const float right = static_cast<float>(Px(80));
  const std::vector<platform::testing::RecordedPaint> dots = Painter.Recorder.Calls();
  ASSERT_EQ(static_cast<int32_t>(dots.size()), static_cast<int32_t>(std::ceil((right - left) / 3)));
  EXPECT_EQ(dots.front().Left, left);
  EXPECT_FLOAT_EQ(dots.front().Right - dots.front().Left, 0.5f);
  for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i].Left - dots[i - 1].Left, 3);
  for (const auto& dot : dots) EXPECT_EQ(dot.Color, dxNotPrintableDotColor);

  Painter.Recorder.Clear();
  Model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);
  page->ExportTo(*exporter);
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
  std::unique_ptr<TdxScreenNotPrintableGraphicsBoxExporter> exporter = Exporter();
  const TRect cell{0, 0, 3000, 300};
  exporter->ExportTableBorder(&invisible, cell);  // Auto: nothing
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  Model.TableOptions()->SetGridLines(TdxRichEditTableGridLinesVisibility::Visible);
  exporter->ExportTableBorder(&visible, cell);  // a drawn border needs no grid line
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  exporter->ExportTableBorder(&invisible, cell);
  // The top edge as one dashed line, dashes of 3 pixels with gaps of 1, dodger blue.
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0],
            (platform::testing::RecordedPaint{"DrawLines", 0, 0, static_cast<float>(Px(3000)), 0,
                                              dxTableGridLineColor}));
  EXPECT_EQ(Painter.DashPatterns[0], (std::vector<float>{3, 1}));
  EXPECT_EQ(Painter.LineWidths[0], 1);
}

TEST_F(TdxNotPrintableExporterTest, CustomMarksAreCollectedWhereTheViewShowsThemAndNotDrawn) {
  InsertRuns({u"ab"});
  TdxPage* page = FormattedPage();
  // Nothing in the document makes custom marks: the box stands for one a control would own.
  int userData = 7;
  TdxCustomMark mark(TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 1), &userData);
  TdxCustomMarkBox box;
  box.SetCustomMark(&mark);
  box.SetBounds({30, 60, 90, 120});
  View.PageOffset = {300, 600};
  TdxCustomMarkExporter marks;
  View.Layout = Layout.get();
  TdxMarkExportingExporter exporter(&Model, &marks, &View, &Painter);
  exporter.Box = &box;
  TdxPageViewInfo info(page, page->Bounds());
  exporter.ExportPage(info);
  EXPECT_EQ(exporter.CurrentPageInfo(), nullptr);
  ASSERT_EQ(marks.CustomMarkVisualInfoCollection().size(), 1u);
  const TdxCustomMarkVisualInfo& visual = *marks.CustomMarkVisualInfoCollection()[0];
  EXPECT_EQ(visual.CustomMark(), &mark);
  EXPECT_EQ(visual.UserData(), &userData);
  // In pixels, the mark's page rectangle moved to where the view shows the page.
  EXPECT_EQ(visual.Bounds(),
            Model.LayoutUnitConverter()->LayoutUnitsToPixels(TRect{330, 660, 390, 720}, 96, 96));
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
  // Without a custom mark exporter the box is passed over.
  Exporter()->ExportCustomMarkBox(&box);
}

}  // namespace
