/*
 * Walks the laid-out page and paints screen-only marks over it. Areas, columns, tables and
 * interval boxes are each handed this exporter through ExportTo, while hidden text underlines and
 * special text frames are read straight from the current row. Layout rectangles go through
 * GetPhysicalBounds first, and the line and dot loops then work in whole pixels. The bookmark and
 * table border helpers hold no drawing state of their own: they reach the painter, the conversion
 * and the current row through the exporter that owns them.
 */
#include "richedit/layout/NotPrintableExporter.h"

#include <algorithm>
#include <cmath>

#include "richedit/model/Bookmark.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/Column.h"
#include "richedit/model/CustomDocumentModel.h"
#include "richedit/model/FormattingMarkVisibilityOptions.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/PageLayoutBoxes.h"
#include "richedit/model/Row.h"
#include "richedit/model/SimpleDocumentModel.h"
#include "richedit/model/TableBorderViewInfos.h"
#include "richedit/model/TableViewInfo.h"
#include "richedit/model/UnderlineBox.h"
#include "richedit/model/utils/Exceptions.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

void TdxBookmarkBoxExporter::ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) {
  ExportBookmarkBoxCore(ABox, FExporter->PixelsToDrawingUnits(BookmarkBoxWidth));
}

// The negative arm turns the same bracket round, so that it opens to the left, towards the
// bookmarked text.
void TdxBookmarkBoxExporter::ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) {
  ExportBookmarkBoxCore(ABox, -FExporter->PixelsToDrawingUnits(BookmarkBoxWidth));
}

// With left 100, top 50, height 20 and arm 4, e is 1 and the points are (103,51), (99,51),
// (99,69), (103,69). With arm -4 only the two arm ends move, to x 95.
std::vector<TPoint> TdxBookmarkBoxExporter::GetBracketPoints(int32_t ALeft, int32_t ATop, int32_t AHeight,
                                                             int32_t AArmLength) const {
  // The pen is centred on the points: half its width in keeps the bracket inside its rectangle.
  const int32_t e = FExporter->PixelsToDrawingUnits(PenWidth) / 2;
  return {{ALeft - e + AArmLength, ATop + e},
          {ALeft - e, ATop + e},
          {ALeft - e, ATop + AHeight - e},
          {ALeft - e + AArmLength, ATop + AHeight - e}};
}

// Joins neighbouring points, so four points give three segments, and fewer than two points draw
// nothing.
void TdxBookmarkBoxExporter::DrawBookmarkLines(TdxAlphaColor AColor, const std::vector<TPoint>& APoints) {
  for (size_t i = 1; i < APoints.size(); ++i)
    FExporter->Painter().DrawLine(AColor, static_cast<float>(PenWidth), APoints[i - 1], APoints[i]);
}

void TdxBookmarkBoxExporter::ExportBookmarkBoxCore(TdxVisitableDocumentIntervalBox* ABox,
                                                   int32_t AArmLength) {
  // Permission boxes come here too; only bookmarks have brackets.
  if (ABox == nullptr || dynamic_cast<TdxBookmark*>(ABox->Interval()) == nullptr) return;
  TdxRow* row = FExporter->CurrentRow();
  // The first box supplies the bracket's bottom edge, so a row without boxes gets no bracket.
  if (row == nullptr || row->Boxes().Empty()) return;
  const int32_t x = ABox->HorizontalPosition();
  // The bracket starts below the spacing before the row, so it spans the text and not the gap
  // above it.
  const int32_t top = row->Bounds().Top + row->SpacingBefore();
  const int32_t bottom = row->Boxes()[0]->Bounds().Bottom;
  // A rectangle of no width carries the position and both ends through one conversion.
  const TRect physical = FExporter->GetPhysicalBounds({x, top, x, bottom});
  DrawBookmarkLines(ABox->Color(), GetBracketPoints(physical.Left, physical.Top,
                                                    physical.Bottom - physical.Top, AArmLength));
}

// Draws one side of the cell for each call. The border type is tested bit by bit: 1 is left, 2
// right, 4 top and 8 bottom, and a type with none of these bits draws nothing.
void TdxTableNotPrintableBorderExporter::ExportBorder(TdxTableBorderViewInfoBase* ABorder,
                                                      const TRect& ACellBounds) {
  const TRect r = FExporter->GetPhysicalBounds(ACellBounds);
  const TdxBorderTypes type = ABorder->BorderType();
  TPoint from;
  TPoint to;
  // The first side that matches, in the order left, right, top, bottom.
  if ((type & 1) != 0) {
    from = {r.Left, r.Top};
    to = {r.Left, r.Bottom};
  } else if ((type & 2) != 0) {
    from = {r.Right, r.Top};
    to = {r.Right, r.Bottom};
  } else if ((type & 4) != 0) {
    from = {r.Left, r.Top};
    to = {r.Right, r.Top};
  } else if ((type & 8) != 0) {
    from = {r.Left, r.Bottom};
    to = {r.Right, r.Bottom};
  } else {
    return;
  }
  // Dashes 3 pixels on, 1 off.
  const int32_t on = FExporter->PixelsToDrawingUnits(3);
  const int32_t off = FExporter->PixelsToDrawingUnits(1);
  const float width = static_cast<float>(FExporter->PixelsToDrawingUnits(PenWidth));
  TdxPainter& painter = FExporter->Painter();
  // Equal X values mean a left or right side, which is dashed downwards; the others are dashed
  // from left to right.
  if (from.X == to.X) {
    // The last dash is cut at the end of the side: from 0 to 10 the dashes are 0-3, 4-7 and 8-10.
    for (int32_t y = from.Y; y < to.Y; y += on + off)
      painter.DrawLine(dxTableGridLineColor, width, {from.X, y}, {from.X, std::min(to.Y, y + on)});
  } else {
    for (int32_t x = from.X; x < to.X; x += on + off)
      painter.DrawLine(dxTableGridLineColor, width, {x, from.Y}, {std::min(to.X, x + on), from.Y});
  }
}

// The base class is constructed before the body can check the arguments, so the model is tested
// for null here as well. A zoom that is zero, negative, infinite or not a number becomes 1,
// because GetClipBounds divides by it. The helpers receive this object while it is still under
// construction and only store the pointer.
TdxNotPrintableGraphicsBoxExporter::TdxNotPrintableGraphicsBoxExporter(TdxCustomDocumentModel* ADocumentModel,
                                                                       TdxPainter* APainter,
                                                                       float AScaleFactor)
    : TdxDocumentLayoutExporter(ADocumentModel != nullptr ? ADocumentModel->MainPart() : nullptr),
      FDocumentModel(ADocumentModel),
      FPainter(APainter),
      FScaleFactor(AScaleFactor > 0 && std::isfinite(AScaleFactor) ? AScaleFactor : 1.0f),
      FBookmarkExporter(std::make_unique<TdxBookmarkBoxExporter>(this)),
      FTableBorderExporter(std::make_unique<TdxTableNotPrintableBorderExporter>(this)) {
  if (ADocumentModel == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"ADocumentModel", String(u"nil"));
  if (APainter == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"APainter", String(u"nil"));
}

TdxNotPrintableGraphicsBoxExporter::~TdxNotPrintableGraphicsBoxExporter() = default;

// Position and size are scaled separately, each truncated towards zero, so boxes of equal size
// have equal scaled sizes wherever they lie. At zoom 1.5, left 3 and right 6 become 4 and 8: the
// width 3 scales to 4.5 and is cut to 4, whereas scaling the right edge directly would give 9.
TRect TdxNotPrintableGraphicsBoxExporter::GetPhysicalBounds(const TRect& ABounds) const {
  const float s = FScaleFactor;
  const auto scaled = [s](int32_t AValue) {
    return static_cast<int32_t>(std::trunc(s * static_cast<float>(AValue)));
  };
  const TRect zoomed{scaled(ABounds.Left), scaled(ABounds.Top),
                     scaled(ABounds.Left) + scaled(ABounds.Right - ABounds.Left),
                     scaled(ABounds.Top) + scaled(ABounds.Bottom - ABounds.Top)};
  const TdxDocumentLayoutUnitConverter* converter = FDocumentModel->LayoutUnitConverter();
  const float dpi = FPainter->DpiY();
  return converter->LayoutUnitsToPixels(zoomed, dpi, dpi);
}

// The inverse of SetClipBounds: pixels become layout units and the zoom is divided out, so at zoom
// 2 a clip worth 100 units across is reported as 50. Both methods use the model's screen
// resolution and stay in floating point; a change to one needs the matching change in the other,
// or a clip that is read and set again would drift.
TdxRectF TdxNotPrintableGraphicsBoxExporter::GetClipBounds() const {
  const TdxRectF clip = FPainter->RectangularClipBounds();
  const TdxDocumentLayoutUnitConverter* converter = FDocumentModel->LayoutUnitConverter();
  const float dpiX = FDocumentModel->ScreenDpiX();
  const float dpiY = FDocumentModel->ScreenDpiY();
  const float left = converter->PixelsToLayoutUnitsF(clip.Left, dpiX) / FScaleFactor;
  const float top = converter->PixelsToLayoutUnitsF(clip.Top, dpiY) / FScaleFactor;
  const float width = converter->PixelsToLayoutUnitsF(clip.Right - clip.Left, dpiX) / FScaleFactor;
  const float height = converter->PixelsToLayoutUnitsF(clip.Bottom - clip.Top, dpiY) / FScaleFactor;
  return {left, top, left + width, top + height};
}

// Takes layout units without zoom, as GetClipBounds returns them, and gives the painter pixels.
void TdxNotPrintableGraphicsBoxExporter::SetClipBounds(const TdxRectF& ARect) {
  const TdxDocumentLayoutUnitConverter* converter = FDocumentModel->LayoutUnitConverter();
  const float dpiX = FDocumentModel->ScreenDpiX();
  const float dpiY = FDocumentModel->ScreenDpiY();
  const float left = converter->LayoutUnitsToPixelsF(ARect.Left, dpiX) * FScaleFactor;
  const float top = converter->LayoutUnitsToPixelsF(ARect.Top, dpiY) * FScaleFactor;
  const float width = converter->LayoutUnitsToPixelsF(ARect.Right - ARect.Left, dpiX) * FScaleFactor;
  const float height = converter->LayoutUnitsToPixelsF(ARect.Bottom - ARect.Top, dpiY) * FScaleFactor;
  FPainter->SetClipBounds({left, top, left + width, top + height});
}

void TdxNotPrintableGraphicsBoxExporter::ExportPageArea(TdxPageArea* APageArea) {
  // Line numbers are text: nothing of them is drawn here.
  TdxColumnCollection& columns = APageArea->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) columns[i]->ExportTo(*this);
}

void TdxNotPrintableGraphicsBoxExporter::ExportColumnTables(TdxColumn* AColumn) {
  TdxTableViewInfoCollection* tables = AColumn->InnerTables();
  // A null collection means that the column has no tables.
  if (tables == nullptr) return;
  for (int32_t i = 0; i < tables->Count(); ++i) (*tables)[i]->ExportTo(*this);
}

// Shared by bookmark and range permission boxes; a null collection counts as empty.
void TdxNotPrintableGraphicsBoxExporter::ExportIntervalBoxes(
    TdxVisitableDocumentIntervalBoxCollection* ABoxes) {
  if (ABoxes == nullptr) return;
  for (int32_t i = 0; i < ABoxes->Count(); ++i) (*ABoxes)[i]->ExportTo(*this);
}

// Needs a current row, which is used here without a null check. What is drawn later lies on top:
// brackets first, then underlines, then frames.
void TdxNotPrintableGraphicsBoxExporter::ExportRowContent() {
  TdxRow* row = CurrentRow();
  ExportIntervalBoxes(row->InnerBookmarkBoxes());
  ExportIntervalBoxes(row->InnerRangePermissionBoxes());
  ExportRowHiddenTextUnderlines();
  ExportRowSpecialTextBoxFrames();
}

void TdxNotPrintableGraphicsBoxExporter::ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox* ABox) {
  FBookmarkExporter->ExportBookmarkStartBox(ABox);
}

void TdxNotPrintableGraphicsBoxExporter::ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox* ABox) {
  FBookmarkExporter->ExportBookmarkEndBox(ABox);
}

// A missing border counts as invisible, just like the styles Nil, None and Disabled.
bool TdxNotPrintableGraphicsBoxExporter::IsTableBorderInvisible(const TdxTableBorderViewInfoBase& ABorder) {
  const TdxBorderInfo* border = ABorder.Border();
  if (border == nullptr) return true;
  const TdxBorderLineStyle style = border->Style();
  return style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
         style == TdxBorderLineStyle::Disabled;
}

// The grid stands in for a border that is not drawn, so a side with a visible border gets no
// dashes even when grid lines are on.
void TdxNotPrintableGraphicsBoxExporter::ExportTableBorder(TdxTableBorderViewInfoBase* ABorder,
                                                           const TRect& ACellBounds) {
  if (FGridLines != TdxRichEditTableGridLinesVisibility::Visible || !IsTableBorderInvisible(*ABorder)) return;
  FTableBorderExporter->ExportBorder(ABorder, ACellBounds);
}

void TdxNotPrintableGraphicsBoxExporter::DrawHorizontalDottedLine(int32_t AFrom, int32_t ATo, int32_t AY) {
  // At least 1, since a step of 0 would keep the loop from ending. From 10 to 20 with step 3 the
  // dots fall at 10, 13, 16 and 19.
  const int32_t step = std::max(1, PixelsToDrawingUnits(FDotStep));
  for (int32_t x = AFrom; x < ATo; x += step)
    FPainter->FillRectangle(dxNotPrintableDotColor, {x, AY, x + 1, AY + 1});
}

// The same spacing as in the horizontal line, counted from AFrom, with one-pixel dots going down.
void TdxNotPrintableGraphicsBoxExporter::DrawVerticalDottedLine(int32_t AFrom, int32_t ATo, int32_t AX) {
  const int32_t step = std::max(1, PixelsToDrawingUnits(FDotStep));
  for (int32_t y = AFrom; y < ATo; y += step)
    FPainter->FillRectangle(dxNotPrintableDotColor, {AX, y, AX + 1, y + 1});
}

void TdxNotPrintableGraphicsBoxExporter::ExportRowHiddenTextUnderlines() {
  TdxRow* row = CurrentRow();
  const TdxHiddenTextUnderlineBoxCollection* boxes = row->InnerHiddenTextBoxes();
  if (boxes == nullptr) return;
  for (int32_t i = 0; i < boxes->Count(); ++i) {
    const TdxHiddenTextUnderlineBox* box = boxes->Get(i);
    // Offsets add up from the top of the row: top 100, baseline 15 and bottom offset 2 put the
    // line at 117 layout units, before zoom and conversion.
    const int32_t y = row->Bounds().Top + row->BaseLineOffset() + box->BottomOffset();
    const TRect r = GetPhysicalBounds({box->Start(), y, box->End(), y});
    DrawHorizontalDottedLine(r.Left, r.Right, r.Bottom);
  }
}

// Frames appear only for a model derived from TdxSimpleDocumentModel whose options show hidden
// text. The underlines have no such test: they are drawn whenever the row holds hidden text boxes.
void TdxNotPrintableGraphicsBoxExporter::ExportRowSpecialTextBoxFrames() {
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  if (model == nullptr || model->FormattingMarkVisibilityOptions() == nullptr ||
      !model->FormattingMarkVisibilityOptions()->ShowHiddenText())
    return;
  const TdxSpecialTextBoxCollection* boxes = CurrentRow()->InnerSpecialTextBoxes();
  if (boxes == nullptr) return;
  for (int32_t i = 0; i < boxes->Count(); ++i) {
    const TRect r = GetPhysicalBounds(boxes->GetItem(i)->Bounds());
    // Each side leaves out its end point: for a frame from (0,0) to (6,6) the dots fall at 0 and 3
    // along every side, and the corner (6,6) stays empty.
    DrawHorizontalDottedLine(r.Left, r.Right, r.Top);
    DrawVerticalDottedLine(r.Top, r.Bottom, r.Right);
    DrawHorizontalDottedLine(r.Left, r.Right, r.Bottom);
    DrawVerticalDottedLine(r.Top, r.Bottom, r.Left);
  }
}

// Without a custom mark exporter the box is skipped. The mark's pointer is recorded as it is and
// not owned, so the mark must live as long as the record is used.
void TdxNotPrintableGraphicsBoxExporter::ExportCustomMarkBox(TdxCustomMarkBox* ABox) {
  if (FCustomMarkExporter == nullptr || ABox == nullptr) return;
  FCustomMarkExporter->ExportCustomMarkBox(ABox->CustomMark(), GetPhysicalBounds(ABox->Bounds()));
}

// Boxes are visited in collection order, so marks recorded on the way keep that order.
void TdxNotPrintableGraphicsBoxExporter::ExportCustomMarkBoxes(TdxCustomMarkBoxCollection& ABoxes) {
  for (int32_t i = 0; i < ABoxes.Count(); ++i) ABoxes[i]->ExportTo(*this);
}
