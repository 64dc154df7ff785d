#pragma once

#include <cstdint>

#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"

class TdxDocumentModel;
class TdxDocumentModelUnitConverter;

// Classifies lists as multilevel, simple or bulleted and converts them between these types.
class TdxNumberingListHelper {
 public:
  // A random code from 256 to 2147483646 that no cached level info carries.
  static int32_t GenerateNewTemplateCode(TdxDocumentModel* ADocumentModel);
  static bool HasTemplateCode(const TdxNumberingListBaseImpl& AList);
  static TdxRichEditNumberingType GetListType(const TdxNumberingListBaseImpl& AList);
  static TdxRichEditNumberingType GetLevelType(const TdxNumberingListBaseImpl& AList, int32_t ALevelIndex);
  static void SetHybridListType(const TdxNumberingListBaseImpl& AList);
  static void SetSimpleListType(const TdxNumberingListBaseImpl& AList);
  static void SetListLevelsFormat(const TdxNumberingListBaseImpl& AList, TdxRichEditNumberingFormat AFormat);
  static void SetListType(const TdxNumberingListBaseImpl& AList, TdxRichEditNumberingType AListType);
  // Raises the invalid-value error naming "type" when no list is of the type.
  static int32_t GetAbstractListIndexByType(const TdxAbstractNumberingListCollection& AListCollection,
                                            TdxRichEditNumberingType AType);
  static TdxAbstractNumberingList* GetAbstractListByType(
      const TdxAbstractNumberingListCollection& AListCollection, TdxRichEditNumberingType AType);
  // The number text of a paragraph: each counter in its level's style (legal numbering writes
  // every style but the decimal ones in decimal) put into the display format. A format that
  // names a level without a counter gives the first level's text.
  static String FormatNumberText(const String& AFormatString, const TdxNumberingListCounters& ACounters,
                                 const TdxListLevelCollection& ALevels,
                                 bool ADisplayAllLevelsUsingArabicNumerals, int32_t ALanguageId = 1033);
};

// Finds the list that a list command continues, or creates a new one for it.
class TdxNumberingListIndexCalculator {
 public:
  TdxNumberingListIndexCalculator(TdxDocumentModel* AModel, TdxRichEditNumberingType ANumberingListType)
      : FModel(AModel), FNumberingListType(ANumberingListType) {}
  virtual ~TdxNumberingListIndexCalculator() = default;

  TdxRichEditNumberingType NumberingListType() const { return FNumberingListType; }
  bool ContinueList() const { return FContinueList; }
  void SetContinueList(bool AValue) { FContinueList = AValue; }
  int32_t NestingLevel() const { return FNestingLevel; }
  void SetNestingLevel(int32_t AValue) { FNestingLevel = AValue; }

  // The numbering list of the paragraph before, else after, the range when it is of the wanted
  // type; -1 otherwise.
  virtual int32_t GetListIndex(int32_t AStartParagraphIndex, int32_t AEndParagraphIndex);
  virtual int32_t CreateNewList(TdxAbstractNumberingList& ASource);
  int32_t CreateNewAbstractList(TdxAbstractNumberingList& ASource);

 private:
  int32_t MatchingListIndex(int32_t AParagraphIndex);

  TdxDocumentModel* FModel;  // not owned
  TdxRichEditNumberingType FNumberingListType;
  bool FContinueList = false;
  int32_t FNestingLevel = 0;
};

// Builds the default simple, bullet and multilevel list templates.
class TdxDefaultNumberingListHelper {
 public:
  static void InsertNumberingLists(TdxDocumentModel* ADocumentModel,
                                   const TdxDocumentModelUnitConverter& AUnitConverter,
                                   int32_t ADefaultTabWidth);
  static void InsertDefaultSimpleNumberingList(TdxDocumentModel* ADocumentModel,
                                               const TdxDocumentModelUnitConverter& AUnitConverter,
                                               int32_t ADefaultTabWidth);
  static void InsertDefaultBulletNumberingList(TdxDocumentModel* ADocumentModel,
                                               const TdxDocumentModelUnitConverter& AUnitConverter,
                                               int32_t ADefaultTabWidth);
  static void InsertDefaultMultilevelNumberingList(TdxDocumentModel* ADocumentModel,
                                                   const TdxDocumentModelUnitConverter& AUnitConverter);
};
