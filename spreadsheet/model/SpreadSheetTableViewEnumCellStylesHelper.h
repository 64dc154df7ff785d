#pragma once

#include <cstdint>
#include <functional>

#include "spreadsheet/model/Rect.h"

class TdxSpreadSheetCellStyle;
class TdxSpreadSheetTableView;

// Called for each style that decides how positions of an area look: ARow is -1 for a whole
// column's style, AColumn -1 for a whole row's.
using TdxSpreadSheetCellStyleEnumProcRef =
    std::function<void(TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect& AArea)>;

// Finds the styles a formatting command must reach in an area: those of the existing cells, and
// of the row and column objects when whole rows or columns are selected. PrepareToSave first
// creates the objects that must carry a new style, so that an edit of the enumerated styles
// reaches every position.
class TdxSpreadSheetTableViewEnumCellStylesHelper {
 public:
  explicit TdxSpreadSheetTableViewEnumCellStylesHelper(TdxSpreadSheetTableView* ASheet) : FSheet(ASheet) {}

  TdxSpreadSheetTableView* Sheet() const { return FSheet; }
  void PrepareToSave(const TRect& AArea);
  void ProcessArea(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);
  // Some row of an enumerated area had no row object or one with the default style.
  bool HasEntireRowWithDefaultStyle() const { return FHasEntireRowWithDefaultStyle; }

 private:
  void EnumColumnStyles(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);
  void EnumRowStyles(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);

  TdxSpreadSheetTableView* FSheet;  // not owned
  bool FHasEntireRowWithDefaultStyle = false;
};
