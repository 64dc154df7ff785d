/*
 * Wraps the model's styles for the API. A wrapper holds a bare pointer to its model style and
 * forwards to it, so several wrappers of one style show the same state, and the collections build
 * a new wrapper through GetStyle whenever a style is asked for. A style from CreateNew belongs to
 * a holder its wrapper carries until Add validates it and hands it to the model's collection.
 * Parent and next style are set on the model style itself, while links between a paragraph and a
 * character style are changed through the model's link manager.
 */
#include "richedit/api/NativeStyles.h"

#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

// Picks the model collection at compile time. The last branch takes paragraph styles and also any
// type not named above it, so a new style type needs a branch of its own or it would end up among
// the paragraph styles.
template <typename TModelStyle>
TdxStyleCollectionBase& ModelStylesOf(TdxDocumentModel& AModel) {
  if constexpr (std::is_same_v<TModelStyle, TdxCharacterStyle>)
    return *AModel.CharacterStyles();
  else if constexpr (std::is_same_v<TModelStyle, TdxTableStyle>)
    return *AModel.TableStyles();
  else if constexpr (std::is_same_v<TModelStyle, TdxTableCellStyle>)
    return *AModel.TableCellStyles();
  else
    return *AModel.ParagraphStyles();
}

// A null wrapper becomes a null model style, which is how the setters are asked to clear a parent,
// a link or a next style.
template <typename TModelStyle, typename TWrapper>
TModelStyle* InnerOf(const std::shared_ptr<TWrapper>& AStyle) {
  return AStyle ? AStyle->InnerStyle() : nullptr;
}

}  // namespace

// Character styles

TdxNativeCharacterStyle::TdxNativeCharacterStyle(TdxNativeDocument* ADocument, TdxCharacterStyle* AStyle,
                                                 std::shared_ptr<TdxNativePendingStyle> APending)
    : TdxNativeSimpleCharacterProperties(AStyle->CharacterProperties()),
      FDocument(ADocument),
      FStyle(AStyle),
      FPending(std::move(APending)) {}

bool TdxNativeCharacterStyle::IsDeleted() const { return FStyle->Deleted(); }
String TdxNativeCharacterStyle::Name() const { return FStyle->StyleName(); }
void TdxNativeCharacterStyle::SetName(const String& AValue) { FStyle->SetStyleName(AValue); }
bool TdxNativeCharacterStyle::Primary() const { return FStyle->Primary(); }
void TdxNativeCharacterStyle::SetPrimary(bool AValue) { FStyle->SetPrimary(AValue); }

// Gives a new wrapper on each call, so two results must be compared with Equals and not by
// pointer; null when the style has no parent.
std::shared_ptr<TdxNativeCharacterStyle> TdxNativeCharacterStyle::Parent() const {
  return FDocument->CharacterStyles()->GetStyle(FStyle->Parent());
}

void TdxNativeCharacterStyle::SetParent(const std::shared_ptr<TdxNativeCharacterStyle>& AValue) {
  FStyle->SetParent(InnerOf<TdxCharacterStyle>(AValue));
}

std::shared_ptr<TdxNativeParagraphStyle> TdxNativeCharacterStyle::LinkedStyle() const {
  return FDocument->ParagraphStyles()->GetStyle(FStyle->LinkedStyle());
}

// The old link goes before the new one is made, and null only removes it. Going from P1 to P2 runs
// DeleteLink, then CreateLink with P2 first, because the manager takes the paragraph style before
// the character style.
void TdxNativeCharacterStyle::SetLinkedStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue) {
  TdxParagraphStyle* linked = InnerOf<TdxParagraphStyle>(AValue);
  // Setting the link it already has leaves the model untouched; this also covers null on a style
  // without a link.
  if (linked == FStyle->LinkedStyle()) return;
  TdxStyleLinkManager& links = *FDocument->DocumentModel()->StyleLinkManager();
  if (FStyle->HasLinkedStyle()) links.DeleteLink(FStyle);
  if (linked != nullptr) links.CreateLink(linked, FStyle);
}

// Paragraph styles

TdxNativeParagraphStyle::TdxNativeParagraphStyle(TdxNativeDocument* ADocument, TdxParagraphStyle* AStyle,
                                                 std::shared_ptr<TdxNativePendingStyle> APending)
    : FDocument(ADocument),
      FStyle(AStyle),
      FPending(std::move(APending)),
      FCharacterProperties(
          std::make_shared<TdxNativeSimpleCharacterProperties>(AStyle->CharacterProperties())),
      FParagraphProperties(std::make_shared<TdxNativeStyleParagraphProperties>(
          ADocument, AStyle->ParagraphProperties(), AStyle->Tabs())) {}

bool TdxNativeParagraphStyle::IsDeleted() const { return FStyle->Deleted(); }
String TdxNativeParagraphStyle::Name() const { return FStyle->StyleName(); }
void TdxNativeParagraphStyle::SetName(const String& AValue) { FStyle->SetStyleName(AValue); }
bool TdxNativeParagraphStyle::Primary() const { return FStyle->Primary(); }
void TdxNativeParagraphStyle::SetPrimary(bool AValue) { FStyle->SetPrimary(AValue); }

std::shared_ptr<TdxNativeParagraphStyle> TdxNativeParagraphStyle::Parent() const {
  return FDocument->ParagraphStyles()->GetStyle(FStyle->Parent());
}

void TdxNativeParagraphStyle::SetParent(const std::shared_ptr<TdxNativeParagraphStyle>& AValue) {
  FStyle->SetParent(InnerOf<TdxParagraphStyle>(AValue));
}

// A character style is asked for its link directly, but for a paragraph style the link manager has
// to look it up.
std::shared_ptr<TdxNativeCharacterStyle> TdxNativeParagraphStyle::LinkedStyle() const {
  return FDocument->CharacterStyles()->GetStyle(
      FDocument->DocumentModel()->StyleLinkManager()->GetLinkedCharacterStyle(FStyle));
}

// Mirrors the setter on the character style, with this style now as the first argument of
// CreateLink. Either side may be used to set the link.
void TdxNativeParagraphStyle::SetLinkedStyle(const std::shared_ptr<TdxNativeCharacterStyle>& AValue) {
  TdxStyleLinkManager& links = *FDocument->DocumentModel()->StyleLinkManager();
  TdxCharacterStyle* linked = InnerOf<TdxCharacterStyle>(AValue);
  if (linked == links.GetLinkedCharacterStyle(FStyle)) return;
  if (links.HasLinkedCharacterStyle(FStyle)) links.DeleteLink(FStyle);
  if (linked != nullptr) links.CreateLink(FStyle, linked);
}

std::shared_ptr<TdxNativeParagraphStyle> TdxNativeParagraphStyle::NextStyle() const {
  return FDocument->ParagraphStyles()->GetStyle(FStyle->NextParagraphStyle());
}

void TdxNativeParagraphStyle::SetNextStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue) {
  FStyle->SetNextParagraphStyle(InnerOf<TdxParagraphStyle>(AValue));
}

int32_t TdxNativeParagraphStyle::NumberingListIndex() const { return FStyle->GetNumberingListIndex(); }

// Checks the upper bound only. With 3 lists, 2 passes and 3 raises; a negative index passes too.
void TdxNativeParagraphStyle::ValidateNumberingListIndex(int32_t AValue) const {
  if (AValue >= FDocument->DocumentModel()->NumberingLists()->Count())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionInvalidNumberingListIndex));
}

// A deleted style skips the check as well, although it still has its place in the collection. When
// the check raises, the old index stays, since nothing has been written yet.
void TdxNativeParagraphStyle::SetNumberingListIndex(int32_t AValue) {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // A style not yet in the collection is checked when it is added.
  if (!FStyle->Deleted() && model.ParagraphStyles()->IndexOf(FStyle) >= 0) ValidateNumberingListIndex(AValue);
  model.RunInUpdate([&] { FStyle->SetNumberingListIndex(AValue); });
}

int32_t TdxNativeParagraphStyle::ListLevelIndex() const { return FStyle->GetOwnListLevelIndex(); }

void TdxNativeParagraphStyle::SetListLevelIndex(int32_t AValue) {
  FDocument->DocumentModel()->RunInUpdate([&] { FStyle->SetNumberingListLevelIndex(AValue); });
}

// Collections

template <typename TWrapper, typename TModelStyle>
int32_t TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::Count() const {
  return ModelStylesOf<TModelStyle>(*FDocument->DocumentModel()).Count();
}

template <typename TWrapper, typename TModelStyle>
std::shared_ptr<TWrapper> TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::Items(int32_t AIndex) const {
  // The model's collection raises "List index out of bounds (%d)".
  return GetStyle(ModelStylesOf<TModelStyle>(*FDocument->DocumentModel()).GetItem(AIndex));
}

template <typename TWrapper, typename TModelStyle>
std::shared_ptr<TWrapper> TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::Items(
    const String& AName) const {
  const TdxStyleCollectionBase& styles = ModelStylesOf<TModelStyle>(*FDocument->DocumentModel());
  // The first match in collection order wins when names repeat. The loop does not look at Deleted,
  // so a deleted style can be found by its name too.
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles.GetItem(i)->StyleName() == AName) return GetStyle(styles.GetItem(i));
  return nullptr;
}

// The holder, not the wrapper's FStyle pointer, keeps the new style alive: if the last wrapper
// sharing it goes before Add, the style goes with it.
template <typename TWrapper, typename TModelStyle>
std::shared_ptr<TWrapper> TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::CreateNew() const {
  auto pending = std::make_shared<TdxNativePendingStyle>();
  auto style = std::make_unique<TModelStyle>(FDocument->DocumentModel());
  // Taken before the move below, which leaves the local pointer empty.
  TModelStyle* inner = style.get();
  pending->Style = std::move(style);
  return std::make_shared<TWrapper>(FDocument, inner, std::move(pending));
}

// Checks run before ownership moves, so when one raises the style stays with its holder and can be
// corrected and added again. A null wrapper or a style already in the collection returns without a
// check.
template <typename TWrapper, typename TModelStyle>
void TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::Add(const std::shared_ptr<TWrapper>& AStyle) {
  if (!AStyle) return;
  TdxStyleCollectionBase& styles = ModelStylesOf<TModelStyle>(*FDocument->DocumentModel());
  if (styles.IndexOf(AStyle->InnerStyle()) >= 0) return;
  ValidateStyleProperties(*AStyle);
  const std::shared_ptr<TdxNativePendingStyle>& pending = AStyle->Pending();
  if (!pending || pending->Style.get() != AStyle->InnerStyle())
    // A style neither in the collection nor made by CreateNew has no owner to take it from.
    TdxRichEditExceptions::RaiseInvalidValue(u"style", AStyle->Name());
  // The release empties the holder, so the style is not freed twice. The wrapper stays usable, as
  // its pointer now refers to the same object inside the collection.
  styles.Add(pending->Style.release());
}

// A style still pending is not in the collection, so deleting it does nothing and it stays with
// its holder.
template <typename TWrapper, typename TModelStyle>
void TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::Delete(const std::shared_ptr<TWrapper>& AStyle) {
  if (!AStyle) return;
  TdxStyleCollectionBase& styles = ModelStylesOf<TModelStyle>(*FDocument->DocumentModel());
  if (styles.IndexOf(AStyle->InnerStyle()) < 0) return;
  styles.Delete(AStyle->InnerStyle());
}

// The cast is unchecked: callers must pass a style of this collection's own model type. The
// wrapper gets no holder, so it does not keep the style alive.
template <typename TWrapper, typename TModelStyle>
std::shared_ptr<TWrapper> TdxNativeStyleCollectionBase<TWrapper, TModelStyle>::GetStyle(
    TdxStyleBase* AStyle) const {
  auto* style = static_cast<TModelStyle*>(AStyle);
  if (style == nullptr) return nullptr;
  return std::make_shared<TWrapper>(FDocument, style);
}

// The member templates are defined in this file, so each pair of wrapper and model style used
// elsewhere has to be instantiated here, or its calls will not link.
template class TdxNativeStyleCollectionBase<TdxNativeCharacterStyle, TdxCharacterStyle>;
template class TdxNativeStyleCollectionBase<TdxNativeParagraphStyle, TdxParagraphStyle>;
template class TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>;
template class TdxNativeStyleCollectionBase<TdxNativeTableCellStyle, TdxTableCellStyle>;

// Called by Add. It catches an index that SetNumberingListIndex stored unchecked while the style
// was outside the collection, and also one whose list count has shrunk since.
void TdxNativeParagraphStyleCollection::ValidateStyleProperties(const TdxNativeParagraphStyle& AStyle) const {
  AStyle.ValidateNumberingListIndex(AStyle.NumberingListIndex());
}
