#include "richedit/formats/ImportExportOptions.h"

#include "richedit/model/document/DocumentModel.h"

void TdxDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  const auto* source = dynamic_cast<const TdxDocumentImporterOptions*>(&ASource);
  if (source == nullptr) return;
  InUpdate([&] {
    FSourceUri = source->FSourceUri;
    SetEncoding(source->FEncoding);
    FUpdateField.CopyFrom(source->FUpdateField);
    FLineBreakSubstitute = source->FLineBreakSubstitute;
  });
}

void TdxDocumentImporterOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const IdxImporterOptions*>(ASource)) CopyFrom(*source);
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxDocumentImporterOptions::DoReset() {
  WriteEncoding(platform::text::CP_ACP);
  FSourceUri.clear();
  FUpdateField.Reset();
  FLineBreakSubstitute = TdxLineBreakSubstitute::None;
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
  InUpdate([&] {
    FTargetUri = source->FTargetUri;
    SetEncoding(source->FEncoding);
  });
}

void TdxDocumentExporterOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  // Unlike a reader's group, a writer's group keeps its values for an empty source.
  if (const auto* source = dynamic_cast<const IdxExporterOptions*>(ASource))
    InUpdate([&] { CopyFrom(*source); });
}

void TdxDocumentExporterOptions::DoReset() {
  WriteEncoding(platform::text::CP_ACP);
  FTargetUri.clear();
}

void TdxPlainTextDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentImporterOptions::CopyFrom(ASource);
    if (const auto* source = dynamic_cast<const TdxPlainTextDocumentImporterOptions*>(&ASource))
      SetAutoDetectEncoding(source->FAutoDetectEncoding);
  });
}

void TdxPlainTextDocumentImporterOptions::DoReset() {
  const int32_t encoding = Encoding();
  TdxDocumentImporterOptions::DoReset();
  WriteEncoding(encoding);
  SetEncoding(platform::text::CP_ACP);
  SetAutoDetectEncoding(true);
}

bool TdxPlainTextDocumentImporterOptions::IsDefaultEncoding() const {
  return platform::text::ResolveCodePage(Encoding()) == platform::text::SystemAnsiCodePage();
}

void TdxPlainTextDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentExporterOptions::CopyFrom(ASource);
    const auto* source = dynamic_cast<const TdxPlainTextDocumentExporterOptions*>(&ASource);
    if (source == nullptr) return;
    FWriteEncodingPreamble = source->FWriteEncodingPreamble;
    FSeparateTableCells = source->FSeparateTableCells;
    SetExportBulletsAndNumbering(source->FExportBulletsAndNumbering);
    SetExportFinalParagraphMark(source->FExportFinalParagraphMark);
    SetExportHiddenText(source->FExportHiddenText);
    SetFieldCodeStartMarker(source->FFieldCodeStartMarker);
    SetFieldCodeEndMarker(source->FFieldCodeEndMarker);
    SetFieldResultEndMarker(source->FFieldResultEndMarker);
    SetFootNoteNumberStringFormat(source->FFootNoteNumberStringFormat);
    SetEndNoteNumberStringFormat(source->FEndNoteNumberStringFormat);
    SetFootNoteSeparator(source->FFootNoteSeparator);
    FEndNoteSeparator = source->FEndNoteSeparator;
  });
}

void TdxPlainTextDocumentExporterOptions::DoReset() {
  const int32_t encoding = Encoding();
  TdxDocumentExporterOptions::DoReset();
  WriteEncoding(encoding);
  SetEncoding(platform::text::CP_ACP);
  SetExportBulletsAndNumbering(true);
  SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
  SetExportHiddenText(false);
  SetFieldCodeStartMarker(String());
  SetFieldCodeEndMarker(String());
  SetFieldResultEndMarker(String());
  SetFootNoteNumberStringFormat(String());
  SetEndNoteNumberStringFormat(String());
  SetFootNoteSeparator(String());
  FEndNoteSeparator.clear();
  FWriteEncodingPreamble = true;
  FSeparateTableCells = false;
}

void TdxHtmlDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentImporterOptions::CopyFrom(ASource);
    const auto* source = dynamic_cast<const TdxHtmlDocumentImporterOptions*>(&ASource);
    if (source == nullptr) return;
    FDefaultAsyncImageLoading = source->FDefaultAsyncImageLoading;
    SetAsyncImageLoading(source->FAsyncImageLoading);
    SetAutoDetectEncoding(source->FAutoDetectEncoding);
    SetIgnoreMetaCharset(source->FIgnoreMetaCharset);
    SetDefaultTableCellSpacing(source->FDefaultTableCellSpacing);
    FDefaultTableCellMargin = source->FDefaultTableCellMargin;
    SetReplaceSpaceWithNonBreakingSpaceInsidePre(source->FReplaceSpaceWithNonBreakingSpaceInsidePre);
    SetIgnoreFloatProperty(source->FIgnoreFloatProperty);
  });
}

void TdxHtmlDocumentImporterOptions::DoReset() {
  // The base writes the ANSI page silently; UTF-8 is announced only when it was not there before.
  const int32_t encoding = Encoding();
  TdxDocumentImporterOptions::DoReset();
  WriteEncoding(encoding);
  SetEncoding(platform::text::CP_UTF8);
  SetAutoDetectEncoding(true);
  SetIgnoreMetaCharset(false);
  SetAsyncImageLoading(true);
  SetDefaultTableCellSpacing(15);
  FDefaultTableCellMargin = 15;
  SetReplaceSpaceWithNonBreakingSpaceInsidePre(false);
  SetIgnoreFloatProperty(false);
}

void TdxHtmlDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentExporterOptions::CopyFrom(ASource);
    const auto* source = dynamic_cast<const TdxHtmlDocumentExporterOptions*>(&ASource);
    if (source == nullptr) return;
    SetHtmlNumberingListExportFormat(source->FHtmlNumberingListExportFormat);
    SetCssPropertiesExportType(source->FCssPropertiesExportType);
    SetExportRootTag(source->FExportRootTag);
    SetUriExportType(source->FUriExportType);
    SetEmbedImages(source->FEmbedImages);
    SetTabMarker(source->FTabMarker);
    SetFontUnit(source->FFontUnit);
    SetUnderlineTocHyperlinks(source->FUnderlineTocHyperlinks);
    SetOverrideImageResolution(source->FOverrideImageResolution);
    SetFootNoteNumberStringFormat(source->FFootNoteNumberStringFormat);
    SetEndNoteNumberStringFormat(source->FEndNoteNumberStringFormat);
    SetDisposeConvertedImagesImmediately(source->FDisposeConvertedImagesImmediately);
    SetDefaultCharacterPropertiesExportToCss(source->FDefaultCharacterPropertiesExportToCss);
    SetExportImageSize(source->FExportImageSize);
    SetKeepExternalImageSize(source->FKeepExternalImageSize);
    SetUseHtml5(source->FUseHtml5);
    SetIgnoreParagraphOutlineLevel(source->FIgnoreParagraphOutlineLevel);
    FScaleEmbeddedImages = source->FScaleEmbeddedImages;
  });
}

void TdxHtmlDocumentExporterOptions::DoReset() {
  const int32_t encoding = Encoding();
  TdxDocumentExporterOptions::DoReset();
  WriteEncoding(encoding);
  SetHtmlNumberingListExportFormat(TdxHtmlNumberingListExportFormat::HtmlFormat);
  SetCssPropertiesExportType(TdxCssPropertiesExportType::Style);
  SetExportRootTag(TdxExportRootTag::Html);
  SetEncoding(platform::text::CP_UTF8);
  SetUriExportType(TdxUriExportType::Relative);
  SetEmbedImages(false);
  SetTabMarker(u"\t");
  SetFontUnit(TdxHtmlFontUnit::Point);
  SetUnderlineTocHyperlinks(true);
  SetOverrideImageResolution(96);
  SetFootNoteNumberStringFormat(String());
  SetEndNoteNumberStringFormat(String());
  SetDisposeConvertedImagesImmediately(true);
  SetDefaultCharacterPropertiesExportToCss(true);
  SetExportImageSize(TdxExportImageSize::Auto);
  SetKeepExternalImageSize(false);
  SetUseHtml5(false);
  SetIgnoreParagraphOutlineLevel(false);
  FScaleEmbeddedImages = false;
}

void TdxDocDocumentImporterOptions::CopyFrom(const IdxImporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentImporterOptions::CopyFrom(ASource);
    const auto* source = dynamic_cast<const TdxDocDocumentImporterOptions*>(&ASource);
    if (source == nullptr) return;
    SetIgnoreDeletedText(source->FIgnoreDeletedText);
    SetKeepBookmarksForRemovedRanges(source->FKeepBookmarksForRemovedRanges);
    SetKeepPermissionsForRemovedRanges(source->FKeepPermissionsForRemovedRanges);
  });
}

void TdxDocDocumentImporterOptions::DoReset() {
  TdxDocumentImporterOptions::DoReset();
  FIgnoreDeletedText = true;
  FKeepBookmarksForRemovedRanges = true;
  FKeepPermissionsForRemovedRanges = true;
}

void TdxDocDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentExporterOptions::CopyFrom(ASource);
    if (const auto* source = dynamic_cast<const TdxDocDocumentExporterOptions*>(&ASource))
      FCompatibility.CopyFrom(source->FCompatibility);
  });
}

void TdxDocDocumentExporterOptions::DoReset() {
  TdxDocumentExporterOptions::DoReset();
  FCompatibility.Reset();
}
