/*
 * Paints the small picture for a gallery item, picking the painter by the gallery's class. The
 * rule galleries are drawn from the item's number, while icon sets are copied from a shared
 * preview list by image index. An item that has no colours or no preview gets a null icon.
 */
#include "spreadsheet/ui/qt/ConditionalFormattingGalleryPictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"

namespace {

constexpr int kCfPictureSize = 32;

QColor CfQColor(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// A value that is not numeric gives -1, which matches none of the item numbers tested in
// TopBottomPicture.
int32_t CfItemNumber(const TdxActionGalleryItem& AItem) {
  return AItem.Value.IsNumeric() ? static_cast<int32_t>(AItem.Value.ToInt64()) : -1;
}

QPixmap CfBlank() {
  QPixmap pixmap(kCfPictureSize, kCfPictureSize);
  pixmap.fill(Qt::white);
  return pixmap;
}

// Four rows of cells, the highlighted ones light yellow, with a line for the average.
QIcon TopBottomPicture(int32_t AItem) {
  QPixmap pixmap = CfBlank();
  QPainter painter(&pixmap);
  const QColor highlight(255, 255, 156);
  for (int row = 0; row < 4; ++row) {
    bool marked = false;
    // Items 0, 1 and 4 mark the upper two rows, items 2, 3 and 5 the lower two. The third test
    // then narrows items 1 and 3 to the outermost row: item 1 keeps row 0 and item 3 keeps row 3.
    if (AItem == 0 || AItem == 1 || AItem == 4) marked = row < 2;
    if (AItem == 2 || AItem == 3 || AItem == 5) marked = row >= 2;
    if (AItem == 1 || AItem == 3) marked = marked && (row == 0 || row == 3);
    const QRect cell(4, 2 + row * 7, 24, 7);
    painter.fillRect(cell, marked ? highlight : QColor(Qt::white));
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(cell);
  }
  // The average line lies at y = 16, the border between rows 1 and 2 (2 + 2 * 7), so it parts the
  // marked half from the plain one.
  if (AItem >= 4) {
    painter.setPen(QPen(QColor(192, 0, 0), 2));
    painter.drawLine(2, 16, 30, 16);
  }
  return QIcon(pixmap);
}

QIcon ColorScalePicture(int32_t AItem) {
  const std::vector<TColor> colors = TdxSpreadSheetConditionalFormattingColorScalesGallery::ItemColors(AItem);
  if (colors.empty()) return QIcon();
  QPixmap pixmap = CfBlank();
  QPainter painter(&pixmap);
  QLinearGradient gradient(0, 2, 0, kCfPictureSize - 2);
  // The stops are spread evenly over the height: three colours land at 0, 0.5 and 1, two at 0 and
  // 1.
  for (size_t i = 0; i < colors.size(); ++i)
    gradient.setColorAt(static_cast<double>(i) / static_cast<double>(colors.size() - 1), CfQColor(colors[i]));
  painter.fillRect(QRect(4, 2, 24, 28), gradient);
  painter.setPen(QColor(160, 160, 160));
  for (int row = 0; row < 4; ++row) painter.drawRect(QRect(4, 2 + row * 7, 24, 7));
  return QIcon(pixmap);
}

QIcon DataBarPicture(int32_t AItem) {
  const TColor color = TdxSpreadSheetConditionalFormattingDataBarsGallery::ItemColor(AItem);
  if (color == clNone) return QIcon();
  QPixmap pixmap = CfBlank();
  QPainter painter(&pixmap);
  const int widths[4] = {22, 12, 17, 7};
  for (int row = 0; row < 4; ++row) {
    const QRect bar(4, 3 + row * 7, widths[row], 5);
    // Items 0 to 5 fade from the colour to white, later ones are filled solid. The outline has the
    // full colour in both cases, so the faded end of a bar stays visible.
    if (AItem < 6) {
      QLinearGradient gradient(bar.topLeft(), bar.topRight());
      gradient.setColorAt(0, CfQColor(color));
      gradient.setColorAt(1, Qt::white);
      painter.fillRect(bar, gradient);
    } else {
      painter.fillRect(bar, CfQColor(color));
    }
    painter.setPen(CfQColor(color));
    painter.drawRect(bar);
  }
  return QIcon(pixmap);
}

QIcon IconSetPicture(int32_t AImageIndex) {
  TdxSpreadSheetConditionalFormattingImageList& previews =
      GetSharedConditionalFormattingIconSet().PresetPreviews();
  // The index is checked first because the loops below read pixels of that image directly.
  if (AImageIndex < 0 || AImageIndex >= previews.Count()) return QIcon();
  QImage image(previews.Width(), previews.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < previews.Height(); ++y)
    for (int32_t x = 0; x < previews.Width(); ++x) image.setPixel(x, y, previews.Pixel(AImageIndex, x, y));
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Icon sets pass ImageIndex, the position in the preview list; the other galleries pass the number
// held in the item's value.
QIcon dxSpreadSheetConditionalFormattingGalleryPicture(const TdxBasicAction& AGallery,
                                                       const TdxActionGalleryItem& AItem) {
  if (dynamic_cast<const TdxSpreadSheetConditionalFormattingTopBottomRulesGallery*>(&AGallery) != nullptr)
    return TopBottomPicture(CfItemNumber(AItem));
  if (dynamic_cast<const TdxSpreadSheetConditionalFormattingColorScalesGallery*>(&AGallery) != nullptr)
    return ColorScalePicture(CfItemNumber(AItem));
  if (dynamic_cast<const TdxSpreadSheetConditionalFormattingDataBarsGallery*>(&AGallery) != nullptr)
    return DataBarPicture(CfItemNumber(AItem));
  if (dynamic_cast<const TdxSpreadSheetConditionalFormattingIconSetsGallery*>(&AGallery) != nullptr)
    return IconSetPicture(AItem.ImageIndex);
  return QIcon();
}
