#pragma once

#include <QCursor>

#include "spreadsheet/view/SpreadSheetCellViewInfo.h"

// The toolkit's cursor for a cursor the sheet view asks for. The rotation cursors are pictures of
// our own (a round arrow; the one shown while turning is filled), drawn once and kept.
QCursor dxSpreadSheetQtCursor(TdxSpreadSheetCursor ACursor);
