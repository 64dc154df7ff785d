/*
 * Reads a workbook through its model and writes its settings, sheets, columns, rows and cells as
 * lines of text, and also holds two helpers that fill sample cells. Describe is the widest entry:
 * it goes through the sheets in order and builds its text from the smaller functions for print
 * settings, groups, styles and values. Merged areas, defined names and cell links are not part of
 * its result, so a comparison that needs them calls their own functions as well. Enumerations are
 * printed as their numbers, and optional parts are left out or marked, so an unset value stays
 * distinct from a set one.
 */
#pragma once

// Workbook models as text, for the tests of every file format: a workbook written and read back
// compares with the one it was made from at once, and a difference shows where it lies.

#include <sstream>
#include <string>
#include <vector>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace sheettest {

// Gives null when the sheet at that index is not a table view. Describe uses the result directly,
// so it is meant for workbooks made up of table sheets.
inline TdxSpreadSheetTableView* Sheet(TdxSpreadSheet& ABook, int32_t AIndex = 0) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(AIndex));
}

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

inline std::string DescribeStyle(const TdxSpreadSheetCellStyleHandle* AStyle) {
  // A missing handle reads "default". Below, a missing font, fill, border or format is simply left
  // out, so a part that is absent differs from one present with ordinary values.
  if (AStyle == nullptr) return "default";
  std::ostringstream out;
  // The style set is packed into a byte first, and the cast to int makes the stream print a number
  // instead of a character.
  if (const TdxSpreadSheetFontHandle* f = AStyle->Font())
    out << "font(" << Utf8(f->Name) << "," << f->Size << "," << int(dxFontStylesToByte(f->Style)) << ","
        << f->Color << "," << int(f->Script) << "," << int(f->Charset) << ")";
  if (const TdxSpreadSheetBrushHandle* b = AStyle->Brush())
    // A solid fill paints only its background colour.
    out << "fill(" << int(b->Style) << "," << b->BackgroundColor << ","
        << (b->Style == TdxSpreadSheetCellFillStyle::sscfsSolid ? 0 : b->ForegroundColor) << ")";
  // The sides are printed by their index in the handle, b0 to b3, each with its line style and
  // colour, including sides that have no line.
  if (const TdxSpreadSheetBordersHandle* b = AStyle->Borders())
    for (int side = 0; side < 4; ++side)
      out << "b" << side << "(" << int(b->BorderStyle[side]) << "," << b->BorderColor[side] << ")";
  if (const TdxSpreadSheetFormatHandle* f = AStyle->DataFormat())
    out << "fmt(" << Utf8(f->FormatCode()) << ")";
  // Alignment, indent, rotation and the state flags belong to the style itself and not to a shared
  // handle, so they are printed for any style that exists.
  out << "al(" << int(AStyle->AlignHorz()) << "," << int(AStyle->AlignVert()) << ","
      << AStyle->AlignHorzIndent() << "," << AStyle->Rotation() << ","
      << int(dxCellStatesToByte(AStyle->States())) << ")";
  return out.str();
}

inline std::string DescribeValue(TdxSpreadSheetCell& ACell) {
  using DT = TdxSpreadSheetCellDataType;
  std::ostringstream out;
  // Seventeen significant digits tell any two different doubles apart, so a value that lost its
  // last bit in a file shows up: 0.1 prints as 0.10000000000000001.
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
    // The formula's text is compared, not its calculated result. An array formula adds its size,
    // columns first: one that is 2 wide and 3 high ends in ":array2x3".
    case DT::cdtFormula:
      out << "formula:" << Utf8(ACell.AsFormula()->AsText())
          << (ACell.AsFormula()->IsArrayFormula() ? ":array" : "");
      if (ACell.AsFormula()->IsArrayFormula())
        out << ACell.AsFormula()->ArrayFormulaSize().cx << "x" << ACell.AsFormula()->ArrayFormulaSize().cy;
      break;
    case DT::cdtString: {
      out << "text:" << Utf8(ACell.AsString());
      // A plain shared string fails the cast and prints its text alone. For rich text each run
      // adds its start, font name and style byte; a run without a font reads "-0". Size and colour
      // of a run's font are not compared here.
      if (auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell.AsSharedString()))
        for (int32_t i = 0; i < rich->Runs().Count(); ++i) {
          const auto& run = rich->Runs().Items(i);
          out << "|run" << run.StartIndex() << ":" << (run.FontHandle() ? Utf8(run.FontHandle()->Name) : "-")
              << (run.FontHandle() ? int(dxFontStylesToByte(run.FontHandle()->Style)) : 0);
        }
      break;
    }
    // Any data type not named above is printed as its float value, so two such types holding the
    // same number read alike.
    default:
      out << "number:" << ACell.AsFloat();
      break;
  }
  return out.str();
}

// Prints the children of the group and not the group itself, which is why callers can pass the
// root. Each child encloses its own children: a group 2-10 with a group 3-5 inside gives
// "[2-10[3-5]]", and a group without children gives nothing.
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
  // References into the view's live options; nothing is copied and nothing is changed.
  TdxSpreadSheetTableViewOptionsPrint& print = AView.OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  std::ostringstream out;
  // The paper and margin flags are printed beside the values, so a default that was never assigned
  // differs from the same value set on purpose.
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
  // An unassigned rectangle reads "-", which keeps it apart from an assigned one at 0,0,0,0. The
  // numbers are left, top, right and bottom.
  auto rect = [&](TdxSpreadSheetTableViewOptionsPrintRect& ARect) {
    if (!ARect.Assigned()) return std::string("-");
    auto one = [](const TRect& R) {
      return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
             std::to_string(R.Bottom);
    };
    // With several ranges the overall rectangle comes first and each range follows after a "+".
    // Ranges 0,0,1,4 and 3,0,4,4 therefore end the text with "+0,0,1,4+3,0,4,4". A single range is
    // not repeated.
    std::string text = one(ARect.Rect());
    if (ARect.Rects().size() > 1)  // a print area of several ranges: each of them too
      for (const TRect& range : ARect.Rects()) text += "+" + one(range);
    return text;
  };
  out << " source area " << rect(source.Area()) << " columns " << rect(source.ColumnsToRepeat()) << " rows "
      << rect(source.RowsToRepeat()) << " comments" << int(source.CellComments()) << " errors"
      << int(source.ErrorIndication()) << " grid" << int(source.GridLines()) << " headings"
      << int(source.Headers()) << "\n";
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& hf = print.HeaderFooter();
  out << " header/footer align" << int(hf.AlignWithMargins()) << " scale" << int(hf.ScaleWithDocument());
  // Six texts in a fixed order, each with its flag and its left, centre and right sections. The
  // flag separates a text that was never assigned, "[0|||]", from one assigned but empty,
  // "[1|||]".
  for (TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* text :
       {&hf.CommonHeader(), &hf.CommonFooter(), &hf.EvenPagesHeader(), &hf.EvenPagesFooter(),
        &hf.FirstPageHeader(), &hf.FirstPageFooter()})
    out << " [" << text->Assigned() << "|" << Utf8(text->LeftSection()) << "|" << Utf8(text->CenterSection())
        << "|" << Utf8(text->RightSection()) << "]";
  out << "\n breaks rows";
  // Breaks are printed in the order the list holds them, so a reader that reorders them makes a
  // difference.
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
  // For the workbook just the presence of protection info is noted; its details are printed for
  // the sheets below.
  const auto& wp = ABook.OptionsProtection();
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
    // One digit for each permission follows the protection flag without a space. The cast relies
    // on the permissions being numbered from 0 up to PermissionCount.
    for (int i = 0; i < TdxSpreadSheetSheetProtectionOptions::PermissionCount; ++i)
      out << p.Permission(static_cast<TdxSpreadSheetSheetPermission>(i));
    // The info is either of the strong kind or of the standard kind, and a null one fails both
    // casts, so a sheet without it adds nothing here.
    if (auto* strong = dynamic_cast<TdxSpreadSheetStrongProtectionInfo*>(p.ProtectionInfo().get()))
      out << " strong " << int(strong->HashAlgorithm()) << Utf8(strong->HashValueAsString())
          << strong->SpinCount();
    if (auto* standard = dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(p.ProtectionInfo().get()))
      out << " standard " << standard->KeyWord();
    out << "\n selection";
    // Selected areas keep their list order, and the focused cell is printed separately because it
    // is a state of its own.
    for (int32_t i = 0; i < view->Selection().Count(); ++i)
      out << " " << Utf8(dxSpreadSheetAreaToA1(view->Selection().Items(i)));
    out << " focus " << view->Selection().FocusedRow() << "," << view->Selection().FocusedColumn() << "\n";
    out << DescribePrint(*view);
    // Starting from the root gives the whole outline tree with its nesting, for rows and columns
    // alike.
    out << " row groups " << DescribeGroups(view->Rows().Groups().Root()) << " column groups "
        << DescribeGroups(view->Columns().Groups().Root()) << "\n";
    // The columns with an object or in a range hidden or resized at once (their run's state).
    view->Columns().ForEachUsedIndex(dxSpreadSheetMaxColumnIndex, false, [&](int32_t AIndex, int32_t) {
      // The state is asked for by index, so it also answers for a column that has no object. A
      // default size is printed as -1, so a column at the default width differs from one
      // explicitly set to that same width.
      const TdxSpreadSheetTableItemState state = view->Columns().ItemState(AIndex);
      out << " col " << AIndex << " size " << (state.DefaultSize ? -1 : state.Size) << " visible "
          << state.Visible << " style " << DescribeStyle(view->Columns().ItemStyleHandle(AIndex)) << "\n";
    });
    // Every row with anything of its own: an entry, or a row of a range hidden or resized at
    // once, which has its run's state and no row object.
    std::vector<int32_t> rows;  // the index of each, or -1 - its position in the row list
    // The rows are collected first and described afterwards, so nothing below runs while the list
    // is being enumerated. A position is stored as -1 minus itself, which keeps position 0 apart
    // from row 0: position 7 becomes -8, and -1 - (-8) gives 7 again.
    view->Rows().ForEachUsedIndex(dxSpreadSheetMaxRowIndex, false, [&](int32_t AIndex, int32_t APosition) {
      rows.push_back(APosition >= 0 ? -1 - APosition : AIndex);
    });
    for (int32_t at : rows) {
      // Zero or more is a row index without an entry: its size and visibility come from the state,
      // and it has no cells to print.
      if (at >= 0) {
        const TdxSpreadSheetTableItemState state = view->Rows().ItemState(at);
        out << " row " << at << " size " << (state.DefaultSize ? -1 : state.Size) << " visible "
            << state.Visible << "\n";
        continue;
      }
      // ItemAt takes a position in the list, not a row index, so the stored number is turned back
      // first. The real index comes from the row.
      auto* row = static_cast<TdxSpreadSheetTableRow*>(view->Rows().ItemAt(-1 - at));
      out << " row " << row->Index() << " size " << (row->DefaultSize() ? -1 : row->OwnSize()) << " visible "
          << row->Visible() << "\n";
      // Cells are named as on the sheet, hence the 1 added to the row: column 0 of row 4 reads A5.
      // A blank cell is printed too, so one that exists just for its style is compared.
      for (int32_t c = 0; c < row->RowCells().Count(); ++c) {
        TdxSpreadSheetCell* cell = row->RowCells().ItemAt(c);
        out << "  " << Utf8(dxSpreadSheetColumnName(cell->ColumnIndex())) << row->Index() + 1 << " "
            << DescribeValue(*cell) << " " << DescribeStyle(cell->StyleHandle()) << "\n";
      }
    }
  }
  return out.str();
}

// A sheet's merged areas in list order, as A1 ranges.
inline std::string DescribeMerges(TdxSpreadSheetTableView& AView) {
  // The areas are a linked list, walked until Next gives null. A space goes in front of each area
  // but the first, and a sheet without merges gives an empty string.
  std::string result;
  for (TdxSpreadSheetMergedCell* item = AView.MergedCells().First(); item != nullptr; item = item->Next())
    result += (result.empty() ? "" : " ") + Utf8(dxSpreadSheetAreaToA1(item->Area()));
  return result;
}

// The defined names in list order: caption, scope ("book" for the workbook) and reference.
inline std::string DescribeNames(TdxSpreadSheet& ABook) {
  std::string result;
  TdxSpreadSheetDefinedNames& names = ABook.DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i) {
    const TdxSpreadSheetDefinedName* name = names.GetName(i);
    // A null scope means the name belongs to the workbook. A name Total for the whole workbook
    // gives a line that starts with "Total@book=".
    result += Utf8(name->Caption()) + "@" + (name->Scope() ? Utf8(name->Scope()->Caption()) : "book") + "=" +
              Utf8(name->Reference()) + "\n";
  }
  return result;
}

// A sheet's cell hyperlinks in list order: area, kind, target and the texts it was given.
inline std::string DescribeLinks(TdxSpreadSheetTableView& AView) {
  std::string result;
  TdxSpreadSheetHyperlinks& links = AView.Hyperlinks();
  for (TdxSpreadSheetHyperlink* link : links) {
    result += Utf8(dxSpreadSheetAreaToA1(link->Area())) + " " + std::to_string(int(link->ValueType())) + " " +
              Utf8(link->Value());
    // The two texts are printed when they were assigned, not when they are non-empty: an assigned
    // empty text still leaves its label, and an unassigned one leaves nothing.
    if (link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havDisplayText))
      result += " display:" + Utf8(link->DisplayText());
    if (link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
      result += " tip:" + Utf8(link->ScreenTip());
    result += "\n";
  }
  return result;
}

// The pieces every format's sample workbook shares.

// "normal bold": a shared string whose second word is bold in AFontName.
inline void SetBoldTailString(TdxSpreadSheet& ABook, TdxSpreadSheetCell* ACell, const String& AFontName) {
  // This font does not start as a copy of the default font, so whatever is not set here stays as
  // CreateFont gives it. The hash has to follow the last change and precede AddFont, whose result
  // replaces the local handle.
  TdxSpreadSheetFontHandle* bold = ABook.CellStyles().Fonts().CreateFont();
  bold->Name = AFontName;
  bold->Size = 12;
  bold->Style.Include(TFontStyle::fsBold);
  bold->CalculateHash();
  bold = ABook.CellStyles().Fonts().AddFont(bold);
  TdxSpreadSheetFormattedSharedString* rich =
      TdxSpreadSheetFormattedSharedString::CreateObject(u"normal bold");
  // Run starts count from 1: "normal " takes characters 1 to 7, so the bold begins at 8 and lasts
  // to the end. The first seven have no run and no font of their own.
  rich->Runs().Add(8, bold);
  rich->CalculateHash();
  ACell->SetAsSharedString(ABook.StringTable().Add(rich));
}

// The "styled" cell: font, fill, three borders (the top one coloured), alignment, rotation,
// wrapping and protection, all changed from the defaults at once.
inline void SetSampleCellStyle(TdxSpreadSheetCellStyle& AStyle, const String& AFontName,
                               TdxSpreadSheetCellBorderStyle ABottomBorder) {
  // Groups the changes below into one update of the style; each BeginUpdate needs its EndUpdate,
  // so no early return belongs in between.
  AStyle.BeginUpdate();
  AStyle.Font().SetName(AFontName);
  AStyle.Font().SetSize(14);
  AStyle.Font().SetStyle(TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut});
  AStyle.Font().SetColor(0x0000FF);
  AStyle.Brush().SetBackgroundColor(0x00FFFF);
  // The right border is left alone, and the top differs from the left in both line and colour, so
  // sides that trade places show in DescribeStyle.
  AStyle.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  AStyle.GetBorder(TcxBorder::bTop).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  AStyle.GetBorder(TcxBorder::bTop).SetColor(0x123456);  // no palette colour: kept exactly
  // The bottom line style comes from the caller, as the font name does; the rest of the style is
  // the same for all callers.
  AStyle.GetBorder(TcxBorder::bBottom).SetStyle(ABottomBorder);
  AStyle.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
  AStyle.SetAlignVert(TdxSpreadSheetDataAlignVert::ssavTop);
  AStyle.SetRotation(45);
  AStyle.SetWordWrap(true);
  AStyle.SetLocked(false);
  AStyle.SetHidden(true);
  AStyle.EndUpdate();
}

}  // namespace sheettest
