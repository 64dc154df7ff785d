#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "spreadsheet/model/NumberFormat.h"
#include "spreadsheet/model/NumberFormatElement.h"

// Character -> designator set; lookups lower-case the character first.
class TdxNumberFormatDesignatorMap {
 public:
  void Add(Char AChar, TdxNumberFormatDesignator ADesignator);
  bool TryGetValue(Char AChar, TdxNumberFormatDesignator& ADesignator) const;
  TdxNumberFormatDesignator Get(Char AChar) const;

 private:
  std::array<TdxNumberFormatDesignator, 128> FAscii{};
  std::unordered_map<Char, TdxNumberFormatDesignator> FOther;
};

// Classifies the characters of a format code for one culture (its separators and letters).
class TdxNumberFormatLocalizer {
 public:
  explicit TdxNumberFormatLocalizer(const platform::FormatSettings& ACulture);

  const platform::FormatSettings& Culture() const { return FCulture; }
  const TdxNumberFormatDesignatorMap& Designators() const { return FDesignators; }
  const String& GeneralDesignator() const { return FGeneralDesignator; }

  // The localizer of the invariant culture, which every format code is written in.
  static const TdxNumberFormatLocalizer& Invariant();

 protected:
  void GenerateDesignators(const platform::FormatSettings& ACulture);
  void AddSeparator(Char ASymbol, TdxNumberFormatDesignator ADesignator);

 private:
  platform::FormatSettings FCulture;
  TdxNumberFormatDesignatorMap FDesignators;
  String FGeneralDesignator = u"General";
};

// Turns a format code into section formats. A code that breaks the grammar gives no format.
class TdxNumberFormatParser {
 public:
  TdxNumberFormatParser();

  // A new format owned by the caller, or nullptr when the code is invalid. AId 14 is the
  // predefined short date and AId 22 the predefined date and time: both follow the locale
  // whatever the code says (a file stores them as "m/d/yy" and "m/d/yy h:mm").
  static std::unique_ptr<TdxNumberFormat> Parse(const String& ACode, int32_t AId);

 private:
  enum class TState : uint8_t { Start, DateTime, Number, Exponent, Divisor, Text, General };

  std::unique_ptr<TdxNumberFormat> ParseCode(const String& ACode);
  TdxNumberFormatDesignator DesignatorAt(int32_t AIndex) const;
  Char At(int32_t AIndex) const;
  bool MatchesText(int32_t AIndex, StringView AText) const;  // ASCII case-insensitive
  int32_t RunLength(int32_t AIndex) const;
  bool IsLastCharacter(int32_t AIndex) const {
    return AIndex == static_cast<int32_t>(FFormatString.size()) - 1;
  }

  // Runs a section in the given state from FCurrentIndex; on success FPart holds the format and
  // FCurrentIndex the closing ";".
  bool RunSection(TState AState);
  bool HandleStart();
  bool HandleDateTime();
  // The steps of a date-time section, each for the character at FCurrentIndex and the run of it
  // that it consumes.
  bool AddDatePart();  // d, m (month or minutes), y, e, b, g
  bool AddHours();
  bool AddSeconds();
  bool AddAmPmOrDayOfWeek();
  bool AddMilliseconds();
  bool HandleDateTimeBracket();  // colour, locale, elapsed time or condition
  void FinishDateTimeSection();
  bool HandleNumber();
  bool HandleExponent();
  bool HandleDivisor();
  bool HandleText();
  bool HandleGeneral();

  // "*", "_", "\" and quoted text: true when the character was one of them (FErrorState tells
  // whether it was well formed).
  bool HandleCommon();
  // A bracketed item in a number, exponent, denominator or text section: colour, locale or
  // condition; "[]" or no "]" is a literal "[".
  void HandleBracket();
  bool FindBracketEnd(int32_t& AEnd) const;
  void AddLiteral(Char AChar);
  void AddPlaceholder(Char AChar);
  void InsertFirst(std::unique_ptr<TdxNumberFormatElement> AElement);
  void ApplyGroupingFixup();
  void ResetNumberCounters();
  const TdxNumberFormatElementDateBase* PrecedingDateElement(bool ASkipAmPm) const;
  void MakePrecedingHoursTwelveHour();
  bool Fail() {
    FErrorState = true;
    return false;
  }

  String FFormatString;
  const TdxNumberFormatLocalizer* FLocalizer;
  int32_t FCurrentIndex = 0;
  Char FCurrentSymbol = 0;
  TdxNumberFormatDesignator FDesignator = 0;
  TdxNumberFormatElementList FElements;
  bool FErrorState = false;
  std::vector<std::unique_ptr<TdxSimpleNumberFormat>> FFormats;
  std::unique_ptr<TdxSimpleNumberFormat> FPart;

  int32_t FIntegerCount = 0;
  int32_t FDividendCount = 0;
  int32_t FDecimalCount = 0;
  int32_t FDecimalSeparatorIndex = -1;
  int32_t FCommaCount = 0;
  bool FGrouping = false;
  bool FIsDecimal = false;
  int32_t FPercentCount = 0;
  int32_t FPreFractionIndex = -1;
  bool FElapsed = false;
  bool FHasMilliseconds = false;
  int32_t FExpCount = 0;
  int32_t FExpIndex = -1;
  bool FExplicitSign = false;
  int32_t FDivisor = 0;
  int32_t FDivisorCount = 0;
  int32_t FDivisorDigits = 0;
  int32_t FFractionSeparatorIndex = -1;
  int32_t FDivisorEndIndex = -1;
  bool FHasGeneral = false;
};
