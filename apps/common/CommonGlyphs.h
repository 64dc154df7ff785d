#pragma once

#include <QIcon>

#include "platform/core/String.h"

// The pictures of the commands both programs' ribbons show (files, printing, history, the
// clipboard, finding, sorting, zoom, pictures, links, pages, headers and footers, tables, views,
// arranging objects, protection), drawn on the 16-unit grid of apps/common/FormattingGlyphs.h
// and anew for every size and scale they show at, by the command's image name
// ("Actions\\New.png"); the text-formatting ones of dxFormattingGlyph too. A null icon for any
// other name.
QIcon dxCommonGlyph(const String& AImageName);
