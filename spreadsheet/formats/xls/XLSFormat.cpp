#include "spreadsheet/formats/xls/XLSFormat.h"

#include <mutex>

#include "platform/core/Localizer.h"
#include "platform/core/OLEDocument.h"
#include "spreadsheet/formats/xls/XLSReader.h"
#include "spreadsheet/formats/xls/XLSWriter.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

namespace {

const platform::ResourceString sdxXLSFormatDescription{"sdxXLSFormatDescription", u"Binary Workbook"};
const platform::ResourceString sdxXLTFormatDescription{"sdxXLTFormatDescription",
                                                       u"Binary Workbook Template"};

void RegisterDescriptions() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(u"dxSpreadSheetXLSFormats",
                              {&sdxXLSFormatDescription, &sdxXLTFormatDescription});
    localizer.AddTranslation(1049, sdxXLSFormatDescription.Identifier, u"Двоичная книга");
    localizer.AddTranslation(1049, sdxXLTFormatDescription.Identifier, u"Шаблон двоичной книги");
  });
}

}  // namespace

bool TdxSpreadSheetXLSFormat::CanReadFromStream(platform::Stream& AStream) const {
  try {
    return TdxOLEDocument::IsOLEDocumentStream(AStream);
  } catch (const std::exception&) {
    return false;
  }
}

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetXLSFormat::CreateFormatSettings() const {
  return std::make_unique<TdxSpreadSheetFormatSettings>();
}

String TdxSpreadSheetXLSFormat::GetDescription() const {
  RegisterDescriptions();
  return platform::GetResourceString(sdxXLSFormatDescription);
}

String TdxSpreadSheetXLTFormat::GetDescription() const {
  RegisterDescriptions();
  return platform::GetResourceString(sdxXLTFormatDescription);
}

TdxSpreadSheetCustomReaderClass TdxSpreadSheetXLSFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetXLSReader>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXLSFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXLSWriter>;
}

void dxSpreadSheetRegisterXLSFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetXLTFormat>()->Register();
  });
}
