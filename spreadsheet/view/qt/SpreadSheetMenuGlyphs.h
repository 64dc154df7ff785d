#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "platform/core/String.h"

// The 16 x 16 pictures of the sheet view's menu items, named as the menus name them
// (`TdxSpreadSheetMenuEntry::Glyph`). They are drawn here, once each, rather than loaded from
// picture files, so that they follow no theme and need no resources. An empty or unknown name
// gives a null image and a null icon: the item shows no picture.
QImage dxSpreadSheetMenuGlyphImage(const String& AName);
QIcon dxSpreadSheetMenuGlyph(const String& AName);

// The pictures of the formula editor's list of names, a function's or a defined name's, in one
// colour (the list's text colour, fully opaque), so that they read on the list's background as
// its texts do.
QImage dxSpreadSheetAutoCompleteGlyphImage(bool AFunction, const QColor& AColor);
QIcon dxSpreadSheetAutoCompleteGlyph(bool AFunction, const QColor& AColor);
