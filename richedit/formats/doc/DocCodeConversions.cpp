#include "richedit/formats/doc/DocCodeConversions.h"

TdxRichEditParagraphAlignment TdxDocConversions::ReadParagraphAlignment(int32_t ACode) {
  switch (ACode) {
    case 0:
      return TdxRichEditParagraphAlignment::Left;
    case 1:
      return TdxRichEditParagraphAlignment::Center;
    case 2:
      return TdxRichEditParagraphAlignment::Right;
    default:
      return TdxRichEditParagraphAlignment::Justify;
  }
}

uint8_t TdxDocConversions::WriteParagraphAlignment(TdxRichEditParagraphAlignment AValue) {
  switch (AValue) {
    case TdxRichEditParagraphAlignment::Center:
      return 1;
    case TdxRichEditParagraphAlignment::Right:
      return 2;
    case TdxRichEditParagraphAlignment::Justify:
      return 3;
    default:
      return 0;
  }
}

TdxListNumberAlignment TdxDocConversions::ReadListNumberAlignment(int32_t ACode) {
  return ACode == 1   ? TdxListNumberAlignment::Center
         : ACode == 2 ? TdxListNumberAlignment::Right
                      : TdxListNumberAlignment::Left;
}

uint8_t TdxDocConversions::WriteListNumberAlignment(TdxListNumberAlignment AValue) {
  return AValue == TdxListNumberAlignment::Center ? 1 : AValue == TdxListNumberAlignment::Right ? 2 : 0;
}

TdxVerticalAlignment TdxDocConversions::ReadVerticalAlignment(int32_t ACode) {
  switch (ACode) {
    case 0:
      return TdxVerticalAlignment::Top;
    case 1:
      return TdxVerticalAlignment::Center;
    case 2:
      return TdxVerticalAlignment::Bottom;
    default:
      return TdxVerticalAlignment::Both;
  }
}

uint8_t TdxDocConversions::WriteVerticalAlignment(TdxVerticalAlignment AValue) {
  return AValue == TdxVerticalAlignment::Center ? 1 : AValue == TdxVerticalAlignment::Bottom ? 2 : 0;
}

TdxWidthUnitType TdxDocConversions::ReadWidthUnitType(int32_t ACode) {
  switch (ACode) {
    case 1:
      return TdxWidthUnitType::Auto;
    case 2:
      return TdxWidthUnitType::FiftiethsOfPercent;
    case 3:
    case 19:
      return TdxWidthUnitType::ModelUnits;
    default:
      return TdxWidthUnitType::Nil;
  }
}

uint8_t TdxDocConversions::WriteWidthUnitType(TdxWidthUnitType AValue) {
  switch (AValue) {
    case TdxWidthUnitType::Auto:
      return 1;
    case TdxWidthUnitType::FiftiethsOfPercent:
      return 2;
    case TdxWidthUnitType::ModelUnits:
      return 3;
    default:
      return 0;
  }
}

TdxMergingState TdxDocConversions::ReadHorizontalMerging(int32_t ACode) {
  return ACode == 1                 ? TdxMergingState::Restart
         : ACode == 2 || ACode == 3 ? TdxMergingState::Continue
                                    : TdxMergingState::None;
}

TdxMergingState TdxDocConversions::ReadVerticalMerging(int32_t ACode) {
  return ACode == 1                 ? TdxMergingState::Continue
         : ACode == 2 || ACode == 3 ? TdxMergingState::Restart
                                    : TdxMergingState::None;
}

uint8_t TdxDocConversions::WriteVerticalMerging(TdxMergingState AValue) {
  return AValue == TdxMergingState::Continue ? 1 : AValue == TdxMergingState::Restart ? 3 : 0;
}

TdxTextDirection TdxDocConversions::ReadTextFlow(int32_t ACode) {
  switch (ACode) {
    case 1:
      return TdxTextDirection::TopToBottomRightToLeftRotated;
    case 3:
    case 4:
    case 5:
      return TdxTextDirection::LeftToRightTopToBottomRotated;
    default:
      return TdxTextDirection::LeftToRightTopToBottom;
  }
}

TdxFootNotePosition TdxDocConversions::ReadFootNotePosition(int32_t ACode) {
  switch (ACode) {
    case 0:
      return TdxFootNotePosition::EndOfSection;
    case 2:
      return TdxFootNotePosition::BelowText;
    case 3:
      return TdxFootNotePosition::EndOfDocument;
    default:
      return TdxFootNotePosition::BottomOfPage;
  }
}

uint8_t TdxDocConversions::WriteFootNotePosition(TdxFootNotePosition AValue) {
  switch (AValue) {
    case TdxFootNotePosition::BottomOfPage:
      return 1;
    case TdxFootNotePosition::BelowText:
      return 2;
    case TdxFootNotePosition::EndOfDocument:
      return 3;
    default:
      return 0;
  }
}

uint8_t TdxDocConversions::WriteDefaultFootNotePosition(TdxFootNotePosition AValue) {
  return AValue == TdxFootNotePosition::BottomOfPage ? 1 : AValue == TdxFootNotePosition::BelowText ? 2 : 0;
}

TdxRichEditLineNumberingRestart TdxDocConversions::ReadNumberingRestart(int32_t ACode) {
  return ACode == 1   ? TdxRichEditLineNumberingRestart::NewSection
         : ACode == 2 ? TdxRichEditLineNumberingRestart::NewPage
                      : TdxRichEditLineNumberingRestart::Continuous;
}

uint8_t TdxDocConversions::WriteNumberingRestart(TdxRichEditLineNumberingRestart AValue) {
  return AValue == TdxRichEditLineNumberingRestart::NewPage      ? 2
         : AValue == TdxRichEditLineNumberingRestart::NewSection ? 1
                                                                 : 0;
}

TdxRichEditShapeRelativeHorizontalPosition TdxDocConversions::ReadShapeHorizontalPosition(int32_t ACode) {
  return ACode == 1   ? TdxRichEditShapeRelativeHorizontalPosition::Page
         : ACode == 2 ? TdxRichEditShapeRelativeHorizontalPosition::Column
                      : TdxRichEditShapeRelativeHorizontalPosition::Margin;
}

uint8_t TdxDocConversions::WriteShapeHorizontalPosition(TdxRichEditShapeRelativeHorizontalPosition AValue) {
  return AValue == TdxRichEditShapeRelativeHorizontalPosition::Page     ? 1
         : AValue == TdxRichEditShapeRelativeHorizontalPosition::Column ? 2
                                                                        : 0;
}

TdxRichEditShapeRelativeVerticalPosition TdxDocConversions::ReadShapeVerticalPosition(int32_t ACode) {
  return ACode == 1   ? TdxRichEditShapeRelativeVerticalPosition::Page
         : ACode == 2 ? TdxRichEditShapeRelativeVerticalPosition::Paragraph
                      : TdxRichEditShapeRelativeVerticalPosition::Margin;
}

uint8_t TdxDocConversions::WriteShapeVerticalPosition(TdxRichEditShapeRelativeVerticalPosition AValue) {
  return AValue == TdxRichEditShapeRelativeVerticalPosition::Page        ? 1
         : AValue == TdxRichEditShapeRelativeVerticalPosition::Paragraph ? 2
                                                                         : 0;
}

std::optional<TdxFloatingObjectTextWrapType> TdxDocConversions::ReadShapeWrapType(int32_t ACode) {
  switch (ACode) {
    case 1:
      return TdxFloatingObjectTextWrapType::TopAndBottom;
    case 2:
      return TdxFloatingObjectTextWrapType::Square;
    case 3:
      return std::nullopt;
    case 4:
      return TdxFloatingObjectTextWrapType::Tight;
    case 5:
      return TdxFloatingObjectTextWrapType::Through;
    default:
      return TdxFloatingObjectTextWrapType::None;
  }
}

uint8_t TdxDocConversions::WriteShapeWrapType(std::optional<TdxFloatingObjectTextWrapType> AValue) {
  if (!AValue.has_value()) return 3;
  switch (*AValue) {
    case TdxFloatingObjectTextWrapType::TopAndBottom:
      return 1;
    case TdxFloatingObjectTextWrapType::Tight:
      return 4;
    case TdxFloatingObjectTextWrapType::Through:
      return 5;
    case TdxFloatingObjectTextWrapType::Square:
      return 2;
    default:
      return 0;
  }
}

TdxFloatingObjectTextWrapSide TdxDocConversions::ReadShapeWrapSide(int32_t ACode) {
  return ACode == 1   ? TdxFloatingObjectTextWrapSide::Left
         : ACode == 2 ? TdxFloatingObjectTextWrapSide::Right
         : ACode == 3 ? TdxFloatingObjectTextWrapSide::Largest
                      : TdxFloatingObjectTextWrapSide::Both;
}

uint8_t TdxDocConversions::WriteShapeWrapSide(TdxFloatingObjectTextWrapSide AValue) {
  return AValue == TdxFloatingObjectTextWrapSide::Left      ? 1
         : AValue == TdxFloatingObjectTextWrapSide::Right   ? 2
         : AValue == TdxFloatingObjectTextWrapSide::Largest ? 3
                                                            : 0;
}

std::optional<TdxDocumentProtectionType> TdxDocConversions::ReadDocumentProtection(int32_t ACode) {
  if (ACode == 3) return TdxDocumentProtectionType::ReadOnly;
  return std::nullopt;
}

uint8_t TdxDocConversions::WriteDocumentProtection(TdxDocumentProtectionType AValue) {
  return AValue == TdxDocumentProtectionType::ReadOnly ? 3 : 7;
}

std::optional<TdxDocumentProtectionType> TdxDocConversions::ReadRangeProtection(int32_t ACode) {
  if (ACode == 4) return TdxDocumentProtectionType::ReadOnly;
  return std::nullopt;
}

uint16_t TdxDocConversions::WriteRangeProtection(std::optional<TdxDocumentProtectionType> AValue) {
  if (!AValue.has_value()) return 0;
  return *AValue == TdxDocumentProtectionType::ReadOnly ? 4 : 1;
}
