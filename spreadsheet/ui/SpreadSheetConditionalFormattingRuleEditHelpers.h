#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"

namespace platform {
class Canvas;
}
class TdxSpreadSheetCellStyle;

// The ten kinds of rule the rule dialog makes, in the order of its table.
enum class TdxSpreadSheetConditionalFormattingRuleType : uint8_t {
  cfrtCellIs,
  cfrtExpression,
  cfrtDuplicateValues,
  cfrtUniqueValues,
  cfrtAboveOrBelowAverage,
  cfrtTopBottomValues,
  cfrtTwoColorScale,
  cfrtThreeColorScale,
  cfrtIconSet,
  cfrtDataBar
};
inline constexpr int32_t dxSpreadSheetConditionalFormattingRuleTypeCount = 10;

TdxSpreadSheetConditionalFormattingRuleClass dxSpreadSheetConditionalFormattingRuleTypeClass(
    TdxSpreadSheetConditionalFormattingRuleType AType);
// The type whose class is exactly the rule's; false for any other class.
bool dxSpreadSheetConditionalFormattingFindRuleType(
    const TdxSpreadSheetCustomConditionalFormattingRule& ARule,
    TdxSpreadSheetConditionalFormattingRuleType& AType);
String dxSpreadSheetConditionalFormattingRuleTypeName(TdxSpreadSheetConditionalFormattingRuleType AType);
// Empty for the types that have no parameters to describe.
String dxSpreadSheetConditionalFormattingRuleTypeDescription(
    TdxSpreadSheetConditionalFormattingRuleType AType);

class TdxSpreadSheetConditionalFormattingRuleEditDialogHelper;

// One rule type of the dialog and its working rule, made on first use inside the helper's
// collection and freed with the info.
class TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo {
 public:
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo(
      TdxSpreadSheetConditionalFormattingRuleEditDialogHelper& AHelper,
      TdxSpreadSheetConditionalFormattingRuleType AType)
      : FHelper(AHelper), FRuleType(AType) {}
  ~TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo();
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo(
      const TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo&) = delete;
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo& operator=(
      const TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo&) = delete;

  TdxSpreadSheetConditionalFormattingRuleType RuleType() const { return FRuleType; }
  TdxSpreadSheetConditionalFormattingRuleClass RuleClass() const {
    return dxSpreadSheetConditionalFormattingRuleTypeClass(FRuleType);
  }
  String Name() const { return dxSpreadSheetConditionalFormattingRuleTypeName(FRuleType); }
  String Description() const { return dxSpreadSheetConditionalFormattingRuleTypeDescription(FRuleType); }
  bool HasRulePreview() const { return FRulePreview != nullptr; }
  TdxSpreadSheetCustomConditionalFormattingRule* RulePreview();
  // The working rule's style when the type is style-based.
  bool GetStyle(TdxSpreadSheetCellStyle*& AStyle);
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect);

 private:
  TdxSpreadSheetConditionalFormattingRuleEditDialogHelper& FHelper;
  TdxSpreadSheetConditionalFormattingRuleType FRuleType;
  TdxSpreadSheetCustomConditionalFormattingRule* FRulePreview = nullptr;  // in the collection
};

// What the rule dialog edits: one working rule per type inside an editing bracket of the
// collection (on a sheet, one history action), copied into the target rule on save. Closing
// without a save cancels the bracket, so the sheet's undo list stays as it was.
class TdxSpreadSheetConditionalFormattingRuleEditDialogHelper {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleEditDialogHelper(
      TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting);
  ~TdxSpreadSheetConditionalFormattingRuleEditDialogHelper();
  TdxSpreadSheetConditionalFormattingRuleEditDialogHelper(
      const TdxSpreadSheetConditionalFormattingRuleEditDialogHelper&) = delete;
  TdxSpreadSheetConditionalFormattingRuleEditDialogHelper& operator=(
      const TdxSpreadSheetConditionalFormattingRuleEditDialogHelper&) = delete;

  TdxSpreadSheetCustomConditionalFormatting& ConditionalFormatting() const { return FConditionalFormatting; }
  int32_t RuleInfoCount() const { return static_cast<int32_t>(FRuleInfos.size()); }
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo& RuleInfos(int32_t AIndex) const {
    return *FRuleInfos.at(static_cast<size_t>(AIndex));
  }
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo& RuleInfo(
      TdxSpreadSheetConditionalFormattingRuleType AType) const {
    return RuleInfos(static_cast<int32_t>(AType));
  }
  const TRect& SelectedArea() const { return FSelectedArea; }
  void SetSelectedArea(const TRect& AValue) { FSelectedArea = AValue; }
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo* SelectedRuleInfo() const {
    return FSelectedRuleInfo;
  }
  // A style-based type chosen for the first time takes the format of the last style-based type
  // chosen before it.
  void SetSelectedRuleInfo(TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo* AValue);
  TdxSpreadSheetCustomConditionalFormattingRule* SelectedRulePreview() const {
    return FSelectedRuleInfo != nullptr ? FSelectedRuleInfo->RulePreview() : nullptr;
  }

  // Writes the selected working rule into ARule (none: a new rule on the selection). A rule of
  // another class is replaced by a new one, appended, with the old rule's areas. ARule then
  // refers to the saved rule.
  void SaveChanges(TdxSpreadSheetCustomConditionalFormattingRule*& ARule);
  bool ChangesSaved() const { return !FCancelChanges; }

  // A formula is valid when it exists, is no array formula and, on a sheet, evaluates without
  // an error value.
  bool IsExpressionValid(TdxSpreadSheetConditionalFormattingExpression* AExpression) const;
  bool AreExpressionsValid(TdxSpreadSheetConditionalFormattingRuleExpression& ARule) const;
  bool AreExpressionsValid(TdxSpreadSheetConditionalFormattingRuleCellIs& ARule) const;

 private:
  TRect OwnerSelectionArea() const;

  TdxSpreadSheetCustomConditionalFormatting& FConditionalFormatting;
  std::vector<std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo>> FRuleInfos;
  TRect FSelectedArea{};
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo* FSelectedRuleInfo = nullptr;
  TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo* FLastStyledRuleInfo = nullptr;
  bool FCancelChanges = true;
};

// The minimum, midpoint and maximum stops of a colour-scale or data-bar working rule, by
// position 0, 1, 2 (none where the rule has no such stop).
struct TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper {
  std::array<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*, 3> Stops{};

  void Reset() { Stops = {}; }
  void Initialize(TdxSpreadSheetCustomConditionalFormattingRule* ARule);
  static TColor GetStopColor(TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AStop);
  void SetStopColor(int32_t APosition, TColor AColor);
  static void SetStopColor(TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AStop, TColor AColor);
  // Stops with a comparable type (neither the limit value nor a formula) must not decrease.
  bool AreActualValuesInValidOrder() const;
};

// An icon-set working rule as rows of a table, the highest threshold first; the last row is
// stop 0, which has only an icon.
class TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper {
 public:
  using TComparisonOperator = TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator;
  using TValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  struct TRow {
    TdxSpreadSheetConditionalFormattingRuleIconSetStop* Stop = nullptr;
    int32_t IconIndex = -1;
    String Info;
    TComparisonOperator ComparisonOperator = TComparisonOperator::isscoGreaterThanOrEqual;
    platform::Variant Value;
    TValueType ValueType = TValueType::cssvtPercent;
  };
  // An icon style of the style list: its picture in the preset previews and its preset.
  struct TIconStyle {
    int32_t ImageIndex;
    int32_t PresetIndex;
  };

  static TdxSpreadSheetConditionalFormattingImageList& Icons();
  static TdxSpreadSheetConditionalFormattingIconSetPresets& Presets();
  // The presets that use no empty icon slot.
  static std::vector<TIconStyle> PopulateIconSets();
  // The style of the preset named so; -1 when there is none (a custom set).
  static int32_t GetIconSetIndex(const std::vector<TIconStyle>& AStyles, const String& APresetName);

  TdxSpreadSheetConditionalFormattingRuleIconSet* Rule() const { return FRule; }
  const std::vector<TRow>& Rows() const { return FRows; }
  void Load(TdxSpreadSheetConditionalFormattingRuleIconSet* ARule);
  void SetIconSet(int32_t APresetIndex);
  void SetReverseIconOrder(bool AValue);
  void SetShowIconsOnly(bool AValue);
  void SetComparisonOperator(int32_t ARow, TComparisonOperator AValue);
  void SetIconIndex(int32_t ARow, int32_t AIconIndex);
  // A value that the stop refuses raises its error and leaves the stop as it was.
  void SetStopValue(int32_t ARow, const platform::Variant& AValue);
  void SetStopValueType(int32_t ARow, TValueType AValue);
  bool AreActualValuesInValidOrder() const;

 private:
  void LoadRow(TRow& ARow);
  void UpdateRowInfo();
  TRow& RowAt(int32_t ARow);

  TdxSpreadSheetConditionalFormattingRuleIconSet* FRule = nullptr;  // a working rule of the helper
  std::vector<TRow> FRows;
};

// The lists of the rule dialog: each entry a text and the value it stands for.
struct TdxSpreadSheetConditionalFormattingListItem {
  String Text;
  int32_t Value;
};
class TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper {
 public:
  using TRuleInfo = TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo;
  static std::vector<TdxSpreadSheetConditionalFormattingListItem> PopulateCellIsOperators();
  static std::vector<TdxSpreadSheetConditionalFormattingListItem> PopulateTopBottomDirections();
  // Objects 0..3 are the plain operators, +-10, 20, 30 the standard-deviation levels.
  static std::vector<TdxSpreadSheetConditionalFormattingListItem> PopulateAboveOrBelowAverageOperators();
  // The key of the rule's operator in that list (it may have no item: a level above 3).
  static int32_t LoadAboveOrBelowAverageRuleInfo(
      const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage& ARule);
  static void SaveAboveOrBelowAverageRuleInfo(
      int32_t AKey, TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage& ARule);
  // Position 0 starts with "Lowest Value", 2 with "Highest Value" (the limit-value type, 0).
  static std::vector<TdxSpreadSheetConditionalFormattingListItem> PopulateScaleStopTypes(int32_t APosition);
  // Empty for the limit-value type.
  static String GetScaleStopValueTypeText(
      TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType AType);
  static String GetCellIsComparisonOperatorText(
      TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator AValue);
};
