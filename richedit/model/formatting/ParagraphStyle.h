#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxCharacterStyle;
class TdxFrameProperties;
class TdxMergedFrameProperties;

// The base of the styles that carry paragraph formatting and tab stops: paragraph styles here,
// table and table-cell styles elsewhere.
class TdxParagraphPropertiesBasedStyle : public TdxStyleBase, public IdxParagraphPropertiesContainer {
 public:
  TdxParagraphPropertiesBasedStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName,
                                   TdxParagraphPropertiesBasedStyle* AParent);
  ~TdxParagraphPropertiesBasedStyle() override;

  TdxParagraphPropertiesBasedStyle* Parent() const {
    return static_cast<TdxParagraphPropertiesBasedStyle*>(TdxStyleBase::Parent());
  }
  IdxStylesContainer* Container() const { return FContainer; }
  TdxParagraphProperties* ParagraphProperties() const { return FParagraphProperties.get(); }
  TdxTabProperties* Tabs() const { return FTabs.get(); }

  // The nearest paragraph properties on the chain that set AMask; none when no style does. A
  // deleted style raises the deleted-style error.
  TdxParagraphProperties* GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask) const;
  // Own properties over the parent's, recursively; the caller owns the result.
  virtual std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  // The style's frame, made only when the style is given one.
  TdxFrameProperties* FrameProperties() const { return FFrameProperties.get(); }
  void CreateFrameProperties();
  // The own frame over the parent's; none when neither has one. Raises for a deleted style.
  std::unique_ptr<TdxMergedFrameProperties> GetMergedFrameProperties() const;
  virtual std::unique_ptr<TdxMergedParagraphProperties> GetMergedWithDefaultParagraphProperties() const;
  // Own stops merged over the parent's; the caller owns the result.
  virtual std::unique_ptr<TdxTabFormattingInfo> GetTabs() const;

  TdxDocumentModelChangeActions StyleChangeActions() const override;
  void MergePropertiesWithParent() override;
  void CopyProperties(const TdxStyleBase& ASource) override;

  // IdxParagraphPropertiesContainer
  TdxCustomPieceTable* PieceTable() const override { return GetMainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override;
  void OnParagraphPropertiesChanged() override;

 protected:
  // The deleted-style check of the readers of effective formatting.
  void CheckNotDeleted() const;

 private:
  IdxStylesContainer* FContainer;  // not owned: the document model
  std::unique_ptr<TdxParagraphProperties> FParagraphProperties;
  std::unique_ptr<TdxFrameProperties> FFrameProperties;
  std::unique_ptr<TdxTabProperties> FTabs;
};

class TdxParagraphStyle : public TdxParagraphPropertiesBasedStyle, public IdxCharacterPropertiesContainer {
 public:
  TdxParagraphStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName = String(),
                    TdxParagraphStyle* AParentStyle = nullptr);
  ~TdxParagraphStyle() override;

  TdxParagraphStyle* Parent() const { return static_cast<TdxParagraphStyle*>(TdxStyleBase::Parent()); }
  TdxStyleType StyleType() const override { return TdxStyleType::ParagraphStyle; }
  TdxCharacterProperties* CharacterProperties() const { return FCharacterProperties.get(); }
  bool AutoUpdate() const { return FAutoUpdate; }
  // Undoable; the current value records nothing.
  void SetAutoUpdate(bool AValue);
  void SetAutoUpdateCore(bool AValue) { FAutoUpdate = AValue; }
  TdxParagraphStyle* NextParagraphStyle() const { return FNextParagraphStyle; }
  // Undoable; the current style records nothing.
  void SetNextParagraphStyle(TdxParagraphStyle* AValue);
  void SetNextParagraphStyleCore(TdxParagraphStyle* AValue) { FNextParagraphStyle = AValue; }

  // -1 inherits the parent's list, -2 is no list, 0 or more a list of the document.
  int32_t GetNumberingListIndex() const;
  int32_t GetListLevelIndex() const;
  int32_t GetOwnNumberingListIndex() const { return FNumberingListIndex; }
  int32_t GetOwnListLevelIndex() const { return FListLevelIndex; }
  // No history and no notification.
  void SetNumberingListIndex(int32_t ANumberingListIndex) { FNumberingListIndex = ANumberingListIndex; }
  void SetNumberingListLevelIndex(int32_t AListLevelIndex) { FListLevelIndex = AListLevelIndex; }

  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties() const;
  bool HasLinkedStyle() const;
  TdxCharacterStyle* LinkedStyle() const;

  void MergePropertiesWithParent() override;
  void CopyProperties(const TdxStyleBase& ASource) override;
  int32_t Copy(TdxCustomDocumentModel* ATargetModel) override;
  void CopyTo(TdxParagraphStyle& AStyle) const;

  // IdxCharacterPropertiesContainer (PieceTable is shared with the paragraph side)
  TdxCustomPieceTable* PieceTable() const override { return GetMainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;

 protected:
  virtual std::unique_ptr<TdxParagraphStyle> CreateStyleCopy(TdxCustomDocumentModel* ATargetModel) const;

 private:
  bool FAutoUpdate = false;
  std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
  int32_t FListLevelIndex = 0;
  TdxParagraphStyle* FNextParagraphStyle = nullptr;  // not owned
  int32_t FNumberingListIndex = -1;
  TdxObtainAffectedRangeEvent::Token FCharacterRangeToken = 0;
  TdxObtainAffectedRangeEvent::Token FParagraphRangeToken = 0;
};

class TdxParagraphStyleCollection : public TdxStyleCollectionBase {
 public:
  explicit TdxParagraphStyleCollection(TdxCustomDocumentModel* ADocumentModel);

  TdxParagraphStyle* GetItem(int32_t AIndex) const {
    return static_cast<TdxParagraphStyle*>(TdxStyleCollectionBase::GetItem(AIndex));
  }
  TdxParagraphStyle* DefaultItem() const {
    return static_cast<TdxParagraphStyle*>(TdxStyleCollectionBase::DefaultItem());
  }
  // "Heading N" with its linked "Heading N Char", created on first request; the paragraph
  // style's index.
  int32_t GetHeadingParagraphStyle(int32_t ALevel);
  // The index of "TOC N" compared ignoring ASCII case; -1 when absent (nothing is created).
  int32_t GetTocStyle(int32_t ALevel) const;
  int32_t CreateTocStyle(int32_t ALevel);

  static constexpr const Char* DefaultParagraphStyleName = u"Normal";

 protected:
  std::unique_ptr<TdxStyleBase> CreateDefaultStyle() override;
  void RemoveStyleUsages(TdxStyleBase* AStyle) override;
  void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable, TdxStyleBase* AStyle) override;
};

class TdxParagraphStyleChangeAutoUpdatePropertyHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxParagraphStyleChangeAutoUpdatePropertyHistoryItem(TdxParagraphStyle* AStyle)
      : TdxHistoryItem(AStyle->GetMainPieceTable()), FStyle(AStyle) {}

 protected:
  void RedoCore() override { FStyle->SetAutoUpdateCore(!FStyle->AutoUpdate()); }
  void UndoCore() override { FStyle->SetAutoUpdateCore(!FStyle->AutoUpdate()); }

 private:
  TdxParagraphStyle* FStyle;  // not owned
};

class TdxParagraphStyleChangeNextParagraphStylePropertyHistoryItem : public TdxHistoryItem {
 public:
  TdxParagraphStyleChangeNextParagraphStylePropertyHistoryItem(TdxParagraphStyle* AStyle,
                                                               TdxParagraphStyle* AOldStyle,
                                                               TdxParagraphStyle* ANewStyle)
      : TdxHistoryItem(AStyle->GetMainPieceTable()),
        FStyle(AStyle),
        FOldStyle(AOldStyle),
        FNewStyle(ANewStyle) {}

 protected:
  void RedoCore() override { FStyle->SetNextParagraphStyleCore(FNewStyle); }
  void UndoCore() override { FStyle->SetNextParagraphStyleCore(FOldStyle); }

 private:
  TdxParagraphStyle* FStyle;     // not owned
  TdxParagraphStyle* FOldStyle;  // not owned
  TdxParagraphStyle* FNewStyle;  // not owned
};
