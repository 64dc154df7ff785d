#include "richedit/api/NativeDocument.h"

#include "richedit/api/NativeMailMergeOptions.h"
#include "richedit/api/NativeNumberingLists.h"
#include "richedit/api/NativeSelections.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/DocumentModel.h"

TdxNativeDocument::TdxNativeDocument(TdxDocumentModel& ADocumentModel,
                                     std::shared_ptr<TdxNativeDocumentServer> AServer)
    : TdxNativeSubDocument(static_cast<TdxPieceTable*>(ADocumentModel.MainPieceTable()), std::move(AServer)) {
  FCharacterStyles = std::make_shared<TdxNativeCharacterStyleCollection>(this);
  FParagraphStyles = std::make_shared<TdxNativeParagraphStyleCollection>(this);
  FTableStyles = std::make_shared<TdxNativeTableStyleCollection>(this);
  FTableCellStyles = std::make_shared<TdxNativeTableCellStyleCollection>(this);
  FNumberingLists = std::make_shared<TdxNativeNumberingListCollection>(this);
  FAbstractNumberingLists = std::make_shared<TdxNativeAbstractNumberingListCollection>(this);
  CreateDefaultPropertySets();
}

void TdxNativeDocument::CreateDefaultPropertySets() {
  TdxDocumentModel& model = *DocumentModel();
  FDefaultCharacterProperties =
      std::make_shared<TdxNativeDefaultCharacterProperties>(model.DefaultCharacterProperties());
  FDefaultParagraphProperties =
      std::make_shared<TdxNativeDefaultParagraphProperties>(this, model.DefaultParagraphProperties());
  FDefaultTableProperties =
      std::make_shared<TdxNativeDefaultTableProperties>(this, model.DefaultTableProperties());
}

std::shared_ptr<TdxNativeDocument> TdxNativeDocument::Create(
    TdxDocumentModel& ADocumentModel, std::shared_ptr<TdxNativeDocumentServer> AServer) {
  std::shared_ptr<TdxNativeDocument> result(new TdxNativeDocument(ADocumentModel, std::move(AServer)));
  result->Server()->SetNativeDocument(result.get());
  result->CreateApiObjects();
  result->Initialize();
  result->UnitsChanged();
  return result;
}

TdxNativeDocument::~TdxNativeDocument() {
  if (Server()->NativeDocument() == this) Server()->SetNativeDocument(nullptr);
}

void TdxNativeDocument::DocumentModelReplaced(TdxDocumentModel& ADocumentModel) {
  // Let go of the old document while it still exists, then build everything over the new one.
  Finalize();
  ReleaseApiObjects();
  RebindPieceTable(static_cast<TdxPieceTable*>(ADocumentModel.MainPieceTable()));
  // A model without the document's facade leaves the document finalized: its objects refuse use.
  if (InternalAPI() == nullptr) return;
  FNumberingLists->Invalidate();
  FSelections.reset();
  CreateDefaultPropertySets();
  CreateApiObjects();
  Initialize();
}

std::shared_ptr<TdxNativeMailMergeOptions> TdxNativeDocument::CreateMailMergeOptions() const {
  return std::make_shared<TdxNativeMailMergeOptions>();
}

void TdxNativeDocument::SubscribeInternalAPIEventsCore() {
  TdxNativeSubDocument::SubscribeInternalAPIEventsCore();
  // A load or a new document replaces every paragraph and list: the lists are built afresh on the
  // second of the two notifications, when the new content is complete.
  FReplacedToken = InternalAPI()->DocumentReplaced.Subscribe([this] {
    if (DocumentModel()->IsUpdateLocked()) return;
    FNumberingLists->Invalidate();
    FSelections.reset();
    // The model makes its default formatting afresh for the new document.
    CreateDefaultPropertySets();
    Reinitialize();
  });
}

void TdxNativeDocument::UnsubscribeInternalAPIEventsCore() {
  if (!DocumentModel()->IsDestroying()) InternalAPI()->DocumentReplaced.Unsubscribe(FReplacedToken);
  FReplacedToken = 0;
  TdxNativeSubDocument::UnsubscribeInternalAPIEventsCore();
}
