/*
 * Holds the vocabulary of the workbook package: tables that pair names with enumeration values by
 * position, and the namespaces, relationship types and content types that identify parts.
 * TdxSpreadSheetXLSXHelper converts through some of these tables; others are walked directly by
 * the reader, which casts the index it finds. The order of the entries is therefore part of the
 * contract, and a change to a table must go together with a change to its enumeration.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/String.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"

// The kinds of cell value a worksheet part names in the "t" attribute of a cell.
enum class TdxSpreadSheetXLSXCellType : uint8_t {
  // The enumerators stand in the order of XLSXCellTypeNames, which StringToCellType relies on when
  // it casts a position. This one is also its answer to a type text it doesn't know.
  sxctUnknown,
  sxctBoolean,
  sxctError,
  sxctFloat,
  // Named "str" in the file: the text result of a formula. The reader keeps it as text even when
  // it looks like a number.
  sxctFormula,
  // The cell's value is then not the text but an index into the shared strings of the workbook.
  sxctSharedString,
  sxctString,
  // Named "inlineStr": the text stands in an "is" element inside the cell, possibly with formatted
  // runs.
  sxctRichText
};

// The single place where the model's enumerations meet the texts of the workbook package, so
// that the reader and the writer always agree.
namespace dxXLSX {

// Indexed by TdxSpreadSheetDataAlignHorz; "center" at position 2 is the value 2 of the
// enumeration.
inline constexpr std::array<std::string_view, 7> XLSXAlignHorzNames{
    "general", "left", "center", "right", "fill", "justify", "distributed"};
inline constexpr std::array<std::string_view, 5> XLSXAlignVertNames{"top", "center", "bottom", "justify",
                                                                    "distributed"};
// The order of the sides in the BorderStyle and BorderColor arrays of a borders handle: the reader
// uses one index for the name and for the array slot.
inline constexpr std::array<std::string_view, 4> XLSXBorderSideNames{"left", "top", "right", "bottom"};
inline constexpr std::array<std::string_view, 15> XLSXBorderStyleNames{"",
                                                                       "hair",
                                                                       "dotted",
                                                                       "dashDotDot",
                                                                       "dashDot",
                                                                       "dashed",
                                                                       "thin",
                                                                       "mediumDashDotDot",
                                                                       "slantDashDot",
                                                                       "mediumDashDot",
                                                                       "mediumDashed",
                                                                       "medium",
                                                                       "thick",
                                                                       "double",
                                                                       "none"};
// The reader casts the position found here to the comparison operator of a "cellIs" rule, so
// "equal" must stay at position 1, the value it stands for there.
inline constexpr std::array<std::string_view, 8> XLSXCellIsRuleOperatorNames{
    "between",  "equal",           "greaterThan", "greaterThanOrEqual",
    "lessThan", "lessThanOrEqual", "notBetween",  "notEqual"};
// Indexed by the value type of a scale stop. The reader searches from position 1, and a type that
// is not found, such as "min" or "max", stays a limit value.
inline constexpr std::array<std::string_view, 5> XLSXColorScaleStopValueTypeNames{"", "num", "percent",
                                                                                  "formula", "percentile"};
// The position is the TAxisPosition of a data bar style.
inline constexpr std::array<std::string_view, 3> XLSXDataBarAxisPositionNames{"automatic", "middle", "none"};
// The position is the TDirection of a data bar style; "rightToLeft" is 2.
inline constexpr std::array<std::string_view, 3> XLSXDataBarDirectionNames{"context", "leftToRight",
                                                                           "rightToLeft"};
// Each position is a TdxSpreadSheetXLSXCellType. The question mark fills the place of sxctUnknown,
// so that "b" lands on sxctBoolean at 1.
inline constexpr std::array<std::string_view, 8> XLSXCellTypeNames{"?",   "b", "e", "n",
                                                                   "str", "s", "",  "inlineStr"};
// Positions are TdxSpreadSheetCellFillStyle values. "none" is deliberately no entry: it is written
// for a brush without a colour, and the reader handles it before it looks here.
inline constexpr std::array<std::string_view, 18> XLSXFillStyleNames{
    "solid",           "darkGray",      "mediumGray", "lightGray", "gray125",      "gray0625",
    "darkHorizontal",  "darkVertical",  "darkDown",   "darkUp",    "darkGrid",     "darkTrellis",
    "lightHorizontal", "lightVertical", "lightDown",  "lightUp",   "lightTrellis", "lightGrid"};
inline constexpr std::array<std::string_view, 4> XLSXFontStyleNames{"b", "i", "u", "strike"};
// Written "SHA-1"; the reader also accepts the old spelling with a leading blank.
inline constexpr std::array<std::string_view, 15> XLSXHashAlgorithmNames{
    "", "MD2", "MD4", "MD5", "SHA-1",   "",        "RIPEMD-128", "RIPEMD-160",
    "", "",    "",    "",    "SHA-256", "SHA-384", "SHA-512"};
inline constexpr std::array<std::string_view, 3> XLSXPrintCellCommentsNames{"asDisplayed", "atEnd", "none"};
inline constexpr std::array<std::string_view, 5> XLSXPrintErrorIndicationNames{"", "blank", "dash",
                                                                               "displayed", "NA"};
inline constexpr std::array<std::string_view, 3> XLSXPrintPageOrientationNames{"default", "landscape",
                                                                               "portrait"};
inline constexpr std::array<std::string_view, 3> XLSXPrintPageOrderNames{"", "downThenOver", "overThenDown"};
// The order in which the "theme" attribute of a colour counts, with each light colour ahead of its
// dark one, unlike the order of the elements in a theme part. The reader walks this table to build
// its colour list, so theme="4" is accent1.
inline constexpr std::array<std::string_view, 12> XLSXThemeColorNames{
    "lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
    "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

// Namespaces, relationship types and content types of the package.
inline constexpr const char* sdxXLSXMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The namespace of the "id" attributes by which sheets, hyperlinks and drawings name a
// relationship. Looking them up by it rather than by the usual "r" prefix accepts a file that
// binds another prefix.
inline constexpr const char* sdxXLSXRelsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* sdxXLSXPackageRelsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* sdxXLSXContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// The 2009 extension of the worksheet (conditional formats the main vocabulary cannot hold) and
// the namespace of its formulas and references.
inline constexpr std::string_view sdxXLSXX14Namespace =
    "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr std::string_view sdxXLSXXmNamespace = "http://schemas.microsoft.com/office/excel/2006/main";
// Leads from the package's own relationships to the workbook part; without it a package is not
// recognised as a workbook.
inline constexpr std::string_view sdxXLSXOfficeDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Leads to the document properties, where the reader looks for the program that wrote the file.
inline constexpr std::string_view sdxXLSXExtendedPropertiesRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr std::string_view sdxXLSXWorksheetRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr std::string_view sdxXLSXSharedStringsRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view sdxXLSXStylesRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view sdxXLSXThemeRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
// Targets of this type are link addresses and not part names, so the reader leaves them as
// written.
inline constexpr std::string_view sdxXLSXHyperlinkRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr std::string_view sdxXLSXRelsContentType =
    "application/vnd.openxmlformats-package.relationships+xml";
// The reader accepts a workbook part of this type or of the template type below, comparing only
// the middle of the text in lower case.
inline constexpr std::string_view sdxXLSXWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view sdxXLTXWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr std::string_view sdxXLSXWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr std::string_view sdxXLSXSharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr std::string_view sdxXLSXStylesContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

}  // namespace dxXLSX

// Conversions between enumeration values and their package texts. Texts are UTF-8.
class TdxSpreadSheetXLSXHelper {
 public:
  // The To-String functions return views of static texts, empty for a value beyond the table.
  static std::string_view AlignHorzToString(TdxSpreadSheetDataAlignHorz AValue);
  static std::string_view AlignVertToString(TdxSpreadSheetDataAlignVert AValue);
  static std::string_view BorderStyleToString(TdxSpreadSheetCellBorderStyle AValue);
  // "none" for a solid brush without a background colour, else the pattern's name.
  static std::string_view FillStyleToString(const TdxSpreadSheetBrushHandle& ABrush);
  static std::string_view HashAlgorithmToString(TdxHashAlgorithmType AValue);
  static std::string_view PrintCellCommentsToString(
      TdxSpreadSheetTableViewOptionsPrintSourceCellComments AValue);
  static std::string_view PrintErrorIndicationToString(
      TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication AValue);
  static std::string_view PrintPageOrientationToString(
      TdxSpreadSheetTableViewOptionsPrintPageOrientation AValue);
  static std::string_view PrintPageOrderToString(TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder AValue);

  // The String-To functions never fail: each has a default for a text it does not know, so a
  // caller cannot tell an unknown text from the default written out.
  static TdxSpreadSheetDataAlignHorz StringToAlignHorz(std::string_view AText);
  static TdxSpreadSheetDataAlignVert StringToAlignVert(std::string_view AText);
  static TdxSpreadSheetCellBorderStyle StringToBorderStyle(std::string_view AText);
  static TdxSpreadSheetXLSXCellType StringToCellType(std::string_view AText);
  static TdxSpreadSheetCellFillStyle StringToFillStyle(std::string_view AText);
  // Accepts only the exact spellings of the table, plus the older one with a leading blank; other
  // text gives None.
  static TdxHashAlgorithmType StringToHashAlgorithm(std::string_view AText);
  static TdxSpreadSheetTableViewOptionsPrintSourceCellComments StringToPrintCellComments(
      std::string_view AText);
  static TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication StringToPrintErrorIndication(
      std::string_view AText);
  static TdxSpreadSheetTableViewOptionsPrintPageOrientation StringToPrintPageOrientation(
      std::string_view AText);
  static TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder StringToPrintPageOrder(std::string_view AText);
};

// ASCII comparison without regard to letter case.
bool dxSameTextUtf8(std::string_view A, std::string_view B);
