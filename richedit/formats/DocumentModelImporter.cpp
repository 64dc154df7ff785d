#include "richedit/formats/DocumentModelImporter.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/InlineObjectRun.h"
#include "richedit/model/ProgressIndication.h"
#include "richedit/model/SimpleParagraph.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/utils/Exceptions.h"
#include "richedit/model/utils/ResourceStrings.h"

TdxDocumentModelImporter::TdxDocumentModelImporter(TdxDocumentModel* ADocumentModel,
                                                   IdxImporterOptions* AOptions)
    : FDocumentModel(ADocumentModel), FOptions(AOptions) {
  if (ADocumentModel != nullptr)
    FProgressIndication = std::make_unique<TdxProgressIndication>(ADocumentModel->ServiceManager());
}

TdxDocumentModelImporter::~TdxDocumentModelImporter() = default;

TdxDocumentModelUnitConverter* TdxDocumentModelImporter::UnitConverter() const {
  return FDocumentModel != nullptr ? FDocumentModel->UnitConverter() : nullptr;
}

void TdxDocumentModelImporter::Import(platform::Stream* AStream) {
  if (AStream == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"stream", nullptr);
  if (!FProgressIndication) return ImportCore(*AStream);
  const auto clamp = [](int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, INT32_MAX));
  };
  const int64_t position = AStream->Position();
  // The range ends at the stream's end, so that a reader reports the position it reached.
  FProgressIndication->Begin(platform::GetResourceString(sdxRichEditMsg_Loading), clamp(position),
                             clamp(position), clamp(AStream->Size()));
  platform::TryFinally([&] { ImportCore(*AStream); }, [&] { FProgressIndication->End(); });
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
