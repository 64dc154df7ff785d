#pragma once

#include <QEvent>
#include <functional>

class IdxRichEditControl;

// Delivers an event of a widget over the editor (the control itself, its rulers) through the
// editor's runner (dxRunUserCommand), so that no error of the engine goes on into the toolkit,
// which would end the program. A failure of a user's action (a key, a click, a menu, a drop) is
// shown and its half-made edit taken back; a failure of anything else (a paint, a queued repaint,
// the pointer passing by) would come back with the next one and is logged. ADispatch is the
// widget's own handling; the result is what it returned, true after a failure.
// Whether an event of this type carries a user's action (a key, a click, a menu, a drop, a close):
// the failures the user is told of.
bool dxIsUserActionEvent(QEvent::Type AType);

bool dxDispatchGuardedEvent(IdxRichEditControl* AControl, QEvent* AEvent,
                            const std::function<bool()>& ADispatch);
