#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/InputCuts.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfTableConversion.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/formats/rtf/RtfTableReader.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace {

std::string TablesWrite(TdxDocumentModel& AModel) { return TdxRtfExporter(&AModel, nullptr).ExportToBytes(); }

void TablesRead(TdxDocumentModel& AModel, const std::string& ARtf,
                TdxRtfDocumentImporterOptions* AOptions = nullptr) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream, AOptions);
}

TdxPieceTable& Main(TdxDocumentModel& AModel) {
  return static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
}

std::string ParagraphText(TdxPieceTable& APieceTable, int32_t AIndex) {
  const TdxSimpleParagraph& paragraph = *APieceTable.Paragraphs()->GetItem(AIndex);
  return platform::ToUtf8(APieceTable.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1));
}

std::string CellText(const TdxTableCell& ACell) {
  std::string result;
  auto& pieceTable = *ACell.PieceTable();
  for (int32_t p = ACell.StartParagraphIndex(); p <= ACell.EndParagraphIndex(); ++p)
    result += (p > ACell.StartParagraphIndex() ? "|" : "") + ParagraphText(pieceTable, p);
  return result;
}

int LookBits(TdxRichEditTableLookTypes ALook) {
  int result = 0;
  for (int i = 0; i < 6; ++i)
    if (ALook.Contains(static_cast<TdxRichEditTableLookType>(i))) result |= 1 << i;
  return result;
}

std::string Unit(const TdxWidthUnit& AUnit) {
  return std::to_string(static_cast<int>(AUnit.Type())) + ":" + std::to_string(AUnit.Value());
}
// No border, whether unset (Nil) or set to none, reads as "-".
std::string Border(const TdxBorderInfo& ABorder) {
  if (ABorder.Style() == TdxBorderLineStyle::Nil || ABorder.Style() == TdxBorderLineStyle::None) return "-";
  return std::to_string(static_cast<int>(ABorder.Style())) + "/" + std::to_string(ABorder.Width()) + "/" +
         std::to_string(ABorder.Color());
}

// Everything a table shows that the files carry, as text: equal snapshots mean equal tables.
std::string TablesSnapshot(TdxDocumentModel& AModel) {
  TdxPieceTable& pieceTable = Main(AModel);
  std::ostringstream out;
  for (int32_t p = 0; p < pieceTable.Paragraphs()->Count(); ++p) out << ParagraphText(pieceTable, p) << "\n";
  const TdxTableCollection& tables = *pieceTable.Tables();
  for (int32_t t = 0; t < tables.Count(); ++t) {
    TdxTable& table = *tables[t];
    const TdxTableFloatingPosition& floating = *table.TableProperties()->FloatingPosition();
    out << "table level " << table.NestedLevel() << " layout " << static_cast<int>(table.TableLayout())
        << " indent " << Unit(table.TableIndent()) << " width " << Unit(table.PreferredWidth()) << " look "
        << LookBits(table.TableLook()) << " spacing " << Unit(table.CellSpacing());
    if (floating.TextWrapping() == TdxTextWrapping::Around)
      out << " floats " << floating.TableHorizontalPosition() << "," << floating.TableVerticalPosition()
          << " " << static_cast<int>(floating.HorizontalAnchor())
          << static_cast<int>(floating.VerticalAnchor()) << static_cast<int>(floating.HorizontalAlign())
          << static_cast<int>(floating.VerticalAlign()) << " " << floating.LeftFromText() << ","
          << floating.TopFromText();
    out << " borders " << Border(table.GetActualTopBorder()) << " "
        << Border(table.GetActualInsideVerticalBorder()) << "\n";
    for (TdxTableRow* row : *table.Rows()) {
      out << " row before " << row->GridBefore() << " after " << row->GridAfter() << " height "
          << static_cast<int>(row->Height().Type()) << ":" << row->Height().Value() << " header "
          << row->Header() << " keep " << row->CantSplit() << " align "
          << static_cast<int>(row->TableRowAlignment()) << "\n";
      for (TdxTableCell* cell : *row->Cells()) {
        const TdxTableCellProperties& properties = *cell->Properties();
        out << "  cell [" << CellText(*cell) << "] span " << cell->ColumnSpan() << " vmerge "
            << static_cast<int>(cell->VerticalMerging()) << " width " << Unit(cell->PreferredWidth())
            << " valign " << static_cast<int>(cell->VerticalAlignment()) << " shading "
            << static_cast<int>(cell->Shading()) << " back " << cell->BackgroundColor() << " dir "
            << static_cast<int>(cell->TextDirection()) << " nowrap " << cell->NoWrap() << " borders "
            << Border(cell->GetActualTopCellBorder()) << " " << Border(cell->GetActualBottomCellBorder())
            << " margins";
        if (properties.UseTopMargin()) out << " t" << Unit(*properties.CellMargins()->Top());
        if (properties.UseBottomMargin()) out << " b" << Unit(*properties.CellMargins()->Bottom());
        if (properties.UseRightMargin()) out << " r" << Unit(*properties.CellMargins()->Right());
        if (properties.UseLeftMargin()) out << " l" << Unit(*properties.CellMargins()->Left());
        out << "\n";
      }
    }
  }
  return out.str();
}

class RtfTablesTest : public ::testing::Test {
 public:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }
  void Load(const std::string& ARtf) { TablesRead(FModel, ARtf); }
  TdxTable& Table(int32_t AIndex = 0) { return *Main(FModel).Tables()->GetTable(AIndex); }
  TdxTableCell& Cell(int32_t ARow, int32_t ACell, int32_t ATable = 0) {
    return *Table(ATable).Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  void ExpectInvalid(const std::string& ARtf) {
    SCOPED_TRACE(ARtf);
    TablesRead(FModel, "{\\rtf1 kept}");
    EXPECT_THROW_MESSAGE(Load(ARtf), EdxRichEditArgumentException, u"Invalid RTF file");
    EXPECT_EQ(ParagraphText(Main(FModel), 0), "kept");
    EXPECT_EQ(Main(FModel).Tables()->Count(), 0);
  }

  TdxDocumentModel FModel;
};

// One table of one cell whose row, table and cell keywords are given.
std::string OneCell(const std::string& ARowKeywords, const std::string& ACellKeywords,
                    const std::string& AColors = "") {
  return "{\\rtf1" + AColors + "\\trowd" + ARowKeywords + ACellKeywords +
         "\\cellx1000\\pard\\intbl a\\cell\\row b}";
}

TEST_F(RtfTablesTest, KeywordsSetTheTableRowAndCellProperties) {
  struct Case {
    std::string Row, Cell;
    std::function<std::string(RtfTablesTest&)> Value;
    std::string Expected;
  };
  auto cell = [](RtfTablesTest& T) -> TdxTableCell& { return T.Cell(0, 0); };
  auto row = [](RtfTablesTest& T) -> TdxTableRow& { return *T.Table().Rows()->First(); };
  const std::string colors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  const std::vector<Case> cases = {
      // The cell's "l" keywords are its top margin, the "t" keywords its left one.
      {"", "\\clpadl120\\clpadfl3",
       [&](RtfTablesTest& T) { return Unit(*cell(T).Properties()->CellMargins()->Top()); }, "3:120"},
      {"", "\\clpadt120\\clpadft3",
       [&](RtfTablesTest& T) { return Unit(*cell(T).Properties()->CellMargins()->Left()); }, "3:120"},
      {"\\trpaddl108\\trpaddfl3", "", [](RtfTablesTest& T) { return Unit(T.Table().LeftMargin()); }, "3:108"},
      {"\\trspdl10\\trspdt20\\trspdfl3", "", [](RtfTablesTest& T) { return Unit(T.Table().CellSpacing()); },
       "3:20"},
      {"\\trrh-300", "",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(row(T).Height().Type())) + ":" +
                std::to_string(row(T).Height().Value());
       },
       "2:300"},
      {"\\trrh300", "",
       [&](RtfTablesTest& T) { return std::to_string(static_cast<int>(row(T).Height().Type())); }, "0"},
      {"\\trrh0", "",
       [&](RtfTablesTest& T) { return std::to_string(static_cast<int>(row(T).Height().Type())); }, "1"},
      {"", "\\clshdng2500",
       [&](RtfTablesTest& T) { return std::to_string(static_cast<int>(cell(T).Shading())); },
       std::to_string(static_cast<int>(TdxShadingPattern::Pct25))},
      {"", "\\clshdng2600",
       [&](RtfTablesTest& T) { return std::to_string(static_cast<int>(cell(T).Shading())); },
       std::to_string(static_cast<int>(TdxShadingPattern::Clear))},
      {"", "\\clbrdrb\\brdrs\\brdrw10\\brdrcf2",
       [&](RtfTablesTest& T) { return Border(cell(T).GetActualBottomCellBorder()); },
       "2/10/" + std::to_string(0xFF0000FFu)},
      {"", "\\clbrdrb\\brdrs\\brdrw10\\brdrw0",
       [&](RtfTablesTest& T) { return Border(cell(T).GetActualBottomCellBorder()); }, "2/1/0"},
      {"", "\\clbrdrb\\brdrw10\\brdrth",
       [&](RtfTablesTest& T) { return Border(cell(T).GetActualBottomCellBorder()); }, "2/20/0"},
      {"", "\\clbrdrt\\brdrs\\brdrw300",
       [&](RtfTablesTest& T) { return Border(cell(T).GetActualTopCellBorder()); }, "2/255/0"},
      {"", "\\clbrdrt\\brdrart90",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(cell(T).GetActualTopCellBorder().Style()));
       },
       std::to_string(static_cast<int>(TdxBorderLineStyle::MapPins))},
      {"", "\\clbrdrt\\brdrart1",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(cell(T).GetActualTopCellBorder().Style()));
       },
       std::to_string(static_cast<int>(TdxBorderLineStyle::Apples))},
      {"", "\\clbrdrt\\brdrart165",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(cell(T).GetActualTopCellBorder().Style()));
       },
       std::to_string(static_cast<int>(TdxBorderLineStyle::None))},
      // A description after "brdrnil" or after "cellx" reaches no border.
      {"", "\\clbrdrt\\brdrnil\\brdrs",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(cell(T).GetActualTopCellBorder().Style()));
       },
       std::to_string(static_cast<int>(TdxBorderLineStyle::Nil))},
      {"\\trautofit2", "",
       [](RtfTablesTest& T) { return std::to_string(static_cast<int>(T.Table().TableLayout())); }, "0"},
      {"\\trautofit1", "",
       [](RtfTablesTest& T) { return std::to_string(static_cast<int>(T.Table().TableLayout())); }, "1"},
      {"\\trautofit-1", "",
       [](RtfTablesTest& T) { return std::to_string(static_cast<int>(T.Table().TableLayout())); }, "1"},
      {"\\trautofit1\\trautofit", "",
       [](RtfTablesTest& T) { return std::to_string(static_cast<int>(T.Table().TableLayout())); }, "0"},
      {"\\trhdr0", "", [&](RtfTablesTest& T) { return std::to_string(row(T).Header()); }, "0"},
      {"\\trhdr", "", [&](RtfTablesTest& T) { return std::to_string(row(T).Header()); }, "1"},
      {"\\tbllkhdrrows0", "",
       [](RtfTablesTest& T) { return std::to_string(LookBits(T.Table().TableLook())); }, "1"},
      {"", "\\clvertalc\\cltxbtlr",
       [&](RtfTablesTest& T) {
         return std::to_string(static_cast<int>(cell(T).VerticalAlignment())) +
                std::to_string(static_cast<int>(cell(T).TextDirection()));
       },
       "23"},
      {"", "\\clcbpat2", [&](RtfTablesTest& T) { return std::to_string(cell(T).BackgroundColor()); },
       std::to_string(0xFF0000FFu)},
      // Three entries: indices 0 to 2; 3 is past the table.
      {"", "\\clcbpat3", [&](RtfTablesTest& T) { return std::to_string(cell(T).BackgroundColor()); }, "0"},
      {"\\tposx100\\tposy200", "",
       [](RtfTablesTest& T) { return std::to_string(T.Table().UseFloatingPosition()); }, "1"},
      {"\\tposx0\\tphcol\\tpvmrg", "",
       [](RtfTablesTest& T) { return std::to_string(T.Table().UseFloatingPosition()); }, "0"},
      {"\\tphpg", "", [](RtfTablesTest& T) { return std::to_string(T.Table().UseFloatingPosition()); }, "1"},
      {"", "\\clwWidth2500\\clftsWidth2", [&](RtfTablesTest& T) { return Unit(cell(T).PreferredWidth()); },
       "2:2500"},
      // Without a width of its own a cell gets its boundaries' distance.
      {"\\trleft100", "", [&](RtfTablesTest& T) { return Unit(cell(T).PreferredWidth()); }, "3:900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row + c.Cell);
    Load(OneCell(c.Row, c.Cell, colors));
    ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
    EXPECT_EQ(c.Value(*this), c.Expected);
  }
}

// Percents beyond what the format gives a table (600) or a cell or the room before or after a row
// (100), in either order of the unit and the value, are read as that limit, and the table lays
// out.
TEST_F(RtfTablesTest, PercentWidthsAreHeldToTheFormatsLimits) {
  const std::string big = "2147483647";
  const struct {
    std::string Row, Cell, Expected;
  } cases[] = {
      {"", "\\clftsWidth2\\clwWidth" + big, "cell 2:5000"},
      {"", "\\clwWidth" + big + "\\clftsWidth2", "cell 2:5000"},
      {"", "\\clftsWidth2\\clwWidth2500", "cell 2:2500"},
      {"\\trftsWidth2\\trwWidth" + big, "", "table 2:30000"},
      {"\\trftsWidthB2\\trwWidthB" + big + "\\trftsWidthA2\\trwWidthA" + big, "",
       "before 2:5000 after 2:5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row + c.Cell);
    Load(OneCell(c.Row, c.Cell));
    TdxTableRow& row = *Table().Rows()->Items(0);
    const std::string widths = "cell " + Unit(Cell(0, 0).PreferredWidth()) + " table " +
                               Unit(Table().PreferredWidth()) + " before " + Unit(row.WidthBefore()) +
                               " after " + Unit(row.WidthAfter());
    EXPECT_NE(widths.find(c.Expected), std::string::npos) << widths;
    EXPECT_GE(LayOutLoadedDocument(FModel), 1);
  }
}

// A cell spacing at the end of its type is read as the widest the table settings allow (22
// inches), and the table lays out: the layout doubles it around every cell.
TEST_F(RtfTablesTest, ACellSpacingIsHeldToTwentyTwoInches) {
  Load(OneCell("\\trspdl2147483647\\trspdfl3\\trspdt2147483647\\trspdft3", ""));
  const TdxWidthUnit& spacing = Table().Rows()->Items(0)->CellSpacing();
  EXPECT_EQ(Unit(spacing), "3:" + std::to_string(FModel.UnitConverter()->TwipsToModelUnits(31680)));
  EXPECT_GE(LayOutLoadedDocument(FModel), 1);
}

// A cell's or a table's padding at the end of its type is read as the DOCX reader reads one, 22
// inches, all a DOC file holds: our DOCX and DOC of the document then print as it did.
TEST_F(RtfTablesTest, APaddingIsHeldToTwentyTwoInchesAsFromDocxAndDoc) {
  const std::string largest = "3:" + std::to_string(FModel.UnitConverter()->TwipsToModelUnits(31680));
  const struct {
    const char *Row, *Cell;
    std::function<const TdxWidthUnit&(RtfTablesTest&)> Padding;
  } cases[] = {
      {"", "\\clpadl2147483647\\clpadfl3",
       [](RtfTablesTest& T) -> const TdxWidthUnit& {
         return *T.Cell(0, 0).Properties()->CellMargins()->Top();
       }},
      {"", "\\clpadb2147483647\\clpadfb3",
       [](RtfTablesTest& T) -> const TdxWidthUnit& {
         return *T.Cell(0, 0).Properties()->CellMargins()->Bottom();
       }},
      {"\\trpaddl2147483647\\trpaddfl3", "",
       [](RtfTablesTest& T) -> const TdxWidthUnit& { return T.Table().LeftMargin(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Row) + c.Cell);
    Load(OneCell(c.Row, c.Cell));
    EXPECT_EQ(Unit(c.Padding(*this)), largest);
    EXPECT_GE(LayOutLoadedDocument(FModel), 1);
  }
}

TEST_F(RtfTablesTest, SharedTablesMapShadingAndArtBordersBothWays) {
  EXPECT_EQ(GetShadingPattern(2500), TdxShadingPattern::Pct25);
  EXPECT_EQ(GetShadingPattern(2600), TdxShadingPattern::Clear);
  EXPECT_EQ(GetShadingPattern(10000), TdxShadingPattern::Solid);
  EXPECT_EQ(GetShadingValue(TdxShadingPattern::Pct87), 8750);
  EXPECT_EQ(GetShadingValue(TdxShadingPattern::DiagCross), 0);
  for (int32_t n = 1; n <= 164; ++n) EXPECT_EQ(LineStyleToBorderArt(BorderArtToLineStyle(n)), n) << n;
  EXPECT_EQ(BorderArtToLineStyle(91), TdxBorderLineStyle::MapleLeaf);
  EXPECT_EQ(BorderArtToLineStyle(137), TdxBorderLineStyle::StarsShadowed);
  EXPECT_EQ(BorderArtToLineStyle(0), TdxBorderLineStyle::None);
}

TEST_F(RtfTablesTest, ABorderDescriptionReachesTheParagraphAndTheCellBorderChosen) {
  Load("{\\rtf1\\trowd\\pard\\intbl\\brdrb\\clbrdrb\\brdrs\\brdrw20\\cellx1000 a\\cell\\row b}");
  EXPECT_EQ(Border(Cell(0, 0).GetActualBottomCellBorder()), "2/20/0");
  TdxSimpleParagraph& paragraph = *Main(FModel).Paragraphs()->GetItem(0);
  EXPECT_EQ(paragraph.MergedParagraphFormatting().BottomBorder().Style(), TdxBorderLineStyle::Single);
}

TEST_F(RtfTablesTest, RowsAndCellsCoverTheirParagraphs) {
  // Three cells under two boundaries: the first two become one cell from the first paragraph.
  Load("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell c\\cell\\row after}");
  ASSERT_EQ(Table().Rows()->First()->Cells()->Count(), 2);
  EXPECT_EQ(CellText(Cell(0, 0)), "a|b");
  EXPECT_EQ(CellText(Cell(0, 1)), "c");
  // A paragraph without "intbl" inside a row goes into the row's next cell.
  Load("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\pard b\\par\\pard\\intbl c\\cell\\row d}");
  EXPECT_EQ(CellText(Cell(0, 1)), "b|c");
  EXPECT_EQ(ParagraphText(Main(FModel), 3), "d");
  // Two rows, then plain text: one table of two rows; a table at the end keeps a paragraph after.
  Load("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\intbl b\\cell\\row}");
  EXPECT_EQ(Table().Rows()->Count(), 2);
  EXPECT_EQ(Main(FModel).Paragraphs()->Count(), 3);
}

TEST_F(RtfTablesTest, TheGridComesFromTheRoundedBoundariesOfAllRows) {
  TdxRtfTableReader reader;
  TdxRtfParagraphFormattingInfo inTable;
  inTable.FInTableParagraph = true;
  reader.OnTableRowDefaults();
  reader.RowProperties().FLeft = -108;
  reader.OnCellxProperty(1000);
  reader.OnEndCell(0, inTable);
  reader.OnEndRow(9000);
  ASSERT_EQ(reader.Tables().size(), 1u);
  TdxRtfTableConverter converter;
  converter.Prepare(reader.Tables(), 2, false);
  TdxRtfTable& table = *converter.PreparedTables()[0];
  // The indent is rounded as the row's left is: one column, no sliver before it.
  EXPECT_EQ(TdxRtfTableColumnsCalculator().Calculate(table, RoundRtfTableBoundary(table.FIndent)).Items(),
            (std::vector<int32_t>{-120, 960}));
  EXPECT_EQ(table.Rows()[0]->Properties().FGridBefore, 0);
  EXPECT_EQ(table.Rows()[0]->Properties().FGridAfter, 0);
  EXPECT_EQ(table.Rows()[0]->Cells()[0]->Properties().FColumnSpan, 1);
  // Equal boundaries are kept as often as one row repeats them.
  TdxRtfTableGrid a, b;
  a.Items() = {5, 5, 7};
  b.Items() = {3, 5};
  EXPECT_EQ(TdxRtfTableColumnsCalculator().MergeGrids(a, b).Items(), (std::vector<int32_t>{3, 5, 5, 7}));

  // Rows with other boundaries: the grid is their union; a short row gets columns after it.
  Load(
      "{\\rtf1\\trowd\\cellx1200\\cellx2400\\intbl a\\cell b\\cell\\row"
      "\\trowd\\cellx2400\\cellx3600\\intbl c\\cell d\\cell\\row e}");
  EXPECT_EQ(Cell(0, 0).ColumnSpan(), 1);
  EXPECT_EQ(Table().Rows()->First()->GridAfter(), 1);
  EXPECT_EQ(Unit(Table().Rows()->First()->WidthAfter()), "3:1200");
  EXPECT_EQ(Cell(1, 0).ColumnSpan(), 2);
  // Two cells at one boundary: the second has its own column of no width.
  Load("{\\rtf1\\trowd\\cellx1000\\cellx1000\\intbl a\\cell b\\cell\\row e}");
  EXPECT_EQ(Cell(0, 1).ColumnSpan(), 1);
  EXPECT_EQ(Unit(Cell(0, 1).PreferredWidth()), "3:0");
}

// A row that starts right of the table's leftmost row keeps the room between their left edges
// before its cells, as wide as a width before them that the file names: our DOC reader's rows of
// other left edges, written so, read back with the widths they had (a cell under that room, given
// none, came back 500 twips narrower and its text on more lines).
TEST_F(RtfTablesTest, ARowStartingRightOfTheOthersKeepsTheRoomBeforeIt) {
  const auto grid = [&](const std::string& AWidthBefore) {
    Load("{\\rtf1\\trowd\\trgaph108\\trleft392" + AWidthBefore +
         "\\clftsWidth3\\clwWidth1000\\cellx1392\\pard\\intbl a\\cell\\row"
         "\\trowd\\trgaph108\\trleft-108\\clftsWidth3\\clwWidth1500\\cellx1392\\pard\\intbl b b b b b "
         "b\\cell\\row"
         "\\pard end\\par}");
    EXPECT_EQ(Table().Rows()->First()->GridBefore(), 1);
    EXPECT_EQ(Unit(Table().Rows()->First()->WidthBefore()), "3:500");
    EXPECT_GE(LayOutLoadedDocument(FModel), 1);
    std::vector<int32_t> widths;
    const TdxTableGrid& columns = *Table().CachedTableLayoutInfo()->TableGrid();
    for (int32_t i = 0; i < columns.Columns().Count(); ++i) widths.push_back(columns.GetColumn(i)->Width());
    return widths;
  };
  const std::vector<int32_t> named = grid("\\trftsWidthB3\\trwWidthB500");
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(grid(""), named);
  // A width before of 0 that the row names is kept (our DOCX of a row of "w:wBefore" 0 reads so).
  Load(
      "{\\rtf1\\trowd\\trleft392\\trftsWidthB3\\cellx1392\\pard\\intbl a\\cell\\row"
      "\\trowd\\trleft-108\\cellx1392\\pard\\intbl b\\cell\\row\\pard end\\par}");
  EXPECT_EQ(Table().Rows()->First()->GridBefore(), 1);
  EXPECT_EQ(Unit(Table().Rows()->First()->WidthBefore()), "3:0");
}

// A table's indent is where its first cell's text starts. Rows that name their left edge put the
// first cell's border there and the text its margin (or half its border) further in; rows that
// name none start the text at the column's edge, as LibreOffice prints them. A table indent the
// file gives is kept. Written and read again, each table keeps its indent.
TEST_F(RtfTablesTest, ATablesIndentIsWhereItsFirstCellsTextStarts) {
  struct TCase {
    const char* Row;
    int32_t Indent;
  };
  const std::vector<TCase> cases = {
      {"", 0},
      {"\\trgaph108", 0},
      {"\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3", 0},
      {"\\trgaph50\\trpaddl200\\trpaddfl3", 0},
      {"\\trgaph108\\trleft-108", 0},
      {"\\trgaph108\\trleft0", 108},
      {"\\trleft500\\trpaddl200\\trpaddfl3", 700},
      {"\\trleft-300", -300},
      {"\\tblind300\\tblindtype3\\trgaph108", 300},
      {"\\tblind300\\tblindtype3\\trgaph108\\trleft-108", 300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Row);
    const std::string row = std::string("\\trowd") + c.Row + "\\cellx3000\\cellx6000";
    Load("{\\rtf1" + row + "\\pard\\intbl a\\cell b\\cell\\row" + row +
         "\\pard\\intbl c\\cell d\\cell\\row\\pard end\\par}");
    ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
    EXPECT_EQ(Unit(Table().TableIndent()), "3:" + std::to_string(c.Indent));
    // The second cell keeps the width its boundaries give.
    EXPECT_EQ(Unit(Cell(0, 1).PreferredWidth()), "3:3000");
    const std::string written = TablesWrite(FModel);
    Load(written);
    ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
    EXPECT_EQ(Unit(Table().TableIndent()), "3:" + std::to_string(c.Indent)) << written;
  }
  // A header's table alike.
  Load(
      "{\\rtf1{\\header\\trowd\\trpaddl108\\trpaddfl3\\cellx3000\\pard\\intbl h\\cell\\row\\pard\\par}"
      "body}");
  auto& header = static_cast<TdxPieceTable&>(
      *FModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  ASSERT_EQ(header.Tables()->Count(), 1);
  EXPECT_EQ(Unit(header.Tables()->First()->TableIndent()), "3:0");
}

// Rows that name other left edges ("trleft") start where they say: a row right of the table's
// leftmost edge keeps that distance before its first cell, its cells their widths; written and
// read again, alike.
TEST_F(RtfTablesTest, RowsStartingAtOtherLeftEdgesKeepTheRoomBeforeThem) {
  const auto row = [](const std::string& ALeft, const char* AFirst, const char* ASecond) {
    return "\\trowd\\trgaph108\\trleft" + ALeft + "\\cellx" + AFirst + "\\cellx" + ASecond;
  };
  Load("{\\rtf1" + row("0", "3000", "6000") + "\\pard\\intbl a\\cell b\\cell\\row" +
       row("1000", "3000", "6000") + "\\pard\\intbl c\\cell d\\cell\\row" + row("-500", "2000", "7000") +
       "\\pard\\intbl e\\cell f\\cell\\row\\pard end\\par}");
  const std::string expected =
      "before 3:500 cells 3:3000 3:3000\n"
      "before 3:1500 cells 3:2000 3:3000\n"
      "before 0 cells 3:2500 3:5000\n";
  const auto rows = [&] {
    std::string result;
    for (int32_t i = 0; i < Table().Rows()->Count(); ++i) {
      TdxTableRow& r = *Table().Rows()->Items(i);
      result += "before " + (r.GridBefore() > 0 ? Unit(r.WidthBefore()) : std::string("0")) + " cells";
      for (int32_t j = 0; j < r.Cells()->Count(); ++j) result += " " + Unit(Cell(i, j).PreferredWidth());
      result += "\n";
    }
    return result;
  };
  ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
  EXPECT_EQ(rows(), expected);
  const std::string written = TablesWrite(FModel);
  Load(written);
  ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
  EXPECT_EQ(rows(), expected) << written;
}

// A cell margin of another unit than twips (a DOCX cell's in percent, or of no width) lays out as
// none: written and read again it stays one that lays out as none, where it gave way to the
// table's margin, and a table that names no indent keeps its first cell's text at its left edge.
TEST_F(RtfTablesTest, AMarginOfAnotherUnitComesBackAsNoMargin) {
  const struct {
    TdxWidthUnitType Type;
    int32_t Value;
  } cases[] = {{TdxWidthUnitType::FiftiethsOfPercent, 55},
               {TdxWidthUnitType::Auto, 55},
               {TdxWidthUnitType::Nil, 55},
               {TdxWidthUnitType::Nil, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Type)) + ":" + std::to_string(c.Value));
    Load(OneCell("\\trpaddl108\\trpaddfl3", ""));
    Table().TableProperties()->TableIndent()->SetType(TdxWidthUnitType::Nil);
    Table().TableProperties()->TableIndent()->SetValue(0);
    TdxWidthUnit& margin = *Cell(0, 0).Properties()->CellMargins()->Left();
    margin.SetType(c.Type);
    margin.SetValue(c.Value);
    Load(TablesWrite(FModel));
    ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
    EXPECT_TRUE(Cell(0, 0).Properties()->UseLeftMargin());
    EXPECT_EQ(Unit(Cell(0, 0).GetActualLeftMargin()), "0:" + std::to_string(c.Value));
    EXPECT_EQ(Unit(Table().TableIndent()), "3:0");
  }
}

TEST_F(RtfTablesTest, MergedCellsBecomeOneCell) {
  Load(
      "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\cellx4000"
      "\\intbl a\\cell b\\cell c\\cell d\\cell\\row e}");
  ASSERT_EQ(Table().Rows()->First()->Cells()->Count(), 2);
  EXPECT_EQ(Cell(0, 0).ColumnSpan(), 3);
  EXPECT_EQ(CellText(Cell(0, 0)), "a");
  EXPECT_EQ(CellText(Cell(0, 1)), "d");
  EXPECT_EQ(ParagraphText(Main(FModel), 2), "e");
  // A vertical merge under one cell of the row above is kept as the cells' merging.
  Load(
      "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
      "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl \\cell c\\cell\\row d}");
  EXPECT_EQ(Cell(0, 0).VerticalMerging(), TdxMergingState::Restart);
  EXPECT_EQ(Cell(1, 0).VerticalMerging(), TdxMergingState::Continue);
}

TEST_F(RtfTablesTest, NestedTablesLieInTheirCells) {
  Load(
      "{\\rtf1\\pard\\intbl\\itap2 n1\\nestcell "
      "n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}"
      "\\pard\\intbl outer\\cell\\trowd\\cellx1000\\cellx2000 second\\cell\\row after}");
  ASSERT_EQ(Main(FModel).Tables()->Count(), 2);
  TdxTable& outer = Table(0);
  TdxTable& nested = Table(1);
  EXPECT_EQ(outer.NestedLevel(), 0);
  EXPECT_EQ(nested.ParentCell(), outer.Rows()->First()->FirstCell());
  EXPECT_EQ(CellText(*outer.Rows()->First()->FirstCell()), "n1|n2|outer");
  EXPECT_EQ(CellText(*nested.Rows()->First()->LastCell()), "n2");
  // A depth far beyond any real file counts as the deepest level kept, in bounded time.
  Load(
      "{\\rtf1\\pard\\intbl\\itap2000000000 deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
      "\\pard\\intbl\\itap1 x\\cell\\trowd\\cellx1000\\row after}");
  ASSERT_EQ(Main(FModel).Tables()->Count(), 64);
  EXPECT_EQ(CellText(*Table(0).Rows()->First()->FirstCell()), "deep|x");
}

TEST_F(RtfTablesTest, TablesThatCannotBeBuiltFailTheLoadAndKeepTheDocument) {
  ExpectInvalid("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\nestrow b}");
}

// Each row as its cells' text, span, vertical merge ("v" continues, "^" starts) and the width of
// the grid columns it covers, in twips.
std::string RowsOutline(TdxDocumentModel& AModel) {
  std::string result;
  const TdxTableCollection& tables = *Main(AModel).Tables();
  for (int32_t t = 0; t < tables.Count(); ++t) {
    TdxTable& table = *tables[t];
    for (TdxTableRow* row : *table.Rows()) {
      result += "[";
      for (TdxTableCell* cell : *row->Cells()) {
        const TdxMergingState merging = cell->VerticalMerging();
        result += " " + CellText(*cell) +
                  (merging == TdxMergingState::Continue  ? "v"
                   : merging == TdxMergingState::Restart ? "^"
                                                         : "") +
                  "/" + std::to_string(cell->ColumnSpan()) + ":" +
                  std::to_string(AModel.UnitConverter()->ModelUnitsToTwips(cell->PreferredWidth().Value()));
      }
      result += " ]";
    }
  }
  return result;
}

// Rows other readers open: a row mark with no cell before it is no row, cells without "cellx"
// take their widths from the row above or share the text width, and a continued vertical merge
// is kept whatever the widths of its cell and the one above.
TEST_F(RtfTablesTest, RowsWithoutBoundariesOrWithMovedMergesAreRead) {
  const struct {
    const char* Rtf;
    const char* Text;  // the paragraphs, each ended by "|"
    const char* Rows;
  } cases[] = {
      {"{\\rtf1 a\\row b}", "ab|", ""},
      {"{\\rtf1\\pard before\\par \\trowd\\row\\pard after\\par}", "before|after|", ""},
      {"{\\rtf1\\pard x\\par\\pard\\intbl\\itap2 y\\nestrow\\pard z\\par}", "x|yz|", ""},
      // The default page of 12,240 twips less two margins of 1,800.
      {"{\\rtf1\\trowd\\intbl a\\cell\\row b}", "a|b|", "[ a/1:8640 ]"},
      {"{\\rtf1\\pard before\\par \\trowd\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
       "before|a|b|after|", "[ a/1:4320 b/1:4320 ]"},
      {"{\\rtf1\\paperw10000\\margl1000\\margr1000\\trowd\\trleft500\\intbl a\\cell b\\cell c\\cell\\row d}",
       "a|b|c|d|", "[ a/1:2666 b/1:2667 c/1:2667 ]"},
      // The row above lends its boundaries, its last width going on past its end.
      {"{\\rtf1\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row"
       "\\trowd\\intbl c\\cell d\\cell e\\cell\\row f}",
       "a|b|c|d|e|f|", "[ a/1:1000 b/1:2000 ][ c/1:1000 d/1:2000 e/1:2000 ]"},
      // A continuation under a wider cell, and one under two cells.
      {"{\\rtf1\\trowd\\clvmgf\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row"
       "\\trowd\\clvmrg\\cellx2000\\cellx5000\\intbl \\cell c\\cell\\row d}",
       "a|b||c|d|", "[ a^/2:3000 b/2:3000 ][ v/1:2000 c/2:3000 ]"},
      {"{\\rtf1\\trowd\\cellx2000\\intbl a\\cell\\row"
       "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl b\\cell c\\cell\\row d}",
       "a|b|c|d|", "[ a/2:2000 ][ bv/1:1000 c/1:1000 ]"},
      // Nothing above the first column of the continuation: it is kept, for the model to join
      // with the first cell of the row above that starts at or after it.
      {"{\\rtf1\\trowd\\trleft1000\\cellx2000\\intbl a\\cell\\row"
       "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl b\\cell c\\cell\\row d}",
       "a|b|c|d|", "[ a/1:1000 ][ bv/1:1000 c/1:1000 ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rtf);
    Load(c.Rtf);
    std::string text;
    for (int32_t p = 0; p < Main(FModel).Paragraphs()->Count(); ++p)
      text += ParagraphText(Main(FModel), p) + "|";
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(RowsOutline(FModel), c.Rows);
    EXPECT_GE(LayOutLoadedDocument(FModel), 1);
    // What is read is written so that it reads back alike.
    const std::string written = TablesWrite(FModel);
    TdxDocumentModel again;
    TablesRead(again, written);
    EXPECT_EQ(RowsOutline(again), c.Rows) << written;
  }
}

// A row definition and a row mark with no cell between them (with or without boundaries) are a
// row of nothing: the table goes on without it.
TEST_F(RtfTablesTest, RowsWithoutCellsAreLeftOut) {
  for (const char* rows : {"\\trowd\\row", "\\trowd\\cellx1000\\row", "\\trowd\\row\\trowd\\row"}) {
    SCOPED_TRACE(rows);
    for (const std::string& rtf :
         {"{\\rtf1\\trowd\\cellx1000\\intbl x\\cell\\row" + std::string(rows) +
              "\\trowd\\cellx1000\\intbl y\\cell\\row\\pard z\\par}",
          "{\\rtf1\\trowd\\cellx1000\\intbl x\\cell\\row" + std::string(rows) + "\\pard z\\par}"}) {
      Load(rtf);
      ASSERT_EQ(Main(FModel).Tables()->Count(), 1);
      const bool second = rtf.find(" y") != std::string::npos;
      ASSERT_EQ(Table().Rows()->Count(), second ? 2 : 1);
      EXPECT_EQ(CellText(Cell(0, 0)), "x");
      if (second) {
        EXPECT_EQ(CellText(Cell(1, 0)), "y");
      }
    }
  }
}

TEST_F(RtfTablesTest, HostileTablesEndInBoundedTimeAndMemory) {
  std::string many = "{\\rtf1\\trowd";
  for (int i = 1; i <= 100000; ++i) many += "\\cellx" + std::to_string(i * 10);
  Load(many + "\\intbl a\\cell\\row b}");
  EXPECT_EQ(Table().Rows()->First()->Cells()->Count(), 1);
  std::string cells = "{\\rtf1\\trowd";
  for (int i = 1; i <= 3000; ++i) cells += "\\cellx0";
  for (int i = 1; i <= 3000; ++i) cells += "\\intbl c\\cell";
  Load(cells + "\\row b}");
  EXPECT_EQ(Table().Rows()->First()->Cells()->Count(), 3000);
  // Rows that each bring a boundary of their own, and continued merges under them.
  std::string rows = "{\\rtf1";
  for (int i = 1; i <= 5000; ++i)
    rows += "\\trowd" + std::string(i > 1 ? "\\clvmrg" : "\\clvmgf") + "\\cellx1000\\cellx" +
            std::to_string(2000 + i * 10) + "\\intbl \\cell c\\cell\\row";
  Load(rows + " b}");
  EXPECT_EQ(Table().Rows()->Count(), 5000);
  EXPECT_EQ(Table().Rows()->Last()->GridAfter(), 0);
}

TEST_F(RtfTablesTest, HeadersHoldTablesOfTheirOwn) {
  Load("{\\rtf1{\\header\\trowd\\cellx1000\\pard\\intbl h\\cell\\row\\pard end\\par}body}");
  auto& header = static_cast<TdxPieceTable&>(
      *FModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  ASSERT_EQ(header.Tables()->Count(), 1);
  EXPECT_EQ(CellText(*header.Tables()->First()->FirstRow()->FirstCell()), "h");
  EXPECT_EQ(Main(FModel).Tables()->Count(), 0);
  // What older readers show instead of nested tables is dropped up to its "par".
  Load("{\\rtf1 a{\\nonesttables dropped\\par kept}}");
  EXPECT_EQ(ParagraphText(Main(FModel), 0), "akept");
}

TEST_F(RtfTablesTest, CopySingleCellAsTextKeepsTheTextWithoutATable) {
  TdxRtfDocumentImporterOptions options;
  options.SetCopySingleCellAsText(true);
  TablesRead(FModel, "{\\rtf1\\trowd\\cellx1000\\intbl one\\cell\\row}", &options);
  EXPECT_EQ(Main(FModel).Tables()->Count(), 0);
  EXPECT_EQ(ParagraphText(Main(FModel), 0), "one");
}

// --- writing ----------------------------------------------------------------------------------

TEST_F(RtfTablesTest, RowsAreWrittenWithTheirDefinitionAroundTheirCells) {
  Load(
      "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl "
      "c\\cell "
      "d\\cell\\row e}");
  const std::string rtf = TablesWrite(FModel);
  const size_t first = rtf.find("\\trowd\\irow0\\irowband0");
  const size_t second = rtf.find("\\trowd\\irow1\\irowband1\\lastrow");
  ASSERT_NE(first, std::string::npos) << rtf;
  ASSERT_NE(second, std::string::npos) << rtf;
  // Each row: definition, the cells, the definition again, then "row".
  const size_t cellA = rtf.find("\\cell", rtf.find(" a}"));
  const size_t again = rtf.find("\\trowd\\irow0", first + 1);
  EXPECT_LT(first, cellA);
  EXPECT_LT(cellA, again);
  EXPECT_LT(again, rtf.find("\\row", again + 6));
  EXPECT_NE(rtf.find("\\pard\\plain\\intbl"), std::string::npos);
  // The first row's look applies: its band counts from -1.
  Table().SetTableLook(TdxRichEditTableLookTypes({TdxRichEditTableLookType::ApplyFirstRow}));
  EXPECT_NE(TablesWrite(FModel).find("\\irow0\\irowband-1"), std::string::npos);
}

// A row without cells (a model other readers or edits left so) is not written: every row
// definition written has its boundaries, the last one written is the last row, and the file reads
// back with the rows that have cells.
TEST_F(RtfTablesTest, RowsWithoutCellsAreNotWritten) {
  Load("{\\rtf1\\trowd\\cellx1000\\intbl x\\cell\\row\\trowd\\cellx1000\\intbl y\\cell\\row\\pard z\\par}");
  TdxTable& table = Table();
  table.Rows()->AddRowCore(1, std::make_unique<TdxTableRow>(&table, 0));
  table.Rows()->AddInternal(std::make_unique<TdxTableRow>(&table, 0));
  ASSERT_EQ(table.Rows()->Count(), 4);
  const std::string rtf = TablesWrite(FModel);
  size_t rows = 0;
  for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) {
    const size_t end = rtf.find("\\row", at + 6);
    ASSERT_NE(end, std::string::npos) << rtf;
    EXPECT_LT(rtf.find("\\cellx", at), end) << rtf.substr(at, end - at);
    ++rows;
  }
  EXPECT_EQ(rows, 4u) << rtf;  // each written row's definition twice
  EXPECT_NE(rtf.find("\\trowd\\irow1\\irowband1\\lastrow"), std::string::npos) << rtf;
  TdxDocumentModel again;
  TablesRead(again, rtf);
  ASSERT_EQ(Main(again).Tables()->Count(), 1);
  TdxTable& read = *Main(again).Tables()->First();
  ASSERT_EQ(read.Rows()->Count(), 2);
  EXPECT_EQ(CellText(*read.Rows()->Items(0)->FirstCell()), "x");
  EXPECT_EQ(CellText(*read.Rows()->Items(1)->FirstCell()), "y");
}

TEST_F(RtfTablesTest, NestedCellsEndWithTheirOwnKeywords) {
  Load(
      "{\\rtf1\\pard\\intbl\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
      "\\pard\\intbl outer\\cell\\trowd\\cellx1000\\row after}");
  const std::string rtf = TablesWrite(FModel);
  EXPECT_NE(rtf.find("\\intbl\\itap2"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\nestcell{\\nonesttables\\par}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\*\\nesttableprops\\trowd"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\nestrow}"), std::string::npos) << rtf;
}

TEST_F(RtfTablesTest, ACellAlignedBothWritesNoAlignmentKeyword) {
  Load("{\\rtf1\\trowd\\clpadl120\\clpadfl3\\cellx1000\\intbl a\\cell\\row b}");
  Cell(0, 0).SetVerticalAlignment(TdxVerticalAlignment::Both);
  const std::string rtf = TablesWrite(FModel);
  EXPECT_EQ(rtf.find("\\clvertal"), std::string::npos) << rtf;
  // A top margin in model units goes to the "l" keywords.
  EXPECT_NE(rtf.find("\\clpadfl3\\clpadl120"), std::string::npos) << rtf;
}

// A cell definition leaves out what a reader takes where a keyword is missing (no border, the
// first text direction, an automatic width) unless the cell sets it itself: a continuation cell
// that sets nothing but its alignment and width is those and its merge keyword. The file reads
// back the same.
TEST_F(RtfTablesTest, CellDefinitionsLeaveOutWhatAReaderTakesWithoutTheKeyword) {
  Load(
      "{\\rtf1\\trowd\\clvmgf\\clvertalc\\cellx1000\\clbrdrt\\brdrs\\brdrw10\\cellx2000"
      "\\pard\\intbl a\\cell b\\cell\\row"
      "\\trowd\\clvmrg\\cellx1000\\clbrdrl\\brdrnone\\cltxlrtb\\clftsWidth1\\cellx2000"
      "\\pard\\intbl \\cell c\\cell\\row d}");
  const std::string rtf = TablesWrite(FModel);
  // The reader sets each cell's alignment and its width from the boundaries.
  EXPECT_NE(rtf.find("\\clvmrg\\clvertalt\\clftsWidth3\\clwWidth1000\\cellx"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\clvmgf\\clvertalc\\clftsWidth3\\clwWidth1000\\cellx"), std::string::npos) << rtf;
  for (const char* kept : {"\\clbrdrt\\brdrs", "\\clbrdrl\\brdrnone\\cltxlrtb"}) {
    SCOPED_TRACE(kept);
    EXPECT_NE(rtf.find(kept), std::string::npos) << rtf;
  }
  EXPECT_EQ(rtf.find("\\clbrdrb"), std::string::npos) << rtf;
  TdxDocumentModel copy;
  TablesRead(copy, rtf);
  EXPECT_EQ(TablesSnapshot(copy), TablesSnapshot(FModel)) << rtf;
  EXPECT_EQ(TablesWrite(copy), rtf);
}

// A document with tables of every kind the format carries.
const char* const RichTables =
    "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
    // Merged across and down, with borders, shading, margins, widths of every unit, a header row.
    "\\trowd\\trpaddl0\\trpaddfl3\\trhdr\\trrh-"
    "400\\trbrdrt\\brdrs\\brdrw15\\trbrdrv\\brdrdb\\brdrw10\\trftsWidth3\\trwWidth6000"
    "\\clmgf\\clvmgf\\clbrdrt\\brdrs\\brdrw20\\brdrcf1\\clshdng2500\\clcbpat2\\cellx2400"
    "\\clmrg\\cellx3600\\clftsWidth2\\clwWidth1500\\clpadb60\\clpadfb3\\clvertalb\\cltxbtlr\\cellx4800"
    "\\pard\\intbl head\\cell wide\\cell\\row"
    "\\trowd\\trpaddl0\\trpaddfl3\\trkeep\\trqc\\clvmrg\\clftsWidth1\\cellx3600\\clNoWrap\\cellx4800"
    "\\pard\\intbl \\cell x\\par y\\cell\\row"
    "\\trowd\\trpaddl0\\trpaddfl3\\cellx2400\\cellx3600\\cellx4800\\pard\\intbl p\\cell q\\cell r\\cell\\row"
    "\\pard between\\par"
    // Nested three deep.
    "\\trowd\\trpaddl0\\trpaddfl3\\trftsWidth2\\trwWidth5000\\clpadl90\\clpadfl3\\cellx3000\\cellx6000"
    "\\pard\\intbl one\\cell"
    "\\pard\\intbl\\itap2 two\\nestcell"
    "\\pard\\intbl\\itap3 "
    "three\\nestcell{\\*\\nesttableprops\\trowd\\trpaddl0\\trpaddfl3\\cellx1200\\nestrow}"
    "\\pard\\intbl\\itap2 two "
    "b\\nestcell{\\*\\nesttableprops\\trowd\\trpaddl0\\trpaddfl3\\cellx1200\\cellx2400\\nestrow}"
    "\\pard\\intbl\\itap1 "
    "back\\cell\\trowd\\trpaddl0\\trpaddfl3\\trftsWidth2\\trwWidth5000\\clpadl90\\clpadfl3\\cellx3000\\cellx6"
    "000\\row"
    "\\pard gap\\par"
    // Floating, indented, autofit.
    "\\trowd\\trpaddl0\\trpaddfl3\\trautofit1\\tphmrg\\tpvpara\\tposx1440\\tposy720\\tdfrmtxtLeft180\\tdfrmtx"
    "tTop90"
    "\\tblind360\\tblindtype3\\trleft360\\cellx2160\\clftsWidth1\\cellx3600\\pard\\intbl float\\cell "
    "auto\\cell\\row"
    "\\pard end}";

class RtfTablesRoundTripTest : public RtfTablesTest {};

TEST_F(RtfTablesRoundTripTest, TablesComeBackEqual) {
  Load(RichTables);
  ASSERT_EQ(Main(FModel).Tables()->Count(), 5);
  // Widths of every unit, as they come from the file.
  EXPECT_EQ(Unit(Table(1).PreferredWidth()), "2:5000");
  EXPECT_EQ(Unit(Cell(0, 1, 4).PreferredWidth()), "1:0");
  const std::string snapshot = TablesSnapshot(FModel);
  const std::string rtf = TablesWrite(FModel);
  TdxDocumentModel copy;
  TablesRead(copy, rtf);
  EXPECT_EQ(TablesSnapshot(copy), snapshot) << rtf;
  EXPECT_EQ(TablesWrite(copy), rtf);
}

// The written file cut inside and at the edges of every group and control word loads or fails with
// the reader's own message, and a failed load leaves the document as it was.
TEST_F(RtfTablesTest, TheTablesFileCutAnywhereLoadsOrFailsClearly) {
  Load(RichTables);
  const std::string rtf = TablesWrite(FModel);
  TdxDocumentModel target;
  bool loaded = true;
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    try {
      if (loaded) TablesRead(target, "{\\rtf1 keep}");
      loaded = false;
      TablesRead(target, rtf.substr(0, length));
      loaded = true;
    } catch (const EdxRichEditArgumentException& E) {
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 4), u"keep") << length;
    }
  }
}

}  // namespace
