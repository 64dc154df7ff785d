#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

class TdxSpreadSheetCustomFiler;
class TdxSpreadSheetTableItems;

// Conversions between pixels (96 per inch) and physical units. Integer results are rounded
// with halves to the even neighbour.
class TdxValueUnitsHelper {
 public:
  static double PixelsToInchesF(double APixels) { return APixels / 96; }
  static int32_t InchesToPixelsF(double AInches);
  static double PixelsToPoints(double APixels) { return APixels * 0.75; }
  static int32_t PointsToPixels(double APoints);
  // A number with the unit "mm", "cm", "pt" or "in" (case-sensitive) in pixels; another or no
  // unit gives 0. Raises platform::ConvertException when the number part is no number.
  static double ValueToPixelsF(const String& AText);
  static double ValueToInchesF(const String& AText) { return PixelsToInchesF(ValueToPixelsF(AText)); }
};

class TdxSpreadSheetColorHelper {
 public:
  // The tint rule of workbook colours: the lightness moves towards white (tint > 0) or black
  // (tint < 0); hue and saturation stay.
  static TColor ApplyTint(TColor AColor, double ATint);
};

// The formulas of one reading of a file. One that cannot be used (a text that does not parse, a
// formula over the limits) costs only itself: its cell keeps the value the file gave (or, without
// one, the formula text, so that nothing of the file is lost), a warning "The "%s" formula is
// invalid" is reported through the reader and the load goes on. A reader error still ends it.
class TdxSpreadSheetReaderFormulaAsTextInfoList : public TdxSpreadSheetFormulaAsTextInfoList {
 public:
  TdxSpreadSheetReaderFormulaAsTextInfoList(TdxSpreadSheetCustomFiler* AReader,
                                            TdxCustomSpreadSheet* ASpreadSheet)
      : TdxSpreadSheetFormulaAsTextInfoList(ASpreadSheet), FReader(AReader) {}

 protected:
  void ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo, TdxSpreadSheetFormulaParser& AParser) override;
  TdxSpreadSheetCustomFiler* Reader() const { return FReader; }

 private:
  TdxSpreadSheetCustomFiler* FReader;  // not owned
};

// The column-width converter of a read or write: measures with the installed font metrics and,
// where the program runs without a graphics layer (batch conversion, tests), with the standard
// proportions of the default font so that widths still convert.
std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> dxCreateColumnWidthHelper(
    const TdxSpreadSheetColumnWidthFont& AFont);

// Column widths of workbooks that LibreOffice wrote. It stores a width in characters as its
// width in twips over the default font's digit advance, measured in whole twips, and shows the
// column at that many twips; the rule above, built on a whole-pixel digit and 5 pixels of
// padding, makes those columns several pixels narrower than LibreOffice shows them (its default
// column of 11.535 characters is 85 pixels, not 81), and dates in them no longer fit.
class TdxSpreadSheetTwipsDigitColumnWidths {
 public:
  // ADigitTwips <= 0: the widest digit of AFont is measured on first use.
  explicit TdxSpreadSheetTwipsDigitColumnWidths(const TdxSpreadSheetColumnWidthFont& AFont,
                                                int32_t ADigitTwips = 0)
      : FFont(AFont), FDigitTwips(ADigitTwips) {}
  // The advance of the widest of "0".."9" at the font's size, in whole twips; where no font can
  // be measured, 11 twips per point of size, as LibreOffice assumes then.
  int32_t DigitTwips();
  // A width in characters (clamped to 0..255) in pixels at 96 per inch.
  int32_t CharsToPixels(double AChars);

 private:
  TdxSpreadSheetColumnWidthFont FFont;
  int32_t FDigitTwips;
};

// Outline groups from the outline level a file gives each row or column (pairs of index and
// level, any order): every run of neighbouring items at a level or deeper becomes one group,
// outer levels first so that deeper runs nest inside them. ALevels is sorted in place.
void dxSpreadSheetApplyOutlineLevels(TdxSpreadSheetTableItems& AItems,
                                     std::vector<std::pair<int32_t, int32_t>>& ALevels);
