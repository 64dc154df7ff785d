/*
 * Expands Texts.def into the resource strings and one table of rows, and registers that table both
 * at static initialization and before each lookup by SpellingText.
 */
#include "richedit/spelling/SpellingTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "richedit/spelling/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kSpellingTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "richedit/spelling/Texts.def"
#undef OFFICE_TEXT
};

// constinit makes the table ready before any dynamic initializer runs, so one in another file may
// call SpellingText.
constinit platform::TextTable gSpellingTexts{u"RichEditSpelling", kSpellingTextRows};

struct SpellingTextsRegistration {
  SpellingTextsRegistration() { gSpellingTexts.Register(); }
} gSpellingTextsRegistration;

}  // namespace

void RegisterSpellingTexts() { gSpellingTexts.Register(); }

platform::TextTable& SpellingTextTable() { return gSpellingTexts; }

String SpellingText(const platform::ResourceString& AText) {
  RegisterSpellingTexts();
  return platform::GetResourceString(AText);
}
