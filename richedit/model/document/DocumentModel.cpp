/*
 * Runs the full document model: it builds and clears the content, keeps sections in step with
 * paragraphs, and takes a load from BeginSetContent to EndSetContent. Edits are made inside an
 * update bracket, whose deferred changes collect actions and run ranges. Closing the outermost
 * bracket commits the history transaction, resets the changed paragraphs and tells the listeners.
 * Changes in the structure are passed on at once to the deferred changes, the internal API, the
 * selection and the search context, except while content is being set. Active piece table, history
 * and selection are shared state, so the order of the switches between them matters.
 */
#include "richedit/model/document/DocumentModel.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/core/UiThreadQueue.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/FieldResultGrowth.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/MainContentType.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/ZOrderManager.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UriStreamService.h"

using A = TdxDocumentModelChangeAction;

// InitializeDocument is called from this constructor and not left to the base, because virtual
// calls reach the overrides of this class only once its own construction has begun.
TdxDocumentModel::TdxDocumentModel() { InitializeDocument(); }

TdxDocumentModel::TdxDocumentModel(float ADpiX, float ADpiY) : TdxSimpleDocumentModel(ADpiX, ADpiY) {
  InitializeDocument();
}

TdxDocumentModel::~TdxDocumentModel() {
  // Deferred steps queued for this document (the caret move into a new text box) must not outlive it.
  platform::UiThreadQueue::Default().RemoveOwner(this);
  // These two are listeners for structure changes and may refer to the content, so they go while
  // the content is still there. NotifyStructureListeners tests both pointers and passes over them
  // from now on.
  FInternalAPI.reset();
  FSearchContext.reset();
  SetIsDestroying();
  FreeDeferredChanges();
  if (History()) DisposeHistory();
  if (DocumentCapabilities()) DocumentCapabilities()->Changed.Unsubscribe(FCapabilitiesToken);
  // A plain pointer into content that is owned elsewhere; it is cleared before DestroySimpleState
  // takes the rest of the model down.
  FActivePieceTable = nullptr;
  FLineNumberRun.reset();
  FreeTableStyles();
  FDocumentProperties.reset();
  FreeNumberingAndProtection();
  DestroySimpleState();
}

// FormattingMarkVisibilityOptions casts the stored object to this type without a check, so an
// override must return this type or one derived from it.
std::unique_ptr<TdxSimpleFormattingMarkVisibilityOptions>
TdxDocumentModel::CreateFormattingMarkVisibilityOptions() {
  return std::make_unique<TdxFormattingMarkVisibilityOptions>();
}

// Made at the first request, also from a const method, so the model does not pay for a repository
// that nobody asks for. The same object is returned from then on. The underline, strikeout and
// border line repositories below work the same way.
TdxBorderInfoRepository* TdxDocumentModel::TableBorderInfoRepository() const {
  if (!FTableBorderInfoRepository)
    FTableBorderInfoRepository = std::make_unique<TdxBorderInfoRepository>(*UnitConverter());
  return FTableBorderInfoRepository.get();
}

TdxFormattingMarkVisibilityOptions* TdxDocumentModel::FormattingMarkVisibilityOptions() const {
  return static_cast<TdxFormattingMarkVisibilityOptions*>(
      TdxSimpleDocumentModel::FormattingMarkVisibilityOptions());
}

TdxUnderlineRepository* TdxDocumentModel::UnderlineRepository() const {
  if (!FUnderlineRepository) FUnderlineRepository = std::make_unique<TdxUnderlineRepository>();
  return FUnderlineRepository.get();
}

TdxStrikeoutRepository* TdxDocumentModel::StrikeoutRepository() const {
  if (!FStrikeoutRepository) FStrikeoutRepository = std::make_unique<TdxStrikeoutRepository>();
  return FStrikeoutRepository.get();
}

TdxBorderLineRepository* TdxDocumentModel::BorderLineRepository() const {
  if (!FBorderLineRepository) FBorderLineRepository = std::make_unique<TdxBorderLineRepository>();
  return FBorderLineRepository.get();
}

void TdxDocumentModel::InitializeDocument() {
  // The order counts. The first clear builds the content while there is no history yet, so
  // AfterClearDocument leaves the table styles out. They are made below, once
  // SwitchToNormalHistory has provided one. The selection comes after that because it is built on
  // FActivePieceTable, which CreateContent sets.
  TdxSimpleDocumentModel::InitializeDocument();
  ClearDocument();
  SubscribeOptionsEvents();
  SwitchToNormalHistory(true);
  if (!FTableStyles) CreateTableStyles();
  SwitchToNormalSelection();
  // Linked content is resolved through these; their policy allows no fetching until the
  // user's options say otherwise.
  AddService<IdxUriStreamService>(std::make_shared<TdxUriStreamService>());
  AddService<TdxUriProviderService>(std::make_shared<TdxUriProviderService>());
  // Long operations show progress through the host's service, which this one lets the engine
  // suspend.
  AddService<IdxRichEditProgressIndicationService>(
      std::make_shared<TdxRichEditProgressIndicationService>(ServiceManager()));
  // With no factory registered FInternalAPI stays null, which is a normal state: the code that
  // uses it tests the pointer first.
  if (const TdxCustomInternalAPI::TFactory& factory = TdxCustomInternalAPI::Factory())
    FInternalAPI = factory(*this);
}

// The objects of the listed piece tables are gathered into one list before they are normalized, so
// the main text and the other parts share one sequence. Normalizing each part alone could give
// objects in different parts the same place.
void TdxDocumentModel::NormalizeZOrder() {
  TdxZOrderedObjectList list;
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(false))
    if (auto* simple = dynamic_cast<TdxSimplePieceTable*>(pieceTable)) {
      TdxZOrderedObjectList objects = GetFloatingObjectList(*simple);
      list.insert(list.end(), objects.begin(), objects.end());
    }
  TdxZOrderManager().Normalize(list);
}

std::unique_ptr<TdxCustomPieceTable> TdxDocumentModel::CreatePieceTable(TdxContentTypeBase* AContentType) {
  return std::make_unique<TdxPieceTable>(this, AContentType);
}

std::unique_ptr<TdxContentTypeBase> TdxDocumentModel::CreateMainContentType() {
  return std::make_unique<TdxMainContentType>(this);
}

// Runs after the base has made the main piece table, since both the anchor record and the active
// piece table point at it.
void TdxDocumentModel::CreateContent() {
  TdxSimpleDocumentModel::CreateContent();
  FLastInsertedFloatingObjectAnchorRunInfo = std::make_unique<TdxLastInsertedFloatingObjectAnchorRunInfo>();
  FLastInsertedFloatingObjectAnchorRunInfo->Reset(MainPieceTable());
  FActivePieceTable = MainPieceTable();
  // A value of -1 means that no section is active, which is the case while the main text is
  // edited.
  FActiveSectionIndex = -1;
}

TdxLastInsertedFloatingObjectAnchorRunInfo& TdxDocumentModel::GetLastInsertedFloatingObjectAnchorRunInfo(
    TdxSimplePieceTable* APieceTable) {
  // There is one record for the whole model. Asking for another piece table discards what was
  // recorded for the previous one, so going back and forth between two parts keeps nothing.
  if (FLastInsertedFloatingObjectAnchorRunInfo->PieceTable() != APieceTable)
    FLastInsertedFloatingObjectAnchorRunInfo->Reset(APieceTable);
  return *FLastInsertedFloatingObjectAnchorRunInfo;
}

// Only a change in the piece table of the recorded anchor drops the record. Edits in another part
// do not shift its run index.
void TdxDocumentModel::ForgetLastInsertedAnchorOf(const TdxCustomPieceTable* APieceTable) {
  // Runs come or go in front of the recorded anchor: its index no longer holds. An anchor
  // insertion records itself after its own notification.
  if (FLastInsertedFloatingObjectAnchorRunInfo && FLastInsertedFloatingObjectAnchorRunInfo->Run() &&
      FLastInsertedFloatingObjectAnchorRunInfo->PieceTable() == APieceTable)
    FLastInsertedFloatingObjectAnchorRunInfo->Reset(FLastInsertedFloatingObjectAnchorRunInfo->PieceTable());
}

void TdxDocumentModel::ResetMerging() {
  TdxSimpleDocumentModel::ResetMerging();
  // Reset to no piece table at all, so the next request for any part starts with an empty record.
  // The test lets this run before CreateContent has made the record.
  if (FLastInsertedFloatingObjectAnchorRunInfo) FLastInsertedFloatingObjectAnchorRunInfo->Reset(nullptr);
}

void TdxDocumentModel::SubscribeOptionsEvents() {
  TdxSimpleDocumentModel::SubscribeOptionsEvents();
  // The token is kept because the destructor needs it to unsubscribe; the handler captures this
  // and must not be called once the model is gone.
  FCapabilitiesToken = DocumentCapabilities()->Changed.Subscribe(
      [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        // Other options are read when they are needed, but the history is an object that already
        // exists. A change of Undo therefore has to replace it at once, and CreateDocumentHistory
        // chooses the kind by the new value.
        if (AArgs.Actions.Contains(TdxRichEditOptionsAction::Undo)) SwitchToNormalHistory(false);
      });
}

void TdxDocumentModel::ClearDocument() {
  // The recorded steps point at paragraphs and runs that the clear frees; undoing one of them
  // afterwards would work on freed objects, so the steps go with the content.
  if (History()) History()->Clear();
  TdxSimpleDocumentModel::ClearDocument();
}

void TdxDocumentModel::ClearDocumentContent() {
  TdxSimpleDocumentModel::ClearDocumentContent();
  // Headers, footers and notes are held in collections of this class, which the base's clear does
  // not know, so they have to be emptied here. The collections themselves stay and are filled
  // again by the next content.
  FHeaders->Clear();
  FFooters->Clear();
  // Reference runs name notes by index: a note kept past the clear would be named by the next
  // document's references.
  FFootNotes->Clear();
  FEndNotes->Clear();
}

void TdxDocumentModel::AfterClearDocument() {
  FVariables.reset();  // variables belong to the content that was cleared
  FLineNumberRun.reset();
  CreateNumberingAndProtection();
  FDocumentProperties = std::make_unique<TdxDocumentProperties>(this);
  FExtendedDocumentProperties = std::make_unique<TdxExtendedDocumentProperties>();
  // The properties object is new after each clear, so the subscription has to be made again each
  // time. It passes the change on to the model's own event, and listeners of the model need not
  // follow the replacement.
  FDocumentProperties->OnPageBackgroundChanged.Subscribe(
      [this](TdxDocumentProperties*) { PageBackgroundChanged.Invoke(); });
  // A section covers a range of paragraph indices, so the first paragraph has to exist before the
  // first section can be put over it. After both steps even a cleared document has one of each.
  UnsafeEditor()->InsertFirstParagraph(MainPieceTable());
  UnsafeEditor()->InsertFirstSection();
  TdxSimpleDocumentModel::AfterClearDocument();
  // The first clear runs before the document has a history; the styles then wait for it.
  if (History() != nullptr) CreateTableStyles();
}

void TdxDocumentModel::CreateTableStyles() {
  // The old set is released completely before the new one is built. The default properties are
  // then made before the style collections, because styles fall back to them, the reverse of the
  // order in which they are freed.
  FreeTableStyles();
  TdxCustomPieceTable* mainPart = MainPart();
  FDefaultTableProperties = std::make_unique<TdxTableProperties>(mainPart);
  FDefaultTableRowProperties = std::make_unique<TdxTableRowProperties>(mainPart);
  FDefaultTableCellProperties =
      std::make_unique<TdxTableCellProperties>(mainPart, &FDefaultTableCellPropertiesOwner);
  FTableStyles = std::make_unique<TdxTableStyleCollection>(this, true);
  FTableCellStyles = std::make_unique<TdxTableCellStyleCollection>(this, true);
}

void TdxDocumentModel::ResetDocumentFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType) {
  TdxSimpleDocumentModel::ResetDocumentFormattingCaches(AResetFormattingCacheType);
  // Only the reset type All reaches the cached table formatting; a narrower reset leaves it in
  // place. Before the table styles exist the step is left out.
  if (FTableStyles && AResetFormattingCacheType == TdxResetFormattingCacheType::All)
    ResetAllTablesCachedFormatting(this);
  // The line number run is owned by the model and not by a piece table's run collection, so its
  // cached indices need a reset of their own.
  if (FLineNumberRun) FLineNumberRun->ResetCachedIndicesCore();
}

// Gives the run whose formatting line numbers use, tied to the first paragraph of the main text.
// The result is null while there is no paragraph. It is made again when another paragraph has
// become the first one, so a caller should ask again and not keep the pointer.
TdxLineNumberCommonRun* TdxDocumentModel::LineNumberRun() {
  TdxCustomPieceTable* main = MainPieceTable();
  TdxParagraphBase* first =
      main && main->Paragraphs()->Count() > 0 ? main->Paragraphs()->GetItemBase(0) : nullptr;
  if (!first) return nullptr;
  // Only the address is compared: a run whose paragraph went away is dropped unread.
  if (FLineNumberRun && FLineNumberRun->Paragraph() == first) return FLineNumberRun.get();
  FLineNumberRun = std::make_unique<TdxLineNumberCommonRun>(first, 0, 1);
  // The lookup answers -1 when the document has no style of this name or no style collection, and
  // the run then takes style index 0. With the style at index 7, for example, 7 is used.
  const int32_t style = CharacterStyles() ? CharacterStyles()->GetStyleIndexByName(u"Line Number") : -1;
  FLineNumberRun->SetCharacterStyleIndexCore(style >= 0 ? style : 0);
  return FLineNumberRun.get();
}

// Styles go before the default properties they fall back to.
void TdxDocumentModel::FreeTableStyles() {
  FTableCellStyles.reset();
  FTableStyles.reset();
  FDefaultTableCellProperties.reset();
  FDefaultTableRowProperties.reset();
  FDefaultTableProperties.reset();
}

// The result is null while no update bracket is open, and callers test for that. The cast relies
// on CreateDeferredChanges, which makes objects of this type.
TdxDocumentModelDeferredChanges* TdxDocumentModel::DeferredChanges() const {
  return static_cast<TdxDocumentModelDeferredChanges*>(TdxCustomDocumentModel::DeferredChanges());
}

TdxSectionCollection* TdxDocumentModel::Sections() const {
  return static_cast<TdxSectionCollection*>(TdxCustomDocumentModel::Sections());
}

// The list starts with the parts known to the base, then come those of the sections and last the
// footnotes and endnotes. Loops over the result, such as the field update, work in this order.
// With AIncludeUnreferenced parts that nothing refers to are listed too, which resets and loads
// ask for.
std::vector<TdxCustomPieceTable*> TdxDocumentModel::GetPieceTables(bool AIncludeUnreferenced) const {
  std::vector<TdxCustomPieceTable*> result = TdxSimpleDocumentModel::GetPieceTables(AIncludeUnreferenced);
  // Linked sections share their parts; a piece table adds itself only once.
  for (int32_t i = 0; i < Sections()->Count(); ++i)
    GetSection(i)->AddPieceTables(result, AIncludeUnreferenced);
  std::vector<TdxPieceTable*> notes;
  if (FootNotes()) FootNotes()->GetPieceTables(notes, AIncludeUnreferenced);
  if (EndNotes()) EndNotes()->GetPieceTables(notes, AIncludeUnreferenced);
  // Looked up in a set: a list search for each note made a document of 20,000 notes cost 200
  // million comparisons each time its parts were listed.
  std::unordered_set<const TdxCustomPieceTable*> listed(result.begin(), result.end());
  for (TdxPieceTable* note : notes)
    if (listed.insert(note).second) result.push_back(note);
  return result;
}

TdxSection* TdxDocumentModel::GetSection(int32_t AIndex) const {
  return static_cast<TdxSection*>(Sections()->GetItem(AIndex));
}

std::unique_ptr<TdxCustomDocumentModelDeferredChanges> TdxDocumentModel::CreateDeferredChanges() {
  return std::make_unique<TdxDocumentModelDeferredChanges>(this);
}

std::unique_ptr<TdxCustomSectionCollection> TdxDocumentModel::CreateSectionCollection() {
  return std::make_unique<TdxSectionCollection>();
}

std::unique_ptr<TdxCustomDocumentCache> TdxDocumentModel::CreateDocumentCache() {
  return std::make_unique<TdxDocumentCache>();
}

std::unique_ptr<TdxCustomSection> TdxDocumentModel::CreateSection() {
  return std::make_unique<TdxSection>(this);
}

// Default and Enabled give a history that records; Disabled and Hidden give the disabled one. Both
// are histories, so callers can add items and run transactions without asking which of them they
// have.
std::unique_ptr<TdxDocumentHistory> TdxDocumentModel::CreateDocumentHistory() {
  if (DocumentCapabilities()->UndoAllowed()) return std::make_unique<TdxRichEditDocumentHistory>(this);
  return std::make_unique<TdxDisabledHistory>(this);
}

TdxHistoryItem* TdxDocumentModel::AddHistoryItem(std::unique_ptr<TdxHistoryItem> AItem) {
  return History()->Add(std::move(AItem));
}

bool TdxDocumentModel::IsEmpty() const {
  // Sections are counted before the first one is looked at, so GetSection(0) is called only when
  // there is exactly one. Text in a header or footer is enough to make the document count as not
  // empty.
  return MainPieceTable()->IsEmpty() && Sections()->Count() == 1 &&
         !GetSection(0)->HasNonEmptyHeadersOrFooters();
}

bool TdxDocumentModel::IsSetContentMode() const {
  // The flag lives in the deferred changes, so outside a bracket the answer is false and the mode
  // cannot outlast the bracket it was set in.
  return DeferredChanges() && DeferredChanges()->IsSetContentMode();
}

// Selections

void TdxDocumentModel::SwitchToSelectionCore(std::unique_ptr<TdxSimpleSelection> ANewSelection) {
  TdxSimpleDocumentModel::SwitchToSelectionCore(std::move(ANewSelection));
  // Taken after the new selection is in place. The open bracket would otherwise go on holding a
  // snapshot of a selection that has just been replaced.
  if (IsUpdateLocked() && DeferredChanges()) DeferredChanges()->TakeSelectionSnapshot();
}

void TdxDocumentModel::SwitchToNormalSelection() {
  // Built on the active piece table, so FActivePieceTable has to be set before this call. The
  // empty selection below stands on the main text instead, whichever part is active.
  SwitchToSelectionCore(std::make_unique<TdxSelection>(FActivePieceTable));
}

void TdxDocumentModel::SwitchToEmptySelection() {
  SwitchToSelectionCore(std::make_unique<TdxEmptySelection>(MainPieceTable()));
}

// Active piece table and sections

void TdxDocumentModel::SetActivePieceTable(TdxSimplePieceTable* APieceTable, TdxSection* ASection) {
  RunInUpdate([&] {
    // The main text runs through all sections, so naming one for it is refused. Both checks come
    // before any field is changed, and a refused call leaves the active part as it was.
    if (APieceTable == MainPieceTable() && ASection)
      TdxRichEditExceptions::RaiseInvalidObjectValue(u"section", ASection);
    if (!APieceTable || APieceTable->DocumentModel() != this)
      TdxRichEditExceptions::RaiseInvalidObjectValue(u"pieceTable", APieceTable);
    // Must come before SwitchToNormalSelection, which reads this field; in the other order the new
    // selection would stand in the part being left.
    FActivePieceTable = APieceTable;
    FActiveSectionIndex = ASection ? Sections()->IndexOf(ASection) : -1;
    SwitchToNormalSelection();
    ApplyChangesCore(MainPieceTable(),
                     {A::Redraw, A::ResetSecondaryLayout, A::ResetCaretInputPositionFormatting,
                      A::RaiseSelectionChanged, A::ValidateSelectionInterval, A::ActivePieceTableChanged,
                      A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
                     0, INT32_MAX);
  });
}

TdxSection* TdxDocumentModel::GetActiveSection() const {
  return FActiveSectionIndex < 0 ? nullptr : GetSection(FActiveSectionIndex);
}

namespace {
// The binary search over a section list; returns whether it found one and the index it stopped at.
template <typename TComparer>
bool SearchSections(const TdxCustomSectionCollection& ASections, TComparer AComparer, int32_t& AIndex) {
  // The comparer answers below zero when the section lies before the target, above zero when it
  // lies after, and zero on a hit. With sections over paragraphs 0-4, 5-9 and 10-12 and target 11,
  // the middle is 1 and compares as -1, start becomes 2, and section 2 is the hit.
  int32_t start = 0;
  int32_t end = ASections.Count() - 1;
  while (start <= end) {
    // Half of the distance is added to start, so the sum of two large indices is never formed.
    const int32_t middle = start + static_cast<int32_t>(static_cast<uint32_t>(end - start) / 2u);
    const int32_t compare = AComparer(*ASections.GetItem(middle));
    if (compare == 0) {
      AIndex = middle;
      return true;
    }
    if (compare < 0)
      start = middle + 1;
    else
      end = middle - 1;
  }
  // On a miss this is the place where the target would belong: 0 when it lies before the first
  // section, and Count() when it lies after the last. An empty collection gives 0, because the
  // loop does not run.
  AIndex = start;
  return false;
}
}  // namespace

// Checks the arguments and leaves the work to the core method. An empty range is refused like a
// negative one, as it covers no section to modify.
void TdxDocumentModel::ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                                              TdxSectionPropertyModifierBase& AModifier) {
  if (ALogPositionStart < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPositionStart", ALogPositionStart);
  if (ALength <= 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
  ApplySectionFormattingCore(ALogPositionStart, ALength, AModifier);
}

void TdxDocumentModel::ApplySectionFormattingCore(int32_t ALogPositionStart, int32_t ALength,
                                                  TdxSectionPropertyModifierBase& AModifier) {
  int32_t first = 0;
  int32_t last = 0;
  // When the range touches no section the method returns before a transaction is opened, so
  // nothing is left in the history.
  if (!TdxSectionPropertyModifierBase::FindSectionRange(*this, ALogPositionStart, ALength, first, last))
    return;
  // All sections in the range are changed in one transaction, which makes them one undo step. The
  // last index is included.
  TdxHistoryTransaction::Run(History(), [&] {
    for (int32_t i = first; i <= last; ++i) AModifier.ModifySection(GetSection(i), i);
  });
}

int32_t TdxDocumentModel::FindSectionIndex(int32_t ALogPosition, bool) const {
  const TdxSimpleParagraphCollection& paragraphs = *MainPieceTable()->Paragraphs();
  int32_t index = -1;
  // A section covers the positions from the start of its first paragraph up to, but not including,
  // the end of its last one. The end of one section is thus the start of the next, and a position
  // there belongs to the later section.
  const bool found = SearchSections(
      *Sections(),
      [&](const TdxCustomSection& ASection) {
        const int32_t start = paragraphs.GetItem(ASection.FirstParagraphIndex())->LogPosition();
        const TdxSimpleParagraph* last = paragraphs.GetItem(ASection.LastParagraphIndex());
        const int32_t end = last->LogPosition() + last->Length();
        if (ALogPosition < start) return 1;
        if (ALogPosition < end) return 0;
        return -1;
      },
      index);
  if (found) return index;
  // A position at or past the end of the text counts as being in the last section; one before the
  // first section gives -1. With two sections over 0-99 and 100-149, position 120 gives 1, and
  // position 150 stops at index 2, which is the count, so the answer is 1 again.
  return index >= Sections()->Count() ? Sections()->Count() - 1 : -1;
}

int32_t TdxDocumentModel::FindSectionIndexInStory(const TdxSimplePieceTable& APieceTable,
                                                  int32_t ALogPosition) const {
  const TdxSimplePieceTable* story = &APieceTable;
  int32_t position = ALogPosition;
  // A text box's anchor stands in another story (the main text or a header), never in its own
  // text; the bound only guards against a broken model.
  for (int32_t depth = 0; depth < 64; ++depth) {
    // Only the main text can be searched by position. The other kinds of story are first led back
    // to it, or to a header or footer that knows its section.
    if (story->IsMain()) return FindSectionIndex(position);
    const TdxContentTypeBase* content = story->ContentType();
    if (content == nullptr) return -1;
    if (content->IsHeaderFooter()) {
      // A part linked to several sections is edited in the one the user opened it in; a text box
      // of that part is edited there too.
      const auto* part = static_cast<const TdxSectionHeaderFooterBase*>(content);
      // The active section is asked first, and the part must really be one of its first, odd or
      // even parts. The index is compared with the count beforehand, because sections may have
      // gone since the part was opened.
      if (TdxSection* active = FActiveSectionIndex < Sections()->Count() ? GetActiveSection() : nullptr)
        for (const TdxRichEditHeaderFooterType type :
             {TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd,
              TdxRichEditHeaderFooterType::Even})
          if (part->GetContainer(*active).GetObjectCore(type) == part) return FActiveSectionIndex;
      // Reached when no active section uses this part; the part then names a section itself, and
      // an index outside the collection is turned into -1.
      const int32_t index = part->GetSectionIndex();
      return index >= 0 && index < Sections()->Count() ? index : -1;
    }
    const auto* textBox = content->IsTextBox() ? static_cast<const TdxTextBoxContentType*>(content) : nullptr;
    const TdxFloatingObjectAnchorRun* anchor = textBox ? textBox->AnchorRun() : nullptr;
    const TdxSimplePieceTable* anchorStory = anchor ? anchor->SimplePieceTable() : nullptr;
    if (anchorStory == nullptr || anchorStory == story) return -1;
    // The position inside the text box is replaced by that of its anchor in the outer story, and
    // the loop goes on from there. For a box anchored at position 300 of the main text, the next
    // pass looks up 300 with FindSectionIndex.
    position = anchorStory->GetRunLogPosition(anchor);
    story = anchorStory;
  }
  return -1;
}

// Unlike FindSectionIndex this returns the place where the search stopped even on a miss. With
// sections over paragraphs 0-4 and 5-9, paragraph 7 gives 1 but paragraph 12 gives 2, which is no
// section, so the caller has to compare the result with the count.
int32_t TdxDocumentModel::LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const {
  int32_t index = -1;
  SearchSections(
      *Sections(),
      [&](const TdxCustomSection& ASection) {
        if (ASection.LastParagraphIndex() < AParagraphIndex) return -1;
        if (AParagraphIndex < ASection.FirstParagraphIndex()) return 1;
        return 0;
      },
      index);
  return index;
}

void TdxDocumentModel::InsertSection(int32_t ALogPosition, bool AForceVisible) {
  TdxDocumentModelInsertSectionAtLogPositionCommand(this, ALogPosition, AForceVisible).Execute();
}

void TdxDocumentModel::RecalcSectionIndices(int32_t AFrom, int32_t ADelta) {
  TdxSectionCollection& sections = *Sections();
  // An index outside the collection is ignored, so a paragraph notice that names no section
  // changes nothing.
  if (AFrom < 0 || AFrom >= sections.Count()) return;
  TdxCustomSection* first = sections.GetItem(AFrom);
  // The section that gained or lost the paragraph keeps its start and moves only its end; later
  // sections move as a whole. For sections 0-4, 5-9 and 10-12, a call with AFrom 1 and ADelta 1
  // gives 0-4, 5-10 and 11-13, still without gaps.
  first->SetLastParagraphIndex(first->LastParagraphIndex() + ADelta);
  for (int32_t i = AFrom + 1; i < sections.Count(); ++i) {
    TdxCustomSection* section = sections.GetItem(i);
    section->SetFirstParagraphIndex(section->FirstParagraphIndex() + ADelta);
    section->SetLastParagraphIndex(section->LastParagraphIndex() + ADelta);
  }
}

// Content setting

void TdxDocumentModel::BeginSetContent() {
  // Setting content cannot be nested, but it may start inside an ordinary bracket. Each successful
  // call needs one EndSetContent, which closes the bracket opened here.
  if (IsUpdateLocked() && IsSetContentMode()) TdxRichEditExceptions::RaiseInternalError();
  BeginUpdate();
  // The flag is kept in the deferred changes, which exist only after BeginUpdate. From here on
  // structure notices are held back, including those caused by the clear below.
  DeferredChanges()->SetIsSetContentMode(true);
  if (FInternalAPI) FInternalAPI->ClearAnchors();
  // The empty history is put in place before the clear, so the steps that the clear and the load
  // record do not end up in the normal history.
  SwitchToEmptyHistory(true);
  ClearDocument();
  SetActivePieceTable(MainPieceTable(), nullptr);
  // The list is taken after the clear and so holds the parts of the new content; parts that a
  // reader adds later are not told here.
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(true))
    if (auto* full = dynamic_cast<TdxPieceTable*>(pieceTable)) full->OnBeginSetContent();
  SwitchToEmptySelection();
  InnerDocumentCleared.Invoke();
  DocumentCleared.Invoke();
}

void TdxDocumentModel::EndSetContent(TdxDocumentModelChangeType AChangeType, bool AUpdateFields,
                                     const TdxFieldUpdateOnLoadOptions* AUpdateOptions) {
  EndSetContent(AChangeType, AUpdateFields, nullptr, AUpdateOptions, false);
}

// A list style whose list takes its levels from a style that leads back to it (files make such
// loops) would have no levels of its own anywhere: the first list met twice keeps its own
// levels and becomes the definition of its style.
void TdxDocumentModel::ResolveNumberingStyleCycles() {
  const TdxNumberingListCollection& lists = *NumberingLists();
  const TdxAbstractNumberingListCollection& abstracts = *AbstractNumberingLists();
  auto abstractOf = [&](int32_t AListIndex) {
    // Gives -1 for a style without a valid list, which ends the walk below, as -1 is no valid
    // abstract index either.
    return lists.IsIndexValid(AListIndex) ? lists.GetItem(AListIndex)->AbstractNumberingListIndex() : -1;
  };
  const TdxNumberingListStyleCollection& styles = *NumberingListStyles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    int32_t abstract = abstractOf(styles.GetItem(i)->NumberingListIndex());
    // A new set for each style, because meeting a list twice means a loop only within one walk;
    // several styles may well lead to the same list.
    std::unordered_set<int32_t> met;
    while (abstracts.IsIndexValid(abstract) && abstracts.GetItem(abstract)->UseStyleLevels()) {
      TdxAbstractNumberingList& list = *abstracts.GetItem(abstract);
      if (!met.insert(abstract).second) {
        // Suppose style 0 leads to list A, A takes its levels from style 1, style 1 leads to list
        // B, and B takes its levels from style 0. The walk meets A, then B, then A again, and A
        // becomes the definition of style 1, the style it referred to.
        list.SetStyleLinkIndex(list.NumberingStyleReferenceIndex());
        break;
      }
      const TdxNumberingListStyle* reference = list.NumberingStyleReference();
      if (reference == nullptr) break;
      abstract = abstractOf(reference->NumberingListIndex());
    }
  }
}

void TdxDocumentModel::EndSetContent(
    TdxDocumentModelChangeType AChangeType, bool AUpdateFields,
    const TdxAfterPieceTablesEndSetContentAction& AAfterPieceTablesEndSetContentAction,
    const TdxFieldUpdateOnLoadOptions* AUpdateOptions, bool APasteFromIe) {
  // Without an open content setting the switch to a new history below would throw away the
  // undo steps of the document, and the closing EndUpdate would belong to somebody else.
  if (!IsSetContentMode()) TdxRichEditExceptions::RaiseInternalError();
  // The second part runs also when the first one fails, so a load that breaks off still leaves set
  // content mode and closes its bracket.
  platform::TryFinally(
      [&] {
        // Readers write properties and styles without the notices that empty the merged
        // formatting indices that runs share; those kept from before the load go here.
        if (TdxSimpleDocumentCache* cache = Cache()) cache->MergedFormattingIndexCache().Clear();
        ResolveNumberingStyleCycles();
        // Bookmarks and permissions that a reader made kept their log positions only.
        for (TdxCustomPieceTable* pieceTable : GetPieceTables(true)) {
          // Disabled fields are taken out before the part finishes its loading, so OnEndSetContent
          // works on the text that remains.
          RemoveFieldsWhenDisabled(*pieceTable);
          if (auto* full = dynamic_cast<TdxPieceTable*>(pieceTable)) full->OnEndSetContent();
        }
        // Called once all parts have finished loading but before fields are updated, so that what
        // it changes is still seen by the field update.
        if (AAfterPieceTablesEndSetContentAction) AAfterPieceTablesEndSetContentAction();
        // Row and column types and cell formatting cached while the reader built the tables
        // are those of tables still being built.
        ResetAllTablesCachedFormatting(this);
        if (AUpdateFields) {
          BeginFieldsUpdate();
          platform::TryFinally(
              [&] {
                UpdateFields(APasteFromIe ? TdxUpdateFieldOperationType::PasteFromIE
                                          : TdxUpdateFieldOperationType::Load,
                             AUpdateOptions);
              },
              [this] { EndFieldsUpdate(); });
        }
        // Comes after the field update, so neither the load nor the new field results can be
        // undone. The normal selection replaces the empty one that BeginSetContent had put in
        // place.
        SwitchToNormalHistory(true);
        SwitchToNormalSelection();
        // The whole main text is reported at once, from the first run to the last, since the
        // single changes made during the load were not passed on.
        ApplyChanges(MainPieceTable(), AChangeType, 0, MainPieceTable()->Runs()->Count() - 1);
        Selection()->SetEnd(0);
        Selection()->SetStart(0);
      },
      [this] {
        // The flag must be cleared before EndUpdate. Closing the outermost bracket frees the
        // deferred changes that hold it, and the listeners called there should meet the document
        // in its normal mode.
        if (DeferredChanges()) DeferredChanges()->SetIsSetContentMode(false);
        EndUpdate();
      });
}

void TdxDocumentModel::RemoveFieldsWhenDisabled(TdxCustomPieceTable& APieceTable) {
  // Compared with Disabled itself and not asked through FieldsAllowed: in the state Hidden the
  // fields stay in the text.
  if (DocumentCapabilities()->Fields() != TdxDocumentCapability::Disabled) return;
  if (auto* full = dynamic_cast<TdxPieceTable*>(&APieceTable))
    full->ProcessFieldsRecursive(nullptr, [](TdxField*) { return false; });
}

// Works on this model itself, so where fields are disabled they are gone from it afterwards. They
// are removed before the part prepares itself for the format.
void TdxDocumentModel::PreprocessContentBeforeExport(TdxRichEditDocumentFormat AFormat) {
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(false)) {
    RemoveFieldsWhenDisabled(*pieceTable);
    if (auto* full = dynamic_cast<TdxPieceTable*>(pieceTable)) full->PreprocessContentBeforeExport(AFormat);
  }
}

void TdxDocumentModel::ReleaseSetContentHistoryItems() {
  // Outside set content mode the call does nothing, because the kept items are then the undo steps
  // of the user's edits.
  if (!IsSetContentMode()) return;
  ResetMerging();
  History()->ReleaseKeptItems();
}

void TdxDocumentModel::BeginSetContentForExport() {
  // Set before the content is begun, so the clear and the notices in BeginSetContent already find
  // it. EndSetContentForExport does not take it back.
  SetModelForExport(true);
  BeginSetContent();
}

void TdxDocumentModel::EndSetContentForExport(TdxDocumentModelChangeType AChangeType, bool AUpdateFields) {
  EndSetContent(AChangeType, AUpdateFields, nullptr);
}

void TdxDocumentModel::UpdateFields(TdxUpdateFieldOperationType AUpdateType,
                                    const TdxFieldUpdateOnLoadOptions* AOptions) {
  RunInUpdate([&] {
    const std::shared_ptr<IdxFieldCalculatorService> service = GetService<IdxFieldCalculatorService>();
    // The options hold for the whole pass over the parts, and are dropped also when it fails.
    const bool onLoad = service && AUpdateType == TdxUpdateFieldOperationType::Load;
    // Only a load has options to pass on, and only when a calculator service is registered. The
    // same condition guards the closing call, so the two calls come in pairs.
    if (onLoad) service->BeginUpdateFieldsOnLoad(AOptions);
    // Every story's results count toward one bound.
    const TdxFieldResultGrowthScope growth(*this);
    platform::TryFinally(
        [&] {
          for (TdxCustomPieceTable* pieceTable : GetPieceTables(false))
            if (auto* full = dynamic_cast<TdxPieceTable*>(pieceTable))
              full->FieldUpdater()->UpdateFields(AUpdateType);
        },
        [&] {
          if (onLoad) service->EndUpdateFieldsOnLoad();
        });
  });
}

// Made at the first request. A clear drops the collection, so a pointer taken before it must not
// be used afterwards; the next call makes an empty one.
TdxDocumentVariableCollection* TdxDocumentModel::Variables() {
  if (!FVariables) FVariables = std::make_unique<TdxDocumentVariableCollection>(this);
  return FVariables.get();
}

// Lifts set content mode for the time of the update, so that structure notices again reach the
// deferred changes and the selection while results replace one another. The second flag keeps
// paragraph and field notices away from the internal API meanwhile. EndFieldsUpdate puts both
// back.
void TdxDocumentModel::BeginFieldsUpdate() {
  if (DeferredChanges()) DeferredChanges()->SetIsSetContentMode(false);
  FSuppressFieldsChangeNotification = true;
}

void TdxDocumentModel::EndFieldsUpdate() {
  FSuppressFieldsChangeNotification = false;
  if (DeferredChanges()) DeferredChanges()->SetIsSetContentMode(true);
}

// Change reports

void TdxDocumentModel::ApplyChanges(TdxCustomPieceTable* APieceTable, TdxDocumentModelChangeType AChangeType,
                                    int32_t AStartRunIndex, int32_t AEndRunIndex) {
  ApplyChangesCore(APieceTable, TdxDocumentModelChangeActionsCalculator::CalculateChangeActions(AChangeType),
                   AStartRunIndex, AEndRunIndex);
}

void TdxDocumentModel::ApplyChangesCore(TdxCustomPieceTable* APieceTable,
                                        const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                                        int32_t AEndRunIndex) {
  if (AActions.Empty()) return;
  // Inside a bracket the report is only collected and takes effect when the outermost bracket
  // closes. Several reports for one edit therefore lead to one round of layout resets and events.
  if (DeferredChanges()) {
    DeferredChanges()->ApplyChanges(APieceTable, AActions, AStartRunIndex, AEndRunIndex);
    return;
  }
  // A report made outside any bracket gets a bracket of its own, so that it is not lost.
  if (BatchUpdateHelper()->OverlappedTransaction()) return;
  RunInUpdate([&] { DeferredChanges()->ApplyChanges(APieceTable, AActions, AStartRunIndex, AEndRunIndex); });
}

// Resets the layout of every part, where InvalidateDocumentLayoutFrom below keeps what comes
// before ARunIndex. The difference lies in ResetAllPrimaryLayout against ResetPrimaryLayout, which
// ResetParagraphsOnLastEndUpdate tells apart.
void TdxDocumentModel::InvalidateDocumentLayout() {
  RunInUpdate([this] {
    ApplyChangesCore(
        FActivePieceTable,
        {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
         A::ResetCaretInputPositionFormatting, A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
        0, INT32_MAX);
  });
}

void TdxDocumentModel::InvalidateDocumentLayoutFrom(int32_t ARunIndex) {
  RunInUpdate([&] {
    ApplyChangesCore(
        FActivePieceTable,
        {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
         A::ResetCaretInputPositionFormatting, A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
        ARunIndex, INT32_MAX);
  });
}

void TdxDocumentModel::ForceSyntaxHighlight() {
  RunInUpdate([this] {
    TdxDocumentModelDeferredChanges* changes = DeferredChanges();
    if (!changes) return;
    // This is a copy, so the actions added below take effect only through SetChangeActions at the
    // end.
    TdxDocumentModelChangeActions actions = changes->ChangeActions();
    // Colouring alone must not make the bracket look like an edit of the content.
    if (!actions.Contains(A::RaiseContentChanged))
      actions.Include(A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges);
    actions.Include(A::ForceSyntaxHighlight);
    changes->SetChangeActions(actions);
  });
}

void TdxDocumentModel::OnLayoutUnitChanged() {
  TdxSimpleDocumentModel::OnLayoutUnitChanged();
  // Unreferenced parts are included, since they may come back into use and would then still carry
  // font indices from the old unit. Paragraphs are reset after the runs, so they are laid out
  // again with new fonts.
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(true)) {
    const TdxRunCollection& runs = *pieceTable->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i) runs.GetItem(i)->ResetFontCacheIndex();
  }
  ResetParagraphs();
}

void TdxDocumentModel::ResetParagraphs() {
  for (TdxCustomPieceTable* pieceTable : GetPieceTables(true)) pieceTable->ResetParagraphs();
}

// History notifications

void TdxDocumentModel::OnHistoryOperationCompleted() {
  InnerContentChanged.Invoke();
  // Inside a bracket the public event has to wait, so it is recorded as an action and raised at
  // the end. The inner event above is raised at once in both cases. The range -1 to -1 goes with a
  // report that concerns no runs.
  if (IsUpdateLockedOrOverlapped())
    ApplyChangesCore(FActivePieceTable, {A::RaiseContentChanged}, -1, -1);
  else
    ContentChanged.Invoke();
}

void TdxDocumentModel::OnHistoryModifiedChanged() {
  if (IsUpdateLockedOrOverlapped())
    ApplyChangesCore(FActivePieceTable, {A::RaiseModifiedChanged}, -1, -1);
  else
    ModifiedChanged.Invoke();
}

// Update bracket

void TdxDocumentModel::OnFirstBeginUpdate() {
  // Counted up before the event, so a handler already sees the new number. It changes once for
  // each outermost bracket and not for nested ones.
  ++FUpdateGeneration;
  BeginDocumentUpdate.Invoke();
  TdxSimpleDocumentModel::OnFirstBeginUpdate();
}

void TdxDocumentModel::OnBeginUpdate() {
  TdxSimpleDocumentModel::OnBeginUpdate();
  // The selection's own bracket is opened and closed along with each level of the model's. The
  // test is needed because the first brackets may open before there is a selection.
  if (Selection()) Selection()->BeginUpdate();
}

void TdxDocumentModel::OnEndUpdate() {
  TdxSimpleDocumentModel::OnEndUpdate();
  if (Selection()) Selection()->EndUpdate();
}

void TdxDocumentModel::OnCancelUpdate() {
  if (Selection()) Selection()->CancelUpdate();
  TdxSimpleDocumentModel::OnCancelUpdate();
}

void TdxDocumentModel::ResetParagraphsOnLastEndUpdate(TdxDocumentModelDeferredChanges& AChanges) {
  const TdxDocumentModelChangeActions& actions = AChanges.ChangeActions();
  // Three cases: everything is reset, only the changed range, or nothing. In the second case the
  // range holds for the main text alone; the other changed parts have no range of their own and
  // are reset as a whole.
  if (actions.Contains(A::ResetAllPrimaryLayout)) {
    ResetParagraphs();
  } else if (actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetSecondaryLayout)) {
    MainPieceTable()->ResetParagraphs(AChanges.ChangeStart().ParagraphIndex(),
                                      AChanges.ChangeEnd().ParagraphIndex());
    for (TdxCustomPieceTable* pieceTable : AChanges.AdditionalChangedPieceTables())
      pieceTable->ResetParagraphs(0, INT32_MAX);
  }
}

bool TdxDocumentModel::ShouldFormatSpecialEmptyParagraph() const {
  const TdxSimpleSelection* selection = Selection();
  // Only a caret counts, not a selected range. The tests that follow reject positions and
  // paragraphs outside the part, so the lookups below them work with valid indices.
  if (!selection || selection->Length() != 0) return false;
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(selection->PieceTable());
  if (!pieceTable) return false;
  const int32_t start = selection->Start();
  if (start < 0 || start > pieceTable->DocumentEndLogPosition()) return false;
  const int32_t paragraphIndex = pieceTable->FindParagraphIndex(start);
  if (paragraphIndex < 0 || paragraphIndex >= pieceTable->Paragraphs()->Count()) return false;
  auto* full = dynamic_cast<TdxPieceTable*>(pieceTable);
  if (!full) return false;
  const TdxParagraph& paragraph = *full->Paragraphs()->GetItem(paragraphIndex);
  return IsSpecialEmptyParagraphAfterInnerTable(paragraph,
                                                full->TableCellsManager()->GetCell(paragraphIndex));
}

void TdxDocumentModel::FormatSpecialEmptyParagraph(TdxDocumentModelDeferredChanges& AChanges) {
  // The special paragraph depends on where the caret is, so nothing has to be done in a bracket
  // that did not move it.
  if (!AChanges.ChangeActions().Contains(A::RaiseSelectionChanged)) return;
  const TdxDocumentModelChangeActions relayout{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
  // Laid out once with the caret in it and once more after the caret has left. The run index is
  // remembered in between, because by then the selection stands somewhere else. The flag keeps the
  // second step from being repeated in later brackets.
  if (ShouldFormatSpecialEmptyParagraph()) {
    FSpecialEmptyParagraphRunIndex =
        TdxDocumentModelPosition::LogPositionToModelPosition(Selection()->PieceTable(), Selection()->Start())
            .RunIndex();
    AChanges.ApplyChanges(FActivePieceTable, relayout, FSpecialEmptyParagraphRunIndex,
                          FSpecialEmptyParagraphRunIndex);
    FIsLastSelectionInEmptySpecialParagraph = true;
  } else if (FIsLastSelectionInEmptySpecialParagraph) {
    // The caret left the paragraph: lay it out again without it.
    AChanges.ApplyChanges(FActivePieceTable, relayout, FSpecialEmptyParagraphRunIndex,
                          FSpecialEmptyParagraphRunIndex);
    FIsLastSelectionInEmptySpecialParagraph = false;
  }
}

void TdxDocumentModel::OnLastEndUpdateCore() {
  TdxDocumentModelDeferredChanges* changes = DeferredChanges();
  // The handlers get a pointer to the deferred changes, which are freed at the end of this method,
  // so they must not keep it.
  const TdxDocumentUpdateCompleteEventArgs args{changes};
  // A handler that raises neither stops the model's own closing work nor the handlers after it:
  // the edit is committed as one undo step, every listener hears of it, and the first handler's
  // error reaches the caller once the bracket is closed.
  std::exception_ptr handlerFailure;
  const auto invokeHandlers =
      [&](platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>& AEvent) {
        try {
          AEvent.Invoke(args);
        } catch (...) {
          if (!handlerFailure) handlerFailure = std::current_exception();
        }
      };
  platform::TryFinally(
      [&] {
        // The transaction is committed on every way out of the steps before it, so that a
        // failing step never leaves the history inside an open transaction.
        platform::TryFinally(
            [&] {
              // Has to run before the handlers and before ResetParagraphsOnLastEndUpdate, because
              // it may add actions and widen the changed range.
              FormatSpecialEmptyParagraph(*changes);
              for (const auto& indices : changes->RunIndicesForSplit()) {
                auto* pieceTable = static_cast<TdxSimplePieceTable*>(indices->PieceTable());
                // Backwards, because a split adds a run and moves the later ones up. With indices
                // 3 and 5, splitting 5 first leaves 3 in place; splitting 3 first would make 5
                // name the run that used to be 4.
                for (int32_t i = indices->Count() - 1; i >= 0; --i)
                  pieceTable->SplitTextRunByCharset(indices->GetItem(i));
              }
              // Changes found in the open transaction are turned into a content notice here, so an
              // edit need not report one itself. The test must come before EndTransaction, after
              // which there is no current transaction to ask.
              if (History()->HasChangesInCurrentTransaction() &&
                  !changes->ChangeActions().Contains(
                      A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges)) {
                TdxDocumentModelChangeActions actions = changes->ChangeActions();
                actions.Include(A::RaiseContentChanged);
                changes->SetChangeActions(actions);
              }
              invokeHandlers(BeforeEndDocumentUpdate);
            },
            [this] { History()->EndTransaction(); });
        // Runs after the commit, so a correction is not part of the transaction that held the edit
        // which led to it.
        if (changes->ChangeActions().Contains(A::ApplyAutoCorrect)) PerformAutoCorrect();
        // The paragraphs are reset before anybody is told, so a listener that asks for the layout
        // does not get the old one.
        ResetParagraphsOnLastEndUpdate(*changes);
        NotifyContentChanged();
        invokeHandlers(EndDocumentUpdate);
        invokeHandlers(AfterEndDocumentUpdate);
        if (!changes->SuppressClearOutdatedSelectionItems() && Selection()) Selection()->ClearOutdatedItems();
      },
      [this] { FreeDeferredChanges(); });
  // Thrown only now, when the deferred changes are freed. If several handlers failed, the caller
  // sees the first failure and the later ones are dropped.
  if (handlerFailure) std::rethrow_exception(handlerFailure);
}

// Structure notifications

template <typename TNotify>
void TdxDocumentModel::NotifyStructureListeners(TNotify ANotify, bool AToInternalAPI) {
  // While content is set nobody holds positions worth keeping: the selection is a placeholder
  // and the changed range is reported whole at the end.
  if (IsSetContentMode()) return;
  // The deferred changes hear of the change first, then the internal API, the selection and the
  // search context. Each may be missing, and the casts choose the listener interface by which
  // ANotify calls them.
  if (DeferredChanges()) ANotify(*static_cast<IdxDocumentModelStructureChangedListener*>(DeferredChanges()));
  if (FInternalAPI && AToInternalAPI)
    ANotify(*static_cast<IdxDocumentModelStructureChangedListener*>(FInternalAPI.get()));
  if (Selection()) ANotify(*static_cast<IdxDocumentModelStructureChangedListener*>(Selection()));
  if (FSearchContext) ANotify(*static_cast<IdxDocumentModelStructureChangedListener*>(FSearchContext.get()));
}

TdxSearchParameters* TdxDocumentModel::SearchParameters() {
  if (!FSearchParameters) FSearchParameters = std::make_unique<TdxSearchParameters>();
  return FSearchParameters.get();
}

TdxSearchContext* TdxDocumentModel::SearchContext() {
  // The context stands on the main text and is made at the first search. From then on it also
  // receives the structure notices, so its positions follow the edits.
  if (!FSearchContext)
    FSearchContext = std::make_unique<TdxSearchContext>(static_cast<TdxPieceTable*>(MainPieceTable()));
  return FSearchContext.get();
}

void TdxDocumentModel::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                           int32_t AParagraphIndex, int32_t ARunIndex,
                                           const TdxTableCell* ACell, bool AIsParagraphMerged,
                                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) {
  NotifyStructureListeners(
      [&](IdxDocumentModelStructureChangedListener& AListener) {
        AListener.OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                                      AIsParagraphMerged, AActualParagraphIndex, AHistoryNotificationId);
      },
      !FSuppressFieldsChangeNotification);
  // Runs after the listeners, who therefore still find the old section ranges. It also runs while
  // content is set, since NotifyStructureListeners then returns only from itself. Other parts are
  // left out, because sections count paragraphs of the main text.
  if (APieceTable == MainPieceTable()) RecalcSectionIndices(ASectionIndex, 1);
}

void TdxDocumentModel::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                          int32_t AParagraphIndex, int32_t ARunIndex,
                                          int32_t AHistoryNotificationId) {
  NotifyStructureListeners(
      [&](IdxDocumentModelStructureChangedListener& AListener) {
        AListener.OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                     AHistoryNotificationId);
      },
      !FSuppressFieldsChangeNotification);
  // Takes back exactly what OnParagraphInserted adds, so inserting a paragraph and removing it
  // again in the same section restores the ranges.
  if (APieceTable == MainPieceTable()) RecalcSectionIndices(ASectionIndex, -1);
}

void TdxDocumentModel::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                         int32_t AParagraphIndex, int32_t ARunIndex,
                                         int32_t AHistoryNotificationId) {
  NotifyStructureListeners(
      [&](IdxDocumentModelStructureChangedListener& AListener) {
        AListener.OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                    AHistoryNotificationId);
      },
      !FSuppressFieldsChangeNotification);
  if (APieceTable == MainPieceTable()) RecalcSectionIndices(ASectionIndex, -1);
}

void TdxDocumentModel::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                     int32_t ANewRunIndex, int32_t ALength, int32_t AHistoryNotificationId) {
  // Done before and outside the notification, so a recorded anchor is dropped even while content
  // is set and the listeners are not told.
  ForgetLastInsertedAnchorOf(APieceTable);
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentModel::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                    int32_t ARunIndex, int32_t ALength, int32_t AHistoryNotificationId) {
  ForgetLastInsertedAnchorOf(APieceTable);
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxDocumentModel::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                  int32_t ARunIndex, int32_t ASplitOffset) {
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
  });
}

void TdxDocumentModel::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                   int32_t AJoinedRunIndex, int32_t ASplitOffset, int32_t ATailRunLength) {
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxDocumentModel::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                   int32_t ARunIndex, int32_t ADeltaRunLength) {
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxDocumentModel::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                     int32_t ARunIndex, int32_t ADeltaRunLength) {
  NotifyStructureListeners([&](IdxDocumentModelStructureChangedListener& AListener) {
    AListener.OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  });
}

void TdxDocumentModel::OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  // Field notices go to the internal API alone. They are held back during a load and during its
  // field update, when fields come and go that nobody has a position in yet.
  if (FInternalAPI && !IsSetContentMode() && !FSuppressFieldsChangeNotification)
    FInternalAPI->OnFieldInserted(APieceTable, AFieldIndex);
}

void TdxDocumentModel::OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) {
  if (FInternalAPI && !IsSetContentMode() && !FSuppressFieldsChangeNotification)
    FInternalAPI->OnFieldRemoved(APieceTable, AFieldIndex);
}

// A multiple run split concerns the selection only: the deferred changes and their anchors see
// each split on its own.
void TdxDocumentModel::OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) {
  if (!IsSetContentMode() && Selection()) Selection()->OnBeginMultipleRunSplit(APieceTable);
}

void TdxDocumentModel::OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) {
  if (!IsSetContentMode() && Selection()) Selection()->OnEndMultipleRunSplit(APieceTable);
}
