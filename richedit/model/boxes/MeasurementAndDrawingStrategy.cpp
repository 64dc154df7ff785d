/*
 * Prepares what a document's text is measured with: screen graphics objects switched to its layout
 * unit, and a box measurer built on them. In the GDI strategies Initialize works from the derived
 * class down to the root: first the device-context graphics, then the measuring graphics, and last
 * the root's call to the virtual CreateBoxMeasurer, which needs both. A change of layout unit
 * takes the same path, replacing each modifier before the measurer is told. Measurers and painters
 * come from one process-wide set of factories, which must be registered before Initialize.
 */
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"

#include "platform/core/Screen.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/GraphicsHelpers.h"
#include "richedit/model/utils/GraphicsModifierAdapter.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxMeasurementAndDrawingStrategy::TdxMeasurementAndDrawingStrategy(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"documentModel", u"nil");
}

TdxMeasurementAndDrawingStrategy::~TdxMeasurementAndDrawingStrategy() = default;

void TdxMeasurementAndDrawingStrategy::Initialize() {
  // Held in a local until the check has passed, so a failed creation leaves FMeasurer as it was.
  std::unique_ptr<TdxBoxMeasurer> measurer = CreateBoxMeasurer();
  if (!measurer) TdxRichEditExceptions::RaiseInternalError();
  FMeasurer = std::move(measurer);
}

void TdxMeasurementAndDrawingStrategy::OnLayoutUnitChanged() {
  if (FMeasurer) FMeasurer->OnLayoutUnitChanged();
}

// GDI+ base

namespace detail_measurement_strategy {

// The screen as a graphics object: a tiny offscreen picture at the screen's resolution, which
// measures as the screen does and is never shown.
std::unique_ptr<TdxGraphicsModifierAdapter> CreateScreenGraphics() {
  return TdxGraphicsModifierAdapter::CreateOffscreen(1, 1, static_cast<float>(platform::ScreenLogicalDpi()));
}

std::unique_ptr<TdxGraphicsToLayoutUnitsModifier> CreateModifier(TdxGraphicsModifierAdapter& AGraphics,
                                                                 TdxDocumentModel& ADocumentModel) {
  return std::make_unique<TdxGraphicsToLayoutUnitsModifier>(AGraphics, *ADocumentModel.LayoutUnitConverter());
}

}  // namespace detail_measurement_strategy

TdxGdiPlusMeasurementAndDrawingStrategyBase::TdxGdiPlusMeasurementAndDrawingStrategyBase(
    TdxDocumentModel* ADocumentModel)
    : TdxMeasurementAndDrawingStrategy(ADocumentModel) {}

TdxGdiPlusMeasurementAndDrawingStrategyBase::~TdxGdiPlusMeasurementAndDrawingStrategyBase() {
  FreeMeasureGraphics();
}

void TdxGdiPlusMeasurementAndDrawingStrategyBase::FreeMeasureGraphics() {
  FGraphicsModifier.reset();
  FMeasureGraphics.reset();
}

IdxLayoutGraphics* TdxGdiPlusMeasurementAndDrawingStrategyBase::MeasureGraphics() const {
  return FMeasureGraphics.get();
}

// Besides returning the graphics object, this sets FGraphicsModifier, which works on that object;
// the caller must therefore keep the result alive as long as the modifier.
std::unique_ptr<TdxGraphicsModifierAdapter>
TdxGdiPlusMeasurementAndDrawingStrategyBase::CreateMeasureGraphics() {
  std::unique_ptr<TdxGraphicsModifierAdapter> graphics = detail_measurement_strategy::CreateScreenGraphics();
  FGraphicsModifier.reset();
  FGraphicsModifier = detail_measurement_strategy::CreateModifier(*graphics, *DocumentModel());
  return graphics;
}

void TdxGdiPlusMeasurementAndDrawingStrategyBase::Initialize() {
  // A second Initialize must not leave a modifier over a graphics object that goes.
  FreeMeasureGraphics();
  // Must be stored before the base runs, because the GDI CreateBoxMeasurer returns nil while
  // MeasureGraphics() is nil.
  FMeasureGraphics = CreateMeasureGraphics();
  TdxMeasurementAndDrawingStrategy::Initialize();
}

void TdxGdiPlusMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged() {
  if (FMeasureGraphics) {
    // Assignment alone would build the new modifier before destroying the old one; the reset keeps
    // the two from overlapping on one graphics object.
    FGraphicsModifier.reset();
    FGraphicsModifier = detail_measurement_strategy::CreateModifier(*FMeasureGraphics, *DocumentModel());
  }
  TdxMeasurementAndDrawingStrategy::OnLayoutUnitChanged();
}

// GDI base

namespace detail_measurement_strategy {

TdxGdiMeasurementAndDrawingStrategyBase::TFactories& Factories() {
  // Constructed on first use, so a registration made during static initialization finds it ready.
  static TdxGdiMeasurementAndDrawingStrategyBase::TFactories factories;
  return factories;
}

}  // namespace detail_measurement_strategy

void TdxGdiMeasurementAndDrawingStrategyBase::RegisterFactories(TFactories AFactories) {
  // Replaces the whole set: a factory left empty in AFactories is dropped, not kept from the
  // earlier registration.
  detail_measurement_strategy::Factories() = std::move(AFactories);
}

const TdxGdiMeasurementAndDrawingStrategyBase::TFactories&
TdxGdiMeasurementAndDrawingStrategyBase::Factories() {
  return detail_measurement_strategy::Factories();
}

TdxGdiMeasurementAndDrawingStrategyBase::TdxGdiMeasurementAndDrawingStrategyBase(
    TdxDocumentModel* ADocumentModel)
    : TdxGdiPlusMeasurementAndDrawingStrategyBase(ADocumentModel) {}

TdxGdiMeasurementAndDrawingStrategyBase::~TdxGdiMeasurementAndDrawingStrategyBase() {
  // The held device goes back before its graphics object; the measurer itself goes last, with
  // the base, and touches neither graphics object then.
  if (IdxCachedHdcBoxMeasurer* measurer = CachedHdcMeasurer()) measurer->ReleaseCachedHdc();
  FHdcGraphicsModifier.reset();
  FHdcMeasureGraphics.reset();
  // The base destructor calls this again and then finds both pointers empty.
  FreeMeasureGraphics();
}

IdxLayoutGraphics* TdxGdiMeasurementAndDrawingStrategyBase::HdcMeasureGraphics() const {
  return FHdcMeasureGraphics.get();
}

IdxCachedHdcBoxMeasurer* TdxGdiMeasurementAndDrawingStrategyBase::CachedHdcMeasurer() const {
  // Nil before Initialize, and also when the registered factory made a measurer that does not hold
  // a device, so callers check it.
  return dynamic_cast<IdxCachedHdcBoxMeasurer*>(Measurer());
}

void TdxGdiMeasurementAndDrawingStrategyBase::Initialize() {
  if (Measurer() != nullptr) TdxRichEditExceptions::RaiseInternalError();  // made once
  // An Initialize that failed for want of a measurer leaves a modifier behind and may be tried
  // again; that modifier must go before the next line destroys its graphics object.
  FHdcGraphicsModifier.reset();
  FHdcMeasureGraphics = detail_measurement_strategy::CreateScreenGraphics();
  FHdcGraphicsModifier = detail_measurement_strategy::CreateModifier(*FHdcMeasureGraphics, *DocumentModel());
  TdxGdiPlusMeasurementAndDrawingStrategyBase::Initialize();
}

void TdxGdiMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged() {
  if (FHdcMeasureGraphics) {
    IdxCachedHdcBoxMeasurer* measurer = CachedHdcMeasurer();
    // The device is taken again only after the new modifier is in place, so the measurer never
    // holds it across the change of units.
    if (measurer) measurer->ReleaseCachedHdc();
    FHdcGraphicsModifier.reset();
    FHdcGraphicsModifier =
        detail_measurement_strategy::CreateModifier(*FHdcMeasureGraphics, *DocumentModel());
    if (measurer) measurer->ObtainCachedHdc();
  }
  // Comes last, so that the measurer hears of the change when both graphics objects are already in
  // the new unit.
  TdxGdiPlusMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged();
}

std::unique_ptr<TdxBoxMeasurer> TdxGdiMeasurementAndDrawingStrategyBase::CreateBoxMeasurer() {
  const TBoxMeasurerFactory& factory = Factories().BoxMeasurer;
  // Nil is not an error here; the root Initialize turns it into the internal error.
  if (!factory || !FHdcMeasureGraphics || !MeasureGraphics()) return nullptr;
  // Both graphics parameters have the same type, so the compiler would not notice them swapped.
  return factory(*DocumentModel(), *FHdcMeasureGraphics, *MeasureGraphics());
}

std::shared_ptr<TdxPainter> TdxGdiMeasurementAndDrawingStrategy::CreateDocumentPainter(
    platform::Canvas& ACanvas) {
  const TPainterFactory& factory = Factories().Painter;
  if (!factory) TdxRichEditExceptions::RaiseInternalError();
  // The strategy goes on owning the measurer; the factory gets a bare pointer, nil before
  // Initialize.
  return factory(ACanvas, Measurer());
}

std::shared_ptr<TdxPainter> TdxServerGdiMeasurementAndDrawingStrategy::CreateDocumentPainter(
    platform::Canvas& ACanvas) {
  // Only EmptyPainter is needed here, so a registration without Painter serves this strategy.
  const TPainterFactory& factory = Factories().EmptyPainter;
  if (!factory) TdxRichEditExceptions::RaiseInternalError();
  return factory(ACanvas, nullptr);
}
