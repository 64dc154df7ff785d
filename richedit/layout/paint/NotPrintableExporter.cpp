/*
 * Draws marks over a laid-out page through a painter: bookmark brackets, a dashed grid where table
 * borders have no line, dotted lines under hidden text and dotted frames around special text
 * boxes. The layout walk calls the exporter's hooks, which turn layout rectangles into drawing
 * ones and then draw them directly or hand them to the bookmark, table border or custom mark
 * helper. The row passes read the current row, so they work only while the walk is visiting one.
 * The dotted lines also depend on a step and a dot length that are set just before the drawing
 * starts. The screen variant remembers the page view while its page is walked, because custom
 * marks are placed relative to that view.
 */
#include "richedit/layout/paint/NotPrintableExporter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/ModelHelpers.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/RichEditExceptions.h"

void* TdxCustomMarkVisualInfo::UserData() const {
  return FCustomMark != nullptr ? FCustomMark->UserData() : nullptr;
}

// --- bookmark brackets ------------------------------------------------------------------------------

void TdxBookmarkBoxExporter::ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) {
  // A positive arm points right from the vertical stroke, so the start bracket opens towards the
  // text that follows it.
  const float arm = FExporter->PixelsToDrawingUnits(BookmarkBoxWidth);
  ExportBookmarkBoxCore(ABox, [this, arm](float ALeft, float ATop, float AHeight) {
    return GetBracketPoints(ALeft, ATop, AHeight, arm);
  });
}

void TdxBookmarkBoxExporter::ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) {
  // The negated arm mirrors the bracket: its horizontal strokes run left from the same vertical
  // line.
  const float arm = -FExporter->PixelsToDrawingUnits(BookmarkBoxWidth);
  ExportBookmarkBoxCore(ABox, [this, arm](float ALeft, float ATop, float AHeight) {
    return GetBracketPoints(ALeft, ATop, AHeight, arm);
  });
}

// Gives the four corners of an open bracket in drawing order: arm end, top corner, bottom corner,
// arm end. With a half pen width of 1, left 100, top 50, height 20 and arm 5 they are (104,51),
// (99,51), (99,69) and (104,69). With arm -5 only the two arm ends change, to x = 94.
std::vector<TPointF> TdxBookmarkBoxExporter::GetBracketPoints(float ALeft, float ATop, float AHeight,
                                                              float AArmLength) const {
  const float e = FExporter->PixelsToDrawingUnits(PenWidth) / 2;
  return {{ALeft - e + AArmLength, ATop + e},
          {ALeft - e, ATop + e},
          {ALeft - e, ATop + AHeight - e},
          {ALeft - e + AArmLength, ATop + AHeight - e}};
}

void TdxBookmarkBoxExporter::DrawBookmarkLines(TdxAlphaColor AColor, const std::vector<TPointF>& APoints) {
  TdxPainter& painter = *FExporter->Painter();
  TdxPen* pen = painter.GetPen(AColor, PenWidth);
  // The pen goes back to the painter even when drawing fails.
  platform::TryFinally([&] { painter.DrawLines(pen, APoints); }, [&] { painter.ReleasePen(pen); });
}

// Measures the bracket from the current row and leaves its shape to AGetPoints, so the start and
// end brackets share the same checks and the same height.
void TdxBookmarkBoxExporter::ExportBookmarkBoxCore(TdxVisitableDocumentIntervalBox* ABox,
                                                   const TdxGetPointsDelegate& AGetPoints) {
  // Permission boxes come here too; only bookmarks have brackets.
  if (ABox == nullptr || dynamic_cast<TdxBookmark*>(ABox->Interval()) == nullptr) return;
  TdxRow* row = FExporter->CurrentRow();
  // The height below is read from the first box of the row, so a row without boxes can't have a
  // bracket.
  if (row == nullptr || row->Boxes().Empty()) return;
  const int32_t x = ABox->HorizontalPosition();
  // The spacing above the paragraph is left out of the bracket. A row at top 100 with spacing 10
  // and a first box ending at 130 gets a bracket from 110 to 130.
  const int32_t top = row->Bounds().Top + row->SpacingBefore();
  const int32_t bottom = row->Boxes()[0]->Bounds().Bottom;
  // A rectangle of zero width carries the position and both ends through the same conversion as
  // other bounds; afterwards only its left, top and height are used.
  const TRect physical = FExporter->GetPhysicalBounds({x, top, x, bottom});
  DrawBookmarkLines(ABox->Color(),
                    AGetPoints(static_cast<float>(physical.Left), static_cast<float>(physical.Top),
                               static_cast<float>(physical.Bottom - physical.Top)));
}

// --- table grid -------------------------------------------------------------------------------------

void TdxTableNotPrintableBorderExporter::ExportBorder(TdxTableBorderViewInfoBase* ABorder,
                                                      const TRect& ACellBounds) {
  TdxPainter& painter = *FExporter->Painter();
  TdxPen* pen = painter.GetPen(dxTableGridLineColor, FExporter->PixelsToDrawingUnits(PenWidth));
  platform::TryFinally(
      [&] {
        // Dashes of 3 pixels with gaps of 1.
        pen->DashPattern = {FExporter->PixelsToDrawingUnits(3), FExporter->PixelsToDrawingUnits(1)};
        // The line runs along an edge of the whole cell rectangle; the border object only tells
        // which edge.
        const TRect r = FExporter->GetPhysicalBounds(ACellBounds);
        const auto left = static_cast<float>(r.Left);
        const auto top = static_cast<float>(r.Top);
        const auto right = static_cast<float>(r.Right);
        const auto bottom = static_cast<float>(r.Bottom);
        // The type is a set of bits: 1 left, 2 right, 4 top, 8 bottom. Only one side is drawn per
        // call, so a value of 5 (left and top) gives the left line alone. A value with none of
        // these bits leaves the point list empty.
        const uint8_t type = ABorder->BorderType().Value;
        // The first side that matches, in the order left, right, top, bottom.
        std::vector<TPointF> points;
        if ((type & 1) != 0)
          points = {{left, top}, {left, bottom}};
        else if ((type & 2) != 0)
          points = {{right, top}, {right, bottom}};
        else if ((type & 4) != 0)
          points = {{left, top}, {right, top}};
        else if ((type & 8) != 0)
          points = {{left, bottom}, {right, bottom}};
        painter.DrawLines(pen, points);
      },
      [&] { painter.ReleasePen(pen); });
}

// --- the exporter -----------------------------------------------------------------------------------

TdxNotPrintableGraphicsBoxExporter::TdxNotPrintableGraphicsBoxExporter(
    TdxCustomDocumentModel* ADocumentModel, TdxCustomMarkExporter* ACustomMarkExporter, IdxLayoutView* AView,
    TdxPainter* APainter)
    : TdxDocumentLayoutExporter(ADocumentModel),
      FView(AView),
      FPainter(APainter),
      FCustomMarkExporter(ACustomMarkExporter),
      FTableBorderExporter(std::make_unique<TdxTableNotPrintableBorderExporter>(this)) {
  // The base class accepts a missing document model, but the methods here use the model, the view
  // and the painter without testing them, so all three are required from the start. The custom
  // mark exporter may be null and is tested before use.
  if (ADocumentModel == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"ADocumentModel", String(u"nil"));
  if (AView == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"AView", String(u"nil"));
  if (APainter == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"APainter", String(u"nil"));
  // During construction this call reaches the CreateBookmarkExporter of this class, even when the
  // object being built is of a descendant class.
  FBookmarkExporter = CreateBookmarkExporter();
}

TdxNotPrintableGraphicsBoxExporter::~TdxNotPrintableGraphicsBoxExporter() = default;

std::unique_ptr<TdxBookmarkBoxExporter> TdxNotPrintableGraphicsBoxExporter::CreateBookmarkExporter() {
  return std::make_unique<TdxBookmarkBoxExporter>(this);
}

namespace {

// Gives a zoom that can be divided by: zero, negative, infinite and NaN factors all become 1. NaN
// fails the comparison with 0 and needs no test of its own.
float ScaleFactorOf(const IdxLayoutView& AView) {
  const float scale = AView.ScaleFactor();
  return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

// Answers the painter's clip in layout units, so that it can be intersected with layout
// rectangles. Pixels are converted at the screen resolution and the zoom is divided out: at a
// scale of 2, a clip 200 pixels wide covers the layout width of 100 unscaled pixels. SetClipBounds
// does the reverse, and the two must stay in step, or saving and restoring a clip would move it.
TRectF TdxNotPrintableGraphicsBoxExporter::GetClipBounds() const {
  const TRectF clip = FPainter->RectangularClipBounds();
  const TdxDocumentLayoutUnitConverter* converter = DocumentModel()->LayoutUnitConverter();
  const float dpiX = DocumentModel()->ScreenDpiX();
  const float dpiY = DocumentModel()->ScreenDpiY();
  const float scale = ScaleFactorOf(*FView);
  const float left = converter->PixelsToLayoutUnitsF(clip.Left, dpiX) / scale;
  const float top = converter->PixelsToLayoutUnitsF(clip.Top, dpiY) / scale;
  const float width = converter->PixelsToLayoutUnitsF(clip.Right - clip.Left, dpiX) / scale;
  const float height = converter->PixelsToLayoutUnitsF(clip.Bottom - clip.Top, dpiY) / scale;
  return {left, top, left + width, top + height};
}

// Takes layout units and multiplies by the zoom after converting to pixels, undoing each step of
// GetClipBounds.
void TdxNotPrintableGraphicsBoxExporter::SetClipBounds(const TRectF& ARect) {
  const TdxDocumentLayoutUnitConverter* converter = DocumentModel()->LayoutUnitConverter();
  const float dpiX = DocumentModel()->ScreenDpiX();
  const float dpiY = DocumentModel()->ScreenDpiY();
  const float scale = ScaleFactorOf(*FView);
  const float left = converter->LayoutUnitsToPixelsF(ARect.Left, dpiX) * scale;
  const float top = converter->LayoutUnitsToPixelsF(ARect.Top, dpiY) * scale;
  const float width = converter->LayoutUnitsToPixelsF(ARect.Right - ARect.Left, dpiX) * scale;
  const float height = converter->LayoutUnitsToPixelsF(ARect.Bottom - ARect.Top, dpiY) * scale;
  FPainter->SetClipBounds({left, top, left + width, top + height});
}

void TdxNotPrintableGraphicsBoxExporter::ExportPageArea(TdxPageArea* APageArea) {
  // Line numbers are text: nothing of them is drawn here.
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns[i]->ExportTo(*this);
}

void TdxNotPrintableGraphicsBoxExporter::ExportColumnTables(TdxColumn* AColumn) {
  TdxTableViewInfoCollection* tables = AColumn->InnerTables();
  if (tables == nullptr) return;
  for (int32_t i = 0; i < tables->Count(); ++i) {
    // The field names the table being walked for as long as its ExportTo calls back into this
    // exporter; it is reset to null after the last table.
    FTableViewInfo = (*tables)[i];
    FTableViewInfo->ExportTo(*this);
  }
  FTableViewInfo = nullptr;
}

void TdxNotPrintableGraphicsBoxExporter::ExportIntervalBoxes(
    TdxVisitableDocumentIntervalBoxCollection* ABoxes) {
  if (ABoxes == nullptr) return;
  // Each box calls back the start or end hook that suits it, so the order of the collection is the
  // drawing order. A null collection means the row has no such boxes.
  for (int32_t i = 0; i < ABoxes->Count(); ++i) (*ABoxes)[i]->ExportTo(*this);
}

void TdxNotPrintableGraphicsBoxExporter::ExportRowInnerBookmarkBoxes() {
  ExportIntervalBoxes(CurrentRow()->InnerBookmarkBoxes());
}

void TdxNotPrintableGraphicsBoxExporter::ExportRowInnerRangePermissionBoxes() {
  ExportIntervalBoxes(CurrentRow()->InnerRangePermissionBoxes());
}

// Replaces the base's row content with passes over the marks alone. Later passes paint over
// earlier ones where marks overlap, so the special text box frames end up on top.
void TdxNotPrintableGraphicsBoxExporter::ExportRowContent() {
  ExportRowInnerBookmarkBoxes();
  ExportRowInnerRangePermissionBoxes();
  ExportRowCustomMarkBoxes();
  ExportRowHiddenTextUnderlines();
  ExportRowSpecialTextBoxFrames();
}

void TdxNotPrintableGraphicsBoxExporter::ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) {
  FBookmarkExporter->ExportBookmarkStartBox(ABox);
}

void TdxNotPrintableGraphicsBoxExporter::ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) {
  FBookmarkExporter->ExportBookmarkEndBox(ABox);
}

// A border without any border info counts as invisible, as do the three styles that stand for no
// line.
bool TdxNotPrintableGraphicsBoxExporter::IsTableBorderInvisible(const TdxTableBorderViewInfoBase& ABorder) {
  const TdxBorderInfo* border = ABorder.Border();
  if (border == nullptr) return true;
  const TdxBorderLineStyle style = border->Style();
  return style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
         style == TdxBorderLineStyle::Disabled;
}

void TdxNotPrintableGraphicsBoxExporter::ExportTableBorder(TdxTableBorderViewInfoBase* ABorder,
                                                           const TRect& ACellBounds) {
  // The table options are reached through TdxDocumentModel, so a document of another model class
  // gets no grid. Borders that have a line of their own are skipped as well, which keeps the grid
  // from being drawn over them.
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  if (model == nullptr ||
      model->TableOptions()->GridLines() != TdxRichEditTableGridLinesVisibility::Visible ||
      !IsTableBorderInvisible(*ABorder))
    return;
  FTableBorderExporter->ExportBorder(ABorder, ACellBounds);
}

void TdxNotPrintableGraphicsBoxExporter::ExportFloatingObjectTextBox(TdxFloatingObjectBox* ABox,
                                                                     TdxTextBoxFloatingObjectContent*,
                                                                     TdxDocumentLayout* ALayout) {
  if (ALayout == nullptr || ALayout->Pages().Count() == 0) return;
  // The clip comes back in layout units, the same units as the content bounds it is combined with.
  const TRectF old = GetClipBounds();
  const TRect& content = ABox->ContentBounds();
  const TRectF clip =
      CalculateClipBounds(old, {static_cast<float>(content.Left), static_cast<float>(content.Top),
                                static_cast<float>(content.Right), static_cast<float>(content.Bottom)});
  // An all-zero result ends the export before the painter's clip has been touched, so there is
  // nothing to restore.
  if (clip == TRectF()) return;
  SetClipBounds(clip);
  // Only the first page of the text box's own layout is walked. The previous clip returns even
  // when the walk fails, so the objects that follow aren't cut to this box.
  platform::TryFinally([&] { ALayout->Pages()[0]->ExportTo(*this); }, [&] { SetClipBounds(old); });
}

// Wraps the base's export of the object in a rotation about its centre, so that marks inside a
// rotated box turn with it, and passes on the base's answer.
bool TdxNotPrintableGraphicsBoxExporter::ExportRotatedContent(TdxFloatingObjectBox* ABox) {
  const TRect& bounds = ABox->Bounds();
  // Integer halves: a box at left 10 with width 5 turns about x = 12.
  const TPoint centre{bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2};
  auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel());
  const float angle = model != nullptr ? model->GetBoxEffectiveRotationAngleInDegrees(*ABox) : 0;
  const bool pushed = FPainter->TryPushRotationTransform(centre, angle);
  // The smoothing mode is pushed whether or not a rotation was, so it is popped unconditionally
  // below, while the transform is popped only if it was pushed. The pops run in the reverse order
  // of the pushes.
  FPainter->PushSmoothingMode(pushed);
  return platform::TryFinally([&] { return TdxDocumentLayoutExporter::ExportRotatedContent(ABox); },
                              [&] {
                                FPainter->PopSmoothingMode();
                                if (pushed) FPainter->PopTransform();
                              });
}

void TdxNotPrintableGraphicsBoxExporter::ExportCustomMarkBox(TdxCustomMarkBox* ABox) {
  ExportCustomMarkBoxCore(ABox);
}

void TdxNotPrintableGraphicsBoxExporter::ExportCustomMarkBoxCore(TdxCustomMarkBox* ABox) {
  if (ABox == nullptr) return;
  const TRect bounds = GetCustomMarkPhysicalBounds(ABox->Bounds());
  // Without a custom mark exporter the marks are skipped. The cast has no run-time check, so the
  // box must hold a TdxCustomMark.
  if (FCustomMarkExporter != nullptr)
    FCustomMarkExporter->ExportCustomMarkBox(static_cast<TdxCustomMark*>(ABox->CustomMark()), bounds);
}

void TdxNotPrintableGraphicsBoxExporter::ExportCustomMarkBoxes(TdxCustomMarkBoxCollection& ABoxes) {
  for (int32_t i = 0; i < ABoxes.Count(); ++i) ABoxes[i]->ExportTo(*this);
}

// Draws short dashes of FLineWidth, one every FDotStep, starting at AFrom. With a step of 3 and a
// length of 0.5, the range 0 to 10 gets dashes at 0, 3, 6 and 9. The last one may run slightly
// past ATo, and an empty or reversed range draws nothing.
void TdxNotPrintableGraphicsBoxExporter::DrawHorizontalDottedLine(TdxPen* APen, float AFrom, float ATo,
                                                                  float AY) {
  // A zero or negative step would keep the loop from ever reaching ATo; written this way, the test
  // also stops a NaN step.
  if (!(FDotStep > 0)) return;
  for (float x = AFrom; x < ATo; x += FDotStep) FPainter->DrawLine(APen, x, AY, x + FLineWidth, AY);
}

void TdxNotPrintableGraphicsBoxExporter::DrawVerticalDottedLine(TdxPen* APen, float AFrom, float ATo,
                                                                float AX) {
  if (!(FDotStep > 0)) return;
  for (float y = AFrom; y < ATo; y += FDotStep) FPainter->DrawLine(APen, AX, y, AX, y + FLineWidth);
}

// Sets the dash length and step that both dotted line methods read, so those methods belong inside
// AAction. The pen is valid only until AAction returns or fails.
void TdxNotPrintableGraphicsBoxExporter::WithDotPen(const std::function<void(TdxPen*)>& AAction) {
  FLineWidth = PixelsToDrawingUnits(0.5f);
  FDotStep = PixelsToDrawingUnits(3);
  TdxPen* pen = FPainter->GetPen(dxNotPrintableDotColor, 1);
  platform::TryFinally([&] { AAction(pen); }, [&] { FPainter->ReleasePen(pen); });
}

void TdxNotPrintableGraphicsBoxExporter::ExportRowHiddenTextUnderlines() {
  TdxRow* row = CurrentRow();
  const TdxHiddenTextUnderlineBoxCollection* boxes = row->InnerHiddenTextBoxes();
  if (boxes == nullptr || boxes->Count() == 0) return;
  // One pen serves all the hidden text boxes of the row.
  WithDotPen([&](TdxPen* APen) {
    for (int32_t i = 0; i < boxes->Count(); ++i) {
      const TdxHiddenTextUnderlineBox* box = boxes->Get(i);
      // The line lies below the baseline by the box's own offset: a row at top 100 with baseline
      // offset 20 and bottom offset 3 gives y = 123.
      const int32_t y = row->Bounds().Top + row->BaseLineOffset() + box->BottomOffset();
      const TRect r = GetPhysicalBounds({box->Start(), y, box->End(), y});
      DrawHorizontalDottedLine(APen, static_cast<float>(r.Left), static_cast<float>(r.Right),
                               static_cast<float>(r.Bottom));
    }
  });
}

// Each side starts its own dash sequence at its left or top end, so dashes on opposite sides line
// up.
void TdxNotPrintableGraphicsBoxExporter::DrawSpecialTextBoxFrame(TdxPen* APen, const TRect& ABounds) {
  const auto left = static_cast<float>(ABounds.Left);
  const auto top = static_cast<float>(ABounds.Top);
  const auto right = static_cast<float>(ABounds.Right);
  const auto bottom = static_cast<float>(ABounds.Bottom);
  DrawHorizontalDottedLine(APen, left, right, top);
  DrawVerticalDottedLine(APen, top, bottom, right);
  DrawHorizontalDottedLine(APen, left, right, bottom);
  DrawVerticalDottedLine(APen, top, bottom, left);
}

void TdxNotPrintableGraphicsBoxExporter::ExportRowSpecialTextBoxFrames() {
  // Frames appear only when hidden text is shown. A model of another class, or one without
  // visibility options, counts as not showing it.
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(DocumentModel());
  if (model == nullptr || model->FormattingMarkVisibilityOptions() == nullptr ||
      !model->FormattingMarkVisibilityOptions()->ShowHiddenText())
    return;
  const TdxSpecialTextBoxCollection* boxes = CurrentRow()->InnerSpecialTextBoxes();
  if (boxes == nullptr || boxes->Count() == 0) return;
  WithDotPen([&](TdxPen* APen) {
    for (int32_t i = 0; i < boxes->Count(); ++i)
      DrawSpecialTextBoxFrame(APen, GetPhysicalBounds(boxes->GetItem(i)->Bounds()));
  });
}

// --- the screen's exporter ----------------------------------------------------------------------

void TdxScreenNotPrintableGraphicsBoxExporter::ExportPage(const TdxPageViewInfo& APageViewInfo) {
  // Keeps the address of the caller's object, so it is cleared as soon as the walk ends or fails.
  FCurrentPageInfo = &APageViewInfo;
  platform::TryFinally([&] { ExportCurrentPage(); }, [&] { FCurrentPageInfo = nullptr; });
}

void TdxScreenNotPrintableGraphicsBoxExporter::ExportCurrentPage() {
  // Relies on the field set by ExportPage; without a page view or a page it draws nothing.
  if (FCurrentPageInfo != nullptr && FCurrentPageInfo->Page() != nullptr)
    FCurrentPageInfo->Page()->ExportTo(*this);
}

// Applies the zoom, then converts layout units to pixels, without adding the place of the page in
// the view.
TRect TdxScreenNotPrintableGraphicsBoxExporter::GetPhysicalBounds(const TRect& ABounds) const {
  const float s = ScaleFactorOf(View());
  const auto scaled = [s](int32_t AValue) {
    return static_cast<int32_t>(std::trunc(s * static_cast<float>(AValue)));
  };
  // Position and size are scaled separately, so boxes of equal size stay equal wherever they lie.
  // At a scale of 1.5, left 3 and right 6 become 4 and 4 + 4 = 8, whereas scaling the right edge
  // itself would give 9.
  const TRect zoomed{scaled(ABounds.Left), scaled(ABounds.Top),
                     scaled(ABounds.Left) + scaled(ABounds.Right - ABounds.Left),
                     scaled(ABounds.Top) + scaled(ABounds.Bottom - ABounds.Top)};
  const auto dpi = static_cast<float>(Painter()->DpiY());
  return DocumentModel()->LayoutUnitConverter()->LayoutUnitsToPixels(zoomed, dpi, dpi);
}

TRect TdxScreenNotPrintableGraphicsBoxExporter::GetCustomMarkPhysicalBounds(const TRect& ABounds) const {
  // Unlike GetPhysicalBounds, this lets the view place the rectangle for the page being exported.
  // Outside ExportPage there is no page view, and the layout bounds go to the pixel conversion as
  // they are.
  const TRect placed =
      FCurrentPageInfo != nullptr ? View().CreatePhysicalRectangle(*FCurrentPageInfo, ABounds) : ABounds;
  const auto dpi = static_cast<float>(Painter()->DpiY());
  return DocumentModel()->LayoutUnitConverter()->LayoutUnitsToPixels(placed, dpi, dpi);
}
