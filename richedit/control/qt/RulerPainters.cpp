#include "richedit/control/qt/RulerPainters.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace {

QRect RulerToQRect(const TRect& ARect) { return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }

QRect RulerRoundedQRect(const TRectF& ARect) {
  const auto left = static_cast<int32_t>(platform::RoundHalfEven(ARect.Left));
  const auto top = static_cast<int32_t>(platform::RoundHalfEven(ARect.Top));
  const auto right = static_cast<int32_t>(platform::RoundHalfEven(ARect.Right));
  const auto bottom = static_cast<int32_t>(platform::RoundHalfEven(ARect.Bottom));
  return QRect(left, top, right - left, bottom - top);
}

QString RulerToQString(const String& AText) { return QString::fromStdU16String(AText); }

// A lighter form of a colour for the disabled copies left behind while a marker moves.
QColor RulerLightened(QColor AColor) {
  auto channel = [](int AValue) { return static_cast<int>(std::trunc(255 - 0.33 * (255 - AValue))); };
  return QColor(channel(AColor.red()), channel(AColor.green()), channel(AColor.blue()));
}

}  // namespace

QFont TdxRulerTickMarkFontSettings::CreateFont(int32_t AScaleNumerator, int32_t AScaleDenominator) const {
  QFont font(Family);
  font.setPointSizeF(PointSize * AScaleNumerator / std::max(1, AScaleDenominator));
  return font;
}

// TdxColorBasedRulerElementPainter

TdxColorBasedRulerElementPainter::TdxColorBasedRulerElementPainter(TdxHorizontalRulerControl* ARuler,
                                                                   QColor AElementColor)
    : FRuler(ARuler),
      FEnabledElementColor(AElementColor),
      FDisabledElementColor(RulerLightened(AElementColor)) {}

const QImage* TdxColorBasedRulerElementPainter::GetImage(const TdxRulerHotZone& AHotZone) {
  if (!AHotZone.Visible()) return nullptr;
  const auto key = std::make_tuple(AHotZone.Enabled(), FRuler->ScaleNumerator(), FRuler->ScaleDenominator(),
                                   AHotZone.Kind());
  auto found = FImages.find(key);
  if (found == FImages.end())
    found = FImages.emplace(key, CreateImage(AHotZone.Kind(), AHotZone.Enabled())).first;
  return found->second.isNull() ? nullptr : &found->second;
}

QImage TdxColorBasedRulerElementPainter::CreateImage(TdxRulerHotZoneKind AKind, bool AEnabled) const {
  const QColor color = AEnabled ? FEnabledElementColor : FDisabledElementColor;
  const auto s = [this](int32_t APixels) { return FRuler->ScaleValue(APixels); };
  switch (AKind) {
    case TdxRulerHotZoneKind::LeftTab:
    case TdxRulerHotZoneKind::RightTab:
    case TdxRulerHotZoneKind::CenterTab:
    case TdxRulerHotZoneKind::DecimalTab:
      return CreateGlyphImage(AKind, color);
    default:
      break;
  }
  // Our own artwork for the indent and table markers, drawn at the scale of the control.
  QSize size;
  switch (AKind) {
    case TdxRulerHotZoneKind::LeftIndent:
    case TdxRulerHotZoneKind::RightIndent:
    case TdxRulerHotZoneKind::FirstLineIndent:
      size = QSize(s(9), s(11));
      break;
    case TdxRulerHotZoneKind::LeftBottom:
      size = QSize(s(9), s(6));
      break;
    case TdxRulerHotZoneKind::TableLeftBorder:
    case TdxRulerHotZoneKind::TableBorder:
      size = QSize(s(7), s(12));
      break;
    default:
      return QImage();
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const QColor fill = AEnabled ? QColor(0xF4, 0xF4, 0xF4) : QColor(0xFA, 0xFA, 0xFA);
  painter.setPen(QPen(color, 1));
  painter.setBrush(fill);
  const int w = size.width() - 1;
  const int h = size.height() - 1;
  switch (AKind) {
    case TdxRulerHotZoneKind::LeftIndent:
    case TdxRulerHotZoneKind::RightIndent:
      // A pentagon pointing up.
      painter.drawPolygon(
          QPolygon({QPoint(w / 2, 0), QPoint(w, w / 2), QPoint(w, h), QPoint(0, h), QPoint(0, w / 2)}));
      break;
    case TdxRulerHotZoneKind::FirstLineIndent: {
      // A pentagon pointing down, in the lower eight rows.
      const int top = size.height() - s(8);
      painter.drawPolygon(QPolygon(
          {QPoint(0, top), QPoint(w, top), QPoint(w, h - w / 2), QPoint(w / 2, h), QPoint(0, h - w / 2)}));
      break;
    }
    case TdxRulerHotZoneKind::LeftBottom:
      painter.drawRect(0, 0, w, h);
      break;
    default: {
      // Grey and white stripes in the lower eight rows.
      const int top = size.height() - s(8);
      painter.setPen(Qt::NoPen);
      for (int y = top; y < size.height(); ++y)
        painter.fillRect(0, y, size.width(), 1,
                         (y - top) % 2 == 0 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
      break;
    }
  }
  return image;
}

QImage TdxColorBasedRulerElementPainter::CreateGlyphImage(TdxRulerHotZoneKind AKind, QColor AColor) const {
  const auto s = [this](int32_t APixels) { return FRuler->ScaleValue(APixels); };
  const int32_t clientHeight = FRuler->ViewInfo() ? FRuler->ViewInfo()->ClientBounds().Height() : 0;
  const int32_t c = std::max(
      s(6),
      FRuler->LayoutUnitsToPixelsX(static_cast<int32_t>(platform::RoundHalfEven(clientHeight * 2.0 / 5))));
  const int32_t W = 2 * c;
  const int32_t H = c;
  QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const int32_t barTop = H - s(2);
  auto stem = [&](int32_t AFrom, int32_t ATo) { painter.fillRect(AFrom, 0, ATo - AFrom, H, AColor); };
  auto bar = [&](int32_t AFrom, int32_t ATo) { painter.fillRect(AFrom, barTop, ATo - AFrom, s(2), AColor); };
  switch (AKind) {
    case TdxRulerHotZoneKind::LeftTab:
      stem(s(2), 2 * s(2));
      bar(s(2), s(2) + c);
      break;
    case TdxRulerHotZoneKind::RightTab:
      stem(W - s(2) - s(1), W - s(1));
      bar(H - s(1), W - s(1));
      break;
    default: {
      const int32_t e = W + s(2) - 2 * H;
      stem(W / 2 - s(1), W / 2 - s(1) + s(2));
      bar(e / 2, e / 2 + 2 * H - s(2));
      if (AKind == TdxRulerHotZoneKind::DecimalTab)
        painter.fillRect(W / 2 - s(1) + s(3), H - s(2) - s(3), s(2), s(2), AColor);
      break;
    }
  }
  return image;
}

// TdxRulerPainterBase

TdxRulerPainterBase::TdxRulerPainterBase(TdxRulerControlBase* ARuler, const QPalette& APalette,
                                         const QFont& ATickMarkFont)
    : FRuler(ARuler),
      FPalette(APalette),
      FTickMarkFont(ATickMarkFont),
      FForeColor(APalette.color(QPalette::WindowText)) {}

QImage TdxRulerPainterBase::GenerateImage(const TRectF& ABounds, QColor AColor) {
  const int width = std::max(1, static_cast<int>(std::lround(ABounds.Right - ABounds.Left)));
  const int height = std::max(1, static_cast<int>(std::lround(ABounds.Bottom - ABounds.Top)));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(AColor);
  return image;
}

void TdxRulerPainterBase::Initialize() {
  FForeColor = FPalette.color(QPalette::WindowText);
  if (TdxRulerViewInfoBase* viewInfo = FRuler->ViewInfo()) {
    FHalfTickImage = GenerateImage(viewInfo->DisplayHalfTickBounds(), FForeColor);
    FQuarterTickImage = GenerateImage(viewInfo->DisplayQuarterTickBounds(), FForeColor);
  }
}

void TdxRulerPainterBase::DrawBackground(QPainter& APainter, const QRect& AClientRect) const {
  APainter.fillRect(AClientRect, ControlColor());
}

void TdxRulerPainterBase::DrawClientBackground(QPainter& APainter, const TRect& ARect) const {
  APainter.fillRect(RulerToQRect(ARect), InactiveAreaColor());
}

void TdxRulerPainterBase::DrawActiveArea(QPainter& APainter, const TRectF& ARect) const {
  APainter.fillRect(RulerRoundedQRect(ARect), ActiveAreaColor());
}

void TdxRulerPainterBase::DrawSpaceArea(QPainter& APainter, const TRectF& ARect) const {
  APainter.fillRect(RulerRoundedQRect(ARect), ControlColor());
}

// TdxHorizontalRulerColorBasedPainter

TdxHorizontalRulerColorBasedPainter::TdxHorizontalRulerColorBasedPainter(TdxHorizontalRulerControl* ARuler,
                                                                         const QPalette& APalette,
                                                                         const QFont& ATickMarkFont)
    : TdxRulerPainterBase(ARuler, APalette, ATickMarkFont), FHorizontalRuler(ARuler) {}

void TdxHorizontalRulerColorBasedPainter::Initialize() {
  TdxRulerPainterBase::Initialize();
  FElementPainter = std::make_unique<TdxColorBasedRulerElementPainter>(FHorizontalRuler, GetForeColor());
  if (TdxHorizontalRulerViewInfo* viewInfo = FHorizontalRuler->HorizontalViewInfo())
    FDefaultTabImage = GenerateImage(FRuler->LayoutUnitsToPixels(TRectF{
                                         0, 0, 1, static_cast<float>(viewInfo->DefaultTabBounds().Height())}),
                                     DefaultTabColor());
}

void TdxHorizontalRulerColorBasedPainter::Draw(QPainter& APainter) {
  if (!FRuler->CaretPlace().Resolved || !FRuler->ViewInfo()) return;
  APainter.save();
  APainter.translate(FRuler->LayoutUnitsToPixelsX(FRuler->Owner()->ViewBoundsOrigin().X), 0);
  DrawRulerBody(APainter);
  APainter.restore();
}

void TdxHorizontalRulerColorBasedPainter::DrawRulerBody(QPainter& APainter) {
  TdxHorizontalRulerViewInfo& viewInfo = *FHorizontalRuler->HorizontalViewInfo();
  DrawClientBackground(APainter, viewInfo.DisplayClientBounds());
  for (const TRectF& area : viewInfo.DisplayActiveAreaCollection()) DrawActiveArea(APainter, area);
  APainter.setFont(FTickMarkFont);
  APainter.setPen(GetForeColor());
  for (const auto& tickmark : viewInfo.RulerTickmarks()) {
    const TRectF& display = tickmark->DisplayBounds();
    if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tickmark.get())) {
      APainter.drawText(QPointF(display.Left, display.Top + QFontMetricsF(FTickMarkFont).ascent()),
                        RulerToQString(number->Number()));
      continue;
    }
    const QImage& image =
        tickmark->RulerTickmarkType() == TdxRulerTickmarkType::HalfTick ? FHalfTickImage : FQuarterTickImage;
    APainter.drawImage(
        QPoint(static_cast<int>(std::trunc(display.Left)), static_cast<int>(std::trunc(display.Top))), image);
  }
  for (const TRectF& space : viewInfo.DisplaySpaceAreaCollection()) DrawSpaceArea(APainter, space);
  for (const TRect& tab : viewInfo.DisplayDefaultTabsCollection())
    APainter.drawImage(QPoint(tab.Left, tab.Top), FDefaultTabImage);
  for (const auto& zone : viewInfo.HotZones())
    if (const QImage* image = FElementPainter->GetImage(*zone))
      APainter.drawImage(RulerToQRect(zone->DisplayBounds()), *image);
}

void TdxHorizontalRulerColorBasedPainter::DrawTabTypeToggle(QPainter& APainter) {
  TdxHorizontalRulerViewInfo* viewInfo = FHorizontalRuler->HorizontalViewInfo();
  if (!viewInfo || !viewInfo->TabTypeToggleHotZone() || !viewInfo->TabTypeToggleBackground()) return;
  APainter.fillRect(RulerToQRect(viewInfo->TabTypeToggleBackground()->Bounds()), ControlColor());
  const QRect frame = RulerToQRect(viewInfo->TabTypeToggleHotZone()->DisplayBounds()).adjusted(-1, -1, 1, 1);
  APainter.setPen(QPen(TabTypeToggleBorderColor(), 1));
  APainter.setBrush(ControlColor());
  APainter.drawRect(frame);
  if (TdxRulerHotZone* current = viewInfo->TabTypeToggleHotZone()->HotZone())
    if (const QImage* image = FElementPainter->GetImage(*current)) {
      const TRect& bounds = viewInfo->TabTypeToggleHotZone()->HotZoneBounds();
      APainter.drawImage(QPoint(bounds.Left, bounds.Top), *image);
    }
}

// TdxVerticalRulerColorBasedPainter

TdxVerticalRulerColorBasedPainter::TdxVerticalRulerColorBasedPainter(TdxVerticalRulerControl* ARuler,
                                                                     const QPalette& APalette,
                                                                     const QFont& ATickMarkFont)
    : TdxRulerPainterBase(ARuler, APalette, ATickMarkFont), FVerticalRuler(ARuler) {}

void TdxVerticalRulerColorBasedPainter::Draw(QPainter& APainter) {
  if (!FRuler->CaretPlace().Resolved || !FRuler->ViewInfo()) return;
  TdxRulerViewInfoBase& viewInfo = *FVerticalRuler->ViewInfo();
  APainter.save();
  APainter.translate(0, FRuler->LayoutUnitsToPixelsY(FRuler->Owner()->ViewBoundsOrigin().Y +
                                                     FRuler->CaretPlace().PageClientBounds.Top));
  DrawClientBackground(APainter, viewInfo.DisplayClientBounds());
  for (const TRectF& area : viewInfo.DisplayActiveAreaCollection()) DrawActiveArea(APainter, area);
  APainter.setFont(FTickMarkFont);
  APainter.setPen(GetForeColor());
  for (const auto& tickmark : viewInfo.RulerTickmarks()) {
    const TRectF& display = tickmark->DisplayBounds();
    if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tickmark.get())) {
      // Read from the bottom up: the text turns by 270 degrees about its box.
      const QRect box = RulerRoundedQRect(display);
      APainter.save();
      APainter.translate(box.left(), box.bottom() + 1);
      APainter.rotate(270);
      APainter.drawText(QRect(0, 0, box.height(), box.width()), Qt::AlignLeft | Qt::AlignTop,
                        RulerToQString(number->Number()));
      APainter.restore();
      continue;
    }
    const QImage& image =
        tickmark->RulerTickmarkType() == TdxRulerTickmarkType::HalfTick ? FHalfTickImage : FQuarterTickImage;
    APainter.drawImage(
        QPoint(static_cast<int>(std::trunc(display.Left)), static_cast<int>(std::trunc(display.Top))), image);
  }
  // Only the table rows show; the margins are the edges of the active area.
  for (const auto& zone : viewInfo.HotZones())
    if (zone->Kind() == TdxRulerHotZoneKind::VerticalTable && zone->Visible())
      APainter.fillRect(RulerToQRect(zone->DisplayBounds()), TableMarkerColor());
  APainter.restore();
}
