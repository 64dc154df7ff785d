#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/api/NativeProperties.h"

class TdxCharacterStyle;
class TdxNativeDocument;
class TdxNativeParagraphStyle;
class TdxParagraphStyle;
class TdxStyleBase;

// A style made by CreateNew and not yet added: the wrappers own it together until the collection
// takes it over.
struct TdxNativePendingStyle {
  std::unique_ptr<TdxStyleBase> Style;
};

// A character style; its own character formatting is read and written through it. Wrappers are
// made fresh on every access and compare by their model style.
class TdxNativeCharacterStyle : public TdxNativeSimpleCharacterProperties {
 public:
  TdxNativeCharacterStyle(TdxNativeDocument* ADocument, TdxCharacterStyle* AStyle,
                          std::shared_ptr<TdxNativePendingStyle> APending = nullptr);

  TdxCharacterStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativePendingStyle>& Pending() const { return FPending; }
  bool Equals(const TdxNativeCharacterStyle* AOther) const { return AOther && AOther->FStyle == FStyle; }

  bool IsDeleted() const;
  String Name() const;
  void SetName(const String& AValue);
  bool Primary() const;
  void SetPrimary(bool AValue);
  std::shared_ptr<TdxNativeCharacterStyle> Parent() const;
  // A parent that would make a cycle raises "Error: invalid parent style assignment caused
  // circular reference" and keeps the parent.
  void SetParent(const std::shared_ptr<TdxNativeCharacterStyle>& AValue);
  std::shared_ptr<TdxNativeParagraphStyle> LinkedStyle() const;
  void SetLinkedStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue);

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxCharacterStyle* FStyle;     // not owned
  std::shared_ptr<TdxNativePendingStyle> FPending;
};

class TdxNativeParagraphStyle {
 public:
  TdxNativeParagraphStyle(TdxNativeDocument* ADocument, TdxParagraphStyle* AStyle,
                          std::shared_ptr<TdxNativePendingStyle> APending = nullptr);

  TdxParagraphStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativePendingStyle>& Pending() const { return FPending; }
  bool Equals(const TdxNativeParagraphStyle* AOther) const { return AOther && AOther->FStyle == FStyle; }

  bool IsDeleted() const;
  String Name() const;
  void SetName(const String& AValue);
  bool Primary() const;
  void SetPrimary(bool AValue);
  std::shared_ptr<TdxNativeParagraphStyle> Parent() const;
  void SetParent(const std::shared_ptr<TdxNativeParagraphStyle>& AValue);
  std::shared_ptr<TdxNativeCharacterStyle> LinkedStyle() const;
  void SetLinkedStyle(const std::shared_ptr<TdxNativeCharacterStyle>& AValue);
  std::shared_ptr<TdxNativeParagraphStyle> NextStyle() const;
  void SetNextStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue);
  int32_t NumberingListIndex() const;
  // For a style of the collection: an index at or past the document's lists raises
  // "NumberingListIndex refers to a list that does not exist.".
  void SetNumberingListIndex(int32_t AValue);
  int32_t ListLevelIndex() const;
  void SetListLevelIndex(int32_t AValue);

  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const {
    return FCharacterProperties;
  }
  const std::shared_ptr<TdxNativeStyleParagraphProperties>& ParagraphProperties() const {
    return FParagraphProperties;
  }

  // The numbering-list check of the style's current index.
  void ValidateNumberingListIndex(int32_t AValue) const;

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxParagraphStyle* FStyle;     // not owned
  std::shared_ptr<TdxNativePendingStyle> FPending;
  std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  std::shared_ptr<TdxNativeStyleParagraphProperties> FParagraphProperties;
};

// The document's character or paragraph styles. It keeps no wrappers: every access makes one.
template <typename TWrapper, typename TModelStyle>
class TdxNativeStyleCollectionBase {
 public:
  explicit TdxNativeStyleCollectionBase(TdxNativeDocument* ADocument) : FDocument(ADocument) {}
  virtual ~TdxNativeStyleCollectionBase() = default;

  // Deleted styles included.
  int32_t Count() const;
  // An index outside the collection raises "List index out of bounds (%d)".
  std::shared_ptr<TWrapper> Items(int32_t AIndex) const;
  // An exact, case-sensitive match; none when no style has the name.
  std::shared_ptr<TWrapper> Items(const String& AName) const;
  // A new style of no name and no parent, not in the collection until Add.
  std::shared_ptr<TWrapper> CreateNew() const;
  // A style the collection holds already (deleted or not) is left as it is.
  void Add(const std::shared_ptr<TWrapper>& AStyle);
  // Marks the style deleted in one undoable step; it keeps its place.
  void Delete(const std::shared_ptr<TWrapper>& AStyle);
  std::shared_ptr<TWrapper> GetStyle(TdxStyleBase* AStyle) const;
  void Invalidate() {}

 protected:
  virtual void ValidateStyleProperties(const TWrapper&) const {}

  TdxNativeDocument* FDocument;  // not owned
};

using TdxNativeCharacterStyleCollection =
    TdxNativeStyleCollectionBase<TdxNativeCharacterStyle, TdxCharacterStyle>;

class TdxNativeParagraphStyleCollection
    : public TdxNativeStyleCollectionBase<TdxNativeParagraphStyle, TdxParagraphStyle> {
 public:
  using TdxNativeStyleCollectionBase::TdxNativeStyleCollectionBase;

 protected:
  void ValidateStyleProperties(const TdxNativeParagraphStyle& AStyle) const override;
};
