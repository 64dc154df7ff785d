#include "richedit/formats/rtf/RtfStylesAndLists.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>

#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfTableConversion.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"

namespace rtf_styles_and_lists {

using TStyleMap = std::map<int32_t, int32_t>;

const TdxParagraphFormattingInfo& SlDefaultParagraph(const TdxDocumentModel& AModel) {
  return *AModel.DefaultParagraphProperties()->Info().Info();
}
const TdxCharacterFormattingInfo& SlDefaultCharacters(const TdxDocumentModel& AModel) {
  return *AModel.DefaultCharacterProperties()->Info().Info();
}

template <typename TTarget>
void SlSetCharacters(TTarget& ATarget, const TdxCharacterFormattingInfo& AInfo,
                     const TdxCharacterFormattingInfo& ABase) {
  ATarget.CopyFrom(TdxMergedCharacterProperties(AInfo, RtfDiffCharacterOptions(AInfo, ABase)));
}
template <typename TTarget>
void SlSetParagraph(TTarget& ATarget, const TdxParagraphFormattingInfo& AInfo,
                    const TdxParagraphFormattingInfo& ABase) {
  ATarget.CopyFrom(TdxMergedParagraphProperties(AInfo, RtfDiffParagraphOptions(AInfo, ABase)));
}

// Normal, where the file has a "defpap" group, takes from it the spacing, line spacing and
// indents it does not name: writers that put these on every paragraph leave them out of Normal
// (ours does), and Normal then says the document's defaults, not what "pard" leaves.
void SlTakeDefaultLayout(TdxParagraphFormattingInfo& AStyle, const TdxParagraphFormattingOptions& ANamed,
                         const TdxParagraphFormattingInfo& ADefaults) {
  using O = TdxRichEditUsedParagraphFormattingOption;
  if (!ANamed.GetValue(O::UseLeftIndent)) AStyle.SetLeftIndent(ADefaults.LeftIndent());
  if (!ANamed.GetValue(O::UseRightIndent)) AStyle.SetRightIndent(ADefaults.RightIndent());
  if (!ANamed.GetValue(O::UseFirstLineIndent)) {
    AStyle.SetFirstLineIndentType(ADefaults.FirstLineIndentType());
    AStyle.SetFirstLineIndent(ADefaults.FirstLineIndent());
  }
  if (!ANamed.GetValue(O::UseLineSpacing)) {
    AStyle.SetLineSpacingType(ADefaults.LineSpacingType());
    AStyle.SetLineSpacing(ADefaults.LineSpacing());
  }
  if (!ANamed.GetValue(O::UseSpacingBefore)) AStyle.SetSpacingBefore(ADefaults.SpacingBefore());
  if (!ANamed.GetValue(O::UseSpacingAfter)) AStyle.SetSpacingAfter(ADefaults.SpacingAfter());
}

int32_t SlFind(const TStyleMap& AMap, int32_t AKey) {
  auto found = AMap.find(AKey);
  return found == AMap.end() ? -1 : found->second;
}

void SlFillLevel(const TdxDocumentModel& AModel, TdxListLevel& ALevel, const TdxRtfListLevelData& AData,
                 const TStyleMap& AParagraphStyles) {
  ALevel.ListLevelProperties()->CopyFrom(AData.FProperties);
  SlSetParagraph(*ALevel.ParagraphProperties(), AData.FParagraph, SlDefaultParagraph(AModel));
  TdxCharacterFormattingOptions characters =
      RtfDiffCharacterOptions(AData.FCharacters, SlDefaultCharacters(AModel));
  if (AData.FFontSizeGiven.has_value())
    characters.SetValue(TdxRichEditUsedCharacterFormattingOption::UseDoubleFontSize, *AData.FFontSizeGiven);
  ALevel.CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(AData.FCharacters, characters));
  if (AData.FParagraphStyle >= 0) {
    const int32_t style = SlFind(AParagraphStyles, AData.FParagraphStyle);
    if (style >= 0) ALevel.SetParagraphStyleIndex(style);
  }
  if (AData.FPicture) ALevel.SetPictureBullet(AData.FPicture.get());
}

// What a paragraph style merges to along its parents (without the document's defaults), kept for
// the styles of one style sheet as they are made: a style reads its parent's at once instead of
// walking the whole chain above it again, which made a chain of styles cost the square of its
// length.
struct TSlMergedStyle {
  std::unique_ptr<TdxMergedParagraphProperties> Paragraph;
  std::unique_ptr<TdxMergedCharacterProperties> Characters;
  std::unique_ptr<TdxTabFormattingInfo> Tabs;
};
using TSlMergedStyles = std::unordered_map<const TdxParagraphStyle*, TSlMergedStyle>;

const TSlMergedStyle& SlRemember(TSlMergedStyles& ACache, const TdxParagraphStyle& AStyle) {
  TSlMergedStyle merged;
  const auto parent =
      AStyle.Parent() ? ACache.find(static_cast<const TdxParagraphStyle*>(AStyle.Parent())) : ACache.end();
  if (parent == ACache.end()) {
    merged.Paragraph = AStyle.GetMergedParagraphProperties();
    merged.Characters = AStyle.GetMergedCharacterProperties();
    merged.Tabs = AStyle.GetTabs();
  } else {
    merged.Paragraph = std::make_unique<TdxMergedParagraphProperties>(*AStyle.ParagraphProperties());
    merged.Paragraph->Merge(*parent->second.Paragraph);
    merged.Characters = std::make_unique<TdxMergedCharacterProperties>(*AStyle.CharacterProperties());
    merged.Characters->Merge(*parent->second.Characters);
    std::unique_ptr<TdxTabFormattingInfo> own = AStyle.Tabs()->GetTabs();
    if (own->Count() == 0) {
      merged.Tabs = std::make_unique<TdxTabFormattingInfo>();
      merged.Tabs->CopyFrom(*parent->second.Tabs);
    } else {
      merged.Tabs = TdxTabFormattingInfo::Merge(*own, *parent->second.Tabs);
    }
  }
  return ACache.insert_or_assign(&AStyle, std::move(merged)).first->second;
}

const TSlMergedStyle& SlMerged(TSlMergedStyles& ACache, const TdxParagraphStyle& AStyle) {
  const auto found = ACache.find(&AStyle);
  return found != ACache.end() ? found->second : SlRemember(ACache, AStyle);
}

void SlInsertParagraphStyles(TdxDocumentModel& AModel, const TdxRtfStylesAndLists& AState, TStyleMap& AMap) {
  TdxParagraphStyleCollection& styles = *AModel.ParagraphStyles();
  TSlMergedStyles mergedStyles;
  // A paragraph takes from its style what the file does not set. A file without a style sheet,
  // or whose sheet leaves Normal out, still means what "pard" leaves, not this document's
  // defaults: Normal gets that, as a sheet's "{Normal;}" would give it.
  if (std::none_of(AState.FParagraphStyles.begin(), AState.FParagraphStyles.end(),
                   [](const TdxRtfStyleRecord& ARecord) { return ARecord.FRtfIndex == 0; })) {
    TdxRtfParagraphFormattingInfo reset;
    reset.CalcLineSpacing(*AModel.UnitConverter());
    SlSetParagraph(*styles.DefaultItem()->ParagraphProperties(), reset.FInfo, SlDefaultParagraph(AModel));
  }
  for (const TdxRtfStyleRecord& record : AState.FParagraphStyles) {
    const int32_t parentIndex = record.FRtfIndex == 0 ? -1 : SlFind(AMap, record.FParentRtfIndex);
    TdxParagraphStyle* parent = parentIndex >= 0 ? styles.GetItem(parentIndex) : nullptr;
    std::unique_ptr<TdxParagraphStyle> created;
    TdxParagraphStyle* style = styles.DefaultItem();
    if (record.FRtfIndex != 0) {
      created = std::make_unique<TdxParagraphStyle>(&AModel, record.FName, parent);
      style = created.get();
    } else if (!record.FName.empty()) {
      style->SetStyleNameCore(record.FName);
    }
    if (parent != nullptr) {
      const TSlMergedStyle& inherited = SlMerged(mergedStyles, *parent);
      TdxMergedParagraphProperties paragraph(*inherited.Paragraph);
      if (AModel.DefaultParagraphProperties() != nullptr)
        paragraph.Merge(*AModel.DefaultParagraphProperties());
      TdxMergedCharacterProperties characters(*inherited.Characters);
      if (AModel.DefaultCharacterProperties() != nullptr)
        characters.Merge(*AModel.DefaultCharacterProperties());
      SlSetParagraph(*style->ParagraphProperties(), record.FParagraph->FInfo, paragraph.Info());
      SlSetCharacters(*style->CharacterProperties(), *record.FCharacters, characters.Info());
      const std::unique_ptr<TdxTabFormattingInfo> own =
          TdxTabFormattingInfo::NormalizeTabs(record.FParagraph->FTabs, *inherited.Tabs);
      style->Tabs()->SetTabs(own ? *own : record.FParagraph->FTabs);
    } else {
      TdxParagraphFormattingInfo paragraph;
      paragraph.CopyFrom(record.FParagraph->FInfo);
      if (record.FRtfIndex == 0 && AState.FDefaultParagraph)
        SlTakeDefaultLayout(paragraph, record.FParagraph->FOptions, SlDefaultParagraph(AModel));
      SlSetParagraph(*style->ParagraphProperties(), paragraph, SlDefaultParagraph(AModel));
      SlSetCharacters(*style->CharacterProperties(), *record.FCharacters, SlDefaultCharacters(AModel));
      style->Tabs()->SetTabs(record.FParagraph->FTabs);
    }
    style->SetPrimary(record.FPrimary);
    AMap[record.FRtfIndex] = created ? styles.Add(created.release()) : 0;
    SlRemember(mergedStyles, *style);  // what the styles based on this one inherit
  }
}

void SlInsertCharacterStyles(TdxDocumentModel& AModel, const TdxRtfStylesAndLists& AState, TStyleMap& AMap) {
  TdxCharacterStyleCollection& styles = *AModel.CharacterStyles();
  // The first style of each name, as the collection's own search by name finds it; kept here so
  // that a sheet of many thousands of styles does not search the collection for every one.
  std::unordered_map<String, int32_t> byName;
  for (int32_t i = 0; i < styles.Count(); ++i) byName.emplace(styles.GetItem(i)->StyleName(), i);
  for (const TdxRtfStyleRecord& record : AState.FCharacterStyles) {
    const int32_t parentIndex = SlFind(AMap, record.FParentRtfIndex);
    TdxCharacterStyle* parent = parentIndex >= 0 ? styles.GetItem(parentIndex) : nullptr;
    const auto named = record.FName.empty() ? byName.end() : byName.find(record.FName);
    int32_t index = named == byName.end() ? -1 : named->second;
    TdxCharacterStyle* style;
    if (index >= 0) {
      style = styles.GetItem(index);
      if (parent != nullptr && parent != style && style->IsParentValid(parent))
        style->SetParentStyleCore(parent);
    } else {
      auto created = std::make_unique<TdxCharacterStyle>(&AModel, record.FName, parent);
      style = created.get();
      index = styles.Add(created.release());
      byName.emplace(style->StyleName(), index);
    }
    AMap[record.FRtfIndex] = index;
    style->SetPrimary(record.FPrimary);
    // The document's own default character style keeps its appearance: this model never asks
    // for the file's.
    if (record.FName == u"Default Paragraph Font") continue;
    const TdxStyleBase* base = style->Parent();
    SlSetCharacters(
        *style->CharacterProperties(), *record.FCharacters,
        base != nullptr
            ? static_cast<const TdxCharacterStyle*>(base)->GetMergedWithDefaultCharacterProperties()->Info()
            : SlDefaultCharacters(AModel));
  }
}

void SlInsertTableStyles(TdxDocumentModel& AModel, const TdxRtfStylesAndLists& AState, TStyleMap& AMap) {
  TdxTableStyleCollection& styles = *AModel.TableStyles();
  TStyleMap& map = AMap;
  for (const TdxRtfStyleRecord& record : AState.FTableStyles) {
    const bool whole = record.FCondition == TdxRichEditConditionalTableStyleFormattingType::WholeTable;
    const int32_t mapped = SlFind(map, record.FRtfIndex);
    if (whole == (mapped >= 0)) continue;  // a repeated whole style, or a part of an unknown one
    TdxCharacterProperties* characters;
    TdxParagraphProperties* paragraph;
    TdxTableProperties* tableProperties;
    TdxTableRowProperties* rowProperties;
    TdxTableCellProperties* cellProperties;
    const TdxCharacterFormattingInfo* baseCharacters = &SlDefaultCharacters(AModel);
    std::unique_ptr<TdxMergedCharacterProperties> parentCharacters;
    if (whole) {
      const int32_t parentIndex = SlFind(map, record.FParentRtfIndex);
      TdxTableStyle* parent = parentIndex >= 0 ? styles.GetItem(parentIndex) : nullptr;
      int32_t index = record.FName.empty() ? -1 : styles.GetStyleIndexByName(record.FName);
      TdxTableStyle* style;
      if (index >= 0) {
        style = styles.GetItem(index);
        if (parent != nullptr && parent != style && style->IsParentValid(parent))
          style->SetParentStyleCore(parent);
      } else {
        auto created = std::make_unique<TdxTableStyle>(&AModel, record.FName, parent);
        style = created.get();
        index = styles.Add(created.release());
      }
      map[record.FRtfIndex] = index;
      style->SetPrimary(record.FPrimary);
      if (record.FName == u"Normal Table") continue;
      if (style->Parent() != nullptr) {
        parentCharacters = style->Parent()->GetMergedWithDefaultCharacterProperties(
            TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal);
        baseCharacters = &parentCharacters->Info();
      }
      characters = style->CharacterProperties();
      paragraph = style->ParagraphProperties();
      tableProperties = record.FTable ? style->TableProperties() : nullptr;
      rowProperties = record.FRow ? style->TableRowProperties() : nullptr;
      cellProperties = record.FCell ? style->TableCellProperties() : nullptr;
    } else {
      TdxTableStyle* owner = styles.GetItem(mapped);
      if (record.FName == u"Normal Table") continue;
      TdxTableConditionalStyle* part = owner->ConditionalStyleProperties()->GetStyleSafe(record.FCondition);
      characters = part->CharacterProperties();
      paragraph = part->ParagraphProperties();
      tableProperties = record.FTable ? part->TableProperties() : nullptr;
      rowProperties = record.FRow ? part->TableRowProperties() : nullptr;
      cellProperties = record.FCell ? part->TableCellProperties() : nullptr;
    }
    SlSetCharacters(*characters, *record.FCharacters, *baseCharacters);
    SlSetParagraph(*paragraph, record.FParagraph->FInfo, SlDefaultParagraph(AModel));
    // Only what the group's table keywords gave: the rest comes from the parent style.
    if (record.FTable) RtfApplyTableProperties(*tableProperties, *record.FTable, false);
    if (record.FRow) RtfApplyTableRowProperties(*rowProperties, *record.FRow);
    if (record.FCell) RtfApplyTableCellProperties(*cellProperties, *record.FCell);
  }
}

void SlInsertLists(TdxDocumentModel& AModel, const TdxRtfStylesAndLists& AState,
                   const TStyleMap& AParagraphStyles) {
  TdxNumberingListStyleCollection& listStyles = *AModel.NumberingListStyles();
  const int32_t styleBase = listStyles.Count();
  const int32_t abstractBase = AModel.AbstractNumberingLists()->Count();
  const int32_t listBase = AModel.NumberingLists()->Count();
  for (const TdxRtfPlannedListStyle& planned : AState.FListStyles)
    listStyles.AddNewStyle(new TdxNumberingListStyle(&AModel,
                                                     planned.FNumberingListIndex >= 0
                                                         ? planned.FNumberingListIndex + listBase
                                                         : TdxNumberingListStyle::NoListIndex,
                                                     planned.FName));
  // Every list gets its identifier here: the document's providers would look through all lists
  // for each one.
  std::set<int32_t> usedIds;
  for (const TdxRtfPlannedAbstractList& planned : AState.FAbstractLists)
    if (planned.FHasId) usedIds.insert(planned.FId);
  int32_t nextId = 1;
  for (const TdxRtfPlannedAbstractList& planned : AState.FAbstractLists) {
    auto list = std::make_unique<TdxAbstractNumberingList>(&AModel);
    for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i)
      SlFillLevel(AModel, *static_cast<TdxListLevel*>(list->OwnLevels().GetItem(i)),
                  planned.FLevels[static_cast<size_t>(i)], AParagraphStyles);
    if (planned.FHasId) {
      list->SetId(planned.FId);
    } else {
      while (usedIds.contains(nextId) && nextId < INT32_MAX) ++nextId;
      usedIds.insert(nextId);
      list->SetId(nextId);
    }
    if (planned.FStyleLinkIndex >= 0) list->SetStyleLinkIndex(planned.FStyleLinkIndex + styleBase);
    if (planned.FNumberingStyleReferenceIndex >= 0)
      list->SetNumberingStyleReferenceIndex(planned.FNumberingStyleReferenceIndex + styleBase);
    TdxAbstractNumberingList* added = list.get();
    AModel.AddAbstractNumberingListUsingHistory(std::move(list));
    if (planned.FHybrid) TdxNumberingListHelper::SetHybridListType(*added);
  }
  for (const TdxRtfPlannedNumberingList& planned : AState.FNumberingLists) {
    const int32_t index = AModel.NumberingLists()->Count();
    auto list = std::make_unique<TdxNumberingList>(&AModel, planned.FAbstractIndex + abstractBase);
    for (size_t i = 0; i < planned.FLevels.size(); ++i) {
      const TdxRtfPlannedLevelOverride& level = planned.FLevels[i];
      const auto index = static_cast<int32_t>(i);
      if (level.FKind == TdxRtfPlannedLevelOverride::TKind::Start) {
        TdxAbstractListLevel* target = list->OwnLevels().GetItem(index);
        target->SetOverrideStart(true);
        target->SetNewStart(level.FNewStart);
      } else if (level.FKind == TdxRtfPlannedLevelOverride::TKind::Full) {
        auto target = std::make_unique<TdxOverrideListLevel>(&AModel);
        SlFillLevel(AModel, *target, *level.FLevel, AParagraphStyles);
        target->SetOverrideStart(level.FOverrideStart);
        list->SetLevel(index, std::move(target));
      }
    }
    list->SetId(index + 1);
    AModel.AddNumberingListUsingHistory(std::move(list));
  }
}

}  // namespace rtf_styles_and_lists

TdxCharacterFormattingOptions RtfDiffCharacterOptions(const TdxCharacterFormattingInfo& AInfo,
                                                      const TdxCharacterFormattingInfo& AParent) {
  using namespace rtf_styles_and_lists;
  using O = TdxRichEditUsedCharacterFormattingOption;
  TdxCharacterFormattingOptions result;
  auto set = [&](O AOption, bool ADiffers) { result.SetValue(AOption, ADiffers); };
  set(O::UseFontName, AInfo.FontNameRef() != AParent.FontNameRef());
  set(O::UseDoubleFontSize, AInfo.DoubleFontSize() != AParent.DoubleFontSize());
  set(O::UseFontBold, AInfo.FontBold() != AParent.FontBold());
  set(O::UseFontItalic, AInfo.FontItalic() != AParent.FontItalic());
  set(O::UseFontStrikeoutType, AInfo.FontStrikeoutType() != AParent.FontStrikeoutType());
  set(O::UseFontUnderlineType, AInfo.FontUnderlineType() != AParent.FontUnderlineType());
  set(O::UseAllCaps, AInfo.AllCaps() != AParent.AllCaps());
  set(O::UseForeColor, AInfo.ForeColor() != AParent.ForeColor());
  set(O::UseBackColor, AInfo.BackColor() != AParent.BackColor());
  set(O::UseUnderlineColor, AInfo.UnderlineColor() != AParent.UnderlineColor());
  set(O::UseStrikeoutColor, AInfo.StrikeoutColor() != AParent.StrikeoutColor());
  set(O::UseUnderlineWordsOnly, AInfo.UnderlineWordsOnly() != AParent.UnderlineWordsOnly());
  set(O::UseStrikeoutWordsOnly, AInfo.StrikeoutWordsOnly() != AParent.StrikeoutWordsOnly());
  set(O::UseScript, AInfo.Script() != AParent.Script());
  set(O::UseHidden, AInfo.Hidden() != AParent.Hidden());
  set(O::UseNoProof, AInfo.NoProof() != AParent.NoProof());
  return result;
}

TdxParagraphFormattingOptions RtfDiffParagraphOptions(const TdxParagraphFormattingInfo& AInfo,
                                                      const TdxParagraphFormattingInfo& AParent) {
  using namespace rtf_styles_and_lists;
  using O = TdxRichEditUsedParagraphFormattingOption;
  TdxUsedParagraphFormattingOptions bits = 0;
  auto set = [&](O AOption, bool ADiffers) {
    if (ADiffers) bits |= 1u << static_cast<uint32_t>(AOption);
  };
  set(O::UseAlignment, AInfo.Alignment() != AParent.Alignment());
  set(O::UseLeftIndent, AInfo.LeftIndent() != AParent.LeftIndent());
  set(O::UseRightIndent, AInfo.RightIndent() != AParent.RightIndent());
  set(O::UseSpacingBefore, AInfo.SpacingBefore() != AParent.SpacingBefore());
  set(O::UseSpacingAfter, AInfo.SpacingAfter() != AParent.SpacingAfter());
  set(O::UseLineSpacing,
      AInfo.LineSpacingType() != AParent.LineSpacingType() || AInfo.LineSpacing() != AParent.LineSpacing());
  set(O::UseFirstLineIndent, AInfo.FirstLineIndentType() != AParent.FirstLineIndentType() ||
                                 AInfo.FirstLineIndent() != AParent.FirstLineIndent());
  set(O::UseSuppressHyphenation, AInfo.SuppressHyphenation() != AParent.SuppressHyphenation());
  set(O::UseSuppressLineNumbers, AInfo.SuppressLineNumbers() != AParent.SuppressLineNumbers());
  set(O::UseContextualSpacing, AInfo.ContextualSpacing() != AParent.ContextualSpacing());
  set(O::UsePageBreakBefore, AInfo.PageBreakBefore() != AParent.PageBreakBefore());
  set(O::UseBeforeAutoSpacing, AInfo.BeforeAutoSpacing() != AParent.BeforeAutoSpacing());
  set(O::UseAfterAutoSpacing, AInfo.AfterAutoSpacing() != AParent.AfterAutoSpacing());
  set(O::UseKeepWithNext, AInfo.KeepWithNext() != AParent.KeepWithNext());
  set(O::UseKeepLinesTogether, AInfo.KeepLinesTogether() != AParent.KeepLinesTogether());
  set(O::UseWidowOrphanControl, AInfo.WidowOrphanControl() != AParent.WidowOrphanControl());
  set(O::UseOutlineLevel, AInfo.OutlineLevel() != AParent.OutlineLevel());
  set(O::UseBackColor, AInfo.BackColor() != AParent.BackColor());
  set(O::UseLeftBorder, !AInfo.LeftBorder().Equals(AParent.LeftBorder()));
  set(O::UseRightBorder, !AInfo.RightBorder().Equals(AParent.RightBorder()));
  set(O::UseTopBorder, !AInfo.TopBorder().Equals(AParent.TopBorder()));
  set(O::UseBottomBorder, !AInfo.BottomBorder().Equals(AParent.BottomBorder()));
  return TdxParagraphFormattingOptions(bits);
}

TdxRtfListLevelData::TdxRtfListLevelData() { FProperties.InitializeAsDefault(); }

void TdxRtfListLevelData::CopyFrom(const TdxRtfListLevelData& ASource) {
  using namespace rtf_styles_and_lists;
  FProperties.CopyFrom(ASource.FProperties);
  FCharacters.CopyFrom(ASource.FCharacters);
  FParagraph.CopyFrom(ASource.FParagraph);
  FParagraphStyle = ASource.FParagraphStyle;
  FFontSizeGiven = ASource.FFontSizeGiven;
  FPicture = ASource.FPicture;
}

TdxRtfOldListLevelInfo::TdxRtfOldListLevelInfo() = default;

void TdxRtfOldListLevelInfo::CopyFrom(const TdxRtfOldListLevelInfo& ASource) {
  using namespace rtf_styles_and_lists;
  FCharacterProperties.CopyFrom(ASource.FCharacterProperties);
  FIncludeInformationFromPreviousLevel = ASource.FIncludeInformationFromPreviousLevel;
  FIndent = ASource.FIndent;
  FStart = ASource.FStart;
  FFormat = ASource.FFormat;
  FAlignment = ASource.FAlignment;
  FSkipNumbering = ASource.FSkipNumbering;
  FTextAfter = ASource.FTextAfter;
  FTextBefore = ASource.FTextBefore;
}

TdxRtfOldListLevelInfo& TdxRtfStylesAndLists::OldListLevelInfo(int32_t AIndex) {
  using namespace rtf_styles_and_lists;
  const auto index = static_cast<size_t>(std::clamp(AIndex, 0, MaxOldLevelNumber));
  while (FOldListLevelInfoCollection.size() <= index) FOldListLevelInfoCollection.emplace_back();
  return FOldListLevelInfoCollection[index];
}

void TdxRtfStylesAndLists::InsertStylesAndLists(TdxDocumentModel& ADocumentModel) {
  using namespace rtf_styles_and_lists;
  // The file's defaults first: the styles keep what differs from them.
  if (FDefaultParagraph) {
    TdxParagraphProperties& defaults = *ADocumentModel.DefaultParagraphProperties();
    TdxMergedParagraphProperties merged(
        FDefaultParagraph->FInfo,
        RtfDiffParagraphOptions(FDefaultParagraph->FInfo, SlDefaultParagraph(ADocumentModel)));
    merged.Merge(defaults);
    defaults.CopyFrom(merged);
  }
  TStyleMap& paragraphStyles = FParagraphStyleMap;
  TStyleMap& characterStyles = FCharacterStyleMap;
  SlInsertParagraphStyles(ADocumentModel, *this, paragraphStyles);
  SlInsertCharacterStyles(ADocumentModel, *this, characterStyles);
  SlInsertTableStyles(ADocumentModel, *this, FTableStyleMap);
  TdxParagraphStyleCollection& paragraphs = *ADocumentModel.ParagraphStyles();
  for (const auto& [paragraphStyle, characterStyle] : FLinks) {
    const int32_t from = SlFind(paragraphStyles, paragraphStyle);
    const int32_t to = SlFind(characterStyles, characterStyle);
    if (from < 0 || to < 0) continue;
    TdxParagraphStyle* source = paragraphs.GetItem(from);
    TdxCharacterStyle* target = ADocumentModel.CharacterStyles()->GetItem(to);
    TdxStyleLinkManager& links = *ADocumentModel.StyleLinkManager();
    if (links.GetLinkedCharacterStyle(source) == nullptr && links.GetLinkedParagraphStyle(target) == nullptr)
      links.CreateLinkCore(source, target);
  }
  for (const auto& [style, next] : FNextStyles) {
    const int32_t from = SlFind(paragraphStyles, style);
    const int32_t to = SlFind(paragraphStyles, next);
    if (from >= 0 && to >= 0) paragraphs.GetItem(from)->SetNextParagraphStyleCore(paragraphs.GetItem(to));
  }
  FListBase = ADocumentModel.NumberingLists()->Count();
  SlInsertLists(ADocumentModel, *this, paragraphStyles);
  const int32_t listCount = ADocumentModel.NumberingLists()->Count();
  for (const TdxRtfStyleRecord& record : FParagraphStyles) {
    if (record.FNumberingListRtfIndex < 0) continue;
    const int32_t planned = SlFind(FListOverrideIndexToNumberingListIndex, record.FNumberingListRtfIndex);
    if (planned < 0 || planned + FListBase >= listCount) continue;
    TdxParagraphStyle* style = paragraphs.GetItem(SlFind(paragraphStyles, record.FRtfIndex));
    style->SetNumberingListIndex(planned + FListBase);
    style->SetNumberingListLevelIndex(std::clamp(record.FListLevelIndex, 0, 8));
  }
}

void TdxRtfStylesAndLists::InsertParagraphsIntoLists(TdxDocumentModel& ADocumentModel,
                                                     const TdxRtfCollectedContent& AContent,
                                                     TdxSimplePieceTable& APieceTable) const {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  if (pieceTable == nullptr) return;
  const int32_t listCount = ADocumentModel.NumberingLists()->Count();
  const std::vector<TdxRtfCollectedParagraph>& source = AContent.Paragraphs();
  const int32_t count =
      std::min<int32_t>(pieceTable->Paragraphs()->Count(), static_cast<int32_t>(source.size()));
  for (int32_t i = 0; i < count; ++i) {
    const TdxRtfParagraphFormattingInfo* formatting = source[static_cast<size_t>(i)].FFormatting.get();
    if (formatting == nullptr || formatting->FNumberingListIndex < 0) continue;
    const int32_t list = formatting->FNumberingListIndex + FListBase;
    if (list < listCount)
      pieceTable->AddParagraphToList(i, list, std::clamp(formatting->FListLevelIndex, 0, 8));
  }
}
