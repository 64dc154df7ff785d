#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

class TdxSpreadSheetConditionalFormattingRuleCustomScale;

enum class TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType : uint8_t {
  cssvtLimitValue,  // the area's minimum or maximum
  cssvtValue,
  cssvtPercent,
  cssvtFormula,
  cssvtPercentile
};

// A threshold of a scale: a value of its value type and the value it stands for in the data.
class TdxSpreadSheetConditionalFormattingRuleCustomScaleStop {
 public:
  using TValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  explicit TdxSpreadSheetConditionalFormattingRuleCustomScaleStop(
      TdxSpreadSheetConditionalFormattingRuleCustomScale* AOwner)
      : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetConditionalFormattingRuleCustomScaleStop();
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop(
      const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop&) = delete;
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& operator=(
      const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop&) = delete;

  TdxSpreadSheetConditionalFormattingRuleCustomScale* Owner() const { return FOwner; }
  int32_t Index() const;
  TValueType ValueType() const { return FValueType; }
  // A different type drops the formula and resets the value to the type's default.
  void SetValueType(TValueType AValue);
  // The formula's text for a formula stop, else the stored value.
  platform::Variant Value() const;
  // Normalised first (numbers that do not convert become 0, percentages are limited to 0..100,
  // formula texts get their "="); a formula text that does not parse raises the reference error
  // and leaves no formula.
  void SetValue(const platform::Variant& AValue);
  // The value the stop stands for in the current data (the rule's values brought up to date).
  double ActualValue();
  TdxSpreadSheetConditionalFormattingExpression* ValueAsExpression() const {
    return FValueAsExpression.get();
  }

  void BeginUpdate();
  void EndUpdate();
  void Assign(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource);

  String GetObjectName() const;
  virtual void GetProperties(std::vector<String>& AProperties) const;
  virtual platform::Variant GetPropertyValue(const String& AName) const;
  virtual void SetPropertyValue(const String& AName, const platform::Variant& AValue);

 protected:
  friend class TdxSpreadSheetConditionalFormattingRuleCustomScale;
  virtual void DoAssign(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource);
  virtual void DoLoadFromStream(TcxReader& AReader);
  virtual void DoSaveToStream(TcxWriter& AWriter) const;
  virtual void InitializeValue();
  virtual TValueType GetDefaultValueType() const { return TValueType::cssvtLimitValue; }
  virtual void ValidateValue(platform::Variant& AValue) const;
  virtual void AdjustValueType(TValueType& /*AValueType*/) const {}
  void Changed();
  // The default percentage of the stop: its share of the scale between the first and last stop.
  virtual int32_t DefaultPercent() const;

  platform::Variant FValue;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression> FValueAsExpression;
  TValueType FValueType = TValueType::cssvtLimitValue;
  double FActualValue = 0;
  TdxSpreadSheetConditionalFormattingRuleCustomScale* FOwner;  // not owned
};

class TdxSpreadSheetConditionalFormattingRuleColorScaleStop
    : public TdxSpreadSheetConditionalFormattingRuleCustomScaleStop {
 public:
  using TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::
      TdxSpreadSheetConditionalFormattingRuleCustomScaleStop;
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);

  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  void DoAssign(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) override;
  void DoLoadFromStream(TcxReader& AReader) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  TColor FColor = 0x0000FFFF;  // yellow
};

// A rule whose every numeric cell gets a look that follows where its value lies between the
// stops (index 0 the lowest). The stops' actual values are kept until the next change or flush.
class TdxSpreadSheetConditionalFormattingRuleCustomScale
    : public TdxSpreadSheetConditionalFormattingCustomRule {
 public:
  using TdxSpreadSheetConditionalFormattingCustomRule::TdxSpreadSheetConditionalFormattingCustomRule;
  ~TdxSpreadSheetConditionalFormattingRuleCustomScale() override;

  int32_t StopCount() const { return static_cast<int32_t>(FStops.size()); }
  // An index outside 0..StopCount-1 raises the argument-out-of-range error.
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* GetStop(int32_t AIndex) const;
  void SetStop(int32_t AIndex, const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AValue) {
    GetStop(AIndex)->Assign(AValue);
  }
  // Appends a stop with its type's default value.
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AddStop();
  void EnsureActualValues();
  double CalculateStopActualValue(TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop,
                                  double ALimitValue);
  void FlushCache() override { FCacheIsDirty = true; }
  // Stops of the lowest or highest value, of a number and of a percentage follow the minimum and
  // maximum; a percentile stop reads every value, a formula stop any cell.
  bool DependsOnMinMaxOnly() const override;
  bool DependsOnAnyCell() const override;
  virtual String GetStopName(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const;

  // The stored children: the stops, listed as "Stop%d" and found by that name or by their stop
  // name.
  String GetStoredChildName(int32_t AIndex) const;
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* FindStoredChild(const String& AName) const;

 protected:
  friend class TdxSpreadSheetConditionalFormattingRuleCustomScaleStop;
  virtual void CalculateActualValues() = 0;
  virtual std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop> CreateStop() = 0;
  void DeleteLastStop();
  void Changed() override;
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;
  void LoadStopsFromStream(TcxReader& AReader, int32_t ACount);
  void SaveStopsToStream(TcxWriter& AWriter) const;
  // The stop's actual value as last computed, without bringing it up to date.
  double StopActualValue(int32_t AIndex) const { return GetStop(AIndex)->FActualValue; }
  void SetStopActualValue(int32_t AIndex, double ALimitValue) {
    GetStop(AIndex)->FActualValue = CalculateStopActualValue(*GetStop(AIndex), ALimitValue);
  }

  bool FCacheIsDirty = true;
  std::vector<std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop>> FStops;
};

// A scale that fills its cells with a colour blended between the stop colours.
class TdxSpreadSheetConditionalFormattingRuleCustomColorScale
    : public TdxSpreadSheetConditionalFormattingRuleCustomScale {
 public:
  using TdxSpreadSheetConditionalFormattingRuleCustomScale::
      TdxSpreadSheetConditionalFormattingRuleCustomScale;
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* ColorStop(int32_t AIndex) const {
    return static_cast<TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(GetStop(AIndex));
  }
  // The colour of a value; clNone when no pair of stops encloses it (stops out of order).
  TColor CalculateColor(double AValue);

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  void ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                        TdxSpreadSheetCell* ACell) override;
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) override;
  String GetDetails() const override;

 protected:
  std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop> CreateStop() override;
};

class TdxSpreadSheetConditionalFormattingRuleTwoColorScale
    : public TdxSpreadSheetConditionalFormattingRuleCustomColorScale {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleTwoColorScale(
      TdxSpreadSheetCustomConditionalFormatting* AOwner);
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleTwoColorScale";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleTwoColorScale>;
  }
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* MinValue() const { return ColorStop(0); }
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* MaxValue() const { return ColorStop(1); }
  String GetStopName(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const override;

 protected:
  void CalculateActualValues() override;
};

class TdxSpreadSheetConditionalFormattingRuleThreeColorScale
    : public TdxSpreadSheetConditionalFormattingRuleCustomColorScale {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleThreeColorScale(
      TdxSpreadSheetCustomConditionalFormatting* AOwner);
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleThreeColorScale";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleThreeColorScale>;
  }
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* MinValue() const { return ColorStop(0); }
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* MiddleValue() const { return ColorStop(1); }
  TdxSpreadSheetConditionalFormattingRuleColorScaleStop* MaxValue() const { return ColorStop(2); }
  String GetStopName(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const override;

 protected:
  void CalculateActualValues() override;
};

enum class TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition : uint8_t {
  dbapAuto,
  dbapMidpoint,
  dbapNone
};
enum class TdxSpreadSheetConditionalFormattingRuleDataBarDirection : uint8_t {
  dbdAuto,
  dbdLeftToRight,
  dbdRightToLeft
};
enum class TdxSpreadSheetConditionalFormattingRuleDataBarFillMode : uint8_t { dbfmSolid, dbfmGradient };

// The look of a data bar. Every effective change is announced before (OnChanging) and after
// (OnChanged).
class TdxSpreadSheetConditionalFormattingRuleDataBarStyle {
 public:
  using TAxisPosition = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;
  using TDirection = TdxSpreadSheetConditionalFormattingRuleDataBarDirection;
  using TFillMode = TdxSpreadSheetConditionalFormattingRuleDataBarFillMode;

  TColor AxisColor() const { return FAxisColor; }
  void SetAxisColor(TColor AValue) { Set(FAxisColor, AValue); }
  TAxisPosition AxisPosition() const { return FAxisPosition; }
  void SetAxisPosition(TAxisPosition AValue) { Set(FAxisPosition, AValue); }
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection AValue) { Set(FDirection, AValue); }
  TFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TFillMode AValue) { Set(FFillMode, AValue); }
  TColor NegativeBarBorderColor() const { return FNegativeBarBorderColor; }
  void SetNegativeBarBorderColor(TColor AValue) { Set(FNegativeBarBorderColor, AValue); }
  TColor NegativeBarColor() const { return FNegativeBarColor; }
  void SetNegativeBarColor(TColor AValue) { Set(FNegativeBarColor, AValue); }
  TColor PositiveBarBorderColor() const { return FPositiveBarBorderColor; }
  void SetPositiveBarBorderColor(TColor AValue) { Set(FPositiveBarBorderColor, AValue); }
  TColor PositiveBarColor() const { return FPositiveBarColor; }
  void SetPositiveBarColor(TColor AValue) { Set(FPositiveBarColor, AValue); }
  // The negative colours, or the positive ones where they are clDefault.
  TColor ActualNegativeBarBorderColor() const {
    return FNegativeBarBorderColor == clDefault ? FPositiveBarBorderColor : FNegativeBarBorderColor;
  }
  TColor ActualNegativeBarColor() const {
    return FNegativeBarColor == clDefault ? FPositiveBarColor : FNegativeBarColor;
  }

  void Assign(const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& ASource);

  std::function<void()> OnChanging;
  std::function<void()> OnChanged;

 private:
  template <typename T>
  void Set(T& AField, T AValue) {
    if (AField == AValue) return;
    if (OnChanging) OnChanging();
    AField = AValue;
    if (OnChanged) OnChanged();
  }

  TColor FAxisColor = 0;
  TAxisPosition FAxisPosition = TAxisPosition::dbapAuto;
  TDirection FDirection = TDirection::dbdAuto;
  TFillMode FFillMode = TFillMode::dbfmGradient;
  TColor FNegativeBarBorderColor = clDefault;
  TColor FNegativeBarColor = clDefault;
  TColor FPositiveBarBorderColor = clNone;
  TColor FPositiveBarColor = 0x00EF8B00;  // red 0, green 139, blue 239
};

// A bar in every numeric cell whose length follows its value between the two stops, with an axis
// for negative values.
class TdxSpreadSheetConditionalFormattingRuleDataBar
    : public TdxSpreadSheetConditionalFormattingRuleCustomScale {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleDataBar(TdxSpreadSheetCustomConditionalFormatting* AOwner);
  std::string_view ClassName() const override { return "TdxSpreadSheetConditionalFormattingRuleDataBar"; }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleDataBar>;
  }

  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* MinValue() const { return GetStop(0); }
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* MaxValue() const { return GetStop(1); }
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool AValue);
  TdxSpreadSheetConditionalFormattingRuleDataBarStyle& Style() { return FStyle; }
  const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& Style() const { return FStyle; }
  void SetStyle(const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& AValue) { FStyle.Assign(AValue); }

  virtual bool IsRightToLeft() const;
  // The same with the canvas's reading direction in place of the sheet's (canvases here read
  // left to right).
  virtual bool IsRightToLeftForCanvas(platform::Canvas& ACanvas) const;

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  void ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                        TdxSpreadSheetCell* ACell) override;
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) override;
  String GetDetails() const override;
  String GetStopName(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const override;

  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  void CalculateActualValues() override;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop> CreateStop() override;
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  bool FShowValue = true;
  TdxSpreadSheetConditionalFormattingRuleDataBarStyle FStyle;
};

// MulDiv with halves rounded away from zero, as the scale's colour blend and default stops use.
int32_t dxSpreadSheetScaleMulDiv(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);
