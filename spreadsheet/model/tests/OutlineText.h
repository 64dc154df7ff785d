#pragma once

#include "platform/core/String.h"
#include "spreadsheet/model/TableItemGroups.h"

// Outline ranges, nested, as text: "(2-9(3-4))(12-12)".
inline String GroupsText(const TdxSpreadSheetTableItemGroup& AGroup) {
  String result;
  for (int32_t i = 0; i < AGroup.Count(); ++i) {
    const TdxSpreadSheetTableItemGroup& child = *AGroup.GetItem(i);
    result += u"(" + platform::IntToStr(child.StartIndex()) + u"-" + platform::IntToStr(child.FinishIndex()) +
              GroupsText(child) + u")";
  }
  return result;
}
