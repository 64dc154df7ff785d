#pragma once

#include <array>
#include <memory>

#include "platform/core/String.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/NativeTableProperties.h"

class TdxNativeDocument;
class TdxNativeTableStyle;
class TdxTableCellStyle;
class TdxTableConditionalStyle;
class TdxTableStyle;

// The formatting of one position of a table inside a table style. Its property sets are made on
// the first read and kept.
class TdxNativeTableConditionalStyle {
 public:
  TdxNativeTableConditionalStyle(TdxNativeDocument* ADocument, TdxTableConditionalStyle* AStyle)
      : FDocument(ADocument), FStyle(AStyle) {}

  TdxTableConditionalStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const;
  const std::shared_ptr<TdxNativeStyleParagraphProperties>& ParagraphProperties() const;
  const std::shared_ptr<TdxNativeStyleTableCellProperties>& TableCellProperties() const;
  const std::shared_ptr<TdxNativeStyleTableProperties>& TableProperties() const;

 private:
  TdxNativeDocument* FDocument;      // not owned
  TdxTableConditionalStyle* FStyle;  // not owned
  mutable std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  mutable std::shared_ptr<TdxNativeStyleParagraphProperties> FParagraphProperties;
  mutable std::shared_ptr<TdxNativeStyleTableCellProperties> FTableCellProperties;
  mutable std::shared_ptr<TdxNativeStyleTableProperties> FTableProperties;
};

// The conditional styles of one table-style wrapper: every type none until created through it.
class TdxNativeTableConditionalStyleProperties {
 public:
  TdxNativeTableConditionalStyleProperties(TdxNativeDocument* ADocument, TdxNativeTableStyle* AOwner)
      : FDocument(ADocument), FOwner(AOwner) {}

  TdxNativeTableStyle* Owner() const { return FOwner; }
  const std::shared_ptr<TdxNativeTableConditionalStyle>& Items(
      TdxRichEditConditionalTableStyleFormattingType AType) const {
    return FItems[static_cast<size_t>(AType)];
  }
  // Makes the model's conditional style of that type when the table style has none (undoable).
  const std::shared_ptr<TdxNativeTableConditionalStyle>& CreateConditionalStyle(
      TdxRichEditConditionalTableStyleFormattingType AType);

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxNativeTableStyle* FOwner;   // not owned; owns this
  std::array<std::shared_ptr<TdxNativeTableConditionalStyle>, 13> FItems;
};

// A table style. Wrappers are made fresh on every access and compare by their model style.
class TdxNativeTableStyle {
 public:
  TdxNativeTableStyle(TdxNativeDocument* ADocument, TdxTableStyle* AStyle,
                      std::shared_ptr<TdxNativePendingStyle> APending = nullptr);
  // The conditional styles point back at this object.
  TdxNativeTableStyle(const TdxNativeTableStyle&) = delete;
  TdxNativeTableStyle& operator=(const TdxNativeTableStyle&) = delete;

  TdxTableStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativePendingStyle>& Pending() const { return FPending; }
  bool Equals(const TdxNativeTableStyle* AOther) const { return AOther && AOther->FStyle == FStyle; }

  bool IsDeleted() const;
  String Name() const;
  void SetName(const String& AValue);
  std::shared_ptr<TdxNativeTableStyle> Parent() const;
  void SetParent(const std::shared_ptr<TdxNativeTableStyle>& AValue);

  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const {
    return FCharacterProperties;
  }
  const std::shared_ptr<TdxNativeStyleParagraphProperties>& ParagraphProperties() const {
    return FParagraphProperties;
  }
  const std::shared_ptr<TdxNativeStyleTableCellProperties>& TableCellProperties() const {
    return FTableCellProperties;
  }
  const std::shared_ptr<TdxNativeStyleTableProperties>& TableProperties() const { return FTableProperties; }
  TdxNativeTableConditionalStyleProperties& ConditionalStyleProperties() {
    return FConditionalStyleProperties;
  }

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxTableStyle* FStyle;         // not owned
  std::shared_ptr<TdxNativePendingStyle> FPending;
  std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  std::shared_ptr<TdxNativeStyleParagraphProperties> FParagraphProperties;
  std::shared_ptr<TdxNativeStyleTableCellProperties> FTableCellProperties;
  std::shared_ptr<TdxNativeStyleTableProperties> FTableProperties;
  TdxNativeTableConditionalStyleProperties FConditionalStyleProperties;
};

using TdxNativeTableStyleCollection = TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>;

// A style of table cells: the cell, paragraph and character formatting it gives. Wrappers are made
// fresh on every access and compare by their model style.
class TdxNativeTableCellStyle {
 public:
  TdxNativeTableCellStyle(TdxNativeDocument* ADocument, TdxTableCellStyle* AStyle,
                          std::shared_ptr<TdxNativePendingStyle> APending = nullptr);

  TdxTableCellStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativePendingStyle>& Pending() const { return FPending; }
  bool Equals(const TdxNativeTableCellStyle* AOther) const { return AOther && AOther->FStyle == FStyle; }

  bool IsDeleted() const;
  String Name() const;
  void SetName(const String& AValue);
  std::shared_ptr<TdxNativeTableCellStyle> Parent() const;
  void SetParent(const std::shared_ptr<TdxNativeTableCellStyle>& AValue);

  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const {
    return FCharacterProperties;
  }
  const std::shared_ptr<TdxNativeStyleParagraphProperties>& ParagraphProperties() const {
    return FParagraphProperties;
  }
  const std::shared_ptr<TdxNativeStyleTableCellProperties>& TableCellProperties() const {
    return FTableCellProperties;
  }

 private:
  TdxNativeDocument* FDocument;  // not owned
  TdxTableCellStyle* FStyle;     // not owned
  std::shared_ptr<TdxNativePendingStyle> FPending;
  std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  std::shared_ptr<TdxNativeStyleParagraphProperties> FParagraphProperties;
  std::shared_ptr<TdxNativeStyleTableCellProperties> FTableCellProperties;
};

using TdxNativeTableCellStyleCollection =
    TdxNativeStyleCollectionBase<TdxNativeTableCellStyle, TdxTableCellStyle>;
