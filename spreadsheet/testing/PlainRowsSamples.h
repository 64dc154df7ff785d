#pragma once

// A sheet of one long column among whose plain rows (default size and style, shown, one cell
// each, held by the row list without a row object) a few carry a height, visibility or fill of
// their own, and a description of its rows read without making row objects: the round trips of
// every format compare it.

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace plainrows {

inline constexpr int32_t kRows = 300;

inline TdxSpreadSheetTableView* Sheet(TdxSpreadSheet& ABook) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
}

inline void FillColumn(TdxSpreadSheet& ABook) {
  dxSpreadSheetUpdate(ABook, [&] {
    TdxSpreadSheetTableView* view = Sheet(ABook);
    for (int32_t row = 0; row < kRows; ++row) {
      TdxSpreadSheetCell* cell = view->CreateCell(row, 0);
      if (row % 3 == 0)
        cell->SetAsString(u"text " + platform::IntToStr(row));
      else
        cell->SetAsFloat(row * 0.5);
    }
  });
}

// Rows with something of their own among the plain ones: a height set by hand, a hidden row, a
// filled row (its cell takes the fill), and an outline group over plain rows.
inline void AddRowAttributes(TdxSpreadSheet& ABook) {
  dxSpreadSheetUpdate(ABook, [&] {
    TdxSpreadSheetTableView* view = Sheet(ABook);
    view->Rows().CreateItem(5)->SetSize(40);
    view->Rows().CreateItem(7)->SetVisible(false);
    view->Rows().CreateItem(9)->Style().Brush().SetBackgroundColor(0x00CCFF);
    view->Rows().Groups().Add(20, 24);
  });
}

inline std::vector<uint8_t> Save(TdxSpreadSheet& ABook, const TdxSpreadSheetCustomFormat* AFormat) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, AFormat);
  return stream.Data();
}

inline void Load(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData,
                 const TdxSpreadSheetCustomFormat* AFormat) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

inline std::string FillText(const TdxSpreadSheetCellStyleHandle* AStyle) {
  return AStyle != nullptr && AStyle->Brush() != nullptr ? std::to_string(AStyle->Brush()->BackgroundColor)
                                                         : "-";
}

// What a format keeps of a row besides its cells' values.
struct TKeeps {
  bool RowSizes;  // heights and hidden rows
  bool Styles;    // row and cell fills
  bool Groups;
};

// Every row of the sheet as the row list holds it, read without making row objects: its index,
// what its object says (when it has one), its cells' values.
inline std::string Describe(TdxSpreadSheetTableView* AView, const TKeeps& AKeeps) {
  TdxSpreadSheetTableRows& rows = AView->Rows();
  std::string out;
  // The rows of ranges hidden or resized at once have their run's state and no object: they
  // read as rows with an object of the default style.
  rows.ForEachUsedIndex(dxSpreadSheetMaxRowIndex, false, [&](int32_t AIndex, int32_t APosition) {
    const TdxSpreadSheetTableItemState state = rows.ItemState(AIndex);
    const TdxSpreadSheetTableRow* row = APosition >= 0 ? rows.EntryAt(APosition).Item() : nullptr;
    out += std::to_string(AIndex) + ":";
    if (row != nullptr || !state.IsDefault()) {
      if (AKeeps.RowSizes && !state.DefaultSize) out += " size=" + std::to_string(state.Size);
      if (AKeeps.RowSizes && !state.Visible) out += " hidden";
      if (AKeeps.Styles) out += " rowfill=" + FillText(rows.ItemStyleHandle(AIndex));
    }
    if (APosition < 0) {
      out += "\n";
      return;
    }
    const TdxSpreadSheetTableRows::TRowEntry entry = rows.EntryAt(APosition);
    for (int32_t i = 0; i < entry.CellCount(); ++i) {
      TdxSpreadSheetCell* cell = entry.Cell(i);
      out += " " + std::to_string(cell->ColumnIndex()) + "=" + platform::ToUtf8(cell->DisplayText());
      if (AKeeps.Styles) out += "/" + FillText(cell->StyleHandle());
    }
    out += "\n";
  });
  if (AKeeps.Groups) {
    TdxSpreadSheetTableItemGroups& groups = rows.Groups();
    for (int32_t i = 0; i < groups.Count(); ++i)
      out += "group " + std::to_string(groups.Items(i)->StartIndex()) + "-" +
             std::to_string(groups.Items(i)->FinishIndex()) + "\n";
  }
  return out;
}

}  // namespace plainrows
