#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/DocumentModel.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableEffectiveFormatting.h"
#include "richedit/model/TableStyle.h"
#include "richedit/model/tests/TableTestSupport.h"

namespace {

using TeRow = TdxConditionalRowType;
using TeCol = TdxConditionalColumnType;
using TeLook = TdxRichEditTableLookType;
using TePart = TdxRichEditConditionalTableStyleFormattingType;

class TdxTableEffectiveFormattingTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 24); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTableStyleCollection& Styles() { return *Model.TableStyles(); }

  // A table style added to the document; its index.
  int32_t AddStyle(const String& AName, TdxTableStyle* AParent = nullptr) {
    auto style = std::make_unique<TdxTableStyle>(&Model, AName, AParent);
    return Styles().Add(std::move(style));
  }
  std::vector<TeRow> RowTypes(TdxTable& ATable) {
    std::vector<TeRow> result;
    TdxTableEffectiveFormatting formatting(ATable);
    for (int32_t i = 0; i < ATable.Rows()->Count(); ++i) result.push_back(formatting.GetRowTypeByIndex(i));
    return result;
  }
  std::vector<TeCol> ColumnTypes(TdxTable& ATable) {
    std::vector<TeCol> result;
    TdxTableEffectiveFormatting formatting(ATable);
    for (int32_t i = 0; i < ATable.FirstRow()->Cells()->Count(); ++i)
      result.push_back(formatting.GetColumnTypeByIndex(0, i));
    return result;
  }
  static TdxTableCell& Cell(TdxTable& ATable, int32_t ARow, int32_t AColumn) {
    return *ATable.Rows()->Items(ARow)->Cells()->Items(AColumn);
  }

  TdxDocumentModel Model;
};

TEST_F(TdxTableEffectiveFormattingTest, RowsTakeFirstRowAndBandTypesFromTheLookAndTheStyle) {
  const int32_t banded = AddStyle(u"Banded");
  TdxTableStyle* style = Styles().GetItem(banded);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 6, 1);
  table->SetTableLook({TeLook::ApplyFirstRow});
  table->SetStyleIndex(banded);
  // No first-row part anywhere on the chain: the look alone changes nothing.
  EXPECT_EQ(RowTypes(*table),
            (std::vector<TeRow>{TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand, TeRow::EvenRowBand,
                                TeRow::OddRowBand, TeRow::EvenRowBand}));
  // Storing a part makes every table look at its rows again.
  style->ConditionalStyleProperties()
      ->GetStyleSafe(TePart::FirstRow)
      ->CharacterProperties()
      ->SetFontBold(true);
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::EvenRowBand,
                                                  TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand}));

  struct Case {
    int32_t BandSize;
    TdxRichEditTableLookTypes Look;
    std::vector<TeRow> Expected;
  };
  const std::vector<Case> cases = {
      {2,
       {},
       {TeRow::OddRowBand, TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::EvenRowBand, TeRow::OddRowBand,
        TeRow::OddRowBand}},
      // A stored size of 0 counts as 1 instead of dividing by zero.
      {0,
       {},
       {TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand,
        TeRow::EvenRowBand}},
      {1, {TeLook::DoNotApplyRowBanding}, std::vector<TeRow>(6, TeRow::Normal)},
      {1,
       {TeLook::ApplyFirstRow, TeLook::ApplyLastRow, TeLook::DoNotApplyRowBanding},
       {TeRow::FirstRow, TeRow::Normal, TeRow::Normal, TeRow::Normal, TeRow::Normal, TeRow::Normal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BandSize);
    table->SetTableStyleRowBandSize(c.BandSize);
    table->SetTableLook(c.Look);
    EXPECT_EQ(RowTypes(*table), c.Expected);
  }
  // A last-row part counts once the style has one.
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::LastRow);
  EXPECT_EQ(RowTypes(*table).back(), TeRow::LastRow);
}

// The cached types follow every change of the style chain: its band size, its parent, undo.
TEST_F(TdxTableEffectiveFormattingTest, CachedRowTypesFollowChangesOfTheStyleChain) {
  const int32_t withFirstRow = AddStyle(u"HasFirstRow");
  Styles().GetItem(withFirstRow)->ConditionalStyleProperties()->GetStyleSafe(TePart::FirstRow);
  const int32_t child = AddStyle(u"Child");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 1);
  table->SetTableLook({TeLook::ApplyFirstRow});
  table->SetStyleIndex(child);
  const std::vector<TeRow> plain{TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand};
  EXPECT_EQ(RowTypes(*table), plain);
  Styles().GetItem(child)->SetParent(Styles().GetItem(withFirstRow));
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::EvenRowBand}));
  Styles().GetItem(withFirstRow)->TableProperties()->SetTableStyleRowBandSize(2);
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::OddRowBand}));
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(RowTypes(*table), plain);
}

TEST_F(TdxTableEffectiveFormattingTest, CellsTakeColumnTypesByTheirIndexInTheRow) {
  const int32_t index = AddStyle(u"Columns");
  TdxTableStyle* style = Styles().GetItem(index);
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::TopLeftCell);      // counts as a first column
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::BottomRightCell);  // and as a last one
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 5);
  table->SetStyleIndex(index);
  table->SetTableLook({TeLook::ApplyFirstColumn, TeLook::ApplyLastColumn});
  table->SetTableStyleColBandSize(2);
  EXPECT_EQ(ColumnTypes(*table),
            (std::vector<TeCol>{TeCol::FirstColumn, TeCol::OddColumnBand, TeCol::OddColumnBand,
                                TeCol::EvenColumnBand, TeCol::LastColumn}));
  table->SetTableLook({TeLook::DoNotApplyColumnBanding});
  EXPECT_EQ(ColumnTypes(*table), std::vector<TeCol>(5, TeCol::Normal));
}

TEST_F(TdxTableEffectiveFormattingTest, TableValuesComeFromOwnPropertiesThenStyleThenDefaults) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  TdxTableEffectiveFormatting formatting(*table);
  // "Normal Table" gives the margins; nothing gives borders but the defaults.
  EXPECT_EQ(formatting.LeftMargin().Value(), 108);
  EXPECT_EQ(formatting.GetActualTopBorder().Style(),
            Model.DefaultTableProperties()->Borders()->TopBorder()->Style());
  table->SetStyleIndex(Styles().GetTableSimpleStyle());
  EXPECT_EQ(formatting.GetActualTopBorder().Width(), 10);
  EXPECT_EQ(formatting.GetActualInsideVerticalBorder().Style(), TdxBorderLineStyle::Single);
  table->TableProperties()->CellMargins()->Left()->SetValue(50);
  table->TableProperties()->Borders()->TopBorder()->SetWidth(30);
  EXPECT_EQ(formatting.LeftMargin().Value(), 50);
  EXPECT_EQ(formatting.RightMargin().Value(), 108);
  EXPECT_EQ(formatting.GetActualTopBorder().Width(), 30);
  EXPECT_EQ(formatting.GetActualBottomBorder().Width(), 10);

  table->TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
  table->TableProperties()->PreferredWidth()->SetValue(0);
  EXPECT_EQ(formatting.GetActualPreferredWidth()->Type(), TdxWidthUnitType::Nil);
  table->TableProperties()->PreferredWidth()->SetValue(2000);
  EXPECT_EQ(formatting.GetActualPreferredWidth()->Value(), 2000);
  // The first row's outer cell margins widen the table unless indents match the text edge.
  EXPECT_EQ(formatting.GetTableWidth(1000, true), 1000);
  // A margin counts for the width only in model units.
  EXPECT_EQ(formatting.GetTableWidth(1000, false), 1000 + 108);
  table->TableProperties()->CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(formatting.GetTableWidth(1000, false), 1000 + 50 + 108);
}

TEST_F(TdxTableEffectiveFormattingTest, CellMarginsWalkCellStyleTableStyleExceptionTableAndStyleTable) {
  const int32_t index = AddStyle(u"Margins");
  TdxTableStyle* style = Styles().GetItem(index);
  style->TableProperties()->CellMargins()->Top()->SetType(TdxWidthUnitType::ModelUnits);
  style->TableProperties()->CellMargins()->Top()->SetValue(77);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  table->SetStyleIndex(index);
  TdxTableCell& cell = Cell(*table, 1, 1);
  TdxTableCellEffectiveFormatting formatting(cell);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 77);  // only the style's table properties set it
  table->TableProperties()->CellMargins()->Top()->SetValue(66);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 66);
  style->TableCellProperties()->CellMargins()->Top()->SetValue(55);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 55);
  cell.SetStyleIndex(1);  // "Table Cell Simple 1": top margin used at 0
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 0);
  EXPECT_EQ(formatting.GetActualLeftMargin().Value(), 108);
  cell.Properties()->CellMargins()->Top()->SetValue(44);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 44);
  // Left and right margins of 108 and the simple cell style's borders of 10 each side.
  EXPECT_EQ(formatting.GetMinCellWidth(), 108 + 108 + 10 + 10);
}

TEST_F(TdxTableEffectiveFormattingTest, CellBordersTakeOuterOrInsideTableBorders) {
  const int32_t index = AddStyle(u"Borders", Styles().GetItem(1));
  TdxTableStyle* style = Styles().GetItem(index);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 3);
  table->SetStyleIndex(index);
  table->SetTableLook({TeLook::ApplyFirstRow});
  Styles().GetItem(1)->TableProperties()->Borders()->InsideVerticalBorder()->SetWidth(4);
  // A first-row part that sets only the font leaves the borders to the table.
  TdxTableConditionalStyle* firstRow = style->ConditionalStyleProperties()->GetStyleSafe(TePart::FirstRow);
  firstRow->CharacterProperties()->SetFontBold(true);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualTopCellBorder().Width(), 10);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualLeftCellBorder().Width(), 10);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 4);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 2, 2)).GetActualRightCellBorder().Width(), 10);
  EXPECT_TRUE(TdxTableEffectiveFormatting(*table).GetCharacterProperties(
                  TdxRichEditUsedCharacterFormattingOption::UseFontBold, Cell(*table, 0, 1)) ==
              firstRow->CharacterProperties());

  // The part's own cell borders decide the table's outer edge; between cells the inside border
  // that the table source gives stands instead.
  firstRow->TableCellProperties()->Borders()->LeftBorder()->SetWidth(25);
  firstRow->TableCellProperties()->Borders()->BottomBorder()->SetWidth(26);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualLeftCellBorder().Width(), 25);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 4);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualBottomCellBorder().Width(), 10);
  // Own cell borders beat everything.
  Cell(*table, 0, 1).Properties()->Borders()->LeftBorder()->SetWidth(33);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 33);
}

TEST_F(TdxTableEffectiveFormattingTest, ANestedTableFlushWithItsParentCellDrawsNoSecondTopLine) {
  TdxTable* outer = Main().ConvertParagraphsToTable(0, 1, 2);
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  TdxTable* inner = Main().ConvertParagraphsToTable(0, 1, 1);
  ASSERT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  inner->SetStyleIndex(Styles().GetTableSimpleStyle());
  TdxTableCellEffectiveFormatting cell(*inner->FirstRow()->FirstCell());
  EXPECT_EQ(cell.GetActualTopCellBorder().Width(), 10);
  inner->TableProperties()->SetAvoidDoubleBorders(true);
  EXPECT_EQ(cell.GetActualTopCellBorder().Style(), TdxBorderInfo::Empty().Style());
  EXPECT_EQ(cell.GetActualTopCellBorder().Width(), 0);
  // The parent's own properties have no say: only the nested table's flag counts.
  EXPECT_EQ(TdxTableCellEffectiveFormatting(*outer->FirstRow()->FirstCell()).AvoidDoubleBorders(), false);
}

TEST_F(TdxTableEffectiveFormattingTest, RowValuesComeFromTheStylesPartForTheRowsType) {
  const int32_t index = AddStyle(u"Rows");
  TdxTableStyle* style = Styles().GetItem(index);
  style->ConditionalStyleProperties()
      ->GetStyleSafe(TePart::FirstRow)
      ->TableRowProperties()
      ->SetCantSplit(true);
  style->TableRowProperties()->SetHeader(true);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 1);
  table->SetStyleIndex(index);
  table->SetTableLook({TeLook::ApplyFirstRow});
  TdxTableRowEffectiveFormatting first(*table->FirstRow());
  TdxTableRowEffectiveFormatting second(*table->LastRow());
  EXPECT_TRUE(first.CantSplit());
  EXPECT_FALSE(second.CantSplit());
  EXPECT_TRUE(second.Header());
  table->LastRow()->SetHeader(false);
  EXPECT_FALSE(second.Header());
  table->LastRow()->TablePropertiesException()->SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(second.TableRowAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(second.GetLeftCellMarginConsiderExceptions().Value(), 0);  // "Rows" has no parent
  table->LastRow()->TablePropertiesException()->CellMargins()->Left()->SetValue(12);
  EXPECT_EQ(second.GetLeftCellMarginConsiderExceptions().Value(), 12);
  EXPECT_EQ(first.GetLeftCellMarginConsiderExceptions().Value(), 0);
}

TEST_F(TdxTableEffectiveFormattingTest, DeletingATableStyleMovesItsTablesToTheDefaultUndoably) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 1);
  table->SetStyleIndex(1);
  Cell(*table, 0, 0).SetStyleIndex(1);
  Styles().Delete(Styles().GetItem(1));
  EXPECT_EQ(table->StyleIndex(), 0);
  Model.TableCellStyles()->Delete(Model.TableCellStyles()->GetItem(1));
  EXPECT_EQ(Cell(*table, 0, 0).StyleIndex(), 0);
  Model.Undo();
  EXPECT_EQ(Cell(*table, 0, 0).StyleIndex(), 1);
  Model.Undo();
  EXPECT_EQ(table->StyleIndex(), 1);
  EXPECT_FALSE(Styles().GetItem(1)->Deleted());
}

}  // namespace
