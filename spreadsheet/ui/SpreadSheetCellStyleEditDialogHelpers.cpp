#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogHelpers.h"

#include <cmath>

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "platform/text/Regex.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

const int32_t dxFontSizes[dxFontSizeCount] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

namespace {

using B = TdxSpreadSheetCellStyleEditDialogBorder;

// The number of characters after the last point; 0 without one.
int32_t DigitsAfterLastPoint(const String& ACode) {
  const size_t point = ACode.rfind(u'.');
  return point == String::npos ? 0 : static_cast<int32_t>(ACode.size() - point - 1);
}

// Whether APattern matches the whole code.
bool MatchesWhole(const platform::text::Regex& APattern, const String& ACode) {
  return APattern.IsMatch(ACode);
}

}  // namespace

// --- border infos and the preview ----------------------------------------------------------------

int32_t dxSpreadSheetBorderStyleThickness(TdxSpreadSheetCellBorderStyle AStyle) {
  using BS = TdxSpreadSheetCellBorderStyle;
  if (AStyle == BS::sscbsNone) return 0;
  if (AStyle == BS::sscbsThick || AStyle == BS::sscbsDouble) return 3;
  if (AStyle >= BS::sscbsMediumDashDotDot) return 2;
  return 1;
}

void TdxSpreadSheetCellStyleEditDialogBorderInfo::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  FOwner->Changed();
}

void TdxSpreadSheetCellStyleEditDialogBorderInfo::SetStyle(TdxSpreadSheetCellBorderStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  FOwner->Changed();
}

void TdxSpreadSheetCellStyleEditDialogBorderInfo::SetUndefined(bool AValue) {
  if (FUndefined == AValue) return;
  FUndefined = AValue;
  FOwner->Changed();
}

void TdxSpreadSheetCellStyleEditDialogBorderInfo::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  FOwner->Changed();
}

bool TdxSpreadSheetCellStyleEditDialogBorderInfo::Empty() const {
  return FColor == clNone || FStyle == TdxSpreadSheetCellBorderStyle::sscbsDefault ||
         FStyle == TdxSpreadSheetCellBorderStyle::sscbsNone;
}

int32_t TdxSpreadSheetCellStyleEditDialogBorderInfo::Thickness() const {
  return FUndefined ? 3 : dxSpreadSheetBorderStyleThickness(FStyle);
}

TdxSpreadSheetCellStyleEditDialogBordersPreview::TdxSpreadSheetCellStyleEditDialogBordersPreview() {
  for (auto& border : FBorders) border = std::make_unique<TdxSpreadSheetCellStyleEditDialogBorderInfo>(this);
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::SetBounds(const TRect& AValue) {
  if (FBounds == AValue) return;
  FBounds = AValue;
  Changed();
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::SetRightToLeft(bool AValue) {
  if (FRightToLeft == AValue) return;
  FRightToLeft = AValue;
  Changed();
}

bool TdxSpreadSheetCellStyleEditDialogBordersPreview::HasHorzInsideBorder() const {
  return FBorders[static_cast<size_t>(B::fcdbInsideHorizontal)]->Visible();
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::SetHasHorzInsideBorder(bool AValue) {
  GetBorderInfo(B::fcdbInsideHorizontal).SetVisible(AValue);
}

bool TdxSpreadSheetCellStyleEditDialogBordersPreview::HasVertInsideBorder() const {
  return FBorders[static_cast<size_t>(B::fcdbInsideVertical)]->Visible();
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::SetHasVertInsideBorder(bool AValue) {
  GetBorderInfo(B::fcdbInsideVertical).SetVisible(AValue);
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::Changed() {
  Calculate();
  OnChanged.Invoke();
}

void TdxSpreadSheetCellStyleEditDialogBordersPreview::Calculate() {
  const TRect content{FBounds.Left + 9, FBounds.Top + 9, FBounds.Right - 9, FBounds.Bottom - 9};
  auto strip = [&](B ABorder) -> TRect {
    const int32_t t = GetBorderInfo(ABorder).Thickness();
    switch (ABorder) {
      case B::fcdbLeft:
        return FRightToLeft ? TRect{content.Right - t, content.Top, content.Right, content.Bottom}
                            : TRect{content.Left, content.Top, content.Left + t, content.Bottom};
      case B::fcdbRight:
        return FRightToLeft ? TRect{content.Left, content.Top, content.Left + t, content.Bottom}
                            : TRect{content.Right - t, content.Top, content.Right, content.Bottom};
      case B::fcdbTop:
        return {content.Left, content.Top, content.Right, content.Top + t};
      case B::fcdbBottom:
        return {content.Left, content.Bottom - t, content.Right, content.Bottom};
      case B::fcdbInsideHorizontal: {
        const int32_t y = (content.Top + content.Bottom - t) / 2;
        return {content.Left, y, content.Right, y + t};
      }
      case B::fcdbInsideVertical: {
        const int32_t x = (content.Left + content.Right - t) / 2;
        return {x, content.Top, x + t, content.Bottom};
      }
    }
    return {};
  };
  for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i)
    FBorders[static_cast<size_t>(i)]->Bounds = strip(B(i));
  FTextCells.clear();
  const int32_t rows = HasHorzInsideBorder() ? 2 : 1;
  const int32_t columns = HasVertInsideBorder() ? 2 : 1;
  const int32_t height = static_cast<int32_t>(std::lround(content.Height() / static_cast<double>(rows)));
  const int32_t width = static_cast<int32_t>(std::lround(content.Width() / static_cast<double>(columns)));
  if (height <= 0 || width <= 0) return;
  for (int32_t y = content.Top; y < content.Bottom; y += height)
    for (int32_t x = content.Left; x < content.Right; x += width)
      FTextCells.push_back({x, y, x + width, y + height});
}

bool TdxSpreadSheetCellStyleEditDialogBordersPreview::HitTest(
    const TPoint& APoint, TdxSpreadSheetCellStyleEditDialogBorder& ABorder) const {
  for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i) {
    const TdxSpreadSheetCellStyleEditDialogBorderInfo& info = *FBorders[static_cast<size_t>(i)];
    if (!info.Visible()) continue;
    const TRect& r = info.Bounds;
    if (APoint.X >= r.Left - 8 && APoint.X < r.Right + 8 && APoint.Y >= r.Top - 8 &&
        APoint.Y < r.Bottom + 8) {
      ABorder = B(i);
      return true;
    }
  }
  return false;
}

// --- number formats ------------------------------------------------------------------------------

String TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::BuildCodeForNumber(int32_t ADecimalPlaces,
                                                                               bool AUseThousandSeparator) {
  String code = AUseThousandSeparator ? u"#,##0" : u"0";
  if (ADecimalPlaces > 0) code += u"." + String(static_cast<size_t>(ADecimalPlaces), u'0');
  return code;
}

String TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::BuildCodeForPercentage(int32_t ADecimalPlaces) {
  return BuildCodeForNumber(ADecimalPlaces, false) + u"%";
}

String TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::BuildCodeForScientific(int32_t ADecimalPlaces) {
  return BuildCodeForNumber(ADecimalPlaces, false) + u"E+00";
}

String TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::BuildCodeForCurrency(int32_t ADecimalPlaces,
                                                                                 const String& ASymbol,
                                                                                 uint32_t ALocaleID) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  String hex;
  do {
    hex.insert(hex.begin(), kHex[ALocaleID & 0xF]);
    ALocaleID >>= 4;
  } while (ALocaleID != 0);
  return u"[$" + ASymbol + u"-" + hex + u"]" + BuildCodeForNumber(ADecimalPlaces, true);
}

bool TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::IsGeneralCode(const String& ACode) {
  return ACode.empty() || platform::text::SameText(ACode, u"GENERAL");
}

bool TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::IsNumberCode(const String& ACode,
                                                                       int32_t& ADecimalPlaces,
                                                                       bool& AUseThousandSeparator) {
  static const platform::text::Regex kPattern(u"^(?:(#,##){0,1}0(\\.0+){0,1})\\z");
  if (!MatchesWhole(kPattern, ACode)) return false;
  AUseThousandSeparator = ACode.front() == u'#';
  ADecimalPlaces = DigitsAfterLastPoint(ACode);
  return true;
}

bool TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::IsPercentageCode(const String& ACode,
                                                                           int32_t& ADecimalPlaces) {
  static const platform::text::Regex kPattern(u"^(?:0(\\.0+){0,1}\\%)\\z");
  if (!MatchesWhole(kPattern, ACode)) return false;
  ADecimalPlaces = ACode.find(u'.') == String::npos ? 0 : DigitsAfterLastPoint(ACode) - 1;
  return true;
}

bool TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::IsScientificCode(const String& ACode,
                                                                           int32_t& ADecimalPlaces) {
  static const platform::text::Regex kPattern(u"^(?:0(\\.0+){0,1}E\\+00)\\z");
  if (!MatchesWhole(kPattern, ACode)) return false;
  ADecimalPlaces = ACode.find(u'.') == String::npos ? 0 : DigitsAfterLastPoint(ACode) - 4;
  return true;
}

bool TdxSpreadSheetCellStyleEditDialogNumberFormatHelper::IsCurrencyCode(const String& ACode,
                                                                         int32_t& ADecimalPlaces,
                                                                         String& ASymbol,
                                                                         uint32_t& ALocaleID) {
  bool separator = false;
  if (!ACode.empty() && ACode.front() == u'$') {
    ASymbol = u"$";
    ALocaleID = 0x0409;
    return IsNumberCode(ACode.substr(1), ADecimalPlaces, separator);
  }
  if (ACode.empty() || ACode.front() != u'[') return false;
  const size_t dash = ACode.find(u'-');
  const size_t close = ACode.find(u']');
  if (dash == String::npos || close == String::npos || dash > close) return false;
  const String hex = ACode.substr(dash + 1, close - dash - 1);
  // At most eight digits: a locale identifier is 32 bits, and a longer text is no number of ours.
  if (hex.empty() || hex.size() > 8) return false;
  uint32_t locale = 0;
  for (Char c : hex) {
    int32_t digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) return false;
    locale = locale * 16 + static_cast<uint32_t>(digit);
  }
  if (!IsNumberCode(ACode.substr(close + 1), ADecimalPlaces, separator)) return false;
  // "[$" opens a currency block as BuildCodeForCurrency writes it: its "$" is the block's marker,
  // not a part of the symbol, so that a built code reads back with the symbol it was built with.
  const size_t symbolStart = ACode.size() > 1 && ACode[1] == u'$' ? 2 : 1;
  ASymbol = dash >= symbolStart ? ACode.substr(symbolStart, dash - symbolStart) : String();
  ALocaleID = locale;
  return true;
}

// --- the dialog helper ---------------------------------------------------------------------------

TdxSpreadSheetCellStyleEditDialogBorder TdxSpreadSheetCellStyleEditDialogHelper::GetActualBorderType(
    TcxBorder ASide, int32_t ARow, int32_t AColumn, const TRect& AArea) {
  switch (ASide) {
    case TcxBorder::bTop:
      return ARow == AArea.Top ? B::fcdbTop : B::fcdbInsideHorizontal;
    case TcxBorder::bBottom:
      return ARow == AArea.Bottom ? B::fcdbBottom : B::fcdbInsideHorizontal;
    case TcxBorder::bLeft:
      return AColumn == AArea.Left ? B::fcdbLeft : B::fcdbInsideVertical;
    case TcxBorder::bRight:
      return AColumn == AArea.Right ? B::fcdbRight : B::fcdbInsideVertical;
  }
  return B::fcdbLeft;
}

TFontStyles TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyle(int32_t AIndex) {
  TFontStyles result;
  if (AIndex < 0) AIndex = 0;
  if (AIndex & 1) result.Include(TFontStyle::fsItalic);
  if (AIndex & 2) result.Include(TFontStyle::fsBold);
  return result;
}

int32_t TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyleIndex(const TFontStyles& AStyle) {
  return (AStyle.Contains(TFontStyle::fsItalic) ? 1 : 0) + (AStyle.Contains(TFontStyle::fsBold) ? 2 : 0);
}

String TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyleName(int32_t AIndex) {
  static const platform::ResourceString* const kNames[] = {&sdxFontStyleRegular, &sdxFontStyleItalic,
                                                           &sdxFontStyleBold, &sdxFontStyleBoldItalic};
  if (AIndex < 0 || AIndex > 3) return String();
  return platform::GetResourceString(*kNames[AIndex]);
}

String TdxSpreadSheetCellStyleEditDialogHelper::FormatCodeToDisplayFormatCode(
    const TdxSpreadSheetFormatHandle& AFormat) const {
  return AFormat.IsDependedFromRegionalSettings() ? u"*" + AFormat.FormatCode() : AFormat.FormatCode();
}

String TdxSpreadSheetCellStyleEditDialogHelper::DisplayFormatCodeToFormatCode(const String& ADisplayCode,
                                                                              int32_t AFormatCodeID) {
  if (AFormatCodeID < 0 || ADisplayCode.empty() || ADisplayCode.front() != u'*') return ADisplayCode;
  const TdxSpreadSheetFormatHandle* format = PredefinedFormats().GetFormatHandleByID(AFormatCodeID);
  if (format == nullptr || !format->IsDependedFromRegionalSettings()) return ADisplayCode;
  return ADisplayCode.substr(1);
}

std::vector<int32_t> TdxSpreadSheetCellStyleEditDialogHelper::NumberFormatTemplates(int32_t ACategory) {
  switch (ACategory) {
    case 2:
      return {5, 6, 7, 8};
    case 3:
      return {41, 42, 43, 44};
    case 4:
      return {14, 15, 16, 17, 22};
    case 5:
      return {18, 19, 20, 21, 45, 46, 47};
    case 7:
      return {12, 13};
    case 10: {
      std::vector<int32_t> all;
      for (int32_t id = 0; id < 50; ++id)
        if (PredefinedFormats().GetFormatHandleByID(id) != nullptr) all.push_back(id);
      return all;
    }
    default:
      return {};
  }
}
