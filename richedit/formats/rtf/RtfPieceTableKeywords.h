#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"

// The keyword families of the destinations whose content is text: character formatting,
// paragraph formatting with frames and tabs, special characters and list membership.
void AddCharacterKeywords(TdxKeywordTranslatorTable& ATable);
void AddParagraphKeywords(TdxKeywordTranslatorTable& ATable);
void AddSymbolAndListKeywords(TdxKeywordTranslatorTable& ATable);
// "brdrnil", "brdrw", the line styles ... : they describe the paragraph border and the table
// border chosen last. Part of the paragraph keywords.
void AddBorderDescriptionKeywords(TdxKeywordTranslatorTable& ATable);
// What "plain" and "pard" do: the character formatting back to the document's defaults, the
// paragraph formatting back to none of its own.
void ResetRtfCharacterFormatting(TdxRtfImporter& AImporter);
void ResetRtfParagraphFormatting(TdxRtfImporter& AImporter);
// The colour table's entry AIndex; no colour (0) for an index outside the table.
TdxAlphaColor RtfColorById(TdxRtfImporter& AImporter, int32_t AIndex);
