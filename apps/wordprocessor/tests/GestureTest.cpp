// Touch and touchpad gestures in the main window's editor: a pan scrolls the content with the
// fingers, as far as they move, a pinch zooms within the zoom range as Ctrl and the wheel do,
// and press-and-tap (a finger held, a second one tapping) opens the context menu as the right
// button does, where a held mouse button does not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGesture>
#include <QGestureEvent>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

const ::testing::Environment* const GestureApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class TVellumoGestureTest : public TVellumoWindowTest {
 protected:
  void SetUp() override {
    TVellumoWindowTest::SetUp();
    if (HasFatalFailure()) return;
    String text;
    for (int i = 0; i < 120; ++i)
      text += u"A line of the document that is long enough to be a paragraph.\r\n";
    Editor().InnerControl()->SetText(text);
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  // How far the view is scrolled down, in layout units.
  int64_t VerticalPosition() const {
    TdxRichEditView* view = Editor().InnerControl()->ActiveView();
    return view != nullptr ? view->PageViewInfoGenerator().TopInvisibleHeight() : -1;
  }
  void Native(Qt::NativeGestureType AType, double AValue, QPointF ADelta = {}) {
    const QPointF at(300, 300);
    QNativeGestureEvent event(AType, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              Editor().mapToGlobal(at), AValue, ADelta);
    QCoreApplication::sendEvent(&Editor(), &event);
    Settle();
  }
  void Gesture(QGesture& AGesture) {
    QGestureEvent event(QList<QGesture*>{&AGesture});
    QCoreApplication::sendEvent(&Editor(), &event);
    Settle();
  }

  // The context menu open now, none when no menu is shown.
  static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  static void CloseMenus() {
    while (QMenu* menu = OpenMenu()) {
      menu->close();
      Settle();
    }
  }
};

TEST_F(TVellumoGestureTest, APinchZoomsByItsFactorWithinTheZoomRange) {
  Form->SetZoom(1.0f);
  Settle();
  QPinchGesture pinch;
  pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
  pinch.setScaleFactor(1.5);
  Gesture(pinch);
  EXPECT_NEAR(Form->Zoom(), 1.5f, 0.01f);
  // The touchpad reports the change of scale since its last report.
  Native(Qt::ZoomNativeGesture, -0.5);
  EXPECT_NEAR(Form->Zoom(), 0.75f, 0.01f);
  EXPECT_EQ(Form->ZoomCaption().text().trimmed(), QStringLiteral("75 %")) << "the status bar follows";
  // Far past the largest zoom: the largest; a factor of nothing or no number changes nothing.
  pinch.setScaleFactor(100.0);
  Gesture(pinch);
  EXPECT_NEAR(Form->Zoom(), 5.0f, 0.01f);
  for (const double bad : {0.0, -2.0, std::nan("")}) {
    pinch.setScaleFactor(bad);
    Gesture(pinch);
    EXPECT_NEAR(Form->Zoom(), 5.0f, 0.01f) << bad;
  }
}

TEST_F(TVellumoGestureTest, APanScrollsTheContentWithTheFingers) {
  Form->SetZoom(1.0f);
  Settle();
  const int64_t top = VerticalPosition();
  // Fingers moving up show what lies below.
  QPanGesture pan;
  pan.setLastOffset(QPointF(0, 0));
  pan.setOffset(QPointF(0, -200));
  ASSERT_EQ(pan.delta(), QPointF(0, -200));
  Gesture(pan);
  const int64_t scrolled = VerticalPosition();
  EXPECT_GT(scrolled, top) << "the pan did not scroll down";
  // Moving back down by as much comes back to where it started; the touchpad's pan does alike.
  pan.setLastOffset(QPointF(0, -200));
  pan.setOffset(QPointF(0, 0));
  Gesture(pan);
  EXPECT_EQ(VerticalPosition(), top);
  Native(Qt::PanNativeGesture, 0, QPointF(0, -200));
  EXPECT_EQ(VerticalPosition(), scrolled);
  // A pan changes no text and no selection.
  EXPECT_FALSE(Form->Modified());
}

// A pan of 100 pixels moves the page 100 pixels on the screen, sideways as up and down, at any
// zoom: the pixels become layout units once, at the zoom of the moment.
TEST_F(TVellumoGestureTest, APanMovesThePageAsFarAsTheFingersAtEveryZoom) {
  // Narrow enough that the page is wider than the view at 100 %.
  Form->resize(640, 700);
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    Form->SetZoom(zoom);
    Settle();
    TdxRichEditView* view = Editor().InnerControl()->ActiveView();
    ASSERT_NE(view, nullptr);
    const TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
    // Where the document stands on the screen: the pixels scrolled out at the left and the top.
    const auto onScreen = [&] {
      const double scale = view->ScaleFactor();
      return QPointF(scale * static_cast<double>(generator.LeftInvisibleWidth()),
                     scale * static_cast<double>(generator.TopInvisibleHeight()));
    };
    // From the left edge, so that the pan has room on its way.
    Native(Qt::PanNativeGesture, 0, QPointF(5000, 0));
    ASSERT_EQ(generator.LeftInvisibleWidth(), 0);
    ASSERT_GT(static_cast<double>(generator.TotalWidth() - generator.VisibleWidth()) * view->ScaleFactor(),
              150)
        << "the page fits the view: nothing to pan sideways";
    const QPointF start = onScreen();
    QPanGesture pan;
    pan.setLastOffset(QPointF(0, 0));
    pan.setOffset(QPointF(-100, 0));
    Gesture(pan);
    const QPointF sideways = onScreen() - start;
    EXPECT_NEAR(sideways.x(), 100, 2) << "fingers moving left show what lies right, as far as they move";
    EXPECT_EQ(sideways.y(), 0);
    pan.setLastOffset(QPointF(0, 0));
    pan.setOffset(QPointF(0, -100));
    Gesture(pan);
    const QPointF down = onScreen() - start;
    EXPECT_NEAR(down.x(), 100, 2);
    EXPECT_NEAR(down.y(), 100, 2) << "fingers moving up show what lies below, as far as they move";
    // The touchpad's pan moves as the fingers do.
    Native(Qt::PanNativeGesture, 0, QPointF(100, 100));
    const QPointF back = onScreen() - start;
    EXPECT_NEAR(back.x(), 0, 2);
    EXPECT_NEAR(back.y(), 0, 2);
  }
}

// The fingers' sequences: what each one does, and whether the menu opens at the held finger.
TEST_F(TVellumoGestureTest, PressAndTapOpensTheContextMenuAtTheHeldFingerAndNothingElseDoes) {
  // The toolkit keeps the devices it was told of for the whole process.
  static QPointingDevice* const screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  static QPointingDevice* const pad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
  QWidget& editor = Editor();
  const QPoint held(200, 150);
  const QPoint tap(320, 180);
  const QPoint scrollBar(editor.width() - 4, 150);
  ASSERT_NE(qobject_cast<QScrollBar*>(editor.childAt(scrollBar)), nullptr);
  struct TCase {
    const char* Name;
    QPointingDevice* Device;
    int TapMilliseconds;    // how long the second finger stays down
    QPoint Held;            // where the first finger presses
    QPoint HeldMovesTo;     // where the held finger is when the tap ends
    bool ReleaseHeldFirst;  // the held finger lifts before the second one taps
    bool Opens;
  };
  const TCase cases[] = {
      {"press-and-tap", screen, 50, held, held, false, true},
      {"the held finger moved away: a pan", screen, 50, held, held + QPoint(80, 0), false, false},
      {"the second finger stayed: no tap", screen, 1200, held, held, false, false},
      {"one finger, then another: two taps", screen, 50, held, held, true, false},
      {"a touchpad's fingers", pad, 50, held, held, false, false},
      {"held on the scroll bar", screen, 50, scrollBar, scrollBar, false, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    CloseMenus();
    QTest::touchEvent(&editor, test.Device).press(0, test.Held);
    Settle();
    if (test.ReleaseHeldFirst) {
      QTest::touchEvent(&editor, test.Device).release(0, test.Held);
      Settle();
      QTest::touchEvent(&editor, test.Device).press(1, tap);
    } else {
      QTest::touchEvent(&editor, test.Device).stationary(0).press(1, tap);
    }
    Settle();
    QTest::qWait(test.TapMilliseconds);
    if (test.ReleaseHeldFirst)
      QTest::touchEvent(&editor, test.Device).release(1, tap);
    else
      QTest::touchEvent(&editor, test.Device).move(0, test.HeldMovesTo).release(1, tap);
    Settle();
    QMenu* menu = OpenMenu();
    if (!test.ReleaseHeldFirst) QTest::touchEvent(&editor, test.Device).release(0, test.HeldMovesTo);
    Settle();
    ASSERT_EQ(menu != nullptr, test.Opens);
    if (menu == nullptr) continue;
    // At the held finger, and the menu of the right button: its items are the editor's.
    EXPECT_LE((menu->pos() - editor.mapToGlobal(test.Held)).manhattanLength(), 2);
    EXPECT_FALSE(menu->actions().isEmpty());
    // The held finger's lift after the menu opened chose nothing: the menu stays.
    EXPECT_EQ(OpenMenu(), menu);
  }
  CloseMenus();
  // A mouse button held down as long as a finger would be, and released: no menu.
  QTest::mousePress(&editor, Qt::LeftButton, {}, held);
  QTest::qWait(1000);
  QTest::mouseRelease(&editor, Qt::LeftButton, {}, held);
  Settle();
  EXPECT_EQ(OpenMenu(), nullptr) << "a held mouse button opened the context menu";
  // The right button opens the same menu at its point.
  QContextMenuEvent right(QContextMenuEvent::Mouse, held, editor.mapToGlobal(held));
  QCoreApplication::sendEvent(&editor, &right);
  Settle();
  ASSERT_NE(OpenMenu(), nullptr);
  CloseMenus();
  EXPECT_FALSE(Form->Modified());
}

}  // namespace
