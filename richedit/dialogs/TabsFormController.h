#pragma once

#include <memory>
#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

// The tabs dialog's working copy of the selection's tab stops and of the default tab width;
// ApplyChanges replaces the caller's list as a whole and writes the width back.
class TdxTabsFormController : public TdxFormController {
 public:
  // ASourceTabInfo and ASourceDefaultTabWidth stay the caller's.
  TdxTabsFormController(TdxTabFormattingInfo& ASourceTabInfo, int32_t& ASourceDefaultTabWidth);

  void ApplyChanges() override;

  TdxTabFormattingInfo& SourceTabInfo() const { return FSourceTabInfo; }
  TdxTabFormattingInfo& TabFormattingInfo() const { return *FTabFormattingInfo; }
  int32_t DefaultTabWidth() const { return FDefaultTabWidth; }
  void SetDefaultTabWidth(int32_t AValue) { FDefaultTabWidth = AValue; }
  int32_t SourceDefaultTabWidth() const { return FSourceDefaultTabWidth; }

 private:
  TdxTabFormattingInfo& FSourceTabInfo;   // not owned
  int32_t& FSourceDefaultTabWidthTarget;  // not owned
  std::unique_ptr<TdxTabFormattingInfo> FTabFormattingInfo;
  int32_t FDefaultTabWidth;
  int32_t FSourceDefaultTabWidth;
};

// What the tabs form does with its buttons, without the widgets: the position box's text, the
// list of stops and the "to be cleared" text. The form shows this state and forwards its clicks.
class TdxTabsFormEditor {
 public:
  static constexpr int32_t MaxTabPosition = 31680;  // 22 inches
  static constexpr int32_t NearTabDistance = 4;

  TdxTabsFormEditor(TdxTabsFormController& AController, const IdxDocumentModelUnitConverter& AConverter,
                    TdxRichEditDocumentUnit AUnit);

  const TdxMeasurementHelper& PositionHelper() const { return FPositionHelper; }
  const TdxMeasurementHelper& DefaultTabHelper() const { return FDefaultTabHelper; }
  // The list's lines, one a stop, as the position helper writes them.
  std::vector<String> PositionLines() const;
  const String& PositionText() const { return FPositionText; }
  void SetPositionText(const String& AText) { FPositionText = AText; }
  // The line of the position the box shows, -1 for none.
  int32_t TabStopPositionIndex() const;

  TdxRichEditTabAlignmentType Alignment() const { return FAlignment; }
  TdxRichEditTabLeaderType Leader() const { return FLeader; }
  // A radio click: the stop the box shows (if any) takes the alignment and leader at once.
  void SelectAlignmentAndLeader(TdxRichEditTabAlignmentType AAlignment, TdxRichEditTabLeaderType ALeader);

  // The position box's error text, none when it is valid (an empty box is valid).
  std::optional<String> ValidatePosition() const;
  // Set: adds a stop at the box's position with the chosen alignment and leader; near an existing
  // stop (4 twips or less) it only moves the box to that stop. False when the position is invalid.
  bool Set();
  void Clear();
  void ClearAll();
  // A click on a line of the list.
  void SelectLine(int32_t AIndex);
  // The stops cleared so far ("All" after Clear All), joined by the list separator.
  String RemovedTabStopsText() const;
  // Reads the default tab stops box; an unreadable or out-of-range text changes nothing.
  void SetDefaultTabText(const String& AText);
  // OK: the default tab width must be valid and a position left in the box is set first.
  std::optional<String> ValidateForOk();

 private:
  std::optional<int32_t> TabStopPosition() const;
  void SelectStopOfBox();

  TdxTabsFormController& FController;
  const IdxDocumentModelUnitConverter& FConverter;
  TdxMeasurementHelper FPositionHelper;
  TdxMeasurementHelper FDefaultTabHelper;
  String FPositionText;
  TdxRichEditTabAlignmentType FAlignment = TdxRichEditTabAlignmentType::Left;
  TdxRichEditTabLeaderType FLeader = TdxRichEditTabLeaderType::None;
  std::vector<int32_t> FRemovedTabStops;  // sorted, each once
  bool FIsClearAllTabStopPositions = false;
};
