// Touch and touchpad gestures in the main window's editor: a pan scrolls the content with the
// fingers as the wheel scrolls it, a pinch zooms within the zoom range as Ctrl and the wheel do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGesture>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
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

class TVellumoGestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    Form = MakeTestForm(Scratch);
    Form->Prepare({});
    String text;
    for (int i = 0; i < 120; ++i)
      text += u"A line of the document that is long enough to be a paragraph.\r\n";
    Editor().InnerControl()->SetText(text);
    Settle();
  }
  void TearDown() override { Form.reset(); }

  TdxRichEditControl& Editor() const { return Form->RichEdit(); }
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

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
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

}  // namespace
