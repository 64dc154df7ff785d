#include "richedit/model/DocumentCache.h"

#include "richedit/model/CustomDocumentModel.h"
#include "richedit/model/utils/Exceptions.h"

TdxSimpleDocumentCache& SimpleDocumentCacheOf(TdxCustomDocumentModel* ADocumentModel) {
  auto* cache = dynamic_cast<TdxSimpleDocumentCache*>(ADocumentModel->Cache());
  if (cache == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *cache;
}

TdxSimpleDocumentCache::~TdxSimpleDocumentCache() {
  // The formatting caches hold pointers to their info caches' default items.
  FBorderInfoCache.reset();
  FParagraphFormattingCache.reset();
  FMergedParagraphFormattingInfoCache.reset();
  FParagraphFormattingInfoCache.reset();
  FCharacterFormattingCache.reset();
  FCharacterFormattingInfoCache.reset();
  FMergedCharacterFormattingInfoCache.reset();
}

void TdxSimpleDocumentCache::Initialize(TdxCustomDocumentModel* ADocumentModel,
                                        TdxDocumentModelUnitConverter* AUnitConverter,
                                        TdxCustomPieceTable* AMainPieceTable) {
  FMergedCharacterFormattingInfoCache = std::make_unique<TdxCharacterFormattingInfoCache>(AUnitConverter);
  FCharacterFormattingInfoCache = std::make_unique<TdxCharacterFormattingInfoCache>(AUnitConverter);
  FCharacterFormattingCache = std::make_unique<TdxCharacterFormattingCache>(
      ADocumentModel, AUnitConverter, AMainPieceTable, *FCharacterFormattingInfoCache);
  FParagraphFormattingInfoCache = CreateParagraphFormattingInfoCache(AUnitConverter);
  FMergedParagraphFormattingInfoCache = CreateParagraphFormattingInfoCache(AUnitConverter);
  FParagraphFormattingCache = CreateParagraphFormattingCache(ADocumentModel, AUnitConverter, AMainPieceTable);
  FBorderInfoCache = std::make_unique<TdxBorderInfoCache>(AUnitConverter);
}

std::unique_ptr<TdxParagraphFormattingInfoCache> TdxSimpleDocumentCache::CreateParagraphFormattingInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  return std::make_unique<TdxParagraphFormattingInfoCache>(AUnitConverter);
}

std::unique_ptr<TdxParagraphFormattingCache> TdxSimpleDocumentCache::CreateParagraphFormattingCache(
    TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
    TdxCustomPieceTable* AMainPieceTable) {
  return std::make_unique<TdxParagraphFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable,
                                                       *FParagraphFormattingInfoCache);
}
