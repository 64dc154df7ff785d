/*
 * Tests the format-cells dialog through its state object, along with the number-format helper and
 * the shortcut helpers beside it. A typical dialog test prepares cell styles, selects an area,
 * opens a state that loads from that selection, changes fields, saves, and then reads the cells
 * back. The order matters: sheet settings and selection have to be in place before the state is
 * opened, because loading derives the initial values and the available pages from them. Rectangles
 * are given as left, top, right, bottom with inclusive ends, while the cell helpers take row
 * before column.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogState.h"

namespace {

using NF = TdxSpreadSheetCellStyleEditDialogNumberFormatHelper;
using BS = TdxSpreadSheetCellBorderStyle;
using B = TdxSpreadSheetCellStyleEditDialogBorder;
using C = TdxSpreadSheetCellStyleEditDialogCapability;

// Fixture with a fresh workbook for each test. Its helpers split into two kinds: those that create
// the cell they touch and those that only look, and tests that check for absent cells depend on
// that difference.
class TCellStyleDialogTest : public ::testing::Test {
 protected:
  // History is switched on up front because some tests count undo steps and undo a save.
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // Replaces the selection with one area. The clear is needed because adding accumulates areas, as
  // the merge test shows with two of them. The focus arguments stay at -1 unless a test cares
  // which cell is focused.
  void Select(const TRect& AArea, int32_t AFocusColumn = -1, int32_t AFocusRow = -1) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AFocusColumn, AFocusRow);
  }
  // Creates the cell when it is absent and returns its style by reference. Repeated calls for the
  // same position reach the same cell, so tests can set several properties in turn and read them
  // back later. Calling it on an empty position leaves a cell behind.
  TdxSpreadSheetCellStyle& Style(int32_t ARow, int32_t AColumn) {
    return Sheet().CreateCell(ARow, AColumn)->Style();
  }
  // Builds the state around a controller for the active sheet, hands over ownership of that
  // controller, and loads at once. The controller is tied to the sheet, so the result must not
  // outlive the workbook; tests hold it in a local, which is destroyed before the fixture member.
  std::unique_ptr<TdxSpreadSheetCellStyleEditDialogState> Open() {
    auto state = std::make_unique<TdxSpreadSheetCellStyleEditDialogState>(
        std::make_unique<TdxSpreadSheetFormatCellsDialogController>(Sheet()));
    state->Load();
    return state;
  }
  // Reads one border style through the sheet's style handle without creating the cell, so it also
  // works on positions that hold none. The side's numeric value serves as the array index.
  BS Side(int32_t ARow, int32_t AColumn, TcxBorder ASide) {
    return Sheet()
        .GetCellStyleHandle(ARow, AColumn, Sheet().GetCell(ARow, AColumn))
        ->Borders()
        ->BorderStyle[static_cast<size_t>(ASide)];
  }

  TdxSpreadSheet Book;
};

// Pins which codes count as number, percentage or scientific, what is parsed out of them, and what
// the builders write.
TEST(TdxSpreadSheetCellStyleEditDialogNumberFormatHelper, RecognisesNumberCodes) {
  struct Case {
    const char16_t* Code;
    bool Accepted;
    int32_t Decimals;
    bool Separator;
  };
  // The rejected rows mark the limits of the pattern: a dot needs digits after it, so "0." fails,
  // and the whole text has to match, so a trailing percent sign, letter or even a newline
  // disqualifies the code.
  for (const Case& c : std::vector<Case>{{u"0", true, 0, false},
                                         {u"0.0", true, 1, false},
                                         {u"#,##0", true, 0, true},
                                         {u"#,##0.000", true, 3, true},
                                         {u"00", false, 0, false},
                                         {u"0.00%", false, 0, false},
                                         {u"0.", false, 0, false},
                                         {u"#,#", false, 0, false},
                                         {u"0.00E", false, 0, false},
                                         {u"0\n", false, 0, false}}) {
    // Narrows the code character by character for the failure message, which works because the
    // codes in this table are plain ASCII.
    SCOPED_TRACE(std::string(c.Code, c.Code + std::char_traits<char16_t>::length(c.Code)));
    // Reset for every row so that a value left by an earlier row cannot satisfy the check. For
    // rejected codes the outputs are not compared.
    int32_t decimals = -1;
    bool separator = false;
    EXPECT_EQ(NF::IsNumberCode(c.Code, decimals, separator), c.Accepted);
    if (c.Accepted) {
      EXPECT_EQ(decimals, c.Decimals);
      EXPECT_EQ(separator, c.Separator);
    }
  }
  int32_t decimals = -1;
  EXPECT_TRUE(NF::IsPercentageCode(u"0.00%", decimals));
  EXPECT_EQ(decimals, 2);
  EXPECT_TRUE(NF::IsPercentageCode(u"0%", decimals));
  EXPECT_EQ(decimals, 0);
  EXPECT_TRUE(NF::IsScientificCode(u"0.0E+00", decimals));
  EXPECT_EQ(decimals, 1);
  // The exponent needs two zeros, so a single one is refused.
  EXPECT_FALSE(NF::IsScientificCode(u"0.0E+0", decimals));
  EXPECT_EQ(NF::BuildCodeForNumber(2, true), u"#,##0.00");
  EXPECT_EQ(NF::BuildCodeForNumber(0, false), u"0");
  EXPECT_EQ(NF::BuildCodeForPercentage(2), u"0.00%");
  EXPECT_EQ(NF::BuildCodeForScientific(2), u"0.00E+00");
  // The locale is written in hexadecimal inside the brackets: 0x407 becomes "-407".
  EXPECT_EQ(NF::BuildCodeForCurrency(2, u"€", 0x407), u"[$€-407]#,##0.00");
  EXPECT_TRUE(NF::IsGeneralCode(u"general"));
  EXPECT_TRUE(NF::IsGeneralCode(u""));
}

TEST(TdxSpreadSheetCellStyleEditDialogNumberFormatHelper, RecognisesCurrencyCodes) {
  int32_t decimals = -1;
  String symbol;
  uint32_t locale = 0;
  EXPECT_TRUE(NF::IsCurrencyCode(u"[$€-407]#,##0.00", decimals, symbol, locale));
  EXPECT_EQ(symbol, u"€");
  EXPECT_EQ(locale, 0x407u);
  EXPECT_EQ(decimals, 2);
  // A bare dollar prefix is accepted without brackets and yields locale 0x409, whereas a bare euro
  // sign is refused in the list below.
  EXPECT_TRUE(NF::IsCurrencyCode(u"$#,##0", decimals, symbol, locale));
  EXPECT_EQ(locale, 0x409u);
  // Each text breaks one part of the form: no locale, a locale that is not hexadecimal, a percent
  // sign after the number, no symbol part, a locale of nine hex digits that cannot fit in 32 bits,
  // and a symbol without brackets.
  for (const char16_t* bad : {u"[$€]0", u"[$€-xyz]0", u"[$€-407]0%", u"[]-0", u"[$€-123456789]0", u"€0"})
    EXPECT_FALSE(NF::IsCurrencyCode(bad, decimals, symbol, locale));
}

// One cell is reformatted for each row and the dialog reopened, so every row tests the category
// derived on load.
TEST_F(TCellStyleDialogTest, TheNumberPageOpensOnTheCategoryOfTheCode) {
  struct Case {
    const char16_t* Code;
    int32_t FormatID;  // -1: by code
    int32_t Category;
    int32_t Decimals;
    const char16_t* Built;
  };
  // A Decimals of -1 or a null Built means that value is not checked for the row. The last row
  // sets the format by ID instead of by code.
  for (const Case& c : std::vector<Case>{{u"0.000", -1, 1, 3, u"0.000"},
                                         {u"#,##0", -1, 1, 0, u"#,##0"},
                                         {u"0.0%", -1, 6, 1, u"0.0%"},
                                         {u"0.00E+00", -1, 8, 2, u"0.00E+00"},
                                         {u"@", -1, 9, -1, u"@"},
                                         {u"general", -1, 0, -1, u"GENERAL"},
                                         {u"d-mmm-yy", -1, 4, -1, u"d-mmm-yy"},
                                         {nullptr, 40, 10, -1, nullptr}}) {
    SCOPED_TRACE(c.Category);
    if (c.Code != nullptr)
      Style(0, 0).DataFormat().SetFormatCode(c.Code);
    else
      Style(0, 0).DataFormat().SetFormatCodeID(c.FormatID);
    Select(TRect{0, 0, 0, 0});
    auto state = Open();
    EXPECT_EQ(state->Category(), c.Category);
    if (c.Decimals >= 0) {
      EXPECT_EQ(state->DecimalPlaces(), c.Decimals);
    }
    if (c.Built != nullptr) {
      EXPECT_EQ(state->NumberFormat(), c.Built);
    }
    // Template entries are format code IDs, so the selected index is resolved through the list
    // before comparing: "d-mmm-yy" has to land on the entry holding 15.
    if (c.Category == 4) {
      ASSERT_GE(state->TemplateIndex(), 0);
      EXPECT_EQ(state->Templates()[static_cast<size_t>(state->TemplateIndex())], 15);
    }
    // A format set by ID 40 opens in category 10 with that ID selected, and the custom code shows
    // the text the cell's own format reports.
    if (c.Code == nullptr) {
      ASSERT_GE(state->TemplateIndex(), 0);
      EXPECT_EQ(state->Templates()[static_cast<size_t>(state->TemplateIndex())], 40);
      EXPECT_EQ(state->CustomCode(), Style(0, 0).DataFormat().FormatCode());
    }
  }
  // The last table row set ID 40, so that is the value expected to survive.
  EXPECT_EQ(Style(0, 0).DataFormat().FormatCodeID(), 40);  // opening writes nothing
}

// The date and time templates show a sample moment as the sheet's settings write it: under a
// Russian sheet "*14.03.2012" and "13:30", its twenty-four-hour times first; under an English one
// the half-day times keep their place.
TEST_F(TCellStyleDialogTest, DateAndTimeTemplatesShowTheSampleByTheSheetsSettings) {
  // Opens a new state on every call, so each list is produced under the locale in force at that
  // moment.
  const auto texts = [&](int32_t ACategory) {
    auto state = Open();
    state->SelectCategory(ACategory);
    std::vector<std::string> result;
    for (int32_t i = 0; i < static_cast<int32_t>(state->Templates().size()); ++i)
      result.push_back(platform::ToUtf8(state->TemplateText(i)));
    return result;
  };
  Book.FormatSettings().SetLocaleID(1049);
  const std::vector<std::string> times = texts(5), dates = texts(4);
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(times[0], "13:30");
  EXPECT_EQ(times[1], "13:30:55");
  // The last time template must be a half-day one. Both searches are needed: "13:30:55" does not
  // contain "1:30:55", so the second proves the short hour is present and the first that the long
  // one is absent.
  EXPECT_EQ(
      times.back().find("13:30:55") == std::string::npos && times.back().find("1:30:55") != std::string::npos,
      true)
      << times.back();
  ASSERT_FALSE(dates.empty());
  EXPECT_EQ(dates[0], "*14.03.2012");
  for (const std::string& date : dates) EXPECT_EQ(date.find("/"), std::string::npos) << date;
  Book.FormatSettings().SetLocaleID(1033);
  EXPECT_EQ(texts(5)[0], "1:30 PM");
  EXPECT_EQ(texts(4)[0], "*3/14/2012");
}

// Walks one value through three categories: 1234.5 reads "1,234.50" with two decimals and a
// separator, and "1234.5" again as text. Only the custom code chosen last reaches the cell.
TEST_F(TCellStyleDialogTest, TheNumberPageBuildsCodesAndShowsTheSample) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1234.5);
  Select(TRect{0, 0, 0, 0});
  auto state = Open();
  state->SelectCategory(1);
  state->SetDecimalPlaces(2);
  state->SetUseThousandSeparator(true);
  EXPECT_EQ(state->NumberFormat(), u"#,##0.00");
  EXPECT_EQ(state->SampleText(), u"1,234.50");
  state->SelectCategory(9);
  EXPECT_EQ(state->NumberFormat(), u"@");
  EXPECT_EQ(state->SampleText(), u"1234.5");
  state->SelectCategory(10);
  state->SetCustomCode(u"0.0");
  state->Save();
  EXPECT_EQ(Style(0, 0).DataFormat().FormatCode(), u"0.0");
}

// The two cells differ in bold, fill and number format but share their font size. A differing
// property loads as undefined, and saving must skip it, or one cell's value would overwrite the
// other's.
TEST_F(TCellStyleDialogTest, MixedValuesOpenUndefinedAndOkKeepsEachCellsOwn) {
  Style(1, 1).Font().SetStyle({TFontStyle::fsBold});
  Style(1, 1).Brush().SetBackgroundColor(0x0000FF);
  Style(1, 1).DataFormat().SetFormatCode(u"0.00");
  Style(1, 2).Brush().SetBackgroundColor(0x00FF00);
  Style(1, 2).DataFormat().SetFormatCode(u"0%");
  Select(TRect{1, 1, 2, 1});
  // Counted after the styles are prepared, so the later comparison measures the save alone.
  const int32_t steps = Book.History().UndoActionCount();
  auto state = Open();
  // Undefined has a different form for each field: an empty optional, clNone for the colour, and
  // -1 for the category.
  EXPECT_FALSE(state->FontStyleIndex.has_value());
  EXPECT_EQ(state->FillColor, clNone);
  EXPECT_EQ(state->Category(), -1);
  EXPECT_TRUE(state->FontSize.has_value());  // shared values stay defined
  state->FontSize = 14;
  state->Save();
  EXPECT_TRUE(Style(1, 1).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_FALSE(Style(1, 2).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(Style(1, 1).Brush().BackgroundColor(), 0x0000FF);
  EXPECT_EQ(Style(1, 2).Brush().BackgroundColor(), 0x00FF00);
  EXPECT_EQ(Style(1, 1).DataFormat().FormatCode(), u"0.00");
  EXPECT_EQ(Style(1, 2).DataFormat().FormatCode(), u"0%");
  EXPECT_EQ(Style(1, 1).Font().Size(), 14);
  EXPECT_EQ(Style(1, 2).Font().Size(), 14);
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);  // one OK, one undo step
  Book.History().Undo();
  // The undo brings back the size that both cells had before 14 was written.
  EXPECT_EQ(Style(1, 2).Font().Size(), 11);
}

// With a single cell there is nothing to merge and no inner edge, and the preview has to agree
// with the buttons.
TEST_F(TCellStyleDialogTest, OneCellHasNoMergingAndNoInsideBorders) {
  Select(TRect{2, 2, 2, 2});
  auto state = Open();
  EXPECT_FALSE(state->MergeCellsEnabled());
  EXPECT_FALSE(state->BorderButtonEnabled(B::fcdbInsideHorizontal));
  EXPECT_FALSE(state->BorderButtonEnabled(B::fcdbInsideVertical));
  EXPECT_TRUE(state->BorderButtonEnabled(B::fcdbLeft));
  TdxSpreadSheetCellStyleEditDialogBordersPreview& preview = state->BordersPreview();
  preview.SetBounds(TRect{0, 0, 120, 80});
  EXPECT_EQ(preview.TextCells().size(), 1u);
  B hit{};
  // The centre of the 120 by 80 preview would be an inside border, but a single cell has none, so
  // nothing is hit there.
  EXPECT_FALSE(preview.HitTest(TPoint{60, 40}, hit));
  ASSERT_TRUE(preview.HitTest(TPoint{9, 40}, hit));
  EXPECT_EQ(hit, B::fcdbLeft);
  // Right-to-left mirrors the preview: the left border, hit at x = 9 before, is now found near the
  // opposite edge at x = 110.
  preview.SetRightToLeft(true);
  ASSERT_TRUE(preview.HitTest(TPoint{110, 40}, hit));
  EXPECT_EQ(hit, B::fcdbLeft);
}

// The preview shows the shape of the selection, not its size: three cells in a row are drawn as
// two text cells with one vertical border between them, which the centre point hits.
TEST_F(TCellStyleDialogTest, OneRowOfThreeHasTheInsideVerticalBorderOnly) {
  Select(TRect{0, 0, 2, 0});
  auto state = Open();
  EXPECT_TRUE(state->MergeCellsEnabled());
  TdxSpreadSheetCellStyleEditDialogBordersPreview& preview = state->BordersPreview();
  preview.SetBounds(TRect{0, 0, 120, 80});
  EXPECT_EQ(preview.TextCells().size(), 2u);
  B hit{};
  ASSERT_TRUE(preview.HitTest(TPoint{60, 40}, hit));
  EXPECT_EQ(hit, B::fcdbInsideVertical);
  EXPECT_FALSE(state->BorderButtonEnabled(B::fcdbInsideHorizontal));
}

// Protection is switched on before opening. The area spans nine cells, so it is the protection and
// not the selection size that rules out merging.
TEST_F(TCellStyleDialogTest, AProtectedSheetHasNoProtectionPageAndNoMerging) {
  Sheet().OptionsProtection().SetProtected(true);
  Select(TRect{0, 0, 2, 2});
  auto state = Open();
  EXPECT_FALSE(state->HasPage(C::csecProtection));
  for (C page : {C::csecNumber, C::csecAlignment, C::csecFont, C::csecBorder, C::csecFill})
    EXPECT_TRUE(state->HasPage(page));
  EXPECT_FALSE(state->MergeCellsEnabled());
}

TEST_F(TCellStyleDialogTest, MergeStateOfTheSelection) {
  Sheet().MergedCells().Add(TRect{1, 1, 2, 2});
  struct Case {
    TRect Area;
    TcxCheckBoxState State;
  };
  // An area equal to the merged one is checked, a larger one containing it is grayed, and one
  // apart from it is unchecked.
  for (const Case& c : std::vector<Case>{{{1, 1, 2, 2}, TcxCheckBoxState::cbsChecked},
                                         {{0, 0, 3, 3}, TcxCheckBoxState::cbsGrayed},
                                         {{5, 5, 6, 6}, TcxCheckBoxState::cbsUnchecked}}) {
    Select(c.Area);
    TdxSpreadSheetFormatCellsDialogController controller(Sheet());
    EXPECT_EQ(controller.GetMergeAreasInfo(), c.State);
  }
  // Two areas: both are merged by one save, and one wide area makes the width test true.
  Sheet().Selection().Clear();
  // This area is one column wide and two rows high; the next is two columns wide and one row high.
  // Ctrl adds the second while keeping the first, so the width test succeeds because of the second
  // alone.
  Sheet().Selection().Add(TRect{5, 5, 5, 6});
  Sheet().Selection().Add(TRect{8, 5, 9, 5}, {TShiftStateItem::ssCtrl});
  auto state = Open();
  EXPECT_TRUE(state->Controller().HasMultipleCellsAreaAtHorz());
  state->MergeCells = TcxCheckBoxState::cbsChecked;
  state->Save();
  EXPECT_NE(Sheet().MergedCells().FindCell(5, 5), nullptr);
  EXPECT_NE(Sheet().MergedCells().FindCell(5, 9), nullptr);
}

// Works on a three by three block so that the middle cell, row 2 and column 2, touches no outer
// edge and shows whether a preset reaches inside.
TEST_F(TCellStyleDialogTest, BorderButtonsAndPresets) {
  Select(TRect{1, 1, 3, 3});
  auto state = Open();
  state->ApplyOutlinePreset();
  state->Save();
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(Side(1, i, TcxBorder::bTop), BS::sscbsThin);
    EXPECT_EQ(Side(i, 3, TcxBorder::bRight), BS::sscbsThin);
  }
  EXPECT_EQ(Sheet().GetCell(1, 1)->Style().GetBorder(TcxBorder::bTop).Color(), state->WindowTextColor);
  for (TcxBorder side : dxAllBorders) EXPECT_EQ(Side(2, 2, side), BS::sscbsDefault);

  // Reopened after each save, so the next preset starts from the borders the previous one wrote to
  // the cells.
  state = Open();
  state->ApplyInsidePreset();
  state->Save();
  EXPECT_EQ(Side(2, 2, TcxBorder::bLeft), BS::sscbsThin);
  state = Open();
  state->ApplyNonePreset();
  state->Save();
  for (int32_t row = 1; row <= 3; ++row)
    for (int32_t column = 1; column <= 3; ++column)
      for (TcxBorder side : dxAllBorders) EXPECT_EQ(Side(row, column, side), BS::sscbsDefault);

  // The block has no borders at this point, so the first toggle sets the left one and the second
  // takes it away, both in the button and in the preview.
  state = Open();
  state->ToggleBorder(B::fcdbLeft);
  EXPECT_TRUE(state->BorderButtonPressed(B::fcdbLeft));
  state->ToggleBorder(B::fcdbLeft);
  EXPECT_FALSE(state->BorderButtonPressed(B::fcdbLeft));
  EXPECT_EQ(state->BordersPreview().GetBorderInfo(B::fcdbLeft).Style(), BS::sscbsDefault);
}

// One cell is underlined and struck out, the other plain, so both properties load as mixed.
TEST_F(TCellStyleDialogTest, FontPageUnderlineStrikeAndReset) {
  Style(0, 0).Font().SetStyle({TFontStyle::fsUnderline, TFontStyle::fsStrikeOut});
  Style(0, 1);
  Select(TRect{0, 0, 1, 0});
  auto state = Open();
  EXPECT_FALSE(state->Underline.has_value());
  EXPECT_EQ(state->Strikethrough, TcxCheckBoxState::cbsGrayed);
  // Resetting replaces the mixed values with defined ones, and that is why the save then clears
  // the strikeout from the first cell rather than leaving it alone.
  state->ResetFont();
  EXPECT_EQ(state->Underline, 0);
  EXPECT_EQ(state->FontStyleIndex, 0);
  state->Underline = 1;
  state->Save();
  EXPECT_TRUE(Style(0, 1).Font().Style().Contains(TFontStyle::fsUnderline));
  EXPECT_FALSE(Style(0, 0).Font().Style().Contains(TFontStyle::fsStrikeOut));  // reset cleared it
}

// Saves over 50 by 50 positions, none of which holds a cell. The save must not leave 2500
// default-styled cells behind, and the walk over existing cells has to count zero.
TEST_F(TCellStyleDialogTest, ManyEmptyCellsSavedWithTheDefaultStyleLeaveNoCells) {
  Select(TRect{0, 0, 49, 49});
  auto state = Open();
  state->Save();
  int32_t cells = 0;
  Sheet().ForEachCell(TRect{0, 0, 49, 49}, [&](TdxSpreadSheetCell*) { ++cells; });
  EXPECT_EQ(cells, 0);
}

TEST_F(TCellStyleDialogTest, TheShortcutHelpers) {
  Style(1, 1).Font().SetStyle({TFontStyle::fsBold});
  Style(1, 2);
  Select(TRect{1, 1, 2, 1}, 1, 1);
  // The style is not flipped cell by cell: the focused cell is bold and its neighbour is not, yet
  // the first call leaves both plain and the second makes the neighbour bold.
  TdxSpreadSheetCellStylesHelper::SaveFontStyle(Sheet(), TFontStyle::fsBold);
  EXPECT_FALSE(Style(1, 1).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_FALSE(Style(1, 2).Font().Style().Contains(TFontStyle::fsBold));
  TdxSpreadSheetCellStylesHelper::SaveFontStyle(Sheet(), TFontStyle::fsBold);
  EXPECT_TRUE(Style(1, 2).Font().Style().Contains(TFontStyle::fsBold));

  Select(TRect{4, 4, 5, 5});  // E5:F6
  // True draws an outline around the whole area, so the top left cell gets its left and top edges
  // while the edges facing its neighbours stay default.
  TdxSpreadSheetCellStylesHelper::SaveBorder(Sheet(), true);
  EXPECT_EQ(Side(4, 4, TcxBorder::bLeft), BS::sscbsThin);
  EXPECT_EQ(Side(4, 4, TcxBorder::bTop), BS::sscbsThin);
  EXPECT_EQ(Sheet().GetCell(4, 4)->Style().GetBorder(TcxBorder::bRight).Style(), BS::sscbsDefault);
  EXPECT_EQ(Sheet().GetCell(4, 4)->Style().GetBorder(TcxBorder::bBottom).Style(), BS::sscbsDefault);
  EXPECT_EQ(Side(5, 5, TcxBorder::bRight), BS::sscbsThin);
  EXPECT_EQ(Side(5, 5, TcxBorder::bBottom), BS::sscbsThin);
  const int32_t steps = Book.History().UndoActionCount();
  // False removes the borders again, as one undo step for the whole area. The top left cell can
  // only return to the default style further down because its borders are gone by then.
  TdxSpreadSheetCellStylesHelper::SaveBorder(Sheet(), false);
  EXPECT_EQ(Side(5, 5, TcxBorder::bRight), BS::sscbsDefault);
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);

  // The argument is the helper's own number and not a format code ID: 5 gives the cell ID 9. The
  // cell is looked up with GetCell, since the Style helper would create it and defeat the null
  // check that follows.
  TdxSpreadSheetCellStylesHelper::SaveNumberFormat(Sheet(), 5);
  EXPECT_EQ(Sheet().GetCell(4, 4)->Style().DataFormat().FormatCodeID(), 9);
  TdxSpreadSheetCellStylesHelper::SaveNumberFormat(Sheet(), 0);
  EXPECT_EQ(Sheet().GetCell(4, 4), nullptr);  // back to the default style: the pack dropped the cell
}

// Runs the same state over a controller bound to one style instead of a selection. The alignment
// and protection pages are not offered, and saving changes the referenced style in place, so the
// reference taken at the start shows the result.
TEST_F(TCellStyleDialogTest, TheSingleStyleControllerEditsOneStyle) {
  TdxSpreadSheetCellStyle& style = Style(0, 0);
  auto state = std::make_unique<TdxSpreadSheetCellStyleEditDialogState>(
      std::make_unique<TdxSpreadSheetCellStyleEditDialogSingleStyleController>(Book.CellStyles(), style));
  state->Load();
  EXPECT_FALSE(state->HasPage(C::csecAlignment));
  EXPECT_FALSE(state->HasPage(C::csecProtection));
  state->ToggleBorder(B::fcdbBottom);
  state->FillColor = 0x123456;
  state->Save();
  EXPECT_EQ(style.GetBorder(TcxBorder::bBottom).Style(), BS::sscbsThin);
  EXPECT_EQ(style.Brush().BackgroundColor(), 0x123456);
}

}  // namespace
