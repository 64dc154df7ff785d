/*
 * Implements a spreadsheet cell that keeps its value in a compact tagged block and its style in
 * one tagged pointer. The setters drop out early on an equal value, record the old one for undo,
 * release it, store the new one and report through Changed, which tells the sheet and discards the
 * formatted text. Typed text goes through SetText, which tries a series of readings and ends in
 * one of those setters. The style word holds either a counted handle or a temporary facade that
 * reports edits back to the cell. Formatted text lives outside the cell, in a map kept by the
 * rows, and is rebuilt on demand. Loading has quiet paths that skip history and reporting while
 * the sheet reads cells.
 */
#include "spreadsheet/model/Cell.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/FixedSizePool.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/TableItems.h"

using platform::Variant;
using platform::VariantType;
using DT = TdxSpreadSheetCellDataType;

namespace {
// The presence of sscData matters: Changed passes a set holding it to
// dxSpreadSheetCellValueChanged, so a style change, whose set lacks it, does not count as a new
// value.
const TdxSpreadSheetChanges kValueChanged{TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified};
const TdxSpreadSheetChanges kStyleChanged{TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscStyle};

// Currency values are stored as value x 10000 in 64 bits.
bool IsCurrencyInRange(double AValue) {
  // The limit lies just under the largest 64-bit integer, about 9.223e18, so the rounded product
  // still fits. In amounts that is roughly 9.2e14. Infinity and not-a-number fail the first test.
  return std::isfinite(AValue) && std::fabs(AValue * 10000.0) < 9.2e18;
}

// Setters call this before touching the cell, so a refused number leaves value, style and history
// as they were.
void CheckFinite(double AValue) {
  if (!std::isfinite(AValue))
    throw EdxSpreadSheetError(u"'" + platform::FloatToStr(AValue) + u"' is not a valid cell value");
}
}  // namespace

// The cell's own style facade; it is the owner of itself and tells the cell what happens.
class TdxSpreadSheetCellOwnStyle : public IdxSpreadSheetCellStyleOwner, public TdxSpreadSheetCellStyle {
 public:
  // The owner interface is the first base, so it is already constructed when its address goes to
  // the style base. FCell is set only after both bases, which means the callbacks below cannot be
  // used while the style base is being constructed.
  TdxSpreadSheetCellOwnStyle(TdxSpreadSheetCell* ACell, TdxSpreadSheetCellStyleHandle* AHandle)
      : TdxSpreadSheetCellStyle(static_cast<IdxSpreadSheetCellStyleOwner*>(this), AHandle), FCell(ACell) {}

  const TdxSpreadSheetFormatSettings& GetFormatSettings() override {
    return FCell->Sheet().GetFormatSettings();
  }
  void StyleChanged() override { FCell->StyleChanged(); }
  // Comes before the change, while the old style can still be recorded for undo.
  void StyleChanging() override { FCell->StyleChanging(); }
  // Comes with both handles, so the cell can compare borders and fonts and pass the differences on
  // to its neighbours and its rich text.
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                        TdxSpreadSheetCellStyleHandle* ANewHandle) override {
    FCell->CellStyleChanged(APrevHandle, ANewHandle);
  }
  TdxSpreadSheetCellStyles& GetCellStyles() override { return FCell->Sheet().GetCellStyles(); }

 private:
  TdxSpreadSheetCell* FCell;  // not owned
};

// Checked on 64-bit builds. Data that few cells need, such as the display value, is kept in a side
// map for this reason, with a mere flag in the cell.
static_assert(sizeof(void*) != 8 || sizeof(TdxSpreadSheetCell) == 32, "a cell is 32 bytes");

TdxSpreadSheetCell::TdxSpreadSheetCell(TdxSpreadSheetTableRows* ARows, int32_t ARow, int32_t AColumn)
    : TdxSpreadSheetCell(ARows, ARow, AColumn, ARows->Sheet().GetCellStyles().DefaultStyle()) {}

// Takes its own reference on AStyle, which must not be null. The pointer is stored as an integer
// whose lowest bit is clear, and that marks it as a plain handle rather than a facade.
TdxSpreadSheetCell::TdxSpreadSheetCell(TdxSpreadSheetTableRows* ARows, int32_t ARow, int32_t AColumn,
                                       TdxSpreadSheetCellStyleHandle* AStyle)
    : FRows(ARows), FIndex(static_cast<uint16_t>(AColumn)), FRowIndex(static_cast<uint32_t>(ARow)) {
  AStyle->AddRef();
  FStyleObject = reinterpret_cast<uintptr_t>(AStyle);
}

// The sheet is told and the deletion recorded while value, style and position are still intact;
// the releases follow. In another order the undo record would find a blank cell.
TdxSpreadSheetCell::~TdxSpreadSheetCell() {
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  sheet.CellRemoving(this);
  // A cell freed on its own can come back on undo; one that goes with its whole list cannot.
  if (!FRows->IsDeletion()) dxSpreadSheetRecordCellDeletion(this);
  ReleaseValue();
  // Must happen before the memory goes: the map is keyed by the cell's address, and
  // RemoveAllExcept writes through those keys.
  ReleaseDisplayValue();
  // One holder owns the style reference, either the facade or the cell itself, so just one of the
  // two branches gives it back.
  if (IsStyleFacade())
    delete StyleFacade();
  else if (TdxSpreadSheetCellStyleHandle* handle = RawHandle())
    handle->Release();
}

// Position

TdxSpreadSheetTableRow* TdxSpreadSheetCell::Row() const { return FRows->GetItem(RowIndex()); }
IdxSpreadSheetTableItemsView& TdxSpreadSheetCell::Sheet() const { return FRows->Sheet(); }
TdxSpreadSheetTableView* TdxSpreadSheetCell::View() const { return Sheet().GetTableView(); }
TdxSpreadSheetTableColumn* TdxSpreadSheetCell::Column() const { return Sheet().GetColumns().GetItem(FIndex); }

// Out-of-range rows are clamped rather than refused, so -5 becomes 0. MoveTo, called directly,
// raises for the same row.
void TdxSpreadSheetCell::SetRowIndex(int32_t AValue) {
  AValue = std::clamp(AValue, 0, dxSpreadSheetMaxRowIndex);
  if (AValue == RowIndex()) return;
  MoveTo(AValue, Sheet().GetColumns().CreateItem(ColumnIndex()));
}

void TdxSpreadSheetCell::SetColumnIndex(int32_t AValue) {
  AValue = std::clamp(AValue, 0, dxSpreadSheetMaxColumnIndex);
  if (AValue == ColumnIndex()) return;
  MoveTo(RowIndex(), Sheet().GetColumns().CreateItem(AValue));
}

// ARow must not be null, as its index is read at once. The cell keeps its column.
void TdxSpreadSheetCell::SetRow(TdxSpreadSheetTableRow* ARow) {
  MoveTo(ARow, Sheet().GetColumns().CreateItem(ColumnIndex()));
}

void TdxSpreadSheetCell::SetColumn(TdxSpreadSheetTableColumn* AColumn) { MoveTo(RowIndex(), AColumn); }

void TdxSpreadSheetCell::MoveTo(TdxSpreadSheetTableRow* ARow, TdxSpreadSheetTableColumn* AColumn) {
  MoveTo(ARow->Index(), AColumn);
}

// Every refusal comes before the first change, so a failed move leaves the cell, its display value
// and the history untouched. AColumn serves only to give the column index.
void TdxSpreadSheetCell::MoveTo(int32_t ARow, TdxSpreadSheetTableColumn* AColumn) {
  const int32_t column = AColumn->Index();
  // Without this return the search below would find the cell itself at the target and report the
  // place as taken.
  if (ARow == RowIndex() && column == ColumnIndex()) return;
  if (ARow < 0 || ARow > dxSpreadSheetMaxRowIndex)
    throw platform::ArgumentOutOfRangeException(u"Index " + platform::IntToStr(ARow) + u" is out of range");
  if (FRows->FindCell(ARow, column) != nullptr)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorCellAlreadyExists), {column}));
  // Kept now because MoveCell changes the position, while the history entry needs the place the
  // cell came from.
  const int32_t oldRow = RowIndex(), oldColumn = ColumnIndex();
  // The display value sits with the rows the cell leaves.
  ReleaseDisplayValue();
  FRows->MoveCell(this, ARow, column);
  dxSpreadSheetRecordCellMove(this, oldRow, oldColumn);
  // Has to follow the move, since the area of an array formula is to be worked out from the new
  // position.
  if (IsFormula() && FData.Formula != nullptr) FData.Formula->UpdateArrayFormulaArea();
  Changed({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscDimension,
           TdxSpreadSheetChange::sscModified});
}

// Gives null both at the edge of the sheet and where no cell exists. The bounds are tested first
// so that FindCell is not asked for an index outside the sheet, such as column -1.
TdxSpreadSheetCell* TdxSpreadSheetCell::Neighbour(TcxBorder ASide) const {
  const int32_t row = RowIndex(), column = ColumnIndex();
  switch (ASide) {
    case TcxBorder::bLeft:
      return column > 0 ? FRows->FindCell(row, column - 1) : nullptr;
    case TcxBorder::bRight:
      return column < dxSpreadSheetMaxColumnIndex ? FRows->FindCell(row, column + 1) : nullptr;
    case TcxBorder::bTop:
      return row > 0 ? FRows->FindCell(row - 1, column) : nullptr;
    case TcxBorder::bBottom:
      return row < dxSpreadSheetMaxRowIndex ? FRows->FindCell(row + 1, column) : nullptr;
  }
  return nullptr;
}

// Copies the value first and then the style. A source equal to this cell is left alone, because
// releasing the old value would destroy the one being copied.
void TdxSpreadSheetCell::Assign(const TdxSpreadSheetCell& ASource) {
  if (&ASource == this) return;
  switch (ASource.DataType()) {
    // The string object itself is reused only when both sheets work with the same string table.
    // Otherwise its text is entered into this cell's table, so the cell refers to an entry of its
    // own workbook.
    case DT::cdtString:
      if (&ASource.Sheet().GetStringTable() == &Sheet().GetStringTable())
        SetAsSharedString(ASource.FData.SharedString);
      else
        SetAsString(ASource.AsString());
      break;
    // A formula has one owning cell, so the source's is cloned and SetAsFormula makes this cell
    // the owner of the clone.
    case DT::cdtFormula:
      if (ASource.FData.Formula != nullptr)
        SetAsFormula(ASource.FData.Formula->Clone());
      else
        Clear();
      break;
    case DT::cdtBlank:
      Clear();
      break;
    default:
      // The value block is copied as stored: going through a date variant would shift the
      // serials 1..60 a second time.
      if (DataType() != ASource.DataType() || std::memcmp(&FData, &ASource.FData, sizeof FData) != 0)
        AssignValue(ASource.DataType(), ASource.FData);
      break;
  }
  // A handle from another workbook's style table is first cloned into this sheet's table. Using it
  // directly would tie the cell to a foreign table.
  TdxSpreadSheetCellStyleHandle* handle = ASource.StyleHandle();
  if (&ASource.Sheet().GetCellStyles() != &Sheet().GetCellStyles())
    handle = Sheet().GetCellStyles().AddClone(handle);
  SetStyleHandle(handle);
}

// Memory

namespace {
// Never destroyed: cells of a workbook that lives in a static may be freed after the pool's own
// static would have gone.
platform::FixedSizePool& CellPool() {
  static platform::FixedSizePool& pool = *new platform::FixedSizePool(sizeof(TdxSpreadSheetCell));
  return pool;
}
}  // namespace

// The pool serves blocks of one size. A derived class that is larger goes to the general heap, and
// operator delete repeats the same size test so that a block returns to where it came from.
void* TdxSpreadSheetCell::operator new(size_t ASize) {
  return ASize == sizeof(TdxSpreadSheetCell) ? CellPool().Allocate() : ::operator new(ASize);
}

void TdxSpreadSheetCell::operator delete(void* ABlock, size_t ASize) noexcept {
  if (ASize == sizeof(TdxSpreadSheetCell))
    CellPool().Free(ABlock);
  else
    ::operator delete(ABlock);
}

// Change reporting

void TdxSpreadSheetCell::Changed(const TdxSpreadSheetChanges& AChanges) {
  // The steps run in a fixed order: column fitting, value listeners, the sheet's change set, and
  // last the display value.
  FRows->CellBestFitDirty(this);
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  // Told before the change set, whose processing may recalculate at once.
  if (AChanges.Contains(TdxSpreadSheetChange::sscData)) dxSpreadSheetCellValueChanged(this, AChanges);
  // For a result of 2 the change set is not passed on to the sheet, though the value listeners
  // have been told and the display value is still dropped.
  if (sheet.GetArrayFormulaAtCell(RowIndex(), ColumnIndex()) != 2) sheet.AddChanges(AChanges);
  // Done last, so a display value built while the sheet processed the changes is discarded as
  // well.
  ReleaseDisplayValue();
}

// Swaps contents without touching reference counts or cloning formulas: what each cell owned is
// simply owned by the other. Styles stay where they are. The exchange is recorded first, while
// both old values are in place.
void TdxSpreadSheetCell::ExchangeValues(TdxSpreadSheetCell& AOther) {
  if (&AOther == this) return;
  dxSpreadSheetRecordCellExchange(this, &AOther);
  std::swap(FData, AOther.FData);
  std::swap(FDataType, AOther.FDataType);
  // After the swap each formula still names its former cell as owner. Both are corrected before
  // either cell reports a change, since reporting may recalculate.
  if (DataType() == DT::cdtFormula && FData.Formula != nullptr) FData.Formula->SetOwner(this);
  if (AOther.DataType() == DT::cdtFormula && AOther.FData.Formula != nullptr)
    AOther.FData.Formula->SetOwner(&AOther);
  Changed(kValueChanged);
  AOther.Changed(kValueChanged);
}

// Frees the value without recording or reporting anything; callers do both around it.
void TdxSpreadSheetCell::ReleaseValue() {
  const DT type = DataType();
  TData data = FData;
  // The cell is made blank before the old value is freed. Should deleting the formula lead back to
  // FormulaDestroyed or to a getter, it meets a blank cell and not a pointer to an object half
  // gone.
  FData = TData{};
  FDataType = static_cast<uint8_t>(DT::cdtBlank);
  if (type == DT::cdtString && data.SharedString != nullptr) {
    data.SharedString->Release();
  } else if (type == DT::cdtFormula && data.Formula != nullptr) {
    delete data.Formula;
  }
}

// Takes over what AData owns without adding a reference. AData must not be this cell's own FData,
// because ReleaseValue clears that block before the copy is made.
void TdxSpreadSheetCell::AssignValue(TdxSpreadSheetCellDataType AType, const TData& AData) {
  // The old value has to be recorded before it is released, or undo would have nothing to restore.
  dxSpreadSheetRecordCellChange(this);
  ReleaseValue();
  FData = AData;
  FDataType = static_cast<uint8_t>(AType);
  Changed(kValueChanged);
}

// For a formula that is going by another hand: the pointer is forgotten but not deleted, which
// would free the object twice. A formula that is not the current one is ignored. No change is
// reported.
void TdxSpreadSheetCell::FormulaDestroyed(TdxSpreadSheetFormula* AFormula) {
  if (IsFormula() && FData.Formula == AFormula) {
    FData.Formula = nullptr;
    FDataType = static_cast<uint8_t>(DT::cdtBlank);
  }
}

void TdxSpreadSheetCell::Clear() {
  // An already empty cell still tells listeners about its data, but it makes no undo step and does
  // not mark the document as modified.
  if (IsEmpty()) {
    Changed({TdxSpreadSheetChange::sscData});
    return;
  }
  dxSpreadSheetRecordCellChange(this);
  ReleaseValue();
  Changed(kValueChanged);
}

// Blank, error and empty-text cells count as having none. A formula cell counts whatever its
// result, so one that gives an empty text still has a value.
bool TdxSpreadSheetCell::HasValue() const {
  switch (DataType()) {
    case DT::cdtBlank:
    case DT::cdtError:
      return false;
    case DT::cdtString:
      return FData.SharedString != nullptr && !FData.SharedString->Value().empty();
    default:
      return true;
  }
}

// Getters

double TdxSpreadSheetCell::AsFloat() const {
  switch (DataType()) {
    case DT::cdtBoolean:
      return FData.Boolean ? 1 : 0;
    case DT::cdtCurrency:
      return static_cast<double>(FData.Currency) / 10000.0;
    case DT::cdtFloat:
    case DT::cdtDateTime:
      return FData.Float;
    case DT::cdtInteger:
      return FData.Integer;
    case DT::cdtFormula:
      return FData.Formula != nullptr ? FData.Formula->ActualValue().ToDouble() : 0;
    default:
      return 0;
  }
}

// Kinds other than Boolean go through AsFloat: 0.5 is true, while text is false because it reads
// as 0.
bool TdxSpreadSheetCell::AsBoolean() const {
  return DataType() == DT::cdtBoolean ? FData.Boolean : AsFloat() != 0;
}

double TdxSpreadSheetCell::AsCurrency() const {
  if (DataType() == DT::cdtCurrency) return static_cast<double>(FData.Currency) / 10000.0;
  // Rounds to the four decimals a currency can hold: 1.23456 becomes 12345.6, then 12346, and is
  // returned as 1.2346.
  return static_cast<double>(platform::RoundHalfEven(AsFloat() * 10000.0)) / 10000.0;
}

// The stored serial is returned as it is. A cell set to 60 by SetAsDateTime therefore reads back
// as 59.
double TdxSpreadSheetCell::AsDateTime() const { return AsFloat(); }

int32_t TdxSpreadSheetCell::AsInteger() const {
  if (DataType() == DT::cdtInteger) return FData.Integer;
  const double value = AsFloat();
  // Not a number reads as the smallest integer, as it always has.
  return std::isnan(value) ? std::numeric_limits<int32_t>::min() : platform::TruncToInt32(value);
}

// An error cell answers first, then a formula's own error, and what remains is read as a number.
TdxSpreadSheetFormulaErrorCode TdxSpreadSheetCell::AsError() const {
  if (DataType() == DT::cdtError) return static_cast<TdxSpreadSheetFormulaErrorCode>(FData.Error);
  if (DataType() == DT::cdtFormula && FData.Formula != nullptr &&
      FData.Formula->GetActualErrorCode() != TdxSpreadSheetFormulaErrorCode::ecNone)
    return FData.Formula->GetActualErrorCode();
  // The low byte of a number names an error only inside the enumeration; callers index tables
  // of error texts with the code, so anything else reads as no error.
  const int32_t code = AsInteger() & 0xFF;
  // With codes running from 0 to 7, an integer cell of 258 has the low byte 2 and reads as error
  // 2, while -1 has the low byte 255 and reads as no error.
  if (code > static_cast<int32_t>(TdxSpreadSheetFormulaErrorCode::ecNA))
    return TdxSpreadSheetFormulaErrorCode::ecNone;
  return static_cast<TdxSpreadSheetFormulaErrorCode>(code);
}

TdxSpreadSheetFormula* TdxSpreadSheetCell::AsFormula() const {
  return DataType() == DT::cdtFormula ? FData.Formula : nullptr;
}

TdxSpreadSheetSharedString* TdxSpreadSheetCell::AsSharedString() const {
  return DataType() == DT::cdtString ? FData.SharedString : nullptr;
}

// Some kinds do not survive a round trip through SetAsVariant. An error goes out as the plain
// integer of its code and a currency as a double, so they come back as an integer and a float
// cell.
Variant TdxSpreadSheetCell::AsVariant() const {
  switch (DataType()) {
    case DT::cdtBlank:
      return Variant(platform::VariantNull{});
    case DT::cdtBoolean:
      return Variant(FData.Boolean);
    case DT::cdtError:
      return Variant(static_cast<int32_t>(FData.Error));
    case DT::cdtCurrency:
      return Variant(static_cast<double>(FData.Currency) / 10000.0);
    case DT::cdtFloat:
      return Variant(FData.Float);
    case DT::cdtDateTime:
      return Variant(platform::VariantDate{FData.Float});
    case DT::cdtInteger:
      return Variant(FData.Integer);
    case DT::cdtString:
      return Variant(AsString());
    case DT::cdtFormula:
      // A formula cell can be without its formula for a time, as between LoadFromStream and the
      // building of the listed formulas. It then reads as 0.
      return FData.Formula != nullptr ? FData.Formula->ActualValue() : Variant(int32_t{0});
  }
  return Variant();
}

// Gives the value as plain text, not as the number format shows it; DisplayText does that. Error
// cells give an empty text.
String TdxSpreadSheetCell::AsString() const {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  TdxSpreadSheetFormatHandle* format = StyleHandle()->DataFormat();
  switch (DataType()) {
    case DT::cdtBoolean:
      return FData.Boolean ? u"TRUE" : u"FALSE";
    case DT::cdtCurrency:
      return platform::FloatToStr(static_cast<double>(FData.Currency) / 10000.0, settings);
    case DT::cdtFloat:
      // A plain number under a date format falls through and is written as a date, just as a date
      // cell is.
      if (!format->IsDateTime()) return platform::FloatToStr(FData.Float, settings);
      [[fallthrough]];
    case DT::cdtDateTime: {
      TdxSpreadSheetDateTimeSystem system = Sheet().GetFormatSettings().DateTimeSystem;
      // Serials are turned into dates by the sheet's own date system, so the same stored number
      // may give different texts in different workbooks.
      const double date = ValueToDateTime(system, FData.Float);
      return dxDateTimeToStr(date, settings, format->IsTime());
    }
    case DT::cdtInteger:
      return platform::IntToStr(FData.Integer);
    case DT::cdtString:
      return FData.SharedString != nullptr ? FData.SharedString->Value() : String();
    case DT::cdtFormula:
      if (FData.Formula == nullptr) return String();
      // The cell's own choice, or else the sheet's, decides between the formula's text and its
      // result.
      if (ActualShowFormula()) return FData.Formula->AsText();
      return FData.Formula->ActualValue().ToString();
    default:
      return String();
  }
}

// Setters

void TdxSpreadSheetCell::SetAsBoolean(bool AValue) {
  // Setting what is already there makes no undo step and reports no change. The other setters open
  // in the same way.
  if (DataType() == DT::cdtBoolean && FData.Boolean == AValue) return;
  TData data{};
  data.Boolean = AValue;
  AssignValue(DT::cdtBoolean, data);
}

// Stores the amount as an integer of ten-thousandths: 12.34567 becomes 123456.7 and is kept as
// 123457.
void TdxSpreadSheetCell::SetAsCurrency(double AValue) {
  CheckFinite(AValue);
  const double scaled = AValue * 10000.0;
  if (!IsCurrencyInRange(AValue))
    throw EdxSpreadSheetError(u"'" + platform::FloatToStr(AValue) + u"' is not a valid currency value");
  const int64_t stored = platform::RoundHalfEven(scaled);
  // The comparison uses the rounded form, so two amounts that differ beyond the fourth decimal
  // count as equal. The number format is then left alone too.
  if (DataType() == DT::cdtCurrency && FData.Currency == stored) return;
  TData data{};
  data.Currency = stored;
  AssignValue(DT::cdtCurrency, data);
  ApplyDefaultNumberFormat();
}

void TdxSpreadSheetCell::SetAsDateTime(double AValue) {
  CheckFinite(AValue);
  // Serials from 1 to 60 are stored one lower: 1 becomes 0 and 60 becomes 59, while 0.5 and 61
  // stay. The step comes before the comparison below, so setting 30 twice finds the stored 29 and
  // changes nothing.
  if (AValue >= 1 && AValue <= 60) AValue -= 1;
  if (DataType() == DT::cdtDateTime && FData.Float == AValue) return;
  TData data{};
  data.Float = AValue;
  AssignValue(DT::cdtDateTime, data);
  ApplyDefaultNumberFormat();
}

void TdxSpreadSheetCell::SetAsError(TdxSpreadSheetFormulaErrorCode AValue) {
  // Codes index tables of error texts, so one beyond the last known error is refused before it can
  // be stored.
  if (static_cast<uint8_t>(AValue) > static_cast<uint8_t>(TdxSpreadSheetFormulaErrorCode::ecNA))
    throw platform::ArgumentOutOfRangeException(u"Invalid error code " +
                                                platform::IntToStr(static_cast<uint8_t>(AValue)));
  if (DataType() == DT::cdtError && FData.Error == static_cast<uint8_t>(AValue)) return;
  TData data{};
  data.Error = static_cast<uint8_t>(AValue);
  AssignValue(DT::cdtError, data);
}

// Unlike the currency and date setters, this one leaves the number format as it is.
void TdxSpreadSheetCell::SetAsFloat(double AValue) {
  CheckFinite(AValue);
  if (DataType() == DT::cdtFloat && FData.Float == AValue) return;
  TData data{};
  data.Float = AValue;
  AssignValue(DT::cdtFloat, data);
}

void TdxSpreadSheetCell::SetAsInteger(int32_t AValue) {
  if (DataType() == DT::cdtInteger && FData.Integer == AValue) return;
  TData data{};
  data.Integer = AValue;
  AssignValue(DT::cdtInteger, data);
}

// Takes ownership of the formula; a null one clears the cell.
void TdxSpreadSheetCell::SetAsFormula(std::unique_ptr<TdxSpreadSheetFormula> AValue) {
  if (!AValue) {
    Clear();
    return;
  }
  // Handed its own formula, the cell must let go of the caller's pointer. Otherwise the formula
  // would be deleted when the argument goes, or by ReleaseValue, while the cell still refers to
  // it.
  if (IsFormula() && FData.Formula == AValue.get()) {
    AValue.release();  // it is ours already
    return;
  }
  // A refused formula must leave the cell as it was, so the check comes first.
  AValue->Validate();
  TdxSpreadSheetFormula* formula = AValue.release();
  TData data{};
  data.Formula = formula;
  AssignValue(DT::cdtFormula, data);
  // A formula parsed for this cell names it as owner already; one made for another cell is handed
  // over here.
  if (formula->Cell() != this) formula->SetOwner(this);
}

void TdxSpreadSheetCell::SetAsSharedString(TdxSpreadSheetSharedString* AValue) {
  if (AValue == nullptr) {
    Clear();
    return;
  }
  if (DataType() == DT::cdtString && FData.SharedString == AValue) return;
  // Referenced before the old value goes (it may be the same text's last holder); the cell's
  // compact value block takes the reference over once the value is stored.
  platform::CountedHandle<TdxSpreadSheetSharedString> hold(AValue);
  // The steps of AssignValue are written out here so that the held reference is detached only
  // after recording and releasing are done. If recording throws, the handle gives its reference
  // back.
  dxSpreadSheetRecordCellChange(this);
  ReleaseValue();
  FData.SharedString = hold.Detach();
  FDataType = static_cast<uint8_t>(DT::cdtString);
  Changed(kValueChanged);
}

// When the table returns the very object the cell already holds, SetAsSharedString finds nothing
// to do.
void TdxSpreadSheetCell::SetAsString(const String& AValue) {
  TdxSpreadSheetSharedStringTable& table = Sheet().GetStringTable();
  SetAsSharedString(table.Add(AValue));
}

void TdxSpreadSheetCell::SetAsVariant(const Variant& AValue) {
  switch (AValue.Type()) {
    case VariantType::Empty:
    case VariantType::Null:
      Clear();
      break;
    case VariantType::Int64: {
      const int64_t value = AValue.AsInt64();
      // Integers that fit 32 bits stay integers; a larger one, such as 3000000000, is stored as a
      // floating-point number.
      if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        SetAsInteger(static_cast<int32_t>(value));
      else
        SetAsFloat(static_cast<double>(value));
      break;
    }
    case VariantType::Double:
      SetAsFloat(AValue.AsDouble());
      break;
    case VariantType::Date:
      SetAsDateTime(AValue.AsDate().Value);
      break;
    case VariantType::Boolean:
      SetAsBoolean(AValue.AsBoolean());
      break;
    case VariantType::Error:
      // Only the low byte of the code is kept, and SetAsError raises if that byte lies beyond the
      // last known error.
      SetAsError(static_cast<TdxSpreadSheetFormulaErrorCode>(AValue.AsError().Code & 0xFF));
      break;
    // Text is read as if it had been typed, so "12" can become a number and "=A1" a formula. To
    // store text unread, call SetAsString.
    case VariantType::String:
      // A value's leading apostrophe is its own, not the mark a typed text carries.
      if (!AValue.AsString().empty() && AValue.AsString().front() == u'\'')
        SetAsString(AValue.AsString());
      else
        SetText(AValue.AsString(), true);
      break;
  }
}

// Typed text

void TdxSpreadSheetCell::SetText(const String& AText, bool AFormulaChecking) {
  IdxSpreadSheetTableItemsView& sheet = Sheet();
  // An array formula of this one cell is the whole array: what is typed over it replaces it.
  const bool ownArray =
      IsFormula() && FData.Formula != nullptr && FData.Formula->IsArrayFormula() &&
      FData.Formula->ArrayFormulaArea() == TRect{ColumnIndex(), RowIndex(), ColumnIndex(), RowIndex()};
  // Refused before the update begins. While the sheet itself is writing an array's cells the test
  // is skipped, as it would otherwise block its own work.
  if (!sheet.IsUpdatingArrayFormulaCells() && !ownArray &&
      sheet.GetArrayFormulaAtCell(RowIndex(), ColumnIndex()) != 0)
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  // TryFinally pairs this with EndUpdate even when parsing or a setter throws, so the sheet is not
  // left locked.
  sheet.BeginUpdate();
  platform::TryFinally(
      [&] {
        if (ownArray && !sheet.IsUpdatingArrayFormulaCells()) {
          // Recorded while the array formula is still in the cell, since Clear deletes it on the
          // next step.
          dxSpreadSheetRecordOneCellArrayReplaced(this);
          Clear();  // frees its array entry
        }
        SetTextCore(AText, AFormulaChecking);
      },
      [&sheet] { sheet.EndUpdate(); });
}

// Tries the readings in order and stops at the first that fits, so the order decides the result.
// Error literals come before the test for a text format: in a text-formatted cell "12" stays text,
// but an error literal still becomes an error.
void TdxSpreadSheetCell::SetTextCore(const String& AText, bool AFormulaChecking) {
  // 0. A leading apostrophe keeps what follows a text, whatever it looks like ("07-12", "=1"):
  // the value is the text after it, and the cell's style remembers it for the cell editor and
  // the files. Any other text typed over the cell lets the mark go.
  const auto setQuotePrefix = [this](bool AValue) {
    // An unchanged mark returns here, so ordinary typing creates no facade and makes no style
    // change.
    if (StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix) == AValue) return;
    const bool hadFacade = IsStyleFacade();
    Style().SetQuotePrefix(AValue);
    // The facade made just for this edit is folded back into a plain handle. One that existed
    // before stays, because a caller may hold a reference to it.
    if (!hadFacade) ReleaseStyleObject();
  };
  if (!AText.empty() && AText.front() == u'\'') {
    // A lone apostrophe gives an empty text cell carrying the mark.
    SetAsString(AText.substr(1));
    setQuotePrefix(true);
    return;
  }
  setQuotePrefix(false);
  // 1. Error literals, in code order; the empty text of ecNone matches the empty text, which
  // is no error.
  static const platform::ResourceString* const kErrorTexts[] = {
      nullptr,      &serNullError, &serDivZeroError, &serValueError,
      &serRefError, &serNameError, &serNumError,     &serNAError};
  // The array index is the error code, so the entries must stay in the order of the enumeration.
  for (size_t code = 0; code < std::size(kErrorTexts); ++code) {
    const String text =
        kErrorTexts[code] != nullptr ? platform::GetResourceString(*kErrorTexts[code]) : String();
    if (dxSpreadSheetSameText(AText, text)) {
      if (code != 0) {
        SetAsError(static_cast<TdxSpreadSheetFormulaErrorCode>(code));
        return;
      }
      // Reached by the empty text, which equals entry 0. It is no error and goes on to the steps
      // below.
      break;
    }
  }
  // 2. A text-formatted cell keeps what was typed.
  if (StyleHandle()->DataFormat()->IsText()) {
    SetAsString(AText);
    return;
  }
  // 3. Values.
  Variant value;
  // Stays blank if the conversion names no kind, and the default branch below then clears the
  // cell.
  DT type = DT::cdtBlank;
  if (TryTextToCellValue(AText, value, Sheet().GetFormatSettings(), &type)) {
    // Typing never raises over a value: an amount too large for the currency kind stays a
    // number, a number too large for a double stays the text that was typed.
    if (value.IsNumeric() && !std::isfinite(value.AsDouble())) {
      SetAsString(AText);
      return;
    }
    switch (type) {
      case DT::cdtCurrency:
        // Tested here because SetAsCurrency would raise on such an amount.
        if (IsCurrencyInRange(value.AsDouble()))
          SetAsCurrency(value.AsDouble());
        else
          SetAsFloat(value.AsDouble());
        break;
      case DT::cdtFloat:
        SetAsFloat(value.AsDouble());
        break;
      case DT::cdtBoolean:
        SetAsBoolean(value.AsBoolean());
        break;
      case DT::cdtDateTime:
        SetAsDateTime(value.AsDate().Value);
        break;
      default:
        Clear();
        break;
    }
    return;
  }
  // Reached only when the general conversion declined the text. It is tried before formulas and
  // settles the matter if it returns true.
  if (SetTypedNumber(AText, Sheet().GetFormatSettings())) return;
  // 4. Formulas.
  if (AFormulaChecking) {
    IdxSpreadSheetTableItemsView& sheet = Sheet();
    // Retyping the formula the cell already holds leaves it alone, with no new undo step. During
    // undo and redo the shortcut is off and the formula is rebuilt.
    if (!sheet.IsUndoRedoInProgress() && IsFormula() && FData.Formula != nullptr) {
      String source = FData.Formula->SourceText();
      // The equals sign is added when the source lacks it, so that a source of "A1+B1" matches a
      // typed "=A1+B1".
      if (source.empty() || source.front() != u'=') source.insert(source.begin(), u'=');
      if (source == AText) return;
    }
    // A null result means the text did not make a formula; it then ends up as plain text.
    std::unique_ptr<TdxSpreadSheetFormula> formula = sheet.ParseFormula(AText, this);
    if (formula) {
      SetAsFormula(std::move(formula));
      return;
    }
  }
  // 5. Plain text.
  SetAsString(AText);
}

// Tries grouped digits, then percentages, then the special forms. True means a value was stored;
// false means the cell was not touched. Results that are not finite are passed over rather than
// raised.
bool TdxSpreadSheetCell::SetTypedNumber(const String& AText,
                                        const TdxSpreadSheetCustomFormatSettings& ASettings) {
  double grouped = 0;
  if (TryGroupedTextToNumber(AText, ASettings.Data, grouped) && std::isfinite(grouped)) {
    SetAsFloat(grouped);
    return true;
  }
  // A General cell takes the format that shows the value as it was typed.
  const auto showAsTyped = [this](auto AFormat) {
    // A format chosen earlier is kept: only a cell whose format ID is 0 is given one to match the
    // typing.
    if (StyleHandle()->DataFormat()->FormatCodeID() != 0) return;
    const bool hadFacade = IsStyleFacade();
    // Chosen at compile time by the argument's type: the percent case passes a format ID, the
    // special case a format code as text.
    if constexpr (std::is_integral_v<decltype(AFormat)>)
      Style().DataFormat().SetFormatCodeID(AFormat);
    else
      Style().DataFormat().SetFormatCode(AFormat);
    if (!hadFacade) ReleaseStyleObject();
  };
  double percent = 0;
  int32_t decimals = 0;
  if (TryPercentTextToNumber(AText, ASettings, percent, decimals) && std::isfinite(percent)) {
    SetAsFloat(percent);
    // A percentage typed without decimals takes format 9, and one with decimals, whatever their
    // number, takes 10.
    showAsTyped(decimals > 0 ? 10 : 9);
    return true;
  }
  double number = 0;
  String format;
  if (!TrySpecialTextToNumber(AText, ASettings, number, format) || !std::isfinite(number)) return false;
  SetAsFloat(number);
  if (!format.empty()) showAsTyped(format);
  return true;
}

// Style

TdxSpreadSheetCellOwnStyle* TdxSpreadSheetCell::StyleFacade() const {
  // Bit 0 of the style word marks a facade and is masked off to get the pointer. Heap objects are
  // aligned to more than one byte, so that bit is free for the mark.
  return reinterpret_cast<TdxSpreadSheetCellOwnStyle*>(FStyleObject & ~uintptr_t{1});
}

// Valid only while bit 0 is clear; test IsStyleFacade first, as StyleHandle does.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCell::RawHandle() const {
  return reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(FStyleObject);
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCell::StyleHandle() const {
  return IsStyleFacade() ? StyleFacade()->Handle() : RawHandle();
}

// Turns the stored handle into an editable facade on first use. The reference returned holds until
// ReleaseStyleObject or the end of the cell, so do not keep it beyond either.
TdxSpreadSheetCellStyle& TdxSpreadSheetCell::Style() {
  if (!IsStyleFacade()) {
    TdxSpreadSheetCellStyleHandle* handle = RawHandle();
    auto* facade = new TdxSpreadSheetCellOwnStyle(this, handle);
    // Released only after the facade has taken its own reference. The other way round, the last
    // reference could go and the facade would be built on a freed handle.
    if (handle != nullptr) handle->Release();  // the facade holds the reference now
    FStyleObject = reinterpret_cast<uintptr_t>(facade) | 1u;
  }
  return *StyleFacade();
}

void TdxSpreadSheetCell::ReleaseStyleObject() {
  if (!IsStyleFacade()) return;
  TdxSpreadSheetCellOwnStyle* facade = StyleFacade();
  TdxSpreadSheetCellStyleHandle* handle = facade->Handle();
  // The cell takes its reference before the facade goes, since deleting the facade drops the one
  // that may be keeping the handle alive.
  handle->AddRef();
  FStyleObject = reinterpret_cast<uintptr_t>(handle);
  delete facade;
}

// With a facade the change runs through it and comes back by its callbacks. Without one the cell
// makes the calls itself and does not pass through CellStyleChanged, so neighbours' borders are
// not touched on that path.
void TdxSpreadSheetCell::SetStyleHandle(TdxSpreadSheetCellStyleHandle* AValue) {
  if (AValue == nullptr) return;  // a cell always has a style
  if (IsStyleFacade()) {
    StyleFacade()->SetHandle(AValue);
    return;
  }
  TdxSpreadSheetCellStyleHandle* current = RawHandle();
  if (AValue == current) return;
  // Must precede the replacement, because the history records the style the cell still has.
  if (current != nullptr) StyleChanging();
  // Works on a local pointer, as the style word is an integer. The result has to be written back,
  // or the cell would keep a handle it no longer owns.
  ReplaceSharedHandle(current, AValue);
  FStyleObject = reinterpret_cast<uintptr_t>(current);
  StyleChanged();
}

void TdxSpreadSheetCell::StyleChanged() { Changed(kStyleChanged); }

// Loading

namespace {
// Being empty is part of the condition: the quiet loaders overwrite the value block without
// releasing it, which is right only when it holds nothing. In other cases they hand over to the
// ordinary setters.
bool IsLoading(TdxSpreadSheetCell& ACell) { return ACell.IsEmpty() && ACell.Sheet().IsReadingCells(); }
}  // namespace

void TdxSpreadSheetCell::LoadAsBoolean(bool AValue) {
  if (!IsLoading(*this)) return SetAsBoolean(AValue);
  FData.Boolean = AValue;
  FDataType = static_cast<uint8_t>(DT::cdtBoolean);
}

void TdxSpreadSheetCell::LoadAsError(TdxSpreadSheetFormulaErrorCode AValue) {
  // An invalid code is sent to SetAsError on purpose, as that is where it raises.
  if (!IsLoading(*this) ||
      static_cast<uint8_t>(AValue) > static_cast<uint8_t>(TdxSpreadSheetFormulaErrorCode::ecNA))
    return SetAsError(AValue);
  FData.Error = static_cast<uint8_t>(AValue);
  FDataType = static_cast<uint8_t>(DT::cdtError);
}

void TdxSpreadSheetCell::LoadAsFloat(double AValue) {
  if (!IsLoading(*this)) return SetAsFloat(AValue);
  // The quiet path skips history and reporting but not this check, so a file cannot bring in
  // infinity or not-a-number.
  CheckFinite(AValue);
  FData.Float = AValue;
  FDataType = static_cast<uint8_t>(DT::cdtFloat);
}

void TdxSpreadSheetCell::LoadAsSharedString(TdxSpreadSheetSharedString* AValue) {
  if (AValue == nullptr || !IsLoading(*this)) return SetAsSharedString(AValue);
  // The cell's own reference, which ReleaseValue gives back later.
  AValue->AddRef();
  FData.SharedString = AValue;
  FDataType = static_cast<uint8_t>(DT::cdtString);
}

// Stores the pointer without adding a reference. ReleaseValue will still release one, so on true
// the caller must provide it. On false nothing was changed and the caller has to store the string
// another way.
bool TdxSpreadSheetCell::LoadAsSharedStringUncounted(TdxSpreadSheetSharedString* AValue) {
  if (AValue == nullptr || !IsLoading(*this)) return false;
  FData.SharedString = AValue;
  FDataType = static_cast<uint8_t>(DT::cdtString);
  return true;
}

// Tells whether the handle was replaced. The quiet path needs an empty cell, so a reader should
// load the style before the value; afterwards the same call records and reports the change.
bool TdxSpreadSheetCell::LoadStyleHandle(TdxSpreadSheetCellStyleHandle* AValue) {
  if (AValue == nullptr || AValue == StyleHandle()) return false;
  if (IsStyleFacade() || !IsLoading(*this)) {
    SetStyleHandle(AValue);
    return true;
  }
  TdxSpreadSheetCellStyleHandle* current = RawHandle();
  ReplaceSharedHandle(current, AValue);
  FStyleObject = reinterpret_cast<uintptr_t>(current);
  return true;
}

void TdxSpreadSheetCell::StyleChanging() {
  // Rich text follows the cell's font (its runs are rewritten), so its value is recorded too.
  if (DataType() == DT::cdtString &&
      dynamic_cast<TdxSpreadSheetFormattedSharedString*>(FData.SharedString) != nullptr)
    dxSpreadSheetRecordCellChange(this);
  // An edit of the cell's own style is recorded when it ends (CellStyleChanged), together with
  // what it does to the neighbours.
  if (IsStyleFacade() && StyleFacade()->IsUpdateLocked()) return;
  // For a plain handle this runs before the replacement, so the style still in the cell is the old
  // one.
  dxSpreadSheetRecordCellStyleChange(this);
}

// Runs when an edit through the facade has taken effect. Changed borders are copied to the
// touching side of existing neighbours, so both cells agree on the shared line, and rich text
// takes over a changed font.
void TdxSpreadSheetCell::CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                          TdxSpreadSheetCellStyleHandle* ANewHandle) {
  // Indexed by the side's enumeration value, so the entries must follow the order of TcxBorder.
  static constexpr TcxBorder kOpposite[] = {TcxBorder::bRight, TcxBorder::bBottom, TcxBorder::bLeft,
                                            TcxBorder::bTop};
  const TdxSpreadSheetBordersHandle& prev = *APrevHandle->Borders();
  const TdxSpreadSheetBordersHandle& next = *ANewHandle->Borders();
  std::vector<TcxBorder> sides;
  for (TcxBorder side : dxAllBorders) {
    const size_t i = static_cast<size_t>(side);
    // Sides with the same colour and style are skipped. Changing just the left border of a cell in
    // column 3 therefore touches only the cell in column 2, on its right side.
    if (prev.BorderColor[i] == next.BorderColor[i] && prev.BorderStyle[i] == next.BorderStyle[i]) continue;
    if (Neighbour(side) != nullptr) sides.push_back(side);
  }
  auto apply = [&] {
    // The former handle is passed along because the cell already carries the new one.
    dxSpreadSheetRecordCellStyleChange(this, APrevHandle);
    for (TcxBorder side : sides) {
      const size_t i = static_cast<size_t>(side);
      TdxSpreadSheetCell* neighbour = Neighbour(side);
      TdxSpreadSheetCellBorder& border = neighbour->Style().GetBorder(kOpposite[i]);
      TdxSpreadSheetCellStyle& style = neighbour->Style();
      // Groups the style and the colour of the border, so the neighbour sees one change instead of
      // two.
      style.BeginUpdate();
      platform::TryFinally(
          [&] {
            border.SetStyle(next.BorderStyle[i]);
            border.SetColor(next.BorderColor[i]);
          },
          [&style] { style.EndUpdate(); });
    }
    // Compares the font handles themselves. Only a text cell with formatted runs needs work: its
    // runs are rewritten and stored as a new string.
    if (APrevHandle->Font() != ANewHandle->Font() && DataType() == DT::cdtString) {
      if (auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(FData.SharedString))
        SetAsSharedString(ApplyFontChangeToRuns(Sheet().GetStringTable(), *rich, *APrevHandle->Font(),
                                                *ANewHandle->Font()));
    }
  };
  // A border that the neighbours take over makes their change part of this one: one step. Without
  // them the style change joins the cell's other changes by the history's own rules.
  if (sides.empty())
    apply();
  else
    dxSpreadSheetHistoryActionBracket(Sheet().GetHistory(),
                                      &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>, apply);
}

// Reports a data change so that the text is formatted anew. It adds no undo step and does not mark
// the document as modified.
void TdxSpreadSheetCell::SetShowFormula(TdxDefaultBoolean AValue) {
  if (AValue == ShowFormula()) return;
  FShowFormula = static_cast<uint32_t>(AValue);
  Changed({TdxSpreadSheetChange::sscData});
}

bool TdxSpreadSheetCell::ActualShowFormula() const {
  return dxDefaultBooleanToBoolean(ShowFormula(), Sheet().GetActualShowFormulas());
}

bool TdxSpreadSheetCell::IsMultiline() {
  const TdxSpreadSheetCellStyleHandle* style = StyleHandle();
  const bool multiline = style->States().Contains(TdxSpreadSheetCellState::csWordWrap) ||
                         style->AlignVert() == TdxSpreadSheetDataAlignVert::ssavJustify ||
                         style->AlignVert() == TdxSpreadSheetDataAlignVert::ssavDistributed;
  // The style is tested first, so the costlier question about the value is asked only for wrapping
  // cells. Numbers count as single-line whatever their style.
  return multiline && !IsNumericValue();
}

// Stream form

void TdxSpreadSheetCell::SaveToStream(TcxWriter& AWriter) const {
  const DT type = DataType();
  AWriter.WriteByte(static_cast<uint8_t>(type));
  switch (type) {
    case DT::cdtBlank:
      return;
    case DT::cdtString:
      FData.SharedString->SaveToStream(AWriter);
      return;
    case DT::cdtFormula:
      AWriter.WriteWideString(FData.Formula != nullptr ? FData.Formula->AsText() : String());
      return;
    default:
      break;
  }
  // The value fills the first 8 bytes and the last two stay zero.
  uint8_t block[10] = {};
  uint64_t bits = 0;
  switch (type) {
    case DT::cdtBoolean:
      bits = FData.Boolean ? 1 : 0;
      break;
    case DT::cdtError:
      bits = FData.Error;
      break;
    case DT::cdtCurrency:
      bits = static_cast<uint64_t>(FData.Currency);
      break;
    case DT::cdtFloat:
    case DT::cdtDateTime:
      std::memcpy(&bits, &FData.Float, sizeof bits);
      break;
    case DT::cdtInteger:
      // The unsigned step prevents sign extension: -1 is written as four bytes of 255 followed by
      // zeros.
      bits = static_cast<uint32_t>(FData.Integer);
      break;
    default:
      break;
  }
  // The lowest byte goes first on any machine, so the integer 258 is written as 2, 1 and then
  // zeros.
  for (size_t i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(bits >> (8 * i));
  AWriter.WriteBuffer(block, sizeof block);
}

void TdxSpreadSheetCell::LoadFromStream(TcxReader& AReader, TdxSpreadSheetFormulaAsTextInfoList& AFormulas) {
  // Everything is read and checked before the cell changes, so a broken record leaves it as it was.
  const uint8_t kind = AReader.ReadByte();
  // Kinds above the formula are unknown. The test must come before the cast is relied on.
  if (kind > static_cast<uint8_t>(DT::cdtFormula)) throw EdxSpreadSheetFormatError();
  const DT type = static_cast<DT>(kind);
  TData data{};
  String formulaText;
  switch (type) {
    case DT::cdtBlank:
      // Streams up to version 8 carry the 10-byte block for blanks as well. It has to be read
      // past, or the next record would start at the wrong place.
      if (AReader.Version() <= 8) {
        uint8_t block[10];
        AReader.ReadBuffer(block, sizeof block);
      }
      break;
    case DT::cdtString: {
      TdxSpreadSheetSharedString* shared = Sheet().GetStringTable().LoadItemFromStream(AReader);
      // This reference belongs to the cell and passes into FData with the block below.
      shared->AddRef();
      data.SharedString = shared;
      break;
    }
    case DT::cdtFormula:
      if (AReader.Version() < 4) throw EdxSpreadSheetFormatError();
      formulaText = AReader.ReadWideString();
      break;
    default: {
      uint8_t block[10];
      AReader.ReadBuffer(block, sizeof block);
      uint64_t bits = 0;
      for (size_t i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(block[i]) << (8 * i);
      switch (type) {
        case DT::cdtBoolean:
          // A nonzero first byte counts as true, though SaveToStream writes just 0 or 1.
          data.Boolean = block[0] != 0;
          break;
        case DT::cdtError:
          if (block[0] > static_cast<uint8_t>(TdxSpreadSheetFormulaErrorCode::ecNA))
            throw EdxSpreadSheetFormatError();
          data.Error = block[0];
          break;
        case DT::cdtCurrency:
          data.Currency = static_cast<int64_t>(bits);
          break;
        case DT::cdtFloat:
        case DT::cdtDateTime:
          std::memcpy(&data.Float, &bits, sizeof bits);
          // Keeps the rule of the setters that a cell holds finite numbers.
          if (!std::isfinite(data.Float)) throw EdxSpreadSheetFormatError();
          break;
        case DT::cdtInteger:
          data.Integer = static_cast<int32_t>(static_cast<uint32_t>(bits));
          break;
        default:
          break;
      }
      break;
    }
  }
  // Nothing from here on reads the stream, so the old value can go. The change is not recorded in
  // the history.
  ReleaseValue();
  FData = data;
  FDataType = kind;
  // The cell is already of the formula kind but has no formula yet. The text waits in the list,
  // and until it is built the getters rely on their null tests.
  if (type == DT::cdtFormula)
    AFormulas.Add(this, formulaText, /*AIsArray=*/false, /*AIsShared=*/false, cxInvalidRect);
  Changed({TdxSpreadSheetChange::sscData});
}

// Display value

class TdxSpreadSheetCellDisplayValue {
 public:
  // With FValue, the input of the last formatting; UpdateDisplayValue compares both to decide
  // whether the result can stay.
  String FFormatCode;
  TdxSpreadSheetNumberFormatResult FFormattedValue;
  Variant FValue;
  bool IsDirty = true;
  uint32_t Generation = 0;  // the sheet's display-value generation when last checked
  // With the font size below, what the last shrink-to-fit worked out; zero in both means nothing
  // is cached.
  int32_t ShrinkToFitCacheContentWidth = 0;
  int32_t ShrinkToFitCacheFontSize = 0;
};

// The class is complete only from its definition above, so the map's pointers delete through this
// functor.
void TdxSpreadSheetCellDisplayValueDeleter::operator()(TdxSpreadSheetCellDisplayValue* AValue) const {
  delete AValue;
}

TdxSpreadSheetCellDisplayValue* TdxSpreadSheetCellDisplayValues::Find(const TdxSpreadSheetCell* ACell) const {
  const auto found = FItems.find(ACell);
  return found != FItems.end() ? found->second.get() : nullptr;
}

// Replaces an entry that exists, which ends pointers to the old one. GetDisplayValue therefore
// calls it only after finding none.
TdxSpreadSheetCellDisplayValue& TdxSpreadSheetCellDisplayValues::Obtain(const TdxSpreadSheetCell* ACell) {
  auto& value = FItems[ACell];
  // A value left by a cell that went before at this address is not this cell's.
  value.reset(new TdxSpreadSheetCellDisplayValue());
  return *value;
}

// Writes through the keys, so the cells named in the map must still be alive. Clearing the flag
// together with the entry keeps the cell from searching for a value that is gone.
void TdxSpreadSheetCellDisplayValues::RemoveAllExcept(
    const std::unordered_set<const TdxSpreadSheetCell*>& AKeep) {
  for (auto it = FItems.begin(); it != FItems.end();) {
    if (AKeep.count(it->first) != 0) {
      ++it;
      continue;
    }
    // The cells are the rows' own; the map only names them.
    const_cast<TdxSpreadSheetCell*>(it->first)->FHasDisplayValue = false;
    it = FItems.erase(it);
  }
}

TdxSpreadSheetCellDisplayValues& TdxSpreadSheetCell::DisplayValues() const {
  return FRows->CellDisplayValues();
}

TdxSpreadSheetCellDisplayValue* TdxSpreadSheetCell::FindDisplayValue() const {
  // The flag saves a map search for cells that have never been shown. Flag and entry must change
  // together.
  return FHasDisplayValue ? DisplayValues().Find(this) : nullptr;
}

// The new value starts dirty, so it has to be formatted before its text is used. The reference
// ends when the value is released, which Changed does.
TdxSpreadSheetCellDisplayValue& TdxSpreadSheetCell::GetDisplayValue() {
  if (TdxSpreadSheetCellDisplayValue* display = FindDisplayValue()) return *display;
  TdxSpreadSheetCellDisplayValue& display = DisplayValues().Obtain(this);
  FHasDisplayValue = true;
  return display;
}

void TdxSpreadSheetCell::ReleaseDisplayValue() {
  if (!FHasDisplayValue) return;
  DisplayValues().Remove(this);
  FHasDisplayValue = false;
}

int32_t TdxSpreadSheetCell::ShrinkToFitCacheContentWidth() const {
  const TdxSpreadSheetCellDisplayValue* display = FindDisplayValue();
  return display ? display->ShrinkToFitCacheContentWidth : 0;
}

int32_t TdxSpreadSheetCell::ShrinkToFitCacheFontSize() const {
  const TdxSpreadSheetCellDisplayValue* display = FindDisplayValue();
  return display ? display->ShrinkToFitCacheFontSize : 0;
}

// Set this after the text has been formatted: the first formatting that yields a text other than
// the empty one resets both numbers.
void TdxSpreadSheetCell::SetShrinkToFitCache(int32_t AContentWidth, int32_t AFontSize) {
  TdxSpreadSheetCellDisplayValue& display = GetDisplayValue();
  display.ShrinkToFitCacheContentWidth = AContentWidth;
  display.ShrinkToFitCacheFontSize = AFontSize;
}

void TdxSpreadSheetCell::SetDisplayValueDirty() {
  if (TdxSpreadSheetCellDisplayValue* display = FindDisplayValue()) display->IsDirty = true;
}

// A kept value counts only if it is clean and of the sheet's present generation. Raising that one
// number makes the display values of a whole sheet outdated without visiting them.
TdxSpreadSheetCellDisplayValue* TdxSpreadSheetCell::CurrentDisplayValue() const {
  TdxSpreadSheetCellDisplayValue* display = FindDisplayValue();
  return display != nullptr && !display->IsDirty &&
                 display->Generation == Sheet().GetDisplayValuesGeneration()
             ? display
             : nullptr;
}

// Returns a copy, so the result outlives a later release of the kept value.
TdxSpreadSheetNumberFormatResult TdxSpreadSheetCell::DisplayValue() {
  if (const TdxSpreadSheetCellDisplayValue* display = CurrentDisplayValue()) return display->FFormattedValue;
  TdxSpreadSheetCellDisplayValue& display = GetDisplayValue();
  UpdateDisplayValue(display);
  return display.FFormattedValue;
}

String TdxSpreadSheetCell::TransientDisplayText() { return std::move(TransientDisplayValue().Text); }

TdxSpreadSheetNumberFormatResult TdxSpreadSheetCell::TransientDisplayValue() {
  // Formatted anew, never taken from the kept display value: that one was made whenever the cell
  // was last painted or measured, and a writer's text must not depend on whether it was.
  TdxSpreadSheetCellDisplayValue display;
  UpdateDisplayValue(display);
  return std::move(display.FFormattedValue);
}

// Refreshes the given display value and formats anew only when the format code or the value
// differs from the last pass, or when the value is a zero that is to be shown.
void TdxSpreadSheetCell::UpdateDisplayValue(TdxSpreadSheetCellDisplayValue& ADisplay) {
  TdxSpreadSheetCellDisplayValue& display = ADisplay;
  display.IsDirty = false;
  display.Generation = Sheet().GetDisplayValuesGeneration();
  // A new text was fitted to no width yet.
  struct TShrinkToFitReset {
    TdxSpreadSheetCellDisplayValue& Display;
    // A copy, since formatting overwrites the text. The destructor compares the two on every way
    // out, so no branch has to remember the reset.
    const String Before;
    ~TShrinkToFitReset() {
      if (Display.FFormattedValue.Text == Before) return;
      Display.ShrinkToFitCacheContentWidth = 0;
      Display.ShrinkToFitCacheFontSize = 0;
    }
  } shrinkReset{display, display.FFormattedValue.Text};
  if (IsFormula() && ActualShowFormula()) {
    // The kept inputs are cleared, so the formula's text is not tied to the value and format of an
    // earlier pass.
    display.FValue = Variant(platform::VariantNull{});
    display.FFormatCode.clear();
    display.FFormattedValue.Reset();
    display.FFormattedValue.Text = FData.Formula != nullptr ? FData.Formula->AsText() : String();
    display.FFormattedValue.IsText = TdxDefaultBoolean::bTrue;
  } else {
    const Variant value = AsVariant();
    TdxSpreadSheetFormatHandle* format = StyleHandle()->DataFormat();
    bool changed = format->FormatCode() != display.FFormatCode || value.Type() != display.FValue.Type() ||
                   !(value == display.FValue);
    if (changed) {
      display.FFormatCode = format->FormatCode();
      display.FValue = value;
    }
    // Booleans are left out, or FALSE would be taken for a zero and hidden with the zeros.
    const bool numeric = DataType() != DT::cdtBoolean && IsNumericOrDateValue(value);
    bool zeroHidden = false;
    if (numeric && dxVariantCompare(value, Variant(0.0)) == 0) {
      // A shown zero is formatted again even if nothing else changed, because the sheet's setting
      // may have been switched since. A hidden zero gets an empty text marked as text.
      changed = Sheet().GetActualZeroValues();
      if (!changed) {
        display.FFormattedValue.Reset();
        display.FFormattedValue.IsText = TdxDefaultBoolean::bTrue;
        zeroHidden = true;
      }
    }
    if (changed && !zeroHidden) {
      display.FFormattedValue.Reset();
      // The formula's own kind is the kind of the value it gives.
      const DT type = IsFormula() ? dxSpreadSheetNumberFormat::GetDataTypeFromVariant(value) : DataType();
      format->Format(value, type, display.FFormattedValue, Sheet().GetDisplayFormatSettings());
    }
  }
}

String TdxSpreadSheetCell::DisplayText() { return DisplayValue().Text; }

// Gives the kind of the result for a formula, which may calculate it, and the stored kind
// otherwise. An error counts whether the formula reports it as a code or returns it as its value.
TdxSpreadSheetCellDataType TdxSpreadSheetCell::ValueDataType() const {
  if (DataType() != DT::cdtFormula) return DataType();
  TdxSpreadSheetFormula* formula = FData.Formula;  // its result is worked out on first request
  if (formula == nullptr) return DT::cdtBlank;
  if (formula->GetActualErrorCode() != TdxSpreadSheetFormulaErrorCode::ecNone) return DT::cdtError;
  const Variant value = formula->ActualValue();
  return value.Type() == VariantType::Error ? DT::cdtError
                                            : dxSpreadSheetNumberFormat::GetDataTypeFromVariant(value);
}

// Like ValueDataType, but a value displayed as text counts as text. Without AKeepDisplayValue the
// formatting is thrown away, so asking about many cells does not fill the map.
TdxSpreadSheetCellDataType TdxSpreadSheetCell::GetActualDataType(bool AKeepDisplayValue) {
  DT result = ValueDataType();
  const TdxDefaultBoolean isText = AKeepDisplayValue ? DisplayValue().IsText : TransientDisplayValue().IsText;
  if (isText == TdxDefaultBoolean::bTrue) result = DT::cdtString;
  return result;
}

bool TdxSpreadSheetCell::IsNumericValue(bool AKeepDisplayValue) {
  // The display can only turn a value into text. So a value of another kind, or a number away
  // from zero under a format that never marks a number as text, is told without formatting it:
  // statistics over a whole column format nothing. Zero and what a format shows as zero may show
  // as text (a hidden zero, the literal text of a section printed empty) and take the long way.
  if (!dxSpreadSheetNumberFormat::IsNumericValueType(ValueDataType())) return false;
  // A formula shown as its own text is text on screen even when its result is a number, so it is
  // kept from this shortcut. A plain 0.5 under a suitable format returns here without being
  // formatted.
  if ((!IsFormula() || !ActualShowFormula()) && std::fabs(AsFloat()) > 1e-15 &&
      StyleHandle()->DataFormat()->ShowsNumbersAsNumbers())
    return true;
  return dxSpreadSheetNumberFormat::IsNumericValueType(GetActualDataType(AKeepDisplayValue));
}

// Called after the value is stored, since the choice depends on it. A currency takes format 7
// whatever was there, while a date leaves an existing date format alone.
void TdxSpreadSheetCell::ApplyDefaultNumberFormat() {
  // A facade made only for this change is dropped again; one that a caller holds stays.
  const bool hadFacade = IsStyleFacade();
  TdxSpreadSheetCellStyle& style = Style();
  if (DataType() == DT::cdtCurrency) {
    style.DataFormat().SetFormatCodeID(7);
  } else if (DataType() == DT::cdtDateTime && !StyleHandle()->DataFormat()->IsDateTime()) {
    const double value = FData.Float;
    // A whole serial such as 45000 takes format 14. Zero and serials with a fraction, such as
    // 45000.25, get the format the helper picks for the value.
    if (value != 0 && value == std::floor(value))
      style.DataFormat().SetFormatCodeID(14);
    else
      style.DataFormat().SetFormatCode(TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(value));
  }
  if (!hadFacade) ReleaseStyleObject();
}

// Cell data reader

TdxSpreadSheetFormulaErrorCode TdxSpreadSheetCellDataReader::GetAsError() const {
  // The reader may stand for a place with no cell. Its getters then answer as a blank cell would,
  // so callers need no null test.
  return FCell != nullptr ? FCell->AsError() : TdxSpreadSheetFormulaErrorCode::ecNone;
}
double TdxSpreadSheetCellDataReader::GetAsFloat() const { return FCell != nullptr ? FCell->AsFloat() : 0; }
TdxSpreadSheetFormula* TdxSpreadSheetCellDataReader::GetAsFormula() const {
  return FCell != nullptr ? FCell->AsFormula() : nullptr;
}
Variant TdxSpreadSheetCellDataReader::GetAsVariant() const {
  return FCell != nullptr ? FCell->AsVariant() : Variant(platform::VariantNull{});
}
TdxSpreadSheetCellDataType TdxSpreadSheetCellDataReader::GetDataType() const {
  return FCell != nullptr ? FCell->DataType() : DT::cdtBlank;
}
bool TdxSpreadSheetCellDataReader::GetIsEmpty() const { return FCell == nullptr || FCell->IsEmpty(); }
bool TdxSpreadSheetCellDataReader::GetIsNumericValue() const {
  // The actual kind may need the display value, which the reader must not build on a const cell.
  return FCell != nullptr && const_cast<TdxSpreadSheetCell*>(FCell)->IsNumericValue();
}
