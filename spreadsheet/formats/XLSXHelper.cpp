/*
 * Translates between the model's enumeration values and the texts of the workbook package by
 * position in the tables of dxXLSX. Going out, Entry takes the value as an index; coming in,
 * IndexOf finds the text and its position is cast to the enumeration. A text or value that no
 * table holds never raises an error here: it ends as a default value or an empty text.
 */
#include "spreadsheet/formats/XLSXHelper.h"

namespace {

// A linear search that returns the first match, or -1. The tables hold at most a few dozen short
// names, so no map is kept. AIgnoreCase chooses between an exact comparison and the ASCII
// case-blind one.
template <size_t N>
int32_t IndexOf(const std::array<std::string_view, N>& ATable, std::string_view AText, bool AIgnoreCase) {
  for (size_t i = 0; i < N; ++i)
    if (AIgnoreCase ? dxSameTextUtf8(ATable[i], AText) : ATable[i] == AText) return static_cast<int32_t>(i);
  return -1;
}

// The position found is cast straight to E, so a table must list its names in the order of the
// enumerators. Inserting a name in the middle of a table shifts every value after it.
template <typename E, size_t N>
E Lookup(const std::array<std::string_view, N>& ATable, std::string_view AText, E ADefault) {
  const int32_t index = IndexOf(ATable, AText, true);
  return index < 0 ? ADefault : static_cast<E>(index);
}

// A value beyond the table yields an empty view instead of reading past the end. The views point
// at string literals, so callers may keep them.
template <size_t N>
std::string_view Entry(const std::array<std::string_view, N>& ATable, size_t AIndex) {
  return AIndex < N ? ATable[AIndex] : std::string_view();
}

}  // namespace

// Only A to Z are folded, byte by byte: "Center" equals "cEnTeR", while bytes of multi-byte UTF-8
// characters must match exactly. Unequal lengths are settled before the loop, which therefore
// indexes B without a check.
bool dxSameTextUtf8(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

std::string_view TdxSpreadSheetXLSXHelper::AlignHorzToString(TdxSpreadSheetDataAlignHorz AValue) {
  return Entry(dxXLSX::XLSXAlignHorzNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::AlignVertToString(TdxSpreadSheetDataAlignVert AValue) {
  return Entry(dxXLSX::XLSXAlignVertNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::BorderStyleToString(TdxSpreadSheetCellBorderStyle AValue) {
  return Entry(dxXLSX::XLSXBorderStyleNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::FillStyleToString(const TdxSpreadSheetBrushHandle& ABrush) {
  // Both "no colour" values count here, because a solid brush is painted with its background
  // colour and without one there is nothing to paint.
  if ((ABrush.BackgroundColor == clNone || ABrush.BackgroundColor == clDefault) &&
      ABrush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid)
    return "none";
  return Entry(dxXLSX::XLSXFillStyleNames, static_cast<size_t>(ABrush.Style));
}

std::string_view TdxSpreadSheetXLSXHelper::HashAlgorithmToString(TdxHashAlgorithmType AValue) {
  return Entry(dxXLSX::XLSXHashAlgorithmNames, static_cast<size_t>(AValue));
}

// A text the table lacks, such as "centerContinuous", falls back to the general alignment.
TdxSpreadSheetDataAlignHorz TdxSpreadSheetXLSXHelper::StringToAlignHorz(std::string_view AText) {
  return Lookup(dxXLSX::XLSXAlignHorzNames, AText, TdxSpreadSheetDataAlignHorz::ssahGeneral);
}

// Unknown text gives bottom, the vertical alignment the format itself assumes.
TdxSpreadSheetDataAlignVert TdxSpreadSheetXLSXHelper::StringToAlignVert(std::string_view AText) {
  return Lookup(dxXLSX::XLSXAlignVertNames, AText, TdxSpreadSheetDataAlignVert::ssavBottom);
}

TdxSpreadSheetCellBorderStyle TdxSpreadSheetXLSXHelper::StringToBorderStyle(std::string_view AText) {
  return Lookup(dxXLSX::XLSXBorderStyleNames, AText, TdxSpreadSheetCellBorderStyle::sscbsDefault);
}

TdxSpreadSheetXLSXCellType TdxSpreadSheetXLSXHelper::StringToCellType(std::string_view AText) {
  // Every cell of a sheet asks: the exact spellings first, before the case-blind search.
  const int32_t exact = IndexOf(dxXLSX::XLSXCellTypeNames, AText, false);
  // The search by exact spelling settles the usual case; for example "s" is found at position 5,
  // which is sxctSharedString.
  if (exact >= 0) return static_cast<TdxSpreadSheetXLSXCellType>(exact);
  return Lookup(dxXLSX::XLSXCellTypeNames, AText, TdxSpreadSheetXLSXCellType::sxctUnknown);
}

TdxSpreadSheetCellFillStyle TdxSpreadSheetXLSXHelper::StringToFillStyle(std::string_view AText) {
  return Lookup(dxXLSX::XLSXFillStyleNames, AText, TdxSpreadSheetCellFillStyle::sscfsSolid);
}

// Unlike the other conversions this one is case-sensitive: "SHA-256" is found at position 12,
// "sha-256" is not found and gives None.
TdxHashAlgorithmType TdxSpreadSheetXLSXHelper::StringToHashAlgorithm(std::string_view AText) {
  if (AText == " SHA-1") return TdxHashAlgorithmType::SHA1;  // the spelling of older files
  const int32_t index = IndexOf(dxXLSX::XLSXHashAlgorithmNames, AText, false);
  return index < 0 ? TdxHashAlgorithmType::None : static_cast<TdxHashAlgorithmType>(index);
}

std::string_view TdxSpreadSheetXLSXHelper::PrintCellCommentsToString(
    TdxSpreadSheetTableViewOptionsPrintSourceCellComments AValue) {
  return Entry(dxXLSX::XLSXPrintCellCommentsNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::PrintErrorIndicationToString(
    TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication AValue) {
  return Entry(dxXLSX::XLSXPrintErrorIndicationNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::PrintPageOrientationToString(
    TdxSpreadSheetTableViewOptionsPrintPageOrientation AValue) {
  return Entry(dxXLSX::XLSXPrintPageOrientationNames, static_cast<size_t>(AValue));
}

std::string_view TdxSpreadSheetXLSXHelper::PrintPageOrderToString(
    TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder AValue) {
  return Entry(dxXLSX::XLSXPrintPageOrderNames, static_cast<size_t>(AValue));
}

TdxSpreadSheetTableViewOptionsPrintSourceCellComments TdxSpreadSheetXLSXHelper::StringToPrintCellComments(
    std::string_view AText) {
  return Lookup(dxXLSX::XLSXPrintCellCommentsNames, AText,
                TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccNone);
}

TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication
TdxSpreadSheetXLSXHelper::StringToPrintErrorIndication(std::string_view AText) {
  return Lookup(dxXLSX::XLSXPrintErrorIndicationNames, AText,
                TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDefault);
}

TdxSpreadSheetTableViewOptionsPrintPageOrientation TdxSpreadSheetXLSXHelper::StringToPrintPageOrientation(
    std::string_view AText) {
  return Lookup(dxXLSX::XLSXPrintPageOrientationNames, AText,
                TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
}

TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder TdxSpreadSheetXLSXHelper::StringToPrintPageOrder(
    std::string_view AText) {
  return Lookup(dxXLSX::XLSXPrintPageOrderNames, AText,
                TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault);
}
