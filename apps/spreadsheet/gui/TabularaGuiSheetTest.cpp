// The sheet on the screen and under the mouse, end to end: frozen panes and zoom from the View
// tab, a column widened by dragging its header border, a sheet renamed through its tab's menu,
// a sheet added with the tab bar's plus button and a tab dragged to a new place, a sheet deleted
// through its tab's menu and brought back by undo, a narrow window's folded ribbon group run from
// its drop-down, and a sheet read right to left.
#include <QScrollBar>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"

namespace tabulara_gui {
namespace {

// A sheet whose every cell of A1:H60 shows its own row and column, so that any scrolled cell
// looks different from the one it replaced.
void FillNumbered(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  for (int32_t row = 0; row < 60; ++row)
    for (int32_t column = 0; column < 8; ++column)
      sheet.CreateCell(row, column)->SetAsFloat(row * 10 + column);
}

TEST_F(TTabularaGuiTest, PanesFrozenAndZoomedFromTheViewTabShowAndAreSaved) {
  const QString file = WriteBook(QStringLiteral("panes.xlsx"), FillNumbered);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString viewTab = QStringLiteral("Вид");
  TFormTabulara& layout = LayoutOf(window, file, 7);
  const QPoint tab = RibbonTabCentre(layout, viewTab);
  const QPoint freeze =
      RibbonItemCentre(layout, viewTab, QStringLiteral("Окно"), QStringLiteral("Закрепить области"));
  const QPoint zoomIn =
      RibbonItemCentre(layout, viewTab, QStringLiteral("Масштаб"), CaptionOf<TdxSpreadSheetZoomIn>(layout));
  const QRect a1 = CellRect(layout, 0, 0);
  const QRect b2 = CellRect(layout, 1, 1);
  const QRect e10 = CellRect(layout, 9, 4);
  ASSERT_FALSE(a1.isEmpty());

  // C3 focused, then View > Freeze Panes > Freeze Panes: rows 1-2 and columns A-B stay.
  Key(window.Id,
      {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down")});
  Click(window, tab);
  ASSERT_TRUE(ClickAndWaitForWindow(window, freeze)) << "nothing opened";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});
  const QImage frozen = Shot(window);
  SaveShot(frozen, QStringLiteral("tabulara-frozen.png"));
  Key(window.Id, {QStringLiteral("Next"), QStringLiteral("Next")});
  const QImage scrolled = Shot(window);
  SaveShot(scrolled, QStringLiteral("tabulara-frozen-scrolled.png"));
  // Two pages down the frozen corner shows the same cells; the scrolled cells are others.
  EXPECT_EQ(ChangedPixels(frozen, scrolled, a1.united(b2).adjusted(2, 2, -2, -2)), 0)
      << "the frozen cells moved with the page";
  EXPECT_GT(ChangedPixels(frozen, scrolled, e10.adjusted(2, 2, -2, -2)), 10) << "the page did not scroll";
  // Beside the scrolled rows their headers show their numbers.
  const QRect rowHeader(a1.left() - 24, e10.top() + 2, 22, e10.height() - 4);
  const auto dark = [](QRgb APixel) { return qGray(APixel) < 96; };
  EXPECT_GT(CountPixels(scrolled, rowHeader, dark), 5) << "the scrolled rows show no header";

  // View > Zoom In: the sheet is drawn larger (A1's text moves with its wider cell and row).
  Click(window, zoomIn);
  const QImage zoomed = Shot(window);
  SaveShot(zoomed, QStringLiteral("tabulara-zoomed.png"));
  EXPECT_GT(ChangedPixels(scrolled, zoomed, a1.united(b2)), 10) << "zooming changed nothing on the screen";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    const TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    return sheet.FrozenRow() == 1 && sheet.FrozenColumn() == 1 && sheet.Options().ZoomFactor() == 110;
  })) << "the file does not keep rows 1-2 and columns A-B frozen at 110 %";
}

// In a window 1000 pixels wide the Home tab's Cells group is one button; its drop-down shows the
// group's items, and Insert > Insert Rows from it moves A1 down a row, as the saved file shows.
TEST_F(TTabularaGuiTest, AFoldedRibbonGroupOfANarrowWindowRunsACommandFromItsDropDown) {
  const QString file = WriteBook(QStringLiteral("folded.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"top");
  });
  TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowsize"), window.Id, QStringLiteral("1000"),
                            QString::number(window.Bounds.height())}));
  window.Bounds = SettledGeometry(window.Id, QSize(1000, window.Bounds.height()));
  ASSERT_EQ(window.Bounds.width(), 1000);
  TFormTabulara& layout = LayoutOf(window, file);
  const QString home = QStringLiteral("Главная"), cellsGroup = QStringLiteral("Ячейки");
  TdxRibbonGroup* cells = RibbonGroup(layout, home, cellsGroup);
  ASSERT_NE(cells, nullptr);
  ASSERT_TRUE(cells->Folded()) << "the Cells group fits a window of 1000 pixels";
  const QRect folded = FoldedGroupButton(layout, *cells);
  const QImage shown = Shot(window);
  SaveShot(shown, QStringLiteral("tabulara-folded-group.png"));
  // The folded button shows its picture and caption where the layout has it.
  EXPECT_GT(CountColours(shown, folded), 8) << "no folded group's button on the screen";

  // The drop-down stands below the button, the group's Insert item where the layout puts it.
  const QPoint insertAt = RibbonItemCentre(layout, home, cellsGroup, cells->Items().front()->text());
  const QRect dropDown(folded.bottomLeft() + QPoint(0, 1), cells->DropDown().size());
  OpenFoldedGroup(window, layout, home, cellsGroup);
  const QImage dropped = Shot(window);
  SaveShot(dropped, QStringLiteral("tabulara-folded-group-dropped.png"));
  EXPECT_GT(ChangedPixels(shown, dropped, dropDown.adjusted(4, 4, -4, -4)), dropDown.width() * 4)
      << "no drop-down below the folded button";
  ASSERT_TRUE(ClickAndWaitForWindow(window, insertAt)) << "the Insert item opened no menu";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});  // Insert Rows, the menu's first entry

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    const TdxSpreadSheetCell* a2 = ABook.ActiveSheetAsTable()->GetCell(1, 0);
    return a2 != nullptr && a2->AsString() == u"top" && ABook.ActiveSheetAsTable()->GetCell(0, 0) == nullptr;
  })) << "the row inserted from the folded group's drop-down is not in the file";
}

TEST_F(TTabularaGuiTest, ADraggedColumnBorderWidensTheColumnAndTheFileKeepsIt) {
  const QString file = WriteBook(QStringLiteral("widths.xlsx"), FillNumbered);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect b1 = CellRect(layout, 0, 1);
  const QRect c1 = CellRect(layout, 0, 2);
  ASSERT_FALSE(b1.isEmpty());
  const int32_t before = layout.SpreadSheet().ActiveSheetAsTable()->Columns().GetItemSize(1);
  const QImage opened = Shot(window);

  // The border between the B and C headers, dragged 40 pixels to the right.
  const QPoint border(b1.right() + 1, b1.top() - 8);
  Drag(window, border, border + QPoint(40, 0));
  const QImage widened = Shot(window);
  SaveShot(widened, QStringLiteral("tabulara-widened.png"));
  // C1's number now stands where B1 had room to spare.
  EXPECT_GT(ChangedPixels(opened, widened, c1), 10) << "the columns right of B did not move";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  int32_t saved = -1;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    saved = ABook.ActiveSheetAsTable()->Columns().GetItemSize(1);
    return saved != before;
  })) << "the file keeps B's width";
  // The file keeps widths in characters: a pixel or two may go in the round trip.
  EXPECT_NEAR(saved, before + 40, 2);
}

TEST_F(TTabularaGuiTest, ASheetRenamedThroughItsTabMenuIsSavedWithItsNewName) {
  const QString file = WriteBook(QStringLiteral("names.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"first");
    ABook.AddSheet(u"Second");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  // The second sheet's tab, from the bar's own layout.
  TdxSpreadSheetWidget& widget = layout.SpreadSheetWidget();
  TdxSpreadSheetPageControlViewInfo& bar = widget.Control().PageControl().ViewInfo();
  QPoint second(-1, -1);
  for (int32_t i = 0; i < bar.Cells().Count(); ++i)
    if (auto* cell = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(bar.Cells().Items(i)))
      if (cell->View() != nullptr && cell->View()->Caption() == u"Second") {
        const TRect bounds = cell->Bounds();
        second =
            widget.mapTo(&layout, QPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
      }
  ASSERT_GE(second.x(), 0) << "no tab of the second sheet";

  // A right click activates the sheet and opens its menu: Insert, Delete, Rename.
  ASSERT_TRUE(ClickAndWaitForWindow(window, second, 3)) << "nothing opened";
  const QStringList withMenu = VisibleWindows();
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowBeyond(withMenu)) << "no rename dialog appeared";
  QString dialog;
  for (const QString& id : VisibleWindows())
    if (!withMenu.contains(id)) dialog = id;
  ASSERT_FALSE(dialog.isEmpty());
  Focus(dialog);
  WaitForSettledScreen();
  Key({QStringLiteral("ctrl+a")});
  Type(dialog, QStringLiteral("Totals"));
  Key({QStringLiteral("Return")});
  WaitForSettledScreen();
  const QImage renamed = Shot(window);
  SaveShot(renamed, QStringLiteral("tabulara-renamed.png"));

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    return ABook.SheetCount() == 2 && ABook.GetSheet(1)->Caption() == u"Totals" &&
           ABook.GetSheet(0)->Caption() != u"Totals";
  })) << "the file does not name the second sheet Totals";
}

// Deleting a sheet keeps the other sheets' steps: Ctrl+Z brings the deleted sheet back, and the
// next Ctrl+Z takes back what was typed on the first sheet before it. The deleted sheet's own
// edit is undone before it goes (on the redo side then), so no question stands in the way.
TEST_F(TTabularaGuiTest, ASheetDeletedThroughItsTabMenuComesBackWithUndoAndTheOtherSheetsStepsStay) {
  const QString file = WriteBook(QStringLiteral("deleted.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->SetCaption(u"First");
    ABook.AddSheet(u"Second");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetWidget& widget = layout.SpreadSheetWidget();
  TdxSpreadSheetPageControl& tabs = widget.Control().PageControl();
  tabs.Calculate();
  TdxSpreadSheetPageControlTabCellViewInfo* tab = tabs.ViewInfo().FindTab(layout.SpreadSheet().GetSheet(1));
  ASSERT_NE(tab, nullptr) << "no tab of the second sheet";
  const TRect bounds = tab->Bounds();
  const QPoint second =
      widget.mapTo(&layout, QPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
  // The text of A1 of a sheet in a saved file.
  const auto a1 = [](TdxSpreadSheet& ABook, int32_t AIndex) {
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(AIndex));
    TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(0, 0) : nullptr;
    return cell != nullptr ? cell->AsString() : String();
  };

  Type(window.Id, QStringLiteral("5"));
  Key(window.Id, {QStringLiteral("Return")});
  Click(window, second);
  WaitForSettledScreen();
  Type(window.Id, QStringLiteral("7"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  // The tab's menu: Insert, Delete, Rename.
  ASSERT_TRUE(ClickAndWaitForWindow(window, second, 3)) << "no menu opened";
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    return ABook.SheetCount() == 1 && a1(ABook, 0) == u"5";
  })) << "the second sheet was not deleted";

  Key(window.Id, {QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    return ABook.SheetCount() == 2 && ABook.GetSheet(1)->Caption() == u"Second" && a1(ABook, 0) == u"5" &&
           a1(ABook, 1).empty();
  })) << "undo did not bring the deleted sheet back";

  Key(window.Id, {QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    return ABook.SheetCount() == 2 && a1(ABook, 0).empty();
  })) << "the next undo did not take back the first sheet's value";
}

TEST_F(TTabularaGuiTest, ASheetAddedWithThePlusButtonAndATabDraggedPastItAreSavedInTheirNewOrder) {
  const QString file = WriteBook(QStringLiteral("tabs.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"first");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetWidget& widget = layout.SpreadSheetWidget();
  TdxSpreadSheetPageControl& tabs = widget.Control().PageControl();
  const auto centre = [&](const TRect& ABounds) {
    return widget.mapTo(&layout,
                        QPoint((ABounds.Left + ABounds.Right) / 2, (ABounds.Top + ABounds.Bottom) / 2));
  };
  const auto tabBounds = [&](int32_t AIndex) {
    tabs.Calculate();
    TdxSpreadSheetPageControlTabCellViewInfo* tab = tabs.ViewInfo().FindTab(tabs.GetVisiblePage(AIndex));
    return tab != nullptr ? tab->Bounds() : TRect{0, 0, 0, 0};
  };
  TdxSpreadSheetPageControlButtonCellViewInfo* plus =
      tabs.ViewInfo().FindButton(TdxSpreadSheetPageControlButton::sspcbNew);
  ASSERT_NE(plus, nullptr);
  const QPoint plusAt = centre(plus->Bounds());
  // The bar as it stands once the sheet is added: where the two tabs are.
  tabs.AddNewPage();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(tabs.VisiblePageCount(), 2);
  const TRect first = tabBounds(0), added = tabBounds(1);
  const QPoint firstAt = centre(first);
  // A drop over the right part of the added tab puts the dragged one after it.
  const QPoint beyond = widget.mapTo(&layout, QPoint(added.Right - 3, (added.Top + added.Bottom) / 2));
  const QImage opened = Shot(window);

  Click(window, plusAt);
  WaitForSettledScreen();
  Drag(window, firstAt, beyond);
  WaitForSettledScreen();
  const QImage moved = Shot(window);
  SaveShot(moved, QStringLiteral("tabulara-tabs.png"));
  const QRect bar(widget.mapTo(&layout, QPoint(0, first.Top)),
                  widget.mapTo(&layout, QPoint(added.Right, first.Bottom)));
  EXPECT_GT(ChangedPixels(opened, moved, bar), 20) << "the tab bar looks as it did";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    if (ABook.SheetCount() != 2) return false;
    auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(1));
    TdxSpreadSheetCell* a1 = second != nullptr ? second->GetCell(0, 0) : nullptr;
    return a1 != nullptr && a1->AsString() == u"first";
  })) << "the file does not have the first sheet after the added one";
}

// A sheet read right to left: its vertical scroll bar stands on the left of the screen, where a
// sheet read left to right (the next one, Ctrl+Page Down) has its row headers, and that sheet has
// the very same bar on the right; a click on a cell of the mirrored sheet puts what is typed into
// that cell, as the saved file shows.
TEST_F(TTabularaGuiTest, ARightToLeftSheetShowsItsScrollBarOnTheLeftAndAClickedCellTakesTheTyping) {
  const QString file = WriteBook(QStringLiteral("mirrored.xlsx"), [](TdxSpreadSheet& ABook) {
    FillNumbered(ABook);
    ABook.ActiveSheetAsTable()->Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
    auto* plain = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Plain"));
    for (int32_t row = 0; row < 60; ++row) plain->CreateCell(row, 0)->SetAsFloat(row);
    ABook.SetActiveSheetIndex(0);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetWidget& widget = layout.SpreadSheetWidget();
  ASSERT_TRUE(widget.Control().VerticalScrollBarOnLeft());
  const QRect d5 = CellRect(layout, 4, 3);
  ASSERT_FALSE(d5.isEmpty());
  // The column of the vertical bar at either side of the sheet, from the window made here.
  const TRect client = widget.Control().ClientBounds();
  const int bar = widget.Control().ScrollBarSize();
  const QRect left(widget.mapTo(&layout, QPoint(0, 0)), QSize(bar, client.Height()));
  const QRect right(widget.mapTo(&layout, QPoint(widget.width() - bar, 0)), QSize(bar, client.Height()));
  const QRect barHere = widget.VerticalScrollBar().geometry().translated(widget.mapTo(&layout, QPoint(0, 0)));
  ASSERT_EQ(barHere, left);

  const QImage mirrored = Shot(window);
  SaveShot(mirrored, QStringLiteral("tabulara-right-to-left.png"));
  // Mirrored, A1 stands at the right beside the row headers, left of the vertical bar's place in a
  // left-to-right sheet; D5 lies left of A1.
  EXPECT_GT(CellRect(layout, 0, 0).left(), d5.right());
  EXPECT_GT(CellRect(layout, 0, 0).right(), right.left() - 60);

  // A click on D5 as it is drawn, a number typed: the cell takes it.
  Click(window, d5.center());
  Type(window.Id, QStringLiteral("7"));
  Key(window.Id, {QStringLiteral("Return")});

  // The next sheet reads left to right: the bar goes to the right, and it is the same bar.
  Key(window.Id, {QStringLiteral("ctrl+Next")});
  const QImage plain = Shot(window);
  SaveShot(plain, QStringLiteral("tabulara-left-to-right.png"));
  const QImage leftBar = mirrored.copy(left);
  const QImage rightBar = plain.copy(right);
  EXPECT_EQ(ChangedPixels(leftBar, rightBar, leftBar.rect()), 0)
      << "the left edge of the mirrored sheet is not the bar the plain sheet shows at its right";
  // Where the mirrored sheet has its bar, the plain one has its row headers, and the other way round.
  EXPECT_GT(ChangedPixels(leftBar, plain.copy(left), leftBar.rect()), bar * 20)
      << "the plain sheet shows a bar on the left too";
  EXPECT_GT(ChangedPixels(rightBar, mirrored.copy(right), rightBar.rect()), bar * 20)
      << "the mirrored sheet shows a bar on the right too";

  Key(window.Id, {QStringLiteral("ctrl+Prior"), QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    auto* first = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
    const TdxSpreadSheetCell* cell = first != nullptr ? first->GetCell(4, 3) : nullptr;
    return cell != nullptr && cell->AsFloat() == 7 && first->Options().ActualRightToLeftLayout();
  })) << "the number typed into the clicked cell is not in D5 of the mirrored sheet";
}

}  // namespace
}  // namespace tabulara_gui
