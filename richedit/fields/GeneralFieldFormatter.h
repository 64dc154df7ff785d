#pragma once

#include <functional>
#include <unordered_map>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/fields/FieldFormatter.h"

class TdxSimplePieceTable;

// The handler of one keyword: value, culture, result text.
using TdxFormatKeywordHandler =
    std::function<void(const platform::Variant& AValue, const TdxCultureInfo& ACulture, String& AResult)>;

// Keywords to handlers with exact, case-sensitive keys.
class TdxFormatKeywordTable {
 public:
  // Raises "Duplicates not allowed" for a key that is there already.
  void Add(const String& AKeyword, TdxFormatKeywordHandler AHandler);
  const TdxFormatKeywordHandler* Find(const String& AKeyword) const;

 private:
  std::unordered_map<String, TdxFormatKeywordHandler> FHandlers;
};

// Applies one keyword of a table to a value.
class TdxGeneralFormatterBase {
 public:
  explicit TdxGeneralFormatterBase(const TdxCultureInfo& ACulture) : FCulture(ACulture) {}
  virtual ~TdxGeneralFormatterBase() = default;

  // The empty text when the table holds the keyword in neither case form.
  String Format(const platform::Variant& AValue, const String& AKeyword) const;
  bool ContainsKeyword(const String& AKeyword) const;

 protected:
  virtual const TdxFormatKeywordTable& GetKeywordTable() const = 0;

 private:
  TdxCultureInfo FCulture;
};

class TdxGeneralNumberFormatter : public TdxGeneralFormatterBase {
 public:
  using TdxGeneralFormatterBase::TdxGeneralFormatterBase;

 protected:
  const TdxFormatKeywordTable& GetKeywordTable() const override;
};

class TdxGeneralStringFormatter : public TdxGeneralFormatterBase {
 public:
  using TdxGeneralFormatterBase::TdxGeneralFormatterBase;

 protected:
  const TdxFormatKeywordTable& GetKeywordTable() const override;
};

// The formatter of a "\*" switch: number keywords ("roman", "cardtext", "hex"...) and text
// keywords ("caps", "firstcap", "lower", "upper").
class TdxGeneralFieldFormatter : public TdxFieldFormatter {
 public:
  // AValue is the field's value (its text as a string value in the field path), AFormattedValue
  // the field's current text. Raises the unknown-switch error for a keyword of no table.
  String Format(const platform::Variant& AValue, const String& AFormattedValue, const String& AKeyword) const;
  // "caps", "firstcap", "lower" and "upper" in any case: the keywords that also apply to a
  // document value in place.
  static bool IsGeneralDocumentModelStringFormatter(const String& AKeyword);
  // Applies a document keyword to the characters of a piece table's runs in place (no history:
  // the piece table is a field result being built). Other keywords change nothing.
  void FormatPieceTable(TdxSimplePieceTable* APieceTable, const String& AKeyword) const;

 protected:
  virtual String FormatAsNumber(const TdxGeneralNumberFormatter& AFormatter, const platform::Variant& AValue,
                                const String& AFormattedValue, const String& AKeyword) const;
  virtual String FormatAsString(const TdxGeneralStringFormatter& AFormatter, const String& AFormattedValue,
                                const String& AKeyword) const;
  virtual bool TryCalculateNumber(const String& AText, double& AResult) const;
};
