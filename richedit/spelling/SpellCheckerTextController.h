#pragma once

#include "platform/core/String.h"
#include "richedit/model/editing/SpellChecker.h"

// The words and sentences of one plain string, as the check modes walk them. Positions are
// 0-based offsets; the walk itself works on 1-based indexes, and an index outside the text reads
// the terminating zero.
class TdxSpellCheckerTextController : public TdxSpellCheckCustomSimpleTextController,
                                      public IdxSpellCheckerMeaningfulCharacters {
 public:
  explicit TdxSpellCheckerTextController(const String& AText);

  const String& Delimiters() const { return FDelimiters; }
  const String& MeaningfulCharacters() const { return FMeaningfulCharacters; }
  const String& UrlDelimiters() const { return FUrlDelimiters; }

  bool GetNextWord(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  TdxSpellCheckerPositionPtr GetSentenceFinishPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetSentenceStartPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetWordFinishPosition(const TdxSpellCheckerPositionPtr& APos) override;
  TdxSpellCheckerPositionPtr GetWordStartPosition(const TdxSpellCheckerPositionPtr& APos) override;
  void UpdateMeaningfulCharacters(const String& AValue) override { FMeaningfulCharacters = AValue; }

 private:
  Char At(int64_t AIndex) const;
  bool IsDelimiter(Char AChar) const { return FDelimiters.find(AChar) != String::npos; }
  bool IsUrlDelimiter(Char AChar) const { return FUrlDelimiters.find(AChar) != String::npos; }
  bool IsMeaningful(Char AChar) const { return FMeaningfulCharacters.find(AChar) != String::npos; }
  bool IsWordChar(Char AChar) const;
  // Finds the word at or after AIndex: its first index and its length (0 when none).
  void SearchWord(int64_t AIndex, int64_t& AWordStart, int64_t& ALength) const;
  TdxSpellCheckerPositionPtr WordBound(const TdxSpellCheckerPositionPtr& APos, int32_t AStep) const;

  String FDelimiters;
  String FMeaningfulCharacters;
  String FUrlDelimiters;
};

bool IsSpellingWhiteSpace(Char AChar);
