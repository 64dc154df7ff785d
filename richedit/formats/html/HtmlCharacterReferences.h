#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/String.h"

// Named and numeric character references of HTML text ("&amp;", "&#8364;", "&#x41;").
using TdxHtmlSpecialSymbolTable = std::unordered_map<String, Char>;

// A new table of the 250 names; the reader keeps one for the whole process.
std::unique_ptr<TdxHtmlSpecialSymbolTable> CreateHtmlSpecialSymbolTable();
const TdxHtmlSpecialSymbolTable& HtmlSpecialSymbolTable();

// The code point of a reference name (after "&", or after "&#" when ANumeric), 0 when it is not
// recognised. Numeric values below 256 are Windows Latin 1 bytes; a surrogate or a value above
// U+10FFFF gives U+FFFD.
char32_t GetHtmlSpecialSymbol(StringView AName, bool ANumeric);

// Decodes every recognised reference once; anything else stays as written. A missing ";" is
// accepted. Soft hyphens are removed, whatever their source.
String DecodeCharacterReferences(StringView AText);
