#pragma once

#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

// The marks of printing over the cells: the frame of a sheet's print area and the page breaks
// inside it, dashed lines of one device pixel whatever the zoom, in the control's print-area colour
// (the content text colour by default). They are overlays: a point on them hits the cells below.
class TdxSpreadSheetTableViewCustomPrintAreaViewInfo : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  using TdxSpreadSheetTableViewCustomCellViewInfo::TdxSpreadSheetTableViewCustomCellViewInfo;

  TColor BackgroundColor() const;
  virtual int32_t GetMarkLineWidth() const;
  virtual TdxSpreadSheetCellBorderStyle GetMarkLineStyle() const {
    return TdxSpreadSheetCellBorderStyle::sscbsDashed;
  }
  virtual TColor GetMarkLineColor() const;
  bool InitHitTest(TdxSpreadSheetCustomHitTest&) override { return false; }

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  // Draws in device pixels: ARect is the bounds scaled by the zoom.
  virtual void DrawCore(platform::Canvas& ACanvas, const TRect& ARect) = 0;
};

// A page break: a line across the print area, horizontal between rows, vertical between columns.
class TdxSpreadSheetTableViewPageBreakViewInfo : public TdxSpreadSheetTableViewCustomPrintAreaViewInfo {
 public:
  using TdxSpreadSheetTableViewCustomPrintAreaViewInfo::TdxSpreadSheetTableViewCustomPrintAreaViewInfo;
  // Wider than high.
  bool Horizontal() const { return FBounds.Width() > FBounds.Height(); }

 protected:
  void DoCalculate() override;
  void DrawCore(platform::Canvas& ACanvas, const TRect& ARect) override;
};

// The frame around the print area, on the grid lines that surround it.
class TdxSpreadSheetTableViewPrintAreaViewInfo : public TdxSpreadSheetTableViewCustomPrintAreaViewInfo {
 public:
  using TdxSpreadSheetTableViewCustomPrintAreaViewInfo::TdxSpreadSheetTableViewCustomPrintAreaViewInfo;

 protected:
  void DoCalculate() override;
  void DrawCore(platform::Canvas& ACanvas, const TRect& ARect) override;

 private:
  bool FMoved = false;
};
