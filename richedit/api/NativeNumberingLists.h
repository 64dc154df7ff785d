#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "richedit/api/NativeProperties.h"
#include "richedit/model/formatting/NumberingList.h"

class TdxNativeAbstractNumberingList;
class TdxNativeDocument;
class TdxNativeParagraphStyle;
class TdxNativeReadOnlyListLevelCollection;

// One level of a list. The property sets are made on the first read and kept.
class TdxNativeListLevel {
 public:
  TdxNativeListLevel(TdxNativeDocument* ADocument, TdxAbstractListLevel* ALevel)
      : FDocument(ADocument), FLevel(ALevel) {}

  TdxAbstractListLevel* InnerLevel() const { return FLevel; }
  TdxNativeDocument* Document() const { return FDocument; }
  bool BulletLevel() const { return FLevel->BulletLevel(); }
  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const;
  const std::shared_ptr<TdxNativeSimpleParagraphProperties>& ParagraphProperties() const;
  // None when the level's index is outside the document's paragraph styles.
  std::shared_ptr<TdxNativeParagraphStyle> ParagraphStyle() const;
  // A style the document does not hold raises the invalid-value error naming "ParagraphStyle".
  void SetParagraphStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue);
  int32_t Start() const { return Properties().Start(); }
  void SetStart(int32_t AValue) { Properties().SetStart(AValue); }
  TdxRichEditNumberingFormat NumberingFormat() const { return Properties().Format(); }
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue);
  String DisplayFormatString() const { return Properties().DisplayFormatString(); }
  void SetDisplayFormatString(const String& AValue) { Properties().SetDisplayFormatString(AValue); }
  Char Separator() const { return Properties().Separator(); }
  void SetSeparator(Char AValue) { Properties().SetSeparator(AValue); }
  int32_t RelativeRestartLevel() const { return Properties().RelativeRestartLevel(); }
  void SetRelativeRestartLevel(int32_t AValue) { Properties().SetRelativeRestartLevel(AValue); }
  bool SuppressRestart() const { return Properties().SuppressRestart(); }
  void SetSuppressRestart(bool AValue) { Properties().SetSuppressRestart(AValue); }
  bool SuppressBulletResize() const { return Properties().SuppressBulletResize(); }
  void SetSuppressBulletResize(bool AValue) { Properties().SetSuppressBulletResize(AValue); }
  bool ConvertPreviousLevelNumberingToDecimal() const {
    return Properties().ConvertPreviousLevelNumberingToDecimal();
  }
  void SetConvertPreviousLevelNumberingToDecimal(bool AValue) {
    Properties().SetConvertPreviousLevelNumberingToDecimal(AValue);
  }

 private:
  TdxListLevelProperties& Properties() const { return *FLevel->ListLevelProperties(); }

  TdxNativeDocument* FDocument;  // not owned
  TdxAbstractListLevel* FLevel;  // not owned
  mutable std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  mutable std::shared_ptr<TdxNativeSimpleParagraphProperties> FParagraphProperties;
};

// A level a numbering list holds of its own: besides the level's definition, whether the list
// restarts the level and at which number. Each write is one undoable change.
class TdxNativeOverrideListLevel : public TdxNativeListLevel {
 public:
  TdxNativeOverrideListLevel(TdxNativeDocument* ADocument, TdxAbstractListLevel* ALevel)
      : TdxNativeListLevel(ADocument, ALevel) {}
  int32_t NewStart() const { return InnerLevel()->NewStart(); }
  // A negative start raises the invalid-value error naming "NewStart".
  void SetNewStart(int32_t AValue);
  bool OverrideStart() const { return InnerLevel()->OverrideStart(); }
  void SetOverrideStart(bool AValue);
};

// The levels of a list; every access makes a new level wrapper.
class TdxNativeReadOnlyListLevelCollection {
 public:
  TdxNativeReadOnlyListLevelCollection(TdxNativeDocument* ADocument, const TdxNumberingListBaseImpl* AList)
      : FDocument(ADocument), FList(AList) {}
  int32_t Count() const { return FList->Levels().Count(); }
  // An index outside the levels raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeListLevel> Items(int32_t AIndex) const;

 private:
  TdxNativeDocument* FDocument;           // not owned
  const TdxNumberingListBaseImpl* FList;  // not owned
};

// A numbering list's own levels, one per level of its abstract list, with their start overrides.
class TdxNativeOverrideListLevelCollection {
 public:
  TdxNativeOverrideListLevelCollection(TdxNativeDocument* ADocument, const TdxNumberingList* AList)
      : FDocument(ADocument), FList(AList) {}
  int32_t Count() const;
  // An index outside the levels raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeOverrideListLevel> Items(int32_t AIndex) const;

 private:
  TdxNativeDocument* FDocument;   // not owned
  const TdxNumberingList* FList;  // not owned
};

// The list type computed from a list's levels, and its conversion in one undoable step.
TdxRichEditNumberingType GetNumberingType(const TdxNumberingListBaseImpl& AList);
void SetNumberingType(TdxNativeDocument& ADocument, const TdxNumberingListBaseImpl& AList,
                      TdxRichEditNumberingType AValue);

// A numbering list paragraphs refer to by index.
class TdxNativeNumberingList {
 public:
  TdxNativeNumberingList(TdxNativeDocument* ADocument, TdxNumberingList* AList)
      : FDocument(ADocument), FList(AList) {}

  TdxNumberingList* InnerList() const { return FList; }
  int32_t Id() const;
  void SetId(int32_t AValue);
  // The list's place in the document's numbering lists; -1 when it is not there.
  int32_t Index() const;
  int32_t AbstractNumberingListIndex() const { return FList->AbstractNumberingListIndex(); }
  int32_t LevelCount() const { return FList->Levels().Count(); }
  TdxRichEditNumberingType NumberingType() const { return GetNumberingType(*FList); }
  void SetNumberingType(TdxRichEditNumberingType AValue) { ::SetNumberingType(*FDocument, *FList, AValue); }
  // The levels of its abstract list, as the list sees them; the same collection on every read.
  const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& Levels() const;
  // Its own levels, where it restarts numbering; the same collection on every read.
  const std::shared_ptr<TdxNativeOverrideListLevelCollection>& OverrideLevels() const;
  // The wrapper of its abstract list from the document's abstract lists.
  std::shared_ptr<TdxNativeAbstractNumberingList> AbstractNumberingList() const;

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxNumberingList* FList;       // not owned
  mutable std::shared_ptr<TdxNativeReadOnlyListLevelCollection> FLevels;
  mutable std::shared_ptr<TdxNativeOverrideListLevelCollection> FOverrideLevels;
};

// A list definition.
class TdxNativeAbstractNumberingList {
 public:
  TdxNativeAbstractNumberingList(TdxNativeDocument* ADocument, int32_t AIndex)
      : FDocument(ADocument), FIndex(AIndex) {}
  TdxAbstractNumberingList* InnerList() const;
  int32_t Index() const { return FIndex; }
  int32_t Id() const;
  int32_t LevelCount() const;
  TdxRichEditNumberingType NumberingType() const { return GetNumberingType(*InnerList()); }
  void SetNumberingType(TdxRichEditNumberingType AValue) {
    ::SetNumberingType(*FDocument, *InnerList(), AValue);
  }
  // Over the list at the index when first read; the same collection afterwards.
  const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& Levels() const;

 private:
  TdxNativeDocument* FDocument;  // not owned
  int32_t FIndex;
  mutable std::shared_ptr<TdxNativeReadOnlyListLevelCollection> FLevels;
};

// The document's numbering lists. One wrapper per list id, kept until Invalidate.
class TdxNativeNumberingListCollection {
 public:
  explicit TdxNativeNumberingListCollection(TdxNativeDocument* ADocument) : FDocument(ADocument) {}

  int32_t Count() const;
  // An index outside the lists raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeNumberingList> Items(int32_t AIndex);
  // The wrapper of a list the document holds; none for another list.
  std::shared_ptr<TdxNativeNumberingList> Add(const std::shared_ptr<TdxNativeNumberingList>& AList);
  // A new list of nine levels over the abstract list, added in one undoable step. An index
  // outside the abstract lists raises the invalid-value error naming "abstractNumberingListIndex".
  std::shared_ptr<TdxNativeNumberingList> Add(int32_t AAbstractNumberingListIndex);
  std::shared_ptr<TdxNativeNumberingList> CreateNew(int32_t AAbstractNumberingListIndex) {
    return Add(AAbstractNumberingListIndex);
  }
  void Invalidate() { FCache.clear(); }
  // The wrapper of a model list, or none when the document does not hold it.
  std::shared_ptr<TdxNativeNumberingList> GetList(TdxNumberingList* AList);
  int32_t IndexOf(const TdxNumberingList* AList) const;

 private:
  TdxNativeDocument* FDocument;  // not owned
  std::map<int32_t, std::shared_ptr<TdxNativeNumberingList>> FCache;
  int32_t FLastAbstractIndex = -1;
};

// One of the list templates of the server's template document: the first of its abstract lists
// of one type. The template itself is only read.
class TdxNativeTemplateAbstractNumberingList {
 public:
  TdxNativeTemplateAbstractNumberingList(TdxNativeDocument* ADocument, TdxRichEditNumberingType AType)
      : FDocument(ADocument), FType(AType) {}
  // The template list; a template document without a list of the type raises the invalid-value
  // error naming "type".
  TdxAbstractNumberingList* InnerList() const;
  // Drawn on first use, as every list's is.
  int32_t Id() const { return InnerList()->Id(); }
  TdxRichEditNumberingType NumberingType() const { return GetNumberingType(*InnerList()); }
  const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& Levels() const;
  // A copy of the template added to the document's abstract lists in one undoable step.
  std::shared_ptr<TdxNativeAbstractNumberingList> CreateNew();

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxRichEditNumberingType FType;
  mutable std::shared_ptr<TdxNativeReadOnlyListLevelCollection> FLevels;
};

class TdxNativeAbstractNumberingListCollection {
 public:
  explicit TdxNativeAbstractNumberingListCollection(TdxNativeDocument* ADocument) : FDocument(ADocument) {}
  int32_t Count() const;
  // An index outside the lists raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeAbstractNumberingList> Items(int32_t AIndex) const;
  // The wrapper of a list the document holds; none for another list.
  std::shared_ptr<TdxNativeAbstractNumberingList> Add(
      const std::shared_ptr<TdxNativeAbstractNumberingList>& AList) const;
  // A new list of nine levels with an id of its own, added in one undoable step.
  std::shared_ptr<TdxNativeAbstractNumberingList> Add();
  std::shared_ptr<TdxNativeAbstractNumberingList> CreateNew() { return Add(); }
  const std::shared_ptr<TdxNativeTemplateAbstractNumberingList>& BulletedListTemplate() const {
    return Template(TdxRichEditNumberingType::Bullet);
  }
  const std::shared_ptr<TdxNativeTemplateAbstractNumberingList>& NumberedListTemplate() const {
    return Template(TdxRichEditNumberingType::Simple);
  }
  const std::shared_ptr<TdxNativeTemplateAbstractNumberingList>& MultiLevelListTemplate() const {
    return Template(TdxRichEditNumberingType::MultiLevel);
  }
  void Invalidate() {}

 private:
  const std::shared_ptr<TdxNativeTemplateAbstractNumberingList>& Template(
      TdxRichEditNumberingType AType) const;

  TdxNativeDocument* FDocument;  // not owned
  mutable std::map<TdxRichEditNumberingType, std::shared_ptr<TdxNativeTemplateAbstractNumberingList>>
      FTemplates;
};
