#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/ImportExportOptions.h"
#include "richedit/model/document/DocumentModelExporter.h"

class TdxDocumentModel;
class TdxDocumentModelUnitConverter;
class TdxProgressIndication;
class TdxSection;

// The base of every document reader.
class TdxDocumentModelImporter {
 public:
  TdxDocumentModelImporter(TdxDocumentModel* ADocumentModel, IdxImporterOptions* AOptions);
  virtual ~TdxDocumentModelImporter();
  TdxDocumentModelImporter(const TdxDocumentModelImporter&) = delete;
  TdxDocumentModelImporter& operator=(const TdxDocumentModelImporter&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  IdxImporterOptions* Options() const { return FOptions; }
  // Through which readers turn file units such as twips into model units; none without a model.
  TdxDocumentModelUnitConverter* UnitConverter() const;
  // The progress shown while a stream is read ("Loading..."); none without a model. A reader
  // reports how far it got in bytes from the stream's start.
  TdxProgressIndication* ProgressIndication() const { return FProgressIndication.get(); }

  // A nil stream raises "'nil' is not a valid value for 'stream'". The progress runs from the
  // stream's position to its end and is ended on every way out.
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
  std::unique_ptr<TdxProgressIndication> FProgressIndication;
};

// A section that a file gives no header or footer of a kind shows the previous section's of that
// kind, as DOCX and RTF have it (their writers write no reference for a linked part): each kind
// whose index is still none takes the previous section's. The first section keeps none. No
// history: for readers, with the previous section read already.
void LinkUnnamedHeadersFootersToPrevious(TdxSection& ASection);
