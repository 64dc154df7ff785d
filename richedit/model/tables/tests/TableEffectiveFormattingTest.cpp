/*
 * Checks which value counts for a table, row or cell when it can be set on the object itself, on a
 * conditional part of its style, on the style, on a parent style or in the document defaults. Each
 * test turns some of the fixture's paragraphs into a table, changes styles or properties, and
 * reads the outcome through the effective-formatting objects or the members of the table, row and
 * cell. Several tests keep one formatting object alive across changes, so its answers have to
 * follow the model instead of being fixed at construction. Where undo is tested, the number of
 * undo calls matches the number of changes made before it, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableEffectiveFormatting.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

using TeRow = TdxConditionalRowType;
using TeCol = TdxConditionalColumnType;
using TeLook = TdxRichEditTableLookType;
using TePart = TdxRichEditConditionalTableStyleFormattingType;

// GoogleTest builds a new fixture object for each test, so styles, tables and undo steps left by
// one test can't reach another. The tables start at paragraph 0 and use rows times columns
// paragraphs; the largest one here, 3 by 3, takes 9 of the 24.
class TdxTableEffectiveFormattingTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 24); }
  // The cast is unchecked, so it relies on the main piece table being a TdxPieceTable.
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTableStyleCollection& Styles() { return *Model.TableStyles(); }

  // A table style added to the document; its index.
  int32_t AddStyle(const String& AName, TdxTableStyle* AParent = nullptr) {
    // Ownership moves into the collection with the call to Add, which is why the helper returns an
    // index and the tests fetch the style again with GetItem. A null parent leaves the style
    // without a chain, so values that "Normal Table" would give, such as margins of 108, are not
    // inherited through it.
    auto style = std::make_unique<TdxTableStyle>(&Model, AName, AParent);
    return Styles().Add(std::move(style));
  }
  // A new formatting object is made on each call, so whatever is cached between two calls lives
  // outside it. That lets the tests compare the types before and after a change without resetting
  // anything.
  std::vector<TeRow> RowTypes(TdxTable& ATable) {
    std::vector<TeRow> result;
    TdxTableEffectiveFormatting formatting(ATable);
    for (int32_t i = 0; i < ATable.Rows()->Count(); ++i) result.push_back(formatting.GetRowTypeByIndex(i));
    return result;
  }
  // Reads row 0 alone, so the answer describes the whole table only when its rows have the same
  // cells. The first argument of GetColumnTypeByIndex is the row, the second the cell's index in
  // it.
  std::vector<TeCol> ColumnTypes(TdxTable& ATable) {
    std::vector<TeCol> result;
    TdxTableEffectiveFormatting formatting(ATable);
    for (int32_t i = 0; i < ATable.FirstRow()->Cells()->Count(); ++i)
      result.push_back(formatting.GetColumnTypeByIndex(0, i));
    return result;
  }
  // The row comes first, then the cell's index in that row, which is not a grid column once a row
  // skips columns or a cell spans several. Both indices must exist, because the results are
  // dereferenced unchecked.
  static TdxTableCell& Cell(TdxTable& ATable, int32_t ARow, int32_t AColumn) {
    return *ATable.Rows()->Items(ARow)->Cells()->Items(AColumn);
  }

  // The raw pointers to tables, rows, cells and styles used in the tests lead into this model, so
  // they must not outlive the fixture.
  TdxDocumentModel Model;
};

// A row's type depends on three things together: the look flags, whether the style chain has a
// part of that kind, and the band size. The test changes them one after another on a single table
// of six rows.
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
  // Bands are counted after the first row once that row has its own type. Row 1 therefore starts
  // over as odd, where it was even a moment ago, and the last row turns from even to odd.
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::EvenRowBand,
                                                  TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand}));

  // Each case gives both the band size and the complete look, so no flag is carried over from the
  // case before.
  struct Case {
    int32_t BandSize;
    TdxRichEditTableLookTypes Look;
    std::vector<TeRow> Expected;
  };
  // With size 2, rows 0 and 1 form the first band, rows 2 and 3 the second, rows 4 and 5 the
  // third: odd, even, odd. An empty look has no ApplyFirstRow, so row 0 counts in the bands
  // although the style now has a first-row part.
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
  // The order of the cases matters at the end: the last one leaves ApplyLastRow set and banding
  // off, and the check after the loop builds on that look. A new case belongs before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BandSize);
    table->SetTableStyleRowBandSize(c.BandSize);
    table->SetTableLook(c.Look);
    EXPECT_EQ(RowTypes(*table), c.Expected);
  }
  // A last-row part counts once the style has one.
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::LastRow);
  // GetStyleSafe creates the missing part, and its mere existence is enough. Nothing is set on it,
  // yet the last row changes from Normal to LastRow.
  EXPECT_EQ(RowTypes(*table).back(), TeRow::LastRow);
}

// The cached types follow every change of the style chain: its band size, its parent, undo.
TEST_F(TdxTableEffectiveFormattingTest, CachedRowTypesFollowChangesOfTheStyleChain) {
  const int32_t withFirstRow = AddStyle(u"HasFirstRow");
  // The part stays empty here as well. It sits on a style that the child does not inherit from
  // yet, so it can't affect the table at first.
  Styles().GetItem(withFirstRow)->ConditionalStyleProperties()->GetStyleSafe(TePart::FirstRow);
  const int32_t child = AddStyle(u"Child");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 1);
  table->SetTableLook({TeLook::ApplyFirstRow});
  table->SetStyleIndex(child);
  // Expected as long as no first-row part can be reached from the child: three rows in bands of
  // one, although the look asks for a first row.
  const std::vector<TeRow> plain{TeRow::OddRowBand, TeRow::EvenRowBand, TeRow::OddRowBand};
  EXPECT_EQ(RowTypes(*table), plain);
  // The new parent brings its first-row part into the chain, so row 0 changes type and the bands
  // start again at row 1. The table itself is not touched, so its cached types must be dropped
  // because of a change to a style.
  Styles().GetItem(child)->SetParent(Styles().GetItem(withFirstRow));
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::EvenRowBand}));
  // The size is set on the parent, two steps away from the table. Rows 1 and 2 now share the first
  // band, so both are odd.
  Styles().GetItem(withFirstRow)->TableProperties()->SetTableStyleRowBandSize(2);
  EXPECT_EQ(RowTypes(*table), (std::vector<TeRow>{TeRow::FirstRow, TeRow::OddRowBand, TeRow::OddRowBand}));
  // The first undo takes back the band size, the second the parent. Another undoable change placed
  // between SetParent and this line would need one more undo, or the first-row part would still be
  // in reach.
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(RowTypes(*table), plain);
}

// One row of five cells is enough, since a column type goes by the cell's index in its row. Corner
// parts stand in for whole first and last columns here, as no FirstColumn or LastColumn part is
// added.
TEST_F(TdxTableEffectiveFormattingTest, CellsTakeColumnTypesByTheirIndexInTheRow) {
  const int32_t index = AddStyle(u"Columns");
  TdxTableStyle* style = Styles().GetItem(index);
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::TopLeftCell);      // counts as a first column
  style->ConditionalStyleProperties()->GetStyleSafe(TePart::BottomRightCell);  // and as a last one
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 5);
  table->SetStyleIndex(index);
  table->SetTableLook({TeLook::ApplyFirstColumn, TeLook::ApplyLastColumn});
  table->SetTableStyleColBandSize(2);
  // Bands are counted after the first column: cells 1 and 2 fill the first band of two and cell 3
  // opens the second. Cell 4 would belong to that second band too, but the last-column type goes
  // before the band.
  EXPECT_EQ(ColumnTypes(*table),
            (std::vector<TeCol>{TeCol::FirstColumn, TeCol::OddColumnBand, TeCol::OddColumnBand,
                                TeCol::EvenColumnBand, TeCol::LastColumn}));
  // SetTableLook replaces the whole set, so the flags for the first and last column are gone along
  // with the bands, and even the outer cells become Normal.
  table->SetTableLook({TeLook::DoNotApplyColumnBanding});
  EXPECT_EQ(ColumnTypes(*table), std::vector<TeCol>(5, TeCol::Normal));
}

TEST_F(TdxTableEffectiveFormattingTest, TableValuesComeFromOwnPropertiesThenStyleThenDefaults) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  // The same object serves to the end of the test, so each check also requires it to read the
  // table's present state and not values collected in the constructor.
  TdxTableEffectiveFormatting formatting(*table);
  // "Normal Table" gives the margins; nothing gives borders but the defaults.
  EXPECT_EQ(formatting.LeftMargin().Value(), 108);
  EXPECT_EQ(formatting.GetActualTopBorder().Style(),
            Model.DefaultTableProperties()->Borders()->TopBorder()->Style());
  table->SetStyleIndex(Styles().GetTableSimpleStyle());
  EXPECT_EQ(formatting.GetActualTopBorder().Width(), 10);
  EXPECT_EQ(formatting.GetActualInsideVerticalBorder().Style(), TdxBorderLineStyle::Single);
  // Sides are decided one by one. The table's own left margin and top border replace the inherited
  // ones, while the right margin stays 108 and the bottom border stays 10.
  table->TableProperties()->CellMargins()->Left()->SetValue(50);
  table->TableProperties()->Borders()->TopBorder()->SetWidth(30);
  EXPECT_EQ(formatting.LeftMargin().Value(), 50);
  EXPECT_EQ(formatting.RightMargin().Value(), 108);
  EXPECT_EQ(formatting.GetActualTopBorder().Width(), 30);
  EXPECT_EQ(formatting.GetActualBottomBorder().Width(), 10);

  // A preferred width of 0 in model units counts as no width at all and reads back as Nil. The
  // type stored on the table is still ModelUnits, so setting 2000 alone makes it count again.
  table->TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
  table->TableProperties()->PreferredWidth()->SetValue(0);
  EXPECT_EQ(formatting.GetActualPreferredWidth()->Type(), TdxWidthUnitType::Nil);
  table->TableProperties()->PreferredWidth()->SetValue(2000);
  EXPECT_EQ(formatting.GetActualPreferredWidth()->Value(), 2000);
  // The first row's outer cell margins widen the table unless indents match the text edge.
  EXPECT_EQ(formatting.GetTableWidth(1000, true), 1000);
  // A margin counts for the width only in model units.
  EXPECT_EQ(formatting.GetTableWidth(1000, false), 1000 + 108);
  // Up to here the left margin had a value of 50 but not the model unit type, so it added nothing.
  // With the type set, the width grows from 1108 to 1158.
  table->TableProperties()->CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(formatting.GetTableWidth(1000, false), 1000 + 50 + 108);
}

// Values are added from the weakest source to the strongest: 77, 66, 55, 0 and 44. Each has to
// override the one before it; in the opposite order the first value would hide the others and the
// checks would prove nothing.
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
  // Setting the value alone marks the margin as used; its unit type is left as it was.
  table->TableProperties()->CellMargins()->Top()->SetValue(66);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 66);
  style->TableCellProperties()->CellMargins()->Top()->SetValue(55);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 55);
  // A margin that is set to 0 differs from one that is not set: the 0 hides the 55, 66 and 77
  // behind it.
  cell.SetStyleIndex(1);  // "Table Cell Simple 1": top margin used at 0
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 0);
  EXPECT_EQ(formatting.GetActualLeftMargin().Value(), 108);
  cell.Properties()->CellMargins()->Top()->SetValue(44);
  EXPECT_EQ(formatting.GetActualTopMargin().Value(), 44);
  // Left and right margins of 108 and the simple cell style's borders of 10 each side.
  EXPECT_EQ(formatting.GetMinCellWidth(), 108 + 108 + 10 + 10);
}

TEST_F(TdxTableEffectiveFormattingTest, CellBordersTakeOuterOrInsideTableBorders) {
  // With style 1 as the parent, the new style inherits its borders and sets none itself. The table
  // can then have a conditional part of its own while the border widths come from further up the
  // chain.
  const int32_t index = AddStyle(u"Borders", Styles().GetItem(1));
  TdxTableStyle* style = Styles().GetItem(index);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 3);
  table->SetStyleIndex(index);
  table->SetTableLook({TeLook::ApplyFirstRow});
  // A width of 4 sets the inside vertical border apart from the outer borders of 10. If both were
  // equal, the checks below couldn't tell which of them a cell took.
  Styles().GetItem(1)->TableProperties()->Borders()->InsideVerticalBorder()->SetWidth(4);
  // A first-row part that sets only the font leaves the borders to the table.
  TdxTableConditionalStyle* firstRow = style->ConditionalStyleProperties()->GetStyleSafe(TePart::FirstRow);
  firstRow->CharacterProperties()->SetFontBold(true);
  // Cell (0, 0) lies on the table's top and left edges and takes the outer borders. Cell (0, 1)
  // has a neighbour on its left and takes the inside border of 4, while cell (2, 2) ends at the
  // right edge and gets 10 again.
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualTopCellBorder().Width(), 10);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualLeftCellBorder().Width(), 10);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 4);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 2, 2)).GetActualRightCellBorder().Width(), 10);
  // This compares pointers, not contents: the answer must be the very property object of the
  // first-row part, since that part is what sets bold.
  EXPECT_TRUE(TdxTableEffectiveFormatting(*table).GetCharacterProperties(
                  TdxRichEditUsedCharacterFormattingOption::UseFontBold, Cell(*table, 0, 1)) ==
              firstRow->CharacterProperties());

  // The part's own cell borders decide the table's outer edge; between cells the inside border
  // that the table source gives stands instead.
  firstRow->TableCellProperties()->Borders()->LeftBorder()->SetWidth(25);
  firstRow->TableCellProperties()->Borders()->BottomBorder()->SetWidth(26);
  // Both cells have the type FirstRow, but the left side of cell (0, 0) is the table's edge, so 25
  // shows there. Cell (0, 1) borders on a cell to its left and on row 1 below, so 4 and 10 stand
  // instead of 25 and 26.
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 0)).GetActualLeftCellBorder().Width(), 25);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 4);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualBottomCellBorder().Width(), 10);
  // Own cell borders beat everything.
  Cell(*table, 0, 1).Properties()->Borders()->LeftBorder()->SetWidth(33);
  EXPECT_EQ(TdxTableCellEffectiveFormatting(Cell(*table, 0, 1)).GetActualLeftCellBorder().Width(), 33);
}

TEST_F(TdxTableEffectiveFormattingTest, ANestedTableFlushWithItsParentCellDrawsNoSecondTopLine) {
  TdxTable* outer = Main().ConvertParagraphsToTable(0, 1, 2);
  // Splitting paragraph 0 gives the first outer cell two paragraphs. The first of them becomes the
  // inner table, which then begins exactly where the parent cell begins.
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  TdxTable* inner = Main().ConvertParagraphsToTable(0, 1, 1);
  // Without real nesting the border checks would have no meaning, so the test stops here if the
  // parent cell is not the expected one.
  ASSERT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  inner->SetStyleIndex(Styles().GetTableSimpleStyle());
  TdxTableCellEffectiveFormatting cell(*inner->FirstRow()->FirstCell());
  EXPECT_EQ(cell.GetActualTopCellBorder().Width(), 10);
  // The cell's formatting object was made before this change and is asked again afterwards, so the
  // flag has to be looked up at the time of the call.
  inner->TableProperties()->SetAvoidDoubleBorders(true);
  EXPECT_EQ(cell.GetActualTopCellBorder().Style(), TdxBorderInfo::Empty().Style());
  EXPECT_EQ(cell.GetActualTopCellBorder().Width(), 0);
  // The parent's own properties have no say: only the nested table's flag counts.
  EXPECT_EQ(TdxTableCellEffectiveFormatting(*outer->FirstRow()->FirstCell()).AvoidDoubleBorders(), false);
}

TEST_F(TdxTableEffectiveFormattingTest, ANestedTableFlushWithItsParentCellsEndDrawsNoSecondBottomLine) {
  Main().ConvertParagraphsToTable(0, 1, 2);
  // The parent cell gets an empty last paragraph right after the nested table.
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 2);
  TdxTable* inner = Main().ConvertParagraphsToTable(0, 1, 1);
  ASSERT_NE(inner->ParentCell(), nullptr);
  // The parent cell now holds paragraph 0, which is the inner table, and the empty paragraph 1.
  // The text inserted later goes into paragraph 1, so its index is fixed here first.
  ASSERT_EQ(inner->ParentCell()->EndParagraphIndex(), 1);
  inner->SetStyleIndex(Styles().GetTableSimpleStyle());
  inner->TableProperties()->SetAvoidDoubleBorders(true);
  TdxTableCellEffectiveFormatting cell(*inner->FirstRow()->FirstCell());
  // The empty paragraph behind the inner table does not count as a distance, so the table is still
  // flush with the end of the cell.
  EXPECT_EQ(cell.GetActualBottomCellBorder().Width(), 0);
  // Visible text between the table and the parent cell's end brings the line back.
  Main().InsertText(Main().Paragraphs()->GetItem(1)->LogPosition(), u"x");
  EXPECT_EQ(cell.GetActualBottomCellBorder().Width(), 10);
}

TEST_F(TdxTableEffectiveFormattingTest, RowValuesComeFromTheStylesPartForTheRowsType) {
  const int32_t index = AddStyle(u"Rows");
  TdxTableStyle* style = Styles().GetItem(index);
  // CantSplit goes into the first-row part and Header on the style itself. That shows the
  // difference: a part reaches rows of its type, while the style's plain row properties also reach
  // the second row.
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
  // An own value of false beats the style's true, so "set to false" must be kept apart from "not
  // set".
  table->LastRow()->SetHeader(false);
  EXPECT_FALSE(second.Header());
  table->LastRow()->TablePropertiesException()->SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(second.TableRowAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(second.GetLeftCellMarginConsiderExceptions().Value(), 0);  // "Rows" has no parent
  // The exception belongs to one row. The last row reads 12, while the first row keeps 0, although
  // both are in the same table with the same style.
  table->LastRow()->TablePropertiesException()->CellMargins()->Left()->SetValue(12);
  EXPECT_EQ(second.GetLeftCellMarginConsiderExceptions().Value(), 12);
  EXPECT_EQ(first.GetLeftCellMarginConsiderExceptions().Value(), 0);
}

// Style index 1 is deleted in the table style collection and in the cell style collection while
// both are in use. Objects with a deleted style must fall back to index 0.
TEST_F(TdxTableEffectiveFormattingTest, DeletingATableStyleMovesItsTablesToTheDefaultUndoably) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 1);
  table->SetStyleIndex(1);
  Cell(*table, 0, 0).SetStyleIndex(1);
  Styles().Delete(Styles().GetItem(1));
  EXPECT_EQ(table->StyleIndex(), 0);
  Model.TableCellStyles()->Delete(Model.TableCellStyles()->GetItem(1));
  EXPECT_EQ(Cell(*table, 0, 0).StyleIndex(), 0);
  // Undo runs in the reverse order, so the cell style comes back first and the table style second.
  // A deletion and the move of its users to index 0 form one step; otherwise a single Undo would
  // not restore the index.
  Model.Undo();
  EXPECT_EQ(Cell(*table, 0, 0).StyleIndex(), 1);
  Model.Undo();
  EXPECT_EQ(table->StyleIndex(), 1);
  EXPECT_FALSE(Styles().GetItem(1)->Deleted());
}

}  // namespace

TEST_F(TdxTableEffectiveFormattingTest, CellAddressingCountsTheGridColumnsTheStyleSkips) {
  const int32_t index = AddStyle(u"Shifted");
  // The style skips one grid column before each row and two after it. Row 0 then counts 1 + 3 + 2
  // = 6 columns, and row 1, with its own 0 in front, counts 0 + 3 + 2 = 5.
  Styles().GetItem(index)->TableRowProperties()->SetGridBefore(1);
  Styles().GetItem(index)->TableRowProperties()->SetGridAfter(2);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 3);
  table->SetStyleIndex(index);
  TdxTableRow* row0 = table->Rows()->Items(0);
  TdxTableRow* row1 = table->Rows()->Items(1);
  row1->SetGridBefore(0);  // the row's own value wins over the style's

  // Grid column -> cell index in row 0, which starts one column in.
  const int32_t expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}};
  // Column 0 lies in the skipped area and still answers with cell 0, the same as column 1. Column
  // 4 is past the cells and gives 3, which equals the number of cells, so a caller must check the
  // result before using it as an index.
  for (const auto& [column, cell] : expected) {
    SCOPED_TRACE(column);
    EXPECT_EQ(table->GetAbsoluteCellIndexInRow(row0, column, false), cell);
  }
  EXPECT_EQ(table->GetStartCellColumnIndexConsiderRowGrid(row0), 1);
  EXPECT_EQ(table->GetStartCellColumnIndexConsiderRowGrid(row1), 0);
  // Cell index and grid column differ by the skipped columns: cell 2 starts at 1 + 2 = 3 in row 0,
  // while in row 1 the same index is column 2.
  EXPECT_EQ(Cell(*table, 0, 2).GetStartColumnIndexConsiderRowGrid(), 3);
  EXPECT_EQ(Cell(*table, 1, 2).GetEndColumnIndexConsiderRowGrid(), 2);
  // One skipped column and three cells give 4, the column just behind the last cell, which itself
  // starts at 3.
  EXPECT_EQ(table->GetLastCellColumnIndexConsiderRowGrid(row0, false), 4);
  EXPECT_EQ(table->GetTotalCellsInRowConsiderGrid(row0), 6);
  EXPECT_EQ(table->GetTotalCellsInRowConsiderGrid(row1), 5);
  // The widest row decides, here row 0 with 6 against 5.
  EXPECT_EQ(table->FindTotalColumnsCountInTable(), 6);
  // Column 3 is past row 1's cells, so the cell above that covers it answers.
  EXPECT_EQ(table->GetCell(row1, 3), &Cell(*table, 0, 2));

  table->SetStyleIndex(0);  // without the style row 0 starts at the first column again
  EXPECT_EQ(table->GetStartCellColumnIndexConsiderRowGrid(row0), 0);
  EXPECT_EQ(table->GetAbsoluteCellIndexInRow(row0, 2, false), 2);
  EXPECT_EQ(table->FindTotalColumnsCountInTable(), 3);
  // Takes back just the change to style 0. The grid position must follow the restored style
  // without any further call on the table.
  Model.History()->Undo();
  EXPECT_EQ(table->GetStartCellColumnIndexConsiderRowGrid(row0), 1);
}

// Sets the values on the styles and reads them back through the members of the table, row and
// cell. Values within a group differ, such as margins of 11 to 14 and borders of 5 to 10, so a
// member that read the neighbouring side would fail.
TEST_F(TdxTableEffectiveFormattingTest, TableRowAndCellMembersGiveTheEffectiveValues) {
  const int32_t index = AddStyle(u"Everything");
  TdxTableStyle* style = Styles().GetItem(index);
  TdxTableProperties& tableProps = *style->TableProperties();
  const int32_t margins[] = {11, 12, 13, 14};
  TdxWidthUnit* tableMargins[] = {tableProps.CellMargins()->Left(), tableProps.CellMargins()->Right(),
                                  tableProps.CellMargins()->Top(), tableProps.CellMargins()->Bottom()};
  // The order left, right, top, bottom has to match in both arrays. The unit type matters too,
  // because a margin adds to the table width only in model units.
  for (int32_t i = 0; i < 4; ++i) {
    tableMargins[i]->SetType(TdxWidthUnitType::ModelUnits);
    tableMargins[i]->SetValue(margins[i]);
  }
  tableProps.TableIndent()->SetValue(21);
  tableProps.PreferredWidth()->SetValue(22);
  tableProps.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  tableProps.SetTableStyleColBandSize(3);
  tableProps.SetTableStyleRowBandSize(4);
  tableProps.SetIsTableOverlap(false);
  tableProps.SetBackgroundColor(0xFF00FF00);
  tableProps.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  TdxTableBorders& borders = *tableProps.Borders();
  borders.LeftBorder()->SetWidth(5);
  borders.RightBorder()->SetWidth(6);
  borders.TopBorder()->SetWidth(7);
  borders.BottomBorder()->SetWidth(8);
  borders.InsideHorizontalBorder()->SetWidth(9);
  borders.InsideVerticalBorder()->SetWidth(10);
  TdxTableRowProperties& rowProps = *style->TableRowProperties();
  rowProps.SetCantSplit(true);
  rowProps.SetHeader(true);
  rowProps.SetGridBefore(1);
  rowProps.SetGridAfter(2);
  rowProps.WidthBefore()->SetValue(31);
  rowProps.WidthAfter()->SetValue(32);
  rowProps.Height()->SetValue(33);

  auto cellStyleOwned = std::make_unique<TdxTableCellStyle>(&Model, u"Cells");
  // Taken before the move: afterwards the unique_ptr is null, while the object lives on in the
  // collection.
  TdxTableCellStyle* cellStyle = cellStyleOwned.get();
  const int32_t cellStyleIndex = Model.TableCellStyles()->Add(std::move(cellStyleOwned));
  TdxTableCellProperties& cellProps = *cellStyle->TableCellProperties();
  cellProps.PreferredWidth()->SetValue(41);
  cellProps.SetNoWrap(true);
  cellProps.SetFitText(true);
  cellProps.SetTextDirection(TdxTextDirection::TopToBottomRightToLeft);
  cellProps.SetVerticalAlignment(TdxVerticalAlignment::Bottom);
  cellProps.SetForegroundColor(0xFF0000FF);
  cellProps.SetShading(TdxShadingPattern::Solid);
  cellProps.CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  cellProps.CellMargins()->Left()->SetValue(51);
  cellProps.Borders()->LeftBorder()->SetWidth(52);

  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  table->SetStyleIndex(index);
  table->TableProperties()->CellMargins()->Bottom()->SetValue(99);  // own beats the style
  TdxTableRow& row = *table->FirstRow();
  TdxTableCell& cell = Cell(*table, 0, 0);
  cell.SetStyleIndex(cellStyleIndex);

  EXPECT_EQ(table->TableStyle(), style);
  EXPECT_EQ(table->LeftMargin().Value(), 11);
  EXPECT_EQ(table->RightMargin().Value(), 12);
  EXPECT_EQ(table->TopMargin().Value(), 13);
  EXPECT_EQ(table->BottomMargin().Value(), 99);
  EXPECT_EQ(table->TableIndent().Value(), 21);
  EXPECT_EQ(table->PreferredWidth().Value(), 22);
  EXPECT_EQ(table->TableLayout(), TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(table->TableStyleColBandSize(), 3);
  EXPECT_EQ(table->TableStyleRowBandSize(), 4);
  EXPECT_FALSE(table->IsTableOverlap());
  EXPECT_EQ(table->BackgroundColor(), 0xFF00FF00u);
  EXPECT_EQ(table->TableAlignment(), TdxRichEditTableRowAlignment::Center);
  const int32_t tableBorders[] = {table->GetActualLeftBorder().Width(),
                                  table->GetActualRightBorder().Width(),
                                  table->GetActualTopBorder().Width(),
                                  table->GetActualBottomBorder().Width(),
                                  table->GetActualInsideHorizontalBorder().Width(),
                                  table->GetActualInsideVerticalBorder().Width()};
  EXPECT_EQ(std::vector<int32_t>(std::begin(tableBorders), std::end(tableBorders)),
            (std::vector<int32_t>{5, 6, 7, 8, 9, 10}));
  // The outer cell margins are the effective ones of the first row's cells. The first cell has 51
  // from its cell style in place of the table's 11, and the last cell, which has no cell style,
  // keeps 12.
  EXPECT_EQ(table->GetTableWidth(100, false), 100 + 51 + 12);

  EXPECT_TRUE(row.CantSplit());
  EXPECT_TRUE(row.Header());
  EXPECT_EQ(row.GridBefore(), 1);
  EXPECT_EQ(row.GridAfter(), 2);
  EXPECT_EQ(row.WidthBefore().Value(), 31);
  EXPECT_EQ(row.WidthAfter().Value(), 32);
  EXPECT_EQ(row.Height().Value(), 33);
  // The row has no alignment of its own, so the one set in the style's table properties reaches
  // it.
  EXPECT_EQ(row.TableRowAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(row.GetTopCellMarginConsiderExceptions().Value(), 13);

  EXPECT_EQ(cell.TableCellStyle(), cellStyle);
  EXPECT_EQ(cell.PreferredWidth().Value(), 41);
  EXPECT_TRUE(cell.NoWrap());
  EXPECT_TRUE(cell.FitText());
  EXPECT_EQ(cell.TextDirection(), TdxTextDirection::TopToBottomRightToLeft);
  EXPECT_EQ(cell.VerticalAlignment(), TdxVerticalAlignment::Bottom);
  EXPECT_EQ(cell.GetActualBackgroundColor(), 0xFF0000FFu);  // solid shading shows the foreground
  EXPECT_EQ(cell.GetActualLeftMargin().Value(), 51);
  EXPECT_EQ(cell.GetActualRightMargin().Value(), 12);
  EXPECT_EQ(cell.GetActualBottomMargin().Value(), 99);
  EXPECT_EQ(cell.GetActualLeftCellBorder().Width(), 52);
  EXPECT_EQ(cell.GetActualRightCellBorder().Width(), 10);  // inner side: the inside vertical border
  EXPECT_EQ(cell.GetActualTopCellBorder().Width(), 7);
  // Adds up the effective left and right margins and the left and right borders, each from a
  // different source: 125 in all.
  EXPECT_EQ(cell.GetMinCellWidth(), 51 + 12 + 52 + 10);
  EXPECT_FALSE(Cell(*table, 0, 1).NoWrap());  // the other cell has no cell style
}

namespace {

// The empty subclass gives the test its own suite name and keeps the fixture's model and helpers.
class TdxUnlistedRowTest : public TdxTableEffectiveFormattingTest {};

}  // namespace

// A reader that rebuilt a damaged file's tables halfway may leave a row that says it belongs to a
// table which no longer lists it: its formatting is read as a normal row's, never as an index the
// table cannot answer ("'-1' is not a valid value for 'rowIndex'", "... 'columnIndex'").
TEST_F(TdxUnlistedRowTest, ARowItsTableNoLongerListsReadsItsFormattingAsANormalRow) {
  const int32_t banded = AddStyle(u"Banded");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 2);
  table->SetStyleIndex(banded);
  // Both flags ask for types that depend on a place in the table, a row's for the first row and a
  // cell's for the first column.
  table->SetTableLook({TeLook::ApplyFirstRow, TeLook::ApplyFirstColumn});
  // The extracted row is owned by the test now but still points to its table. The two assertions
  // after it confirm this half-detached state, without which the rest would test an ordinary row.
  std::unique_ptr<TdxTableRow> row = table->Rows()->ExtractRowCore(1);
  ASSERT_EQ(row->Table(), table);
  ASSERT_EQ(row->IndexInTable(), -1);
  // These reads only have to finish without an exception; the values they return are not compared.
  EXPECT_NO_THROW(row->GridBefore());
  EXPECT_NO_THROW(row->GridAfter());
  for (TdxTableCell* cell : *row->Cells()) {
    EXPECT_NO_THROW(cell->GetActualLeftCellBorder());
    EXPECT_NO_THROW(cell->GetActualLeftMargin());
    EXPECT_NO_THROW(cell->GetActualRightMargin());
  }
  // The rows the table lists keep their places and types.
  EXPECT_EQ(table->Rows()->Count(), 2);
  EXPECT_NO_THROW(table->Rows()->Items(1)->GridBefore());
  // Puts the row back at its old place and gives its ownership to the table again, after which its
  // index is found as 1.
  table->Rows()->AddRowCore(1, std::move(row));
  EXPECT_EQ(table->Rows()->Items(1)->IndexInTable(), 1);
}
