#include "richedit/formats/html/HtmlExportUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/formats/html/HtmlCharacterReferences.h"

namespace htmlexport {

namespace {

bool IsAttributeSpecial(Char C) { return C == u'"' || C == u'&' || C == u'<'; }
bool IsHtmlSpecial(Char C) {
  return C == u'"' || C == u'&' || C == u'<' || C == u'>' || (C >= 0xA0 && C <= 0xFF);
}

void AppendAttributeEncoded(StringView AText, String& AResult) {
  for (Char c : AText) {
    switch (c) {
      case u'"':
        AResult += u"&quot;";
        break;
      case u'&':
        AResult += u"&amp;";
        break;
      case u'<':
        AResult += u"&lt;";
        break;
      default:
        AResult.push_back(c);
    }
  }
}

void AppendHtmlEncoded(StringView AText, String& AResult) {
  for (Char c : AText) {
    switch (c) {
      case u'"':
        AResult += u"&quot;";
        break;
      case u'&':
        AResult += u"&amp;";
        break;
      case u'<':
        AResult += u"&lt;";
        break;
      case u'>':
        AResult += u"&gt;";
        break;
      default:
        if (c >= 0xA0 && c <= 0xFF)
          AResult += u"&#" + platform::IntToStr(c) + u";";
        else
          AResult.push_back(c);
    }
  }
}

// The decoder's names: the reader's table without apos and without the characters above U+22A5.
const std::unordered_map<String, Char>& DecoderNames() {
  static std::once_flag once;
  static std::unordered_map<String, Char>* names = nullptr;
  std::call_once(once, [] {
    names = new std::unordered_map<String, Char>();
    for (const auto& [name, code] : HtmlSpecialSymbolTable())
      if (name != u"apos" && code <= 0x22A5) names->emplace(name, code);
  });
  return *names;
}

bool ParseNumber(StringView AText, int32_t ABase, uint32_t& AResult) {
  if (AText.empty() || AText.size() > 9) return false;
  uint32_t value = 0;
  for (Char c : AText) {
    int32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (ABase == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (ABase == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return false;
    value = value * ABase + digit;
  }
  AResult = value;
  return true;
}

}  // namespace

String HtmlAttributeEncode(StringView AText) {
  if (IndexOfHtmlAttributeSpecial(AText, 0) < 0) return String(AText);
  String result;
  result.reserve(AText.size() + 5);
  AppendAttributeEncoded(AText, result);
  return result;
}

void HtmlAttributeEncode(StringView AText, TdxHtmlOutput& AOutput) {
  if (IndexOfHtmlAttributeSpecial(AText, 0) < 0) {
    if (!AText.empty()) AOutput.Write(AText);
    return;
  }
  AOutput.Write(HtmlAttributeEncode(AText));
}

String HtmlEncode(StringView AText) {
  if (IndexOfHtmlSpecial(AText, 0) < 0) return String(AText);
  String result;
  result.reserve(AText.size() + 5);
  AppendHtmlEncoded(AText, result);
  return result;
}

void HtmlEncode(StringView AText, TdxHtmlOutput& AOutput) {
  if (IndexOfHtmlSpecial(AText, 0) < 0) {
    if (!AText.empty()) AOutput.Write(AText);
    return;
  }
  AOutput.Write(HtmlEncode(AText));
}

int32_t IndexOfHtmlAttributeSpecial(StringView AText, int32_t AStart) {
  for (size_t i = std::max(AStart, 0); i < AText.size(); ++i)
    if (IsAttributeSpecial(AText[i])) return static_cast<int32_t>(i);
  return -1;
}

int32_t IndexOfHtmlSpecial(StringView AText, int32_t AStart) {
  for (size_t i = std::max(AStart, 0); i < AText.size(); ++i)
    if (IsHtmlSpecial(AText[i])) return static_cast<int32_t>(i);
  return -1;
}

String HtmlDecode(StringView AText) {
  if (AText.find(u'&') == StringView::npos) return String(AText);
  String result;
  result.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    const Char c = AText[i];
    if (c != u'&') {
      result.push_back(c);
      ++i;
      continue;
    }
    const size_t end = AText.find_first_of(u";&", i + 1);
    if (end == StringView::npos || AText[end] == u'&') {
      result.push_back(u'&');
      ++i;
      continue;
    }
    const StringView name = AText.substr(i + 1, end - i - 1);
    if (name.size() > 1 && name[0] == u'#') {
      uint32_t value = 0;
      const bool hex = name[1] == u'x' || name[1] == u'X';
      if (hex ? ParseNumber(name.substr(2), 16, value) : ParseNumber(name.substr(1), 10, value)) {
        result.push_back(static_cast<Char>(value & 0xFFFF));
        i = end + 1;
      } else {
        result.push_back(u'&');
        i += 2;  // the number sign is dropped, as the reference could not be read
      }
      continue;
    }
    const auto& names = DecoderNames();
    auto found = names.find(String(name));
    if (found != names.end()) {
      result.push_back(found->second);
    } else {
      result.push_back(u'&');
      result.append(name);
      result.push_back(u';');
    }
    i = end + 1;
  }
  return result;
}

bool IsUrlSafeChar(Char C) {
  if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9')) return true;
  switch (C) {
    case u'!':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'-':
    case u'.':
    case u'_':
      return true;
    default:
      return false;
  }
}

Char HexDigit(int32_t AValue) { return static_cast<Char>(AValue < 10 ? u'0' + AValue : u'a' + AValue - 10); }

String UrlEncodeNonAscii(StringView AText) {
  const std::string bytes = platform::ToUtf8(AText);
  String result;
  result.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 32 || b > 126) {
      result.push_back(u'%');
      result.push_back(HexDigit(b >> 4));
      result.push_back(HexDigit(b & 15));
    } else {
      result.push_back(b);
    }
  }
  return result;
}

String UrlEncodeSpaces(StringView AText) {
  if (AText.find(u' ') == StringView::npos) return String(AText);
  String result;
  for (Char c : AText)
    if (c == u' ')
      result += u"%20";
    else
      result.push_back(c);
  return result;
}

String UrlPathEncode(StringView AUrl) {
  if (AUrl.empty()) return String();
  const size_t query = AUrl.find(u'?');
  if (query == StringView::npos) return UrlEncodeSpaces(UrlEncodeNonAscii(AUrl));
  return UrlEncodeSpaces(UrlEncodeNonAscii(AUrl.substr(0, query))) + String(AUrl.substr(query));
}

bool IsUncSharePath(StringView APath) {
  auto slash = [](Char C) { return C == u'\\' || C == u'/'; };
  return APath.size() > 2 && slash(APath[0]) && slash(APath[1]);
}

String GetCssColor(TdxAlphaColor AColor) {
  constexpr TdxAlphaColor Transparent = 0x00FFFFFF;
  uint32_t a = AColor >> 24, r = (AColor >> 16) & 0xFF, g = (AColor >> 8) & 0xFF, b = AColor & 0xFF;
  if (AColor == Transparent) return u"transparent";
  if (a != 255) {
    const float f = static_cast<float>(a) / 255.0f;
    auto blend = [f](uint32_t C) {
      return static_cast<uint32_t>(platform::RoundHalfEven(static_cast<double>(f * C + (1 - f) * 255)));
    };
    r = blend(r);
    g = blend(g);
    b = blend(b);
  }
  if (AColor == 0) r = g = b = 255;
  return u"#" + platform::IntToHex(r, 2) + platform::IntToHex(g, 2) + platform::IntToHex(b, 2);
}

// CSS numbers through to_chars and from_chars: printf and strtod follow the process's locale,
// which writes and expects a decimal comma under ru_RU.
String FormatInvariant(double AValue, int32_t ADecimals) {
  char buffer[400];  // the longest double in fixed notation with the few decimals CSS asks for
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::fixed, ADecimals);
  std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return platform::AsciiToString(text);
}

String FormatGeneral(double AValue) {
  char buffer[64];
  return platform::AsciiToString(std::string(
      buffer, std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::general, 15).ptr));
}

String GetCssFontSize(float ASize, TdxGraphicUnit AUnit) {
  const long double scaled = static_cast<long double>(ASize) / 0.1L + (ASize < 0 ? -0.5L : 0.5L);
  const long double rounded = std::trunc(scaled) * 0.1L;
  String text = FormatGeneral(static_cast<double>(rounded));
  switch (AUnit) {
    case TdxGraphicUnit::guDocument:
    case TdxGraphicUnit::guInch:
    case TdxGraphicUnit::guMillimeter:
    case TdxGraphicUnit::guPixel:
    case TdxGraphicUnit::guPoint:
      return text + u"pt";
    default:
      return text;
  }
}

void RaiseFontSizeInPixelsNotImplemented() { throw platform::NotImplementedException(u"Not implemented"); }

bool IsXmlForbidden(Char C) {
  if (C < 0x20) return C != u'\t' && C != u'\n' && C != u'\r';
  return C == 0xFFFE || C == 0xFFFF;
}

String RemoveXmlForbidden(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (IsXmlForbidden(c)) continue;
    // A surrogate is kept as half of a pair; one that pairs with nothing, which no UTF-8 holds,
    // becomes the replacement character in its place.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      result.push_back(c);
      result.push_back(AText[++i]);
      continue;
    }
    result.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : c);
  }
  return result;
}

}  // namespace htmlexport

// Web units

namespace {

[[noreturn]] void RaiseWebValue(const char16_t* AMessage) {
  throw platform::ArgumentOutOfRangeException(AMessage);
}

const char16_t* WebUnitSuffix(TdxWebUnitType AType) {
  switch (AType) {
    case TdxWebUnitType::Pixel:
      return u"px";
    case TdxWebUnitType::Point:
      return u"pt";
    case TdxWebUnitType::Pica:
      return u"pc";
    case TdxWebUnitType::Inch:
      return u"in";
    case TdxWebUnitType::Mm:
      return u"mm";
    case TdxWebUnitType::Cm:
      return u"cm";
    case TdxWebUnitType::Percentage:
      return u"%";
    case TdxWebUnitType::Em:
      return u"em";
    case TdxWebUnitType::Ex:
      return u"ex";
    default:
      return u"";
  }
}

}  // namespace

TdxWebUnit::TdxWebUnit(double AValue, TdxWebUnitType AType) {
  if (!(AValue >= -32768 && AValue <= 32767)) RaiseWebValue(u"value");
  FType = AType;
  FValue = AType == TdxWebUnitType::Pixel ? std::trunc(AValue) : AValue;
}

TdxWebUnit TdxWebUnit::Parse(StringView AText, TdxWebUnitType ADefault) {
  if (AText.empty()) return TdxWebUnit();
  String text;
  for (Char c : platform::Trim(AText)) text.push_back(platform::AsciiLowerCase(c));
  size_t digits = 0;
  while (digits < text.size() && (platform::IsAsciiDigit(text[digits]) || text[digits] == u',' ||
                                  text[digits] == u'-' || text[digits] == u'.'))
    ++digits;
  if (digits == 0) throw platform::Exception(u"UnitParseNoDigits");
  const String suffix = platform::Trim(StringView(text).substr(digits));
  TdxWebUnitType type = ADefault;
  if (suffix.empty()) {
  } else if (suffix == u"px") {
    type = TdxWebUnitType::Pixel;
  } else if (suffix == u"pt") {
    type = TdxWebUnitType::Point;
  } else if (suffix == u"%") {
    type = TdxWebUnitType::Percentage;
  } else if (suffix == u"pc") {
    type = TdxWebUnitType::Pica;
  } else if (suffix == u"in") {
    type = TdxWebUnitType::Inch;
  } else if (suffix == u"mm") {
    type = TdxWebUnitType::Mm;
  } else if (suffix == u"cm") {
    type = TdxWebUnitType::Cm;
  } else if (suffix == u"em") {
    type = TdxWebUnitType::Em;
  } else if (suffix == u"ex") {
    type = TdxWebUnitType::Ex;
  } else {
    RaiseWebValue(u"value");
  }
  // The number part in the invariant format: digits with one optional point and leading sign.
  const std::string number = platform::StringToAscii(StringView(text).substr(0, digits));
  double value = 0;
  const std::from_chars_result read = std::from_chars(number.data(), number.data() + number.size(), value);
  if (read.ec != std::errc() || read.ptr != number.data() + number.size() || number.empty())
    throw platform::Exception(u"UnitParseNumericPart");
  return TdxWebUnit(value, type);
}

String TdxWebUnit::ToString() const {
  if (IsEmpty()) return String();
  if (FType == TdxWebUnitType::Pixel) return platform::IntToStr(static_cast<int64_t>(FValue)) + u"px";
  return htmlexport::FormatGeneral(FValue) + WebUnitSuffix(FType);
}

TdxWebFontUnit::TdxWebFontUnit(TdxWebFontSize AType) : FType(AType) {
  if (AType == TdxWebFontSize::AsUnit) FValue = TdxWebUnit::Point(10);
}

TdxWebFontUnit::TdxWebFontUnit(const TdxWebUnit& AUnit) {
  if (AUnit.IsEmpty()) return;
  FType = TdxWebFontSize::AsUnit;
  FValue = AUnit;
}

String TdxWebFontUnit::Keyword(TdxWebFontSize AType) {
  switch (AType) {
    case TdxWebFontSize::Smaller:
      return u"smaller";
    case TdxWebFontSize::Larger:
      return u"larger";
    case TdxWebFontSize::XXSmall:
      return u"xx-small";
    case TdxWebFontSize::XSmall:
      return u"x-small";
    case TdxWebFontSize::Small:
      return u"small";
    case TdxWebFontSize::Medium:
      return u"medium";
    case TdxWebFontSize::Large:
      return u"large";
    case TdxWebFontSize::XLarge:
      return u"x-large";
    case TdxWebFontSize::XXLarge:
      return u"xx-large";
    default:
      return String();
  }
}

TdxWebFontUnit TdxWebFontUnit::Parse(StringView AText) {
  if (AText.empty()) return TdxWebFontUnit();
  const Char first = platform::AsciiLowerCase(AText[0]);
  if (first == u'l' || first == u's' || first == u'x' || first == u'm') {
    String lower;
    for (Char c : AText) lower.push_back(platform::AsciiLowerCase(c));
    static const std::pair<const char16_t*, TdxWebFontSize> Keywords[] = {
        {u"large", TdxWebFontSize::Large},      {u"larger", TdxWebFontSize::Larger},
        {u"small", TdxWebFontSize::Small},      {u"smaller", TdxWebFontSize::Smaller},
        {u"xx-small", TdxWebFontSize::XXSmall}, {u"xxsmall", TdxWebFontSize::XXSmall},
        {u"x-small", TdxWebFontSize::XSmall},   {u"xsmall", TdxWebFontSize::XSmall},
        {u"x-large", TdxWebFontSize::XLarge},   {u"xlarge", TdxWebFontSize::XLarge},
        {u"xx-large", TdxWebFontSize::XXLarge}, {u"xxlarge", TdxWebFontSize::XXLarge},
        {u"medium", TdxWebFontSize::Medium}};
    for (const auto& [name, size] : Keywords)
      if (lower == name) return TdxWebFontUnit(size);
  }
  return TdxWebFontUnit(TdxWebUnit::Parse(AText, TdxWebUnitType::Point));
}

String TdxWebFontUnit::ToString() const {
  if (FType == TdxWebFontSize::AsUnit) return FValue.ToString();
  return Keyword(FType);
}

// The state bag

int32_t TdxStateBag::Find(StringView AKey) const {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (platform::SameTextAscii(FEntries[i].first, AKey)) return static_cast<int32_t>(i);
  return -1;
}

const TdxStateValue& TdxStateBag::GetItem(StringView AKey) const {
  static const TdxStateValue Empty;
  const int32_t index = Find(AKey);
  return index < 0 ? Empty : FEntries[index].second;
}

void TdxStateBag::SetItem(StringView AKey, TdxStateValue AValue) {
  const int32_t index = Find(AKey);
  if (std::holds_alternative<std::monostate>(AValue)) {
    if (index >= 0) FEntries.erase(FEntries.begin() + index);
    return;
  }
  if (index >= 0)
    FEntries[index].second = std::move(AValue);
  else
    FEntries.emplace_back(String(AKey), std::move(AValue));
}

void TdxStateBag::Remove(StringView AKey) { SetItem(AKey, std::monostate()); }

std::vector<String> TdxStateBag::Keys() const {
  std::vector<String> keys;
  keys.reserve(FEntries.size());
  for (const auto& entry : FEntries) keys.push_back(entry.first);
  return keys;
}

String TdxStateBag::GetText(StringView AKey) const {
  const TdxStateValue& value = GetItem(AKey);
  if (const String* text = std::get_if<String>(&value)) return *text;
  return String();
}
