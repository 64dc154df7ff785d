#pragma once

#include <memory>

#include "richedit/model/BorderInfo.h"
#include "richedit/model/CharacterFormatting.h"
#include "richedit/model/ParagraphFormatting.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;

// The per-document holder of the interning caches. A document model creates one through its
// factory and calls Initialize once its unit converter and main piece table exist; the caches
// live until the holder is freed.
class TdxCustomDocumentCache {
 public:
  TdxCustomDocumentCache() = default;
  virtual ~TdxCustomDocumentCache() = default;
  TdxCustomDocumentCache(const TdxCustomDocumentCache&) = delete;
  TdxCustomDocumentCache& operator=(const TdxCustomDocumentCache&) = delete;

  virtual void Initialize(TdxCustomDocumentModel* ADocumentModel,
                          TdxDocumentModelUnitConverter* AUnitConverter,
                          TdxCustomPieceTable* AMainPieceTable) = 0;
};

class TdxSimpleDocumentCache;

// The simple cache of a document model; a model without one is an internal error.
TdxSimpleDocumentCache& SimpleDocumentCacheOf(TdxCustomDocumentModel* ADocumentModel);

class TdxSimpleDocumentCache : public TdxCustomDocumentCache {
 public:
  ~TdxSimpleDocumentCache() override;

  // Creates the caches in dependency order: each formatting cache after the info cache whose
  // default item its fixed items share.
  void Initialize(TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
                  TdxCustomPieceTable* AMainPieceTable) override;

  TdxCharacterFormattingInfoCache* MergedCharacterFormattingInfoCache() const {
    return FMergedCharacterFormattingInfoCache.get();
  }
  TdxCharacterFormattingInfoCache* CharacterFormattingInfoCache() const {
    return FCharacterFormattingInfoCache.get();
  }
  TdxCharacterFormattingCache* CharacterFormattingCache() const { return FCharacterFormattingCache.get(); }
  TdxParagraphFormattingInfoCache* ParagraphFormattingInfoCache() const {
    return FParagraphFormattingInfoCache.get();
  }
  TdxParagraphFormattingInfoCache* MergedParagraphFormattingInfoCache() const {
    return FMergedParagraphFormattingInfoCache.get();
  }
  TdxParagraphFormattingCache* ParagraphFormattingCache() const { return FParagraphFormattingCache.get(); }
  TdxBorderInfoCache* BorderInfoCache() const { return FBorderInfoCache.get(); }

 protected:
  virtual std::unique_ptr<TdxParagraphFormattingInfoCache> CreateParagraphFormattingInfoCache(
      TdxDocumentModelUnitConverter* AUnitConverter);
  virtual std::unique_ptr<TdxParagraphFormattingCache> CreateParagraphFormattingCache(
      TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
      TdxCustomPieceTable* AMainPieceTable);

 private:
  // Freed in reverse order of creation, so every formatting cache goes before its info cache.
  std::unique_ptr<TdxCharacterFormattingInfoCache> FMergedCharacterFormattingInfoCache;
  std::unique_ptr<TdxCharacterFormattingInfoCache> FCharacterFormattingInfoCache;
  std::unique_ptr<TdxCharacterFormattingCache> FCharacterFormattingCache;
  std::unique_ptr<TdxParagraphFormattingInfoCache> FParagraphFormattingInfoCache;
  std::unique_ptr<TdxParagraphFormattingInfoCache> FMergedParagraphFormattingInfoCache;
  std::unique_ptr<TdxParagraphFormattingCache> FParagraphFormattingCache;
  std::unique_ptr<TdxBorderInfoCache> FBorderInfoCache;
};

// The cache set of the full document; the families of sections, tables, lists and floating
// objects add theirs here.
class TdxDocumentCache : public TdxSimpleDocumentCache {};
