#include "richedit/model/tables/TableStyle.h"

#include <array>
#include <typeinfo>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TdxTableStyleCondition = TdxRichEditConditionalTableStyleFormattingType;

// A change of a table style's properties may reformat every table of the document.
void TableStyleReportsWholeDocument(TdxIndexBasedObject<>* ASender, TdxObtainAffectedRangeEventArgs& AArgs) {
  AArgs.SetStart(0);
  AArgs.SetEnd(INT32_MAX);
  // Band sizes, the look and the parts decide the rows' and cells' types: every table looks again.
  if (ASender != nullptr && ASender->DocumentModelPart() != nullptr)
    ResetAllTablesCachedFormatting(ASender->DocumentModelPart()->DocumentModel());
}

// Which band of candidates a part belongs to; the border lookup treats each band its own way.
enum class TdxTableStyleCandidateKind : uint8_t { Corner, Row, Column, RowBand, WholeTable };

struct TdxTableStyleCandidate {
  TdxTableStyleCondition Type;
  TdxTableStyleCandidateKind Kind;
};

// The parts that may apply to a cell, in the order they take precedence: corner, row, column,
// row band, whole table.
struct TdxTableStyleCandidates {
  std::array<TdxTableStyleCandidate, 5> Items{};
  int32_t Count = 0;
  void Add(TdxTableStyleCondition AType, TdxTableStyleCandidateKind AKind) {
    Items[Count++] = {AType, AKind};
  }
  const TdxTableStyleCandidate* begin() const { return Items.data(); }
  const TdxTableStyleCandidate* end() const { return Items.data() + Count; }
};

TdxTableStyleCandidates TableStyleCandidatesFor(TdxConditionalRowType ARowType,
                                                TdxConditionalColumnType AColumnType) {
  using R = TdxConditionalRowType;
  using C = TdxConditionalColumnType;
  using K = TdxTableStyleCandidateKind;
  TdxTableStyleCandidates result;
  const bool firstColumn = AColumnType == C::FirstColumn;
  const bool lastColumn = AColumnType == C::LastColumn;
  if (firstColumn || lastColumn) {
    if (ARowType == R::FirstRow)
      result.Add(firstColumn ? TdxTableStyleCondition::TopLeftCell : TdxTableStyleCondition::TopRightCell,
                 K::Corner);
    else if (ARowType == R::LastRow)
      result.Add(
          firstColumn ? TdxTableStyleCondition::BottomLeftCell : TdxTableStyleCondition::BottomRightCell,
          K::Corner);
  }
  if (ARowType == R::FirstRow) result.Add(TdxTableStyleCondition::FirstRow, K::Row);
  if (ARowType == R::LastRow) result.Add(TdxTableStyleCondition::LastRow, K::Row);
  switch (AColumnType) {
    case C::FirstColumn:
      result.Add(TdxTableStyleCondition::FirstColumn, K::Column);
      break;
    case C::LastColumn:
      result.Add(TdxTableStyleCondition::LastColumn, K::Column);
      break;
    case C::EvenColumnBand:
      result.Add(TdxTableStyleCondition::EvenColumnBanding, K::Column);
      break;
    case C::OddColumnBand:
      result.Add(TdxTableStyleCondition::OddColumnBanding, K::Column);
      break;
    default:
      break;
  }
  if (ARowType == R::EvenRowBand) result.Add(TdxTableStyleCondition::EvenRowBanding, K::RowBand);
  if (ARowType == R::OddRowBand) result.Add(TdxTableStyleCondition::OddRowBanding, K::RowBand);
  result.Add(TdxTableStyleCondition::WholeTable, K::WholeTable);
  return result;
}

template <typename TMerged>
void TableStyleMergeWhenPresent(TMerged& AResult, const TdxTableProperties* AProperties) {
  if (AProperties != nullptr) AResult.Merge(*AProperties);
}

}  // namespace

IdxTableStylesContainer& TableStylesContainerOf(TdxCustomDocumentModel* ADocumentModel) {
  // The exact class is tried first: the cross cast walks the class tree, and the table formatting
  // asks for the container at every property of every cell it reads.
  if (ADocumentModel != nullptr && typeid(*ADocumentModel) == typeid(TdxDocumentModel))
    return *static_cast<TdxDocumentModel*>(ADocumentModel);
  auto* container = dynamic_cast<IdxTableStylesContainer*>(ADocumentModel);
  if (container == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *container;
}

// --- TdxTableStyle ---------------------------------------------------------------------------

TdxTableStyle::TdxTableStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                             TdxTableStyle* AParent)
    : TdxParagraphPropertiesBasedStyle(ADocumentModel, AStyleName, AParent) {
  FCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
  FCharacterProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  TdxParagraphPropertiesBasedStyle::ParagraphProperties()->OnObtainAffectedRange().Subscribe(
      TableStyleReportsWholeDocument);
}

TdxTableStyle::~TdxTableStyle() {
  // The parts refer to this style's objects: they go first.
  FConditionalStyleProperties.reset();
  FTableCellProperties.reset();
  FTableRowProperties.reset();
  FTableProperties.reset();
  FCharacterProperties.reset();
}

TdxTableProperties* TdxTableStyle::TableProperties() const {
  if (!FTableProperties) {
    FTableProperties = std::make_unique<TdxTableProperties>(GetMainPieceTable());
    FTableProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  }
  return FTableProperties.get();
}

TdxTableRowProperties* TdxTableStyle::TableRowProperties() const {
  if (!FTableRowProperties) {
    FTableRowProperties = std::make_unique<TdxTableRowProperties>(GetMainPieceTable());
    FTableRowProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  }
  return FTableRowProperties.get();
}

TdxTableCellProperties* TdxTableStyle::TableCellProperties() const {
  if (!FTableCellProperties) {
    FTableCellProperties =
        std::make_unique<TdxTableCellProperties>(GetMainPieceTable(), const_cast<TdxTableStyle*>(this));
    FTableCellProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  }
  return FTableCellProperties.get();
}

TdxTableConditionalStyleProperties* TdxTableStyle::ConditionalStyleProperties() const {
  if (!FConditionalStyleProperties)
    FConditionalStyleProperties =
        std::make_unique<TdxTableConditionalStyleProperties>(const_cast<TdxTableStyle*>(this));
  return FConditionalStyleProperties.get();
}

TdxTableConditionalStyle* TdxTableStyle::GetConditionalStyle(TdxConditionType AType) const {
  return FConditionalStyleProperties ? FConditionalStyleProperties->GetItem(AType) : nullptr;
}

bool TdxTableStyle::HasConditionalStyleProperties() const {
  return FConditionalStyleProperties && FConditionalStyleProperties->HasNonNullStyle();
}

bool TdxTableStyle::HasRowBandingStyleProperties() const {
  return GetConditionalStyle(TdxConditionType::OddRowBanding) != nullptr ||
         GetConditionalStyle(TdxConditionType::EvenRowBanding) != nullptr;
}

bool TdxTableStyle::HasColumnBandingStyleProperties() const {
  return GetConditionalStyle(TdxConditionType::OddColumnBanding) != nullptr ||
         GetConditionalStyle(TdxConditionType::EvenColumnBanding) != nullptr;
}

void TdxTableStyle::CheckLive() const {
  if (Deleted()) TdxRichEditExceptions::RaiseInternalError();
}

// --- Choosing the parts -----------------------------------------------------------------------

TdxTableConditionalStyle* TdxTableStyle::TryGetConditionalStyle(TdxConditionType AType,
                                                                const TdxMaskPredicate& APredicate) const {
  // A part that does not set what is asked gives way, so that a first-row part that sets only
  // the font keeps the whole table's borders and shading.
  for (const TdxTableStyle* style = this; style != nullptr; style = style->Parent()) {
    TdxTableConditionalStyle* candidate = style->GetConditionalStyle(AType);
    if (candidate != nullptr && APredicate(*candidate)) return candidate;
  }
  return nullptr;
}

TdxTableConditionalStyle* TdxTableStyle::TryGetConditionalStyle(TdxConditionType AType, int32_t AMask) const {
  return TryGetConditionalStyle(AType, [AMask](const TdxTableConditionalStyle& ACandidate) {
    const TdxTableProperties* properties = ACandidate.PeekTableProperties();
    return properties != nullptr && properties->GetUse(AMask);
  });
}

TdxTableConditionalStyle* TdxTableStyle::GetConditionalPropertiesSource(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType,
    const TdxMaskPredicate& APredicate) const {
  // The chain is searched also from a style that has no parts of its own: its parent's parts
  // still apply to the tables that use it.
  for (const TdxTableStyleCandidate& candidate : TableStyleCandidatesFor(ARowType, AColumnType))
    if (TdxTableConditionalStyle* found = TryGetConditionalStyle(candidate.Type, APredicate)) return found;
  return nullptr;
}

TdxTableConditionalStyle* TdxTableStyle::GetConditionalPropertiesSource(TdxConditionalRowType ARowType,
                                                                        TdxConditionalColumnType AColumnType,
                                                                        bool& AInsideBorder,
                                                                        bool AIsBorderCell,
                                                                        int32_t AMask) const {
  AInsideBorder = !AIsBorderCell;
  const int32_t topOrBottom =
      TdxTablePropertiesOptions::MaskUseTopBorder | TdxTablePropertiesOptions::MaskUseBottomBorder;
  const int32_t leftOrRight =
      TdxTablePropertiesOptions::MaskUseLeftBorder | TdxTablePropertiesOptions::MaskUseRightBorder;
  const bool rowEdge = AIsBorderCell || (AMask & topOrBottom) != 0;
  const bool columnEdge = AIsBorderCell || (AMask & leftOrRight) != 0;
  const int32_t rowMask = TdxTablePropertiesOptions::OuterOrInside(AMask, rowEdge);
  const int32_t columnMask = TdxTablePropertiesOptions::OuterOrInside(AMask, columnEdge);
  for (const TdxTableStyleCandidate& candidate : TableStyleCandidatesFor(ARowType, AColumnType)) {
    switch (candidate.Kind) {
      case TdxTableStyleCandidateKind::Corner:
        if (TdxTableConditionalStyle* found = TryGetConditionalStyle(candidate.Type, AMask)) {
          AInsideBorder = false;
          return found;
        }
        break;
      case TdxTableStyleCandidateKind::Row:
      case TdxTableStyleCandidateKind::RowBand:
        if (TdxTableConditionalStyle* found = TryGetConditionalStyle(candidate.Type, rowMask)) {
          AInsideBorder = !rowEdge;
          return found;
        }
        break;
      case TdxTableStyleCandidateKind::Column:
        if (TdxTableConditionalStyle* found = TryGetConditionalStyle(candidate.Type, columnMask)) {
          AInsideBorder = !columnEdge;
          return found;
        }
        break;
      case TdxTableStyleCandidateKind::WholeTable:
        return TryGetConditionalStyle(candidate.Type,
                                      TdxTablePropertiesOptions::OuterOrInside(AMask, AIsBorderCell));
    }
  }
  return nullptr;
}

void TdxTableStyle::MergeConditionalProperties(TdxMergedCharacterProperties& AProperties,
                                               TdxConditionalRowType ARowType,
                                               TdxConditionalColumnType AColumnType) const {
  for (const TdxTableStyleCandidate& candidate : TableStyleCandidatesFor(ARowType, AColumnType)) {
    const TdxTableConditionalStyle* style = GetConditionalStyle(candidate.Type);
    if (style == nullptr) continue;
    if (const TdxCharacterProperties* properties = style->PeekCharacterProperties())
      AProperties.Merge(*properties);
  }
}

TdxRichEditConditionalTableStyleFormattingTypes TdxTableStyle::GetConditionalPropertiesMask(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  TdxRichEditConditionalTableStyleFormattingTypes result;
  for (const TdxTableStyleCandidate& candidate : TableStyleCandidatesFor(ARowType, AColumnType))
    if (GetConditionalStyle(candidate.Type) != nullptr) result.Include(candidate.Type);
  return result;
}

bool TdxTableStyle::HasRowStyle(TdxConditionalRowType ARowType) const {
  const bool firstOrLast =
      ARowType == TdxConditionalRowType::FirstRow || ARowType == TdxConditionalRowType::LastRow;
  if (!FConditionalStyleProperties || !firstOrLast)
    return Parent() != nullptr && Parent()->HasRowStyle(ARowType);
  if (ARowType == TdxConditionalRowType::FirstRow)
    return GetConditionalStyle(TdxConditionType::FirstRow) ||
           GetConditionalStyle(TdxConditionType::TopLeftCell) ||
           GetConditionalStyle(TdxConditionType::TopRightCell);
  return GetConditionalStyle(TdxConditionType::LastRow) ||
         GetConditionalStyle(TdxConditionType::BottomLeftCell) ||
         GetConditionalStyle(TdxConditionType::BottomRightCell);
}

bool TdxTableStyle::HasColumnStyle(TdxConditionalColumnType AColumnType) const {
  const bool firstOrLast = AColumnType == TdxConditionalColumnType::FirstColumn ||
                           AColumnType == TdxConditionalColumnType::LastColumn;
  if (!FConditionalStyleProperties || !firstOrLast)
    return Parent() != nullptr && Parent()->HasColumnStyle(AColumnType);
  if (AColumnType == TdxConditionalColumnType::FirstColumn)
    return GetConditionalStyle(TdxConditionType::FirstColumn) ||
           GetConditionalStyle(TdxConditionType::TopLeftCell) ||
           GetConditionalStyle(TdxConditionType::BottomLeftCell);
  return GetConditionalStyle(TdxConditionType::LastColumn) ||
         GetConditionalStyle(TdxConditionType::TopRightCell) ||
         GetConditionalStyle(TdxConditionType::BottomRightCell);
}

void TdxTableStyle::VisitConditionalStyles(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType,
    const std::function<void(const TdxTableConditionalStyle&)>& AVisit) const {
  GetConditionalPropertiesSource(ARowType, AColumnType,
                                 [&AVisit](const TdxTableConditionalStyle& ACandidate) {
                                   AVisit(ACandidate);
                                   return false;
                                 });
}

// --- Lookups ----------------------------------------------------------------------------------

TdxTableProperties* TdxTableStyle::GetTableProperties(int32_t AMask, TdxConditionalRowType ARowType,
                                                      bool& AInsideBorder, bool AIsBorderCell,
                                                      TdxConditionalColumnType AColumnType) const {
  CheckLive();
  if (TdxTableConditionalStyle* source =
          GetConditionalPropertiesSource(ARowType, AColumnType, AInsideBorder, AIsBorderCell, AMask))
    return source->TableProperties();
  AInsideBorder = !AIsBorderCell;
  if (FTableProperties &&
      FTableProperties->GetUse(TdxTablePropertiesOptions::OuterOrInside(AMask, AIsBorderCell)))
    return FTableProperties.get();
  return Parent() != nullptr
             ? Parent()->GetTableProperties(AMask, ARowType, AInsideBorder, AIsBorderCell, AColumnType)
             : nullptr;
}

TdxTableProperties* TdxTableStyle::GetTableProperties(int32_t AMask, TdxConditionalRowType ARowType,
                                                      TdxConditionalColumnType AColumnType) const {
  bool insideBorder = false;
  return GetTableProperties(AMask, ARowType, insideBorder, true, AColumnType);
}

TdxTableRowProperties* TdxTableStyle::GetTableRowProperties(int32_t AMask,
                                                            TdxConditionalRowType ARowType) const {
  CheckLive();
  if (TdxTableConditionalStyle* source = GetConditionalPropertiesSource(
          ARowType, TdxConditionalColumnType::Normal, [AMask](const TdxTableConditionalStyle& ACandidate) {
            const TdxTableRowProperties* p = ACandidate.PeekTableRowProperties();
            return p != nullptr && p->GetUse(AMask);
          }))
    return source->TableRowProperties();
  if (FTableRowProperties && FTableRowProperties->GetUse(AMask)) return FTableRowProperties.get();
  return Parent() != nullptr ? Parent()->GetTableRowProperties(AMask, ARowType) : nullptr;
}

TdxTableCellProperties* TdxTableStyle::GetTableCellProperties(int32_t AMask, TdxConditionalRowType ARowType,
                                                              TdxConditionalColumnType AColumnType) const {
  CheckLive();
  if (TdxTableConditionalStyle* source = GetConditionalPropertiesSource(
          ARowType, AColumnType, [AMask](const TdxTableConditionalStyle& ACandidate) {
            const TdxTableCellProperties* p = ACandidate.PeekTableCellProperties();
            return p != nullptr && p->GetUse(AMask);
          }))
    return source->TableCellProperties();
  if (FTableCellProperties && FTableCellProperties->GetUse(AMask)) return FTableCellProperties.get();
  return Parent() != nullptr ? Parent()->GetTableCellProperties(AMask, ARowType, AColumnType) : nullptr;
}

TdxCharacterProperties* TdxTableStyle::GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask,
                                                              TdxConditionalRowType ARowType,
                                                              TdxConditionalColumnType AColumnType) const {
  CheckLive();
  if (TdxTableConditionalStyle* source = GetConditionalPropertiesSource(
          ARowType, AColumnType, [AMask](const TdxTableConditionalStyle& ACandidate) {
            const TdxCharacterProperties* p = ACandidate.PeekCharacterProperties();
            return p != nullptr && p->UseVal(AMask);
          }))
    return source->CharacterProperties();
  if (FCharacterProperties->UseVal(AMask)) return FCharacterProperties.get();
  return Parent() != nullptr ? Parent()->GetCharacterProperties(AMask, ARowType, AColumnType) : nullptr;
}

TdxParagraphProperties* TdxTableStyle::GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask,
                                                              TdxConditionalRowType ARowType,
                                                              TdxConditionalColumnType AColumnType) const {
  CheckLive();
  if (TdxTableConditionalStyle* source = GetConditionalPropertiesSource(
          ARowType, AColumnType, [AMask](const TdxTableConditionalStyle& ACandidate) {
            const TdxParagraphProperties* p = ACandidate.PeekParagraphProperties();
            return p != nullptr && p->UseVal(AMask);
          }))
    return source->ParagraphProperties();
  if (ParagraphProperties()->UseVal(AMask)) return ParagraphProperties();
  return Parent() != nullptr ? Parent()->GetParagraphProperties(AMask, ARowType, AColumnType) : nullptr;
}

// --- Merges -----------------------------------------------------------------------------------

std::unique_ptr<TdxMergedTableProperties> TdxTableStyle::GetMergedTableProperties() const {
  CheckLive();
  auto result = std::make_unique<TdxMergedTableProperties>();
  TableStyleMergeWhenPresent(*result, FTableProperties.get());
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableProperties());
  return result;
}

std::unique_ptr<TdxMergedTableRowProperties> TdxTableStyle::GetMergedTableRowProperties(
    TdxConditionalRowType ARowType) const {
  CheckLive();
  auto result = std::make_unique<TdxMergedTableRowProperties>();
  if (FTableRowProperties) result->Merge(*FTableRowProperties);
  VisitConditionalStyles(ARowType, TdxConditionalColumnType::Normal,
                         [&](const TdxTableConditionalStyle& AStyle) {
                           if (const TdxTableRowProperties* p = AStyle.PeekTableRowProperties())
                             result->Merge(*p);
                         });
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableRowProperties(ARowType));
  return result;
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableStyle::GetMergedTableCellProperties(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  CheckLive();
  auto result = std::make_unique<TdxMergedTableCellProperties>();
  if (FTableCellProperties) result->Merge(*FTableCellProperties);
  VisitConditionalStyles(ARowType, AColumnType, [&](const TdxTableConditionalStyle& AStyle) {
    if (const TdxTableCellProperties* p = AStyle.PeekTableCellProperties()) result->Merge(*p);
  });
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableCellProperties(ARowType, AColumnType));
  return result;
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableStyle::GetMergedParagraphProperties(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  CheckLive();
  auto result = std::make_unique<TdxMergedParagraphProperties>();
  VisitConditionalStyles(ARowType, AColumnType, [&](const TdxTableConditionalStyle& AStyle) {
    if (const TdxParagraphProperties* p = AStyle.PeekParagraphProperties()) result->Merge(*p);
  });
  result->Merge(*ParagraphProperties());
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedParagraphProperties(ARowType, AColumnType));
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableStyle::GetMergedCharacterProperties(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  CheckLive();
  auto result = std::make_unique<TdxMergedCharacterProperties>();
  MergeConditionalProperties(*result, ARowType, AColumnType);
  result->Merge(*FCharacterProperties);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedCharacterProperties(ARowType, AColumnType));
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableStyle::GetMergedWithDefaultCharacterProperties(
    TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  CheckLive();
  auto result = std::make_unique<TdxMergedCharacterProperties>();
  MergeConditionalProperties(*result, ARowType, AColumnType);
  result->Merge(*FCharacterProperties);
  if (TdxCharacterProperties* defaults = Container()->DefaultCharacterProperties()) result->Merge(*defaults);
  return result;
}

std::unique_ptr<TdxMergedTableProperties> TdxTableStyle::GetMergedWithDefaultTableProperties() const {
  std::unique_ptr<TdxMergedTableProperties> result = GetMergedTableProperties();
  result->Merge(*TableStylesContainerOf(DocumentModel()).DefaultTableProperties());
  return result;
}

std::unique_ptr<TdxMergedTableRowProperties> TdxTableStyle::GetMergedWithDefaultTableRowProperties() const {
  std::unique_ptr<TdxMergedTableRowProperties> result =
      GetMergedTableRowProperties(TdxConditionalRowType::Normal);
  result->Merge(*TableStylesContainerOf(DocumentModel()).DefaultTableRowProperties());
  return result;
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableStyle::GetMergedWithDefaultTableCellProperties() const {
  std::unique_ptr<TdxMergedTableCellProperties> result = GetMergedTableCellProperties();
  result->Merge(*TableStylesContainerOf(DocumentModel()).DefaultTableCellProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableStyle::GetMergedCharacterProperties(
    TdxConditionType AType) const {
  if (const TdxTableConditionalStyle* style = GetConditionalStyle(AType))
    return style->GetMergedCharacterProperties();
  return Parent() != nullptr ? Parent()->GetMergedCharacterProperties(AType)
                             : std::make_unique<TdxMergedCharacterProperties>();
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableStyle::GetMergedParagraphProperties(
    TdxConditionType AType) const {
  if (const TdxTableConditionalStyle* style = GetConditionalStyle(AType))
    return style->GetMergedParagraphProperties();
  return Parent() != nullptr ? Parent()->GetMergedParagraphProperties(AType)
                             : std::make_unique<TdxMergedParagraphProperties>();
}

std::unique_ptr<TdxMergedTableRowProperties> TdxTableStyle::GetMergedTableRowProperties(
    TdxConditionType AType) const {
  if (const TdxTableConditionalStyle* style = GetConditionalStyle(AType))
    return style->GetMergedTableRowProperties();
  return Parent() != nullptr ? Parent()->GetMergedTableRowProperties(AType)
                             : std::make_unique<TdxMergedTableRowProperties>();
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableStyle::GetMergedTableCellProperties(
    TdxConditionType AType) const {
  if (const TdxTableConditionalStyle* style = GetConditionalStyle(AType))
    return style->GetMergedTableCellProperties();
  return Parent() != nullptr ? Parent()->GetMergedTableCellProperties(AType)
                             : std::make_unique<TdxMergedTableCellProperties>();
}

// --- Copying and deleting -----------------------------------------------------------------------

void TdxTableStyle::MergePropertiesWithParent() {
  TdxParagraphPropertiesBasedStyle::MergePropertiesWithParent();
  const TdxTableStyle* parent = Parent();
  if (parent == nullptr) return;
  if (parent->FTableProperties) TableProperties()->Merge(*parent->FTableProperties);
  if (parent->FTableRowProperties) TableRowProperties()->Merge(*parent->FTableRowProperties);
  if (parent->FTableCellProperties) TableCellProperties()->Merge(*parent->FTableCellProperties);
  FCharacterProperties->Merge(*parent->FCharacterProperties);
}

void TdxTableStyle::CopyProperties(const TdxStyleBase& ASource) {
  TdxParagraphPropertiesBasedStyle::CopyProperties(ASource);
  const auto& source = dynamic_cast<const TdxTableStyle&>(ASource);
  ResetAllTablesCachedFormatting(DocumentModel());
  if (source.FTableProperties) TableProperties()->CopyFrom(*source.FTableProperties);
  if (source.FTableRowProperties) TableRowProperties()->CopyFrom(*source.FTableRowProperties);
  if (source.FTableCellProperties) TableCellProperties()->CopyFrom(*source.FTableCellProperties);
  FCharacterProperties->CopyFrom(source.FCharacterProperties->Info());
}

std::unique_ptr<TdxTableStyle> TdxTableStyle::CopyTo(TdxCustomDocumentModel* ATargetModel) const {
  auto result = std::make_unique<TdxTableStyle>(ATargetModel);
  result->SetStyleName(StyleName());
  result->CopyProperties(*this);
  if (HasConditionalStyleProperties())
    result->ConditionalStyleProperties()->CopyFrom(*FConditionalStyleProperties);
  if (Parent() != nullptr) {
    const int32_t parentIndex = Parent()->Copy(ATargetModel);
    result->SetParent(TableStylesContainerOf(ATargetModel).TableStyles()->GetItem(parentIndex));
  }
  ApplyPropertiesDiff(*result);
  return result;
}

int32_t TdxTableStyle::Copy(TdxCustomDocumentModel* ATargetModel) {
  TdxTableStyleCollection* target = TableStylesContainerOf(ATargetModel).TableStyles();
  // A deleted style of the same name is passed over: its properties went to its children when it
  // was deleted, and tables never point at it again.
  const int32_t existing = target->GetLiveStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  return TdxHistoryTransaction::Run(ATargetModel->History(), [&] {
    std::unique_ptr<TdxTableStyle> copy = CopyTo(ATargetModel);
    return target->AddNewStyle(copy.release());
  });
}

void TdxTableStyle::ApplyPropertiesDiff(TdxTableStyle& AStyle) const {
  TdxParagraphProperties::ApplyPropertiesDiff(*AStyle.ParagraphProperties(),
                                              AStyle.GetMergedWithDefaultParagraphProperties()->Info(),
                                              GetMergedWithDefaultParagraphProperties()->Info());
  const auto normalRow = TdxConditionalRowType::Normal;
  const auto normalColumn = TdxConditionalColumnType::Normal;
  TdxCharacterProperties::ApplyPropertiesDiff(
      *AStyle.FCharacterProperties,
      AStyle.GetMergedWithDefaultCharacterProperties(normalRow, normalColumn)->Info(),
      GetMergedWithDefaultCharacterProperties(normalRow, normalColumn)->Info());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTableStyle::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), FCharacterProperties.get());
}

void TdxTableStyle::OnCharacterPropertiesChanged() {
  DocumentModel()->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Character);
  RunInStyleUpdate([this] { NotifyStyleChangedUnlessLocked(); });
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTableStyle::CreateCellPropertiesChangedHistoryItem(
    TdxTableCellProperties* AProperties) {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), AProperties);
}

// --- TdxTableCellStyle -------------------------------------------------------------------------

TdxTableCellStyle::TdxTableCellStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                                     TdxTableCellStyle* AParent)
    : TdxParagraphPropertiesBasedStyle(ADocumentModel, AStyleName, AParent) {
  FCharacterProperties = std::make_unique<TdxCharacterProperties>(this);
  FCharacterProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  ParagraphProperties()->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
}

TdxTableCellStyle::~TdxTableCellStyle() {
  FTableCellProperties.reset();
  FCharacterProperties.reset();
}

TdxTableCellProperties* TdxTableCellStyle::TableCellProperties() const {
  if (!FTableCellProperties) {
    FTableCellProperties =
        std::make_unique<TdxTableCellProperties>(GetMainPieceTable(), const_cast<TdxTableCellStyle*>(this));
    FTableCellProperties->OnObtainAffectedRange().Subscribe(TableStyleReportsWholeDocument);
  }
  return FTableCellProperties.get();
}

void TdxTableCellStyle::CheckLive() const {
  if (Deleted()) TdxRichEditExceptions::RaiseInternalError();
}

TdxTableCellProperties* TdxTableCellStyle::GetTableCellProperties(int32_t AMask) const {
  CheckLive();
  if (FTableCellProperties && FTableCellProperties->GetUse(AMask)) return FTableCellProperties.get();
  return Parent() != nullptr ? Parent()->GetTableCellProperties(AMask) : nullptr;
}

TdxCharacterProperties* TdxTableCellStyle::GetCharacterProperties(
    TdxRichEditUsedCharacterFormattingOption AMask) const {
  CheckLive();
  if (FCharacterProperties->UseVal(AMask)) return FCharacterProperties.get();
  return Parent() != nullptr ? Parent()->GetCharacterProperties(AMask) : nullptr;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableCellStyle::GetMergedCharacterProperties() const {
  CheckLive();
  auto result = std::make_unique<TdxMergedCharacterProperties>(*FCharacterProperties);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedCharacterProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableCellStyle::GetMergedWithDefaultCharacterProperties()
    const {
  CheckLive();
  auto result = std::make_unique<TdxMergedCharacterProperties>(*FCharacterProperties);
  if (TdxCharacterProperties* defaults = Container()->DefaultCharacterProperties()) result->Merge(*defaults);
  return result;
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableCellStyle::GetMergedTableCellProperties() const {
  CheckLive();
  auto result = std::make_unique<TdxMergedTableCellProperties>();
  if (FTableCellProperties) result->Merge(*FTableCellProperties);
  if (Parent() != nullptr) result->Merge(*Parent()->GetMergedTableCellProperties());
  return result;
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableCellStyle::GetMergedWithDefaultTableCellProperties()
    const {
  std::unique_ptr<TdxMergedTableCellProperties> result = GetMergedTableCellProperties();
  result->Merge(*TableStylesContainerOf(DocumentModel()).DefaultTableCellProperties());
  return result;
}

void TdxTableCellStyle::MergePropertiesWithParent() {
  TdxParagraphPropertiesBasedStyle::MergePropertiesWithParent();
  const TdxTableCellStyle* parent = Parent();
  if (parent == nullptr) return;
  if (parent->FTableCellProperties) TableCellProperties()->Merge(*parent->FTableCellProperties);
  FCharacterProperties->Merge(*parent->FCharacterProperties);
}

void TdxTableCellStyle::CopyProperties(const TdxStyleBase& ASource) {
  TdxParagraphPropertiesBasedStyle::CopyProperties(ASource);
  const auto& source = dynamic_cast<const TdxTableCellStyle&>(ASource);
  if (source.FTableCellProperties) TableCellProperties()->CopyFrom(*source.FTableCellProperties);
  FCharacterProperties->CopyFrom(source.FCharacterProperties->Info());
}

std::unique_ptr<TdxTableCellStyle> TdxTableCellStyle::CopyTo(TdxCustomDocumentModel* ATargetModel) const {
  auto result = std::make_unique<TdxTableCellStyle>(ATargetModel);
  result->CopyProperties(*this);
  result->SetStyleName(StyleName());
  if (Parent() != nullptr) {
    const int32_t parentIndex = Parent()->Copy(ATargetModel);
    result->SetParent(TableStylesContainerOf(ATargetModel).TableCellStyles()->GetItem(parentIndex));
  }
  TdxParagraphProperties::ApplyPropertiesDiff(*result->ParagraphProperties(),
                                              result->GetMergedWithDefaultParagraphProperties()->Info(),
                                              GetMergedWithDefaultParagraphProperties()->Info());
  TdxCharacterProperties::ApplyPropertiesDiff(*result->FCharacterProperties,
                                              result->GetMergedWithDefaultCharacterProperties()->Info(),
                                              GetMergedWithDefaultCharacterProperties()->Info());
  return result;
}

int32_t TdxTableCellStyle::Copy(TdxCustomDocumentModel* ATargetModel) {
  TdxTableCellStyleCollection* target = TableStylesContainerOf(ATargetModel).TableCellStyles();
  const int32_t existing = target->GetLiveStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  return TdxHistoryTransaction::Run(ATargetModel->History(), [&] {
    std::unique_ptr<TdxTableCellStyle> copy = CopyTo(ATargetModel);
    return target->AddNewStyle(copy.release());
  });
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTableCellStyle::CreateCharacterPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), FCharacterProperties.get());
}

void TdxTableCellStyle::OnCharacterPropertiesChanged() {
  DocumentModel()->ResetDocumentFormattingCaches(TdxResetFormattingCacheType::Character);
  RunInStyleUpdate([this] { NotifyStyleChangedUnlessLocked(); });
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTableCellStyle::CreateCellPropertiesChangedHistoryItem(
    TdxTableCellProperties* AProperties) {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetMainPieceTable(), AProperties);
}

// --- Collections -------------------------------------------------------------------------------

namespace {

// Left and right margins of 108 twips; the top and bottom ones are marked used at their value.
void SetSimpleStyleMargins(TdxCellMargins& AMargins, const TdxDocumentModelUnitConverter& AConverter) {
  AMargins.Left()->SetType(TdxWidthUnitType::ModelUnits);
  AMargins.Left()->SetValue(AConverter.TwipsToModelUnits(108));
  AMargins.Right()->SetType(TdxWidthUnitType::ModelUnits);
  AMargins.Right()->SetValue(AConverter.TwipsToModelUnits(108));
  AMargins.Top()->SetType(TdxWidthUnitType::ModelUnits);
  AMargins.Top()->SetValue(AMargins.Top()->Value());
  AMargins.Bottom()->SetType(TdxWidthUnitType::ModelUnits);
  AMargins.Bottom()->SetValue(AMargins.Bottom()->Value());
}

void SetSimpleStyleBorders(TdxBordersBase& ABorders, const TdxDocumentModelUnitConverter& AConverter) {
  for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(ABorders.LeftBorder()),
                                static_cast<TdxBorderBase*>(ABorders.RightBorder()),
                                static_cast<TdxBorderBase*>(ABorders.TopBorder()),
                                static_cast<TdxBorderBase*>(ABorders.BottomBorder()),
                                static_cast<TdxBorderBase*>(ABorders.InsideHorizontalBorder()),
                                static_cast<TdxBorderBase*>(ABorders.InsideVerticalBorder())}) {
    border->SetStyle(TdxBorderLineStyle::Single);
    border->SetWidth(AConverter.TwipsToModelUnits(10));
  }
}

// The built-in styles are part of every new document, not an edit of it: nothing is recorded.
template <typename TBody>
void TableStyleRunWithoutHistory(TdxCustomDocumentModel* AModel, TBody&& ABody) {
  TdxDocumentHistory* history = AModel->History();
  if (history == nullptr) {
    ABody();
    return;
  }
  history->DisableHistory();
  platform::TryFinally(ABody, [history] { history->EnableHistory(); });
}

}  // namespace

TdxTableStyleCollection::TdxTableStyleCollection(TdxCustomDocumentModel* ADocumentModel,
                                                 bool AChangeDefaultTableStyle)
    : TdxStyleCollectionBase(ADocumentModel), FChangeDefaultTableStyle(AChangeDefaultTableStyle) {
  TableStyleRunWithoutHistory(ADocumentModel, [this] {
    AddDefaultStyle();
    AppendCore(CreateSimpleTableStyle());
  });
}

std::unique_ptr<TdxStyleBase> TdxTableStyleCollection::CreateDefaultStyle() {
  return CreateDefaultTableStyle(FChangeDefaultTableStyle);
}

std::unique_ptr<TdxTableStyle> TdxTableStyleCollection::CreateDefaultTableStyle(
    bool AChangeDefaultTableStyle) {
  auto style = std::make_unique<TdxTableStyle>(DocumentModel(), DefaultTableStyleName);
  if (AChangeDefaultTableStyle) {
    const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
    TdxCellMargins& margins = *style->TableProperties()->CellMargins();
    SetSimpleStyleMargins(margins, converter);
  }
  return style;
}

std::unique_ptr<TdxTableStyle> TdxTableStyleCollection::CreateSimpleTableStyle() {
  auto style = std::make_unique<TdxTableStyle>(DocumentModel(), TableSimpleStyleName, DefaultItem());
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  SetSimpleStyleMargins(*style->TableProperties()->CellMargins(), converter);
  SetSimpleStyleBorders(*style->TableProperties()->Borders(), converter);
  return style;
}

int32_t TdxTableStyleCollection::GetTableSimpleStyle() const {
  const int32_t index = GetStyleIndexByName(TableSimpleStyleName);
  return index >= 0 && !GetItem(index)->Deleted() ? index : -1;
}

int32_t TdxTableStyleCollection::GetLiveStyleIndexByName(const String& AStyleName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (!GetItem(i)->Deleted() && GetItem(i)->StyleName() == AStyleName) return i;
  return -1;
}

TdxTableCellStyleCollection::TdxTableCellStyleCollection(TdxCustomDocumentModel* ADocumentModel,
                                                         bool AChangeDefaultTableCellStyle)
    : TdxStyleCollectionBase(ADocumentModel), FChangeDefaultTableCellStyle(AChangeDefaultTableCellStyle) {
  TableStyleRunWithoutHistory(ADocumentModel, [this] {
    AddDefaultStyle();
    AppendCore(CreateSimpleTableCellStyle());
  });
}

std::unique_ptr<TdxStyleBase> TdxTableCellStyleCollection::CreateDefaultStyle() {
  return CreateDefaultTableCellStyle(FChangeDefaultTableCellStyle);
}

std::unique_ptr<TdxTableCellStyle> TdxTableCellStyleCollection::CreateDefaultTableCellStyle(bool) {
  // The default cell style carries nothing: cells fall back to the table and its style.
  return std::make_unique<TdxTableCellStyle>(DocumentModel(), DefaultTableCellStyleName);
}

std::unique_ptr<TdxTableCellStyle> TdxTableCellStyleCollection::CreateSimpleTableCellStyle() {
  auto style = std::make_unique<TdxTableCellStyle>(DocumentModel(), TableCellSimpleStyleName, DefaultItem());
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  SetSimpleStyleMargins(*style->TableCellProperties()->CellMargins(), converter);
  SetSimpleStyleBorders(*style->TableCellProperties()->Borders(), converter);
  return style;
}

int32_t TdxTableCellStyleCollection::GetLiveStyleIndexByName(const String& AStyleName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (!GetItem(i)->Deleted() && GetItem(i)->StyleName() == AStyleName) return i;
  return -1;
}

void ResetAllTablesCachedFormatting(TdxCustomDocumentModel* ADocumentModel) {
  if (ADocumentModel == nullptr) return;
  for (TdxCustomPieceTable* part : ADocumentModel->GetPieceTables(true)) {
    auto* pieceTable = dynamic_cast<TdxPieceTable*>(part);
    if (pieceTable == nullptr || pieceTable->Tables() == nullptr) continue;
    pieceTable->Tables()->ForEach([](TdxTable* ATable) {
      // A nested table's paragraphs lie in its parent cell, and the outermost table resets them
      // all: each paragraph once however deep the nesting, not once per enclosing table. A
      // table outside its parent cell's range resets its own.
      const TdxTableCell* parent = ATable->ParentCell();
      if (parent == nullptr || ATable->StartParagraphIndex() < parent->StartParagraphIndex() ||
          ATable->EndParagraphIndex() > parent->EndParagraphIndex()) {
        TdxTableCachedFormattingResetter{ATable}.ResetFromRow(0);
        return;
      }
      for (TdxTableRow* row : *ATable->Rows()) {
        row->ResetConditionalType();
        for (TdxTableCell* cell : *row->Cells()) cell->ResetConditionalType();
      }
    });
  }
}

void TdxTableStyleCollection::RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable,
                                                              TdxStyleBase* AStyle) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(APieceTable);
  const int32_t styleIndex = IndexOf(AStyle);
  if (pieceTable == nullptr || pieceTable->Tables() == nullptr || styleIndex < 0) return;
  pieceTable->Tables()->ForEach([styleIndex](TdxTable* ATable) {
    if (ATable->StyleIndex() == styleIndex) ATable->SetStyleIndex(DefaultItemIndex);
  });
}

void TdxTableCellStyleCollection::RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable,
                                                                  TdxStyleBase* AStyle) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(APieceTable);
  const int32_t styleIndex = IndexOf(AStyle);
  if (pieceTable == nullptr || pieceTable->Tables() == nullptr || styleIndex < 0) return;
  pieceTable->Tables()->ForEach([styleIndex](TdxTable* ATable) {
    ATable->ForEachCell([styleIndex](TdxTableCell* ACell) {
      if (ACell->StyleIndex() == styleIndex) ACell->SetStyleIndex(DefaultItemIndex);
    });
  });
}
