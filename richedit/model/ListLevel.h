#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/CharacterProperties.h"
#include "richedit/model/ListLevelProperties.h"
#include "richedit/model/ParagraphProperties.h"

class TdxCustomDocumentModel;
class TdxDocumentModel;
class TdxNumberingList;

// A level of a list: the number definition and the formatting that a paragraph at the level
// takes. Tab stops of levels and paragraph styles are not kept by this model yet: the style is
// held as an index only.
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
  virtual TdxCustomDocumentModel* DocumentModel() const = 0;
  virtual bool OverrideStart() const = 0;
  virtual int32_t NewStart() const = 0;
  virtual void SetNewStart(int32_t AValue) = 0;
  virtual void SetOverrideStart(bool) {}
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
  bool BulletLevel() const override { return IsBulletLevel(*FListLevelProperties); }
  TdxCustomDocumentModel* DocumentModel() const override { return FDocumentModel; }
  bool OverrideStart() const override { return false; }
  int32_t NewStart() const override { return -1; }
  void SetNewStart(int32_t) override {}

  // A new empty level of the receiver's class for the same document.
  virtual std::unique_ptr<TdxListLevel> CreateLevel() const;
  // Copies the number definition, formatting and style index, each as one undoable change.
  virtual void CopyFrom(const TdxListLevel& ASource);
  static std::unique_ptr<TdxListLevel> Clone(const TdxListLevel* ASource);
  bool Equals(const TdxListLevel& AOther) const;

  // The level's own formatting merged with the document defaults; the caller owns the result.
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  int32_t MergedCharacterFormattingCacheIndex();
  int32_t MergedParagraphFormattingCacheIndex();
  const TdxCharacterFormattingInfo& MergedCharacterFormatting();
  const TdxParagraphFormattingInfo& MergedParagraphFormatting();

  // Formatting properties read from the merged values and written to the level's own.
  String FontName() { return MergedCharacterFormatting().FontName(); }
  void SetFontName(const String& AValue) { FCharacterProperties->SetFontName(AValue); }
  int32_t LeftIndent() { return MergedParagraphFormatting().LeftIndent(); }
  void SetLeftIndent(int32_t AValue) { FParagraphProperties->SetLeftIndent(AValue); }
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() {
    return MergedParagraphFormatting().FirstLineIndentType();
  }
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue) {
    FParagraphProperties->SetFirstLineIndentType(AValue);
  }
  int32_t FirstLineIndent() { return MergedParagraphFormatting().FirstLineIndent(); }
  void SetFirstLineIndent(int32_t AValue) { FParagraphProperties->SetFirstLineIndent(AValue); }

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
  TdxCustomDocumentModel* DocumentModel() const override { return ReferencedLevel()->DocumentModel(); }
  bool OverrideStart() const override { return FOverrideStart; }
  void SetOverrideStart(bool AValue) override { FOverrideStart = AValue; }
  int32_t NewStart() const override { return FNewStart; }
  void SetNewStart(int32_t AValue) override { FNewStart = AValue; }

 private:
  int32_t FLevel;
  TdxNumberingList* FOwner;  // not owned
  bool FOverrideStart = false;
  int32_t FNewStart = 0;
};

// The owning list of the levels of one list.
class TdxListLevelCollection {
 public:
  TdxListLevelCollection() { FItems.reserve(16); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Add(std::unique_ptr<TdxAbstractListLevel> ALevel) { FItems.push_back(std::move(ALevel)); }
  // Both raise the list error outside 0..Count-1.
  TdxAbstractListLevel* GetItem(int32_t AIndex) const;
  void SetItem(int32_t AIndex, std::unique_ptr<TdxAbstractListLevel> ALevel);

 private:
  std::vector<std::unique_ptr<TdxAbstractListLevel>> FItems;
};
