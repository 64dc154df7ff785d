#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetCustomView;

// 2147483647: all rows or all columns in indexes and areas.
inline constexpr int32_t dxSpreadSheetMaxInt = std::numeric_limits<int32_t>::max();

// One coordinate (the row part or the column part) of a reference, packed into one 64-bit value:
// the low 32 bits are flags, the high 32 bits the signed offset (the index when absolute, the
// distance from the formula's anchor otherwise).
struct TdxSpreadSheetReference {
  static constexpr uint32_t FlagAbsolute = 1;
  static constexpr uint32_t FlagAllItems = 2;
  static constexpr uint32_t FlagError = 4;

  int64_t Value = 0;

  static TdxSpreadSheetReference Create(int64_t AValue) { return TdxSpreadSheetReference{AValue}; }
  static TdxSpreadSheetReference Create(int32_t AIndex, bool AIsAbsolute);
  // AOrigin < 0 makes the coordinate absolute; an offset at or beyond AMaxIndex becomes all items.
  static TdxSpreadSheetReference Create(int32_t AIndex, int32_t AOrigin, int32_t AMaxIndex);
  static TdxSpreadSheetReference AllItems();
  static TdxSpreadSheetReference Invalid();

  uint32_t Flags() const { return static_cast<uint32_t>(static_cast<uint64_t>(Value) & 0xFFFFFFFFu); }
  void SetFlags(uint32_t AFlags);
  int32_t Offset() const { return static_cast<int32_t>(static_cast<uint64_t>(Value) >> 32); }
  void SetOffset(int32_t AOffset);
  bool IsAbsolute() const { return (Flags() & FlagAbsolute) != 0; }
  void SetIsAbsolute(bool AValue) { SetFlag(FlagAbsolute, AValue); }
  bool IsAllItems() const { return (Flags() & FlagAllItems) != 0; }
  void SetIsAllItems(bool AValue) { SetFlag(FlagAllItems, AValue); }
  bool IsError() const { return (Flags() & FlagError) != 0; }
  void SetIsError(bool AValue) { SetFlag(FlagError, AValue); }

  // -1 for an error, MaxInt for all items, the offset when absolute, else AOrigin + offset.
  int32_t ActualValue(int32_t AOrigin) const;
  void SetActualValue(int32_t AOrigin, int32_t AValue);
  void Move(int32_t ADelta);
  void Reset() { Value = 0; }

  // Adjust after rows or columns AIndex1..AIndex2 were inserted (ANewIndex1 >= 0: the items from
  // AIndex1 on move by ANewIndex1 - AIndex1), deleted (ANewIndex1 < 0) or moved. True when the
  // coordinate is in error or its offset changed.
  bool UpdateReference(int32_t AOrigin, int32_t AIndex1, int32_t AIndex2, int32_t ANewIndex1,
                       bool AMoveReference, bool AMoveOrigin);
  // The same for the start coordinate of an area whose end coordinate is APoint2.
  bool UpdateAreaReference(int32_t AOrigin, int32_t AIndex1, int32_t AIndex2, int32_t ANewIndex1,
                           TdxSpreadSheetReference& APoint2, bool AMoveReference, bool AMoveOrigin);

  bool operator==(const TdxSpreadSheetReference&) const = default;

 private:
  void SetFlag(uint32_t AFlag, bool AValue) { SetFlags(AValue ? (Flags() | AFlag) : (Flags() & ~AFlag)); }
};

// Reads one cell reference in A1 ($B$3, C, 7) or R1C1 (R3C2, R[-1]C) style from upper-case text.
// Positions are 0-based; APos is left on the first character after the reference on success.
// A row or column number beyond the grid is no reference (the digit runs are bounded).
class TdxSpreadSheetReferenceParser {
 public:
  static bool Parse(StringView AUpCaseText, bool AR1C1ReferenceStyle, int32_t& APos, int32_t AFinishPos,
                    TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn);
  static bool ParseA1(StringView AUpCaseText, int32_t& APos, int32_t AFinishPos,
                      TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn);
  static bool ParseR1C1(StringView AUpCaseText, int32_t& APos, int32_t AFinishPos,
                        TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn);
};

class TdxSpreadSheetColumnReferences {
 public:
  static String NameByIndex(int32_t AIndex, bool AR1C1ReferenceStyle);
  static bool TryIndexByName(const String& AName, int32_t& AIndex, bool AR1C1ReferenceStyle);
  static int32_t IndexByName(const String& AName, bool AR1C1ReferenceStyle);
};

// Writes references, areas and sheet prefixes as formula text.
class TdxSpreadSheetReferenceAsString {
 public:
  static void Build(String& ABuffer, StringView AReference, const TdxSpreadSheetReference& ARow,
                    const TdxSpreadSheetReference& AColumn, int32_t ARowOrigin, int32_t AColumnOrigin,
                    bool AR1C1ReferenceStyle);
  static void Build(String& ABuffer, StringView AReference, const TRect& AArea, int32_t ARowOrigin,
                    int32_t AColumnOrigin, bool AR1C1ReferenceStyle);
  static void BuildArea(String& ABuffer, StringView AReference, const TdxSpreadSheetReference& ARow,
                        const TdxSpreadSheetReference& AColumn, StringView AReference2,
                        const TdxSpreadSheetReference& ARow2, const TdxSpreadSheetReference& AColumn2,
                        int32_t ARowOrigin, int32_t AColumnOrigin, bool AR1C1ReferenceStyle);
  // "Name!", or "'Name'!" with inner apostrophes doubled when the sheet's caption must be quoted.
  static String BuildViewReference(const TdxSpreadSheetCustomView* AView);
  static String BuildViewReference(const String& AViewName, TdxDefaultBoolean AIsDelimited);
  // A range of sheets, "First:Last!", quoted as one when either name needs quotes; the first's
  // own prefix when both are one sheet.
  static String BuildViewRangeReference(const TdxSpreadSheetCustomView* AFirst,
                                        const TdxSpreadSheetCustomView* ALast);
  static bool CheckIfViewNameMustBeEscaped(StringView AName, StringView ABreakChars);
};

// A sheet name as written in formula text, quoted: the inner apostrophes doubled and the whole
// enclosed in apostrophes; UnquoteSheetName undoes it (a text that is not quoted stays as it is).
String dxQuoteSheetName(StringView AName);
String dxUnquoteSheetName(StringView AText);

// The cells of a circular-reference chain; each element owns the next.
class TdxSpreadSheetReferencePath {
 public:
  TdxSpreadSheetReferencePath(int32_t ARow, int32_t AColumn, const TdxSpreadSheetCustomView* ASheet);
  ~TdxSpreadSheetReferencePath();
  TdxSpreadSheetReferencePath(const TdxSpreadSheetReferencePath&) = delete;
  TdxSpreadSheetReferencePath& operator=(const TdxSpreadSheetReferencePath&) = delete;

  void Add(int32_t ARow, int32_t AColumn, const TdxSpreadSheetCustomView* ASheet);
  void Remove(int32_t ARow, int32_t AColumn, const TdxSpreadSheetCustomView* ASheet);
  // This element as a reference with its sheet, e.g. Sheet1!B3.
  String ToString() const;

  int32_t Row;
  int32_t Column;
  const TdxSpreadSheetCustomView* Sheet;  // not owned
  std::unique_ptr<TdxSpreadSheetReferencePath> Next;
};

enum class TdxSpreadSheetCellReferenceOption : uint8_t {
  croAbsoluteColumn = 1,
  croAbsoluteRow = 2,
  croSheetName = 4
};

namespace dxSpreadSheetReferences {
bool ParseReferenceParts(StringView AText, bool AR1C1, TdxSpreadSheetReference& ARow,
                         TdxSpreadSheetReference& AColumn);
bool TryParseCellReference(StringView AText, bool AR1C1, int32_t& ARowIndex, int32_t& AColumnIndex);
bool TryParseAreaReference(StringView AText, bool AR1C1, TRect& AArea);
void ParseCellReference(StringView AText, int32_t& AColumn, int32_t& ARow);
TRect ParseAreaReference(StringView AText);
// AOptions: a sum of TdxSpreadSheetCellReferenceOption values.
String AreaToReferenceText(const TRect& AArea, bool AR1C1, uint32_t AOptions, const String& AViewName);
String AreaToReferenceTextNoSheet(const TRect& AArea, bool AR1C1, int32_t ARowOrigin, int32_t AColumnOrigin);
bool IsFormulaText(StringView AText);
bool AreaContainsCell(const TRect& AArea, int32_t ARow, int32_t AColumn);
TRect ClampAreaToSheet(const TRect& AArea);
bool IntersectAreas(const TRect& A, const TRect& B, TRect& AResult);
bool IsEntireColumnArea(const TRect& AArea);
bool IsEntireRowArea(const TRect& AArea);
}  // namespace dxSpreadSheetReferences
