// The spreadsheet program end to end, as a user drives it: typing, the Format Cells dialog and
// rich text in the cell editor. Skips when Xvfb, xdotool or xwd are missing (./build.sh deps
// installs them).
#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"

namespace tabulara_gui {
namespace {

TEST_F(TTabularaGuiTest, TypesIntoACellAndSavesTheFile) {
  const QString file = WriteBook(QStringLiteral("file.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  ASSERT_GE(window.Bounds.width(), 640);
  ASSERT_GE(window.Bounds.height(), 480);
  const QRect bounds(QPoint(0, 0), window.Bounds.size());

  const QImage before = Shot(window);
  ASSERT_FALSE(before.isNull()) << "no screenshot";
  // Headers, grid lines, the menu and A1's text: a painted window, not an empty frame.
  EXPECT_GT(CountColours(before, bounds), 8);

  // From A1 to B2, then 42 and Enter.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("4"), QStringLiteral("2"),
                  QStringLiteral("Return")});
  const QImage after = Shot(window);
  SaveShot(before, QStringLiteral("tabulara-before.png"));
  SaveShot(after, QStringLiteral("tabulara-after.png"));
  const QRect changed = ChangedArea(before, after, bounds);
  ASSERT_FALSE(changed.isEmpty()) << "typing changed nothing on the screen";
  EXPECT_TRUE(bounds.contains(changed));
  // Near the window's top-left corner only B2's text, the moved selection, the highlighted
  // headers and the ribbon's Undo buttons, which the edit turns on, change (the status bar below
  // changes too): a few pixels, not a window painted anew.
  const QRect corner(bounds.topLeft(), QSize(bounds.width() / 2, bounds.height() / 2));
  ASSERT_FALSE(ChangedArea(before, after, corner).isEmpty()) << "nothing changed near B2";
  EXPECT_LT(ChangedPixels(before, after, corner) * 10,
            static_cast<int64_t>(corner.width()) * corner.height());

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCell* b2 = ABook.ActiveSheetAsTable()->GetCell(1, 1);
    TdxSpreadSheetCell* a1 = ABook.ActiveSheetAsTable()->GetCell(0, 0);
    return b2 != nullptr && b2->AsFloat() == 42.0 && a1 != nullptr && a1->AsString() == u"Hello";
  })) << "the file was not saved with 42 in B2 beside A1's Hello";
}

TEST_F(TTabularaGuiTest, FormatCellsMakesACellBoldAndTheFileKeepsIt) {
  const QString file = WriteBook(QStringLiteral("file.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());

  // Ctrl+Shift+P opens Format Cells on its Font page with the focus in the font name; three
  // tabs reach the style list, two steps down from Regular choose Bold, Enter is OK.
  Key(window.Id, {QStringLiteral("ctrl+shift+p")});
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty()) << "no Format Cells window appeared";
  Focus(dialog);
  WaitForSettledScreen();
  Key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"),
       QStringLiteral("Down")});
  WaitForSettledScreen();
  Key({QStringLiteral("Return")});
  EXPECT_TRUE(WaitForWindowGone(dialog, Program->processId())) << "Enter left Format Cells open";
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(0, 0);
    return cell != nullptr && cell->Style().Font().Style().Contains(TFontStyle::fsBold) &&
           cell->AsString() == u"Hello";
  })) << "the file was not saved with a bold A1";
}

TEST_F(TTabularaGuiTest, ABoldWordTypedInTheCellEditorIsSavedAsARun) {
  const QString file = WriteBook(QStringLiteral("file.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());

  // In A2: "one two" and Enter; back up, F2 edits it (arrows now move the caret, not the cell),
  // the last word selected with Shift+Left is made bold while the editor is open, Enter commits.
  Key(window.Id, {QStringLiteral("Down"), QStringLiteral("o"), QStringLiteral("n"), QStringLiteral("e"),
                  QStringLiteral("space"), QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("o"),
                  QStringLiteral("Return"), QStringLiteral("Up"), QStringLiteral("F2"),
                  QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
                  QStringLiteral("ctrl+b"), QStringLiteral("Return")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});

  TdxSpreadSheet saved;
  TdxSpreadSheetFormattedSharedString* rich = nullptr;
  WaitUntil(
      [&] {
        try {
          saved.LoadFromFile(FromQ(file));
          TdxSpreadSheetCell* cell = saved.ActiveSheetAsTable()->GetCell(1, 0);
          if (cell != nullptr && cell->DataType() == TdxSpreadSheetCellDataType::cdtString)
            rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(cell->AsSharedString());
        } catch (const std::exception&) {
          // Not written yet.
        }
        return rich != nullptr;
      },
      20000, 100);
  ASSERT_NE(rich, nullptr) << "the file was not saved with runs in A2";
  TdxSpreadSheetCell* cell = saved.ActiveSheetAsTable()->GetCell(1, 0);
  EXPECT_EQ(ToQ(cell->AsString()), QStringLiteral("one two"));
  EXPECT_FALSE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));
  // The font of each character: bold from the fifth (1-based runs) on, plain before it.
  auto boldAt = [&](int32_t APosition) {
    const TdxSpreadSheetFormattedSharedStringRuns& runs = rich->Runs();
    const TdxSpreadSheetFontHandle* font = nullptr;
    for (int32_t i = 0; i < runs.Count(); ++i)
      if (runs.Items(i).StartIndex() <= APosition) font = runs.Items(i).FontHandle();
    return font != nullptr && font->Style.Contains(TFontStyle::fsBold);
  };
  EXPECT_FALSE(boldAt(1));
  EXPECT_FALSE(boldAt(4));
  EXPECT_TRUE(boldAt(5));
  EXPECT_TRUE(boldAt(7));
}

// The Home tab's drop-downs, clicked and chosen from with the keys: Merge and Center over B2:D2,
// then Outside Borders around B4:D6.
TEST_F(TTabularaGuiTest, MergeAndBordersFromTheHomeTabAreSeenAndSaved) {
  const QString file = WriteBook(QStringLiteral("format.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(1, 1)->SetAsString(u"Title");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString home = QStringLiteral("Главная");
  TFormTabulara& layout = LayoutOf(window, file);
  const QPoint merge =
      RibbonItemCentre(layout, home, QStringLiteral("Выравнивание"), QStringLiteral("Объединить ячейки"));
  const QPoint borders = RibbonItemCentre(layout, home, QStringLiteral("Шрифт"), QStringLiteral("Границы"));
  const QRect b2 = CellRect(layout, 1, 1);
  const QRect c5 = CellRect(layout, 4, 2);
  const QImage opened = Shot(window);

  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("shift+Right"),
                  QStringLiteral("shift+Right")});
  ASSERT_TRUE(ClickAndWaitForWindow(window, merge)) << "nothing opened";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});  // Merge and Center, the first item
  const QImage merged = Shot(window);
  SaveShot(merged, QStringLiteral("tabulara-merged.png"));
  // "Title" left B2 for the middle of B2:D2.
  const auto dark = [](QRgb APixel) { return qGray(APixel) < 96; };
  EXPECT_GT(CountPixels(opened, b2.adjusted(2, 2, -2, -2), dark), 10);
  EXPECT_EQ(CountPixels(merged, b2.adjusted(2, 2, -2, -2), dark), 0) << "the title stayed in B2";

  // B4:D6, then Borders: bottom, top, left, right, no border, all borders, outside borders.
  Key(window.Id, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("shift+Right"),
                  QStringLiteral("shift+Right"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down")});
  ASSERT_TRUE(ClickAndWaitForWindow(window, borders)) << "nothing opened";
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
  Key(window.Id, {QStringLiteral("ctrl+Home")});
  const QImage framed = Shot(window);
  SaveShot(framed, QStringLiteral("tabulara-borders.png"));
  // A black line on B4:D6's top edge where the grid line was silver; none through C5.
  const auto black = [](QRgb APixel) { return qGray(APixel) < 64; };
  const QRect top(c5.left() + 4, c5.top() - CellRect(layout, 3, 2).height() - 1, c5.width() - 8, 3);
  EXPECT_GE(CountPixels(framed, top, black), c5.width() - 8) << "no outside border above C4";
  EXPECT_EQ(CountPixels(framed, c5.adjusted(1, 1, -1, -1), black), 0) << "a border runs through C5";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    TdxSpreadSheetMergedCell* area = sheet.MergedCells().FindCell(1, 2);
    if (area == nullptr || area->Area() != TRect{1, 1, 3, 1}) return false;
    TdxSpreadSheetCell* title = sheet.GetCell(1, 1);
    if (title == nullptr || title->Style().AlignHorz() != TdxSpreadSheetDataAlignHorz::ssahCenter)
      return false;
    auto side = [&](int32_t ARow, int32_t AColumn, TcxBorder ASide) {
      return sheet.GetCellStyleHandle(ARow, AColumn, sheet.GetCell(ARow, AColumn))
          ->Borders()
          ->BorderStyle[static_cast<size_t>(ASide)];
    };
    using BS = TdxSpreadSheetCellBorderStyle;
    for (int32_t i = 0; i < 3; ++i) {
      if (side(3, 1 + i, TcxBorder::bTop) != BS::sscbsThin ||
          side(5, 1 + i, TcxBorder::bBottom) != BS::sscbsThin ||
          side(3 + i, 1, TcxBorder::bLeft) != BS::sscbsThin ||
          side(3 + i, 3, TcxBorder::bRight) != BS::sscbsThin)
        return false;
    }
    for (TcxBorder inner : {TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight, TcxBorder::bBottom})
      if (side(4, 2, inner) != BS::sscbsDefault) return false;
    return true;
  })) << "the file lacks B2:D2 merged and centred or B4:D6's outside borders";
}

}  // namespace
}  // namespace tabulara_gui
