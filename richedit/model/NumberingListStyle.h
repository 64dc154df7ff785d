#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "platform/core/String.h"
#include "richedit/model/DocumentModelChangeAction.h"

class TdxDocumentModel;
class TdxNumberingList;

// A named style that stands for a numbering list. The general style base (parents taking over
// properties, the style-change notifications) comes with the styles of the document; this keeps
// what lists need: the name, the parent, the deleted flag and the list index.
class TdxNumberingListStyle {
 public:
  static constexpr int32_t NoListIndex = -2;
  static constexpr uint8_t NumberingListStyleType = 3;

  // Raises the invalid-value error naming "ANumberingListIndex" for an index below 0 other than -2.
  TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, int32_t ANumberingListIndex,
                        const String& AStyleName);
  TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, const String& AStyleName);

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  const String& StyleName() const { return FStyleName; }
  TdxNumberingListStyle* Parent() const { return FParent; }
  void SetParent(TdxNumberingListStyle* AValue) { FParent = AValue; }
  bool Deleted() const { return FDeleted; }
  void SetDeleted(bool AValue) { FDeleted = AValue; }
  uint8_t StyleType() const { return NumberingListStyleType; }

  int32_t NumberingListIndex() const { return FNumberingListIndex; }
  void SetNumberingListIndex(int32_t AValue) { FNumberingListIndex = AValue; }
  // Raises the list error when the index is outside the document's numbering lists.
  TdxNumberingList* NumberingList() const;

  // The actions of a change of the style, as a paragraph style's.
  static TdxDocumentModelChangeActions ChangeActions();
  void CopyProperties(const TdxNumberingListStyle& ASource) {
    FNumberingListIndex = ASource.FNumberingListIndex;
  }
  // The index of the style of the same name in the target, added when there is none.
  int32_t Copy(TdxDocumentModel* ATargetModel) const;
  std::unique_ptr<TdxNumberingListStyle> CreateTargetStyle(TdxDocumentModel* ATargetModel) const;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  String FStyleName;
  TdxNumberingListStyle* FParent = nullptr;  // not owned
  bool FDeleted = false;
  int32_t FNumberingListIndex;
};

// The document's numbering list styles; it starts empty and has no default style.
class TdxNumberingListStyleCollection {
 public:
  int32_t Count() const { return FItems.Count(); }
  // Raises the list error outside 0..Count-1.
  TdxNumberingListStyle* GetItem(int32_t AIndex) const { return FItems.Get(AIndex); }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  int32_t AddNewStyle(std::unique_ptr<TdxNumberingListStyle> AStyle);
  // The first index with that name, -1 when there is none.
  int32_t GetStyleIndexByName(const String& AStyleName, bool AIgnoreCase = false) const;

 private:
  platform::OwningPtrList<TdxNumberingListStyle> FItems;
};

// The index of a numbering list in ATarget equal to ASource's list (same levels), copying the
// list and its abstract list into ATarget when there is none.
int32_t GetNumberingListIndex(TdxDocumentModel* ASourceModel, TdxDocumentModel* ATargetModel,
                              int32_t ASourceListIndex);
