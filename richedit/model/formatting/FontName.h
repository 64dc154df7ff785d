#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/String.h"

class TdxFontName;

// A font name as character formatting holds it; none is the empty name.
using TdxSharedFontName = std::shared_ptr<const TdxFontName>;

// An immutable font name, shared by every formatting that names the font, with its case-folded
// form and that form's hash computed once: a document of many runs under one long name keeps the
// name once and neither copies nor folds it per run. Names that differ only in letter case are
// the same font; each keeps the text it was written with, which is what the writers save.
class TdxFontName {
 public:
  // A name of its own for AText; none for the empty text. Readers that name the same font many
  // times take their names from a TdxFontNameTable instead.
  static TdxSharedFontName Create(StringView AText);

  const String& Text() const { return FText; }
  // The hash of the case-folded text: names that are the same font hash alike.
  uint32_t FoldedHash() const { return FKey->Hash; }

  // Whether A and B name the same font, letter case aside. Names from one table that are the same
  // font share their folded form, so the answer takes no look at the text; other names compare
  // their folded forms (their texts when the user locale changed between their foldings).
  static bool SameFont(const TdxFontName* A, const TdxFontName* B);
  // Whether A and B are written exactly alike; names of different texts tell so by their hashes.
  static bool SameText(const TdxFontName* A, const TdxFontName* B);
  // Whether AName is written exactly as AText (none is the empty text).
  static bool HasText(const TdxFontName* AName, StringView AText);
  static const String& TextOf(const TdxFontName* AName);

  // The folded form: shared by the names of one table that differ only in letter case.
  struct TFolded {
    String Text;
    uint32_t Hash = 0;              // the formatting caches' hash
    size_t Strong = 0;              // a wider one, so that different fonts seldom need their texts compared
    uint64_t LocaleGeneration = 0;  // the user locale the text was folded under
  };

  TdxFontName(String AText, std::shared_ptr<const TFolded> AFolded);

  static std::shared_ptr<const TFolded> Fold(StringView AText);

 private:
  String FText;
  size_t FTextHash;
  std::shared_ptr<const TFolded> FKey;  // never none
};

// One shared name per distinct text and one folded form per font, for a reader's font table,
// style sheet or CSS: the runs it formats then hold the table's names and compare them by identity.
class TdxFontNameTable {
 public:
  // The table's name for AText; none for the empty text.
  TdxSharedFontName Get(StringView AText);

 private:
  std::unordered_map<String, TdxSharedFontName> FNames;
  std::unordered_map<String, std::shared_ptr<const TdxFontName::TFolded>> FFolded;
};
