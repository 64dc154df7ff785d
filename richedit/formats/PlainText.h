#pragma once

#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/model/document/DocumentModelExporter.h"

class TdxSimplePieceTable;

// Plain text: read only through its importer (there is no reader object), written by the text
// writer below.
class TdxImportPlainTextFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::PlainText;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel*,
                                                        IdxImporterOptions*) const override {
    return nullptr;
  }
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override;
};

class TdxExportPlainTextFormat : public TdxExportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::PlainText;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  std::unique_ptr<TdxCustomDocumentModelExporter> GetExporter(TdxDocumentModel* ADocumentModel,
                                                              IdxExporterOptions* AOptions) const override;
  std::shared_ptr<IdxExporter> GetDocumentExporter() const override;
};

class TdxPlainTextDocumentImporter : public IdxDocumentImporter {
 public:
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::PlainText; }
  const TdxFileDialogFilter* Filter() const override;
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxPlainTextDocumentImporterOptions>();
  }
  // Options of another class raise the invalid-cast error.
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxImporterOptions* AOptions) override;
};

class TdxPlainTextDocumentExporter : public IdxExporter {
 public:
  const TdxFileDialogFilter* Filter() const override;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::PlainText; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IdxExporterOptions> SetupSaving() const override {
    return std::make_unique<TdxPlainTextDocumentExporterOptions>();
  }
  bool SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                    IdxExporterOptions* AOptions) override;
};

// The text writer: the visible text, paragraph and section marks as CR LF, no final break. A
// numbered paragraph starts with its list text; a field writes its result, and its code and the
// options' markers only when hidden text is exported. Headers and footers write nothing. A note
// reference writes its number ("[1]" by default) and the notes follow the body: the footnotes
// after their separator line, then the endnotes after theirs.
class TdxPlainTextExporter : public TdxDocumentModelExporter {
 public:
  // Options of another class raise the invalid-cast error.
  TdxPlainTextExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);

  using TdxDocumentModelExporter::Export;
  String ExportSaveMemory() override;
  // Writes the text in the options' encoding, with its byte-order mark when the preamble is on.
  void Export(platform::Stream& AStream) override;
  TdxPlainTextDocumentExporterOptions& PlainTextOptions() const { return *FOptions; }

 protected:
  void ExportDocument() override;
  void ExportEndNoteRun(TdxEndNoteRun& ARun) override;
  void ExportEvenPageFooter(TdxSectionFooter&, bool) override {}
  void ExportEvenPageHeader(TdxSectionHeader&, bool) override {}
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) override;
  void ExportFirstPageFooter(TdxSectionFooter&, bool) override {}
  void ExportFirstPageHeader(TdxSectionHeader&, bool) override {}
  void ExportFootNoteRun(TdxFootNoteRun& ARun) override;
  void ExportOddPageFooter(TdxSectionFooter&, bool) override {}
  void ExportOddPageHeader(TdxSectionHeader&, bool) override {}
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  void ExportParagraphRun(TdxParagraphRun& ARun) override;
  void ExportSectionRun(TdxSectionRun& ARun) override;
  void ExportTextRun(TdxTextRun& ARun) override;
  // With the options' separated table cells, a tab ends every cell of a row but the last, whose
  // paragraph mark ends the row; the paragraphs inside a cell stay lines of their own.
  void ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) override;
  bool ShouldExportHiddenText() const override { return FOptions->ExportHiddenText(); }
  // Plain text keeps no bookmarks or permissions, so the walk needs no run split at them.
  std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> CreateIntervalBoundaryIterator() override;
  // The number of a note reference in the options' format.
  virtual void ExportFootNoteRunReference(const TdxFootNoteExportInfo& AInfo, const String& AFormat);
  void ExportFootEndNotes(const std::vector<TdxFootNoteExportInfo>& ANotes, const String& ASeparator);

 private:
  void WriteFieldMarker(const String& AMarker);
  // A reference in the main text is counted and recorded; one in a note's text is written only
  // when it names a recorded note.
  void ExportNoteReference(TdxFootNoteRunBase& ARun, bool AEndNote);

  TdxPlainTextDocumentExporterOptions* FOptions;  // not owned
  String FText;
  // This writer's own count of references, so that every save numbers from 1.
  int32_t FFootNoteCount = 0;
  int32_t FEndNoteCount = 0;
};

// The lines of a text as a plain-text load splits them: at CR, LF, CR LF and LF CR (a pair once);
// character 29 breaks a line too, a no-break space becomes a space, the text ends at its first
// character 0, a final break adds no empty line and an empty text gives one empty line. With
// AParagraphsAllowed false every CR, LF or pair becomes one space instead (character 29 still
// breaks the line).
std::vector<String> SplitPlainTextLines(StringView AText, bool AParagraphsAllowed = true);

// Inserts the lines into the piece table at its start, with the formatting of its first run:
// every line but the last ends with a new paragraph.
void InsertPlainTextLines(TdxSimplePieceTable& APieceTable, const std::vector<String>& ALines);

// The byte-level load and save of a document's plain text.
//
// Loading decodes the whole stream before the document is touched: the options' encoding, or,
// with auto-detection on and the default encoding, the one the byte-order mark or the bytes
// show. A failure raises the document's invalid-format notification and is raised again; the
// document is then as it was before the load.
void LoadDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentImporterOptions& AOptions);
// Replaces the document's content with the text.
void SetDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, StringView AText);
void SaveDocumentPlainTextContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                                  TdxPlainTextDocumentExporterOptions& AOptions);
// The text in the options' actual encoding, after its byte-order mark when the preamble is on;
// a text that encoding cannot hold whole is written as UTF-8 after its byte-order mark instead.
void WritePlainText(platform::Stream& AStream, StringView AText,
                    const TdxPlainTextDocumentExporterOptions& AOptions);

// The "Text Files" filter, built at start-up; nothing before it.
const TdxFileDialogFilter* PlainTextFileDialogFilter();
void CreatePlainTextFileDialogFilter();
void DestroyPlainTextFileDialogFilter();
