/*
 * Runs the controller behind the borders and shading dialog without a form, against tables read
 * from RTF. A table test loads its text, selects a block of cells and only then builds the
 * controller, which takes its lines from that selection. Where a user's input is played, a helper
 * holds the lines: presets and buttons change them, a callback hands them to the controller, and
 * ApplyChanges writes them to the table. A null line means that the selected cells disagree or
 * that the side is to be left alone, while a line of style None means no border.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/dialogs/BorderShadingFormController.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"

namespace {

using Line = TdxTableCellBorderLine;

// A table of ARows × ACells cells, each with the cell borders ABorders (RTF border words).
String BorderedTableRtf(int32_t ARows, int32_t ACells, const std::string& ABorders) {
  std::string rtf = "{\\rtf1";
  for (int32_t r = 0; r < ARows; ++r) {
    rtf += "\\trowd";
    // The border words must come before the \cellx that closes their cell's definition. That word
    // gives the cell's right edge, so the numbers have to grow along the row: three cells end at
    // 2000, 4000 and 6000.
    for (int32_t c = 0; c < ACells; ++c) rtf += ABorders + "\\cellx" + std::to_string((c + 1) * 2000);
    rtf += "\\intbl";
    for (int32_t c = 0; c < ACells; ++c) rtf += " x\\cell";
    rtf += "\\row";
  }
  // \pard drops the in-table state, so "end" becomes a paragraph after the table instead of more
  // cell text.
  rtf += "\\pard end\\par}";
  return platform::FromUtf8(rtf);
}

// Top, left, bottom and right, each single and 10 twips wide; a point has 20 twips, hence the half
// point.
const std::string kHalfPointBox =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

class TdxBorderShadingControllerTest : public TdxDialogControllerTest {
 protected:
  // Looks the cell up again at every call, so it follows the table of the text loaded last; do not
  // keep a pointer across another SetRtfText.
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Main().Tables()->First()->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // Selects the block between two cells and answers the selected cells.
  const TdxSelectedCellsCollection& SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow,
                                                int32_t AToCell) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->ManuallySetTableSelectionStructureAndChangeSelection(Cell(AFromRow, AFromCell),
                                                                    Cell(AToRow, AToCell));
    // This is a reference to the collection the selection hands out, not a copy, so fetch it after
    // the last change of the selection.
    return *dynamic_cast<TdxSelectedCellsCollection*>(selection->SelectedCells());
  }
  // The parameters hold addresses only: the window, the cells and the model have to outlive their
  // use.
  TdxBorderShadingFormControllerParameters Parameters(const TdxSelectedCellsCollection& ACells) {
    return TdxBorderShadingFormControllerParameters{&Window, &ACells, &Model()};
  }
  // The dialog's start-up: the helper takes the controller's lines, and each line the user sets
  // goes back to the controller.
  void Connect(TdxBorderShadingFormController& AController, TdxBorderShadingUserControlHelper& AHelper) {
    AHelper.BeginUpdate();
    // The lines are walked by number, so the enumerators must run from 0 to kBorderLineCount - 1.
    // Null lines are passed on too; that is how a mixed side reaches the helper.
    for (int32_t i = 0; i < kBorderLineCount; ++i)
      AHelper.SetBorderLine(static_cast<Line>(i), AController.BorderLine(static_cast<Line>(i)));
    AHelper.SetBorderLineHorizontalInVisible(AController.BorderLineHorizontalInVisible());
    AHelper.SetBorderLineVerticalInVisible(AController.BorderLineVerticalInVisible());
    AHelper.EndUpdate();
    // Without an initial border the helper keeps the current border it already has.
    if (const TdxOptionalBorder initial = AController.GetInitialBorder())
      AHelper.SetCurrentBorderInfo(*initial);
    AHelper.SetCurrentMode(AController.SetModeButton());
    // Hooked up last, so the loading above cannot write lines back to the controller. The callback
    // refers to both arguments, which must live as long as it can be called.
    AHelper.OnBorderLineChanged = [&](Line ALine) {
      AController.SetBorderLine(ALine, AHelper.BorderLine(ALine));
    };
  }
};

TEST_F(TdxBorderShadingControllerTest, PresetOfTheSelection) {
  // HorizontalIn and VerticalIn say whether the inside lines are offered: the first needs two
  // rows, the second two columns. In the last case the top and left borders are 10 wide and the
  // bottom and right ones 15, so the outline is not uniform and the mode is Custom.
  struct TCase {
    const char* Label;
    int32_t Rows, Cells;
    std::string Borders;
    TdxSetMode Mode;
    bool HorizontalIn, VerticalIn;
  } cases[] = {
      {"one cell, box", 1, 1, kHalfPointBox, TdxSetMode::Box, false, false},
      {"2 x 2, every border", 2, 2, kHalfPointBox, TdxSetMode::All, true, true},
      {"no borders", 2, 2, "", TdxSetMode::None, true, true},
      // One row: the hidden inside-horizontal line is the bottom border, so this is no box.
      {"one row of three", 1, 3, kHalfPointBox, TdxSetMode::All, false, true},
      {"2 x 2, grid", 2, 2,
       "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15",
       TdxSetMode::Custom, true, true},
  };
  for (const TCase& c : cases) {
    // Each case replaces the whole text, so the cells and the controller are fetched anew after
    // it.
    Control->SetRtfText(BorderedTableRtf(c.Rows, c.Cells, c.Borders));
    const TdxSelectedCellsCollection& cells = SelectCells(0, 0, c.Rows - 1, c.Cells - 1);
    TdxBorderShadingFormController controller(Parameters(cells));
    EXPECT_EQ(controller.SetModeButton(), c.Mode) << c.Label;
    EXPECT_EQ(controller.BorderLineHorizontalInVisible(), c.HorizontalIn) << c.Label;
    EXPECT_EQ(controller.BorderLineVerticalInVisible(), c.VerticalIn) << c.Label;
  }
}

TEST_F(TdxBorderShadingControllerTest, GridPutsThinSingleInnerLines) {
  Control->SetRtfText(BorderedTableRtf(3, 3, ""));
  const TdxSelectedCellsCollection& cells = SelectCells(0, 0, 2, 2);
  TdxBorderShadingFormController controller(Parameters(cells));
  TdxBorderShadingUserControlHelper helper;
  Connect(controller, helper);
  // Differs from the expected inner lines in both style and width, so a mix-up of outer and inner
  // lines would show.
  TdxBorderInfo thick;
  thick.SetStyle(TdxBorderLineStyle::Double);
  thick.SetWidth(30);
  thick.SetColor(TdxAlphaColor(0xFF0000FF));
  helper.SetCurrentBorderInfo(thick);
  // The preset changes the helper's lines and the callback carries them to the controller; the
  // checks up to ApplyChanges see them before the table is written.
  helper.ApplyPreset(TdxSetMode::Grid);
  for (const Line line : {Line::Up, Line::Down, Line::Left, Line::Right}) {
    ASSERT_NE(controller.BorderLine(line), nullptr);
    EXPECT_TRUE(IsSameLine(*controller.BorderLine(line), thick));
  }
  // The inside lines take only the colour of the current border: instead of double and 30 wide
  // they are single and 15 wide.
  for (const Line line : {Line::HorizontalIn, Line::VerticalIn}) {
    const TdxOptionalBorder& inner = controller.BorderLine(line);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(inner->Width(), 15);
    EXPECT_EQ(inner->Color(), thick.Color());
  }
  EXPECT_EQ(controller.SetModeButton(), TdxSetMode::Grid);
  controller.ApplyChanges();
  // In a 3 x 3 table the top of cell (1, 1) lies on an inside line, while the top of (0, 0) and
  // the right of (2, 2) lie on the outline.
  EXPECT_EQ(Cell(1, 1)->GetActualTopCellBorder().Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(Cell(1, 1)->GetActualTopCellBorder().Width(), 15);
  EXPECT_EQ(Cell(0, 0)->GetActualTopCellBorder().Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(Cell(2, 2)->GetActualRightCellBorder().Width(), 30);
  // The style follows while a preset is on; in Custom the lines keep theirs.
  thick.SetStyle(TdxBorderLineStyle::Dotted);
  // From here on only the controller's lines are compared; the table is not written again.
  helper.SetCurrentBorderInfo(thick);
  EXPECT_EQ(controller.BorderLine(Line::Up)->Style(), TdxBorderLineStyle::Dotted);
  helper.ApplyPreset(TdxSetMode::Custom);
  thick.SetStyle(TdxBorderLineStyle::Dashed);
  helper.SetCurrentBorderInfo(thick);
  EXPECT_EQ(controller.BorderLine(Line::Up)->Style(), TdxBorderLineStyle::Dotted);
}

TEST_F(TdxBorderShadingControllerTest, NoneAndOkClearsAllSixSidesInOneUndoStep) {
  Control->SetRtfText(BorderedTableRtf(2, 2, kHalfPointBox));
  const TdxSelectedCellsCollection& cells = SelectCells(0, 0, 1, 1);
  TdxBorderShadingFormController controller(Parameters(cells));
  TdxBorderShadingUserControlHelper helper;
  Connect(controller, helper);
  // The dump and the history index are taken before the first change, so they describe the state
  // that one Undo has to bring back.
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  helper.ApplyPreset(TdxSetMode::None);
  // The preset has to arrive as borders of style None, not as null: ApplyChanges leaves a null
  // line alone, and the old border would stay.
  for (int32_t i = 0; i < kBorderLineCount; ++i) {
    ASSERT_NE(controller.BorderLine(static_cast<Line>(i)), nullptr);
    EXPECT_EQ(controller.BorderLine(static_cast<Line>(i))->Style(), TdxBorderLineStyle::None);
  }
  controller.ApplyChanges();
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 2; ++c) {
      const TdxTableCell& cell = *Cell(r, c);
      // The two inside lines are checked as the sides where cells meet, such as the right of (0,
      // 0) and the left of (0, 1). None and Nil both count as no border.
      for (const TdxBorderInfo* border : {&cell.GetActualTopCellBorder(), &cell.GetActualBottomCellBorder(),
                                          &cell.GetActualLeftCellBorder(), &cell.GetActualRightCellBorder()})
        EXPECT_TRUE(border->Style() == TdxBorderLineStyle::None || border->Style() == TdxBorderLineStyle::Nil)
            << r << "," << c;
    }
  // Four cells change, yet the history advances by one item; with more items the single Undo below
  // would restore only a part.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxBorderShadingControllerTest, MixedSideLeftAloneKeepsItsBorders) {
  // Bottom borders differ between the two bottom cells.
  std::string rtf =
      "{\\rtf1\\trowd" + kHalfPointBox + "\\cellx2000" + kHalfPointBox +
      "\\cellx4000\\intbl x\\cell x\\cell\\row"
      "\\trowd" +
      kHalfPointBox +
      "\\cellx2000"
      "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrdb\\brdrw30\\clbrdrr\\brdrs\\brdrw10"
      "\\cellx4000\\intbl x\\cell x\\cell\\row\\pard end\\par}";
  Control->SetRtfText(platform::FromUtf8(rtf));
  const TdxSelectedCellsCollection& cells = SelectCells(0, 0, 1, 1);
  TdxBorderShadingFormController controller(Parameters(cells));
  // The bottom border is single and 10 wide in cell (1, 0) but double and 30 wide in (1, 1), so
  // there is no common line. The top borders agree and give one.
  EXPECT_EQ(controller.BorderLine(Line::Down), nullptr);
  EXPECT_NE(controller.BorderLine(Line::Up), nullptr);
  TdxBorderShadingUserControlHelper helper;
  Connect(controller, helper);
  // The null line turns into the Unknown state, and its button is not pressed.
  EXPECT_EQ(helper.LineState(Line::Down), TdxBorderLineState::Unknown);
  EXPECT_FALSE(helper.ButtonDown(Line::Down));
  // The top line is switched off; the bottom is not touched.
  helper.ToggleButton(Line::Up);
  // Down is still null, so applying passes it over and each bottom cell keeps its own border,
  // while Up writes None.
  controller.ApplyChanges();
  EXPECT_EQ(Cell(0, 0)->GetActualTopCellBorder().Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(Cell(1, 0)->GetActualBottomCellBorder().Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(Cell(1, 1)->GetActualBottomCellBorder().Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(Cell(1, 1)->GetActualBottomCellBorder().Width(), 30);
}

TEST_F(TdxBorderShadingControllerTest, FillColourGoesToTheCellsOrTheTable) {
  const TdxAlphaColor green(0xFF00FF00);
  struct TCase {
    // The far corner decides the target: (0, 0) to (0, 0) is one cell, (0, 0) to (1, 1) covers the
    // whole 2 x 2 table.
    int32_t ToRow, ToCell;
    bool WholeTable;
  } cases[] = {{0, 0, false}, {1, 1, true}};
  for (const TCase& c : cases) {
    Control->SetRtfText(BorderedTableRtf(2, 2, ""));
    const TdxSelectedCellsCollection& cells = SelectCells(0, 0, c.ToRow, c.ToCell);
    TdxBorderShadingFormController controller(Parameters(cells));
    // With every line null the borders are left alone and only the fill is applied.
    for (int32_t i = 0; i < kBorderLineCount; ++i) controller.SetBorderLine(static_cast<Line>(i), nullptr);
    controller.FillColor = green;
    controller.ApplyChanges();
    TdxTable& table = *Main().Tables()->First();
    EXPECT_EQ(table.TableProperties()->BackgroundColor() == green, c.WholeTable);
    // The whole table takes the colour and its cells lose their own.
    EXPECT_EQ(Cell(0, 0)->Properties()->UseBackgroundColor(), !c.WholeTable);
    if (!c.WholeTable) {
      EXPECT_EQ(Cell(0, 0)->BackgroundColor(), green);
    }
    // Cell (1, 1) lies outside the one-cell selection and must not take the colour.
    if (!c.WholeTable) {
      EXPECT_NE(Cell(1, 1)->BackgroundColor(), green);
    }
  }
}

TEST(TdxBorderShadingLineStyles, ListLeavesOutNoneAndTheRaisedStyles) {
  TdxDocumentModel model;
  const std::vector<TdxBorderLineStyle> styles = BorderShadingLineStyles(model);
  // The test has to stop on an empty list, because front() is undefined there.
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(styles.front(), TdxBorderLineStyle::Single);
  for (const TdxBorderLineStyle style : {TdxBorderLineStyle::None, TdxBorderLineStyle::Nil,
                                         TdxBorderLineStyle::Inset, TdxBorderLineStyle::ThreeDEmboss})
    EXPECT_EQ(std::count(styles.begin(), styles.end(), style), 0);
}

}  // namespace
