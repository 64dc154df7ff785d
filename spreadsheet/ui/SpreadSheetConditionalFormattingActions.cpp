/*
 * Turns a click on a conditional formatting gallery item into a rule on the selected cells, and
 * carries the commands that open the rule dialogs or clear rules. PopulateGallery gives each item
 * a value: a table position for top/bottom rules, colour scales and data bars, a preset name for
 * icon sets. That value comes back through ApplyGalleryValue, which checks it with IsValidValue,
 * then calls RemoveRules and CreateRule inside one history action. The position therefore links
 * the tables, the validity limits and the index arithmetic in CreateRule, and these have to change
 * together. The dialogs are reached through a shared set of hooks that the program fills in.
 */
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"

#include <array>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

// AKey is pasted into the resource names, so ConditionalFormattingNewRule needs both
// sdxSpreadSheetActionConditionalFormattingNewRuleCaption and its Hint twin to exist, or the
// constructor does not compile. The last statement has no semicolon; the place of use supplies it.
#define DX_CF_ACTION_TEXTS(AKey, AGlyph)                           \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultHintResString = &sdxSpreadSheetAction##AKey##Hint;       \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

// The same for the galleries, which set no hint of their own: a key used here needs a Caption
// resource but no Hint.
#define DX_CF_GALLERY_TEXTS(AKey, AGlyph)                          \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

namespace {

using TRule = TdxSpreadSheetCustomConditionalFormattingRule;

// Red goes into the lowest byte and blue into the third, the order TColor uses, so a colour
// written as RRGGBB can't simply be cast.
constexpr TColor CfRgb(uint32_t R, uint32_t G, uint32_t B) {
  return static_cast<TColor>(R | (G << 8) | (B << 16));
}
// Takes the RRGGBB notation of the tables below and swaps the outer bytes: 0xF8696B splits into
// F8, 69 and 6B and becomes 0x6B69F8.
constexpr TColor CfHex(uint32_t ARgb) { return CfRgb((ARgb >> 16) & 0xFF, (ARgb >> 8) & 0xFF, ARgb & 0xFF); }

// The fill of every top/bottom and average rule the gallery makes: light yellow.
constexpr TColor kTopBottomFill = CfRgb(255, 255, 156);

// The caption is kept as a pointer to its resource and looked up when the gallery is filled, so
// the table itself holds no translated text.
struct TTopBottomItem {
  const platform::ResourceString* Caption;
  const Char* Image;
};
// The position in this list is the item's value, and CreateRule works out the rule from it: 0 to 3
// are top and bottom rules, 4 and 5 the average rules. Reordering the entries would make a caption
// create another item's rule.
const std::array<TTopBottomItem, 6>& TopBottomItems() {
  static const std::array<TTopBottomItem, 6> items{{
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryTop10ItemsCaption,
       u"Conditional Formatting\\Top10Items.png"},
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryTop10PercentsCaption,
       u"Conditional Formatting\\Top.png"},
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryBottom10ItemsCaption,
       u"Conditional Formatting\\Bottom10Items.png"},
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryBottom10PercentsCaption,
       u"Conditional Formatting\\Bottom10%.png"},
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryAboveAverageCaption,
       u"Conditional Formatting\\AboveAverage.png"},
      {&sdxSpreadSheetActionConditionalFormattingTopBottomRulesGalleryBelowAverageCaption,
       u"Conditional Formatting\\BelowAverage.png"},
  }};
  return items;
}

// The image does double duty: its file name is also taken apart by ScaleItemName to build the
// item's caption.
struct TScaleItem {
  const Char* Image;
  std::array<uint32_t, 3> Colors;  // minimum, middle (0 for two colours), maximum
  bool ThreeColors;
};
// The picture names list the colours from maximum to minimum, while Colors runs from minimum to
// maximum. GreenYellowRed therefore starts with the red 0xF8696B and ends with the green 0x63BE7B.
// A new entry must keep its file name to the colour words ScaleItemName knows, or it gets no
// caption.
constexpr std::array<TScaleItem, 12> kScaleItems{{
    {u"Scales\\GreenYellowRed.png", {0xF8696B, 0xFFEB84, 0x63BE7B}, true},
    {u"Scales\\RedYellowGreen.png", {0x63BE7B, 0xFFEB84, 0xF8696B}, true},
    {u"Scales\\GreenWhiteRed.png", {0xF8696B, 0xFFFFFF, 0x63BE7B}, true},
    {u"Scales\\RedWhiteGreen.png", {0x63BE7B, 0xFFFFFF, 0xF8696B}, true},
    {u"Scales\\BlueWhiteRed.png", {0xF8696B, 0xFFFFFF, 0x5A8AC6}, true},
    {u"Scales\\RedWhiteBlue.png", {0x5A8AC6, 0xFFFFFF, 0xF8696B}, true},
    {u"Scales\\WhiteRed.png", {0xF8696B, 0, 0xFFFFFF}, false},
    {u"Scales\\RedWhite.png", {0xFFFFFF, 0, 0xF8696B}, false},
    {u"Scales\\GreenWhite.png", {0xFFFFFF, 0, 0x63BE7B}, false},
    {u"Scales\\WhiteGreen.png", {0x63BE7B, 0, 0xFFFFFF}, false},
    {u"Scales\\GreenYellow.png", {0xFFEB84, 0, 0x63BE7B}, false},
    {u"Scales\\YellowGreen.png", {0x63BE7B, 0, 0xFFEB84}, false},
}};

// One entry serves two gallery items, the gradient and the solid bar of the same colour.
struct TDataBarItem {
  uint32_t Color;
  const Char* GradientImage;
  const Char* SolidImage;
};
// Item values 0 to 5 are the gradient bars and 6 to 11 the solid ones, both in this order. Value 8
// gives 8 % 6 = 2, the red entry, with the solid fill.
constexpr std::array<TDataBarItem, 6> kDataBarItems{{
    {0x638EC6, u"Data Bars\\GradientBlueDataBar.png", u"Data Bars\\SolidBlueDataBar.png"},
    {0x63C384, u"Data Bars\\GradientGreenDataBar.png", u"Data Bars\\SolidGreenDataBar.png"},
    {0xFF555A, u"Data Bars\\GradientRedDataBar.png", u"Data Bars\\SolidRedDataBar.png"},
    {0xFFB628, u"Data Bars\\GradientOrangeDataBar.png", u"Data Bars\\SolidOrangeDataBar.png"},
    {0x008AEF, u"Data Bars\\GradientLightBlueDataBar.png", u"Data Bars\\SolidLightBlueDataBar.png"},
    {0xD6007B, u"Data Bars\\GradientPurpleDataBar.png", u"Data Bars\\SolidPurpleDataBar.png"},
}};

// Runs parallel to kDataBarItems and is read with the same index, so both must keep the same order
// and length.
const std::array<const platform::ResourceString*, 6> kDataBarNames{
    &sdxCfGalleryDataBarBlue,   &sdxCfGalleryDataBarGreen,     &sdxCfGalleryDataBarRed,
    &sdxCfGalleryDataBarOrange, &sdxCfGalleryDataBarLightBlue, &sdxCfGalleryDataBarPurple};

// A scale's name from its picture's ("Scales\\GreenYellowRed.png": "Green - Yellow - Red Color
// Scale"), its colours named in the interface's language.
String ScaleItemName(const Char* AImage) {
  // The words are matched as prefixes. No word here is the start of another, so their order
  // doesn't matter; a new colour that begins with an existing word would have to stand before it.
  static const std::pair<StringView, const platform::ResourceString*> kColors[] = {
      {u"Green", &sdxCfGalleryColorGreen},
      {u"Yellow", &sdxCfGalleryColorYellow},
      {u"Red", &sdxCfGalleryColorRed},
      {u"White", &sdxCfGalleryColorWhite},
      {u"Blue", &sdxCfGalleryColorBlue}};
  StringView name(AImage);
  // Cuts the folder and then the extension: "Scales\\RedWhite.png" becomes "RedWhite.png" and then
  // "RedWhite".
  if (const size_t slash = name.rfind(u'\\'); slash != StringView::npos) name.remove_prefix(slash + 1);
  if (const size_t dot = name.rfind(u'.'); dot != StringView::npos) name = name.substr(0, dot);
  String colors;
  // Each pass takes one colour word off the front, so "RedWhite" gives "Red", then "Red - White"
  // in the interface's language. A pass either shortens the name or returns, which is why the loop
  // ends.
  while (!name.empty()) {
    bool found = false;
    for (const auto& [word, text] : kColors)
      if (name.substr(0, word.size()) == word) {
        if (!colors.empty()) colors += u" - ";
        colors += platform::GetResourceString(*text);
        name.remove_prefix(word.size());
        found = true;
        break;
      }
    // A remainder that starts with no known colour gives up the whole name instead of returning
    // half of it.
    if (!found) return String();
  }
  return platform::Format(platform::GetResourceString(sdxCfGalleryColorScaleItem), {colors});
}

// Looks up the display name of a built-in preset. The comparison is for the full name, so
// "3Arrows" doesn't catch "3ArrowsGray" and the order of the table is free.
String IconSetName(const String& APreset) {
  static const std::pair<StringView, const platform::ResourceString*> kNames[] = {
      {u"3Arrows", &sdxCfGalleryIconSet3Arrows},
      {u"3ArrowsGray", &sdxCfGalleryIconSet3ArrowsGray},
      {u"3Triangles", &sdxCfGalleryIconSet3Triangles},
      {u"4Arrows", &sdxCfGalleryIconSet4Arrows},
      {u"4ArrowsGray", &sdxCfGalleryIconSet4ArrowsGray},
      {u"5Arrows", &sdxCfGalleryIconSet5Arrows},
      {u"5ArrowsGray", &sdxCfGalleryIconSet5ArrowsGray},
      {u"3Flags", &sdxCfGalleryIconSet3Flags},
      {u"3Symbols", &sdxCfGalleryIconSet3Symbols},
      {u"3Symbols2", &sdxCfGalleryIconSet3Symbols2},
      {u"3Signs", &sdxCfGalleryIconSet3Signs},
      {u"3TrafficLights1", &sdxCfGalleryIconSet3TrafficLights1},
      {u"3TrafficLights2", &sdxCfGalleryIconSet3TrafficLights2},
      {u"4RedToBlack", &sdxCfGalleryIconSet4RedToBlack},
      {u"4TrafficLights", &sdxCfGalleryIconSet4TrafficLights},
      {u"4Rating", &sdxCfGalleryIconSet4Rating},
      {u"5Boxes", &sdxCfGalleryIconSet5Boxes},
      {u"5Quarters", &sdxCfGalleryIconSet5Quarters},
      {u"5Rating", &sdxCfGalleryIconSet5Rating}};
  for (const auto& [preset, text] : kNames)
    if (StringView(APreset) == preset) return platform::GetResourceString(*text);
  return APreset;  // a preset of a file's own keeps its name
}

// Presets has a fixed size; entries not given in the table are null pointers, and whoever walks
// the array has to test for them.
struct TIconGroup {
  const platform::ResourceString* Caption;
  std::array<const Char*, 7> Presets;  // up to seven, the rest empty
};
// Decides only which caption a preset is shown under. The order of the items in the gallery comes
// from the shared preset collection, not from here.
const std::array<TIconGroup, 4>& IconGroups() {
  static const std::array<TIconGroup, 4> groups{{
      {&sdxSpreadSheetActionConditionalFormattingIconSetsGalleryDirectionalGroupCaption,
       {u"3Arrows", u"3ArrowsGray", u"3Triangles", u"4Arrows", u"4ArrowsGray", u"5Arrows", u"5ArrowsGray"}},
      {&sdxSpreadSheetActionConditionalFormattingIconSetsGalleryIndicatorsGroupCaption,
       {u"3Flags", u"3Symbols", u"3Symbols2"}},
      {&sdxSpreadSheetActionConditionalFormattingIconSetsGalleryShapesGroupCaption,
       {u"3Signs", u"3TrafficLights1", u"3TrafficLights2", u"4RedToBlack", u"4TrafficLights"}},
      {&sdxSpreadSheetActionConditionalFormattingIconSetsGalleryRatingsGroupCaption,
       {u"4Rating", u"5Boxes", u"5Quarters", u"5Rating"}},
  }};
  return groups;
}

// Searches all groups for the preset's name. A preset listed in none of them gets an empty
// caption, though the gallery still offers it. The null test comes first because most groups don't
// fill all seven places.
String IconGroupCaption(const String& APreset) {
  for (const TIconGroup& group : IconGroups())
    for (const Char* name : group.Presets)
      if (name != nullptr && APreset == name) return platform::GetResourceString(*group.Caption);
  return String();
}

// The gallery's item number, or -1 when the value is no integer in 0..ALast.
int32_t CfItemIndex(const platform::Variant& AValue, int32_t ALast) {
  // Text and other non-numeric values are turned away here, before the conversion to a number.
  if (!AValue.IsNumeric()) return -1;
  const double value = AValue.ToDouble();
  // The cast drops the fraction, so a value that changes by it was no integer: 3.0 stays 3 and
  // passes, 2.5 becomes 2 and yields -1. ALast itself is still valid: with ALast 5, 5 passes and 6
  // does not.
  if (value != static_cast<double>(static_cast<int64_t>(value)) || value < 0 || value > ALast) return -1;
  return static_cast<int32_t>(value);
}

// True when the preset has at least one icon and none of its indexes is -1. A single place without
// an icon is enough to rule the preset out, both for display and as a value to apply.
bool HasAnyIcon(const TdxSpreadSheetConditionalFormattingIconSetPreset& APreset) {
  for (int32_t i = 0; i < APreset.IconIndexCount(); ++i)
    if (APreset.GetIconIndex(i) == -1) return false;
  return APreset.IconIndexCount() > 0;
}

}  // namespace

// One set of hooks for the whole program, created at the first call. The reference is writable:
// whoever provides the dialogs assigns the functions through it.
TdxSpreadSheetConditionalFormattingDialogHooks& dxSpreadSheetConditionalFormattingDialogHooks() {
  static TdxSpreadSheetConditionalFormattingDialogHooks hooks;
  return hooks;
}

// Does nothing while no dialog has been assigned. ARule may be null, as it is when the More Rules
// command calls this.
void ShowConditionalFormattingNewRuleDialog(TdxSpreadSheetTableView& ASheet, TRule* ARule) {
  if (dxSpreadSheetConditionalFormattingDialogHooks().ShowNewRuleDialog)
    dxSpreadSheetConditionalFormattingDialogHooks().ShowNewRuleDialog(ASheet, ARule);
}

// Like the new rule dialog, silently does nothing while the hook is unset.
void ShowConditionalFormattingRulesManager(TdxSpreadSheetTableView& ASheet) {
  if (dxSpreadSheetConditionalFormattingDialogHooks().ShowRulesManager)
    dxSpreadSheetConditionalFormattingDialogHooks().ShowRulesManager(ASheet);
}

// Removes the rules that cover exactly the selection's area and that AIsOfClass accepts. A rule
// that merely overlaps stays: with B2:D9 selected, a rule on B2:D10 is kept. This is how a gallery
// replaces its own earlier choice without touching other kinds of rule. The sheet's update lock is
// released even if a removal throws.
void RemoveSelectionRulesOfClass(TdxSpreadSheetTableView& ASheet,
                                 const std::function<bool(const TRule&)>& AIsOfClass) {
  ASheet.BeginUpdate();
  platform::TryFinally(
      [&] {
        const TRect area = ASheet.Selection().Area();
        TdxSpreadSheetConditionalFormatting& rules = ASheet.ConditionalFormatting();
        // Runs from the end because Remove shortens the list; going upwards would skip the rule
        // that moves into the freed place.
        for (int32_t i = rules.RuleCount() - 1; i >= 0; --i) {
          TRule* rule = rules.Rules(i);
          // The area count is tested before Area() is read, so a rule without areas is passed
          // over. The class test comes last and sees only rules whose area already matches.
          if (rule != nullptr && rule->Areas().Count() > 0 && rule->Area() == area && AIsOfClass(*rule))
            rules.Remove(rule);
        }
      },
      [&] { ASheet.EndUpdate(); });
}

// The gallery base

bool TdxSpreadSheetCustomConditionalFormattingGalleryAction::IsSelectionSuitable() {
  // The base test has to come first: the lines below use the active table and the selection
  // without checking them for null.
  if (!TdxSpreadSheetAction::IsSelectionSuitable()) return false;
  if (!SpreadSheet()->OptionsBehavior().Editing || IsEditing()) return false;
  // On a protected sheet any locked state other than unchecked refuses, so the whole selected area
  // has to be unlocked. The sheet's permission to format cells is then required as well.
  if (FActiveTable->OptionsProtection().Protected() &&
      FActiveTable->GetLockedStateOfCellsInArea(FActiveSelection->Area()) != TcxCheckBoxState::cbsUnchecked)
    return false;
  return FActiveTable->OptionsProtection().ActualAllowFormatCells();
}

// The way from a clicked item to the rule, shared by all galleries; they differ in IsValidValue,
// RemoveRules and CreateRule.
void TdxSpreadSheetCustomConditionalFormattingGalleryAction::ApplyGalleryValue(
    const platform::Variant& AValue) {
  // The state is taken afresh: a click may come before the idle refresh saw the latest change.
  if (Control() != nullptr) Update(Control());
  // CreateRule relies on this test and doesn't check the value again, so an unknown value has to
  // stop here, before the old rules are removed.
  if (!Enabled() || ActiveTable() == nullptr || !IsValidValue(AValue)) return;
  TdxSpreadSheetTableView& sheet = *ActiveTable();
  // Removing the old rules and adding the new one share one history action, so a single undo
  // brings back the earlier state.
  dxSpreadSheetHistoryActionBracket(
      &SpreadSheet()->History(),
      &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
        // Removal has to go first. The new rule gets the same area and the same class as those
        // being removed, so in the other order it would be deleted at once.
        RemoveRules(sheet);
        CreateRule(sheet, sheet.Selection().Area(), AValue);
      });
}

// Top/bottom rules

TdxSpreadSheetConditionalFormattingTopBottomRulesGallery::
    TdxSpreadSheetConditionalFormattingTopBottomRulesGallery() {
  DX_CF_GALLERY_TEXTS(ConditionalFormattingTopBottomRulesGallery,
                      u"Conditional Formatting\\TopBottomRules.png");
}

void TdxSpreadSheetConditionalFormattingTopBottomRulesGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  for (int32_t i = 0; i < static_cast<int32_t>(TopBottomItems().size()); ++i) {
    const TTopBottomItem& item = TopBottomItems()[static_cast<size_t>(i)];
    AInfo.AddItem({platform::Variant(i), platform::GetResourceString(*item.Caption), String(), item.Image});
  }
}

bool TdxSpreadSheetConditionalFormattingTopBottomRulesGallery::IsValidValue(
    const platform::Variant& AValue) const {
  // 5 is the last position in TopBottomItems; CreateRule uses the same limit, and both must follow
  // a change of the list.
  return CfItemIndex(AValue, 5) >= 0;
}

// Both classes are removed because this gallery can create either: choosing Above Average after
// Top 10 Items must replace the earlier rule, not add to it.
void TdxSpreadSheetConditionalFormattingTopBottomRulesGallery::RemoveRules(TdxSpreadSheetTableView& ASheet) {
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>(ASheet);
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleTopBottomValues>(ASheet);
}

TRule* TdxSpreadSheetConditionalFormattingTopBottomRulesGallery::CreateRule(TdxSpreadSheetTableView& ASheet,
                                                                            const TRect& AArea,
                                                                            const platform::Variant& AValue) {
  using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  using TAverage = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
  const int32_t item = CfItemIndex(AValue, 5);
  TdxSpreadSheetConditionalFormatting& rules = ASheet.ConditionalFormatting();
  TdxSpreadSheetConditionalFormattingRuleStyleBased* rule = nullptr;
  // Items 0 to 3 combine two choices: below 2 means top, otherwise bottom; even means a rank, odd
  // a percentage. Item 3 is thus the bottom 10 percent. The value must be valid already, since -1
  // would also take this branch.
  if (item < 4) {
    auto* values = rules.Add<TTopBottom>(AArea);
    // The update lock gathers the settings into one change of the rule, and TryFinally releases it
    // even if a setter throws. The other galleries build their rules in the same way.
    values->BeginUpdate();
    platform::TryFinally(
        [&] {
          values->SetDirection(item < 2 ? TTopBottom::TDirection::tbvdTop
                                        : TTopBottom::TDirection::tbvdBottom);
          values->SetValueType(item % 2 == 0 ? TTopBottom::TValueType::tbvvtRank
                                             : TTopBottom::TValueType::tbvvtPercent);
          values->SetValue(10);
          values->Style().Brush().SetBackgroundColor(kTopBottomFill);
        },
        [&] { values->EndUpdate(); });
    rule = values;
  } else {
    auto* average = rules.Add<TAverage>(AArea);
    average->BeginUpdate();
    platform::TryFinally(
        [&] {
          average->SetComparisonOperator(item == 4 ? TAverage::TComparisonOperator::abacoAboveAverage
                                                   : TAverage::TComparisonOperator::abacoBelowAverage);
          average->Style().Brush().SetBackgroundColor(kTopBottomFill);
        },
        [&] { average->EndUpdate(); });
    rule = average;
  }
  return rule;
}

// Colour scales

TdxSpreadSheetConditionalFormattingColorScalesGallery::
    TdxSpreadSheetConditionalFormattingColorScalesGallery() {
  DX_CF_GALLERY_TEXTS(ConditionalFormattingColorScalesGallery, u"Scales\\GreenYellowRed.png");
}

// Returns the colours from minimum to maximum, one for each colour stop: three or two entries, or
// none for a number outside the table. In a two-colour scale the middle entry of the table is only
// a filler and is left out.
std::vector<TColor> TdxSpreadSheetConditionalFormattingColorScalesGallery::ItemColors(int32_t AValue) {
  if (AValue < 0 || AValue >= static_cast<int32_t>(kScaleItems.size())) return {};
  const TScaleItem& item = kScaleItems[static_cast<size_t>(AValue)];
  if (item.ThreeColors) return {CfHex(item.Colors[0]), CfHex(item.Colors[1]), CfHex(item.Colors[2])};
  return {CfHex(item.Colors[0]), CfHex(item.Colors[2])};
}

void TdxSpreadSheetConditionalFormattingColorScalesGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  for (int32_t i = 0; i < static_cast<int32_t>(kScaleItems.size()); ++i) {
    const Char* image = kScaleItems[static_cast<size_t>(i)].Image;
    const String name = ScaleItemName(image);
    AInfo.AddItem({platform::Variant(i), name, name, image});
  }
}

bool TdxSpreadSheetConditionalFormattingColorScalesGallery::IsValidValue(
    const platform::Variant& AValue) const {
  // 11 is the last position in kScaleItems, and it is repeated in CreateRule.
  return CfItemIndex(AValue, 11) >= 0;
}

void TdxSpreadSheetConditionalFormattingColorScalesGallery::RemoveRules(TdxSpreadSheetTableView& ASheet) {
  // Names the class through which CreateRule handles both kinds of scale, so that a two-colour
  // choice also replaces a three-colour one and the reverse.
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleCustomColorScale>(ASheet);
}

TRule* TdxSpreadSheetConditionalFormattingColorScalesGallery::CreateRule(TdxSpreadSheetTableView& ASheet,
                                                                         const TRect& AArea,
                                                                         const platform::Variant& AValue) {
  const int32_t item = CfItemIndex(AValue, 11);
  const std::vector<TColor> colors = ItemColors(item);
  TdxSpreadSheetConditionalFormatting& rules = ASheet.ConditionalFormatting();
  TdxSpreadSheetConditionalFormattingRuleCustomColorScale* rule = nullptr;
  // The number of colours picks the rule's class, and with it the number of stops the loop below
  // may address.
  if (colors.size() == 3)
    rule = rules.Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(AArea);
  else
    rule = rules.Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(AArea);
  rule->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (size_t i = 0; i < colors.size(); ++i)
          rule->ColorStop(static_cast<int32_t>(i))->SetColor(colors[i]);
        // In a three-colour scale stop 1 is the middle one. It is placed by percentile; the types
        // of the two outer stops are left as the rule created them.
        if (colors.size() == 3)
          rule->ColorStop(1)->SetValueType(
              TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType::cssvtPercentile);
      },
      [&] { rule->EndUpdate(); });
  return rule;
}

// Data bars

TdxSpreadSheetConditionalFormattingDataBarsGallery::TdxSpreadSheetConditionalFormattingDataBarsGallery() {
  DX_CF_GALLERY_TEXTS(ConditionalFormattingDataBarsGallery, u"Data Bars\\SolidBlueDataBar.png");
}

// The fill doesn't affect the colour, so values 2 and 8 both give the red 0xFF555A. Outside 0 to
// 11 the result is clNone.
TColor TdxSpreadSheetConditionalFormattingDataBarsGallery::ItemColor(int32_t AValue) {
  if (AValue < 0 || AValue > 11) return clNone;
  return CfHex(kDataBarItems[static_cast<size_t>(AValue % 6)].Color);
}

void TdxSpreadSheetConditionalFormattingDataBarsGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  const String gradient = platform::GetResourceString(
      sdxSpreadSheetActionConditionalFormattingDataBarsGalleryGradientFillGroupCaption);
  const String solid = platform::GetResourceString(
      sdxSpreadSheetActionConditionalFormattingDataBarsGallerySolidFillGroupCaption);
  // Walks the six colours twice, gradient first and then solid. The limit of 6 used here has to
  // agree with the fill mode test in CreateRule, or an item would show one fill and apply the
  // other.
  for (int32_t i = 0; i < 12; ++i) {
    const TDataBarItem& item = kDataBarItems[static_cast<size_t>(i % 6)];
    const String name = platform::GetResourceString(*kDataBarNames[static_cast<size_t>(i % 6)]);
    const String hint = platform::Format(
        platform::GetResourceString(i < 6 ? sdxCfGalleryDataBarGradientHint : sdxCfGalleryDataBarSolidHint),
        {name});
    TdxActionGalleryItem entry{platform::Variant(i), name, hint,
                               i < 6 ? item.GradientImage : item.SolidImage};
    entry.GroupCaption = i < 6 ? gradient : solid;
    AInfo.AddItem(entry);
  }
}

bool TdxSpreadSheetConditionalFormattingDataBarsGallery::IsValidValue(const platform::Variant& AValue) const {
  return CfItemIndex(AValue, 11) >= 0;
}

void TdxSpreadSheetConditionalFormattingDataBarsGallery::RemoveRules(TdxSpreadSheetTableView& ASheet) {
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleDataBar>(ASheet);
}

TRule* TdxSpreadSheetConditionalFormattingDataBarsGallery::CreateRule(TdxSpreadSheetTableView& ASheet,
                                                                      const TRect& AArea,
                                                                      const platform::Variant& AValue) {
  const int32_t item = CfItemIndex(AValue, 11);
  const TColor color = ItemColor(item);
  auto* rule = ASheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(AArea);
  rule->BeginUpdate();
  platform::TryFinally(
      [&] {
        // Negative bars and their borders are pure red whichever item was chosen; only the
        // positive side takes the item's colour.
        auto& style = rule->Style();
        style.SetNegativeBarColor(CfRgb(255, 0, 0));
        style.SetNegativeBarBorderColor(CfRgb(255, 0, 0));
        style.SetPositiveBarColor(color);
        style.SetPositiveBarBorderColor(color);
        style.SetFillMode(item >= 6 ? TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmSolid
                                    : TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmGradient);
      },
      [&] { rule->EndUpdate(); });
  return rule;
}

// Icon sets

TdxSpreadSheetConditionalFormattingIconSetsGallery::TdxSpreadSheetConditionalFormattingIconSetsGallery() {
  DX_CF_GALLERY_TEXTS(ConditionalFormattingIconSetsGallery, u"Conditional Formatting\\IconSetArrows4.png");
}

// Offers what the shared preset collection holds at this moment, so the number of items isn't
// fixed. The item's value is the preset's name, not its position.
void TdxSpreadSheetConditionalFormattingIconSetsGallery::PopulateGallery(IdxActionGalleryInfo& AInfo) {
  dxSpreadSheetRegisterUiTexts();
  TdxSpreadSheetConditionalFormattingIconSetPresets& presets =
      GetSharedConditionalFormattingIconSet().Presets();
  for (int32_t i = 0; i < presets.Count(); ++i) {
    const TdxSpreadSheetConditionalFormattingIconSetPreset& preset = *presets.Items(i);
    // Skipped presets leave a gap in the numbering. The image index set below therefore uses the
    // position in the collection, not the count of items added.
    if (!HasAnyIcon(preset)) continue;
    const String name = IconSetName(preset.Name());
    TdxActionGalleryItem entry{platform::Variant(preset.Name()), name, name, String()};
    entry.GroupCaption = IconGroupCaption(preset.Name());
    entry.ImageIndex = i;  // the preset's preview in the shared preset previews
    AInfo.AddItem(entry);
  }
}

bool TdxSpreadSheetConditionalFormattingIconSetsGallery::IsValidValue(const platform::Variant& AValue) const {
  // Unlike in the other galleries a number is not a valid value here, even one within the
  // collection's range.
  if (AValue.Type() != platform::VariantType::String) return false;
  TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
  // The order of the two tests matters: preset is set only when the name is found, and HasAnyIcon
  // dereferences it. The icon test repeats the one in PopulateGallery, so a preset that isn't
  // offered can't be applied either.
  return GetSharedConditionalFormattingIconSet().Presets().FindByName(AValue.ToString(), preset) &&
         HasAnyIcon(*preset);
}

void TdxSpreadSheetConditionalFormattingIconSetsGallery::RemoveRules(TdxSpreadSheetTableView& ASheet) {
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleIconSet>(ASheet);
}

TRule* TdxSpreadSheetConditionalFormattingIconSetsGallery::CreateRule(TdxSpreadSheetTableView& ASheet,
                                                                      const TRect& AArea,
                                                                      const platform::Variant& AValue) {
  auto* rule = ASheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(AArea);
  rule->BeginUpdate();
  // The rule is told only the preset's name, which IsValidValue has already found in the shared
  // collection.
  platform::TryFinally([&] { rule->SetPresetName(AValue.ToString()); }, [&] { rule->EndUpdate(); });
  return rule;
}

// The dialog and clearing commands

TdxSpreadSheetShowConditionalFormattingRulesManager::TdxSpreadSheetShowConditionalFormattingRulesManager() {
  DX_CF_ACTION_TEXTS(ShowConditionalFormattingRulesManager, u"Conditional Formatting\\ManageRules.png");
}

void TdxSpreadSheetShowConditionalFormattingRulesManager::DoExecute() {
  if (ActiveTable() != nullptr) ShowConditionalFormattingRulesManager(*ActiveTable());
}

TdxSpreadSheetConditionalFormattingMoreRules::TdxSpreadSheetConditionalFormattingMoreRules() {
  DX_CF_ACTION_TEXTS(ConditionalFormattingMoreRules, u"");
}

void TdxSpreadSheetConditionalFormattingMoreRules::DoExecute() {
  // The null stands for no existing rule: the dialog is opened without one to start from.
  if (ActiveTable() != nullptr) ShowConditionalFormattingNewRuleDialog(*ActiveTable(), nullptr);
}

TdxSpreadSheetConditionalFormattingNewRule::TdxSpreadSheetConditionalFormattingNewRule() {
  DX_CF_ACTION_TEXTS(ConditionalFormattingNewRule, u"Spreadsheet\\NewConditionalFormattingRule.png");
}

TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells::
    TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells() {
  DX_CF_ACTION_TEXTS(ConditionalFormattingClearRulesFromSelectedCells, u"");
}

// Takes the selected cells out of every rule on the sheet, whatever its class, and leaves the rest
// of each rule's areas in place. This differs from the galleries' removal, which needs an exact
// match of the area and deletes the rule as a whole.
void TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells::DoExecute() {
  TdxSpreadSheetTableView* sheet = ActiveTable();
  if (sheet == nullptr) return;
  TdxCustomSpreadSheet& book = *SpreadSheet();
  // Its own history action: without it the area changes would join whatever action the
  // workbook's update bracket holds, and one undo would take back more, or less, than this.
  dxSpreadSheetHistoryActionBracket(
      &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>, [&] {
        book.BeginUpdate(TcxLockedStateImageShowingMode::lsimNever);
        platform::TryFinally(
            [&] {
              const TRect area = sheet->Selection().Area();
              TdxSpreadSheetConditionalFormatting& rules = sheet->ConditionalFormatting();
              // Has to come before the loop, which drops only areas lying wholly inside the
              // selection. With B3:B5 selected, an undivided area B1:B10 would fail that test and
              // keep its formatting.
              rules.SplitAreas(area);
              for (int32_t i = rules.RuleCount() - 1; i >= 0; --i) {
                TRule* rule = rules.Rules(i);
                // A copy is edited; the rule itself doesn't change until SetAreas hands the result
                // back.
                std::vector<TRect> areas = rule->Areas().AsVector();
                const size_t before = areas.size();
                // Counting down keeps the remaining indexes right after an erase. The test
                // decrements after comparing, so the body sees size - 1 down to 0, and an empty
                // list is not entered.
                for (size_t k = areas.size(); k-- > 0;) {
                  const TRect& a = areas[k];
                  if (a.Left >= area.Left && a.Right <= area.Right && a.Top >= area.Top &&
                      a.Bottom <= area.Bottom)
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
                }
                // Rules that lost nothing are not written back, which spares them a needless
                // change.
                if (areas.size() == before) continue;
                rule->BeginUpdate();
                platform::TryFinally([&] { rule->SetAreas(areas); }, [&] { rule->EndUpdate(); });
              }
            },
            [&] {
              // The changes are reported before the update lock is released, so that they are
              // known when EndUpdate runs. Both calls also happen when the work above throws.
              book.AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified});
              book.EndUpdate();
            });
      });
}

TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet::
    TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet() {
  DX_CF_ACTION_TEXTS(ConditionalFormattingClearRulesFromEntireSheet, u"");
}

// Ignores the selection and clears all of the sheet's rules. The history action makes it one undo
// step, like the other changes to rules here.
void TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet::DoExecute() {
  if (ActiveTable() == nullptr) return;
  dxSpreadSheetHistoryActionBracket(
      &SpreadSheet()->History(),
      &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>,
      [&] { ActiveTable()->ConditionalFormatting().Clear(); });
}
