// The names documents give their fonts, turned into what this system draws them with.

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QString>
#include <array>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/graphics/Font.h"

namespace platform {

namespace {

// The suffixes another system's font substitutes append to a family for one character set
// ("Times New Roman Cyr" is Times New Roman with Cyrillic letters).
constexpr std::array<std::u16string_view, 13> CharsetSuffixes = {
    u" CE",       u" Cyr",    u" Greek",        u" Tur",      u" Baltic",           u" (Hebrew)",
    u" (Arabic)", u" (Thai)", u" (Vietnamese)", u" Cyrillic", u" Central European", u" Turkish",
    u" Western"};

char16_t LowerAscii(char16_t AChar) {
  return AChar >= u'A' && AChar <= u'Z' ? static_cast<char16_t>(AChar - u'A' + u'a') : AChar;
}

bool EqualsIgnoringAsciiCase(std::u16string_view A, std::u16string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

bool EndsWithIgnoringAsciiCase(std::u16string_view AText, std::u16string_view ASuffix) {
  return AText.size() > ASuffix.size() &&
         EqualsIgnoringAsciiCase(AText.substr(AText.size() - ASuffix.size()), ASuffix);
}

enum class TSymbolFont { None, Symbol, Wingdings };

TSymbolFont SymbolFontOf(std::u16string_view AFamily) {
  if (EqualsIgnoringAsciiCase(AFamily, u"Symbol")) return TSymbolFont::Symbol;
  if (EqualsIgnoringAsciiCase(AFamily, u"Wingdings")) return TSymbolFont::Wingdings;
  return TSymbolFont::None;
}

// What the Symbol font's codes 0x20 to 0xFF show; 0 where the code shows nothing.
constexpr std::array<char16_t, 224> SymbolCharacters = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+', u',',
    u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397',
    u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E',
    u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7',
    u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE',
    u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', 0,
    // 0x80 to 0x9F show nothing
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663', u'\u2666',
    u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022', u'\u00F7',
    u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229', u'\u222A',
    u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5', u'\u00AC',
    u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C', u'\u239D',
    u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    0, u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F', u'\u23A0', u'\u23A4',
    u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', 0};

// The Wingdings codes that lists and documents use most, with what they show.
char16_t WingdingsCharacter(char16_t ACode) {
  static const std::map<char16_t, char16_t> characters = {
      {0x2A, u'\u2709'}, {0x4A, u'\u263A'}, {0x6C, u'\u25CF'}, {0x6E, u'\u25A0'}, {0x6F, u'\u25A1'},
      {0x71, u'\u2751'}, {0x75, u'\u25C6'}, {0x76, u'\u2756'}, {0x9F, u'\u2022'}, {0xA1, u'\u25CB'},
      {0xA7, u'\u25AA'}, {0xD8, u'\u27A2'}, {0xE8, u'\u2794'}, {0xF0, u'\u21E8'}, {0xFB, u'\u2718'},
      {0xFC, u'\u2714'}, {0xFE, u'\u2611'}};
  const auto found = characters.find(ACode);
  return found != characters.end() ? found->second : 0;
}

// The face that draws the characters a symbol font's codes show: a text face that has the
// usual bullets, its line as high as the text around it; what it lacks falls back as any text.
constexpr const char16_t* SymbolTextFamily = u"Liberation Sans";

}  // namespace

bool IsSymbolFontFamily(const String& AFamily) { return SymbolFontOf(AFamily) != TSymbolFont::None; }

String MapSymbolFontText(const String& AFamily, const String& AText) {
  const TSymbolFont font = SymbolFontOf(AFamily);
  if (font == TSymbolFont::None) return AText;
  String result = AText;
  for (char16_t& ch : result) {
    // The codes stand as they are or in the private-use area above U+F000, as files keep them.
    const char16_t code = ch >= 0xF020 && ch <= 0xF0FF ? static_cast<char16_t>(ch - 0xF000) : ch;
    if (code < 0x20 || code > 0xFF) continue;
    const char16_t shown =
        font == TSymbolFont::Symbol ? SymbolCharacters[code - 0x20] : WingdingsCharacter(code);
    if (shown != 0) ch = shown;
  }
  return result;
}

String ResolveFontFamily(const String& AFamily) {
  // Each shaping looks the family up in the toolkit's font caches by its name, letter by letter.
  if (AFamily.size() > MaxFontFamilyLength) return BoundedFontFamily(AFamily);
  if (IsSymbolFontFamily(AFamily)) return SymbolTextFamily;
  static std::mutex lock;
  static std::map<String, String> resolved;
  const std::lock_guard<std::mutex> guard(lock);
  const auto found = resolved.find(AFamily);
  if (found != resolved.end()) return found->second;
  String result = AFamily;
  for (std::u16string_view suffix : CharsetSuffixes) {
    if (!EndsWithIgnoringAsciiCase(AFamily, suffix)) continue;
    // A family installed under its full name keeps it; any other is the family without its
    // character set, which the font configuration finds (or substitutes) as usual.
    const QString full = QString::fromUtf16(AFamily.data(), static_cast<qsizetype>(AFamily.size()));
    if (!QFontDatabase::hasFamily(full)) result = AFamily.substr(0, AFamily.size() - suffix.size());
    break;
  }
  if (resolved.size() > 4096) resolved.clear();
  resolved.emplace(AFamily, result);
  return result;
}

namespace {

std::string FontNamesToUtf8(const String& AText) { return QString::fromStdU16String(AText).toStdString(); }

// Asks the configuration itself, not the toolkit's font database, so that no application object
// is needed and the generic families come out as the configuration names them.
String FontConfigMatch(const String& AFamily) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return String();
  const std::string family = FontNamesToUtf8(AFamily);
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  String name;
  FcChar8* value = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch &&
      value != nullptr)
    name = QString::fromUtf8(reinterpret_cast<const char*>(value)).toStdU16String();
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return name;
}

struct TFontMatchCache {
  std::mutex Lock;
  std::map<String, String> Matches;  // by the family as asked, ASCII lower case
};

TFontMatchCache& FontMatchCache() {
  static TFontMatchCache cache;
  return cache;
}

}  // namespace

String MatchFontFamily(const String& AFamily) {
  String key = AFamily;
  for (char16_t& ch : key) ch = LowerAscii(ch);
  TFontMatchCache& cache = FontMatchCache();
  {
    std::lock_guard<std::mutex> guard(cache.Lock);
    if (auto found = cache.Matches.find(key); found != cache.Matches.end()) return found->second;
  }
  String match = FontConfigMatch(AFamily);
  std::lock_guard<std::mutex> guard(cache.Lock);
  return cache.Matches.try_emplace(key, std::move(match)).first->second;
}

bool IsFontFamilyAvailable(const String& AFamily) {
  if (AFamily.empty()) return false;
  const String match = MatchFontFamily(AFamily);
  if (match.empty()) return false;
  if (EqualsIgnoringAsciiCase(match, AFamily)) return true;
  // A name the configuration knows nothing of ends where a pattern without a family ends.
  return !EqualsIgnoringAsciiCase(match, MatchFontFamily(String()));
}

}  // namespace platform
