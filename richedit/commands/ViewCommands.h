#pragma once

#include <optional>

#include "platform/core/AlphaColor.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/control/ControlCommandRegistry.h"

class TdxRulerOptions;
enum class TdxRichEditRulerVisibility : uint8_t;

// The zoom buttons and boxes: each computes a new factor from the active view's and sets it; the
// view repaints only when the factor changes. Nothing happens without a view. Zoom in and out
// are also the roles by which Ctrl with the wheel and a pinch zoom, with the step they ask for.
class TdxZoomCommandBase : public TdxRichEditMenuItemSimpleCommand, public IdxZoomCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  // Unset: the buttons step by a tenth (10 percent).
  std::optional<float> Delta() const { return FDelta; }
  void SetDelta(std::optional<float> AValue) { FDelta = AValue; }
  void SetDelta(float AValue) override { FDelta = AValue; }
  float ActualDelta() const { return FDelta ? *FDelta : 0.1f; }
  // 1.0 is 100 percent; 1.0 without a view.
  float ZoomFactor() const;
  void SetZoomFactor(float AValue);

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual float CalculateNewZoomFactor(float AValue) const = 0;
  float MinZoomFactor() const;
  float MaxZoomFactor() const;

 private:
  std::optional<float> FDelta;
};

class TdxZoomInCommand : public TdxZoomCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxZoomCommandBase::TdxZoomCommandBase;

 protected:
  // Never above the behaviour options' maximum, whatever the maximum is: at 4.95 with the default
  // 5.0 the result is 5.0, not 5.05.
  float CalculateNewZoomFactor(float AValue) const override;
};

class TdxZoomOutCommand : public TdxZoomCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxZoomCommandBase::TdxZoomCommandBase;

 protected:
  float CalculateNewZoomFactor(float AValue) const override;
};

// Sets the factor the ribbon's zoom box asks for (the value of a value-based state).
class TdxZoomCommand : public TdxZoomCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxZoomCommandBase::TdxZoomCommandBase;

  float RequestedZoomFactor() const { return FRequestedZoomFactor; }
  void SetRequestedZoomFactor(float AValue) { FRequestedZoomFactor = AValue; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  float CalculateNewZoomFactor(float) const override { return FRequestedZoomFactor; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  float FRequestedZoomFactor = 1.0f;
};

// The same in percent: 150 gives the factor 1.5, and the state reports 150 at 1.5.
class TdxZoomPercentCommand : public TdxZoomCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxZoomCommandBase::TdxZoomCommandBase;

  float RequestedZoomPercent() const { return FRequestedZoomPercent; }
  void SetRequestedZoomPercent(float AValue) { FRequestedZoomPercent = AValue; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  float CalculateNewZoomFactor(float) const override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  float FRequestedZoomPercent = 100.0f;
};

class TdxSwitchActiveViewCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  virtual TdxRichEditViewType ViewType() const = 0;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxSwitchToSimpleViewCommand : public TdxSwitchActiveViewCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSwitchActiveViewCommand::TdxSwitchActiveViewCommand;
  TdxRichEditViewType ViewType() const override { return TdxRichEditViewType::Simple; }
};

class TdxSwitchToDraftViewCommand : public TdxSwitchActiveViewCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSwitchActiveViewCommand::TdxSwitchActiveViewCommand;
  TdxRichEditViewType ViewType() const override { return TdxRichEditViewType::Draft; }
};

class TdxSwitchToPrintLayoutViewCommand : public TdxSwitchActiveViewCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxSwitchActiveViewCommand::TdxSwitchActiveViewCommand;
  TdxRichEditViewType ViewType() const override { return TdxRichEditViewType::PrintLayout; }
};

// A ruler toggles between Hidden and Auto, so that after a second press it follows the view's
// default again rather than being forced on in views that show no ruler.
class TdxToggleShowRulersCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  virtual bool ShowRulerByDefault() const = 0;
  bool IsRulerVisible(TdxRichEditRulerVisibility AVisibility) const;
  // None while the control has no options.
  virtual TdxRulerOptions* RulerOptions() const = 0;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxToggleShowHorizontalRulerCommand : public TdxToggleShowRulersCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxToggleShowRulersCommandBase::TdxToggleShowRulersCommandBase;
  bool ShowRulerByDefault() const override;
  TdxRulerOptions* RulerOptions() const override;
};

class TdxToggleShowVerticalRulerCommand : public TdxToggleShowRulersCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxToggleShowRulersCommandBase::TdxToggleShowRulersCommandBase;
  bool ShowRulerByDefault() const override;
  TdxRulerOptions* RulerOptions() const override;
};

// Shows or hides hidden text and formatting marks; a selection end left inside text that is
// hidden again moves to the nearest visible position.
class TdxToggleShowWhitespaceCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Sets the page background colour and shows it, one undo step; runs only with a colour state.
class TdxChangePageColorCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue) { FColor = AValue; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  TdxAlphaColor FColor = 0;
};

// Registers the commands of this file in the control's command table and keyboard tables.
void RegisterViewCommands();
