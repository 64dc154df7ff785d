#pragma once

#include <cstdint>
#include <string>

#include "platform/core/String.h"

// Case mapping and case-insensitive comparison in two flavours that must not be mixed up:
// - ASCII-only (UpperCase, LowerCase, CompareText, SameText): only a-z and A-Z change; for file
//   syntax, keywords, names in formats, where the result must not depend on the user's language.
// - Locale-aware (the Ansi* forms): every letter, with the user locale's rules (Turkish and
//   Azeri dotted and dotless i) and its collation for ordering.
// Case mapping keeps the length in UTF-16 units (one character maps to one character, so "ß"
// stays "ß"), because callers map texts whose positions they keep. Comparisons answer -1, 0 or 1.
namespace platform::text {

// --- ASCII only ----------------------------------------------------------------------------
Char AsciiUpperCase(Char AChar);
Char AsciiLowerCase(Char AChar);
String UpperCase(StringView AText);
String LowerCase(StringView AText);
// Ordinal comparison after mapping a-z to A-Z (so "a" sorts before "_": 'A' is below '_').
int32_t CompareText(StringView A, StringView B);
bool SameText(StringView A, StringView B);
// Plain ordinal comparison of UTF-16 code units.
int32_t CompareStr(StringView A, StringView B);

// --- locale-aware --------------------------------------------------------------------------
// Single characters, by Unicode simple case mapping (no locale; a lone surrogate is unchanged).
Char ToUpper(Char AChar);
Char ToLower(Char AChar);
char32_t ToUpper(char32_t ACodePoint);
char32_t ToLower(char32_t ACodePoint);

String AnsiUpperCase(StringView AText);
String AnsiLowerCase(StringView AText);
// The user locale's collation; with case ignored for *Text, with case for *Str. Texts that
// collate equal but differ otherwise are ordered by their case-folded (Text) or raw (Str) code
// points, so 0 means "the same text" and sorting is deterministic. AnsiCompareText answers 0
// exactly when AnsiSameText finds the texts equal: *Text collates the case-folded texts.
int32_t AnsiCompareText(StringView A, StringView B);
int32_t AnsiCompareStr(StringView A, StringView B);
// Equality with case ignored by Unicode case folding: "Привет" equals "ПРИВЕТ" (and, in Turkish
// and Azeri, "İ" equals "i" but "I" does not).
bool AnsiSameText(StringView A, StringView B);
bool AnsiSameStr(StringView A, StringView B);  // equal code units

// The same under a given locale (an ICU identifier such as "tr_TR"; LocaleFromLcid turns a Windows
// language identifier into one) instead of the user locale.
String AnsiUpperCase(StringView AText, const std::string& ALocale);
String AnsiLowerCase(StringView AText, const std::string& ALocale);
int32_t AnsiCompareText(StringView A, StringView B, const std::string& ALocale);
int32_t AnsiCompareStr(StringView A, StringView B, const std::string& ALocale);
bool AnsiSameText(StringView A, StringView B, const std::string& ALocale);

// Case folding for keys of case-insensitive maps and their hashes: two texts fold to the same
// text exactly when AnsiSameText finds them equal under that locale (the length may change:
// "ß" folds to "ss").
String FoldCase(StringView AText);
String FoldCase(StringView AText, const std::string& ALocale);

}  // namespace platform::text
