#pragma once

#include <memory>
#include <vector>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxSelectionItem;

// A command over the selection's items: the positions of an item, widened where the command
// allows it.
class TdxSelectionBasedCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  virtual TdxDocumentModelPosition CalculateStartPosition(TdxSelectionItem& AItem, bool AAllowExpand) const;
  virtual TdxDocumentModelPosition CalculateEndPosition(TdxSelectionItem& AItem, bool AAllowExpand) const;
};

// Changes a property over every item of the selection inside one model update: the formatting
// commands build a modifier and hand it to the active piece table for each range. The control's
// update and the end notification are closed on every way out, so a failing modifier still leaves
// the control usable.
class TdxSelectionBasedPropertyChangeCommandBase : public TdxSelectionBasedCommandBase {
 public:
  using TdxSelectionBasedCommandBase::TdxSelectionBasedCommandBase;

  void ForceExecute(IdxCommandUIState& AState) override;
  bool CanEditSelection() const override;

 protected:
  void ExecuteCore() override {}
  virtual TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                                const TdxDocumentModelPosition& AEnd,
                                                                IdxCommandUIState& AState) = 0;
  // The document selection's items, in order (not owned).
  virtual std::vector<TdxSelectionItem*> GetSelectionItems() const;
  virtual void ModifyDocumentModelInUpdate(IdxCommandUIState& AState);
  virtual void ModifyDocumentModel(IdxCommandUIState& AState);
  virtual bool ValidateSelectionItem(TdxSelectionItem&) const { return true; }
  virtual bool CanModify(IdxCommandUIState&) const { return true; }
};
