#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "spreadsheet/model/Rect.h"

class TdxSpreadSheetCellStyle;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetTableItem;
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
  // Also report the styles that positions without a cell show (the default-style pass).
  bool EnumDefaultStyles() const { return FEnumDefaultStyles; }
  void SetEnumDefaultStyles(bool AValue) { FEnumDefaultStyles = AValue; }

  // Styles the default-style pass reported already, compared by identity.
  class TCache {
   public:
    bool Add(const TdxSpreadSheetCellStyleHandle* AStyle) { return FStyles.insert(AStyle).second; }
    bool Add(const TdxSpreadSheetCellStyleHandle* ARowStyle,
             const TdxSpreadSheetCellStyleHandle* AColumnStyle) {
      return FCrossStyles[ARowStyle].insert(AColumnStyle).second;
    }
    void Clear() {
      FStyles.clear();
      FCrossStyles.clear();
    }

   private:
    std::map<const TdxSpreadSheetCellStyleHandle*, std::set<const TdxSpreadSheetCellStyleHandle*>>
        FCrossStyles;
    std::set<const TdxSpreadSheetCellStyleHandle*> FStyles;
  };

 private:
  void EnumDefaultStylesPass(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);
  void EnumColumnStyles(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);
  void EnumRowStyles(const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef);

  TdxSpreadSheetTableView* FSheet;  // not owned
  TCache FCache;
  bool FEnumDefaultStyles = false;
  bool FHasEntireRowWithDefaultStyle = false;
};

// The look of an empty position: its row's and column's styles merged, with the borders its
// neighbours draw towards it. It holds a private handle, so that edits of it never reach the
// workbook's style cache.
TdxSpreadSheetCellStyleHandle* dxSpreadSheetCalculateFakeCellStyle(TdxSpreadSheetTableView* ASheet,
                                                                   TdxSpreadSheetTableItem* ARow,
                                                                   TdxSpreadSheetTableItem* AColumn);
