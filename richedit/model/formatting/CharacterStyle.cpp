/*
 * Implements named character styles that inherit formatting from a parent, and the collection that
 * holds them for a document. Effective formatting is found by merging a style with its parents and
 * then with the document defaults, the nearest level winning. Copying a style to another document
 * brings its parents along and then sets explicitly whatever would still look different there.
 * When a style's formatting changes, it notifies its dependants and updates the linked paragraph
 * style. The collection creates three built-in styles in a fixed order, and runs that lose their
 * style fall back to index 0.
 */
#include "richedit/model/formatting/CharacterStyle.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphStyle.h"

// --- TdxCharacterStyle -----------------------------------------------------------------------

TdxCharacterStyle::TdxCharacterStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                                     TdxCharacterStyle* AParentStyle)
    : TdxStyleBase(ADocumentModel, AStyleName, AParentStyle), FContainer(&StylesContainerOf(ADocumentModel)) {
  // The properties call PieceTable() on this style as they are constructed, so the base part has
  // to be ready first.
  FCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
}

TdxCharacterStyle::~TdxCharacterStyle() { FCharacterProperties.reset(); }

std::unique_ptr<TdxMergedCharacterProperties> TdxCharacterStyle::GetMergedCharacterProperties() const {
  auto result = std::make_unique<TdxMergedCharacterProperties>(*FCharacterProperties);
  // Recurses to the top of the parent chain. If this style sets bold and its parent sets bold and
  // size, the result has this style's bold and the parent's size. The chain must not contain a
  // cycle, or the recursion would not end.
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedCharacterProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxCharacterStyle::GetMergedWithDefaultCharacterProperties()
    const {
  std::unique_ptr<TdxMergedCharacterProperties> result = GetMergedCharacterProperties();
  // The defaults come last, so they fill only what neither the style nor any of its parents sets.
  if (FContainer->DefaultCharacterProperties() != nullptr)
    result->Merge(*FContainer->DefaultCharacterProperties());
  return result;
}

bool TdxCharacterStyle::HasLinkedStyle() const {
  return FContainer->StyleLinkManager()->HasLinkedParagraphStyle(this);
}

TdxParagraphStyle* TdxCharacterStyle::LinkedStyle() const {
  return FContainer->StyleLinkManager()->GetLinkedParagraphStyle(this);
}

TdxDocumentModelChangeActions TdxCharacterStyle::StyleChangeActions() const {
  return CalculateParagraphFormattingChangeActions(21);
}

void TdxCharacterStyle::MergePropertiesWithParent() {
  // Takes the settings of the direct parent that this style lacks and makes them its own; without
  // a parent nothing happens. Settings from higher up the chain are not collected here.
  if (Parent() != nullptr) FCharacterProperties->Merge(*Parent()->CharacterProperties());
}

void TdxCharacterStyle::CopyProperties(const TdxStyleBase& ASource) {
  // The reference cast throws std::bad_cast if ASource is another kind of style. Only the
  // formatting is copied, not the name or the parent.
  const auto& source = dynamic_cast<const TdxCharacterStyle&>(ASource);
  FCharacterProperties->CopyFrom(source.FCharacterProperties->Info());
}

std::unique_ptr<TdxCharacterStyle> TdxCharacterStyle::CreateStyleCopy(
    TdxCustomDocumentModel* ATargetModel) const {
  auto result = std::make_unique<TdxCharacterStyle>(ATargetModel);
  CopyTo(*result);
  return result;
}

int32_t TdxCharacterStyle::Copy(TdxCustomDocumentModel* ATargetModel) {
  TdxCharacterStyleCollection* target = StylesContainerOf(ATargetModel).CharacterStyles();
  // Styles are matched by name alone. If the target already has one with this name, its index is
  // returned and its formatting stays as it is, even if it differs.
  const int32_t existing = target->GetStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  // Building the copy may add parent styles too, so it runs inside the transaction and everything
  // is grouped as one step. The collection takes over the released pointer.
  return TdxHistoryTransaction::Run(
      ATargetModel->History(), [&] { return target->AddNewStyle(CreateStyleCopy(ATargetModel).release()); });
}

void TdxCharacterStyle::CopyTo(TdxCharacterStyle& AStyle) const {
  AStyle.FCharacterProperties->CopyFrom(FCharacterProperties->Info());
  AStyle.SetStyleName(StyleName());
  if (Parent() != nullptr) {
    TdxCustomDocumentModel* target = AStyle.DocumentModel();
    // Copies the parent first if the target lacks it, and so on up the chain. An existing style of
    // the same name is reused, which may give the copy a parent with other formatting.
    const int32_t parentIndex = Parent()->Copy(target);
    AStyle.SetParent(StylesContainerOf(target).CharacterStyles()->GetItem(parentIndex));
  }
  // Runs last because the comparison needs the copy's final parent. If the size comes from
  // defaults of 24 in the source and 22 in the target, the copy gets an explicit 24 and looks the
  // same. Both merged results are temporaries that live until this call returns.
  TdxCharacterProperties::ApplyPropertiesDiff(*AStyle.FCharacterProperties,
                                              AStyle.GetMergedWithDefaultCharacterProperties()->Info(),
                                              GetMergedWithDefaultCharacterProperties()->Info());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxCharacterStyle::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), FCharacterProperties.get());
}

void TdxCharacterStyle::OnCharacterPropertiesChanged() {
  // Dependants are notified first; then a linked paragraph style, if there is one, receives this
  // style's character formatting so that the pair stays alike.
  RunInStyleUpdate([this] {
    NotifyStyleChangedUnlessLocked();
    if (TdxParagraphStyle* linked = LinkedStyle())
      linked->CharacterProperties()->CopyFrom(*FCharacterProperties);
  });
}

// --- TdxCharacterStyleCollection -------------------------------------------------------------

TdxCharacterStyleCollection::TdxCharacterStyleCollection(TdxCustomDocumentModel* ADocumentModel)
    : TdxStyleCollectionBase(ADocumentModel) {
  // Must come first: it takes index 0, and the line number style needs it as its parent. The other
  // two then land at 1 and 2, as the header's index constants expect.
  AddDefaultStyle();
  // Built with the collection, before there is a history to record them.
  AppendCore(CreateLineNumberStyle());
  AppendCore(CreateHyperlinkStyle());
}

std::unique_ptr<TdxStyleBase> TdxCharacterStyleCollection::CreateDefaultStyle() {
  auto style = std::make_unique<TdxCharacterStyle>(DocumentModel(), DefaultCharacterStyleName);
  style->SetSemihidden(true);
  return style;
}

std::unique_ptr<TdxCharacterStyle> TdxCharacterStyleCollection::CreateLineNumberStyle() {
  auto style = std::make_unique<TdxCharacterStyle>(DocumentModel(), LineNumberingStyleName, DefaultItem());
  style->SetSemihidden(true);
  return style;
}

std::unique_ptr<TdxCharacterStyle> TdxCharacterStyleCollection::CreateHyperlinkStyle() {
  auto style = std::make_unique<TdxCharacterStyle>(DocumentModel(), HyperlinkStyleName);
  TdxCharacterProperties& properties = *style->CharacterProperties();
  // Groups the two writes into one initialisation; the matching EndInit has to follow before the
  // style is used.
  properties.BeginInit();
  properties.SetForeColor(0xFF0000FF);
  properties.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
  properties.EndInit();
  return style;
}

void TdxCharacterStyleCollection::RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable,
                                                                  TdxStyleBase* AStyle) {
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(APieceTable);
  // The style must still be in the collection at this point, since its index is how the runs are
  // found. A style that is not there, or a piece table of another kind, leaves the runs untouched.
  const int32_t styleIndex = IndexOf(AStyle);
  if (pieceTable == nullptr || styleIndex < 0) return;
  const TdxTextRunCollection& runs = *pieceTable->Runs();
  // Only runs that use this style move to the default at index 0. Runs with higher indexes are not
  // renumbered here.
  for (int32_t i = 0; i < runs.Count(); ++i)
    if (runs.GetItem(i)->CharacterStyleIndex() == styleIndex) runs.GetItem(i)->SetCharacterStyleIndex(0);
}
