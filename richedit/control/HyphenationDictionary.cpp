#include "richedit/control/HyphenationDictionary.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/text/CodePages.h"

namespace {

[[noreturn]] void RaiseInvalidDictionary(int32_t ALine, const char16_t* AReason) {
  throw platform::InvalidOperationException(
      platform::Format(u"Invalid hyphenation dictionary: line %d %s", {ALine, String(AReason)}));
}

bool IsBlank(Char AChar) { return AChar == u' ' || AChar == u'\t' || AChar == u'\r'; }
bool IsDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }

String Trimmed(const String& AText) {
  size_t first = 0;
  size_t last = AText.size();
  while (first < last && IsBlank(AText[first])) ++first;
  while (last > first && IsBlank(AText[last - 1])) --last;
  return AText.substr(first, last - first);
}

// The code page of the first line's name. The files spell ISO pages without the hyphen after
// "ISO" and Windows pages as "microsoft-cp1251"; the code-page table knows the registered names.
int32_t DictionaryCodePage(String AName) {
  std::string ascii;
  for (Char c : AName) {
    if (c > 0x7F) return -1;
    ascii.push_back(static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c));
  }
  if (ascii.rfind("ISO8859", 0) == 0) ascii = "ISO-" + ascii.substr(3);
  if (ascii.rfind("MICROSOFT-", 0) == 0) ascii.erase(0, 10);
  return platform::text::CodePageFromWebName(platform::FromUtf8(ascii));
}

// A settings line: its keyword and, when it has one, its number (0 to 32).
struct TdxDictionarySetting {
  String Keyword;
  int32_t Value = -1;
};

bool IsSettingsLine(const String& ALine) { return !ALine.empty() && ALine[0] >= u'A' && ALine[0] <= u'Z'; }

TdxDictionarySetting ReadSetting(const String& ALine, int32_t ALineNumber) {
  TdxDictionarySetting setting;
  size_t i = 0;
  while (i < ALine.size() && !IsBlank(ALine[i])) ++i;
  setting.Keyword = ALine.substr(0, i);
  const String rest = Trimmed(ALine.substr(i));
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), IsDigit)) return setting;
  if (rest.size() > 2) RaiseInvalidDictionary(ALineNumber, u"sets a value out of range");
  setting.Value = std::stoi(platform::ToUtf8(rest));
  if (setting.Value > 32) RaiseInvalidDictionary(ALineNumber, u"sets a value out of range");
  return setting;
}

// A pattern holds letters, the word-boundary dot and single digits between them.
void CheckPattern(const String& ALine, int32_t ALineNumber) {
  bool digitBefore = false;
  for (Char c : ALine) {
    if (c < 0x21 || c == 0x7F || c == 0xFFFD)
      RaiseInvalidDictionary(ALineNumber, u"holds a character no pattern has");
    const bool digit = IsDigit(c);
    if (digit && digitBefore) RaiseInvalidDictionary(ALineNumber, u"holds two digits in a row");
    digitBefore = digit;
  }
}

}  // namespace

std::unique_ptr<TdxPatternDictionaryHyphenator> TdxPatternDictionaryHyphenator::Load(
    platform::Stream& AStream) {
  const int64_t size = AStream.Size() - AStream.Position();
  if (size > MaxDictionarySize)
    throw platform::InvalidOperationException(u"Invalid hyphenation dictionary: the file is too large");
  const std::vector<uint8_t> bytes = AStream.ReadAll();
  if (static_cast<int64_t>(bytes.size()) > MaxDictionarySize)
    throw platform::InvalidOperationException(u"Invalid hyphenation dictionary: the file is too large");

  // The first line is ASCII in every character set the files use: read it before decoding.
  std::span<const uint8_t> data(bytes);
  const platform::text::ByteOrderMark mark = platform::text::DetectByteOrderMark(data);
  if (mark.CodePage == platform::text::CP_UTF8) data = data.subspan(static_cast<size_t>(mark.Length));
  const auto newline = std::find(data.begin(), data.end(), uint8_t{'\n'});
  String charset;
  for (auto it = data.begin(); it != newline; ++it) charset.push_back(static_cast<Char>(*it));
  charset = Trimmed(charset);
  if (static_cast<int32_t>(charset.size()) > MaxLineLength) RaiseInvalidDictionary(1, u"is too long");
  const int32_t codePage = DictionaryCodePage(charset);
  if (codePage < 0 || !platform::text::IsCodePageSupported(codePage))
    RaiseInvalidDictionary(1, u"names no known character set");
  const size_t bodyStart =
      newline == data.end() ? data.size() : static_cast<size_t>(newline - data.begin()) + 1;
  const String text = platform::text::BytesToString(codePage, data.subspan(bodyStart));

  auto result = std::make_unique<TdxPatternDictionaryHyphenator>();
  std::vector<TdxHyphenator*> levels{result.get()};
  int32_t leftMin = -1;
  int32_t rightMin = -1;
  int32_t lineNumber = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == String::npos) end = text.size();
    ++lineNumber;
    if (end - start > static_cast<size_t>(MaxLineLength)) RaiseInvalidDictionary(lineNumber, u"is too long");
    const String line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == u'%' || line[0] == u'#') continue;
    if (IsSettingsLine(line)) {
      const TdxDictionarySetting setting = ReadSetting(line, lineNumber);
      if (setting.Keyword == u"NEXTLEVEL") {
        if (static_cast<int32_t>(levels.size()) >= MaxLevelCount)
          RaiseInvalidDictionary(lineNumber, u"starts too many levels");
        result->FNextLevels.push_back(std::make_unique<TdxHyphenator>());
        levels.push_back(result->FNextLevels.back().get());
      } else if (setting.Keyword == u"LEFTHYPHENMIN" && setting.Value >= 0) {
        leftMin = setting.Value;
      } else if (setting.Keyword == u"RIGHTHYPHENMIN" && setting.Value >= 0) {
        rightMin = setting.Value;
      }
      // The compound minimums and NOHYPHEN tune what this hyphenator does not do.
      continue;
    }
    // A pattern with "/" changes the letters around its break (a discretionary): this
    // hyphenator only places hyphens, so such a pattern is left out.
    if (line.find(u'/') != String::npos) continue;
    CheckPattern(line, lineNumber);
    try {
      levels.back()->AddPattern(line);
    } catch (const platform::InvalidOperationException&) {
      // The distributions' files repeat a few patterns (the Russian one does): the first stands,
      // as the other readers of these files keep it.
      continue;
    }
  }
  for (TdxHyphenator* level : levels) {
    // A hyphen needs one letter before it; the right minimum counts the letters after the break,
    // of which the hyphenator keeps one more than it is told.
    if (leftMin >= 0) level->SetLeftHyphenMin(std::max(leftMin, 1));
    if (rightMin >= 0) level->SetRightHyphenMin(std::max(rightMin, 1) - 1);
  }
  return result;
}

std::unique_ptr<TdxPatternDictionaryHyphenator> TdxPatternDictionaryHyphenator::LoadFromFile(
    const String& AFileName) {
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  return Load(stream);
}

std::vector<int32_t> TdxPatternDictionaryHyphenator::Hyphenate(const String& AWord) {
  std::vector<int32_t> result = TdxHyphenator::Hyphenate(AWord);
  if (FNextLevels.empty()) return result;
  for (const auto& level : FNextLevels) {
    const std::vector<int32_t> points = level->Hyphenate(AWord);
    result.insert(result.end(), points.begin(), points.end());
  }
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}
