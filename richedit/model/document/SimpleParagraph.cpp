/*
 * Resolves a paragraph's effective formatting by merging its own properties with the paragraph
 * style and then the document defaults, and remembers the result as an index into a document-wide
 * cache. The getters build the merge level by level; MergedParagraphFormatting uses the remembered
 * index and merges again when it is -1. A change of style or own properties sets it back to -1,
 * and new code that alters an input of the merge has to do the same. SetParagraphStyleIndex goes
 * through the undo history, while the Core methods write the state directly. Own tab stops take a
 * separate path, with an object created on demand.
 */
#include "richedit/model/document/SimpleParagraph.h"

#include "platform/core/FastCast.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SharedMergedFormatting.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The properties object gets this paragraph as its container, the interface through which it
// obtains history items and reports changes.
TdxSimpleParagraph::TdxSimpleParagraph(TdxCustomPieceTable* APieceTable)
    : TdxCustomParagraph(APieceTable), FParagraphProperties(this) {}

// Defined here because the header only forward-declares the frame and box collection types, and
// unique_ptr needs the complete types to delete them.
TdxSimpleParagraph::~TdxSimpleParagraph() = default;

TdxSimpleParagraphBoxCollection& TdxSimpleParagraph::BoxCollection() const {
  if (!FBoxCollection) FBoxCollection = std::make_unique<TdxSimpleParagraphBoxCollection>();
  return *FBoxCollection;
}

TdxTabProperties* TdxSimpleParagraph::Tabs() const {
  // The object's owner is the paragraph, which hands it out from const readers too.
  if (!FTabs) FTabs = std::make_unique<TdxTabProperties>(const_cast<TdxSimpleParagraph*>(this));
  return FTabs.get();
}

// Readers come here rather than to Tabs(), which would create the object just to read an empty
// list. The reference belongs to the tab object or the cache, so GetOwnTabs hands out a clone.
const TdxTabFormattingInfo& TdxSimpleParagraph::OwnTabsInfo() const {
  if (FTabs) return FTabs->Info();
  return SimpleDocumentCacheOf(DocumentModel()).TabFormattingInfoCache()->GetItem(0);
}

std::unique_ptr<TdxTabFormattingInfo> TdxSimpleParagraph::GetOwnTabs() const {
  return TdxTabFormattingInfo::CloneOf(&OwnTabsInfo());
}

void TdxSimpleParagraph::SetOwnTabs(const TdxTabFormattingInfo& ATabs) {
  // No stops onto no stops changes nothing, and needs no object.
  if (!FTabs && ATabs.Count() == 0) return;
  // An empty list gets this far only when the tab object already exists, and then it replaces the
  // stops held there.
  Tabs()->SetTabs(ATabs);
}

TdxSimplePieceTable* TdxSimpleParagraph::SimplePieceTable() const {
  return static_cast<TdxSimplePieceTable*>(PieceTable());
}

TdxCustomDocumentModel* TdxSimpleParagraph::DocumentModel() const { return PieceTable()->DocumentModel(); }

void TdxSimpleParagraph::SetParagraphStyleIndex(int32_t AValue) {
  if (AValue == FParagraphStyleIndex) return;
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    // The field is not written here: the history item receives the old and new index and applies
    // the change when executed. It is given the paragraph's index, not a pointer to it.
    model->AddAndExecuteHistoryItem(std::make_unique<TdxChangeParagraphStyleIndexHistoryItem>(
        SimplePieceTable(), Index(), FParagraphStyleIndex, AValue));
  });
}

void TdxSimpleParagraph::SetParagraphStyleIndexCore(int32_t ANewStyleIndex) {
  FParagraphStyleIndex = ANewStyleIndex;
  // All, not Paragraph, because the style also supplies character settings, so the cached indices
  // of the runs are stale too.
  ResetCachedIndices(TdxResetFormattingCacheType::All);
  // A paragraph outside the tree has no run range to lay out again; the stored index and the reset
  // are enough for it.
  if (!InTree()) return;
  using A = TdxDocumentModelChangeAction;
  PieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler},
      FirstRunIndex(), LastRunIndex());
}

std::unique_ptr<TdxMergedParagraphProperties> TdxSimpleParagraph::GetMergedParagraphProperties() const {
  auto result = std::make_unique<TdxMergedParagraphProperties>(FParagraphProperties);
  // The order of merging sets the priority: a level merged later fills only what earlier ones left
  // unset. With an own left indent of 720 and 360 in the style, 720 stays.
  result->Merge(*GetParentMergedParagraphProperties());
  return result;
}

TdxParagraphStyle* TdxSimpleParagraph::ParagraphStyle() const {
  auto* model = platform::FastCast<TdxSimpleDocumentModel>(DocumentModel());
  const TdxParagraphStyleCollection* styles = model ? model->ParagraphStyles() : nullptr;
  // A style index from outside the collection (no styles yet) merges no style level.
  if (styles == nullptr || FParagraphStyleIndex < 0 || FParagraphStyleIndex >= styles->Count())
    return nullptr;
  return styles->GetItem(FParagraphStyleIndex);
}

std::unique_ptr<TdxMergedParagraphProperties> TdxSimpleParagraph::GetParentMergedParagraphProperties() const {
  const TdxParagraphStyle* style = ParagraphStyle();
  // Without a style the result starts empty, so the defaults alone supply the values.
  auto result =
      style ? style->GetMergedParagraphProperties() : std::make_unique<TdxMergedParagraphProperties>();
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  if (model && model->DefaultParagraphProperties()) result->Merge(*model->DefaultParagraphProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxSimpleParagraph::GetMergedCharacterProperties() const {
  const TdxParagraphStyle* style = ParagraphStyle();
  auto result =
      style ? style->GetMergedCharacterProperties() : std::make_unique<TdxMergedCharacterProperties>();
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  if (model && model->DefaultCharacterProperties()) result->Merge(*model->DefaultCharacterProperties());
  return result;
}

void TdxSimpleParagraph::ResetRunsCharacterFormatting() {
  const TdxParagraphStyle* style = ParagraphStyle();
  if (style == nullptr || !InTree()) return;
  using O = TdxRichEditUsedCharacterFormattingOption;
  TdxUsedCharacterFormattingOptions mask = 0;
  for (O option :
       {O::UseAllCaps, O::UseHidden, O::UseFontBold, O::UseFontItalic, O::UseFontName, O::UseDoubleFontSize,
        O::UseFontUnderlineType, O::UseForeColor, O::UseBackColor, O::UseScript, O::UseStrikeoutColor,
        O::UseFontStrikeoutType, O::UseStrikeoutWordsOnly, O::UseUnderlineColor, O::UseUnderlineWordsOnly})
    mask = static_cast<TdxUsedCharacterFormattingOptions>(mask | (1u << static_cast<uint32_t>(option)));
  // The style is asked directly, since this paragraph's GetMergedCharacterProperties would add the
  // document defaults as well. If the style sets bold and italic and a run sets bold and font
  // name, only the run's bold is cleared.
  mask = static_cast<TdxUsedCharacterFormattingOptions>(
      mask & style->GetMergedCharacterProperties()->Options().Value());
  const TdxTextRunCollection& runs = *SimplePieceTable()->Runs();
  for (int32_t i = FirstRunIndex(); i <= LastRunIndex(); ++i) {
    TdxCharacterProperties& properties = *runs.GetItem(i)->CharacterProperties();
    const auto used =
        static_cast<TdxUsedCharacterFormattingOptions>(properties.Info().Options().Value() & mask);
    // Runs that share no option with the style are left untouched.
    if (used != 0) properties.ResetUse(used);
  }
}

std::unique_ptr<TdxTabFormattingInfo> TdxSimpleParagraph::GetParentTabs() const {
  const TdxParagraphStyle* style = ParagraphStyle();
  return style ? style->GetTabs() : std::make_unique<TdxTabFormattingInfo>();
}

std::unique_ptr<TdxTabFormattingInfo> TdxSimpleParagraph::GetTabs() const {
  // With own stops at 1000 and 1500 and style stops at 500 and 1000, the result has 500 from the
  // style and 1000 and 1500 from the paragraph.
  return TdxTabFormattingInfo::Merge(OwnTabsInfo(), *GetParentTabs());
}

const TdxParagraphFormattingInfo& TdxSimpleParagraph::MergedParagraphFormatting() {
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  TdxParagraphFormattingInfoCache& cache = *model->Cache()->MergedParagraphFormattingInfoCache();
  int32_t index = FMergedParagraphFormattingCacheIndex;
  if (index < 0) {
    // Properties in a batch change are not yet at the index they will be kept under.
    TdxMergedFormattingIndexCache* shared = MergesBeyondStyles() || FParagraphProperties.IsUpdateLocked()
                                                ? nullptr
                                                : SharedMergedFormattingIndices(*model);
    // Worked out aside and stored once: the layout's worker and the UI thread may both be here.
    if (shared) index = shared->FindParagraph(FParagraphProperties.Index(), FParagraphStyleIndex);
    if (index < 0) {
      index = cache.GetItemIndex(GetMergedParagraphProperties()->Info());
      // The key is the pair of own-properties index and style index. After one paragraph with the
      // pair (7, 2) has been merged, the next with (7, 2) finds the index without merging.
      if (shared) shared->AddParagraph(FParagraphProperties.Index(), FParagraphStyleIndex, index);
    }
    FMergedParagraphFormattingCacheIndex = index;
  }
  // Reads through the local index, because a reset may have put the field back to -1 in the
  // meantime.
  return cache.GetItem(index);
}

bool TdxSimpleParagraph::IsHidden() const {
  // A paragraph outside the tree counts as hidden, and its run range is not asked for.
  if (!InTree()) return true;
  const TdxTextRunCollection& runs = *SimplePieceTable()->Runs();
  for (int32_t i = FirstRunIndex(); i <= LastRunIndex(); ++i)
    if (!runs.GetItem(i)->Hidden()) return false;
  return true;
}

void TdxSimpleParagraph::ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType) {
  // A Character reset leaves the paragraph's own index valid, and a Paragraph reset stops before
  // the runs below.
  if (AResetFormattingCacheType != TdxResetFormattingCacheType::Character)
    FMergedParagraphFormattingCacheIndex = -1;
  if (!InTree() || AResetFormattingCacheType == TdxResetFormattingCacheType::Paragraph) return;
  const TdxTextRunCollection& runs = *SimplePieceTable()->Runs();
  // Keeps the loop inside the run collection: with a last run index of 9 and 8 runs, it ends at
  // run 7.
  const int32_t last = std::min(LastRunIndex(), runs.Count() - 1);
  for (int32_t i = FirstRunIndex(); i <= last; ++i)
    runs.GetItem(i)->ResetCachedIndices(AResetFormattingCacheType);
}

namespace {

// The merged formatting of a list paragraph includes its list level's indents: the source's
// cached value holds for the target only while both sit at the same list and level. A split
// paragraph joins its list by a later step, and a paragraph put back by redo may still carry the
// list it had before, so the value is otherwise merged again at the next read.
int32_t InheritableMergedFormattingCacheIndex(const TdxSimpleParagraph& ATarget,
                                              const TdxSimpleParagraph& ASource) {
  // The qualified calls compare the stored levels even if a derived class overrides
  // GetListLevelIndex. A target in no list (-1) and a source in list 3 give -1, so the target
  // merges afresh.
  if (ATarget.NumberingListIndex() != ASource.NumberingListIndex() ||
      ATarget.TdxSimpleParagraph::GetListLevelIndex() != ASource.TdxSimpleParagraph::GetListLevelIndex())
    return -1;
  return ASource.MergedParagraphFormattingCacheIndex();
}

}  // namespace

void TdxSimpleParagraph::InheritStyleAndFormattingFrom(TdxSimpleParagraph* AParagraph) {
  if (!AParagraph) TdxRichEditExceptions::RaiseInvalidObjectValue(u"paragraph", nullptr);
  SetParagraphStyleIndex(AParagraph->FParagraphStyleIndex);
  FParagraphProperties.CopyFrom(AParagraph->FParagraphProperties);
  // Has to follow the style and property changes, since both can reset the cached index to -1 and
  // would discard an inherited one.
  FMergedParagraphFormattingCacheIndex = InheritableMergedFormattingCacheIndex(*this, *AParagraph);
  SetOwnTabs(*AParagraph->GetOwnTabs());
}

void TdxSimpleParagraph::InheritStyleAndFormattingFromCore(TdxSimpleParagraph* AParagraph) {
  if (!AParagraph) TdxRichEditExceptions::RaiseInvalidObjectValue(u"paragraph", nullptr);
  // Written straight to the field, so the style change records no history item and requests no
  // layout; the caller has to account for both.
  FParagraphStyleIndex = AParagraph->FParagraphStyleIndex;
  FParagraphProperties.SetIndexInitial(AParagraph->FParagraphProperties.Index());
  FMergedParagraphFormattingCacheIndex = InheritableMergedFormattingCacheIndex(*this, *AParagraph);
  if (AParagraph->FTabs)
    Tabs()->SetIndexInitial(AParagraph->FTabs->Index());
  else if (FTabs)
    FTabs->SetIndexInitial(0);
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxSimpleParagraph::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<TdxParagraphParagraphPropertiesChangedHistoryItem>(PieceTable(), Index());
}

void TdxSimpleParagraph::NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) {
  // Both ends are inclusive run indices, as in the run loops above.
  AArgs.SetStart(FirstRunIndex());
  AArgs.SetEnd(LastRunIndex());
}
