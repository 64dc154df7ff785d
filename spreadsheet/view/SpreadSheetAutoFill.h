#pragma once

#include <cstdint>

#include "spreadsheet/model/Rect.h"

class TdxSpreadSheetTableView;

enum class TcxDirection : uint8_t { dirNone, dirLeft, dirRight, dirUp, dirDown };

// Extends a source block into its neighbours: numbers continue their least-squares line, a
// number at the start or end of a text counts on (quarters wrap 4 -> 1), dates and times keep
// their step in days, months or time, and everything else is copied. One undo step per fill.
class TdxSpreadSheetTableViewAutoFillingHelper {
 public:
  // The ACount rows or columns beside ASourceArea in ADirection.
  static void Fill(TdxSpreadSheetTableView* AView, const TRect& ASourceArea, TcxDirection ADirection,
                   int32_t ACount);
  // The direction of ATargetArea from ASourceArea (they share a corner), dirNone inside it.
  static TcxDirection CalculateDirection(const TRect& ASourceArea, const TRect& ATargetArea);
  // Fills from ASourceArea to ATargetArea; a target inside the source clears the source's values
  // outside it.
  static void FillData(TdxSpreadSheetTableView* AView, const TRect& ASourceArea, const TRect& ATargetArea);
};

// Fill down (AToDown) or right over every selected area: the area's first row (column) goes into
// the rest of it; a one-row (one-column) area takes the row above (column left of) it. Targets
// are cleared first and then take everything of the source cells, formulas moved with them; one
// undo step, the selection kept.
class TdxSpreadSheetTableViewFillCellsHelper {
 public:
  static void FillCells(TdxSpreadSheetTableView* AView, bool AToDown);
};
