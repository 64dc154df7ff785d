#pragma once

#include <unordered_map>

#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxCharacterProperties;
class TdxCharacterStyle;
class TdxCharacterStyleCollection;
class TdxCustomDocumentModel;
class TdxParagraphProperties;
class TdxParagraphStyle;
class TdxParagraphStyleCollection;
class TdxStyleLinkManager;

// The document model's face towards its styles.
class IdxStylesContainer {
 public:
  virtual ~IdxStylesContainer() = default;
  virtual TdxCharacterStyleCollection* CharacterStyles() const = 0;
  virtual TdxCharacterProperties* DefaultCharacterProperties() const = 0;
  virtual TdxParagraphProperties* DefaultParagraphProperties() const = 0;
  virtual TdxParagraphStyleCollection* ParagraphStyles() const = 0;
  virtual TdxStyleLinkManager* StyleLinkManager() const = 0;
};

// The styles container of a document; a model without one is an internal error.
IdxStylesContainer& StylesContainerOf(TdxCustomDocumentModel* ADocumentModel);

// Pairs paragraph styles with character styles whose character formatting stays equal to theirs;
// each style has at most one partner.
class TdxStyleLinkManager {
 public:
  explicit TdxStyleLinkManager(TdxCustomDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  TdxStyleLinkManager(const TdxStyleLinkManager&) = delete;
  TdxStyleLinkManager& operator=(const TdxStyleLinkManager&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  // Nothing when either style has a partner; a deleted style raises the invalid-operation error.
  // Otherwise, in one transaction, the character style takes the paragraph style's character
  // formatting and the link is recorded.
  void CreateLink(TdxParagraphStyle* AParagraphStyle, TdxCharacterStyle* ACharacterStyle);
  void CreateLinkCore(TdxParagraphStyle* AParagraphStyle, TdxCharacterStyle* ACharacterStyle);
  void DeleteLinkCore(TdxParagraphStyle* AParagraphStyle, TdxCharacterStyle* ACharacterStyle);
  // Not recorded; a style without partner raises the invalid-value error.
  void DeleteLink(TdxCharacterStyle* ACharacterStyle);
  void DeleteLink(TdxParagraphStyle* AParagraphStyle);
  TdxParagraphStyle* GetLinkedParagraphStyle(const TdxCharacterStyle* ACharacterStyle) const;
  TdxCharacterStyle* GetLinkedCharacterStyle(const TdxParagraphStyle* AParagraphStyle) const;
  bool HasLinkedParagraphStyle(const TdxCharacterStyle* ACharacterStyle) const {
    return GetLinkedParagraphStyle(ACharacterStyle) != nullptr;
  }
  bool HasLinkedCharacterStyle(const TdxParagraphStyle* AParagraphStyle) const {
    return GetLinkedCharacterStyle(AParagraphStyle) != nullptr;
  }

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  std::unordered_map<const TdxParagraphStyle*, TdxCharacterStyle*> FParagraphStyleToCharacterStyleLinks;
  std::unordered_map<const TdxCharacterStyle*, TdxParagraphStyle*> FCharacterStyleToParagraphStyleLinks;
};

class TdxStyleLinkHistoryItemBase : public TdxRichEditHistoryItem {
 public:
  TdxStyleLinkHistoryItemBase(TdxParagraphStyle* AParagraphStyle, TdxCharacterStyle* ACharacterStyle);

 protected:
  TdxStyleLinkManager* Manager() const;
  TdxCharacterStyle* FCharacterStyle;  // not owned
  IdxStylesContainer* FContainer;      // not owned
  TdxParagraphStyle* FParagraphStyle;  // not owned
};

class TdxCreateStyleLinkHistoryItem : public TdxStyleLinkHistoryItemBase {
 public:
  using TdxStyleLinkHistoryItemBase::TdxStyleLinkHistoryItemBase;

 protected:
  void RedoCore() override;
  void UndoCore() override;
};
