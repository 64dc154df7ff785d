/*
 * Feeds small WordprocessingML fragments to the docx importer and checks the table model that
 * comes out: properties, grid spans, merges, nesting and the paragraphs left behind. The fixture
 * wraps a fragment in a document root and reads it straight into its model; a derived fixture zips
 * the same kind of text into a package and goes through the full load. A model lives as long as
 * one test, so a second read in a test replaces the first document, while a read that throws must
 * leave it as it was. Expected texts list the document's paragraphs in order, those in cells
 * included.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/TableDestinations.h"
#include "richedit/formats/docx/TablePropertyDestinations.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace {

// Binds the w prefix once, so the fragments in the tests can use w: names without declaring the
// namespace.
const std::string kTableTestRoot =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
const std::string kTableTestEnd = "</w:body></w:document>";

// gtest builds a new fixture, and so a new model, for each test. Settings made on the model, such
// as disabled tables, therefore last to the end of that test and do not reach the next one.
class DocxTableReading : public ::testing::Test {
 protected:
  // Reads a main document part through the body reader, the way a package's part is read.
  void Read(const std::string& ABody) {
    const std::string part = kTableTestRoot + ABody + kTableTestEnd;
    platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
    // Each read gets a new importer over the same model, so no importer state is carried from one
    // fragment to the next.
    FImporter = std::make_unique<TdxOpenXmlImporter>(&FModel, nullptr);
    // No styles part is read on this route, so the style a w:tblStyle may name is registered by
    // hand: the id Grid leads to table style index 1. It must be there before the main document is
    // read.
    TdxOpenXmlStyleInfo& style = FImporter->TableStyleInfos().Add();
    style.StyleId = u"Grid";
    style.StyleIndex = 1;
    // The importer asks this factory for the destination that handles the root element, here the
    // one for a whole document.
    FImporter->LoadMainDocument(stream, [](TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
      return std::make_shared<TdxDocumentDestination>(AImporter);
    });
  }
  // One table of one row and one cell whose properties the fragments give.
  TdxTable& ReadTable(const std::string& ATablePr, const std::string& ARowPr = "",
                      const std::string& ACellPr = "") {
    // With empty arguments the tblPr, trPr and tcPr elements are still written, only without
    // children, so a case also passes through the readers of empty property elements.
    Read("<w:tbl><w:tblPr>" + ATablePr +
         "</w:tblPr><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr><w:trPr>" + ARowPr +
         "</w:trPr><w:tc><w:tcPr>" + ACellPr + "</w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
    // The ASSERT_ macros return without a value and so need a void function; this one returns a
    // reference, hence EXPECT_.
    EXPECT_EQ(Tables().Count(), 1);
    // The table belongs to the model. Use the reference before the next Read, which replaces the
    // document's tables.
    return *Tables().First();
  }
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  TdxTableCollection& Tables() const { return *Main().Tables(); }
  String ParagraphText(int32_t AIndex) const {
    const TdxParagraph* paragraph = Main().Paragraphs()->GetItem(AIndex);
    // The paragraph's length counts its mark, which is left out here: a paragraph holding "ab" has
    // length 3, and 2 characters are taken.
    return Main().GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1);
  }
  // Walks the paragraphs by index, whether they lie in a cell or in the body. Empty strings in an
  // expected list are real paragraphs, such as the one that follows a table closing the body.
  std::vector<String> Texts() const {
    std::vector<String> result;
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) result.push_back(ParagraphText(i));
    return result;
  }
  // Expected sizes pass through the model's own converter, so a check in twips holds whatever unit
  // the model keeps.
  int32_t Twips(int32_t AValue) const { return FModel.UnitConverter()->TwipsToModelUnits(AValue); }

  // The importer keeps a pointer to the model. Members are destroyed in reverse order, so the
  // model has to stay declared first to outlive it.
  TdxDocumentModel FModel;
  std::unique_ptr<TdxOpenXmlImporter> FImporter;
};

// Builds a cell with one paragraph of one run. The tcPr element is left out when there are no
// properties, and the text goes in unescaped, so it must not hold XML markup.
std::string TableCell(const std::string& AText, const std::string& ACellPr = "") {
  return "<w:tc>" + (ACellPr.empty() ? "" : "<w:tcPr>" + ACellPr + "</w:tcPr>") + "<w:p><w:r><w:t>" + AText +
         "</w:t></w:r></w:p></w:tc>";
}

// One gridCol for each width, in twips: Grid({1000, 2000}) describes a grid of two columns.
std::string Grid(std::initializer_list<int> AWidths) {
  std::string result = "<w:tblGrid>";
  for (int w : AWidths) result += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
  return result + "</w:tblGrid>";
}

// Cells a and b over c and d, with no paragraph after the table. Read with tables enabled, it
// gives five paragraphs: the four cells' and an empty one behind the table.
const std::string kTwoByTwo = "<w:tbl>" + Grid({1000, 1000}) + "<w:tr>" + TableCell("a") + TableCell("b") +
                              "</w:tr><w:tr>" + TableCell("c") + TableCell("d") + "</w:tr></w:tbl>";

// Checks the message as well as the type, so another rich edit exception with a different text
// does not pass for a rejected file.
#define EXPECT_INVALID_DOCX(statement) \
  EXPECT_THROW_MESSAGE(statement, EdxRichEditException, u"Invalid OpenXml file")

// Each case is a fragment for tblPr and a check on the table it gives. The cases mix plain values
// with odd ones, since most odd values are mended and must not fail the read.
TEST_F(DocxTableReading, TablePropertyElements) {
  using Check = std::function<void(const TdxTableProperties&)>;
  // The value 04A0 is hexadecimal: 0x0020 for the first row, 0x0080 for the first column and
  // 0x0400 for no column banding.
  const TdxRichEditTableLookTypes look4A0{TdxRichEditTableLookType::ApplyFirstRow,
                                          TdxRichEditTableLookType::ApplyFirstColumn,
                                          TdxRichEditTableLookType::DoNotApplyColumnBanding};
  // Some cases pin down a fallback. A negative tblW turns into Auto, tblLook without w:val leaves
  // the look unset, and layout names are case-sensitive, so "Fixed" reads as Autofit.
  const std::vector<std::pair<std::string, Check>> cases = {
      {"<w:tblW w:w=\"5000\" w:type=\"pct\"/>",
       [](const TdxTableProperties& P) {
         // A pct width stays in fiftieths of a percent and is not converted to model units: 5000 /
         // 50 = 100 percent.
         EXPECT_EQ(P.PreferredWidth()->Type(), TdxWidthUnitType::FiftiethsOfPercent);
         EXPECT_EQ(P.PreferredWidth()->Value(), 5000);
       }},
      {"<w:tblW w:w=\"-5\" w:type=\"dxa\"/>",
       [](const TdxTableProperties& P) { EXPECT_EQ(P.PreferredWidth()->Type(), TdxWidthUnitType::Auto); }},
      {"<w:tblInd w:w=\"-108\" w:type=\"dxa\"/>",
       [this](const TdxTableProperties& P) {
         // Unlike a width, an indent may be negative: -108 twips moves the table to the left and
         // is kept.
         EXPECT_EQ(P.TableIndent()->Type(), TdxWidthUnitType::ModelUnits);
         EXPECT_EQ(P.TableIndent()->Value(), Twips(-108));
       }},
      {"<w:tblLook w:val=\"04A0\"/>",
       [look4A0](const TdxTableProperties& P) {
         EXPECT_TRUE(P.UseTableLook());
         EXPECT_EQ(P.TableLook(), look4A0);
       }},
      {"<w:tblLook w:firstRow=\"1\" w:lastRow=\"0\"/>",
       [](const TdxTableProperties& P) { EXPECT_FALSE(P.UseTableLook()); }},
      {"<w:tblLayout w:type=\"fixed\"/>",
       [](const TdxTableProperties& P) { EXPECT_EQ(P.TableLayout(), TdxRichEditTableLayoutType::Fixed); }},
      {"<w:tblLayout w:type=\"Fixed\"/>",
       [](const TdxTableProperties& P) { EXPECT_EQ(P.TableLayout(), TdxRichEditTableLayoutType::Autofit); }},
      {"<w:jc w:val=\"center\"/>",
       [](const TdxTableProperties& P) {
         EXPECT_EQ(P.TableAlignment(), TdxRichEditTableRowAlignment::Center);
       }},
      {"<w:tblOverlap w:val=\"never\"/>",
       [](const TdxTableProperties& P) { EXPECT_FALSE(P.IsTableOverlap()); }},
      {"<w:tblStyleRowBandSize w:val=\"3\"/><w:tblStyleColBandSize w:val=\"-2\"/>",
       [](const TdxTableProperties& P) {
         // Both sizes come from one fragment, so the dropped column band size must not take the
         // valid row band size with it.
         EXPECT_EQ(P.TableStyleRowBandSize(), 3);
         EXPECT_FALSE(P.UseTableStyleColBandSize());  // a negative size is dropped, the file kept
       }},
      {"<w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       [](const TdxTableProperties& P) { EXPECT_EQ(P.BackgroundColor(), 0xFFFF0000u); }},
      {"<w:adb/>", [](const TdxTableProperties& P) { EXPECT_FALSE(P.AvoidDoubleBorders()); }},
      {"<w:tblCellMar><w:left w:w=\"-20\" w:type=\"dxa\"/></w:tblCellMar>",
       [this](const TdxTableProperties& P) { EXPECT_EQ(P.CellMargins()->Left()->Value(), Twips(-20)); }},
      // At most 22 inches either way, all a DOC file holds.
      {"<w:tblCellMar><w:top w:w=\"2147483647\" w:type=\"dxa\"/><w:right w:w=\"-40000\" "
       "w:type=\"dxa\"/><w:bottom w:w=\"31680\" w:type=\"dxa\"/></w:tblCellMar>",
       [this](const TdxTableProperties& P) {
         // The limit is 22 * 1440 = 31680 twips. The top margin is cut down to it, -40000 is
         // raised to -31680, and the bottom margin, exactly at the limit, passes unchanged.
         EXPECT_EQ(P.CellMargins()->Top()->Value(), Twips(31680));
         EXPECT_EQ(P.CellMargins()->Right()->Value(), Twips(-31680));
         EXPECT_EQ(P.CellMargins()->Bottom()->Value(), Twips(31680));
       }},
      {"<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"00FF00\"/></w:tblBorders>",
       [this](const TdxTableProperties& P) {
         const TdxBorderBase& top = *P.Borders()->TopBorder();
         EXPECT_EQ(top.Style(), TdxBorderLineStyle::Single);
         // Border sizes are in eighths of a point: w:sz="4" is 4 / 8 = 0.5 point. The cast drops a
         // fraction of a model unit, so the reader has to round the same way.
         EXPECT_EQ(top.Width(), static_cast<int32_t>(FModel.UnitConverter()->PointsToModelUnitsF(0.5f)));
         // Unlike w:sz, w:space is in whole points.
         EXPECT_EQ(top.Offset(), FModel.UnitConverter()->PointsToModelUnits(1));
         // The file gives only RRGGBB; the model's colour has a full alpha byte in front, so
         // 00FF00 becomes 0xFF00FF00.
         EXPECT_EQ(top.Color(), 0xFF00FF00u);
       }},
      {"<w:tblBorders><w:left w:val=\"single\" w:sz=\"-8\" w:space=\"-3\"/></w:tblBorders>",
       [](const TdxTableProperties& P) {
         EXPECT_EQ(P.Borders()->LeftBorder()->Width(), 0);  // clamped, the file kept
         EXPECT_EQ(P.Borders()->LeftBorder()->Offset(), 0);
       }},
      {"<w:tblpPr w:tblpY=\"0\" w:vertAnchor=\"text\"/>",
       [](const TdxTableProperties& P) {
         const TdxTableFloatingPosition& position = *P.FloatingPosition();
         // The presence of tblpPr makes the table float, even though its only position is 0.
         EXPECT_EQ(position.TextWrapping(), TdxTextWrapping::Around);
         // The file's "text" anchor is the model's Paragraph anchor. The horizontal anchor is not
         // given in this fragment and comes out as Column.
         EXPECT_EQ(position.VerticalAnchor(), TdxVerticalAnchorTypes::Paragraph);
         EXPECT_EQ(position.HorizontalAnchor(), TdxHorizontalAnchorTypes::Column);
       }},
      {"<w:tblpPr w:tblpX=\"720\" w:tblpXSpec=\"right\" w:horzAnchor=\"column\" w:vertAnchor=\"margin\"/>",
       [this](const TdxTableProperties& P) {
         const TdxTableFloatingPosition& position = *P.FloatingPosition();
         // An offset and an alignment given together are both kept: tblpXSpec does not clear
         // tblpX.
         EXPECT_EQ(position.TableHorizontalPosition(), Twips(720));
         EXPECT_EQ(position.TextWrapping(), TdxTextWrapping::Around);
         EXPECT_EQ(position.HorizontalAlign(), TdxHorizontalAlignMode::Right);
       }},
  };
  for (const auto& [xml, check] : cases) {
    SCOPED_TRACE(xml);
    // The table is read afresh for each case, so a property set by one fragment cannot show up in
    // the check of the next.
    check(*ReadTable(xml).TableProperties());
  }
  // Read registers Grid at index 1. An id that is not registered falls back to index 0, and the
  // table is still read.
  EXPECT_EQ(ReadTable("<w:tblStyle w:val=\"Grid\"/>").StyleIndex(), 1);
  EXPECT_EQ(ReadTable("<w:tblStyle w:val=\"Unknown\"/>").StyleIndex(), 0);
}

// The same scheme for trPr: the fragment goes into the single row, and the check gets that row's
// properties.
TEST_F(DocxTableReading, RowPropertyElements) {
  using Check = std::function<void(const TdxTableRowProperties&)>;
  const std::vector<std::pair<std::string, Check>> cases = {
      {"<w:trHeight w:val=\"400\"/>",
       [this](const TdxTableRowProperties& P) {
         // Without w:hRule the height is a minimum; the next case shows that "exact" changes the
         // type.
         EXPECT_EQ(P.Height()->Type(), TdxHeightUnitType::Minimum);
         EXPECT_EQ(P.Height()->Value(), Twips(400));
       }},
      {"<w:trHeight w:val=\"400\" w:hRule=\"exact\"/>",
       [](const TdxTableRowProperties& P) { EXPECT_EQ(P.Height()->Type(), TdxHeightUnitType::Exact); }},
      {"<w:trHeight w:val=\"-300\"/>",
       [](const TdxTableRowProperties& P) { EXPECT_EQ(P.Height()->Value(), 0); }},
      {"<w:gridBefore w:val=\"-1\"/>",
       [](const TdxTableRowProperties& P) {
         // The negative count is clamped to 0, yet the property counts as set. That differs from a
         // negative band size on a table, which leaves its property unset.
         EXPECT_TRUE(P.UseGridBefore());
         EXPECT_EQ(P.GridBefore(), 0);
       }},
      {"<w:cantSplit/><w:tblHeader w:val=\"true\"/><w:hidden w:val=\"0\"/>",
       [](const TdxTableRowProperties& P) {
         // An on/off element without w:val means true, as for cantSplit.
         EXPECT_TRUE(P.CantSplit());
         EXPECT_TRUE(P.Header());
         EXPECT_FALSE(P.HideCellMark());
         // An explicit "0" is not the same as an absent element: the value is false, but the use
         // flag is on.
         EXPECT_TRUE(P.UseHideCellMark());
       }},
      {"<w:jc w:val=\"right\"/><w:cnfStyle w:val=\"garbage\"/>",
       [](const TdxTableRowProperties& P) {
         // The unreadable cnfStyle behind jc neither fails the row nor disturbs the alignment read
         // before it.
         EXPECT_EQ(P.TableRowAlignment(), TdxRichEditTableRowAlignment::Right);
       }},
      {"<w:wBefore w:w=\"100\" w:type=\"dxa\"/><w:tblCellSpacing w:w=\"20\" w:type=\"dxa\"/>",
       [this](const TdxTableRowProperties& P) {
         EXPECT_EQ(P.WidthBefore()->Value(), Twips(100));
         EXPECT_EQ(P.CellSpacing()->Value(), Twips(20));
       }},
  };
  for (const auto& [xml, check] : cases) {
    SCOPED_TRACE(xml);
    // The empty first argument leaves the table without properties of its own.
    check(*ReadTable("", xml).FirstRow()->Properties());
  }
}

// The same scheme for tcPr, checked on the only cell of the only row.
TEST_F(DocxTableReading, CellPropertyElements) {
  using Check = std::function<void(const TdxTableCellProperties&)>;
  using Part = TdxRichEditConditionalTableStyleFormattingType;
  // A span below 1 reads as 1. Of two shd elements the first one wins: the fill stays 0000FF
  // although FF0000 follows.
  const std::vector<std::pair<std::string, Check>> cases = {
      {"<w:gridSpan w:val=\"0\"/>", [](const TdxTableCellProperties& P) { EXPECT_EQ(P.ColumnSpan(), 1); }},
      {"<w:gridSpan w:val=\"-3\"/>", [](const TdxTableCellProperties& P) { EXPECT_EQ(P.ColumnSpan(), 1); }},
      {"<w:tcW w:w=\"-5\" w:type=\"dxa\"/>",
       [](const TdxTableCellProperties& P) {
         EXPECT_EQ(P.PreferredWidth()->Type(), TdxWidthUnitType::Auto);
       }},
      {"<w:tcW w:w=\"2000\"/>",
       [](const TdxTableCellProperties& P) {
         // A width without w:type is of type Auto, but its number is still stored, as written and
         // unconverted.
         EXPECT_EQ(P.PreferredWidth()->Type(), TdxWidthUnitType::Auto);
         EXPECT_EQ(P.PreferredWidth()->Value(), 2000);
       }},
      {"<w:shd w:val=\"clear\" w:fill=\"0000FF\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       [](const TdxTableCellProperties& P) { EXPECT_EQ(P.BackgroundColor(), 0xFF0000FFu); }},
      {"<w:noWrap/><w:tcFitText w:val=\"off\"/><w:hideMark/>",
       [](const TdxTableCellProperties& P) {
         EXPECT_TRUE(P.NoWrap());
         EXPECT_FALSE(P.FitText());
         // tcFitText with "off" is an explicit false, so the use flag is set here as well.
         EXPECT_TRUE(P.UseFitText());
         EXPECT_TRUE(P.HideCellMark());
       }},
      {"<w:textDirection w:val=\"btLr\"/><w:vAlign w:val=\"center\"/>",
       [](const TdxTableCellProperties& P) {
         EXPECT_EQ(P.TextDirection(), TdxTextDirection::BottomToTopLeftToRight);
         EXPECT_EQ(P.VerticalAlignment(), TdxVerticalAlignment::Center);
       }},
      {"<w:cnfStyle w:val=\"100000000001\"/>",
       [](const TdxTableCellProperties& P) {
         // The text is a binary number with the highest bit first. Of the 12 digits, the first is
         // bit 11, FirstRow, and the last is bit 0, BottomLeftCell.
         EXPECT_EQ(P.CellConditionalFormatting(),
                   (TdxRichEditConditionalTableStyleFormattingTypes{Part::FirstRow, Part::BottomLeftCell}));
       }},
      // A damaged hint is ignored; the cell keeps its default parts.
      {"<w:cnfStyle w:val=\"10x1\"/>",
       [](const TdxTableCellProperties& P) { EXPECT_FALSE(P.UseCellConditionalFormatting()); }},
      {"<w:tcBorders><w:top w:val=\"none\"/></w:tcBorders>",
       [](const TdxTableCellProperties& P) { EXPECT_FALSE(P.Borders()->UseTopBorder()); }},
      {"<w:tcBorders><w:top w:val=\"nil\"/><w:tl2br w:val=\"double\" w:sz=\"8\"/></w:tcBorders>",
       [](const TdxTableCellProperties& P) {
         // Here "nil" sets the border explicitly to no line, whereas "none" in the case before
         // leaves the border unset.
         EXPECT_TRUE(P.Borders()->UseTopBorder());
         EXPECT_EQ(P.Borders()->TopBorder()->Style(), TdxBorderLineStyle::None);
         EXPECT_EQ(P.Borders()->TopLeftDiagonalBorder()->Style(), TdxBorderLineStyle::Double);
       }},
  };
  for (const auto& [xml, check] : cases) {
    SCOPED_TRACE(xml);
    check(*ReadTable("", "", xml).FirstRow()->FirstCell()->Properties());
  }
}

// Calls the parser directly. Its result has two empty-looking outcomes that must be kept apart: a
// set without parts, for a readable number that names none, and no value at all, for text it
// cannot read.
TEST(DocxTableConditionalBits, BinaryTextToParts) {
  using Part = TdxRichEditConditionalTableStyleFormattingType;
  EXPECT_EQ(ParseConditionalFormattingBits(u"1"),
            (TdxRichEditConditionalTableStyleFormattingTypes{Part::BottomLeftCell}));
  // Thirteen digits put the 1 at bit 12, the highest part.
  EXPECT_EQ(ParseConditionalFormattingBits(u"1000000000000"),
            (TdxRichEditConditionalTableStyleFormattingTypes{Part::WholeTable}));
  // Bits past the last part name nothing; past 32 bits the value does not fit.
  EXPECT_EQ(ParseConditionalFormattingBits(u"10000000000000000"),
            TdxRichEditConditionalTableStyleFormattingTypes{});
  // A 1 followed by 32 zeros is 33 digits, so the set bit would be bit 32, one past the last that
  // fits.
  EXPECT_FALSE(ParseConditionalFormattingBits(u"1" + String(32, u'0')).has_value());
  // One digit other than 0 or 1 makes the whole text unreadable; the digits before it are not
  // used.
  EXPECT_FALSE(ParseConditionalFormattingBits(u"012").has_value());
}

TEST_F(DocxTableReading, CellsHoldTheirParagraphsInXmlOrder) {
  Read("<w:p><w:r><w:t>before</w:t></w:r></w:p>" + kTwoByTwo + "<w:p><w:r><w:t>after</w:t></w:r></w:p>");
  ASSERT_EQ(Tables().Count(), 1);
  const TdxTable& table = *Tables().First();
  ASSERT_EQ(table.Rows()->Count(), 2);
  // Paragraph 0 is "before", so the cells start at 1 and take one paragraph each, row by row: a is
  // 1, b 2, c 3, d 4.
  int32_t paragraph = 1;
  for (const TdxTableRow* row : *table.Rows()) {
    ASSERT_EQ(row->Cells()->Count(), 2);
    for (const TdxTableCell* cell : *row->Cells()) {
      EXPECT_EQ(cell->StartParagraphIndex(), paragraph);
      EXPECT_EQ(cell->EndParagraphIndex(), paragraph);
      ++paragraph;
    }
  }
  // The body goes on after the table, so there is no extra empty paragraph at the end.
  EXPECT_EQ(Texts(), (std::vector<String>{u"before", u"a", u"b", u"c", u"d", u"after"}));
  // The manager finds a cell by paragraph index: 3 is "c", the first cell of the second row.
  EXPECT_EQ(Main().TableCellsManager()->GetCell(3), table.Rows()->Items(1)->FirstCell());
}

TEST_F(DocxTableReading, TablesNotAllowedGiveTheirParagraphs) {
  // The setting is made before reading, as the importer has to drop the table structure while it
  // keeps the text.
  FModel.DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  Read("<w:tbl>" + Grid({1000, 1000}) + "<w:tr>" + TableCell("a") +
       "<w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:tbl><w:tr>" + TableCell("n") +
       "</w:tr></w:tbl><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr><w:tr>" + TableCell("c") +
       TableCell("d") + "</w:tr></w:tbl>");
  EXPECT_EQ(Tables().Count(), 0);
  // The nested table's "n" stands before "b", as in the XML. With no table created, no empty
  // paragraph is added at the end.
  EXPECT_EQ(Texts(), (std::vector<String>{u"a", u"n", u"b", u"c", u"d"}));
}

TEST_F(DocxTableReading, NestedTableRecordsItsCell) {
  // The outer cell ends with its nested table: it gets a paragraph of its own after it.
  Read("<w:tbl>" + Grid({3000}) + "<w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p><w:tbl>" + Grid({1000}) +
       "<w:tr>" + TableCell("in1") + "</w:tr><w:tr>" + TableCell("in2") +
       "</w:tr></w:tbl></w:tc></w:tr><w:tr>" + TableCell("y") + "</w:tr></w:tbl>");
  ASSERT_EQ(Tables().Count(), 2);
  // Tables are listed in the order they open, so the outer one is first although it is finished
  // last.
  const TdxTable& outer = *Tables().GetTable(0);
  const TdxTable& inner = *Tables().GetTable(1);
  const TdxTableCell* outerCell = outer.FirstRow()->FirstCell();
  EXPECT_EQ(inner.ParentCell(), outerCell);
  // Levels count from 0 for a table in the body.
  EXPECT_EQ(inner.NestedLevel(), 1);
  // By index: x 0, in1 1, in2 2, the paragraph added to close the outer cell 3, y 4, and the one
  // behind the outer table 5.
  EXPECT_EQ(Texts(), (std::vector<String>{u"x", u"in1", u"in2", u"", u"y", u""}));
  EXPECT_EQ(outerCell->StartParagraphIndex(), 0);
  // The outer cell's range runs from 0 to 3 and so includes the paragraphs of the nested table's
  // cells.
  EXPECT_EQ(outerCell->EndParagraphIndex(), 3);
  EXPECT_EQ(inner.FirstRow()->FirstCell()->StartParagraphIndex(), 1);
  // Paragraph 2 lies within both the outer cell and "in2"; the lookup must give the innermost
  // cell.
  EXPECT_EQ(Main().TableCellsManager()->GetCell(2), inner.LastRow()->FirstCell());
  // Paragraph 3 lies behind the nested table, so the lookup is back at the outer cell.
  EXPECT_EQ(Main().TableCellsManager()->GetCell(3), outerCell);
}

TEST_F(DocxTableReading, MendsOfMalformedTables) {
  // A cell without a paragraph gets an empty one; a row without cells and a table without rows go.
  Read("<w:tbl><w:tr><w:tc/><w:tc><w:tcPr/></w:tc></w:tr><w:tr/></w:tbl><w:tbl><w:tblPr/></w:tbl>");
  ASSERT_EQ(Tables().Count(), 1);
  const TdxTable& table = *Tables().First();
  // The empty second w:tr is gone, while the first row keeps both cells, whether or not they had a
  // tcPr.
  ASSERT_EQ(table.Rows()->Count(), 1);
  EXPECT_EQ(table.FirstRow()->FirstCell()->EndParagraphIndex(), 0);
  EXPECT_EQ(table.FirstRow()->LastCell()->StartParagraphIndex(), 1);
  EXPECT_EQ(table.FirstRow()->LastCell()->EndParagraphIndex(), 1);
  // Two paragraphs were made for the cells, and the third follows the table. The dropped row and
  // the dropped table leave no paragraph.
  EXPECT_EQ(Texts(), (std::vector<String>{u"", u"", u""}));
}

TEST_F(DocxTableReading, SpansStayWithinTheGrid) {
  // A grid column without a width is 0 wide; spans past the grid are clipped, each cell keeps one.
  Read("<w:tbl><w:tblGrid><w:gridCol/><w:gridCol w:w=\"500\"/><w:gridCol w:w=\"700\"/></w:tblGrid><w:tr>" +
       TableCell("a", "<w:gridSpan w:val=\"2000000000\"/>") + TableCell("b") + "</w:tr><w:tr>" +
       TableCell("c") + TableCell("d") + TableCell("e") + TableCell("f") + "</w:tr></w:tbl>");
  const TdxTable& table = *Tables().First();
  // The grid has 3 columns and "b" needs one, so the span of two billion is cut to 3 - 1 = 2.
  EXPECT_EQ(table.FirstRow()->FirstCell()->ColumnSpan(), 2);
  EXPECT_EQ(table.FirstRow()->LastCell()->ColumnSpan(), 1);
  // Four cells on a grid of three columns: no cell can go below a span of 1, so this row reaches
  // column 4.
  for (const TdxTableCell* cell : *table.LastRow()->Cells()) EXPECT_EQ(cell->ColumnSpan(), 1);
  // Rows end at one grid column.
  EXPECT_EQ(table.FirstRow()->GridAfter(), 1);
  EXPECT_EQ(table.LastRow()->GridAfter(), 0);

  Read(
      "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid><w:gridCol/><w:gridCol "
      "w:w=\"500\"/><w:gridCol w:w=\"-700\"/></w:tblGrid><w:tr>" +
      TableCell("a", "<w:gridSpan w:val=\"2\"/>") + TableCell("b") + "</w:tr></w:tbl>");
  const TdxTableRow& row = *Tables().First()->FirstRow();
  // In a fixed layout a cell without a width gets the sum of the columns it spans: 0 for the
  // column without a width plus 500.
  EXPECT_EQ(row.FirstCell()->Properties()->PreferredWidth()->Value(), 500);
  EXPECT_EQ(row.LastCell()->Properties()->PreferredWidth()->Value(), 0);  // a negative column is 0 wide
}

TEST_F(DocxTableReading, FixedLayoutCellsTakeTheirGridWidths) {
  const std::string fixed = "<w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr>" + Grid({1000, 2000, 3000});
  // The second row skips two columns with gridBefore, so "c" stands in the third. The second table
  // has no fixed layout and serves as the contrast.
  Read("<w:tbl>" + fixed + "<w:tr>" + TableCell("a", "<w:gridSpan w:val=\"2\"/>") + TableCell("b") +
       "</w:tr><w:tr><w:trPr><w:gridBefore w:val=\"2\"/></w:trPr>" +
       TableCell("c", "<w:tcW w:w=\"50\" w:type=\"dxa\"/>") + "</w:tr></w:tbl>" + "<w:tbl>" +
       Grid({1000, 2000}) + "<w:tr>" + TableCell("d") + "</w:tr></w:tbl>");
  const TdxTable& table = *Tables().GetTable(0);
  // Takes type and value together, since a right number with the wrong unit would be a wrong
  // width.
  const auto width = [](const TdxTableCell* ACell) {
    const TdxWidthUnit& own = *ACell->Properties()->PreferredWidth();
    return std::make_pair(own.Type(), own.Value());
  };
  // "a" spans two columns, 1000 + 2000 = 3000; "b" has the third column alone, also 3000.
  EXPECT_EQ(width(table.FirstRow()->FirstCell()), std::make_pair(TdxWidthUnitType::ModelUnits, 3000));
  EXPECT_EQ(width(table.FirstRow()->LastCell()), std::make_pair(TdxWidthUnitType::ModelUnits, 3000));
  // A cell with its own width keeps it.
  EXPECT_EQ(width(table.LastRow()->FirstCell()), std::make_pair(TdxWidthUnitType::ModelUnits, Twips(50)));
  // An auto-layout table keeps its cells' widths unset.
  EXPECT_EQ(width(Tables().GetTable(1)->FirstRow()->FirstCell()), std::make_pair(TdxWidthUnitType::Nil, 0));
}

TEST_F(DocxTableReading, FixedLayoutRowWiderThanTheGrid) {
  Read("<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr>" + Grid({1000, 2000}) + "<w:tr>" +
       TableCell("a") + TableCell("b") + TableCell("c") + "</w:tr></w:tbl>");
  const TdxTableRow& row = *Tables().First()->FirstRow();
  // The surplus cell is not dropped; the checks below index all three, so the count is asserted
  // first.
  ASSERT_EQ(row.Cells()->Count(), 3);
  // Each cell keeps a column while there is one; the cell past the grid is 0 wide.
  EXPECT_EQ(row.Cells()->Items(0)->Properties()->PreferredWidth()->Value(), 1000);
  EXPECT_EQ(row.Cells()->Items(1)->Properties()->PreferredWidth()->Value(), 2000);
  EXPECT_EQ(row.Cells()->Items(2)->Properties()->PreferredWidth()->Value(), 0);
}

TEST_F(DocxTableReading, VerticalMergesKeepTheirCellsAndStates) {
  // An element with content keeps its attribute; one without val continues the merge.
  const std::string restart = "<w:vMerge w:val=\"restart\"></w:vMerge>", next = "<w:vMerge/>";
  // The first column is one merge over three rows and the second has no merges, so any state that
  // spills sideways shows.
  Read("<w:tbl>" + Grid({1000, 1000}) + "<w:tr>" + TableCell("a", restart) + TableCell("b") +
       "</w:tr><w:tr>" + TableCell("", next) + TableCell("c") + "</w:tr><w:tr>" + TableCell("", next) +
       TableCell("d") + "</w:tr></w:tbl>");
  const TdxTable& table = *Tables().First();
  ASSERT_EQ(table.Rows()->Count(), 3);
  // The reader keeps the continued cells as cells of their own and records the merge only as a
  // state on each.
  EXPECT_EQ(table.Rows()->Items(0)->FirstCell()->VerticalMerging(), TdxMergingState::Restart);
  EXPECT_EQ(table.Rows()->Items(1)->FirstCell()->VerticalMerging(), TdxMergingState::Continue);
  EXPECT_EQ(table.Rows()->Items(2)->FirstCell()->VerticalMerging(), TdxMergingState::Continue);
  for (const TdxTableRow* row : *table.Rows())
    EXPECT_EQ(row->LastCell()->VerticalMerging(), TdxMergingState::None);
}

TEST_F(DocxTableReading, MergeStatesThatCannotStandArePlain) {
  const std::string restart = "<w:vMerge w:val=\"restart\"/>", next = "<w:vMerge/>";
  // A Restart with nothing below, a Continue in the first row, a Restart in the last row, and a
  // Continue under a plain cell that a Continue follows (it starts the merge).
  Read("<w:tbl>" + Grid({1000, 1000}) + "<w:tr>" + TableCell("a", restart) + TableCell("b", next) +
       "</w:tr><w:tr>" + TableCell("c") + TableCell("d", next) + "</w:tr><w:tr>" + TableCell("e", restart) +
       TableCell("f", next) + "</w:tr></w:tbl>" + "<w:tbl><w:tr>" + TableCell("g", next) + "</w:tr></w:tbl>");
  const TdxTable& table = *Tables().GetTable(0);
  const auto state = [&](int32_t ARow, int32_t ACell) {
    return table.Rows()->Items(ARow)->Cells()->Items(ACell)->VerticalMerging();
  };
  // The cell below, "c", is plain, so the Restart has nothing to merge with.
  EXPECT_EQ(state(0, 0), TdxMergingState::None);
  // The first row has no cell above that could be continued.
  EXPECT_EQ(state(0, 1), TdxMergingState::None);
  // "b" above has become plain, but "f" below continues, so "d" turns into the start of a merge of
  // two cells.
  EXPECT_EQ(state(1, 1), TdxMergingState::Restart);
  // A Restart in the last row can have no continuation.
  EXPECT_EQ(state(2, 0), TdxMergingState::None);
  // Stays a Continue, now belonging to the merge that "d" starts.
  EXPECT_EQ(state(2, 1), TdxMergingState::Continue);
  // A one-row table continues nothing.
  EXPECT_EQ(Tables().GetTable(1)->FirstRow()->FirstCell()->VerticalMerging(), TdxMergingState::None);
}

// A row whose every cell continues a merge is a row of the table still, as other suites read it:
// its height adds to the merged cells', and what its cells hold (text, a nested table) stays in
// the document. In the middle of a table and as its last row.
TEST_F(DocxTableReading, RowsOfContinuedCellsStayWithTheirTextAndHeights) {
  const std::string restart = "<w:vMerge w:val=\"restart\"/>", next = "<w:vMerge/>";
  const auto height = [](int AValue) {
    return "<w:trPr><w:trHeight w:val=\"" + std::to_string(AValue) + "\"/></w:trPr>";
  };
  // A continued cell that holds a nested table and then an empty paragraph: content that would be
  // lost if the cell were folded into the one above.
  const std::string nested = "<w:tc><w:tcPr>" + next + "</w:tcPr><w:tbl>" + Grid({500}) + "<w:tr>" +
                             TableCell("n") + "</w:tr></w:tbl><w:p/></w:tc>";
  Read("<w:tbl>" + Grid({1000, 1000}) + "<w:tr>" + height(300) + TableCell("a", restart) +
       TableCell("b", restart) + "</w:tr><w:tr>" + height(200) + TableCell("x", next) + nested +
       "</w:tr><w:tr>" + TableCell("c", restart) + TableCell("d", restart) + "</w:tr><w:tr>" +
       TableCell("z", next) + TableCell("w", next) +
       "</w:tr></w:tbl><w:p><w:bookmarkStart w:id=\"1\" w:name=\"after\"/><w:r><w:t>e</w:t></w:r>"
       "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:r><w:t>f</w:t></w:r></w:p>");
  ASSERT_EQ(Tables().Count(), 2);
  const TdxTable& table = *Tables().First();
  ASSERT_EQ(table.Rows()->Count(), 4);
  // The empty text after "n" is the paragraph that closes the cell with the nested table. "e" and
  // "f" follow the table, so no paragraph has to be added.
  EXPECT_EQ(Texts(), (std::vector<String>{u"a", u"b", u"x", u"n", u"", u"c", u"d", u"z", u"w", u"e", u"f"}));
  EXPECT_EQ(table.Rows()->Items(0)->Height().Value(), Twips(300));
  EXPECT_EQ(table.Rows()->Items(1)->Height().Value(), Twips(200));
  // One state for each row: the Restart in the third row ends the first merge and begins a second
  // one.
  const TdxMergingState states[] = {TdxMergingState::Restart, TdxMergingState::Continue,
                                    TdxMergingState::Restart, TdxMergingState::Continue};
  for (int32_t r = 0; r < 4; ++r)
    for (const TdxTableCell* cell : *table.Rows()->Items(r)->Cells())
      EXPECT_EQ(cell->VerticalMerging(), states[r]) << r;
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(0);
  // The bookmark lies behind the table, so it would cover other text if the positions counted for
  // the merged rows did not match their contents.
  EXPECT_EQ(Main().GetPlainText(bookmark.Start(), bookmark.End() - bookmark.Start()), u"e");
}

TEST_F(DocxTableReading, WrappedRowsAndCellsAreRead) {
  // Content controls and custom XML wrappers stand around a row, a cell and a paragraph in turn.
  // The readers must look through each to the content, and past the bookmarkStart without
  // attributes between the rows.
  Read("<w:tbl>" + Grid({1000, 1000}) + "<w:sdt><w:sdtPr/><w:sdtContent><w:tr>" + TableCell("a") +
       "<w:customXml>" + TableCell("b") +
       "</w:customXml></w:tr></w:sdtContent></w:sdt><w:bookmarkStart/><w:tr>" +
       "<w:tc><w:sdt><w:sdtContent><w:p><w:r><w:t>c</w:t></w:r></w:p></w:sdtContent></w:sdt></w:tc></w:tr></"
       "w:tbl>");
  const TdxTable& table = *Tables().First();
  ASSERT_EQ(table.Rows()->Count(), 2);
  EXPECT_EQ(table.FirstRow()->Cells()->Count(), 2);
  // "c" is paragraph 2, after "a" and "b". The wrapped paragraph counts as the cell's own, so no
  // empty one is added to the cell.
  EXPECT_EQ(table.LastRow()->FirstCell()->EndParagraphIndex(), 2);
  EXPECT_EQ(Texts(), (std::vector<String>{u"a", u"b", u"c", u""}));
}

TEST_F(DocxTableReading, CellsReadBookmarksWithTheStoryDestinations) {
  // Both bookmark marks are children of the cell and lie outside its paragraph, so the cell's own
  // reader has to handle them.
  Read("<w:tbl>" + Grid({1000}) +
       "<w:tr><w:tc><w:bookmarkStart w:id=\"1\" w:name=\"cell\"/>"
       "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:bookmarkEnd w:id=\"1\"/></w:tc></w:tr></w:tbl>");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(0);
  EXPECT_EQ(bookmark.Name(), u"cell");
  EXPECT_EQ(bookmark.Start(), 0);
  // "ab" takes positions 0 and 1 and the paragraph mark 2, so a mark after the paragraph is at 3.
  EXPECT_EQ(bookmark.End(), 3);  // after the cell's paragraph mark
}

// Tables nested n deep, each cell holding the next table and a paragraph after it.
std::string NestedTables(int32_t ADepth) {
  std::string open, close;
  // One opening group is 19 characters, so 24 a level is enough to build the text without growing
  // it, even for 100000 levels.
  open.reserve(static_cast<size_t>(ADepth) * 24);
  for (int32_t i = 0; i < ADepth; ++i) open += "<w:tbl><w:tr><w:tc>";
  // The paragraph comes after the nested table, so each cell already ends with one and needs no
  // mending.
  for (int32_t i = 0; i < ADepth; ++i) close += "<w:p/></w:tc></w:tr></w:tbl>";
  return open + close;
}

TEST_F(DocxTableReading, DeepNestingIsReadUpToTheLimit) {
  Read(NestedTables(MaxTableNestingLevel));
  ASSERT_EQ(Tables().Count(), MaxTableNestingLevel);
  // Levels start at 0, so the deepest of the allowed tables is one below the limit.
  EXPECT_EQ(Tables().Last()->NestedLevel(), MaxTableNestingLevel - 1);
  // Tables are listed from the outside in, so the parent cell belongs to the last but one.
  EXPECT_EQ(Tables().Last()->ParentCell(),
            Tables().GetTable(MaxTableNestingLevel - 2)->FirstRow()->FirstCell());
}

TEST_F(DocxTableReading, HostileNestingFailsAndKeepsTheDocument) {
  // A document is loaded first, so that there is something a failed read could damage.
  Read("<w:p><w:r><w:t>kept</w:t></w:r></w:p>" + kTwoByTwo);
  // The first depth tests the exact edge of the limit; the second is a file far beyond it, which
  // must fail in the same way.
  for (const int32_t depth : {MaxTableNestingLevel + 1, 100000}) {
    SCOPED_TRACE(depth);
    EXPECT_INVALID_DOCX(Read(NestedTables(depth)));
    EXPECT_EQ(Tables().Count(), 1);
    // Neither the tables nor the text of the failed file may reach the model; the first document
    // is still whole.
    EXPECT_EQ(Texts(), (std::vector<String>{u"kept", u"a", u"b", u"c", u"d", u""}));
  }
  // The limit holds for the nesting in the file, so it applies even when no tables would be
  // created.
  FModel.DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  EXPECT_INVALID_DOCX(Read(NestedTables(MaxTableNestingLevel + 1)));
  // The table read before the capability was switched off is still there, as the failed read
  // replaced nothing.
  EXPECT_EQ(Tables().Count(), 1);
}

// Numbers out of range are mended, as other tests show, but text that is no number, or no on/off
// word, rejects the file.
TEST_F(DocxTableReading, BadNumbersFailTheFile) {
  Read(kTwoByTwo);
  // "wide" is not a column width, and "yes" is not among the values an on/off attribute takes.
  for (const char* body :
       {"<w:tbl><w:tblGrid><w:gridCol w:w=\"wide\"/></w:tblGrid></w:tbl>",
        "<w:tbl><w:tr><w:tc><w:tcPr><w:noWrap w:val=\"yes\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>"}) {
    SCOPED_TRACE(body);
    EXPECT_INVALID_DOCX(Read(body));
    EXPECT_EQ(Tables().Count(), 1);
  }
}

// A package of the main part and the relation that names it.
std::vector<uint8_t> TablePackage(const std::string& ABody) {
  const auto bytes = [](const std::string& AText) {
    return std::vector<uint8_t>(AText.begin(), AText.end());
  };
  platform::MemoryStream target;
  platform::ZipWriter zip(target);
  // The loader finds the main part by this relation, so its target has to match the name of the
  // entry added below.
  zip.Add(u"_rels/.rels",
          bytes("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
  zip.Add(u"word/document.xml", bytes(kTableTestRoot + ABody + kTableTestEnd));
  // A zip archive ends with its directory, so the bytes are complete only after Finish.
  zip.Finish();
  return target.Data();
}

// Runs the full load on a zipped package, with the checks of the base fixture. FImporter stays
// null here, and the Grid style that Read registers is not available.
class DocxTablePackages : public DocxTableReading {
 protected:
  // gtest calls this once, before the suite's first test; the formats have to be registered before
  // a package is loaded.
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeOpenXmlImportFormat();
  }
  void Load(const std::string& ABody) {
    platform::MemoryStream stream(TablePackage(ABody));
    LoadDocumentOpenXmlContent(FModel, stream);
  }
};

TEST_F(DocxTablePackages, LoadedPackagesHaveTheirTables) {
  Load(kTwoByTwo);
  ASSERT_EQ(Tables().Count(), 1);
  EXPECT_EQ(Tables().First()->Rows()->Count(), 2);
  // The same package is loaded again into the same model, so the tables of the first load must go
  // and only the paragraphs remain.
  FModel.DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  Load(kTwoByTwo);
  EXPECT_EQ(Tables().Count(), 0);
  EXPECT_EQ(Texts(), (std::vector<String>{u"a", u"b", u"c", u"d"}));
}

TEST_F(DocxTablePackages, HundredThousandNestedTablesFailTheLoad) {
  Load("<w:p><w:r><w:t>kept</w:t></w:r></w:p>" + kTwoByTwo);
  // The exception must come through the package loader with the same message as from the direct
  // read, and again leave the loaded document alone.
  EXPECT_INVALID_DOCX(Load(NestedTables(100000)));
  EXPECT_EQ(Tables().Count(), 1);
  EXPECT_EQ(Texts(), (std::vector<String>{u"kept", u"a", u"b", u"c", u"d", u""}));
}

// Percents beyond what the format gives a table (600) or a cell or the room before or after a row
// (100) are read as that limit, and the table lays out.
TEST_F(DocxTablePackages, PercentWidthsAreHeldToTheFormatsLimits) {
  // The largest 32-bit number, far above each limit, so an unclamped value could also overflow in
  // the layout's arithmetic.
  const std::string big = "w:w=\"2147483647\" w:type=\"pct\"";
  Load("<w:tbl><w:tblPr><w:tblW " + big + "/></w:tblPr>" + Grid({1000, 1000}) + "<w:tr><w:trPr><w:wBefore " +
       big + "/><w:wAfter w:w=\"-7\" w:type=\"pct\"/></w:trPr>" + TableCell("a", "<w:tcW " + big + "/>") +
       TableCell("b", "<w:tcW w:w=\"2500\" w:type=\"pct\"/>") + "</w:tr></w:tbl><w:p/>");
  ASSERT_EQ(Tables().Count(), 1);
  const TdxTable& table = *Tables().First();
  const TdxTableRow& row = *table.FirstRow();
  // Widths are in fiftieths of a percent: 600 * 50 = 30000 for the table, and 100 * 50 = 5000 for
  // a cell or the room beside a row.
  EXPECT_EQ(table.PreferredWidth().Value(), 30000);
  EXPECT_EQ(row.WidthBefore().Value(), 5000);
  // A negative width after the row is raised to 0.
  EXPECT_EQ(row.WidthAfter().Value(), 0);
  EXPECT_EQ(row.Cells()->Items(0)->PreferredWidth().Value(), 5000);
  // 2500 / 50 = 50 percent is within the limit and stays as it is.
  EXPECT_EQ(row.Cells()->Items(1)->PreferredWidth().Value(), 2500);
  EXPECT_EQ(row.Cells()->Items(0)->PreferredWidth().Type(), TdxWidthUnitType::FiftiethsOfPercent);
  EXPECT_GE(LayOutLoadedDocument(FModel), 1);
}

}  // namespace
