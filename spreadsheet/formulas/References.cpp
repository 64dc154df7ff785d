/*
 * Parses, stores, shifts and writes cell and area references in the A1 and R1C1 styles. A
 * coordinate is one 64-bit value, the offset in its upper half and the flags in its lower half; a
 * relative one becomes a sheet index only when ActualValue gets the origin, the formula's own row
 * or column. The parser makes a row and a column coordinate from upper-case text, the update
 * methods shift them when rows or columns are inserted or deleted, and the Build methods turn them
 * back into text. The dxSpreadSheetReferences functions wrap this for callers that hold plain
 * indexes and rectangles.
 */
#include "spreadsheet/formulas/References.h"

#include <algorithm>

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"

namespace {

constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// An offset kept one short of either end of the int32 range, never at an end itself.
int32_t HoldInsideReferenceRange(int64_t AValue) {
  // Callers add or subtract in 64 bits and narrow the result here, so a sum beyond the int32 range
  // is held at the limit instead of wrapping to the other sign.
  if (AValue >= dxSpreadSheetMaxInt) return dxSpreadSheetMaxInt - 1;
  if (AValue <= kMinInt) return kMinInt + 1;
  return static_cast<int32_t>(AValue);
}

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
// Lower case is not accepted, so text must be converted to upper case before it reaches the
// parser.
bool IsLetter(Char C) { return C >= u'A' && C <= u'Z'; }

// Builds a coordinate from the accumulator and flags gathered by a parse.
TdxSpreadSheetReference MakeReference(int64_t AAccumulator, bool ANegative, bool AAbsolute, bool AAllItems) {
  // An all-items part keeps only its absolute flag; the accumulator and the sign are ignored.
  // Otherwise the sign is applied here, since the parsers gather digits as a positive number.
  TdxSpreadSheetReference result;
  if (AAllItems) {
    result = TdxSpreadSheetReference::AllItems();
    result.SetIsAbsolute(AAbsolute);
    return result;
  }
  result.SetOffset(static_cast<int32_t>(ANegative ? -AAccumulator : AAccumulator));
  result.SetIsAbsolute(AAbsolute);
  return result;
}

}  // namespace

// --- TdxSpreadSheetReference ----------------------------------------------------------------

TdxSpreadSheetReference TdxSpreadSheetReference::Create(int32_t AIndex, bool AIsAbsolute) {
  TdxSpreadSheetReference result;
  result.SetOffset(AIndex);
  result.SetIsAbsolute(AIsAbsolute);
  return result;
}

// A negative origin asks for an absolute part that stores the index itself. Otherwise the distance
// from the origin is stored: index 4 seen from origin 10 becomes offset -6. An offset at or past
// AMaxIndex marks the part as all items, so a caller that wants the last index written out passes
// a larger limit, as BuildArea does for a whole sheet.
TdxSpreadSheetReference TdxSpreadSheetReference::Create(int32_t AIndex, int32_t AOrigin, int32_t AMaxIndex) {
  TdxSpreadSheetReference result;
  const bool absolute = AOrigin < 0;
  result.SetOffset(absolute ? AIndex : HoldInsideReferenceRange(static_cast<int64_t>(AIndex) - AOrigin));
  result.SetIsAbsolute(absolute);
  if (result.Offset() >= AMaxIndex) result.SetIsAllItems(true);
  return result;
}

TdxSpreadSheetReference TdxSpreadSheetReference::AllItems() {
  TdxSpreadSheetReference result;
  result.SetFlags(FlagAllItems);
  return result;
}

// The offset is the int32 minimum with no flag set. HoldInsideReferenceRange never returns that
// value, so shifting a valid relative part cannot produce it.
TdxSpreadSheetReference TdxSpreadSheetReference::Invalid() {
  TdxSpreadSheetReference result;
  result.Value = static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(kMinInt)) << 32);
  return result;
}

// Replaces the whole lower half and keeps the offset, so flags that must survive have to be part
// of AFlags.
void TdxSpreadSheetReference::SetFlags(uint32_t AFlags) {
  Value = static_cast<int64_t>((static_cast<uint64_t>(Value) & 0xFFFFFFFF00000000ull) | AFlags);
}

// Keeps the other flags but sets the all-items flag anew from the offset, so a part marked as all
// items loses the mark here unless the offset is dxSpreadSheetMaxInt. Code that changes the offset
// of such a part has to set the mark again afterwards.
void TdxSpreadSheetReference::SetOffset(int32_t AOffset) {
  Value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(AOffset)) << 32) |
                               (static_cast<uint64_t>(Value) & 0xFFFFFFFFull));
  SetIsAllItems(AOffset == dxSpreadSheetMaxInt);
}

// The order of the tests matters: an error wins over all other flags, and an all-items part has no
// usable offset. A relative part can also give a negative index, as offset -3 from origin 1 gives
// -2, so callers test for less than 0 and not only for -1.
int32_t TdxSpreadSheetReference::ActualValue(int32_t AOrigin) const {
  if (IsError()) return -1;
  if (IsAllItems()) return dxSpreadSheetMaxInt;
  if (IsAbsolute()) return Offset();
  return HoldInsideReferenceRange(static_cast<int64_t>(AOrigin) + Offset());
}

// Stores AValue so that ActualValue with the same origin returns it again. Both flags are read
// first because SetOffset may clear the all-items mark. An earlier error is kept, and a negative
// index becomes one.
void TdxSpreadSheetReference::SetActualValue(int32_t AOrigin, int32_t AValue) {
  const bool wasError = IsError();
  const bool allItems = IsAllItems();
  SetOffset(IsAbsolute() ? AValue : HoldInsideReferenceRange(static_cast<int64_t>(AValue) - AOrigin));
  if (allItems) SetIsAllItems(true);
  SetIsError(wasError || ActualValue(AOrigin) < 0);
}

// Only a relative part has an offset that depends on a position; an absolute, all-items or error
// part stays as it is.
void TdxSpreadSheetReference::Move(int32_t ADelta) {
  if (IsAbsolute() || IsAllItems() || IsError()) return;
  SetOffset(HoldInsideReferenceRange(static_cast<int64_t>(Offset()) + ADelta));
}

// Adjusts one part to an insertion or deletion and returns whether it changed. A negative
// ANewIndex1 means that AIndex1 to AIndex2 are deleted; otherwise ANewIndex1 - AIndex1 items are
// inserted before AIndex1. AMoveReference says that the index referred to takes part in the edit,
// AMoveOrigin that the formula's own position does.
bool TdxSpreadSheetReference::UpdateReference(int32_t AOrigin, int32_t AIndex1, int32_t AIndex2,
                                              int32_t ANewIndex1, bool AMoveReference, bool AMoveOrigin) {
  if (IsError() || IsAllItems()) return false;
  const bool deleting = ANewIndex1 < 0;
  const int32_t count = deleting ? AIndex2 - AIndex1 + 1 : ANewIndex1 - AIndex1;
  int32_t newOrigin = AOrigin;
  // With 2 items inserted before index 3, a formula at 10 that refers to index 8 moves to 12 and
  // its target to 10. The offset stays -2, so the part counts as unchanged.
  if (AMoveOrigin && AOrigin >= AIndex1) newOrigin = deleting ? AOrigin - count : AOrigin + count;
  if (AIndex1 == ANewIndex1) return false;
  const int32_t oldOffset = Offset();
  // The index is worked out with the old origin before anything is stored; it is turned back into
  // an offset with the new origin below.
  int64_t a = ActualValue(AOrigin);
  // A relative part can point off the sheet when its formula was moved by a sort; it shows #REF!
  // but keeps its offset, so that moving the formula back shows the cell again. An edit that does
  // not move that index keeps it as it is instead of making the part an error, so the inverse
  // edit of undo gives back the very same part.
  if (a < 0 && !AMoveReference) {
    SetOffset(HoldInsideReferenceRange(a - newOrigin));
    return Offset() != oldOffset;
  }
  if (AMoveReference) {
    if (deleting) {
      // Deleting 3 to 5 makes a reference to 4 an error, while a reference to 8 becomes 5. The
      // flag set here outlives SetActualValue below, which keeps an earlier error.
      SetIsError(AIndex1 <= a && a <= AIndex2);
      if (a >= AIndex2)
        a -= count;
      else if (a >= AIndex1)
        a = AIndex1;
    } else if (a >= AIndex1) {
      a += count;
    }
  }
  SetActualValue(newOrigin, HoldInsideReferenceRange(a));
  return IsError() || Offset() != oldOffset;
}

// Adjusts both ends of an area together, this object being the first end and APoint2 the second.
// Unlike a single part, an area that loses only some of its items shrinks and becomes an error
// only when all of it is deleted. If either end stands for all items, both stay untouched.
bool TdxSpreadSheetReference::UpdateAreaReference(int32_t AOrigin, int32_t AIndex1, int32_t AIndex2,
                                                  int32_t ANewIndex1, TdxSpreadSheetReference& APoint2,
                                                  bool AMoveReference, bool AMoveOrigin) {
  if (IsAllItems() || APoint2.IsAllItems()) return false;
  int64_t l = ActualValue(AOrigin);
  int64_t m = APoint2.ActualValue(AOrigin);
  // An area that lost a part (an error part, or one off the sheet) is no range any more: each part
  // that still names an index keeps it, as a single part does that the edit does not move (above),
  // and the lost one stays lost, however it is held.
  if (l < 0 || m < 0) {
    // The first result is kept in a variable and the second call stands before ||, so both ends
    // are updated even when the first has already changed.
    const bool changed =
        UpdateReference(AOrigin, AIndex1, AIndex2, ANewIndex1, AMoveReference && l >= 0, AMoveOrigin);
    return APoint2.UpdateReference(AOrigin, AIndex1, AIndex2, ANewIndex1, AMoveReference && m >= 0,
                                   AMoveOrigin) ||
           changed;
  }
  const bool deleting = ANewIndex1 < 0;
  const int32_t count = deleting ? AIndex2 - AIndex1 + 1 : ANewIndex1 - AIndex1;
  int32_t newOrigin = AOrigin;
  if (AMoveOrigin && AOrigin >= AIndex1) newOrigin = deleting ? AOrigin - count : AOrigin + count;
  const int32_t oldOffset1 = Offset();
  const int32_t oldOffset2 = APoint2.Offset();
  if (AMoveReference) {
    if (deleting) {
      // The area is lost only when the deleted block covers it from end to end. This has to be
      // tested before l and m are changed below.
      SetIsError(l >= AIndex1 && m <= AIndex2);
      // For an area from 2 to 9, deleting 4 to 6 gives 2 to 6. Deleting 0 to 3 moves the first end
      // to 0 and the second to 5. Deleting 8 to 12 leaves the first end and pulls the second back
      // to 7, just before the block.
      if (l > AIndex2)
        l -= count;
      else if (l >= AIndex1)
        l = AIndex1;
      if (m >= AIndex2)
        m -= count;
      else if (m >= AIndex1)
        m = static_cast<int64_t>(AIndex1) - 1;
    } else {
      // Inserting before the first item moves the whole area, inserting inside it moves only the
      // second end and so widens it, and inserting after the second end changes nothing.
      if (l >= AIndex1) l += count;
      if (m >= AIndex1) m += count;
    }
  }
  SetActualValue(newOrigin, HoldInsideReferenceRange(l));
  APoint2.SetActualValue(newOrigin, HoldInsideReferenceRange(m));
  // The two ends share one error state: a fault in either, or a first end behind the second, marks
  // both, so no area is left half valid.
  SetIsError(IsError() || APoint2.IsError() || ActualValue(newOrigin) > APoint2.ActualValue(newOrigin));
  APoint2.SetIsError(IsError());
  return IsError() || Offset() != oldOffset1 || APoint2.Offset() != oldOffset2;
}

// --- TdxSpreadSheetReferenceParser ----------------------------------------------------------

bool TdxSpreadSheetReferenceParser::Parse(StringView AUpCaseText, bool AR1C1ReferenceStyle, int32_t& APos,
                                          int32_t AFinishPos, TdxSpreadSheetReference& ARow,
                                          TdxSpreadSheetReference& AColumn) {
  // Both parsers start at APos and, on success, leave it at the first character they did not use.
  // On failure APos, ARow and AColumn keep their values.
  return AR1C1ReferenceStyle ? ParseR1C1(AUpCaseText, APos, AFinishPos, ARow, AColumn)
                             : ParseA1(AUpCaseText, APos, AFinishPos, ARow, AColumn);
}

// A state machine over an optional "$", one to three letters, another optional "$" and digits. In
// the switch, "continue" consumes the character and "break" ends the reference before it. Either
// part may be missing: "B" names a whole column and "5" a whole row, the missing part becoming all
// items.
bool TdxSpreadSheetReferenceParser::ParseA1(StringView AText, int32_t& APos, int32_t AFinishPos,
                                            TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn) {
  enum State { sStart, sLeadDollar, sColumn, sAfterColumnDollar, sRow };
  const int32_t finish = std::min<int32_t>(AFinishPos, static_cast<int32_t>(AText.size()));
  State state = sStart;
  int64_t row = 0, column = 0;
  bool rowAbsolute = false, columnAbsolute = false, rowAll = true, columnAll = true;
  bool pendingAbsolute = false;
  int32_t letters = 0;
  int32_t pos = APos;
  for (;; ++pos) {
    // Past the end one more step is made with a character of the class "other".
    const Char c = pos < finish ? AText[static_cast<size_t>(pos)] : u'\0';
    const bool digit = pos < finish && IsDigit(c);
    const bool letter = pos < finish && IsLetter(c);
    const bool dollar = pos < finish && c == u'$';
    switch (state) {
      case sStart:
      case sLeadDollar:
        if (dollar && state == sStart) {
          state = sLeadDollar;
          // It is not yet known whether this "$" belongs to a column or a row; the next character
          // decides, and the flag then moves to that part.
          pendingAbsolute = true;
          continue;
        }
        if (!digit && !letter) return false;
        if (letter) {
          state = sColumn;
          columnAbsolute = pendingAbsolute;
          columnAll = false;
          column = c - u'A' + 1;
          letters = 1;
        } else {
          state = sRow;
          rowAbsolute = pendingAbsolute;
          rowAll = false;
          row = c - u'0';
        }
        pendingAbsolute = false;
        continue;
      case sColumn:
        if (letter) {
          // The limit of three letters keeps the accumulator small and refuses longer words early.
          if (++letters > 3) return false;
          // Letters are digits from 1 to 26, so "AB" is 1 * 26 + 2 = 28, which is stored as index
          // 27 below.
          column = column * 26 + (c - u'A' + 1);
          continue;
        }
        if (digit) {
          state = sRow;
          rowAll = false;
          row = c - u'0';
          continue;
        }
        if (dollar) {
          state = sAfterColumnDollar;
          continue;
        }
        break;  // a column alone
      case sAfterColumnDollar:
        if (digit) {
          state = sRow;
          rowAbsolute = true;
          rowAll = false;
          row = c - u'0';
          continue;
        }
        if (letter || dollar) return false;
        break;
      case sRow:
        if (digit) {
          row = row * 10 + (c - u'0');
          // Checked after each digit, so a long run of digits is refused before the accumulator
          // can overflow.
          if (row > dxSpreadSheetMaxRowCount) return false;
          continue;
        }
        if (letter || dollar) return false;
        break;
    }
    break;
  }
  // Text counts from 1 and coordinates from 0, so 0 is refused here and 1 is subtracted below.
  if (!columnAll && (column < 1 || column > dxSpreadSheetMaxColumnCount)) return false;
  if (!rowAll && (row < 1 || row > dxSpreadSheetMaxRowCount)) return false;
  ARow = MakeReference(rowAll ? 0 : row - 1, false, rowAbsolute, rowAll);
  AColumn = MakeReference(columnAll ? 0 : column - 1, false, columnAbsolute, columnAll);
  APos = pos;
  return true;
}

// Reads an optional "R" part and then an optional "C" part. "R3C[-2]" gives the absolute row index
// 2 and a column two to the left of the formula, "RC" is the formula's own cell, and "C5" alone
// leaves the row as all items. At least one part must be present.
bool TdxSpreadSheetReferenceParser::ParseR1C1(StringView AText, int32_t& APos, int32_t AFinishPos,
                                              TdxSpreadSheetReference& ARow,
                                              TdxSpreadSheetReference& AColumn) {
  const int32_t finish = std::min<int32_t>(AFinishPos, static_cast<int32_t>(AText.size()));
  int32_t pos = APos;
  auto at = [&](int32_t APosition) -> Char {
    return APosition < finish ? AText[static_cast<size_t>(APosition)] : u'\0';
  };
  // What may follow a complete part: "+", "-" or a character that is no letter, digit or bracket.
  auto isTerminator = [](Char C) { return !IsLetter(C) && !IsDigit(C) && C != u'[' && C != u']'; };
  struct Part {
    bool Present = false, Absolute = false, Negative = false;
    int64_t Value = 0;
  };
  // Reads the number or bracketed offset after "R" or "C"; false when the text is no reference.
  auto readPart = [&](Part& APart, int64_t AMaxNumber) -> bool {
    APart.Present = true;
    // A bare number is an absolute position counted from 1, so "R0" is refused. A bracketed number
    // is a signed distance and may be 0.
    if (IsDigit(at(pos))) {
      APart.Absolute = true;
      while (IsDigit(at(pos))) {
        APart.Value = APart.Value * 10 + (at(pos) - u'0');
        if (APart.Value > AMaxNumber) return false;
        ++pos;
      }
      return APart.Value >= 1;
    }
    if (at(pos) == u'[') {
      ++pos;
      if (at(pos) == u'-' || at(pos) == u'+') {
        APart.Negative = at(pos) == u'-';
        ++pos;
      }
      while (IsDigit(at(pos))) {
        APart.Value = APart.Value * 10 + (at(pos) - u'0');
        if (APart.Value >= AMaxNumber) return false;
        ++pos;
      }
      if (at(pos) != u']') return false;
      ++pos;
    }
    // A letter with neither a number nor a bracket is a relative part with offset 0.
    return true;
  };
  Part row, column;
  if (at(pos) == u'R') {
    ++pos;
    if (!readPart(row, dxSpreadSheetMaxRowCount)) return false;
  }
  if (at(pos) == u'C') {
    ++pos;
    if (!readPart(column, dxSpreadSheetMaxColumnCount)) return false;
  }
  if (!row.Present && !column.Present) return false;
  // Refuses names that merely start like a reference: in "ROUND" the "R" is read as a row part,
  // but the "O" after it cannot follow a complete one.
  if (!isTerminator(at(pos)) && pos < finish) return false;
  // Only an absolute number is converted from counting at 1 to counting at 0; a relative offset is
  // stored as written.
  ARow = MakeReference(row.Absolute ? row.Value - 1 : row.Value, row.Negative, row.Absolute, !row.Present);
  AColumn = MakeReference(column.Absolute ? column.Value - 1 : column.Value, column.Negative, column.Absolute,
                          !column.Present);
  APos = pos;
  return true;
}

// --- TdxSpreadSheetColumnReferences ---------------------------------------------------------

String TdxSpreadSheetColumnReferences::NameByIndex(int32_t AIndex, bool AR1C1ReferenceStyle) {
  if (AR1C1ReferenceStyle) return platform::IntToStr(static_cast<int64_t>(AIndex) + 1);
  String result;
  int64_t index = AIndex;
  if (index < 0) return result;
  for (;;) {
    // Letters are found from right to left. There is no letter for zero, hence the - 1 when moving
    // to the next place: index 27 gives "B", then 27 / 26 - 1 = 0 gives "A", so the name is "AB".
    // Index 701 gives "ZZ".
    result.insert(result.begin(), static_cast<Char>(u'A' + index % 26));
    if (index <= 25) break;
    index = index / 26 - 1;
  }
  return result;
}

bool TdxSpreadSheetColumnReferences::TryIndexByName(const String& AName, int32_t& AIndex,
                                                    bool AR1C1ReferenceStyle) {
  // In the R1C1 style a column name is its plain number counted from 1. AIndex is written only on
  // success, in both styles.
  if (AR1C1ReferenceStyle) {
    int32_t value = 0;
    if (!platform::TryStrToInt(AName, value) || value < 1 || value > dxSpreadSheetMaxColumnCount)
      return false;
    AIndex = value - 1;
    return true;
  }
  TdxSpreadSheetReference row, column;
  if (!dxSpreadSheetReferences::ParseReferenceParts(AName, false, row, column)) return false;
  // The name must be a column alone: "AB" gives 27, while "AB3" has a row and "3" has no column,
  // so both are refused.
  if (!row.IsAllItems() || column.IsAllItems()) return false;
  AIndex = column.Offset();
  return true;
}

int32_t TdxSpreadSheetColumnReferences::IndexByName(const String& AName, bool AR1C1ReferenceStyle) {
  int32_t index = -1;
  return TryIndexByName(AName, index, AR1C1ReferenceStyle) ? index : -1;
}

// --- TdxSpreadSheetReferenceAsString --------------------------------------------------------

void TdxSpreadSheetReferenceAsString::Build(String& ABuffer, StringView AReference,
                                            const TdxSpreadSheetReference& ARow,
                                            const TdxSpreadSheetReference& AColumn, int32_t ARowOrigin,
                                            int32_t AColumnOrigin, bool AR1C1ReferenceStyle) {
  ABuffer.append(AReference);
  const int32_t r = ARow.ActualValue(ARowOrigin);
  const int32_t c = AColumn.ActualValue(AColumnOrigin);
  // One lost part makes the whole cell an error, written after any sheet prefix. An all-items part
  // does not get here, as its actual value is dxSpreadSheetMaxInt.
  if (r < 0 || c < 0) {
    ABuffer += platform::GetResourceString(serRefError);
    return;
  }
  if (AR1C1ReferenceStyle) {
    auto writePart = [&](const TdxSpreadSheetReference& APart, Char ALetter, int32_t AActual) {
      if (APart.IsAllItems()) return;
      ABuffer += ALetter;
      if (APart.IsAbsolute()) {
        // An absolute part is written as a number counted from 1, a relative one as its stored
        // offset, and a relative offset of 0 as the letter alone. Row index 2 becomes "R3" and
        // offset -2 becomes "R[-2]".
        ABuffer += platform::IntToStr(static_cast<int64_t>(AActual) + 1);
      } else if (APart.Offset() != 0) {
        ABuffer += u'[';
        ABuffer += platform::IntToStr(APart.Offset());
        ABuffer += u']';
      }
    };
    writePart(ARow, u'R', r);
    writePart(AColumn, u'C', c);
    return;
  }
  // The A1 style shows the position reached from the origin, so the same relative part reads
  // differently in another formula cell. "$" is the only trace of an absolute part.
  if (!AColumn.IsAllItems()) {
    if (AColumn.IsAbsolute()) ABuffer += u'$';
    ABuffer += TdxSpreadSheetColumnReferences::NameByIndex(c, false);
  }
  if (!ARow.IsAllItems()) {
    if (ARow.IsAbsolute()) ABuffer += u'$';
    ABuffer += platform::IntToStr(static_cast<int64_t>(r) + 1);
  }
}

void TdxSpreadSheetReferenceAsString::Build(String& ABuffer, StringView AReference, const TRect& AArea,
                                            int32_t ARowOrigin, int32_t AColumnOrigin,
                                            bool AR1C1ReferenceStyle) {
  TdxSpreadSheetReference row =
      TdxSpreadSheetReference::Create(AArea.Top, ARowOrigin, dxSpreadSheetMaxRowIndex);
  TdxSpreadSheetReference column =
      TdxSpreadSheetReference::Create(AArea.Left, AColumnOrigin, dxSpreadSheetMaxColumnIndex);
  // A rectangle of one cell is written as a single reference without a colon.
  if (AArea.Top == AArea.Bottom && AArea.Left == AArea.Right) {
    Build(ABuffer, AReference, row, column, ARowOrigin, AColumnOrigin, AR1C1ReferenceStyle);
    return;
  }
  TdxSpreadSheetReference row2 =
      TdxSpreadSheetReference::Create(AArea.Bottom, ARowOrigin, dxSpreadSheetMaxRowIndex);
  TdxSpreadSheetReference column2 =
      TdxSpreadSheetReference::Create(AArea.Right, AColumnOrigin, dxSpreadSheetMaxColumnIndex);
  BuildArea(ABuffer, AReference, row, column, StringView(), row2, column2, ARowOrigin, AColumnOrigin,
            AR1C1ReferenceStyle);
}

void TdxSpreadSheetReferenceAsString::BuildArea(String& ABuffer, StringView AReference,
                                                const TdxSpreadSheetReference& ARow,
                                                const TdxSpreadSheetReference& AColumn,
                                                StringView AReference2, const TdxSpreadSheetReference& ARow2,
                                                const TdxSpreadSheetReference& AColumn2, int32_t ARowOrigin,
                                                int32_t AColumnOrigin, bool AR1C1ReferenceStyle) {
  TdxSpreadSheetReference row = ARow, column = AColumn, row2 = ARow2, column2 = AColumn2;
  // When the second row stands for all rows and the first is row 0, the first is dropped too, so
  // the text reads "A:C" and not "A1:C". The next test does the same for columns.
  if (row2.IsAllItems() && !row.IsError() && row.ActualValue(ARowOrigin) == 0)
    row = TdxSpreadSheetReference::AllItems();
  if (column2.IsAllItems() && !column.IsError() && column.ActualValue(AColumnOrigin) == 0)
    column = TdxSpreadSheetReference::AllItems();
  // A whole sheet would have no text left on either side of the colon, so its corners are written
  // out. The limit dxSpreadSheetMaxInt keeps Create from marking the last row and column as all
  // items again.
  if (row.IsAllItems() && column.IsAllItems() && row2.IsAllItems() && column2.IsAllItems()) {
    row = TdxSpreadSheetReference::Create(0, ARowOrigin, dxSpreadSheetMaxInt);
    column = TdxSpreadSheetReference::Create(0, AColumnOrigin, dxSpreadSheetMaxInt);
    row2 = TdxSpreadSheetReference::Create(dxSpreadSheetMaxRowIndex, ARowOrigin, dxSpreadSheetMaxInt);
    column2 =
        TdxSpreadSheetReference::Create(dxSpreadSheetMaxColumnIndex, AColumnOrigin, dxSpreadSheetMaxInt);
  }
  String first, second;
  Build(first, AReference, row, column, ARowOrigin, AColumnOrigin, AR1C1ReferenceStyle);
  Build(second, AReference2, row2, column2, ARowOrigin, AColumnOrigin, AR1C1ReferenceStyle);
  ABuffer += first;
  // "R1:R1" is "R1"; a lost area ("C[-2]" from column A) stays "#REF!:#REF!", which one "#REF!",
  // a lost cell, is not.
  const bool lost = row.ActualValue(ARowOrigin) < 0 || column.ActualValue(AColumnOrigin) < 0 ||
                    row2.ActualValue(ARowOrigin) < 0 || column2.ActualValue(AColumnOrigin) < 0;
  if (AR1C1ReferenceStyle && !lost && (AReference2.empty() || AReference2 == AReference) &&
      StringView(second).substr(AReference2.size()) == StringView(first).substr(AReference.size()))
    return;
  ABuffer += u':';
  ABuffer += second;
}

String TdxSpreadSheetReferenceAsString::BuildViewReference(const TdxSpreadSheetCustomView* AView) {
  // No sheet gives an empty prefix, so the reference is written without one.
  if (AView == nullptr) return String();
  return BuildViewReference(AView->Caption(), AView->IsCaptionTextDelimited() ? TdxDefaultBoolean::bTrue
                                                                              : TdxDefaultBoolean::bFalse);
}

// Only bFalse leaves the name bare; bTrue and bDefault both quote it. An empty name gives no text
// at all, not even the "!".
String TdxSpreadSheetReferenceAsString::BuildViewReference(const String& AViewName,
                                                           TdxDefaultBoolean AIsDelimited) {
  if (AViewName.empty()) return String();
  // Inner apostrophes are doubled so that the name reads back as it was (dxUnquoteSheetName).
  String result = AIsDelimited == TdxDefaultBoolean::bFalse ? AViewName : dxQuoteSheetName(AViewName);
  result += u'!';
  return result;
}

String TdxSpreadSheetReferenceAsString::BuildViewRangeReference(const TdxSpreadSheetCustomView* AFirst,
                                                                const TdxSpreadSheetCustomView* ALast) {
  // One sheet, or a missing last sheet, is written as a plain prefix of the first; a missing first
  // sheet gives no prefix.
  if (AFirst == nullptr || ALast == nullptr || AFirst == ALast) return BuildViewReference(AFirst);
  // One pair of quotes encloses the whole range, as in 'Jan 1:Mar 1'!, so a single name that needs
  // quotes is enough to quote both.
  const bool delimited = AFirst->IsCaptionTextDelimited() || ALast->IsCaptionTextDelimited();
  return BuildViewReference(AFirst->Caption() + u":" + ALast->Caption(),
                            delimited ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
}

bool TdxSpreadSheetReferenceAsString::CheckIfViewNameMustBeEscaped(StringView AName, StringView ABreakChars) {
  return std::any_of(AName.begin(), AName.end(),
                     [&](Char C) { return ABreakChars.find(C) != StringView::npos; });
}

// Encloses the name and doubles each apostrophe inside: It's becomes 'It''s'.
String dxQuoteSheetName(StringView AName) {
  String result(1, u'\'');
  for (Char c : AName) {
    if (c == u'\'') result += u'\'';
    result += c;
  }
  result += u'\'';
  return result;
}

// Reverses dxQuoteSheetName. Text that lacks an apostrophe at either end is returned unchanged,
// and the size test keeps a lone apostrophe from serving as both ends.
String dxUnquoteSheetName(StringView AText) {
  if (AText.size() < 2 || AText.front() != u'\'' || AText.back() != u'\'') return String(AText);
  String result;
  const StringView inner = AText.substr(1, AText.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    result += inner[i];
    // Skips the second apostrophe of a pair, so two become one and four become two.
    if (inner[i] == u'\'' && i + 1 < inner.size() && inner[i + 1] == u'\'') ++i;
  }
  return result;
}

// --- TdxSpreadSheetReferencePath ------------------------------------------------------------

TdxSpreadSheetReferencePath::TdxSpreadSheetReferencePath(int32_t ARow, int32_t AColumn,
                                                         const TdxSpreadSheetCustomView* ASheet)
    : Row(ARow), Column(AColumn), Sheet(ASheet) {}

// Each step detaches the rest of the chain before the current node is destroyed, so that node's
// own destructor finds nothing to unlink.
TdxSpreadSheetReferencePath::~TdxSpreadSheetReferencePath() {
  // Unlinks the chain iteratively so that a long chain cannot exhaust the stack.
  std::unique_ptr<TdxSpreadSheetReferencePath> next = std::move(Next);
  while (next) next = std::move(next->Next);
}

// Appends at the end, walking the chain from this node, so the cost grows with its length.
void TdxSpreadSheetReferencePath::Add(int32_t ARow, int32_t AColumn, const TdxSpreadSheetCustomView* ASheet) {
  TdxSpreadSheetReferencePath* last = this;
  while (last->Next) last = last->Next.get();
  last->Next = std::make_unique<TdxSpreadSheetReferencePath>(ARow, AColumn, ASheet);
}

// Removes the last node, and only if it matches all three values; otherwise the chain stays as it
// is. Add and Remove therefore have to be paired in reverse order, like a stack. The node it is
// called on is never removed.
void TdxSpreadSheetReferencePath::Remove(int32_t ARow, int32_t AColumn,
                                         const TdxSpreadSheetCustomView* ASheet) {
  TdxSpreadSheetReferencePath* previous = this;
  if (!previous->Next) return;
  while (previous->Next->Next) previous = previous->Next.get();
  TdxSpreadSheetReferencePath* last = previous->Next.get();
  if (last->Row == ARow && last->Column == AColumn && last->Sheet == ASheet) previous->Next.reset();
}

// Describes this node alone, not the nodes after it: row 2 and column 1 give "B3" behind the sheet
// prefix.
String TdxSpreadSheetReferencePath::ToString() const {
  return TdxSpreadSheetReferenceAsString::BuildViewReference(Sheet) +
         TdxSpreadSheetColumnReferences::NameByIndex(Column, false) +
         platform::IntToStr(static_cast<int64_t>(Row) + 1);
}

// --- helpers --------------------------------------------------------------------------------

namespace dxSpreadSheetReferences {

// Accepts either case and requires the reference to fill the whole text, so "A1+" fails although
// the parser could read "A1". The results are written only on success.
bool ParseReferenceParts(StringView AText, bool AR1C1, TdxSpreadSheetReference& ARow,
                         TdxSpreadSheetReference& AColumn) {
  String text(AText);
  for (Char& c : text) c = platform::text::AsciiUpperCase(c);
  int32_t pos = 0;
  TdxSpreadSheetReference row, column;
  if (!TdxSpreadSheetReferenceParser::Parse(text, AR1C1, pos, static_cast<int32_t>(text.size()), row,
                                            column) ||
      pos != static_cast<int32_t>(text.size()))
    return false;
  ARow = row;
  AColumn = column;
  return true;
}

// Returns stored offsets, which in the A1 style are indexes counted from 0. A relative R1C1 part
// gives its distance instead: "R[-2]C" returns -2 and 0. A missing part is returned as
// dxSpreadSheetMaxInt.
bool TryParseCellReference(StringView AText, bool AR1C1, int32_t& ARowIndex, int32_t& AColumnIndex) {
  TdxSpreadSheetReference row, column;
  if (!ParseReferenceParts(AText, AR1C1, row, column)) return false;
  ARowIndex = row.IsAllItems() ? dxSpreadSheetMaxInt : row.Offset();
  AColumnIndex = column.IsAllItems() ? dxSpreadSheetMaxInt : column.Offset();
  return true;
}

bool TryParseAreaReference(StringView AText, bool AR1C1, TRect& AArea) {
  const size_t colon = AText.find(u':');
  if (colon == StringView::npos) {
    int32_t row = 0, column = 0;
    if (!TryParseCellReference(AText, AR1C1, row, column)) return false;
    AArea = TRect{column, row, column, row};
    return true;
  }
  TRect area;
  if (!TryParseCellReference(AText.substr(0, colon), AR1C1, area.Top, area.Left) ||
      !TryParseCellReference(AText.substr(colon + 1), AR1C1, area.Bottom, area.Right))
    return false;
  // A missing part means all rows or columns, so at the first corner it has to become 0, while at
  // the second it stays at the maximum. "B:C" gives columns 1 to 2 and rows from 0 to
  // dxSpreadSheetMaxInt.
  if (area.Left == dxSpreadSheetMaxInt) area.Left = 0;
  if (area.Top == dxSpreadSheetMaxInt) area.Top = 0;
  if (area.Right < 0) area.Right = dxSpreadSheetMaxInt;
  AArea = area;
  return true;
}

// Takes the A1 style only. On failure both indexes are -1, so testing one of them is enough.
void ParseCellReference(StringView AText, int32_t& AColumn, int32_t& ARow) {
  if (!TryParseCellReference(AText, false, ARow, AColumn)) {
    AColumn = -1;
    ARow = -1;
  }
}

TRect ParseAreaReference(StringView AText) {
  TRect area;
  return TryParseAreaReference(AText, false, area) ? area : cxInvalidRect;
}

String AreaToReferenceText(const TRect& AArea, bool AR1C1, uint32_t AOptions, const String& AViewName) {
  String result;
  if ((AOptions & static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croSheetName)) != 0)
    result = TdxSpreadSheetReferenceAsString::BuildViewReference(AViewName, TdxDefaultBoolean::bDefault);
  // Origin -1 makes Build create an absolute part, and origin 0 a relative one whose offset equals
  // the index. Row 2 and column 1 are thus written "B3" without options and "$B$3" with both.
  const int32_t columnOrigin =
      (AOptions & static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteColumn)) != 0 ? -1 : 0;
  const int32_t rowOrigin =
      (AOptions & static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteRow)) != 0 ? -1 : 0;
  TdxSpreadSheetReferenceAsString::Build(result, StringView(), AArea, rowOrigin, columnOrigin, AR1C1);
  return result;
}

// The origins are the formula's position here, and a negative one again gives an absolute part.
String AreaToReferenceTextNoSheet(const TRect& AArea, bool AR1C1, int32_t ARowOrigin, int32_t AColumnOrigin) {
  String result;
  TdxSpreadSheetReferenceAsString::Build(result, StringView(), AArea, ARowOrigin, AColumnOrigin, AR1C1);
  return result;
}

bool IsFormulaText(StringView AText) { return !AText.empty() && AText.front() == u'='; }

bool AreaContainsCell(const TRect& AArea, int32_t ARow, int32_t AColumn) {
  return AArea.Left <= AColumn && AColumn <= AArea.Right && AArea.Top <= ARow && ARow <= AArea.Bottom;
}

// An area wholly outside the sheet comes back inverted: columns -5 to -2 become 0 to -2. Callers
// can detect this by comparing the ends.
TRect ClampAreaToSheet(const TRect& AArea) {
  return TRect{std::max(AArea.Left, 0), std::max(AArea.Top, 0),
               std::min(AArea.Right, dxSpreadSheetMaxColumnIndex),
               std::min(AArea.Bottom, dxSpreadSheetMaxRowIndex)};
}

// Bounds are inclusive, so areas that share a single row or column do intersect. AResult is
// written in both cases and is inverted when the function returns false.
bool IntersectAreas(const TRect& A, const TRect& B, TRect& AResult) {
  AResult = TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
  return AResult.Right >= AResult.Left && AResult.Bottom >= AResult.Top;
}

// The test is >= because a parsed "A:C" has dxSpreadSheetMaxInt as its bottom, while a clamped
// area ends at the last row index.
bool IsEntireColumnArea(const TRect& AArea) {
  return AArea.Top == 0 && AArea.Bottom >= dxSpreadSheetMaxRowIndex;
}
bool IsEntireRowArea(const TRect& AArea) {
  return AArea.Left == 0 && AArea.Right >= dxSpreadSheetMaxColumnIndex;
}

}  // namespace dxSpreadSheetReferences
