#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Set.h"

class TdxBox;
class TdxDocumentLayout;
class TdxPage;
class TdxPageArea;

// A laid-out document as text, one line per page, area, column and row, indented one space per
// level, so that a test compares two layouts or a part of one and a debugger prints where a
// layout went wrong. The structure is always shown; the details are chosen (all by default):
//
//   page 0 numbered 5 (0,0,12240,15840) client (1440,1440,10800,14400)
//    header (1440,720,10800,960)
//     column (1440,720,10800,960)
//      row (1440,720,10800,960) line 1 "Title": Text 0.0-0.4[1440,1900] Mark 1.0-1.0[1900,1960]
//    area (1440,1440,10800,14400)
//     column (1440,1440,10800,14400)
//      row ...
//     number "1" (1100,1440,1300,1680)       a line-number box of the area
//    footer ...
//    object 3 (2000,2000,4000,3000)          a floating object: its anchor run, the rectangle
//     column ...                             text keeps away from, and the rows of its text box
//    frame 2-4 at 7 (...)                    a paragraph frame: its paragraphs, its first run,
//     column ...                             its rectangle and its rows
//
// Pages count from 0; "numbered" gives the page number where it is not the index plus one.
// Rectangles are (left,top,right,bottom) in layout units. A row's line number is negative where
// no number is shown beside it. A row's text is what its boxes show, its paragraph mark left out,
// escaped (\" \\ \t \v \r ...) and quoted; "?" where a box's positions lie outside its piece
// table (a layout not yet formatted again after an edit). A box is its kind, its first and last
// run positions (run.offset) and its left and right edges. A page's floating objects come as
// "object" (text wraps around them), "object in front" and "object behind".
enum class TdxLayoutDumpDetail : uint8_t {
  PageBounds,       // the page's and its client area's rectangles
  AreaBounds,       // the rectangles of the header, the main areas and the footer
  ColumnBounds,     // the columns' rectangles
  RowBounds,        // the rows' rectangles
  RowText,          // the text of each row
  Boxes,            // the boxes of each row
  BoxBounds,        // the left and right edges of each box (with Boxes)
  LineNumbers,      // each row's line number and each area's line-number boxes
  HeadersFooters,   // the header and footer areas of the pages
  FloatingObjects,  // the floating objects and paragraph frames of the pages, with their rows
};

using TdxLayoutDumpDetails = platform::Set<TdxLayoutDumpDetail, 16>;

// Everything: what a debugger wants to see.
TdxLayoutDumpDetails AllLayoutDumpDetails();

// The whole layout, its pages in order.
std::string DumpLayout(TdxDocumentLayout& ALayout,
                       const TdxLayoutDumpDetails& ADetails = AllLayoutDumpDetails());
// One page, shown as the page APageIndex of its layout.
std::string DumpPage(const TdxPage& APage, int32_t APageIndex,
                     const TdxLayoutDumpDetails& ADetails = AllLayoutDumpDetails());
// One area of a page (a header, a footer or a main area) with its columns and line numbers.
std::string DumpPageArea(const TdxPageArea& AArea,
                         const TdxLayoutDumpDetails& ADetails = AllLayoutDumpDetails());

// The lines of a dump whose first word is one of AKinds ("page", "row", "number"...), without
// their indentation: the part of a dump a test compares.
std::vector<std::string> LayoutDumpLines(std::string_view ADump,
                                         std::initializer_list<std::string_view> AKinds);
// The same lines on one line, separated by " | ".
std::string LayoutDumpExcerpt(std::string_view ADump, std::initializer_list<std::string_view> AKinds);

// A rectangle as a dump writes it: "(left,top,right,bottom)".
std::string LayoutDumpRect(const TRect& ARect);

// The kind a dump gives a box: "Text", "Space", "Tab", "Hyphen", "Mark" (a paragraph's),
// "Section", "Line", "Page" and "Column" (breaks), "Field" (text the layout works out), "List"
// (a numbering), "Picture", "Anchor" (of a floating object), "Separator".
const char* LayoutBoxKind(const TdxBox* ABox);

// For a debugger ("call PrintLayoutDump(layout)"): the whole layout on the standard error.
void PrintLayoutDump(TdxDocumentLayout* ALayout);
