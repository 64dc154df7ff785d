/*
 * Holds, for one document model, the caches in which formatting values are interned, in two
 * layers: a simple set for characters, paragraphs, borders, tabs, units and inline objects, and a
 * full set that adds sections, lists, protection, tables, floating objects, shapes, text boxes and
 * paragraph frames. Construction leaves the cache pointers empty; Initialize creates the caches,
 * and the getters then lend out raw pointers that stay owned by the holder. Code that has just a
 * model gets its holder through SimpleDocumentCacheOf or TdxDocumentCache::Of. The order in which
 * caches are created and freed matters, because formatting caches refer to info caches.
 */
#pragma once

#include <memory>

#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/MergedFormattingIndexCache.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/InlineObjectFormatting.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TablePropertiesOptions.h"

// Forward declarations are enough, since this header passes these types by pointer and never looks
// inside them.
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;

// The per-document holder of the interning caches. A document model creates one through its
// factory and calls Initialize once its unit converter and main piece table exist; the caches
// live until the holder is freed.
class TdxCustomDocumentCache {
 public:
  TdxCustomDocumentCache() = default;
  // Virtual, so a holder deleted through a pointer to this base still frees the caches of the
  // derived sets.
  virtual ~TdxCustomDocumentCache() = default;
  // Not copyable: the derived sets own their caches, and some of those caches refer to others in
  // the same holder, so a copy could not share or duplicate them member by member.
  TdxCustomDocumentCache(const TdxCustomDocumentCache&) = delete;
  TdxCustomDocumentCache& operator=(const TdxCustomDocumentCache&) = delete;

  // Separate from the constructor because it depends on virtual calls: during a base class
  // constructor, overrides in a more derived class would not be reached. Until it has run, the
  // derived holders' pointer getters return null.
  virtual void Initialize(TdxCustomDocumentModel* ADocumentModel,
                          TdxDocumentModelUnitConverter* AUnitConverter,
                          TdxCustomPieceTable* AMainPieceTable) = 0;
};

// Declared ahead of the class so that the lookup function below can name it in its return type.
class TdxSimpleDocumentCache;

// The simple cache of a document model; a model without one is an internal error.
TdxSimpleDocumentCache& SimpleDocumentCacheOf(TdxCustomDocumentModel* ADocumentModel);

// The base layer, usable by itself for a model that needs no sections or tables. Its cache
// pointers are private, so a derived set reaches them through the public getters and can change
// how the paragraph caches are made through the two protected factories.
class TdxSimpleDocumentCache : public TdxCustomDocumentCache {
 public:
  // Runs after the members of a derived set have been destroyed, so caches added there may still
  // refer to the ones held here while they are being freed. The body resets the formatting caches
  // and their info caches explicitly, which keeps the order visible and independent of the member
  // declarations below.
  ~TdxSimpleDocumentCache() override;

  // Creates the caches in dependency order: each formatting cache after the info cache whose
  // default item its fixed items share.
  void Initialize(TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
                  TdxCustomPieceTable* AMainPieceTable) override;

  // This getter and the pointer getters after it lend the cache without giving up ownership. The
  // pointer is null before Initialize and must not be kept beyond the holder's life.
  TdxDocumentInfoCache* DocumentInfoCache() const { return FDocumentInfoCache.get(); }
  // A second instance of the same type as CharacterFormattingInfoCache, with its own contents. The
  // compiler cannot tell the two apart, so take care to look up an item in the cache it was added
  // to.
  TdxCharacterFormattingInfoCache* MergedCharacterFormattingInfoCache() const {
    return FMergedCharacterFormattingInfoCache.get();
  }
  TdxCharacterFormattingInfoCache* CharacterFormattingInfoCache() const {
    return FCharacterFormattingInfoCache.get();
  }
  TdxCharacterFormattingCache* CharacterFormattingCache() const { return FCharacterFormattingCache.get(); }
  // The info cache that the default paragraph formatting cache is built on; the merged one below
  // is a separate instance made by the same factory.
  TdxParagraphFormattingInfoCache* ParagraphFormattingInfoCache() const {
    return FParagraphFormattingInfoCache.get();
  }
  TdxParagraphFormattingInfoCache* MergedParagraphFormattingInfoCache() const {
    return FMergedParagraphFormattingInfoCache.get();
  }
  TdxParagraphFormattingCache* ParagraphFormattingCache() const { return FParagraphFormattingCache.get(); }
  // Returned by reference because the cache is a plain member: it exists from construction on,
  // even before Initialize, and can never be null. The getter is not const, since it hands out the
  // cache for changing.
  TdxMergedFormattingIndexCache& MergedFormattingIndexCache() { return FMergedFormattingIndexCache; }
  TdxBorderInfoCache* BorderInfoCache() const { return FBorderInfoCache.get(); }
  TdxTabFormattingInfoCache* TabFormattingInfoCache() const { return FTabFormattingInfoCache.get(); }
  // Holds width units, although the name says just units; heights have their own cache and type
  // below.
  TdxWidthUnitInfoCache* UnitInfoCache() const { return FUnitInfoCache.get(); }
  TdxHeightUnitInfoCache* HeightUnitInfoCache() const { return FHeightUnitInfoCache.get(); }
  TdxInlinePictureInfoCache* InlinePictureInfoCache() const { return FInlinePictureInfoCache.get(); }
  TdxInlineCustomObjectInfoCache* InlineCustomObjectInfoCache() const {
    return FInlineCustomObjectInfoCache.get();
  }

 protected:
  // Called twice by Initialize, once for the plain and once for the merged paragraph info cache,
  // so an override decides the type of both and must return a new object on each call.
  virtual std::unique_ptr<TdxParagraphFormattingInfoCache> CreateParagraphFormattingInfoCache(
      TdxDocumentModelUnitConverter* AUnitConverter);
  // Called after both paragraph info caches are in place. An override that needs the plain one can
  // take it from ParagraphFormattingInfoCache(), because the member itself is private. The result
  // should keep referring to that instance, which outlives it.
  virtual std::unique_ptr<TdxParagraphFormattingCache> CreateParagraphFormattingCache(
      TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
      TdxCustomPieceTable* AMainPieceTable);

 private:
  // Freed in reverse order of creation, so every formatting cache goes before its info cache.
  std::unique_ptr<TdxCharacterFormattingInfoCache> FMergedCharacterFormattingInfoCache;
  std::unique_ptr<TdxCharacterFormattingInfoCache> FCharacterFormattingInfoCache;
  std::unique_ptr<TdxCharacterFormattingCache> FCharacterFormattingCache;
  // Declared before the formatting cache that refers to it: members are destroyed in reverse order
  // of declaration, so this order alone would also free the formatting cache first.
  std::unique_ptr<TdxParagraphFormattingInfoCache> FParagraphFormattingInfoCache;
  std::unique_ptr<TdxParagraphFormattingInfoCache> FMergedParagraphFormattingInfoCache;
  std::unique_ptr<TdxParagraphFormattingCache> FParagraphFormattingCache;
  std::unique_ptr<TdxBorderInfoCache> FBorderInfoCache;
  std::unique_ptr<TdxTabFormattingInfoCache> FTabFormattingInfoCache;
  // Created first of all by Initialize, but not reset in the destructor body, so it outlives the
  // formatting caches. The two inline object caches below are likewise left to member destruction.
  std::unique_ptr<TdxDocumentInfoCache> FDocumentInfoCache;
  std::unique_ptr<TdxWidthUnitInfoCache> FUnitInfoCache;
  std::unique_ptr<TdxHeightUnitInfoCache> FHeightUnitInfoCache;
  std::unique_ptr<TdxInlinePictureInfoCache> FInlinePictureInfoCache;
  std::unique_ptr<TdxInlineCustomObjectInfoCache> FInlineCustomObjectInfoCache;
  // Held by value, as it takes no unit converter or model and so need not wait for Initialize.
  TdxMergedFormattingIndexCache FMergedFormattingIndexCache;
};

// The cache set of the full document; the families of sections, tables, lists and floating
// objects add theirs here.
class TdxDocumentCache : public TdxSimpleDocumentCache {
 public:
  // The cache set of a full document; raises when the document keeps a simple cache set only.
  static TdxDocumentCache& Of(const TdxCustomDocumentModel* ADocumentModel);

  // Runs the base version before creating its own caches. A further derived set should do the
  // same, or the getters of both layers would go on returning null.
  void Initialize(TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
                  TdxCustomPieceTable* AMainPieceTable) override;

  // The getters from here on follow the rules of the base layer: null before Initialize, then a
  // pointer that is lent and lives as long as the holder.
  TdxMarginsInfoCache* MarginsInfoCache() const { return FMarginsInfoCache.get(); }
  TdxPageInfoCache* PageInfoCache() const { return FPageInfoCache.get(); }
  TdxColumnsInfoCache* ColumnsInfoCache() const { return FColumnsInfoCache.get(); }
  TdxGeneralSectionInfoCache* GeneralSectionInfoCache() const { return FGeneralSectionInfoCache.get(); }
  TdxPageNumberingInfoCache* PageNumberingInfoCache() const { return FPageNumberingInfoCache.get(); }
  TdxLineNumberingInfoCache* LineNumberingInfoCache() const { return FLineNumberingInfoCache.get(); }
  TdxFootNoteInfoCache* FootNoteInfoCache() const { return FFootNoteInfoCache.get(); }
  TdxListLevelInfoCache* ListLevelInfoCache() const { return FListLevelInfoCache.get(); }
  TdxDocumentProtectionInfoCache* DocumentProtectionInfoCache() const {
    return FDocumentProtectionInfoCache.get();
  }
  TdxRangePermissionInfoCache* RangePermissionInfoCache() const { return FRangePermissionInfoCache.get(); }
  TdxTableGeneralSettingsInfoCache* TableGeneralSettingsInfoCache() const {
    return FTableGeneralSettingsInfoCache.get();
  }
  TdxTableFloatingPositionInfoCache* TableFloatingPositionInfoCache() const {
    return FTableFloatingPositionInfoCache.get();
  }
  TdxTableCellGeneralSettingsInfoCache* TableCellGeneralSettingsInfoCache() const {
    return FTableCellGeneralSettingsInfoCache.get();
  }
  TdxTableRowGeneralSettingsInfoCache* TableRowGeneralSettingsInfoCache() const {
    return FTableRowGeneralSettingsInfoCache.get();
  }
  TdxTablePropertiesOptionsCache* TablePropertiesOptionsCache() const {
    return FTablePropertiesOptionsCache.get();
  }
  TdxTableRowPropertiesOptionsCache* TableRowPropertiesOptionsCache() const {
    return FTableRowPropertiesOptionsCache.get();
  }
  TdxTableCellPropertiesOptionsCache* TableCellPropertiesOptionsCache() const {
    return FTableCellPropertiesOptionsCache.get();
  }
  TdxFloatingObjectInfoCache* FloatingObjectInfoCache() const { return FFloatingObjectInfoCache.get(); }
  TdxFloatingObjectFormattingCache* FloatingObjectFormattingCache() const {
    return FFloatingObjectFormattingCache.get();
  }
  TdxShapeInfoCache* ShapeInfoCache() const { return FShapeInfoCache.get(); }
  TdxShapeFormattingCache* ShapeFormattingCache() const { return FShapeFormattingCache.get(); }
  TdxTextBoxInfoCache* TextBoxInfoCache() const { return FTextBoxInfoCache.get(); }
  TdxTextBoxFormattingCache* TextBoxFormattingCache() const { return FTextBoxFormattingCache.get(); }
  TdxParagraphFrameFormattingInfoCache* ParagraphFrameFormattingInfoCache() const {
    return FParagraphFrameFormattingInfoCache.get();
  }
  // Shares its type with ParagraphFrameFormattingInfoCache but is a separate instance, the same
  // split between plain and merged values as for characters and paragraphs.
  TdxParagraphFrameFormattingInfoCache* MergedParagraphFrameFormattingInfoCache() const {
    return FMergedParagraphFrameFormattingInfoCache.get();
  }
  TdxParagraphFrameFormattingCache* ParagraphFrameFormattingCache() const {
    return FParagraphFrameFormattingCache.get();
  }

 private:
  // No destructor is written for this class, so the declaration order is what frees these caches
  // correctly. It matches the order of creation in Initialize, and members go in reverse: the
  // paragraph frame formatting cache first, this one last, and the base set afterwards. Add a new
  // cache at the same place in both lists.
  std::unique_ptr<TdxMarginsInfoCache> FMarginsInfoCache;
  std::unique_ptr<TdxPageInfoCache> FPageInfoCache;
  std::unique_ptr<TdxColumnsInfoCache> FColumnsInfoCache;
  std::unique_ptr<TdxGeneralSectionInfoCache> FGeneralSectionInfoCache;
  std::unique_ptr<TdxPageNumberingInfoCache> FPageNumberingInfoCache;
  std::unique_ptr<TdxLineNumberingInfoCache> FLineNumberingInfoCache;
  std::unique_ptr<TdxFootNoteInfoCache> FFootNoteInfoCache;
  std::unique_ptr<TdxListLevelInfoCache> FListLevelInfoCache;
  std::unique_ptr<TdxDocumentProtectionInfoCache> FDocumentProtectionInfoCache;
  std::unique_ptr<TdxRangePermissionInfoCache> FRangePermissionInfoCache;
  std::unique_ptr<TdxTableFloatingPositionInfoCache> FTableFloatingPositionInfoCache;
  std::unique_ptr<TdxTableGeneralSettingsInfoCache> FTableGeneralSettingsInfoCache;
  std::unique_ptr<TdxTablePropertiesOptionsCache> FTablePropertiesOptionsCache;
  std::unique_ptr<TdxTableRowGeneralSettingsInfoCache> FTableRowGeneralSettingsInfoCache;
  std::unique_ptr<TdxTableCellGeneralSettingsInfoCache> FTableCellGeneralSettingsInfoCache;
  std::unique_ptr<TdxTableRowPropertiesOptionsCache> FTableRowPropertiesOptionsCache;
  std::unique_ptr<TdxTableCellPropertiesOptionsCache> FTableCellPropertiesOptionsCache;
  std::unique_ptr<TdxFloatingObjectInfoCache> FFloatingObjectInfoCache;
  // Stays below its info cache so that it is destroyed before it; the shape and text box pairs
  // that follow are arranged in the same way.
  std::unique_ptr<TdxFloatingObjectFormattingCache> FFloatingObjectFormattingCache;
  std::unique_ptr<TdxShapeInfoCache> FShapeInfoCache;
  std::unique_ptr<TdxShapeFormattingCache> FShapeFormattingCache;
  std::unique_ptr<TdxTextBoxInfoCache> FTextBoxInfoCache;
  std::unique_ptr<TdxTextBoxFormattingCache> FTextBoxFormattingCache;
  std::unique_ptr<TdxParagraphFrameFormattingInfoCache> FParagraphFrameFormattingInfoCache;
  std::unique_ptr<TdxParagraphFrameFormattingInfoCache> FMergedParagraphFrameFormattingInfoCache;
  // Last in the list, hence the first to be freed, ahead of both paragraph frame info caches.
  std::unique_ptr<TdxParagraphFrameFormattingCache> FParagraphFrameFormattingCache;
};
