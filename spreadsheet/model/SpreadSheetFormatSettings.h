#pragma once

#include <array>
#include <cstdint>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetChanges.h"

class TdxCustomSpreadSheet;

// The operators of formulas, in the order their texts are indexed.
enum class TdxSpreadSheetFormulaOperation : uint8_t {
  opAdd,
  opSub,
  opMul,
  opDiv,
  opPower,
  opConcat,
  opLT,
  opLE,
  opEQ,
  opGE,
  opGT,
  opNE,
  opIsect,
  opUnion,
  opRange,
  opUplus,
  opUminus,
  opPercent,
  opParen
};

inline constexpr int32_t dxSpreadSheetFormulaOperationCount = 19;

// Locale values (separators, currency, date patterns) and the date system of serial numbers.
// Locale data always comes from the settings object's own locale id; nothing here changes the
// process-wide locale.
class TdxSpreadSheetCustomFormatSettings {
 public:
  TdxSpreadSheetCustomFormatSettings();
  virtual ~TdxSpreadSheetCustomFormatSettings() = default;

  // The locale the values are read from; the base uses the invariant locale.
  virtual uint32_t GetLocaleID() const;
  virtual void Assign(const TdxSpreadSheetCustomFormatSettings& ASource);
  virtual void UpdateSettings();

  platform::FormatSettings Data;
  TdxSpreadSheetDateTimeSystem DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1900;

 protected:
  // Constructors of descendants call UpdateSettings themselves once their fields exist.
  struct NoUpdate {};
  explicit TdxSpreadSheetCustomFormatSettings(NoUpdate) {}
};

// Adds the formula syntax: array separator, reference style, operator texts and the characters
// that end a name or number while a formula is parsed.
class TdxSpreadSheetFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  TdxSpreadSheetFormatSettings();
  // ASource's values, as Assign gives them, without reading a locale first.
  struct AssignedFrom {
    const TdxSpreadSheetFormatSettings& Source;
  };
  explicit TdxSpreadSheetFormatSettings(AssignedFrom ASource);

  void Assign(const TdxSpreadSheetCustomFormatSettings& ASource) override;
  void UpdateSettings() override;

  // False: a reference into another workbook is written with the link's 1-based number.
  virtual bool ExpandExternalLinks() const { return false; }
  // The text of a function-name resource, upper case: the interface language's name where
  // UsesTranslatedFunctionNames, the built-in (English) name otherwise.
  String GetFunctionName(const platform::ResourceString& AResource) const;
  // TranslatedFunctionNames, where the locale is of the interface's language (or the invariant
  // locale, which has none): a Russian interface under an English locale keeps the built-in names.
  bool UsesTranslatedFunctionNames() const;

  Char DecimalSeparator() const { return Data.DecimalSeparator; }
  void SetDecimalSeparator(Char AValue) { Data.DecimalSeparator = AValue; }
  Char ListSeparator() const { return Data.ListSeparator; }
  void SetListSeparator(Char AValue) { Data.ListSeparator = AValue; }

  const String& Operation(TdxSpreadSheetFormulaOperation AOperation) const {
    return Operations[static_cast<size_t>(AOperation)];
  }
  // Rebuilds BreakChars from the separators, the reference style and the operator texts.
  void UpdateBreakChars();

  Char ArraySeparator = u';';
  String BreakChars;
  String CurrencyFormat;
  std::array<String, dxSpreadSheetFormulaOperationCount> Operations;
  bool R1C1Reference = false;
  // Formulas are shown and typed with the function names of the interface's language (the
  // workbook's own settings); files and the clipboard's data carry the built-in names, which typed
  // formulas may use too.
  bool TranslatedFunctionNames = false;

 protected:
  explicit TdxSpreadSheetFormatSettings(NoUpdate);
};

// While it lives, formulas are written with the built-in function names, as files carry them;
// the settings' choice comes back on every way out.
class TdxSpreadSheetBuiltInFunctionNamesScope {
 public:
  explicit TdxSpreadSheetBuiltInFunctionNamesScope(TdxSpreadSheetFormatSettings& ASettings)
      : FSettings(ASettings), FSaved(ASettings.TranslatedFunctionNames) {
    ASettings.TranslatedFunctionNames = false;
  }
  ~TdxSpreadSheetBuiltInFunctionNamesScope() { FSettings.TranslatedFunctionNames = FSaved; }
  TdxSpreadSheetBuiltInFunctionNamesScope(const TdxSpreadSheetBuiltInFunctionNamesScope&) = delete;
  TdxSpreadSheetBuiltInFunctionNamesScope& operator=(const TdxSpreadSheetBuiltInFunctionNamesScope&) = delete;

 private:
  TdxSpreadSheetFormatSettings& FSettings;
  bool FSaved;
};

// The workbook's live settings: locale values of the control's locale, reference style and date
// system from the control's view options, function names in the user's language.
class TdxSpreadSheetControlFormatSettings : public TdxSpreadSheetFormatSettings {
 public:
  // ALocaleId 0: the locale of the process environment (platform::FormatSettings::Default).
  explicit TdxSpreadSheetControlFormatSettings(TdxCustomSpreadSheet* AOwner, uint32_t ALocaleId = 0);

  uint32_t GetLocaleID() const override { return FLocaleID; }
  // Changes the locale the settings follow and re-reads them.
  void SetLocaleID(uint32_t ALocaleId);
  bool ExpandExternalLinks() const override { return true; }
  void UpdateSettings() override;

  TdxCustomSpreadSheet* Owner() const { return FOwner; }

 private:
  TdxCustomSpreadSheet* FOwner;  // not owned
  uint32_t FLocaleID;
};

// Upper case of a text under the user locale (function names).
String dxSpreadSheetUpperCase(StringView AText);
// Case-insensitive equality under the user locale; used for sheet captions and GUIDs.
bool dxSpreadSheetSameText(StringView A, StringView B);
