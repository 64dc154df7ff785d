/*
 * Lets the rulers run without a real editor: the owner answers their questions from public fields
 * that a test sets, and the commands write down what they were asked to do.
 * RegisterRulerCommandDoubles puts the commands in the registry and so must run before a ruler
 * looks one up. A command takes its arguments through a setter, and ForceExecute then appends a
 * call to the list behind RulerCalls. That list lives as long as the program, so calls from an
 * earlier test stay in it until someone clears it.
 */
#pragma once

// An editor that stands in for the rulers' owner with plain values, and commands that record
// what the rulers ran; shared by the rulers' headless and widget tests.

#include <cmath>
#include <memory>
#include <vector>

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/control/RulerControl.h"
#include "richedit/view/Command.h"
#include "richedit/view/CommandUIState.h"

// Model units are twips, layout units documents (1/300 inch), the screen 96 dpi; the tick text
// is 6 x 8 layout units per character.
class TdxRulerOwnerDouble : public IdxRulerControlOwner {
 public:
  TdxRulerOwnerDouble() {
    Place.Resolved = true;
    Place.PageIndex = 0;
    Place.ColumnIndex = 0;
    Place.ParagraphIndex = 0;
    // The page in layout units must agree with the section's size in twips below: 12240 * 300 /
    // 1440 = 2550 and 15840 * 300 / 1440 = 3300.
    Place.PageClientBounds = {0, 0, 2550, 3300};
    Section.PageWidth = 12240;  // 8.5 in
    Section.PageHeight = 15840;
    Section.LeftMargin = Section.RightMargin = 1440;
    Section.TopMargin = Section.BottomMargin = 1440;
  }
  IdxRichEditControl* RichEditControl() override { return nullptr; }
  float ZoomFactor() const override { return Zoom; }
  TdxRichEditViewType ViewType() const override { return View; }
  bool IsEditable() const override { return Editable; }
  TdxRulerCaretPlace CaretPlace() override { return Place; }
  TdxRulerSectionProperties RulerSection() override { return Section; }
  TdxRulerParagraphInfo RulerParagraph() override { return Paragraph; }
  int32_t DefaultTabWidth() const override { return TabWidth; }
  TdxTabInfo GetNextTab(int32_t APosition) override {
    // The first tab in list order beyond the position wins, so Paragraph.Tabs must be ascending. A
    // tab of the paragraph also hides the default stops before it: with one at 2000, position 100
    // gives 2000 and not 720.
    for (const TdxTabInfo& tab : Paragraph.Tabs)
      if (tab.FPosition > APosition) return tab;
    // The next multiple strictly after the position: with 720, both 720 and 1000 give 1440. A
    // width of zero would divide by zero, so the position itself comes back then.
    const int32_t next = TabWidth > 0 ? (APosition / TabWidth + 1) * TabWidth : APosition;
    return TdxTabInfo(next, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None,
                      /*ADeleted=*/false,
                      /*AIsDefault=*/true);
  }
  TdxRulerCapabilities Capabilities() const override { return Caps; }
  TdxRichEditDocumentUnit UIUnit() const override { return Unit; }
  int32_t ToLayoutUnits(int32_t AModel) const override {
    // Rounds to the nearest unit, so small distances do not survive a round trip: 1 twip becomes
    // 0, and 3 twips become 1 unit, which ToModelUnits turns into 5.
    return static_cast<int32_t>(std::lround(AModel * 300.0 / 1440));
  }
  float ToModelUnitsF(float ALayout) const override { return ALayout * 1440.0f / 300; }
  int32_t ToModelUnits(int32_t ALayout) const override {
    return static_cast<int32_t>(std::lround(ALayout * 1440.0 / 300));
  }
  // Multiplies first and then drops the fraction: 1 gives 4 here, while ToModelUnits rounds 4.8 to
  // 5.
  int32_t DocumentsToModelUnits(int32_t ADocuments) const override { return ADocuments * 1440 / 300; }
  float UnitToModelUnits(float AValue) const override { return AValue * PerUnit(); }
  float ModelUnitsToUnit(float AModel) const override { return AModel / PerUnit(); }
  float LayoutUnitsToPixelsF(float AValue, float ADpi) const override { return AValue * ADpi / 300; }
  float PixelsToLayoutUnitsF(float AValue, float ADpi) const override { return AValue * 300 / ADpi; }
  TSizeF MeasureTickText(const String& AText) const override {
    return {CharWidth * static_cast<float>(AText.size()), 8.0f};
  }
  TPoint ViewBoundsOrigin() const override { return {}; }
  // Counts the edits begun, so that a test can tell whether a ruler opened one.
  void BeginRulerEdit() override { ++Edits; }
  void EndRulerEdit() override {}

  // Twips in one unit of the UI, the factor both unit conversions share: 2.54 centimeters give
  // 1440 and 72 points give 1440. A unit without a case of its own counts as inches.
  float PerUnit() const {
    switch (Unit) {
      case TdxRichEditDocumentUnit::Millimeter:
        return 1440.0f / 25.4f;
      case TdxRichEditDocumentUnit::Centimeter:
        return 1440.0f / 2.54f;
      case TdxRichEditDocumentUnit::Point:
        return 20.0f;
      default:
        return 1440.0f;
    }
  }

  float Zoom = 1;
  TdxRichEditViewType View = TdxRichEditViewType::PrintLayout;
  bool Editable = true;
  TdxRulerCaretPlace Place;
  TdxRulerSectionProperties Section;
  TdxRulerParagraphInfo Paragraph;
  int32_t TabWidth = 720;
  TdxRulerCapabilities Caps;
  TdxRichEditDocumentUnit Unit = TdxRichEditDocumentUnit::Inch;
  int32_t Edits = 0;
  float CharWidth = 6;
};

// What the ruler commands ran: role, then their arguments.
struct TdxRulerCall {
  TdxControlCommandRole Role;
  // The meaning depends on the setter used: a value and 0, a tab's position and alignment, or a
  // table index and value. For a section change they are the left and top margins that result.
  int32_t A = 0;
  int32_t B = 0;
};

inline std::vector<TdxRulerCall>& RulerCalls() {
  // A static local of an inline function is one object across the program, so the commands and the
  // tests see the same list.
  static std::vector<TdxRulerCall> calls;
  return calls;
}

// Implements each argument interface at once, so one class can serve any role. The setters share
// FA and FB, so the last one called decides what is recorded.
class TdxRulerCommandDouble : public TdxControlCommand,
                              public IdxRulerValueCommand,
                              public IdxRulerTabCommand,
                              public IdxRulerSectionCommand,
                              public IdxRulerTableCommand {
 public:
  explicit TdxRulerCommandDouble(TdxControlCommandRole ARole) : TdxControlCommand(nullptr), FRole(ARole) {}
  void SetValue(int32_t AValue) override { FA = AValue; }
  void SetTabInfo(const TdxTabInfo& AValue) override {
    FA = AValue.FPosition;
    FB = static_cast<int32_t>(AValue.FAlignment);
  }
  void SetArguments(int32_t AOffset, int32_t AColumnIndex, TdxRulerSectionProperties* AProperties) override {
    FA = AOffset;
    FB = AColumnIndex;
    // Only the pointer is kept: the properties must outlive ForceExecute. Its being set is also
    // what marks the command as a section change.
    FProperties = AProperties;
  }
  // A margin change that keeps every margin positive.
  bool GetNewSection(TdxRulerSectionProperties& AProperties) override {
    int32_t* margin = nullptr;
    int32_t value = 0;
    switch (FRole) {
      case TdxControlCommandRole::ChangeColumnSizeByLeft:
      case TdxControlCommandRole::ChangeWidthEqualWidthColumnsByLeft:
        margin = &AProperties.LeftMargin;
        // A positive offset shrinks the left and top margins and widens the right and bottom ones:
        // from 1440, an offset of 200 gives 1240 here and 1640 on the right.
        value = AProperties.LeftMargin - FA;
        break;
      case TdxControlCommandRole::ChangeColumnWidth:
      case TdxControlCommandRole::ChangeWidthEqualWidthColumnsByRight:
        margin = &AProperties.RightMargin;
        value = AProperties.RightMargin + FA;
        break;
      case TdxControlCommandRole::ChangeSectionHeightByTop:
        margin = &AProperties.TopMargin;
        value = AProperties.TopMargin - FA;
        break;
      case TdxControlCommandRole::ChangeSectionHeightByBottom:
        margin = &AProperties.BottomMargin;
        value = AProperties.BottomMargin + FA;
        break;
      default:
        return false;
    }
    // Tested before the write, so a refused change leaves AProperties untouched: an offset of 1440
    // on a left margin of 1440 would give 0 and is refused.
    if (value <= 0) return false;
    *margin = value;
    return true;
  }
  void SetTableArguments(int32_t AIndex, int32_t AValue) override {
    FA = AIndex;
    FB = AValue;
  }
  void ForceExecute(IdxCommandUIState&) override {
    if (FProperties) {
      // Works on a copy, so the caller's section stays as it was. A refused change records
      // nothing. A right or bottom change records the left and top margins unaltered, so only the
      // role tells it apart.
      TdxRulerSectionProperties copy = *FProperties;
      if (!GetNewSection(copy)) return;
      RulerCalls().push_back({FRole, copy.LeftMargin, copy.TopMargin});
      return;
    }
    RulerCalls().push_back({FRole, FA, FB});
  }
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    AState.SetEnabled(true);
    AState.SetVisible(true);
  }
  const TdxCommandClass& CommandClass() const override {
    static const TdxCommandClass commandClass{};
    return commandClass;
  }

 private:
  TdxControlCommandRole FRole;
  int32_t FA = 0;
  int32_t FB = 0;
  TdxRulerSectionProperties* FProperties = nullptr;
};

// Every ruler role gets the recording double.
inline void RegisterRulerCommandDoubles() {
  // Takes in each role from this one up to Count, which relies on the ruler roles being the last
  // in the enumeration.
  for (int32_t role = static_cast<int32_t>(TdxControlCommandRole::ChangeParagraphLeftIndent);
       role < static_cast<int32_t>(TdxControlCommandRole::Count); ++role) {
    const auto r = static_cast<TdxControlCommandRole>(role);
    TdxCommandClass commandClass;
    // The role is captured by value because the factory runs after the loop has moved on.
    commandClass.Create = [r](IdxRichEditControl*) { return std::make_unique<TdxRulerCommandDouble>(r); };
    TdxControlCommandRegistry::RegisterRoleCommand(r, commandClass);
  }
}
