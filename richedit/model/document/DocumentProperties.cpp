/*
 * Implements the document-wide settings as value objects that are compared and hashed by content,
 * plus the property object that edits them through a cache of such values. A setter hands SetValue
 * the current value, the new value and a small function that writes one field and returns the
 * change actions. OnAfterSetIndex then passes the change on to outside handlers. The print-time
 * update policy is also converted to and from its document variable text, and the encryption
 * password is overwritten before it is replaced.
 */
#include "richedit/model/document/DocumentProperties.h"

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/UnitConverter.h"

void TdxDocumentInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast is unchecked, so the source must be a TdxDocumentInfo. A field added to the class has
  // to be added here and in Equals as well, or copies lose it and differing settings compare
  // equal.
  const auto& source = static_cast<const TdxDocumentInfo&>(ASource);
  DefaultTabWidth = source.DefaultTabWidth;
  HyphenateDocument = source.HyphenateDocument;
  DifferentOddAndEvenPages = source.DifferentOddAndEvenPages;
  PageBackColor = source.PageBackColor;
  DisplayBackgroundShape = source.DisplayBackgroundShape;
  UpdateDocVariablesBeforePrint = source.UpdateDocVariablesBeforePrint;
}

bool TdxDocumentInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxDocumentInfo*>(&AObj);
  return other != nullptr && DefaultTabWidth == other->DefaultTabWidth &&
         HyphenateDocument == other->HyphenateDocument &&
         DifferentOddAndEvenPages == other->DifferentOddAndEvenPages &&
         PageBackColor == other->PageBackColor && DisplayBackgroundShape == other->DisplayBackgroundShape &&
         UpdateDocVariablesBeforePrint == other->UpdateDocVariablesBeforePrint;
}

int32_t TdxDocumentInfo::GetHashCode() const {
  uint32_t hash = static_cast<uint32_t>(DefaultTabWidth);
  hash = hash * 31u + static_cast<uint32_t>(PageBackColor);
  // The three flags take bits 0 to 2 and the policy starts at bit 3, so they cannot overlap. With
  // a tab width of 720, no colour and only hyphenation on, the hash goes 720, 22320, 691921.
  // Unsigned arithmetic makes overflow wrap in a defined way.
  hash = hash * 31u + (HyphenateDocument ? 1u : 0u) + (DifferentOddAndEvenPages ? 2u : 0u) +
         (DisplayBackgroundShape ? 4u : 0u) + (static_cast<uint32_t>(UpdateDocVariablesBeforePrint) << 3);
  return static_cast<int32_t>(hash);
}

TdxDocumentInfoCache::TdxDocumentInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Called from this constructor because a virtual call made in the base constructor would not
  // reach this class's CreateDefaultItem.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxDocumentInfo> TdxDocumentInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  auto result = std::make_unique<TdxDocumentInfo>();
  result->DefaultTabWidth = AUnitConverter->TwipsToModelUnits(720);
  return result;
}

TdxDocumentProperties::TdxDocumentProperties(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

namespace detail_DocumentProperties {
TdxDocumentModelChangeActions LayoutActions() {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout};
}
}  // namespace detail_DocumentProperties

// Name() reads the current value through the getter, while AInfo.Name is the field of the same
// name in the info object. The lambda captures nothing; the new value reaches it as an argument.
#define DX_DOCUMENT_PROPERTY_SETTER(Name, Type, Actions)                  \
  void TdxDocumentProperties::Set##Name(Type AValue) {                    \
    SetValue(Name(), AValue, [](TdxDocumentInfo& AInfo, Type ANewValue) { \
      AInfo.Name = ANewValue;                                             \
      return Actions;                                                     \
    });                                                                   \
  }

// The first five setters ask for a redraw and layout resets; the update policy returns an empty
// action set.
DX_DOCUMENT_PROPERTY_SETTER(DefaultTabWidth, int32_t, detail_DocumentProperties::LayoutActions())
DX_DOCUMENT_PROPERTY_SETTER(HyphenateDocument, bool, detail_DocumentProperties::LayoutActions())
DX_DOCUMENT_PROPERTY_SETTER(DifferentOddAndEvenPages, bool, detail_DocumentProperties::LayoutActions())
DX_DOCUMENT_PROPERTY_SETTER(PageBackColor, TdxAlphaColor, detail_DocumentProperties::LayoutActions())
DX_DOCUMENT_PROPERTY_SETTER(DisplayBackgroundShape, bool, detail_DocumentProperties::LayoutActions())
DX_DOCUMENT_PROPERTY_SETTER(UpdateDocVariablesBeforePrint, TdxUpdateDocVariablesBeforePrint,
                            TdxDocumentModelChangeActions())
#undef DX_DOCUMENT_PROPERTY_SETTER

String TdxDocumentProperties::GetUpdateFieldsBeforePrintDocVarValue() const {
  switch (UpdateDocVariablesBeforePrint()) {
    case TdxUpdateDocVariablesBeforePrint::Always:
      return u"always";
    case TdxUpdateDocVariablesBeforePrint::Never:
      return u"never";
    // Auto yields an empty string, which SetUpdateFieldsBeforePrintFromDocVar reads back as Auto
    // because it matches neither word.
    case TdxUpdateDocVariablesBeforePrint::Auto:
      break;
  }
  return String();
}

void TdxDocumentProperties::SetUpdateFieldsBeforePrintFromDocVar(const String& AValue) {
  // Unrecognised text is not ignored: it replaces an earlier Never or Always with Auto.
  if (AValue == u"never")
    SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Never);
  else if (AValue == u"always")
    SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Always);
  else
    SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Auto);
}

TdxUniqueItemsCache<TdxDocumentInfo>& TdxDocumentProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).DocumentInfoCache();
}

TdxDocumentModelChangeActions TdxDocumentProperties::GetBatchUpdateChangeActions() const {
  return detail_DocumentProperties::LayoutActions();
}

void TdxDocumentProperties::OnAfterSetIndex() {
  // The event does not say which setting changed, so a tab width change raises it too.
  if (!OnPageBackgroundChanged.Empty()) OnPageBackgroundChanged.Invoke(this);
}

void TdxDocumentEncryptionProperties::SetPassword(const String& AValue) {
  // Passing Password() back in would otherwise wipe the source before it is copied.
  if (&AValue == &FPassword) return;
  // Must come before the assignment, which may release the old buffer with its characters still in
  // it.
  WipePassword();
  FPassword = AValue;
}

void TdxDocumentEncryptionProperties::Wipe(String& AText) {
  // Through a volatile pointer, so the stores are not dropped as dead before the release.
  volatile Char* data = AText.data();
  // Has to run before clear(), which sets the size to zero.
  for (size_t i = 0; i < AText.size(); ++i) data[i] = 0;
  AText.clear();
}
