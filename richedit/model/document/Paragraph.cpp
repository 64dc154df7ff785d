#include "richedit/model/document/Paragraph.h"

#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
TdxDocumentModel* FullModelOf(const TdxSimpleParagraph& AParagraph) {
  return dynamic_cast<TdxDocumentModel*>(AParagraph.DocumentModel());
}

// Merges what a paragraph's cell adds to its properties: the cell's own, then its table's, or,
// when a special table style is asked for, that style's for the cell's row and column. AMerged
// reads one kind of merged properties from a cell, a table (for a cell) or a table style (for a
// row and column type).
template <typename TResult, typename TMerged>
void MergeCellProperties(TResult& AResult, const TdxTableCell& ACell, bool AUseSpecialTableStyle,
                         const TdxTableStyle* ATableStyle, TMerged&& AMerged) {
  AResult.Merge(*AMerged(ACell));
  const TdxTable& table = *ACell.Table();
  if (!AUseSpecialTableStyle) {
    AResult.Merge(*AMerged(table, ACell));
  } else if (ATableStyle) {
    const int32_t row = ACell.Row()->IndexInTable();
    AResult.Merge(*AMerged(*ATableStyle, table.GetRowTypeByIndex(row),
                           table.GetColumnTypeByIndex(row, ACell.IndexInRow())));
  }
}
}  // namespace

TdxPieceTable* TdxParagraph::PieceTableFull() const { return static_cast<TdxPieceTable*>(PieceTable()); }

int32_t TdxParagraph::GetNumberingListIndex() const {
  const int32_t own = NumberingListIndex();
  if (own >= 0 || own == NumberingListIndexNoNumberingList) return own;
  const TdxParagraphStyle* style = ParagraphStyle();
  return style ? style->GetNumberingListIndex() : own;
}

int32_t TdxParagraph::GetListLevelIndex() const {
  if (NumberingListIndex() < 0) {
    const TdxParagraphStyle* style = ParagraphStyle();
    return style ? style->GetListLevelIndex() : 0;
  }
  return TdxSimpleParagraph::GetListLevelIndex();
}

TdxNumberingList* TdxParagraph::GetNumberingList() const {
  // Most paragraphs are in no list: they are told so before the model is looked for.
  const int32_t index = GetNumberingListIndex();
  if (index < 0) return nullptr;
  const TdxDocumentModel* model = FullModelOf(*this);
  if (!model || !model->NumberingLists()->IsIndexValid(index)) return nullptr;
  return model->NumberingLists()->GetItem(index);
}

TdxAbstractListLevel* TdxParagraph::GetListLevel() const {
  const TdxNumberingList* list = GetNumberingList();
  if (!list) return nullptr;
  const int32_t level = GetListLevelIndex();
  const TdxListLevelCollection& levels = list->Levels();
  if (level < 0 || level >= levels.Count()) return nullptr;
  return levels.GetItem(level);
}

bool TdxParagraph::IsInList() const {
  const TdxAbstractListLevel* level = GetListLevel();
  return level && level->ListLevelProperties()->Format() != TdxRichEditNumberingFormat::None;
}

int32_t TdxParagraph::GetAbstractNumberingListIndex() const {
  const TdxNumberingList* list = GetNumberingList();
  return list ? list->AbstractNumberingListIndex() : -1;
}

TdxAbstractNumberingList* TdxParagraph::GetAbstractNumberingList() const {
  const TdxNumberingList* list = GetNumberingList();
  return list ? list->AbstractNumberingList() : nullptr;
}

void TdxParagraph::ApplyNumberingChangeActions() {
  if (!InTree() || FirstRunIndex() < 0) return;
  using A = TdxDocumentModelChangeAction;
  PieceTable()->ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                  A::ResetSelectionLayout, A::ForceResetHorizontalRuler},
                                 FirstRunIndex(), INT32_MAX);
}

void TdxParagraph::SetNumberingListIndex(int32_t ANumberingListIndex) {
  SetNumberingListIndexCore(ANumberingListIndex);
  ApplyNumberingChangeActions();
}

void TdxParagraph::SetListLevelIndex(int32_t AListLevelIndex) {
  SetListLevelIndexCore(AListLevelIndex);
  ResetCachedIndices(TdxResetFormattingCacheType::All);
  if (DocumentModel()->IsUpdateLocked()) ApplyNumberingChangeActions();
}

const TdxParagraphProperties* TdxParagraph::GetListLevelParagraphProperties() const {
  if (!IsInList()) return nullptr;
  return GetListLevel()->ParagraphProperties();
}

const TdxParagraphProperties* TdxParagraph::GetOwnListLevelParagraphProperties() const {
  if (NumberingListIndex() < 0) return nullptr;
  return GetListLevelParagraphProperties();
}

int32_t TdxParagraph::GetOwnListLevelParagraphPropertiesIndex() const {
  const TdxParagraphProperties* properties = GetOwnListLevelParagraphProperties();
  return properties ? properties->Index() : -1;
}

String TdxParagraph::GetListLevelSeparator() const {
  const TdxAbstractListLevel* level = GetListLevel();
  if (!level) return String();
  const Char separator = level->ListLevelProperties()->Separator();
  return separator == 0 ? String() : String(1, separator);
}

namespace {

// The number a copy kept of the paragraph in its source, if its piece table keeps such numbers.
const String* PreCalculatedNumberingListText(const TdxParagraph& AParagraph) {
  const TdxPreCalculatedNumberingListTexts* texts =
      AParagraph.PieceTableFull()->PreCalculatedNumberingListTexts();
  if (!texts) return nullptr;
  const auto found = texts->find(&AParagraph);
  return found != texts->end() ? &found->second : nullptr;
}

}  // namespace

String TdxParagraph::GetNumberingListText() const {
  if (const String* kept = PreCalculatedNumberingListText(*this)) return *kept;
  return GetNumberingListText(PieceTableFull()->GetRangeListCounters(*this));
}

String TdxParagraph::GetNumberingListText(const TdxNumberingListCounters& ACounters) const {
  // A number kept from a copy's source wins over any counters, the writers' own among them.
  if (const String* kept = PreCalculatedNumberingListText(*this)) return *kept;
  const TdxAbstractListLevel* level = GetListLevel();
  if (!level) return String();
  const TdxListLevelProperties& properties = *level->ListLevelProperties();
  String result = TdxNumberingListHelper::FormatNumberText(
      properties.DisplayFormatString(), ACounters, GetNumberingList()->Levels(),
      properties.ConvertPreviousLevelNumberingToDecimal(), 1033);
  if (level->BulletLevel() && result.size() > 1) result.resize(1);
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxParagraph::GetNumerationCharacterProperties() const {
  const TdxAbstractListLevel* level = GetListLevel();
  auto result = level ? std::make_unique<TdxMergedCharacterProperties>(*level->CharacterProperties())
                      : std::make_unique<TdxMergedCharacterProperties>();
  std::unique_ptr<TdxMergedCharacterProperties> mark =
      SimplePieceTable()->Runs()->GetItem(LastRunIndex())->GetMergedCharacterProperties();
  using O = TdxRichEditUsedCharacterFormattingOption;
  mark->MutableOptions().SetValue(O::UseFontUnderlineType, false);
  if (level && level->BulletLevel()) {
    mark->MutableOptions().SetValue(O::UseFontBold, false);
    mark->MutableOptions().SetValue(O::UseFontItalic, false);
  }
  result->Merge(*mark);
  return result;
}

int32_t TdxParagraph::GetNumerationFontCacheIndex() const {
  TdxFontCache* fonts = DocumentModel()->FontCache();
  if (!fonts) TdxRichEditExceptions::RaiseInternalError();
  const std::unique_ptr<TdxMergedCharacterProperties> properties = GetNumerationCharacterProperties();
  const TdxCharacterFormattingInfo& info = properties->Info();
  const uint32_t style = (info.FontBold() ? FontStyleBold : 0) | (info.FontItalic() ? FontStyleItalic : 0);
  return fonts->CalcFontIndex(info.FontName(), info.DoubleFontSize(), style, info.Script());
}

TdxFontInfo& TdxParagraph::GetNumerationFontInfo() const {
  return DocumentModel()->FontCache()->Items(GetNumerationFontCacheIndex());
}

int32_t TdxParagraph::ContextualSpacingBefore() {
  const TdxParagraphFormattingInfo& formatting = MergedParagraphFormatting();
  const int32_t index = Index();
  if (formatting.ContextualSpacing() && index > 0 &&
      PieceTableFull()->Paragraphs()->GetItem(index - 1)->ParagraphStyleIndex() == ParagraphStyleIndex())
    return 0;
  return formatting.SpacingBefore();
}

int32_t TdxParagraph::ContextualSpacingAfter() {
  const TdxParagraphFormattingInfo& formatting = MergedParagraphFormatting();
  const int32_t index = Index();
  const TdxParagraphCollection& paragraphs = *PieceTableFull()->Paragraphs();
  if (formatting.ContextualSpacing() && index + 1 < paragraphs.Count() &&
      paragraphs.GetItem(index + 1)->ParagraphStyleIndex() == ParagraphStyleIndex())
    return 0;
  return formatting.SpacingAfter();
}

TdxTableCell* TdxParagraph::GetCell() const {
  if (!InTree()) return nullptr;
  const TdxTableCellsManager* cells = PieceTableFull()->TableCellsManager();
  // Without cells the paragraph's index, a walk of the paragraph tree asked for each run's merged
  // formatting, is not needed.
  return cells != nullptr && cells->HasCells() ? cells->GetCell(Index()) : nullptr;
}

int32_t TdxParagraph::GetTableStyleIndex() const {
  const TdxTableCell* cell = GetCell();
  return cell ? cell->Table()->StyleIndex() : -1;
}

int32_t TdxParagraph::GetTableStyleCharacterPropertiesIndex() const {
  const TdxTableCell* cell = GetCell();
  if (!cell) return -1;
  const TdxTableStyle* style = cell->Table()->TableStyle();
  return style && style->CharacterProperties() ? style->CharacterProperties()->Index() : -1;
}

std::unique_ptr<TdxTabFormattingInfo> TdxParagraph::GetListLevelTabs() const {
  if (!IsInList()) return nullptr;
  return GetListLevel()->Tabs()->GetTabs();
}

std::unique_ptr<TdxTabFormattingInfo> TdxParagraph::GetParentTabs() const {
  std::unique_ptr<TdxTabFormattingInfo> styleTabs = TdxSimpleParagraph::GetParentTabs();
  const std::unique_ptr<TdxTabFormattingInfo> levelTabs = GetListLevelTabs();
  if (!levelTabs || levelTabs->Count() == 0) return styleTabs;
  return TdxTabFormattingInfo::Merge(*levelTabs, *styleTabs);
}

bool TdxParagraph::ShouldExportNumbering() const {
  int32_t index = GetNumberingListIndex();
  if (index == NumberingListIndexNoNumberingList) {
    const TdxParagraphStyle* style = ParagraphStyle();
    index = style ? style->GetNumberingListIndex() : -1;
  }
  const TdxDocumentModel* model = FullModelOf(*this);
  if (index < 0 || !model || !model->NumberingLists()->IsIndexValid(index)) return false;
  const TdxDocumentCapabilitiesOptions& capabilities = *model->DocumentCapabilities();
  switch (TdxNumberingListHelper::GetListType(*model->NumberingLists()->GetItem(index))) {
    case TdxRichEditNumberingType::Simple:
      return capabilities.Numbering()->SimpleAllowed();
    case TdxRichEditNumberingType::Bullet:
      return capabilities.Numbering()->BulletedAllowed();
    case TdxRichEditNumberingType::MultiLevel:
      return capabilities.Numbering()->MultiLevelAllowed();
  }
  return false;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxParagraph::GetMergedCharacterProperties(
    bool AUseSpecialTableStyle, const TdxTableStyle* ATableStyle) const {
  const TdxParagraphStyle* style = ParagraphStyle();
  auto result =
      style ? style->GetMergedCharacterProperties() : std::make_unique<TdxMergedCharacterProperties>();
  if (const TdxTableCell* cell = GetCell())
    MergeCellProperties(*result, *cell, AUseSpecialTableStyle, ATableStyle,
                        [](const auto& AOwner, const auto&... AArgs) {
                          return AOwner.GetMergedCharacterProperties(AArgs...);
                        });
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  if (model && model->DefaultCharacterProperties()) result->Merge(*model->DefaultCharacterProperties());
  return result;
}

std::unique_ptr<TdxMergedParagraphProperties> TdxParagraph::GetParentMergedWithTableStyleParagraphProperties(
    bool AUseSpecialTableStyle, const TdxTableStyle* ATableStyle) const {
  const TdxParagraphStyle* style = ParagraphStyle();
  std::unique_ptr<TdxMergedParagraphProperties> result;
  if (const TdxParagraphProperties* own = GetOwnListLevelParagraphProperties()) {
    result = std::make_unique<TdxMergedParagraphProperties>(*own);
    if (style) result->Merge(*style->GetMergedParagraphProperties());
  } else {
    result = style ? style->GetMergedParagraphProperties() : std::make_unique<TdxMergedParagraphProperties>();
    if (const TdxParagraphProperties* fromStyle = GetListLevelParagraphProperties())
      result->Merge(*fromStyle);
  }
  if (const TdxTableCell* cell = GetCell())
    MergeCellProperties(*result, *cell, AUseSpecialTableStyle, ATableStyle,
                        [](const auto& AOwner, const auto&... AArgs) {
                          return AOwner.GetMergedParagraphProperties(AArgs...);
                        });
  auto* model = static_cast<TdxSimpleDocumentModel*>(DocumentModel());
  if (model && model->DefaultParagraphProperties()) result->Merge(*model->DefaultParagraphProperties());
  return result;
}

bool TdxParagraph::TryUseParentMergedCachedResult(
    TdxParagraphMergedParagraphPropertiesCachedResult& ACachedResult, int32_t ATableStyleIndex) const {
  return TryUseParentMergedCachedResultCore(ACachedResult, GetOwnListLevelParagraphPropertiesIndex(),
                                            ATableStyleIndex);
}

bool TdxParagraph::TryUseParentMergedCachedResultCore(
    TdxParagraphMergedParagraphPropertiesCachedResult& ACachedResult,
    int32_t AOwnListLevelParagraphPropertiesIndex, int32_t ATableStyleParagraphPropertiesIndex) const {
  if (ACachedResult.ParagraphPropertiesIndex() < 0 && ACachedResult.MergedParagraphProperties() &&
      ACachedResult.ParagraphStyleIndex() == ParagraphStyleIndex() &&
      ACachedResult.OwnListLevelParagraphPropertiesIndex() == AOwnListLevelParagraphPropertiesIndex &&
      ACachedResult.TableStyleParagraphPropertiesIndex() == ATableStyleParagraphPropertiesIndex)
    return true;
  ACachedResult.SetParagraphPropertiesIndex(-1);
  ACachedResult.SetParagraphStyleIndex(ParagraphStyleIndex());
  ACachedResult.SetOwnListLevelParagraphPropertiesIndex(AOwnListLevelParagraphPropertiesIndex);
  ACachedResult.SetTableStyleParagraphPropertiesIndex(ATableStyleParagraphPropertiesIndex);
  return false;
}
