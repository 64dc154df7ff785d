// Spelling in the main window: the Russian and English dictionaries mark misspelled words as
// they are typed, the Review tab's Proofing group opens the options and switches the marks off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerDictionary.h"
#include "richedit/view/CommandUIState.h"

namespace {

const ::testing::Environment* const SpellingApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

bool HaveDictionaries() {
  return std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") &&
         std::filesystem::exists("/usr/share/hunspell/en_US.dic");
}

class TSpellingTest : public TVellumoWindowTest {
 protected:
  void SetUp() override {
    if (!HaveDictionaries()) GTEST_SKIP() << "hunspell-ru or hunspell-en-us is not installed";
    TVellumoWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Settle();
  }
  // The program drains the UI thread's queue from its event loop; the dictionaries' loads report
  // back through it.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::UiThreadQueue::Default().Drain();
    }
  }
  void Type(const QString& AText) {
    for (const QChar ch : AText) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &release);
    }
    Editor().FlushPendingTextInput();
    Settle();
  }
  // The words marked misspelled, read while the worker is held off.
  std::vector<String> Misspelled() {
    auto* table = static_cast<TdxPieceTable*>(Editor().DocumentModel()->MainPieceTable());
    std::vector<std::pair<int32_t, int32_t>> ranges;
    {
      const std::lock_guard lock(SpellCheckerLock());
      const TdxMisspelledIntervalCollection& intervals = table->SpellCheckerManager()->MisspelledIntervals();
      for (int32_t i = 0; i < intervals.Count(); ++i)
        ranges.emplace_back(intervals[i]->Start(), intervals[i]->End());
    }
    std::vector<String> words;
    for (const auto& [start, end] : ranges) words.push_back(table->GetPlainText(start, end - start));
    return words;
  }
  // Waits (painting, as the screen does) until the marks are AExpected; what they were at the end.
  std::vector<String> WaitForMarks(const std::vector<String>& AExpected, int AMilliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    std::vector<String> words;
    do {
      Editor().grab();
      Settle();
      words = Misspelled();
      if (words == AExpected) return words;
      QThread::msleep(20);
    } while (clock.elapsed() < AMilliseconds);
    return words;
  }
};

TEST_F(TSpellingTest, RussianAndEnglishMisspellingsAreMarkedAsTheyAreTyped) {
  ASSERT_NE(dxVellumoCurrentSpellChecker(), nullptr) << "the window made no spell checker";
  Editor().setFocus();
  Type(QStringLiteral("Превед медвед, карова. Thiss is a mispelled sentense. Мама мыла раму."));
  const std::vector<String> expected = {u"Превед", u"медвед", u"карова", u"Thiss", u"mispelled", u"sentense"};
  EXPECT_EQ(WaitForMarks(expected), expected);
  // The checker offers a word for each.
  for (const String& word : expected)
    EXPECT_FALSE(dxVellumoCurrentSpellChecker()->GetSuggestions(word).empty());
}

TEST_F(TSpellingTest, TheProofingGroupOpensTheOptionsAndSwitchesTheMarksOff) {
  TdxRibbonTab* review = Form->Ribbon().FindTab(QStringLiteral("Рецензирование"));
  ASSERT_NE(review, nullptr);
  TdxRibbonGroup* proofing = review->FindGroup(QStringLiteral("Правописание"));
  ASSERT_NE(proofing, nullptr);
  EXPECT_GE(proofing->Items().size(), 3u) << "the Proofing group has its spelling items";
  Editor().setFocus();
  Type(QStringLiteral("Thiss word"));
  ASSERT_EQ(WaitForMarks({u"Thiss"}), std::vector<String>{u"Thiss"});
  // The options dialog opens over the window.
  QString shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown = AForm.windowTitle();
    return int(QDialog::Rejected);
  });
  Form->UpdateActions();
  ASSERT_TRUE(Form->SpellingOptionsAction().Enabled());
  Form->RunAction(Form->SpellingOptionsAction());
  EXPECT_FALSE(shown.isEmpty()) << "no options dialog opened";
  // Checking as you type off: the marks go; on again: they come back.
  EXPECT_TRUE(Form->CheckAsYouTypeAction().Checked());
  Form->RunAction(Form->CheckAsYouTypeAction());
  EXPECT_FALSE(Form->CheckAsYouTypeAction().Checked());
  EXPECT_EQ(WaitForMarks({}), std::vector<String>{});
  Form->RunAction(Form->CheckAsYouTypeAction());
  EXPECT_TRUE(Form->CheckAsYouTypeAction().Checked());
  EXPECT_EQ(WaitForMarks({u"Thiss"}), std::vector<String>{u"Thiss"});
}

// Добавить в словарь on a misspelled word of the window: enabled there, the word is written to the
// user's dictionary in the profile at once and is no longer marked anywhere in the document; the
// file read as the next start reads it knows the word.
TEST_F(TSpellingTest, AWordAddedToTheDictionaryIsKnownAtOnceEverywhereAndWrittenToTheProfile) {
  TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
  ASSERT_NE(checker, nullptr) << "the window made no spell checker";
  TdxUserSpellCheckerDictionary* user = checker->FindFirstEnabledUserDictionary();
  ASSERT_NE(user, nullptr) << "the checker has no user dictionary";
  // The process's one checker was made by its first window, of that test's profile: the words go
  // to this test's profile instead, the same file name in it.
  const String path = dxVellumoUserDictionaryPath(dxAppDataFolder());
  EXPECT_EQ(QFileInfo(QString::fromStdU16String(user->DictionaryPath())).fileName(),
            QFileInfo(QString::fromStdU16String(path)).fileName());
  EXPECT_EQ(QFileInfo(QString::fromStdU16String(path)).absolutePath(),
            QString::fromStdU16String(dxAppDataFolder()));
  const String previous = user->DictionaryPath();
  user->SetDictionaryPath(path);
  struct TRestore {
    TdxUserSpellCheckerDictionary& User;
    String Path;
    ~TRestore() {
      // The checker outlives the test: the word goes again, so that no later test knows it.
      User.RemoveWord(u"Стелвейн");
      User.SetDictionaryPath(Path);
    }
  } restore{*user, previous};

  Editor().setFocus();
  Type(QStringLiteral("Стелвейн пишет. Превед, Стелвейн."));
  const std::vector<String> marked = {u"Стелвейн", u"Превед", u"Стелвейн"};
  ASSERT_EQ(WaitForMarks(marked), marked);
  Editor().InnerControl()->DocumentModel()->Selection()->SetStart(2);
  Editor().InnerControl()->DocumentModel()->Selection()->SetEnd(2);
  auto command = Editor().InnerControl()->CreateCommand(TdxRichEditCommandId::AddWordToDictionary);
  ASSERT_NE(command, nullptr);
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->UpdateUIState(*state);
  ASSERT_TRUE(state->Enabled()) << "Добавить в словарь is off on a misspelled word";
  command->Execute();
  EXPECT_EQ(WaitForMarks({u"Превед"}), std::vector<String>{u"Превед"}) << "both Стелвейн stay marked";

  QFile file(QString::fromStdU16String(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no user dictionary in the profile";
  const QByteArray bytes = file.readAll();
  const std::vector<String> words =
      TdxUserSpellCheckerDictionary::DecodeWordFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(words, std::vector<String>{u"Стелвейн"});
  TdxUserSpellCheckerDictionary next(nullptr);
  next.SetDictionaryPath(path);
  next.SetOptions({});
  next.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  EXPECT_TRUE(next.HasWord(u"Стелвейн"));
}

}  // namespace
