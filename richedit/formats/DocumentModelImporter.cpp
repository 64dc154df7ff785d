#include "richedit/formats/DocumentModelImporter.h"

#include <typeinfo>

#include "platform/core/Format.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/InlineObjectRun.h"
#include "richedit/model/SimpleParagraph.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/utils/Exceptions.h"

TdxDocumentModelImporter::TdxDocumentModelImporter(TdxDocumentModel* ADocumentModel,
                                                   IdxImporterOptions* AOptions)
    : FDocumentModel(ADocumentModel), FOptions(AOptions) {}

void TdxDocumentModelImporter::Import(platform::Stream* AStream) {
  if (AStream == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"stream", nullptr);
  ImportCore(*AStream);
}

void TdxDocumentModelImporter::Import(const String& AFileName) {
  platform::FileStream file(AFileName, platform::FileMode::OpenRead);
  platform::MemoryStream memory;
  memory.CopyFrom(file, 0);
  memory.SetPosition(0);
  Import(&memory);
}

void TdxSimpleDocumentModelExporter::Export() {
  FPieceTable = DocumentModel()->MainPieceTable();
  ExportDocument();
}

void TdxSimpleDocumentModelExporter::ExportDocument() {
  ExportPieceTable(*DocumentModel()->MainPieceTable());
}

void TdxSimpleDocumentModelExporter::ExportPieceTable(TdxSimplePieceTable& APieceTable) {
  TdxSimplePieceTable* previous = FPieceTable;
  FPieceTable = &APieceTable;
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) ExportParagraph(*paragraphs.GetItem(i));
  FPieceTable = previous;
}

int32_t TdxSimpleDocumentModelExporter::ExportParagraph(TdxSimpleParagraph& AParagraph) {
  TdxTextRunCollection& runs = *PieceTable().Runs();
  for (int32_t i = AParagraph.FirstRunIndex(); i <= AParagraph.LastRunIndex(); ++i) {
    auto* run = static_cast<TdxTextRunBase*>(runs.GetItem(i));
    if (!ShouldExportHiddenText() && run->Hidden()) continue;
    ExportRun(*run);
  }
  return AParagraph.Index();
}

void TdxSimpleDocumentModelExporter::ExportRun(TdxTextRunBase& ARun) {
  if (auto* section = dynamic_cast<TdxSectionRun*>(&ARun))
    ExportSectionRun(*section);
  else if (auto* paragraph = dynamic_cast<TdxParagraphRun*>(&ARun))
    ExportParagraphRun(*paragraph);
  else if (auto* text = dynamic_cast<TdxTextRun*>(&ARun))
    ExportTextRun(*text);
  else if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(&ARun))
    ExportInlinePictureRun(*picture);
}
