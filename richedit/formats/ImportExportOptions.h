#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "platform/text/CodePages.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/ExporterOptions.h"
#include "richedit/model/document/NotificationOptions.h"

// Every group below is an option group: a setter that really changes a value announces its action
// through Changed (one announcement for a whole copy or reset); the properties the groups call
// written directly change silently.
//
// The options of one load or one save. The front ends copy the document's predefined options of
// the format into a fresh object, then set the source or target and, when a caller gives one,
// the encoding.
class IdxImporterOptions {
 public:
  virtual ~IdxImporterOptions() = default;
  // Copies what both objects have in common; options of another class copy nothing.
  virtual void CopyFrom(const IdxImporterOptions& ASource) = 0;
  virtual String SourceUri() const = 0;
  virtual void SetSourceUri(const String& AValue) = 0;
};

// Encodings are Windows code page numbers (platform::text); CP_ACP is the system ANSI page.
class TdxFieldUpdateOnLoadOptions;

// Which fields a load updates besides those that always follow the document: DATE and TIME show
// the moment of the load only when asked to. Every reader follows these the same way.
class TdxUpdateFieldOptions : public TdxRichEditNotificationOptions {
 public:
  bool Date() const { return FDate; }
  void SetDate(bool AValue) { SetValue(FDate, AValue, TdxRichEditOptionsAction::Date); }
  bool Time() const { return FTime; }
  void SetTime(bool AValue) { SetValue(FTime, AValue, TdxRichEditOptionsAction::Time); }
  void CopyFrom(const TdxUpdateFieldOptions& ASource) {
    InUpdate([&] {
      SetDate(ASource.FDate);
      SetTime(ASource.FTime);
    });
  }
  // The settings as the field update of the document model takes them.
  TdxFieldUpdateOnLoadOptions GetNativeOptions() const;

 protected:
  void DoReset() override {
    SetDate(true);
    SetTime(true);
  }

 private:
  bool FDate = true;
  bool FTime = true;
};

class TdxDocumentImporterOptions : public TdxRichEditNotificationOptions, public IdxImporterOptions {
 public:
  // A change of the field-update flags is this group's change too.
  TdxDocumentImporterOptions() { SubscribeInnerOptions(FUpdateField); }
  // Copies through the setters, announced once.
  void CopyFrom(const IdxImporterOptions& ASource) override;
  // None resets the group; another importer group is copied (CopyFrom), anything else changes
  // nothing.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;
  String SourceUri() const override { return FSourceUri; }
  void SetSourceUri(const String& AValue) override { FSourceUri = AValue; }
  int32_t Encoding() const { return FEncoding; }
  void SetEncoding(int32_t AValue) { SetValue(FEncoding, AValue, TdxRichEditOptionsAction::Encoding); }
  const TdxUpdateFieldOptions& UpdateField() const { return FUpdateField; }
  TdxUpdateFieldOptions& UpdateField() { return FUpdateField; }
  // What a line break of the source becomes (the HTML reader's br).
  TdxLineBreakSubstitute LineBreakSubstitute() const { return FLineBreakSubstitute; }
  void SetLineBreakSubstitute(TdxLineBreakSubstitute AValue) { FLineBreakSubstitute = AValue; }

 protected:
  void DoReset() override;
  // The encoding as reset writes it, silently.
  void WriteEncoding(int32_t AValue) { FEncoding = AValue; }

 private:
  String FSourceUri;
  int32_t FEncoding = platform::text::CP_ACP;
  TdxUpdateFieldOptions FUpdateField;
  TdxLineBreakSubstitute FLineBreakSubstitute = TdxLineBreakSubstitute::None;
};

// The field update a reader runs after a load, from its options (the defaults without any).
TdxFieldUpdateOnLoadOptions FieldUpdateOnLoadOptions(const IdxImporterOptions* AOptions);

class TdxDocumentExporterOptions : public TdxRichEditNotificationOptions, public IdxExporterOptions {
 public:
  // Copies through the setters, announced once.
  void CopyFrom(const IdxExporterOptions& ASource) override;
  // Another exporter group is copied (CopyFrom); none and anything else change nothing.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;
  String TargetUri() const override { return FTargetUri; }
  void SetTargetUri(const String& AValue) override { FTargetUri = AValue; }
  int32_t Encoding() const { return FEncoding; }
  void SetEncoding(int32_t AValue) { SetValue(FEncoding, AValue, TdxRichEditOptionsAction::Encoding); }
  // The code page the text is written in: CP_ACP and CP_OEMCP resolved.
  int32_t ActualEncoding() const { return platform::text::ResolveCodePage(FEncoding); }

 protected:
  void DoReset() override;
  void WriteEncoding(int32_t AValue) { FEncoding = AValue; }

 private:
  String FTargetUri;
  int32_t FEncoding = platform::text::CP_ACP;
};

class TdxPlainTextDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;
  bool AutoDetectEncoding() const { return FAutoDetectEncoding; }
  void SetAutoDetectEncoding(bool AValue) {
    SetValue(FAutoDetectEncoding, AValue, TdxRichEditOptionsAction::AutoDetectEncoding);
  }
  // The encoding counts as the default while it is the system ANSI page.
  bool IsDefaultEncoding() const;

 protected:
  void DoReset() override;

 private:
  bool FAutoDetectEncoding = true;
};

enum class TdxExportFinalParagraphMark : uint8_t { Always, Never, SelectedOnly };

class TdxPlainTextDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;

  bool WriteEncodingPreamble() const { return FWriteEncodingPreamble; }
  void SetWriteEncodingPreamble(bool AValue) { FWriteEncodingPreamble = AValue; }
  // Table cells as a grid of text: a tab between the cells of a row and a line break after each
  // row, where a text file keeps every cell on a line of its own. The clipboard's text turns it
  // on, so that a spreadsheet or a text editor gets the rows and columns; a saved file keeps the
  // one-cell-a-line text.
  bool SeparateTableCells() const { return FSeparateTableCells; }
  void SetSeparateTableCells(bool AValue) { FSeparateTableCells = AValue; }
  bool ExportBulletsAndNumbering() const { return FExportBulletsAndNumbering; }
  void SetExportBulletsAndNumbering(bool AValue) {
    SetValue(FExportBulletsAndNumbering, AValue, TdxRichEditOptionsAction::ExportBulletsAndNumbering);
  }
  TdxExportFinalParagraphMark ExportFinalParagraphMark() const { return FExportFinalParagraphMark; }
  void SetExportFinalParagraphMark(TdxExportFinalParagraphMark AValue) {
    SetValue(FExportFinalParagraphMark, AValue, TdxRichEditOptionsAction::ExportFinalParagraphMark);
  }
  bool ExportHiddenText() const { return FExportHiddenText; }
  void SetExportHiddenText(bool AValue) {
    SetValue(FExportHiddenText, AValue, TdxRichEditOptionsAction::ExportHiddenText);
  }
  const String& FieldCodeStartMarker() const { return FFieldCodeStartMarker; }
  void SetFieldCodeStartMarker(const String& AValue) {
    SetValue(FFieldCodeStartMarker, AValue, TdxRichEditOptionsAction::FieldCodeStartMarker);
  }
  const String& FieldCodeEndMarker() const { return FFieldCodeEndMarker; }
  void SetFieldCodeEndMarker(const String& AValue) {
    SetValue(FFieldCodeEndMarker, AValue, TdxRichEditOptionsAction::FieldCodeEndMarker);
  }
  const String& FieldResultEndMarker() const { return FFieldResultEndMarker; }
  void SetFieldResultEndMarker(const String& AValue) {
    SetValue(FFieldResultEndMarker, AValue, TdxRichEditOptionsAction::FieldResultEndMarker);
  }
  const String& FootNoteNumberStringFormat() const { return FFootNoteNumberStringFormat; }
  void SetFootNoteNumberStringFormat(const String& AValue) {
    SetValue(FFootNoteNumberStringFormat, AValue, TdxRichEditOptionsAction::FootNoteNumberStringFormat);
  }
  const String& EndNoteNumberStringFormat() const { return FEndNoteNumberStringFormat; }
  void SetEndNoteNumberStringFormat(const String& AValue) {
    SetValue(FEndNoteNumberStringFormat, AValue, TdxRichEditOptionsAction::EndNoteNumberStringFormat);
  }
  const String& FootNoteSeparator() const { return FFootNoteSeparator; }
  void SetFootNoteSeparator(const String& AValue) {
    SetValue(FFootNoteSeparator, AValue, TdxRichEditOptionsAction::FootNoteSeparator);
  }
  const String& EndNoteSeparator() const { return FEndNoteSeparator; }
  void SetEndNoteSeparator(const String& AValue) { FEndNoteSeparator = AValue; }

  // "[%d]" and sixty hyphen-minus characters stand in for empty values.
  String ActualFootNoteNumberStringFormat() const { return ActualNumberFormat(FFootNoteNumberStringFormat); }
  String ActualEndNoteNumberStringFormat() const { return ActualNumberFormat(FEndNoteNumberStringFormat); }
  String ActualFootNoteSeparator() const { return ActualSeparator(FFootNoteSeparator); }
  String ActualEndNoteSeparator() const { return ActualSeparator(FEndNoteSeparator); }

 protected:
  void DoReset() override;

 private:
  static String ActualNumberFormat(const String& AValue) { return AValue.empty() ? String(u"[%d]") : AValue; }
  static String ActualSeparator(const String& AValue) { return AValue.empty() ? String(60, u'-') : AValue; }

  bool FWriteEncodingPreamble = true;
  bool FSeparateTableCells = false;
  bool FExportBulletsAndNumbering = true;
  TdxExportFinalParagraphMark FExportFinalParagraphMark = TdxExportFinalParagraphMark::Never;
  bool FExportHiddenText = false;
  String FFieldCodeStartMarker;
  String FFieldCodeEndMarker;
  String FFieldResultEndMarker;
  String FFootNoteNumberStringFormat;
  String FEndNoteNumberStringFormat;
  String FFootNoteSeparator;
  String FEndNoteSeparator;
};

// How the HTML reader reads: the page's encoding (UTF-8 unless the page says otherwise, when it
// may), whether pictures load after the text, the table spacing and margin a table without its
// own gets (in the reader's units), and how it treats spaces in <pre> and float.
class TdxHtmlDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  TdxHtmlDocumentImporterOptions() { SetEncoding(platform::text::CP_UTF8); }
  void CopyFrom(const IdxImporterOptions& ASource) override;

  bool AutoDetectEncoding() const { return FAutoDetectEncoding; }
  void SetAutoDetectEncoding(bool AValue) {
    SetValue(FAutoDetectEncoding, AValue, TdxRichEditOptionsAction::AutoDetectEncoding);
  }
  bool IgnoreMetaCharset() const { return FIgnoreMetaCharset; }
  void SetIgnoreMetaCharset(bool AValue) {
    SetValue(FIgnoreMetaCharset, AValue, TdxRichEditOptionsAction::IgnoreMetaCharset);
  }
  bool AsyncImageLoading() const { return FAsyncImageLoading; }
  void SetAsyncImageLoading(bool AValue) {
    SetValue(FAsyncImageLoading, AValue, TdxRichEditOptionsAction::AsyncImageLoading);
  }
  bool DefaultAsyncImageLoading() const { return FDefaultAsyncImageLoading; }
  void SetDefaultAsyncImageLoading(bool AValue) { FDefaultAsyncImageLoading = AValue; }
  int32_t DefaultTableCellSpacing() const { return FDefaultTableCellSpacing; }
  void SetDefaultTableCellSpacing(int32_t AValue) {
    SetValue(FDefaultTableCellSpacing, AValue, TdxRichEditOptionsAction::DefaultTableCellSpacing);
  }
  int32_t DefaultTableCellMarging() const { return FDefaultTableCellMargin; }
  void SetDefaultTableCellMarging(int32_t AValue) {
    SetValue(FDefaultTableCellMargin, AValue, TdxRichEditOptionsAction::DefaultTableCellMargin);
  }
  bool ReplaceSpaceWithNonBreakingSpaceInsidePre() const {
    return FReplaceSpaceWithNonBreakingSpaceInsidePre;
  }
  void SetReplaceSpaceWithNonBreakingSpaceInsidePre(bool AValue) {
    SetValue(FReplaceSpaceWithNonBreakingSpaceInsidePre, AValue,
             TdxRichEditOptionsAction::ReplaceSpaceWithNonBreakingSpaceInsidePre);
  }
  bool IgnoreFloatProperty() const { return FIgnoreFloatProperty; }
  void SetIgnoreFloatProperty(bool AValue) {
    SetValue(FIgnoreFloatProperty, AValue, TdxRichEditOptionsAction::IgnoreFloatProperty);
  }
  // The encoding counts as the default while it is UTF-8.
  bool IsDefaultEncoding() const { return Encoding() == platform::text::CP_UTF8; }

 protected:
  void DoReset() override;

 private:
  bool FAsyncImageLoading = true;
  bool FAutoDetectEncoding = true;
  bool FDefaultAsyncImageLoading = false;
  int32_t FDefaultTableCellMargin = 15;
  int32_t FDefaultTableCellSpacing = 15;
  bool FIgnoreFloatProperty = false;
  bool FIgnoreMetaCharset = false;
  bool FReplaceSpaceWithNonBreakingSpaceInsidePre = false;
};

enum class TdxCssPropertiesExportType : uint8_t { Style, Link, Inline };
enum class TdxExportImageSize : uint8_t { Auto, Always };
enum class TdxExportRootTag : uint8_t { Html, Body };
enum class TdxHtmlFontUnit : uint8_t { Point, Pixel };
enum class TdxHtmlNumberingListExportFormat : uint8_t { PlainTextFormat, HtmlFormat };
enum class TdxUriExportType : uint8_t { Relative, Absolute };

// How the HTML writer writes: CSS placement, the root tag, pictures (embedded or beside the page,
// their size and resolution), lists, notes and the tab marker.
class TdxHtmlDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  TdxHtmlDocumentExporterOptions() { SetEncoding(platform::text::CP_UTF8); }
  // The note name prefixes and the clipboard flag stay the target's own.
  void CopyFrom(const IdxExporterOptions& ASource) override;

  TdxHtmlNumberingListExportFormat HtmlNumberingListExportFormat() const {
    return FHtmlNumberingListExportFormat;
  }
  void SetHtmlNumberingListExportFormat(TdxHtmlNumberingListExportFormat AValue) {
    SetValue(FHtmlNumberingListExportFormat, AValue, TdxRichEditOptionsAction::HtmlNumberingListExportFormat);
  }
  TdxCssPropertiesExportType CssPropertiesExportType() const { return FCssPropertiesExportType; }
  void SetCssPropertiesExportType(TdxCssPropertiesExportType AValue) {
    SetValue(FCssPropertiesExportType, AValue, TdxRichEditOptionsAction::CssPropertiesExportType);
  }
  TdxExportRootTag ExportRootTag() const { return FExportRootTag; }
  void SetExportRootTag(TdxExportRootTag AValue) {
    SetValue(FExportRootTag, AValue, TdxRichEditOptionsAction::ExportRootTag);
  }
  TdxUriExportType UriExportType() const { return FUriExportType; }
  void SetUriExportType(TdxUriExportType AValue) {
    SetValue(FUriExportType, AValue, TdxRichEditOptionsAction::UriExportType);
  }
  bool EmbedImages() const { return FEmbedImages; }
  void SetEmbedImages(bool AValue) { SetValue(FEmbedImages, AValue, TdxRichEditOptionsAction::EmbedImages); }
  const String& TabMarker() const { return FTabMarker; }
  void SetTabMarker(const String& AValue) {
    SetValue(FTabMarker, AValue, TdxRichEditOptionsAction::TabMarker);
  }
  TdxHtmlFontUnit FontUnit() const { return FFontUnit; }
  void SetFontUnit(TdxHtmlFontUnit AValue) {
    SetValue(FFontUnit, AValue, TdxRichEditOptionsAction::FontUnit);
  }
  bool UnderlineTocHyperlinks() const { return FUnderlineTocHyperlinks; }
  void SetUnderlineTocHyperlinks(bool AValue) {
    SetValue(FUnderlineTocHyperlinks, AValue, TdxRichEditOptionsAction::UnderlineTocHyperlinks);
  }
  int32_t OverrideImageResolution() const { return FOverrideImageResolution; }
  void SetOverrideImageResolution(int32_t AValue) {
    SetValue(FOverrideImageResolution, AValue, TdxRichEditOptionsAction::OverrideImageResolution);
  }
  const String& FootNoteNumberStringFormat() const { return FFootNoteNumberStringFormat; }
  void SetFootNoteNumberStringFormat(const String& AValue) {
    SetValue(FFootNoteNumberStringFormat, AValue, TdxRichEditOptionsAction::FootNoteNumberStringFormat);
  }
  const String& EndNoteNumberStringFormat() const { return FEndNoteNumberStringFormat; }
  void SetEndNoteNumberStringFormat(const String& AValue) {
    SetValue(FEndNoteNumberStringFormat, AValue, TdxRichEditOptionsAction::EndNoteNumberStringFormat);
  }
  const String& FootNoteNamePrefix() const { return FFootNoteNamePrefix; }
  void SetFootNoteNamePrefix(const String& AValue) {
    SetValue(FFootNoteNamePrefix, AValue, TdxRichEditOptionsAction::FootNoteNamePrefix);
  }
  const String& EndNoteNamePrefix() const { return FEndNoteNamePrefix; }
  void SetEndNoteNamePrefix(const String& AValue) {
    SetValue(FEndNoteNamePrefix, AValue, TdxRichEditOptionsAction::EndNoteNamePrefix);
  }
  bool DisposeConvertedImagesImmediately() const { return FDisposeConvertedImagesImmediately; }
  void SetDisposeConvertedImagesImmediately(bool AValue) {
    SetValue(FDisposeConvertedImagesImmediately, AValue, TdxRichEditOptionsAction::FontUnit);
  }
  bool DefaultCharacterPropertiesExportToCss() const { return FDefaultCharacterPropertiesExportToCss; }
  void SetDefaultCharacterPropertiesExportToCss(bool AValue) {
    SetValue(FDefaultCharacterPropertiesExportToCss, AValue,
             TdxRichEditOptionsAction::DefaultCharacterPropertiesExportToCss);
  }
  TdxExportImageSize ExportImageSize() const { return FExportImageSize; }
  void SetExportImageSize(TdxExportImageSize AValue) {
    SetValue(FExportImageSize, AValue, TdxRichEditOptionsAction::ExportImageSize);
  }
  bool KeepExternalImageSize() const { return FKeepExternalImageSize; }
  void SetKeepExternalImageSize(bool AValue) {
    SetValue(FKeepExternalImageSize, AValue, TdxRichEditOptionsAction::KeepExternalImageSize);
  }
  bool UseHtml5() const { return FUseHtml5; }
  void SetUseHtml5(bool AValue) { SetValue(FUseHtml5, AValue, TdxRichEditOptionsAction::UseHtml5); }
  bool IgnoreParagraphOutlineLevel() const { return FIgnoreParagraphOutlineLevel; }
  void SetIgnoreParagraphOutlineLevel(bool AValue) {
    SetValue(FIgnoreParagraphOutlineLevel, AValue, TdxRichEditOptionsAction::IgnoreParagraphOutlineLevel);
  }
  bool ScaleEmbeddedImages() const { return FScaleEmbeddedImages; }
  void SetScaleEmbeddedImages(bool AValue) { FScaleEmbeddedImages = AValue; }
  bool ExportToClipboard() const { return FExportToClipboard; }
  void SetExportToClipboard(bool AValue) { FExportToClipboard = AValue; }

  // "[%0:s]", "_ftn" and "_endn" stand in for empty values.
  String ActualFootNoteNumberStringFormat() const { return Or(FFootNoteNumberStringFormat, u"[%0:s]"); }
  String ActualEndNoteNumberStringFormat() const { return Or(FEndNoteNumberStringFormat, u"[%0:s]"); }
  String ActualFootNoteNamePrefix() const { return Or(FFootNoteNamePrefix, u"_ftn"); }
  String ActualEndNoteNamePrefix() const { return Or(FEndNoteNamePrefix, u"_endn"); }

 protected:
  void DoReset() override;

 private:
  static String Or(const String& AValue, const char16_t* AFallback) {
    return AValue.empty() ? String(AFallback) : AValue;
  }

  TdxCssPropertiesExportType FCssPropertiesExportType = TdxCssPropertiesExportType::Style;
  bool FDefaultCharacterPropertiesExportToCss = true;
  bool FDisposeConvertedImagesImmediately = true;
  bool FEmbedImages = false;
  String FEndNoteNamePrefix;
  String FEndNoteNumberStringFormat;
  TdxExportImageSize FExportImageSize = TdxExportImageSize::Auto;
  TdxExportRootTag FExportRootTag = TdxExportRootTag::Html;
  bool FExportToClipboard = false;
  TdxHtmlFontUnit FFontUnit = TdxHtmlFontUnit::Point;
  String FFootNoteNamePrefix;
  String FFootNoteNumberStringFormat;
  TdxHtmlNumberingListExportFormat FHtmlNumberingListExportFormat =
      TdxHtmlNumberingListExportFormat::HtmlFormat;
  bool FIgnoreParagraphOutlineLevel = false;
  bool FKeepExternalImageSize = false;
  int32_t FOverrideImageResolution = 96;
  bool FScaleEmbeddedImages = false;
  String FTabMarker = u"\t";
  bool FUnderlineTocHyperlinks = true;
  TdxUriExportType FUriExportType = TdxUriExportType::Relative;
  bool FUseHtml5 = false;
};

// How the DOC reader treats tracked deletions and the bookmarks and permissions of what it drops.
class TdxDocDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;

  bool IgnoreDeletedText() const { return FIgnoreDeletedText; }
  void SetIgnoreDeletedText(bool AValue) {
    SetValue(FIgnoreDeletedText, AValue, TdxRichEditOptionsAction::IgnoreDeletedText);
  }
  bool KeepBookmarksForRemovedRanges() const { return FKeepBookmarksForRemovedRanges; }
  void SetKeepBookmarksForRemovedRanges(bool AValue) {
    SetValue(FKeepBookmarksForRemovedRanges, AValue, TdxRichEditOptionsAction::KeepBookmarksForRemovedRanges);
  }
  bool KeepPermissionsForRemovedRanges() const { return FKeepPermissionsForRemovedRanges; }
  void SetKeepPermissionsForRemovedRanges(bool AValue) {
    SetValue(FKeepPermissionsForRemovedRanges, AValue,
             TdxRichEditOptionsAction::KeepPermissionsForRemovedRanges);
  }

 protected:
  void DoReset() override;

 private:
  bool FIgnoreDeletedText = true;
  bool FKeepBookmarksForRemovedRanges = true;
  bool FKeepPermissionsForRemovedRanges = true;
};

// Whether the DOC writer may write list definitions that no style links.
class TdxDocDocumentExporterCompatibilityOptions : public TdxRichEditNotificationOptions {
 public:
  bool AllowNonLinkedListDefinitions() const { return FAllowNonLinkedListDefinitions; }
  void SetAllowNonLinkedListDefinitions(bool AValue) {
    SetValue(FAllowNonLinkedListDefinitions, AValue, TdxRichEditOptionsAction::AllowNonLinkedListDefinitions);
  }
  void CopyFrom(const TdxDocDocumentExporterCompatibilityOptions& ASource) {
    SetAllowNonLinkedListDefinitions(ASource.FAllowNonLinkedListDefinitions);
  }

 protected:
  void DoReset() override { ResetAllowNonLinkedListDefinitions(); }
  virtual void ResetAllowNonLinkedListDefinitions() { SetAllowNonLinkedListDefinitions(false); }

 private:
  bool FAllowNonLinkedListDefinitions = false;
};

class TdxDocDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;
  TdxDocDocumentExporterCompatibilityOptions& Compatibility() { return FCompatibility; }
  const TdxDocDocumentExporterCompatibilityOptions& Compatibility() const { return FCompatibility; }

 protected:
  void DoReset() override;

 private:
  TdxDocDocumentExporterCompatibilityOptions FCompatibility;
};
