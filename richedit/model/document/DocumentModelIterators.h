#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxSimplePieceTable;
class TdxVisibleTextFilterBase;

// The character classes of the word steps, shared by the control, the commands and the HTML
// writer. Membership is a plain search: order and the repeats in WordsDelimiters change nothing.
namespace dxDocumentModelIterators {
// Spaces that belong to the gap after a word.
inline constexpr std::u16string_view Spaces = u"\u0020\u00A0\u2002\u2003\u2005";
// Page, line and column breaks, the section and paragraph marks and the tab: each a unit alone.
inline constexpr std::u16string_view SpecialSymbols = u"\u000C\u000B\u000E\u001D\u000D\u0009";
inline constexpr std::u16string_view WordsDelimiters =
    u".,!\u0040#$%^&*()-\u2014\u2013\u001F_=+[]{}\\|;:'\"<>/?`~"
    u"\u2122\u00A9\u00AE\u2026\u201C\u2018\u201D\u201C\u2018\u201D\u2019";
// Everything that is not part of a word for the editor's word steps.
inline constexpr std::u16string_view NonWordsSymbols =
    u"\u0020\u00A0\u2002\u2003\u2005"
    u"\u000C\u000B\u000E\u001D\u000D\u0009"
    u".,!\u0040#$%^&*()-\u2014\u2013\u001F_=+[]{}\\|;:'\"<>/?`~"
    u"\u2122\u00A9\u00AE\u2026\u201C\u2018\u201D\u201C\u2018\u201D\u2019";
// What ends a word for the spell checker.
inline constexpr std::u16string_view WordsSeparators =
    u"\u0020\u0009\u000A\u000D()[]{}<>/\\\uFFFC\u00A0\u2002\u2003\u2005\u000B\u000E\u001D\u000C";

inline bool InCharacterSet(std::u16string_view ASet, Char AChar) {
  return ASet.find(AChar) != std::u16string_view::npos;
}
}  // namespace dxDocumentModelIterators

// Moves a model position through one piece table by a unit. An iterator is made for one
// operation: it reads the piece table as it is and must not be kept across edits.
class TdxPieceTableIterator {
 public:
  explicit TdxPieceTableIterator(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxPieceTableIterator() = default;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  // A moved copy; the argument is never changed, and the ends of the document stop the move.
  virtual TdxDocumentModelPosition MoveBack(const TdxDocumentModelPosition& APos);
  virtual TdxDocumentModelPosition MoveForward(const TdxDocumentModelPosition& APos);
  virtual bool IsStartOfDocument(const TdxDocumentModelPosition& APos) const;
  virtual bool IsEndOfDocument(const TdxDocumentModelPosition& APos) const;
  // Whether the position stands at the start of a unit.
  virtual bool IsNewElement(const TdxDocumentModelPosition& APos);

  // All five fields equal (the position's own equality compares log positions only).
  static bool SamePosition(const TdxDocumentModelPosition& A, const TdxDocumentModelPosition& B);

 protected:
  virtual void MoveBackCore(TdxDocumentModelPosition& APos) = 0;
  virtual void MoveForwardCore(TdxDocumentModelPosition& APos) = 0;
  // Brings the paragraph, run and run start in line with the log position.
  void UpdatePositionByLogPosition(TdxDocumentModelPosition& APos) const;

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
};

class TdxCharactersDocumentModelIterator : public TdxPieceTableIterator {
 public:
  using TdxPieceTableIterator::TdxPieceTableIterator;

 protected:
  virtual void StepForward(TdxDocumentModelPosition& APos) { APos.SetLogPosition(APos.LogPosition() + 1); }
  virtual void StepBackward(TdxDocumentModelPosition& APos) { APos.SetLogPosition(APos.LogPosition() - 1); }
  void MoveBackCore(TdxDocumentModelPosition& APos) override;
  void MoveForwardCore(TdxDocumentModelPosition& APos) override;
};

// Characters of the visible text that never step onto a field mark: a position on a mark stays,
// and a step that would reach one stays where it was.
class TdxVisibleCharactersStopAtFieldsDocumentModelIterator : public TdxCharactersDocumentModelIterator {
 public:
  explicit TdxVisibleCharactersStopAtFieldsDocumentModelIterator(TdxSimplePieceTable* APieceTable);
  bool IsFieldRun(const TdxDocumentModelPosition& APos) const;

 protected:
  void StepForward(TdxDocumentModelPosition& APos) override;
  void StepBackward(TdxDocumentModelPosition& APos) override;

 private:
  void Step(TdxDocumentModelPosition& APos, int32_t ADelta);

  const TdxVisibleTextFilterBase* Filter;  // the piece table's; not owned
};

class TdxParagraphsDocumentModelIterator : public TdxPieceTableIterator {
 public:
  using TdxPieceTableIterator::TdxPieceTableIterator;

 protected:
  void MoveBackCore(TdxDocumentModelPosition& APos) override;
  void MoveForwardCore(TdxDocumentModelPosition& APos) override;
};

using TdxCharPredicate = std::function<bool(Char)>;

class TdxWordsDocumentModelIteratorBase : public TdxPieceTableIterator {
 public:
  using TdxPieceTableIterator::TdxPieceTableIterator;

  // The character at the position; a position at or past the document end reads the last
  // character of its run.
  Char GetCharacter(const TdxDocumentModelPosition& APos);

 protected:
  virtual void SkipForward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                           const TdxCharPredicate& APredicate);
  virtual void SkipBackward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                            const TdxCharPredicate& APredicate);

  int32_t CachedRunIndex = -1;

 private:
  // Where the cached run's text starts in the text buffer and how long it is: a character is read
  // from the buffer, never a copy of a run that may hold a whole page of millions of characters.
  int32_t FCachedRunStart = 0;
  int32_t FCachedRunLength = 0;
};

// Words as the editor's word commands see them: a word with its trailing spaces, a group of
// punctuation with its trailing spaces, or one special character (tab, breaks, marks).
class TdxWordsDocumentModelIterator : public TdxWordsDocumentModelIteratorBase {
 public:
  using TdxWordsDocumentModelIteratorBase::TdxWordsDocumentModelIteratorBase;

  static bool IsSpace(Char AChar);
  static bool IsSpecialSymbol(Char AChar);
  static bool IsWordsDelimiter(Char AChar);
  static bool IsNotNonWordsSymbols(Char AChar);
  bool IsAtWord(const TdxDocumentModelPosition& APos);
  bool IsInsideWord(const TdxDocumentModelPosition& APos);

 protected:
  void MoveForwardCore(TdxDocumentModelPosition& APos) override;
  void MoveBackCore(TdxDocumentModelPosition& APos) override;
};

// The same over the visible text: the characters of hidden runs belong to no unit.
class TdxVisibleWordsIterator : public TdxWordsDocumentModelIterator {
 public:
  explicit TdxVisibleWordsIterator(TdxSimplePieceTable* APieceTable);

 protected:
  void SkipForward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                   const TdxCharPredicate& APredicate) override;
  void SkipBackward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                    const TdxCharPredicate& APredicate) override;

 private:
  const TdxVisibleTextFilterBase* Filter;  // the piece table's; not owned
};

// Words as the spell checker sees them: letters and digits, joined across one character that is
// no separator (don't, e.g., 3.14). Hidden runs are stepped over.
class TdxSpellCheckerWordIterator : public TdxPieceTableIterator {
 public:
  explicit TdxSpellCheckerWordIterator(TdxSimplePieceTable* APieceTable);

  // The character at the position, read in its run.
  Char GetCharacter(const TdxDocumentModelPosition& APos);
  static bool IsWordsSeparators(Char AChar);
  static bool IsNotWordsSeparators(Char AChar) { return !IsWordsSeparators(AChar); }
  static bool IsLetterOrDigit(Char AChar);
  static bool IsNotLetterOrDigit(Char AChar) { return !IsLetterOrDigit(AChar); }

  void MoveToNextChar(TdxDocumentModelPosition& APos);
  void MoveToPrevChar(TdxDocumentModelPosition& APos);
  void SkipForward(TdxDocumentModelPosition& APos, const TdxCharPredicate& APredicate);
  void SkipBackward(TdxDocumentModelPosition& APos, const TdxCharPredicate& APredicate);
  TdxDocumentModelPosition MoveToWordStart(const TdxDocumentModelPosition& APos,
                                           bool ASkipNotLetterOrDigitChar);
  TdxDocumentModelPosition MoveToWordEnd(const TdxDocumentModelPosition& APos);
  void MoveToWordEndCore(TdxDocumentModelPosition& APos, bool AWordWithDots);
  void MoveToWordStartCore(TdxDocumentModelPosition& APos);
  void MoveToNextWordEnd(TdxDocumentModelPosition& APos);
  void MoveToPrevWordStart(TdxDocumentModelPosition& APos);

 protected:
  // To the end of the current or next word; no move when no word follows.
  void MoveForwardCore(TdxDocumentModelPosition& APos) override;
  // To the end of the previous word.
  void MoveBackCore(TdxDocumentModelPosition& APos) override;

  int32_t CachedRunIndex = -1;

 private:
  bool MoveToNextRun(TdxDocumentModelPosition& APos, int32_t ARunStartPos) const;
  void MoveToPrevRun(TdxDocumentModelPosition& APos, int32_t ARunEndPos) const;
  void SkipInvisibleForward(TdxDocumentModelPosition& APos);
  void SkipInvisibleBackward(TdxDocumentModelPosition& APos);
  bool IsRunVisible(int32_t ARunIndex) const;

  const TdxVisibleTextFilterBase* Filter;  // the piece table's; not owned
  int32_t FCachedRunStart = 0;             // as the words iterator's
  int32_t FCachedRunLength = 0;
};
