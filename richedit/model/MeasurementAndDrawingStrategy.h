#pragma once

#include <memory>

class TdxBoxMeasurer;
class TdxDocumentModel;
class TdxPainter;
namespace platform {
class TdxGraphics;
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
  // The painter is shared with the paint that uses it; its class belongs to the view.
  virtual std::shared_ptr<TdxPainter> CreateDocumentPainter(platform::TdxGraphics& AGraphics) = 0;
  // Sizes measured in the old layout unit are stale.
  virtual void OnLayoutUnitChanged();

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxBoxMeasurer> FMeasurer;
};
