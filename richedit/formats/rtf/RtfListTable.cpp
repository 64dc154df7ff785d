/*
 * Reads an RTF document's list definitions and list overrides and plans the document's lists from
 * them. Keywords reach small handler functions, which find their target through the importer's
 * current destination and do nothing, or skip the group, when it is of another kind. The table
 * destinations build temporary lists, levels and overrides in the importer's shared
 * styles-and-lists state, with nested groups working on the same object as the group around them.
 * When both tables have ended, in either order, ConvertListTablesWhenComplete turns the temporary
 * objects into abstract lists, list styles and numbering lists, and records which numbering list
 * belongs to which override number. Paragraphs look their list up in that record, so the tables
 * have to come before the text that uses them.
 */
#include "richedit/formats/rtf/RtfListTable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>
#include <string>

#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfPictureDestination.h"
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"
#include "richedit/model/utils/UnitConverter.h"

namespace rtf_list_table {

using F = TdxRichEditNumberingFormat;

// Codes 0 to 65; the codes without a format of their own give None.
const std::array<F, 66>& LtFormatTable() {
  // Built on the first call and shared afterwards. The array is filled with None first, so a code
  // missing from the list below, such as 8 or 60, still reads as a defined value.
  static const std::array<F, 66> table = [] {
    std::array<F, 66> result;
    result.fill(F::None);
    const std::pair<int, F> known[] = {{0, F::Decimal},
                                       {1, F::UpperRoman},
                                       {2, F::LowerRoman},
                                       {3, F::UpperLetter},
                                       {4, F::LowerLetter},
                                       {5, F::Ordinal},
                                       {6, F::CardinalText},
                                       {7, F::OrdinalText},
                                       {12, F::AIUEOHiragana},
                                       {13, F::Iroha},
                                       {18, F::DecimalEnclosedCircle},
                                       {20, F::AIUEOFullWidthHiragana},
                                       {21, F::IrohaFullWidth},
                                       {22, F::DecimalZero},
                                       {23, F::Bullet},
                                       {24, F::Ganada},
                                       {25, F::Chosung},
                                       {38, F::KoreanCounting},
                                       {39, F::KoreanDigital},
                                       {40, F::KoreanDigital2},
                                       {41, F::KoreanLegal},
                                       {42, F::Hebrew1},
                                       {43, F::ArabicAlpha},
                                       {44, F::Hebrew2},
                                       {45, F::ArabicAbjad},
                                       {46, F::HindiVowels},
                                       {47, F::HindiConsonants},
                                       {48, F::HindiNumbers},
                                       {49, F::HindiDescriptive},
                                       {50, F::ThaiLetters},
                                       {51, F::ThaiNumbers},
                                       {52, F::ThaiDescriptive},
                                       {53, F::VietnameseDescriptive},
                                       {54, F::NumberInDash},
                                       {55, F::RussianLower},
                                       {56, F::RussianUpper}};
    // A code is used directly as an index, so a new entry must stay below 66 or the array has to
    // grow with it.
    for (const auto& [code, format] : known) result[static_cast<size_t>(code)] = format;
    return result;
  }();
  return table;
}

TdxRtfStylesAndLists& LtState(TdxRtfImporter& AImporter) { return AImporter.StylesAndLists(); }

// Registered for keywords that are recognised but carry nothing the import keeps. With a handler
// they count as processed; in TdxListLevelDestination::ProcessKeywordCore a missing handler
// reports the keyword as unknown instead.
void LtIgnoreHandler(TdxRtfImporter&, int32_t, bool) {}

// --- body -----------------------------------------------------------------------------------

void LtListTableHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The last argument marks the destination that stands for the whole table. Its clones for nested
  // groups carry false, so the end of an inner group does not start the conversion. There is no
  // current list until a "list" keyword arrives.
  AImporter.SetDestination(std::make_unique<TdxListTableDestination>(&AImporter, nullptr, true));
}
void LtListOverrideTableHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxListOverrideTableDestination>(&AImporter, nullptr, true));
}
// An override the tables did not turn into a list leaves the paragraph out of every list: the
// file's number is no index of the document's lists.
void LtParagraphListOverrideHandler(TdxRtfImporter& AImporter, int32_t AValue, bool) {
  // The map is filled by ConvertListTablesWhenComplete, so a number met before both tables have
  // ended finds nothing and gives -1. The key is the override's own "ls" number, not its position:
  // if override 5 became the first numbering list, "ls5" stores 0.
  const std::map<int32_t, int32_t>& map = LtState(AImporter).FListOverrideIndexToNumberingListIndex;
  auto found = map.find(AValue);
  AImporter.Position().ParagraphFormattingInfo().FNumberingListIndex =
      found == map.end() ? -1 : found->second;
}

// --- list table -----------------------------------------------------------------------------

TdxRtfNumberingList* LtCurrentList(TdxRtfImporter& AImporter) {
  // Gives null when another kind of destination is active. The callers test for that, so a list
  // keyword in the wrong place changes nothing.
  auto* destination = dynamic_cast<TdxListTableDestination*>(AImporter.Destination());
  return destination != nullptr ? destination->CurrentList() : nullptr;
}

void LtListHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxListTableDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  auto& table = LtState(AImporter).FListTable;
  // The table owns the list through a unique_ptr, so the raw pointer given to the destination
  // stays valid when the vector grows and moves its elements.
  table.push_back(std::make_unique<TdxRtfNumberingList>());
  destination->SetCurrentList(table.back().get());
}
void LtListIdHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // A keyword without a number leaves the identifier as it was. Overrides refer to the definition
  // by this value, and so do the "liststyleid" values of other lists.
  if (TdxRtfNumberingList* list = LtCurrentList(AImporter); list != nullptr && AHas) list->FId = AValue;
}
void LtListStyleIdHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (TdxRtfNumberingList* list = LtCurrentList(AImporter); list != nullptr && AHas)
    list->FParentStyleId = AValue;
}
void LtListHybridHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // One of two ways to a hybrid list: the conversion also sets the flag when a level has a
  // template code other than 0.
  if (TdxRtfNumberingList* list = LtCurrentList(AImporter))
    list->FNumberingListType = TdxRtfNumberingListType::Hybrid;
}
void LtListNameHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The text is collected by a destination of its own.
  // TdxListTableDestination::NestedGroupFinished moves it into the current list when that group
  // ends.
  AImporter.SetDestination(std::make_unique<TdxListNameDestination>(&AImporter));
}
void LtListStyleNameHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxListStyleNameDestination>(&AImporter));
}
// "listpicture": the pictures of picture bullets, each a "pict" group, kept in file order.
class TdxListPictureDestination : public TdxPictureHolderDestination {
 public:
  using TdxPictureHolderDestination::TdxPictureHolderDestination;
  // Groups nested in "listpicture" get a destination of the same class, so a picture found in one
  // of them arrives at TakePicture below as well.
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TdxListPictureDestination>(Importer());
  }

 protected:
  // A picture that does not decode keeps its place, so that the numbers after it still match.
  void TakePicture(std::unique_ptr<TdxRtfImageInfo> AInfo) override {
    // The position in this vector is the number that "levelpicture" uses. With three pictures of
    // which the second fails to decode, number 2 still gives the third picture and number 1 gives
    // a null one.
    LtState(*Importer()).FListPictures.push_back(AInfo ? AInfo->FImage : nullptr);
  }
};

void LtListPictureHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxListPictureDestination>(&AImporter));
}

void LtListLevelHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The level is shared because its destination, the clones for nested groups and later the list
  // all refer to it. It joins the list when its group ends, in NestedGroupFinished, and not here.
  auto level = std::make_shared<TdxRtfListLevel>();
  AImporter.SetDestination(std::make_unique<TdxListLevelDestination>(&AImporter, level, true));
}

// --- list override table --------------------------------------------------------------------

TdxRtfNumberingListOverride* LtCurrentOverride(TdxRtfImporter& AImporter) {
  auto* destination = dynamic_cast<TdxListOverrideTableDestination*>(AImporter.Destination());
  return destination != nullptr ? destination->CurrentOverride() : nullptr;
}

void LtListOverrideHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxListOverrideTableDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  auto& table = LtState(AImporter).FListOverrideTable;
  // Owned by the table in the same way as the lists, so the destination can keep a raw pointer
  // while more overrides are added.
  table.push_back(std::make_unique<TdxRtfNumberingListOverride>());
  destination->SetCurrentOverride(table.back().get());
}
void LtOverrideListIdHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Here "listid" names the definition being overridden, whereas in the list table the same word
  // sets a definition's own identifier. The link is resolved at conversion, so the override table
  // may come first.
  if (TdxRtfNumberingListOverride* item = LtCurrentOverride(AImporter); item != nullptr && AHas)
    item->FListId = AValue;
}
void LtOverrideIdHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // This is the number by which paragraphs choose the override. It becomes the key in
  // FListOverrideIndexToNumberingListIndex.
  if (TdxRtfNumberingListOverride* item = LtCurrentOverride(AImporter); item != nullptr && AHas)
    item->FId = AValue;
}
void LtOverrideLevelHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxRtfNumberingListOverride* item = LtCurrentOverride(AImporter);
  if (item == nullptr) {
    // Without an override to attach to, the whole group is skipped, so the level keywords in it
    // are not applied to anything else.
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  // The position in FLevels is the level number: the first "lfolevel" of an override changes level
  // 0, the second level 1. An entry is therefore added even if the group turns out to change
  // nothing.
  item->FLevels.push_back(std::make_unique<TdxRtfListOverrideLevel>());
  AImporter.SetDestination(
      std::make_unique<TdxListOverrideLevelDestination>(&AImporter, item->FLevels.back().get()));
}

// --- override level -------------------------------------------------------------------------

TdxRtfListOverrideLevel* LtCurrentOverrideLevel(TdxRtfImporter& AImporter) {
  auto* destination = dynamic_cast<TdxListOverrideLevelDestination*>(AImporter.Destination());
  return destination != nullptr ? destination->OverrideLevel() : nullptr;
}
void LtOverrideFormatHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // The flag takes effect only together with a "listlevel" group in the same override level;
  // LtConvertOverrideLevels asks for both.
  if (TdxRtfListOverrideLevel* level = LtCurrentOverrideLevel(AImporter)) level->FOverrideFormat = true;
}
void LtOverrideStartAtHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfListOverrideLevel* level = LtCurrentOverrideLevel(AImporter)) level->FOverrideStartAt = true;
}
void LtOverrideLevelStartAtHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxRtfListOverrideLevel* level = LtCurrentOverrideLevel(AImporter);
  if (level == nullptr || !AHas) return;
  // The number is kept apart from the permission to use it. "levelstartat5" has no effect without
  // "listoverridestartat", and the separate FHasStartAt tells a given 0 from no number at all.
  level->FStartAt = AValue;
  level->FHasStartAt = true;
}
void LtOverrideListLevelHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxRtfListOverrideLevel* overrideLevel = LtCurrentOverrideLevel(AImporter);
  if (overrideLevel == nullptr) return;
  // The level is attached to the override at once, since this destination's NestedGroupFinished
  // does nothing. Filling it later works because both sides share the same object.
  auto level = std::make_shared<TdxRtfListLevel>();
  overrideLevel->FLevel = level;
  AImporter.SetDestination(std::make_unique<TdxListLevelDestination>(&AImporter, level, true));
}

// --- level ----------------------------------------------------------------------------------

TdxRtfListLevel* LtCurrentLevel(TdxRtfImporter& AImporter) {
  auto* destination = dynamic_cast<TdxListLevelDestination*>(AImporter.Destination());
  // The raw pointer is for use within the handler: the destination holds the shared ownership.
  return destination != nullptr ? destination->Level().get() : nullptr;
}
TdxListLevelInfo* LtLevelProperties(TdxRtfImporter& AImporter) {
  TdxRtfListLevel* level = LtCurrentLevel(AImporter);
  return level != nullptr ? &level->FData.FProperties : nullptr;
}

void LtLevelStartAtHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && AHas) info->SetStart(AValue);
}
void LtLevelFormatHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxListLevelInfo* info = LtLevelProperties(AImporter);
  if (info == nullptr || !AHas) return;
  // An unknown code keeps the format set so far: 255 sets None, 70 changes nothing. "levelnfc" and
  // "levelnfcn" both come here, so when both are given with known codes the later one counts.
  if (std::optional<F> format = RtfNumberingFormatFromCode(AValue)) info->SetFormat(*format);
}
void LtLevelAlignmentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxListLevelInfo* info = LtLevelProperties(AImporter);
  // The number is cast straight to the enumeration, so anything outside 0 to 2 is dropped before
  // it can become an invalid value. The enumeration's values must keep matching the file's codes.
  if (info == nullptr || !AHas || AValue < 0 || AValue > 2) return;
  info->SetAlignment(static_cast<TdxListNumberAlignment>(AValue));
}
void LtLevelOldHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // The bare keyword and any number other than 0 switch the legacy mode on. "levelold0" leaves the
  // flag as it is and does not clear it.
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && (!AHas || AValue != 0))
    info->SetLegacy(true);
}
void LtLevelSpaceHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Stored whether or not the level is legacy, since "levelold" may follow later in the group.
  // LtCopyListLevelProperties decides at conversion whether the value is used.
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && AHas)
    info->SetLegacySpace(AImporter.TwipsToModelUnits(AValue));
}
void LtLevelIndentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && AHas)
    info->SetLegacyIndent(AImporter.TwipsToModelUnits(AValue));
}
void LtLevelFollowHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxListLevelInfo* info = LtLevelProperties(AImporter);
  if (info == nullptr || !AHas) return;
  // 0 puts a tab after the number and 1 a space; any other value, negative ones included, gives
  // the zero character, which stands for no separator.
  info->SetSeparator(AValue == 0 ? u'\t' : AValue == 1 ? u' ' : Char(0));
}
void LtLevelLegalHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && AHas)
    info->SetConvertPreviousLevelNumberingToDecimal(AValue != 0);
}
void LtLevelNoRestartHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter); info != nullptr && AHas)
    info->SetSuppressRestart(AValue != 0);
}
void LtLevelPictureNoSizeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxListLevelInfo* info = LtLevelProperties(AImporter)) info->SetSuppressBulletResize(true);
}
void LtLevelPictureHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  TdxRtfListLevel* level = LtCurrentLevel(AImporter);
  // The number is resolved right away, so the pictures must have been read before the level that
  // names them. The level shares the image with the list of pictures.
  const std::vector<std::shared_ptr<const TdxOfficeImage>>& pictures = LtState(AImporter).FListPictures;
  // A number that names no picture read keeps the text bullet.
  if (level != nullptr && AHas && AValue >= 0 && static_cast<size_t>(AValue) < pictures.size())
    level->FData.FPicture = pictures[static_cast<size_t>(AValue)];
}
void LtLevelStyleHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // Only the style number is recorded here. The keyword without a number means style 0.
  if (TdxRtfListLevel* level = LtCurrentLevel(AImporter)) level->FData.FParagraphStyle = AHas ? AValue : 0;
}
void LtLevelTextHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxListLevelTextDestination>(&AImporter));
}
void LtLevelNumbersHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxListLevelNumbersDestination>(&AImporter));
}
void LtLevelTemplateIdHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHas) {
  // "leveltemplateid" stands inside the "leveltext" group, so the text destination holds it until
  // the group ends and the level takes both. The conversion reads 0 as having no template code.
  if (auto* destination = dynamic_cast<TdxListLevelTextDestination*>(AImporter.Destination()))
    destination->SetLevelTemplateId(AHas ? AValue : 0);
}

// --- conversion -----------------------------------------------------------------------------

// The level as the model takes it: start and format always, the rest of the level's values,
// and the legacy values only for a legacy level.
void LtCopyListLevelProperties(const TdxRtfListLevel& ASource, TdxListLevelInfo& ATarget, bool AWithStart,
                               bool AWithFormat) {
  const TdxListLevelInfo& source = ASource.FData.FProperties;
  // Without AWithStart the start already in the target stays. An override relies on this to change
  // the look of a level while keeping the numbering of the definition.
  if (AWithStart) ATarget.SetStart(source.Start());
  if (AWithFormat) {
    ATarget.SetFormat(source.Format());
    ATarget.SetAlignment(source.Alignment());
    ATarget.SetSuppressBulletResize(source.SuppressBulletResize());
    ATarget.SetSuppressRestart(source.SuppressRestart());
    ATarget.SetSeparator(source.Separator());
    ATarget.SetConvertPreviousLevelNumberingToDecimal(source.ConvertPreviousLevelNumberingToDecimal());
    // The display string is built here from the level's text and number offsets, not copied from
    // the source properties. Both groups have been read by now, so their order in the file does
    // not matter.
    ATarget.SetDisplayFormatString(ASource.CreateDisplayFormatString());
    ATarget.SetTemplateCode(source.TemplateCode());
  }
  // A source that is not legacy leaves the target's legacy values alone, so an override that
  // starts from inherited legacy properties keeps them.
  if (source.Legacy()) {
    ATarget.SetLegacy(true);
    ATarget.SetLegacySpace(source.LegacySpace());
    ATarget.SetLegacyIndent(source.LegacyIndent());
  }
}

void LtCopyLevel(const TdxRtfListLevel& ASource, TdxRtfListLevelData& ATarget) {
  // The formatting is copied, so the planned level does not depend on the temporary one, which
  // goes when the tables are cleared. The picture is shared.
  ATarget.FCharacters.CopyFrom(ASource.FData.FCharacters);
  ATarget.FFontSizeGiven = ASource.FData.FFontSizeGiven;
  ATarget.FParagraph.CopyFrom(ASource.FData.FParagraph);
  ATarget.FParagraphStyle = ASource.FData.FParagraphStyle;
  ATarget.FPicture = ASource.FData.FPicture;
  LtCopyListLevelProperties(ASource, ATarget.FProperties, /*AWithStart=*/true, /*AWithFormat=*/true);
}

// The first abstract list of each identifier, and the first that each list style owns.
std::map<int32_t, int32_t> LtFirstListById(const std::vector<TdxRtfPlannedAbstractList>& ALists) {
  // emplace does not replace an existing key, so the first list wins when identifiers repeat:
  // identifiers 7, 9, 7 give 7 -> 0 and 9 -> 1. Lists without an identifier are left out, so their
  // FId value cannot be matched by chance.
  std::map<int32_t, int32_t> result;
  for (size_t i = 0; i < ALists.size(); ++i)
    if (ALists[i].FHasId) result.emplace(ALists[i].FId, static_cast<int32_t>(i));
  return result;
}
std::map<int32_t, int32_t> LtFirstListByStyle(const std::vector<TdxRtfPlannedAbstractList>& ALists) {
  // A negative link means that the list owns no style, so it gets no entry. As above, the first
  // owner is kept.
  std::map<int32_t, int32_t> result;
  for (size_t i = 0; i < ALists.size(); ++i)
    if (ALists[i].FStyleLinkIndex >= 0) result.emplace(ALists[i].FStyleLinkIndex, static_cast<int32_t>(i));
  return result;
}
int32_t LtFind(const std::map<int32_t, int32_t>& AMap, int32_t AKey) {
  auto found = AMap.find(AKey);
  // The maps hold indexes, which are never negative, so -1 can stand for "not found".
  return found == AMap.end() ? -1 : found->second;
}

int32_t LtAddNumberingList(TdxRtfStylesAndLists& AState, int32_t AAbstractIndex) {
  // At the limit nothing is added and -1 comes back. The override loops stop on it, and the loop
  // over styles stores it as "no list".
  if (!AState.CanAddNumberingList()) return -1;
  AState.FNumberingLists.emplace_back();
  AState.FNumberingLists.back().FAbstractIndex = AAbstractIndex;
  return static_cast<int32_t>(AState.FNumberingLists.size()) - 1;
}

void LtConvertOverrideLevels(TdxRtfStylesAndLists& AState, const TdxRtfNumberingListOverride& AOverride,
                             TdxRtfPlannedNumberingList& AList) {
  // AList must already have a valid abstract index, because it is used without a check. The
  // reference holds because no abstract list is added while the levels are converted.
  const TdxRtfPlannedAbstractList& abstract =
      AState.FAbstractLists[static_cast<size_t>(AList.FAbstractIndex)];
  // Override levels beyond those of the planned list are dropped, and planned levels without an
  // override entry keep their default state. The same index is used for the definition's levels,
  // so both planned types need the same number of levels.
  const size_t count = std::min<size_t>(AOverride.FLevels.size(), AList.FLevels.size());
  for (size_t i = 0; i < count; ++i) {
    const TdxRtfListOverrideLevel& source = *AOverride.FLevels[i];
    TdxRtfPlannedLevelOverride& target = AList.FLevels[i];
    const TdxRtfListLevelData& inherited = abstract.FLevels[i];
    // The format flag without a "listlevel" group cannot replace the level, so such an entry is
    // treated below as a possible change of the start number.
    if (source.FOverrideFormat && source.FLevel) {
      target.FKind = TdxRtfPlannedLevelOverride::TKind::Full;
      target.FLevel = std::make_shared<TdxRtfListLevelData>();
      // The inherited properties go in first and the override's own are laid over them further
      // down. What the second step leaves out, such as the start without a start override, then
      // comes from the definition.
      target.FLevel->FProperties.CopyFrom(inherited.FProperties);
      target.FLevel->FCharacters.CopyFrom(source.FLevel->FData.FCharacters);
      target.FLevel->FFontSizeGiven = source.FLevel->FData.FFontSizeGiven;
      target.FLevel->FParagraph.CopyFrom(source.FLevel->FData.FParagraph);
      // The link to a paragraph style stays that of the definition: an "s" keyword inside the
      // override's level is not taken over.
      target.FLevel->FParagraphStyle = inherited.FParagraphStyle;
      target.FLevel->FPicture = source.FLevel->FData.FPicture;
      // With a definition starting at 3 and an override level starting at 1, the result starts at
      // 1 if "listoverridestartat" was given and at 3 if not. The start comes from the nested
      // level; the FStartAt of the override level itself plays no part in this branch.
      LtCopyListLevelProperties(*source.FLevel, target.FLevel->FProperties, source.FOverrideStartAt, true);
      target.FOverrideStart = source.FOverrideStartAt;
    } else if (source.FOverrideStartAt) {
      // An override that restarts without saying where restarts at the list's own start.
      target.FKind = TdxRtfPlannedLevelOverride::TKind::Start;
      // The level keeps the definition's formatting and only its start changes. With a definition
      // starting at 3, "levelstartat5" gives 5 and a missing number gives 3; a given 0 is used as
      // 0.
      target.FOverrideStart = true;
      target.FNewStart = source.FHasStartAt ? source.FStartAt : inherited.FProperties.Start();
    }
  }
}

}  // namespace rtf_list_table

// The code of a level that shows no number (headings numbered by nothing, for one).
constexpr int32_t kNoNumberCode = 255;

std::optional<TdxRichEditNumberingFormat> RtfNumberingFormatFromCode(int32_t ACode) {
  using namespace rtf_list_table;
  // Tested before the range check, because this code lies past the end of the table and would
  // otherwise count as unknown.
  if (ACode == kNoNumberCode) return TdxRichEditNumberingFormat::None;
  // An empty result means that the code is unknown, which differs from None: the caller then keeps
  // the format it has, whereas None removes the number.
  if (ACode < 0 || ACode >= static_cast<int32_t>(LtFormatTable().size())) return std::nullopt;
  return LtFormatTable()[static_cast<size_t>(ACode)];
}

int32_t RtfNumberingFormatCode(TdxRichEditNumberingFormat AFormat) {
  using namespace rtf_list_table;
  // None fills the gaps of the table, so the search below would find it at code 8. It has to be
  // answered before the search.
  if (AFormat == F::None) return kNoNumberCode;
  const std::array<F, 66>& table = LtFormatTable();
  // The reverse of the table lookup: Bullet gives 23. A format that the table lacks gives 0, the
  // code of Decimal.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == AFormat) return static_cast<int32_t>(i);
  return 0;
}

void AddListTableKeywords(TdxKeywordTranslatorTable& ATable) {
  using namespace rtf_list_table;
  // These are the keywords for the document body. "ls" here puts a paragraph into a list, while
  // inside the override table the same word has another handler and sets the override's number.
  ATable.Add("listtable", LtListTableHandler);
  ATable.Add("listoverridetable", LtListOverrideTableHandler);
  ATable.Add("ls", LtParagraphListOverrideHandler);
}

// --- level text -----------------------------------------------------------------------------

String TdxRtfListLevel::CreateDisplayFormatString() const {
  using namespace rtf_list_table;
  // Turns the level text into a format string with one placeholder for each accepted level number.
  // The first character of the text is not part of the output, and the offsets in FNumber count
  // from it as 0. Example: the characters 4, 0, '.', 1, ')' with offsets 1 and 3 give
  // "%0:s.%1:s)".
  if (FText.empty()) return String();
  const auto length = static_cast<int32_t>(FText.size());
  std::vector<int32_t> offsets{0};
  const size_t count = std::min<size_t>(FNumber.size(), 9);
  for (size_t i = 0; i < count; ++i) {
    const int32_t offset = FNumber[i];
    // Only an offset after the one before, inside the text, at a level number 0 to 8 names a
    // level: anything else would repeat text, reach past it or name a level the list lacks.
    if (offset <= offsets.back() || offset >= length || FText[static_cast<size_t>(offset)] > 8) continue;
    // The list starts with 0, so an offset of 0 is refused by the test above and the accepted ones
    // rise strictly. No piece can then have a negative length.
    offsets.push_back(offset);
  }
  // The end of the text closes the last piece. In the example the offsets become 0, 1, 3, 5.
  offsets.push_back(length);
  // Gives the text strictly between two neighbouring offsets, without the level characters at
  // either end. A percent sign is doubled, because a single one opens a placeholder in the result.
  auto piece = [&](size_t AIndex) {
    String result;
    for (int32_t i = offsets[AIndex] + 1; i < offsets[AIndex + 1]; ++i) {
      const Char ch = FText[static_cast<size_t>(i)];
      result.push_back(ch);
      if (ch == u'%') result.push_back(u'%');
    }
    return result;
  };
  String result = piece(0);
  // Stops before the closing offset, which names no level. The character at each offset is the
  // level number itself, 0 to 8, and is written as a digit.
  for (size_t k = 1; k + 1 < offsets.size(); ++k) {
    result += u'%';
    for (char digit : std::to_string(static_cast<int32_t>(FText[static_cast<size_t>(offsets[k])])))
      result += static_cast<Char>(digit);
    result += u":s";
    result += piece(k);
  }
  // Runs over the finished string, whose placeholders consist of printable characters and so
  // survive. It also removes level characters that no accepted offset names: in the text 2, 0, '.'
  // without offsets, the 0 goes and "." remains.
  std::erase_if(result, [](Char ACh) {
    return (ACh < 32 && ACh != u'\t' && ACh != u'\n' && ACh != u'\r') || ACh == 0xFFFF;
  });
  return result;
}

// --- list table destination -----------------------------------------------------------------

TdxListTableDestination::TdxListTableDestination(TdxRtfImporter* AImporter, TdxRtfNumberingList* ACurrentList,
                                                 bool AIsTable)
    : TdxRichEditRtfDestinationBase(AImporter), FCurrentList(ACurrentList), FIsTable(AIsTable) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxListTableDestination::CreateClone() {
  using namespace rtf_list_table;
  // The clone starts with the current list of the group around it. A "list" keyword inside a group
  // sets the list on the destination active there, so the destination of the whole table does not
  // take it over and the next group starts without one.
  return std::make_unique<TdxListTableDestination>(Importer(), FCurrentList, false);
}

const TdxKeywordTranslatorTable* TdxListTableDestination::GetKeywordHT() const {
  using namespace rtf_list_table;
  // One table serves all instances, which works because the handlers keep no state and get the
  // importer with each call. It lives until the program ends, so returning its address is fine.
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("list", LtListHandler);
    result.Add("listid", LtListIdHandler);
    result.Add("listtemplateid", LtIgnoreHandler);
    result.Add("listrestarthdn", LtIgnoreHandler);
    result.Add("listsimple", LtIgnoreHandler);
    result.Add("liststyleid", LtListStyleIdHandler);
    result.Add("liststylename", LtListStyleNameHandler);
    result.Add("listname", LtListNameHandler);
    result.Add("listhybrid", LtListHybridHandler);
    result.Add("listlevel", LtListLevelHandler);
    result.Add("listpicture", LtListPictureHandler);
    return result;
  }();
  return &table;
}

void TdxListTableDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) {
  using namespace rtf_list_table;
  // The destination of the whole table has no list of its own when "list" stands in a nested
  // group, and then has nothing to collect as that group ends.
  if (FCurrentList == nullptr) return;
  // The kind of the finished group decides where its result goes, and other kinds are ignored.
  // Levels are appended as their groups end, so their order in the file becomes the level number.
  if (auto* name = dynamic_cast<TdxListNameDestination*>(ANestedDestination))
    FCurrentList->FName = name->Value();
  else if (auto* styleName = dynamic_cast<TdxListStyleNameDestination*>(ANestedDestination))
    FCurrentList->FStyleName = styleName->Value();
  else if (auto* level = dynamic_cast<TdxListLevelDestination*>(ANestedDestination))
    FCurrentList->FLevels.push_back(level->Level());
}

void TdxListTableDestination::BeforePopRtfState() {
  using namespace rtf_list_table;
  if (!FIsTable) return;
  // The flag must be set before the call, which returns at once unless both tables are marked.
  // Whichever table ends second therefore starts the conversion.
  Importer()->StylesAndLists().FListTableComplete = true;
  Importer()->StylesAndLists().ConvertListTablesWhenComplete();
}

// --- override table destination -------------------------------------------------------------

TdxListOverrideTableDestination::TdxListOverrideTableDestination(
    TdxRtfImporter* AImporter, TdxRtfNumberingListOverride* ACurrentOverride, bool AIsTable)
    : TdxRichEditRtfDestinationBase(AImporter), FCurrentOverride(ACurrentOverride), FIsTable(AIsTable) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxListOverrideTableDestination::CreateClone() {
  using namespace rtf_list_table;
  return std::make_unique<TdxListOverrideTableDestination>(Importer(), FCurrentOverride, false);
}

const TdxKeywordTranslatorTable* TdxListOverrideTableDestination::GetKeywordHT() const {
  using namespace rtf_list_table;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("listoverride", LtListOverrideHandler);
    result.Add("listid", LtOverrideListIdHandler);
    result.Add("listoverridecount", LtIgnoreHandler);
    result.Add("ls", LtOverrideIdHandler);
    result.Add("lfolevel", LtOverrideLevelHandler);
    return result;
  }();
  return &table;
}

// Nothing to collect: the handlers write straight into the override and its levels, which the
// override table already owns.
void TdxListOverrideTableDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase*) {}

void TdxListOverrideTableDestination::BeforePopRtfState() {
  using namespace rtf_list_table;
  // Clones for nested groups stop here, so the table is marked complete once its own group ends
  // and not after the first override.
  if (!FIsTable) return;
  Importer()->StylesAndLists().FListOverrideTableComplete = true;
  Importer()->StylesAndLists().ConvertListTablesWhenComplete();
}

// --- level destinations ---------------------------------------------------------------------

TdxListLevelDestination::TdxListLevelDestination(TdxRtfImporter* AImporter,
                                                 std::shared_ptr<TdxRtfListLevel> ALevel, bool AIsLevel)
    : TdxRichEditRtfDestinationBase(AImporter), FLevel(std::move(ALevel)), FIsLevel(AIsLevel) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxListLevelDestination::CreateClone() {
  using namespace rtf_list_table;
  // The clone fills the same level, but with false it does not store the formatting when its group
  // ends. Formatting set inside a nested group would otherwise end up as that of the whole level.
  return std::make_unique<TdxListLevelDestination>(Importer(), FLevel, false);
}

const TdxKeywordTranslatorTable* TdxListLevelDestination::GetKeywordHT() const {
  using namespace rtf_list_table;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    // A level group also takes ordinary character and paragraph keywords. BeforePopRtfState reads
    // their outcome from the importer's position and stores it in the level.
    AddCharacterKeywords(result);
    AddParagraphKeywords(result);
    result.Add("levelstartat", LtLevelStartAtHandler);
    result.Add("levelnfc", LtLevelFormatHandler);
    result.Add("levelnfcn", LtLevelFormatHandler);
    result.Add("leveljc", LtLevelAlignmentHandler);
    result.Add("leveljcn", LtLevelAlignmentHandler);
    result.Add("levelold", LtLevelOldHandler);
    result.Add("levelspace", LtLevelSpaceHandler);
    result.Add("levelindent", LtLevelIndentHandler);
    result.Add("levelfollow", LtLevelFollowHandler);
    result.Add("levellegal", LtLevelLegalHandler);
    result.Add("levelnorestart", LtLevelNoRestartHandler);
    result.Add("levelpicturenosize", LtLevelPictureNoSizeHandler);
    result.Add("s", LtLevelStyleHandler);
    result.Add("leveltext", LtLevelTextHandler);
    result.Add("levelnumbers", LtLevelNumbersHandler);
    result.Add("levelpicture", LtLevelPictureHandler);
    for (const char* keyword : {"lvltentative", "levelprev", "levelprevspace"})
      result.Add(keyword, LtIgnoreHandler);
    return result;
  }();
  return &table;
}

bool TdxListLevelDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                 bool AHasParameter) {
  using namespace rtf_list_table;
  TdxTranslateKeywordEvent handler = GetKeywordHT()->Find(AKeyword);
  if (handler == nullptr) return false;
  handler(*Importer(), AParameterValue, AHasParameter);
  // The final formatting holds some font size in any case, so it cannot show whether the file gave
  // one. The flag records that, and since the level is shared it also works from a nested group.
  if (AKeyword == "fs") FLevel->FData.FFontSizeGiven = true;
  return true;
}

void TdxListLevelDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) {
  using namespace rtf_list_table;
  if (auto* text = dynamic_cast<TdxListLevelTextDestination*>(ANestedDestination)) {
    // The raw text is kept with its leading character and level characters, because
    // CreateDisplayFormatString needs them at their original positions. The template code arrives
    // with the same group.
    FLevel->FText = text->Value();
    FLevel->FData.FProperties.SetTemplateCode(text->LevelTemplateId());
  } else if (auto* numbers = dynamic_cast<TdxListLevelNumbersDestination*>(ANestedDestination)) {
    FLevel->FNumber = numbers->Value();
  }
}

void TdxListLevelDestination::BeforePopRtfState() {
  using namespace rtf_list_table;
  if (!FIsLevel) return;
  TdxRtfInputPosition& position = Importer()->Position();
  // A copy, so that working out the line spacing does not change the importer's current position.
  // Without a unit converter that step is left out and the values are stored as read.
  TdxRtfParagraphFormattingInfo paragraph = position.ParagraphFormattingInfo();
  if (const TdxDocumentModelUnitConverter* converter = Importer()->UnitConverter())
    paragraph.CalcLineSpacing(*converter);
  FLevel->FData.FParagraph.CopyFrom(paragraph.FInfo);
  FLevel->FData.FCharacters.CopyFrom(position.CharacterFormatting());
  // The flag has three states: unset, true and false. A level whose group has been read ends with
  // true or false, so unset remains for levels that no group has filled.
  if (!FLevel->FData.FFontSizeGiven.has_value()) FLevel->FData.FFontSizeGiven = false;
}

std::unique_ptr<TdxStringValueDestination> TdxListLevelTextDestination::CreateEmptyClone() {
  using namespace rtf_list_table;
  auto result = std::make_unique<TdxListLevelTextDestination>(Importer());
  // The new destination starts without text but takes the template id along, so an id read before
  // a nested group is known in it too.
  result->FLevelTemplateId = FLevelTemplateId;
  return result;
}

const TdxKeywordTranslatorTable* TdxListLevelTextDestination::GetKeywordHT() const {
  using namespace rtf_list_table;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    // A short table of its own: inside the level text, Unicode characters and the template id are
    // the keywords registered here.
    result.Add("u", TdxRtfSharedHandlers::SymbolUnicodeKeywordHandler);
    result.Add("leveltemplateid", LtLevelTemplateIdHandler);
    return result;
  }();
  return &table;
}

std::unique_ptr<TdxStringValueDestination> TdxListLevelNumbersDestination::CreateEmptyClone() {
  using namespace rtf_list_table;
  return std::make_unique<TdxListLevelNumbersDestination>(Importer());
}
std::unique_ptr<TdxStringValueDestination> TdxListNameDestination::CreateEmptyClone() {
  using namespace rtf_list_table;
  return std::make_unique<TdxListNameDestination>(Importer());
}
std::unique_ptr<TdxStringValueDestination> TdxListStyleNameDestination::CreateEmptyClone() {
  using namespace rtf_list_table;
  return std::make_unique<TdxListStyleNameDestination>(Importer());
}

TdxListOverrideLevelDestination::TdxListOverrideLevelDestination(TdxRtfImporter* AImporter,
                                                                 TdxRtfListOverrideLevel* AOverrideLevel)
    : TdxRichEditRtfDestinationBase(AImporter), FOverrideLevel(AOverrideLevel) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxListOverrideLevelDestination::CreateClone() {
  using namespace rtf_list_table;
  // The clone points to the same override level. It needs no flag for the outer group, as nothing
  // is done when the group ends.
  return std::make_unique<TdxListOverrideLevelDestination>(Importer(), FOverrideLevel);
}

const TdxKeywordTranslatorTable* TdxListOverrideLevelDestination::GetKeywordHT() const {
  using namespace rtf_list_table;
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("listoverrideformat", LtOverrideFormatHandler);
    result.Add("listoverridestartat", LtOverrideStartAtHandler);
    // This sets the start of the override entry itself. Inside a nested "listlevel" group the same
    // word goes to that level's own table and sets the start of the replacement level.
    result.Add("levelstartat", LtOverrideLevelStartAtHandler);
    result.Add("listlevel", LtOverrideListLevelHandler);
    return result;
  }();
  return &table;
}

void TdxListOverrideLevelDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase*) {}

// --- conversion into planned lists ----------------------------------------------------------

void TdxRtfStylesAndLists::ConvertListTablesWhenComplete() {
  using namespace rtf_list_table;
  // Overrides refer to definitions, so nothing can be resolved until both tables are in. Clearing
  // the flags next makes a further conversion wait for another complete pair.
  if (!FListTableComplete || !FListOverrideTableComplete) return;
  FListTableComplete = false;
  FListOverrideTableComplete = false;
  // The numbering list style made for each list definition, by the definition's identifier.
  std::map<int32_t, int32_t> styleCrossTable;
  // Abstract lists may already exist. The definition at position i is planned at firstAbstract +
  // i: with two lists present, the second definition becomes abstract list 3.
  const size_t firstAbstract = FAbstractLists.size();
  std::set<String> styleNames;
  for (const TdxRtfPlannedListStyle& style : FListStyles) styleNames.insert(style.FName);
  // Counts the definitions that got a planned list. The limit may end the loop early, and the
  // later pass must not index lists that were never added.
  size_t converted = 0;
  // A planned list holds its nine levels in place: growing the vector by doubling would hold
  // three times the lists of a long table at its peak.
  FAbstractLists.reserve(std::min(FAbstractLists.size() + FListTable.size(), MaxLists));
  for (const auto& list : FListTable) {
    if (!CanAddAbstractList()) break;
    ++converted;
    // This reference holds for one round of the loop: the next emplace_back may move the lists.
    // Inside the round only FListStyles grows.
    TdxRtfPlannedAbstractList& planned = FAbstractLists.emplace_back();
    // Surplus levels of the definition are dropped, and planned levels it does not fill keep their
    // defaults.
    const size_t count = std::min(list->FLevels.size(), planned.FLevels.size());
    bool hasTemplateCode = false;
    for (size_t i = 0; i < count; ++i) {
      LtCopyLevel(*list->FLevels[i], planned.FLevels[i]);
      hasTemplateCode |= list->FLevels[i]->FData.FProperties.TemplateCode() != 0;
    }
    planned.FHybrid = list->FNumberingListType != TdxRtfNumberingListType::Unknown || hasTemplateCode;
    planned.FHasId = true;
    planned.FId = list->FId;
    // insert both tests and reserves the name, so the first list with a style name gets the style
    // and later ones with that name get no link. The test for an empty name comes first and keeps
    // it out of the set.
    if (!list->FStyleName.empty() && styleNames.insert(list->FStyleName).second) {
      // -1 marks a style without a numbering list; the loops below fill it in.
      FListStyles.push_back(TdxRtfPlannedListStyle{list->FStyleName, -1});
      planned.FStyleLinkIndex = static_cast<int32_t>(FListStyles.size()) - 1;
      styleCrossTable[list->FId] = planned.FStyleLinkIndex;
    }
  }
  // A separate pass, because a list may refer to a style whose definition comes later in the
  // table. FParentStyleId is matched against list identifiers, 0 means no reference, and an
  // identifier without a style leaves the list unlinked.
  for (size_t i = 0; i < converted; ++i) {
    const TdxRtfNumberingList& list = *FListTable[i];
    if (list.FParentStyleId == 0) continue;
    auto found = styleCrossTable.find(list.FParentStyleId);
    if (found != styleCrossTable.end())
      FAbstractLists[firstAbstract + i].FNumberingStyleReferenceIndex = found->second;
  }
  // Built after all definitions are planned, and also covers abstract lists that were there
  // before. Those come first, so they win when an identifier repeats.
  const std::map<int32_t, int32_t> byId = LtFirstListById(FAbstractLists);
  // Lists of list styles: an override of a definition that a style owns gives the style's list.
  for (const auto& item : FListOverrideTable) {
    const int32_t abstract = LtFind(byId, item->FListId);
    // An override of an unknown definition gets no numbering list and no map entry, so paragraphs
    // that use it end up in no list.
    if (abstract < 0) continue;
    const int32_t style = FAbstractLists[static_cast<size_t>(abstract)].FStyleLinkIndex;
    if (style < 0) continue;
    const int32_t index = LtAddNumberingList(*this, abstract);
    if (index < 0) break;
    FListOverrideIndexToNumberingListIndex[item->FId] = index;
    // Several overrides of one style's definition each get a numbering list, and the style keeps
    // the last one. Level changes of such overrides are not converted.
    FListStyles[static_cast<size_t>(style)].FNumberingListIndex = index;
  }
  const std::map<int32_t, int32_t> byStyle = LtFirstListByStyle(FAbstractLists);
  for (size_t style = 0; style < FListStyles.size(); ++style) {
    // Styles that no override reached still need a numbering list. Those that have one are passed
    // over, so they do not get a second.
    if (FListStyles[style].FNumberingListIndex >= 0) continue;
    const int32_t abstract = LtFind(byStyle, static_cast<int32_t>(style));
    if (abstract >= 0) FListStyles[style].FNumberingListIndex = LtAddNumberingList(*this, abstract);
  }
  for (const auto& item : FListOverrideTable) {
    const int32_t abstract = LtFind(byId, item->FListId);
    // Definitions owned by a style were handled in the first loop; taking them again would add a
    // second list and redirect the override number to it.
    if (abstract < 0 || FAbstractLists[static_cast<size_t>(abstract)].FStyleLinkIndex >= 0) continue;
    const int32_t index = LtAddNumberingList(*this, abstract);
    if (index < 0) break;
    // The list is filled after it has been added, since the conversion reads its abstract index.
    // No numbering list is added meanwhile, so the reference stays valid.
    LtConvertOverrideLevels(*this, *item, FNumberingLists[static_cast<size_t>(index)]);
    // When two overrides carry the same number, the later one replaces the entry and paragraphs
    // follow it.
    FListOverrideIndexToNumberingListIndex[item->FId] = index;
  }
  // Everything needed is in the planned lists now. Definitions left here would be planned a second
  // time by the next conversion.
  FListTable.clear();
  FListOverrideTable.clear();
}

// Checked at compile time, so a destination class that outgrows the allowed size stops the build.
// A new destination class of this kind belongs in the list.
static_assert(FitsRtfDestinationObjectBytes<TdxListTableDestination, TdxListOverrideTableDestination,
                                            TdxListLevelDestination, TdxListLevelTextDestination,
                                            TdxListLevelNumbersDestination, TdxListNameDestination,
                                            TdxListStyleNameDestination, TdxListOverrideLevelDestination,
                                            rtf_list_table::TdxListPictureDestination>());
