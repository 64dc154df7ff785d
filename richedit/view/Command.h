#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

class TdxDocumentModel;
class TdxPieceTable;
class TdxSelectionItem;
class TdxTable;
class TdxControlCommand;

inline constexpr TdxRichEditCommandId TdxRichEditCommandIdNone = static_cast<TdxRichEditCommandId>(0);

// What a command class answers without an instance: the ribbon actions, the popup menu and the
// inner control's command table ask it of the class. Texts are functions, so that they are read
// in the active language at the moment of use.
struct TdxCommandClass {
  TdxRichEditCommandId Id = TdxRichEditCommandIdNone;
  std::function<String()> GetMenuCaption;  // none: the class has no caption of its own
  std::function<String()> GetDescription;
  // "Category\\File.png", which the ribbon resolves to a glyph; empty for none.
  String ImageName;
  bool NeedUseObjectLocalization = false;
  // Makes an instance over a control; none for a class that cannot be made from its identifier.
  std::function<std::unique_ptr<TdxControlCommand>(IdxRichEditControl*)> Create;
};

// The command classes by identifier. A class registered again under its identifier replaces the
// earlier one; the None identifier is refused.
class TdxCommandClassRegistry {
 public:
  static void Register(const TdxCommandClass& AClass);
  static void Unregister(TdxRichEditCommandId AId);
  // None when no class is registered under the identifier.
  static const TdxCommandClass* Find(TdxRichEditCommandId AId);
  // A new command of the registered class, or none.
  static std::unique_ptr<TdxControlCommand> CreateCommand(TdxRichEditCommandId AId,
                                                          IdxRichEditControl* AControl);
};

// Every user operation is a command: created by its caller, asked for its state or executed, and
// freed by its caller. Execute runs the operation only when its state is visible and enabled.
class TdxCommand {
 public:
  virtual ~TdxCommand() = default;
  TdxCommand(const TdxCommand&) = delete;
  TdxCommand& operator=(const TdxCommand&) = delete;

  TdxCommandSourceType CommandSourceType() const { return FCommandSourceType; }
  // A plain store; commands that run child commands pass it on.
  virtual void SetCommandSourceType(TdxCommandSourceType AValue) { FCommandSourceType = AValue; }
  bool HideDisabled() const { return FHideDisabled; }
  void SetHideDisabled(bool AValue) { FHideDisabled = AValue; }
  virtual bool ShowsModalDialog() const { return false; }

  // Makes the default state, updates it and, when it is visible and enabled, runs the command.
  virtual void Execute();
  // The same question without running anything.
  virtual bool CanExecute();
  virtual IdxCommandUIStatePtr CreateDefaultCommandUIState();
  // The command's own state, then HideDisabled: a disabled state is hidden when asked.
  virtual void UpdateUIState(IdxCommandUIState& AState);
  virtual void ForceExecute(IdxCommandUIState& AState) = 0;

  // The values of the command's class; the base class has no texts and raises the abstract error.
  virtual const TdxCommandClass& CommandClass() const;
  bool NeedUseObjectLocalization() const { return CommandClass().NeedUseObjectLocalization; }
  String GetMenuCaption() const;
  String GetDescription() const;
  // Per instance: commands whose caption depends on their data override these.
  virtual String GetObjectMenuCaption() const { return GetMenuCaption(); }
  virtual String GetObjectDescription() const { return GetDescription(); }

 protected:
  TdxCommand() = default;
  virtual void UpdateUIStateCore(IdxCommandUIState& AState) = 0;

 private:
  TdxCommandSourceType FCommandSourceType = TdxCommandSourceType::Unknown;
  bool FHideDisabled = false;
};

// A command over an editor control.
class TdxControlCommand : public TdxCommand {
 public:
  explicit TdxControlCommand(IdxRichEditControl* AControl) : FRichEditControl(AControl) {}
  // Text still waiting in the keyboard's buffer goes in first, whoever runs the command (keys,
  // ribbon, menu, API), so that the command sees it and nothing typed lands after it.
  void Execute() override;
  IdxRichEditControl* RichEditControl() const { return FRichEditControl; }  // not owned
  IdxRichEditControl* GetControl() const { return FRichEditControl; }
  String GetImageName() const { return CommandClass().ImageName; }
  TdxRichEditCommandId Id() const { return CommandClass().Id; }

 private:
  IdxRichEditControl* FRichEditControl;
};

// The base of the editor's commands: the accessors of the control's parts and the enabling rules
// of capabilities, read-only state and document protection. Each accessor goes through the
// control every time, so that a command never holds on to a part the control replaced.
class TdxRichEditCommand : public TdxControlCommand {
 public:
  using TdxControlCommand::TdxControlCommand;

  // None while the control has no inner control.
  IdxInnerControl* GetInnerControl() const;
  TdxDocumentModel* GetDocumentModel() const;
  TdxPieceTable* GetActivePieceTable() const;
  TdxRichEditViewType GetActiveViewType() const;

  // Commands run on the thread that owns the document: a call from any other thread is refused
  // by the active view (with no view there is nothing to check against).
  void CheckExecutedAtUIThread() const;
  bool IsContentEditable() const;
  virtual bool CanEditSelection() const;
  bool CanEditTable(const TdxTable& ATable) const;

  // Enabled := AAllowed and the capability allows; Visible := the capability is not Hidden.
  static void ApplyDocumentCapabilityToUIState(IdxCommandUIState& AState, TdxDocumentCapability AOption,
                                               bool AAllowed);
  void ApplyCommandRestrictionOnEditableControl(IdxCommandUIState& AState,
                                                TdxDocumentCapability AOption) const;
  void ApplyCommandRestrictionAndCondition(IdxCommandUIState& AState, TdxDocumentCapability AOption,
                                           bool AAdditionalCondition) const;
  void ApplyCommandRestrictionOnReadOnlyControl(IdxCommandUIState& AState) const;
  // The protection checks only ever disable. Any enforced protection but None counts: comments-only
  // or forms-only protection keeps the rest of the document read-only (the editor has no comment
  // or form editing mode).
  void ApplyDocumentProtectionToSelectedCharacters(IdxCommandUIState& AState) const;
  void ApplyDocumentProtectionToSelectedParagraphs(IdxCommandUIState& AState) const;
  void ApplyDocumentProtectionToSelectedSections(IdxCommandUIState& AState) const;
  void ApplyDocumentProtectionToTable(IdxCommandUIState& AState, const TdxTable& ATable) const;

  // The item widened to whole paragraphs: from the start of the paragraph of its start to the end
  // of the paragraph of its end; an end at a paragraph's start leaves that paragraph out, and the
  // final paragraph mark of the piece table is never included.
  static std::unique_ptr<TdxSelectionItem> ExtendSelectionItemToParagraphs(const TdxSelectionItem& AItem);
  // One widened item per item of the document's selection, in selection order.
  std::vector<std::unique_ptr<TdxSelectionItem>> ExtendSelectionToParagraphs() const;
  // The whole sections from the first to the last the selection touches, in the main piece
  // table; none when a section cannot be found (the caller then checks the selection itself).
  std::unique_ptr<TdxSelectionItem> ExtendSelectionToSections() const;
};
