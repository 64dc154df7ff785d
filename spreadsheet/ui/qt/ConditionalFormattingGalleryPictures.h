#pragma once

#include <QIcon>

#include "platform/ui/CustomAction.h"

// The pictures of the conditional-formatting gallery items, painted from what each item makes:
// highlighted cells for the top/bottom and average rules, the stop colours of a colour scale,
// bars in the item's colour and fill, and the preset's own preview for an icon set. Items of
// other galleries get no picture.
QIcon dxSpreadSheetConditionalFormattingGalleryPicture(const TdxBasicAction& AGallery,
                                                       const TdxActionGalleryItem& AItem);
