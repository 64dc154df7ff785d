/*
 * Declares a character style and the collection that owns a document's character styles. A style
 * is at once a node in a chain of parents and the owner of its formatting, so changes to its
 * properties come back to it as notifications. The merge methods compute effective formatting from
 * the chain, and the copy methods carry a style with its parents into another document. Built-in
 * styles are reached by fixed indexes that depend on the order in which the collection's
 * constructor adds them.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/formatting/StyleLinkManager.h"

class TdxParagraphStyle;

class TdxCharacterStyle : public TdxStyleBase, public IdxCharacterPropertiesContainer {
 public:
  TdxCharacterStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName = String(),
                    TdxCharacterStyle* AParentStyle = nullptr);
  ~TdxCharacterStyle() override;

  // Hides the base method to return the exact type. The static cast performs no check, so a parent
  // must be a character style too.
  TdxCharacterStyle* Parent() const { return static_cast<TdxCharacterStyle*>(TdxStyleBase::Parent()); }
  TdxStyleType StyleType() const override { return TdxStyleType::CharacterStyle; }
  TdxCharacterProperties* CharacterProperties() const { return FCharacterProperties.get(); }
  IdxStylesContainer* Container() const { return FContainer; }

  // Each call walks the parent chain again and returns a new object that belongs to the caller, so
  // keep the result instead of calling repeatedly in a loop.
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties() const;
  bool HasLinkedStyle() const;
  TdxParagraphStyle* LinkedStyle() const;

  TdxDocumentModelChangeActions StyleChangeActions() const override;
  void MergePropertiesWithParent() override;
  void CopyProperties(const TdxStyleBase& ASource) override;
  // Returns the index in the target's collection, either of the new copy or of a style already
  // there under the same name.
  int32_t Copy(TdxCustomDocumentModel* ATargetModel) override;
  // Expects a style that lives in the target document, because the parent and the defaults are
  // looked up through that style's own model.
  void CopyTo(TdxCharacterStyle& AStyle) const;

  // IdxCharacterPropertiesContainer
  TdxCustomPieceTable* PieceTable() const override { return GetMainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;

 protected:
  // A derived style can override this to create an object of its own type; Copy adds whatever it
  // returns.
  virtual std::unique_ptr<TdxCharacterStyle> CreateStyleCopy(TdxCustomDocumentModel* ATargetModel) const;

 private:
  // Created with this style as its owner and kept for the style's whole life.
  std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
  IdxStylesContainer* FContainer;  // not owned: the document model
};

class TdxCharacterStyleCollection : public TdxStyleCollectionBase {
 public:
  // Position given by the constructor; inserting another built-in style before it would shift this
  // constant and the next.
  static constexpr int32_t LineNumberingStyleIndex = 1;
  static constexpr int32_t HyperlinkStyleIndex = 2;
  static constexpr const Char* DefaultCharacterStyleName = u"Default Paragraph Font";
  static constexpr const Char* LineNumberingStyleName = u"Line Number";
  static constexpr const Char* HyperlinkStyleName = u"Hyperlink";

  // "Default Paragraph Font", "Line Number" and "Hyperlink", at 0, 1 and 2.
  explicit TdxCharacterStyleCollection(TdxCustomDocumentModel* ADocumentModel);

  // The unchecked cast holds as long as only character styles are added to this collection.
  TdxCharacterStyle* GetItem(int32_t AIndex) const {
    return static_cast<TdxCharacterStyle*>(TdxStyleCollectionBase::GetItem(AIndex));
  }
  TdxCharacterStyle* DefaultItem() const {
    return static_cast<TdxCharacterStyle*>(TdxStyleCollectionBase::DefaultItem());
  }

 protected:
  std::unique_ptr<TdxStyleBase> CreateDefaultStyle() override;
  virtual std::unique_ptr<TdxCharacterStyle> CreateHyperlinkStyle();
  virtual std::unique_ptr<TdxCharacterStyle> CreateLineNumberStyle();
  // Moves the runs of one piece table off a style; it needs the style to be still listed, so that
  // its index can be found.
  void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable, TdxStyleBase* AStyle) override;
};
