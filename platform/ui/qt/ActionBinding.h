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
// The program's own drawings of the icon library's glyphs, by image name ("Edit\\Copy.png"), a
// null icon where it has none; installed once at start, before the window is made.
using TdxGlyphProvider = std::function<QIcon(const String& AImageName)>;
void dxSetGlyphProvider(TdxGlyphProvider AProvider);
// The name the freedesktop Icon Naming Specification gives the glyph of an image name
// ("edit-copy"), empty where it names none.
QString dxThemeIconName(const String& AImageName);
// A glyph for the action's icon-library name: the desktop icon theme's picture of that name when
// the theme has one, else the program's own drawing, else the toolkit style's; an empty icon
// where none is known.
QIcon dxActionIcon(const String& AImageName);
// AIcon with a tick drawn over it: how a menu shows a checked entry that has a glyph (the styles
// draw a tick only where there is no glyph). AIcon itself when it is null.
QIcon dxTickedIcon(const QIcon& AIcon);
// A caption as buttons show it: a doubled ampersand is one ampersand, a single one marks the
// access key.
QString dxActionCaption(const String& ACaption);
