/*
 * Declares static lookups between the numeric codes stored in the file and the model's
 * enumerations, with no state and no required order of calls. Readers take the code as a 32-bit
 * integer, so an operand byte can be passed as it is, and writers return the number to be stored.
 * The two directions are not fully symmetrical: horizontal merging and text flow can only be read,
 * and foot note positions have a second writer. Where a code may stand for no model value, the
 * reader returns an optional.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

// The fixed translations between the format's codes and the model's enumerations; a code the
// tables do not list reads as the entry the format treats as its default.
class TdxDocConversions {
 public:
  static TdxRichEditParagraphAlignment ReadParagraphAlignment(int32_t ACode);
  static uint8_t WriteParagraphAlignment(TdxRichEditParagraphAlignment AValue);
  static TdxListNumberAlignment ReadListNumberAlignment(int32_t ACode);
  static uint8_t WriteListNumberAlignment(TdxListNumberAlignment AValue);
  static TdxVerticalAlignment ReadVerticalAlignment(int32_t ACode);
  static uint8_t WriteVerticalAlignment(TdxVerticalAlignment AValue);
  static TdxWidthUnitType ReadWidthUnitType(int32_t ACode);
  static uint8_t WriteWidthUnitType(TdxWidthUnitType AValue);
  static TdxMergingState ReadHorizontalMerging(int32_t ACode);
  static TdxMergingState ReadVerticalMerging(int32_t ACode);
  static uint8_t WriteVerticalMerging(TdxMergingState AValue);
  static TdxTextDirection ReadTextFlow(int32_t ACode);
  static TdxFootNotePosition ReadFootNotePosition(int32_t ACode);
  static uint8_t WriteFootNotePosition(TdxFootNotePosition AValue);
  // The document properties' shorter table.
  static uint8_t WriteDefaultFootNotePosition(TdxFootNotePosition AValue);
  static TdxRichEditLineNumberingRestart ReadNumberingRestart(int32_t ACode);
  static uint8_t WriteNumberingRestart(TdxRichEditLineNumberingRestart AValue);
  static TdxRichEditShapeRelativeHorizontalPosition ReadShapeHorizontalPosition(int32_t ACode);
  static uint8_t WriteShapeHorizontalPosition(TdxRichEditShapeRelativeHorizontalPosition AValue);
  static TdxRichEditShapeRelativeVerticalPosition ReadShapeVerticalPosition(int32_t ACode);
  static uint8_t WriteShapeVerticalPosition(TdxRichEditShapeRelativeVerticalPosition AValue);
  // No value: the shape has no wrapping of its own, which its reader resolves.
  static std::optional<TdxFloatingObjectTextWrapType> ReadShapeWrapType(int32_t ACode);
  // Takes the optional just as ReadShapeWrapType returns it, so a shape without a wrapping of its
  // own can be written without the caller choosing one first.
  static uint8_t WriteShapeWrapType(std::optional<TdxFloatingObjectTextWrapType> AValue);
  static TdxFloatingObjectTextWrapSide ReadShapeWrapSide(int32_t ACode);
  static uint8_t WriteShapeWrapSide(TdxFloatingObjectTextWrapSide AValue);
  // An empty result means that the code gives no protection type, so the caller has to test it
  // before using the value.
  static std::optional<TdxDocumentProtectionType> ReadDocumentProtection(int32_t ACode);
  static uint8_t WriteDocumentProtection(TdxDocumentProtectionType AValue);
  static std::optional<TdxDocumentProtectionType> ReadRangeProtection(int32_t ACode);
  // The one writer here with a 16-bit result; keeping it in a byte would cut off the upper half.
  static uint16_t WriteRangeProtection(std::optional<TdxDocumentProtectionType> AValue);
};
