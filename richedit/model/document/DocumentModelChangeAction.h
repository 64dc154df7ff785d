#pragma once

#include <cstdint>

#include "platform/core/Set.h"

// The kind of a structural edit; a fixed table maps each kind to the change actions it needs.
enum class TdxDocumentModelChangeType : uint8_t {
  None = 0,
  InsertParagraph = 1,
  InsertText = 2,
  InsertInlinePicture = 3,
  InsertInlineCustomObject = 4,
  InsertFloatingObjectAnchor = 5,
  InsertSection = 6,
  ModifySection = 7,
  CreateEmptyDocument = 8,
  LoadNewDocument = 9,
  DeleteContent = 10,
  JoinRun = 11,
  SplitRun = 12,
  ToggleFieldCodes = 13,
  ToggleFieldLocked = 14,
  Fields = 15,
};

// What the listeners of the outermost EndUpdate must do; collected per update bracket.
enum class TdxDocumentModelChangeAction : uint8_t {
  Redraw = 0,
  ResetPrimaryLayout = 1,
  ResetAllPrimaryLayout = 2,
  ResetSecondaryLayout = 3,
  ResetSelectionLayout = 4,
  ResetCaretInputPositionFormatting = 5,
  RaiseSelectionChanged = 6,
  RaiseContentChanged = 7,
  ScrollToBeginOfDocument = 8,
  RaiseEmptyDocumentCreated = 9,
  RaiseDocumentLoaded = 10,
  RaiseModifiedChanged = 11,
  ResetUncheckedIntervals = 12,
  ResetIgnoredList = 13,
  ForceResize = 14,
  ValidateSelectionInterval = 15,
  PerformActionsOnIdle = 16,
  SplitRunByCharset = 17,
  ResetRuler = 18,
  SuppressBindingsNotifications = 19,
  ActivePieceTableChanged = 20,
  RaiseDocumentProtectionChanged = 21,
  ForceResetHorizontalRuler = 22,
  ForceResetVerticalRuler = 23,
  ForceSyntaxHighlight = 24,
  ApplyAutoCorrect = 25,
  SuppressRaiseContentChangedCalculationByCurrentTransactionChanges = 26,
  Fields = 27,
};

// A set of change actions: bit n stands for the action with value n.
using TdxDocumentModelChangeActions = platform::Set<TdxDocumentModelChangeAction, 32>;

class TdxDocumentModelChangeActionsCalculator {
 public:
  // The fixed table from a change type to its actions.
  static TdxDocumentModelChangeActions CalculateChangeActions(TdxDocumentModelChangeType AChangeType);
  // True when the actions reset a layout, so the changed range must follow them.
  static bool ShouldUpdatePositions(const TdxDocumentModelChangeActions& AActions);
};
