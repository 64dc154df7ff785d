/*
 * Edits a list of tab stops and a default tab width on a private copy, and turns what is typed in
 * the position box into changes of that copy. The controller holds the copy and overwrites the
 * caller's data in ApplyChanges. The editor keeps the box's text as its central state: selecting,
 * setting and clearing all rewrite that text and find the matching stop from it again. Positions
 * are stored in model units and shown in the dialog's unit, so lookups go through the position
 * helper's formatting.
 */
#include "richedit/dialogs/TabsFormController.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"

TdxTabsFormController::TdxTabsFormController(TdxTabFormattingInfo& ASourceTabInfo,
                                             int32_t& ASourceDefaultTabWidth)
    : FSourceTabInfo(ASourceTabInfo),
      FSourceDefaultTabWidthTarget(ASourceDefaultTabWidth),
      FTabFormattingInfo(std::make_unique<TdxTabFormattingInfo>()),
      FDefaultTabWidth(ASourceDefaultTabWidth),
      FSourceDefaultTabWidth(ASourceDefaultTabWidth) {
  FTabFormattingInfo->CopyFrom(ASourceTabInfo);
}

void TdxTabsFormController::ApplyChanges() {
  // Without the Clear, stops deleted from the working copy would survive in the caller's list.
  FSourceTabInfo.Clear();
  FSourceTabInfo.AddRange(*FTabFormattingInfo);
  FSourceDefaultTabWidthTarget = FDefaultTabWidth;
}

namespace {

String TrimmedTabText(const String& AText) {
  // Strips the space character alone. For a text of nothing but spaces start runs up to end, the
  // second loop does not move, and the result is empty.
  size_t start = 0;
  size_t end = AText.size();
  while (start < end && AText[start] == u' ') ++start;
  while (end > start && AText[end - 1] == u' ') --end;
  return AText.substr(start, end - start);
}

}  // namespace

TdxTabsFormEditor::TdxTabsFormEditor(TdxTabsFormController& AController,
                                     const IdxDocumentModelUnitConverter& AConverter,
                                     TdxRichEditDocumentUnit AUnit)
    : FController(AController),
      FConverter(AConverter),
      FPositionHelper(CreateUnitMeasurementHelper(AUnit, -22, 22, 2, 0.1)),
      FDefaultTabHelper(CreateUnitMeasurementHelper(AUnit, 0, 22, 2, 0.1)) {
  // The default stops start at 20 twips; the helper's bounds are in the dialog's unit.
  FDefaultTabHelper = TdxMeasurementHelper(
      FDefaultTabHelper.MeasurementType(), FDefaultTabHelper.Description(),
      FDefaultTabHelper.FromModelUnits(AConverter, 20), FDefaultTabHelper.MaxValue(), 2, 0.1);
  // The first stop is preselected, which fills the box and takes over that stop's alignment and
  // leader. With no stops the box stays empty.
  const std::vector<String> lines = PositionLines();
  if (!lines.empty()) SelectLine(0);
}

std::vector<String> TdxTabsFormEditor::PositionLines() const {
  // Line i belongs to stop i; TabStopPositionIndex relies on this when its result is passed to
  // GetItem.
  std::vector<String> result;
  for (const TdxTabInfo& tab : FController.TabFormattingInfo().List())
    result.push_back(FPositionHelper.SetMeasurementValue(FConverter, tab.Position()));
  return result;
}

std::optional<int32_t> TdxTabsFormEditor::TabStopPosition() const {
  if (TrimmedTabText(FPositionText).empty()) return std::nullopt;
  return FPositionHelper.GetMeasurementValue(FConverter, FPositionText, false);
}

int32_t TdxTabsFormEditor::TabStopPositionIndex() const {
  const std::optional<int32_t> position = TabStopPosition();
  if (!position) return -1;
  // Compares written texts, not model units, because a shown position may be rounded. With two
  // decimals a stop at 1000 twips reads 0.69 inch, which converts back to about 994 and would miss
  // the stop, while both are written as 0.69. The first of several equal lines wins.
  const String text = FPositionHelper.SetMeasurementValue(FConverter, *position);
  const std::vector<String> lines = PositionLines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int32_t>(i);
  return -1;
}

void TdxTabsFormEditor::SelectStopOfBox() {
  const int32_t index = TabStopPositionIndex();
  if (index < 0) {
    // A position without a stop falls back to left alignment and no leader, so nothing carries
    // over from the stop shown before.
    FAlignment = TdxRichEditTabAlignmentType::Left;
    FLeader = TdxRichEditTabLeaderType::None;
    return;
  }
  const TdxTabInfo& tab = FController.TabFormattingInfo().GetItem(index);
  FAlignment = tab.Alignment();
  FLeader = tab.Leader();
}

void TdxTabsFormEditor::SelectAlignmentAndLeader(TdxRichEditTabAlignmentType AAlignment,
                                                 TdxRichEditTabLeaderType ALeader) {
  // Stored before the lookup: when the box matches no stop, the choice is still kept for the stop
  // that Set adds next.
  FAlignment = AAlignment;
  FLeader = ALeader;
  const int32_t index = TabStopPositionIndex();
  if (index < 0) return;
  TdxTabFormattingInfo& tabs = FController.TabFormattingInfo();
  tabs.SetItem(index, TdxTabInfo(tabs.GetItem(index).Position(), AAlignment, ALeader));
}

std::optional<String> TdxTabsFormEditor::ValidatePosition() const {
  if (TrimmedTabText(FPositionText).empty()) return std::nullopt;
  // The range is tested separately below, in the dialog's unit, so that unreadable text and an
  // out-of-range number get different messages.
  const std::optional<double> value = FPositionHelper.ValueOfText(FPositionText, false);
  if (!value) return platform::GetResourceString(sdxRichEditExceptionInvalidTabStop);
  if (*value < FPositionHelper.MinValue() || *value > FPositionHelper.MaxValue())
    return platform::Format(platform::GetResourceString(sdxRichEditExceptionInvalidValueRange),
                            {FPositionHelper.TextOfValue(FPositionHelper.MinValue()),
                             FPositionHelper.TextOfValue(FPositionHelper.MaxValue())});
  return std::nullopt;
}

bool TdxTabsFormEditor::Set() {
  if (ValidatePosition()) return false;
  const std::optional<int32_t> position = TabStopPosition();
  // An empty box passes validation and adds nothing, which still counts as success.
  if (!position) return true;
  TdxTabFormattingInfo& tabs = FController.TabFormattingInfo();
  // With a stop at 1440, a typed 1443 is 3 away and only moves the box to 1440, leaving that
  // stop's alignment and leader alone; 1445 is 5 away and becomes a new stop. The subtraction is
  // done in 64 bits so that it cannot overflow.
  for (const TdxTabInfo& tab : tabs.List())
    if (std::abs(static_cast<int64_t>(tab.Position()) - *position) <= NearTabDistance) {
      FPositionText = FPositionHelper.SetMeasurementValue(FConverter, tab.Position());
      return true;
    }
  tabs.Add(TdxTabInfo(*position, FAlignment, FLeader));
  // Rewritten in the helper's format, so the box equals the new stop's line in PositionLines.
  FPositionText = FPositionHelper.SetMeasurementValue(FConverter, *position);
  return true;
}

void TdxTabsFormEditor::Clear() {
  const int32_t index = TabStopPositionIndex();
  if (index < 0) return;
  TdxTabFormattingInfo& tabs = FController.TabFormattingInfo();
  // Copied before Remove, since the position is still needed for the list of cleared stops.
  const TdxTabInfo removed = tabs.GetItem(index);
  tabs.Remove(removed);
  // Inserting at the lower bound keeps the cleared positions sorted, and the equality test keeps
  // each one unique.
  const auto at = std::lower_bound(FRemovedTabStops.begin(), FRemovedTabStops.end(), removed.Position());
  if (at == FRemovedTabStops.end() || *at != removed.Position())
    FRemovedTabStops.insert(at, removed.Position());
  if (tabs.Count() == 0) {
    FPositionText.clear();
  } else {
    // The stop that followed has moved into the freed index; after clearing the last one the new
    // last is taken. Of three stops, clearing index 1 selects the former third at index 1, and
    // clearing index 2 also ends at index 1.
    const int32_t next = index < tabs.Count() ? index : tabs.Count() - 1;
    FPositionText = FPositionHelper.SetMeasurementValue(FConverter, tabs.GetItem(next).Position());
  }
  SelectStopOfBox();
}

void TdxTabsFormEditor::ClearAll() {
  FController.TabFormattingInfo().Clear();
  FIsClearAllTabStopPositions = true;
  FPositionText.clear();
  SelectStopOfBox();
}

void TdxTabsFormEditor::SelectLine(int32_t AIndex) {
  const TdxTabFormattingInfo& tabs = FController.TabFormattingInfo();
  if (AIndex < 0 || AIndex >= tabs.Count()) return;
  FPositionText = FPositionHelper.SetMeasurementValue(FConverter, tabs.GetItem(AIndex).Position());
  SelectStopOfBox();
}

String TdxTabsFormEditor::RemovedTabStopsText() const {
  // Once ClearAll has run, this text replaces the individually cleared positions.
  if (FIsClearAllTabStopPositions) return platform::GetResourceString(sdxRichEditTabForm_All);
  String result;
  const Char separator = platform::FormatSettings::Default().ListSeparator;
  for (const int32_t position : FRemovedTabStops) {
    if (!result.empty()) {
      result += separator;
      result += u' ';
    }
    result += FPositionHelper.SetMeasurementValue(FConverter, position);
  }
  return result;
}

void TdxTabsFormEditor::SetDefaultTabText(const String& AText) {
  const std::optional<double> value = FDefaultTabHelper.ValueOfText(AText, true);
  if (value) FController.SetDefaultTabWidth(FDefaultTabHelper.ToModelUnits(FConverter, *value));
}

std::optional<String> TdxTabsFormEditor::ValidateForOk() {
  if (std::optional<String> error = ValidatePosition()) return error;
  // Validation has just passed, so the result of Set needs no check. The stop goes into the
  // controller's copy; the caller's list changes in ApplyChanges.
  Set();
  return std::nullopt;
}
