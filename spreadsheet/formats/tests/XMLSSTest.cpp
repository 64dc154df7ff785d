/*
 * Tests the reader and the writer of the XML spreadsheet format. Documents are put together as
 * strings, loaded through a memory stream, and checked cell by cell or, for round trips, by
 * comparing the XmlssDescribe text of two workbooks. XmlssLoad goes through the format, where
 * warnings are ignored; tests that must see a warning build the reader themselves and empty
 * IgnoreMessages, which turns it into an exception. Formula tests need the global engine:
 * dxSpreadSheetFormulaEngineInitialize leaves it installed, while TEngineInstalled removes it
 * again at the end of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace {

// Unlike XLSX(), this registers nothing, so the format has to be registered before the call.
const TdxSpreadSheetCustomFormat* XMLSS() { return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(); }

// Leaves the Workbook element open, so each caller has to append its end tag. The default
// namespace and ss: are the same, which lets elements go without a prefix; attributes still need
// ss:, since in XML an attribute without a prefix belongs to no namespace.
std::string XmlssHead() {
  return R"(<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" )"
         R"(xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet" xmlns:x="urn:schemas-microsoft-com:office:excel" )"
         R"(xmlns:html="http://www.w3.org/TR/REC-html40">)";
}

void XmlssLoad(TdxSpreadSheet& ABook, const std::string& AText) {
  platform::MemoryStream stream(std::vector<uint8_t>(AText.begin(), AText.end()));
  ABook.LoadFromStream(stream, XMLSS());
}

// The bytes come back as a string so that tests can search the document, compare two saves and
// load it again.
std::string XmlssSave(TdxSpreadSheet& ABook) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, XMLSS());
  return std::string(stream.Data().begin(), stream.Data().end());
}

// The colour is written in decimal: #FF0000 in a document is 0x0000FF as a TColor and appears as
// 255.
std::string XmlssColor(TColor AColor) { return std::to_string(AColor); }

// The style and its font, borders, brush and format handles are dereferenced without a check, so
// all must exist. XmlssDescribe passes the workbook's default style for a cell that has no handle.
std::string XmlssStyle(const TdxSpreadSheetCellStyleHandle* AStyle) {
  const auto& f = *AStyle->Font();
  const auto& b = *AStyle->Borders();
  const auto& br = *AStyle->Brush();
  std::string out = "font(" + platform::ToUtf8(f.Name) + "," + std::to_string(f.Size) + "," +
                    std::to_string(static_cast<int>(dxFontStylesToByte(f.Style))) + "," +
                    XmlssColor(f.Color) + "," + std::to_string(static_cast<int>(f.Script)) + ") borders(";
  for (size_t i = 0; i < 4; ++i)
    out += std::to_string(static_cast<int>(b.BorderStyle[i])) + "/" + XmlssColor(b.BorderColor[i]) + " ";
  out += ") brush(" + std::to_string(static_cast<int>(br.Style)) + "," + XmlssColor(br.BackgroundColor) +
         "," + XmlssColor(br.ForegroundColor) + ") align(" +
         std::to_string(static_cast<int>(AStyle->AlignHorz())) + "," +
         std::to_string(static_cast<int>(AStyle->AlignVert())) + "," +
         std::to_string(AStyle->AlignHorzIndent()) + "," + std::to_string(AStyle->Rotation()) + ") states(" +
         std::to_string(static_cast<int>(dxCellStatesToByte(AStyle->States()))) + ") format(" +
         platform::ToUtf8(AStyle->DataFormat()->FormatCode()) + ")";
  return out;
}

// The workbook as text: sheets, sizes, cells with kind, value, formula and style, merged areas,
// hyperlinks and names.
std::string XmlssDescribe(TdxSpreadSheet& ABook) {
  std::string out;
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    auto* view = static_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(s));
    out += "sheet " + platform::ToUtf8(view->Caption()) + " default " +
           std::to_string(view->Columns().DefaultSize()) + "x" + std::to_string(view->Rows().DefaultSize()) +
           "\n";
    for (int32_t i = 0; i < view->Columns().Count(); ++i) {
      auto* column = view->Columns().ItemAt(i);
      // Columns with default size that are visible are left out, so a column object that changes
      // nothing makes no difference between two workbooks.
      if (!column->DefaultSize() || !column->Visible())
        out += " column " + std::to_string(column->Index()) + " " + std::to_string(column->Size()) + "\n";
    }
    // The rows with an object, and those of ranges hidden or resized at once (their runs').
    std::vector<int32_t> rows;  // the index, or -1 - the position in the row list
    // One list carries two kinds of entry. A row without an object keeps its index, 0 or more; a
    // row with an object is stored as -1 minus its position, so position 0 becomes -1 and position
    // 4 becomes -5. The extra 1 keeps position 0 apart from row 0.
    view->Rows().ForEachUsedIndex(dxSpreadSheetMaxRowIndex, false, [&](int32_t AIndex, int32_t APosition) {
      rows.push_back(APosition >= 0 ? -1 - APosition : AIndex);
    });
    for (int32_t at : rows) {
      if (at >= 0) {
        // No row object means no cells to list, so the size and visibility from the row state are
        // enough.
        const TdxSpreadSheetTableItemState state = view->Rows().ItemState(at);
        if (!state.DefaultSize || !state.Visible)
          out += " row " + std::to_string(at) + " " + std::to_string(view->Rows().GetItemSize(at)) + "\n";
        continue;
      }
      // Undoes the encoding: -1 - (-5) is position 4.
      auto* row = static_cast<TdxSpreadSheetTableRow*>(view->Rows().ItemAt(-1 - at));
      if (!row->DefaultSize() || !row->Visible())
        out += " row " + std::to_string(row->Index()) + " " + std::to_string(row->Size()) + "\n";
      for (int32_t c = 0; c < row->RowCells().Count(); ++c) {
        TdxSpreadSheetCell* cell = row->RowCells().ItemAt(c);
        out += " " + std::to_string(row->Index()) + ":" + std::to_string(cell->ColumnIndex()) + " t" +
               std::to_string(static_cast<int>(cell->DataType())) + " ";
        // Formulas are tested for first and written as text with their array size; their
        // calculated value does not enter the description.
        if (cell->IsFormula()) {
          TdxSpreadSheetFormula* f = cell->AsFormula();
          out += platform::ToUtf8(f->AsText());
          if (f->IsArrayFormula())
            out += " array " + std::to_string(f->ArrayFormulaSize().cx) + "x" +
                   std::to_string(f->ArrayFormulaSize().cy);
        } else if (cell->DataType() == TdxSpreadSheetCellDataType::cdtFloat ||
                   cell->DataType() == TdxSpreadSheetCellDataType::cdtDateTime) {
          // std::to_string keeps six decimals, so -1e-300 appears as -0.000000 and differences
          // below that do not show. DateTimesReadBackAsTheSameNumber compares the doubles
          // themselves.
          out += std::to_string(cell->AsFloat());
        } else {
          // Booleans, errors and blank cells are written as strings too; the data type number
          // written before them tells a boolean from a string with the same text.
          out += platform::ToUtf8(cell->AsString());
        }
        // Only a string cell is asked for its shared string; the null for other types skips the
        // runs below.
        TdxSpreadSheetSharedString* text =
            cell->DataType() == TdxSpreadSheetCellDataType::cdtString ? cell->AsSharedString() : nullptr;
        // Kind 1 is taken to mean a formatted string, and the static_cast relies on that. Each run
        // must have a font handle here, whereas DescribeValue accepts runs without one.
        if (text != nullptr && text->GetStringKind() == 1) {
          const auto& runs = static_cast<TdxSpreadSheetFormattedSharedString*>(text)->Runs();
          for (int32_t i = 0; i < runs.Count(); ++i)
            out += " run " + std::to_string(runs.Items(i).StartIndex()) + " " +
                   platform::ToUtf8(runs.Items(i).FontHandle()->Name) + "," +
                   std::to_string(static_cast<int>(dxFontStylesToByte(runs.Items(i).FontHandle()->Style)));
        }
        // A cell without a handle is described by the default style, so it equals a cell that
        // carries that style explicitly.
        out += " " +
               XmlssStyle(cell->StyleHandle() != nullptr ? cell->StyleHandle()
                                                         : ABook.CellStyles().DefaultStyle()) +
               "\n";
      }
    }
    view->MergedCells().EnumCells([&](TdxSpreadSheetMergedCell* AMerged) {
      const TRect& a = AMerged->Area();
      out += " merged " + std::to_string(a.Left) + "," + std::to_string(a.Top) + "," +
             std::to_string(a.Right) + "," + std::to_string(a.Bottom) + "\n";
    });
    view->Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
      // The position is calculated, and only its left and top go into the text, so a change in the
      // size of a comment box is not noticed.
      const TRect bounds = AComment->Calculator().CalculateBounds();
      out += " comment " + std::to_string(AComment->Cell()->RowIndex()) + ":" +
             std::to_string(AComment->Cell()->ColumnIndex()) + " by " + platform::ToUtf8(AComment->Author()) +
             (AComment->Visible() ? " shown " : " hidden ") + std::to_string(bounds.Left) + "," +
             std::to_string(bounds.Top) + " " + platform::ToUtf8(AComment->Text()) + "\n";
      return true;
    });
    for (int32_t i = 0; i < view->Hyperlinks().Count(); ++i) {
      TdxSpreadSheetHyperlink* link = view->Hyperlinks().Items(i);
      // Only the top left cell of the link's area is written.
      out += " link " + std::to_string(link->Area().Top) + ":" + std::to_string(link->Area().Left) + " " +
             platform::ToUtf8(link->Value()) + " tip " + platform::ToUtf8(link->ScreenTip()) + "\n";
    }
  }
  for (int32_t i = 0; i < ABook.DefinedNames().Count(); ++i) {
    TdxSpreadSheetDefinedName* name = ABook.DefinedNames().GetName(i);
    // A name without a scope belongs to the whole workbook and is written as "book".
    out +=
        "name " + platform::ToUtf8(name->Caption()) + " " + platform::ToUtf8(name->Reference()) + " scope " +
        (name->Scope() != nullptr ? platform::ToUtf8(name->Scope()->Caption()) : std::string("book")) + "\n";
  }
  return out;
}

// Row and column are zero-based and refer to the active sheet. The result is null where the sheet
// has no cell, which some tests check for.
TdxSpreadSheetCell* XmlssCell(TdxSpreadSheet& ABook, int32_t ARow, int32_t AColumn) {
  return ABook.ActiveSheetAsTable()->GetCell(ARow, AColumn);
}

}  // namespace

TEST(TdxSpreadSheetXMLSSReader, ColumnRowAndCellPlacement) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  // ss:Index counts from 1 and the model from 0, so row 2, cell 3 is read back at (1, 2). Cells
  // without an index follow the one before: 4.5 lands in column 3 and the boolean in column 4.
  XmlssLoad(book, XmlssHead() +
                      R"(<Worksheet ss:Name="S"><Table>)"
                      R"(<Row ss:Index="2"><Cell ss:Index="3"><Data ss:Type="String">c</Data></Cell>)"
                      R"(<Cell><Data ss:Type="Number">4.5</Data></Cell>)"
                      R"(<Cell ss:MergeAcross="2"><Data ss:Type="Boolean">1</Data></Cell>)"
                      R"(<Cell><Data ss:Type="Error">#DIV/0!</Data></Cell></Row>)"
                      R"(<Column ss:Width="30"/>)"
                      R"(<Row><Cell><Data ss:Type="DateTime">2024-02-29T12:00:00.000</Data></Cell></Row>)"
                      R"(</Table></Worksheet></Workbook>)");
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(book.ActiveSheetAsTable()->Caption(), u"S");
  EXPECT_EQ(XmlssCell(book, 1, 2)->AsString(), u"c");
  EXPECT_EQ(XmlssCell(book, 1, 3)->AsFloat(), 4.5);
  EXPECT_TRUE(XmlssCell(book, 1, 4)->AsBoolean());
  // The merged cell covers three columns: the next cell lands after them.
  EXPECT_EQ(XmlssCell(book, 1, 7)->AsError(), TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  // MergeAcross="2" adds two columns to column 4, so the area covers 4 to 6 and column 6 is the
  // last one inside it.
  ASSERT_NE(book.ActiveSheetAsTable()->MergedCells().FindCell(1, 6), nullptr);
  // Rows before any column are read; the column after a row ends the rows, and what follows is
  // not read.
  EXPECT_EQ(book.ActiveSheetAsTable()->Columns().GetItem(0), nullptr);
  // The second Row has no index and would have followed row 1 as row 2.
  EXPECT_EQ(XmlssCell(book, 2, 0), nullptr);
}

TEST(TdxSpreadSheetXMLSSReader, StylesFollowTheirTables) {
  TdxSpreadSheet book;
  XmlssLoad(
      book,
      XmlssHead() +
          R"(<Styles>)"
          R"(<Style ss:ID="p"><Font ss:Size="20" ss:Bold="1"/></Style>)"
          R"(<Style ss:ID="c" ss:Parent="p"><Font ss:Bold="0"/><Borders>)"
          R"(<Border ss:Position="Left" ss:LineStyle="Continuous"/>)"
          R"(<Border ss:Position="Top" ss:LineStyle="Double"/>)"
          R"(<Border ss:Position="Right" ss:LineStyle="Continuous" ss:Weight="1" ss:Color="#FF0000"/>)"
          R"(<Border ss:Position="Bottom" ss:Weight="1"/>)"
          R"(</Borders><Interior ss:Color="#00FF00" ss:Pattern="Gray50" ss:PatternColor="#0000FF"/>)"
          R"(<NumberFormat ss:Format="Percent"/><Alignment ss:Horizontal="Right" ss:Indent="2"/>)"
          R"(<Protection ss:Protected="0"/></Style>)"
          R"(<Style ss:ID="e"><NumberFormat ss:Format="Yes/No"/></Style></Styles>)"
          R"(<Worksheet ss:Name="NoTable"/>)"
          R"(<Worksheet ss:Name="S"><Table><Row><Cell ss:StyleID="c"/><Cell ss:StyleID="e"/></Row></Table></Worksheet>)"
          R"(</Workbook>)");
  // The worksheet without a table added no sheet.
  ASSERT_EQ(book.SheetCount(), 1);
  // Style "c" has "p" as its parent, so the checks below show both what is inherited and what the
  // child sets itself.
  TdxSpreadSheetCellStyleHandle* style = XmlssCell(book, 0, 0)->StyleHandle();
  using BS = TdxSpreadSheetCellBorderStyle;
  EXPECT_EQ(style->Font()->Size, 10);                              // no ss:Size: 10, whatever the parent had
  EXPECT_TRUE(style->Font()->Style.Contains(TFontStyle::fsBold));  // "0" takes nothing away
  // Line style and weight work together. Continuous gives a hair line without a weight and a thin
  // one with weight 1. Double without a weight, and a weight without a line style, both leave the
  // border at its default.
  EXPECT_EQ(style->Borders()->BorderStyle[0], BS::sscbsHair);
  EXPECT_EQ(style->Borders()->BorderStyle[1], BS::sscbsDefault);
  EXPECT_EQ(style->Borders()->BorderStyle[2], BS::sscbsThin);
  // A TColor keeps red in its lowest byte, so the document's #FF0000 is 0x0000FF here; the pattern
  // colour #0000FF below becomes 0xFF0000 in the same way.
  EXPECT_EQ(style->Borders()->BorderColor[2], 0x0000FF);
  EXPECT_EQ(style->Borders()->BorderStyle[3], BS::sscbsDefault);
  EXPECT_EQ(style->Brush()->Style, TdxSpreadSheetCellFillStyle::sscfsGray50);
  EXPECT_EQ(style->Brush()->BackgroundColor, 0x00FF00);
  EXPECT_EQ(style->Brush()->ForegroundColor, 0xFF0000);
  // The name "Percent" stands for built-in format 10, which is 0.00%.
  EXPECT_EQ(style->DataFormat()->FormatCodeID(), 10);
  EXPECT_EQ(style->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahRight);
  EXPECT_EQ(style->AlignHorzIndent(), 2);
  // A "0" does count here: it removes the lock, unlike ss:Bold="0" above.
  EXPECT_FALSE(style->States().Contains(TdxSpreadSheetCellState::csLocked));
  // "Yes/No" becomes a code of three sections, for positive, negative and zero values, so anything
  // but zero shows Yes.
  EXPECT_EQ(XmlssCell(book, 0, 1)->StyleHandle()->DataFormat()->FormatCode(), u"\"Yes\";\"Yes\";\"No\"");
}

TEST(TdxSpreadSheetXMLSSReader, FormulasAreReadInR1C1AndNamesByNamespace) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  // Other prefixes for the same namespaces, and a Data element with the formula's cached value.
  XmlssLoad(book,
            R"x(<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" )x"
            R"x(xmlns:q="urn:schemas-microsoft-com:office:spreadsheet"><q:Names>)x"
            R"x(<q:NamedRange q:Name="Two" q:RefersTo="=S!R1C1:R1C2"/></q:Names>)x"
            R"x(<q:Worksheet q:Name="S"><q:Table><q:Row><q:Cell><q:Data q:Type="Number">2</q:Data></q:Cell>)x"
            R"x(<q:Cell q:Formula="=RC[-1]*3"><q:Data q:Type="Number">99</q:Data></q:Cell>)x"
            R"x(<q:Cell q:Formula="=SUM(Two)"/></q:Row>)x"
            R"x(<q:Row><q:Cell q:ArrayRange="RC:R[1]C[1]" q:Formula="=R1C1:R1C2*2"/></q:Row>)x"
            R"x(</q:Table></q:Worksheet></Workbook>)x");
  // The calculation has to replace the cached 99: the cell to the left holds 2, and 2 * 3 gives
  // the 6 expected below.
  book.FormulaController().CalculateAll();
  ASSERT_TRUE(XmlssCell(book, 0, 1)->IsFormula());
  // RC[-1] means the same row, one column to the left; seen from B1 that is A1.
  EXPECT_EQ(XmlssCell(book, 0, 1)->AsFormula()->AsText(), u"=A1*3");
  EXPECT_EQ(XmlssCell(book, 0, 1)->AsFloat(), 6);
  ASSERT_TRUE(XmlssCell(book, 0, 2)->IsFormula());
  EXPECT_EQ(XmlssCell(book, 0, 2)->AsFormula()->AsText(), u"=SUM(Two)");
  ASSERT_EQ(book.DefinedNames().Count(), 1);
  // The name stands before worksheet S in the document, and its reference still has to resolve to
  // that sheet.
  EXPECT_EQ(book.DefinedNames().GetName(0)->Reference(), u"=S!$A$1:$B$1");
  // The array range is relative to its own cell: from A2, RC:R[1]C[1] covers A2:B3, two columns by
  // two rows.
  TdxSpreadSheetFormula* array = XmlssCell(book, 1, 0)->AsFormula();
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(array->IsArrayFormula());
  EXPECT_EQ(array->ArrayFormulaSize().cx, 2);
  EXPECT_EQ(array->ArrayFormulaSize().cy, 2);
  // The workbook's notation is its own again.
  EXPECT_FALSE(book.OptionsView().R1C1Reference());
}

TEST(TdxSpreadSheetXMLSSReader, HostileDocumentsEndClearlyAndKeepTheWorkbook) {
  // Inside ss:Data the default namespace is HTML, so each B is rich text markup; the ss: prefix
  // keeps Data itself in the spreadsheet namespace.
  std::string nested = XmlssHead() + R"(<Worksheet ss:Name="S"><Table><Row><Cell><ss:Data ss:Type="String" )"
                                     R"(xmlns="http://www.w3.org/TR/REC-html40">)";
  for (int i = 0; i < 10000; ++i) nested += "<B>";
  nested += "x";
  for (int i = 0; i < 10000; ++i) nested += "</B>";
  nested += "</ss:Data></Cell></Row></Table></Worksheet></Workbook>";
  // In the doctype case substr(21) cuts the 21 characters of the XML declaration from the head.
  // The case writes its own declaration before the DOCTYPE, and a second one after it would make
  // the document fail for another reason.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"truncated", XmlssHead() + R"(<Worksheet ss:Name="S"><Table><Row><Cell><Data ss:Type="String">abc)"},
      {"doctype",
       R"(<?xml version="1.0"?><!DOCTYPE Workbook [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)" +
           XmlssHead().substr(21) + "</Workbook>"},
      {"undefined entity", XmlssHead() + R"(<Worksheet ss:Name="&lol;"/></Workbook>)"},
      {"nested", nested},
      {"other root", "<Document/>"},
  };
  // Stands outside the loop and before any workbook is loaded, so the engine outlives them all.
  xlsxtest::TEngineInstalled engine;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // The result must be false, meaning that the load was refused. The capture &text = text makes
    // an ordinary reference, because a lambda cannot capture a structured binding by itself before
    // C++20.
    EXPECT_FALSE(sheettest::LoadDamagedInputAndCheck([&, &text = text](TdxSpreadSheet& ABook) {
      // The handlers are tried in order, so the reader's own error passes through first. Any other
      // exception marks the test as failed and is thrown on as well, so the helper sees a failed
      // load in both cases.
      try {
        XmlssLoad(ABook, text);
      } catch (const EdxSpreadSheetError&) {
        throw;  // the reader's own error, as it must be
      } catch (...) {
        ADD_FAILURE() << "not the reader's error";
        throw;
      }
    }));
  }
}

TEST(TdxSpreadSheetXMLSSReader, IndexesOutsideTheGridAreDroppedWithAWarning) {
  // 2147483648 is one above the largest int32_t and would turn negative if narrowed; 99999999999
  // does not fit 32 bits at all. The column, the first row and the "wide" cell lie outside the
  // grid, which leaves "near" at row 0, column 0.
  const std::string text =
      XmlssHead() + R"(<Worksheet ss:Name="S"><Table>)"
                    R"(<Column ss:Index="2147483648" ss:Span="2147483647" ss:Width="10"/>)"
                    R"(<Row ss:Index="2147483648"><Cell><Data ss:Type="String">far</Data></Cell></Row>)"
                    R"(<Row ss:Index="1" ss:Span="99999999999"><Cell ss:Index="2147483648">)"
                    R"(<Data ss:Type="String">wide</Data></Cell>)"
                    R"(<Cell ss:Index="1" ss:MergeAcross="99999999" ss:MergeDown="99999999999">)"
                    R"(<Data ss:Type="String">near</Data></Cell></Row></Table></Worksheet></Workbook>)";
  TdxSpreadSheet book;
  XmlssLoad(book, text);  // warnings are ignored by default
  EXPECT_EQ(XmlssCell(book, 0, 0)->AsString(), u"near");
  // Neither the row far outside nor the huge ss:Span may create row objects.
  EXPECT_EQ(book.ActiveSheetAsTable()->Rows().Count(), 1);
  // The width of 10 belonged to a column outside the grid and must not turn up on another one.
  for (int32_t i = 0; i < book.ActiveSheetAsTable()->Columns().Count(); ++i)
    EXPECT_TRUE(book.ActiveSheetAsTable()->Columns().ItemAt(i)->DefaultSize());
  ASSERT_NE(book.ActiveSheetAsTable()->MergedCells().First(), nullptr);
  // The merge is not dropped but cut off at the last column of the grid.
  EXPECT_EQ(book.ActiveSheetAsTable()->MergedCells().First()->Area().Right, dxSpreadSheetMaxColumnIndex);

  TdxSpreadSheet strict;
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  TdxSpreadSheetXMLSSReader reader(&strict, stream);
  // With no message ignored, a warning ends the read with an exception; the same text loaded above
  // without one.
  reader.IgnoreMessages = {};
  EXPECT_THROW(reader.ReadData(), EdxSpreadSheetReaderError);
}

TEST(TdxSpreadSheetXMLSSWriter, TestBuiltWorkbooksRoundTrip) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* data = book.ActiveSheetAsTable();
  data->SetCaption(u"Data & more");
  TdxSpreadSheetTableView* second = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Second"));
  data->CreateCell(0, 0)->SetAsFloat(1.5);
  data->CreateCell(0, 1)->SetAsFloat(-1e-300);
  data->CreateCell(0, 2)->SetAsBoolean(true);
  data->CreateCell(0, 3)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecNA);
  data->CreateCell(0, 4)->SetAsDateTime(45000.25);
  // Each piece here can get lost in XML: outer spaces, markup characters, the carriage return,
  // which a parser folds into the line feed unless it is written as a reference, and a character
  // that takes two UTF-16 units.
  data->CreateCell(1, 0)->SetAsString(u"  <tag> & \"quotes\"\r\nline \u0416 \U0001F600 ");
  // Starts like a formula but is a string, and has to come back as one.
  data->CreateCell(1, 1)->SetAsString(u"=not a formula");

  TdxSpreadSheetFontHandle* bold = book.CellStyles().Fonts().CreateFont();
  bold->Name = u"Arial";
  bold->Size = 12;
  bold->Color = 0x0000FF;
  bold->Style.Include(TFontStyle::fsBold);
  bold->Style.Include(TFontStyle::fsItalic);
  // From here on the handle returned by AddFont is used, not the one that was filled in.
  bold = book.CellStyles().Fonts().AddFont(bold);
  TdxSpreadSheetFormattedSharedString* rich =
      TdxSpreadSheetFormattedSharedString::CreateObject(u"plain bold");
  rich->Runs().Add(7, bold);
  // Calculated after the run is added and before the table takes the string, so that the hash can
  // take the run into account.
  rich->CalculateHash();
  data->CreateCell(1, 2)->SetAsSharedString(book.StringTable().Add(rich));

  TdxSpreadSheetCellStyle& style = data->CreateCell(2, 0)->Style();
  data->GetCell(2, 0)->SetAsString(u"styled");
  // Groups the style changes up to EndUpdate; the two calls must stay paired.
  style.BeginUpdate();
  style.Font().SetName(u"Times New Roman");
  style.Font().SetSize(14);
  style.Font().SetStyle(TFontStyles{TFontStyle::fsUnderline, TFontStyle::fsStrikeOut});
  style.Font().SetColor(0x123456);
  style.Brush().SetBackgroundColor(0x00FFFF);
  style.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsHair);
  style.GetBorder(TcxBorder::bTop).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  style.GetBorder(TcxBorder::bTop).SetColor(0x654321);
  // Bottom is set to none explicitly while the right border is not touched, so both states go
  // through the file.
  style.GetBorder(TcxBorder::bBottom).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsNone);
  style.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahDistributed);
  style.SetAlignVert(TdxSpreadSheetDataAlignVert::ssavTop);
  style.SetAlignHorzIndent(3);
  style.SetWordWrap(true);
  style.SetLocked(false);
  style.EndUpdate();
  TdxSpreadSheetCellStyle& pattern = data->CreateCell(2, 1)->Style();
  pattern.Brush().SetStyle(TdxSpreadSheetCellFillStyle::sscfsThinDiagCrossHatch);
  pattern.Brush().SetForegroundColor(0xFF0000);
  pattern.Brush().SetBackgroundColor(0x00FF00);
  pattern.DataFormat().SetFormatCode(u"#,##0.000\" kg\"");
  pattern.SetShrinkToFit(true);
  data->GetCell(2, 1)->SetAsFloat(1234.5);
  // This format is set by its id, where the cell before it used a code; both ways have to survive
  // the round trip.
  data->CreateCell(2, 2)->Style().DataFormat().SetFormatCodeID(14);
  data->GetCell(2, 2)->SetAsDateTime(40000);

  TdxSpreadSheetFormulaParser parser(&book);
  parser.ParseFormula(u"=A1*2+SUM(A1:C1)", data->CreateCell(3, 0));
  // The formula holds an ampersand and a doubled quote inside a string, so formula quoting and XML
  // escaping both apply to it.
  parser.ParseFormula(u"='Second'!B2&\"x\"\"y\"", data->CreateCell(3, 1));
  // The rectangle runs over columns 3 to 4 and rows 3 to 4, two by two like the source A1:B2.
  data->AddArrayFormula(u"=A1:B2*2", TRect{3, 3, 4, 4});
  data->MergedCells().Add(u"A6:C7");
  // Row 5, column 0 is A6, the top left cell of the area merged just before.
  data->CreateCell(5, 0)->SetAsString(u"merged");
  data->Columns().CreateItem(1)->SetSize(120);
  data->Columns().CreateItem(5)->SetVisible(false);
  // Lies right after hidden column 5, so a column miscounted at the hidden one would move this
  // cell.
  data->CreateCell(0, 6)->SetAsString(u"past the hidden column");
  // This row has a size but no cells, so it survives only if rows are written for their size
  // alone.
  data->Rows().CreateItem(8)->SetSize(40);
  data->CreateCell(9, 0)->SetAsString(u"link");
  TdxSpreadSheetHyperlink* link = data->Hyperlinks().Add(9, 0);
  link->SetValue(u"https://example.com/?a=1&b=2");
  link->SetScreenTip(u"tip");
  second->CreateCell(1, 1)->SetAsString(u"b2");
  TdxSpreadSheetCommentContainer* note = data->Containers().AddCommentContainer(data->GetCell(0, 0));
  note->BeginChanging();
  note->SetAuthor(u"Reviewer <1> & \"co\"");
  note->SetText(u"Check:\r\n  the <sum> & \u0416 \U0001F600");
  note->SetVisible(true);
  note->EndChanging();
  second->Options().SetDefaultColumnWidth(100);
  second->Options().SetDefaultRowHeight(24);
  // A comment on a cell that holds nothing else, hidden, with no author.
  TdxSpreadSheetCommentContainer* bare = second->Containers().AddCommentContainer(second->CreateCell(4, 3));
  bare->BeginChanging();
  bare->SetText(u"alone");
  bare->SetVisible(false);
  bare->EndChanging();
  book.DefinedNames().Add(u"Total", u"='Data & more'!$A$1:$C$1");
  // The third argument limits the name to the second sheet; "Total" has no scope and belongs to
  // the book.
  book.DefinedNames().Add(u"Local", u"=Second!$B$2", second);
  book.FormulaController().CalculateAll();
  // Building the workbook counts as changing it, so the flag is cleared just before the save;
  // otherwise the check after it would say nothing about saving.
  book.SetModified(false);

  const std::string saved = XmlssSave(book);
  EXPECT_FALSE(book.Modified());  // writing a copy changes nothing
  TdxSpreadSheet back;
  XmlssLoad(back, saved);
  back.FormulaController().CalculateAll();
  // On failure the saved document is printed, which shows whether the writer or the reader lost
  // something.
  EXPECT_EQ(XmlssDescribe(back), XmlssDescribe(book)) << saved;
  // The second save of what was read is the same document.
  EXPECT_EQ(XmlssSave(back), saved);
}

TEST(TdxSpreadSheetXMLSSWriter, DateTimesReadBackAsTheSameNumber) {
  // Day 0 is 1899-12-30 and the fraction is the part of the day, so 45000.25 is 06:00. For -1.25
  // the whole part leads to 1899-12-29, and the quarter still counts forward from midnight, again
  // 06:00.
  const struct {
    double Value;
    const char* Text;  // what the cell's Data element holds, or nullptr where only the value matters
  } cases[] = {
      {45000.25, "2023-03-15T06:00:00.000"},
      {45000.5 + 1.0 / 86400000, "2023-03-15T12:00:00.001"},
      // 3.333 ms after the epoch, which whole milliseconds write as 3 ms.
      {3.8576388888888889e-08, nullptr},
      {45000 + 1.0 / 3, nullptr},
      {45000.999999999993, nullptr},       // rounds up to midnight at few decimals
      {2958465.9999999884, nullptr},       // the last representable time of 9999-12-31
      {-1.25, "1899-12-29T06:00:00.000"},  // the time of a day before the epoch counts back from it
      {-36500.123456789, nullptr},
  };
  std::vector<double> values;
  for (const auto& test : cases) values.push_back(test.Value);
  // Times computed by formulas: a day's fraction with every bit of a double.
  uint64_t seed = 0x9E3779B97F4A7C15u;
  for (int32_t i = 0; i < 200; ++i) {
    // Unsigned arithmetic wraps modulo 2^64, which this generator relies on. The shift by 11 below
    // keeps the top 53 bits, as many as a double holds; divided by 2^53 they give a fraction from
    // 0 up to 1, and the values fall between 36000 and 56000.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    values.push_back(36000 +
                     static_cast<double>(seed >> 11) / static_cast<double>(uint64_t{1} << 53) * 20000);
  }
  TdxSpreadSheet book;
  for (size_t i = 0; i < values.size(); ++i)
    book.ActiveSheetAsTable()->CreateCell(static_cast<int32_t>(i), 0)->SetAsDateTime(values[i]);
  const std::string saved = XmlssSave(book);
  for (const auto& test : cases) {
    if (test.Text == nullptr) continue;
    // The angle brackets tie the match to the whole content of the element, so a time written with
    // more digits is not taken for this one.
    EXPECT_NE(saved.find(std::string(">") + test.Text + "<"), std::string::npos) << test.Text;
  }
  TdxSpreadSheet again;
  XmlssLoad(again, saved);
  for (size_t i = 0; i < values.size(); ++i) {
    TdxSpreadSheetCell* cell = again.ActiveSheetAsTable()->GetCell(static_cast<int32_t>(i), 0);
    ASSERT_NE(cell, nullptr) << i;
    // Compares for exact equality, without a tolerance; the row in the message is the position in
    // values.
    EXPECT_EQ(cell->AsDateTime(), values[i]) << "row " << i;
  }
}

TEST(TdxSpreadSheetXMLSSReader, CommentsKeepTheirAuthorVisibilityAndPlainText) {
  const std::string text =
      XmlssHead() +
      R"x(<Worksheet ss:Name="S"><Table><Row>)x"
      R"x(<Cell><Data ss:Type="String">v</Data><Comment ss:Author="me" ss:ShowAlways="1">)x"
      R"x(<ss:Data xmlns="http://www.w3.org/TR/REC-html40"><B><Font html:Face="Tahoma">Bold </Font>)x"
      R"x(<I>and<U/></I></B> plain</ss:Data></Comment></Cell>)x"
      R"x(<Cell><Comment><ss:Data>hidden</ss:Data></Comment></Cell>)x"
      R"x(<Cell><Comment ss:Author="nobody"/></Cell>)x"
      R"x(</Row></Table></Worksheet></Workbook>)x";
  TdxSpreadSheet book;
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  TdxSpreadSheetXMLSSReader reader(&book, stream);
  reader.IgnoreMessages = {};  // a comment read is no longer reported as lost
  reader.ReadData();
  ASSERT_EQ(book.SheetCount(), 2);  // read beside the sheet the workbook had
  // Index 1 is the sheet from the document. ReadData called directly adds to the workbook, whereas
  // the tests that load through the format find just the sheets of the document.
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.GetSheet(1));
  struct TCase {
    int32_t Column;
    const char16_t* Author;
    bool Visible;
    const char16_t* Text;
  };
  // The markup in column 0 is dropped and its pieces are joined: "Bold ", "and" and " plain".
  // Without an author the text is empty, without ss:ShowAlways the comment is hidden, and a
  // Comment element with no Data still makes a comment.
  for (const TCase& c : {TCase{0, u"me", true, u"Bold and plain"}, TCase{1, u"", false, u"hidden"},
                         TCase{2, u"nobody", false, u""}}) {
    SCOPED_TRACE(c.Column);
    TdxSpreadSheetCommentContainer* comment = view->Containers().FindCommentContainer(0, c.Column);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Cell(), view->GetCell(0, c.Column));
    EXPECT_EQ(comment->Author(), c.Author);
    EXPECT_EQ(comment->Visible(), c.Visible);
    EXPECT_EQ(comment->Text(), c.Text);
    // The document gives no position, so each box has to sit where the default for its cell puts
    // it.
    EXPECT_EQ(comment->Calculator().CalculateBounds(),
              TdxSpreadSheetCommentContainer::GetDefaultPosition(view, comment->Cell()));
  }
  EXPECT_EQ(view->GetCell(0, 0)->AsString(), u"v");
}

TEST(TdxSpreadSheetXMLSSReader, HostileCommentsEndClearly) {
  // A comment text of 8 MB is read whole, in one pass.
  const std::string huge(8 << 20, 'n');
  const std::string big = XmlssHead() + R"(<Worksheet ss:Name="S"><Table><Row><Cell><Comment><ss:Data>)" +
                          huge + "</ss:Data></Comment></Cell></Row></Table></Worksheet></Workbook>";
  TdxSpreadSheet book;
  XmlssLoad(book, big);
  ASSERT_NE(book.ActiveSheetAsTable()->Containers().FindCommentContainer(0, 0), nullptr);
  EXPECT_EQ(book.ActiveSheetAsTable()->Containers().FindCommentContainer(0, 0)->Text().size(), huge.size());

  // Markup nested 10,000 deep is refused and the open workbook stays as it was.
  std::string nested = XmlssHead() + R"(<Worksheet ss:Name="S"><Table><Row><Cell><Comment><ss:Data>)";
  for (int i = 0; i < 10000; ++i) nested += "<B>";
  nested += "x";
  for (int i = 0; i < 10000; ++i) nested += "</B>";
  nested += "</ss:Data></Comment></Cell></Row></Table></Worksheet></Workbook>";
  TdxSpreadSheet kept;
  kept.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"kept");
  EXPECT_THROW(XmlssLoad(kept, nested), EdxSpreadSheetError);
  ASSERT_NE(XmlssCell(kept, 0, 0), nullptr);
  EXPECT_EQ(XmlssCell(kept, 0, 0)->AsString(), u"kept");
  // No comment from the refused document may be left behind in the open workbook.
  EXPECT_EQ(kept.ActiveSheetAsTable()->Containers().Count(), 0);
}

TEST(TdxSpreadSheetXMLSSReader, AFormulaThatDoesNotCompileKeepsWhatTheDocumentGave) {
  dxSpreadSheetFormulaEngineInitialize();
  const std::string text = XmlssHead() +
                           R"x(<Worksheet ss:Name="S"><Table><Row>)x"
                           R"x(<Cell ss:Formula="=SUM(("><Data ss:Type="Number">5</Data></Cell>)x"
                           R"x(<Cell ss:Formula="=((("/></Row></Table></Worksheet></Workbook>)x";
  TdxSpreadSheet book;
  XmlssLoad(book, text);
  // The cell with a Data element falls back to its value 5; the next one has no Data and so keeps
  // the formula's text as a string.
  EXPECT_EQ(XmlssCell(book, 0, 0)->AsFloat(), 5);
  EXPECT_EQ(XmlssCell(book, 0, 1)->AsString(), u"=(((");

  TdxSpreadSheet strict;
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  TdxSpreadSheetXMLSSReader reader(&strict, stream);
  reader.IgnoreMessages = {};
  EXPECT_THROW(reader.ReadData(), EdxSpreadSheetReaderError);
  // Formulas are read in R1C1 notation, and the workbook's own setting has to return even when an
  // exception ends the read.
  EXPECT_FALSE(strict.OptionsView().R1C1Reference());
}

TEST(TdxSpreadSheetXMLSSReader, AFormulaThatDoesNotCompileKeepsTheValueOrItsText) {
  dxSpreadSheetFormulaEngineInitialize();
  const std::string text = XmlssHead() +
                           R"(<Worksheet ss:Name="S"><Table><Row>)"
                           R"(<Cell ss:Formula="=1+"><Data ss:Type="Number">5</Data></Cell>)"
                           R"(<Cell ss:Formula="=SUM(("/></Row></Table></Worksheet></Workbook>)";
  TdxSpreadSheet book;
  XmlssLoad(book, text);
  ASSERT_NE(XmlssCell(book, 0, 0), nullptr);
  // Read as text this time; the number 5 comes out as "5", without decimals.
  EXPECT_EQ(XmlssCell(book, 0, 0)->AsString(), u"5");
  ASSERT_NE(XmlssCell(book, 0, 1), nullptr);
  EXPECT_EQ(XmlssCell(book, 0, 1)->AsString(), u"=SUM((");
  // Reported with the reader's one warning for formulas that do not compile.
  TdxSpreadSheet strict;
  platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  TdxSpreadSheetXMLSSReader reader(&strict, stream);
  reader.IgnoreMessages = {};
  // The message quotes "=1+" and not "=SUM((", since the first formula that fails already ends the
  // read.
  EXPECT_THROW_MESSAGE(reader.ReadData(), EdxSpreadSheetReaderError, u"The \"=1+\" formula is invalid");
}

// A formula over the length limit in a small document is refused as any formula that cannot be
// used; the cell keeps its value and the formulas beside it read.
TEST(TdxSpreadSheetXMLSSReader, AFormulaOverTheLengthLimitKeepsItsValue) {
  dxSpreadSheetFormulaEngineInitialize();
  std::string chain;
  // 50,000 times five characters and the final 1 make 250,001 characters. The formula is well
  // formed, so only its length can be the reason to refuse it.
  for (int i = 0; i < 50000; ++i) chain += "R1C2+";
  chain += "1";
  const std::string text = XmlssHead() + R"(<Worksheet ss:Name="S"><Table><Row>)" + R"(<Cell ss:Formula="=)" +
                           chain + R"("><Data ss:Type="Number">7</Data></Cell>)" +
                           R"(<Cell ss:Formula="=RC[-1]*2"><Data ss:Type="Number">14</Data></Cell>)" +
                           R"(</Row></Table></Worksheet></Workbook>)";
  TdxSpreadSheet book;
  XmlssLoad(book, text);
  ASSERT_NE(XmlssCell(book, 0, 0), nullptr);
  EXPECT_FALSE(XmlssCell(book, 0, 0)->IsFormula());
  EXPECT_EQ(XmlssCell(book, 0, 0)->AsFloat(), 7);
  ASSERT_NE(XmlssCell(book, 0, 1), nullptr);
  ASSERT_TRUE(XmlssCell(book, 0, 1)->IsFormula());
  // The refused neighbour does not stop this formula: RC[-1] from B1 is A1, the cell that kept its
  // value 7.
  EXPECT_EQ(XmlssCell(book, 0, 1)->AsFormula()->AsText(), u"=A1*2");
}

TEST(TdxSpreadSheetXMLSSReader, DamagedCopiesOfAWorkbookLoadOrKeepTheOpenOneWhole) {
  // Declared before the source workbook, so the engine is still installed when that workbook is
  // destroyed.
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet source;
  sheettest::FillOpenWorkbook(source);
  const std::string text = XmlssSave(source);
  // The damaged copies are handled as bytes and go to the stream as they are, since a cut or
  // changed copy need not be valid text.
  const sheettest::TDamagedInputCounts counts =
      sheettest::LoadCutAndChangedCopies(std::vector<uint8_t>(text.begin(), text.end()), 80, 120, 20260902,
                                         [](TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
                                           platform::MemoryStream stream(AData);
                                           ABook.LoadFromStream(stream, XMLSS());
                                         });
  // Both counts must be above zero; otherwise the damage would have tested only loading or only
  // refusal.
  EXPECT_GT(counts.Loaded, 0);
  EXPECT_GT(counts.Failed, 0);
}
