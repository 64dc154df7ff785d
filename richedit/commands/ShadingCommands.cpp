#include "richedit/commands/ShadingCommands.h"

#include <algorithm>
#include <memory>

#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/CommandUIState.h"

namespace {

// The colour of a value-based state; any other state is a caller's fault.
TdxAlphaColor StateColor(IdxCommandUIState& AState) {
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState);
  if (state == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return state->Value();
}

class TdxParagraphBackColorModifier : public TdxParagraphPropertyModifier<TdxAlphaColor> {
 public:
  using TdxParagraphPropertyModifier::TdxParagraphPropertyModifier;
  void ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) override {
    // A paragraph that has the colour already is left alone: no undo step for an invisible edit.
    if (GetParagraphPropertyValue(AParagraph) == NewValue()) return;
    AParagraph->ParagraphProperties()->SetBackColor(NewValue());
  }
  TdxAlphaColor GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const override {
    return AParagraph->MergedParagraphFormatting().BackColor();
  }
};

}  // namespace

// Paragraph shading

IdxCommandUIStatePtr TdxChangeParagraphBackColorCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxAlphaColor>>();
}

void TdxChangeParagraphBackColorCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeParagraphFormattingCommandBase::UpdateUIStateCore(AState);
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState);
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const std::vector<TdxSelectionItem*> items = GetSelectionItems();
  if (state == nullptr || pieceTable == nullptr || items.empty()) return;
  const int32_t start = CalculateStartPosition(*items.front(), false).LogPosition();
  TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(start));
  state->SetValue(TdxParagraphBackColorModifier(0).GetParagraphPropertyValue(paragraph));
}

std::unique_ptr<TdxParagraphPropertyModifier<TdxAlphaColor>>
TdxChangeParagraphBackColorCommand::CreateModifier(IdxCommandUIState& AState) {
  return std::make_unique<TdxParagraphBackColorModifier>(StateColor(AState));
}

// Cell shading

IdxCommandUIStatePtr TdxChangeTableCellsShadingCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxAlphaColor>>();
}

void TdxChangeTableCellsShadingCommand::ForceExecute(IdxCommandUIState& AState) {
  FColor = StateColor(AState);
  TdxChangeTableCellsCommandBase::ForceExecute(AState);
}

void TdxChangeTableCellsShadingCommand::UpdateUIStateForTableSelection(IdxCommandUIState& AState) {
  if (!CollectCellsForState(AState)) return;
  if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(&AState))
    state->SetValue(FCells.front()->GetActualBackgroundColor());
}

void TdxChangeTableCellsShadingCommand::PerformModifyModel() {
  if (TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection()))
    ChangeCells(*cells);
}

void TdxChangeTableCellsShadingCommand::ChangeCells(const TdxSelectedCellsCollection& ACells) {
  CollectCells(ACells);
  for (TdxTableCell* cell : FCells) {
    TdxTableCellProperties& properties = *cell->Properties();
    if (FColor == 0) {
      if (properties.UseBackgroundColor())
        properties.ResetUse(TdxTableCellPropertiesOptions::MaskUseBackgroundColor);
    } else if (!properties.UseBackgroundColor() || properties.BackgroundColor() != FColor) {
      properties.SetBackgroundColor(FColor);
    }
  }
}

// Classes

const TdxCommandClass& TdxChangeParagraphBackColorCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxChangeParagraphBackColorCommand>(
      TdxRichEditCommandId::ChangeParagraphBackColor, &sdxRichEditCommandChangeParagraphBackColorMenuCaption,
      &sdxRichEditCommandChangeParagraphBackColorDescription, u"Format\\Shading.png");
  return info;
}

const TdxCommandClass& TdxChangeTableCellsShadingCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxChangeTableCellsShadingCommand>(
      TdxRichEditCommandId::ChangeTableCellsShading, &sdxRichEditCommandChangeTableCellsShadingMenuCaption,
      &sdxRichEditCommandChangeTableCellsShadingDescription, u"Format\\Shading.png");
  return info;
}

void RegisterShadingCommands() {
  for (const TdxCommandClass* commandClass :
       {&TdxChangeParagraphBackColorCommand::ClassInfo(), &TdxChangeTableCellsShadingCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
