#include "spreadsheet/formats/XLSXFormat.h"

#include <mutex>

#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/XLSXTexts.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/model/CoreTexts.h"

const platform::ResourceString sdxErrorInvalidRowIndex{"sdxErrorInvalidRowIndex",
                                                       u"The \"%s\" row index is invalid"};
const platform::ResourceString sdxXLSXFormatDescription{"sdxXLSXFormatDescription", u"Workbook"};
const platform::ResourceString sdxXLTXFormatDescription{"sdxXLTXFormatDescription", u"Workbook Template"};

void RegisterSpreadSheetXLSXTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(u"dxSpreadSheetXLSX", {&sdxErrorInvalidRowIndex, &sdxXLSXFormatDescription,
                                                     &sdxXLTXFormatDescription});
    localizer.AddTranslation(1049, sdxErrorInvalidRowIndex.Identifier, u"Недопустимый индекс строки \"%s\"");
    localizer.AddTranslation(1049, sdxXLSXFormatDescription.Identifier, u"Книга");
    localizer.AddTranslation(1049, sdxXLTXFormatDescription.Identifier, u"Шаблон книги");
  });
}

namespace {

// An encrypted package is a compound file; its signature.
bool IsCompoundFile(platform::Stream& AStream) {
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  uint8_t head[8] = {};
  const int64_t position = AStream.Position();
  const int64_t got = AStream.Read(head, sizeof head);
  AStream.SetPosition(position);
  return got == 8 && std::equal(std::begin(head), std::end(head), std::begin(signature));
}

}  // namespace

bool TdxSpreadSheetXLSXFormat::CanReadFromStream(platform::Stream& AStream) const {
  const int64_t position = AStream.Position();
  bool result = false;
  try {
    if (IsCompoundFile(AStream)) {
      result = true;
    } else {
      TdxSpreadSheetXLSXReader reader(nullptr, AStream);
      reader.IgnoreMessages = {TdxSpreadSheetMessageType::ssmtError, TdxSpreadSheetMessageType::ssmtWarning,
                               TdxSpreadSheetMessageType::ssmtHint};
      String name;
      result = reader.GetWorkbookFileName(name);
    }
  } catch (const std::exception&) {
    result = false;
  }
  AStream.SetPosition(position);
  return result;
}

std::unique_ptr<TdxSpreadSheetCustomReader> TdxSpreadSheetXLSXFormat::CreateReader(
    TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream) const {
  // Encrypted packages need the package decryption, which this reader does not have yet: the
  // file is refused, and the open workbook stays as it was.
  if (IsCompoundFile(AStream))
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
  return std::make_unique<TdxSpreadSheetXLSXReader>(ASpreadSheet, AStream);
}

String TdxSpreadSheetXLSXFormat::GetDescription() const {
  RegisterSpreadSheetXLSXTexts();
  return platform::GetResourceString(sdxXLSXFormatDescription);
}

String TdxSpreadSheetXLTXFormat::GetDescription() const {
  RegisterSpreadSheetXLSXTexts();
  return platform::GetResourceString(sdxXLTXFormatDescription);
}

TdxSpreadSheetCustomReaderClass TdxSpreadSheetXLSXFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetXLSXReader>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXLSXFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXLSXWriter>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXLTXFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXLTXWriter>;
}

void dxSpreadSheetRegisterXLSXFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetXLTXFormat>()->Register();
  });
}
