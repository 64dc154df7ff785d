#pragma once

// Sheets with every kind of conditional-formatting rule, and a text that tells two sheets' rules
// apart, for the round trips of the file formats (XLSX, XLS, the native stream).

#include <sstream>
#include <string>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/testing/WorkbookDescription.h"

namespace cftest {

using CellIs = TdxSpreadSheetConditionalFormattingRuleCellIs;
using CellIsOp = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
using Average = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
using AverageOp = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
using Expression = TdxSpreadSheetConditionalFormattingRuleExpression;
using TopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
using Duplicates = TdxSpreadSheetConditionalFormattingRuleDuplicateValues;
using Uniques = TdxSpreadSheetConditionalFormattingRuleUniqueValues;
using TwoColors = TdxSpreadSheetConditionalFormattingRuleTwoColorScale;
using ThreeColors = TdxSpreadSheetConditionalFormattingRuleThreeColorScale;
using DataBar = TdxSpreadSheetConditionalFormattingRuleDataBar;
using IconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
using StopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
using IconOp = TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator;

inline std::string DescribeVariant(const platform::Variant& AValue) {
  switch (AValue.Type()) {
    case platform::VariantType::Empty:
    case platform::VariantType::Null:
      return "-";
    case platform::VariantType::Int64:
    case platform::VariantType::Double: {
      std::ostringstream out;
      out << AValue.ToDouble();
      return out.str();
    }
    default:
      return sheettest::Utf8(AValue.ToString());
  }
}

inline std::string DescribeStop(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) {
  std::ostringstream out;
  out << "stop(" << int(AStop.ValueType());
  if (AStop.ValueType() != StopType::cssvtLimitValue) out << "," << DescribeVariant(AStop.Value());
  if (auto* color = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(&AStop))
    out << ",c" << color->Color();
  if (auto* icon = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSetStop*>(&AStop))
    out << ",i" << icon->IconIndex() << ",op" << int(icon->ComparisonOperator());
  out << ")";
  return out.str();
}

// One line per rule, in priority order: class, areas, stop-if-true and the class's settings.
inline std::string DescribeRules(TdxSpreadSheetTableView& AView, bool AWithStyles = true) {
  std::ostringstream out;
  const TdxSpreadSheetConditionalFormatting& rules = AView.ConditionalFormatting();
  for (int32_t i = 0; i < rules.RuleCount(); ++i) {
    TdxSpreadSheetCustomConditionalFormattingRule& rule = *rules.GetRule(i);
    out << rule.ClassName() << " [" << sheettest::Utf8(rule.Areas().ToString()) << "]"
        << (rule.StopIfTrue() ? " stop" : "");
    if (auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&rule)) {
      if (AWithStyles) out << " style{" << sheettest::DescribeStyle(styled->Style().Handle()) << "}";
      if (auto* average = dynamic_cast<Average*>(&rule))
        out << " op" << int(average->ComparisonOperator()) << " sd" << average->StandardDeviationLevel();
      if (auto* cellIs = dynamic_cast<CellIs*>(&rule))
        out << " op" << int(cellIs->ComparisonOperator()) << " " << sheettest::Utf8(cellIs->Expression())
            << " " << sheettest::Utf8(cellIs->Expression2());
      else if (auto* expression = dynamic_cast<Expression*>(&rule))
        out << " " << sheettest::Utf8(expression->Expression());
      if (auto* top = dynamic_cast<TopBottom*>(&rule))
        out << " dir" << int(top->Direction()) << " type" << int(top->ValueType()) << " v" << top->Value();
    }
    if (auto* scale = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleCustomScale*>(&rule))
      for (int32_t k = 0; k < scale->StopCount(); ++k) out << " " << DescribeStop(*scale->GetStop(k));
    if (auto* bar = dynamic_cast<DataBar*>(&rule)) {
      const auto& style = bar->Style();
      out << " show" << bar->ShowValue() << " axis" << int(style.AxisPosition()) << "," << style.AxisColor()
          << " dir" << int(style.Direction()) << " fill" << int(style.FillMode()) << " pos"
          << style.PositiveBarColor() << "," << style.PositiveBarBorderColor() << " neg"
          << style.NegativeBarColor() << "," << style.NegativeBarBorderColor();
    }
    if (auto* icons = dynamic_cast<IconSet*>(&rule))
      out << " preset " << sheettest::Utf8(icons->PresetName()) << " order" << int(icons->Order()) << " show"
          << icons->ShowValue();
    out << "\n";
  }
  return out.str();
}

// Styles that survive every format: a fill colour, a bold or coloured font.
inline void SetFill(TdxSpreadSheetConditionalFormattingRuleStyleBased* ARule, TColor AColor) {
  ARule->Style().Brush().SetBackgroundColor(AColor);
}

// Numbers in A1:A10 and B1:B10 and one rule of every kind over them, highest priority first.
// AOnlyFormulaRules keeps the cell-is and expression rules only, the kinds the old binary
// workbook carries.
inline void AddEveryRuleKind(TdxSpreadSheetTableView* ASheet, bool AOnlyFormulaRules = false) {
  for (int32_t row = 0; row < 10; ++row) {
    ASheet->CreateCell(row, 0)->SetAsFloat(row * 1.5);
    ASheet->CreateCell(row, 1)->SetAsFloat(100 - row * 7);
  }
  TdxSpreadSheetConditionalFormatting& cf = ASheet->ConditionalFormatting();
  const TRect column{0, 0, 0, 9};
  const CellIsOp operators[] = {CellIsOp::cicoBetween,     CellIsOp::cicoEqual,
                                CellIsOp::cicoGreaterThan, CellIsOp::cicoGreaterThanOrEqual,
                                CellIsOp::cicoLessThan,    CellIsOp::cicoLessThanOrEqual,
                                CellIsOp::cicoNotBetween,  CellIsOp::cicoNotEqual};
  for (size_t i = 0; i < std::size(operators); ++i) {
    auto* rule = cf.Add<CellIs>(column);
    rule->BeginUpdate();
    rule->SetComparisonOperator(operators[i]);
    rule->SetExpression(u"=" + platform::IntToStr(static_cast<int64_t>(i) + 1));
    if (operators[i] == CellIsOp::cicoBetween || operators[i] == CellIsOp::cicoNotBetween)
      rule->SetExpression2(u"=$B$1");
    SetFill(rule, 0x0000FF + static_cast<TColor>(i) * 0x100);
    rule->SetStopIfTrue(i == 2);
    rule->EndUpdate();
  }
  {
    auto* expression = cf.Add<Expression>(std::vector<TRect>{TRect{0, 0, 0, 4}, TRect{1, 2, 1, 3}});
    expression->SetExpression(u"=MOD(A1,2)=0");
    expression->Style().Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold});
    expression->Style().Font().SetColor(0x0000C0);
  }
  if (AOnlyFormulaRules) return;
  for (AverageOp op :
       {AverageOp::abacoAboveAverage, AverageOp::abacoBelowOrEqualAverage,
        AverageOp::abacoAboveAverageOnStandardDeviation, AverageOp::abacoBelowAverageOnStandardDeviation}) {
    auto* rule = cf.Add<Average>(column);
    rule->SetComparisonOperator(op);
    if (op == AverageOp::abacoBelowAverageOnStandardDeviation) rule->SetStandardDeviationLevel(2);
    SetFill(rule, 0x00FF00);
  }
  auto* top = cf.Add<TopBottom>(column);
  top->SetValueType(TopBottom::TValueType::tbvvtPercent);
  top->SetValue(20);
  SetFill(top, 0x00FF00);
  auto* bottom = cf.Add<TopBottom>(TRect{1, 0, 1, 9});
  bottom->SetDirection(TopBottom::TDirection::tbvdBottom);
  bottom->SetValue(3);
  SetFill(bottom, 0xFF0000);
  SetFill(cf.Add<Duplicates>(column), 0x808080);
  SetFill(cf.Add<Uniques>(column), 0x404040);

  auto* two = cf.Add<TwoColors>(TRect{1, 0, 1, 9});
  two->MinValue()->SetColor(0x0000FF);
  two->MaxValue()->SetColor(0x00FF00);
  auto* three = cf.Add<ThreeColors>(TRect{1, 0, 1, 9});
  three->MiddleValue()->SetValueType(StopType::cssvtPercentile);
  three->MiddleValue()->SetValue(int64_t{40});
  three->MinValue()->SetValueType(StopType::cssvtValue);
  three->MinValue()->SetValue(0.5);
  three->MaxValue()->SetColor(0x112233);

  auto* bar = cf.Add<DataBar>(column);
  bar->MaxValue()->SetValueType(StopType::cssvtPercent);
  bar->MaxValue()->SetValue(int64_t{90});
  bar->Style().SetPositiveBarColor(0x00AA00);
  bar->Style().SetPositiveBarBorderColor(0x005500);
  bar->Style().SetNegativeBarColor(0x0000AA);
  bar->Style().SetFillMode(TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TFillMode::dbfmSolid);
  bar->Style().SetDirection(TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TDirection::dbdRightToLeft);

  auto* preset = cf.Add<IconSet>(TRect{1, 0, 1, 9});
  preset->SetPresetName(u"3Arrows");
  preset->Stops(1)->SetComparisonOperator(IconOp::isscoGreaterThan);
  auto* reversed = cf.Add<IconSet>(TRect{1, 0, 1, 9});
  reversed->SetOrder(TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed);
  reversed->SetPresetName(u"5Quarters");
  reversed->SetShowValue(false);
  auto* custom = cf.Add<IconSet>(TRect{1, 0, 1, 9});
  custom->SetPresetName(u"4Rating");
  custom->Stops(0)->SetIconIndex(-1);
  custom->Stops(2)->SetIconIndex(3);
  custom->Stops(3)->SetValueType(StopType::cssvtValue);
  custom->Stops(3)->SetValue(42.25);
}

}  // namespace cftest
