#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/model/DocumentModelExporter.h"

class TdxDocumentModel;
class TdxDocumentModelUnitConverter;
class TdxParagraphRun;
class TdxSectionRun;
class TdxSimplePieceTable;
class TdxSimpleParagraph;
class TdxTextRun;
class TdxTextRunBase;
class TdxInlinePictureRun;

// The base of every document reader.
class TdxDocumentModelImporter {
 public:
  TdxDocumentModelImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  virtual ~TdxDocumentModelImporter() = default;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  IdxImporterOptions* Options() const { return FOptions; }

  // A nil stream raises "'nil' is not a valid value for 'stream'".
  virtual void Import(platform::Stream* AStream);
  // The whole file is read into memory first, so a reader never sees it change underneath.
  virtual void Import(const String& AFileName);

 protected:
  virtual void ImportCore(platform::Stream& AStream) = 0;
  // Each reader raises its own invalid-file error.
  [[noreturn]] virtual void ThrowInvalidFile() = 0;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  IdxImporterOptions* FOptions;      // not owned
};

// The plain walk the current writers were built on: the paragraphs of one piece table, each
// paragraph's runs dispatched by class; the writers walk sections, tables, headers and
// boundaries themselves. Hidden runs are left out unless ShouldExportHiddenText. New writers
// derive from the full walk, TdxDocumentModelExporter.
class TdxSimpleDocumentModelExporter : public TdxCustomDocumentModelExporter {
 public:
  using TdxCustomDocumentModelExporter::TdxCustomDocumentModelExporter;

  // Exports the main piece table.
  void Export();
  void Export(platform::Stream&) override {}

 protected:
  virtual void ExportDocument();
  virtual void ExportPieceTable(TdxSimplePieceTable& APieceTable);
  // Exports the paragraph's runs and returns the paragraph's index.
  virtual int32_t ExportParagraph(TdxSimpleParagraph& AParagraph);
  virtual void ExportRun(TdxTextRunBase& ARun);
  virtual void ExportTextRun(TdxTextRun&) {}
  virtual void ExportParagraphRun(TdxParagraphRun&) {}
  virtual void ExportSectionRun(TdxSectionRun&) {}
  virtual void ExportInlinePictureRun(TdxInlinePictureRun&) {}
  virtual bool ShouldExportHiddenText() const { return false; }
  TdxSimplePieceTable& PieceTable() const { return *FPieceTable; }

 private:
  TdxSimplePieceTable* FPieceTable = nullptr;  // not owned; the part being walked
};
