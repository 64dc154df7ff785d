/*
 * Builds a word pair from one or two given words; the equality flag is computed once, at
 * construction, so assigning either string later leaves it stale.
 */
#include "richedit/formats/docx/WordProcessingMLValue.h"

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"

TdxWordProcessingMLValue::TdxWordProcessingMLValue(const String& AOpenXmlValue)
    : TdxWordProcessingMLValue(AOpenXmlValue, HyphenateName(AOpenXmlValue)) {}

TdxWordProcessingMLValue::TdxWordProcessingMLValue(const String& AOpenXmlValue, const String& AWordMLValue)
    : FOpenXmlValue(AOpenXmlValue),
      FWordMLValue(AWordMLValue),
      FValuesAreEqual(AOpenXmlValue == AWordMLValue) {}

String TdxWordProcessingMLValue::HyphenateName(const String& AName) {
  String result;
  // Each capital adds one character, so the four spare places cover words with up to four
  // capitals.
  result.reserve(AName.size() + 4);
  for (const Char c : AName) {
    if (platform::text::IsUpper(c)) {
      result += u'-';
      result += platform::text::ToLower(c);
    } else {
      result += c;
    }
  }
  return result;
}
