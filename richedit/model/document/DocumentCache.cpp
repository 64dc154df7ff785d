/*
 * Builds and tears down the set of formatting caches that one document model owns, and finds that
 * set again from the model. Initialize fills the simple set first and the full document's set on
 * top of it, handing each cache the same unit converter. Order carries the meaning here: a
 * formatting cache is built after the info cache it draws on and freed before it. The two lookup
 * functions cast the model's cache holder to the kind the caller needs and raise the internal
 * error when it is missing or of another kind, so callers get a reference and need no null check.
 */
#include "richedit/model/document/DocumentCache.h"

#include "platform/core/FastCast.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

// ADocumentModel is dereferenced straight away, so it must not be null; TdxDocumentCache::Of, by
// contrast, turns a null model into the internal error.
TdxSimpleDocumentCache& SimpleDocumentCacheOf(TdxCustomDocumentModel* ADocumentModel) {
  auto* cache = platform::FastCast<TdxSimpleDocumentCache>(ADocumentModel->Cache());
  // The return below dereferences the pointer, so it relies on this call raising and not coming
  // back.
  if (cache == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *cache;
}

TdxSimpleDocumentCache::~TdxSimpleDocumentCache() {
  // The formatting caches hold pointers to their info caches' default items.
  FHeightUnitInfoCache.reset();
  FUnitInfoCache.reset();
  FTabFormattingInfoCache.reset();
  FBorderInfoCache.reset();
  // Must go before FParagraphFormattingInfoCache, which it was given by reference when it was
  // built.
  FParagraphFormattingCache.reset();
  FMergedParagraphFormattingInfoCache.reset();
  FParagraphFormattingInfoCache.reset();
  // The same rule for characters: the formatting cache first, then the info cache it was built on.
  FCharacterFormattingCache.reset();
  FCharacterFormattingInfoCache.reset();
  // The document info, inline picture and inline custom object caches are not reset here; their
  // unique_ptrs free them in member destruction, after this body has run.
  FMergedCharacterFormattingInfoCache.reset();
}

// Meant to run once for each holder: a second run would free the old character info cache while
// the old formatting cache that refers to it is still alive.
void TdxSimpleDocumentCache::Initialize(TdxCustomDocumentModel* ADocumentModel,
                                        TdxDocumentModelUnitConverter* AUnitConverter,
                                        TdxCustomPieceTable* AMainPieceTable) {
  FDocumentInfoCache = std::make_unique<TdxDocumentInfoCache>(AUnitConverter);
  FMergedCharacterFormattingInfoCache = std::make_unique<TdxCharacterFormattingInfoCache>(AUnitConverter);
  FCharacterFormattingInfoCache = std::make_unique<TdxCharacterFormattingInfoCache>(AUnitConverter);
  // Takes the info cache by reference, so the assignment to FCharacterFormattingInfoCache above
  // has to come first; moved ahead of it, this line would dereference an empty unique_ptr.
  FCharacterFormattingCache = std::make_unique<TdxCharacterFormattingCache>(
      ADocumentModel, AUnitConverter, AMainPieceTable, *FCharacterFormattingInfoCache);
  FParagraphFormattingInfoCache = CreateParagraphFormattingInfoCache(AUnitConverter);
  FMergedParagraphFormattingInfoCache = CreateParagraphFormattingInfoCache(AUnitConverter);
  // The factory reads FParagraphFormattingInfoCache itself instead of receiving it as a parameter,
  // so that member must be filled before this call.
  FParagraphFormattingCache = CreateParagraphFormattingCache(ADocumentModel, AUnitConverter, AMainPieceTable);
  FInlinePictureInfoCache = std::make_unique<TdxInlinePictureInfoCache>(AUnitConverter);
  FInlineCustomObjectInfoCache = std::make_unique<TdxInlineCustomObjectInfoCache>(AUnitConverter);
  FBorderInfoCache = std::make_unique<TdxBorderInfoCache>(AUnitConverter);
  FTabFormattingInfoCache = std::make_unique<TdxTabFormattingInfoCache>(AUnitConverter);
  FUnitInfoCache = std::make_unique<TdxWidthUnitInfoCache>(AUnitConverter);
  FHeightUnitInfoCache = std::make_unique<TdxHeightUnitInfoCache>(AUnitConverter);
}

std::unique_ptr<TdxParagraphFormattingInfoCache> TdxSimpleDocumentCache::CreateParagraphFormattingInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  return std::make_unique<TdxParagraphFormattingInfoCache>(AUnitConverter);
}

std::unique_ptr<TdxParagraphFormattingCache> TdxSimpleDocumentCache::CreateParagraphFormattingCache(
    TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
    TdxCustomPieceTable* AMainPieceTable) {
  // Binds to the plain paragraph info cache, not the merged one, just as the character formatting
  // cache does.
  return std::make_unique<TdxParagraphFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable,
                                                       *FParagraphFormattingInfoCache);
}

TdxDocumentCache& TdxDocumentCache::Of(const TdxCustomDocumentModel* ADocumentModel) {
  // A null model skips the cast and falls into the same error path as a holder of the wrong kind.
  auto* cache =
      ADocumentModel != nullptr ? platform::FastCast<TdxDocumentCache>(ADocumentModel->Cache()) : nullptr;
  if (cache == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *cache;
}

void TdxDocumentCache::Initialize(TdxCustomDocumentModel* ADocumentModel,
                                  TdxDocumentModelUnitConverter* AUnitConverter,
                                  TdxCustomPieceTable* AMainPieceTable) {
  // The base set comes first, so the character, paragraph, border and unit caches exist before any
  // cache of the full document is constructed.
  TdxSimpleDocumentCache::Initialize(ADocumentModel, AUnitConverter, AMainPieceTable);
  FMarginsInfoCache = std::make_unique<TdxMarginsInfoCache>(AUnitConverter);
  FPageInfoCache = std::make_unique<TdxPageInfoCache>(AUnitConverter);
  FColumnsInfoCache = std::make_unique<TdxColumnsInfoCache>(AUnitConverter);
  FGeneralSectionInfoCache = std::make_unique<TdxGeneralSectionInfoCache>(AUnitConverter);
  FPageNumberingInfoCache = std::make_unique<TdxPageNumberingInfoCache>(AUnitConverter);
  FLineNumberingInfoCache = std::make_unique<TdxLineNumberingInfoCache>(AUnitConverter);
  FFootNoteInfoCache = std::make_unique<TdxFootNoteInfoCache>(AUnitConverter);
  FListLevelInfoCache = std::make_unique<TdxListLevelInfoCache>(AUnitConverter);
  FDocumentProtectionInfoCache = std::make_unique<TdxDocumentProtectionInfoCache>(AUnitConverter);
  FRangePermissionInfoCache = std::make_unique<TdxRangePermissionInfoCache>(AUnitConverter);
  FTableFloatingPositionInfoCache = std::make_unique<TdxTableFloatingPositionInfoCache>(AUnitConverter);
  FTableGeneralSettingsInfoCache = std::make_unique<TdxTableGeneralSettingsInfoCache>(AUnitConverter);
  FTablePropertiesOptionsCache = std::make_unique<TdxTablePropertiesOptionsCache>(AUnitConverter);
  FTableRowGeneralSettingsInfoCache = std::make_unique<TdxTableRowGeneralSettingsInfoCache>(AUnitConverter);
  FTableCellGeneralSettingsInfoCache = std::make_unique<TdxTableCellGeneralSettingsInfoCache>(AUnitConverter);
  FTableRowPropertiesOptionsCache = std::make_unique<TdxTableRowPropertiesOptionsCache>(AUnitConverter);
  FTableCellPropertiesOptionsCache = std::make_unique<TdxTableCellPropertiesOptionsCache>(AUnitConverter);
  FFloatingObjectInfoCache = std::make_unique<TdxFloatingObjectInfoCache>(AUnitConverter);
  // Gets the model and not its info cache, unlike the character and paragraph formatting caches.
  // The info cache is still created just before it, and the shape, text box and paragraph frame
  // pairs below keep the same order.
  FFloatingObjectFormattingCache =
      std::make_unique<TdxFloatingObjectFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable);
  FShapeInfoCache = std::make_unique<TdxShapeInfoCache>(AUnitConverter);
  FShapeFormattingCache =
      std::make_unique<TdxShapeFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable);
  FTextBoxInfoCache = std::make_unique<TdxTextBoxInfoCache>(AUnitConverter);
  FTextBoxFormattingCache =
      std::make_unique<TdxTextBoxFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable);
  FParagraphFrameFormattingInfoCache = std::make_unique<TdxParagraphFrameFormattingInfoCache>(AUnitConverter);
  FMergedParagraphFrameFormattingInfoCache =
      std::make_unique<TdxParagraphFrameFormattingInfoCache>(AUnitConverter);
  FParagraphFrameFormattingCache =
      std::make_unique<TdxParagraphFrameFormattingCache>(ADocumentModel, AUnitConverter, AMainPieceTable);
}
