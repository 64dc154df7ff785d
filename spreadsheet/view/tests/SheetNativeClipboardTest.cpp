/*
 * Checks copying, cutting and pasting between cells of one sheet, with an in-memory clipboard
 * standing where the system one would be. The tests fill cells, put an area or a hand-written
 * document on the clipboard, paste at a selected target and compare texts, styles, merged areas,
 * links and comments. The clipboard helper is static and keeps a pointer to the clipboard in use,
 * so the fixture sets it before a test and clears it afterwards. Rectangles are given as left,
 * top, right, bottom, so column before row, while the cell accessors take row before column; both
 * count from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

namespace {

using Helper = TdxSpreadSheetTableViewClipboardHelper;
using Option = TdxSpreadSheetClipboardPasteOption;

// The derived XML fixture below reuses this one, so a change to the set-up here reaches both
// groups of tests. Members are built in the order they are declared: the engine is initialised and
// the clipboard exists before the workbook is made.
class SheetNativeClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Helper::SetClipboard(&Clipboard);
    // The undo test and the damaged-stream test count and take back history actions, so recording
    // has to be on before any cell is set.
    Book.OptionsBehavior().SetHistory(true);
  }
  // The clipboard is a member of the fixture and dies with it; the static helper must not keep its
  // address into the next test.
  void TearDown() override { Helper::SetClipboard(nullptr); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // The text goes through SetText with its second argument true, which is how a string such as
  // "=A1*10" becomes a formula and "0.5" a number in these tests.
  void Set(int32_t ARow, int32_t AColumn, const String& AText) {
    Sheet().CreateCell(ARow, AColumn)->SetText(AText, true);
  }
  String Text(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell == nullptr || cell->IsEmpty() ? String(u"<none>") : cell->DisplayText();
  }
  // Clear comes first so that the area added is the whole selection and nothing from an earlier
  // step is copied or pasted over.
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, false);
  }
  void CopyArea(const TRect& AArea) {
    Select(AArea);
    Helper::Copy(&Sheet());
  }
  // The paste call takes no target: it works on the sheet's selection, so selecting the area is
  // what decides where the data lands and how often it is repeated.
  void PasteAt(const TRect& AArea,
               const TdxSpreadSheetClipboardPasteOptions& AOptions = dxSpreadSheetDefaultPasteOptions()) {
    Select(AArea);
    Helper::PasteFromClipboard(&Sheet(), AOptions);
  }
  // Every non-empty cell as "A1=text" lines, to see that nothing changed.
  std::string Describe() {
    // Lines have the form row,column=text counted from zero: A1 holding 1 gives "0,0=1". Styles,
    // merged areas, links and comments do not show here, so two equal descriptions say nothing
    // about those.
    std::string result;
    Sheet().ForEachCell([&](TdxSpreadSheetCell* ACell) {
      if (ACell->IsEmpty()) return;
      result += std::to_string(ACell->RowIndex()) + "," + std::to_string(ACell->ColumnIndex()) + "=" +
                platform::ToUtf8(ACell->DisplayText()) + "\n";
    });
    return result;
  }

  // Initialises the formula engine from a constructor, so that it happens before Book, declared
  // further down, is built.
  struct TEngine {
    TEngine() { dxSpreadSheetFormulaEngineInitialize(); }
  } Engine;
  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
};

TEST_F(SheetNativeClipboardTest, ABlockTilesOverMultiplesAndPastesOnceOtherwise) {
  Set(0, 0, u"1");
  Set(0, 1, u"2");
  Set(1, 0, u"3");
  Set(1, 1, u"4");
  CopyArea(cxRect(0, 0, 1, 1));
  EXPECT_TRUE(Clipboard.HasFormat("DXSpreadSheet"));
  EXPECT_EQ(Clipboard.Text(), u"1\t2\r\n3\t4");

  // The target is 4 by 6 and the block 2 by 2, so both sides divide evenly and the block is laid
  // twice across and three times down.
  PasteAt(cxRect(4, 0, 7, 5));  // E1:H6, four wide and six high
  // The expected digit follows from the parity of row and column, which works because the target
  // starts at an even column and an even row. For r = 3, c = 6 it is 1 + 1 * 2 + 0 = 3, the
  // block's lower left cell.
  for (int32_t r = 0; r < 6; ++r)
    for (int32_t c = 4; c < 8; ++c)
      EXPECT_EQ(Text(r, c), String(1, static_cast<Char>(u'1' + (r % 2) * 2 + (c % 2)))) << r << "," << c;
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(4, 0, 7, 5));

  // Three is no multiple of two, so there is no tiling: the block fills K1:L2 and the third row
  // and column of the selection stay empty.
  PasteAt(cxRect(10, 0, 12, 2));  // 3x3: once, at its top-left
  EXPECT_EQ(Text(0, 10), u"1");
  EXPECT_EQ(Text(1, 11), u"4");
  EXPECT_EQ(Text(2, 12), u"<none>");
  EXPECT_EQ(Text(0, 12), u"<none>");

  // A single cell divides any area, so it repeats over the whole selection.
  CopyArea(cxRect(0, 0, 0, 0));
  PasteAt(cxRect(14, 0, 14, 4));  // one cell into a five-cell column
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(Text(r, 14), u"1") << r;
}

TEST_F(SheetNativeClipboardTest, TheWholeCopiedAreaIsClearedBeforeThePartThatHoldsData) {
  Set(0, 0, u"a");
  Set(1, 1, u"b");  // data in A1:B2 of A1:C3
  CopyArea(cxRect(0, 0, 2, 2));
  for (int32_t r = 4; r <= 6; ++r)
    for (int32_t c = 4; c <= 6; ++c) Set(r, c, u"old");
  Set(7, 7, u"beside");
  // Reads the copied data back without pasting, to see the two areas it carries: the one that was
  // selected and the smaller one that holds cells. The cast to a reference throws if the data is
  // of another type.
  const TdxSpreadSheetClipboardDataRef data =
      TdxSpreadSheetBinaryClipboardFormat::Instance().LoadFromClipboard(Clipboard);
  const auto& native = dynamic_cast<const TdxSpreadSheetBinaryClipboardFormatData&>(*data);
  EXPECT_EQ(native.OriginalArea(), cxRect(0, 0, 2, 2));
  EXPECT_EQ(native.DataArea(), cxRect(0, 0, 1, 1));

  PasteAt(cxRect(4, 4, 4, 4));  // E5
  EXPECT_EQ(Text(4, 4), u"a");
  EXPECT_EQ(Text(5, 5), u"b");
  // The first two pairs are gaps inside the 2 by 2 data area; the others lie in the third row or
  // column, which only the original area covers. They held "old", so they are empty only if the
  // clearing follows the original area.
  for (const auto& [r, c] : std::vector<std::pair<int, int>>{{4, 5}, {5, 4}, {4, 6}, {6, 4}, {6, 6}, {5, 6}})
    EXPECT_EQ(Text(r, c), u"<none>") << r << "," << c;
  EXPECT_EQ(Text(7, 7), u"beside");
}

TEST_F(SheetNativeClipboardTest, FormulasMoveWithTheirCellsAndValuesOnlyGiveTheirResults) {
  Set(0, 0, u"2");
  Set(0, 1, u"=A1*10");
  Set(1, 0, u"5");
  CopyArea(cxRect(1, 0, 1, 0));  // B1

  // One row down turns A1 into A2, which holds 5, hence 50. With the reference left unmoved the
  // result would be 20.
  PasteAt(cxRect(1, 1, 1, 1));  // B2: =A2*10
  ASSERT_TRUE(Sheet().GetCell(1, 1)->IsFormula());
  EXPECT_EQ(Text(1, 1), u"50");

  // With values alone, D4 receives the number 20 that B1 showed, not a formula that would now
  // point at other cells.
  TdxSpreadSheetClipboardPasteOptions values{Option::cpoValues};
  PasteAt(cxRect(3, 3, 3, 3), values);
  EXPECT_FALSE(Sheet().GetCell(3, 3)->IsFormula());
  EXPECT_EQ(Text(3, 3), u"20");

  // Skip blanks leaves what lies under an empty source cell; a plain paste clears it.
  Sheet().CreateCell(4, 0)->Style().SetLocked(false);  // A5: a cell without a value
  Set(4, 1, u"src");
  // The source is A5:B5, where A5 exists for its style alone. It is the blank that the two pastes
  // into row 7 treat differently.
  CopyArea(cxRect(0, 4, 1, 4));
  Set(6, 0, u"under");
  PasteAt(cxRect(0, 6, 0, 6), TdxSpreadSheetClipboardPasteOptions{Option::cpoValues, Option::cpoSkipBlanks});
  EXPECT_EQ(Text(6, 0), u"under");
  EXPECT_EQ(Text(6, 1), u"src");
  // The same source without the skip option: the blank A5 now overwrites A7.
  PasteAt(cxRect(0, 6, 0, 6));
  EXPECT_EQ(Text(6, 0), u"<none>");
}

TEST_F(SheetNativeClipboardTest, PasteSpecialMenuCommandsPasteWithTheirOptionSets) {
  using V = TdxSpreadSheetViewCommand;
  Set(0, 0, u"2");
  Set(0, 1, u"=A1*10");
  Sheet().GetCell(0, 1)->Style().Font().SetStyle({TFontStyle::fsBold});
  CopyArea(cxRect(1, 0, 1, 0));
  struct TCase {
    V Command;
    bool Formula;
    bool Bold;
  };
  // Each command is paired with whether a formula and whether the bold font should arrive, so the
  // four rows cover every combination of the two.
  const TCase cases[] = {{V::vcPasteSpecialValues, false, false},
                         {V::vcPasteSpecialValuesAndStyles, false, true},
                         {V::vcPasteSpecialFormulas, true, false},
                         {V::vcPasteSpecialFormulasAndStyles, true, true}};
  // Targets are B3, B5, B7 and B9. Column A is empty beside them, so a pasted formula gives 0
  // while a pasted value stays 20, and the displayed text alone tells the two apart.
  int32_t row = 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Command));
    ASSERT_TRUE(dxSpreadSheetCanRunViewOwnCommand(&Sheet(), c.Command));
    Select(cxRect(1, row, 1, row));
    dxSpreadSheetRunViewOwnCommand(&Sheet(), c.Command);
    TdxSpreadSheetCell* cell = Sheet().GetCell(row, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->IsFormula(), c.Formula);
    EXPECT_EQ(cell->Style().Font().Style().Contains(TFontStyle::fsBold), c.Bold);
    EXPECT_EQ(cell->DisplayText(), c.Formula ? u"0" : u"20");  // the formula reads the empty A column
    row += 2;
  }
  // Setting text replaces the native data, and with it the source that the paste special commands
  // need.
  Clipboard.SetText(u"plain");  // text takes no options
  EXPECT_FALSE(dxSpreadSheetCanRunViewOwnCommand(&Sheet(), V::vcPasteSpecialValues));
}

TEST_F(SheetNativeClipboardTest, StylesNumberFormatsMergedAreasHyperlinksAndComments) {
  Set(0, 0, u"0.5");
  Sheet().GetCell(0, 0)->Style().DataFormat().SetFormatCode(u"0%");
  Sheet().GetCell(0, 0)->Style().Font().SetStyle({TFontStyle::fsBold});
  Set(0, 1, u"x");
  Sheet().MergedCells().Add(cxRect(1, 0, 2, 0));  // B1:C1
  Sheet().Hyperlinks().Add(0, 0)->SetValue(u"https://example.org/");
  Sheet().Containers().AddCommentContainer(Sheet().GetCell(0, 0))->SetText(u"note");
  // The copy takes in C1 as well, so that the merged area B1:C1 lies wholly inside it.
  CopyArea(cxRect(0, 0, 2, 0));

  PasteAt(cxRect(0, 5, 0, 5));
  TdxSpreadSheetCell* pasted = Sheet().GetCell(5, 0);
  EXPECT_EQ(pasted->DisplayText(), u"50%");
  EXPECT_TRUE(pasted->Style().Font().Style().Contains(TFontStyle::fsBold));
  ASSERT_NE(Sheet().MergedCells().FindCell(5, 1), nullptr);
  // The paste moves everything five rows down, so B1:C1 becomes B6:C6.
  EXPECT_EQ(Sheet().MergedCells().FindCell(5, 1)->Area(), cxRect(1, 5, 2, 5));
  ASSERT_NE(Sheet().Hyperlinks().FindItem(5, 0), nullptr);
  EXPECT_EQ(Sheet().Hyperlinks().FindItem(5, 0)->Value(), u"https://example.org/");
  ASSERT_NE(Sheet().Containers().FindCommentContainer(5, 0), nullptr);
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(5, 0)->Text(), u"note");

  // Number formatting alone: the format comes, the font and the merged area do not.
  PasteAt(cxRect(0, 8, 0, 8),
          TdxSpreadSheetClipboardPasteOptions{Option::cpoValues, Option::cpoNumberFormatting});
  // "50%" proves the number format came along, since the bare value would not show that way.
  EXPECT_EQ(Text(8, 0), u"50%");
  EXPECT_FALSE(Sheet().GetCell(8, 0)->Style().Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(Sheet().MergedCells().FindCell(8, 1), nullptr);
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(8, 0), nullptr);
}

TEST_F(SheetNativeClipboardTest, PastedStylesTakeTheFacingBordersOfTheirNeighbours) {
  using BS = TdxSpreadSheetCellBorderStyle;
  // Gives the default style for a missing cell too, so a check against the default holds whether
  // or not the cell exists.
  auto border = [&](int32_t ARow, int32_t AColumn, TcxBorder ASide) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell == nullptr ? BS::sscbsDefault : cell->Style().GetBorder(ASide).Style();
  };
  // Around C3: a thick bottom above, a double right on the left; D3 to the right exists but has
  // no border; C4 below does not exist.
  Set(1, 2, u"above");
  Sheet().GetCell(1, 2)->Style().GetBorder(TcxBorder::bBottom).SetStyle(BS::sscbsThick);
  Set(2, 1, u"left");
  Sheet().GetCell(2, 1)->Style().GetBorder(TcxBorder::bRight).SetStyle(BS::sscbsDouble);
  Set(2, 3, u"right");
  // The copied cell has a dashed left border of its own.
  Set(0, 0, u"x");
  Sheet().GetCell(0, 0)->Style().GetBorder(TcxBorder::bLeft).SetStyle(BS::sscbsDashed);
  CopyArea(cxRect(0, 0, 0, 0));
  PasteAt(cxRect(2, 2, 2, 2));
  // The top side was default in the copied cell, so it takes the thick bottom border of the cell
  // above. The left side has a style of its own, which wins over the neighbour's double one.
  EXPECT_EQ(border(2, 2, TcxBorder::bTop), BS::sscbsThick);
  EXPECT_EQ(border(2, 2, TcxBorder::bLeft), BS::sscbsDashed);  // its own stays
  EXPECT_EQ(border(2, 2, TcxBorder::bRight), BS::sscbsDefault);
  EXPECT_EQ(border(2, 2, TcxBorder::bBottom), BS::sscbsDefault);
  // Without styles nothing is merged.
  Set(5, 2, u"above");
  Sheet().GetCell(5, 2)->Style().GetBorder(TcxBorder::bBottom).SetStyle(BS::sscbsThick);
  // C7 lies right under the thick border of C6, so only the missing style option can keep its top
  // side at the default.
  PasteAt(cxRect(2, 6, 2, 6), TdxSpreadSheetClipboardPasteOptions{Option::cpoValues});
  EXPECT_EQ(border(6, 2, TcxBorder::bTop), BS::sscbsDefault);
}

TEST_F(SheetNativeClipboardTest, WholeColumnsBringTheirWidthsAndPartsOfColumnsDoNot) {
  Set(0, 0, u"a");
  // The width must differ from the default column width, or the check on column D would prove
  // nothing.
  Sheet().Columns().CreateItem(0)->SetSize(150);
  CopyArea(cxRect(0, 0, 0, 10));  // part of column A
  PasteAt(cxRect(3, 0, 3, 0));
  EXPECT_NE(Sheet().Columns().GetItemSize(3), 150);

  // The area has to reach the last row of the sheet to count as a whole column; rows 1 to 11 above
  // did not.
  CopyArea(cxRect(0, 0, 0, dxSpreadSheetMaxRowIndex));  // the whole column
  PasteAt(cxRect(4, 0, 4, dxSpreadSheetMaxRowIndex));
  EXPECT_EQ(Sheet().Columns().GetItemSize(4), 150);
  EXPECT_EQ(Text(0, 4), u"a");
}

TEST_F(SheetNativeClipboardTest, ACutPastesOnceAndMovesItsCells) {
  Set(0, 0, u"1");
  Set(1, 0, u"2");
  Select(cxRect(0, 0, 0, 1));
  Helper::Cut(&Sheet());
  EXPECT_EQ(Text(0, 0), u"1");  // nothing moves before the paste
  // This paste does the move: it writes D4:D5, empties A1:A2 and takes the data off the clipboard,
  // which is why nothing can be pasted afterwards.
  PasteAt(cxRect(3, 3, 3, 3));
  EXPECT_EQ(Text(3, 3), u"1");
  EXPECT_EQ(Text(4, 3), u"2");
  EXPECT_EQ(Text(0, 0), u"<none>");
  EXPECT_EQ(Text(1, 0), u"<none>");
  EXPECT_FALSE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions()));
  const std::string before = Describe();
  PasteAt(cxRect(6, 6, 6, 6));  // the clipboard is empty now
  EXPECT_EQ(Describe(), before);
}

TEST_F(SheetNativeClipboardTest, CutDataFromAnotherProgramPastesAsACopy) {
  Set(0, 0, u"stay");
  Select(cxRect(0, 0, 0, 0));
  Helper::Cut(&Sheet());
  // The same bytes, as another process would offer them: no stamp of ours beside them.
  const platform::ClipboardBytes bytes = Clipboard.Data("DXSpreadSheet");
  // Only the native bytes are carried over, not the stamp format that a copy puts beside them.
  // Without it the paste leaves the source cell alone and the data stays on the clipboard for
  // further pastes.
  platform::MemoryClipboard other;
  other.SetData("DXSpreadSheet", bytes);
  Helper::SetClipboard(&other);
  PasteAt(cxRect(2, 2, 2, 2));
  EXPECT_EQ(Text(2, 2), u"stay");
  EXPECT_EQ(Text(0, 0), u"stay");
  EXPECT_TRUE(other.HasFormat("DXSpreadSheet"));
}

TEST_F(SheetNativeClipboardTest, OneUndoTakesAPasteBack) {
  Set(0, 0, u"=1+1");
  Set(0, 1, u"t");
  Sheet().MergedCells().Add(cxRect(0, 1, 1, 1));
  CopyArea(cxRect(0, 0, 1, 1));
  Set(5, 5, u"old");
  const std::string before = Describe();
  // Setting up the cells was recorded as well; clearing the history leaves the paste as the one
  // action to be counted.
  Book.History().Clear();
  // The 4 by 4 target takes the 2 by 2 block four times, merged areas included, and all of it must
  // still be a single undo step.
  PasteAt(cxRect(5, 5, 8, 8));
  EXPECT_NE(Describe(), before);
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Describe(), before);
  // Describe does not show merged areas, so the one pasted at F7 from A2:B2 is looked for
  // separately.
  EXPECT_EQ(Sheet().MergedCells().FindCell(6, 5), nullptr);
}

TEST_F(SheetNativeClipboardTest, AFocusedObjectCopiesAsNativeDataOnly) {
  Set(0, 0, u"a");
  TdxSpreadSheetCommentContainer* comment = Sheet().Containers().AddCommentContainer(Sheet().GetCell(0, 0));
  comment->SetText(u"hello");
  Sheet().Selection().Clear();
  Sheet().SetFocusedContainer(comment);
  Helper::Copy(&Sheet());
  // The list is compared in full, so text, HTML or XML offered for an object would fail here.
  EXPECT_EQ(Clipboard.Formats(),
            (std::vector<std::string>{"DXSpreadSheet", "application/x-sheet-copy-stamp"}));
  // Focus is taken off the comment so that the paste goes by the selected cell.
  Sheet().SetFocusedContainer(nullptr);
  PasteAt(cxRect(3, 3, 3, 3));
  ASSERT_NE(Sheet().Containers().FindCommentContainer(3, 3), nullptr);
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(3, 3)->Text(), u"hello");
  EXPECT_EQ(Text(3, 3), u"<none>");  // a comment brings no cell value
}

// Damaged data is refused whole: every cut of a real copy either reads as a shorter stream of
// whole chunks or raises the damage message, and the sheet never changes on the way.
TEST_F(SheetNativeClipboardTest, DamagedStreamsAreRefusedBeforeAnyCellChanges) {
  Set(0, 0, u"text");
  Set(0, 1, u"=A1&\"!\"");
  Set(1, 0, u"3.25");
  Sheet().Hyperlinks().Add(1, 0)->SetValue(u"https://example.org/");
  Sheet().Containers().AddCommentContainer(Sheet().GetCell(1, 0))->SetText(u"c");
  CopyArea(cxRect(0, 0, 1, 1));
  const platform::ClipboardBytes good = Clipboard.Data("DXSpreadSheet");
  const String corrupted = platform::GetResourceString(sdxErrorDocumentIsCorrupted);
  Set(5, 5, u"keep");
  const std::string before = Describe();
  Book.History().Clear();
  // A shortened stream may still paste something, or nothing at all, so Undo runs only when an
  // action was recorded. The history is cleared each time so that the next round starts from zero.
  const auto undoPaste = [&] {
    if (Book.History().UndoActionCount() > 0) Book.History().Undo();
    Book.History().Clear();
  };

  // Returns true when the paste went through and false when it was refused. A refusal must carry
  // the corrupted-document message and leave the cells as they were; an exception of another type
  // is not caught and fails the test.
  const auto pasteBytes = [&](const platform::ClipboardBytes& ABytes) {
    platform::MemoryClipboard clipboard;
    clipboard.SetData("DXSpreadSheet", ABytes);
    Helper::SetClipboard(&clipboard);
    Select(cxRect(5, 5, 5, 5));
    try {
      Helper::PasteFromClipboard(&Sheet());
    } catch (const EdxSpreadSheetReaderError& e) {
      EXPECT_EQ(platform::FromUtf8(e.what()), corrupted);
      EXPECT_EQ(Describe(), before);
      return false;
    }
    return true;
  };
  // Runs through every length from 0 to one byte short of the full stream. Either outcome is
  // accepted, as long as the cells match the description once a successful paste is undone.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    platform::ClipboardBytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    if (pasteBytes(bytes)) undoPaste();
    EXPECT_EQ(Describe(), before);
  }
  // Sizes and counts that the bytes cannot hold: every 32-bit field set to huge and negative.
  for (size_t at = 0; at + 4 <= good.size(); at += 4) {
    // The values are the largest signed 32-bit number, -1 when read as signed, and a large
    // positive one. They are written low byte first: 0x40000000 becomes 00 00 00 40.
    for (uint32_t value : {0x7fffffffu, 0xffffffffu, 0x40000000u}) {
      SCOPED_TRACE(at);
      platform::ClipboardBytes bytes = good;
      for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
      if (pasteBytes(bytes)) undoPaste();
      EXPECT_EQ(Describe(), before);
    }
  }
  // Unlike the shorter cuts, which may end between chunks, a stream lacking just its last byte has
  // to be refused.
  EXPECT_FALSE(pasteBytes(platform::ClipboardBytes(good.begin(), good.end() - 1)));
}

}  // namespace

namespace {

// Copies still go to the inherited clipboard; pastes read the second one once OfferDocument has
// switched the helper to it. The native format is absent there, so the paste has to use the XML.
class SheetXMLSSClipboardTest : public SheetNativeClipboardTest {
 protected:
  // Only the XML Spreadsheet document on the clipboard, as another program would leave it.
  void OfferDocument(const std::string& ADocument) {
    Foreign.SetData("XML Spreadsheet", platform::ClipboardBytes(ADocument.begin(), ADocument.end()));
    Helper::SetClipboard(&Foreign);
  }
  // A member rather than a local, because the helper still points to it after OfferDocument
  // returns.
  platform::MemoryClipboard Foreign;
};

// Builds a document with one sheet and one table. Both strings are inserted as they are, so
// callers write valid XML themselves and may equally pass broken or unusual markup.
std::string Workbook(const std::string& ATableAttributes, const std::string& ARows) {
  return "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"S\"><Table " +
         ATableAttributes + ">" + ARows + "</Table></Worksheet></Workbook>";
}

TEST_F(SheetXMLSSClipboardTest, FormulasTravelOnlyWhenTheyReferToCopiedCells) {
  Set(0, 0, u"3");
  Set(0, 1, u"=A1*2");  // inside the copy
  Set(1, 0, u"=Z9+7");  // outside it: goes as its value
  CopyArea(cxRect(0, 0, 1, 1));
  ASSERT_TRUE(Clipboard.HasFormat("XML Spreadsheet"));
  const platform::ClipboardBytes bytes = Clipboard.Data("XML Spreadsheet");
  OfferDocument(std::string(bytes.begin(), bytes.end()));
  PasteAt(cxRect(3, 3, 3, 3));
  ASSERT_NE(Sheet().GetCell(3, 4), nullptr);
  EXPECT_TRUE(Sheet().GetCell(3, 4)->IsFormula());
  // B1 lands on E4, three columns right and three rows down, so its reference to A1 becomes D4.
  EXPECT_EQ(Sheet().GetCell(3, 4)->AsFormula()->AsText(), u"=D4*2");
  ASSERT_NE(Sheet().GetCell(4, 3), nullptr);
  EXPECT_FALSE(Sheet().GetCell(4, 3)->IsFormula());
  // Z9 is empty, so the formula's result is 0 + 7, and that number is what travels.
  EXPECT_EQ(Text(4, 3), u"7");
}

TEST_F(SheetXMLSSClipboardTest, AnotherProgramsTablePastesWithItsExpandedSize) {
  Set(3, 4, u"inside");   // E4, in the three-by-two area from C3
  Set(4, 5, u"outside");  // F5
  // The table claims three columns by two rows but gives two cells. ss:Index puts "b" in the
  // second column, so it lands on D4, and E4 is covered only by the claimed size.
  OfferDocument(Workbook("ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"2\"",
                         "<Row><Cell><Data ss:Type=\"Number\">1</Data></Cell></Row>"
                         "<Row><Cell ss:Index=\"2\"><Data ss:Type=\"String\">b</Data></Cell></Row>"));
  PasteAt(cxRect(2, 2, 2, 2));
  EXPECT_EQ(Text(2, 2), u"1");
  EXPECT_EQ(Text(3, 3), u"b");
  EXPECT_EQ(Text(3, 4), u"<none>");
  EXPECT_EQ(Text(4, 5), u"outside");
  // The selection grows from the single cell C3 to C3:E4, the full claimed size.
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(2, 2, 4, 3));
}

TEST_F(SheetXMLSSClipboardTest, PastedStylesTakeTheFacingBordersOfTheirNeighbours) {
  Set(1, 2, u"above");
  Sheet()
      .GetCell(1, 2)
      ->Style()
      .GetBorder(TcxBorder::bBottom)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  OfferDocument(Workbook("", "<Row><Cell><Data ss:Type=\"Number\">1</Data></Cell></Row>"));
  PasteAt(cxRect(2, 2, 2, 2));
  ASSERT_NE(Sheet().GetCell(2, 2), nullptr);
  EXPECT_EQ(Sheet().GetCell(2, 2)->Style().GetBorder(TcxBorder::bTop).Style(),
            TdxSpreadSheetCellBorderStyle::sscbsThick);
}

TEST_F(SheetXMLSSClipboardTest, TheDocumentsAreaIsHeldToTheSheet) {
  // The sizes tried are far beyond the sheet, with the row count too large for 32 bits; then
  // negative and not a number; then absent.
  for (const char* counts : {"ss:ExpandedColumnCount=\"2147483647\" ss:ExpandedRowCount=\"99999999999\"",
                             "ss:ExpandedColumnCount=\"-5\" ss:ExpandedRowCount=\"x\"", ""}) {
    SCOPED_TRACE(counts);
    OfferDocument(Workbook(counts, "<Row><Cell><Data ss:Type=\"Number\">5</Data></Cell></Row>"));
    // The target is five rows and three columns short of the sheet's last cell, so a claimed size
    // taken literally would run over both edges.
    PasteAt(cxRect(16380, 1048570, 16380, 1048570));
    EXPECT_EQ(Text(1048570, 16380), u"5");
    // Emptied so that the 5 found in the next round can only come from that round's paste.
    Sheet().DeleteAllCells();
  }
}

TEST_F(SheetXMLSSClipboardTest, DamagedDocumentsAreRefusedWhole) {
  Set(0, 0, u"keep");
  const std::string before = Describe();
  // Four ways to be unusable: XML that breaks off midway, a DOCTYPE declaring an entity that the
  // cell then uses, a different root element, and no bytes at all.
  for (const std::string& document :
       {Workbook("", "<Row><Cell><Data ss:Type=\"Number\">1</Data></Cell></Row>").substr(0, 200),
        std::string("<!DOCTYPE Workbook [<!ENTITY a \"aaaa\">]>") +
            Workbook("", "<Row><Cell><Data ss:Type=\"String\">&a;</Data></Cell></Row>"),
        std::string("<Other/>"), std::string()}) {
    SCOPED_TRACE(document);
    OfferDocument(document);
    // The target is the very cell that holds "keep", so clearing it before the document has been
    // read through would show in the next check.
    EXPECT_THROW(PasteAt(cxRect(0, 0, 0, 0)), EdxSpreadSheetReaderError);
    EXPECT_EQ(Describe(), before);
  }
}

}  // namespace
