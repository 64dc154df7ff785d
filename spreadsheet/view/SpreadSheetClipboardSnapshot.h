#pragma once

#include <memory>

#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheet;
class TdxSpreadSheetTableView;

// The copied cells as the formats made on request (text, HTML) show them, taken at the copy: a
// workbook of its own that holds, at their own places, what those formats read of the copied
// area and nothing else. The cells keep their shown values (a formula its result, or its text
// where the sheet shows formulas), number formats, styles and rich texts; the cells one column
// right and one row down keep their styles (the lines a page draws between cells); the rows and
// columns of the area and those two keep their sizes, visibility and styles, the rows that hold
// anything keep their place; merged areas that meet the area, its hyperlinks, the sheet's
// name, default sizes and options, the workbook's view options (the date system, zero values,
// grid lines), default style and format settings come along. So what a program reads later,
// after any edit of the workbook or once it is closed, is what the copy showed; no name, sheet
// or setting of the source is read again.
class TdxSpreadSheetClipboardSnapshot {
 public:
  // Takes AArea (a valid area) of AView as it is now; costs the cells, rows and columns the
  // area holds, not its size.
  TdxSpreadSheetClipboardSnapshot(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                  TdxSpreadSheetClipboardCopyMode AMode);
  ~TdxSpreadSheetClipboardSnapshot();
  TdxSpreadSheetClipboardSnapshot(const TdxSpreadSheetClipboardSnapshot&) = delete;
  TdxSpreadSheetClipboardSnapshot& operator=(const TdxSpreadSheetClipboardSnapshot&) = delete;

  // The sheet that holds the copied cells at their own places.
  TdxSpreadSheetTableView* View() const;
  const TRect& Area() const { return FArea; }
  // The used area of the source sheet at the copy: what limits the HTML's table there.
  const TRect& UsedArea() const { return FUsedArea; }
  TdxSpreadSheetClipboardCopyMode Mode() const { return FMode; }

 private:
  std::unique_ptr<TdxSpreadSheet> FBook;
  TRect FArea;
  TRect FUsedArea;
  TdxSpreadSheetClipboardCopyMode FMode;
};
