#pragma once

#include <QIcon>
#include <functional>

#include "platform/ui/CustomAction.h"

class QAbstractButton;
class QAction;
class QObject;

// The toolkit's side of an action: a button or a menu entry shows the action's caption, hint,
// glyph, enabled, checked and visible state, follows its changes, and runs it when clicked.
// The binding ends with the widget.
using TdxActionRunner = std::function<void(TdxBasicAction&)>;

void dxBindActionToButton(QAbstractButton& AButton, TdxBasicAction& AAction, const TdxActionRunner& ARun);
void dxBindActionToMenuItem(QAction& AItem, TdxBasicAction& AAction, const TdxActionRunner& ARun);
// A glyph for the action's icon-library name; an empty icon where none is known.
QIcon dxActionIcon(const String& AImageName);
// A caption as buttons show it: a doubled ampersand is one ampersand, a single one marks the
// access key.
QString dxActionCaption(const String& ACaption);
