#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/NumberFormatElement.h"

enum class TdxNumberFormatType : uint8_t { nftDateTime, nftGeneral, nftNumeric, nftText };

// A parsed format: one section, or the sections of a code with several.
class TdxNumberFormat {
 public:
  virtual ~TdxNumberFormat() = default;

  virtual TdxNumberFormatType GetValueType() const = 0;
  // Appends the value's text to AResult and sets its marks. The base prints the default text.
  virtual void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                      TdxNumberFormatResult& AResult,
                      const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;
  virtual bool IsTimeFormat() const { return false; }
  // True when a number away from zero never comes out marked as text, whatever its value: the
  // value's kind alone then tells whether a cell shows a number, with no text made. False when
  // unsure.
  virtual bool ShowsNumbersAsNumbers() const { return false; }
};

// The default text of a value: nothing for blanks, TRUE/FALSE, the error text, the text itself,
// or the General number text. A value type above cdtString raises EdxSpreadSheetNumberFormatError.
void dxNumberFormatDefaultText(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                               TdxNumberFormatResult& AResult,
                               const TdxSpreadSheetCustomFormatSettings& AFormatSettings);

// A section: its elements in the order of the code.
class TdxSimpleNumberFormat : public TdxNumberFormat {
 public:
  explicit TdxSimpleNumberFormat(TdxNumberFormatElementList&& AElements);

  const TdxNumberFormatElementList& Elements() const { return FList; }
  // The section's comparison ("[>100]"), nullptr when it has none.
  const TdxNumberFormatElementExprCondition* Condition() const { return FCondition; }
  // The second section of a code gets absolute values and prints no minus sign.
  bool IsNegativePart() const { return FIsNegativePart; }
  void SetIsNegativePart(bool AValue) { FIsNegativePart = AValue; }
  bool IsTimeFormat() const override;

 protected:
  void FormatElements(int32_t AFrom, int32_t ATo, const platform::Variant& AValue,
                      TdxSpreadSheetCellDataType AValueType, TdxNumberFormatResult& AResult,
                      const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;

  TdxNumberFormatElementList FList;
  const TdxNumberFormatElementExprCondition* FCondition = nullptr;  // in FList
  bool FIsNegativePart = false;
};

class TdxGeneralNumberFormat : public TdxSimpleNumberFormat {
 public:
  TdxGeneralNumberFormat() : TdxSimpleNumberFormat(TdxNumberFormatElementList()) {}
  explicit TdxGeneralNumberFormat(TdxNumberFormatElementList&& AElements)
      : TdxSimpleNumberFormat(std::move(AElements)) {}
  TdxNumberFormatType GetValueType() const override { return TdxNumberFormatType::nftGeneral; }
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTimeFormat() const override { return false; }
  // General keeps the mark it was given, whatever its elements set.
  bool ShowsNumbersAsNumbers() const override { return true; }

  // The one General format behind the default text of every element and format.
  static const TdxGeneralNumberFormat& Shared();
};

class TdxTextNumberFormat : public TdxSimpleNumberFormat {
 public:
  using TdxSimpleNumberFormat::TdxSimpleNumberFormat;
  TdxNumberFormatType GetValueType() const override { return TdxNumberFormatType::nftText; }
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
};

// The sections of a code with more than one; chooses the section per value.
class TdxConditionalNumberFormat : public TdxGeneralNumberFormat {
 public:
  explicit TdxConditionalNumberFormat(std::vector<std::unique_ptr<TdxSimpleNumberFormat>>&& AFormats);
  TdxNumberFormatType GetValueType() const override;
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTimeFormat() const override;
  // A section can be text alone ("0;\"none\""): not told without choosing it.
  bool ShowsNumbersAsNumbers() const override { return false; }

  int32_t Count() const { return static_cast<int32_t>(FParts.size()); }
  const TdxSimpleNumberFormat* Parts(int32_t AIndex) const {
    return FParts[static_cast<size_t>(AIndex)].get();
  }

 private:
  // The section for a value and whether it gets the value negated; -1 when none applies.
  int32_t ChooseSection(double AValue, bool AIsNumeric, bool& ANegate) const;
  bool HasConditions() const;

  std::vector<std::unique_ptr<TdxSimpleNumberFormat>> FParts;
};

class TdxSimpleNumericNumberFormat : public TdxSimpleNumberFormat {
 public:
  TdxSimpleNumericNumberFormat(TdxNumberFormatElementList&& AElements, bool AGrouping,
                               int32_t ADecimalSeparatorIndex, int32_t ACommaCount, int32_t ADecimalCount,
                               int32_t AIntegerCount, int32_t APercentCount);
  TdxNumberFormatType GetValueType() const override { return TdxNumberFormatType::nftNumeric; }
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTimeFormat() const override { return false; }
  // Its numbers, the exponent and fraction forms too, end marked as numbers.
  bool ShowsNumbersAsNumbers() const override { return true; }

  bool Grouping() const { return FGrouping; }
  int32_t DecimalCount() const { return FDecimalCount; }
  int32_t IntegerCount() const { return FIntegerCount; }
  int32_t DecimalSeparatorIndex() const { return FDecimalSeparatorIndex; }
  double DisplayFactor() const { return FDisplayFactor; }
  int32_t PercentCount() const { return FPercentCount; }

 protected:
  // Prints digits through the placeholders of [AFrom, ATo) right to left, as an integer part.
  void PrintIntegerPart(int32_t AFrom, int32_t ATo, StringView ADigits, bool AGrouping, bool AAllowOverflow,
                        TdxNumberFormatResult& AResult,
                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;
  // Prints the decimal separator element at AFrom and decimal digits through [AFrom + 1, ATo).
  void PrintDecimalPart(int32_t AFrom, int32_t ATo, StringView ADigits, TdxNumberFormatResult& AResult,
                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;
  bool HasIntegerPlaceholders(int32_t AFrom, int32_t ATo) const;

  int32_t FDecimalCount;
  int32_t FDecimalSeparatorIndex;
  double FDisplayFactor;
  bool FGrouping;
  int32_t FIntegerCount;
  int32_t FPercentCount;
};

class TdxNumericNumberFormatExponent : public TdxSimpleNumericNumberFormat {
 public:
  TdxNumericNumberFormatExponent(TdxNumberFormatElementList&& AElements, bool AGrouping, bool AExplicitSign,
                                 int32_t AExpCount, int32_t AExpIndex, int32_t ADecimalSeparatorIndex,
                                 int32_t ADecimalCount, int32_t AIntegerCount);
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;

 private:
  int32_t FExpCount;
  int32_t FExpIndex;
  bool FExplicitSign;
  bool FEngineering = false;  // the exponent steps by the count of integer placeholders
};

class TdxNumericFractionNumberFormat : public TdxSimpleNumericNumberFormat {
 public:
  // APreFractionIndex: last element before the numerator; ABarIndex: first denominator element;
  // AEndIndex: the element after the denominator.
  TdxNumericFractionNumberFormat(TdxNumberFormatElementList&& AElements, int32_t AIntegerCount,
                                 int32_t APreFractionIndex, int32_t ADividendCount, int32_t ABarIndex,
                                 int32_t AEndIndex, int32_t ADivisorCount, int32_t APercentCount);
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;

  int32_t DividendCount() const { return FDividendCount; }
  int32_t DivisorCount() const { return FDivisorCount; }

 protected:
  // The fraction nearest to AValue: numerator (integer part included) and denominator.
  virtual void CalculateFraction(double AValue, int64_t& ANumerator, int64_t& ADenominator) const;
  virtual void FormatDivisor(int64_t ADenominator, TdxNumberFormatResult& AResult,
                             const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;

  int32_t FDividendCount;
  int32_t FDivisorCount;
  int32_t FDivisorIndex;
};

// "?/16": a fixed denominator, kept in FDivisorCount.
class TdxExplicitNumericFractionNumberFormat : public TdxNumericFractionNumberFormat {
 public:
  using TdxNumericFractionNumberFormat::TdxNumericFractionNumberFormat;

 protected:
  void CalculateFraction(double AValue, int64_t& ANumerator, int64_t& ADenominator) const override;
  void FormatDivisor(int64_t ADenominator, TdxNumberFormatResult& AResult,
                     const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
};

class TdxDateTimeNumberFormatBase : public TdxSimpleNumberFormat {
 public:
  using TdxSimpleNumberFormat::TdxSimpleNumberFormat;
  TdxNumberFormatType GetValueType() const override { return TdxNumberFormatType::nftDateTime; }
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool ShowsNumbersAsNumbers() const override { return true; }

 protected:
  virtual void FormatElements(double AValue, TdxNumberFormatResult& AResult,
                              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const;
  virtual bool HasMilliseconds() const { return false; }
  // The most digits of a second's fraction that the section shows (1 to 3), 0 for none.
  virtual int32_t MillisecondDigits() const { return 0; }
};

class TdxDateTimeNumberFormat : public TdxDateTimeNumberFormatBase {
 public:
  // ALocale: the section's locale item, an element of AElements (or nullptr).
  TdxDateTimeNumberFormat(TdxNumberFormatElementList&& AElements, bool AHasMilliseconds,
                          const TdxNumberFormatElementDisplayLocale* ALocale);

 protected:
  void FormatElements(double AValue, TdxNumberFormatResult& AResult,
                      const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool HasMilliseconds() const override { return FHasMilliseconds; }
  int32_t MillisecondDigits() const override { return FMillisecondDigits; }

 private:
  bool FHasMilliseconds;
  int32_t FMillisecondDigits = 0;
  const TdxNumberFormatElementDisplayLocale* FLocale;             // in FList
  mutable std::unique_ptr<platform::FormatSettings> FLocaleData;  // read once, on first use
  mutable bool FLocaleFailed = false;
};

// Follows a pattern of the locale (short date, long date, long time), re-read at every use.
class TdxDateTimeSystemDateTimeNumberFormat : public TdxDateTimeNumberFormatBase {
 public:
  TdxDateTimeSystemDateTimeNumberFormat();
  ~TdxDateTimeSystemDateTimeNumberFormat() override;
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTimeFormat() const override;
  // The locale's pattern may be parsed into any format.
  bool ShowsNumbersAsNumbers() const override { return false; }

 protected:
  virtual const String& GetFormatTemplate(const platform::FormatSettings& ASettings) const = 0;
  // The format code the locale's pattern stands for.
  virtual String FormatCodeOfTemplate(const String& ATemplate) const;
  void UpdateFormatter(const platform::FormatSettings& ASettings) const;

  mutable std::unique_ptr<TdxNumberFormat> FFormatter;
  mutable String FFormatTemplate;
  mutable bool FHasFormatter = false;
};

class TdxDateTimeSystemLongDateNumberFormat : public TdxDateTimeSystemDateTimeNumberFormat {
 protected:
  const String& GetFormatTemplate(const platform::FormatSettings& ASettings) const override {
    return ASettings.LongDateFormat;
  }
};

class TdxDateTimeSystemLongTimeNumberFormat : public TdxDateTimeSystemDateTimeNumberFormat {
 protected:
  const String& GetFormatTemplate(const platform::FormatSettings& ASettings) const override {
    return ASettings.LongTimeFormat;
  }
};

class TdxDateTimeSystemShortDateNumberFormat : public TdxDateTimeSystemDateTimeNumberFormat {
 protected:
  const String& GetFormatTemplate(const platform::FormatSettings& ASettings) const override {
    return ASettings.ShortDateFormat;
  }
};

// The built-in date and time: the locale's short date, then hours and minutes on the 24-hour
// clock ("01.05.2027 18:00", "5/1/2027 18:00"), as the file formats define it.
class TdxDateTimeSystemShortDateTimeNumberFormat : public TdxDateTimeSystemShortDateNumberFormat {
 protected:
  String FormatCodeOfTemplate(const String& ATemplate) const override;
};

// Decimal digits of a number: value = 0.D1D2D3... x 10^Exponent, no leading or trailing zeros.
struct TdxNumberFormatDigits {
  bool Negative = false;
  int32_t Exponent = 0;
  String Digits;

  // At most AMaxDigits significant digits and none beyond the AMaxDecimals-th decimal place. The
  // default of 15 is what a displayed number is rounded from: 250.5 * 1.19 is held as
  // 298.09499999999997, whose 15 digits are 298.095, so it shows as 298.10 with two decimals, as
  // the user's arithmetic says and every spreadsheet shows it.
  static TdxNumberFormatDigits Expand(double AValue, int32_t AMaxDigits = 15, int32_t AMaxDecimals = 18);
  // Rounds half up to ADecimals decimals.
  void Round(int32_t ADecimals);
  bool IsZero() const { return Digits.empty(); }
  String IntegerDigits() const;
  String DecimalDigits() const;
};
