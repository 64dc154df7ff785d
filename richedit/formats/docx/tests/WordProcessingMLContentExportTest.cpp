/*
 * Builds small document models in memory, writes them through the exporter as WordprocessingML,
 * and checks the markup. Most tests share a fixture that sets a writer on the exporter, runs one
 * export method and hands back the text, which is compared as a string or parsed into element
 * counts and attribute values. The later tests look at whole parts: some read permissions and
 * document variables back and compare them with what went in, and one checks that each id used in
 * a part is defined in the part that owns it. Export methods that take no writer need one set on
 * the exporter first. The model is built completely before it is exported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Used both for the roots the tests write and for looking up attributes by namespace when reading,
// so the two sides must keep the same string.
const char kContentMain[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Every element of a part by qualified name, and the values of the attributes that name or use ids.
struct ContentPartScan {
  // A multiset, so that count() tells how often an element occurs and not only whether it does.
  std::multiset<std::string> Elements;
  // Values stay in document order, so comparing a whole vector also checks the order in which ids
  // were written. A key exists only if the attribute occurred; at() throws for one that did not,
  // which fails the test.
  std::map<std::string, std::vector<std::string>> Values;  // "element@attribute" -> values
};

// Parses the part (raising for markup that is not well-formed) and collects what it names.
ContentPartScan ScanContentPart(const std::string& APart) {
  ContentPartScan scan;
  platform::XmlReader reader(reinterpret_cast<const uint8_t*>(APart.data()), APart.size());
  while (reader.Read()) {
    // Text and end tags are passed over, so an element counts once, at its start tag.
    if (reader.NodeType() != platform::XmlNodeType::Element) continue;
    // Copied before the attribute loop: once the reader has moved to an attribute, its Name() is
    // the attribute's name, and the keys below need the element's.
    const std::string name = platform::ToUtf8(reader.Name());
    scan.Elements.insert(name);
    if (reader.AttributeCount() > 0)
      while (reader.MoveToNextAttribute())
        scan.Values[name + "@" + platform::ToUtf8(reader.Name())].push_back(platform::ToUtf8(reader.Value()));
  }
  return scan;
}

// Gives each test a fresh model and an exporter bound to it. A test edits the model, then calls
// Write for a fragment, WritePart for a whole part or Body for the main text. Each call exports
// the model as it stands at that moment, so a test can change a property and write again to see
// the difference.
class ContentMarkup : public ::testing::Test {
 protected:
  // The markup that AContent writes, inside a root that declares the main namespace.
  std::string Write(const std::function<void(TdxOpenXmlExporter&)>& AContent) {
    // The root only lends the fragment a declared "w" prefix. It goes through WritePart, so the
    // XML declaration and the root both have to be cut off again below.
    const std::string text = WritePart([&](TdxOpenXmlExporter& AExporter) {
      platform::XmlWriter& writer = *AExporter.DocumentContentWriter();
      writer.StartElement("w", "root", kContentMain);
      writer.WriteString(std::string_view(""));
      AContent(AExporter);
      writer.EndElement();
    });
    // The slice begins after the ">" that ends the root's start tag and stops at the last
    // "</w:root>". The root must therefore be written with separate start and end tags, and
    // AContent has to close what it opens.
    const size_t start = text.find('>', text.find("<w:root")) + 1;
    return text.substr(start, text.rfind("</w:root>") - start);
  }
  // A whole part, declaration first.
  std::string WritePart(const std::function<void(TdxOpenXmlExporter&)>& AContent) {
    platform::MemoryStream stream;
    {
      // The writer lives in its own scope and is destroyed before the stream is read. The exporter
      // holds a plain pointer to it, so AContent must do all its writing during the call and not
      // keep the writer for later.
      platform::XmlWriter writer(stream);
      writer.StartDocument();
      FExporter.SetDocumentContentWriter(&writer);
      AContent(FExporter);
      writer.EndDocument();
    }
    return std::string(stream.Data().begin(), stream.Data().end());
  }
  // Exports the main text under a w:body that carries the namespace declaration. The declaration
  // line comes first in the result, so tests that need the exact body look for "<w:body" or search
  // for substrings.
  std::string Body() {
    return WritePart([](TdxOpenXmlExporter& AExporter) {
      platform::XmlWriter& writer = *AExporter.DocumentContentWriter();
      writer.StartElement("w", "body", kContentMain);
      AExporter.Export();
      writer.EndElement();
    });
  }
  // The model hands out its main piece table as a simpler base type; the cast reaches the editing
  // methods for tables, fields and permissions that the tests need.
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  // A document of paragraphs "p0" ... "p<ACount-1>".
  void Paragraphs(int32_t ACount) {
    String text;
    // The separator goes between paragraphs and not after the last one, because the document
    // already ends in a paragraph of its own. With ACount 3 the text is "p0\rp1\rp2", which makes
    // three paragraphs and not four.
    for (int32_t i = 0; i < ACount; ++i) text += (i > 0 ? u"\r" : u"") + (u"p" + platform::IntToStr(i));
    Main().InsertPlainText(0, text);
  }
  int32_t FromPoints(float APoints) {
    return FModel.UnitConverter()->PointsToModelUnits(static_cast<int32_t>(APoints));
  }

  TdxDocumentModel FModel;
  // Declared after the model because it takes the model's address: members are built in this order
  // and destroyed in reverse, so the exporter never outlives its model.
  TdxOpenXmlExporter FExporter{&FModel, nullptr};
};

// --- tables ---------------------------------------------------------------------------------------

// A table always has its grid: other readers build its columns from it. Cells without a width
// of their own share the width of the text (once an inch each, which other readers showed as
// such, as narrow columns).
TEST_F(ContentMarkup, APlainTableWritesEmptyPropertiesAndItsGridThenItsRowsAndCells) {
  Paragraphs(3);
  // Paragraphs p0 and p1 become one row of two cells; p2 stays outside and has to appear after the
  // table.
  const TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 2);
  const int32_t text = table->TextWidthAround();
  // The text must be wider than two columns of 1440, or half of it could not be told apart from a
  // fixed inch for each column.
  ASSERT_GT(text, 2 * 1440);
  // Halved in model units and only then converted to twips. Converting first and halving after
  // could round to another number.
  const std::string column =
      "<w:gridCol w:w=\"" + std::to_string(FModel.UnitConverter()->ModelUnitsToTwips(text / 2)) + "\"/>";
  // Body() runs twice here, once for the position and once for the text, so the check also depends
  // on two exports of an unchanged model giving the same output. The comparison is exact up to the
  // line break after the root.
  EXPECT_EQ(Body().substr(Body().find("<w:body")),
            "<w:body xmlns:w=\"" + std::string(kContentMain) + "\"><w:tbl><w:tblPr/><w:tblGrid>" + column +
                column +
                "</w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>p0</w:t></w:r></w:p></w:tc>"
                "<w:tc><w:p><w:r><w:t>p1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                "<w:p><w:r><w:t>p2</w:t></w:r></w:p></w:body>\n");
}

TEST_F(ContentMarkup, TheGridComesFromTheCellsWidthsAndSpans) {
  Paragraphs(6);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  const TdxDocumentModelUnitConverter& units = *FModel.UnitConverter();
  // Sets the type along with the value, since a number alone does not say what it is measured in.
  // Twips are converted on the way in because the grid is expected in twips on the way out.
  auto width = [&](int32_t ARow, int32_t ACell, int32_t ATwips) {
    TdxPreferredWidth& preferred =
        *table->Rows()->Items(ARow)->Cells()->Items(ACell)->Properties()->PreferredWidth();
    preferred.SetType(TdxWidthUnitType::ModelUnits);
    preferred.SetValue(units.TwipsToModelUnits(ATwips));
  };
  // Row 0: 1000 + 2000; row 1 spans the second column and one more of 500 after it.
  width(0, 0, 1000);
  width(0, 1, 2000);
  width(1, 0, 1000);
  // Worked through by column edges: row 0 has edges at 1000 and 3000, row 1 at 1000 and 1000 +
  // 2500 = 3500. Together they are 1000, 3000 and 3500, so the grid columns are 1000, 2000 and
  // 500, and the cell with span 2 covers the last two.
  table->Rows()->Items(1)->Cells()->Items(1)->SetColumnSpan(2);
  width(1, 1, 2500);
  const std::string body = Body();
  EXPECT_NE(body.find("<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"500\"/>"
                      "</w:tblGrid>"),
            std::string::npos)
      << body;
}

TEST_F(ContentMarkup, NestedTablesStandInsideTheirCells) {
  Paragraphs(4);
  Main().ConvertParagraphsToTable(0, 1, 2);
  // Both breaks go in after the "p" of "p0", which leaves the first cell with three paragraphs:
  // "p", an empty one and "0". The last two become the inner table below, so the document has 4 +
  // 2 = 6 paragraphs.
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  Main().ConvertParagraphsToTable(1, 2, 1);
  const std::string body = Body();
  const ContentPartScan scan = ScanContentPart(body);
  EXPECT_EQ(scan.Elements.count("w:tbl"), 2u);
  // One row of the outer table and two of the inner.
  EXPECT_EQ(scan.Elements.count("w:tr"), 3u);
  EXPECT_EQ(scan.Elements.count("w:p"), 6u);  // each paragraph exactly once
  // The inner table is inside the outer table's first cell, before its second cell.
  const size_t inner = body.find("<w:tbl>", body.find("<w:tbl>") + 1);
  EXPECT_LT(body.find("<w:tc>"), inner);
  // The inner table has a single column, so its cells are parted by row ends. The first
  // "</w:tc><w:tc>" in the body is therefore the border between the outer table's two cells.
  EXPECT_LT(inner, body.find("</w:tc><w:tc>"));
}

TEST_F(ContentMarkup, TablePropertyValues) {
  Paragraphs(2);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 1);
  TdxTableProperties& properties = *table->TableProperties();
  // The three choices add up in the written hexadecimal mask: first row 0020, first column 0080
  // and no column banding 0400 give 04A0.
  TdxRichEditTableLookTypes look;
  look.Include(TdxRichEditTableLookType::ApplyFirstRow);
  look.Include(TdxRichEditTableLookType::ApplyFirstColumn);
  look.Include(TdxRichEditTableLookType::DoNotApplyColumnBanding);
  properties.SetTableLook(look);
  properties.FloatingPosition()->SetTextWrapping(TdxTextWrapping::Around);
  // A horizontal position of 0 is expected as tblpX 1, while the vertical 300 twips come out
  // unchanged.
  properties.FloatingPosition()->SetTableHorizontalPosition(0);
  properties.FloatingPosition()->SetTableVerticalPosition(FModel.UnitConverter()->TwipsToModelUnits(300));
  properties.Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
  // Border sizes are written in eighths of a point, so half a point gives w:sz 4. The bottom
  // border, one model unit thinner, falls below 4 and gives 3.
  properties.Borders()->TopBorder()->SetWidth(FModel.UnitConverter()->PointsToModelUnitsF(0.5f));
  properties.Borders()->BottomBorder()->SetStyle(TdxBorderLineStyle::Single);
  // Just under half a point: eighths of a point are cut, not rounded.
  properties.Borders()->BottomBorder()->SetWidth(FModel.UnitConverter()->PointsToModelUnitsF(0.5f) - 1);
  // In the table's own margins a Nil width is written as 0 of type "dxa". The margins of a single
  // cell keep the type "nil", as the next test shows.
  properties.CellMargins()->Left()->SetValue(0);
  properties.CellMargins()->Left()->SetType(TdxWidthUnitType::Nil);
  const std::string markup = Write([&](TdxOpenXmlExporter& e) { e.ExportTableProperties(*table); });
  for (const char* expected : {"<w:tblpPr w:tblpX=\"1\" w:tblpY=\"300\"", "<w:tblLook w:val=\"04A0\"/>",
                               "<w:top w:val=\"single\" w:sz=\"4\"", "<w:bottom w:val=\"single\" w:sz=\"3\"",
                               "<w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar>"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(markup.find(expected), std::string::npos) << markup;
  }
  // Elements in their fixed order.
  EXPECT_LT(markup.find("w:tblpPr"), markup.find("w:tblBorders"));
  EXPECT_LT(markup.find("w:tblBorders"), markup.find("w:tblCellMar"));
  EXPECT_LT(markup.find("w:tblCellMar"), markup.find("w:tblLook"));
}

TEST_F(ContentMarkup, RowAndCellPropertyValues) {
  Paragraphs(3);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 2);
  TdxTableRow& row = *table->FirstRow();
  // The alignment Both is expected as "center", and the Nil cell spacing on the next line leaves
  // no element at all: the row markup below is compared whole, so an extra w:tblCellSpacing would
  // fail it.
  row.SetTableRowAlignment(TdxRichEditTableRowAlignment::Both);
  row.Properties()->CellSpacing()->SetType(TdxWidthUnitType::Nil);
  TdxTableCell& first = *row.FirstCell();
  TdxTableCell& second = *row.LastCell();
  first.SetColumnSpan(2);
  // A border set to None is still written, as "nil", because the cell has set it itself. The three
  // sides that were not touched stay out of w:tcBorders.
  second.Properties()->Borders()->LeftBorder()->SetStyle(TdxBorderLineStyle::None);
  // The top byte FF does not reach the markup, which holds the other three as "102030". The
  // foreground goes to w:color, and the fill is written as FFFFFF beside it.
  second.SetForegroundColor(0xFF102030);
  // Of no width, but the cell's own: written, or the table's margin would take its place.
  second.Properties()->CellMargins()->Top()->SetType(TdxWidthUnitType::Nil);
  const std::string rowMarkup =
      Write([&](TdxOpenXmlExporter& e) { e.ExportTableRowProperties(*row.Properties()); });
  EXPECT_EQ(rowMarkup, "<w:trPr><w:jc w:val=\"center\"/></w:trPr>");
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportTableCellProperties(first); }),
            "<w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>");
  EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportTableCellProperties(second); }),
            "<w:tcPr><w:tcBorders><w:left w:val=\"nil\"/></w:tcBorders>"
            "<w:shd w:val=\"clear\" w:color=\"102030\" w:fill=\"FFFFFF\"/>"
            "<w:tcMar><w:top w:w=\"0\" w:type=\"nil\"/></w:tcMar></w:tcPr>");
}

TEST_F(ContentMarkup, ConditionalFormattingIsTwelveBinaryDigitsFirstRowFirst) {
  using K = TdxRichEditConditionalTableStyleFormattingType;
  // Digits are counted from the left: first row is the first, last column the fourth and the
  // bottom left cell the twelfth. Several kinds set their digits together, so first row with last
  // column gives 100100000000. Twelve is the least number of digits and not a limit: WholeTable
  // stands one place above first row and gives thirteen.
  const struct {
    std::vector<K> Kinds;
    std::string Value;
  } cases[] = {{{K::FirstRow}, "100000000000"},
               {{K::BottomLeftCell}, "000000000001"},
               {{K::FirstRow, K::LastColumn}, "100100000000"},
               {{K::WholeTable}, "1000000000000"}};
  for (const auto& c : cases) {
    TdxRichEditConditionalTableStyleFormattingTypes set;
    for (K kind : c.Kinds) set.Include(kind);
    EXPECT_EQ(Write([&](TdxOpenXmlExporter& e) { e.ExportConditionalFormattingStyle(set); }),
              "<w:cnfStyle w:val=\"" + c.Value + "\"/>");
  }
}

// --- styles, settings -----------------------------------------------------------------------------

TEST_F(ContentMarkup, StylesAreNumberedByIndexAndDeletedOnesLeaveAGap) {
  TdxParagraphStyleCollection& styles = *FModel.ParagraphStyles();
  // Counted before adding, because a new model may already hold styles. With a base of 1 the added
  // ones would be P1, P2 and P3, and the checks below would expect P1 and P3 without P2.
  const int32_t base = styles.Count();
  std::vector<TdxParagraphStyle*> added;
  for (int32_t i = 0; i < 3; ++i) {
    auto* style = new TdxParagraphStyle(&FModel, u"S" + platform::IntToStr(base + i));
    styles.AddNewStyle(style);
    added.push_back(style);
  }
  // Deleting does not free the style or move the ones after it: the object is still used as a
  // parent below, and the third style keeps its index and so its id. Renumbering at export would
  // break references that are built from the same indexes.
  styles.Delete(added[1]);
  // A reference to a deleted style, as a reader may leave it.
  added[2]->SetParentStyleCore(added[1]);
  added[2]->SetNextParagraphStyleCore(added[1]);
  const std::string part = WritePart([](TdxOpenXmlExporter& e) { e.ExportStyleSheet(); });
  const ContentPartScan scan = ScanContentPart(part);
  const auto& ids = scan.Values.at("w:style@w:styleId");
  EXPECT_EQ(ids.front(), "P0");
  // The first paragraph style is the default one and has to say so in its start tag, with the
  // attributes in this order.
  EXPECT_NE(part.find("<w:style w:type=\"paragraph\" w:styleId=\"P0\" w:default=\"1\"><w:name w:val=\""),
            std::string::npos);
  const std::string deleted = "P" + std::to_string(base + 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), deleted), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "P" + std::to_string(base + 2)), 1);
  // Every reference names a style the part defines.
  const std::set<std::string> defined(ids.begin(), ids.end());
  for (const char* reference : {"w:basedOn@w:val", "w:next@w:val", "w:link@w:val"}) {
    // A kind of reference that the part does not contain has no entry, and at() would throw for
    // it.
    if (!scan.Values.count(reference)) continue;
    for (const std::string& id : scan.Values.at(reference)) {
      EXPECT_TRUE(defined.count(id)) << reference << id;
    }
  }
}

TEST_F(ContentMarkup, TableAndNumberingStylesCarryTheirFixedParts) {
  auto* table = new TdxTableStyle(&FModel, u"Grid");
  FModel.TableStyles()->AddNewStyle(table);
  // The returned styles are not used; the calls are made so that the two conditional styles exist.
  // WholeTable is asked for first, yet firstRow is expected first in the markup, so the order of
  // writing does not depend on the order of creation.
  table->ConditionalStyleProperties()->GetStyleSafe(
      TdxRichEditConditionalTableStyleFormattingType::WholeTable);
  table->ConditionalStyleProperties()->GetStyleSafe(TdxRichEditConditionalTableStyleFormattingType::FirstRow);
  TdxDefaultNumberingListHelper::InsertNumberingLists(&FModel, *FModel.UnitConverter(), 720);
  // The second argument is the index of an abstract list, so the default lists have to be inserted
  // before this one can refer to number 0.
  FModel.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&FModel, 0));
  auto* listStyle = new TdxNumberingListStyle(&FModel, u"Outline");
  FModel.NumberingListStyles()->AddNewStyle(listStyle);
  listStyle->SetNumberingListIndex(0);
  const std::string part = WritePart([](TdxOpenXmlExporter& e) { e.ExportStyleSheet(); });
  const std::string id = "T" + std::to_string(FModel.TableStyles()->Count() - 1);
  const size_t start = part.find("w:styleId=\"" + id + "\"");
  ASSERT_NE(start, std::string::npos);
  // Cut down to this one style, so that the searches below cannot find the same markup in another.
  const std::string style = part.substr(start, part.find("</w:style>", start) - start);
  // Nothing was set on the conditional styles, and their property elements are still expected,
  // empty and in this order.
  EXPECT_NE(style.find("<w:tblPr/><w:trPr/><w:tcPr/>"), std::string::npos) << style;
  EXPECT_LT(style.find("w:type=\"firstRow\""), style.find("w:type=\"wholeTable\""));
  // List index 0 in the model is w:numId 1 in the markup: lists are numbered from one there.
  EXPECT_NE(part.find("<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr>"), std::string::npos);
  // Called only because it raises for markup that is not well-formed; the result is not needed.
  ScanContentPart(part);
}

TEST_F(ContentMarkup, SettingsOfANewDocumentAndReadOnlyProtection) {
  // This method writes only the children of the settings element, so it needs the root that Write
  // supplies. ExportSettingsPart below writes the whole part, root included, and goes through
  // WritePart.
  const std::string settings = Write([](TdxOpenXmlExporter& e) { e.ExportSettingsContent(); });
  EXPECT_EQ(settings,
            "<w:displayBackgroundShape w:val=\"0\"/><w:defaultTabStop w:val=\"720\"/>"
            "<w:autoHyphenation w:val=\"0\"/><w:evenAndOddHeaders w:val=\"0\"/><w:clrSchemeMapping/>");
  // Comes after the first comparison, since it changes the shared model and adds
  // w:documentProtection to what is exported from here on.
  FModel.EnforceDocumentProtection(u"secret");
  const std::string part =
      WritePart([](TdxOpenXmlExporter& e) { e.ExportSettingsPart(*e.DocumentContentWriter()); });
  const ContentPartScan scan = ScanContentPart(part);
  EXPECT_EQ(scan.Values.at("w:documentProtection@w:enforcement").front(), "1");
  EXPECT_EQ(scan.Values.at("w:documentProtection@w:edit").front(), "readOnly");
  EXPECT_EQ(scan.Values.at("w:documentProtection@w:cryptProviderType").front(), "rsaFull");
  // The protection goes between two elements that are written anyway, so both neighbours are
  // checked; appending it at the end would break the fixed order of the settings.
  EXPECT_LT(part.find("w:displayBackgroundShape"), part.find("w:documentProtection"));
  EXPECT_LT(part.find("w:documentProtection"), part.find("w:defaultTabStop"));
}

// --- numbering ------------------------------------------------------------------------------------

TEST_F(ContentMarkup, DisplayFormatsBecomeLevelPlaceholders) {
  // Arguments count from zero in the model and levels from one in the markup, so "%0:s.%1:s"
  // becomes "%1.%2" and "%8:s)" becomes "%9)", the last level there is. In "%%%0:s" the first two
  // signs are an escaped percent, written as one "%", and the rest is argument 0, which gives
  // "%%1".
  const struct {
    String Format;
    String Text;
  } cases[] = {
      {u"%0:s.", u"%1."},   {u"%0:s.%1:s", u"%1.%2"},         {u"%0:s.%1:s.%2:s.", u"%1.%2.%3."},
      {u"%8:s)", u"%9)"},   {u"\x2022", u"\x2022"},            // a bullet is written unchanged
      {u"%s-%s", u"%1-%2"},                                    // arguments in order
      {u"100%", u"100%"},                                      // a "%" that no level follows is text
      {u"%9:s", u"%9:s"},                                      // there is no tenth level
      {u"%0:d", u"%0:d"},                                      // not a text placeholder
      {u"%%%0:s", u"%%1"},  {u"%999999999s", u"%999999999s"},  // no argument number: taken in order, its
                                                               // width bounded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Format));
    // Only the length is checked for this row and its Text is not compared. The format asks for a
    // width of 999999999, and taken at its word it would pad the text to that many characters.
    if (c.Format == u"%999999999s")
      EXPECT_LE(TdxWordProcessingMLBaseExporter::ConvertDisplayFormat(c.Format).size(), 64u);
    else
      EXPECT_EQ(TdxWordProcessingMLBaseExporter::ConvertDisplayFormat(c.Format), c.Text);
  }
}

TEST_F(ContentMarkup, LevelPropertiesRestartsSuffixesAndTemplateCodes) {
  TdxDefaultNumberingListHelper::InsertNumberingLists(&FModel, *FModel.UnitConverter(), 720);
  const TdxAbstractNumberingList& list = *FModel.AbstractNumberingLists()->GetItem(0);
  TdxAbstractListLevel& level = *list.OwnLevels().GetItem(3);
  TdxListLevelProperties& properties = *level.ListLevelProperties();
  // Writes the level anew at each call. The level is captured by reference, so the second call
  // sees the properties changed after the first.
  const auto lvl = [&] { return Write([&](TdxOpenXmlExporter& e) { e.ExportListLevel(level, 3); }); };
  // The restart is kept relative to the level and written as a level number: at level 3 a relative
  // 2 gives 3 - 2 = 1.
  properties.SetRelativeRestartLevel(2);
  properties.SetSuppressRestart(false);
  // A template code of 0 means there is none, and w:tplc is left out.
  properties.SetTemplateCode(0);
  properties.SetSeparator(u'\t');
  std::string markup = lvl();
  EXPECT_EQ(markup.find("w:tplc"), std::string::npos);
  EXPECT_NE(markup.find("<w:lvlRestart w:val=\"1\"/>"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<w:suff w:val=\"tab\"/>"), std::string::npos);
  EXPECT_NE(markup.find("<w:pPr"), std::string::npos);
  EXPECT_NE(markup.find("<w:rPr"), std::string::npos);
  // Suppressing wins over the relative level, which is still 2: the markup then says 0, which in
  // this format means that the level never restarts.
  properties.SetSuppressRestart(true);
  // The code is written as the eight hexadecimal digits of its 32 bits, so -2 becomes FFFFFFFE and
  // no minus sign appears.
  properties.SetTemplateCode(-2);
  // A separator of "-" has no value of its own in w:suff and is expected as "nothing".
  properties.SetSeparator(u'-');
  markup = lvl();
  EXPECT_NE(markup.find("<w:lvl w:ilvl=\"3\" w:tplc=\"FFFFFFFE\">"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<w:lvlRestart w:val=\"0\"/>"), std::string::npos);
  EXPECT_NE(markup.find("<w:suff w:val=\"nothing\"/>"), std::string::npos);
}

TEST_F(ContentMarkup, ANumberingListWritesOnlyTheOverridesItHolds) {
  TdxDefaultNumberingListHelper::InsertNumberingLists(&FModel, *FModel.UnitConverter(), 720);
  auto list = std::make_unique<TdxNumberingList>(&FModel, 0);
  // Taken before the list is moved into the model. Moving the unique_ptr passes on ownership but
  // leaves the object where it is, so the reference stays good.
  TdxNumberingList& added = *list;
  FModel.AddNumberingListUsingHistory(std::move(list));
  auto* reference = dynamic_cast<TdxNumberingListReferenceLevel*>(added.OwnLevels().GetItem(2));
  ASSERT_NE(reference, nullptr);
  // The flag and the number are separate: the number is the new start, and the flag says that the
  // list overrides it. Level 2 is the only one changed, so one w:lvlOverride is expected and none
  // for the other levels.
  reference->SetOverrideStart(true);
  reference->SetNewStart(5);
  const std::string markup = Write([&](TdxOpenXmlExporter& e) { e.ExportNumberingList(added, 0); });
  EXPECT_EQ(markup,
            "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"2\">"
            "<w:startOverride w:val=\"5\"/></w:lvlOverride></w:num>");
  const std::string part =
      WritePart([](TdxOpenXmlExporter& e) { e.ExportNumberingPart(*e.DocumentContentWriter()); });
  const ContentPartScan scan = ScanContentPart(part);
  const auto& abstracts = scan.Values.at("w:abstractNum@w:abstractNumId");
  for (const std::string& id : scan.Values.at("w:abstractNumId@w:val"))
    EXPECT_NE(std::find(abstracts.begin(), abstracts.end(), id), abstracts.end()) << id;
  // The last definition has to stand before the first list. The space in each search string keeps
  // "<w:num " from matching w:numbering and "<w:abstractNum " from matching w:abstractNumId.
  EXPECT_LT(part.rfind("<w:abstractNum "), part.find("<w:num "));
}

// --- fields, permissions, notes -------------------------------------------------------------------

TEST_F(ContentMarkup, PermissionsAreNumberedInTheOrderTheyStartWhateverTheirEnds) {
  Main().InsertText(0, u"abcdefgh");
  const auto grant = [&](int32_t AStart, int32_t AEnd, const String& AUser, const String& AGroup) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    info.SetGroup(AGroup);
    Main().ApplyDocumentPermission(AStart, AEnd, info);
  };
  // Granted out of order on purpose. By start, A (0) gets id 0, B (2) id 1 and C (4) id 2. The
  // ends come at 3, 6 and 8, which are B, C and A, so the end marks read 1, 2, 0.
  grant(4, 6, u"", u"Reviewers");    // C
  grant(0, 8, u"ann", u"Everyone");  // A
  grant(2, 3, u"bob", u"");          // B
  const std::string body = Body();
  const ContentPartScan scan = ScanContentPart(body);
  EXPECT_EQ(scan.Values.at("w:permStart@w:id"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(scan.Values.at("w:permEnd@w:id"), (std::vector<std::string>{"1", "2", "0"})) << body;
  // "Everyone" is one of the group names the format defines and is written in its lower-case form,
  // while "Reviewers" is a name of the document's own and keeps its spelling.
  EXPECT_NE(body.find("<w:permStart w:id=\"0\" w:ed=\"ann\" w:edGrp=\"everyone\"/>"), std::string::npos)
      << body;
  EXPECT_NE(body.find("<w:permStart w:id=\"2\" w:edGrp=\"Reviewers\"/>"), std::string::npos);
}

// The walk splits the run where a bookmark or permission starts or ends inside it, so the marks
// stand between the two halves; the document keeps its one run.
TEST_F(ContentMarkup, BoundariesInsideARunStandBetweenItsHalves) {
  Main().InsertText(0, u"abcdef");
  // A bookmark takes a start and a length, so 2, 2 covers "cd"; the permission below takes a start
  // and an end, so 1, 5 covers "bcde". The run is cut at 1, 2, 4 and 5 into a, b, cd, e and f.
  Main().CreateBookmark(2, 2, u"mid");
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  Main().ApplyDocumentPermission(1, 5, info);
  // Counted before the export and compared after it, to show that the cuts are made only in the
  // markup and writing leaves the model alone.
  const int32_t runs = Main().Runs()->Count();
  const std::string body = Body();
  EXPECT_NE(body.find("<w:r><w:t>a</w:t></w:r><w:permStart w:id=\"0\" w:ed=\"ann\"/><w:r><w:t>b</w:t></w:r>"
                      "<w:bookmarkStart w:id=\"0\" w:name=\"mid\"/><w:r><w:t>cd</w:t></w:r>"
                      "<w:bookmarkEnd w:id=\"0\"/><w:r><w:t>e</w:t></w:r><w:permEnd w:id=\"0\"/>"
                      "<w:r><w:t>f</w:t></w:r>"),
            std::string::npos)
      << body;
  EXPECT_EQ(Main().Runs()->Count(), runs);
}

TEST_F(ContentMarkup, NestedFieldCodesStayInstructionTextUntilTheOuterSeparator) {
  Main().InsertText(0, u"A B C");
  // Takes the start and end of the code and the length of the result: "B" is the code and there is
  // no result. The field adds three marks to the text, so "C" moves from position 4 to 7. That is
  // why the outer field below has its code from 0 to 7 and a result of length 1.
  Main().CreateFieldWithResult(2, 3, 0);
  Main().CreateFieldWithResult(0, 7, 1);
  const std::string body = Body();
  // The first separator in the body is the inner field's, because the whole inner field lies in
  // the outer one's code, before the outer separator.
  const size_t separators = body.find("w:fldCharType=\"separate\"");
  const size_t outer = body.find("w:fldCharType=\"separate\"", separators + 1);
  ASSERT_NE(outer, std::string::npos);
  // Between the inner and the outer separator the code text is still instruction text.
  const std::string between = body.substr(separators, outer - separators);
  EXPECT_EQ(between.find("<w:t>"), std::string::npos) << between;
  EXPECT_NE(body.substr(outer).find("<w:t>C</w:t>"), std::string::npos);
}

TEST_F(ContentMarkup, NoteRunsReferTheirNoteInTheTextAndMarkItInsideTheNote) {
  Main().InsertText(0, u"ab");
  // The last argument is the number of the note, written as the id of the reference. In the note's
  // own text below, -1 stands for the mark that repeats the note's number there.
  Main().InsertFootNoteRun(0, 1, 4);
  const std::string body = Body();
  EXPECT_NE(body.find("<w:r><w:footnoteReference w:id=\"4\"/></w:r>"), std::string::npos) << body;
  TdxDocumentModel notes;
  auto& note = *static_cast<TdxPieceTable*>(notes.MainPieceTable());
  note.InsertText(0, u"n");
  note.InsertFootNoteRun(0, 0, -1);
  TdxOpenXmlExporter exporter(&notes, nullptr);
  platform::MemoryStream stream;
  {
    platform::XmlWriter writer(stream);
    writer.StartDocument();
    // The same text is exported as two notes, with id 0 and with -1. Both become a w:footnote, but
    // -1 means no id, so only one w:id is found. Each has its own w:footnoteRef, hence two.
    exporter.ExportFootNotesPart(writer, {{&note, 0}, {&note, -1}});
    writer.EndDocument();
  }
  const std::string part(stream.Data().begin(), stream.Data().end());
  const ContentPartScan scan = ScanContentPart(part);
  EXPECT_EQ(scan.Elements.count("w:footnote"), 2u);
  EXPECT_EQ(scan.Values.at("w:footnote@w:id"), std::vector<std::string>{"0"});  // none for -1
  EXPECT_EQ(scan.Elements.count("w:footnoteRef"), 2u);
  EXPECT_EQ(scan.Elements.count("w:footnoteReference"), 0u);
  EXPECT_EQ(exporter.DocumentContentWriter(), nullptr);  // the writer before the part is back
}

// --- VML ------------------------------------------------------------------------------------------

TEST_F(ContentMarkup, VmlNumbersUseAFullStopAndSevenSignificantDecimals) {
  // The default settings belong to the whole process, so they are saved here and put back at the
  // end. The checks in between use EXPECT, which carries on after a failure, so the last line is
  // still reached.
  const platform::FormatSettings saved = platform::FormatSettings::Default();
  platform::FormatSettings::SetDefault(platform::FormatSettings::ForLocale(1049));  // decimal comma
  // Eight significant digits are kept, the first and seven after it: 12.3456789 is 1.23456789E1,
  // which rounds to 1.2345679E1 and is written 12.345679. By the same count 1234567.891 keeps one
  // decimal. An exponent has neither a plus sign nor leading zeros.
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{12.3456789, "12.345679"},
               {144, "144"},
               {0, "0"},
               {0.5, "0.5"},
               {-2.25, "-2.25"},
               {1234567.891, "1234567.9"},
               {0.000012345678, "0.000012345678"},
               {0.000001, "1E-6"},
               {1E20, "1E20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(platform::ToUtf8(TdxWordProcessingMLBaseExporter::FormatVmlNumber(c.Value)), c.Text);
  }
  platform::FormatSettings::SetDefault(saved);
}

TEST_F(ContentMarkup, ATextBoxIsWrittenAsAVmlShapeWithItsStyleAndContent) {
  Main().InsertText(0, u"ab");
  TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(1);
  auto box = std::make_unique<TdxTextBoxContentType>(&FModel);
  box->PieceTable()->InsertText(0, u"inside");
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(box));
  // Taken before the content is handed over. The anchor owns the content and the content owns the
  // box, but the object does not move, so the margins can still be set through this reference.
  TdxTextBoxFloatingObjectContent& textBox = *content;
  anchor->SetContent(std::move(content));
  TdxFloatingObjectProperties& properties = *anchor->FloatingObjectProperties();
  TdxDocumentModelUnitConverter& units = *FModel.UnitConverter();
  properties.SetActualSize(TSize{units.PointsToModelUnits(144), units.PointsToModelUnits(72)});
  properties.SetOffset(TPoint{0, 0});
  // Relative sizes are held in thousandths of a percent and written in tenths: 50000 is 50 percent
  // and gives 500, 25000 gives 250. The base is named for the height (margin), but not for a width
  // relative to the page, as the check on mso-width-relative shows.
  properties.SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 50000));
  properties.SetRelativeHeight(
      TdxFloatingObjectRelativeHeight::Create(TdxFloatingObjectRelativeFromVertical::Margin, 25000));
  properties.SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
  anchor->Shape()->SetRotation(units.DegreeToModelUnits(90));
  // With outline and fill colour both 0, the shape is expected with stroked "f" and the fill
  // "#auto".
  anchor->Shape()->SetOutlineColor(0);
  anchor->Shape()->SetFillColor(0);
  // Insets are written in whole millimetres: 0.1 inch is 2.54 mm, which rounds to 3mm on each
  // side.
  const int32_t inset = units.TwipsToModelUnits(144);  // 0.1 inch
  textBox.TextBoxProperties()->SetLeftMargin(inset);
  textBox.TextBoxProperties()->SetTopMargin(inset);
  textBox.TextBoxProperties()->SetRightMargin(inset);
  textBox.TextBoxProperties()->SetBottomMargin(inset);
  const std::string body = Body();
  const ContentPartScan scan = ScanContentPart(body);
  // Stops the test here if no shape type was written, since the at() calls that follow would throw
  // for missing keys.
  ASSERT_EQ(scan.Values.count("v:shapetype@id"), 1u) << body;
  EXPECT_EQ(scan.Values.at("v:shape@type").front(), "#" + scan.Values.at("v:shapetype@id").front());
  const std::string style = scan.Values.at("v:shape@style").front();
  for (const char* expected :
       {"position:absolute;width:144pt;height:72pt;", "margin-left:0pt;margin-top:0pt;",
        ";mso-width-percent:500", ";mso-height-relative:margin;mso-height-percent:250", ";rotation:90"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(style.find(expected), std::string::npos) << style;
  }
  EXPECT_EQ(style.find("mso-width-relative"), std::string::npos);
  EXPECT_EQ(scan.Values.at("v:shape@fillcolor").front(), "#auto");
  EXPECT_EQ(scan.Values.at("v:shape@stroked").front(), "f");
  EXPECT_EQ(scan.Values.at("v:textbox@inset").front(), "3mm,3mm,3mm,3mm");
  EXPECT_EQ(scan.Values.at("w10:wrap@anchory").front(), "line");
  EXPECT_NE(body.find("<w:txbxContent><w:p><w:r><w:t>inside</w:t>"), std::string::npos) << body;
}

TEST_F(ContentMarkup, TwoTextBoxesGetTheirOwnShapeTypesAndAWrapOfNoneWritesNothing) {
  Main().InsertText(0, u"ab");
  // The later position goes first, so that inserting the first anchor does not shift the place of
  // the second.
  for (int32_t at : {2, 1}) {
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(at);
    anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(
        anchor, std::make_unique<TdxTextBoxContentType>(&FModel)));
    anchor->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  }
  const ContentPartScan scan = ScanContentPart(Body());
  const auto& types = scan.Values.at("v:shapetype@id");
  ASSERT_EQ(types.size(), 2u);
  EXPECT_NE(types[0], types[1]);
  // Both vectors are in document order, so this checks that each shape refers to its own type and
  // not merely to some type.
  EXPECT_EQ(scan.Values.at("v:shape@type"), (std::vector<std::string>{"#" + types[0], "#" + types[1]}));
  EXPECT_EQ(scan.Elements.count("w10:wrap"), 0u);
}

}  // namespace

namespace {

// --- written and read back ------------------------------------------------------------------------

// Reads a body's paragraphs, runs, text and permission marks; text goes in at the input position.
class ContentRoundTripBody : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  // The same class serves the root, w:p and w:r, so the three nest without a destination for each.
  // It adds no paragraph of its own for a w:p, which fits the test that uses it, as that document
  // has just one. The table is static and shared between instances, so its functions capture
  // nothing and get the importer as an argument.
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"p",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<ContentRoundTripBody>(AImporter);
         }},
        {"r",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<ContentRoundTripBody>(AImporter);
         }},
        {"t",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<Text>(AImporter);
         }},
        {"permStart",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<TdxRangePermissionStartElementDestination>(AImporter);
         }},
        {"permEnd",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<TdxRangePermissionEndElementDestination>(AImporter);
         }}};
    return table;
  }
  class Text : public TdxLeafElementDestination {
   public:
    using TdxLeafElementDestination::TdxLeafElementDestination;
    bool ProcessText(platform::XmlReader& AReader) override {
      // Inserting at the importer's position keeps the text in step with the permission marks,
      // which take their ranges from the same place in the input.
      GetImporter().PieceTable()->InsertTextCore(GetImporter().Position(), AReader.Value(), false);
      return true;
    }
  };
};

using ContentPermission = std::tuple<int32_t, int32_t, std::string, std::string>;

TEST(ContentRoundTrip, PermissionsOfUsersAndGroupsComeBackWithTheirRanges) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertText(0, u"abcdefghij");
  const struct {
    int32_t Start, End;
    const char16_t* User;
    const char16_t* Group;
  } grants[] = {{0, 10, u"ann", u"Everyone"}, {2, 3, u"bob", u""},       {4, 7, u"", u"Reviewers"},
                {5, 9, u"", u"Current User"}, {6, 6, u"cy", u"Editors"}, {1, 8, u"", u"Owners"}};
  for (const auto& grant : grants) {
    TdxRangePermissionInfo info;
    info.SetUserName(grant.User);
    info.SetGroup(grant.Group);
    main.ApplyDocumentPermission(grant.Start, grant.End, info);
  }
  // Compared as a multiset, because the order in which permissions come back does not matter,
  // while a lost or doubled one does.
  std::multiset<ContentPermission> written;
  for (int32_t i = 0; i < main.RangePermissions()->Count(); ++i) {
    const TdxRangePermission& p = *main.RangePermissions()->GetItem(i);
    written.emplace(p.NormalizedStart(), p.NormalizedEnd(), platform::ToUtf8(p.UserName()),
                    platform::ToUtf8(p.Group()));
  }
  // Makes sure that the model kept all the grants apart; otherwise the comparison at the end would
  // be between shorter lists.
  ASSERT_EQ(written.size(), std::size(grants));

  TdxOpenXmlExporter exporter(&model, nullptr);
  platform::MemoryStream stream;
  {
    platform::XmlWriter writer(stream);
    writer.StartDocument();
    // Left open here: ending the document closes it.
    writer.StartElement("w", "document", kContentMain);
    exporter.SetDocumentContentWriter(&writer);
    exporter.Export();
    writer.EndDocument();
  }
  // Writing left the stream at its end, and the importer reads from the current position.
  stream.SetPosition(0);
  TdxDocumentModel target;
  TdxOpenXmlImporter importer(&target, nullptr);
  ASSERT_TRUE(importer.ImportPart(stream, u"document", std::make_shared<ContentRoundTripBody>(importer)));
  std::multiset<ContentPermission> read;
  // Read from the list the importer gathers while parsing, not from the target model. The package
  // test at the end checks that permissions also arrive in the model.
  auto& permissions = importer.PieceTableInfo().RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const TdxImportRangePermissionInfo& p = permissions.Items(i);
    read.emplace(p.Start(), p.End(), platform::ToUtf8(p.UserName()), platform::ToUtf8(p.Group()));
  }
  EXPECT_EQ(read, written);
  EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 10), u"abcdefghij");
}

// An exporter whose document holds variables.
class ContentVariablesExporter : public TdxOpenXmlExporter {
 public:
  using TdxOpenXmlExporter::TdxOpenXmlExporter;
  // Keeps the settings of the base class and replaces only the variables, so the rest of the
  // settings part is written as usual.
  TdxDocumentSettings GetDocumentSettings() const override {
    TdxDocumentSettings settings = TdxOpenXmlExporter::GetDocumentSettings();
    settings.Variables = FVariables;
    return settings;
  }
  std::vector<std::pair<String, String>> FVariables;
};

TEST(ContentRoundTrip, DocumentVariablesWithControlCharactersComeBackUnchanged) {
  TdxDocumentModel model;
  ContentVariablesExporter exporter(&model, nullptr);
  // The first value is split into two literals because a hexadecimal escape takes all the hex
  // digits that follow: "\x01b" would be read as one character. It mixes characters that XML 1.0
  // forbids (1, 1F, FFFF) with tab and line ends, which a parser would turn into spaces in an
  // attribute if they were written as they are. The others look like escapes already: "_x0041_"
  // would come back as "A" if its first underscore were not escaped itself.
  const String values[] = {String(u"a\x01"
                                  u"b\tc\r\nd\x1F") +
                               Char(0xFFFF),
                           u"plain", u"", u"_x0041_ kept",
                           // The text itself may hold what reads as an escaped character.
                           u"_x0001_", u"a__x0002_b", u"_x005F_", u"_x00zz_ _x1"};
  for (size_t i = 0; i < std::size(values); ++i)
    exporter.FVariables.emplace_back(u"v" + platform::IntToStr(static_cast<int32_t>(i)), values[i]);
  platform::MemoryStream stream;
  {
    platform::XmlWriter writer(stream);
    writer.StartDocument();
    exporter.ExportSettingsPart(writer);
    writer.EndDocument();
  }
  const std::string part(stream.Data().begin(), stream.Data().end());
  platform::XmlReader reader(reinterpret_cast<const uint8_t*>(part.data()), part.size());
  // Collected in document order, so value i belongs to variable i. A missing attribute is read as
  // "?", which is none of the values and so fails the comparison.
  std::vector<String> read;
  while (reader.Read())
    if (reader.NodeType() == platform::XmlNodeType::Element && reader.LocalName() == u"docVar")
      read.push_back(TdxRichEditDestinationAndXmlBasedImporter::DecodeXmlChars(
          reader.GetAttribute(u"val", platform::FromUtf8(kContentMain)).value_or(u"?")));
  ASSERT_EQ(read.size(), std::size(values));
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], values[i]) << i;
  // The variables have their fixed place between these two elements.
  EXPECT_LT(part.find("w:evenAndOddHeaders"), part.find("w:docVars"));
  EXPECT_LT(part.find("w:docVars"), part.find("w:clrSchemeMapping"));
}

// The values that AAttribute takes in a part.
std::vector<std::string> ContentValues(const ContentPartScan& AScan, const std::string& AAttribute) {
  // An attribute that does not occur gives an empty list instead of an exception, so the checks
  // below can ask any part for any kind of reference.
  const auto found = AScan.Values.find(AAttribute);
  return found == AScan.Values.end() ? std::vector<std::string>() : found->second;
}

TEST(ContentRoundTrip, EveryPartOfAFullDocumentIsWellFormedAndNamesOnlyWhatItDefines) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertPlainText(0, u"one\rtwo\rthree\rfour\rfive\rsix");
  TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
  // One list for each abstract list, so all the definitions are in use and each w:num has
  // something to refer to.
  for (int32_t i = 0; i < model.AbstractNumberingLists()->Count(); ++i)
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, i));
  TdxParagraphStyleCollection& styles = *model.ParagraphStyles();
  auto* heading = new TdxParagraphStyle(&model, u"Heading");
  styles.AddNewStyle(heading);
  auto* gone = new TdxParagraphStyle(&model, u"Gone");
  styles.AddNewStyle(gone);
  styles.Delete(gone);
  // Points the heading at a style that has been deleted. The style part must not pass this on as a
  // w:next, or the id check below would find a reference without a definition.
  heading->SetNextParagraphStyleCore(gone);
  auto* character = new TdxCharacterStyle(&model, u"Strong");
  model.CharacterStyles()->AddNewStyle(character);
  auto* tableStyle = new TdxTableStyle(&model, u"Grid");
  model.TableStyles()->AddNewStyle(tableStyle);
  // Paragraph indexes are used up to the table, before fields, notes and anchors go in. Those add
  // characters to the first paragraph but no paragraphs, so the indexes stay right.
  main.Paragraphs()->GetItem(1)->SetParagraphStyleIndex(styles.IndexOf(heading));
  main.Paragraphs()->GetItem(2)->SetNumberingListIndexCore(0);
  TdxTable* table = main.ConvertParagraphsToTable(3, 1, 2);
  table->SetStyleIndex(model.TableStyles()->IndexOf(tableStyle));
  // The word "one" is split into the code "on" and the result "e".
  main.CreateFieldWithResult(0, 2, 1);
  TdxRangePermissionInfo info;
  info.SetGroup(u"Everyone");
  main.ApplyDocumentPermission(1, 9, info);
  // Note number 0, matching the id under which the note is exported below.
  main.InsertFootNoteRun(0, 1, 0);
  TdxFloatingObjectAnchorRun* anchor = main.InsertFloatingObjectAnchor(2);
  anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(
      anchor, std::make_unique<TdxTextBoxContentType>(&model)));
  TdxDocumentModel notes;
  auto& note = *static_cast<TdxPieceTable*>(notes.MainPieceTable());
  note.InsertText(0, u"note");
  note.InsertFootNoteRun(0, 0, -1);

  TdxOpenXmlExporter exporter(&model, nullptr);
  // Gives each part its own stream and writer and returns only the scan, which also raises if the
  // part is not well-formed. One exporter writes all the parts, as their ids have to agree.
  const auto part = [&](const std::function<void(platform::XmlWriter&)>& AContent) {
    platform::MemoryStream stream;
    {
      platform::XmlWriter writer(stream);
      writer.StartDocument();
      AContent(writer);
      writer.EndDocument();
    }
    return ScanContentPart(std::string(stream.Data().begin(), stream.Data().end()));
  };
  const ContentPartScan body = part([&](platform::XmlWriter& AWriter) {
    AWriter.StartElement("w", "document", kContentMain);
    // Export() takes no writer and uses the one set here, while the Export...Part methods are
    // given theirs.
    exporter.SetDocumentContentWriter(&AWriter);
    exporter.Export();
  });
  const ContentPartScan stylesPart =
      part([&](platform::XmlWriter& AWriter) { exporter.ExportStylesPart(AWriter); });
  const ContentPartScan numbering =
      part([&](platform::XmlWriter& AWriter) { exporter.ExportNumberingPart(AWriter); });
  const ContentPartScan settings =
      part([&](platform::XmlWriter& AWriter) { exporter.ExportSettingsPart(AWriter); });
  const ContentPartScan footnotes = part([&](platform::XmlWriter& AWriter) {
    exporter.ExportFootNotesPart(AWriter, {{&note, 0}});
  });
  EXPECT_EQ(settings.Elements.count("w:settings"), 1u);

  const std::vector<std::string> styleIds = ContentValues(stylesPart, "w:style@w:styleId");
  const std::set<std::string> definedStyles(styleIds.begin(), styleIds.end());
  EXPECT_EQ(definedStyles.size(), styleIds.size());  // no id twice
  // Pointers avoid copying the scans. References are looked for in all three parts, but
  // definitions only in the styles part.
  for (const ContentPartScan* scan : {&body, &stylesPart, &numbering})
    for (const char* reference :
         {"w:pStyle@w:val", "w:rStyle@w:val", "w:tblStyle@w:val", "w:basedOn@w:val", "w:next@w:val",
          "w:link@w:val", "w:styleLink@w:val", "w:numStyleLink@w:val"})
      for (const std::string& id : ContentValues(*scan, reference)) {
        EXPECT_TRUE(definedStyles.count(id)) << reference << " " << id;
      }
  const std::vector<std::string> listIds = ContentValues(numbering, "w:num@w:numId");
  const std::set<std::string> definedLists(listIds.begin(), listIds.end());
  EXPECT_FALSE(definedLists.empty());
  for (const ContentPartScan* scan : {&body, &stylesPart})
    for (const std::string& id : ContentValues(*scan, "w:numId@w:val")) {
      // List number 0 means no numbering in this format and has no definition.
      EXPECT_TRUE(id == "0" || definedLists.count(id)) << id;
    }
  const std::vector<std::string> abstractIds = ContentValues(numbering, "w:abstractNum@w:abstractNumId");
  for (const std::string& id : ContentValues(numbering, "w:abstractNumId@w:val")) {
    EXPECT_NE(std::find(abstractIds.begin(), abstractIds.end(), id), abstractIds.end()) << id;
  }
  const std::vector<std::string> noteIds = ContentValues(footnotes, "w:footnote@w:id");
  for (const std::string& id : ContentValues(body, "w:footnoteReference@w:id")) {
    EXPECT_NE(std::find(noteIds.begin(), noteIds.end(), id), noteIds.end()) << id;
  }
  // Each kind of content reached the main part.
  for (const char* element : {"w:tbl", "w:numPr", "w:fldChar", "w:permStart", "w:permEnd",
                              "w:footnoteReference", "v:shape", "w:txbxContent", "w:pStyle", "w:tblStyle"}) {
    EXPECT_GT(body.Elements.count(element), 0u) << element;
  }
  // There is only one permission, so the starts and ends must list the same single id. With
  // several, the end ids could come in another order, as with overlapping ranges.
  EXPECT_EQ(ContentValues(body, "w:permStart@w:id"), ContentValues(body, "w:permEnd@w:id"));
}

}  // namespace

namespace {

// Describes each permission by value, so that two models can be compared without regard to object
// identity or order.
std::multiset<ContentPermission> ContentPermissionsOf(TdxDocumentModel& AModel) {
  std::multiset<ContentPermission> result;
  const TdxRangePermissionCollection& permissions =
      *static_cast<TdxPieceTable*>(AModel.MainPieceTable())->RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const TdxRangePermission& p = *permissions.GetItem(i);
    result.emplace(p.NormalizedStart(), p.NormalizedEnd(), platform::ToUtf8(p.UserName()),
                   platform::ToUtf8(p.Group()));
  }
  return result;
}

// Goes through the complete package and the normal loader, unlike the test with the reduced body,
// so paragraph marks count in the positions too.
TEST(ContentRoundTrip, PermissionsComeBackThroughAPackage) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertPlainText(0, u"first line\rsecond line\rthird");
  const struct {
    int32_t Start, End;
    const char16_t* User;
    const char16_t* Group;
  } grants[] = {
      {0, 5, u"ann", u""}, {3, 15, u"", u"Everyone"}, {11, 22, u"bob", u"Editors"}, {23, 28, u"", u"Team"}};
  for (const auto& grant : grants) {
    TdxRangePermissionInfo info;
    info.SetUserName(grant.User);
    info.SetGroup(grant.Group);
    main.ApplyDocumentPermission(grant.Start, grant.End, info);
  }
  const std::multiset<ContentPermission> written = ContentPermissionsOf(model);
  ASSERT_EQ(written.size(), std::size(grants));
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel target;
  LoadDocumentOpenXmlContent(target, stream);
  EXPECT_EQ(ContentPermissionsOf(target), written);
  TdxSimplePieceTable& read = *target.MainPieceTable();
  // Compared up to each document's own end, so a paragraph added or lost in loading would show up
  // as a difference, and not only changed letters.
  EXPECT_EQ(read.GetPlainText(0, read.DocumentEndLogPosition()),
            main.GetPlainText(0, main.DocumentEndLogPosition()));
}

}  // namespace
