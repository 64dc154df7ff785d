#include "spreadsheet/view/SpreadSheetClipboardSnapshot.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/core/CountedHandle.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using TDataType = TdxSpreadSheetCellDataType;
using TStyleHandle = TdxSpreadSheetCellStyleHandle;

// The source's styles as styles of the snapshot, each cloned once; the source's default style
// is the snapshot's default, which a row's style is told apart from.
class TStyleMap {
 public:
  TStyleMap(TdxCustomSpreadSheet& ASource, TdxCustomSpreadSheet& ATarget)
      : FSourceDefault(ASource.CellStyles().DefaultStyle()), FTarget(ATarget.CellStyles()) {}

  TStyleHandle* Map(TStyleHandle* AStyle) {
    if (AStyle == nullptr || AStyle == FSourceDefault) return FTarget.DefaultStyle();
    auto found = FItems.find(AStyle);
    if (found == FItems.end())
      found = FItems.emplace(AStyle, platform::CountedHandle<TStyleHandle>(FTarget.AddClone(AStyle))).first;
    return found->second.Get();
  }

 private:
  TStyleHandle* FSourceDefault;  // not owned
  TdxSpreadSheetCellStyles& FTarget;
  std::unordered_map<const TStyleHandle*, platform::CountedHandle<TStyleHandle>> FItems;
};

// Copies cells' values through the cells' own stream form, which carries a value as it is
// stored (a rich text with its runs, a date serial that a setter would move by a day).
class TValueCopier {
 public:
  explicit TValueCopier(TdxCustomSpreadSheet& ATarget) : FFormulas(&ATarget) {}

  // The value ASource shows: its own, a formula's result, or a formula's text where the sheet
  // shows formulas. A formula is never parsed again: the snapshot knows neither the names nor
  // the other sheets it reads.
  void Copy(TdxSpreadSheetCell& ASource, TdxSpreadSheetCell& ATarget) {
    if (ASource.IsFormula()) {
      if (ASource.ActualShowFormula()) {
        ATarget.SetAsString(ASource.AsFormula() != nullptr ? ASource.AsFormula()->AsText() : String());
        return;
      }
      CopyResult(ASource.AsVariant(), ATarget);
      return;
    }
    Rewind();
    TcxWriter writer(FStream);
    ASource.SaveToStream(writer);
    Load(ATarget);
  }

 private:
  // A formula's result as the value of a cell of the same kind, which the number format then
  // shows as it showed the result.
  void CopyResult(const platform::Variant& AValue, TdxSpreadSheetCell& ATarget) {
    using platform::VariantType;
    TDataType type = TDataType::cdtFloat;
    uint64_t bits = 0;
    switch (AValue.Type()) {
      case VariantType::String:
        ATarget.SetAsString(AValue.AsString());
        return;
      case VariantType::Error:
        ATarget.SetAsError(static_cast<TdxSpreadSheetFormulaErrorCode>(AValue.AsError().Code & 0xFF));
        return;
      case VariantType::Boolean:
        type = TDataType::cdtBoolean;
        bits = AValue.AsBoolean() ? 1 : 0;
        break;
      case VariantType::Int64:
        if (AValue.AsInt64() >= std::numeric_limits<int32_t>::min() &&
            AValue.AsInt64() <= std::numeric_limits<int32_t>::max()) {
          type = TDataType::cdtInteger;
          bits = static_cast<uint32_t>(static_cast<int32_t>(AValue.AsInt64()));
        } else {
          const double value = static_cast<double>(AValue.AsInt64());
          std::memcpy(&bits, &value, sizeof bits);
        }
        break;
      case VariantType::Double: {
        const double value = AValue.AsDouble();
        std::memcpy(&bits, &value, sizeof bits);
        break;
      }
      case VariantType::Date: {
        type = TDataType::cdtDateTime;
        const double value = AValue.AsDate().Value;
        std::memcpy(&bits, &value, sizeof bits);
        break;
      }
      default:
        ATarget.Clear();
        return;
    }
    Rewind();
    TcxWriter writer(FStream);
    writer.WriteByte(static_cast<uint8_t>(type));
    uint8_t block[10] = {};
    for (size_t i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(bits >> (8 * i));
    writer.WriteBuffer(block, sizeof block);
    Load(ATarget);
  }

  void Rewind() {
    FStream.SetSize(0);
    FStream.SetPosition(0);
  }
  void Load(TdxSpreadSheetCell& ATarget) {
    FStream.SetPosition(0);
    TcxReader reader(FStream);
    ATarget.LoadFromStream(reader, FFormulas);
  }

  platform::MemoryStream FStream;
  TdxSpreadSheetFormulaAsTextInfoList FFormulas;  // stays empty: no formula is copied as one
};

// The first position of the list whose index is AIndex or later; makes no item.
int32_t FirstPositionFrom(const TdxSpreadSheetTableItems& AItems, int32_t AIndex) {
  int32_t low = 0, high = AItems.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (AItems.IndexAt(middle) < AIndex)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// The size, visibility and style of AFirst .. ALast of ASource: the ranges' runs, then each
// item (an item that follows its run keeps following it).
void CopyItemStates(const TdxSpreadSheetTableItems& ASource, TdxSpreadSheetTableItems& ATarget,
                    int32_t AFirst, int32_t ALast, TStyleMap& AStyles) {
  ATarget.ReplaceRuns(AFirst, ALast, ASource.Runs().Extract(AFirst, ALast));
  for (TdxSpreadSheetTableItem* item : ASource.ExistingItemsIn(AFirst, ALast)) {
    TdxSpreadSheetTableItem* copy = ATarget.CreateItem(item->Index());
    if (item->HasOwnState()) {
      const TdxSpreadSheetTableItemState state = item->State();
      copy->RestoreState(state.Size, state.DefaultSize, state.CustomSize, state.Visible);
    }
    TStyleHandle* style = AStyles.Map(item->StyleHandle());
    if (style != copy->StyleHandle()) copy->Style().SetHandle(style);
  }
}

}  // namespace

TdxSpreadSheetClipboardSnapshot::TdxSpreadSheetClipboardSnapshot(TdxSpreadSheetTableView* AView,
                                                                 const TRect& AArea,
                                                                 TdxSpreadSheetClipboardCopyMode AMode)
    : FBook(std::make_unique<TdxSpreadSheet>()), FArea(AArea), FUsedArea(AView->Dimensions()), FMode(AMode) {
  TdxCustomSpreadSheet& source = *AView->SpreadSheet();
  TdxSpreadSheet& book = *FBook;
  book.FormatSettings().SetLocaleID(source.FormatSettings().GetLocaleID());
  book.OptionsView().Assign(source.OptionsView());
  // Nothing is measured here: the rows keep the heights the source's cells gave them.
  book.OptionsView().SetCellAutoHeight(false);
  book.CellStyles().Palette = source.CellStyles().Palette;
  book.DefaultCellStyle().SetHandle(book.CellStyles().AddClone(source.CellStyles().DefaultStyle()));
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.SetCaption(AView->Caption());
  sheet.Options().Assign(AView->Options());
  sheet.Options().SetDefaultColumnWidth(AView->Options().DefaultColumnWidth());
  sheet.Options().SetDefaultRowHeight(AView->Options().DefaultRowHeight());

  const int32_t lastRow = std::min(AArea.Bottom + 1, dxSpreadSheetMaxRowIndex);
  const int32_t lastColumn = std::min(AArea.Right + 1, dxSpreadSheetMaxColumnIndex);
  TStyleMap styles(source, book);
  book.BeginUpdate();
  // Filled as a reader fills a workbook: merged areas and hyperlinks go in as they are, without
  // the styles and texts an edit would give their cells.
  book.State().Include(TdxSpreadSheetState::sssReading);
  platform::TryFinally(
      [&] {
        CopyItemStates(AView->Columns(), sheet.Columns(), AArea.Left, lastColumn, styles);
        CopyItemStates(AView->Rows(), sheet.Rows(), AArea.Top, lastRow, styles);
        TValueCopier values(book);
        AView->ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) {
          TdxSpreadSheetCell* cell = sheet.CreateCell(ACell->RowIndex(), ACell->ColumnIndex());
          values.Copy(*ACell, *cell);
          cell->SetStyleHandle(styles.Map(ACell->StyleHandle()));
          // A formula the sheet shows as its text is shown as typed, through no number format.
          if (ACell->IsFormula() && ACell->ActualShowFormula()) cell->Style().DataFormat().SetFormatCodeID(0);
        });
        // The neighbours' styles decide the lines between them and the area's last column and row.
        const auto copyStyles = [&](const TRect& ANeighbours) {
          AView->ForEachCell(ANeighbours, [&](TdxSpreadSheetCell* ACell) {
            sheet.CreateCell(ACell->RowIndex(), ACell->ColumnIndex())
                ->SetStyleHandle(styles.Map(ACell->StyleHandle()));
          });
        };
        if (lastColumn > AArea.Right) copyStyles(cxRect(lastColumn, AArea.Top, lastColumn, AArea.Bottom));
        if (lastRow > AArea.Bottom) copyStyles(cxRect(AArea.Left, lastRow, AArea.Right, lastRow));
        // A row that holds only cells outside the area still is a line of the text.
        const TdxSpreadSheetTableRows& rows = AView->Rows();
        for (int32_t i = FirstPositionFrom(rows, AArea.Top); i < rows.Count() && rows.IndexAt(i) <= lastRow;
             ++i)
          if (!sheet.Rows().HasItem(rows.IndexAt(i))) sheet.Rows().CreateItem(rows.IndexAt(i));

        AView->MergedCells().EnumCells(
            AArea, [&](TdxSpreadSheetMergedCell* ACell) { sheet.MergedCells().Add(ACell->Area()); });
        platform::MemoryStream link;
        for (TdxSpreadSheetHyperlink* item : AView->Hyperlinks()) {
          const TRect area = item->Area();
          // A place in the workbook is no link of a page, and the snapshot has no other places.
          if (item->GetContainer() != nullptr ||
              item->ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference ||
              !dxSpreadSheetContains(AArea, area.Top, area.Left))
            continue;
          link.SetSize(0);
          link.SetPosition(0);
          TcxWriter writer(link);
          item->SaveToStream(writer);
          link.SetPosition(0);
          TcxReader reader(link);
          sheet.Hyperlinks().Add(area)->LoadFromStream(reader);
        }
      },
      [&] {
        book.State().Exclude(TdxSpreadSheetState::sssReading);
        book.EndUpdate();
      });
  // Last: a change of the view options reads the locale's values again.
  book.FormatSettings().Assign(source.DisplayFormatSettings());
}

TdxSpreadSheetClipboardSnapshot::~TdxSpreadSheetClipboardSnapshot() = default;

TdxSpreadSheetTableView* TdxSpreadSheetClipboardSnapshot::View() const { return FBook->ActiveSheetAsTable(); }
