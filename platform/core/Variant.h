#pragma once

#include <cstdint>
#include <variant>

#include "platform/core/String.h"

namespace platform {

struct VariantNull {
  bool operator==(const VariantNull&) const = default;
};
// A date-time value (days since 1899-12-30, fraction = time of day), kept apart from plain
// doubles so that callers can tell a date from a number.
struct VariantDate {
  double Value = 0;
  bool operator==(const VariantDate&) const = default;
};
// An error code carried as a value (spreadsheet errors, HRESULT-like codes).
struct VariantError {
  int32_t Code = 0;
  bool operator==(const VariantError&) const = default;
};

enum class VariantType : uint8_t { Empty, Null, Boolean, Int64, Double, String, Date, Error };

// The dynamically typed value of the engine. Default-constructed is Empty.
class Variant {
 public:
  Variant() = default;
  Variant(VariantNull) : FValue(VariantNull{}) {}
  Variant(bool AValue) : FValue(AValue) {}
  Variant(int32_t AValue) : FValue(static_cast<int64_t>(AValue)) {}
  Variant(int64_t AValue) : FValue(AValue) {}
  Variant(double AValue) : FValue(AValue) {}
  Variant(const String& AValue) : FValue(AValue) {}
  Variant(String&& AValue) : FValue(std::move(AValue)) {}
  Variant(const Char* AValue) : FValue(String(AValue)) {}
  Variant(VariantDate AValue) : FValue(AValue) {}
  Variant(VariantError AValue) : FValue(AValue) {}

  VariantType Type() const { return static_cast<VariantType>(FValue.index()); }
  bool IsEmpty() const { return Type() == VariantType::Empty; }
  bool IsNull() const { return Type() == VariantType::Null; }
  bool IsNumeric() const { return Type() == VariantType::Int64 || Type() == VariantType::Double; }

  bool AsBoolean() const { return std::get<bool>(FValue); }
  int64_t AsInt64() const { return std::get<int64_t>(FValue); }
  double AsDouble() const { return std::get<double>(FValue); }
  const String& AsString() const { return std::get<String>(FValue); }
  VariantDate AsDate() const { return std::get<VariantDate>(FValue); }
  VariantError AsError() const { return std::get<VariantError>(FValue); }

  // Conversions between the kinds; text converts with the invariant settings. Raise
  // ConvertException when the value cannot convert. True is -1 as a number,
  // a double converts to an integer by Round (halves to even), Empty is 0 / False / "", and Null
  // converts to nothing.
  double ToDouble() const;
  int64_t ToInt64() const;
  bool ToBoolean() const;
  String ToString() const;

  bool operator==(const Variant& AOther) const = default;

 private:
  std::variant<std::monostate, VariantNull, bool, int64_t, double, String, VariantDate, VariantError> FValue;
};

}  // namespace platform
