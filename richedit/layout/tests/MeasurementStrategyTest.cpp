/*
 * Checks that a measurement strategy measures text on a device it holds, at the resolution of the
 * model's layout unit, and hands out painters for a canvas. The fixture registers the screen
 * factories before each test, because Initialize and CreateDocumentPainter throw without them.
 * Widths from the strategy are compared with those of a measurer built by hand on a device of a
 * given DPI, so both ways must agree. A new layout unit is set on the model first and then
 * announced to the strategy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

class TdxMeasurementStrategyTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    RegisterScreenMeasurementFactories();
  }
  // Runs a second time after the test that unregisters the factories itself, so unregistering has
  // to bear being repeated.
  void TearDown() override { UnregisterScreenMeasurementFactories(); }
  TdxFontInfo& Font() {
    return Fonts->Items(Fonts->CalcFontIndex(u"Arial", 24, 0, TdxCharacterFormattingScript::Normal));
  }
  // The width of the text measured on a device at ADpi, as the layout measures it.
  int32_t WidthAt(double ADpi, const String& AText) {
    // The measurer gets a pointer to the graphics, so it is declared after them and destroyed
    // before them.
    TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(ADpi));
    TdxScreenBoxMeasurer measurer(&Model, &graphics);
    return measurer.MeasureText(AText, Font()).cx;
  }
};

}  // namespace

TEST_F(TdxMeasurementStrategyTest, TheMeasurerHoldsTheStrategysDeviceAndMeasuresInTheLayoutUnit) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  TdxGdiMeasurementAndDrawingStrategy strategy(&Model);
  EXPECT_EQ(strategy.Measurer(), nullptr);
  strategy.Initialize();
  auto* measurer = dynamic_cast<TdxScreenBoxMeasurerLockHdc*>(strategy.Measurer());
  ASSERT_NE(measurer, nullptr);
  ASSERT_NE(strategy.HdcMeasureGraphics(), nullptr);
  ASSERT_NE(strategy.MeasureGraphics(), nullptr);
  EXPECT_TRUE(measurer->HoldsHdc());
  // A document unit is 1/300 inch, so a device of 300 dots per inch gives widths that are already
  // layout units.
  EXPECT_EQ(TdxMeasuringGraphics::LogicalDpi(*strategy.HdcMeasureGraphics()), 300);
  EXPECT_EQ(TdxMeasuringGraphics::LogicalDpi(*strategy.MeasureGraphics()), 300);
  const String text = u"Measured text";
  const int32_t documents = measurer->MeasureText(text, Font()).cx;
  // Keeps the comparison below from passing on two zero widths.
  EXPECT_GT(documents, 0);
  EXPECT_EQ(documents, WidthAt(300, text));
  // Measured once on the held device: no further request of it.
  EXPECT_EQ(measurer->HdcGraphics()->DCRequests(), 1);
  EXPECT_EQ(measurer->HdcGraphics()->OpenDCs(), 1);
  // A strategy is initialized once; a second call throws.
  EXPECT_THROW_MESSAGE(strategy.Initialize(), EdxRichEditException, u"An internal error occurred");
}

TEST_F(TdxMeasurementStrategyTest, AfterALayoutUnitChangeTextMeasuresAsAFreshStrategyMeasuresIt) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  TdxGdiMeasurementAndDrawingStrategy strategy(&Model);
  strategy.Initialize();
  // Used through all the unit changes below, so the strategy has to keep this same object when the
  // unit changes.
  TdxBoxMeasurer* measurer = strategy.Measurer();
  const String text = u"Some words to measure";
  const int32_t documents = measurer->MeasureText(text, Font()).cx;
  // One text has left one cached size; this gives the count of zero after a unit change its
  // meaning.
  EXPECT_EQ(measurer->TextViewInfoCount(), 1);

  for (const TdxDocumentLayoutUnit unit : {TdxDocumentLayoutUnit::Twip, TdxDocumentLayoutUnit::Pixel}) {
    SCOPED_TRACE(static_cast<int>(unit));
    Model.SetLayoutUnit(unit);
    strategy.OnLayoutUnitChanged();
    EXPECT_EQ(measurer->TextViewInfoCount(), 0);  // sizes of the old unit are gone
    EXPECT_TRUE(static_cast<TdxScreenBoxMeasurerLockHdc*>(measurer)->HoldsHdc());
    const int32_t changed = measurer->MeasureText(text, Font()).cx;
    TdxGdiMeasurementAndDrawingStrategy fresh(&Model);
    fresh.Initialize();
    EXPECT_EQ(changed, fresh.Measurer()->MeasureText(text, Font()).cx);
    EXPECT_EQ(changed, WidthAt(LayoutUnitDpi(Model), text));
  }
  // Twips are 4.8 documents: the same text, in the new unit.
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  strategy.OnLayoutUnitChanged();
  // Widths are whole numbers in either unit, so rounding is allowed for by two documents, 9.6
  // twips: 500 documents would pass as 2391 to 2409 twips.
  EXPECT_NEAR(measurer->MeasureText(text, Font()).cx, documents * 4.8, 4.8 * 2);
}

TEST_F(TdxMeasurementStrategyTest, WithoutTheLayoutsFactoriesNoMeasurerIsMade) {
  UnregisterScreenMeasurementFactories();
  TdxGdiMeasurementAndDrawingStrategy strategy(&Model);
  EXPECT_THROW_MESSAGE(strategy.Initialize(), EdxRichEditException, u"An internal error occurred");
  EXPECT_EQ(strategy.Measurer(), nullptr);
  TdxRecordingCanvas canvas;
  EXPECT_THROW(strategy.CreateDocumentPainter(canvas), EdxRichEditException);
  // Changing the unit of a strategy that made nothing changes nothing.
  strategy.OnLayoutUnitChanged();
}

TEST_F(TdxMeasurementStrategyTest, TheScreenPainterDrawsAndTheServersDrawsNothing) {
  TdxGdiMeasurementAndDrawingStrategy screen(&Model);
  TdxServerGdiMeasurementAndDrawingStrategy server(&Model);
  screen.Initialize();
  server.Initialize();
  ASSERT_NE(server.Measurer(), nullptr);  // a server measures as the screen does
  TdxRecordingCanvas canvas;
  // A resolution set by the test, so that DpiY below shows that both painters take it from the
  // canvas.
  canvas.Dpi = 144;
  std::shared_ptr<TdxPainter> drawing = screen.CreateDocumentPainter(canvas);
  std::shared_ptr<TdxPainter> empty = server.CreateDocumentPainter(canvas);
  ASSERT_NE(drawing, nullptr);
  ASSERT_NE(empty, nullptr);
  // The server's painter goes first: both share one canvas, and its recorder is empty only until
  // the screen's painter draws.
  for (TdxPainter* painter : {empty.get(), drawing.get()}) {
    painter->FillRectangle(0xFF112233, TRect{0, 0, 10, 10});
    painter->DrawRectangle(TdxPen{0xFF000000, 1, {}}, TRect{0, 0, 5, 5});
    painter->DrawLine(painter->GetPen(0xFF000000), 0, 0, 10, 10);
    painter->DrawString(u"text", Font(), TRect{0, 0, 50, 20}, 0xFF000000);
    EXPECT_EQ(painter->DpiY(), 144);
    if (painter == empty.get()) {
      EXPECT_TRUE(canvas.Recorder.Calls().empty());
    }
  }
  // One set of four calls, all from the screen's painter; the single line is recorded as
  // DrawLines.
  EXPECT_EQ(canvas.Recorder.Operations(), "FillRectangle DrawRectangle DrawLines DrawString:text");
}
