#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "richedit/fields/FieldFormatter.h"

// A date-time split into its parts by the Gregorian calendar.
struct TdxDateTimeParts {
  int64_t Year = 1899;
  int32_t Month = 12;
  int32_t Day = 30;
  int32_t DayOfWeek = 6;  // 0 = Sunday
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;

  // The whole days count from 1899-12-30 and the fraction's magnitude is the time of day, also
  // before that day (-1.25 is 1899-12-29 06:00).
  static TdxDateTimeParts Decode(double ADateTime);
};

// The formatter of a "\@" switch: "d", "M", "y", "H", "h", "m", "s" runs, "am/pm" and quoted
// text; every other character is copied.
class TdxDateTimeFieldFormatter : public TdxSpecificFieldFormatter<double> {
 public:
  bool UseCurrentCultureDateTimeFormat() const { return FUseCurrentCultureDateTimeFormat; }
  void SetUseCurrentCultureDateTimeFormat(bool AValue) { FUseCurrentCultureDateTimeFormat = AValue; }

 protected:
  String FormatDefault(double AValue) override;
  String FormatWithFormatString(const String& AFormat, double AValue) override;
  // The format with every "/" of plain text written as ASeparator.
  String FormatCore(const String& AFormat, double AValue, Char ADateSeparator, Char ATimeSeparator) const;

 private:
  bool FUseCurrentCultureDateTimeFormat = false;
};

// The TIME field's formatter: only its default text differs.
class TdxTimeFieldFormatter : public TdxDateTimeFieldFormatter {
 protected:
  String FormatDefault(double AValue) override;
};
