#pragma once

#include <memory>

#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

class TdxDocumentModel;
class TdxSection;
template <typename T>
class TdxSectionPropertyModifier;

// The section the page layout commands work on: the active section while a header or footer is
// being edited, else the section holding the selection's end; none when there is none.
TdxSection* GetActiveSectionBySelectionEnd(const TdxDocumentModel& ADocumentModel);

// Changes a section property over every section the selection touches, one undo step.
template <typename T>
class TdxChangeSectionFormattingCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  // The length is at least 1, so that a caret still names its section.
  virtual void ApplySectionModifier(int32_t AStart, int32_t AEnd, TdxSectionPropertyModifier<T>& AModifier);
  virtual std::unique_ptr<TdxSectionPropertyModifier<T>> CreateModifier(IdxCommandUIState& AState) = 0;
};

template <typename T>
class TdxToggleChangeSectionFormattingCommandBase : public TdxChangeSectionFormattingCommandBase<T> {
 public:
  using TdxChangeSectionFormattingCommandBase<T>::TdxChangeSectionFormattingCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  // Every selection item's sections agree on a value that IsCheckedValue accepts.
  virtual bool IsChecked();
  virtual bool IsCheckedForRange(int32_t AStart, int32_t AEnd, TdxSectionPropertyModifier<T>& AModifier);
  virtual bool IsCheckedValue(T AValue) const = 0;
};

// The line-numbering presets: each sets the restart type and a step of 1, or no numbers.
class TdxSetPredefinedSectionLineNumberingCommand
    : public TdxToggleChangeSectionFormattingCommandBase<TdxRichEditLineNumberingRestart> {
 public:
  using TdxToggleChangeSectionFormattingCommandBase::TdxToggleChangeSectionFormattingCommandBase;

 protected:
  std::unique_ptr<TdxSectionPropertyModifier<TdxRichEditLineNumberingRestart>> CreateModifier(
      IdxCommandUIState& AState) override;
  bool IsCheckedValue(TdxRichEditLineNumberingRestart AValue) const override {
    return AValue == GetLineNumberingRestart();
  }
  virtual TdxRichEditLineNumberingRestart GetLineNumberingRestart() const = 0;
};

#define OFFICE_LINE_NUMBERING_COMMAND(AClass, AValue)                                               \
  class AClass : public TdxSetPredefinedSectionLineNumberingCommand {                               \
    OFFICE_COMMAND_CLASS                                                                            \
   public:                                                                                          \
    using TdxSetPredefinedSectionLineNumberingCommand::TdxSetPredefinedSectionLineNumberingCommand; \
                                                                                                    \
   protected:                                                                                       \
    TdxRichEditLineNumberingRestart GetLineNumberingRestart() const override { return AValue; }     \
  };

// 255 stands for no line numbers.
OFFICE_LINE_NUMBERING_COMMAND(TdxSetSectionLineNumberingNoneCommand,
                              static_cast<TdxRichEditLineNumberingRestart>(255))
OFFICE_LINE_NUMBERING_COMMAND(TdxSetSectionLineNumberingContinuousCommand,
                              TdxRichEditLineNumberingRestart::Continuous)
OFFICE_LINE_NUMBERING_COMMAND(TdxSetSectionLineNumberingRestartNewPageCommand,
                              TdxRichEditLineNumberingRestart::NewPage)
OFFICE_LINE_NUMBERING_COMMAND(TdxSetSectionLineNumberingRestartNewSectionCommand,
                              TdxRichEditLineNumberingRestart::NewSection)
#undef OFFICE_LINE_NUMBERING_COMMAND

// Portrait and Landscape: every section the selection touches turns to the command's orientation
// (its page's width and height swap); checked while all of them have it.
class TdxSetPageOrientationCommandBase : public TdxToggleChangeSectionFormattingCommandBase<bool> {
 public:
  using TdxToggleChangeSectionFormattingCommandBase::TdxToggleChangeSectionFormattingCommandBase;

 protected:
  std::unique_ptr<TdxSectionPropertyModifier<bool>> CreateModifier(IdxCommandUIState& AState) override;
  bool IsCheckedValue(bool AValue) const override { return AValue == Landscape(); }
  virtual bool Landscape() const = 0;
};

class TdxSetPortraitPageOrientationCommand : public TdxSetPageOrientationCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSetPageOrientationCommandBase::TdxSetPageOrientationCommandBase;

 protected:
  bool Landscape() const override { return false; }
};

class TdxSetLandscapePageOrientationCommand : public TdxSetPageOrientationCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSetPageOrientationCommandBase::TdxSetPageOrientationCommandBase;

 protected:
  bool Landscape() const override { return true; }
};

// The drop-down that holds the presets; executing it does nothing.
class TdxChangeSectionLineNumberingCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// One, two or three equal columns for the section of the selection's end.
class TdxSetSectionColumnCountCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  void ModifyDocumentModel(IdxCommandUIState& AState) override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition&,
                                                        const TdxDocumentModelPosition&,
                                                        IdxCommandUIState&) override {
    return {};
  }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual int32_t GetColumnCount() const = 0;
  virtual void UpdateUIStateForSection(IdxCommandUIState&, TdxSection&) {}
};

#define OFFICE_COLUMN_COUNT_COMMAND(AClass, ACount)                                 \
  class AClass : public TdxSetSectionColumnCountCommandBase {                       \
    OFFICE_COMMAND_CLASS                                                            \
   public:                                                                          \
    using TdxSetSectionColumnCountCommandBase::TdxSetSectionColumnCountCommandBase; \
                                                                                    \
   protected:                                                                       \
    int32_t GetColumnCount() const override { return ACount; }                      \
  };

OFFICE_COLUMN_COUNT_COMMAND(TdxSetSectionOneColumnCommand, 1)
OFFICE_COLUMN_COUNT_COMMAND(TdxSetSectionTwoColumnsCommand, 2)
OFFICE_COLUMN_COUNT_COMMAND(TdxSetSectionThreeColumnsCommand, 3)
#undef OFFICE_COLUMN_COUNT_COMMAND

// The columns drop-down (-1): changes nothing; disabled in a comment.
class TdxSetSectionColumnsPlaceholderCommand : public TdxSetSectionColumnCountCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSetSectionColumnCountCommandBase::TdxSetSectionColumnCountCommandBase;

 protected:
  int32_t GetColumnCount() const override { return -1; }
  void UpdateUIStateForSection(IdxCommandUIState& AState, TdxSection& ASection) override;
};

void RegisterSectionCommands();
