#include "richedit/model/tables/TableConditionalStyle.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A change of any part of a table style may reformat every table of the document.
void ConditionalStyleReportsWholeDocument(TdxIndexBasedObject<>* ASender,
                                          TdxObtainAffectedRangeEventArgs& AArgs) {
  AArgs.SetStart(0);
  AArgs.SetEnd(INT32_MAX);
  // Band sizes, the look and the parts decide the rows' and cells' types: every table looks again.
  if (ASender != nullptr && ASender->DocumentModelPart() != nullptr)
    ResetAllTablesCachedFormatting(ASender->DocumentModelPart()->DocumentModel());
}

template <typename T>
T* ConditionalStyleSubscribed(std::unique_ptr<T>& AObject) {
  AObject->OnObtainAffectedRange().Subscribe(ConditionalStyleReportsWholeDocument);
  return AObject.get();
}

}  // namespace

// --- TdxTableConditionalStyle ----------------------------------------------------------------

TdxTableConditionalStyle::TdxTableConditionalStyle(
    TdxTableStyle* AOwner, TdxRichEditConditionalTableStyleFormattingType AConditionType)
    : FConditionType(AConditionType), FOwner(AOwner) {
  if (AOwner == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"owner", nullptr);
}

TdxTableConditionalStyle::~TdxTableConditionalStyle() = default;

TdxCustomDocumentModel* TdxTableConditionalStyle::DocumentModel() const { return FOwner->DocumentModel(); }

TdxCustomPieceTable* TdxTableConditionalStyle::PieceTable() const { return DocumentModel()->MainPart(); }

TdxTableStyle* TdxTableConditionalStyle::Parent() const { return FOwner->Parent(); }

TdxTableProperties* TdxTableConditionalStyle::TableProperties() const {
  if (IsWholeTable()) return FOwner->TableProperties();
  if (!FTableProperties) {
    FTableProperties = std::make_unique<TdxTableProperties>(PieceTable());
    ConditionalStyleSubscribed(FTableProperties);
  }
  return FTableProperties.get();
}

TdxTableRowProperties* TdxTableConditionalStyle::TableRowProperties() const {
  if (!FTableRowProperties) {
    FTableRowProperties = std::make_unique<TdxTableRowProperties>(PieceTable());
    ConditionalStyleSubscribed(FTableRowProperties);
  }
  return FTableRowProperties.get();
}

TdxTableCellProperties* TdxTableConditionalStyle::TableCellProperties() const {
  if (IsWholeTable()) return FOwner->TableCellProperties();
  if (!FTableCellProperties) {
    FTableCellProperties =
        std::make_unique<TdxTableCellProperties>(PieceTable(), const_cast<TdxTableConditionalStyle*>(this));
    ConditionalStyleSubscribed(FTableCellProperties);
  }
  return FTableCellProperties.get();
}

TdxCharacterProperties* TdxTableConditionalStyle::CharacterProperties() const {
  if (IsWholeTable()) return FOwner->CharacterProperties();
  if (!FCharacterProperties) {
    FCharacterProperties =
        std::make_unique<TdxCharacterProperties>(const_cast<TdxTableConditionalStyle*>(this));
    ConditionalStyleSubscribed(FCharacterProperties);
  }
  return FCharacterProperties.get();
}

TdxParagraphProperties* TdxTableConditionalStyle::ParagraphProperties() const {
  if (IsWholeTable()) return FOwner->ParagraphProperties();
  if (!FParagraphProperties) {
    FParagraphProperties =
        std::make_unique<TdxParagraphProperties>(const_cast<TdxTableConditionalStyle*>(this));
    ConditionalStyleSubscribed(FParagraphProperties);
  }
  return FParagraphProperties.get();
}

TdxTabProperties* TdxTableConditionalStyle::Tabs() const {
  if (!FTabs) {
    FTabs = std::make_unique<TdxTabProperties>(const_cast<TdxTableConditionalStyle*>(this));
    ConditionalStyleSubscribed(FTabs);
  }
  return FTabs.get();
}

const TdxTableProperties* TdxTableConditionalStyle::PeekTableProperties() const {
  return IsWholeTable() ? FOwner->PeekTableProperties() : FTableProperties.get();
}

const TdxTableCellProperties* TdxTableConditionalStyle::PeekTableCellProperties() const {
  return IsWholeTable() ? FOwner->PeekTableCellProperties() : FTableCellProperties.get();
}

const TdxCharacterProperties* TdxTableConditionalStyle::PeekCharacterProperties() const {
  return IsWholeTable() ? FOwner->CharacterProperties() : FCharacterProperties.get();
}

const TdxParagraphProperties* TdxTableConditionalStyle::PeekParagraphProperties() const {
  return IsWholeTable() ? FOwner->ParagraphProperties() : FParagraphProperties.get();
}

TdxTableProperties* TdxTableConditionalStyle::GetTableProperties(int32_t AMask) const {
  return FTableProperties && FTableProperties->GetUse(AMask) ? FTableProperties.get() : nullptr;
}

TdxTableRowProperties* TdxTableConditionalStyle::GetTableRowProperties(int32_t AMask) const {
  return FTableRowProperties && FTableRowProperties->GetUse(AMask) ? FTableRowProperties.get() : nullptr;
}

TdxTableCellProperties* TdxTableConditionalStyle::GetTableCellProperties(int32_t AMask) const {
  return FTableCellProperties && FTableCellProperties->GetUse(AMask) ? FTableCellProperties.get() : nullptr;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableConditionalStyle::GetMergedCharacterProperties() const {
  auto result = std::make_unique<TdxMergedCharacterProperties>();
  if (const TdxCharacterProperties* own = PeekCharacterProperties()) result->Merge(*own);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedCharacterProperties(FConditionType));
  return result;
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableConditionalStyle::GetMergedParagraphProperties() const {
  auto result = std::make_unique<TdxMergedParagraphProperties>();
  if (const TdxParagraphProperties* own = PeekParagraphProperties()) result->Merge(*own);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedParagraphProperties(FConditionType));
  return result;
}

std::unique_ptr<TdxMergedTableProperties> TdxTableConditionalStyle::GetMergedTableProperties() const {
  auto result = std::make_unique<TdxMergedTableProperties>();
  if (const TdxTableProperties* own = PeekTableProperties()) result->Merge(*own);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableProperties());
  return result;
}

std::unique_ptr<TdxMergedTableRowProperties> TdxTableConditionalStyle::GetMergedTableRowProperties() const {
  auto result = std::make_unique<TdxMergedTableRowProperties>();
  if (FTableRowProperties) result->Merge(*FTableRowProperties);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableRowProperties(FConditionType));
  return result;
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableConditionalStyle::GetMergedTableCellProperties() const {
  auto result = std::make_unique<TdxMergedTableCellProperties>();
  if (const TdxTableCellProperties* own = PeekTableCellProperties()) result->Merge(*own);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableCellProperties(FConditionType));
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties>
TdxTableConditionalStyle::GetMergedWithDefaultCharacterProperties() const {
  auto result = std::make_unique<TdxMergedCharacterProperties>();
  if (const TdxCharacterProperties* own = PeekCharacterProperties()) result->Merge(*own);
  if (TdxCharacterProperties* defaults = StylesContainerOf(DocumentModel()).DefaultCharacterProperties())
    result->Merge(*defaults);
  return result;
}

std::unique_ptr<TdxMergedParagraphProperties>
TdxTableConditionalStyle::GetMergedWithDefaultParagraphProperties() const {
  auto result = std::make_unique<TdxMergedParagraphProperties>();
  if (const TdxParagraphProperties* own = PeekParagraphProperties()) result->Merge(*own);
  if (TdxParagraphProperties* defaults = StylesContainerOf(DocumentModel()).DefaultParagraphProperties())
    result->Merge(*defaults);
  return result;
}

void TdxTableConditionalStyle::CopyFrom(const TdxTableConditionalStyle& ACondition) {
  if (&ACondition == this) return;
  if (const TdxTableProperties* source = ACondition.PeekTableProperties())
    TableProperties()->CopyFrom(*source);
  if (ACondition.FTableRowProperties) TableRowProperties()->CopyFrom(*ACondition.FTableRowProperties);
  if (const TdxTableCellProperties* source = ACondition.PeekTableCellProperties())
    TableCellProperties()->CopyFrom(*source);
  const bool sameDocument = ACondition.DocumentModel() == DocumentModel();
  if (const TdxParagraphProperties* source = ACondition.PeekParagraphProperties()) {
    if (sameDocument)
      ParagraphProperties()->CopyFrom(*source);
    else
      ParagraphProperties()->CopyFrom(source->Info());
  }
  if (const TdxCharacterProperties* source = ACondition.PeekCharacterProperties()) {
    if (sameDocument)
      CharacterProperties()->CopyFrom(*source);
    else
      CharacterProperties()->CopyFrom(source->Info());
  }
  if (ACondition.FTabs) Tabs()->SetTabs(ACondition.FTabs->Info());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTableConditionalStyle::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), ParagraphProperties());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTableConditionalStyle::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), CharacterProperties());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTableConditionalStyle::CreateCellPropertiesChangedHistoryItem(TdxTableCellProperties* AProperties) {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), AProperties);
}

void TdxTableConditionalStyle::OnParagraphPropertiesChanged() {
  DocumentModel()->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Paragraph);
}

void TdxTableConditionalStyle::OnCharacterPropertiesChanged() {
  DocumentModel()->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Character);
}

// --- TdxTableConditionalStyleProperties ------------------------------------------------------

TdxTableConditionalStyleProperties::TdxTableConditionalStyleProperties(TdxTableStyle* AOwner)
    : FOwner(AOwner) {}

TdxTableConditionalStyleProperties::~TdxTableConditionalStyleProperties() = default;

TdxCustomDocumentModel* TdxTableConditionalStyleProperties::DocumentModel() const {
  return FOwner->DocumentModel();
}

std::unique_ptr<TdxTableConditionalStyle> TdxTableConditionalStyleProperties::SwapCore(
    TdxRichEditConditionalTableStyleFormattingType ACondition,
    std::unique_ptr<TdxTableConditionalStyle> AStyle) {
  std::unique_ptr<TdxTableConditionalStyle> previous = std::move(FItems[static_cast<size_t>(ACondition)]);
  FItems[static_cast<size_t>(ACondition)] = std::move(AStyle);
  // Which parts exist decides the rows' and cells' types: every table must look again.
  ResetAllTablesCachedFormatting(DocumentModel());
  return previous;
}

void TdxTableConditionalStyleProperties::ReplaceUndoable(
    TdxRichEditConditionalTableStyleFormattingType ACondition,
    std::unique_ptr<TdxTableConditionalStyle> AStyle) {
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxChangeTableConditionalStyleHistoryItem>(this, ACondition, std::move(AStyle)));
  });
}

void TdxTableConditionalStyleProperties::AddStyle(std::unique_ptr<TdxTableConditionalStyle> AStyle) {
  if (!AStyle) TdxRichEditExceptions::RaiseInvalidObjectValue(u"style", nullptr);
  if (AStyle->Owner() != FOwner) TdxRichEditExceptions::RaiseInternalError();
  const TdxRichEditConditionalTableStyleFormattingType type = AStyle->ConditionType();
  if (AStyle.get() == GetItem(type)) {
    AStyle.release();  // already stored here: the slot owns it
    return;
  }
  TdxCustomDocumentModel* model = DocumentModel();
  TdxHistoryTransaction::Run(model->History(), [&] {
    ReplaceUndoable(type, std::move(AStyle));
    using T = TdxRichEditConditionalTableStyleFormattingType;
    TdxTableProperties* ownerProperties = FOwner->TableProperties();
    if ((type == T::EvenColumnBanding || type == T::OddColumnBanding) &&
        !ownerProperties->UseTableStyleColBandSize())
      ownerProperties->SetTableStyleColBandSize(1);
    if ((type == T::EvenRowBanding || type == T::OddRowBanding) &&
        !ownerProperties->UseTableStyleRowBandSize())
      ownerProperties->SetTableStyleRowBandSize(1);
  });
}

void TdxTableConditionalStyleProperties::RemoveStyle(
    TdxRichEditConditionalTableStyleFormattingType ACondition) {
  if (GetItem(ACondition) == nullptr) return;
  ReplaceUndoable(ACondition, nullptr);
}

TdxTableConditionalStyle* TdxTableConditionalStyleProperties::GetStyleSafe(
    TdxRichEditConditionalTableStyleFormattingType ACondition) {
  if (TdxTableConditionalStyle* existing = GetItem(ACondition)) return existing;
  ReplaceUndoable(ACondition, std::make_unique<TdxTableConditionalStyle>(FOwner, ACondition));
  return GetItem(ACondition);
}

void TdxTableConditionalStyleProperties::CopyFrom(
    const TdxTableConditionalStyleProperties& AConditionalProperties) {
  if (&AConditionalProperties == this) return;
  TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
    for (int32_t i = 0; i < TypeCount; ++i) {
      const auto type = static_cast<TdxRichEditConditionalTableStyleFormattingType>(i);
      if (const TdxTableConditionalStyle* source = AConditionalProperties.GetItem(type))
        GetStyleSafe(type)->CopyFrom(*source);
      else
        RemoveStyle(type);
    }
  });
}

bool TdxTableConditionalStyleProperties::HasNonNullStyle() const {
  for (const auto& item : FItems)
    if (item) return true;
  return false;
}

void TdxTableConditionalStyleProperties::ForEachStyle(
    const std::function<void(TdxTableConditionalStyle*)>& AAction) const {
  for (const auto& item : FItems) AAction(item.get());
}

// --- TdxChangeTableConditionalStyleHistoryItem -----------------------------------------------

TdxChangeTableConditionalStyleHistoryItem::TdxChangeTableConditionalStyleHistoryItem(
    TdxTableConditionalStyleProperties* AOwner, TdxRichEditConditionalTableStyleFormattingType ACondition,
    std::unique_ptr<TdxTableConditionalStyle> AStyle)
    : TdxHistoryItem(AOwner->DocumentModel()->MainPart()),
      FOwner(AOwner),
      FCondition(ACondition),
      FStyle(std::move(AStyle)) {}

void TdxChangeTableConditionalStyleHistoryItem::Swap() {
  FStyle = FOwner->SwapCore(FCondition, std::move(FStyle));
  FOwner->Owner()->NotifyStyleChangedUnlessLocked();
}
