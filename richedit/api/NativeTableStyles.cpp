#include "richedit/api/NativeTableStyles.h"

#include "richedit/api/NativeDocument.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"

// Conditional styles

const std::shared_ptr<TdxNativeSimpleCharacterProperties>&
TdxNativeTableConditionalStyle::CharacterProperties() const {
  if (!FCharacterProperties)
    FCharacterProperties =
        std::make_shared<TdxNativeSimpleCharacterProperties>(FStyle->CharacterProperties());
  return FCharacterProperties;
}

const std::shared_ptr<TdxNativeStyleParagraphProperties>&
TdxNativeTableConditionalStyle::ParagraphProperties() const {
  if (!FParagraphProperties)
    FParagraphProperties = std::make_shared<TdxNativeStyleParagraphProperties>(
        FDocument, FStyle->ParagraphProperties(), FStyle->Tabs());
  return FParagraphProperties;
}

const std::shared_ptr<TdxNativeStyleTableCellProperties>&
TdxNativeTableConditionalStyle::TableCellProperties() const {
  if (!FTableCellProperties)
    FTableCellProperties =
        std::make_shared<TdxNativeStyleTableCellProperties>(FDocument, FStyle->TableCellProperties());
  return FTableCellProperties;
}

const std::shared_ptr<TdxNativeStyleTableProperties>& TdxNativeTableConditionalStyle::TableProperties()
    const {
  if (!FTableProperties)
    FTableProperties = std::make_shared<TdxNativeStyleTableProperties>(FDocument, FStyle->TableProperties());
  return FTableProperties;
}

const std::shared_ptr<TdxNativeTableConditionalStyle>&
TdxNativeTableConditionalStyleProperties::CreateConditionalStyle(
    TdxRichEditConditionalTableStyleFormattingType AType) {
  std::shared_ptr<TdxNativeTableConditionalStyle>& item = FItems[static_cast<size_t>(AType)];
  TdxTableConditionalStyle* style = FOwner->InnerStyle()->ConditionalStyleProperties()->GetStyleSafe(AType);
  if (!item || item->InnerStyle() != style)
    item = std::make_shared<TdxNativeTableConditionalStyle>(FDocument, style);
  return item;
}

// Table styles

TdxNativeTableStyle::TdxNativeTableStyle(TdxNativeDocument* ADocument, TdxTableStyle* AStyle,
                                         std::shared_ptr<TdxNativePendingStyle> APending)
    : FDocument(ADocument),
      FStyle(AStyle),
      FPending(std::move(APending)),
      FCharacterProperties(
          std::make_shared<TdxNativeSimpleCharacterProperties>(AStyle->CharacterProperties())),
      FParagraphProperties(std::make_shared<TdxNativeStyleParagraphProperties>(
          ADocument, AStyle->ParagraphProperties(), AStyle->Tabs())),
      FTableCellProperties(
          std::make_shared<TdxNativeStyleTableCellProperties>(ADocument, AStyle->TableCellProperties())),
      FTableProperties(std::make_shared<TdxNativeStyleTableProperties>(ADocument, AStyle->TableProperties())),
      FConditionalStyleProperties(ADocument, this) {}

bool TdxNativeTableStyle::IsDeleted() const { return FStyle->Deleted(); }
String TdxNativeTableStyle::Name() const { return FStyle->StyleName(); }
void TdxNativeTableStyle::SetName(const String& AValue) { FStyle->SetStyleName(AValue); }

std::shared_ptr<TdxNativeTableStyle> TdxNativeTableStyle::Parent() const {
  return FDocument->TableStyles()->GetStyle(FStyle->Parent());
}

void TdxNativeTableStyle::SetParent(const std::shared_ptr<TdxNativeTableStyle>& AValue) {
  FStyle->SetParent(AValue ? AValue->InnerStyle() : nullptr);
}

// Table cell styles

TdxNativeTableCellStyle::TdxNativeTableCellStyle(TdxNativeDocument* ADocument, TdxTableCellStyle* AStyle,
                                                 std::shared_ptr<TdxNativePendingStyle> APending)
    : FDocument(ADocument),
      FStyle(AStyle),
      FPending(std::move(APending)),
      FCharacterProperties(
          std::make_shared<TdxNativeSimpleCharacterProperties>(AStyle->CharacterProperties())),
      FParagraphProperties(std::make_shared<TdxNativeStyleParagraphProperties>(
          ADocument, AStyle->ParagraphProperties(), AStyle->Tabs())),
      FTableCellProperties(
          std::make_shared<TdxNativeStyleTableCellProperties>(ADocument, AStyle->TableCellProperties())) {}

bool TdxNativeTableCellStyle::IsDeleted() const { return FStyle->Deleted(); }
String TdxNativeTableCellStyle::Name() const { return FStyle->StyleName(); }
void TdxNativeTableCellStyle::SetName(const String& AValue) { FStyle->SetStyleName(AValue); }

std::shared_ptr<TdxNativeTableCellStyle> TdxNativeTableCellStyle::Parent() const {
  return FDocument->TableCellStyles()->GetStyle(FStyle->Parent());
}

void TdxNativeTableCellStyle::SetParent(const std::shared_ptr<TdxNativeTableCellStyle>& AValue) {
  FStyle->SetParent(AValue ? AValue->InnerStyle() : nullptr);
}
