/*
 * Turns a word into two phonetic codes, a main and an alternate one, so that words that sound
 * alike can be matched. DoubleMetaphone copies the word into a padded buffer, resets the state and
 * walks it from left to right, handing C, G, J, S and W to their own methods. The rules look
 * around Current with GetAt, StringAt and IsVowel, append with Add and move Current past the
 * letters they used. A branch that left Current in place would loop for ever. Rules match capital
 * letters, so the word must arrive in upper case. PackKey turns a finished code into a number.
 */
#include "richedit/spelling/DoubleMetaphone.h"

#include <algorithm>

// The two codes grow separately and may differ in length: an empty string leaves its side
// unchanged, as in Add("", "S"). What does not fit in MaxCodeLength is dropped, so a two-letter
// sound can be cut after its first letter.
void TdxDoubleMetaphone::Add(const char* AMain, const char* AAlternate) {
  for (const char* c = AMain; *c != 0 && FPrimaryLen < MaxCodeLength; ++c)
    FPrimary[FPrimaryLen++] = static_cast<Char>(*c);
  for (const char* c = AAlternate; *c != 0 && FAlternateLen < MaxCodeLength; ++c)
    FAlternate[FAlternateLen++] = static_cast<Char>(*c);
}

// Indexes from FLength to FLength + 4 read the padding spaces; anything outside the buffer reads
// as 0, so rules may look ahead or back without checking bounds.
Char TdxDoubleMetaphone::GetAt(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FLength + 5) return 0;
  return FValue[AIndex];
}

// Y counts as a vowel; the padding and positions before the word do not.
bool TdxDoubleMetaphone::IsVowel(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FLength) return false;
  switch (FValue[AIndex]) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
    case u'Y':
      return true;
    default:
      return false;
  }
}

// Worked out at the first request and kept for the rest of the word. The view stops at FLength, so
// the padding takes no part.
bool TdxDoubleMetaphone::IsSlavoGermanic() {
  if (!FIsSlavoGermanicReady) {
    const StringView word(FValue, static_cast<size_t>(FLength));
    FIsSlavoGermanic = word.find(u'W') != StringView::npos || word.find(u'K') != StringView::npos ||
                       word.find(u"CZ") != StringView::npos || word.find(u"WITZ") != StringView::npos;
    FIsSlavoGermanicReady = true;
  }
  return FIsSlavoGermanic;
}

bool TdxDoubleMetaphone::StringAt(int32_t AStart, int32_t ALength,
                                  std::initializer_list<const char*> AList) const {
  // A start before the word is a plain mismatch, which lets rules test Current - 2 or Current - 4
  // near the beginning. The range may run into the five padding spaces, so a candidate that ends
  // in a space can match the end of the word.
  if (AStart < 0 || AStart + ALength > FLength + 5) return false;
  for (const char* candidate : AList) {
    bool same = true;
    // Exactly ALength characters are compared, so ALength must equal the length of the candidates
    // in the list.
    for (int32_t i = 0; i < ALength && same; ++i)
      same = FValue[AStart + i] == static_cast<Char>(static_cast<unsigned char>(candidate[i]));
    if (same) return true;
  }
  return false;
}

// The upper 32 bits hold the length, the lower 32 bits four bits per character, first character
// lowest, which leaves room for eight characters. For "KN", K is 4 and N is 9, so the low half is
// 0x94 and the high half is 2.
uint64_t TdxDoubleMetaphone::PackKey(const Char* ACode, int32_t ALength) {
  // A character's number is its place here plus one, from 1 to 15, so it fits four bits and 0
  // means no character. Reordering the string changes the keys.
  static constexpr char16_t kOrder[] = u"SAPKXJTFNLH MR0";
  uint32_t bits = 0;
  for (int32_t i = 0; i < ALength; ++i) {
    const char16_t* found = std::find(std::begin(kOrder), std::end(kOrder) - 1, ACode[i]);
    // A character outside the table yields its index in the high half and an empty low half. For
    // an index above 0 this equals no key of a valid code, whose low half is never 0.
    if (found == std::end(kOrder) - 1) return static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32;
    bits |= static_cast<uint32_t>(found - std::begin(kOrder) + 1) << (4 * i);
  }
  return (static_cast<uint64_t>(static_cast<uint32_t>(ALength)) << 32) | bits;
}

// The first matching case wins, so the narrow spellings must stay ahead of the general CH, CC and
// single C cases.
void TdxDoubleMetaphone::CodeC() {
  // Various Germanic forms.
  if (Current > 1 && !IsVowel(Current - 2) && StringAt(Current - 1, 3, {"ACH"}) &&
      GetAt(Current + 2) != u'I' &&
      (GetAt(Current + 2) != u'E' || StringAt(Current - 2, 6, {"BACHER", "MACHER"}))) {
    // BACHER arrives here with Current at 2: B is no vowel, ACH starts at 1, and the E after CH is
    // allowed because the whole name matches.
    Add("K");
    Current += 2;
    return;
  }
  if (Current == 0 && StringAt(Current, 6, {"CAESAR"})) {
    Add("S");
    Current += 2;
    return;
  }
  if (StringAt(Current, 4, {"CHIA"})) {
    Add("K");
    Current += 2;
    return;
  }
  if (StringAt(Current, 2, {"CH"})) {
    if (Current > 0 && StringAt(Current, 4, {"CHAE"})) {
      Add("K", "X");
      Current += 2;
      return;
    }
    // Greek roots.
    if (Current == 0 &&
        (StringAt(Current + 1, 5, {"HARAC", "HARIS"}) ||
         StringAt(Current + 1, 3, {"HOR", "HYM", "HIA", "HEM"})) &&
        !StringAt(0, 5, {"CHORE"})) {
      // CHORUS gets K through HOR, while CHORE is excluded and falls through to the X below.
      Add("K");
      Current += 2;
      return;
    }
    // The space in the last list also matches the padding, so a CH that ends the word after A, O,
    // U or E is hard: LOCH gives K.
    if (StringAt(0, 4, {"VAN ", "VON "}) || StringAt(0, 3, {"SCH"}) ||
        StringAt(Current - 2, 6, {"ORCHES", "ARCHIT", "ORCHID"}) || StringAt(Current + 2, 1, {"T", "S"}) ||
        ((StringAt(Current - 1, 1, {"A", "O", "U", "E"}) || Current == 0) &&
         StringAt(Current + 2, 1, {"L", "R", "N", "M", "B", "H", "F", "V", "W", " "}))) {
      Add("K");
    } else if (Current > 0) {
      if (StringAt(0, 2, {"MC"}))
        Add("K");
      else
        Add("X", "K");
    } else {
      Add("X");
    }
    Current += 2;
    return;
  }
  if (StringAt(Current, 2, {"CZ"}) && !StringAt(Current - 2, 4, {"WICZ"})) {
    Add("S", "X");
    Current += 2;
    return;
  }
  if (StringAt(Current + 1, 3, {"CIA"})) {
    Add("X");
    Current += 3;
    return;
  }
  // A double C, but not as in McClellan.
  if (StringAt(Current, 2, {"CC"}) && !(Current == 1 && GetAt(0) == u'M')) {
    // ACCIDENT and SUCCEED sound both letters and give KS, while BACCI gives X. BACCHUS is kept
    // out by HU and takes the plain K below.
    if (StringAt(Current + 2, 1, {"I", "E", "H"}) && !StringAt(Current + 2, 2, {"HU"})) {
      if ((Current == 1 && GetAt(Current - 1) == u'A') || StringAt(Current - 1, 5, {"UCCEE", "UCCES"}))
        Add("KS");
      else
        Add("X");
      Current += 3;
      return;
    }
    Add("K");
    Current += 2;
    return;
  }
  if (StringAt(Current, 2, {"CK", "CG", "CQ"})) {
    Add("K");
    Current += 2;
    return;
  }
  if (StringAt(Current, 2, {"CI", "CE", "CY"})) {
    if (StringAt(Current, 3, {"CIO", "CIE", "CIA"}))
      Add("S", "X");
    else
      Add("S");
    Current += 2;
    return;
  }
  Add("K");
  if (StringAt(Current + 1, 2, {" C", " Q", " G"}))
    Current += 3;
  else if (StringAt(Current + 1, 1, {"C", "K", "Q"}) && !StringAt(Current + 1, 2, {"CE", "CI"}))
    Current += 2;
  else
    Current += 1;
}

void TdxDoubleMetaphone::CodeG() {
  if (GetAt(Current + 1) == u'H') {
    if (Current > 0 && !IsVowel(Current - 1)) {
      Add("K");
      Current += 2;
      return;
    }
    if (Current == 0) {
      Add(GetAt(Current + 2) == u'I' ? "J" : "K");
      Current += 2;
      return;
    }
    // Parker's rule, as in hugh, bough and broughton.
    if ((Current > 1 && StringAt(Current - 2, 1, {"B", "H", "D"})) ||
        (Current > 2 && StringAt(Current - 3, 1, {"B", "H", "D"})) ||
        (Current > 3 && StringAt(Current - 4, 1, {"B", "H"}))) {
      // Nothing is added, so GH is silent: in BROUGHTON the G stands at 4 and the B four places
      // before it.
      Current += 2;
      return;
    }
    // LAUGH gives F, since U precedes the G and L stands three places back. After I, as in NIGHT,
    // neither branch adds anything.
    if (Current > 2 && GetAt(Current - 1) == u'U' && StringAt(Current - 3, 1, {"C", "G", "L", "R", "T"}))
      Add("F");
    else if (Current > 0 && GetAt(Current - 1) != u'I')
      Add("K");
    Current += 2;
    return;
  }
  // IGNITE keeps KN as its main code, SIGN has N as the main code and KN as the alternate, and a
  // Slavo-Germanic word gets KN in both.
  if (GetAt(Current + 1) == u'N') {
    if (Current == 1 && IsVowel(0) && !IsSlavoGermanic())
      Add("KN", "N");
    else if (!StringAt(Current + 2, 2, {"EY"}) && GetAt(Current + 1) != u'Y' && !IsSlavoGermanic())
      Add("N", "KN");
    else
      Add("KN");
    Current += 2;
    return;
  }
  if (StringAt(Current + 1, 2, {"LI"}) && !IsSlavoGermanic()) {
    Add("KL", "L");
    Current += 2;
    return;
  }
  if (Current == 0 &&
      (GetAt(Current + 1) == u'Y' ||
       StringAt(Current + 1, 2, {"ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER"}))) {
    Add("K", "J");
    Current += 2;
    return;
  }
  // ROGER gives K with J as the alternate. DANGER is excluded here and reaches the next case,
  // where J becomes the main code.
  if ((StringAt(Current + 1, 2, {"ER"}) || GetAt(Current + 1) == u'Y') &&
      !StringAt(0, 6, {"DANGER", "RANGER", "MANGER"}) && !StringAt(Current - 1, 1, {"E", "I"}) &&
      !StringAt(Current - 1, 3, {"RGY", "OGY"})) {
    Add("K", "J");
    Current += 2;
    return;
  }
  if (StringAt(Current + 1, 1, {"E", "I", "Y"}) || StringAt(Current - 1, 4, {"AGGI", "OGGI"})) {
    // GET is hard because of ET. "IER " needs the space after it, so it matches at the end of a
    // word, as in ROGIER, and not inside a longer one.
    if (StringAt(0, 4, {"VAN ", "VON "}) || StringAt(0, 3, {"SCH"}) || StringAt(Current + 1, 2, {"ET"}))
      Add("K");
    else if (StringAt(Current + 1, 4, {"IER "}))
      Add("J");
    else
      Add("J", "K");
    Current += 2;
    return;
  }
  Current += GetAt(Current + 1) == u'G' ? 2 : 1;
  Add("K");
}

void TdxDoubleMetaphone::CodeJ() {
  if (StringAt(Current, 4, {"JOSE"}) || StringAt(0, 4, {"SAN "})) {
    // JOSE standing alone gives H, as does a J in a name that begins with SAN; JOSEPH gives J with
    // H as the alternate.
    if ((Current == 0 && GetAt(Current + 4) == u' ') || StringAt(0, 4, {"SAN "}))
      Add("H");
    else
      Add("J", "H");
    Current += 1;
    return;
  }
  // The branches run from the most specific to the least. When none fits, as for a J before T or
  // after S, nothing is added, yet the position still moves on below.
  if (Current == 0 && !StringAt(Current, 4, {"JOSE"}))
    Add("J", "A");
  else if (IsVowel(Current - 1) && !IsSlavoGermanic() &&
           (GetAt(Current + 1) == u'A' || GetAt(Current + 1) == u'O'))
    Add("J", "H");
  else if (Current == FLast)
    Add("J", " ");
  else if (!StringAt(Current + 1, 1, {"L", "T", "K", "S", "N", "M", "B", "Z"}) &&
           !StringAt(Current - 1, 1, {"S", "K", "L"}))
    Add("J");
  Current += GetAt(Current + 1) == u'J' ? 2 : 1;
}

void TdxDoubleMetaphone::CodeS() {
  // The S in ISL and YSL is silent, as in ISLAND, so it is passed without a code.
  if (StringAt(Current - 1, 3, {"ISL", "YSL"})) {
    Current += 1;
    return;
  }
  if (Current == 0 && StringAt(Current, 5, {"SUGAR"})) {
    Add("X", "S");
    Current += 1;
    return;
  }
  if (StringAt(Current, 2, {"SH"})) {
    if (StringAt(Current + 1, 4, {"HEIM", "HOEK", "HOLM", "HOLZ"}))
      Add("S");
    else
      Add("X");
    Current += 2;
    return;
  }
  if (StringAt(Current, 3, {"SIO", "SIA"}) || StringAt(Current, 4, {"SIAN"})) {
    if (!IsSlavoGermanic())
      Add("S", "X");
    else
      Add("S");
    Current += 3;
    return;
  }
  // The alternate X lets SMITH meet SCHMIDT, whose main code begins with X. In SZ the Z is passed
  // with the S, so it is not coded again.
  if ((Current == 0 && StringAt(Current + 1, 1, {"M", "N", "L", "W"})) || StringAt(Current + 1, 1, {"Z"})) {
    Add("S", "X");
    Current += StringAt(Current + 1, 1, {"Z"}) ? 2 : 1;
    return;
  }
  if (StringAt(Current, 2, {"SC"})) {
    // Schlesinger's rule.
    if (GetAt(Current + 2) == u'H') {
      // SCHOONER gives SK, SCHERMERHORN gives X with SK as the alternate, and SCHMIDT goes to the
      // branch for an initial SCH before a consonant.
      if (StringAt(Current + 3, 2, {"OO", "ER", "EN", "UY", "ED", "EM"})) {
        if (StringAt(Current + 3, 2, {"ER", "EN"}))
          Add("X", "SK");
        else
          Add("SK");
      } else if (Current == 0 && !IsVowel(3) && GetAt(3) != u'W') {
        Add("X", "S");
      } else {
        Add("X");
      }
      Current += 3;
      return;
    }
    if (StringAt(Current + 2, 1, {"I", "E", "Y"}))
      Add("S");
    else
      Add("SK");
    Current += 3;
    return;
  }
  // A final S after AI or OI, as in ARTOIS, is silent in the main code and kept in the alternate.
  if (Current == FLast && StringAt(Current - 2, 2, {"AI", "OI"}))
    Add("", "S");
  else
    Add("S");
  Current += StringAt(Current + 1, 1, {"S", "Z"}) ? 2 : 1;
}

void TdxDoubleMetaphone::CodeW() {
  if (StringAt(Current, 2, {"WR"})) {
    Add("R");
    Current += 2;
    return;
  }
  // There is no return here on purpose: the tests below still run, so a word that begins with WITZ
  // gets the code of its W and then TS or FX. An initial W before a vowel counts as a vowel, with
  // F as the alternate.
  if (Current == 0 && (IsVowel(Current + 1) || StringAt(Current, 2, {"WH"}))) {
    if (IsVowel(Current + 1))
      Add("A", "F");
    else
      Add("A");
  }
  if ((Current == FLast && IsVowel(Current - 1)) ||
      StringAt(Current - 1, 5, {"EWSKI", "EWSKY", "OWSKI", "OWSKY"}) || StringAt(0, 3, {"SCH"})) {
    Add("", "F");
    Current += 1;
    return;
  }
  if (StringAt(Current, 4, {"WICZ", "WITZ"})) {
    Add("TS", "FX");
    Current += 4;
    return;
  }
  Current += 1;
}

// One object can code many words in turn, but each call overwrites its buffer and codes, so
// concurrent calls on the same object need a lock. A longer word is cut to MaxWordLength, and a
// negative length counts as 0.
void TdxDoubleMetaphone::DoubleMetaphone(const Char* AWord, int32_t ALength) {
  FLength = std::clamp(ALength, 0, MaxWordLength);
  std::copy(AWord, AWord + FLength, FValue);
  // The five spaces serve the look-ahead of the rules and mark the end of the word for those that
  // test for a space. FValue must therefore have room for MaxWordLength + 6 characters.
  std::fill(FValue + FLength, FValue + FLength + 5, u' ');
  FValue[FLength + 5] = 0;
  FLast = FLength - 1;
  FPrimaryLen = 0;
  FAlternateLen = 0;
  FIsSlavoGermanicReady = false;
  Current = 0;
  // Leaving after the resets means an empty word yields two empty codes and not those of the
  // previous word.
  if (FLength < 1) return;
  // Silent first letters.
  if (StringAt(0, 2, {"GN", "KN", "PN", "WR", "PS"})) Current += 1;
  // An initial X sounds as S, as in Xavier.
  if (GetAt(0) == u'X') {
    Add("S");
    Current += 1;
  }
  // The walk goes on while either code has room, since one may fill before the other.
  while ((FPrimaryLen < MaxCodeLength || FAlternateLen < MaxCodeLength) && Current < FLength) {
    const Char c = GetAt(Current);
    switch (c) {
      case u'A':
      case u'E':
      case u'I':
      case u'O':
      case u'U':
      case u'Y':
        // A vowel counts at position 0 alone; later ones are passed without a code.
        if (Current == 0) Add("A");
        Current += 1;
        break;
      case u'B':
        Add("P");
        Current += GetAt(Current + 1) == u'B' ? 2 : 1;
        break;
      case u'\u00C7':
        Add("S");
        Current += 1;
        break;
      case u'C':
        CodeC();
        break;
      case u'D':
        if (StringAt(Current, 2, {"DG"})) {
          // EDGE gives J, and the step of 3 takes the vowel along; EDGAR gives TK.
          if (StringAt(Current + 2, 1, {"I", "E", "Y"})) {
            Add("J");
            Current += 3;
          } else {
            Add("TK");
            Current += 2;
          }
          break;
        }
        Add("T");
        Current += StringAt(Current, 2, {"DT", "DD"}) ? 2 : 1;
        break;
      case u'F':
      case u'K':
      case u'N':
      case u'Q':
      case u'V':
        // The letter was saved in c, so moving Current first does not disturb the choice of the
        // code on the next line.
        Current += GetAt(Current + 1) == c ? 2 : 1;
        Add(c == u'F' || c == u'V' ? "F" : c == u'N' ? "N" : "K");
        break;
      case u'G':
        CodeG();
        break;
      case u'H':
        // Kept only first or between vowels before a vowel.
        if ((Current == 0 || IsVowel(Current - 1)) && IsVowel(Current + 1)) {
          Add("H");
          // The vowel is passed together with the H, since it would add nothing after the start.
          Current += 2;
        } else {
          Current += 1;
        }
        break;
      case u'J':
        CodeJ();
        break;
      case u'L':
        if (GetAt(Current + 1) == u'L') {
          // Spanish, as in cabrillo and gallegos.
          if ((Current == FLength - 3 && StringAt(Current - 1, 4, {"ILLO", "ILLA", "ALLE"})) ||
              ((StringAt(FLast - 1, 2, {"AS", "OS"}) || StringAt(FLast, 1, {"A", "O"})) &&
               StringAt(Current - 1, 4, {"ALLE"}))) {
            // In CABRILLO the first L is at 5, three from the end of eight letters, and ILLO
            // starts at 4. Without the break that follows, the general L below would be added as
            // well.
            Add("L", " ");
            Current += 2;
            break;
          }
          Current += 2;
        } else {
          Current += 1;
        }
        Add("L");
        break;
      case u'M':
        // The B after UM is silent at the end of the word, as in DUMB, and before ER, as in
        // PLUMBER, so it is passed with the M.
        if ((StringAt(Current - 1, 3, {"UMB"}) &&
             (Current + 1 == FLast || StringAt(Current + 2, 2, {"ER"}))) ||
            GetAt(Current + 1) == u'M')
          Current += 2;
        else
          Current += 1;
        Add("M");
        break;
      case u'\u00D1':
        Current += 1;
        Add("N");
        break;
      case u'P':
        if (GetAt(Current + 1) == u'H') {
          Add("F");
          Current += 2;
          break;
        }
        Current += StringAt(Current + 1, 1, {"P", "B"}) ? 2 : 1;
        Add("P");
        break;
      case u'R':
        // French, as in rogier, but not hochmeier.
        if (Current == FLast && !IsSlavoGermanic() && StringAt(Current - 2, 2, {"IE"}) &&
            !StringAt(Current - 4, 2, {"ME", "MA"}))
          Add("", "R");
        else
          Add("R");
        Current += GetAt(Current + 1) == u'R' ? 2 : 1;
        break;
      case u'S':
        CodeS();
        break;
      case u'T':
        if (StringAt(Current, 4, {"TION"}) || StringAt(Current, 3, {"TIA", "TCH"})) {
          Add("X");
          Current += 3;
          break;
        }
        if (StringAt(Current, 2, {"TH"}) || StringAt(Current, 3, {"TTH"})) {
          // THOMAS gives T because of OM. Otherwise the digit 0 stands for the th sound, with T as
          // the alternate.
          if (StringAt(Current + 2, 2, {"OM", "AM"}) || StringAt(0, 4, {"VAN ", "VON "}) ||
              StringAt(0, 3, {"SCH"}))
            Add("T");
          else
            Add("0", "T");
          Current += 2;
          break;
        }
        Current += StringAt(Current + 1, 1, {"T", "D"}) ? 2 : 1;
        Add("T");
        break;
      case u'W':
        CodeW();
        break;
      case u'X':
        // French, as in breaux.
        if (!(Current == FLast &&
              (StringAt(Current - 3, 3, {"IAU", "EAU"}) || StringAt(Current - 2, 2, {"AU", "OU"}))))
          Add("KS");
        Current += StringAt(Current + 1, 1, {"C", "X"}) ? 2 : 1;
        break;
      case u'Z':
        if (GetAt(Current + 1) == u'H') {
          Add("J");
          Current += 2;
          break;
        }
        // PIZZA gives S with TS as the alternate. The test for a preceding T keeps a
        // Slavo-Germanic TZ from getting a second T in the alternate.
        if (StringAt(Current + 1, 2, {"ZO", "ZI", "ZA"}) ||
            (IsSlavoGermanic() && Current > 0 && GetAt(Current - 1) != u'T'))
          Add("S", "TS");
        else
          Add("S");
        Current += GetAt(Current + 1) == u'Z' ? 2 : 1;
        break;
      default:
        // Spaces, punctuation and lower-case letters end here: they add nothing but must still be
        // stepped over.
        Current += 1;
        break;
    }
  }
}
