/*
 * Changes the formatting of a paragraph or style through shared, indexed values and combines
 * several levels of formatting into one. A setter first checks whether the value and its use bit
 * already match, then hands SetPropertyValue a function that writes the value and returns the
 * resulting change actions. Operations on many properties go through ChangeWholeValue, which edits
 * one modifiable value and replaces it as a single change. The owner supplies the history item and
 * is notified after each change of index. MergeCore fills only the properties that no earlier
 * level has set, so callers merge from the most specific level to the most general.
 */
#include "richedit/model/formatting/ParagraphProperties.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// The change kind of each value property, in the order of the options.
constexpr int32_t kAlignment = 1, kLeftIndent = 2, kRightIndent = 3, kSpacingBefore = 4, kSpacingAfter = 5,
                  kLineSpacingType = 6, kLineSpacing = 7, kFirstLineIndentType = 8, kFirstLineIndent = 9,
                  kSuppressHyphenation = 10, kSuppressLineNumbers = 11, kContextualSpacing = 12,
                  kPageBreakBefore = 13, kBeforeAutoSpacing = 14, kAfterAutoSpacing = 15, kKeepWithNext = 16,
                  kKeepLinesTogether = 17, kWidowOrphanControl = 18, kOutlineLevel = 19, kBackColor = 20,
                  kBatchUpdate = 22, kLeftBorder = 24, kRightBorder = 25, kTopBorder = 26, kBottomBorder = 27;

}  // namespace

// A null owner is accepted here and gives a null piece table. The history and notification hooks
// further down call the owner directly, so changing the properties needs a real one.
TdxParagraphProperties::TdxParagraphProperties(IdxParagraphPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(AOwner != nullptr ? AOwner->PieceTable() : nullptr), FOwner(AOwner) {}

// A value equal to the current one whose bit is already set is no change at all.
template <typename TValue, typename TGet, typename TWrite>
void TdxParagraphProperties::SetParagraphValue(int32_t AKind, TOption AOption, const TValue& AValue,
                                               TGet AGet, TWrite AWrite) {
  // Both tests are needed. If the paragraph merely holds the same number while its use bit is
  // clear, the call must still go on, because setting the bit is what makes the value override the
  // style.
  if ((Info().*AGet)() == AValue && UseVal(AOption)) return;
  // The function receives the value being modified and reports the actions for this kind of
  // property. It captures the kind and the member pointer by copy, so it does not depend on the
  // variables of this call.
  SetPropertyValue(
      [AKind, AWrite](TdxParagraphFormattingBase& AInfo, const TValue& ANewValue) {
        (AInfo.*AWrite)(ANewValue);
        return CalculateParagraphFormattingChangeActions(AKind);
      },
      AValue);
}

// Name selects the change kind and the two accessors, while Option is given separately because two
// properties can share a use bit: LineSpacingType has kind 6 and LineSpacing kind 7, yet both use
// UseLineSpacing.
#define DX_PARAGRAPH_SETTER(Name, Type, Option)                                            \
  void TdxParagraphProperties::Set##Name(Type AValue) {                                    \
    SetParagraphValue(k##Name, TOption::Option, AValue, &TdxParagraphFormattingBase::Name, \
                      &TdxParagraphFormattingBase::Set##Name);                             \
  }

// For the pairs that share a bit, line spacing and first line indent, the bit speaks for both the
// type and the amount, and MergeCore copies both together.
DX_PARAGRAPH_SETTER(Alignment, TdxRichEditParagraphAlignment, UseAlignment)
DX_PARAGRAPH_SETTER(LeftIndent, int32_t, UseLeftIndent)
DX_PARAGRAPH_SETTER(RightIndent, int32_t, UseRightIndent)
DX_PARAGRAPH_SETTER(SpacingBefore, int32_t, UseSpacingBefore)
DX_PARAGRAPH_SETTER(SpacingAfter, int32_t, UseSpacingAfter)
DX_PARAGRAPH_SETTER(LineSpacingType, TdxRichEditParagraphLineSpacing, UseLineSpacing)
DX_PARAGRAPH_SETTER(LineSpacing, float, UseLineSpacing)
DX_PARAGRAPH_SETTER(FirstLineIndentType, TdxRichEditParagraphFirstLineIndent, UseFirstLineIndent)
DX_PARAGRAPH_SETTER(FirstLineIndent, int32_t, UseFirstLineIndent)
DX_PARAGRAPH_SETTER(SuppressHyphenation, bool, UseSuppressHyphenation)
DX_PARAGRAPH_SETTER(SuppressLineNumbers, bool, UseSuppressLineNumbers)
DX_PARAGRAPH_SETTER(ContextualSpacing, bool, UseContextualSpacing)
DX_PARAGRAPH_SETTER(PageBreakBefore, bool, UsePageBreakBefore)
DX_PARAGRAPH_SETTER(BeforeAutoSpacing, bool, UseBeforeAutoSpacing)
DX_PARAGRAPH_SETTER(AfterAutoSpacing, bool, UseAfterAutoSpacing)
DX_PARAGRAPH_SETTER(KeepWithNext, bool, UseKeepWithNext)
DX_PARAGRAPH_SETTER(KeepLinesTogether, bool, UseKeepLinesTogether)
DX_PARAGRAPH_SETTER(WidowOrphanControl, bool, UseWidowOrphanControl)
DX_PARAGRAPH_SETTER(BackColor, TdxAlphaColor, UseBackColor)

#undef DX_PARAGRAPH_SETTER

// Compared as stored: 17 and 1 are the same level.
void TdxParagraphProperties::SetOutlineLevel(int32_t AValue) {
  // The mask keeps the low four bits, so -1 is compared as 15. Without it, setting 17 on a stored
  // level of 1 would never look equal and would record a change each time. This comparison is also
  // why the setter does not use SetParagraphValue, which compares the raw argument.
  if (OutlineLevel() == (AValue & 0xF) && UseOutlineLevel()) return;
  SetPropertyValue(
      [](TdxParagraphFormattingBase& AInfo, int32_t ANewValue) {
        AInfo.SetOutlineLevel(ANewValue);
        return CalculateParagraphFormattingChangeActions(kOutlineLevel);
      },
      AValue);
}

// The use bit is tested first, so the borders are compared only if this one is set at all.
// AreBordersEqual takes addresses, so the getter has to return a reference. A border is replaced
// as a whole: its parts have no use bits of their own here.
#define DX_PARAGRAPH_BORDER_SETTER(Name)                                         \
  void TdxParagraphProperties::Set##Name(const TdxBorderInfo& AValue) {          \
    if (Use##Name() && TdxBorderInfo::AreBordersEqual(&Name(), &AValue)) return; \
    SetPropertyValue(                                                            \
        [](TdxParagraphFormattingBase& AInfo, const TdxBorderInfo& ANewValue) {  \
          AInfo.Set##Name(ANewValue);                                            \
          return CalculateParagraphFormattingChangeActions(k##Name);             \
        },                                                                       \
        AValue);                                                                 \
  }

DX_PARAGRAPH_BORDER_SETTER(LeftBorder)
DX_PARAGRAPH_BORDER_SETTER(RightBorder)
DX_PARAGRAPH_BORDER_SETTER(TopBorder)
DX_PARAGRAPH_BORDER_SETTER(BottomBorder)

#undef DX_PARAGRAPH_BORDER_SETTER

template <typename TChange>
void TdxParagraphProperties::ChangeWholeValue(TChange AChange) {
  // Declared before the value is requested, so that an object GetInfoForModification places in it
  // stays alive until ReplaceInfo has finished. The plain pointer below must not be deleted.
  std::unique_ptr<TdxParagraphFormattingBase> owned;
  TdxParagraphFormattingBase* value = GetInfoForModification(owned);
  AChange(*value);
  // One replacement covers everything AChange did, so the callers below produce one change with
  // the batch actions instead of one for each property.
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

// Takes over both the values and the use bits of the empty cache item, in contrast to the two
// methods below, which leave the values alone.
void TdxParagraphProperties::Reset() {
  // The reference into the cache is used only while ChangeWholeValue runs, and its content is
  // copied before the replacement takes place.
  const TdxParagraphFormattingBase& empty =
      GetCache(DocumentModel()).GetItem(TdxParagraphFormattingCache::EmptyParagraphFormattingOptionsItem);
  ChangeWholeValue(
      [&empty](TdxParagraphFormattingBase& AValue) { AValue.CopyFrom(*empty.Info(), empty.Options()); });
}

// Clears only the bits in AMask. The getters still return the old values afterwards, but a merge
// no longer takes them and looks to the next level.
void TdxParagraphProperties::ResetUse(TdxUsedParagraphFormattingOptions AMask) {
  ChangeWholeValue([AMask](TdxParagraphFormattingBase& AValue) { AValue.MutableOptions().ResetUse(AMask); });
}

void TdxParagraphProperties::ResetAllUse() {
  ChangeWholeValue([](TdxParagraphFormattingBase& AValue) {
    // Assigns the empty set instead of clearing bit by bit, so no property stays marked as set.
    AValue.SetOptions(TdxParagraphFormattingOptions::EmptyOptions());
  });
}

// This replaces and does not merge: a property whose bit is clear in the source is also clear here
// afterwards, even if it was set before.
void TdxParagraphProperties::CopyFrom(const TdxMergedParagraphProperties& AParagraphProperties) {
  ChangeWholeValue([&AParagraphProperties](TdxParagraphFormattingBase& AValue) {
    AValue.CopyFrom(AParagraphProperties.Info(), AParagraphProperties.Options());
  });
}

void TdxParagraphProperties::Merge(const TdxParagraphProperties& AProperties) {
  // Seeding the result with this object gives its own settings priority. With an own left indent
  // of 720 and another object that sets a left indent of 360 and a right indent of 100, the result
  // is 720 and 100.
  TdxMergedParagraphProperties merged(*this);
  merged.Merge(AProperties);
  // The result is worked out apart from the current value and written back in one step, so undo
  // sees a single change.
  CopyFrom(merged);
}

bool TdxParagraphProperties::Equals(const TdxParagraphProperties& AOther) const {
  // Within one document model both indices point into the same cache of unique items, so equal
  // indices mean equal formatting.
  if (DocumentModel() == AOther.DocumentModel()) return Index() == AOther.Index();
  // Indices from different models refer to different caches and say nothing about each other, so
  // the contents are compared.
  return InfoCore().EqualsCore(AOther.InfoCore());
}

// Compares effective values, not use bits, and writes to ATarget only where they differ. If the
// target's merged left indent is 0 and the source's is 720, SetLeftIndent(720) sets it explicitly.
// If both are 720, nothing is written and the target goes on inheriting the value from its style.
void TdxParagraphProperties::ApplyPropertiesDiff(TdxParagraphProperties& ATarget,
                                                 const TdxParagraphFormattingInfo& ATargetMergedInfo,
                                                 const TdxParagraphFormattingInfo& ASourceMergedInfo) {
  const auto& t = ATargetMergedInfo;
  const auto& s = ASourceMergedInfo;
  if (t.Alignment() != s.Alignment()) ATarget.SetAlignment(s.Alignment());
  // Type and amount are compared one by one although they share a use bit, so a difference in one
  // leads to a call for that one alone.
  if (t.FirstLineIndentType() != s.FirstLineIndentType())
    ATarget.SetFirstLineIndentType(s.FirstLineIndentType());
  if (t.FirstLineIndent() != s.FirstLineIndent()) ATarget.SetFirstLineIndent(s.FirstLineIndent());
  if (t.LeftIndent() != s.LeftIndent()) ATarget.SetLeftIndent(s.LeftIndent());
  if (t.LineSpacingType() != s.LineSpacingType()) ATarget.SetLineSpacingType(s.LineSpacingType());
  if (t.LineSpacing() != s.LineSpacing()) ATarget.SetLineSpacing(s.LineSpacing());
  if (t.RightIndent() != s.RightIndent()) ATarget.SetRightIndent(s.RightIndent());
  if (t.SpacingAfter() != s.SpacingAfter()) ATarget.SetSpacingAfter(s.SpacingAfter());
  if (t.SpacingBefore() != s.SpacingBefore()) ATarget.SetSpacingBefore(s.SpacingBefore());
  if (t.SuppressHyphenation() != s.SuppressHyphenation())
    ATarget.SetSuppressHyphenation(s.SuppressHyphenation());
  if (t.SuppressLineNumbers() != s.SuppressLineNumbers())
    ATarget.SetSuppressLineNumbers(s.SuppressLineNumbers());
  if (t.ContextualSpacing() != s.ContextualSpacing()) ATarget.SetContextualSpacing(s.ContextualSpacing());
  if (t.PageBreakBefore() != s.PageBreakBefore()) ATarget.SetPageBreakBefore(s.PageBreakBefore());
  if (t.OutlineLevel() != s.OutlineLevel()) ATarget.SetOutlineLevel(s.OutlineLevel());
  if (t.BackColor() != s.BackColor()) ATarget.SetBackColor(s.BackColor());
}

// The owner makes the item because it knows how its properties are found again, for example by
// paragraph index as in the history item below.
std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxParagraphProperties::CreateIndexChangedHistoryItem() {
  return FOwner->CreateParagraphPropertiesChangedHistoryItem();
}

TdxUniqueItemsCache<TdxParagraphFormattingBase>& TdxParagraphProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  // The cache belongs to the document model, so the properties of all its paragraphs share the
  // same formatting values.
  return *SimpleDocumentCacheOf(ADocumentModel).ParagraphFormattingCache();
}

void TdxParagraphProperties::OnAfterSetIndex() {
  // The base class finishes its own handling before the owner is told, and by then the new index
  // is in place, so the owner reads the new formatting.
  TdxRichEditIndexBasedObject::OnAfterSetIndex();
  FOwner->OnParagraphPropertiesChanged();
}

TdxDocumentModelChangeActions TdxParagraphProperties::GetBatchUpdateChangeActions() const {
  // A batch may touch several properties, so it has a change kind of its own instead of that of a
  // single property.
  return CalculateParagraphFormattingChangeActions(kBatchUpdate);
}

IdxObtainAffectedRangeListener* TdxParagraphProperties::GetObtainAffectedRangeListener() const {
  // Not every owner has to offer this interface; the cast then yields null, and the caller has to
  // expect that.
  return dynamic_cast<IdxObtainAffectedRangeListener*>(FOwner);
}

// --- TdxParagraphParagraphPropertiesChangedHistoryItem -------------------------------------

TdxParagraphParagraphPropertiesChangedHistoryItem::TdxParagraphParagraphPropertiesChangedHistoryItem(
    TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex)
    : TdxIndexChangedHistoryItemCore(APieceTable), FParagraphIndex(AParagraphIndex) {}

// The paragraph is looked up again on each call, so the item holds no pointer that could outlast
// the paragraph object.
TdxIndexBasedObject<>* TdxParagraphParagraphPropertiesChangedHistoryItem::GetObject() {
  auto* paragraph =
      dynamic_cast<TdxSimpleParagraph*>(PieceTable()->Paragraphs()->GetItemBase(FParagraphIndex));
  // A missing or different kind of item at this index means that history and document no longer
  // agree. The raise must not return, because the next line uses the pointer.
  if (paragraph == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return paragraph->ParagraphProperties();
}

// --- TdxMergedParagraphProperties ----------------------------------------------------------

void TdxMergedParagraphProperties::MergeCore(const TdxParagraphFormattingInfo& AInfo,
                                             const TdxParagraphFormattingOptions& AOptions) {
  using O = TdxRichEditUsedParagraphFormattingOption;
  TdxParagraphFormattingInfo& info = MutableInfo();
  TdxParagraphFormattingOptions& options = MutableOptions();
  // Copies a property only if this object has not set it and the source has. Marking the bit
  // afterwards closes the property to later, more general levels. With the bit already set here,
  // or clear in the source, neither the value nor the bit changes.
  auto take = [&](O AOption, auto ACopy) {
    if (!options.GetValue(AOption) && AOptions.GetValue(AOption)) {
      ACopy();
      options.SetValue(AOption, true);
    }
  };
  take(O::UseAlignment, [&] { info.SetAlignment(AInfo.Alignment()); });
  // Type and amount share one bit and must be taken together; otherwise the type of one level
  // would be applied with the amount of another.
  take(O::UseFirstLineIndent, [&] {
    info.SetFirstLineIndentType(AInfo.FirstLineIndentType());
    info.SetFirstLineIndent(AInfo.FirstLineIndent());
  });
  take(O::UseLeftIndent, [&] { info.SetLeftIndent(AInfo.LeftIndent()); });
  // The same holds here, since the line spacing number is read according to its type.
  take(O::UseLineSpacing, [&] {
    info.SetLineSpacing(AInfo.LineSpacing());
    info.SetLineSpacingType(AInfo.LineSpacingType());
  });
  take(O::UseRightIndent, [&] { info.SetRightIndent(AInfo.RightIndent()); });
  take(O::UseSpacingAfter, [&] { info.SetSpacingAfter(AInfo.SpacingAfter()); });
  take(O::UseSpacingBefore, [&] { info.SetSpacingBefore(AInfo.SpacingBefore()); });
  // For flags the use bit separates False from not set: a paragraph that explicitly sets False
  // keeps it, even if its style says True.
  take(O::UseSuppressHyphenation, [&] { info.SetSuppressHyphenation(AInfo.SuppressHyphenation()); });
  take(O::UseSuppressLineNumbers, [&] { info.SetSuppressLineNumbers(AInfo.SuppressLineNumbers()); });
  take(O::UseContextualSpacing, [&] { info.SetContextualSpacing(AInfo.ContextualSpacing()); });
  take(O::UsePageBreakBefore, [&] { info.SetPageBreakBefore(AInfo.PageBreakBefore()); });
  take(O::UseBeforeAutoSpacing, [&] { info.SetBeforeAutoSpacing(AInfo.BeforeAutoSpacing()); });
  take(O::UseAfterAutoSpacing, [&] { info.SetAfterAutoSpacing(AInfo.AfterAutoSpacing()); });
  take(O::UseKeepWithNext, [&] { info.SetKeepWithNext(AInfo.KeepWithNext()); });
  take(O::UseKeepLinesTogether, [&] { info.SetKeepLinesTogether(AInfo.KeepLinesTogether()); });
  take(O::UseWidowOrphanControl, [&] { info.SetWidowOrphanControl(AInfo.WidowOrphanControl()); });
  take(O::UseOutlineLevel, [&] { info.SetOutlineLevel(AInfo.OutlineLevel()); });
  take(O::UseBackColor, [&] { info.SetBackColor(AInfo.BackColor()); });
  // Each side has its own bit, so the top border can come from the style while the bottom border
  // comes from one of its ancestors.
  take(O::UseTopBorder, [&] { info.SetTopBorder(AInfo.TopBorder()); });
  take(O::UseBottomBorder, [&] { info.SetBottomBorder(AInfo.BottomBorder()); });
  take(O::UseLeftBorder, [&] { info.SetLeftBorder(AInfo.LeftBorder()); });
  take(O::UseRightBorder, [&] { info.SetRightBorder(AInfo.RightBorder()); });
}
