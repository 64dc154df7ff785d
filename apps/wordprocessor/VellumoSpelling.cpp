#include "apps/wordprocessor/VellumoSpelling.h"

#include <QCoreApplication>
#include <memory>

#include "platform/core/UiThreadQueue.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/qt/SpellingForms.h"

namespace {

// Made once, freed at the end of the program: the dialogs first, as the checker uses them.
struct TVellumoSpellingParts {
  TdxSpellCheckerQtDialogs Dialogs;
  std::unique_ptr<TdxCustomSpellChecker> Checker;
};

TVellumoSpellingParts& SpellingParts() {
  // The registry of the process's checker and the UI thread's queue, which the checker leaves as
  // it goes, are made first and so outlive the parts.
  static const bool ready = [] {
    (void)TdxSpellCheckerInstance::CurrentSpellChecker();
    (void)platform::UiThreadQueue::Default();
    return true;
  }();
  (void)ready;
  static TVellumoSpellingParts parts;
  return parts;
}

// The checker goes with the toolkit's application, after the last window and before the
// program's static objects.
void FreeSpellChecker() { SpellingParts().Checker.reset(); }

}  // namespace

TdxCustomSpellChecker& dxVellumoSpellChecker(const std::vector<TVellumoDictionary>& ADictionaries,
                                             const String& AFolder) {
  TVellumoSpellingParts& parts = SpellingParts();
  if (parts.Checker) return *parts.Checker;
  parts.Checker = std::make_unique<TdxCustomSpellChecker>(&parts.Dialogs);
  if (QCoreApplication::instance() != nullptr) qAddPostRoutine(FreeSpellChecker);
  TdxCustomSpellChecker& checker = *parts.Checker;
  for (const TVellumoDictionary& entry : ADictionaries) {
    auto& dictionary = checker.AddDictionary<TdxHunspellDictionary>();
    dictionary.SetLanguage(entry.Language);
    dictionary.SetDictionaryPath(dxVellumoResolveDictionaryPath(entry.DictionaryPath, AFolder));
    dictionary.SetGrammarPath(dxVellumoResolveDictionaryPath(entry.GrammarPath, AFolder));
  }
  // The window shows at once; the words are judged once the dictionaries are in (their load
  // reports back through the UI thread's queue, and the editors check again).
  checker.SetUseThreadedLoad(true);
  checker.LoadDictionaries();
  checker.CheckAsYouTypeOptionsObject().SetActive(true);
  return checker;
}

TdxCustomSpellChecker* dxVellumoCurrentSpellChecker() { return SpellingParts().Checker.get(); }

void dxVellumoInstallSpelling() {
  dxVellumoLoadDictionariesHook() = [](const std::vector<TVellumoDictionary>& ADictionaries,
                                       const String& AFolder) {
    dxVellumoSpellChecker(ADictionaries, AFolder);
  };
}
