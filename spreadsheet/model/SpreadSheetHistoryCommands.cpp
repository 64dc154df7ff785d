/*
 * Every undoable change to a sheet becomes a command object that keeps what its reversal needs.
 * Most commands that hold a state reverse themselves by exchange: the kept state goes into the
 * sheet and the sheet's current state into the command, so a second exchange takes back the first.
 * The recording functions near the end build these commands, and those that read the old state
 * from the sheet must be called before the change. Commands address cells and items by index,
 * because undo and redo free and remake the objects; an index is therefore right only when the
 * steps are replayed in strict order. Commands for adding and deleting a sheet own that sheet
 * while it is out of the workbook.
 */
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {

// Appends the content record of ACell (none: no cell) to AStream.
void SaveCell(const TdxSpreadSheetCell* ACell, platform::Stream& AStream) {
  TcxWriter writer(AStream);
  if (ACell != nullptr) {
    // A formula's text is read against its anchor, which follows a moved cell only when changes
    // are applied; inside a long undo or an edit bracket the cell may have moved since.
    if (TdxSpreadSheetFormula* formula = ACell->AsFormula()) formula->UpdateArrayFormulaArea();
    ACell->SaveToStream(writer);
  } else {
    // This one byte may later be loaded into a cell that exists by then, so it has to stay a
    // record that LoadFromStream can read as well as the mark that IsNoCellRecord looks for.
    writer.WriteByte(static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtBlank));
  }
}

std::vector<uint8_t> SaveCell(const TdxSpreadSheetCell* ACell) {
  platform::MemoryStream stream;
  SaveCell(ACell, stream);
  return std::move(stream.Data());
}

// The record of no cell, as SaveCell(nullptr) writes it.
bool IsNoCellRecord(const uint8_t* AData, size_t ASize) {
  return ASize == 1 && AData[0] == static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtBlank);
}

// Reads the content record at AStream's position into ACell.
void LoadCell(TdxSpreadSheetTableView& AView, TdxSpreadSheetCell* ACell, platform::Stream& AStream) {
  TcxReader reader(AStream);
  // LoadFromStream fills this list with each formula's text and the cell it belongs to. A text for
  // which ParseFormula returns nothing is passed over, and its cell keeps what the record gave it.
  TdxSpreadSheetFormulaAsTextInfoList formulas;
  ACell->LoadFromStream(reader, formulas);
  // Formulas come back as text; they are compiled once the record is in.
  for (const TdxSpreadSheetFormulaAsTextInfo& info : formulas)
    if (std::unique_ptr<TdxSpreadSheetFormula> formula = AView.ParseFormula(info.Formula, info.Cell))
      info.Cell->SetAsFormula(std::move(formula));
}

// Undoes the creation of the cell at ARow, AColumn: the cell goes, and the row and column items
// that were made for it.
void UndoCellCreation(TdxSpreadSheetTableView& AView, int32_t ARow, int32_t AColumn, bool ACellExisted,
                      bool ARowExisted, bool AColumnExisted) {
  // When the cell was there already, the recorded step made nothing, so neither the cell nor its
  // row and column may go.
  if (ACellExisted) return;
  if (TdxSpreadSheetTableRow* row = AView.Rows().GetItem(ARow)) {
    // The cell goes before the row's cells are counted: a row made for this cell alone then counts
    // 0 and goes too, while a row that holds other cells stays.
    row->RowCells().Delete(AColumn);
    if (!ARowExisted && row->RowCells().Count() == 0) AView.Rows().Delete(ARow);
  }
  if (!AColumnExisted) AView.Columns().Delete(AColumn);
}

// Gives the cell at ARow, AColumn the content AData holds and returns the content it had.
std::vector<uint8_t> ExchangeCellContent(TdxSpreadSheetTableView& AView, int32_t ARow, int32_t AColumn,
                                         std::vector<uint8_t> AData) {
  // Putting "no cell" where there is no cell changes nothing; creating one would leave an empty
  // cell behind (a cell freed after its content was recorded, then redone).
  if (AView.GetCell(ARow, AColumn) == nullptr && IsNoCellRecord(AData.data(), AData.size())) return AData;
  TdxSpreadSheetCell* cell = AView.CreateCell(ARow, AColumn);
  // The current content has to be saved before LoadCell writes over it, since it is the result
  // that the opposite step will load.
  std::vector<uint8_t> current = SaveCell(cell);
  platform::MemoryStream stream(std::move(AData));
  LoadCell(AView, cell, stream);
  return current;
}

// The same for a record inside ASource, from its position to AEnd: the content the cell had is
// appended to ASaved. Many records go through two buffers, none through a buffer of its own.
void ExchangeCellContent(TdxSpreadSheetTableView& AView, int32_t ARow, int32_t AColumn,
                         platform::MemoryStream& ASource, int64_t AEnd, platform::MemoryStream& ASaved) {
  const int64_t start = ASource.Position();
  // This points into ASource's own buffer, so ASaved must be a different stream: writing to the
  // same one could move the buffer away under the pointer.
  const uint8_t* record = ASource.Data().data() + start;
  if (AView.GetCell(ARow, AColumn) == nullptr && IsNoCellRecord(record, static_cast<size_t>(AEnd - start))) {
    // The record is copied unchanged, so that ASaved gets a record in this case too and the
    // caller's range for it is never missing. ASource's position does not advance here; the caller
    // sets it before each record.
    ASaved.WriteBuffer(record, AEnd - start);
    return;
  }
  TdxSpreadSheetCell* cell = AView.CreateCell(ARow, AColumn);
  // Saving comes first, as loading replaces the content. The load starts at ASource's position,
  // which the save leaves alone because it writes to ASaved; AEnd matters only for the test above.
  SaveCell(cell, ASaved);
  LoadCell(AView, cell, ASource);
}

// Gives the cell at ARow, AColumn (made when missing) the style AHandle holds, and AHandle the
// style the cell had.
void ExchangeCellStyle(TdxSpreadSheetTableView& AView, int32_t ARow, int32_t AColumn,
                       platform::CountedHandle<TdxSpreadSheetCellStyleHandle>& AHandle) {
  // The local handle keeps its reference to the stored style until the cell has taken it. With
  // style A in AHandle and style B in the cell, the cell ends with A and AHandle with B, so a
  // second call restores the first state.
  const platform::CountedHandle<TdxSpreadSheetCellStyleHandle> stored = std::move(AHandle);
  TdxSpreadSheetCell* cell = AView.CreateCell(ARow, AColumn);
  AHandle.Reset(cell->StyleHandle());
  cell->SetStyleHandle(stored.Get());
}

}  // namespace

// The constructor takes the column before the row, the reverse of GetCell and CreateCell; swapped
// arguments would compile and address another cell.
std::unique_ptr<TdxSpreadSheetHistoryCellCommand> TdxSpreadSheetHistoryCellCommand::CreateEx(
    TdxSpreadSheetCell* ACell) {
  return std::make_unique<TdxSpreadSheetHistoryCellCommand>(ACell->View(), ACell->ColumnIndex(),
                                                            ACell->RowIndex());
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryCellCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>;
}

// Two commands are compatible when they target the same cell of the same sheet: a content change
// and a style change of B2 are, changes of B2 and B3 are not. Style commands are asked first
// through IsCellTarget, because they do not derive from the cell command and the second cast would
// miss them.
bool TdxSpreadSheetHistoryCellCommand::CompatibleWith(
    const TdxSpreadSheetHistoryCustomCommand& ACommand) const {
  if (auto* style = dynamic_cast<const TdxSpreadSheetHistoryChangeCellStyleCommand*>(&ACommand))
    return style->IsCellTarget(FView, FColumn, FRow);
  auto* other = dynamic_cast<const TdxSpreadSheetHistoryCellCommand*>(&ACommand);
  return other != nullptr && other->FView == FView && other->FColumn == FColumn && other->FRow == FRow;
}

// --- create ---------------------------------------------------------------------------------

void TdxSpreadSheetHistoryCreateCellCommand::Initialize() {
  // This has to run before the cell is made, as the three answers decide what Undo may remove. For
  // a new cell in an existing row and a column without an item, Undo deletes the cell and the
  // column item but keeps the row.
  FCellExisted = FView->GetCell(FRow, FColumn) != nullptr;
  FRowExisted = FView->Rows().HasItem(FRow);
  FColumnExisted = FView->Columns().GetItem(FColumn) != nullptr;
}

void TdxSpreadSheetHistoryCreateCellCommand::Undo() {
  UndoCellCreation(*FView, FRow, FColumn, FCellExisted, FRowExisted, FColumnExisted);
}

void TdxSpreadSheetHistoryCreateCellCommand::Redo() {
  // A cell that existed at recording was not removed by Undo either, so there is nothing to make
  // again.
  if (!FCellExisted) FView->CreateCell(FRow, FColumn);
}

// --- change -----------------------------------------------------------------------------------

TdxSpreadSheetHistoryChangeCellCommand::TdxSpreadSheetHistoryChangeCellCommand(TdxSpreadSheetCell* ACell)
    : TdxSpreadSheetHistoryCellCommand(ACell->View(), ACell->ColumnIndex(), ACell->RowIndex()),
      FData(SaveCell(ACell)) {}

void TdxSpreadSheetHistoryChangeCellCommand::Exchange() {
  // FData goes in as the content to restore and comes back as the content just replaced, which
  // makes the next call the reverse of this one.
  FData = ExchangeCellContent(*FView, FRow, FColumn, std::move(FData));
  // The content put back decides its row's height again, as the edit's did: the row's fit is
  // no step of the history, so an undone or redone edit leaves its row to be fitted anew.
  if (TdxSpreadSheetCell* cell = FView->GetCell(FRow, FColumn)) FView->Rows().CellBestFitDirty(cell);
}

// --- styles ------------------------------------------------------------------------------------

TdxSpreadSheetHistoryChangeCellStyleCommand::TdxSpreadSheetHistoryChangeCellStyleCommand(
    TdxSpreadSheetCell* ACell)
    : FView(ACell->View()),
      FColumn(ACell->ColumnIndex()),
      FRow(ACell->RowIndex()),
      FStyleHandle(ACell->StyleHandle()) {}

// Takes the old style from the caller instead of reading it from the cell, so the command can also
// be made once the cell already carries its new style.
TdxSpreadSheetHistoryChangeCellStyleCommand::TdxSpreadSheetHistoryChangeCellStyleCommand(
    TdxSpreadSheetCell* ACell, TdxSpreadSheetCellStyleHandle* AStyleHandle)
    : FView(ACell->View()),
      FColumn(ACell->ColumnIndex()),
      FRow(ACell->RowIndex()),
      FStyleHandle(AStyleHandle) {}

// For the style of a whole row or column. A set FItems is what tells this form from the cell form,
// and Exchange branches on it; the item is kept as its list and index, because the object itself
// may be deleted and remade.
TdxSpreadSheetHistoryChangeCellStyleCommand::TdxSpreadSheetHistoryChangeCellStyleCommand(
    TdxSpreadSheetTableItem* AItem)
    : FView(AItem->View()),
      FItems(AItem->Owner()),
      FItemIndex(AItem->Index()),
      FStyleHandle(AItem->StyleHandle()) {}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryChangeCellStyleCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>;
}

bool TdxSpreadSheetHistoryChangeCellStyleCommand::CompatibleWith(
    const TdxSpreadSheetHistoryCustomCommand& ACommand) const {
  if (auto* style = dynamic_cast<const TdxSpreadSheetHistoryChangeCellStyleCommand*>(&ACommand))
    return style->FView == FView && style->FItems == FItems && style->FColumn == FColumn &&
           style->FRow == FRow && style->FItemIndex == FItemIndex;
  // The cell command answers through its own style branch, which calls IsCellTarget, so the two
  // tests do not call each other in a circle.
  if (auto* cell = dynamic_cast<const TdxSpreadSheetHistoryCellCommand*>(&ACommand))
    return cell->CompatibleWith(*this);
  return false;
}

void TdxSpreadSheetHistoryChangeCellStyleCommand::Exchange() {
  // Without an item list the command targets a single cell.
  if (FItems == nullptr) {
    ExchangeCellStyle(*FView, FRow, FColumn, FStyleHandle);
    return;
  }
  // The same swap as ExchangeCellStyle, on the item at FItemIndex, which CreateItem supplies even
  // when an undone step removed it. The old handle is read before the new one is set; afterwards
  // it would be lost.
  const platform::CountedHandle<TdxSpreadSheetCellStyleHandle> stored = std::move(FStyleHandle);
  TdxSpreadSheetTableItem* item = FItems->CreateItem(FItemIndex);
  FStyleHandle.Reset(item->StyleHandle());
  item->Style().SetHandle(stored.Get());
}

// --- many cells --------------------------------------------------------------------------------

bool TdxSpreadSheetHistoryCellChangesCommand::CanTake(const TdxSpreadSheetHistoryCustomCommand& ACommand) {
  // The exact type is compared, not the base class: a descendant may replay differently, as the
  // delete-cell command does by also removing the cell in its Redo, and an entry of this command
  // has no place for that.
  const std::type_info& type = typeid(ACommand);
  if (type == typeid(TdxSpreadSheetHistoryCreateCellCommand) ||
      type == typeid(TdxSpreadSheetHistoryChangeCellCommand))
    return true;
  // A style command for a row or column item is refused, since an entry identifies its target by a
  // cell's row and column only.
  return type == typeid(TdxSpreadSheetHistoryChangeCellStyleCommand) &&
         static_cast<const TdxSpreadSheetHistoryChangeCellStyleCommand&>(ACommand).FItems == nullptr;
}

// Gives null for a command that is neither a cell nor a cell-style command; Take refuses a null
// sheet.
TdxSpreadSheetTableView* TdxSpreadSheetHistoryCellChangesCommand::SheetOf(
    const TdxSpreadSheetHistoryCustomCommand& ACommand) {
  if (auto* style = dynamic_cast<const TdxSpreadSheetHistoryChangeCellStyleCommand*>(&ACommand))
    return style->FView;
  auto* cell = dynamic_cast<const TdxSpreadSheetHistoryCellCommand*>(&ACommand);
  return cell != nullptr ? cell->Sheet() : nullptr;
}

// Starts a combined command from a first single one, or returns null when that one cannot be
// taken, in which case ACommand still holds its content and can be kept as it is.
std::unique_ptr<TdxSpreadSheetHistoryCellChangesCommand> TdxSpreadSheetHistoryCellChangesCommand::Make(
    TdxSpreadSheetHistoryCustomCommand& ACommand) {
  if (!CanTake(ACommand)) return nullptr;
  auto result = std::make_unique<TdxSpreadSheetHistoryCellChangesCommand>(SheetOf(ACommand));
  if (!result->Take(ACommand)) return nullptr;
  return result;
}

// Folds a single command into this one. On true its content belongs to the new entry and a style
// handle has been moved out of it, so ACommand must not be replayed any more. On false it is
// unchanged and has to be recorded in some other way.
bool TdxSpreadSheetHistoryCellChangesCommand::Take(TdxSpreadSheetHistoryCustomCommand& ACommand) {
  if (!CanTake(ACommand) || SheetOf(ACommand) != FView || FView == nullptr) return false;
  TEntry entry{};
  if (auto* style = dynamic_cast<TdxSpreadSheetHistoryChangeCellStyleCommand*>(&ACommand)) {
    entry.Row = style->FRow;
    entry.Column = static_cast<uint16_t>(style->FColumn);
    entry.Kind = TKind::Style;
  } else {
    auto& cell = static_cast<TdxSpreadSheetHistoryCellCommand&>(ACommand);
    entry.Row = cell.Row();
    entry.Column = static_cast<uint16_t>(cell.Column());
    entry.Kind =
        typeid(ACommand) == typeid(TdxSpreadSheetHistoryCreateCellCommand) ? TKind::Create : TKind::Change;
  }
  // Room for the new entry first, so that a failed allocation leaves the command as it was.
  if (FEntries.size() == FEntries.capacity()) FEntries.reserve(FEntries.size() * 2 + 4);
  switch (entry.Kind) {
    case TKind::Create: {
      auto& create = static_cast<TdxSpreadSheetHistoryCreateCellCommand&>(ACommand);
      // Replay reads these bits back: 1 for the cell, 2 for the row and 4 for the column having
      // existed. A new cell in an existing row and a new column gives 2.
      entry.Flags = static_cast<uint8_t>((create.FCellExisted ? 1 : 0) | (create.FRowExisted ? 2 : 0) |
                                         (create.FColumnExisted ? 4 : 0));
      break;
    }
    case TKind::Change: {
      auto& change = static_cast<TdxSpreadSheetHistoryChangeCellCommand&>(ACommand);
      // Entries hold 32-bit offsets into FData, so a record that would take it past that range is
      // refused here, before anything has been appended.
      if (FData.size() + change.FData.size() > UINT32_MAX) return false;
      // Only the start of a record is stored. Replay takes its end from the start of the next
      // record, or from the end of FData, so records must lie in entry order and without gaps.
      entry.Data = static_cast<uint32_t>(FData.size());
      FData.insert(FData.end(), change.FData.begin(), change.FData.end());
      // A change that directly follows the creation of the same cell joins that entry instead of
      // adding one: creating and then filling B2 takes one entry. The creation flags stay in it,
      // and FOneCell needs no update because the cell is the one already listed last.
      TEntry* last = FEntries.empty() ? nullptr : &FEntries.back();
      if (last != nullptr && last->Kind == TKind::Create && last->Row == entry.Row &&
          last->Column == entry.Column) {
        last->Kind = TKind::CreateAndChange;
        last->Data = entry.Data;
        return true;
      }
      break;
    }
    case TKind::Style: {
      auto& style = static_cast<TdxSpreadSheetHistoryChangeCellStyleCommand&>(ACommand);
      // For a style entry Data is an index into FStyles, not a byte offset, so it stays valid when
      // Replay rebuilds FData.
      entry.Data = static_cast<uint32_t>(FStyles.size());
      FStyles.push_back(std::move(style.FStyleHandle));
      ++FStyleCount;
      break;
    }
    // This kind arises only from the merge above and is never the kind of a new entry.
    case TKind::CreateAndChange:
      break;
  }
  // Comparing with the first entry is enough: while the flag is true, all entries so far target
  // that cell. Once false it is not set back here, even if later entries return to the first cell.
  if (!FEntries.empty() && (FEntries.front().Row != entry.Row || FEntries.front().Column != entry.Column))
    FOneCell = false;
  FEntries.push_back(entry);
  return true;
}

// Gives back spare capacity only. Offsets and indexes in the entries are relative to the start of
// their vectors, so they survive the reallocation.
void TdxSpreadSheetHistoryCellChangesCommand::Compact() {
  FEntries.shrink_to_fit();
  FData.shrink_to_fit();
  FStyles.shrink_to_fit();
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryCellChangesCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>;
}

bool TdxSpreadSheetHistoryCellChangesCommand::CompatibleWith(
    const TdxSpreadSheetHistoryCustomCommand& ACommand) const {
  // A command that covers several cells is compatible with no other. With one cell, the first
  // entry stands for all of them.
  if (!FOneCell || FEntries.empty()) return false;
  const TEntry& first = FEntries.front();
  if (auto* style = dynamic_cast<const TdxSpreadSheetHistoryChangeCellStyleCommand*>(&ACommand))
    return style->IsCellTarget(FView, first.Column, first.Row);
  auto* cell = dynamic_cast<const TdxSpreadSheetHistoryCellCommand*>(&ACommand);
  return cell != nullptr && cell->Sheet() == FView && cell->Column() == first.Column &&
         cell->Row() == first.Row;
}

void TdxSpreadSheetHistoryCellChangesCommand::Undo() { Replay(true); }

void TdxSpreadSheetHistoryCellChangesCommand::Replay(bool AUndo) {
  // Each content record is exchanged with the cell's current content, as the single command
  // does; the records are put together again afterwards, also when an entry fails half-way, so
  // that what was exchanged is kept.
  const size_t count = FEntries.size();
  std::vector<std::pair<uint32_t, uint32_t>> bounds(count);  // of each content record in FData
  // Walking from the last entry back, each record ends where the following one starts. With 10
  // bytes in FData and records at 0 and 4, the ranges are 4 to 10 and then 0 to 4. Entries without
  // a record are passed over and leave the end as it is.
  uint32_t end = static_cast<uint32_t>(FData.size());
  for (size_t i = count; i-- > 0;)
    if (HasRecord(FEntries[i].Kind)) {
      bounds[i] = {FEntries[i].Data, end};
      end = FEntries[i].Data;
    }
  // The records read from FData, and the ones the cells had, appended in the order of the steps.
  platform::MemoryStream source(std::move(FData)), saved;
  std::vector<std::pair<uint32_t, uint32_t>> exchanged(count);  // of each saved record in saved
  // Set only once an entry's exchange has finished; the closing part uses it to choose between the
  // new record and the old one.
  std::vector<bool> done(count, false);
  platform::TryFinally(
      [&] {
        for (size_t step = 0; step < count; ++step) {
          // Undo runs through the entries backwards and redo forwards, so several entries for one
          // cell reverse correctly. With 3 entries undo takes 2, 1, 0.
          const size_t i = AUndo ? count - 1 - step : step;
          const TEntry& entry = FEntries[i];
          const auto create = [&] {
            if (AUndo)
              UndoCellCreation(*FView, entry.Row, entry.Column, (entry.Flags & 1) != 0,
                               (entry.Flags & 2) != 0, (entry.Flags & 4) != 0);
            else if ((entry.Flags & 1) == 0)
              FView->CreateCell(entry.Row, entry.Column);
          };
          const auto change = [&] {
            // On undo the saved records are appended last entry first, so each one's range has to
            // be remembered here to restore the entry order afterwards.
            const auto from = static_cast<uint32_t>(saved.Size());
            source.SetPosition(bounds[i].first);
            ExchangeCellContent(*FView, entry.Row, entry.Column, source, bounds[i].second, saved);
            exchanged[i] = {from, static_cast<uint32_t>(saved.Size())};
            done[i] = true;
          };
          switch (entry.Kind) {
            case TKind::Create:
              create();
              break;
            case TKind::Change:
              change();
              break;
            case TKind::CreateAndChange:
              // Made first, then changed: undone the other way round.
              if (AUndo) {
                // The content must be saved while the cell still exists. If the cell were deleted
                // first, the exchange would save no real content for the redo, or make the cell
                // again.
                change();
                create();
              } else {
                create();
                change();
              }
              break;
            case TKind::Style:
              // The handle is swapped in place within FStyles, so style entries need no rebuilding
              // at the end.
              ExchangeCellStyle(*FView, entry.Row, entry.Column, FStyles[entry.Data]);
              break;
          }
        }
      },
      [&] {
        // Reading does not alter the source buffer, so the records of entries that were not
        // reached can still be copied from it.
        const std::vector<uint8_t>& before = source.Data();
        const std::vector<uint8_t>& after = saved.Data();
        std::vector<uint8_t> data;
        data.reserve(before.size());
        for (size_t i = 0; i < count; ++i) {
          if (!HasRecord(FEntries[i].Kind)) continue;
          // Offsets are written anew because the exchanged records can differ in length. Say an
          // undo replaces records of 4 and 6 bytes by 5 and 3: saved then holds the second at 0 to
          // 3 and the first at 3 to 8, and the rebuilt FData has the first at 0 and the second at
          // 5, in entry order again.
          FEntries[i].Data = static_cast<uint32_t>(data.size());
          if (done[i])
            data.insert(data.end(), after.begin() + exchanged[i].first, after.begin() + exchanged[i].second);
          else
            data.insert(data.end(), before.begin() + bounds[i].first, before.begin() + bounds[i].second);
        }
        FData = std::move(data);
      });
}

void TdxSpreadSheetHistoryCellChangesCommand::Redo() { Replay(false); }

void TdxSpreadSheetHistoryDeleteCellCommand::Redo() {
  // The exchange comes before the deletion, as it reads the cell's present state for the next
  // undo; the other way round there would be no such state left to read.
  Exchange();
  if (TdxSpreadSheetTableRow* row = FView->Rows().GetItem(FRow)) row->RowCells().Delete(FColumn);
}

// --- rows and columns ----------------------------------------------------------------------

TdxSpreadSheetHistoryChangeItemCommand::TdxSpreadSheetHistoryChangeItemCommand(TdxSpreadSheetTableItem* AItem)
    : FItems(AItem->Owner()), FIndex(AItem->Index()), FState(Capture(*AItem)) {}

// Copies what Apply needs to rebuild the item, with a counted handle so that the style outlives
// the item. Flag bits are 1 custom size, 2 default size, 4 visible and 8 own state: a visible item
// of default size with neither of the others gives 6.
TdxSpreadSheetHistoryChangeItemCommand::TState TdxSpreadSheetHistoryChangeItemCommand::Capture(
    TdxSpreadSheetTableItem& AItem) {
  TState state;
  state.StyleHandle.Reset(AItem.StyleHandle());
  state.Size = AItem.OwnSize();
  state.Flags = static_cast<uint8_t>((AItem.CustomSize() ? 1 : 0) | (AItem.DefaultSize() ? 2 : 0) |
                                     (AItem.Visible() ? 4 : 0) | (AItem.HasOwnState() ? 8 : 0));
  return state;
}

void TdxSpreadSheetHistoryChangeItemCommand::Apply(const TState& AState) {
  TdxSpreadSheetTableItem* item = FItems->CreateItem(FIndex);
  // Size, flags and style are set within one update bracket of the sheet, and the bracket closes
  // even when one of them fails, since an open one would hold the sheet's updates back.
  FItems->Sheet().BeginUpdate();
  platform::TryFinally(
      [&] {
        // RestoreState takes the default-size flag before the custom-size flag, so the bits are
        // passed as 2, 1, 4, 8 and not in rising order.
        item->RestoreState(AState.Size, (AState.Flags & 2) != 0, (AState.Flags & 1) != 0,
                           (AState.Flags & 4) != 0, (AState.Flags & 8) != 0);
        item->Style().SetHandle(AState.StyleHandle.Get());
      },
      [this] { FItems->Sheet().EndUpdate(); });
}

void TdxSpreadSheetHistoryChangeItemCommand::Exchange() {
  // A missing item reads as a fresh one.
  TState current = Capture(*FItems->CreateItem(FIndex));
  // The state to keep was captured above; after this call the item no longer shows it.
  Apply(FState);
  FState = std::move(current);
}

void TdxSpreadSheetHistoryDeleteItemCommand::Redo() { FItems->Delete(FIndex); }

TdxSpreadSheetHistoryChangeItemRunsCommand::TdxSpreadSheetHistoryChangeItemRunsCommand(
    TdxSpreadSheetTableItems* AItems, int32_t AFirst, int32_t ALast)
    : FItems(AItems), FFirst(AFirst), FLast(ALast), FRuns(AItems->Runs().Extract(AFirst, ALast)) {}

void TdxSpreadSheetHistoryChangeItemRunsCommand::Exchange() {
  // Extract and ReplaceRuns use the same first and last index, so the kept runs cover exactly the
  // range they are put back into. The current runs have to be read before they are replaced.
  std::vector<TdxSpreadSheetTableItemRun> current = FItems->Runs().Extract(FFirst, FLast);
  FItems->ReplaceRuns(FFirst, FLast, FRuns);
  FRuns = std::move(current);
}

TdxSpreadSheetHistoryChangeDefaultSizeCommand::TdxSpreadSheetHistoryChangeDefaultSizeCommand(
    TdxSpreadSheetTableItems* AItems)
    : FItems(AItems), FSize(AItems->DefaultSize()) {}

void TdxSpreadSheetHistoryChangeDefaultSizeCommand::Exchange() {
  const int32_t current = FItems->DefaultSize();
  FItems->SetDefaultSize(FSize);
  FSize = current;
}

// --- outline groups ----------------------------------------------------------------------------

TdxSpreadSheetHistoryCustomGroupCommand::TdxSpreadSheetHistoryCustomGroupCommand(
    TdxSpreadSheetTableItemGroup* AGroup)
    : FGroups(&AGroup->Owner()->Groups()), FPath(PathOf(AGroup)) {}

// The path lists the child indexes from the root down to the group, for example 0, 1 for the
// second child of the root's first group. The walk goes upwards, so each index is put in front.
// The root has no parent and gives an empty path.
std::vector<int32_t> TdxSpreadSheetHistoryCustomGroupCommand::PathOf(
    const TdxSpreadSheetTableItemGroup* AGroup) {
  std::vector<int32_t> path;
  for (const TdxSpreadSheetTableItemGroup* group = AGroup; group->Parent() != nullptr;
       group = group->Parent())
    path.insert(path.begin(), group->Index());
  return path;
}

TdxSpreadSheetTableItemGroup* TdxSpreadSheetHistoryCustomGroupCommand::FindGroup(
    const std::vector<int32_t>& APath) const {
  TdxSpreadSheetTableItemGroup* group = &FGroups->Root();
  for (int32_t index : APath) {
    // The outline may no longer have the recorded branch; the caller gets null instead of some
    // other group.
    if (index < 0 || index >= group->Count()) return nullptr;
    group = group->GetItem(index);
  }
  return group;
}

TdxSpreadSheetHistoryChangeGroupRangeCommand::TdxSpreadSheetHistoryChangeGroupRangeCommand(
    TdxSpreadSheetTableItemGroup* AGroup)
    : TdxSpreadSheetHistoryCustomGroupCommand(AGroup),
      FStartIndex(AGroup->StartIndex()),
      FFinishIndex(AGroup->FinishIndex()) {}

void TdxSpreadSheetHistoryChangeGroupRangeCommand::Exchange() {
  TdxSpreadSheetTableItemGroup* group = FindGroup(FPath);
  // An empty path means the root, whose range this command does not change.
  if (group == nullptr || FPath.empty()) return;
  const int32_t start = group->StartIndex();
  const int32_t finish = group->FinishIndex();
  group->BeginUpdate();
  {
    platform::TryFinally(
        [&] {
          // The start first: it only ever widens the finish, which is set right after.
          group->SetStartIndex(FStartIndex);
          group->SetFinishIndex(FFinishIndex);
        },
        [group] { group->EndUpdate(); });
  }
  FStartIndex = start;
  FFinishIndex = finish;
  // A new start may have moved the group among its siblings.
  FPath = PathOf(group);
}

// --- formulas --------------------------------------------------------------------------------

TdxSpreadSheetHistoryFormulaChangedCommand::TdxSpreadSheetHistoryFormulaChangedCommand(
    const TdxSpreadSheetCustomFormula& AFormula, const String& AText)
    : FView(dynamic_cast<TdxSpreadSheetTableView*>(AFormula.View())),
      FAnchorRow(AFormula.AnchorRow()),
      FAnchorColumn(AFormula.AnchorColumn()),
      FText(AText) {}

void TdxSpreadSheetHistoryFormulaChangedCommand::Undo() {
  // The constructor's cast leaves FView null when the formula's view is not a table view; such a
  // command has nothing to restore.
  if (FView == nullptr) return;
  // The commands undone before this one may have given the formula back its very tokens already
  // (the inverse of a reference update); its text then reads as it did. Reading the text again
  // would lose what the text cannot say: a relative reference off the sheet shows #REF!, but keeps
  // its offset and comes back once its formula moves back.
  TdxSpreadSheetCell* cell = FView->GetCell(FAnchorRow, FAnchorColumn);
  if (cell != nullptr && cell->AsFormula() != nullptr && cell->AsFormula()->AsText() == FText) return;
  // Reached when the cell is missing, holds no formula or holds one with another text; a missing
  // cell is made first.
  FView->CreateCell(FAnchorRow, FAnchorColumn)->SetText(FText, true);
}

// --- shifts and moves --------------------------------------------------------------------------

TdxSpreadSheetHistoryShiftIndexesCommand::TdxSpreadSheetHistoryShiftIndexesCommand(
    TdxSpreadSheetTableRowCells* ACells, int32_t AStartIndex, int32_t ADelta)
    : FItems(ACells->Row()->Owner()),
      FRowIndex(ACells->Row()->Index()),
      FStartIndex(AStartIndex),
      FDelta(ADelta) {}

void TdxSpreadSheetHistoryShiftIndexesCommand::Undo() {
  // The sum is formed in 64 bits and clamped, since a start near the top of the index range plus
  // the shift could overflow 32 bits. A shift from 5 by +3 is undone by a shift from 8 by -3.
  const int64_t start = static_cast<int64_t>(FStartIndex) + FDelta;
  Shift(static_cast<int32_t>(std::clamp<int64_t>(start, 0, INT32_MAX)), -FDelta);
}

void TdxSpreadSheetHistoryShiftIndexesCommand::Shift(int32_t AStartIndex, int32_t ADelta) {
  // A shift back moves into indexes that were free when the shift was made. Steps undone since
  // then may have left an empty item or blank cell there (made on demand, then given back its
  // first state): such leftovers look like nothing and give way.
  const int64_t firstFree = std::max<int64_t>(static_cast<int64_t>(AStartIndex) + std::min(ADelta, 0), 0);
  // Only a shift towards lower indexes moves into places that have to be cleared. Shifting from 8
  // by -3 clears 5 to 7; for a positive shift the -1 keeps the loops below from running.
  const int32_t lastFree = ADelta < 0 ? AStartIndex - 1 : -1;
  // A negative row index marks a shift of the list's own items; otherwise the cells of one row are
  // shifted.
  if (FRowIndex < 0) {
    for (int64_t i = firstFree; i <= lastFree; ++i) FItems->Delete(static_cast<int32_t>(i));
    // The list's own items only: the cells of shifted columns move through the row commands
    // recorded with the shift.
    FItems->TdxSpreadSheetTableItems::ShiftIndexes(AStartIndex, ADelta);
    return;
  }
  // The cast relies on the row-cells constructor, which took FItems from a row's owner, so its
  // items are rows. A row without an item has no cells to shift.
  if (auto* row = static_cast<TdxSpreadSheetTableRow*>(FItems->GetItem(FRowIndex))) {
    for (int64_t i = firstFree; i <= lastFree; ++i) row->RowCells().Delete(static_cast<int32_t>(i));
    row->RowCells().ShiftIndexes(AStartIndex, ADelta);
  }
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryMoveCellCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryMoveCellsAction>;
}

void TdxSpreadSheetHistoryExchangeCellValuesCommand::Exchange() {
  auto cellAt = [&](int32_t ARow, int32_t AColumn) -> TdxSpreadSheetCell* {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(FRows->GetItem(ARow));
    return row != nullptr ? row->GetCell(AColumn) : nullptr;
  };
  TdxSpreadSheetCell* cell1 = cellAt(FRow1, FColumn1);
  TdxSpreadSheetCell* cell2 = cellAt(FRow2, FColumn2);
  // Swapping two values is its own reverse, so the command keeps positions and no content. The
  // swap needs both cells; if either is missing, nothing changes.
  if (cell1 != nullptr && cell2 != nullptr) cell1->ExchangeValues(*cell2);
}

void TdxSpreadSheetHistoryMoveCellCommand::Move(int32_t AFromRow, int32_t AFromColumn, int32_t AToRow,
                                                int32_t AToColumn) {
  TdxSpreadSheetTableRows& rows = FRows->Sheet().GetRows();
  TdxSpreadSheetCell* cell = rows.FindCell(AFromRow, AFromColumn);
  // With nothing at the old position the move ends before the target is looked at, so a cell there
  // is not deleted for nothing.
  if (cell == nullptr) return;
  // The position was free when the cell moved; a blank cell that undone steps left there gives way.
  if (TdxSpreadSheetCell* leftover = rows.FindCell(AToRow, AToColumn)) rows.DeleteCell(leftover);
  // By index: a cell of a row without an item moves without making one.
  cell->MoveTo(AToRow, FRows->Sheet().GetColumns().CreateItem(AToColumn));
}

void TdxSpreadSheetHistoryMoveItemCommand::Move(int32_t AFrom, int32_t ATo) {
  TdxSpreadSheetTableItem* item = FItems->GetItem(AFrom);
  if (item == nullptr) return;
  // The index was free when the item moved; an empty default item that undone steps made there
  // on demand (a cell moving back needs its column) gives way.
  if (TdxSpreadSheetTableItem* leftover = FItems->GetItem(ATo)) {
    // Only an item that carries no information counts as empty: default size, visible, default
    // style and, for a row, no cells. The cell test is skipped for items that are not rows.
    const bool empty = leftover->DefaultSize() && leftover->Visible() &&
                       leftover->StyleHandle()->IsDefault() &&
                       (dynamic_cast<TdxSpreadSheetTableRow*>(leftover) == nullptr ||
                        static_cast<TdxSpreadSheetTableRow*>(leftover)->RowCells().Count() == 0);
    if (empty) FItems->Delete(ATo);
  }
  FItems->MoveItem(item, ATo);
}

// --- outline groups, whole ---------------------------------------------------------------------

void TdxSpreadSheetHistoryChangeGroupsCommand::Exchange() {
  // RestoreState replaces the outline as a whole, so the current one has to be saved first to be
  // available for the opposite step.
  TdxSpreadSheetTableItemGroupState current = FGroups->SaveState();
  FGroups->RestoreState(FState);
  FState = std::move(current);
}

// --- recording -----------------------------------------------------------------------------------

namespace {
// Builds the command only when the history takes it.
template <typename TMake>
void dxRecord(TdxSpreadSheetHistory* AHistory, TMake&& AMake) {
  // While an undo or redo runs, CanAddCommand is false, so changes made by the replay are not
  // recorded as new steps. Making the command late also spares the work of saving a cell when
  // nothing would be kept.
  if (AHistory != nullptr && AHistory->CanAddCommand()) AHistory->AddCommand(AMake());
}

// A private clone that a style edit works on is no state to go back to: the shared handle it
// came from was recorded when the edit began.
bool IsSharedHandle(const TdxSpreadSheetCellStyleHandle* AHandle) {
  return AHandle != nullptr && AHandle->Owner() != nullptr;
}
}  // namespace

namespace {
// Turns the formula of a cell back into a one-cell array formula on undo; redo does nothing here.
// It finds the formula through the cell, so the step that restores the cell's content must already
// have been undone when this one runs.
class TdxSpreadSheetHistoryOneCellArrayCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryOneCellArrayCommand(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn)
      : FView(AView), FRow(ARow), FColumn(AColumn) {}
  void Undo() override {
    TdxSpreadSheetCell* cell = FView->GetCell(FRow, FColumn);
    TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
    // Nothing is left to do without a formula, or when it already is an array formula; adding it
    // again would enter it with the controller twice.
    if (formula == nullptr || formula->IsArrayFormula()) return;
    // The flag and the 1 by 1 size are set before the formula is handed to the controller, so it
    // is entered there as a complete array formula.
    formula->SetIsArrayFormula(true);
    formula->SetArrayFormulaSize(TSize{1, 1});
    FView->SpreadSheet()->FormulaController().AddArrayFormula(formula);
  }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  int32_t FRow;
  int32_t FColumn;
};
}  // namespace

void dxSpreadSheetRecordOneCellArrayReplaced(TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr || ACell->View() == nullptr) return;
  dxRecord(ACell->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryOneCellArrayCommand>(ACell->View(), ACell->RowIndex(),
                                                                      ACell->ColumnIndex());
  });
}

void dxSpreadSheetRecordCellChange(TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr) return;
  // This notice goes out whether or not the history records. The function must be called while the
  // cell still has its old content, because the command's constructor saves what it finds there.
  dxSpreadSheetCellValueChanging(ACell);
  dxRecord(ACell->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeCellCommand>(ACell); });
}

void dxSpreadSheetRecordCellExchange(TdxSpreadSheetCell* ACell1, TdxSpreadSheetCell* ACell2) {
  dxRecord(ACell1->Sheet().GetHistory(), [&] {
    // The rows of the first cell serve for both positions, so the two cells must be on the same
    // sheet.
    return std::make_unique<TdxSpreadSheetHistoryExchangeCellValuesCommand>(
        ACell1->Row()->Owner(), ACell1->RowIndex(), ACell1->ColumnIndex(), ACell2->RowIndex(),
        ACell2->ColumnIndex());
  });
}

void dxSpreadSheetRecordCellStyleChange(TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr || !IsSharedHandle(ACell->StyleHandle())) return;
  dxRecord(ACell->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(ACell); });
}

// For callers that still hold the previous handle after the cell's style was replaced; the other
// overload reads the handle from the cell and so has to come before the change.
void dxSpreadSheetRecordCellStyleChange(TdxSpreadSheetCell* ACell,
                                        TdxSpreadSheetCellStyleHandle* APrevHandle) {
  if (!IsSharedHandle(APrevHandle)) return;
  dxRecord(ACell->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(ACell, APrevHandle); });
}

void dxSpreadSheetRecordCellDeletion(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetHistory* history = ACell->Sheet().GetHistory();
  // Tested up front because two commands may follow, and neither is wanted when nothing is
  // recorded.
  if (history == nullptr || !history->CanAddCommand()) return;
  // The content is recorded before the deletion, so undo first brings the cell back and then fills
  // it. An empty cell has no content to restore and needs only the deletion.
  if (!ACell->IsEmpty()) dxSpreadSheetRecordCellChange(ACell);
  dxRecord(history, [&] { return std::make_unique<TdxSpreadSheetHistoryDeleteCellCommand>(ACell); });
}

// Call this before the change: the command captures size, flags and style as they are at this
// moment.
void dxSpreadSheetRecordItemChange(TdxSpreadSheetTableItem* AItem) {
  dxRecord(AItem->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeItemCommand>(AItem); });
}

void dxSpreadSheetRecordItemStyleChange(TdxSpreadSheetTableItem* AItem) {
  if (!IsSharedHandle(AItem->StyleHandle())) return;
  dxRecord(AItem->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(AItem); });
}

// The item must still be in its list, as the command reads its index and state from it.
void dxSpreadSheetRecordItemDeletion(TdxSpreadSheetTableItem* AItem) {
  dxRecord(AItem->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryDeleteItemCommand>(AItem); });
}

void dxSpreadSheetRecordDefaultSizeChange(TdxSpreadSheetTableItems* AItems) {
  dxRecord(AItems->Sheet().GetHistory(),
           [&] { return std::make_unique<TdxSpreadSheetHistoryChangeDefaultSizeCommand>(AItems); });
}

// Call this before the runs from AFirst to ALast change, since the command copies them when it is
// made.
void dxSpreadSheetRecordRunsChange(TdxSpreadSheetTableItems* AItems, int32_t AFirst, int32_t ALast) {
  dxRecord(AItems->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryChangeItemRunsCommand>(AItems, AFirst, ALast);
  });
}

// Call this after the move: the new position is read from the cell, and the old one has to be
// passed in because the cell no longer knows it.
void dxSpreadSheetRecordCellMove(TdxSpreadSheetCell* ACell, int32_t AOldRow, int32_t AOldColumn) {
  dxRecord(ACell->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryMoveCellCommand>(
        &ACell->Sheet().GetRows(), AOldRow, AOldColumn, ACell->RowIndex(), ACell->ColumnIndex());
  });
}

// As with a cell move, the item is already at its new index when this is called.
void dxSpreadSheetRecordItemMove(TdxSpreadSheetTableItem* AItem, int32_t AOldIndex) {
  dxRecord(AItem->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryMoveItemCommand>(AItem->Owner(), AOldIndex, AItem->Index());
  });
}

// A start index and a distance are enough to reverse a shift, so no items are copied. This form
// shifts the list itself; the cells of a single row go through the other overload.
void dxSpreadSheetRecordShift(TdxSpreadSheetTableItems* AItems, int32_t AStartIndex, int32_t ADelta) {
  dxRecord(AItems->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryShiftIndexesCommand>(AItems, AStartIndex, ADelta);
  });
}

void dxSpreadSheetRecordShift(TdxSpreadSheetTableRowCells* ACells, int32_t AStartIndex, int32_t ADelta) {
  dxRecord(ACells->Row()->Sheet().GetHistory(), [&] {
    return std::make_unique<TdxSpreadSheetHistoryShiftIndexesCommand>(ACells, AStartIndex, ADelta);
  });
}

void dxSpreadSheetItemChange(TdxSpreadSheetTableItem* AItem, const std::function<void()>& ABody) {
  dxSpreadSheetHistoryActionBracket(AItem->Sheet().GetHistory(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>,
                                    [&] {
                                      // The state is recorded before ABody changes the item, and
                                      // inside the bracket, so that whatever ABody records itself
                                      // joins the same action and is undone with it.
                                      dxSpreadSheetRecordItemChange(AItem);
                                      ABody();
                                    });
}

// Records no command of its own. It only gathers what ABody records into one action, so that a
// shift made of many steps is undone as one.
void dxSpreadSheetShiftChange(IdxSpreadSheetTableItemsView& ASheet, const std::function<void()>& ABody) {
  dxSpreadSheetHistoryActionBracket(ASheet.GetHistory(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryMoveCellsAction>, ABody);
}

// --- adding a sheet ------------------------------------------------------------------------

TdxSpreadSheetHistoryAddSheetCommand::TdxSpreadSheetHistoryAddSheetCommand(TdxCustomSpreadSheet* ASpreadSheet,
                                                                           TdxSpreadSheetCustomView* ASheet)
    : FSpreadSheet(ASpreadSheet), FSheet(ASheet) {}

TdxSpreadSheetHistoryAddSheetCommand::~TdxSpreadSheetHistoryAddSheetCommand() {
  // While the sheet is out of the workbook this command is its only owner. It is freed through the
  // spreadsheet, which therefore has to outlive the command.
  if (FDetached) FSpreadSheet->FreeDetachedSheet(std::move(FDetached));
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryAddSheetCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryInsertSheetAction>;
}

void TdxSpreadSheetHistoryAddSheetCommand::Undo() {
  // A held sheet means that the addition is already undone; a second undo would overwrite the kept
  // index.
  if (FDetached) return;
  // The position must be read before the sheet is detached, since it can no longer be found in the
  // list afterwards. Redo puts the sheet back at this index.
  FIndex = FSpreadSheet->Sheets().IndexOf(FSheet);
  FSpreadSheet->DetachSheet(FSheet, FDetached);
}

void TdxSpreadSheetHistoryAddSheetCommand::Redo() {
  if (!FDetached) return;
  // Ownership goes back to the workbook, so the destructor has nothing to free after a redo.
  // FSheet stays a valid pointer throughout, because the sheet object is moved between owners and
  // not remade.
  FSpreadSheet->AttachSheet(std::move(FDetached), FIndex);
  FSpreadSheet->SetActiveSheet(FSheet);
}

// --- deleting a sheet ----------------------------------------------------------------------

TdxSpreadSheetHistoryDeleteSheetCommand::TdxSpreadSheetHistoryDeleteSheetCommand(
    TdxCustomSpreadSheet* ASpreadSheet, TdxSpreadSheetCustomView* ASheet)
    : FSpreadSheet(ASpreadSheet), FSheet(ASheet) {}

TdxSpreadSheetHistoryDeleteSheetCommand::~TdxSpreadSheetHistoryDeleteSheetCommand() {
  // The counterpart of the add command: here the sheet is held while the deletion stands and goes
  // back to the workbook on undo. Dropping the command while it holds the sheet ends that sheet.
  if (FRemoved.Sheet) FSpreadSheet->FreeDetachedSheet(std::move(FRemoved.Sheet));
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryDeleteSheetCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteSheetAction>;
}

void TdxSpreadSheetHistoryDeleteSheetCommand::Undo() {
  if (!FRemoved.Sheet) return;
  FSpreadSheet->PutBackSheet(FRemoved);
}

void TdxSpreadSheetHistoryDeleteSheetCommand::Redo() {
  // Nothing happens when the sheet is already held here or is not in the workbook's list, so a
  // repeated redo cannot take it out twice.
  if (FRemoved.Sheet || FSpreadSheet->Sheets().IndexOf(FSheet) < 0) return;
  FSpreadSheet->TakeOutSheet(FSheet, FRemoved);
}

// --- protection ----------------------------------------------------------------------------

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryProtectionCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeProtectionAction>;
}
