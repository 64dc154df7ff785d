#pragma once

// Where the sentence around a document position starts and ends, for the spelling rules that
// work on sentences: full stops, question and exclamation marks followed by a space end one,
// three dots end one only before a capital, a single letter with a dot is an abbreviation, and
// paragraph marks, breaks and inline objects end a sentence whatever comes before them.

#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxSentencePositionCalculator {
 public:
  // AWordIterator: not owned; the calculator serves one request.
  explicit TdxSentencePositionCalculator(TdxSpellCheckerWordIterator* AWordIterator)
      : FWordIterator(AWordIterator) {}

  TdxDocumentModelPosition GetSentenceStartPosition(const TdxDocumentModelPosition& APos);
  // Just after the punctuation that ends the sentence holding APos, or the document end.
  TdxDocumentModelPosition GetSentenceEndPosition(const TdxDocumentModelPosition& APos);

  static bool IsSpace(Char AChar) { return AChar == u' ' || AChar == 0x00A0; }
  static bool IsDot(Char AChar) { return AChar == u'.'; }
  static bool IsSimpleSentenceSeparator(Char AChar);
  static bool IsSpecialSentenceSeparator(Char AChar);
  static bool IsSentenceSeparator(Char AChar) {
    return IsSimpleSentenceSeparator(AChar) || IsSpecialSentenceSeparator(AChar);
  }
  static bool IsNotWordSymbolAndNotSentenceSeparator(Char AChar);
  static bool IsUpperCase(Char AChar);

 private:
  TdxDocumentModelPosition GetSentenceStartPositionCore(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition GetSentenceEndPositionCore(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindSentenceStart(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition ProcessPunctuation(const TdxDocumentModelPosition& AStart,
                                              const TdxDocumentModelPosition& AFinish);
  TdxDocumentModelPosition FindAbbreviation(const TdxDocumentModelPosition& AStart,
                                            const TdxDocumentModelPosition& AFinish);
  TdxDocumentModelPosition FindThreeDotsWithSpace(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindSentenceSeparatorAfterThreeDotsWithSpace(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindPunctuationAfterThreeDotsWithSpace(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindSentenceSeparatorWithSpace(const TdxDocumentModelPosition& APos);
  bool SkipThreeDots(TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindLetterOrDigitPosition(const TdxDocumentModelPosition& APos);
  TdxDocumentModelPosition FindPrevLetterOrDigitPosition(const TdxDocumentModelPosition& APos);
  bool PrevCharIsLetter(const TdxDocumentModelPosition& APos);
  bool NextCharIsDot(const TdxDocumentModelPosition& APos);
  Char GetCharacter(const TdxDocumentModelPosition& APos) { return FWordIterator->GetCharacter(APos); }
  bool IsStartOfDocument(const TdxDocumentModelPosition& APos) const {
    return FWordIterator->IsStartOfDocument(APos);
  }
  bool IsEndOfDocument(const TdxDocumentModelPosition& APos) const {
    return FWordIterator->IsEndOfDocument(APos);
  }
  bool IsLetter(Char AChar) const;

  TdxSpellCheckerWordIterator* FWordIterator;  // not owned
};
