#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "spreadsheet/ui/SpreadSheetActions.h"

class TdxSpreadSheetCustomConditionalFormattingRule;

// The conditional-formatting dialogs the actions open. The dialog layer installs them; without
// it the actions that open a dialog do nothing. ARule none: the rule dialog makes a new rule.
struct TdxSpreadSheetConditionalFormattingDialogHooks {
  std::function<void(TdxSpreadSheetTableView&, TdxSpreadSheetCustomConditionalFormattingRule*)>
      ShowNewRuleDialog;
  std::function<void(TdxSpreadSheetTableView&)> ShowRulesManager;
};
TdxSpreadSheetConditionalFormattingDialogHooks& dxSpreadSheetConditionalFormattingDialogHooks();
void ShowConditionalFormattingNewRuleDialog(TdxSpreadSheetTableView& ASheet,
                                            TdxSpreadSheetCustomConditionalFormattingRule* ARule = nullptr);
void ShowConditionalFormattingRulesManager(TdxSpreadSheetTableView& ASheet);

// Frees, inside the sheet's update bracket, every rule that AIsOfClass accepts and whose bounding
// area is exactly the selection's bounding area: a gallery clicked twice on the same cells
// replaces its rule instead of stacking a second one, and rules over more or fewer cells stay.
void RemoveSelectionRulesOfClass(
    TdxSpreadSheetTableView& ASheet,
    const std::function<bool(const TdxSpreadSheetCustomConditionalFormattingRule&)>& AIsOfClass);
template <typename T>
void RemoveSelectionRulesOfClass(TdxSpreadSheetTableView& ASheet) {
  RemoveSelectionRulesOfClass(ASheet, [](const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
    return dynamic_cast<const T*>(&ARule) != nullptr;
  });
}

// A gallery that puts a ready-made rule on the selection's bounding area. It shows no item as
// selected, and is enabled only where cells may be formatted: editing on, the cell editor
// closed, and on a protected sheet no locked cell in the selection and formatting allowed.
class TdxSpreadSheetCustomConditionalFormattingGalleryAction : public TdxSpreadSheetCustomGalleryAction {
 public:
  void GetGalleryValue(platform::Variant& AValue) override { AValue = platform::Variant(); }
  // One undo step: the gallery's own rule classes leave the selection, then the new rule is
  // appended (lowest priority) and set up. A disabled gallery or an unknown value does nothing.
  void ApplyGalleryValue(const platform::Variant& AValue) override;

 protected:
  bool IsSelectionSuitable() override;
  // Whether the value names one of the gallery's items.
  virtual bool IsValidValue(const platform::Variant& AValue) const = 0;
  virtual void RemoveRules(TdxSpreadSheetTableView& ASheet) = 0;
  virtual TdxSpreadSheetCustomConditionalFormattingRule* CreateRule(TdxSpreadSheetTableView& ASheet,
                                                                    const TRect& AArea,
                                                                    const platform::Variant& AValue) = 0;
};

// 0 top 10 items, 1 top 10%, 2 bottom 10 items, 3 bottom 10%, 4 above and 5 below average; each
// with a light yellow fill.
class TdxSpreadSheetConditionalFormattingTopBottomRulesGallery
    : public TdxSpreadSheetCustomConditionalFormattingGalleryAction {
 public:
  TdxSpreadSheetConditionalFormattingTopBottomRulesGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;

 protected:
  bool IsValidValue(const platform::Variant& AValue) const override;
  void RemoveRules(TdxSpreadSheetTableView& ASheet) override;
  TdxSpreadSheetCustomConditionalFormattingRule* CreateRule(TdxSpreadSheetTableView& ASheet,
                                                            const TRect& AArea,
                                                            const platform::Variant& AValue) override;
};

// 0..5 three-colour scales (the middle stop at percentile 50), 6..11 two-colour scales.
class TdxSpreadSheetConditionalFormattingColorScalesGallery
    : public TdxSpreadSheetCustomConditionalFormattingGalleryAction {
 public:
  TdxSpreadSheetConditionalFormattingColorScalesGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  // The item's stop colours (two or three).
  static std::vector<TColor> ItemColors(int32_t AValue);

 protected:
  bool IsValidValue(const platform::Variant& AValue) const override;
  void RemoveRules(TdxSpreadSheetTableView& ASheet) override;
  TdxSpreadSheetCustomConditionalFormattingRule* CreateRule(TdxSpreadSheetTableView& ASheet,
                                                            const TRect& AArea,
                                                            const platform::Variant& AValue) override;
};

// 0..5 gradient and 6..11 solid data bars in six colours, red negatives.
class TdxSpreadSheetConditionalFormattingDataBarsGallery
    : public TdxSpreadSheetCustomConditionalFormattingGalleryAction {
 public:
  TdxSpreadSheetConditionalFormattingDataBarsGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  static TColor ItemColor(int32_t AValue);

 protected:
  bool IsValidValue(const platform::Variant& AValue) const override;
  void RemoveRules(TdxSpreadSheetTableView& ASheet) override;
  TdxSpreadSheetCustomConditionalFormattingRule* CreateRule(TdxSpreadSheetTableView& ASheet,
                                                            const TRect& AArea,
                                                            const platform::Variant& AValue) override;
};

// One item per icon preset that has icons, valued by the preset's name, in four groups.
class TdxSpreadSheetConditionalFormattingIconSetsGallery
    : public TdxSpreadSheetCustomConditionalFormattingGalleryAction {
 public:
  TdxSpreadSheetConditionalFormattingIconSetsGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;

 protected:
  bool IsValidValue(const platform::Variant& AValue) const override;
  void RemoveRules(TdxSpreadSheetTableView& ASheet) override;
  TdxSpreadSheetCustomConditionalFormattingRule* CreateRule(TdxSpreadSheetTableView& ASheet,
                                                            const TRect& AArea,
                                                            const platform::Variant& AValue) override;
};

class TdxSpreadSheetShowConditionalFormattingRulesManager : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetShowConditionalFormattingRulesManager();

 protected:
  void DoExecute() override;
};

class TdxSpreadSheetConditionalFormattingMoreRules : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetConditionalFormattingMoreRules();

 protected:
  void DoExecute() override;
};

class TdxSpreadSheetConditionalFormattingNewRule : public TdxSpreadSheetConditionalFormattingMoreRules {
 public:
  TdxSpreadSheetConditionalFormattingNewRule();
};

// Takes the selection's bounding area out of every rule: areas crossing its border are cut
// along it and the parts inside go. A rule left without areas stays (it matches no cell). One
// undo step of its own, so that an undo gives back exactly these areas.
class TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells
    : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells();

 protected:
  void DoExecute() override;
};

class TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet
    : public TdxSpreadSheetCustomFormatCellsAction {
 public:
  TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet();

 protected:
  void DoExecute() override;
};
