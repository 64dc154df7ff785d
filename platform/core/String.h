#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text is UTF-16 throughout the engine; lengths and positions count UTF-16 units.
using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;

// The engine's strings are instantiated once, in StringInstances.cpp. The standard library declares
// its own instantiations of them only before C++20, so under C++20 every unity batch generated the
// code of every string member it used (replace, assign, construct...): the largest share of the
// code that batches emitted again and again. The members stay visible for inlining where the
// optimizer wants them; only the out-of-line copies come from one place.
extern template class std::basic_string<char16_t>;
extern template class std::basic_string<char>;

namespace platform {

// UTF-8 <-> UTF-16 at I/O edges. Ill-formed input becomes U+FFFD; nothing throws.
String FromUtf8(std::string_view AText);
std::string ToUtf8(StringView AText);

// Decimal text of integers, locale-independent.
String IntToStr(int64_t AValue);
String UIntToStr(uint64_t AValue);
String IntToHex(uint64_t AValue, int32_t ADigits);

// Plain-ASCII helpers for file syntax (keywords, element names); no locale involved.
String AsciiToString(std::string_view AText);
std::string StringToAscii(StringView AText);  // non-ASCII units become '?'
inline bool IsAsciiDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }
inline Char AsciiUpperCase(Char AChar) {
  return AChar >= u'a' && AChar <= u'z' ? static_cast<Char>(AChar - 32) : AChar;
}
inline Char AsciiLowerCase(Char AChar) {
  return AChar >= u'A' && AChar <= u'Z' ? static_cast<Char>(AChar + 32) : AChar;
}
// Ordinal comparison after mapping a-z to A-Z (so "a" sorts before "_": 'A' is below '_').
int32_t CompareTextAscii(StringView A, StringView B);
bool SameTextAscii(StringView A, StringView B);

String Trim(StringView AText);  // removes units <= ' ' (controls and blanks) at both ends
String TrimLeft(StringView AText);
String TrimRight(StringView AText);

}  // namespace platform
