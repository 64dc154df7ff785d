#include "spreadsheet/ui/SpreadSheetConditionalFormattingRulesManagerHelpers.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"

namespace {

// Only the style-based rules carry a stop-if-true flag of their own: the stored properties of
// every rule list one, so the class decides.
bool PublishesStopIfTrue(const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
  return dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ARule) != nullptr;
}

bool AreasMeet(const TdxSpreadSheetAreaList& AAreas, const TRect& AArea) { return AAreas.Intersects(AArea); }

}  // namespace

TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo::
    TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo(
        TdxSpreadSheetCustomConditionalFormattingRule* ARule)
    : Rule(ARule), StopIfTrueSupported(PublishesStopIfTrue(*ARule)) {
  if (StopIfTrueSupported) StopIfTrue = ARule->StopIfTrue();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo::ApplyChanges(int32_t AIndex) {
  Rule->SetIndex(AIndex);
  if (auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(Rule);
      styled != nullptr && StopIfTrueSupported)
    styled->SetStopIfTrue(StopIfTrue);
}

TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::
    TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper(
        TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting)
    : FConditionalFormatting(AConditionalFormatting) {
  for (int32_t i = 0; i < FConditionalFormatting.RuleCount(); ++i)
    FRules.push_back(std::make_unique<TRuleInfo>(FConditionalFormatting.GetRule(i)));
  FConditionalFormatting.BeginEditing();
}

TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::
    ~TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper() {
  try {
    FConditionalFormatting.BeginUpdate();
    platform::TryFinally(
        [&] {
          FRulesDeleted.clear();
          for (size_t i = FRulesAdded.size(); i-- > 0;) FConditionalFormatting.Remove(FRulesAdded[i]);
          FRulesAdded.clear();
          FRules.clear();
        },
        [&] { FConditionalFormatting.EndUpdate(); });
  } catch (...) {
  }
  try {
    FConditionalFormatting.EndEditing(true);
  } catch (...) {
  }
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::SetHasChanges(bool AValue) {
  if (AValue == FHasChanges) return;
  FHasChanges = AValue;
  if (OnHasChangesChanged) OnHasChangesChanged();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::Changed() {
  SetHasChanges(true);
  if (OnRulesChanged) OnRulesChanged();
}

int32_t TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::IndexOf(const TRuleInfo* AInfo) const {
  for (size_t i = 0; i < FRules.size(); ++i)
    if (FRules[i].get() == AInfo) return static_cast<int32_t>(i);
  return -1;
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::Forget(TRule* ARule) {
  auto added = std::find(FRulesAdded.begin(), FRulesAdded.end(), ARule);
  if (added != FRulesAdded.end()) {
    FRulesAdded.erase(added);
    FConditionalFormatting.Remove(ARule);
  } else {
    FRulesDeleted.push_back(ARule);
  }
}

TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo&
TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::Add(TRule* ARule) {
  FRulesAdded.push_back(ARule);
  FRules.push_back(std::make_unique<TRuleInfo>(ARule));
  TRuleInfo& info = *FRules.back();
  Changed();
  return info;
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::Delete(TRuleInfo* AInfo) {
  const int32_t index = IndexOf(AInfo);
  if (index < 0) return;
  Forget(AInfo->Rule);
  FRules.erase(FRules.begin() + index);
  Changed();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::MoveTo(TRuleInfo* ASource,
                                                                         TRuleInfo* ATarget,
                                                                         bool AInsertAfter) {
  const int32_t source = IndexOf(ASource);
  if (source < 0 || IndexOf(ATarget) < 0 || ASource == ATarget) return;
  std::unique_ptr<TRuleInfo> moved = std::move(FRules[static_cast<size_t>(source)]);
  FRules.erase(FRules.begin() + source);
  int32_t target = IndexOf(ATarget);
  if (AInsertAfter) ++target;
  FRules.insert(FRules.begin() + target, std::move(moved));
  Changed();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::Replace(TRuleInfo* AInfo, TRule* ARule) {
  if (IndexOf(AInfo) < 0) return;
  if (ARule != AInfo->Rule) {
    Forget(AInfo->Rule);
    FRulesAdded.push_back(ARule);
    AInfo->Rule = ARule;
    AInfo->StopIfTrueSupported = PublishesStopIfTrue(*ARule);
    if (AInfo->StopIfTrueSupported) AInfo->StopIfTrue = ARule->StopIfTrue();
  }
  Changed();
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::SetAreas(TRuleInfo* AInfo,
                                                                           const std::vector<TRect>& AAreas) {
  if (IndexOf(AInfo) < 0 || AAreas.empty()) return;
  if (std::find(FRulesAdded.begin(), FRulesAdded.end(), AInfo->Rule) != FRulesAdded.end()) {
    AInfo->Rule->SetAreas(AAreas);
    Changed();
    return;
  }
  TdxSpreadSheetAreaList areas;
  for (const TRect& area : AAreas) areas.Add(area);
  Replace(AInfo, AInfo->Rule->Clone(areas));
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::PopulateRulesInArea(
    const TRect& AArea, const std::function<void(TRuleInfo&)>& AProc) const {
  for (const auto& info : FRules)
    if (AreasMeet(info->Rule->Areas(), AArea)) AProc(*info);
}

void TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper::ApplyChanges() {
  if (FHasChanges) {
    FConditionalFormatting.BeginUpdate();
    platform::TryFinally(
        [&] {
          for (TRule* rule : FRulesDeleted) FConditionalFormatting.Remove(rule);
          FRulesDeleted.clear();
          FRulesAdded.clear();
          for (size_t i = 0; i < FRules.size(); ++i) FRules[i]->ApplyChanges(static_cast<int32_t>(i));
        },
        [&] { FConditionalFormatting.EndUpdate(); });
    FConditionalFormatting.EndEditing(false);
    if (OnRulesChanged) OnRulesChanged();
    FConditionalFormatting.BeginEditing();
  }
  SetHasChanges(false);
}
