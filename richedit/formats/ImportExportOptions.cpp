#include "richedit/formats/ImportExportOptions.h"

#include "richedit/model/document/DocumentModel.h"

void TdxDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  const auto* source = dynamic_cast<const TdxDocumentImporterOptions*>(&ASource);
  if (source == nullptr) return;
  FSourceUri = source->FSourceUri;
  FEncoding = source->FEncoding;
  FUpdateField.CopyFrom(source->FUpdateField);
}

TdxFieldUpdateOnLoadOptions TdxUpdateFieldOptions::GetNativeOptions() const {
  return TdxFieldUpdateOnLoadOptions(FDate, FTime);
}

TdxFieldUpdateOnLoadOptions FieldUpdateOnLoadOptions(const IdxImporterOptions* AOptions) {
  if (const auto* options = dynamic_cast<const TdxDocumentImporterOptions*>(AOptions))
    return options->UpdateField().GetNativeOptions();
  return TdxUpdateFieldOptions().GetNativeOptions();
}

void TdxDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  const auto* source = dynamic_cast<const TdxDocumentExporterOptions*>(&ASource);
  if (source == nullptr) return;
  FTargetUri = source->FTargetUri;
  FEncoding = source->FEncoding;
}

void TdxPlainTextDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  TdxDocumentImporterOptions::CopyFrom(ASource);
  if (const auto* source = dynamic_cast<const TdxPlainTextDocumentImporterOptions*>(&ASource))
    FAutoDetectEncoding = source->FAutoDetectEncoding;
}

bool TdxPlainTextDocumentImporterOptions::IsDefaultEncoding() const {
  return platform::text::ResolveCodePage(Encoding()) == platform::text::SystemAnsiCodePage();
}

void TdxPlainTextDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  if (const auto* source = dynamic_cast<const TdxPlainTextDocumentExporterOptions*>(&ASource)) {
    *this = *source;
    return;
  }
  TdxDocumentExporterOptions::CopyFrom(ASource);
}
