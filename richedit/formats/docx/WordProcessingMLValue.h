#pragma once

#include "platform/core/String.h"

// The two spellings of one enumerated value: the DOCX word and the word of the older
// single-file XML dialect. Most words are camel case in DOCX and hyphenated in the other
// dialect, so a one-word constructor derives the second form.
struct TdxWordProcessingMLValue {
  String FOpenXmlValue;
  String FWordMLValue;
  bool FValuesAreEqual = true;

  TdxWordProcessingMLValue() = default;
  explicit TdxWordProcessingMLValue(const String& AOpenXmlValue);
  TdxWordProcessingMLValue(const String& AOpenXmlValue, const String& AWordMLValue);

  // Every upper-case character becomes a hyphen and its lower-case form: "atLeast" gives
  // "at-least", and a leading capital gives a leading hyphen.
  static String HyphenateName(const String& AName);
};
