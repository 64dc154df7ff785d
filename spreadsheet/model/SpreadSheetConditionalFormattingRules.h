#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

class TdxSpreadSheetConditionalFormattingRuleStyleBased;

// The formula of a rule. It is evaluated afresh for every cell it is asked about, with its anchor
// moved to that cell, so that relative references move with the cell being tested; nothing is
// cached between cells.
class TdxSpreadSheetConditionalFormattingExpression : public TdxSpreadSheetCustomFormula {
 public:
  explicit TdxSpreadSheetConditionalFormattingExpression(TdxSpreadSheetCustomConditionalFormatting* AOwner)
      : FOwner(AOwner) {}

  TdxSpreadSheetCustomConditionalFormatting* Owner() const { return FOwner; }
  TdxSpreadSheetCustomView* View() const override;
  // Its references read the rule's sheet as a cell formula's do: they are written without the
  // sheet's name.
  bool HasOwnerCell() const override { return true; }
  // The value of a fresh evaluation; the integer 0 when there is none.
  platform::Variant Value() override;
  void SetAnchor(int32_t ARow, int32_t AColumn) {
    FAnchorRow = ARow;
    FAnchorColumn = AColumn;
  }
  // The value with the anchor at the cell; the anchor then goes back to (AHomeRow, AHomeColumn).
  platform::Variant Evaluate(int32_t ARow, int32_t AColumn, int32_t AHomeRow, int32_t AHomeColumn);

  // A formula for the container anchored at the cell, parsed from AText ("=" added when missing);
  // a text that does not parse raises "The "%s" reference at position %d is invalid".
  static std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression> Parse(
      TdxSpreadSheetCustomConditionalFormatting* AOwner, const String& AText, int32_t AAnchorRow,
      int32_t AAnchorColumn);

 private:
  TdxSpreadSheetCustomConditionalFormatting* FOwner;  // not owned
};

// The rule's own cell style; its changes are the rule's changes.
class TdxSpreadSheetConditionalFormattingStyle : public TdxSpreadSheetCellStyle {
 public:
  using TdxSpreadSheetCellStyle::TdxSpreadSheetCellStyle;
};

// A rule that gives the cells passing its test its cell style (font, fill, borders, number
// format), merged over lower-priority rules attribute by attribute.
class TdxSpreadSheetConditionalFormattingRuleStyleBased
    : public TdxSpreadSheetConditionalFormattingCustomRule,
      public IdxSpreadSheetCellStyleOwner {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleStyleBased(
      TdxSpreadSheetCustomConditionalFormatting* AOwner);
  ~TdxSpreadSheetConditionalFormattingRuleStyleBased() override;

  void SetStopIfTrue(bool AValue) { SetStopIfTrueCore(AValue); }
  TdxSpreadSheetCellStyle& Style() { return *FStyle; }
  const TdxSpreadSheetCellStyle& Style() const { return *FStyle; }
  // Takes the given style's settings.
  void SetStyle(const TdxSpreadSheetCellStyle& AValue) { FStyle->Assign(AValue); }

  void ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                        TdxSpreadSheetCell* ACell) override;
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) override;

  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

  // IdxSpreadSheetCellStyleOwner: the rule's style reports to the rule.
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override;
  void StyleChanged() override;
  void StyleChanging() override;
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle*, TdxSpreadSheetCellStyleHandle*) override {}
  TdxSpreadSheetCellStyles& GetCellStyles() override;

 protected:
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;
  // A byte or integer ordinal read from a record, refused beyond ALast.
  static int32_t ReadOrdinal(int32_t AValue, int32_t ALast);

 private:
  std::unique_ptr<TdxSpreadSheetConditionalFormattingStyle> FStyle;
  bool FStyleChanging = false;
};

enum class TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator : uint8_t {
  abacoAboveAverage,
  abacoAboveOrEqualAverage,
  abacoBelowAverage,
  abacoBelowOrEqualAverage,
  abacoAboveAverageOnStandardDeviation,
  abacoBelowAverageOnStandardDeviation
};

class TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage
    : public TdxSpreadSheetConditionalFormattingRuleStyleBased {
 public:
  using TComparisonOperator = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  using TdxSpreadSheetConditionalFormattingRuleStyleBased::TdxSpreadSheetConditionalFormattingRuleStyleBased;
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>;
  }

  TComparisonOperator ComparisonOperator() const { return FComparisonOperator; }
  void SetComparisonOperator(TComparisonOperator AValue);
  int32_t StandardDeviationLevel() const { return FStandardDeviationLevel; }
  // Below 2 becomes 1, above 2 becomes 3.
  void SetStandardDeviationLevel(int32_t AValue);

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  String GetDetails() const override;
  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  TComparisonOperator FComparisonOperator = TComparisonOperator::abacoAboveAverage;
  int32_t FStandardDeviationLevel = 1;
};

// A rule whose formula decides: a numeric result (Booleans included) other than 0 matches.
class TdxSpreadSheetConditionalFormattingRuleExpression
    : public TdxSpreadSheetConditionalFormattingRuleStyleBased {
 public:
  explicit TdxSpreadSheetConditionalFormattingRuleExpression(
      TdxSpreadSheetCustomConditionalFormatting* AOwner);
  ~TdxSpreadSheetConditionalFormattingRuleExpression() override;
  std::string_view ClassName() const override { return "TdxSpreadSheetConditionalFormattingRuleExpression"; }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleExpression>;
  }

  // The formula's text with its "=", empty without a formula.
  String Expression() const { return GetExpression(0); }
  // A text that does not parse raises the reference error and leaves the slot empty.
  void SetExpression(const String& AValue) { SetExpression(0, AValue); }
  TdxSpreadSheetConditionalFormattingExpression* GetFormula(int32_t AIndex) const;

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  bool IsExpressionRule() const override { return true; }
  String GetDetails() const override;
  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  String GetExpression(int32_t AIndex) const;
  void SetExpression(int32_t AIndex, const String& AValue);
  virtual std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression> ParseExpression(const String& AText);
  // The value of formula AIndex at the cell; null without that formula.
  platform::Variant EvaluateFormula(int32_t AIndex, int32_t ARow, int32_t AColumn);
  void AreasChanged() override;
  void Changed() override;
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;
  // Formula texts without their leading "=", as the rules manager shows them.
  String DetailsText(int32_t AIndex) const;

 private:
  void UpdateAnchors();
  std::array<std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression>, 2> FFormulas;
};

enum class TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator : uint8_t {
  cicoBetween,
  cicoEqual,
  cicoGreaterThan,
  cicoGreaterThanOrEqual,
  cicoLessThan,
  cicoLessThanOrEqual,
  cicoNotBetween,
  cicoNotEqual
};

// A comparison of the cell's value with one or two formulas; equal to a plain text compares with
// that text.
class TdxSpreadSheetConditionalFormattingRuleCellIs
    : public TdxSpreadSheetConditionalFormattingRuleExpression {
 public:
  using TComparisonOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  using TdxSpreadSheetConditionalFormattingRuleExpression::TdxSpreadSheetConditionalFormattingRuleExpression;
  std::string_view ClassName() const override { return "TdxSpreadSheetConditionalFormattingRuleCellIs"; }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleCellIs>;
  }

  TComparisonOperator ComparisonOperator() const { return FComparisonOperator; }
  void SetComparisonOperator(TComparisonOperator AValue);
  String Expression2() const { return GetExpression(1); }
  void SetExpression2(const String& AValue) { SetExpression(1, AValue); }

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  bool IsExpressionRule() const override { return false; }
  String GetDetails() const override;
  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

  // Texts compare without case in the user's locale; other values by the variant order.
  static int32_t CompareValues(const platform::Variant& A, const platform::Variant& B);

 protected:
  std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression> ParseExpression(
      const String& AText) override;
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  TComparisonOperator FComparisonOperator = TComparisonOperator::cicoBetween;
};

class TdxSpreadSheetConditionalFormattingRuleDuplicateValues
    : public TdxSpreadSheetConditionalFormattingRuleStyleBased {
 public:
  using TdxSpreadSheetConditionalFormattingRuleStyleBased::TdxSpreadSheetConditionalFormattingRuleStyleBased;
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleDuplicateValues";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleDuplicateValues>;
  }
  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  String GetDetails() const override;
};

class TdxSpreadSheetConditionalFormattingRuleUniqueValues
    : public TdxSpreadSheetConditionalFormattingRuleStyleBased {
 public:
  using TdxSpreadSheetConditionalFormattingRuleStyleBased::TdxSpreadSheetConditionalFormattingRuleStyleBased;
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleUniqueValues";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleUniqueValues>;
  }
  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  String GetDetails() const override;
};

enum class TdxSpreadSheetConditionalFormattingRuleTopBottomValuesDirection : uint8_t { tbvdTop, tbvdBottom };
enum class TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType : uint8_t {
  tbvvtRank,
  tbvvtPercent
};

class TdxSpreadSheetConditionalFormattingRuleTopBottomValues
    : public TdxSpreadSheetConditionalFormattingRuleStyleBased {
 public:
  using TDirection = TdxSpreadSheetConditionalFormattingRuleTopBottomValuesDirection;
  using TValueType = TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType;
  using TdxSpreadSheetConditionalFormattingRuleStyleBased::TdxSpreadSheetConditionalFormattingRuleStyleBased;
  std::string_view ClassName() const override {
    return "TdxSpreadSheetConditionalFormattingRuleTopBottomValues";
  }
  TdxSpreadSheetConditionalFormattingRuleClass ClassType() const override {
    return &dxSpreadSheetConditionalFormattingRuleFactory<
        TdxSpreadSheetConditionalFormattingRuleTopBottomValues>;
  }

  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection AValue);
  // 1..1000 for a rank, 1..100 for a percent; switching the type limits the value again.
  int32_t Value() const { return FValue; }
  void SetValue(int32_t AValue);
  TValueType ValueType() const { return FValueType; }
  void SetValueType(TValueType AValue);
  // The rank a cell's value must reach: the value, or that percent of the numeric cells (at
  // least 1).
  int32_t ActualRank();

  bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) override;
  String GetDetails() const override;
  void GetProperties(std::vector<String>& AProperties) const override;
  platform::Variant GetPropertyValue(const String& AName) const override;
  void SetPropertyValue(const String& AName, const platform::Variant& AValue) override;

 protected:
  void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource) override;
  void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) override;
  void DoSaveToStream(TcxWriter& AWriter) const override;

 private:
  int32_t LimitValue(int32_t AValue) const;
  TDirection FDirection = TDirection::tbvdTop;
  int32_t FValue = 10;
  TValueType FValueType = TValueType::tbvvtRank;
};
