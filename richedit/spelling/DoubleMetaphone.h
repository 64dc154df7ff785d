#pragma once

// The published Double Metaphone phonetic coder, for upper-case words of at most 250 characters.

#include <cstdint>
#include <initializer_list>

#include "platform/core/String.h"

class TdxDoubleMetaphone {
 public:
  static constexpr int32_t MaxWordLength = 250;
  static constexpr int32_t MaxCodeLength = 4;

  // Codes AWord, which must already be upper case; only its first 250 characters count.
  void DoubleMetaphone(const Char* AWord, int32_t ALength);
  void DoubleMetaphone(StringView AWord) {
    DoubleMetaphone(AWord.data(), static_cast<int32_t>(AWord.size()));
  }
  String Primary() const { return String(FPrimary, static_cast<size_t>(FPrimaryLen)); }
  String Alternate() const { return String(FAlternate, static_cast<size_t>(FAlternateLen)); }
  // Low 32 bits: the code characters, four bits each, the first lowest; high 32 bits: how many
  // were packed. A character outside the code alphabet makes the low bits 0 and the high bits its
  // position.
  uint64_t PrimaryKey() const { return PackKey(FPrimary, FPrimaryLen); }
  uint64_t AlternateKey() const { return PackKey(FAlternate, FAlternateLen); }

  static uint64_t PackKey(const Char* ACode, int32_t ALength);

 private:
  void Add(const char* AMain) { Add(AMain, AMain); }
  void Add(const char* AMain, const char* AAlternate);
  Char GetAt(int32_t AIndex) const;
  bool IsVowel(int32_t AIndex) const;
  bool IsSlavoGermanic();
  // Whether one of AList (strings of ALength characters) stands at AStart; never before the word.
  bool StringAt(int32_t AStart, int32_t ALength, std::initializer_list<const char*> AList) const;
  void CodeC();
  void CodeG();
  void CodeJ();
  void CodeS();
  void CodeW();

  bool FIsSlavoGermanic = false;
  bool FIsSlavoGermanicReady = false;
  int32_t FLast = 0;
  int32_t FLength = 0;
  Char FPrimary[MaxCodeLength] = {};
  int32_t FPrimaryLen = 0;
  Char FAlternate[MaxCodeLength] = {};
  int32_t FAlternateLen = 0;
  // The word, five spaces, then zero.
  Char FValue[256] = {};
  int32_t Current = 0;
};
