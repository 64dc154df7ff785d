/*
 * Builds immutable font names and decides whether two of them name the same font. Create and Get
 * both fold the text through Fold, and SameFont and SameText try pointers first, then hashes, then
 * characters. A null pointer stands for the empty name, so the static helpers accept null. Get
 * keeps names by exact text and folded forms by folded text, which lets different spellings share
 * one form.
 */
#include "richedit/model/formatting/FontName.h"

#include <functional>

#include "platform/text/Case.h"
#include "platform/text/Locale.h"

namespace {

// ELF hash over the 16-bit units of the text.
uint32_t ElfHash(StringView AText) {
  uint32_t h = 0;
  for (Char c : AText) {
    h = (h << 4) + static_cast<uint32_t>(c);
    // The top four bits are cleared after each unit, so the next shift by four drops nothing; "ab"
    // gives 97, then 97 * 16 + 98 = 1650.
    const uint32_t high = h & 0xF0000000u;
    if (high != 0) {
      h ^= high >> 24;
      h &= ~high;
    }
  }
  return h;
}

}  // namespace

std::shared_ptr<const TdxFontName::TFolded> TdxFontName::Fold(StringView AText) {
  // The generation is read before folding: a locale set meanwhile leaves the form marked stale.
  auto result = std::make_shared<TFolded>();
  result->LocaleGeneration = platform::text::UserLocaleGeneration();
  result->Text = platform::text::FoldCase(AText);
  result->Hash = ElfHash(result->Text);
  result->Strong = std::hash<String>{}(result->Text);
  return result;
}

// FTextHash is computed from FText, as AText has been moved from by then; this relies on FText
// being declared first.
TdxFontName::TdxFontName(String AText, std::shared_ptr<const TFolded> AFolded)
    : FText(std::move(AText)), FTextHash(std::hash<String>{}(FText)), FKey(std::move(AFolded)) {}

TdxSharedFontName TdxFontName::Create(StringView AText) {
  if (AText.empty()) return nullptr;
  return std::make_shared<const TdxFontName>(String(AText), Fold(AText));
}

bool TdxFontName::SameFont(const TdxFontName* A, const TdxFontName* B) {
  if (A == B) return true;
  if (A == nullptr || B == nullptr) return false;  // a name is never empty
  if (A->FKey == B->FKey) return true;
  const TFolded& a = *A->FKey;
  const TFolded& b = *B->FKey;
  // Equal hashes do not prove equal texts, so the texts still decide. Forms folded under different
  // locales are not comparable, hence the fallback to the original texts.
  if (a.LocaleGeneration == b.LocaleGeneration) return a.Strong == b.Strong && a.Text == b.Text;
  return SameText(A, B) || platform::text::AnsiSameText(A->FText, B->FText);
}

bool TdxFontName::SameText(const TdxFontName* A, const TdxFontName* B) {
  if (A == B) return true;
  if (A == nullptr || B == nullptr) return false;
  return A->FTextHash == B->FTextHash && A->FText == B->FText;
}

bool TdxFontName::HasText(const TdxFontName* AName, StringView AText) {
  return AName == nullptr ? AText.empty() : StringView(AName->FText) == AText;
}

const String& TdxFontName::TextOf(const TdxFontName* AName) {
  static const String empty;
  return AName == nullptr ? empty : AName->FText;
}

TdxSharedFontName TdxFontNameTable::Get(StringView AText) {
  if (AText.empty()) return nullptr;
  String text(AText);
  const auto found = FNames.find(text);
  // A stored name keeps the form it was folded with, even after a locale change, so one table can
  // hold names of different generations.
  if (found != FNames.end()) return found->second;
  std::shared_ptr<const TdxFontName::TFolded> folded = TdxFontName::Fold(AText);
  auto& shared = FFolded[folded->Text];
  // A form folded under an earlier user locale is not this font's any more.
  if (!shared || shared->LocaleGeneration != folded->LocaleGeneration) shared = folded;
  auto name = std::make_shared<const TdxFontName>(text, shared);
  FNames.emplace(std::move(text), name);
  return name;
}
