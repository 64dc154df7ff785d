#include "spreadsheet/formats/ODSFormat.h"

#include <mutex>

#include "spreadsheet/formats/ODSReader.h"

namespace dxods {

const platform::ResourceString sdxODSFormatDescription{"sdxODSFormatDescription",
                                                       u"OpenDocument SpreadSheet"};
const platform::ResourceString sdxOTSFormatDescription{"sdxOTSFormatDescription",
                                                       u"OpenDocument SpreadSheet Template"};

void RegisterSpreadSheetODSTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::Localizer::Instance().RegisterProduct(u"dxSpreadSheetODS",
                                                    {&sdxODSFormatDescription, &sdxOTSFormatDescription});
  });
}

}  // namespace dxods

TdxSpreadSheetODSFormatSettings::TdxSpreadSheetODSFormatSettings()
    : TdxSpreadSheetFormatSettings(NoUpdate{}) {
  UpdateSettings();
}

void TdxSpreadSheetODSFormatSettings::UpdateSettings() {
  TdxSpreadSheetFormatSettings::UpdateSettings();
  ArraySeparator = u':';
  SetListSeparator(u';');
  SetDecimalSeparator(u'.');
  UpdateBreakChars();
}

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetODSFormat::CreateFormatSettings() const {
  return std::make_unique<TdxSpreadSheetODSFormatSettings>();
}

bool TdxSpreadSheetODSFormat::CanReadFromStream(platform::Stream& AStream) const {
  const int64_t position = AStream.Position();
  bool result = false;
  try {
    TdxSpreadSheetODSReader reader(nullptr, AStream);
    result = reader.CheckMimeType();
  } catch (const EdxSpreadSheetPackageLimitError&) {
    result = true;  // a package, too large to be read: the reader says so
  } catch (const std::exception&) {
    result = false;
  }
  AStream.SetPosition(position);
  return result;
}

String TdxSpreadSheetODSFormat::GetDescription() const {
  dxods::RegisterSpreadSheetODSTexts();
  return platform::GetResourceString(dxods::sdxODSFormatDescription);
}

String TdxSpreadSheetOTSFormat::GetDescription() const {
  dxods::RegisterSpreadSheetODSTexts();
  return platform::GetResourceString(dxods::sdxOTSFormatDescription);
}

TdxSpreadSheetCustomReaderClass TdxSpreadSheetODSFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetODSReader>;
}

void dxSpreadSheetRegisterODSFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetODSFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetOTSFormat>()->Register();
  });
}
