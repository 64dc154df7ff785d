#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace dxods {

constexpr std::string_view kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kStyleNamespace = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kFoNamespace = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr std::string_view kNumberNamespace = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
constexpr std::string_view kConfigNamespace = "urn:oasis:names:tc:opendocument:xmlns:config:1.0";
constexpr std::string_view kXLinkNamespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
// The extension namespace in which producers write conditional formats.
constexpr std::string_view kCalcExtNamespace =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// Row heights stop where the sheet's rows do (409.5 points); column widths at a generous
// bound of their own.
constexpr int32_t kMaxRowHeight = 546;
constexpr int32_t kMaxColumnWidth = 4096;

// An attribute's text, or ADefault where the element has no such attribute.
inline std::string_view AttrOr(const std::string* AValue, std::string_view ADefault = {}) {
  return AValue != nullptr ? std::string_view(*AValue) : ADefault;
}

}  // namespace dxods

// Conversions from the attribute texts of OpenDocument styles to the workbook's values. Words a
// table does not know take its default.
class TdxSpreadSheetODSHelper {
 public:
  // Empty: the default colour; "transparent": none; else "#RRGGBB" (the "#" may be missing).
  // Text that is no such colour gives the default colour.
  static TColor StringToColor(std::string_view AText);
  // A length in whole pixels at 96 per inch ("mm", "cm", "pt", "in"; another unit gives 0).
  // False when the number part is no number.
  static bool StringToSize(std::string_view AText, int32_t& APixels);
  // The leading digits as points ("10.5pt" gives 10); none or 0 gives 8.
  static int32_t StringToFontSize(std::string_view AText);
  // The leading digits ("85%" gives 85); none gives 0.
  static int32_t StringToPercents(std::string_view AText);
  static TdxSpreadSheetDataAlignHorz StringToAlignHorz(std::string_view AText);
  static TdxSpreadSheetDataAlignVert StringToAlignVert(std::string_view AText);
  // A border's width word and line-style word ("thin solid", "0.74pt solid", "medium dashed").
  static TdxSpreadSheetCellBorderStyle StringToBorderStyle(std::string_view AWidth, std::string_view AStyle);
  static TFontPitch StringToFontPitch(std::string_view AText);
  static bool IsBoldFontStyle(std::string_view AText);
  // True for a non-zero integer or "true" in any letter case.
  static bool StringToBoolean(std::string_view AText);
};
