#pragma once

#include <QColor>
#include <QImage>

// The glyph of a colour gallery's button (font colour, highlight): 32 x 32, a bar of the chosen
// colour in the bottom eight rows (24 to 31) with the button's own image drawn over it, marked as
// drawn for 192 dots per inch (a device pixel ratio of 2) so that it shows at 16 x 16 logical
// pixels, sharp on screens of twice the resolution.
QImage dxPaintColorBarGlyph(const QImage& AButtonImage, const QColor& AColor);
