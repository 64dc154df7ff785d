#pragma once

#include "platform/core/AlphaColor.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/commands/TableCellsCommands.h"

// The shading galleries' commands: the colour comes from a value-based state (the gallery's
// choice) and the state shows the colour the selection has now. Each change is one undo step.

// The background of the selected paragraphs; 0 takes their shading away.
class TdxChangeParagraphBackColorCommand : public TdxChangeParagraphFormattingCommandBase<TdxAlphaColor> {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphFormattingCommandBase::TdxChangeParagraphFormattingCommandBase;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;

 protected:
  // The first selected paragraph's colour, mixed or not.
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  std::unique_ptr<TdxParagraphPropertyModifier<TdxAlphaColor>> CreateModifier(
      IdxCommandUIState& AState) override;
};

// The shading of the selected table cells, each of a vertical merge's cells included; 0 takes
// the cells' own shading away, so that what the table and its style give shows again.
class TdxChangeTableCellsShadingCommand : public TdxChangeTableCellsCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeTableCellsCommandBase::TdxChangeTableCellsCommandBase;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  // The first selected cell's colour as it is painted.
  void UpdateUIStateForTableSelection(IdxCommandUIState& AState) override;
  // Only the cells change: the table's borders are no business of the shading.
  void PerformModifyModel() override;
  void ChangeCells(const TdxSelectedCellsCollection& ACells) override;

 private:
  TdxAlphaColor FColor = 0;
};

// Adds both to the command table.
void RegisterShadingCommands();
