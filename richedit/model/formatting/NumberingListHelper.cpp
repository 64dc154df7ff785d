/*
 * Tells bulleted, simple and multilevel lists apart by two marks on their levels, a bullet first
 * level and a non-zero template code, and converts a list by rewriting those marks. It also turns
 * counters into number text, finds the neighbouring list that a paragraph range can continue, and
 * builds the default list templates. A template is filled level by level while still detached,
 * then handed to the model: the abstract list first, then a numbering list that refers to it by
 * index. Several index results rely on the model appending new lists at the end.
 */
#include "richedit/model/formatting/NumberingListHelper.h"

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Runs AChange on the level's number definition inside an init bracket: into the cache with no
// history, and closed also when the change raises.
template <typename TChange>
void ChangeLevelsInInit(const TdxNumberingListBaseImpl& AList, TChange AChange) {
  const TdxListLevelCollection& levels = AList.Levels();
  for (int32_t i = 0; i < levels.Count(); ++i) {
    TdxListLevelProperties& properties = *levels.GetItem(i)->ListLevelProperties();
    properties.BeginInit();
    try {
      AChange(properties);
    } catch (...) {
      properties.EndInit();
      throw;
    }
    properties.EndInit();
  }
}

// The same bracket for a single object. EndInit has to run on both paths, or the object would stay
// in its init state after a raise.
template <typename TObject, typename TChange>
void InInit(TObject& AObject, TChange AChange) {
  AObject.BeginInit();
  try {
    AChange(AObject);
  } catch (...) {
    AObject.EndInit();
    throw;
  }
  AObject.EndInit();
}

// Left indent by level index, in the units that DocumentsToModelUnits takes, so an entry must be
// converted before it is used.
const int32_t MultilevelLeftIndents[TdxAbstractNumberingList::LevelCount] = {75,  165, 255, 360, 465,
                                                                             570, 675, 780, 900};

// The cast is to a reference, so a level of another class raises std::bad_cast instead of giving
// null.
TdxListLevel& OwnLevel(TdxAbstractNumberingList& AList, int32_t AIndex) {
  return dynamic_cast<TdxListLevel&>(*AList.OwnLevels().GetItem(AIndex));
}

void SetHangingIndent(TdxListLevel& ALevel, int32_t ALeftIndent, int32_t AFirstLineIndent) {
  InInit(*ALevel.ParagraphProperties(), [&](TdxParagraphProperties& AProperties) {
    AProperties.SetLeftIndent(ALeftIndent);
    // The type goes before the width, as in TdxParagraphFormattingBase, where a change of the type
    // sets the first line indent to 0.
    AProperties.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    AProperties.SetFirstLineIndent(AFirstLineIndent);
  });
}

void InsertTemplate(TdxDocumentModel* ADocumentModel, std::unique_ptr<TdxAbstractNumberingList> AList) {
  ADocumentModel->AddAbstractNumberingListUsingHistory(std::move(AList));
  // The numbering list names its abstract list by position, so this must directly follow the add
  // above: Count() - 1 is then the list just appended.
  ADocumentModel->AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(
      ADocumentModel, ADocumentModel->AbstractNumberingLists()->Count() - 1));
}

}  // namespace

// TdxNumberingListHelper

int32_t TdxNumberingListHelper::GenerateNewTemplateCode(TdxDocumentModel* ADocumentModel) {
  // The code is drawn again until no cached level info has it. Nothing reserves it: it counts as
  // taken only once a level info that carries it is in the cache. The range leaves out 0, which
  // HasTemplateCode reads as no code.
  const TdxListLevelInfoCache& infos = *TdxDocumentCache::Of(ADocumentModel).ListLevelInfoCache();
  for (;;) {
    const int32_t code = TdxAbstractNumberingListIdProvider::RandomInRange(256, 2147483646);
    if (!infos.HasTemplateCode(code)) return code;
  }
}

// One level with a code is enough; a list without levels has none.
bool TdxNumberingListHelper::HasTemplateCode(const TdxNumberingListBaseImpl& AList) {
  const TdxListLevelCollection& levels = AList.Levels();
  for (int32_t i = 0; i < levels.Count(); ++i)
    if (levels.GetItem(i)->ListLevelProperties()->TemplateCode() != 0) return true;
  return false;
}

TdxRichEditNumberingType TdxNumberingListHelper::GetListType(const TdxNumberingListBaseImpl& AList) {
  // The bullet test comes first because SetListType gives bulleted lists template codes too, and
  // the code test alone would call them simple. A list with no levels falls through to MultiLevel.
  if (AList.Levels().Count() > 0 && AList.Levels().GetItem(0)->BulletLevel())
    return TdxRichEditNumberingType::Bullet;
  if (HasTemplateCode(AList)) return TdxRichEditNumberingType::Simple;
  return TdxRichEditNumberingType::MultiLevel;
}

TdxRichEditNumberingType TdxNumberingListHelper::GetLevelType(const TdxNumberingListBaseImpl& AList,
                                                              int32_t ALevelIndex) {
  TdxAbstractListLevel* level = AList.Levels().GetItem(ALevelIndex);
  const String& format = level->ListLevelProperties()->DisplayFormatString();
  // A display format that stays the same when "0" is put into it has no place for a number, so the
  // level counts as a bullet: "o" stays "o", while "%0:s." becomes "0.".
  if (level->BulletLevel() || FormatDisplayFormatString(format, u"0") == format)
    return TdxRichEditNumberingType::Bullet;
  return TdxRichEditNumberingType::Simple;
}

void TdxNumberingListHelper::SetHybridListType(const TdxNumberingListBaseImpl& AList) {
  TdxDocumentModel* model = AList.DocumentModel();
  ChangeLevelsInInit(AList, [model](TdxListLevelProperties& AProperties) {
    // Only levels without a code get one, each its own, so existing codes survive a repeated call.
    if (AProperties.TemplateCode() == 0) AProperties.SetTemplateCode(GenerateNewTemplateCode(model));
  });
}

// Clears the codes, after which GetListType answers MultiLevel unless the first level is a bullet.
// Despite the name, this is the step SetListType takes towards a multilevel list.
void TdxNumberingListHelper::SetSimpleListType(const TdxNumberingListBaseImpl& AList) {
  ChangeLevelsInInit(AList, [](TdxListLevelProperties& AProperties) {
    if (AProperties.TemplateCode() != 0) AProperties.SetTemplateCode(0);
  });
}

void TdxNumberingListHelper::SetListLevelsFormat(const TdxNumberingListBaseImpl& AList,
                                                 TdxRichEditNumberingFormat AFormat) {
  ChangeLevelsInInit(AList,
                     [AFormat](TdxListLevelProperties& AProperties) { AProperties.SetFormat(AFormat); });
}

void TdxNumberingListHelper::SetListType(const TdxNumberingListBaseImpl& AList,
                                         TdxRichEditNumberingType AListType) {
  using T = TdxRichEditNumberingType;
  // Read before anything is changed, since the calls below rewrite the codes this answer depends
  // on.
  const T current = GetListType(AList);
  if (AListType == T::MultiLevel && current != T::MultiLevel)
    SetSimpleListType(AList);
  else if (AListType != T::MultiLevel)
    SetHybridListType(AList);
  if (AListType == T::Bullet) SetListLevelsFormat(AList, TdxRichEditNumberingFormat::Bullet);
  // Only a list that was bulleted gets decimal levels; one that was simple or multilevel keeps its
  // number formats when it becomes simple.
  if (current == T::Bullet && AListType == T::Simple)
    SetListLevelsFormat(AList, TdxRichEditNumberingFormat::Decimal);
}

int32_t TdxNumberingListHelper::GetAbstractListIndexByType(
    const TdxAbstractNumberingListCollection& AListCollection, TdxRichEditNumberingType AType) {
  // The first match in collection order wins when several lists have the type.
  for (int32_t i = 0; i < AListCollection.Count(); ++i)
    if (GetListType(*AListCollection.GetItem(i)) == AType) return i;
  TdxRichEditExceptions::RaiseInvalidIntegerValue(u"type", static_cast<int32_t>(AType));
}

TdxAbstractNumberingList* TdxNumberingListHelper::GetAbstractListByType(
    const TdxAbstractNumberingListCollection& AListCollection, TdxRichEditNumberingType AType) {
  return AListCollection.GetItem(GetAbstractListIndexByType(AListCollection, AType));
}

String TdxNumberingListHelper::FormatNumberText(const String& AFormatString,
                                                const TdxNumberingListCounters& ACounters,
                                                const TdxListLevelCollection& ALevels,
                                                bool ADisplayAllLevelsUsingArabicNumerals,
                                                int32_t ALanguageId) {
  using F = TdxRichEditNumberingFormat;
  std::vector<String> texts;
  // Counters and levels are paired up to the shorter of the two, so surplus counters are ignored.
  for (size_t i = 0; i < ACounters.size() && static_cast<int32_t>(i) < ALevels.Count(); ++i) {
    F format = ALevels.GetItem(static_cast<int32_t>(i))->ListLevelProperties()->Format();
    // DecimalZero is already arabic and is left alone, which keeps its own way of writing the
    // number.
    if (ADisplayAllLevelsUsingArabicNumerals && format != F::Decimal && format != F::DecimalZero)
      format = F::Decimal;
    texts.push_back(
        TdxOrdinalBasedNumberConverter::CreateConverter(format, ALanguageId)->ConvertNumber(ACounters[i]));
  }
  bool missing = false;
  String result = FormatDisplayFormatString(AFormatString, texts, &missing);
  // With counters 3 and 2 on decimal levels, "%0:s.%1:s." gives "3.2."; a format that also names
  // "%2:s" has no text for it and falls back to "3". Without any counter the result is an empty
  // string.
  if (missing) return texts.empty() ? String() : texts.front();
  return result;
}

// TdxNumberingListIndexCalculator

int32_t TdxNumberingListIndexCalculator::MatchingListIndex(int32_t AParagraphIndex) {
  TdxSimpleParagraph* paragraph = FModel->ActivePieceTable()->Paragraphs()->GetItem(AParagraphIndex);
  if (!paragraph->IsInList()) return -1;
  const int32_t index = paragraph->NumberingListIndex();
  // A list index read from a file may point past the lists; such a paragraph continues nothing.
  if (!FModel->NumberingLists()->IsIndexValid(index)) return -1;
  TdxNumberingList* list = FModel->NumberingLists()->GetItem(index);
  // The abstract list index is checked as well, because GetListType below reads the levels of the
  // abstract list.
  if (!FModel->AbstractNumberingLists()->IsIndexValid(list->AbstractNumberingListIndex())) return -1;
  if (TdxNumberingListHelper::GetListType(*list->AbstractNumberingList()) != FNumberingListType) return -1;
  return index;
}

int32_t TdxNumberingListIndexCalculator::GetListIndex(int32_t AStartParagraphIndex,
                                                      int32_t AEndParagraphIndex) {
  const int32_t count = FModel->ActivePieceTable()->Paragraphs()->Count();
  // The paragraph before the range has priority. For the range 3 to 5 of ten paragraphs, paragraph
  // 2 is tried first and then paragraph 6; a range that starts at 0 has nothing before it.
  if (AStartParagraphIndex > 0 && AStartParagraphIndex - 1 < count) {
    const int32_t index = MatchingListIndex(AStartParagraphIndex - 1);
    if (index >= 0) {
      FContinueList = true;
      return index;
    }
  }
  // A range that reaches the last paragraph has none after it. A miss leaves FContinueList as it
  // was, here and at the end.
  if (AEndParagraphIndex >= count - 1) return -1;
  const int32_t index = MatchingListIndex(std::max(AEndParagraphIndex + 1, 0));
  if (index >= 0) {
    FContinueList = true;
    return index;
  }
  return -1;
}

int32_t TdxNumberingListIndexCalculator::CreateNewAbstractList(TdxAbstractNumberingList& ASource) {
  auto list = std::make_unique<TdxAbstractNumberingList>(FModel);
  list->CopyFrom(ASource);
  // The pointer is taken before the move, which leaves list null; the identifier is set through it
  // after the add.
  TdxAbstractNumberingList* added = list.get();
  FModel->AddAbstractNumberingListUsingHistory(std::move(list));
  added->SetId(FModel->AbstractNumberingListIdProvider()->GetNextId());
  return FModel->AbstractNumberingLists()->Count() - 1;
}

int32_t TdxNumberingListIndexCalculator::CreateNewList(TdxAbstractNumberingList& ASource) {
  // The abstract list must exist first, as the numbering list stores its index. The returned index
  // is that of the numbering list, not of the abstract one.
  const int32_t abstractIndex = CreateNewAbstractList(ASource);
  FModel->AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(FModel, abstractIndex));
  return FModel->NumberingLists()->Count() - 1;
}

// TdxDefaultNumberingListHelper

void TdxDefaultNumberingListHelper::InsertNumberingLists(TdxDocumentModel* ADocumentModel,
                                                         const TdxDocumentModelUnitConverter& AUnitConverter,
                                                         int32_t ADefaultTabWidth) {
  // The order of the calls is the order in which the templates are appended to the model's lists.
  InsertDefaultSimpleNumberingList(ADocumentModel, AUnitConverter, ADefaultTabWidth);
  InsertDefaultBulletNumberingList(ADocumentModel, AUnitConverter, ADefaultTabWidth);
  InsertDefaultMultilevelNumberingList(ADocumentModel, AUnitConverter);
}

void TdxDefaultNumberingListHelper::InsertDefaultSimpleNumberingList(
    TdxDocumentModel* ADocumentModel, const TdxDocumentModelUnitConverter& AUnitConverter,
    int32_t ADefaultTabWidth) {
  auto list = std::make_unique<TdxAbstractNumberingList>(ADocumentModel);
  for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i) {
    TdxListLevel& level = OwnLevel(*list, i);
    SetHangingIndent(level, AUnitConverter.DocumentsToModelUnits(150) * (i + 1), ADefaultTabWidth / 2);
    InInit(*level.ListLevelProperties(), [&](TdxListLevelProperties& AProperties) {
      // Each level shows only its own counter: "%0:s." for the first level, "%1:s." for the
      // second.
      AProperties.SetDisplayFormatString(u"%" + platform::IntToStr(i) + u":s.");
      // The code is what makes GetListType report this list as Simple. It is drawn level by level,
      // so that each level gets a code of its own.
      AProperties.SetTemplateCode(TdxNumberingListHelper::GenerateNewTemplateCode(ADocumentModel));
    });
  }
  InsertTemplate(ADocumentModel, std::move(list));
}

void TdxDefaultNumberingListHelper::InsertDefaultBulletNumberingList(
    TdxDocumentModel* ADocumentModel, const TdxDocumentModelUnitConverter& AUnitConverter,
    int32_t ADefaultTabWidth) {
  auto list = std::make_unique<TdxAbstractNumberingList>(ADocumentModel);
  for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i) {
    TdxListLevel& level = OwnLevel(*list, i);
    InInit(*level.CharacterProperties(),
           [](TdxCharacterProperties& AProperties) { AProperties.SetFontName(u"Symbol"); });
    SetHangingIndent(level, AUnitConverter.DocumentsToModelUnits(150) * (i + 1), ADefaultTabWidth / 2);
    InInit(*level.ListLevelProperties(), [&](TdxListLevelProperties& AProperties) {
      // The two bullet signs alternate: levels 0, 2, 4 and so on get the dot, the odd ones the
      // letter.
      AProperties.SetDisplayFormatString(i % 2 == 0 ? u"\u00B7" : u"o");
      AProperties.SetTemplateCode(TdxNumberingListHelper::GenerateNewTemplateCode(ADocumentModel));
    });
    level.ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::Bullet);
  }
  InsertTemplate(ADocumentModel, std::move(list));
}

void TdxDefaultNumberingListHelper::InsertDefaultMultilevelNumberingList(
    TdxDocumentModel* ADocumentModel, const TdxDocumentModelUnitConverter& AUnitConverter) {
  auto list = std::make_unique<TdxAbstractNumberingList>(ADocumentModel);
  for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i) {
    const int32_t left = AUnitConverter.DocumentsToModelUnits(MultilevelLeftIndents[i]);
    // The number starts at i * 75 and the text at the left indent, so the hanging part widens with
    // depth to hold the longer number: 75 at level 0, 165 - 75 = 90 at level 1 and 900 - 600 = 300
    // at level 8, before conversion.
    SetHangingIndent(OwnLevel(*list, i), left, left - i * AUnitConverter.DocumentsToModelUnits(75));
  }
  String format;
  for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i) {
    // The string grows from level to level, so each level shows all counters above it: level 0 has
    // "%0:s.", level 1 "%0:s.%1:s.". No template code is set, as a non-zero one would make
    // GetListType answer Simple.
    format += u"%" + platform::IntToStr(i) + u":s.";
    InInit(*OwnLevel(*list, i).ListLevelProperties(),
           [&format](TdxListLevelProperties& AProperties) { AProperties.SetDisplayFormatString(format); });
  }
  InsertTemplate(ADocumentModel, std::move(list));
}
