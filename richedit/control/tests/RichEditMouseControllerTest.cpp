/*
 * Checks how the mouse controller turns presses, releases, drags and wheel turns into calls on its
 * current state or into commands, and how rotation angles and auto-scroll bands are computed. One
 * fixture puts a recording state into a controller over a bare window double, so its log shows
 * what got through. The other builds a real inner control and view over laid-out text. There the
 * commands come from the global command registry, so the doubles write to one shared log which the
 * tests compare as strings. SetUp refills the registry and empties that log; Show must run before
 * anything that needs a view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/control/AutoScroller.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RectangularObjectResizeStates.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

// What reached the state, in order.
class TdxRecordingMouseState : public TdxRichEditMouseCustomState {
 public:
  using TdxRichEditMouseCustomState::TdxRichEditMouseCustomState;
  bool GetStopClickTimerOnStart() const override { return false; }
  bool AllowsAutoScroll() const override { return false; }
  void HandleMouseDown(const TdxMouseEventArgs& AArgs) override { Log.push_back("down " + Where(AArgs)); }
  void HandleMouseDoubleClick(const TdxMouseEventArgs& AArgs) override {
    Log.push_back("double " + Where(AArgs));
  }
  void HandleMouseTripleClick(const TdxMouseEventArgs& AArgs) override {
    Log.push_back("triple " + Where(AArgs));
  }
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override { Log.push_back("up " + Where(AArgs)); }
  // Moves are dropped, so that the logs compared below hold presses and releases alone.
  void HandleMouseMove(const TdxMouseEventArgs&) override {}
  // Counts the calls besides answering Copy: the answer alone would not tell whether the
  // controller asked the state or repeated an effect it had remembered.
  void DoDragOver(TdxDragEventArgs& AArgs) override {
    ++DragOvers;
    AArgs.Effect = TdxDragDropEffects{TdxDragDropEffect::Copy};
  }
  // The position as "x,y". It comes from the event the state receives, so a controller that
  // altered the point on the way would show up in the log.
  static std::string Where(const TdxMouseEventArgs& AArgs) {
    return std::to_string(AArgs.MousePos.X) + "," + std::to_string(AArgs.MousePos.Y);
  }
  std::vector<std::string> Log;
  int32_t DragOvers = 0;
};

// A zoom or scroll command double that keeps what the controller gave it.
struct TdxGestureCommandLog {
  std::vector<std::string> Entries;
};
// One log for all the command doubles. The registry's factories create the commands, so a test
// never holds one and could not read a log kept inside it. Being static, it outlives a test and
// has to be emptied for the next.
TdxGestureCommandLog& GestureLog() {
  static TdxGestureCommandLog log;
  return log;
}

class TdxZoomCommandDouble : public TdxRichEditCommand, public IdxZoomCommand {
 public:
  TdxZoomCommandDouble(IdxRichEditControl* AControl, const char* AName)
      : TdxRichEditCommand(AControl), FName(AName) {}
  void SetDelta(float AValue) override { FDelta = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    // Written in hundredths, rounded by adding a half before the cut: 0.2 gives 20.5 and so "20",
    // where a product a hair under 20 would otherwise be cut to 19. This rounds correctly for
    // positive deltas, which is what both zoom directions are expected to pass.
    GestureLog().Entries.push_back(FName + " " + std::to_string(static_cast<int>(FDelta * 100 + 0.5F)));
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  std::string FName;
  float FDelta = 0;
};

class TdxScrollCommandDouble : public TdxRichEditCommand, public IdxLogicalOffsetCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  // Has to come before ForceExecute, which logs whatever is stored; without it the entry reads
  // "scroll 0".
  void SetLogicalOffset(int64_t AValue) override { FOffset = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    GestureLog().Entries.push_back("scroll " + std::to_string(FOffset));
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  int64_t FOffset = 0;
};

class TdxPhysicalScrollCommandDouble : public TdxRichEditCommand, public IdxPhysicalOffsetCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void SetPhysicalOffset(int64_t AValue) override { FOffset = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    // The words "scroll by" keep physical offsets apart from the logical ones, which are logged as
    // "scroll", since both land in the same list.
    GestureLog().Entries.push_back("scroll by " + std::to_string(FOffset));
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  int64_t FOffset = 0;
};

class TdxCaretVisibleCommandDouble : public TdxRichEditCommand, public IdxRelativeCaretPositionCommand {
 public:
  TdxCaretVisibleCommandDouble(IdxRichEditControl* AControl, const char* AName)
      : TdxRichEditCommand(AControl), FName(AName) {}
  void SetRelativeCaretPosition(float AValue) override { FPosition = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    // Cut without rounding: 0.5 is exact in a float and gives 50.
    GestureLog().Entries.push_back(FName + " " + std::to_string(static_cast<int>(FPosition * 100)));
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  std::string FName;
  // Starts at -1, so a command that is executed without being given a position logs -100, which no
  // position from 0 to 1 could produce.
  float FPosition = -1;
};

// Empties the log and registers doubles for six roles. It has to run before the code under test
// asks the registry for a command, and after any other registration whose entries for these roles
// it should replace.
void RegisterGestureDoubles() {
  GestureLog().Entries.clear();
  // Wraps a factory in a command class. The parameter is auto because each lambda has a type of
  // its own; the lambdas spell out their return type, as make_unique alone would yield a pointer
  // to the derived double instead of to TdxControlCommand.
  auto make = [](auto AFactory) {
    TdxCommandClass result;
    result.Create = AFactory;
    return result;
  };
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::ZoomIn,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxZoomCommandDouble>(AControl, "in");
      }));
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::ZoomOut,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxZoomCommandDouble>(AControl, "out");
      }));
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::ScrollVerticallyByLogicalOffset,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxScrollCommandDouble>(AControl);
      }));
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::ScrollVerticallyByPhysicalOffsetEnsurePageGeneration,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxPhysicalScrollCommandDouble>(AControl);
      }));
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::EnsureCaretVisibleVertically,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxCaretVisibleCommandDouble>(AControl, "caret vertically");
      }));
  TdxControlCommandRegistry::RegisterRoleCommand(
      TdxControlCommandRole::EnsureCaretVisibleHorizontally,
      make([](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<TdxCaretVisibleCommandDouble>(AControl, "caret horizontally");
      }));
}

const TShiftState LeftHeld{TShiftStateItem::ssLeft};

// A controller over a window double without a document: positions stay as they are.
class TdxMouseClickSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test keeps its share of the state, so it can read the log after the controller has taken
    // the state over.
    State = std::make_shared<TdxRecordingMouseState>(&Controller);
    Controller.SwitchStateCore(State, TPoint{});
  }
  void Press(int32_t X, int32_t Y, TMouseButton AButton = TMouseButton::mbLeft) {
    // A left press carries the left button in its shift state as well, as a real one does; presses
    // of other buttons come with an empty one.
    Controller.MouseDown(AButton, AButton == TMouseButton::mbLeft ? LeftHeld : TShiftState{}, X, Y);
  }

  // Declared before the controller, which is built with its address and is destroyed before it.
  TdxRichEditControlDouble Window;
  TdxRichEditMouseController Controller{&Window};
  std::shared_ptr<TdxRecordingMouseState> State;
};

// Each press is one pixel from the one before, first in X and then in Y, and either step is enough
// to start a new series.
TEST_F(TdxMouseClickSeriesTest, PressesOnePixelApartAreSingleClicks) {
  Press(10, 10);
  Press(11, 10);
  Press(11, 11);
  EXPECT_EQ(State->Log, (std::vector<std::string>{"down 10,10", "down 11,10", "down 11,11"}));
}

TEST_F(TdxMouseClickSeriesTest, ThirdPressIsATripleClickAndTheFourthStartsANewSeries) {
  for (int i = 0; i < 4; ++i) Press(20, 30);
  EXPECT_EQ(State->Log,
            (std::vector<std::string>{"down 20,30", "double 20,30", "triple 20,30", "down 20,30"}));
  // The count starts again at 1 with the fourth press; it does not go on to 4 or fall to 0.
  EXPECT_EQ(Controller.ClickCount(), 1);
}

TEST_F(TdxMouseClickSeriesTest, TheSeriesEndsWhenTheDoubleClickTimeRunsOut) {
  Press(5, 5);
  // Firing the timer by hand stands for the wait, so the test does not depend on the clock. The
  // second press is at the same point: the time alone ends the series.
  Controller.ClickTimer().Fire();  // the double-click time passed
  Press(5, 5);
  EXPECT_EQ(State->Log, (std::vector<std::string>{"down 5,5", "down 5,5"}));
  EXPECT_EQ(Controller.ClickCount(), 1);
}

TEST_F(TdxMouseClickSeriesTest, MiddlePressAndNonLeftReleasesReachNoPlainState) {
  Press(5, 5, TMouseButton::mbMiddle);
  EXPECT_TRUE(State->Log.empty());
  // The middle press does not enter the click series either, so a left press after it would still
  // be a first click.
  EXPECT_EQ(Controller.ClickCount(), 0);
  Controller.MouseUp(TMouseButton::mbRight, TShiftState{}, 5, 5);
  // A left release is held back while the right button is down. The release further down, with no
  // button left in its shift state, is the one that gets through.
  Controller.MouseUp(TMouseButton::mbLeft, TShiftState{TShiftStateItem::ssRight}, 5, 5);
  EXPECT_TRUE(State->Log.empty());
  Controller.MouseUp(TMouseButton::mbLeft, TShiftState{}, 6, 7);
  EXPECT_EQ(State->Log, (std::vector<std::string>{"up 6,7"}));
}

TEST_F(TdxMouseClickSeriesTest, RepeatedDragOverAtOnePointAnswersTheRememberedEffect) {
  TdxDragEventArgs args;
  args.SetPoint(TPoint{40, 50});
  Controller.DoDragEnter(args);
  for (int i = 0; i < 3; ++i) {
    // Fresh arguments each time, so that a Copy found in them was put there by this call and is
    // not left over from the last one.
    TdxDragEventArgs over;
    over.SetPoint(TPoint{40, 50});
    Controller.DoDragOver(over);
    EXPECT_EQ(over.Effect, TdxDragDropEffects{TdxDragDropEffect::Copy});
  }
  // One call for the enter and three overs at the same point; a single pixel of movement makes the
  // controller ask the state again.
  EXPECT_EQ(State->DragOvers, 1);
  TdxDragEventArgs moved;
  moved.SetPoint(TPoint{41, 50});
  Controller.DoDragOver(moved);
  EXPECT_EQ(State->DragOvers, 2);
}

// The result is the size of the change without its sign: -240 is two notches of 120 and gives 0.2,
// not -0.2. Parts of a notch count in proportion, so 60 gives 0.05.
TEST(TdxRichEditMouseController, ZoomDeltaIsATenthPerNotch) {
  EXPECT_FLOAT_EQ(TdxRichEditMouseController::ZoomDelta(120), 0.1F);
  EXPECT_FLOAT_EQ(TdxRichEditMouseController::ZoomDelta(-240), 0.2F);
  EXPECT_FLOAT_EQ(TdxRichEditMouseController::ZoomDelta(60), 0.05F);
}

TEST(TdxRichEditRectangularObjectRotateMouseHandlerState, AnglesSnapToRightAnglesOrWithShiftTo15Degrees) {
  using R = TdxRichEditRectangularObjectRotateMouseHandlerState;
  struct Case {
    float Angle;
    bool Shift;
    float Expected;
  };
  // Without Shift an angle near a right angle is pulled to it: 2 and 2.5 degrees away snap, 4 and
  // 5 do not. With Shift the nearest multiple of 15 wins, so 22 goes to 15 and 23 to 30, and the
  // tie at 97.5 goes up to 105. Results are brought into one turn: -2 and 362 both end at 0, and
  // 358 snaps to 0 rather than 360.
  const Case cases[] = {
      {2, false, 0},   {5, false, 5},     {358, false, 0},  {357.5F, false, 0}, {356, false, 356},
      {88, false, 90}, {-2, false, 0},    {362, false, 0},  {22, true, 15},     {23, true, 30},
      {-7, true, 0},   {352.6F, true, 0}, {200, true, 195}, {97.5F, true, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    EXPECT_FLOAT_EQ(R::SnapAngle(c.Angle, c.Shift), c.Expected);
  }
}

TEST(TdxRichEditRectangularObjectRotateMouseHandlerState, ThePointersAngleIsMeasuredFromStraightUp) {
  using R = TdxRichEditRectangularObjectRotateMouseHandlerState;
  // Clockwise angles come out negative: the state subtracts them from the initial rotation.
  EXPECT_FLOAT_EQ(R::PointerAngle(0, -100), 0);
  EXPECT_FLOAT_EQ(R::PointerAngle(100, 0), -90);
  EXPECT_FLOAT_EQ(R::PointerAngle(-100, 0), 90);
  // Straight down is where the two signs meet; the answer is 180, not -180.
  EXPECT_FLOAT_EQ(R::PointerAngle(0, 100), 180);
  // 2 degrees clockwise of straight up (tan 2 degrees is 0.035) is pulled to 0; 5 degrees stays.
  EXPECT_FLOAT_EQ(R::SnapAngle(-R::PointerAngle(35, -1000), false), 0);
  // The arc tangent of 87/1000 is about 4.97 degrees, hence the tolerance of 0.05.
  EXPECT_NEAR(R::SnapAngle(-R::PointerAngle(87, -1000), false), 5.0F, 0.05F);
}

// A real inner control and view in twips over pages 1000 twips square; the window answers 1440
// dpi, so that a pixel is a twip.
class TdxTwipWindowDouble : public TdxRichEditControlDouble {
 public:
  float DpiX() const override { return 1440; }
  float DpiY() const override { return 1440; }
  TRect GetViewBounds() const override { return Bounds; }
  TRect Bounds;
};

class TdxMouseTestView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

class TdxMouseWheelTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    // The registrations come before the control is built, and the general doubles before the
    // gesture ones, so that for the six gesture roles the logging doubles are the last ones
    // registered.
    RegisterControlCommandDoubles();
    RegisterGestureDoubles();
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    // Widths come from the fixture's fixed-width font, so the layout does not depend on the fonts
    // of the machine. The factory is set before initialization begins.
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = &Model;
    // Long enough to scroll: one test goes to 4000 twips, four times the page height.
    Main().InsertPlainText(0, RepeatedWordParagraphs(200, 10));
    PlainParagraphs();
  }
  // The key state provider and the registry are global and would leak into the next test. The
  // window lets go of the control before it is destroyed, and the control goes before the view it
  // may have as its active one, because the view is a member that lives until the fixture ends.
  void TearDown() override {
    SetKeyStateProvider(nullptr);
    Window.Inner = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }
  // The first call makes the view active with these bounds; a later call resizes the view that is
  // already active, so one test can try several window sizes. The empty rendering pair at the end
  // gives the control its chance to bring layout and scroll state up to date.
  void Show(const TRect& ABounds) {
    Window.Bounds = ABounds;
    if (Control->ActiveView() == &View) {
      View.PerformResize(ABounds);
    } else {
      View.SetBounds(ABounds);
      Control->SetActiveView(&View);
    }
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  TdxRichEditMouseController& Mouse() { return *Control->MouseController(); }

  TdxTwipWindowDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxMouseTestView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxMouseWheelTest, CtrlWheelZoomsByATenthPerNotchWhenTheKeyIsDown) {
  Show(TRect{0, 0, 2000, 3000});
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkControl; });
  // The event's own shift state lacks Ctrl: the keyboard state decides.
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{10, 10});
  Mouse().MouseWheel(TShiftState{}, -240, TPoint{10, 10});
  // The sign of the wheel picks the command, and no scroll entry appears among the zooms.
  EXPECT_EQ(GestureLog().Entries, (std::vector<std::string>{"in 10", "out 20"}));
}

TEST_F(TdxMouseWheelTest, ANotchScrolls150DocumentsButNeverMoreThanAScreen) {
  // 150 documents (half an inch) are 720 twips.
  Show(TRect{0, 0, 2000, 3000});
  Mouse().MouseWheel(TShiftState{}, -120, TPoint{10, 10});
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{10, 10});
  // Now 720 twips would exceed the visible height of 500, so the same notch scrolls 500.
  Show(TRect{0, 0, 2000, 500});
  Mouse().MouseWheel(TShiftState{}, -120, TPoint{10, 10});
  EXPECT_EQ(GestureLog().Entries, (std::vector<std::string>{"scroll 720", "scroll -720", "scroll 500"}));
}

TEST_F(TdxMouseWheelTest, TheScrollValueMovesTheViewAndThePositionScrollsByTheDifference) {
  EXPECT_EQ(Control->VerticalScrollValue(), 0) << "no view yet";
  Show(TRect{0, 0, 2000, 3000});
  Control->SetVerticalScrollValue(4000);
  EXPECT_EQ(Control->VerticalScrollValue(), 4000);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 4000);
  Control->SetVerticalScrollValue(-10);
  EXPECT_EQ(Control->VerticalScrollPosition(), 0) << "nothing above the document";
  Control->SetVerticalScrollValue(4000);
  // The position goes through a command that here merely logs, so the value stays at 4000. Both
  // differences are taken from there: 5000 - 4000 is 1000, and 3000 - 4000 is -1000, not -2000.
  Control->SetVerticalScrollPosition(5000);
  Control->SetVerticalScrollPosition(3000);
  Control->ScrollToCaret(0.5F);
  EXPECT_EQ(GestureLog().Entries,
            (std::vector<std::string>{"scroll by 1000", "scroll by -1000", "caret vertically 50",
                                      "caret horizontally -100"}));
}

TEST_F(TdxMouseWheelTest, AutoScrollBandsScrollFasterBeyondTenPixelsAndNotAtTheTop) {
  Show(TRect{0, 0, 2000, 3000});
  TdxAutoScroller& scroller = *Mouse().AutoScroller();
  scroller.Activate(TPoint{});
  ASSERT_TRUE(scroller.IsActive());
  ASSERT_EQ(scroller.HotZones().size(), 4U);
  // The casts rely on the order of the zones: the upper band first, the lower one second. The size
  // check above must stop the test before the indexing.
  auto& up = static_cast<TdxRichEditAutoScrollerHotZone&>(*scroller.HotZones()[0]);
  auto& down = static_cast<TdxRichEditAutoScrollerHotZone&>(*scroller.HotZones()[1]);
  // The bands are 16 pixels thick inside the view's edges.
  EXPECT_EQ(up.Bounds().Bottom, 16);
  EXPECT_EQ(down.Bounds().Top, 3000 - 16);
  // At the document's top nothing is above: the upper band cannot start scrolling.
  EXPECT_FALSE(up.CanActivate(TPoint{100, 5}));
  EXPECT_TRUE(down.CanActivate(TPoint{100, 2990}));
  EXPECT_TRUE(down.CanActivate(TPoint{100, 90000}));  // far below the control still scrolls
  EXPECT_FALSE(down.CanActivate(TPoint{100, 2000}));
  TdxMouseEventArgs near;
  // Ten pixels into the band is still the slow speed, eleven the fast one. At 300 documents and
  // 1440 twips to the inch, 50 documents are 240 twips and 150 are 720.
  near.MousePos = TPoint{100, 3000 - 16 + 10};
  TdxMouseEventArgs far;
  far.MousePos = TPoint{100, 3000 - 16 + 11};
  EXPECT_EQ(down.CalculateScrollOffset(near), 240);  // 50 documents
  EXPECT_EQ(down.CalculateScrollOffset(far), 720);   // 150 documents
  // Moving into the band starts the 100 ms timer; leaving it stops it.
  scroller.HandleMouseMove(TPoint{100, 2995});
  EXPECT_EQ(scroller.ActiveHotZone(), &down);
  EXPECT_TRUE(scroller.Timer().Enabled());
  scroller.HandleMouseMove(TPoint{100, 1500});
  EXPECT_EQ(scroller.ActiveHotZone(), nullptr);
  EXPECT_FALSE(scroller.Timer().Enabled());
}

// Show is deliberately not called, so there is no active view whose edges could carry the bands.
TEST_F(TdxMouseWheelTest, WithoutAViewToHoldABandTheScrollerStaysInactive) {
  TdxAutoScroller& scroller = *Mouse().AutoScroller();
  scroller.Activate(TPoint{});
  EXPECT_FALSE(scroller.IsActive());
}

TEST_F(TdxMouseWheelTest, TheDefaultStateDoesNotAutoScroll) {
  // With a view shown, bands would be possible; the scroller is inactive because of the state, not
  // for want of a view.
  Show(TRect{0, 0, 2000, 3000});
  Mouse().SwitchToDefaultState();
  EXPECT_FALSE(Mouse().AutoScroller()->IsActive());
}

}  // namespace
