#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/formatting/ParagraphFormatting.h"

class TdxNativeNumberingList;
class TdxNativeParagraphStyle;
class TdxNativeTabInfoCollection;
class TdxParagraph;

// One model paragraph of a sub-document. It stays valid until the sub-document learns that its
// paragraph was removed or merged away; from then on every operation but the identity ones refuses
// with "Error: using deleted paragraph", and those never reach the paragraph that is gone.
class TdxNativeParagraph {
 public:
  TdxNativeParagraph(TdxNativeSubDocument* ADocument, TdxParagraph* AParagraph);

  TdxNativeSubDocument* Document() const { return FDocument; }
  TdxParagraph* InnerParagraph() const { return FParagraph; }
  bool IsValid() const { return FIsValid; }
  void SetIsValid(bool AValue) { FIsValid = AValue; }
  void CheckValid() const;

  // -1 once the paragraph is gone.
  int32_t Index() const;
  int32_t ParagraphIndex() const { return Index(); }
  bool Equals(const TdxNativeParagraph* AOther) const;
  int32_t GetHashCode() const { return Index(); }
  // Of a deleted paragraph: none.
  TdxDocumentRangePtr Range() const;

  TdxRichEditParagraphAlignment Alignment() const;
  void SetAlignment(TdxRichEditParagraphAlignment AValue);
  TdxAlphaColor BackColor() const;
  void SetBackColor(TdxAlphaColor AValue);
  bool ContextualSpacing() const;
  void SetContextualSpacing(bool AValue);
  bool KeepLinesTogether() const;
  void SetKeepLinesTogether(bool AValue);
  bool PageBreakBefore() const;
  void SetPageBreakBefore(bool AValue);
  bool SuppressHyphenation() const;
  void SetSuppressHyphenation(bool AValue);
  bool SuppressLineNumbers() const;
  void SetSuppressLineNumbers(bool AValue);
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() const;
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue);
  float LeftIndent() const;
  void SetLeftIndent(float AValue);
  float RightIndent() const;
  void SetRightIndent(float AValue);
  float SpacingBefore() const;
  void SetSpacingBefore(float AValue);
  float SpacingAfter() const;
  void SetSpacingAfter(float AValue);
  float FirstLineIndent() const;
  void SetFirstLineIndent(float AValue);
  TdxRichEditParagraphLineSpacing LineSpacingRule() const;
  void SetLineSpacingRule(TdxRichEditParagraphLineSpacing AValue);
  // In the API unit; a Multiple rule's multiplier counts 12-point lines.
  float LineSpacing() const;
  void SetLineSpacing(float AValue);
  float LineSpacingMultiplier() const;
  void SetLineSpacingMultiplier(float AValue);
  int32_t OutlineLevel() const;
  void SetOutlineLevel(int32_t AValue);

  std::shared_ptr<TdxNativeParagraphStyle> Style() const;
  // Only a style of this document's paragraph-style collection; none or another document's style
  // raises the invalid-value error and changes nothing.
  void SetStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue);
  int32_t ListIndex() const;
  // Only an index of the document's numbering lists.
  void SetListIndex(int32_t AValue);
  int32_t ListLevel() const;
  // The model cannot move a paragraph to another level yet: raises "Not implemented".
  void SetListLevel(int32_t AValue);
  bool IsInList() const;

  std::shared_ptr<TdxNativeTabInfoCollection> BeginUpdateTabs(bool AOnlyOwnTabs) const;
  void EndUpdateTabs(const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs);
  // Removes the paragraph's own paragraph formatting in one undoable change.
  void Reset();

 private:
  template <typename TValue, typename TRead, typename TWrite>
  void SetWhenDiffers(const TValue& AValue, TRead ARead, TWrite AWrite);
  void SetLength(float AValue, float (TdxNativeParagraph::*ARead)() const,
                 void (*AWrite)(TdxParagraph&, int32_t));

  TdxNativeSubDocument* FDocument;  // not owned: it marks its paragraphs invalid before it goes
  TdxParagraph* FParagraph;         // not owned
  bool FIsValid = true;
};

using TdxNativeParagraphPtr = std::shared_ptr<TdxNativeParagraph>;

class TdxNativeReadOnlyParagraphCollection {
 public:
  virtual ~TdxNativeReadOnlyParagraphCollection() = default;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the list raises "List index out of bounds (%d)".
  TdxNativeParagraphPtr Items(int32_t AIndex) const;
  TdxNativeParagraphPtr operator[](int32_t AIndex) const { return Items(AIndex); }
  // The first item of the position's paragraph; none when there is none.
  TdxNativeParagraphPtr Get(const IdxRichEditDocumentPosition& APos) const;
  // A snapshot of the items whose start the range contains, in order.
  std::shared_ptr<TdxNativeReadOnlyParagraphCollection> Get(const IdxRichEditDocumentRange& ARange) const;

  void Add(TdxNativeParagraphPtr AItem) { FItems.push_back(std::move(AItem)); }

 protected:
  virtual std::shared_ptr<TdxNativeReadOnlyParagraphCollection> CreateNew() const {
    return std::make_shared<TdxNativeReadOnlyParagraphCollection>();
  }

  std::vector<TdxNativeParagraphPtr> FItems;
};

// The live list of a sub-document: one item per model paragraph, in order, kept in step by the
// sub-document, so that walking it by index costs nothing per step.
class TdxNativeParagraphCollection : public TdxNativeReadOnlyParagraphCollection {
 public:
  explicit TdxNativeParagraphCollection(TdxNativeSubDocument* ADocument) : FDocument(ADocument) {}

  TdxNativeSubDocument* Document() const { return FDocument; }

  TdxNativeParagraphPtr Insert(
      const IdxRichEditDocumentPosition& APos,
      TdxRichEditInsertOptions AOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxNativeParagraphPtr Append();
  TdxNativeParagraphPtr Get(const IdxRichEditDocumentPosition& APos) const;
  std::shared_ptr<TdxNativeParagraphCollection> Get(const IdxRichEditDocumentRange& ARange) const;

  void AddParagraphToList(const TdxNativeParagraph& AParagraph,
                          const std::shared_ptr<TdxNativeNumberingList>& AList, int32_t ALevelIndex);
  void AddParagraphToList(const TdxNativeParagraph& AParagraph, int32_t ANumberingListIndex,
                          int32_t ALevelIndex);
  // One document update; a list outside the document's collection changes no paragraph.
  void AddParagraphsToList(const IdxRichEditDocumentRange& ARange,
                           const std::shared_ptr<TdxNativeNumberingList>& AList, int32_t ALevelIndex);
  void RemoveNumberingFromParagraph(const TdxNativeParagraph& AParagraph);
  void RemoveNumberingFromParagraphs(const IdxRichEditDocumentRange& ARange);

  // The sub-document's bookkeeping.
  void InsertItem(int32_t AIndex, TdxNativeParagraphPtr AItem);
  void RemoveItem(int32_t AIndex);
  void InvalidateAll();

 protected:
  std::shared_ptr<TdxNativeReadOnlyParagraphCollection> CreateNew() const override {
    return std::make_shared<TdxNativeParagraphCollection>(FDocument);
  }

 private:
  TdxNativeSubDocument* FDocument;  // not owned
};
