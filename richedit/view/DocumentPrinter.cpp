/*
 * Lays a document out once, with no view on screen, and hands the result to the caller. Format
 * gets a measuring context and passes it to FormatCore, which makes the measurer, the layout that
 * owns it and the formatting controller, in that order. Primary formatting then fills the pages
 * and final formatting works on those pages. The layout, the controller and the raw measurer
 * pointer form one state: they are emptied together before a run, after a failed one and when the
 * layout is taken.
 */
#include "richedit/view/DocumentPrinter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/TryFinally.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/PrintLayoutViewControllers.h"

std::shared_ptr<TdxMeasuringGraphics> TdxPlatformDocumentPrinterController::BeginFormat(
    TdxDocumentModel& ADocumentModel) {
  // A new run replaces only the share held here, so a measurer from an earlier run keeps the
  // context it was made on.
  FGraphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(ADocumentModel)));
  return FGraphics;
}

// Halves round away from zero, so 10.4 gives 10 and 10.5 gives 11. The clamp comes before the cast
// because converting a double outside the range of int32_t is undefined; a negative width becomes
// 0.
int32_t TdxPrintBoxMeasurer::TextBoxWidth(double AMeasuredWidth) const {
  return static_cast<int32_t>(
      std::clamp<double>(std::round(AMeasuredWidth), 0, std::numeric_limits<int32_t>::max()));
}

TdxDocumentPrinter::TdxDocumentPrinter(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInternalError();
}

TdxDocumentPrinter::~TdxDocumentPrinter() {
  // The controller goes before the layout it formatted.
  FController.reset();
}

// The pages live in the formatting controller, not in the layout, so this is nil again once
// TakeDocumentLayout has moved the controller out.
TdxPageCollection* TdxDocumentPrinter::Pages() const {
  if (!FController || FController->PageController() == nullptr) return nullptr;
  return &FController->PageController()->Pages();
}

TdxPieceTable* TdxDocumentPrinter::PieceTable() const {
  return static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
}

std::unique_ptr<TdxDocumentLayout> TdxDocumentPrinter::CreateDocumentLayout(
    std::unique_ptr<TdxBoxMeasurer> AMeasurer) {
  return std::make_unique<TdxDocumentLayout>(
      FDocumentModel, std::make_shared<TdxExplicitBoxMeasurerProvider>(std::move(AMeasurer)));
}

void TdxDocumentPrinter::Format() {
  std::unique_ptr<TdxDocumentPrinterController> controller = CreateDocumentPrinterController();
  std::shared_ptr<TdxMeasuringGraphics> graphics =
      controller ? controller->BeginFormat(*FDocumentModel) : nullptr;
  // The context may be nil here, when there is no printer controller or it offers none;
  // CreateMeasurer has to cope with that.
  platform::TryFinally([&] { FormatCore(std::move(graphics), std::numeric_limits<int32_t>::max()); },
                       [&] {
                         if (controller) controller->EndFormat();
                       });
}

int32_t TdxDocumentPrinter::FormatCore(std::shared_ptr<TdxMeasuringGraphics> AGraphics, int32_t AMaxHeight) {
  // The controller was built on the layout, so it is freed first; the measurer dies with the
  // layout, and its raw pointer must not outlive it.
  FController.reset();
  FDocumentLayout.reset();
  FMeasurer = nullptr;
  // Text is measured in the layout unit's resolution: a document without fonts gets them here.
  if (FDocumentModel->FontCache() == nullptr)
    FDocumentModel->SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(*FDocumentModel)));
  std::unique_ptr<TdxBoxMeasurer> measurer = CreateMeasurer(std::move(AGraphics));
  if (!measurer) TdxRichEditExceptions::RaiseInternalError();
  measurer->SetPieceTable(PieceTable());
  // Taken before the move below, which leaves the local pointer empty.
  FMeasurer = measurer.get();
  FDocumentLayout = CreateDocumentLayout(std::move(measurer));
  int32_t bottom = 0;
  try {
    // Needs the layout above to exist. PrepareFormatting follows it, so an override already finds
    // both the layout and the controller in place.
    FController = CreateDocumentFormattingController(FDocumentLayout.get());
    PrepareFormatting();
    bottom = PerformPrimaryFormat(AMaxHeight);
    PerformFinalFormat();
  } catch (...) {
    // A failed run leaves nothing to take.
    FController.reset();
    FDocumentLayout.reset();
    FMeasurer = nullptr;
    throw;
  }
  return std::min(bottom, AMaxHeight);
}

int32_t TdxDocumentPrinter::PerformPrimaryFormat(int32_t AMaxHeight) {
  TdxPieceTable* table = PieceTable();
  // Boxes the paragraphs keep belong to the layouts of the views: this run measures its own, and
  // the views measure theirs again when they next format.
  const auto resetParagraphs = [table] {
    for (int32_t i = 0; i < table->Paragraphs()->Count(); ++i)
      table->Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
    table->ResetParagraphs();
  };
  resetParagraphs();
  int32_t bottom = 0;
  // The paragraphs are reset on the way out even when formatting throws, so no box measured by
  // this run stays behind in the model. The formatter is local to the first lambda and is gone
  // before that reset.
  platform::TryFinally(
      [&] {
        TdxDocumentFormatter formatter(FController.get());
        formatter.FormatToEnd();
        TdxPageCollection* pages = Pages();
        // Without pages the bottom stays 0.
        if (pages != nullptr && pages->Count() > 0) bottom = pages->Last()->Bounds().Bottom;
      },
      resetParagraphs);
  return std::min(bottom, AMaxHeight);
}

void TdxDocumentPrinter::PerformFinalFormat() {
  TdxParagraphFinalFormatter formatter(FDocumentLayout.get());
  formatter.SetPieceTable(PieceTable());
  ApplyFinalFormatter(formatter);
}

// A separate step so that a descendant can change which pages are formatted without repeating the
// setup of the formatter.
void TdxDocumentPrinter::ApplyFinalFormatter(TdxParagraphFinalFormatter& AFormatter) {
  if (TdxPageCollection* pages = Pages()) AFormatter.FormatPages(*pages);
}

void TdxDocumentPrinter::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  TdxPageCollection* pages = Pages();
  if (pages == nullptr) return;
  for (int32_t i = 0; i < pages->Count(); ++i) (*pages)[i]->ExportTo(AExporter);
}

// Defined here, where the layout and the controller are complete types, as the deleters of the
// unique pointers require.
TdxPrintedDocumentLayout::TdxPrintedDocumentLayout() = default;
TdxPrintedDocumentLayout::~TdxPrintedDocumentLayout() = default;

// Moves the layout out with its controller, so a second call without a new run answers nil, and
// Pages and ExportTo then find nothing.
std::unique_ptr<TdxPrintedDocumentLayout> TdxDocumentPrinter::TakeDocumentLayout() {
  if (!FDocumentLayout) return nullptr;
  auto result = std::make_unique<TdxPrintedDocumentLayout>();
  result->Controller = std::move(FController);
  result->Layout = std::move(FDocumentLayout);
  FMeasurer = nullptr;
  return result;
}

std::unique_ptr<TdxDocumentFormattingController> TdxBrickDocumentPrinter::CreateDocumentFormattingController(
    TdxDocumentLayout* ALayout) {
  auto controller = std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(ALayout, PieceTable());
  // The printed copy does not change while it is laid out.
  if (auto* pages = dynamic_cast<TdxPrintLayoutViewPageController*>(controller->PageController()))
    pages->SetReusesHeadersAndFooters(true);
  return controller;
}

std::unique_ptr<TdxDocumentPrinterController> TdxBrickDocumentPrinter::CreateDocumentPrinterController() {
  return std::make_unique<TdxPlatformDocumentPrinterController>();
}

std::unique_ptr<TdxBoxMeasurer> TdxBrickDocumentPrinter::CreateMeasurer(
    std::shared_ptr<TdxMeasuringGraphics> AGraphics) {
  // Without a shared context the measurer gets one of its own and is then its only owner.
  if (!AGraphics)
    AGraphics = std::make_shared<TdxMeasuringGraphics>(
        std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(*DocumentModel())));
  return std::make_unique<TdxPrintBoxMeasurer>(DocumentModel(), std::move(AGraphics));
}
