#pragma once

#include <QIcon>

#include "platform/core/String.h"

// Pictures of the Home tab's small font and alignment items, drawn here where the toolkit's style
// has none, so that those items show as pictures alone (their captions as tooltips) and the
// ribbon's groups keep to their width. AImageName is the action's image name; an unknown one gives
// a null icon.
QIcon TabularaDrawnGlyph(const String& AImageName);
