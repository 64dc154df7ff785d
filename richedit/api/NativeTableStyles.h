#pragma once

#include <array>
#include <memory>

#include "platform/core/String.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/NativeTableProperties.h"

class TdxNativeDocument;
class TdxNativeTableStyle;
class TdxNativeTableCellStyle;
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

// What table styles and table cell styles share: a name, a parent, and the character, paragraph
// and cell formatting they give, whose property sets are made with the wrapper. Wrappers are made
// fresh on every access and compare by their model style.
template <typename TWrapper, typename TModelStyle>
class TdxNativeCellFormattingStyle {
 public:
  TdxNativeCellFormattingStyle(TdxNativeDocument* ADocument, TModelStyle* AStyle,
                               std::shared_ptr<TdxNativePendingStyle> APending);
  virtual ~TdxNativeCellFormattingStyle() = default;

  TModelStyle* InnerStyle() const { return FStyle; }
  const std::shared_ptr<TdxNativePendingStyle>& Pending() const { return FPending; }
  bool Equals(const TWrapper* AOther) const { return AOther && AOther->InnerStyle() == FStyle; }

  bool IsDeleted() const;
  String Name() const;
  void SetName(const String& AValue);
  std::shared_ptr<TWrapper> Parent() const;
  void SetParent(const std::shared_ptr<TWrapper>& AValue);

  const std::shared_ptr<TdxNativeSimpleCharacterProperties>& CharacterProperties() const {
    return FCharacterProperties;
  }
  const std::shared_ptr<TdxNativeStyleParagraphProperties>& ParagraphProperties() const {
    return FParagraphProperties;
  }
  const std::shared_ptr<TdxNativeStyleTableCellProperties>& TableCellProperties() const {
    return FTableCellProperties;
  }

 protected:
  TdxNativeDocument* FDocument;  // not owned
  TModelStyle* FStyle;           // not owned

 private:
  std::shared_ptr<TdxNativePendingStyle> FPending;
  std::shared_ptr<TdxNativeSimpleCharacterProperties> FCharacterProperties;
  std::shared_ptr<TdxNativeStyleParagraphProperties> FParagraphProperties;
  std::shared_ptr<TdxNativeStyleTableCellProperties> FTableCellProperties;
};

// A style of table cells.
class TdxNativeTableCellStyle
    : public TdxNativeCellFormattingStyle<TdxNativeTableCellStyle, TdxTableCellStyle> {
 public:
  TdxNativeTableCellStyle(TdxNativeDocument* ADocument, TdxTableCellStyle* AStyle,
                          std::shared_ptr<TdxNativePendingStyle> APending = nullptr)
      : TdxNativeCellFormattingStyle(ADocument, AStyle, std::move(APending)) {}
};

using TdxNativeTableCellStyleCollection =
    TdxNativeStyleCollectionBase<TdxNativeTableCellStyle, TdxTableCellStyle>;

// A table style: besides what a cell style gives, table formatting and the conditional styles
// of positions in the table.
class TdxNativeTableStyle : public TdxNativeCellFormattingStyle<TdxNativeTableStyle, TdxTableStyle> {
 public:
  TdxNativeTableStyle(TdxNativeDocument* ADocument, TdxTableStyle* AStyle,
                      std::shared_ptr<TdxNativePendingStyle> APending = nullptr);
  // The conditional styles point back at this object.
  TdxNativeTableStyle(const TdxNativeTableStyle&) = delete;
  TdxNativeTableStyle& operator=(const TdxNativeTableStyle&) = delete;

  const std::shared_ptr<TdxNativeStyleTableProperties>& TableProperties() const { return FTableProperties; }
  TdxNativeTableConditionalStyleProperties& ConditionalStyleProperties() {
    return FConditionalStyleProperties;
  }

 private:
  std::shared_ptr<TdxNativeStyleTableProperties> FTableProperties;
  TdxNativeTableConditionalStyleProperties FConditionalStyleProperties;
};

using TdxNativeTableStyleCollection = TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>;
