/*
 * Provides what the format tests use to make, load and compare workbooks in memory. Strings of XML
 * are zipped into a package, the bytes are loaded into a workbook through a registered format, and
 * Save turns a workbook back into bytes. Comparison is by text: Describe walks the sheets and
 * calls the other Describe functions for print settings, groups, values and styles, so two
 * workbooks match when their strings are equal. Formulas need an engine, which is global state;
 * TEngineInstalled swaps it in and later puts back what was there.
 */
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace xlsxtest {

// Most tests of this binary run without a formula engine; a fixture that needs one (formulas,
// defined names) holds this: the engine is installed for the test and the previous state comes
// back after it, once its workbooks are gone.
class TEngineInstalled {
 public:
  // FPrevious is filled in the initializer list, before the body touches the global, so it holds
  // the state from before this object.
  TEngineInstalled() : FPrevious(dxSpreadSheetFormulaEngine()) {
    // A function-local static runs its initializer once, so one engine serves each later
    // TEngineInstalled. The lambda reads the current engine, lets the initialization replace it,
    // keeps the new pointer and puts the old one back. Building the engine therefore leaves the
    // global unchanged, and the line after it does the installing.
    static IdxSpreadSheetFormulaEngine* const engine = [] {
      IdxSpreadSheetFormulaEngine* previous = dxSpreadSheetFormulaEngine();
      dxSpreadSheetFormulaEngineInitialize();
      IdxSpreadSheetFormulaEngine* installed = dxSpreadSheetFormulaEngine();
      dxSpreadSheetSetFormulaEngine(previous);
      return installed;
    }();
    dxSpreadSheetSetFormulaEngine(engine);
  }
  // Locals are destroyed in reverse order, so declare this object before the workbooks: they then
  // go while their engine is still installed.
  ~TEngineInstalled() { dxSpreadSheetSetFormulaEngine(FPrevious); }
  // A copy would restore FPrevious a second time at the end of its own life, perhaps under a test
  // that still needs the engine.
  TEngineInstalled(const TEngineInstalled&) = delete;
  TEngineInstalled& operator=(const TEngineInstalled&) = delete;

 private:
  // The engine to put back; it is only borrowed and is not deleted here.
  IdxSpreadSheetFormulaEngine* FPrevious;
};

// Registration comes before the lookup, so a test can call this, or use the default argument of
// Save and Load, without any setup.
inline const TdxSpreadSheetCustomFormat* XLSX() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}
inline const TdxSpreadSheetCustomFormat* XLTX() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLTXFormat>();
}

// The default argument is evaluated at each call that omits the format, so the registration in
// XLSX() runs then too. The bytes are returned by value and outlive the local stream.
inline std::vector<uint8_t> Save(TdxSpreadSheet& ABook, const TdxSpreadSheetCustomFormat* AFormat = XLSX()) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, AFormat);
  return stream.Data();
}

inline void Load(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData,
                 const TdxSpreadSheetCustomFormat* AFormat = XLSX()) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

// A package made of the given parts, in that order.
inline std::vector<uint8_t> Package(const std::vector<std::pair<std::string, std::string>>& AParts) {
  platform::MemoryStream stream;
  platform::ZipWriter writer(stream);
  // The length comes from the string and not from a terminator, so a part may contain zero bytes.
  for (const auto& [name, text] : AParts)
    writer.Add(platform::FromUtf8(name), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // Must run before the bytes are taken: a zip archive ends with its central directory, and
  // without it the entries cannot be listed.
  writer.Finish();
  return stream.Data();
}

inline std::string RootRels() {
  // The target has to match the workbook part's name in SheetPackage, because this relationship is
  // how the workbook is found.
  return R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
}

// A one-sheet package around a worksheet body (the children of "worksheet"), with optional
// shared strings and styles parts.
inline std::vector<uint8_t> SheetPackage(const std::string& ASheetBody,
                                         const std::string& ASharedStrings = {},
                                         const std::string& AStyles = {}) {
  // rId1 is the id that the sheet element in xl/workbook.xml refers to. Its target is relative to
  // the folder of the workbook part, so worksheets/sheet1.xml means xl/worksheets/sheet1.xml.
  std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
  // An empty argument leaves out the relationship here and the part further down; the two
  // conditions must stay the same, or a relationship would point at nothing.
  if (!ASharedStrings.empty())
    rels +=
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
  // This target starts with a slash and so counts from the package root, while the other two are
  // relative; a styles test thus covers both forms.
  if (!AStyles.empty())
    rels +=
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/>)";
  rels += "</Relationships>";
  std::vector<std::pair<std::string, std::string>> parts{
      {"_rels/.rels", RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
           ASheetBody + "</worksheet>"}};
  // The caller passes only the children of sst, the si elements; the root element and its
  // namespace are added here.
  if (!ASharedStrings.empty())
    parts.emplace_back("xl/sharedStrings.xml",
                       R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                           ASharedStrings + "</sst>");
  // As with the strings, the argument holds the children of styleSheet in the order the caller
  // wants them.
  if (!AStyles.empty())
    parts.emplace_back("xl/styles.xml",
                       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                           AStyles + "</styleSheet>");
  return Package(parts);
}

// Gives null when the sheet is of another kind than a table view, since the cast is a dynamic one.
inline TdxSpreadSheetTableView* Sheet(TdxSpreadSheet& ABook, int32_t AIndex = 0) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(AIndex));
}

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

// A missing handle leaves its section out, so a style without a font and a style with one give
// different text. No handle at all is written as "default".
inline std::string DescribeStyle(const TdxSpreadSheetCellStyleHandle* AStyle) {
  if (AStyle == nullptr) return "default";
  std::ostringstream out;
  // The int casts make enums and bytes come out as numbers; a byte type sent to the stream
  // directly would be printed as a character.
  if (const TdxSpreadSheetFontHandle* f = AStyle->Font())
    out << "font(" << Utf8(f->Name) << "," << f->Size << "," << int(dxFontStylesToByte(f->Style)) << ","
        << f->Color << "," << int(f->Script) << "," << int(f->Charset) << ")";
  // Two solid fills that differ just in foreground colour therefore get the same text, with 0 in
  // that place.
  if (const TdxSpreadSheetBrushHandle* b = AStyle->Brush())
    // A solid fill paints only its background colour.
    out << "fill(" << int(b->Style) << "," << b->BackgroundColor << ","
        << (b->Style == TdxSpreadSheetCellFillStyle::sscfsSolid ? 0 : b->ForegroundColor) << ")";
  if (const TdxSpreadSheetBordersHandle* b = AStyle->Borders())
    for (int side = 0; side < 4; ++side)
      out << "b" << side << "(" << int(b->BorderStyle[side]) << "," << b->BorderColor[side] << ")";
  // The code is compared and not an id, so formats with equal codes match however they are
  // numbered in each workbook.
  if (const TdxSpreadSheetFormatHandle* f = AStyle->DataFormat())
    out << "fmt(" << Utf8(f->FormatCode()) << ")";
  out << "al(" << int(AStyle->AlignHorz()) << "," << int(AStyle->AlignVert()) << ","
      << AStyle->AlignHorzIndent() << "," << AStyle->Rotation() << ","
      << int(dxCellStatesToByte(AStyle->States())) << ")";
  return out.str();
}

inline std::string DescribeValue(TdxSpreadSheetCell& ACell) {
  using DT = TdxSpreadSheetCellDataType;
  std::ostringstream out;
  // 17 significant digits tell any two different doubles apart: 0.1 is written as
  // 0.10000000000000001.
  out.precision(17);
  switch (ACell.DataType()) {
    case DT::cdtBlank:
      out << "blank";
      break;
    case DT::cdtBoolean:
      out << "bool:" << ACell.AsBoolean();
      break;
    case DT::cdtError:
      out << "error:" << int(ACell.AsError());
      break;
    // The formula's text is described, not its result, so no calculation is needed before
    // comparing. An array formula two columns wide and three rows high ends in ":array2x3".
    case DT::cdtFormula:
      out << "formula:" << Utf8(ACell.AsFormula()->AsText())
          << (ACell.AsFormula()->IsArrayFormula() ? ":array" : "");
      if (ACell.AsFormula()->IsArrayFormula())
        out << ACell.AsFormula()->ArrayFormulaSize().cx << "x" << ACell.AsFormula()->ArrayFormulaSize().cy;
      break;
    case DT::cdtString: {
      out << "text:" << Utf8(ACell.AsString());
      // A plain shared string fails the cast and adds nothing. A rich one adds its runs: one that
      // starts at 7 in Arial gives "|run7:Arial" and the style byte, one without a font gives
      // "|run7:-0".
      if (auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell.AsSharedString()))
        for (int32_t i = 0; i < rich->Runs().Count(); ++i) {
          const auto& run = rich->Runs().Items(i);
          out << "|run" << run.StartIndex() << ":" << (run.FontHandle() ? Utf8(run.FontHandle()->Name) : "-")
              << (run.FontHandle() ? int(dxFontStylesToByte(run.FontHandle()->Style)) : 0);
        }
      break;
    }
    // Floats and date-times both end here, so a date and a plain number of equal value differ only
    // through the style's format.
    default:
      out << "number:" << ACell.AsFloat();
      break;
  }
  return out.str();
}

// Writes the children and not the group itself, which keeps the root out of the text. A group 1-5
// that holds 2-3 gives "[1-5[2-3]]"; a group with no children returns an empty string and ends the
// recursion.
inline std::string DescribeGroups(const TdxSpreadSheetTableItemGroup& AGroup) {
  std::string result;
  for (int32_t i = 0; i < AGroup.Count(); ++i) {
    const TdxSpreadSheetTableItemGroup* child = AGroup.GetItem(i);
    result += "[" + std::to_string(child->StartIndex()) + "-" + std::to_string(child->FinishIndex()) +
              DescribeGroups(*child) + "]";
  }
  return result;
}

// A sheet's print settings, as text.
inline std::string DescribePrint(TdxSpreadSheetTableView& AView) {
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  TdxSpreadSheetTableViewOptionsPrint& print = AView.OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  std::ostringstream out;
  // The assigned flags for paper and margins are written beside the values, so a setting that was
  // never given differs from one given with the default value.
  out << " page o" << int(page.Orientation()) << " s" << page.Scale() << " m" << int(page.ScaleMode())
      << " fit" << page.FitToWidth() << "x" << page.FitToHeight() << " first" << page.FirstPageNumber()
      << " paper" << page.PaperAssigned() << ":" << page.PaperSizeID() << " margins"
      << page.MarginsAssigned();
  for (TMargin m :
       {TMargin::mLeft, TMargin::mTop, TMargin::mRight, TMargin::mBottom, TMargin::mHeader, TMargin::mFooter})
    out << " " << page.Margin(m);
  const TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
  out << "\n printing bw" << int(printing.BlackAndWhite) << " copies" << printing.Copies << " draft"
      << int(printing.Draft) << " hc" << int(printing.HorizontalCentered) << " vc"
      << int(printing.VerticalCentered) << " order" << int(printing.PageOrder) << "\n";
  TdxSpreadSheetTableViewOptionsPrintSource& source = print.Source();
  // An area that is not assigned becomes "-", which keeps it apart from the single cell 0,0,0,0.
  auto rect = [&](TdxSpreadSheetTableViewOptionsPrintRect& ARect) {
    return ARect.Assigned()
               ? std::to_string(ARect.Rect().Left) + "," + std::to_string(ARect.Rect().Top) + "," +
                     std::to_string(ARect.Rect().Right) + "," + std::to_string(ARect.Rect().Bottom)
               : std::string("-");
  };
  out << " source area " << rect(source.Area()) << " columns " << rect(source.ColumnsToRepeat()) << " rows "
      << rect(source.RowsToRepeat()) << " comments" << int(source.CellComments()) << " errors"
      << int(source.ErrorIndication()) << " grid" << int(source.GridLines()) << " headings"
      << int(source.Headers()) << "\n";
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& hf = print.HeaderFooter();
  out << " header/footer align" << int(hf.AlignWithMargins()) << " scale" << int(hf.ScaleWithDocument());
  // The loop goes over pointers, so the six texts are read in place and in a fixed order. The
  // assigned flag separates a text set to empty from one not set.
  for (TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* text :
       {&hf.CommonHeader(), &hf.CommonFooter(), &hf.EvenPagesHeader(), &hf.EvenPagesFooter(),
        &hf.FirstPageHeader(), &hf.FirstPageFooter()})
    out << " [" << text->Assigned() << "|" << Utf8(text->LeftSection()) << "|" << Utf8(text->CenterSection())
        << "|" << Utf8(text->RightSection()) << "]";
  out << "\n breaks rows";
  // Breaks are written in stored order, so the same breaks in another order count as a difference.
  for (uint32_t b : print.Pagination().RowPageBreaks()) out << " " << b;
  out << " columns";
  for (uint32_t b : print.Pagination().ColumnPageBreaks()) out << " " << b;
  out << "\n";
  return out.str();
}

// Everything the package keeps of a workbook, as text, so that two workbooks compare at once.
inline std::string Describe(TdxSpreadSheet& ABook) {
  std::ostringstream out;
  out << "sheets " << ABook.SheetCount() << " active " << ABook.ActiveSheetIndex() << " date "
      << int(ABook.OptionsView().ActualDateTimeSystem()) << " r1c1 " << ABook.OptionsView().R1C1Reference()
      << "\n";
  const auto& wp = ABook.OptionsProtection();
  // For the book only the presence of protection info is written; for sheets the hash or key word
  // is written as well.
  out << "book protected " << wp.Protected() << " structure " << wp.AllowChangeStructure() << " info "
      << (wp.ProtectionInfo() != nullptr) << "\n";
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    TdxSpreadSheetTableView* view = Sheet(ABook, s);
    out << "sheet " << Utf8(view->Caption()) << " visible " << view->Visible() << " frozen "
        << view->FrozenRow() << "," << view->FrozenColumn() << " zoom " << view->Options().ZoomFactor()
        << " grid " << view->Options().ActualGridLines() << " colw " << view->Options().DefaultColumnWidth()
        << " rowh " << view->Options().DefaultRowHeight() << "\n";
    const auto& p = view->OptionsProtection();
    out << " protected " << p.Protected();
    // The permissions come out as a row of digits in the order of the enum, directly after the
    // protected flag.
    for (int i = 0; i < TdxSpreadSheetSheetProtectionOptions::PermissionCount; ++i)
      out << p.Permission(static_cast<TdxSpreadSheetSheetPermission>(i));
    // Sheets without protection info pass both casts by, because a dynamic_cast of null is null.
    if (auto* strong = dynamic_cast<TdxSpreadSheetStrongProtectionInfo*>(p.ProtectionInfo().get()))
      out << " strong " << int(strong->HashAlgorithm()) << Utf8(strong->HashValueAsString())
          << strong->SpinCount();
    if (auto* standard = dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(p.ProtectionInfo().get()))
      out << " standard " << standard->KeyWord();
    out << "\n selection";
    for (int32_t i = 0; i < view->Selection().Count(); ++i)
      out << " " << Utf8(dxSpreadSheetAreaToA1(view->Selection().Items(i)));
    out << " focus " << view->Selection().FocusedRow() << "," << view->Selection().FocusedColumn() << "\n";
    out << DescribePrint(*view);
    out << " row groups " << DescribeGroups(view->Rows().Groups().Root()) << " column groups "
        << DescribeGroups(view->Columns().Groups().Root()) << "\n";
    for (int32_t i = 0; i < view->Columns().Count(); ++i) {
      TdxSpreadSheetTableItem* column = view->Columns().ItemAt(i);
      // Items are visited by position in the list, and Index() gives the place in the grid. A
      // default size is written as -1, so the number behind the default does not matter.
      out << " col " << column->Index() << " size " << (column->DefaultSize() ? -1 : column->OwnSize())
          << " visible " << column->Visible() << " style " << DescribeStyle(column->StyleHandle()) << "\n";
    }
    for (int32_t i = 0; i < view->Rows().Count(); ++i) {
      auto* row = static_cast<TdxSpreadSheetTableRow*>(view->Rows().ItemAt(i));
      out << " row " << row->Index() << " size " << (row->DefaultSize() ? -1 : row->OwnSize()) << " visible "
          << row->Visible() << "\n";
      for (int32_t c = 0; c < row->RowCells().Count(); ++c) {
        TdxSpreadSheetCell* cell = row->RowCells().ItemAt(c);
        // Indexes are zero-based while the A1 notation counts rows from 1, hence the + 1.
        out << "  " << Utf8(dxSpreadSheetColumnName(cell->ColumnIndex())) << row->Index() + 1 << " "
            << DescribeValue(*cell) << " " << DescribeStyle(cell->StyleHandle()) << "\n";
      }
    }
  }
  return out.str();
}

}  // namespace xlsxtest
