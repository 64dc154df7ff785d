#pragma once

#include <memory>

#include "richedit/commands/CaretMovementCommands.h"
#include "richedit/commands/MultiCommand.h"
#include "richedit/commands/RichEditSelectionCommand.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"

class TdxInputPosition;
class TdxTable;

// The base of the deletions: one model update, after which the caret stands where the deleted
// content began.
class TdxDeleteCommandBase : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;

 protected:
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  void PerformModifyModel() override;

  virtual void DeleteContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected);
  void DeleteRange(int32_t ALogPosition, int32_t ALength, bool ABackward,
                   bool ADocumentLastParagraphSelected);
  virtual void DeleteContentCore() = 0;
  virtual bool ValidateSelectionRanges(const TdxSelectionRangeCollection&) { return true; }
  // The one character after (or before) the caret, widened to a whole surrogate pair.
  int32_t CharacterLengthAt(int32_t ALogPosition) const;
  int32_t CharacterLengthBefore(int32_t ALogPosition) const;
  void FinishDeletion();
};

// The Delete key's deletion: the selection, or the one character after the caret.
class TdxDeleteCoreCommand : public TdxDeleteCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDeleteCommandBase::TdxDeleteCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void DeleteContentCore() override;
};

// The BackSpace key's deletion: the selection, or the character before the caret; at a list
// item's start its number goes first.
class TdxDeleteBackCoreCommand : public TdxDeleteCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDeleteCommandBase::TdxDeleteCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void DeleteContentCore() override;
  bool IsCaretAtListParagraphStart(int32_t ALogPosition) const;
};

class TdxDeleteWordCoreCommand : public TdxDeleteCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDeleteCommandBase::TdxDeleteCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void DeleteContentCore() override;
  // The end of the word the start is in, or of the next one when the start ends a word; -1 else.
  int32_t TryCalculateSelectionEndAssumingSelectionStartAtTheEndOfWord(int32_t AStart) const;
};

class TdxDeleteWordBackCoreCommand : public TdxDeleteCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDeleteCommandBase::TdxDeleteCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void DeleteContentCore() override;
};

// Deletes a non-empty selection; the first step of typing, pasting, cutting and dragging.
class TdxDeleteNonEmptySelectionCommand : public TdxDeleteCoreCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxDeleteNonEmptySelectionCommand(IdxRichEditControl* AControl);
  ~TdxDeleteNonEmptySelectionCommand() override;

  bool RestoreInputPositionFormatting() const { return FRestoreInputPositionFormatting; }
  void SetRestoreInputPositionFormatting(bool AValue) { FRestoreInputPositionFormatting = AValue; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void BeforeUpdate() override;
  void AfterUpdate() override;
  void DeleteContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected) override;

 private:
  bool FRestoreInputPositionFormatting = false;
  std::unique_ptr<TdxInputPosition> FInitialInputPosition;
  TdxTable* FSelectedTable = nullptr;  // not owned
};

// Keeps a single selected picture: typing over it inserts before it.
class TdxDeleteNonEmptySelectionCommandKeepSingleImage : public TdxDeleteNonEmptySelectionCommand {
  OFFICE_COMMAND_CLASS
  using TdxDeleteNonEmptySelectionCommand::TdxDeleteNonEmptySelectionCommand;

 protected:
  void ExecuteCore() override;
};

// Keeps the paragraph mark that ends the selection, and with it the paragraph's formatting.
class TdxDeleteSelectionKeepLastParagraphCommand : public TdxDeleteNonEmptySelectionCommandKeepSingleImage {
  OFFICE_COMMAND_CLASS
  using TdxDeleteNonEmptySelectionCommandKeepSingleImage::TdxDeleteNonEmptySelectionCommandKeepSingleImage;

 protected:
  void DeleteContent(int32_t ALogPosition, int32_t ALength, bool ADocumentLastParagraphSelected) override;
};

// The key commands: a field touching the caret is selected first, else the core deletes.
template <typename TSelectField, typename TCore>
class TdxDeleteKeyCommandBase : public TdxMultiCommand {
 public:
  explicit TdxDeleteKeyCommandBase(IdxRichEditControl* AControl) : TdxMultiCommand(AControl) { Initialize(); }

 protected:
  void CreateCommands() override {
    Commands().Add(std::make_unique<TSelectField>(RichEditControl()));
    Commands().Add(std::make_unique<TCore>(RichEditControl()));
  }
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

class TdxDeleteCommand
    : public TdxDeleteKeyCommandBase<TdxSelectFieldNextToCaretCommand, TdxDeleteCoreCommand> {
  OFFICE_COMMAND_CLASS
  using TdxDeleteKeyCommandBase::TdxDeleteKeyCommandBase;
};

class TdxDeleteBackCommand
    : public TdxDeleteKeyCommandBase<TdxSelectFieldPrevToCaretCommand, TdxDeleteBackCoreCommand> {
  OFFICE_COMMAND_CLASS
  using TdxDeleteKeyCommandBase::TdxDeleteKeyCommandBase;
};

class TdxDeleteWordCommand
    : public TdxDeleteKeyCommandBase<TdxSelectFieldNextToCaretCommand, TdxDeleteWordCoreCommand> {
  OFFICE_COMMAND_CLASS
  using TdxDeleteKeyCommandBase::TdxDeleteKeyCommandBase;
};

class TdxDeleteWordBackCommand
    : public TdxDeleteKeyCommandBase<TdxSelectFieldPrevToCaretCommand, TdxDeleteWordBackCoreCommand> {
  OFFICE_COMMAND_CLASS
  using TdxDeleteKeyCommandBase::TdxDeleteKeyCommandBase;
};

// BackSpace: at the start of an indented paragraph outside lists the indent goes down and nothing
// is deleted; nothing at a table cell's boundary; else the backward deletion.
class TdxBackSpaceKeyCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool IsCaretAtTableCellBoundary() const;
  bool IsCaretAtIndentedParagraphStart() const;
};
