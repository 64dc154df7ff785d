#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"

namespace platform {

// One argument of Format: an integer, a float, a text or a pointer.
class FormatArg {
 public:
  FormatArg(int32_t AValue) : FValue(static_cast<int64_t>(AValue)), F32Bit(true) {}
  FormatArg(int64_t AValue) : FValue(AValue) {}
  FormatArg(uint32_t AValue) : FValue(static_cast<int64_t>(AValue)), F32Bit(true) {}
  FormatArg(uint64_t AValue) : FValue(static_cast<int64_t>(AValue)) {}
  FormatArg(double AValue) : FValue(AValue) {}
  FormatArg(const String& AValue) : FValue(AValue) {}
  FormatArg(StringView AValue) : FValue(String(AValue)) {}
  FormatArg(const Char* AValue) : FValue(String(AValue)) {}
  FormatArg(const void* AValue) : FValue(AValue) {}
  // A character formats with %s, as a one-character text.
  FormatArg(Char AValue) : FValue(String(1, AValue)) {}
  // long long where int64_t is long, so that 1LL and friends are not ambiguous.
  template <typename T>
  requires(std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>) FormatArg(T AValue)
      : FValue(static_cast<int64_t>(AValue)) {}
  template <typename T>
  requires(std::is_same_v<T, unsigned long long> && !std::is_same_v<unsigned long long, uint64_t>)
      FormatArg(T AValue)
      : FValue(static_cast<int64_t>(AValue)) {}

  const std::variant<int64_t, double, String, const void*>& Value() const { return FValue; }
  // True for 32-bit integers: %x and %u then show the value in 32 bits.
  bool Is32Bit() const { return F32Bit; }

 private:
  std::variant<int64_t, double, String, const void*> FValue;
  bool F32Bit = false;
};

// Formats arguments into a text: "%" ["index:"] ["-"] [width] ["." precision] type, with type one of
// d u x e f g n m p s (upper or lower case), "*" for width or precision taken from the
// arguments, and "%%" for a percent sign. A specifier that does not fit its argument, or a
// missing argument, raises ConvertException ("Format '%s' invalid or incompatible with argument").
String Format(StringView AFormat, std::initializer_list<FormatArg> AArgs,
              const FormatSettings& ASettings = FormatSettings::Default());

}  // namespace platform
