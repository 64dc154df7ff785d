#pragma once

#include <QCursor>
#include <Qt>

#include "platform/core/ShiftState.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/model/document/MouseController.h"

// What the headless mouse handlers of the control need from the toolkit, installed once by the
// first control: control timers on QTimer, the keyboard state the states ask (Shift, Ctrl, Alt),
// and the double-click time, drag distance and wheel lines of the style hints.
void InstallScreenMouseSupport();

// The modifiers and the held buttons as one shift state.
TShiftState ShiftStateOfMouse(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons);
// The button a press or release is about; none for others.
bool MouseButtonOf(Qt::MouseButton AButton, TMouseButton& AResult);

// The pointer shape for the editor's cursor identifiers: the toolkit's own shapes for the
// system ones, pictures drawn here for the editor's own (4401 to 4408).
QCursor ScreenCursorOf(TdxRichEditCursor ACursor);
