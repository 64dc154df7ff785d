#pragma once

#include <memory>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditPrinter.h"

// The program's printer, whose copy of the document is measured as the tests' layouts are: with
// the fixed fonts, by the fixed-width measurer, without a printing device.
class TdxFixedWidthRichEditPrinter : public TdxRichEditPrinter {
 public:
  TdxFixedWidthRichEditPrinter(TdxDocumentModel* ADocumentModel, std::shared_ptr<TdxFixedFontCache> AFonts)
      : TdxRichEditPrinter(ADocumentModel), FFonts(std::move(AFonts)) {}

 protected:
  void InitializeExportDocumentModel(TdxDocumentModel& ACopy) override {
    TdxRichEditPrinter::InitializeExportDocumentModel(ACopy);
    ACopy.SetFontCache(FFonts);
  }
  std::unique_ptr<TdxDocumentPrinter> CreateDocumentPrinter(TdxDocumentModel* ACopy) override {
    return std::make_unique<TPrinter>(ACopy, FFonts->Fixed().CharWidth);
  }

 private:
  class TPrinter : public TdxBrickDocumentPrinter {
   public:
    TPrinter(TdxDocumentModel* ACopy, int32_t ACharWidth)
        : TdxBrickDocumentPrinter(ACopy), FCharWidth(ACharWidth) {}

   protected:
    std::unique_ptr<TdxDocumentPrinterController> CreateDocumentPrinterController() override {
      return nullptr;
    }
    std::unique_ptr<TdxBoxMeasurer> CreateMeasurer(std::shared_ptr<TdxMeasuringGraphics>) override {
      return std::make_unique<TdxFixedWidthBoxMeasurer>(DocumentModel(), FCharWidth);
    }

   private:
    int32_t FCharWidth;
  };

  std::shared_ptr<TdxFixedFontCache> FFonts;
};
