#include "spreadsheet/model/ExcelColumnWidthHelper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

namespace {

std::mutex gMetricsLock;
std::shared_ptr<IdxSpreadSheetFontMetrics> gMetrics;

}  // namespace

void dxSpreadSheetSetFontMetrics(std::shared_ptr<IdxSpreadSheetFontMetrics> AMetrics) {
  std::lock_guard<std::mutex> lock(gMetricsLock);
  gMetrics = std::move(AMetrics);
}

std::shared_ptr<IdxSpreadSheetFontMetrics> dxSpreadSheetFontMetrics() {
  std::lock_guard<std::mutex> lock(gMetricsLock);
  return gMetrics;
}

TdxSpreadSheetExcelColumnWidthHelper::TdxSpreadSheetExcelColumnWidthHelper(
    std::shared_ptr<IdxSpreadSheetFontMetrics> AMetrics)
    : FMetrics(std::move(AMetrics)) {}

void TdxSpreadSheetExcelColumnWidthHelper::SetFont(const TdxSpreadSheetColumnWidthFont& AFont) {
  if (FFont == AFont) return;
  FFont = AFont;
  FMaxDigitWidth = 0;
  FTwoSpaceWidth = 0;
}

IdxSpreadSheetFontMetrics& TdxSpreadSheetExcelColumnWidthHelper::Metrics() {
  if (!FMetrics) FMetrics = dxSpreadSheetFontMetrics();
  if (!FMetrics)
    throw platform::InvalidOperationException(u"No font metrics are available to measure column widths");
  return *FMetrics;
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::MaxDigitWidth() {
  // Every conversion divides by it: a font that measures no width counts as one pixel wide.
  if (FMaxDigitWidth == 0) FMaxDigitWidth = std::max(Metrics().MaxDigitWidth(FFont, PixelsPerInch), 1);
  return FMaxDigitWidth;
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::TwoSpaceWidth() {
  if (FTwoSpaceWidth == 0) FTwoSpaceWidth = std::max(Metrics().TextHeight(FFont, PixelsPerInch), 1);
  return FTwoSpaceWidth;
}

double TdxSpreadSheetExcelColumnWidthHelper::CharsNumberToWidth(double ACharsNumber) {
  const double mdw = MaxDigitWidth();
  return static_cast<double>(platform::Trunc((mdw * ACharsNumber + 5) / mdw * 256)) / 256;
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::WidthToPixels(double AWidth) {
  const double mdw = MaxDigitWidth();
  const double pixels = (static_cast<double>(platform::Trunc(128 / mdw)) + AWidth * 256) / 256 * mdw;
  return platform::TruncToInt32(pixels);
}

double TdxSpreadSheetExcelColumnWidthHelper::WidthToCharsNumber(double AWidth) {
  const double mdw = MaxDigitWidth();
  return static_cast<double>(platform::Trunc((WidthToPixels(AWidth) - 5) / mdw * 100 + 0.5)) / 100;
}

double TdxSpreadSheetExcelColumnWidthHelper::PixelsToWidth(int32_t APixels) {
  return CharsNumberToWidth((static_cast<double>(APixels) - 5) / MaxDigitWidth());
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::CharsNumberToPixels(double ACharsNumber) {
  return WidthToPixels(CharsNumberToWidth(ACharsNumber));
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::PixelsToCharsNumber(int32_t APixels) {
  return static_cast<int32_t>(platform::Trunc(WidthToCharsNumber(PixelsToWidth(APixels))));
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::PixelsToSpacesNumber(int32_t APixels) {
  return static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(APixels) * 2 / TwoSpaceWidth()));
}

int32_t TdxSpreadSheetExcelColumnWidthHelper::SpacesNumberToPixels(int32_t ASpaceNumber) {
  return static_cast<int32_t>(
      platform::RoundHalfEven(static_cast<double>(ASpaceNumber) * TwoSpaceWidth() / 2));
}
