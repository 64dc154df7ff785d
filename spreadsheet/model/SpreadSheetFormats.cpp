#include "spreadsheet/model/SpreadSheetFormats.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

// --- TdxSpreadSheetCustomFormat ---------------------------------------------------------

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetCustomFormat::CreateFormatSettings() const {
  return nullptr;
}

std::unique_ptr<TdxSpreadSheetCustomReader> TdxSpreadSheetCustomFormat::CreateReader(
    TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream) const {
  TdxSpreadSheetCustomReaderClass reader = GetReader();
  if (reader == nullptr)
    throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));
  return reader(ASpreadSheet, AStream);
}

std::unique_ptr<TdxSpreadSheetCustomWriter> TdxSpreadSheetCustomFormat::CreateWriter(
    TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream) const {
  TdxSpreadSheetCustomWriterClass writer = GetWriter();
  if (writer == nullptr)
    throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));
  return writer(ASpreadSheet, AStream);
}

void TdxSpreadSheetCustomFormat::Register() const { dxSpreadSheetFormatsRepository().Register(this); }

void TdxSpreadSheetCustomFormat::Unregister() const {
  if (TdxSpreadSheetFormatsRepository* repository = dxSpreadSheetFormatsRepositoryIfExists())
    repository->Unregister(this);
}

// --- TdxSpreadSheetFormatsRepository ----------------------------------------------------

namespace {

// Formats register from static initialisers of their modules and may unregister from static
// destructors; the holder tells them whether the registry still exists at that point.
bool gRepositoryGone = false;

struct RepositoryHolder {
  std::unique_ptr<TdxSpreadSheetFormatsRepository> Repository;
  ~RepositoryHolder() {
    Repository.reset();
    gRepositoryGone = true;
  }
};

RepositoryHolder& Holder() {
  static RepositoryHolder holder;
  return holder;
}

}  // namespace

TdxSpreadSheetFormatsRepository& dxSpreadSheetFormatsRepository() {
  if (gRepositoryGone) throw platform::InvalidOperationException(u"The format registry is gone");
  RepositoryHolder& holder = Holder();
  if (!holder.Repository) holder.Repository = std::make_unique<TdxSpreadSheetFormatsRepository>();
  return *holder.Repository;
}

TdxSpreadSheetFormatsRepository* dxSpreadSheetFormatsRepositoryIfExists() {
  if (gRepositoryGone) return nullptr;
  return Holder().Repository.get();
}

void TdxSpreadSheetFormatsRepository::Register(TdxSpreadSheetCustomFormatClass AFormat) {
  if (AFormat != nullptr) FList.push_back(AFormat);
}

void TdxSpreadSheetFormatsRepository::Unregister(TdxSpreadSheetCustomFormatClass AFormat) {
  auto it = std::find(FList.begin(), FList.end(), AFormat);
  if (it != FList.end()) FList.erase(it);
}

TdxSpreadSheetCustomFormatClass TdxSpreadSheetFormatsRepository::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::ArgumentOutOfRangeException(platform::Format(u"Argument out of range: %d", {AIndex}));
  return FList[static_cast<size_t>(AIndex)];
}

bool TdxSpreadSheetFormatsRepository::Find(const String& AFileName,
                                           TdxSpreadSheetCustomFormatClass& AFormat) const {
  AFormat = nullptr;
  const String ext = dxSpreadSheetExtractFileExt(AFileName);
  if (ext.empty()) return false;
  for (TdxSpreadSheetCustomFormatClass format : FList)
    if (platform::text::SameText(format->GetExt(), ext)) {
      AFormat = format;
      return true;
    }
  return false;
}

String TdxSpreadSheetFormatsRepository::GetOpenDialogFilter() const {
  RegisterSpreadSheetCoreTexts();
  String filter;
  String extensions;
  for (TdxSpreadSheetCustomFormatClass format : FList) {
    if (format->GetReader() == nullptr || format->GetDescription().empty()) continue;
    filter += platform::Format(u"%0:s (*%1:s)|*%1:s|", {format->GetDescription(), format->GetExt()});
    extensions += u"*" + format->GetExt() + u";";
  }
  return platform::GetResourceString(sdxFileDialogAllSupported) + u"|" + extensions + u"|" + filter;
}

String TdxSpreadSheetFormatsRepository::GetSaveDialogFilter() const {
  String filter;
  for (TdxSpreadSheetCustomFormatClass format : FList) {
    if (format->GetWriter() == nullptr || format->GetDescription().empty()) continue;
    filter += platform::Format(u"%0:s (*%1:s)|*%1:s|", {format->GetDescription(), format->GetExt()});
  }
  return filter;
}

String dxSpreadSheetExtractFileExt(const String& AFileName) {
  const size_t separator = AFileName.find_last_of(u"/\\");
  const size_t dot = AFileName.rfind(u'.');
  if (dot == String::npos || (separator != String::npos && dot < separator)) return String();
  return AFileName.substr(dot);
}
