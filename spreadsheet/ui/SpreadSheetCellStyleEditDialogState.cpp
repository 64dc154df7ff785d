#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogState.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

namespace {

using NF = TdxSpreadSheetCellStyleEditDialogNumberFormatHelper;
using BS = TdxSpreadSheetCellBorderStyle;

enum : int32_t {
  kGeneral = 0,
  kNumber = 1,
  kCurrency = 2,
  kAccounting = 3,
  kDate = 4,
  kTime = 5,
  kPercentage = 6,
  kFraction = 7,
  kScientific = 8,
  kText = 9,
  kCustom = 10
};

// A later style's value that differs from the one shown makes the control undefined.
template <typename T>
void MergeValue(std::optional<T>& AShown, const T& AValue) {
  if (AShown.has_value() && !(*AShown == AValue)) AShown.reset();
}

void MergeCheck(TcxCheckBoxState& AShown, bool AValue) {
  if (AShown == TcxCheckBoxState::cbsGrayed) return;
  if ((AShown == TcxCheckBoxState::cbsChecked) != AValue) AShown = TcxCheckBoxState::cbsGrayed;
}

TcxCheckBoxState ToCheck(bool AValue) {
  return AValue ? TcxCheckBoxState::cbsChecked : TcxCheckBoxState::cbsUnchecked;
}

// The category of a built-in format identifier found among the templates.
int32_t CategoryOfBuiltInFormat(int32_t AID) {
  if (AID >= 5 && AID <= 8) return kCurrency;
  if (AID == 12 || AID == 13) return kFraction;
  if ((AID >= 14 && AID <= 17) || AID == 22) return kDate;
  if ((AID >= 18 && AID <= 21) || (AID >= 45 && AID <= 47)) return kTime;
  if (AID >= 41 && AID <= 44) return kAccounting;
  return kCustom;
}

}  // namespace

int32_t& dxSpreadSheetFormatCellsDialogLastPage() {
  static int32_t page = 0;
  return page;
}

TdxSpreadSheetCellStyleEditDialogState::TdxSpreadSheetCellStyleEditDialogState(
    std::unique_ptr<TdxSpreadSheetCellStyleEditDialogCustomController> AController)
    : FController(std::move(AController)), FHelper(FController.get()) {}

TdxSpreadSheetCellStyleEditDialogState::~TdxSpreadSheetCellStyleEditDialogState() = default;

// --- loading -------------------------------------------------------------------------------------

void TdxSpreadSheetCellStyleEditDialogState::Load() {
  FBordersPreview.SetHasHorzInsideBorder(FController->HasMultipleCellsAreaAtVert());
  FBordersPreview.SetHasVertInsideBorder(FController->HasMultipleCellsAreaAtHorz());
  bool first = true;
  FController->EnumCellStyles(
      [&](TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect& AArea) {
        LoadStyle(AStyle, ARow, AColumn, AArea, first);
        first = false;
      },
      true);
  FMergeCellsEnabled = FController->CanMergeAreas() && (FController->HasMultipleCellsAreaAtHorz() ||
                                                        FController->HasMultipleCellsAreaAtVert());
  MergeCells = FController->GetMergeAreasInfo();
  // The current line starts as the first defined border's.
  for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i) {
    const TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(B(i));
    if (info.Assigned && !info.Undefined() && !info.Empty()) {
      LineStyle = info.Style();
      LineColor = info.Color();
      break;
    }
  }
  RebuildCode();
}

void TdxSpreadSheetCellStyleEditDialogState::LoadStyle(TdxSpreadSheetCellStyle& AStyle, int32_t ARow,
                                                       int32_t AColumn, const TRect& AArea, bool AFirst) {
  // Borders.
  if (AFirst)
    for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i) {
      FBordersPreview.GetBorderInfo(B(i)).Assigned = false;
      FBordersPreview.GetBorderInfo(B(i)).SetUndefined(false);
    }
  for (TcxBorder side : dxAllBorders) {
    TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(
        TdxSpreadSheetCellStyleEditDialogHelper::GetActualBorderType(side, ARow, AColumn, AArea));
    TdxSpreadSheetCellBorder& border = AStyle.GetBorder(side);
    if (info.Assigned) {
      if (info.Color() != border.Color() || info.Style() != border.Style()) info.SetUndefined(true);
    } else {
      info.SetStyle(border.Style());
      info.SetColor(border.Color());
      info.Assigned = true;
    }
  }

  TdxSpreadSheetCellBrush& brush = AStyle.Brush();
  TdxSpreadSheetCellFont& font = AStyle.Font();
  const int32_t underline = font.Style().Contains(TFontStyle::fsUnderline) ? 1 : 0;
  const int32_t fontStyle = TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyleIndex(font.Style());
  const String code = AStyle.DataFormat().FormatCode();
  if (AFirst) {
    FillColor = brush.BackgroundColor();
    PatternColor = brush.ForegroundColor();
    PatternStyle = brush.Style();
    FontColor = font.Color();
    FontName = font.Name();
    FontSize = font.Size();
    Underline = underline;
    Strikethrough = ToCheck(font.Style().Contains(TFontStyle::fsStrikeOut));
    FontStyleIndex = fontStyle;
    Indent = AStyle.AlignHorzIndent();
    AlignHorz = AStyle.AlignHorz();
    AlignVert = AStyle.AlignVert();
    ShrinkToFit = ToCheck(AStyle.ShrinkToFit());
    WrapText = ToCheck(AStyle.WordWrap());
    Hidden = ToCheck(AStyle.Hidden());
    Locked = ToCheck(AStyle.Locked());
    LoadFormatCode(code, AStyle.DataFormat().FormatCodeID());
    RebuildCode();
    return;
  }
  if (FillColor != brush.BackgroundColor()) FillColor = clNone;
  MergeValue(PatternColor, brush.ForegroundColor());
  MergeValue(PatternStyle, brush.Style());
  MergeValue(FontColor, font.Color());
  if (FontName != font.Name()) FontName.clear();
  MergeValue(FontSize, font.Size());
  MergeValue(Underline, underline);
  MergeCheck(Strikethrough, font.Style().Contains(TFontStyle::fsStrikeOut));
  MergeValue(FontStyleIndex, fontStyle);
  MergeValue(Indent, AStyle.AlignHorzIndent());
  MergeValue(AlignHorz, AStyle.AlignHorz());
  MergeValue(AlignVert, AStyle.AlignVert());
  MergeCheck(ShrinkToFit, AStyle.ShrinkToFit());
  MergeCheck(WrapText, AStyle.WordWrap());
  MergeCheck(Hidden, AStyle.Hidden());
  MergeCheck(Locked, AStyle.Locked());
  const bool sameCode =
      code == FNumberFormat || (NF::IsGeneralCode(code) && NF::IsGeneralCode(FNumberFormat));
  if (!sameCode && FCategory >= 0) SelectCategory(-1);
}

void TdxSpreadSheetCellStyleEditDialogState::LoadFormatCode(const String& ACode, int32_t AFormatCodeID) {
  int32_t decimals = 0;
  bool separator = false;
  if (ACode == u"@") {
    SelectCategory(kText);
  } else if (NF::IsGeneralCode(ACode)) {
    SelectCategory(kGeneral);
  } else if (NF::IsNumberCode(ACode, decimals, separator)) {
    FDecimalPlaces = decimals;
    FUseThousandSeparator = separator;
    SelectCategory(kNumber);
  } else if (NF::IsPercentageCode(ACode, decimals)) {
    FDecimalPlaces = decimals;
    SelectCategory(kPercentage);
  } else if (NF::IsScientificCode(ACode, decimals)) {
    FDecimalPlaces = decimals;
    SelectCategory(kScientific);
  } else {
    int32_t id = AFormatCodeID;
    if (id < 0 || FHelper.PredefinedFormats().GetFormatHandleByID(id) == nullptr)
      id = FHelper.PredefinedFormats().GetIDByFormatCode(ACode);
    SelectCategory(id >= 0 ? CategoryOfBuiltInFormat(id) : kCustom);
    String display = ACode;
    if (const TdxSpreadSheetFormatHandle* format =
            id >= 0 ? FHelper.PredefinedFormats().GetFormatHandleByID(id) : nullptr)
      display = FHelper.FormatCodeToDisplayFormatCode(*format);
    FTemplateIndex = -1;
    for (size_t i = 0; i < FTemplates.size(); ++i)
      if (platform::text::SameText(TemplateDisplayCode(static_cast<int32_t>(i)), display)) {
        FTemplateIndex = static_cast<int32_t>(i);
        break;
      }
    FCustomCode = ACode;
  }
  RebuildCode();
}

// --- the Number page -----------------------------------------------------------------------------

namespace {

// Whether times are told by the twelve-hour clock where the settings come from: their short time
// shows a half of the day ("h:mm AM/PM", "h:mm tt").
bool TwelveHourClock(const platform::FormatSettings& ASettings) {
  return ASettings.ShortTimeFormat.find_first_of(u"aAt") != String::npos;
}

// The moment date and time templates show: 14 March 2012, 13:30:55.
constexpr double kTemplateSampleMoment = 40982 + (13 * 3600 + 30 * 60 + 55) / 86400.0;

}  // namespace

void TdxSpreadSheetCellStyleEditDialogState::SelectCategory(int32_t ACategory) {
  FCategory = ACategory < 0 || ACategory > kCustom ? -1 : ACategory;
  FTemplates = FHelper.NumberFormatTemplates(FCategory);
  // Under a twenty-four-hour clock the times of a half day come last.
  const TdxSpreadSheetFormatSettings* settings = FController->ShownFormatSettings();
  if (FCategory == kTime && settings != nullptr && !TwelveHourClock(settings->Data))
    std::stable_partition(FTemplates.begin(), FTemplates.end(), [&](int32_t AID) {
      const TdxSpreadSheetFormatHandle* format = FHelper.PredefinedFormats().GetFormatHandleByID(AID);
      return format == nullptr || format->FormatCode().find(u"AM/PM") == String::npos;
    });
  FTemplateIndex = -1;
  if (!FTemplates.empty()) SelectTemplate(0);
  RebuildCode();
}

String TdxSpreadSheetCellStyleEditDialogState::TemplateDisplayCode(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FTemplates.size())) return String();
  const TdxSpreadSheetFormatHandle* format =
      FHelper.PredefinedFormats().GetFormatHandleByID(FTemplates[static_cast<size_t>(AIndex)]);
  return format != nullptr ? FHelper.FormatCodeToDisplayFormatCode(*format) : String();
}

String TdxSpreadSheetCellStyleEditDialogState::TemplateText(int32_t AIndex) {
  const String code = TemplateDisplayCode(AIndex);
  const TdxSpreadSheetFormatSettings* settings = FController->ShownFormatSettings();
  if ((FCategory != kDate && FCategory != kTime) || settings == nullptr || code.empty()) return code;
  const int32_t id = FTemplates[static_cast<size_t>(AIndex)];
  const TdxSpreadSheetFormatHandle* format = FHelper.PredefinedFormats().GetFormatHandleByID(id);
  TdxSpreadSheetNumberFormatResult sample;
  const TdxSpreadSheetNumberFormat formatter(format->FormatCode(), id);
  formatter.Format(platform::Variant(kTemplateSampleMoment), TdxSpreadSheetCellDataType::cdtFloat, sample,
                   *settings);
  if (sample.Text.empty() || sample.IsError) return code;
  // A format that follows the regional settings keeps its mark.
  return code.front() == u'*' ? u"*" + sample.Text : sample.Text;
}

void TdxSpreadSheetCellStyleEditDialogState::SelectTemplate(int32_t AIndex) {
  FTemplateIndex = AIndex < 0 || AIndex >= static_cast<int32_t>(FTemplates.size()) ? -1 : AIndex;
  if (FCategory == kCustom && FTemplateIndex >= 0)
    FCustomCode = FHelper.DisplayFormatCodeToFormatCode(TemplateDisplayCode(FTemplateIndex),
                                                        FTemplates[static_cast<size_t>(FTemplateIndex)]);
  RebuildCode();
}

void TdxSpreadSheetCellStyleEditDialogState::SetDecimalPlaces(int32_t AValue) {
  FDecimalPlaces = std::clamp(AValue, 0, 30);
  RebuildCode();
}

void TdxSpreadSheetCellStyleEditDialogState::SetUseThousandSeparator(bool AValue) {
  FUseThousandSeparator = AValue;
  RebuildCode();
}

void TdxSpreadSheetCellStyleEditDialogState::SetCustomCode(const String& AValue) {
  FCustomCode = AValue;
  RebuildCode();
}

void TdxSpreadSheetCellStyleEditDialogState::RebuildCode() {
  String code;
  switch (FCategory) {
    case kNumber:
      code = NF::BuildCodeForNumber(FDecimalPlaces, FUseThousandSeparator);
      break;
    case kCurrency:
    case kAccounting:
    case kDate:
    case kTime:
    case kFraction:
      if (FTemplateIndex >= 0)
        code = FHelper.DisplayFormatCodeToFormatCode(TemplateDisplayCode(FTemplateIndex),
                                                     FTemplates[static_cast<size_t>(FTemplateIndex)]);
      break;
    case kPercentage:
      code = NF::BuildCodeForPercentage(FDecimalPlaces);
      break;
    case kScientific:
      code = NF::BuildCodeForScientific(FDecimalPlaces);
      break;
    case kText:
      code = u"@";
      break;
    case kCustom:
      code = FCustomCode;
      break;
    default:
      code = u"GENERAL";
  }
  FNumberFormat = code;
  TdxSpreadSheetNumberFormatResult sample;
  FController->FormatFocusedCellValue(FNumberFormat.empty() ? String(u"GENERAL") : FNumberFormat, sample);
  FSampleText = sample.Text;
  FSampleColor = sample.Color;
}

// --- the Alignment and Font pages ----------------------------------------------------------------

bool TdxSpreadSheetCellStyleEditDialogState::IndentEnabled() const {
  using H = TdxSpreadSheetDataAlignHorz;
  return AlignHorz == H::ssahLeft || AlignHorz == H::ssahRight || AlignHorz == H::ssahDistributed;
}

bool TdxSpreadSheetCellStyleEditDialogState::ShrinkToFitEnabled() const {
  using H = TdxSpreadSheetDataAlignHorz;
  return WrapText != TcxCheckBoxState::cbsChecked && AlignHorz != H::ssahFill &&
         AlignHorz != H::ssahJustify && AlignHorz != H::ssahDistributed;
}

void TdxSpreadSheetCellStyleEditDialogState::ResetFont() {
  const TdxSpreadSheetFontHandle& font = *FController->DefaultFont();
  FontColor = font.Color;
  FontName = font.Name;
  FontSize = font.Size;
  Underline = font.Style.Contains(TFontStyle::fsUnderline) ? 1 : 0;
  Strikethrough = ToCheck(font.Style.Contains(TFontStyle::fsStrikeOut));
  FontStyleIndex = TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyleIndex(font.Style);
}

// --- the Border page -----------------------------------------------------------------------------

TColor TdxSpreadSheetCellStyleEditDialogState::ActualLineColor() const {
  if (!LineColor.has_value() || *LineColor == clDefault || *LineColor == clNone) return WindowTextColor;
  return *LineColor;
}

void TdxSpreadSheetCellStyleEditDialogState::SetBorder(B ABorder, TdxSpreadSheetCellBorderStyle AStyle,
                                                       TColor AColor) {
  TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(ABorder);
  info.SetStyle(AStyle);
  info.SetColor(AColor);
  info.SetUndefined(false);
  info.Assigned = true;
}

void TdxSpreadSheetCellStyleEditDialogState::ApplyNonePreset() {
  for (int32_t i = 0; i < dxFormatCellsDialogBorderCount; ++i)
    SetBorder(B(i), BS::sscbsDefault, ActualLineColor());
}

void TdxSpreadSheetCellStyleEditDialogState::ApplyOutlinePreset() {
  if (!LineStyle.has_value()) return;
  for (B border : {B::fcdbLeft, B::fcdbTop, B::fcdbRight, B::fcdbBottom})
    SetBorder(border, *LineStyle, ActualLineColor());
}

void TdxSpreadSheetCellStyleEditDialogState::ApplyInsidePreset() {
  if (!LineStyle.has_value()) return;
  for (B border : {B::fcdbInsideVertical, B::fcdbInsideHorizontal})
    SetBorder(border, *LineStyle, ActualLineColor());
}

void TdxSpreadSheetCellStyleEditDialogState::ToggleBorder(B ABorder) {
  if (!LineStyle.has_value()) return;
  TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(ABorder);
  if (!info.Visible()) return;
  if (info.Undefined() || info.Style() != *LineStyle || info.Color() != ActualLineColor())
    SetBorder(ABorder, *LineStyle, ActualLineColor());
  else
    SetBorder(ABorder, BS::sscbsDefault, info.Color());
}

bool TdxSpreadSheetCellStyleEditDialogState::BorderButtonEnabled(B ABorder) {
  return FBordersPreview.GetBorderInfo(ABorder).Visible();
}

bool TdxSpreadSheetCellStyleEditDialogState::BorderButtonPressed(B ABorder) {
  const TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(ABorder);
  return !info.Undefined() && info.Style() != BS::sscbsDefault && info.Style() != BS::sscbsNone;
}

// --- saving --------------------------------------------------------------------------------------

void TdxSpreadSheetCellStyleEditDialogState::Save() {
  FController->BeginSaving();
  platform::TryFinally(
      [&] {
        FController->PrepareToSave();
        FController->EnumCellStyles([&](TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn,
                                        const TRect& AArea) { SaveStyle(AStyle, ARow, AColumn, AArea); },
                                    false);
        if (MergeCells == TcxCheckBoxState::cbsUnchecked)
          FController->UnmergeAreas();
        else if (MergeCells == TcxCheckBoxState::cbsChecked)
          FController->MergeAreas();
      },
      [&] { FController->EndSaving(); });
}

void TdxSpreadSheetCellStyleEditDialogState::SaveStyle(TdxSpreadSheetCellStyle& AStyle, int32_t ARow,
                                                       int32_t AColumn, const TRect& AArea) {
  using C = TdxSpreadSheetCellStyleEditDialogCapability;
  AStyle.BeginUpdate();
  platform::TryFinally(
      [&] {
        if (HasPage(C::csecBorder))
          for (TcxBorder side : dxAllBorders) {
            const TdxSpreadSheetCellStyleEditDialogBorderInfo& info = FBordersPreview.GetBorderInfo(
                TdxSpreadSheetCellStyleEditDialogHelper::GetActualBorderType(side, ARow, AColumn, AArea));
            if (!info.Assigned || info.Undefined()) continue;
            TdxSpreadSheetCellBorder& border = AStyle.GetBorder(side);
            border.SetStyle(info.Style());
            border.SetColor(info.Style() == BS::sscbsDefault || info.Style() == BS::sscbsNone ? clDefault
                                                                                              : info.Color());
          }
        if (HasPage(C::csecFill)) {
          TdxSpreadSheetCellBrush& brush = AStyle.Brush();
          if (FillColor != clNone) brush.SetBackgroundColor(FillColor);
          if (PatternColor.has_value()) brush.SetForegroundColor(*PatternColor);
          if (PatternStyle.has_value()) brush.SetStyle(*PatternStyle);
        }
        if (HasPage(C::csecAlignment)) {
          if (Indent.has_value()) AStyle.SetAlignHorzIndent(*Indent);
          if (AlignHorz.has_value()) AStyle.SetAlignHorz(*AlignHorz);
          if (AlignVert.has_value()) AStyle.SetAlignVert(*AlignVert);
          if (ShrinkToFit != TcxCheckBoxState::cbsGrayed)
            AStyle.SetShrinkToFit(ShrinkToFit == TcxCheckBoxState::cbsChecked);
          if (WrapText != TcxCheckBoxState::cbsGrayed)
            AStyle.SetWordWrap(WrapText == TcxCheckBoxState::cbsChecked);
        }
        if (HasPage(C::csecNumber) && FCategory >= 0) {
          const String code = FNumberFormat.empty() ? String(u"GENERAL") : FNumberFormat;
          if (AStyle.DataFormat().FormatCode() != code) AStyle.DataFormat().SetFormatCode(code);
        }
        if (HasPage(C::csecFont)) {
          TdxSpreadSheetCellFont& font = AStyle.Font();
          TFontStyles style = font.Style();
          if (Underline.has_value()) {
            if (*Underline == 1)
              style.Include(TFontStyle::fsUnderline);
            else
              style.Exclude(TFontStyle::fsUnderline);
          }
          if (Strikethrough != TcxCheckBoxState::cbsGrayed) {
            if (Strikethrough == TcxCheckBoxState::cbsChecked)
              style.Include(TFontStyle::fsStrikeOut);
            else
              style.Exclude(TFontStyle::fsStrikeOut);
          }
          if (FontStyleIndex.has_value()) {
            const TFontStyles bits = TdxSpreadSheetCellStyleEditDialogHelper::GetFontStyle(*FontStyleIndex);
            for (TFontStyle member : {TFontStyle::fsBold, TFontStyle::fsItalic}) {
              if (bits.Contains(member))
                style.Include(member);
              else
                style.Exclude(member);
            }
          }
          if (style != font.Style()) font.SetStyle(style);
          if (FontColor.has_value() && *FontColor != font.Color()) font.SetColor(*FontColor);
          if (!FontName.empty() && FontName != font.Name()) {
            font.SetName(FontName);
            font.SetCharset(DEFAULT_CHARSET);
          }
          if (FontSize.has_value() && *FontSize > 0 && *FontSize != font.Size()) font.SetSize(*FontSize);
        }
        if (HasPage(C::csecProtection)) {
          if (Locked != TcxCheckBoxState::cbsGrayed) AStyle.SetLocked(Locked == TcxCheckBoxState::cbsChecked);
          if (Hidden != TcxCheckBoxState::cbsGrayed) AStyle.SetHidden(Hidden == TcxCheckBoxState::cbsChecked);
        }
      },
      [&] { AStyle.EndUpdate(); });
}
