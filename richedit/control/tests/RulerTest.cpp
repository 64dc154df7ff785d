/*
 * Drives the horizontal and vertical rulers through an owner double and checks the geometry they
 * compute, how mouse and keyboard gestures change it, and which commands a finished gesture
 * issues. Tests set fields of Owner first and then build a ruler, which reads them while it
 * calculates its view info. The command doubles append role and arguments to the shared RulerCalls
 * list, which SetUp empties. Three units meet here: an inch is 1440 in model positions, 300 in
 * layout positions and 96 in the pixels of mouse points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/control/RulerControl.h"
#include "richedit/testing/RulerTestDoubles.h"
#include "richedit/view/Command.h"

namespace {

class RulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry and the call list are global: both are emptied first, so that nothing from an
    // earlier test is counted in this one.
    TdxControlCommandRegistry::Clear();
    RulerCalls().clear();
    RegisterRulerCommandDoubles();
  }
  void TearDown() override { TdxControlCommandRegistry::Clear(); }

  // The texts of the numbered ticks in the order the view info holds them; plain marks are
  // skipped. Numbers left of the zero carry no sign, so a one-inch margin gives 1, 0, 1, 2.
  std::vector<String> Numbers(const TdxRulerViewInfoBase& AViewInfo) const {
    std::vector<String> numbers;
    for (const auto& tick : AViewInfo.RulerTickmarks())
      if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tick.get()))
        numbers.push_back(number->Number());
    return numbers;
  }
  // Marks between the numbers n and n + 1.
  int32_t MarksAfterNumber(const TdxRulerViewInfoBase& AViewInfo, const String& ANumber) const {
    // -1 means the number has not been met yet, and is also the answer when it never is.
    int32_t count = -1;
    for (const auto& tick : AViewInfo.RulerTickmarks()) {
      auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tick.get());
      if (number) {
        // Tested before the comparison, so that the next number ends the count even if it has the
        // same text. The first number that matches is the one counted from: in 1, 0, 1, 2 asking
        // for "1" counts between the left 1 and the 0.
        if (count >= 0) return count;
        if (number->Number() == ANumber) count = 0;
      } else if (count >= 0) {
        ++count;
      }
    }
    return count;
  }
  template <typename T>
  std::vector<T*> Zones(TdxRulerViewInfoBase& AViewInfo) const {
    // Matches derived types too, and leaves out disabled zones. The pointers belong to the view
    // info, so they must not be used once a rebuild has replaced it and let it go.
    std::vector<T*> zones;
    for (const auto& zone : AViewInfo.HotZones())
      if (auto* typed = dynamic_cast<T*>(zone.get()); typed && zone->Enabled()) zones.push_back(typed);
    return zones;
  }
  // The pixel point of a layout point of the horizontal ruler.
  TPoint Pixels(const TdxRulerControlBase& AControl, int32_t AX, int32_t AY) const {
    return {AControl.LayoutUnitsToPixelsX(AX), AControl.LayoutUnitsToPixelsY(AY)};
  }

  // The window's size decides which drops lie inside the ruler.
  template <typename T>
  std::unique_ptr<T> MakeRuler() {
    // Built at 96 dpi in both directions. The ruler keeps a pointer to Owner, so settings made
    // before this call shape the first geometry, and later ones take effect when the ruler reads
    // Owner again.
    auto ruler = std::make_unique<T>(&Owner, 96.0f, 96.0f);
    ruler->SetControlBounds({0, 0, 900, 900});
    // The first calculation gives the window its ruler height (or width); the second measures
    // within it.
    ruler->Reset();
    ruler->Reset();
    return ruler;
  }

  TdxRulerOwnerDouble Owner;
};

// The zero stands at the one-inch left margin, so the numbers begin with those that fit into an
// inch: 1 inch, 2 of 2.54 centimetres, 20 of 25.4 millimetres, 72 points. Seven marks divide the
// space between two numbers into eight parts, three into four.
TEST_F(RulerTest, ScaleUnitsAtFullZoom) {
  struct Case {
    TdxRichEditDocumentUnit Unit;
    std::vector<std::u16string> FirstNumbers;
    int32_t Marks;
  };
  const Case cases[] = {
      {TdxRichEditDocumentUnit::Inch, {u"1", u"0", u"1", u"2", u"3"}, 7},
      {TdxRichEditDocumentUnit::Centimeter, {u"2", u"1", u"0", u"1", u"2"}, 3},
      {TdxRichEditDocumentUnit::Millimeter, {u"20", u"0", u"20", u"40", u"60"}, 7},
      {TdxRichEditDocumentUnit::Point, {u"72", u"0", u"72", u"144", u"216"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    Owner.Unit = c.Unit;
    auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
    auto& ruler = *rulerHolder;
    const std::vector<String> numbers = Numbers(*ruler.ViewInfo());
    // Stops before the loop would index past the end of a shorter list.
    ASSERT_GE(numbers.size(), c.FirstNumbers.size());
    for (size_t i = 0; i < c.FirstNumbers.size(); ++i) EXPECT_EQ(numbers[i], c.FirstNumbers[i]) << i;
    // The third number may also occur left of the zero, and then the marks are counted from there:
    // for inches that is the stretch between the left 1 and the 0. For centimetres it is the 0
    // itself.
    EXPECT_EQ(MarksAfterNumber(*ruler.ViewInfo(), c.FirstNumbers[2]), c.Marks);
  }
}

TEST_F(RulerTest, WidePageMeasuredToFiftyInches) {
  Owner.Section.PageWidth = 1440 * 60;
  // 60 inches in layout units, to agree with the page width above, which is in model units. The
  // ruler cuts it off at 50 inches, 15000 units.
  Owner.Place.PageClientBounds = {0, 0, 300 * 60, 3300};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  EXPECT_EQ(ruler.ViewInfo()->ClientBounds().Width(), 300 * 50);
  // 0 stands at the one-inch margin, so the strip's end at 50 inches is 49: the last number
  // drawn inside it is 48.
  EXPECT_EQ(Numbers(*ruler.ViewInfo()).back(), u"48");
}

TEST_F(RulerTest, ZoomingOutDropsEverySecondNumberFromTheLast) {
  Owner.Zoom = 1;
  TdxHorizontalRulerControl full(&Owner, 96, 96);
  const std::vector<String> all = Numbers(*full.ViewInfo());
  EXPECT_EQ(all.size(), 9u);  // 1 0 1 .. 7 over 8.5 inches
  // Changed after the first list was taken. That list holds copies of the texts, so the new zoom
  // cannot alter it.
  Owner.Zoom = 0.03f;
  TdxHorizontalRulerControl small(&Owner, 96, 96);
  const std::vector<String> kept = Numbers(*small.ViewInfo());
  ASSERT_LT(kept.size(), all.size());
  // The last number goes first: from the end, every second one is removed.
  EXPECT_EQ(kept.back(), all[all.size() - 2]);
  EXPECT_NE(kept.back(), all.back());
}

TEST_F(RulerTest, UnresolvedCaretGivesDefaultClientBounds) {
  // The caret is unresolved from the start, so there is no earlier geometry to keep and the
  // default of 100 by 100 is used. A caret lost later is another case, tested further down.
  Owner.Place.Resolved = false;
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  EXPECT_EQ(ruler.ViewInfo()->ClientBounds(), (TRect{0, 0, 100, 100}));
  EXPECT_FALSE(ruler.ViewInfo()->IsReady());
  TdxVerticalRulerControl vertical(&Owner, 96, 96);
  EXPECT_EQ(vertical.ViewInfo()->ClientBounds(), (TRect{0, 0, 100, 100}));
}

TEST_F(RulerTest, ZeroDefaultTabWidthEndsTheTabWalk) {
  // Default stops are placed one tab width apart. A width of 0 would never get past the strip's
  // end, so a failure here is a test that hangs, not a wrong value.
  Owner.TabWidth = 0;
  Owner.Paragraph.Tabs = {TdxTabInfo(1440)};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  EXPECT_EQ(Zones<TdxTabHotZone>(*ruler.ViewInfo()).size(), 1u);
}

TEST_F(RulerTest, DefaultTabsOnlyAfterTheLastRealStop) {
  Owner.Paragraph.Tabs = {TdxTabInfo(2000, TdxRichEditTabAlignmentType::Right)};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  auto* viewInfo = ruler.HorizontalViewInfo();
  // An empty collection would let the loop below pass without checking a single mark.
  ASSERT_FALSE(viewInfo->DefaultTabsCollection().empty());
  const int32_t stop = viewInfo->GetRulerLayoutPosition(2000);
  for (const TRect& mark : viewInfo->DefaultTabsCollection()) EXPECT_GT(mark.Left, stop);
  // Default stops are drawn from their own collection and are no hot zones, so the one real stop
  // is the one that can be grabbed. Its alignment decides the kind.
  ASSERT_EQ(Zones<TdxTabHotZone>(*viewInfo).size(), 1u);
  EXPECT_EQ(Zones<TdxTabHotZone>(*viewInfo)[0]->Kind(), TdxRulerHotZoneKind::RightTab);
}

TEST_F(RulerTest, TabTypeToggleCycles) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  // A copy of the bounds, used for all the clicks. They go into the mouse event as they are,
  // without the conversion that layout bounds need.
  const TRect toggle = ruler.HorizontalViewInfo()->TabTypeToggleHotZone()->DisplayBounds();
  std::vector<TdxRulerHotZoneKind> kinds;
  // Six readings for five kinds: the last shows that the toggle comes round to the left tab. The
  // kind is read before each click and the zone looked up anew, because a click may replace the
  // view info.
  for (int i = 0; i < 6; ++i) {
    kinds.push_back(ruler.HorizontalViewInfo()->TabTypeToggleHotZone()->HotZone()->Kind());
    ruler.MouseDown({TdxRulerMouseButton::Left, {toggle.Left + 1, toggle.Top + 1}, false});
  }
  EXPECT_EQ(kinds, (std::vector<TdxRulerHotZoneKind>{
                       TdxRulerHotZoneKind::LeftTab, TdxRulerHotZoneKind::RightTab,
                       TdxRulerHotZoneKind::CenterTab, TdxRulerHotZoneKind::DecimalTab,
                       TdxRulerHotZoneKind::FirstLineIndent, TdxRulerHotZoneKind::LeftTab}));
}

TEST_F(RulerTest, SnapsToTheLeftMarkOnATieAndNotWithAlt) {
  // Numbers 5 units wide: the number 1 covers [597.5, 602.5], the first mark after it
  // [637.5, 638.5]; 620 lies exactly between them.
  Owner.CharWidth = 5;
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxRulerMouseController& mouse = ruler.MouseController();
  // The edges are 17.5 units away on either side, and the left mark wins. One unit further the
  // distances are 18.5 and 16.5, and the right one does. The answer is the mark's centre, not its
  // near edge.
  EXPECT_EQ(mouse.SnapToTickmark(620), 600);
  EXPECT_EQ(mouse.SnapToTickmark(621), 638);
  EXPECT_EQ(mouse.SnapToTickmark(601), 600);  // inside a mark
  // The second argument stands for the Alt key and switches snapping off, so a point between two
  // marks comes back unchanged.
  EXPECT_EQ(mouse.GetSnappedPosition(620, true), 620);
  // Before the first mark nothing attracts.
  EXPECT_EQ(mouse.SnapToTickmark(-5), -5);
}

TEST_F(RulerTest, TabDroppedBelowTheRulerIsDeleted) {
  Owner.Paragraph.Tabs = {TdxTabInfo(2880)};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxTabHotZone* tab = Zones<TdxTabHotZone>(*ruler.ViewInfo()).at(0);
  const TRect bounds = tab->Bounds();
  const TPoint press = Pixels(ruler, bounds.Left + 2, bounds.Top + 2);
  ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
  // The first move starts the drag while still inside the ruler; the second takes the pointer 200
  // pixels down, out of the strip.
  ruler.MouseMove({TdxRulerMouseButton::Left, {press.X + 20, press.Y}, false});
  ruler.MouseMove({TdxRulerMouseButton::Left, {press.X + 20, press.Y + 200}, false});
  ruler.MouseUp({TdxRulerMouseButton::Left, {press.X + 20, press.Y + 200}, false});
  // A deletion and nothing more: the insertion that follows it for a drop inside the ruler must be
  // missing. The position is where the tab stood, not where it was dropped.
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::DeleteTabAtParagraph);
  EXPECT_EQ(RulerCalls()[0].A, 2880);
}

TEST_F(RulerTest, TabMovedInsideTheRulerIsReinsertedAtTheSnappedMark) {
  Owner.Paragraph.Tabs = {TdxTabInfo(2880)};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxTabHotZone* tab = Zones<TdxTabHotZone>(*ruler.ViewInfo()).at(0);
  const TPoint press = Pixels(ruler, tab->Bounds().Left + 1, tab->Bounds().Top + 1);
  ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
  // One inch to the right, snapped to the number mark there.
  const TPoint drop{press.X + 96, press.Y};
  ruler.MouseMove({TdxRulerMouseButton::Left, drop, false});
  ruler.MouseUp({TdxRulerMouseButton::Left, drop, false});
  // The move is a deletion followed by an insertion, and the second call is the one that carries
  // the new position.
  ASSERT_EQ(RulerCalls().size(), 2u);
  EXPECT_EQ(RulerCalls()[1].Role, TdxControlCommandRole::InsertTabToParagraph);
  EXPECT_NEAR(RulerCalls()[1].A, 2880 + 1440, 30);
}

TEST_F(RulerTest, RightIndentLeftOfLeftIndentShowsTenPixelsRight) {
  Owner.Paragraph.LeftIndent = 4320;
  Owner.Paragraph.RightIndent = 5760;  // right edge 6.5 - 4 = 2.5 in, left of 3 in
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  auto* viewInfo = ruler.HorizontalViewInfo();
  TdxRightIndentHotZone* right = Zones<TdxRightIndentHotZone>(*viewInfo).at(0);
  TdxLeftBottomHotZone* leftBottom = Zones<TdxLeftBottomHotZone>(*viewInfo).at(0);
  // Centres are compared, because the two markers need not be equally wide.
  const int32_t leftX = leftBottom->Bounds().Left + leftBottom->Bounds().Width() / 2;
  const int32_t rightX = right->Bounds().Left + right->Bounds().Width() / 2;
  EXPECT_EQ(rightX - leftX, ruler.PixelsToLayoutUnitsX(10));
}

TEST_F(RulerTest, EscapeRestoresAndEnterCommits) {
  Owner.Paragraph.LeftIndent = 0;
  // The same drag twice, first ended with Escape and then with Enter, each time on a new ruler and
  // with an empty call list.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    RulerCalls().clear();
    auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
    auto& ruler = *rulerHolder;
    TdxRightIndentHotZone* right = Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0);
    const TRect before = right->Bounds();
    const TPoint press = Pixels(ruler, before.Left + 1, before.Top + 1);
    ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
    // An inch to the left, which makes a right indent of about 1440 twips. Up to the key press
    // this is a preview and no command has been issued.
    ruler.MouseMove({TdxRulerMouseButton::Left, {press.X - 96, press.Y}, false});
    EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Drag);
    // 13 is Enter and 27 is Escape. The answer true says that the ruler used the key.
    EXPECT_TRUE(ruler.KeyDown(commit ? 13 : 27));
    EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
    if (commit) {
      ASSERT_EQ(RulerCalls().size(), 1u);
      EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeParagraphRightIndent);
      EXPECT_NEAR(RulerCalls()[0].A, 1440, 30);
    } else {
      EXPECT_TRUE(RulerCalls().empty());
      // The zone is looked up again, since going back to the document's values may have built a
      // new view info; the rectangle taken before the drag is a copy and stays valid.
      EXPECT_EQ(Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0)->Bounds(), before);
    }
  }
}

TEST_F(RulerTest, OneColumnHasTwoInvisibleMarginHandles) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  auto resizers = Zones<TdxColumnResizerHotZone>(*ruler.ViewInfo());
  ASSERT_EQ(resizers.size(), 2u);
  for (auto* resizer : resizers) EXPECT_FALSE(resizer->Visible());
  // The side is asked for instead of relying on the order in which the two handles are stored.
  TdxColumnResizerHotZone* left =
      resizers[0]->Side() == TdxColumnResizerSide::Left ? resizers[0] : resizers[1];
  ASSERT_EQ(left->Side(), TdxColumnResizerSide::Left);
  // Hit-tested although not drawn: a drag to the left widens the text by the left margin.
  const TRect bounds = left->Bounds();
  const TPoint press = Pixels(ruler, bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
  EXPECT_EQ(ruler.MouseController().HitTest(ruler.GetPhysicalPoint(press)), left);
  ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
  // The press alone only prepares the drag. The state changes to Drag with the move, and the
  // margin starts to follow then.
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::BeginDrag);
  // The last field is the Alt key: without snapping the margin can be compared with the pointer
  // itself.
  ruler.MouseMove({TdxRulerMouseButton::Left, {press.X - 48, press.Y}, true});
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Drag);
  // The margin follows the pointer: the page starts at 0.
  const int32_t dropMargin = Owner.ToModelUnits(ruler.PixelsToLayoutUnitsX(press.X - 48));
  // Read from the ruler's view info, which holds the preview; the owner's section is not what is
  // tested here. Going from pixels through layout units to twips rounds twice, hence the tolerance
  // of 10.
  EXPECT_NEAR(ruler.ViewInfo()->SectionProperties().LeftMargin, dropMargin, 10);
  ruler.MouseUp({TdxRulerMouseButton::Left, {press.X - 48, press.Y}, true});
  ASSERT_FALSE(RulerCalls().empty());
  EXPECT_EQ(RulerCalls().back().Role, TdxControlCommandRole::ChangeWidthEqualWidthColumnsByLeft);
  EXPECT_NEAR(RulerCalls().back().A, dropMargin, 10);
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
}

TEST_F(RulerTest, DraftViewHasNoOuterMarginHandles) {
  Owner.View = TdxRichEditViewType::Draft;
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  EXPECT_TRUE(Zones<TdxColumnResizerHotZone>(*ruler.ViewInfo()).empty());
}

// The draft view shows the text area from the view's left edge: its ruler's white strip starts at
// the strip's left, where print layout leaves the left margin grey; both are the text's width.
TEST_F(RulerTest, TheDraftViewsRulerStartsTheTextAtItsLeftEdge) {
  // Index 0 is print layout and 1 the draft view. The widths are collected in the loop and
  // compared after it.
  float widths[2] = {};
  for (const TdxRichEditViewType view : {TdxRichEditViewType::PrintLayout, TdxRichEditViewType::Draft}) {
    SCOPED_TRACE(static_cast<int>(view));
    Owner.View = view;
    auto ruler = MakeRuler<TdxHorizontalRulerControl>();
    const TdxRulerViewInfoBase& info = *ruler->ViewInfo();
    ASSERT_EQ(info.ActiveAreaCollection().size(), 1u);
    const TRectF& area = info.ActiveAreaCollection()[0];
    const float clientLeft = static_cast<float>(info.ClientBounds().Left);
    // The one-inch margin, 1440 twips, in layout units at the ruler's zoom and rounded up: 300
    // units at full zoom.
    const float margin = std::ceil(ruler->ZoomFactor() * static_cast<float>(Owner.ToLayoutUnits(1440)));
    EXPECT_FLOAT_EQ(area.Left, view == TdxRichEditViewType::Draft ? clientLeft : clientLeft + margin);
    widths[view == TdxRichEditViewType::Draft ? 1 : 0] = area.Right - area.Left;
  }
  EXPECT_FLOAT_EQ(widths[0], widths[1]);
}

TEST_F(RulerTest, OutsideTheMainTextNoMarginMarkers) {
  Owner.Place.IsMainPieceTable = false;
  // Built directly instead of through MakeRuler: the constructor already calculates a view info,
  // and that is enough for counting zones.
  TdxHorizontalRulerControl horizontal(&Owner, 96, 96);
  EXPECT_TRUE(Zones<TdxColumnResizerHotZone>(*horizontal.ViewInfo()).empty());
  TdxVerticalRulerControl vertical(&Owner, 96, 96);
  EXPECT_TRUE(Zones<TdxSectionResizerHotZone>(*vertical.ViewInfo()).empty());
  Owner.Place.IsMainPieceTable = true;
  TdxVerticalRulerControl main(&Owner, 96, 96);
  // The same caret in the main text has both markers, which shows that the empty lists above come
  // from the piece table and not from some other setting.
  EXPECT_EQ(Zones<TdxSectionResizerHotZone>(*main.ViewInfo()).size(), 2u);
}

TEST_F(RulerTest, RowMarkerDroppedAboveItsRowSetsOnePoint) {
  Owner.Place.HasTableCell = true;
  // Three anchors bound two rows, 600 to 900 and 900 to 1200. The top row of the page is row 3 of
  // the table, so the marker with index 1 belongs to row 3 + 1 = 4.
  Owner.Place.Table.RowAnchorPositions = {600, 900, 1200};
  Owner.Place.Table.TopRowIndex = 3;
  auto rulerHolder = MakeRuler<TdxVerticalRulerControl>();
  auto& ruler = *rulerHolder;
  auto rows = Zones<TdxVerticalTableHotZone>(*ruler.ViewInfo());
  ASSERT_EQ(rows.size(), 2u);
  TdxVerticalTableHotZone* second = rows[1];
  const TPoint press = Pixels(ruler, second->Bounds().Left + 1, second->Bounds().Top + 1);
  const TPoint drop = Pixels(ruler, second->Bounds().Left + 1, 700);  // above the row's top at 900
  ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
  // Alt is held, so the drop at 700 is not moved to a mark. It would give the row that begins at
  // 900 a negative height, and the smallest height is used instead.
  ruler.MouseMove({TdxRulerMouseButton::Left, drop, true});
  ruler.MouseUp({TdxRulerMouseButton::Left, drop, true});
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeTableRowHeight);
  EXPECT_EQ(RulerCalls()[0].A, 4);   // row 1 of this page is row 4 of the table
  EXPECT_EQ(RulerCalls()[0].B, 19);  // one point: 4 layout units, 19 twips here
}

TEST_F(RulerTest, NeedsUpdateForTheHorizontalRulerOnly) {
  TdxHorizontalRulerControl horizontal(&Owner, 96, 96);
  TdxVerticalRulerControl vertical(&Owner, 96, 96);
  // The first question is answered with yes by both rulers, as neither has yet noted a caret place
  // to compare with.
  EXPECT_TRUE(horizontal.NeedsUpdate());
  EXPECT_TRUE(vertical.NeedsUpdate());
  // The paragraph's indents and tabs are shown by the horizontal ruler alone, so a caret that
  // changes nothing but its paragraph leaves the vertical one as it is.
  Owner.Place.ParagraphIndex = 5;
  EXPECT_TRUE(horizontal.NeedsUpdate());
  EXPECT_FALSE(vertical.NeedsUpdate());
  // Into a table on the same page, to another table, and out again: the vertical ruler's row
  // markers change each time; within one table they stay.
  Owner.Place.HasTableCell = true;
  Owner.Place.Table.RowAnchorPositions = {600, 900};
  EXPECT_TRUE(vertical.NeedsUpdate());
  Owner.Place.ParagraphIndex = 6;
  EXPECT_FALSE(vertical.NeedsUpdate());
  Owner.Place.Table.RowAnchorPositions = {1500, 1800, 2100};
  EXPECT_TRUE(vertical.NeedsUpdate());
  Owner.Place.HasTableCell = false;
  EXPECT_TRUE(vertical.NeedsUpdate());
  // Asking also notes the place as seen: the same question straight after a yes gives no. So there
  // is one yes for a change, and a caller that ignores it will not get a second.
  EXPECT_FALSE(vertical.NeedsUpdate());
}

TEST_F(RulerTest, ReadOnlyDocumentIgnoresPresses) {
  Owner.Editable = false;
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxRightIndentHotZone* right = Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0);
  // The press hits a marker that would start a drag in an editable document; here the controller
  // does not leave its default state.
  ruler.MouseDown(
      {TdxRulerMouseButton::Left, Pixels(ruler, right->Bounds().Left + 1, right->Bounds().Top + 1), false});
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
}

TEST_F(RulerTest, ClickOnTheEmptyRulerInsertsTheToggledKindAtTheNearestMark) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  ruler.SetTabTypeIndex(1);  // right tabs
  // The type index is set on a ruler that is already built, so the view info is rebuilt before the
  // click.
  ruler.Reset();
  // Three inches from the text area's left edge, a little off the number mark, inside the strip.
  // (The values are copied: the click replaces the view info.)
  const int32_t y = ruler.ViewInfo()->ClientBounds().Top + 2;
  const auto areaLeft = static_cast<int32_t>(ruler.ViewInfo()->CurrentActiveArea().Left);
  // 900 layout units are three inches. The 2 units on top would make a position about 10 twips too
  // far, so the exact 3 * 1440 expected below shows that the click was snapped.
  const int32_t x = areaLeft + 900 + 2;
  const TPoint at = Pixels(ruler, x, y);
  ruler.MouseDown({TdxRulerMouseButton::Left, at, false});
  ruler.MouseUp({TdxRulerMouseButton::Left, at, false});
  // A new tab takes the same two steps as a moved one: a deletion and then an insertion. The
  // deletion gets -1 as its position.
  ASSERT_EQ(RulerCalls().size(), 2u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::DeleteTabAtParagraph);
  EXPECT_EQ(RulerCalls()[0].A, -1);  // a new tab replaces nothing
  EXPECT_EQ(RulerCalls()[1].Role, TdxControlCommandRole::InsertTabToParagraph);
  EXPECT_EQ(RulerCalls()[1].A, 3 * 1440);
  EXPECT_EQ(RulerCalls()[1].B, static_cast<int32_t>(TdxRichEditTabAlignmentType::Right));

  // A click in the page margin, outside the text area, makes nothing.
  RulerCalls().clear();
  const TPoint margin = Pixels(ruler, areaLeft - 100, y);
  ruler.MouseDown({TdxRulerMouseButton::Left, margin, false});
  ruler.MouseUp({TdxRulerMouseButton::Left, margin, false});
  EXPECT_TRUE(RulerCalls().empty());
}

TEST_F(RulerTest, RightClickOnATabReinsertsItInOneEdit) {
  Owner.Paragraph.Tabs = {TdxTabInfo(2880)};
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxTabHotZone* tab = Zones<TdxTabHotZone>(*ruler.ViewInfo()).at(0);
  // Taken just before the click, as only the difference counts.
  const int32_t edits = Owner.Edits;
  ruler.MouseDown(
      {TdxRulerMouseButton::Right, Pixels(ruler, tab->Bounds().Left + 1, tab->Bounds().Top + 1), false});
  ASSERT_EQ(RulerCalls().size(), 2u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::DeleteTabAtParagraph);
  EXPECT_EQ(RulerCalls()[1].Role, TdxControlCommandRole::InsertTabToParagraph);
  // Both calls name the same position: the tab stays where it is and is replaced there.
  EXPECT_EQ(RulerCalls()[0].A, RulerCalls()[1].A);
  // Deletion and insertion are bracketed by one edit of the owner, not two.
  EXPECT_EQ(Owner.Edits, edits + 1);
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
}

TEST_F(RulerTest, MiddleButtonDoesNothingAndReplacedViewInfosLiveUntilTheEventEnds) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  TdxRightIndentHotZone* right = Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0);
  const TPoint press = Pixels(ruler, right->Bounds().Left + 1, right->Bounds().Top + 1);
  ruler.MouseDown({TdxRulerMouseButton::Middle, press, false});
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
  // A rebuild outside a mouse event keeps the old geometry until the next event ends.
  ruler.Reset();
  // The middle press above was an event too, so whatever the resets in MakeRuler had left behind
  // is gone by now. The one counted here comes from the Reset just made.
  EXPECT_EQ(ruler.DirtyViewInfoCount(), 1u);
  ruler.MouseUp({TdxRulerMouseButton::Left, press, false});
  EXPECT_EQ(ruler.DirtyViewInfoCount(), 0u);
}

TEST_F(RulerTest, UnresolvedCaretKeepsTheGeometryAndIgnoresPresses) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  const TRect client = ruler.ViewInfo()->ClientBounds();
  TdxRightIndentHotZone* right = Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0);
  const TPoint press = Pixels(ruler, right->Bounds().Left + 1, right->Bounds().Top + 1);
  // The caret is lost after the ruler has been measured once. Unlike a ruler that never had a
  // caret, this one keeps its last bounds instead of going back to the default.
  Owner.Place.Resolved = false;
  int32_t repaints = 0;
  // Hooked up after the ruler is built, so the repaints of its construction are not counted.
  ruler.OnInvalidate = [&repaints] { ++repaints; };
  ruler.Reset();
  EXPECT_EQ(ruler.ViewInfo()->ClientBounds(), client);
  EXPECT_EQ(repaints, 1);
  // The point still lies on the marker that is shown, since the geometry was kept, yet without a
  // caret there is no paragraph to change and no drag starts.
  ruler.MouseDown({TdxRulerMouseButton::Left, press, false});
  EXPECT_EQ(ruler.MouseController().State(), TdxRulerMouseController::TState::Default);
}

// The active areas and markers of a view info, for comparing two of them.
std::vector<int32_t> RulerGeometry(TdxRulerViewInfoBase& AViewInfo) {
  std::vector<int32_t> values;
  for (const TRectF& area : AViewInfo.ActiveAreaCollection()) {
    values.push_back(static_cast<int32_t>(area.Left));
    values.push_back(static_cast<int32_t>(area.Right));
  }
  for (const auto& tick : AViewInfo.RulerTickmarks())
    values.push_back(static_cast<int32_t>(tick->Bounds().Left));
  for (const auto& zone : AViewInfo.HotZones())
    if (zone->Enabled()) {
      values.push_back(static_cast<int32_t>(zone->Kind()));
      values.push_back(zone->Bounds().Left);
      values.push_back(zone->Bounds().Right);
    }
  return values;
}

TEST_F(RulerTest, MarginDragPreviewsMatchAFreshRulerAtEveryStep) {
  // A fixed seed and a generator written out here give the same walk in each run, so a failing
  // step can be repeated. The unsigned arithmetic wraps as intended, and the remainder of 41 less
  // 20 gives steps from -20 to 20 pixels.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % 41) - 20;
  };
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  auto resizers = Zones<TdxColumnResizerHotZone>(*ruler.ViewInfo());
  TdxColumnResizerHotZone* right =
      resizers[0]->Side() == TdxColumnResizerSide::Right ? resizers[0] : resizers[1];
  const TRect bounds = right->Bounds();
  TPoint pointer = Pixels(ruler, bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
  ruler.MouseDown({TdxRulerMouseButton::Left, pointer, true});
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    pointer.X += next();
    ruler.MouseMove({TdxRulerMouseButton::Left, pointer, true});
    // The preview equals a ruler made afresh over the section it shows.
    TdxRulerOwnerDouble fresh = Owner;
    fresh.Section = ruler.ViewInfo()->SectionProperties();
    TdxHorizontalRulerControl reference(&fresh, 96, 96);
    // The reference gets the bounds of the dragged ruler, because the strip is measured within
    // them.
    reference.SetControlBounds(ruler.ControlBounds());
    reference.Reset();
    EXPECT_EQ(RulerGeometry(*ruler.ViewInfo()), RulerGeometry(*reference.ViewInfo()));
    // However far the walk goes to the right, the margin must not be used up; the drag has to stop
    // the marker before that.
    EXPECT_GT(ruler.ViewInfo()->SectionProperties().RightMargin, 0);
  }
  ruler.KeyDown(27);
  EXPECT_TRUE(RulerCalls().empty());
  EXPECT_EQ(ruler.ViewInfo()->SectionProperties(), Owner.Section);  // Escape restores the document's
}

TEST_F(RulerTest, ScaleFactorGrowsPaddingsAndMarkers) {
  auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *rulerHolder;
  const int32_t padding = ruler.PaddingTop();
  const TSize indent = ruler.CalculateHotZoneSize(*Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0));
  ruler.SetScaleFactor(3, 2);
  // 5 pixels of padding times 3/2 is 7.5, and 9 pixels of marker width make 13.5. The expected
  // values go through the same MulDiv, so the test does not settle on its own how a half is
  // rounded. Scaling comes first and the conversion to layout units second.
  EXPECT_EQ(ruler.PaddingTop(), ruler.PixelsToLayoutUnitsY(platform::MulDiv(5, 3, 2)));
  EXPECT_GT(ruler.PaddingTop(), padding);
  const TSize scaled = ruler.CalculateHotZoneSize(*Zones<TdxRightIndentHotZone>(*ruler.ViewInfo()).at(0));
  EXPECT_EQ(scaled.cx, ruler.PixelsToLayoutUnitsX(platform::MulDiv(9, 3, 2)));
  EXPECT_GT(scaled.cy, indent.cy);
}

TEST_F(RulerTest, ColumnsGiveAreasGapsAndMiddleMarkersOnlyWhenUneven) {
  Owner.Section.ColumnCount = 2;
  Owner.Section.Space = 720;
  for (bool equal : {true, false}) {
    SCOPED_TRACE(equal);
    Owner.Section.EqualWidthColumns = equal;
    // Set in both passes, though equal columns must ignore it: otherwise the first pass would find
    // widths of 600 as well. The last column has no gap after it.
    Owner.Section.Columns = {{2880, 720}, {2880, 0}};
    auto rulerHolder = MakeRuler<TdxHorizontalRulerControl>();
    auto& ruler = *rulerHolder;
    auto* viewInfo = ruler.ViewInfo();
    ASSERT_EQ(viewInfo->ActiveAreaCollection().size(), 2u);
    ASSERT_EQ(viewInfo->SpaceAreaCollection().size(), 1u);
    const TRectF first = viewInfo->ActiveAreaCollection()[0];
    const TRectF second = viewInfo->ActiveAreaCollection()[1];
    // Equal columns share the 6.5 inch text width; the listed ones are two inches each; both
    // half an inch apart.
    EXPECT_EQ(first.Right - first.Left, equal ? 900 : 600);
    EXPECT_EQ(second.Left - first.Right, 150);
    EXPECT_EQ(viewInfo->SpaceAreaCollection()[0],
              (TRectF{first.Right, second.Top, second.Left, second.Bottom}));
    int32_t middles = 0;
    int32_t visible = 0;
    for (auto* resizer : Zones<TdxColumnResizerHotZone>(*viewInfo)) {
      if (resizer->Side() == TdxColumnResizerSide::Middle) ++middles;
      if (resizer->Visible()) ++visible;
    }
    // Equal columns have no gap of their own to move, so the middle marker belongs to uneven ones.
    // The two outer margin handles exist in both passes but are not visible and do not enter the
    // second count.
    EXPECT_EQ(middles, equal ? 0 : 1);
    EXPECT_EQ(visible, equal ? 2 : 3);  // the inner edges, and the middle of an uneven gap
  }
}

TEST_F(RulerTest, ParagraphMarkersInACellAreShiftedByItsIndent) {
  Owner.Paragraph.LeftIndent = 720;
  auto plainHolder = MakeRuler<TdxHorizontalRulerControl>();
  // The paragraph's marker outside a table, taken first as the reference; the indent of the cell
  // must be the whole difference.
  const int32_t plain = Zones<TdxLeftBottomHotZone>(*plainHolder->ViewInfo()).at(0)->Bounds().Left;
  Owner.Place.HasTableCell = true;
  Owner.Place.Table.CellIndent = 90;  // the cell's and its enclosing cell's text indents
  Owner.Place.Table.AlignedPositions = {0, 600, 1200};
  auto cellHolder = MakeRuler<TdxHorizontalRulerControl>();
  auto& ruler = *cellHolder;
  EXPECT_EQ(Zones<TdxLeftBottomHotZone>(*ruler.ViewInfo()).at(0)->Bounds().Left, plain + 90);
  // A border moves between its neighbours only.
  auto borders = Zones<TdxTableHotZone>(*ruler.ViewInfo());
  ASSERT_EQ(borders.size(), 2u);
  TdxTableHotZone* middle = borders[0];
  const TRect bounds = middle->Bounds();
  const TPoint press = Pixels(ruler, bounds.Left + bounds.Width() / 2, bounds.Top + 1);
  ruler.MouseDown({TdxRulerMouseButton::Left, press, true});
  // 400 pixels are 1250 layout units, far past the neighbour 600 units away, so the border must
  // not follow the pointer there.
  ruler.MouseMove({TdxRulerMouseButton::Left, {press.X + 400, press.Y}, true});
  EXPECT_LT(middle->NewValue(), ruler.HorizontalViewInfo()->GetTableAlignedPosition(2));
  ruler.MouseUp({TdxRulerMouseButton::Left, {press.X + 400, press.Y}, true});
  EXPECT_TRUE(RulerCalls().empty()) << "a border left where it was moves nothing";
  // Within its neighbours it moves, and the command hears where to, in model units.
  ruler.MouseDown({TdxRulerMouseButton::Left, press, true});
  ruler.MouseMove({TdxRulerMouseButton::Left, {press.X + 20, press.Y}, true});
  // Measured before the release, because the command that follows may lead to a new view info and
  // this one would no longer count.
  const int32_t moved = middle->NewValue() - ruler.HorizontalViewInfo()->GetTableAlignedPosition(1);
  ruler.MouseUp({TdxRulerMouseButton::Left, {press.X + 20, press.Y}, true});
  ASSERT_GT(moved, 0);
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeTableVirtualColumnRight);
  EXPECT_EQ(RulerCalls()[0].A, 1);
  EXPECT_GT(RulerCalls()[0].B, 0);
}

// The caret's row: a cell over two grid columns has no marker on the grid line it spans; each
// marker moves between its row's neighbours; the right indent counts from the cell's text.
TEST_F(RulerTest, TableMarkersSitOnTheCaretRowsBordersAndTheRightIndentOnTheCellsText) {
  // The indent is the same in both rulers and cancels out of the difference checked below, which
  // leaves the edges it counts from: the text area's right edge outside the table, and 90 + 500 =
  // 590 units from the area's left edge inside the cell.
  Owner.Paragraph.RightIndent = 144;  // 30 layout units
  auto plainHolder = MakeRuler<TdxHorizontalRulerControl>();
  const int32_t plainRight = Zones<TdxRightIndentHotZone>(*plainHolder->ViewInfo()).at(0)->Bounds().Left;
  Owner.Place.HasTableCell = true;
  Owner.Place.Table.CellIndent = 90;
  Owner.Place.Table.CellTextWidth = 500;
  Owner.Place.Table.AlignedPositions = {0, 300, 600, 1200};
  Owner.Place.Table.RowBorderIndices = {1, 3};
  auto cellHolder = MakeRuler<TdxHorizontalRulerControl>();
  TdxHorizontalRulerControl& ruler = *cellHolder;
  TdxHorizontalRulerViewInfo& viewInfo = *ruler.HorizontalViewInfo();
  const TRectF& area = viewInfo.CurrentActiveArea();
  const int32_t cellRight = Zones<TdxRightIndentHotZone>(viewInfo).at(0)->Bounds().Left;
  EXPECT_EQ(cellRight - plainRight,
            (static_cast<int32_t>(area.Left) + 590) - static_cast<int32_t>(area.Right));
  // The left border and the two others: asking for the base type finds the derived markers as
  // well, so this count is one more than the next.
  ASSERT_EQ(Zones<TdxTableLeftBorderHotZone>(viewInfo).size(), 3u);  // the table markers derive from it
  auto borders = Zones<TdxTableHotZone>(viewInfo);
  ASSERT_EQ(borders.size(), 2u) << "a marker on the grid line the wide cell spans";
  std::sort(borders.begin(), borders.end(),
            [](auto* A, auto* B) { return A->BorderIndex() < B->BorderIndex(); });
  EXPECT_EQ(borders[0]->BorderIndex(), 1);
  EXPECT_EQ(borders[1]->BorderIndex(), 3);
  EXPECT_EQ(borders[1]->NewValue(), viewInfo.GetTableAlignedPosition(3));
  // The last border passes the grid line 2 (no border of this row) but not the one before it.
  TdxTableHotZone* last = borders[1];
  const TRect bounds = last->Bounds();
  const TPoint press = Pixels(ruler, bounds.Left + bounds.Width() / 2, bounds.Top + 1);
  const int32_t toLine1 = viewInfo.GetTableAlignedPosition(1) - last->NewValue();
  const int32_t pastLine2 = viewInfo.GetTableAlignedPosition(2) - 40 - last->NewValue();
  ruler.MouseDown({TdxRulerMouseButton::Left, press, true});
  ruler.MouseMove(
      {TdxRulerMouseButton::Left, {press.X + ruler.LayoutUnitsToPixelsX(pastLine2), press.Y}, true});
  EXPECT_LT(last->NewValue(), viewInfo.GetTableAlignedPosition(2));
  ruler.MouseMove(
      {TdxRulerMouseButton::Left, {press.X + ruler.LayoutUnitsToPixelsX(toLine1 - 20), press.Y}, true});
  EXPECT_GT(last->NewValue(), viewInfo.GetTableAlignedPosition(1)) << "the border passed its neighbour";
  ruler.MouseUp(
      {TdxRulerMouseButton::Left, {press.X + ruler.LayoutUnitsToPixelsX(toLine1 - 20), press.Y}, true});
  // The release still issues a command, since the first move did shift the border before the
  // second went too far.
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeTableVirtualColumnRight);
  EXPECT_EQ(RulerCalls()[0].A, 3) << "the command hears the grid line, not the marker's number";
}

TEST_F(RulerTest, VerticalRulerMeasuresTheHeaderTheCaretIsIn) {
  Owner.Place.IsMainPieceTable = false;
  Owner.Place.HasHeaderFooterArea = true;
  // Left, top, right and bottom in layout units: the header begins at 150 and is 300 high, which
  // is what the active area has to show in place of the body.
  Owner.Place.HeaderFooterArea = {300, 150, 2250, 450};
  auto rulerHolder = MakeRuler<TdxVerticalRulerControl>();
  auto& ruler = *rulerHolder;
  const TRectF area = ruler.ViewInfo()->ActiveAreaCollection().at(0);
  const auto shift = static_cast<float>(ruler.ViewInfo()->ClientBounds().Left);
  EXPECT_EQ(area.Top, 150 + shift);
  EXPECT_EQ(area.Bottom - area.Top, 300);
  Owner.Place.IsMainPieceTable = true;  // the body: its margins
  // The ruler does not notice the change of Owner by itself. After the rebuild the area begins at
  // 300, the one-inch top margin, though the header's rectangle is still set.
  ruler.Reset();
  EXPECT_EQ(ruler.ViewInfo()->ActiveAreaCollection().at(0).Top, 300 + shift);
}

}  // namespace
