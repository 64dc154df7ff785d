#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/formatting/StyleBase.h"

class TdxDocumentModel;
class TdxNumberingList;

// A named style that stands for a numbering list. Name, parent, deleted flag and their undo come
// from the style base; this adds the index of the list in the document's numbering lists.
class TdxNumberingListStyle : public TdxStyleBase {
 public:
  // The readers create styles before their lists and set the index later.
  static constexpr int32_t NoListIndex = -2;

  // Raises the invalid-value error naming "ANumberingListIndex" for an index below 0 other than -2.
  TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, int32_t ANumberingListIndex,
                        const String& AStyleName);
  TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, const String& AStyleName);

  TdxDocumentModel* DocumentModel() const;
  TdxNumberingListStyle* Parent() const {
    return static_cast<TdxNumberingListStyle*>(TdxStyleBase::Parent());
  }
  TdxStyleType StyleType() const override { return TdxStyleType::NumberingListStyle; }

  int32_t NumberingListIndex() const { return FNumberingListIndex; }
  // No check: the readers store the index of a list they create afterwards.
  void SetNumberingListIndex(int32_t AValue) { FNumberingListIndex = AValue; }
  // Raises the list error when the index is outside the document's numbering lists.
  TdxNumberingList* NumberingList() const;

  // The same actions as a paragraph style's.
  TdxDocumentModelChangeActions StyleChangeActions() const override;
  // A list style has no formatting of its own to take over from a deleted parent.
  void MergePropertiesWithParent() override {}
  void CopyProperties(const TdxStyleBase& ASource) override;
  // The index of the style of the same name in the target, added (with its list) when there is none.
  int32_t Copy(TdxCustomDocumentModel* ATargetModel) override;
  virtual std::unique_ptr<TdxNumberingListStyle> CreateTargetStyle(TdxDocumentModel* ATargetModel) const;

 private:
  int32_t FNumberingListIndex;
};

// The document's numbering list styles; it starts empty and has no default style, so every
// style of it can be deleted.
class TdxNumberingListStyleCollection : public TdxStyleCollectionBase {
 public:
  explicit TdxNumberingListStyleCollection(TdxDocumentModel* ADocumentModel);

  // Raises the list error outside 0..Count-1.
  TdxNumberingListStyle* GetItem(int32_t AIndex) const {
    return static_cast<TdxNumberingListStyle*>(TdxStyleCollectionBase::GetItem(AIndex));
  }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  using TdxStyleCollectionBase::AddNewStyle;
  int32_t AddNewStyle(std::unique_ptr<TdxNumberingListStyle> AStyle) { return AddNewStyle(AStyle.release()); }
  bool IsNotDefaultStyle(const TdxStyleBase*) const override { return false; }

 protected:
  std::unique_ptr<TdxStyleBase> CreateDefaultStyle() override { return nullptr; }
  // No text refers to a list style directly.
  void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable*, TdxStyleBase*) override {}
};
