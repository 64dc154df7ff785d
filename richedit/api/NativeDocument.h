#pragma once

#include <memory>

#include "richedit/api/NativeStyles.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/api/NativeTableProperties.h"

class TdxNativeAbstractNumberingListCollection;
class TdxNativeMailMergeOptions;
class TdxNativeNumberingListCollection;
class TdxNativeSectionCollection;
class TdxNativeTableStyle;
class TdxTableStyle;

// The main text's sub-document, which also holds what belongs to the whole document: its style
// and list collections and its default formatting. A whole-document replacement builds its lists
// afresh.
class TdxNativeDocument : public TdxNativeSubDocument {
 public:
  static std::shared_ptr<TdxNativeDocument> Create(TdxDocumentModel& ADocumentModel,
                                                   std::shared_ptr<TdxNativeDocumentServer> AServer);
  ~TdxNativeDocument() override;

  const std::shared_ptr<TdxNativeCharacterStyleCollection>& CharacterStyles() const {
    return FCharacterStyles;
  }
  const std::shared_ptr<TdxNativeParagraphStyleCollection>& ParagraphStyles() const {
    return FParagraphStyles;
  }
  const std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>>& TableStyles()
      const {
    return FTableStyles;
  }
  const std::shared_ptr<TdxNativeNumberingListCollection>& NumberingLists() const { return FNumberingLists; }
  const std::shared_ptr<TdxNativeAbstractNumberingListCollection>& AbstractNumberingLists() const {
    return FAbstractNumberingLists;
  }
  const std::shared_ptr<TdxNativeDefaultCharacterProperties>& DefaultCharacterProperties() const {
    return FDefaultCharacterProperties;
  }
  const std::shared_ptr<TdxNativeDefaultParagraphProperties>& DefaultParagraphProperties() const {
    return FDefaultParagraphProperties;
  }
  const std::shared_ptr<TdxNativeDefaultTableProperties>& DefaultTableProperties() const {
    return FDefaultTableProperties;
  }
  // The document's sections (NativeSections.h).
  std::shared_ptr<TdxNativeSectionCollection> Sections();
  // A fresh set of mail-merge options for one of the merge operations.
  std::shared_ptr<TdxNativeMailMergeOptions> CreateMailMergeOptions() const;

 protected:
  TdxNativeDocument(TdxDocumentModel& ADocumentModel, std::shared_ptr<TdxNativeDocumentServer> AServer);
  void SubscribeInternalAPIEventsCore() override;
  void UnsubscribeInternalAPIEventsCore() override;

 private:
  void CreateDefaultPropertySets();

  std::shared_ptr<TdxNativeCharacterStyleCollection> FCharacterStyles;
  std::shared_ptr<TdxNativeParagraphStyleCollection> FParagraphStyles;
  std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>> FTableStyles;
  std::shared_ptr<TdxNativeNumberingListCollection> FNumberingLists;
  std::shared_ptr<TdxNativeAbstractNumberingListCollection> FAbstractNumberingLists;
  std::shared_ptr<TdxNativeDefaultCharacterProperties> FDefaultCharacterProperties;
  std::shared_ptr<TdxNativeDefaultParagraphProperties> FDefaultParagraphProperties;
  std::shared_ptr<TdxNativeDefaultTableProperties> FDefaultTableProperties;
  platform::MulticastEvent<>::Token FReplacedToken = 0;
};
