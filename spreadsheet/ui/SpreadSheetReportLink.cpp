/*
 * Turns the active sheet of a spreadsheet into a printable grid report. The base link answers the
 * grid builder's questions about counts, sizes, visibility and looks, and then reworks the built
 * cells; two descendants settle the range, the options and the page setup. PrepareConstruct clears
 * the caches and sets up measuring, InitializeCell fills a built cell, AfterConstruct adds merged
 * areas, text overflow, borders, rich text and containers, and UnprepareConstruct drops what the
 * build held. Sheet indexes start at 0 and report indexes at 1, with 0 for the heading column and
 * row, so a shift by one runs through the code.
 */
#include "spreadsheet/ui/SpreadSheetReportLink.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

namespace {

// std::to_string yields ASCII digits and a minus sign without thousands separators, so widening
// the characters one by one loses nothing: row 12345 prints as 12345.
String LinkNumberText(int64_t AValue) {
  const std::string digits = std::to_string(AValue);
  return String(digits.begin(), digits.end());
}

// The row fills the upper 32 bits and the column the lower ones. Casting the column to unsigned
// keeps its sign bit from spreading over the row half. Column 3 of row 2 gives 2 * 4294967296 + 3
// = 8589934595.
int64_t CellKey(int32_t ACol, int32_t ARow) {
  return (static_cast<int64_t>(ARow) << 32) | static_cast<uint32_t>(ACol);
}

// Has no default branch: a style value without a case leaves the switch and gets the solid
// pattern, so the caller receives a pattern whatever the sheet holds.
const TdxPSFillPattern* FillPatternFor(TdxSpreadSheetCellFillStyle AStyle) {
  using F = TdxSpreadSheetCellFillStyle;
  switch (AStyle) {
    case F::sscfsSolid:
      return TdxPSSolidFillPattern::Instance();
    case F::sscfsGray75:
      return TdxPSGray75FillPattern::Instance();
    case F::sscfsGray50:
      return TdxPSGray50FillPattern::Instance();
    case F::sscfsGray25:
      return TdxPSGray25FillPattern::Instance();
    case F::sscfsGray12:
      return TdxPSGray125FillPattern::Instance();
    case F::sscfsGray6:
      return TdxPSGray625FillPattern::Instance();
    case F::sscfsHorzStrip:
      return TdxPSHorizontalStripeFillPattern::Instance();
    case F::sscfsVertStrip:
      return TdxPSVerticalStripeFillPattern::Instance();
    case F::sscfsRevDiagonalStrip:
      return TdxPSReverseDiagonalStripeFillPattern::Instance();
    case F::sscfsDiagonalStrip:
      return TdxPSDiagonalStripeFillPattern::Instance();
    case F::sscfsDiagCrossHatch:
      return TdxPSDiagonalCrossHatchFillPattern::Instance();
    case F::sscfsThickCrossHatch:
      return TdxPSThickCrossHatchFillPattern::Instance();
    case F::sscfsThinHorzStrip:
      return TdxPSThinHorizontalStripeFillPattern::Instance();
    case F::sscfsThinVertStrip:
      return TdxPSThinVerticalStripeFillPattern::Instance();
    case F::sscfsThinRevDiagonalStrip:
      return TdxPSThinReverseDiagonalStripeFillPattern::Instance();
    case F::sscfsThinDiagonalStrip:
      return TdxPSThinDiagonalStripeFillPattern::Instance();
    case F::sscfsThinDiagCrossHatch:
      return TdxPSThinDiagonalCrossHatchFillPattern::Instance();
    case F::sscfsThinThickCrossHatch:
      return TdxPSThinHorizontalCrossHatchFillPattern::Instance();
  }
  return TdxPSSolidFillPattern::Instance();
}

// Whether the value is numeric matters for the general alignment alone: 12.5 goes right and a word
// goes left. Fill alignment prints as left, with the cell's Fill flag set apart from it in
// InitializeCell. The distributed result also keeps CalculateTextExtents from letting the text
// overflow.
TcxTextAlignX AlignXFor(TdxSpreadSheetDataAlignHorz AAlign, bool ANumeric) {
  using H = TdxSpreadSheetDataAlignHorz;
  switch (AAlign) {
    case H::ssahGeneral:
      return ANumeric ? TcxTextAlignX::taRight : TcxTextAlignX::taLeft;
    case H::ssahLeft:
    case H::ssahFill:
      return TcxTextAlignX::taLeft;
    case H::ssahCenter:
      return TcxTextAlignX::taCenterX;
    case H::ssahRight:
      return TcxTextAlignX::taRight;
    case H::ssahJustify:
    case H::ssahDistributed:
      return TcxTextAlignX::taDistributeX;
  }
  return TcxTextAlignX::taLeft;
}

// Justified and distributed text share one result. The bottom fallback matches what InitializeCell
// sets when the sheet's formats are ignored.
TcxTextAlignY AlignYFor(TdxSpreadSheetDataAlignVert AAlign) {
  using V = TdxSpreadSheetDataAlignVert;
  switch (AAlign) {
    case V::ssavTop:
      return TcxTextAlignY::taTop;
    case V::ssavCenter:
      return TcxTextAlignY::taCenterY;
    case V::ssavBottom:
      return TcxTextAlignY::taBottom;
    case V::ssavJustify:
    case V::ssavDistributed:
      return TcxTextAlignY::taDistributeY;
  }
  return TcxTextAlignY::taBottom;
}

// Style and colour must both match, so two thin borders of different colours count as different.
// Both handles are read without a check and must not be null.
bool SameBorder(const TdxSpreadSheetBordersHandle* A, const TdxSpreadSheetBordersHandle* B, TcxBorder ASide) {
  const size_t i = static_cast<size_t>(ASide);
  return A->BorderStyle[i] == B->BorderStyle[i] && A->BorderColor[i] == B->BorderColor[i];
}

// Expands the sheet's header and footer codes into the printing layer's placeholders.
class TdxSpreadSheetMacroConverter : public TdxSpreadSheetAbstractHeaderFooterMacroExpander {
 public:
  explicit TdxSpreadSheetMacroConverter(const String& ASheetName) : FSheetName(ASheetName) {}

 protected:
  // These four return placeholders rather than values: a page number is not known while the page
  // setup is put together, so a mark has to survive in the header text until the pages are
  // printed.
  String GetDate() override { return dxPSPlaceholders::DatePrinted; }
  String GetTime() override { return dxPSPlaceholders::TimePrinted; }
  String GetPageNumber() override { return dxPSPlaceholders::PageNumber; }
  String GetPageCount() override { return dxPSPlaceholders::TotalPages; }
  // A sheet name is text, never a placeholder: an opening bracket in it is kept from being read
  // as one by a zero-width joiner after it.
  String GetSheetName() override {
    String result;
    for (Char ch : FSheetName) {
      result += ch;
      if (ch == u'[') result += u'\u2060';
    }
    return result;
  }

 private:
  // Held by value, because Decode may build the converter from a temporary string that is gone by
  // the time the macros are expanded.
  String FSheetName;
};

}  // namespace

// TdxSpreadSheetAbstractReportLink

TdxSpreadSheetAbstractReportLink::TdxSpreadSheetAbstractReportLink(TdxCustomSpreadSheet* ASpreadSheet)
    : TAbstractdxGridReportLink(nullptr), FSpreadSheet(ASpreadSheet) {}

// The display style may still point at one of the kept handles, so it goes first. The handles are
// raw pointers with a counted reference, which nothing but an explicit release gives back.
TdxSpreadSheetAbstractReportLink::~TdxSpreadSheetAbstractReportLink() {
  FDisplayStyle.reset();
  ReleaseKeptStyles();
}

// Gives back the one reference GetCellStyle took for each handle in the set. Clearing the set
// makes a second call harmless, as happens when a build has ended and the link is then destroyed.
void TdxSpreadSheetAbstractReportLink::ReleaseKeptStyles() {
  for (TdxSpreadSheetCellStyleHandle* handle : FKeptStyles) handle->Release();
  FKeptStyles.clear();
}

// Looked up anew on each call, so it follows the active sheet. The active sheet must therefore
// stay the same during a build: the cached cells and counts belong to the one they were read from.
TdxSpreadSheetTableView* TdxSpreadSheetAbstractReportLink::Sheet() const {
  return FSpreadSheet != nullptr ? FSpreadSheet->ActiveSheetAsTable() : nullptr;
}

// The hook for replacing the printed text of a cell. InitializeCell and FittedRowHeight both go
// through it, so the text that is measured for a row's height is the text that is printed.
String TdxSpreadSheetAbstractReportLink::CellDisplayText(TdxSpreadSheetCell* ACell) {
  return ACell->DisplayText();
}

// A null result means no border. Thin borders share the solid pattern with the grid lines, which
// is why CalculateBorders has to look at the colour as well to tell them apart. InitCellBorders
// deals with the default style itself and does not ask here for it.
const TdxPSEdgePattern* TdxSpreadSheetAbstractReportLink::EdgePatternForBorderStyle(
    TdxSpreadSheetCellBorderStyle AStyle) const {
  using B = TdxSpreadSheetCellBorderStyle;
  switch (AStyle) {
    case B::sscbsDefault:
    case B::sscbsThin:
      return TdxPSSolidEdgePattern::Instance();
    case B::sscbsHair:
      return TdxPSHairEdgePattern::Instance();
    case B::sscbsDotted:
      return TdxPSDottedEdgePattern::Instance();
    case B::sscbsDashDotDot:
      return TdxPSDashDotDotEdgePattern::Instance();
    case B::sscbsDashDot:
      return TdxPSDashDotEdgePattern::Instance();
    case B::sscbsDashed:
      return TdxPSDashedEdgePattern::Instance();
    case B::sscbsMediumDashDotDot:
      return TdxPSMediumDashDotDotEdgePattern::Instance();
    case B::sscbsSlantedDashDot:
      return TdxPSSlantedDashDotEdgePattern::Instance();
    case B::sscbsMediumDashDot:
      return TdxPSMediumDashDotEdgePattern::Instance();
    case B::sscbsMediumDashed:
      return TdxPSMediumDashedEdgePattern::Instance();
    case B::sscbsMedium:
      return TdxPSMediumSolidEdgePattern::Instance();
    case B::sscbsThick:
      return TdxPSThickSolidEdgePattern::Instance();
    case B::sscbsDouble:
      return TdxPSDoubleLineSolidEdgePattern::Instance();
    case B::sscbsNone:
      return nullptr;
  }
  return nullptr;
}

// Takes report indexes, so report column 2 and row 5 read sheet column 1 and row 4. Headings and a
// missing sheet give null.
TdxSpreadSheetCell* TdxSpreadSheetAbstractReportLink::GetSheetCell(int32_t ACol, int32_t ARow) {
  if (ACol < 1 || ARow < 1 || Sheet() == nullptr) return nullptr;
  const int64_t key = CellKey(ACol, ARow);
  const auto found = FCellObjects.find(key);
  if (found != FCellObjects.end()) return found->second;
  TdxSpreadSheetCell* cell = nullptr;
  // The index is checked along with the pointer, so a cell is read only from an item that is the
  // very row asked for.
  if (TdxSpreadSheetTableItem* row = Sheet()->Rows().GetItem(ARow - 1);
      row != nullptr && row->Index() == ARow - 1)
    cell = row->GetCell(ACol - 1);
  // A missing cell is stored as null too, so the neighbour lookups of the borders do not search
  // the sheet again for the same empty place.
  FCellObjects.emplace(key, cell);
  return cell;
}

// The cell's own style wins. Without a cell, the row's style applies if it differs from the
// default one, then the column's, then the default. With an unstyled row 5 and a styled column B,
// the missing cell B5 thus takes the column's style. Conditional formatting is then laid over that
// choice in one display style object, which the next lookup for another cell overwrites.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetAbstractReportLink::GetCellStyle(int32_t ACol, int32_t ARow) {
  TdxSpreadSheetCellStyleHandle* defaultStyle = FSpreadSheet->CellStyles().DefaultStyle();
  // Cleared before the early returns, so that ConditionalStyle does not hand out the result of an
  // earlier cell for one that has no conditional style.
  FDisplayStyleConditional = false;
  // Columns appended for overflowing text stand for empty sheet columns, and they take the default
  // look whatever style the sheet's column has.
  if (FAppendingExtraColumns) return defaultStyle;
  TdxSpreadSheetCell* cell = GetSheetCell(ACol, ARow);
  TdxSpreadSheetCellStyleHandle* own = defaultStyle;
  if (cell != nullptr) {
    own = cell->StyleHandle();
  } else {
    TdxSpreadSheetTableItem* row = Sheet()->Rows().GetItem(ARow - 1);
    TdxSpreadSheetTableItem* column = Sheet()->Columns().GetItem(ACol - 1);
    if (row != nullptr && row->StyleHandle() != nullptr && row->StyleHandle() != defaultStyle)
      own = row->StyleHandle();
    else if (column != nullptr && column->StyleHandle() != nullptr)
      own = column->StyleHandle();
  }
  TdxSpreadSheetConditionalFormatting& formatting = Sheet()->ConditionalFormatting();
  if (formatting.RuleCount() == 0 || IgnoresSourceFormats()) return own;
  FDisplayStyleConditional = true;
  // Remembers one position: asking again for the cell handled last skips the calculation of the
  // rules.
  if (FDisplayStyle != nullptr && FDisplayStyleCol == ACol && FDisplayStyleRow == ARow)
    return FDisplayStyle->Handle();
  if (FDisplayStyle == nullptr) {
    FStyleOwner = std::make_unique<TdxSpreadSheetViewStyleOwner>(*FSpreadSheet);
    FDisplayStyle = std::make_unique<TdxSpreadSheetCellDisplayStyle>(FStyleOwner.get(), own);
  } else {
    FDisplayStyle->SetHandle(own);
  }
  FDisplayStyle->Reset();
  FDisplayStyleCol = ACol;
  FDisplayStyleRow = ARow;
  // The sheet position goes in row first and counted from 0, the reverse of this method's own
  // parameters. The cell may be null here, since an empty place goes through the rules as well.
  formatting.CalculateStyle(*FDisplayStyle, ARow - 1, ACol - 1, cell);
  TdxSpreadSheetCellStyleHandle* handle = FDisplayStyle->Handle();
  // insert reports true the first time a handle is seen, so one reference is taken however many
  // cells share it. The reference lets a caller go on reading the handle after the display style
  // has moved to another cell; ReleaseKeptStyles gives it back.
  if (FKeptStyles.insert(handle).second) handle->AddRef();
  return handle;
}

// Speaks of the latest GetCellStyle call, so it has to be read right after it. A lookup of a
// neighbour in between would leave the neighbour's data bar and icon here.
const TdxSpreadSheetCellDisplayStyle* TdxSpreadSheetAbstractReportLink::ConditionalStyle() const {
  return FDisplayStyleConditional ? FDisplayStyle.get() : nullptr;
}

// An empty cell with a style handle other than the default one is not blank, so a coloured cell
// without text still widens the printed range.
bool TdxSpreadSheetAbstractReportLink::IsBlank(TdxSpreadSheetCell* ACell) const {
  return ACell == nullptr ||
         (ACell->DisplayText().empty() && ACell->StyleHandle() == FSpreadSheet->CellStyles().DefaultStyle());
}

// Tells whether an empty, unfilled cell differs from the default style in the border ASide and in
// no other. Such a border lies on the edge shared with the cell before it, which prints it as its
// own, so the cell itself need not be printed.
bool TdxSpreadSheetAbstractReportLink::CarriesOnlyBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide) const {
  if (ACell == nullptr || !ACell->DisplayText().empty()) return false;
  const TdxSpreadSheetCellStyleHandle* style = ACell->StyleHandle();
  const TdxSpreadSheetCellStyleHandle* def = FSpreadSheet->CellStyles().DefaultStyle();
  if (style == nullptr || style->Brush()->BackgroundColor != def->Brush()->BackgroundColor ||
      style->Brush()->ForegroundColor != def->Brush()->ForegroundColor ||
      style->Brush()->Style != def->Brush()->Style)
    return false;
  // One comparison covers both demands: the wanted side must differ from the default and the
  // others must equal it. Asked for the left side, an unchanged left border compares true with
  // true and fails, and a changed right border compares false with false and fails too.
  for (TcxBorder side : dxAllBorders)
    if ((side == ASide) == SameBorder(style->Borders(), def->Borders(), side)) return false;
  return true;
}

// The last used sheet column, counted from 0. An empty sheet gives 0 as well, so the result cannot
// tell an empty sheet from one that uses column A alone.
int32_t TdxSpreadSheetAbstractReportLink::UsedColumnIndex() {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return 0;
  int32_t result = 0;
  for (TdxSpreadSheetTableItem* item = sheet->Rows().First(); item != nullptr; item = item->Next()) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(item);
    // The first non-blank cell from the right decides the row.
    for (TdxSpreadSheetCell* cell = row->RowCells().Last(); cell != nullptr;
         cell = row->RowCells().Prev(cell)) {
      if (IsBlank(cell)) continue;
      const int32_t column = cell->ColumnIndex();
      // A cell in column E, index 4, that has nothing but a left border counts as column 3,
      // because D prints that border. Column 0 has no column before it and is kept as it is.
      result = std::max(result, column == 0                                 ? 0
                                : CarriesOnlyBorder(cell, TcxBorder::bLeft) ? column - 1
                                                                            : column);
      break;
    }
  }
  // A merged area counts in full, even where the cells under it are blank.
  for (int32_t i = 0; i < sheet->MergedCells().Count(); ++i)
    result = std::max(result, sheet->MergedCells().GetItem(i)->Area().Right);
  return std::max(result, PrintedContainersExtent(true));
}

// Lets a drawn object widen the printed range, measured after rotation. Descendants that leave an
// object out through ContainerIsPrinted also keep it from widening the range. The sheet must
// exist; both callers check it first.
int32_t TdxSpreadSheetAbstractReportLink::PrintedContainersExtent(bool AColumns) {
  TdxSpreadSheetTableView* sheet = Sheet();
  int32_t result = 0;
  for (int32_t i = 0; i < sheet->Containers().Count(); ++i) {
    TdxSpreadSheetContainer* container = sheet->Containers().Items(i);
    if (container == nullptr || !ContainerIsPrinted(*container)) continue;
    TdxSpreadSheetContainerCalculator& calculator = container->Calculator();
    const TRect bounds = calculator.AdjustBoundsForRotation(calculator.CalculateBounds(), false);
    // Right and Bottom lie just past the object, so the last covered pixel is one less. With
    // columns 50 wide, a right edge of 100 gives pixel 99 and column 1, where 100 would pull in
    // the untouched column 2.
    const int32_t edge = std::max(0, (AColumns ? bounds.Right : bounds.Bottom) - 1);
    result = std::max(result, TdxSpreadSheetContainerCalculator::IndexAt(sheet, AColumns, edge));
  }
  return result;
}

// Walks up from the last row and stops at the first one that holds something. A row with nothing
// but top borders hands them to the row above it: row index 7 gives 6. Merged areas and printed
// objects can then push the result further down.
int32_t TdxSpreadSheetAbstractReportLink::UsedRowIndex() {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return 0;
  int32_t result = 0;
  for (TdxSpreadSheetTableItem* item = sheet->Rows().Last(); item != nullptr; item = item->Prev()) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(item);
    bool found = false, onlyTop = false;
    for (TdxSpreadSheetCell* cell = row->RowCells().First(); cell != nullptr;
         cell = row->RowCells().Next(cell)) {
      if (IsBlank(cell)) continue;
      // Row 0 is left out of this rule, as no row above it could print its top border.
      if (row->Index() > 0 && CarriesOnlyBorder(cell, TcxBorder::bTop)) {
        onlyTop = true;
        // The search goes on along the row, since a later cell may have text or a fill, and then
        // the row itself counts.
        continue;
      }
      found = true;
      break;
    }
    if (found) {
      result = row->Index();
      break;
    }
    if (onlyTop) {
      result = row->Index() - 1;
      break;
    }
  }
  for (int32_t i = 0; i < sheet->MergedCells().Count(); ++i)
    result = std::max(result, sheet->MergedCells().GetItem(i)->Area().Bottom);
  return std::max({result, 0, PrintedContainersExtent(false)});
}

// Worked out on first use and kept until the next build; -1 stands for not known yet. The count
// includes the heading column: a last used index of 3 gives 5, the heading and four columns. The
// printed range already counts from 1, so there one is enough.
int32_t TdxSpreadSheetAbstractReportLink::GetColCount() {
  if (FColumnCount < 0) FColumnCount = HasPrintedArea() ? PrintedRange().Right + 1 : UsedColumnIndex() + 2;
  return FColumnCount;
}

// The same for rows: a printed range that ends at row 10 gives 11 with the heading row. The count
// runs from the top of the sheet, and rows outside the range drop out through a height of 0.
int32_t TdxSpreadSheetAbstractReportLink::GetRowCount() {
  if (FRowCount < 0) FRowCount = HasPrintedArea() ? PrintedRange().Bottom + 1 : UsedRowIndex() + 2;
  return FRowCount;
}

int32_t TdxSpreadSheetAbstractReportLink::GetColWidth(int32_t ACol) {
  if (ACol == 0) return 50;
  // By index: a column of a hidden or resized range has no item of its own.
  return Sheet()->Columns().GetItemSize(ACol - 1);
}

// The heading row has a fixed height of 22. Descendants answer 0 for rows outside their range,
// which IsRowVisible turns into hidden rows.
int32_t TdxSpreadSheetAbstractReportLink::GetRowHeight(int32_t ARow) {
  if (ARow == 0) return 22;
  return Sheet()->Rows().GetItemSize(ARow - 1);
}

// A width of 0 hides a column just as the sheet's own flag does. This is how the printed range
// takes effect: GetColWidth of a descendant returns 0 outside it.
bool TdxSpreadSheetAbstractReportLink::IsColVisible(int32_t ACol) {
  if (ACol == 0) return PrintsHeadings();
  return Sheet()->Columns().ItemState(ACol - 1).Visible && GetColWidth(ACol) > 0;
}

bool TdxSpreadSheetAbstractReportLink::IsRowVisible(int32_t ARow) {
  if (ARow == 0) return PrintsHeadings();
  return Sheet()->Rows().ItemState(ARow - 1).Visible && GetRowHeight(ARow) > 0;
}

// The later steps cast the built cells to this type without a check, so a replacement has to
// derive from it.
std::unique_ptr<TdxReportCellString> TdxSpreadSheetAbstractReportLink::CreateCell(int32_t, int32_t) {
  return std::make_unique<TdxReportCellSSString>();
}

// The cache is keyed by the handle's address, so it is good only while the styles live and is
// cleared at both ends of a build. A font without a name or with a size of 0 takes those of the
// report's own font.
int32_t TdxSpreadSheetAbstractReportLink::FontIndexFor(TdxSpreadSheetFontHandle* AFont) {
  const auto found = FFontIndexes.find(AFont);
  if (found != FFontIndexes.end()) return found->second;
  TdxReportFont font;
  font.Name = AFont->Name.empty() ? Font.Name : AFont->Name;
  font.Size = AFont->Size > 0 ? static_cast<float>(AFont->Size) : Font.Size;
  font.Bold = AFont->Style.Contains(TFontStyle::fsBold);
  font.Italic = AFont->Style.Contains(TFontStyle::fsItalic);
  // Black and white comes first and overrides the colours of the sheet. A default colour takes the
  // report font's, while no colour at all takes the window's text colour.
  font.Color = PrintsInBlackAndWhite() || AFont->Color == clNone ? dxPSWindowTextColor
               : AFont->Color == clDefault                       ? Font.Color
                                                                 : dxSpreadSheetColorToArgb(AFont->Color);
  const int32_t index = AddFont(font);
  FFontIndexes.emplace(AFont, index);
  return index;
}

// Marks the counts as unknown instead of computing them, so a descendant can still settle its
// range before they are first asked for.
void TdxSpreadSheetAbstractReportLink::PrepareConstruct() {
  FColumnCount = FRowCount = -1;
  FExtraColumnCount = 0;
  FCellObjects.clear();
  FFontIndexes.clear();
  // The canvas is made once and kept for later builds. One pixel is enough, because nothing is
  // drawn on it; it serves to measure texts at 96 dots per inch.
  if (!FScreenCanvas) {
    // Texts are measured as the screen shows them, which needs the text engine's application.
    platform::EnsureGuiApplication();
    FScreenCanvas = platform::ImageCanvas::Create(1, 1, 96);
  }
  SetMeasureCanvas(FScreenCanvas.get());
  FHeaderFontIndex = AddFont(HeadingFont());
}

// Works on a copy, so the colour of the font that the data cells fall back on is not touched.
TdxReportFont TdxSpreadSheetAbstractReportLink::HeadingFont() {
  TdxReportFont heading = Font;
  heading.Color = dxPSWindowTextColor;
  return heading;
}

// Fills one built cell from its report indexes. Headings are finished early; a data cell gets its
// style, then what conditional formatting adds, its text, its fill and last its borders, which
// look up the neighbours. AppendExtraColumns calls it as well, with the flag set that makes the
// sheet's cell and style count as empty and default.
void TdxSpreadSheetAbstractReportLink::InitializeCell(TdxReportCellString& ACell, int32_t ACol,
                                                      int32_t ARow) {
  auto& cell = static_cast<TdxReportCellSSString&>(ACell);
  cell.RealCol = ACol;
  cell.RealRow = ARow;
  const TRect printed = PrintedRange();
  const bool area = HasPrintedArea();
  // The first printed column or row, which is the range's own edge when there is one and 1
  // otherwise. InitCellBorders borrows no border across these edges, and CalculateBorders treats
  // them as the outside of the grid.
  cell.IsNearMostLeft = ACol == (area ? printed.Left : 1);
  cell.IsNearMostTop = ARow == (area ? printed.Top : 1);
  if (ACol == 0 || ARow == 0) {
    cell.IsFixed = true;
    cell.SetFontIndex(FHeaderFontIndex);
    cell.SetTextAlignX(TcxTextAlignX::taCenterX);
    cell.SetTextAlignY(TcxTextAlignY::taBottom);
    cell.SetColor(FixedColor);
    cell.SetTransparent(HeadingsTransparent());
    cell.SetCellSides(csAll);
    cell.SetBorderColor(GridLineColorValue());
    // The corner, column 0 of row 0, meets neither condition and stays without text. Report column
    // 3 is headed 3 in R1C1 style and C otherwise.
    if (ACol == 0 && ARow > 0) cell.SetText(LinkNumberText(ARow));
    if (ARow == 0 && ACol > 0)
      cell.SetText(FSpreadSheet->OptionsView().R1C1Reference() ? LinkNumberText(ACol)
                                                               : dxSpreadSheetColumnName(ACol - 1));
    return;
  }
  TdxSpreadSheetCell* sheetCell = FAppendingExtraColumns ? nullptr : GetSheetCell(ACol, ARow);
  TdxSpreadSheetCellStyleHandle* style = GetCellStyle(ACol, ARow);
  const bool ignore = IgnoresSourceFormats();
  // What conditional formatting adds, read before the neighbours' styles are looked up.
  bool showValue = true;
  if (const TdxSpreadSheetCellDisplayStyle* conditional = ConditionalStyle()) {
    auto& display = const_cast<TdxSpreadSheetCellDisplayStyle&>(*conditional);
    cell.DataBar().Assign(display.DataBar());
    cell.IconIndex = display.IconIndex;
    // Without an icon the size is 0, so the cell keeps no room for one.
    cell.IconSize = display.IconIndex >= 0 ? TdxSpreadSheetConditionalFormattingStyleViewInfo::IconSize : 0;
    showValue = display.ShowCellValue;
  }
  // Text, font and alignment.
  if (sheetCell != nullptr && !FAppendingExtraColumns) {
    // A rule may hide the value and leave just its bar or icon. The text then stays empty, and the
    // rich text is dropped with it.
    if (showValue) cell.SetText(CellDisplayText(sheetCell));
    cell.IsRTF = showValue && RichTextOf(sheetCell) != nullptr;
    cell.SetTextAlignX(AlignXFor(style->AlignHorz(), sheetCell->IsNumericValue()));
  } else {
    cell.SetTextAlignX(AlignXFor(style->AlignHorz(), false));
  }
  cell.SetFontIndex(FontIndexFor(style->Font()));
  cell.SetTextAlignY(ignore ? TcxTextAlignY::taBottom : AlignYFor(style->AlignVert()));
  cell.SetMultiline(style->States().Contains(TdxSpreadSheetCellState::csWordWrap));
  cell.Fill = style->AlignHorz() == TdxSpreadSheetDataAlignHorz::ssahFill;
  // An indent level takes 3 units, so level 2 moves the text by 6. CalculateTextExtents adds the
  // same amount to the width that the text needs.
  cell.TextAlignHorzIndent = style->AlignHorzIndent() * 3;
  // Fill.
  const TdxSpreadSheetBrushHandle* brush = style->Brush();
  const bool solid = brush->Style == TdxSpreadSheetCellFillStyle::sscfsSolid;
  // The two brush colours change roles with the style. A solid fill shows its background colour;
  // in a patterned one the cell's colour is the foreground and the background goes into the
  // content colour set next.
  const TColor colorValue = solid ? brush->BackgroundColor : brush->ForegroundColor;
  const TdxAlphaColor color = ignore || colorValue == clDefault || colorValue == clNone
                                  ? dxPSWindowColor
                                  : dxSpreadSheetColorToArgb(colorValue);
  cell.SetColor(color);
  cell.SetContentBkColor(ignore || brush->BackgroundColor == clDefault || brush->BackgroundColor == clNone
                             ? dxPSWindowColor
                             : dxSpreadSheetColorToArgb(brush->BackgroundColor));
  cell.SetContentPattern(ignore ? TdxPSSolidFillPattern::Instance() : FillPatternFor(brush->Style));
  // A solid fill in the window's colour looks like no fill, so the cell counts as transparent.
  // CalculateBorders relies on this to keep the grid lines between two unfilled cells.
  cell.SetTransparent(ignore || (solid && color == dxPSWindowColor));
  // A descendant may supply a colour for unfilled cells. Cells with a fill of their own are not
  // asked about, and one that takes the colour is no longer transparent.
  if (TdxAlphaColor unfilled = 0; cell.Transparent() && UnfilledCellColor(unfilled)) {
    cell.SetColor(unfilled);
    cell.SetContentBkColor(unfilled);
    cell.SetTransparent(false);
  }
  // All four sides start switched on. The steps after the build only take sides away, so a side
  // missing here would never be printed.
  cell.SetCellSides(csAll);
  InitCellBorders(cell, style, ACol, ARow);
}

// Sets colour and pattern of the four sides. A side the cell leaves at its default takes the
// neighbour's border on the shared edge, so both cells describe that edge alike; what is still
// default after that becomes a grid line.
void TdxSpreadSheetAbstractReportLink::InitCellBorders(TdxReportCellSSString& ACell,
                                                       TdxSpreadSheetCellStyleHandle* AStyle, int32_t ACol,
                                                       int32_t ARow) {
  if (IgnoresSourceFormats()) {
    ACell.SetBorders(GridLineColorValue(), TdxPSSolidEdgePattern::Instance());
    return;
  }
  // Steps to the neighbour, indexed by side in the order left, top, right, bottom. The right side,
  // index 2, goes one column on and no row. The cast to TdxCellSide at the end of the loop needs
  // the same order.
  static constexpr int32_t dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  for (TcxBorder side : dxAllBorders) {
    const size_t i = static_cast<size_t>(side);
    TdxSpreadSheetCellBorderStyle style = AStyle->Borders()->BorderStyle[i];
    TColor color = AStyle->Borders()->BorderColor[i];
    const bool nearMost = (side == TcxBorder::bLeft && ACell.IsNearMostLeft) ||
                          (side == TcxBorder::bTop && ACell.IsNearMostTop);
    if (style == TdxSpreadSheetCellBorderStyle::sscbsDefault && !nearMost) {
      // The neighbour's border on the shared edge is this cell's too.
      const int32_t col = ACol + dx[i], row = ARow + dy[i];
      // Report column 0 and row 0 are headings without a sheet style, so nothing is borrowed from
      // them.
      if (col >= 1 && row >= 1) {
        // This lookup moves the shared display style on to the neighbour. AStyle can still be read
        // on the next turn of the loop, because its handle was kept when it was looked up.
        const TdxSpreadSheetCellStyleHandle* neighbour = GetCellStyle(col, row);
        const size_t opposite = static_cast<size_t>(OppositeBorder(side));
        style = neighbour->Borders()->BorderStyle[opposite];
        color = neighbour->Borders()->BorderColor[opposite];
      }
    }
    const bool isDefault = style == TdxSpreadSheetCellBorderStyle::sscbsDefault;
    TdxAlphaColor argb = 0;
    if (color == clDefault || color == clNone)
      argb = isDefault ? GridLineColorValue() : dxPSWindowTextColor;
    else
      argb = PrintsInBlackAndWhite() ? dxPSWindowTextColor : dxSpreadSheetColorToArgb(color);
    // A default border is only the grid line, which the cell sides decide later.
    const TdxPSEdgePattern* pattern = isDefault
                                          ? (PrintsGridLines() ? TdxPSSolidEdgePattern::Instance() : nullptr)
                                          : EdgePatternForBorderStyle(style);
    // A null pattern stands for no border. CalculateBorders later takes such a side off the cell.
    ACell.SetBorder(static_cast<TdxCellSide>(i), argb, pattern);
  }
}

// The order matters. Merging comes first, because it empties the covered cells and marks them as
// stops for overflowing text. The extents tell how many columns to append, and the appended cells
// must exist before the crossed sides are removed. Borders are joined once the sides are settled
// by these steps. Containers come last, so their bricks follow the texts in the overlays.
void TdxSpreadSheetAbstractReportLink::AfterConstruct() {
  TdxReportCells& cells = ReportCells();
  FAdapter.SetReportCells(&cells);
  if (Sheet()->MergedCells().Count() > 0) ProcessMergedCells();
  CalculateTextExtents();
  if (!HasPrintedArea()) AppendExtraColumns();
  RemoveOverflowBorders();
  CalculateBorders();
  CreateFormattedLabels();
  AddContainers();
}

bool TdxSpreadSheetAbstractReportLink::ContainerIsPrinted(TdxSpreadSheetContainer& AContainer) {
  return AContainer.Visible();
}

// The height the tallest wrapped text of a row needs, or 0 if there is none, so a caller can take
// the larger of this and the row's own height. Cells without word wrap have no say. Three lines of
// 16 give 48 plus the text margin twice.
int32_t TdxSpreadSheetAbstractReportLink::FittedRowHeight(int32_t ARow) {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableItem* row = sheet != nullptr ? sheet->Rows().GetItem(ARow - 1) : nullptr;
  platform::Canvas* canvas = MeasureCanvas();
  if (row == nullptr || canvas == nullptr) return 0;
  int32_t height = 0;
  row->EnumCells([&](TdxSpreadSheetCell* ACell) {
    if (ACell == nullptr || !ACell->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csWordWrap))
      return;
    const int32_t column = ACell->ColumnIndex() + 1;
    const int32_t width = GetColWidth(column);
    if (width <= 0) return;
    // Laid out as the report cell will be: its text, font and width.
    TdxReportCellString measured;
    measured.SetText(CellDisplayText(ACell));
    measured.SetFontIndex(FontIndexFor(ACell->StyleHandle()->Font()));
    measured.SetMultiline(true);
    // Only the width matters here: the height is read from the number of lines after measuring, so
    // 1 serves as a stand-by.
    measured.SetBounds({0, 0, width, 1});
    measured.Measure(*canvas, Fonts());
    const int32_t lines = static_cast<int32_t>(measured.Lines().size());
    height = std::max(height, lines * measured.LineHeight() + 2 * TdxReportCellString::TextMargin);
  });
  return height;
}

// Carries a rectangle from sheet pixels to report units by mapping two opposite corners. If either
// corner lies in a column or row that was not built, it returns false and leaves AResult alone.
bool TdxSpreadSheetAbstractReportLink::SheetRectToReportRect(const TRect& ARect, TRect& AResult) {
  TdxReportCells& cells = ReportCells();
  TdxSpreadSheetTableView* sheet = Sheet();
  // A corner lies at the same place inside the report cell that prints the sheet cell it is in.
  auto map = [&](int32_t AX, int32_t AY, TPoint& APoint) {
    const int32_t column = TdxSpreadSheetContainerCalculator::IndexAt(sheet, true, AX);
    const int32_t row = TdxSpreadSheetContainerCalculator::IndexAt(sheet, false, AY);
    const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(sheet, row, column);
    int32_t c = -1, r = -1;
    // The search skips the headings and compares report indexes, because built positions and sheet
    // columns drift apart as soon as a column is hidden.
    for (int32_t i = cells.FixedColCount(); i < cells.ColCount() && c < 0; ++i)
      if (cells.ColIndex(i) == column + 1) c = i;
    for (int32_t i = cells.FixedRowCount(); i < cells.RowCount() && r < 0; ++i)
      if (cells.Row(i).Index == row + 1) r = i;
    if (c < 0 || r < 0) return false;
    // The distance into the cell is scaled to the printed size, which may differ from the sheet's.
    // A point 30 into a column 60 wide that prints 120 wide lands 60 from its left. An empty cell
    // adds nothing, which avoids dividing by 0.
    const int32_t width = cells.ColWidth(c), height = cells.Row(r).Height;
    APoint.X =
        cells.ColLeft(c) + (cell.Width() > 0 ? platform::MulDiv(AX - cell.Left, width, cell.Width()) : 0);
    APoint.Y =
        cells.Row(r).Top + (cell.Height() > 0 ? platform::MulDiv(AY - cell.Top, height, cell.Height()) : 0);
    return true;
  };
  TPoint topLeft, bottomRight;
  // The far corner is mapped by its last pixel inside and moved out by one afterwards. A rectangle
  // that ends right on a column's edge therefore does not depend on the next column being printed.
  // Parts above or left of the sheet are cut to 0.
  if (!map(std::max(ARect.Left, 0), std::max(ARect.Top, 0), topLeft) ||
      !map(std::max(ARect.Right - 1, 0), std::max(ARect.Bottom - 1, 0), bottomRight))
    return false;
  AResult = {topLeft.X, topLeft.Y, bottomRight.X + 1, bottomRight.Y + 1};
  return true;
}

// Returns the picture's image when it can be printed unchanged, and null when the container has to
// be drawn, as for other objects and for printing in gray. AddContainers and RenderContainerImage
// both ask here, so the bounds chosen fit the image produced.
const TdxSpreadSheetSharedImageHandle* TdxSpreadSheetAbstractReportLink::PlainPicture(
    TdxSpreadSheetContainer& AContainer) {
  auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(&AContainer);
  if (picture == nullptr || PrintsImagesInGray()) return nullptr;
  const TdxSpreadSheetSharedImageHandle* image = picture->Picture().Image();
  const TdxSpreadSheetContainerTransform& transform = AContainer.Transform();
  const bool plain = image != nullptr && !image->Empty() && picture->Picture().CropMargins() == TRect{} &&
                     transform.RotationAngle() == 0 && !transform.FlipHorizontally() &&
                     !transform.FlipVertically() && picture->Shape().Pen().IsEmpty() &&
                     picture->Shape().Brush().IsEmpty();
  return plain ? image : nullptr;
}

std::vector<uint8_t> TdxSpreadSheetAbstractReportLink::RenderContainerImage(
    TdxSpreadSheetContainerViewInfo& AViewInfo, const TRect& ABounds) {
  // A picture shown as it is (not cropped, turned, flipped, filled or framed) prints its own image.
  if (const TdxSpreadSheetSharedImageHandle* image = PlainPicture(AViewInfo.Container()))
    return image->Data();
  // Anything else is drawn by its view info, at twice the screen's resolution for the paper.
  const int32_t width = std::max(ABounds.Width(), 1), height = std::max(ABounds.Height(), 1);
  // Twice the screen size, unless the longer side would exceed 4096 pixels. A side of 1000 is
  // drawn at scale 2, one of 4000 at 1.024 and one of 8192 at 0.5.
  const float scale = std::min(2.0f, 4096.0f / static_cast<float>(std::max(width, height)));
  const int32_t w = std::max(1, static_cast<int32_t>(width * scale)),
                h = std::max(1, static_cast<int32_t>(height * scale));
  std::unique_ptr<platform::ImageCanvas> canvas = platform::ImageCanvas::Create(w, h, 96 * scale);
  canvas->FillRectangle(0x00000000, {0, 0, w, h});
  // Moves the object's top left corner to the canvas origin. The shift is scaled as well: at scale
  // 2, a left edge of 100 is moved by -200.
  canvas->PushWorldTransform(scale, {-ABounds.Left * scale, -ABounds.Top * scale});
  AViewInfo.Draw(*canvas, TdxSpreadSheetDrawingStage::dsFirst);
  AViewInfo.Draw(*canvas, TdxSpreadSheetDrawingStage::dsSecond);
  canvas->PopTransform();
  canvas->FinishPaint();
  platform::Bitmap bitmap;
  bitmap.Width = w;
  bitmap.Height = h;
  bitmap.Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint32_t pixel = canvas->Pixel(x, y);
      if (PrintsImagesInGray()) {
        // A weighted sum of red, green and blue in whole numbers; the weights add up to 100, so
        // white stays 255. Pure red gives 255 * 30 / 100 = 76. The alpha byte is carried over,
        // which keeps transparent parts transparent.
        const uint32_t gray =
            (((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100;
        pixel = (pixel & 0xFF000000u) | (gray << 16) | (gray << 8) | gray;
      }
      bitmap.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = pixel;
    }
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

// Prints the drawn objects as image bricks over the grid, in the order of the sheet's containers.
// An object is left out if it has no view, nothing to draw or a corner outside the built grid.
void TdxSpreadSheetAbstractReportLink::AddContainers() {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetContainers& containers = sheet->Containers();
  // The focused object prints without its handles.
  TdxSpreadSheetContainer* focused = sheet->FocusedContainer();
  if (focused != nullptr) sheet->SetFocusedContainer(nullptr);
  // The focus is put back even when drawing an object throws, so printing does not change what the
  // user had selected.
  platform::TryFinally(
      [&] {
        for (int32_t i = 0; i < containers.Count(); ++i) {
          TdxSpreadSheetContainer* container = containers.Items(i);
          if (container == nullptr || !ContainerIsPrinted(*container)) continue;
          std::unique_ptr<TdxSpreadSheetContainerViewInfo> view =
              dxSpreadSheetCreateContainerViewInfo(container, nullptr);
          if (view == nullptr) continue;
          // The view must have its bounds and be calculated before its real bounds are read on the
          // next lines.
          view->SetBounds(container->Calculator().CalculateBounds(), dxUnboundedRect);
          view->Calculate();
          const TRect drawn =
              PlainPicture(*container) != nullptr ? view->RealBounds() : view->RealDrawingBounds();
          TRect placed;
          if (drawn.IsEmpty() || !SheetRectToReportRect(drawn, placed)) continue;  // outside the grid
          std::vector<uint8_t> image = RenderContainerImage(*view, drawn);
          if (image.empty()) continue;
          auto brick = std::make_unique<TdxOfficeImageBrick>(std::move(image), dxPSWindowColor);
          brick->SetBounds(placed);
          ReportCells().Overlays().push_back(std::move(brick));
          // Called after the brick is in place, so what a descendant adds, such as a comment's
          // arrow, follows the brick in the overlays.
          AddContainerItems(*container, placed);
        }
      },
      [&] {
        if (focused != nullptr) sheet->SetFocusedContainer(focused);
      });
}

// Gives the cell's formatted string, or null when it is to print as plain text. The pointer
// belongs to the sheet's shared strings, so it is read at once and not kept.
const TdxSpreadSheetFormattedSharedString* TdxSpreadSheetAbstractReportLink::RichTextOf(
    TdxSpreadSheetCell* ACell) const {
  // Runs print only where the program keeps them: the rich-text service is the text service.
  if (ACell == nullptr || !TdxSpreadSheetTextService::Current().IsRTFSupported() ||
      ACell->DataType() != TdxSpreadSheetCellDataType::cdtString)
    return nullptr;
  return dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(ACell->AsSharedString());
}

// Builds the overlay that prints a cell's runs in ABounds. The label is transparent and has no
// sides, so the fill and borders of the cell under it stay in charge. A null result tells the
// caller to go on with the plain text.
std::unique_ptr<TdxReportCellFormattedLabel> TdxSpreadSheetAbstractReportLink::CreateFormattedLabel(
    const TdxReportCellSSString& ACell, const TRect& ABounds) {
  TdxSpreadSheetCell* sheetCell = GetSheetCell(ACell.RealCol, ACell.RealRow);
  const TdxSpreadSheetFormattedSharedString* rich = RichTextOf(sheetCell);
  TdxSpreadSheetCellStyleHandle* style = GetCellStyle(ACell.RealCol, ACell.RealRow);
  if (rich == nullptr || style == nullptr || style->Font() == nullptr) return nullptr;
  auto label = std::make_unique<TdxReportCellFormattedLabel>();
  TdxSpreadSheetFormattedText::ToFormattedText(label->Text, *rich, *style->Font());
  // The runs carry colours of their own, which the cell's font does not override, so they are
  // replaced one by one.
  if (PrintsInBlackAndWhite())
    for (platform::FormattedTextRun& run : label->Text.Runs) run.Properties.Color = dxPSWindowTextColor;
  label->WordWrap = ACell.Multiline();
  label->AlignY = ACell.TextAlignY();
  label->SetBounds(ABounds);
  label->SetTransparent(true);
  label->SetCellSides({});
  return label;
}

// Moves the rich text of unmerged cells into labels over the grid and empties the cells, so the
// text is not printed twice. ProcessMergedCells has already done this for merged areas.
void TdxSpreadSheetAbstractReportLink::CreateFormattedLabels() {
  TdxReportCells& cells = ReportCells();
  const int32_t m = TdxReportCellString::TextMargin;
  for (int32_t r = 0; r < cells.RowCount(); ++r) {
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell == nullptr || !cell->IsRTF || cell->IsFixed || cell->IsMerged) continue;
      TRect area = cell->Bounds();
      std::unique_ptr<TdxReportCellFormattedLabel> label = CreateFormattedLabel(*cell, area);
      if (label == nullptr) continue;
      // Wider than its cell, a one-line text runs into the empty neighbours on the side its
      // alignment points to, half each way when centred; the sides it crosses go.
      const int32_t needed = label->Text.Measure(0, false).cx + 2 * m;
      // Wrapped text never spreads. A text that needs 150 in a cell 100 wide has 50 to spare; when
      // centred, it asks for 50 / 2 + 1 = 26 on either side, where the extra 1 makes up for an odd
      // half.
      int32_t excess = label->WordWrap ? 0 : needed - area.Width();
      const TcxTextAlignX align = cell->TextAlignX();
      // Takes neighbours whole until the amount is used up. With 50 to place and empty cells 30
      // wide, two of them join and the area grows by 60. A heading, a merged cell, a text or the
      // grid's end stops it early, and the label keeps what it has reached.
      auto spread = [&](int32_t AStep, int32_t AAmount) {
        int32_t left = AAmount;
        TdxReportCellSSString* inner = cell;
        for (int32_t n = c + AStep; left > 0 && n >= 0 && n < cells.ColCount(); n += AStep) {
          auto* next = FAdapter.GetCell(n, r);
          if (next == nullptr || next->IsFixed || next->IsMerged || !next->Text().empty()) break;
          TdxCellSides innerSides = inner->CellSides(), nextSides = next->CellSides();
          innerSides.Exclude(AStep > 0 ? TdxCellSide::csRight : TdxCellSide::csLeft);
          nextSides.Exclude(AStep > 0 ? TdxCellSide::csLeft : TdxCellSide::csRight);
          inner->SetCellSides(innerSides);
          next->SetCellSides(nextSides);
          if (AStep > 0)
            area.Right = next->Bounds().Right;
          else
            area.Left = next->Bounds().Left;
          left -= next->Bounds().Width();
          inner = next;
        }
      };
      if (excess > 0) {
        if (align == TcxTextAlignX::taCenterX) {
          spread(1, excess / 2 + 1);
          spread(-1, excess / 2 + 1);
        } else {
          spread(align == TcxTextAlignX::taRight ? -1 : 1, excess);
        }
      }
      label->SetBounds(area);
      // Emptied after the label has been built, then measured again so the cell's stored lines no
      // longer hold the old text.
      cell->SetText(String());
      if (MeasureCanvas() != nullptr) cell->Measure(*MeasureCanvas(), Fonts());
      cells.Overlays().push_back(std::move(label));
    }
  }
}

// Lets go of what pointed into the sheet or the built cells. The display style goes before the
// kept handles are released, since it may still point at one. The measuring canvas stays for the
// next build.
void TdxSpreadSheetAbstractReportLink::UnprepareConstruct() {
  FColumnCount = FRowCount = -1;
  FCellObjects.clear();
  FFontIndexes.clear();
  // The report's cells keep what they need of the styles (colours, patterns, fonts by index).
  FDisplayStyle.reset();
  FDisplayStyleCol = FDisplayStyleRow = -1;
  FDisplayStyleConditional = false;
  ReleaseKeptStyles();
  FAdapter.SetReportCells(nullptr);
}

// Prints a merged area as one text over the whole rectangle. The covered cells keep their fills
// and outer borders but lose their texts and inner sides, and an overlay without sides carries the
// text.
void TdxSpreadSheetAbstractReportLink::ProcessMergedCells() {
  TdxReportCells& cells = ReportCells();
  // Report columns and rows by their indexes, to find the built cells of an area.
  std::unordered_map<int32_t, int32_t> colByIndex, rowByIndex;
  // Hidden columns and rows are not built, so a sheet index does not give the built position
  // directly; the maps also tell which parts of an area are there at all.
  for (int32_t c = 0; c < cells.ColCount(); ++c) colByIndex[cells.ColIndex(c)] = c;
  for (int32_t r = 0; r < cells.RowCount(); ++r) rowByIndex[cells.Row(r).Index] = r;
  for (int32_t i = 0; i < Sheet()->MergedCells().Count(); ++i) {
    const TRect area = Sheet()->MergedCells().GetItem(i)->Area();
    // The built cells inside the area, and the rectangle they cover.
    TdxReportCellSSString* first = nullptr;
    TRect bounds{0, 0, 0, 0};
    bool any = false;
    for (int32_t row = area.Top + 1; row <= area.Bottom + 1; ++row) {
      const auto r = rowByIndex.find(row);
      if (r == rowByIndex.end()) continue;
      for (int32_t col = area.Left + 1; col <= area.Right + 1; ++col) {
        const auto c = colByIndex.find(col);
        if (c == colByIndex.end()) continue;
        auto* cell = FAdapter.GetCell(c->second, r->second);
        if (cell == nullptr) continue;
        // The first built cell in reading order stands for the area. Its text, font and alignment
        // go to the overlay.
        if (first == nullptr) first = cell;
        const TRect& b = cell->Bounds();
        bounds = any ? TRect{std::min(bounds.Left, b.Left), std::min(bounds.Top, b.Top),
                             std::max(bounds.Right, b.Right), std::max(bounds.Bottom, b.Bottom)}
                     : b;
        any = true;
        cell->IsMerged = true;
        // Sides inside the area go; the outer edges stay.
        TdxCellSides sides = cell->CellSides();
        // Compared with the area's own limits, not with the cells that were built. For B2:C3 the
        // report columns are 2 and 3: column 2 keeps its left side and loses the right one, and
        // column 3 the other way round.
        if (col > area.Left + 1) sides.Exclude(TdxCellSide::csLeft);
        if (col < area.Right + 1) sides.Exclude(TdxCellSide::csRight);
        if (row > area.Top + 1) sides.Exclude(TdxCellSide::csTop);
        if (row < area.Bottom + 1) sides.Exclude(TdxCellSide::csBottom);
        cell->SetCellSides(sides);
      }
    }
    if (first == nullptr) continue;
    std::unique_ptr<TdxReportItem> label;
    if (first->IsRTF) label = CreateFormattedLabel(*first, bounds);
    // The area's text once, over the whole area, like its top-left cell.
    auto overlay = std::make_unique<TdxReportCellSSString>();
    overlay->SetBounds(bounds);
    // With a rich label the overlay stays empty, so the text appears once; without one it takes
    // the plain text.
    if (label == nullptr) overlay->SetText(first->Text());
    overlay->SetFontIndex(first->FontIndex());
    overlay->SetTextAlignX(first->TextAlignX());
    overlay->SetTextAlignY(first->TextAlignY());
    overlay->SetMultiline(first->Multiline());
    overlay->SetTransparent(true);
    overlay->SetCellSides({});
    overlay->RealCol = first->RealCol;
    overlay->RealRow = first->RealRow;
    if (MeasureCanvas() != nullptr) overlay->Measure(*MeasureCanvas(), Fonts());
    // Runs after the overlay has taken the first cell's text. It also clears the other cells of
    // the area, whose texts must not show up under the merged one.
    for (int32_t row = area.Top + 1; row <= area.Bottom + 1; ++row) {
      const auto r = rowByIndex.find(row);
      if (r == rowByIndex.end()) continue;
      for (int32_t col = area.Left + 1; col <= area.Right + 1; ++col) {
        const auto c = colByIndex.find(col);
        if (c == colByIndex.end()) continue;
        if (auto* cell = FAdapter.GetCell(c->second, r->second)) {
          cell->SetText(String());
          cell->Measure(*MeasureCanvas(), Fonts());
        }
      }
    }
    cells.Overlays().push_back(std::move(overlay));
    if (label != nullptr) cells.Overlays().push_back(std::move(label));
  }
}

// Finds how far a one-line text wider than its cell reaches over empty neighbours. Wrapped,
// filled, rich, merged and empty cells are passed over, and so is distributed text. The results
// steer AppendExtraColumns and RemoveOverflowBorders.
void TdxSpreadSheetAbstractReportLink::CalculateTextExtents() {
  TdxReportCells& cells = ReportCells();
  const int32_t m = TdxReportCellString::TextMargin;
  const int32_t lastCol = cells.ColCount() - 1;
  const bool area = HasPrintedArea();
  for (int32_t r = 0; r < cells.RowCount(); ++r) {
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell == nullptr || cell->IsFixed || cell->IsMerged || cell->Multiline() || cell->Fill ||
          cell->IsRTF || cell->Lines().empty())
        continue;
      const TcxTextAlignX align = cell->TextAlignX();
      if (align != TcxTextAlignX::taLeft && align != TcxTextAlignX::taCenterX &&
          align != TcxTextAlignX::taRight)
        continue;
      int32_t w = 0;
      for (const auto& line : cell->Lines()) w = std::max(w, line.Width);
      const int32_t i = cell->TextAlignHorzIndent;
      const TRect& b = cell->Bounds();
      // The walk to the right: the text stops at a neighbour with text or merged, or runs out.
      auto rightExtent = [&](int32_t AX) {
        if (AX <= b.Right) return 0;
        // The reach is rounded up to a column's edge. With neighbours starting at 50, 100 and 150,
        // a text that ends at 120 gives 150 if the first two are empty. If the one at 100 has
        // text, it gives 100.
        for (int32_t n = c + 1; n <= lastCol; ++n) {
          auto* next = FAdapter.GetCell(n, r);
          if (next->Bounds().Left >= AX) return next->Bounds().Left;
          if (!next->Text().empty() || next->IsMerged) return next->Bounds().Left;
        }
        // Past the last column, a printed area cuts the text just beyond the grid. Without one the
        // full reach is returned, and AppendExtraColumns builds the missing columns from it.
        return area ? std::min(AX, cells.Width() + 2) : AX;
      };
      auto leftExtent = [&](int32_t AX) {
        if (AX >= b.Left) return 0;
        // The same walk to the left, where the heading column is a stop as well. The reach never
        // goes below the report's left edge.
        for (int32_t n = c - 1; n >= 0; --n) {
          auto* prev = FAdapter.GetCell(n, r);
          if (prev->IsFixed || prev->IsMerged || !prev->Text().empty()) return prev->Bounds().Right;
          if (prev->Bounds().Right <= AX) return prev->Bounds().Right;
        }
        return std::max(AX, 0);
      };
      if (align == TcxTextAlignX::taLeft) {
        cell->TextExtentRight = rightExtent(b.Left + w + i + 3 * m);
      } else if (align == TcxTextAlignX::taCenterX) {
        // Half the text goes to either side of the middle. A cell from 100 to 160 with a text 100
        // wide gives h = 80 and a centre of 130, so the text spans 80 to 180 before the margins
        // are added.
        const int32_t h = (w + b.Width()) / 2;
        const int32_t center = b.Left + b.Width() / 2;
        cell->TextExtentRight = rightExtent(center + (h - b.Width() / 2) + m);
        cell->TextExtentLeft = leftExtent(center - (h - b.Width() / 2) - m);
      } else {
        cell->TextExtentLeft = leftExtent(b.Right - (w + i + 3 * m));
      }
    }
  }
}

// Adds empty columns at the right for texts that run past the grid. It is called only when no
// range is set, as a range is not widened for overflow.
void TdxSpreadSheetAbstractReportLink::AppendExtraColumns() {
  TdxReportCells& cells = ReportCells();
  const int32_t defaultWidth = Sheet()->Columns().DefaultSize();
  if (defaultWidth <= 0 || cells.RowCount() == 0) return;
  int32_t needed = 0;
  const int32_t width = cells.Width();
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      // Rounds up to whole columns of the default width. A grid 400 wide with a text reaching 530
      // and columns of 64 needs (130 + 63) / 64 = 3.
      if (cell != nullptr && cell->TextExtentRight > width)
        needed = std::max(needed, (cell->TextExtentRight - width + defaultWidth - 1) / defaultWidth);
    }
  // The sheet ends at its last column: no overflow past it.
  int32_t nextIndex = cells.ColIndex(cells.ColCount() - 1) + 1;
  // While this is set, InitializeCell and GetCellStyle take the new cells as empty with the
  // default style. The guard below clears it however the method is left, so a failure cannot make
  // later builds print empty cells.
  FAppendingExtraColumns = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FAppendingExtraColumns};
  for (int32_t k = 0; k < needed; ++k) {
    // The next visible sheet column; hidden ones are skipped.
    while (nextIndex <= 16384) {
      if (Sheet()->Columns().ItemState(nextIndex - 1).Visible) break;
      ++nextIndex;
    }
    if (nextIndex > 16384) break;
    // The column is appended before its cells are made, because their bounds and the row's width
    // are read from the widened grid. One cell must go into each row to keep cell positions equal
    // to column positions.
    const int32_t built = cells.AppendColumn(nextIndex, defaultWidth);
    for (int32_t r = 0; r < cells.RowCount(); ++r) {
      TdxReportGridRow& row = cells.Row(r);
      auto cell = std::make_unique<TdxReportCellSSString>();
      cell->SetBounds(
          {cells.ColLeft(built), row.Top, cells.ColLeft(built) + defaultWidth, row.Top + row.Height});
      cell->SetGridPosition(built, r);
      InitializeCell(*cell, nextIndex, row.Index);
      // Marks the data cells as appended, which shares its flag with merged cells. The border
      // joins and the rich labels therefore pass over them, while a heading stays an ordinary
      // heading.
      cell->SetIsVirtual(!cell->IsFixed);
      if (!cell->Text().empty()) cell->Measure(*MeasureCanvas(), Fonts());
      row.Cells.push_back(std::move(cell));
      row.Width = cells.Width();
    }
    ++nextIndex;
    ++FExtraColumnCount;
  }
}

// Takes away the lines that overflowing text crosses. Both cells at an edge carry a side for it,
// so both have to lose theirs. For a text reaching 150 over neighbours at 50 and 100, the lines at
// 50 and 100 go and the one at 150 stays.
void TdxSpreadSheetAbstractReportLink::RemoveOverflowBorders() {
  TdxReportCells& cells = ReportCells();
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell == nullptr) continue;
      if (cell->TextExtentRight != 0)
        for (int32_t n = c + 1; n < cells.ColCount(); ++n) {
          auto* next = FAdapter.GetCell(n, r);
          if (next->Bounds().Left >= cell->TextExtentRight) break;
          auto* before = FAdapter.GetCell(n - 1, r);
          TdxCellSides sides = next->CellSides();
          sides.Exclude(TdxCellSide::csLeft);
          next->SetCellSides(sides);
          sides = before->CellSides();
          sides.Exclude(TdxCellSide::csRight);
          before->SetCellSides(sides);
        }
      if (cell->TextExtentLeft != 0)
        for (int32_t n = c - 1; n >= 0; --n) {
          auto* prev = FAdapter.GetCell(n, r);
          if (prev->IsFixed || prev->Bounds().Right <= cell->TextExtentLeft) break;
          auto* after = FAdapter.GetCell(n + 1, r);
          TdxCellSides sides = prev->CellSides();
          sides.Exclude(TdxCellSide::csRight);
          prev->SetCellSides(sides);
          sides = after->CellSides();
          sides.Exclude(TdxCellSide::csLeft);
          after->SetCellSides(sides);
        }
    }
}

// Runs three passes over the whole grid: the sides, then the joins, then the slants. The passes
// are not merged, because a cell's corners depend on its neighbours, whose sides must be final by
// then.
void TdxSpreadSheetAbstractReportLink::CalculateBorders() {
  TdxReportCells& cells = ReportCells();
  const bool gridLines = PrintsGridLines();
  const int32_t lastCol = cells.ColCount() - 1, lastRow = cells.RowCount() - 1;
  // Sides first: a default border is a grid line, printed only between two unfilled cells or
  // at the grid's outer edge.
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell == nullptr || cell->IsFixed || IgnoresSourceFormats()) continue;
      TdxCellSides sides = cell->CellSides();
      for (size_t i = 0; i < 4; ++i) {
        const TdxCellSide side = static_cast<TdxCellSide>(i);
        const auto& border = cell->GetBorder(side);
        // A grid line is known by the solid pattern together with the grid line colour. A thin
        // border that the sheet draws in this same colour follows the rules for grid lines too.
        const bool gridLine =
            border.Pattern == nullptr || (gridLines && border.Pattern == TdxPSSolidEdgePattern::Instance() &&
                                          border.Color == GridLineColorValue());
        if (!gridLine) continue;
        if (!gridLines || border.Pattern == nullptr) {
          sides.Exclude(side);
          continue;
        }
        const bool outer = (side == TdxCellSide::csLeft && cell->IsNearMostLeft) ||
                           (side == TdxCellSide::csTop && cell->IsNearMostTop) ||
                           (side == TdxCellSide::csRight && c == lastCol) ||
                           (side == TdxCellSide::csBottom && r == lastRow);
        // There is no neighbour at the end of the grid. The side then does not count as lying
        // between two unfilled cells, and being an outer one is what keeps it.
        const auto* neighbour = FAdapter.GetNeighborCell(cell, side);
        const bool bothTransparent = cell->Transparent() && neighbour != nullptr && neighbour->Transparent();
        if (!outer && !bothTransparent) sides.Exclude(side);
      }
      cell->SetCellSides(sides);
    }
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell != nullptr && !cell->IsFixed && !cell->IsVirtual()) cell->CalculateBorderJoins(FAdapter);
    }
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    for (int32_t c = 0; c < cells.ColCount(); ++c) {
      auto* cell = FAdapter.GetCell(c, r);
      if (cell != nullptr && !cell->IsFixed && !cell->IsVirtual()) cell->CalculateBorderSlants(FAdapter);
    }
}

// TdxSpreadSheetDocumentBasedReportLink

TdxSpreadSheetTableViewOptionsPrint& TdxSpreadSheetDocumentBasedReportLink::Options() {
  // Read from the active sheet at each call, which must exist. Code that can run without a sheet,
  // such as GetSectionCount, tests for it before coming here.
  return Sheet()->OptionsPrint();
}

// Swaps the text of cells whose value is an error, as the sheet's print options ask: with the dash
// setting, a division by zero prints as two hyphens. Other cells keep their display text.
String TdxSpreadSheetDocumentBasedReportLink::CellDisplayText(TdxSpreadSheetCell* ACell) {
  using E = TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication;
  if (ACell->GetActualDataType() == TdxSpreadSheetCellDataType::cdtError) {
    switch (Options().Source().ActualErrorIndication()) {
      case E::pseiBlank:
        return String();
      case E::pseiDash:
        return u"--";
      case E::pseiNA:
        return u"#N/A";
      case E::pseiDisplayText:
      case E::pseiDefault:
        break;
    }
  }
  return ACell->DisplayText();
}

TdxAlphaColor TdxSpreadSheetDocumentBasedReportLink::GridLineColorValue() {
  const TColor color = SpreadSheet()->OptionsView().GridLineColor();
  return color == clDefault || color == clNone ? dxPSDefaultGridLineColor : dxSpreadSheetColorToArgb(color);
}

// Draft printing turns the lines off. The setting has three states and is compared with true, so
// one left at its default does not count as draft.
bool TdxSpreadSheetDocumentBasedReportLink::PrintsGridLines() {
  return Options().Source().ActualGridLines() && Options().Printing().Draft != TdxDefaultBoolean::bTrue;
}

bool TdxSpreadSheetDocumentBasedReportLink::PrintsHeadings() { return Options().Source().ActualHeaders(); }

bool TdxSpreadSheetDocumentBasedReportLink::PrintsInBlackAndWhite() {
  return Options().Printing().BlackAndWhite == TdxDefaultBoolean::bTrue;
}

// Both modes drop fills, border styles and conditional formats; black and white also overrides the
// text colours in FontIndexFor.
bool TdxSpreadSheetDocumentBasedReportLink::IgnoresSourceFormats() {
  return PrintsInBlackAndWhite() || Options().Printing().Draft == TdxDefaultBoolean::bTrue;
}

bool TdxSpreadSheetDocumentBasedReportLink::HasPrintedArea() { return Options().Source().Area().Assigned(); }

// A draft has no objects at all. A comment box prints here only if comments are to appear as
// displayed; the setting for the end of the sheet is served by AddCommentsAtEnd instead.
bool TdxSpreadSheetDocumentBasedReportLink::ContainerIsPrinted(TdxSpreadSheetContainer& AContainer) {
  if (!AContainer.Visible() || Options().Printing().Draft == TdxDefaultBoolean::bTrue) return false;
  return dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer) == nullptr ||
         Options().Source().CellComments() ==
             TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAsDisplayed;
}

// Adds the arrow between a printed comment box and its cell. Other containers need nothing more.
// The arrow is left out when the cell's rectangle is not fully within the built grid.
void TdxSpreadSheetDocumentBasedReportLink::AddContainerItems(TdxSpreadSheetContainer& AContainer,
                                                              const TRect& APlaced) {
  auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer);
  if (comment == nullptr || comment->Cell() == nullptr) return;
  // From the top-right corner of the comment's cell (its merged area) to the box's nearer corner.
  TdxSpreadSheetCell* cell = comment->Cell();
  TRect area{cell->ColumnIndex(), cell->RowIndex(), cell->ColumnIndex(), cell->RowIndex()};
  area = Sheet()->MergedCells().ExpandArea(area);
  const TRect topLeft = TdxSpreadSheetContainerCalculator::CellBounds(Sheet(), area.Top, area.Left);
  const TRect bottomRight = TdxSpreadSheetContainerCalculator::CellBounds(Sheet(), area.Bottom, area.Right);
  TRect cellRect;
  if (!SheetRectToReportRect({topLeft.Left, topLeft.Top, bottomRight.Right, bottomRight.Bottom}, cellRect))
    return;
  const TPoint first{cellRect.Right, cellRect.Top};
  // A box that starts right of the cell is met at its top left corner. Otherwise its right side is
  // used, at the bottom if it lies wholly above the corner. From a cell corner at 200, 100 the
  // line goes to 150, 80 for a box from 50, 20 to 150, 80.
  TPoint second{APlaced.Left, APlaced.Top};
  if (APlaced.Left < first.X)
    second = {APlaced.Right, APlaced.Bottom < first.Y ? APlaced.Bottom : APlaced.Top};
  auto inside = [&APlaced](const TPoint& APoint) {
    return APoint.X >= APlaced.Left && APoint.X <= APlaced.Right && APoint.Y >= APlaced.Top &&
           APoint.Y <= APlaced.Bottom;
  };
  // The limits are inclusive and the second point is a corner of the box, so the outcome hangs on
  // the first: a box that covers the cell's corner gets no arrow.
  if (inside(first) && inside(second)) return;
  auto line = std::make_unique<TdxReportCellConnectionLine>();
  line->SetLinePoint1(first);
  line->SetLinePoint2(second);
  if (PrintsInBlackAndWhite()) line->LineColor = dxPSWindowTextColor;
  ReportCells().Overlays().push_back(std::move(line));
}

// Hides what is neither in the print area nor a repeated title by giving it a width of 0. With an
// area of columns 6 to 10 and column 1 as title, columns 2 to 5 vanish although the printed range
// spans 1 to 10.
int32_t TdxSpreadSheetDocumentBasedReportLink::GetColWidth(int32_t ACol) {
  if (ACol > 0 && HasPrintedArea()) {
    const bool inArea = ACol >= FPrintArea.Left && ACol <= FPrintArea.Right;
    const bool inTitles =
        FColumnsToRepeat.Left >= 0 && ACol >= FColumnsToRepeat.Left && ACol <= FColumnsToRepeat.Right;
    if (!inArea && !inTitles) return 0;
  }
  return TdxSpreadSheetAbstractReportLink::GetColWidth(ACol);
}

// The rows follow the same rule: with title rows 1 and 2 and an area of 20 to 40, rows 3 to 19 get
// a height of 0. A Top of -1 means there are no title rows.
int32_t TdxSpreadSheetDocumentBasedReportLink::GetRowHeight(int32_t ARow) {
  if (ARow > 0 && HasPrintedArea()) {
    const bool inArea = ARow >= FPrintArea.Top && ARow <= FPrintArea.Bottom;
    const bool inTitles = FRowsToRepeat.Top >= 0 && ARow >= FRowsToRepeat.Top && ARow <= FRowsToRepeat.Bottom;
    if (!inArea && !inTitles) return 0;
  }
  return TdxSpreadSheetAbstractReportLink::GetRowHeight(ARow);
}

// Settles three things for the section being built: the area itself, the title rows and columns,
// and the range that spans them all. The option values count from 0 and are shifted to report
// indexes here, so 0 to 4 becomes 1 to 5.
void TdxSpreadSheetDocumentBasedReportLink::CalculatePrintAreas() {
  auto& source = Options().Source();
  const std::vector<TRect>& ranges = source.Area().Rects();
  // Without an area the whole sheet is taken. With several ranges the section number picks one,
  // and a section past the last range falls back on the area's overall rectangle.
  TRect area = !source.Area().Assigned()                        ? TRect{0, 0, 16383, 1048575}
               : FSection < static_cast<int32_t>(ranges.size()) ? ranges[static_cast<size_t>(FSection)]
                                                                : source.Area().Rect();
  const TRect& dimensions = Sheet()->Dimensions();
  // Whole rows or columns are cut to the sheet's used dimensions, or the grid would be built up to
  // column 16384 and row 1048576. The max keeps at least the first column when the sheet has no
  // dimensions yet.
  if (area.Left == 0 && area.Right > 16382) area.Right = std::max(dimensions.Right, 0);
  if (area.Top == 0 && area.Bottom > 1048574) area.Bottom = std::max(dimensions.Bottom, 0);
  FPrintArea = {area.Left + 1, area.Top + 1, area.Right + 1, area.Bottom + 1};
  FPrintedRange = FPrintArea;
  // -1 stands for no titles and is what the size and title methods test.
  FRowsToRepeat = FColumnsToRepeat = {-1, -1, -1, -1};
  if (source.RowsToRepeat().Assigned()) {
    const TRect& rows = source.RowsToRepeat().Rect();
    FRowsToRepeat = {rows.Left + 1, rows.Top + 1, rows.Right + 1, rows.Bottom + 1};
    // Just the span widens to take in the titles. FPrintArea stays as it was, and GetRowHeight
    // uses it to drop the rows in between.
    FPrintedRange.Top = std::min(FPrintedRange.Top, FRowsToRepeat.Top);
    FPrintedRange.Bottom = std::max(FPrintedRange.Bottom, FRowsToRepeat.Bottom);
  }
  if (source.ColumnsToRepeat().Assigned()) {
    const TRect& cols = source.ColumnsToRepeat().Rect();
    FColumnsToRepeat = {cols.Left + 1, cols.Top + 1, cols.Right + 1, cols.Bottom + 1};
    FPrintedRange.Left = std::min(FPrintedRange.Left, FColumnsToRepeat.Left);
    FPrintedRange.Right = std::max(FPrintedRange.Right, FColumnsToRepeat.Right);
  }
}

// One section for each range of the print area, and never fewer than one, so a sheet without an
// area is still built once.
int32_t TdxSpreadSheetDocumentBasedReportLink::GetSectionCount() {
  if (Sheet() == nullptr) return 1;
  const auto& area = Options().Source().Area();
  return area.Assigned() ? std::max(static_cast<int32_t>(area.Rects().size()), 1) : 1;
}

// The base only marks the counts as unknown, so the ranges may follow it, but they have to be
// there before the first count or size is asked for.
void TdxSpreadSheetDocumentBasedReportLink::PrepareConstruct() {
  TdxSpreadSheetAbstractReportLink::PrepareConstruct();
  CalculatePrintAreas();
}

// Returns built row positions, not sheet rows, and -1 for both when there are no titles or none of
// them was built. If title rows 1 to 3 have row 1 hidden, the range starts at the built position
// of row 2.
std::pair<int32_t, int32_t> TdxSpreadSheetDocumentBasedReportLink::TitleRowRange() {
  if (FRowsToRepeat.Top < 0) return {-1, -1};
  TdxReportCells& cells = ReportCells();
  int32_t first = -1, last = -1;
  for (int32_t r = 0; r < cells.RowCount(); ++r) {
    const int32_t index = cells.Row(r).Index;
    if (index >= FRowsToRepeat.Top && index <= FRowsToRepeat.Bottom) {
      if (first < 0) first = r;
      last = r;
    }
  }
  return {first, last};
}

std::pair<int32_t, int32_t> TdxSpreadSheetDocumentBasedReportLink::TitleColRange() {
  if (FColumnsToRepeat.Left < 0) return {-1, -1};
  TdxReportCells& cells = ReportCells();
  int32_t first = -1, last = -1;
  for (int32_t c = 0; c < cells.ColCount(); ++c) {
    const int32_t index = cells.ColIndex(c);
    if (index >= FColumnsToRepeat.Left && index <= FColumnsToRepeat.Right) {
      if (first < 0) first = c;
      last = c;
    }
  }
  return {first, last};
}

// Cuts the page above the given report row. A row that was not built has no place to cut, and the
// break is dropped.
void TdxSpreadSheetDocumentBasedReportLink::AddPageBreak(int32_t ARow) {
  TdxReportCells& cells = ReportCells();
  for (int32_t r = 0; r < cells.RowCount(); ++r)
    if (cells.Row(r).Index == ARow) {
      AddVerticalDelimiter(cells.Row(r).Top);
      return;
    }
}

// Finds the column through the cells of the first built row, which know their report column. The
// page is cut at that cell's left edge.
void TdxSpreadSheetDocumentBasedReportLink::AddHorizontalPageBreak(int32_t ACol) {
  TdxReportCells& cells = ReportCells();
  if (cells.RowCount() == 0) return;
  for (const auto& cell : cells.Row(0).Cells)
    if (static_cast<TdxReportCellSSString&>(*cell).RealCol == ACol) {
      AddHorizontalDelimiter(cell->Bounds().Left);
      return;
    }
}

// The base must finish first: the comments are laid out to the final width of the grid, and the
// breaks are looked up among its built columns and rows.
void TdxSpreadSheetDocumentBasedReportLink::AfterConstruct() {
  TdxSpreadSheetAbstractReportLink::AfterConstruct();
  // The comments follow the last range of the print area, once.
  if (Options().Source().CellComments() == TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAtEnd &&
      FSection == GetSectionCount() - 1)
    AddCommentsAtEnd();
  // Manual breaks, unless the page is scaled to fit.
  if (Options().Page().ScaleMode() == TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage)
    return;
  const auto& pagination = Options().Pagination();
  // Back to sheet indexes, since the stored breaks count from 0. A break at the area's first
  // column would leave an empty page before it and is skipped. For columns B to E, the limits are
  // 1 and 4, so a break at 3 cuts before report column 4, which is D.
  const int32_t firstCol = FPrintArea.Left - 1, lastCol = FPrintArea.Right - 1;
  const int32_t firstRow = FPrintArea.Top - 1, lastRow = FPrintArea.Bottom - 1;
  for (uint32_t c : pagination.ColumnPageBreaks())
    if (static_cast<int64_t>(c) > firstCol && static_cast<int64_t>(c) <= lastCol + 1)
      AddHorizontalPageBreak(static_cast<int32_t>(c) + 1);
  for (uint32_t r : pagination.RowPageBreaks())
    if (static_cast<int64_t>(r) > firstRow && static_cast<int64_t>(r) <= lastRow + 1)
      AddPageBreak(static_cast<int32_t>(r) + 1);
}

// Lists the sheet's comments below the grid, two entries for each: the cell's reference and the
// comment's text, with bold labels at their left. The items go into the report's tail, with their
// own vertical positions starting from 0.
void TdxSpreadSheetDocumentBasedReportLink::AddCommentsAtEnd() {
  TdxReportCells& cells = ReportCells();
  TdxReportFont regular = Font;
  TdxReportFont bold = Font;
  bold.Bold = true;
  const int32_t regularIndex = AddFont(regular), boldIndex = AddFont(bold);
  // The label texts have to be registered before they are looked up below.
  RegisterSpreadSheetViewTexts();
  const String cellLabel = platform::GetResourceString(sdxCell);
  const String commentLabel = platform::GetResourceString(sdxComment);
  platform::Canvas& canvas = *MeasureCanvas();
  const platform::CanvasFont boldFont{bold.Name, bold.Size, true, false, false, false};
  const int32_t labelWidth =
      std::max(canvas.TextWidth(cellLabel, boldFont), canvas.TextWidth(commentLabel, boldFont)) +
      2 * TdxReportCellString::TextMargin;
  // The list is as wide as the grid, but leaves the text at least 200. Beside a grid 150 wide and
  // with labels of 60, it is 260 wide.
  const int32_t width = std::max(cells.Width(), labelWidth + 200);
  int32_t top = 0;
  // Places one text and returns its height. The bottom edge passed in is provisional: the lines
  // are known only after measuring, and then the bounds are set anew. An empty text counts as one
  // line, so that the next entry does not slide over its label.
  auto addText = [&](const String& AText, int32_t AFont, const TRect& ABounds, TcxTextAlignX AAlign,
                     bool AMultiline) {
    auto item = std::make_unique<TdxReportCellString>();
    item->SetBounds(ABounds);
    item->SetText(AText);
    item->SetFontIndex(AFont);
    item->SetTextAlignX(AAlign);
    item->SetTextAlignY(TcxTextAlignY::taTop);
    item->SetMultiline(AMultiline);
    item->Measure(canvas, Fonts());
    const int32_t height =
        item->LineHeight() * static_cast<int32_t>(std::max<size_t>(item->Lines().size(), 1)) +
        TdxReportCellString::TextMargin;
    TRect b = ABounds;
    b.Bottom = b.Top + height;
    item->SetBounds(b);
    cells.TailItems().push_back(std::move(item));
    return height;
  };
  const TdxSpreadSheetContainers& containers = Sheet()->Containers();
  for (int32_t i = 0; i < containers.Count(); ++i) {
    auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(containers.Items(i));
    if (comment == nullptr || comment->Cell() == nullptr) continue;
    const String reference = dxSpreadSheetColumnName(comment->Cell()->ColumnIndex()) +
                             LinkNumberText(comment->Cell()->RowIndex() + 1);
    const String text = comment->TextBox().Text() != nullptr ? comment->TextBox().Text()->Value() : String();
    addText(cellLabel, boldIndex, {0, top, labelWidth, top + 1}, TcxTextAlignX::taRight, false);
    // A label and its value share the same top, and only the value moves it on, since the value
    // may wrap to several lines while the label stays on one.
    top += addText(reference, regularIndex, {labelWidth, top, width, top + 1}, TcxTextAlignX::taLeft, true);
    addText(commentLabel, boldIndex, {0, top, labelWidth, top + 1}, TcxTextAlignX::taRight, false);
    top += addText(text, regularIndex, {labelWidth, top, width, top + 1}, TcxTextAlignX::taLeft, true);
  }
}

String TdxSpreadSheetDocumentBasedReportLink::Decode(const String& ASection) {
  TdxSpreadSheetMacroConverter converter(Sheet() != nullptr ? Sheet()->Caption() : String());
  return converter.ExpandHeaderFooterMacros(ASection);
}

// Writes the sheet's orientation, margins and paper into a page in the page's own units.
// ReadPrintOptionsFromPage uses it as well, to see what the options amount to before comparing.
void TdxSpreadSheetDocumentBasedReportLink::ApplyPrintOptionsToPage(TdxPrinterPage& APage) {
  auto& page = Options().Page();
  APage.BeginUpdate();
  APage.SetLandscape(page.Orientation() == TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  const int32_t upi = APage.UnitsPerInch();
  // Options hold inches. A margin of 0.75 becomes 750 at 1000 units to the inch and 19050 at
  // 25400.
  auto units = [&](double AInches) { return static_cast<int32_t>(std::lround(AInches * upi)); };
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  // Without margins of its own a sheet prints with the workbook's usual ones.
  const double top = page.MarginsAssigned() ? page.Margin(M::mTop) : 0.75;
  const double bottom = page.MarginsAssigned() ? page.Margin(M::mBottom) : 0.75;
  const double left = page.MarginsAssigned() ? page.Margin(M::mLeft) : 0.7;
  const double right = page.MarginsAssigned() ? page.Margin(M::mRight) : 0.7;
  const double header = page.MarginsAssigned() ? page.Margin(M::mHeader) : 0.3;
  const double footer = page.MarginsAssigned() ? page.Margin(M::mFooter) : 0.3;
  APage.SetMargins({units(left), units(top), units(right), units(bottom)});
  APage.SetHeaderDistance(units(header));
  APage.SetFooterDistance(units(footer));
  // The default paper steps in twice: when the sheet names none, and again when the number it
  // names is not in the list of papers.
  const TdxPaper* paper = dxFindPaperByDMPaper(
      page.PaperAssigned() && page.PaperSizeID() != 0 ? page.PaperSizeID() : dxDefaultPaperID);
  if (paper == nullptr) paper = dxFindPaperByDMPaper(dxDefaultPaperID);
  const double mmPerUnit = upi == 1000 ? 25.4 : 1.0;  // thousandths of an inch or of a millimetre
  // Paper sizes are kept in thousandths of a millimetre. For a page in thousandths of an inch, a
  // width of 210000 becomes 210000 / 25.4, rounded to 8268.
  APage.SetPageSize({static_cast<int32_t>(std::lround(paper->Width / mmPerUnit)),
                     static_cast<int32_t>(std::lround(paper->Height / mmPerUnit))});
  APage.EndUpdate();
}

// Takes changes made in a page dialog back into the sheet's options and returns whether there were
// any. Options that still match are not written, so a sheet without margins of its own does not
// gain some by merely being looked at.
bool TdxSpreadSheetDocumentBasedReportLink::ReadPrintOptionsFromPage(const TdxPrinterPage& APage) {
  TdxPrinterPage current;
  ApplyPrintOptionsToPage(current);
  auto& page = Options().Page();
  const int32_t upi = APage.UnitsPerInch();
  auto inches = [upi](int32_t AUnits) { return static_cast<double>(AUnits) / upi; };
  // The same sheet in the other's units: a thousandth of a millimetre is as close as either keeps.
  auto sameLength = [&](int32_t A, int32_t B) {
    // Both lengths are brought to inches first: 12700 at 25400 to the inch and 500 at 1000 are
    // both 0.5 and count as equal. The small allowance absorbs the rounding to whole units.
    return std::abs(inches(A) - static_cast<double>(B) / current.UnitsPerInch()) < 0.001;
  };
  const TSize size = APage.PageSize();
  const TSize was = current.PageSize();
  const TRect& margins = APage.Margins();
  const TRect& wasMargins = current.Margins();
  const bool sameSize = sameLength(size.cx, was.cx) && sameLength(size.cy, was.cy);
  const bool sameMargins =
      sameLength(margins.Left, wasMargins.Left) && sameLength(margins.Top, wasMargins.Top) &&
      sameLength(margins.Right, wasMargins.Right) && sameLength(margins.Bottom, wasMargins.Bottom);
  if (APage.Landscape() == current.Landscape() && sameSize && sameMargins) return false;
  using O = TdxSpreadSheetTableViewOptionsPrintPageOrientation;
  using M = TdxSpreadSheetTableViewOptionsPrintPage;
  // Read before the margins are set below, because afterwards it could no longer tell whether the
  // sheet had any of its own.
  const bool marginsWereAssigned = page.MarginsAssigned();
  page.SetOrientation(APage.Landscape() ? O::oppoLandscape : O::oppoPortrait);
  if (!sameSize) {
    // A known paper by its size (within a millimetre); a size no paper has is left to the sheet's.
    const double mmPerUnit = upi == 1000 ? 25.4 : 1.0;
    // Compared in millimetres, since rounding to units rarely gives the exact size back: a width
    // of 8268 thousandths of an inch is 210.007 mm and still matches 210. The first paper that
    // fits is taken.
    for (const TdxPaper& paper : dxPapers())
      if (std::abs(paper.Width / 1000.0 - size.cx * mmPerUnit / 1000.0) < 1.0 &&
          std::abs(paper.Height / 1000.0 - size.cy * mmPerUnit / 1000.0) < 1.0) {
        page.SetPaperSizeID(paper.DMPaper);
        break;
      }
  }
  if (!sameMargins) {
    page.SetMargin(M::mLeft, inches(margins.Left));
    page.SetMargin(M::mTop, inches(margins.Top));
    page.SetMargin(M::mRight, inches(margins.Right));
    page.SetMargin(M::mBottom, inches(margins.Bottom));
    // Margins of its own for the first time: the header and footer keep the distances they printed at.
    if (!marginsWereAssigned) {
      page.SetMargin(M::mHeader, static_cast<double>(current.HeaderDistance()) / current.UnitsPerInch());
      page.SetMargin(M::mFooter, static_cast<double>(current.FooterDistance()) / current.UnitsPerInch());
    }
  }
  return true;
}

// Collects what the page layout needs from the sheet's options. It looks at the report's tail for
// comments, so the report has to be built before this is called.
void TdxSpreadSheetDocumentBasedReportLink::GetPageSetup(TdxGridReportPageSetup& ASetup) {
  ASetup = TdxGridReportPageSetup();
  ApplyPrintOptionsToPage(ASetup.Page);
  auto& options = Options();
  auto& page = options.Page();
  using SM = TdxSpreadSheetTableViewOptionsPrintPageScaleMode;
  // The sheet's percentage counts only in the scaling mode; otherwise 100 goes out, and fitting to
  // pages has its own fields.
  ASetup.ScalePercent = page.ScaleMode() == SM::oppsmAdjustToScale ? page.Scale() : 100;
  ASetup.FitToPage = page.ScaleMode() == SM::oppsmFitToPage;
  ASetup.FitToWidth = static_cast<int32_t>(page.FitToWidth());
  ASetup.FitToHeight = static_cast<int32_t>(page.FitToHeight());
  // A comments page needs a second page down when only one was asked for.
  const bool commentsPage =
      options.Source().CellComments() == TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAtEnd &&
      !ReportCells().TailItems().empty();
  // Only a height of 1 is raised. A height of 0, or of 2 and more, goes out unchanged.
  if (ASetup.FitToPage && commentsPage && ASetup.FitToHeight > 0 && ASetup.FitToHeight < 2)
    ASetup.FitToHeight = 2;
  ASetup.OverThenDown = options.Printing().ActualPageOrder() ==
                        TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
  ASetup.CenterHorizontally = options.Printing().HorizontalCentered == TdxDefaultBoolean::bTrue;
  ASetup.CenterVertically = options.Printing().VerticalCentered == TdxDefaultBoolean::bTrue;
  auto& header = options.HeaderFooter().CommonHeader();
  auto& footer = options.HeaderFooter().CommonFooter();
  ASetup.Header = {Decode(header.LeftSection()), Decode(header.CenterSection()),
                   Decode(header.RightSection())};
  ASetup.Footer = {Decode(footer.LeftSection()), Decode(footer.CenterSection()),
                   Decode(footer.RightSection())};
  // A first page number of 0 means none was set and starts at 1. The cap is applied while the
  // value is still unsigned, so the cast to a signed number cannot turn a huge one negative.
  ASetup.FirstPageNumber = page.FirstPageNumber() > 0
                               ? static_cast<int32_t>(std::min<uint32_t>(page.FirstPageNumber(), 1000000))
                               : 1;
  ASetup.Values = PlaceholderValues;
}

// TdxSpreadSheetCustomReportLink

TdxSpreadSheetCustomReportLink::TdxSpreadSheetCustomReportLink(TdxCustomSpreadSheet* ASpreadSheet)
    : TdxSpreadSheetAbstractReportLink(ASpreadSheet) {
  // A4 with half-inch margins and quarter-inch header and footer distances, in thousandths of a
  // millimetre.
  PrinterPage.BeginUpdate();
  PrinterPage.SetPageSize({210000, 297000});
  PrinterPage.SetMargins({12700, 12700, 12700, 12700});
  PrinterPage.SetHeaderDistance(6350);
  PrinterPage.SetFooterDistance(6350);
  PrinterPage.EndUpdate();
}

// Keeps the three lowest bits, so 9 is stored as 1. Masking comes before the comparison, so stray
// higher bits alone do not mark the link as modified.
void TdxSpreadSheetCustomReportLink::SetOptionsView(uint8_t AValue) {
  AValue &= 7;
  if (AValue == FOptionsView) return;
  FOptionsView = AValue;
  FModified = true;
}

void TdxSpreadSheetCustomReportLink::SetPrintArea(const TRect& AValue) {
  TRect area = AValue;
  // The empty area is a mark for no area and is stored untouched; clamping would turn it into a
  // real range of cells.
  if (!(area == kEmptyPrintArea)) {
    // Within the sheet, and never inside out.
    area.Left = std::clamp(area.Left, 0, 16383);
    area.Top = std::clamp(area.Top, 0, 1048575);
    // Uses the left edge that was clamped above as its lower limit, so the order of these lines
    // counts. A left of 5 with a right of 2 ends as the single column 5.
    area.Right = std::clamp(area.Right, area.Left, 16383);
    area.Bottom = std::clamp(area.Bottom, area.Top, 1048575);
  }
  if (area == FPrintArea) return;
  FPrintArea = area;
  FModified = true;
}

void TdxSpreadSheetCustomReportLink::SetOnlySelected(bool AValue) {
  if (AValue == FOnlySelected) return;
  FOnlySelected = AValue;
  FModified = true;
}

bool TdxSpreadSheetCustomReportLink::DataToPrintExist() {
  return Sheet() != nullptr && UsedColumnIndex() + 1 >= 1 && UsedRowIndex() + 1 >= 1;
}

// Copies the settings but not the spreadsheet, which stays the link's own. The fields are set
// directly and the link is marked as modified even if nothing differs, so the next build picks the
// settings up.
void TdxSpreadSheetCustomReportLink::Assign(const TdxSpreadSheetCustomReportLink& ASource) {
  Font = ASource.Font;
  GridLineColor = ASource.GridLineColor;
  FixedColor = ASource.FixedColor;
  Color = ASource.Color;
  Transparent = ASource.Transparent;
  FixedTransparent = ASource.FixedTransparent;
  FixedFont = ASource.FixedFont;
  HeadersOnEveryPage = ASource.HeadersOnEveryPage;
  RowAutoHeight = ASource.RowAutoHeight;
  PrinterPage = ASource.PrinterPage;
  FOptionsView = ASource.FOptionsView;
  FPrintArea = ASource.FPrintArea;
  FOnlySelected = ASource.FOnlySelected;
  FModified = true;
}

// The range to print in report indexes. When only the selection is wanted and there is one, it
// takes the place of the print area; without either, the empty mark is returned and the used part
// of the sheet prints.
TRect TdxSpreadSheetCustomReportLink::CurrentRange() {
  TRect area = FPrintArea;
  TdxSpreadSheetTableView* sheet = Sheet();
  if (FOnlySelected && sheet != nullptr && sheet->Selection().Count() > 0 &&
      sheet->Selection().Area().Left >= 0)
    area = sheet->Selection().Area();
  if (area == kEmptyPrintArea || sheet == nullptr) return kEmptyPrintArea;
  // Whole rows or columns print up to the used range, not to the sheet's end.
  area.Right = std::min(area.Right, std::max(UsedColumnIndex(), area.Left));
  // The max keeps the range from turning inside out: an area that starts at row index 30 in a
  // sheet used up to 10 is cut to row 30 alone. A whole column in a sheet used up to index 19
  // prints rows 1 to 20.
  area.Bottom = std::min(area.Bottom, std::max(UsedRowIndex(), area.Top));
  return {area.Left + 1, area.Top + 1, area.Right + 1, area.Bottom + 1};
}

// Comment boxes are left out by this link, and they do not widen the used range either, as
// PrintedContainersExtent asks here too.
bool TdxSpreadSheetCustomReportLink::ContainerIsPrinted(TdxSpreadSheetContainer& AContainer) {
  return AContainer.Visible() && dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer) == nullptr;
}

bool TdxSpreadSheetCustomReportLink::HasPrintedArea() { return FHasRange; }

// The range as it stood when the build began. A selection that changes later has no effect until
// the next PrepareConstruct.
TRect TdxSpreadSheetCustomReportLink::PrintedRange() { return FRange; }

// A width of 0 outside the range hides the column through IsColVisible. The heading column, 0, is
// never cut.
int32_t TdxSpreadSheetCustomReportLink::GetColWidth(int32_t ACol) {
  if (ACol > 0 && FHasRange && (ACol < FRange.Left || ACol > FRange.Right)) return 0;
  return TdxSpreadSheetAbstractReportLink::GetColWidth(ACol);
}

int32_t TdxSpreadSheetCustomReportLink::GetRowHeight(int32_t ARow) {
  if (ARow > 0 && FHasRange && (ARow < FRange.Top || ARow > FRange.Bottom)) return 0;
  const int32_t height = TdxSpreadSheetAbstractReportLink::GetRowHeight(ARow);
  // Fitting can only raise a row, never shrink it. A hidden row has a height of 0 and is left
  // alone, as otherwise its wrapped text would bring it back. The fitted height needs the
  // measuring canvas that PrepareConstruct provides.
  return ARow > 0 && height > 0 && RowAutoHeight ? std::max(height, FittedRowHeight(ARow)) : height;
}

// Starts from fresh defaults and uses the link's own page, not the sheet's print options.
void TdxSpreadSheetCustomReportLink::GetPageSetup(TdxGridReportPageSetup& ASetup) {
  ASetup = TdxGridReportPageSetup();
  ASetup.Page = PrinterPage;
  ASetup.HeadersOnEveryPage = HeadersOnEveryPage;
}

void TdxSpreadSheetCustomReportLink::PrepareConstruct() {
  // The range first: the counts the base works out read it.
  const TRect range = CurrentRange();
  FHasRange = !(range == kEmptyPrintArea);
  FRange = FHasRange ? range : TRect{0, 0, 0, 0};
  TdxSpreadSheetAbstractReportLink::PrepareConstruct();
  // The settings changed so far are part of this build, so the link counts as up to date from here
  // on; a setter called later marks it again.
  FModified = false;
}
