#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "richedit/api/NativeProperties.h"
#include "richedit/model/formatting/NumberingList.h"

class TdxNativeDocument;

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

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxNumberingList* FList;       // not owned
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

 private:
  TdxNativeDocument* FDocument;  // not owned
  int32_t FIndex;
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

class TdxNativeAbstractNumberingListCollection {
 public:
  explicit TdxNativeAbstractNumberingListCollection(TdxNativeDocument* ADocument) : FDocument(ADocument) {}
  int32_t Count() const;
  // An index outside the lists raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeAbstractNumberingList> Items(int32_t AIndex) const;
  void Invalidate() {}

 private:
  TdxNativeDocument* FDocument;  // not owned
};
