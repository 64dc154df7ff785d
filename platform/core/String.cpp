/*
 * Converts text between UTF-8 and UTF-16, formats integers, and offers ASCII-only comparison,
 * conversion and trimming. FromUtf8 and ToUtf8 validate their input and pass whole code points to
 * the two Append helpers, which do no checks of their own. IntToStr builds on UIntToStr, and
 * SameTextAscii on CompareTextAscii. No function keeps state between calls, and results are
 * returned as new strings.
 */
#include "platform/core/String.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Codes from 0x10000 up become a surrogate pair: U+1F600 leaves 0xF600 after the subtraction,
// giving 0xD83D and 0xDE00. The caller must pass at most 0x10FFFF.
void AppendUtf16(String& AResult, char32_t ACode) {
  if (ACode < 0x10000) {
    AResult.push_back(static_cast<Char>(ACode));
  } else {
    ACode -= 0x10000;
    AResult.push_back(static_cast<Char>(0xD800 + (ACode >> 10)));
    AResult.push_back(static_cast<Char>(0xDC00 + (ACode & 0x3FF)));
  }
}

// The lead byte's high bits tell the length and each later byte carries six bits, so U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& AResult, char32_t ACode) {
  if (ACode < 0x80) {
    AResult.push_back(static_cast<char>(ACode));
  } else if (ACode < 0x800) {
    AResult.push_back(static_cast<char>(0xC0 | (ACode >> 6)));
    AResult.push_back(static_cast<char>(0x80 | (ACode & 0x3F)));
  } else if (ACode < 0x10000) {
    AResult.push_back(static_cast<char>(0xE0 | (ACode >> 12)));
    AResult.push_back(static_cast<char>(0x80 | ((ACode >> 6) & 0x3F)));
    AResult.push_back(static_cast<char>(0x80 | (ACode & 0x3F)));
  } else {
    AResult.push_back(static_cast<char>(0xF0 | (ACode >> 18)));
    AResult.push_back(static_cast<char>(0x80 | ((ACode >> 12) & 0x3F)));
    AResult.push_back(static_cast<char>(0x80 | ((ACode >> 6) & 0x3F)));
    AResult.push_back(static_cast<char>(0x80 | (ACode & 0x3F)));
  }
}

// Covers control characters and the space; wider blanks such as U+00A0 are kept by the trims.
bool IsBlank(Char AChar) { return AChar <= u' '; }

}  // namespace

// Decoding follows the "maximal subpart" practice: each ill-formed subsequence becomes one
// U+FFFD, and decoding resumes at the first byte that cannot continue it.
String FromUtf8(std::string_view AText) {
  String result;
  // Enough for any input, since no sequence yields more units than it has bytes.
  result.reserve(AText.size());
  const size_t size = AText.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = static_cast<uint8_t>(AText[i]);
    if (lead < 0x80) {
      result.push_back(lead);
      ++i;
      continue;
    }
    int32_t needed;
    char32_t code;
    // Bounds for the next continuation byte. Some leads narrow them for the first one, which
    // rejects overlong forms (E0, F0) and codes above U+10FFFF (F4).
    uint8_t lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      code = lead & 0x0F;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      code = lead & 0x07;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    } else {
      // A stray continuation byte, C0, C1 or F5 and above can't start a sequence, so each is
      // replaced alone.
      result.push_back(static_cast<Char>(kReplacement));
      ++i;
      continue;
    }
    ++i;
    bool ok = true;
    for (int32_t k = 0; k < needed; ++k) {
      if (i >= size) {
        ok = false;
        break;
      }
      const uint8_t next = static_cast<uint8_t>(AText[i]);
      // The offending byte isn't consumed, so E2 82 41 gives U+FFFD and then "A".
      if (next < lower || next > upper) {
        ok = false;
        break;
      }
      // Only the first continuation byte has a narrowed range.
      lower = 0x80;
      upper = 0xBF;
      code = (code << 6) | (next & 0x3F);
      ++i;
    }
    if (ok)
      AppendUtf16(result, code);
    else
      result.push_back(static_cast<Char>(kReplacement));
  }
  return result;
}

std::string ToUtf8(StringView AText) {
  const size_t size = AText.size();
  // Most texts written are ASCII (names, numbers, markup): one unit is one byte.
  size_t ascii = 0;
  while (ascii < size && AText[ascii] < 0x80) ++ascii;
  std::string result(ascii, '\0');
  for (size_t i = 0; i < ascii; ++i) result[i] = static_cast<char>(AText[i]);
  if (ascii == size) return result;
  // A unit past the ASCII prefix needs at most three bytes; a surrogate pair needs four for its
  // two units.
  result.reserve(size + (size - ascii) * 2);
  for (size_t i = ascii; i < size; ++i) {
    const Char unit = AText[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      const char32_t code =
          0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
      AppendUtf8(result, code);
      // Skips the low surrogate, already used in the pair.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(result, kReplacement);  // a lone surrogate has no UTF-8 form
    } else {
      AppendUtf8(result, unit);
    }
  }
  return result;
}

String UIntToStr(uint64_t AValue) {
  // The largest 64-bit value has 20 digits, so filling from the end never runs out of room.
  Char buffer[24];
  int32_t pos = 24;
  // Runs at least once, so that zero gives "0".
  do {
    buffer[--pos] = static_cast<Char>(u'0' + AValue % 10);
    AValue /= 10;
  } while (AValue != 0);
  return String(buffer + pos, buffer + 24);
}

String IntToStr(int64_t AValue) {
  if (AValue >= 0) return UIntToStr(static_cast<uint64_t>(AValue));
  // Negate in unsigned arithmetic so that INT64_MIN does not overflow.
  return u"-" + UIntToStr(0 - static_cast<uint64_t>(AValue));
}

// ADigits is a minimum width, never a cut. Digits are gathered lowest first and zeros appended
// before the reversal, so 0x2F with 4 digits gives "002F".
String IntToHex(uint64_t AValue, int32_t ADigits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String result;
  do {
    result.push_back(kDigits[AValue & 0xF]);
    AValue >>= 4;
  } while (AValue != 0);
  if (ADigits > 64) ADigits = 64;  // padding beyond any integer's width is a caller's slip
  while (static_cast<int32_t>(result.size()) < ADigits) result.push_back(u'0');
  return String(result.rbegin(), result.rend());
}

String AsciiToString(std::string_view AText) {
  String result;
  result.reserve(AText.size());
  for (char c : AText) result.push_back(static_cast<uint8_t>(c) < 0x80 ? static_cast<Char>(c) : u'?');
  return result;
}

// When one text is a prefix of the other, the shorter sorts first: "ab" against "ABC" gives -1.
int32_t CompareTextAscii(StringView A, StringView B) {
  const size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    const Char a = AsciiUpperCase(A[i]);
    const Char b = AsciiUpperCase(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : A.size() < B.size() ? -1 : 1;
}

// Comparing lengths first spares the scan for texts that can't match.
bool SameTextAscii(StringView A, StringView B) { return A.size() == B.size() && CompareTextAscii(A, B) == 0; }

std::string StringToAscii(StringView AText) {
  std::string result;
  result.reserve(AText.size());
  for (Char c : AText) result.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return result;
}

// The second loop stops at begin, so an all-blank text gives an empty string.
String Trim(StringView AText) {
  size_t begin = 0, end = AText.size();
  while (begin < end && IsBlank(AText[begin])) ++begin;
  while (end > begin && IsBlank(AText[end - 1])) --end;
  return String(AText.substr(begin, end - begin));
}

String TrimLeft(StringView AText) {
  size_t begin = 0;
  while (begin < AText.size() && IsBlank(AText[begin])) ++begin;
  return String(AText.substr(begin));
}

String TrimRight(StringView AText) {
  size_t end = AText.size();
  while (end > 0 && IsBlank(AText[end - 1])) --end;
  return String(AText.substr(0, end));
}

}  // namespace platform
