/*
 * Presents editor commands as Qt actions. An action keeps a command identifier and its current
 * control, and makes a short-lived command object each time it runs or asks for its state. Value
 * actions also cache a value, which goes into the command through a UI state on execution and is
 * read back from one on update. A table maps names and identifiers to action kinds for the factory
 * functions. The updater merges requests from the control, the clipboard and focus changes into
 * one timer tick, then updates its actions in turn.
 */
#include "richedit/control/qt/RichEditControlAction.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/ActionTexts.h"
#include "richedit/control/qt/RichEditControl.h"

namespace {

QString ActionQText(const String& AText) { return QString::fromStdU16String(AText); }

// The Base table is searched before the Control table, and the first match wins. The result points
// at the entry itself, not at a copy.
const TdxCommandClass* FindTableCommandClass(TdxRichEditCommandId AId) {
  for (TdxCommandTableKind kind : {TdxCommandTableKind::Base, TdxCommandTableKind::Control})
    for (const TdxCommandClass& commandClass : TdxControlCommandRegistry::CommandTableClasses(kind))
      if (commandClass.Id == AId) return &commandClass;
  // A command in neither table may still be known to the class registry. Callers have to expect
  // null.
  return TdxCommandClassRegistry::Find(AId);
}

}  // namespace

TdxRichEditControlAction::TdxRichEditControlAction(TdxRichEditCommandId ACommandId, QObject* AOwner)
    : QAction(AOwner), FCommandId(ACommandId) {
  // The texts are registered first because RefreshTexts looks up the caption and hint right after.
  RegisterRichEditActionTexts();
  RefreshTexts();
  connect(this, &QAction::triggered, this, [this] { ExecuteTarget(Control()); });
  // The localizer calls back on the thread that switched the language; actions live on the UI
  // thread, so the refresh is queued there.
  FLocalizerListener =
      platform::Localizer::Instance().AddChangeListener([guard = QPointer<TdxRichEditControlAction>(this)] {
        // AutoConnection runs the lambda at once on the application's thread and queues it from
        // any other. The guard is tested when the lambda runs, since the action may have been
        // deleted while the call was waiting.
        QMetaObject::invokeMethod(
            qApp,
            [guard] {
              if (guard) guard->LocalizationChanged();
            },
            Qt::AutoConnection);
      });
  // The action starts disabled and unchecked, and stays so until an update finds a control and a
  // command.
  Reset();
}

TdxRichEditControlAction::~TdxRichEditControlAction() {
  // Ends further callbacks; a refresh already queued finds its guard null and does nothing.
  platform::Localizer::Instance().RemoveChangeListener(FLocalizerListener);
}

void TdxRichEditControlAction::LocalizationChanged() { RefreshTexts(); }

TdxCustomRichEditControl* TdxRichEditControlAction::Control() const { return FControl.data(); }

void TdxRichEditControlAction::SetControl(TdxCustomRichEditControl* AValue) {
  if (FControl.data() == AValue) return;
  FControl = AValue;
  ControlChanged();
  // Commands with NeedUseObjectLocalization take their texts from a command made for the control,
  // so another control can mean another caption.
  RefreshTexts();
}

String TdxRichEditControlAction::DefaultImageName() const {
  const TdxCommandClass* commandClass = GetCommandClass();
  return commandClass != nullptr ? commandClass->ImageName : String();
}

const TdxCommandClass* TdxRichEditControlAction::GetCommandClass() const {
  return FindTableCommandClass(FCommandId);
}

// Only an editor control is accepted as a target; with ANeedsFocus it must also have the keyboard
// focus at this moment.
bool TdxRichEditControlAction::HandlesTarget(QObject* ATarget, bool ANeedsFocus) const {
  auto* control = dynamic_cast<TdxCustomRichEditControl*>(ATarget);
  if (control == nullptr) return false;
  return !ANeedsFocus || control->hasFocus();
}

void TdxRichEditControlAction::ExecuteTarget(QObject* ATarget) {
  // An editor control passed as target becomes the action's control. Any other target, null
  // included, leaves the present one in place, and the command runs there.
  if (auto* control = dynamic_cast<TdxCustomRichEditControl*>(ATarget)) SetControl(control);
  TdxCustomRichEditControl* control = Control();
  if (control == nullptr) return;
  // The command lives for this execution only; unique_ptr frees it also when it raises.
  std::unique_ptr<TdxControlCommand> command = CreateCommand(control);
  if (!command) return;
  command->SetCommandSourceType(TdxCommandSourceType::Menu);
  // The lambda borrows the command by reference, so it has to have run by the time RunUserCommand
  // returns.
  control->RunUserCommand([&] { ExecuteCommand(*command); });
}

// A null target, which the updater passes when it has no control, does not clear FControl; the
// state then follows whatever control the action still holds.
void TdxRichEditControlAction::UpdateTarget(QObject* ATarget) {
  if (auto* control = dynamic_cast<TdxCustomRichEditControl*>(ATarget)) SetControl(control);
  UpdateState();
}

void TdxRichEditControlAction::UpdateState() {
  if (Control() == nullptr) {
    Reset();
    return;
  }
  // Catching here keeps one failing command from ending the updater's loop before the remaining
  // actions are updated.
  try {
    UpdateStateCore();
  } catch (const std::exception& AError) {
    // A command that cannot tell its state where the selection is cannot run there either.
    std::fprintf(stderr, "%s\n", AError.what());
    Reset();
  }
}

void TdxRichEditControlAction::UpdateStateCore() {
  std::unique_ptr<TdxControlCommand> command = CreateCommand(Control());
  if (!command) {
    Reset();
    return;
  }
  command->SetCommandSourceType(TdxCommandSourceType::Menu);
  IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  // The action's present flags seed the state, so a flag that the command leaves alone keeps its
  // value.
  CopyToCommandUIState(*state);
  command->UpdateUIState(*state);
  UpdateFromCommandUIState(*state);
}

// Visibility is left as it was, so an action without a control is greyed out but not hidden. The
// update bracket is closed even if a setter throws; an open one would keep value actions from
// running their commands.
void TdxRichEditControlAction::Reset() {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        setEnabled(false);
        setChecked(false);
      },
      [&] { EndUpdate(); });
}

void TdxRichEditControlAction::UpdateFromCommandUIState(const IdxCommandUIState& AState) {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        TdxCustomRichEditControl* control = Control();
        // The command's answer is not enough: when it reports enabled but the control itself is
        // disabled, the action is disabled.
        setEnabled(AState.Enabled() && control != nullptr && control->isEnabled());
        setChecked(AState.Checked());
        setVisible(AState.Visible());
      },
      [&] { EndUpdate(); });
}

void TdxRichEditControlAction::CopyToCommandUIState(IdxCommandUIState& AState) {
  AState.SetEnabled(isEnabled());
  AState.SetChecked(isChecked());
  AState.SetVisible(isVisible());
}

std::unique_ptr<TdxControlCommand> TdxRichEditControlAction::CreateCommand(
    TdxCustomRichEditControl* AControl) {
  // The inner control is asked first; the class found by identifier is the fallback when it has no
  // such command.
  if (AControl != nullptr && AControl->InnerControl() != nullptr)
    if (auto command = AControl->InnerControl()->CreateCommand(FCommandId)) return command;
  const TdxCommandClass* commandClass = GetCommandClass();
  // Null means that no command can be made. Execution then does nothing, and a state update resets
  // the action.
  if (commandClass == nullptr || !commandClass->Create) return nullptr;
  return commandClass->Create(AControl);
}

// A separate virtual step, so that value actions can hand their value over through a UI state
// instead.
void TdxRichEditControlAction::ExecuteCommand(TdxControlCommand& ACommand) { ACommand.Execute(); }

String TdxRichEditControlAction::DefaultCaption() const {
  const TdxCommandClass* commandClass = GetCommandClass();
  if (commandClass == nullptr) return String();
  // The caption may depend on what the control holds, so a command is made just to ask for it. The
  // cast is needed because CreateCommand is not const; the base version changes no member. Without
  // a control or a command, the class's fixed caption is used.
  if (commandClass->NeedUseObjectLocalization && Control() != nullptr)
    if (auto command = const_cast<TdxRichEditControlAction*>(this)->CreateCommand(Control()))
      return command->GetObjectMenuCaption();
  return commandClass->GetMenuCaption ? commandClass->GetMenuCaption() : String();
}

// Chooses between the command's text and the class's text in the same way as DefaultCaption.
String TdxRichEditControlAction::DefaultHint() const {
  const TdxCommandClass* commandClass = GetCommandClass();
  if (commandClass == nullptr) return String();
  if (commandClass->NeedUseObjectLocalization && Control() != nullptr)
    if (auto command = const_cast<TdxRichEditControlAction*>(this)->CreateCommand(Control()))
      return command->GetObjectDescription();
  return commandClass->GetDescription ? commandClass->GetDescription() : String();
}

void TdxRichEditControlAction::RefreshTexts() {
  const QString caption = ActionQText(DefaultCaption());
  const QString hint = ActionQText(DefaultHint());
  // An empty caption or hint leaves the earlier text standing, so a command without texts does not
  // blank what the owner has set.
  if (!caption.isEmpty()) setText(caption);
  if (!hint.isEmpty()) {
    setToolTip(hint);
    setStatusTip(hint);
  }
}

// Value actions.

template <typename T>
void TdxRichEditControlValueAction<T>::SetValue(const T& AValue) {
  // Choosing the value already held runs no command. The comparison is IsSameValue, which the
  // float action loosens by a tolerance.
  if (IsSameValue(FValue, AValue)) return;
  // Stored before the tests below: a value set while the action is disabled, being updated or
  // without a control is kept, but no command runs for it.
  FValue = AValue;
  if (!isEnabled() || IsUpdating() || Control() == nullptr) return;
  std::unique_ptr<TdxControlCommand> command = CreateCommand(Control());
  if (!command) return;
  command->SetCommandSourceType(TdxCommandSourceType::Menu);
  Control()->RunUserCommand([&] { ExecuteCommand(*command); });
}

template <typename T>
void TdxRichEditControlValueAction<T>::UpdateStateCore() {
  std::unique_ptr<TdxControlCommand> command = CreateCommand(Control());
  if (!command) {
    Reset();
    return;
  }
  command->SetCommandSourceType(TdxCommandSourceType::Menu);
  IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  // The qualified call copies only the enabled, checked and visible flags; the override in this
  // class would put FValue in as well.
  TdxRichEditControlAction::CopyToCommandUIState(*state);
  // The state starts from what the command says, not from the last value shown: the command
  // reads the selection into it.
  command->UpdateUIState(*state);
  UpdateFromCommandUIState(*state);
  // UpdateFromCommandUIState has closed its own bracket by now, so this is true only inside an
  // outer update, and the cached value is then left alone.
  if (IsUpdating()) return;
  if (auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(state.get())) {
    if (!IsSameValue(valueState->Value(), FValue)) {
      // Assigned directly, because SetValue would run the command to apply a value that was just
      // read from the document. ValueChanged follows only a real difference.
      FValue = valueState->Value();
      ValueChanged();
    }
  }
}

template <typename T>
void TdxRichEditControlValueAction<T>::CopyToCommandUIState(IdxCommandUIState& AState) {
  TdxRichEditControlAction::CopyToCommandUIState(AState);
  if (auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState)) valueState->SetValue(FValue);
}

template <typename T>
void TdxRichEditControlValueAction<T>::ExecuteCommand(TdxControlCommand& ACommand) {
  // The chosen value reaches the command through this state, which is why ForceExecute is called
  // with it; the plain Execute of the base action passes no state.
  IdxCommandUIStatePtr state = ACommand.CreateDefaultCommandUIState();
  CopyToCommandUIState(*state);
  ACommand.ForceExecute(*state);
}

// The template's bodies are in this file, so its value types are instantiated here. A further
// value type needs a line of its own, or it will not link.
template class TdxRichEditControlValueAction<TdxAlphaColor>;
template class TdxRichEditControlValueAction<float>;
template class TdxRichEditControlValueAction<String>;

platform::Variant TdxRichEditControlAlphaColorValueAction::GetValueAsVariant() const {
  // 0 and white with zero alpha are reported as the default marker. Other colors lose their alpha:
  // 0xFF112233 gives 0x112233, and opaque white 0xFFFFFFFF matches neither test and gives
  // 0xFFFFFF.
  if (FValue == 0 || FValue == 0x00FFFFFF)
    return platform::Variant(static_cast<int64_t>(TdxDefaultColorMarker));
  return platform::Variant(static_cast<int64_t>(FValue & 0x00FFFFFF));
}

void TdxRichEditControlAlphaColorValueAction::SetValueFromVariant(const platform::Variant& AValue) {
  if (AValue.IsNull() || AValue.IsEmpty()) {
    SetValue(0);
    return;
  }
  const auto color = static_cast<uint32_t>(AValue.ToInt64());
  // The reverse of the getter: the marker becomes 0, and any other color is made opaque, so
  // 0x112233 is stored as 0xFF112233. Alpha in the incoming number is ignored.
  SetValue(color == TdxDefaultColorMarker ? 0 : (0xFF000000U | (color & 0x00FFFFFF)));
}

platform::Variant TdxRichEditControlSingleValueAction::GetValueAsVariant() const {
  if (FValue > 0) return platform::Variant(static_cast<double>(FValue));
  return platform::Variant(platform::VariantNull{});
}

void TdxRichEditControlSingleValueAction::SetValueFromVariant(const platform::Variant& AValue) {
  // Null is held as -1, which GetValueAsVariant turns back into null because it is not above 0. A
  // value such as 10.5 passes unchanged both ways.
  SetValue(AValue.IsNull() ? -1.0F : static_cast<float>(AValue.ToDouble()));
}

bool TdxRichEditControlSingleValueAction::IsSameValue(const float& AValue1, const float& AValue2) const {
  // The default tolerance of single-precision comparisons: relative, with an absolute floor near 0.
  const float tolerance = std::fmax(std::fmin(std::fabs(AValue1), std::fabs(AValue2)) * 1E-4F, 1E-4F);
  return std::fabs(AValue1 - AValue2) <= tolerance;
}

void TdxRichEditControlStringValueAction::SetValueFromVariant(const platform::Variant& AValue) {
  SetValue(AValue.IsNull() ? String() : AValue.ToString());
}

// The table and the factory.

const std::vector<TdxRichEditActionInfo>& RichEditActionInfos() {
  // Each entry of the included list expands to one Plain row, with its name turned into a string;
  // the value actions are written out because they need another kind. The vector is const and
  // built once, so pointers to its rows stay valid.
  static const std::vector<TdxRichEditActionInfo> infos = {
#define OFFICE_RICHEDIT_ACTION(AName, ACommandId, AAutoCheck) \
  {#AName, TdxRichEditCommandId::ACommandId, AAutoCheck, TdxRichEditActionKind::Plain},
#include "richedit/control/qt/RichEditControlActions.def"
#undef OFFICE_RICHEDIT_ACTION
      {"ChangeFontName", TdxRichEditCommandId::ChangeFontName, false, TdxRichEditActionKind::String},
      {"ChangeFontSize", TdxRichEditCommandId::ChangeFontSize, false, TdxRichEditActionKind::Single},
      {"ChangeFontColor", TdxRichEditCommandId::ChangeFontForeColor, false,
       TdxRichEditActionKind::AlphaColor},
      {"TextHighlight", TdxRichEditCommandId::ChangeFontBackColor, false, TdxRichEditActionKind::AlphaColor},
      {"ChangePageColor", TdxRichEditCommandId::ChangePageColor, false, TdxRichEditActionKind::AlphaColor},
      {"ChangeFloatingObjectFillColor", TdxRichEditCommandId::ChangeFloatingObjectFillColor, false,
       TdxRichEditActionKind::AlphaColor},
      {"ChangeFloatingObjectOutlineColor", TdxRichEditCommandId::ChangeFloatingObjectOutlineColor, false,
       TdxRichEditActionKind::AlphaColor},
  };
  return infos;
}

// If several rows share a command the first one wins; the others can be reached by name only.
const TdxRichEditActionInfo* FindRichEditActionInfo(TdxRichEditCommandId ACommandId) {
  for (const TdxRichEditActionInfo& info : RichEditActionInfos())
    if (info.CommandId == ACommandId) return &info;
  return nullptr;
}

// AName is the bare table name, such as ChangeFontSize, without the prefix of the action's object
// name. The comparison is case-sensitive.
const TdxRichEditActionInfo* FindRichEditActionInfo(const QString& AName) {
  for (const TdxRichEditActionInfo& info : RichEditActionInfos())
    if (AName == QLatin1String(info.Name)) return &info;
  return nullptr;
}

namespace {

TdxRichEditControlAction* CreateActionOfInfo(const TdxRichEditActionInfo* AInfo, QObject* AOwner) {
  // An unknown identifier or name arrives here as null and yields no action, so callers of the
  // factory must test the result.
  if (AInfo == nullptr) return nullptr;
  // The new action gets AOwner as its parent and is deleted with it; with a null owner the caller
  // has to delete it.
  TdxRichEditControlAction* action = nullptr;
  switch (AInfo->Kind) {
    case TdxRichEditActionKind::Plain:
      action = new TdxRichEditControlAction(AInfo->CommandId, AOwner);
      break;
    case TdxRichEditActionKind::String:
      action = new TdxRichEditControlStringValueAction(AInfo->CommandId, AOwner);
      break;
    case TdxRichEditActionKind::Single:
      action = new TdxRichEditControlSingleValueAction(AInfo->CommandId, AOwner);
      break;
    case TdxRichEditActionKind::AlphaColor:
      action = new TdxRichEditControlAlphaColorValueAction(AInfo->CommandId, AOwner);
      break;
  }
  action->SetAutoCheck(AInfo->AutoCheck);
  // The row ChangeFontSize gives the object name TdxRichEditControlChangeFontSize.
  action->setObjectName(QStringLiteral("TdxRichEditControl") + QLatin1String(AInfo->Name));
  return action;
}

}  // namespace

TdxRichEditControlAction* CreateRichEditControlAction(TdxRichEditCommandId ACommandId, QObject* AOwner) {
  return CreateActionOfInfo(FindRichEditActionInfo(ACommandId), AOwner);
}

TdxRichEditControlAction* CreateRichEditControlAction(const QString& AName, QObject* AOwner) {
  return CreateActionOfInfo(FindRichEditActionInfo(AName), AOwner);
}

// The updater.

TdxRichEditActionUpdater::TdxRichEditActionUpdater(QObject* AParent) : QObject(AParent) {
  // A single-shot timer with interval 0 fires once when control returns to the event loop, so a
  // burst of requests costs one update.
  FTimer.setSingleShot(true);
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  // Paste and its formats follow what any program puts on the clipboard.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    if (QClipboard* clipboard = QGuiApplication::clipboard())
      connect(clipboard, &QClipboard::dataChanged, this, [this] { RequestUpdate(); });
}

TdxRichEditActionUpdater::~TdxRichEditActionUpdater() { Unsubscribe(); }

// Undoes what SetControl attached and may run with nothing attached: a null control skips the
// first steps, and disconnecting an empty connection has no effect. Token 0 means not subscribed.
void TdxRichEditActionUpdater::Unsubscribe() {
  if (FControl && FControl->InnerControl() != nullptr && FUpdateUIToken != 0)
    FControl->InnerControl()->UpdateUI.Unsubscribe(FUpdateUIToken);
  if (FControl) FControl->removeEventFilter(this);
  disconnect(FDestroyedConnection);
  FUpdateUIToken = 0;
  FWatched = nullptr;
}

void TdxRichEditActionUpdater::SetControl(TdxCustomRichEditControl* AControl) {
  if (FControl.data() == AControl) return;
  // Has to come before FControl changes, because Unsubscribe reaches the old control through it.
  Unsubscribe();
  FControl = AControl;
  if (AControl != nullptr) {
    if (AControl->InnerControl() != nullptr)
      FUpdateUIToken = AControl->InnerControl()->UpdateUI.Subscribe([this] { RequestUpdate(); });
    AControl->installEventFilter(this);
    FWatched = AControl;
    // The inner control dies with the control: forget the subscription before it does.
    FDestroyedConnection = connect(AControl, &QObject::destroyed, this, [this] {
      // destroyed is emitted from the QObject destructor, when the editor part of the control no
      // longer exists. Only the updater's own fields may be touched here.
      FUpdateUIToken = 0;
      FWatched = nullptr;
      RequestUpdate();
    });
  }
  RequestUpdate();
}

void TdxRichEditActionUpdater::AddAction(TdxRichEditControlAction* AAction) {
  if (AAction == nullptr) return;
  // An action is listed once, however often it is added, so it is updated once per pass.
  for (const auto& action : FActions)
    if (action.data() == AAction) return;
  // The list holds guarded pointers and owns nothing; an action deleted elsewhere leaves a null
  // entry.
  FActions.emplace_back(AAction);
  RequestUpdate();
}

void TdxRichEditActionUpdater::RemoveAction(TdxRichEditControlAction* AAction) {
  // Entries of deleted actions are swept out along with the one asked for.
  std::erase_if(FActions, [AAction](const QPointer<TdxRichEditControlAction>& AItem) {
    return AItem.isNull() || AItem.data() == AAction;
  });
}

void TdxRichEditActionUpdater::RequestUpdate() {
  // A UI update may be announced from the formatting thread; the timer belongs to this one.
  if (QThread::currentThread() != thread()) {
    // With this as the context object, the queued call runs on the updater's thread and is dropped
    // if the updater is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { RequestUpdate(); }, Qt::QueuedConnection);
    return;
  }
  // A request made while the timer is pending joins that tick: ten requests in a row lead to one
  // UpdateActions.
  if (!FTimer.isActive()) FTimer.start();
}

void TdxRichEditActionUpdater::UpdateActions() {
  // A direct call also settles a pending request, so the same update does not run a second time.
  FTimer.stop();
  ++FUpdateCount;
  std::erase_if(FActions, [](const QPointer<TdxRichEditControlAction>& AItem) { return AItem.isNull(); });
  // A copy: an action's update may add or remove actions of the set.
  const std::vector<QPointer<TdxRichEditControlAction>> actions = FActions;
  // Tested for each entry, because an earlier action's update may have deleted a later one.
  for (const auto& action : actions)
    if (action) action->UpdateTarget(FControl.data());
}

bool TdxRichEditActionUpdater::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched != nullptr && AWatched == FWatched) {
    switch (AEvent->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::EnabledChange:
        // Focus and the control's enabled state both affect what its actions should show; the
        // latter is read in UpdateFromCommandUIState.
        RequestUpdate();
        break;
      default:
        break;
    }
  }
  // The filter only observes: the events it reacts to still reach the control.
  return QObject::eventFilter(AWatched, AEvent);
}
