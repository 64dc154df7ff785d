#pragma once

#include "platform/core/Geometry.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/control/ControlCommandRegistry.h"

class TdxRichEditHitTestResult;
class TdxSimpleRow;

// Puts the caret (or, extending, the selection's end) at the character under a point of the
// control; a point that reaches no character changes nothing. Right of a row's last character
// the caret goes after it, drawn at that row's end (before a paragraph mark or line break).
class TdxPlaceCaretToPhysicalPointCommand : public TdxRichEditCaretBasedCommand,
                                            public IdxPhysicalPointCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 public:
  const TPoint& PhysicalPoint() const { return FPhysicalPoint; }
  void SetPhysicalPoint(TPoint AValue) override { FPhysicalPoint = AValue; }
  // Whether the caret's remembered X, preferred page and table anchor follow the point.
  bool UpdateCaretX() const { return FUpdateCaretX; }
  void SetUpdateCaretX(bool AValue) { FUpdateCaretX = AValue; }
  // Keeps the empty ranges of a multi-selection through the update: a range Ctrl has just added
  // is empty until the drag grows it.
  bool SuppressClearOutdatedSelectionItems() const { return FSuppressClearOutdatedSelectionItems; }
  void SetSuppressClearOutdatedSelectionItems(bool AValue) { FSuppressClearOutdatedSelectionItems = AValue; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual void ChangeSelectionAtHitPoint(TdxSelection& ASelection, int32_t ALogPosition,
                                         const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint);
  // True when the end is to be drawn with the previous box's bounds.
  virtual bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                                  const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint);
  virtual void ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition);
  virtual bool ExtendsSelection() const { return false; }
  // A drag past a page's edge still finds the nearest page's character.
  virtual bool HitTestStrictlyInPageBounds() const { return true; }
  bool SelectToTheEndOfRow(TdxSelection& ASelection, const TdxSimpleRow& ARow, bool AExtend);
  // The selection's range count when the change began.
  int32_t ItemCountBeforeChange() const { return FItemCountBeforeChange; }

 private:
  void ExecuteHoldingLayout();
  int32_t PreferredPageIndex(const TdxRichEditHitTestResult& AHit) const;

  TPoint FPhysicalPoint;
  bool FUpdateCaretX = true;
  bool FSuppressClearOutdatedSelectionItems = false;
  int32_t FItemCountBeforeChange = 0;
};

// Shift+click: takes a field it enters in whole, and moves an anchor on a paragraph mark past it.
class TdxExtendSelectionToPhysicalPointCommand : public TdxPlaceCaretToPhysicalPointCommand {
  OFFICE_COMMAND_CLASS
  using TdxPlaceCaretToPhysicalPointCommand::TdxPlaceCaretToPhysicalPointCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};
