#include "richedit/control/qt/BorderLineWeightComboBox.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <memory>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/qt/ScreenPainter.h"

namespace {

// The sample stands to the right of the text, in the list and in the box.
class TBorderLineWeightItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    AOption->decorationPosition = QStyleOptionViewItem::Right;
  }
};

QImage BorderLineWeightSample(const TdxBorderInfo& ABorder, const TdxDocumentModelUnitConverter& AConverter) {
  QImage image(TdxBorderLineWeightComboBox::ImageWidth, TdxBorderLineWeightComboBox::ImageHeight,
               QImage::Format_ARGB32);
  image.setDotsPerMeterX(3780);  // drawn at 96 dpi, as the list shows it
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  DrawBorderLineItem(ABorder, painter, TRect{0, 0, image.width(), image.height()}, AConverter, 0xFF000000u,
                     0xFFFFFFFFu);
  painter.end();
  return image;
}

}  // namespace

void DrawBorderLineItem(const TdxBorderInfo& ABorder, QPainter& APainter, const TRect& ABounds,
                        const TdxDocumentModelUnitConverter& AConverter, TdxAlphaColor AForeColor,
                        TdxAlphaColor ABackColor) {
  if (ABounds.IsEmpty()) return;
  // Layout units are the device's pixels here.
  const float dpi = APainter.device() && APainter.device()->logicalDpiY() > 0
                        ? static_cast<float>(APainter.device()->logicalDpiY())
                        : 96.0f;
  TdxRichEditQtPainter painter(APainter, dpi);
  painter.FillRectangle(ABackColor, ABounds);
  const TdxBorderLineStyle style = ABorder.Style();
  if (style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
      style == TdxBorderLineStyle::Disabled)
    return;
  const std::unique_ptr<TdxDocumentLayoutUnitConverter> pixels =
      TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, dpi);
  TdxRichEditHorizontalPatternLinePainter horizontal(&painter, pixels.get());
  TdxRichEditVerticalPatternLinePainter vertical(&painter, pixels.get());
  TdxGraphicsPainterWrapper wrapper(&painter, &horizontal, &vertical);
  static const TdxTableBorderCalculator calculator;
  const float actual = static_cast<float>(std::max(0, calculator.GetActualWidth(&ABorder)));
  const float height = static_cast<float>(ABounds.Bottom - ABounds.Top);
  const float width = std::min(height, std::max(1.0f, AConverter.ModelUnitsToPixelsF(actual, dpi)));
  const std::vector<float> compound = calculator.GetDrawingCompoundArray(&ABorder);
  std::unique_ptr<TdxTableBorderPainter> border;
  if (compound.size() == 4)
    border = std::make_unique<TdxDoubleBorderPainter>(&wrapper, width, compound);
  else if (compound.size() == 6)
    border = std::make_unique<TdxTripleBorderPainter>(&wrapper, width, compound);
  else {
    // Dotted, dashed and wavy lines show their pattern, as the table borders of a page do.
    static const TdxBorderLineRepository lines;
    TdxUnderline* line = style == TdxBorderLineStyle::Single ? nullptr : lines.GetCharacterLineByType(style);
    border = std::make_unique<TdxSingleBorderPainter>(&wrapper, line, width);
  }
  const float top = static_cast<float>(ABounds.Top) + (height - width) / 2;
  border->DrawHorizontalBorder(AForeColor, {static_cast<float>(ABounds.Left) + 2, top},
                               static_cast<float>(ABounds.Right - ABounds.Left) - 4);
}

TdxBorderLineWeightComboBox::TdxBorderLineWeightComboBox(QWidget* AParent) : QComboBox(AParent) {
  setIconSize(QSize(ImageWidth, ImageHeight));
  setItemDelegate(new TBorderLineWeightItemDelegate(this));  // owned by the box
}

void TdxBorderLineWeightComboBox::PopulateItems(TdxBorderLineStyle AStyle, TdxAlphaColor AColor,
                                                const std::vector<float>& AWeights,
                                                const TdxDocumentModelUnitConverter& AConverter) {
  const String suffix = platform::GetResourceString(sdxRichEditUnitsPoints);
  TdxBorderInfo border;
  border.SetStyle(AStyle);
  border.SetColor(AColor);
  std::vector<QImage> images;
  clear();
  FImages.clear();
  for (float weight : AWeights) {
    const int64_t rounded =
        platform::RoundHalfEven(static_cast<double>(AConverter.PointsToModelUnitsF(weight)));
    const auto width = static_cast<int32_t>(std::clamp<int64_t>(rounded, 1, INT32_MAX));
    border.SetWidth(width);
    FImages.push_back(BorderLineWeightSample(border, AConverter));
    // Seven significant digits, what a single-precision weight holds: 0.01 pt reads "0.01", not
    // the digits of its binary neighbour.
    const String description = platform::Format(u"%.7g %s", {static_cast<double>(weight), suffix});
    addItem(QIcon(QPixmap::fromImage(FImages.back())),
            QString::fromUtf16(description.data(), static_cast<qsizetype>(description.size())));
    setItemData(count() - 1, width, ValueRole);
    setItemData(count() - 1, static_cast<int>(FImages.size()) - 1, ImageIndexRole);
  }
}

void TdxBorderLineWeightComboBox::SetValue(int32_t AValue) { setCurrentIndex(findData(AValue, ValueRole)); }
