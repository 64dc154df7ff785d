#pragma once

#include <QIcon>

#include "platform/core/String.h"

// Pictures of the Home tab's small font, alignment and cells items, drawn here where the toolkit's
// style has none, so that those items show as pictures alone or beside short captions and the
// ribbon's groups keep to their width. AImageName is the action's image name (or, for a
// drop-down, a name of the same form given here); an unknown one gives a null icon.
QIcon TabularaDrawnGlyph(const String& AImageName);
