/*
 * Paints a rich edit view with a Qt painter, in layers laid one over the other. Draw fills the
 * background and the pages, then draws the text and selection of the pages a repaint reaches, each
 * inside its own clip, then the marks that do not print, the decorators, the table decorators and
 * last the inverting overlays with the caret. Page content arrives in layout units; PageOrigin and
 * the view's scale factor place it in pixels, and PageContentClip bounds it. Overrides of the page
 * colour, clip, bounds and background make the print layout, draft and simple variants.
 */
#include "richedit/view/qt/ViewScreenPainters.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/NotPrintableExporter.h"
#include "richedit/layout/paint/SelectionPainters.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/Caret.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/qt/PrintingTexts.h"
#include "richedit/view/qt/ScreenPainter.h"

namespace {

// About half the 32-bit range, 1073741823, so that adding it to an ordinary left or top edge does
// not overflow.
constexpr int32_t kUnlimited = 0x3FFFFFFF;

QColor ToQColor(TdxAlphaColor AColor) { return QColor::fromRgba(static_cast<QRgb>(AColor)); }

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

// The screen painter at a page's origin, one view pixel per ScaleFactor layout units. The
// canvas sizes text from the layout resolution it is given; text keeps its point size relative
// to the layout (it grows with the zoom) by scaling that size back to the document's own
// layout resolution.
class TdxViewPageQtPainter : public TdxRichEditQtPainter {
 public:
  // The resolution handed to the base is not the document's but the one at which the base's
  // transform yields the view's scale. ResolutionFor is static because it runs before any part of
  // this object exists.
  TdxViewPageQtPainter(QPainter& APainter, float APixelsPerLayoutUnit, float ADocumentLayoutDpi,
                       const TPointF& AOrigin)
      : TdxRichEditQtPainter(APainter, ResolutionFor(APainter, APixelsPerLayoutUnit), AOrigin),
        FDocumentLayoutDpi(ADocumentLayoutDpi) {}

 protected:
  float CanvasFontSize(const TdxFontInfo& AFontInfo) const override {
    // The base multiplies by LayoutDpi, which falls as the zoom grows; dividing it out leaves
    // points times the document's resolution over the canvas's. 12 points at 300 on a 96 dpi
    // canvas stay 37.5 at any zoom, and the world transform alone does the enlarging: 16 pixels at
    // scale 0.32, 32 at 0.64.
    return TdxRichEditQtPainter::CanvasFontSize(AFontInfo) * FDocumentLayoutDpi / LayoutDpi();
  }

 private:
  static float ResolutionFor(QPainter& APainter, float APixelsPerLayoutUnit) {
    const float deviceDpi = APainter.device() ? static_cast<float>(APainter.device()->logicalDpiY()) : 96.0f;
    // A scale of 0 or below counts as 1. A 96 dpi device at scale 0.32 gives 300, and at 0.64
    // gives 150.
    const float scale = APixelsPerLayoutUnit > 0 ? APixelsPerLayoutUnit : 1.0f;
    // The clamp keeps to the limits the base constructor accepts, so an extreme zoom gives a
    // bounded scale rather than the argument error.
    return std::clamp(deviceDpi / scale, 1.0f, 100000.0f);
  }
  float FDocumentLayoutDpi;
};

// Header and footer boundaries and their labels, drawn only while a header or footer is edited.
class TdxHeaderFooterDecoratorPainter : public IdxDecoratorPainter {
 public:
  explicit TdxHeaderFooterDecoratorPainter(TdxPrintLayoutViewScreenPainter& AOwner) : FOwner(AOwner) {}
  void DrawDecorators(QPainter& APainter, TdxRichEditViewScreenPainter& AViewPainter) override;

 private:
  static constexpr int32_t RoundedRectangleRadius = 6;
  void DrawDecoration(QPainter& APainter, const TdxPageViewInfo& APageViewInfo, const TdxPageArea& AArea,
                      bool AHeader);
  // The rounded tab of a label, hanging below the line (a header) or standing on it (a footer).
  // AMaxWidth: the room the tab's text has (0: as much as it needs).
  void DrawLabel(QPainter& APainter, const QString& AText, int32_t ALeft, int32_t ALineY, bool AHeader,
                 int32_t AMaxWidth = 0);
  TdxPrintLayoutViewScreenPainter& FOwner;
};

void TdxHeaderFooterDecoratorPainter::DrawDecorators(QPainter& APainter,
                                                     TdxRichEditViewScreenPainter& AViewPainter) {
  TdxDocumentModel* model = AViewPainter.DocumentModel();
  if (!model || !model->ActivePieceTable()) return;
  const TdxContentTypeBase* active = model->ActivePieceTable()->ContentType();
  // The piece table being edited decides: with any other part active nothing is drawn, while
  // editing either a header or a footer marks both on the pages shown.
  if (!active || !active->IsHeaderFooter()) return;
  const TdxPageViewInfoCollection& pages = AViewPainter.View().PageViewInfos();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    if (!info.Page()) continue;
    if (info.Page()->Header()) DrawDecoration(APainter, info, *info.Page()->Header(), true);
    if (info.Page()->Footer()) DrawDecoration(APainter, info, *info.Page()->Footer(), false);
  }
}

void TdxHeaderFooterDecoratorPainter::DrawDecoration(QPainter& APainter, const TdxPageViewInfo& APageViewInfo,
                                                     const TdxPageArea& AArea, bool AHeader) {
  const TdxPage& page = *APageViewInfo.Page();
  const TdxHeaderFooterLabel label = GetHeaderFooterLabel(*FOwner.DocumentModel(), page, AHeader);
  if (!label.Present) return;
  const int32_t boundaryY = AHeader ? AArea.Bounds().Bottom : AArea.Bounds().Top;
  const TRect boundary{page.Bounds().Left, boundaryY, page.Bounds().Right, boundaryY};
  const QRect pixels = FOwner.PageRectToPixels(boundary, APageViewInfo);
  const int32_t y = pixels.top();
  APainter.save();
  QPen linePen(FOwner.HeaderFooterLineColor(), 2, Qt::DashLine);
  APainter.setPen(linePen);
  APainter.drawLine(pixels.left() + FOwner.LeftHeaderFooterLineOffset(), y,
                    pixels.left() + pixels.width() + FOwner.RightHeaderFooterLineOffset(), y);
  const QString caption = ToQString(label.Caption);
  // The caption's tab stays in the page's left margin, beside the text of the body and of the part
  // rather than over their first letters.
  const int32_t textLeft = FOwner.PageRectToPixels(AArea.Bounds(), APageViewInfo).left();
  // Twice the radius is the tab's own padding, and 2 more pixels keep it clear of the text. With
  // the text 96 pixels in from the page's edge, 82 remain for the caption and the tab ends at 94.
  const int32_t room = textLeft - pixels.left() - 2 * RoundedRectangleRadius - 2;
  // The room is kept at 1 or more because DrawLabel takes 0 as no limit; a margin too narrow for
  // the tab cuts the caption down instead.
  DrawLabel(APainter, caption, pixels.left() + RoundedRectangleRadius, y, AHeader, std::max(1, room));
  if (label.SameAsPrevious) {
    const QString same = ToQString(platform::GetResourceString(sdxRichEditCaption_SameAsPrevious));
    // Measured with the unshrunk font, as the call below sets no limit and DrawLabel then keeps
    // that font. The tab's padding ends on the page's right edge.
    const int32_t width =
        QFontMetrics(FOwner.HeaderFooterMarkFont(), APainter.device()).horizontalAdvance(same);
    DrawLabel(APainter, same, pixels.left() + pixels.width() - width - RoundedRectangleRadius, y, AHeader);
  }
  APainter.restore();
}

void TdxHeaderFooterDecoratorPainter::DrawLabel(QPainter& APainter, const QString& AText, int32_t ALeft,
                                                int32_t ALineY, bool AHeader, int32_t AMaxWidth) {
  // A caption wider than its room is drawn smaller, down to a legible size, and then cut short.
  QFont font = FOwner.HeaderFooterMarkFont();
  constexpr qreal smallestPointSize = 6.0;
  // Half a point is taken off per round, so the default 10 points reach 6 after eight. A font
  // sized in pixels reports a negative point size and is not shrunk, only cut.
  while (AMaxWidth > 0 && QFontMetrics(font, APainter.device()).horizontalAdvance(AText) > AMaxWidth &&
         font.pointSizeF() > smallestPointSize)
    font.setPointSizeF(std::max(smallestPointSize, font.pointSizeF() - 0.5));
  const QFontMetrics metrics(font, APainter.device());
  const QString text = AMaxWidth > 0 ? metrics.elidedText(AText, Qt::ElideRight, AMaxWidth) : AText;
  const qreal w = metrics.horizontalAdvance(text);
  const qreal h = metrics.height();
  const qreal r = RoundedRectangleRadius;
  const qreal x = ALeft;
  // The tab's far edge: below the line for a header, above it for a footer.
  const qreal sign = AHeader ? 1.0 : -1.0;
  // With a text height of 16 and the radius of 6 the far edge lies 19 pixels from the line; the
  // text starts 3 pixels off the line in a header and ends 3 pixels off it in a footer.
  const qreal edge = ALineY + sign * (h + r / 2);
  QPainterPath path;
  // The outline starts and ends on the line and is left open there, so the pen draws no stroke
  // along the boundary while the brush still fills the whole tab.
  path.moveTo(x - r, ALineY);
  path.lineTo(x - r, edge - sign * r);
  path.quadTo(x - r, edge, x, edge);
  path.lineTo(x + w, edge);
  path.quadTo(x + w + r, edge, x + w + r, edge - sign * r);
  path.lineTo(x + w + r, ALineY);
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  APainter.setPen(QPen(FOwner.HeaderFooterMarkTextColor(), 1, Qt::SolidLine));
  APainter.setBrush(FOwner.HeaderFooterMarkBackColor());
  APainter.drawPath(path);
  APainter.setFont(font);
  APainter.setBackgroundMode(Qt::TransparentMode);
  const qreal textTop = AHeader ? ALineY + r / 2 : ALineY - r / 2 - h;
  APainter.drawText(QRectF(x, textTop, w + 1, h), Qt::AlignLeft | Qt::AlignTop, text);
  APainter.restore();
}

}  // namespace

TdxHeaderFooterLabel GetHeaderFooterLabel(const TdxDocumentModel& AModel, const TdxPage& APage,
                                          bool AHeader) {
  TdxHeaderFooterLabel result;
  const TdxPageArea* area = AHeader ? static_cast<const TdxPageArea*>(APage.Header()) : APage.Footer();
  if (!area) return result;
  result.Present = true;
  // Null both for an area without a content type and for one of another kind; the general caption
  // then stands in and no link to a previous section is looked up.
  const auto* part = dynamic_cast<const TdxSectionHeaderFooterBase*>(area->ContentType());
  if (part) {
    result.Caption = part->Caption();
  } else {
    result.Caption =
        platform::GetResourceString(AHeader ? sdxRichEditCaption_PageHeader : sdxRichEditCaption_PageFooter);
  }
  TdxSectionCollection* sections = AModel.Sections();
  TdxSection* section = area->Section();
  const int32_t count = sections ? sections->Count() : 0;
  const int32_t index = sections && section ? sections->IndexOf(section) : -1;
  // A document of one section needs no number. In a longer one the index is turned to count from
  // 1, so the second section is passed to the format as 2.
  if (count > 1 && index >= 0)
    result.Caption =
        platform::Format(platform::GetResourceString(sdxRichEditHeaderFooterSectionCaptionFormat),
                         {result.Caption, index + 1});
  // The first section, with index 0, has nothing before it to be linked to; a section that is not
  // found has index -1 and is left out as well.
  if (part && section && index > 0) {
    const TdxSectionHeadersFootersBase* container =
        AHeader ? static_cast<const TdxSectionHeadersFootersBase*>(section->Headers()) : section->Footers();
    result.SameAsPrevious = container && container->IsLinkedToPrevious(part->Type());
  }
  return result;
}

// --- the base -----------------------------------------------------------------------------------

TdxRichEditViewScreenPainter::TdxRichEditViewScreenPainter(TdxRichEditView& AView,
                                                           TdxDocumentModel* ADocumentModel,
                                                           const QPalette& APalette)
    : FView(AView), FDocumentModel(ADocumentModel), FPalette(APalette) {
  // Runs for each painter made, after the static registration in the texts' own source, so
  // Register has to bear repeated calls.
  RegisterRichEditViewQtTexts();
}

TdxDocumentModel* TdxRichEditViewScreenPainter::DocumentModel() const {
  // The control's document is read anew at every paint: a load may replace it while this view's
  // painter waits for the view to be shown again.
  IdxRichEditControl* control = FView.Control();
  TdxDocumentModel* current = control ? control->DocumentModel() : nullptr;
  // The model given to the constructor serves when there is no control or the control has no
  // document. The result can still be null, which the drawing steps test for.
  return current ? current : FDocumentModel;
}

TdxRichEditViewScreenPainter::~TdxRichEditViewScreenPainter() = default;

void TdxRichEditViewScreenPainter::AddDecoratorPainter(std::unique_ptr<IdxDecoratorPainter> APainter) {
  if (APainter) FDecoratorPainters.push_back(std::move(APainter));
}

int32_t TdxRichEditViewScreenPainter::PhysicalLeftInvisibleWidth() const {
  // Rounded to whole pixels in one place, as both the page's origin and its clip subtract this
  // value; rounding it differently in the two would shift the text against its clip. A width of
  // 125 at scale 0.5 is 62.5 and becomes 62.
  return static_cast<int32_t>(platform::RoundHalfEven(
      FView.ScaleFactor() * static_cast<double>(FView.PageViewInfoGenerator().LeftInvisibleWidth())));
}

QPointF TdxRichEditViewScreenPainter::PageOrigin(const TdxPageViewInfo& APageViewInfo) const {
  const TRect& client = APageViewInfo.ClientBounds();
  return QPointF(client.Left - PhysicalLeftInvisibleWidth(), client.Top);
}

QRect TdxRichEditViewScreenPainter::PageRectToPixels(const TRect& ABounds,
                                                     const TdxPageViewInfo& APageViewInfo) const {
  // Each edge is rounded down by itself rather than a width being scaled, so neighbours share an
  // edge without gap or overlap. At scale 0.5 and origin 10, bounds from 101 to 200 cover pixels
  // 60 to 109, and bounds starting at 200 begin at 110.
  const QPointF origin = PageOrigin(APageViewInfo);
  const double s = FView.ScaleFactor();
  const int left = static_cast<int>(std::floor(origin.x() + ABounds.Left * s));
  const int top = static_cast<int>(std::floor(origin.y() + ABounds.Top * s));
  const int right = static_cast<int>(std::floor(origin.x() + ABounds.Right * s));
  const int bottom = static_cast<int>(std::floor(origin.y() + ABounds.Bottom * s));
  // QRect takes the last pixel inside, hence the 1 taken off right and bottom; normalized puts
  // edges given the wrong way round in order.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

QColor TdxRichEditViewScreenPainter::GetPageBackColor() const {
  // The document's own colour wins if backgrounds are shown, then the view's, then the palette's.
  // 0 stands for no colour in the first two.
  if (DocumentModel() && DocumentModel()->DocumentProperties()) {
    const TdxDocumentProperties& properties = *DocumentModel()->DocumentProperties();
    if (properties.DisplayBackgroundShape() && properties.PageBackColor() != 0)
      return ToQColor(properties.PageBackColor());
  }
  if (FView.BackColor() != 0) return ToQColor(FView.BackColor());
  return FPalette.color(QPalette::Base);
}

void TdxRichEditViewScreenPainter::Draw(QPainter& APainter) {
  APainter.save();
  DrawPagesBackground(APainter);
  const TdxPageViewInfoCollection& pages = FView.PageViewInfos();
  for (int32_t i = 0; i < pages.Count(); ++i) DrawPageBackground(APainter, *pages.Items(i));
  // A repaint of a few rows reaches one page of those shown: the others draw nothing.
  const QRect repainted = APainter.hasClipping() ? APainter.clipBoundingRect().toAlignedRect() : QRect();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    // A null rectangle means that no clip is set and the whole view is drawn. The test uses the
    // same rectangle that clips the drawing below, so a skipped page could not have left a mark.
    if (!repainted.isNull() && !repainted.intersects(PageContentClip(info))) continue;
    APainter.save();
    // Narrowing an existing clip keeps the drawing inside the region to repaint; replacing it
    // would let the page draw over parts that are not being refreshed.
    APainter.setClipRect(PageContentClip(info), APainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    try {
      DrawPageContent(APainter, info);
      DrawSelection(APainter, info);
    } catch (...) {
      // Two states are open here, the page's and the one saved at the top of this method, so both
      // are put back before the exception goes on.
      APainter.restore();
      APainter.restore();
      throw;
    }
    APainter.restore();
  }
  // Runs once the page clips are gone, as the layers from here on set their own or use none. The
  // overlays must come last: they invert what is already there, and anything drawn after would
  // cover them.
  DrawNotPrintableContent(APainter);
  for (const std::unique_ptr<IdxDecoratorPainter>& decorator : FDecoratorPainters)
    decorator->DrawDecorators(APainter, *this);
  DrawTableDecorators(APainter);
  DrawOverlays(APainter);
  APainter.restore();
}

void TdxRichEditViewScreenPainter::DrawPagesBackground(QPainter& APainter) {
  const TRect& bounds = FView.Bounds();
  APainter.fillRect(QRect(0, 0, bounds.Width(), bounds.Height()), BackgroundColor());
}

TRect TdxRichEditViewScreenPainter::GetPageBounds(const TdxPageViewInfo& APageViewInfo) const {
  return APageViewInfo.Page() ? APageViewInfo.Page()->Bounds() : TRect{};
}

// In pixels. The clip of a page's content and the tests that skip a page share this rectangle, so
// an override changes them together.
QRect TdxRichEditViewScreenPainter::PageContentClip(const TdxPageViewInfo& APageViewInfo) const {
  const TRect& client = APageViewInfo.ClientBounds();
  const int32_t left = client.Left - PhysicalLeftInvisibleWidth();
  return QRect(left, client.Top, client.Width(), client.Height());
}

namespace {

// The rows a view shows, narrowed to those a clip reaches. No visible bounds means the whole page;
// where the two do not meet, a band above every row keeps all of them out (an empty rectangle
// would let all in).
TRect NarrowedVisibleBounds(const TRect& AVisible, const TRect& AClip) {
  if (AVisible.IsEmpty()) return AClip;
  const TRect both{std::max(AVisible.Left, AClip.Left), std::max(AVisible.Top, AClip.Top),
                   std::min(AVisible.Right, AClip.Right), std::min(AVisible.Bottom, AClip.Bottom)};
  if (both.Right > both.Left && both.Bottom > both.Top) return both;
  // Halved so that arithmetic on the band's edges does not run below the 32-bit minimum.
  constexpr int32_t nowhere = std::numeric_limits<int32_t>::min() / 2;
  return TRect{0, nowhere, 1, nowhere + 1};
}

}  // namespace

// Lets the view build the exporter, sets it up with the page's colour, the read-only state and the
// rows wanted, and hands it with the page to PaintPageContent. Nothing is drawn without a page or
// a document.
void TdxRichEditViewScreenPainter::DrawPageContent(QPainter& APainter, const TdxPageViewInfo& APageViewInfo) {
  TdxPage* page = APageViewInfo.Page();
  TdxDocumentModel* model = DocumentModel();
  if (!page || !model) return;
  const TdxDocumentLayoutUnitConverter* converter = model->LayoutUnitConverter();
  // 300 units per inch stands in when the model has no converter; DrawSelection falls back to the
  // same value, so text and selection still agree.
  const float layoutDpi = converter ? converter->Dpi() : 300.0f;
  const float scale = FView.ScaleFactor();
  const QPointF origin = PageOrigin(APageViewInfo);
  // In pixels: the painter below maps layout units to pixels.
  const QRectF clip = APainter.hasClipping() ? APainter.clipBoundingRect() : QRectF();
  TdxViewPageQtPainter painter(APainter, scale, layoutDpi,
                               TPointF{static_cast<float>(origin.x()), static_cast<float>(origin.y())});
  // Texts are drawn as the layout's measurer shaped them, in the document's layout units.
  if (TdxDocumentLayout* layout = FView.DocumentLayout())
    painter.SetTextShapeSource(dynamic_cast<IdxTextShapeSource*>(layout->Measurer()));
  const TRect bounds = GetPageBounds(APageViewInfo);
  std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter> made =
      FView.CreateDocumentLayoutExporter(&painter, nullptr, bounds, APageViewInfo);
  TdxScreenOptimizedGraphicsDocumentLayoutExporter& exporter = *made;
  // Text lower than 6 pixels of the view is drawn as a placeholder.
  if (scale > 0)
    exporter.SetMinReadableTextHeight(static_cast<int32_t>(platform::RoundHalfEven(6.0 / scale)));
  const QColor back = GetPageBackColor();
  exporter.SetBackColor(static_cast<TdxAlphaColor>(back.rgba()), bounds);
  exporter.SetReadOnly(FView.Control() ? FView.Control()->ReadOnly() : false);
  // Only the rows the clip reaches are drawn: a repaint of the rows around the caret leaves the
  // rest of the page alone. A few pixels more take in what a row draws past its own bounds. Not
  // where rows cut at the bottom are hidden: the clip's edge is not the view's.
  if (!clip.isEmpty() && scale > 0 && !exporter.HidePartiallyVisibleRow()) {
    // In pixels, so it covers more layout units as the view is zoomed out: 8 at scale 1, 16 at
    // scale 0.5.
    constexpr double margin = 8;
    // The simple and draft views clip nothing to the right and below: their clip, in layout
    // units, would pass the integer range.
    const auto toLayout = [scale](double APixels, double AOrigin, double (*ARound)(double)) {
      // Bounded while still a double, as converting a value beyond the range of the integer is
      // undefined. Half the range also leaves room for sums on the result.
      constexpr double limit = std::numeric_limits<int32_t>::max() / 2;
      return static_cast<int32_t>(std::clamp(ARound((APixels - AOrigin) / scale), -limit, limit));
    };
    // Left and top round down, right and bottom up, so rounding can only widen the area. With
    // scale 0.5 and origin 10, a clip from 100 to 120 becomes layout units 164 to 236.
    const auto down = [](double AValue) { return std::floor(AValue); };
    const auto up = [](double AValue) { return std::ceil(AValue); };
    const TRect clipped{
        toLayout(clip.left() - margin, origin.x(), down), toLayout(clip.top() - margin, origin.y(), down),
        toLayout(clip.right() + margin, origin.x(), up), toLayout(clip.bottom() + margin, origin.y(), up)};
    exporter.SetVisibleBounds(NarrowedVisibleBounds(exporter.VisibleBounds(), clipped));
  }
  if (!PaintPageContent(
          exporter, page, nullptr, APageViewInfo.Index(),
          [this](TdxRichEditBeforePagePaintEventArgs& AArgs) { OnBeforePagePaint.Invoke(AArgs); }))
    return;  // a handler chose to leave the page's content unpainted
  exporter.FinishExport();
}

namespace {

// The view as the exporter of the marks that never print sees it: its zoom alone (the exporter
// turns layout units into pixels itself) and its pages' places.
class TdxNotPrintableLayoutView : public IdxLayoutView {
 public:
  TdxNotPrintableLayoutView(const TdxRichEditView& AView, float AZoom, TdxSelectionLayout* ASelectionLayout)
      : FView(AView), FZoom(AZoom), FSelectionLayout(ASelectionLayout) {}
  float ScaleFactor() const override { return FZoom; }
  TdxDocumentLayout* DocumentLayout() const override { return FView.DocumentLayout(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const override {
    return FView.CreatePhysicalRectangle(APageViewInfo, ABounds);
  }
  TdxSelectionLayout* SelectionLayout() const override { return FSelectionLayout; }

 private:
  const TdxRichEditView& FView;
  float FZoom;
  TdxSelectionLayout* FSelectionLayout;  // not owned, may be none
};

}  // namespace

void TdxRichEditViewScreenPainter::DrawNotPrintableContent(QPainter& APainter) {
  const TdxDocumentLayoutUnitConverter* converter =
      DocumentModel() ? DocumentModel()->LayoutUnitConverter() : nullptr;
  if (!converter || !FView.DocumentLayout()) return;
  // With 300 layout units per inch on a 96 dpi device, a scale of 0.32 is handed over as zoom 1
  // and 0.64 as zoom 2.
  const float deviceDpi = APainter.device() ? static_cast<float>(APainter.device()->logicalDpiY()) : 96.0f;
  // The view's scale maps layout units straight to pixels; the exporter wants the zoom that, with
  // the layout unit's own resolution, gives the same pixels.
  TdxNotPrintableLayoutView view(FView, FView.ScaleFactor() * converter->Dpi() / deviceDpi, FSelectionLayout);
  const TdxPageViewInfoCollection& pages = FView.PageViewInfos();
  const QRect repainted = APainter.hasClipping() ? APainter.clipBoundingRect().toAlignedRect() : QRect();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    if (!info.Page()) continue;
    if (!repainted.isNull() && !repainted.intersects(PageContentClip(info))) continue;
    const QPointF origin = PageOrigin(info);
    APainter.save();
    APainter.setClipRect(PageContentClip(info), APainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The painter is made inside the block so that it is gone, and its saved state put back,
    // before the restore that follows on either way out; Qt's saves and restores must nest.
    try {
      // World units are device pixels from the page's origin.
      TdxRichEditQtPainter painter(APainter, deviceDpi,
                                   TPointF{static_cast<float>(origin.x()), static_cast<float>(origin.y())});
      TdxScreenNotPrintableGraphicsBoxExporter exporter(DocumentModel(), nullptr, &view, &painter);
      exporter.ExportPage(info);
      painter.FinishPaint();
    } catch (...) {
      APainter.restore();
      throw;
    }
    APainter.restore();
  }
}

void TdxRichEditViewScreenPainter::DrawTableDecorators(QPainter& APainter) {
  TdxTableViewInfoController* controller = FView.TableController();
  if (!controller) return;
  const float deviceDpi = APainter.device() ? static_cast<float>(APainter.device()->logicalDpiY()) : 96.0f;
  // The device's own resolution as the layout's gives a transform of 1, and no origin is passed,
  // so the decorator draws in pixels of the whole view.
  TdxRichEditQtPainter painter(APainter, deviceDpi);
  // Freed on every way out, the decorator's drawing failing included.
  if (std::unique_ptr<IdxTableDecorator> decorator = controller->CreateDecorator(painter)) decorator->Draw();
  painter.FinishPaint();
}

void TdxRichEditViewScreenPainter::DrawSelection(QPainter& APainter, const TdxPageViewInfo& APageViewInfo) {
  if (!FShouldDrawSelection || !FSelectionLayout || !APageViewInfo.Page()) return;
  std::unique_ptr<TdxSelectionLayoutItemList> items =
      FSelectionLayout->GetPageSelection(APageViewInfo.Page()->PageIndex());
  if (!items) return;
  const float layoutDpi = DocumentModel() && DocumentModel()->LayoutUnitConverter()
                              ? DocumentModel()->LayoutUnitConverter()->Dpi()
                              : 300.0f;
  const QPointF origin = PageOrigin(APageViewInfo);
  // The same scale, resolution and origin as for the page's content, so rectangles in layout units
  // fall on the text they mark.
  TdxViewPageQtPainter painter(APainter, FView.ScaleFactor(), layoutDpi,
                               TPointF{static_cast<float>(origin.x()), static_cast<float>(origin.y())});
  TdxSemitransparentSelectionPainter defaultPainter(&painter);
  TdxRectangularObjectSelectionPainter objectPainter(&painter);
  for (int32_t i = 0; i < items->Count(); ++i) {
    IdxSelectionLayoutItem& item = *items->GetItem(i);
    if (dynamic_cast<TdxRectangularObjectSelectionLayout*>(&item))
      item.Draw(objectPainter);
    else
      item.Draw(defaultPainter);
  }
  painter.FinishPaint();
}

QRect TdxRichEditViewScreenPainter::Toggle(const TdxReversibleItem& AItem) {
  // Toggling the same item twice takes it away again, as drawing an inverting line twice would.
  // Items are kept in pixels, so the second call must come with the same bounds: after a scroll or
  // zoom in between, the item would be added anew instead.
  const auto it = std::find(FReversibleItems.begin(), FReversibleItems.end(), AItem);
  if (it != FReversibleItems.end())
    FReversibleItems.erase(it);
  else
    FReversibleItems.push_back(AItem);
  // Nothing is painted here. The caller gets the area to repaint, one pixel wider on each side.
  return AItem.Bounds.adjusted(-1, -1, 1, 1);
}

QRect TdxRichEditViewScreenPainter::ToggleReversibleHorizontalLineAtPage(
    int32_t AY, const TdxPageViewInfo& APageViewInfo) {
  // AY is in the page's layout units. The height is fixed at 1 because DrawOverlays knows a
  // horizontal line by it, and the width is kept at 1 or more.
  const TRect page = APageViewInfo.Page() ? APageViewInfo.Page()->Bounds() : TRect{};
  const QRect pixels = PageRectToPixels({page.Left, AY, page.Right, AY}, APageViewInfo);
  return Toggle(
      {TdxReversibleKind::Line, QRect(pixels.left(), pixels.top(), std::max(1, pixels.width()), 1)});
}

QRect TdxRichEditViewScreenPainter::ToggleReversibleVerticalLineAtPage(int32_t AX,
                                                                       const TdxPageViewInfo& APageViewInfo) {
  const TRect page = APageViewInfo.Page() ? APageViewInfo.Page()->Bounds() : TRect{};
  const QRect pixels = PageRectToPixels({AX, page.Top, AX, page.Bottom}, APageViewInfo);
  return Toggle(
      {TdxReversibleKind::Line, QRect(pixels.left(), pixels.top(), 1, std::max(1, pixels.height()))});
}

QRect TdxRichEditViewScreenPainter::ToggleReversibleFrameAtPage(const TRect& ABounds,
                                                                const TdxPageViewInfo& APageViewInfo) {
  return Toggle({TdxReversibleKind::Frame, PageRectToPixels(ABounds, APageViewInfo)});
}

void TdxRichEditViewScreenPainter::DrawOverlays(QPainter& APainter) {
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, false);
  // Inverting what lies below keeps a line visible on any colour, as the feedback of a drag must.
  APainter.setCompositionMode(QPainter::RasterOp_NotDestination);
  // The mode ignores the pen's colour and the white of the fills below; only which pixels are
  // touched counts. Width 0 is a pen of one pixel under any transform.
  QPen dotted(Qt::black, 0, Qt::DotLine);
  APainter.setPen(dotted);
  APainter.setBrush(Qt::NoBrush);
  for (const TdxReversibleItem& item : FReversibleItems) {
    const QRect& r = item.Bounds;
    if (item.Kind == TdxReversibleKind::Frame) {
      // drawRect strokes one pixel beyond the width and height, so both are reduced by 1 to keep
      // the frame inside its bounds.
      APainter.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (r.height() == 1) {
      APainter.drawLine(r.left(), r.top(), r.right(), r.top());
    } else {
      APainter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    }
  }
  if (FCaret && !FCaret->Hidden() && (!DocumentModel() || FCaret->ShouldDrawCaret(*DocumentModel()))) {
    const TRect& b = FCaret->Bounds();
    if (dynamic_cast<const TdxDragCaret*>(FCaret)) {
      // A dashed bar twice as wide: blocks of its height and width every other block down.
      const int32_t w2 = 2 * (b.Right - b.Left);
      // At least 1, since the loop steps by twice this height and would not end with a caret of no
      // width.
      const int32_t h = std::max(1, w2 / 2);
      for (int32_t top = b.Top; top < b.Bottom; top += 2 * h)
        APainter.fillRect(QRect(b.Left, top, w2, h), Qt::white);
    } else {
      APainter.fillRect(QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top), Qt::white);
    }
  }
  APainter.restore();
}

// --- the print layout ---------------------------------------------------------------------------

TdxPrintLayoutViewScreenPainter::TdxPrintLayoutViewScreenPainter(TdxRichEditView& AView,
                                                                 TdxDocumentModel* ADocumentModel,
                                                                 const QPalette& APalette)
    : TdxRichEditViewScreenPainter(AView, ADocumentModel, APalette),
      FHeaderFooterMarkFont(DefaultHeaderFooterMarkFont()) {
  AddDecoratorPainter(std::make_unique<TdxHeaderFooterDecoratorPainter>(*this));
}

QFont TdxPrintLayoutViewScreenPainter::DefaultHeaderFooterMarkFont() {
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(10);
  return font;
}

QColor TdxPrintLayoutViewScreenPainter::HeaderFooterLineColor() const {
  QColor c = Palette().color(QPalette::Highlight);
  // The palette may hold a translucent colour; this and the two colours below are made opaque on a
  // copy.
  c.setAlpha(255);
  return c;
}

QColor TdxPrintLayoutViewScreenPainter::HeaderFooterMarkBackColor() const {
  QColor c = Palette().color(QPalette::AlternateBase);
  c.setAlpha(255);
  return c;
}

QColor TdxPrintLayoutViewScreenPainter::HeaderFooterMarkTextColor() const {
  QColor c = Palette().color(QPalette::Text);
  c.setAlpha(255);
  return c;
}

void TdxPrintLayoutViewScreenPainter::DrawPagesBackground(QPainter& APainter) {
  // A page of an opaque colour covers its part of the background: that part is filled once, by
  // the page.
  const TRect& bounds = View().Bounds();
  QRegion around(QRect(0, 0, bounds.Width(), bounds.Height()));
  // A translucent page lets the background show through, so then the whole area is filled. The
  // rectangles cut out must be the ones DrawPageBackground fills, in the same colour, or strips
  // would stay unpainted.
  if (GetPageBackColor().alpha() == 255) {
    const TdxPageViewInfoCollection& pages = View().PageViewInfos();
    for (int32_t i = 0; i < pages.Count(); ++i) around -= PageContentClip(*pages.Items(i));
  }
  const QColor color = BackgroundColor();
  for (const QRect& rect : around) APainter.fillRect(rect, color);
}

void TdxPrintLayoutViewScreenPainter::DrawPageBackground(QPainter& APainter,
                                                         const TdxPageViewInfo& APageViewInfo) {
  const QRect client = PageContentClip(APageViewInfo);
  APainter.fillRect(client, GetPageBackColor());
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, false);
  APainter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
  APainter.setBrush(Qt::NoBrush);
  APainter.drawRect(client.adjusted(0, 0, -1, -1));
  APainter.restore();
}

// --- draft and simple -----------------------------------------------------------------------------

QColor TdxDraftViewScreenPainter::GetPageBackColor() const {
  if (DocumentModel() && DocumentModel()->DocumentProperties()) {
    const TdxDocumentProperties& properties = *DocumentModel()->DocumentProperties();
    // The test below masks the alpha, so 0x80FFFFFF counts as white just as 0xFFFFFFFF does.
    const TdxAlphaColor color = properties.PageBackColor();
    // White is the paper of every document: the view's own colour shows instead.
    if (properties.DisplayBackgroundShape() && color != 0 && (color & 0x00FFFFFF) != 0x00FFFFFF)
      return ToQColor(color);
  }
  if (View().BackColor() != 0) return ToQColor(View().BackColor());
  return Palette().color(QPalette::Base);
}

QRect TdxDraftViewScreenPainter::PageContentClip(const TdxPageViewInfo& APageViewInfo) const {
  const QRect base = TdxRichEditViewScreenPainter::PageContentClip(APageViewInfo);
  // Into three quarters of the padding at the left and top, as the view's own content clip.
  const TRect padding = View().ActualPadding();
  // A page starting right of 0 still gets a clip from 0 less the padding's share; one scrolled to
  // the left takes its own edge along. With a left padding of 20 the edge is -15 for a page at 20
  // and -45 for one at -30.
  const int left = std::min(base.left(), 0) - std::max(0, padding.Left) * 3 / 4;
  const int top = base.top() - std::max(0, padding.Top) * 3 / 4;
  // Far past the window to the right and below, so only the left and top edges cut anything.
  // DrawPageContent clamps the layout units that come of it.
  return QRect(left, top, kUnlimited, kUnlimited);
}

TRect TdxSimpleViewScreenPainter::GetPageBounds(const TdxPageViewInfo& APageViewInfo) const {
  TRect bounds = TdxRichEditViewScreenPainter::GetPageBounds(APageViewInfo);
  // The exporter gets bounds that run on far past the page's own right edge; the left, top and
  // bottom stay.
  bounds.Right = bounds.Left + kUnlimited;
  return bounds;
}

std::unique_ptr<TdxRichEditViewScreenPainter> CreateViewScreenPainter(TdxRichEditView& AView,
                                                                      TdxDocumentModel* ADocumentModel,
                                                                      const QPalette& APalette) {
  // There is no default, so a compiler can warn when a view type is added without a case. Any
  // other value gives null, which the caller has to expect.
  switch (AView.Type()) {
    case TdxRichEditViewType::PrintLayout:
      return std::make_unique<TdxPrintLayoutViewScreenPainter>(AView, ADocumentModel, APalette);
    case TdxRichEditViewType::Draft:
      return std::make_unique<TdxDraftViewScreenPainter>(AView, ADocumentModel, APalette);
    case TdxRichEditViewType::Simple:
      return std::make_unique<TdxSimpleViewScreenPainter>(AView, ADocumentModel, APalette);
  }
  return nullptr;
}
