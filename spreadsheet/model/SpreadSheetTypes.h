#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

// TColor, clDefault, clNone and TdxSpreadSheetEnterKeyNavigation come with the options;
// TdxSpreadSheetFormulaOperation with the format settings; TdxSpreadSheetDateTimeSystem and
// TdxDefaultBoolean with the change sets.

// Grid limits, 0-based.
inline constexpr int32_t dxSpreadSheetMaxRowIndex = 1048575;
inline constexpr int32_t dxSpreadSheetMaxColumnIndex = 16383;
inline constexpr int32_t dxSpreadSheetMaxRowCount = dxSpreadSheetMaxRowIndex + 1;
inline constexpr int32_t dxSpreadSheetMaxColumnCount = dxSpreadSheetMaxColumnIndex + 1;

// An area with reversed edges swapped, then clamped to the grid (left and top at least 0, right
// and bottom at most the last column and row).
inline TRect dxSpreadSheetNormalizeAndClampArea(const TRect& AArea) {
  return TRect{std::max(std::min(AArea.Left, AArea.Right), 0), std::max(std::min(AArea.Top, AArea.Bottom), 0),
               std::min(std::max(AArea.Left, AArea.Right), dxSpreadSheetMaxColumnIndex),
               std::min(std::max(AArea.Top, AArea.Bottom), dxSpreadSheetMaxRowIndex)};
}

// TdxSpreadSheetMessageType, the kinds of messages of readers and writers, comes with the filer.

enum class TdxSpreadSheetCellDataType : uint8_t {
  cdtBlank = 0,
  cdtBoolean = 1,
  cdtError = 2,
  cdtCurrency = 3,
  cdtFloat = 4,
  cdtDateTime = 5,
  cdtInteger = 6,
  cdtString = 7,
  cdtFormula = 8
};

enum class TdxSpreadSheetClipboardCopyMode : uint8_t { ccmNone, ccmCopy, ccmCut };

enum class TdxSpreadSheetClipboardPasteOption : uint8_t {
  cpoValues,
  cpoFormulas,
  cpoComments,
  cpoNumberFormatting,
  cpoStyles,
  cpoColumnWidths,
  cpoSkipBlanks
};
using TdxSpreadSheetClipboardPasteOptions = platform::Set<TdxSpreadSheetClipboardPasteOption, 8>;

enum class TdxSpreadSheetCellState : uint8_t {
  csLocked = 0,
  csHidden = 1,
  csShrinkToFit = 2,
  csWordWrap = 3,
  // The text was typed after an apostrophe, which kept it from reading as a number or a date: the
  // value is the text without it, and the cell editor shows it again.
  csQuotePrefix = 4
};
using TdxSpreadSheetCellStates = platform::Set<TdxSpreadSheetCellState, 8>;

enum class TdxSpreadSheetFontScript : uint8_t { fsNone, fsSuperscript, fsSubscript };

enum class TdxSpreadSheetCellsModification : uint8_t {
  cmShiftCellsHorizontally,
  cmShiftCellsVertically,
  cmShiftColumns,
  cmShiftRows
};

enum class TdxSpreadSheetCellsModificationMode : uint8_t { cmmClear, cmmDelete, cmmReplace };

enum class TdxSpreadSheetSizingMarker : uint8_t {
  smLeft,
  smTopLeft,
  smTop,
  smTopRight,
  smRight,
  smBottomRight,
  smBottom,
  smBottomLeft
};

enum class TdxSpreadSheetFormulaErrorCode : uint8_t {
  ecNone = 0,
  ecNull = 1,
  ecDivByZero = 2,
  ecValue = 3,
  ecRefErr = 4,
  ecName = 5,
  ecNUM = 6,
  ecNA = 7
};

enum class TdxSpreadSheetFormulaUpdateReferencesMode : uint8_t { urmInsert, urmDelete, urmMove };

// One element of a value vector: a value and the error it carries.
struct TdxSpreadSheetVectorValue {
  TdxSpreadSheetFormulaErrorCode ErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  platform::Variant Value;

  static TdxSpreadSheetVectorValue Create(const platform::Variant& AValue,
                                          TdxSpreadSheetFormulaErrorCode AErrorCode) {
    return TdxSpreadSheetVectorValue{AErrorCode, AValue};
  }
  bool IsError() const { return ErrorCode != TdxSpreadSheetFormulaErrorCode::ecNone; }
};

struct TdxSpreadSheetFormulaTokenDimension {
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;

  bool operator==(const TdxSpreadSheetFormulaTokenDimension&) const = default;
  int64_t Count() const { return static_cast<int64_t>(RowCount) * ColumnCount; }
  void SetDimension(int32_t ARowCount, int32_t AColumnCount) {
    RowCount = ARowCount;
    ColumnCount = AColumnCount;
  }
};

// The item handed to the sort comparison event: one cell's position and value.
class TdxSpreadSheetCellData {
 public:
  TdxSpreadSheetCellData(int32_t ARow, int32_t AColumn, const platform::Variant& AValue)
      : Row(ARow), Column(AColumn), Value(AValue) {}
  int32_t Row;
  int32_t Column;
  platform::Variant Value;
};

// A read-only sequence of values with error codes, searched by the lookup functions.
class TdxSpreadSheetVector {
 public:
  virtual ~TdxSpreadSheetVector() = default;

  TdxSpreadSheetVectorValue Items(int32_t AIndex) const { return GetItem(AIndex); }
  int32_t Length() const { return GetLength(); }
  int32_t AnchorItemsIndex() const { return FAnchorItemsIndex; }
  bool IsAllItems() const { return FIsAllItems; }

  virtual TdxSpreadSheetVectorValue GetItem(int32_t AIndex) const = 0;
  virtual int32_t GetLength() const = 0;
  virtual int32_t GetFirstZeroValueIndex() const;
  // ANeedMaskSearch: the searched value is a wildcard pattern; the matcher comes from the text
  // functions (see SetMaskMatcher), and without one a mask search finds nothing.
  virtual int32_t GetItemIndex(const platform::Variant& AValue, bool ANeedMaskSearch) const;
  virtual int32_t GetNextItemIndex(int32_t AIndex, bool AForward) const;

  // The wildcard matcher of the text functions: 1-based match position of the pattern in the
  // text (0: no match). The formula library installs it; the model does not parse masks. Answers
  // the matcher it replaces.
  using TMaskMatcher = std::function<int32_t(const String& APattern, const String& AText)>;
  static TMaskMatcher SetMaskMatcher(TMaskMatcher AMatcher);

 protected:
  int32_t FAnchorItemsIndex = 0;
  bool FIsAllItems = false;
};

class TdxSpreadSheetSimpleVector : public TdxSpreadSheetVector {
 public:
  explicit TdxSpreadSheetSimpleVector(int32_t ACapacity = 0);
  void Add(const platform::Variant& AValue,
           TdxSpreadSheetFormulaErrorCode AErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone);
  TdxSpreadSheetVectorValue GetItem(int32_t AIndex) const override;
  int32_t GetLength() const override { return static_cast<int32_t>(FData.size()); }

 private:
  std::vector<TdxSpreadSheetVectorValue> FData;
};

// A list of cell areas (Left = first column, Top = first row, Right/Bottom inclusive).
class TdxSpreadSheetAreaList {
 public:
  TdxSpreadSheetAreaList() = default;
  TdxSpreadSheetAreaList(const TdxSpreadSheetAreaList& AOther) : FItems(AOther.FItems) {}
  TdxSpreadSheetAreaList& operator=(const TdxSpreadSheetAreaList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TRect& Items(int32_t AIndex) const;
  void SetItem(int32_t AIndex, const TRect& AArea);
  void Add(const TRect& AArea);
  void Delete(int32_t AIndex);
  void Clear();

  void Assign(const TdxSpreadSheetAreaList& AList);
  std::unique_ptr<TdxSpreadSheetAreaList> Clone() const;
  void AssignFromString(const String& AText);
  String ToString() const;
  TRect BoundingRect() const;
  bool Contains(int32_t ARow, int32_t AColumn) const;
  bool Intersects(const TRect& AArea) const;
  bool Equals(const TdxSpreadSheetAreaList& AOther) const;
  const std::vector<TRect>& AsVector() const { return FItems; }
  std::vector<TRect>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TRect>::const_iterator end() const { return FItems.end(); }

  std::function<void(TdxSpreadSheetAreaList&)> OnChange;

 private:
  void Changed();
  std::vector<TRect> FItems;
};

// Column letters (0 -> "A", 16383 -> "XFD") and the A1 area text without sheet or "$" marks.
String dxSpreadSheetColumnName(int32_t AColumnIndex);
// Reads column letters (case-insensitive); -1 when the text is not a column name on the grid.
int32_t dxSpreadSheetColumnIndexByName(StringView AName);
String dxSpreadSheetAreaToA1(const TRect& AArea);
// Reads "B2" or "A1:C3" (optionally with "$" marks); false when the text is no such reference.
bool dxSpreadSheetTryParseA1Area(StringView AText, TRect& AArea);

// The 56-colour default palette (the BIFF8 colour indexes 8..63).
inline constexpr int32_t dxSpreadSheetDefaultPaletteSize = 56;
extern const TColor dxSpreadSheetDefaultPalette[dxSpreadSheetDefaultPaletteSize];
int32_t GetDefaultPaletteColorIndex(TColor AColor);
