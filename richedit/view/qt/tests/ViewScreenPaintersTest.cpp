/*
 * Renders RTF documents into in-memory pictures and checks the pixels that the screen painters
 * leave there. The fixture's Load builds a chain from RTF text to model, printed layout, zoomed
 * view and painter, and Paint draws the end of that chain into a new picture. A test then changes
 * something in the model, the view or the painter, paints again, and counts pixels of one colour
 * or pixels that differ between two pictures. Rectangles in layout units go through the painter's
 * own PageRectToPixels, so the checks follow the zoom and the place of the page. Load has to run
 * before the other helpers, because they work on the objects it creates.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/layout/paint/NotPrintableExporter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/Caret.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/qt/ViewScreenPainters.h"

namespace {

using PaintControlDouble = TdxRichEditControlDouble;

// A selected rectangle of a page, in page layout units.
class FixedSelectionItem : public TdxRowSelectionLayoutBase {
 public:
  // The bounds are given once, here, in the same units as the page's own bounds; nothing
  // recomputes them later.
  FixedSelectionItem(TdxPage* APage, const TRect& ABounds) : TdxRowSelectionLayoutBase(APage) {
    SetBounds(ABounds);
  }
  // Reports success without touching the bounds, so the rectangle from the constructor is the one
  // that gets painted.
  bool Update() override { return true; }
};

// Two A5-sized sections, each with a header, laid out as print-layout pages and shown at 96 dpi.
const char* const kTwoSectionsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\paperw8391\\paperh11906"
    "\\sectd\\pgwsxn8391\\pghsxn11906{\\header\\pard First header\\par}"
    "\\pard First section text\\par"
    "\\sect\\sectd\\pgwsxn8391\\pghsxn11906{\\header\\pard Second header\\par}"
    "\\pard Second section text\\par}";

// The \page break gives this single section a second page, which the tests that need two pages
// rely on. RTF sizes are twips, 1440 to the inch: 8391 by 11906 is about 559 by 794 pixels at 96
// dpi, so a whole page fits the 800 by 1200 picture.
const char* const kOneSectionRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\paperw8391\\paperh11906"
    "\\sectd\\pgwsxn8391\\pghsxn11906{\\header\\pard Only header\\par}"
    "\\pard Body text of the only section\\par\\page Second page\\par}";

class ViewScreenPaintersTest : public TdxRtfDocumentTest {
 protected:
  // Can be called again within a test to switch documents; references into the earlier model or
  // layout are then no longer valid. It returns void because the ASSERT macros leave the function
  // with a plain return.
  void Load(const char* ARtf) {
    Model = LoadRtf(ARtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Control.Model = Model.get();
    View = std::make_unique<TdxPrintLayoutView>(&Control);
    View->SetDocumentLayout(Printed->Layout.get());
    // The factor is 0.32 pixels per unit, so 300 units, one inch, become 96 pixels.
    View->SetZoomFactor(96.0f / 300.0f);  // layout units of 1/300 inch on a 96-dpi picture
    // The view gets the size of the picture that Paint makes, so what the view shows falls inside
    // the picture.
    View->PerformResize({0, 0, 800, 1200});
    Painter = std::make_unique<TdxPrintLayoutViewScreenPainter>(*View, Model.get());
  }

  // Each call starts from a new picture, so two results can be compared without traces of the
  // earlier one. The magenta ground makes pixels that the painter left untouched stand out from
  // page, text and background. The painter is ended before the picture is returned, so that no
  // painter is still active on it.
  QImage Paint() {
    QImage image(800, 1200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    Painter->Draw(painter);
    painter.end();
    return image;
  }

  // Makes the piece table of the section's odd-page header the active one, which is the state the
  // header labels react to. The section goes along with it, as a header is edited on behalf of one
  // section. Nothing is laid out again here; the next Paint shows the effect.
  void EditHeaderOfSection(int32_t ASection) {
    TdxSection* section = Model->Sections()->Items(ASection);
    TdxSectionHeaderFooterBase* header = section->Headers()->GetObjectCore(TdxRichEditHeaderFooterType::Odd);
    ASSERT_NE(header, nullptr);
    Model->SetActivePieceTable(static_cast<TdxSimplePieceTable*>(header->PieceTable()), section);
  }

  // Pixels of the colour in the rectangle.
  static int32_t CountColor(const QImage& AImage, const QRect& ARect, QRgb AColor) {
    int32_t count = 0;
    // Clipping keeps pixel() within the picture, where alone it is defined. QRect's right() and
    // bottom() are inclusive, hence the <= in the loops: a width of 10 from x = 100 covers 100 to
    // 109.
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if ((AImage.pixel(x, y) & 0xFFFFFF) == (AColor & 0xFFFFFF)) ++count;
    return count;
  }
  // Compares whole pixels, alpha included, unlike CountColor, which masks alpha out. The rectangle
  // is clipped to A alone, so B must be at least as large as A.
  static int32_t CountDiffering(const QImage& A, const QImage& B, const QRect& ARect) {
    int32_t count = 0;
    const QRect r = ARect.intersected(A.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (A.pixel(x, y) != B.pixel(x, y)) ++count;
    return count;
  }
  // The index counts the pages the view shows at present, not the pages of the document.
  QRect PagePixels(int32_t AIndex) const {
    const TdxPageViewInfo& info = *View->PageViewInfos().Items(AIndex);
    return Painter->PageRectToPixels(info.Page()->Bounds(), info);
  }
  // Pixels of the band just below the page's header boundary, where the header's label hangs.
  QRect HeaderLabelBand(int32_t AIndex) const {
    // Turns a strip one layout unit high, along the header's lower edge and as wide as the page,
    // into pixels. The band starts 2 pixels above that line, so that the boundary itself is
    // included, and is 30 pixels high. The page must have a header.
    const TdxPageViewInfo& info = *View->PageViewInfos().Items(AIndex);
    const TdxPage& page = *info.Page();
    const int32_t y = page.Header()->Bounds().Bottom;
    const QRect line = Painter->PageRectToPixels({page.Bounds().Left, y, page.Bounds().Right, y + 1}, info);
    return QRect(line.left(), line.top() - 2, line.width(), 30);
  }

  // Members are destroyed in reverse order: the painter goes before the view it was built on, then
  // the layout, the model, and last the control that points to the model.
  PaintControlDouble Control;
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxPrintLayoutView> View;
  std::unique_ptr<TdxPrintLayoutViewScreenPainter> Painter;
};

// With one section the caption is the bare word; with several it also carries the section number.
// The document defines no footer, so asking for the footer label gives one that is not present.
TEST_F(ViewScreenPaintersTest, HeaderLabelsNameTheSectionAndTheLink) {
  Load(kOneSectionRtf);
  ASSERT_GE(Printed->Layout->Pages().Count(), 1);
  const TdxPage& only = *Printed->Layout->Pages()[0];
  ASSERT_NE(only.Header(), nullptr);
  EXPECT_EQ(GetHeaderFooterLabel(*Model, only, true).Caption, u"Header");
  EXPECT_FALSE(GetHeaderFooterLabel(*Model, only, true).SameAsPrevious);
  EXPECT_FALSE(GetHeaderFooterLabel(*Model, only, false).Present);
  {
    // The braces end the locale scope before the English captions further down are checked.
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(GetHeaderFooterLabel(*Model, only, true).Caption, u"Верхний колонтитул");
  }

  Load(kTwoSectionsRtf);
  ASSERT_GE(Printed->Layout->Pages().Count(), 2);
  const TdxPage& first = *Printed->Layout->Pages()[0];
  // The last page belongs to the second section, however many pages the first one takes.
  const TdxPage& second = *Printed->Layout->Pages()[Printed->Layout->Pages().Count() - 1];
  EXPECT_EQ(GetHeaderFooterLabel(*Model, first, true).Caption, u"Header -Section 1-");
  EXPECT_EQ(GetHeaderFooterLabel(*Model, second, true).Caption, u"Header -Section 2-");
  EXPECT_FALSE(GetHeaderFooterLabel(*Model, second, true).SameAsPrevious);
  // Linked to the first section's header, the second shows that one and says so.
  Model->Sections()->Items(1)->Headers()->LinkToPrevious(TdxRichEditHeaderFooterType::Odd);
  // The page objects still come from the layout made before the link, so the answer is read from
  // the model at the time of the call. Only the second section is linked, and the first page's
  // label does not change.
  EXPECT_TRUE(GetHeaderFooterLabel(*Model, second, true).SameAsPrevious);
  EXPECT_FALSE(GetHeaderFooterLabel(*Model, first, true).SameAsPrevious);
  {
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(GetHeaderFooterLabel(*Model, second, true).Caption, u"Верхний колонтитул -Раздел 2-");
  }
}

// Paints the same page in three states: body active, header active, body active again. The third
// picture has to match the first in the band, so leaving the header takes the marks away
// completely.
TEST_F(ViewScreenPaintersTest, LabelsShowOnlyWhileAHeaderIsEdited) {
  Load(kOneSectionRtf);
  ASSERT_FALSE(View->PageViewInfos().Empty());
  const QImage body = Paint();
  EditHeaderOfSection(0);
  const QImage header = Paint();
  const QRect band = HeaderLabelBand(0);
  // The dashed boundary and the label's tab change the band; the rest of the page stays.
  EXPECT_GT(CountDiffering(body, header, band), 100);
  const QRect page = PagePixels(0);
  // Starts 40 pixels under the band, to stay clear of the label, and reaches half a page height
  // down over the body.
  const QRect below(page.left(), band.bottom() + 40, page.width(), page.height() / 2);
  EXPECT_EQ(CountDiffering(body, header, below), 0);
  // The label's own tab is filled with the mark colour.
  EXPECT_GT(CountColor(header, band, Painter->HeaderFooterMarkBackColor().rgb()), 50);
  Model->SetActivePieceTable(static_cast<TdxSimplePieceTable*>(Model->MainPieceTable()));
  EXPECT_EQ(CountDiffering(body, Paint(), band), 0);
}

TEST_F(ViewScreenPaintersTest, PagesHaveTheirColourAndFrameOnTheBackground) {
  Load(kOneSectionRtf);
  const QImage image = Paint();
  const QRect page = PagePixels(0);
  // The outermost column of the page rectangle is the frame. Three pixels inwards is page colour,
  // as the margins keep text out of the corner, and five pixels outwards is the view's background.
  EXPECT_EQ(image.pixel(page.left(), page.center().y()) & 0xFFFFFF, 0u);  // the black frame
  EXPECT_EQ(QColor(image.pixel(page.left() + 3, page.top() + 3)), QColor(Qt::white));
  EXPECT_EQ(image.pixel(page.left() - 5, page.top() + 3) & 0xFFFFFF,
            Painter->BackgroundColor().rgb() & 0xFFFFFF);
  // Text ink inside the page, within its frame.
  EXPECT_GT(CountColor(image, page.adjusted(2, 2, -2, -2), 0x000000), 20);
}

TEST_F(ViewScreenPaintersTest, OnePagePerRowWhenTheRowIsLimited) {
  Load(kOneSectionRtf);
  ASSERT_GE(Printed->Layout->Pages().Count(), 2);
  // Two pages of about 559 pixels take about 1118, which fits in 1200 but not in the 800 set by
  // Load.
  View->PerformResize({0, 0, 1200, 1200});  // room for two pages side by side
  ASSERT_GE(View->PageViewInfos().Count(), 2);
  EXPECT_EQ(View->PageViewInfos().Items(0)->Bounds().Top, View->PageViewInfos().Items(1)->Bounds().Top);
  // The limit rearranges the pages at once: the positions read below are new without another
  // resize. The bounds are copied after this call, since those read before it belong to the
  // side-by-side arrangement.
  View->SetMaxHorizontalPageCount(1);
  ASSERT_GE(View->PageViewInfos().Count(), 2);
  const TRect first = View->PageViewInfos().Items(0)->Bounds();
  const TRect second = View->PageViewInfos().Items(1)->Bounds();
  EXPECT_EQ(first.Left, second.Left);
  EXPECT_GE(second.Top, first.Bottom);
}

TEST_F(ViewScreenPaintersTest, TheSimpleViewPaintsOnlyTheRowsItShowsAndWholeOnesWhenAsked) {
  // \fs40 counts half-points, so the text is 20 points, about 27 pixels at 96 dpi. Half of such a
  // row is still high enough to show ink.
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\paperw8391\\paperh11906"
      "\\sectd\\pgwsxn8391\\pghsxn11906\\pard\\fs40 First line\\par Second line\\par"
      " Third line\\par Fourth line\\par}");
  // A second view over the same layout, with a painter of its own; the fixture's View and Painter
  // take no part in the painting here.
  TdxSimpleView simple(&Control);
  simple.SetDocumentLayout(Printed->Layout.get());
  simple.SetZoomFactor(96.0f / 300.0f);
  simple.PerformResize({0, 0, 800, 1200});
  TdxSimpleViewScreenPainter painter(simple, Model.get());
  ASSERT_GE(simple.PageViewInfos().Count(), 1);
  const TdxPageViewInfo* info = simple.PageViewInfos().Items(0);
  const TdxRowCollection& rows = info->Page()->Areas()[0]->Columns()[0]->Rows();
  ASSERT_GE(rows.Count(), 4);
  const QRect second = painter.PageRectToPixels(rows[1]->Bounds(), *info);
  const QRect third = painter.PageRectToPixels(rows[2]->Bounds(), *info);
  ASSERT_GT(third.height(), 10);
  // The view's bottom edge cuts the third row in half.
  const int32_t height = third.top() + third.height() / 2;
  simple.PerformResize({0, 0, 800, height});
  // The page info is fetched again after the resize. The check that follows makes sure the third
  // row kept its pixel place, because the rectangles computed before the resize are used for the
  // rest of the test.
  info = simple.PageViewInfos().Items(0);
  ASSERT_EQ(painter.PageRectToPixels(rows[2]->Bounds(), *info), third);
  const auto paint = [&](bool AHide) {
    // The flag is set on the view before each drawing, so the same layout gives both pictures. The
    // ground is white, which leaves text as the source of black pixels.
    simple.SetHidePartiallyVisibleRow(AHide);
    QImage image(800, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter target(&image);
    painter.Draw(target);
    target.end();
    return image;
  };
  // The visible upper part of the third row. With a row 30 pixels high from y = 100, the view ends
  // at 115 and this rectangle is 15 high.
  const QRect cut(third.left(), third.top(), third.width(), height - third.top());
  const QImage partly = paint(false);
  EXPECT_GT(CountColor(partly, second, 0x000000), 20);
  EXPECT_GT(CountColor(partly, cut, 0x000000), 5) << "the top of the cut row is painted";
  const QImage whole = paint(true);
  EXPECT_GT(CountColor(whole, second, 0x000000), 20) << "a whole row stays";
  EXPECT_EQ(CountColor(whole, cut, 0x000000), 0) << "the cut row is left out";
  // The rows below the view are never exported: a taller picture shows no fourth row.
  simple.SetHidePartiallyVisibleRow(false);
  // Only the picture grows; the view keeps its cut height. Ink in the fourth row's place would
  // therefore mean that the painter drew past the view, which the edge of the smaller picture
  // would have concealed.
  QImage tall(800, 1200, QImage::Format_ARGB32_Premultiplied);
  tall.fill(Qt::white);
  QPainter target(&tall);
  painter.Draw(target);
  target.end();
  EXPECT_EQ(CountColor(tall, painter.PageRectToPixels(rows[3]->Bounds(), *info), 0x000000), 0);
}

TEST_F(ViewScreenPaintersTest, LineNumbersAreDrawnWhereTheViewAllowsThem) {
  // \linemod1 numbers each line and \linex360 sets the numbers 360 twips, 24 pixels, from the
  // text. The left margin of 1440 twips, 96 pixels, leaves room for them.
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\paperw8391\\paperh11906\\margl1440"
      "\\sectd\\pgwsxn8391\\pghsxn11906\\linemod1\\linex360\\pard\\fs24 First line\\par"
      " Second line\\par Third line\\par}");
  EXPECT_TRUE(View->AllowDisplayLineNumbers()) << "pages as they print show them";
  // The draft and simple views are temporaries, made only to read the setting a new view starts
  // with.
  EXPECT_FALSE(TdxDraftView(&Control).AllowDisplayLineNumbers());
  EXPECT_FALSE(TdxSimpleView(&Control).AllowDisplayLineNumbers());
  const TdxPageViewInfo& info = *View->PageViewInfos().Items(0);
  const TdxPage& page = *info.Page();
  // The column's left edge is where text begins, so the strip from the page's edge to it holds
  // nothing but the numbers. The adjustment below takes off 3 pixels for the black frame and 2
  // next to the first letters.
  const TRect column = page.Areas()[0]->Columns()[0]->Bounds();
  // The margin left of the text, inside the page's frame, where the numbers stand.
  const QRect margin =
      Painter->PageRectToPixels({page.Bounds().Left, column.Top, column.Left, column.Bottom}, info)
          .adjusted(3, 0, -2, 0);
  EXPECT_GT(CountColor(Paint(), margin, 0x000000), 3);
  // The setting is read while painting: the numbers go and come back between paints, with no new
  // layout asked for.
  View->SetAllowDisplayLineNumbers(false);
  EXPECT_EQ(CountColor(Paint(), margin, 0x000000), 0);
  View->SetAllowDisplayLineNumbers(true);
  EXPECT_GT(CountColor(Paint(), margin, 0x000000), 3);
}

TEST_F(ViewScreenPaintersTest, ClearedPagePainterLeavesThePageBlankAndTheSelectionDrawn) {
  Load(kOneSectionRtf);
  TdxSelectionLayout selection;
  TdxPage* page = View->PageViewInfos().Items(0)->Page();
  const TRect selected{page->ClientBounds().Left, page->ClientBounds().Top, page->ClientBounds().Left + 600,
                       page->ClientBounds().Top + 300};
  // The item is registered under the page's own index, which is how the painter can match it to
  // the page being drawn.
  selection.AddDocumentSelectionLayout().AddToPage(page->PageIndex(),
                                                   std::make_shared<FixedSelectionItem>(page, selected));
  Painter->SetSelectionLayout(&selection);
  int32_t asked = 0;
  // The handler is called once for each page shown, before it is painted. Taking the painter away
  // for page 0 drops that page's content, while its frame, colour and selection are still drawn.
  Painter->OnBeforePagePaint.Subscribe([&](TdxRichEditBeforePagePaintEventArgs& AArgs) {
    ++asked;
    if (AArgs.PageIndex() == 0) AArgs.SetPainter(nullptr);
  });
  const QImage image = Paint();
  EXPECT_EQ(asked, View->PageViewInfos().Count());
  const QRect pixels = PagePixels(0);
  // The selection of 600 by 300 units comes to about 192 by 96 pixels.
  const QRect selectionPixels = Painter->PageRectToPixels(selected, *View->PageViewInfos().Items(0));
  // No text on the page, only its frame, its colour and the translucent selection.
  const QRect inner = pixels.adjusted(2, 2, -2, -2);
  EXPECT_EQ(CountColor(image, inner, 0x000000), 0);
  const QRgb inside = image.pixel(selectionPixels.center());
  // The page under the selection is white, so a translucent blue lowers red more than blue. That
  // tells it from both plain white and a neutral grey.
  EXPECT_NE(QColor(inside), QColor(Qt::white));
  EXPECT_LT(qRed(inside), qBlue(inside));  // the selection's blue
  const QPoint outside(selectionPixels.right() + 10, selectionPixels.bottom() + 10);
  EXPECT_EQ(QColor(image.pixel(outside)), QColor(Qt::white));
}

TEST_F(ViewScreenPaintersTest, ReversibleFeedbackInvertsAndToggles) {
  Load(kOneSectionRtf);
  const TdxPageViewInfo& info = *View->PageViewInfos().Items(0);
  const QImage before = Paint();
  // The position is in page layout units: 1500 lies about 480 pixels below the top of the page.
  // Each toggle returns the pixel rectangle it covers, which the comparisons below use.
  const QRect line = Painter->ToggleReversibleHorizontalLineAtPage(1500, info);
  const QRect frame = Painter->ToggleReversibleFrameAtPage({300, 300, 900, 600}, info);
  EXPECT_EQ(Painter->ReversibleItemCount(), 2);
  const QImage with = Paint();
  EXPECT_GT(CountDiffering(before, with, line), 100);
  // The frame is dotted: its top edge inverts every other pixel.
  const QRect frameTop(frame.left() + 1, frame.top() + 1, frame.width() - 2, 1);
  const int32_t changed = CountDiffering(before, with, frameTop);
  // Both limits matter. For a row of 190 pixels a dotted edge changes about 95, between 47 and
  // 126; a solid line would change 190 and a missing one 0.
  EXPECT_GT(changed, frameTop.width() / 4);
  EXPECT_LT(changed, frameTop.width() * 2 / 3);
  // Toggling again removes them: the picture is what it was.
  Painter->ToggleReversibleHorizontalLineAtPage(1500, info);
  // The arguments must equal those of the first calls, since a toggle removes the item they
  // describe; the count falls from 2 to 0.
  Painter->ToggleReversibleFrameAtPage({300, 300, 900, 600}, info);
  EXPECT_EQ(Painter->ReversibleItemCount(), 0);
  EXPECT_EQ(Paint(), before);
}

TEST_F(ViewScreenPaintersTest, CaretIsDrawnInvertedWhileShown) {
  Load(kOneSectionRtf);
  TdxCaret caret;
  Painter->SetCaret(&caret);
  // The bounds are picture pixels, not layout units, with right and bottom exclusive: 400 to 401
  // is one column, 300 to 320 is twenty rows. A new caret starts hidden, so the picture painted
  // next lacks it.
  caret.SetBounds({400, 300, 401, 320});
  const QImage hidden = Paint();
  caret.SetHidden(false);
  const QImage shown = Paint();
  EXPECT_EQ(CountDiffering(hidden, shown, QRect(0, 0, 800, 1200)), 20);  // one pixel wide, 20 high
  const QRgb below = hidden.pixel(400, 310);
  // Inversion flips the three colour channels, so white 0xFFFFFF becomes 0x000000. The mask drops
  // alpha, which ~ flips as well.
  EXPECT_EQ(shown.pixel(400, 310) & 0xFFFFFF, ~below & 0xFFFFFF);
}

TEST_F(ViewScreenPaintersTest, PagesDrawTheirTextFromTheGlyphRunsOfTheLayoutsMeasurer) {
  Load(kOneSectionRtf);
  auto* measurer = dynamic_cast<TdxScreenBoxMeasurer*>(Printed->Layout->Measurer());
  ASSERT_NE(measurer, nullptr);
  TdxCustomPieceTable* body = Model->MainPieceTable();
  const TdxRow& row = *Printed->Layout->Pages()[0]->Areas()[0]->Columns()[0]->Rows()[0];
  ASSERT_FALSE(row.Boxes().Empty());
  // The row is split into boxes by word, so the first box holds \"Body\" alone.
  TdxBox* first = row.Boxes()[0];
  const String text = first->GetText(body);
  const TdxFontInfo& font = first->GetFontInfo(body);
  ASSERT_EQ(text, u"Body");
  // Looks the entry up anew at each call, by text and font, so the checks see what the measurer
  // holds at that moment.
  const auto kept = [&] {
    return dynamic_cast<TdxScreenTextViewInfo*>(measurer->FindTextViewInfo(text, font));
  };
  ASSERT_NE(kept(), nullptr);
  EXPECT_FALSE(kept()->Shaped());  // laid out, not yet painted
  const QImage firstPaint = Paint();
  ASSERT_TRUE(kept()->Shaped());
  const platform::ShapedText* shape = kept()->Shape();
  ASSERT_NE(shape, nullptr);
  // One glyph for each of the four letters of the word.
  EXPECT_EQ(shape->GlyphCount(), 4U);
  // A second frame draws from the same runs, to the same pixels.
  const QImage secondPaint = Paint();
  // Comparing addresses, not contents, shows that the second paint reused the shape instead of
  // making another.
  EXPECT_EQ(kept()->Shape(), shape);
  EXPECT_EQ(CountDiffering(firstPaint, secondPaint, firstPaint.rect()), 0);
}

TEST_F(ViewScreenPaintersTest, BorderlessTablesShowTheirGridOnlyWhileGridLinesAreShown) {
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\paperw8391\\paperh11906 Before\\par"
      "\\trowd\\cellx3000\\cellx6000\\intbl one\\cell two\\cell\\row\\pard After\\par}");
  // CountColor ignores alpha, so only the colour part of the constant matters.
  const QRgb grid = static_cast<QRgb>(dxTableGridLineColor);
  const QRect page = PagePixels(0);
  const int32_t hidden = CountColor(Paint(), page, grid);
  // The option is set on the model after layout; the next Paint picks it up without a new layout.
  Model->TableOptions()->SetGridLines(TdxRichEditTableGridLinesVisibility::Visible);
  const QImage shown = Paint();
  EXPECT_EQ(hidden, 0);
  // Dashed lines round both cells: well over the width of one cell in pixels.
  EXPECT_GT(CountColor(shown, page, grid), 3000 * 96 / 1440);
  // The marks stay on the page that holds the table.
  EXPECT_EQ(CountColor(shown, shown.rect(), grid), CountColor(shown, page, grid));
}

// Draws a green square where the mouse is, and counts its decorators.
class SquareTableController : public TdxTableViewInfoController {
 public:
  void Update() override {}
  // Called while a frame is being drawn. The decorator takes the mouse position as it is now and
  // holds the painter by reference, so it must not outlive that painter.
  std::unique_ptr<IdxTableDecorator> CreateDecorator(TdxPainter& APainter) override {
    struct TDecorator : IdxTableDecorator {
      TDecorator(TdxPainter& APainter, TPoint AAt) : Painter(APainter), At(AAt) {}
      // Right and bottom are exclusive, so exactly 10 by 10 pixels are filled.
      void Draw() override { Painter.FillRectangle(0xFF00FF00, TRect{At.X, At.Y, At.X + 10, At.Y + 10}); }
      TdxPainter& Painter;
      TPoint At;
    };
    ++Made;
    return std::make_unique<TDecorator>(APainter, MousePosition());
  }
  int32_t Made = 0;
  int32_t Moves = 0;

 protected:
  // Counts real moves: the base class calls this when the position changes, not at each
  // SetMousePosition.
  void OnMousePositionChanged() override { ++Moves; }
};

TEST_F(ViewScreenPaintersTest, TheTableControllersDecoratorIsDrawnOverThePagesInPixels) {
  Load(kOneSectionRtf);
  auto owned = std::make_unique<SquareTableController>();
  // The reference is taken before ownership moves to the view; the object itself stays where it
  // is, so the counters remain readable.
  SquareTableController& controller = *owned;
  View->SetTableController(std::move(owned));
  controller.SetMousePosition({100, 120});
  controller.SetMousePosition({100, 120});  // the same point is no move
  EXPECT_EQ(controller.Moves, 1);
  const QImage image = Paint();
  EXPECT_EQ(controller.Made, 1);
  EXPECT_EQ(CountColor(image, QRect(100, 120, 10, 10), qRgb(0, 255, 0)), 100);
  // The same 100 as in the square itself, so no green lies anywhere else, and the mouse position
  // was used as pixels without the zoom.
  EXPECT_EQ(CountColor(image, image.rect(), qRgb(0, 255, 0)), 100);
}

}  // namespace
