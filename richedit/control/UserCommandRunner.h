#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/String.h"

class IdxRichEditControl;

// What a user hears of a failed action: its message over the control (a key, a click, a menu,
// ribbon or dialog button), or nothing but a line on the standard error, for work that no user
// asked for just then (painting, a refresh, a pointer passing by), whose message would only come
// back with the next repaint.
enum class TdxUserCommandFailure : uint8_t { Shown, Logged };

// Runs what a user asked the editor for, so that no error of it goes on into the toolkit's event
// loop, which would end the program with everything unsaved. An error is caught; the steps the
// failed work added to the document's history (a transaction that raises commits what it did
// before the error) are undone and dropped, so that the document is as it was and neither Undo
// nor Redo reaches the half-made edit; then the error's words go to the control's
// ShowErrorMessage (a cancelled prompt says nothing). Returns whether AWork ran to its end.
//
// Inside an open history transaction a shown failure goes on instead: the command that opened
// the transaction is itself run by this runner, and its step is the one to take back whole. A
// logged one (a paint inside the modal loop of a command) stops there.
bool dxRunUserCommand(IdxRichEditControl* AControl, const std::function<void()>& AWork,
                      TdxUserCommandFailure AFailure = TdxUserCommandFailure::Shown);

// Hears of every error the runner caught (a cancelled prompt aside), shown or logged: a test that
// drives commands counts them, since each is a fault the runner only kept from ending the
// program. None by default.
std::function<void(const String& AText, TdxUserCommandFailure AFailure)>& dxUserCommandFailureObserver();
