#include <gtest/gtest.h>

#include "spreadsheet/model/Protection.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

using B = TdxSpreadSheetPageControlButton;

class TSheetTabsTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Control->SetBounds({0, 0, 900, 600});
  }
  TdxSpreadSheetPageControl& Tabs() {
    Control->PageControl().Calculate();
    return Control->PageControl();
  }
  TcxButtonState ButtonState(B AButton) {
    TdxSpreadSheetPageControlButtonCellViewInfo* button = Tabs().ViewInfo().FindButton(AButton);
    EXPECT_NE(button, nullptr);
    return button != nullptr ? button->State() : TcxButtonState::cxbsDefault;
  }
  TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
};

}  // namespace

TEST_F(TSheetTabsTest, WidthZeroTakesTwoThirdsOfTheClientWidth) {
  EXPECT_EQ(Tabs().Width(), 0);
  EXPECT_EQ(Tabs().ViewInfo().Bounds().Width(), 600);
  // The bar lies on the row of the horizontal scroll bar, below the client area.
  EXPECT_EQ(Tabs().ViewInfo().Bounds().Top, Control->ClientBounds().Bottom);
  Control->PageControl().SetWidth(250);
  EXPECT_EQ(Tabs().ViewInfo().Bounds().Width(), 250);
  // A large width leaves four size grips for the scroll bar.
  Control->PageControl().SetWidth(5000);
  EXPECT_EQ(Tabs().ViewInfo().Bounds().Width(), 900 - 4 * Control->ScrollBarSize());
  // Negative widths become 0.
  Control->PageControl().SetWidth(-5);
  EXPECT_EQ(Tabs().Width(), 0);
}

TEST_F(TSheetTabsTest, FirstAndPrevAreDisabledAtTheFirstVisiblePage) {
  Book.AddSheet();
  Book.AddSheet();
  EXPECT_EQ(Tabs().FirstVisiblePageIndex(), 0);
  EXPECT_EQ(ButtonState(B::sspcbFirst), TcxButtonState::cxbsDisabled);
  EXPECT_EQ(ButtonState(B::sspcbPrev), TcxButtonState::cxbsDisabled);
  // Every tab fits: Next and Last are disabled too; the New button is not.
  EXPECT_EQ(ButtonState(B::sspcbNext), TcxButtonState::cxbsDisabled);
  EXPECT_EQ(ButtonState(B::sspcbLast), TcxButtonState::cxbsDisabled);
  EXPECT_NE(ButtonState(B::sspcbNew), TcxButtonState::cxbsDisabled);
  Control->PageControl().SetFirstVisiblePageIndex(1);
  EXPECT_NE(ButtonState(B::sspcbFirst), TcxButtonState::cxbsDisabled);
  EXPECT_NE(ButtonState(B::sspcbPrev), TcxButtonState::cxbsDisabled);
  // A click on First goes back to the first page.
  const TPoint p = Centre(Tabs().ViewInfo().FindButton(B::sspcbFirst)->Bounds());
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_EQ(Control->PageControl().FirstVisiblePageIndex(), 0);
}

TEST_F(TSheetTabsTest, TabsFollowTheButtonsFromTheFirstVisiblePage) {
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetPageControlViewInfo& info = Tabs().ViewInfo();
  TdxSpreadSheetPageControlTabCellViewInfo* firstTab = info.FindTab(Book.GetVisibleSheet(0));
  TdxSpreadSheetPageControlTabCellViewInfo* secondTab = info.FindTab(second);
  ASSERT_NE(firstTab, nullptr);
  ASSERT_NE(secondTab, nullptr);
  EXPECT_EQ(firstTab->Bounds().Left, info.FindButton(B::sspcbLast)->Bounds().Right);
  EXPECT_EQ(secondTab->Bounds().Left, firstTab->Bounds().Right);
  EXPECT_EQ(info.FindButton(B::sspcbNew)->Bounds().Left, secondTab->Bounds().Right);
  Control->PageControl().SetFirstVisiblePageIndex(1);
  EXPECT_EQ(Tabs().ViewInfo().FindTab(Book.GetVisibleSheet(0)), nullptr);
  EXPECT_NE(Tabs().ViewInfo().FindTab(second), nullptr);
}

TEST_F(TSheetTabsTest, HiddenSheetsHaveNoTab) {
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetCustomView* third = Book.AddSheet();
  second->SetVisible(false);
  EXPECT_EQ(Tabs().ViewInfo().FindTab(second), nullptr);
  EXPECT_NE(Tabs().ViewInfo().FindTab(third), nullptr);
  EXPECT_EQ(Tabs().ViewInfo().PageCount(), 2);
  second->SetVisible(true);
  EXPECT_NE(Tabs().ViewInfo().FindTab(second), nullptr);
}

TEST_F(TSheetTabsTest, AClickOnATabActivatesItsSheet) {
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  const TPoint p = Centre(Tabs().ViewInfo().FindTab(second)->Bounds());
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_EQ(Book.ActiveSheet(), second);
}

TEST_F(TSheetTabsTest, TheNewButtonAddsAndActivatesASheet) {
  const int32_t count = Book.SheetCount();
  const TPoint p = Centre(Tabs().ViewInfo().FindButton(B::sspcbNew)->Bounds());
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_EQ(Book.SheetCount(), count + 1);
  EXPECT_EQ(Book.ActiveSheet()->Index(), count);
}

TEST_F(TSheetTabsTest, ALockedStructureDisablesTheAddButtonAndTabDrags) {
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  Book.OptionsProtection().SetAllowChangeStructure(false);
  Book.OptionsProtection().SetProtected(true);
  EXPECT_EQ(ButtonState(B::sspcbNew), TcxButtonState::cxbsDisabled);
  TdxSpreadSheetPageControl& tabs = Tabs();
  const int32_t count = Book.SheetCount();
  const TPoint p = Centre(tabs.ViewInfo().FindButton(B::sspcbNew)->Bounds());
  Control->MouseDown(0, {}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  EXPECT_EQ(Book.SheetCount(), count);
  tabs.HitTest().Calculate(Centre(Tabs().ViewInfo().FindTab(second)->Bounds()));
  EXPECT_TRUE(tabs.HitTest().HitAtPageTab());
  EXPECT_EQ(tabs.Controller().CreateDragAndDropObject(), nullptr);
  // Unlocked, the tab can be dragged.
  Book.OptionsProtection().SetProtected(false);
  EXPECT_NE(ButtonState(B::sspcbNew), TcxButtonState::cxbsDisabled);
  tabs.HitTest().Calculate(Centre(Tabs().ViewInfo().FindTab(second)->Bounds()));
  EXPECT_NE(tabs.Controller().CreateDragAndDropObject(), nullptr);
}

TEST_F(TSheetTabsTest, DraggingATabOntoTheFirstTabsLeftHalfMovesItFirst) {
  TdxSpreadSheetCustomView* first = Book.GetVisibleSheet(0);
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetPageControl& tabs = Tabs();
  tabs.HitTest().Calculate(Centre(tabs.ViewInfo().FindTab(second)->Bounds()));
  auto drag = tabs.Controller().CreateDragAndDropObject();
  ASSERT_NE(drag, nullptr);
  drag->BeginDragAndDrop();
  const TRect b = tabs.ViewInfo().FindTab(first)->Bounds();
  bool accepted = false;
  drag->DragAndDrop({b.Left + 2, (b.Top + b.Bottom) / 2}, accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(drag->DropIndex(), 0);
  drag->EndDragAndDrop(accepted);
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(first->Index(), 1);
}

TEST_F(TSheetTabsTest, TheActiveTabIsPaintedInTheImage) {
  Book.AddSheet();
  auto canvas = platform::ImageCanvas::Create(900, 600, 96);
  canvas->FillRectangle(kWhite, {0, 0, 900, 600});
  Control->Paint(*canvas);
  const TRect tab = Tabs().ViewInfo().FindTab(Book.ActiveSheet())->Bounds();
  // Something other than white is painted within the active tab (its caption and edges).
  bool painted = false;
  for (int32_t y = tab.Top; y < tab.Bottom && !painted; ++y)
    for (int32_t x = tab.Left; x < tab.Right && !painted; ++x) painted = canvas->Pixel(x, y) != kWhite;
  EXPECT_TRUE(painted);
}

// The mouse drives a tab drag through the control: a press on a tab, a move past the drag
// threshold with the left button held, and the release on another tab's right half moves the
// sheet there; a short move is a click, and Esc (CancelDragAndDrop) leaves the order.
TEST_F(TSheetTabsTest, DraggingATabWithTheMouseReordersTheSheets) {
  TdxSpreadSheetCustomView* first = Book.GetVisibleSheet(0);
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetCustomView* third = Book.AddSheet();
  Tabs();
  auto tabCentre = [&](TdxSpreadSheetCustomView* AView) {
    return Centre(Tabs().ViewInfo().FindTab(AView)->Bounds());
  };
  TdxSpreadSheetPageControlController& controller = Tabs().Controller();
  const TShiftState held{TShiftStateItem::ssLeft};
  // A short move stays a click.
  TPoint p = tabCentre(first);
  Control->MouseDown(0, held, p.X, p.Y);
  Control->MouseMove(held, p.X + 3, p.Y);
  EXPECT_EQ(controller.DragAndDropObject(), nullptr);
  Control->MouseUp(0, {}, p.X + 3, p.Y);
  EXPECT_EQ(first->Index(), 0);
  // Onto the right half of the third tab: the first sheet goes last.
  p = tabCentre(first);
  const TRect target = Tabs().ViewInfo().FindTab(third)->Bounds();
  const TPoint drop{target.Right - 3, (target.Top + target.Bottom) / 2};
  Control->MouseDown(0, held, p.X, p.Y);
  Control->MouseMove(held, drop.X, drop.Y);
  ASSERT_NE(controller.DragAndDropObject(), nullptr);
  EXPECT_EQ(controller.DragAndDropObject()->DropIndex(), 2);
  Control->MouseUp(0, {}, drop.X, drop.Y);
  EXPECT_EQ(controller.DragAndDropObject(), nullptr);
  EXPECT_EQ(first->Index(), 2);
  EXPECT_EQ(second->Index(), 0);
  // Esc during a drag leaves the order as it is.
  p = tabCentre(second);
  const TRect last = Tabs().ViewInfo().FindTab(first)->Bounds();
  Control->MouseDown(0, held, p.X, p.Y);
  Control->MouseMove(held, last.Right - 3, (last.Top + last.Bottom) / 2);
  ASSERT_NE(controller.DragAndDropObject(), nullptr);
  controller.CancelDragAndDrop();
  Control->MouseUp(0, {}, last.Right - 3, (last.Top + last.Bottom) / 2);
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(first->Index(), 2);
  // A locked structure gives no drag at all.
  Book.OptionsProtection().SetAllowChangeStructure(false);
  Book.OptionsProtection().SetProtected(true);
  Control->MouseDown(0, held, p.X, p.Y);
  Control->MouseMove(held, last.Right - 3, (last.Top + last.Bottom) / 2);
  EXPECT_EQ(controller.DragAndDropObject(), nullptr);
  Control->MouseUp(0, {}, last.Right - 3, (last.Top + last.Bottom) / 2);
  EXPECT_EQ(second->Index(), 0);
}

namespace {

// The pointer position the timers read, as the window would give it.
class TTabDragPointerServices : public TdxSpreadSheetViewServices {
 public:
  TPoint CursorPos() const override { return Cursor; }
  TPoint Cursor{0, 0};
};

}  // namespace

// Held over the scroll area beside the buttons a tab drag scrolls towards the first tab, one tab
// per 50-ms tick, until none is left; over the right end it scrolls the other way; over a tab
// the timer stops and the drop arrows point at the tab's side.
TEST_F(TSheetTabsTest, ATabDragHeldAtTheBarsEndsScrollsTheTabs) {
  TTabDragPointerServices services;
  Control->SetServices(&services);
  struct TTakeOut {
    TdxSpreadSheetControl& Control;
    ~TTakeOut() {
      Control.PageControl().Controller().CancelDragAndDrop();
      Control.SetServices(nullptr);
    }
  } takeOut{*Control};
  for (int i = 0; i < 30; ++i) Book.AddSheet();
  Control->PageControl().SetFirstVisiblePageIndex(3);
  TdxSpreadSheetPageControl& tabs = Tabs();
  ASSERT_LT(tabs.ViewInfo().LastVisiblePageIndex(), tabs.VisiblePageCount() - 1);  // tabs do not fit
  TdxSpreadSheetCustomView* dragged = Book.GetVisibleSheet(3);
  TdxSpreadSheetPageControlController& controller = tabs.Controller();
  const TShiftState held{TShiftStateItem::ssLeft};
  auto moveTo = [&](const TPoint& APoint) {
    services.Cursor = APoint;
    Control->MouseMove(held, APoint.X, APoint.Y);
  };
  const TPoint press = Centre(tabs.ViewInfo().FindTab(dragged)->Bounds());
  Control->MouseDown(0, held, press.X, press.Y);
  const TRect left = tabs.ViewInfo().LeftScrollArea();
  moveTo({left.Left + 2, Centre(left).Y});
  TdxSpreadSheetPageControlTabDragAndDropObject* drag = controller.DragAndDropObject();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->ScrollTimer().Interval(), 50);
  EXPECT_EQ(drag->ScrollStep(), -1);
  for (int32_t expected : {2, 1, 0, 0}) {
    drag->ScrollTimer().Fire();
    EXPECT_EQ(tabs.FirstVisiblePageIndex(), expected);
  }
  EXPECT_EQ(drag->ScrollStep(), 0);  // nothing left to scroll: the timer stopped

  const TRect right = tabs.ViewInfo().RightScrollArea();
  moveTo({right.Right - 2, Centre(right).Y});
  EXPECT_EQ(drag->ScrollStep(), 1);
  drag->ScrollTimer().Fire();
  drag->ScrollTimer().Fire();
  EXPECT_EQ(tabs.FirstVisiblePageIndex(), 2);

  // Over the left half of another tab: no scrolling, the arrows at that tab's left edge.
  TdxSpreadSheetCustomView* target = Book.GetVisibleSheet(6);
  const TRect t = tabs.ViewInfo().FindTab(target)->Bounds();
  moveTo({t.Left + 3, Centre(t).Y});
  EXPECT_EQ(drag->ScrollStep(), 0);
  EXPECT_TRUE(drag->DropArrowsVisible());
  EXPECT_EQ(drag->DropArrowsPoint(), (TPoint{t.Left, t.Top}));
  moveTo({t.Right - 3, Centre(t).Y});
  EXPECT_EQ(drag->DropArrowsPoint(), (TPoint{t.Right - 1, t.Top}));
  // Over the dragged tab itself the drop is refused and the arrows hidden.
  moveTo(Centre(tabs.ViewInfo().FindTab(dragged)->Bounds()));
  EXPECT_FALSE(drag->DropArrowsVisible());
  moveTo({t.Right - 3, Centre(t).Y});
  Control->MouseUp(0, {}, t.Right - 3, Centre(t).Y);
  EXPECT_EQ(controller.DragAndDropObject(), nullptr);
  EXPECT_EQ(dragged->Index(), 6);  // after the sixth sheet, which moved up by one
}

// A press on the splitter drags it at once: the bar's width is the width at the press plus the
// pointer's travel, from the two-thirds default too; the release keeps the width reached.
TEST_F(TSheetTabsTest, DraggingTheSplitterSetsTheBarsWidth) {
  TdxSpreadSheetPageControl& tabs = Tabs();
  ASSERT_TRUE(Control->HorizontalScrollBarVisible());
  auto splitter = [&] {
    Tabs();
    for (int32_t i = 0; i < tabs.ViewInfo().Cells().Count(); ++i)
      if (auto* s =
              dynamic_cast<TdxSpreadSheetPageControlSplitterCellViewInfo*>(tabs.ViewInfo().Cells().Items(i)))
        return Centre(s->Bounds());
    ADD_FAILURE() << "no splitter";
    return TPoint{0, 0};
  };
  const TShiftState held{TShiftStateItem::ssLeft};
  const struct { int32_t Start, Travel, Width; } cases[] = {{0, -100, 500}, {400, 50, 450}, {300, -400, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Start);
    tabs.SetWidth(c.Start);
    const int32_t before = tabs.ViewInfo().Bounds().Width();
    const TPoint p = splitter();
    Control->MouseDown(0, held, p.X, p.Y);
    EXPECT_TRUE(tabs.Controller().SplitterDragging());
    Control->MouseMove(held, p.X + c.Travel / 2, p.Y - 40);  // the pointer may leave the bar
    EXPECT_EQ(tabs.Width(), std::max(before + c.Travel / 2, 0));
    Control->MouseMove(held, p.X + c.Travel, p.Y);
    Control->MouseUp(0, {}, p.X + c.Travel, p.Y);
    EXPECT_FALSE(tabs.Controller().SplitterDragging());
    EXPECT_EQ(tabs.Width(), c.Width);
  }
}

namespace {
class TRenameServices : public TdxSpreadSheetViewServices {
 public:
  bool InputQuery(const String& ACaption, const String& APrompt, String& AValue) override {
    Asked.push_back(ACaption + u"|" + APrompt + u"|" + AValue);
    AValue = Answer;
    return true;
  }
  std::vector<String> Asked;
  String Answer = u"Итоги";
};
}  // namespace

// A double click on a tab asks for its sheet's new name, with the sheet's own as the start;
// elsewhere on the bar nothing is asked.
TEST_F(TSheetTabsTest, ADoubleClickOnATabRenamesItsSheet) {
  TRenameServices services;
  Control->SetServices(&services);
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  const String before = second->Caption();
  const TPoint p = Centre(Tabs().ViewInfo().FindTab(second)->Bounds());
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  Control->MouseUp(0, {}, p.X, p.Y);
  Control->DblClick(p.X, p.Y);
  ASSERT_EQ(services.Asked.size(), 1u);
  EXPECT_NE(services.Asked[0].find(before), String::npos);
  EXPECT_EQ(platform::ToUtf8(second->Caption()), "Итоги");
  const TRect bar = Control->PageControl().Bounds();
  Control->DblClick(bar.Right - 2, (bar.Top + bar.Bottom) / 2);
  EXPECT_EQ(services.Asked.size(), 1u);
  Control->SetServices(nullptr);
}

// The tab menu's Move Left and Move Right move the active sheet past its visible neighbour; at
// the bar's ends, or with the structure locked, they are off.
TEST_F(TSheetTabsTest, TheTabMenuMovesTheActiveSheetLeftAndRight) {
  TdxSpreadSheetCustomView* first = Book.GetSheet(0);
  TdxSpreadSheetCustomView* second = Book.AddSheet();
  TdxSpreadSheetCustomView* hidden = Book.AddSheet();
  TdxSpreadSheetCustomView* fourth = Book.AddSheet();
  hidden->SetVisible(false);
  Book.SetActiveSheet(second);
  TdxSpreadSheetBuiltInPageControlTabPopupMenu menu(Control.get());
  EXPECT_TRUE(menu.CanMove(false));
  menu.MoveActiveSheet(true);
  // Past the hidden sheet to the place of the next visible one.
  EXPECT_EQ(second->Index(), 3);
  EXPECT_EQ(fourth->Index(), 2);
  EXPECT_EQ(Book.ActiveSheet(), second);
  EXPECT_FALSE(menu.CanMove(true));
  menu.MoveActiveSheet(false);
  menu.MoveActiveSheet(false);
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_FALSE(menu.CanMove(false));
}
