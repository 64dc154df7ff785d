/*
 * Writes a workbook to a stream as XML Spreadsheet markup. WriteData drives it in two passes over
 * one list of sheets and their areas: the first gathers the cell styles, the second writes each
 * sheet with its columns, rows, cells and comments. The passes share FStyles and FStyleIndex, so a
 * cell can name its style by number after the Styles element is finished. FHyperlinkCells is
 * refilled for each sheet before its cells are written. The date text at the end is checked
 * against the parser, so that a value survives being written and read back.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/xml/XmlWriter.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using BS = TdxSpreadSheetCellBorderStyle;
using DT = TdxSpreadSheetCellDataType;

// One line of the border table. A null LineStyle leaves that attribute out and a Weight of 0
// leaves out the weight, so the two fields also decide what is written.
struct TWriterBorderRow {
  const char* LineStyle;
  int32_t Weight;
};
// Indexed by the numeric value of the cell border style, so the rows must stay in the order of
// that enumeration. Rows 1 and 6 are both "Continuous": the first is written without a weight, the
// second with ss:Weight 1.
constexpr TWriterBorderRow CWriterBorderRows[] = {
    {nullptr, 1}, {"Continuous", 0}, {"Dot", 1},        {"DashDotDot", 1},   {"DashDot", 1},
    {"Dash", 1},  {"Continuous", 1}, {"DashDotDot", 2}, {"SlantDashDot", 2}, {"DashDot", 2},
    {"Dash", 2},  {"Continuous", 2}, {"Continuous", 3}, {"Double", 3},       {"None", 0}};

// Indexed by the numeric value of the brush style. A new fill style needs a name at the same
// position here, or WriteStyle reads the wrong entry.
constexpr const char* CWriterPatterns[] = {"Solid",          "Gray75",         "Gray50",
                                           "Gray25",         "Gray125",        "Gray0625",
                                           "HorzStripe",     "VertStripe",     "ReverseDiagStripe",
                                           "DiagStripe",     "DiagCross",      "ThickDiagCross",
                                           "ThinHorzStripe", "ThinVertStripe", "ThinReverseDiagStripe",
                                           "ThinDiagStripe", "ThinHorzCross",  "ThinDiagCross"};
// Indexed by the numeric value of the horizontal alignment, as CWriterVertical is by the vertical
// one. Neither lookup has a range check.
constexpr const char* CWriterHorizontal[] = {"Automatic", "Left",    "Center",     "Right",
                                             "Fill",      "Justify", "Distributed"};
constexpr const char* CWriterVertical[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};
// Indexed by the numeric value of TcxBorder, the same number that selects the side in BorderColor
// and BorderStyle.
constexpr const char* CWriterSides[] = {"Left", "Top", "Right", "Bottom"};

// "#RRGGBB"; the automatic colour has a mark of its own, which reads back as that colour.
std::string ColorText(TColor AColor) {
  // Both special colours must be caught before the bytes are taken apart, as their numeric values
  // are marks and not mixtures of red, green and blue.
  if (AColor == clDefault) return "#010203";
  if (AColor == clNone) return "#000000";
  // Red is in the lowest byte of a TColor, so the bytes come out in reverse order: 0x00FF8000 has
  // red 00, green 80 and blue FF and gives "#0080FF". Seven characters and the terminator fill the
  // buffer exactly.
  const uint32_t c = static_cast<uint32_t>(AColor);
  char buffer[8];
  std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buffer;
}

// The shortest text that reads back as the same number, with "." as decimal separator.
std::string NumberText(double AValue) {
  char buffer[32];
  // Without a format or precision, to_chars picks the shortest digits that round-trip and ignores
  // the locale, so 0.1 gives "0.1". It adds no terminator, which is why the string is built from
  // the two pointers.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), AValue);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Sizes are held in pixels in the model and written in points; the result may have a fraction, so
// it goes through NumberText.
std::string PointsText(int32_t APixels) { return NumberText(TdxValueUnitsHelper::PixelsToPoints(APixels)); }

// Opens one nested element for each style the font has and leaves them open. AOpened grows by that
// number, and the caller must close as many after its own Font element: a bold italic font gives
// B, then I, and adds 2.
void WriteFontStyleElements(platform::XmlWriter& w, const TdxSpreadSheetFontHandle& AFont, int32_t& AOpened) {
  for (auto [style, name] :
       {std::pair{TFontStyle::fsBold, "B"}, std::pair{TFontStyle::fsItalic, "I"},
        std::pair{TFontStyle::fsUnderline, "U"}, std::pair{TFontStyle::fsStrikeOut, "S"}})
    if (AFont.Style.Contains(style)) {
      w.StartElement(name);
      ++AOpened;
    }
}

// Finds the error to write, from the most direct source to the least. A cell without a formula has
// its own error; a formula's error code comes next, then an error held in its value, and ecValue
// when none of these names one.
TdxSpreadSheetFormulaErrorCode ErrorOf(TdxSpreadSheetCell* ACell, TdxSpreadSheetFormula* AFormula,
                                       const platform::Variant& AValue) {
  if (AFormula == nullptr) return ACell->AsError();
  const TdxSpreadSheetFormulaErrorCode error = AFormula->GetActualErrorCode();
  if (error != TdxSpreadSheetFormulaErrorCode::ecNone) return error;
  // The code in a variant is a plain number, so it is forced into 1 to 7 before the cast: 0
  // becomes 1 and 12 becomes 7.
  if (AValue.Type() == platform::VariantType::Error)
    return static_cast<TdxSpreadSheetFormulaErrorCode>(std::clamp(AValue.AsError().Code, 1, 7));
  return TdxSpreadSheetFormulaErrorCode::ecValue;
}

}  // namespace

TdxSpreadSheetXMLSSWriter::TdxSpreadSheetXMLSSWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                     platform::Stream& AStream)
    : TdxSpreadSheetCustomWriter(ASpreadSheet, AStream) {}

TdxSpreadSheetXMLSSWriter::~TdxSpreadSheetXMLSSWriter() = default;

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXMLSSWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

// Lists the table views in workbook order and passes over sheets of other kinds. The dimensions
// are taken once here, so that both passes work on the same area.
void TdxSpreadSheetXMLSSWriter::GetWorksheets(
    std::vector<std::pair<TdxSpreadSheetTableView*, TRect>>& AList) {
  TdxCustomSpreadSheet* book = SpreadSheet();
  for (int32_t i = 0; i < book->SheetCount(); ++i)
    if (auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book->GetSheet(i)))
      AList.emplace_back(view, view->Dimensions());
}

// Gives a style its number, adding it at the end of FStyles when it is new. Styles are told apart
// by pointer, not by content. The number is both the position in FStyles and the tail of the ID,
// so entries must not be moved or removed during a write.
int32_t TdxSpreadSheetXMLSSWriter::StyleIndex(TdxSpreadSheetCellStyleHandle* AStyle) {
  auto it = FStyleIndex.find(AStyle);
  if (it != FStyleIndex.end()) return it->second;
  const auto index = static_cast<int32_t>(FStyles.size());
  FStyles.emplace_back(AStyle);
  FStyleIndex.emplace(AStyle, index);
  return index;
}

// Finds the style a cell is written with; for a merged area this may be a combined style made
// here. WriteCell asks again after CollectStyles did and looks the answer up by pointer, so the
// same cell must give the same handle both times, or it would refer to a style with no Style
// element.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetXMLSSWriter::CellStyle(TdxSpreadSheetTableView* AView,
                                                                    TdxSpreadSheetCell* ACell,
                                                                    TdxSpreadSheetMergedCell* AMerged) {
  TdxSpreadSheetCellStyleHandle* own =
      AView->GetCellStyleHandle(ACell->RowIndex(), ACell->ColumnIndex(), ACell);
  if (AMerged == nullptr) return own;
  const TRect& area = AMerged->Area();
  TdxSpreadSheetCellStyleHandle* corner =
      AView->GetCellStyleHandle(area.Bottom, area.Right, AView->GetCell(area.Bottom, area.Right));
  if (corner == own) return own;
  // The area is one cell in the document: its right and bottom lines are the corner's.
  TdxSpreadSheetCellStyles& styles = SpreadSheet()->CellStyles();
  // The borders are changed on a clone, because other styles may share the original. Left and top
  // lines stay those of the top-left cell.
  std::unique_ptr<TdxSpreadSheetBordersHandle> borders(own->Borders()->Clone());
  for (TcxBorder side : {TcxBorder::bRight, TcxBorder::bBottom}) {
    const auto i = static_cast<size_t>(side);
    borders->BorderStyle[i] = corner->Borders()->BorderStyle[i];
    borders->BorderColor[i] = corner->Borders()->BorderColor[i];
  }
  // The counted handle keeps the borders alive while they are compared and given to the new style.
  // If the pointer is the one the style already has, the corner's lines changed nothing and no new
  // style is needed.
  platform::CountedHandle<TdxSpreadSheetBordersHandle> shared(styles.Borders().AddBorders(borders.release()));
  if (shared.Get() == own->Borders()) return own;
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> clone(own->Clone());
  clone->SetBorders(shared.Get());
  return styles.AddStyle(clone.release());
}

// Registers the styles of the cells in the area. An area that is not valid, as for a sheet without
// cells, adds none.
void TdxSpreadSheetXMLSSWriter::CollectStyles(TdxSpreadSheetTableView* AView, const TRect& AArea) {
  if (!dxSpreadSheetIsValidArea(AArea)) return;
  AView->Rows().ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) {
    TdxSpreadSheetMergedCell* merged =
        AView->MergedCells().Count() > 0
            ? AView->MergedCells().FindCell(ACell->RowIndex(), ACell->ColumnIndex())
            : nullptr;
    // Cells covered by a merged area, other than its top-left one, are not written and so need no
    // style. WriteCell has the same test, and the two must stay in step.
    if (merged != nullptr &&
        (merged->Area().Top != ACell->RowIndex() || merged->Area().Left != ACell->ColumnIndex()))
      return;
    StyleIndex(CellStyle(AView, ACell, merged));
  });
}

// The order of steps matters: the Styles element comes before the sheets, so each style has to be
// known before the first cell is written. A style first met in WriteCell would get a number but no
// definition.
void TdxSpreadSheetXMLSSWriter::WriteData() {
  TdxCustomSpreadSheet* book = SpreadSheet();
  // Held until the method returns, so the texts of names and formulas are taken while it is in
  // force.
  TdxSpreadSheetXMLSSNotationScope notation(book);
  dxSpreadSheetUpdate(*book, [&] {
    std::vector<std::pair<TdxSpreadSheetTableView*, TRect>> sheets;
    GetWorksheets(sheets);
    // Emptied before use so that numbering starts at 0 whatever an earlier run left; emptied again
    // at the end so the styles are not kept longer than the write.
    FStyles.clear();
    FStyleIndex.clear();
    for (const auto& [view, area] : sheets) CollectStyles(view, area);

    platform::XmlWriter w(Stream());
    // XML 1.0 has no form for most control characters; they are left out of the document.
    w.EncodeInvalidXmlCharAsUCS2 = false;
    w.StartDocument(false);
    w.StartElement("Workbook");
    // The default namespace and the ss prefix have the same address. Elements can go without a
    // prefix, but attributes cannot, since the default namespace does not apply to them in XML.
    w.WriteAttribute("xmlns", std::string_view(dxXMLSSNamespaceSS));
    w.WriteAttribute("xmlns:o", std::string_view(dxXMLSSNamespaceO));
    w.WriteAttribute("xmlns:x", std::string_view(dxXMLSSNamespaceX));
    w.WriteAttribute("xmlns:ss", std::string_view(dxXMLSSNamespaceSS));
    w.WriteAttribute("xmlns:html", std::string_view(dxXMLSSNamespaceHTML));
    w.StartElement("Styles");
    for (int32_t i = 0; i < static_cast<int32_t>(FStyles.size()); ++i) WriteStyle(w, i);
    w.EndElement();
    WriteDefinedNames(w, nullptr);
    TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
    // One task for each sheet, matched by one NextTask after it. The stage is ended in the finally
    // part, so it is closed even if writing a sheet throws.
    progress.BeginStage(static_cast<int64_t>(sheets.size()));
    platform::TryFinally(
        [&] {
          for (const auto& [view, area] : sheets) {
            WriteWorksheet(w, view, area);
            progress.NextTask();
          }
        },
        [&] { progress.EndStage(); });
    w.EndDocument();
  });
  FStyles.clear();
  FStyleIndex.clear();
}

// Writes the names that belong to AScope: a null scope selects those of the whole workbook, a view
// those of that sheet. The Names element is opened at the first match, so a scope without names
// writes nothing.
void TdxSpreadSheetXMLSSWriter::WriteDefinedNames(platform::XmlWriter& AWriter,
                                                  TdxSpreadSheetCustomView* AScope) {
  TdxSpreadSheetDefinedNames& names = SpreadSheet()->DefinedNames();
  bool started = false;
  for (int32_t i = 0; i < names.Count(); ++i) {
    TdxSpreadSheetDefinedName* name = names.GetName(i);
    if (name->Scope() != AScope) continue;
    if (!started) AWriter.StartElement("Names");
    started = true;
    AWriter.StartElement("NamedRange");
    AWriter.WriteAttribute("ss:Name", name->Caption());
    AWriter.WriteAttribute("ss:RefersTo", name->Reference());
    AWriter.EndElement();
  }
  if (started) AWriter.EndElement();
}

// Writes the style at AIndex in FStyles under the ID that cells use, so index 3 becomes "s3".
// Parts that hold a default, such as no indent, no rotation or no number format, are left out.
void TdxSpreadSheetXMLSSWriter::WriteStyle(platform::XmlWriter& w, int32_t AIndex) {
  const TdxSpreadSheetCellStyleHandle& style = *FStyles[static_cast<size_t>(AIndex)];
  w.StartElement("Style");
  w.WriteAttribute("ss:ID", "s" + std::to_string(AIndex));

  w.StartElement("Alignment");
  w.WriteAttribute("ss:Horizontal",
                   std::string_view(CWriterHorizontal[static_cast<size_t>(style.AlignHorz())]));
  if (style.AlignHorzIndent() != 0) w.WriteAttribute("ss:Indent", int64_t{style.AlignHorzIndent()});
  if (style.Rotation() != 0) w.WriteAttribute("ss:Rotate", int64_t{style.Rotation()});
  w.WriteAttribute("ss:Vertical", std::string_view(CWriterVertical[static_cast<size_t>(style.AlignVert())]));
  w.WriteAttribute("ss:ShrinkToFit",
                   int64_t{style.States().Contains(TdxSpreadSheetCellState::csShrinkToFit)});
  // The braces turn the bool into an integer, so the attribute is written as 1 or 0, as with the
  // other flags.
  w.WriteAttribute("ss:WrapText", int64_t{style.States().Contains(TdxSpreadSheetCellState::csWordWrap)});
  w.EndElement();

  w.StartElement("Borders");
  const TdxSpreadSheetBordersHandle& borders = *style.Borders();
  for (TcxBorder side : dxAllBorders) {
    const auto i = static_cast<size_t>(side);
    const TColor color = borders.BorderColor[i];
    const TWriterBorderRow& row = CWriterBorderRows[static_cast<size_t>(borders.BorderStyle[i])];
    // The two special colours are not real line colours, so the attribute is left out for them and
    // ColorText is not asked for its marks.
    const bool hasColor = color != clDefault && color != clNone;
    if (!hasColor && row.LineStyle == nullptr && row.Weight == 0) continue;
    w.StartElement("Border");
    w.WriteAttribute("ss:Position", std::string_view(CWriterSides[i]));
    if (hasColor) w.WriteAttribute("ss:Color", std::string_view(ColorText(color)));
    if (row.LineStyle != nullptr) w.WriteAttribute("ss:LineStyle", std::string_view(row.LineStyle));
    if (row.Weight > 0) w.WriteAttribute("ss:Weight", int64_t{row.Weight});
    w.EndElement();
  }
  w.EndElement();

  const TdxSpreadSheetFontHandle& font = *style.Font();
  w.StartElement("Font");
  w.WriteAttribute("ss:FontName", font.Name);
  w.WriteAttribute("ss:Size", int64_t{font.Size});
  w.WriteAttribute("ss:Color", std::string_view(ColorText(font.Color)));
  w.WriteAttribute("x:CharSet", int64_t{font.Charset});
  if (font.Style.Contains(TFontStyle::fsBold)) w.WriteAttribute("ss:Bold", int64_t{1});
  if (font.Style.Contains(TFontStyle::fsItalic)) w.WriteAttribute("ss:Italic", int64_t{1});
  if (font.Style.Contains(TFontStyle::fsStrikeOut)) w.WriteAttribute("ss:StrikeThrough", int64_t{1});
  if (font.Style.Contains(TFontStyle::fsUnderline))
    w.WriteAttribute("ss:Underline", std::string_view("Single"));
  if (font.Script != TdxSpreadSheetFontScript::fsNone)
    w.WriteAttribute("ss:VerticalAlign",
                     std::string_view(font.Script == TdxSpreadSheetFontScript::fsSuperscript ? "Superscript"
                                                                                             : "Subscript"));
  w.EndElement();

  const TdxSpreadSheetBrushHandle& brush = *style.Brush();
  // The interior depends on the background having a real colour. The pattern colour is added just
  // for patterns other than solid, as a solid fill shows one colour.
  if (brush.BackgroundColor != clDefault && brush.BackgroundColor != clNone) {
    w.StartElement("Interior");
    w.WriteAttribute("ss:Color", std::string_view(ColorText(brush.BackgroundColor)));
    w.WriteAttribute("ss:Pattern", std::string_view(CWriterPatterns[static_cast<size_t>(brush.Style)]));
    if (brush.Style != TdxSpreadSheetCellFillStyle::sscfsSolid)
      w.WriteAttribute("ss:PatternColor", std::string_view(ColorText(brush.ForegroundColor)));
    w.EndElement();
  }

  if (style.DataFormat() != nullptr && !style.DataFormat()->FormatCode().empty()) {
    w.StartElement("NumberFormat");
    w.WriteAttribute("ss:Format", style.DataFormat()->FormatCode());
    w.EndElement();
  }

  w.StartElement("Protection");
  w.WriteAttribute("ss:Protected", int64_t{style.States().Contains(TdxSpreadSheetCellState::csLocked)});
  if (style.States().Contains(TdxSpreadSheetCellState::csHidden))
    w.WriteAttribute("x:HideFormula", int64_t{1});
  w.EndElement();
  w.EndElement();
}

// Writes one sheet, with the indexes counted from the corner of AArea. An area that is not valid
// still gives a Table element with the default sizes, but no columns or rows.
void TdxSpreadSheetXMLSSWriter::WriteWorksheet(platform::XmlWriter& w, TdxSpreadSheetTableView* AView,
                                               const TRect& AArea) {
  // The hyperlinks by the cell at their top-left, found once instead of searched for each cell;
  // the first one of a cell wins, as places in the workbook are not written.
  FHyperlinkCells.clear();
  TdxSpreadSheetHyperlinks& links = AView->Hyperlinks();
  for (int32_t i = 0; i < links.Count(); ++i) {
    TdxSpreadSheetHyperlink* link = links.Items(i);
    // References within the workbook are passed over before the insertion, so they cannot take the
    // place of a link that can be written. emplace leaves an existing key alone, which makes the
    // first link win.
    if (link->ValueType() != TdxSpreadSheetHyperlinkValueType::hvtReference)
      FHyperlinkCells.emplace(std::make_pair(link->Area().Top, link->Area().Left), link);
  }
  w.StartElement("Worksheet");
  w.WriteAttribute("ss:Name", AView->Caption());
  WriteDefinedNames(w, AView);
  w.StartElement("Table");
  const bool valid = dxSpreadSheetIsValidArea(AArea);
  if (valid) {
    // Both edges belong to the area, hence the 1: Left 2 and Right 5 give 4 columns.
    w.WriteAttribute("ss:ExpandedColumnCount", int64_t{AArea.Right - AArea.Left + 1});
    w.WriteAttribute("ss:ExpandedRowCount", int64_t{AArea.Bottom - AArea.Top + 1});
  }
  w.WriteAttribute("ss:DefaultColumnWidth", std::string_view(PointsText(AView->Columns().DefaultSize())));
  w.WriteAttribute("ss:DefaultRowHeight", std::string_view(PointsText(AView->Rows().DefaultSize())));
  if (valid) {
    TdxSpreadSheetTableColumns& columns = AView->Columns();
    // The columns and rows with anything of their own: items, and the indexes of ranges hidden or
    // resized at once, which have their run's state and no item.
    columns.ForEachUsedIndex(AArea.Right, false, [&](int32_t AIndex, int32_t) {
      if (AIndex < AArea.Left) return;
      const TdxSpreadSheetTableItemState state = columns.ItemState(AIndex);
      w.StartElement("Column");
      // Indexes in the format start at 1. In an area with Left 2, column 5 is written as 4, and
      // WriteCell uses the same sum, so columns and cells line up.
      w.WriteAttribute("ss:Index", int64_t{AIndex - AArea.Left + 1});
      w.WriteAttribute("ss:AutoFitWidth", std::string_view("0"));
      if (!state.DefaultSize) w.WriteAttribute("ss:Width", std::string_view(PointsText(state.Size)));
      if (!state.Visible) w.WriteAttribute("ss:Hidden", int64_t{1});
      w.EndElement();
    });
    TdxSpreadSheetTableRows& rows = AView->Rows();
    // The rows as the list holds them: a plain row of one cell has no row object to make.
    rows.ForEachUsedIndex(AArea.Bottom, false, [&](int32_t AIndex, int32_t APosition) {
      if (AIndex < AArea.Top) return;
      const int32_t index = AIndex;
      const TdxSpreadSheetTableItemState state = rows.ItemState(AIndex);
      w.StartElement("Row");
      w.WriteAttribute("ss:Index", int64_t{index - AArea.Top + 1});
      if (!state.DefaultSize) w.WriteAttribute("ss:Height", std::string_view(PointsText(state.Size)));
      // A row whose height was set by hand must not be fitted again on loading, so a custom size
      // turns automatic height off.
      w.WriteAttribute("ss:AutoFitHeight", int64_t{state.CustomSize ? 0 : 1});
      if (!state.Visible) w.WriteAttribute("ss:Hidden", int64_t{1});
      // A negative position marks an index with a state but no entry in the list. Its height and
      // visibility are already written, there are no cells to visit, and EntryAt must not be
      // called with it.
      if (APosition < 0) {
        w.EndElement();
        return;
      }
      const TdxSpreadSheetTableRows::TRowEntry entry = rows.EntryAt(APosition);
      for (int32_t c = 0; c < entry.CellCount(); ++c) {
        TdxSpreadSheetCell* cell = entry.Cell(c);
        if (cell->ColumnIndex() < AArea.Left) continue;
        // Stopping here instead of skipping relies on the cells of a row being in ascending column
        // order.
        if (cell->ColumnIndex() > AArea.Right) break;
        WriteCell(w, AView, AArea, cell);
      }
      w.EndElement();
    });
  }
  w.EndElement();
  w.EndElement();
}

// Writes one cell. Attributes must all come before the first child element, so style, place,
// merge, formula and link are written first, then the value, then the comment.
void TdxSpreadSheetXMLSSWriter::WriteCell(platform::XmlWriter& w, TdxSpreadSheetTableView* AView,
                                          const TRect& AArea, TdxSpreadSheetCell* ACell) {
  const int32_t row = ACell->RowIndex();
  const int32_t column = ACell->ColumnIndex();
  TdxSpreadSheetMergedCell* merged =
      AView->MergedCells().Count() > 0 ? AView->MergedCells().FindCell(row, column) : nullptr;
  if (merged != nullptr && (merged->Area().Top != row || merged->Area().Left != column)) return;
  w.StartElement("Cell");
  w.WriteAttribute("ss:StyleID", "s" + std::to_string(StyleIndex(CellStyle(AView, ACell, merged))));
  w.WriteAttribute("ss:Index", int64_t{column - AArea.Left + 1});
  if (merged != nullptr) {
    const TRect& area = merged->Area();
    // The format counts the extra cells, not the whole span: an area from column 1 to 3 gives
    // MergeAcross 2.
    if (area.Right > area.Left) w.WriteAttribute("ss:MergeAcross", int64_t{area.Right - area.Left});
    if (area.Bottom > area.Top) w.WriteAttribute("ss:MergeDown", int64_t{area.Bottom - area.Top});
  }
  TdxSpreadSheetFormula* formula = ACell->IsFormula() ? ACell->AsFormula() : nullptr;
  // When the formula cannot be written, formula stays set, so the cell still gets the formula's
  // last value below, just without the formula itself.
  if (formula != nullptr && CanWriteFormula(formula)) {
    if (formula->IsArrayFormula()) {
      const TSize size = formula->ArrayFormulaSize();
      // The range is relative to the cell itself. An array of 3 columns and 2 rows gives
      // "RC:R[1]C[2]", a single cell just "RC"; the max keeps a size of 0 from giving a negative
      // offset.
      std::string range = "RC";
      if (size.cx > 1 || size.cy > 1)
        range += ":R[" + std::to_string(std::max(size.cy - 1, 0)) + "]C[" +
                 std::to_string(std::max(size.cx - 1, 0)) + "]";
      w.WriteAttribute("ss:ArrayRange", std::string_view(range));
    }
    w.WriteAttribute("ss:Formula", formula->AsText());
  }
  if (auto it = FHyperlinkCells.find({row, column}); it != FHyperlinkCells.end()) {
    TdxSpreadSheetHyperlink* link = it->second;
    w.WriteAttribute("ss:HRef", link->Value());
    if (link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
      w.WriteAttribute("x:HRefScreenTip", link->ScreenTip());
  }
  if (!ACell->IsEmpty()) {
    DT type = ACell->DataType();
    platform::Variant value = ACell->AsVariant();
    if (formula != nullptr) {
      const TdxSpreadSheetFormulaErrorCode error = formula->GetActualErrorCode();
      value = formula->ActualValue();
      // A formula's type comes from its result, not from the cell, and an error code outranks
      // whatever value is there. A blank result leaves out the Data element while the formula
      // attribute stays.
      type = error != TdxSpreadSheetFormulaErrorCode::ecNone
                 ? DT::cdtError
                 : dxSpreadSheetNumberFormat::GetDataTypeFromVariant(value);
    }
    if (type == DT::cdtString && formula == nullptr) {
      TdxSpreadSheetSharedString* text = ACell->AsSharedString();
      // The string kind is tested before the static_cast, which makes no check of its own. A
      // string without runs takes the plain path below.
      const auto* rich = text != nullptr && text->GetStringKind() == 1
                             ? static_cast<const TdxSpreadSheetFormattedSharedString*>(text)
                             : nullptr;
      if (rich != nullptr && rich->Runs().Count() > 0) {
        const String& all = rich->Value();
        const auto length = static_cast<int64_t>(all.size());
        auto startOf = [&](int32_t AIndex) {
          // Run starts count from 1 and string positions from 0. The clamp keeps a start outside
          // the text from making substr throw.
          return std::clamp<int64_t>(int64_t{rich->Runs().Items(AIndex).StartIndex()} - 1, 0, length);
        };
        w.StartElement("ss:Data");
        w.WriteAttribute("ss:Type", std::string_view("String"));
        w.WriteAttribute("xmlns", std::string_view(dxXMLSSNamespaceHTML));
        // Text before the first run has no font of its own and is written bare. For "Hello world"
        // with runs starting at 1 and 7 it is empty, and the loop then writes "Hello " from 0 to 6
        // and "world" from 6 to 11.
        w.WriteString(all.substr(0, static_cast<size_t>(startOf(0))));
        for (int32_t i = 0; i < rich->Runs().Count(); ++i) {
          const int64_t start = startOf(i);
          const int64_t end = i + 1 < rich->Runs().Count() ? std::max(start, startOf(i + 1)) : length;
          // A run that starts where the next one does, or past the end of the text, has no
          // characters and writes no element.
          if (end <= start) continue;
          const TdxSpreadSheetFontHandle* font = rich->Runs().Items(i).FontHandle();
          if (font == nullptr) font = SpreadSheet()->CellStyles().Fonts().DefaultFont();
          int32_t opened = 0;
          WriteFontStyleElements(w, *font, opened);
          w.StartElement("Font");
          w.WriteAttribute("html:Face", font->Name);
          w.WriteAttribute("html:Size", int64_t{font->Size});
          w.WriteAttribute("html:Color", std::string_view(ColorText(font->Color)));
          w.WriteAttribute("x:CharSet", int64_t{font->Charset});
          w.WriteString(all.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
          w.EndElement();
          // Runs after the Font element is closed, so the style elements around it end in the
          // reverse of the order they were opened.
          for (; opened > 0; --opened) w.EndElement();
        }
        w.EndElement();
      } else {
        w.StartElement("Data");
        w.WriteAttribute("ss:Type", std::string_view("String"));
        w.WriteString(ACell->AsString());
        w.EndElement();
      }
    } else if (type != DT::cdtBlank) {
      w.StartElement("Data");
      std::string text;
      const char* name = "String";
      switch (type) {
        case DT::cdtBoolean:
          name = "Boolean";
          text = (value.Type() == platform::VariantType::Boolean ? value.AsBoolean() : ACell->AsBoolean())
                     ? "1"
                     : "0";
          break;
        case DT::cdtError:
          name = "Error";
          text = platform::ToUtf8(dxSpreadSheetUtils::ErrorCodeToString(ErrorOf(ACell, formula, value)));
          break;
        case DT::cdtCurrency:
        case DT::cdtFloat:
        case DT::cdtInteger:
          name = "Number";
          // A formula's number comes from its value, either as a double or widened from an
          // integer; otherwise the cell is asked.
          text = NumberText(formula != nullptr && value.IsNumeric()
                                ? (value.Type() == platform::VariantType::Double
                                       ? value.AsDouble()
                                       : static_cast<double>(value.AsInt64()))
                                : ACell->AsFloat());
          break;
        case DT::cdtDateTime:
          name = "DateTime";
          text = dxXMLSSDateTimeText(formula != nullptr ? value.AsDate().Value : ACell->AsDateTime());
          break;
        // Text results of formulas end up here, since the string branch above takes cells without
        // a formula.
        default:
          text = platform::ToUtf8(formula != nullptr && value.Type() == platform::VariantType::String
                                      ? value.AsString()
                                      : ACell->AsString());
      }
      w.WriteAttribute("ss:Type", std::string_view(name));
      w.WriteString(std::string_view(text));
      w.EndElement();
    }
  }
  if (AView->Containers().Count() > 0)
    if (TdxSpreadSheetCommentContainer* comment = AView->Containers().FindCommentContainer(row, column))
      WriteComment(w, *comment);
  w.EndElement();
}

// Writes the note as rich text with the same nesting as a run in WriteCell: style elements
// outside, Font inside, all under the HTML default namespace.
void TdxSpreadSheetXMLSSWriter::WriteComment(platform::XmlWriter& w,
                                             const TdxSpreadSheetCommentContainer& AComment) {
  // Comments keep no font of their own: the text is written in the workbook's default font.
  const TdxSpreadSheetFontHandle* font = SpreadSheet()->CellStyles().Fonts().DefaultFont();
  w.StartElement("Comment");
  w.WriteAttribute("ss:Author", AComment.Author());
  w.WriteAttribute("ss:ShowAlways", int64_t{AComment.Visible() ? 1 : 0});
  w.StartElement("ss:Data");
  w.WriteAttribute("xmlns", std::string_view(dxXMLSSNamespaceHTML));
  int32_t opened = 0;
  WriteFontStyleElements(w, *font, opened);
  w.StartElement("Font");
  w.WriteAttribute("html:Face", font->Name);
  w.WriteAttribute("html:Size", int64_t{font->Size});
  w.WriteAttribute("html:Color", std::string_view(ColorText(font->Color)));
  w.WriteAttribute("x:CharSet", int64_t{font->Charset});
  w.WriteString(AComment.Text());
  w.EndElement();
  for (; opened > 0; --opened) w.EndElement();
  w.EndElement();
  w.EndElement();
}

// Returns the address of the factory function, so no writer exists until the caller invokes it.
TdxSpreadSheetCustomWriterClass TdxSpreadSheetXMLSSFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXMLSSWriter>;
}

namespace {

// ADays and the seconds of its time of day as "yyyy-mm-ddThh:mm:ss.f...", with ADecimals decimals
// at most (at least three); a rounding up to midnight moves on to the next day.
std::string DateTimeTextWith(double ADays, double ASeconds, int32_t ADecimals) {
  // Not printf: its decimal point is the locale's.
  char seconds[64];
  // Room for one character is held back, because to_chars writes no terminator and strchr below
  // needs one. Five digits, the point and 24 decimals fit easily.
  const auto [end, error] =
      std::to_chars(seconds, seconds + sizeof(seconds) - 1, ASeconds, std::chars_format::fixed, ADecimals);
  *(error == std::errc() ? end : seconds) = 0;
  const char* point = std::strchr(seconds, '.');
  int64_t whole = 0;
  std::from_chars(seconds, point != nullptr ? point : seconds + std::strlen(seconds), whole);
  // Rounding can reach a full day, which has no valid clock time: 86399.9996 with three decimals
  // is "86400.000", so the time becomes 00:00:00 and the day count moves by one.
  if (whole >= 86400) {
    whole -= 86400;
    ADays += ADays < 0 ? -1 : 1;
  }
  // Zeros at the end are dropped down to three decimals: "250000" becomes "250", while "000"
  // stays.
  std::string fraction = point != nullptr ? std::string(point + 1) : std::string();
  while (fraction.size() > 3 && fraction.back() == '0') fraction.pop_back();
  int32_t year = 0, month = 0, day = 0;
  dxDecodeDate(ADays, year, month, day);
  char buffer[48];
  // The whole seconds are split by integer division, so 45296 gives 12:34:56. The format ends in
  // the decimal point, and the digits are added after it.
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.", year, month, day,
                static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
                static_cast<int>(whole % 60));
  return buffer + fraction;
}

}  // namespace

// Finds a short date text that the parser turns back into exactly AValue. It tries more and more
// decimals, then seconds close by, and settles for the 24-decimal text if none of them matches.
std::string dxXMLSSDateTimeText(double AValue) {
  // The reader gives a day before the epoch minus its time of day, as dates count there.
  const double days = std::trunc(AValue);
  const double time = std::fabs(AValue - days);
  const double seconds = time * 86400.0;
  // Whole milliseconds, what a typed time has, first; a computed one takes more decimals, and where
  // the product's rounding keeps even the longest text from reading back, its neighbours are tried.
  std::string text;
  for (int32_t decimals = 3; decimals <= 24; decimals += 3) {
    text = DateTimeTextWith(days, seconds, decimals);
    double back = 0;
    // The comparison is exact on purpose. NaN equals nothing, itself included, so values that are
    // not finite leave with the first text instead of going through the search.
    if (!std::isfinite(AValue) || (dxXMLSSTryParseDateTime(text, back) && back == AValue)) return text;
  }
  double below = seconds, above = seconds;
  for (int32_t step = 0; step < 4; ++step) {
    // Each step moves to the next double on either side, nearest first, eight candidates in total.
    // The limits 0 and 86400 keep the time within its day.
    below = std::nextafter(below, 0.0);
    above = std::nextafter(above, 86400.0);
    for (const double candidate : {below, above}) {
      std::string nudged = DateTimeTextWith(days, candidate, 24);
      double back = 0;
      if (dxXMLSSTryParseDateTime(nudged, back) && back == AValue) return nudged;
    }
  }
  return text;
}
