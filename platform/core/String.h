#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text is UTF-16 throughout the engine; lengths and positions count UTF-16 units.
using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;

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

String Trim(StringView AText);  // removes units <= ' ' (controls and blanks) at both ends
String TrimLeft(StringView AText);
String TrimRight(StringView AText);

}  // namespace platform
