/*
 * Implements named styles with a parent chain, the collection that owns them, and the history
 * items that make their changes undoable. Public operations such as SetStyleName, SetParent, Add
 * and Delete check their arguments and execute a history item inside a document update; the
 * methods ending in Core do the bare change. Deleting a style only marks it, so it keeps its place
 * and the indices of the others stay valid. Changes to the collection drop the merged-formatting
 * cache, and a changed style resets the formatting caches and reapplies changes to the main piece
 * table's runs.
 */
#include "richedit/model/formatting/StyleBase.h"

#include <random>

#include "platform/core/FastCast.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Makes a random 128-bit id from two 64-bit draws; nothing here checks it against existing ids.
TdxStyleGuid TdxStyleGuid::NewGuid() {
  // Styles are made on the UI thread; one generator per thread needs no lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return {generator(), generator()};
}

// May be null, which NotifyStyleChanged checks for.
TdxCustomPieceTable* TdxCustomStyleObject::GetMainPieceTable() const { return FDocumentModel->MainPart(); }

// --- TdxStyleBase ---------------------------------------------------------------------------

TdxStyleBase::TdxStyleBase(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                           TdxStyleBase* AParentStyle)
    : TdxCustomStyleObject(ADocumentModel),
      FId(TdxStyleGuid::NewGuid()),
      FLocalizedStyleName(AStyleName),
      FBatchUpdateHelper(std::make_unique<TdxBatchUpdateHelper<>>(
          this, TdxBatchUpdateHelper<>::TLifetimeStrategy::Persistent)),
      FParentStyle(AParentStyle),
      FStyleName(AStyleName) {}

TdxStyleBase::~TdxStyleBase() = default;

// The undoable rename. An unchanged name returns early and leaves no entry in the history.
void TdxStyleBase::SetStyleName(const String& AValue) {
  if (AValue == FStyleName) return;
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxChangeStyleNameHistoryItem>(this, FStyleName, AValue));
  });
}

// Translated on each call from the stored raw name, so a change of language shows up without
// touching the style.
String TdxStyleBase::LocalizedStyleName() const { return BuiltInStyleDisplayName(FLocalizedStyleName); }

namespace {

// The built-in names: a row's English text is the name as a file writes it, "%d" the number of a
// numbered style.
const platform::ResourceString* const kBuiltInStyleNames[] = {
    &sdxRichEditStyleNameNormal,
    &sdxRichEditStyleNameHeading,
    &sdxRichEditStyleNameDefaultParagraphFont,
    &sdxRichEditStyleNameTitle,
    &sdxRichEditStyleNameSubtitle,
    &sdxRichEditStyleNameHyperlink,
    &sdxRichEditStyleNameFollowedHyperlink,
    &sdxRichEditStyleNameCaption,
    &sdxRichEditStyleNameToc,
    &sdxRichEditStyleNameTocHeading,
    &sdxRichEditStyleNameTableOfFigures,
    &sdxRichEditStyleNameListParagraph,
    &sdxRichEditStyleNameNoList,
    &sdxRichEditStyleNameQuote,
    &sdxRichEditStyleNameIntenseQuote,
    &sdxRichEditStyleNameEmphasis,
    &sdxRichEditStyleNameStrong,
    &sdxRichEditStyleNameHeader,
    &sdxRichEditStyleNameFooter,
    &sdxRichEditStyleNameFootnoteText,
    &sdxRichEditStyleNameFootnoteReference,
    &sdxRichEditStyleNameEndnoteText,
    &sdxRichEditStyleNameEndnoteReference,
    &sdxRichEditStyleNameNormalTable,
    &sdxRichEditStyleNameTableGrid,
    &sdxRichEditStyleNameTableGridNumbered,
    &sdxRichEditStyleNameTableSimple,
    &sdxRichEditStyleNameTableClassic,
    &sdxRichEditStyleNameTableColorful,
    &sdxRichEditStyleNameTableColumns,
    &sdxRichEditStyleNameTableList,
    &sdxRichEditStyleNameTable3DEffects,
    &sdxRichEditStyleNameTableContemporary,
    &sdxRichEditStyleNameTableElegant,
    &sdxRichEditStyleNameTableProfessional,
    &sdxRichEditStyleNameTableSubtle,
    &sdxRichEditStyleNameTableTheme,
};

// The shown name of a built-in AName (no " Char" suffix); empty when it is none.
String BuiltInBaseDisplayName(StringView AName) {
  // A number at the end (at most two digits: no built-in style has more) for the numbered names.
  size_t digits = 0;
  // Counting goes on to a third digit so that a longer number can be told apart and refused below,
  // not cut to its last two digits.
  while (digits < AName.size() && digits < 3 && AName[AName.size() - 1 - digits] >= u'0' &&
         AName[AName.size() - 1 - digits] <= u'9')
    ++digits;
  // A numbered name needs one or two digits, a space before them and some text before the space.
  // "heading 1" gives the stem "heading"; "heading 123", "heading1" and " 1" count as unnumbered
  // and are compared whole.
  const bool numbered =
      digits > 0 && digits < 3 && AName.size() > digits + 1 && AName[AName.size() - 1 - digits] == u' ';
  const StringView stem = numbered ? AName.substr(0, AName.size() - digits - 1) : AName;
  for (const platform::ResourceString* row : kBuiltInStyleNames) {
    const StringView english = row->DefaultText;
    const size_t mark = english.find(u" %d");
    // Numbered names match only rows with a " %d" mark and unnumbered names only rows without one,
    // so a bare stem doesn't match a numbered row.
    if ((mark != StringView::npos) != numbered) continue;
    // Letter case is ignored, so differently cased spellings of a built-in name find the same row.
    if (!platform::text::SameText(numbered ? english.substr(0, mark) : english, stem)) continue;
    if (!numbered) return platform::GetResourceString(row);
    // The number is parsed and formatted afresh into the translated text: "12" becomes 1 * 10 + 2
    // = 12, and "01" becomes 1.
    int32_t number = 0;
    for (const Char c : AName.substr(AName.size() - digits)) number = number * 10 + (c - u'0');
    return platform::Format(platform::GetResourceString(row), {number});
  }
  return String();
}

}  // namespace

// Translates a built-in name, with or without the " Char" suffix, and returns any other name
// unchanged. For "heading 1 Char" the base "heading 1" is looked up first and its translation is
// then put into the suffix's own resource text.
String BuiltInStyleDisplayName(const String& AStyleName) {
  const StringView name = AStyleName;
  constexpr StringView suffix = u" Char";
  // Strictly longer than the suffix, so that a name consisting of " Char" alone doesn't leave an
  // empty base.
  if (name.size() > suffix.size() &&
      platform::text::SameText(name.substr(name.size() - suffix.size()), suffix)) {
    const String base = BuiltInBaseDisplayName(name.substr(0, name.size() - suffix.size()));
    if (!base.empty())
      return platform::Format(platform::GetResourceString(sdxRichEditStyleNameCharSuffix), {base});
  }
  // Also reached when the text before " Char" isn't built in; the full name is then tried as it
  // stands.
  const String shown = BuiltInBaseDisplayName(name);
  return shown.empty() ? AStyleName : shown;
}

// Writes both names without history or notification. FLocalizedStyleName gets the raw name too, as
// the translation happens when it is read.
void TdxStyleBase::SetStyleNameCore(const String& AValue) {
  FStyleName = AValue;
  FLocalizedStyleName = AValue;
}

// Walks up from AParent and refuses it if this style turns up, which would close the chain into a
// loop. If A's parent is B and B's parent is C, giving C the parent A visits A, B and C and
// returns false. A null parent is valid, and a style can't be its own parent.
bool TdxStyleBase::IsParentValid(const TdxStyleBase* AParent) const {
  for (const TdxStyleBase* style = AParent; style != nullptr; style = style->FParentStyle)
    if (style == this) return false;
  return true;
}

void TdxStyleBase::SetParent(TdxStyleBase* AValue) {
  if (AValue == FParentStyle) return;
  TdxCustomDocumentModel* model = DocumentModel();
  if (IsParentValid(AValue)) {
    model->RunInUpdate([&] {
      model->AddAndExecuteHistoryItem(
          std::make_unique<TdxChangeParentStyleHistoryItem<TdxStyleBase>>(this, AValue, FParentStyle));
    });
    return;
  }
  // While content is being set, a looping parent is ignored and the old parent stays; at any other
  // time it raises an error.
  const TdxCustomDocumentModelDeferredChanges* changes = model->DeferredChanges();
  if (changes != nullptr && changes->IsSetContentMode()) return;
  // Read from the compiled-in text, not through the localizer: this message stays in English.
  TdxRichEditExceptions::RaiseInvalidOperation(String(sdxRichEditExceptionInvalidParentStyle.DefaultText));
}

void TdxStyleBase::SetParentStyleCore(TdxStyleBase* ANewStyle) {
  // Inside a style update only the pointer is stored, since CloseDocumentUpdate sends one
  // notification for the whole update. Outside one, the notification has to be sent here.
  if (IsUpdateLocked()) {
    FParentStyle = ANewStyle;
    return;
  }
  DocumentModel()->RunInUpdate([&] {
    FParentStyle = ANewStyle;
    NotifyStyleChanged();
  });
}

// Takes the parent out of the chain while keeping this style's look. The merge has to come first,
// while FParentStyle still points to the style whose properties are taken over. The surrounding
// style update joins both steps into one notification.
void TdxStyleBase::ReplaceParentByGrandparent() {
  RunInStyleUpdate([this] {
    MergePropertiesWithParent();
    SetParent(FParentStyle != nullptr ? FParentStyle->FParentStyle : nullptr);
  });
}

// Ends the update even when ABody throws, so a failure can't leave the style locked.
void TdxStyleBase::RunInStyleUpdate(const std::function<void()>& ABody) {
  BeginUpdate();
  platform::TryFinally(ABody, [this] { EndUpdate(); });
}

// Opens the document update that CloseDocumentUpdate ends; the two must stay paired.
void TdxStyleBase::OnFirstBeginUpdate() { DocumentModel()->BeginUpdate(); }

// The notification runs while the document update is still open, and that update is closed even if
// the notification throws.
void TdxStyleBase::CloseDocumentUpdate() {
  platform::TryFinally([this] { NotifyStyleChanged(); }, [this] { DocumentModel()->EndUpdate(); });
}

void TdxStyleBase::NotifyStyleChanged() {
  TdxCustomDocumentModel* model = DocumentModel();
  // Comes before the changes are applied, so that runs aren't worked out again from formatting
  // cached under the old style. It also happens when there is no main piece table.
  model->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::All);
  TdxCustomPieceTable* pieceTable = GetMainPieceTable();
  if (pieceTable == nullptr) return;
  // Covers the whole run list, from 0 to Count() - 1; with five runs that is 0 to 4.
  model->RunInUpdate(
      [&] { pieceTable->ApplyChangesCore(StyleChangeActions(), 0, pieceTable->Runs()->Count() - 1); });
}

// --- TdxStyleCollectionBase -----------------------------------------------------------------

TdxStyleCollectionBase::TdxStyleCollectionBase(TdxCustomDocumentModel* ADocumentModel)
    : TdxCustomStyleObject(ADocumentModel) {}

TdxStyleCollectionBase::~TdxStyleCollectionBase() = default;

// Adds the default style directly, without history. A collection whose CreateDefaultStyle gives
// null has no default, and Delete then doesn't protect the first style.
void TdxStyleCollectionBase::AddDefaultStyle() {
  std::unique_ptr<TdxStyleBase> style = CreateDefaultStyle();
  if (!style) return;
  PushItem(std::move(style));
  FHasDefaultStyle = true;
}

TdxStyleBase* TdxStyleCollectionBase::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<size_t>(AIndex)].get();
}

// Adds the style, or revives it if it is in the list but deleted, and returns its index. The
// transaction groups any parents added on the way with the style itself, so they undo together.
int32_t TdxStyleCollectionBase::Add(TdxStyleBase* AItem) {
  if (AItem == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"item", nullptr);
  TdxCustomDocumentModel* model = DocumentModel();
  return TdxHistoryTransaction::Run(model->History(), [&]() -> int32_t {
    TdxStyleBase* parent = AItem->Parent();
    // Parents go in first, recursively, so a style isn't listed ahead of a missing parent. Adding
    // S with parent P to an empty list gives P index 0 and S index 1.
    if (parent != nullptr && (IndexOf(parent) < 0 || parent->Deleted())) Add(parent);
    // Looked up only now, as adding the parent may have lengthened the list.
    const int32_t index = IndexOf(AItem);
    if (index < 0) return AddNewStyle(AItem);
    // A deleted style still has its slot, so it is revived in place with its old index.
    if (AItem->Deleted()) {
      model->RunInUpdate([&] {
        model->AddAndExecuteHistoryItem(std::make_unique<TdxAddDeletedStyleHistoryItem>(this, AItem));
      });
    }
    return index;
  });
}

int32_t TdxStyleCollectionBase::AddNewStyle(TdxStyleBase* AItem) {
  // The item takes the style over at once, so it is freed whatever happens next.
  auto item = std::make_unique<TdxAddStyleHistoryItem>(this, AItem);
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] { model->AddAndExecuteHistoryItem(std::move(item)); });
  // The item appends at the end, so the new style is the last one.
  return Count() - 1;
}

void TdxStyleCollectionBase::Delete(TdxStyleBase* AStyle) {
  const int32_t index = IndexOf(AStyle);
  // A second deletion would record an undo that undeletes the style deleted before it.
  if (index < 0 || AStyle->Deleted()) return;
  // Only a default style put in by AddDefaultStyle is protected; without one, the first style can
  // be deleted like the others.
  if (index == DefaultItemIndex && FHasDefaultStyle)
    TdxRichEditExceptions::RaiseInvalidOperation(
        platform::GetResourceString(sdxRichEditExceptionDeleteDefaultStyle));
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate(
      [&] { model->AddAndExecuteHistoryItem(std::make_unique<TdxDeleteStyleHistoryItem>(this, AStyle)); });
}

// Children are detached first, while AStyle can still pass on its properties and its own parent.
// Its uses in the text are then removed before it is marked as deleted. The style stays in FItems,
// so other indices don't move.
void TdxStyleCollectionBase::DeleteCore(TdxStyleBase* AStyle) {
  ForgetMergedFormattingIndices();
  ReplaceParentOfChildren(AStyle);
  RemoveStyleUsages(AStyle);
  AStyle->SetDeletedCore(true);
  RaiseCollectionChanged();
}

void TdxStyleCollectionBase::ReplaceParentOfChildren(TdxStyleBase* AStyle) {
  // Index order; a re-parented child never becomes another match, as its new parent differs.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Parent() == AStyle) FItems[i]->ReplaceParentByGrandparent();
}

// The walk over piece tables is common to all style kinds; what counts as a use is left to
// RemoveStyleUsagesFromPieceTable.
void TdxStyleCollectionBase::RemoveStyleUsages(TdxStyleBase* AStyle) {
  for (TdxCustomPieceTable* pieceTable : DocumentModel()->GetPieceTables(true))
    RemoveStyleUsagesFromPieceTable(pieceTable, AStyle);
}

void TdxStyleCollectionBase::Clear() {
  ForgetMergedFormattingIndices();
  // FIndices is keyed by raw pointers to the styles, so it is emptied before they are freed.
  FIndices.clear();
  FItems.clear();
}

// Merged results depend on the styles, so they are dropped when the list changes. Without a model,
// or with a cache of another type, there is nothing to drop.
void TdxStyleCollectionBase::ForgetMergedFormattingIndices() {
  TdxCustomDocumentModel* model = DocumentModel();
  if (auto* cache = model ? platform::FastCast<TdxSimpleDocumentCache>(model->Cache()) : nullptr)
    cache->MergedFormattingIndexCache().Clear();
}

void TdxStyleCollectionBase::PushItem(std::unique_ptr<TdxStyleBase> AItem) {
  ForgetMergedFormattingIndices();
  // Runs before push_back, when Count() is still the new style's index (with three styles it is 3)
  // and AItem still holds the pointer.
  FIndices.emplace(AItem.get(), Count());
  FItems.push_back(std::move(AItem));
}

// The list must not be empty, which both callers check. Only the last style is taken out, so the
// indices kept for the others stay right.
std::unique_ptr<TdxStyleBase> TdxStyleCollectionBase::PopItem() {
  ForgetMergedFormattingIndices();
  std::unique_ptr<TdxStyleBase> result = std::move(FItems.back());
  FItems.pop_back();
  FIndices.erase(result.get());
  return result;
}

// A map lookup instead of a scan. Deleted styles are found too, and -1 means the style isn't in
// this collection.
int32_t TdxStyleCollectionBase::IndexOf(const TdxStyleBase* AItem) const {
  const auto found = FIndices.find(AItem);
  return found == FIndices.end() ? -1 : found->second;
}

int32_t TdxStyleCollectionBase::GetStyleIndexById(const TdxStyleGuid& AId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Id() == AId) return static_cast<int32_t>(i);
  return -1;
}

TdxStyleBase* TdxStyleCollectionBase::GetStyleById(const TdxStyleGuid& AId) const {
  const int32_t index = GetStyleIndexById(AId);
  return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

namespace {

bool SameNameIgnoringAsciiCase(const String& A, const String& B) {
  if (A.size() != B.size()) return false;
  // Folds only a to z, by subtracting 32 ('a' 97 becomes 'A' 65); accented letters must match
  // exactly.
  auto upper = [](Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; };
  for (size_t i = 0; i < A.size(); ++i)
    if (upper(A[i]) != upper(B[i])) return false;
  return true;
}

}  // namespace

// Returns the first match in list order, or -1. Deleted styles aren't skipped, so a caller that
// wants a live style has to check Deleted().
int32_t TdxStyleCollectionBase::GetStyleIndexByName(const String& AStyleName, bool AIgnoreCase) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    const String name = FItems[i]->StyleName();
    if (AIgnoreCase ? SameNameIgnoringAsciiCase(name, AStyleName) : name == AStyleName)
      return static_cast<int32_t>(i);
  }
  return -1;
}

TdxStyleBase* TdxStyleCollectionBase::GetStyleByName(const String& AStyleName) const {
  const int32_t index = GetStyleIndexByName(AStyleName, false);
  return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

void TdxStyleCollectionBase::ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType) {
  for (const auto& style : FItems) style->ResetCachedIndices(AResetFormattingCacheType);
}

// Frees the last style without history and does nothing on an empty list, whereas ExtractLastCore
// raises an error there and hands the style to its caller.
void TdxStyleCollectionBase::RemoveLastStyle() {
  if (FItems.empty()) return;
  PopItem();
  RaiseCollectionChanged();
}

void TdxStyleCollectionBase::AppendCore(std::unique_ptr<TdxStyleBase> AItem) {
  PushItem(std::move(AItem));
  RaiseCollectionChanged();
}

std::unique_ptr<TdxStyleBase> TdxStyleCollectionBase::ExtractLastCore() {
  if (FItems.empty()) TdxRichEditExceptions::RaiseInternalError();
  std::unique_ptr<TdxStyleBase> result = PopItem();
  RaiseCollectionChanged();
  return result;
}

void TdxStyleCollectionBase::RaiseCollectionChanged() {
  if (OnCollectionChanged) OnCollectionChanged(this);
}

// --- History items --------------------------------------------------------------------------

TdxStyleHistoryItem::TdxStyleHistoryItem(TdxStyleBase* AStyle)
    : TdxHistoryItem(AStyle->GetMainPieceTable()), FStyle(AStyle) {}

// The item owns the style from here on. Ownership passes to the collection on redo and back to the
// item on undo, while Style() keeps pointing to the same object.
TdxAddStyleHistoryItem::TdxAddStyleHistoryItem(TdxStyleCollectionBase* AOwner, TdxStyleBase* AStyle)
    : TdxStyleHistoryItem(AStyle), FOwner(AOwner), FOwnedStyle(AStyle) {}

void TdxAddStyleHistoryItem::RedoCore() {
  // Saved before the flag is cleared, so that undo can restore it.
  FOldDeleted = Style()->Deleted();
  FOwner->AppendCore(std::move(FOwnedStyle));
  Style()->SetDeletedCore(false);
}

void TdxAddStyleHistoryItem::UndoCore() {
  std::unique_ptr<TdxStyleBase> style = FOwner->ExtractLastCore();
  // Undo relies on the style being last, which holds as long as later additions have been undone
  // first.
  if (style.get() != Style()) {
    // The list's last style is another one: the history no longer matches the collection.
    FOwner->AppendCore(std::move(style));
    TdxRichEditExceptions::RaiseInternalError();
  }
  FOwnedStyle = std::move(style);
  Style()->SetDeletedCore(FOldDeleted);
}

// Clears only the flag; re-parenting the children went through SetParent, which records history
// items of its own.
void TdxDeleteStyleHistoryItem::UndoCore() { Style()->SetDeletedCore(false); }

// The style is already in the list, so reviving it needs only the flag and a notice to listeners.
void TdxAddDeletedStyleHistoryItem::RedoCore() {
  Style()->SetDeletedCore(false);
  FOwner->RaiseCollectionChanged();
}

// SetStyleName passes both names while the style still has the old one, so the item can go either
// way without asking the style.
TdxChangeStyleNameHistoryItem::TdxChangeStyleNameHistoryItem(TdxStyleBase* AStyle,
                                                             const String& AOldStyleName,
                                                             const String& ANewStyleName)
    : TdxHistoryItem(AStyle->GetMainPieceTable()),
      FStyle(AStyle),
      FOldStyleName(AOldStyleName),
      FNewStyleName(ANewStyleName) {}
