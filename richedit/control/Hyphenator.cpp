#include "richedit/control/Hyphenator.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"

namespace {

bool IsPatternDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }

[[noreturn]] void RaiseHyphenatorDuplicate() {
  throw platform::InvalidOperationException(u"Duplicates not allowed");
}

bool HyphenationFileExists(const String& AFileName) {
  std::error_code error;
  return !AFileName.empty() && std::filesystem::is_regular_file(platform::ToUtf8(AFileName), error);
}

}  // namespace

TdxHyphenator::TdxHyphenator(const String& APatternsFileName, const String& AExceptionsFileName) {
  LoadPatterns(APatternsFileName);
  LoadExceptions(AExceptionsFileName);
}

TdxHyphenator::TdxHyphenator(platform::Stream* APatterns, platform::Stream* AExceptions) {
  LoadPatterns(APatterns);
  LoadExceptions(AExceptions);
}

std::vector<String> TdxHyphenator::ReadLines(platform::Stream& AStream) {
  const int64_t size = AStream.Size() - AStream.Position();
  if (size > MaxFileSize) throw platform::InvalidOperationException(u"The hyphenation file is too large");
  std::vector<uint8_t> bytes = AStream.ReadAll();
  String text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<Char>(bytes[i] | (static_cast<uint16_t>(bytes[i + 1]) << 8)));
  // A byte-order mark is no letter of the first entry.
  if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
  std::vector<String> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
      if (i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

void TdxHyphenator::LoadPatterns(const String& AFileName) {
  if (!HyphenationFileExists(AFileName)) return;
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  LoadPatterns(&stream);
}

void TdxHyphenator::LoadPatterns(platform::Stream* AStream) {
  if (!AStream) return;
  for (const String& line : ReadLines(*AStream)) AddPattern(line);
}

void TdxHyphenator::LoadExceptions(const String& AFileName) {
  if (!HyphenationFileExists(AFileName)) return;
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  LoadExceptions(&stream);
}

void TdxHyphenator::LoadExceptions(platform::Stream* AStream) {
  if (!AStream) return;
  for (const String& line : ReadLines(*AStream)) AddException(line);
}

void TdxHyphenator::AddPattern(const String& ALine) {
  String letters;
  for (Char c : ALine)
    if (!IsPatternDigit(c)) letters.push_back(c);
  if (letters.empty()) return;  // digits alone say nothing about any word
  std::vector<int32_t> values(letters.size() + 1, 0);
  size_t slot = 0;
  for (Char c : ALine) {
    if (IsPatternDigit(c))
      values[slot] = c - u'0';
    else
      ++slot;
  }
  if (FPatternTable.count(letters)) RaiseHyphenatorDuplicate();
  FMaxPatternLength = std::max(FMaxPatternLength, static_cast<int32_t>(letters.size()));
  // Shorter patterns at the same start are applied too when a word is hyphenated, so the
  // prefixes need not be merged into the longer pattern here: the result is the same whichever
  // of the two was loaded first.
  FPatternTable.emplace(std::move(letters), std::move(values));
}

void TdxHyphenator::AddException(const String& ALine) {
  std::vector<int32_t> positions;
  String word;
  int32_t hyphens = 0;
  for (size_t i = 0; i < ALine.size(); ++i) {
    if (ALine[i] == u'-') {
      positions.push_back(static_cast<int32_t>(i + 1) - hyphens);
      ++hyphens;
    } else {
      word.push_back(ALine[i]);
    }
  }
  if (word.empty()) return;
  if (FExceptionTable.count(word)) RaiseHyphenatorDuplicate();
  FExceptionTable.emplace(std::move(word), std::move(positions));
}

void TdxHyphenator::HyphenateRun(const String& ARun, int32_t AOffset, std::vector<int32_t>& AResult) {
  if (auto exception = FExceptionTable.find(ARun); exception != FExceptionTable.end()) {
    for (int32_t position : exception->second) AResult.push_back(position + AOffset);
    return;
  }
  const String extended = u"." + ARun + u".";
  const int32_t length = static_cast<int32_t>(extended.size());
  std::vector<int32_t> values(static_cast<size_t>(length) + 1, 0);
  const int32_t longest = std::min(length, FMaxPatternLength);
  String key;
  for (int32_t start = 0; start < length; ++start) {
    const int32_t most = std::min(longest, length - start);
    // Every pattern that matches at this start counts, not only the longest one.
    for (int32_t count = 1; count <= most; ++count) {
      key.assign(extended, static_cast<size_t>(start), static_cast<size_t>(count));
      auto pattern = FPatternTable.find(key);
      if (pattern == FPatternTable.end()) continue;
      for (size_t k = 0; k < pattern->second.size(); ++k) {
        int32_t& value = values[static_cast<size_t>(start) + k];
        value = std::max(value, pattern->second[k]);
      }
    }
  }
  const int32_t letters = static_cast<int32_t>(ARun.size());
  for (int32_t i = 0; i < letters; ++i)
    if (values[static_cast<size_t>(i) + 1] % 2 == 1 && i >= FLeftHyphenMin &&
        i <= letters - FRightHyphenMin - 1)
      AResult.push_back(AOffset + i + 1);
}

std::vector<int32_t> TdxHyphenator::Hyphenate(const String& AWord) {
  std::vector<int32_t> result;
  if (FPatternTable.empty() && FExceptionTable.empty()) return result;
  const String word = platform::text::AnsiLowerCase(AWord);
  size_t runStart = 0;
  bool splitSeen = false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (platform::text::IsLetter(word[i])) continue;
    splitSeen = true;
    if (i > runStart)
      HyphenateRun(word.substr(runStart, i - runStart), static_cast<int32_t>(runStart), result);
    runStart = i + 1;
  }
  if (!splitSeen)
    HyphenateRun(word, 0, result);
  else if (word.size() >= runStart + 2)
    HyphenateRun(word.substr(runStart), static_cast<int32_t>(runStart), result);
  return result;
}

namespace {

std::mutex& DefaultHyphenatorLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<TdxHyphenator>& DefaultHyphenatorSlot() {
  static std::shared_ptr<TdxHyphenator> hyphenator = std::make_shared<TdxEmptyHyphenator>();
  return hyphenator;
}

}  // namespace

std::shared_ptr<TdxHyphenator> dxDefaultHyphenator() {
  std::lock_guard<std::mutex> guard(DefaultHyphenatorLock());
  return DefaultHyphenatorSlot();
}

void dxSetDefaultHyphenator(std::shared_ptr<TdxHyphenator> AHyphenator) {
  if (!AHyphenator) AHyphenator = std::make_shared<TdxEmptyHyphenator>();
  std::lock_guard<std::mutex> guard(DefaultHyphenatorLock());
  DefaultHyphenatorSlot() = std::move(AHyphenator);
}

bool TdxLanguageHyphenator::IsCyrillic(const String& AWord) {
  for (const Char ch : AWord) {
    if (ch >= 0x0400 && ch <= 0x052F) return true;
    if (platform::text::IsLetter(ch)) return false;
  }
  return false;
}

std::vector<int32_t> TdxLanguageHyphenator::Hyphenate(const String& AWord) {
  TdxHyphenator* hyphenator = IsCyrillic(AWord) ? FRussian.get() : FEnglish.get();
  return hyphenator != nullptr ? hyphenator->Hyphenate(AWord) : std::vector<int32_t>();
}
