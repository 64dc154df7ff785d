// Tables in DOC files: the row modifiers read into grids, spans and merges, hostile row
// definitions, what the writer puts in the text and the row ends, and tables read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocCoreReader.h"
#include "richedit/formats/doc/DocTableActions.h"
#include "richedit/formats/doc/DocTableStyleParts.h"
#include "richedit/formats/doc/DocTablesImporter.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

using namespace docdocument;

// One modifier as a group holds it; the row definition has its 16-bit length.
Bytes Sprm(uint16_t AOpcode, const Bytes& AOperand) {
  if (AOpcode == 0xD608) {
    Bytes result{static_cast<uint8_t>(AOpcode), static_cast<uint8_t>(AOpcode >> 8)};
    const size_t size = AOperand.size() + 1;
    result.push_back(static_cast<uint8_t>(size));
    result.push_back(static_cast<uint8_t>(size >> 8));
    result.insert(result.end(), AOperand.begin(), AOperand.end());
    return result;
  }
  return TdxFormattedDiskPageHelper::BuildSprm(AOpcode, AOperand);
}

Bytes Int16(int32_t AValue) { return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)}; }

// sprmTDefTable with boundaries and, optionally, the horizontal-merge bits of each cell.
Bytes Definition(const std::vector<int32_t>& APositions, const std::vector<uint16_t>& AFlags = {}) {
  Bytes operand{static_cast<uint8_t>(APositions.size() - 1)};
  for (const int32_t position : APositions) {
    const Bytes value = Int16(position);
    operand.insert(operand.end(), value.begin(), value.end());
  }
  for (const uint16_t flags : AFlags) {
    Bytes descriptor(20, 0);
    descriptor[0] = static_cast<uint8_t>(flags);
    descriptor[1] = static_cast<uint8_t>(flags >> 8);
    for (size_t border = 4; border < 20; ++border) descriptor[border] = 0xFF;  // borders not used
    operand.insert(operand.end(), descriptor.begin(), descriptor.end());
  }
  return Sprm(0xD608, operand);
}

Bytes Join(std::initializer_list<Bytes> AParts) {
  Bytes result;
  for (const Bytes& part : AParts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

// Drives the tables importer over the paragraphs of a model, as the DOC reader does: marks with
// their depths and modifier groups.
class TdxDocTablesImporterTest : public TdxDocDocumentTest {
 protected:
  void SetUp() override {
    TdxDocDocumentTest::SetUp();
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 12; ++i) rtf += "p" + std::to_string(i) + "\\par ";
    LoadRtf(FModel, rtf + "}");
    FPieceTable = static_cast<TdxPieceTable*>(FModel.MainPieceTable());
    FFactory = std::make_unique<TdxDocCommandFactory>(*FModel.UnitConverter());
    FTables = std::make_unique<TdxDocTablesImporter>(FModel, *FPieceTable);
  }

  TdxDocPropertyContainer* Container(const Bytes& AGrpprl) {
    FContainers.push_back(FFactory->CreatePropertyContainer({TdxChangeActionType::Paragraph}));
    TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(AGrpprl, *FContainers.back(), nullptr);
    return FContainers.back().get();
  }
  // A paragraph at a depth, optionally closing a cell.
  void Paragraph(int32_t ADepth, bool ACellEnd = true) {
    Bytes depth{static_cast<uint8_t>(ADepth), 0, 0, 0};
    TdxDocPropertyContainer* container =
        Container(ADepth > 0 ? Join({Sprm(0x2416, {1}), Sprm(0x6649, depth)}) : Bytes{});
    FTables->ParagraphAdded(FParagraph++, container);
    if (ACellEnd && ADepth > 0) FTables->CellEndReached(container);
  }
  void RowEnd(const Bytes& AGrpprl, int32_t ADepth = 1) {
    Bytes depth{static_cast<uint8_t>(ADepth), 0, 0, 0};
    TdxDocPropertyContainer* container = Container(Join({Sprm(0x2416, {1}), Sprm(0x6649, depth), AGrpprl}));
    container->Update({TdxChangeActionType::Table});
    FTables->RowEndReached(container);
  }
  TdxTable& Table(int32_t AIndex) { return *FPieceTable->Tables()->GetTable(AIndex); }
  static std::string Spans(const TdxTableRow& ARow) {
    std::string result = std::to_string(ARow.GridBefore()) + ":";
    for (const TdxTableCell* cell : *ARow.Cells()) result += " " + std::to_string(cell->ColumnSpan());
    return result + " :" + std::to_string(ARow.GridAfter());
  }

  TdxDocumentModel FModel;
  TdxPieceTable* FPieceTable = nullptr;
  std::unique_ptr<TdxDocCommandFactory> FFactory;
  std::unique_ptr<TdxDocTablesImporter> FTables;
  std::vector<std::unique_ptr<TdxDocPropertyContainer>> FContainers;
  int32_t FParagraph = 0;
};

TEST_F(TdxDocTablesImporterTest, RowBoundariesOfAllRowsMakeTheGrid) {
  Paragraph(1);
  Paragraph(1);
  RowEnd(Join({Sprm(0x9601, Int16(0)), Definition({0, 1000, 3000})}));
  Paragraph(1);
  RowEnd(Join({Sprm(0x9601, Int16(500)), Definition({500, 3000})}));
  Paragraph(0);
  EXPECT_FALSE(FTables->Finish());
  ASSERT_EQ(FPieceTable->Tables()->Count(), 1);
  TdxTable& table = Table(0);
  ASSERT_EQ(table.Rows()->Count(), 2);
  EXPECT_EQ(Spans(*table.Rows()->Items(0)), "0: 2 1 :0");
  EXPECT_EQ(Spans(*table.Rows()->Items(1)), "1: 2 :0");
  // The cells keep their paragraphs: two in the first row, the third in the second.
  EXPECT_EQ(table.Rows()->Items(0)->Cells()->Items(1)->StartParagraphIndex(), 1);
  EXPECT_EQ(table.Rows()->Items(1)->FirstCell()->EndParagraphIndex(), 2);
  EXPECT_EQ(FPieceTable->TableCellsManager()->GetCell(3), nullptr);
}

TEST_F(TdxDocTablesImporterTest, TheGapHalfMovesTheRowLeft) {
  // 100 - 108 = -8: the second row, at 0, starts one grid column in.
  Paragraph(1);
  RowEnd(Join({Sprm(0x9601, Int16(100)), Sprm(0x9602, Int16(108)), Definition({100, 1100})}));
  Paragraph(1);
  RowEnd(Join({Sprm(0x9601, Int16(0)), Definition({0, 1000})}));
  Paragraph(0);
  TdxTable& table = Table(0);
  EXPECT_EQ(Spans(*table.Rows()->Items(0)), "0: 2 :1");
  EXPECT_EQ(Spans(*table.Rows()->Items(1)), "1: 2 :0");
}

TEST_F(TdxDocTablesImporterTest, MergedDescriptorsBecomeOneCellAfterTheTablesAreBuilt) {
  for (int i = 0; i < 4; ++i) Paragraph(1);
  // Restart, Continue, Continue, None.
  RowEnd(Join({Sprm(0x9601, Int16(0)), Definition({0, 1000, 2000, 3000, 4000}, {1, 2, 3, 0})}));
  for (int i = 0; i < 4; ++i) Paragraph(1);
  RowEnd(Join({Sprm(0x9601, Int16(0)), Definition({0, 1000, 2000, 3000, 4000})}));
  Paragraph(0);
  FTables->Finish();
  FTables->ApplyHorizontalMerging();
  const TdxTableRow& row = *Table(0).FirstRow();
  ASSERT_EQ(row.Cells()->Count(), 2);
  EXPECT_EQ(row.FirstCell()->ColumnSpan(), 3);
  // Nothing of the merged cells' text is lost: "p0" to "p2" stand in the merged cell.
  EXPECT_EQ(PieceTableText(*FPieceTable).substr(0, 11), "p0|p1|p2|p3");
}

TEST_F(TdxDocTablesImporterTest, NestedTablesOpenInTheirCellAndCloseOneLevelAtATime) {
  Paragraph(1, false);  // the outer cell's first paragraph
  Paragraph(2);
  RowEnd(Definition({0, 500}), 2);
  Paragraph(1);  // back in the outer cell, which it ends
  RowEnd(Definition({0, 1000}));
  Paragraph(2);  // a table nested in nothing opens both levels
  Paragraph(0);  // closes only the inner one
  EXPECT_TRUE(FTables->Finish());
  ASSERT_GE(FPieceTable->Tables()->Count(), 2);
  TdxTable& outer = Table(0);
  TdxTable& inner = Table(1);
  EXPECT_EQ(inner.ParentCell(), outer.FirstRow()->FirstCell());
  EXPECT_EQ(inner.NestedLevel(), 1);
  EXPECT_EQ(outer.FirstRow()->FirstCell()->StartParagraphIndex(), 0);
  EXPECT_EQ(outer.FirstRow()->FirstCell()->EndParagraphIndex(), 2);
}

TEST_F(TdxDocTablesImporterTest, AnotherStyleStartsAnotherTable) {
  Paragraph(1);
  RowEnd(Definition({0, 1000}));
  Paragraph(1);
  RowEnd(Definition({0, 1000}));
  Paragraph(1);
  RowEnd(Join({Definition({0, 1000}), Sprm(0x563A, Int16(1))}));
  Paragraph(0);
  // The container's style index is the model's once the reader has mapped it; here 1 differs
  // from the table's 0.
  ASSERT_EQ(FPieceTable->Tables()->Count(), 2);
  EXPECT_EQ(Table(0).Rows()->Count(), 2);
  EXPECT_EQ(Table(1).Rows()->Count(), 1);
}

TEST_F(TdxDocTablesImporterTest, HostileRowDefinitionsAndCellRangesAreHeldToTheRow) {
  // itcMac 255 in a 10-byte definition, shading and colours for 70 cells, alignment and widths
  // for cells the row does not have.
  Bytes shortDefinition{0x08, 0xD6, 11, 0, 255, 0, 0, 0xE8, 0x03, 0xD0, 0x07, 0xB8, 0x0B, 0};
  Bytes shading(70 * 10, 0);
  for (size_t i = 0; i < shading.size(); i += 10) shading[i + 4] = 0x80;  // a background colour
  Paragraph(1);
  RowEnd(Join({shortDefinition, Sprm(0xD670, Bytes(shading.begin(), shading.begin() + 220)),
               Sprm(0xD672, Bytes(shading.begin(), shading.begin() + 200)), Sprm(0xD62C, {0, 200, 1}),
               Sprm(0x7623, {3, 200, 0xE8, 0x03}), Sprm(0x7621, {40, 200, 0xE8, 0x03})}));
  Paragraph(0);
  ASSERT_EQ(FPieceTable->Tables()->Count(), 1);
  const TdxTableRow& row = *Table(0).FirstRow();
  ASSERT_EQ(row.Cells()->Count(), 1);
  EXPECT_EQ(row.FirstCell()->VerticalAlignment(), TdxVerticalAlignment::Center);
  EXPECT_NE(row.FirstCell()->BackgroundColor(), 0u);
}

TEST_F(TdxDocTablesImporterTest, ASectionBreakInsideAFinishedCellIsRefused) {
  Paragraph(1);
  EXPECT_THROW(FTables->BeforeSectionAdded(), platform::Exception);
}

// Rows that come to nothing (their row mark lost, as when a property group runs past its page)
// make no table, and the cells they had finished leave the piece table's cells with them: the
// paragraphs after them look their cell up in the tree.
TEST_F(TdxDocTablesImporterTest, ATableThatComesToNothingTakesItsFinishedCellsWithIt) {
  struct Case {
    const char* Name;
    std::function<void()> Steps;
  };
  const Case cases[] = {
      {"finished cells of a row that never ends",
       [&] {
         Paragraph(1);
         Paragraph(1);
         Paragraph(0);
       }},
      {"a first row without cells, then a cell",
       [&] {
         Paragraph(1, false);
         RowEnd(Definition({0, 1000}));
         Paragraph(1);
         RowEnd(Definition({0, 1000}));
         Paragraph(1);
         Paragraph(0);
       }},
      {"a nested table that comes to nothing",
       [&] {
         Paragraph(1, false);
         Paragraph(2);
         Paragraph(1);
         RowEnd(Definition({0, 1000}));
         Paragraph(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FTables.reset();
    SetUp();
    FParagraph = 0;
    c.Steps();
    FTables->Finish();
    FTables->ApplyHorizontalMerging();
    for (int32_t t = 0; t < FPieceTable->Tables()->Count(); ++t) {
      TdxTable& table = Table(t);
      EXPECT_GT(table.Rows()->Count(), 0);
      EXPECT_GT(table.FirstRow()->Cells()->Count(), 0);
    }
    for (int32_t p = 0; p < FPieceTable->Paragraphs()->Count(); ++p) {
      const TdxTableCell* cell = FPieceTable->TableCellsManager()->GetCell(p);
      if (cell == nullptr) continue;
      // Every cell the tree still knows belongs to a table of the piece table.
      EXPECT_GE(FPieceTable->Tables()->IndexOf(cell->Table()), 0);
      EXPECT_LE(cell->StartParagraphIndex(), p);
      EXPECT_GE(cell->EndParagraphIndex(), p);
    }
    // More paragraphs after them read as before.
    Paragraph(0);
    Paragraph(1);
    RowEnd(Definition({0, 1000}));
    Paragraph(0);
    FTables->Finish();
    EXPECT_NE(FPieceTable->TableCellsManager()->GetCell(FParagraph - 2), nullptr);
  }
}

// A row mark right after another one ends a row of nothing, which no layout or writer could hold
// (our RTF of it was a row definition without boundaries): the table goes on without it.
TEST_F(TdxDocTablesImporterTest, ARowMarkWithNoCellSinceTheLastOneEndsNoRow) {
  Paragraph(1);
  RowEnd(Definition({0, 1000}));
  RowEnd(Definition({0, 1000}));
  Paragraph(1);
  RowEnd(Definition({0, 1000}));
  Paragraph(0);
  FTables->Finish();
  ASSERT_EQ(FPieceTable->Tables()->Count(), 1);
  ASSERT_EQ(Table(0).Rows()->Count(), 2);
  for (const TdxTableRow* row : *Table(0).Rows()) EXPECT_EQ(row->Cells()->Count(), 1);
  EXPECT_EQ(Table(0).LastRow()->FirstCell()->StartParagraphIndex(), 1);
}

// A table nested in a cell names the cell as its parent, so no step of the import may free a cell
// the model still lists. Each case leaves a table nested in a cell that no cell mark ends: before
// a row mark (the cell holds the table and stays the row's last cell) or in a row that never ends
// (the row goes and the table moves up into the cell around it). Every parent the tables name is
// a cell of a listed table that holds their paragraphs.
TEST_F(TdxDocTablesImporterTest, ATableNestedInACellNoMarkEndsKeepsAParentTheModelLists) {
  struct Case {
    const char* Name;
    std::function<void()> Steps;
    std::vector<std::string> Tables;  // each table: nesting level, then each row's cell ranges
  };
  const Case cases[] = {
      {"nested after the row's last cell mark",
       [&] {
         Paragraph(1);
         Paragraph(2);
         RowEnd(Definition({0, 500}), 2);
         Paragraph(1, false);  // back in the cell the nested table opened in
         RowEnd(Definition({0, 1000, 2000}));
         Paragraph(0);
       },
       {"0: 0-0 1-2", "1: 1-1"}},
      {"nested in a row that never ends",
       [&] {
         Paragraph(1, false);
         Paragraph(2);
         RowEnd(Definition({0, 500}), 2);
         Paragraph(1);
         Paragraph(0);
       },
       {"0: 1-1"}},
      {"nested two deep in a row that never ends, under a row that does",
       [&] {
         Paragraph(1);
         RowEnd(Definition({0, 1000}));
         Paragraph(1, false);
         Paragraph(2, false);
         Paragraph(3);
         RowEnd(Definition({0, 300}), 3);
         Paragraph(2);
         RowEnd(Definition({0, 500}), 2);
         Paragraph(1);
         Paragraph(0);
       },
       {"0: 0-0", "0: 2-4", "1: 3-3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FTables.reset();
    SetUp();
    FParagraph = 0;
    c.Steps();
    FTables->Finish();
    std::set<const TdxTableCell*> listed;
    std::vector<std::string> tables;
    for (int32_t t = 0; t < FPieceTable->Tables()->Count(); ++t) {
      std::string text = std::to_string(Table(t).NestedLevel()) + ":";
      for (const TdxTableRow* row : *Table(t).Rows())
        for (const TdxTableCell* cell : *row->Cells()) {
          listed.insert(cell);
          text += " " + std::to_string(cell->StartParagraphIndex()) + "-" +
                  std::to_string(cell->EndParagraphIndex());
        }
      tables.push_back(text);
    }
    EXPECT_EQ(tables, c.Tables);
    for (int32_t t = 0; t < FPieceTable->Tables()->Count(); ++t) {
      const TdxTableCell* parent = Table(t).ParentCell();
      if (parent == nullptr) continue;
      ASSERT_EQ(listed.count(parent), 1u) << "table " << t;
      EXPECT_LE(parent->StartParagraphIndex(), Table(t).StartParagraphIndex());
      EXPECT_GE(parent->EndParagraphIndex(), Table(t).EndParagraphIndex());
    }
  }
}

// The same through a whole file: two cell marks at table depth and no row mark.
TEST_F(TdxDocDocumentTest, CellsWithoutARowLoadAsPlainParagraphs) {
  using namespace doctest;
  const Bytes inTable = Join({doctest::Sprm(0x2416, {1}), doctest::Sprm(0x6649, {1, 0, 0, 0})});
  const Bytes file = PackCompoundFile(
      BuildDocStreams(u"a\x07"
                      u"b\x07"
                      u"c\r"
                      u"d\r",
                      {{0, {}}}, {{0, 0, inTable}, {2, 0, inTable}, {4, 0, {}}, {6, 0, {}}}));
  TdxDocumentModel model;
  LoadDoc(model, file);
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  EXPECT_EQ(main.Tables()->Count(), 0);
  EXPECT_EQ(PieceTableText(main), "a|b|c|d");
  for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p)
    EXPECT_EQ(main.TableCellsManager()->GetCell(p), nullptr);
}

// --- writing ------------------------------------------------------------------------------------

const std::string kTables =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\pard before\\par"
    "\\trowd\\trgaph108\\trleft200\\trqc\\trrh400\\trbrdrt\\brdrs\\brdrw10\\clvertalc\\clcbpat1\\clbrdrb\\brd"
    "rs\\brdrw20\\cellx2000"
    "\\clvmgf\\cellx4000\\cellx6000"
    "\\pard\\intbl one\\cell two\\cell "
    "\\pard\\intbl\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\pard\\intbl "
    "three\\cell"
    "\\row"
    "\\trowd\\trgaph108\\trleft200\\trrh-300\\cellx2000\\clvmrg\\cellx4000\\cellx6000"
    "\\pard\\intbl four\\cell\\cell six\\cell\\row"
    "\\trowd\\trgaph108\\trleft200\\cellx2000\\cellx6000"
    "\\pard\\intbl wide\\cell spans\\cell\\row"
    "\\pard after\\par}";

// Each table of the main text: nesting, rows with their grid, height and cells with their span,
// merge, colour, bottom border and paragraphs.
std::string DescribeTables(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::string result;
  for (int32_t t = 0; t < main.Tables()->Count(); ++t) {
    TdxTable& table = *main.Tables()->GetTable(t);
    const TdxTableProperties& properties = *table.TableProperties();
    result += "T level " + std::to_string(table.NestedLevel()) + " align " +
              std::to_string(static_cast<int>(table.TableAlignment())) + " margins " +
              std::to_string(properties.CellMargins()->Left()->Value()) + "," +
              std::to_string(properties.CellMargins()->Right()->Value()) + " top " +
              std::to_string(static_cast<int>(properties.Borders()->TopBorder()->Style())) + "/" +
              std::to_string(properties.Borders()->TopBorder()->Width()) + "\n";
    for (const TdxTableRow* row : *table.Rows()) {
      result += " R " + std::to_string(row->GridBefore()) + "/" + std::to_string(row->GridAfter()) + " h" +
                std::to_string(static_cast<int>(row->Height().Type())) + ":" +
                std::to_string(row->Height().Value());
      for (const TdxTableCell* cell : *row->Cells()) {
        result += " [" + std::to_string(cell->ColumnSpan()) + " w" +
                  std::to_string(static_cast<int>(cell->PreferredWidth().Type())) + ":" +
                  std::to_string(cell->PreferredWidth().Value()) + " v" +
                  std::to_string(static_cast<int>(cell->VerticalAlignment())) + " m" +
                  std::to_string(static_cast<int>(cell->VerticalMerging())) + " c" +
                  std::to_string(cell->BackgroundColor() & 0xFFFFFF) + " b" +
                  std::to_string(static_cast<int>(cell->Properties()->Borders()->BottomBorder()->Style())) +
                  " " + std::to_string(cell->StartParagraphIndex()) + "-" +
                  std::to_string(cell->EndParagraphIndex()) + "]";
      }
      result += "\n";
    }
  }
  return result + PieceTableText(main);
}

TEST_F(TdxDocDocumentTest, TablesReadBackWithTheirStructureAndFormatting) {
  TdxDocumentModel source;
  LoadRtf(source, kTables);
  const std::string expected = DescribeTables(source);
  ASSERT_NE(expected.find("T level 1"), std::string::npos) << expected;
  const Bytes saved = SaveDoc(source);
  TdxDocumentModel read;
  LoadDoc(read, saved);
  EXPECT_EQ(DescribeTables(read), expected);
  EXPECT_EQ(SaveDoc(read), saved);
}

TEST_F(TdxDocDocumentTest, CellAndRowMarksAndTheRowPropertiesAsWritten) {
  TdxDocumentModel source;
  LoadRtf(source, kTables);
  const Bytes saved = SaveDoc(source);
  const Streams streams = ReadStreams(saved);
  const Bytes& text = streams.at(u"WordDocument");
  String main;
  for (size_t at = 2048; at + 1 < text.size(); at += 2) {
    const Char c = static_cast<Char>(text[at] | (text[at + 1] << 8));
    if (c == 0) break;
    main.push_back(c);
  }
  // Top-level cells and rows end with cell marks, the nested cell and row with paragraph marks.
  EXPECT_NE(Utf8(main).find("one\atwo\ainner\r\rthree\a\a"), std::string::npos) << Utf8(main);
  // Row properties live in the Data stream.
  EXPECT_NE(streams.count(u"Data"), 0u);
}

TEST_F(TdxDocDocumentTest, WideRowsWriteThreeShadingGroupsAndNothingPastThem) {
  std::string rtf = "{\\rtf1\\ansi\\trowd";
  for (int i = 1; i <= 70; ++i) rtf += "\\cellx" + std::to_string(i * 100);
  rtf += "\\pard\\intbl ";
  for (int i = 0; i < 70; ++i) rtf += "\\cell ";
  TdxDocumentModel model;
  LoadRtf(model, rtf + "\\row\\pard\\par}");
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  TdxTableRow& row = *main.Tables()->GetTable(0)->FirstRow();
  const Bytes group =
      DocTableRowPropertyModifiers(model, row, DocCalculateTableGridWidths(*row.Table(), 100000), 1, -1);
  TdxDocCommandFactory factory(*model.UnitConverter());
  std::map<uint16_t, size_t> shading;
  for (const TdxDocCommand& command : TdxFormattedDiskPageHelper::ParseGrpprl(group, factory))
    if (command.Opcode() >= 0xD670 && command.Opcode() <= 0xD672)
      shading[command.Opcode()] = command.Operand().size();
  EXPECT_EQ(shading[0xD670], 22u * 10);
  EXPECT_EQ(shading[0xD671], 22u * 10);
  EXPECT_EQ(shading[0xD672], 20u * 10);  // cells 44 to 63
}

// Each row's table borders, side by side as the row writes them (top, left, bottom, right, inside
// horizontal, inside vertical), by line type; empty when the row writes none.
std::vector<int> RowTableBorderTypes(TdxDocumentModel& AModel, TdxTableRow& ARow) {
  const Bytes group = DocTableRowPropertyModifiers(
      AModel, ARow, DocCalculateTableGridWidths(*ARow.Table(), 100000), 1, ARow.Table()->StyleIndex());
  TdxDocCommandFactory factory(*AModel.UnitConverter());
  std::vector<int> types;
  for (const TdxDocCommand& command : TdxFormattedDiskPageHelper::ParseGrpprl(group, factory))
    if (command.Opcode() == 0xD613 && command.Operand().size() == 6 * 8)
      for (size_t side = 0; side < 6; ++side) types.push_back(command.Operand()[side * 8 + 5]);
  return types;
}

// A table whose borders come from its style alone, its middle row empty: every row, the empty
// one too, carries the style's borders in its own properties, where readers that apply no table
// style look for them; a side the table sets itself keeps the table's.
TEST_F(TdxDocDocumentTest, EveryRowCarriesItsTableStylesBorders) {
  constexpr int kSingle = 1, kDouble = 3;
  struct TCase {
    const char* Name;
    bool OwnTopBorder;
    std::vector<int> Expected;
  };
  const TCase cases[] = {
      {"style only", false, {kSingle, kSingle, kSingle, kSingle, kSingle, kSingle}},
      {"own top border", true, {kDouble, kSingle, kSingle, kSingle, kSingle, kSingle}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxDocumentModel source;
    LoadRtf(source,
            "{\\rtf1\\ansi\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row"
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\cell\\cell\\row"
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl c\\cell d\\cell\\row\\pard\\par}");
    GiveFirstTableASimpleGridStyle(source);
    TdxTable& table = *static_cast<TdxPieceTable*>(source.MainPieceTable())->Tables()->GetTable(0);
    if (test.OwnTopBorder) {
      table.TableProperties()->Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Double);
      table.TableProperties()->Borders()->TopBorder()->SetWidth(30);
    }
    ASSERT_EQ(table.Rows()->Count(), 3);
    for (int32_t r = 0; r < 3; ++r)
      EXPECT_EQ(RowTableBorderTypes(source, *table.Rows()->Items(r)), test.Expected) << "row " << r;

    // Read back, the empty row still shows the style's borders.
    TdxDocumentModel read;
    LoadDoc(read, SaveDoc(source));
    TdxTable& back = *static_cast<TdxPieceTable*>(read.MainPieceTable())->Tables()->GetTable(0);
    ASSERT_EQ(back.Rows()->Count(), 3);
    const std::unique_ptr<TdxMergedTableProperties> merged = back.GetMergedWithStyleTableProperties();
    EXPECT_TRUE(merged->Options().UseInsideHorizontalBorder());
    EXPECT_EQ(merged->Info().Borders.InsideHorizontalBorder().Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(merged->Info().Borders.TopBorder().Style(),
              test.OwnTopBorder ? TdxBorderLineStyle::Double : TdxBorderLineStyle::Single);
  }
}

// Cells without a width share what the table spans past the last edge the other cells fix, as
// the layout and our RTF and DOCX take them; columns before that edge come from the cells beside
// them. Other programs lay out by these boundaries: 168 twips a column was a few letters.
TEST_F(TdxDocDocumentTest, TheGridColumnsOfCellsWithoutWidthShareTheTableWidth) {
  struct TWidthless {
    int32_t Row;
    int32_t Cell;
    int32_t Span;
  };
  struct TCase {
    const char* Name;
    const char* Rows;
    std::vector<TWidthless> Widthless;
    std::function<std::vector<int32_t>(int32_t)> Columns;  // of the section's text width
  };
  const char* const threeCells =
      "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row";
  const TCase cases[] = {
      {"no widths",
       threeCells,
       {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}},
       [](int32_t AText) { return std::vector<int32_t>(3, AText / 3); }},
      {"after a width",
       threeCells,
       {{0, 1, 1}, {0, 2, 1}},
       [](int32_t AText) {
         return std::vector<int32_t>{2000, (AText - 2000) / 2, (AText - 2000) / 2};
       }},
      {"under widths",
       "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
       "\\trowd\\cellx2000\\pard\\intbl c\\cell\\row",
       {{1, 0, 2}},
       [](int32_t) {
         return std::vector<int32_t>{1000, 1000};
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxDocumentModel model;
    LoadRtf(model, std::string("{\\rtf1\\ansi") + test.Rows + "\\pard\\par}");
    TdxTable& table = *static_cast<TdxPieceTable*>(model.MainPieceTable())->Tables()->GetTable(0);
    table.TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
    table.TableProperties()->PreferredWidth()->SetValue(0);
    for (const TWidthless& widthless : test.Widthless) {
      TdxTableCell& cell = *table.Rows()->Items(widthless.Row)->Cells()->Items(widthless.Cell);
      cell.Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
      cell.Properties()->PreferredWidth()->SetValue(0);
      cell.SetColumnSpan(widthless.Span);
    }
    const TdxSection& section = *model.GetSection(0);
    const int32_t text = model.UnitConverter()->ModelUnitsToTwips(
        section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right());
    std::vector<int32_t> columns;
    for (const int32_t width : DocCalculateTableGridWidths(table, INT32_MAX))
      columns.push_back(model.UnitConverter()->ModelUnitsToTwips(width));
    EXPECT_EQ(columns, test.Columns(text));
  }
}

TEST_F(TdxDocDocumentTest, TableStylesComeBackWithTheirTableCharacterAndParagraphProperties) {
  TdxDocumentModel source;
  LoadRtf(source, "{\\rtf1\\ansi\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard\\par}");
  auto* style = new TdxTableStyle(&source, u"Ledger Grid");
  TdxTableProperties& table = *style->TableProperties();
  table.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  table.CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  table.CellMargins()->Left()->SetValue(90);
  table.Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Double);
  table.Borders()->TopBorder()->SetWidth(30);
  style->CharacterProperties()->SetFontBold(true);
  style->ParagraphProperties()->SetSpacingAfter(120);
  source.TableStyles()->AddNewStyle(style);
  TdxTable& used = *static_cast<TdxPieceTable*>(source.MainPieceTable())->Tables()->GetTable(0);
  used.SetTableStyleIndexCore(source.TableStyles()->GetStyleIndexByName(u"Ledger Grid"));
  auto describe = [](TdxDocumentModel& AModel) {
    const auto* found = static_cast<TdxTableStyle*>(AModel.TableStyles()->GetStyleByName(u"Ledger Grid"));
    if (found == nullptr) return std::string("none");
    const TdxTableProperties& p = *found->TableProperties();
    const TdxTable& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable())->Tables()->GetTable(0);
    return std::to_string(static_cast<int>(p.TableAlignment())) + " " +
           std::to_string(p.CellMargins()->Left()->Value()) + " " +
           std::to_string(static_cast<int>(p.Borders()->TopBorder()->Style())) + "/" +
           std::to_string(p.Borders()->TopBorder()->Width()) + " " +
           std::to_string(found->CharacterProperties()->FontBold()) + " " +
           std::to_string(found->ParagraphProperties()->SpacingAfter()) + " " +
           Utf8(AModel.TableStyles()->GetItem(table.StyleIndex())->StyleName());
  };
  const std::string expected = describe(source);
  ASSERT_EQ(expected,
            "1 90 " + std::to_string(static_cast<int>(TdxBorderLineStyle::Double)) + "/30 1 120 Ledger Grid");
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  EXPECT_EQ(describe(read), expected);
}

// Cells of every width unit, a table width in percent, an indent, and a floating position.
const std::string kFloatingTable =
    "{\\rtf1\\ansi\\pard before\\par"
    "\\trowd\\trgaph108\\trftsWidth2\\trwWidth2500\\tblind300\\tblindtype3"
    "\\tdfrmtxtLeft180\\tdfrmtxtRight180\\tphmrg\\tposxc\\tpvpara\\tposy400"
    "\\clftsWidth1\\cellx1500\\clftsWidth2\\clwWidth1250\\cellx3000"
    "\\clftsWidth3\\clwWidth1600\\cellx4600\\clftsWidth0\\cellx6000"
    "\\pard\\intbl auto\\cell percent\\cell twips\\cell none\\cell\\row\\pard after\\par}";

std::string DescribeFloatingTable(TdxDocumentModel& AModel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  TdxTable& table = *main.Tables()->GetTable(0);
  const TdxTableProperties& p = *table.TableProperties();
  const TdxTableFloatingPositionInfo& f = p.FloatingPosition()->Info();
  std::string result = "width " + std::to_string(static_cast<int>(p.PreferredWidth()->Type())) + ":" +
                       std::to_string(p.PreferredWidth()->Value()) + " indent " +
                       std::to_string(static_cast<int>(p.TableIndent()->Type())) + ":" +
                       std::to_string(p.TableIndent()->Value()) + " float " +
                       std::to_string(static_cast<int>(f.TextWrapping())) + " h" +
                       std::to_string(static_cast<int>(f.HorizontalAnchor())) + "/" +
                       std::to_string(static_cast<int>(f.HorizontalAlign())) + " v" +
                       std::to_string(static_cast<int>(f.VerticalAnchor())) + "/" +
                       std::to_string(f.TableVerticalPosition()) + " text " +
                       std::to_string(f.LeftFromText()) + "," + std::to_string(f.RightFromText()) + "\n";
  for (const TdxTableCell* cell : *table.FirstRow()->Cells())
    result += " " + std::to_string(static_cast<int>(cell->PreferredWidth().Type())) + ":" +
              std::to_string(cell->PreferredWidth().Value());
  return result;
}

TEST_F(TdxDocDocumentTest, EveryWidthUnitAndAFloatingPositionComeBack) {
  TdxDocumentModel source;
  LoadRtf(source, kFloatingTable);
  // The reader gives cells without a width unit of their own their position's width: set them.
  TdxTableRow& row = *static_cast<TdxPieceTable*>(source.MainPieceTable())->Tables()->GetTable(0)->FirstRow();
  row.Cells()->Items(0)->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
  row.Cells()->Items(0)->Properties()->PreferredWidth()->SetValue(0);
  row.Cells()->Items(3)->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Nil);
  row.Cells()->Items(3)->Properties()->PreferredWidth()->SetValue(0);
  const std::string expected = DescribeFloatingTable(source);
  ASSERT_NE(expected.find(" 1:0 2:1250 3:1600 0:0"), std::string::npos) << expected;
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  EXPECT_EQ(DescribeFloatingTable(read), expected);
}

TEST_F(TdxDocDocumentTest, CellParagraphsOfAFloatingTableCarryItsAnchors) {
  // Whether the cell paragraph "auto" (after "before\r") holds a table position, and its anchors.
  auto anchors = [](const Bytes& AFile) {
    const TdxDocumentModelUnitTwipsConverter converter;
    platform::MemoryStream stream(AFile);
    TdxDocCoreReader reader(stream, converter);
    EXPECT_EQ(reader.ParagraphProperties(0)->TableInfo, nullptr);
    const std::unique_ptr<TdxDocPropertyContainer> cell = reader.ParagraphProperties(8);
    if (cell->TableInfo == nullptr || !cell->TableInfo->TableProperties.UseFloatingPosition)
      return std::string("none");
    const TdxTableFloatingPositionInfo& position = *cell->TableInfo->FloatingPosition;
    return std::to_string(static_cast<int>(position.HorizontalAnchor())) + "/" +
           std::to_string(static_cast<int>(position.VerticalAnchor()));
  };
  struct Case {
    const char* Name;
    std::function<void(TdxTableFloatingPosition&)> Change;
    bool Carried;
  };
  const Case cases[] = {
      {"centred on the margin, placed on the paragraph", [](TdxTableFloatingPosition&) {}, true},
      {"absolute on both axes",
       [](TdxTableFloatingPosition& APosition) {
         APosition.SetHorizontalAlign(TdxHorizontalAlignMode::None);
         APosition.SetTableHorizontalPosition(500);
       },
       false},
      {"not floating",
       [](TdxTableFloatingPosition& APosition) { APosition.SetTextWrapping(TdxTextWrapping::Never); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxDocumentModel source;
    LoadRtf(source, kFloatingTable);
    TdxTable& table = *static_cast<TdxPieceTable*>(source.MainPieceTable())->Tables()->GetTable(0);
    test.Change(*table.TableProperties()->FloatingPosition());
    const std::optional<uint8_t> code = DocTableParagraphPositionCode(table);
    EXPECT_EQ(code.has_value(), test.Carried);
    const std::string expected =
        test.Carried ? std::to_string(static_cast<int>(TdxHorizontalAnchorTypes::Margin)) + "/" +
                           std::to_string(static_cast<int>(TdxVerticalAnchorTypes::Paragraph))
                     : std::string("none");
    const Bytes saved = SaveDoc(source);
    EXPECT_EQ(anchors(saved), expected);
    // The table itself comes back as it was; one that does not float keeps no position at all.
    TdxDocumentModel read;
    LoadDoc(read, saved);
    const TdxTable& back = *static_cast<TdxPieceTable*>(read.MainPieceTable())->Tables()->GetTable(0);
    if (table.TableProperties()->FloatingPosition()->TextWrapping() == TdxTextWrapping::Around)
      EXPECT_EQ(DescribeFloatingTable(read), DescribeFloatingTable(source));
    else
      EXPECT_EQ(back.TableProperties()->FloatingPosition()->TextWrapping(), TdxTextWrapping::Never);
  }
}

TEST_F(TdxDocDocumentTest, AHeaderEndingInATableComesBackWithItsTable) {
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1\\ansi{\\header\\trowd\\cellx2000\\cellx4000\\pard\\intbl left\\cell right\\cell\\row}"
          "\\pard body\\par}");
  auto header = [](TdxDocumentModel& AModel) -> TdxPieceTable& {
    return *static_cast<TdxPieceTable*>(AModel.GetSection(0)->InnerOddPageHeader()->PieceTable());
  };
  ASSERT_EQ(header(source).Tables()->Count(), 1);
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  TdxPieceTable& story = header(read);
  ASSERT_EQ(story.Tables()->Count(), 1);
  EXPECT_EQ(story.Tables()->GetTable(0)->FirstRow()->Cells()->Count(), 2);
  EXPECT_EQ(PieceTableText(story), PieceTableText(header(source)));
  // Our own header writes the paragraph after its table, so that paragraph stays as it was.
  EXPECT_FALSE(story.Runs()->Last()->Hidden());
  EXPECT_EQ(story.Runs()->Last()->DoubleFontSize(), header(source).Runs()->Last()->DoubleFontSize());

  // A header whose story ends at the table's last row mark, as other writers store one: the
  // paragraph the model needs after the table is hidden at 1 pt, so the header looks as it did.
  Streams streams = ReadStreams(SaveDoc(source));
  Bytes& table = streams.count(u"1Table") != 0 ? streams[u"1Table"] : streams[u"0Table"];
  // Story 7 is the odd header; its end is where story 8 (the even footer) starts.
  const size_t oddHeaderEnd = Get32(streams[u"WordDocument"], 0x00F2) + 8 * 4;
  Put32(table, oddHeaderEnd, Get32(table, oddHeaderEnd) - 1);
  TdxDocumentModel shortened;
  LoadDoc(shortened, PackStreams(streams));
  TdxPieceTable& ending = header(shortened);
  ASSERT_EQ(ending.Tables()->Count(), 1);
  EXPECT_EQ(ending.Tables()->GetTable(0)->FirstRow()->Cells()->Count(), 2);
  EXPECT_EQ(PieceTableText(ending), PieceTableText(header(source)));
  EXPECT_TRUE(ending.Runs()->Last()->Hidden());
  EXPECT_EQ(ending.Runs()->Last()->DoubleFontSize(), 2);
  // Only the last run: the cells keep their text visible.
  EXPECT_FALSE(ending.Runs()->First()->Hidden());
  EXPECT_FALSE(shortened.MainPieceTable()->Runs()->Last()->Hidden());
}

}  // namespace

TEST_F(TdxDocDocumentTest, TableStylesKeepTheirRowCellAndConditionalParts) {
  using TdxPart = TdxRichEditConditionalTableStyleFormattingType;
  TdxDocumentModel source;
  LoadRtf(source, "{\\rtf1\\ansi\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard\\par}");
  auto* style = new TdxTableStyle(&source, u"Banded Ledger");
  source.TableStyles()->AddNewStyle(style);
  style->TableRowProperties()->Height()->SetType(TdxHeightUnitType::Exact);
  style->TableRowProperties()->Height()->SetValue(400);
  TdxTableCellProperties& cell = *style->TableCellProperties();
  cell.SetBackgroundColor(0xFF0A141E);
  cell.SetVerticalAlignment(TdxVerticalAlignment::Center);
  cell.CellMargins()->Top()->SetType(TdxWidthUnitType::ModelUnits);
  cell.CellMargins()->Top()->SetValue(45);
  cell.Borders()->LeftBorder()->SetStyle(TdxBorderLineStyle::Dotted);
  cell.Borders()->LeftBorder()->SetWidth(15);
  TdxTableConditionalStyleProperties& conditions = *style->ConditionalStyleProperties();
  conditions.AddStyle(std::make_unique<TdxTableConditionalStyle>(style, TdxPart::FirstRow));
  TdxTableConditionalStyle& firstRow = *conditions.GetItem(TdxPart::FirstRow);
  firstRow.CharacterProperties()->SetFontBold(true);
  firstRow.TableCellProperties()->SetBackgroundColor(0xFFC80000);
  firstRow.TableProperties()->Borders()->BottomBorder()->SetStyle(TdxBorderLineStyle::Double);
  firstRow.TableProperties()->Borders()->BottomBorder()->SetWidth(30);
  firstRow.TableRowProperties()->Height()->SetType(TdxHeightUnitType::Minimum);
  firstRow.TableRowProperties()->Height()->SetValue(600);
  conditions.AddStyle(std::make_unique<TdxTableConditionalStyle>(style, TdxPart::OddRowBanding));
  TdxTableConditionalStyle& banding = *conditions.GetItem(TdxPart::OddRowBanding);
  banding.ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Right);
  banding.ParagraphProperties()->SetSpacingAfter(80);
  conditions.AddStyle(std::make_unique<TdxTableConditionalStyle>(style, TdxPart::BottomRightCell));
  conditions.GetItem(TdxPart::BottomRightCell)
      ->TableCellProperties()
      ->SetVerticalAlignment(TdxVerticalAlignment::Bottom);
  conditions.GetItem(TdxPart::BottomRightCell)->CharacterProperties()->SetFontItalic(true);
  TdxTable& used = *static_cast<TdxPieceTable*>(source.MainPieceTable())->Tables()->GetTable(0);
  used.SetTableStyleIndexCore(source.TableStyles()->GetStyleIndexByName(u"Banded Ledger"));

  auto describe = [](TdxDocumentModel& AModel) {
    const auto* found = static_cast<TdxTableStyle*>(AModel.TableStyles()->GetStyleByName(u"Banded Ledger"));
    if (found == nullptr) return std::string("none");
    auto cellText = [](const TdxTableCellProperties* ACell) {
      if (ACell == nullptr) return std::string("-");
      std::string text = std::to_string(ACell->UseBackgroundColor() ? ACell->BackgroundColor() : 0) + "/";
      text +=
          ACell->UseVerticalAlignment() ? std::to_string(static_cast<int>(ACell->VerticalAlignment())) : "-";
      text += "/" + (ACell->UseTopMargin() ? std::to_string(ACell->CellMargins()->Top()->Value()) : "-");
      const TdxTableCellBorders& borders = *ACell->Borders();
      text +=
          "/" + (borders.UseLeftBorder() ? std::to_string(static_cast<int>(borders.LeftBorder()->Style())) +
                                               ":" + std::to_string(borders.LeftBorder()->Width())
                                         : std::string("-"));
      return text;
    };
    auto rowText = [](const TdxTableRowProperties* ARow) {
      if (ARow == nullptr || !ARow->UseHeight()) return std::string("-");
      return std::to_string(static_cast<int>(ARow->Height()->Type())) + ":" +
             std::to_string(ARow->Height()->Value());
    };
    std::string text =
        rowText(found->PeekTableRowProperties()) + " " + cellText(found->PeekTableCellProperties());
    const TdxTableConditionalStyleProperties* parts = found->PeekConditionalStyleProperties();
    for (int32_t t = 0; parts != nullptr && t < TdxTableConditionalStyleProperties::TypeCount; ++t) {
      const TdxTableConditionalStyle* part = parts->GetItem(static_cast<TdxPart>(t));
      if (part == nullptr) continue;
      text += " | " + std::to_string(t) + ": " + rowText(part->PeekTableRowProperties()) + " " +
              cellText(part->PeekTableCellProperties());
      if (const TdxTableProperties* table = part->PeekTableProperties();
          table != nullptr && table->UseValue() != 0)
        text += " table " + std::to_string(static_cast<int>(table->Borders()->BottomBorder()->Style())) +
                ":" + std::to_string(table->Borders()->BottomBorder()->Width());
      if (const TdxCharacterProperties* characters = part->PeekCharacterProperties())
        text += " chars " + std::to_string(characters->FontBold()) + std::to_string(characters->FontItalic());
      if (const TdxParagraphProperties* paragraphs = part->PeekParagraphProperties())
        text += " para " + std::to_string(static_cast<int>(paragraphs->Alignment())) + ":" +
                std::to_string(paragraphs->SpacingAfter());
    }
    return text;
  };
  const std::string expected = describe(source);
  // Every part the style was given shows in the description, so the comparison below sees them all.
  ASSERT_NE(expected.find("table "), std::string::npos) << expected;
  ASSERT_NE(expected.find("para "), std::string::npos) << expected;
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '|'), 3) << expected;
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  EXPECT_EQ(describe(read), expected);
}

TEST(TdxDocTableStylePartsTest, ConditionalGroupsReadOnlyWhatTheyHold) {
  namespace parts = DocTableStyleParts;
  const TdxDocumentModelUnitTwipsConverter converter;
  const TdxDocCommandFactory factory(converter);
  const std::vector<uint8_t> inner{0x35, 0x08, 0x01};  // bold on
  std::vector<uint8_t> group;
  ASSERT_TRUE(parts::AppendCondition(group, parts::CharacterConditionOpcode, 0x0001, inner));
  // An unknown code, a nested condition inside a part and a too-short operand.
  ASSERT_TRUE(parts::AppendCondition(group, parts::CharacterConditionOpcode, 0x7777, inner));
  std::vector<uint8_t> nested;
  ASSERT_TRUE(parts::AppendCondition(nested, parts::CharacterConditionOpcode, 0x0002, inner));
  ASSERT_TRUE(parts::AppendCondition(group, parts::CharacterConditionOpcode, 0x0040, nested));
  group.insert(group.end(), {0x85, 0xCA, 0x01, 0x02});
  // A part too large for the 8-bit size and an empty part are not written.
  EXPECT_FALSE(
      parts::AppendCondition(group, parts::TableConditionOpcode, 0x0001, std::vector<uint8_t>(254, 0)));
  EXPECT_FALSE(parts::AppendCondition(group, parts::TableConditionOpcode, 0x0001, {}));
  const std::vector<parts::TdxConditionGroup> read =
      parts::ConditionGroups(group, parts::CharacterConditionOpcode, factory);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].Code, 0x0001);
  EXPECT_EQ(read[0].Group, inner);
  EXPECT_FALSE(parts::ConditionType(read[1].Code).has_value());
  EXPECT_EQ(read[2].Code, 0x0040);
  EXPECT_EQ(read[2].Group, nested);
  EXPECT_TRUE(parts::ConditionGroups(group, parts::TableConditionOpcode, factory).empty());
  for (int32_t t = 0; t < TdxTableConditionalStyleProperties::TypeCount; ++t) {
    const auto type = static_cast<TdxRichEditConditionalTableStyleFormattingType>(t);
    const std::optional<uint16_t> code = parts::ConditionCode(type);
    if (type == TdxRichEditConditionalTableStyleFormattingType::WholeTable) {
      EXPECT_FALSE(code.has_value());
    } else {
      ASSERT_TRUE(code.has_value()) << t;
      EXPECT_EQ(parts::ConditionType(*code), type);
    }
  }
}
