#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/SimpleSection.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/FontCharacterSet.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxCharacterStyleCollection;
class TdxDocumentModelUnitConverter;
class TdxParagraphStyleCollection;
class TdxSimpleDocumentCache;
class TdxSimpleDocumentModel;
class TdxSimpleDocumentModelDeferredChanges;

// Structure changes made directly, without checks; used to build the first paragraph and
// section and by operations that know what they do.
class TdxUnsafeDocumentModelEditor {
 public:
  explicit TdxUnsafeDocumentModelEditor(TdxSimpleDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel) {}

  void InsertFirstSection();
  void InsertFirstParagraph(TdxSimplePieceTable* APieceTable);
  void DeleteRuns(TdxSimplePieceTable* APieceTable, int32_t AStartRunIndex, int32_t ACount);
  void DeleteAllRunsInParagraph(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex);
  // Takes paragraphs whose runs were deleted before out of the tree.
  void DeleteParagraphs(TdxSimplePieceTable* APieceTable, int32_t AStartParagraphIndex, int32_t ACount);
  void MergeParagraphs(TdxSimplePieceTable* APieceTable, TdxSimpleParagraph* AFirstParagraph,
                       TdxSimpleParagraph* ASecondParagraph, bool AUseFirstParagraphStyle);
  void ReplaceParagraphRunWithSectionRun(TdxSimplePieceTable* APieceTable,
                                         std::unique_ptr<TdxSectionRun> ASectionRun, int32_t ARunIndex);
  void ReplaceSectionRunWithParagraphRun(TdxSimplePieceTable* APieceTable, int32_t ARunIndex);

 private:
  TdxSimpleDocumentModel* FDocumentModel;  // not owned
};

// The middle layer of the document: the main content part, the default properties, the
// selection and the last-inserted-run infos that let typing lengthen the run inserted last.
class TdxSimpleDocumentModel : public TdxCustomDocumentModel,
                               public IdxDocumentModelStructureChangedListener,
                               public IdxStylesContainer,
                               public IdxCharacterPropertiesContainer,
                               public IdxParagraphPropertiesContainer {
 public:
  TdxSimpleDocumentModel();
  TdxSimpleDocumentModel(float ADpiX, float ADpiY);
  ~TdxSimpleDocumentModel() override;

  TdxSimplePieceTable* MainPieceTable() const;
  TdxCustomPieceTable* MainPart() const override { return MainPieceTable(); }
  TdxSimpleDocumentCache* Cache() const;
  TdxSimpleDocumentModelDeferredChanges* DeferredChanges() const;
  TdxUnsafeDocumentModelEditor* UnsafeEditor() const { return FUnsafeEditor.get(); }
  // The document's pictures, each stored once.
  TdxImageCache* ImageCache() const { return FImageCache.get(); }
  // A reference to the picture interned in the image cache (an equal cached picture is used and
  // ANativeImage dropped).
  std::unique_ptr<TdxOfficeImageReference> CreateImage(std::unique_ptr<TdxOfficeImage> ANativeImage);
  // IdxStylesContainer
  TdxCharacterStyleCollection* CharacterStyles() const override { return FCharacterStyles.get(); }
  TdxCharacterProperties* DefaultCharacterProperties() const override {
    return FDefaultCharacterProperties.get();
  }
  TdxParagraphProperties* DefaultParagraphProperties() const override {
    return FDefaultParagraphProperties.get();
  }
  TdxParagraphStyleCollection* ParagraphStyles() const override { return FParagraphStyles.get(); }
  TdxStyleLinkManager* StyleLinkManager() const override { return FStyleLinkManager.get(); }
  TdxSimpleSelection* Selection() const { return FSelection.get(); }
  bool ForceNotifyStructureChanged() const { return FForceNotifyStructureChanged; }
  void SetForceNotifyStructureChanged(bool AValue) { FForceNotifyStructureChanged = AValue; }
  bool ModelForExport() const { return FModelForExport; }
  void SetModelForExport(bool AValue) { FModelForExport = AValue; }
  virtual bool GetUseFontSubstitution() const { return false; }
  // The font coverage used to split runs by character set; none until a layout supplies one, and
  // then no run is split.
  virtual IdxFontCharacterSetProvider* FontCharacterSetProvider() const { return nullptr; }
  TdxSimpleFormattingMarkVisibilityOptions* FormattingMarkVisibilityOptions() const {
    return FFormattingMarkVisibilityOptions.get();
  }
  // Gives every piece table the visible-text filter for the options' ShowHiddenText and lays
  // the whole document out again.
  void RefreshShowHiddenText();
  // Spell checking starts again on every piece table.
  void ResetUncheckedSpellIntervals();
  // Asks for a new spell check (or, with AFormattingOnly, only a redraw) of runs
  // AStartRunIndex..AEndRunIndex; without a piece table, of the active one.
  void ResetSpellCheck(TdxCustomPieceTable* APieceTable, int32_t AStartRunIndex, int32_t AEndRunIndex,
                       bool AFormattingOnly);
  void ResetSpellCheck(int32_t AStartRunIndex, int32_t AEndRunIndex, bool AFormattingOnly);

  // The info of that kind, reset first when it was bound to another piece table.
  TdxLastInsertedRunInfo& LastInsertedTextRunInfoFor(TdxSimplePieceTable* APieceTable);
  TdxLastInsertedInlinePictureRunInfo& LastInsertedPictureRunInfoFor(TdxSimplePieceTable* APieceTable);
  TdxLastInsertedSeparatorRunInfo& LastInsertedSeparatorRunInfoFor(TdxSimplePieceTable* APieceTable);
  void ResetMerging() override;

  std::unique_ptr<TdxCharacterFormattingBase> CreateEmptyCharacterFormatting() const;
  std::unique_ptr<TdxParagraphFormattingBase> CreateEmptyParagraphFormatting() const;
  // Back to the default info of the formatting's cache, with no use flags.
  void ResetCharacterFormatting(TdxCharacterFormattingBase& ACharacterFormatting) const;
  void ResetParagraphFormatting(TdxParagraphFormattingBase& AParagraphFormatting) const;
  // Whether the active piece table is still one of this document's piece tables.
  bool ValidateActivePieceTable() const;
  virtual bool IsDocumentProtectionEnabled() const { return false; }
  // The hyperlink-info history items report here; the simple layer has no listeners for them.
  virtual void RaiseHyperlinkInfoInserted(TdxCustomPieceTable*, int32_t) {}
  virtual void RaiseHyperlinkInfoDeleted(TdxCustomPieceTable*, int32_t) {}
  std::unique_ptr<TdxCustomPieceTable> CreatePieceTable(TdxContentTypeBase* AContentType) override;
  std::vector<TdxCustomPieceTable*> GetPieceTables(bool AIncludeUnreferenced) const override;
  void ResetDocumentFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType) override;
  std::unique_ptr<TdxCustomSection> CreateSection() override;
  virtual void SwitchToSelectionCore(std::unique_ptr<TdxSimpleSelection> ANewSelection);

  // IdxCharacterPropertiesContainer and IdxParagraphPropertiesContainer (the default properties).
  TdxCustomPieceTable* PieceTable() const override { return MainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override;
  void OnParagraphPropertiesChanged() override;

  platform::MulticastEvent<> InnerSelectionChanged;
  platform::MulticastEvent<> SelectionChanged;

 protected:
  void CreateContent() override;
  void CreateOptions() override;
  void SubscribeOptionsEvents() override;
  virtual std::unique_ptr<TdxSimpleFormattingMarkVisibilityOptions> CreateFormattingMarkVisibilityOptions();
  void ClearDocumentCore() override;
  void ClearDocumentContent() override;
  void BeforeClearDocument() override;
  void AfterClearDocument() override;
  std::unique_ptr<TdxCustomSectionCollection> CreateSectionCollection() override;
  std::unique_ptr<TdxCustomDocumentCache> CreateDocumentCache() override;
  virtual std::unique_ptr<TdxContentTypeBase> CreateMainContentType();
  virtual void CreateDefaultProperties();
  virtual void InitializeDefaultProperties();
  // Frees and recreates the character styles, the paragraph styles and the link manager.
  virtual void CreateStyles();
  virtual void OnSelectionChanged();
  // Frees this layer's objects; the most derived destructor calls it.
  void DestroySimpleState();

 private:
  void SubscribeDefaultPropertiesEvents();
  void UnsubscribeDefaultPropertiesEvents();

  std::unique_ptr<TdxContentTypeBase> FContentType;
  std::unique_ptr<TdxSimpleFormattingMarkVisibilityOptions> FFormattingMarkVisibilityOptions;
  uint64_t FFormattingMarkToken = 0;
  bool FForceNotifyStructureChanged = false;
  bool FModelForExport = false;
  std::unique_ptr<TdxUnsafeDocumentModelEditor> FUnsafeEditor;
  std::unique_ptr<TdxCharacterProperties> FDefaultCharacterProperties;
  std::unique_ptr<TdxParagraphProperties> FDefaultParagraphProperties;
  std::unique_ptr<TdxCharacterStyleCollection> FCharacterStyles;
  std::unique_ptr<TdxParagraphStyleCollection> FParagraphStyles;
  std::unique_ptr<TdxStyleLinkManager> FStyleLinkManager;
  TdxObtainAffectedRangeEvent::Token FCharacterRangeToken = 0;
  TdxObtainAffectedRangeEvent::Token FParagraphRangeToken = 0;
  std::unique_ptr<TdxSimpleSelection> FSelection;
  platform::MulticastEvent<TdxSimpleSelection*>::Token FSelectionToken = 0;
  std::unique_ptr<TdxLastInsertedRunInfo> FLastInsertedRunInfo;
  std::unique_ptr<TdxLastInsertedInlinePictureRunInfo> FLastInsertedInlinePictureRunInfo;
  std::unique_ptr<TdxLastInsertedSeparatorRunInfo> FLastInsertedSeparatorRunInfo;
  std::unique_ptr<TdxImageCache> FImageCache = std::make_unique<TdxImageCache>();
};
