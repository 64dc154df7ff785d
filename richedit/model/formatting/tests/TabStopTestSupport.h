#pragma once

#include <cstdint>

#include "richedit/model/formatting/TabFormattingInfo.h"

// A tab stop at APosition, and one that deletes the stop a style gives there.
inline TdxTabInfo Stop(int32_t APosition,
                       TdxRichEditTabAlignmentType AAlignment = TdxRichEditTabAlignmentType::Left) {
  return TdxTabInfo(APosition, AAlignment);
}
inline TdxTabInfo Deleted(int32_t APosition,
                          TdxRichEditTabAlignmentType AAlignment = TdxRichEditTabAlignmentType::Left) {
  return TdxTabInfo(APosition, AAlignment, TdxRichEditTabLeaderType::None, true);
}
