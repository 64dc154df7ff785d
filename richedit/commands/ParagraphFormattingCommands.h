#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxParagraph;

// A paragraph command builds a paragraph modifier and hands it to the active piece table for the
// paragraphs each selection item touches; an empty item changes the caret's paragraph.
template <typename T>
class TdxChangeParagraphFormattingCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  virtual std::unique_ptr<TdxParagraphPropertyModifier<T>> CreateModifier(IdxCommandUIState& AState) = 0;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

template <typename T>
class TdxToggleChangeParagraphFormattingCommandBase : public TdxChangeParagraphFormattingCommandBase<T> {
 public:
  using TdxChangeParagraphFormattingCommandBase<T>::TdxChangeParagraphFormattingCommandBase;
  // Every paragraph of every item has one value, and it is the command's.
  bool IsChecked();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool IsCheckedValue(const T& AValue) const = 0;
};

// Pressing an alignment that the paragraphs already have gives them another one: Left gives
// Justify, the others give Left.
class TdxToggleParagraphAlignmentCommandBase
    : public TdxToggleChangeParagraphFormattingCommandBase<TdxRichEditParagraphAlignment> {
 public:
  using TdxToggleChangeParagraphFormattingCommandBase::TdxToggleChangeParagraphFormattingCommandBase;

 protected:
  virtual TdxRichEditParagraphAlignment Alignment() const = 0;
  virtual TdxRichEditParagraphAlignment CheckedAlignment() const {
    return TdxRichEditParagraphAlignment::Left;
  }
  std::unique_ptr<TdxParagraphPropertyModifier<TdxRichEditParagraphAlignment>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(const TdxRichEditParagraphAlignment& AValue) const override {
    return AValue == Alignment();
  }
};

class TdxToggleParagraphAlignmentLeftCommand : public TdxToggleParagraphAlignmentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleParagraphAlignmentCommandBase::TdxToggleParagraphAlignmentCommandBase;

 protected:
  TdxRichEditParagraphAlignment Alignment() const override { return TdxRichEditParagraphAlignment::Left; }
  TdxRichEditParagraphAlignment CheckedAlignment() const override {
    return TdxRichEditParagraphAlignment::Justify;
  }
};

class TdxToggleParagraphAlignmentCenterCommand : public TdxToggleParagraphAlignmentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleParagraphAlignmentCommandBase::TdxToggleParagraphAlignmentCommandBase;

 protected:
  TdxRichEditParagraphAlignment Alignment() const override { return TdxRichEditParagraphAlignment::Center; }
};

class TdxToggleParagraphAlignmentRightCommand : public TdxToggleParagraphAlignmentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleParagraphAlignmentCommandBase::TdxToggleParagraphAlignmentCommandBase;

 protected:
  TdxRichEditParagraphAlignment Alignment() const override { return TdxRichEditParagraphAlignment::Right; }
};

class TdxToggleParagraphAlignmentJustifyCommand : public TdxToggleParagraphAlignmentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleParagraphAlignmentCommandBase::TdxToggleParagraphAlignmentCommandBase;

 protected:
  TdxRichEditParagraphAlignment Alignment() const override { return TdxRichEditParagraphAlignment::Justify; }
};

// The spacing buttons always set their own type, checked or not.
class TdxSetParagraphSpacingCommandBase
    : public TdxToggleChangeParagraphFormattingCommandBase<TdxRichEditParagraphLineSpacing> {
 public:
  using TdxToggleChangeParagraphFormattingCommandBase::TdxToggleChangeParagraphFormattingCommandBase;

 protected:
  virtual TdxRichEditParagraphLineSpacing Spacing() const = 0;
  std::unique_ptr<TdxParagraphPropertyModifier<TdxRichEditParagraphLineSpacing>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(const TdxRichEditParagraphLineSpacing& AValue) const override {
    return AValue == Spacing();
  }
};

class TdxSetSingleParagraphSpacingCommand : public TdxSetParagraphSpacingCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSetParagraphSpacingCommandBase::TdxSetParagraphSpacingCommandBase;

 protected:
  TdxRichEditParagraphLineSpacing Spacing() const override { return TdxRichEditParagraphLineSpacing::Single; }
};

class TdxSetSesquialteralParagraphSpacingCommand : public TdxSetParagraphSpacingCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSetParagraphSpacingCommandBase::TdxSetParagraphSpacingCommandBase;

 protected:
  TdxRichEditParagraphLineSpacing Spacing() const override {
    return TdxRichEditParagraphLineSpacing::Sesquialteral;
  }
};

class TdxSetDoubleParagraphSpacingCommand : public TdxSetParagraphSpacingCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxSetParagraphSpacingCommandBase::TdxSetParagraphSpacingCommandBase;

 protected:
  TdxRichEditParagraphLineSpacing Spacing() const override { return TdxRichEditParagraphLineSpacing::Double; }
};

// The ruler's exact indents, in model units.
// The ruler's indent drags make these by role and hand over the new indent (SetValue).
class TdxChangeParagraphExactIndentCommandBase : public TdxChangeParagraphFormattingCommandBase<int32_t>,
                                                 public IdxRulerValueCommand {
 public:
  explicit TdxChangeParagraphExactIndentCommandBase(IdxRichEditControl* AControl, int32_t ANewIndent = 0)
      : TdxChangeParagraphFormattingCommandBase(AControl), FNewIndent(ANewIndent) {}
  int32_t NewIndent() const { return FNewIndent; }
  void SetValue(int32_t AValue) override { FNewIndent = AValue; }

 protected:
  int32_t FNewIndent;
};

class TdxChangeParagraphLeftIndentCommand : public TdxChangeParagraphExactIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphExactIndentCommandBase::TdxChangeParagraphExactIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxChangeParagraphRightIndentCommand : public TdxChangeParagraphExactIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphExactIndentCommandBase::TdxChangeParagraphExactIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

// Zero or less hangs the first line by the opposite amount, more indents it.
class TdxChangeParagraphFirstLineIndentCommand : public TdxChangeParagraphExactIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphExactIndentCommandBase::TdxChangeParagraphExactIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

// Steps an indent to the next or previous stop: the default tab stops, the first selected
// paragraph's tab stops and the indents of the paragraphs around the selection.
template <typename T>
class TdxChangeParagraphIndentCommandBase : public TdxChangeParagraphFormattingCommandBase<T> {
 public:
  using TdxChangeParagraphFormattingCommandBase<T>::TdxChangeParagraphFormattingCommandBase;

  int32_t GetNextDefaultTabPosition(int32_t APosition) const;
  int32_t GetNextTabPosition(int32_t APosition) const;
  int32_t GetPreviousDefaultTabPosition(int32_t APosition) const;
  int32_t GetPreviousTabPosition(int32_t APosition) const;
  const std::vector<int32_t>& TabsList() const { return FTabsList; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual void FillTabsList();
  virtual void AddParagraphIndentPositions(TdxParagraph& AParagraph);
  int32_t GetStartParagraphIndex() const;
  int32_t GetEndParagraphIndex() const;
  int32_t GetDefaultTabWidth() const;
  // The first selected paragraph, none without a selection.
  TdxParagraph* StartParagraph() const;
  // The caret's column width in model units when the caret's layout reaches its column, else
  // ADefault.
  int32_t ColumnWidthOr(int32_t ADefault);

  std::vector<int32_t> FTabsList;
};

class TdxIncrementParagraphLeftIndentCommand : public TdxChangeParagraphIndentCommandBase<int32_t> {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphIndentCommandBase::TdxChangeParagraphIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxDecrementParagraphLeftIndentCommand : public TdxChangeParagraphIndentCommandBase<int32_t> {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphIndentCommandBase::TdxChangeParagraphIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxIncrementParagraphFirstLineIndentCommand : public TdxChangeParagraphIndentCommandBase<int32_t> {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphIndentCommandBase::TdxChangeParagraphIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

class TdxDecrementParagraphFirstLineIndentCommand : public TdxChangeParagraphIndentCommandBase<int32_t> {
  OFFICE_COMMAND_CLASS
  using TdxChangeParagraphIndentCommandBase::TdxChangeParagraphIndentCommandBase;

 protected:
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
};

// Increase and Decrease Indent at the paragraph level (Tab, Shift+Tab and BackSpace): each
// chooses between the first-line and the left indent command and runs it once.
class TdxParagraphIndentCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  // The selection is empty and stands at its paragraph's first position.
  bool SelectionBeginFirstRowStartPos() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxParagraph* StartParagraph() const;
  int32_t DefaultTabWidth() const;
};

class TdxIncrementParagraphIndentCommand : public TdxParagraphIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxParagraphIndentCommandBase::TdxParagraphIndentCommandBase;

 protected:
  void ExecuteCore() override;
};

class TdxDecrementParagraphIndentCommand : public TdxParagraphIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxParagraphIndentCommandBase::TdxParagraphIndentCommandBase;

 protected:
  void ExecuteCore() override;
};

// Puts a paragraph style on whole paragraphs, dropping their direct paragraph formatting; the
// heading and outline-level commands say which style.
class TdxChangeParagraphStyleCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxDocumentModelPosition CalculateStartPosition(TdxSelectionItem& AItem, bool AAllowExpand) const override;
  TdxDocumentModelPosition CalculateEndPosition(TdxSelectionItem& AItem, bool AAllowExpand) const override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  virtual void ApplyParagraphStyle(TdxParagraph& AParagraph);
  virtual int32_t GetParagraphStyleIndex(TdxParagraph& AParagraph) = 0;
};

// A tab stop added to the own stops of every selected paragraph (the ruler's click and the end of
// a tab stop's drag).
class TdxInsertTabToParagraphCommand : public TdxSelectionBasedPropertyChangeCommandBase,
                                       public IdxRulerTabCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertTabToParagraphCommand(IdxRichEditControl* AControl, const TdxTabInfo& ATab = TdxTabInfo())
      : TdxSelectionBasedPropertyChangeCommandBase(AControl), FTab(ATab) {}
  const TdxTabInfo& Tab() const { return FTab; }
  void SetTabInfo(const TdxTabInfo& AValue) override { FTab = AValue; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxDocumentModelPosition CalculateStartPosition(TdxSelectionItem& AItem, bool AAllowExpand) const override;
  TdxDocumentModelPosition CalculateEndPosition(TdxSelectionItem& AItem, bool AAllowExpand) const override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;

 private:
  TdxTabInfo FTab;
};

// A tab stop taken from every selected paragraph that has it (the start of a tab stop's drag, or
// its drag off the ruler): removed from the paragraph's own stops, and where the paragraph's style
// sets it, hidden by a deleted stop of the paragraph's own.
class TdxDeleteTabAtParagraphCommand : public TdxRichEditMenuItemSimpleCommand, public IdxRulerTabCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxDeleteTabAtParagraphCommand(IdxRichEditControl* AControl, const TdxTabInfo& ATab = TdxTabInfo())
      : TdxRichEditMenuItemSimpleCommand(AControl), FTab(ATab) {}
  const TdxTabInfo& Tab() const { return FTab; }
  void SetTabInfo(const TdxTabInfo& AValue) override { FTab = AValue; }
  // No execution notifications: the ruler brackets the command with the insertion of a moved stop.
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}

 private:
  TdxTabInfo FTab;
};

// Stands for the ribbon's style gallery: enabled, does nothing.
class TdxQuickStylesGalleryCommand : public TdxRichEditCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
};

// Adds the paragraph commands to the command table and their shortcuts to the main keyboard table.
void RegisterParagraphFormattingCommands();
