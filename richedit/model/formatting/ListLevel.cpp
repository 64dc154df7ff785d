/*
 * Holds the level definitions of lists: number properties, paragraph and character formatting, tab
 * stops and an optional picture bullet. A level merges its own formatting with the document
 * defaults on first demand, stores the result in the document's caches and keeps only the index,
 * where -1 means not computed yet. When a property object reports a change, the container
 * callbacks put the matching indices back to -1 and reset the document's formatting caches, so the
 * next read merges again. Reference levels hold no formatting and forward to the abstract list's
 * level at each call.
 */
#include "richedit/model/formatting/ListLevel.h"

#include <climits>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/OfficeImage.h"

// A display format that changes under substitution holds a placeholder, so it shows a number:
// "%0:s." becomes "0." and gives false, while a lone "•" comes back unchanged with length 1 and
// gives true. An empty format also comes back unchanged, but its length of 0 makes it no bullet.
bool IsBulletLevel(const IdxReadOnlyListLevelProperties& AProperties) {
  if (AProperties.Format() == TdxRichEditNumberingFormat::Bullet) return true;
  const String& format = AProperties.DisplayFormatString();
  if (FormatDisplayFormatString(format, u"0") != format) return false;
  return format.size() == 1;
}

// TdxListLevel

TdxListLevel::TdxListLevel(TdxCustomDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {
  // These objects receive the level itself as their container, which is how their changes come
  // back to the callbacks below; the number properties receive the document model instead.
  FParagraphProperties = std::make_unique<TdxParagraphProperties>(this);
  FCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
  FListLevelProperties = std::make_unique<TdxListLevelProperties>(ADocumentModel);
  FTabs = std::make_unique<TdxTabProperties>(this);
  SubscribeRange(*FParagraphProperties);
  SubscribeRange(*FCharacterProperties);
  SubscribeRange(*FListLevelProperties);
  SubscribeRange(*FTabs);
}

TdxListLevel::~TdxListLevel() {
  // Released in the reverse order of creation, while the level that the properties and tab stops
  // point back to still exists.
  FPictureBullet.reset();
  FTabs.reset();
  FListLevelProperties.reset();
  FCharacterProperties.reset();
  FParagraphProperties.reset();
}

// A level's formatting reaches every paragraph of the list, wherever it is: the whole main text.
template <typename T>
void TdxListLevel::SubscribeRange(T& AProperties) {
  AProperties.OnObtainAffectedRange().Subscribe(
      [](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        // INT32_MAX serves as an open end, so the handler needs neither the document's length nor
        // the level, and captures nothing.
        AArgs.SetStart(0);
        AArgs.SetEnd(INT32_MAX);
      });
}

// Accepts any value, since ParagraphStyle() checks the range on reading; -1 stands for no style.
void TdxListLevel::SetParagraphStyleIndex(int32_t AValue) {
  FParagraphStyleIndex = AValue;
  FMergedParagraphFormattingCacheIndex = -1;
  FDocumentModel->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::All);
}

// Clone() relies on this being virtual: it sees only the base type, yet must produce a level of
// the source's own class.
std::unique_ptr<TdxListLevel> TdxListLevel::CreateLevel() const {
  return std::make_unique<TdxListLevel>(FDocumentModel);
}

// Copies the info values rather than their cache indices, because an index has a meaning only in
// the cache of its own document.
void TdxListLevel::CopyFrom(const TdxListLevel& ASource) {
  FListLevelProperties->CopyFrom(ASource.FListLevelProperties->Info());
  FParagraphProperties->CopyFrom(ASource.FParagraphProperties->Info());
  FCharacterProperties->CopyFrom(ASource.FCharacterProperties->Info());
  SetParagraphStyleIndex(ASource.FParagraphStyleIndex);
  FTabs->SetTabs(ASource.FTabs->Info());
  SetPictureBullet(ASource.FPictureBullet.get());
}

void TdxListLevel::SetPictureBullet(const TdxOfficeImage* AImage) {
  // Covers both setting the level's own reference again and clearing a level that has no picture.
  if (AImage == FPictureBullet.get()) return;
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  // Only a TdxSimpleDocumentModel gives access to an image cache here, so under another kind of
  // model the level ends up without a picture.
  if (AImage == nullptr || model == nullptr) {
    FPictureBullet.reset();
  } else if (const auto* reference = dynamic_cast<const TdxOfficeImageReference*>(AImage)) {
    // A reference is cloned into this document's cache, which may differ from the cache it came
    // from.
    FPictureBullet = reference->Clone(model->ImageCache());
  } else {
    // A plain image is cloned first, so the cache gets a copy and the caller's image stays its
    // own.
    FPictureBullet = model->ImageCache()->CreateReference(AImage->Clone());
  }
  FMergedCharacterFormattingCacheIndex = -1;
}

std::unique_ptr<TdxListLevel> TdxListLevel::Clone(const TdxListLevel* ASource) {
  if (ASource == nullptr) return nullptr;
  std::unique_ptr<TdxListLevel> result = ASource->CreateLevel();
  result->CopyFrom(*ASource);
  return result;
}

bool TdxListLevel::Equals(const TdxListLevel& AOther) const {
  if (this == &AOther) return true;
  // Compared by value, so the test also works for levels of two documents, whose cache indices
  // could not be compared.
  if (!FListLevelProperties->Info().Equals(AOther.FListLevelProperties->Info()) ||
      !FCharacterProperties->Info().Equals(AOther.FCharacterProperties->Info()) ||
      !FParagraphProperties->Info().Equals(AOther.FParagraphProperties->Info()) ||
      !FTabs->Info().Equals(AOther.FTabs->Info()))
    return false;
  if ((FPictureBullet == nullptr) != (AOther.FPictureBullet == nullptr)) return false;
  if (FDocumentModel == AOther.FDocumentModel) return FParagraphStyleIndex == AOther.FParagraphStyleIndex;
  // Style indices of two documents mean nothing to each other: the names decide.
  const TdxParagraphStyle* style = ParagraphStyle();
  const TdxParagraphStyle* otherStyle = AOther.ParagraphStyle();
  // Two levels without a valid style match, for example -1 in one document and an index past the
  // last style in the other; a style on one side only is a difference.
  if (style == nullptr || otherStyle == nullptr) return style == otherStyle;
  return style->StyleName() == otherStyle->StyleName();
}

TdxParagraphStyle* TdxListLevel::ParagraphStyle() const {
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  if (model == nullptr || FParagraphStyleIndex < 0 ||
      FParagraphStyleIndex >= model->ParagraphStyles()->Count())
    return nullptr;
  return model->ParagraphStyles()->GetItem(FParagraphStyleIndex);
}

// The level's own properties go in first and the document defaults are merged after them. The
// paragraph style takes no part, and without a TdxSimpleDocumentModel the result holds the level's
// own values alone.
std::unique_ptr<TdxMergedParagraphProperties> TdxListLevel::GetMergedParagraphProperties() const {
  auto result = std::make_unique<TdxMergedParagraphProperties>(*FParagraphProperties);
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  if (model != nullptr) result->Merge(*model->DefaultParagraphProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxListLevel::GetMergedCharacterProperties() const {
  auto result = std::make_unique<TdxMergedCharacterProperties>(*FCharacterProperties);
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  if (model != nullptr) result->Merge(*model->DefaultCharacterProperties());
  return result;
}

// Not const because the first call fills the index. The merged object is temporary; its info is
// looked up in the document's cache, and later calls return the stored index until a change sets
// it to -1.
int32_t TdxListLevel::MergedCharacterFormattingCacheIndex() {
  if (FMergedCharacterFormattingCacheIndex < 0) {
    std::unique_ptr<TdxMergedCharacterProperties> merged = GetMergedCharacterProperties();
    FMergedCharacterFormattingCacheIndex = TdxDocumentCache::Of(FDocumentModel)
                                               .MergedCharacterFormattingInfoCache()
                                               ->GetItemIndex(merged->Info());
  }
  return FMergedCharacterFormattingCacheIndex;
}

int32_t TdxListLevel::MergedParagraphFormattingCacheIndex() {
  if (FMergedParagraphFormattingCacheIndex < 0) {
    std::unique_ptr<TdxMergedParagraphProperties> merged = GetMergedParagraphProperties();
    FMergedParagraphFormattingCacheIndex = TdxDocumentCache::Of(FDocumentModel)
                                               .MergedParagraphFormattingInfoCache()
                                               ->GetItemIndex(merged->Info());
  }
  return FMergedParagraphFormattingCacheIndex;
}

// The reference leads into the document's cache, not into the level, so fetch it again after a
// formatting change.
const TdxCharacterFormattingInfo& TdxListLevel::MergedCharacterFormatting() {
  const int32_t index = MergedCharacterFormattingCacheIndex();
  return TdxDocumentCache::Of(FDocumentModel).MergedCharacterFormattingInfoCache()->GetItem(index);
}

const TdxParagraphFormattingInfo& TdxListLevel::MergedParagraphFormatting() {
  const int32_t index = MergedParagraphFormattingCacheIndex();
  return TdxDocumentCache::Of(FDocumentModel).MergedParagraphFormattingInfoCache()->GetItem(index);
}

// Without a font cache the index stays -1, so a later call tries again once the document has one.
// Bold and italic are separate bits combined into one style value.
int32_t TdxListLevel::FontCacheIndex() {
  if (FFontCacheIndex < 0 && FDocumentModel->FontCache() != nullptr) {
    const TdxCharacterFormattingInfo& formatting = MergedCharacterFormatting();
    const uint32_t style =
        (formatting.FontBold() ? FontStyleBold : 0u) | (formatting.FontItalic() ? FontStyleItalic : 0u);
    FFontCacheIndex = FDocumentModel->FontCache()->CalcFontIndex(
        formatting.FontName(), formatting.DoubleFontSize(), style, formatting.Script());
  }
  return FFontCacheIndex;
}

TdxCustomPieceTable* TdxListLevel::PieceTable() const { return FDocumentModel->MainPart(); }

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxListLevel::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), FCharacterProperties.get());
}

void TdxListLevel::OnCharacterPropertiesChanged() {
  // The font index is computed from the merged character formatting, so both must be dropped
  // together; otherwise the number would keep its old font after a change of name or size.
  FMergedCharacterFormattingCacheIndex = -1;
  FFontCacheIndex = -1;
  FDocumentModel->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Character);
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxListLevel::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), FParagraphProperties.get());
}

void TdxListLevel::OnParagraphPropertiesChanged() {
  // The font index stays valid here, since it depends on character formatting only.
  FMergedParagraphFormattingCacheIndex = -1;
  FDocumentModel->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Paragraph);
}

// Makes clones of an override level override levels too, instead of plain ones.
std::unique_ptr<TdxListLevel> TdxOverrideListLevel::CreateLevel() const {
  return std::make_unique<TdxOverrideListLevel>(DocumentModel());
}

// TdxNumberingListReferenceLevel

TdxListLevel* TdxNumberingListReferenceLevel::ReferencedLevel() const {
  // Looked up at each call and not stored, so a level replaced in the abstract list takes effect
  // at once. An index outside that list raises the list error before the cast is tried.
  auto* level = dynamic_cast<TdxListLevel*>(FOwner->AbstractNumberingList()->Levels().GetItem(FLevel));
  if (level == nullptr) throw platform::InvalidOperationException(u"Invalid class typecast");
  return level;
}
