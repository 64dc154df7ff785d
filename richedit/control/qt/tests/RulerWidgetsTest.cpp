/*
 * Exercises the ruler widgets at two levels and judges them by pixels, scale marks and recorded
 * commands. The first fixture gives a lone widget a test double as its owner, sends it synthetic
 * mouse events and reads grabbed pictures. The second puts a real editor and its ruler host in one
 * window, waits for the page layout, then changes units, view and options. In both, a finished
 * drag shows up as an entry in RulerCalls(), which is shared between tests and therefore emptied
 * in every SetUp.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/testing/RulerTestDoubles.h"

namespace {

// Runs a ruler widget without an editor. The command registry and the call list outlive a single
// test, so both are emptied before the doubles are registered; otherwise a check for exactly one
// call could see an earlier test's drag.
class RulerWidgetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RulerCalls().clear();
    RegisterRulerCommandDoubles();
    // Positions here are 1440 to the inch, so 2880 puts the tab at two inches.
    Owner.Paragraph.Tabs = {TdxTabInfo(2880)};
  }
  void TearDown() override { TdxControlCommandRegistry::Clear(); }

  // Counts the pixels of a colour in a horizontal band of the picture.
  static int32_t CountColor(const QImage& AImage, QColor AColor, int AFromY, int AToY, int AFromX = 0,
                            int AToX = -1) {
    // The ranges are half open and clipped to the picture, so bounds partly outside it are
    // harmless and an inverted range counts 0. A negative AToX means the full width. Colours must
    // match exactly apart from alpha, so antialiased edge pixels do not count.
    int32_t count = 0;
    if (AToX < 0) AToX = AImage.width();
    for (int y = std::max(0, AFromY); y < std::min(AImage.height(), AToY); ++y)
      for (int x = std::max(0, AFromX); x < std::min(AImage.width(), AToX); ++x)
        if (AImage.pixelColor(x, y).rgb() == AColor.rgb()) ++count;
    return count;
  }

  // A mouse event as the window system delivers it.
  static void Mouse(QWidget* ATarget, QEvent::Type AType, QPoint APosition, Qt::MouseButtons AButtons) {
    // Qt reports no causing button for a move, while AButtons holds the buttons down after the
    // event. A drag thus passes LeftButton for press and move, and NoButton for release. sendEvent
    // delivers synchronously, so results can be checked straight after the call.
    const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(AType, QPointF(APosition), ATarget->mapToGlobal(QPointF(APosition)), button, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(ATarget, &event);
  }

  // The widgets get its address. As a fixture member it outlives them, since they are locals of
  // the test bodies.
  TdxRulerOwnerDouble Owner;
};

TEST_F(RulerWidgetsTest, HorizontalRulerPaintsAreasScaleAndMarkers) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  widget.show();
  // Lets the pending show and resize events run before the picture is taken and the view info is
  // read.
  QApplication::processEvents();
  const QImage image = widget.grab().toImage();
  ASSERT_GT(image.height(), 5);
  TdxHorizontalRulerViewInfo& viewInfo = *widget.HorizontalRuler().HorizontalViewInfo();
  const QColor base = widget.palette().color(QPalette::Base);
  const QColor mid = widget.palette().color(QPalette::Mid);
  const QColor text = widget.palette().color(QPalette::WindowText);
  const TRectF area = viewInfo.DisplayActiveAreaCollection().at(0);
  const TRect client = viewInfo.DisplayClientBounds();
  // The text area is white, the margins grey; marks and numbers stand in the text colour.
  EXPECT_GT(CountColor(image, base, client.Top, client.Bottom, static_cast<int>(area.Left),
                       static_cast<int>(area.Right)),
            0);
  EXPECT_GT(CountColor(image, mid, client.Top, client.Bottom, 0, static_cast<int>(area.Left)), 0);
  EXPECT_GT(CountColor(image, text, client.Top, client.Bottom, static_cast<int>(area.Left),
                       static_cast<int>(area.Right)),
            20);
  // The tab at two inches draws its glyph where its marker is.
  TdxTabHotZone* tab = nullptr;
  // Hot zones share one list, so the type is found by dynamic_cast; with several matches the last
  // one wins. The assertion after the loop stops the test before a null pointer is used.
  for (const auto& zone : viewInfo.HotZones())
    if (auto* candidate = dynamic_cast<TdxTabHotZone*>(zone.get())) tab = candidate;
  ASSERT_NE(tab, nullptr);
  const TRect glyph = tab->DisplayBounds();
  EXPECT_GT(CountColor(image, text, glyph.Top, glyph.Bottom, glyph.Left, glyph.Right), 4);
}

TEST_F(RulerWidgetsTest, DraggingTheRightIndentShowsTheLineAndRunsTheCommand) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  widget.show();
  QApplication::processEvents();
  std::vector<std::pair<bool, int32_t>> lines;
  // Records each call to the feedback line, so the last entry tells whether the line is currently
  // shown or hidden.
  widget.FeedbackLine = [&lines](bool AVisible, int32_t AValue, int32_t) {
    lines.emplace_back(AVisible, AValue);
  };
  TdxRightIndentHotZone* right = nullptr;
  for (const auto& zone : widget.HorizontalRuler().ViewInfo()->HotZones())
    if (auto* candidate = dynamic_cast<TdxRightIndentHotZone*>(zone.get())) right = candidate;
  ASSERT_NE(right, nullptr);
  const TRect marker = right->DisplayBounds();
  // The centre of the marker is pressed, so the hit does not depend on how its edges are treated.
  const QPoint press(marker.Left + marker.Width() / 2, marker.Top + marker.Height() / 2);
  Mouse(&widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
  // 96 pixels to the left are one inch at 96 dpi. At 1440 units to the inch a pixel is worth 15
  // units, so the tolerance of 30 used below allows for two pixels of rounding.
  Mouse(&widget, QEvent::MouseMove, press - QPoint(96, 0), Qt::LeftButton);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().first);
  Mouse(&widget, QEvent::MouseButtonRelease, press - QPoint(96, 0), Qt::NoButton);
  // The whole press, move and release must run one command. Being an ASSERT, this also guards the
  // indexing that follows.
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeParagraphRightIndent);
  EXPECT_NEAR(RulerCalls()[0].A, 1440, 30);
  EXPECT_FALSE(lines.back().first);  // hidden again at the end
}

TEST_F(RulerWidgetsTest, TheCopyLeftBehindByADragIsDrawnLighter) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  widget.show();
  QApplication::processEvents();
  TdxTabHotZone* tab = nullptr;
  for (const auto& zone : widget.HorizontalRuler().ViewInfo()->HotZones())
    if (auto* candidate = dynamic_cast<TdxTabHotZone*>(zone.get())) tab = candidate;
  ASSERT_NE(tab, nullptr);
  const TRect glyph = tab->DisplayBounds();
  // CountColor treats Bottom as exclusive, so Bottom - 1 is the last row inside the glyph's
  // bounds.
  const QPoint press(glyph.Left + 3, glyph.Bottom - 1);
  Mouse(&widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
  Mouse(&widget, QEvent::MouseMove, press + QPoint(150, 0), Qt::LeftButton);
  // Taken while the button is still down, because the lighter copy belongs to a drag in progress.
  const QImage image = widget.grab().toImage();
  const QColor text = widget.palette().color(QPalette::WindowText);
  // Keeps 33% of the distance to white. A channel of 0 becomes 255 - 84.15 = 170.85, cut to 170,
  // while 255 stays 255. The cut matters, as CountColor accepts no near match.
  auto lighter = [](int AValue) { return static_cast<int>(255 - 0.33 * (255 - AValue)); };
  const QColor disabled(lighter(text.red()), lighter(text.green()), lighter(text.blue()));
  // The old place shows the lighter copy, the new one the marker itself.
  EXPECT_GT(CountColor(image, disabled, glyph.Top, glyph.Bottom, glyph.Left, glyph.Right), 4);
  // The marker has moved 150 pixels away, so no pixel in the full text colour may remain at the
  // old place.
  EXPECT_EQ(CountColor(image, text, glyph.Top, glyph.Bottom, glyph.Left, glyph.Right), 0);
  Mouse(&widget, QEvent::MouseButtonRelease, press + QPoint(150, 0), Qt::NoButton);
}

TEST_F(RulerWidgetsTest, AScaledWindowGrowsTheRulerAndItsFont) {
  TdxHorizontalRulerWidget widget(&Owner, nullptr);
  widget.resize(900, 40);
  const int height = widget.height();
  const qreal points = widget.TickMarkFont().pointSizeF();
  EXPECT_EQ(points, 7);
  // The factor is the fraction 3/2: the font goes from 7 to 10.5 points. Settings given later are
  // unscaled and get the same factor, so 9 becomes 13.5. These values are exact in binary, which
  // makes plain equality usable.
  widget.SetScaleFactor(3, 2);
  EXPECT_GT(widget.height(), height);
  EXPECT_EQ(widget.TickMarkFont().pointSizeF(), 10.5);
  TdxRulerTickMarkFontSettings settings;
  settings.PointSize = 9;
  widget.SetTickMarkFontSettings(settings);
  EXPECT_EQ(widget.TickMarkFont().pointSizeF(), 13.5);
}

TEST_F(RulerWidgetsTest, VerticalRulerPaintsRowMarkersAndNoMarginMarkers) {
  Owner.Place.HasTableCell = true;
  // Layout units, at 0.32 pixels each: 900 * 0.32 = 288.
  Owner.Place.Table.RowAnchorPositions = {600, 900, 1200};
  TdxVerticalRulerWidget widget(&Owner, nullptr);
  widget.resize(40, 1100);
  widget.show();
  QApplication::processEvents();
  const QImage image = widget.grab().toImage();
  const QColor mid = widget.palette().color(QPalette::Mid);
  const TRect client = widget.VerticalRuler().ViewInfo()->DisplayClientBounds();
  // The row bottom at 900 layout units (288 px) is a grey band inside the white text area.
  const int rowY = widget.VerticalRuler().LayoutUnitsToPixelsY(900) + 1;
  EXPECT_GT(CountColor(image, mid, rowY, rowY + 1, client.Left, client.Right), 0);
  EXPECT_GT(widget.width(), 10);
}

}  // namespace

#include <QElapsedTimer>
#include <QThread>

#include "richedit/api/NativeDocument.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/ControlTestDoubles.h"

namespace {

// Joins a real editor with its ruler host. Window owns Control as its Qt parent, whereas Host is
// held separately and must cope with either being destroyed first.
class RulerHostTest : public ::testing::Test {
 protected:
  // The document's programming interface (which TheScaleFollowsTheEditorsUnit sets the unit
  // through) needs the facade that the document formats give each new model.
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeDocumentFormats();
  }
  void SetUp() override {
    RegisterControlCommandDoubles();
    RegisterRulerCommandDoubles();
    RulerCalls().clear();
    Window = std::make_unique<QWidget>();
    Control = new TdxRichEditControl(Window.get());
    Host = std::make_unique<TdxRichEditRulerHost>(Control, Window.get());
    // Fixes the unit, so tests that read the scale start from inches whatever the default is.
    Control->SetMeasurementUnit(TdxRichEditDocumentUnit::Inch);
    static_cast<TdxPieceTable*>(Control->DocumentModel()->MainPieceTable())->InsertText(0, u"Ruled text");
    Window->resize(1000, 700);
    Window->show();
    // The layout is made on the formatting thread: wait until the caret has a page.
    QElapsedTimer timer;
    timer.start();
    // Ends as soon as the caret's place is resolved, or after five seconds. Running out of time
    // does not fail here; the IsReady assertions in the tests catch it. Events must be processed
    // in the loop so that work posted to this thread can run.
    while (timer.elapsed() < 5000 && !Host->Owner().CaretPlace().Resolved) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    // Recomputes the rulers now that the caret has a page; the test bodies rely on this state.
    Host->ResetRulers();
    QApplication::processEvents();
  }
  void TearDown() override {
    Host.reset();
    Window.reset();
    TdxControlCommandRegistry::Clear();
  }

  std::unique_ptr<QWidget> Window;
  // Not owned here: it dangles once Window is reset.
  TdxRichEditControl* Control = nullptr;
  std::unique_ptr<TdxRichEditRulerHost> Host;
};

TEST_F(RulerHostTest, RulersFollowTheEditorsCaretAndDrawTheDragLine) {
  TdxHorizontalRulerControl& ruler = Host->HorizontalRuler()->HorizontalRuler();
  ASSERT_TRUE(ruler.ViewInfo()->IsReady());
  ASSERT_TRUE(Host->VerticalRuler()->VerticalRuler().ViewInfo()->IsReady());
  // The scale counts inches from the text area's left edge.
  const TdxRulerViewInfoBase& viewInfo = *ruler.ViewInfo();
  const float areaLeft = viewInfo.CurrentActiveArea().Left;
  const TdxRulerTickmarkNumber* one = nullptr;
  // Takes the first number starting to the right of the text area's left edge, which skips the 0
  // position and the numbers in the left margin.
  for (const auto& tick : viewInfo.RulerTickmarks())
    if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tick.get());
        number && number->Bounds().Left > areaLeft) {
      one = number;
      break;
    }
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Number(), u"1");
  const float centre = (one->Bounds().Left + one->Bounds().Right) / 2;
  // 300 document units make an inch. They are converted to model units, then to layout units, and
  // multiplied by the zoom to match the coordinates of the tick bounds.
  const float inch =
      static_cast<float>(Host->Owner().ToLayoutUnits(Host->Owner().DocumentsToModelUnits(300))) *
      ruler.ZoomFactor();
  EXPECT_NEAR(centre - areaLeft, inch, 2);

  // Dragging the right indent draws a line over the editor at the pointer.
  TdxRightIndentHotZone* right = nullptr;
  for (const auto& zone : ruler.ViewInfo()->HotZones())
    if (auto* candidate = dynamic_cast<TdxRightIndentHotZone*>(zone.get())) right = candidate;
  ASSERT_NE(right, nullptr);
  const TRect marker = right->DisplayBounds();
  const QPoint press(marker.Left + marker.Width() / 2, marker.Top + marker.Height() / 2);
  const QPoint drop = press - QPoint(100, 0);
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(press),
                   Host->HorizontalRuler()->mapToGlobal(QPointF(press)), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Host->HorizontalRuler(), &down);
  // The move and the release carry Alt, which the other fixture's Mouse helper cannot send.
  QMouseEvent move(QEvent::MouseMove, QPointF(drop), Host->HorizontalRuler()->mapToGlobal(QPointF(drop)),
                   Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
  QApplication::sendEvent(Host->HorizontalRuler(), &move);
  // Grabbed between move and release, since the line is there during the drag.
  const QImage frame = Control->grab().toImage();
  // The ruler and the editor have different origins, so the drop point goes through their common
  // window to become an x position in the editor's picture.
  const int lineX = Control->mapFrom(Window.get(), Host->HorizontalRuler()->mapTo(Window.get(), drop)).x();
  // Counts nearly black pixels in a strip three columns wide, allowing one pixel of rounding on
  // either side. A solid line one pixel wide gives about one per row, so demanding a quarter of
  // the height leaves room for a dashed line.
  int dark = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = std::max(0, lineX - 1); x <= std::min(frame.width() - 1, lineX + 1); ++x)
      if (frame.pixelColor(x, y).lightness() < 40) ++dark;
  EXPECT_GT(dark, frame.height() / 4);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(drop),
                 Host->HorizontalRuler()->mapToGlobal(QPointF(drop)), Qt::LeftButton, Qt::NoButton,
                 Qt::AltModifier);
  QApplication::sendEvent(Host->HorizontalRuler(), &up);
  ASSERT_EQ(RulerCalls().size(), 1u);
  EXPECT_EQ(RulerCalls()[0].Role, TdxControlCommandRole::ChangeParagraphRightIndent);
  EXPECT_GT(RulerCalls()[0].A, 0);
}

// One step of a ruler's scale on the text's side: the distance from the number 1 to the number 2
// and the marks between them.
struct TScaleStep {
  float Length = 0;
  int32_t Marks = 0;
};

// Works for both rulers by reducing bounds to one axis: Left for the horizontal ruler, Top for the
// vertical. A first pass finds the centres of the numbers 1 and 2, a second counts the marks
// between them.
TScaleStep FirstScaleStep(const TdxRulerViewInfoBase& AViewInfo, bool AHorizontal) {
  const auto primary = [AHorizontal](const TRectF& ABounds) {
    return AHorizontal ? ABounds.Left : ABounds.Top;
  };
  const auto centre = [AHorizontal](const TRectF& ABounds) {
    return AHorizontal ? (ABounds.Left + ABounds.Right) / 2 : (ABounds.Top + ABounds.Bottom) / 2;
  };
  const float origin = primary(AViewInfo.CurrentActiveArea());
  float one = -1;
  float two = -1;
  for (const auto& tick : AViewInfo.RulerTickmarks())
    if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tick.get());
        number && centre(number->Bounds()) > origin) {
      // Margin numbers may repeat 1 and 2 on the other side of the origin, so those are filtered
      // out above, and the first match after the origin is kept.
      if (number->Number() == u"1" && one < 0) one = centre(number->Bounds());
      if (number->Number() == u"2" && two < 0) two = centre(number->Bounds());
    }
  TScaleStep result;
  // Also covers a missing 2, as -1 is less than any position found for 1. The zero result then
  // fails the callers' checks.
  if (one < 0 || two < one) return result;
  result.Length = two - one;
  // The number 2 begins before its own centre, so position alone would let it in; the type test
  // has to keep it out. In inches, the marks from 1/8 to 7/8 give 7.
  for (const auto& tick : AViewInfo.RulerTickmarks())
    if (tick->RulerTickmarkType() != TdxRulerTickmarkType::Tick && primary(tick->Bounds()) > one &&
        primary(tick->Bounds()) < two)
      ++result.Marks;
  return result;
}

TEST_F(RulerHostTest, TheScaleFollowsTheEditorsUnit) {
  using U = TdxRichEditDocumentUnit;
  TdxHorizontalRulerControl& horizontal = Host->HorizontalRuler()->HorizontalRuler();
  TdxVerticalRulerControl& vertical = Host->VerticalRuler()->VerticalRuler();
  const float inch =
      static_cast<float>(Host->Owner().ToLayoutUnits(Host->Owner().DocumentsToModelUnits(300))) *
      horizontal.ZoomFactor();
  struct TCase {
    U Unit;
    float Length;   // of one numbered step
    int32_t Marks;  // between two numbers
  };
  // Quarter-centimetre marks; eighths of an inch. Document counts in inches.
  const TCase cases[] = {{U::Centimeter, inch / 2.54f, 3}, {U::Inch, inch, 7}, {U::Document, inch, 7}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    // Setting the editor's unit alone numbers and marks both rulers anew.
    Control->SetMeasurementUnit(c.Unit);
    EXPECT_EQ(Host->Owner().UIUnit(), c.Unit == U::Document ? U::Inch : c.Unit);
    for (TdxRulerControlBase* ruler :
         {static_cast<TdxRulerControlBase*>(&horizontal), static_cast<TdxRulerControlBase*>(&vertical)}) {
      ASSERT_TRUE(ruler->ViewInfo() && ruler->ViewInfo()->IsReady());
      // The view info is fetched again after the unit change, so no pointer from an earlier layout
      // is used.
      const TScaleStep step = FirstScaleStep(*ruler->ViewInfo(), ruler == &horizontal);
      EXPECT_NEAR(step.Length, c.Length, 1.5f);
      EXPECT_EQ(step.Marks, c.Marks);
    }
  }
  // The program sets the unit through the document's programming interface: the rulers follow.
  Control->NativeDocument()->SetUnit(U::Centimeter);
  EXPECT_EQ(Control->MeasurementUnit(), U::Centimeter);
  EXPECT_EQ(FirstScaleStep(*horizontal.ViewInfo(), true).Marks, 3);
  // Millimetres are numbered every 20 mm and points every 72 pt.
  const auto firstNumber = [&] {
    for (const auto& tick : horizontal.ViewInfo()->RulerTickmarks())
      if (auto* number = dynamic_cast<const TdxRulerTickmarkNumber*>(tick.get());
          number && number->Bounds().Left > horizontal.ViewInfo()->CurrentActiveArea().Left)
        return number->Number();
    return String();
  };
  Control->SetMeasurementUnit(U::Millimeter);
  EXPECT_EQ(firstNumber(), u"20");
  Control->SetMeasurementUnit(U::Point);
  EXPECT_EQ(firstNumber(), u"72");
}

TEST_F(RulerHostTest, RulerOptionsHideTheRulersAndDraftHasNoVerticalRuler) {
  TdxRichEditControlOptionsBase& options = *Control->InnerControl()->Options();
  EXPECT_TRUE(Host->HorizontalRuler()->isVisible());
  EXPECT_TRUE(Host->VerticalRuler()->isVisible());
  options.HorizontalRuler()->SetVisibility(TdxRichEditRulerVisibility::Hidden);
  Host->ResetRulers();
  EXPECT_FALSE(Host->HorizontalRuler()->isVisible());
  // The vertical ruler's own option has not been touched yet, so its disappearance comes from the
  // view type alone. Setting the option to Visible afterwards overrides that.
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  Host->ResetRulers();
  EXPECT_FALSE(Host->VerticalRuler()->isVisible());
  options.VerticalRuler()->SetVisibility(TdxRichEditRulerVisibility::Visible);
  Host->ResetRulers();
  EXPECT_TRUE(Host->VerticalRuler()->isVisible());
}

TEST_F(RulerHostTest, TheRulerOptionsShowAndHideTheRulersAtOnce) {
  // As View > Horizontal Ruler and Vertical Ruler set them, with no edit or reset after them.
  TdxRichEditControlOptionsBase& options = *Control->InnerControl()->Options();
  struct TCase {
    TdxRulerOptions* Options;
    QWidget* Ruler;
  };
  for (const TCase& c : {TCase{options.HorizontalRuler(), Host->HorizontalRuler()},
                         TCase{options.VerticalRuler(), Host->VerticalRuler()}}) {
    // Both rulers must start visible, or the hiding below would prove nothing. No ResetRulers or
    // processEvents call follows the setters, so the change has to take effect within
    // SetVisibility itself.
    ASSERT_TRUE(c.Ruler->isVisible());
    c.Options->SetVisibility(TdxRichEditRulerVisibility::Hidden);
    EXPECT_FALSE(c.Ruler->isVisible());
    c.Options->SetVisibility(TdxRichEditRulerVisibility::Visible);
    EXPECT_TRUE(c.Ruler->isVisible());
  }
}

TEST_F(RulerHostTest, HostAndContainerGoInEitherOrder) {
  // The host first: its rulers go with it, the control stays.
  Host.reset();
  int32_t rulers = 0;
  for (QWidget* child : Window->findChildren<QWidget*>())
    if (dynamic_cast<TdxRulerWidget*>(child)) ++rulers;
  EXPECT_EQ(rulers, 0);
  // Queues a repaint, and processEvents runs it, so the editor has to work after its host is gone.
  Control->update();
  QApplication::processEvents();
  // The container first: the host outlives its control and rulers.
  Host = std::make_unique<TdxRichEditRulerHost>(Control, Window.get());
  // Deletes Control as a child of the window, so the host's destructor must not touch it. TearDown
  // then resets two empty pointers, which does nothing.
  Window.reset();
  Host.reset();
}

}  // namespace
