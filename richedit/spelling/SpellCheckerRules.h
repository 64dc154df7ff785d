#pragma once

// How one word is judged: the ordered rules that excuse or ask the dictionaries for a word, and
// the string utilities that the whole spelling engine shares (capitalisation, address tests,
// code-page names of dictionary files, dictionary alphabets).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/SpellChecker.h"

enum class TdxSpellCheckerSpellingCode : uint8_t { scNoError = 0, scMisspelled = 1, scRepeatedWords = 2 };

enum class TdxCapitalizationType : uint8_t {
  ctLower = 0,
  ctCapitalized = 1,
  ctUpper = 2,
  ctMixedCapitalized = 3,
  ctMixed = 4,
};

// --- string utilities ---------------------------------------------------------------------------

TdxCapitalizationType GetCapitalizationType(const Char* AChars, int32_t ACount);
TdxCapitalizationType GetWordCapitalizationType(StringView AWord);
// Gives AWord the capitalisation of AMask, for letters of every script.
String ApplyCapitalization(TdxCapitalizationType AMask, StringView AWord);
String ApplyCapitalization(StringView AMask, StringView AWord);
// The first character in upper case, the rest in lower case.
String Capitalize(StringView AWord);
Char LowerChar(Char AChar);
Char UpperChar(Char AChar);
bool IsLetterOrDigitChar(Char AChar);
// 1-based, 0 when absent.
int32_t CharPos(Char AChar, StringView AText);
int32_t CountChar(Char AChar, StringView AText);
// Exact; false for an empty affix or one longer than the text.
bool StartsWith(StringView APrefix, StringView AText);
bool EndsWith(StringView ASuffix, StringView AText);
bool IsUrl(StringView AWord);
bool IsEmail(StringView AWord);
// The code page of a dictionary file's encoding name ("UTF-8", "KOI8-R", ...); 0 when unknown.
uint32_t GetCodePageByName(StringView AName);
// The alphabetic characters of AChars decoded in ACodePage, each once, in order of first
// appearance; ASCII letters made capital unless AKeepCase.
String BuildAlphabet(uint32_t ACodePage, std::span<const uint8_t> AChars, bool AKeepCase);
String GetDefaultAlphabet(uint32_t ACodePage, bool AKeepCase);

// --- rules --------------------------------------------------------------------------------------

class TdxSpellCheckerRule {
 public:
  explicit TdxSpellCheckerRule(IdxSpellCheckerCheckModeHelper* ATextHelper) : FTextHelper(ATextHelper) {}
  virtual ~TdxSpellCheckerRule() = default;
  TdxSpellCheckerRule(const TdxSpellCheckerRule&) = delete;
  TdxSpellCheckerRule& operator=(const TdxSpellCheckerRule&) = delete;

  // An explicit rule excuses a word; an implicit one reports a word that it does not apply to.
  virtual bool IsExplicit() const { return true; }
  virtual TdxSpellCheckerSpellingCode GetErrorCode() const { return TdxSpellCheckerSpellingCode::scNoError; }
  virtual bool CanApply(const String& AWord) = 0;

 protected:
  IdxSpellCheckerCheckModeHelper* TextHelper() const { return FTextHelper; }

 private:
  // Not owned: the spell checker empties the rules before the helper goes away.
  IdxSpellCheckerCheckModeHelper* FTextHelper;
};

class TdxSpellCheckerIgnoreUrlRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override { return IsUrl(AWord); }
};

class TdxSpellCheckerIgnoreEmailRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override { return IsEmail(AWord); }
};

class TdxSpellCheckerIgnoreUpperCaseWordsRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override;
};

class TdxSpellCheckerIgnoreMixedCaseWordsRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override;
};

class TdxSpellCheckerIgnoreWordsWithNumbersRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override;
};

class TdxSpellCheckerWordExistsRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool CanApply(const String& AWord) override;
};

// Applies while the word differs from the one before it.
class TdxSpellCheckerRepeatedWordsRule : public TdxSpellCheckerRule {
 public:
  using TdxSpellCheckerRule::TdxSpellCheckerRule;
  bool IsExplicit() const override { return false; }
  TdxSpellCheckerSpellingCode GetErrorCode() const override {
    return TdxSpellCheckerSpellingCode::scRepeatedWords;
  }
  bool CanApply(const String& AWord) override;
};

class TdxSpellCheckerRules {
 public:
  void Add(std::unique_ptr<TdxSpellCheckerRule> ARule) { FItems.push_back(std::move(ARule)); }
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpellCheckerRule& Items(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)); }
  // The code of the last judgement.
  TdxSpellCheckerSpellingCode ErrorCode() const { return FErrorCode; }

  bool IsValidExplicit(const String& AWord);
  bool IsValidImplicit(const String& AWord);
  bool IsValid(const String& AWord) { return IsValidExplicit(AWord) && IsValidImplicit(AWord); }
  TdxSpellCheckerRule* FindRule(const String& AWord);
  // The first rule of class T at AIndex or after; AIndex becomes its index.
  template <typename T>
  T* FindNextRuleByClass(int32_t& AIndex) const {
    for (int32_t i = std::max(AIndex, 0); i < Count(); ++i) {
      if (auto* rule = dynamic_cast<T*>(FItems[static_cast<size_t>(i)].get())) {
        AIndex = i;
        return rule;
      }
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<TdxSpellCheckerRule>> FItems;
  TdxSpellCheckerSpellingCode FErrorCode = TdxSpellCheckerSpellingCode::scNoError;
};
