/*
 * Draws the small parts of a laid-out page: formatting marks, character lines, pictures, break
 * labels, and the borders and corners of tables. The objects here hold no drawing surface of their
 * own; they take the painter, the piece table and the colours from the graphics exporter they
 * serve. Boxes arrive in layout coordinates and pass through the exporter's GetDrawingBounds
 * before they are drawn, while break labels and borders are handed rectangles used as they come.
 * Whitespace strategies decide whether a mark shows, then pass it to the exporter or its adapter.
 * Code that narrows the painter's clip puts the old one back even when drawing throws.
 */
#include "richedit/layout/paint/GraphicsExporterStrategies.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TryFinally.h"
#include "richedit/layout/LayoutTexts.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Metric-compatible with the face the labels were designed for, and present on every install.
constexpr const Char* BreakMarkFontName = u"Liberation Sans";
constexpr int32_t BreakMarkDoubleFontSize = 16;  // 8 points

// The veil over the pictures of a piece table that is not being edited.
constexpr TdxAlphaColor PictureVeil = 0x80FFFFFFu;

TRectF RectF(const TRect& ARect) {
  return {static_cast<float>(ARect.Left), static_cast<float>(ARect.Top), static_cast<float>(ARect.Right),
          static_cast<float>(ARect.Bottom)};
}

}  // namespace

// --- whitespace strategies --------------------------------------------------------------------------

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSpaceBox(TdxBox* ABox) {
  TdxGraphicsDocumentLayoutExporter& exporter = Exporter();
  const TRect rect = exporter.GetDrawingBounds(ABox->Bounds());
  if (!exporter.IsBoundsVisible(rect)) return;
  // One middle dot replaces each character of the box's text, so a box of three spaces draws three
  // dots.
  const String text(exporter.GetBoxText(ABox).size(), u'\u00B7');
  if (text.empty()) return;
  exporter.DrawSpaceBoxString(ABox, rect, text);
}

// Paragraph, section, column break and page break marks are drawn by the exporter itself. Tabs,
// line breaks and separators go through its adapter instead, so another adapter can draw those
// differently.
void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportParagraphMarkBox(
    TdxParagraphMarkBox* ABox) {
  Exporter().ExportParagraphMarkBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSectionMarkBox(TdxSectionMarkBox* ABox) {
  Exporter().ExportSectionMarkBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportColumnBreakBox(TdxColumnBreakBox* ABox) {
  Exporter().ExportColumnBreakBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportPageBreakBox(TdxPageBreakBox* ABox) {
  Exporter().ExportPageBreakBoxCore(ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  Exporter().Adapter().ExportTabSpaceBoxCore(Exporter(), ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportLineBreakBox(TdxLineBreakBox* ABox) {
  Exporter().Adapter().ExportLineBreakBoxCore(Exporter(), ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSeparatorBox(TdxSeparatorBox* ABox) {
  Exporter().Adapter().ExportSeparatorBoxCore(Exporter(), ABox);
}

void TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportNumberingListBoxSeparator(
    TdxNumberingListBoxWithSeparator* ABox) {
  // The cast gives null both when there is no separator and when it is not a tab, so only a tab is
  // drawn. ExportTabSpaceBox is virtual: under the hiding strategy this call reaches its override,
  // and the tab after a number then shows only if tab characters are made visible.
  auto* tab = dynamic_cast<TdxTabSpaceBox*>(ABox->SeparatorBox());
  if (tab != nullptr && !tab->Bounds().IsEmpty()) ExportTabSpaceBox(tab);
}

const TdxFormattingMarkVisibilityOptions*
TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::FormattingMarkVisibility() const {
  // A model of another class carries no such options; the cast then gives null, which IsVisible
  // takes as hidden.
  auto* model = dynamic_cast<TdxDocumentModel*>(Exporter().DocumentModel());
  return model != nullptr ? model->FormattingMarkVisibilityOptions() : nullptr;
}

// AMark is the options getter for one kind of mark, so the overrides below share this test. Only
// the value Visible shows a mark; any other value hides it.
bool TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::IsVisible(
    TdxRichEditFormattingMarkVisibility (TdxFormattingMarkVisibilityOptions::*AMark)() const) const {
  const TdxFormattingMarkVisibilityOptions* options = FormattingMarkVisibility();
  return options != nullptr && (options->*AMark)() == TdxRichEditFormattingMarkVisibility::Visible;
}

// The base method is called by its qualified name, which bypasses virtual dispatch; a plain call
// would come back to this override and recurse without end. The other overrides below do the same.
void TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportSpaceBox(TdxBox* ABox) {
  if (IsVisible(&TdxFormattingMarkVisibilityOptions::Space))
    TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSpaceBox(ABox);
}

void TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportParagraphMarkBox(
    TdxParagraphMarkBox* ABox) {
  if (IsVisible(&TdxFormattingMarkVisibilityOptions::ParagraphMark))
    TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportParagraphMarkBox(ABox);
}

void TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportTabSpaceBox(TdxTabSpaceBox* ABox) {
  if (IsVisible(&TdxFormattingMarkVisibilityOptions::TabCharacter))
    TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportTabSpaceBox(ABox);
}

void TdxGraphicsDocumentLayoutExporterHideWhitespaceStrategy::ExportSeparatorBox(TdxSeparatorBox* ABox) {
  if (IsVisible(&TdxFormattingMarkVisibilityOptions::Separator))
    TdxGraphicsDocumentLayoutExporterShowWhitespaceStrategy::ExportSeparatorBox(ABox);
}

// --- the adapter ----------------------------------------------------------------------------------

template <typename TLine>
void TdxGraphicsDocumentLayoutExporterAdapter::ExportCharacterLine(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* ABox, TLine* ALine, TdxAlphaColor AColor) {
  // No pattern line for the style means nothing is drawn.
  if (ALine == nullptr) return;
  TdxPainter& painter = *AExporter.Painter();
  const int32_t thickness = ABox->UnderlineThickness();
  // The box carries two rectangles: ClipBounds limits what shows, while UnderlineBounds, used
  // below, places the line itself. Drawing the longer line and clipping it lets the pattern start
  // from the line's own start and not from each segment's.
  const TRect clip = AExporter.GetDrawingBounds(ALine->CalcLineBounds(ABox->ClipBounds(), thickness));
  // The line runs across the row; the clip cuts it to the segment, leaving its height alone.
  const TRectF current = painter.RectangularClipBounds();
  const TRectF segment{static_cast<float>(clip.Left), current.Top, static_cast<float>(clip.Right),
                       current.Bottom};
  // Intersecting with the current clip keeps the segment from showing outside an area that was
  // already cut off. The returned clip is needed for the restore.
  const TRectF old = painter.ApplyClipBounds(TdxDocumentLayoutExporter::IntersectRectF(current, segment));
  platform::TryFinally(
      [&] {
        TRect bounds = ALine->CalcLineBounds(ABox->UnderlineBounds(), thickness);
        // The offset is cut to whole units towards zero, so 2.7 gives 2 and -2.7 gives -2. It is
        // added to both top and bottom, which moves the line without changing its height.
        const auto offset = static_cast<int32_t>(std::trunc(ALine->CalcLinePenVerticalOffset(RectF(bounds))));
        bounds.Top += offset;
        bounds.Bottom += offset;
        // The exporter itself serves as the pattern line painter. The conversion to drawing
        // coordinates comes last, because the offset was worked out in layout coordinates.
        ALine->Draw(static_cast<IdxPatternLinePainter&>(AExporter), RectF(AExporter.GetDrawingBounds(bounds)),
                    AColor);
      },
      [&] { painter.RestoreClipBounds(old); });
}

void TdxGraphicsDocumentLayoutExporterAdapter::ExportUnderlineBox(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* AUnderlineBox, TdxUnderline* ALine,
    TdxAlphaColor AColor) {
  ExportCharacterLine(AExporter, AUnderlineBox, ALine, AColor);
}

void TdxGraphicsDocumentLayoutExporterAdapter::ExportStrikeoutBox(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxUnderlineBox* AStrikeoutBox, TdxStrikeout* ALine,
    TdxAlphaColor AColor) {
  ExportCharacterLine(AExporter, AStrikeoutBox, ALine, AColor);
}

void TdxScreenGraphicsDocumentLayoutExporterAdapter::ExportInlinePictureBox(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxInlinePictureBox* ABox) {
  auto* run = dynamic_cast<TdxInlinePictureRun*>(ABox->GetRun(AExporter.PieceTable()));
  // DrawInlinePicture relies on this check: it casts the run and uses its image without testing
  // again.
  if (run == nullptr || run->Image() == nullptr) return;
  const TRect rect = AExporter.GetDrawingBounds(ABox->Bounds());
  if (!AExporter.IsBoundsVisible(rect)) return;
  TdxPainter& painter = *AExporter.Painter();
  // A picture taller than its row (an exact line height) shows only what the row shows.
  TdxRow* row = AExporter.CurrentRow();
  // Without a current row, or with one at least as tall as the picture, no clip is needed. A
  // picture 300 high in a row 200 high goes on to the clipped path and shows only the part within
  // the row's rectangle.
  if (row == nullptr || row->Bounds().Height() >= ABox->Bounds().Height()) {
    DrawInlinePicture(AExporter, ABox, rect);
    return;
  }
  const TRectF old = painter.ApplyClipBounds(TdxDocumentLayoutExporter::IntersectRectF(
      painter.RectangularClipBounds(), RectF(AExporter.GetDrawingBounds(row->Bounds()))));
  platform::TryFinally([&] { DrawInlinePicture(AExporter, ABox, rect); },
                       [&] { painter.RestoreClipBounds(old); });
}

// The box's run must be an inline picture run with an image, as ExportInlinePictureBox makes sure
// before calling. Drawing goes from back to front: fill, picture, veil.
void TdxScreenGraphicsDocumentLayoutExporterAdapter::DrawInlinePicture(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxInlinePictureBox* ABox, const TRect& ARect) {
  auto* run = static_cast<TdxInlinePictureRun*>(ABox->GetRun(AExporter.PieceTable()));
  TdxPainter& painter = *AExporter.Painter();
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      AExporter.PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter();
  const TSize actual = run->ActualSize();
  // The actual size is kept in document model units, while the painter works in layout units, so
  // both sides are converted first.
  const TSize size{converter->ToLayoutUnits(actual.cx), converter->ToLayoutUnits(actual.cy)};
  // A fill colour of 0 means no fill. The fill has to come before the image, or it would cover it.
  if (run->PictureProperties()->FillColor() != 0)
    painter.FillRectangle(run->PictureProperties()->FillColor(), ARect);
  painter.DrawImage(*run->Image(), ARect, run->Sizing(), size);
  // The veil is drawn last so that it lightens both the fill and the picture; its alpha of 0x80
  // lets about half of them through.
  if (AExporter.IsInactivePieceTable()) painter.FillRectangle(PictureVeil, ARect);
}

void TdxScreenGraphicsDocumentLayoutExporterAdapter::ExportFloatingObjectPicture(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxFloatingObjectBox* ABox,
    TdxOfficeImageReference* AImage) {
  if (AImage == nullptr) return;
  const TRect rect = AExporter.GetDrawingBounds(ABox->ContentBounds());
  // A rectangle without width or height leaves nothing to stretch the image into.
  if (!AExporter.IsBoundsVisible(rect) || rect.Width() == 0 || rect.Height() == 0) return;
  TdxPainter& painter = *AExporter.Painter();
  painter.DrawImage(*AImage, rect, TdxImageSizeMode::StretchImage);
  if (AExporter.IsInactivePieceTable()) painter.FillRectangle(PictureVeil, rect);
}

void TdxScreenGraphicsDocumentLayoutExporterAdapter::ExportSingleCharacterMarkBoxCore(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxBox* ABox) {
  const TRect rect = AExporter.GetDrawingBounds(ABox->Bounds());
  if (!AExporter.IsBoundsVisible(rect)) return;
  auto* mark = dynamic_cast<TdxSingleCharacterMarkBox*>(ABox);
  // A box that has no mark character of its own draws nothing.
  if (mark == nullptr) return;
  TdxCustomPieceTable* pieceTable = AExporter.PieceTable();
  // The colour is chosen against the background behind the box, then passed through the exporter's
  // fading for inactive text.
  const TdxAlphaColor color = AExporter.FadeInactiveColor(ABox->GetActualForeColor(
      pieceTable, AExporter.TextColors(), AExporter.GetBackgroundLayersBackColor(rect)));
  const TdxFontInfo& font = ABox->GetFontInfo(pieceTable);
  const String text(1, mark->MarkCharacter());
  TdxPainter& painter = *AExporter.Painter();
  const TSize size = painter.MeasureString(text, font);
  // A mark larger than its box stays centred and overhangs on both sides: a box 10 wide and a mark
  // 14 wide give (10 - 14) / 2 = -2, so the mark starts 2 units left of the box. Its rectangle is
  // built from the measured size and not from the box.
  const int32_t left = rect.Left + (rect.Width() - size.cx) / 2;
  const int32_t top = rect.Top + (rect.Height() - size.cy) / 2;
  painter.DrawString(text, font, {left, top, left + size.cx, top + size.cy}, color);
}

void TdxScreenGraphicsDocumentLayoutExporterAdapter::DrawLineBreakArrow(
    TdxGraphicsDocumentLayoutExporter& AExporter, TdxLineBreakBox* ABox) {
  const TRect rect = AExporter.GetDrawingBounds(ABox->Bounds());
  // The glyph is a square as wide as the box, centred in its height.
  const int32_t width = rect.Width();
  // For a box 20 wide and 50 high, d is 15 and the glyph covers 15 to 35 below the top. In a box
  // wider than it is high d is negative, and the square reaches past the top and bottom.
  const int32_t d = (rect.Height() - width) / 2;
  const TRect glyph{rect.Left, rect.Top + d, rect.Right, rect.Top + width + d};
  const TdxAlphaColor color = AExporter.FadeInactiveColor(ABox->GetActualForeColor(
      AExporter.PieceTable(), AExporter.TextColors(), AExporter.GetBackgroundLayersBackColor(glyph)));
  // Outline points as fractions of the glyph square, from its top left. They start at the arrow's
  // tip, pass the upper barb, follow the shaft to the right and up, then return along its lower
  // side to the lower barb. The order matters, as the polygon joins neighbouring points.
  static constexpr float shape[][2] = {{0, 0.6f},     {0.35f, 0.35f}, {0.3f, 0.55f},
                                       {0.8f, 0.55f}, {0.8f, 0.1f},   {0.9f, 0.1f},
                                       {0.9f, 0.65f}, {0.3f, 0.65f},  {0.35f, 0.85f}};
  std::vector<TPointF> points;
  for (const auto& p : shape)
    points.push_back({static_cast<float>(glyph.Left) + static_cast<float>(glyph.Width()) * p[0],
                      static_cast<float>(glyph.Top) + static_cast<float>(glyph.Height()) * p[1]});
  TdxPainter& painter = *AExporter.Painter();
  TdxBrush* brush = painter.GetBrush(color);
  // The brush came from the painter and must go back to it even if filling throws.
  platform::TryFinally([&] { painter.FillPolygon(*brush, points); }, [&] { painter.ReleaseBrush(brush); });
}

// --- break labels ---------------------------------------------------------------------------------

void TdxMarkBoxExporterBase::Export(TdxBox* ABox, const TRect& ABounds) {
  TdxGraphicsDocumentLayoutExporter& exporter = Exporter();
  TdxFontCache* fonts = exporter.DocumentModel()->FontCache();
  // Without a font cache the label cannot be measured, so neither label nor line is drawn.
  if (fonts == nullptr) return;
  const TdxFontInfo& font = fonts->Items(fonts->CalcFontIndex(BreakMarkFontName, BreakMarkDoubleFontSize, 0,
                                                              TdxCharacterFormattingScript::Normal));
  const String label = GetLabel();
  TdxPainter& painter = *exporter.Painter();
  const TSize size = painter.MeasureString(label, font);
  // The half is taken in floating point and cut only after the rectangle's edge is added: a label
  // 40 wide in a rectangle 101 wide starting at 10 gives 40.5, so it starts at 40.
  const auto left = static_cast<int32_t>(std::trunc((ABounds.Width() - size.cx) / 2.0 + ABounds.Left));
  const auto top = static_cast<int32_t>(std::trunc((ABounds.Height() - size.cy) / 2.0 + ABounds.Top));
  const TRect labelBounds{left, top, left + size.cx, top + size.cy};
  const TdxAlphaColor color = exporter.FadeInactiveColor(ABox->GetActualForeColor(
      exporter.PieceTable(), exporter.TextColors(), exporter.GetBackgroundLayersBackColor(labelBounds)));
  // Top of a line one unit high at the middle: with a top of 100 and a height of 25, 112.5 becomes
  // 112 and the line covers 112 to 113.
  const auto mid = static_cast<int32_t>(std::trunc(ABounds.Height() / 2.0 + ABounds.Top));
  // The label must be strictly narrower than the rectangle, paddings included. With paddings of 0,
  // a label 40 wide in a rectangle 40 wide is left out and one unbroken line is drawn.
  if (size.cx + FPaddingsWidth >= ABounds.Width()) {
    DrawMarkLine({ABounds.Left, mid, ABounds.Right, mid + 1}, color);
    return;
  }
  painter.DrawString(label, font, labelBounds, color);
  // Each side line stops FSpacingWidth short of the label; with a spacing of 0 it touches the
  // label's rectangle.
  DrawMarkLine({ABounds.Left, mid, labelBounds.Left - FSpacingWidth, mid + 1}, color);
  DrawMarkLine({labelBounds.Right + FSpacingWidth, mid, ABounds.Right, mid + 1}, color);
}

String TdxPageBreakMarkBoxExporter::GetLabel() const {
  // Registering before the lookup means the label does not depend on other code having registered
  // the layout texts earlier. The other two labels do the same.
  RegisterRichEditLayoutTexts();
  return platform::GetResourceString(sdxRichEditPageBreakMark);
}

void TdxPageBreakMarkBoxExporter::DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) {
  Exporter().DrawHorizontalPatternLine(RectF(ABounds), AColor,
                                       Exporter().HorizontalLinePainter().PageBreakPattern());
}

String TdxColumnBreakMarkBoxExporter::GetLabel() const {
  RegisterRichEditLayoutTexts();
  return platform::GetResourceString(sdxRichEditColumnBreakMark);
}

void TdxColumnBreakMarkBoxExporter::DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) {
  Exporter().DrawHorizontalPatternLine(RectF(ABounds), AColor,
                                       Exporter().HorizontalLinePainter().ColumnBreakPattern());
}

String TdxSectionBreakMarkBoxExporter::GetLabel() const {
  RegisterRichEditLayoutTexts();
  return platform::GetResourceString(sdxRichEditSectionBreakMark);
}

void TdxSectionBreakMarkBoxExporter::DrawMarkLine(const TRect& ABounds, TdxAlphaColor AColor) {
  const std::vector<float>& pattern = Exporter().HorizontalLinePainter().SectionStartPattern();
  // Top and bottom move together, so each line keeps its height: a middle line at 112 to 113
  // becomes one at 109 to 110 and one at 115 to 116. Export calls this once for each side of a
  // label, which makes four pieces in all.
  Exporter().DrawHorizontalPatternLine(
      RectF({ABounds.Left, ABounds.Top - 3, ABounds.Right, ABounds.Bottom - 3}), AColor, pattern);
  Exporter().DrawHorizontalPatternLine(
      RectF({ABounds.Left, ABounds.Top + 3, ABounds.Right, ABounds.Bottom + 3}), AColor, pattern);
}

// --- borders and corners --------------------------------------------------------------------------

IdxUnderlinePainter* TdxGraphicsPainterWrapper::HorizontalLinePainter() { return FHorizontalLinePainter; }

IdxUnderlinePainter* TdxGraphicsPainterWrapper::VerticalLinePainter() { return FVerticalLinePainter; }

TdxUnderline* TdxGraphicsDocumentLayoutExporterTableBorder::GetBorderLine(
    TdxBorderLineStyle ALineStyle) const {
  return FExporter->GetTableBorderLine(ALineStyle);
}

std::unique_ptr<TdxTableBorderPainter> CreateTableBorderPainter(
    const TdxBorderInfo& ABorder, const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
    IdxPainterWrapper& APainter, TdxUnderline* ALine) {
  const TdxBorderLineStyle style = ABorder.Style();
  // A null painter tells the caller that there is nothing to draw; ExportTableBorder tests for it.
  if (style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
      style == TdxBorderLineStyle::Disabled)
    return nullptr;
  static const TdxTableBorderCalculator calculator;
  // A negative width counts as 0, which the single painter then draws 1 unit wide.
  const auto actual = static_cast<float>(std::max(0, calculator.GetActualWidth(&ABorder)));
  // Without a converter the width is used as it is, so it must already be in layout units.
  const float width = AConverter != nullptr ? AConverter->ToLayoutUnits(actual) : actual;
  const std::vector<float> compound = calculator.GetDrawingCompoundArray(&ABorder);
  // The array holds a start and an end fraction for each line, so 4 values make two lines and 6
  // make three. Any other count falls through to the single painter, the only one that uses ALine.
  if (compound.size() == 4) return std::make_unique<TdxDoubleBorderPainter>(&APainter, width, compound);
  if (compound.size() == 6) return std::make_unique<TdxTripleBorderPainter>(&APainter, width, compound);
  return std::make_unique<TdxSingleBorderPainter>(&APainter, ALine, width);
}

std::unique_ptr<TdxTableBorderPainter> TdxGraphicsDocumentLayoutExporterTableBorder::CreateBorderPainter(
    const TdxBorderInfo& ABorder, const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
    IdxPainterWrapper& APainter) {
  // GetBorderLine is virtual, so a derived class can change the pattern lines without repeating
  // the choice of painter.
  return CreateTableBorderPainter(ABorder, AConverter, APainter, GetBorderLine(ABorder.Style()));
}

std::unique_ptr<TdxTableCornerPainter> TdxGraphicsDocumentLayoutExporterTableBorder::CreateCornerPainter(
    TdxCornerViewInfoBase* ACorner) {
  // A corner whose view info is the no-line kind has nothing to draw, just like a missing one.
  if (ACorner == nullptr || dynamic_cast<TdxNoneLineCornerViewInfo*>(ACorner) != nullptr) return nullptr;
  return std::make_unique<TdxTableCornerPainter>();
}

void TdxGraphicsDocumentLayoutExporterTableBorder::ExportTableBorder(
    const TdxBorderInfo& ABorder, const TRect& ADrawingBounds, TdxTableBorderViewInfoBase& AViewInfo,
    const TdxDocumentModelUnitToLayoutUnitConverter* AConverter) {
  // The border painter keeps a pointer to this wrapper without owning it. The wrapper is declared
  // first so that it is destroyed after the painter.
  TdxGraphicsPainterWrapper wrapper(FExporter->Painter(), &FExporter->HorizontalLinePainter(),
                                    &FExporter->VerticalLinePainter());
  std::unique_ptr<TdxTableBorderPainter> painter = CreateBorderPainter(ABorder, AConverter, wrapper);
  if (painter) painter->DrawBorder(AViewInfo, ADrawingBounds);
}

void TdxGraphicsDocumentLayoutExporterTableBorder::ExportTableBorderCorner(TdxCornerViewInfoBase* ACorner,
                                                                           int32_t X, int32_t Y) {
  std::unique_ptr<TdxTableCornerPainter> painter = CreateCornerPainter(ACorner);
  if (!painter) return;
  TdxGraphicsPainterWrapper wrapper(FExporter->Painter(), &FExporter->HorizontalLinePainter(),
                                    &FExporter->VerticalLinePainter());
  // X and Y are relative to the bounds given to the constructor: with bounds starting at 100, an X
  // of 30 is drawn at 130. ExportTableBorder adds no such offset, because its rectangle is already
  // in drawing coordinates.
  const TPoint offset = GetOffset();
  painter->DrawCorner(wrapper, static_cast<float>(X + offset.X), static_cast<float>(Y + offset.Y), *ACorner);
}
