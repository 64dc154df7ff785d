/*
 * Runs a widget's event handling inside the editor's command runner and chooses how a failure is
 * reported: shown for the listed event types, logged for others.
 */
#include "richedit/control/qt/GuardedEvents.h"

#include "richedit/control/UserCommandRunner.h"

bool dxIsUserActionEvent(QEvent::Type AType) {
  switch (AType) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

bool dxDispatchGuardedEvent(IdxRichEditControl* AControl, QEvent* AEvent,
                            const std::function<bool()>& ADispatch) {
  // A dispatch that throws assigns nothing, so the event counts as handled.
  bool handled = true;
  dxRunUserCommand(
      AControl, [&] { handled = ADispatch(); },
      dxIsUserActionEvent(AEvent->type()) ? TdxUserCommandFailure::Shown : TdxUserCommandFailure::Logged);
  return handled;
}
