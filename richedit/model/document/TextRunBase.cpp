/*
 * Keeps a run's own formatting as an index into the document's cache and works out the merged
 * formatting when it is asked for. Changes made by the run itself go through
 * ChangeCharacterProperties, which makes the property object if there is none, runs the change and
 * drops the object again when nothing holds it open. A change of properties or style marks the
 * merged index stale, and the next read rebuilds it from the run, its character style and its
 * paragraph. History items refer to a run by its index and come back through the same methods at
 * undo and redo. The text runs also decide here whether they can join or match given formatting.
 */
#include "richedit/model/document/TextRunBase.h"

#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SharedMergedFormatting.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxTextRunBase::TdxTextRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength)
    : TdxRunBase(AParagraph, AStartIndex, ALength) {
  // The object checks this when it is made; a run without a piece table would fail only later.
  if (PieceTable() == nullptr) throw platform::ArgumentException(u"DocumentModelPart");
}

TdxTextRunBase::~TdxTextRunBase() = default;

// Once the object exists, its index is the valid one and FCharacterPropertiesIndex is left behind
// until the object is dropped. Code that needs the index must therefore ask
// CharacterPropertiesIndex() and not read the field.
TdxCharacterProperties* TdxTextRunBase::CharacterProperties() const {
  if (!FCharacterProperties) {
    // The object is given its index before it is stored in the member, so the run never holds one
    // that still lacks the run's formatting.
    auto properties = std::make_unique<TOwnedCharacterProperties>(const_cast<TdxTextRunBase*>(this));
    properties->Properties.SetIndexInitial(FCharacterPropertiesIndex);
    FCharacterProperties = std::move(properties);
  }
  return &FCharacterProperties->Properties;
}

// The reference points into the property object or the document's cache, so take it anew after a
// change of the run: the change may drop the object or move the run to another entry.
const TdxCharacterFormattingBase& TdxTextRunBase::OwnCharacterFormatting() const {
  if (FCharacterProperties) return FCharacterProperties->Properties.Info();
  return SimpleDocumentCacheOf(PieceTable()->DocumentModel())
      .CharacterFormattingCache()
      ->GetItem(FCharacterPropertiesIndex);
}

// For a run at index 3 that moves to 7, the object is made at 3 and changed to 7 while the field
// still says 3; on leaving, the field takes 7 and the object goes. An object that existed before
// the change is left alone. The clean-up sits in a scope guard, so it also runs when AChange
// throws.
template <typename TChange>
void TdxTextRunBase::ChangeCharacterProperties(TChange AChange) {
  // Must be read before the next line, which makes the object and would hide that there was none.
  const bool made = !FCharacterProperties;
  TdxCharacterProperties* properties = CharacterProperties();
  platform::ScopeExit drop([this, made, properties] {
    // The run may have lost or replaced the object inside the change (an undo nested in it).
    if (!made || CharacterPropertiesObject() != properties) return;
    // An open bracket keeps its uncommitted values in the object, and a subscriber expects the
    // object to stay, so in both cases it outlives the change.
    if (properties->BatchUpdateHelper() != nullptr || properties->HasObtainAffectedRangeEvent()) return;
    // The index has to be saved before the reset, since it is the only part of the object the run
    // keeps.
    FCharacterPropertiesIndex = properties->Index();
    FCharacterProperties.reset();
  });
  AChange(*properties);
}

void TdxTextRunBase::SetCharacterPropertiesIndex(int32_t AIndex,
                                                 const TdxDocumentModelChangeActions& AChangeActions) {
  // Tested first, so that no object is made for a move that changes nothing.
  if (AIndex == CharacterPropertiesIndex()) return;
  ChangeCharacterProperties(
      [&](TdxCharacterProperties& AProperties) { AProperties.SetIndex(AIndex, AChangeActions); });
}

bool TdxTextRunBase::ChangeCharacterPropertiesIndex(int32_t AIndex) {
  if (AIndex == CharacterPropertiesIndex()) return false;
  ChangeCharacterProperties(
      [AIndex](TdxCharacterProperties& AProperties) { AProperties.ChangeIndex(AIndex); });
  return true;
}

void TdxTextRunBase::ResetCharacterProperties() {
  ChangeCharacterProperties([](TdxCharacterProperties& AProperties) { AProperties.Reset(); });
}

// The cast is unchecked: a run must belong to a TdxSimplePieceTable or a class derived from it.
// SimpleParagraph makes the same demand of the run's paragraph.
TdxSimplePieceTable* TdxTextRunBase::SimplePieceTable() const {
  return static_cast<TdxSimplePieceTable*>(PieceTable());
}

TdxSimpleParagraph* TdxTextRunBase::SimpleParagraph() const {
  return static_cast<TdxSimpleParagraph*>(Paragraph());
}

TdxCustomDocumentModel* TdxTextRunBase::DocumentModel() const {
  return PieceTable() ? PieceTable()->DocumentModel() : nullptr;
}

void TdxTextRunBase::SetCharacterStyleIndex(int32_t AValue) {
  if (AValue == FCharacterStyleIndex) return;
  TdxCustomDocumentModel* model = DocumentModel();
  // The field is not written here. The history item carries the old and the new index and makes
  // the change when it is executed, so undo can put the old style back.
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(std::make_unique<TdxChangeCharacterStyleIndexHistoryItem>(
        SimplePieceTable(), GetRunIndex(), FCharacterStyleIndex, AValue));
  });
}

// The bare change, without a history item. AValue is not checked; an index that names no style
// makes CharacterStyle() return null.
void TdxTextRunBase::SetCharacterStyleIndexCore(int32_t AValue) {
  FCharacterStyleIndex = AValue;
  // The caches go stale before the changes are announced, so that whatever reacts to them reads
  // the new style's formatting.
  ResetCachedIndicesCore();
  // A run that is not in its paragraph's run list, or has no paragraph, has no place in the
  // layout, so there is nothing to announce.
  const int32_t runIndex = Paragraph() ? Paragraph()->GetRunIndex(this) : -1;
  if (runIndex < 0) return;
  using A = TdxDocumentModelChangeAction;
  PieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
       A::ResetCaretInputPositionFormatting, A::SplitRunByCharset},
      runIndex, runIndex);
}

// Merges from the nearest level outwards, each level filling only what the earlier ones left open.
// If the run sets bold, its style sets not bold and italic, and the paragraph gives the size, the
// result is bold, italic and of that size. Changing the order would let the paragraph win over the
// run.
std::unique_ptr<TdxMergedCharacterProperties> TdxTextRunBase::GetMergedCharacterProperties() const {
  const TdxCharacterFormattingBase& own = OwnCharacterFormatting();
  auto result = std::make_unique<TdxMergedCharacterProperties>(*own.Info(), own.Options());
  if (const TdxCharacterStyle* style = CharacterStyle())
    result->Merge(*style->GetMergedCharacterProperties());
  // The document defaults are merged directly only when there is no paragraph to merge from.
  if (const TdxSimpleParagraph* paragraph = SimpleParagraph()) {
    result->Merge(*paragraph->GetMergedCharacterProperties());
  } else {
    auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
    if (model && model->DefaultCharacterProperties()) result->Merge(*model->DefaultCharacterProperties());
  }
  return result;
}

// A missing model, or one that is not a TdxSimpleDocumentModel, also gives null, so callers need
// just one test. With 3 styles, the indexes 0 to 2 name a style, while -1 and 3 do not.
TdxCharacterStyle* TdxTextRunBase::CharacterStyle() const {
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(DocumentModel());
  const TdxCharacterStyleCollection* styles = model ? model->CharacterStyles() : nullptr;
  // A style index from outside the collection (no styles yet) merges no style level.
  if (styles == nullptr || FCharacterStyleIndex < 0 || FCharacterStyleIndex >= styles->Count())
    return nullptr;
  return styles->GetItem(FCharacterStyleIndex);
}

void TdxTextRunBase::EnsureMergedCharacterFormattingCacheIndexCalculated() {
  if (FMergedCharacterFormattingCacheIndex >= 0) return;
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  // The shared table is keyed by three indexes: own properties, character style and paragraph
  // style. It can serve only a run whose merged result follows from these alone, so a run without
  // a paragraph, or in one that merges more than styles, works out its own.
  const TdxSimpleParagraph* paragraph = SimpleParagraph();
  // Properties in a batch change are not yet at the index they will be kept under.
  TdxMergedFormattingIndexCache* shared =
      paragraph == nullptr || paragraph->MergesBeyondStyles() ||
              (FCharacterProperties && FCharacterProperties->Properties.IsUpdateLocked())
          ? nullptr
          : SharedMergedFormattingIndices(*model);
  // The layout's worker and the UI thread may both get here for one run: the index is worked out
  // aside and stored once, so neither reads a half-made one.
  int32_t index = shared ? shared->FindCharacter(CharacterPropertiesIndex(), FCharacterStyleIndex,
                                                 paragraph->ParagraphStyleIndex())
                         : -1;
  // Reached with -1 when sharing is ruled out or the combination has not been met yet. In the
  // second case the result is added, so that later runs with the same three indexes skip the
  // merge.
  if (index < 0) {
    std::unique_ptr<TdxMergedCharacterProperties> merged = GetMergedCharacterProperties();
    index = model->Cache()->MergedCharacterFormattingInfoCache()->GetItemIndex(merged->Info());
    if (shared)
      shared->AddCharacter(CharacterPropertiesIndex(), FCharacterStyleIndex, paragraph->ParagraphStyleIndex(),
                           index);
  }
  // The index is stored last because a value of 0 or more makes the next call return at once, and
  // by then the flags must already belong to it. If the calculation throws, the index stays -1 and
  // the next call starts again.
  FRowProcessingFlags = CalculateRowProcessingFlags(index);
  FMergedCharacterFormattingCacheIndex = index;
}

const TdxCharacterFormattingInfo& TdxTextRunBase::MergedCharacterFormatting() {
  EnsureMergedCharacterFormattingCacheIndexCalculated();
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  return model->Cache()->MergedCharacterFormattingInfoCache()->GetItem(FMergedCharacterFormattingCacheIndex);
}

// Works from the index passed in, because the run's own cached index is not stored yet when this
// is called.
TdxRowProcessingFlags TdxTextRunBase::CalculateRowProcessingFlags(
    int32_t AMergedCharacterFormattingCacheIndex) {
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  const TdxCharacterFormattingInfo& info =
      model->Cache()->MergedCharacterFormattingInfoCache()->GetItem(AMergedCharacterFormattingCacheIndex);
  TdxRowProcessingFlags result;
  if (info.FontUnderlineType() != TdxRichEditUnderlineType::None ||
      info.FontStrikeoutType() != TdxRichEditStrikeoutType::None)
    result.Include(TdxRowProcessingFlag::ProcessCharacterLines);
  if (info.Hidden()) result.Include(TdxRowProcessingFlag::ProcessHiddenText);
  if (info.BackColor() != 0 && info.BackColor() != 0x00FFFFFF)
    result.Include(TdxRowProcessingFlag::ProcessTextHighlight);
  return result;
}

String TdxTextRunBase::GetText() const { return GetTextFast(SimplePieceTable()->TextBuffer()); }

String TdxTextRunBase::GetTextFast(const TdxChunkedStringBuilder& ABuffer) const {
  return ABuffer.ToString(StartIndex(), Length());
}

// Both ends are offsets within the run and ATo is included, hence the + 1. For a run starting at
// 100, AFrom 2 and ATo 4 read 3 characters from 102.
String TdxTextRunBase::GetText(const TdxChunkedStringBuilder& ABuffer, int32_t AFrom, int32_t ATo) const {
  return ABuffer.ToString(StartIndex() + AFrom, ATo - AFrom + 1);
}

void TdxTextRunBase::ApplyFormatting(const TdxInputPosition& APos, bool AForceVisible) {
  ApplyFormatting(*APos.CharacterFormatting().Info(), APos.CharacterFormatting().Options(),
                  APos.CharacterStyleIndex(), AForceVisible);
}

void TdxTextRunBase::ApplyFormatting(const TdxCharacterFormattingInfo& AInfo,
                                     const TdxCharacterFormattingOptions& AOptions, int32_t AStyleIndex,
                                     bool AForceVisible) {
  // True only when the formatting would really hide the run. If UseHidden is off, the Hidden value
  // in AInfo has no effect and there is nothing to drop.
  const bool hideForced = AForceVisible &&
                          AOptions.GetValue(TdxRichEditUsedCharacterFormattingOption::UseHidden) &&
                          AInfo.Hidden();
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  TdxCharacterFormattingBase formatting(PieceTable(), AOptions, &AInfo, model);
  // Formatting goes through the object when the hidden option must be taken out after the copy, or
  // when a bracket is already open and the new values have to land in its batch copy. Otherwise
  // moving the index is enough.
  if (hideForced || (FCharacterProperties && FCharacterProperties->Properties.IsUpdateLocked())) {
    ChangeCharacterProperties([&](TdxCharacterProperties& AProperties) {
      // The bracket turns the copy and the reset into one change. It is closed even on an
      // exception; left open, it would also keep the object from being dropped.
      AProperties.BeginUpdate();
      platform::TryFinally(
          [&] {
            AProperties.CopyFrom(formatting);
            SetCharacterStyleIndex(AStyleIndex);
            // Has to follow CopyFrom, which would bring the option back.
            if (hideForced) AProperties.ResetUse(TdxRichEditUsedCharacterFormattingOption::UseHidden);
          },
          [&AProperties] { AProperties.EndUpdate(); });
    });
  } else {
    // A run loaded with the formatting it already has (most runs of a load) needs no object.
    const int32_t index = model->Cache()->CharacterFormattingCache()->GetItemIndex(formatting);
    // Both calls return early on an equal index, so a run that already has this formatting and
    // style adds nothing to the history.
    ChangeCharacterPropertiesIndex(index);
    SetCharacterStyleIndex(AStyleIndex);
  }
}

void TdxTextRunBase::InheritStyleAndFormattingFromCore(TdxTextRunBase* ARun, bool AForceVisible) {
  // The indexes are taken over as they are, without history or change actions, so both runs must
  // belong to the same document, whose caches and styles the indexes refer to.
  FCharacterStyleIndex = ARun->FCharacterStyleIndex;
  if (FCharacterProperties)
    FCharacterProperties->Properties.SetIndexInitial(ARun->CharacterPropertiesIndex());
  else
    FCharacterPropertiesIndex = ARun->CharacterPropertiesIndex();
  // The cached results carry over because equal properties and style within one paragraph merge to
  // the same formatting. A run that goes to a paragraph with other formatting needs them reset.
  FFontCacheIndex = ARun->FFontCacheIndex;
  FMergedCharacterFormattingCacheIndex = ARun->FMergedCharacterFormattingCacheIndex;
  InheritRowProcessingFlags(*ARun);
  const TdxCharacterFormattingBase& own = OwnCharacterFormatting();
  if (AForceVisible && own.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseHidden) &&
      own.Info()->Hidden()) {
    // A run forced visible drops the hidden flag it would have inherited; recorded nowhere, as
    // the run is new.
    ChangeCharacterProperties([](TdxCharacterProperties& AProperties) {
      AProperties.BeginInit();
      AProperties.ResetUse(TdxRichEditUsedCharacterFormattingOption::UseHidden);
      AProperties.EndInit();
    });
    // The merged index copied above still describes hidden text and must be worked out again.
    ResetMergedCharacterFormattingIndex();
  }
}

// The layout-dependent flag is held back, so a run does not gain it merely by taking its
// formatting from a run that has it.
void TdxTextRunBase::InheritRowProcessingFlags(const TdxTextRunBase& ARun) {
  FRowProcessingFlags = ARun.FRowProcessingFlags;
  FRowProcessingFlags.Exclude(TdxRowProcessingFlag::ProcessLayoutDependentText);
}

// Until the merged index is worked out again, RowProcessingFlags() returns the cleared set, since
// reading the flags does not trigger the calculation. Call
// EnsureMergedCharacterFormattingCacheIndexCalculated first.
void TdxTextRunBase::ResetCachedIndicesCore() {
  TdxRunBase::ResetCachedIndicesCore();
  FMergedCharacterFormattingCacheIndex = -1;
  FRowProcessingFlags.Clear();
}

void TdxTextRunBase::ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType) {
  if (AResetFormattingCacheType != TdxResetFormattingCacheType::Paragraph) ResetCachedIndicesCore();
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTextRunBase::CreateCharacterPropertiesChangedHistoryItem() {
  // The index is taken at the time of the change. Undo takes back later changes first, so the run
  // is at this index again when the item's turn comes.
  return std::make_unique<TdxRunCharacterPropertiesChangedHistoryItem>(PieceTable(), GetRunIndex());
}

void TdxTextRunBase::NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) {
  const int32_t runIndex = GetRunIndex();
  AArgs.SetStart(runIndex);
  AArgs.SetEnd(runIndex);
}

// Concrete runs

bool TdxTextRun::CanJoinWith(const TdxTextRunBase* ANextRun) const {
  if (!ANextRun) TdxRichEditExceptions::RaiseInvalidObjectValue(u"nextRun", nullptr);
  const auto* next = dynamic_cast<const TdxTextRun*>(ANextRun);
  if (!next || next->IsFieldMarkRun()) return false;
  // Runs join only as plain text: a join makes one plain run of the two, so a run of another
  // kind (a separator typed right behind text, a special run) would lose what it is, and the
  // join refuses it half way through a formatting change.
  if (typeid(*this) != typeid(TdxTextRun) || typeid(*next) != typeid(TdxTextRun)) return false;
  // The runs must touch in the buffer: a run starting at 10 with length 5 joins only one that
  // starts at 15. Own formatting and style are compared by index, and the merged formatting plays
  // no part.
  return next->Paragraph() == Paragraph() && next->StartIndex() == StartIndex() + Length() &&
         next->CharacterStyleIndex() == CharacterStyleIndex() &&
         next->CharacterPropertiesIndex() == CharacterPropertiesIndex();
}

bool TdxTextRun::MatchFormatting(const TdxCharacterFormattingInfo& AFormatting,
                                 const TdxCharacterFormattingOptions& AOptions, int32_t AStyleIndex) const {
  if (AStyleIndex != CharacterStyleIndex()) return false;
  const TdxCharacterFormattingBase& own = OwnCharacterFormatting();
  // The sets of used options must be equal before any value is compared. A run that sets bold does
  // not match formatting that leaves bold open, even if both would look the same.
  if (!(own.Options() == AOptions)) return false;
  const TdxCharacterFormattingInfo& info = *own.Info();
  using O = TdxRichEditUsedCharacterFormattingOption;
  // With the option sets equal, AOptions speaks for both sides. Values whose option is off are
  // ignored: if only bold is used, a differing italic value does not matter.
  auto uses = [&](O AOption) { return AOptions.GetValue(AOption); };
  if (uses(O::UseDoubleFontSize) && info.DoubleFontSize() != AFormatting.DoubleFontSize()) return false;
  if (uses(O::UseFontBold) && info.FontBold() != AFormatting.FontBold()) return false;
  if (uses(O::UseFontItalic) && info.FontItalic() != AFormatting.FontItalic()) return false;
  if (uses(O::UseFontStrikeoutType) && info.FontStrikeoutType() != AFormatting.FontStrikeoutType())
    return false;
  if (uses(O::UseFontUnderlineType) && info.FontUnderlineType() != AFormatting.FontUnderlineType())
    return false;
  if (uses(O::UseAllCaps) && info.AllCaps() != AFormatting.AllCaps()) return false;
  if (uses(O::UseHidden) && info.Hidden() != AFormatting.Hidden()) return false;
  if (uses(O::UseStrikeoutWordsOnly) && info.StrikeoutWordsOnly() != AFormatting.StrikeoutWordsOnly())
    return false;
  if (uses(O::UseUnderlineWordsOnly) && info.UnderlineWordsOnly() != AFormatting.UnderlineWordsOnly())
    return false;
  if (uses(O::UseForeColor) && info.ForeColor() != AFormatting.ForeColor()) return false;
  if (uses(O::UseBackColor) && info.BackColor() != AFormatting.BackColor()) return false;
  if (uses(O::UseUnderlineColor) && info.UnderlineColor() != AFormatting.UnderlineColor()) return false;
  if (uses(O::UseStrikeoutColor) && info.StrikeoutColor() != AFormatting.StrikeoutColor()) return false;
  if (uses(O::UseScript) && info.Script() != AFormatting.Script()) return false;
  if (uses(O::UseNoProof) && info.NoProof() != AFormatting.NoProof()) return false;
  // Names are compared by their text, since two separate name objects can hold the same name.
  if (uses(O::UseFontName) &&
      !TdxFontName::SameText(info.SharedFontName().get(), AFormatting.SharedFontName().get()))
    return false;
  // An option without a test above counts as matching, so a new character option needs its own
  // line here.
  return true;
}

// The new run starts with properties and style index 0 and no merged index. Formatting is not
// carried over; InheritStyleAndFormattingFromCore does that.
std::unique_ptr<TdxTextRunBase> TdxTextRun::CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                      int32_t ALength) const {
  return std::make_unique<TdxTextRun>(AParagraph, AStartIndex, ALength);
}

std::unique_ptr<TdxTextRunBase> TdxSeparatorTextRun::CreateRun(TdxParagraphBase* AParagraph,
                                                               int32_t AStartIndex, int32_t ALength) const {
  return std::make_unique<TdxSeparatorTextRun>(AParagraph, AStartIndex, ALength);
}

std::unique_ptr<TdxTextRunBase> TdxParagraphRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  // A paragraph mark is one character and is never split.
  TdxRichEditExceptions::RaiseInternalError();
}

std::unique_ptr<TdxTextRunBase> TdxSectionRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

// The new mark covers the same single character of the buffer and takes over the formatting,
// hidden text included, as false is passed. The cast only satisfies the parameter type: the
// section run is read, not changed. The caller owns the result and has to put it in place.
std::unique_ptr<TdxParagraphRun> TdxSectionRun::CreateParagraphRun() const {
  auto result = std::make_unique<TdxParagraphRun>(Paragraph(), StartIndex());
  result->InheritStyleAndFormattingFromCore(const_cast<TdxSectionRun*>(this), false);
  return result;
}

// Asking for the object here makes it and leaves it on the run, whereas undo and redo go through
// SetCharacterPropertiesIndex, which can drop it again.
TdxIndexBasedObject<>* TdxRunCharacterPropertiesChangedHistoryItem::GetObject() {
  return static_cast<TdxTextRunBase*>(PieceTable()->Runs()->GetItem(FRunIndex))->CharacterProperties();
}

// For a change from 3 to 7, undo moves the run to 3 and redo to 7. Neither records a new history
// item.
void TdxRunCharacterPropertiesChangedHistoryItem::UndoCore() {
  static_cast<TdxTextRunBase*>(PieceTable()->Runs()->GetItem(FRunIndex))
      ->SetCharacterPropertiesIndex(OldIndex(), ChangeActions());
}

void TdxRunCharacterPropertiesChangedHistoryItem::RedoCore() {
  static_cast<TdxTextRunBase*>(PieceTable()->Runs()->GetItem(FRunIndex))
      ->SetCharacterPropertiesIndex(NewIndex(), ChangeActions());
}
