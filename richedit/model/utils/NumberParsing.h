#pragma once

#include <cstdint>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"

// Number readers of the file readers and the field engine: text in, success flag and value
// out; nothing raises. After them, the numbers of dynamically typed values and the text of a
// single-precision value.

// Style bits of TryParseInt32WithStyles.
constexpr uint32_t dxNumberStyleAllowLeadingWhite = 0x0001;
constexpr uint32_t dxNumberStyleAllowTrailingWhite = 0x0002;
constexpr uint32_t dxNumberStyleAllowHexSpecifier = 0x0200;
constexpr uint32_t dxNumberStyleHexNumber = 0x0203;

// Leading and trailing white space (characters 9 to 13 and the blank) is trimmed where the
// styles allow it; with the hexadecimal bit the rest is read as hexadecimal digits. Other bits
// are ignored.
bool TryParseInt32WithStyles(StringView AText, uint32_t AStyles, int32_t& AValue);
bool TryParseInt64WithStyles(StringView AText, uint32_t AStyles, int64_t& AValue);
bool TryParseInt32(StringView AText, int32_t& AValue);
// The locale-independent reader of file syntax: optional sign, digits with '.' as decimal
// separator, optional exponent; true only when the whole text is such a number.
bool TryParseExtended(StringView AText, double& AValue);
// Text that is read from files defaults to the invariant settings; pass the user's settings for
// what the user typed. Fails for values outside the single-precision range.
bool TryParseSingle(StringView AText, float& AValue,
                    const platform::FormatSettings& ASettings = platform::FormatSettings::Invariant());

// Helpers on dynamically typed values, used by field calculation, document variables and the
// writers.
bool ValueIsDateTime(const platform::Variant& AValue);
bool ValueIsFloat(const platform::Variant& AValue);  // dates are floats too
bool ValueIsString(const platform::Variant& AValue);
// Integers as they are, text with the user's default format settings (the value came from what
// the user typed or a field), anything else through the value's own conversion. Raises
// platform::ConvertException for text that is no number.
double ValueToDouble(const platform::Variant& AValue);

// The shortest text that reads back as the same single-precision value ("0.1", not the
// 15 digits of its double), in the float-to-text form of platform::FloatToStr.
String SingleToStr(float AValue, const platform::FormatSettings& ASettings);
