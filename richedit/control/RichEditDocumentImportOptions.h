#pragma once

#include <memory>

#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/NotificationOptions.h"

class TdxDocumentModel;

// The groups of the formats the editor knows by name but has no reader or writer for: they
// carry settings for callers that set them, and asking one for its format raises the
// not-implemented error ("Not implemented"), so no container lists them by format.
class TdxMhtDocumentImporterOptions : public TdxHtmlDocumentImporterOptions {
 public:
  TdxRichEditDocumentFormat Format() const;
};
class TdxOpenDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  TdxRichEditDocumentFormat Format() const;
};
// Word XML text is UTF-8 unless it says otherwise.
class TdxWordMLDocumentImporterOptions : public TdxDocumentImporterOptions {
 public:
  TdxWordMLDocumentImporterOptions() { SetEncoding(platform::text::CP_UTF8); }
  TdxRichEditDocumentFormat Format() const;
  bool IgnoreParseErrors() const { return FIgnoreParseErrors; }
  void SetIgnoreParseErrors(bool AValue) { FIgnoreParseErrors = AValue; }

 private:
  bool FIgnoreParseErrors = false;
};
class TdxMhtDocumentExporterOptions : public TdxHtmlDocumentExporterOptions {
 public:
  TdxRichEditDocumentFormat Format() const;
};
class TdxOpenDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  TdxRichEditDocumentFormat Format() const;
};
class TdxWordMLDocumentExporterOptions : public TdxDocumentExporterOptions {
 public:
  TdxRichEditDocumentFormat Format() const;
};

// The reader options of every format, one group per format, for one document. Each format group
// announces its own changes (the container does not listen to them); the container announces its
// own FallbackFormat. The groups of the
// formats that have a reader (Doc, Rtf, PlainText, Html, OpenXml) are the document's own
// predefined options (TdxDocumentFormatSettings), which every load copies, so a setting made
// here is what the next load of that format reads; a group missing there (or of another class)
// is made on first use, taking over what the old one shares with it. A group handed out stays
// valid until something replaces the document's predefined options of its format. The Mht, OpenDocument and
// WordML groups are kept here and listed by no format. FallbackFormat is the format a file is
// read in when no reader lists its extension (PlainText by default).
class TdxRichEditDocumentImportOptions : public TdxRichEditNotificationOptions {
 public:
  explicit TdxRichEditDocumentImportOptions(TdxDocumentModel& ADocumentModel);
  // The document's container, made on first use and kept as long as the document.
  static TdxRichEditDocumentImportOptions& Of(TdxDocumentModel& ADocumentModel);

  TdxRtfDocumentImporterOptions& Rtf() const;
  TdxPlainTextDocumentImporterOptions& PlainText() const;
  TdxHtmlDocumentImporterOptions& Html() const;
  TdxDocDocumentImporterOptions& Doc() const;
  TdxOpenXmlDocumentImporterOptions& OpenXml() const;
  TdxMhtDocumentImporterOptions& Mht() const { return *FMht; }
  TdxOpenDocumentImporterOptions& OpenDocument() const { return *FOpenDocument; }
  TdxWordMLDocumentImporterOptions& WordML() const { return *FWordML; }
  // Assigning a group copies it into the one kept; the group kept is never replaced.
  void SetRtf(const TdxRtfDocumentImporterOptions& AValue) { Rtf().CopyFrom(AValue); }
  void SetPlainText(const TdxPlainTextDocumentImporterOptions& AValue) { PlainText().CopyFrom(AValue); }
  void SetHtml(const TdxHtmlDocumentImporterOptions& AValue) { Html().CopyFrom(AValue); }
  void SetDoc(const TdxDocDocumentImporterOptions& AValue) { Doc().CopyFrom(AValue); }
  void SetOpenXml(const TdxOpenXmlDocumentImporterOptions& AValue) { OpenXml().CopyFrom(AValue); }

  TdxRichEditDocumentFormat FallbackFormat() const { return FFallbackFormat; }
  void SetFallbackFormat(TdxRichEditDocumentFormat AValue) {
    SetValue(FFallbackFormat, AValue, TdxRichEditOptionsAction::FallbackFormat);
  }

  // The group of a format that has a reader; none for Undefined and for every other format.
  IdxImporterOptions* GetOptions(TdxRichEditDocumentFormat AFormat) const;

  // None resets; another import container's groups listed by format and its fallback are copied.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // The groups listed by format get their defaults (in place: a group handed out stays the
  // document's) and the fallback is PlainText again; Mht, OpenDocument and WordML are left alone.
  void DoReset() override;

 private:
  std::shared_ptr<TdxDocumentFormatSettings> FSettings;  // the document's, shared with it
  std::unique_ptr<TdxMhtDocumentImporterOptions> FMht;
  std::unique_ptr<TdxOpenDocumentImporterOptions> FOpenDocument;
  std::unique_ptr<TdxWordMLDocumentImporterOptions> FWordML;
  TdxRichEditDocumentFormat FFallbackFormat = TdxRichEditDocumentFormat::PlainText;
};

// The writer options of every format for one document, kept as the reader options are: the
// Doc, Rtf, PlainText, Html and OpenXml groups are the document's predefined export options,
// which every save copies; Mht, OpenDocument and WordML are kept here.
class TdxRichEditDocumentExportOptions : public TdxRichEditNotificationOptions {
 public:
  explicit TdxRichEditDocumentExportOptions(TdxDocumentModel& ADocumentModel);
  static TdxRichEditDocumentExportOptions& Of(TdxDocumentModel& ADocumentModel);

  TdxRtfDocumentExporterOptions& Rtf() const;
  TdxPlainTextDocumentExporterOptions& PlainText() const;
  TdxHtmlDocumentExporterOptions& Html() const;
  TdxDocDocumentExporterOptions& Doc() const;
  TdxOpenXmlDocumentExporterOptions& OpenXml() const;
  TdxMhtDocumentExporterOptions& Mht() const { return *FMht; }
  TdxOpenDocumentExporterOptions& OpenDocument() const { return *FOpenDocument; }
  TdxWordMLDocumentExporterOptions& WordML() const { return *FWordML; }
  void SetRtf(const TdxRtfDocumentExporterOptions& AValue) { Rtf().CopyFrom(AValue); }
  void SetPlainText(const TdxPlainTextDocumentExporterOptions& AValue) { PlainText().CopyFrom(AValue); }
  void SetHtml(const TdxHtmlDocumentExporterOptions& AValue) { Html().CopyFrom(AValue); }
  void SetDoc(const TdxDocDocumentExporterOptions& AValue) { Doc().CopyFrom(AValue); }
  void SetOpenXml(const TdxOpenXmlDocumentExporterOptions& AValue) { OpenXml().CopyFrom(AValue); }

  IdxExporterOptions* GetOptions(TdxRichEditDocumentFormat AFormat) const;
  // Every group listed by format copies the other container's group of its format (as a mail
  // merge gives the target document the source's export settings).
  void CopyFrom(const TdxRichEditDocumentExportOptions& ASource);
  // Another export container is copied; anything else, none included, changes nothing.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override;

 private:
  std::shared_ptr<TdxDocumentFormatSettings> FSettings;  // the document's, shared with it
  std::unique_ptr<TdxMhtDocumentExporterOptions> FMht;
  std::unique_ptr<TdxOpenDocumentExporterOptions> FOpenDocument;
  std::unique_ptr<TdxWordMLDocumentExporterOptions> FWordML;
};
