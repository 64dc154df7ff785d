#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetTableRowCells;
class TdxSpreadSheetTableRow;
class TdxSpreadSheetTableRows;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableColumn;
class TdxSpreadSheetTableView;
class TdxSpreadSheetCellDisplayValue;
class TdxSpreadSheetCellOwnStyle;
class TdxSpreadSheetCustomFormatSettings;
class IdxSpreadSheetTableItemsView;
struct TdxSpreadSheetNumberFormatResult;

// Frees a cached display value; lets this header do without the value's definition.
struct TdxSpreadSheetCellDisplayValueDeleter {
  void operator()(TdxSpreadSheetCellDisplayValue* AValue) const;
};

// The display values of a sheet's cells, kept apart from the cells: a cell shown or measured
// holds one, most of a large sheet's cells never do, and each cell spares the word a pointer to
// its own would take. A cell marks that it has one (TdxSpreadSheetCell::HasDisplayValue), so
// that a cell without one never looks here.
class TdxSpreadSheetCellDisplayValues {
 public:
  TdxSpreadSheetCellDisplayValue* Find(const TdxSpreadSheetCell* ACell) const;
  // The cell's display value, made new (out of date) when it has none.
  TdxSpreadSheetCellDisplayValue& Obtain(const TdxSpreadSheetCell* ACell);
  void Remove(const TdxSpreadSheetCell* ACell) { FItems.erase(ACell); }
  // Frees the display value of every cell that AKeep does not hold. The view keeps those of the
  // cells it shows after each layout, so that scrolling through a large sheet holds one
  // screen's texts, not one for every cell ever shown; a cell whose value went is formatted
  // again when it is next shown.
  void RemoveAllExcept(const std::unordered_set<const TdxSpreadSheetCell*>& AKeep);
  size_t Count() const { return FItems.size(); }

 private:
  std::unordered_map<const TdxSpreadSheetCell*,
                     std::unique_ptr<TdxSpreadSheetCellDisplayValue, TdxSpreadSheetCellDisplayValueDeleter>>
      FItems;
};

// The cell data that functions, sorting and filters read.
class IdxSpreadSheetCellData {
 public:
  virtual ~IdxSpreadSheetCellData() = default;
  virtual TdxSpreadSheetFormulaErrorCode GetAsError() const = 0;
  virtual double GetAsFloat() const = 0;
  virtual TdxSpreadSheetFormula* GetAsFormula() const = 0;
  virtual platform::Variant GetAsVariant() const = 0;
  virtual TdxSpreadSheetCellDataType GetDataType() const = 0;
  virtual bool GetIsEmpty() const = 0;
  virtual bool GetIsNumericValue() const = 0;
};

// The cell data of one position for functions, sorting and filters. Cells carry no virtual
// table of their own (a million of them must stay small), so the interface comes as this small
// view over a cell; a missing cell reads as blank.
class TdxSpreadSheetCellDataReader : public IdxSpreadSheetCellData {
 public:
  explicit TdxSpreadSheetCellDataReader(const TdxSpreadSheetCell* ACell) : FCell(ACell) {}
  TdxSpreadSheetFormulaErrorCode GetAsError() const override;
  double GetAsFloat() const override;
  TdxSpreadSheetFormula* GetAsFormula() const override;
  platform::Variant GetAsVariant() const override;
  TdxSpreadSheetCellDataType GetDataType() const override;
  bool GetIsEmpty() const override;
  bool GetIsNumericValue() const override;

 private:
  const TdxSpreadSheetCell* FCell;  // not owned; may be none
};

// One cell of a row. Kept small: the value sits inline (a number, a flag, an error code, or a
// counted reference to a shared string or the owned formula), the style is one counted handle
// (or the cell's own facade once somebody asks for Style()), the column index is 16 bits, the
// display value sits in the sheet's side cache (TdxSpreadSheetCellDisplayValues). Cells
// come from a pool of blocks of their size (platform::FixedSizePool), which spares each the
// general heap's header and size rounding. A cell knows its sheet's rows and its row's index, not
// its row's item: the only cell of a plain row is held by the row list without an item (see
// TdxSpreadSheetTableRows), and Row() makes the item when somebody asks for it.
class TdxSpreadSheetCell {
 public:
  ~TdxSpreadSheetCell();
  static void* operator new(size_t ASize);
  static void operator delete(void* ABlock, size_t ASize) noexcept;
  TdxSpreadSheetCell(const TdxSpreadSheetCell&) = delete;
  TdxSpreadSheetCell& operator=(const TdxSpreadSheetCell&) = delete;

  // Identity and position. Row() makes the row's item when the row has none yet; RowIndex(),
  // Sheet() and View() never do.
  TdxSpreadSheetTableRow* Row() const;
  int32_t RowIndex() const { return static_cast<int32_t>(FRowIndex); }
  void SetRowIndex(int32_t AValue);
  TdxSpreadSheetTableColumn* Column() const;  // none when the column has no item
  int32_t ColumnIndex() const { return FIndex; }
  void SetColumnIndex(int32_t AValue);
  void SetRow(TdxSpreadSheetTableRow* ARow);
  void SetColumn(TdxSpreadSheetTableColumn* AColumn);
  // Moves onto another row and column; raises EdxSpreadSheetError when a cell is there already.
  // The index form makes no row item: a cell that comes alone into an empty row is held there
  // without one, as the row it leaves goes with it when it had none.
  void MoveTo(int32_t ARow, TdxSpreadSheetTableColumn* AColumn);
  void MoveTo(TdxSpreadSheetTableRow* ARow, TdxSpreadSheetTableColumn* AColumn);
  TdxSpreadSheetTableView* View() const;
  IdxSpreadSheetTableItemsView& Sheet() const;

  void Assign(const TdxSpreadSheetCell& ASource);
  // Exchanges the values (a formula goes with its value and reads relative to its new place)
  // with another cell of the same sheet; styles stay. Both changes are recorded for undo.
  void ExchangeValues(TdxSpreadSheetCell& AOther);

  // Value kind and tests.
  TdxSpreadSheetCellDataType DataType() const { return static_cast<TdxSpreadSheetCellDataType>(FDataType); }
  // AKeepDisplayValue false: a display value the cell does not hold yet is made for this call
  // alone (see TransientDisplayText).
  TdxSpreadSheetCellDataType GetActualDataType(bool AKeepDisplayValue = true);
  // The kind of the value itself, a formula's that of its result, whatever the display shows.
  TdxSpreadSheetCellDataType ValueDataType() const;
  bool IsEmpty() const { return DataType() == TdxSpreadSheetCellDataType::cdtBlank; }
  void SetIsEmpty(bool AValue) {
    if (AValue) Clear();
  }
  bool IsFormula() const { return DataType() == TdxSpreadSheetCellDataType::cdtFormula; }
  bool HasValue() const;
  bool IsNumericValue(bool AKeepDisplayValue = true);
  bool IsMultiline();
  void Clear();

  // Getters answer for every kind.
  bool AsBoolean() const;
  double AsCurrency() const;  // 4 decimals
  double AsDateTime() const;
  TdxSpreadSheetFormulaErrorCode AsError() const;
  double AsFloat() const;
  TdxSpreadSheetFormula* AsFormula() const;
  int32_t AsInteger() const;
  TdxSpreadSheetSharedString* AsSharedString() const;
  String AsString() const;
  platform::Variant AsVariant() const;
  // Setters; an equal value of the same kind changes nothing.
  void SetAsBoolean(bool AValue);
  void SetAsCurrency(double AValue);
  void SetAsDateTime(double AValue);  // 1 <= D <= 60 is stored as D - 1
  void SetAsError(TdxSpreadSheetFormulaErrorCode AValue);
  void SetAsFloat(double AValue);
  // The cell takes the formula; its validation happens first, so a refused formula leaves the
  // cell as it was.
  void SetAsFormula(std::unique_ptr<TdxSpreadSheetFormula> AValue);
  void SetAsInteger(int32_t AValue);
  void SetAsSharedString(TdxSpreadSheetSharedString* AValue);
  void SetAsString(const String& AValue);
  void SetAsVariant(const platform::Variant& AValue);
  // Typed text: error literal, text format, number/currency/boolean/date, formula, plain text.
  void SetText(const String& AText, bool AFormulaChecking = false);
  // A number as typing reads it where the value conversion (TryTextToCellValue) does not: digits
  // grouped as the locale shows them ("1 000,50"), or a percentage ("7,5%"), which a cell in the
  // General format then shows as one, with two decimals where some were typed. Text read from a
  // file or pasted from another program takes it too. False, and the cell unchanged, for any
  // other text.
  bool SetTypedNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& ASettings);
  // For a reader that fills a new cell of a sheet nothing observes yet, inside the load's update:
  // the value or style goes in without the cell's notices (change report, best fit, conditional
  // formats, formula engine, undo). The reader owes what those would have built: the row's best
  // fit once per row (TdxSpreadSheetTableRows::CellBestFitDirty of one of its cells) and the
  // sheet's change report and full recalculation once per sheet (TdxSpreadSheetTableView::
  // CellsLoaded). A cell that holds a value already, or a sheet that is not reading cells, takes
  // the ordinary setter.
  void LoadAsBoolean(bool AValue);
  void LoadAsError(TdxSpreadSheetFormulaErrorCode AValue);
  void LoadAsFloat(double AValue);
  void LoadAsSharedString(TdxSpreadSheetSharedString* AValue);
  // As LoadAsSharedString, but the reference the cell holds on AValue is left to the caller to
  // add (AddRefs) before anything can release it. False, and nothing done, where
  // LoadAsSharedString would take the ordinary setter.
  bool LoadAsSharedStringUncounted(TdxSpreadSheetSharedString* AValue);
  bool LoadStyleHandle(TdxSpreadSheetCellStyleHandle* AValue);  // false: it was the cell's style

  // Style.
  TdxSpreadSheetCellStyle& Style();
  TdxSpreadSheetCellStyleHandle* StyleHandle() const;
  void SetStyleHandle(TdxSpreadSheetCellStyleHandle* AValue);
  void ReleaseStyleObject();
  bool HasStyleObject() const { return IsStyleFacade(); }
  TdxDefaultBoolean ShowFormula() const { return static_cast<TdxDefaultBoolean>(FShowFormula); }
  void SetShowFormula(TdxDefaultBoolean AValue);
  bool ActualShowFormula() const;

  // Display value, formatted lazily and cached.
  String DisplayText();
  // The text DisplayText gives, formatted for this call alone by the cell's number format and the
  // workbook's display settings, whether or not the cell keeps a display value. Writers that walk
  // every cell of a sheet use it, so that an export leaves no display value behind in each cell
  // and writes every cell alike, painted or not.
  String TransientDisplayText();
  TdxSpreadSheetNumberFormatResult TransientDisplayValue();
  TdxSpreadSheetNumberFormatResult DisplayValue();
  void ReleaseDisplayValue();
  // Marks the cached display value out of date without freeing it (the formula's result changed).
  void SetDisplayValueDirty();
  bool HasDisplayValue() const { return FHasDisplayValue; }
  // The width a shrink-to-fit text was last fitted to and the font size found for it, kept with
  // the display value; both 0 until a fitting, and again after the displayed text changes.
  int32_t ShrinkToFitCacheContentWidth() const;
  int32_t ShrinkToFitCacheFontSize() const;
  void SetShrinkToFitCache(int32_t AContentWidth, int32_t AFontSize);

  // The native stream form.
  void LoadFromStream(TcxReader& AReader, TdxSpreadSheetFormulaAsTextInfoList& AFormulas);
  void SaveToStream(TcxWriter& AWriter) const;

  void ApplyDefaultNumberFormat();
  // Called by the formula when it is freed while still the cell's value.
  void FormulaDestroyed(TdxSpreadSheetFormula* AFormula);

 private:
  friend class TdxSpreadSheetTableRowCells;
  friend class TdxSpreadSheetTableItems;
  friend class TdxSpreadSheetTableRows;
  friend class TdxSpreadSheetCellOwnStyle;
  friend class TdxSpreadSheetCellDisplayValues;
  TdxSpreadSheetCell(TdxSpreadSheetTableRows* ARows, int32_t ARow, int32_t AColumn);
  // A cell that takes AStyle (not none) as its style from the start, with no notice.
  TdxSpreadSheetCell(TdxSpreadSheetTableRows* ARows, int32_t ARow, int32_t AColumn,
                     TdxSpreadSheetCellStyleHandle* AStyle);

  union TData {
    double Float;
    int64_t Currency;  // value x 10000
    int32_t Integer;
    bool Boolean;
    uint8_t Error;
    TdxSpreadSheetSharedString* SharedString;  // one reference
    TdxSpreadSheetFormula* Formula;            // owned
  };

  void Changed(const TdxSpreadSheetChanges& AChanges);
  void StyleChanged();
  void StyleChanging();
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                        TdxSpreadSheetCellStyleHandle* ANewHandle);
  void ReleaseValue();
  // Stores a new kind and value after releasing the old one, and reports the change.
  void AssignValue(TdxSpreadSheetCellDataType AType, const TData& AData);
  void SetTextCore(const String& AText, bool AFormulaChecking);
  bool IsStyleFacade() const { return (FStyleObject & 1u) != 0; }
  TdxSpreadSheetCellOwnStyle* StyleFacade() const;
  TdxSpreadSheetCellStyleHandle* RawHandle() const;
  TdxSpreadSheetCellDisplayValues& DisplayValues() const;
  TdxSpreadSheetCellDisplayValue* FindDisplayValue() const;
  TdxSpreadSheetCellDisplayValue& GetDisplayValue();
  // The kept display value when it is up to date, else none.
  TdxSpreadSheetCellDisplayValue* CurrentDisplayValue() const;
  // Brings ADisplay up to date with the cell's value, format and sheet options.
  void UpdateDisplayValue(TdxSpreadSheetCellDisplayValue& ADisplay);
  TdxSpreadSheetCell* Neighbour(TcxBorder ASide) const;

  TdxSpreadSheetTableRows* FRows;  // not owned: the sheet's rows, which hold the cell
  // Either a counted TdxSpreadSheetCellStyleHandle* or, with the low bit set, the owned facade.
  uintptr_t FStyleObject = 0;
  TData FData{};
  uint16_t FIndex;
  uint8_t FDataType = 0;
  // 21 bits hold every row index; the row list changes it when rows shift.
  uint32_t FRowIndex : 21;
  uint32_t FShowFormula : 2 = static_cast<uint32_t>(TdxDefaultBoolean::bDefault);
  uint32_t FHasDisplayValue : 1 = 0;  // the sheet's side cache holds one for this cell
  // The cell is alone in a row without an item, and that row waits for its best fit.
  uint32_t FRowBestFitIsDirty : 1 = 0;
};
