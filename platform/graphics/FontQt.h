#pragma once

#include <QGlyphRun>
#include <QList>

#include "platform/graphics/Font.h"

namespace platform {

// The toolkit's runs of a shaped text, positioned from the text's top left (the base line lies
// at each run's ascent); empty for a text shaped elsewhere.
const QList<QGlyphRun>& GlyphRunsOf(const ShapedText& AText);

}  // namespace platform
