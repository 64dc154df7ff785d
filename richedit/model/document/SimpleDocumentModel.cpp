/*
 * Builds, clears and tears down the state of a simple document: its main text, styles, default
 * properties, selection and records of the last insertion. The factory methods choose the concrete
 * classes that the base model works with, and the casts in Cache, DeferredChanges and
 * MainPieceTable rely on those choices. Changes to options, defaults or the selection arrive
 * through event handlers and go on as change actions or cache resets over the piece tables. The
 * editor at the top alters runs, paragraphs and sections directly, partly through history items
 * and partly without any. Event tokens are kept in fields, so each subscription has to be undone
 * before its source is replaced.
 */
#include "richedit/model/document/SimpleDocumentModel.h"

#include <algorithm>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/SharedMergedFormatting.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Unsafe editor

void TdxUnsafeDocumentModelEditor::InsertFirstSection() {
  // The first section covers just paragraph 0, the one InsertFirstParagraph makes. No history item
  // records either step, so neither can be undone.
  std::unique_ptr<TdxCustomSection> section = FDocumentModel->CreateSection();
  section->SetFirstParagraphIndex(0);
  section->SetLastParagraphIndex(0);
  FDocumentModel->Sections()->Add(std::move(section));
}

// Builds the smallest valid text: one mark, one paragraph of length 1 and one run. The mark goes
// into the buffer first because the run's start is taken as the last character: with an empty
// buffer the length becomes 1 and the run starts at 0. The raw pointer serves on after the
// collection has taken ownership of the paragraph.
void TdxUnsafeDocumentModelEditor::InsertFirstParagraph(TdxSimplePieceTable* APieceTable) {
  APieceTable->TextBuffer().Append(TdxSimplePieceTable::ParagraphMark);
  std::unique_ptr<TdxSimpleParagraph> paragraph = APieceTable->CreateParagraph();
  TdxSimpleParagraph* raw = paragraph.get();
  raw->SetLength(1);
  APieceTable->Paragraphs()->Add(std::move(paragraph));
  raw->SetRelativeFirstRunIndex(0);
  raw->SetRelativeLastRunIndex(0);
  raw->SetRelativeLogPosition(0);
  APieceTable->Runs()->Add(std::make_unique<TdxParagraphRun>(raw, APieceTable->TextBuffer().Length() - 1));
}

void TdxUnsafeDocumentModelEditor::DeleteRuns(TdxSimplePieceTable* APieceTable, int32_t AStartRunIndex,
                                              int32_t ACount) {
  // The item names a single paragraph, the one that holds the first deleted run, and it is read
  // before execution while that run is still in the list.
  std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> item = APieceTable->CreateTextRunsDeletedHistoryItem();
  item->SetParagraphIndex(APieceTable->Runs()->GetItem(AStartRunIndex)->Paragraph()->Index());
  item->SetRunIndex(AStartRunIndex);
  item->SetDeletedRunCount(ACount);
  FDocumentModel->AddAndExecuteHistoryItem(std::move(item));
}

void TdxUnsafeDocumentModelEditor::DeleteAllRunsInParagraph(TdxSimplePieceTable* APieceTable,
                                                            int32_t AParagraphIndex) {
  const TdxSimpleParagraph* paragraph = APieceTable->Paragraphs()->GetItem(AParagraphIndex);
  // Both run indices are inclusive, hence the added 1: a paragraph with runs 4 to 6 gives a count
  // of 3.
  DeleteRuns(APieceTable, paragraph->FirstRunIndex(),
             paragraph->LastRunIndex() - paragraph->FirstRunIndex() + 1);
}

void TdxUnsafeDocumentModelEditor::DeleteParagraphs(TdxSimplePieceTable* APieceTable,
                                                    int32_t AStartParagraphIndex, int32_t ACount) {
  auto item = std::make_unique<TdxParagraphsDeletedHistoryItem>(APieceTable);
  // The section index and the table cell are looked up from the start paragraph, so they must be
  // read before Execute takes that paragraph away. The item then runs first and enters the history
  // afterwards.
  item->SetSectionIndex(APieceTable->LookupSectionIndexByParagraphIndex(AStartParagraphIndex));
  item->SetParagraphIndex(AStartParagraphIndex);
  item->SetDeletedParagraphsCount(ACount);
  item->SetTableCell(APieceTable->GetParagraphTableCell(AStartParagraphIndex));
  item->Execute();
  FDocumentModel->AddHistoryItem(std::move(item));
}

void TdxUnsafeDocumentModelEditor::MergeParagraphs(TdxSimplePieceTable* APieceTable,
                                                   TdxSimpleParagraph* AFirstParagraph,
                                                   TdxSimpleParagraph* ASecondParagraph,
                                                   bool AUseFirstParagraphStyle) {
  auto item = std::make_unique<TdxMergeParagraphsHistoryItem>(APieceTable, AFirstParagraph, ASecondParagraph,
                                                              AUseFirstParagraphStyle);
  // The merged paragraph is tied to the table cell of the first paragraph; the cell of the second
  // is not recorded here.
  item->SetTableCell(APieceTable->GetParagraphTableCell(AFirstParagraph->Index()));
  FDocumentModel->AddAndExecuteHistoryItem(std::move(item));
}

void TdxUnsafeDocumentModelEditor::ReplaceParagraphRunWithSectionRun(
    TdxSimplePieceTable* APieceTable, std::unique_ptr<TdxSectionRun> ASectionRun, int32_t ARunIndex) {
  TdxTextRunBase* run = APieceTable->Runs()->GetItem(ARunIndex);
  // This tests the exact type, so a run of a class derived from TdxParagraphRun is left alone as
  // well. On this early return the section run passed in is destroyed and the text stays as it
  // was.
  if (typeid(*run) != typeid(TdxParagraphRun)) return;
  // The start index is read before SetItem, because the old run is replaced there and must not be
  // used afterwards.
  const int32_t startIndex = run->StartIndex();
  ASectionRun->SetStartIndex(startIndex);
  APieceTable->Runs()->SetItem(ARunIndex, std::move(ASectionRun));
  // The run and its character in the buffer have to change together. One mark replaces another in
  // place, so the text positions after it do not shift.
  APieceTable->TextBuffer().SetChar(startIndex, TdxSimplePieceTable::SectionMark);
}

void TdxUnsafeDocumentModelEditor::ReplaceSectionRunWithParagraphRun(TdxSimplePieceTable* APieceTable,
                                                                     int32_t ARunIndex) {
  // The reverse of ReplaceParagraphRunWithSectionRun, with a looser test: a run derived from
  // TdxSectionRun is accepted too, and a run of another kind is left untouched.
  auto* sectionRun = dynamic_cast<TdxSectionRun*>(APieceTable->Runs()->GetItem(ARunIndex));
  if (!sectionRun) return;
  std::unique_ptr<TdxParagraphRun> paragraphRun = sectionRun->CreateParagraphRun();
  // The position comes from the new run, so CreateParagraphRun must have carried it over from the
  // section run. It is read before the run is moved into the list.
  const int32_t startIndex = paragraphRun->StartIndex();
  APieceTable->Runs()->SetItem(ARunIndex, std::move(paragraphRun));
  APieceTable->TextBuffer().SetChar(startIndex, TdxSimplePieceTable::ParagraphMark);
}

// Simple document model

TdxSimpleDocumentModel::TdxSimpleDocumentModel() = default;

TdxSimpleDocumentModel::TdxSimpleDocumentModel(float ADpiX, float ADpiY)
    : TdxCustomDocumentModel(ADpiX, ADpiY) {}

TdxSimpleDocumentModel::~TdxSimpleDocumentModel() { DestroySimpleState(); }

// The order matters here. The history goes before the default properties, since its index-changed
// items were given raw pointers to them, and each event is unsubscribed while its source still
// exists. The null checks let this run on a model whose content or options were never created.
void TdxSimpleDocumentModel::DestroySimpleState() {
  SetIsDestroying();
  FreeDeferredChanges();
  if (History()) DisposeHistory();
  UnsubscribeDefaultPropertiesEvents();
  if (FSelection) FSelection->Changed.Unsubscribe(FSelectionToken);
  FSelection.reset();
  // Styles and runs go before the caches and default properties they refer to.
  FParagraphStyles.reset();
  FCharacterStyles.reset();
  FStyleLinkManager.reset();
  FContentType.reset();
  FDefaultCharacterProperties.reset();
  FDefaultParagraphProperties.reset();
  FUnsafeEditor.reset();
  FLastInsertedRunInfo.reset();
  FLastInsertedInlinePictureRunInfo.reset();
  FLastInsertedSeparatorRunInfo.reset();
  if (FFormattingMarkVisibilityOptions)
    FFormattingMarkVisibilityOptions->Changed.Unsubscribe(FFormattingMarkToken);
  FFormattingMarkVisibilityOptions.reset();
}

void TdxSimpleDocumentModel::CreateOptions() {
  TdxCustomDocumentModel::CreateOptions();
  // These options must exist before SubscribeOptionsEvents runs, as it uses them without a null
  // check.
  FFormattingMarkVisibilityOptions = CreateFormattingMarkVisibilityOptions();
}

std::unique_ptr<TdxSimpleFormattingMarkVisibilityOptions>
TdxSimpleDocumentModel::CreateFormattingMarkVisibilityOptions() {
  return std::make_unique<TdxSimpleFormattingMarkVisibilityOptions>();
}

void TdxSimpleDocumentModel::SubscribeOptionsEvents() {
  TdxCustomDocumentModel::SubscribeOptionsEvents();
  FFormattingMarkToken = FFormattingMarkVisibilityOptions->Changed.Subscribe(
      [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        if (AArgs.Actions.Contains(TdxRichEditOptionsAction::ShowHiddenText) ||
            AArgs.Actions.Contains(TdxRichEditOptionsAction::HiddenText))
          RefreshShowHiddenText();
      });
}

void TdxSimpleDocumentModel::RefreshShowHiddenText() {
  using A = TdxDocumentModelChangeAction;
  // The flag is set on every simple piece table before the layout is reset, all within one update.
  // Tables that nothing refers to at present are included, so they carry the right setting if they
  // come back into use.
  RunInUpdate([this] {
    const bool show = FFormattingMarkVisibilityOptions->ShowHiddenText();
    for (TdxCustomPieceTable* pieceTable : GetPieceTables(true))
      if (auto* simple = dynamic_cast<TdxSimplePieceTable*>(pieceTable)) simple->SetShowHiddenText(show);
    // The run range 0 to INT32_MAX reaches the end of the main text whatever its length.
    ApplyChangesCore(
        MainPieceTable(),
        {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
         A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
        0, INT32_MAX);
  });
}

// Restarts the unchecked interval in referenced piece tables only, unlike RefreshShowHiddenText,
// which takes in the unreferenced ones.
void TdxSimpleDocumentModel::ResetUncheckedSpellIntervals() {
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(false))
    if (auto* simple = dynamic_cast<TdxSimplePieceTable*>(pieceTable)) simple->InitializeUncheckedInterval();
}

void TdxSimpleDocumentModel::ResetSpellCheck(TdxCustomPieceTable* APieceTable, int32_t AStartRunIndex,
                                             int32_t AEndRunIndex, bool AFormattingOnly) {
  using A = TdxDocumentModelChangeAction;
  RunInUpdate([&] {
    TdxDocumentModelChangeActions actions{A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout};
    // With AFormattingOnly the text is laid out and drawn again but keeps its unchecked intervals;
    // without it they are reset too.
    if (!AFormattingOnly) actions.Include(A::ResetUncheckedIntervals);
    ApplyChangesCore(APieceTable, actions, AStartRunIndex, AEndRunIndex);
  });
}

void TdxSimpleDocumentModel::ResetSpellCheck(int32_t AStartRunIndex, int32_t AEndRunIndex,
                                             bool AFormattingOnly) {
  ResetSpellCheck(GetActivePieceTableCore(), AStartRunIndex, AEndRunIndex, AFormattingOnly);
}

// Null until CreateContent has run and again once the content type is gone, so code that can run
// at those times has to check, as GetPieceTables does.
TdxSimplePieceTable* TdxSimpleDocumentModel::MainPieceTable() const {
  return FContentType ? static_cast<TdxSimplePieceTable*>(FContentType->PieceTable()) : nullptr;
}

// The cast is unchecked: an override of CreateDocumentCache must still return a
// TdxSimpleDocumentCache or a class derived from it.
TdxSimpleDocumentCache* TdxSimpleDocumentModel::Cache() const {
  return static_cast<TdxSimpleDocumentCache*>(TdxCustomDocumentModel::Cache());
}

TdxMergedFormattingIndexCache* SharedMergedFormattingIndices(TdxSimpleDocumentModel& ADocumentModel) {
  const TdxSimpleDocumentModelDeferredChanges* changes = ADocumentModel.DeferredChanges();
  // Null is a normal answer here, also when the document has no cache yet, so a caller must be
  // able to work without shared indices.
  if (changes != nullptr && changes->IsSetContentMode()) return nullptr;
  TdxSimpleDocumentCache* cache = ADocumentModel.Cache();
  return cache ? &cache->MergedFormattingIndexCache() : nullptr;
}

TdxSimpleDocumentModelDeferredChanges* TdxSimpleDocumentModel::DeferredChanges() const {
  return static_cast<TdxSimpleDocumentModelDeferredChanges*>(TdxCustomDocumentModel::DeferredChanges());
}

void TdxSimpleDocumentModel::CreateContent() {
  TdxCustomDocumentModel::CreateContent();
  // The content type comes before the insertion records, because the Reset calls below bind them
  // to the main piece table it owns.
  FContentType = CreateMainContentType();
  FUnsafeEditor = std::make_unique<TdxUnsafeDocumentModelEditor>(this);
  FLastInsertedRunInfo = std::make_unique<TdxLastInsertedRunInfo>();
  FLastInsertedInlinePictureRunInfo = std::make_unique<TdxLastInsertedInlinePictureRunInfo>();
  FLastInsertedSeparatorRunInfo = std::make_unique<TdxLastInsertedSeparatorRunInfo>();
  FLastInsertedRunInfo->Reset(MainPieceTable());
  FLastInsertedInlinePictureRunInfo->Reset(MainPieceTable());
  FLastInsertedSeparatorRunInfo->Reset(MainPieceTable());
}

std::unique_ptr<TdxContentTypeBase> TdxSimpleDocumentModel::CreateMainContentType() {
  return std::make_unique<TdxSimpleMainContentType>(this);
}

std::unique_ptr<TdxCustomSectionCollection> TdxSimpleDocumentModel::CreateSectionCollection() {
  return std::make_unique<TdxSimpleSectionCollection>();
}

std::unique_ptr<TdxCustomDocumentCache> TdxSimpleDocumentModel::CreateDocumentCache() {
  return std::make_unique<TdxSimpleDocumentCache>();
}

std::unique_ptr<TdxCustomSection> TdxSimpleDocumentModel::CreateSection() {
  return std::make_unique<TdxSimpleSection>(this);
}

std::unique_ptr<TdxCustomPieceTable> TdxSimpleDocumentModel::CreatePieceTable(
    TdxContentTypeBase* AContentType) {
  return std::make_unique<TdxSimplePieceTable>(this, AContentType);
}

void TdxSimpleDocumentModel::ClearDocumentContent() {
  MainPieceTable()->Clear();
  TdxCustomDocumentModel::ClearDocumentContent();
  ResetMerging();
}

void TdxSimpleDocumentModel::ClearDocumentCore() {
  TdxCustomDocumentModel::ClearDocumentCore();
  // The defaults are new objects after this, so handlers attached to the old ones do not carry
  // over. BeforeClearDocument and AfterClearDocument detach and attach them around the clearing.
  CreateDefaultProperties();
  InitializeDefaultProperties();
  CreateStyles();
}

void TdxSimpleDocumentModel::CreateStyles() {
  // All three are released before any is rebuilt. Plain assignment would keep each old object
  // alive until its replacement had been constructed.
  FParagraphStyles.reset();
  FCharacterStyles.reset();
  FStyleLinkManager.reset();
  FCharacterStyles = std::make_unique<TdxCharacterStyleCollection>(this);
  FParagraphStyles = std::make_unique<TdxParagraphStyleCollection>(this);
  FStyleLinkManager = std::make_unique<TdxStyleLinkManager>(this);
}

void TdxSimpleDocumentModel::CreateDefaultProperties() {
  FDefaultParagraphProperties.reset();
  FDefaultParagraphProperties = std::make_unique<TdxParagraphProperties>(this);
  FDefaultCharacterProperties.reset();
  FDefaultCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
}

void TdxSimpleDocumentModel::InitializeDefaultProperties() {
  // Both objects are used without a check, so CreateDefaultProperties must have run first.
  FDefaultParagraphProperties->SetIndexInitial(
      TdxParagraphFormattingCache::DefaultParagraphFormattingOptionsItem);
  FDefaultCharacterProperties->SetIndexInitial(TdxCharacterFormattingCache::DefaultCharacterFormattingIndex);
}

void TdxSimpleDocumentModel::BeforeClearDocument() { UnsubscribeDefaultPropertiesEvents(); }

void TdxSimpleDocumentModel::AfterClearDocument() { SubscribeDefaultPropertiesEvents(); }

void TdxSimpleDocumentModel::SubscribeDefaultPropertiesEvents() {
  // A change of the defaults affects the whole document.
  auto wholeDocument = [](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
    // Runs 0 to INT32_MAX stand for the whole text, so the range needs no update as the document
    // grows or shrinks.
    AArgs.SetStart(0);
    AArgs.SetEnd(INT32_MAX);
  };
  if (FDefaultCharacterProperties)
    FCharacterRangeToken = FDefaultCharacterProperties->OnObtainAffectedRange().Subscribe(wholeDocument);
  if (FDefaultParagraphProperties)
    FParagraphRangeToken = FDefaultParagraphProperties->OnObtainAffectedRange().Subscribe(wholeDocument);
}

// The tokens belong to the current default objects, so this must run before
// CreateDefaultProperties replaces them.
void TdxSimpleDocumentModel::UnsubscribeDefaultPropertiesEvents() {
  if (FDefaultCharacterProperties)
    FDefaultCharacterProperties->OnObtainAffectedRange().Unsubscribe(FCharacterRangeToken);
  if (FDefaultParagraphProperties)
    FDefaultParagraphProperties->OnObtainAffectedRange().Unsubscribe(FParagraphRangeToken);
}

TdxLastInsertedRunInfo& TdxSimpleDocumentModel::LastInsertedTextRunInfoFor(TdxSimplePieceTable* APieceTable) {
  // One record serves all piece tables. Asking for table B after table A discards what was
  // recorded for A, and going back to A starts afresh. The returned reference is to that shared
  // record, so a later call for another table changes what it holds.
  if (FLastInsertedRunInfo->PieceTable() != APieceTable) FLastInsertedRunInfo->Reset(APieceTable);
  return *FLastInsertedRunInfo;
}

TdxLastInsertedInlinePictureRunInfo& TdxSimpleDocumentModel::LastInsertedPictureRunInfoFor(
    TdxSimplePieceTable* APieceTable) {
  // Pictures have a record of their own, which changes tables independently of the one for text
  // runs.
  if (FLastInsertedInlinePictureRunInfo->PieceTable() != APieceTable)
    FLastInsertedInlinePictureRunInfo->Reset(APieceTable);
  return *FLastInsertedInlinePictureRunInfo;
}

TdxLastInsertedSeparatorRunInfo& TdxSimpleDocumentModel::LastInsertedSeparatorRunInfoFor(
    TdxSimplePieceTable* APieceTable) {
  if (FLastInsertedSeparatorRunInfo->PieceTable() != APieceTable)
    FLastInsertedSeparatorRunInfo->Reset(APieceTable);
  return *FLastInsertedSeparatorRunInfo;
}

void TdxSimpleDocumentModel::ResetMerging() {
  // Every record of the last insertion may point at an undo step about to go.
  if (FLastInsertedRunInfo) FLastInsertedRunInfo->Reset(nullptr);
  // A record reset to null matches no real piece table, so the next request for one binds it
  // again. The checks allow a call before CreateContent has made the records.
  if (FLastInsertedInlinePictureRunInfo) FLastInsertedInlinePictureRunInfo->Reset(nullptr);
  if (FLastInsertedSeparatorRunInfo) FLastInsertedSeparatorRunInfo->Reset(nullptr);
}

// The cache must exist, since its default item supplies the values. The const_cast is there
// because the formatting object takes a non-const model, while this method leaves the model
// unchanged.
std::unique_ptr<TdxCharacterFormattingBase> TdxSimpleDocumentModel::CreateEmptyCharacterFormatting() const {
  return std::make_unique<TdxCharacterFormattingBase>(
      MainPieceTable(), TdxCharacterFormattingOptions::EmptyOptions(),
      &Cache()->CharacterFormattingInfoCache()->DefaultItem(), const_cast<TdxSimpleDocumentModel*>(this));
}

std::unique_ptr<TdxParagraphFormattingBase> TdxSimpleDocumentModel::CreateEmptyParagraphFormatting() const {
  return std::make_unique<TdxParagraphFormattingBase>(
      MainPieceTable(), const_cast<TdxSimpleDocumentModel*>(this),
      &Cache()->ParagraphFormattingCache()->DefaultInfo(), TdxParagraphFormattingOptions::EmptyOptions());
}

void TdxSimpleDocumentModel::ResetCharacterFormatting(
    TdxCharacterFormattingBase& ACharacterFormatting) const {
  // Gives an existing object the same values and options that CreateEmptyCharacterFormatting gives
  // a new one, without an allocation.
  ACharacterFormatting.CopyFrom(Cache()->CharacterFormattingInfoCache()->DefaultItem(),
                                TdxCharacterFormattingOptions::EmptyOptions());
}

void TdxSimpleDocumentModel::ResetParagraphFormatting(
    TdxParagraphFormattingBase& AParagraphFormatting) const {
  // The paragraph counterpart, matching what CreateEmptyParagraphFormatting starts from.
  AParagraphFormatting.CopyFrom(Cache()->ParagraphFormattingCache()->DefaultInfo(),
                                TdxParagraphFormattingOptions::EmptyOptions());
}

bool TdxSimpleDocumentModel::ValidateActivePieceTable() const {
  // Unreferenced tables are left out, so an active table whose content is no longer in use fails
  // the test, even though the object itself may still exist.
  const std::vector<TdxCustomPieceTable*> pieceTables = GetPieceTables(false);
  return std::find(pieceTables.begin(), pieceTables.end(), GetActivePieceTableCore()) != pieceTables.end();
}

std::vector<TdxCustomPieceTable*> TdxSimpleDocumentModel::GetPieceTables(bool AIncludeUnreferenced) const {
  std::vector<TdxCustomPieceTable*> result = TdxCustomDocumentModel::GetPieceTables(AIncludeUnreferenced);
  // The main table adds itself and whatever belongs to it after the tables of the base class. The
  // check allows calls before the content exists.
  if (MainPieceTable()) MainPieceTable()->AddPieceTables(result, AIncludeUnreferenced);
  return result;
}

void TdxSimpleDocumentModel::ResetDocumentFormattingCaches(
    TdxResetFormattingCacheType AResetFormattingCacheType) {
  // The shared indices are emptied first, so that a table resetting its own caches cannot pick up
  // a stale merged index. Unreferenced tables are reset too, because undo can bring them back. The
  // cast is unchecked, so every table listed must be a TdxSimplePieceTable.
  if (TdxSimpleDocumentCache* cache = Cache()) cache->MergedFormattingIndexCache().Clear();
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(true))
    static_cast<TdxSimplePieceTable*>(pieceTable)->ResetFormattingCaches(AResetFormattingCacheType);
}

void TdxSimpleDocumentModel::SwitchToSelectionCore(std::unique_ptr<TdxSimpleSelection> ANewSelection) {
  // The old selection is unsubscribed first, because the assignment below destroys it and the
  // token field is then reused. Passing null leaves the document without a selection.
  if (FSelection) FSelection->Changed.Unsubscribe(FSelectionToken);
  FSelection = std::move(ANewSelection);
  if (FSelection)
    FSelectionToken = FSelection->Changed.Subscribe([this](TdxSimpleSelection*) { OnSelectionChanged(); });
}

void TdxSimpleDocumentModel::OnSelectionChanged() {
  // Inner listeners hear of each change at once, even inside an update. The public
  // SelectionChanged event is raised here only when no update is open; otherwise the
  // RaiseSelectionChanged action stands in for it.
  if (!InnerSelectionChanged.Empty()) InnerSelectionChanged.Invoke();
  if (!IsUpdateLocked()) {
    SelectionChanged.Invoke();
    return;
  }
  using A = TdxDocumentModelChangeAction;
  TdxDocumentModelChangeActions actions{A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting,
                                        A::RaiseSelectionChanged, A::ForceResetHorizontalRuler,
                                        A::ForceResetVerticalRuler};
  TdxSimpleDocumentModelDeferredChanges* changes = DeferredChanges();
  // Moving a bare caret from position 10 to 12 leaves the length at 0 and asks for no redraw. A
  // selection of 3 characters does, and so does a length change noted during the update, such as a
  // selection that has just collapsed.
  if ((changes && changes->SelectionLengthChanged()) || FSelection->Length() > 0) actions.Include(A::Redraw);
  // No text has changed, so -1 is passed for both ends of the run range.
  ApplyChangesCore(GetActivePieceTableCore(), actions, -1, -1);
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxSimpleDocumentModel::CreateCharacterPropertiesChangedHistoryItem() {
  // The defaults belong to the document and not to one piece table, so the item is filed under the
  // main one. It gets a raw pointer, which means the defaults must outlive the history.
  return std::make_unique<TdxIndexChangedHistoryItem>(MainPieceTable(), FDefaultCharacterProperties.get());
}

void TdxSimpleDocumentModel::OnCharacterPropertiesChanged() {
  // The defaults lie beneath the formatting of all text, so the character caches of every piece
  // table are dropped, not just those of the main one.
  ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Character);
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxSimpleDocumentModel::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(MainPieceTable(), FDefaultParagraphProperties.get());
}

void TdxSimpleDocumentModel::OnParagraphPropertiesChanged() {
  // Asks the tables for a paragraph reset only, though the shared merged indices are emptied for
  // either kind.
  ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Paragraph);
}

std::unique_ptr<TdxOfficeImageReference> TdxSimpleDocumentModel::CreateImage(
    std::unique_ptr<TdxOfficeImage> ANativeImage) {
  // The image cache takes over the image, and the caller owns just the reference it gets back.
  return FImageCache->CreateReference(std::move(ANativeImage));
}
