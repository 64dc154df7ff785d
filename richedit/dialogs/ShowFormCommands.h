#pragma once

#include <memory>

class TdxSelectedCellsCollection;

#include "richedit/commands/CharacterFormattingCommands.h"
#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ColumnsInfoUI.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

// The commands that gather a value from the selection, show its dialog through the control and
// apply what the dialog confirmed in one model update (one undo step). A form-showing handler that
// takes over with OK has its values applied the same way; Cancel applies nothing. The dialogs whose
// form writes its result itself (table properties and options, styles, bullets and numbering,
// permissions, layout) apply nothing for a handler, but for a table style the handler points the
// parameters at and the layout dialog's callback, which receives the object parameters after OK.

class TdxShowFontFormCommand : public TdxChangeCharacterPropertiesCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeCharacterPropertiesCommandBase::TdxChangeCharacterPropertiesCommandBase;
  bool ShowsModalDialog() const override { return true; }
  void ForceExecute(IdxCommandUIState& AState) override;
  // The selection's merged character properties; for an empty selection those of the caret's
  // input position. None without an active piece table.
  std::unique_ptr<TdxMergedCharacterProperties> GetCurrentValue();

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  void ModifyCaretInputPosition(TdxRunPropertyModifierBase& AModifier) override;

 private:
  std::unique_ptr<TdxMergedCharacterProperties> FValue;
};

class TdxShowParagraphFormCommand : public TdxSelectionBasedPropertyChangeCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;
  bool ShowsModalDialog() const override { return true; }
  void ForceExecute(IdxCommandUIState& AState) override;
  // The merged paragraph properties of all selected ranges.
  std::unique_ptr<TdxMergedParagraphProperties> GetCurrentValue();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;

 private:
  std::unique_ptr<TdxMergedParagraphProperties> FValue;
};

class TdxShowTabsFormCommand : public TdxSelectionBasedPropertyChangeCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;
  bool ShowsModalDialog() const override { return true; }
  void ForceExecute(IdxCommandUIState& AState) override;
  // The stops all selected paragraphs share (none where they differ).
  std::unique_ptr<TdxTabFormattingInfo> GetCurrentValue();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;

 private:
  std::unique_ptr<TdxTabFormattingInfo> FValue;
  int32_t FDefaultTabWidth = 0;
};

// The symbol dialog; the dialog inserts the chosen character itself.
class TdxShowSymbolFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;
  // The state's symbol; an empty font name is taken from the run at the selection's end.
  TdxSymbolProperties GetStartSymbol(IdxCommandUIState& AState) const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}
};

// Find and Replace open the control's modeless search dialog on its Find or Replace page; Find
// is always there, Replace while the document takes edits.
class TdxFindCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxReplaceCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Which sections a section dialog applies to: the whole document when it has one section, else the
// section the selection lies in, or the selected sections when it spans several.
struct TdxSectionApplyTypes {
  TdxSectionPropertiesApplyType ApplyType = TdxSectionPropertiesApplyType::WholeDocument;
  TdxSectionPropertiesApplyTypes AvailableApplyTypes;
};
TdxSectionApplyTypes CalculateSectionApplyTypes(int32_t ASectionCount, int32_t AStartSectionIndex,
                                                int32_t AEndSectionIndex);

// The margins gallery shows a landscape page's margins as for portrait paper, and turns them back
// when it applies them.
struct TdxGalleryMargins {
  double Left = 0;
  double Right = 0;
  double Top = 0;
  double Bottom = 0;
  bool operator==(const TdxGalleryMargins&) const = default;
};
TdxGalleryMargins GalleryMarginsFromPage(const TdxGalleryMargins& APageMargins, bool ALandscape);
TdxGalleryMargins PageMarginsFromGallery(const TdxGalleryMargins& AGalleryMargins, bool ALandscape);

// The split-cells dialog's starting values for the selected cells: twice the cells of the first
// selected row as columns, the selected rows as rows, merged first when the selection is a
// rectangle of more than one cell; the row limit as the dialog allows it. An empty selection
// gives 2 columns, 1 row and no merge.
TdxSplitTableCellsParameters SplitTableCellsParametersOfSelection(const TdxSelectedCellsCollection& ACells);

// Registers the show-form commands in the published control's command table and as the roles the
// rulers start; repeated calls change nothing.
void RegisterRichEditDialogCommands();
