#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/control/GalleryCommands.h"
#include "richedit/dialogs/SectionFormControllers.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"

// How the section dialogs are shown: the forms library installs its forms here, tests their
// doubles. Each answers true for OK, with the record as the dialog left it.
struct TdxSectionDialogHandlers {
  std::function<bool(TdxPageSetupFormControllerParameters&)> PageSetup;
  std::function<bool(TdxColumnsSetupFormControllerParameters&)> ColumnsSetup;
  std::function<bool(TdxLineNumberingFormControllerParameters&)> LineNumbering;
};
TdxSectionDialogHandlers& SectionDialogHandlers();

// Base of the section dialogs' commands: the sections the selection touches (the active
// section while a header or footer is edited), their merged value, and the dialog's result
// written to the sections of its scope in one undo step.
class TdxShowSectionFormCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;
  bool ShowsModalDialog() const override { return true; }

  // The indices of the sections the selection touches, in order, each once.
  std::vector<int32_t> SelectedSectionIndices() const;
  // Where the last selection item starts and ends: the scope the dialog opens on.
  TdxSectionApplyTypes ApplyTypesOfSelection() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition&,
                                                        const TdxDocumentModelPosition&,
                                                        IdxCommandUIState&) override {
    return {};
  }
  void ModifyDocumentModel(IdxCommandUIState& AState) override;
  // The modifier of the confirmed value and whether it reaches every section; none when there
  // is nothing to apply.
  virtual TdxSectionPropertyModifierBase* ResultModifier(bool& AWholeDocument) = 0;
};

// Page Setup on its Margins, Paper or Layout tab; the apply types come with the value.
class TdxShowPageSetupFormCommandBase : public TdxShowSectionFormCommandBase {
 public:
  using TdxShowSectionFormCommandBase::TdxShowSectionFormCommandBase;
  ~TdxShowPageSetupFormCommandBase() override;
  void ForceExecute(IdxCommandUIState& AState) override;
  // The merged page setup of the selected sections with the scope of the selection; none
  // without sections.
  std::unique_ptr<TdxPageSetupInfo> GetCurrentValue() const;

  // Writes AValue to the sections its apply type names, in one undo step, as the dialog's OK
  // does.
  void ApplyPageSetup(std::unique_ptr<TdxPageSetupInfo> AValue);

 protected:
  virtual TdxPageSetupFormInitialTabPage InitialTabPage() const = 0;
  TdxSectionPropertyModifierBase* ResultModifier(bool& AWholeDocument) override;
  // The current value when the command may run (enabled, visible); none otherwise.
  std::unique_ptr<TdxPageSetupInfo> UsableValue();

 private:
  std::unique_ptr<TdxPageSetupInfo> FValue;
  std::unique_ptr<TdxSectionPropertyModifierBase> FModifier;
};

class TdxShowPageSetupFormCommand : public TdxShowPageSetupFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowPageSetupFormCommandBase::TdxShowPageSetupFormCommandBase;

 protected:
  TdxPageSetupFormInitialTabPage InitialTabPage() const override {
    return TdxPageSetupFormInitialTabPage::Margins;
  }
};

class TdxShowPageMarginsSetupFormCommand : public TdxShowPageSetupFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowPageSetupFormCommandBase::TdxShowPageSetupFormCommandBase;

 protected:
  TdxPageSetupFormInitialTabPage InitialTabPage() const override {
    return TdxPageSetupFormInitialTabPage::Margins;
  }
};

class TdxShowPagePaperSetupFormCommand : public TdxShowPageSetupFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowPageSetupFormCommandBase::TdxShowPageSetupFormCommandBase;

 protected:
  TdxPageSetupFormInitialTabPage InitialTabPage() const override {
    return TdxPageSetupFormInitialTabPage::Paper;
  }
};

// The ribbon's paper size gallery: the selected sections' paper kind, and a kind picked there
// given to them (the page turned as they are). Executing it does nothing.
class TdxProcessPaperSizeGalleryCommand : public TdxShowPageSetupFormCommandBase,
                                          public IdxPaperSizeGalleryCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxShowPageSetupFormCommandBase::TdxShowPageSetupFormCommandBase;
  void ForceExecute(IdxCommandUIState&) override {}
  TdxRichEditPaperKind PaperKind() const override;
  void SetPaperKind(TdxRichEditPaperKind AValue) override;

 protected:
  TdxPageSetupFormInitialTabPage InitialTabPage() const override {
    return TdxPageSetupFormInitialTabPage::Paper;
  }
};

// The ribbon's margins gallery: the four margins in inches as on portrait paper (a landscape
// page's turned back), and a preset picked there given to the selected sections.
class TdxProcessPageMarginsGalleryCommand : public TdxShowPageSetupFormCommandBase,
                                            public IdxPageMarginsGalleryCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxShowPageSetupFormCommandBase::TdxShowPageSetupFormCommandBase;
  void ForceExecute(IdxCommandUIState&) override {}
  TdxPageMarginsInInches Margins() const override;
  void SetMargins(const TdxPageMarginsInInches& AValue) override;

 protected:
  TdxPageSetupFormInitialTabPage InitialTabPage() const override {
    return TdxPageSetupFormInitialTabPage::Margins;
  }
};

class TdxShowColumnsSetupFormCommand : public TdxShowSectionFormCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxShowSectionFormCommandBase::TdxShowSectionFormCommandBase;
  ~TdxShowColumnsSetupFormCommand() override;
  void ForceExecute(IdxCommandUIState& AState) override;
  std::unique_ptr<TdxColumnsInfoUI> GetCurrentValue() const;

 protected:
  TdxSectionPropertyModifierBase* ResultModifier(bool& AWholeDocument) override;

 private:
  std::unique_ptr<TdxColumnsInfoUI> FValue;
  std::unique_ptr<TdxSectionPropertyModifierBase> FModifier;
};

// Line numbers of the selected sections: the dialog shows the last one's and writes to all.
class TdxShowLineNumberingFormCommand : public TdxShowSectionFormCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxShowSectionFormCommandBase::TdxShowSectionFormCommandBase;
  ~TdxShowLineNumberingFormCommand() override;
  void ForceExecute(IdxCommandUIState& AState) override;
  std::unique_ptr<TdxLineNumberingInfo> GetCurrentValue() const;

 protected:
  TdxSectionPropertyModifierBase* ResultModifier(bool& AWholeDocument) override;

 private:
  std::unique_ptr<TdxLineNumberingInfo> FValue;
  std::unique_ptr<TdxSectionPropertyModifierBase> FModifier;
};

// Puts the section dialogs' commands in the control's command table and the page setup role
// the rulers start; repeated calls change nothing.
void RegisterSectionDialogCommands();
