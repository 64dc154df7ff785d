#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogController.h"

// The six borders the Format Cells dialog's Border page edits.
enum class TdxSpreadSheetCellStyleEditDialogBorder : uint8_t {
  fcdbLeft,
  fcdbTop,
  fcdbRight,
  fcdbBottom,
  fcdbInsideVertical,
  fcdbInsideHorizontal
};
inline constexpr int32_t dxFormatCellsDialogBorderCount = 6;

class TdxSpreadSheetCellStyleEditDialogBordersPreview;

// One dialog border: its line, whether something set it (Assigned), whether the loaded styles
// differ on it (Undefined, shown mixed) and whether it exists for the edited areas.
class TdxSpreadSheetCellStyleEditDialogBorderInfo {
 public:
  explicit TdxSpreadSheetCellStyleEditDialogBorderInfo(
      TdxSpreadSheetCellStyleEditDialogBordersPreview* AOwner)
      : FOwner(AOwner) {}

  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TdxSpreadSheetCellBorderStyle Style() const { return FStyle; }
  void SetStyle(TdxSpreadSheetCellBorderStyle AValue);
  bool Undefined() const { return FUndefined; }
  void SetUndefined(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool Assigned = false;
  TRect Bounds{0, 0, 0, 0};

  // No line: the none colour, or a style that draws nothing.
  bool Empty() const;
  // The strip's thickness in the preview: a mixed border is drawn 3 pixels thick.
  int32_t Thickness() const;

 private:
  TdxSpreadSheetCellStyleEditDialogBordersPreview* FOwner;  // not owned
  TColor FColor = clDefault;
  TdxSpreadSheetCellBorderStyle FStyle = TdxSpreadSheetCellBorderStyle::sscbsDefault;
  bool FUndefined = false;
  bool FVisible = true;
};

// Line thickness of a border style in pixels (0 for sscbsNone).
int32_t dxSpreadSheetBorderStyleThickness(TdxSpreadSheetCellBorderStyle AStyle);

// The six-border model of the Border page with its geometry and hit test; drawing is the form's.
class TdxSpreadSheetCellStyleEditDialogBordersPreview {
 public:
  TdxSpreadSheetCellStyleEditDialogBordersPreview();

  TdxSpreadSheetCellStyleEditDialogBorderInfo& GetBorderInfo(
      TdxSpreadSheetCellStyleEditDialogBorder ABorder) {
    return *FBorders[static_cast<size_t>(ABorder)];
  }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue);
  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool AValue);
  bool HasHorzInsideBorder() const;
  void SetHasHorzInsideBorder(bool AValue);
  bool HasVertInsideBorder() const;
  void SetHasVertInsideBorder(bool AValue);
  const std::vector<TRect>& TextCells() const { return FTextCells; }
  String PreviewText;

  void Calculate();
  // The first visible border whose strip, grown by 8 pixels, holds the point.
  bool HitTest(const TPoint& APoint, TdxSpreadSheetCellStyleEditDialogBorder& ABorder) const;
  void Changed();

  platform::MulticastEvent<> OnChanged;

 private:
  std::array<std::unique_ptr<TdxSpreadSheetCellStyleEditDialogBorderInfo>, 6> FBorders;
  std::vector<TRect> FTextCells;
  TRect FBounds{0, 0, 0, 0};
  bool FRightToLeft = false;
};

// The number-format codes of the Number page, built and recognised.
class TdxSpreadSheetCellStyleEditDialogNumberFormatHelper {
 public:
  static String BuildCodeForNumber(int32_t ADecimalPlaces, bool AUseThousandSeparator);
  static String BuildCodeForPercentage(int32_t ADecimalPlaces);
  static String BuildCodeForScientific(int32_t ADecimalPlaces);
  static String BuildCodeForCurrency(int32_t ADecimalPlaces, const String& ASymbol, uint32_t ALocaleID);
  static bool IsGeneralCode(const String& ACode);
  static bool IsNumberCode(const String& ACode, int32_t& ADecimalPlaces, bool& AUseThousandSeparator);
  static bool IsPercentageCode(const String& ACode, int32_t& ADecimalPlaces);
  static bool IsScientificCode(const String& ACode, int32_t& ADecimalPlaces);
  static bool IsCurrencyCode(const String& ACode, int32_t& ADecimalPlaces, String& ASymbol,
                             uint32_t& ALocaleID);
};

// The dialog's own conversions: which dialog border a style's side belongs to, the font-style
// list, and format codes as the templates list shows them.
class TdxSpreadSheetCellStyleEditDialogHelper {
 public:
  explicit TdxSpreadSheetCellStyleEditDialogHelper(
      TdxSpreadSheetCellStyleEditDialogCustomController* AController)
      : FController(AController) {}

  TdxSpreadSheetCellStyleEditDialogCustomController* Controller() const { return FController; }
  TdxSpreadSheetPredefinedFormats& PredefinedFormats() { return FController->PredefinedFormats(); }

  static TdxSpreadSheetCellStyleEditDialogBorder GetActualBorderType(TcxBorder ASide, int32_t ARow,
                                                                     int32_t AColumn, const TRect& AArea);
  // Bold and italic of a font-style list index: 0 Regular, 1 Italic, 2 Bold, 3 Bold Italic.
  static TFontStyles GetFontStyle(int32_t AIndex);
  // The list index of a style's bold and italic bits.
  static int32_t GetFontStyleIndex(const TFontStyles& AStyle);
  static String GetFontStyleName(int32_t AIndex);
  // The code of a template as shown ("*" first when it follows the regional settings).
  String FormatCodeToDisplayFormatCode(const TdxSpreadSheetFormatHandle& AFormat) const;
  String DisplayFormatCodeToFormatCode(const String& ADisplayCode, int32_t AFormatCodeID);
  // The built-in formats a category lists, in order (Custom: every one from 0 to 49).
  std::vector<int32_t> NumberFormatTemplates(int32_t ACategory);

 private:
  TdxSpreadSheetCellStyleEditDialogCustomController* FController;  // not owned
};

inline constexpr int32_t dxFontSizeCount = 16;
extern const int32_t dxFontSizes[dxFontSizeCount];
