#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/DraftViewControllers.h"

namespace {

// The document printer's run, laid out by the draft view's controllers.
class DraftLayoutPrinter : public TdxBrickDocumentPrinter {
 public:
  using TdxBrickDocumentPrinter::TdxBrickDocumentPrinter;

 protected:
  std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout* ALayout) override {
    return std::make_unique<TdxDraftViewDocumentFormattingController>(ALayout, PieceTable());
  }
};

class DraftViewControllersTest : public TdxRtfDocumentTest {
 protected:
  template <typename TPrinter>
  std::unique_ptr<TdxPrintedDocumentLayout> Layout(const std::string& ARtf) {
    Model = LoadRtf(ARtf);
    if (Model == nullptr) return nullptr;
    return PrintLayout<TPrinter>(*Model);
  }

  std::unique_ptr<TdxDocumentModel> Model;
};

// Letter paper, one-inch margins (6.5 inches of text), three columns half an inch apart.
const char* const kThreeColumnsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
    "\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\cols3\\colsx720 "
    "\\pard One two three four five six seven eight nine ten eleven twelve thirteen fourteen\\par"
    "\\pard Second paragraph\\par}";

TEST_F(DraftViewControllersTest, ThreeColumnsShowAsOneColumnOfTheFirstColumnsWidth) {
  std::unique_ptr<TdxPrintedDocumentLayout> draft = Layout<DraftLayoutPrinter>(kThreeColumnsRtf);
  std::unique_ptr<TdxPrintedDocumentLayout> print = Layout<TdxBrickDocumentPrinter>(kThreeColumnsRtf);
  ASSERT_TRUE(draft && print);
  ASSERT_EQ(draft->Layout->Pages().Count(), 1);
  const TdxPage& page = *draft->Layout->Pages()[0];
  ASSERT_EQ(page.Areas().Count(), 1);
  const TdxPageArea& area = *page.Areas()[0];
  ASSERT_EQ(area.Columns().Count(), 1);
  const TRect column = area.Columns()[0]->Bounds();
  // The print layout's first column has the same width; the draft one starts at the origin.
  const TRect printFirst = print->Layout->Pages()[0]->Areas()[0]->Columns()[0]->Bounds();
  EXPECT_EQ(column.Width(), printFirst.Width());
  EXPECT_EQ(column.Left, 0);
  // (6.5 inches - 2 x 0.5 inch) / 3 = 1.8333 inches, in 1/300 inch.
  EXPECT_NEAR(column.Width(), 550, 2);
  // Margins do not show: the page is the text area at the origin, as tall as its rows.
  EXPECT_EQ(page.Bounds().Left, 0);
  EXPECT_EQ(page.Bounds().Top, 0);
  EXPECT_EQ(page.Bounds().Width(), 1950);
  const TdxRowCollection& rows = area.Columns()[0]->Rows();
  ASSERT_GT(rows.Count(), 2);  // the long paragraph wraps in the narrow column
  EXPECT_EQ(page.Bounds().Height(), rows[rows.Count() - 1]->Bounds().Bottom);
}

TEST_F(DraftViewControllersTest, PagesAreOnlyAsTallAsTheirText) {
  std::unique_ptr<TdxPrintedDocumentLayout> draft = Layout<DraftLayoutPrinter>(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\pard First line\\par Second line\\page Third line\\par}");
  ASSERT_TRUE(draft);
  ASSERT_EQ(draft->Layout->Pages().Count(), 2);
  const TdxPage& first = *draft->Layout->Pages()[0];
  const TdxColumn& column = *first.Areas()[0]->Columns()[0];
  EXPECT_EQ(first.Bounds().Height(), TdxDraftViewPageController::CalculateColumnBottom(column));
  EXPECT_LT(first.Bounds().Height(), 300);  // two rows of 12-point text, far less than the page
  EXPECT_EQ(first.ClientBounds().Height(), first.Bounds().Height());
}

}  // namespace
