#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "richedit/commands/TableCellsCommands.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

// A 4 x 4 table without borders; "\\trgaph" only, so the cells touch (cell spacing 0).
std::u16string FourByFour(const char16_t* ARowExtra = u"") {
  std::u16string rtf = u"{\\rtf1 ";
  for (int r = 0; r < 4; ++r) {
    rtf += u"\\trowd";
    rtf += ARowExtra;
    rtf += u"\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\intbl x\\cell x\\cell x\\cell x\\cell\\row ";
  }
  return rtf + u"\\pard after\\par}";
}

class TdxTableCellsCommandsTest : public TdxCommandsTest {
 protected:
  void Load(const std::u16string& ARtf) {
    Control->SetRtfText(ARtf);
    Model().History()->Clear();
  }
  TdxTable* Table() const { return Body().Tables()->GetTable(0); }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Table()->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  void SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow, int32_t AToCell) {
    Selection().ManuallySetTableSelectionStructureAndChangeSelection(Cell(AFromRow, AFromCell),
                                                                     Cell(AToRow, AToCell));
  }
  // Every cell side that has a line of its own: "r,c:TBLR" letters of the sides set.
  std::vector<std::string> SidesWithLines() const {
    std::vector<std::string> result;
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 4; ++c) {
        const TdxTableCellBorders& b = *Cell(r, c)->Properties()->Borders();
        std::string sides;
        if (b.UseTopBorder() && b.TopBorder()->Style() != TdxBorderLineStyle::None) sides += "T";
        if (b.UseBottomBorder() && b.BottomBorder()->Style() != TdxBorderLineStyle::None) sides += "B";
        if (b.UseLeftBorder() && b.LeftBorder()->Style() != TdxBorderLineStyle::None) sides += "L";
        if (b.UseRightBorder() && b.RightBorder()->Style() != TdxBorderLineStyle::None) sides += "R";
        if (!sides.empty()) result.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + sides);
      }
    return result;
  }
  bool Checked(Id AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  }
};

// The block of rows 1-2, cells 1-2.
TEST_F(TdxTableCellsCommandsTest, OutsideChangesTheBlocksOuterEdgesAndTheFacingBordersOfTouchingNeighbours) {
  Load(FourByFour());
  SelectCells(1, 1, 2, 2);
  Run(Id::ToggleTableCellsOutsideBorder);
  const std::vector<std::string> expected = {"0,1:B", "0,2:B",  "1,0:R",  "1,1:TL", "1,2:TR", "1,3:L",
                                             "2,0:R", "2,1:BL", "2,2:BR", "2,3:L",  "3,1:T",  "3,2:T"};
  EXPECT_EQ(SidesWithLines(), expected);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  Model().History()->Undo();
  EXPECT_TRUE(SidesWithLines().empty());
}

TEST_F(TdxTableCellsCommandsTest, WithCellSpacingTheNeighboursAreLeftAlone) {
  Load(FourByFour(u"\\trspdl20\\trspdfl3"));
  SelectCells(1, 1, 2, 2);
  Run(Id::ToggleTableCellsOutsideBorder);
  const std::vector<std::string> expected = {"1,1:TL", "1,2:TR", "2,1:BL", "2,2:BR"};
  EXPECT_EQ(SidesWithLines(), expected);
}

TEST_F(TdxTableCellsCommandsTest, InsideChangesOnlyTheInnerEdgesOfTheBlock) {
  Load(FourByFour());
  SelectCells(1, 1, 2, 2);
  Run(Id::ToggleTableCellsInsideBorder);
  const std::vector<std::string> expected = {"1,1:BR", "1,2:BL", "2,1:TR", "2,2:TL"};
  EXPECT_EQ(SidesWithLines(), expected);
}

TEST_F(TdxTableCellsCommandsTest, AllBordersIsCheckedOnlyWhenEveryActualBorderIsTheCurrentOneAndThenRemoves) {
  Load(FourByFour());
  SelectCells(1, 1, 2, 2);
  EXPECT_FALSE(Checked(Id::ToggleTableCellsAllBorders));
  EXPECT_TRUE(Checked(Id::ResetTableCellsAllBorders)) << "No Border is always checked";
  Run(Id::ToggleTableCellsAllBorders);
  EXPECT_TRUE(Checked(Id::ToggleTableCellsAllBorders));
  // One side of one cell looking different is enough to uncheck it.
  Cell(1, 1)->Properties()->Borders()->TopBorder()->SetWidth(
      Model().TableBorderInfoRepository()->CurrentItem().Width() + 10);
  EXPECT_FALSE(Checked(Id::ToggleTableCellsAllBorders));
  Run(Id::ToggleTableCellsAllBorders);
  ASSERT_TRUE(Checked(Id::ToggleTableCellsAllBorders));
  Run(Id::ToggleTableCellsAllBorders);  // checked: removes them, the neighbours' facing sides too
  EXPECT_TRUE(SidesWithLines().empty());
}

// The Borders menu's entries, in its order, that match the selected cells' borders exactly: the
// entry whose sides are the drawn ones and no other, whatever the line, or none at all. One cell
// with a frame matches All and Outside alike (the menu ticks the first); a caret in a cell is
// that cell.
TEST_F(TdxTableCellsCommandsTest, ABorderEntryMatchesOnlyWhenTheDrawnSidesAreExactlyItsOwn) {
  const Id entries[] = {Id::ToggleTableCellsAllBorders,
                        Id::ResetTableCellsAllBorders,
                        Id::ToggleTableCellsOutsideBorder,
                        Id::ToggleTableCellsInsideBorder,
                        Id::ToggleTableCellsInsideHorizontalBorder,
                        Id::ToggleTableCellsInsideVerticalBorder,
                        Id::ToggleTableCellsTopBorder,
                        Id::ToggleTableCellsBottomBorder,
                        Id::ToggleTableCellsLeftBorder,
                        Id::ToggleTableCellsRightBorder};
  struct TCase {
    const char* Name;
    std::vector<Id> Drawn;  // run on the block of rows 1-2, cells 1-2, from a table without borders
    bool WholeTable;        // the commands run on and the match is asked of every cell
    bool OneCell;           // the match is asked of the caret in cell (1, 1)
    std::vector<Id> Matching;
  };
  const TCase cases[] = {
      {"nothing drawn", {}, false, false, {Id::ResetTableCellsAllBorders}},
      {"all of the table", {Id::ToggleTableCellsAllBorders}, true, false, {Id::ToggleTableCellsAllBorders}},
      {"all of the block", {Id::ToggleTableCellsAllBorders}, false, false, {Id::ToggleTableCellsAllBorders}},
      {"the block's outside",
       {Id::ToggleTableCellsOutsideBorder},
       false,
       false,
       {Id::ToggleTableCellsOutsideBorder}},
      {"the block's inside",
       {Id::ToggleTableCellsInsideBorder},
       false,
       false,
       {Id::ToggleTableCellsInsideBorder}},
      {"inside horizontal",
       {Id::ToggleTableCellsInsideHorizontalBorder},
       false,
       false,
       {Id::ToggleTableCellsInsideHorizontalBorder}},
      {"the top edge", {Id::ToggleTableCellsTopBorder}, false, false, {Id::ToggleTableCellsTopBorder}},
      {"top and left", {Id::ToggleTableCellsTopBorder, Id::ToggleTableCellsLeftBorder}, false, false, {}},
      {"a caret in a framed cell",
       {Id::ToggleTableCellsAllBorders},
       true,
       true,
       {Id::ToggleTableCellsAllBorders, Id::ToggleTableCellsOutsideBorder}},
      {"a caret in a cell framed but for its right",
       {Id::ToggleTableCellsTopBorder, Id::ToggleTableCellsBottomBorder, Id::ToggleTableCellsLeftBorder},
       false,
       true,
       {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Load(FourByFour());
    if (test.WholeTable)
      SelectCells(0, 0, 3, 3);
    else if (test.OneCell)
      SelectCells(1, 1, 1, 1);
    else
      SelectCells(1, 1, 2, 2);
    for (const Id drawn : test.Drawn) Run(drawn);
    if (test.OneCell) {
      const int32_t caret = Body().Paragraphs()->GetItem(Cell(1, 1)->StartParagraphIndex())->LogPosition();
      Select(caret, caret);
    } else if (test.WholeTable) {
      SelectCells(0, 0, 3, 3);
    }
    std::vector<Id> matching;
    for (const Id entry : entries) {
      auto command = Command(entry);
      auto* toggle = dynamic_cast<TdxToggleTableCellsBordersCommandBase*>(command.get());
      ASSERT_NE(toggle, nullptr) << static_cast<int>(entry);
      if (toggle->MatchesSelectedBorders()) matching.push_back(entry);
    }
    std::vector<int> got, expected;
    for (const Id id : matching) got.push_back(static_cast<int>(id));
    for (const Id id : test.Matching) expected.push_back(static_cast<int>(id));
    EXPECT_EQ(got, expected);
  }
  // Outside a table nothing matches.
  Select(Body().DocumentEndLogPosition(), Body().DocumentEndLogPosition());
  for (const Id entry : entries) {
    auto command = Command(entry);
    EXPECT_FALSE(dynamic_cast<TdxToggleTableCellsBordersCommandBase&>(*command).MatchesSelectedBorders());
  }
}

TEST_F(TdxTableCellsCommandsTest, NoBorderRemovesTheSelectionsAndItsNeighboursBorders) {
  Load(FourByFour());
  SelectCells(0, 0, 3, 3);
  Run(Id::ToggleTableCellsAllBorders);
  ASSERT_EQ(SidesWithLines().size(), 16U);
  SelectCells(1, 1, 2, 2);
  Run(Id::ResetTableCellsAllBorders);
  for (const std::string& sides : SidesWithLines()) {
    SCOPED_TRACE(sides);
    EXPECT_NE(sides.rfind("1,1", 0), 0U);
    EXPECT_NE(sides, "0,1:TBLR") << "the bottom of the cell above goes";
  }
}

TEST_F(TdxTableCellsCommandsTest, ANonRectangularSelectionHasNoInsideHorizontalEdges) {
  // Row 2's cells are shifted by half a cell, so the block from (1,1) to (2,1) is no rectangle.
  std::u16string rtf = FourByFour();
  const std::u16string row = u"\\cellx1000\\cellx2000\\cellx3000\\cellx4000";
  const size_t third = rtf.find(row, rtf.find(row, rtf.find(row) + 1) + 1);
  rtf.replace(third, row.size(), u"\\cellx1500\\cellx2500\\cellx3500\\cellx4000");
  Load(rtf);
  SelectCells(1, 1, 2, 1);
  ASSERT_FALSE(dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells())->IsSquare());
  Run(Id::ToggleTableCellsInsideHorizontalBorder);
  EXPECT_TRUE(SidesWithLines().empty());
}

TEST_F(TdxTableCellsCommandsTest, AnAlignmentIsCheckedWhenEveryCellAndParagraphHasIt) {
  Load(FourByFour());
  SelectCells(0, 0, 0, 1);
  EXPECT_FALSE(Checked(Id::ToggleTableCellsMiddleCenterAlignment));
  Run(Id::ToggleTableCellsMiddleCenterAlignment);
  TdxParagraphAlignmentModifier reader(TdxRichEditParagraphAlignment::Center);
  for (int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(Cell(0, c)->VerticalAlignment(), TdxVerticalAlignment::Center);
    EXPECT_EQ(
        reader.GetParagraphPropertyValue(Body().Paragraphs()->GetItem(Cell(0, c)->StartParagraphIndex())),
        TdxRichEditParagraphAlignment::Center);
  }
  EXPECT_EQ(Cell(0, 2)->VerticalAlignment(), TdxVerticalAlignment::Top) << "unselected";
  EXPECT_TRUE(Checked(Id::ToggleTableCellsMiddleCenterAlignment));
  EXPECT_FALSE(Checked(Id::ToggleTableCellsTopCenterAlignment));
  Run(Id::ToggleTableCellsMiddleCenterAlignment);  // checked: sets the same values again
  EXPECT_EQ(Cell(0, 0)->VerticalAlignment(), TdxVerticalAlignment::Center);
  EXPECT_TRUE(Checked(Id::ToggleTableCellsMiddleCenterAlignment));
}

TEST_F(TdxTableCellsCommandsTest, OutsideATableTheCellCommandsAreOff) {
  Load(FourByFour());
  const int32_t end = Body().DocumentEndLogPosition() - 1;
  Select(end, end);
  for (const Id id : {Id::ToggleTableCellsAllBorders, Id::ResetTableCellsAllBorders,
                      Id::ToggleTableCellsTopLeftAlignment, Id::ChangeTableCellsContentAlignmentPlaceholder})
    EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
}

// The drop-down's pickers set the pen; All Borders then draws with it, the pen's state shows it,
// and the document changes only through the toggle (one undo step).
TEST_F(TdxTableCellsCommandsTest, ThePensStyleWeightAndColourReachTheBordersAllBordersDraws) {
  Load(FourByFour());
  SelectCells(1, 1, 1, 1);
  const auto pen = [&]<typename TCommand, typename T>(std::type_identity<TCommand>, T AValue) {
    TCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    EXPECT_TRUE(state->Enabled());
    auto& valueState = dynamic_cast<IdxValueBasedCommandUIState<T>&>(*state);
    const T before = valueState.Value();
    valueState.SetValue(AValue);
    command.ForceExecute(*state);
    return before;
  };
  const TdxBorderInfoRepository& repository = *Model().TableBorderInfoRepository();
  EXPECT_EQ(pen(std::type_identity<TdxChangeTableCellsBorderLineStyleCommand>(), TdxBorderLineStyle::Double),
            TdxBorderLineStyle::Single);
  const int32_t thick = Model().UnitConverter()->PointsToModelUnits(3);
  pen(std::type_identity<TdxChangeTableCellsBorderLineWeightCommand>(), thick);
  EXPECT_EQ(pen(std::type_identity<TdxChangeTableCellsBorderColorCommand>(), TdxAlphaColor{0xFFFF0000}),
            TdxAlphaColor{0xFF000000});
  // A new style keeps the weight and colour chosen for the old one.
  EXPECT_EQ(pen(std::type_identity<TdxChangeTableCellsBorderLineStyleCommand>(), TdxBorderLineStyle::Single),
            TdxBorderLineStyle::Double);
  EXPECT_EQ(repository.CurrentItem().Width(), thick);
  EXPECT_EQ(repository.CurrentItem().Color(), 0xFFFF0000u);
  EXPECT_EQ(Model().History()->CurrentIndex(), -1) << "the pen is no change of the document";
  EXPECT_FALSE(Checked(Id::ToggleTableCellsAllBorders));
  Run(Id::ToggleTableCellsAllBorders);
  const TdxTableCellBorders& borders = *Cell(1, 1)->Properties()->Borders();
  for (const TdxBorderBase* side : {static_cast<const TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<const TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<const TdxBorderBase*>(borders.BottomBorder()),
                                    static_cast<const TdxBorderBase*>(borders.RightBorder())}) {
    EXPECT_EQ(side->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(side->Width(), thick);
    EXPECT_EQ(side->Color(), 0xFFFF0000u);
  }
  EXPECT_TRUE(Checked(Id::ToggleTableCellsAllBorders)) << "the cell has the pen's borders now";
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);

  // A weight picked while the pen draws no line gives a single line of that weight; a style the
  // pen does not offer changes nothing.
  pen(std::type_identity<TdxChangeTableCellsBorderLineStyleCommand>(), TdxBorderLineStyle::None);
  pen(std::type_identity<TdxChangeTableCellsBorderLineWeightCommand>(), 0);
  EXPECT_EQ(repository.CurrentItem().Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(repository.CurrentItem().Width(), 1) << "at least 1";
  pen(std::type_identity<TdxChangeTableCellsBorderLineStyleCommand>(), TdxBorderLineStyle::Apples);
  EXPECT_EQ(repository.CurrentItem().Style(), TdxBorderLineStyle::Single);

  // Their identifiers make no command of the table; a document without tables turns them off.
  EXPECT_EQ(Control->CreateCommand(Id::ChangeTableCellsBorderLineStyle), nullptr);
  Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  TdxChangeTableCellsBorderColorCommand color(&Window);
  EXPECT_FALSE(color.CanExecute());
}

}  // namespace
