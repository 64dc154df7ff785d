#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"

namespace platform {
class Canvas;
}

// One row of the rules manager: a rule and the stop-if-true value that apply will write.
class TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo {
 public:
  explicit TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule);

  TdxSpreadSheetCustomConditionalFormattingRule* Rule = nullptr;  // in the collection
  bool StopIfTrue = false;
  // Only the style-based rules have the flag; scales, data bars and icon sets do not.
  bool StopIfTrueSupported = false;

  String Details() const { return Rule->GetDetails(); }
  void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) { Rule->DrawPreview(ACanvas, ARect); }
  void ApplyChanges(int32_t AIndex);
};

// What the rules manager edits: every rule of the collection in the order apply will give them,
// with the rules made and deleted meanwhile, inside the collection's editing bracket. Apply
// writes all of it as one undo step; what is not applied goes with the helper (new rules are
// freed, deleted ones stay).
class TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper {
 public:
  using TRule = TdxSpreadSheetCustomConditionalFormattingRule;
  using TRuleInfo = TdxSpreadSheetConditionalFormattingRulesManagerDialogRuleInfo;

  explicit TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper(
      TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting);
  ~TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper();
  TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper(
      const TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper&) = delete;
  TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper& operator=(
      const TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper&) = delete;

  TdxSpreadSheetCustomConditionalFormatting& ConditionalFormatting() const { return FConditionalFormatting; }
  int32_t Count() const { return static_cast<int32_t>(FRules.size()); }
  TRuleInfo& Items(int32_t AIndex) const { return *FRules.at(static_cast<size_t>(AIndex)); }
  bool HasChanges() const { return FHasChanges; }
  void SetHasChanges(bool AValue);

  // A rule made while the dialog is open (it is in the collection already).
  TRuleInfo& Add(TRule* ARule);
  void Delete(TRuleInfo* AInfo);
  // Puts ASource at ATarget's place, or just after it.
  void MoveTo(TRuleInfo* ASource, TRuleInfo* ATarget, bool AInsertAfter);
  void Replace(TRuleInfo* AInfo, TRule* ARule);
  // A rule that existed before the dialog is replaced by a copy with the new areas.
  void SetAreas(TRuleInfo* AInfo, const std::vector<TRect>& AAreas);
  // The rows whose rule's areas meet AArea, in the dialog's order.
  void PopulateRulesInArea(const TRect& AArea, const std::function<void(TRuleInfo&)>& AProc) const;
  void ApplyChanges();

  // Called on every change (the dialog rebuilds its list) and when HasChanges flips.
  std::function<void()> OnRulesChanged;
  std::function<void()> OnHasChangesChanged;

 private:
  void Changed();
  void Forget(TRule* ARule);
  int32_t IndexOf(const TRuleInfo* AInfo) const;

  TdxSpreadSheetCustomConditionalFormatting& FConditionalFormatting;
  std::vector<std::unique_ptr<TRuleInfo>> FRules;
  std::vector<TRule*> FRulesAdded;    // owned in effect: freed unless applied
  std::vector<TRule*> FRulesDeleted;  // freed on apply
  bool FHasChanges = false;
};
