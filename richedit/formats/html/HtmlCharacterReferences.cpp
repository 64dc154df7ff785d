#include "richedit/formats/html/HtmlCharacterReferences.h"

#include <limits>

#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"

namespace {

constexpr Char SoftHyphen = 0x00AD;

bool EndsReferenceName(Char ACh) {
  return platform::text::IsWhiteSpace(ACh) || platform::text::IsPunctuation(ACh) ||
         platform::text::IsSymbol(ACh) || ACh == SoftHyphen;
}

int HexDigitValue(Char ACh) {
  if (ACh >= u'0' && ACh <= u'9') return ACh - u'0';
  if (ACh >= u'a' && ACh <= u'f') return ACh - u'a' + 10;
  if (ACh >= u'A' && ACh <= u'F') return ACh - u'A' + 10;
  return -1;
}

// A 32-bit number in the given base; false for anything else (an empty text, a sign, a digit of
// another script, a value out of range).
bool ReadNumber(StringView AText, int ABase, int64_t& AValue) {
  if (AText.empty()) return false;
  int64_t value = 0;
  for (Char ch : AText) {
    const int digit = ABase == 16 ? HexDigitValue(ch) : (ch >= u'0' && ch <= u'9' ? ch - u'0' : -1);
    if (digit < 0) return false;
    value = value * ABase + digit;
    if (value > std::numeric_limits<int32_t>::max()) return false;
  }
  AValue = value;
  return true;
}

void AppendCodePoint(String& AOut, char32_t ACodePoint) {
  if (ACodePoint > 0xFFFF) {
    const char32_t v = ACodePoint - 0x10000;
    AOut.push_back(static_cast<Char>(0xD800 + (v >> 10)));
    AOut.push_back(static_cast<Char>(0xDC00 + (v & 0x3FF)));
  } else {
    AOut.push_back(static_cast<Char>(ACodePoint));
  }
}

}  // namespace

std::unique_ptr<TdxHtmlSpecialSymbolTable> CreateHtmlSpecialSymbolTable() {
  auto table = std::make_unique<TdxHtmlSpecialSymbolTable>(691);
#define HTML_ENTITY(AName, AValue) table->emplace(String(AName), static_cast<Char>(AValue));
#include "richedit/formats/html/HtmlCharacterNames.def"
#undef HTML_ENTITY
  return table;
}

const TdxHtmlSpecialSymbolTable& HtmlSpecialSymbolTable() {
  static const std::unique_ptr<TdxHtmlSpecialSymbolTable> table = CreateHtmlSpecialSymbolTable();
  return *table;
}

char32_t GetHtmlSpecialSymbol(StringView AName, bool ANumeric) {
  if (!ANumeric) {
    const auto& table = HtmlSpecialSymbolTable();
    auto found = table.find(String(AName));
    return found == table.end() ? 0 : found->second;
  }
  if (AName.empty()) return 0;
  int64_t value = 0;
  const bool hex = AName[0] == u'x' || AName[0] == u'X';
  if (!ReadNumber(hex ? AName.substr(1) : AName, hex ? 16 : 10, value)) return 0;
  if (value == 0) return 0;
  if (value < 256) {
    const uint8_t byte = static_cast<uint8_t>(value);
    const String decoded = platform::text::BytesToString(1252, std::span<const uint8_t>(&byte, 1));
    return decoded.size() == 1 ? decoded[0] : 0xFFFD;
  }
  // A lone surrogate would corrupt the text; a value past Unicode names no character.
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0xFFFD;
  return static_cast<char32_t>(value);
}

String DecodeCharacterReferences(StringView AText) {
  String result;
  if (AText.empty()) return result;
  result.reserve(AText.size());
  size_t amp = AText.find(u'&');
  result.append(AText.substr(0, amp));
  while (amp != StringView::npos) {
    const size_t next = AText.find(u'&', amp + 1);
    const StringView part =
        AText.substr(amp + 1, next == StringView::npos ? StringView::npos : next - amp - 1);
    const bool numeric = !part.empty() && part[0] == u'#';
    const size_t nameStart = numeric ? 1 : 0;
    size_t nameEnd = nameStart;
    while (nameEnd < part.size() && !EndsReferenceName(part[nameEnd])) ++nameEnd;
    const char32_t symbol = GetHtmlSpecialSymbol(part.substr(nameStart, nameEnd - nameStart), numeric);
    if (symbol != 0) {
      AppendCodePoint(result, symbol);
      if (nameEnd < part.size() && part[nameEnd] == u';') ++nameEnd;
      result.append(part.substr(nameEnd));
    } else {
      result.push_back(u'&');
      result.append(part);
    }
    amp = next;
  }
  std::erase(result, SoftHyphen);
  return result;
}
