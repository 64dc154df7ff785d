#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxNumberFormat;
enum class TdxNumberFormatType : uint8_t;

// The text of one formatted value with its colour and marks.
struct TdxSpreadSheetNumberFormatResult {
  TColor Color = clDefault;
  bool IsError = false;
  TdxDefaultBoolean IsText = TdxDefaultBoolean::bDefault;  // bTrue: show as text; bFalse: as a number
  String Text;

  void Reset() {
    Color = clDefault;
    IsError = false;
    IsText = TdxDefaultBoolean::bDefault;
    Text.clear();
  }
};

// The categories of the format dialog.
enum class TdxSpreadSheetNumberFormatCategory : uint8_t {
  nfcGeneral,
  nfcNumber,
  nfcCurrency,
  nfcAccounting,
  nfcDate,
  nfcTime,
  nfcPercentage,
  nfcFraction,
  nfcScientific,
  nfcText,
  nfcCustom
};

class TdxSpreadSheetCustomNumberFormat {
 public:
  virtual ~TdxSpreadSheetCustomNumberFormat() = default;

  virtual TdxNumberFormatType GetValueType() const = 0;
  virtual void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                      TdxSpreadSheetNumberFormatResult& AResult,
                      const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const = 0;
  virtual bool IsTime() const = 0;

  bool IsDateTime() const;
  bool IsNumeric() const;
  bool IsText() const;

  // With plain locale settings: the value type from the variant and the 1900 date system, or the
  // given type and date system.
  void Format(const platform::Variant& AValue, const platform::FormatSettings& AFormatSettings,
              TdxSpreadSheetNumberFormatResult& AResult) const;
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxSpreadSheetNumberFormatResult& AResult, const platform::FormatSettings& AFormatSettings,
              TdxSpreadSheetDateTimeSystem ADateTimeSystem) const;
};

// One format code, parsed once. An invalid code formats like General; formatting never raises,
// a failure only sets IsError. A shown number is rounded from its 15 significant digits (250.5 *
// 1.19 shows 298.10 with two decimals); General may stand in several sections ("General;-General").
class TdxSpreadSheetNumberFormat : public TdxSpreadSheetCustomNumberFormat {
 public:
  // AFormatCodeId -1: no predefined id.
  explicit TdxSpreadSheetNumberFormat(const String& AFormatCode, int32_t AFormatCodeId = -1);
  ~TdxSpreadSheetNumberFormat() override;

  TdxNumberFormatType GetValueType() const override;
  using TdxSpreadSheetCustomNumberFormat::Format;
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxSpreadSheetNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTime() const override;
  // True when a number away from zero formatted by this code is never marked as text.
  bool ShowsNumbersAsNumbers() const;

  // False when the code was invalid and General stands in for it.
  bool IsValid() const { return FIsValid; }
  const TdxNumberFormat& ParsedFormat() const { return *FFormat; }

 private:
  std::unique_ptr<TdxNumberFormat> FFormat;
  bool FIsValid = true;
};

namespace dxSpreadSheetNumberFormat {

// Formats through a parsed format of the code; parsed codes are kept in a small per-thread
// cache, so repeated calls with the same code parse it once.
void FormatValue(const platform::Variant& AValue, const String& AFormatCode,
                 const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                 TdxSpreadSheetNumberFormatResult& AResult);
// The same with the settings of the current locale (1900 date system).
void FormatValueByCode(const platform::Variant& AValue, const String& AFormatCode,
                       TdxSpreadSheetNumberFormatResult& AResult);
TdxSpreadSheetCellDataType GetDataTypeFromVariant(const platform::Variant& AValue);
// cdtCurrency, cdtFloat, cdtDateTime and cdtInteger.
bool IsNumericValueType(TdxSpreadSheetCellDataType AValueType);
// The text of a number shown without a format: at most 10 significant digits, scientific
// notation for very large and very small magnitudes.
void FormatNumberAsGeneral(const TdxSpreadSheetCustomFormatSettings& AFormatSettings, String& AText,
                           double AValue);
// A number or, failing that, a date-time in the current locale's notation.
bool TryTextToNumber(const String& AText, double& AValue);

}  // namespace dxSpreadSheetNumberFormat

// Currency format codes from the locale's currency orders.
class TdxSpreadSheetCurrencyFormatHelper {
 public:
  // Positive form, ";[Red]", negative form, with the currency text quoted.
  static String GetFormat(const TdxSpreadSheetFormatSettings& ASettings, const String& APattern);
  static String GetPositiveFormat(const String& ACurrency, const String& APattern, bool AQuoted,
                                  int32_t ACurrencyFormat);
  static String GetNegativeFormat(const String& ACurrency, const String& APattern, bool AQuoted,
                                  int32_t ANegCurrFormat);
  static bool IsCurrencySymbolFollowsValue(int32_t ANegFormatCode);
};

class TdxSpreadSheetNumberFormatSplitter {
 public:
  // The sections of a code; ";" inside quotes or after a backslash does not split.
  static void Split(const String& AFormatCode, std::vector<String>& AList);
};

class TdxSpreadSheetDateTimeFormatHelper {
 public:
  // The code that shows a date-time value without a format of its own (current locale).
  static String GetDefaultFormat(double AValue);
};

// The platform's display patterns as format codes.
class TdxSpreadSheetDisplayFormatConverter {
 public:
  static String ConvertDateTimeDisplayFormat(const String& APattern, double AValue);
  static String ConvertFloatValueDisplayFormat(const String& AFormat);
  static String ConvertFloatValueDisplayFormatSection(const String& ASection);
};
