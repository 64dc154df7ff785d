#include "richedit/formats/ImportExportOptions.h"

#include "richedit/model/document/DocumentModel.h"

void TdxDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  const auto* source = dynamic_cast<const TdxDocumentImporterOptions*>(&ASource);
  if (source == nullptr) return;
  FSourceUri = source->FSourceUri;
  FEncoding = source->FEncoding;
  FUpdateField.CopyFrom(source->FUpdateField);
  FLineBreakSubstitute = source->FLineBreakSubstitute;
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

void TdxHtmlDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  TdxDocumentImporterOptions::CopyFrom(ASource);
  const auto* source = dynamic_cast<const TdxHtmlDocumentImporterOptions*>(&ASource);
  if (source == nullptr) return;
  FDefaultAsyncImageLoading = source->FDefaultAsyncImageLoading;
  FAsyncImageLoading = source->FAsyncImageLoading;
  FAutoDetectEncoding = source->FAutoDetectEncoding;
  FIgnoreMetaCharset = source->FIgnoreMetaCharset;
  FDefaultTableCellSpacing = source->FDefaultTableCellSpacing;
  FDefaultTableCellMargin = source->FDefaultTableCellMargin;
  FReplaceSpaceWithNonBreakingSpaceInsidePre = source->FReplaceSpaceWithNonBreakingSpaceInsidePre;
  FIgnoreFloatProperty = source->FIgnoreFloatProperty;
}

void TdxHtmlDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  TdxDocumentExporterOptions::CopyFrom(ASource);
  const auto* source = dynamic_cast<const TdxHtmlDocumentExporterOptions*>(&ASource);
  if (source == nullptr) return;
  FHtmlNumberingListExportFormat = source->FHtmlNumberingListExportFormat;
  FCssPropertiesExportType = source->FCssPropertiesExportType;
  FExportRootTag = source->FExportRootTag;
  FUriExportType = source->FUriExportType;
  FEmbedImages = source->FEmbedImages;
  FTabMarker = source->FTabMarker;
  FFontUnit = source->FFontUnit;
  FUnderlineTocHyperlinks = source->FUnderlineTocHyperlinks;
  FOverrideImageResolution = source->FOverrideImageResolution;
  FFootNoteNumberStringFormat = source->FFootNoteNumberStringFormat;
  FEndNoteNumberStringFormat = source->FEndNoteNumberStringFormat;
  FDisposeConvertedImagesImmediately = source->FDisposeConvertedImagesImmediately;
  FDefaultCharacterPropertiesExportToCss = source->FDefaultCharacterPropertiesExportToCss;
  FExportImageSize = source->FExportImageSize;
  FKeepExternalImageSize = source->FKeepExternalImageSize;
  FUseHtml5 = source->FUseHtml5;
  FIgnoreParagraphOutlineLevel = source->FIgnoreParagraphOutlineLevel;
  FScaleEmbeddedImages = source->FScaleEmbeddedImages;
}

void TdxDocDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  TdxDocumentImporterOptions::CopyFrom(ASource);
  const auto* source = dynamic_cast<const TdxDocDocumentImporterOptions*>(&ASource);
  if (source == nullptr) return;
  FIgnoreDeletedText = source->FIgnoreDeletedText;
  FKeepBookmarksForRemovedRanges = source->FKeepBookmarksForRemovedRanges;
  FKeepPermissionsForRemovedRanges = source->FKeepPermissionsForRemovedRanges;
}

void TdxDocDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  TdxDocumentExporterOptions::CopyFrom(ASource);
  if (const auto* source = dynamic_cast<const TdxDocDocumentExporterOptions*>(&ASource))
    FCompatibility.CopyFrom(source->FCompatibility);
}
