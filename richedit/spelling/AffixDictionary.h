#pragma once

// Dictionaries whose word file carries affix flags: every entry is expanded into all its forms at
// load time, from the classes of an affix file (ISpell or the OpenOffice format), so that checking
// a word stays one lookup in the word list.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/spelling/SpellCheckerDictionary.h"
#include "richedit/spelling/SpellCheckerStrings.h"
#include "richedit/spelling/SpellCheckerSuggestions.h"

class TdxCustomAffixElement;
class TdxCustomAffixDecompressor;

// One position of a rule's condition: any character, one of a set, or none of a set.
class TdxCharValidator {
 public:
  TdxCharValidator(const String& AChars, bool AValid) : FChars(AChars), FValid(AValid) {}
  static TdxCharValidator CreateAnyChar() {
    TdxCharValidator result(String(), true);
    result.FAnyChar = true;
    return result;
  }
  bool AnyChar() const { return FAnyChar; }
  const String& Chars() const { return FChars; }
  bool Valid() const { return FValid; }
  bool Check(Char AChar) const;

 private:
  bool FAnyChar = false;
  String FChars;
  bool FValid;
};

class TdxRuleValidator {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxCharValidator& GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void Add(TdxCharValidator AValidator) { FItems.push_back(std::move(AValidator)); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TdxCharValidator> FItems;
};

class TdxAffixRule {
 public:
  explicit TdxAffixRule(TdxCustomAffixElement* AAffix) : FAffix(AAffix) {}
  virtual ~TdxAffixRule() = default;

  TdxCustomAffixElement* Affix() const { return FAffix; }
  const String& AppendString() const { return FAppendString; }
  const String& StripString() const { return FStripString; }
  bool ForceValid() const { return FForceValid; }
  const TdxRuleValidator& Validator() const { return FValidator; }

  // PrepareRule, then ParseRule; false when the rule is malformed.
  bool Parse(const String& ARule);
  // AWord is already in lower case.
  bool CanApply(const String& AWord) const;
  // The strip string comes off only when ACheckStripWord has it; the append string is added in
  // every case.
  String GetWordform(const String& AWord, const String& ACheckStripWord) const;

 protected:
  virtual bool ParseRule(const String& ARule) = 0;
  virtual void PrepareRule(const String& ARule, String& AResult) = 0;
  bool IsPrefix() const;

  TdxCustomAffixElement* FAffix;  // not owned: the element owns its rules
  String FAppendString;
  bool FForceValid = false;
  String FStripString;
  TdxRuleValidator FValidator;
};

// "conditions > -strip,append" with conditions such as "[^aeiou] y".
class TdxISpellAffixRule : public TdxAffixRule {
 public:
  using TdxAffixRule::TdxAffixRule;

 protected:
  bool ParseRule(const String& ARule) override;
  void PrepareRule(const String& ARule, String& AResult) override;
  virtual void ParseConditions(const String& AConditions);
  void ParseStripAppend(const String& AText);
};

// "strip append condition" with conditions such as "[^aeiou]y".
class TdxHunspellAffixRule : public TdxISpellAffixRule {
 public:
  using TdxISpellAffixRule::TdxISpellAffixRule;

 protected:
  bool ParseRule(const String& ARule) override;
  void ParseConditions(const String& AConditions) override;
};

// One affix class: a flag character and the rules it stands for.
class TdxCustomAffixElement {
 public:
  TdxCustomAffixElement(Char AKey, uint32_t ALangID, bool ACanCombine)
      : FCanCombine(ACanCombine), FKey(AKey), FLangID(ALangID) {}
  virtual ~TdxCustomAffixElement() = default;
  TdxCustomAffixElement(const TdxCustomAffixElement&) = delete;
  TdxCustomAffixElement& operator=(const TdxCustomAffixElement&) = delete;

  bool CanCombine() const { return FCanCombine; }
  Char Key() const { return FKey; }
  uint32_t LangID() const { return FLangID; }
  int32_t RuleCount() const { return static_cast<int32_t>(FRules.size()); }
  const TdxAffixRule& GetRule(int32_t AIndex) const { return *FRules.at(static_cast<size_t>(AIndex)); }

  virtual bool IsPrefix() const = 0;
  // The definition is lower-cased first; a malformed one is dropped. True when it was kept.
  bool AddRule(const String& ARuleDefinition);
  // Every form of AWord that a rule of this class makes, in rule order.
  void AddWordforms(const String& AWord, TdxSpellCheckerStrings& AWordforms) const;

 protected:
  virtual std::unique_ptr<TdxAffixRule> CreateRule() = 0;

 private:
  bool FCanCombine;
  Char FKey;
  uint32_t FLangID;
  std::vector<std::unique_ptr<TdxAffixRule>> FRules;
};

class TdxISpellPrefix : public TdxCustomAffixElement {
 public:
  using TdxCustomAffixElement::TdxCustomAffixElement;
  bool IsPrefix() const override { return true; }

 protected:
  std::unique_ptr<TdxAffixRule> CreateRule() override { return std::make_unique<TdxISpellAffixRule>(this); }
};
class TdxISpellSuffix : public TdxISpellPrefix {
 public:
  using TdxISpellPrefix::TdxISpellPrefix;
  bool IsPrefix() const override { return false; }
};
class TdxHunspellPrefix : public TdxCustomAffixElement {
 public:
  using TdxCustomAffixElement::TdxCustomAffixElement;
  bool IsPrefix() const override { return true; }

 protected:
  std::unique_ptr<TdxAffixRule> CreateRule() override { return std::make_unique<TdxHunspellAffixRule>(this); }
};
class TdxHunspellSuffix : public TdxHunspellPrefix {
 public:
  using TdxHunspellPrefix::TdxHunspellPrefix;
  bool IsPrefix() const override { return false; }
};

class TdxAffixList {
 public:
  TdxCustomAffixElement& Add(std::unique_ptr<TdxCustomAffixElement> AElement);
  TdxCustomAffixElement* FindForKey(Char AKey, bool AIsPrefix) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxCustomAffixElement& GetItem(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)); }

 private:
  std::vector<std::unique_ptr<TdxCustomAffixElement>> FItems;
};

class TdxAffixCompressionDictionary;

// Reads one affix file and expands word-file entries with its classes.
class TdxCustomAffixDecompressor {
 public:
  explicit TdxCustomAffixDecompressor(TdxAffixCompressionDictionary* ADictionary);
  virtual ~TdxCustomAffixDecompressor() = default;
  TdxCustomAffixDecompressor(const TdxCustomAffixDecompressor&) = delete;
  TdxCustomAffixDecompressor& operator=(const TdxCustomAffixDecompressor&) = delete;

  uint32_t CodePage() const { return FCodePage; }
  const String& Alphabet() const { return FAlphabet; }
  const TdxAffixList& Affixes() const { return FAffixes; }
  TdxAffixCompressionDictionary* Dictionary() const { return FDictionary; }

  // A file that cannot be opened raises the platform's file error.
  void LoadFromFile(const String& AFileName);
  void LoadFromStream(platform::Stream& AStream);
  // The forms of one word-file entry, the word itself first.
  const TdxSpellCheckerStrings& ExpandWord(const String& AWordDefinition);
  void PopulateWordForms(const String& AWordDefinition, TdxSpellCheckerWordList& ADictionary);

  // Cuts a "#" comment and trims blanks and control characters from both ends.
  static void PrepareLine(const String& ALine, String& AResult);

 protected:
  virtual void ReadHeader(platform::Stream& AStream, uint32_t& ACodePage, String& AAlphabet) = 0;
  virtual void ResetState() {}
  virtual void ParseLines(const TdxSpellCheckerStrings& AList);
  virtual void ParseLine(const String& ALine) = 0;
  uint32_t LangID() const;

  TdxAffixList FAffixes;
  String FAlphabet;
  uint32_t FCodePage = 0;
  TdxAffixCompressionDictionary* FDictionary;  // not owned
  std::vector<TdxCustomAffixElement*> FPrefixes;
  std::vector<TdxCustomAffixElement*> FSuffixes;
  TdxSpellCheckerStrings FWordforms;
};

enum class TdxAffixElementState : uint8_t { aesNone, aesPrefix, aesSuffix };

class TdxISpellDecompressor : public TdxCustomAffixDecompressor {
 public:
  using TdxCustomAffixDecompressor::TdxCustomAffixDecompressor;

 protected:
  void ReadHeader(platform::Stream& AStream, uint32_t& ACodePage, String& AAlphabet) override;
  void ResetState() override;
  void ParseLine(const String& ALine) override;
  virtual TdxCustomAffixElement* CreateAffix(Char AKey, bool ACanCombine, TdxAffixElementState AState);
  virtual void ParseFlagDefinition(const String& AText, Char& AKey, bool& ACanCombine);
  virtual bool IsIgnoredKeyword(const String& AKeyword);

 private:
  TdxCustomAffixElement* FCurrentAffix = nullptr;  // not owned
  TdxAffixElementState FCurrentState = TdxAffixElementState::aesNone;
};

class TdxHunspellDecompressor : public TdxCustomAffixDecompressor {
 public:
  using TdxCustomAffixDecompressor::TdxCustomAffixDecompressor;

 protected:
  void ReadHeader(platform::Stream& AStream, uint32_t& ACodePage, String& AAlphabet) override;
  void ParseLine(const String& ALine) override;
  TdxCustomAffixElement* CreateAffix(Char AKey, bool AIsPrefix);

 private:
  void ParseAffixLine(const String& ARest, bool AIsPrefix);
  void ParseReplacementLine(const String& ARest);

  Char FCurrentKey = 0;
  bool FCurrentKeyCanCombine = false;
  int32_t FRepCount = 0;
};

class TdxAffixCompressionDictionary : public TdxSpellCheckerDictionary {
 public:
  explicit TdxAffixCompressionDictionary(TdxCustomSpellChecker* ASpellChecker);
  ~TdxAffixCompressionDictionary() override;

  void Assign(const TdxCustomSpellCheckerDictionary& ASource) override;
  const String& DictionaryPath() const { return FDictionaryPath; }
  void SetDictionaryPath(const String& AValue);
  const String& GrammarPath() const { return FGrammarPath; }
  void SetGrammarPath(const String& AValue);

 protected:
  bool DoLoad() override;
  virtual std::unique_ptr<TdxCustomAffixDecompressor> CreateDecompressor() = 0;
  virtual void LoadGrammar(TdxCustomAffixDecompressor& ADecompressor);
  virtual void LoadWords(TdxSpellCheckerStrings& AStrings);
  virtual void GrammarLoaded(TdxCustomAffixDecompressor&) {}
  // Lines of the word file before the first entry.
  virtual int32_t HeaderLineCount() const { return 0; }

 private:
  String FDictionaryPath;
  String FGrammarPath;
};

class TdxISpellDictionary : public TdxAffixCompressionDictionary {
 public:
  using TdxAffixCompressionDictionary::TdxAffixCompressionDictionary;
  String GetDisplayName() override;

 protected:
  std::unique_ptr<TdxCustomAffixDecompressor> CreateDecompressor() override {
    return std::make_unique<TdxISpellDecompressor>(this);
  }
};

class TdxOpenOfficeDictionary;

// The replacement table first (each hit a dictionary word, distance 1), then every near miss.
class TdxOpenOfficeSuggestionBuilder : public TdxNearMissStrategy {
 public:
  explicit TdxOpenOfficeSuggestionBuilder(TdxOpenOfficeDictionary* ADictionary);

 protected:
  void BuildSuggestions() override;

 private:
  TdxOpenOfficeDictionary* FOpenOfficeDictionary;  // not owned
};

// An OpenOffice affix file is read in the code page of its SET line (Latin-1 without one, as
// Hunspell reads it); its REP table's hits are offered (distance 1) before the near misses.
class TdxOpenOfficeDictionary : public TdxAffixCompressionDictionary {
 public:
  explicit TdxOpenOfficeDictionary(TdxCustomSpellChecker* ASpellChecker);
  String GetDisplayName() override;
  // The replacement table of the affix file (text -> replacement), sorted by text once loaded.
  TdxSpellCheckerReplacementList& Substitutions() { return FSubstitutions; }
  std::unique_ptr<TdxSpellCheckerSuggestionBuilder> CreateSuggestionBuilder() override;

 protected:
  std::unique_ptr<TdxCustomAffixDecompressor> CreateDecompressor() override {
    return std::make_unique<TdxHunspellDecompressor>(this);
  }
  void GrammarLoaded(TdxCustomAffixDecompressor& ADecompressor) override;
  // The first line of the word file is the number of entries.
  int32_t HeaderLineCount() const override { return 1; }
  bool DoUnload() override;

 private:
  TdxSpellCheckerReplacementList FSubstitutions{true};
};
