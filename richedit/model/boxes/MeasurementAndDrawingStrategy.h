#pragma once

#include <functional>
#include <memory>

class IdxLayoutGraphics;
class TdxBoxMeasurer;
class TdxDocumentModel;
class TdxGraphicsModifierAdapter;
class TdxGraphicsToLayoutUnitsModifier;
class TdxPainter;
namespace platform {
class Canvas;
}

// How a view measures and paints the document's text: the view's control supplies the box
// measurer the layout formats with and the painter each paint draws through. The model knows
// only this hook; the painters live with the views.
class TdxMeasurementAndDrawingStrategy {
 public:
  // A nil document raises the invalid-value error.
  explicit TdxMeasurementAndDrawingStrategy(TdxDocumentModel* ADocumentModel);
  virtual ~TdxMeasurementAndDrawingStrategy();
  TdxMeasurementAndDrawingStrategy(const TdxMeasurementAndDrawingStrategy&) = delete;
  TdxMeasurementAndDrawingStrategy& operator=(const TdxMeasurementAndDrawingStrategy&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // Nil until Initialize.
  TdxBoxMeasurer* Measurer() const { return FMeasurer.get(); }

  // Makes the measurer; a strategy that makes none raises the internal error.
  virtual void Initialize();
  virtual std::unique_ptr<TdxBoxMeasurer> CreateBoxMeasurer() = 0;
  // A painter on the canvas of a paint, which must outlive it; its class belongs to the view.
  virtual std::shared_ptr<TdxPainter> CreateDocumentPainter(platform::Canvas& ACanvas) = 0;
  // Sizes measured in the old layout unit are stale.
  virtual void OnLayoutUnitChanged();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxBoxMeasurer> FMeasurer;
};

// A measurer that takes the device of a graphics object once and keeps it: the device must be
// given back before the graphics object changes its units or goes.
class IdxCachedHdcBoxMeasurer {
 public:
  virtual ~IdxCachedHdcBoxMeasurer() = default;
  virtual void ObtainCachedHdc() = 0;
  virtual void ReleaseCachedHdc() = 0;
};

// Measures on a screen graphics object of its own, kept switched to the document's layout unit
// from Initialize to destruction.
class TdxGdiPlusMeasurementAndDrawingStrategyBase : public TdxMeasurementAndDrawingStrategy {
 public:
  explicit TdxGdiPlusMeasurementAndDrawingStrategyBase(TdxDocumentModel* ADocumentModel);
  ~TdxGdiPlusMeasurementAndDrawingStrategyBase() override;

  // Nil until Initialize.
  IdxLayoutGraphics* MeasureGraphics() const;
  void Initialize() override;
  void OnLayoutUnitChanged() override;

 protected:
  // A new screen graphics object, switched to the layout unit.
  virtual std::unique_ptr<TdxGraphicsModifierAdapter> CreateMeasureGraphics();
  // The modifier goes before the graphics object it changed.
  void FreeMeasureGraphics();

 private:
  std::unique_ptr<TdxGraphicsModifierAdapter> FMeasureGraphics;
  std::unique_ptr<TdxGraphicsToLayoutUnitsModifier> FGraphicsModifier;
};

// Adds the graphics object whose device the measurer holds for its whole life. The measurer and
// the painters are made by the layout, which registers how (the model does not know its
// classes); without a registration Initialize raises the internal error.
class TdxGdiMeasurementAndDrawingStrategyBase : public TdxGdiPlusMeasurementAndDrawingStrategyBase {
 public:
  // The measurer on the device-context graphics and the measuring graphics, in that order.
  using TBoxMeasurerFactory = std::function<std::unique_ptr<TdxBoxMeasurer>(
      TdxDocumentModel& ADocumentModel, IdxLayoutGraphics& AHdcGraphics, IdxLayoutGraphics& AGraphics)>;
  // A painter on the canvas; the measurer is nil for a painter that draws nothing.
  using TPainterFactory =
      std::function<std::shared_ptr<TdxPainter>(platform::Canvas& ACanvas, TdxBoxMeasurer* AMeasurer)>;
  struct TFactories {
    TBoxMeasurerFactory BoxMeasurer;
    TPainterFactory Painter;
    TPainterFactory EmptyPainter;
  };
  // Registered once at program start, on the UI thread; empty factories unregister.
  static void RegisterFactories(TFactories AFactories);
  static const TFactories& Factories();

  explicit TdxGdiMeasurementAndDrawingStrategyBase(TdxDocumentModel* ADocumentModel);
  ~TdxGdiMeasurementAndDrawingStrategyBase() override;

  // Nil until Initialize.
  IdxLayoutGraphics* HdcMeasureGraphics() const;
  void Initialize() override;
  void OnLayoutUnitChanged() override;
  std::unique_ptr<TdxBoxMeasurer> CreateBoxMeasurer() override;

 private:
  IdxCachedHdcBoxMeasurer* CachedHdcMeasurer() const;

  std::unique_ptr<TdxGraphicsModifierAdapter> FHdcMeasureGraphics;
  std::unique_ptr<TdxGraphicsToLayoutUnitsModifier> FHdcGraphicsModifier;
};

// The strategy of a control on the screen: its painters draw.
class TdxGdiMeasurementAndDrawingStrategy : public TdxGdiMeasurementAndDrawingStrategyBase {
 public:
  using TdxGdiMeasurementAndDrawingStrategyBase::TdxGdiMeasurementAndDrawingStrategyBase;
  // Raises the internal error when no painter factory is registered.
  std::shared_ptr<TdxPainter> CreateDocumentPainter(platform::Canvas& ACanvas) override;
};

// The strategy of a document server without a window: it measures as the screen does, and its
// painters draw nothing.
class TdxServerGdiMeasurementAndDrawingStrategy : public TdxGdiMeasurementAndDrawingStrategyBase {
 public:
  using TdxGdiMeasurementAndDrawingStrategyBase::TdxGdiMeasurementAndDrawingStrategyBase;
  std::shared_ptr<TdxPainter> CreateDocumentPainter(platform::Canvas& ACanvas) override;
};
