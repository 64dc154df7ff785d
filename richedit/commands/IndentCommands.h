#pragma once

#include <cstdint>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxParagraph;
class TdxPieceTable;

// The ribbon's Increase and Decrease Indent: list items change their list (the whole list when
// the selection starts at the list's first item, else their level), other paragraphs their left
// indent. Each runs one target command, made for the same control and freed afterwards.
class TdxChangeIndentCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  // Every paragraph from the selection's first to its last is a list item.
  bool AllSelectedParagraphsInList() const;
  // The first selected paragraph starts its list: no paragraph before it is an item of the same
  // numbering list.
  bool IsFirstParagraphInList() const;
  // The selection is empty and stands at its paragraph's first position.
  bool SelectionBeginFirstRowStartPos() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
  virtual void ChangeListIndent();
  virtual void ChangeNumerationParagraphIndent() = 0;
  virtual void ChangeNumerationLevel() = 0;
  virtual void ChangeParagraphLeftIndent() = 0;
  // The increase command runs its target only when the target allows it; the decrease command
  // forces it with a fresh default state.
  template <typename TCommand>
  void RunTarget(bool AForce);
  // The selection's first and last paragraph (a non-empty selection ending at a paragraph's
  // start ends in the paragraph before); false without a selection.
  bool GetSelectedParagraphRange(int32_t& AStart, int32_t& AEnd) const;
};

class TdxIncrementIndentCommand : public TdxChangeIndentCommand {
  OFFICE_COMMAND_CLASS
  using TdxChangeIndentCommand::TdxChangeIndentCommand;

 protected:
  void ChangeNumerationParagraphIndent() override;
  void ChangeNumerationLevel() override;
  void ChangeParagraphLeftIndent() override;
};

class TdxDecrementIndentCommand : public TdxChangeIndentCommand {
  OFFICE_COMMAND_CLASS
  using TdxChangeIndentCommand::TdxChangeIndentCommand;

 protected:
  void ChangeNumerationParagraphIndent() override;
  void ChangeNumerationLevel() override;
  void ChangeParagraphLeftIndent() override;
};

// The Tab and Shift+Tab forms: list items as above, other paragraphs through the paragraph-level
// indent commands (the first-line indent first at a paragraph's start). The Tab key makes them
// itself; the command table keeps the ribbon's forms for the two identifiers.
class TdxIncrementIndentByTheTabCommand : public TdxIncrementIndentCommand {
 public:
  using TdxIncrementIndentCommand::TdxIncrementIndentCommand;

 protected:
  void ChangeParagraphLeftIndent() override;
};

class TdxDecrementIndentByTheTabCommand : public TdxDecrementIndentCommand {
 public:
  using TdxDecrementIndentCommand::TdxDecrementIndentCommand;

 protected:
  void ChangeParagraphLeftIndent() override;
};

// Adds the two commands to the command table.
void RegisterIndentCommands();
