#pragma once

// Our PDF of a document file, made as the conversion tool makes it: the document's own fonts
// measured at the layout unit's resolution, fields and layout services, the print layout
// exported page by page. What the comparisons with LibreOffice's PDFs share.

#include <filesystem>
#include <memory>

#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace ourpdf {

inline std::shared_ptr<IdxBoxMeasurerProvider> CreateMeasurerProvider(TdxDocumentModel& AModel) {
  auto graphics = std::make_shared<TdxMeasuringGraphics>(
      std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel)));
  return std::make_shared<TdxExplicitBoxMeasurerProvider>(
      std::make_unique<TdxPrintBoxMeasurer>(&AModel, std::move(graphics)));
}

inline void PrintOurs(const std::filesystem::path& AFile, const std::filesystem::path& APdf) {
  TdxDocumentModel model;
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  AddDocumentFormatServices(model);
  AddFieldServices(model);
  AddLayoutServices(model, CreateMeasurerProvider);
  LoadDocumentFromFile(model, platform::FromUtf8(AFile.string()));
  ExportDocumentToPdfFile(model, platform::FromUtf8(APdf.string()));
}

}  // namespace ourpdf
