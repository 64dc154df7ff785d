#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

// A workbook shown by a control whose client area is AWidth x AHeight pixels (the scroll bars
// and the tab row lie outside it).
class TSheetViewTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;

  void SetUp() override {
    platform::EnsureGuiApplication();
    Control = std::make_unique<TdxSpreadSheetControl>(Book);
    SetClientSize(640, 400);
  }
  void TearDown() override { Control.reset(); }

  void SetClientSize(int32_t AWidth, int32_t AHeight) {
    const int32_t bar = Control->ScrollBarSize();
    // The row below holds the tabs, as high as a bold caption needs and at least a bar's width.
    const int32_t row = std::max(bar, Control->PageControl().ViewInfo().MeasureHeight());
    Control->SetBounds({0, 0, AWidth + bar, AHeight + row});
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetTableViewInfo& Layout() {
    TdxSpreadSheetTableViewInfo* layout = Control->ActiveViewInfo();
    layout->Validate();
    return *layout;
  }
  void Relayout() {
    Control->ActiveViewInfo()->SetIsDirty(true);
    Layout();
  }
  TdxSpreadSheetTableViewCellViewInfo& CellViewInfo(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetTableViewCellViewInfo* cell = Layout().Cells().FindItemForCell(ARow, AColumn);
    EXPECT_NE(cell, nullptr);
    return *cell;
  }
  // The sheet painted into a white image from the control's corner to the client's far corner
  // (the client starts right of the vertical scroll bar when that stands on the left).
  std::unique_ptr<platform::ImageCanvas> Paint() {
    const TRect client = Control->ClientBounds();
    auto canvas = platform::ImageCanvas::Create(client.Right, client.Bottom, 96);
    canvas->FillRectangle(kWhite, {0, 0, client.Right, client.Bottom});
    Control->Paint(*canvas);
    return canvas;
  }

  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetControl> Control;
};
