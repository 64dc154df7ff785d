#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/String.h"

class TdxSpreadSheetTableView;
class TdxSpreadSheetXLSXReader;
class TdxSpreadSheetXLSXWriter;
class TdxSpreadSheetXLSXWriterRels;
class TdxSpreadSheetXMLNode;
class TdxSpreadSheetSharedString;
namespace platform {
class XmlWriter;
}

// The floating objects of a worksheet in a workbook package: pictures, shapes and text boxes in
// the sheet's drawing part, cell comments in its comments part with their boxes in the legacy
// vector drawing. Elements are matched by namespace and local name, whatever prefixes a file
// gives them, and nothing a part links to outside the package is ever fetched.
namespace dxXLSX {

inline constexpr std::string_view sdxSpreadsheetDrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr std::string_view sdxDrawingMainNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view sdxVMLNamespace = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view sdxVMLOfficeNamespace = "urn:schemas-microsoft-com:office:office";
inline constexpr std::string_view sdxVMLExcelNamespace = "urn:schemas-microsoft-com:office:excel";

inline constexpr std::string_view sdxXLSXDrawingRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr std::string_view sdxXLSXVMLDrawingRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr std::string_view sdxXLSXCommentsRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr std::string_view sdxXLSXImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr std::string_view sdxXLSXDrawingContentType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr std::string_view sdxXLSXCommentsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";

// "x:Anchor" of a comment box: left column, left offset, top row, top offset, right column, right
// offset, bottom row, bottom offset. False unless the text holds exactly eight integers.
bool ParseVMLAnchor(std::string_view AText, int32_t (&AValues)[8]);
// A VML opacity: "50%", "32768f" (16.16 fixed point) or a plain integer, as an alpha 0..255;
// an empty text is opaque and a text that is no number too.
int32_t ReadVMLOpacity(std::string_view AText);
// The DrawingML angle of a rotation in degrees: brought into 0...359 (a negative remainder gets
// 360 added) and counted in 60000ths.
int64_t EncodePositiveFixedAngle(double ADegrees);

}  // namespace dxXLSX

// Reading (the worksheet parser's hooks): the drawing part of a "drawing" element, and the
// comments part with the VML part of a "legacyDrawing" element. Problems of one object cost that
// object, with a warning; a part that is missing from the package ends the read as any part does.
void dxXLSXReadDrawing(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                       const String& APartName);
void dxXLSXReadComments(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                        const String& ACommentsPartName, const String& AVMLPartName);

// Writing (the worksheet builder's hook): the drawing, VML and comments parts of the sheet with
// their relationships, and the "drawing" and "legacyDrawing" elements of the worksheet part.
void dxXLSXWriteSheetObjects(TdxSpreadSheetXLSXWriter& AWriter, TdxSpreadSheetTableView* AView,
                             int32_t ASheetNumber, TdxSpreadSheetXLSXWriterRels& ASheetRels,
                             platform::XmlWriter& ASheetWriter);
