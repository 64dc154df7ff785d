#pragma once

#include <QComboBox>
#include <QImage>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/formatting/BorderInfo.h"

class QPainter;
class TdxDocumentModelUnitConverter;

// A sample of a border line: ABounds (device pixels) filled with ABackColor and the line of the
// border's style, colour-independent in AForeColor and as wide as the border is at the device's
// resolution (a non-zero width at least one pixel), across the middle.
void DrawBorderLineItem(const TdxBorderInfo& ABorder, QPainter& APainter, const TRect& ABounds,
                        const TdxDocumentModelUnitConverter& AConverter, TdxAlphaColor AForeColor,
                        TdxAlphaColor ABackColor);

// The line-weight editor of the border dialogs: one item per weight, its sample drawn to the
// right of its width in points.
class TdxBorderLineWeightComboBox : public QComboBox {
 public:
  static constexpr int ImageWidth = 48;
  static constexpr int ImageHeight = 16;
  // The item's width in model units, under Qt::UserRole.
  static constexpr int ValueRole = Qt::UserRole;
  // The index of its sample in Images(), under Qt::UserRole + 1.
  static constexpr int ImageIndexRole = Qt::UserRole + 1;

  explicit TdxBorderLineWeightComboBox(QWidget* AParent = nullptr);

  // Replaces the items and their samples: one per weight (points), in order, its value the
  // weight in model units to the nearest integer (halves to even), at least 1.
  void PopulateItems(TdxBorderLineStyle AStyle, TdxAlphaColor AColor, const std::vector<float>& AWeights,
                     const TdxDocumentModelUnitConverter& AConverter);
  const std::vector<QImage>& Images() const { return FImages; }
  int32_t ItemValue(int AIndex) const { return itemData(AIndex, ValueRole).toInt(); }
  // The value of the item shown; 0 without one.
  int32_t Value() const { return currentIndex() < 0 ? 0 : ItemValue(currentIndex()); }
  // Selects the item with that width; a width no item has selects none.
  void SetValue(int32_t AValue);

 private:
  std::vector<QImage> FImages;  // one per item, owned here
};
