/*
 * Declares the caret moves, select all and field selection as small classes that mostly answer
 * questions for the selection command they derive from. A command says which end of a selection
 * its move starts from, ChangePosition turns that position into a new log position, and
 * ExtendsSelection decides between collapsing and growing the selection. The Extend variants
 * derive from the plain moves, so a change to a plain move reaches its Extend variant too, unless
 * that one overrides the same method. Commands that need more than one new position do their work
 * in ChangeSelection and hand the position back unchanged.
 */
#pragma once

#include "richedit/commands/RichEditSelectionCommand.h"

// The settings of a movement command; the Extend variants take their base's and extend. Moves
// step over whole code points (a surrogate pair is one step).
class TdxMovementCommandBase : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;

 protected:
  bool PreservesCaretX() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  // No position is refused here, so a ChangePosition override has to cope with the start and the
  // end of the document itself.
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
};

class TdxPreviousCharacterCommand : public TdxMovementCommandBase {
  // Classes with this macro have a static ClassInfo that is defined in a source file; the shared
  // bases of this header go without it.
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  // True hands ChangePosition the smaller end of the selection: with 5 to 9 selected the move is
  // worked out from 5. TdxNextCharacterCommand answers false to start from the other end.
  bool StartIsCurrentPosition() const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendPreviousCharacterCommand : public TdxPreviousCharacterCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousCharacterCommand::TdxPreviousCharacterCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  // Lets the table selection follow the new log position. The character, word and end-of-document
  // Extend variants override it; the two paragraph ones and the start-of-document one keep the
  // inherited handling.
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

class TdxNextCharacterCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendNextCharacterCommand : public TdxNextCharacterCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextCharacterCommand::TdxNextCharacterCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

// Holds the setting that both word directions share, so that next word, unlike next character,
// also starts from the smaller end.
class TdxPrevNextWordCommand : public TdxMovementCommandBase {
 public:
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  // Both word commands collapse a selection to its smaller end.
  bool StartIsCurrentPosition() const override { return true; }
};

class TdxPreviousWordCommand : public TdxPrevNextWordCommand {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextWordCommand::TdxPrevNextWordCommand;

 protected:
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendPreviousWordCommand : public TdxPreviousWordCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousWordCommand::TdxPreviousWordCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

class TdxNextWordCommand : public TdxPrevNextWordCommand {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextWordCommand::TdxPrevNextWordCommand;

 protected:
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendNextWordCommand : public TdxNextWordCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextWordCommand::TdxNextWordCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

class TdxPreviousParagraphCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  // Paragraph moves answer false in both directions, so going back a paragraph does not start from
  // the same end of a selection as going back a character or a word.
  bool StartIsCurrentPosition() const override { return false; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendPreviousParagraphCommand : public TdxPreviousParagraphCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousParagraphCommand::TdxPreviousParagraphCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

class TdxNextParagraphCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendNextParagraphCommand : public TdxNextParagraphCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextParagraphCommand::TdxNextParagraphCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  // The only Extend variant that also replaces the target, so a change to the plain move's
  // ChangePosition does not necessarily carry over to this one.
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxStartOfDocumentCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return true; }
  // The target does not depend on the current position, since log positions count from 0.
  int32_t ChangePosition(const TdxDocumentModelPosition&) override { return 0; }
};

class TdxExtendStartOfDocumentCommand : public TdxStartOfDocumentCommand {
  OFFICE_COMMAND_CLASS
  using TdxStartOfDocumentCommand::TdxStartOfDocumentCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

class TdxEndOfDocumentCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  int32_t ChangePosition(const TdxDocumentModelPosition&) override { return DocumentEnd(); }
};

class TdxExtendEndOfDocumentCommand : public TdxEndOfDocumentCommand {
  OFFICE_COMMAND_CLASS
  using TdxEndOfDocumentCommand::TdxEndOfDocumentCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

// Selects the whole active piece table with its final paragraph mark; never scrolls.
class TdxSelectAllCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  // The position passes through unchanged because the selecting is done in ChangeSelection.
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  void ChangeSelection(TdxSelection& ASelection) override;
  void EnsureCaretVisible() override {}
};

// Derives from select all to inherit its unchanged position and its empty EnsureCaretVisible, so
// this command does not scroll either; only the selection step differs.
class TdxDeselectAllCommand : public TdxSelectAllCommand {
  OFFICE_COMMAND_CLASS
  using TdxSelectAllCommand::TdxSelectAllCommand;

 protected:
  void ChangeSelection(TdxSelection& ASelection) override;
};

// Collapses the selection to its start.
class TdxShrinkSelectionToStartCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return true; }
  // The smaller end is already the current position, so returning it as it stands is the whole
  // collapse: 5 to 9 selected leaves the caret at 5.
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }

  // Gives that one command access to the protected members here without making them public for
  // other callers.
  friend class TdxDeleteNonEmptySelectionCommandKeepSingleImage;
};

// Sets the selection to one position, which the creator keeps up to date.
class TdxSimpleSetSelectionCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 public:
  const TdxDocumentModelPosition* Position() const { return FPosition; }
  // Keeps the pointer, not a copy: the position must outlive its use by this command, and later
  // changes to it are seen through Position(). It is null until set.
  void SetPosition(const TdxDocumentModelPosition* AValue) { FPosition = AValue; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  const TdxDocumentModelPosition* FPosition = nullptr;  // not owned
};

// Selects the field whose code starts, or whose result ends, right at the caret; a second key
// press then deletes it whole.
class TdxSelectFieldNextPrevToCaretCommand : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;
  // Sets only Enabled: visibility and the checked state keep what the state held.
  void UpdateUIState(IdxCommandUIState& AState) override;

 protected:
  // The step in which the two derived commands differ; ChangeSelection is shared, so a change
  // there affects both.
  virtual TdxDocumentModelPosition GetFieldPosition(const TdxSelection& ASelection) const = 0;
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return true; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  void ChangeSelection(TdxSelection& ASelection) override;
};

class TdxSelectFieldNextToCaretCommand : public TdxSelectFieldNextPrevToCaretCommand {
  OFFICE_COMMAND_CLASS
  using TdxSelectFieldNextPrevToCaretCommand::TdxSelectFieldNextPrevToCaretCommand;

 protected:
  TdxDocumentModelPosition GetFieldPosition(const TdxSelection& ASelection) const override;
};

class TdxSelectFieldPrevToCaretCommand : public TdxSelectFieldNextPrevToCaretCommand {
  OFFICE_COMMAND_CLASS
  using TdxSelectFieldNextPrevToCaretCommand::TdxSelectFieldNextPrevToCaretCommand;

 protected:
  TdxDocumentModelPosition GetFieldPosition(const TdxSelection& ASelection) const override;
};
