#include "richedit/layout/GraphicsLayoutExporter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Math.h"
#include "richedit/model/utils/Exceptions.h"

const platform::ResourceString sdxRichEditPageBreakMark{"sdxRichEditPageBreakMark", u"Page Break"};
const platform::ResourceString sdxRichEditColumnBreakMark{"sdxRichEditColumnBreakMark", u"Column Break"};
const platform::ResourceString sdxRichEditSectionBreakMark{"sdxRichEditSectionBreakMark", u"Section Break"};

void RegisterBreakMarkTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(u"RichEditLayout", {&sdxRichEditPageBreakMark, &sdxRichEditColumnBreakMark,
                                                  &sdxRichEditSectionBreakMark});
    localizer.AddTranslation(1049, sdxRichEditPageBreakMark.Identifier, u"Разрыв страницы");
    localizer.AddTranslation(1049, sdxRichEditColumnBreakMark.Identifier, u"Разрыв колонки");
    localizer.AddTranslation(1049, sdxRichEditSectionBreakMark.Identifier, u"Разрыв раздела");
  });
}

namespace {

// Metric-compatible with the face the labels were designed for, and present on every install.
constexpr const Char* GraphicsExporterMarkFontName = u"Liberation Sans";
constexpr float GraphicsExporterMarkFontSize = 8;

}  // namespace

TdxGraphicsDocumentLayoutExporter::TdxGraphicsDocumentLayoutExporter(TdxCustomPieceTable* AMainPieceTable,
                                                                     TdxPainter* APainter,
                                                                     const TRect& ABounds)
    : TdxDocumentLayoutExporter(AMainPieceTable),
      FPainter(APainter),
      FBounds(ABounds),
      FActivePieceTable(AMainPieceTable) {
  if (APainter == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"APainter", String(u"nil"));
}

TRect TdxGraphicsDocumentLayoutExporter::GetDrawingBounds(const TRect& ABounds) const {
  return {ABounds.Left + FBounds.Left, ABounds.Top + FBounds.Top, ABounds.Right + FBounds.Left,
          ABounds.Bottom + FBounds.Top};
}

bool TdxGraphicsDocumentLayoutExporter::IsBoundsVisible(const TRect& ARect) const {
  if (ARect.Left >= ARect.Right || ARect.Top >= ARect.Bottom) return false;
  if (FPainter->HasTransform()) return true;
  return ARect.Left < FBounds.Right && FBounds.Left < ARect.Right && ARect.Top < FBounds.Bottom &&
         FBounds.Top < ARect.Bottom;
}

bool TdxGraphicsDocumentLayoutExporter::IsInactivePieceTable() const {
  return FDrawInactivePieceTableWithDifferentColor && PieceTable() != FActivePieceTable;
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeColor(TdxAlphaColor AColor) {
  const float f = 128.0f / 255.0f;
  auto channel = [f](uint32_t c) {
    const double value = static_cast<double>(f) * c + (1.0 - static_cast<double>(f)) * 255.0;
    return static_cast<uint32_t>(std::clamp<int64_t>(platform::RoundHalfEven(value), 0, 255));
  };
  return 0xFF000000u | channel((AColor >> 16) & 0xFF) << 16 | channel((AColor >> 8) & 0xFF) << 8 |
         channel(AColor & 0xFF);
}

TdxAlphaColor TdxGraphicsDocumentLayoutExporter::FadeInactiveColor(TdxAlphaColor AColor) const {
  return IsInactivePieceTable() ? FadeColor(AColor) : AColor;
}

void TdxGraphicsDocumentLayoutExporter::FillRectangle(TdxAlphaColor AColor, const TRect& ARect) {
  if (AColor == 0 || AColor == 0x00FFFFFF) return;
  FPainter->FillRectangle(FadeInactiveColor(AColor), ARect);
}

void TdxGraphicsDocumentLayoutExporter::ExportHighlightArea(TdxAlphaColor AColor, const TRect& ABounds) {
  FillRectangle(AColor, GetDrawingBounds(ABounds));
}

String TdxGraphicsDocumentLayoutExporter::GetParagraphMarkText(int32_t ALength, bool AEndsTableCell) {
  return String(static_cast<size_t>(std::max(ALength, 0)), AEndsTableCell ? u'\u00A4' : u'\u00B6');
}

void TdxGraphicsDocumentLayoutExporter::ExportParagraphMarkBox(const TRect& ABounds, int32_t ALength,
                                                               bool AEndsTableCell,
                                                               TdxAlphaColor AForeColor) {
  const TRect rect = GetDrawingBounds(ABounds);
  if (!IsBoundsVisible(rect)) return;
  FPainter->DrawString(GetParagraphMarkText(ALength, AEndsTableCell), GraphicsExporterMarkFontName,
                       GraphicsExporterMarkFontSize, FadeInactiveColor(AForeColor), rect);
}

bool TdxGraphicsDocumentLayoutExporter::BeginRotation(const TRect& ABounds, float AAngleInDegrees) {
  const TRect rect = GetDrawingBounds(ABounds);
  const TPoint centre{rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2};
  const bool pushed = FPainter->TryPushRotationTransform(centre, AAngleInDegrees);
  FPainter->PushSmoothingMode(pushed);
  return pushed;
}

void TdxGraphicsDocumentLayoutExporter::EndRotation(bool APushed) {
  FPainter->PopSmoothingMode();
  if (APushed) FPainter->PopTransform();
}

void TdxGraphicsDocumentLayoutExporter::ExportBreakMark(TdxBreakMarkKind AKind, const TRect& ABounds,
                                                        TdxAlphaColor AForeColor) {
  RegisterBreakMarkTexts();
  const platform::ResourceString& label = AKind == TdxBreakMarkKind::Page     ? sdxRichEditPageBreakMark
                                          : AKind == TdxBreakMarkKind::Column ? sdxRichEditColumnBreakMark
                                                                              : sdxRichEditSectionBreakMark;
  const String text = platform::GetResourceString(label);
  const TSize size =
      FPainter->MeasureString(text, GraphicsExporterMarkFontName, GraphicsExporterMarkFontSize);
  const TdxAlphaColor color = FadeInactiveColor(AForeColor);
  const int32_t mid = static_cast<int32_t>(std::trunc(ABounds.Height() / 2.0 + ABounds.Top));
  auto drawLine = [&](int32_t ALeft, int32_t ARight) {
    if (ALeft >= ARight) return;
    // A section break shows two lines, 3 units above and below the middle.
    if (AKind == TdxBreakMarkKind::Section) {
      FPainter->FillRectangle(color, {ALeft, mid - 3, ARight, mid - 2});
      FPainter->FillRectangle(color, {ALeft, mid + 3, ARight, mid + 4});
    } else {
      FPainter->FillRectangle(color, {ALeft, mid, ARight, mid + 1});
    }
  };
  if (size.cx >= ABounds.Width()) {
    drawLine(ABounds.Left, ABounds.Right);
    return;
  }
  const int32_t left = static_cast<int32_t>(std::trunc((ABounds.Width() - size.cx) / 2.0 + ABounds.Left));
  const int32_t top = static_cast<int32_t>(std::trunc((ABounds.Height() - size.cy) / 2.0 + ABounds.Top));
  FPainter->DrawString(text, GraphicsExporterMarkFontName, GraphicsExporterMarkFontSize, color,
                       {left, top, left + size.cx, top + size.cy});
  drawLine(ABounds.Left, left);
  drawLine(left + size.cx, ABounds.Right);
}

TdxScreenOptimizedGraphicsDocumentLayoutExporter::TdxScreenOptimizedGraphicsDocumentLayoutExporter(
    TdxCustomPieceTable* AMainPieceTable, TdxPainter* APainter, const TRect& ABounds, int32_t APixel)
    : TdxGraphicsDocumentLayoutExporter(AMainPieceTable, APainter, ABounds), FPixel(APixel) {}

bool TdxScreenOptimizedGraphicsDocumentLayoutExporter::ShouldOptimizeBox(const TRect& ABoxBounds) const {
  return ABoxBounds.Height() < MinReadableTextHeight();
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportBoxOptimized(const TRect& ABoxBounds,
                                                                          TdxAlphaColor AForeColor) {
  TRect bar = ABoxBounds;
  bar.Top += FPixel;
  bar.Bottom -= FPixel;
  if (bar.Bottom - bar.Top < 1) bar.Bottom = bar.Top + 1;
  Painter().FillHatchedRectangle(FadeInactiveColor(AForeColor), 0, bar);
}

void TdxScreenOptimizedGraphicsDocumentLayoutExporter::ExportTextBox(const TRect& ABoxBounds,
                                                                     const String& AText,
                                                                     const String& AFontName,
                                                                     float ASizeInPoints,
                                                                     TdxAlphaColor AForeColor) {
  if (ShouldOptimizeBox(ABoxBounds)) {
    ExportBoxOptimized(ABoxBounds, AForeColor);
    return;
  }
  const TRect rect = GetDrawingBounds(ABoxBounds);
  if (!IsBoundsVisible(rect)) return;
  Painter().DrawString(AText, AFontName, ASizeInPoints, FadeInactiveColor(AForeColor), rect);
}
