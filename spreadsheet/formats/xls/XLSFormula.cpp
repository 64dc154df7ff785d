/*
 * Translates formulas between the binary token arrays of a workbook and their text or token tree.
 * The reader runs the postfix tokens over a stack of text pieces, where each piece carries its
 * precedence and depth, and succeeds when exactly one piece is left. The writer walks the parsed
 * tree and appends token bytes to FData and the values of array constants to FExtra. Both sides
 * must agree on token numbers, field order, blank records and the order of array constants, so a
 * change to one usually needs its counterpart in the other. Failure is reported by false, not by
 * an exception.
 */
#include "spreadsheet/formats/xls/XLSFormula.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/formats/xls/XLSTypes.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaOperations.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

using Op = TdxSpreadSheetFormulaOperation;

// Operator precedence of formula text, higher binds tighter; operands are 100. A union written
// with the list separator is a list of whole expressions, looser than every operator: kList.
constexpr int32_t kAtom = 100, kUnary = 9, kPercent = 8, kList = 1;

// The numbers only matter relative to each other and to the constants above. Unary signs (9) stand
// above power (7), so a negated operand of a power stays "-2^2", while the negation of a power
// becomes "-(2^2)".
int32_t BinaryPrecedence(Op AOperation) {
  switch (AOperation) {
    case Op::opRange:
      return 12;
    case Op::opIsect:
      return 11;
    case Op::opUnion:
      return 10;
    case Op::opPower:
      return 7;
    case Op::opMul:
    case Op::opDiv:
      return 6;
    case Op::opAdd:
    case Op::opSub:
      return 5;
    case Op::opConcat:
      return 4;
    default:
      return 3;  // comparisons
  }
}

String Parenthesize(const String& AText) { return u"(" + AText + u")"; }

uint16_t Word(const uint8_t* AData) { return static_cast<uint16_t>(AData[0] | (AData[1] << 8)); }

// Takes zero-based coordinates: row 4 with an absolute row ends in "$5". The row is widened before
// the addition.
String CellText(int32_t ARow, bool ARowAbsolute, int32_t AColumn, bool AColumnAbsolute) {
  String result;
  if (AColumnAbsolute) result += u'$';
  result += dxSpreadSheetColumnName(AColumn);
  if (ARowAbsolute) result += u'$';
  result += platform::IntToStr(int64_t{ARow} + 1);
  return result;
}

// A coordinate of a reference token: the value and whether it is absolute; false when it falls
// outside the grid (a shared formula moved past an edge).
struct TCoordinate {
  int32_t Value;
  bool Absolute;
};

}  // namespace

// --- TdxXLSFormulaReader --------------------------------------------------------------------

TdxXLSFormulaReader::TdxXLSFormulaReader(IdxXLSFormulaReaderContext& AContext, int32_t AAnchorRow,
                                         int32_t AAnchorColumn)
    : FContext(AContext), FAnchorRow(AAnchorRow), FAnchorColumn(AAnchorColumn) {}

// An empty stack means that the tokens ask for more operands than they gave; callers turn the
// false into a failed Read.
bool TdxXLSFormulaReader::Pop(TItem& AItem) {
  if (FStack.empty()) return false;
  AItem = std::move(FStack.back());
  FStack.pop_back();
  return true;
}

String TdxXLSFormulaReader::Reference(uint16_t ARow, uint16_t AColumnField, bool ARelativeOffsets) const {
  // The two top bits of the column field mark the row and the column as relative; the low 14 bits
  // are the column itself.
  const bool rowRelative = (AColumnField & 0x8000) != 0, columnRelative = (AColumnField & 0x4000) != 0;
  int32_t row = ARow, column = AColumnField & 0x3FFF;
  if (ARelativeOffsets) {
    // With offsets, a relative row field is a signed distance from the anchor: 0xFFFE at anchor
    // row 10 is row 8, written as 9. An absolute part is still a plain coordinate.
    if (rowRelative) row = FAnchorRow + static_cast<int16_t>(ARow);
    if (columnRelative) {
      column = FAnchorColumn + static_cast<int8_t>(AColumnField & 0xFF);
      // Columns wrap round the 256-column grid: anchor column 2 with offset -3 gives -1, then 255.
      // Rows are not wrapped; a row outside the grid gives the empty text below, which callers
      // turn into a reference error.
      if (column >= 256) column -= 256;
      if (column < 0) column += 256;
    }
  }
  if (row < 0 || row > dxXLS::MaxRow || column < 0 || column > dxXLS::MaxColumn) return String();
  return CellText(row, !rowRelative, column, !columnRelative);
}

bool TdxXLSFormulaReader::Read(const uint8_t* ATokens, int64_t ASize, const uint8_t* AExtra,
                               int64_t AExtraSize, String& AText) {
  // AText is assigned at the very end, so a caller's text is untouched when this returns false.
  // ATokens and AExtra are walked with bounds checks, since the sizes inside the tokens come from
  // the file.
  const TdxSpreadSheetFormatSettings& settings = FContext.FormatSettings();
  const String listSeparator(1, settings.ListSeparator());
  // A read that failed midway leaves its pieces behind, so the stack is emptied before use.
  FStack.clear();
  const uint8_t* p = ATokens;
  const uint8_t* const end = ATokens + ASize;
  int32_t arrays = 0;
  // Compares with the bytes that remain rather than moving the pointer, so a large count cannot
  // carry it past the end. Each token with data asks this before it reads.
  auto need = [&](int64_t ACount) { return end - p >= ACount; };
  // Text over the length limit can never make a formula: reading stops there, so a long token
  // array costs no more than the limit.
  bool tooLong = false;
  // The blanks of space attributes wait for the piece they stand before: the next token's text,
  // or the ")" of the function or parenthesis that follows.
  String leading, closing;
  // Hands the blanks over and empties the store, so that a run of blanks is used once. A
  // moved-from string has no fixed content, hence the clear.
  auto take = [](String& ABlanks) {
    String blanks = std::move(ABlanks);
    ABlanks.clear();
    return blanks;
  };
  // Blanks still waiting go in front of the new text. Operators and calls that want them elsewhere
  // must take them before they call push.
  auto push = [&](String AText, int32_t APrecedence = kAtom, int32_t ADepth = 0) {
    AText.insert(0, take(leading));
    tooLong = tooLong || static_cast<int64_t>(AText.size()) > dxSpreadSheetMaxFormulaLength;
    FStack.push_back({std::move(AText), APrecedence, ADepth});
  };
  // A reference or name that stands for nothing valid.
  auto pushRefError = [&] {
    push(dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecRefErr));
  };
  // Function arguments: the top ACount items, in the order they were pushed.
  auto callText = [&](const String& AName, int32_t ACount, String& AText, int32_t& ADepth) {
    // The count comes from the file or from the function's description and may exceed what was
    // pushed.
    if (ACount < 0 || static_cast<size_t>(ACount) > FStack.size()) return false;
    String text = AName + u"(";
    ADepth = 0;
    const size_t first = FStack.size() - static_cast<size_t>(ACount);
    for (size_t i = first; i < FStack.size(); ++i) {
      if (i > first) text += listSeparator;
      // A union inside an argument list needs its own parentheses: its operator is the separator.
      const bool isUnion =
          FStack[i].Precedence == BinaryPrecedence(Op::opUnion) || FStack[i].Precedence == kList;
      text += isUnion ? Parenthesize(FStack[i].Text) : FStack[i].Text;
      ADepth = std::max(ADepth, FStack[i].Depth);
    }
    // Removes the arguments; the caller then pushes the finished call as one piece in their place.
    FStack.resize(first);
    // Leading blanks belong before the function name and closing ones before its ")". Both are
    // consumed here, so the push that follows adds nothing.
    AText = take(leading) + text + take(closing) + u")";
    ++ADepth;
    // A call is one level deeper than its deepest argument. The limit bounds how deeply the text
    // nests for whoever parses it.
    return ADepth <= MaxDepth;
  };
  auto functionName = [&](const TdxSpreadSheetFunctionInfo& AInfo) {
    return AInfo.NamePtr != nullptr ? settings.GetFunctionName(*AInfo.NamePtr) : AInfo.Name;
  };

  while (p < end) {
    // push can only note that a text is too long; the loop stops at the next token, and the check
    // after the loop covers the last one.
    if (tooLong) return false;
    const uint8_t id = *p++;
    // From 0x20 on, two bits of the number hold the operand class, which text does not show. They
    // are folded away, so 0x24, 0x44 and 0x64 are all handled as 0x24.
    const uint8_t base = id >= 0x20 ? static_cast<uint8_t>((id & 0x1F) | 0x20) : id;
    switch (base) {
      case 0x01:  // a reference to a shared or array formula: read by the caller
      case 0x02:  // a data table: not expressible as text
        return false;
      case 0x03:
      case 0x04:
      case 0x05:
      case 0x06:
      case 0x07:
      case 0x08:
      case 0x09:
      case 0x0A:
      case 0x0B:
      case 0x0C:
      case 0x0D:
      case 0x0E:
      case 0x0F:
      case 0x10:
      case 0x11: {
        // The operation enum runs in token order, three below the token number; the writer adds
        // the 3 again.
        const Op operation = static_cast<Op>(id - 3);
        TItem right, left;
        // The right operand was pushed last and so comes off first.
        if (!Pop(right) || !Pop(left)) return false;
        const int32_t depth = std::max(left.Depth, right.Depth) + 1;
        if (depth > MaxDepth) return false;
        if (operation == Op::opUnion && settings.Operation(operation) == listSeparator) {
          // "A1/B1,C1": a union written with the list separator reads back as a list, whose items
          // are whole expressions; parentheses around an item would be text nobody typed. An
          // operator or argument list around the union encloses it instead.
          push(left.Text + take(leading) + listSeparator + right.Text, kList, depth);
          break;
        }
        const int32_t precedence = BinaryPrecedence(operation);
        // Operators group from the left, so an equal precedence needs parentheses on the right
        // side only: a-b-c stays as it is, but a minus the result of b-c becomes "a-(b-c)".
        String text = left.Precedence < precedence ? Parenthesize(left.Text) : left.Text;
        // The blanks waiting here were typed before the operator. Left to push, they would move to
        // the front of the left operand.
        text += take(leading) + settings.Operation(operation);
        text += right.Precedence <= precedence ? Parenthesize(right.Text) : right.Text;
        push(std::move(text), precedence, depth);
        break;
      }
      case 0x12:
      case 0x13:
      case 0x14: {
        TItem operand;
        if (!Pop(operand)) return false;
        const int32_t depth = operand.Depth + 1;
        if (depth > MaxDepth) return false;
        // The percent sign follows its operand, so waiting blanks go between the two; for a sign
        // they go in front, which push does.
        if (id == 0x14)
          push((operand.Precedence < kPercent ? Parenthesize(operand.Text) : operand.Text) + take(leading) +
                   u"%",
               kPercent, depth);
        else
          push(String(id == 0x12 ? u"+" : u"-") +
                   (operand.Precedence < kUnary ? Parenthesize(operand.Text) : operand.Text),
               kUnary, depth);
        break;
      }
      case 0x15: {
        TItem operand;
        if (!Pop(operand)) return false;
        if (operand.Depth + 1 > MaxDepth) return false;
        // A parenthesis that was typed has its own token, and the result counts as an atom, so an
        // operator around it does not add a second pair.
        push(u"(" + operand.Text + take(closing) + u")", kAtom, operand.Depth + 1);
        break;
      }
      case 0x16:
        // A missing argument is an empty piece. It keeps its place on the stack, so "IF(A1,,2)"
        // still has three arguments.
        push(String());
        break;
      case 0x17: {
        if (!need(2)) return false;
        // The count is in characters, and bit 0 of the second byte says whether a character takes
        // two bytes or one. Single bytes are widened as they are.
        const int64_t count = p[0];
        const bool wide = (p[1] & 1) != 0;
        p += 2;
        if (!need(count * (wide ? 2 : 1))) return false;
        String text(static_cast<size_t>(count), Char(0));
        for (int64_t i = 0; i < count; ++i)
          text[static_cast<size_t>(i)] = wide ? static_cast<Char>(p[2 * i] | (p[2 * i + 1] << 8)) : p[i];
        p += count * (wide ? 2 : 1);
        push(dxSpreadSheetQuoteText(text));
        break;
      }
      case 0x19: {
        if (!need(3)) return false;
        const uint8_t options = p[0];
        if ((options & 0x04) != 0) {  // choose: a jump table follows
          // The table has one entry more than the count, two bytes each. It steers evaluation and
          // adds nothing to the text, so it is skipped whole.
          const int64_t count = Word(p + 1);
          p += 3;
          if (!need((count + 1) * 2)) return false;
          p += (count + 1) * 2;
        } else if ((options & 0x40) != 0) {  // blanks: spaces or line breaks, before a piece or a ")"
          // Even kinds are spaces and odd ones line breaks; 0 to 3 go before the next piece, 4 and
          // 5 before a ")". The bytes 19 40 05 02 thus put two line breaks before the next closing
          // parenthesis. Higher kinds are dropped.
          const uint8_t kind = p[1];
          const String blanks(p[2], kind % 2 == 0 ? u' ' : u'\n');
          p += 3;
          if (kind <= 3)
            leading += blanks;
          else if (kind <= 5)
            closing += blanks;
        } else {
          // Other attributes add no text. The sum form takes the piece on top as its argument, as
          // a call of function 4 would.
          p += 3;
          if ((options & 0x10) != 0 && (options & 0x40) == 0) {  // a sum of one argument
            TdxSpreadSheetFunctionInfo* sum = GetSpreadSheetFunctionsRepository().GetInfoByID(4);
            String text;
            int32_t depth;
            if (sum == nullptr || !callText(functionName(*sum), 1, text, depth)) return false;
            push(std::move(text), kAtom, depth);
          }
        }
        break;
      }
      case 0x1C:
        if (!need(1)) return false;
        push(dxSpreadSheetUtils::ErrorCodeToString(XLSErrorToErrorCode(*p++)));
        break;
      case 0x1D:
        if (!need(1)) return false;
        push(*p++ != 0 ? u"TRUE" : u"FALSE");
        break;
      case 0x1E:
        // An unsigned word, 0 to 65535; other numbers come as the eight-byte token.
        if (!need(2)) return false;
        push(platform::IntToStr(Word(p)));
        p += 2;
        break;
      case 0x1F: {
        if (!need(8)) return false;
        double value;
        // Copied byte by byte, as a number inside the token array need not be aligned.
        std::memcpy(&value, p, 8);
        p += 8;
        push(dxSpreadSheetFloatToConstantText(value, settings));
        break;
      }
      case 0x20:  // array constant: its values follow the tokens
        if (!need(7)) return false;
        p += 7;
        // One private-use character stands for the constant until the whole text is built, because
        // the values lie behind the tokens. Operands keep their token order in the text, so the
        // pass after the loop can take the arrays one after another.
        push(String(1, static_cast<Char>(0xE000 + std::min(arrays++, 0x17FF))));
        break;
      case 0x21: {
        if (!need(2)) return false;
        // This token has no argument count of its own; it is taken from the function's
        // description, and without one the formula cannot be read.
        TdxSpreadSheetFunctionInfo* info = GetSpreadSheetFunctionsRepository().GetInfoByID(Word(p));
        p += 2;
        if (info == nullptr || !info->ParamInfo) return false;
        int32_t count = 0;
        TdxSpreadSheetFunctionParamKindInfo kinds;
        info->ParamInfo(count, kinds);
        String text;
        int32_t depth;
        if (!callText(functionName(*info), count, text, depth)) return false;
        push(std::move(text), kAtom, depth);
        break;
      }
      case 0x22: {
        if (!need(3)) return false;
        // The low seven bits are the argument count and the low 15 bits of the next word the
        // function number; the bits above them are masked off.
        const int32_t count = p[0] & 0x7F;
        const uint16_t number = Word(p + 1) & 0x7FFF;
        p += 3;
        String text;
        int32_t depth;
        if (number == 255) {  // called by name: the name is the first operand
          // The count includes the name: 3 means a name and two arguments, with the name third
          // from the top.
          if (count < 1 || static_cast<size_t>(count) > FStack.size()) return false;
          const String name = FStack[FStack.size() - static_cast<size_t>(count)].Text;
          if (!callText(name, count - 1, text, depth)) return false;
          // callText has removed the arguments, so the name is now on top and goes too.
          FStack.pop_back();
        } else {
          TdxSpreadSheetFunctionInfo* info = GetSpreadSheetFunctionsRepository().GetInfoByID(number);
          if (info == nullptr || !callText(functionName(*info), count, text, depth)) return false;
        }
        push(std::move(text), kAtom, depth);
        break;
      }
      case 0x23:
      case 0x39: {
        const bool external = base == 0x39;
        if (!need(external ? 6 : 4)) return false;
        // The external form has a sheet word in front of the name index; the lookup goes by the
        // index alone.
        if (external) p += 2;
        const int32_t index = Word(p);
        p += 4;
        String name;
        bool isFunction = false;
        // A name that cannot be resolved becomes the name error, so the rest of the formula is
        // still read.
        if (!FContext.NameText(index, external, name, isFunction) || name.empty())
          push(dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecName));
        else
          push(std::move(name));
        break;
      }
      case 0x24:
      case 0x2C: {
        if (!need(4)) return false;
        // The 0x2C form holds distances from the anchor cell, the 0x24 form plain coordinates.
        const String text = Reference(Word(p), Word(p + 2), base == 0x2C);
        p += 4;
        if (text.empty())
          pushRefError();
        else
          push(text);
        break;
      }
      case 0x25:
      case 0x2D: {
        if (!need(8)) return false;
        const uint16_t row1 = Word(p), row2 = Word(p + 2), column1 = Word(p + 4), column2 = Word(p + 6);
        p += 8;
        const bool relative = base == 0x2D;
        String text;
        // The full height of the grid is written as columns ("$A:$C"). This is tested before the
        // full width, so an area covering the whole grid is written by columns. With offsets the
        // fields are distances, and these comparisons would mean nothing.
        if (!relative && row1 == 0 && row2 == dxXLS::MaxRow) {  // whole columns
          text = String((column1 & 0x4000) ? u"" : u"$") + dxSpreadSheetColumnName(column1 & 0xFF) + u":" +
                 ((column2 & 0x4000) ? u"" : u"$") + dxSpreadSheetColumnName(column2 & 0xFF);
        } else if (!relative && (column1 & 0xFF) == 0 &&
                   (column2 & 0xFF) == dxXLS::MaxColumn) {  // whole rows
          text = String((column1 & 0x8000) ? u"" : u"$") + platform::IntToStr(int64_t{row1} + 1) + u":" +
                 ((column2 & 0x8000) ? u"" : u"$") + platform::IntToStr(int64_t{row2} + 1);
        } else {
          // Either corner outside the grid loses the whole area, as the text stays empty.
          const String first = Reference(row1, column1, relative),
                       second = Reference(row2, column2, relative);
          if (!first.empty() && !second.empty()) text = first + u":" + second;
        }
        if (text.empty())
          pushRefError();
        else
          push(std::move(text));
        break;
      }
      case 0x26:
      case 0x27:
      case 0x28:  // the sub-expression's tokens follow and are read as they come
        // Only the fixed part is stepped over; what it announces is ordinary tokens.
        if (!need(6)) return false;
        p += 6;
        break;
      case 0x29:
      case 0x2E:
      case 0x2F:
        if (!need(2)) return false;
        p += 2;
        break;
      case 0x2A:
        if (!need(4)) return false;
        p += 4;
        pushRefError();
        break;
      case 0x2B:  // an area lost whole stays a range: "#REF!:#REF!", as its text was
        if (!need(8)) return false;
        p += 8;
        push(dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecRefErr) + u":" +
             dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecRefErr));
        break;
      case 0x3A:
      case 0x3C: {
        if (!need(6)) return false;
        // Must be read before p moves on. An empty prefix means that the sheet cannot be named,
        // and the result is then a plain reference error.
        const String prefix = FContext.SheetPrefix(Word(p));
        const String text = Reference(Word(p + 2), Word(p + 4), false);
        p += 6;
        if (base == 0x3C && !prefix.empty())  // a lost cell of a known sheet keeps its sheet
          push(prefix + dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecRefErr));
        else if (base == 0x3C || prefix.empty() || text.empty())
          pushRefError();
        else
          push(prefix + text);
        break;
      }
      case 0x3B:
      case 0x3D: {
        if (!need(10)) return false;
        const String prefix = FContext.SheetPrefix(Word(p));
        const uint16_t row1 = Word(p + 2), row2 = Word(p + 4), column1 = Word(p + 6), column2 = Word(p + 8);
        p += 10;
        String text;
        // Same tests as for an area without a sheet, but the fields here are always plain
        // coordinates, so no offset form has to be excluded.
        if (row1 == 0 && row2 == dxXLS::MaxRow) {
          text = String((column1 & 0x4000) ? u"" : u"$") + dxSpreadSheetColumnName(column1 & 0xFF) + u":" +
                 ((column2 & 0x4000) ? u"" : u"$") + dxSpreadSheetColumnName(column2 & 0xFF);
        } else if ((column1 & 0xFF) == 0 && (column2 & 0xFF) == dxXLS::MaxColumn) {  // whole rows
          text = String((column1 & 0x8000) ? u"" : u"$") + platform::IntToStr(int64_t{row1} + 1) + u":" +
                 ((column2 & 0x8000) ? u"" : u"$") + platform::IntToStr(int64_t{row2} + 1);
        } else {
          const String first = Reference(row1, column1, /*ARelativeOffsets=*/false),
                       second = Reference(row2, column2, /*ARelativeOffsets=*/false);
          if (!first.empty() && !second.empty()) text = first + u":" + second;
        }
        const String lost = dxSpreadSheetUtils::ErrorCodeToString(TdxSpreadSheetFormulaErrorCode::ecRefErr);
        if (base == 0x3D && !prefix.empty())  // a lost area of a known sheet: its sheet and the range
          push(prefix + lost + u":" + lost);
        else if (base == 0x3D || prefix.empty() || text.empty())
          pushRefError();
        else
          push(prefix + text);
        break;
      }
      default:
        // The length of an unknown token is unknown as well, so nothing after it could be read.
        return false;
    }
  }
  // More than one piece means operands that no operator joined, and none means an empty formula;
  // both fail.
  if (FStack.size() != 1 || tooLong) return false;
  // Blanks before a ")" that never came: the blanks after a union's last item, ending the formula.
  String text = u"=" + FStack.back().Text + take(closing);
  FStack.clear();
  if (arrays > 0) {
    const uint8_t* extra = AExtra;
    // A negative size counts as no data, and the first array then fails cleanly in ArrayText.
    const uint8_t* extraEnd = AExtra + std::max<int64_t>(AExtraSize, 0);
    for (size_t i = 0; i < text.size(); ++i) {
      const Char c = text[i];
      if (c < 0xE000 || c >= 0xE000 + 0x1800) continue;
      bool ok = true;
      const String array = ArrayText(extra, extraEnd, ok);
      if (!ok) return false;
      text.replace(i, 1, array);
      // Steps over the inserted text, so that characters inside the array's own strings are not
      // taken for placeholders.
      i += array.size() - 1;
    }
  }
  // Placeholders counted as one character each, so the limit is tested again on the expanded text,
  // with its "=".
  if (static_cast<int64_t>(text.size()) > dxSpreadSheetMaxFormulaLength) return false;
  AText = std::move(text);
  return true;
}

String TdxXLSFormulaReader::ArrayText(const uint8_t*& AData, const uint8_t* AEnd, bool& AOk) const {
  // Column count - 1 (byte), row count - 1 (word), then the values row by row.
  const TdxSpreadSheetFormatSettings& settings = FContext.FormatSettings();
  // Stays false on each early return and turns true only once the closing brace is due. AData
  // moves on with the reading, so the next call starts at the next array.
  AOk = false;
  if (AEnd - AData < 3) return String();
  // Sizes are stored less one: bytes 01 02 00 mean 2 columns and 3 rows.
  const int64_t columns = int64_t{AData[0]} + 1, rows = int64_t{Word(AData + 1)} + 1;
  AData += 3;
  String text(1, u'{');
  for (int64_t row = 0; row < rows; ++row) {
    if (row > 0) text += settings.ArraySeparator;
    for (int64_t column = 0; column < columns; ++column) {
      if (column > 0) text += settings.ListSeparator();
      if (AEnd - AData < 1) return String();
      const uint8_t type = *AData++;
      switch (type) {
        case 0x01: {
          if (AEnd - AData < 8) return String();
          double value;
          std::memcpy(&value, AData, 8);
          AData += 8;
          text += dxSpreadSheetFloatToConstantText(value, settings);
          break;
        }
        case 0x02: {
          if (AEnd - AData < 3) return String();
          const int64_t count = Word(AData);
          const bool wide = (AData[2] & 1) != 0;
          AData += 3;
          if (AEnd - AData < count * (wide ? 2 : 1)) return String();
          String value(static_cast<size_t>(count), Char(0));
          for (int64_t i = 0; i < count; ++i)
            value[static_cast<size_t>(i)] =
                wide ? static_cast<Char>(AData[2 * i] | (AData[2 * i + 1] << 8)) : AData[i];
          AData += count * (wide ? 2 : 1);
          text += dxSpreadSheetQuoteText(value);
          break;
        }
        case 0x04:
        case 0x10:
        case 0x00:
          // These kinds take eight bytes whatever they hold, with the value in the first. Kind 0
          // adds no text and leaves an empty item between the separators.
          if (AEnd - AData < 8) return String();
          if (type == 0x04) text += AData[0] != 0 ? u"TRUE" : u"FALSE";
          if (type == 0x10) text += dxSpreadSheetUtils::ErrorCodeToString(XLSErrorToErrorCode(AData[0]));
          AData += 8;
          break;
        default:
          return String();
      }
      // Tested item by item, since the sizes may announce up to 256 by 65536 values.
      if (static_cast<int64_t>(text.size()) > dxSpreadSheetMaxFormulaLength) return String();
    }
  }
  AOk = true;
  return text + u"}";
}

// --- TdxXLSFormulaWriter --------------------------------------------------------------------

namespace {

// Bits, so that RV stands for either class. ClassOf asks for exactly V, which means that RV counts
// with R there.
constexpr uint8_t U = 1, R = 2, V = 4, RV = R | V;

// First is for argument 0, Second for argument 1 and Rest for those after them.
struct TParameterRow {
  uint16_t Function;
  uint8_t First, Second, Rest;
};

// The operand classes of classic functions; a function not listed takes values.
constexpr TParameterRow kParameterRows[] = {
    {0, RV, RV, RV},   {4, RV, RV, RV},   {11, RV, RV, RV},  {12, RV, RV, RV},  {36, RV, RV, RV},
    {37, RV, RV, RV},  {41, RV, RV, RV},  {46, RV, RV, RV},  {49, RV, RV, RV},  {50, RV, RV, RV},
    {51, RV, RV, RV},  {52, RV, RV, RV},  {92, RV, RV, RV},  {169, RV, RV, RV}, {183, RV, RV, RV},
    {191, RV, RV, RV}, {193, RV, RV, RV}, {194, RV, RV, RV}, {227, RV, RV, RV}, {252, RV, RV, RV},
    {269, RV, RV, RV}, {318, RV, RV, RV}, {319, RV, RV, RV}, {320, RV, RV, RV}, {321, RV, RV, RV},
    {322, RV, RV, RV}, {323, RV, RV, RV}, {361, RV, RV, RV}, {362, RV, RV, RV}, {363, RV, RV, RV},
    {364, RV, RV, RV}, {365, RV, RV, RV}, {366, RV, RV, RV}, {367, RV, RV, RV}, {1, V, RV, RV},
    {28, V, RV, RV},   {64, V, RV, RV},   {100, V, RV, RV},  {101, V, RV, RV},  {102, V, RV, RV},
    {150, V, RV, RV},  {152, V, RV, RV},  {153, V, RV, RV},  {177, V, RV, RV},  {192, V, RV, RV},
    {226, V, RV, RV},  {241, V, RV, RV},  {8, R, R, R},      {9, R, R, R},      {29, RV, V, V},
    {324, RV, V, V},   {329, RV, V, V},   {40, R, RV, RV},   {42, R, RV, RV},   {43, R, RV, RV},
    {44, R, RV, RV},   {45, R, RV, RV},   {47, R, RV, RV},   {189, R, RV, RV},  {195, R, RV, RV},
    {196, R, RV, RV},  {199, R, RV, RV},  {235, R, RV, RV},  {53, R, U, U},     {75, R, U, U},
    {90, R, U, U},     {347, R, U, U},    {360, R, U, U},    {55, RV, U, U},    {76, RV, U, U},
    {77, RV, U, U},    {105, RV, U, U},   {106, RV, U, U},   {130, RV, U, U},   {131, RV, U, U},
    {161, RV, U, U},   {78, R, V, V},     {79, V, R, U},     {125, V, R, U},    {170, V, R, U},
    {185, V, R, U},    {80, R, R, U},     {81, V, RV, R},    {84, V, RV, U},    {88, V, RV, U},
    {236, V, RV, U},   {108, R, V, U},    {146, R, V, U},    {346, R, V, U},    {171, V, V, V},
    {216, V, R, V},    {325, RV, V, U},   {326, RV, V, U},   {327, RV, V, U},   {328, RV, V, U},
    {331, RV, V, U},   {344, V, R, R},    {345, R, V, R}};

// Built at the first call and then only read; the language makes the initialisation of a local
// static safe between threads.
const std::unordered_map<int32_t, TParameterRow>& ParameterTable() {
  static const std::unordered_map<int32_t, TParameterRow> table = [] {
    std::unordered_map<int32_t, TParameterRow> result;
    for (const TParameterRow& row : kParameterRows) result.emplace(row.Function, row);
    return result;
  }();
  return table;
}

// Compares the exact type, since a dynamic_cast would also accept the token classes derived from
// it. Wrappers of this plain type hold the arguments of a call.
bool IsParameterWrapper(const TdxSpreadSheetFormulaToken* AToken) {
  return AToken != nullptr && typeid(*AToken) == typeid(TdxSpreadSheetFormulaToken);
}

// A call that the fixed-argument token can hold: the function takes exactly AArguments values.
// Another count ("DAY(1,2)", which the cell shows as an error) takes the variable-argument
// token, whose count a reader pops; the fixed token would leave the extra argument unread.
bool IsFixedArgumentCall(const TdxSpreadSheetFunctionInfo& AInfo, int32_t AArguments) {
  // Without a description the reader could not tell the count from the fixed token, so the
  // variable one is used.
  if (!AInfo.ParamInfo) return false;
  int32_t count = 0;
  TdxSpreadSheetFunctionParamKindInfo kinds;
  AInfo.ParamInfo(count, kinds);
  if (count != AArguments) return false;
  // A parameter of another kind also sends the call to the variable-argument token, even when the
  // count matches.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(kinds.size()); ++i)
    if (kinds[static_cast<size_t>(i)] != TdxSpreadSheetFunctionParamKind::fpkValue &&
        kinds[static_cast<size_t>(i)] != TdxSpreadSheetFunctionParamKind::fpkArray)
      return false;
  return true;
}

}  // namespace

uint8_t TdxXLSFormulaWriter::GetFormulaParameterType(int32_t AFunction, int32_t AParameter) {
  const auto& table = ParameterTable();
  auto it = table.find(AFunction);
  if (it == table.end()) return V;
  // For function 1, listed as V, RV, RV, argument 0 gives V and argument 3 gives RV.
  return AParameter <= 0 ? it->second.First : AParameter == 1 ? it->second.Second : it->second.Rest;
}

int32_t TdxXLSFormulaWriter::SheetTableIndex(const TdxSpreadSheet3DReferenceCustomLink* ALink) const {
  if (ALink == nullptr) return -1;
  // A link over a range of sheets is tested first, as it needs both its ends; other links have one
  // sheet. Callers treat a negative result as a sheet the file does not have.
  if (auto* range = dynamic_cast<const TdxSpreadSheet3DReferenceRangeLink*>(ALink))
    return FContext.SheetRangeIndex(range->ActualData(), range->LastData());
  return FContext.SheetIndex(ALink->ActualData());
}

// AForCell sets the operand class used outside classified arguments. AAbsolute makes WriteCell
// store plain coordinates without the relative bits.
TdxXLSFormulaWriter::TdxXLSFormulaWriter(IdxXLSFormulaWriterContext& AContext, int32_t AAnchorRow,
                                         int32_t AAnchorColumn, bool AForCell, bool AAbsolute)
    : FContext(AContext),
      FAnchorRow(AAnchorRow),
      FAnchorColumn(AAnchorColumn),
      FForCell(AForCell),
      FAbsolute(AAbsolute) {}

// Low byte first, into whatever FData points at. Write sets that pointer and clears it again, and
// the area code diverts it for a while, so this must not be called outside a Write.
void TdxXLSFormulaWriter::Word(uint16_t AValue) {
  FData->push_back(static_cast<uint8_t>(AValue & 0xFF));
  FData->push_back(static_cast<uint8_t>(AValue >> 8));
}

void TdxXLSFormulaWriter::Double(double AValue) {
  uint8_t bytes[8];
  std::memcpy(bytes, &AValue, 8);
  FData->insert(FData->end(), bytes, bytes + 8);
}

// Takes its own target and so works without a running Write. The length is a single byte, hence
// the cut at 255 characters; the 0x01 says that characters take two bytes.
void TdxXLSFormulaWriter::WriteAsString(const String& AText, std::vector<uint8_t>& AData) {
  const size_t count = std::min<size_t>(AText.size(), 255);
  AData.push_back(0x17);
  AData.push_back(static_cast<uint8_t>(count));
  AData.push_back(0x01);
  for (size_t i = 0; i < count; ++i) {
    AData.push_back(static_cast<uint8_t>(AText[i] & 0xFF));
    AData.push_back(static_cast<uint8_t>(AText[i] >> 8));
  }
}

bool TdxXLSFormulaWriter::Write(TdxSpreadSheetFormulaToken* ATokens, std::vector<uint8_t>& AData,
                                std::vector<uint8_t>& AExtra) {
  FData = &AData;
  FExtra = &AExtra;
  FReferencesBeyondGrid = 0;
  // Appends to both vectors without clearing them. When this gives false, the bytes written up to
  // the failure are still there, and the caller has to drop them.
  const bool result = WriteChain(ATokens);
  FData = nullptr;
  FExtra = nullptr;
  return result;
}

void TdxXLSFormulaWriter::Blanks(const String& ABlanks, uint8_t ASpaceKind) {
  size_t at = 0;
  while (at < ABlanks.size()) {
    if (ABlanks[at] == u'\r') {
      ++at;  // a line break is its line feed
      continue;
    }
    const Char c = ABlanks[at];
    size_t count = 0;
    // One record covers a run of the same character, 255 at most: 300 spaces give records of 255
    // and 45. Carriage returns inside a run of line feeds are passed over without being counted.
    while (at < ABlanks.size() && count < 255 && (ABlanks[at] == c || (c == u'\n' && ABlanks[at] == u'\r'))) {
      if (ABlanks[at] == c) ++count;
      ++at;
    }
    Byte(0x19);
    Byte(0x40);
    // The odd number next to the kind marks line breaks, as the reader expects.
    Byte(c == u'\n' ? static_cast<uint8_t>(ASpaceKind + 1) : ASpaceKind);
    Byte(static_cast<uint8_t>(count));
  }
}

bool TdxXLSFormulaWriter::WriteChain(TdxSpreadSheetFormulaToken* AToken) {
  // An operator writes just its own byte, so the siblings must already stand in postfix order. An
  // empty chain succeeds and writes nothing.
  for (; AToken != nullptr; AToken = AToken->Next())
    if (!WriteToken(AToken)) return false;
  return true;
}

uint8_t TdxXLSFormulaWriter::ClassOf(TdxSpreadSheetFormulaToken* AToken) const {
  // The default outside a call, and also inside one whose function has number 255, for which the
  // table has no entry of use.
  uint8_t set = FForCell ? V : R;
  TdxSpreadSheetFormulaToken* parent = AToken->Parent();
  if (IsParameterWrapper(parent)) {
    if (auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(parent->Parent());
        function != nullptr && function->Information() != nullptr && function->Information()->Token != 255) {
      int32_t index = 0;
      // The argument's number is its wrapper's place among the function's children.
      for (TdxSpreadSheetFormulaToken* item = function->FirstChild(); item != nullptr && item != parent;
           item = item->Next())
        ++index;
      set = GetFormulaParameterType(function->Information()->Token, index);
    }
  }
  if ((set & 8) != 0) return 0x60;
  // Only a parameter that takes nothing but values gets 0x40. A cell in function 4, whose
  // arguments are RV, is written as 0x24; as argument 0 of function 1 it is 0x44.
  if (set == V) return 0x40;
  return 0x20;
}

void TdxXLSFormulaWriter::WriteCell(int32_t ARow, bool ARowAbsolute, bool ARowError, int32_t AColumn,
                                    bool AColumnAbsolute, bool AColumnError) {
  const bool offsets = FRelativeOffsets && !FAbsolute;
  // Keeps the coordinates inside the grid before they are narrowed to their fields.
  int32_t row = std::clamp(ARow, 0, dxXLS::MaxRow), columnIndex = std::clamp(AColumn, 0, dxXLS::MaxColumn);
  if (offsets && !ARowAbsolute) row -= FAnchorRow;
  // The distance wraps within a byte: column 1 seen from anchor column 3 is -2, stored as 0xFE,
  // which the reader takes back as -2. A row distance keeps its low 16 bits in the same way.
  if (offsets && !AColumnAbsolute) columnIndex = (columnIndex - FAnchorColumn) & 0xFF;
  Word(ARowError ? 0xFFFF : static_cast<uint16_t>(row));
  uint16_t column = AColumnError ? 0xFF : static_cast<uint16_t>(columnIndex);
  // Set for relative parts; Reference in the reader tests the same two bits.
  if (!FAbsolute && !ARowAbsolute) column |= 0x8000;
  if (!FAbsolute && !AColumnAbsolute) column |= 0x4000;
  Word(column);
}

bool TdxXLSFormulaWriter::WriteToken(TdxSpreadSheetFormulaToken* AToken) {
  using EC = TdxSpreadSheetFormulaErrorCode;
  const uint8_t tokenClass = ClassOf(AToken);
  // A function's and a parenthesis' own token follows what they enclose: their blanks go there.
  const bool encloses = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(AToken) != nullptr ||
                        dynamic_cast<TdxSpreadSheetFormulaUnknownFunctionToken*>(AToken) != nullptr ||
                        dynamic_cast<TdxSpreadSheetFormulaParenthesesToken*>(AToken) != nullptr;
  // The reader puts waiting blanks before the next piece, so they must be written ahead of the
  // token they belong to.
  if (!encloses) Blanks(AToken->LeadingBlanks(), 0);
  auto closingBlanks = [&] {
    Blanks(AToken->LeadingBlanks(), dynamic_cast<TdxSpreadSheetFormulaParenthesesToken*>(AToken) ? 2 : 0);
    // For a call the last argument holds the blanks before the ")"; a call without arguments has
    // none to write. A parenthesis holds them itself. Both runs must come before the token that
    // closes the call or the parenthesis.
    const TdxSpreadSheetFormulaToken* last = AToken->LastChild();
    if (dynamic_cast<TdxSpreadSheetFormulaParenthesesToken*>(AToken) != nullptr)
      Blanks(AToken->ClosingBlanks(), 4);
    else if (last != nullptr)
      Blanks(last->ClosingBlanks(), 4);
  };
  auto writeReference = [&](const TdxSpreadSheetReference& ARow, const TdxSpreadSheetReference& AColumn,
                            bool AFirstOfArea) {
    const bool rowAll = ARow.IsAllItems(), columnAll = AColumn.IsAllItems();
    // A whole column has no row of its own: its first corner gets row 0 and its second the last
    // row, which is the pattern that the reader turns back into "A:C". Such parts go out as
    // absolute so that no anchor is subtracted.
    const int32_t row = rowAll ? (AFirstOfArea ? 0 : dxXLS::MaxRow) : ARow.ActualValue(FAnchorRow);
    const int32_t column =
        columnAll ? (AFirstOfArea ? 0 : dxXLS::MaxColumn) : AColumn.ActualValue(FAnchorColumn);
    WriteCell(row, ARow.IsAbsolute() || rowAll, ARow.IsError(), column, AColumn.IsAbsolute() || columnAll,
              AColumn.IsError());
  };
  // A part this grid cannot address (row 65537, column IW) makes the reference an error: written
  // as another cell it would read back as a different reference.
  auto beyondGrid = [&](const TdxSpreadSheetReference& ARow, const TdxSpreadSheetReference& AColumn) {
    if (!ARow.IsAllItems() && !ARow.IsError()) {
      const int32_t row = ARow.ActualValue(FAnchorRow);
      if (row < 0 || row > dxXLS::MaxRow) return true;
    }
    if (!AColumn.IsAllItems() && !AColumn.IsError()) {
      const int32_t column = AColumn.ActualValue(FAnchorColumn);
      if (column < 0 || column > dxXLS::MaxColumn) return true;
    }
    return false;
  };
  auto areaBeyondGrid = [&](TdxSpreadSheetFormulaAreaReferenceToken* AArea) {
    // An area that is already lost is not counted. Otherwise it adds one to the count, even when
    // both its corners lie outside.
    if (AArea->IsError()) return false;
    if (!beyondGrid(AArea->Row(), AArea->Column()) && !beyondGrid(AArea->Row2(), AArea->Column2()))
      return false;
    ++FReferencesBeyondGrid;
    return true;
  };

  // Must stand before the plain area test, because this token is an area token too and would
  // otherwise lose its sheet.
  if (auto* area3d = dynamic_cast<TdxSpreadSheetFormula3DAreaReferenceToken*>(AToken)) {
    TdxSpreadSheet3DReferenceCustomLink* link = area3d->Link();
    // A reference into another workbook cannot be written here, and the false gives up the whole
    // formula.
    if (dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(link) != nullptr) return false;
    const int32_t sheet = SheetTableIndex(link);
    if (sheet < 0) {  // a sheet the file has not: a lost area of no sheet
      // The number is joined with the class bits: 0x0B with 0x40 gives 0x4B, which the reader
      // folds to 0x2B. The zeros fill the four words it steps over.
      Byte(static_cast<uint8_t>(0x0B | tokenClass));
      for (int i = 0; i < 4; ++i) Word(0);
    } else if (area3d->IsError() || areaBeyondGrid(area3d)) {
      Byte(static_cast<uint8_t>(0x1D | tokenClass));
      Word(static_cast<uint16_t>(sheet));
      for (int i = 0; i < 4; ++i) Word(0);
    } else {
      Byte(static_cast<uint8_t>(0x1B | tokenClass));
      Word(static_cast<uint16_t>(sheet));
      FData->resize(FData->size() + 8);
      const size_t at = FData->size() - 8;
      // WriteCell puts out row and column corner by corner, while an area token has both rows
      // before both columns. FData is diverted to a small buffer, restored, and the words are then
      // copied in the new order: bytes 4 and 5, the second row, move ahead of bytes 2 and 3, the
      // first column.
      std::vector<uint8_t> cells;
      std::vector<uint8_t>* saved = FData;
      FData = &cells;
      writeReference(area3d->Row(), area3d->Column(), true);
      writeReference(area3d->Row2(), area3d->Column2(), false);
      FData = saved;
      // rows first, then columns
      const uint8_t order[8] = {cells[0], cells[1], cells[4], cells[5],
                                cells[2], cells[3], cells[6], cells[7]};
      std::copy(order, order + 8, FData->begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
  }
  if (auto* ref3d = dynamic_cast<TdxSpreadSheetFormula3DReferenceToken*>(AToken)) {
    TdxSpreadSheet3DReferenceCustomLink* link = ref3d->Link();
    if (dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(link) != nullptr) return false;
    const int32_t sheet = SheetTableIndex(link);
    // The grid test comes before the sheet is looked at, so the reference is counted even if its
    // sheet is missing.
    const bool beyond = !ref3d->IsError() && beyondGrid(ref3d->Row(), ref3d->Column());
    if (beyond) ++FReferencesBeyondGrid;
    if (sheet < 0) {  // a sheet the file has not: a lost cell of no sheet
      Byte(static_cast<uint8_t>(0x0A | tokenClass));
      Word(0);
      Word(0);
    } else if (ref3d->IsError() || beyond) {
      Byte(static_cast<uint8_t>(0x1C | tokenClass));
      Word(static_cast<uint16_t>(sheet));
      Word(0);
      Word(0);
    } else {
      Byte(static_cast<uint8_t>(0x1A | tokenClass));
      Word(static_cast<uint16_t>(sheet));
      writeReference(ref3d->Row(), ref3d->Column(), false);
    }
    return true;
  }
  if (auto* area = dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(AToken)) {
    // Row and column of a corner are lost together: an error in either makes the corner an error.
    const bool firstLost = area->Row().IsError() || area->Column().IsError();
    const bool secondLost = area->Row2().IsError() || area->Column2().IsError();
    if (firstLost != secondLost && !areaBeyondGrid(area)) {
      // One corner lost ("A1:#REF!"): each corner as a cell of its own, joined by the range
      // operator, so that the text comes back as it was; an area token has no room for it.
      auto corner = [&](const TdxSpreadSheetReference& ARow, const TdxSpreadSheetReference& AColumn,
                        bool ALost, bool AFirst) {
        if (ALost) {
          Byte(0x2A);
          Word(0);
          Word(0);
          return;
        }
        // The class bits from ClassOf are left out here, because the range operator joins
        // references, not values.
        Byte(FRelativeOffsets ? 0x2C : 0x24);
        writeReference(ARow, AColumn, AFirst);
      };
      corner(area->Row(), area->Column(), firstLost, true);
      corner(area->Row2(), area->Column2(), secondLost, false);
      // The range operator follows its two corners, as postfix order asks.
      Byte(0x11);
      return true;
    }
    if (area->IsError() || areaBeyondGrid(area)) {
      Byte(static_cast<uint8_t>(0x0B | tokenClass));
      for (int i = 0; i < 4; ++i) Word(0);
      return true;
    }
    Byte(static_cast<uint8_t>((FRelativeOffsets ? 0x0D : 0x05) | tokenClass));
    // Corners are collected and reordered as for an area with a sheet.
    std::vector<uint8_t> cells;
    std::vector<uint8_t>* saved = FData;
    FData = &cells;
    writeReference(area->Row(), area->Column(), true);
    writeReference(area->Row2(), area->Column2(), false);
    FData = saved;
    const uint8_t order[8] = {cells[0], cells[1], cells[4], cells[5], cells[2], cells[3], cells[6], cells[7]};
    FData->insert(FData->end(), order, order + 8);
    return true;
  }
  if (auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken)) {
    const bool beyond = !reference->IsError() && beyondGrid(reference->Row(), reference->Column());
    if (beyond) ++FReferencesBeyondGrid;
    if (reference->IsError() || beyond) {
      Byte(static_cast<uint8_t>(0x0A | tokenClass));
      Word(0);
      Word(0);
      return true;
    }
    Byte(static_cast<uint8_t>((FRelativeOffsets ? 0x0C : 0x04) | tokenClass));
    writeReference(reference->Row(), reference->Column(), false);
    return true;
  }
  if (auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(AToken)) {
    TdxSpreadSheetFunctionInfo* info = function->Information();
    if (info == nullptr) return false;
    const int32_t count = function->ChildCount();
    const bool byName = info->Token == 255;
    uint16_t addInSheet = 0, addInIndex = 0;
    // The name is written before the arguments, since the reader takes the deepest operand of such
    // a call as its name.
    if (byName && FContext.AddInFunctionIndex(info->BuiltInName, addInSheet, addInIndex)) {
      // An analysis function is called through the add-in's name of it.
      Byte(0x39);
      Word(addInSheet);
      Word(addInIndex);
      Word(0);
    } else if (byName) {
      // A function without a classic number is called through a name of its own.
      const int32_t index = FContext.FunctionNameIndex(u"_xlfn." + info->BuiltInName);
      if (index <= 0) return false;
      Byte(0x23);
      Word(static_cast<uint16_t>(index));
      Word(0);
    }
    for (TdxSpreadSheetFormulaToken* argument = function->FirstChild(); argument != nullptr;
         argument = argument->Next()) {
      // An argument left empty still needs a token, or the count written below would not match the
      // operands.
      if (argument->FirstChild() == nullptr)
        Byte(0x16);
      else if (!WriteChain(argument->FirstChild()))
        return false;
    }
    // Has to come between the last argument and the function token, where the reader collects
    // blanks for the ")".
    closingBlanks();
    if (byName) {
      Byte(0x42);
      // The name counts as an operand: two arguments give 3. The field has seven bits.
      Byte(static_cast<uint8_t>(std::min(count + 1, 127)));
      Word(255);
    } else if (IsFixedArgumentCall(*info, count)) {
      Byte(static_cast<uint8_t>(0x01 | tokenClass));
      // No count is written; the reader takes it from the function's description, which is why
      // IsFixedArgumentCall compares the two first.
      Word(info->Token);
    } else {
      Byte(static_cast<uint8_t>(0x02 | tokenClass));
      Byte(static_cast<uint8_t>(std::min(count, 127)));
      Word(info->Token & 0x7FFF);
    }
    return true;
  }
  if (auto* unknownFunction = dynamic_cast<TdxSpreadSheetFormulaUnknownFunctionToken*>(AToken)) {
    if (unknownFunction->Link() != nullptr) return false;
    // A function the repository does not know is called by name, in the same layout as above:
    // name, arguments, then the call with one more operand than arguments.
    const int32_t index = FContext.FunctionNameIndex(unknownFunction->Name());
    if (index <= 0) return false;
    Byte(0x23);
    Word(static_cast<uint16_t>(index));
    Word(0);
    for (TdxSpreadSheetFormulaToken* argument = unknownFunction->FirstChild(); argument != nullptr;
         argument = argument->Next()) {
      if (argument->FirstChild() == nullptr)
        Byte(0x16);
      else if (!WriteChain(argument->FirstChild()))
        return false;
    }
    closingBlanks();
    Byte(0x42);
    Byte(static_cast<uint8_t>(std::min(unknownFunction->ChildCount() + 1, 127)));
    Word(255);
    return true;
  }
  if (auto* name = dynamic_cast<TdxSpreadSheetFormulaUnknownNameToken*>(AToken)) {
    if (name->Link() != nullptr) return false;
    const int32_t index = FContext.NameIndex(name->Name());
    if (index <= 0) return false;
    Byte(static_cast<uint8_t>(0x03 | tokenClass));
    // The word that follows is zero and fills the four bytes that the reader takes for a name.
    Word(static_cast<uint16_t>(index));
    Word(0);
    return true;
  }
  // A defined name keeps the string value it was typed with, so it is matched before strings.
  if (auto* definedName = dynamic_cast<TdxSpreadSheetFormulaDefinedNameToken*>(AToken)) {
    // A name written with a sheet before it is that sheet's own name: the NAME record of that
    // sheet-scoped name stands for it.
    const int32_t index = definedName->Link() != nullptr
                              ? FContext.DefinedNameIndex(definedName->DefinedName())
                              : FContext.NameIndex(definedName->Value());
    if (index <= 0) return false;
    Byte(static_cast<uint8_t>(0x03 | tokenClass));
    Word(static_cast<uint16_t>(index));
    Word(0);
    return true;
  }
  // A list of references in parentheses is their union: the items joined by the union operator.
  // The blanks typed after an item stand before the operator that joins it to the next one; the
  // last item's, before the ")" that encloses the union or at the end of the formula.
  if (AToken->FirstChild() != nullptr && typeid(*AToken) == typeid(TdxSpreadSheetListToken)) {
    const TdxSpreadSheetFormulaToken* previous = nullptr;
    for (TdxSpreadSheetFormulaToken* item = AToken->FirstChild(); item != nullptr; item = item->Next()) {
      // A union needs an operand on both sides of its operator, so an empty item fails.
      if (item->FirstChild() == nullptr || !WriteChain(item->FirstChild())) return false;
      // The operator follows from the second item on: three items give a, b, 0x10, c, 0x10.
      if (previous != nullptr) {
        Blanks(previous->ClosingBlanks(), 0);
        Byte(0x10);
      }
      previous = item;
    }
    // There is at least one item, so previous is set here.
    Blanks(previous->ClosingBlanks(), 4);
    return true;
  }
  if (auto* operation = dynamic_cast<TdxSpreadSheetFormulaOperationToken*>(AToken)) {
    Byte(static_cast<uint8_t>(static_cast<int32_t>(operation->Operation()) + 3));
    return true;
  }
  if (dynamic_cast<TdxSpreadSheetFormulaParenthesesToken*>(AToken) != nullptr) {
    // The contents go first and the parenthesis token after them; the reader wraps the piece it
    // finds on top.
    if (!WriteChain(AToken->FirstChild())) return false;
    closingBlanks();
    Byte(0x15);
    return true;
  }
  if (dynamic_cast<TdxSpreadSheetFormulaNullToken*>(AToken) != nullptr) {
    Byte(0x16);
    return true;
  }
  if (auto* text = dynamic_cast<TdxSpreadSheetFormulaStringValueToken*>(AToken)) {
    const String& value = text->Value();
    // The length field is one byte, so longer text is cut to 255 characters.
    const size_t count = std::min<size_t>(value.size(), 255);
    Byte(0x17);
    Byte(static_cast<uint8_t>(count));
    Byte(0x01);
    for (size_t i = 0; i < count; ++i) Word(value[i]);
    return true;
  }
  if (auto* boolean = dynamic_cast<TdxSpreadSheetFormulaBooleanValueToken*>(AToken)) {
    Byte(0x1D);
    Byte(boolean->Value() ? 1 : 0);
    return true;
  }
  if (auto* integer = dynamic_cast<TdxSpreadSheetFormulaIntegerValueToken*>(AToken)) {
    // The short token holds an unsigned word. Negative numbers and those from 65536 up, such as
    // 70000, go out as doubles.
    if (integer->Value() >= 0 && integer->Value() < 65536) {
      Byte(0x1E);
      Word(static_cast<uint16_t>(integer->Value()));
    } else {
      Byte(0x1F);
      Double(integer->Value());
    }
    return true;
  }
  if (auto* currency = dynamic_cast<TdxSpreadSheetFormulaCurrencyValueToken*>(AToken)) {
    Byte(0x1F);
    // The currency value is an integer count of ten-thousandths: 12345 becomes 1.2345.
    Double(static_cast<double>(currency->Value()) / 10000);
    return true;
  }
  if (auto* number = dynamic_cast<TdxSpreadSheetFormulaFloatValueToken*>(AToken)) {
    Byte(0x1F);
    Double(number->Value());
    return true;
  }
  if (auto* error = dynamic_cast<TdxSpreadSheetFormulaErrorValueToken*>(AToken)) {
    Byte(0x1C);
    Byte(error->ErrorCode() == EC::ecNone ? 0 : ErrorCodeToXLSError(error->ErrorCode()));
    return true;
  }
  if (auto* array = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AToken)) {
    TdxSpreadSheetFormulaErrorCode code = EC::ecNone;
    const TdxSpreadSheetFormulaTokenDimension size = array->GetDimension(code);
    const int32_t rows = size.RowCount, columns = size.ColumnCount;
    // The sizes are stored less one in a byte and a word, which sets the limits of 256 columns and
    // 65536 rows.
    if (code != EC::ecNone || rows < 1 || columns < 1 || columns > 256 || rows > 65536) return false;
    Byte(static_cast<uint8_t>(0x00 | tokenClass));
    // The token has seven bytes without a value; the contents go to FExtra. Arrays are added there
    // in token order, which is how the reader matches them to their places.
    for (int i = 0; i < 7; ++i) Byte(0);
    std::vector<uint8_t>& extra = *FExtra;
    extra.push_back(static_cast<uint8_t>(columns - 1));
    extra.push_back(static_cast<uint8_t>((rows - 1) & 0xFF));
    extra.push_back(static_cast<uint8_t>((rows - 1) >> 8));
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t column = 0; column < columns; ++column) {
        platform::Variant value;
        TdxSpreadSheetFormulaErrorCode itemError = EC::ecNone;
        array->GetValueAsArrayItem(row, column, value, itemError);
        // Zero-filled for each item, so that a flag or error code in the first byte is followed by
        // seven zeros.
        uint8_t bytes[8] = {};
        // An error is tested before the value's type, as the value says nothing when the item
        // failed.
        if (itemError != EC::ecNone) {
          extra.push_back(0x10);
          bytes[0] = ErrorCodeToXLSError(itemError);
          extra.insert(extra.end(), bytes, bytes + 8);
        } else if (value.Type() == platform::VariantType::Boolean) {
          extra.push_back(0x04);
          bytes[0] = value.AsBoolean() ? 1 : 0;
          extra.insert(extra.end(), bytes, bytes + 8);
        } else if (value.Type() == platform::VariantType::String) {
          const String& s = value.AsString();
          const size_t count = std::min<size_t>(s.size(), 255);
          extra.push_back(0x02);
          extra.push_back(static_cast<uint8_t>(count));
          // The high byte of the length, which in this place is a whole word; at most 255
          // characters are kept, so it is zero.
          extra.push_back(0);
          extra.push_back(0x01);
          for (size_t i = 0; i < count; ++i) {
            extra.push_back(static_cast<uint8_t>(s[i] & 0xFF));
            extra.push_back(static_cast<uint8_t>(s[i] >> 8));
          }
        } else if (value.IsNumeric()) {
          extra.push_back(0x01);
          const double number = value.ToDouble();
          std::memcpy(bytes, &number, 8);
          extra.insert(extra.end(), bytes, bytes + 8);
        } else {
          // A value of no known kind is stored as an empty item, so the row keeps its number of
          // values.
          extra.push_back(0x00);
          extra.insert(extra.end(), bytes, bytes + 8);
        }
      }
    return true;
  }
  // A wrapper writes nothing itself. It is tested last but matches by exact type, so it does not
  // catch tokens of other classes that got this far.
  if (IsParameterWrapper(AToken)) return WriteChain(AToken->FirstChild());
  // A token without a binary form makes the whole formula fail, rather than be written with a part
  // missing.
  return false;
}
