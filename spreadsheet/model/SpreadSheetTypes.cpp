/*
 * Supports the worksheet model with three groups of code: searching formula vectors, keeping a
 * list of cell areas, and converting between zero-based indexes and A1 text, plus a default colour
 * table. The vector searches reach items through GetItem and GetNextItemIndex, and mask searches
 * go through one matcher shared by every vector. The area list announces edits through OnChange
 * after its items are updated, and its text form is built on the A1 functions further down. Those
 * functions work with inclusive rectangles and report text they cannot read by a false or -1
 * result rather than an exception.
 */
#include "spreadsheet/model/SpreadSheetTypes.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "spreadsheet/model/CellValueUtils.h"

using platform::Variant;
using platform::VariantType;

namespace {
// A function-local static is built on first use, so a matcher can be installed even during another
// file's static initialization.
TdxSpreadSheetVector::TMaskMatcher& MaskMatcher() {
  static TdxSpreadSheetVector::TMaskMatcher matcher;
  return matcher;
}

// Folds text only; other types pass through unchanged. Applying it to both sides makes a search
// ignore case.
Variant UpperCased(const Variant& AValue) {
  if (AValue.Type() == VariantType::String) return Variant(dxSpreadSheetUpperCase(AValue.AsString()));
  return AValue;
}
}  // namespace

// Hands back the previous matcher, so a caller can put it back later.
TdxSpreadSheetVector::TMaskMatcher TdxSpreadSheetVector::SetMaskMatcher(TMaskMatcher AMatcher) {
  return std::exchange(MaskMatcher(), std::move(AMatcher));
}

int32_t TdxSpreadSheetVector::GetNextItemIndex(int32_t AIndex, bool AForward) const {
  return AForward ? AIndex + 1 : AIndex - 1;
}

// Returns the first match or -1. A mask search considers only text against text, and finds nothing
// while no matcher is installed.
int32_t TdxSpreadSheetVector::GetItemIndex(const Variant& AValue, bool ANeedMaskSearch) const {
  const Variant searched = UpperCased(AValue);
  const int32_t length = Length();
  // The test for a negative index ends the walk if the step ever leads below the first item.
  for (int32_t index = 0; index >= 0 && index < length; index = GetNextItemIndex(index, true)) {
    const Variant item = UpperCased(GetItem(index).Value);
    if (ANeedMaskSearch) {
      if (searched.Type() != VariantType::String || item.Type() != VariantType::String) continue;
      // The mask goes first and the item second, both already upper-cased; only a result of
      // exactly 1 counts as a match.
      if (MaskMatcher() && MaskMatcher()(searched.AsString(), item.AsString()) == 1) return index;
    } else if (CompareFormulaValues(searched, item, true) == 0) {
      return index;
    }
  }
  return -1;
}

int32_t TdxSpreadSheetVector::GetFirstZeroValueIndex() const {
  const int32_t length = Length();
  for (int32_t index = 0; index >= 0 && index < length; index = GetNextItemIndex(index, true)) {
    const Variant item = GetItem(index).Value;
    // The type test comes first, so text and other non-numeric values are passed over without
    // being compared with zero.
    if (IsNumericOrDateValue(item) && dxVariantCompare(item, Variant(0.0)) == 0) return index;
  }
  return -1;
}

TdxSpreadSheetSimpleVector::TdxSpreadSheetSimpleVector(int32_t ACapacity) {
  if (ACapacity > 0) FData.reserve(static_cast<size_t>(ACapacity));
}

void TdxSpreadSheetSimpleVector::Add(const Variant& AValue, TdxSpreadSheetFormulaErrorCode AErrorCode) {
  FData.push_back(TdxSpreadSheetVectorValue::Create(AValue, AErrorCode));
}

TdxSpreadSheetVectorValue TdxSpreadSheetSimpleVector::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetLength())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return FData[static_cast<size_t>(AIndex)];
}

// Area list

const TRect& TdxSpreadSheetAreaList::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return FItems[static_cast<size_t>(AIndex)];
}

void TdxSpreadSheetAreaList::SetItem(int32_t AIndex, const TRect& AArea) {
  // Throws before anything is written, so a bad index neither alters the list nor fires OnChange.
  Items(AIndex);  // range check
  FItems[static_cast<size_t>(AIndex)] = AArea;
  Changed();
}

void TdxSpreadSheetAreaList::Add(const TRect& AArea) {
  FItems.push_back(AArea);
  Changed();
}

void TdxSpreadSheetAreaList::Delete(int32_t AIndex) {
  Items(AIndex);
  FItems.erase(FItems.begin() + AIndex);
  Changed();
}

void TdxSpreadSheetAreaList::Clear() {
  // Clearing an empty list sends no notification.
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

void TdxSpreadSheetAreaList::Changed() {
  if (OnChange) OnChange(*this);
}

// Copies the areas only; this list keeps its own OnChange handler, which is then called.
// Self-assignment does nothing.
void TdxSpreadSheetAreaList::Assign(const TdxSpreadSheetAreaList& AList) {
  if (&AList == this) return;
  FItems = AList.FItems;
  Changed();
}

std::unique_ptr<TdxSpreadSheetAreaList> TdxSpreadSheetAreaList::Clone() const {
  return std::make_unique<TdxSpreadSheetAreaList>(*this);
}

// Replaces the list with the semicolon-separated areas of the text. Pieces that do not parse or
// lie outside the grid are skipped silently, so "A1:B2;;C3" yields two areas. OnChange fires once
// at the end, even if nothing was read.
void TdxSpreadSheetAreaList::AssignFromString(const String& AText) {
  FItems.clear();
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find(u';', start);
    if (end == String::npos) end = AText.size();
    TRect area;
    if (dxSpreadSheetTryParseA1Area(StringView(AText).substr(start, end - start), area) &&
        dxSpreadSheetIsValidArea(area))
      FItems.push_back(area);
    // Stepping past the separator also ends the loop: after the last piece, start becomes size +
    // 1.
    start = end + 1;
  }
  Changed();
}

String TdxSpreadSheetAreaList::ToString() const {
  String result;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) result += u';';
    result += dxSpreadSheetAreaToA1(FItems[i]);
  }
  return result;
}

TRect TdxSpreadSheetAreaList::BoundingRect() const {
  // An empty list gives the same rectangle as a list holding only A1, so callers that care must
  // check Count first.
  if (FItems.empty()) return TRect{0, 0, 0, 0};
  TRect result = FItems.front();
  for (const TRect& r : FItems) {
    result.Left = std::min(result.Left, r.Left);
    result.Top = std::min(result.Top, r.Top);
    result.Right = std::max(result.Right, r.Right);
    result.Bottom = std::max(result.Bottom, r.Bottom);
  }
  return result;
}

bool TdxSpreadSheetAreaList::Contains(int32_t ARow, int32_t AColumn) const {
  for (const TRect& r : FItems)
    if (dxSpreadSheetContains(r, ARow, AColumn)) return true;
  return false;
}

bool TdxSpreadSheetAreaList::Intersects(const TRect& AArea) const {
  TRect unused;
  for (const TRect& r : FItems)
    if (dxSpreadSheetIntersects(r, AArea, unused)) return true;
  return false;
}

// Order matters: the same areas in a different sequence are not equal.
bool TdxSpreadSheetAreaList::Equals(const TdxSpreadSheetAreaList& AOther) const {
  return FItems == AOther.FItems;
}

// A1 texts

String dxSpreadSheetColumnName(int32_t AColumnIndex) {
  String result;
  // Letters act as digits 1 to 26 with no zero, hence the n - 1 in each step. Index 27 gives n =
  // 28: rest 1 is B, then n = 1 gives A, so the name is AB. Index -1 gives an empty name.
  int64_t n = static_cast<int64_t>(AColumnIndex) + 1;
  while (n > 0) {
    const int64_t rest = (n - 1) % 26;
    result.insert(result.begin(), static_cast<Char>(u'A' + rest));
    n = (n - 1) / 26;
  }
  return result;
}

int32_t dxSpreadSheetColumnIndexByName(StringView AName) {
  // Three letters at most also keeps the sum below far from overflowing.
  if (AName.empty() || AName.size() > 3) return -1;
  int32_t value = 0;
  for (Char c : AName) {
    if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - 32);
    if (c < u'A' || c > u'Z') return -1;
    // The inverse of the naming above: AB is 1, then 1 * 26 + 2 = 28, returned as index 27.
    value = value * 26 + (c - u'A' + 1);
  }
  return value - 1 <= dxSpreadSheetMaxColumnIndex ? value - 1 : -1;
}

String dxSpreadSheetAreaToA1(const TRect& AArea) {
  auto cell = [](int32_t AColumn, int32_t ARow) {
    return dxSpreadSheetColumnName(AColumn) + platform::IntToStr(static_cast<int64_t>(ARow) + 1);
  };
  String result = cell(AArea.Left, AArea.Top);
  if (AArea.Right != AArea.Left || AArea.Bottom != AArea.Top)
    result += u":" + cell(AArea.Right, AArea.Bottom);
  return result;
}

namespace {
// Reads one cell such as "$B$3" into row 2, column 1; the dollar signs are accepted and dropped.
// AColumn may be overwritten even when the result is false.
bool TryParseA1Cell(StringView AText, int32_t& ARow, int32_t& AColumn) {
  size_t pos = 0;
  if (pos < AText.size() && AText[pos] == u'$') ++pos;
  const size_t lettersStart = pos;
  while (pos < AText.size() &&
         ((AText[pos] >= u'A' && AText[pos] <= u'Z') || (AText[pos] >= u'a' && AText[pos] <= u'z')))
    ++pos;
  AColumn = dxSpreadSheetColumnIndexByName(AText.substr(lettersStart, pos - lettersStart));
  if (AColumn < 0) return false;
  if (pos < AText.size() && AText[pos] == u'$') ++pos;
  if (pos >= AText.size()) return false;
  int64_t row = 0;
  for (; pos < AText.size(); ++pos) {
    if (AText[pos] < u'0' || AText[pos] > u'9') return false;
    row = row * 10 + (AText[pos] - u'0');
    // Checked after every digit, so a long run of digits is rejected before row can overflow.
    if (row > dxSpreadSheetMaxRowCount) return false;
  }
  if (row < 1) return false;
  ARow = static_cast<int32_t>(row - 1);
  return true;
}
}  // namespace

// Accepts one cell or two corners in either order: "C5:A2" becomes Left 0, Top 1, Right 2, Bottom
// 4. Only outer blanks are trimmed, so spaces around the colon fail. AArea is written only on
// success.
bool dxSpreadSheetTryParseA1Area(StringView AText, TRect& AArea) {
  const String trimmed = platform::Trim(AText);
  StringView text(trimmed);
  const size_t colon = text.find(u':');
  int32_t row1, column1, row2, column2;
  if (!TryParseA1Cell(text.substr(0, colon), row1, column1)) return false;
  if (colon == StringView::npos) {
    row2 = row1;
    column2 = column1;
  } else if (!TryParseA1Cell(text.substr(colon + 1), row2, column2)) {
    return false;
  }
  AArea = TRect{std::min(column1, column2), std::min(row1, row2), std::max(column1, column2),
                std::max(row1, row2)};
  return true;
}

// Palette (values as TColor: low byte red).
namespace {
// Swaps the red and blue bytes of a 0xRRGGBB literal: 0x0066CC becomes 0xCC6600.
constexpr TColor RGB(uint32_t ARgb) {
  return static_cast<TColor>(((ARgb >> 16) & 0xFF) | (ARgb & 0xFF00) | ((ARgb & 0xFF) << 16));
}
}  // namespace

// An entry's position is its palette index, so reordering or inserting entries changes what
// existing indexes mean.
const TColor dxSpreadSheetDefaultPalette[dxSpreadSheetDefaultPaletteSize] = {
    RGB(0x000000), RGB(0xFFFFFF), RGB(0xFF0000), RGB(0x00FF00), RGB(0x0000FF), RGB(0xFFFF00), RGB(0xFF00FF),
    RGB(0x00FFFF), RGB(0x800000), RGB(0x008000), RGB(0x000080), RGB(0x808000), RGB(0x800080), RGB(0x008080),
    RGB(0xC0C0C0), RGB(0x808080), RGB(0x9999FF), RGB(0x993366), RGB(0xFFFFCC), RGB(0xCCFFFF), RGB(0x660066),
    RGB(0xFF8080), RGB(0x0066CC), RGB(0xCCCCFF), RGB(0x000080), RGB(0xFF00FF), RGB(0xFFFF00), RGB(0x00FFFF),
    RGB(0x800080), RGB(0x800000), RGB(0x008080), RGB(0x0000FF), RGB(0x00CCFF), RGB(0xCCFFFF), RGB(0xCCFFCC),
    RGB(0xFFFF99), RGB(0x99CCFF), RGB(0xFF99CC), RGB(0xCC99FF), RGB(0xFFCC99), RGB(0x3366FF), RGB(0x33CCCC),
    RGB(0x99CC00), RGB(0xFFCC00), RGB(0xFF9900), RGB(0xFF6600), RGB(0x666699), RGB(0x969696), RGB(0x003366),
    RGB(0x339966), RGB(0x003300), RGB(0x333300), RGB(0x993300), RGB(0x993366), RGB(0x333399), RGB(0x333333)};

// Needs an exact match and returns the lowest index where a colour repeats: 0x000080 stands at 10
// and 24, and 10 is returned.
int32_t GetDefaultPaletteColorIndex(TColor AColor) {
  for (int32_t i = 0; i < dxSpreadSheetDefaultPaletteSize; ++i)
    if (dxSpreadSheetDefaultPalette[i] == AColor) return i;
  return -1;
}
