#include "platform/text/CodePages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/text/Locale.h"

namespace platform::text {

namespace {

// How the bytes of a code page are produced: through an ICU converter, or by our own code for the
// pages that are trivial (and where ICU's BOM handling or substitution would get in the way).
enum class TConverterKind : uint8_t { Icu, Symbol, Utf16LE, Utf16BE };

struct TCodePageInfo {
  int32_t CodePage;
  const char* IcuName;  // a name ICU resolves without ambiguity to the Windows mapping
  const char* WebName;  // registered name; nullptr when there is none
  int32_t Charset;      // the character set of its own, -1 when none
  TConverterKind Kind = TConverterKind::Icu;
};

// In the order SupportedCodePages gives: the pages an exporter should prefer come first.
const TCodePageInfo CCodePages[] = {
    {1252, "windows-1252", "windows-1252", ANSI_CHARSET},
    {1250, "windows-1250", "windows-1250", EASTEUROPE_CHARSET},
    {1251, "windows-1251", "windows-1251", RUSSIAN_CHARSET},
    {1253, "windows-1253", "windows-1253", GREEK_CHARSET},
    {1254, "windows-1254", "windows-1254", TURKISH_CHARSET},
    {1255, "windows-1255", "windows-1255", HEBREW_CHARSET},
    {1256, "windows-1256", "windows-1256", ARABIC_CHARSET},
    {1257, "windows-1257", "windows-1257", BALTIC_CHARSET},
    {1258, "windows-1258", "windows-1258", VIETNAMESE_CHARSET},
    {874, "windows-874-2000", "windows-874", THAI_CHARSET},
    {932, "ibm-943_P15A-2003", "shift_jis", SHIFTJIS_CHARSET},
    {936, "windows-936-2000", "gb2312", GB2312_CHARSET},
    {949, "windows-949-2000", "ks_c_5601-1987", HANGEUL_CHARSET},
    {950, "windows-950-2000", "big5", CHINESEBIG5_CHARSET},
    {437, "ibm-437", "IBM437", -1},
    {850, "ibm-850", "ibm850", -1},
    {852, "ibm-852", "ibm852", -1},
    {855, "ibm-855", "IBM855", -1},
    {857, "ibm-857", "ibm857", -1},
    {860, "ibm-860", "IBM860", -1},
    {861, "ibm-861", "ibm861", -1},
    {862, "ibm-862", "DOS-862", -1},
    {863, "ibm-863", "IBM863", -1},
    {864, "ibm-864", "IBM864", -1},
    {865, "ibm-865", "IBM865", -1},
    {866, "ibm-866", "cp866", -1},
    {869, "ibm-869", "ibm869", -1},
    {720, "ibm-720", "DOS-720", -1},
    {737, "ibm-737", "ibm737", -1},
    {775, "ibm-775", "ibm775", -1},
    {10000, "macintosh", "macintosh", MAC_CHARSET},
    {10006, "x-mac-greek", "x-mac-greek", -1},
    {10007, "x-mac-cyrillic", "x-mac-cyrillic", -1},
    {10029, "x-mac-centraleurroman", "x-mac-ce", -1},
    {10081, "x-mac-turkish", "x-mac-turkish", -1},
    {20127, "US-ASCII", "us-ascii", -1},
    {20866, "KOI8-R", "koi8-r", -1},
    {21866, "KOI8-U", "koi8-u", -1},
    {28591, "ISO-8859-1", "iso-8859-1", -1},
    {28592, "ISO-8859-2", "iso-8859-2", -1},
    {28593, "ISO-8859-3", "iso-8859-3", -1},
    {28594, "ISO-8859-4", "iso-8859-4", -1},
    {28595, "ISO-8859-5", "iso-8859-5", -1},
    {28596, "ISO-8859-6", "iso-8859-6", -1},
    {28597, "ISO-8859-7", "iso-8859-7", -1},
    {28598, "ISO-8859-8", "iso-8859-8", -1},
    {28599, "ISO-8859-9", "iso-8859-9", -1},
    {28603, "ISO-8859-13", "iso-8859-13", -1},
    {28605, "ISO-8859-15", "iso-8859-15", -1},
    {51932, "EUC-JP", "euc-jp", -1},
    {51949, "EUC-KR", "euc-kr", -1},
    {50220, "ISO_2022,locale=ja,version=0", "iso-2022-jp", -1},
    {52936, "HZ", "hz-gb-2312", -1},
    {54936, "GB18030", "GB18030", -1},
    {CP_UTF7, "UTF-7", "utf-7", -1},
    {CP_UTF8, "UTF-8", "utf-8", -1},
    {CP_UTF16LE, nullptr, "utf-16", -1, TConverterKind::Utf16LE},
    {CP_UTF16BE, nullptr, "utf-16BE", -1, TConverterKind::Utf16BE},
    // Last and left out of SupportedCodePages: it "encodes" any Latin-1 text, so an exporter
    // looking for a fitting page must never settle on it.
    {CP_SYMBOL, nullptr, nullptr, SYMBOL_CHARSET, TConverterKind::Symbol},
};

const TCodePageInfo* FindInfo(int32_t ACodePage) {
  for (const auto& info : CCodePages)
    if (info.CodePage == ACodePage) return &info;
  return nullptr;
}

String UnknownCodePageMessage(int32_t ACodePage) {
  return u"Code page " + IntToStr(ACodePage) + u" is not supported";
}

// --- system code pages ---------------------------------------------------------------------

struct TSystemCodePages {
  int32_t Ansi;
  int32_t Oem;
};

// The ANSI and OEM code pages of a locale's language (and, for Chinese, its script): the pages
// that documents written under that locale use.
TSystemCodePages CodePagesForLocale(const std::string& ALocale) {
  char language[16] = {};
  char country[8] = {};
  char script[8] = {};
  UErrorCode error = U_ZERO_ERROR;
  uloc_getLanguage(ALocale.c_str(), language, sizeof(language) - 1, &error);
  error = U_ZERO_ERROR;
  uloc_getCountry(ALocale.c_str(), country, sizeof(country) - 1, &error);
  error = U_ZERO_ERROR;
  uloc_getScript(ALocale.c_str(), script, sizeof(script) - 1, &error);
  const std::string lang = language;
  const std::string region = country;
  auto in = [&lang](std::initializer_list<const char*> ANames) {
    for (const char* name : ANames)
      if (lang == name) return true;
    return false;
  };
  if (in({"ru", "uk", "be", "bg", "mk", "kk", "ky", "tt", "mn", "ba", "sah"})) return {1251, 866};
  if (lang == "sr")
    return std::string(script) == "Latn" ? TSystemCodePages{1250, 852} : TSystemCodePages{1251, 855};
  if (in({"pl", "cs", "sk", "hu", "sl", "hr", "ro", "sq", "bs"})) return {1250, 852};
  if (lang == "el") return {1253, 737};
  if (in({"tr", "az"})) return {1254, 857};
  if (lang == "he") return {1255, 862};
  if (in({"ar", "fa", "ur"})) return {1256, 720};
  if (in({"et", "lv", "lt"})) return {1257, 775};
  if (lang == "vi") return {1258, 1258};
  if (lang == "th") return {874, 874};
  if (lang == "ja") return {932, 932};
  if (lang == "ko") return {949, 949};
  if (lang == "zh") {
    const bool traditional =
        std::string(script) == "Hant" || region == "TW" || region == "HK" || region == "MO";
    return traditional ? TSystemCodePages{950, 950} : TSystemCodePages{936, 936};
  }
  if (lang == "en" && (region.empty() || region == "US")) return {1252, 437};
  return {1252, 850};
}

std::mutex GSystemLock;
bool GSystemFixed = false;                // set by SetSystemCodePages
uint64_t GSystemGeneration = UINT64_MAX;  // the user locale GSystem was derived from
TSystemCodePages GSystem{1252, 437};

TSystemCodePages SystemCodePages() {
  std::lock_guard lock(GSystemLock);
  if (!GSystemFixed) {
    const uint64_t generation = UserLocaleGeneration();
    if (generation != GSystemGeneration) {
      GSystem = CodePagesForLocale(UserLocale());
      GSystemGeneration = generation;
    }
  }
  return GSystem;
}

// --- ICU converters ------------------------------------------------------------------------

// Undefined and ill-formed byte sequences all decode to U+FFFD, whatever substitution character
// the ICU table declares (several Windows tables declare U+001A).
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* AArgs, const char*, int32_t,
                          UConverterCallbackReason AReason, UErrorCode* AError) {
  if (AReason > UCNV_IRREGULAR) return;  // reset, close, clone
  *AError = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(AArgs, &replacement, 1, 0, AError);
}

using TConverterPtr = std::unique_ptr<UConverter, IcuConverterCloser>;

TConverterPtr OpenConverter(const TCodePageInfo& AInfo) {
  UErrorCode error = U_ZERO_ERROR;
  TConverterPtr converter(ucnv_open(AInfo.IcuName, &error));
  if (U_FAILURE(error) || !converter) throw ArgumentException(UnknownCodePageMessage(AInfo.CodePage));
  error = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), ToUnicodeReplacement, nullptr, nullptr, nullptr, &error);
  error = U_ZERO_ERROR;
  const UChar question = u'?';
  ucnv_setSubstString(converter.get(), &question, 1, &error);
  error = U_ZERO_ERROR;
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &error);
  return converter;
}

// ICU converters keep conversion state and must not be shared between threads; each thread opens
// the pages it uses once.
UConverter* Converter(const TCodePageInfo& AInfo) {
  thread_local std::unordered_map<int32_t, TConverterPtr> converters;
  auto found = converters.find(AInfo.CodePage);
  if (found != converters.end()) return found->second.get();
  return converters.emplace(AInfo.CodePage, OpenConverter(AInfo)).first->second.get();
}

const TCodePageInfo& RequireInfo(int32_t ACodePage) {
  const TCodePageInfo* info = FindInfo(ResolveCodePage(ACodePage));
  if (info == nullptr) throw ArgumentException(UnknownCodePageMessage(ACodePage));
  return *info;
}

// ICU measures in int32_t; larger blocks are a caller's fault, not data to convert.
void CheckSize(size_t ASize) {
  if (ASize > static_cast<size_t>(INT32_MAX / 8))
    throw ArgumentOutOfRangeException(u"Text is too large to convert between code pages");
}

String IcuToString(UConverter* AConverter, std::span<const uint8_t> ABytes) {
  String result(ABytes.size() + 1, u'\0');
  const char* source = reinterpret_cast<const char*>(ABytes.data());
  const auto sourceLength = static_cast<int32_t>(ABytes.size());
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(AConverter, result.data(), static_cast<int32_t>(result.size()), source,
                                 sourceLength, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) {
    result.assign(static_cast<size_t>(length) + 1, u'\0');
    error = U_ZERO_ERROR;
    length = ucnv_toUChars(AConverter, result.data(), static_cast<int32_t>(result.size()), source,
                           sourceLength, &error);
  }
  if (U_FAILURE(error)) return String(ABytes.size(), u'\uFFFD');  // cannot happen with our callback
  result.resize(static_cast<size_t>(length));
  return result;
}

// AStop makes the conversion fail at the first character the page cannot encode instead of
// substituting it.
bool IcuToBytes(UConverter* AConverter, StringView AText, std::vector<uint8_t>& AResult, bool AStop) {
  if (AStop) {
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(AConverter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  }
  const auto textLength = static_cast<int32_t>(AText.size());
  AResult.assign(AText.size() * static_cast<size_t>(ucnv_getMaxCharSize(AConverter)) + 16, 0);
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = ucnv_fromUChars(AConverter, reinterpret_cast<char*>(AResult.data()),
                                   static_cast<int32_t>(AResult.size()), AText.data(), textLength, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) {
    AResult.assign(static_cast<size_t>(length) + 1, 0);
    error = U_ZERO_ERROR;
    length = ucnv_fromUChars(AConverter, reinterpret_cast<char*>(AResult.data()),
                             static_cast<int32_t>(AResult.size()), AText.data(), textLength, &error);
  }
  if (AStop) {
    UErrorCode restore = U_ZERO_ERROR;
    ucnv_setFromUCallBack(AConverter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &restore);
  }
  if (U_FAILURE(error)) {
    AResult.clear();
    return false;
  }
  AResult.resize(static_cast<size_t>(length));
  return true;
}

String Utf16ToString(std::span<const uint8_t> ABytes, bool ABigEndian) {
  String result;
  result.reserve(ABytes.size() / 2 + 1);
  size_t i = 0;
  for (; i + 1 < ABytes.size(); i += 2) {
    const auto first = static_cast<uint16_t>(ABytes[i]);
    const auto second = static_cast<uint16_t>(ABytes[i + 1]);
    result.push_back(static_cast<Char>(ABigEndian ? (first << 8) | second : (second << 8) | first));
  }
  if (i < ABytes.size()) result.push_back(u'\uFFFD');  // a dangling half unit
  return result;
}

std::vector<uint8_t> StringToUtf16(StringView AText, bool ABigEndian) {
  std::vector<uint8_t> result;
  result.reserve(AText.size() * 2);
  for (Char c : AText) {
    const auto high = static_cast<uint8_t>(c >> 8);
    const auto low = static_cast<uint8_t>(c & 0xFF);
    result.push_back(ABigEndian ? high : low);
    result.push_back(ABigEndian ? low : high);
  }
  return result;
}

std::string LowerAscii(std::string AText) {
  for (char& c : AText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return AText;
}

}  // namespace

int32_t SystemAnsiCodePage() { return SystemCodePages().Ansi; }
int32_t AnsiCodePageOfLocale(const std::string& ALocale) { return CodePagesForLocale(ALocale).Ansi; }
int32_t SystemOemCodePage() { return SystemCodePages().Oem; }

void SetSystemCodePages(int32_t AAnsiCodePage, int32_t AOemCodePage) {
  for (int32_t page : {AAnsiCodePage, AOemCodePage}) {
    const TCodePageInfo* info = FindInfo(page);
    if (info == nullptr || info->Kind != TConverterKind::Icu || page == CP_UTF7 || page == CP_UTF8)
      throw ArgumentException(UnknownCodePageMessage(page));
  }
  std::lock_guard lock(GSystemLock);
  GSystem = {AAnsiCodePage, AOemCodePage};
  GSystemFixed = true;
}

void ResetSystemCodePages() {
  std::lock_guard lock(GSystemLock);
  GSystemFixed = false;
  GSystemGeneration = UINT64_MAX;
}

int32_t ResolveCodePage(int32_t ACodePage) {
  if (ACodePage == CP_ACP) return SystemAnsiCodePage();
  if (ACodePage == CP_OEMCP) return SystemOemCodePage();
  return ACodePage;
}

bool IsCodePageSupported(int32_t ACodePage) { return FindInfo(ResolveCodePage(ACodePage)) != nullptr; }

const std::vector<int32_t>& SupportedCodePages() {
  static const std::vector<int32_t> pages = [] {
    std::vector<int32_t> result;
    for (const auto& info : CCodePages)
      if (info.Kind != TConverterKind::Symbol) result.push_back(info.CodePage);
    return result;
  }();
  return pages;
}

bool IsSingleByteCodePage(int32_t ACodePage) { return MaxBytesPerChar(ACodePage) == 1; }

int32_t MaxBytesPerChar(int32_t ACodePage) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  switch (info.Kind) {
    case TConverterKind::Symbol:
      return 1;
    case TConverterKind::Utf16LE:
    case TConverterKind::Utf16BE:
      return 4;
    case TConverterKind::Icu:
      break;
  }
  if (info.CodePage == CP_UTF8) return 4;  // ICU counts per code unit (3); a pair takes 4
  return ucnv_getMaxCharSize(Converter(info));
}

String BytesToString(int32_t ACodePage, std::span<const uint8_t> ABytes) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  CheckSize(ABytes.size());
  switch (info.Kind) {
    case TConverterKind::Symbol:
      return String(ABytes.begin(), ABytes.end());
    case TConverterKind::Utf16LE:
      return Utf16ToString(ABytes, false);
    case TConverterKind::Utf16BE:
      return Utf16ToString(ABytes, true);
    case TConverterKind::Icu:
      break;
  }
  UConverter* converter = Converter(info);
  if (ABytes.empty()) return String();
  return IcuToString(converter, ABytes);
}

std::vector<uint8_t> StringToBytes(int32_t ACodePage, StringView AText) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  CheckSize(AText.size());
  std::vector<uint8_t> result;
  switch (info.Kind) {
    case TConverterKind::Symbol:
      result.reserve(AText.size());
      for (Char c : AText) result.push_back(c <= 0xFF ? static_cast<uint8_t>(c) : uint8_t('?'));
      return result;
    case TConverterKind::Utf16LE:
      return StringToUtf16(AText, false);
    case TConverterKind::Utf16BE:
      return StringToUtf16(AText, true);
    case TConverterKind::Icu:
      break;
  }
  UConverter* converter = Converter(info);
  if (AText.empty()) return result;
  if (!IcuToBytes(converter, AText, result, false)) result.assign(AText.size(), uint8_t('?'));
  return result;
}

bool CanEncode(int32_t ACodePage, StringView AText) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  CheckSize(AText.size());
  switch (info.Kind) {
    case TConverterKind::Symbol:
      for (Char c : AText)
        if (c > 0xFF) return false;
      return true;
    case TConverterKind::Utf16LE:
    case TConverterKind::Utf16BE:
      return true;  // every code unit, paired or not, has its two bytes
    case TConverterKind::Icu:
      break;
  }
  UConverter* converter = Converter(info);
  if (AText.empty()) return true;
  std::vector<uint8_t> bytes;
  if (!IcuToBytes(converter, AText, bytes, true)) return false;
  // Some tables map characters one way only (best-fit and private-use fallbacks); only a round
  // trip proves that the reader will see the same text.
  return IcuToString(converter, bytes) == AText;
}

// --- streams -------------------------------------------------------------------------------

void IcuConverterCloser::operator()(UConverter* AConverter) const { ucnv_close(AConverter); }

CodePageDecoder::CodePageDecoder(int32_t ACodePage) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  FCodePage = info.CodePage;
  if (info.Kind == TConverterKind::Icu) FConverter = OpenConverter(info);
}

CodePageDecoder::~CodePageDecoder() = default;
CodePageDecoder::CodePageDecoder(CodePageDecoder&& AOther) noexcept = default;
CodePageDecoder& CodePageDecoder::operator=(CodePageDecoder&& AOther) noexcept = default;

void CodePageDecoder::Reset() {
  FPendingByte = -1;
  if (FConverter) ucnv_resetToUnicode(FConverter.get());
}

String CodePageDecoder::Decode(std::span<const uint8_t> ABytes, bool AFlush) {
  CheckSize(ABytes.size());
  String result;
  if (FCodePage == CP_UTF16LE || FCodePage == CP_UTF16BE) {
    std::vector<uint8_t> bytes;
    bytes.reserve(ABytes.size() + 1);
    if (FPendingByte >= 0) bytes.push_back(static_cast<uint8_t>(FPendingByte));
    bytes.insert(bytes.end(), ABytes.begin(), ABytes.end());
    FPendingByte = -1;
    if (bytes.size() % 2 != 0 && !AFlush) {
      FPendingByte = bytes.back();
      bytes.pop_back();
    }
    return Utf16ToString(bytes, FCodePage == CP_UTF16BE);
  }
  if (!FConverter) return String(ABytes.begin(), ABytes.end());  // CP_SYMBOL
  // Appends in rounds: ICU stops when the target is full and continues from where it stopped.
  const char* source = reinterpret_cast<const char*>(ABytes.data());
  const char* sourceEnd = source + ABytes.size();
  size_t written = 0;
  result.resize(ABytes.size() + 16);
  for (;;) {
    UChar* target = result.data() + written;
    UChar* targetEnd = result.data() + result.size();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(FConverter.get(), &target, targetEnd, &source, sourceEnd, nullptr, AFlush, &error);
    written = static_cast<size_t>(target - result.data());
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      result.resize(result.size() * 2);
      continue;
    }
    if (U_FAILURE(error)) {  // cannot happen with our callback; never lose the rest silently
      result.resize(written);
      result.append(static_cast<size_t>(sourceEnd - source), u'\uFFFD');
      ucnv_resetToUnicode(FConverter.get());
      return result;
    }
    break;
  }
  result.resize(written);
  return result;
}

ByteOrderMark DetectByteOrderMark(std::span<const uint8_t> ABytes) {
  if (ABytes.size() >= 3 && ABytes[0] == 0xEF && ABytes[1] == 0xBB && ABytes[2] == 0xBF) return {CP_UTF8, 3};
  if (ABytes.size() >= 2 && ABytes[0] == 0xFF && ABytes[1] == 0xFE) return {CP_UTF16LE, 2};
  if (ABytes.size() >= 2 && ABytes[0] == 0xFE && ABytes[1] == 0xFF) return {CP_UTF16BE, 2};
  return {};
}

std::vector<uint8_t> ByteOrderMarkBytes(int32_t ACodePage) {
  switch (ACodePage) {
    case CP_UTF8:
      return {0xEF, 0xBB, 0xBF};
    case CP_UTF16LE:
      return {0xFF, 0xFE};
    case CP_UTF16BE:
      return {0xFE, 0xFF};
    default:
      return {};
  }
}

namespace {

// Well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF) with a non-ASCII character.
// A sequence cut off at the end counts as well-formed when ABytes is only the start of the text.
bool LooksLikeUtf8(std::span<const uint8_t> ABytes, bool ATruncated) {
  bool nonAscii = false;
  size_t i = 0;
  while (i < ABytes.size()) {
    const uint8_t lead = ABytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if (i + k >= ABytes.size()) return ATruncated;
      const uint8_t b = ABytes[i + k];
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
    }
    nonAscii = true;
    i += length;
  }
  return nonAscii;
}

}  // namespace

int32_t DetectCodePage(std::span<const uint8_t> ABytes, int32_t ADefaultCodePage) {
  const ByteOrderMark mark = DetectByteOrderMark(ABytes);
  if (mark.CodePage >= 0) return mark.CodePage;
  const std::span<const uint8_t> sample = ABytes.first(std::min<size_t>(ABytes.size(), 64 * 1024));
  // Text in UTF-16 is mostly Latin, digits, spaces and line breaks, whose high byte is zero; text
  // in a byte code page has no zero bytes at all.
  const size_t units = sample.size() / 2;
  if (units >= 1) {
    size_t evenZeros = 0;
    size_t oddZeros = 0;
    for (size_t i = 0; i + 1 < sample.size(); i += 2) {
      if (sample[i] == 0) ++evenZeros;
      if (sample[i + 1] == 0) ++oddZeros;
    }
    const bool anyZero = evenZeros + oddZeros > 0;
    if (anyZero && oddZeros * 10 >= units * 3 && evenZeros * 20 <= units) return CP_UTF16LE;
    if (anyZero && evenZeros * 10 >= units * 3 && oddZeros * 20 <= units) return CP_UTF16BE;
  }
  if (LooksLikeUtf8(sample, sample.size() < ABytes.size())) return CP_UTF8;
  return ADefaultCodePage;
}

int32_t CharsetToCodePage(int32_t ACharset) {
  switch (ACharset) {
    case DEFAULT_CHARSET:
      return SystemAnsiCodePage();
    case OEM_CHARSET:
      return SystemOemCodePage();
    case JOHAB_CHARSET:
      return -1;  // code page 1361 has no converter here
    default:
      break;
  }
  if (ACharset < 0) return -1;
  for (const auto& info : CCodePages)
    if (info.Charset == ACharset) return info.CodePage;
  return -1;
}

int32_t CodePageToCharset(int32_t ACodePage) {
  const int32_t page = ResolveCodePage(ACodePage);
  const TCodePageInfo* info = FindInfo(page);
  if (info != nullptr && info->Charset >= 0) return info->Charset;
  // An OEM page names a character set only when it is this system's: OEM_CHARSET is read back as
  // the reader's own OEM page.
  if (page == SystemOemCodePage() && page != SystemAnsiCodePage()) return OEM_CHARSET;
  return ANSI_CHARSET;
}

String CodePageWebName(int32_t ACodePage) {
  const TCodePageInfo& info = RequireInfo(ACodePage);
  if (info.WebName == nullptr)
    throw ArgumentException(u"Code page " + IntToStr(info.CodePage) + u" has no charset name");
  return AsciiToString(info.WebName);
}

int32_t CodePageFromWebName(StringView AName) {
  const std::string name = LowerAscii(StringToAscii(Trim(AName)));
  if (name.empty() || name.find('?') != std::string::npos) return -1;
  for (const auto& info : CCodePages)
    if (info.WebName != nullptr && LowerAscii(info.WebName) == name) return info.CodePage;
  // A few labels that ICU resolves differently from how Windows and browsers read them.
  static const std::pair<const char*, int32_t> CAliases[] = {
      {"utf-16le", CP_UTF16LE},
      {"unicode", CP_UTF16LE},
      {"unicodefffe", CP_UTF16BE},
      {"cp1252", 1252},
      {"x-cp1250", 1250},
      {"x-cp1251", 1251},
      {"ms_kanji", 932},
      {"windows-31j", 932},
      {"csshiftjis", 932},
      {"x-sjis", 932},
      {"gbk", 936},
      {"cp936", 936},
      {"ks_c_5601", 949},
      {"cp949", 949},
      {"windows-949", 949},
      {"big5-hkscs", 950},
      {"cp950", 950},
      {"ascii", 20127},
      {"x-mac-roman", 10000},
      {"mac", 10000},
      {"koi8", 20866},
  };
  for (const auto& [alias, page] : CAliases)
    if (name == alias) return page;
  // Any other alias ICU knows ("latin1", "cp866", "csKOI8R"...): compare the converters the names
  // stand for.
  UErrorCode error = U_ZERO_ERROR;
  const char* canonical = ucnv_getAlias(name.c_str(), 0, &error);
  if (U_FAILURE(error) || canonical == nullptr) return -1;
  for (const auto& info : CCodePages) {
    if (info.IcuName == nullptr) continue;
    UErrorCode infoError = U_ZERO_ERROR;
    const char* infoCanonical = ucnv_getAlias(info.IcuName, 0, &infoError);
    if (U_SUCCESS(infoError) && infoCanonical != nullptr && std::string(infoCanonical) == canonical)
      return info.CodePage;
  }
  return -1;
}

}  // namespace platform::text
