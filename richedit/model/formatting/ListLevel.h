#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxCustomDocumentModel;
class TdxDocumentModel;
class TdxNumberingList;
class TdxOfficeImage;
class TdxOfficeImageReference;
class TdxParagraphStyle;

// A level of a list: the number definition, the formatting and the tab stops that a paragraph at
// the level takes. The level's paragraph style is held as an index only.
class TdxAbstractListLevel {
 public:
  virtual ~TdxAbstractListLevel() = default;
  TdxAbstractListLevel() = default;
  TdxAbstractListLevel(const TdxAbstractListLevel&) = delete;
  TdxAbstractListLevel& operator=(const TdxAbstractListLevel&) = delete;

  virtual TdxListLevelProperties* ListLevelProperties() const = 0;
  virtual TdxParagraphProperties* ParagraphProperties() const = 0;
  virtual int32_t ParagraphStyleIndex() const = 0;
  virtual TdxCharacterProperties* CharacterProperties() const = 0;
  virtual bool BulletLevel() const = 0;
  // The level's own tab stops, which a paragraph at the level inherits before its style's.
  virtual TdxTabProperties* Tabs() const = 0;
  virtual TdxCustomDocumentModel* DocumentModel() const = 0;
  virtual bool OverrideStart() const = 0;
  virtual int32_t NewStart() const = 0;
  virtual void SetNewStart(int32_t AValue) = 0;
  virtual void SetOverrideStart(bool) {}
  // The picture drawn in place of the bullet character; none for a text bullet or a number.
  virtual TdxOfficeImageReference* PictureBullet() const { return nullptr; }
};

// Whether a level shows a bullet rather than a number: a bullet format, or a display format
// without placeholders that is one character long.
bool IsBulletLevel(const IdxReadOnlyListLevelProperties& AProperties);

// A complete level definition: a level of an abstract list.
class TdxListLevel : public TdxAbstractListLevel,
                     public IdxParagraphPropertiesContainer,
                     public IdxCharacterPropertiesContainer {
 public:
  explicit TdxListLevel(TdxCustomDocumentModel* ADocumentModel);
  ~TdxListLevel() override;

  TdxListLevelProperties* ListLevelProperties() const override { return FListLevelProperties.get(); }
  TdxParagraphProperties* ParagraphProperties() const override { return FParagraphProperties.get(); }
  TdxCharacterProperties* CharacterProperties() const override { return FCharacterProperties.get(); }
  int32_t ParagraphStyleIndex() const override { return FParagraphStyleIndex; }
  void SetParagraphStyleIndex(int32_t AValue);
  // The document's paragraph style at the index; none below 0 or outside the styles.
  TdxParagraphStyle* ParagraphStyle() const;
  bool BulletLevel() const override { return IsBulletLevel(*FListLevelProperties); }
  TdxTabProperties* Tabs() const override { return FTabs.get(); }
  TdxCustomDocumentModel* DocumentModel() const override { return FDocumentModel; }
  bool OverrideStart() const override { return false; }
  int32_t NewStart() const override { return -1; }
  void SetNewStart(int32_t) override {}
  TdxOfficeImageReference* PictureBullet() const override { return FPictureBullet.get(); }
  // Interns the picture in the level's document; nullptr goes back to the text bullet.
  void SetPictureBullet(const TdxOfficeImage* AImage);

  // A new empty level of the receiver's class for the same document.
  virtual std::unique_ptr<TdxListLevel> CreateLevel() const;
  // Copies the number definition, formatting, style index and tab stops, each as one undoable
  // change.
  virtual void CopyFrom(const TdxListLevel& ASource);
  static std::unique_ptr<TdxListLevel> Clone(const TdxListLevel* ASource);
  // Same definition, formatting and stops; the paragraph style by index within one document, by
  // name across two.
  bool Equals(const TdxListLevel& AOther) const;

  // The level's own formatting merged with the document defaults; the caller owns the result.
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  int32_t MergedCharacterFormattingCacheIndex();
  int32_t MergedParagraphFormattingCacheIndex();
  // The font of the level's number in the document's font cache; -1 while the document has no
  // font cache (no layout yet).
  int32_t FontCacheIndex();
  const TdxCharacterFormattingInfo& MergedCharacterFormatting();
  const TdxParagraphFormattingInfo& MergedParagraphFormatting();

  // Formatting properties: read from the merged values, written to the level's own properties
  // (undoably); the container notifications then forget the merged values.
  int32_t DoubleFontSize() { return MergedCharacterFormatting().DoubleFontSize(); }
  void SetDoubleFontSize(int32_t AValue) { FCharacterProperties->SetDoubleFontSize(AValue); }
  String FontName() { return MergedCharacterFormatting().FontName(); }
  void SetFontName(const String& AValue) { FCharacterProperties->SetFontName(AValue); }
  bool FontBold() { return MergedCharacterFormatting().FontBold(); }
  void SetFontBold(bool AValue) { FCharacterProperties->SetFontBold(AValue); }
  bool FontItalic() { return MergedCharacterFormatting().FontItalic(); }
  void SetFontItalic(bool AValue) { FCharacterProperties->SetFontItalic(AValue); }
  TdxCharacterFormattingScript Script() { return MergedCharacterFormatting().Script(); }
  void SetScript(TdxCharacterFormattingScript AValue) { FCharacterProperties->SetScript(AValue); }
  TdxRichEditStrikeoutType FontStrikeoutType() { return MergedCharacterFormatting().FontStrikeoutType(); }
  void SetFontStrikeoutType(TdxRichEditStrikeoutType AValue) {
    FCharacterProperties->SetFontStrikeoutType(AValue);
  }
  TdxRichEditUnderlineType FontUnderlineType() { return MergedCharacterFormatting().FontUnderlineType(); }
  void SetFontUnderlineType(TdxRichEditUnderlineType AValue) {
    FCharacterProperties->SetFontUnderlineType(AValue);
  }
  bool AllCaps() { return MergedCharacterFormatting().AllCaps(); }
  void SetAllCaps(bool AValue) { FCharacterProperties->SetAllCaps(AValue); }
  bool UnderlineWordsOnly() { return MergedCharacterFormatting().UnderlineWordsOnly(); }
  void SetUnderlineWordsOnly(bool AValue) { FCharacterProperties->SetUnderlineWordsOnly(AValue); }
  bool StrikeoutWordsOnly() { return MergedCharacterFormatting().StrikeoutWordsOnly(); }
  void SetStrikeoutWordsOnly(bool AValue) { FCharacterProperties->SetStrikeoutWordsOnly(AValue); }
  TdxAlphaColor ForeColor() { return MergedCharacterFormatting().ForeColor(); }
  void SetForeColor(TdxAlphaColor AValue) { FCharacterProperties->SetForeColor(AValue); }
  TdxAlphaColor BackColor() { return MergedCharacterFormatting().BackColor(); }
  void SetBackColor(TdxAlphaColor AValue) { FCharacterProperties->SetBackColor(AValue); }
  TdxAlphaColor UnderlineColor() { return MergedCharacterFormatting().UnderlineColor(); }
  void SetUnderlineColor(TdxAlphaColor AValue) { FCharacterProperties->SetUnderlineColor(AValue); }
  TdxAlphaColor StrikeoutColor() { return MergedCharacterFormatting().StrikeoutColor(); }
  void SetStrikeoutColor(TdxAlphaColor AValue) { FCharacterProperties->SetStrikeoutColor(AValue); }
  bool Hidden() { return MergedCharacterFormatting().Hidden(); }
  void SetHidden(bool AValue) { FCharacterProperties->SetHidden(AValue); }
  bool NoProof() { return MergedCharacterFormatting().NoProof(); }
  void SetNoProof(bool AValue) { FCharacterProperties->SetNoProof(AValue); }
  TdxRichEditParagraphAlignment Alignment() { return MergedParagraphFormatting().Alignment(); }
  void SetAlignment(TdxRichEditParagraphAlignment AValue) { FParagraphProperties->SetAlignment(AValue); }
  int32_t LeftIndent() { return MergedParagraphFormatting().LeftIndent(); }
  void SetLeftIndent(int32_t AValue) { FParagraphProperties->SetLeftIndent(AValue); }
  int32_t RightIndent() { return MergedParagraphFormatting().RightIndent(); }
  void SetRightIndent(int32_t AValue) { FParagraphProperties->SetRightIndent(AValue); }
  int32_t SpacingBefore() { return MergedParagraphFormatting().SpacingBefore(); }
  void SetSpacingBefore(int32_t AValue) { FParagraphProperties->SetSpacingBefore(AValue); }
  int32_t SpacingAfter() { return MergedParagraphFormatting().SpacingAfter(); }
  void SetSpacingAfter(int32_t AValue) { FParagraphProperties->SetSpacingAfter(AValue); }
  TdxRichEditParagraphLineSpacing LineSpacingType() { return MergedParagraphFormatting().LineSpacingType(); }
  void SetLineSpacingType(TdxRichEditParagraphLineSpacing AValue) {
    FParagraphProperties->SetLineSpacingType(AValue);
  }
  float LineSpacing() { return MergedParagraphFormatting().LineSpacing(); }
  void SetLineSpacing(float AValue) { FParagraphProperties->SetLineSpacing(AValue); }
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() {
    return MergedParagraphFormatting().FirstLineIndentType();
  }
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue) {
    FParagraphProperties->SetFirstLineIndentType(AValue);
  }
  int32_t FirstLineIndent() { return MergedParagraphFormatting().FirstLineIndent(); }
  void SetFirstLineIndent(int32_t AValue) { FParagraphProperties->SetFirstLineIndent(AValue); }
  bool SuppressHyphenation() { return MergedParagraphFormatting().SuppressHyphenation(); }
  void SetSuppressHyphenation(bool AValue) { FParagraphProperties->SetSuppressHyphenation(AValue); }
  bool SuppressLineNumbers() { return MergedParagraphFormatting().SuppressLineNumbers(); }
  void SetSuppressLineNumbers(bool AValue) { FParagraphProperties->SetSuppressLineNumbers(AValue); }
  bool ContextualSpacing() { return MergedParagraphFormatting().ContextualSpacing(); }
  void SetContextualSpacing(bool AValue) { FParagraphProperties->SetContextualSpacing(AValue); }
  bool PageBreakBefore() { return MergedParagraphFormatting().PageBreakBefore(); }
  void SetPageBreakBefore(bool AValue) { FParagraphProperties->SetPageBreakBefore(AValue); }
  bool BeforeAutoSpacing() { return MergedParagraphFormatting().BeforeAutoSpacing(); }
  void SetBeforeAutoSpacing(bool AValue) { FParagraphProperties->SetBeforeAutoSpacing(AValue); }
  bool AfterAutoSpacing() { return MergedParagraphFormatting().AfterAutoSpacing(); }
  void SetAfterAutoSpacing(bool AValue) { FParagraphProperties->SetAfterAutoSpacing(AValue); }
  bool KeepWithNext() { return MergedParagraphFormatting().KeepWithNext(); }
  void SetKeepWithNext(bool AValue) { FParagraphProperties->SetKeepWithNext(AValue); }
  bool KeepLinesTogether() { return MergedParagraphFormatting().KeepLinesTogether(); }
  void SetKeepLinesTogether(bool AValue) { FParagraphProperties->SetKeepLinesTogether(AValue); }
  bool WidowOrphanControl() { return MergedParagraphFormatting().WidowOrphanControl(); }
  void SetWidowOrphanControl(bool AValue) { FParagraphProperties->SetWidowOrphanControl(AValue); }
  int32_t OutlineLevel() { return MergedParagraphFormatting().OutlineLevel(); }
  void SetOutlineLevel(int32_t AValue) { FParagraphProperties->SetOutlineLevel(AValue); }
  const TdxBorderInfo& LeftBorder() { return MergedParagraphFormatting().LeftBorder(); }
  void SetLeftBorder(const TdxBorderInfo& AValue) { FParagraphProperties->SetLeftBorder(AValue); }
  const TdxBorderInfo& RightBorder() { return MergedParagraphFormatting().RightBorder(); }
  void SetRightBorder(const TdxBorderInfo& AValue) { FParagraphProperties->SetRightBorder(AValue); }
  const TdxBorderInfo& TopBorder() { return MergedParagraphFormatting().TopBorder(); }
  void SetTopBorder(const TdxBorderInfo& AValue) { FParagraphProperties->SetTopBorder(AValue); }
  const TdxBorderInfo& BottomBorder() { return MergedParagraphFormatting().BottomBorder(); }
  void SetBottomBorder(const TdxBorderInfo& AValue) { FParagraphProperties->SetBottomBorder(AValue); }

  // IdxCharacterPropertiesContainer and IdxParagraphPropertiesContainer: the main piece table.
  TdxCustomPieceTable* PieceTable() const override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override;
  void OnParagraphPropertiesChanged() override;

 private:
  template <typename T>
  void SubscribeRange(T& AProperties);

  std::unique_ptr<TdxParagraphProperties> FParagraphProperties;
  std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
  std::unique_ptr<TdxListLevelProperties> FListLevelProperties;
  int32_t FParagraphStyleIndex = -1;
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  int32_t FMergedCharacterFormattingCacheIndex = -1;
  int32_t FMergedParagraphFormattingCacheIndex = -1;
  int32_t FFontCacheIndex = -1;
  std::unique_ptr<TdxTabProperties> FTabs;
  std::unique_ptr<TdxOfficeImageReference> FPictureBullet;
};

// A level definition that a numbering list holds in place of its abstract list's level.
class TdxOverrideListLevel : public TdxListLevel {
 public:
  using TdxListLevel::TdxListLevel;

  bool OverrideStart() const override { return FOverrideStart; }
  void SetOverrideStart(bool AValue) override { FOverrideStart = AValue; }
  int32_t NewStart() const override { return ListLevelProperties()->Start(); }
  void SetNewStart(int32_t AValue) override { ListLevelProperties()->SetStart(AValue); }
  std::unique_ptr<TdxListLevel> CreateLevel() const override;

 private:
  bool FOverrideStart = false;
};

// The level of a numbering list that stands for the level of the same index in its abstract
// list; only the start override is its own.
class TdxNumberingListReferenceLevel : public TdxAbstractListLevel {
 public:
  TdxNumberingListReferenceLevel(TdxNumberingList* AOwner, int32_t ALevel) : FLevel(ALevel), FOwner(AOwner) {}

  int32_t Level() const { return FLevel; }
  // Raises when the abstract level is not a complete level definition.
  TdxListLevel* ReferencedLevel() const;

  TdxListLevelProperties* ListLevelProperties() const override {
    return ReferencedLevel()->ListLevelProperties();
  }
  TdxParagraphProperties* ParagraphProperties() const override {
    return ReferencedLevel()->ParagraphProperties();
  }
  TdxCharacterProperties* CharacterProperties() const override {
    return ReferencedLevel()->CharacterProperties();
  }
  int32_t ParagraphStyleIndex() const override { return ReferencedLevel()->ParagraphStyleIndex(); }
  bool BulletLevel() const override { return ReferencedLevel()->BulletLevel(); }
  TdxTabProperties* Tabs() const override { return ReferencedLevel()->Tabs(); }
  TdxCustomDocumentModel* DocumentModel() const override { return ReferencedLevel()->DocumentModel(); }
  bool OverrideStart() const override { return FOverrideStart; }
  void SetOverrideStart(bool AValue) override { FOverrideStart = AValue; }
  int32_t NewStart() const override { return FNewStart; }
  void SetNewStart(int32_t AValue) override { FNewStart = AValue; }
  TdxOfficeImageReference* PictureBullet() const override { return ReferencedLevel()->PictureBullet(); }

 private:
  int32_t FLevel;
  TdxNumberingList* FOwner;  // not owned
  bool FOverrideStart = false;
  int32_t FNewStart = 0;
};

// The owning list of the levels of one list.
class TdxListLevelCollection {
 public:
  TdxListLevelCollection() { FItems.Reserve(16); }
  int32_t Count() const { return FItems.Count(); }
  void Add(std::unique_ptr<TdxAbstractListLevel> ALevel) { FItems.Add(std::move(ALevel)); }
  // Both raise the list error outside 0..Count-1; SetItem frees the level it replaces.
  TdxAbstractListLevel* GetItem(int32_t AIndex) const { return FItems.Get(AIndex); }
  void SetItem(int32_t AIndex, std::unique_ptr<TdxAbstractListLevel> ALevel) {
    FItems.Set(AIndex, std::move(ALevel));
  }

 private:
  platform::OwningPtrList<TdxAbstractListLevel> FItems;
};
