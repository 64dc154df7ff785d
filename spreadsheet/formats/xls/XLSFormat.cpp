/*
 * Describes the binary workbook and template formats to the format registry: how a stream is
 * recognised, which settings, reader and writer serve it and what its description says. The
 * template class inherits all but its description and extension.
 */
#include "spreadsheet/formats/xls/XLSFormat.h"

#include <mutex>

#include "platform/core/Localizer.h"
#include "platform/core/OLEDocument.h"
#include "spreadsheet/formats/xls/XLSReader.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formats/xls/XLSWriter.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

bool TdxSpreadSheetXLSFormat::CanReadFromStream(platform::Stream& AStream) const {
  try {
    return TdxOLEDocument::IsOLEDocumentStream(AStream);
  } catch (const std::exception&) {
    // A stream that cannot be examined counts as not being of this format, so probing several
    // formats in turn goes on.
    return false;
  }
}

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetXLSFormat::CreateFormatSettings() const {
  return std::make_unique<TdxSpreadSheetFormatSettings>();
}

String TdxSpreadSheetXLSFormat::GetDescription() const {
  RegisterSpreadSheetXLSTexts();
  return platform::GetResourceString(sdxXLSFormatDescription);
}

String TdxSpreadSheetXLTFormat::GetDescription() const {
  RegisterSpreadSheetXLSTexts();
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
  // Registration runs once even when several threads call at the same time; the others wait until
  // both formats are in.
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetXLTFormat>()->Register();
  });
}
