#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "platform/text/CodePages.h"
#include "richedit/model/document/ExporterOptions.h"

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
class TdxUpdateFieldOptions {
 public:
  bool Date() const { return FDate; }
  void SetDate(bool AValue) { FDate = AValue; }
  bool Time() const { return FTime; }
  void SetTime(bool AValue) { FTime = AValue; }
  void CopyFrom(const TdxUpdateFieldOptions& ASource) { *this = ASource; }
  // The settings as the field update of the document model takes them.
  TdxFieldUpdateOnLoadOptions GetNativeOptions() const;

 private:
  bool FDate = true;
  bool FTime = true;
};

class TdxDocumentImporterOptions : public IdxImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;
  String SourceUri() const override { return FSourceUri; }
  void SetSourceUri(const String& AValue) override { FSourceUri = AValue; }
  int32_t Encoding() const { return FEncoding; }
  void SetEncoding(int32_t AValue) { FEncoding = AValue; }
  const TdxUpdateFieldOptions& UpdateField() const { return FUpdateField; }
  TdxUpdateFieldOptions& UpdateField() { return FUpdateField; }

 private:
  String FSourceUri;
  int32_t FEncoding = platform::text::CP_ACP;
  TdxUpdateFieldOptions FUpdateField;
};

// The field update a reader runs after a load, from its options (the defaults without any).
TdxFieldUpdateOnLoadOptions FieldUpdateOnLoadOptions(const IdxImporterOptions* AOptions);

class TdxDocumentExporterOptions : public IdxExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;
  String TargetUri() const override { return FTargetUri; }
  void SetTargetUri(const String& AValue) override { FTargetUri = AValue; }
  int32_t Encoding() const { return FEncoding; }
  void SetEncoding(int32_t AValue) { FEncoding = AValue; }
  // The code page the text is written in: CP_ACP and CP_OEMCP resolved.
  int32_t ActualEncoding() const { return platform::text::ResolveCodePage(FEncoding); }

 private:
  String FTargetUri;
  int32_t FEncoding = platform::text::CP_ACP;
};

class TdxPlainTextDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  void CopyFrom(const IdxImporterOptions& ASource) override;
  bool AutoDetectEncoding() const { return FAutoDetectEncoding; }
  void SetAutoDetectEncoding(bool AValue) { FAutoDetectEncoding = AValue; }
  // The encoding counts as the default while it is the system ANSI page.
  bool IsDefaultEncoding() const;

 private:
  bool FAutoDetectEncoding = true;
};

enum class TdxExportFinalParagraphMark : uint8_t { Always, Never, SelectedOnly };

class TdxPlainTextDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  void CopyFrom(const IdxExporterOptions& ASource) override;

  bool WriteEncodingPreamble() const { return FWriteEncodingPreamble; }
  void SetWriteEncodingPreamble(bool AValue) { FWriteEncodingPreamble = AValue; }
  bool ExportBulletsAndNumbering() const { return FExportBulletsAndNumbering; }
  void SetExportBulletsAndNumbering(bool AValue) { FExportBulletsAndNumbering = AValue; }
  TdxExportFinalParagraphMark ExportFinalParagraphMark() const { return FExportFinalParagraphMark; }
  void SetExportFinalParagraphMark(TdxExportFinalParagraphMark AValue) { FExportFinalParagraphMark = AValue; }
  bool ExportHiddenText() const { return FExportHiddenText; }
  void SetExportHiddenText(bool AValue) { FExportHiddenText = AValue; }
  const String& FieldCodeStartMarker() const { return FFieldCodeStartMarker; }
  void SetFieldCodeStartMarker(const String& AValue) { FFieldCodeStartMarker = AValue; }
  const String& FieldCodeEndMarker() const { return FFieldCodeEndMarker; }
  void SetFieldCodeEndMarker(const String& AValue) { FFieldCodeEndMarker = AValue; }
  const String& FieldResultEndMarker() const { return FFieldResultEndMarker; }
  void SetFieldResultEndMarker(const String& AValue) { FFieldResultEndMarker = AValue; }
  const String& FootNoteNumberStringFormat() const { return FFootNoteNumberStringFormat; }
  void SetFootNoteNumberStringFormat(const String& AValue) { FFootNoteNumberStringFormat = AValue; }
  const String& EndNoteNumberStringFormat() const { return FEndNoteNumberStringFormat; }
  void SetEndNoteNumberStringFormat(const String& AValue) { FEndNoteNumberStringFormat = AValue; }
  const String& FootNoteSeparator() const { return FFootNoteSeparator; }
  void SetFootNoteSeparator(const String& AValue) { FFootNoteSeparator = AValue; }
  const String& EndNoteSeparator() const { return FEndNoteSeparator; }
  void SetEndNoteSeparator(const String& AValue) { FEndNoteSeparator = AValue; }

  // "[%d]" and sixty hyphen-minus characters stand in for empty values.
  String ActualFootNoteNumberStringFormat() const { return ActualNumberFormat(FFootNoteNumberStringFormat); }
  String ActualEndNoteNumberStringFormat() const { return ActualNumberFormat(FEndNoteNumberStringFormat); }
  String ActualFootNoteSeparator() const { return ActualSeparator(FFootNoteSeparator); }
  String ActualEndNoteSeparator() const { return ActualSeparator(FEndNoteSeparator); }

 private:
  static String ActualNumberFormat(const String& AValue) { return AValue.empty() ? String(u"[%d]") : AValue; }
  static String ActualSeparator(const String& AValue) { return AValue.empty() ? String(60, u'-') : AValue; }

  bool FWriteEncodingPreamble = true;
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
