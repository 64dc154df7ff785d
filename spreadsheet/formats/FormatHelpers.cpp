#include "spreadsheet/formats/FormatHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/HslColor.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

void TdxSpreadSheetReaderFormulaAsTextInfoList::ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo,
                                                            TdxSpreadSheetFormulaParser& AParser) {
  try {
    AInfo.ResolveReferences(AParser);
  } catch (const EdxSpreadSheetReaderError&) {
    throw;
  } catch (const platform::Exception&) {
    if (AInfo.Cell->IsEmpty()) AInfo.Cell->SetAsString(AInfo.Formula);
    FReader->DoErrorFmt(platform::GetResourceString(sdxErrorInvalidFormula), {AInfo.Formula},
                        TdxSpreadSheetMessageType::ssmtWarning);
  }
}

int32_t TdxValueUnitsHelper::InchesToPixelsF(double AInches) { return platform::RoundToInt32(AInches * 96); }

int32_t TdxValueUnitsHelper::PointsToPixels(double APoints) {
  if (!std::isfinite(APoints)) return 0;
  return platform::RoundToInt32(std::clamp(APoints / 0.75, -1e9, 1e9));
}

double TdxValueUnitsHelper::ValueToPixelsF(const String& AText) {
  const size_t last = AText.find_last_of(u"0123456789.");
  if (last == String::npos) return 0;
  const std::string number = platform::StringToAscii(StringView(AText).substr(0, last + 1));
  const String unit = AText.substr(last + 1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size())
    throw platform::ConvertException(u"'" + AText + u"' is not a valid floating point value");
  if (unit == u"mm") return value / 25.4 * 96;
  if (unit == u"cm") return value / 2.54 * 96;
  if (unit == u"pt") return value / 72 * 96;
  if (unit == u"in") return value * 96;
  return 0;
}

TColor TdxSpreadSheetColorHelper::ApplyTint(TColor AColor, double ATint) {
  if (ATint == 0 || AColor == clNone || AColor == clDefault || AColor < 0) return AColor;
  TdxHslColor hsl = ColorToHsl(AColor);
  hsl.L = std::clamp(ATint < 0 ? hsl.L * (1 + ATint) : hsl.L * (1 - ATint) + ATint, 0.0, 1.0);
  return HslToColor(hsl);
}

namespace {

// Digit width and line height of a font in proportion to its size, as the default sans-serif
// fonts of workbooks measure them.
class TdxProportionalFontMetrics : public IdxSpreadSheetFontMetrics {
 public:
  int32_t MaxDigitWidth(const TdxSpreadSheetColumnWidthFont& AFont, int32_t APixelsPerInch) override {
    return std::max<int32_t>(1, static_cast<int32_t>(AFont.Size * APixelsPerInch / 72.0 * 0.5 + 0.5));
  }
  int32_t TextHeight(const TdxSpreadSheetColumnWidthFont& AFont, int32_t APixelsPerInch) override {
    return std::max<int32_t>(1, static_cast<int32_t>(AFont.Size * APixelsPerInch / 72.0 * 1.25 + 0.5));
  }
};

}  // namespace

std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> dxCreateColumnWidthHelper(
    const TdxSpreadSheetColumnWidthFont& AFont) {
  std::shared_ptr<IdxSpreadSheetFontMetrics> metrics = dxSpreadSheetFontMetrics();
  if (!metrics) metrics = std::make_shared<TdxProportionalFontMetrics>();
  auto helper = std::make_unique<TdxSpreadSheetExcelColumnWidthHelper>(std::move(metrics));
  helper->SetFont(AFont);
  return helper;
}

int32_t TdxSpreadSheetTwipsDigitColumnWidths::DigitTwips() {
  if (FDigitTwips > 0) return FDigitTwips;
  const int32_t size = std::clamp(FFont.Size > 0 ? FFont.Size : 10, 1, 409);
  double widest = 0;
  try {
    platform::EnsureGuiApplication();
    // At 1440 dots per inch a pixel is a twip.
    const platform::Font font(FFont.Name, size, FFont.Bold, FFont.Italic, 1440);
    for (Char digit = u'0'; digit <= u'9'; ++digit)
      widest = std::max(widest, font.TextWidth(String(1, digit)));
  } catch (const std::exception&) {
    widest = 0;  // no text engine: the assumed advance below
  }
  const int64_t twips = platform::RoundHalfEven(widest);
  FDigitTwips = twips > 0 && twips <= 20000 ? static_cast<int32_t>(twips) : 11 * size;
  return FDigitTwips;
}

int32_t TdxSpreadSheetTwipsDigitColumnWidths::CharsToPixels(double AChars) {
  const double chars = std::isfinite(AChars) ? std::clamp(AChars, 0.0, 255.0) : 0.0;
  return static_cast<int32_t>(platform::RoundHalfEven(chars * DigitTwips() / 15));
}

void dxSpreadSheetApplyOutlineLevels(TdxSpreadSheetTableItems& AItems,
                                     std::vector<std::pair<int32_t, int32_t>>& ALevels) {
  if (ALevels.empty()) return;
  std::sort(ALevels.begin(), ALevels.end());
  TdxSpreadSheetTableItemGroups& groups = AItems.Groups();
  groups.BeginUpdate();
  try {
    for (int32_t level = 1; level <= TdxSpreadSheetTableItemGroup::MaxOutlineLevelCount; ++level) {
      size_t at = 0;
      while (at < ALevels.size()) {
        if (ALevels[at].second < level) {
          ++at;
          continue;
        }
        size_t end = at + 1;
        while (end < ALevels.size() && ALevels[end].second >= level &&
               ALevels[end].first <= ALevels[end - 1].first + 1)
          ++end;
        groups.Add(ALevels[at].first, ALevels[end - 1].first);
        at = end;
      }
    }
  } catch (...) {
    groups.EndUpdate();
    throw;
  }
  groups.EndUpdate();
}
