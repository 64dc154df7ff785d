#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "richedit/model/document/AuthenticationOptions.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/CustomInternalAPI.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/PrintingOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/WebSettings.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/editing/CommandsCreationStrategy.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/RangePermissionOptions.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/model/tables/TableStylesContainer.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

class TdxBorderInfoRepository;
class TdxAbstractNumberingList;
class TdxAbstractNumberingListCollection;
class TdxAbstractNumberingListIdProvider;
class TdxDocumentModel;
class TdxNumberingList;
class TdxNumberingListCollection;
class TdxNumberingListIdProvider;
class TdxNumberingListStyleCollection;
class TdxTableCellStyleCollection;
class TdxTableStyleCollection;
class TdxDocumentVariableCollection;
class TdxLastInsertedFloatingObjectAnchorRunInfo;
class TdxLineNumberCommonRun;
class TdxMailMergeEvents;
class TdxMailMergeProperties;
class TdxRichEditMailMergeOptions;
class TdxBookmark;
class TdxBox;
class TdxNumberingListCountersCalculator;
class TdxTableCell;
struct TdxCalculateDocumentVariableEventArgs;
class TdxCopySectionOperation;
class TdxDocumentModelCopyCommand;
class TdxDocumentModelCopyManager;
class TdxDocumentModelCopyOptions;
class TdxPieceTable;
class TdxBorderLineRepository;
class TdxFormattingMarkVisibilityOptions;
class TdxStrikeoutRepository;
class TdxUnderlineRepository;
class TdxParagraph;
class TdxSectionPropertyModifierBase;
class TdxSearchParameters;
class TdxSearchContext;

enum class TdxUpdateFieldOperationType : uint8_t {
  Load = 0,
  Copy = 1,
  Normal = 2,
  PasteFromIE = 3,
  CreateModelForExport = 4
};

// Which date and time fields a reader updates in a document it has loaded.
class TdxFieldUpdateOnLoadOptions {
 public:
  TdxFieldUpdateOnLoadOptions(bool AUpdateDateField, bool AUpdateTimeField)
      : FUpdateDateField(AUpdateDateField), FUpdateTimeField(AUpdateTimeField) {}
  bool UpdateDateField() const { return FUpdateDateField; }
  bool UpdateTimeField() const { return FUpdateTimeField; }

 private:
  bool FUpdateDateField;
  bool FUpdateTimeField;
};

// Work an importer runs after every piece table has been told that content setting ended.
using TdxAfterPieceTablesEndSetContentAction = std::function<void()>;

// What the three end-of-update events carry: the deferred changes of the closing bracket.
// The piece table and field index of a hyperlink info that came or went.
struct TdxHyperlinkInfoEventArgs {
  TdxCustomPieceTable* PieceTable;  // not owned
  int32_t FieldIndex;
};

struct TdxDocumentUpdateCompleteEventArgs {
  TdxDocumentModelDeferredChanges* DeferredChanges = nullptr;  // not owned; valid during the raise
};

// The full word-processing document.
class TdxDocumentModel : public TdxSimpleDocumentModel, public IdxTableStylesContainer {
 public:
  // A complete empty document for the screen DPI, or for an explicit horizontal and vertical DPI.
  TdxDocumentModel();
  TdxDocumentModel(float ADpiX, float ADpiY);
  ~TdxDocumentModel() override;

  TdxDocumentModelDeferredChanges* DeferredChanges() const;
  TdxSectionCollection* Sections() const;
  TdxSection* GetSection(int32_t AIndex) const;
  // The main piece table with its text boxes, then each section's headers and footers, then the
  // footnotes and endnotes.
  std::vector<TdxCustomPieceTable*> GetPieceTables(bool AIncludeUnreferenced) const override;

  TdxHistoryItem* AddHistoryItem(std::unique_ptr<TdxHistoryItem> AItem) override;

  // Lists, list styles and protection; replaced with the caches when the document is cleared.
  TdxAbstractNumberingListCollection* AbstractNumberingLists() const { return FAbstractNumberingLists.get(); }
  TdxNumberingListCollection* NumberingLists() const { return FNumberingLists.get(); }
  TdxAbstractNumberingListIdProvider* AbstractNumberingListIdProvider() const {
    return FAbstractNumberingListIdProvider.get();
  }
  TdxNumberingListIdProvider* NumberingListIdProvider() const { return FNumberingListIdProvider.get(); }
  TdxNumberingListStyleCollection* NumberingListStyles() const { return FNumberingListStyles.get(); }
  TdxDocumentProtectionProperties* ProtectionProperties() const { return FProtectionProperties.get(); }
  // IdxTableStylesContainer: the table and cell styles and the document-wide table formatting;
  // replaced with the caches when the document is cleared.
  TdxTableStyleCollection* TableStyles() const override { return FTableStyles.get(); }
  TdxTableCellStyleCollection* TableCellStyles() const override { return FTableCellStyles.get(); }
  TdxTableProperties* DefaultTableProperties() const override { return FDefaultTableProperties.get(); }
  TdxTableRowProperties* DefaultTableRowProperties() const override {
    return FDefaultTableRowProperties.get();
  }
  TdxTableCellProperties* DefaultTableCellProperties() const override {
    return FDefaultTableCellProperties.get();
  }
  // A change of any style may change which parts of a table style apply: the tables' cached
  // positional types go too.
  void ResetDocumentFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType) override;
  // The run whose formatting the layout's line numbers take: the "Line Number" character style
  // when there is one, else the default style, on the first paragraph of the main text. Made
  // again when that paragraph is no longer the first, so it never refers to a freed paragraph.
  TdxLineNumberCommonRun* LineNumberRun();
  // Who the user is, for the editing rights of protected ranges; how bookmark names are made.
  TdxAuthenticationOptions* AuthenticationOptions() const { return FAuthenticationOptions.get(); }
  TdxBookmarkOptions* BookmarkOptions() const { return FBookmarkOptions.get(); }
  // How the ranges that users may edit are bracketed and highlighted.
  TdxRangePermissionOptions* RangePermissionOptions() const { return FRangePermissionOptions.get(); }
  TdxFieldOptions* FieldOptions() const { return FFieldOptions.get(); }
  // Which formatting marks show one by one, and whether invisible table borders show as grid.
  TdxFormattingMarkVisibilityOptions* FormattingMarkVisibilityOptions() const;
  TdxTableOptions* TableOptions() const { return FTableOptions.get(); }
  // The border the table border commands apply unless they are given one: the pickers of the
  // ribbon choose its current item. Made on first use.
  TdxBorderInfoRepository* TableBorderInfoRepository() const;
  // Whether the page background prints and whether a printed copy updates its DOCVARIABLE fields.
  TdxPrintingOptions* PrintingOptions() const { return FPrintingOptions.get(); }
  // The lines that underlines, strikeouts and patterned borders are drawn with.
  TdxUnderlineRepository* UnderlineRepository() const;
  TdxStrikeoutRepository* StrikeoutRepository() const;
  TdxBorderLineRepository* BorderLineRepository() const;
  // What editing commands make their helpers with; a control may put its own in place.
  TdxRichEditCommandsCreationStrategy* CommandsCreationStrategy() const {
    return FCommandsCreationStrategy.get();
  }
  void SetCommandsCreationStrategy(std::unique_ptr<TdxRichEditCommandsCreationStrategy> AValue);
  // Every header and footer part; sections name them by index.
  TdxHeaderCollection* Headers() const { return FHeaders.get(); }
  TdxFooterCollection* Footers() const { return FFooters.get(); }
  // Every footnote and endnote; reference runs name them by index.
  TdxFootNoteCollection* FootNotes() const { return FFootNotes.get(); }
  TdxEndNoteCollection* EndNotes() const { return FEndNotes.get(); }
  // The document-wide settings (default tab width, hyphenation, odd and even pages, page colour).
  TdxDocumentProperties* DocumentProperties() const { return FDocumentProperties.get(); }
  TdxExtendedDocumentProperties* ExtendedDocumentProperties() const {
    return FExtendedDocumentProperties.get();
  }
  // The find-and-replace state of the main text, made on first use.
  TdxSearchContext* SearchContext();
  // What find and replace look for (text, options), kept between searches; made on first use.
  TdxSearchParameters* SearchParameters();
  TdxWebSettings& WebSettings() { return FWebSettings; }
  const TdxWebSettings& WebSettings() const { return FWebSettings; }
  // Whether even pages show their own header and footer; a document-wide page setting, undoable.
  bool DifferentOddAndEvenPages() const {
    return FDocumentProperties && FDocumentProperties->DifferentOddAndEvenPages();
  }
  void SetDifferentOddAndEvenPages(bool AValue) { FDocumentProperties->SetDifferentOddAndEvenPages(AValue); }
  // Raised when the document properties change, undo and redo included.
  platform::MulticastEvent<> PageBackgroundChanged;
  // Protection limits editing when it is enforced with any type but None (see
  // TdxDocumentProtectionType).
  bool IsDocumentProtectionEnabled() const override {
    return FProtectionProperties && FProtectionProperties->EnforceProtection() &&
           FProtectionProperties->ProtectionType() != TdxDocumentProtectionType::None;
  }
  // Switches read-only protection on. A password is kept only as its salted, iterated hash;
  // with ALegacyHashes the weak legacy key and the unsalted hash are stored too, for the
  // formats that carry nothing else. One undo step.
  void EnforceDocumentProtection(const String& APassword, bool ALegacyHashes = false);
  void ForceRemoveDocumentProtection();
  // Removes the protection when the password matches; false (and the protection stays) when not.
  bool RemoveDocumentProtection(const String& APassword);
  // Tests the password against the strongest hash the document carries: the salted, iterated
  // hash, then the legacy key, then the unsalted hash. A document that carries none has no
  // password, so every password matches.
  virtual bool CheckDocumentProtectionPassword(const String& APassword) const;
  bool CheckDocumentProtectionPasswordCore(const TdxPasswordHashCodeCalculator& ACalculator,
                                           const String& APassword) const;
  bool CheckRtfDocumentProtectionPassword(const TdxPasswordHashCodeCalculator& ACalculator,
                                          const String& APassword) const;
  bool CheckOpenXmlDocumentProtectionPassword(const TdxPasswordHashCodeCalculator& ACalculator,
                                              const String& APassword) const;
  bool CheckOpenOfficeDocumentProtectionPassword(const TdxPasswordHashCodeCalculator& ACalculator,
                                                 const String& APassword) const;
  bool CheckLegacyDocumentProtectionPassword(const TdxPasswordHashCodeCalculator& ACalculator,
                                             const String& APassword) const;
  // Equal bytes; an empty expected hash matches only when the document stores no hash at all.
  virtual bool CheckPasswordHash(const TdxProtectionBytes& AHash,
                                 const TdxProtectionBytes& AExpectedHash) const;
  // Whether the section's text, from its first paragraph to the end of its last, may be edited.
  bool CanEditSection(const TdxSection* ASection) const;
  // Undoable additions; the collections own the lists.
  void AddAbstractNumberingListUsingHistory(std::unique_ptr<TdxAbstractNumberingList> AList);
  void AddNumberingListUsingHistory(std::unique_ptr<TdxNumberingList> AList);

  // Copying numbering lists into another document (the target must not be this document).
  // The index of a list of ATarget equal to the source list, looked for among its lists 0 to
  // AMaxNumberingListIndex; a copy is added when there is none. A copy gets an identifier that
  // no list of the target uses.
  virtual int32_t GetNumberingListIndex(TdxDocumentModel* ATarget, int32_t ASourceListIndex,
                                        int32_t AMaxNumberingListIndex);
  // The index in ATarget of the abstract list with the source list's abstract identifier,
  // added (or refilled when marked deleted) as a copy when needed.
  int32_t GetAbstractNumberingListIndex(TdxDocumentModel* ATarget, int32_t ASourceListIndex);
  void CreateAbstractNumberingList(TdxDocumentModel* ATarget, TdxAbstractNumberingList* ATargetList,
                                   int32_t ASourceListIndex, int32_t ANumberingListId);
  // The same number of levels, each with equal start overrides.
  static bool CheckIsOverrideEquals(const TdxNumberingList& ATargetNumberingList,
                                    const TdxNumberingList& ASourceNumberingList);
  // Removes the first of the given lists from this document's lists (a list a reader made
  // before it found the file's own).
  void DeleteDefaultNumberingList(const std::vector<TdxNumberingList*>& ANumberingLists);
  // A counter calculator over the abstract list, which must be given.
  std::unique_ptr<TdxNumberingListCountersCalculator> CreateNumberingListCountersCalculator(
      TdxAbstractNumberingList* AList) const;
  void NotifyNumberingListParagraphAdded(int32_t AIndex);
  void NotifyNumberingListParagraphRemoved(int32_t AIndex);

  // Document-wide queries and switches.
  // The shown text of the selection; empty for an empty selection.
  String GetSelectionText() const;
  // Whether every shown run of the selection is plain text.
  bool IsTextSelectedOnly() const;
  // Whether the caret (an empty selection) stands in the paragraph.
  bool IsCursorInParagraph(const TdxParagraph& AParagraph) const;
  // The bookmarks of every part, part by part.
  std::vector<TdxBookmark*> GetBookmarks(bool AIncludeHiddenBookmarks) const;
  // Whether the paragraph is the empty one that closes ACell right after a table nested in it;
  // such a paragraph takes no room unless the caret is in it.
  virtual bool IsSpecialEmptyParagraphAfterInnerTable(const TdxParagraph& AParagraph,
                                                      const TdxTableCell* ACell) const;
  // The rotation a layout box is drawn with: that of a floating object's shape, except for the
  // text box being edited, which is shown upright; in model units and in degrees.
  int32_t GetBoxEffectiveRotationAngle(const TdxBox& ABox) const;
  float GetBoxEffectiveRotationAngleInDegrees(const TdxBox& ABox) const;
  // Waits until the pictures of every part (or of one piece table) are loaded.
  void EnsureImagesLoadComplete();
  void EnsurePieceTableImagesLoadComplete(TdxPieceTable& APieceTable);
  // The record of the floating-object anchor inserted last, bound to APieceTable: a record of
  // another piece table is reset first (no run, index -1).
  TdxLastInsertedFloatingObjectAnchorRunInfo& GetLastInsertedFloatingObjectAnchorRunInfo(
      TdxSimplePieceTable* APieceTable);
  // The anchor record goes with the others: it may name a run that an undo takes out.
  void ResetMerging() override;
  // A floating object is about to be moved by dragging; nothing to prepare here.
  virtual void BeforeFloatingObjectDrop(int32_t /*AOldPosition*/, int32_t /*ANewPosition*/,
                                        TdxPieceTable* /*APieceTable*/) {}
  // Lets the registered auto-correct service correct the word before the caret.
  void PerformAutoCorrect();
  void ToggleAllFieldCodes(bool AShowCodes);
  void SuspendSyntaxHighlight() { ++FSyntaxHighlightSuspendCount; }
  void ResumeSyntaxHighlight() {
    if (FSyntaxHighlightSuspendCount > 0) --FSyntaxHighlightSuspendCount;
  }
  bool SyntaxHighlightSuspended() const { return FSyntaxHighlightSuspendCount > 0; }
  // Highlighting belongs to a code-editing control; this document has none.
  [[noreturn]] void PerformSyntaxHighlight(bool AForced);

  bool Modified() const { return History()->Modified(); }
  // Counts the outermost updates opened so far: what is cached from the text between two
  // updates is stale once this has moved on.
  uint64_t UpdateGeneration() const { return FUpdateGeneration; }
  void SetModified(bool AValue) { History()->SetModified(AValue); }

  // Empties the document to one empty paragraph in one section and forgets the undo steps;
  // raises no document event.
  void ClearDocument() override;
  bool IsEmpty() const;
  // Renumbers the z-orders of the floating objects of every piece table into compact sequences,
  // as the readers do after an import.
  void NormalizeZOrder();

  // Copy and paste: the settings they read, and whether this is a temporary document that a
  // paste fills before its content goes into the edited document.
  TdxCopyPasteOptions& CopyPasteOptions() { return FCopyPasteOptions; }
  const TdxCopyPasteOptions& CopyPasteOptions() const { return FCopyPasteOptions; }
  bool IntermediateModel() const { return FIntermediateModel; }
  void SetIntermediateModel(bool AValue) { FIntermediateModel = AValue; }
  // A new empty document of the same kind and resolution, owned by the caller.
  virtual std::unique_ptr<TdxDocumentModel> CreateNew() const;
  // A separate copy of the whole document for an exporter, owned by the caller: made with the
  // history off (it is on again, and empty, when the copy is returned), filled in one content
  // setting, its variables asked of this document. AInitializeEmptyDocumentModel runs on the
  // empty copy before anything is copied into it. This document and its history stay as they
  // were.
  std::unique_ptr<TdxDocumentModel> CreateDocumentModelForExport(
      const std::function<void(TdxDocumentModel&)>& AInitializeEmptyDocumentModel = nullptr);
  // A new empty document that holds a field's result while it is calculated.
  std::unique_ptr<TdxDocumentModel> GetFieldResultModel() const;
  bool FieldResultModel() const { return FFieldResultModel; }
  // Set on documents whose structure is not to be checked; documents made from this one for
  // export or for a field's result take it over.
  bool DisableCheckDocumentModelIntegrity() const { return FDisableCheckDocumentModelIntegrity; }
  void SetDisableCheckDocumentModelIntegrity(bool AValue) { FDisableCheckDocumentModelIntegrity = AValue; }
  void SetFieldResultModel(bool AValue) { FFieldResultModel = AValue; }
  void InheritServicesForExport(TdxDocumentModel* ADocumentModel);
  // The copy of a piece table's ranges into ATarget that the clipboard and the copies for export
  // run, and the copy of one range section by section; a descendant may put its own in place.
  virtual std::unique_ptr<TdxDocumentModelCopyCommand> CreateDocumentModelCopyCommand(
      TdxPieceTable* ASourcePieceTable, TdxDocumentModel* ATarget,
      const TdxDocumentModelCopyOptions* AOptions);
  virtual std::unique_ptr<TdxCopySectionOperation> CreateCopySectionOperation(
      TdxDocumentModelCopyManager* ACopyManager);
  // Updates the fields of every piece table inside one update bracket, through the field
  // calculator service; without that service every result stays as it is.
  virtual void UpdateFields(TdxUpdateFieldOperationType AUpdateType,
                            const TdxFieldUpdateOnLoadOptions* AOptions);
  // A table of contents is rebuilt by the field engine; nothing here.
  virtual void UpdateTableOfContents() {}
  // Data sources bound by a descendant; none here.
  virtual void ClearDataSources() {}
  // Content of this document is about to go into ADestination's document at APos: this document
  // takes over that document's data services, so that its fields see the same data.
  void PreprocessContentBeforeInsert(TdxPieceTable* ADestination, int32_t APos);
  // Asks the handlers of the variables' calculation; whether one answered (false without any).
  bool RaiseCalculateDocumentVariable(TdxCalculateDocumentVariableEventArgs& AArgs);

  TdxSimplePieceTable* ActivePieceTable() const { return FActivePieceTable; }
  TdxCustomPieceTable* GetActivePieceTableCore() const override { return FActivePieceTable; }
  void SetActivePieceTable(TdxSimplePieceTable* APieceTable, TdxSection* ASection = nullptr);
  TdxSection* GetActiveSection() const;
  int32_t GetActiveSectionIndex() const { return FActiveSectionIndex; }

  int32_t FindSectionIndex(int32_t ALogPosition, bool AStrictSearch = false) const;
  // The section a position of any story belongs to: in the main text the section holding it
  // (as FindSectionIndex); in a header or footer the section it is being edited in, else the
  // first section that shows it; in a text box its anchor's section. -1 for a story no section
  // holds (a note, a box the document no longer holds).
  int32_t FindSectionIndexInStory(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const;
  // One history transaction that calls the modifier for every section that the range touches,
  // in order. A negative start or a length below 1 raises the invalid-value error.
  void ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                              TdxSectionPropertyModifierBase& AModifier);
  void ApplySectionFormattingCore(int32_t ALogPositionStart, int32_t ALength,
                                  TdxSectionPropertyModifierBase& AModifier);
  int32_t LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const override;
  // Moves the paragraph bounds of the sections from AFrom on by ADelta paragraphs.
  void RecalcSectionIndices(int32_t AFrom, int32_t ADelta);

  // Loading: importers fill the document between these two with no history.
  void BeginSetContent();
  // Raises "An internal error occurred" when no content setting is open. With AUpdateFields the
  // fields are updated (operation Load, or PasteFromIE) between BeginFieldsUpdate and
  // EndFieldsUpdate; the field flags and the bracket are restored also when that fails.
  void EndSetContent(TdxDocumentModelChangeType AChangeType, bool AUpdateFields,
                     const TdxFieldUpdateOnLoadOptions* AUpdateOptions = nullptr);
  void EndSetContent(TdxDocumentModelChangeType AChangeType, bool AUpdateFields,
                     const TdxAfterPieceTablesEndSetContentAction& AAfterPieceTablesEndSetContentAction,
                     const TdxFieldUpdateOnLoadOptions* AUpdateOptions, bool APasteFromIe);
  // Between two paragraphs of a load, where no edit is under way: frees the steps the load has
  // recorded so far (a load is never undone, so its history only keeps them for the edits that
  // run them), and starts the records of the last insertion afresh, since typing merges point
  // at such steps. A document not being filled keeps every step.
  void ReleaseSetContentHistoryItems();
  // The same bracket for a model made only for export: it is marked so first.
  void BeginSetContentForExport();
  void EndSetContentForExport(TdxDocumentModelChangeType AChangeType, bool AUpdateFields);
  // What a writer of the format needs done to the document first: with the Fields capability
  // Disabled every field of every piece table goes (nested ones too), its result kept as text,
  // as a load does; then each piece table prepares itself.
  void PreprocessContentBeforeExport(TdxRichEditDocumentFormat AFormat);
  // The field update after a load: structure notifications reach the listeners again, field
  // notifications stay off.
  void BeginFieldsUpdate();
  void EndFieldsUpdate();
  bool SuppressFieldsChangeNotification() const { return FSuppressFieldsChangeNotification; }

  void ApplyChanges(TdxCustomPieceTable* APieceTable, TdxDocumentModelChangeType AChangeType,
                    int32_t AStartRunIndex, int32_t AEndRunIndex) override;
  void ApplyChangesCore(TdxCustomPieceTable* APieceTable, const TdxDocumentModelChangeActions& AActions,
                        int32_t AStartRunIndex, int32_t AEndRunIndex) override;
  std::unique_ptr<TdxCustomSection> CreateSection() override;
  void InvalidateDocumentLayout();
  // Drops the layout that the registered layout service keeps for page numbers, so that the
  // next request formats the document as it stands; nothing without that service.
  void ResetTemporaryLayout();
  // Asks the views to colour the text again without counting it as a content change.
  void ForceSyntaxHighlight();
  void InvalidateDocumentLayoutFrom(int32_t ARunIndex);
  void ResetParagraphs();

  // A section break at the position of the main text: one undo step. Where sections are not
  // allowed the break is a plain paragraph mark.
  void InsertSection(int32_t ALogPosition, bool AForceVisible = false);
  void OnSectionInserted(int32_t ASectionIndex) { SectionInserted.Invoke(ASectionIndex); }
  void OnSectionRemoved(int32_t ASectionIndex) { SectionRemoved.Invoke(ASectionIndex); }
  void RaiseHyperlinkInfoInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override {
    HyperlinkInfoInserted.Invoke(TdxHyperlinkInfoEventArgs{APieceTable, AFieldIndex});
  }
  void RaiseHyperlinkInfoDeleted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override {
    HyperlinkInfoDeleted.Invoke(TdxHyperlinkInfoEventArgs{APieceTable, AFieldIndex});
  }

  // Structure notifications from the piece tables.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;
  void OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;

  // IdxBatchUpdateHandler
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override;
  void OnEndUpdate() override;
  void OnCancelUpdate() override;

  platform::MulticastEvent<> BeginDocumentUpdate;
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&> BeforeEndDocumentUpdate;
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&> EndDocumentUpdate;
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&> AfterEndDocumentUpdate;
  platform::MulticastEvent<> InnerContentChanged;
  platform::MulticastEvent<> ContentChanged;
  platform::MulticastEvent<> ModifiedChanged;
  platform::MulticastEvent<> InnerDocumentCleared;
  platform::MulticastEvent<> DocumentCleared;
  platform::MulticastEvent<int32_t> SectionInserted;
  platform::MulticastEvent<int32_t> SectionRemoved;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&> HyperlinkInfoInserted;
  platform::MulticastEvent<const TdxHyperlinkInfoEventArgs&> HyperlinkInfoDeleted;
  // The facade for whole-document content and API positions, made with the document by the
  // registered factory; none without one.
  TdxCustomInternalAPI* InternalAPI() const { return FInternalAPI.get(); }
  // The document variables that DOCVARIABLE fields read; created with the first use.
  TdxDocumentVariableCollection* Variables();
  // The mail-merge settings the document stores, and the events a merge raises on the document
  // as its template; both made with the first use.
  TdxMailMergeProperties* MailMergeProperties();
  TdxMailMergeEvents* MailMergeEvents();
  // The custom separators of numeric results and KeepLastParagraph; made on first use.
  TdxRichEditMailMergeOptions* MailMergeOptions();

 protected:
  void InitializeDocument() override;
  void SubscribeOptionsEvents() override;
  std::unique_ptr<TdxSimpleFormattingMarkVisibilityOptions> CreateFormattingMarkVisibilityOptions() override;
  void CreateContent() override;
  // The main body records the fix of its last section's bounds and publishes the page count.
  std::unique_ptr<TdxContentTypeBase> CreateMainContentType() override;
  // The header and footer parts go with the sections that named them.
  void ClearDocumentContent() override;
  void AfterClearDocument() override;
  void OnLastEndUpdateCore() override;
  // Runs measured for the old unit are measured again: their font-cache indices go and every
  // paragraph is laid out anew.
  void OnLayoutUnitChanged() override;
  std::unique_ptr<TdxCustomDocumentModelDeferredChanges> CreateDeferredChanges() override;
  std::unique_ptr<TdxCustomSectionCollection> CreateSectionCollection() override;
  // Every part of this document keeps bookmarks and permissions beside its text.
  std::unique_ptr<TdxCustomPieceTable> CreatePieceTable(TdxContentTypeBase* AContentType) override;
  std::unique_ptr<TdxCustomDocumentCache> CreateDocumentCache() override;
  std::unique_ptr<TdxDocumentHistory> CreateDocumentHistory() override;
  void OnHistoryOperationCompleted() override;
  void OnHistoryModifiedChanged() override;
  void SwitchToSelectionCore(std::unique_ptr<TdxSimpleSelection> ANewSelection) override;
  bool ShouldFormatSpecialEmptyParagraph() const;
  // Called once the changes of an outermost bracket are in and before the views hear of them.
  virtual void NotifyContentChanged() {}
  // What a copy for export takes over from the document it is made from; nothing here.
  virtual void InheritDataServices(TdxDocumentModel*) {}
  virtual void InheritUriProviderService(TdxDocumentModel*) {}

 private:
  // AToInternalAPI: whether the facade hears of it too (paragraph changes are kept from it
  // while fields are updated after a load).
  template <typename TNotify>
  void NotifyStructureListeners(TNotify ANotify, bool AToInternalAPI = true);
  // The lists and protection of the new cache set; defined with the numbering lists.
  void CreateNumberingAndProtection();
  void FreeNumberingAndProtection();
  // The table styles and default table formatting of the new cache set.
  void CreateTableStyles();
  void FreeTableStyles();
  void SwitchToNormalSelection();
  void SwitchToEmptySelection();
  bool IsSetContentMode() const;
  // After a load: a chain of numbering-style references that comes back to a list ends there.
  void ResolveNumberingStyleCycles();
  void ResetParagraphsOnLastEndUpdate(TdxDocumentModelDeferredChanges& AChanges);
  void FormatSpecialEmptyParagraph(TdxDocumentModelDeferredChanges& AChanges);
  void LinkExportModelEvents(TdxDocumentModel& AExportModel);
  void ForgetLastInsertedAnchorOf(const TdxCustomPieceTable* APieceTable);
  // Where the capabilities disable fields, removes every field of the piece table that is not
  // locked against updates, keeping its result; loads and saves share it.
  void RemoveFieldsWhenDisabled(TdxCustomPieceTable& APieceTable);

  TdxCopyPasteOptions FCopyPasteOptions;
  bool FIntermediateModel = false;
  TdxSimplePieceTable* FActivePieceTable = nullptr;  // not owned
  int32_t FActiveSectionIndex = -1;
  int32_t FSyntaxHighlightSuspendCount = 0;
  uint64_t FUpdateGeneration = 0;
  bool FFieldResultModel = false;
  bool FDisableCheckDocumentModelIntegrity = false;
  // Handlers this document leaves on the copies made for export hold it weakly.
  std::shared_ptr<bool> FAliveToken = std::make_shared<bool>(true);
  bool FSuppressFieldsChangeNotification = false;
  bool FIsLastSelectionInEmptySpecialParagraph = false;
  int32_t FSpecialEmptyParagraphRunIndex = -1;
  uint64_t FCapabilitiesToken = 0;
  std::unique_ptr<TdxLastInsertedFloatingObjectAnchorRunInfo> FLastInsertedFloatingObjectAnchorRunInfo;
  std::unique_ptr<TdxDocumentVariableCollection> FVariables;
  std::unique_ptr<TdxMailMergeProperties> FMailMergeProperties;
  std::unique_ptr<TdxMailMergeEvents> FMailMergeEvents;
  std::unique_ptr<TdxRichEditMailMergeOptions> FMailMergeOptions;
  std::unique_ptr<TdxAbstractNumberingListCollection> FAbstractNumberingLists;
  std::unique_ptr<TdxNumberingListCollection> FNumberingLists;
  std::unique_ptr<TdxAbstractNumberingListIdProvider> FAbstractNumberingListIdProvider;
  std::unique_ptr<TdxNumberingListIdProvider> FNumberingListIdProvider;
  std::unique_ptr<TdxNumberingListStyleCollection> FNumberingListStyles;
  std::unique_ptr<TdxDocumentProtectionProperties> FProtectionProperties;
  TdxPlainCellPropertiesOwner FDefaultTableCellPropertiesOwner;
  std::unique_ptr<TdxTableProperties> FDefaultTableProperties;
  std::unique_ptr<TdxTableRowProperties> FDefaultTableRowProperties;
  std::unique_ptr<TdxTableCellProperties> FDefaultTableCellProperties;
  std::unique_ptr<TdxTableStyleCollection> FTableStyles;
  std::unique_ptr<TdxTableCellStyleCollection> FTableCellStyles;
  std::unique_ptr<TdxAuthenticationOptions> FAuthenticationOptions =
      std::make_unique<TdxAuthenticationOptions>();
  std::unique_ptr<TdxBookmarkOptions> FBookmarkOptions = std::make_unique<TdxBookmarkOptions>();
  std::unique_ptr<TdxRangePermissionOptions> FRangePermissionOptions =
      std::make_unique<TdxRangePermissionOptions>();
  std::unique_ptr<TdxFieldOptions> FFieldOptions = std::make_unique<TdxFieldOptions>();
  std::unique_ptr<TdxTableOptions> FTableOptions = std::make_unique<TdxTableOptions>();
  mutable std::unique_ptr<TdxBorderInfoRepository> FTableBorderInfoRepository;
  std::unique_ptr<TdxPrintingOptions> FPrintingOptions = std::make_unique<TdxPrintingOptions>();
  mutable std::unique_ptr<TdxUnderlineRepository> FUnderlineRepository;  // made on first use
  mutable std::unique_ptr<TdxStrikeoutRepository> FStrikeoutRepository;
  mutable std::unique_ptr<TdxBorderLineRepository> FBorderLineRepository;
  std::unique_ptr<TdxRichEditCommandsCreationStrategy> FCommandsCreationStrategy =
      std::make_unique<TdxRichEditCommandsCreationStrategy>();
  std::unique_ptr<TdxDocumentProperties> FDocumentProperties;
  std::unique_ptr<TdxLineNumberCommonRun> FLineNumberRun;
  std::unique_ptr<TdxExtendedDocumentProperties> FExtendedDocumentProperties;
  std::unique_ptr<TdxSearchContext> FSearchContext;
  std::unique_ptr<TdxSearchParameters> FSearchParameters;
  std::unique_ptr<TdxCustomInternalAPI> FInternalAPI;
  TdxWebSettings FWebSettings;
  // Last, so the parts and their piece tables go before the rest of the document.
  std::unique_ptr<TdxHeaderCollection> FHeaders = std::make_unique<TdxHeaderCollection>();
  std::unique_ptr<TdxFooterCollection> FFooters = std::make_unique<TdxFooterCollection>();
  std::unique_ptr<TdxFootNoteCollection> FFootNotes = std::make_unique<TdxFootNoteCollection>();
  std::unique_ptr<TdxEndNoteCollection> FEndNotes = std::make_unique<TdxEndNoteCollection>();
};
