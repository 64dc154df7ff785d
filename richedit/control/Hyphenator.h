#pragma once

// Hyphenation by patterns and exceptions of the Liang kind: the layout asks the document's
// hyphenation service after which characters of a word a hyphen may go.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/layout/HyphenationService.h"

class TdxHyphenator {
 public:
  // Pattern and exception files hold one entry a line, in UTF-16 little-endian; a file that does
  // not exist leaves its table empty. A duplicate entry raises "Duplicates not allowed" and keeps
  // what was loaded before it.
  TdxHyphenator() = default;
  explicit TdxHyphenator(const String& APatternsFileName, const String& AExceptionsFileName = String());
  explicit TdxHyphenator(platform::Stream* APatterns, platform::Stream* AExceptions = nullptr);
  virtual ~TdxHyphenator() = default;
  TdxHyphenator(const TdxHyphenator&) = delete;
  TdxHyphenator& operator=(const TdxHyphenator&) = delete;

  int32_t LeftHyphenMin() const { return FLeftHyphenMin; }
  void SetLeftHyphenMin(int32_t AValue) { FLeftHyphenMin = AValue; }
  int32_t RightHyphenMin() const { return FRightHyphenMin; }
  void SetRightHyphenMin(int32_t AValue) { FRightHyphenMin = AValue; }
  int32_t MaxPatternLength() const { return FMaxPatternLength; }

  void LoadPatterns(const String& AFileName);
  void LoadPatterns(platform::Stream* AStream);
  void LoadExceptions(const String& AFileName);
  void LoadExceptions(platform::Stream* AStream);
  // A pattern line such as ".hy3ph" or "4l1l"; an exception line such as "hy-phen-ation".
  void AddPattern(const String& ALine);
  void AddException(const String& ALine);

  // The 1-based indexes of the characters in front of which a hyphen may go, ascending. The
  // word is lower-cased first; every character that is not a letter splits it, and each run of
  // letters is hyphenated on its own.
  virtual std::vector<int32_t> Hyphenate(const String& AWord);

  // Files and streams larger than this are refused: a pattern file is a few hundred kilobytes.
  static constexpr int64_t MaxFileSize = 64 * 1024 * 1024;

 private:
  static std::vector<String> ReadLines(platform::Stream& AStream);
  void HyphenateRun(const String& ARun, int32_t AOffset, std::vector<int32_t>& AResult);

  std::unordered_map<String, std::vector<int32_t>> FPatternTable;
  std::unordered_map<String, std::vector<int32_t>> FExceptionTable;
  int32_t FMaxPatternLength = 0;
  int32_t FLeftHyphenMin = 2;
  int32_t FRightHyphenMin = 2;
};

// Breaks no word.
class TdxEmptyHyphenator : public TdxHyphenator {
 public:
  std::vector<int32_t> Hyphenate(const String&) override { return {}; }
};

// Words hyphenated by the patterns of their language: a word in Cyrillic letters by the Russian
// ones, any other by the English ones (the layout hands over the word alone, and a word's script
// tells its language apart between the two the program ships). A language without patterns
// breaks no word.
class TdxLanguageHyphenator : public TdxHyphenator {
 public:
  TdxLanguageHyphenator(std::shared_ptr<TdxHyphenator> AEnglish, std::shared_ptr<TdxHyphenator> ARussian)
      : FEnglish(std::move(AEnglish)), FRussian(std::move(ARussian)) {}
  std::vector<int32_t> Hyphenate(const String& AWord) override;
  // Whether a word is written in Cyrillic letters (the first letter decides).
  static bool IsCyrillic(const String& AWord);

 private:
  std::shared_ptr<TdxHyphenator> FEnglish;
  std::shared_ptr<TdxHyphenator> FRussian;
};

// A loaded hyphenator is only read while words are hyphenated, so one pattern table serves every
// document, on the UI and the formatting threads alike.
class TdxHyphenationService : public IdxHyphenationService {
 public:
  explicit TdxHyphenationService(std::shared_ptr<TdxHyphenator> AHyphenator)
      : FHyphenator(std::move(AHyphenator)) {}
  TdxHyphenator& Hyphenator() const { return *FHyphenator; }
  std::vector<int32_t> Hyphenate(const String& AWord) override { return FHyphenator->Hyphenate(AWord); }

 private:
  std::shared_ptr<TdxHyphenator> FHyphenator;
};

// The hyphenator each document server gives the documents it starts: the empty one until the
// program sets the patterns it loaded. A document keeps the hyphenator it was given. Thread-safe.
std::shared_ptr<TdxHyphenator> dxDefaultHyphenator();
void dxSetDefaultHyphenator(std::shared_ptr<TdxHyphenator> AHyphenator);
