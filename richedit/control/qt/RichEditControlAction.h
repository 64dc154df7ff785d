#pragma once

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/view/Command.h"

class TdxCustomRichEditControl;

// A ribbon button, menu item or toolbar button of the editor: a QAction bound to one editor
// command. The action never runs the operation itself: it makes the command over its control for
// one state update or one execution and frees it afterwards, so the command sees the control as
// it is at that moment. A program adds the action to any QAction-taking widget; an updater
// (TdxRichEditActionUpdater) offers it the control and refreshes its state.
class TdxRichEditControlAction : public QAction {
 public:
  TdxRichEditControlAction(TdxRichEditCommandId ACommandId, QObject* AOwner = nullptr);
  ~TdxRichEditControlAction() override;

  // The control the action works on, not owned; none until a target is offered, and none again
  // when the control is destroyed.
  TdxCustomRichEditControl* Control() const;
  void SetControl(TdxCustomRichEditControl* AValue);

  TdxRichEditCommandId CommandId() const { return FCommandId; }
  // Checkable actions toggle: their command is an on/off switch.
  bool AutoCheck() const { return isCheckable(); }
  void SetAutoCheck(bool AValue) { setCheckable(AValue); }
  // "Category\\File.png" in the icon library: the command class's image name.
  String DefaultImageName() const;

  // Whether ATarget is an editor control this action can work on; with ANeedsFocus the control
  // must have the keyboard focus.
  virtual bool HandlesTarget(QObject* ATarget, bool ANeedsFocus) const;
  // Binds ATarget when it is an editor control, then runs the command over the bound control.
  // Exceptions of the command reach the caller after the command is freed.
  virtual void ExecuteTarget(QObject* ATarget);
  // Binds ATarget when it is an editor control and refreshes the state from a new command;
  // without a control the action is reset (disabled and unchecked).
  virtual void UpdateTarget(QObject* ATarget);
  // The state update over the bound control.
  void UpdateState();
  void Reset();

  // The caption and hint the command class gives, read in the active language.
  String DefaultCaption() const;
  String DefaultHint() const;
  // Sets the QAction's text, tooltip and status tip from the default caption and hint.
  void RefreshTexts();
  // The user interface language changed: the texts are read again (the galleries also refresh
  // their items).
  virtual void LocalizationChanged();

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }
  void CancelUpdate() { --FUpdateCount; }
  bool IsUpdating() const { return FUpdateCount > 0; }

  // The class the action's command belongs to: the command table's entry for the identifier,
  // else the process's class registry; none when nothing is registered.
  virtual const TdxCommandClass* GetCommandClass() const;

 protected:
  virtual void UpdateFromCommandUIState(const IdxCommandUIState& AState);
  virtual void CopyToCommandUIState(IdxCommandUIState& AState);
  virtual std::unique_ptr<TdxControlCommand> CreateCommand(TdxCustomRichEditControl* AControl);
  virtual void ExecuteCommand(TdxControlCommand& ACommand);
  // The state update proper; UpdateTarget calls it once a control is bound.
  virtual void UpdateStateCore();
  // A new control is bound (or the binding is cleared).
  virtual void ControlChanged() {}

 private:
  TdxRichEditCommandId FCommandId;
  QPointer<TdxCustomRichEditControl> FControl;
  int32_t FUpdateCount = 0;
  int32_t FLocalizerListener = 0;
};

// A value action: a font name, a size or a colour travels between a linked editor widget (a
// combo box, a colour picker) and the command's value state. The linked widget reads
// GetValueAsVariant after each state update (the Changed signal of QAction) and calls
// SetValueFromVariant when the user chooses.
template <typename T>
class TdxRichEditControlValueAction : public TdxRichEditControlAction {
 public:
  using TdxRichEditControlAction::TdxRichEditControlAction;

  const T& Value() const { return FValue; }
  // The user chose AValue: nothing happens for the value already shown; otherwise it is kept
  // and, while the action is enabled and not being updated, the command applies it.
  void SetValue(const T& AValue);

  virtual platform::Variant GetValueAsVariant() const = 0;
  virtual void SetValueFromVariant(const platform::Variant& AValue) = 0;
  virtual bool IsSameValue(const T& AValue1, const T& AValue2) const = 0;

 protected:
  void UpdateStateCore() override;
  void CopyToCommandUIState(IdxCommandUIState& AState) override;
  void ExecuteCommand(TdxControlCommand& ACommand) override;
  // The linked widget is told a new value: QAction's changed signal, which every widget bound to
  // the action already listens to.
  void ValueChanged() { emit changed(); }

  T FValue{};
};

// The default-colour marker of the colour pickers: "no colour of its own".
inline constexpr uint32_t TdxDefaultColorMarker = 0x20000000;

class TdxRichEditControlAlphaColorValueAction : public TdxRichEditControlValueAction<TdxAlphaColor> {
 public:
  using TdxRichEditControlValueAction::TdxRichEditControlValueAction;
  // The marker for an empty or white-without-alpha colour, else the colour as RGB (alpha
  // dropped).
  platform::Variant GetValueAsVariant() const override;
  // The marker gives 0 (empty); any other colour becomes opaque.
  void SetValueFromVariant(const platform::Variant& AValue) override;
  bool IsSameValue(const TdxAlphaColor& AValue1, const TdxAlphaColor& AValue2) const override {
    return AValue1 == AValue2;
  }
};

class TdxRichEditControlSingleValueAction : public TdxRichEditControlValueAction<float> {
 public:
  using TdxRichEditControlValueAction::TdxRichEditControlValueAction;
  // The value when above 0, else Null (an empty size box).
  platform::Variant GetValueAsVariant() const override;
  // Null (a cleared box) gives -1.
  void SetValueFromVariant(const platform::Variant& AValue) override;
  bool IsSameValue(const float& AValue1, const float& AValue2) const override;
};

class TdxRichEditControlStringValueAction : public TdxRichEditControlValueAction<String> {
 public:
  using TdxRichEditControlValueAction::TdxRichEditControlValueAction;
  platform::Variant GetValueAsVariant() const override { return platform::Variant(FValue); }
  void SetValueFromVariant(const platform::Variant& AValue) override;
  bool IsSameValue(const String& AValue1, const String& AValue2) const override { return AValue1 == AValue2; }
};

// The kind of action a ribbon asks the factory for.
enum class TdxRichEditActionKind : uint8_t { Plain, String, Single, AlphaColor };

// One row of the action table: the action's name (its class name without "TdxRichEditControl"),
// its command and its kind.
struct TdxRichEditActionInfo {
  const char* Name;
  TdxRichEditCommandId CommandId;
  bool AutoCheck;
  TdxRichEditActionKind Kind;
};

// Every action of the ribbon, plain ones first, then the value actions.
const std::vector<TdxRichEditActionInfo>& RichEditActionInfos();
// None for an identifier or a name the table does not list.
const TdxRichEditActionInfo* FindRichEditActionInfo(TdxRichEditCommandId ACommandId);
const TdxRichEditActionInfo* FindRichEditActionInfo(const QString& AName);

// The action of the table for a command identifier or a name ("ToggleFontBold",
// "ChangeFontSize"), owned by AOwner; none for what the table does not list. Print and preview
// are made by their own classes (RichEditControlPrintAction.h).
TdxRichEditControlAction* CreateRichEditControlAction(TdxRichEditCommandId ACommandId,
                                                      QObject* AOwner = nullptr);
TdxRichEditControlAction* CreateRichEditControlAction(const QString& AName, QObject* AOwner = nullptr);

// Refreshes a set of actions from the control they work on. Requests are coalesced: any number
// of them within one turn of the event loop (a model update, a selection change, a focus move)
// make one refresh when the timer fires.
class TdxRichEditActionUpdater : public QObject {
 public:
  explicit TdxRichEditActionUpdater(QObject* AParent = nullptr);
  ~TdxRichEditActionUpdater() override;

  // The control offered to the actions; it asks for a refresh on every UI update of its inner
  // control and when its focus changes. None unbinds.
  void SetControl(TdxCustomRichEditControl* AControl);
  TdxCustomRichEditControl* Control() const { return FControl; }

  // The actions are not owned: one destroyed leaves the set by itself.
  void AddAction(TdxRichEditControlAction* AAction);
  void RemoveAction(TdxRichEditControlAction* AAction);

  void RequestUpdate();
  // The refresh at once (what the timer runs).
  void UpdateActions();
  // Refreshes done so far, for tests and the benchmark.
  int32_t UpdateCount() const { return FUpdateCount; }
  // Milliseconds the timer waits: 0 for the next idle moment.
  void SetInterval(int32_t AMilliseconds) { FTimer.setInterval(AMilliseconds); }

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Unsubscribe();

  QPointer<TdxCustomRichEditControl> FControl;
  std::vector<QPointer<TdxRichEditControlAction>> FActions;
  QTimer FTimer;
  uint64_t FUpdateUIToken = 0;
  int32_t FUpdateCount = 0;
  QMetaObject::Connection FDestroyedConnection;
};
