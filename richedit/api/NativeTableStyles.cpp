/*
 * Puts API wrappers over the model's table and cell styles: the wrappers keep plain pointers and
 * pass reads and writes on to the model. A conditional style makes a property wrapper when it is
 * first read, while the shared base of table and cell styles makes its wrappers in the
 * constructor. Conditional wrappers are cached by formatting type and replaced once the model
 * returns another style object for that type.
 */
#include "richedit/api/NativeTableStyles.h"

#include <type_traits>

#include "richedit/api/NativeDocument.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"

// Conditional styles

const std::shared_ptr<TdxNativeSimpleCharacterProperties>&
TdxNativeTableConditionalStyle::CharacterProperties() const {
  if (!FCharacterProperties)
    FCharacterProperties =
        std::make_shared<TdxNativeSimpleCharacterProperties>(FStyle->CharacterProperties());
  return FCharacterProperties;
}

const std::shared_ptr<TdxNativeStyleParagraphProperties>&
TdxNativeTableConditionalStyle::ParagraphProperties() const {
  // The tabs go in with the paragraph properties because the model style keeps them apart, while
  // the API shows both through one object.
  if (!FParagraphProperties)
    FParagraphProperties = std::make_shared<TdxNativeStyleParagraphProperties>(
        FDocument, FStyle->ParagraphProperties(), FStyle->Tabs());
  return FParagraphProperties;
}

const std::shared_ptr<TdxNativeStyleTableCellProperties>&
TdxNativeTableConditionalStyle::TableCellProperties() const {
  if (!FTableCellProperties)
    FTableCellProperties =
        std::make_shared<TdxNativeStyleTableCellProperties>(FDocument, FStyle->TableCellProperties());
  return FTableCellProperties;
}

const std::shared_ptr<TdxNativeStyleTableProperties>& TdxNativeTableConditionalStyle::TableProperties()
    const {
  if (!FTableProperties)
    FTableProperties = std::make_shared<TdxNativeStyleTableProperties>(FDocument, FStyle->TableProperties());
  return FTableProperties;
}

const std::shared_ptr<TdxNativeTableConditionalStyle>&
TdxNativeTableConditionalStyleProperties::CreateConditionalStyle(
    TdxRichEditConditionalTableStyleFormattingType AType) {
  // A reference to the slot, so the assignment below refills the cache itself. The index is not
  // checked: the array has 13 slots, so the type's value must lie in 0 to 12.
  std::shared_ptr<TdxNativeTableConditionalStyle>& item = FItems[static_cast<size_t>(AType)];
  TdxTableConditionalStyle* style = FOwner->InnerStyle()->ConditionalStyleProperties()->GetStyleSafe(AType);
  // A different model style means the cached wrapper, and the property wrappers it may already
  // hold, belong to the former object. While the style stays the same, repeated calls return the
  // same wrapper.
  if (!item || item->InnerStyle() != style)
    item = std::make_shared<TdxNativeTableConditionalStyle>(FDocument, style);
  return item;
}

// Table and table cell styles

template <typename TWrapper, typename TModelStyle>
TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::TdxNativeCellFormattingStyle(
    TdxNativeDocument* ADocument, TModelStyle* AStyle, std::shared_ptr<TdxNativePendingStyle> APending)
    : FDocument(ADocument),
      FStyle(AStyle),
      FPending(std::move(APending)),
      FCharacterProperties(
          std::make_shared<TdxNativeSimpleCharacterProperties>(AStyle->CharacterProperties())),
      FParagraphProperties(std::make_shared<TdxNativeStyleParagraphProperties>(
          ADocument, AStyle->ParagraphProperties(), AStyle->Tabs())),
      FTableCellProperties(
          std::make_shared<TdxNativeStyleTableCellProperties>(ADocument, AStyle->TableCellProperties())) {}

template <typename TWrapper, typename TModelStyle>
bool TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::IsDeleted() const {
  return FStyle->Deleted();
}

template <typename TWrapper, typename TModelStyle>
String TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::Name() const {
  return FStyle->StyleName();
}

template <typename TWrapper, typename TModelStyle>
void TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::SetName(const String& AValue) {
  FStyle->SetStyleName(AValue);
}

template <typename TWrapper, typename TModelStyle>
std::shared_ptr<TWrapper> TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::Parent() const {
  // The choice must be made at compile time: the two collections return different wrapper types,
  // and only one of them converts to this instantiation's return type.
  if constexpr (std::is_same_v<TModelStyle, TdxTableStyle>)
    return FDocument->TableStyles()->GetStyle(FStyle->Parent());
  else
    return FDocument->TableCellStyles()->GetStyle(FStyle->Parent());
}

template <typename TWrapper, typename TModelStyle>
void TdxNativeCellFormattingStyle<TWrapper, TModelStyle>::SetParent(const std::shared_ptr<TWrapper>& AValue) {
  // A null wrapper clears the parent.
  FStyle->SetParent(AValue ? AValue->InnerStyle() : nullptr);
}

// The member bodies stand in this source file only, so other sources link against these two
// instantiations. They must follow the definitions above, and a further kind of style would need a
// line of its own.
template class TdxNativeCellFormattingStyle<TdxNativeTableStyle, TdxTableStyle>;
template class TdxNativeCellFormattingStyle<TdxNativeTableCellStyle, TdxTableCellStyle>;

// The conditional set gets this object's address while it is still being built, which works
// because its constructor only stores the pointer.
TdxNativeTableStyle::TdxNativeTableStyle(TdxNativeDocument* ADocument, TdxTableStyle* AStyle,
                                         std::shared_ptr<TdxNativePendingStyle> APending)
    : TdxNativeCellFormattingStyle(ADocument, AStyle, std::move(APending)),
      FTableProperties(std::make_shared<TdxNativeStyleTableProperties>(ADocument, AStyle->TableProperties())),
      FConditionalStyleProperties(ADocument, this) {}
