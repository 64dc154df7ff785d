#include "apps/wordprocessor/VellumoSpelling.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "apps/common/AppFolders.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/SpellCheckerDictionary.h"
#include "richedit/spelling/qt/SpellCheckerEditorsManager.h"
#include "richedit/spelling/qt/SpellingForms.h"

namespace {

// Made once, freed at the end of the program: the dialogs first, as the checker uses them, and
// the editors manager, which works for the checker, last.
struct TVellumoSpellingParts {
  TdxSpellCheckerQtDialogs Dialogs;
  std::unique_ptr<TdxCustomSpellChecker> Checker;
  std::unique_ptr<TdxSpellCheckerQtEditorsManager> EditorsManager;
};

TVellumoSpellingParts& SpellingParts() {
  // The registry of the process's checker, the UI thread's queue and the Caps Lock state, which
  // the checker and the editors manager leave as they go, are made first and so outlive the parts.
  static const bool ready = [] {
    (void)TdxSpellCheckerInstance::CurrentSpellChecker();
    (void)platform::UiThreadQueue::Default();
    (void)SpellCheckerCapsLock::State();
    return true;
  }();
  (void)ready;
  static TVellumoSpellingParts parts;
  return parts;
}

// The checker goes with the toolkit's application, after the last window and before the
// program's static objects.
void FreeSpellChecker() {
  SpellingParts().EditorsManager.reset();
  SpellingParts().Checker.reset();
}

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
  // The user's words, in the profile: "Добавить в словарь" adds to them, and they are known in
  // every document of every window. A missing file is an empty dictionary.
  if (const String path = dxVellumoUserDictionaryPath(dxAppDataFolder()); !path.empty()) {
    auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    user.SetLanguage(1049);
    user.SetDictionaryPath(path);
    // Each word goes to the file as it is added, so that no crash and no other instance's exit
    // loses it; the file's folder may have gone since the start.
    checker.OnAddWord = [](TdxUserSpellCheckerDictionary& ADictionary, const String& AWord, bool& AHandled) {
      ADictionary.AddWord(AWord);
      AHandled = true;
      QDir().mkpath(QFileInfo(dxToQString(ADictionary.DictionaryPath())).absolutePath());
      ADictionary.SaveToFile();
    };
  }
  // The window shows at once; the words are judged once the dictionaries are in (their load
  // reports back through the UI thread's queue, and the editors check again).
  checker.SetUseThreadedLoad(true);
  checker.LoadDictionaries();
  checker.CheckAsYouTypeOptionsObject().SetActive(true);
  // Auto-correct on with every rule off, as the options come: the spelling menu offers its
  // options, and nothing typed changes until the user turns a rule on there.
  checker.AutoCorrectOptionsObject().SetActive(true);
  // The windows' text fields (the dialogs' boxes, the ribbon's) check as you type too, and their
  // context menu offers the corrections, whichever window of the process has the focus.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    parts.EditorsManager = std::make_unique<TdxSpellCheckerQtEditorsManager>(checker);
  return checker;
}

TdxCustomSpellChecker* dxVellumoCurrentSpellChecker() { return SpellingParts().Checker.get(); }

void dxVellumoInstallSpelling() {
  dxVellumoLoadDictionariesHook() = [](const std::vector<TVellumoDictionary>& ADictionaries,
                                       const String& AFolder) {
    dxVellumoSpellChecker(ADictionaries, AFolder);
  };
}
