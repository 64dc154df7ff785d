/*
 * Resolves a style's effective formatting by layers: own properties first, then the parent chain,
 * and last the container's defaults. The first class does this for paragraph properties and tab
 * stops; the second adds character properties, numbering, the next style and the link to a
 * character style. Changes of the auto-update flag and of the next style go through history items,
 * so undo restores them. Copying to another document model matches styles by name and brings
 * parents along, then the next style. The collection finds or builds the heading and TOC styles
 * and replaces references to a style that is being removed.
 */
#include "richedit/model/formatting/ParagraphStyle.h"

#include "platform/core/Format.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A change of a style's properties affects every run of its document.
void ReportWholeDocument(TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
  // The widest range there is, from 0 to the largest int32_t, so no count of the real runs is
  // needed.
  AArgs.SetStart(0);
  AArgs.SetEnd(INT32_MAX);
}

}  // namespace

// --- TdxParagraphPropertiesBasedStyle --------------------------------------------------------

TdxParagraphPropertiesBasedStyle::TdxParagraphPropertiesBasedStyle(TdxCustomDocumentModel* ADocumentModel,
                                                                   const String& AStyleName,
                                                                   TdxParagraphPropertiesBasedStyle* AParent)
    : TdxStyleBase(ADocumentModel, AStyleName, AParent), FContainer(&StylesContainerOf(ADocumentModel)) {
  // Both objects are given this style as their owner while it is still being constructed.
  // FContainer is set before them, in the initializer list.
  FParagraphProperties = std::make_unique<TdxParagraphProperties>(this);
  FTabs = std::make_unique<TdxTabProperties>(this);
}

// The parts go in the reverse of the order they were made, and go here while this class's members
// are still whole, since both were built with a pointer to the style.
TdxParagraphPropertiesBasedStyle::~TdxParagraphPropertiesBasedStyle() {
  FTabs.reset();
  FParagraphProperties.reset();
}

void TdxParagraphPropertiesBasedStyle::CheckNotDeleted() const {
  if (Deleted())
    TdxRichEditExceptions::RaiseInvalidOperation(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedStyleError));
}

// Walks up the chain one style per call. Example: the style leaves AMask unset, its parent sets
// it, so the parent's object is returned, not a copy; writing to it changes the parent.
TdxParagraphProperties* TdxParagraphPropertiesBasedStyle::GetParagraphProperties(
    TdxRichEditUsedParagraphFormattingOption AMask) const {
  // Runs again in each ancestor reached, so a deleted parent raises too, though not when a nearer
  // style already answered.
  CheckNotDeleted();
  if (FParagraphProperties->UseVal(AMask)) return FParagraphProperties.get();
  return Parent() != nullptr ? Parent()->GetParagraphProperties(AMask) : nullptr;
}

// The recursion ends at the root. Example: the style sets alignment, the parent sets alignment and
// left indent; the result has the style's alignment and the parent's indent.
std::unique_ptr<TdxMergedParagraphProperties> TdxParagraphPropertiesBasedStyle::GetMergedParagraphProperties()
    const {
  auto result = std::make_unique<TdxMergedParagraphProperties>(*FParagraphProperties);
  // The parent's call has already merged its own ancestors, so one merge per level is enough. Own
  // values must be in the result first, as what is merged later ranks lower.
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedParagraphProperties());
  return result;
}

// The document's defaults are merged after the whole chain and so fill what no style in it has
// set. A container without defaults leaves those values unset.
std::unique_ptr<TdxMergedParagraphProperties>
TdxParagraphPropertiesBasedStyle::GetMergedWithDefaultParagraphProperties() const {
  // A virtual call, so a derived class that overrides the chain merge changes this result as well.
  std::unique_ptr<TdxMergedParagraphProperties> result = GetMergedParagraphProperties();
  if (FContainer->DefaultParagraphProperties() != nullptr)
    result->Merge(*FContainer->DefaultParagraphProperties());
  return result;
}

// Own stops go first into the merge and the parent's result, already merged with its ancestors,
// second. The result is a new object; changing it leaves the style's tabs as they are.
std::unique_ptr<TdxTabFormattingInfo> TdxParagraphPropertiesBasedStyle::GetTabs() const {
  std::unique_ptr<TdxTabFormattingInfo> own = FTabs->GetTabs();
  // A root style's deleted stops remove nothing and are no stops themselves.
  if (Parent() == nullptr) return TdxTabFormattingInfo::Merge(*own, TdxTabFormattingInfo());
  std::unique_ptr<TdxTabFormattingInfo> parent = Parent()->GetTabs();
  // With nothing of its own to add or delete, the style has exactly the parent's stops, and the
  // merge is skipped.
  if (own->Count() == 0) return parent;
  return TdxTabFormattingInfo::Merge(*own, *parent);
}

TdxDocumentModelChangeActions TdxParagraphPropertiesBasedStyle::StyleChangeActions() const {
  return CalculateParagraphFormattingChangeActions(21);
}

// Takes the direct parent's own properties, not its merged ones: what a grandparent sets is not
// brought in by this call.
void TdxParagraphPropertiesBasedStyle::MergePropertiesWithParent() {
  if (Parent() != nullptr) FParagraphProperties->Merge(*Parent()->ParagraphProperties());
}

// Copies own values, not effective ones. A source of another kind of style makes the reference
// cast throw std::bad_cast before anything has changed.
void TdxParagraphPropertiesBasedStyle::CopyProperties(const TdxStyleBase& ASource) {
  const auto& source = dynamic_cast<const TdxParagraphPropertiesBasedStyle&>(ASource);
  FParagraphProperties->CopyFrom(source.FParagraphProperties->Info());
}

// The item is tied to the main piece table, since a style belongs to the document and not to one
// place in its text.
std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxParagraphPropertiesBasedStyle::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), FParagraphProperties.get());
}

// Paragraph changes stay on this side: the copying to a linked character style is done for
// character properties, in OnCharacterPropertiesChanged.
void TdxParagraphPropertiesBasedStyle::OnParagraphPropertiesChanged() {
  RunInStyleUpdate([this] { NotifyStyleChangedUnlessLocked(); });
}

// --- TdxParagraphStyle -----------------------------------------------------------------------

TdxParagraphStyle::TdxParagraphStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                                     TdxParagraphStyle* AParentStyle)
    : TdxParagraphPropertiesBasedStyle(ADocumentModel, AStyleName, AParentStyle) {
  // The paragraph properties were made by the base constructor, so both events exist by the time
  // they are subscribed to. The tokens are kept for the destructor.
  FCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
  FCharacterRangeToken = FCharacterProperties->OnObtainAffectedRange().Subscribe(ReportWholeDocument);
  FParagraphRangeToken = ParagraphProperties()->OnObtainAffectedRange().Subscribe(ReportWholeDocument);
}

// Unsubscribing needs both property objects alive. The character properties are released after it;
// the paragraph properties belong to the base class, whose destructor runs later.
TdxParagraphStyle::~TdxParagraphStyle() {
  FCharacterProperties->OnObtainAffectedRange().Unsubscribe(FCharacterRangeToken);
  ParagraphProperties()->OnObtainAffectedRange().Unsubscribe(FParagraphRangeToken);
  FCharacterProperties.reset();
}

// The history item holds no value: it flips the flag, both on redo and on undo. The early return
// therefore matters, because an item recorded for an unchanged value would turn the flag to its
// opposite.
void TdxParagraphStyle::SetAutoUpdate(bool AValue) {
  if (AValue == FAutoUpdate) return;
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxParagraphStyleChangeAutoUpdatePropertyHistoryItem>(this));
  });
}

// The item gets the old and the new style, so undo can restore a null as well as a style. Neither
// is owned by the item or by this style.
void TdxParagraphStyle::SetNextParagraphStyle(TdxParagraphStyle* AValue) {
  if (AValue == FNextParagraphStyle) return;
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxParagraphStyleChangeNextParagraphStylePropertyHistoryItem>(
            this, FNextParagraphStyle, AValue));
  });
}

// Example: own -1 under a parent with 3 gives 3; under a parent with -2 it gives -2, so "no list"
// is inherited too. A root style with -1 returns -1, so callers must expect both negative values.
int32_t TdxParagraphStyle::GetNumberingListIndex() const {
  if (FNumberingListIndex >= 0 || FNumberingListIndex == -2 || Parent() == nullptr)
    return FNumberingListIndex;
  return Parent()->GetNumberingListIndex();
}

// A level of its own counts when the style has its own list, or when it is above 0 and the
// parent's effective list exists. Example: own list -1, level 2, parent list 3 gives 2. With level
// 0, which here reads as not set, the parent's level is taken instead.
int32_t TdxParagraphStyle::GetListLevelIndex() const {
  if (FNumberingListIndex >= 0) return FListLevelIndex;
  // Without a list there is no level to inherit, hence 0, whatever FListLevelIndex holds.
  if (FNumberingListIndex == -2 || Parent() == nullptr) return 0;
  if (FListLevelIndex > 0 && Parent()->GetNumberingListIndex() >= 0) return FListLevelIndex;
  return Parent()->GetListLevelIndex();
}

// Works like the paragraph merge: own values first, then the parent's merged result, so the
// nearest style that sets a value wins.
std::unique_ptr<TdxMergedCharacterProperties> TdxParagraphStyle::GetMergedCharacterProperties() const {
  auto result = std::make_unique<TdxMergedCharacterProperties>(*FCharacterProperties);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedCharacterProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxParagraphStyle::GetMergedWithDefaultCharacterProperties()
    const {
  // Chain first, document defaults last; in the other order the defaults would hide what the
  // styles set.
  std::unique_ptr<TdxMergedCharacterProperties> result = GetMergedCharacterProperties();
  if (Container()->DefaultCharacterProperties() != nullptr)
    result->Merge(*Container()->DefaultCharacterProperties());
  return result;
}

// The pairing is kept by the container's link manager and not in the style, so this and
// LinkedStyle look it up on each call.
bool TdxParagraphStyle::HasLinkedStyle() const {
  return Container()->StyleLinkManager()->HasLinkedCharacterStyle(this);
}

TdxCharacterStyle* TdxParagraphStyle::LinkedStyle() const {
  return Container()->StyleLinkManager()->GetLinkedCharacterStyle(this);
}

void TdxParagraphStyle::MergePropertiesWithParent() {
  if (Parent() != nullptr) ParagraphProperties()->Merge(*Parent()->ParagraphProperties());
}

// The base call handles the paragraph half. The character half needs the source to be a paragraph
// style, else the cast throws after the paragraph half has been copied.
void TdxParagraphStyle::CopyProperties(const TdxStyleBase& ASource) {
  TdxParagraphPropertiesBasedStyle::CopyProperties(ASource);
  const auto& source = dynamic_cast<const TdxParagraphStyle&>(ASource);
  FCharacterProperties->CopyFrom(source.FCharacterProperties->Info());
}

// Virtual, so that a derived style can produce a copy of its own class. The copy belongs to the
// target model but is in no collection yet; Copy adds it.
std::unique_ptr<TdxParagraphStyle> TdxParagraphStyle::CreateStyleCopy(
    TdxCustomDocumentModel* ATargetModel) const {
  auto result = std::make_unique<TdxParagraphStyle>(ATargetModel);
  CopyTo(*result);
  return result;
}

// A style of the same name in the target is used as it is: its formatting is left alone and its
// index returned. Otherwise the copy, its ancestors and its next styles are made within one
// history transaction of the target.
int32_t TdxParagraphStyle::Copy(TdxCustomDocumentModel* ATargetModel) {
  TdxParagraphStyleCollection* target = StylesContainerOf(ATargetModel).ParagraphStyles();
  const int32_t existing = target->GetStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  return TdxHistoryTransaction::Run(ATargetModel->History(), [&] {
    // CopyTo, called in here, copies the parent first, so the parent has its index in the target
    // before this style is added.
    std::unique_ptr<TdxParagraphStyle> copy = CreateStyleCopy(ATargetModel);
    TdxParagraphStyle* raw = copy.get();
    raw->CopyProperties(*this);
    // The collection takes ownership of the released pointer; raw stays usable for the steps
    // below. Adding before the next style is copied also ends longer cycles: with A followed by B
    // and B by A, copying B finds A by name.
    const int32_t index = target->AddNewStyle(copy.release());
    // Found by name from now on, so a style that names itself as its next style is copied once.
    if (FNextParagraphStyle != nullptr)
      raw->SetNextParagraphStyle(target->GetItem(FNextParagraphStyle->Copy(ATargetModel)));
    return index;
  });
}

// The order counts. Own values are copied first, then the parent is attached, and the two diffs
// come last because they compare effective formatting, which depends on the parent.
void TdxParagraphStyle::CopyTo(TdxParagraphStyle& AStyle) const {
  AStyle.ParagraphProperties()->CopyFrom(ParagraphProperties()->Info());
  AStyle.FCharacterProperties->CopyFrom(FCharacterProperties->Info());
  // Goes through the setter and so through the target's history, unlike the list level below,
  // which is assigned directly.
  AStyle.SetAutoUpdate(FAutoUpdate);
  AStyle.Tabs()->SetTabs(Tabs()->Info());
  AStyle.SetStyleName(StyleName());
  // Numbering lists are not brought over at this layer: the target keeps no list of its own.
  if (FListLevelIndex >= 0) AStyle.FListLevelIndex = FListLevelIndex;
  if (Parent() != nullptr) {
    TdxCustomDocumentModel* target = AStyle.DocumentModel();
    // Copies the whole ancestor chain by recursion, or finds it by name. The parent found may be a
    // style the target already had, with formatting of its own.
    const int32_t parentIndex = Parent()->Copy(target);
    AStyle.SetParent(StylesContainerOf(target).ParagraphStyles()->GetItem(parentIndex));
  }
  // Both sides are merged down to the defaults, so differences between the two models' parents and
  // defaults are part of the comparison.
  TdxParagraphProperties::ApplyPropertiesDiff(*AStyle.ParagraphProperties(),
                                              AStyle.GetMergedWithDefaultParagraphProperties()->Info(),
                                              GetMergedWithDefaultParagraphProperties()->Info());
  TdxCharacterProperties::ApplyPropertiesDiff(*AStyle.FCharacterProperties,
                                              AStyle.GetMergedWithDefaultCharacterProperties()->Info(),
                                              GetMergedWithDefaultCharacterProperties()->Info());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxParagraphStyle::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), FCharacterProperties.get());
}

// Dependents are notified first, then the linked character style receives the same values. Without
// a linked style the second step falls away.
void TdxParagraphStyle::OnCharacterPropertiesChanged() {
  RunInStyleUpdate([this] {
    NotifyStyleChangedUnlessLocked();
    // The copy gives the partner the same index, so its copy back finds nothing to change.
    if (TdxCharacterStyle* linked = LinkedStyle())
      linked->CharacterProperties()->CopyFrom(*FCharacterProperties);
  });
}

// --- TdxParagraphStyleCollection -------------------------------------------------------------

TdxParagraphStyleCollection::TdxParagraphStyleCollection(TdxCustomDocumentModel* ADocumentModel)
    : TdxStyleCollectionBase(ADocumentModel) {
  // Called here and not left to the base constructor: CreateDefaultStyle is virtual, and this
  // class's version is reachable only once its own constructor body runs.
  AddDefaultStyle();
}

std::unique_ptr<TdxStyleBase> TdxParagraphStyleCollection::CreateDefaultStyle() {
  return std::make_unique<TdxParagraphStyle>(DocumentModel(), DefaultParagraphStyleName);
}

namespace {

// One row of the heading table. False and 0 mean that nothing is written, so the value comes from
// the parent style; they do not switch anything off.
struct TdxHeadingFormatting {
  int32_t DoubleFontSize;  // 0: not set
  bool Bold;
  bool Italic;
  TdxAlphaColor ForeColor;
};

// Outline level and spacing are set for any level; font and colour just for 1 to 9. Level 1 gets
// 24 points before it, the others 10.
void ApplyHeadingFormatting(TdxParagraphStyle& AStyle, int32_t ALevel,
                            const TdxDocumentModelUnitConverter& AConverter) {
  TdxParagraphProperties& paragraph = *AStyle.ParagraphProperties();
  paragraph.SetOutlineLevel(ALevel);
  paragraph.SetSpacingAfter(0);
  paragraph.SetSpacingBefore(AConverter.PointsToModelUnits(ALevel == 1 ? 24 : 10));
  static const TdxHeadingFormatting kLevels[9] = {
      {28, true, false, 0xFF365F91}, {26, true, false, 0xFF4F81BD},  {0, true, false, 0xFF4F81BD},
      {0, true, true, 0xFF4F81BD},   {0, false, false, 0xFF243F60},  {0, false, true, 0xFF243F60},
      {0, false, true, 0xFF404040},  {20, false, false, 0xFF404040}, {20, false, true, 0xFF404040}};
  // Guards the table index below. A level of 10 keeps the paragraph settings made above and
  // inherits its character formatting.
  if (ALevel < 1 || ALevel > 9) return;
  const TdxHeadingFormatting& f = kLevels[ALevel - 1];
  TdxCharacterProperties& character = *AStyle.CharacterProperties();
  // Level 3 has 0 here, so its size is inherited, while its bold and colour are set.
  if (f.DoubleFontSize != 0) character.SetDoubleFontSize(f.DoubleFontSize);
  if (f.Bold) character.SetFontBold(true);
  if (f.Italic) character.SetFontItalic(true);
  character.SetForeColor(f.ForeColor);
}

}  // namespace

// Each piece is looked up by name before it is made, so repeated calls give the same index and do
// not reset a heading that was edited or loaded. One update covers all the steps.
int32_t TdxParagraphStyleCollection::GetHeadingParagraphStyle(int32_t ALevel) {
  TdxCustomDocumentModel* model = DocumentModel();
  return model->RunInUpdate([&] {
    const String name = platform::Format(u"Heading %d", {ALevel});
    int32_t index = GetStyleIndexByName(name);
    if (index < 0) {
      auto style = std::make_unique<TdxParagraphStyle>(model, name, DefaultItem());
      // Formatting is applied before the style joins the collection, while nothing can refer to it
      // yet.
      ApplyHeadingFormatting(*style, ALevel, *model->UnitConverter());
      style->SetNextParagraphStyle(DefaultItem());
      index = Add(std::move(style));
    }
    // Fetched by index because style has been moved from, and because a heading found by name
    // takes this path too.
    TdxParagraphStyle* paragraphStyle = GetItem(index);
    IdxStylesContainer& container = StylesContainerOf(model);
    TdxCharacterStyleCollection* characterStyles = container.CharacterStyles();
    const String charName = platform::Format(u"Heading %d Char", {ALevel});
    int32_t charIndex = characterStyles->GetStyleIndexByName(charName);
    if (charIndex < 0) {
      auto style = std::make_unique<TdxCharacterStyle>(model, charName, characterStyles->DefaultItem());
      style->SetHidden(true);
      charIndex = characterStyles->Add(std::move(style));
    }
    TdxCharacterStyle* characterStyle = characterStyles->GetItem(charIndex);
    TdxStyleLinkManager* links = container.StyleLinkManager();
    // A link is made just when both ends are free, so a pairing chosen elsewhere is kept.
    if (!links->HasLinkedCharacterStyle(paragraphStyle) && !links->HasLinkedParagraphStyle(characterStyle))
      links->CreateLink(paragraphStyle, characterStyle);
    return index;
  });
}

int32_t TdxParagraphStyleCollection::GetTocStyle(int32_t ALevel) const {
  return GetStyleIndexByName(platform::Format(u"TOC %d", {ALevel}), true);
}

// Adds a style without looking for one of that name; GetTocStyle is the lookup to call first.
int32_t TdxParagraphStyleCollection::CreateTocStyle(int32_t ALevel) {
  TdxCustomDocumentModel* model = DocumentModel();
  return model->RunInUpdate([&] {
    auto style =
        std::make_unique<TdxParagraphStyle>(model, platform::Format(u"TOC %d", {ALevel}), DefaultItem());
    // Taken before the move, which empties style; the formatting is then set on the object the
    // collection holds.
    TdxParagraphStyle* raw = style.get();
    const int32_t index = Add(std::move(style));
    raw->ParagraphProperties()->SetOutlineLevel(0);
    raw->ParagraphProperties()->SetSpacingAfter(model->UnitConverter()->PointsToModelUnits(5));
    // The first level is not indented; each further level adds 221: level 2 gets 221, level 3 gets
    // 442.
    raw->ParagraphProperties()->SetLeftIndent((ALevel - 1) * 221);
    return index;
  });
}

// Next-style pointers are not owned, so one left behind would dangle once the style is gone.
// Clearing them through the undoable setter lets undo bring them back.
void TdxParagraphStyleCollection::RemoveStyleUsages(TdxStyleBase* AStyle) {
  TdxStyleCollectionBase::RemoveStyleUsages(AStyle);
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->NextParagraphStyle() == AStyle) GetItem(i)->SetNextParagraphStyle(nullptr);
}

// Paragraphs hold an index, not a pointer, so the style must still be in the collection when this
// runs. Those that used it are set to style 0; other kinds of piece table are passed over.
void TdxParagraphStyleCollection::RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable,
                                                                  TdxStyleBase* AStyle) {
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(APieceTable);
  const int32_t styleIndex = IndexOf(AStyle);
  if (pieceTable == nullptr || styleIndex < 0) return;
  const TdxSimpleParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i)
    if (paragraphs.GetItem(i)->ParagraphStyleIndex() == styleIndex)
      paragraphs.GetItem(i)->SetParagraphStyleIndex(0);
}
