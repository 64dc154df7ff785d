#include "platform/core/Variant.h"

#include <cmath>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"

namespace platform {

namespace {

const char16_t* TypeName(VariantType AType) {
  switch (AType) {
    case VariantType::Empty:
      return u"Empty";
    case VariantType::Null:
      return u"Null";
    case VariantType::Boolean:
      return u"Boolean";
    case VariantType::Int64:
      return u"Int64";
    case VariantType::Double:
      return u"Double";
    case VariantType::String:
      return u"String";
    case VariantType::Date:
      return u"Date";
    case VariantType::Error:
      return u"Error";
  }
  return u"Unknown";
}

[[noreturn]] void ThrowCannotConvert(VariantType AFrom, const char16_t* ATo) {
  throw ConvertException(String(u"Could not convert variant of type (") + TypeName(AFrom) + u") into type (" +
                         ATo + u")");
}

bool EqualsAsciiNoCase(StringView AText, std::u16string_view AWord) {
  if (AText.size() != AWord.size()) return false;
  for (size_t i = 0; i < AText.size(); ++i) {
    Char c = AText[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + (u'a' - u'A'));
    Char w = AWord[i];
    if (w >= u'A' && w <= u'Z') w = static_cast<Char>(w + (u'a' - u'A'));
    if (c != w) return false;
  }
  return true;
}

// Text that names a boolean ("True"/"False" in any case, blanks around allowed).
bool TryTextToBoolean(StringView AText, bool& AValue) {
  const String text = Trim(AText);
  if (EqualsAsciiNoCase(text, u"true")) {
    AValue = true;
    return true;
  }
  if (EqualsAsciiNoCase(text, u"false")) {
    AValue = false;
    return true;
  }
  return false;
}

int64_t DoubleToInt64(double AValue, VariantType AFrom) {
  if (!std::isfinite(AValue) || AValue >= 9223372036854775808.0 || AValue < -9223372036854775808.0)
    ThrowCannotConvert(AFrom, u"Int64");
  return RoundHalfEven(AValue);
}

String TwoDigits(int64_t AValue) {
  String text = IntToStr(AValue);
  return text.size() < 2 ? u"0" + text : text;
}

// The invariant DateTimeToStr: "MM/dd/yyyy" and " HH:mm:ss" when there is a time of day.
String DateToString(double AValue) {
  if (!std::isfinite(AValue) || std::fabs(AValue) > 1e8) ThrowCannotConvert(VariantType::Date, u"String");
  // A negative date counts the day backwards from the epoch but its time forwards from midnight.
  const double days = std::trunc(AValue);
  const double fraction = std::fabs(AValue - days);
  int64_t milliseconds = RoundHalfEven(fraction * 86400000.0);
  int64_t dayNumber = static_cast<int64_t>(days);
  if (milliseconds >= 86400000) {
    milliseconds -= 86400000;
    dayNumber += AValue < 0 ? -1 : 1;
  }
  const CivilDate date = CivilFromDays(dayNumber);
  const int32_t month = date.Month, day = date.Day;
  String yearText = IntToStr(date.Year);
  while (yearText.size() < 4) yearText.insert(yearText.begin(), u'0');
  String result = TwoDigits(month) + u"/" + TwoDigits(day) + u"/" + yearText;
  if (milliseconds != 0) {
    const int64_t seconds = milliseconds / 1000;
    result += u" " + TwoDigits(seconds / 3600) + u":" + TwoDigits(seconds / 60 % 60) + u":" +
              TwoDigits(seconds % 60);
  }
  return result;
}

}  // namespace

double Variant::ToDouble() const {
  switch (Type()) {
    case VariantType::Empty:
      return 0;
    case VariantType::Boolean:
      return AsBoolean() ? -1 : 0;  // True is -1 as a number
    case VariantType::Int64:
      return static_cast<double>(AsInt64());
    case VariantType::Double:
      return AsDouble();
    case VariantType::Date:
      return AsDate().Value;
    case VariantType::String: {
      double value = 0;
      if (TryStrToFloat(AsString(), value, FormatSettings::Invariant())) return value;
      bool flag = false;
      if (TryTextToBoolean(AsString(), flag)) return flag ? -1 : 0;
      throw ConvertException(u"'" + AsString() + u"' is not a valid floating point value");
    }
    default:
      ThrowCannotConvert(Type(), u"Double");
  }
}

int64_t Variant::ToInt64() const {
  switch (Type()) {
    case VariantType::Empty:
      return 0;
    case VariantType::Boolean:
      return AsBoolean() ? -1 : 0;
    case VariantType::Int64:
      return AsInt64();
    case VariantType::Double:
      return DoubleToInt64(AsDouble(), Type());
    case VariantType::Date:
      return DoubleToInt64(AsDate().Value, Type());
    case VariantType::String: {
      int64_t value = 0;
      if (TryStrToInt64(Trim(AsString()), value)) return value;
      double number = 0;
      if (TryStrToFloat(AsString(), number, FormatSettings::Invariant()))
        return DoubleToInt64(number, Type());
      bool flag = false;
      if (TryTextToBoolean(AsString(), flag)) return flag ? -1 : 0;
      throw ConvertException(u"'" + AsString() + u"' is not a valid integer value");
    }
    default:
      ThrowCannotConvert(Type(), u"Int64");
  }
}

bool Variant::ToBoolean() const {
  switch (Type()) {
    case VariantType::Empty:
      return false;
    case VariantType::Boolean:
      return AsBoolean();
    case VariantType::Int64:
      return AsInt64() != 0;
    case VariantType::Double:
      return AsDouble() != 0;
    case VariantType::Date:
      return AsDate().Value != 0;
    case VariantType::String: {
      bool flag = false;
      if (TryTextToBoolean(AsString(), flag)) return flag;
      double value = 0;
      if (TryStrToFloat(AsString(), value, FormatSettings::Invariant())) return value != 0;
      throw ConvertException(u"'" + AsString() + u"' is not a valid boolean value");
    }
    default:
      ThrowCannotConvert(Type(), u"Boolean");
  }
}

String Variant::ToString() const {
  switch (Type()) {
    case VariantType::Empty:
      return String();
    case VariantType::Boolean:
      return AsBoolean() ? u"True" : u"False";
    case VariantType::Int64:
      return IntToStr(AsInt64());
    case VariantType::Double:
      return FloatToStr(AsDouble(), FormatSettings::Invariant());
    case VariantType::String:
      return AsString();
    case VariantType::Date:
      return DateToString(AsDate().Value);
    default:
      ThrowCannotConvert(Type(), u"String");
  }
}

}  // namespace platform
