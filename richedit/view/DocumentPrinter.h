#pragma once

#include <cstdint>
#include <memory>

#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/BoxMeasurer.h"

class TdxDocumentFormattingController;
class TdxDocumentLayout;
class TdxDocumentModel;
class TdxPage;
class TdxPageCollection;
class TdxParagraphFinalFormatter;
class TdxPieceTable;
class IdxSimpleDocumentLayoutExporter;

// Hands out one measurer and owns it, so that the measurer lives exactly as long as the layout
// that measures through it.
class TdxExplicitBoxMeasurerProvider : public IdxBoxMeasurerProvider {
 public:
  explicit TdxExplicitBoxMeasurerProvider(std::unique_ptr<TdxBoxMeasurer> AMeasurer)
      : FMeasurer(std::move(AMeasurer)) {}
  TdxBoxMeasurer* GetMeasurer() override { return FMeasurer.get(); }

 private:
  std::unique_ptr<TdxBoxMeasurer> FMeasurer;
};

// The measurer of a print run. It shares the measuring context it was made on: the run's
// controller gives its share back when the run ends, and the measurer, which the caller keeps
// with the layout, still measures on a live context afterwards (a page number's text, a
// character's bounds asked for later).
class TdxPrintBoxMeasurer : public TdxScreenBoxMeasurer {
 public:
  TdxPrintBoxMeasurer(TdxCustomDocumentModel* ADocumentModel, std::shared_ptr<TdxMeasuringGraphics> AGraphics)
      : TdxScreenBoxMeasurer(ADocumentModel, AGraphics.get()), FGraphicsOwner(std::move(AGraphics)) {}

 protected:
  // Rounded to the nearest unit: paper cuts no text at its box, and a width rounded up by half a
  // unit on average in every word and space adds up along a line and moves its breaks.
  int32_t TextBoxWidth(double AMeasuredWidth) const override;

 private:
  std::shared_ptr<TdxMeasuringGraphics> FGraphicsOwner;
};

// Brackets a formatting run with the context text is measured on.
class TdxDocumentPrinterController {
 public:
  virtual ~TdxDocumentPrinterController() = default;
  // The context the measurer may use; may be nil.
  virtual std::shared_ptr<TdxMeasuringGraphics> BeginFormat(TdxDocumentModel& ADocumentModel) = 0;
  virtual void EndFormat() = 0;
};

// Measures with the platform's text engine at the resolution of the document's layout unit.
class TdxPlatformDocumentPrinterController : public TdxDocumentPrinterController {
 public:
  std::shared_ptr<TdxMeasuringGraphics> BeginFormat(TdxDocumentModel& ADocumentModel) override;
  void EndFormat() override { FGraphics.reset(); }
  TdxMeasuringGraphics* Graphics() const { return FGraphics.get(); }

 private:
  std::shared_ptr<TdxMeasuringGraphics> FGraphics;  // alive between BeginFormat and EndFormat
};

// A finished layout with the formatting controller that made it: the controller owns what the
// pages point into (the floating-object and frame layouts), so the two go together, the
// controller first (the member order).
struct TdxPrintedDocumentLayout {
  std::unique_ptr<TdxDocumentLayout> Layout;
  std::unique_ptr<TdxDocumentFormattingController> Controller;
  TdxPrintedDocumentLayout();
  ~TdxPrintedDocumentLayout();
  TdxPrintedDocumentLayout(const TdxPrintedDocumentLayout&) = delete;
  TdxPrintedDocumentLayout& operator=(const TdxPrintedDocumentLayout&) = delete;
};

// Lays a document out once, without a view, and leaves the finished layout for its caller to
// take: created on the model, Format, TakeDocumentLayout, then freed. The layout owns the
// measurer it was made with, so the caller cannot keep one without the other.
class TdxDocumentPrinter {
 public:
  explicit TdxDocumentPrinter(TdxDocumentModel* ADocumentModel);
  virtual ~TdxDocumentPrinter();
  TdxDocumentPrinter(const TdxDocumentPrinter&) = delete;
  TdxDocumentPrinter& operator=(const TdxDocumentPrinter&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // Nil before the first run.
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }
  TdxBoxMeasurer* Measurer() const { return FMeasurer; }
  // The pages of the last run; nil before the first.
  TdxPageCollection* Pages() const;
  virtual TdxPieceTable* PieceTable() const;
  int32_t FrameParagraphIndex() const { return FFrameParagraphIndex; }
  void SetFrameParagraphIndex(int32_t AValue) { FFrameParagraphIndex = AValue; }

  // Formats the whole piece table with a context of the printer controller; the controller's
  // run is ended on every way out. A failure leaves no layout to take.
  void Format();
  // The layout of the last run, with its measurer and controller; nil before a run. The printer
  // keeps none afterwards.
  std::unique_ptr<TdxPrintedDocumentLayout> TakeDocumentLayout();
  // Each page, in order, exports itself to the exporter.
  virtual void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter);

 protected:
  virtual TdxPage* GetPageNumberSource() const { return nullptr; }
  virtual void PrepareFormatting() {}
  virtual std::unique_ptr<TdxDocumentLayout> CreateDocumentLayout(std::unique_ptr<TdxBoxMeasurer> AMeasurer);
  virtual std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout* ALayout) = 0;
  virtual std::unique_ptr<TdxDocumentPrinterController> CreateDocumentPrinterController() = 0;
  virtual std::unique_ptr<TdxBoxMeasurer> CreateMeasurer(std::shared_ptr<TdxMeasuringGraphics> AGraphics) = 0;
  // Lays out from the first paragraph to the end, or until AMaxHeight; answers the bottom reached.
  virtual int32_t PerformPrimaryFormat(int32_t AMaxHeight);
  virtual void PerformFinalFormat();
  virtual void ApplyFinalFormatter(TdxParagraphFinalFormatter& AFormatter);
  int32_t FormatCore(std::shared_ptr<TdxMeasuringGraphics> AGraphics, int32_t AMaxHeight);
  TdxDocumentFormattingController* Controller() const { return FController.get(); }

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
  TdxBoxMeasurer* FMeasurer = nullptr;  // owned by the layout's measurer provider
  std::unique_ptr<TdxDocumentFormattingController> FController;
  int32_t FFrameParagraphIndex = -1;
};

// The main body of a whole document in print-layout pages, with their headers and footers.
class TdxBrickDocumentPrinter : public TdxDocumentPrinter {
 public:
  using TdxDocumentPrinter::TdxDocumentPrinter;

 protected:
  std::unique_ptr<TdxDocumentFormattingController> CreateDocumentFormattingController(
      TdxDocumentLayout* ALayout) override;
  std::unique_ptr<TdxDocumentPrinterController> CreateDocumentPrinterController() override;
  std::unique_ptr<TdxBoxMeasurer> CreateMeasurer(std::shared_ptr<TdxMeasuringGraphics> AGraphics) override;
};
