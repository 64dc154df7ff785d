/*
 * Fills a combo box with named colours, each with a swatch and its engine colour as item data, so
 * Color() and SetColor() work on that data and not on names or positions. SetColor() appends a
 * colour it cannot find, and the item then stays in the list for later calls.
 */
#include "spreadsheet/ui/qt/ConditionalFormattingColorComboBox.h"

#include <QPixmap>
#include <array>

namespace {

struct TCfNamedColor {
  const char* Name;
  uint32_t Rgb;
};
constexpr std::array<TCfNamedColor, 16> kCfHtmlColors{{
    {"Black", 0x000000},
    {"Silver", 0xC0C0C0},
    {"Gray", 0x808080},
    {"White", 0xFFFFFF},
    {"Maroon", 0x800000},
    {"Red", 0xFF0000},
    {"Purple", 0x800080},
    {"Fuchsia", 0xFF00FF},
    {"Green", 0x008000},
    {"Lime", 0x00FF00},
    {"Olive", 0x808000},
    {"Yellow", 0xFFFF00},
    {"Navy", 0x000080},
    {"Blue", 0x0000FF},
    {"Teal", 0x008080},
    {"Aqua", 0x00FFFF},
}};

// Swaps the red and blue bytes and leaves green in place: Maroon, 0x800000 in the table, becomes
// 0x000080.
TColor CfColorFromRgb(uint32_t ARgb) {
  return static_cast<TColor>(((ARgb >> 16) & 0xFF) | (ARgb & 0xFF00) | ((ARgb & 0xFF) << 16));
}

QIcon CfSwatch(TColor AColor) {
  QPixmap pixmap(16, 12);
  pixmap.fill(QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF));
  return QIcon(pixmap);
}

}  // namespace

TdxSpreadSheetConditionalFormattingColorComboBox::TdxSpreadSheetConditionalFormattingColorComboBox(
    QWidget* AParent)
    : QComboBox(AParent) {
  for (const TCfNamedColor& color : kCfHtmlColors) {
    const TColor value = CfColorFromRgb(color.Rgb);
    addItem(CfSwatch(value), QString::fromLatin1(color.Name), QVariant(static_cast<int>(value)));
  }
}

TColor TdxSpreadSheetConditionalFormattingColorComboBox::Color() const {
  return currentIndex() < 0 ? clNone : static_cast<TColor>(currentData().toInt());
}

void TdxSpreadSheetConditionalFormattingColorComboBox::SetColor(TColor AColor) {
  // A value with bits above the low 24 is no plain colour either and clears the selection; Color()
  // then returns clNone.
  if (AColor == clNone || AColor == clDefault || (AColor & ~0xFFFFFF) != 0) {
    setCurrentIndex(-1);
    return;
  }
  int index = findData(QVariant(static_cast<int>(AColor)));
  if (index < 0) {
    // The code is written red first: 0x0000C0 is listed as "#C00000".
    addItem(CfSwatch(AColor),
            QStringLiteral("#%1%2%3")
                .arg(AColor & 0xFF, 2, 16, QLatin1Char('0'))
                .arg((AColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                .arg((AColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                .toUpper(),
            QVariant(static_cast<int>(AColor)));
    index = count() - 1;
  }
  setCurrentIndex(index);
}
