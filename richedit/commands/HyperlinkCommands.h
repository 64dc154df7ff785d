#pragma once

#include <cstdint>
#include <vector>

#include "richedit/commands/FieldCommands.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/model/document/HyperlinkInfo.h"

class TdxField;

// What the user confirmed in the hyperlink dialog.
struct TdxHyperlinkFormAnswer {
  TdxHyperlinkInfo Info;
  // Inserting: a text to display was given; editing: the text to display was changed.
  bool HasText = false;
  String Text;
};

// The hyperlink dialog as the commands see it. The program's dialog (and a test's double)
// implements it; without one every dialog counts as cancelled.
class IdxHyperlinkForm {
 public:
  virtual ~IdxHyperlinkForm() = default;
  // AInfo: the link to edit (empty for a new one); AText: the text the link shows; AStart and
  // ALength: the range it covers. True when the user confirmed (AAnswer then holds the answer).
  virtual bool ShowHyperlinkForm(const String& ATitle, const TdxHyperlinkInfo& AInfo, const String& AText,
                                 int32_t AStart, int32_t ALength, TdxHyperlinkFormAnswer& AAnswer) = 0;
};

// Set by the program at start-up (and by tests); not owned.
void SetHyperlinkForm(IdxHyperlinkForm* AValue);
IdxHyperlinkForm* HyperlinkForm();

// Turns the ALength characters at ALogPosition into a hyperlink; a range that starts in a table
// cell and ends outside it splits the table before that cell's row first.
class TdxCreateHyperlinkCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  TdxCreateHyperlinkCommand(IdxRichEditControl* AControl, int32_t ALength, int32_t ALogPosition,
                            const TdxHyperlinkInfo& AHyperlinkInfo)
      : TdxRichEditMenuItemSimpleCommand(AControl),
        FLogPosition(ALogPosition),
        FLength(ALength),
        FHyperlinkInfo(AHyperlinkInfo) {}
  void SetRange(int32_t ALogPosition, int32_t ALength) {
    FLogPosition = ALogPosition;
    FLength = ALength;
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
  virtual void SplitTableIfNeeded(int32_t AStart, int32_t AEnd);

 private:
  int32_t FLogPosition;
  int32_t FLength;
  TdxHyperlinkInfo FHyperlinkInfo;
};

// Replaces the selection by Text and makes it a hyperlink: one undo step.
class TdxInsertHyperlinkCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  const String& Text() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }
  const TdxHyperlinkInfo& HyperlinkInfo() const { return FHyperlinkInfo; }
  void SetHyperlinkInfo(const TdxHyperlinkInfo& AValue) { FHyperlinkInfo = AValue; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  String FText;
  TdxHyperlinkInfo FHyperlinkInfo;
};

// The hyperlink fields the selection touches, and whether the range may be linked at all (a
// range from a cell that leaves it only into the row's table one level up, or ends outside any
// table).
std::vector<TdxField*> GetSelectionHyperlinkFields(IdxRichEditControl* AControl);
bool CanEditSelectedHyperlinkRange(IdxRichEditControl* AControl);

// Insert > Hyperlink: inside a hyperlink the dialog edits it; otherwise an empty selection first
// grows to the word around the caret, and the dialog makes a new link of the selection or of the
// text to display it was given.
class TdxShowHyperlinkFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
  void SelectTextForHyperlink();
  virtual bool ShowInsertHyperlinkForm();
  virtual bool ShowEditHyperlinkForm(TdxField& AField);
  // The caret after a confirmed dialog: past the field's end.
  void MoveCaretAfterHyperlink(const TdxField* AField);

 private:
  int32_t FInsertedAt = 0;  // where a new link starts
};

class TdxCreateHyperlinkContextMenuItemCommand : public TdxShowHyperlinkFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowHyperlinkFormCommand::TdxShowHyperlinkFormCommand;
};

class TdxEditHyperlinkCommand : public TdxShowHyperlinkFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowHyperlinkFormCommand::TdxShowHyperlinkFormCommand;
};

// The commands on the one hyperlink field of the selection (or the one they were given).
class TdxHyperlinkFieldCommandBase : public TdxFieldBasedRichEditMenuItemSimpleCommand {
 public:
  using TdxFieldBasedRichEditMenuItemSimpleCommand::TdxFieldBasedRichEditMenuItemSimpleCommand;

 protected:
  // Exactly one hyperlink field, not one hidden inside another field, no multi-selection, and a
  // range that may be edited.
  bool CanApplyToSelection() const;
  bool EnsureField() override;
};

// Follows the link as a click with the hyperlink keys would (the control's click event first).
class TdxOpenHyperlinkCommand : public TdxHyperlinkFieldCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHyperlinkFieldCommandBase::TdxHyperlinkFieldCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Removes the link; its text stays.
class TdxRemoveHyperlinkFieldCommand : public TdxHyperlinkFieldCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxHyperlinkFieldCommandBase::TdxHyperlinkFieldCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Adds the commands to the command table.
void RegisterHyperlinkCommands();
